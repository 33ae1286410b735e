// The installer look's painters: the two main windows' backgrounds and titles, and bitmaps drawn
// into a window at natural size, tiled or stretched, with a transparent colour that lets what was
// below show through.
#include <cstdlib>
#include "orvlook.h"

#ifndef CAPS1
#define CAPS1 94
#endif
#ifndef C1_TRANSPARENT
#define C1_TRANSPARENT 0x0001
#endif
#define NEWTRANSPARENT 3

namespace {

// Both settings are shared by the bitmap blits below and stay in force until a setter changes
// them, so a caller that turns transparency off for one picture must turn it on again.
BOOL g_transparent = TRUE;
COLORREF g_transparent_colour = RGB(0, 255, 0);

// Paints stripes and the dark-red panel off screen and copies them onto the window; the panel is
// the client area less a twentieth of its width and height on each side. Only the part to be
// painted is drawn and copied, in client coordinates, so the picture is the same.
void paint_background(HWND hwnd, HDC paint, const RECT* area, RECT* panel) {
    RECT c;
    GetClientRect(hwnd, &c);
    *panel = c;
    // Set before the early return below, because look_paint_remorv_window places its title by the
    // panel afterwards. A client of 640 x 480 gives 32, 24 to 608, 456.
    InflateRect(panel, -(c.right / 20), -(c.bottom / 20));
    RECT r;
    if (!IntersectRect(&r, area, &c)) return;
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // The bitmap is made for the display DC: a new memory DC holds a one-bit bitmap, and one
    // compatible with that would be monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(display, w, h);
    DeleteDC(display);
    HDC mem = CreateCompatibleDC(paint);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // Client point r.left, r.top falls on the bitmap's pixel 0, 0. With a paint area of 100, 50 to
    // 300, 150 the bitmap is only 200 x 100, yet stripes and panel are drawn with their usual
    // coordinates, and the copy below names its source the same way.
    SetViewportOrg(mem, -r.left, -r.top);
    SetBkMode(mem, TRANSPARENT);
    look_paint_stripes(hwnd, mem);
    HBRUSH red = CreateSolidBrush(RGB(164, 0, 0));
    FillRect(mem, panel, red);
    DeleteObject(red);
    BitBlt(paint, r.left, r.top, w, h, mem, r.left, r.top, SRCCOPY);
    // The bitmap must leave the DC before it is deleted, as GDI does not delete a selected one.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
}

// Copies the source part onto the destination, stretched when the sizes differ.
void blit_part(HDC dst, int x, int y, int w, int h, HDC src, int sw, int sh, DWORD rop) {
    if (w == sw && h == sh)
        BitBlt(dst, x, y, w, h, src, 0, 0, rop);
    else
        StretchBlt(dst, x, y, w, h, src, 0, 0, sw, sh, rop);
}

// Draws the source (sw x sh) onto the destination rectangle with the transparent colour left out:
// by the display's own transparent mode when it has one, else through a monochrome mask.
void draw_transparent(HDC dst, int x, int y, int w, int h, HDC src, int sw, int sh) {
    HDC screen = GetDC(0);
    BOOL native = (GetDeviceCaps(screen, CAPS1) & C1_TRANSPARENT) != 0;
    ReleaseDC(0, screen);
    if (native) {
        // In this mode the driver skips source pixels that equal the destination's background
        // colour, so mode and colour are set for the one blit and then put back.
        int mode = SetBkMode(dst, NEWTRANSPARENT);
        COLORREF bk = SetBkColor(dst, g_transparent_colour);
        blit_part(dst, x, y, w, h, src, sw, sh, SRCCOPY);
        SetBkColor(dst, bk);
        SetBkMode(dst, mode);
        return;
    }
    HBITMAP mask = CreateBitmap(sw, sh, 1, 1, nullptr);
    HDC mdc = CreateCompatibleDC(dst);
    HGDIOBJ old = SelectObject(mdc, mask);
    // When colour is copied to a monochrome bitmap, pixels equal to the source DC's background
    // colour become 1 and the others 0. The mask is therefore 1 where the picture is transparent.
    COLORREF src_bk = SetBkColor(src, g_transparent_colour);
    BitBlt(mdc, 0, 0, sw, sh, src, 0, 0, SRCCOPY);
    SetBkColor(src, src_bk);
    // Going back from monochrome to colour, 1 takes the background colour and 0 the text colour.
    // White and black make the AND below keep or clear a pixel; other colours would tint it.
    COLORREF bk = SetBkColor(dst, RGB(255, 255, 255));
    COLORREF text = SetTextColor(dst, RGB(0, 0, 0));
    // XOR, AND with the mask, XOR again. With destination 0F and source 3C the first step gives
    // 33; an opaque pixel is cleared to 00 and ends as 3C, a transparent one stays 33 and ends as
    // 0F, the old destination.
    blit_part(dst, x, y, w, h, src, sw, sh, SRCINVERT);
    blit_part(dst, x, y, w, h, mdc, sw, sh, SRCAND);
    blit_part(dst, x, y, w, h, src, sw, sh, SRCINVERT);
    SetBkColor(dst, bk);
    SetTextColor(dst, text);
    SelectObject(mdc, old);
    DeleteDC(mdc);
    DeleteObject(mask);
}

// One piece of the bitmap (its top-left w x h) at x, y, with or without the transparent colour.
void draw_piece(HDC dst, int x, int y, int w, int h, HDC src) {
    if (g_transparent)
        draw_transparent(dst, x, y, w, h, src, w, h);
    else
        BitBlt(dst, x, y, w, h, src, 0, 0, SRCCOPY);
}

} // namespace

