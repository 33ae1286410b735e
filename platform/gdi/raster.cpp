// The raster core: pens and brushes realised for a DC, spans and pixels drawn through the DC's
// clip rectangles under the 16 binary raster operations, and lines that leave out their last pixel.
// Patterns are anchored to the surface at the brush origin, as display drivers anchored them.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include "gdi_private.h"

namespace {

// Rows of the six hatch styles: bit x of row y set where the hatch line runs.
const uint8_t k_hatch[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                      // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

// On and off runs of the styled pens, in pixels, starting with a run that draws.
const int k_dash[] = {18, 6};
const int k_dot[] = {3, 3};
const int k_dashdot[] = {9, 6, 3, 6};
const int k_dashdotdot[] = {9, 3, 3, 3, 3, 3};

// Whether position pos of the style's pattern draws with the pen (else it is a gap).
bool style_on(int style, int pos) {
    const int* runs;
    int n;
    switch (style) {
    case PS_DASH:
        runs = k_dash;
        n = 2;
        break;
    case PS_DOT:
        runs = k_dot;
        n = 2;
        break;
    case PS_DASHDOT:
        runs = k_dashdot;
        n = 4;
        break;
    case PS_DASHDOTDOT:
        runs = k_dashdotdot;
        n = 6;
        break;
    default: return true;
    }
    int total = 0;
    for (int i = 0; i < n; ++i) total += runs[i];
    pos %= total;
    for (int i = 0; i < n; ++i) {
        if (pos < runs[i]) return (i & 1) == 0;
        pos -= runs[i];
    }
    return true;
}

// Draws [x0, x1) of row y (already clipped) with the brush.
void row_op(W16SURFACE* s, int y, int x0, int x1, const W16RBRUSH& b, int rop2) {
    size_t base = (size_t)y * s->w;
    uint32_t m = s->mask();
    if (b.solid) {
        if (rop2 == R2_COPYPEN && !s->indexed()) {
            std::fill(s->px.begin() + (long)(base + x0), s->px.begin() + (long)(base + x1), b.v);
            return;
        }
        if (rop2 == R2_NOP) return;
        for (int x = x0; x < x1; ++x) s->put(base + x, gdi_rop2(rop2, b.v, s->get(base + x), m));
        return;
    }
    int py = ((y - b.orgy) & 7) * 8;
    for (int x = x0; x < x1; ++x) {
        int k = py + ((x - b.orgx) & 7);
        if (!((b.opaque >> k) & 1)) continue;
        s->put(base + x, gdi_rop2(rop2, b.pat[k], s->get(base + x), m));
    }
}

} // namespace

W16RBRUSH gdi_solid(uint32_t v) {
    W16RBRUSH b;
    b.null = false;
    b.solid = true;
    b.v = v;
    return b;
}

void gdi_realise_brush(W16DC* dc, HBRUSH h, W16RBRUSH* out) {
    *out = W16RBRUSH();
    W16GDIOBJ* o = gdi_obj(h, GK_BRUSH);
    if (!o || !dc->surf) return;
    W16SURFACE* s = dc->surf;
    out->orgx = dc->st.brushorg.x;
    out->orgy = dc->st.brushorg.y;
    switch (o->brush.lbStyle) {
    case BS_SOLID:
        if (gdi_dither_brush(dc, o->brush.lbColor, out)) return;
        *out = gdi_solid(gdi_dc_value(dc, o->brush.lbColor));
        return;
    case BS_HATCHED: {
        out->null = false;
        out->solid = false;
        uint32_t fg = gdi_dc_value(dc, o->brush.lbColor), bg = gdi_dc_value(dc, dc->st.bk);
        const uint8_t* rows = k_hatch[o->brush.lbHatch % 6];
        out->opaque = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = (rows[y] >> (7 - x)) & 1;
                out->pat[y * 8 + x] = on ? fg : bg;
                if (on || dc->st.bkmode == OPAQUE) out->opaque |= 1ull << (y * 8 + x);
            }
        return;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN: {
        if (!o->pattern || o->pattern->w <= 0 || o->pattern->h <= 0) return;
        out->null = false;
        out->solid = false;
        uint32_t fg = gdi_dc_value(dc, dc->st.text), bg = gdi_dc_value(dc, dc->st.bk);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint32_t c =
                    o->pattern
                        ->px[(size_t)(y % o->pattern->h) * o->pattern->w + (x % o->pattern->w)];
                // A monochrome pattern draws its black bits in the text colour and its white
                // bits in the background colour.
                if (o->pattern_mono)
                    out->pat[y * 8 + x] = c ? bg : fg;
                else
                    out->pat[y * 8 + x] = gdi_colour_value(s, gdi_colorref_of(c));
            }
        return;
    }
    default: return;
    }
}

