// The Print Setup dialog: the default printer or a specific one of WIN.INI [devices],
// orientation and paper size, with the caller's setup hook and template. It works on a copy of
// the choice, so Cancel leaves a Print dialog under it as it was.
#include <map>
#include <strings.h>
#include "commdlg_private.h"

namespace {

struct SetupState {
    CdPrint* owner = nullptr; // the choice the dialog reports to
    std::vector<CdPrinter> printers;
    CdPrinter def;
    bool have_default = false;
};

std::map<HWND, SetupState*>& states() {
    static auto* m = new std::map<HWND, SetupState*>;
    return *m;
}

struct Paper {
    SHORT code;
    const char* text;
};
const Paper k_papers[] = {
    {DMPAPER_LETTER, "Letter 8 1/2 x 11 in"},
    {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in"},
    {DMPAPER_A4, "A4 210 x 297 mm"},
};

void init_setup(HWND dlg, SetupState* s) {
    const CdPrint* st = s->owner;
    std::string current =
        s->have_default ? "(currently " + cd_printer_text(s->def) + ")" : "(No Default Printer)";
    SetDlgItemText(dlg, stc1, current.c_str());
    cd_enable(dlg, rad3, s->have_default);
    HWND cb = GetDlgItem(dlg, cmb1);
    int sel = 0;
    for (size_t i = 0; i < s->printers.size(); ++i) {
        if (cb) SendMessage(cb, CB_ADDSTRING, 0, (LPARAM)cd_printer_text(s->printers[i]).c_str());
        if (!strcasecmp(s->printers[i].device.c_str(), st->printer.device.c_str())) sel = (int)i;
    }
    if (cb) SendMessage(cb, CB_SETCURSEL, (WPARAM)sel, 0);
    CheckRadioButton(dlg, rad3, rad4, st->is_default && s->have_default ? rad3 : rad4);
    CheckRadioButton(dlg, rad1, rad2, st->dm.dmOrientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
    HWND paper = GetDlgItem(dlg, cmb2);
    int psel = 0;
    for (size_t i = 0; i < sizeof k_papers / sizeof *k_papers; ++i) {
        if (paper) SendMessage(paper, CB_ADDSTRING, 0, (LPARAM)k_papers[i].text);
        if (k_papers[i].code == st->dm.dmPaperSize) psel = (int)i;
    }
    if (paper) SendMessage(paper, CB_SETCURSEL, (WPARAM)psel, 0);
    if (HWND src = GetDlgItem(dlg, cmb3)) {
        SendMessage(src, CB_ADDSTRING, 0, (LPARAM) "Auto Select");
        SendMessage(src, CB_SETCURSEL, 0, 0);
    }
    // w16's page printer has no settings beyond those this dialog shows.
    cd_enable(dlg, psh1, false);
    cd_show(dlg, pshHelp, (st->pd->Flags & PD_SHOWHELP) != 0);
}

// Takes the choice into the state the dialog reports to; a printer other than the one before
// starts from its own DEVMODE, keeping orientation and paper.
void accept_setup(HWND dlg, SetupState* s) {
    CdPrint* st = s->owner;
    CdPrinter chosen = st->printer;
    bool use_default = s->have_default && IsDlgButtonChecked(dlg, rad3);
    if (use_default) {
        chosen = s->def;
    } else {
        LRESULT sel =
            GetDlgItem(dlg, cmb1) ? SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0) : CB_ERR;
        if (sel >= 0 && (size_t)sel < s->printers.size()) chosen = s->printers[(size_t)sel];
    }
    DEVMODE dm = st->dm;
    if (strcasecmp(chosen.device.c_str(), st->printer.device.c_str()) != 0) {
        cd_initial_devmode(chosen, &dm);
        dm.dmOrientation = st->dm.dmOrientation;
        dm.dmPaperSize = st->dm.dmPaperSize;
    }
    if (GetDlgItem(dlg, rad1))
        dm.dmOrientation = IsDlgButtonChecked(dlg, rad2) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    LRESULT p = GetDlgItem(dlg, cmb2) ? SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (p >= 0 && (size_t)p < sizeof k_papers / sizeof *k_papers) dm.dmPaperSize = k_papers[p].code;
    dm.dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    st->printer = chosen;
    st->dm = dm;
    st->is_default = use_default;
}

void setup_command(HWND dlg, SetupState* s, UINT id, UINT code) {
    switch (id) {
    case rad3:
    case rad4:
        if (code == BN_CLICKED) CheckRadioButton(dlg, rad3, rad4, (int)id);
        break;
    case cmb1:
        if (code == CBN_SELCHANGE) CheckRadioButton(dlg, rad3, rad4, rad4);
        break;
    case rad1:
    case rad2:
        if (code == BN_CLICKED) CheckRadioButton(dlg, rad1, rad2, (int)id);
        break;
    case pshHelp: cd_help(dlg, s->owner->pd->hwndOwner); break;
    case IDOK:
        accept_setup(dlg, s);
        if (cd_print_sync(s->owner)) EndDialog(dlg, IDOK);
        break;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); break;
    }
}

const CdProcs<SetupState> k_procs = {
    init_setup,
    setup_command,
    [](const SetupState* s) -> CdHook {
        return (s->owner->pd->Flags & PD_ENABLESETUPHOOK) ? s->owner->pd->lpfnSetupHook : nullptr;
    },
    [](const SetupState* s) -> LPARAM { return (LPARAM)s->owner->pd; },
};

BOOL setup_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    return cd_dialog_proc(states(), k_procs, dlg, msg, wp, lp);
}

