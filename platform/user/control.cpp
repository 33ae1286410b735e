// What the standard controls share: the messages each answers alike (its font, enabling, the
// background it paints itself, painting through its own routine) and their registration as
// system classes.
#include "user_private.h"

// Answers the messages every standard control handles alike; false for any other message. A
// control that answers one of them in its own way handles it before calling this.
bool user_control_message(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, void (*paint)(HWND, HDC),
                          LRESULT* result) {
    *result = 0;
    switch (msg) {
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return true;
    case WM_SETFONT:
        if (UWND* w = user_wnd(h)) w->font = (HFONT)wParam;
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return true;
    case WM_GETFONT: {
        UWND* w = user_wnd(h);
        *result = w ? w->font : 0;
        return true;
    }
    case WM_ERASEBKGND: *result = 1; return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (hdc) paint(h, hdc);
        EndPaint(h, &ps);
        return true;
    }
    default: return false;
    }
}

// Registers a standard control's class for every module of the session.
void user_control_register(LPCSTR name, WNDPROC proc, UINT style, int extra, LPCSTR cursor) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = LoadCursor(0, cursor);
    wc.lpszClassName = name;
    user_register_system_class(&wc);
}
