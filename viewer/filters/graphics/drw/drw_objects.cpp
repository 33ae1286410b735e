// KS89DRW's objects: the object record's common part (offset and scale transforms, box, angle,
// pen) and each kind's own part as vector items; groups, filled and clipping paths with the end
// of an object that closes them; point lists in batches; the font table and text objects.
//   object record: 0 kind, 1 style, 2 dx, 4 dy, 6 x1, 8 y1, 10 x2, 12 y2, 14 angle, 16 sx,
//   18 sy, 20 pen red, green, blue, spare, 24 word, 26 two dwords; 34 the kind's own part (21
//   bytes); 55 extended part: byte, dword, 60 pen width, two bytes, 64 rx, 66 ry
#include <cstring>
#include "drw_private.h"

namespace {

// The kind's own part, read out of a copy of its bytes.
struct DrwOwn {
    BYTE b[DRW_OWN];
    int at = 0;
    int u8() { return at < DRW_OWN ? b[at++] : 0; }
    SHORT w16() {
        int lo = u8();
        return (SHORT)(lo | u8() << 8);
    }
    DWORD d32() {
        WORD lo = (WORD)w16();
        return lo | (DWORD)(WORD)w16() << 16;
    }
};

SHORT drw_clamp(LONG v) {
    return (SHORT)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// The brush of five bytes: fill (high nibble 0 hollow, 0xC hatched, else solid), red, green,
// blue, spare; emitted as the current brush.
void drw_brush(DRWSTATE* st, DrwOwn& o) {
    int fill = o.u8();
    BYTE r = (BYTE)o.u8(), g = (BYTE)o.u8(), b = (BYTE)o.u8();
    o.u8();
    SOVLOGBRUSH& br = st->save.brush;
    int hi = fill >> 4;
    br.style = hi == 0 ? 1 : hi == 0xC ? 2 : 0;
    br.hatch = hi == 0xC && (fill & 15) <= 5 ? (SHORT)(fill & 15) : 0;
    br.colour = (DWORD)r | (DWORD)g << 8 | (DWORD)b << 16;
    drw_item(st, SOVA_BRUSH, &br, SOVLOGBRUSH_SIZE);
}

// A begin item of a group or path: a word, the box, the object's transforms.
void drw_begin(DRWSTATE* st, WORD id, const SHORT box[4], WORD n, const SOVTRANSFORM* xf) {
    BYTE* d = st->item;
    kv_put16(d, 12);
    SHORT b[4]; // the box may lie unaligned in the save data
    memcpy(b, box, sizeof b);
    for (int i = 0; i < 4; ++i) kv_put16(d + 2 + 2 * i, (WORD)b[i]);
    kv_put16(d + 10, n);
    memcpy(d + 12, xf, (size_t)n * SOVTRANSFORM_SIZE);
    drw_item(st, id, d, (WORD)(12 + n * SOVTRANSFORM_SIZE));
}

void drw_pen(DRWSTATE* st) {
    drw_item(st, SOVA_PEN, &st->save.pen, SOVLOGPEN_SIZE);
}

// The innermost path closes: for a filled path its figure closes, the path ends; at the
// outermost level it is drawn (a filled path with its kept brush and pen, a clipping path as an
// outline whose clip group is to open).
void drw_close_path(DRWSTATE* st, BOOL figure_closed) {
    DRWSAVE& s = st->save;
    DRWPATH& p = s.paths[s.path_depth];
    if (p.kind == 17 && !figure_closed) drw_item(st, SOVO_CLOSEFIGURE, nullptr, 0);
    drw_item(st, SOVO_ENDPATH, nullptr, 0);
    if (s.path_depth == 0) {
        if (p.kind == 17) {
            drw_item(st, SOVA_BRUSH, &p.brush, SOVLOGBRUSH_SIZE);
            drw_item(st, SOVA_PEN, &p.pen, SOVLOGPEN_SIZE);
        }
        if (p.kind == 27) {
            drw_words(st, SOVO_DRAWPATH, {SOVDP_OUTLINE});
            s.clip = p;
            s.clip_next = 1;
        } else {
            drw_words(st, SOVO_DRAWPATH, {SOVDP_OUTLINE | SOVDP_FILL});
        }
    }
    --s.path_depth;
}

// The innermost group closes (a clip group's clip with it): TRUE when it was an object of the
// file, whose end counts for the enclosing level.
BOOL drw_close_group(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    BOOL clip = s.groups[s.group_depth].clip;
    drw_item(st, SOVO_ENDGROUP, nullptr, 0);
    if (clip) drw_words(st, SOVA_CLIPMODE, {0});
    --s.group_depth;
    return !clip;
}

// Opens the clip group of a clipping path just drawn: the objects that follow, as many as the
// path held, drawn inside its outline. With no room for one more group they go out unclipped.
void drw_open_clip(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    s.clip_next = 0;
    if (s.group_depth + 1 >= DRW_GROUPS) return;
    drw_words(st, SOVA_CLIPMODE, {SOVCLIP_PATH});
    drw_begin(st, SOVO_BEGINGROUP, s.clip.box, s.clip.xform_count, s.clip.xform);
    ++s.group_depth;
    s.groups[s.group_depth].left = s.clip.count;
    s.groups[s.group_depth].clip = 1;
    if (!s.clip.count) drw_close_group(st);
}

// The object under way waits for its points, text or runs.
enum { DRW_WAITPOINTS = 1, DRW_WAITTEXT = 2, DRW_WAITRUNS = 3 };

// Whether a kind is one of the text kinds, which take no pen of their style.
BOOL drw_text_kind(int kind) {
    return kind == 5 || kind == 25 || kind == 29;
}

// The font of the table entry with an id, the first entry when none has it (the current font
// when the table is empty), turned by the object's angle.
void drw_table_font(DRWSTATE* st, int id) {
    DRWSAVE& s = st->save;
    if (s.font_count) {
        WORD at = 0;
        for (WORD i = 0; i < s.font_count; ++i)
            if (s.fonts[i].id == id) {
                at = i;
                break;
            }
        s.font = s.fonts[at].font;
    }
    s.font.escapement = s.font.orientation = s.angle;
}

// Style bits of a text font: 1 bold, 2 italic, 4 strike-out, 8 underline.
void drw_style(SOVLOGFONT* f, int style) {
    f->weight = (style & 1) ? 700 : 400;
    f->italic = (style & 2) ? 1 : 0;
    f->strikeOut = (style & 4) ? 1 : 0;
    f->underline = (style & 8) ? 1 : 0;
}

// A point list's head: the poly type of the object's kind, 0 for a kind whose points are
// dropped.
WORD drw_poly_type(int kind) {
    switch (kind) {
    case 1: return SOVPOLY_POLYGON;
    case 8:
    case 27:
    case 28: return SOVPOLY_POLYLINE;
    case 16: return SOVPOLY_CLOSEDSPLINE;
    case 19: return SOVPOLY_SPLINE;
    case 23: return SOVPOLY_BEZIER;
    case 24: return SOVPOLY_CLOSEDBEZIER;
    default: return 0;
    }
}

// Opens a group or path object: 1 when it is open, 2 when it held no objects and closed at once,
// 0 when its stack is full, and the object then goes out as a plain object that draws nothing.
int drw_open_nest(DRWSTATE* st, int kind, const SHORT box[4], WORD count, BOOL pen) {
    DRWSAVE& s = st->save;
    BOOL group = kind == 2;
    if (group ? s.group_depth + 1 >= DRW_GROUPS : s.path_depth + 1 >= DRW_PATHS) return 0;
    drw_begin(st, group ? SOVO_BEGINGROUP : SOVO_BEGINPATH, box, s.xform_count, s.xform);
    if (pen) drw_pen(st);
    if (group) {
        ++s.group_depth;
        s.groups[s.group_depth].left = count;
        s.groups[s.group_depth].clip = 0;
        if (count) return 1;
        drw_close_group(st);
        drw_end_object(st);
        return 2;
    }
    DRWPATH& p = s.paths[++s.path_depth];
    p.kind = (BYTE)kind;
    p.brush = s.brush;
    p.pen = s.pen;
    memcpy(p.box, box, sizeof p.box);
    p.xform_count = s.xform_count;
    memcpy(p.xform, s.xform, sizeof p.xform);
    p.count = p.left = count;
    if (count) return 1;
    drw_close_path(st, FALSE);
    drw_end_object(st);
    return 2;
}

} // namespace

void drw_clear_transforms(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    if (!s.xform_count) return;
    s.xform_count = 0;
    SOVTRANSFORM t{};
    t.bFlags = SOVT_NOREWRITE;
    BYTE d[2 + SOVTRANSFORM_SIZE];
    kv_put16(d, 1);
    memcpy(d + 2, &t, sizeof t);
    drw_item(st, SOVA_OBJECTTRANSFORM, d, sizeof d);
}

void drw_end_object(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    s.pending = 0;
    BOOL closed = FALSE;
    if (s.close_figure && s.path_depth >= 0) {
        drw_item(st, SOVO_CLOSEFIGURE, nullptr, 0);
        closed = TRUE;
    }
    s.close_figure = 0;
    for (;;) {
        if (s.path_depth >= 0) {
            DRWPATH& p = s.paths[s.path_depth];
            if (p.left) --p.left;
            if (p.left) break;
            drw_close_path(st, closed);
            closed = FALSE;
            continue;
        }
        if (s.group_depth >= 0) {
            DRWGROUP& g = s.groups[s.group_depth];
            if (g.left) --g.left;
            if (g.left) break;
            if (!drw_close_group(st)) break;
            continue;
        }
        break;
    }
    if (s.clip_next) drw_open_clip(st);
}

void drw_close_all(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    s.pending = 0;
    s.clip_next = 0;
    while (s.path_depth >= 0) drw_close_path(st, FALSE);
    s.clip_next = 0;
    while (s.group_depth >= 0) drw_close_group(st);
}

BOOL drw_object(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    if (s.pending) drw_end_object(st);
    DWORD len = s.rec_left;
    int kind = drw_byte(st), style = drw_byte(st);
    if (kind < 0) return FALSE;
    SHORT dx = (SHORT)drw_word(st), dy = (SHORT)drw_word(st);
    SHORT box[4];
    for (SHORT& v : box) v = (SHORT)drw_word(st);
    s.angle = (SHORT)drw_word(st);
    SHORT sx = (SHORT)drw_word(st), sy = (SHORT)drw_word(st);
    BYTE rgb[3];
    for (BYTE& c : rgb) c = (BYTE)(drw_byte(st) & 0xFF);
    drw_skip(st, 1 + 2 + 8);
    s.kind = (BYTE)kind;
    LONG w = (LONG)box[2] - box[0], h = (LONG)box[3] - box[1];
    // The offset and the scale deltas make one transform record.
    SOVTRANSFORM t{};
    if (dx) t.bFlags |= SOVT_MOVEX, t.tx = dx;
    if (dy) t.bFlags |= SOVT_MOVEY, t.ty = dy;
    if (sx && w + sx && w >= -32768 && w <= 32767 && w + sx >= -32768 && w + sx <= 32767)
        t.bFlags |= SOVT_XX, t.xxNum = (SHORT)w, t.xxDen = (SHORT)(w + sx);
    if (sy && h + sy && h >= -32768 && h <= 32767 && h + sy >= -32768 && h + sy <= 32767)
        t.bFlags |= SOVT_YY, t.yyNum = (SHORT)h, t.yyDen = (SHORT)(h + sy);
    s.xform_count = 0;
    if (t.bFlags) s.xform[s.xform_count++] = t;
    BOOL text = drw_text_kind(kind);
    s.pen.colour = (DWORD)rgb[0] | (DWORD)rgb[1] << 8 | (DWORD)rgb[2] << 16;
    if (!text) {
        static const WORD k_styles[8] = {0, 1, 2, 3, 3, 5, 0, 0};
        s.pen.style = k_styles[style & 7];
    }
    DrwOwn own;
    for (BYTE& b : own.b) {
        int c = drw_byte(st);
        b = (BYTE)(c < 0 ? 0 : c);
    }
    BOOL extended = s.level > 1 && len > DRW_EXTENDED;
    SHORT rx = 0, ry = 0;
    if (extended) {
        drw_skip(st, 5);
        s.pen.width = s.pen.widthY = (SHORT)drw_word(st);
        drw_skip(st, 2);
        rx = (SHORT)drw_word(st), ry = (SHORT)drw_word(st);
        if ((rx || ry || s.angle) && kind != 25 && kind != 29 && s.xform_count < DRW_TRANSFORMS) {
            SOVTRANSFORM r{};
            r.bFlags = SOVT_ROTATE | SOVT_MOVEX | SOVT_MOVEY;
            r.tx = rx, r.ty = ry, r.angle = s.angle;
            s.xform[s.xform_count++] = r;
        }
    }
    BOOL in_path = s.path_depth >= 0;
    BOOL pen = !in_path && (!text || extended);
    BOOL figure = in_path && s.paths[s.path_depth].kind == 17;
    // Items of an object drawn at once: the pen, its transforms and its item.
    auto put = [&](WORD id, const BYTE* d, WORD n) {
        if (pen) drw_pen(st);
        if (s.xform_count) {
            BYTE x[2 + DRW_TRANSFORMS * SOVTRANSFORM_SIZE];
            kv_put16(x, s.xform_count);
            memcpy(x + 2, s.xform, (size_t)s.xform_count * SOVTRANSFORM_SIZE);
            drw_item(st, SOVA_OBJECTTRANSFORM, x, (WORD)(2 + s.xform_count * SOVTRANSFORM_SIZE));
        }
        if (id) drw_item(st, id, d, n);
    };
    BYTE d[16];
    switch (kind) {
    case 0:
    case 9:
    case 13:
    case 14: {
        drw_brush(st, own);
        SHORT v[8];
        for (SHORT& x : v) x = own.w16();
        // Corner 1, corner 2, start, end.
        const SHORT out[8] = {v[4], v[5], v[6], v[7], v[0], v[1], v[2], v[3]};
        for (int i = 0; i < 8; ++i) kv_put16(d + 2 * i, (WORD)out[i]);
        WORD id = kind == 0    ? SOVO_ARC
                  : kind == 9  ? SOVO_PIE
                  : kind == 13 ? SOVO_CHORD
                               : SOVO_ARCCW;
        put(id, d, 16);
        if (figure && (kind == 9 || kind == 13)) s.close_figure = 1;
        break;
    }
    case 1:
    case 8:
    case 16:
    case 19:
    case 23:
    case 24:
        drw_brush(st, own);
        put(0, nullptr, 0);
        s.pending = DRW_WAITPOINTS;
        return FALSE;
    case 2:
        own.d32();
        switch (drw_open_nest(st, kind, box, (WORD)own.w16(), pen)) {
        case 1: return FALSE;
        case 2: return TRUE;
        default: break;
        }
        break;
    case 3:
    case 10:
    case 11: {
        drw_brush(st, own);
        for (int i = 0; i < 4; ++i) kv_put16(d + 2 * i, (WORD)own.w16());
        LONG radius = s.level >= 2 ? (LONG)(WORD)own.w16() : 1000;
        if (kind == 11) {
            LONG cw = (LONG)(SHORT)kv_get16(d + 4) - (SHORT)kv_get16(d);
            LONG ch = (LONG)(SHORT)kv_get16(d + 6) - (SHORT)kv_get16(d + 2);
            cw = (cw < 0 ? -cw : cw) / 3, ch = (ch < 0 ? -ch : ch) / 3;
            LONG c = cw < ch ? cw : ch;
            if (radius < c) c = radius;
            kv_put16(d + 8, (WORD)c);
            kv_put16(d + 10, (WORD)c);
        }
        put(kind == 3    ? SOVO_ELLIPSE
            : kind == 10 ? SOVO_RECTANGLE
                         : SOVO_ROUNDRECT,
            d, kind == 11 ? 12 : 8);
        if (figure) s.close_figure = 1;
        break;
    }
    case 5: {
        own.w16();
        int id = own.u8();
        s.text_len = (WORD)own.w16();
        own.w16(), own.w16(), own.w16();
        s.text_x = own.w16(), s.text_y = own.w16();
        own.w16();
        int a = own.u8();
        drw_table_font(st, id);
        static const WORD k_h[4] = {0, 6, 2, 0};
        WORD hz = (a & 3) == 3 ? (WORD)(s.text_align & 6) : k_h[a & 3];
        int v = (a >> 2) & 7;
        s.text_align = (WORD)(hz | (v == 1 || v == 2 ? 8 : v == 4 ? 24 : 0));
        put(0, nullptr, 0);
        s.pending = DRW_WAITTEXT;
        return FALSE;
    }
    case 6:
        for (int i = 0; i < 4; ++i) kv_put16(d + 2 * i, (WORD)own.w16());
        put(SOVO_LINE, d, 8);
        break;
    case 15:
    case 18: {
        if (kind == 15)
            drw_brush(st, own);
        else
            own.at += 5;
        put(0, nullptr, 0);
        drw_words(st, SOVO_BEGINPOLY, {kind == 15 ? SOVPOLY_CLOSEDSPLINE : SOVPOLY_SPLINE, 3});
        for (int i = 0; i < 6; ++i) kv_put16(d + 2 * i, (WORD)own.w16());
        drw_item(st, SOVO_POLYPOINTS, d, 12);
        drw_item(st, SOVO_ENDPOLY, nullptr, 0);
        if (figure && kind == 15) s.close_figure = 1;
        break;
    }
    case 17:
    case 20:
    case 27:
    case 28: {
        drw_brush(st, own);
        own.d32();
        WORD count = (WORD)own.w16();
        SHORT pbox[4] = {dx, dy, drw_clamp(dx + w), drw_clamp(dy + h)};
        switch (drw_open_nest(st, kind, pbox, count, pen)) {
        case 1: return FALSE;
        case 2: return TRUE;
        default: break;
        }
        break;
    }
    case 25:
    case 29:
        own.w16(), own.w16();
        s.text_x = drw_clamp((LONG)own.w16() + dx + rx);
        s.text_y = drw_clamp((LONG)own.w16() + dy + ry);
        put(0, nullptr, 0);
        drw_item(st, SOVA_TEXTCOLOR, &s.pen.colour, 4);
        s.runs_left = 0;
        s.pending = DRW_WAITRUNS;
        return FALSE;
    default:
        // Kinds that draw nothing still end as objects, so a group closes after its count.
        break;
    }
    drw_end_object(st);
    return TRUE;
}

BOOL drw_points(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    WORD type = s.pending == DRW_WAITPOINTS ? drw_poly_type(s.kind) : 0;
    if (!s.points_left) {
        DWORD n = s.rec_left / 4;
        s.points_left = (WORD)(n > 0xFFFF ? 0xFFFF : n);
        if (!type) {
            s.points_left = 0;
            return FALSE;
        }
        drw_words(st, SOVO_BEGINPOLY, {type, s.points_left});
        if (s.path_depth >= 0 && (s.kind == 1 || s.kind == 16 || s.kind == 24)) s.close_figure = 1;
    }
    WORD n = s.points_left < DRW_POINTBATCH ? s.points_left : (WORD)DRW_POINTBATCH;
    for (WORD i = 0; i < n; ++i) {
        kv_put16(st->points + 4 * i, drw_word(st));
        kv_put16(st->points + 4 * i + 2, drw_word(st));
    }
    if (n) drw_item(st, SOVO_POLYPOINTS, st->points, (WORD)(4 * n));
    s.points_left = (WORD)(s.points_left - n);
    if (!s.rec_left) s.points_left = 0;
    if (s.points_left) return FALSE;
    drw_item(st, SOVO_ENDPOLY, nullptr, 0);
    drw_end_object(st);
    return TRUE;
}

void drw_font_entry(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    DRWFONT e{};
    e.id = (BYTE)drw_byte(st);
    e.font.height = (SHORT)drw_word(st);
    e.font.width = (SHORT)drw_word(st);
    e.font.escapement = (SHORT)drw_word(st);
    e.font.orientation = (SHORT)drw_word(st);
    e.font.weight = (SHORT)drw_word(st);
    BYTE* bytes = &e.font.italic;
    for (int i = 0; i < 8; ++i) bytes[i] = (BYTE)(drw_byte(st) & 0xFF);
    size_t at = 0;
    for (int i = 0; i < 32; ++i) {
        int c = drw_byte(st);
        if (c < 0) break;
        if (c == 0 || (c >= 33 && c <= 125)) {
            if (at + 1 < sizeof e.font.faceName) e.font.faceName[at++] = (char)c;
        }
    }
    e.font.faceName[sizeof e.font.faceName - 1] = 0;
    WORD slot = s.font_count < DRW_FONTS ? s.font_count++ : (WORD)(DRW_FONTS - 1);
    s.fonts[slot] = e;
}

BOOL drw_text_font(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    drw_byte(st);
    int a = drw_byte(st);
    if (a == 0)
        s.text_align = 0;
    else if (a == 4 || a == 8)
        s.text_align = 8;
    else if (a == 16)
        s.text_align = 24;
    drw_word(st), drw_word(st);
    int id = drw_byte(st), style = drw_byte(st);
    drw_word(st);
    SHORT height = (SHORT)drw_word(st);
    WORD runs = drw_word(st);
    drw_table_font(st, id);
    s.font.width = 0;
    s.font.height = height;
    drw_style(&s.font, style < 0 ? 0 : style);
    drw_item(st, SOVA_FONT, &s.font, SOVLOGFONT_SIZE);
    if (s.pending != DRW_WAITRUNS) return FALSE;
    s.runs_left = runs;
    if (runs) return FALSE;
    drw_end_object(st);
    return TRUE;
}

namespace {

// A text item at a point: alignment, count and the characters read from the record, cut at
// the record's end and the buffer.
void drw_text_item(DRWSTATE* st, LONG x, LONG y, WORD count, DWORD room) {
    BYTE* d = st->item;
    WORD n = 0;
    while (n < count && n < room && n < DRW_TEXTMAX) {
        int c = drw_byte(st);
        if (c < 0) break;
        d[8 + n++] = (BYTE)c;
    }
    kv_put16(d, (WORD)drw_clamp(x));
    kv_put16(d + 2, (WORD)drw_clamp(y));
    kv_put16(d + 4, st->save.text_align);
    kv_put16(d + 6, n);
    drw_item(st, SOVO_TEXT, d, (WORD)(8 + n));
}

} // namespace

BOOL drw_text(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    if (s.pending != DRW_WAITTEXT) return FALSE;
    drw_item(st, SOVA_FONT, &s.font, SOVLOGFONT_SIZE);
    drw_text_item(st, s.text_x, s.text_y, s.text_len, s.rec_left);
    drw_end_object(st);
    return TRUE;
}

BOOL drw_runs(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    if (s.pending != DRW_WAITRUNS) return FALSE;
    while (s.rec_left >= 3) {
        int kind = drw_byte(st);
        DWORD len = drw_word(st);
        if (len > s.rec_left) len = s.rec_left;
        DWORD end = s.rec_left - len; // bytes of the record after this run
        if (kind == 1 && len >= 6) {
            int id = drw_byte(st), style = drw_byte(st);
            drw_word(st);
            SHORT height = (SHORT)drw_word(st);
            drw_table_font(st, id);
            s.font.width = 0;
            s.font.height = height;
            drw_style(&s.font, style);
            drw_item(st, SOVA_FONT, &s.font, SOVLOGFONT_SIZE);
        } else if (kind == 4 && len >= 14) {
            SHORT x = (SHORT)drw_word(st), y = (SHORT)drw_word(st);
            drw_skip(st, 8);
            WORD count = drw_word(st);
            drw_text_item(st, (LONG)x + s.text_x, (LONG)y + s.text_y, count, len - 14);
            if (s.runs_left) --s.runs_left;
        } else if (kind == 14 && len >= 2) {
            s.font.escapement = s.font.orientation = (SHORT)drw_word(st);
            drw_item(st, SOVA_FONT, &s.font, SOVLOGFONT_SIZE);
        }
        if (s.rec_left > end) drw_skip(st, s.rec_left - end);
    }
    s.text_y = drw_clamp((LONG)s.text_y + (LONG)s.font.height * 6 / 5);
    if (s.runs_left) return FALSE;
    drw_end_object(st);
    return TRUE;
}
