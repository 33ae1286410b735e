// Tasks: the task table, the cooperative switch between tasks (each on its own fiber, the host on
// the process's stack), task start and end, and the calls that name tasks (GetCurrentTask,
// IsTask, WinExec, Yield).
#include <time.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>
#include "fiber.h"
#include "kernel_private.h"
#include <w16/impl/handles.h>
#include <w16/impl/task.h>

W16TaskAbort::~W16TaskAbort() = default;

namespace {

struct W16TASK {
    HTASK htask = 0;
    HTASK parent = 0;
    HINSTANCE program = 0;
    std::string cmdline;
    int show = 1;
    bool host = false, system = false;
    bool ended = false;
    bool ready = true;  // may run at the next switch
    bool abort = false; // is being ended: throws where it resumes
    std::string abort_why;
    HTASK return_to = 0; // WinExec's caller, resumed when the task first gives way
    int lent = 0;        // window procedures of it running for other tasks
    HTASK acting = 0;    // the task this fiber runs a window procedure of
    std::vector<HINSTANCE> libs;
    W16FIBER* fiber = nullptr;
    W16WINMAIN entry = nullptr; // a built-in program (a stand-in of the shell), instead of a module
    bool report = false;        // w16_run_program waits for its WinMain result
    std::string name;           // its module name
};

struct TaskState {
    w16::HandleTable<W16TASK> table{w16::HT_TASK_FIRST, w16::HT_TASK_STEP, w16::HT_TASK_COUNT};
    std::vector<W16TASK*> order; // creation order
    W16TASK* cur = nullptr;
    W16TASK* host = nullptr;
    bool stopping = false; // the session is ending its tasks
    std::vector<W16TASKHOOKS> hooks;
    std::map<HTASK, int> exit_codes;
    std::map<std::string, W16WINMAIN> builtins; // upper-case file name -> stand-in program
    uint64_t deadline = 0;                      // wall-clock end of the current run, 0 for none
    std::string run_error;
    bool timed_out = false;
};

TaskState& ts() {
    static TaskState* s = new TaskState;
    return *s;
}

const size_t k_stack_size = 1024 * 1024;

uint64_t wall_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000 + (uint64_t)t.tv_nsec / 1000000;
}

bool alive(const W16TASK* t) {
    return t && !t->ended;
}

// Frees the stacks and table entries of tasks that have ended, except the one running.
void reap() {
    TaskState& s = ts();
    for (size_t i = 0; i < s.order.size();) {
        W16TASK* t = s.order[i];
        if (t->ended && t != s.cur) {
            s.table.remove(t->htask);
            w16_fiber_delete(t->fiber);
            delete t;
            s.order.erase(s.order.begin() + (long)i);
        } else {
            ++i;
        }
    }
}

// The task to run when from gives way: WinExec's caller first, then the next ready task after
// from in creation order, the host only when it is ready itself or nothing else is.
W16TASK* pick(W16TASK* from) {
    TaskState& s = ts();
    if (s.stopping || w16_session_end_pending()) return s.host;
    if (from->return_to) {
        W16TASK* r = s.table.get(from->return_to);
        from->return_to = 0;
        if (alive(r)) return r;
    }
    size_t n = s.order.size();
    size_t at = (size_t)(std::find(s.order.begin(), s.order.end(), from) - s.order.begin());
    for (size_t i = 1; i <= n; ++i) {
        W16TASK* t = s.order[(at + i) % n];
        if (alive(t) && t->ready && t->lent == 0) return t;
    }
    return s.host;
}

void switch_to(W16TASK* to) {
    TaskState& s = ts();
    W16TASK* from = s.cur;
    if (to == from) return;
    s.cur = to;
    w16_fiber_switch(from->fiber, to->fiber);
    s.cur = from;
    reap();
    if (from->abort && !from->host) throw W16TaskAbort(from->abort_why);
}

// Gives the task's modules back and runs the other families' clean-up, inside the ending task.
void end_task(W16TASK* t) {
    TaskState& s = ts();
    for (W16TASKHOOKS h : std::vector<W16TASKHOOKS>(s.hooks))
        if (h.task_end) h.task_end(t->htask);
    std::vector<HINSTANCE> libs;
    libs.swap(t->libs);
    for (size_t i = libs.size(); i-- > 0;) FreeLibrary(libs[i]);
    if (t->program) FreeLibrary(t->program);
    t->program = 0;
}

