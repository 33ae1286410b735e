// The player's geometry: sine and cosine from a table of whole degrees, the angle and distance of
// a point from a centre, Bezier curves and splines flattened, arcs flattened by quadrants, the
// circle through three points, ellipses and rounded rectangles as Bezier points, and turns.
#include <cstdlib>
#include "met_private.h"

namespace {

// cos(d) x 10000, truncated, for d = 0 to 90 whole degrees.
const SHORT k_cos[91] = {
    10000, 9998, 9993, 9986, 9975, 9961, 9945, 9925, 9902, 9876, 9848, 9816, 9781, 9743, 9702, 9659,
    9612,  9563, 9510, 9455, 9396, 9335, 9271, 9205, 9135, 9063, 8987, 8910, 8829, 8746, 8660, 8571,
    8480,  8386, 8290, 8191, 8090, 7986, 7880, 7771, 7660, 7547, 7431, 7313, 7193, 7071, 6946, 6819,
    6691,  6560, 6427, 6293, 6156, 6018, 5877, 5735, 5591, 5446, 5299, 5150, 5000, 4848, 4694, 4539,
    4383,  4226, 4067, 3907, 3746, 3583, 3420, 3255, 3090, 2923, 2756, 2588, 2419, 2249, 2079, 1908,
    1736,  1564, 1391, 1218, 1045, 871,  697,  523,  348,  174,  0};

// An angle in tenths as whole degrees 0 to 359.
LONG met_degrees(LONG tenths) {
    // The division drops the tenths towards zero before the fold, so 459 gives 45 and -459 gives
    // -45, which becomes 315. The result is a valid degree for met_cos whatever the sign or size
    // of the input.
    LONG d = (tenths / 10) % 360;
    return d < 0 ? d + 360 : d;
}

// An angle in tenths brought into 0 to 3599.
LONG met_norm(LONG tenths) {
    // The remainder keeps the sign of the dividend in C++, so -900 stays -900 and needs the added
    // turn to become 2700.
    LONG a = tenths % 3600;
    return a < 0 ? a + 3600 : a;
}

// The point at an angle on an ellipse of a centre and radii, in the drawing's axes.
POINT met_on_ellipse(DEVECBLOCK* b, LONG cx, LONG cy, LONG rx, LONG ry, LONG angle) {
    // Multiplying before dividing keeps the precision; the 32-bit product holds for radii up to
    // 214748. With both directions 1, centre (100, 100), radii 50 and angle 600, x is 100 + 5000 *
    // 50 / 10000 = 125 and y is 100 - 8660 * 50 / 10000 = 57. The sine is subtracted because
    // angles grow upwards while y grows downwards.
    LONG x = cx + met_cos(angle) * rx / 10000 * b->dirx;
    LONG y = cy - met_sin(angle) * ry / 10000 * b->diry;
    return {met_clamp16(x), met_clamp16(y)};
}

// The box's centre and radii, the radii positive in the drawing's axes.
void met_box_radii(DEVECBLOCK* b, const RECT* box, LONG* cx, LONG* cy, LONG* rx, LONG* ry) {
    *cx = (box->left + box->right) / 2;
    *cy = (box->top + box->bottom) / 2;
    *rx = (*cx - box->left) * b->dirx;
    *ry = (*cy - box->top) * b->diry;
}

} // namespace

// The table covers one quadrant, and the other three are mirrored onto it with the sign changed
// where the cosine is negative: 1200 is 120 degrees and reads -k_cos[60], that is -5000.
LONG met_cos(LONG tenths) {
    LONG d = met_degrees(tenths);
    if (d <= 90) return k_cos[d];
    if (d <= 180) return -k_cos[180 - d];
    if (d <= 270) return -k_cos[d - 180];
    return k_cos[360 - d];
}

// Uses the cosine a quarter turn back. The argument may go negative, which met_degrees folds: 300
// becomes -600, then 300 degrees, and gives 5000.
LONG met_sin(LONG tenths) {
    return met_cos(tenths - 900);
}

