// The removal dialog (99): the installation directory checked (it must hold ORVANEL.EXE), then
// the removal in one pass: companion tasks, the listed files, the product's data, the
// installation directory, CONFIG.SYS, the INI entries and the Program Manager group.
#include <cstring>
#include <w16/dos.h>
#include "rem_private.h"

namespace {

const DWORD k_progman_close_wait = 10000;

BOOL progman_gone(LPARAM) {
    return FindWindow("Progman", nullptr) == 0;
}

// Program Manager around the removal: closed when it is not the shell, minimised when it is and
// shows normally; without one running it is closed again after the conversation started it.
void set_progman_aside() {
    HWND pm = FindWindow("Progman", nullptr);
    g_rem.progman = pm;
    if (!pm) {
        g_rem.close_progman = TRUE;
        return;
    }
    char shell[128];
    GetPrivateProfileString("boot", "shell", "PROGMAN.EXE", shell, sizeof shell, "SYSTEM.INI");
    AnsiUpper(shell);
    if (!strstr(shell, "PROGMAN") && !strstr(shell, "EXPLORER")) {
        SendMessage(pm, WM_CLOSE, 0, 0);
        look_wait_until(progman_gone, 0, k_progman_close_wait);
        g_rem.close_progman = TRUE;
    } else if (!IsIconic(pm) && !IsZoomed(pm)) {
        ShowWindow(pm, SW_MINIMIZE);
        g_rem.restore_progman = TRUE;
    }
}

// The path followed by string 34, under the caption, with the focus back in the path field.
void reject(HWND hdlg, HWND owner, LPCSTR path, UINT style) {
    char tail[256], text[REM_PATH + 256];
    LoadString(g_rem.inst, IDS_BAD_PATH, tail, sizeof tail);
    lstrcpyn(text, path, REM_PATH);
    lstrcat(text, tail);
    MessageBox(owner, text, g_rem.caption, style);
    SetFocus(GetDlgItem(hdlg, IDC_PATH));
}

// The path checks: a '\', one right after the drive's ':', and ORVANEL.EXE in the directory.
BOOL path_verified(HWND hdlg, LPCSTR path) {
    const char* slash = strchr(path, '\\');
    if (!slash) {
        reject(hdlg, 0, path, MB_TASKMODAL | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const char* colon = strchr(path, ':');
    if (colon && slash != colon + 1) {
        reject(hdlg, hdlg, path, MB_ICONEXCLAMATION);
        return FALSE;
    }
    char probe[REM_PATH + 16];
    lstrcpyn(probe, path, REM_PATH);
    lstrcat(probe, "\\orvanel.exe");
    DOSFINDDATA f;
    if (DosFindFirst(probe, DOSATTR_READONLY | DOSATTR_HIDDEN | DOSATTR_ARCHIVE, &f) != 0) {
        reject(hdlg, hdlg, path, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void remove_product(HWND hdlg) {
    set_progman_aside();
    rem_close_tasks("NUDGIT.EXE");
    if (!g_rem.dde_registered && !(g_rem.dde_registered = ddec_register(g_rem.inst, 3000))) return;
    char path[REM_PATH];
    GetDlgItemText(hdlg, IDC_PATH, path, REM_PATH - 1);
    if (!path_verified(hdlg, path)) return;
    lstrcpy(g_rem.install_dir, path);
    int n = lstrlen(g_rem.install_dir);
    if (n == 0 || g_rem.install_dir[n - 1] != '\\') lstrcat(g_rem.install_dir, "\\");
    g_rem.removal_ran = TRUE;
    EnableWindow(GetDlgItem(hdlg, IDOK), FALSE);
    HideCaret(GetDlgItem(hdlg, IDC_PATH));
    GetWindowsDirectory(g_rem.windows_dir, sizeof g_rem.windows_dir);

    rem_load_removal_list(hdlg);
    rem_delete_listed();
    char file[REM_PATH];
    wsprintf(file, "%s\\quelvar.fil", g_rem.windows_dir);
    DosDelete(file);
    DosDelete("c:\\traxel.com");
    if (IsDlgButtonChecked(hdlg, IDC_DELETE_ALL)) rem_delete_configuration();
    rem_remove_install_dir();
    rem_filter_config_sys();
    WritePrivateProfileString("MMCPL", "Orvanel", nullptr, "CONTROL.INI");
    rem_cut_entry("run", "PMGATRIX.EXE");
    rem_cut_entry("load", "NUDGIT.EXE");

    char text[64];
    LoadString(g_rem.inst, IDS_UPDATING, text, sizeof text);
    SetDlgItemText(hdlg, IDC_STATUS, text);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    rem_remove_group();
    SetCursor(old);
    if (g_rem.close_progman) {
        if (HWND pm = FindWindow("Progman", nullptr)) SendMessage(pm, WM_CLOSE, 0, 0);
    } else if (g_rem.restore_progman && IsWindow(g_rem.progman)) {
        ShowWindow(g_rem.progman, SW_RESTORE);
    }
    rem_free_removal_list();
    EndDialog(hdlg, 1);
}

void init_dialog(HWND hdlg) {
    look_center_window(hdlg, 40);
    CheckDlgButton(hdlg, IDC_DELETE_ALL, 1);
    char text[REM_PATH];
    LoadString(g_rem.inst, IDS_TITLE_TEXT, text, sizeof text);
    SetDlgItemText(hdlg, IDC_TITLE, text);
    GetPrivateProfileString("OPTIONS", "InstallPath", "", text, 255, "ORVANEL.INI");
    SetDlgItemText(hdlg, IDC_PATH, text);
    if (!g_rem.face_brush) g_rem.face_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

} // namespace

W16EXPORT BOOL DEMOMAINMSGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: init_dialog(hdlg); return TRUE;
    case WM_PAINT: return look_dialog_paint(hdlg, CMD_PAINTFRAMES);
    case WM_CLOSE: PostMessage(hdlg, WM_COMMAND, IDCANCEL, 0); return TRUE;
    case WM_CTLCOLOR:
        return look_dialog_ctlcolor(wParam, lParam, IDC_TITLE, g_rem.red_brush, g_rem.face_brush);
    case WM_COMMAND:
        switch (wParam) {
        case CMD_PAINTFRAMES:
            look_draw_raised(hdlg, IDC_TITLE);
            DRAWINDENT(hdlg, IDC_PATH);
            DRAWINDENT(hdlg, IDC_DELETE_ALL);
            return TRUE;
        case IDCANCEL: EndDialog(hdlg, 0); return TRUE;
        case IDOK: remove_product(hdlg); return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
