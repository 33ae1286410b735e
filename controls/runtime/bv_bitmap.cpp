// Control drawing, bitmaps: a bitmap fitted to its control and drawn plain, with a mask, with a
// palette or inside insets; a bitmap drawn plain, tiled or stretched over a rectangle, with one
// transparent colour when that is set; and the brush the control's parent gives for its
// background. Every GDI object made here is deleted before the routine returns.
#include "bv_private.h"

namespace {

struct Transparency {
    WORD on = 0;
    COLORREF colour = 0;
};
Transparency g_transparent;

// The size of a bitmap, (0, 0) for none.
SIZE bitmap_size(HBITMAP bm) {
    BITMAP b;
    if (!bm || GetObject(bm, sizeof b, &b) != (int)sizeof b) return SIZE{0, 0};
    return SIZE{b.bmWidth, b.bmHeight};
}

// Sizes the control's window to the bitmap when its client area (counted with the last pixel,
// right - left + 1) differs from it by more than tolerance; whole makes the window, not its
// client area, exactly the bitmap's size.
void fit_window(HWND hwnd, SIZE bm, SIZE area, int tolerance, bool whole) {
    RECT client, win;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &win);
    int cw = client.right - client.left + 1, ch = client.bottom - client.top + 1;
    int ww = win.right - win.left + 1, wh = win.bottom - win.top + 1;
    if (area.cx <= 0) area = SIZE{cw, ch};
    int dx = area.cx - bm.cx, dy = area.cy - bm.cy;
    if ((dx <= tolerance && dx >= -tolerance) && (dy <= tolerance && dy >= -tolerance)) return;
    int nw = whole ? bm.cx : bm.cx + (ww - cw), nh = whole ? bm.cy : bm.cy + (wh - ch);
    SetWindowPos(hwnd, 0, 0, 0, nw, nh, SWP_NOZORDER | SWP_NOMOVE);
}

// Selects and realises the palette in the background, only for hosts of version 0x200 on;
// answers the palette it replaced (0 when nothing was done).
HPALETTE use_palette(HDC dc, HPALETTE pal) {
    if (!pal || bv_host_version() < BVHOST_VERSION_200) return 0;
    HPALETTE old = SelectPalette(dc, pal, TRUE);
    RealizePalette(dc);
    return old;
}

void restore_palette(HDC dc, HPALETTE old) {
    if (!old) return;
    SelectPalette(dc, old, TRUE);
    RealizePalette(dc);
}

// A monochrome mask of the bitmap in the memory DC: white where it shows the colour.
HBITMAP make_mask(HDC mem, SIZE bm, COLORREF colour) {
    HBITMAP mask = CreateBitmap(bm.cx, bm.cy, 1, 1, nullptr);
    HDC mdc = CreateCompatibleDC(mem);
    HGDIOBJ old = SelectObject(mdc, mask);
    COLORREF bk = SetBkColor(mem, colour);
    BitBlt(mdc, 0, 0, bm.cx, bm.cy, mem, 0, 0, SRCCOPY);
    SetBkColor(mem, bk);
    SelectObject(mdc, old);
    DeleteDC(mdc);
    return mask;
}

// One transfer of the bitmap's source rectangle to a destination rectangle (stretched when the
// sizes differ), leaving the transparent colour's pixels of the destination as they were: by
// the device's own transparent blits, else by a mask between two XORs.
void blit(HDC dc, RECT d, HDC mem, RECT s, HDC maskdc) {
    int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    if (!g_transparent.on) {
        StretchBlt(dc, d.left, d.top, dw, dh, mem, s.left, s.top, sw, sh, SRCCOPY);
        return;
    }
    if (!maskdc) {
        int mode = SetBkMode(dc, NEWTRANSPARENT);
        COLORREF bk = SetBkColor(dc, g_transparent.colour);
        StretchBlt(dc, d.left, d.top, dw, dh, mem, s.left, s.top, sw, sh, SRCCOPY);
        SetBkColor(dc, bk);
        SetBkMode(dc, mode);
        return;
    }
    COLORREF bk = SetBkColor(dc, RGB(255, 255, 255)), fg = SetTextColor(dc, RGB(0, 0, 0));
    StretchBlt(dc, d.left, d.top, dw, dh, mem, s.left, s.top, sw, sh, SRCINVERT);
    StretchBlt(dc, d.left, d.top, dw, dh, maskdc, s.left, s.top, sw, sh, SRCAND);
    StretchBlt(dc, d.left, d.top, dw, dh, mem, s.left, s.top, sw, sh, SRCINVERT);
    SetBkColor(dc, bk);
    SetTextColor(dc, fg);
}

} // namespace

