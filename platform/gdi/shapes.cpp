// Shapes: Ellipse, Arc, Pie, Chord, RoundRect, Polygon, PolyPolygon and their regions. Curves are
// pixel sets in the bounding box (right and bottom excluded, ellipses exact in integers on pixel
// centres) whose boundary the pen draws; arcs run counter-clockwise from start to end radial;
// polygons fill pixels whose top-left corners are inside (ALTERNATE or WINDING), the pen on the
// outline.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include "gdi_private.h"

namespace {

enum ShapeKind { SH_ELLIPSE, SH_PIE, SH_CHORD, SH_ROUNDRECT };

struct Shape {
    int kind = SH_ELLIPSE;
    RECT box{};            // surface pixels, right and bottom excluded
    double a0 = 0, a1 = 0; // sweep of pies, chords and arcs, radians counter-clockwise
    bool full = true;      // the sweep is the whole turn
    int rw = 0, rh = 0;    // corner ellipse of a round rectangle
    // The surface pixels worth working out: a shape is drawn clipped to what the DC shows, so
    // rows and columns beyond it (and beyond the pen's reach into it) are left out.
    RECT limit{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
};

// [x0, x1) of the ellipse inscribed in the w x h box at row i, as offsets in the box; empty when
// x0 >= x1. Pixel centres are tested in doubled coordinates, so the test is exact.
// The products are taken in 128 bits: a box of 60,000 pixels squares past 64.
void ellipse_row(int w, int h, int i, int* x0, int* x1) {
    typedef __int128 Wide;
    Wide W = w, H = h, dy = 2 * (Wide)i + 1 - H;
    Wide lim = W * W * H * H - dy * dy * W * W;
    *x0 = *x1 = 0;
    if (w <= 0 || h <= 0 || lim < 0) return;
    // The widest doubled offset m from the centre with m^2 * H^2 <= lim.
    Wide m = (Wide)std::sqrt((double)lim / (double)(H * H));
    while (m > 0 && m * m * H * H > lim) --m;
    while ((m + 1) * (m + 1) * H * H <= lim) ++m;
    // Pixel j has doubled offset 2j + 1 - W from the centre: inside when |2j + 1 - W| <= m.
    Wide lo = W - 1 - m, hi = W - 1 + m;
    Wide jlo = lo >= 0 ? (lo + 1) / 2 : -((-lo) / 2);
    Wide jhi = hi >= 0 ? hi / 2 : -((-hi + 1) / 2);
    if (jlo < 0) jlo = 0;
    if (jhi > W - 1) jhi = W - 1;
    if (jlo > jhi) return;
    *x0 = (int)jlo;
    *x1 = (int)jhi + 1;
}

// Angle of the point from the box centre, counter-clockwise from the positive x axis (y up).
double angle_of(const RECT& b, double x, double y) {
    double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
    double a = std::atan2(-(y - cy), x - cx);
    return a < 0 ? a + 2 * M_PI : a;
}

bool in_sweep(const Shape& s, double a) {
    if (s.full) return true;
    double span = s.a1 - s.a0;
    if (span <= 0) span += 2 * M_PI;
    double d = a - s.a0;
    if (d < 0) d += 2 * M_PI;
    return d <= span;
}

// The pixels of the shape.
W16REGION shape_region(const Shape& s) {
    int w = s.box.right - s.box.left, h = s.box.bottom - s.box.top;
    W16ROWS rows;
    if (w <= 0 || h <= 0) return W16REGION();
    int i0 = std::max(0, s.limit.top - s.box.top), i1 = std::min(h, s.limit.bottom - s.box.top);
    int xlo = std::max(0, s.limit.left - s.box.left), xhi = std::min(w, s.limit.right - s.box.left);
    if (i0 >= i1 || xlo >= xhi) return W16REGION();
    rows.top = s.box.top + i0;
    rows.rows.resize((size_t)(i1 - i0));
    double cx = (s.box.left + s.box.right) / 2.0, cy = (s.box.top + s.box.bottom) / 2.0;
    // The chord's line joins the ellipse's points on the two radials; the chord keeps the side
    // of it where the middle of the sweep lies.
    double ra = w / 2.0, rb = h / 2.0;
    auto on_ellipse = [&](double a, double* x, double* y) {
        double c = std::cos(a), n = std::sin(a);
        double r = 1.0 / std::sqrt(c * c / (ra * ra) + n * n / (rb * rb));
        *x = cx + r * c;
        *y = cy - r * n;
    };
    double ex0, ey0, ex1, ey1, mx, my;
    on_ellipse(s.a0, &ex0, &ey0);
    on_ellipse(s.a1, &ex1, &ey1);
    double span = s.a1 - s.a0;
    if (span <= 0) span += 2 * M_PI;
    on_ellipse(s.a0 + span / 2, &mx, &my);
    auto side = [&](double x, double y) {
        return (ex1 - ex0) * (y - ey0) - (ey1 - ey0) * (x - ex0);
    };
    double mside = side(mx, my);
    for (int i = i0; i < i1; ++i) {
        int x0, x1;
        if (s.kind == SH_ROUNDRECT) {
            int rw = s.rw > w ? w : s.rw, rh = s.rh > h ? h : s.rh;
            x0 = 0;
            x1 = w;
            int ci = -1;
            if (i < rh / 2)
                ci = i;
            else if (h - 1 - i < rh / 2)
                ci = rh - (h - i);
            if (ci >= 0 && rw > 0 && rh > 0) {
                int e0, e1;
                ellipse_row(rw, rh, ci, &e0, &e1);
                if (e0 >= e1) continue;
                x0 = e0;
                x1 = w - (rw - e1);
            }
        } else {
            ellipse_row(w, h, i, &x0, &x1);
        }
        x0 = std::max(x0, xlo);
        x1 = std::min(x1, xhi);
        if (x0 >= x1) continue;
        std::vector<int>& row = rows.rows[(size_t)(i - i0)];
        if (s.kind == SH_ELLIPSE || s.kind == SH_ROUNDRECT || s.full) {
            row = {s.box.left + x0, s.box.left + x1};
            continue;
        }
        double y = s.box.top + i + 0.5;
        int run = -1;
        for (int x = x0; x <= x1; ++x) {
            bool in = false;
            if (x < x1) {
                double px = s.box.left + x + 0.5;
                if (s.kind == SH_PIE) {
                    in = in_sweep(s, angle_of(s.box, px, y));
                } else {
                    double ps = side(px, y);
                    in = ps == 0 || (ps > 0) == (mside > 0);
                }
            }
            if (in && run < 0) run = x;
            if (!in && run >= 0) {
                row.push_back(s.box.left + run);
                row.push_back(s.box.left + x);
                run = -1;
            }
        }
    }
    W16REGION r;
    rgn_from_rows(&r, rows.top, rows.rows);
    return r;
}

// The pixels of r that have a 4-neighbour outside r.
W16REGION boundary(const W16REGION& r) {
    W16REGION in = r, t;
    const int off[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& o : off) {
        t = r;
        rgn_offset(&t, o[0], o[1]);
        rgn_combine(&in, in, t, RGN_AND);
    }
    W16REGION out;
    rgn_combine(&out, r, in, RGN_DIFF);
    return out;
}

// out[i] = the largest (or smallest) of v[i .. i + w], for every i whose window lies in v.
void window_best(const std::vector<long long>& v, long long w, bool largest,
                 std::vector<long long>* out) {
    out->assign(v.size() > (size_t)w ? v.size() - (size_t)w : 0, 0);
    std::deque<size_t> q; // indices of the window whose values may yet be the best, best first
    for (size_t j = 0; j < v.size(); ++j) {
        while (!q.empty() && (largest ? v[q.back()] <= v[j] : v[q.back()] >= v[j])) q.pop_back();
        q.push_back(j);
        if (j < (size_t)w) continue;
        size_t i = j - (size_t)w;
        while (q.front() < i) q.pop_front();
        (*out)[i] = v[q.front()];
    }
}

// What w rounds of taking boundary() off r leave: the pixels whose every pixel within a
// city-block distance of w lies in r (one round takes the pixels with a 4-neighbour outside, so k
// rounds take those with an outside pixel within k steps). Row y of it is the intersection, over
// the rows y + d with |d| <= w, of row y + d narrowed by w - |d| at each end: one pass over the
// rows in the pen's reach instead of w passes over the whole region, so a pen a thousand pixels
// wide costs about what a thin one does. Rows above and below r are empty, so a row nearer than w
// to r's top or bottom keeps nothing.
W16REGION peeled(const W16REGION& r, int w) {
    if (w <= 0 || r.rects.empty()) return r;
    RECT box;
    rgn_box(r, &box);
    long long h = (long long)box.bottom - box.top;
    if (2LL * w >= h) return W16REGION();
    // The region's rows, each its x intervals in order (a band's rectangles come left to right).
    std::vector<std::vector<int>> rows((size_t)h);
    for (const RECT& x : r.rects)
        for (int y = x.top; y < x.bottom; ++y) {
            std::vector<int>& row = rows[(size_t)(y - box.top)];
            row.push_back(x.left);
            row.push_back(x.right);
        }
    std::vector<std::vector<int>> kept((size_t)(h - 2LL * w));
    bool single = true;
    for (const std::vector<int>& row : rows) single = single && row.size() <= 2;
    if (single) {
        // One interval [a, b) a row (an ellipse, a round rectangle, a chord, a pie of at most a
        // half-turn): row y keeps [max(a[y + d] + w - |d|), min(b[y + d] - w + |d|)), split into
        // d >= 0 and d <= 0 so that each half is a sliding maximum or minimum over w + 1 rows
        // of a[y'] -/+ y' and b[y'] +/- y'. An empty row stands as a = +big, b = -big.
        const long long big = 1LL << 40;
        size_t n = (size_t)h;
        std::vector<long long> am(n), ap(n), bm(n), bp(n);
        for (size_t y = 0; y < n; ++y) {
            long long a = rows[y].empty() ? big : rows[y][0];
            long long b = rows[y].empty() ? -big : rows[y][1];
            am[y] = a - (long long)y, ap[y] = a + (long long)y;
            bm[y] = b - (long long)y, bp[y] = b + (long long)y;
        }
        std::vector<long long> am_w, ap_w, bm_w, bp_w;
        window_best(am, w, true, &am_w);
        window_best(ap, w, true, &ap_w);
        window_best(bp, w, false, &bp_w);
        window_best(bm, w, false, &bm_w);
        for (long long y = w; y < h - w; ++y) {
            // Rows y .. y + w are those from y on; rows y - w .. y those from y - w on.
            long long lo = w + std::max(y + am_w[(size_t)y], ap_w[(size_t)(y - w)] - y);
            long long hi = -w + std::min(bp_w[(size_t)y] - y, bm_w[(size_t)(y - w)] + y);
            if (lo < hi) kept[(size_t)(y - w)] = {(int)lo, (int)hi};
        }
        W16REGION out;
        rgn_from_rows(&out, (int)(box.top + w), kept);
        return out;
    }
    std::vector<int> acc, next;
    for (long long y = w; y < h - w; ++y) {
        acc.clear();
        for (long long d = 0; d <= 2LL * w; ++d) {
            // Nearest rows first: they narrow the most, so an empty result shows soonest.
            long long off = (d + 1) / 2 * (d % 2 ? 1 : -1);
            const std::vector<int>& row = rows[(size_t)(y + off)];
            long long cut = w - (off < 0 ? -off : off);
            next.clear();
            size_t i = 0;
            for (size_t k = 0; k + 1 < row.size(); k += 2) {
                long long lo = row[k] + cut, hi = row[k + 1] - cut;
                if (lo >= hi) continue;
                if (d == 0) {
                    next.push_back((int)lo);
                    next.push_back((int)hi);
                    continue;
                }
                // The part of acc inside [lo, hi).
                while (i + 1 < acc.size() && acc[i + 1] <= lo) i += 2;
                for (size_t j = i; j + 1 < acc.size() && acc[j] < hi; j += 2) {
                    long long a = std::max<long long>(acc[j], lo);
                    long long b = std::min<long long>(acc[j + 1], hi);
                    if (a < b) {
                        next.push_back((int)a);
                        next.push_back((int)b);
                    }
                }
            }
            acc.swap(next);
            if (acc.empty()) break;
        }
        kept[(size_t)(y - w)] = acc;
    }
    W16REGION out;
    rgn_from_rows(&out, (int)(box.top + w), kept);
    return out;
}

void fill_region(W16DC* dc, const W16REGION& r, const W16RBRUSH& b, int rop2) {
    for (const RECT& x : r.rects) gdi_fill_rect(dc, x, b, rop2);
}

// Sets up the sweep from the start and end radials (logical points).
void set_sweep(W16DC* dc, Shape* s, int xs, int ys, int xe, int ye) {
    POINT a = gdi_lp_to_dp(dc, POINT{xs, ys}), e = gdi_lp_to_dp(dc, POINT{xe, ye});
    a.x += dc->origin.x;
    a.y += dc->origin.y;
    e.x += dc->origin.x;
    e.y += dc->origin.y;
    s->a0 = angle_of(s->box, a.x, a.y);
    s->a1 = angle_of(s->box, e.x, e.y);
    s->full = std::fabs(s->a0 - s->a1) < 1e-12;
}

// Draws a closed shape: the boundary with the pen (a ring of the pen's width), the rest with the
// brush; without a pen the shape loses its right column and bottom row.
BOOL draw_shape(HDC hdc, Shape s, int l, int t, int r, int b, bool arc_only, const POINT* radials) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    s.box = gdi_lrect_to_surface(dc, l, t, r, b);
    if (radials) set_sweep(dc, &s, radials[0].x, radials[0].y, radials[1].x, radials[1].y);
    W16RPEN pen;
    gdi_realise_pen(dc, &pen);
    W16RBRUSH br;
    gdi_realise_brush(dc, dc->st.brush, &br);
    int rop2 = dc->st.rop2;
    // Only what lies within the pen's width (and two pixels) of what the DC shows can reach it:
    // peeling the pen's ring off a shape cut there leaves the shown pixels as they are.
    RECT shown;
    rgn_box(dc->vis, &shown);
    int reach = (pen.null ? 0 : pen.width) + 2;
    s.limit = RECT{shown.left - reach, shown.top - reach, shown.right + reach, shown.bottom + reach};
    if (pen.null) {
        if (arc_only) return TRUE;
        s.box.right -= 1;
        s.box.bottom -= 1;
        fill_region(dc, shape_region(s), br, rop2);
        return TRUE;
    }
    W16REGION outer, ring;
    int w = pen.width;
    Shape o = s;
    if (w > 1 && pen.style != PS_INSIDEFRAME) {
        o.box.left -= w / 2;
        o.box.top -= w / 2;
        o.box.right += (w - 1) / 2;
        o.box.bottom += (w - 1) / 2;
    }
    outer = shape_region(o);
    // The ring is what w rounds of peeling off the boundary take away, so straight edges
    // (the radials of a pie, a chord's line) are as thick as the curve.
    W16REGION core = peeled(outer, w);
    rgn_combine(&ring, outer, core, RGN_DIFF);
    if (arc_only) {
        // An arc keeps the ring's pixels within its sweep.
        Shape full = o;
        full.kind = SH_ELLIPSE;
        full.full = true;
        W16REGION e = w > 1 ? ring : boundary(shape_region(full));
        // Only the shown pixels are looked at: a wide pen's ring reaches far past the view.
        W16REGION view;
        rgn_set_rect(&view, shown.left, shown.top, shown.right, shown.bottom);
        rgn_combine(&e, e, view, RGN_AND);
        W16ROWS keep;
        for (const RECT& x : e.rects)
            for (int y = x.top; y < x.bottom; ++y)
                for (int xx = x.left; xx < x.right; ++xx)
                    if (in_sweep(s, angle_of(s.box, xx + 0.5, y + 0.5)))
                        gdi_rows_add(&keep, y, xx, xx + 1);
        gdi_rows_normalise(&keep);
        gdi_fill_rows(dc, keep.top, keep.rows, gdi_solid(pen.v), rop2);
        return TRUE;
    }
    W16REGION inside;
    rgn_combine(&inside, outer, ring, RGN_DIFF);
    fill_region(dc, inside, br, rop2);
    fill_region(dc, ring, gdi_solid(pen.v), rop2);
    return TRUE;
}

HRGN region_of(const Shape& s) {
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_REGION;
    o->rgn = shape_region(s);
    return gdi_add(o);
}

} // namespace

