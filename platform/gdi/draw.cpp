// Lines, rectangles and fills: MoveTo/LineTo/Polyline, Rectangle, FillRect, FrameRect, InvertRect,
// DrawFocusRect, PatBlt, single pixels, FloodFill/ExtFloodFill and painting regions, with the
// Windows pixel rules: the right and bottom edges are outside a rectangle, a line leaves out its
// last pixel, and a shape drawn without a pen is one pixel smaller.
#include "gdi_private.h"

namespace {

POINT to_surface(W16DC* dc, int x, int y) {
    POINT p = gdi_lp_to_dp(dc, POINT{x, y});
    return POINT{p.x + dc->origin.x, p.y + dc->origin.y};
}

// Draws the frame between outer and inner (inner inside outer) once per pixel.
void frame_between(W16DC* dc, RECT o, RECT in, const W16RBRUSH& b, int rop2) {
    if (IsRectEmpty(&in)) {
        gdi_fill_rect(dc, o, b, rop2);
        return;
    }
    gdi_fill_rect(dc, RECT{o.left, o.top, o.right, in.top}, b, rop2);
    gdi_fill_rect(dc, RECT{o.left, in.bottom, o.right, o.bottom}, b, rop2);
    gdi_fill_rect(dc, RECT{o.left, in.top, in.left, in.bottom}, b, rop2);
    gdi_fill_rect(dc, RECT{in.right, in.top, o.right, in.bottom}, b, rop2);
}

} // namespace

// Draws the outline of a surface rectangle with the DC's pen and answers the interior left for
// the brush: the frame for a width-w pen is centred on the outline (inside it for
// PS_INSIDEFRAME); without a pen the interior loses the right column and bottom row.
RECT gdi_draw_frame(W16DC* dc, RECT r) {
    W16RPEN pen;
    gdi_realise_pen(dc, &pen);
    int rop2 = dc->st.rop2;
    if (pen.null) return RECT{r.left, r.top, r.right - 1, r.bottom - 1};
    if (pen.width <= 1 && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) {
        int pos = 0;
        int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
        gdi_line(dc, l, t, rr, t, pen, rop2, &pos);
        gdi_line(dc, rr, t, rr, b, pen, rop2, &pos);
        gdi_line(dc, rr, b, l, b, pen, rop2, &pos);
        gdi_line(dc, l, b, l, t, pen, rop2, &pos);
        return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    int w = pen.width;
    RECT o = r;
    if (pen.style != PS_INSIDEFRAME) {
        o.left -= w / 2;
        o.top -= w / 2;
        o.right += (w - 1) / 2;
        o.bottom += (w - 1) / 2;
    }
    RECT in{o.left + w, o.top + w, o.right - w, o.bottom - w};
    frame_between(dc, o, in, gdi_solid(pen.v), rop2);
    return in;
}

W16EXPORT BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    GDI_MF(hdc, META_MOVETO, y, x);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->st.cur;
    dc->st.cur = POINT{x, y};
    return TRUE;
}

// Answers the old current position.
W16EXPORT DWORD MoveTo(HDC hdc, int x, int y) {
    POINT old{};
    if (!MoveToEx(hdc, x, y, &old)) return 0;
    return (DWORD)MAKELONG(old.x, old.y);
}

W16EXPORT DWORD GetCurrentPosition(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? (DWORD)MAKELONG(dc->st.cur.x, dc->st.cur.y) : 0;
}

W16EXPORT BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) {
    return gdi_get_ex(hdc, &W16DCSTATE::cur, out);
}

W16EXPORT BOOL LineTo(HDC hdc, int x, int y) {
    GDI_MF(hdc, META_LINETO, y, x);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    W16RPEN pen;
    gdi_realise_pen(dc, &pen);
    POINT a = to_surface(dc, dc->st.cur.x, dc->st.cur.y), b = to_surface(dc, x, y);
    gdi_line(dc, a.x, a.y, b.x, b.y, pen, dc->st.rop2, nullptr);
    dc->st.cur = POINT{x, y};
    return TRUE;
}

// Connects the points without touching the current position; the pen's style runs on across
// the corners.
W16EXPORT BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_poly(mf, META_POLYLINE, pts, &count, 1);
    W16RPEN pen;
    gdi_realise_pen(dc, &pen);
    int pos = 0;
    for (int i = 1; i < count; ++i) {
        POINT a = to_surface(dc, pts[i - 1].x, pts[i - 1].y),
              b = to_surface(dc, pts[i].x, pts[i].y);
        gdi_line(dc, a.x, a.y, b.x, b.y, pen, dc->st.rop2, &pos);
    }
    return TRUE;
}

W16EXPORT BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    GDI_MF(hdc, META_RECTANGLE, bottom, right, top, left);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    RECT r = gdi_lrect_to_surface(dc, left, top, right, bottom);
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    RECT in = gdi_draw_frame(dc, r);
    W16RBRUSH b;
    gdi_realise_brush(dc, dc->st.brush, &b);
    if (!IsRectEmpty(&in)) gdi_fill_rect(dc, in, b, dc->st.rop2);
    return TRUE;
}

