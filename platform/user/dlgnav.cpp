// The keyboard interface of dialogs: IsDialogMessage (Tab and Shift+Tab, arrows within a group,
// Enter for the default or focused push button, Escape for Cancel, Alt+mnemonics), the tab and
// group walks, the default push button following the focus, and the dialog item helpers.
#include <cctype>
#include <cstdlib>
#include "user_private.h"

namespace {

// A control can take the focus when it is shown and enabled itself (the dialog may be hidden).
bool can_focus(HWND c) {
    LONG_PTR st = GetWindowLong(c, GWL_STYLE);
    return (st & WS_VISIBLE) && !(st & WS_DISABLED);
}

UINT dlg_code(HWND c, LPMSG msg) {
    return (UINT)SendMessage(c, WM_GETDLGCODE, 0, (LPARAM)msg);
}

// The control that holds the focus, as the dialog's direct child.
HWND dialog_child(HWND hdlg, HWND h) {
    while (h && GetParent(h) != hdlg) {
        h = GetParent(h);
        if (!IsChild(hdlg, h)) return 0;
    }
    return h;
}

void click(HWND hdlg, UINT id) {
    HWND c = GetDlgItem(hdlg, (int)id);
    if (c && !IsWindowEnabled(c)) {
        MessageBeep(0);
        return;
    }
    SendMessage(hdlg, WM_COMMAND, id, MAKELPARAM(c, BN_CLICKED));
}

// The character after '&' in a control's text, lower-cased, or 0.
int mnemonic(HWND c) {
    char text[256];
    GetWindowText(c, text, sizeof text);
    for (const char* p = text; *p; ++p)
        if (p[0] == '&' && p[1] && p[1] != '&')
            return tolower((unsigned char)p[1]);
        else if (p[0] == '&' && p[1] == '&')
            ++p;
    return 0;
}

bool do_mnemonic(HWND hdlg, int ch) {
    ch = tolower(ch);
    for (HWND c = GetWindow(hdlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || mnemonic(c) != ch) continue;
        UINT code = dlg_code(c, nullptr);
        if (code & DLGC_STATIC) {
            // A label gives the focus to the next control it introduces.
            HWND next = GetNextDlgTabItem(hdlg, c, FALSE);
            if (next) user_dialog_focus(hdlg, next);
            return true;
        }
        if (!IsWindowEnabled(c)) return true;
        user_dialog_focus(hdlg, c);
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON | DLGC_RADIOBUTTON))
            SendMessage(c, WM_KEYDOWN, VK_SPACE, 0), SendMessage(c, WM_KEYUP, VK_SPACE, 0);
        return true;
    }
    return false;
}

} // namespace

