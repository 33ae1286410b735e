// SETUP's resources: its string table, the dialogs 300 (start), 137 (options) and 99 (install),
// and the billboards 117 and 118, made when the module loads: 320 x 100 pictures of the project's
// own, whose rounded corners are pure green so the striped background shows through them.
#include "setup_private.h"
#include "orvdib.h"

namespace {

const W16STRINGRES k_strings[] = {
    {IDS_CLASS, "Brenvar Orvanel 3 Setup"},
    {IDS_INSTALL_TO, "Install Files To:"},
    {IDS_TRACKVANE, "Track&vane"},
    {IDS_GATRIX, "Program Manager &Gatrix"},
    {IDS_CPL, "Control Panel &Applet"},
    {IDS_TOOLS, "Optional Tools"},
    {IDS_QUELVAR, "Setup &Quelvar"},
    {IDS_DESCRIPTION, "Application Description"},
    {IDS_OPTIONS_TITLE, "Orvanel Setup Options"},
    {IDS_VIEWERS, "&Viewers"},
    {IDS_ERR_CLASS, "Error registering window class"},
    {IDS_ERR_WINDOW, "Window creation failed!"},
    {IDS_NO_SPACE, "Drive %c: contains %ldK of free disk space.\nSetup requires a minimum of "
                   "%ldK.\nPlease select another drive."},
    {IDS_DONE_GROUP,
     "Orvanel 3 has been installed successfully\nand added to the Program Manager."},
    {IDS_DONE_NO_GROUP,
     "Orvanel 3 has been installed successfully\nbut could not be added to the Program Manager."},
    {IDS_NOT_INSTALLED, "Orvanel 3 has not been successfully installed.\nYou must run Setup again "
                        "before using the software."},
    {IDS_NO_ITEMS, "You must select one of the ITEMS to install."},
    {IDS_CREATE_DIR, "This directory does not exist.\n  Do you want to create it?"},
    {IDS_COPYING, "Copying files..."},
    {IDS_INSERT_DISK2, "Please insert disk 2"},
    {IDS_WAIT, "Please wait..."},
    {IDS_NO_PAKORA, "PAKORA.DLL is missing from setup disk1 or is corrupt. Please contact "
                    "Brenvar, Inc. Technical support at 1-555-013-2468."},
    {IDS_HELP_VIEWERS, "This enables the installation of the file viewers. File viewers allow "
                       "you to view most popular file formats from within Orvanel."},
    {IDS_HELP_OTHER, "These programs are enhancements to the Orvanel as well as already familiar "
                     "Windows Applications Program Manager and Control Panel."},
    {IDS_HELP_GATRIX, "This is an enhancement to the Program Manager. It allows you to run "
                      "Orvanel directly from Program Manager."},
    {IDS_HELP_TRACKVANE,
     "Trackvane enhances File Manager by providing a visual history of file usage. The visual "
     "history includes both the number of times the file has been used and the date of its last "
     "use as well."},
    {IDS_HELP_CPL, "This will give you the ability to launch Orvanel from the Control Panel."},
    {IDS_HELP_QUELVAR, "Setup Quelvar launches and monitors Windows setup (installation) "
                       "programs. This will speed up Orvanel's Delete, Move, Archive, and "
                       "Transport applications."},
    {IDS_BAD_PATH, " is not a valid path. Before proceeding, please enter a valid path, such as "
                   "\"C:\\ORV3\"."},
    {IDS_NEED_WIN31, "Orvanel 3 requires Windows version 3.1."},
    {IDS_RESTART, "Orvanel needs to restart Windows. \nExit Windows now?"},
    {IDS_DIR_ERROR, "Error creating directory."},
    {IDS_DIR_EXISTS, "This directory already exists.\n  Do you want to overwrite existing files?"},
    {IDS_README, "The read me file will be loaded now.\n\nPlease read this file before running "
                 "the Orvanel."},
    {IDS_CANCEL_ASK, "Are you sure you want to cancel the installation?"},
    {IDS_EXIT_WRITE, "Please exit Write to continue. "},
    {IDS_INST_QUELVAR, "Installing Quelvar..."},
    {IDS_INST_GATRIX, "Installing Gatrix..."},
    {IDS_INST_VIEWERS, "Installing Viewers..."},
    {IDS_INST_CPL, "Installing Control Panel Applet..."},
    {IDS_NO_MEMORY, "Orvanel 3 Setup has encountered an Out Of Memory condition while unzipping "
                    "files. Please restart Windows and try Setup again."},
    {IDS_SOUND_FIRST + 0, ",Orvanel End"},
    {IDS_SOUND_FIRST + 1, ",Orvanel File Delete"},
    {IDS_SOUND_FIRST + 2, ",Orvanel Find"},
    {IDS_SOUND_FIRST + 3, ",Orvanel Item Delete"},
    {IDS_SOUND_FIRST + 4, ",Orvanel Operation Complete"},
    {IDS_SOUND_FIRST + 5, ",Orvanel Startup"},
    {IDS_TITLE, "Orvanel 3"},
    {IDS_WINDOW_TITLE, "Brenvar Orvanel 3 Installation"},
    {IDS_UPDATING_PM, " \"Updating Program Mgr...\""},
    {IDS_NO_WRITE, "Could not load write"},
    {IDS_UNZIP_ERROR, "Error - %d while decompressing"},
    {IDS_GROUP, "Brenvar Orvanel 3"},
    {IDS_ITEM_REMOVE, "Outrake Orvanel 3"},
    {IDS_ITEM_HELP, "Orvanel 3 Help"},
    {IDS_ITEM_README, "Orvanel 3 Readme"},
    {IDS_ITEM_QUELVAR, "Setup Quelvar"},
    {IDS_VER_FAILED, "VER.DLL update failed.  Please contact Brenvar Technical Support."},
    {IDS_SPECIAL_FIRST + 0, "SETUP.EXE"},
    {IDS_SPECIAL_FIRST + 1, "SETUP.INI"},
    {IDS_SPECIAL_FIRST + 2, "POLYLOC.DLL"},
    {IDS_SPECIAL_FIRST + 3, "GLIMRA.ZIP"},
    {IDS_SPECIAL_FIRST + 4, "GATRIX.ZIP"},
    {IDS_SPECIAL_FIRST + 5, "TRAXEL.ZIP"},
    {IDS_SPECIAL_FIRST + 6, "QUELVAR.ZIP"},
    {IDS_SPECIAL_FIRST + 7, "PANELIX.ZIP"},
    {IDS_SPECIAL_FIRST + 8, "REMORV.ZIP"},
    {IDS_SPECIAL_FIRST + 9, "LINKPAK.ZIP"},
    {IDS_SPECIAL_FIRST + 10, "BASRUN.ZIP"},
    {0, nullptr},
};

const DWORD k_check = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;

const W16DLGITEMDEF k_init_items[] = {
    {"STATIC", "Initializing Setup...", IDC_INIT_TEXT, WS_VISIBLE | SS_CENTER, 10, 14, 140, 10},
};
const W16DLGTEMPLATE k_init = {DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_BORDER,
                               0,
                               0,
                               160,
                               38,
                               nullptr,
                               nullptr,
                               nullptr,
                               8,
                               "Helv",
                               k_init_items,
                               1};

const W16DLGITEMDEF k_options_items[] = {
    {"STATIC", "", IDC_OPT_TITLE, WS_VISIBLE | SS_CENTER, 10, 8, 200, 12},
    {"BUTTON", "", IDC_OPT_GROUP, WS_VISIBLE | BS_GROUPBOX, 10, 26, 200, 70},
    {"BUTTON", "", IDC_OPT_QUELVAR, WS_VISIBLE | k_check, 20, 38, 120, 10},
    {"BUTTON", "", IDC_OPT_VIEWERS, WS_VISIBLE | k_check, 20, 52, 120, 10},
    {"BUTTON", "", IDC_OPT_GATRIX, WS_VISIBLE | k_check, 20, 66, 120, 10},
    {"BUTTON", "", IDC_OPT_CPL, WS_VISIBLE | k_check, 20, 80, 120, 10},
    {"BUTTON", "", IDC_OPT_TRACKVANE, k_check, 150, 38, 50, 10},
    {"BUTTON", "", IDC_OPT_DESCGROUP, WS_VISIBLE | BS_GROUPBOX, 10, 100, 200, 50},
    {"STATIC", "", IDC_OPT_HELP, WS_VISIBLE | SS_LEFT, 16, 112, 188, 34},
    {"BUTTON", "&OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 85, 156, 50, 14},
};
const W16DLGTEMPLATE k_options = {DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                  0,
                                  0,
                                  220,
                                  176,
                                  "Options",
                                  nullptr,
                                  nullptr,
                                  8,
                                  "Helv",
                                  k_options_items,
                                  10};

const W16DLGITEMDEF k_install_items[] = {
    {"STATIC", "", IDC_TITLE, WS_VISIBLE | SS_CENTER, 10, 8, 220, 12},
    {"STATIC", "", IDC_STATUS, WS_VISIBLE | SS_CENTER, 10, 26, 220, 10},
    {"EDIT", "", IDC_PATH,
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_CENTER | ES_UPPERCASE | ES_AUTOHSCROLL,
     20, 40, 200, 12},
    {"Meter", "", IDC_METER, WS_VISIBLE, 20, 62, 200, 12},
    {"BUTTON", "", IDC_ITEM_MAIN, k_check, 10, 80, 40, 10},
    {"BUTTON", "", IDC_ITEM_SECOND, k_check, 60, 80, 40, 10},
    {"BUTTON", "", IDC_ITEM_THIRD, k_check, 110, 80, 40, 10},
    {"STATIC", "", IDC_UNUSED, SS_CENTER, 160, 80, 40, 10},
    {"BUTTON", "&OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 86, 50, 14},
    {"BUTTON", "&Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 130, 86, 50, 14},
};
const W16DLGTEMPLATE k_install = {DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                  0,
                                  0,
                                  240,
                                  108,
                                  "Brenvar Orvanel 3 Setup",
                                  nullptr,
                                  nullptr,
                                  8,
                                  "Helv",
                                  k_install_items,
                                  10};

// The billboards: rounded panels in a border of the installer's yellow, with bars in place of
// text; the early one is blue, the late one teal.
const unsigned k_bw = 320, k_bh = 100, k_round = 16;
uint8_t g_early[dib4_size(k_bw, k_bh)], g_late[dib4_size(k_bw, k_bh)];
const uint32_t k_palette[16] = {0x00FF00, 0x102A6B, 0xFFFF00, 0xFFFFFF, 0x0E6B6B, 0xA40000};

// Whether the pixel lies outside the panel's rounded corner, where pure green lets the background
// through.
bool outside_corner(unsigned x, unsigned y) {
    int cx = x < k_round ? (int)k_round : x >= k_bw - k_round ? (int)(k_bw - k_round - 1) : (int)x;
    int cy = y < k_round ? (int)k_round : y >= k_bh - k_round ? (int)(k_bh - k_round - 1) : (int)y;
    int dx = (int)x - cx, dy = (int)y - cy;
    return dx * dx + dy * dy > (int)(k_round * k_round);
}

unsigned billboard_pixel(unsigned x, unsigned y, unsigned fill, unsigned bars) {
    if (outside_corner(x, y)) return 0;
    if (x < 4 || y < 4 || x >= k_bw - 4 || y >= k_bh - 4) return 2;
    for (unsigned i = 0; i < bars; ++i) {
        unsigned top = 24 + i * 18;
        if (y >= top && y < top + 8 && x >= 40 && x < 280 - i * 50) return 3;
    }
    if (x >= 24 && x < 32 && y >= 24 && y < 76) return 5;
    return fill;
}

struct Billboards {
    Billboards() {
        dib4_build(g_early, k_bw, k_bh, k_palette,
                   [](unsigned x, unsigned y) { return billboard_pixel(x, y, 1, 3); });
        dib4_build(g_late, k_bw, k_bh, k_palette,
                   [](unsigned x, unsigned y) { return billboard_pixel(x, y, 4, 2); });
    }
} g_billboards;

const W16RESOURCE k_resources[] = {
    {RT_DIALOG, MAKEINTRESOURCE(DLG_INIT), &k_init, sizeof k_init},
    {RT_DIALOG, MAKEINTRESOURCE(DLG_OPTIONS), &k_options, sizeof k_options},
    {RT_DIALOG, MAKEINTRESOURCE(DLG_INSTALL), &k_install, sizeof k_install},
    {RT_BITMAP, MAKEINTRESOURCE(BMP_BILLBOARD_EARLY), g_early, sizeof g_early},
    {RT_BITMAP, MAKEINTRESOURCE(BMP_BILLBOARD_LATE), g_late, sizeof g_late},
    {nullptr, nullptr, nullptr, 0},
};

const W16ORDINAL k_ordinals[] = {
    {1, "WNDPROC", W16_PROC(setup_wndproc)},
    {2, "OPTIONSDLGPROC", W16_PROC(OPTIONSDLGPROC)},
    {3, "DEMOMAINMSGPROC", W16_PROC(DEMOMAINMSGPROC)},
    {4, "CPRINTROUTINE", W16_PROC(CPRINTROUTINE)},
    {5, "DRAWINDENT", W16_PROC(DRAWINDENT)},
    {6, "DDECLIENTWNDPROC", W16_PROC(DDECLIENTWNDPROC)},
    {0, nullptr, nullptr},
};

} // namespace

W16_MODULE_DEF = {"SETUP", k_ordinals, k_strings, k_resources, nullptr, nullptr, SETUPMAIN, 0};
