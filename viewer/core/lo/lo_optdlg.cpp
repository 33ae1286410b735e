// The option dialogs of KV89LO: Display Options (template 1003) and its More page (1005),
// Clipboard Options (1007) and its More page (1008), and what every template dialog does alike:
// centring, the Help and More... buttons by VWOPT_UIFLAGS, help passed on from nested dialogs,
// the non-bold font of some controls, and the font descriptions with their Change buttons.
// Each dialog keeps its parameter and font on its own window, so dialogs of one kind open over
// two view windows never take each other's options.
#include <cstring>
#include <kvdeproto.h>
#include <kvview.h>
#include "lo_private.h"

namespace {

constexpr DWORD k_ui_nohelp = 1;
constexpr DWORD k_ui_nomore = 2;
constexpr DWORD k_ui_plain = 4;

const char k_light_prop[] = "LoLightFont";

DWORD_PTR lo_context(HWND dlg) {
    return (DWORD_PTR)GetWindowLong(dlg, DWL_USER);
}

// The font description of a font request: face, whole points and the style's name.
void lo_font_text(const VWFONTREQ* req, char* out, int size) {
    char fmt[64], style[32];
    out[0] = 0;
    if (LOGETSTRING(LOSTRING(LOTABLE_OWN, 121), fmt, sizeof fmt, 0) != LOERR_OK) return;
    if (LOGETSTRING(LOSTRING(LOTABLE_OWN, 130 + (req->style & 6)), style, sizeof style, 0) !=
        LOERR_OK)
        return;
    char face[sizeof req->face + 1];
    size_t n = strnlen(req->face, sizeof req->face);
    memcpy(face, req->face, n);
    face[n] = 0;
    char text[160];
    wsprintf(text, fmt, (LPCSTR)face, (int)(req->size / 2), (LPCSTR)style);
    lstrcpyn(out, text, size);
}

} // namespace

void lo_show_font(HWND dlg, int control, DWORD_PTR context, WORD option) {
    VWFONTREQ req;
    memset(&req, 0, sizeof req);
    if (!lo_state.options.get || !lo_state.options.get(context, VWOPTID(option), 0, &req)) return;
    char text[160];
    lo_font_text(&req, text, sizeof text);
    SetDlgItemText(dlg, control, text);
}

WORD lo_change_font(HWND dlg, int control, DWORD_PTR context, WORD option, HDC dc,
                    WORD use_style) {
    VWFONTREQ req;
    memset(&req, 0, sizeof req);
    if (lo_state.options.get) lo_state.options.get(context, VWOPTID(option), 0, &req);
    LOFONTPARAM p = {dc, &req, context, use_style};
    WORD r = LODODIALOG((DWORD)MAKELONG(LODLG_FONT, VWDLG_CATEGORY), dlg, &p);
    if (r != LODLG_DONE) return r;
    if (lo_state.options.set) lo_state.options.set(context, VWOPTID(option), 0, &req);
    lo_show_font(dlg, control, context, option);
    return r;
}

