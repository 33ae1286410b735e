// The spin button for a dialog editor: the description of its two kinds (HCTLINFO), the text of a
// style's flags (WTRANSLATECTLFLAGS), and the style dialog (template 1) that edits the editor's
// CTLSTYLE: the id, the window text (min,max,pos when the range comes from it) and the flags.
#include <cstring>
#include <kvmus.h>
#include "lo_private.h"

namespace {

// This library's texts of the flags, the warning and its caption.
constexpr WORD k_str_vertical = 160;
constexpr WORD k_str_horizontal = 161;
constexpr WORD k_str_range = 162;
constexpr WORD k_str_nopeg = 163;
constexpr WORD k_str_invert = 164;
constexpr WORD k_str_warning = 165;
constexpr WORD k_str_caption = 166;

constexpr int k_id_text = 100;
constexpr int k_ctl_text = 101;
constexpr int k_vertical = 102;
constexpr int k_horizontal = 103;
constexpr int k_range = 104;
constexpr int k_nopeg = 105;
constexpr int k_invert = 106;

constexpr int k_range_text_size = 60; // bytes of the window text read to check its range
constexpr int k_id_text_size = 32;

// What the style dialog runs over: the editor's style block and its two routines.
struct LoStyleParam {
    HGLOBAL style;
    LPFNSTRTOID str_to_id;
    LPFNIDTOSTR id_to_str;
};

void put_type(CTLTYPE* t, WORD type, WORD w, WORD h, DWORD style, LPCSTR descr) {
    t->wType = type;
    t->wWidth = w;
    t->wHeight = h;
    t->dwStyle = style;
    lstrcpyn(t->szDescr, descr, sizeof t->szDescr);
}

// Appends string n of this table within the room the buffer has left.
void append(LPSTR text, WORD size, WORD n) {
    int len = lstrlen(text);
    if (len + 1 >= size) return;
    char s[64];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, n), s, sizeof s, 0);
    lstrcpyn(text + len, s, size - len);
}

// Selects the whole window text and gives it the focus.
void select_text(HWND dlg) {
    HWND c = GetDlgItem(dlg, k_ctl_text);
    SetFocus(c);
    SendMessage(c, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// Checks the window text as min,max,pos: a text that does not parse is refused with a beep; one
// whose position lies outside its range is taken after a warning.
bool check_range_text(HWND dlg) {
    char text[k_range_text_size];
    GetDlgItemText(dlg, k_ctl_text, text, sizeof text);
    WORD v[3];
    if (!lo_spin_parse(text, v)) {
        MessageBeep(0);
        select_text(dlg);
        return false;
    }
    if (v[2] < v[0] || v[2] > v[1]) {
        char warning[128], caption[64];
        LOGETSTRING(LOSTRING(LOTABLE_OWN, k_str_warning), warning, sizeof warning, 0);
        LOGETSTRING(LOSTRING(LOTABLE_OWN, k_str_caption), caption, sizeof caption, 0);
        MessageBox(dlg, warning, caption, MB_OK | MB_ICONEXCLAMATION);
        select_text(dlg);
    }
    return true;
}

void style_init(HWND dlg, const LoStyleParam* p) {
    CTLSTYLE* cs = p && p->style ? (CTLSTYLE*)GlobalLock(p->style) : nullptr;
    if (!cs) return;
    char id[k_id_text_size] = "";
    if (p->id_to_str) p->id_to_str(cs->wId, id, sizeof id);
    id[sizeof id - 1] = 0;
    SetDlgItemText(dlg, k_id_text, id);
    char title[CTLTITLE + 1];
    memcpy(title, cs->szTitle, CTLTITLE);
    title[CTLTITLE] = 0;
    SetDlgItemText(dlg, k_ctl_text, title);
    if (cs->dwStyle & MSS_VERTICAL)
        CheckRadioButton(dlg, k_vertical, k_horizontal, k_vertical);
    else if (cs->dwStyle & MSS_HORIZONTAL)
        CheckRadioButton(dlg, k_vertical, k_horizontal, k_horizontal);
    CheckDlgButton(dlg, k_range, (cs->dwStyle & MSS_TEXTHASRANGE) ? 1 : 0);
    CheckDlgButton(dlg, k_nopeg, (cs->dwStyle & MSS_NOPEGSCROLL) ? 1 : 0);
    CheckDlgButton(dlg, k_invert, (cs->dwStyle & MSS_INVERTRANGE) ? 1 : 0);
    GlobalUnlock(p->style);
}

// OK: the id, the flags and the window text into the style block; false to stay.
void style_ok(HWND dlg, const LoStyleParam* p) {
    if (IsDlgButtonChecked(dlg, k_range) && !check_range_text(dlg)) return;
    char id[k_id_text_size];
    GetDlgItemText(dlg, k_id_text, id, sizeof id);
    DWORD got = p->str_to_id ? p->str_to_id(id) : 0;
    if (LOWORD(got) == 0) return;
    CTLSTYLE* cs = p->style ? (CTLSTYLE*)GlobalLock(p->style) : nullptr;
    if (!cs) {
        EndDialog(dlg, 0);
        return;
    }
    cs->wId = HIWORD(got);
    WORD low = IsDlgButtonChecked(dlg, k_vertical) ? MSS_VERTICAL : MSS_HORIZONTAL;
    if (IsDlgButtonChecked(dlg, k_range)) low |= MSS_TEXTHASRANGE;
    if (IsDlgButtonChecked(dlg, k_nopeg)) low |= MSS_NOPEGSCROLL;
    if (IsDlgButtonChecked(dlg, k_invert)) low |= MSS_INVERTRANGE;
    cs->dwStyle = (cs->dwStyle & 0xFFFF0000u) | low;
    GetDlgItemText(dlg, k_ctl_text, cs->szTitle, CTLTITLE);
    GlobalUnlock(p->style);
    EndDialog(dlg, 1);
}

} // namespace

W16EXPORT HGLOBAL HCTLINFO(void) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(CTLINFO));
    CTLINFO* ci = h ? (CTLINFO*)GlobalLock(h) : nullptr;
    if (!ci) {
        if (h) GlobalFree(h);
        return 0;
    }
    ci->wVersion = MSCTLINFO_VERSION;
    ci->wCtlTypes = 2;
    lstrcpyn(ci->szClass, KVXMUS_CLASS, sizeof ci->szClass);
    lstrcpyn(ci->szTitle, "MicroScroll Custom Control", sizeof ci->szTitle);
    put_type(&ci->Type[0], 1, 11, 20, WS_CHILD | WS_VISIBLE | MSS_VERTICAL, "Vertical");
    put_type(&ci->Type[1], 2, 21, 12, WS_CHILD | WS_VISIBLE | MSS_HORIZONTAL, "Horizontal");
    GlobalUnlock(h);
    return h;
}

