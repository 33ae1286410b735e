// The product's companion programs and run-time libraries as stand-ins (ORVANEL.EXE, WRITE.EXE,
// WORDPAD.EXE, NUDGIT.EXE, PMGATRIX.EXE, QUELVAR.EXE, BVSPLAT.EXE; VBRUN300.DLL, ORV3INTL.DLL):
// each logs to C:\STANDINS.LOG its file name, its command line and the current drive and
// directory it started in, and a program stays until its window is closed. A program started with
// "/ask", or with a schedule file of its name (NUDGIT.SCH) beside it, asks in a dialog of its own
// to save before it closes. One source serves all: the
// compile definitions COMPANION_MODULE (module name), COMPANION_FILE and COMPANION_LIBRARY choose,
// and COMPANION_V1 .. COMPANION_V4 give a library its version.
#include <cstdio>
#include <cstring>
#include <string>
#include <w16/dos.h>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/verinfo.h>

namespace {

// The program's own file name as it was loaded ("NUDGIT.EXE", or the name of a copy).
std::string own_name() {
    char path[256] = "";
    GetModuleFileName(w16_self_instance(), path, sizeof path);
    const char* slash = strrchr(path, '\\');
    return slash ? slash + 1 : path[0] ? path : COMPANION_FILE;
}

// Appends one line to C:\STANDINS.LOG.
void log_line(const std::string& what) {
    char dir[80] = "";
    DosGetCurDir(0, dir, sizeof dir);
    std::string host;
    if (w16_dos_to_host("C:\\STANDINS.LOG", &host) != 0) return;
    if (FILE* f = fopen(host.c_str(), "a")) {
        fprintf(f, "%s %s | %s\n", own_name().c_str(), what.c_str(), dir);
        fclose(f);
    }
}

#ifndef COMPANION_LIBRARY
bool g_ask = false;

// The save question: Yes or No closes, Cancel keeps the program.
BOOL ask_proc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (wParam == IDYES || wParam == IDNO || wParam == IDCANCEL)) {
        EndDialog(hdlg, (int)wParam);
        return TRUE;
    }
    return FALSE;
}

const W16DLGITEMDEF k_ask_items[] = {
    {"STATIC", "Save changes to the schedule?", 100, WS_VISIBLE | SS_LEFT, 8, 8, 140, 10},
    {"BUTTON", "&Yes", IDYES, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 8, 26, 40, 14},
    {"BUTTON", "&No", IDNO, WS_VISIBLE | WS_TABSTOP, 54, 26, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 100, 26, 40, 14},
};
const W16DLGTEMPLATE k_ask = {DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE,
                              0,
                              0,
                              150,
                              46,
                              COMPANION_FILE,
                              nullptr,
                              nullptr,
                              0,
                              nullptr,
                              k_ask_items,
                              4};

LRESULT main_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        if (g_ask) {
            log_line("asks to save");
            int r = DialogBoxIndirect(w16_self_instance(), &k_ask, hwnd, ask_proc);
            if (r == IDCANCEL) return 0;
        }
        log_line("closes");
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int companion_main(HINSTANCE self, HINSTANCE, LPSTR cmdline, int show) {
    log_line(std::string("starts \"") + cmdline + "\"");
    char schedule[256];
    int n = GetModuleFileName(self, schedule, sizeof schedule - 4);
    if (n > 4) lstrcpy(schedule + n - 4, ".SCH");
    OFSTRUCT of;
    g_ask = strstr(cmdline, "/ask") != nullptr ||
            (n > 4 && OpenFile(schedule, &of, OF_EXIST) != HFILE_ERROR);
    WNDCLASS wc{};
    wc.lpfnWndProc = main_proc;
    wc.hInstance = self;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = COMPANION_MODULE;
    RegisterClass(&wc);
    HWND hwnd = CreateWindow(COMPANION_MODULE, COMPANION_FILE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             0, 300, 200, 0, 0, self, nullptr);
    ShowWindow(hwnd, show);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return 0;
}
#define COMPANION_ENTRY companion_main
#define COMPANION_LIBMAIN nullptr
#else
int companion_libmain(HINSTANCE, WORD, WORD, LPSTR) {
    log_line("loaded");
    return 1;
}
#define COMPANION_ENTRY nullptr
#define COMPANION_LIBMAIN companion_libmain
#endif

} // namespace

#ifdef COMPANION_V1
W16_VERSION_RESOURCE(COMPANION_V1, COMPANION_V2, COMPANION_V3, COMPANION_V4, COMPANION_PRODUCT,
                     VFT_DLL);
#endif

W16_MODULE_DEF = {COMPANION_MODULE,  nullptr, nullptr,         nullptr,
                  COMPANION_LIBMAIN, nullptr, COMPANION_ENTRY, 0};