// The controls of w16's own Print Setup dialog, by the common dialogs' ids.
const W16DLGITEMDEF k_setup_items[] = {
    {"BUTTON", "Printer", grp1, WS_VISIBLE | BS_GROUPBOX, 6, 4, 222, 68},
    {"BUTTON", "&Default Printer", rad3, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON, 12,
     15, 210, 10},
    {"STATIC", "", stc1, WS_VISIBLE | SS_LEFT, 22, 26, 200, 16},
    {"BUTTON", "Specific &Printer:", rad4, WS_VISIBLE | BS_RADIOBUTTON, 12, 43, 210, 10},
    {"COMBOBOX", "", cmb1, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 22, 54, 200, 60},
    {"BUTTON", "Orientation", grp2, WS_VISIBLE | BS_GROUPBOX, 6, 76, 86, 46},
    {"BUTTON", "Po&rtrait", rad1, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON, 14, 88, 70,
     12},
    {"BUTTON", "&Landscape", rad2, WS_VISIBLE | BS_RADIOBUTTON, 14, 104, 70, 12},
    {"BUTTON", "Paper", grp3, WS_VISIBLE | BS_GROUPBOX, 98, 76, 130, 46},
    {"STATIC", "Si&ze:", stc2, WS_VISIBLE | SS_LEFT, 104, 90, 30, 9},
    {"COMBOBOX", "", cmb2, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 134, 88, 90, 60},
    {"STATIC", "&Source:", stc3, WS_VISIBLE | SS_LEFT, 104, 106, 30, 9},
    {"COMBOBOX", "", cmb3, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 134, 104, 90, 60},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 234, 6, 48, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 234, 23, 48, 14},
    {"BUTTON", "&Options...", psh1, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 234, 43, 48, 14},
    {"BUTTON", "&Help", pshHelp, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 234, 60, 48, 14},
};

const W16DLGTEMPLATE k_setup_dialog = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    30,
    24,
    288,
    128,
    "Print Setup",
    nullptr,
    nullptr,
    8,
    "Helv",
    k_setup_items,
    (int)(sizeof k_setup_items / sizeof *k_setup_items),
};

} // namespace

int cd_run_setup(HWND owner, CdPrint* st) {
    SetupState s;
    s.owner = st;
    s.printers = cd_printers();
    s.have_default = cd_default_printer(&s.def);
    bool listed = false;
    for (const CdPrinter& p : s.printers)
        listed |= !strcasecmp(p.device.c_str(), st->printer.device.c_str());
    if (!listed) s.printers.insert(s.printers.begin(), st->printer);
    PRINTDLG* pd = st->pd;
    if ((pd->Flags & PD_ENABLESETUPTEMPLATE) && pd->lpSetupTemplateName)
        return DialogBoxParam(pd->hInstance, pd->lpSetupTemplateName, owner, setup_proc,
                              (LPARAM)&s);
    return DialogBoxIndirectParam(0, &k_setup_dialog, owner, setup_proc, (LPARAM)&s);
}
