// The Freelance filter's text blocks: the frame, the paragraph-style area and the style records
// it names, the inline markup of the characters, runs and paragraph ends, and the bullets drawn
// before a paragraph's first run (shapes, numbers, symbols of the symbol list).
//   text block data after the prefix: flags (bit 0 turned), 2 words, size hint (dword), angle,
//   byte, character count, style-area length, 4 corner points, reference point, characters (1
//   byte each in 1526 files, 2 in 1547 files), the paragraph-style area
//   style record (30): id, then entries "kk=value" apart by ","
#include <cstring>
#include <utility>
#include "flw_private.h"

namespace {

// Characters 0x80-0xFF of the text through the character map.
const BYTE k_charmap[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x2D, 0x2D, 0x2D, 0x2D, 0x2D, 0xC1, 0xC2, 0xC0, 0xA9, 0x2D, 0x2D, 0x2D, 0x2D, 0xA2, 0xA5, 0x2D,
    0x2D, 0x2D, 0x2D, 0x2D, 0x2D, 0x2D, 0xE3, 0xC3, 0x2D, 0x2D, 0x2D, 0x2D, 0x2D, 0x2D, 0x2D, 0xA4,
    0xF0, 0xD1, 0xCA, 0xCB, 0xC8, 0x2D, 0xCD, 0xCE, 0xCF, 0x2D, 0x2D, 0x2D, 0x2D, 0xA6, 0xCC, 0x2D,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0x2D, 0xB1, 0x2D, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x2D, 0x2D,
};

// The next character of the block: the low byte of two in 1547 files; -1 at the data's end.
int flw_char(FLWSTATE* st) {
    int c = flw_getc(st);
    if (st->id == FLW_ID_OLD) flw_getc(st);
    return st->obj_end ? -1 : c;
}

// A value read as a number, cut to 19 characters first.
WORD flw_number(const char* v) {
    char cut[FLW_VALUE + 1];
    lstrcpyn(cut, v, sizeof cut);
    return (WORD)VWATOL(cut);
}

// Applies one key of a style record or of inline markup.
void flw_apply_key(FLWSTATE* st, char k1, char k2, const char* v, BOOL style) {
    FLWDRAW* d = &st->save.draw;
    FLWTEXTBLOCK* t = &st->text;
    WORD n = flw_number(v);
    if (k1 == 'b' && k2 == 'u') {
        if (v[0] == '\\') {
            d->bullet = (BYTE)flw_number(v + 1);
        } else if (v[0] == 'N') {
            const char* last = strrchr(v, 'N');
            d->bullet = (BYTE)(flw_number(last + 1) - 56);
        } else {
            d->bullet = 0;
        }
    } else if (k1 == 'b' && k2 == 'z') {
        d->bullet_size = (WORD)(2 * n);
    } else if (k1 == 'b' && k2 == 'c') {
        d->bullet_colour = flw_colour(st, n, FALSE);
    } else if (k1 == 'f' && k2 == 'c') {
        if (style && t->keep_colour) return;
        d->text_colour = flw_colour(st, n, FALSE);
        flw_item(st, SOVA_TEXTCOLOR, &d->text_colour, 4);
        if (!style) t->keep_colour = TRUE;
    } else if (k1 == 'f' && k2 == 'e') {
        d->font.italic = (BYTE)(n & 1);
        d->font.weight = (n & 32) ? 700 : 400;
        d->font.underline = (BYTE)((n >> 1) & 1);
        t->font_changed = TRUE;
    } else if (k1 == 'f' && k2 == 'n') {
        lstrcpyn(d->font.faceName, v, sizeof d->font.faceName);
        t->font_changed = TRUE;
    } else if (k1 == 'f' && k2 == 's') {
        d->font.height = (SHORT)n;
        t->font_changed = TRUE;
    } else if (k1 == 'i' && k2 == 'p') {
        d->next_start = (SHORT)n;
    } else if (k1 == 'i' && k2 == 'f') {
        d->first_start = (SHORT)n;
    } else if (k1 == 'l' && k2 == 'l') {
        d->spacing = (SHORT)n;
    } else if (k1 == 'p' && k2 == 'l') {
        d->last_add = (SHORT)n;
    } else if (k1 == 'p' && k2 == 'r') {
        d->right_indent = (SHORT)n;
    } else if (k1 == 'q' && k2 == 'm' && style) {
        d->align = n == 1 ? SOVALIGN_RIGHT : n == 2 ? SOVALIGN_CENTER : SOVALIGN_LEFT;
    }
}

// The font, its height given negated.
void flw_font_item(FLWSTATE* st) {
    SOVLOGFONT f = st->save.draw.font;
    f.height = (SHORT)-f.height;
    flw_item(st, SOVA_FONT, &f, SOVLOGFONT_SIZE);
}

// The paragraph indents, alignment and spacing.
void flw_para_items(FLWSTATE* st) {
    const FLWDRAW* d = &st->save.draw;
    int next = d->next_start;
    if (d->bullet) {
        int r = d->bullet_size ? d->bullet_size : (WORD)d->font.height;
        next = d->first_start + r * 4 / 3;
    }
    flw_words(st, SOVA_PARAINDENTS, {d->first_start, next, d->right_indent});
    flw_words(st, SOVA_PARAALIGN, {d->align});
    flw_words(st, SOVA_PARASPACING, {d->spacing, d->last_add + d->spacing});
    st->text.para_given = TRUE;
}

// The shape of a bullet in the box 0..R.
void flw_bullet_shape(FLWSTATE* st, BYTE code, DWORD R) {
    auto poly = [&](std::initializer_list<std::pair<DWORD, DWORD>> pts) {
        BYTE d[40];
        WORD n = 0;
        for (auto [x, y] : pts) kv_put16(d + 4 * n, (WORD)x), kv_put16(d + 4 * n + 2, (WORD)y), ++n;
        flw_words(st, SOVO_BEGINPOLY, {SOVPOLY_POLYGON, n});
        flw_item(st, SOVO_POLYPOINTS, d, (WORD)(4 * n));
        flw_item(st, SOVO_ENDPOLY, nullptr, 0);
    };
    auto w = [](DWORD v) { return (int)(v & 0xFFFF); };
    switch (code) {
    case 2:
    case 4: poly({{R / 2, R}, {R, R / 2}, {R / 2, 0}, {0, R / 2}}); break;
    case 5:
    case 14: flw_words(st, SOVO_RECTANGLE, {w(R / 8), w(7 * R / 8), w(7 * R / 8), w(R / 8)}); break;
    case 7:
        flw_words(st, SOVO_LINE, {w(R / 2), 0, w(R / 2), w(R)});
        flw_words(st, SOVO_LINE, {0, w(R / 2), w(R), w(R / 2)});
        break;
    case 8:
        poly({{R / 2, R},
              {2 * R / 3, 2 * R / 3},
              {R, 2 * R / 3},
              {3 * R / 4, R / 3},
              {5 * R / 6, 0},
              {R / 2, R / 4},
              {R / 6, 0},
              {R / 4, R / 3},
              {0, 2 * R / 3},
              {R / 3, 2 * R / 3}});
        break;
    case 9:
        flw_words(st, SOVO_LINE, {0, 0, w(R), w(R)});
        flw_words(st, SOVO_LINE, {w(R), 0, 0, w(R)});
        break;
    case 10:
        flw_words(st, SOVO_LINE, {0, w(3 * R / 8), w(3 * R / 8), 0});
        poly({{0, 3 * R / 8},
              {3 * R / 8, 0},
              {R, R},
              {3 * R / 4, R},
              {3 * R / 8, R / 8},
              {R / 8, R / 2}});
        break;
    case 11:
        poly({{0, 5 * R / 8},
              {2 * R / 3, 5 * R / 8},
              {2 * R / 3, 3 * R / 4},
              {R, R / 2},
              {2 * R / 3, R / 4},
              {2 * R / 3, 3 * R / 8},
              {0, 3 * R / 8}});
        break;
    case 12: flw_words(st, SOVO_RECTANGLE, {0, w(2 * R / 3), w(R), w(R / 3)}); break;
    case 13: flw_words(st, SOVO_RECTANGLE, {0, 0, w(R), w(R)}); break;
    case 15: flw_words(st, SOVO_ELLIPSE, {0, 0, w(R), w(R)}); break;
    case 1:
    case 3:
    case 6: poly({{0, 3 * R / 4}, {R / 2, R / 2}, {0, R / 4}}); break;
    default:
        if (code >= 16 && code <= 22)
            flw_words(st, SOVO_ELLIPSE, {w(3 * R / 4), w(R / 4), 0, w(R)});
        break;
    }
}

// The Roman numeral of n, 1-20 and on (20 and above: "X").
void flw_roman(int n, char* out) {
    static const char* const k_units[10] = {"",  "I",  "II",  "III",  "IV",
                                            "V", "VI", "VII", "VIII", "IX"};
    out[0] = 0;
    if (n >= 20) {
        lstrcpy(out, "X");
        return;
    }
    if (n >= 10) lstrcpy(out, "X");
    lstrcat(out, k_units[n % 10]);
}

// A numbered bullet: the level's counter as a number, numeral or letter, and ".".
void flw_number_bullet(FLWSTATE* st, BYTE code) {
    const FLWTEXTBLOCK* t = &st->text;
    int counter = t->counters[st->save.draw.level < FLW_COUNTERS ? st->save.draw.level : 0];
    char s[16] = "";
    if (code == 217) s[0] = (char)('1' + counter), s[1] = 0;
    if (code == 218) flw_roman(counter + 1, s);
    if (code == 219) s[0] = (char)('A' + counter), s[1] = 0;
    if (code == 220) s[0] = (char)('a' + counter), s[1] = 0;
    lstrcat(s, ".");
    BYTE d[8 + sizeof s];
    WORD n = (WORD)lstrlen(s);
    kv_put16(d, 0), kv_put16(d + 2, 0), kv_put16(d + 4, 26), kv_put16(d + 6, n);
    memcpy(d + 8, s, n);
    flw_item(st, SOVO_TEXT, d, (WORD)(8 + n));
}

// A symbol of the symbol list drawn as a bullet: its objects, without item breaks.
void flw_symbol_bullet(FLWSTATE* st, WORD index) {
    if (index >= st->symbol_count) return;
    FLWAT at = st->at;
    DWORD start = st->rec_start, pos = VWIOBUFTELL(st->r);
    WORD code0 = st->code;
    BYTE c32 = st->coords32, kind = st->shape_kind;
    BOOL end = st->obj_end;
    ++st->symbol_drawing;
    DWORD next = index + 1 < st->symbol_count ? st->symbols[index + 1].pos : 0xFFFFFFFFu;
    VWIOBUFSEEK(st->r, (LONG)st->symbols[index].pos, IOSEEK_SET);
    WORD depth = 0;
    for (;;) {
        if (VWIOBUFTELL(st->r) == next) break;
        WORD code = flw_framing(st);
        if (code == FLW_PAGE || code == FLW_MASTERENTRY || code == FLW_END || code == FLW_EOF ||
            code == FLW_SYMBOLSEND)
            break;
        if (code == FLW_GROUPBEGIN && depth < 0xFFFF) ++depth;
        if (code == FLW_GROUPEND && depth && --depth == 0) break;
        if (code == FLW_SHAPE || code == FLW_SHAPE2 || code == FLW_POLY) {
            DWORD here = st->rec_start;
            flw_object(st, code, TRUE);
            if (VWIOBUFTELL(st->r) <= here) break;
            if (depth == 0) break;
            continue;
        }
        flw_skip_record(st);
    }
    --st->symbol_drawing;
    st->pending = FLW_PENDING_TEXT;
    st->at = at, st->rec_start = start, st->code = code0;
    st->coords32 = c32, st->shape_kind = kind, st->obj_end = end;
    VWIOBUFSEEK(st->r, (LONG)pos, IOSEEK_SET);
}

// The paragraph's bullet, when one is set: attributes of the bullet colour and its shape, number
// or symbol in a frame object. Its breaks are not passed on.
void flw_bullet(FLWSTATE* st) {
    FLWDRAW* d = &st->save.draw;
    BYTE code = d->bullet;
    if (!code) return;
    DWORD R = d->bullet_size ? d->bullet_size : (WORD)d->font.height;
    SOVLOGBRUSH b = {0, d->bullet_colour, 0};
    SOVLOGPEN p = {0, 2, 2, d->bullet_colour};
    flw_item(st, SOVA_BRUSH, &b, SOVLOGBRUSH_SIZE);
    flw_item(st, SOVA_PEN, &p, SOVLOGPEN_SIZE);
    if (code >= 23 && code <= 199) {
        WORD index = (WORD)(code - 23);
        if (index >= st->symbol_count) return;
        const FLWSYMBOL* s = &st->symbols[index];
        int width = (int)s->xmax - s->xmin;
        SOVTRANSFORM x[2];
        memset(x, 0, sizeof x);
        x[0].bFlags = SOVT_MOVEX | SOVT_MOVEY;
        x[0].tx = (SHORT)-s->xmin, x[0].ty = (SHORT)-s->ymin;
        x[0].xxDen = x[0].xxNum = x[0].yyDen = x[0].yyNum = 1;
        x[0].xyDen = x[0].yxDen = 1;
        x[1].bFlags = SOVT_XX | SOVT_YY;
        x[1].xxDen = x[1].yyDen = (SHORT)(width ? width : 1);
        x[1].xxNum = x[1].yyNum = (SHORT)R;
        x[1].xyDen = x[1].yxDen = 1;
        BYTE buf[2 + 2 * SOVTRANSFORM_SIZE];
        kv_put16(buf, 2);
        memcpy(buf + 2, x, sizeof x);
        flw_item(st, SOVA_OBJECTTRANSFORM, buf, sizeof buf);
        flw_words(st, SOVO_FRAMEOBJECT, {s->xmin, s->ymax, s->xmax + width / 3, s->ymin});
        flw_symbol_bullet(st, index);
        flw_item(st, SOVO_FRAMEOBJECTEND, nullptr, 0);
        SOVTRANSFORM off;
        memset(&off, 0, sizeof off);
        off.bFlags = SOVT_NOREWRITE;
        kv_put16(buf, 1);
        memcpy(buf + 2, &off, sizeof off);
        flw_item(st, SOVA_OBJECTTRANSFORM, buf, 2 + SOVTRANSFORM_SIZE);
        return;
    }
    flw_words(st, SOVO_FRAMEOBJECT, {0, (int)(R & 0xFFFF), (int)((R + R / 3) & 0xFFFF), 0});
    if (code > 200)
        flw_number_bullet(st, code);
    else
        flw_bullet_shape(st, code, R);
    flw_item(st, SOVO_FRAMEOBJECTEND, nullptr, 0);
}

// The run so far as a text item, the bullet before the paragraph's first.
void flw_flush_run(FLWSTATE* st, BOOL force) {
    FLWTEXTBLOCK* t = &st->text;
    if (!t->run_len && !force) return;
    if (!t->had_run) {
        // A paragraph without markup before its first run still gets the block's font and
        // paragraph values, so that its text is not drawn in whatever font came before.
        if (t->font_changed) flw_font_item(st);
        t->font_changed = FALSE;
        if (!t->para_given) flw_para_items(st);
        flw_bullet(st);
    }
    t->had_run = TRUE;
    kv_put16(t->run, t->run_len);
    flw_item(st, SOVO_FRAMETEXT, t->run, (WORD)(2 + t->run_len));
    t->run_len = 0;
}

void flw_run_char(FLWSTATE* st, BYTE c) {
    FLWTEXTBLOCK* t = &st->text;
    if (c >= 0x80) c = k_charmap[c - 0x80];
    t->run[2 + t->run_len++] = c;
    if (t->run_len == FLW_RUNCHARS) flw_flush_run(st, FALSE);
}

// The style of the current outline level.
void flw_level_style(FLWSTATE* st, BOOL keep) {
    WORD level = st->save.draw.level;
    flw_apply_style(st, st->text.styles[level < FLW_LEVELS ? level : 0], keep);
    st->text.font_changed = TRUE;
}

// Reads the paragraph-style area: per outline level the style id to apply.
void flw_read_levels(FLWSTATE* st, WORD len) {
    FLWTEXTBLOCK* t = &st->text;
    memset(t->styles, 0, sizeof t->styles);
    WORD level = 0;
    DWORD left = len;
    auto next = [&]() -> int {
        if (!left) return -1;
        --left;
        return flw_getc(st);
    };
    auto number = [&](int* end) {
        long v = 0;
        int c;
        while ((c = next()) >= '0' && c <= '9')
            if (v < 100000) v = v * 10 + (c - '0');
        *end = c;
        return v;
    };
    for (int c = next(); c >= 0; c = next()) {
        if (c == 'n') {
            for (int i = 0; i < 4; ++i) next();
            int b = next();
            if (b == ',') {
                level = 0;
            } else {
                for (int i = 0; i < 4; ++i) next();
                int end;
                long v = number(&end);
                level = (WORD)(v >= 1 && v <= FLW_LEVELS ? v - 1 : FLW_LEVELS);
            }
        } else if (c == 'r') {
            next();
            int end;
            long v = number(&end);
            // Entries before any "n" name level 0; a level past the table is dropped.
            if (level < FLW_LEVELS) t->styles[level] = (BYTE)v;
        }
    }
}

// The text block's frame and fields; answers the box and the fields the frame item takes.
struct FlwFrame {
    WORD flags;
    WORD hint;
    SHORT angle;
    WORD count;
    WORD style_len;
    SHORT box[4]; // x-min, y-max, x-max, y-min
    SHORT rx, ry;
};

void flw_frame_fields(FLWSTATE* st, FlwFrame* f) {
    f->flags = flw_get16(st);
    flw_get16(st), flw_get16(st);
    f->hint = (WORD)flw_get32(st);
    f->angle = (SHORT)flw_get16(st);
    flw_getc(st);
    f->count = flw_get16(st);
    f->style_len = flw_get16(st);
    SHORT xmin = 0x7FFF, xmax = -0x8000, ymin = 0x7FFF, ymax = -0x8000;
    for (int i = 0; i < 4; ++i) {
        SHORT x, y;
        flw_point(st, &x, &y);
        if (x < xmin) xmin = x;
        if (x > xmax) xmax = x;
        if (y < ymin) ymin = y;
        if (y > ymax) ymax = y;
    }
    flw_point(st, &f->rx, &f->ry);
    if (ymin == ymax) ymax = (SHORT)(ymin + 256 > 0x7FFF ? 0x7FFF : ymin + 256);
    f->box[0] = xmin, f->box[1] = ymax, f->box[2] = xmax, f->box[3] = ymin;
}

// Whether the next record (after a colour override) is a placeholder.
BOOL flw_placeholder(FLWSTATE* st) {
    FLWAT at = st->at;
    DWORD start = st->rec_start, pos = VWIOBUFTELL(st->r);
    WORD code = st->code;
    flw_skip_object(st);
    WORD next = flw_framing(st);
    if (next == FLW_OVERRIDE) {
        flw_skip_record(st);
        next = flw_framing(st);
    }
    st->at = at, st->rec_start = start, st->code = code;
    VWIOBUFSEEK(st->r, (LONG)pos, IOSEEK_SET);
    return next == FLW_PLACEHOLDER;
}

SHORT flw_clamp(long v) {
    return (SHORT)(v > 0x7FFF ? 0x7FFF : v < -0x8000 ? -0x8000 : v);
}

// The next character of the block inside a tag, counted; -1 past the block's characters.
int flw_text_next(FLWSTATE* st) {
    FLWTEXTBLOCK* t = &st->text;
    if (t->index >= t->count) return -1;
    int c = flw_char(st);
    if (c < 0) {
        t->index = t->count;
        return -1;
    }
    ++t->index;
    return c;
}

// Leaves a tag: the level it named becomes current, its style and font given when due, and the
// paragraph values before a paragraph's first run.
void flw_tag_close(FLWSTATE* st) {
    FLWTEXTBLOCK* t = &st->text;
    FLWDRAW* d = &st->save.draw;
    t->in_tag = FALSE;
    if (t->tag_level != d->level)
        for (WORD l = (WORD)(t->tag_level + 1); l < FLW_COUNTERS; ++l) t->counters[l] = 0;
    d->level = t->tag_level;
    if (t->style_pending) {
        flw_level_style(st, FALSE);
        t->keep_colour = FALSE;
        t->style_pending = FALSE;
    }
    if (t->font_changed) flw_font_item(st);
    t->font_changed = FALSE;
    if (!t->had_run && !t->run_len) flw_para_items(st);
}

// The end of the block: the last run and paragraph, the frame and group closed.
BOOL flw_text_end(FLWSTATE* st) {
    FLWTEXTBLOCK* t = &st->text;
    flw_skip_object(st);
    flw_flush_run(st, TRUE);
    flw_item(st, SOVO_FRAMEPARAEND, nullptr, 0);
    st->pending = 0;
    flw_item(st, SOVO_ENDFRAME, nullptr, 0);
    if (t->rotated) flw_item(st, SOVO_ENDGROUP, nullptr, 0);
    t->rotated = FALSE;
    return flw_break(st);
}

} // namespace

