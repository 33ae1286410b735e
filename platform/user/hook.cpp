// Message-filter hooks: SetWindowsHook and UnhookWindowsHook keep a chain of filter procedures
// per hook kind (WH_MSGFILTER per task, WH_SYSMSGFILTER for the session); CallMsgFilter, which the
// modal loops of dialogs and menus call for every message they take, runs the chain, and
// DefHookProc passes a message on to the procedure installed before the running one.
#include <vector>
#include "user_private.h"
#include <w16/impl/task.h>

namespace {

struct UHOOK {
    int kind;
    HOOKPROC proc;
    HTASK task; // WH_MSGFILTER: the task whose modal loops it watches
};

// One chain for every kind: the most recently installed hook first.
struct HookState {
    std::vector<UHOOK> chain;
    // The hooks being called, innermost last: DefHookProc continues from the top one.
    std::vector<std::pair<std::vector<UHOOK>, size_t>> running;
};

HookState& hs() {
    static HookState* s = new HookState;
    return *s;
}

bool hook_kind_known(int kind) {
    return kind == WH_MSGFILTER || kind == WH_SYSMSGFILTER;
}

// Whether the hook takes part in a call for the current task.
bool hook_applies(const UHOOK& h, int kind) {
    return h.kind == kind && (kind != WH_MSGFILTER || h.task == GetCurrentTask());
}

// Calls the hooks of the kind from position at of the copy of the chain; the first one that
// applies answers, the later ones are reached through DefHookProc.
LRESULT call_from(std::vector<UHOOK> chain, size_t at, int kind, int code, WPARAM wParam,
                  LPARAM lParam) {
    HookState& s = hs();
    while (at < chain.size() && !hook_applies(chain[at], kind)) ++at;
    if (at >= chain.size()) return 0;
    HOOKPROC proc = chain[at].proc;
    s.running.emplace_back(std::move(chain), at);
    LRESULT r;
    try {
        r = proc(code, wParam, lParam);
    } catch (...) {
        s.running.pop_back();
        throw;
    }
    s.running.pop_back();
    return r;
}

void hooks_task_end(HTASK task) {
    auto& v = hs().chain;
    for (size_t i = v.size(); i-- > 0;)
        if (v[i].task == task) v.erase(v.begin() + (long)i);
}

void hooks_session_end() {
    hs().chain.clear();
    hs().running.clear();
}

const W16TASKHOOKS k_hook_hooks = {nullptr, hooks_session_end, hooks_task_end, nullptr, nullptr};

struct Registrar {
    Registrar() { w16_task_add_hooks(&k_hook_hooks); }
} g_registrar;

} // namespace

// Installs the filter procedure at the head of its kind's chain; answers the procedure that
// was at the head before (null for none), as Windows did, or (HOOKPROC)-1 for an unknown kind.
W16EXPORT HOOKPROC SetWindowsHook(int kind, HOOKPROC proc) {
    if (!hook_kind_known(kind) || !proc) return (HOOKPROC)(intptr_t)-1;
    auto& v = hs().chain;
    HOOKPROC previous = nullptr;
    for (const UHOOK& h : v)
        if (hook_applies(h, kind)) {
            previous = h.proc;
            break;
        }
    v.insert(v.begin(), UHOOK{kind, proc, GetCurrentTask()});
    return previous;
}

// Removes the procedure from its kind's chain; a call that is running keeps its own copy of the
// chain, so a hook may remove itself or another while it runs.
W16EXPORT BOOL UnhookWindowsHook(int kind, HOOKPROC proc) {
    auto& v = hs().chain;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].kind == kind && v[i].proc == proc &&
            (kind != WH_MSGFILTER || v[i].task == GetCurrentTask())) {
            v.erase(v.begin() + (long)i);
            return TRUE;
        }
    return FALSE;
}

// Passes the message on to the hook installed before the running one and answers its result
// (0 at the end of the chain). w16 keeps the chain itself, so the procedure after the running
// one is called whatever the caller's next-hook variable holds: that variable could only have
// held it, and a hook that never kept the value SetWindowsHook answered still chains as it should.
W16EXPORT LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC*) {
    HookState& s = hs();
    if (s.running.empty()) return 0;
    const auto& top = s.running.back();
    int kind = top.first[top.second].kind;
    return call_from(top.first, top.second + 1, kind, code, wParam, lParam);
}

// Runs the system filters, then the task's filters, on a message a modal loop took; TRUE when
// one of them handled it, and the loop then leaves it alone.
W16EXPORT BOOL CallMsgFilter(LPMSG msg, int code) {
    if (!msg) return FALSE;
    if (call_from(hs().chain, 0, WH_SYSMSGFILTER, code, 0, (LPARAM)msg)) return TRUE;
    return call_from(hs().chain, 0, WH_MSGFILTER, code, 0, (LPARAM)msg) ? TRUE : FALSE;
}
