// Timers on the session clock: SetTimer and KillTimer for a window or, with a callback, for the
// task alone. A due timer becomes WM_TIMER only when its task's queue is otherwise empty, and
// only once however much time has passed, as in Windows.
#include <vector>
#include "user_private.h"
#include <w16/impl/task.h>

namespace {

struct UTIMER {
    HWND hwnd;
    UINT id;
    UINT elapse;
    DWORD due;
    TIMERPROC proc;
    HTASK task;
};

struct TimerState {
    std::vector<UTIMER> timers;
    UINT next_id = 1;
};

TimerState& ts() {
    static TimerState* s = new TimerState;
    return *s;
}

// The earliest clock value at which a timer falls due.
DWORD next_due() {
    DWORD best = 0xFFFFFFFF;
    for (const UTIMER& t : ts().timers)
        if (t.due < best) best = t.due;
    return best;
}

// Wakes the tasks whose timers fell due as the clock moved.
void clock_moved(DWORD now) {
    for (const UTIMER& t : ts().timers)
        if (t.due <= now) w16_task_wake(t.task);
}

const W16TASKHOOKS k_timer_hooks = {nullptr, nullptr, nullptr, clock_moved,
                                    nullptr, nullptr, nullptr};

struct Registrar {
    Registrar() { w16_task_add_hooks(&k_timer_hooks); }
} g_registrar;

} // namespace

void user_timers_session_begin() {
    ts().timers.clear();
    w16_clock_set_next_due(next_due);
}

bool user_timer_take(HTASK task, HWND filter, bool remove, MSG* msg) {
    DWORD now = user_now();
    UTIMER* best = nullptr;
    for (UTIMER& t : ts().timers) {
        if (t.task != task || t.due > now) continue;
        if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    *msg = MSG{best->hwnd, WM_TIMER, best->id, (LPARAM)best->proc, now, user_cursor_pos()};
    if (remove) best->due = now + best->elapse;
    return true;
}

void user_timers_window_gone(HWND hwnd) {
    auto& v = ts().timers;
    for (size_t i = v.size(); i-- > 0;)
        if (v[i].hwnd == hwnd) v.erase(v.begin() + (long)i);
}

void user_timers_task_end(HTASK task) {
    auto& v = ts().timers;
    for (size_t i = v.size(); i-- > 0;)
        if (v[i].task == task) v.erase(v.begin() + (long)i);
}

// Starts (or restarts) a timer; a timer without a window gets a new id. Answers the id, 0 on
// failure. The interval is kept to the millisecond, where Windows rounded to its 55 ms tick.
W16EXPORT UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    TimerState& s = ts();
    UWND* w = nullptr;
    if (hwnd && !(w = user_wnd(hwnd))) return 0;
    if (elapse == 0) elapse = 1;
    if (hwnd) {
        for (UTIMER& t : s.timers)
            if (t.hwnd == hwnd && t.id == id) {
                t.elapse = elapse;
                t.due = user_now() + elapse;
                t.proc = proc;
                return id ? id : 1;
            }
    } else {
        id = s.next_id++;
        if (s.next_id == 0) s.next_id = 1;
    }
    if (s.timers.size() >= 1000) return 0;
    s.timers.push_back(
        UTIMER{hwnd, id, elapse, user_now() + elapse, proc, w ? w->task : GetCurrentTask()});
    return id ? id : 1;
}

W16EXPORT BOOL KillTimer(HWND hwnd, UINT id) {
    auto& v = ts().timers;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].hwnd == hwnd && v[i].id == id && (hwnd || v[i].task == GetCurrentTask())) {
            v.erase(v.begin() + (long)i);
            return TRUE;
        }
    return FALSE;
}
