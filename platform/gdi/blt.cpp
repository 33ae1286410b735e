// Block transfers: BitBlt and StretchBlt through one routine that samples the source, converts
// it to the destination's format (monochrome to colour by the destination's text and background
// colours, colour to monochrome by the source's background colour) and applies any ROP3 code.
// Shrinking follows the stretch mode; negative extents mirror. Only the part of the destination
// that is drawn is sampled.
#include <algorithm>
#include <cstdlib>
#include "gdi_private.h"

namespace {

// The destination value of a source pixel.
uint32_t convert(const W16SURFACE* src, uint32_t v, const W16SURFACE* dst, uint32_t fg, uint32_t bg,
                 uint32_t src_bk) {
    if (src->bits == 1 && dst->bits != 1) return v ? bg : fg;
    if (dst->bits == 1 && src->bits != 1) {
        // DIB sources (no source DC) turn white by brightness, DC sources by their background.
        if (src_bk == 0xFFFFFFFF) return gdi_colour_value(dst, gdi_colorref_of(v & 0xFFFFFF));
        return v == src_bk ? 0xFFFFFF : 0;
    }
    if (src->indexed() && dst->indexed() && src->pal == dst->pal) return v;
    if (!src->indexed() && !dst->indexed()) return v;
    uint32_t rgb = src->indexed() ? src->pal[v & src->mask()] : v;
    return gdi_colour_value(dst, gdi_colorref_of(rgb));
}

// Source positions [from[k], to[k]) that make up destination positions first + k of n, for a
// source span of m pixels starting at s0, mirrored when asked; count positions from first.
void sample_map(int n, int m, int s0, bool mirror, int first, int count, std::vector<int>* from,
                std::vector<int>* to) {
    from->resize((size_t)count);
    to->resize((size_t)count);
    for (int k = 0; k < count; ++k) {
        int64_t i = first + k;
        int a = (int)(i * m / n), b = (int)((i + 1) * m / n);
        if (b <= a) b = a + 1;
        if (n >= m) a = (int)((2 * i + 1) * m / (2 * (int64_t)n)), b = a + 1;
        if (mirror) {
            int t = m - b;
            b = m - a;
            a = t;
        }
        (*from)[(size_t)k] = s0 + a;
        (*to)[(size_t)k] = s0 + b;
    }
}

// The part of the destination rectangle that is drawn: the bounding box of its overlap with the
// clip rectangles (which lie inside the surface); false when nothing is drawn.
bool drawn_area(W16DC* dst, const RECT& dr, RECT* drawn) {
    bool any = false;
    for (const RECT& c : gdi_dc_clip(dst)) {
        RECT x;
        if (!IntersectRect(&x, &c, &dr)) continue;
        if (!any)
            *drawn = x;
        else
            UnionRect(drawn, drawn, &x);
        any = true;
    }
    return any;
}

// A span that reaches back from *pos by a negative *len, turned into the same pixels reached
// forward from its other end.
void reach_forward(int* pos, int* len) {
    if (*len >= 0) return;
    *pos += *len;
    *len = -*len;
}

} // namespace

