// The options dialog (137): the four optional tools with a help text for the one under the mouse,
// and the test of the system's USER.EXE product version that offers Quelvar and Gatrix only
// under Windows 3.x.
#include <cstdlib>
#include <initializer_list>
#include "setup_private.h"

namespace {

typedef BOOL (*VERQUERYPROC)(const void*, LPCSTR, void**, UINT*);
typedef DWORD (*VERSIZEPROC)(LPCSTR, DWORD*);
typedef BOOL (*VERINFOPROC)(LPCSTR, DWORD, DWORD, void*);

WNDPROC g_button_proc = nullptr;

// The help text of an option's check box, string 29 for any other place.
UINT help_of(int id) {
    switch (id) {
    case IDC_OPT_QUELVAR: return IDS_HELP_QUELVAR;
    case IDC_OPT_CPL: return IDS_HELP_CPL;
    case IDC_OPT_TRACKVANE: return IDS_HELP_TRACKVANE;
    case IDC_OPT_GATRIX: return IDS_HELP_GATRIX;
    case IDC_OPT_VIEWERS: return IDS_HELP_VIEWERS;
    default: return IDS_HELP_OTHER;
    }
}

// Shows a help text in 1017, replacing it only when it differs (no flicker).
void show_help(HWND hdlg, UINT id) {
    char want[256], now[256];
    LoadString(g_setup.inst, id, want, sizeof want);
    GetDlgItemText(hdlg, IDC_OPT_HELP, now, sizeof now);
    if (lstrcmp(want, now) != 0) SetDlgItemText(hdlg, IDC_OPT_HELP, want);
}

// The window procedure of the five option boxes: a mouse move tells the dialog which one it is.
LRESULT option_hover_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_MOUSEMOVE) SendMessage(GetParent(hwnd), SUM_HOVER, (WPARAM)GetDlgCtrlID(hwnd), 0);
    return CallWindowProc(g_button_proc, hwnd, msg, wParam, lParam);
}

void init_options(HWND hdlg) {
    BOOL windows3 = setup_windows3_user();
    CheckDlgButton(hdlg, IDC_OPT_TRACKVANE, 1);
    CheckDlgButton(hdlg, IDC_OPT_CPL, 1);
    CheckDlgButton(hdlg, IDC_OPT_VIEWERS, 1);
    const int hover[] = {IDC_OPT_QUELVAR, IDC_OPT_TRACKVANE, IDC_OPT_CPL, IDC_OPT_GATRIX,
                         IDC_OPT_VIEWERS};
    for (int id : hover) {
        WNDPROC old =
            (WNDPROC)SetWindowLong(GetDlgItem(hdlg, id), GWL_WNDPROC, (LONG_PTR)option_hover_proc);
        if (id == IDC_OPT_QUELVAR) g_button_proc = old;
    }
    g_setup.quelvar = g_setup.cpl = g_setup.gatrix = g_setup.viewers = TRUE;
    if (windows3) {
        CheckDlgButton(hdlg, IDC_OPT_QUELVAR, 1);
        CheckDlgButton(hdlg, IDC_OPT_GATRIX, 1);
    } else {
        g_setup.quelvar = g_setup.gatrix = FALSE;
        CheckDlgButton(hdlg, IDC_OPT_QUELVAR, 0);
        CheckDlgButton(hdlg, IDC_OPT_GATRIX, 0);
        EnableWindow(GetDlgItem(hdlg, IDC_OPT_QUELVAR), FALSE);
        EnableWindow(GetDlgItem(hdlg, IDC_OPT_GATRIX), FALSE);
    }
    const struct {
        int control;
        UINT text;
    } texts[] = {{IDC_OPT_TITLE, IDS_OPTIONS_TITLE}, {IDC_OPT_GROUP, IDS_TOOLS},
                 {IDC_OPT_QUELVAR, IDS_QUELVAR},     {IDC_OPT_VIEWERS, IDS_VIEWERS},
                 {IDC_OPT_GATRIX, IDS_GATRIX},       {IDC_OPT_CPL, IDS_CPL},
                 {IDC_OPT_TRACKVANE, IDS_TRACKVANE}, {IDC_OPT_DESCGROUP, IDS_DESCRIPTION}};
    for (const auto& t : texts) {
        char text[128];
        LoadString(g_setup.inst, t.text, text, sizeof text);
        SetDlgItemText(hdlg, t.control, text);
    }
    look_center_window(hdlg, 0);
    SendMessage(hdlg, WM_MOUSEMOVE, 0, 0);
    if (!g_setup.face_brush) g_setup.face_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

} // namespace