void lo_dialog_centre(HWND dlg) {
    RECT r;
    GetWindowRect(dlg, &r);
    SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

void lo_dialog_init(HWND dlg, LPVOID param, DWORD_PTR context, const int* light, int nlight) {
    SetWindowLong(dlg, DWL_USER, (LONG_PTR)param);
    lo_dialog_centre(dlg);
    DWORD flags = 0;
    if (lo_state.options.get) lo_state.options.get(context, VWOPTID(VWOPT_UIFLAGS), 0, &flags);
    if (flags & k_ui_nohelp) ShowWindow(GetDlgItem(dlg, LOID_HELP), SW_HIDE);
    if (flags & k_ui_nomore) ShowWindow(GetDlgItem(dlg, LOID_MORE), SW_HIDE);
    if (!(flags & k_ui_plain)) lo_ctl3d_subclass_dialog(dlg);
    if (nlight > 0) {
        // The OK button's font at normal weight.
        HFONT ok = (HFONT)SendDlgItemMessage(dlg, IDOK, WM_GETFONT, 0, 0);
        LOGFONT lf;
        if (ok && GetObject(ok, sizeof lf, &lf)) {
            lf.lfWeight = FW_NORMAL;
            HFONT light_font = CreateFontIndirect(&lf);
            if (light_font) {
                SetProp(dlg, k_light_prop, (HANDLE)light_font);
                for (int i = 0; i < nlight; ++i)
                    SendDlgItemMessage(dlg, light[i], WM_SETFONT, (WPARAM)light_font, 0);
            }
        }
    }
}

void lo_dialog_end(HWND dlg, int result) {
    if (HFONT f = (HFONT)RemoveProp(dlg, k_light_prop)) DeleteObject(f);
    EndDialog(dlg, result);
}

bool lo_dialog_common(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, WORD own) {
    if (msg == VWN_HELP) {
        SendMessage(GetParent(dlg), VWN_HELP, wp, lp);
        return true;
    }
    if (msg != WM_COMMAND) return false;
    if (wp == LOID_HELP) {
        SendMessage(GetParent(dlg), VWN_HELP, 0, (LPARAM)MAKELONG(own, VWDLG_CATEGORY));
        return true;
    }
    if (wp == IDCANCEL) {
        lo_dialog_end(dlg, 0);
        return true;
    }
    return false;
}

// ---- the four option dialogs ----

namespace {

// A radio group: the buttons and the option value of each.
struct LoRadios {
    const int* ids;
    const DWORD* values;
    int count;
};

// Checks the button of the value, none for a value outside the group.
void lo_radio_show(HWND dlg, const LoRadios& g, DWORD value) {
    for (int i = 0; i < g.count; ++i)
        CheckDlgButton(dlg, g.ids[i], value == g.values[i] ? BST_CHECKED : BST_UNCHECKED);
}

// The value of the first checked button; fallback when none is checked.
DWORD lo_radio_read(HWND dlg, const LoRadios& g, DWORD fallback, bool* any = nullptr) {
    for (int i = 0; i < g.count; ++i)
        if (IsDlgButtonChecked(dlg, g.ids[i])) {
            if (any) *any = true;
            return g.values[i];
        }
    if (any) *any = false;
    return fallback;
}

const int k_unknown_ids[] = {301, 302, 303, 304, 305, 306, 307};
const DWORD k_unknown_values[] = {4002, 4005, 4000, 4004, 4003, 4001, 0};
// OK reads the first six: a seventh checked, or none, both write 0.
const LoRadios k_unknown = {k_unknown_ids, k_unknown_values, 7};
const LoRadios k_unknown_ok = {k_unknown_ids, k_unknown_values, 6};

const int k_sort_ids[] = {320, 321, 322, 323};
const DWORD k_sort_values[] = {1, 2, 3, 4};
const LoRadios k_sort = {k_sort_ids, k_sort_values, 4};

const int k_ssclip_ids[] = {314, 315, 316};
const int k_dbclip_ids[] = {317, 318, 319};
const DWORD k_clip_values[] = {0, 1, 2};
const LoRadios k_ssclip = {k_ssclip_ids, k_clip_values, 3};
const LoRadios k_dbclip = {k_dbclip_ids, k_clip_values, 3};

// The clipboard format boxes 414 to 424 and their bits (423 the metafile, 424 the palette).
const DWORD k_format_bits[] = {VWCF_TEXT,     VWCF_RTF,      VWCF_AMI2,  VWCF_AMI12,
                               VWCF_PROWRITE, VWCF_WSWIN,    VWCF_LEGACY, VWCF_BITMAP,
                               VWCF_DIB,      VWCF_METAFILE, VWCF_PALETTE};

const int k_display_light[] = {104};
const int k_clip_light[] = {231};

} // namespace

W16EXPORT BOOL LODISPLAYOPTIONSDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        DWORD_PTR c = (DWORD_PTR)lp;
        lo_dialog_init(dlg, (LPVOID)lp, c, k_display_light, 1);
        lo_show_font(dlg, 224, c, VWOPT_DISPLAYFONT);
        lo_radio_show(dlg, k_unknown, lo_get(c, VWOPT_UNKNOWNTYPE));
        return TRUE;
    }
    if (lo_dialog_common(dlg, msg, wp, lp, LODLG_DISPLAYOPTIONS)) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    DWORD_PTR c = lo_context(dlg);
    switch (wp) {
    case IDOK:
        lo_put32(c, VWOPT_UNKNOWNTYPE, lo_radio_read(dlg, k_unknown_ok, 0));
        lo_dialog_end(dlg, 1);
        return TRUE;
    case LOID_CHANGE: lo_change_font(dlg, 224, c, VWOPT_DISPLAYFONT, 0, 0); return TRUE;
    case LOID_MORE:
        LODODIALOG((DWORD)MAKELONG(LODLG_DISPLAYMORE, VWDLG_CATEGORY), dlg, (LPVOID)c);
        return TRUE;
    default: return FALSE;
    }
}

