// Tasks: whether the product's main program runs, and ending the product's companion tasks.
// A task is named by its program file, whose name must be the one given (MYNUDGIT.EXE is not
// NUDGIT.EXE); its top-level windows are asked to close first, and only what is still running
// after a bounded wait is terminated.
#include <cstring>
#include "rem_private.h"

namespace {

// How long the closed tasks are given to end.
const DWORD k_close_wait = 3000;
const int k_max_tasks = 32;

// The upper-case module file name of the task's program.
void task_file(HTASK task, char* out, int size) {
    out[0] = 0;
    GetModuleFileName(GetTaskInstance(task), out, size);
    AnsiUpper(out);
}

BOOL file_is(LPCSTR path, LPCSTR file) {
    const char* base = strrchr(path, '\\');
    base = base ? base + 1 : path;
    return lstrcmpi(base, file) == 0;
}

struct Closing {
    HTASK tasks[k_max_tasks];
    int count;
};

BOOL all_ended(LPARAM data) {
    const Closing* c = (const Closing*)data;
    for (int i = 0; i < c->count; ++i)
        if (IsTask(c->tasks[i])) return FALSE;
    return TRUE;
}

} // namespace

BOOL rem_main_program_running(void) {
    TASKENTRY te{};
    te.dwSize = sizeof te;
    for (BOOL ok = TaskFirst(&te); ok; ok = TaskNext(&te)) {
        char path[256];
        task_file(te.hTask, path, sizeof path);
        if (strstr(path, "ORVANEL.EXE")) return TRUE;
    }
    return FALSE;
}

// A window that still exists, has no owner and is enabled is asked to close.
W16EXPORT BOOL CLOSETOPWINDOWPROC(HWND hwnd, LPARAM) {
    if (IsWindow(hwnd) && !GetWindow(hwnd, GW_OWNER) && IsWindowEnabled(hwnd))
        PostMessage(hwnd, WM_CLOSE, 0, 0);
    return 1;
}

int rem_close_tasks(LPCSTR file) {
    Closing c{};
    TASKENTRY te{};
    te.dwSize = sizeof te;
    for (BOOL ok = TaskFirst(&te); ok && c.count < k_max_tasks; ok = TaskNext(&te)) {
        char path[256];
        task_file(te.hTask, path, sizeof path);
        if (!file_is(path, file)) continue;
        c.tasks[c.count++] = te.hTask;
        EnumTaskWindows(te.hTask, CLOSETOPWINDOWPROC, 0);
    }
    if (c.count == 0) return 0;
    look_wait_until(all_ended, (LPARAM)&c, k_close_wait);
    int result = 1;
    for (int i = 0; i < c.count; ++i)
        if (IsTask(c.tasks[i])) {
            TerminateApp(c.tasks[i], NO_UAE_BOX);
            result = 2;
        }
    // A terminated task ends when it next runs; its program file is free only then.
    if (result == 2) look_wait_until(all_ended, (LPARAM)&c, k_close_wait);
    return result;
}
