// Bitmaps: CreateBitmap(Indirect), CreateCompatibleBitmap and their bits as Windows lays them out
// (rows top-down padded to a word; 1 bit a pixel with 1 for white, 4 and 8 bits as system palette
// indices, 24 bits as blue, green, red), and bitmaps and icons from module resources: LoadBitmap
// (an RT_BITMAP resource is a DIB without its file header), LoadIcon, DrawIcon, the system icons.
//
// Icon directory: 0 reserved, 2 type (1), 4 count; then count entries of 14 bytes: 0 width,
// 1 height, 2 colour count, 3 reserved, 4 planes, 6 bit count, 8 bytes in resource, 12 icon id.
#include <cstring>
#include "gdi_private.h"

namespace {

int row_bytes(int w, int bits) {
    return ((w * bits + 15) / 16) * 2;
}

// Reads the pixel at x of a packed row as the surface's raster value.
uint32_t unpack(const uint8_t* row, int x, int bits, const W16SURFACE* s) {
    uint32_t v = gdi_row_pixel(row, x, bits);
    switch (bits) {
    case 1: return v ? 0xFFFFFF : 0;
    case 4:
    case 8: return s->indexed() ? v : gdi_system_palette()[v];
    default: return v;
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

namespace {

// The bytes of a resource, or nullptr.
const uint8_t* resource_bytes(HINSTANCE h, LPCSTR name, LPCSTR type, size_t* size) {
    HRSRC r = FindResource(h, name, type);
    if (!r) return nullptr;
    HGLOBAL g = LoadResource(h, r);
    const uint8_t* p = g ? (const uint8_t*)LockResource(g) : nullptr;
    *size = SizeofResource(h, r);
    return p;
}

HICON make_icon(W16SURFACE* image, W16SURFACE* mask) {
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_ICON;
    o->surf = image;
    o->mask = mask;
    return gdi_add(o);
}

// An icon from an RT_ICON image: the colour rows, then a one-bit AND mask of the same size.
HICON icon_from_dib(const uint8_t* p, size_t size) {
    W16DIBINFO di;
    if (!gdi_dib_info(p, size, DIB_RGB_COLORS, nullptr, &di) || di.compression != BI_RGB ||
        di.topdown || di.h < 2 || di.h % 2)
        return 0;
    W16DIBINFO xor_part = di;
    xor_part.h = di.h / 2;
    size_t xor_bytes = xor_part.stride * xor_part.h;
    size_t and_stride = (((size_t)di.w + 31) / 32) * 4;
    size_t and_bytes = and_stride * xor_part.h;
    if (size - di.header_size < xor_bytes + and_bytes) return 0;
    W16SURFACE* image = new W16SURFACE;
    if (!gdi_dib_decode(xor_part, p + di.header_size, xor_bytes, xor_part.h, image)) {
        delete image;
        return 0;
    }
    W16SURFACE* mask = new W16SURFACE;
    mask->w = di.w;
    mask->h = xor_part.h;
    mask->px.assign((size_t)di.w * mask->h, 0);
    const uint8_t* m = p + di.header_size + xor_bytes;
    for (int r = 0; r < mask->h; ++r)
        for (int x = 0; x < di.w; ++x)
            if ((m[(size_t)r * and_stride + (x >> 3)] >> (7 - (x & 7))) & 1)
                mask->px[(size_t)(mask->h - 1 - r) * di.w + x] = 0xFFFFFF;
    return make_icon(image, mask);
}

// The system's icons, drawn by the raster core: a shape in the colour with a sign on it.
HICON system_icon(WORD id) {
    HBITMAP bm = gdi_make_bitmap(32, 32, 24);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bm);
    PatBlt(dc, 0, 0, 32, 32, BLACKNESS);
    COLORREF colour = RGB(255, 255, 255);
    const char* sign = "";
    switch (id) {
    case 32513:
        colour = RGB(255, 0, 0);
        sign = "X";
        break;
    case 32514:
        colour = RGB(255, 255, 255);
        sign = "?";
        break;
    case 32515:
        colour = RGB(255, 255, 0);
        sign = "!";
        break;
    case 32516:
        colour = RGB(255, 255, 255);
        sign = "i";
        break;
    default: break;
    }
    HBRUSH br = CreateSolidBrush(colour);
    HGDIOBJ ob = SelectObject(dc, br);
    if (id == 32512)
        Rectangle(dc, 2, 2, 30, 30);
    else
        Ellipse(dc, 1, 1, 31, 31);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, id == 32513 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    HFONT f = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ of = SelectObject(dc, f);
    RECT r{0, 0, 32, 32};
    DrawText(dc, sign, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, of);
    SelectObject(dc, ob);
    DeleteObject(f);
    DeleteObject(br);
    SelectObject(dc, old);
    DeleteDC(dc);
    W16GDIOBJ* o = gdi_obj(bm, GK_BITMAP);
    W16SURFACE* image = new W16SURFACE(*o->surf);
    DeleteObject(bm);
    // The mask keeps the screen where the image is black outside the shape's outline.
    W16SURFACE* mask = new W16SURFACE(*image);
    HRGN rg = id == 32512 ? CreateRectRgn(2, 2, 30, 30) : CreateEllipticRgn(1, 1, 31, 31);
    for (size_t i = 0; i < mask->px.size(); ++i)
        mask->px[i] = PtInRegion(rg, (int)(i % 32), (int)(i / 32)) ? 0 : 0xFFFFFF;
    DeleteObject(rg);
    return make_icon(image, mask);
}

} // namespace

// A bitmap of the screen's format (monochrome for a one-bit DIB) from the RT_BITMAP resource.
W16EXPORT HBITMAP LoadBitmap(HINSTANCE h, LPCSTR name) {
    size_t size = 0;
    const uint8_t* p = h ? resource_bytes(h, name, RT_BITMAP, &size) : nullptr;
    W16DIBINFO di;
    if (!p || !gdi_dib_info(p, size, DIB_RGB_COLORS, nullptr, &di)) return 0;
    HBITMAP bm = gdi_make_bitmap(di.w, di.h, di.bits == 1 ? 1 : gdi_screen()->bits);
    if (!bm) return 0;
    W16SURFACE src;
    if (!gdi_dib_decode(di, p + di.header_size, size - di.header_size, di.h, &src)) {
        DeleteObject(bm);
        return 0;
    }
    W16SURFACE* s = gdi_obj(bm, GK_BITMAP)->surf;
    for (size_t i = 0; i < src.px.size(); ++i)
        s->put(i, s->bits == 24 ? src.px[i] : gdi_colour_value(s, gdi_colorref_of(src.px[i])));
    return bm;
}

int gdi_icon_best(const uint8_t* dir, size_t size, int entry_size) {
    if (size < 6) return -1;
    int count = (int)gdi_rd16(dir + 4);
    if (count <= 0 || size < 6 + (size_t)count * (size_t)entry_size) return -1;
    int best = -1, best_score = -1;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = dir + 6 + (size_t)i * (size_t)entry_size;
        int w = e[0] ? e[0] : 256, bits = (int)gdi_rd16(e + 6);
        int score = (w == 32 ? 1000 : 0) + (bits <= gdi_screen()->bits ? bits : 0);
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

HICON gdi_icon_image(const uint8_t* p, size_t size) {
    return icon_from_dib(p, size);
}

// The icon of the group resource whose image suits the screen best (32 x 32, the most colours the
// screen shows), or the system icon IDI_* for instance 0.
W16EXPORT HICON LoadIcon(HINSTANCE h, LPCSTR name) {
    if (!h) {
        if (!IS_INTRESOURCE(name)) return 0;
        WORD id = LOWORD((uintptr_t)name);
        if (id < 32512 || id > 32516) return 0;
        static HICON cache[5];
        if (!cache[id - 32512]) cache[id - 32512] = system_icon(id);
        return cache[id - 32512];
    }
    size_t size = 0;
    const uint8_t* dir = resource_bytes(h, name, RT_GROUP_ICON, &size);
    if (!dir) {
        const uint8_t* p = resource_bytes(h, name, RT_ICON, &size);
        return p ? icon_from_dib(p, size) : 0;
    }
    int best = gdi_icon_best(dir, size, 14);
    if (best < 0) return 0;
    const uint8_t* e = dir + 6 + best * 14;
    WORD id = (WORD)gdi_rd16(e + 12);
    const uint8_t* p = resource_bytes(h, MAKEINTRESOURCE(id), RT_ICON, &size);
    return p ? icon_from_dib(p, size) : 0;
}

// Draws the icon with its top left at (x, y): the mask keeps the screen, the image is XORed in.
W16EXPORT BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    W16DC* dc = gdi_dc(hdc);
    W16GDIOBJ* o = gdi_obj(icon, GK_ICON);
    if (!dc || !o) return FALSE;
    POINT d = gdi_lp_to_dp(dc, POINT{x, y});
    int w = o->surf->w, h = o->surf->h;
    gdi_blt(dc, d.x, d.y, w, h, o->mask, 0, 0, w, h, 0, SRCAND, COLORONCOLOR);
    gdi_blt(dc, d.x, d.y, w, h, o->surf, 0, 0, w, h, 0, SRCINVERT, COLORONCOLOR);
    return TRUE;
}

W16EXPORT BOOL DestroyIcon(HICON icon) {
    W16GDIOBJ* o = gdi_obj(icon, GK_ICON);
    if (!o) return FALSE;
    return DeleteObject(icon);
}
