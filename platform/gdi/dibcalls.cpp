// The DIB calls: SetDIBitsToDevice, StretchDIBits, SetDIBits, GetDIBits, CreateDIBitmap and
// CreateDIBPatternBrush. Source rows of a bottom-up DIB are counted from the bottom, as Windows
// counts them; a DIB whose header or sizes do not fit its data draws nothing and answers 0.
#include <cstring>
#include <unordered_map>
#include "gdi_private.h"

namespace {

// Width and height from a BITMAPINFOHEADER or BITMAPCOREHEADER alone.
bool header_size(const void* h, int* w, int* ht) {
    const uint8_t* p = (const uint8_t*)h;
    if (!p) return false;
    uint32_t size = gdi_rd32(p);
    if (size == 12) {
        *w = (int)gdi_rd16(p + 4);
        *ht = (int)gdi_rd16(p + 6);
    } else if (size >= 40) {
        const BITMAPINFOHEADER* b = (const BITMAPINFOHEADER*)h;
        *w = b->biWidth;
        *ht = b->biHeight < 0 ? -b->biHeight : b->biHeight;
    } else {
        return false;
    }
    return *w > 0 && *ht > 0 && (int64_t)*w * *ht <= 64ll * 1024 * 1024;
}

// The colour value a DIB colour takes on the bitmap's surface.
uint32_t on_surface(W16SURFACE* s, uint32_t rgb) {
    if (!s->indexed() && s->bits != 1 && s->bits != 4 && s->bits != 8) return rgb;
    return gdi_colour_value(s, gdi_colorref_of(rgb));
}

// A source background value that makes colour-to-monochrome conversion go by brightness.
const uint32_t k_by_brightness = 0xFFFFFFFF;

// Reads the header and decodes scan lines start .. start + *lines - 1 (the bits hold only those;
// an RLE image must be given whole); *lines is cut to the image.
bool decode_band(W16DC* dc, const BITMAPINFO* bmi, UINT usage, UINT start, UINT* lines,
                 const void* bits, W16DIBINFO* di, W16SURFACE* src) {
    if (!*lines || !gdi_dib_info(bmi, gdi_avail(bmi), usage, dc, di)) return false;
    if (start >= (UINT)di->h) return false;
    if (*lines > (UINT)di->h - start) *lines = (UINT)di->h - start;
    W16DIBINFO band = *di;
    if (di->compression == BI_RGB)
        band.h = (int)*lines;
    else if (start != 0 || *lines != (UINT)di->h)
        return false;
    return gdi_dib_decode(band, bits, gdi_avail(bits), band.h, src);
}

} // namespace

W16EXPORT int StretchDIBits(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                            const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
    W16DC* dc = gdi_dc(hdc);
    W16DIBINFO di;
    if (!dc || !gdi_dib_info(bmi, gdi_avail(bmi), usage, dc, &di)) return 0;
    if (W16MFREC* mf = gdi_mf(hdc)) {
        gdi_mf_dib(mf, META_STRETCHDIB,
                   {(int)(rop & 0xFFFF), (int)(rop >> 16), (int)usage, hs, ws, ys, xs, h, w, y, x},
                   bmi, bits, usage, 0);
        return hs < 0 ? -hs : hs;
    }
    if (gdi_printer_fail_stretch(dc)) return 0;
    W16SURFACE src;
    if (!gdi_dib_decode(di, bits, gdi_avail(bits), di.h, &src)) return 0;
    POINT d0 = gdi_lp_to_dp(dc, POINT{x, y}), d1 = gdi_lp_to_dp(dc, POINT{x + w, y + h});
    int sy = di.topdown ? ys : di.h - ys - hs;
    if (!gdi_blt(dc, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, &src, xs, sy, ws, hs, k_by_brightness,
                 rop, dc->st.stretch))
        return 0;
    return hs < 0 ? -hs : hs;
}

