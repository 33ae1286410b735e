// The Print dialog and PrintDlg: the default printer without a window (PD_RETURNDEFAULT), the
// Print dialog's print range, quality, copies, collating and print-to-file, Setup... opening
// Print Setup over it, the caller's hooks and template, and the DC or IC of the printer chosen.
#include <cstring>
#include <map>
#include <strings.h>
#include "commdlg_private.h"

namespace {

// Open Print dialogs by window. The map is never freed, so it outlasts static destruction at exit.
std::map<HWND, CdPrint*>& states() {
    static auto* m = new std::map<HWND, CdPrint*>;
    return *m;
}

// The resolutions the quality list offers, best first.
const int k_qualities[] = {600, 300, 150, 75};

// Gives, for example, "Default Printer (Laser on LPT1:)", or just "Laser on LPT1:" for another
// printer.
std::string printer_line(const CdPrint* st) {
    std::string t = cd_printer_text(st->printer);
    return st->is_default ? "Default Printer (" + t + ")" : t;
}

void fill_quality(HWND dlg, const CdPrint* st) {
    HWND cb = GetDlgItem(dlg, cmb1);
    // A caller's template may have no quality list.
    if (!cb) return;
    SendMessage(cb, CB_RESETCONTENT, 0, 0);
    // A DEVMODE can hold a negative dmPrintQuality, which names a grade such as draft or high
    // instead of a resolution. Those and 0 are shown as 300 dpi.
    int current = st->dm.dmPrintQuality > 0 ? st->dm.dmPrintQuality : 300;
    bool listed = false;
    for (int q : k_qualities) listed |= q == current;
    char text[32];
    int sel = 0, n = 0;
    // Runs one turn past the array. The extra turn adds the printer's current resolution if it is
    // not among the four: with 200 the list reads 600, 300, 150, 75, 200 and the last entry is
    // selected. If it is listed already, q is 0 and the turn is skipped.
    for (size_t i = 0; i <= sizeof k_qualities / sizeof *k_qualities; ++i) {
        int q = i < sizeof k_qualities / sizeof *k_qualities ? k_qualities[i]
                : listed                                     ? 0
                                                             : current;
        if (!q) continue;
        wsprintf(text, "%d dpi", q);
        SendMessage(cb, CB_ADDSTRING, 0, (LPARAM)text);
        // n counts the entries added so far, so it is the list position of the one just added.
        // This holds while the list is unsorted.
        if (q == current) sel = n;
        ++n;
    }
    SendMessage(cb, CB_SETCURSEL, (WPARAM)sel, 0);
}

// Also run after Print Setup, which may have changed both the printer and its DEVMODE, so the name
// and the quality list are refreshed together.
void show_printer(HWND dlg, const CdPrint* st) {
    SetDlgItemText(dlg, stc1, printer_line(st).c_str());
    fill_quality(dlg, st);
}

void init_print(HWND dlg, CdPrint* st) {
    const PRINTDLG* pd = st->pd;
    DWORD f = pd->Flags;
    // Setting the edit fields sends EN_CHANGE, which print_command would take for typing and
    // answer by choosing the page range. The flag must therefore be cleared again at the end.
    st->filling = true;
    show_printer(dlg, st);
    // 0xFFFF is the caller's way to leave a page field empty.
    if (pd->nFromPage != 0xFFFF) SetDlgItemInt(dlg, edt1, pd->nFromPage, FALSE);
    if (pd->nToPage != 0xFFFF) SetDlgItemInt(dlg, edt2, pd->nToPage, FALSE);
    // The copies come from the DEVMODE under the same condition by which accept_print puts them
    // back there; the two tests have to stay alike.
    bool devmode_copies = (f & PD_USEDEVMODECOPIES) && (st->dm.dmFields & DM_COPIES);
    UINT copies = devmode_copies ? (UINT)st->dm.dmCopies : pd->nCopies;
    // A count of 0 is shown as 1, since accept_print refuses anything below 1.
    SetDlgItemInt(dlg, edt3, copies ? copies : 1, FALSE);
    // A page range goes before a selection, and a choice the caller has disabled is passed over.
    // With PD_PAGENUMS and PD_NOPAGENUMS both set, the selection is tried next and then "All".
    int range = (f & PD_PAGENUMS) && !(f & PD_NOPAGENUMS)     ? rad3
                : (f & PD_SELECTION) && !(f & PD_NOSELECTION) ? rad2
                                                              : rad1;
    CheckRadioButton(dlg, rad1, rad3, range);
    cd_enable(dlg, rad2, !(f & PD_NOSELECTION));
    // Disabling rad3 also matters to print_command, which does not switch to the page range while
    // that button is disabled.
    for (int id : {rad3, edt1, edt2, stc2, stc3}) cd_enable(dlg, id, !(f & PD_NOPAGENUMS));
    CheckDlgButton(dlg, chx1, (f & PD_PRINTTOFILE) ? 1 : 0);
    cd_enable(dlg, chx1, !(f & PD_DISABLEPRINTTOFILE));
    cd_show(dlg, chx1, !(f & PD_HIDEPRINTTOFILE));
    CheckDlgButton(dlg, chx2, (f & PD_COLLATE) ? 1 : 0);
    cd_show(dlg, pshHelp, (f & PD_SHOWHELP) != 0);
    st->filling = false;
}

// Reads a number field; false when it holds none or one outside lo..hi.
bool field_number(HWND dlg, int id, UINT lo, UINT hi, UINT* out) {
    // A control missing from the caller's template counts as holding no number. On false, out
    // keeps its earlier value.
    if (!GetDlgItem(dlg, id)) return false;
    BOOL ok = FALSE;
    UINT v = GetDlgItemInt(dlg, id, &ok, FALSE);
    if (!ok || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Names the trouble and puts the focus in the field; the dialog stays open for another try.
void refuse(HWND dlg, int id, const char* text) {
    MessageBox(dlg, text, "Print", MB_OK | MB_ICONEXCLAMATION);
    HWND c = GetDlgItem(dlg, id);
    if (c) SetFocus(c);
}

// Takes what the dialog shows into the PRINTDLG; false, with the field refused, when the pages
// or copies are not numbers in range.
bool accept_print(HWND dlg, CdPrint* st) {
    PRINTDLG* pd = st->pd;
    // Works on copies. The fields are all checked before pd or the DEVMODE is changed, so a
    // refused OK leaves both as they were.
    UINT from = pd->nFromPage, to = pd->nToPage, copies = 1;
    bool pages = IsDlgButtonChecked(dlg, rad3) != 0;
    if (pages) {
        // If the caller's maximum lies below the minimum, the minimum serves as both: 5 and 0
        // allow page 5 alone.
        UINT lo = pd->nMinPage, hi = pd->nMaxPage >= pd->nMinPage ? pd->nMaxPage : pd->nMinPage;
        if (!field_number(dlg, edt1, lo, hi, &from)) {
            char text[96];
            wsprintf(text, "The page numbers must lie between %u and %u.", lo, hi);
            refuse(dlg, edt1, text);
            return false;
        }
        // An empty "To" prints one page: "From" 7 with nothing after it gives 7 to 7. Otherwise
        // the lower bound is the first page, so 7 to 3 is refused.
        if (GetWindowTextLength(GetDlgItem(dlg, edt2)) == 0)
            to = from;
        else if (!field_number(dlg, edt2, from, hi, &to)) {
            refuse(dlg, edt2, "The last page must not come before the first.");
            return false;
        }
    }
    // Without a copies field in the template the count stays 1. The upper bound also keeps the
    // value within the SHORT it may be stored in.
    if (GetDlgItem(dlg, edt3) && !field_number(dlg, edt3, 1, 9999, &copies)) {
        refuse(dlg, edt3, "The number of copies must lie between 1 and 9999.");
        return false;
    }
    char q[32];
    HWND cb = GetDlgItem(dlg, cmb1);
    LRESULT sel = cb ? SendMessage(cb, CB_GETCURSEL, 0, 0) : CB_ERR;
    // The number is read back from the text of the entry: atoi stops at the blank, so "300 dpi"
    // gives 300. This relies on fill_quality putting the number first.
    if (sel != CB_ERR && SendMessage(cb, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)q) > 0 && atoi(q) > 0) {
        st->dm.dmPrintQuality = (SHORT)atoi(q);
        // The list offers one number for both directions, so the vertical resolution is set to
        // match, and dmFields marks both as valid.
        st->dm.dmYResolution = st->dm.dmPrintQuality;
        st->dm.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    }
    // The answer bits are cleared before they are set from the controls; the caller's other flags
    // stay. Neither range bit set afterwards means "All".
    pd->Flags &= ~(DWORD)(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
    if (pages)
        pd->Flags |= PD_PAGENUMS;
    else if (IsDlgButtonChecked(dlg, rad2))
        pd->Flags |= PD_SELECTION;
    if (IsDlgButtonChecked(dlg, chx2)) pd->Flags |= PD_COLLATE;
    if (IsDlgButtonChecked(dlg, chx1)) pd->Flags |= PD_PRINTTOFILE;
    // For "All" or a selection the caller's page numbers are left as they came.
    if (pages) pd->nFromPage = from, pd->nToPage = to;
    // When the DEVMODE carries the copies, the driver makes them, and nCopies is set to 1 so that
    // the program does not multiply them: 3 copies give dmCopies 3 and nCopies 1.
    if ((pd->Flags & PD_USEDEVMODECOPIES) && (st->dm.dmFields & DM_COPIES)) {
        st->dm.dmCopies = (SHORT)copies;
        pd->nCopies = 1;
    } else {
        pd->nCopies = copies;
    }
    return true;
}

void print_command(HWND dlg, CdPrint* st, UINT id, UINT code) {
    switch (id) {
    case rad1:
    case rad2:
    case rad3:
        // The template's radio buttons are not the automatic kind, so they do not check
        // themselves; this checks the one clicked and clears the other two.
        if (code == BN_CLICKED) CheckRadioButton(dlg, rad1, rad3, (int)id);
        break;
    case edt1:
    case edt2:
        // Typing a page number chooses the page range.
        if (code == EN_CHANGE && !st->filling && IsWindowEnabled(GetDlgItem(dlg, rad3)))
            CheckRadioButton(dlg, rad1, rad3, rad3);
        break;
    case psh1:
        // Setup works on the same CdPrint, so after its OK the lines shown here are out of date.
        if (cd_run_setup(dlg, st) == IDOK) show_printer(dlg, st);
        break;
    case pshHelp: cd_help(dlg, st->pd->hwndOwner); break;
    case IDOK:
        // The caller's blocks are written once the fields have passed. If either step fails the
        // dialog stays open.
        if (accept_print(dlg, st) && cd_print_sync(st)) EndDialog(dlg, IDOK);
        break;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); break;
    }
}

const CdProcs<CdPrint> k_procs = {
    init_print,
    print_command,
    [](const CdPrint* s) -> CdHook {
        // The hook pointer counts only when its flag is set. The entry after this one hands the
        // hook the caller's PRINTDLG, not the internal CdPrint.
        return (s->pd->Flags & PD_ENABLEPRINTHOOK) ? s->pd->lpfnPrintHook : nullptr;
    },
    [](const CdPrint* s) -> LPARAM { return (LPARAM)s->pd; },
};

// Binds the shared dialog procedure to this file's state map and callbacks.
BOOL print_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    return cd_dialog_proc(states(), k_procs, dlg, msg, wp, lp);
}

// The controls of w16's own Print dialog, by the common dialogs' ids.
const W16DLGITEMDEF k_print_items[] = {
    {"STATIC", "Printer:", 0xFFFF, WS_VISIBLE | SS_LEFT, 6, 6, 36, 8},
    {"STATIC", "", stc1, WS_VISIBLE | SS_LEFT, 42, 6, 130, 18},
    {"BUTTON", "Print Range", grp1, WS_VISIBLE | BS_GROUPBOX, 6, 28, 134, 66},
    {"BUTTON", "&All", rad1, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON, 12, 40, 80, 12},
    {"BUTTON", "S&election", rad2, WS_VISIBLE | BS_RADIOBUTTON, 12, 53, 80, 12},
    {"BUTTON", "&Pages", rad3, WS_VISIBLE | BS_RADIOBUTTON, 12, 66, 80, 12},
    {"STATIC", "&From:", stc2, WS_VISIBLE | SS_RIGHT, 22, 81, 26, 9},
    {"EDIT", "", edt1, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 50, 79, 28,
     12},
    {"STATIC", "&To:", stc3, WS_VISIBLE | SS_RIGHT, 80, 81, 18, 9},
    {"EDIT", "", edt2, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 100, 79, 28, 12},
    {"STATIC", "Print &Quality:", stc4, WS_VISIBLE | SS_LEFT, 6, 101, 52, 9},
    {"COMBOBOX", "", cmb1, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 58, 99, 82, 50},
    {"STATIC", "&Copies:", stc5, WS_VISIBLE | SS_LEFT, 150, 101, 30, 9},
    {"EDIT", "", edt3, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 182, 99, 28, 12},
    {"BUTTON", "Print to Fi&le", chx1, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 6, 115, 110, 12},
    {"BUTTON", "Collate Cop&ies", chx2, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 150, 115, 66,
     12},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 176, 6, 48, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 176, 23, 48, 14},
    {"BUTTON", "&Setup...", psh1, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 176, 43, 48, 14},
    {"BUTTON", "&Help", pshHelp, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 176, 60, 48, 14},
};