// The product version of <system directory>\USER.EXE through VER.DLL, by the first translation
// of its version block; Windows 3.x when it reads as 3 or less.
BOOL setup_windows3_user(void) {
    HINSTANCE ver = LoadLibrary("Ver.DLL");
    if (ver <= 32) return FALSE;
    auto query = (VERQUERYPROC)GetProcAddress(ver, "VERQUERYVALUE");
    auto size = (VERSIZEPROC)GetProcAddress(ver, "GETFILEVERSIONINFOSIZE");
    auto info = (VERINFOPROC)GetProcAddress(ver, "GETFILEVERSIONINFO");
    HGLOBAL data = GlobalAlloc(GHND, 1280), value = GlobalAlloc(GHND, 512),
            len = GlobalAlloc(GHND, 4);
    BOOL result = FALSE;
    if (query && size && info && data && value && len) {
        char user[SETUP_PATH];
        GetSystemDirectory(user, sizeof user);
        lstrcat(user, "\\USER.EXE");
        auto* block = (BYTE*)GlobalLock(data);
        void* p = nullptr;
        UINT n = 0;
        if (size(user, nullptr) && info(user, 0, 1280, block) &&
            query(block, "\\VarFileInfo\\Translation", &p, &n) && n >= 4) {
            const BYTE* t = (const BYTE*)p;
            DWORD lang = (DWORD)(t[0] | t[1] << 8) << 16 | (DWORD)(t[2] | t[3] << 8);
            char path[64];
            wsprintf(path, "\\StringFileInfo\\%08lx\\ProductVersion", lang);
            if (info(user, 0, 1280, block) && query(block, path, &p, &n) && n > 0) {
                char text[32];
                lstrcpyn(text, (const char*)p, n < sizeof text ? (int)n : (int)sizeof text);
                result = (int)atof(text) <= 3;
            }
        }
        GlobalUnlock(data);
    }
    for (HGLOBAL g : {data, value, len})
        if (g) GlobalFree(g);
    FreeLibrary(ver);
    return result;
}

W16EXPORT BOOL OPTIONSDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: init_options(hdlg); return TRUE;
    case WM_PAINT: SendMessage(hdlg, WM_COMMAND, CMD_PAINTFRAMES, 0); return FALSE;
    case WM_CTLCOLOR:
        return look_dialog_ctlcolor(wParam, lParam, IDC_OPT_TITLE, g_setup.red_brush,
                                    g_setup.face_brush);
    case WM_COMMAND:
        switch (wParam) {
        case CMD_PAINTFRAMES:
            look_draw_raised(hdlg, IDC_OPT_TITLE);
            DRAWINDENT(hdlg, IDC_OPT_QUELVAR);
            DRAWINDENT(hdlg, IDC_OPT_VIEWERS);
            DRAWINDENT(hdlg, IDC_OPT_GATRIX);
            DRAWINDENT(hdlg, IDC_OPT_CPL);
            return TRUE;
        case IDOK:
            g_setup.quelvar = IsDlgButtonChecked(hdlg, IDC_OPT_QUELVAR);
            g_setup.cpl = IsDlgButtonChecked(hdlg, IDC_OPT_CPL);
            g_setup.gatrix = IsDlgButtonChecked(hdlg, IDC_OPT_GATRIX);
            g_setup.viewers = IsDlgButtonChecked(hdlg, IDC_OPT_VIEWERS);
            EndDialog(hdlg, 2);
            return TRUE;
        case IDCANCEL: EndDialog(hdlg, 2); return TRUE;
        }
        return FALSE;
    case WM_MOUSEMOVE: {
        POINT pt = {(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)};
        ClientToScreen(hdlg, &pt);
        RECT r;
        GetWindowRect(GetDlgItem(hdlg, IDC_OPT_QUELVAR), &r);
        if (pt.x < r.left || pt.x > r.right) show_help(hdlg, IDS_HELP_OTHER);
        return TRUE;
    }
    case SUM_HOVER: show_help(hdlg, help_of((int)wParam)); return TRUE;
    default: return FALSE;
    }
}