// Finds the angle by searching the first quadrant in whole degrees, then unfolds it by the signs
// of x and y. The result is in tenths, a multiple of 10 from 0 to 3590, rounded up to the next
// degree within the quadrant. A point on the centre itself gives 0.
LONG met_angle(DEVECBLOCK* b, LONG cx, LONG cy, LONG px, LONG py) {
    // The operands of y are swapped so that up is positive, and 64 bits hold the later products
    // with table values of up to 10000.
    long long x = ((long long)px - cx) * b->dirx, y = ((long long)cy - py) * b->diry;
    long long ax = llabs(x), ay = llabs(y);
    // Stands when the search finds nothing, which is the case straight above or below the centre,
    // where ax is 0 and the cosine stays positive up to 89 degrees.
    LONG a = 900;
    for (LONG t = 0; t < 900; t += 10) {
        // Compares tangents by cross-multiplying, so ax may be 0 without a division. For ax = ay =
        // 10 the first match is 450, where both table values are 7071.
        if (ax * met_sin(t) >= ay * met_cos(t)) {
            a = t;
            break;
        }
    }
    if (x >= 0 && y >= 0) return a;
    if (x < 0 && y >= 0) return 1800 - a;
    if (x < 0) return 1800 + a;
    return met_norm(3600 - a);
}

// Gets the length without a square root, as dx / cos or dy / sin. The angle must be the one
// met_angle gives for the same offset. As that angle is in whole degrees the result is
// approximate: (30, 40) has the angle 540 and gives 40 * 10000 / 8090 = 49.
LONG met_distance(LONG dx, LONG dy, LONG angle) {
    LONG a = met_norm(angle);
    // Takes the sine near the vertical and the cosine elsewhere, so the divisor stays at 7071 or
    // more and a small one can't magnify the rounding.
    BOOL by_sin = (a > 450 && a < 1350) || (a > 2250 && a < 3150);
    LONG div = by_sin ? labs(met_sin(a)) : labs(met_cos(a));
    LONG d = by_sin ? labs(dy) : labs(dx);
    return div ? (LONG)((long long)d * 10000 / div) : d;
}

// Appends to the list without clearing it, so that a caller can chain several curves; whoever
// wants one curve alone resets the count first.
void met_flatten_bezier(const POINT* s, METPOINTS* out) {
    // Handles that lie on their end points make a straight line, for which two points do. The
    // sides from met_rrect_bezier take this way.
    if (s[0].x == s[1].x && s[0].y == s[1].y && s[2].x == s[3].x && s[2].y == s[3].y) {
        met_points_add(out, s[0].x, s[0].y);
        met_points_add(out, s[3].x, s[3].y);
        return;
    }
    // Sixteen points at k/15 of the curve. The weights add up to 15 cubed, 3375, so k = 0 and k =
    // 15 give the end points exactly and neighbouring curves meet without a gap. The 64-bit
    // counters carry the products in 64 bits as well.
    for (long long k = 0; k < 16; ++k) {
        long long j = 15 - k;
        long long x =
            (j * j * j * s[0].x + 3 * k * j * (j * s[1].x + k * s[2].x) + k * k * k * s[3].x);
        long long y =
            (j * j * j * s[0].y + 3 * k * j * (j * s[1].y + k * s[2].y) + k * k * k * s[3].y);
        met_points_add(out, (LONG)(x / 3375), (LONG)(y / 3375));
    }
}

