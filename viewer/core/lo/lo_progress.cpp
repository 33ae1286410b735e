// The printing progress dialog (template 1000): modeless, made by LOCREATEDIALOG, showing the
// file, device and port and the page being printed; any command sets its user-abort flag, which
// the printing asks for with VWPD_QUERYABORT. The flag is kept on the dialog window itself.
#include <cstring>
#include <kvview.h>
#include "lo_private.h"

namespace {

const char k_abort_prop[] = "LoUserAbort";

} // namespace

W16EXPORT BOOL LOPRINTABORTDIALOG(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        const LOPRINTABORTPARAM* p = (const LOPRINTABORTPARAM*)lp;
        if (p) {
            // Each name is bounded by its field, whether or not it ends in a zero.
            char text[257];
            memcpy(text, p->file, sizeof p->file);
            text[sizeof p->file] = 0;
            SetDlgItemText(dlg, 202, text);
            memcpy(text, p->device, sizeof p->device);
            text[sizeof p->device] = 0;
            SetDlgItemText(dlg, 204, text);
            memcpy(text, p->port, sizeof p->port);
            text[sizeof p->port] = 0;
            SetDlgItemText(dlg, 206, text);
        }
        RemoveProp(dlg, k_abort_prop);
        lo_dialog_centre(dlg);
        lo_ctl3d_subclass_dialog(dlg);
        return TRUE;
    }
    case WM_COMMAND: SetProp(dlg, k_abort_prop, 1); return TRUE;
    case VWPD_QUERYABORT:
        if (lp) *(WORD*)lp = GetProp(dlg, k_abort_prop) ? 1 : 0;
        return TRUE;
    case VWPD_SETPAGE: {
        char fmt[64], text[96];
        LOGETSTRING(LOSTRING(LOTABLE_OWN, 120), fmt, sizeof fmt, 0);
        wsprintf(text, fmt, (UINT)LOWORD(lp));
        SetDlgItemText(dlg, 201, text);
        return TRUE;
    }
    case WM_DESTROY: RemoveProp(dlg, k_abort_prop); return FALSE;
    default: return FALSE;
    }
}

W16EXPORT WORD LOCREATEDIALOG(DWORD request, HWND owner, LPVOID param, HWND* out) {
    if (out) *out = 0;
    if (request != (DWORD)MAKELONG(LODLG_PRINTABORT, VWDLG_CATEGORY)) return LODLG_NOTOURS;
    HWND dlg = CreateDialogParam(w16_self_instance(), MAKEINTRESOURCE(1000), owner,
                                 LOPRINTABORTDIALOG, (LPARAM)param);
    if (!dlg) return LODLG_NOWINDOW;
    if (out) *out = dlg;
    return LODLG_DONE;
}
