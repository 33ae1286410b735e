// Bounded waits: a program that waits for another task (Program Manager to close, a task to end,
// the read-me editor to be left) dispatches its messages meanwhile, woken by a timer of its own
// so that the end of the other task and the bound are seen without a message to wake it.
#include "orvlook.h"

BOOL look_wait_until(LOOKDONEPROC done, LPARAM data, DWORD bound_ms) {
    UINT timer = SetTimer(0, 0, 100, nullptr);
    DWORD start = GetTickCount();
    BOOL ok = FALSE;
    MSG m;
    for (;;) {
        if (done(data)) {
            ok = TRUE;
            break;
        }
        if (bound_ms && GetTickCount() - start >= bound_ms) break;
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage((int)m.wParam);
            ok = done(data);
            break;
        }
        if (m.message == WM_TIMER && m.hwnd == 0) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (timer) KillTimer(0, timer);
    return ok;
}