// Transfers src pixels (sx, sy, sw, sh: source pixels) onto the device rectangle (dx, dy, dw, dh)
// of dst under rop; src_bk is the source DC's background value. A rectangle lies between its
// corners (x, y) and (x + w, y + h), so a negative extent reaches back from x; when the signs of
// the two extents differ the image is mirrored.
bool gdi_blt(W16DC* dst, int dx, int dy, int dw, int dh, const W16SURFACE* src, int sx, int sy,
             int sw, int sh, uint32_t src_bk, DWORD rop, int stretch_mode) {
    W16SURFACE* d = dst->surf;
    if (!d || !dw || !dh) return true;
    bool uses_src = gdi_rop3_uses_src(rop);
    if (uses_src && (!src || !sw || !sh)) return false;
    bool mx = uses_src && ((dw < 0) != (sw < 0)), my = uses_src && ((dh < 0) != (sh < 0));
    reach_forward(&dx, &dw);
    reach_forward(&dy, &dh);
    reach_forward(&sx, &sw);
    reach_forward(&sy, &sh);
    // The destination rectangle on the surface, in 64 bits so that huge extents cannot overflow,
    // cut to the surface: only what is drawn is sampled, so time and memory follow the drawn
    // area, not the size asked for.
    int64_t left = (int64_t)dx + dst->origin.x, top = (int64_t)dy + dst->origin.y;
    RECT dr{(int)std::max<int64_t>(left, 0), (int)std::max<int64_t>(top, 0),
            (int)std::min<int64_t>(left + dw, d->w), (int)std::min<int64_t>(top + dh, d->h)};
    if (dr.left >= dr.right || dr.top >= dr.bottom) return true;
    W16RBRUSH pat;
    bool uses_pat = gdi_rop3_uses_pat(rop);
    if (uses_pat) gdi_realise_brush(dst, dst->st.brush, &pat);
    if (uses_pat && pat.null) pat = gdi_solid(0);
    uint32_t m = d->mask();
    if (!uses_src) {
        gdi_fill_rect(dst, dr, uses_pat ? pat : gdi_solid(0), gdi_rop3_to_rop2(rop));
        return true;
    }
    RECT drawn;
    if (!drawn_area(dst, dr, &drawn)) return true;
    int bw = drawn.right - drawn.left, bh = drawn.bottom - drawn.top;
    uint32_t fg = gdi_dc_value(dst, dst->st.text), bg = gdi_dc_value(dst, dst->st.bk);
    std::vector<int> fx, tx, fy, ty;
    sample_map(dw, sw, sx, mx, (int)(drawn.left - left), bw, &fx, &tx);
    sample_map(dh, sh, sy, my, (int)(drawn.top - top), bh, &fy, &ty);
    // The converted source is gathered first, so a transfer within one surface reads the pixels
    // as they were before it.
    std::vector<uint32_t> buf((size_t)bw * bh);
    std::vector<uint8_t> ok((size_t)bw * bh, 0);
    for (int j = 0; j < bh; ++j) {
        for (int i = 0; i < bw; ++i) {
            uint32_t acc = 0;
            bool any = false;
            int y0 = fy[(size_t)j], y1 = ty[(size_t)j], x0 = fx[(size_t)i], x1 = tx[(size_t)i];
            if (stretch_mode == COLORONCOLOR || (y1 - y0 == 1 && x1 - x0 == 1)) {
                y1 = y0 + 1;
                x1 = x0 + 1;
            }
            for (int y = y0; y < y1 && y < y0 + 64; ++y) {
                if (y < 0 || y >= src->h) continue;
                for (int x = x0; x < x1 && x < x0 + 64; ++x) {
                    if (x < 0 || x >= src->w) continue;
                    if (!src->hole.empty() && src->hole[(size_t)y * src->w + x]) continue;
                    uint32_t v = src->get((size_t)y * src->w + x);
                    if (!any)
                        acc = v;
                    else if (stretch_mode == WHITEONBLACK)
                        acc |= v;
                    else
                        acc &= v;
                    any = true;
                }
            }
            if (!any) continue;
            buf[(size_t)j * bw + i] = convert(src, acc, d, fg, bg, src_bk);
            ok[(size_t)j * bw + i] = 1;
        }
    }
    bool plain = (rop == SRCCOPY);
    for (const RECT& c : gdi_dc_clip(dst)) {
        RECT x;
        if (!IntersectRect(&x, &c, &dr)) continue;
        for (int y = x.top; y < x.bottom; ++y) {
            size_t row = (size_t)y * d->w;
            size_t b = (size_t)(y - drawn.top) * bw;
            int py = ((y - pat.orgy) & 7) * 8;
            for (int xx = x.left; xx < x.right; ++xx) {
                size_t k = b + (size_t)(xx - drawn.left);
                if (!ok[k]) continue;
                if (plain) {
                    d->put(row + xx, buf[k]);
                    continue;
                }
                uint32_t p = 0;
                if (uses_pat) p = pat.solid ? pat.v : pat.pat[py + ((xx - pat.orgx) & 7)];
                d->put(row + xx, gdi_rop3(rop, p, buf[k], d->get(row + xx), m));
            }
        }
    }
    return true;
}

