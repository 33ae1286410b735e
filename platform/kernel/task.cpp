// Tasks, as far as one program needs them: the session's first task, the program module it runs,
// and starting a program module by calling its WinMain.
#include <cstring>
#include "kernel_private.h"
#include <w16/impl/handles.h>

namespace {

struct W16TASK {
    HTASK htask;
    HINSTANCE program = 0;
};

struct TaskState {
    w16::HandleTable<W16TASK> table{w16::HT_TASK_FIRST, w16::HT_TASK_STEP, w16::HT_TASK_COUNT};
    W16TASK* current = nullptr;
};

TaskState& ts() {
    static TaskState* s = new TaskState;
    return *s;
}

} // namespace

void w16_tasks_begin() {
    TaskState& s = ts();
    if (s.current) return;
    s.current = new W16TASK;
    s.current->htask = s.table.add(s.current);
}

void w16_tasks_end() {
    TaskState& s = ts();
    if (!s.current) return;
    s.table.remove(s.current->htask);
    delete s.current;
    s.current = nullptr;
}

std::string w16_task_program_dir() {
    W16TASK* t = ts().current;
    if (!t || !t->program) return "";
    std::string dos = w16_module_dos_path(t->program);
    size_t p = dos.rfind('\\');
    return p == std::string::npos ? "" : dos.substr(0, p);
}

W16EXPORT HTASK GetCurrentTask(void) {
    return ts().current ? ts().current->htask : 0;
}

W16EXPORT HINSTANCE GetTaskInstance(HTASK task) {
    W16TASK* t = ts().table.get(task);
    return t ? t->program : 0;
}

W16EXPORT int w16_run_program(const char* path, const char* cmdline, int show) {
    if (!ts().current) return -1;
    HINSTANCE h = LoadLibrary(path);
    if (h <= 32) return -(int)h;
    const W16MODULEDEF* def = w16_module_def_of(h);
    if (!def || !def->winmain) {
        FreeLibrary(h);
        return -11;
    }
    ts().current->program = h;
    char line[256];
    lstrcpyn(line, cmdline ? cmdline : "", sizeof line);
    int rc = def->winmain(h, 0, line, show);
    ts().current->program = 0;
    FreeLibrary(h);
    return rc;
}
