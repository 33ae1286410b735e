// DIB conversion: packed DIBs in global memory (a Windows or OS/2 core header, its colour table,
// the bits) read with every size checked against the block; bitmaps to packed DIBs and back,
// palettes from a DIB's colours and from the whole system palette, and captures of a screen
// rectangle or a window as a bitmap or a DIB.
#include <cstdint>
#include <cstring>
#include "bv_dib.h"

namespace {

// Colours of a logical palette made here at the most.
const int k_palette_max = 256;

WORD rd16(const BYTE* p) {
    return (WORD)(p[0] | p[1] << 8);
}

DWORD rd32(const BYTE* p) {
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

// A logical palette of n entries in a temporary block, made by fill(entry i, PALETTEENTRY*);
// 0 when the block or the palette cannot be made.
template <class F> HPALETTE make_palette(int n, F fill) {
    if (n < 1 || n > k_palette_max) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)(4 * n + 8));
    auto* lp = h ? (LOGPALETTE*)GlobalLock(h) : nullptr;
    if (!lp) {
        if (h) GlobalFree(h);
        return 0;
    }
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)n;
    for (int i = 0; i < n; ++i) fill(i, &lp->palPalEntry[i]);
    HPALETTE pal = CreatePalette(lp);
    GlobalUnlock(h);
    GlobalFree(h);
    return pal;
}

} // namespace

// A packed DIB's header, as the run time reads it:
//   Windows header (size field 40)            OS/2 core header (any other size)
//   offset  size  meaning                      offset  size  meaning
//   0       4     header size                  0       4     header size
//   4       4     width (signed)               4       2     width (signed)
//   8       4     height (signed)              6       2     height (signed)
//   14      2     bits per pixel               10      2     bits per pixel
//   32      4     colours used (0: by depth)
// Colour table entries are 4 bytes after a Windows header, 3 after a core one; the bits follow
// the header (the low word of its size) and the table. False when the block is too small for
// what the header says, or the picture has no pixels.
bool bv_dib_read(const BYTE* p, DWORD size, BVDIBINFO* out) {
    memset(out, 0, sizeof *out);
    if (!p || size < 12) return false;
    DWORD header = rd32(p);
    out->windows = header == 40;
    if (out->windows && size < 40) return false;
    out->header = LOWORD(header);
    if (out->header < 12) return false;
    out->width = out->windows ? (LONG)rd32(p + 4) : (SHORT)rd16(p + 4);
    out->height = out->windows ? (LONG)rd32(p + 8) : (SHORT)rd16(p + 6);
    out->bits = rd16(p + (out->windows ? 14 : 10));
    DWORD used = out->windows ? rd32(p + 32) : 0;
    out->colours = used             ? used
                   : out->bits == 1 ? 2
                   : out->bits == 4 ? 16
                   : out->bits == 8 ? 256
                                    : 0;
    out->palette = out->colours * (out->windows ? 4 : 3);
    out->offset = (DWORD)out->header + out->palette;
    if (out->width == 0 || out->height == 0 || out->colours > 0x10000) return false;
    // The most negative size has no magnitude in its own width: no file holds such a picture.
    if (out->width == INT32_MIN || out->height == INT32_MIN) return false;
    if (out->offset > size) return false;
    LONG h = out->height < 0 ? -out->height : out->height,
         w = out->width < 0 ? -out->width : out->width;
    uint64_t stride = ((uint64_t)w * out->bits + 31) / 32 * 4;
    out->image = stride * (uint64_t)h;
    return out->image <= size - out->offset;
}

// A palette of the whole system palette, each entry naming its slot (PC_EXPLICIT). A screen that
// reports neither a palette size nor a colour count fails (*failed set); one whose count lies
// outside 1 to 256 (a true-colour screen answers NUMCOLORS -1) gives no palette.
HPALETTE bv_system_palette(bool* failed) {
    *failed = false;
    HDC dc = GetDC(0);
    if (!dc) {
        *failed = true;
        return 0;
    }
    int n = GetDeviceCaps(dc, SIZEPALETTE);
    if (n == 0) n = GetDeviceCaps(dc, NUMCOLORS);
    ReleaseDC(0, dc);
    if (n == 0) {
        *failed = true;
        return 0;
    }
    return make_palette(n, [](int i, PALETTEENTRY* e) {
        e->peRed = (BYTE)i;
        e->peGreen = (BYTE)(i >> 8);
        e->peBlue = 0;
        e->peFlags = PC_EXPLICIT;
    });
}