W16EXPORT BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    GDI_MF(hdc, META_ELLIPSE, bottom, right, top, left);
    return draw_shape(hdc, Shape(), left, top, right, bottom, false, nullptr);
}

W16EXPORT BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int w, int h) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    GDI_MF(hdc, META_ROUNDRECT, h, w, bottom, right, top, left);
    Shape s;
    s.kind = SH_ROUNDRECT;
    s.rw = gdi_lx_to_dx_len(dc, w);
    s.rh = gdi_ly_to_dy_len(dc, h);
    return draw_shape(hdc, s, left, top, right, bottom, false, nullptr);
}

W16EXPORT BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe,
                   int ye) {
    GDI_MF(hdc, META_ARC, ye, xe, ys, xs, bottom, right, top, left);
    POINT rad[2] = {{xs, ys}, {xe, ye}};
    return draw_shape(hdc, Shape(), left, top, right, bottom, true, rad);
}

W16EXPORT BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe,
                   int ye) {
    GDI_MF(hdc, META_PIE, ye, xe, ys, xs, bottom, right, top, left);
    Shape s;
    s.kind = SH_PIE;
    POINT rad[2] = {{xs, ys}, {xe, ye}};
    return draw_shape(hdc, s, left, top, right, bottom, false, rad);
}

W16EXPORT BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe,
                     int ye) {
    GDI_MF(hdc, META_CHORD, ye, xe, ys, xs, bottom, right, top, left);
    Shape s;
    s.kind = SH_CHORD;
    POINT rad[2] = {{xs, ys}, {xe, ye}};
    return draw_shape(hdc, s, left, top, right, bottom, false, rad);
}