W16EXPORT BOOL LODISPLAYMOREDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        DWORD_PTR c = (DWORD_PTR)lp;
        lo_dialog_init(dlg, (LPVOID)lp, c, nullptr, 0);
        CheckDlgButton(dlg, 407, lo_get(c, VWOPT_SSGRIDLINES) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, 408, lo_get(c, VWOPT_DBGRIDLINES) ? BST_CHECKED : BST_UNCHECKED);
        lo_radio_show(dlg, k_sort, lo_get(c, VWOPT_ARCSORT));
        return TRUE;
    }
    if (lo_dialog_common(dlg, msg, wp, lp, LODLG_DISPLAYMORE)) return TRUE;
    if (msg != WM_COMMAND || wp != IDOK) return FALSE;
    DWORD_PTR c = lo_context(dlg);
    lo_put16(c, VWOPT_SSGRIDLINES, IsDlgButtonChecked(dlg, 407) ? 1 : 0);
    lo_put16(c, VWOPT_DBGRIDLINES, IsDlgButtonChecked(dlg, 408) ? 1 : 0);
    lo_put32(c, VWOPT_ARCSORT, lo_radio_read(dlg, k_sort, 1));
    lo_dialog_end(dlg, 1);
    return TRUE;
}

W16EXPORT BOOL LOCLIPBOARDOPTIONSDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        DWORD_PTR c = (DWORD_PTR)lp;
        lo_dialog_init(dlg, (LPVOID)lp, c, k_clip_light, 1);
        DWORD formats = lo_get(c, VWOPT_CLIPFORMATS);
        for (int i = 0; i < 11; ++i)
            CheckDlgButton(dlg, 414 + i, (formats & k_format_bits[i]) ? BST_CHECKED : BST_UNCHECKED);
        lo_show_font(dlg, 224, c, VWOPT_CLIPFONT);
        return TRUE;
    }
    if (lo_dialog_common(dlg, msg, wp, lp, LODLG_CLIPBOARDOPTIONS)) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    DWORD_PTR c = lo_context(dlg);
    switch (wp) {
    case IDOK: {
        DWORD formats = 0;
        for (int i = 0; i < 11; ++i)
            if (IsDlgButtonChecked(dlg, 414 + i)) formats |= k_format_bits[i];
        lo_put32(c, VWOPT_CLIPFORMATS, formats);
        lo_dialog_end(dlg, 1);
        return TRUE;
    }
    case LOID_CHANGE: lo_change_font(dlg, 224, c, VWOPT_CLIPFONT, 0, 0); return TRUE;
    case LOID_MORE:
        LODODIALOG((DWORD)MAKELONG(LODLG_CLIPBOARDMORE, VWDLG_CATEGORY), dlg, (LPVOID)c);
        return TRUE;
    default: return FALSE;
    }
}

W16EXPORT BOOL LOCLIPBOARDMOREDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        DWORD_PTR c = (DWORD_PTR)lp;
        lo_dialog_init(dlg, (LPVOID)lp, c, nullptr, 0);
        lo_radio_show(dlg, k_ssclip, lo_get(c, VWOPT_SSCLIPMODE));
        lo_radio_show(dlg, k_dbclip, lo_get(c, VWOPT_DBCLIPMODE));
        CheckDlgButton(dlg, 425, lo_get(c, VWOPT_DBCLIPNAMES) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    if (lo_dialog_common(dlg, msg, wp, lp, LODLG_CLIPBOARDMORE)) return TRUE;
    if (msg != WM_COMMAND || wp != IDOK) return FALSE;
    DWORD_PTR c = lo_context(dlg);
    // A group without a checked button (its option held another value) writes nothing.
    bool any = false;
    DWORD v = lo_radio_read(dlg, k_ssclip, 0, &any);
    if (any) lo_put32(c, VWOPT_SSCLIPMODE, v);
    v = lo_radio_read(dlg, k_dbclip, 0, &any);
    if (any) lo_put32(c, VWOPT_DBCLIPMODE, v);
    lo_put16(c, VWOPT_DBCLIPNAMES, IsDlgButtonChecked(dlg, 425) ? 1 : 0);
    lo_dialog_end(dlg, 1);
    return TRUE;
}

