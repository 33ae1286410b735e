// The module definition of the USER tests, with the menus and dialog templates the tests load
// as resources; "BROKEN" is a menu table cut short before its MF_END items.
#include "resources.h"
#include <array>
#include <cstdint>
#include <w16/commdlg.h>

// Const tables point at one another: control arrays feed dialog templates, and templates, menus
// and cursor bytes feed k_resources, which the module definition on the last line hands over as a
// whole. The menu and the small dialog sit outside the unnamed namespace, and the header's extern
// declarations give these const objects external linkage. Those declarations also let k_resources
// take the address of k_small_dialog ahead of its definition. Item counts are partly written by
// hand, so a table and its count must change together.
const W16MENUITEMDEF k_test_menu[] = {
    {MF_POPUP, 0, "&File"},          {MF_STRING, 10, "&Open..."},
    {MF_SEPARATOR, 0, nullptr},      {MF_STRING | MF_END, 11, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Help"}, {MF_STRING | MF_END, 20, "&About"},
};

namespace {

// WS_GROUP on Small opens the radio group and WS_GROUP on the list closes it, so choosing Large
// clears Small and nothing else. The label stands just before the edit because its mnemonic moves
// the focus to the next control that takes it.
const W16DLGITEMDEF k_small_items[] = {
    {"STATIC", "&Name:", 0xFFFF, WS_VISIBLE | SS_LEFT, 8, 8, 30, 10},
    {"EDIT", "", ID_NAME, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 6, 90, 12},
    {"BUTTON", "&Bold", ID_BOLD, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 8, 24, 50, 10},
    {"BUTTON", "Size", 0xFFFF, WS_VISIBLE | BS_GROUPBOX, 8, 36, 90, 30},
    {"BUTTON", "&Small", ID_SMALL, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 14, 48,
     38, 10},
    {"BUTTON", "&Large", ID_LARGE, WS_VISIBLE | BS_AUTORADIOBUTTON, 56, 48, 38, 10},
    {"LISTBOX", "", ID_LIST,
     WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY, 104, 24, 60, 42},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 30, 72, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 90, 72, 50, 14},
};

// The good button comes first, so code that creates the controls in order already has one when it
// meets the unknown class.
const W16DLGITEMDEF k_bad_items[] = {
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 10, 40, 14},
    {"NOSUCHCLASS", "", 200, WS_VISIBLE, 10, 30, 40, 14},
};

const W16DLGTEMPLATE k_bad_dialog = {
    DS_MODALFRAME | WS_POPUP | WS_CAPTION,
    0,
    0,
    100,
    60,
    "Bad",
    nullptr,
    nullptr,
    0,
    nullptr,
    k_bad_items,
    2,
};

// The table's end is known from its byte size alone: a walk that waits for MF_END would run past
// the second item.
const W16MENUITEMDEF k_broken[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 10, "&Open..."},
};

// A 32 x 32 monochrome cursor image: hotspot, DIB header of double height, two colours, then the
// XOR and the AND rows.
constexpr std::array<uint8_t, 308> cursor_image(int hx, int hy) {
    // Zero filling supplies what is not set below: colour 0 as black, the XOR rows and the high
    // bytes of each field. The size is 4 + 40 + 8 + 128 + 128 = 308.
    std::array<uint8_t, 308> b{};
    b[0] = (uint8_t)hx;
    b[2] = (uint8_t)hy;
    b[4] = 40;                                                    // biSize
    b[8] = 32;                                                    // biWidth
    b[12] = 64;                                                   // biHeight: XOR and AND rows
    b[16] = 1;                                                    // biPlanes
    b[18] = 1;                                                    // biBitCount
    b[44 + 4] = b[44 + 5] = b[44 + 6] = 0xFF;                     // colour 1 is white
    // The AND rows start at 44 + 8 + 128 = 180 and take 32 rows of 4 bytes. AND 1 with XOR 0
    // leaves each screen pixel as it was.
    for (int i = 44 + 8 + 128; i < 308; ++i) b[(size_t)i] = 0xFF; // AND: the screen shows
    return b;
}

// The two images differ in their hotspots alone, which tells them apart once loaded.
constexpr std::array<uint8_t, 308> k_split_image = cursor_image(5, 9);
constexpr std::array<uint8_t, 308> k_lone_image = cursor_image(31, 0);
// The cursor group "SPLIT": one 32 x 32 image, RT_CURSOR 7.
constexpr uint8_t k_split_group[20] = {0, 0, 2, 0, 1,    0, 32, 0, 64, 0,
                                       1, 0, 1, 0, 0x34, 1, 0,  0, 7,  0};

// Template 1001: a caller's own Print dialog, fewer controls than w16's and an Options... button.
const W16DLGITEMDEF k_print_items[] = {
    {"STATIC", "", stc1, WS_VISIBLE | SS_LEFT, 4, 4, 120, 10},
    {"BUTTON", "&All", rad1, WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, 4, 16, 60, 10},
    {"BUTTON", "S&election", rad2, WS_VISIBLE | BS_RADIOBUTTON, 4, 28, 60, 10},
    {"BUTTON", "&Pages", rad3, WS_VISIBLE | BS_RADIOBUTTON, 4, 40, 60, 10},
    {"EDIT", "", edt1, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 70, 40, 24, 12},
    {"EDIT", "", edt2, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 100, 40, 24, 12},
    {"EDIT", "", edt3, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 70, 56, 24, 12},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 130, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 130, 20, 40, 14},
    {"BUTTON", "&Setup...", psh1, WS_VISIBLE | WS_TABSTOP, 130, 36, 40, 14},
    {"BUTTON", "&Options...", psh2, WS_VISIBLE | WS_TABSTOP, 130, 52, 40, 14},
};
const W16DLGTEMPLATE k_print_dialog = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION,
    36,
    52,
    176,
    72,
    "Print",
    nullptr,
    nullptr,
    8,
    "Helv",
    k_print_items,
    (int)(sizeof k_print_items / sizeof *k_print_items),
};

// The group's entry names cursor 7 and the size 0x0134 = 308, so both must agree with the
// RT_CURSOR 7 line. CUTSHORT offers 200 of the 308 bytes and so stops 20 bytes into the AND rows.
// The null entry ends the table.
const W16RESOURCE k_resources[] = {
    {RT_DIALOG, MAKEINTRESOURCE(1001), &k_print_dialog, sizeof(W16DLGTEMPLATE)},
    {RT_GROUP_CURSOR, "SPLIT", k_split_group, sizeof k_split_group},
    {RT_CURSOR, MAKEINTRESOURCE(7), k_split_image.data(), 308},
    {RT_CURSOR, "LONE", k_lone_image.data(), 308},
    {RT_CURSOR, "CUTSHORT", k_lone_image.data(), 200},
    {RT_DIALOG, "SMALL", &k_small_dialog, sizeof(W16DLGTEMPLATE)},
    {RT_DIALOG, "BADCTL", &k_bad_dialog, sizeof(W16DLGTEMPLATE)},
    {RT_MENU, "MAIN", k_test_menu, 6 * sizeof(W16MENUITEMDEF)},
    {RT_MENU, "BROKEN", k_broken, sizeof k_broken},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

// The 9 must equal the number of entries in k_small_items; the point size and face name go with
// DS_SETFONT.
const W16DLGTEMPLATE k_small_dialog = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    20,
    20,
    172,
    92,
    "Options",
    nullptr,
    nullptr,
    8,
    "MS Sans Serif",
    k_small_items,
    9,
};

W16_MODULE_DEF = {"USERTEST", nullptr, nullptr, k_resources, nullptr, nullptr, nullptr, 0};