// The number of controls is taken from the array, so the two cannot drift apart.
const W16DLGTEMPLATE k_print_dialog = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    32,
    40,
    230,
    132,
    "Print",
    nullptr,
    nullptr,
    8,
    "Helv",
    k_print_items,
    (int)(sizeof k_print_items / sizeof *k_print_items),
};

// PD_RETURNDEFAULT: the default printer's DEVMODE and DEVNAMES without a dialog; the caller must
// hand in neither block.
BOOL return_default(PRINTDLG* pd) {
    // A block handed in would be overwritten, so either one is an error here.
    if (pd->hDevMode || pd->hDevNames) {
        cd_set_error(PDERR_RETDEFFAILURE);
        return FALSE;
    }
    CdPrint st;
    st.pd = pd;
    if (!cd_default_printer(&st.printer)) {
        cd_set_error(PDERR_NODEFAULTPRN);
        return FALSE;
    }
    cd_initial_devmode(st.printer, &st.dm);
    // Makes cd_print_sync write DN_DEFAULTPRN into the DEVNAMES.
    st.is_default = true;
    if (!cd_print_sync(&st)) {
        cd_set_error(CDERR_MEMALLOCFAILURE);
        return FALSE;
    }
    return TRUE;
}

// The caller's blocks as they came, put back when the dialog is cancelled.
struct Kept {
    // A zero handle records that the caller had no block, which put_back treats differently from a
    // block with contents.
    HGLOBAL dm = 0, dn = 0;
    std::vector<char> dm_bytes, dn_bytes;
};