HBRUSH bv_ctlcolor_brush(HWND hwnd, HDC hdc, bool from_self) {
    HWND parent = from_self ? 0 : GetParent(hwnd);
    HWND asked = parent ? parent : hwnd;
    HBRUSH b = (HBRUSH)SendMessage(asked, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, CTLCOLOR_MSGBOX));
    // A parent that gives no brush leaves the background to the system's answer: the brush of
    // the window colour.
    if (!b) b = (HBRUSH)DefWindowProc(asked, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, CTLCOLOR_MSGBOX));
    return b;
}

// Stretches the bitmap over the client area, the window first fitted to the bitmap when it
// differs by more than 3 pixels and fitting is asked for.
BVEXPORT BOOL DRAWBITMAP(HWND hwnd, HDC hdc, HBITMAP bitmap, WORD fit) {
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    SIZE bm = bitmap_size(bitmap);
    if (fit) fit_window(hwnd, bm, SIZE{0, 0}, 3, false);
    RECT rc;
    GetClientRect(hwnd, &rc);
    StretchBlt(hdc, 0, 0, rc.right, rc.bottom, mem, 0, 0, bm.cx, bm.cy, SRCCOPY);
    SelectObject(mem, old);
    return DeleteDC(mem);
}

// As DRAWBITMAP with the palette (hosts from version 0x200), colour-on-colour stretching and a
// tolerance of 1 pixel.
BVEXPORT BOOL DRAWBITMAP256(HWND hwnd, HDC hdc, HBITMAP bitmap, WORD fit, HPALETTE palette) {
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    HPALETTE old_pal = use_palette(mem, palette);
    SIZE bm = bitmap_size(bitmap);
    if (fit) fit_window(hwnd, bm, SIZE{0, 0}, 1, false);
    RECT rc;
    GetClientRect(hwnd, &rc);
    int mode = SetStretchBltMode(hdc, COLORONCOLOR);
    StretchBlt(hdc, 0, 0, rc.right, rc.bottom, mem, 0, 0, bm.cx, bm.cy, SRCCOPY);
    SetStretchBltMode(hdc, mode);
    SelectObject(mem, old);
    restore_palette(mem, old_pal);
    return DeleteDC(mem);
}

// Stretches the bitmap into the client area less the insets; mode 3 draws nothing, and modes
// other than 0 and 3 size the window to the bitmap when the inner area differs by more than 3.
BVEXPORT BOOL DRAWBITMAPINNER256(HWND hwnd, HDC hdc, HBITMAP bitmap, WORD mode, HPALETTE palette,
                                 SHORT bottom, SHORT right, SHORT top, SHORT left, WORD) {
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    HPALETTE old_pal = use_palette(mem, palette);
    SIZE bm = bitmap_size(bitmap);
    RECT rc;
    GetClientRect(hwnd, &rc);
    SIZE inner{rc.right - rc.left - left - right + 1, rc.bottom - rc.top - top - bottom + 1};
    if (mode != 0 && mode != 3) {
        fit_window(hwnd, bm, inner, 3, true);
        GetClientRect(hwnd, &rc);
        inner = SIZE{rc.right - rc.left - left - right + 1, rc.bottom - rc.top - top - bottom + 1};
    }
    int stretch = SetStretchBltMode(hdc, COLORONCOLOR);
    if (mode != 3)
        StretchBlt(hdc, rc.left + left, rc.top + top, inner.cx, inner.cy, mem, 0, 0, bm.cx, bm.cy,
                   SRCCOPY);
    SetStretchBltMode(hdc, stretch);
    SelectObject(mem, old);
    restore_palette(mem, old_pal);
    return DeleteDC(mem);
}