// Moves the focus to a control of the dialog; a push button taking the focus becomes the default
// one, and leaving the push buttons gives the default back to the dialog's default id.
void user_dialog_focus(HWND hdlg, HWND ctl) {
    UINT code = dlg_code(ctl, nullptr);
    bool push = code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    HWND def = GetDlgItem(hdlg, (int)user_dialog_defid(hdlg));
    for (HWND c = GetWindow(hdlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        UINT cc = dlg_code(c, nullptr);
        if (!(cc & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        bool should = push ? c == ctl : c == def;
        if (should != ((cc & DLGC_DEFPUSHBUTTON) != 0))
            SendMessage(c, BM_SETSTYLE, should ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    SetFocus(ctl);
    if (code & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

W16EXPORT HWND GetNextDlgTabItem(HWND hdlg, HWND ctl, BOOL previous) {
    std::vector<HWND> tabs;
    for (HWND c = GetWindow(hdlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) && can_focus(c)) tabs.push_back(c);
    if (tabs.empty()) return ctl ? ctl : 0;
    ctl = dialog_child(hdlg, ctl);
    size_t n = tabs.size();
    size_t at = n;
    for (size_t i = 0; i < n; ++i)
        if (tabs[i] == ctl) at = i;
    if (at == n) {
        if (!ctl) return previous ? tabs.back() : tabs.front();
        // A control without WS_TABSTOP: continue from its place among its siblings.
        for (HWND c = previous ? GetWindow(ctl, GW_HWNDPREV) : GetWindow(ctl, GW_HWNDNEXT); c;
             c = GetWindow(c, previous ? GW_HWNDPREV : GW_HWNDNEXT))
            for (HWND t : tabs)
                if (t == c) return t;
        return previous ? tabs.back() : tabs.front();
    }
    return previous ? tabs[(at + n - 1) % n] : tabs[(at + 1) % n];
}

// The next (or previous) control of ctl's group: the group starts at a WS_GROUP control and runs
// to the next one, and the walk wraps within it.
W16EXPORT HWND GetNextDlgGroupItem(HWND hdlg, HWND ctl, BOOL previous) {
    ctl = dialog_child(hdlg, ctl);
    if (!ctl) return 0;
    std::vector<HWND> all;
    for (HWND c = GetWindow(hdlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
    size_t at = 0;
    while (at < all.size() && all[at] != ctl) ++at;
    size_t start = at;
    while (start > 0 && !(GetWindowLong(all[start], GWL_STYLE) & WS_GROUP)) --start;
    size_t end = at + 1;
    while (end < all.size() && !(GetWindowLong(all[end], GWL_STYLE) & WS_GROUP)) ++end;
    size_t n = end - start;
    for (size_t step = 1; step < n; ++step) {
        size_t i = previous ? start + (at - start + n - step) % n : start + (at - start + step) % n;
        if (can_focus(all[i])) return all[i];
    }
    return ctl;
}

W16EXPORT BOOL IsDialogMessage(HWND hdlg, LPMSG msg) {
    if (!msg || !IsWindow(hdlg)) return FALSE;
    if (msg->hwnd != hdlg && !IsChild(hdlg, msg->hwnd)) return FALSE;
    HWND focus = msg->hwnd;
    UINT code = dlg_code(focus, msg);
    if (code & DLGC_WANTMESSAGE) {
        TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) break;
            HWND next = GetNextDlgTabItem(hdlg, focus, GetKeyState(VK_SHIFT) < 0);
            if (next) user_dialog_focus(hdlg, next);
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(hdlg, focus, back);
            if (!next || next == focus) return TRUE;
            user_dialog_focus(hdlg, next);
            UINT nc = dlg_code(next, nullptr);
            if ((nc & DLGC_RADIOBUTTON) &&
                (GetWindowLong(next, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON) {
                SendMessage(next, WM_KEYDOWN, VK_SPACE, 0);
                SendMessage(next, WM_KEYUP, VK_SPACE, 0);
            }
            return TRUE;
        }
        case VK_RETURN: {
            if (code & DLGC_WANTALLKEYS) break;
            if (code & DLGC_DEFPUSHBUTTON) {
                click(hdlg, (UINT)GetDlgCtrlID(focus));
            } else {
                click(hdlg, user_dialog_defid(hdlg));
            }
            return TRUE;
        }
        case VK_ESCAPE: click(hdlg, IDCANCEL); return TRUE;
        default: break;
        }
    }
    if (msg->message == WM_SYSCHAR ||
        (msg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_HASSETSEL)))) {
        if (do_mnemonic(hdlg, (int)msg->wParam)) return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

W16EXPORT HWND GetDlgItem(HWND hdlg, int id) {
    for (HWND c = GetWindow(hdlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) == (int)(WORD)id) return c;
    return 0;
}

W16EXPORT int GetDlgCtrlID(HWND hwnd) {
    return GetWindowWord(hwnd, GWW_ID);
}

W16EXPORT void SetDlgItemText(HWND hdlg, int id, LPCSTR text) {
    SetWindowText(GetDlgItem(hdlg, id), text);
}

W16EXPORT int GetDlgItemText(HWND hdlg, int id, LPSTR out, int size) {
    HWND c = GetDlgItem(hdlg, id);
    if (!c) {
        if (out && size > 0) out[0] = 0;
        return 0;
    }
    return GetWindowText(c, out, size);
}

W16EXPORT void SetDlgItemInt(HWND hdlg, int id, UINT value, BOOL is_signed) {
    char buf[16];
    wsprintf(buf, is_signed ? "%d" : "%u", is_signed ? (int)(SHORT)value : (int)value);
    SetDlgItemText(hdlg, id, buf);
}

// Reads a decimal number with optional blanks around it (and a sign when signed); *translated
// says whether the whole text was one that fits 16 bits.
W16EXPORT UINT GetDlgItemInt(HWND hdlg, int id, BOOL* translated, BOOL is_signed) {
    char buf[64];
    if (translated) *translated = FALSE;
    if (!GetDlgItem(hdlg, id)) return 0;
    GetDlgItemText(hdlg, id, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ') ++p;
    bool neg = false;
    if (is_signed && (*p == '-' || *p == '+')) neg = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > 65535) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (neg) v = -v;
    if (is_signed ? (v < -32768 || v > 32767) : v > 65535) return 0;
    if (translated) *translated = TRUE;
    return (UINT)v;
}

W16EXPORT LRESULT SendDlgItemMessage(HWND hdlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(hdlg, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

W16EXPORT void CheckDlgButton(HWND hdlg, int id, UINT check) {
    SendDlgItemMessage(hdlg, id, BM_SETCHECK, check, 0);
}

W16EXPORT UINT IsDlgButtonChecked(HWND hdlg, int id) {
    return (UINT)SendDlgItemMessage(hdlg, id, BM_GETCHECK, 0, 0);
}

W16EXPORT void CheckRadioButton(HWND hdlg, int first, int last, int check) {
    for (int id = first; id <= last; ++id) CheckDlgButton(hdlg, id, id == check ? 1 : 0);
}

// Turns dialog units into pixels with the dialog's font.
W16EXPORT void MapDialogRect(HWND hdlg, LPRECT rc) {
    if (!rc) return;
    int bx, by;
    user_dialog_base_units(hdlg, &bx, &by);
    rc->left = rc->left * bx / 4;
    rc->right = rc->right * bx / 4;
    rc->top = rc->top * by / 8;
    rc->bottom = rc->bottom * by / 8;
}