// The flags of a style as text, each within the room the buffer has; the separator the last
// text ends in is cut off. A text too short to hold it answers 0 with an empty buffer.
W16EXPORT WORD WTRANSLATECTLFLAGS(DWORD style, LPSTR text, WORD size) {
    if (!text || size == 0) return 0;
    text[0] = 0;
    append(text, size, (style & MSS_HORIZONTAL) ? k_str_horizontal : k_str_vertical);
    if (style & MSS_TEXTHASRANGE) append(text, size, k_str_range);
    if (style & MSS_NOPEGSCROLL) append(text, size, k_str_nopeg);
    if (style & MSS_INVERTRANGE) append(text, size, k_str_invert);
    int len = lstrlen(text);
    if (len < 2) {
        text[0] = 0;
        return 0;
    }
    text[len - 2] = 0;
    return (WORD)(len - 2);
}

W16EXPORT BOOL FSHOWCTLSTYLEDLG(HWND owner, HGLOBAL style, LPFNSTRTOID str_to_id,
                                LPFNIDTOSTR id_to_str) {
    LoStyleParam p = {style, str_to_id, id_to_str};
    return (BOOL)DialogBoxParam(w16_self_instance(), MAKEINTRESOURCE(1), owner, FCTLSTYLEDLGPROC,
                                (LPARAM)&p);
}

W16EXPORT BOOL FCTLSTYLEDLGPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        SetWindowLong(dlg, DWL_USER, (LONG_PTR)lp);
        style_init(dlg, (const LoStyleParam*)lp);
        return TRUE;
    }
    const LoStyleParam* p = (const LoStyleParam*)GetWindowLong(dlg, DWL_USER);
    if (msg != WM_COMMAND || !p) return FALSE;
    switch (wp) {
    case IDOK: style_ok(dlg, p); return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    case k_range:
        if (HIWORD(lp) == BN_CLICKED && IsDlgButtonChecked(dlg, k_range)) check_range_text(dlg);
        return TRUE;
    default: return FALSE;
    }
}