// Draws an image over the parent's background through its mask (white where the background
// shows), off screen first; fitting makes the window exactly the bitmap's size.
BVEXPORT BOOL DRAWMASKBITMAP(HWND hwnd, HDC hdc, HBITMAP image, HBITMAP mask, WORD fit) {
    SIZE bm = bitmap_size(image);
    if (fit) fit_window(hwnd, bm, SIZE{0, 0}, 0, true);
    RECT win;
    GetWindowRect(hwnd, &win);
    int w = win.right - win.left, h = win.bottom - win.top;
    HBITMAP off = CreateCompatibleBitmap(hdc, w > 0 ? w : 1, h > 0 ? h : 1);
    HDC odc = CreateCompatibleDC(hdc), mem = CreateCompatibleDC(hdc);
    HGDIOBJ old_off = SelectObject(odc, off);
    RECT all{0, 0, w, h};
    FillRect(odc, &all, bv_ctlcolor_brush(hwnd, hdc, false));
    HGDIOBJ old = SelectObject(mem, mask);
    StretchBlt(odc, 0, 0, bm.cx, bm.cy, mem, 0, 0, bm.cx, bm.cy, SRCAND);
    SelectObject(mem, image);
    StretchBlt(odc, 0, 0, bm.cx, bm.cy, mem, 0, 0, bm.cx, bm.cy, SRCINVERT);
    BitBlt(hdc, 0, 0, w, h, odc, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    SelectObject(odc, old_off);
    DeleteDC(odc);
    return DeleteObject(off);
}

// Draws the bitmap over the rectangle: mode 1 once at its top-left corner, cut to it; mode 2
// tiled from the top-left corner, the last column and row cut; other modes stretched (the window
// fitted first when asked). With transparency set, the transparent colour leaves the
// destination as it was.
BVEXPORT BOOL BVWIDLOXDRAWBITMAP(HWND hwnd, HDC hdc, HBITMAP bitmap, WORD fit, HPALETTE palette,
                                 WORD mode, HBRUSH, SHORT bottom, SHORT right, SHORT top,
                                 SHORT left) {
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    HPALETTE old_pal = use_palette(mem, palette);
    SIZE bm = bitmap_size(bitmap);
    RECT r{left, top, right, bottom};
    int rw = r.right - r.left, rh = r.bottom - r.top;
    if (fit && mode != 1 && mode != 2) fit_window(hwnd, bm, SIZE{rw, rh}, 3, false);
    HBITMAP mask = 0;
    HDC maskdc = 0;
    HGDIOBJ old_mask = 0;
    if (g_transparent.on && !(GetDeviceCaps(hdc, CAPS1) & C1_TRANSPARENT) && bm.cx > 0) {
        mask = make_mask(mem, bm, g_transparent.colour);
        maskdc = CreateCompatibleDC(hdc);
        old_mask = SelectObject(maskdc, mask);
    }
    int stretch = SetStretchBltMode(hdc, COLORONCOLOR);
    if (bm.cx > 0 && bm.cy > 0 && rw > 0 && rh > 0) {
        if (mode == 1) {
            int w = bm.cx < rw ? bm.cx : rw, h = bm.cy < rh ? bm.cy : rh;
            blit(hdc, RECT{r.left, r.top, r.left + w, r.top + h}, mem, RECT{0, 0, w, h}, maskdc);
        } else if (mode == 2) {
            for (int row = 0; row <= rh / bm.cy; ++row)
                for (int col = 0; col <= rw / bm.cx; ++col) {
                    int x = r.left + col * bm.cx, y = r.top + row * bm.cy;
                    int w = r.right - x < bm.cx ? r.right - x : bm.cx;
                    int h = r.bottom - y < bm.cy ? r.bottom - y : bm.cy;
                    if (w <= 0 || h <= 0) continue;
                    blit(hdc, RECT{x, y, x + w, y + h}, mem, RECT{0, 0, w, h}, maskdc);
                }
        } else {
            blit(hdc, r, mem, RECT{0, 0, bm.cx, bm.cy}, maskdc);
        }
    }
    SetStretchBltMode(hdc, stretch);
    if (maskdc) {
        SelectObject(maskdc, old_mask);
        DeleteDC(maskdc);
        DeleteObject(mask);
    }
    SelectObject(mem, old);
    restore_palette(mem, old_pal);
    return DeleteDC(mem);
}

BVEXPORT WORD BVSETTRANSPARENT(WORD flag) {
    return g_transparent.on = flag;
}

BVEXPORT COLORREF BVSETTRANSPARENTCOLOR(COLORREF colour) {
    return g_transparent.colour = BVGETVBSYSCOLORS(colour);
}

// An 8 x 8 pattern brush: the brush's colour with the pen's lines on the even rows and columns.
BVEXPORT HBRUSH BVMAKECHISBRUSH(HDC hdc, HBRUSH brush, HPEN pen) {
    HDC screen = GetDC(0);
    HBITMAP bm = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(0, screen);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bm);
    RECT all{0, 0, 8, 8};
    FillRect(mem, &all, brush);
    HGDIOBJ old_pen = SelectObject(mem, pen);
    for (int i = 0; i <= 6; i += 2) {
        MoveTo(mem, 0, i);
        LineTo(mem, 8, i);
        MoveTo(mem, i, 0);
        LineTo(mem, i, 8);
    }
    SelectObject(mem, old_pen);
    SelectObject(mem, old);
    DeleteDC(mem);
    HBRUSH pattern = CreatePatternBrush(bm);
    DeleteObject(bm);
    return pattern;
}