void look_set_blit_transparent(BOOL on) {
    g_transparent = on;
}

void look_set_blit_transparent_color(COLORREF colour) {
    g_transparent_colour = colour;
}

void look_blit_bitmap(const BLITREQUEST* req) {
    int left = req->left, top = req->top;
    // Right and bottom are inclusive: a request from 0 to 99 is 100 pixels wide.
    int w = req->right - req->left + 1, h = req->bottom - req->top + 1;
    BITMAP bm;
    if (!GetObject(req->bitmap, sizeof bm, &bm)) return;
    int mode = req->mode;
    // Fitting resizes the window to the bitmap instead of scaling, and only when a side is more
    // than 3 pixels off. Natural and tiled drawing never resize it.
    if (req->fit && mode != BLIT_NATURAL && mode != BLIT_TILED && req->window &&
        (abs(bm.bmWidth - w) > 3 || abs(bm.bmHeight - h) > 3)) {
        RECT wr;
        GetWindowRect(req->window, &wr);
        // The outer size changes by the difference, which keeps borders and caption. For a bitmap
        // of 120 on a width of 100, a window 108 wide becomes 128; the drawing area is then read
        // again from the new client.
        SetWindowPos(req->window, 0, 0, 0, wr.right - wr.left + bm.bmWidth - w,
                     wr.bottom - wr.top + bm.bmHeight - h, SWP_NOZORDER | SWP_NOMOVE);
        RECT c;
        GetClientRect(req->window, &c);
        left = c.left;
        top = c.top;
        w = c.right - c.left;
        h = c.bottom - c.top;
    }
    HDC src = CreateCompatibleDC(req->dc);
    HGDIOBJ old = SelectObject(src, req->bitmap);
    if (mode == BLIT_NATURAL) {
        if (g_transparent)
            draw_transparent(req->dc, left, top, bm.bmWidth, bm.bmHeight, src, bm.bmWidth,
                             bm.bmHeight);
        else
            BitBlt(req->dc, left, top, bm.bmWidth < w ? bm.bmWidth : w,
                   bm.bmHeight < h ? bm.bmHeight : h, src, 0, 0, SRCCOPY);
    } else if (mode == BLIT_TILED) {
        // One more column and row than fit whole, for the cut-off remainder. A width of 110 with a
        // bitmap of 20 gives 6 columns, the last 10 wide; a width of 100 also gives 6, the last of
        // width 0 and skipped.
        int cols = w / bm.bmWidth + 1, rows = h / bm.bmHeight + 1;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                int x = left + i * bm.bmWidth, y = top + j * bm.bmHeight;
                int tw = bm.bmWidth, th = bm.bmHeight;
                if (x + tw > left + w) tw = left + w - x;
                if (y + th > top + h) th = top + h - y;
                if (tw > 0 && th > 0) draw_piece(req->dc, x, y, tw, th, src);
            }
    } else {
        // Shrinking in this mode drops surplus lines instead of combining their colours, so
        // picture and mask keep matching pixels in the three passes of draw_transparent.
        int stretch = SetStretchBltMode(req->dc, COLORONCOLOR);
        if (g_transparent)
            draw_transparent(req->dc, left, top, w, h, src, bm.bmWidth, bm.bmHeight);
        else
            StretchBlt(req->dc, left, top, w, h, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        SetStretchBltMode(req->dc, stretch);
    }
    SelectObject(src, old);
    DeleteDC(src);
}

// Where a bitmap of w x h lands in the client area c at natural size by the alignments.
static RECT aligned_rect(const RECT& c, int w, int h, int halign, int valign) {
    RECT d;
    // 0 is left, 1 right, anything else centred. A bitmap 20 wide in a client of 100 starts at 0,
    // 80 or 40.
    d.left = halign == 0 ? 0 : halign == 1 ? c.right - w : c.right / 2 - w / 2;
    // Alignment 1 keeps a gap below the bitmap, 5 pixels up to a client height of 480 and 50 above
    // it: a height of 10 starts at 45 in a client of 60 and at 540 in one of 600.
    if (valign == 0)
        d.top = 0;
    else if (valign == 1)
        d.top = c.bottom - (c.bottom <= 480 ? 5 : 50) - h;
    else
        d.top = c.bottom / 2 - h / 2;
    d.right = d.left + w;
    d.bottom = d.top + h;
    return d;
}

