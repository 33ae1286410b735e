// Regions: banded lists of disjoint rectangles, combined band by band (AND, OR, XOR, DIFF, COPY),
// and the region calls of GDI on them. Every result is brought to the one canonical form, so two
// regions that cover the same pixels hold the same rectangles and EqualRgn is a plain comparison.
#include <algorithm>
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
    std::vector<int> ys;
    for (const RECT& r : a.rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const RECT& r : b.rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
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
