// LODODIALOG and the common dialogs it runs with this library's hooks: Print (template 1001),
// Print Setup and Font. The hooks hide Help by VWOPT_UIFLAGS, send VWN_HELP with their own
// request, and pass on a VWN_HELP from a dialog nested in theirs. They keep nothing between
// messages, so dialogs of one kind open in two view windows never share a parameter.
#include <cstring>
#include <kvdeproto.h>
#include <kvview.h>
#include "lo_private.h"

namespace {

// The three-dimensional look is left out when VWOPT_UIFLAGS has 4; Help is hidden with 1.
constexpr DWORD k_ui_nohelp = 1;
constexpr DWORD k_ui_plain = 4;

constexpr DWORD request_of(WORD id) {
    return (DWORD)MAKELONG(id, VWDLG_CATEGORY);
}

DWORD ui_flags(DWORD_PTR context) {
    DWORD flags = 0;
    if (lo_state.options.get) lo_state.options.get(context, VWOPTID(VWOPT_UIFLAGS), 0, &flags);
    return flags;
}

// What every hook does at WM_INITDIALOG with the option context of its parameter.
void lo_hook_init(HWND dlg, DWORD_PTR context) {
    DWORD flags = ui_flags(context);
    if (flags & k_ui_nohelp) ShowWindow(GetDlgItem(dlg, pshHelp), SW_HIDE);
    if (!(flags & k_ui_plain)) lo_ctl3d_subclass_dialog(dlg);
}

// Help and the VWN_HELP of nested dialogs, for every hook; answers whether it took the message.
bool lo_hook_help(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, WORD own) {
    if (msg == VWN_HELP) {
        SendMessage(GetParent(dlg), VWN_HELP, wp, lp);
        return true;
    }
    if (msg == WM_COMMAND && wp == pshHelp) {
        SendMessage(GetParent(dlg), VWN_HELP, 0, (LPARAM)request_of(own));
        return true;
    }
    return false;
}

WORD lo_print(LOPRINTPARAM* p, bool setup) {
    if (!p || !p->pd) return LODLG_ENDED;
    PRINTDLG* pd = p->pd;
    pd->lpfnSetupHook = LOPRINTSETUPDLGHOOKPROC;
    pd->Flags |= PD_ENABLESETUPHOOK;
    if (setup) {
        pd->Flags |= PD_PRINTSETUP;
    } else {
        pd->lpfnPrintHook = LOPRINTDLGHOOKPROC;
        pd->Flags |= PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE;
        pd->lpPrintTemplateName = MAKEINTRESOURCE(1001);
        pd->hInstance = w16_self_instance();
    }
    pd->lCustData = (LPARAM)p;
    return PrintDlg(pd) ? LODLG_DONE : LODLG_ENDED;
}

// The Font dialog over a font request; the request changes only when a font was chosen.
WORD lo_font(HWND parent, LOFONTPARAM* p) {
    if (!p || !p->request) return LODLG_ENDED;
    VWFONTREQ* req = (VWFONTREQ*)p->request;
    HDC screen = GetDC(parent);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(parent, screen);
    LOGFONT lf;
    memset(&lf, 0, sizeof lf);
    lf.lfHeight = -MulDiv(req->size, dpi, 144);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = p->use_style && (req->style & VWFONT_BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = p->use_style && (req->style & VWFONT_ITALIC) ? 1 : 0;
    // The request's face holds 40 bytes, the LOGFONT's 32: the name is cut at 31 characters.
    size_t n = strnlen(req->face, sizeof req->face);
    if (n > LF_FACESIZE - 1) n = LF_FACESIZE - 1;
    memcpy(lf.lfFaceName, req->face, n);
    CHOOSEFONT cf;
    memset(&cf, 0, sizeof cf);
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = parent;
    cf.hDC = p->dc;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_SHOWHELP | CF_ENABLEHOOK | CF_INITTOLOGFONTSTRUCT |
               CF_FORCEFONTEXIST | (p->dc ? CF_PRINTERFONTS : 0);
    cf.lpfnHook = LOSELECTFONTDLGHOOKPROC;
    cf.lCustData = (LPARAM)p;
    if (!ChooseFont(&cf)) return LODLG_ENDED;
    memset(req->face, 0, sizeof req->face);
    memcpy(req->face, lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE - 1));
    req->size = (WORD)(cf.iPointSize / 5);
    req->style = 0;
    if (lf.lfWeight > 500) req->style |= VWFONT_BOLD;
    if (lf.lfItalic) req->style |= VWFONT_ITALIC;
    req->attrs = 0;
    return LODLG_DONE;
}

// A template dialog of this library, modal over parent with the parameter as its creation
// value: 0 ended with OK, 4 any other end, 3 when it could not be made.
WORD lo_template(WORD id, DLGPROC proc, HWND parent, LPVOID param) {
    int r = DialogBoxParam(w16_self_instance(), MAKEINTRESOURCE(id), parent, proc, (LPARAM)param);
    if (r == -1) return LODLG_NOWINDOW;
    return r == 1 ? LODLG_DONE : LODLG_ENDED;
}

} // namespace