// Gives the rectangle look_draw_bitmap_aligned uses at natural size with the same alignments. When
// the bitmap cannot be loaded, the result is FALSE and out is left untouched.
BOOL look_bitmap_rect(HWND hwnd, HINSTANCE inst, int id, int halign, int valign, RECT* out) {
    HBITMAP bitmap = LoadBitmap(inst, MAKEINTRESOURCE(id));
    if (!bitmap) return FALSE;
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    DeleteObject(bitmap);
    RECT c;
    GetClientRect(hwnd, &c);
    *out = aligned_rect(c, bm.bmWidth, bm.bmHeight, halign, valign);
    return TRUE;
}

// Copies what the window shows into a memory bitmap, draws the picture over that copy and puts the
// result back in one blit, so transparent pixels keep the window's contents and no half-drawn
// state appears.
void look_draw_bitmap_aligned(HWND hwnd, HINSTANCE inst, int id, int mode, BOOL fit, int halign,
                              int valign, const RECT* rect) {
    HBITMAP bitmap = LoadBitmap(inst, MAKEINTRESOURCE(id));
    if (!bitmap) return;
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    RECT c, d;
    GetClientRect(hwnd, &c);
    // The caller's rectangle counts only when both alignments are -1; otherwise natural size is
    // aligned and the other modes fill the client area.
    if (halign == -1 && valign == -1 && rect)
        d = *rect;
    else if (mode == BLIT_NATURAL)
        d = aligned_rect(c, bm.bmWidth, bm.bmHeight, halign, valign);
    else
        d = c;
    int w = d.right - d.left, h = d.bottom - d.top;
    if (w > 0 && h > 0) {
        HDC dc = GetDC(hwnd);
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP under = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(mem, under);
        BitBlt(mem, 0, 0, w, h, dc, d.left, d.top, SRCCOPY);
        BLITREQUEST req = {0, 0, w - 1, h - 1, mode, fit, bitmap, mem, hwnd};
        look_blit_bitmap(&req);
        BitBlt(dc, d.left, d.top, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(under);
        DeleteDC(mem);
        ReleaseDC(hwnd, dc);
    }
    DeleteObject(bitmap);
}

void look_paint_setup_window(HWND hwnd, HINSTANCE inst, int billboard_counter, LPCSTR title) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT panel;
    paint_background(hwnd, dc, &ps.rcPaint, &panel);
    // Drawn after the background, which would cover it, and before the title. Counters 1 to 5 show
    // bitmap 118, from 6 on 117, and 0 or less shows none.
    if (billboard_counter > 0)
        look_draw_bitmap_aligned(hwnd, inst, billboard_counter < 6 ? 118 : 117, BLIT_NATURAL, FALSE,
                                 2, 1, nullptr);
    if (ps.rcPaint.top < 200) {
        RECT c;
        GetClientRect(hwnd, &c);
        int w = c.right, h = c.bottom;
        RECT t;
        // The title box is at most 610 wide: a client of 1024 gives 207 to 817, one of 600 gives
        // 30 to 570.
        if (w < 610)
            t = RECT{w / 20, h / 20 + 5, w - w / 20, h / 20 + 5 + h / 4};
        else
            t = RECT{w / 2 - 305, h / 20 + 5, w / 2 - 305 + 610, h / 20 + 5 + 165};
        SetBkMode(dc, TRANSPARENT);
        COLORREF text = SetTextColor(dc, RGB(255, 255, 255));
        HFONT font = CreateFont(-90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "ARIAL");
        HGDIOBJ old = SelectObject(dc, font);
        DrawText(dc, title, -1, &t, DT_CENTER);
        SelectObject(dc, old);
        DeleteObject(font);
        SetTextColor(dc, text);
    }
    EndPaint(hwnd, &ps);
}

void look_paint_remorv_window(HWND hwnd, LPCSTR title) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT panel;
    paint_background(hwnd, dc, &ps.rcPaint, &panel);
    if (ps.rcPaint.top < 200) {
        SetBkMode(dc, TRANSPARENT);
        // 70 points in pixels of the device: 93 at 96 dots per inch.
        HFONT font = CreateFont(GetDeviceCaps(dc, LOGPIXELSY) * 70 / 72, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, "ARIAL");
        HGDIOBJ old = SelectObject(dc, font);
        RECT shadow = panel;
        // The grey copy lies 2 pixels right and down and is drawn first, so the white text covers
        // it where they overlap.
        OffsetRect(&shadow, 2, 2);
        COLORREF text = SetTextColor(dc, RGB(128, 128, 128));
        DrawText(dc, title, -1, &shadow, DT_SINGLELINE | DT_CENTER);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawText(dc, title, -1, &panel, DT_SINGLELINE | DT_CENTER);
        SetTextColor(dc, text);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    EndPaint(hwnd, &ps);
}