void gdi_realise_pen(W16DC* dc, W16RPEN* out) {
    *out = W16RPEN();
    W16GDIOBJ* o = gdi_obj(dc->st.pen, GK_PEN);
    if (!o || o->pen.lopnStyle == PS_NULL || !dc->surf) return;
    out->null = false;
    out->v = gdi_dc_value(dc, o->pen.lopnColor);
    out->width = o->pen.lopnWidth.x <= 1 ? 1 : gdi_lx_to_dx_len(dc, o->pen.lopnWidth.x);
    if (out->width < 1) out->width = 1;
    out->style = o->pen.lopnStyle;
    // Styled pens are one pixel wide; wider ones draw solid, as in Windows.
    if (out->width > 1 && out->style != PS_INSIDEFRAME) out->style = PS_SOLID;
    out->bkv = gdi_dc_value(dc, dc->st.bk);
    out->bk_opaque = dc->st.bkmode == OPAQUE;
}

bool gdi_in_clip(W16DC* dc, int x, int y) {
    for (const RECT& r : gdi_dc_clip(dc)) {
        if (r.top > y) break;
        if (y < r.bottom && x >= r.left && x < r.right) return true;
    }
    return false;
}

void gdi_span(W16DC* dc, int y, int x0, int x1, const W16RBRUSH& b, int rop2) {
    if (b.null || x0 >= x1 || !dc->surf) return;
    for (const RECT& r : gdi_dc_clip(dc)) {
        if (r.top > y) break;
        if (y >= r.bottom) continue;
        int a = x0 > r.left ? x0 : r.left, e = x1 < r.right ? x1 : r.right;
        if (a < e) row_op(dc->surf, y, a, e, b, rop2);
    }
}

void gdi_fill_rect(W16DC* dc, RECT r, const W16RBRUSH& b, int rop2) {
    if (b.null || !dc->surf) return;
    for (const RECT& c : gdi_dc_clip(dc)) {
        RECT x;
        if (!IntersectRect(&x, &c, &r)) continue;
        for (int y = x.top; y < x.bottom; ++y) row_op(dc->surf, y, x.left, x.right, b, rop2);
    }
}

void gdi_plot(W16DC* dc, int x, int y, uint32_t v, int rop2) {
    if (!dc->surf || !gdi_in_clip(dc, x, y)) return;
    W16SURFACE* s = dc->surf;
    size_t i = (size_t)y * s->w + x;
    s->put(i, gdi_rop2(rop2, v, s->get(i), s->mask()));
}

void gdi_fill_rows(W16DC* dc, int top, const std::vector<std::vector<int>>& rows,
                   const W16RBRUSH& b, int rop2) {
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t k = 0; k + 1 < rows[i].size(); k += 2)
            gdi_span(dc, top + (int)i, rows[i][k], rows[i][k + 1], b, rop2);
}

void gdi_rows_add(W16ROWS* r, int y, int x0, int x1) {
    if (x0 >= x1) return;
    if (r->rows.empty()) r->top = y;
    if (y < r->top) {
        r->rows.insert(r->rows.begin(), (size_t)(r->top - y), std::vector<int>());
        r->top = y;
    }
    if ((size_t)(y - r->top) >= r->rows.size()) r->rows.resize((size_t)(y - r->top) + 1);
    std::vector<int>& row = r->rows[(size_t)(y - r->top)];
    row.push_back(x0);
    row.push_back(x1);
}

