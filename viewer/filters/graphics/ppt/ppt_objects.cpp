// The body of a slide's read: the master pass and the slide's pass, each object prepared in
// index order (text position, frame, group order, points) and drawn in list order with its
// frame turn, pen, brush, orientation, shape items and text.
//   PPOBJECT (32 bytes): flags (type 0-2, fill type 3-5, line style 6-9), flags (has-text 0,
//   has-frame 2, text-upright 10-11, flipped 12), bounds, fill pattern, fill colour, pattern
//   background, line width code, -, line colour, 6 bytes, 8 bytes by type (shape word and
//   adjust; arc start and sweep; group first and last member)
//   PPOBJFRAME (26 bytes): flags (text-offset 2, rotated 4), rect, int16, point (x: the text
//   offset), point, int16 angle in 1/16 degree, point rotation centre
//   PPPOLYGON: int16 count n, int16 closed, rect source bounds, n points
#include <cstring>
#include "ppt_private.h"

// Sends one item with a block of ready bytes. Items that only mark an end, such as SOVO_ENDPOLY,
// pass null data and length 0.
void pp_item(PPSTATE* st, WORD id, const void* data, WORD len) {
    so_vector_item(vw_so(st), id, data, len);
}

void pp_words(PPSTATE* st, WORD id, std::initializer_list<int> values) {
    so_vector_words(vw_so(st), id, values);
}

// The mask holds the index to its low byte, so adding it cannot carry into the bits that mark the
// colour as a palette index.
DWORD pp_index_colour(int i) {
    return SOVCOLOR_INDEX + (DWORD)(i & 0xFF);
}

