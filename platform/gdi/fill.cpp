// Area fills: FloodFill and ExtFloodFill (scan-line seeds kept on an explicit stack, within the
// DC's clip), and painting regions with FillRgn, PaintRgn, InvertRgn and FrameRgn.
#include "gdi_private.h"

namespace {

// The region's rectangles in surface coordinates (its coordinates are logical ones).
W16REGION region_on_surface(W16DC* dc, const W16REGION& r) {
    W16REGION out;
    // The converted rectangles are joined by union, not just listed: scaling can make neighbours
    // overlap, and a pixel painted twice under R2_NOT would return to its old colour.
    for (const RECT& x : r.rects) {
        RECT s = gdi_lrect_to_surface(dc, x.left, x.top, x.right, x.bottom);
        W16REGION one;
        rgn_set_rect(&one, s.left, s.top, s.right, s.bottom);
        rgn_combine(&out, out, one, RGN_OR);
    }
    return out;
}

// The region must already be in surface coordinates, as region_on_surface gives it.
void paint(W16DC* dc, const W16REGION& r, const W16RBRUSH& b, int rop2) {
    for (const RECT& x : r.rects) gdi_fill_rect(dc, x, b, rop2);
}

} // namespace

// Fills from (x, y): up to the border colour (FLOODFILLBORDER) or over the area of the colour
// (FLOODFILLSURFACE). FALSE when the start lies outside the clip or cannot be filled.
W16EXPORT BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    // While a metafile records, the fill is only written down, parameters last to first (y before
    // x), and no pixel is searched. The colour is split into words: 0x123456 goes out as 0x3456,
    // then 0x12.
    if (W16MFREC* mf = gdi_mf(hdc)) {
        if (type == FLOODFILLBORDER)
            gdi_mf_colour(mf, META_FLOODFILL, color, {y, x});
        else
            gdi_mf_rec(mf, META_EXTFLOODFILL,
                       {(int)type, (int)(color & 0xFFFF), (int)(color >> 16), y, x});
        return TRUE;
    }
    if (!dc->surf) return FALSE;
    // From here on p, the clip tests and the done map all use surface coordinates, hence the DC's
    // origin added to the device point.
    POINT p = gdi_lp_to_dp(dc, POINT{x, y});
    p.x += dc->origin.x;
    p.y += dc->origin.y;
    if (!gdi_in_clip(dc, p.x, p.y)) return FALSE;
    W16SURFACE* s = dc->surf;
    uint32_t v = gdi_dc_value(dc, color);
    bool surface = type == FLOODFILLSURFACE;
    std::vector<uint8_t> done((size_t)s->w * s->h, 0);
    // The bounds test comes first because i is only valid inside the surface. Pixels already done
    // count as not fillable, which is what ends the search.
    auto fillable = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= s->w || py >= s->h) return false;
        size_t i = (size_t)py * s->w + px;
        if (done[i] || !gdi_in_clip(dc, px, py)) return false;
        return surface ? s->get(i) == v : s->get(i) != v;
    };
    if (!fillable(p.x, p.y)) return FALSE;
    W16RBRUSH b;
    gdi_realise_brush(dc, dc->st.brush, &b);
    std::vector<POINT> stack{p};
    while (!stack.empty()) {
        POINT q = stack.back();
        stack.pop_back();
        // A seed may have been swallowed by another span since it was pushed.
        if (!fillable(q.x, q.y)) continue;
        int l = q.x, r = q.x;
        while (fillable(l - 1, q.y)) --l;
        while (fillable(r + 1, q.y)) ++r;
        for (int i = l; i <= r; ++i) done[(size_t)q.y * s->w + i] = 1;
        // Each unbroken run in the rows above and below gets one seed, at its first pixel. For a
        // span 2..9 with 2..4 and 7..9 fillable above, the seeds are 2 and 7; parts beyond the
        // span are found when the seed is widened.
        for (int dy : {-1, 1}) {
            bool run = false;
            for (int i = l; i <= r; ++i) {
                bool f = fillable(i, q.y + dy);
                if (f && !run) stack.push_back(POINT{i, q.y + dy});
                run = f;
            }
        }
    }
    // The spans are painted after the search, so the brush's colours do not steer it.
    W16ROWS rows;
    for (int yy = 0; yy < s->h; ++yy) {
        int run = -1;
        // The loop goes one past the last column so that a run touching the right edge is closed:
        // with w = 10 and 7..9 done, xx = 10 adds the run 7 to 10, end exclusive.
        for (int xx = 0; xx <= s->w; ++xx) {
            bool d = xx < s->w && done[(size_t)yy * s->w + xx];
            if (d && run < 0) run = xx;
            if (!d && run >= 0) {
                gdi_rows_add(&rows, yy, run, xx);
                run = -1;
            }
        }
    }
    gdi_fill_rows(dc, rows.top, rows.rows, b, R2_COPYPEN);
    return TRUE;
}