// Copies the full size of the block and not just a DEVMODE, so driver data that follows it is kept
// too. A zero handle or a failed lock gives an empty vector.
std::vector<char> block_bytes(HGLOBAL h) {
    std::vector<char> v;
    const char* p = h ? (const char*)GlobalLock(h) : nullptr;
    if (!p) return v;
    v.assign(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return v;
}

void put_back(HGLOBAL* h, HGLOBAL kept, const std::vector<char>& bytes) {
    // The caller had no block, so the one made for the dialog is freed and the field is zero
    // again.
    if (!kept) {
        if (*h) GlobalFree(*h);
        *h = 0;
        return;
    }
    // Writes through the current handle and not the kept one, because growing the block may have
    // changed the handle. The block is not shrunk again; the smaller of the two sizes bounds the
    // copy.
    char* p = *h ? (char*)GlobalLock(*h) : nullptr;
    if (!p) return;
    memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), GlobalSize(*h)));
    GlobalUnlock(*h);
}

} // namespace

// Writes the state into the caller's two blocks, creating or growing them as needed. If the
// DEVMODE cannot be written, the DEVNAMES are not tried.
bool cd_print_sync(CdPrint* st) {
    return cd_write_devmode(&st->pd->hDevMode, st->dm) &&
           cd_write_devnames(&st->pd->hDevNames, st->printer, st->is_default ? DN_DEFAULTPRN : 0);
}