// Runs the dialog the request names, modal over parent; its parameter is as the id's table says.
W16EXPORT WORD LODODIALOG(DWORD request, HWND parent, LPVOID param) {
    if (HIWORD(request) != VWDLG_CATEGORY) return LODLG_NOTOURS;
    switch (LOWORD(request)) {
    case LODLG_PRINT: return lo_print((LOPRINTPARAM*)param, false);
    case LODLG_PRINTSETUP: return lo_print((LOPRINTPARAM*)param, true);
    case LODLG_FONT: return lo_font(parent, (LOFONTPARAM*)param);
    case LODLG_DISPLAYOPTIONS: return lo_template(1003, LODISPLAYOPTIONSDIALOG, parent, param);
    case LODLG_DISPLAYMORE: return lo_template(1005, LODISPLAYMOREDIALOG, parent, param);
    case LODLG_CLIPBOARDOPTIONS:
        return lo_template(1007, LOCLIPBOARDOPTIONSDIALOG, parent, param);
    case LODLG_CLIPBOARDMORE: return lo_template(1008, LOCLIPBOARDMOREDIALOG, parent, param);
    case LODLG_FIND:
        if (!param) return LODLG_NOWINDOW;
        return lo_template(1006, LOSEARCHDIALOG, parent, param);
    case LODLG_PRINTMORE:
        if (!param) return LODLG_NOWINDOW;
        return lo_template(1004, LOPRINTMOREDIALOG, parent, param);
    case LODLG_PRINTOPTIONS:
        if (!param) return LODLG_NOWINDOW;
        return lo_template(1002, LOPRINTOPTIONSDIALOG, parent, param);
    case LODLG_FILTERLIST:
        if (!param) return LODLG_NOWINDOW;
        return lo_template(1009, LOFILTERLISTDIALOG, parent, param);
    default: return LODLG_NOTOURS;
    }
}

namespace {

// Options... of the Print dialog: Print Options for the printer now chosen in the dialog. The
// window's information context and flags are kept, one for the chosen printer stands in while
// Print Options runs, and afterwards the kept ones are put back and the page metrics computed
// again for them, so the window's description is as it was.
void lo_print_options(HWND dlg, const PRINTDLG* pd) {
    LOPRINTPARAM* p = pd ? (LOPRINTPARAM*)pd->lCustData : nullptr;
    if (!p || !p->printer_info || !pd->hDevMode || !pd->hDevNames) return;
    const char* names = (const char*)GlobalLock(pd->hDevNames);
    const void* devmode = GlobalLock(pd->hDevMode);
    DWORD size = names ? GlobalSize(pd->hDevNames) : 0;
    if (names && devmode && size >= sizeof(DEVNAMES)) {
        DEVNAMES dn;
        memcpy(&dn, names, sizeof dn);
        // Each name must start inside the block and end there.
        auto name = [&](WORD off) -> const char* {
            if (off < sizeof dn || off >= size) return nullptr;
            return memchr(names + off, 0, size - off) ? names + off : nullptr;
        };
        const char* driver = name(dn.wDriverOffset);
        const char* device = name(dn.wDeviceOffset);
        const char* output = name(dn.wOutputOffset);
        VWPRINTERINFO* pi = (VWPRINTERINFO*)p->printer_info;
        HDC kept_ic = pi->ic;
        WORD kept_flags = pi->flags;
        HDC ic = driver && device && output ? CreateIC(driver, device, output, devmode) : 0;
        if (ic) {
            pi->ic = ic;
            pi->flags |= VWPI_IC;
            LODODIALOG((DWORD)MAKELONG(LODLG_PRINTOPTIONS, VWDLG_CATEGORY), dlg, p);
            DeleteDC(ic);
            pi->ic = kept_ic;
            pi->flags = kept_flags;
            if (p->recompute) p->recompute(pi, (LPBYTE)p->context);
        }
    }
    if (names) GlobalUnlock(pd->hDevNames);
    if (devmode) GlobalUnlock(pd->hDevMode);
}

} // namespace

// The Print dialog's hook; it keeps the PRINTDLG on the dialog's own window for Options....
W16EXPORT UINT LOPRINTDLGHOOKPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        const PRINTDLG* pd = (const PRINTDLG*)lp;
        const LOPRINTPARAM* p = pd ? (const LOPRINTPARAM*)pd->lCustData : nullptr;
        SetWindowLong(dlg, DWL_USER, (LONG_PTR)pd);
        lo_hook_init(dlg, p ? p->context : 0);
        return 1;
    }
    if (msg == WM_COMMAND && wp == psh2) {
        lo_print_options(dlg, (const PRINTDLG*)GetWindowLong(dlg, DWL_USER));
        return 1;
    }
    return lo_hook_help(dlg, msg, wp, lp, LODLG_PRINT) ? 1 : 0;
}

W16EXPORT UINT LOPRINTSETUPDLGHOOKPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        const PRINTDLG* pd = (const PRINTDLG*)lp;
        const LOPRINTPARAM* p = pd ? (const LOPRINTPARAM*)pd->lCustData : nullptr;
        lo_hook_init(dlg, p ? p->context : 0);
        return 1;
    }
    return lo_hook_help(dlg, msg, wp, lp, LODLG_PRINTSETUP) ? 1 : 0;
}

W16EXPORT UINT LOSELECTFONTDLGHOOKPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        const CHOOSEFONT* cf = (const CHOOSEFONT*)lp;
        const LOFONTPARAM* p = cf ? (const LOFONTPARAM*)cf->lCustData : nullptr;
        lo_hook_init(dlg, p ? p->context : 0);
        if (p && !p->use_style) EnableWindow(GetDlgItem(dlg, cmb2), FALSE);
        return 1;
    }
    return lo_hook_help(dlg, msg, wp, lp, LODLG_FONT) ? 1 : 0;
}
