// The metafile filter's reading in record conversion: the records one after another, each drawing
// record turned into vector items, poly records given out in items of 128 points (a chunk may end
// between them), and the end of the metafile at its end record or at a record that cannot be one.
//   record      parameters (words, in the order they lie)
//   polygon     count, points {x, y}                 poly-polygon  n, n counts, all points
//   ellipse, rectangle    bottom, right, top, left   round rect    height, width, box as above
//   arc, pie, chord       end y, end x, start y, start x, bottom, right, top, left
//   text out    count, text (even length), y, x      ext text out  y, x, count, options,
//                                                                  [rectangle], text, widths
//   flood fill, set pixel  colour (dword), y, x      pattern blit  rop (dword), height, width,
//   draw text   format, count, left, top, right,                   y, x
//               bottom, text
#include <cstring>
#include <initializer_list>
#include "wmf_private.h"

namespace {

// The break after a record that drew; TRUE when the chunk is full and the read must return.
BOOL wmf_break(WMFSTATE* st) {
    return so_call<SO_PUTBREAK>(vw_so(st), SOBRK_VECTORITEM, 0) == 1;
}

// Reads n points of the record at the reader into an item of points.
void wmf_points_item(WMFSTATE* st, WORD n) {
    for (WORD i = 0; i < n; ++i) {
        kv_put16(st->points + 4 * i, vw_get16(st->r));
        kv_put16(st->points + 4 * i + 2, vw_get16(st->r));
    }
    wmf_item(st, SOVO_POLYPOINTS, st->points, (WORD)(4 * n));
}

// Gives out points of the poly under way in items of at most 128, the chunk allowed to end
// between two; TRUE when it ended there.
BOOL wmf_poly_points(WMFSTATE* st) {
    WMFPOLY* p = &st->poly;
    while (p->left) {
        VWIOBUFSEEK(st->r, (LONG)p->points, IOSEEK_SET);
        WORD n = p->left < WMF_POINTS ? p->left : (WORD)WMF_POINTS;
        if (!vw_rec_begin(st->r, (DWORD)n * 4)) {
            p->left = 0;
            break;
        }
        wmf_points_item(st, n);
        vw_rec_end(st->r);
        p->points += (DWORD)n * 4;
        p->left = (WORD)(p->left - n);
        if (p->left && wmf_break(st)) return TRUE;
    }
    wmf_item(st, SOVO_ENDPOLY, nullptr, 0);
    return FALSE;
}

// Points a record still holds from an offset.
WORD wmf_room(const WMFPOLY* p, DWORD at, DWORD each) {
    DWORD n = at < p->end ? (p->end - at) / each : 0;
    return (WORD)(n > 0xFFFF ? 0xFFFF : n);
}

// Begins a path of up to 128 polygons of a poly-polygon.
void wmf_path_begin(WMFSTATE* st) {
    const SOVECTORHEADER& h = st->header;
    wmf_words(st, SOVO_BEGINPATH, {12, h.left, h.top, h.right, h.bottom, 0});
    st->poly.in_path = TRUE;
    st->poly.in_group = 0;
}

// Goes on with the poly record under way; TRUE when the chunk ended before the record did.
BOOL wmf_poly_continue(WMFSTATE* st) {
    WMFPOLY* p = &st->poly;
    if (p->function != WMF_POLYPOLYGON) {
        if (wmf_poly_points(st)) return TRUE;
        p->active = FALSE;
        return FALSE;
    }
    while (p->polygon < p->polygons) {
        if (!p->in_path) wmf_path_begin(st);
        if (!p->left) {
            VWIOBUFSEEK(st->r, (LONG)p->counts, IOSEEK_SET);
            WORD n = vw_get16(st->r);
            p->counts += 2;
            WORD room = wmf_room(p, p->points, 4);
            if (n > room) n = room;
            wmf_words(st, SOVO_BEGINPOLY, {SOVPOLY_POLYGON, n});
            p->left = n;
            if (!n) wmf_item(st, SOVO_ENDPOLY, nullptr, 0);
        }
        if (p->left && wmf_poly_points(st)) return TRUE;
        wmf_item(st, SOVO_CLOSEFIGURE, nullptr, 0);
        ++p->polygon;
        ++p->in_group;
        if (p->in_group == WMF_POLYGONS || p->polygon == p->polygons) {
            wmf_item(st, SOVO_ENDPATH, nullptr, 0);
            wmf_words(st, SOVO_DRAWPATH, {SOVDP_OUTLINE | SOVDP_FILL});
            p->in_path = FALSE;
            if (p->polygon < p->polygons && wmf_break(st)) return TRUE;
        }
    }
    p->active = FALSE;
    return FALSE;
}

// Starts a poly record: a polygon or polyline of its points, or the polygons of a poly-polygon,
// held to what the record holds.
BOOL wmf_poly_start(WMFSTATE* st, WORD function, DWORD params) {
    WMFPOLY* p = &st->poly;
    DWORD at = VWIOBUFTELL(st->r);
    *p = WMFPOLY{TRUE, function, at + params, 0, 0, 0, 0, 0, FALSE, 0};
    WORD n = vw_get16(st->r);
    if (function == WMF_POLYPOLYGON) {
        WORD room = wmf_room(p, at + 2, 2);
        p->polygons = n < room ? n : room;
        p->counts = at + 2;
        p->points = at + 2 + 2 * (DWORD)p->polygons;
    } else {
        p->points = at + 2;
        WORD room = wmf_room(p, p->points, 4);
        if (n > room) n = room;
        wmf_words(st, SOVO_BEGINPOLY, {function == WMF_POLYGON ? SOVPOLY_POLYGON : SOVPOLY_POLYLINE, n});
        p->left = n;
    }
    vw_rec_end(st->r);
    return wmf_poly_continue(st);
}

// A text item at a point or at the current point, of at most what the record and the buffer
// hold.
void wmf_text(WMFSTATE* st, SHORT x, SHORT y, WORD count) {
    DWORD room = vw_rec_left(st->r);
    if (count > room) count = (WORD)room;
    if (count > WMF_TEXTMAX) count = WMF_TEXTMAX;
    BYTE* t = st->text;
    BOOL at_cp = st->save.update_cp;
    BYTE* chars = t + (at_cp ? 4 : 8);
    vw_read_block(st->r, chars, count);
    if (at_cp) {
        kv_put16(t, st->save.text_flags);
        kv_put16(t + 2, count);
        wmf_item(st, SOVO_TEXTATCP, t, (WORD)(4 + count));
    } else {
        kv_put16(t, (WORD)x);
        kv_put16(t + 2, (WORD)y);
        kv_put16(t + 4, st->save.text_flags);
        kv_put16(t + 6, count);
        wmf_item(st, SOVO_TEXT, t, (WORD)(8 + count));
    }
}

// The text-out record: the count, the text, then its point.
void wmf_text_out(WMFSTATE* st) {
    DWORD at = VWIOBUFTELL(st->r);
    WORD count = vw_get16(st->r);
    VWIOBUFSEEK(st->r, (LONG)(at + 2 + ((count + 1u) & ~1u)), IOSEEK_SET);
    SHORT y = (SHORT)vw_get16(st->r), x = (SHORT)vw_get16(st->r);
    VWIOBUFSEEK(st->r, (LONG)(at + 2), IOSEEK_SET);
    wmf_text(st, x, y, count);
}

// The extended text-out record: its background and clip rectangle as a path, then the text.
void wmf_ext_text_out(WMFSTATE* st) {
    SHORT y = (SHORT)vw_get16(st->r), x = (SHORT)vw_get16(st->r);
    WORD count = vw_get16(st->r), options = vw_get16(st->r);
    BOOL opaque = options & 2, clipped = options & 4;
    if (opaque) wmf_words(st, SOVA_BKMODE, {2});
    if (opaque || clipped) {
        SHORT l = (SHORT)vw_get16(st->r), t = (SHORT)vw_get16(st->r);
        SHORT r = (SHORT)vw_get16(st->r), b = (SHORT)vw_get16(st->r);
        wmf_words(st, SOVO_BEGINPATH, {12, l, t, r, b, 0});
        wmf_words(st, SOVO_RECTANGLE, {l, t, r, b});
        wmf_item(st, SOVO_ENDPATH, nullptr, 0);
        if (clipped) wmf_words(st, SOVA_CLIPMODE, {SOVCLIP_PATH});
    }
    wmf_text(st, x, y, count);
    if (clipped) wmf_words(st, SOVA_CLIPMODE, {0});
    if (opaque) wmf_words(st, SOVA_BKMODE, {st->save.bk_mode});
}

// The draw-text record as a text frame of one paragraph.
void wmf_draw_text(WMFSTATE* st) {
    WORD format = vw_get16(st->r), count = vw_get16(st->r);
    SHORT l = (SHORT)vw_get16(st->r), t = (SHORT)vw_get16(st->r);
    SHORT r = (SHORT)vw_get16(st->r), b = (SHORT)vw_get16(st->r);
    wmf_words(st, SOVO_BEGINFRAME, {l, t, r, b, 0, 0, 0, 0, 0});
    WORD align = (format & 3) == 1 ? SOVALIGN_CENTER : (format & 3) == 2 ? SOVALIGN_RIGHT : 1;
    wmf_words(st, SOVA_PARAALIGN, {align});
    DWORD room = vw_rec_left(st->r);
    if (count > room) count = (WORD)room;
    if (count > WMF_TEXTMAX) count = WMF_TEXTMAX;
    kv_put16(st->text, count);
    vw_read_block(st->r, st->text + 2, count);
    wmf_item(st, SOVO_FRAMETEXT, st->text, (WORD)(2 + count));
    wmf_item(st, SOVO_FRAMEPARAEND, nullptr, 0);
    wmf_item(st, SOVO_ENDFRAME, nullptr, 0);
}

// Four words read as a box given bottom, right, top, left.
void wmf_box_item(WMFSTATE* st, WORD id, int extra_first = 0) {
    SHORT e[2] = {0, 0};
    for (int i = 0; i < extra_first; ++i) e[i] = (SHORT)vw_get16(st->r);
    SHORT b = (SHORT)vw_get16(st->r), r = (SHORT)vw_get16(st->r);
    SHORT t = (SHORT)vw_get16(st->r), l = (SHORT)vw_get16(st->r);
    if (id == SOVO_ROUNDRECT)
        wmf_words(st, id, {l, t, r, b, e[1], e[0]});
    else
        wmf_words(st, id, {l, t, r, b});
}

// A point with a colour, given colour, y, x.
void wmf_point_colour(WMFSTATE* st, WORD id) {
    DWORD c = wmf_colour(st, vw_get32(st->r));
    SHORT y = (SHORT)vw_get16(st->r), x = (SHORT)vw_get16(st->r);
    BYTE d[8];
    kv_put16(d, (WORD)x);
    kv_put16(d + 2, (WORD)y);
    kv_put32(d + 4, c);
    wmf_item(st, id, d, 8);
}

// Converts one record; 0 nothing to break after, 1 a break after it, 2 the chunk ended inside it.
int wmf_convert(WMFSTATE* st, WORD function, DWORD params) {
    WMFSAVE* s = &st->save;
    switch (function) {
    case WMF_SETBKMODE:
        s->bk_mode = vw_get16(st->r) == 1 ? 1 : 2;
        wmf_words(st, SOVA_BKMODE, {s->bk_mode});
        return 0;
    case WMF_SETPOLYFILLMODE:
        wmf_words(st, SOVA_POLYFILLMODE, {vw_get16(st->r) == 1 ? 1 : 2});
        return 0;
    case WMF_SETTEXTCHAREXTRA: wmf_words(st, SOVA_TEXTEXTRA, {(SHORT)vw_get16(st->r)}); return 0;
    case WMF_SELECTOBJECT: {
        WORD index = vw_get16(st->r);
        vw_rec_end(st->r);
        wmf_object_select(st, index);
        return 0;
    }
    case WMF_SETTEXTALIGN: {
        WORD v = vw_get16(st->r);
        WORD h = (v >> 1) & 3, vert = (v >> 3) & 3;
        s->para_align = h == 1 ? 2 : h == 3 ? 3 : 1;
        s->text_flags = h == 1 ? 2 : h == 3 ? 6 : 0;
        if (vert == 1) s->text_flags |= 8;
        if (vert == 3) s->text_flags |= 24;
        s->update_cp = v & 1;
        return 0;
    }
    case WMF_DELETEOBJECT: wmf_object_delete(st, vw_get16(st->r)); return 0;
    case WMF_DIBCREATEPATTERNBRUSH:
    case WMF_CREATEPATTERNBRUSH:
    case WMF_CREATEPENINDIRECT:
    case WMF_CREATEFONTINDIRECT:
    case WMF_CREATEBRUSHINDIRECT:
    case WMF_CREATEREGION: wmf_object_add(st, VWIOBUFTELL(st->r) - WMF_RECHEAD); return 0;
    case WMF_SETBKCOLOR:
    case WMF_SETTEXTCOLOR: {
        BYTE d[4];
        kv_put32(d, wmf_colour(st, vw_get32(st->r)));
        wmf_item(st, function == WMF_SETBKCOLOR ? SOVA_BKCOLOR : SOVA_TEXTCOLOR, d, 4);
        return 0;
    }
    case WMF_SETWINDOWORG:
    case WMF_SETWINDOWEXT: {
        SHORT y = (SHORT)vw_get16(st->r), x = (SHORT)vw_get16(st->r);
        if (function == WMF_SETWINDOWORG)
            wmf_window_origin(st, x, y);
        else if (st->map_mode == 7 || st->map_mode == 8)
            wmf_window_extent(st, x, y);
        return 0;
    }
    case WMF_LINETO:
    case WMF_MOVETO: {
        SHORT y = (SHORT)vw_get16(st->r), x = (SHORT)vw_get16(st->r);
        wmf_words(st, function == WMF_LINETO ? SOVO_LINETO : SOVO_MOVETO, {x, y});
        return 0;
    }
    case WMF_POLYGON:
    case WMF_POLYLINE:
    case WMF_POLYPOLYGON: return wmf_poly_start(st, function, params) ? 2 : 1;
    case WMF_ELLIPSE: wmf_box_item(st, SOVO_ELLIPSE); return 1;
    case WMF_FLOODFILL: wmf_point_colour(st, SOVO_FLOODFILL); return 1;
    case WMF_RECTANGLE: wmf_box_item(st, SOVO_RECTANGLE); return 1;
    case WMF_SETPIXEL: wmf_point_colour(st, SOVO_PIXEL); return 1;
    case WMF_TEXTOUT: wmf_text_out(st); return 1;
    case WMF_ROUNDRECT: wmf_box_item(st, SOVO_ROUNDRECT, 2); return 1;
    case WMF_PATBLT: {
        vw_get32(st->r);
        SHORT h = (SHORT)vw_get16(st->r), w = (SHORT)vw_get16(st->r);
        SHORT y = (SHORT)vw_get16(st->r), x = (SHORT)vw_get16(st->r);
        SOVLOGPEN black = {PS_SOLID, 1, 1, 0};
        wmf_item(st, SOVA_PEN, &black, sizeof black);
        wmf_words(st, SOVO_RECTANGLE, {x, y, x + w, y + h});
        wmf_item(st, SOVA_PEN, &s->pen, sizeof s->pen);
        return 1;
    }
    case WMF_DRAWTEXT: wmf_draw_text(st); return 1;
    case WMF_ARC:
    case WMF_PIE:
    case WMF_CHORD: {
        SHORT v[8];
        for (SHORT& w : v) w = (SHORT)vw_get16(st->r);
        WORD id = function == WMF_ARC ? SOVO_ARC : function == WMF_PIE ? SOVO_PIE : SOVO_CHORD;
        wmf_words(st, id, {v[7], v[6], v[5], v[4], v[3], v[2], v[1], v[0]});
        return 1;
    }
    case WMF_EXTTEXTOUT: wmf_ext_text_out(st); return 1;
    default: return 0;
    }
}

} // namespace