// Draws scan lines start .. start + lines - 1 of the DIB (the bits hold only those), the part of
// them inside the source rectangle (xs, ys, w, h), at (x, y); answers the lines drawn.
W16EXPORT int SetDIBitsToDevice(HDC hdc, int x, int y, int w, int h, int xs, int ys, UINT start,
                                UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
    W16DC* dc = gdi_dc(hdc);
    W16DIBINFO di;
    W16SURFACE src;
    if (!dc || !decode_band(dc, bmi, usage, start, &lines, bits, &di, &src)) return 0;
    if (W16MFREC* mf = gdi_mf(hdc)) {
        gdi_mf_dib(mf, META_SETDIBTODEV, {(int)usage, (int)lines, (int)start, ys, xs, h, w, y, x},
                   bmi, bits, usage, (int)lines);
        return (int)lines;
    }
    POINT d = gdi_lp_to_dp(dc, POINT{x, y});
    // Row r of the DIB (from the bottom, or the top for a top-down DIB) lies at band row
    // (lines - 1 - (r - start)) (or r - start) and goes to device row d.y + (ys + h - 1 - r)
    // (or d.y + r - ys).
    int r0 = ys > (int)start ? ys : (int)start;
    int r1 = ys + h < (int)(start + lines) ? ys + h : (int)(start + lines);
    if (r0 >= r1) return (int)lines;
    int band_top = di.topdown ? r0 - (int)start : (int)lines - 1 - (r1 - 1 - (int)start);
    int dev_top = di.topdown ? d.y + r0 - ys : d.y + (ys + h - r1);
    gdi_blt(dc, d.x, dev_top, w, r1 - r0, &src, xs, band_top, w, r1 - r0, k_by_brightness, SRCCOPY,
            COLORONCOLOR);
    return (int)lines;
}

// Sets scan lines start .. start + lines - 1 (from the bottom) of the bitmap from the DIB.
W16EXPORT int SetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, const void* bits,
                        const BITMAPINFO* bmi, UINT usage) {
    W16DC* dc = hdc ? gdi_dc(hdc) : nullptr;
    W16GDIOBJ* o = gdi_obj(bm, GK_BITMAP);
    W16DIBINFO di;
    W16SURFACE src;
    if (!o || !decode_band(dc, bmi, usage, start, &lines, bits, &di, &src)) return 0;
    W16SURFACE* s = o->surf;
    // Colours are matched once each: against the DC's realized palette on a palette screen's
    // bitmap, as Windows matches a DIB, else against the surface's own colours.
    std::unordered_map<uint32_t, uint32_t> values;
    auto value = [&](uint32_t rgb) {
        auto it = values.find(rgb);
        if (it != values.end()) return it->second;
        uint32_t v;
        if (!gdi_dib_palette_value(dc, s, rgb, &v)) v = on_surface(s, rgb);
        values.emplace(rgb, v);
        return v;
    };
    for (UINT i = 0; i < lines; ++i) {
        int r = (int)(start + i);
        int brow = di.topdown ? r : s->h - 1 - r;
        int srow = di.topdown ? (int)i : (int)lines - 1 - (int)i;
        if (brow < 0 || brow >= s->h) continue;
        for (int x = 0; x < s->w && x < src.w; ++x) {
            size_t k = (size_t)srow * src.w + x;
            if (src.hole.empty() || !src.hole[k]) s->put((size_t)brow * s->w + x, value(src.px[k]));
        }
    }
    return (int)lines;
}

