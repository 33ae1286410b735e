// DefWindowProc's standard answers, and the system's metrics and colours as a Windows 3.1 VGA
// desktop with the default colour scheme reports them (the screen size follows the session's).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "user_private.h"
#include <w16/impl/kernel_impl.h>
#include <w16/impl/screen.h>

namespace {

// Indexed directly by the COLOR_ numbers, so the rows must stay in that order, and the size
// follows from the highest index. SetSysColors overwrites entries in place and keeps no copy of
// the defaults.
COLORREF g_colors[COLOR_BTNHIGHLIGHT + 1] = {
    0xC0C0C0, // COLOR_SCROLLBAR
    0xC0C0C0, // COLOR_BACKGROUND
    0x800000, // COLOR_ACTIVECAPTION (navy, 0x00BBGGRR)
    0xFFFFFF, // COLOR_INACTIVECAPTION
    0xFFFFFF, // COLOR_MENU
    0xFFFFFF, // COLOR_WINDOW
    0x000000, // COLOR_WINDOWFRAME
    0x000000, // COLOR_MENUTEXT
    0x000000, // COLOR_WINDOWTEXT
    0xFFFFFF, // COLOR_CAPTIONTEXT
    0xC0C0C0, // COLOR_ACTIVEBORDER
    0xC0C0C0, // COLOR_INACTIVEBORDER
    0xC0C0C0, // COLOR_APPWORKSPACE
    0x800000, // COLOR_HIGHLIGHT
    0xFFFFFF, // COLOR_HIGHLIGHTTEXT
    0xC0C0C0, // COLOR_BTNFACE
    0x808080, // COLOR_BTNSHADOW
    0x808080, // COLOR_GRAYTEXT
    0x000000, // COLOR_BTNTEXT
    0x000000, // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF, // COLOR_BTNHIGHLIGHT
};

// Null text is stored as an empty string. WS_CAPTION is made of two style bits, so the test
// compares the whole mask; a window with just a border has one of them and shows no title to
// redraw.
LRESULT set_text(UWND* w, LPCSTR text) {
    w->text = text ? text : "";
    if (!(w->style & WS_CHILD) && (w->style & WS_CAPTION) == WS_CAPTION)
        user_invalidate_window(w, &w->win, false, false, true);
    return TRUE;
}

} // namespace

