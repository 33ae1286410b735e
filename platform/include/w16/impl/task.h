// The task machinery of a session, shared by the kernel, USER, TOOLHELP and the test API: every
// task runs on a fiber of its own and gives way only where a Windows 3.1 task would; the host
// (the launcher or a test) is the session's first task and runs on the process's own stack.
#pragma once

#include <stdexcept>
#include <string>
#include "../types.h"
#include "../module.h"

// Thrown inside a task that is being ended (TerminateApp, ExitWindows, a run that timed out); it
// unwinds the task's stack to its entry, where the task ends. Declared once, with default
// visibility, so every module catches the same type.
struct W16API W16TaskAbort : std::runtime_error {
    explicit W16TaskAbort(const std::string& why) : std::runtime_error(why) {}
    ~W16TaskAbort() override;
};

// Starts a task that runs the program module's WinMain (the module's usage is taken over by the
// task and given back when the task ends). system tasks (the shell stand-ins) do not keep a
// session alive. Answers the task handle, 0 when the table is full. The task first runs at the
// next switch.
W16API HTASK w16_task_create(HINSTANCE program, const char* cmdline, int show, bool system);
// Starts a task that runs a built-in program (a stand-in such as the Program Manager) under the
// module name given.
W16API HTASK w16_task_create_proc(W16WINMAIN entry, const char* name, const char* cmdline,
                                  bool system);
// Names a built-in program that WinExec starts (as a system task) when no file of that name
// ("PROGMAN.EXE") is found.
W16API void w16_task_builtin(const char* file, W16WINMAIN entry);
// Runs the new task at once until it first gives way, then comes back: WinExec's rule.
W16API void w16_task_run_first(HTASK task);
// The current task gives way and stays ready (Yield, PeekMessage).
W16API void w16_task_yield(void);
// The current task gives way until w16_task_wake names it (GetMessage, WaitMessage).
W16API void w16_task_wait(void);
// Marks the task ready to run (a message was posted to it, a timer of its fell due).
W16API void w16_task_wake(HTASK task);
// Called wherever a task may loop: ends the current task when the run it belongs to has gone on
// longer than its time-out (see w16_session_run).
W16API void w16_task_checkpoint(void);
// The host task, which runs on the process's own stack.
W16API HTASK w16_task_host(void);
W16API bool w16_task_is_system(HTASK task);
// Ends the task: the current one at once (this does not return), another as soon as it would run.
W16API void w16_task_terminate(HTASK task, const char* why);
// While a window procedure of task runs on behalf of another (SendMessage across tasks),
// GetCurrentTask answers task; w16_task_act_end undoes it.
W16API HTASK w16_task_act_begin(HTASK task);
W16API void w16_task_act_end(HTASK previous);
// The task whose WinMain is running in the current fiber, regardless of acting.
W16API HTASK w16_task_fiber(void);
// Task handles in creation order: 0 gives the first, then each one's successor; 0 at the end.
W16API HTASK w16_task_next(HTASK prev);
W16API HTASK w16_task_parent(HTASK task);
W16API std::string w16_task_module_name(HTASK task);
// Whether the host file is the program of a running task.
W16API bool w16_task_program_running(const std::string& host);
// A module the task loaded with LoadLibrary, freed when it ends if it has not freed it itself.
W16API void w16_task_note_library(HINSTANCE lib, bool loaded);

// Hooks the other families hang on the task and session life cycle, run in registration order
// (each run walks a copy, so a hook may register another, which takes part from the next run).
typedef struct tagW16TASKHOOKS {
    void (*session_begin)(void);    // after the kernel is up, before any task other than the host
    void (*session_end)(void);      // after every task has ended
    void (*task_end)(HTASK task);   // inside the ending task, before its modules are freed
    void (*clock_moved)(DWORD now); // the session clock advanced
    bool (*idle)(void);             // every task waits: answers true when it gave one work
    void (*module_freed)(HINSTANCE module); // its last use was given back (after its WEP)
    void (*host_turn)(void); // the host's turn in a run while other tasks are still busy
} W16TASKHOOKS;
W16API void w16_task_add_hooks(const W16TASKHOOKS* hooks);

// ---- the session clock ----
// GetTickCount counts virtual milliseconds that pass only when the clock is advanced: by the test
// API, or by w16_session_run, which in auto mode moves it to the next timer when every task waits.
W16API DWORD w16_clock_now(void);
W16API void w16_clock_advance(DWORD ms);
// The earliest clock value at which something is due (a timer), or 0xFFFFFFFF.
typedef DWORD (*W16NEXTDUEPROC)(void);
W16API void w16_clock_set_next_due(W16NEXTDUEPROC proc);
W16API DWORD w16_clock_next_due(void);

// ---- running a session ----
enum {
    W16RUN_IDLE = 0,    // every task waits for input
    W16RUN_DONE = 1,    // no task but the host and the system tasks is left
    W16RUN_TIMEOUT = 2, // a task did not give way in time and was ended (w16_session_error says)
    W16RUN_ENDED = 3,   // the session ended (ExitWindows) or restarted (ExitWindowsExec)
};
// Runs the other tasks from the host until they all wait (or, with until_done, until none is
// left; auto_clock then moves the clock to the next timer whenever all wait). timeout_ms bounds
// the wall-clock time of the run: a task still running after it is ended.
W16API int w16_session_run(DWORD timeout_ms, bool until_done, bool auto_clock);
// The message of the last run that did not end normally ("" otherwise).
W16API std::string w16_session_error(void);
// Counts the application tasks (neither the host nor a system task) still alive.
W16API int w16_session_app_tasks(void);
// Asks for the session to end after the current task gave way; with exec, the DOS program and
// its arguments run natively before a new session starts. Answers once the request is recorded.
W16API void w16_session_request_end(const char* exec, const char* args, bool restart);
