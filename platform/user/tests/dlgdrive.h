// What a test does to a dialog as a user would: read a control's text, press a button, choose
// an item of a combo box (by index or by its text), each with the notification the control sends.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <w16/w16.h>

inline std::string dlg_text(HWND dlg, int id) {
    char t[128] = "";
    GetDlgItemText(dlg, id, t, sizeof t);
    return t;
}

inline void dlg_press(HWND dlg, int id) {
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(GetDlgItem(dlg, id), BN_CLICKED));
}

inline void dlg_choose(HWND dlg, int id, int item) {
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, (WPARAM)item, 0);
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(GetDlgItem(dlg, id), CBN_SELCHANGE));
}

inline void dlg_choose_text(HWND dlg, int id, const char* text) {
    LRESULT i = SendDlgItemMessage(dlg, id, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
    ASSERT_NE(i, CB_ERR) << text;
    dlg_choose(dlg, id, (int)i);
}