void gdi_rows_normalise(W16ROWS* r) {
    std::vector<std::pair<int, int>> iv;
    for (std::vector<int>& row : r->rows) {
        if (row.size() <= 2) continue; // one span is already in order
        iv.clear();
        for (size_t k = 0; k + 1 < row.size(); k += 2) iv.push_back({row[k], row[k + 1]});
        std::sort(iv.begin(), iv.end());
        row.clear();
        for (auto& p : iv) {
            if (!row.empty() && p.first <= row.back()) {
                if (p.second > row.back()) row.back() = p.second;
            } else {
                row.push_back(p.first);
                row.push_back(p.second);
            }
        }
    }
}

// The pixels of a line from (x0, y0) towards (x1, y1), the end left out, one call per pixel in
// order with its step number. The major axis steps one pixel at a time; the minor one follows
// the nearest integer, halves rounded towards the start. Only the steps whose major coordinate
// lies in [lo, hi) are walked (a line millions of pixels long reaching across a small window
// costs the window's pixels): the walk's state at the first of them comes from the step count,
// after i steps the minor coordinate having moved k = ceil((i * minor - major / 2) / major)
// times with the error term at major / 2 - i * minor + k * major.
template <class F>
static void walk_line(int x0, int y0, int x1, int y1, long long lo, long long hi, F&& fn) {
    long long dx = std::llabs((long long)x1 - x0), dy = std::llabs((long long)y1 - y0);
    bool xmajor = dx >= dy;
    long long major = xmajor ? dx : dy, minor = xmajor ? dy : dx;
    if (major == 0) return;
    long long a0 = xmajor ? x0 : y0, b0 = xmajor ? y0 : x0;
    int sa = (xmajor ? x1 >= x0 : y1 >= y0) ? 1 : -1, sb = (xmajor ? y1 >= y0 : x1 >= x0) ? 1 : -1;
    long long ia = sa > 0 ? lo - a0 : a0 - hi + 1, ib = sa > 0 ? hi - a0 : a0 - lo + 1;
    ia = std::max(ia, 0LL);
    ib = std::min(ib, major);
    if (ia >= ib) return;
    // ia * minor reaches major squared: 128-bit where a coordinate spans more than 2^31.
    long long e0 = major / 2;
    __int128 num = (__int128)ia * minor - e0;
    long long k = num <= 0 ? 0 : (long long)((num + major - 1) / major);
    long long err = (long long)(e0 - (__int128)ia * minor + (__int128)k * major);
    long long a = a0 + sa * ia, b = b0 + sb * k;
    for (long long i = ia; i < ib; ++i, a += sa) {
        fn((int)(xmajor ? a : b), (int)(xmajor ? b : a), i);
        err -= minor;
        if (err < 0) {
            b += sb;
            err += major;
        }
    }
}

// A one-pixel line, walked over the steps inside the DC's clip bound. The style position moves
// on by every pixel of the line, drawn or not (kept modulo 24, which every style's period
// divides).
static void thin_line(W16DC* dc, int x0, int y0, int x1, int y1, const W16RPEN& pen, int rop2,
                      int* pos) {
    long long dx = std::llabs((long long)x1 - x0), dy = std::llabs((long long)y1 - y0);
    long long start = *pos;
    *pos = (int)((start + std::max(dx, dy)) % 24);
    RECT cb;
    if (!gdi_dc_clip_bound(dc, &cb)) return;
    bool xmajor = dx >= dy;
    walk_line(x0, y0, x1, y1, xmajor ? cb.left : cb.top, xmajor ? cb.right : cb.bottom,
              [&](int x, int y, long long i) {
                  if (style_on(pen.style, (int)((start + i) % 24)))
                      gdi_plot(dc, x, y, pen.v, rop2);
                  else if (pen.bk_opaque)
                      gdi_plot(dc, x, y, pen.bkv, rop2);
              });
}

