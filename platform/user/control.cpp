// What the standard controls share: the messages each answers alike (its font, enabling, the
// background it paints itself, painting through its own routine), the height of a font on a
// control, and their registration as system classes.
#include "user_private.h"
#include <w16/gdi.h>

// Answers the messages every standard control handles alike and passes any other to
// DefWindowProc: a control's window procedure ends here. A control that answers one of them in
// its own way handles it before calling this.
LRESULT user_control_default(HWND h, UINT msg, WPARAM wParam, LPARAM lParam,
                             void (*paint)(HWND, HDC)) {
    switch (msg) {
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_SETFONT:
        if (UWND* w = user_wnd(h)) w->font = (HFONT)wParam;
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: {
        UWND* w = user_wnd(h);
        return w ? w->font : 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (hdc) paint(h, hdc);
        EndPaint(h, &ps);
        return 0;
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

// The height of the font's characters (0: the system font), measured on the control's DC.
int user_font_height(HWND h, HFONT font) {
    HDC hdc = GetDC(h);
    HGDIOBJ old = SelectObject(hdc, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    return tm.tmHeight;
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
