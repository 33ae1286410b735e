// SETUP's frame: start-up (single instance, the setup drive made current, Program Manager set
// aside), the main window whose first paint runs the three dialogs, message boxes, and the
// completion steps after the dialogs: the version library, the restart question, the undo of a
// cancelled installation and the sound events.
#include <cstdarg>
#include <cstring>
#include <w16/dos.h>
#include "setup_private.h"

SETUPSTATE g_setup;

namespace {

// How long Program Manager is given to close when it is not the shell.
const DWORD k_progman_close_wait = 10000;

BOOL progman_gone(LPARAM) {
    return FindWindow("Progman", nullptr) == 0;
}

// Program Manager at start: minimised when it is the shell and shows normally, closed when it is
// not (it is closed again at the end, after the DDE conversation restarted it); without one
// running a DASH shell gets a hidden one.
void set_progman_aside() {
    char shell[128];
    HWND pm = FindWindow("Progman", nullptr);
    g_setup.progman = pm;
    if (pm) {
        GetPrivateProfileString("boot", "shell", "PROGMAN.EXE", shell, sizeof shell, "SYSTEM.INI");
        AnsiUpper(shell);
        if (strstr(shell, "PROGMAN") || strstr(shell, "EXPLORER")) {
            if (setup_show_state(pm) == 0) {
                ShowWindow(pm, SW_MINIMIZE);
                g_setup.restore_progman = TRUE;
            }
            return;
        }
        SendMessage(pm, WM_CLOSE, 0, 0);
        look_wait_until(progman_gone, 0, k_progman_close_wait);
        g_setup.close_progman = TRUE;
        return;
    }
    GetPrivateProfileString("boot", "shell", "", shell, sizeof shell, "SYSTEM.INI");
    AnsiUpper(shell);
    if (strstr(shell, "DASH.EXE")) WinExec("PROGMAN.EXE", SW_HIDE);
    g_setup.close_progman = TRUE;
}

BOOL register_main_class() {
    return look_register_main_class(g_setup.inst, g_setup.class_name, setup_wndproc) &&
           meter_register_class(g_setup.inst);
}

BOOL face_brush_made() {
    if (!g_setup.face_brush) g_setup.face_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

// Dialog 300: it shows "Initializing Setup..." while the distribution's files are listed.
BOOL init_dlg_proc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: look_center_window(hdlg, 0); return face_brush_made();
    case WM_PAINT:
        InvalidateRect(GetDlgItem(hdlg, IDC_INIT_TEXT), nullptr, TRUE);
        UpdateWindow(GetDlgItem(hdlg, IDC_INIT_TEXT));
        SendMessage(hdlg, SUM_BUILDLIST, 0, 0);
        SendMessage(hdlg, WM_CLOSE, 0, 0);
        return FALSE;
    case SUM_BUILDLIST: setup_list_source_files(); return TRUE;
    case WM_CLOSE: EndDialog(hdlg, 2); return TRUE;
    case WM_CTLCOLOR:
        SetBkColor((HDC)wParam, GetSysColor(COLOR_BTNFACE));
        return (BOOL)g_setup.face_brush;
    default: return FALSE;
    }
}

// Runs a dialog from its template resource, as the program loads and locks it.
int run_template(UINT id, HWND owner, DLGPROC proc) {
    HRSRC r = FindResource(g_setup.inst, MAKEINTRESOURCE(id), RT_DIALOG);
    HGLOBAL h = r ? LoadResource(g_setup.inst, r) : 0;
    const void* t = h ? LockResource(h) : nullptr;
    int result = t ? DialogBoxIndirect(g_setup.inst, t, owner, proc) : -1;
    if (h) {
        GlobalUnlock(h);
        FreeResource(h);
    }
    return result;
}

// The dialog sequence of the first paint: listing, the Windows version, the options, the install.
void run_dialogs(HWND hwnd) {
    DialogBox(g_setup.inst, MAKEINTRESOURCE(DLG_INIT), hwnd, init_dlg_proc);
    DWORD v = GetVersion();
    int major = LOBYTE(LOWORD(v)), minor = HIBYTE(LOWORD(v));
    if (major < 3 || (major == 3 && minor < 10)) {
        setup_message(hwnd, IDS_NEED_WIN31, MB_ICONHAND);
        g_setup.cancelled_before_copy = TRUE;
        PostQuitMessage(0);
        return;
    }
    setup_ini_path();
    g_setup.disk_count = (int)GetPrivateProfileInt("Setup", "numdisks", 0, g_setup.setup_ini);
    run_template(DLG_OPTIONS, 0, OPTIONSDLGPROC);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    run_template(DLG_INSTALL, hwnd, DEMOMAINMSGPROC);
    PostQuitMessage(0);
}

// After the message loop, unless the install was cancelled before anything was copied.
void complete() {
    DosSetDrive(2);
    if (setup_ver_update_needed()) setup_update_ver();
    if (g_setup.restart && g_setup.copy_state != 0 && !g_setup.undo_wanted &&
        setup_message(0, IDS_RESTART, MB_ICONQUESTION | MB_YESNO) == IDYES)
        ExitWindows(EW_RESTARTWINDOWS, 0);
    if (g_setup.copy_state == 0 || g_setup.undo_wanted) setup_undo();
    setup_sound_events();
}

} // namespace

