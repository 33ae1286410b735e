// Regions and clipping: banded lists of disjoint rectangles in one canonical form, combined band
// by band (AND, OR, XOR, DIFF, COPY), the region calls, and the DC's clip region (device
// coordinates, apart from the visible region USER gives a window's DC) with the clip calls.
#include <algorithm>
#include <iterator>
#include "gdi_private.h"

namespace {

// The x intervals, as [x0, x1) pairs, of the band of r that covers rows [y0, y1), starting the
// search at rectangle *pos (bands come in order, so the caller's position only moves forward).
void band_intervals(const W16REGION& r, size_t* pos, int y0, std::vector<int>* out) {
    out->clear();
    const std::vector<RECT>& v = r.rects;
    while (*pos < v.size() && v[*pos].bottom <= y0) ++*pos;
    for (size_t i = *pos; i < v.size() && v[i].top <= y0; ++i) {
        out->push_back(v[i].left);
        out->push_back(v[i].right);
    }
}

// The top and bottom edges of r's bands in ascending order, each once. A list that does not come
// out in order (no region built here makes one) is sorted.
void band_edges(const W16REGION& r, std::vector<int>* out) {
    out->clear();
    out->reserve(r.rects.size() * 2);
    bool sorted = true;
    for (const RECT& x : r.rects) {
        if (!out->empty() && out->back() == x.bottom && (*out)[out->size() - 2] == x.top) continue;
        if (!out->empty() && x.top < out->back()) sorted = false;
        out->push_back(x.top);
        out->push_back(x.bottom);
    }
    if (!sorted) std::sort(out->begin(), out->end());
}

bool keep(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Combines two sorted interval lists.
void combine_intervals(const std::vector<int>& a, const std::vector<int>& b, int mode,
                       std::vector<int>* out) {
    out->clear();
    size_t i = 0, j = 0;
    bool ina = false, inb = false, in = false;
    while (i < a.size() || j < b.size()) {
        int x = INT32_MAX;
        if (i < a.size()) x = a[i];
        if (j < b.size() && b[j] < x) x = b[j];
        while (i < a.size() && a[i] == x) {
            ina = !ina;
            ++i;
        }
        while (j < b.size() && b[j] == x) {
            inb = !inb;
            ++j;
        }
        bool now = keep(mode, ina, inb);
        if (now != in) {
            out->push_back(x);
            in = now;
        }
    }
}

// Appends a band of intervals over [y0, y1), merging it into the previous band when that one ends
// at y0 with the same intervals.
void emit_band(std::vector<RECT>* out, size_t* last_band, int y0, int y1,
               const std::vector<int>& iv) {
    if (iv.empty()) return;
    size_t n = iv.size() / 2;
    if (*last_band < out->size() && (*out)[*last_band].bottom == y0 &&
        out->size() - *last_band == n) {
        bool same = true;
        for (size_t k = 0; k < n && same; ++k)
            same = (*out)[*last_band + k].left == iv[2 * k] &&
                   (*out)[*last_band + k].right == iv[2 * k + 1];
        if (same) {
            for (size_t k = *last_band; k < out->size(); ++k) (*out)[k].bottom = y1;
            return;
        }
    }
    *last_band = out->size();
    for (size_t k = 0; k < n; ++k) out->push_back(RECT{iv[2 * k], y0, iv[2 * k + 1], y1});
}

} // namespace

void rgn_set_rect(W16REGION* r, int l, int t, int rr, int b) {
    r->rects.clear();
    if (l > rr) std::swap(l, rr);
    if (t > b) std::swap(t, b);
    if (l < rr && t < b) r->rects.push_back(RECT{l, t, rr, b});
}

void rgn_combine(W16REGION* dst, const W16REGION& a, const W16REGION& b, int mode) {
    if (mode == RGN_COPY) {
        W16REGION c = a;
        *dst = c;
        return;
    }
    // The band edges of both regions in order: each region's edges already come in order in its
    // banded form, so the two lists are merged rather than sorted (a region of many thousand
    // bands combined again for every clip change made sorting most of a drawing's time).
    std::vector<int> ea, eb, ys;
    band_edges(a, &ea);
    band_edges(b, &eb);
    ys.reserve(ea.size() + eb.size());
    std::merge(ea.begin(), ea.end(), eb.begin(), eb.end(), std::back_inserter(ys));
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<RECT> out;
    std::vector<int> ia, ib, ir;
    size_t pa = 0, pb = 0, last = SIZE_MAX;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        band_intervals(a, &pa, ys[k], &ia);
        band_intervals(b, &pb, ys[k], &ib);
        combine_intervals(ia, ib, mode, &ir);
        emit_band(&out, &last, ys[k], ys[k + 1], ir);
    }
    dst->rects.swap(out);
}