W16EXPORT BOOL FloodFill(HDC hdc, int x, int y, COLORREF color) {
    return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}

W16EXPORT BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    W16DC* dc = gdi_dc(hdc);
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!dc || !o || !gdi_obj(brush, GK_BRUSH)) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_region(mf, META_FILLREGION, rgn, brush, 0, 0);
    W16RBRUSH b;
    gdi_realise_brush(dc, brush, &b);
    paint(dc, region_on_surface(dc, o->rgn), b, R2_COPYPEN);
    return TRUE;
}

W16EXPORT BOOL PaintRgn(HDC hdc, HRGN rgn) {
    W16DC* dc = gdi_dc(hdc);
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!dc || !o) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_region(mf, META_PAINTREGION, rgn, 0, 0, 0);
    W16RBRUSH b;
    gdi_realise_brush(dc, dc->st.brush, &b);
    // Unlike FillRgn, this follows the DC's own brush and raster operation.
    paint(dc, region_on_surface(dc, o->rgn), b, dc->st.rop2);
    return TRUE;
}

W16EXPORT BOOL InvertRgn(HDC hdc, HRGN rgn) {
    W16DC* dc = gdi_dc(hdc);
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!dc || !o) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_region(mf, META_INVERTREGION, rgn, 0, 0, 0);
    // R2_NOT depends only on the destination, so the brush passed here has no effect.
    paint(dc, region_on_surface(dc, o->rgn), gdi_solid(0), R2_NOT);
    return TRUE;
}

// A frame w pixels wide and h high along the inside of the region's edges.
W16EXPORT BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
    W16DC* dc = gdi_dc(hdc);
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!dc || !o || !gdi_obj(brush, GK_BRUSH) || w < 0 || h < 0) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_region(mf, META_FRAMEREGION, rgn, brush, w, h);
    // The frame's sizes arrive as logical lengths and are turned into device ones here.
    int dw = gdi_lx_to_dx_len(dc, w), dh = gdi_ly_to_dy_len(dc, h);
    // The inside is what remains of r after intersecting it with copies of itself shifted by every
    // distance up to the frame's width. For x from 0 to 10 and dw = 2 it is 2 to 8. A single shift
    // by dw could step over a narrower gap in the region.
    W16REGION r = region_on_surface(dc, o->rgn), in = r, t;
    for (int k = 1; k <= dw; ++k)
        for (int sgn : {-1, 1}) {
            t = r;
            rgn_offset(&t, sgn * k, 0);
            rgn_combine(&in, in, t, RGN_AND);
        }
    for (int k = 1; k <= dh; ++k)
        for (int sgn : {-1, 1}) {
            // Each copy starts again from r, since shifting an already shifted copy would add the
            // distances up.
            t = r;
            rgn_offset(&t, 0, sgn * k);
            rgn_combine(&in, in, t, RGN_AND);
        }
    W16REGION frame;
    // A region too narrow for the frame, such as 3 across with dw = 2, has no inside left and is
    // painted whole; with dw and dh both 0 the frame is empty.
    rgn_combine(&frame, r, in, RGN_DIFF);
    W16RBRUSH b;
    gdi_realise_brush(dc, brush, &b);
    paint(dc, frame, b, R2_COPYPEN);
    return TRUE;
}
