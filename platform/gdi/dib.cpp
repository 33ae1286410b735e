// Device-independent bitmaps: reading a BITMAPINFO (or BITMAPCOREHEADER) with every size checked
// against what the data can hold, decoding 1-, 4-, 8-, 16-, 24- and 32-bit rows and RLE4/RLE8
// into a 24-bit surface, and encoding a surface back into DIB rows with a colour table.
//
// BITMAPINFOHEADER (40 bytes): 0 biSize, 4 biWidth, 8 biHeight (< 0: top-down), 12 biPlanes,
// 14 biBitCount, 16 biCompression, 20 biSizeImage, 24/28 resolution, 32 biClrUsed,
// 36 biClrImportant; then the colour table (RGBQUAD, or WORD palette indices for DIB_PAL_COLORS).
// BITMAPCOREHEADER (12 bytes): 0 bcSize, 4 bcWidth, 6 bcHeight, 8 bcPlanes, 10 bcBitCount; then
// RGBTRIPLEs.
#include <cstring>
#include "gdi_private.h"

// Bytes that can be read from p: up to the end of the global block holding it, or unknown
// (SIZE_MAX) for memory w16 did not hand out.
size_t gdi_avail(const void* p) {
    if (!p) return 0;
    DWORD h = GlobalHandle(p);
    if (!LOWORD(h)) return SIZE_MAX;
    const uint8_t* base = (const uint8_t*)GlobalLock(LOWORD(h));
    DWORD size = GlobalSize(LOWORD(h));
    GlobalUnlock(LOWORD(h));
    if (!base || (const uint8_t*)p < base || (const uint8_t*)p > base + size) return SIZE_MAX;
    return (size_t)(base + size - (const uint8_t*)p);
}

bool gdi_dib_info(const void* bmi, size_t avail, UINT usage, W16DC* dc, W16DIBINFO* di) {
    *di = W16DIBINFO();
    const uint8_t* p = (const uint8_t*)bmi;
    if (!p || avail < 12) return false;
    uint32_t size = gdi_rd32(p);
    int table_entry;
    if (size == 12) {
        di->w = (int)gdi_rd16(p + 4);
        di->h = (int)gdi_rd16(p + 6);
        if (gdi_rd16(p + 8) != 1) return false;
        di->bits = (int)gdi_rd16(p + 10);
        di->compression = BI_RGB;
        table_entry = 3;
    } else {
        if (size < 40 || size > 4096 || avail < size) return false;
        di->w = (int32_t)gdi_rd32(p + 4);
        int32_t h = (int32_t)gdi_rd32(p + 8);
        if (gdi_rd16(p + 12) != 1) return false;
        di->bits = (int)gdi_rd16(p + 14);
        di->compression = (int)gdi_rd32(p + 16);
        di->image_size = gdi_rd32(p + 20);
        di->ncolors = (int)gdi_rd32(p + 32);
        di->topdown = h < 0;
        if (h == INT32_MIN) return false;
        di->h = h < 0 ? -h : h;
        table_entry = 4;
    }
    if (di->w <= 0 || di->h <= 0 || di->w > 32767 || di->h > 32767 ||
        (int64_t)di->w * di->h > 64ll * 1024 * 1024)
        return false;
    switch (di->bits) {
    case 1:
    case 4:
    case 8:
    case 24: break;
    case 16:
    case 32:
        if (table_entry == 3) return false;
        break;
    default: return false;
    }
    if (di->compression == BI_RLE8   ? di->bits != 8 || di->topdown
        : di->compression == BI_RLE4 ? di->bits != 4 || di->topdown
                                     : di->compression != BI_RGB)
        return false;
    int full = di->bits <= 8 ? 1 << di->bits : 0;
    if (di->ncolors == 0 || table_entry == 3) di->ncolors = full;
    if (di->ncolors < 0 || di->ncolors > 256 || (full && di->ncolors > full)) return false;
    if (usage == DIB_PAL_COLORS)
        table_entry = 2;
    else if (usage != DIB_RGB_COLORS)
        return false;
    size_t table = (size_t)di->ncolors * table_entry;
    di->header_size = size + table;
    if (avail < di->header_size) return false;
    W16GDIOBJ* pal = dc ? gdi_obj(dc->st.palette, GK_PALETTE) : nullptr;
    for (int i = 0; i < di->ncolors && di->bits <= 8; ++i) {
        const uint8_t* e = p + size + (size_t)i * table_entry;
        if (usage == DIB_PAL_COLORS) {
            size_t k = gdi_rd16(e);
            if (pal && k < pal->palette.size()) {
                const PALETTEENTRY& pe = pal->palette[k];
                di->colors[i] = (uint32_t)pe.peRed << 16 | (uint32_t)pe.peGreen << 8 | pe.peBlue;
            }
        } else {
            di->colors[i] = (uint32_t)e[2] << 16 | (uint32_t)e[1] << 8 | e[0];
        }
    }
    di->stride = (((size_t)di->w * di->bits + 31) / 32) * 4;
    if (di->compression == BI_RGB)
        di->image_size = di->stride * di->h;
    else if (di->image_size == 0)
        return false; // an RLE image must say how long it is
    return true;
}

uint32_t gdi_row_pixel(const uint8_t* row, int x, int bits) {
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8: return row[x];
    case 16: {
        uint32_t c = gdi_rd16(row + x * 2);
        return (((c >> 10) & 31) * 255 / 31) << 16 | (((c >> 5) & 31) * 255 / 31) << 8 |
               ((c & 31) * 255 / 31);
    }
    case 32: return gdi_rd32(row + x * 4) & 0xFFFFFF;
    default: return (uint32_t)row[x * 3 + 2] << 16 | (uint32_t)row[x * 3 + 1] << 8 | row[x * 3];
    }
}