// A bitmap of the screen rectangle, clipped to the screen; 0 when nothing of it is on the screen.
HBITMAP bv_capture_bitmap(const RECT& rect) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!screen) return 0;
    RECT r = rect;
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    int hr = GetDeviceCaps(screen, HORZRES), vr = GetDeviceCaps(screen, VERTRES);
    if (r.right > hr) r.right = hr;
    if (r.bottom > vr) r.bottom = vr;
    HBITMAP bm = 0;
    if (r.right > r.left && r.bottom > r.top) {
        HDC mem = CreateCompatibleDC(screen);
        bm = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
        HGDIOBJ old = SelectObject(mem, bm);
        BitBlt(mem, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteDC(screen);
    return bm;
}

// A packed DIB of the screen rectangle, with the system palette; 0 when it cannot be captured.
HGLOBAL bv_capture_dib(const RECT& rect) {
    bool failed;
    HPALETTE pal = bv_system_palette(&failed);
    if (failed) return 0;
    HBITMAP bm = bv_capture_bitmap(rect);
    HGLOBAL dib = bm ? BITMAPTODIB(bm, pal) : 0;
    if (bm) DeleteObject(bm);
    if (pal) DeleteObject(pal);
    return dib;
}

// A packed DIB of the window (area 1) or its client area (area 2); 0 for another area.
HGLOBAL bv_capture_window(HWND hwnd, WORD area) {
    RECT r;
    if (area == 1) {
        GetWindowRect(hwnd, &r);
    } else if (area == 2) {
        GetClientRect(hwnd, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ClientToScreen(hwnd, &a);
        ClientToScreen(hwnd, &b);
        r = RECT{a.x, a.y, b.x, b.y};
    } else {
        return 0;
    }
    return bv_capture_dib(r);
}

// A palette of the DIB's colour table; 0 for a DIB without one.
BVEXPORT HPALETTE CREATEDIBPALETTE(HGLOBAL dib) {
    if (!dib) return 0;
    const BYTE* p = (const BYTE*)GlobalLock(dib);
    BVDIBINFO info;
    HPALETTE pal = 0;
    if (bv_dib_read(p, GlobalSize(dib), &info) && info.colours) {
        pal = make_palette((int)info.colours, [&](int i, PALETTEENTRY* e) {
            const BYTE* c = info.windows ? p + 40 + 4 * i : p + 12 + 3 * i;
            e->peRed = c[2];
            e->peGreen = c[1];
            e->peBlue = c[0];
            e->peFlags = 0;
        });
    }
    if (p) GlobalUnlock(dib);
    return pal;
}

// A bitmap of the screen's format from a packed DIB, through the palette when one is given.
BVEXPORT HBITMAP DIBTOBITMAP(HGLOBAL dib, HPALETTE palette) {
    if (!dib) return 0;
    const BYTE* p = (const BYTE*)GlobalLock(dib);
    BVDIBINFO info;
    if (!bv_dib_read(p, GlobalSize(dib), &info)) {
        if (p) GlobalUnlock(dib);
        return 0;
    }
    HDC dc = GetDC(0);
    HPALETTE old = palette ? SelectPalette(dc, palette, FALSE) : 0;
    RealizePalette(dc);
    HBITMAP bm = CreateDIBitmap(dc, (const BITMAPINFOHEADER*)p, CBM_INIT, p + info.offset,
                                (const BITMAPINFO*)p, DIB_RGB_COLORS);
    if (palette) SelectPalette(dc, old, FALSE);
    ReleaseDC(0, dc);
    GlobalUnlock(dib);
    return bm;
}

// A packed DIB (Windows header, colour table, bits) of the bitmap at its own depth, its colours
// through the palette (0: the default palette); 0 when memory runs out or GDI fails.
BVEXPORT HGLOBAL BITMAPTODIB(HBITMAP bitmap, HPALETTE palette) {
    if (!bitmap) return 0;
    if (!palette) palette = (HPALETTE)GetStockObject(DEFAULT_PALETTE);
    BITMAP bm;
    if (GetObject(bitmap, sizeof bm, &bm) != (int)sizeof bm) return 0;
    BITMAPINFOHEADER bih{40,     bm.bmWidth, bm.bmHeight, 1, (WORD)(bm.bmPlanes * bm.bmBitsPixel),
                         BI_RGB, 0,          0,           0, 0,
                         0};
    int colours = bih.biBitCount == 1   ? 2
                  : bih.biBitCount == 4 ? 16
                  : bih.biBitCount == 8 ? 256
                                        : 0;
    DWORD pal_size = (DWORD)colours * 4;
    HDC dc = GetDC(0);
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    auto finish = [&](HGLOBAL result) {
        SelectPalette(dc, old, TRUE);
        RealizePalette(dc);
        ReleaseDC(0, dc);
        return result;
    };
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + pal_size);
    if (!h) return finish(0);
    auto* p = (BYTE*)GlobalLock(h);
    memcpy(p, &bih, sizeof bih);
    GetDIBits(dc, bitmap, 0, (UINT)bm.bmHeight, nullptr, (BITMAPINFO*)p, DIB_RGB_COLORS);
    memcpy(&bih, p, sizeof bih);
    if (bih.biSizeImage == 0)
        bih.biSizeImage = (DWORD)(((bm.bmWidth * bih.biBitCount + 31) / 32) * 4 * bm.bmHeight);
    GlobalUnlock(h);
    HGLOBAL grown = GlobalReAlloc(h, 40 + pal_size + bih.biSizeImage, GMEM_MOVEABLE);
    if (!grown) {
        GlobalFree(h);
        return finish(0);
    }
    h = grown;
    p = (BYTE*)GlobalLock(h);
    memcpy(p, &bih, sizeof bih);
    if (GetDIBits(dc, bitmap, 0, (UINT)bm.bmHeight, p + 40 + pal_size, (BITMAPINFO*)p,
                  DIB_RGB_COLORS) == 0) {
        GlobalUnlock(h);
        GlobalFree(h);
        return finish(0);
    }
    GlobalUnlock(h);
    return finish(h);
}