// Entry of every task's fiber: runs WinMain, then ends the task and leaves its stack for good.
void task_entry() {
    w16_fiber_started();
    TaskState& s = ts();
    W16TASK* t = s.cur;
    int rc = -1;
    try {
        if (t->abort) throw W16TaskAbort(t->abort_why);
        const W16MODULEDEF* def = w16_module_def_of(t->program);
        W16WINMAIN main = t->entry ? t->entry : def ? def->winmain : nullptr;
        HINSTANCE prev = 0;
        for (W16TASK* o : s.order)
            if (o != t && alive(o) && o->program == t->program) prev = o->program;
        char line[256];
        lstrcpyn(line, t->cmdline.c_str(), sizeof line);
        if (main) rc = main(t->program, prev, line, t->show);
    } catch (const W16TaskAbort&) {
        rc = -1;
    } catch (const W16ThrowException&) {
        s.run_error = "w16: a Throw reached no Catch in task " + w16_task_module_name(t->htask);
    } catch (const std::exception& e) {
        s.run_error = "w16: task " + w16_task_module_name(t->htask) + " ended by " + e.what();
    }
    if (t->report) s.exit_codes[t->htask] = rc;
    try {
        end_task(t);
    } catch (...) {
        s.run_error = "w16: clean-up of task " + w16_task_module_name(t->htask) + " failed";
    }
    t->ended = true;
    W16TASK* next = pick(t);
    if (next == t) next = s.host;
    s.cur = next;
    w16_fiber_leave(next->fiber);
}

// The program's name and arguments of a WinExec command line; ".EXE" is added to a bare name.
void split_command(const char* line, std::string* program, std::string* args) {
    const char* p = line;
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p && *p != ' ') ++p;
    *program = std::string(start, (size_t)(p - start));
    while (*p == ' ') ++p;
    *args = p;
    size_t slash = program->find_last_of("\\/:");
    std::string base = slash == std::string::npos ? *program : program->substr(slash + 1);
    if (base.find('.') == std::string::npos) *program += ".EXE";
}

} // namespace

void w16_tasks_begin() {
    TaskState& s = ts();
    if (s.host) return;
    s.host = new W16TASK;
    s.host->host = true;
    s.host->fiber = w16_fiber_main();
    s.host->htask = s.table.add(s.host);
    s.order.push_back(s.host);
    s.cur = s.host;
    s.stopping = false;
    for (W16TASKHOOKS h : std::vector<W16TASKHOOKS>(s.hooks))
        if (h.session_begin) h.session_begin();
}

// Ends every task but the host (each unwinds and cleans up on its own stack), then the host's
// share, then the other families' session state.
void w16_tasks_stop() {
    TaskState& s = ts();
    if (!s.host || s.cur != s.host) return;
    s.stopping = true;
    for (size_t i = 0; i < s.order.size(); ++i) {
        W16TASK* t = s.order[i];
        if (t->host || t->ended) continue;
        t->abort = true;
        t->abort_why = "the session ends";
        switch_to(t);
        i = (size_t)-1; // the order changed as tasks were reaped
    }
    for (W16TASKHOOKS h : std::vector<W16TASKHOOKS>(s.hooks))
        if (h.task_end) h.task_end(s.host->htask);
    for (W16TASKHOOKS h : std::vector<W16TASKHOOKS>(s.hooks))
        if (h.session_end) h.session_end();
}

void w16_tasks_end() {
    TaskState& s = ts();
    if (!s.host) return;
    s.table.remove(s.host->htask);
    s.order.clear();
    w16_fiber_delete(s.host->fiber);
    delete s.host;
    s.host = nullptr;
    s.cur = nullptr;
    s.stopping = false;
}

std::string w16_task_program_dir() {
    W16TASK* t = ts().cur;
    if (t && t->acting) t = ts().table.get(t->acting);
    if (!t || !t->program) return "";
    std::string dos = w16_module_dos_path(t->program);
    size_t p = dos.rfind('\\');
    return p == std::string::npos ? "" : dos.substr(0, p);
}