namespace {

// Kinds of objects.
enum { PPT_LINE = 0, PPT_SHAPE = 1, PPT_FREEFORM = 2, PPT_ARC = 3, PPT_GROUP = 4 };
// Shape codes of the three plain shapes.
#define PP_ELLIPSE 0xFFF
#define PP_ROUNDRECT 0xFFE
#define PP_RECTANGLE 0xFFD

// Corners are worked out in int, so products such as 8 * w in pp_shape do not wrap at 16 bits;
// pp_poly narrows them to words only when it stores them.
struct PPPT {
    int x, y;
};

// A transform record with its factors.
SOVTRANSFORM pp_xf(BYTE flags, int cx, int cy) {
    // Starts from the identity: xx and yy are 1/1, and the cross terms are 0/1 because their
    // numerators stay zero. A caller then changes only the factors its flags name.
    SOVTRANSFORM x = {};
    x.bFlags = flags;
    x.px = (SHORT)cx, x.py = (SHORT)cy;
    x.xxDen = x.xxNum = x.yyDen = x.yyNum = 1;
    x.xyDen = x.yxDen = 1;
    return x;
}

// Writes a counted list of transforms. An object transform is just the count and the records; any
// other id first gets ten bytes, the word 12 and the four words of box, so box may be null only
// for SOVA_OBJECTTRANSFORM. The buffer has room for three records, which is the most n may be.
void pp_transforms(PPSTATE* st, WORD id, const SOVTRANSFORM* x, WORD n, const SHORT* box) {
    BYTE d[12 + 3 * SOVTRANSFORM_SIZE];
    WORD at = 0;
    if (id != SOVA_OBJECTTRANSFORM) {
        kv_put16(d, 12);
        for (int i = 0; i < 4; ++i) kv_put16(d + 2 + 2 * i, (WORD)box[i]);
        at = 10;
    }
    kv_put16(d + at, n);
    memcpy(d + at + 2, x, (size_t)n * SOVTRANSFORM_SIZE);
    pp_item(st, id, d, (WORD)(at + 2 + n * SOVTRANSFORM_SIZE));
}

// Ends the object transform in force by sending an identity record flagged SOVT_NOREWRITE. pp_draw
// calls it so that a turn does not carry over to the next object.
void pp_reset(PPSTATE* st) {
    SOVTRANSFORM x = pp_xf(SOVT_NOREWRITE, 0, 0);
    pp_transforms(st, SOVA_OBJECTTRANSFORM, &x, 1, nullptr);
}

// The begin item announces the full point count, then the points follow in runs of at most
// PP_POINTS, built in the shared st->points buffer at four bytes a point. The buffer is
// overwritten by each run, so a run must be sent before the next is filled.
void pp_poly(PPSTATE* st, WORD type, const PPPT* p, WORD n) {
    pp_words(st, SOVO_BEGINPOLY, {type, n});
    for (WORD at = 0; at < n; at += PP_POINTS) {
        WORD k = n - at < PP_POINTS ? (WORD)(n - at) : (WORD)PP_POINTS;
        for (WORD i = 0; i < k; ++i) {
            kv_put16(st->points + 4 * i, (WORD)p[at + i].x);
            kv_put16(st->points + 4 * i + 2, (WORD)p[at + i].y);
        }
        pp_item(st, SOVO_POLYPOINTS, st->points, (WORD)(4 * k));
    }
    pp_item(st, SOVO_ENDPOLY, nullptr, 0);
}

// The object record at index i of the window.
void pp_object(PPSTATE* st, PPCUR* c, DWORD i, PPOBJ* o) {
    memset(o, 0, sizeof *o);
    pp_at(c, PP_OBJECT * i);
    // The bit numbers below hold for both byte orders, because pp_field counts from the other end
    // in a Mac file: the three type bits at 0 are shifted down by 0 in an Intel file and by 13 in
    // a Mac file.
    WORD f1 = pp_u16(st, c), f2 = pp_u16(st, c);
    o->type = pp_field(st, f1, 0, 3);
    o->fill_type = pp_field(st, f1, 3, 3);
    o->line_style = pp_field(st, f1, 6, 4);
    o->has_text = pp_field(st, f2, 0, 1);
    o->has_frame = pp_field(st, f2, 2, 1);
    o->upright = pp_field(st, f2, 10, 2) != 0;
    o->flipped = pp_field(st, f2, 12, 1);
    SHORT box[4];
    pp_rect(st, c, box);
    o->l = box[0], o->t = box[1], o->r = box[2], o->b = box[3];
    o->pattern = pp_u8(st, c);
    o->fill = pp_u8(st, c);
    o->pattern_bg = pp_u8(st, c);
    o->line_width = pp_u8(st, c);
    // Byte 16 of the record is read only to step over it; the line colour is byte 17.
    pp_u8(st, c);
    o->line = pp_u8(st, c);
    // The last eight bytes mean different things by type, so only the fields of the object's own
    // type are filled and the others stay zero.
    pp_at(c, PP_OBJECT * i + 24);
    if (o->type == PPT_SHAPE) {
        o->shape = pp_u16(st, c);
        o->adjust = pp_s16(st, c);
    } else if (o->type == PPT_ARC) {
        o->start = pp_s16(st, c);
        o->sweep = pp_s16(st, c);
    } else if (o->type == PPT_GROUP) {
        o->first = pp_u32(st, c);
        o->last = pp_u32(st, c);
    }
    // Zero would be a valid offset, so the cleared record is not enough to say that no text or
    // points were found.
    o->text_pos = o->poly_pos = PP_NONE;
}

// The frame record k of the frame array, when it lies inside it.
void pp_frame(PPSTATE* st, DWORD frames, DWORD k, PPOBJ* o) {
    // The range test multiplies in 64 bits, so a large k cannot wrap round to a small offset. When
    // the record does not fit, o->frame stays FALSE and pp_draw leaves out the turn and the text
    // offset.
    PPCUR c;
    if (!pp_entry(st, frames, &c) || (unsigned long long)PP_FRAME * (k + 1) > c.len) return;
    pp_at(&c, PP_FRAME * k);
    o->frame = TRUE;
    o->frame_flags = pp_u16(st, &c);
    // Skips the rect and the int16 after the flags. The second point, bytes 16-19, is passed over
    // as well before the angle at byte 20.
    pp_at(&c, PP_FRAME * k + 12);
    SHORT pt[2];
    pp_point(st, &c, pt);
    o->text_offset = pt[0];
    pp_at(&c, PP_FRAME * k + 20);
    o->angle = pp_s16(st, &c);
    pp_point(st, &c, pt);
    o->rcx = pt[0], o->rcy = pt[1];
}

// The next point record of the polygon entry from *at: a record that would run past the entry
// keeps the points that fit; none from the entry's end on.
void pp_polygon(PPSTATE* st, PPCUR* c, DWORD* at, PPOBJ* o) {
    // Records vary in length and carry no index, so *at has to pass through the freeforms in index
    // order. Once fewer than 12 bytes remain, *at is set to the end: this freeform and each later
    // one keep poly_pos at PP_NONE, and pp_freeform draws nothing for them.
    if (*at >= c->len || c->len - *at < 12) {
        *at = c->len;
        return;
    }
    pp_at(c, *at);
    SHORT n = pp_s16(st, c);
    o->poly_closed = pp_s16(st, c) != 0;
    SHORT box[4];
    pp_rect(st, c, box);
    o->sl = box[0], o->st = box[1], o->sr = box[2], o->sb = box[3];
    // With 40 bytes left, (40 - 12) / 4 gives room for 7 points; a record that claims 10 keeps 7,
    // and *at moves on by 12 + 28 to the end of the entry.
    DWORD fit = (c->len - *at - 12) / 4;
    DWORD count = n > 0 ? (DWORD)n : 0;
    if (count > fit) count = fit;
    o->poly_pos = *at + 12;
    o->poly_count = (WORD)count;
    *at += 12 + 4 * count;
}

// Takes the run of members first..last out of the list and puts it after the group, when the
// run is one stretch of the list that has a predecessor and the group stands outside it.
void pp_group_order(PPSTATE* st, LONG g, DWORD count) {
    // Example: in the list 0 1 2 3 4, group 4 with members 1 to 2 gives 0 3 4 1 2. A group whose
    // members fail one of the tests leaves the list as it was, since no link is changed before all
    // tests are passed.
    PPOBJ* n = st->objs;
    DWORD f = n[g].first, l = n[g].last;
    if (f >= count || l >= count || (LONG)f == g || (LONG)l == g) return;
    // Nothing needs to move when the run already follows the group. A run at the front of the list
    // is left alone too, which keeps object 0 as the head that pp_pass starts from.
    if (n[g].next == (LONG)f || n[f].prev < 0) return;
    LONG at = (LONG)f;
    // Walks the links from first to last. It gives up if the group itself lies in the run, as
    // moving it behind itself would make a loop, and the step limit ends the walk in any case.
    for (DWORD steps = 0; at >= 0 && at != (LONG)l; ++steps) {
        if (at == g || steps > count) return;
        at = n[at].next;
    }
    // The end of the list came before the last member, so first and last do not bound a run in
    // this order.
    if (at < 0) return;
    LONG before = n[f].prev, after = n[l].next;
    // Closes the gap where the run stood; the links inside the run stay as they are.
    n[before].next = after;
    if (after >= 0) n[after].prev = before;
    LONG gn = n[g].next;
    n[g].next = (LONG)f;
    n[f].prev = g;
    n[l].next = gn;
    if (gn >= 0) n[gn].prev = (LONG)l;
}

// Pen width by the line width code.
const SHORT k_widths[11] = {2, 5, 16, 30, 45, 60, 75, 16, 30, 30, 45};
// Pen style by the line style.
const WORD k_pen_styles[16] = {0, 0, 0, 2, 1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The hatch of a fill pattern, -1 for a solid brush.
int pp_hatch(BYTE pattern) {
    switch (pattern) {
    case 6: case 8: case 29: case 31: case 36: case 37: case 38: return 5;
    case 9: case 13: case 24: case 32: return 2;
    case 10: case 14: case 22: case 25: case 33: return 3;
    case 11: case 15: case 26: case 34: return 1;
    case 12: case 16: case 27: case 35: return 0;
    case 19: case 20: case 21: return 4;
    default: return -1;
    }
}

// Pen, brush and background of an object; TRUE when the background was made opaque.
BOOL pp_pen_brush(PPSTATE* st, const PPOBJ* o) {
    // Styles and hatches are numbered as in a Windows LOGBRUSH: 0 solid, 1 hollow, 2 hatched. A
    // fill index above st->highest falls back to entry 4, so pp_scheme must have set st->highest
    // before any object is drawn.
    SOVLOGBRUSH brush = {1, pp_index_colour(o->fill > st->highest ? 4 : o->fill), 0};
    switch (o->fill_type) {
    case 0: brush.style = 1; break;
    case 2: brush.style = 0, brush.colour = pp_index_colour(0); break;
    case 4: brush.style = 0, brush.colour = pp_index_colour(o->fill); break;
    default: {
        int hatch = pp_hatch(o->pattern);
        brush.style = hatch < 0 ? 0 : 2;
        brush.hatch = (SHORT)(hatch < 0 ? 0 : hatch);
        break;
    }
    }
    BOOL opaque = FALSE;
    // A hatch paints only its lines; the opaque mode fills the gaps between them with the pattern
    // background. The return value tells pp_draw to go back to mode 1 before the text is drawn.
    if (brush.style == 2 && pp_variant.hatch_bkmode) {
        pp_words(st, SOVA_BKMODE, {2});
        DWORD bk = o->pattern_bg > st->highest ? SOVCOLOR_PALRGB + o->pattern_bg
                                               : pp_index_colour(o->pattern_bg);
        BYTE d[4];
        kv_put32(d, bk);
        pp_item(st, SOVA_BKCOLOR, d, 4);
        opaque = TRUE;
    }
    // Both table lookups are bounded: the style is masked to 16 values, and a width code above 10
    // takes width 2.
    SOVLOGPEN pen = {k_pen_styles[o->line_style & 15],
                     o->line_width <= 10 ? k_widths[o->line_width] : (SHORT)2, 0,
                     pp_index_colour(o->line > st->highest ? 1 : o->line)};
    // Line style 0 means no outline of its own. The pen then takes the colour of the fill so that
    // the edge does not stand out, or the null style 5 when there is no fill either.
    if (o->line_style == 0) {
        pen.width = 2;
        if (o->fill_type == 0) pen.style = 5;
        else if (o->fill_type == 2) pen.style = 0, pen.colour = pp_index_colour(0);
        else pen.style = 0, pen.colour = pp_index_colour(o->fill);
    }
    pen.widthY = pen.width;
    // Pen and brush are sent only when they differ from the last ones sent. That memory spans the
    // master pass and the slide's pass, and pp_read clears it at the start of each read.
    if (!st->pen_sent || memcmp(&pen, &st->pen, sizeof pen)) {
        pp_item(st, SOVA_PEN, &pen, SOVLOGPEN_SIZE);
        st->pen = pen;
        st->pen_sent = TRUE;
    }
    if (!st->brush_sent || memcmp(&brush, &st->brush, sizeof brush)) {
        pp_item(st, SOVA_BRUSH, &brush, SOVLOGBRUSH_SIZE);
        st->brush = brush;
        st->brush_sent = TRUE;
    }
    return opaque;
}

// The orientation's transforms about the bounds' centre.
void pp_orientation(PPSTATE* st, int orient, int l, int t, int w, int h) {
    int cx = l + w / 2, cy = t + h / 2;
    SOVTRANSFORM x[3];
    WORD n = 0;
    // Swaps width and height about the centre ahead of a quarter turn, so the turned shape fills
    // its bounds again. For 200 by 100, x is scaled by 100/200 and y by 200/100; the 100 by 200
    // result turned by 90 degrees is 200 by 100. The scale record therefore has to come before the
    // turn.
    auto scale = [&]() {
        x[n] = pp_xf(SOVT_XX | SOVT_YY, cx, cy);
        x[n].xxDen = (SHORT)w, x[n].xxNum = (SHORT)h;
        x[n].yyDen = (SHORT)h, x[n].yyNum = (SHORT)w;
        ++n;
    };
    // Angles here are in tenths of a degree, so 900 is a quarter turn.
    auto turn = [&](int a) {
        x[n] = pp_xf(SOVT_ROTATE, cx, cy);
        x[n++].angle = (SHORT)a;
    };
    auto mirror = [&](BYTE flags) {
        x[n] = pp_xf(flags, cx, cy);
        if (flags & SOVT_XX) x[n].xxNum = -1;
        if (flags & SOVT_YY) x[n].yyNum = -1;
        ++n;
    };
    switch (orient) {
    case 1: scale(), turn(900); break;
    case 2: mirror(SOVT_XX | SOVT_YY); break;
    case 3: scale(), turn(2700); break;
    case 4: mirror(SOVT_XX); break;
    // Values 4 to 7 are 0 to 3 with a left-right mirror added. A turn of 270 degrees followed by a
    // top-bottom mirror gives the same result as a turn of 90 followed by a left-right one, which
    // is why 5 uses the angle of 3 and 7 the angle of 1.
    case 5: scale(), turn(2700), mirror(SOVT_YY); break;
    // Orientation 2 mirrors both axes; the added left-right mirror cancels one of them and leaves
    // the top-bottom mirror.
    case 6: mirror(SOVT_YY); break;
    case 7: scale(), turn(900), mirror(SOVT_YY); break;
    default: return;
    }
    pp_transforms(st, SOVA_OBJECTTRANSFORM, x, n, nullptr);
}

// The items of a coded shape.
void pp_shape(PPSTATE* st, const PPOBJ* o, int a, int b) {
    // a and b are the object's adjust value scaled to its width and height by pp_draw, and m is
    // the smaller of them, for shapes whose corners must measure the same both ways. The figure is
    // always built unturned inside its bounds; pp_draw has sent the orientation already.
    int L = o->l, T = o->t, R = o->r, B = o->b, w = R - L, h = B - T;
    int cx = L + w / 2, cy = T + h / 2, m = a < b ? a : b;
    // The top four bits hold the orientation, so only the low twelve choose the figure.
    WORD code = o->shape & 0xFFF;
    if (code == PP_ELLIPSE) return pp_words(st, SOVO_ELLIPSE, {L, T, R, B});
    if (code == PP_ROUNDRECT) return pp_words(st, SOVO_ROUNDRECT, {L, T, R, B, 2 * m, 2 * m});
    if (code == PP_RECTANGLE) return pp_words(st, SOVO_RECTANGLE, {L, T, R, B});
    int apex = o->flipped ? R - a : L + a;
    switch (code) {
    case 0: {
        PPPT p[] = {{cx, T}, {R, cy}, {cx, B}, {L, cy}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 4);
    }
    case 1: {
        PPPT p[] = {{L, B}, {apex, T}, {R, B}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 3);
    }
    case 2: {
        PPPT p[] = {{L, T}, {L, B}, {R, B}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 3);
    }
    case 3: {
        PPPT p[] = {{L + a, T}, {R, T}, {R - a, B}, {L, B}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 4);
    }
    case 4: {
        PPPT p[] = {{R, B}, {L, B}, {L + a, T}, {R - a, T}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 4);
    }
    case 5: {
        PPPT p[] = {{L + a, T}, {R - a, T}, {R, cy}, {R - a, B}, {L + a, B}, {L, cy}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 6);
    }
    // An octagon whose corners are cut by b in both directions, so the cuts run at 45 degrees
    // whatever the ratio of width to height.
    case 6: {
        PPPT p[] = {{L + b, T}, {R - b, T}, {R, T + b}, {R, B - b},
                    {R - b, B}, {L + b, B}, {L, B - b}, {L, T + b}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 8);
    }
    case 7: {
        PPPT p[] = {{L + m, T},     {R - m, T},     {R - m, T + m}, {R, T + m},
                    {R, B - m},     {R - m, B - m}, {R - m, B},     {L + m, B},
                    {L + m, B - m}, {L, B - m},     {L, T + m},     {L + m, T + m}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 12);
    }
    // A five-pointed star from fixed fractions of the bounds; the adjust value plays no part.
    // Multiplying before dividing keeps the rounding small: for w = 99, 3 * w / 5 is 59, while 3 *
    // (w / 5) would be 57.
    case 8: {
        PPPT p[] = {{cx, T},
                    {L + 3 * w / 5, B - 5 * h / 8},
                    {R, B - 5 * h / 8},
                    {R - 3 * w / 10, B - 3 * h / 8},
                    {R - w / 6, B},
                    {cx, B - h / 4},
                    {L + w / 6, B},
                    {L + 3 * w / 10, B - 3 * h / 8},
                    {L, B - 5 * h / 8},
                    {L + 2 * w / 5, B - 5 * h / 8}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 10);
    }
    case 9: {
        PPPT p[] = {{L, T + h / 4}, {L, T + 3 * h / 4}, {L + a, T + 3 * h / 4}, {L + a, B},
                    {R, cy},        {L + a, T},         {L + a, T + h / 4}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 7);
    }
    case 10: {
        PPPT p[] = {{L, T + h / 8}, {L, B - h / 8}, {L + a, B - h / 8}, {L + a, B},
                    {R, cy},        {L + a, T},     {L + a, T + h / 8}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 7);
    }
    case 11: {
        PPPT p[] = {{L, T}, {L + a, T}, {R, cy}, {L + a, B}, {L, B}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 5);
    }
    // A box seen from the front: the polygon is its whole silhouette with depth b, and the three
    // lines run from the front face's top right corner to the left, down, and back to the far
    // corner.
    case 12: {
        PPPT p[] = {{L + b, T}, {R, T}, {R, B - b}, {R - b, B}, {L, B}, {L, T + b}};
        pp_poly(st, SOVPOLY_POLYGON, p, 6);
        pp_words(st, SOVO_LINE, {R - b, T + b, L, T + b});
        pp_words(st, SOVO_LINE, {R - b, T + b, R - b, B});
        pp_words(st, SOVO_LINE, {R - b, T + b, R, T});
        return;
    }
    // A speech balloon. The rounded body takes the upper four fifths, so with T = 0 and B = 100
    // its lower edge bb is 80, and the tail runs from that edge to the point a along the bottom of
    // the bounds. Both parts go into one path so that they are filled and outlined together.
    case 13: {
        int bb = B - h / 5, rx = w / 7, ry = h / 7;
        // The same layout pp_transforms writes ahead of a path, with 0 as the count of transforms.
        pp_words(st, SOVO_BEGINPATH, {12, R, B, L, T, 0});
        PPPT p[] = {{R - rx, bb},     {R - rx / 2, bb}, {R, bb - ry / 2}, {R, bb - ry},
                    {R, bb - ry},     {R, T + ry},      {R, T + ry},      {R, T + ry / 2},
                    {R - rx / 2, T},  {R - rx, T},      {R - rx, T},      {L + rx, T},
                    {L + rx, T},      {L + rx / 2, T},  {L, T + ry / 2},  {L, T + ry},
                    {L, T + ry},      {L, bb - ry},     {L, bb - ry},     {L, bb - ry / 2},
                    {L + rx / 2, bb}, {L + rx, bb},     {L + rx, bb}};
        pp_poly(st, SOVPOLY_BEZIER, p, 23);
        PPPT q[] = {{L + w / 6, bb}, {L + a, B}, {L + w / 6 + w / 12, bb}};
        pp_poly(st, SOVPOLY_POLYLINE, q, 3);
        pp_item(st, SOVO_ENDPATH, nullptr, 0);
        pp_words(st, SOVO_DRAWPATH, {SOVDP_OUTLINE | SOVDP_FILL});
        return;
    }
    // A burst of sixteen points, with outer and inner corners taking turns. Its corners are fixed
    // fractions of the bounds, again without the adjust value.
    case 14: {
        PPPT p[] = {{cx, T},
                    {cx - w / 14, T + h / 7},
                    {L + 8 * w / 25, T + h / 20},
                    {L + 3 * w / 10, T + h / 5},
                    {L + 3 * w / 20, T + 3 * h / 20},
                    {L + w / 5, T + 3 * h / 10},
                    {L + w / 20, T + 8 * h / 25},
                    {L + w / 7, cy - h / 14},
                    {L, cy},
                    {L + w / 7, cy + h / 14},
                    {L + w / 20, B - 8 * h / 25},
                    {L + w / 5, B - 3 * h / 10},
                    {L + 3 * w / 20, B - 3 * h / 20},
                    {L + 3 * w / 10, B - h / 5},
                    {L + 8 * w / 25, B - h / 20},
                    {cx - w / 14, B - h / 7},
                    {cx, B},
                    {cx + w / 14, B - h / 7},
                    {R - 8 * w / 25, B - h / 20},
                    {R - 3 * w / 10, B - h / 5},
                    {R - 3 * w / 20, B - 3 * h / 20},
                    {R - w / 5, B - 3 * h / 10},
                    {R - w / 20, B - 8 * h / 25},
                    {R - w / 7, cy + h / 14},
                    {R, cy},
                    {R - w / 7, cy - h / 14},
                    {R - w / 20, T + 8 * h / 25},
                    {R - w / 5, T + 3 * h / 10},
                    {R - 3 * w / 20, T + 3 * h / 20},
                    {R - 3 * w / 10, T + h / 5},
                    {R - 8 * w / 25, T + h / 20},
                    {cx + w / 14, T + h / 7}};
        return pp_poly(st, SOVPOLY_POLYGON, p, 32);
    }
    default: return;
    }
}

// A freeform's path: its points mapped from their source bounds onto the object's.
void pp_freeform(PPSTATE* st, const PPOBJ* o, DWORD polygons) {
    // Points are sent in their source coordinates and the path's transform does the mapping. For
    // source x from 0 to 100 and an object from 200 to 400, the move is 200 and the factor
    // 200/100, so source x 50 lands at 300.
    if (o->poly_pos == PP_NONE) return;
    PPCUR c;
    pp_entry(st, polygons, &c);
    int w = o->r - o->l, h = o->b - o->t;
    int sw = o->sr - o->sl, sh = o->sb - o->st;
    SOVTRANSFORM x = pp_xf(SOVT_MOVEX | SOVT_MOVEY | SOVT_XX | SOVT_YY, o->sl, o->st);
    x.tx = (SHORT)(o->l - o->sl), x.ty = (SHORT)(o->t - o->st);
    // A source extent below 1 is taken as 1 to keep the denominator from being zero, and an object
    // extent of 0 as 1 so that the factor does not become zero.
    x.xxDen = (SHORT)(sw < 1 ? 1 : sw), x.xxNum = (SHORT)(w ? w : 1);
    x.yyDen = (SHORT)(sh < 1 ? 1 : sh), x.yyNum = (SHORT)(h ? h : 1);
    SHORT box[4] = {o->sl, o->st, o->sr, o->sb};
    pp_transforms(st, SOVO_BEGINPATH, &x, 1, box);
    pp_words(st, SOVO_BEGINPOLY, {SOVPOLY_POLYGON, o->poly_count});
    // pp_polygon has already held poly_count to the points inside the entry, so this loop needs no
    // further test. The cursor moves on by itself from one run of points to the next.
    pp_at(&c, o->poly_pos);
    for (WORD at = 0; at < o->poly_count; at += PP_POINTS) {
        WORD k = o->poly_count - at < PP_POINTS ? (WORD)(o->poly_count - at) : (WORD)PP_POINTS;
        for (WORD i = 0; i < k; ++i) {
            SHORT pt[2];
            pp_point(st, &c, pt);
            kv_put16(st->points + 4 * i, (WORD)pt[0]);
            kv_put16(st->points + 4 * i + 2, (WORD)pt[1]);
        }
        pp_item(st, SOVO_POLYPOINTS, st->points, (WORD)(4 * k));
    }
    pp_item(st, SOVO_ENDPOLY, nullptr, 0);
    pp_item(st, SOVO_ENDPATH, nullptr, 0);
    if (o->poly_closed) {
        pp_words(st, SOVO_DRAWPATH, {SOVDP_OUTLINE | SOVDP_FILL});
    } else {
        pp_words(st, SOVO_DRAWPATH, {SOVDP_FILL});
        pp_words(st, SOVO_DRAWPATH, {SOVDP_OUTLINE});
    }
}

// One object's items.
void pp_draw(PPSTATE* st, const PPOBJ* o, const PPSLIDEREC* s) {
    // The order of the steps matters: the frame's turn encloses everything, the orientation
    // encloses the shape and sometimes the text, and each is undone in reverse order at the end.
    SHORT x = 0;
    BOOL begun = FALSE, transformed = FALSE, upright = FALSE;
    SHORT box[4] = {o->l, o->t, o->r, o->b};
    if (o->frame) {
        if (pp_field(st, o->frame_flags, 2, 1)) x = o->text_offset;
        if (pp_field(st, o->frame_flags, 4, 1)) {
            SOVTRANSFORM t = pp_xf(SOVT_ROTATE, o->rcx, o->rcy);
            // The file's sixteenths of a degree become tenths by way of whole degrees: 720 gives
            // 45 and then 450. A fraction of a degree is dropped.
            t.angle = (SHORT)((o->angle / 16) * 10);
            // With text, the turn is put on a group, so it still holds for the text after the
            // shape's own orientation has been reset. Without text, a plain object transform is
            // enough.
            if (o->has_text) {
                pp_transforms(st, SOVO_BEGINGROUP, &t, 1, box);
                begun = TRUE;
            } else {
                pp_transforms(st, SOVA_OBJECTTRANSFORM, &t, 1, nullptr);
                transformed = TRUE;
            }
        }
    }
    BOOL opaque = pp_pen_brush(st, o);
    int w = o->r - o->l, h = o->b - o->t;
    // The adjust value counts in 21600ths of the extent: 5400 on a width of 2000 gives 500. The
    // product is formed in 64 bits because it can pass the range of int.
    int a = (int)((long long)w * o->adjust / 21600), b = (int)((long long)h * o->adjust / 21600);
    if (o->type == PPT_SHAPE) {
        int orient = o->shape >> 12;
        int before = orient;
        BOOL turns = pp_variant.orient_always || o->upright;
        // Bit 4 selects the mirrored half of the orientations, so a flipped shape with orientation
        // 1 becomes 5 and one with none becomes 4.
        if (o->flipped && pp_variant.orient_always) orient |= 4;
        if (orient >= 1 && orient <= 7 && turns) {
            pp_orientation(st, orient, o->l, o->t, w, h);
            transformed = TRUE;
            // Marks the cases where the text must not turn with the shape: half turns and plain
            // mirrors, and any turned shape whose text-upright field is set. For the remaining
            // quarter turns the transform stays on until the text is drawn.
            if ((before && o->upright) || orient == 2 || orient == 4 || orient == 6) upright = TRUE;
        }
    }
    switch (o->type) {
    case PPT_LINE: pp_words(st, SOVO_LINE, {o->l, o->t, o->r, o->b}); break;
    case PPT_SHAPE: pp_shape(st, o, a, b); break;
    case PPT_FREEFORM: pp_freeform(st, o, s->polygons); break;
    case PPT_ARC:
        // The item takes start and end angles, not a sweep, and the sign of the sweep picks the
        // direction. A start of 1440 with a sweep of 720 gives 900 and 1350 tenths of a degree.
        pp_words(st, o->sweep >= 0 ? SOVO_ARCANGLES : SOVO_ARCANGLESCW,
                 {o->l, o->t, o->r, o->b, (o->start / 16) * 10, ((o->start + o->sweep) / 16) * 10});
        break;
    default: break;
    }
    // Has to come before pp_text, or the text would be drawn with the hatch's opaque background
    // behind it.
    if (opaque) pp_words(st, SOVA_BKMODE, {1});
    if (transformed && upright) {
        pp_reset(st);
        transformed = upright = FALSE;
    }
    if (o->has_text && o->text_pos != PP_NONE) pp_text(st, o, s->text, x);
    if (transformed) pp_reset(st);
    // The group is closed last, after the reset of a transform that was set inside it.
    if (begun) pp_item(st, SOVO_ENDGROUP, nullptr, 0);
}

// One pass over a slide's objects; on the master pass its placeholders are left out.
void pp_pass(PPSTATE* st, DWORD slide, BOOL master) {
    PPSLIDEREC s;
    pp_slide(st, slide, &s);
    // pp_slide leaves the count at 0 for an index it cannot read, so PP_NONE as slide or master
    // ends the pass here.
    if (s.count <= 0) return;
    PPCUR c;
    pp_entry(st, s.objects, &c);
    DWORD count = (DWORD)s.count;
    // The object count is held to the records the array holds.
    if (count > c.len / PP_OBJECT) count = c.len / PP_OBJECT;
    if (!count) return;
    // The array only grows, and the slide's pass reuses what the master pass allocated. Its old
    // contents need not be kept, as pp_object clears each record; the capacity is zeroed first so
    // that a failed allocation does not leave a size without memory.
    if (count > st->obj_capacity) {
        pp_free(&st->h_objs);
        st->obj_capacity = 0;
        st->objs = (PPOBJ*)pp_alloc(&st->h_objs, count * (DWORD)sizeof(PPOBJ));
        if (!st->objs) {
            so_call<SO_BAILOUT>(vw_so(st), 0);
            return;
        }
        st->obj_capacity = count;
    }
    PPOBJ* n = st->objs;
    // Frames, polygons and texts are stored without the number of their object. These running
    // positions pair them up.
    DWORD frame = 0, poly_at = 0, text_at = PP_NONE;
    PPCUR text, polys;
    pp_entry(st, s.text, &text);
    pp_entry(st, s.polygons, &polys);
    // All records are read before any is prepared, because a group may name members that come
    // later in the array.
    for (DWORD i = 0; i < count; ++i) pp_object(st, &c, i, &n[i]);
    LONG head = 0;
    for (DWORD i = 0; i < count; ++i) {
        n[i].prev = (LONG)i - 1;
        n[i].next = i + 1 < count ? (LONG)i + 1 : -1;
    }
    // This loop goes by index, not by the list that pp_group_order is rearranging; any other order
    // would give objects the frames, points or texts of their neighbours.
    for (DWORD i = 0; i < count; ++i) {
        PPOBJ* o = &n[i];
        if (o->has_text) {
            // The text entry starts with the positions of the title and body texts. Those two
            // placeholders take them directly and do not advance text_at; the first other object
            // with text starts at byte 14.
            pp_at(&text, 0);
            DWORD title = pp_u32(st, &text), body = pp_u32(st, &text);
            if ((LONG)i == s.title) {
                o->text_pos = title;
            } else if ((LONG)i == s.body) {
                o->text_pos = body;
            } else {
                text_at = text_at == PP_NONE ? 14 : pp_text_next(st, &text, text_at);
                o->text_pos = text_at;
            }
        }
        // The counter moves only for objects that have a frame: if objects 0 and 3 have one, they
        // take frames 0 and 1.
        if (o->has_frame) pp_frame(st, s.frames, frame++, o);
        if (o->type == PPT_GROUP) pp_group_order(st, (LONG)i, count);
        if (o->type == PPT_FREEFORM) pp_polygon(st, &polys, &poly_at, o);
    }
    DWORD steps = 0;
    // The step limit bounds the walk by the number of objects, whatever the links hold.
    for (LONG at = head; at >= 0 && steps < count; at = n[at].next, ++steps) {
        if (master && (at == s.title || at == s.body)) continue;
        pp_draw(st, &n[at], &s);
    }
}

} // namespace

SHORT pp_read(VWHFILE, void* state) {
    PPSTATE* st = (PPSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    WORD number = pp_slide_number(st);
    PPSLIDEREC s;
    DWORD slide = pp_slide_index(st, number);
    pp_slide(st, slide, &s);
    // What the section announced, found again from the slide number: a read after a restart
    // needs no section call.
    pp_scheme(st, &s, &st->highest);
    // Nothing counts as sent at the start of a read, so the first object drawn sends both its pen
    // and its brush.
    st->pen_sent = st->brush_sent = FALSE;
    pp_words(st, SOVA_BKMODE, {1});
    pp_words(st, SOVA_POLYFILLMODE, {1});
    // The master's objects go first so that the slide's own are drawn over them.
    if (s.show_master && slide != PP_NONE) pp_pass(st, st->master, TRUE);
    pp_pass(st, slide, FALSE);
    // The newer build gives the object array back after each slide; the older keeps it for the
    // next one, and pp_release frees it at the close.
    if (!pp_variant.loaded) {
        pp_free(&st->h_objs);
        st->objs = nullptr;
        st->obj_capacity = 0;
    }
    // The section and read calls find their slide through the save data alone, so this is what
    // moves the filter on to the next slide.
    pp_set_slide_number(st, (WORD)(number + 1));
    // number is the slide just drawn: with three slides, 2 gives 3 < 3 and a section break, and 3
    // gives 3 < 4 and the end of the file.
    so_call<SO_PUTBREAK>(so, st->slide_count < number + 1 ? SOBRK_EOF : SOBRK_SECTION, 0);
    return 0;
}