void rgn_from_rows(W16REGION* r, int top, const std::vector<std::vector<int>>& rows) {
    std::vector<RECT> out;
    size_t last = SIZE_MAX;
    for (size_t i = 0; i < rows.size(); ++i)
        emit_band(&out, &last, top + (int)i, top + (int)i + 1, rows[i]);
    r->rects.swap(out);
}

void rgn_offset(W16REGION* r, int dx, int dy) {
    for (RECT& x : r->rects) OffsetRect(&x, dx, dy);
}

void rgn_box(const W16REGION& r, RECT* box) {
    if (r.rects.empty()) {
        SetRectEmpty(box);
        return;
    }
    RECT b = r.rects.front();
    for (const RECT& x : r.rects) {
        if (x.left < b.left) b.left = x.left;
        if (x.right > b.right) b.right = x.right;
    }
    b.bottom = r.rects.back().bottom;
    *box = b;
}

int rgn_type(const W16REGION& r) {
    if (r.rects.empty()) return NULLREGION;
    return r.rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool rgn_contains(const W16REGION& r, int x, int y) {
    for (const RECT& b : r.rects) {
        if (b.top > y) break;
        if (y < b.bottom && x >= b.left && x < b.right) return true;
    }
    return false;
}

// ---- the GDI calls ----

W16EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_REGION;
    rgn_set_rect(&o->rgn, left, top, right, bottom);
    return gdi_add(o);
}

W16EXPORT HRGN CreateRectRgnIndirect(LPCRECT r) {
    if (!r) return 0;
    return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

W16EXPORT void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (o) rgn_set_rect(&o->rgn, left, top, right, bottom);
}

// dst may be a or b. RGN_COPY takes a alone.
W16EXPORT int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    W16GDIOBJ* d = gdi_obj(dst, GK_REGION);
    W16GDIOBJ* oa = gdi_obj(a, GK_REGION);
    W16GDIOBJ* ob = mode == RGN_COPY ? oa : gdi_obj(b, GK_REGION);
    if (!d || !oa || !ob || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    rgn_combine(&d->rgn, oa->rgn, ob->rgn, mode);
    return rgn_type(d->rgn);
}

W16EXPORT int OffsetRgn(HRGN rgn, int dx, int dy) {
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!o) return ERROR;
    rgn_offset(&o->rgn, dx, dy);
    return rgn_type(o->rgn);
}

W16EXPORT BOOL PtInRegion(HRGN rgn, int x, int y) {
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    return o && rgn_contains(o->rgn, x, y);
}

// Whether any part of the rectangle lies in the region.
W16EXPORT BOOL RectInRegion(HRGN rgn, LPCRECT r) {
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!o || !r) return FALSE;
    RECT x;
    for (const RECT& b : o->rgn.rects)
        if (IntersectRect(&x, &b, r)) return TRUE;
    return FALSE;
}

W16EXPORT BOOL EqualRgn(HRGN a, HRGN b) {
    W16GDIOBJ* oa = gdi_obj(a, GK_REGION);
    W16GDIOBJ* ob = gdi_obj(b, GK_REGION);
    if (!oa || !ob) return ERROR;
    if (oa->rgn.rects.size() != ob->rgn.rects.size()) return FALSE;
    for (size_t i = 0; i < oa->rgn.rects.size(); ++i)
        if (!EqualRect(&oa->rgn.rects[i], &ob->rgn.rects[i])) return FALSE;
    return TRUE;
}

W16EXPORT int GetRgnBox(HRGN rgn, LPRECT r) {
    W16GDIOBJ* o = gdi_obj(rgn, GK_REGION);
    if (!o || !r) return ERROR;
    rgn_box(o->rgn, r);
    return rgn_type(o->rgn);
}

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
