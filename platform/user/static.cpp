// The STATIC class: text aligned left, centred or right (word-wrapped, or on one line for
// SS_SIMPLE and SS_LEFTNOWORDWRAP, '&' underlining unless SS_NOPREFIX), black, grey and white
// rectangles and frames, and icons, with the colours the parent gives through WM_CTLCOLOR.
#include "user_private.h"
#include <w16/gdi.h>

namespace {

UINT kind(HWND h) {
    return (UINT)(GetWindowLong(h, GWL_STYLE) & 0x0F);
}

void paint(HWND h, HDC hdc) {
    RECT rc;
    GetClientRect(h, &rc);
    UINT k = kind(h);
    DWORD style = (DWORD)GetWindowLong(h, GWL_STYLE);
    switch (k) {
    case SS_BLACKRECT: FillRect(hdc, &rc, user_sys_brush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillRect(hdc, &rc, user_sys_brush(COLOR_BACKGROUND)); return;
    case SS_WHITERECT: FillRect(hdc, &rc, user_sys_brush(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: FrameRect(hdc, &rc, user_sys_brush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(hdc, &rc, user_sys_brush(COLOR_BACKGROUND)); return;
    case SS_WHITEFRAME: FrameRect(hdc, &rc, user_sys_brush(COLOR_WINDOW)); return;
    default: break;
    }
    auto bg = (HBRUSH)SendMessage(GetParent(h), WM_CTLCOLOR, hdc, MAKELPARAM(h, CTLCOLOR_STATIC));
    if (!bg) bg = user_sys_brush(COLOR_WINDOW);
    FillRect(hdc, &rc, bg);
    if (k == SS_ICON) {
        if (HICON icon = (HICON)GetWindowWord(h, 0)) DrawIcon(hdc, 0, 0, icon);
        return;
    }
    UWND* w = user_wnd(h);
    HGDIOBJ oldf = SelectObject(hdc, w && w->font ? w->font : GetStockObject(SYSTEM_FONT));
    char text[1024];
    GetWindowText(h, text, sizeof text);
    UINT format = k == SS_CENTER ? DT_CENTER : k == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (k == SS_SIMPLE || k == SS_LEFTNOWORDWRAP)
        format |= DT_SINGLELINE;
    else
        format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text, -1, &rc, format | DT_EXPANDTABS);
    SelectObject(hdc, oldf);
}

LRESULT static_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // An icon control takes the icon its text names and the size of an icon, whatever size
        // it was made with.
        if (kind(h) == SS_ICON) {
            auto* cs = (CREATESTRUCT*)lParam;
            if (cs && cs->lpszName && (IS_INTRESOURCE(cs->lpszName) || cs->lpszName[0]))
                SetWindowWord(h, 0, LoadIcon(cs->hInstance, cs->lpszName));
            SetWindowPos(h, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
        return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: {
        WORD old = GetWindowWord(h, 0);
        SetWindowWord(h, 0, (WORD)wParam);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case STM_GETICON: return GetWindowWord(h, 0);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(h, msg, wParam, lParam);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    default: return user_control_default(h, msg, wParam, lParam, paint);
    }
}

} // namespace

void user_static_register() {
    user_control_register("STATIC", static_proc, CS_PARENTDC, 2, IDC_ARROW);
}
