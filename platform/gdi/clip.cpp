// Clipping: the DC's clip region (device coordinates, kept apart from the visible region that
// USER gives a window's DC), SelectClipRgn, IntersectClipRect, ExcludeClipRect, OffsetClipRgn,
// GetClipBox and the visibility tests.
#include "gdi_private.h"

namespace {

// The region a DC draws in, in device coordinates: its visible region and its clip region.
W16REGION drawable(W16DC* dc) {
    W16REGION r;
    r.rects = gdi_dc_clip(dc);
    rgn_offset(&r, -dc->origin.x, -dc->origin.y);
    return r;
}

// A logical rectangle in device coordinates.
RECT device_rect(W16DC* dc, int l, int t, int r, int b) {
    RECT x = gdi_lrect_to_surface(dc, l, t, r, b);
    OffsetRect(&x, -dc->origin.x, -dc->origin.y);
    return x;
}

// Combines the clip region with a device rectangle; with no clip region yet the whole surface
// counts as the clip region.
int clip_with_rect(W16DC* dc, RECT r, int mode) {
    W16REGION box;
    rgn_set_rect(&box, r.left, r.top, r.right, r.bottom);
    if (!dc->st.has_clip) {
        dc->st.has_clip = true;
        W16REGION all;
        int w = dc->surf ? dc->surf->w : 0, h = dc->surf ? dc->surf->h : 0;
        rgn_set_rect(&all, -dc->origin.x, -dc->origin.y, w - dc->origin.x, h - dc->origin.y);
        dc->st.clip = all;
    }
    rgn_combine(&dc->st.clip, dc->st.clip, box, mode);
    gdi_dc_clip_changed(dc);
    return rgn_type(drawable(dc));
}

} // namespace

// Answers the type of the region now drawn in.
int gdi_select_clip(W16DC* dc, const W16REGION* rgn) {
    if (rgn) {
        dc->st.has_clip = true;
        dc->st.clip = *rgn;
    } else {
        dc->st.has_clip = false;
        dc->st.clip.rects.clear();
    }
    gdi_dc_clip_changed(dc);
    return rgn_type(drawable(dc));
}

// The region's copy becomes the clip region (device coordinates); NULL removes it.
W16EXPORT int SelectClipRgn(HDC hdc, HRGN rgn) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return ERROR;
    if (!rgn) return gdi_select_clip(dc, nullptr);
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!o) return ERROR;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_select(mf, rgn);
    return gdi_select_clip(dc, &o->rgn);
}

W16EXPORT int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    GDI_MF(hdc, META_INTERSECTCLIPRECT, bottom, right, top, left);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return ERROR;
    return clip_with_rect(dc, device_rect(dc, left, top, right, bottom), RGN_AND);
}

W16EXPORT int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    GDI_MF(hdc, META_EXCLUDECLIPRECT, bottom, right, top, left);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return ERROR;
    return clip_with_rect(dc, device_rect(dc, left, top, right, bottom), RGN_DIFF);
}

// Moves the clip region by a logical distance.
W16EXPORT int OffsetClipRgn(HDC hdc, int dx, int dy) {
    GDI_MF(hdc, META_OFFSETCLIPRGN, dy, dx);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return ERROR;
    if (dc->st.has_clip) {
        POINT a = gdi_lp_to_dp(dc, POINT{0, 0}), b = gdi_lp_to_dp(dc, POINT{dx, dy});
        rgn_offset(&dc->st.clip, b.x - a.x, b.y - a.y);
        gdi_dc_clip_changed(dc);
    }
    return rgn_type(drawable(dc));
}

// The smallest logical rectangle around what the DC can draw on.
W16EXPORT int GetClipBox(HDC hdc, LPRECT r) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !r) return ERROR;
    W16REGION d = drawable(dc);
    RECT box;
    rgn_box(d, &box);
    POINT a = gdi_dp_to_lp(dc, POINT{box.left, box.top});
    POINT b = gdi_dp_to_lp(dc, POINT{box.right, box.bottom});
    r->left = a.x < b.x ? a.x : b.x;
    r->right = a.x < b.x ? b.x : a.x;
    r->top = a.y < b.y ? a.y : b.y;
    r->bottom = a.y < b.y ? b.y : a.y;
    if (d.rects.empty()) SetRectEmpty(r);
    return rgn_type(d);
}

W16EXPORT BOOL PtVisible(HDC hdc, int x, int y) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    POINT p = gdi_lp_to_dp(dc, POINT{x, y});
    return gdi_in_clip(dc, p.x + dc->origin.x, p.y + dc->origin.y);
}

W16EXPORT BOOL RectVisible(HDC hdc, LPCRECT r) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !r) return FALSE;
    RECT s = gdi_lrect_to_surface(dc, r->left, r->top, r->right, r->bottom), x;
    for (const RECT& c : gdi_dc_clip(dc))
        if (IntersectRect(&x, &c, &s)) return TRUE;
    return FALSE;
}
