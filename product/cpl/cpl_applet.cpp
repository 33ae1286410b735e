// ORVCPL.CPL: the Control Panel applet of the product. It answers Control Panel's questions with
// one applet (icon 101, name string 1, description string 2), and its double-click starts the
// product's main program from the installation directory that ORVANEL.INI names.
#include <w16/cpl.h>
#include <w16/dos.h>
#include <w16/w16.h>

namespace {

const char k_default_path[] = "c:\\orv3\\";
// The path buffer holds the longest INI value (127 characters) and "\orvanel.exe".
const int k_value = 128;

// The installation directory without its trailing '\': the INI value, or the default when the
// value is empty or names no drive (a program started relative to Control Panel's own directory
// would not be the product's).
void install_dir(char* path) {
    GetPrivateProfileString("Options", "InstallPath", k_default_path, path, k_value, "orvanel.ini");
    if (!path[0] || path[1] != ':') lstrcpy(path, k_default_path);
    int n = lstrlen(path);
    if (n > 0 && path[n - 1] == '\\') path[n - 1] = 0;
}

// Starts ORVANEL.EXE with its directory and drive current; a failure is told in a box.
void start_main_program() {
    char path[k_value + 16];
    install_dir(path);
    DosSetCurDir(path);
    char letter = path[0];
    AnsiUpperBuff(&letter, 1);
    if (letter >= 'A' && letter <= 'Z') DosSetDrive(letter - 'A');
    lstrcat(path, "\\");
    lstrcat(path, "orvanel.exe");
    HINSTANCE h = WinExec(path, SW_SHOWNORMAL);
    if (h >= 32) return;
    char text[sizeof path + 64];
    if (h == 8)
        lstrcpy(text, "Error 8 - Insufficient Memory");
    else
        wsprintf(text, "Error %d while attempting to execute %s", (int)h, path);
    MessageBox(0, text, "Orvanel 3", MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

W16EXPORT LONG CPLAPPLET(HWND, UINT msg, LPARAM, LPARAM lParam2) {
    switch (msg) {
    case CPL_INIT: return 1;
    case CPL_GETCOUNT: return 1;
    case CPL_INQUIRE: {
        auto* info = (LPCPLINFO)lParam2;
        if (info) *info = CPLINFO{101, 1, 2, 0};
        return 0;
    }
    case CPL_DBLCLK: start_main_program(); return 0;
    default: return 0;
    }
}