W16EXPORT BOOL PrintDlg(LPPRINTDLG pd) {
    cd_set_error(0);
    if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
        cd_set_error(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // Answered before any block is read or any window opened.
    if (pd->Flags & PD_RETURNDEFAULT) return return_default(pd);
    CdPrint st;
    st.pd = pd;
    // Returns 0 or the error code to report, and fills in the printer and DEVMODE to start from.
    DWORD err = cd_start_printer(pd, &st.printer, &st.dm);
    if (err) {
        cd_set_error(err);
        return FALSE;
    }
    CdPrinter def;
    // Printer names are compared without case. The result decides both the "Default Printer" text
    // and the DN_DEFAULTPRN flag.
    st.is_default =
        cd_default_printer(&def) && !strcasecmp(def.device.c_str(), st.printer.device.c_str());
    // Must come before the sync below, which already overwrites the caller's blocks.
    Kept kept{pd->hDevMode, pd->hDevNames, block_bytes(pd->hDevMode), block_bytes(pd->hDevNames)};
    if (!cd_print_sync(&st)) {
        cd_set_error(CDERR_MEMALLOCFAILURE);
        return FALSE;
    }
    int r;
    // With PD_PRINTSETUP the Print dialog is skipped and Setup runs directly over the caller's
    // window.
    if (pd->Flags & PD_PRINTSETUP)
        r = cd_run_setup(pd->hwndOwner, &st);
    else if ((pd->Flags & PD_ENABLEPRINTTEMPLATE) && pd->lpPrintTemplateName)
        r = DialogBoxParam(pd->hInstance, pd->lpPrintTemplateName, pd->hwndOwner, print_proc,
                           (LPARAM)&st);
    else
        r = DialogBoxIndirectParam(0, &k_print_dialog, pd->hwndOwner, print_proc, (LPARAM)&st);
    // Covers both a cancel and a dialog that could not be created. Either way the blocks get their
    // old contents back, and only the -1 case sets an error.
    if (r != IDOK) {
        put_back(&pd->hDevMode, kept.dm, kept.dm_bytes);
        put_back(&pd->hDevNames, kept.dn, kept.dn_bytes);
        if (r == -1) cd_set_error(CDERR_FINDRESFAILURE);
        return FALSE;
    }
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        const char* drv = st.printer.driver.c_str();
        const char* dev = st.printer.device.c_str();
        const char* port = st.printer.port.c_str();
        // PD_RETURNDC wins when both flags are set. The DEVMODE passed is the one chosen in the
        // dialog, so the DC starts with that quality and those settings.
        pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(drv, dev, port, &st.dm)
                                            : CreateIC(drv, dev, port, &st.dm);
        if (!pd->hDC) {
            cd_set_error(PDERR_CREATEICFAILURE);
            return FALSE;
        }
    }
    return TRUE;
}