W16API void w16_task_add_hooks(const W16TASKHOOKS* hooks) {
    ts().hooks.push_back(*hooks);
}

W16API void w16_task_run_hooks_clock(DWORD now) {
    for (W16TASKHOOKS h : std::vector<W16TASKHOOKS>(ts().hooks))
        if (h.clock_moved) h.clock_moved(now);
}

W16API void w16_task_run_hooks_module_freed(HINSTANCE module) {
    for (W16TASKHOOKS h : std::vector<W16TASKHOOKS>(ts().hooks))
        if (h.module_freed) h.module_freed(module);
}

W16API bool w16_task_run_hooks_idle() {
    bool work = false;
    for (W16TASKHOOKS h : std::vector<W16TASKHOOKS>(ts().hooks))
        if (h.idle && h.idle()) work = true;
    return work;
}

W16API HTASK w16_task_create(HINSTANCE program, const char* cmdline, int show, bool system) {
    TaskState& s = ts();
    if (!s.host) return 0;
    auto* t = new W16TASK;
    t->program = program;
    t->cmdline = cmdline ? cmdline : "";
    t->show = show;
    t->system = system;
    t->parent = GetCurrentTask();
    t->fiber = w16_fiber_new(task_entry, k_stack_size);
    t->htask = t->fiber ? s.table.add(t) : 0;
    if (!t->htask) {
        w16_fiber_delete(t->fiber);
        delete t;
        return 0;
    }
    s.order.push_back(t);
    return t->htask;
}

W16API HTASK w16_task_create_proc(W16WINMAIN entry, const char* name, const char* cmdline,
                                  bool system) {
    HTASK h = w16_task_create(0, cmdline, 1, system);
    W16TASK* t = ts().table.get(h);
    if (!t) return 0;
    t->entry = entry;
    t->name = name ? name : "";
    return h;
}

W16API void w16_task_run_first(HTASK task) {
    TaskState& s = ts();
    W16TASK* t = s.table.get(task);
    if (!alive(t) || t == s.cur) return;
    t->return_to = s.cur->htask;
    switch_to(t);
}

W16API void w16_task_yield(void) {
    TaskState& s = ts();
    if (!s.cur) return;
    w16_task_checkpoint();
    s.cur->ready = true;
    switch_to(pick(s.cur));
}

W16API void w16_task_wait(void) {
    TaskState& s = ts();
    if (!s.cur) return;
    w16_task_checkpoint();
    s.cur->ready = false;
    W16TASK* next = pick(s.cur);
    if (next != s.cur) {
        switch_to(next);
        s.cur->ready = true;
        return;
    }
    s.cur->ready = true;
    // The host waits (a modal loop of its own) and no other task can run: a script of the test
    // API may give it input, or time passes to the next timer; otherwise nothing ever will.
    if (w16_task_run_hooks_idle()) return;
    DWORD due = w16_clock_next_due();
    if (due != 0xFFFFFFFF) {
        DWORD now = w16_clock_now();
        w16_clock_advance(due > now ? due - now : 0);
        return;
    }
    throw W16TaskAbort("w16: the host waits for input and none is coming");
}

W16API void w16_task_wake(HTASK task) {
    TaskState& s = ts();
    for (W16TASK* t : s.order)
        if (t->htask == task || t->acting == task) t->ready = true;
}

W16API void w16_task_checkpoint(void) {
    TaskState& s = ts();
    if (!s.deadline || !s.cur || s.cur->host || s.cur->abort) return;
    if (wall_ms() < s.deadline) return;
    s.timed_out = true;
    s.run_error = "w16: task " + w16_task_module_name(s.cur->htask) +
                  " did not give way before the run's time-out; it was ended";
    s.cur->abort = true;
    s.cur->abort_why = s.run_error;
    throw W16TaskAbort(s.run_error);
}

W16API HTASK w16_task_host(void) {
    return ts().host ? ts().host->htask : 0;
}

W16API bool w16_task_is_system(HTASK task) {
    W16TASK* t = ts().table.get(task);
    return t && t->system;
}

W16API void w16_task_terminate(HTASK task, const char* why) {
    TaskState& s = ts();
    W16TASK* t = s.table.get(task);
    if (!alive(t) || t->host) return;
    t->abort = true;
    t->abort_why = why ? why : "ended";
    t->ready = true;
    if (t == s.cur) throw W16TaskAbort(t->abort_why);
}

