// The shared timer: one table of registered control windows with their intervals, shared by
// every task that uses the library, and one system timer of 50 ms that is forwarded as WM_TIMER
// to the lead window (the shortest interval), whose control then walks the table (BVTIMERPROC)
// and sends BVM_TIMERTICK to every window whose interval ran out.
#include <cstring>
#include "bv_private.h"

namespace {

// A row of the table, 8 bytes as it was in its shareable block:
//   offset  size  meaning
//   0       2     window; 0 marks a free row
//   2       2     interval in ms, unsigned
//   4       4     GetTickCount of the last tick sent (at registration: its time)
// Used rows are packed at the front in ascending interval order; row 0 is the lead.
typedef struct tagBVTIMERROW {
    HWND window;
    WORD interval;
    DWORD last;
} BVTIMERROW;
static_assert(sizeof(BVTIMERROW) == 8, "a timer row is 8 bytes");

const UINT k_timer_id = 1;
const UINT k_timer_ms = 50;
const WORD k_grow = 20;

struct TimerGlobals {
    bool exists = false;
    WORD rows = 0; // capacity; the block holds one row more, always free
    HGLOBAL block = 0;
    BVTIMERROW* table = nullptr;
    HWND lead = 0;
    WORD half = 0;
    UINT timer = 0;        // the system timer's id, 0 for none
    HWND timer_window = 0; // 0 for a timer of a task; else the window it runs on
    HTASK timer_task = 0;  // the task it belongs to
    bool walking = false;
    bool renewed = false;
};

TimerGlobals g;

// Grows the table by 20 rows; false (the table as it was) when the block cannot grow.
bool grow() {
    WORD rows = (WORD)(g.rows + k_grow);
    GlobalUnlock(g.block);
    HGLOBAL h = GlobalReAlloc(g.block, (DWORD)(rows + 1) * sizeof(BVTIMERROW),
                              GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE);
    if (h) g.block = h;
    g.table = (BVTIMERROW*)GlobalLock(g.block);
    if (!h) return false;
    g.rows = rows;
    return true;
}

void remove_row(WORD i) {
    memmove(&g.table[i], &g.table[i + 1], (size_t)(g.rows - i - 1) * sizeof(BVTIMERROW));
    memset(&g.table[g.rows - 1], 0, sizeof(BVTIMERROW));
}

int find_row(HWND hwnd) {
    for (WORD i = 0; i < g.rows && g.table[i].window; ++i)
        if (g.table[i].window == hwnd) return i;
    return -1;
}

void free_table() {
    GlobalUnlock(g.block);
    GlobalFree(g.block);
    g.block = 0;
    g.table = nullptr;
    g.exists = false;
}

// Whether the system timer still runs: a timer dies with its task, and one on a window with its
// window.
bool timer_alive() {
    return g.timer && IsTask(g.timer_task) && (!g.timer_window || IsWindow(g.timer_window));
}

void kill_timer() {
    if (timer_alive() && (g.timer_window || g.timer_task == GetCurrentTask()))
        KillTimer(g.timer_window, g.timer);
    g.timer = 0;
}

// Keeps the system timer with the lead's task. A timer dies with the task that made it, so one
// made by a task whose windows have all gone would stop the ticks of every other task: the timer
// is made again whenever it no longer belongs to the lead's task, as a timer of the task when
// the lead's task is the current one (it then outlives a lead destroyed without unhooking), else
// on the lead's window, which belongs to that task. False when it cannot be made.
bool ensure_timer() {
    if (!g.lead) return false;
    HTASK lead_task = GetWindowTask(g.lead);
    if (timer_alive() && g.timer_task == lead_task) return true;
    kill_timer();
    auto proc = (TIMERPROC)GetProcAddress(bv_instance(), "SetTimerProc");
    if (!proc) return false;
    HWND on = lead_task == GetCurrentTask() ? 0 : g.lead;
    UINT id = SetTimer(on, k_timer_id, k_timer_ms, proc);
    if (!id) return false;
    g.timer = id;
    g.timer_window = on;
    g.timer_task = lead_task;
    return true;
}

// Makes row 0 the lead, with half its interval.
void take_lead() {
    g.lead = g.table[0].window;
    g.half = (WORD)(g.table[0].interval / 2);
}

// Drops the rows of windows that are gone (destroyed, or their task ended) and passes the lead
// on; frees the table when no row is left. False when the table went.
bool drop_dead_rows() {
    if (!g.exists) return false;
    bool lead_gone = false;
    for (WORD i = 0; i < g.rows && g.table[i].window;) {
        if (IsWindow(g.table[i].window)) {
            ++i;
            continue;
        }
        lead_gone |= g.table[i].window == g.lead;
        remove_row(i);
    }
    if (!g.table[0].window) {
        g.lead = 0;
        free_table();
        return false;
    }
    if (lead_gone || !IsWindow(g.lead)) {
        take_lead();
        if (!ensure_timer()) g.lead = 0;
    }
    return true;
}

bool design_mode() {
    return bv_run_mode() == BVMODE_DESIGN;
}

} // namespace