void wmf_item(WMFSTATE* st, WORD id, const void* data, WORD len) {
    so_vector_item(vw_so(st), id, data, len);
}

void wmf_words(WMFSTATE* st, WORD id, std::initializer_list<int> values) {
    so_vector_words(vw_so(st), id, values);
}

DWORD wmf_colour(const WMFSTATE* st, DWORD c) {
    c &= 0x00FFFFFF;
    return (st->header.wFlags & SOVH_FILTERPALETTE) ? c | SOVCOLOR_PALRGB : c;
}

BOOL wmf_record(WMFSTATE* st, DWORD* size, WORD* function) {
    VWBUFREADER* r = st->r;
    DWORD words = vw_get32(r);
    WORD fn = vw_get16(r);
    if (vw_ended(r) || fn == WMF_EOF || fn == WMF_LASTFUNCTION) return FALSE;
    if (words < 3 || words > 0x7FFFFFFF) return FALSE;
    if (!vw_rec_begin(r, words * 2 - WMF_RECHEAD)) return FALSE;
    *size = words * 2;
    *function = fn;
    return TRUE;
}

SHORT wmf_read(VWHFILE, void* state) {
    WMFSTATE* st = (WMFSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    if (!st->r) {
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        return 0;
    }
    if (st->whole) {
        wmf_words(st, SOVA_BKMODE, {0});
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        return 0;
    }
    WMFSAVE* s = &st->save;
    if (s->first_read) {
        wmf_objects_clear(st);
        st->poly.active = FALSE;
        s->first_read = 0;
        wmf_words(st, SOVA_RELATIVE, {st->relative});
        SOVLOGBRUSH hollow = {BS_NULL, 0, 0};
        wmf_item(st, SOVA_BRUSH, &hollow, sizeof hollow);
    }
    wmf_words(st, SOVA_BKMODE, {s->bk_mode});
    if (st->poly.active) {
        if (wmf_poly_continue(st)) return 0;
        VWIOBUFSEEK(st->r, (LONG)st->poly.end, IOSEEK_SET);
        if (wmf_break(st)) return 0;
    }
    for (;;) {
        DWORD size = 0;
        WORD function = 0;
        if (!wmf_record(st, &size, &function)) {
            vw_rec_reset(st->r);
            so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
            return 0;
        }
        int brk = wmf_convert(st, function, size - WMF_RECHEAD);
        if (brk == 2) return 0;
        if (function == WMF_POLYGON || function == WMF_POLYLINE || function == WMF_POLYPOLYGON)
            VWIOBUFSEEK(st->r, (LONG)st->poly.end, IOSEEK_SET);
        else
            vw_rec_end(st->r);
        if (brk == 1 && wmf_break(st)) return 0;
    }
}