W16API HTASK w16_task_act_begin(HTASK task) {
    TaskState& s = ts();
    HTASK prev = s.cur->acting;
    W16TASK* t = s.table.get(task);
    if (t && t != s.cur) {
        ++t->lent;
        s.cur->acting = task;
    } else {
        s.cur->acting = 0;
    }
    return prev;
}

W16API void w16_task_act_end(HTASK previous) {
    TaskState& s = ts();
    W16TASK* t = s.table.get(s.cur->acting);
    if (t && t->lent > 0) --t->lent;
    s.cur->acting = previous;
}

W16API HTASK w16_task_fiber(void) {
    return ts().cur ? ts().cur->htask : 0;
}

W16API HTASK w16_task_next(HTASK prev) {
    TaskState& s = ts();
    bool take = prev == 0;
    for (W16TASK* t : s.order) {
        if (take && alive(t)) return t->htask;
        if (t->htask == prev) take = true;
    }
    return 0;
}

W16API HTASK w16_task_parent(HTASK task) {
    W16TASK* t = ts().table.get(task);
    return t ? t->parent : 0;
}

W16API std::string w16_task_module_name(HTASK task) {
    W16TASK* t = ts().table.get(task);
    if (!t) return "";
    if (t->host) return "HOST";
    if (t->entry) return t->name;
    return w16_module_name(t->program);
}

W16API bool w16_task_program_running(const std::string& host) {
    for (W16TASK* t : ts().order)
        if (alive(t) && t->program && w16_module_host_path(t->program) == host) return true;
    return false;
}

W16API void w16_task_note_library(HINSTANCE lib, bool loaded) {
    W16TASK* t = ts().cur;
    if (!t || ts().stopping) return;
    if (loaded) {
        t->libs.push_back(lib);
        return;
    }
    for (size_t i = t->libs.size(); i-- > 0;)
        if (t->libs[i] == lib) {
            t->libs.erase(t->libs.begin() + (long)i);
            return;
        }
}

W16API int w16_session_app_tasks(void) {
    int n = 0;
    for (W16TASK* t : ts().order)
        if (alive(t) && !t->host && !t->system) ++n;
    return n;
}

// Runs until stop() holds or every task waits; see w16_session_run.
int w16_tasks_run(DWORD timeout_ms, bool auto_clock, bool (*stop)(HTASK), HTASK arg) {
    TaskState& s = ts();
    if (!s.host || s.cur != s.host) return W16RUN_IDLE;
    s.run_error.clear();
    s.timed_out = false;
    s.deadline = timeout_ms ? wall_ms() + timeout_ms : 0;
    int result = W16RUN_IDLE;
    for (;;) {
        if (w16_session_end_pending()) {
            s.deadline = 0;
            w16_session_finish_end();
            return W16RUN_ENDED;
        }
        if (stop(arg)) {
            result = W16RUN_DONE;
            break;
        }
        s.host->ready = false;
        W16TASK* next = pick(s.host);
        s.host->ready = true;
        if (next != s.host) {
            switch_to(next);
            if (s.timed_out) {
                result = W16RUN_TIMEOUT;
                break;
            }
            for (W16TASKHOOKS h : std::vector<W16TASKHOOKS>(s.hooks))
                if (h.host_turn) h.host_turn();
            continue;
        }
        if (w16_task_run_hooks_idle()) continue;
        DWORD due = w16_clock_next_due();
        if (auto_clock && due != 0xFFFFFFFF) {
            DWORD now = w16_clock_now();
            w16_clock_advance(due > now ? due - now : 0);
            continue;
        }
        break;
    }
    s.deadline = 0;
    return result;
}

W16API int w16_session_run(DWORD timeout_ms, bool until_done, bool auto_clock) {
    auto done = [](HTASK) { return w16_session_app_tasks() == 0; };
    auto never = [](HTASK) { return false; };
    return w16_tasks_run(timeout_ms, auto_clock, until_done ? +done : +never, 0);
}

W16API std::string w16_session_error(void) {
    return ts().run_error;
}

W16EXPORT HTASK GetCurrentTask(void) {
    W16TASK* t = ts().cur;
    if (!t) return 0;
    return t->acting ? t->acting : t->htask;
}