// Decodes one BI_RGB row into colours.
static void decode_row(const W16DIBINFO& di, const uint8_t* row, uint32_t* out) {
    for (int x = 0; x < di.w; ++x) {
        uint32_t v = gdi_row_pixel(row, x, di.bits);
        switch (di.bits) {
        case 1:
        case 4:
        case 8: out[x] = (int)v < di.ncolors ? di.colors[v] : 0; break;
        default: out[x] = v;
        }
    }
}

// Decodes RLE4/RLE8 data of at most n bytes; pixels the data skips are marked as holes, which
// leave the destination as it was.
// Every count is checked against the data and the image, and the end-of-bitmap code or the end
// of the data stops it.
static bool decode_rle(const W16DIBINFO& di, const uint8_t* p, size_t n, W16SURFACE* s) {
    bool rle4 = di.compression == BI_RLE4;
    int x = 0, y = 0; // y counts from the bottom
    s->hole.assign(s->px.size(), 1);
    auto put = [&](int v) {
        if (x < di.w && y < di.h) {
            size_t i = (size_t)(di.h - 1 - y) * di.w + x;
            s->px[i] = v < di.ncolors ? di.colors[v] : 0;
            s->hole[i] = 0;
        }
        ++x;
    };
    size_t i = 0;
    while (i + 1 < n) {
        int a = p[i], b = p[i + 1];
        i += 2;
        if (a > 0) {
            for (int k = 0; k < a && x < di.w; ++k) put(rle4 ? ((k & 1) ? b & 0xF : b >> 4) : b);
            continue;
        }
        if (b == 0) {
            x = 0;
            if (++y >= di.h) return true;
        } else if (b == 1) {
            return true;
        } else if (b == 2) {
            if (i + 1 >= n) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
            if (y >= di.h) return true;
        } else {
            size_t bytes = rle4 ? ((size_t)b + 1) / 2 : (size_t)b;
            if (i + bytes > n) return false;
            for (int k = 0; k < b; ++k)
                put(rle4 ? ((k & 1) ? p[i + k / 2] & 0xF : p[i + k / 2] >> 4) : p[i + k]);
            i += (bytes + 1) & ~(size_t)1;
        }
    }
    return true;
}

bool gdi_dib_decode(const W16DIBINFO& di, const void* bits, size_t avail, int rows, W16SURFACE* s) {
    if (!bits || rows <= 0 || rows > di.h) return false;
    s->w = di.w;
    s->h = rows;
    s->bits = 24;
    s->idx.clear();
    s->pal = nullptr;
    s->hole.clear();
    s->px.assign((size_t)di.w * rows, 0);
    const uint8_t* p = (const uint8_t*)bits;
    if (di.compression != BI_RGB) {
        if (rows != di.h) return false;
        return decode_rle(di, p, di.image_size < avail ? di.image_size : avail, s);
    }
    if (avail / di.stride < (size_t)rows) return false;
    for (int r = 0; r < rows; ++r) {
        int out = di.topdown ? r : rows - 1 - r;
        decode_row(di, p + (size_t)r * di.stride, s->px.data() + (size_t)out * di.w);
    }
    return true;
}

// The colour table GetDIBits gives a depth: black and white, the 16 VGA colours, the screen's
// system palette or the 20 static colours with a 6 x 6 x 6 cube; 24 bits have none.
int gdi_dib_table(int bits, W16SURFACE* like, uint32_t* table) {
    if (bits == 1) {
        table[0] = 0;
        table[1] = 0xFFFFFF;
        return 2;
    }
    if (bits == 4) {
        memcpy(table, gdi_vga_colours, sizeof gdi_vga_colours);
        return 16;
    }
    if (bits != 8) return 0;
    if (like && like->indexed() && like->npal == 256) {
        memcpy(table, like->pal, 256 * sizeof(uint32_t));
        return 256;
    }
    int n = 0;
    for (int i = 0; i < 10; ++i) table[n++] = gdi_static_colours[i];
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table[n++] =
                    (uint32_t)(r * 51) << 16 | (uint32_t)(g * 51) << 8 | (uint32_t)(b * 51);
    while (n < 246) table[n++] = 0;
    for (int i = 10; i < 20; ++i) table[n++] = gdi_static_colours[i];
    return 256;
}

// Encodes one top-down surface row into a DIB row of the depth, by the nearest table entry.
void gdi_dib_encode_row(const uint32_t* px, int w, int bits, const uint32_t* table, int n,
                        uint8_t* row) {
    int last_c = -1, last_i = 0;
    for (int x = 0; x < w; ++x) {
        uint32_t c = px[x] & 0xFFFFFF;
        if (bits == 24) {
            row[x * 3] = (uint8_t)c;
            row[x * 3 + 1] = (uint8_t)(c >> 8);
            row[x * 3 + 2] = (uint8_t)(c >> 16);
            continue;
        }
        int i = (int)c == last_c ? last_i : gdi_nearest_index(table, nullptr, n, c);
        last_c = (int)c;
        last_i = i;
        if (bits == 8)
            row[x] = (uint8_t)i;
        else if (bits == 4)
            row[x >> 1] |= (uint8_t)(i << ((x & 1) ? 0 : 4));
        else if (i)
            row[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
    }
}