void flw_apply_style(FLWSTATE* st, WORD id, BOOL keep_colour) {
    FLWDRAW* d = &st->save.draw;
    d->align = SOVALIGN_LEFT;
    if (!st->style_start) return;
    FLWAT at = st->at;
    DWORD start = st->rec_start, pos = VWIOBUFTELL(st->r);
    WORD code0 = st->code;
    BOOL end = st->obj_end;
    BOOL keep = st->text.keep_colour;
    st->text.keep_colour = keep_colour;
    VWIOBUFSEEK(st->r, (LONG)st->style_start, IOSEEK_SET);
    for (WORD i = 0; i < st->style_count; ++i) {
        if (flw_framing(st) != FLW_STYLE) break;
        st->obj_end = FALSE;
        if (flw_get16(st) != id) {
            flw_skip_record(st);
            continue;
        }
        // Entries "kk=value" apart by ",".
        char entry[64];
        WORD n = 0;
        for (;;) {
            int c = flw_getc(st);
            if (c < 0 || c == ',') {
                entry[n] = 0;
                if (n >= 3 && entry[2] == '=')
                    flw_apply_key(st, entry[0], entry[1], entry + 3, TRUE);
                n = 0;
                if (c < 0) break;
            } else if (n + 1u < sizeof entry) {
                entry[n++] = (char)c;
            }
        }
        break;
    }
    st->text.keep_colour = keep;
    st->at = at, st->rec_start = start, st->code = code0, st->obj_end = end;
    VWIOBUFSEEK(st->r, (LONG)pos, IOSEEK_SET);
}

