// Device-dependent bitmaps: CreateBitmap(Indirect), CreateCompatibleBitmap, and their bits as
// Windows lays them out (rows top-down, each padded to a word; 1 bit a pixel with 1 for white,
// 4 and 8 bits as system palette indices, 24 bits as blue, green, red).
#include <cstring>
#include "gdi_private.h"

namespace {

int row_bytes(int w, int bits) {
    return ((w * bits + 15) / 16) * 2;
}

// Reads the pixel at x of a packed row.
uint32_t unpack(const uint8_t* row, int x, int bits, const W16SURFACE* s) {
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFF : 0;
    case 4: {
        int i = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        return s->indexed() ? (uint32_t)i : gdi_system_palette()[i];
    }
    case 8: return s->indexed() ? row[x] : gdi_system_palette()[row[x]];
    case 16: {
        unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
        return (((v >> 10) & 31) * 255 / 31) << 16 | (((v >> 5) & 31) * 255 / 31) << 8 |
               ((v & 31) * 255 / 31);
    }
    case 32: return (uint32_t)row[x * 4 + 2] << 16 | (uint32_t)row[x * 4 + 1] << 8 | row[x * 4];
    default: return (uint32_t)row[x * 3 + 2] << 16 | (uint32_t)row[x * 3 + 1] << 8 | row[x * 3];
    }
}

void pack(uint8_t* row, int x, int bits, uint32_t v) {
    switch (bits) {
    case 1:
        if (v) row[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
        break;
    case 4: row[x >> 1] |= (uint8_t)((v & 0xF) << ((x & 1) ? 0 : 4)); break;
    case 8: row[x] = (uint8_t)v; break;
    case 16:
        row[x * 2] = (uint8_t)(((v >> 3) & 31) | ((((v >> 11) & 31) << 5) & 0xE0));
        row[x * 2 + 1] = (uint8_t)(((((v >> 11) & 31)) >> 3) | (((v >> 19) & 31) << 2));
        break;
    case 32:
        row[x * 4] = (uint8_t)v;
        row[x * 4 + 1] = (uint8_t)(v >> 8);
        row[x * 4 + 2] = (uint8_t)(v >> 16);
        row[x * 4 + 3] = 0;
        break;
    default:
        row[x * 3] = (uint8_t)v;
        row[x * 3 + 1] = (uint8_t)(v >> 8);
        row[x * 3 + 2] = (uint8_t)(v >> 16);
    }
}

} // namespace

// Bitmaps of 4 or 8 bits hold system palette indices, like the screen they are made for.
HBITMAP gdi_make_bitmap(int w, int h, int bits) {
    HBITMAP hb = gdi_new_bitmap(w, h, bits);
    W16GDIOBJ* o = gdi_obj(hb, GK_BITMAP);
    if (o && (bits == 4 || bits == 8)) {
        o->surf->idx.assign((size_t)w * h, 0);
        o->surf->pal = gdi_system_palette();
        o->surf->npal = bits == 4 ? 16 : 256;
    }
    return hb;
}

// A bitmap of planes x bits per pixel (1, 4, 8, 16, 24 or 32; 16 and 32 are kept as 24), with
// optional initial bits; zero sizes give the 1 x 1 monochrome bitmap.
W16EXPORT HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bits, const void* data) {
    if (w < 0 || h < 0 || planes < 1 || planes > 4) return 0;
    int depth = (int)(planes * bits);
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return 0;
    if (w == 0 || h == 0) return gdi_default_bitmap();
    int kept = depth == 16 || depth == 32 ? 24 : depth;
    HBITMAP hb = gdi_make_bitmap(w, h, kept);
    if (hb && data) {
        W16GDIOBJ* o = gdi_obj(hb, GK_BITMAP);
        o->surf->bits = depth;
        SetBitmapBits(hb, (DWORD)row_bytes(w, depth) * h, data);
        o->surf->bits = kept;
    }
    return hb;
}

W16EXPORT HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return 0;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

// The bitmap takes the format of the DC's surface: monochrome for a memory DC that holds a
// monochrome bitmap, the screen's format otherwise.
W16EXPORT HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || w < 0 || h < 0) return 0;
    if (w == 0 || h == 0) return gdi_default_bitmap();
    int bits = dc->kind == DC_MEMORY && dc->surf ? dc->surf->bits : gdi_screen()->bits;
    return gdi_make_bitmap(w, h, bits);
}

W16EXPORT HBITMAP CreateDiscardableBitmap(HDC hdc, int w, int h) {
    return CreateCompatibleBitmap(hdc, w, h);
}

// Copies up to count bytes of the bitmap's bits; answers the bytes copied.
W16EXPORT LONG GetBitmapBits(HBITMAP bm, LONG count, void* out) {
    W16GDIOBJ* o = gdi_obj(bm, GK_BITMAP);
    if (!o || count < 0 || (!out && count)) return 0;
    W16SURFACE* s = o->surf;
    int rb = row_bytes(s->w, s->bits);
    LONG total = (LONG)rb * s->h;
    if (count > total) count = total;
    std::vector<uint8_t> row((size_t)rb);
    LONG done = 0;
    for (int y = 0; y < s->h && done < count; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < s->w; ++x) {
            uint32_t v = s->get((size_t)y * s->w + x);
            if ((s->bits == 4 || s->bits == 8) && !s->indexed())
                v = (uint32_t)gdi_nearest_index(gdi_system_palette(), gdi_system_palette_used(),
                                                s->bits == 4 ? 16 : 256, v);
            pack(row.data(), x, s->bits, v);
        }
        LONG n = count - done < rb ? count - done : rb;
        memcpy((uint8_t*)out + done, row.data(), (size_t)n);
        done += n;
    }
    return done;
}

// Sets the bitmap's bits from count bytes (whole rows only); answers the bytes used.
W16EXPORT LONG SetBitmapBits(HBITMAP bm, DWORD count, const void* data) {
    W16GDIOBJ* o = gdi_obj(bm, GK_BITMAP);
    if (!o || !data) return 0;
    W16SURFACE* s = o->surf;
    int rb = row_bytes(s->w, s->bits);
    DWORD rows = count / (DWORD)rb;
    if (rows > (DWORD)s->h) rows = (DWORD)s->h;
    for (DWORD y = 0; y < rows; ++y) {
        const uint8_t* row = (const uint8_t*)data + (size_t)y * rb;
        for (int x = 0; x < s->w; ++x) s->put((size_t)y * s->w + x, unpack(row, x, s->bits, s));
    }
    return (LONG)(rows * (DWORD)rb);
}

W16EXPORT DWORD SetBitmapDimension(HBITMAP bm, int x, int y) {
    W16GDIOBJ* o = gdi_obj(bm, GK_BITMAP);
    if (!o) return 0;
    DWORD old = (DWORD)MAKELONG(o->dimension.cx, o->dimension.cy);
    o->dimension = SIZE{x, y};
    return old;
}

W16EXPORT DWORD GetBitmapDimension(HBITMAP bm) {
    W16GDIOBJ* o = gdi_obj(bm, GK_BITMAP);
    return o ? (DWORD)MAKELONG(o->dimension.cx, o->dimension.cy) : 0;
}
