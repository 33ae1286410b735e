// The archive engine's progress dialog while members are saved: a bar that fills in red with the
// percentage written, the member's name and a Cancel button; the progress routine the filter
// calls after every written piece, which keeps the dialog painted and answers whether the user
// cancelled; the list box procedure export and the directory dialog's hook.
#include "arc_private.h"

namespace {

const W16DLGITEMDEF k_progress_items[] = {
    {"STATIC", "", ARC_PROGRESSBAR, WS_VISIBLE | WS_BORDER | SS_LEFT, 8, 22, 164, 12},
    {"STATIC", "", ARC_PROGRESSNAME, WS_VISIBLE | SS_LEFT, 8, 6, 164, 10},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 66, 42, 48, 14},
};

// Draws the bar at p percent: white on red from the left to p, red on white after it.
void arc_draw_bar(HWND bar, int p) {
    if (!bar) return;
    if (p < 0) p = 0;
    if (p > 100) p = 100;
    RECT r;
    GetClientRect(bar, &r);
    InflateRect(&r, -1, -1);
    char text[8];
    int n = wsprintf(text, "%d%%", p);
    HDC dc = GetDC(bar);
    if (!dc) return;
    SIZE ext{};
    GetTextExtentPoint(dc, text, n, &ext);
    int x = r.left + (r.right - r.left - ext.cx) / 2, y = r.top + (r.bottom - r.top - ext.cy) / 2;
    LONG split = r.left + (LONG)((long long)(r.right - r.left) * p / 100);
    RECT done = r, rest = r;
    done.right = split;
    rest.left = split;
    if (p > 0) {
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(255, 0, 0));
        ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &done, text, (UINT)n, nullptr);
    }
    if (p < 100) {
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &rest, text, (UINT)n, nullptr);
    }
    ReleaseDC(bar, dc);
}

} // namespace

const W16DLGTEMPLATE arc_progress_template = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION,
    0,
    0,
    180,
    62,
    "Archive",
    nullptr,
    nullptr,
    8,
    "MS Sans Serif",
    k_progress_items,
    (int)(sizeof k_progress_items / sizeof k_progress_items[0]),
};

BOOL LXARCHPRCENTDLGFUNC(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_INITDIALOG: {
        SetProp(dlg, "KD89ARCDisplay", (HANDLE)lparam);
        RECT r;
        GetWindowRect(dlg, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        int x = ((GetSystemMetrics(SM_CXSCREEN) - w) / 2 + 4) & ~7;
        int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
        SetWindowPos(dlg, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_COMMAND:
        if (wparam == IDCANCEL) {
            HWND display = (HWND)GetProp(dlg, "KD89ARCDisplay");
            if (display) SendMessage(display, ARCM_CANCEL, 0, 0);
            return TRUE;
        }
        return FALSE;
    case ARCM_PERCENT:
        arc_draw_bar(GetDlgItem(dlg, ARC_PROGRESSBAR), (int)wparam);
        SetWindowLong(dlg, DWL_MSGRESULT, 1);
        return TRUE;
    case WM_DESTROY: RemoveProp(dlg, "KD89ARCDisplay"); return FALSE;
    default: return FALSE;
    }
}

WORD LXARCHPERCENTFUNC(void* block, DWORD percent) {
    LPDEARCBLOCK b = (LPDEARCBLOCK)block;
    DEARCSTATE* st = &b->st;
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        bool ours = st->progress && (m.hwnd == st->progress || IsChild(st->progress, m.hwnd));
        if (ours || m.message == WM_PAINT || m.message == WM_ERASEBKGND) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    if (st->progress) SendMessage(st->progress, ARCM_PERCENT, (WPARAM)percent, 0);
    return st->cancel ? 1 : 0;
}

UINT LXAHOOKCOMMONDLG(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        EnableWindow(GetDlgItem(dlg, 1120), FALSE);
        EnableWindow(GetDlgItem(dlg, 1152), FALSE);
    }
    return 0;
}

// Makes the window it is called for the member list of its parent's display block (the display
// window keeps the block's handle in its word 0); a parent without a block is left alone.
LRESULT LXDEARCLBWNDPROC(HWND wnd, UINT, WPARAM, LPARAM) {
    HWND display = wnd ? GetParent(wnd) : 0;
    HGLOBAL mem = display ? (HGLOBAL)GetWindowWord(display, 0) : 0;
    LPDEARCBLOCK b = mem ? (LPDEARCBLOCK)GlobalLock(mem) : nullptr;
    if (b) {
        b->st.list = wnd;
        GlobalUnlock(mem);
    }
    return 0;
}

void arc_progress_open(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    st->cancel = FALSE;
    st->progress = CreateDialogParam(w16_self_instance(), ARC_PROGRESSDLG, b->hdr.display,
                                     LXARCHPRCENTDLGFUNC, (LPARAM)b->hdr.display);
}

void arc_progress_member(LPDEARCBLOCK b, const char* name) {
    DEARCSTATE* st = &b->st;
    if (!st->progress) return;
    SetDlgItemText(st->progress, ARC_PROGRESSNAME, name);
    PostMessage(st->progress, ARCM_PERCENT, 0, 0);
}

void arc_progress_close(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    if (st->progress) DestroyWindow(st->progress);
    st->progress = 0;
    st->busy = FALSE;
    st->cancel = FALSE;
}