BOOL flw_text_object(FLWSTATE* st, BOOL first) {
    FLWTEXTBLOCK* t = &st->text;
    FLWDRAW* d = &st->save.draw;
    if (first) {
        FlwFrame f;
        flw_frame_fields(st, &f);
        t->chars = st->at;
        t->count = f.count;
        t->index = 0;
        memset(t->counters, 0, sizeof t->counters);
        t->in_tag = t->style_pending = t->keep_colour = t->font_changed = FALSE;
        t->had_run = FALSE;
        t->para_given = FALSE;
        t->run_len = 0;
        // The paragraph-style area follows the characters.
        flw_skip(st, (DWORD)f.count * (st->id == FLW_ID_OLD ? 2 : 1));
        flw_read_levels(st, f.style_len);
        flw_level_style(st, FALSE);
        // A placeholder of a master page is not drawn.
        if (st->id == FLW_ID_NEW && st->drawing_master && flw_placeholder(st)) {
            flw_skip_object(st);
            return FALSE;
        }
        flw_seek_at(st, &t->chars);
        st->obj_end = FALSE;
        SHORT* b = f.box;
        if (b[0] == b[2]) {
            if (d->align == SOVALIGN_CENTER) {
                long reach = 8L * d->font.height;
                long left = b[0] - reach, right = b[2] + reach;
                if (left < st->save.xmin) left = st->save.xmin, right = 2L * b[2] - st->save.xmin;
                b[0] = flw_clamp(left), b[2] = flw_clamp(right);
            } else {
                b[2] = st->save.xmax;
            }
        }
        t->rotated = f.flags & 1;
        if (t->rotated) {
            SOVTRANSFORM x;
            memset(&x, 0, sizeof x);
            x.bFlags = SOVT_ROTATE;
            x.px = (SHORT)(((long)b[0] + b[2]) / 2);
            x.py = (SHORT)(((long)b[1] + b[3]) / 2);
            x.angle = f.angle;
            BYTE g[12 + SOVTRANSFORM_SIZE];
            kv_put16(g, 12);
            for (int i = 0; i < 4; ++i) kv_put16(g + 2 + 2 * i, (WORD)b[i]);
            kv_put16(g + 10, 1);
            memcpy(g + 12, &x, sizeof x);
            flw_item(st, SOVO_BEGINGROUP, g, sizeof g);
        }
        if (d->frame_mode) flw_words(st, SOVO_RECTANGLE, {b[0], b[1], b[2], b[3]});
        SOVFRAME fr = {b[0],
                       b[1],
                       b[2],
                       b[3],
                       (BYTE)(t->rotated ? SOVFRAME_ROTATED : 0),
                       0,
                       (SHORT)f.hint,
                       (SHORT)(t->rotated ? f.angle : 0),
                       (SHORT)(t->rotated ? f.rx : 0),
                       (SHORT)(t->rotated ? f.ry : 0)};
        flw_item(st, SOVO_BEGINFRAME, &fr, SOVFRAME_SIZE);
        d->level = 0;
        st->pending = FLW_PENDING_TEXT;
        if (st->old_format) {
            flw_font_item(st);
            flw_para_items(st);
        }
    } else {
        flw_seek_at(st, &t->chars);
    }
    for (;;) {
        int c = flw_text_next(st);
        if (c < 0) break;
        if (!t->in_tag) {
            if (c == '<') {
                flw_flush_run(st, FALSE);
                t->in_tag = TRUE;
                t->tag_level = 0;
                t->style_pending = TRUE;
            } else {
                flw_run_char(st, (BYTE)c);
            }
            continue;
        }
        switch (c) {
        case '+': {
            if (t->style_pending) {
                d->level = t->tag_level;
                flw_level_style(st, t->keep_colour);
                t->style_pending = t->keep_colour = FALSE;
            }
            // Keys one after another, each value ended by the next "+" or by the ">" that
            // leaves the tag.
            int e = '+';
            while (e == '+') {
                char k[2] = {(char)flw_text_next(st), (char)flw_text_next(st)};
                while ((e = flw_text_next(st)) >= 0 && e != '=') {
                }
                char v[64];
                WORD n = 0;
                while ((e = flw_text_next(st)) >= 0 && e != '+' && e != '>')
                    if (n + 1u < sizeof v) v[n++] = (char)e;
                v[n] = 0;
                flw_apply_key(st, k[0], k[1], v, FALSE);
            }
            if (e == '>') flw_tag_close(st);
            break;
        }
        case '<': t->tag_level = 0; break;
        case 'L': {
            char rest[4];
            for (char& ch : rest) ch = (char)flw_text_next(st);
            int digit = flw_text_next(st);
            if (memcmp(rest, "evel", 4) != 0 || digit < '1' || digit > '0' + FLW_LEVELS) break;
            t->tag_level = d->level = (WORD)(digit - '1');
            for (WORD l = (WORD)(d->level + 1); l < FLW_COUNTERS; ++l) t->counters[l] = 0;
            flw_level_style(st, t->keep_colour);
            t->style_pending = FALSE;
            break;
        }
        case '>': flw_tag_close(st); break;
        case '=': {
            flw_flush_run(st, FALSE);
            flw_item(st, SOVO_FRAMEPARAEND, nullptr, 0);
            t->in_tag = FALSE;
            if (d->bullet > 200 && d->level < FLW_COUNTERS) ++t->counters[d->level];
            t->had_run = FALSE;
            t->para_given = FALSE;
            t->chars = st->at;
            if (flw_break(st)) return TRUE;
            break;
        }
        case '|':
            // A tab that would pass the run's room flushes the run first.
            if (t->run_len + 6 > FLW_RUNCHARS) flw_flush_run(st, FALSE);
            for (int i = 0; i < 6; ++i) t->run[2 + t->run_len++] = ' ';
            t->in_tag = FALSE;
            break;
        case '-': t->in_tag = FALSE; break;
        default: break;
        }
    }
    return flw_text_end(st);
}
