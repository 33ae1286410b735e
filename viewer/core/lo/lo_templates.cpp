// The dialog templates of KV89LO: 1000, the printing progress dialog, 1001, the library's
// form of the common Print dialog (the common dialogs' control ids, with Options... 1025), and
// the option dialogs: 1002 Print Options, 1003 Display Options, 1005 its More page, 1007 Clipboard Options and 1008
// its More page; 1004 More Print Options; 1006 Find; 1009 the filter information dialog; 1, the
// spin button's style dialog for a dialog editor.
#include <w16/commdlg.h>
#include <kvmus.h>
#include "lo_private.h"

namespace {

// DS_SETFONT makes the system use the point size and face that a template names, and those also
// set the size of its dialog units, so changing a face rescales every control in it. WS_VISIBLE is
// absent because a modal dialog is shown by the call that runs it; the modeless progress dialog
// adds the bit itself.
constexpr DWORD k_frame = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION;
constexpr DWORD k_text = WS_VISIBLE | SS_CENTER;

// The texts are placeholders set at run time by id: 202 takes the file name, 204 the device and
// 201 the page line. The lines are 8 units high and 8 apart, so the last ends at 46 + 8 = 54,
// above the button at 60. Cancel has id 101, not IDCANCEL, so its handler must look for 101.
const W16DLGITEMDEF k_progress_items[] = {
    {"BUTTON", "Cancel", 101, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 36, 60, 40, 14},
    {"STATIC", "Printing", 201, k_text, 6, 6, 100, 8},
    {"STATIC", "File", 202, k_text, 6, 14, 100, 8},
    {"STATIC", "on", 203, k_text, 6, 22, 100, 8},
    {"STATIC", "Device", 204, k_text, 6, 30, 100, 8},
    {"STATIC", "connected to", 205, k_text, 6, 38, 100, 8},
    {"STATIC", "Port", 206, k_text, 6, 46, 100, 8},
};

// BS_RADIOBUTTON does not change its own check when clicked; the dialog procedure has to set one
// button and clear the others. The option dialogs use the automatic form below instead.
constexpr DWORD k_radio = WS_VISIBLE | BS_RADIOBUTTON;
constexpr DWORD k_push = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// ES_AUTOHSCROLL lets the text run past the width of the box; without it typing would stop at the
// right edge.
constexpr DWORD k_edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// The order of the rows is the tab order, and a label's mnemonic moves to the next control that
// can take the focus, so "&From:" must stay right before edt1 and "&To:" right before edt2.
// WS_GROUP on rad1 opens the range group and WS_GROUP on edt1 closes it. The 36 units of cmb1 are
// its height with the list dropped, not that of the closed box.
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

// An automatic radio button clears the others of its group, and a group runs from one WS_GROUP
// control to the next. So the first button of a set carries WS_GROUP | WS_TABSTOP and the control
// after the last one needs WS_GROUP too.
constexpr DWORD k_auto_radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD k_check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// A group box is just a drawn frame. It does not bound a radio group, since it carries no WS_GROUP
// here.
constexpr DWORD k_group = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD k_left = WS_VISIBLE | SS_LEFT;
constexpr DWORD k_ok = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;

// The radio group opens at 301 and nothing after it carries WS_GROUP, so it runs to the end of the
// table. A control added below 307 needs WS_GROUP, or it joins the group.
const W16DLGITEMDEF k_display_items[] = {
    {"BUTTON", "OK", IDOK, k_ok, 172, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, k_push, 172, 20, 40, 14},
    {"BUTTON", "Help", 102, k_push, 172, 36, 40, 14},
    {"BUTTON", "More...", 103, k_push, 172, 58, 40, 14},
    {"BUTTON", "Default font", 223, k_group, 8, 4, 156, 44},
    {"STATIC", "Text", 224, k_left, 14, 18, 144, 8},
    {"BUTTON", "Change", 104, k_push, 16, 28, 40, 14},
    {"BUTTON", "View unknown files as", 228, k_group, 8, 52, 156, 102},
    {"BUTTON", "Text  (Ansi character set, 7 bits)", 301, k_auto_radio | WS_TABSTOP | WS_GROUP, 14,
     66, 118, 10},
    {"BUTTON", "Text  (Ansi character set, 8 bits)", 302, k_auto_radio, 14, 78, 118, 10},
    {"BUTTON", "Text  (DOS character set, 7 bits)", 303, k_auto_radio, 14, 90, 118, 10},
    {"BUTTON", "Text  (DOS character set, 8 bits)", 304, k_auto_radio, 14, 102, 118, 10},
    {"BUTTON", "Text  (Unicode character set)", 305, k_auto_radio, 14, 114, 118, 10},
    {"BUTTON", "Hexadecimal", 306, k_auto_radio, 14, 126, 118, 10},
    {"BUTTON", "Do not view", 307, k_auto_radio, 14, 138, 118, 10},
};

// The two "Show gridlines" boxes differ by id alone: 407 lies in the spreadsheet frame and 408 in
// the database frame. A doubled ampersand shows as a single one, so the last choice reads "date &
// time"; a single one would underline the next character instead.
const W16DLGITEMDEF k_display_more_items[] = {
    {"BUTTON", "OK", IDOK, k_push | WS_GROUP, 140, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, k_push, 140, 20, 40, 14},
    {"BUTTON", "Help", 102, k_push, 140, 36, 40, 14},
    {"BUTTON", "Spreadsheet", 109, k_group, 8, 4, 124, 32},
    {"BUTTON", "Show gridlines", 407, k_check, 16, 18, 114, 10},
    {"BUTTON", "Database", 1006, k_group, 8, 40, 124, 32},
    {"BUTTON", "Show gridlines", 408, k_check, 16, 54, 114, 10},
    {"BUTTON", "Archive", 1010, k_group, 8, 76, 124, 58},
    {"BUTTON", "Don't sort files", 320, k_auto_radio | WS_TABSTOP | WS_GROUP, 16, 88, 114, 10},
    {"BUTTON", "Sort files by name", 321, k_auto_radio, 16, 98, 114, 10},
    {"BUTTON", "Sort files by size", 322, k_auto_radio, 16, 108, 114, 10},
    {"BUTTON", "Sort files by date && time", 323, k_auto_radio, 16, 118, 114, 10},
};

// Static 231 explains the Rich Text Format box although it comes later in the table, because
// coordinates and not row order place a control. The boxes stand 12 units apart, but the step from
// 415 at 30 to 416 at 66 is 36, which leaves room for the text at 40 to 64.
const W16DLGITEMDEF k_clipboard_items[] = {
    {"BUTTON", "OK", IDOK, k_push | WS_GROUP, 170, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, k_push, 170, 20, 40, 14},
    {"BUTTON", "Help", 102, k_push, 170, 36, 40, 14},
    {"BUTTON", "More...", 103, k_push, 170, 58, 40, 14},
    {"BUTTON", "Formats to place on the clipboard", 107, k_group, 8, 4, 154, 174},
    {"BUTTON", "Text", 414, k_check, 16, 18, 144, 10},
    {"BUTTON", "Rich Text Format", 415, k_check, 16, 30, 144, 10},
    {"BUTTON", "Ami Text Format (Ami 2.0 && 3.0)", 416, k_check, 16, 66, 144, 10},
    {"BUTTON", "Ami Text Format (Ami 1.2)", 417, k_check, 16, 78, 144, 10},
    {"BUTTON", "Professional Write Plus", 418, k_check, 16, 90, 144, 10},
    {"BUTTON", "Wordstar for Window", 419, k_check, 16, 102, 144, 10},
    {"BUTTON", "Legacy", 420, k_check, 16, 114, 144, 10},
    {"BUTTON", "Bitmap", 421, k_check, 16, 126, 144, 10},
    {"BUTTON", "Device Independent Bitmap", 422, k_check, 16, 138, 144, 10},
    {"BUTTON", "Metafile", 423, k_check, 16, 150, 144, 10},
    {"BUTTON", "Palette", 424, k_check, 16, 162, 144, 10},
    {"STATIC",
     "used by Word for Window, WordPerfect for Windows, PageMaker, Ami Pro, and many others", 231,
     k_left, 26, 40, 124, 24},
    {"BUTTON", "Default font for clipboard", 223, k_group, 8, 180, 154, 44},
    {"STATIC", "Text", 224, k_left, 14, 194, 144, 8},
    {"BUTTON", "Change", 104, k_push, 16, 204, 40, 14},
};

// Two independent radio groups, 314 to 316 and 317 to 319. WS_GROUP on 317 keeps them apart:
// without it a choice for databases would clear the one for spreadsheets. WS_GROUP on 425 closes
// the second group.
const W16DLGITEMDEF k_clipboard_more_items[] = {
    {"BUTTON", "OK", IDOK, k_push | WS_GROUP, 138, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, k_push, 138, 20, 40, 14},
    {"BUTTON", "Help", 102, k_push, 138, 36, 40, 14},
    {"BUTTON", "Spreadsheet", 106, k_group, 8, 4, 122, 50},
    {"BUTTON", "Copy as table", 314, k_auto_radio | WS_TABSTOP | WS_GROUP, 16, 18, 108, 10},
    {"BUTTON", "Copy using optimized tabs", 315, k_auto_radio, 16, 28, 108, 10},
    {"BUTTON", "Copy using tabs", 316, k_auto_radio, 16, 38, 108, 10},
    {"BUTTON", "Database", 110, k_group, 8, 60, 122, 64},
    {"BUTTON", "Copy as table", 317, k_auto_radio | WS_TABSTOP | WS_GROUP, 16, 74, 108, 10},
    {"BUTTON", "Copy using optimized tabs", 318, k_auto_radio, 16, 84, 108, 10},
    {"BUTTON", "Copy using tabs", 319, k_auto_radio, 16, 94, 108, 10},
    {"BUTTON", "Include field names", 425, k_check | WS_GROUP, 16, 110, 104, 10},
};

// The edit box comes before the buttons, so it is the first tab stop and gets the focus when the
// dialog opens, unless the procedure places it elsewhere. Find is the default button and carries
// IDOK, so Enter starts the search.
const W16DLGITEMDEF k_find_items[] = {
    {"STATIC", "Text to find", 229, k_left, 8, 4, 80, 8},
    {"EDIT", "", 506, k_edit | WS_GROUP, 8, 14, 158, 12},
    {"BUTTON", "Forward", 312, k_auto_radio | WS_TABSTOP | WS_GROUP, 8, 28, 50, 10},
    {"BUTTON", "Backward", 313, k_auto_radio, 8, 38, 52, 10},
    {"BUTTON", "Match case", 413, k_check | WS_GROUP, 62, 28, 84, 10},
    {"BUTTON", "&Find", IDOK, k_ok, 174, 4, 40, 14},
    {"BUTTON", "&Cancel", IDCANCEL, k_push, 174, 20, 40, 14},
};

// The ids of the two aspect choices run in opposite directions: for bitmaps 308 is the original
// ratio and 309 the stretch, for drawings 311 is the original and 310 the stretch. Code must not
// derive one pair from the other by a fixed offset. WS_GROUP on 406 and 412 ends the radio group
// above each.
const W16DLGITEMDEF k_print_more_items[] = {
    {"BUTTON", "OK", IDOK, k_push | WS_GROUP, 178, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, k_push, 178, 20, 40, 14},
    {"BUTTON", "Help", 102, k_push, 178, 36, 40, 14},
    {"BUTTON", "Spreadsheet", 1005, k_group, 8, 4, 162, 44},
    {"BUTTON", "Print gridlines", 402, k_check, 16, 18, 128, 10},
    {"BUTTON", "Print row && column names", 403, k_check, 16, 30, 122, 10},
    {"BUTTON", "Database", 1008, k_group, 8, 52, 162, 44},
    {"BUTTON", "Print gridlines", 404, k_check, 16, 66, 128, 10},
    {"BUTTON", "Print field names", 405, k_check, 16, 78, 122, 10},
    {"BUTTON", "Bitmap", 1011, k_group, 8, 100, 162, 58},
    {"BUTTON", "Original aspect ratio", 308, k_auto_radio | WS_TABSTOP | WS_GROUP, 16, 114, 142,
     10},
    {"BUTTON", "Stretch to margins", 309, k_auto_radio, 16, 124, 144, 10},
    {"BUTTON", "Print border", 406, k_check | WS_GROUP, 16, 140, 134, 10},
    {"BUTTON", "Drawing", 1006, k_group, 8, 162, 162, 58},
    {"BUTTON", "Original aspect ratio", 311, k_auto_radio | WS_TABSTOP | WS_GROUP, 16, 176, 142,
     10},
    {"BUTTON", "Stretch to margins", 310, k_auto_radio, 16, 186, 144, 10},
    {"BUTTON", "Print border", 412, k_check | WS_GROUP, 16, 202, 134, 10},
};

// There is no WS_TABSTOP, so the Tab key passes over the spin buttons.
constexpr DWORD k_spin = WS_VISIBLE | MSS_VERTICAL;
// The user can select the number but not type over it; the program still can set it.
constexpr DWORD k_margin = k_edit | ES_READONLY;

// Each spin button stands one unit right of the margin box whose id is 100 lower: box 501 ends at
// 44 + 26 = 70 and spin 601 starts at 71 on the same row. The rows list 604 before 602 and 603, so
// pair them by id and not by position in the table. KVXMUS is no system class and must be
// registered before this dialog is created, or the creation fails.
const W16DLGITEMDEF k_print_options_items[] = {
    {"BUTTON", "OK", IDOK, k_ok, 212, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, k_push, 212, 20, 40, 14},
    {"BUTTON", "Help", 102, k_push, 212, 36, 40, 14},
    {"BUTTON", "More...", 103, k_push, 212, 58, 40, 14},
    {"BUTTON", "Sample", 215, k_group, 170, 96, 82, 114},
    {"BUTTON", "Default font", 223, k_group, 8, 4, 156, 44},
    {"STATIC", "Times New Roman  - Italic - 10 point", 224, k_left, 14, 18, 146, 8},
    {"BUTTON", "Change", 104, k_push, 16, 28, 38, 14},
    {"BUTTON", "Header && Header font", 225, k_group, 8, 52, 156, 58},
    {"BUTTON", "Print header", 401, k_check, 16, 66, 58, 10},
    {"STATIC", "Times New Roman  - Italic - 10 point", 222, k_left, 14, 80, 130, 8},
    {"BUTTON", "Change", 105, k_push, 16, 90, 38, 14},
    {"BUTTON", "Job Name", 226, k_group, 8, 114, 156, 40},
    {"EDIT", "", 505, k_edit, 14, 128, 142, 12},
    {"STATIC", "Use %f for file name", 227, k_text, 12, 142, 144, 8},
    {"BUTTON", "Page margins", 214, k_group, 8, 158, 156, 52},
    {"STATIC", "Top:", 209, k_left, 16, 178, 27, 8},
    {"STATIC", "Bottom:", 210, k_left, 16, 194, 27, 8},
    {"STATIC", "Left:", 211, k_left, 90, 178, 27, 8},
    {"STATIC", "Right:", 212, k_left, 90, 194, 27, 8},
    {"EDIT", "", 501, k_margin, 44, 174, 26, 12},
    {"EDIT", "", 502, k_margin, 44, 190, 26, 12},
    {"EDIT", "", 503, k_margin, 118, 174, 26, 12},
    {"EDIT", "", 504, k_margin, 118, 190, 26, 12},
    {"KVXMUS", "", 601, k_spin, 71, 174, 8, 12},
    {"KVXMUS", "", 604, k_spin, 145, 190, 8, 12},
    {"KVXMUS", "", 602, k_spin, 71, 190, 8, 12},
    {"KVXMUS", "", 603, k_spin, 145, 174, 8, 12},
};

// LBS_OWNERDRAWVARIABLE makes the dialog procedure measure and draw the entries. As LBS_HASSTRINGS
// is not set, LBS_SORT also asks it to compare them. LBS_NOINTEGRALHEIGHT keeps the list at its
// full 145 units, ending at 150, above the frame at 154. SS_NOPREFIX shows an ampersand in the
// information text as it is. Ids count within one dialog: 107 is a button here but a frame in the
// clipboard table.
const W16DLGITEMDEF k_filter_list_items[] = {
    {"BUTTON", "Done", IDOK, k_ok, 154, 4, 40, 14},
    {"BUTTON", "Rebuild", 106, k_push, 154, 20, 40, 14},
    {"LISTBOX", "", 700,
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_SORT |
         LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
     8, 5, 138, 145},
    {"BUTTON", "Extended Information", 1013, k_group, 8, 154, 138, 45},
    {"STATIC", "Empty", 230, WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 14, 166, 124, 27},
    {"BUTTON", "Write", 107, k_push, 154, 36, 40, 14},
};

// Ids 100 to 106 must match the constants of the style dialog's procedure. 102 and 103 must stay
// neighbours, since CheckRadioButton is given them as a range. WS_GROUP on 104 ends the group of
// the two arrows.
const W16DLGITEMDEF k_spin_style_items[] = {
    {"STATIC", "&ID:", 107, k_left, 6, 8, 30, 8},
    {"EDIT", "", 100, k_edit | WS_GROUP, 38, 6, 80, 12},
    {"STATIC", "&Text:", 108, k_left, 6, 24, 30, 8},
    {"EDIT", "", 101, k_edit, 38, 22, 80, 12},
    {"BUTTON", "Arrows", 109, k_group, 6, 40, 62, 40},
    {"BUTTON", "&Vertical", 102, k_auto_radio | WS_TABSTOP | WS_GROUP, 12, 52, 52, 10},
    {"BUTTON", "&Horizontal", 103, k_auto_radio, 12, 64, 52, 10},
    {"BUTTON", "&Range in text", 104, k_check | WS_GROUP, 74, 44, 80, 10},
    {"BUTTON", "&No peg", 105, k_check, 74, 56, 80, 10},
    {"BUTTON", "In&verted range", 106, k_check, 74, 68, 80, 10},
    {"BUTTON", "OK", IDOK, k_ok, 126, 6, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, k_push, 126, 22, 40, 14},
};

// Expands to two initialisers, the array and its number of rows, for the last two fields of a
// template; the seven rows of k_find_items give 7. The argument must be the array itself, as a
// pointer would yield a wrong count.
#define LO_ITEMS(a) a, (int)(sizeof a / sizeof *a)

// The numbers after the style are x, y, width and height in dialog units. The size has to hold the
// items: the buttons end at 172 + 40 = 212 of 216 and the lower frame at 52 + 102 = 154 of 160.
const W16DLGTEMPLATE k_display = {k_frame, 68, 38, 216, 160, "Display Options", nullptr, nullptr,
                                  8, "Helv", LO_ITEMS(k_display_items)};
const W16DLGTEMPLATE k_display_more = {k_frame,   50,      42,      184,
                                       138,       "More Display Options", nullptr, nullptr,
                                       8,         "MS Sans Serif", LO_ITEMS(k_display_more_items)};
const W16DLGTEMPLATE k_clipboard = {k_frame, 100, 38, 214, 230, "Clipboard Options", nullptr,
                                    nullptr, 8, "MS Sans Serif", LO_ITEMS(k_clipboard_items)};
const W16DLGTEMPLATE k_clipboard_more = {k_frame, 68, 28, 182, 130, "More Clipboard Options",
                                         nullptr, nullptr, 8, "MS Sans Serif",
                                         LO_ITEMS(k_clipboard_more_items)};
const W16DLGTEMPLATE k_print_options = {k_frame, 38, 24, 256, 216, "Print Options", nullptr,
                                        nullptr, 8, "Helv", LO_ITEMS(k_print_options_items)};
const W16DLGTEMPLATE k_print_more = {k_frame, 70, 46, 222, 226, "More Print Options", nullptr,
                                     nullptr, 8, "MS Sans Serif", LO_ITEMS(k_print_more_items)};
const W16DLGTEMPLATE k_filter_list = {k_frame, 83, 30, 198, 202, "KVX Filter Information", nullptr,
                                      nullptr, 8, "MS Sans Serif", LO_ITEMS(k_filter_list_items)};
// WS_SYSMENU adds the system menu, and closing from it arrives as IDCANCEL, which the style
// procedure answers by ending the dialog with 0.
const W16DLGTEMPLATE k_spin_style = {k_frame | WS_SYSMENU, 40, 40, 172, 86, "MicroScroll Style",
                                     nullptr, nullptr, 8, "Helv", LO_ITEMS(k_spin_style_items)};
const W16DLGTEMPLATE k_find = {k_frame, 46, 32, 218, 54, "Find", nullptr, nullptr, 8,
                               "MS Sans Serif", LO_ITEMS(k_find_items)};

// WS_VISIBLE is needed here because this dialog is created modeless, and creation does not show it
// otherwise.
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

// A new template needs a row here to be found by its id, placed before the row of nulls that ends
// the table. The size is that of the template structure, which merely points to its items, so the
// item arrays must live as long as the module; being static, they do.
const W16RESOURCE lo_resources[] = {
    {RT_DIALOG, MAKEINTRESOURCE(1), &k_spin_style, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1000), &k_progress, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1001), &k_print, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1002), &k_print_options, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1003), &k_display, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1004), &k_print_more, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1005), &k_display_more, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1006), &k_find, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1007), &k_clipboard, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1008), &k_clipboard_more, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, MAKEINTRESOURCE(1009), &k_filter_list, sizeof(W16DLGTEMPLATE)},
    {nullptr, nullptr, nullptr, 0},
};
