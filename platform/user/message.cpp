// Messages: each task's queue (posted messages, then input, then WM_QUIT, WM_PAINT and WM_TIMER
// as Windows orders them), SendMessage as a direct call, PostMessage, GetMessage and PeekMessage
// (the points where a task gives way), DispatchMessage and TranslateMessage.
#include <map>
#include "user_private.h"
#include <w16/impl/task.h>

namespace {

const size_t k_queue_limit = 1024; // Windows 3.1 held 8 by default; the system never relied on it

struct MessageState {
    std::map<HTASK, UQUEUE*> queues;
};

MessageState& ms() {
    static MessageState* s = new MessageState;
    return *s;
}

bool in_range(UINT msg, UINT first, UINT last) {
    return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

// Whether a message for hwnd passes GetMessage's window filter (the window or its children).
bool for_filter(HWND hwnd, HWND filter) {
    if (!filter) return true;
    if (hwnd == filter) return true;
    return IsChild(filter, hwnd);
}

bool take_from(std::deque<MSG>& q, HWND filter, UINT first, UINT last, bool remove, MSG* out) {
    for (size_t i = 0; i < q.size(); ++i) {
        if (!in_range(q[i].message, first, last) || !for_filter(q[i].hwnd, filter)) continue;
        *out = q[i];
        if (remove) q.erase(q.begin() + (long)i);
        return true;
    }
    return false;
}

void note_input(const MSG& m) {
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: user_key_set((UINT)m.wParam, true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: user_key_set((UINT)m.wParam, false); break;
    case WM_LBUTTONDOWN: user_key_set(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: user_key_set(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: user_key_set(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: user_key_set(VK_RBUTTON, false); break;
    default: break;
    }
}

// Finds the task's next message in Windows' order; answers whether there is one.
bool next_message(UQUEUE* q, HWND filter, UINT first, UINT last, bool remove, MSG* out) {
    if (take_from(q->posted, filter, first, last, remove, out)) return true;
    if (user_input_take(q->task, filter, first, last, remove, out)) {
        if (remove) note_input(*out);
        return true;
    }
    if (q->quit && in_range(WM_QUIT, first, last)) {
        *out = MSG{0, WM_QUIT, (WPARAM)q->quit_code, 0, user_now(), user_cursor_pos()};
        if (remove) q->quit = false;
        return true;
    }
    if (in_range(WM_PAINT, first, last)) {
        if (UWND* w = user_paint_candidate(q->task, filter)) {
            *out = MSG{w->hwnd, WM_PAINT, 0, 0, user_now(), user_cursor_pos()};
            return true;
        }
    }
    if (in_range(WM_TIMER, first, last) && user_timer_take(q->task, filter, remove, out))
        return true;
    return false;
}

bool post_to(UQUEUE* q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& dq = q->posted;
    if (dq.size() >= k_queue_limit) return false;
    dq.push_back(MSG{hwnd, msg, wParam, lParam, user_now(), user_cursor_pos()});
    w16_task_wake(q->task);
    return true;
}

} // namespace

UQUEUE* user_queue(HTASK task) {
    auto& m = ms().queues;
    auto it = m.find(task);
    if (it != m.end()) return it->second;
    auto* q = new UQUEUE;
    q->task = task;
    m[task] = q;
    return q;
}

void user_post(UWND* w, HTASK task, UINT msg, WPARAM wParam, LPARAM lParam) {
    post_to(user_queue(w ? w->task : task), w ? w->hwnd : 0, msg, wParam, lParam);
}

void user_remove_window_messages(HWND hwnd) {
    for (auto& e : ms().queues) {
        auto& dq = e.second->posted;
        for (size_t i = dq.size(); i-- > 0;)
            if (dq[i].hwnd == hwnd) dq.erase(dq.begin() + (long)i);
    }
}

void user_queues_task_end(HTASK task) {
    auto& m = ms().queues;
    auto it = m.find(task);
    if (it == m.end()) return;
    delete it->second;
    m.erase(it);
}

void user_messages_session_begin() {}

void user_messages_session_end() {
    for (auto& e : ms().queues) delete e.second;
    ms().queues.clear();
}

// Calls the window procedure at once, whichever task owns the window; to HWND_BROADCAST it goes
// to every top-level window and answers 0.
W16EXPORT LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    w16_task_checkpoint();
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : user_top_windows())
            if (UWND* w = user_wnd(h)) user_call(w, msg, wParam, lParam);
        return 0;
    }
    UWND* w = user_wnd(hwnd);
    return w ? user_call(w, msg, wParam, lParam) : 0;
}

W16EXPORT BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : user_top_windows())
            if (UWND* w = user_wnd(h)) post_to(user_queue(w->task), h, msg, wParam, lParam);
        return TRUE;
    }
    if (!hwnd) return post_to(user_queue(GetCurrentTask()), 0, msg, wParam, lParam);
    UWND* w = user_wnd(hwnd);
    if (!w) return FALSE;
    return post_to(user_queue(w->task), hwnd, msg, wParam, lParam);
}

W16EXPORT BOOL PostAppMessage(HTASK task, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsTask(task)) return FALSE;
    return post_to(user_queue(task), 0, msg, wParam, lParam);
}