// On a metafile DC the rectangle calls are recorded as the brush selection and the PatBlt
// calls they come down to.
static void mf_patblts(HDC hdc, HBRUSH brush, const RECT* rs, int n, DWORD rop) {
    HGDIOBJ old = brush ? SelectObject(hdc, brush) : 0;
    for (int i = 0; i < n; ++i)
        PatBlt(hdc, rs[i].left, rs[i].top, rs[i].right - rs[i].left, rs[i].bottom - rs[i].top, rop);
    if (old) SelectObject(hdc, old);
}

static W16SYSCOLORPROC g_sys_color = nullptr;

W16API void w16_gdi_set_sys_color_proc(W16SYSCOLORPROC proc) {
    g_sys_color = proc;
}

// Fills with the brush (as PATCOPY, whatever the DC's raster operation); a system colour index
// plus one stands for that colour's brush.
W16EXPORT int FillRect(HDC hdc, LPCRECT r, HBRUSH brush) {
    W16DC* dc = gdi_dc(hdc);
    if (dc && r && brush >= 1 && brush <= 32 && !gdi_obj(brush, 0) && g_sys_color) {
        HBRUSH solid = CreateSolidBrush(g_sys_color(brush - 1));
        int rc = FillRect(hdc, r, solid);
        DeleteObject(solid);
        return rc;
    }
    if (!dc || !r || !gdi_obj(brush, GK_BRUSH)) return 0;
    if (gdi_mf(hdc)) {
        mf_patblts(hdc, brush, r, 1, PATCOPY);
        return 1;
    }
    W16RBRUSH b;
    gdi_realise_brush(dc, brush, &b);
    gdi_fill_rect(dc, gdi_lrect_to_surface(dc, r->left, r->top, r->right, r->bottom), b,
                  R2_COPYPEN);
    return 1;
}

// A one-pixel frame in the brush just inside the rectangle.
W16EXPORT int FrameRect(HDC hdc, LPCRECT r, HBRUSH brush) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !r || !gdi_obj(brush, GK_BRUSH)) return 0;
    if (gdi_mf(hdc)) {
        const RECT& o = *r;
        RECT edges[4] = {{o.left, o.top, o.right, o.top + 1},
                         {o.left, o.bottom - 1, o.right, o.bottom},
                         {o.left, o.top + 1, o.left + 1, o.bottom - 1},
                         {o.right - 1, o.top + 1, o.right, o.bottom - 1}};
        mf_patblts(hdc, brush, edges, 4, PATCOPY);
        return 1;
    }
    RECT s = gdi_lrect_to_surface(dc, r->left, r->top, r->right, r->bottom);
    if (IsRectEmpty(&s)) return 1;
    W16RBRUSH b;
    gdi_realise_brush(dc, brush, &b);
    frame_between(dc, s, RECT{s.left + 1, s.top + 1, s.right - 1, s.bottom - 1}, b, R2_COPYPEN);
    return 1;
}

W16EXPORT void InvertRect(HDC hdc, LPCRECT r) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !r) return;
    if (gdi_mf(hdc)) return mf_patblts(hdc, 0, r, 1, DSTINVERT);
    gdi_fill_rect(dc, gdi_lrect_to_surface(dc, r->left, r->top, r->right, r->bottom), gdi_solid(0),
                  R2_NOT);
}

// A dotted frame drawn by inverting every other pixel, the dots fixed to the surface (so the
// same call twice restores the pixels, and adjacent rectangles' dots line up).
W16EXPORT void DrawFocusRect(HDC hdc, LPCRECT r) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !r || !dc->surf) return;
    RECT s = gdi_lrect_to_surface(dc, r->left, r->top, r->right, r->bottom);
    if (IsRectEmpty(&s)) return;
    W16RBRUSH b;
    b.null = false;
    b.solid = false;
    b.opaque = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (((x + y) & 1) == 0) b.opaque |= 1ull << (y * 8 + x);
    frame_between(dc, s, RECT{s.left + 1, s.top + 1, s.right - 1, s.bottom - 1}, b, R2_NOT);
}

// Paints a rectangle with the brush under a raster operation that takes no source.
W16EXPORT BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || gdi_rop3_uses_src(rop)) return FALSE;
    GDI_MF(hdc, META_PATBLT, (int)(rop & 0xFFFF), (int)(rop >> 16), h, w, y, x);
    RECT r = gdi_lrect_to_surface(dc, x, y, x + w, y + h);
    W16RBRUSH b;
    if (gdi_rop3_uses_pat(rop)) {
        gdi_realise_brush(dc, dc->st.brush, &b);
        if (b.null) return TRUE;
    } else {
        b = gdi_solid(0);
    }
    gdi_fill_rect(dc, r, b, gdi_rop3_to_rop2(rop));
    return TRUE;
}