// A handle without a window gets 0 for every message, so the cases below can use w freely.
W16EXPORT LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = (CREATESTRUCT*)lParam;
        // The name can be an integer resource id instead of a pointer to text; such a value must
        // not be read as a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* r = (RECT*)lParam;
        if (!r) return 0;
        UWND* p = w->parent;
        // The rectangle comes in the parent's client coordinates but user_nc_client is given
        // screen ones, so it is shifted there and back. With the parent's client area at 100, 50,
        // a left edge of 10 goes in as 110 and has 100 taken off again.
        RECT scr = user_rect_offset(*r, p->client.left, p->client.top);
        *r = user_rect_offset(user_nc_client(w, scr), -p->client.left, -p->client.top);
        return 0;
    }
    case WM_NCHITTEST:
        // The casts to SHORT keep coordinates left of or above the screen's origin negative.
        return user_nc_hittest(w, POINT{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)});
    case WM_SETTEXT: return set_text(w, (LPCSTR)lParam);
    case WM_GETTEXT: {
        auto* out = (LPSTR)lParam;
        int size = (int)wParam;
        if (!out || size <= 0) return 0;
        lstrcpyn(out, w->text.c_str(), size);
        return lstrlen(out);
    }
    case WM_GETTEXTLENGTH: return (LRESULT)w->text.size();
    // A window that wants to ask before closing answers WM_CLOSE itself and does not pass it on.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
    case WM_NCACTIVATE: return TRUE;
    case WM_ERASEBKGND: return user_default_erase(w, (HDC)wParam);
    case WM_PAINT: user_default_paint(w); return 0;
    case WM_NCPAINT: user_default_ncpaint(w); return 0;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimized window, which is not given the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam)) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->style & WS_CHILD) {
            // The parent is asked first, and its nonzero answer stands. When the parent passes the
            // message here too, the question climbs on towards the top-level window.
            LRESULT r = SendMessage(GetParent(hwnd), WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        if (w->style & WS_CHILD) {
            if (SendMessage(GetParent(hwnd), WM_SETCURSOR, wParam, lParam)) return TRUE;
        }
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(w->cls->wc.hCursor);
            return TRUE;
        }
        SetCursor(LoadCursor(0, IDC_ARROW));
        return FALSE;
    // WM_SIZE and WM_MOVE arise here, so a window procedure that keeps this message to itself
    // receives neither from this path.
    case WM_WINDOWPOSCHANGED: {
        auto* wp = (WINDOWPOS*)lParam;
        if (!wp) return 0;
        UWND* p = w->parent;
        if (!(wp->flags & SWP_NOSIZE)) {
            WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                          : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                     : SIZE_RESTORED;
            user_call(
                w, WM_SIZE, kind,
                MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
            // The WM_SIZE handler may have destroyed the window, so the pointer is looked up again
            // before WM_MOVE uses it.
            if (!(w = user_wnd(hwnd))) return 0;
        }
        if (!(wp->flags & SWP_NOMOVE))
            user_call(w, WM_MOVE, 0,
                      MAKELPARAM(w->client.left - p->client.left, w->client.top - p->client.top));
        return 0;
    }
    case WM_SYSCOMMAND:
        // The low four bits of the command are not part of it and are masked off: 0xF063 counts as
        // SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        // Goes through WM_CLOSE instead of destroying the window, so the window procedure can
        // still refuse.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_MOUSEMENU:
            user_track_menu_bar(hwnd, true, POINT{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)}, 0);
            return 0;
        case SC_KEYMENU:
            user_track_menu_bar(hwnd, false, POINT{0, 0}, (int)LOWORD(lParam));
            return 0;
        default: return 0;
        }
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is held, so this is Alt+F4.
        if (wParam == VK_F4 && (lParam & 0x20000000)) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        // F10 lets the keyboard into the menu bar of the window that has one.
        if (wParam == VK_F10 && GetMenu(user_top_level(w)->hwnd))
            SendMessage(user_top_level(w)->hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        // Alt and a letter open the bar item with that mnemonic.
        if ((lParam & 0x20000000) && GetMenu(user_top_level(w)->hwnd))
            SendMessage(user_top_level(w)->hwnd, WM_SYSCOMMAND, SC_KEYMENU, wParam);
        return 0;
    case WM_CTLCOLOR: return user_default_ctlcolor((HDC)wParam, HIWORD(lParam));
    case WM_SETREDRAW: w->redraw = wParam != 0; return 0;
    case WM_VKEYTOITEM:
    // -1 tells the list box to carry out its own action for the key.
    case WM_CHARTOITEM: return -1;
    case WM_GETFONT: return 0;
    case WM_SHOWWINDOW: return 0;
    case WM_NCLBUTTONDOWN:
        // lParam is passed on because SC_MOUSEMENU reads the screen point of the click from it.
        if (wParam == HTMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            user_window_scroll_click(hwnd, (int)wParam,
                                     POINT{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)});
        return 0;
    default: return 0;
    }
}

// The screen size is asked for on each call, while the other sizes are fixed. The full-screen
// height is the screen's less the 20-pixel caption, so 480 gives 460. An index not listed answers
// 0.
W16EXPORT int GetSystemMetrics(int index) {
    int cx, cy;
    cx = w16_screen_width();
    cy = w16_screen_height();
    switch (index) {
    case SM_CXSCREEN: return cx;
    case SM_CYSCREEN: return cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return cx;
    case SM_CYFULLSCREEN: return cy - 20;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 100;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    default: return 0;
    }
}

// An index out of range answers 0, which is also the value of black, so a caller cannot tell the
// two apart.
W16EXPORT COLORREF GetSysColor(int index) {
    if (index < 0 || index > COLOR_BTNHIGHLIGHT) return 0;
    return g_colors[index];
}

// Changes system colours and tells every top-level window.
W16EXPORT void SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    if (!indexes || !colors) return;
    // Pairs with an index out of range are skipped and the rest still apply.
    for (int i = 0; i < count; ++i)
        if (indexes[i] >= 0 && indexes[i] <= COLOR_BTNHIGHLIGHT) g_colors[indexes[i]] = colors[i];
    // Sent after the table has changed, so handlers that call GetSysColor read the new colours.
    SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateRect(0, nullptr, TRUE);
}

// The width and height of the system font's average character: 8 x 16 on a VGA screen.
W16EXPORT DWORD GetDialogBaseUnits(void) {
    // Width in the low word, height in the high word; make_font and user_dialog_base_units unpack
    // it that way.
    return (DWORD)MAKELONG(8, 16);
}

W16EXPORT UINT GetDoubleClickTime(void) {
    return 500;
}

// Answers FALSE for every request and leaves the caller's buffer untouched.
W16EXPORT BOOL SystemParametersInfo(UINT, UINT, LPVOID, UINT) {
    return FALSE;
}