// Copies scan lines start .. start + lines - 1 (from the bottom) of the bitmap into DIB rows of
// the depth bmi asks for (1, 4, 8 or 24 bits), filling in its header and colour table. With no
// bits, only the header and table are filled in.
W16EXPORT int GetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, void* bits, BITMAPINFO* bmi,
                        UINT usage) {
    W16GDIOBJ* o = gdi_obj(bm, GK_BITMAP);
    if (!o || !bmi || bmi->bmiHeader.biSize < 40 ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return 0;
    (void)hdc;
    W16SURFACE* s = o->surf;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    int depth = h.biBitCount ? h.biBitCount : (s->bits == 24 ? 24 : s->bits);
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return 0;
    bool topdown = h.biHeight < 0;
    h.biWidth = s->w;
    h.biHeight = topdown ? -s->h : s->h;
    h.biPlanes = 1;
    h.biBitCount = (WORD)depth;
    h.biCompression = BI_RGB;
    size_t stride = (((size_t)s->w * depth + 31) / 32) * 4;
    h.biSizeImage = (DWORD)(stride * s->h);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    uint32_t table[256];
    int n = gdi_dib_table(depth, s, table);
    uint8_t* colors = (uint8_t*)bmi + h.biSize;
    for (int i = 0; i < n; ++i) {
        if (usage == DIB_PAL_COLORS) {
            colors[i * 2] = (uint8_t)i;
            colors[i * 2 + 1] = (uint8_t)(i >> 8);
        } else {
            colors[i * 4] = (uint8_t)table[i];
            colors[i * 4 + 1] = (uint8_t)(table[i] >> 8);
            colors[i * 4 + 2] = (uint8_t)(table[i] >> 16);
            colors[i * 4 + 3] = 0;
        }
    }
    if (!bits) return s->h;
    if (start >= (UINT)s->h) return 0;
    if (lines > (UINT)s->h - start) lines = (UINT)s->h - start;
    std::vector<uint32_t> rgb((size_t)s->w);
    for (UINT i = 0; i < lines; ++i) {
        int r = (int)(start + i);
        int brow = topdown ? r : s->h - 1 - r;
        for (int x = 0; x < s->w; ++x) {
            size_t k = (size_t)brow * s->w + x;
            rgb[(size_t)x] = s->indexed() ? s->pal[s->idx[k]] : s->px[k];
        }
        uint8_t* row = (uint8_t*)bits + (size_t)i * stride;
        memset(row, 0, stride);
        if (depth == 8 && s->indexed() && s->npal == 256) {
            for (int x = 0; x < s->w; ++x) row[x] = s->idx[(size_t)brow * s->w + x];
            continue;
        }
        gdi_dib_encode_row(rgb.data(), s->w, depth, table, n, row);
    }
    return (int)lines;
}

// A bitmap of the DC's format from a DIB header, its bits set when init holds CBM_INIT.
W16EXPORT HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bih, DWORD init, const void* bits,
                                 const BITMAPINFO* bmi, UINT usage) {
    int w, h;
    if (!header_size(bih, &w, &h)) return 0;
    HDC use = hdc ? hdc : 0;
    HBITMAP bm;
    if (use) {
        bm = CreateCompatibleBitmap(use, w, h);
    } else {
        bm = gdi_make_bitmap(w, h, gdi_screen()->bits);
    }
    if (!bm) return 0;
    if ((init & CBM_INIT) && bits && bmi) {
        W16DIBINFO di;
        if (!gdi_dib_info(bmi, gdi_avail(bmi), usage, hdc ? gdi_dc(hdc) : nullptr, &di) ||
            SetDIBits(hdc, bm, 0, (UINT)di.h, bits, bmi, usage) == 0) {
            DeleteObject(bm);
            return 0;
        }
    }
    return bm;
}

// A pattern brush from a packed DIB in global memory (header, colour table and bits), checked
// against the block's size; DIB_PAL_COLORS tables go through the default palette.
W16EXPORT HBRUSH CreateDIBPatternBrush(HGLOBAL dib, UINT usage) {
    const uint8_t* p = (const uint8_t*)GlobalLock(dib);
    if (!p) return 0;
    size_t avail = GlobalSize(dib);
    W16DIBINFO di;
    W16SURFACE* src = new W16SURFACE;
    bool ok = gdi_dib_info(p, avail, usage, nullptr, &di) &&
              gdi_dib_decode(di, p + di.header_size, avail - di.header_size, di.h, src);
    GlobalUnlock(dib);
    if (!ok) {
        delete src;
        return 0;
    }
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_BRUSH;
    o->brush = LOGBRUSH{BS_DIBPATTERN, usage, dib};
    o->pattern = src;
    o->pattern_mono = false;
    return gdi_add(o);
}
