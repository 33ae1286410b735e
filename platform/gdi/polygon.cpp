// Polygons: the scan converter shared by Polygon, PolyPolygon and the polygon regions. A pixel is
// inside when its centre is, by the ALTERNATE (even-odd) or WINDING (non-zero) rule; the pen then
// draws the closed outline on the vertices, so a pen makes the shape one pixel larger.
#include <algorithm>
#include <cmath>
#include "gdi_private.h"

namespace {

struct Edge {
    double x0, y0, x1, y1;
    int dir;
};

} // namespace

// Scan-converts polygons given in surface coordinates into spans, by the fill mode.
void gdi_polygon_rows(const POINT* pts, const int* counts, int npolys, int mode, W16ROWS* out) {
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
            edges.push_back(
                Edge{(double)a.x, (double)a.y, (double)b.x, (double)b.y, b.y > a.y ? 1 : -1});
        }
        p += n;
    }
    out->rows.clear();
    if (edges.empty() || miny >= maxy) return;
    out->top = miny;
    out->rows.resize((size_t)(maxy - miny));
    std::vector<std::pair<double, int>> xs;
    for (int y = miny; y < maxy; ++y) {
        double yc = y + 0.5;
        xs.clear();
        for (const Edge& e : edges) {
            double lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
            if (yc < lo || yc >= hi) continue;
            xs.push_back({e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
        }
        std::sort(xs.begin(), xs.end());
        std::vector<int>& row = out->rows[(size_t)(y - miny)];
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += xs[i].second;
            bool in = mode == WINDING ? wind != 0 : (i % 2) == 0;
            if (!in) continue;
            // Pixels whose centres x + 0.5 lie in [xa, xb).
            int a = (int)std::ceil(xs[i].first - 0.5), b = (int)std::ceil(xs[i + 1].first - 0.5);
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
    gdi_polygon_rows(sp.data(), counts, npolys, dc->st.polyfill, &rows);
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