W16EXPORT void PostQuitMessage(int code) {
    UQUEUE* q = user_queue(GetCurrentTask());
    q->quit = true;
    q->quit_code = code;
    w16_task_wake(q->task);
}

// Gives way until a message is there; answers FALSE for WM_QUIT.
W16EXPORT BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    MSG m;
    for (;;) {
        w16_task_checkpoint();
        UQUEUE* q = user_queue(GetCurrentTask());
        if (next_message(q, hwnd, first, last, true, &m)) break;
        w16_task_wait();
    }
    user_queue(GetCurrentTask())->last = m;
    if (msg) *msg = m;
    return m.message != WM_QUIT;
}

// Looks for a message without waiting for one; without PM_NOYIELD it gives the other tasks a
// turn when there is none and looks again.
W16EXPORT BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    w16_task_checkpoint();
    MSG m;
    bool remove = (flags & PM_REMOVE) != 0;
    bool found = next_message(user_queue(GetCurrentTask()), hwnd, first, last, remove, &m);
    if (!found && !(flags & PM_NOYIELD)) {
        w16_task_yield();
        found = next_message(user_queue(GetCurrentTask()), hwnd, first, last, remove, &m);
    }
    if (!found) return FALSE;
    if (remove) user_queue(GetCurrentTask())->last = m;
    if (msg) *msg = m;
    return TRUE;
}

W16EXPORT void WaitMessage(void) {
    MSG m;
    UQUEUE* q = user_queue(GetCurrentTask());
    if (!next_message(q, 0, 0, 0, false, &m)) w16_task_wait();
}

W16EXPORT LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    w16_task_checkpoint();
    if (msg->message == WM_TIMER && msg->lParam) {
        ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, (UINT)msg->wParam, user_now());
        return 0;
    }
    UWND* w = user_wnd(msg->hwnd);
    if (!w) return 0;
    return user_call(w, msg->message, msg->wParam, msg->lParam);
}

// Posts WM_CHAR (WM_SYSCHAR) for a key-down that stands for a character: letters by the shift
// and caps-lock state, digits, space, Enter, Tab, Backspace, Escape, and the characters the test
// API typed (they travel in the scan-code byte).
W16EXPORT BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    UINT vk = (UINT)msg->wParam;
    BYTE scan = (BYTE)((msg->lParam >> 16) & 0xFF);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool caps = GetKeyState(VK_CAPITAL) & 1;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int ch = -1;
    if (vk >= 'A' && vk <= 'Z') {
        ch = (shift != caps) ? (int)vk : (int)vk + 32;
        if (ctrl) ch = (int)vk - 'A' + 1;
    } else if (vk >= '0' && vk <= '9' && !shift) {
        ch = (int)vk;
    } else if (vk == VK_SPACE) {
        ch = ' ';
    } else if (vk == VK_RETURN) {
        ch = '\r';
    } else if (vk == VK_TAB) {
        ch = '\t';
    } else if (vk == VK_BACK) {
        ch = '\b';
    } else if (vk == VK_ESCAPE) {
        ch = 0x1B;
    }
    if (scan >= 0x20 && (vk == 0xDF || (vk >= '0' && vk <= '9' && shift))) ch = scan;
    if (ch < 0) return FALSE;
    UINT out = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    UWND* w = user_wnd(msg->hwnd);
    if (!w) return FALSE;
    post_to(user_queue(w->task), msg->hwnd, out, (WPARAM)ch, msg->lParam);
    return TRUE;
}

// TRUE while a window procedure runs for a message another task sent.
W16EXPORT BOOL InSendMessage(void) {
    return w16_task_fiber() != GetCurrentTask();
}

W16EXPORT BOOL ReplyMessage(LRESULT) {
    return InSendMessage();
}

W16EXPORT DWORD GetMessagePos(void) {
    const MSG& m = user_queue(GetCurrentTask())->last;
    return (DWORD)MAKELONG(m.pt.x, m.pt.y);
}

W16EXPORT LONG GetMessageTime(void) {
    return (LONG)user_queue(GetCurrentTask())->last.time;
}

#define QS_KEY 0x0001
#define QS_MOUSE 0x0006
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
// What kinds of message wait in the queue (high word) for the flags asked.
W16EXPORT DWORD GetQueueStatus(UINT flags) {
    UQUEUE* q = user_queue(GetCurrentTask());
    UINT now = 0;
    if (!q->posted.empty()) now |= QS_POSTMESSAGE;
    if (user_input_waiting(q->task)) now |= QS_KEY | QS_MOUSE;
    if (user_paint_candidate(q->task, 0)) now |= QS_PAINT;
    MSG t;
    if (user_timer_take(q->task, 0, false, &t)) now |= QS_TIMER;
    return (DWORD)MAKELONG(now & flags, now & flags);
}

W16EXPORT BOOL GetInputState(void) {
    return user_input_waiting(GetCurrentTask());
}

// Registered messages share the range of string atoms, 0xC000 to 0xFFFF.
W16EXPORT UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) return 0;
    ATOM a = GlobalFindAtom(name);
    return a ? a : GlobalAddAtom(name);
}
