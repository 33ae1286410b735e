// The dialog templates of KV89LO: 1000, the printing progress dialog, and 1001, the library's
// form of the common Print dialog (the common dialogs' control ids, with Options... 1025).
#include <w16/commdlg.h>
#include "lo_private.h"

namespace {

constexpr DWORD k_frame = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION;
constexpr DWORD k_text = WS_VISIBLE | SS_CENTER;

const W16DLGITEMDEF k_progress_items[] = {
    {"BUTTON", "Cancel", 101, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 36, 60, 40, 14},
    {"STATIC", "Printing", 201, k_text, 6, 6, 100, 8},
    {"STATIC", "File", 202, k_text, 6, 14, 100, 8},
    {"STATIC", "on", 203, k_text, 6, 22, 100, 8},
    {"STATIC", "Device", 204, k_text, 6, 30, 100, 8},
    {"STATIC", "connected to", 205, k_text, 6, 38, 100, 8},
    {"STATIC", "Port", 206, k_text, 6, 46, 100, 8},
};

constexpr DWORD k_radio = WS_VISIBLE | BS_RADIOBUTTON;
constexpr DWORD k_push = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD k_edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

const W16DLGITEMDEF k_print_items[] = {
    {"STATIC", "Printer:", 1093, WS_VISIBLE | SS_LEFT, 4, 4, 40, 8},
    {"STATIC", "System Default", stc1, WS_VISIBLE | SS_LEFT, 44, 4, 120, 18},
    {"BUTTON", "Print Range", grp1, WS_VISIBLE | BS_GROUPBOX, 4, 27, 132, 67},
    {"BUTTON", "&All", rad1, k_radio | WS_TABSTOP | WS_GROUP, 10, 39, 76, 12},
    {"BUTTON", "S&election", rad2, k_radio, 10, 52, 76, 12},
    {"BUTTON", "&Pages", rad3, k_radio, 10, 65, 76, 12},
    {"STATIC", "&From:", stc2, WS_VISIBLE | SS_RIGHT, 24, 80, 24, 9},
    {"EDIT", "", edt1, k_edit | WS_GROUP, 52, 78, 26, 12},
    {"STATIC", "&To:", stc3, WS_VISIBLE | SS_RIGHT, 82, 80, 16, 9},
    {"EDIT", "", edt2, k_edit, 102, 78, 26, 12},
    {"STATIC", "Print &Quality:", stc4, WS_VISIBLE | SS_LEFT, 4, 100, 50, 9},
    {"COMBOBOX", "", cmb1, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 55, 98, 81, 36},
    {"STATIC", "&Copies:", stc5, WS_VISIBLE | SS_LEFT, 153, 100, 29, 9},
    {"EDIT", "", edt3, k_edit, 184, 98, 26, 12},
    {"BUTTON", "Print to Fi&le", chx1, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 4, 113,
     120, 12},
    {"BUTTON", "Collate Cop&ies", chx2, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 153, 113, 67,
     12},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 170, 4, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, k_push, 170, 21, 50, 14},
    {"BUTTON", "&Setup...", psh1, k_push, 170, 41, 50, 14},
    {"BUTTON", "&Options...", psh2, k_push, 170, 58, 50, 14},
    {"BUTTON", "&Help", pshHelp, k_push, 170, 75, 50, 14},
};

const W16DLGTEMPLATE k_progress = {
    k_frame | WS_VISIBLE,
    146,
    36,
    112,
    80,
    "Printing",
    nullptr,
    nullptr,
    8,
    "Helv",
    k_progress_items,
    (int)(sizeof k_progress_items / sizeof *k_progress_items),
};

const W16DLGTEMPLATE k_print = {
    k_frame,
    36,
    52,
    225,
    130,
    "Print",
    nullptr,
    nullptr,
    8,
    "Helv",
    k_print_items,
    (int)(sizeof k_print_items / sizeof *k_print_items),
};

} // namespace

const W16RESOURCE lo_resources[] = {
    {RT_DIALOG, MAKEINTRESOURCE(1000), &k_progress, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1001), &k_print, sizeof(W16DLGTEMPLATE)},
    {nullptr, nullptr, nullptr, 0},
};