// The region holds the same pixels as the shape Ellipse draws in that box with a pen.
W16EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    Shape s;
    s.box = RECT{left < right ? left : right, top < bottom ? top : bottom,
                 left < right ? right : left, top < bottom ? bottom : top};
    return region_of(s);
}

W16EXPORT HRGN CreateEllipticRgnIndirect(LPCRECT r) {
    if (!r) return 0;
    return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

W16EXPORT HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h) {
    Shape s;
    s.kind = SH_ROUNDRECT;
    s.box = RECT{left < right ? left : right, top < bottom ? top : bottom,
                 left < right ? right : left, top < bottom ? bottom : top};
    s.rw = w < 0 ? -w : w;
    s.rh = h < 0 ? -h : h;
    return region_of(s);
}

namespace {

struct Edge {
    double x0, y0, x1, y1;
    int dir;
    int top, bottom; // the rows [top, bottom) whose y the edge crosses
};

} // namespace

// Scan-converts polygons given in surface coordinates into spans, by the fill mode. Only rows
// inside the bound, when one is given, are made: a polygon far larger than the surface costs
// the rows it can draw, not its whole height. The edges are taken in order of their first row
// and each row tests only the edges that cross it (the active list), so a row costs its own
// crossings rather than every edge of the polygon.
void gdi_polygon_rows(const POINT* pts, const int* counts, int npolys, int mode, W16ROWS* out,
                      const RECT* bound) {
    std::vector<Edge> edges;
    int miny = INT32_MAX, maxy = INT32_MIN;
    const POINT* p = pts;
    for (int k = 0; k < npolys; ++k) {
        int n = counts[k];
        for (int i = 0; i < n; ++i) {
            POINT a = p[i], b = p[(i + 1) % n];
            miny = std::min(miny, a.y);
            maxy = std::max(maxy, a.y);
            if (a.y == b.y) continue;
            edges.push_back(Edge{(double)a.x, (double)a.y, (double)b.x, (double)b.y,
                                 b.y > a.y ? 1 : -1, std::min(a.y, b.y), std::max(a.y, b.y)});
        }
        p += n;
    }
    out->rows.clear();
    if (edges.empty() || miny >= maxy) return;
    int y0 = miny, y1 = maxy;
    if (bound) {
        y0 = std::max(y0, (int)bound->top);
        y1 = std::min(y1, (int)bound->bottom);
    }
    out->top = y0;
    if (y0 >= y1) return;
    out->rows.resize((size_t)((long long)y1 - y0));
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.top < b.top; });
    std::vector<const Edge*> active;
    size_t next = 0;
    std::vector<std::pair<double, int>> xs;
    // A pixel is taken when its top-left corner, the point through which the pen's lines pass,
    // lies inside (edges crossed at the row's own y, top-left rule): sampling at pixel centres
    // instead put the fill half a pixel left of the outline, and a slanted right-hand edge left
    // a gap of unfilled pixels between the two.
    for (int y = y0; y < y1; ++y) {
        for (; next < edges.size() && edges[next].top <= y; ++next)
            if (edges[next].bottom > y) active.push_back(&edges[next]);
        size_t keep = 0;
        for (const Edge* e : active)
            if (e->bottom > y) active[keep++] = e;
        active.resize(keep);
        if (active.empty()) {
            // No edge crosses this row: skip to the next edge's first row.
            if (next == edges.size()) break;
            y = std::min(edges[next].top, y1) - 1;
            continue;
        }
        double yc = y;
        xs.clear();
        for (const Edge* e : active)
            xs.push_back({e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir});
        std::sort(xs.begin(), xs.end());
        std::vector<int>& row = out->rows[(size_t)(y - y0)];
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += xs[i].second;
            bool in = mode == WINDING ? wind != 0 : (i % 2) == 0;
            if (!in) continue;
            // Pixels whose corners x lie in [xa, xb).
            int a = (int)std::ceil(xs[i].first), b = (int)std::ceil(xs[i + 1].first);
            if (a < b) {
                row.push_back(a);
                row.push_back(b);
            }
        }
    }
    gdi_rows_normalise(out);
}