// Turns n points into 3n - 2 control points: two for each end and three for each point between, so
// 3 points give 7, or two curves. It needs at least three points, since both ends read two
// neighbours, and separate lists, since out is emptied first.
void met_spline_to_bezier(const METPOINTS* in, METPOINTS* out) {
    DWORD n = in->count;
    const POINT* p = in->p;
    out->count = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (i == 0) {
            met_points_add(out, p[0].x, p[0].y);
            // The handle lies a third of the end slope away, with the slope estimated from the
            // first three points. For x values 0, 30 and 60 it is 0 - (0 - 120 + 60) / 6 = 10.
            met_points_add(out, p[0].x - (3 * p[0].x - 4 * p[1].x + p[2].x) / 6,
                           p[0].y - (3 * p[0].y - 4 * p[1].y + p[2].y) / 6);
        } else if (i == n - 1) {
            met_points_add(out, p[i].x - (3 * p[i].x - 4 * p[i - 1].x + p[i - 2].x) / 6,
                           p[i].y - (3 * p[i].y - 4 * p[i - 1].y + p[i - 2].y) / 6);
            met_points_add(out, p[i].x, p[i].y);
        } else {
            // Both handles lie the same distance either side of the point, along the line between
            // its neighbours, so the curve passes through it without a corner. For 0, 30, 60 they
            // are 20 and 40.
            LONG dx = (p[i + 1].x - p[i - 1].x) / 6, dy = (p[i + 1].y - p[i - 1].y) / 6;
            met_points_add(out, p[i].x - dx, p[i].y - dy);
            met_points_add(out, p[i].x, p[i].y);
            met_points_add(out, p[i].x + dx, p[i].y + dy);
        }
    }
}

// The box describes the ellipse before its turn, while start and end are given on the turned one.
// Their angles are therefore turned back, the arc is sampled upright once a degree, and the points
// are turned at the end.
void met_flatten_arc(DEVECBLOCK* b, const RECT* box, POINT start, POINT end, BOOL cw, LONG turn,
                     int kind, METPOINTS* out) {
    LONG cx, cy, rx, ry;
    met_box_radii(b, box, &cx, &cy, &rx, &ry);
    LONG sa = met_norm(met_angle(b, cx, cy, start.x, start.y) - turn);
    LONG ea = met_norm(met_angle(b, cx, cy, end.x, end.y) - turn);
    out->count = 0;
    const DWORD first = 0;
    if (!cw) {
        // Makes the end lie ahead of the start. Equal angles become a full turn, so matching start
        // and end points draw the whole ellipse and not nothing.
        if (ea <= sa) ea += 3600;
        // Rounds up to a whole degree, since the table has no finer steps; the loop then ends on
        // the first whole degree at or past the end.
        LONG t = (sa + 9) / 10 * 10;
        for (;; t += 10) {
            met_points_add(out, 0, 0);
            out->p[out->count - 1] = met_on_ellipse(b, cx, cy, rx, ry, t);
            if (t >= ea) break;
        }
    } else {
        // The mirror of the case above: the end is put below the start and may be negative, which
        // met_cos and met_sin accept.
        if (ea >= sa) ea -= 3600;
        LONG t = sa / 10 * 10;
        for (;; t -= 10) {
            met_points_add(out, 0, 0);
            out->p[out->count - 1] = met_on_ellipse(b, cx, cy, rx, ry, t);
            if (t <= ea) break;
        }
    }
    // Has to come before the closing points: the centre doesn't move in a turn, and the copy of
    // the first point must be of its turned position.
    if (turn) met_turn_points(b, out->p + first, (int)(out->count - first), {cx, cy}, turn);
    if (kind == MET_PIE) met_points_add(out, cx, cy);
    if (kind != MET_ARC) met_points_add(out, out->p[first].x, out->p[first].y);
}

