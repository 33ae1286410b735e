// The Freelance filter's drawn objects: the object prefix with the pen and brush it sets, the
// colour override that may follow an object, shapes (polygons and ellipses through four corners)
// and polyline sets (open, Bezier, or closed as a filled path) given out in items of 128 points.
//   object header (1526): size s, shape kind, flags (bit 0 32-bit coordinates), s - 3 bytes
//   line block: size a, width, line-style code, colour (16 bits when a = 5, else 8), the rest
//   fill block: size a, colour (a = 6: word and a spare word; else byte and a spare byte), fill
//   colour override (89): pen colour index, brush colour index, word
//   polyline set: word, count N, flags (1526: byte and 2 bytes; 1547: word and word), start
//   point, path box (4 words), N entries {point count, flags byte (bit 0 Bezier)}, the points
#include <cstring>
#include "flw_private.h"

namespace {

// Pen styles of the line-style codes 0-10 (above 10: solid).
const BYTE k_pen_styles[11] = {0, 2, 2, 3, 4, 1, 4, 0, 5, 2, 6};

// The brushes of fill codes 9-15: style (0 solid, 1 hollow, 2 hatched) and hatch.
const BYTE k_fills[7][2] = {{2, 1}, {2, 0}, {2, 3}, {2, 4}, {2, 2}, {2, 5}, {1, 0}};

// Reads the object header (1526 files) and the line and fill blocks; emits the pen, the
// background mode and colour, and the brush.
void flw_prefix(FLWSTATE* st, BOOL header) {
    FLWDRAW* d = &st->save.draw;
    st->shape_kind = 0;
    st->coords32 = 0;
    st->obj_end = FALSE;
    if (header) {
        int s = flw_getc(st);
        st->shape_kind = (BYTE)flw_getc(st);
        st->coords32 = (BYTE)(flw_getc(st) & 1);
        flw_skip(st, s > 3 ? (DWORD)s - 3 : 0);
    }
    int a = flw_getc(st);
    int w = flw_getc(st) & 0xFF;
    int style = flw_getc(st) & 0xFF;
    WORD colour = a == 5 ? flw_get16(st) : (WORD)(flw_getc(st) & 0xFF);
    int used = a == 5 ? 5 : 4;
    flw_skip(st, a > used ? (DWORD)(a - used) : 0);
    d->pen.style = style <= 10 ? k_pen_styles[style] : 0;
    SHORT width =
        (SHORT)((st->symbol_drawing || st->master_drawing) ? (w * 5 + 5) * 2 : (w + 1) * 2);
    d->pen.width = d->pen.widthY = width;
    d->pen.colour = flw_colour(st, colour, FALSE);
    flw_item(st, SOVA_PEN, &d->pen, SOVLOGPEN_SIZE);

    int f = flw_getc(st);
    WORD fill_colour;
    if (f == 6) {
        fill_colour = flw_get16(st);
        flw_get16(st);
    } else {
        fill_colour = (WORD)(flw_getc(st) & 0xFF);
        flw_getc(st);
    }
    int code = flw_getc(st) & 0xFF;
    d->brush.style = 0;
    d->brush.hatch = 0;
    if (code >= 9 && code <= 15)
        d->brush.style = k_fills[code - 9][0], d->brush.hatch = k_fills[code - 9][1];
    d->brush.colour = flw_colour(st, fill_colour, FALSE);
    if (d->brush.style == 2) {
        flw_words(st, SOVA_BKMODE, {2});
        flw_item(st, SOVA_BKCOLOR, &d->brush.colour, 4);
    } else {
        flw_words(st, SOVA_BKMODE, {1});
    }
    flw_item(st, SOVA_BRUSH, &d->brush, SOVLOGBRUSH_SIZE);
}

// After the colour override: the pen and brush again with the new colours.
void flw_override_items(FLWSTATE* st) {
    if (!flw_colour_override(st)) return;
    flw_item(st, SOVA_PEN, &st->save.draw.pen, SOVLOGPEN_SIZE);
    flw_item(st, SOVA_BRUSH, &st->save.draw.brush, SOVLOGBRUSH_SIZE);
}

SHORT flw_mid(SHORT a, SHORT b) {
    return (SHORT)(((int)a + b) / 2);
}

// A shape through four corner points: an ellipse of 13 Bezier points (kind 15) or a polygon.
BOOL flw_shape_object(FLWSTATE* st) {
    BOOL newer = st->id == FLW_ID_NEW;
    if (newer) flw_getc(st);
    flw_getc(st);
    if (newer) flw_get16(st);
    SHORT p[4][2];
    for (auto& q : p) flw_point(st, &q[0], &q[1]);
    flw_skip_object(st);
    flw_override_items(st);
    BYTE pts[13 * 4];
    WORD n;
    if (st->shape_kind == 15) {
        SHORT s[4][2];
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 2; ++c) s[i][c] = flw_mid(p[i][c], p[(i + 1) % 4][c]);
        // The midpoints of the sides, each joined to the next by the corner between them.
        const SHORT* seq[13][2] = {
            {s[0], s[0]}, {s[0], p[1]}, {s[1], p[1]}, {s[1], s[1]}, {s[1], p[2]},
            {s[2], p[2]}, {s[2], s[2]}, {s[2], p[3]}, {s[3], p[3]}, {s[3], s[3]},
            {s[3], p[0]}, {s[0], p[0]}, {s[0], s[0]},
        };
        for (int i = 0; i < 13; ++i) {
            const SHORT* a = seq[i][0];
            const SHORT* b = seq[i][1];
            BOOL same = a == b;
            kv_put16(pts + 4 * i, (WORD)(same ? a[0] : flw_mid(a[0], b[0])));
            kv_put16(pts + 4 * i + 2, (WORD)(same ? a[1] : flw_mid(a[1], b[1])));
        }
        n = 13;
        flw_words(st, SOVO_BEGINPOLY, {SOVPOLY_CLOSEDBEZIER, 13});
    } else {
        for (int i = 0; i < 4; ++i)
            kv_put16(pts + 4 * i, (WORD)p[i][0]), kv_put16(pts + 4 * i + 2, (WORD)p[i][1]);
        n = 4;
        flw_words(st, SOVO_BEGINPOLY, {SOVPOLY_POLYGON, 4});
    }
    flw_item(st, SOVO_POLYPOINTS, pts, (WORD)(4 * n));
    flw_item(st, SOVO_ENDPOLY, nullptr, 0);
    return flw_break(st);
}