W16EXPORT BOOL IsTask(HTASK task) {
    return alive(ts().table.get(task));
}

W16EXPORT HINSTANCE GetTaskInstance(HTASK task) {
    W16TASK* t = ts().table.get(task);
    return t ? t->program : 0;
}

W16EXPORT UINT GetNumTasks(void) {
    UINT n = 0;
    for (W16TASK* t : ts().order)
        if (alive(t)) ++n;
    return n;
}

// Gives the other tasks a turn; the caller stays ready.
W16EXPORT void Yield(void) {
    w16_task_yield();
}

W16API void w16_task_builtin(const char* file, W16WINMAIN entry) {
    ts().builtins[w16_dos_upper(file)] = entry;
}

namespace {

// Starts the built-in stand-in a program name without a file of its own names; answers its task
// handle as the instance WinExec reports (a stand-in has no module), or 2 when there is none.
HINSTANCE exec_builtin(const std::string& program, const std::string& args, UINT show) {
    size_t slash = program.find_last_of("\\/:");
    std::string file =
        w16_dos_upper(slash == std::string::npos ? program : program.substr(slash + 1));
    auto it = ts().builtins.find(file);
    if (it == ts().builtins.end()) return 2;
    HTASK task = w16_task_create_proc(it->second, file.substr(0, file.rfind('.')).c_str(),
                                      args.c_str(), true);
    W16TASK* t = ts().table.get(task);
    if (!t) return 8;
    t->show = (int)show;
    w16_task_run_first(task);
    return (HINSTANCE)task;
}

// WinExec's work; see there.
HINSTANCE exec_program(LPCSTR cmdline, UINT show) {
    if (!cmdline || !ts().host) return 2;
    std::string program, args;
    split_command(cmdline, &program, &args);
    if (program.empty()) return 2;
    HINSTANCE h = LoadLibrary(program.c_str());
    if (h == 2) return exec_builtin(program, args, show);
    if (h <= 32) return h;
    w16_task_note_library(h, false);
    const W16MODULEDEF* def = w16_module_def_of(h);
    if (!def || !def->winmain) {
        FreeLibrary(h);
        return 11;
    }
    HTASK task = w16_task_create(h, args.c_str(), (int)show, false);
    if (!task) {
        FreeLibrary(h);
        return 8;
    }
    w16_task_run_first(task);
    return h;
}

} // namespace

// Starts the program as a new task of the session and returns once it first gives way. Answers
// the program's instance handle, or 2 (not found), 11 (not a program), 8 (no room for a task). A
// name no file answers to may be a built-in stand-in (the Program Manager), which then runs.
W16EXPORT HINSTANCE WinExec(LPCSTR cmdline, UINT show) {
    std::string line = cmdline ? cmdline : "";
    HINSTANCE h = exec_program(cmdline, show);
    w16_event("winexec", line + " -> " + std::to_string(h));
    return h;
}

// Starts the program as a task and runs the session until that task has ended; the clock moves to
// the next timer whenever every task waits.
W16EXPORT int w16_run_program(const char* path, const char* cmdline, int show) {
    TaskState& s = ts();
    if (!s.host || s.cur != s.host) return -1;
    HINSTANCE h = LoadLibrary(path);
    if (h <= 32) return -(int)h;
    w16_task_note_library(h, false);
    const W16MODULEDEF* def = w16_module_def_of(h);
    if (!def || !def->winmain) {
        FreeLibrary(h);
        return -11;
    }
    HTASK task = w16_task_create(h, cmdline, show, false);
    if (!task) {
        FreeLibrary(h);
        return -8;
    }
    s.table.get(task)->report = true;
    auto ended = [](HTASK t) { return !IsTask(t); };
    int r = w16_tasks_run(0, true, +ended, task);
    if (r == W16RUN_IDLE && IsTask(task)) {
        s.run_error = "w16: every task waits for input and none is coming; the session ends";
        w16_task_terminate(task, s.run_error.c_str());
        w16_tasks_run(0, false, +ended, task);
    }
    auto it = s.exit_codes.find(task);
    int rc = it == s.exit_codes.end() ? -1 : it->second;
    s.exit_codes.erase(task);
    return rc;
}