BOOL met_circle3(DEVECBLOCK* b, const POINT p[3], RECT* box, BOOL* cw) {
    long long ax = p[0].x, ay = p[0].y, bx = p[1].x, by = p[1].y, cx = p[2].x, cy = p[2].y;
    long long d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    // Zero means that the three points lie on one line or that two coincide, so no circle exists.
    // The caller's box and cw are left unwritten then.
    if (d == 0) return FALSE;
    long long a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    LONG ux = (LONG)((a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d);
    LONG uy = (LONG)((a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d);
    LONG a = met_angle(b, ux, uy, p[0].x, p[0].y);
    LONG r = met_distance(p[0].x - ux, p[0].y - uy, a);
    // With a direction of -1 the left edge is the larger number, which is what met_box_radii needs
    // to get positive radii back.
    box->left = met_clamp16(ux - r * b->dirx);
    box->right = met_clamp16(ux + r * b->dirx);
    box->top = met_clamp16(uy - r * b->diry);
    box->bottom = met_clamp16(uy + r * b->diry);
    // Both angles are counted from the first point. If the end comes before the middle point, the
    // rising way would miss the middle, so the arc has to run the falling way: middle 2700 and end
    // 1800 set cw.
    LONG mid = met_norm(met_angle(b, ux, uy, p[1].x, p[1].y) - a);
    LONG end = met_norm(met_angle(b, ux, uy, p[2].x, p[2].y) - a);
    *cw = end < mid;
    return TRUE;
}

void met_three_points(DEVECBLOCK* b, WORD id, const BYTE* d, POINT p[3]) {
    const METPLAYER* pl = &b->pl;
    auto at = [&](int o) { return POINT{(SHORT)kv_get16(d + o), (SHORT)kv_get16(d + o + 2)}; };
    // These records hold all three points as they stand. The other kind holds two, with the
    // current point as the first.
    if (id != SOVO_ARCFROMCP) {
        p[0] = at(0), p[1] = at(4), p[2] = at(8);
        return;
    }
    POINT cp = {pl->cpx, pl->cpy};
    p[0] = cp, p[1] = at(0), p[2] = at(4);
    if (!pl->relative) return;
    // Both offsets count from the current point, not from one another: at (100, 100), offsets (10,
    // 0) and (20, 5) give (110, 100) and (120, 105).
    for (int i = 1; i < 3; ++i) p[i] = {met_clamp16(cp.x + p[i].x), met_clamp16(cp.y + p[i].y)};
}

// Fills the box and the two end points and returns the signed sweep in tenths. One record gives a
// centre and takes the current point as the start; the other takes the current point as centre and
// reads radii and a start angle.
SHORT met_around_shape(DEVECBLOCK* b, WORD id, const BYTE* d, RECT* box, POINT* s, POINT* e) {
    METPLAYER* pl = &b->pl;
    POINT cp = {pl->cpx, pl->cpy};
    if (id == SOVO_ARCAROUND) {
        POINT c = {(SHORT)kv_get16(d), (SHORT)kv_get16(d + 2)};
        if (pl->relative) c = {met_clamp16(cp.x + c.x), met_clamp16(cp.y + c.y)};
        SHORT sweep = (SHORT)kv_get16(d + 4);
        LONG a = met_angle(b, c.x, c.y, cp.x, cp.y);
        LONG r = met_distance(cp.x - c.x, cp.y - c.y, a);
        *box = {met_clamp16(c.x - r * pl->dirx), met_clamp16(c.y - r * pl->diry),
                met_clamp16(c.x + r * pl->dirx), met_clamp16(c.y + r * pl->diry)};
        *s = cp;
        *e = met_ellipse_point(b, box, (a + sweep) % 3600);
        // The current point moves to the centre in this branch, while the other leaves it alone.
        // The start handed out is unaffected, being taken from the copy in cp.
        pl->cpx = (SHORT)c.x, pl->cpy = (SHORT)c.y;
        return sweep;
    }
    LONG rx = (SHORT)kv_get16(d) * pl->dirx, ry = (SHORT)kv_get16(d + 2) * pl->diry;
    *box = {met_clamp16(cp.x - rx), met_clamp16(cp.y - ry), met_clamp16(cp.x + rx),
            met_clamp16(cp.y + ry)};
    SHORT start = (SHORT)kv_get16(d + 4), sweep = (SHORT)kv_get16(d + 6);
    *s = met_ellipse_point(b, box, start);
    *e = met_ellipse_point(b, box, (start + sweep) % 3600);
    return sweep;
}

POINT met_ellipse_point(DEVECBLOCK* b, const RECT* box, LONG angle) {
    LONG cx, cy, rx, ry;
    met_box_radii(b, box, &cx, &cy, &rx, &ry);
    return met_on_ellipse(b, cx, cy, rx, ry, angle);
}

// Four curves from the top by way of left, bottom and right back to the top, sharing their end
// points: 4 * 3 + 1 = 13. The handles lie halfway to the corners; a box of 0 to 100 starts (50,
// 0), (25, 0), (0, 25), (0, 50).
void met_ellipse_bezier(const RECT* r, POINT out[13]) {
    LONG l = r->left, t = r->top, rt = r->right, bt = r->bottom;
    LONG cx = (l + rt) / 2, cy = (t + bt) / 2;
    POINT p[13] = {{cx, t},  {(l + cx) / 2, t},   {l, (t + cy) / 2},
                   {l, cy},  {l, (bt + cy) / 2},  {(l + cx) / 2, bt},
                   {cx, bt}, {(rt + cx) / 2, bt}, {rt, (bt + cy) / 2},
                   {rt, cy}, {rt, (t + cy) / 2},  {(rt + cx) / 2, t},
                   {cx, t}};
    for (int i = 0; i < 13; ++i) out[i] = p[i];
}

// Four sides and four corners make eight curves, 8 * 3 + 1 = 25 points, running right from the
// top-left, the opposite way to met_ellipse_bezier. w and h are the full size of the corner
// ellipse, hence the halves.
void met_rrect_bezier(const RECT* r, LONG w, LONG h, POINT out[25]) {
    LONG l = r->left, t = r->top, rt = r->right, bt = r->bottom;
    LONG hw = w / 2, hh = h / 2;
    // The tangent points: a corner curve runs from one to the next, a side between them.
    POINT tl = {l + hw, t}, tr = {rt - hw, t}, rt_ = {rt, t + hh}, rb = {rt, bt - hh};
    POINT br = {rt - hw, bt}, bl = {l + hw, bt}, lb = {l, bt - hh}, lt = {l, t + hh};
    POINT p[25] = {tl,  tl,  tr, tr, {(tr.x + rt) / 2, t},  {rt, (t + rt_.y) / 2},
                   rt_, rt_, rb, rb, {rt, (rb.y + bt) / 2}, {(br.x + rt) / 2, bt},
                   br,  br,  bl, bl, {(bl.x + l) / 2, bt},  {l, (lb.y + bt) / 2},
                   lb,  lb,  lt, lt, {l, (lt.y + t) / 2},   {(tl.x + l) / 2, t},
                   tl};
    for (int i = 0; i < 25; ++i) out[i] = p[i];
}

// The first point is the centre and the second the end of one axis, which gives both rx and the
// turn. Of the third just the distance is used, as ry. The box is that of the unturned ellipse, so
// it means little without the turn.
void met_ellipse3(DEVECBLOCK* b, const POINT p[3], RECT* box, LONG* turn) {
    LONG a = met_angle(b, p[0].x, p[0].y, p[1].x, p[1].y);
    LONG rx = met_distance(p[1].x - p[0].x, p[1].y - p[0].y, a);
    LONG a2 = met_angle(b, p[0].x, p[0].y, p[2].x, p[2].y);
    LONG ry = met_distance(p[2].x - p[0].x, p[2].y - p[0].y, a2);
    *turn = a;
    box->left = met_clamp16(p[0].x - rx * b->dirx);
    box->right = met_clamp16(p[0].x + rx * b->dirx);
    box->top = met_clamp16(p[0].y - ry * b->diry);
    box->bottom = met_clamp16(p[0].y + ry * b->diry);
}

void met_turn_points(DEVECBLOCK* b, POINT* pts, int n, POINT c, LONG turn) {
    LONG co = met_cos(turn), si = met_sin(turn);
    for (int i = 0; i < n; ++i) {
        // Offsets go into axes with y up before the turn and back afterwards, so a positive turn
        // follows the same sense as met_angle. With both directions 1, a point 10 to the right of
        // the centre turned by 900 ends up 10 above it.
        long long u = (long long)(pts[i].x - c.x) * b->dirx,
                  v = -(long long)(pts[i].y - c.y) * b->diry;
        long long u2 = (u * co - v * si) / 10000, v2 = (u * si + v * co) / 10000;
        pts[i].x = met_clamp16((LONG)(c.x + u2 * b->dirx));
        pts[i].y = met_clamp16((LONG)(c.y - v2 * b->diry));
    }
}

void met_draw_poly(DEVECBLOCK* b, HDC dc, DWORD type, METPOINTS* pts) {
    METPLAYER* pl = &b->pl;
    if (type == SOVPOLY_SPLINE || type == SOVPOLY_CLOSEDSPLINE) {
        // met_spline_to_bezier reads three points, so shorter lists are drawn as straight lines
        // instead.
        if (pts->count < 3) {
            type = type == SOVPOLY_SPLINE ? SOVPOLY_POLYLINE : SOVPOLY_POLYGON;
        } else {
            // A list of its own rather than the player's scratch, because the nested call empties
            // scratch while it still reads these control points.
            METPOINTS ctl{};
            met_spline_to_bezier(pts, &ctl);
            met_draw_poly(b, dc, type == SOVPOLY_SPLINE ? SOVPOLY_BEZIER : SOVPOLY_CLOSEDBEZIER,
                          &ctl);
            met_points_free(&ctl);
            return;
        }
    }
    // While a path is open the points are collected in it and nothing is drawn on the DC.
    BOOL path = pl->path_depth > 0;
    switch (type) {
    case SOVPOLY_POLYLINE:
    case SOVPOLY_POLYLINEFROMCP:
    case SOVPOLY_POLYGON:
    case SOVPOLY_POLYGONFROMCP: {
        if (path) return met_path_add(b, pts->p, pts->count);
        if (type == SOVPOLY_POLYLINE || type == SOVPOLY_POLYLINEFROMCP) {
            if (pts->count > 1) Polyline(dc, pts->p, (int)pts->count);
        } else if (pts->count > 1) {
            Polygon(dc, pts->p, (int)pts->count);
        }
        return;
    }
    case SOVPOLY_BEZIER:
        // The count is tested first because count - 3 is unsigned and would wrap for short lists.
        // Steps of 3 share the end points: 7 points give curves at 0 and 3, and points left over
        // after the last full curve are ignored.
        for (DWORD s = 0; pts->count >= 4 && s < pts->count - 3; s += 3) {
            pl->scratch.count = 0;
            met_flatten_bezier(pts->p + s, &pl->scratch);
            if (path)
                met_path_add(b, pl->scratch.p, pl->scratch.count);
            else
                Polyline(dc, pl->scratch.p, (int)pl->scratch.count);
        }
        return;
    case SOVPOLY_CLOSEDBEZIER: {
        // Reset once and not per curve as above, since the curves together have to form a single
        // outline to be filled.
        pl->scratch.count = 0;
        for (DWORD s = 0; pts->count >= 4 && s < pts->count - 3; s += 3)
            met_flatten_bezier(pts->p + s, &pl->scratch);
        METPOINTS* sc = &pl->scratch;
        if (!sc->count) return;
        // Polygon closes its outline itself, but a path receives just the points, so the first is
        // repeated unless the curve already ends there.
        if (sc->p[sc->count - 1].x != sc->p[0].x || sc->p[sc->count - 1].y != sc->p[0].y)
            met_points_add(sc, sc->p[0].x, sc->p[0].y);
        if (path)
            met_path_add(b, sc->p, sc->count);
        else
            Polygon(dc, sc->p, (int)sc->count);
        return;
    }
    default: return;
    }
}
