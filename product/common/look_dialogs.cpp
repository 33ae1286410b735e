// What the two programs' windows and dialogs share beyond the drawing: the main window class,
// the dialogs' painting of their frames and their colours (a yellow-on-red title line, the rest
// on the button face), and WIN.INI values read whole.
#include "orvlook.h"

BOOL look_register_main_class(HINSTANCE inst, LPCSTR name, WNDPROC proc) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = proc;
    wc.hInstance = inst;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = name;
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

BOOL look_dialog_paint(HWND hdlg, UINT frames_command) {
    PAINTSTRUCT ps;
    BeginPaint(hdlg, &ps);
    EndPaint(hdlg, &ps);
    SendMessage(hdlg, WM_COMMAND, frames_command, 0);
    return TRUE;
}

BOOL look_dialog_ctlcolor(WPARAM wParam, LPARAM lParam, int title_id, HBRUSH red, HBRUSH face) {
    HDC dc = (HDC)wParam;
    if (GetDlgCtrlID((HWND)LOWORD(lParam)) == title_id) {
        SetTextColor(dc, RGB(255, 255, 0));
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, RGB(192, 0, 0));
        return (BOOL)red;
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    return (BOOL)face;
}

// Grows the buffer until the value fits, so a line of any length is read whole.
LPSTR look_profile_text(LPCSTR section, LPCSTR key, HGLOBAL* block) {
    for (DWORD size = 512; size <= 65536; size *= 2) {
        *block = GlobalAlloc(GHND, size);
        if (!*block) return nullptr;
        LPSTR text = (LPSTR)GlobalLock(*block);
        int n = GetProfileString(section, key, "", text, (int)size);
        if (n < (int)size - 1) return text;
        GlobalUnlock(*block);
        GlobalFree(*block);
    }
    *block = 0;
    return nullptr;
}

void look_free_text(HGLOBAL block) {
    if (!block) return;
    GlobalUnlock(block);
    GlobalFree(block);
}