void gdi_line(W16DC* dc, int x0, int y0, int x1, int y1, const W16RPEN& pen, int rop2,
              int* style_pos) {
    if (pen.null || !dc->surf) return;
    if (pen.width <= 1) {
        int local = 0;
        thin_line(dc, x0, y0, x1, y1, pen, rop2, style_pos ? style_pos : &local);
        return;
    }
    // A wide line: a disc of the pen's width swept along it, ends included, drawn once per pixel.
    // The disc's row i covers the columns k with (k - c)^2 + (i - c)^2 <= (w / 2)^2, c = (w - 1) / 2:
    // doubled, (2k - (w - 1))^2 <= w^2 - (2i - (w - 1))^2, so each row's run comes from one integer
    // square root instead of a test of every column (a pen thousands of pixels wide drawing many
    // short segments spent seconds on the disc alone).
    W16ROWS rows;
    int w = pen.width, lo = -(w / 2);
    std::vector<int> from(w), to(w);
    for (int i = 0; i < w; ++i) {
        long long a = 2LL * i - (w - 1), m = (long long)w * w - a * a;
        from[i] = 1;
        to[i] = 0;
        if (m < 0) continue;
        long long r = (long long)std::sqrt((double)m);
        while (r * r > m) --r;
        while ((r + 1) * (r + 1) <= m) ++r;
        // |2k - (w - 1)| <= r: k from ceil((w - 1 - r) / 2) to floor((w - 1 + r) / 2).
        long long k0 = (w - 1 - r + 1) / 2, k1 = (w - 1 + r) / 2;
        from[i] = lo + (int)k0;
        to[i] = lo + (int)k1;
    }
    // Every row of the disc holds pixels, and a row nearer the centre holds the rows beyond it;
    // the walk's y never turns back and its steps move by at most a pixel, so on each row the
    // discs of the pixels that reach it overlap or touch: the row is one run, from the least
    // left end to the greatest right end, kept without collecting every disc's run. Only the
    // rows inside the clip bound are kept, and only the pixels whose discs reach the bound along
    // the major axis are walked (the discs left out lie wholly outside it, and those kept still
    // overlap where they meet it).
    RECT cb;
    if (!gdi_dc_clip_bound(dc, &cb)) return;
    long long ya = (long long)std::min(y0, y1) + lo, n = std::llabs((long long)y1 - y0) + w;
    long long ra = std::max(ya, (long long)cb.top), rb = std::min(ya + n, (long long)cb.bottom);
    if (ra >= rb) return;
    std::vector<int> left((size_t)(rb - ra), INT_MAX), right((size_t)(rb - ra), INT_MIN);
    auto clamp = [](long long v) {
        return (int)std::max((long long)INT_MIN, std::min((long long)INT_MAX, v));
    };
    auto stamp = [&](int x, int y) {
        long long top = (long long)y + lo;
        long long i0 = std::max(0LL, ra - top), i1 = std::min((long long)w, rb - top);
        for (long long i = i0; i < i1; ++i) {
            size_t r = (size_t)(top + i - ra);
            left[r] = std::min(left[r], clamp((long long)x + from[(size_t)i]));
            right[r] = std::max(right[r], clamp((long long)x + to[(size_t)i] + 1));
        }
    };
    bool xmajor = std::llabs((long long)x1 - x0) >= std::llabs((long long)y1 - y0);
    long long L = xmajor ? cb.left : cb.top, H = xmajor ? cb.right : cb.bottom;
    walk_line(x0, y0, x1, y1, L - lo - w + 1, H - lo, [&](int x, int y, long long) { stamp(x, y); });
    stamp(x1, y1);
    rows.top = (int)ra;
    rows.rows.resize((size_t)(rb - ra));
    for (size_t r = 0; r < rows.rows.size(); ++r)
        if (left[r] < right[r]) rows.rows[r] = {left[r], right[r]};
    gdi_fill_rows(dc, rows.top, rows.rows, gdi_solid(pen.v), rop2);
}

int gdi_rop3_to_rop2(DWORD rop) {
    uint32_t code = (rop >> 16) & 0xFF, r2 = 0;
    for (int p = 0; p < 2; ++p)
        for (int d = 0; d < 2; ++d)
            if ((code >> (p * 4 + d)) & 1) r2 |= 1u << (p * 2 + d);
    return (int)r2 + 1;
}

bool gdi_rop3_uses_src(DWORD rop) {
    uint32_t code = (rop >> 16) & 0xFF;
    return ((code >> 2) & 0x33) != (code & 0x33);
}

bool gdi_rop3_uses_pat(DWORD rop) {
    uint32_t code = (rop >> 16) & 0xFF;
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}