// Find (template 1006) over a find record: Find writes the record, and ends with 1 only when
// there is a text to search for; Cancel leaves the record.
W16EXPORT BOOL LOSEARCHDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        LPVWFINDREC rec = (LPVWFINDREC)lp;
        // Find reads no VWOPT_UIFLAGS: it has neither Help nor More... and always the look.
        SetWindowLong(dlg, DWL_USER, (LONG_PTR)rec);
        lo_dialog_centre(dlg);
        lo_ctl3d_subclass_dialog(dlg);
        char text[sizeof rec->text + 1];
        size_t n = strnlen(rec->text, sizeof rec->text);
        memcpy(text, rec->text, n);
        text[n] = 0;
        SetDlgItemText(dlg, 506, text);
        CheckDlgButton(dlg, 413, (rec->case_mode & 1) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, 312, rec->direction == VWFIND_FORWARD ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, 313, rec->direction == VWFIND_BACKWARD ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    if (wp == IDCANCEL) {
        lo_dialog_end(dlg, 0);
        return TRUE;
    }
    if (wp != IDOK) return FALSE;
    LPVWFINDREC rec = (LPVWFINDREC)GetWindowLong(dlg, DWL_USER);
    int n = GetDlgItemText(dlg, 506, rec->text, sizeof rec->text);
    rec->length = (WORD)(n > 0 ? n : 0);
    rec->case_mode = IsDlgButtonChecked(dlg, 413) ? 1 : VWFIND_ANYCASE;
    rec->from_top = VWFIND_FROMPOSITION;
    rec->direction = IsDlgButtonChecked(dlg, 312) ? VWFIND_FORWARD : VWFIND_BACKWARD;
    lo_dialog_end(dlg, rec->length ? 1 : 0);
    return TRUE;
}

// More Print Options (template 1004) on the option context of a print parameter block: the
// spreadsheet, database, bitmap and drawing print switches; a size radio pair shows its first
// button only for the value 1 exactly.
W16EXPORT BOOL LOPRINTMOREDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    static const struct {
        int id;
        WORD option;
    } k_boxes[] = {{402, VWOPT_SSPRINTGRID},   {403, VWOPT_SSPRINTHEADINGS},
                   {404, VWOPT_DBPRINTGRID},   {405, VWOPT_DBPRINTNAMES},
                   {406, VWOPT_BMPPRINTBORDER}, {412, VWOPT_DRWPRINTBORDER}};
    if (msg == WM_INITDIALOG) {
        const LOPRINTPARAM* p = (const LOPRINTPARAM*)lp;
        DWORD_PTR c = p ? p->context : 0;
        lo_dialog_init(dlg, (LPVOID)lp, c, nullptr, 0);
        for (const auto& b : k_boxes)
            CheckDlgButton(dlg, b.id, lo_get(c, b.option) ? BST_CHECKED : BST_UNCHECKED);
        CheckRadioButton(dlg, 308, 309, lo_get(c, VWOPT_BMPPRINTSIZE) == 1 ? 308 : 309);
        CheckRadioButton(dlg, 310, 311, lo_get(c, VWOPT_DRWPRINTSIZE) == 1 ? 311 : 310);
        return TRUE;
    }
    if (lo_dialog_common(dlg, msg, wp, lp, LODLG_PRINTMORE)) return TRUE;
    if (msg != WM_COMMAND || wp != IDOK) return FALSE;
    const LOPRINTPARAM* p = (const LOPRINTPARAM*)GetWindowLong(dlg, DWL_USER);
    DWORD_PTR c = p ? p->context : 0;
    for (const auto& b : k_boxes) lo_put16(c, b.option, IsDlgButtonChecked(dlg, b.id) ? 1 : 0);
    lo_put32(c, VWOPT_BMPPRINTSIZE, IsDlgButtonChecked(dlg, 309) ? 2 : 1);
    lo_put32(c, VWOPT_DRWPRINTSIZE, IsDlgButtonChecked(dlg, 310) ? 2 : 1);
    lo_dialog_end(dlg, 1);
    return TRUE;
}
