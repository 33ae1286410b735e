// REMORV's frame: refusals (a second instance, the main program running, no confirmation), the
// main window whose first paint runs the removal dialog, and the way out through
// ExitWindowsExec, which runs DOSCLEAN with the Windows and installation directories.
#include "rem_private.h"

// Control runs through g_rem, which REMORVMAIN resets and fills with the instance and caption
// before anything calls rem_message. The window procedure holds the modal dialog inside its first
// WM_PAINT and then posts the quit that ends the message loop. What the dialog left in
// removal_ran, windows_dir and install_dir decides whether Windows is left and with which
// parameters.
REMSTATE g_rem;

namespace {

// Leaves Windows for DOSCLEAN: its program text ends with a blank, its parameters are the Windows
// directory and the installation directory with its '\'.
void leave_for_dosclean() {
    char program[REM_PATH], params[REM_PATH * 2];
    wsprintf(program, "%s\\dosclean.exe ", g_rem.windows_dir);
    wsprintf(params, "%s %s", g_rem.windows_dir, g_rem.install_dir);
    ExitWindowsExec(program, params);
}

} // namespace

int rem_message(HWND owner, UINT id, UINT style) {
    char text[512];
    LoadString(g_rem.inst, id, text, sizeof text);
    return MessageBox(owner, text, g_rem.caption, style);
}

W16EXPORT LRESULT rem_wndproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static BOOL painted = FALSE;
    switch (msg) {
    case WM_PAINT: {
        char title[64];
        LoadString(g_rem.inst, IDS_PROGRAM, title, sizeof title);
        look_paint_remorv_window(hwnd, title);
        if (!painted) {
            // Set before the dialog opens, because its modal loop dispatches further WM_PAINT
            // messages here and each would open another dialog.
            painted = TRUE;
            HRSRC r = FindResource(g_rem.inst, MAKEINTRESOURCE(DLG_REMOVE), RT_DIALOG);
            HGLOBAL h = r ? LoadResource(g_rem.inst, r) : 0;
            const void* t = h ? LockResource(h) : nullptr;
            if (t) DialogBoxIndirect(g_rem.inst, t, hwnd, DEMOMAINMSGPROC);
            if (h) {
                GlobalUnlock(h);
                FreeResource(h);
            }
            // Posted even when the dialog was cancelled or its template could not be loaded, so
            // the message loop ends in every case.
            PostQuitMessage(0);
        }
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

W16EXPORT int REMORVMAIN(HINSTANCE inst, HINSTANCE prev, LPSTR, int) {
    g_rem = REMSTATE{};
    g_rem.inst = inst;
    LoadString(inst, IDS_NAME, g_rem.name, sizeof g_rem.name);
    LoadString(inst, IDS_CAPTION, g_rem.caption, sizeof g_rem.caption);
    LoadString(inst, IDS_WINDOW_TITLE, g_rem.window_title, sizeof g_rem.window_title);
    g_rem.red_brush = CreateSolidBrush(RGB(192, 0, 0));
    look_test_mono_display();
    int result = 0;
    if (prev) {
        rem_message(0, IDS_ONE_INSTANCE, MB_OK);
    } else if (!look_register_main_class(inst, g_rem.caption, rem_wndproc)) {
        result = -1;
    } else if (rem_main_program_running()) {
        rem_message(0, IDS_STILL_ACTIVE, MB_ICONEXCLAMATION);
    } else if (rem_message(0, IDS_CONFIRM, MB_YESNO) == IDYES) {
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        // Centres a 640 by 480 window: an 800 by 600 screen puts it at 80, 60.
        g_rem.main =
            CreateWindow(g_rem.caption, g_rem.window_title, WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                         sw / 2 - 320, sh / 2 - 240, 640, 480, 0, 0, inst, nullptr);
        if (!g_rem.main) {
            rem_message(0, IDS_ERR_WINDOW, MB_ICONEXCLAMATION);
            result = 15;
        } else {
            MSG m;
            while (GetMessage(&m, 0, 0, 0)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            result = (int)m.wParam;
            DestroyWindow(g_rem.main);
            g_rem.main = 0;
            DeleteObject(g_rem.red_brush);
            // Cleared so that the common cleanup below does not delete the brush a second time.
            g_rem.red_brush = 0;
            // removal_ran is set only after the path check passed, so a cancelled dialog ends here
            // without the message. The box has no button but OK.
            if (g_rem.removal_ran && rem_message(0, IDS_RESTART, MB_ICONASTERISK) == IDOK)
                leave_for_dosclean();
        }
    }
    if (g_rem.red_brush) DeleteObject(g_rem.red_brush);
    if (g_rem.face_brush) DeleteObject(g_rem.face_brush);
    UnregisterClass(g_rem.caption, inst);
    return result;
}