void bv_timer_exit(void) {
    kill_timer();
}

// Registers the window for ticks every interval ms: 0 (also in design mode or for interval 0),
// 1 when it is registered already, 2 when the system timer or the table cannot be made.
BVEXPORT WORD BVHOOKTIMER(HWND hwnd, WORD interval) {
    if (design_mode() || interval == 0) return 0;
    drop_dead_rows();
    if (!g.exists) {
        HGLOBAL h = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE,
                                (DWORD)(k_grow + 1) * sizeof(BVTIMERROW));
        BVTIMERROW* t = h ? (BVTIMERROW*)GlobalLock(h) : nullptr;
        if (!t) {
            if (h) GlobalFree(h);
            return 2;
        }
        g.block = h;
        g.table = t;
        g.rows = k_grow;
        g.exists = true;
        g.renewed = true;
    }
    if (find_row(hwnd) >= 0) return 1;
    int at = -1;
    for (WORD i = 0; i < g.rows && at < 0; ++i)
        if (!g.table[i].window || g.table[i].interval >= interval) at = i;
    if (at < 0) {
        at = g.rows;
        if (!grow()) return 2;
    } else if (g.table[at].window) {
        // The rows from the insertion point move one place down; keep a free row behind them.
        if (g.table[g.rows - 2].window && !grow()) return 2;
        memmove(&g.table[at + 1], &g.table[at], (size_t)(g.rows - 1 - at) * sizeof(BVTIMERROW));
    }
    g.table[at] = BVTIMERROW{hwnd, interval, GetTickCount()};
    if (g.lead && g.lead != g.table[0].window) g.lead = 0;
    if (g.lead && ensure_timer()) return 0;
    take_lead();
    if (!ensure_timer()) {
        g.lead = 0;
        return 2;
    }
    return 0;
}

// Removes the window: 0 (also in design mode), 1 when it is not registered, 2 when the system
// timer cannot be made for the new lead, 3 without a table.
BVEXPORT WORD BVUNHOOKTIMER(HWND hwnd) {
    if (design_mode()) return 0;
    if (!g.exists) return 3;
    int row = find_row(hwnd);
    if (row < 0) return drop_dead_rows() ? 1 : 3;
    remove_row((WORD)row);
    if (hwnd == g.lead) {
        take_lead();
        if (!g.table[0].window) {
            free_table();
            return 0;
        }
        if (!ensure_timer()) {
            g.lead = 0;
            return 2;
        }
    }
    drop_dead_rows();
    return 0;
}

// The system timer's callback: forwards every tick as WM_TIMER to the lead window. A timer that
// was replaced ends here, in its own task.
BVEXPORT void SETTIMERPROC(HWND hwnd, UINT, UINT id, DWORD) {
    if (id != g.timer || hwnd != g.timer_window || GetCurrentTask() != g.timer_task) {
        KillTimer(hwnd, id);
        return;
    }
    if (!drop_dead_rows() || !g.lead) return;
    SendMessage(g.lead, WM_TIMER, 1, 0);
}

// Walks the table, sending BVM_TIMERTICK to every window whose interval ran out: 3 without a
// table, else 0 (at once while a walk is running).
BVEXPORT WORD BVTIMERPROC(void) {
    if (!drop_dead_rows()) return 3;
    if (g.walking) return 0;
    g.walking = true;
    ensure_timer();
    DWORD now = GetTickCount();
    for (WORD i = 0; g.exists && i < g.rows; ++i) {
        BVTIMERROW row = g.table[i];
        if (!row.window) break;
        if (now - row.last < (DWORD)(WORD)(row.interval - 1)) continue;
        g.renewed = false;
        SendMessage(row.window, BVM_TIMERTICK, 1, 0);
        if (g.renewed) {
            g.renewed = false;
            break;
        }
        if (!g.exists) break;
        if (i < g.rows && g.table[i].window == row.window) g.table[i].last = now;
    }
    g.walking = false;
    return 0;
}
