// The bitmap engine's full-screen view: a popup the size of the screen that shows the picture at
// 1 : 1 (centred when smaller), with a message loop of its own that takes every message and
// dispatches only the popup's and the paints, keys that scroll it, and any other key or a mouse
// button ending it.
#include <cstring>
#include "bmp_private.h"

namespace {

const char k_class[] = "LXBFullScreen";

// The display block of a full-screen window, locked through the handle in its first word.
LPDEBMPBLOCK bmp_full_block(HWND hwnd) {
    HGLOBAL h = (HGLOBAL)GetWindowWord(hwnd, 0);
    return h ? (LPDEBMPBLOCK)GlobalLock(h) : nullptr;
}

void bmp_full_done(HWND hwnd) {
    HGLOBAL h = (HGLOBAL)GetWindowWord(hwnd, 0);
    if (h) GlobalUnlock(h);
}

// Paints the tiles under the update area at 1 : 1 with the picture's offset on the screen.
void bmp_full_paint(LPDEBMPBLOCK b, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    LONG ox = b->full_x - b->full_scroll_x, oy = b->full_y - b->full_scroll_y;
    SetViewportOrgEx(dc, ox, oy, nullptr);
    RECT r = ps.rcPaint;
    OffsetRect(&r, -ox, -oy);
    bmp_select_palette(b, dc);
    if (b->tile_count) bmp_draw_tiles(b, dc, &r);
    EndPaint(hwnd, &ps);
}

// One axis of a navigation key: the new offset within 0 ... picture - screen.
LONG bmp_full_axis(LONG offset, LONG delta, LONG picture, LONG screen) {
    LONG most = picture - screen > 0 ? picture - screen : 0;
    LONG n = offset + delta;
    return n < 0 ? 0 : n > most ? most : n;
}

// A key in the full-screen view: the navigation keys scroll an axis on which the picture is at
// least as large as the screen (Home always); any other key ends the view.
void bmp_full_key(LPDEBMPBLOCK b, HWND hwnd, WPARAM key) {
    bool nav = key >= VK_PRIOR && key <= VK_DOWN;
    if (!nav) {
        b->flags &= (WORD)~BMPF_FULLSCREEN;
        return;
    }
    if (!(b->flags & BMPF_READY)) return;
    LONG x = b->full_scroll_x, y = b->full_scroll_y;
    LONG pw = b->picture_w, ph = b->picture_h, sw = b->screen_w, sh = b->screen_h;
    bool free_x = b->full_x == 0, free_y = b->full_y == 0;
    switch (key) {
    case VK_PRIOR: y = bmp_full_axis(y, -sh, ph, sh); break;
    case VK_NEXT: y = bmp_full_axis(y, sh, ph, sh); break;
    case VK_END:
        x = bmp_full_axis(0, pw, pw, sw);
        y = bmp_full_axis(0, ph, ph, sh);
        break;
    case VK_HOME: x = y = 0; break;
    case VK_LEFT: x = bmp_full_axis(x, -10, pw, sw); break;
    case VK_UP: y = bmp_full_axis(y, -10, ph, sh); break;
    case VK_RIGHT: x = bmp_full_axis(x, 10, pw, sw); break;
    case VK_DOWN: y = bmp_full_axis(y, 10, ph, sh); break;
    }
    if (key != VK_HOME) {
        if (!free_x) x = b->full_scroll_x;
        if (!free_y) y = b->full_scroll_y;
    }
    if (x == b->full_scroll_x && y == b->full_scroll_y) return;
    ScrollWindow(hwnd, b->full_scroll_x - x, b->full_scroll_y - y, nullptr, nullptr);
    b->full_scroll_x = x;
    b->full_scroll_y = y;
    UpdateWindow(hwnd);
}

} // namespace

// Runs the full-screen view until a key or button ends it; the image goes on loading meanwhile.
void bmp_full_screen(LPDEBMPBLOCK b) {
    HINSTANCE self = w16_self_instance();
    WNDCLASS wc;
    if (!GetClassInfo(self, k_class, &wc)) {
        memset(&wc, 0, sizeof wc);
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = LXBWFULLSCREENWNDPROC;
        wc.cbWndExtra = 2;
        wc.hInstance = self;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = k_class;
        RegisterClass(&wc);
    }
    HGLOBAL mem = GlobalHandle(b);
    HWND hwnd = CreateWindow(k_class, "", WS_POPUP | WS_VISIBLE, 0, 0, b->screen_w, b->screen_h,
                             b->hdr.display, 0, self, (LPVOID)(DWORD_PTR)mem);
    if (hwnd) {
        b->flags |= BMPF_FULLSCREEN;
        b->full_window = hwnd;
        b->full_x = b->screen_w > b->picture_w ? (b->screen_w - b->picture_w) / 2 : 0;
        b->full_y = b->screen_h > b->picture_h ? (b->screen_h - b->picture_h) / 2 : 0;
        b->full_scroll_x = b->full_scroll_y = 0;
        UpdateWindow(hwnd);
        SetFocus(hwnd);
        while (b->flags & BMPF_FULLSCREEN) {
            MSG m;
            if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) {
                GetMessage(&m, 0, 0, 0);
                if (m.hwnd == hwnd || m.message == WM_PAINT || m.message == WM_ERASEBKGND) {
                    TranslateMessage(&m);
                    DispatchMessage(&m);
                }
            } else if (!b->sec.complete && b->hdr.read_me_ahead && !b->hdr.read_ended) {
                b->hdr.read_me_ahead(&b->hdr);
                UpdateWindow(hwnd);
            } else {
                WaitMessage();
            }
        }
        DestroyWindow(hwnd);
    }
    b->flags &= (WORD)~BMPF_FULLSCREEN;
    b->full_window = 0;
    SetFocus(b->hdr.display);
}

W16EXPORT LRESULT LXBWFULLSCREENWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
        const CREATESTRUCT* cs = (const CREATESTRUCT*)lp;
        if (r && cs) SetWindowWord(hwnd, 0, (WORD)(DWORD_PTR)cs->lpCreateParams);
        return r;
    }
    if (msg == WM_CREATE) return 0;
    if (msg != WM_PAINT && msg != WM_KEYDOWN && msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN)
        return DefWindowProc(hwnd, msg, wp, lp);
    LPDEBMPBLOCK b = bmp_full_block(hwnd);
    if (!b) return DefWindowProc(hwnd, msg, wp, lp);
    if (msg == WM_PAINT)
        bmp_full_paint(b, hwnd);
    else if (msg == WM_KEYDOWN)
        bmp_full_key(b, hwnd, wp);
    else
        b->flags &= (WORD)~BMPF_FULLSCREEN;
    bmp_full_done(hwnd);
    return 0;
}