// Answers the colour the pixel got, or -1 when it lies outside the clip region.
W16EXPORT COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    GDI_MF_COLOUR(hdc, META_SETPIXEL, color, y, x);
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !dc->surf) return CLR_INVALID;
    POINT p = to_surface(dc, x, y);
    if (!gdi_in_clip(dc, p.x, p.y)) return CLR_INVALID;
    uint32_t v = gdi_dc_value(dc, color);
    dc->surf->put((size_t)p.y * dc->surf->w + p.x, v);
    return gdi_value_colour(dc->surf, v);
}

W16EXPORT COLORREF GetPixel(HDC hdc, int x, int y) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !dc->surf) return CLR_INVALID;
    POINT p = to_surface(dc, x, y);
    if (!gdi_in_clip(dc, p.x, p.y)) return CLR_INVALID;
    return gdi_value_colour(dc->surf, dc->surf->get((size_t)p.y * dc->surf->w + p.x));
}

namespace {

// The region's rectangles in surface coordinates (its coordinates are logical ones).
W16REGION region_on_surface(W16DC* dc, const W16REGION& r) {
    W16REGION out;
    for (const RECT& x : r.rects) {
        RECT s = gdi_lrect_to_surface(dc, x.left, x.top, x.right, x.bottom);
        W16REGION one;
        rgn_set_rect(&one, s.left, s.top, s.right, s.bottom);
        rgn_combine(&out, out, one, RGN_OR);
    }
    return out;
}

void paint(W16DC* dc, const W16REGION& r, const W16RBRUSH& b, int rop2) {
    for (const RECT& x : r.rects) gdi_fill_rect(dc, x, b, rop2);
}

} // namespace

// Fills from (x, y): up to the border colour (FLOODFILLBORDER) or over the area of the colour
// (FLOODFILLSURFACE). FALSE when the start lies outside the clip or cannot be filled.
W16EXPORT BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdc)) {
        if (type == FLOODFILLBORDER)
            gdi_mf_colour(mf, META_FLOODFILL, color, {y, x});
        else
            gdi_mf_rec(mf, META_EXTFLOODFILL,
                       {(int)type, (int)(color & 0xFFFF), (int)(color >> 16), y, x});
        return TRUE;
    }
    if (!dc->surf) return FALSE;
    POINT p = gdi_lp_to_dp(dc, POINT{x, y});
    p.x += dc->origin.x;
    p.y += dc->origin.y;
    if (!gdi_in_clip(dc, p.x, p.y)) return FALSE;
    W16SURFACE* s = dc->surf;
    uint32_t v = gdi_dc_value(dc, color);
    bool surface = type == FLOODFILLSURFACE;
    std::vector<uint8_t> done((size_t)s->w * s->h, 0);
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
        if (!fillable(q.x, q.y)) continue;
        int l = q.x, r = q.x;
        while (fillable(l - 1, q.y)) --l;
        while (fillable(r + 1, q.y)) ++r;
        for (int i = l; i <= r; ++i) done[(size_t)q.y * s->w + i] = 1;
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
    paint(dc, region_on_surface(dc, o->rgn), b, dc->st.rop2);
    return TRUE;
}

W16EXPORT BOOL InvertRgn(HDC hdc, HRGN rgn) {
    W16DC* dc = gdi_dc(hdc);
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!dc || !o) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_region(mf, META_INVERTREGION, rgn, 0, 0, 0);
    paint(dc, region_on_surface(dc, o->rgn), gdi_solid(0), R2_NOT);
    return TRUE;
}

// A frame w pixels wide and h high along the inside of the region's edges.
W16EXPORT BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
    W16DC* dc = gdi_dc(hdc);
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!dc || !o || !gdi_obj(brush, GK_BRUSH) || w < 0 || h < 0) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_region(mf, META_FRAMEREGION, rgn, brush, w, h);
    int dw = gdi_lx_to_dx_len(dc, w), dh = gdi_ly_to_dy_len(dc, h);
    W16REGION r = region_on_surface(dc, o->rgn), in = r, t;
    for (int k = 1; k <= dw; ++k)
        for (int sgn : {-1, 1}) {
            t = r;
            rgn_offset(&t, sgn * k, 0);
            rgn_combine(&in, in, t, RGN_AND);
        }
    for (int k = 1; k <= dh; ++k)
        for (int sgn : {-1, 1}) {
            t = r;
            rgn_offset(&t, 0, sgn * k);
            rgn_combine(&in, in, t, RGN_AND);
        }
    W16REGION frame;
    rgn_combine(&frame, r, in, RGN_DIFF);
    W16RBRUSH b;
    gdi_realise_brush(dc, brush, &b);
    paint(dc, frame, b, R2_COPYPEN);
    return TRUE;
}