// Converts logical points to surface points.
static std::vector<POINT> surface_points(W16DC* dc, const POINT* pts, int n) {
    std::vector<POINT> v((size_t)n);
    for (int i = 0; i < n; ++i) {
        POINT d = gdi_lp_to_dp(dc, pts[i]);
        v[(size_t)i] = POINT{d.x + dc->origin.x, d.y + dc->origin.y};
    }
    return v;
}

// Fills the polygons with the brush and outlines each with the pen.
static BOOL draw_polys(HDC hdc, const POINT* pts, const int* counts, int npolys, bool multi) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !pts || !counts || npolys <= 0) return FALSE;
    int total = 0;
    for (int k = 0; k < npolys; ++k) {
        if (counts[k] < 2) return FALSE;
        total += counts[k];
    }
    if (W16MFREC* mf = gdi_mf(hdc))
        gdi_mf_poly(mf, npolys == 1 && !multi ? META_POLYGON : META_POLYPOLYGON, pts, counts,
                    npolys);
    std::vector<POINT> sp = surface_points(dc, pts, total);
    W16ROWS rows;
    RECT bound;
    if (gdi_dc_clip_bound(dc, &bound))
        gdi_polygon_rows(sp.data(), counts, npolys, dc->st.polyfill, &rows, &bound);
    W16RBRUSH b;
    gdi_realise_brush(dc, dc->st.brush, &b);
    gdi_fill_rows(dc, rows.top, rows.rows, b, dc->st.rop2);
    W16RPEN pen;
    gdi_realise_pen(dc, &pen);
    const POINT* p = sp.data();
    for (int k = 0; k < npolys; ++k) {
        int n = counts[k], pos = 0;
        for (int i = 0; i < n; ++i) {
            POINT a = p[i], c = p[(i + 1) % n];
            gdi_line(dc, a.x, a.y, c.x, c.y, pen, dc->st.rop2, &pos);
        }
        p += n;
    }
    return TRUE;
}

W16EXPORT BOOL Polygon(HDC hdc, const POINT* pts, int count) {
    return draw_polys(hdc, pts, &count, 1, false);
}

W16EXPORT BOOL PolyPolygon(HDC hdc, const POINT* pts, const int* counts, int npolys) {
    return draw_polys(hdc, pts, counts, npolys, true);
}

// A region of the polygons' interiors (no outline); fewer than three points in a polygon, or no
// polygons, give no region.
W16EXPORT HRGN CreatePolyPolygonRgn(const POINT* pts, const int* counts, int npolys, int mode) {
    if (!pts || !counts || npolys <= 0 || (mode != ALTERNATE && mode != WINDING)) return 0;
    for (int k = 0; k < npolys; ++k)
        if (counts[k] < 3) return 0;
    W16ROWS rows;
    gdi_polygon_rows(pts, counts, npolys, mode, &rows);
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_REGION;
    rgn_from_rows(&o->rgn, rows.top, rows.rows);
    return gdi_add(o);
}

W16EXPORT HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
    return CreatePolyPolygonRgn(pts, &count, 1, mode);
}
