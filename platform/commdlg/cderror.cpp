// The error of the last common dialog, as CommDlgExtendedError answers it, and the helpers the
// dialog procedures of the family share.
#include "commdlg_private.h"

namespace {

DWORD g_error = 0;

} // namespace

void cd_set_error(DWORD code) {
    g_error = code;
}

W16EXPORT DWORD CommDlgExtendedError(void) {
    return g_error;
}

void cd_show(HWND dlg, int id, bool show) {
    HWND c = GetDlgItem(dlg, id);
    if (c) ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}

void cd_enable(HWND dlg, int id, bool enable) {
    HWND c = GetDlgItem(dlg, id);
    if (c) EnableWindow(c, enable);
}

void cd_help(HWND dlg, HWND owner) {
    static UINT msg = RegisterWindowMessage(HELPMSGSTRING);
    if (owner) SendMessage(owner, msg, (WPARAM)dlg, 0);
}
