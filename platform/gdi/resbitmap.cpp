// Bitmaps and icons from module resources: LoadBitmap (an RT_BITMAP resource is a DIB without its
// file header), LoadIcon (an RT_GROUP_ICON directory naming RT_ICON images: a DIB of twice the
// height holding the image and then the AND mask), DrawIcon, and the system's own icons.
//
// Icon directory: 0 reserved, 2 type (1), 4 count; then count entries of 14 bytes: 0 width,
// 1 height, 2 colour count, 3 reserved, 4 planes, 6 bit count, 8 bytes in resource, 12 icon id.
#include <cstring>
#include "gdi_private.h"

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
    if (size < 6) return 0;
    int count = dir[4] | dir[5] << 8;
    if (count <= 0 || size < 6 + (size_t)count * 14) return 0;
    int best = -1, best_score = -1;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = dir + 6 + i * 14;
        int w = e[0] ? e[0] : 256, bits = e[6] | e[7] << 8;
        int score = (w == 32 ? 1000 : 0) + (bits <= gdi_screen()->bits ? bits : 0);
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    const uint8_t* e = dir + 6 + best * 14;
    WORD id = (WORD)(e[12] | e[13] << 8);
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