// Gives out the buffered points.
void flw_flush_points(FLWSTATE* st) {
    FLWPOLYSET* ps = &st->poly;
    if (ps->filled) flw_item(st, SOVO_POLYPOINTS, st->points, (WORD)(4 * ps->filled));
    ps->filled = 0;
}

void flw_add_point(FLWSTATE* st, SHORT x, SHORT y) {
    FLWPOLYSET* ps = &st->poly;
    kv_put16(st->points + 4 * ps->filled, (WORD)x);
    kv_put16(st->points + 4 * ps->filled + 2, (WORD)y);
    ++ps->filled;
    ps->last_x = x, ps->last_y = y;
}

} // namespace

BOOL flw_colour_override(FLWSTATE* st) {
    FLWAT at = st->at;
    DWORD start = st->rec_start;
    WORD code = st->code;
    DWORD pos = VWIOBUFTELL(st->r);
    BOOL found = flw_framing(st) == FLW_OVERRIDE;
    if (found) {
        FLWDRAW* d = &st->save.draw;
        d->pen.colour = flw_colour(st, flw_get16(st), FALSE);
        d->brush.colour = flw_colour(st, flw_get16(st), FALSE);
        d->text_colour = d->pen.colour;
        // The reader stands at the override record, which the reading loop then skips.
        pos = st->rec_start;
    }
    st->at = at;
    st->rec_start = start;
    st->code = code;
    st->at.consumed = st->at.len;
    VWIOBUFSEEK(st->r, (LONG)pos, IOSEEK_SET);
    return found;
}

BOOL flw_object(FLWSTATE* st, WORD code, BOOL header) {
    flw_prefix(st, header);
    if (code == FLW_POLY) return flw_poly_object(st, TRUE);
    if (code == FLW_TEXT) return flw_text_object(st, TRUE);
    return flw_shape_object(st);
}

BOOL flw_poly_object(FLWSTATE* st, BOOL first) {
    FLWPOLYSET* ps = &st->poly;
    if (first) {
        BOOL newer = st->id == FLW_ID_NEW;
        flw_get16(st);
        WORD n = flw_get16(st);
        BOOL closed;
        if (newer) {
            closed = flw_getc(st) & 1;
            flw_get16(st);
        } else {
            closed = flw_get16(st) & 1;
            flw_get16(st);
        }
        SHORT x, y;
        flw_point(st, &x, &y);
        SHORT box[4];
        for (SHORT& b : box) b = (SHORT)flw_get16(st);
        ps->count = n < FLW_POLYLINES ? n : (WORD)FLW_POLYLINES;
        for (WORD i = 0; i < n; ++i) {
            WORD count = flw_get16(st);
            int flags = flw_getc(st);
            if (flags < 0) {
                // The entries end with the data: the polylines stop there.
                if (i < ps->count) ps->count = i;
                break;
            }
            if (i < FLW_POLYLINES) ps->lines[i] = FLWPOLYLINE{count, (BYTE)flags};
        }
        // The points of polylines past the table's room are not read.
        ps->current = 0;
        ps->done = 0;
        ps->begun = FALSE;
        ps->closed = closed;
        ps->filled = 0;
        ps->last_x = x, ps->last_y = y;
        if (closed) flw_words(st, SOVO_BEGINPATH, {12, box[0], box[1], box[2], box[3], 0});
        st->pending = FLW_PENDING_POLY;
    }
    BOOL ended = FALSE;
    while (ps->current < ps->count) {
        const FLWPOLYLINE* l = &ps->lines[ps->current];
        BOOL bezier = l->flags & 1;
        DWORD n = bezier ? 3u * l->count : l->count;
        if (!ps->begun) {
            flw_words(st, SOVO_BEGINPOLY,
                      {bezier ? SOVPOLY_BEZIER : SOVPOLY_POLYLINE, (int)((n + 1) & 0xFFFF)});
            ps->begun = TRUE;
            flw_add_point(st, ps->last_x, ps->last_y);
        }
        while (ps->done < n) {
            SHORT x, y;
            flw_point(st, &x, &y);
            if (st->obj_end) {
                // The point count ends with the data.
                ended = TRUE;
                break;
            }
            flw_add_point(st, x, y);
            ++ps->done;
            if (ps->filled == FLW_POINTS) {
                flw_flush_points(st);
                if (flw_break(st)) return TRUE;
            }
        }
        flw_flush_points(st);
        flw_item(st, SOVO_ENDPOLY, nullptr, 0);
        ++ps->current;
        ps->done = 0;
        ps->begun = FALSE;
        if (ended) break;
        if (ps->current < ps->count && flw_break(st)) return TRUE;
    }
    st->pending = 0;
    flw_skip_object(st);
    flw_override_items(st);
    if (ps->closed) {
        flw_item(st, SOVO_ENDPATH, nullptr, 0);
        flw_words(st, SOVO_DRAWPATH, {SOVDP_OUTLINE | SOVDP_FILL});
    }
    return flw_break(st);
}