int setup_message(HWND owner, UINT id, UINT style, ...) {
    char format[256], text[768];
    LoadString(g_setup.inst, id, format, sizeof format);
    va_list args;
    va_start(args, style);
    wvsprintf(text, format, args);
    va_end(args);
    int r = MessageBox(owner, text, g_setup.title, style);
    MSG m;
    if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (owner && IsWindow(owner)) {
        InvalidateRect(owner, nullptr, TRUE);
        UpdateWindow(owner);
    }
    return r;
}

int setup_box(HWND owner, LPCSTR text, UINT style) {
    return MessageBox(owner, text, g_setup.class_name, style);
}

int setup_show_state(HWND hwnd) {
    return IsIconic(hwnd) ? 1 : IsZoomed(hwnd) ? 2 : 0;
}

BOOL setup_new_shell(void) {
    DWORD v = GetVersion();
    int major = LOBYTE(LOWORD(v)), minor = HIBYTE(LOWORD(v));
    return major > 3 || (major == 3 && minor > 20);
}

BOOL setup_task_alive(HTASK task) {
    TASKENTRY te{};
    te.dwSize = sizeof te;
    for (BOOL ok = TaskFirst(&te); ok; ok = TaskNext(&te))
        if (te.hTask == task || te.hTaskParent == task) return TRUE;
    return FALSE;
}

void setup_join(LPSTR out, LPCSTR dir, LPCSTR name) {
    ddec_join(out, SETUP_PATH, dir, name);
}

W16EXPORT LRESULT setup_wndproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static HGLOBAL bitmaps[2];
    switch (msg) {
    case WM_CREATE: {
        const UINT ids[2] = {BMP_BILLBOARD_LATE, BMP_BILLBOARD_EARLY};
        for (int i = 0; i < 2; ++i) {
            HRSRC r = FindResource(g_setup.inst, MAKEINTRESOURCE(ids[i]), RT_BITMAP);
            bitmaps[i] = r ? LoadResource(g_setup.inst, r) : 0;
            if (bitmaps[i]) LockResource(bitmaps[i]);
        }
        return 0;
    }
    case WM_DESTROY:
        for (HGLOBAL& b : bitmaps)
            if (b) {
                GlobalUnlock(b);
                FreeResource(b);
                b = 0;
            }
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOVE:
    case WM_SIZE:
    case WM_COMMAND: return 0;
    case WM_PAINT:
        look_paint_setup_window(hwnd, g_setup.inst, g_setup.billboard_counter, g_setup.title);
        if (!g_setup.first_paint) {
            g_setup.first_paint = TRUE;
            run_dialogs(hwnd);
        }
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

W16EXPORT int SETUPMAIN(HINSTANCE inst, HINSTANCE prev, LPSTR, int) {
    g_setup = SETUPSTATE{};
    g_setup.inst = inst;
    g_setup.quelvar = g_setup.cpl = g_setup.gatrix = g_setup.viewers = TRUE;
    g_setup.copy_state = 1;
    g_setup.red_brush = CreateSolidBrush(RGB(192, 0, 0));
    LoadString(inst, IDS_CLASS, g_setup.class_name, sizeof g_setup.class_name);
    LoadString(inst, IDS_TITLE, g_setup.title, sizeof g_setup.title);
    LoadString(inst, IDS_WINDOW_TITLE, g_setup.window_title, sizeof g_setup.window_title);
    setup_record_reset();
    int result = 0;
    char self[SETUP_PATH];
    int n = GetModuleFileName(inst, self, sizeof self);
    AnsiUpper(self);
    if (n > 0 && !prev) {
        DosSetDrive(self[0] - 'A');
        char* slash = strrchr(self, '\\');
        if (slash) {
            char dir[SETUP_PATH];
            lstrcpyn(dir, self, (int)(slash - self) + 1);
            DosSetCurDir(slash == self + 2 ? "\\" : dir);
        }
        g_setup.setup_drive = self[0] - 'A' + 1;
        g_setup.setup_drive_type = GetDriveType(self[0] - 'A');
        look_test_mono_display();
        g_setup.mono = look_is_mono();
        if (!register_main_class()) {
            setup_message(0, IDS_ERR_CLASS, MB_ICONHAND);
            result = -1;
        } else {
            set_progman_aside();
            if (ddec_register(inst, 6000)) {
                int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
                g_setup.main = CreateWindow(g_setup.class_name, g_setup.window_title,
                                            WS_POPUP | WS_BORDER | WS_DLGFRAME | WS_SYSMENU, sw / 4,
                                            sh / 2 - 240, sw / 2, 480, 0, 0, inst, nullptr);
                if (!g_setup.main) {
                    setup_message(0, IDS_ERR_WINDOW, MB_ICONEXCLAMATION);
                    result = 15;
                } else {
                    ShowWindow(g_setup.main, SW_SHOWMAXIMIZED);
                    UpdateWindow(g_setup.main);
                    MSG m;
                    while (GetMessage(&m, 0, 0, 0)) {
                        TranslateMessage(&m);
                        DispatchMessage(&m);
                    }
                    result = (int)m.wParam;
                    DestroyWindow(g_setup.main);
                    g_setup.main = 0;
                    if (!g_setup.cancelled_before_copy) complete();
                }
            }
        }
    }
    DeleteObject(g_setup.red_brush);
    UnregisterClass(g_setup.class_name, inst);
    setup_free_decompressor();
    if (g_setup.face_brush) DeleteObject(g_setup.face_brush);
    return result;
}