namespace {

// The source a blit reads under the destination's background mode: with NEWTRANSPARENT a copy
// of the source whose pixels of the destination's background colour are holes, which the blit
// passes over; otherwise the source itself.
const W16SURFACE* blt_source(const W16DC* dst, const W16SURFACE* src, W16SURFACE* copy) {
    if (dst->st.bkmode != NEWTRANSPARENT) return src;
    *copy = *src;
    uint32_t key = gdi_rgb_of(dst->st.bk & 0xFFFFFF);
    copy->hole.resize(copy->px.size(), 0);
    for (size_t i = 0; i < copy->px.size(); ++i)
        if ((copy->px[i] & 0xFFFFFF) == key) copy->hole[i] = 1;
    return copy;
}

} // namespace

W16EXPORT BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws,
                          int hs, DWORD rop) {
    W16DC* dst = gdi_dc(hdst);
    if (!dst) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdst)) {
        if (!gdi_rop3_uses_src(rop)) return PatBlt(hdst, x, y, w, h, rop);
        gdi_mf_blt(mf, x, y, w, h, gdi_dc(hsrc), xs, ys, ws, hs, rop, true);
        return TRUE;
    }
    POINT d0 = gdi_lp_to_dp(dst, POINT{x, y}), d1 = gdi_lp_to_dp(dst, POINT{x + w, y + h});
    if (!gdi_rop3_uses_src(rop))
        return gdi_blt(dst, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, nullptr, 0, 0, 0, 0, 0, rop,
                       dst->st.stretch);
    W16DC* src = gdi_dc(hsrc);
    if (!src || !src->surf) return FALSE;
    POINT s0 = gdi_lp_to_dp(src, POINT{xs, ys}), s1 = gdi_lp_to_dp(src, POINT{xs + ws, ys + hs});
    s0.x += src->origin.x;
    s0.y += src->origin.y;
    s1.x += src->origin.x;
    s1.y += src->origin.y;
    // A screen DC reads what the screen shows there, windows above included, as in Windows.
    W16SURFACE copy;
    const W16SURFACE* from = blt_source(dst, src->surf, &copy);
    return gdi_blt(dst, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, from, s0.x, s0.y, s1.x - s0.x,
                   s1.y - s0.y, gdi_dc_value(src, src->st.bk), rop, dst->st.stretch);
}

W16EXPORT BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, DWORD rop) {
    W16DC* dst = gdi_dc(hdst);
    W16DC* src = hsrc ? gdi_dc(hsrc) : nullptr;
    if (!dst) return FALSE;
    if (W16MFREC* mf = gdi_mf(hdst)) {
        if (!gdi_rop3_uses_src(rop)) return PatBlt(hdst, x, y, w, h, rop);
        gdi_mf_blt(mf, x, y, w, h, src, xs, ys, w, h, rop, false);
        return TRUE;
    }
    // The source keeps the destination's size in device pixels, whatever its own mapping.
    POINT d0 = gdi_lp_to_dp(dst, POINT{x, y}), d1 = gdi_lp_to_dp(dst, POINT{x + w, y + h});
    if (!gdi_rop3_uses_src(rop))
        return gdi_blt(dst, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, nullptr, 0, 0, 0, 0, 0, rop,
                       COLORONCOLOR);
    if (!src || !src->surf) return FALSE;
    POINT s0 = gdi_lp_to_dp(src, POINT{xs, ys});
    int dw = d1.x - d0.x, dh = d1.y - d0.y;
    W16SURFACE copy;
    const W16SURFACE* from = blt_source(dst, src->surf, &copy);
    return gdi_blt(dst, d0.x, d0.y, dw, dh, from, s0.x + src->origin.x, s0.y + src->origin.y, dw,
                   dh, gdi_dc_value(src, src->st.bk), rop, COLORONCOLOR);
}
