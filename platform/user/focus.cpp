// Focus, activation and capture: SetFocus with WM_KILLFOCUS/WM_SETFOCUS, activation of top-level
// windows with WM_ACTIVATEAPP, WM_NCACTIVATE and WM_ACTIVATE, what happens to them when a window
// goes away, mouse capture, and the key state GetKeyState answers.
#include <cstring>
#include "user_private.h"

namespace {

struct FocusState {
    HWND focus = 0, active = 0, capture = 0;
    BYTE keys[256]{};  // as the messages read so far left them (bit 7 down, bit 0 toggled)
    BYTE async[256]{}; // as the input injected so far left them
};

FocusState& fs() {
    static FocusState* s = new FocusState;
    return *s;
}

void tell_task(HTASK task, UINT msg, WPARAM wParam, LPARAM lParam) {
    for (HWND h : user_top_windows()) {
        UWND* w = user_wnd(h);
        if (w && w->task == task) user_call(w, msg, wParam, lParam);
    }
}

// The window to activate when the active one goes: its owner when that is visible, otherwise the
// topmost other visible top-level window.
UWND* next_active(UWND* going) {
    UWND* o = user_wnd(going->owner);
    if (o && user_really_visible(o) && !(o->style & WS_DISABLED)) return o;
    for (HWND h : user_top_windows()) {
        UWND* w = user_wnd(h);
        if (w && w != going && user_really_visible(w) && !(w->style & WS_DISABLED) &&
            !user_is_descendant(going, w))
            return w;
    }
    return nullptr;
}

void deactivate(UWND* old, UWND* next) {
    HWND oh = old->hwnd;
    user_call(old, WM_NCACTIVATE, FALSE, 0);
    if (!(old = user_wnd(oh))) return;
    user_call(old, WM_ACTIVATE, WA_INACTIVE,
              MAKELPARAM(next ? next->hwnd : 0, (old->style & WS_MINIMIZE) ? 1 : 0));
}

} // namespace

UWND* user_focus() {
    return user_wnd(fs().focus);
}
UWND* user_active() {
    return user_wnd(fs().active);
}
UWND* user_capture() {
    return user_wnd(fs().capture);
}

void user_focus_session_begin() {
    fs() = FocusState{};
}

// Makes w's top-level window the active one, in Windows' order: the old one's WM_NCACTIVATE and
// WM_ACTIVATE, WM_ACTIVATEAPP when the task changes, WM_QUERYNEWPALETTE, then the new one's
// WM_NCACTIVATE and WM_ACTIVATE (whose default answer sets the focus).
void user_activate(UWND* w, UINT how) {
    FocusState& s = fs();
    w = user_top_level(w);
    if (!w || w == user_desktop() || s.active == w->hwnd) return;
    HWND h = w->hwnd;
    UWND* old = user_wnd(s.active);
    HTASK old_task = old ? old->task : 0;
    if (old) deactivate(old, w);
    if (!(w = user_wnd(h))) return;
    if (old_task != w->task) {
        if (old_task) tell_task(old_task, WM_ACTIVATEAPP, FALSE, (LPARAM)w->task);
        tell_task(w->task, WM_ACTIVATEAPP, TRUE, (LPARAM)old_task);
        if (!(w = user_wnd(h))) return;
    }
    HWND oh = s.active;
    s.active = h;
    if (UWND* own = user_wnd(w->owner)) own->last_active = h;
    std::vector<HWND> tops = user_top_windows();
    if (!tops.empty() && tops.front() != h) {
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (!(w = user_wnd(h))) return;
    }
    // The window coming to the front may realise its palette in the foreground first.
    user_call(w, WM_QUERYNEWPALETTE, 0, 0);
    if (!(w = user_wnd(h))) return;
    user_call(w, WM_NCACTIVATE, TRUE, 0);
    if (!(w = user_wnd(h))) return;
    user_call(w, WM_ACTIVATE, how, MAKELPARAM(oh, (w->style & WS_MINIMIZE) ? 1 : 0));
}

void user_focus_lost_window(UWND* w) {
    FocusState& s = fs();
    UWND* f = user_wnd(s.focus);
    if (f && user_is_descendant(w, f)) {
        UWND* p = w->parent;
        if ((w->style & WS_CHILD) && p && p != user_desktop() && user_really_visible(p))
            SetFocus(p->hwnd);
        else
            SetFocus(0);
    }
    UWND* c = user_wnd(s.capture);
    if (c && user_is_descendant(w, c)) s.capture = 0;
    if (s.active == w->hwnd) {
        UWND* next = next_active(w);
        deactivate(w, next);
        s.active = 0;
        if (next) user_activate(next, WA_ACTIVE);
    }
}

void user_key_set(UINT vk, bool down) {
    FocusState& s = fs();
    vk &= 0xFF;
    if (down && !(s.keys[vk] & 0x80)) s.keys[vk] ^= 1;
    s.keys[vk] = (BYTE)((s.keys[vk] & 1) | (down ? 0x80 : 0));
}

void user_key_set_async(UINT vk, bool down) {
    fs().async[vk & 0xFF] = down ? 0x80 : 0;
}

W16EXPORT HWND SetFocus(HWND hwnd) {
    FocusState& s = fs();
    HWND old = s.focus;
    if (!hwnd) {
        s.focus = 0;
        if (UWND* o = user_wnd(old)) user_call(o, WM_KILLFOCUS, 0, 0);
        return old;
    }
    UWND* w = user_wnd(hwnd);
    if (!w || w == user_desktop()) return 0;
    for (UWND* a = w; a && a != user_desktop(); a = a->parent)
        if (a->style & WS_DISABLED) return 0;
    UWND* top = user_top_level(w);
    if (s.active != top->hwnd) {
        user_activate(top, WA_ACTIVE);
        old = s.focus;
        if (!(w = user_wnd(hwnd))) return old;
    }
    if (s.focus == hwnd) return old;
    s.focus = hwnd;
    if (UWND* o = user_wnd(old)) user_call(o, WM_KILLFOCUS, hwnd, 0);
    if (s.focus == hwnd && (w = user_wnd(hwnd))) user_call(w, WM_SETFOCUS, old, 0);
    return old;
}

W16EXPORT HWND GetFocus(void) {
    return user_wnd(fs().focus) ? fs().focus : 0;
}

W16EXPORT HWND SetActiveWindow(HWND hwnd) {
    HWND old = fs().active;
    UWND* w = user_wnd(hwnd);
    if (w && !(w->style & WS_CHILD)) user_activate(w, WA_ACTIVE);
    return old;
}

W16EXPORT HWND GetActiveWindow(void) {
    return user_wnd(fs().active) ? fs().active : 0;
}

W16EXPORT HWND GetLastActivePopup(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    UWND* p = user_wnd(w->last_active);
    return p && p->owner == hwnd && user_really_visible(p) ? p->hwnd : hwnd;
}

W16EXPORT HWND SetCapture(HWND hwnd) {
    HWND old = fs().capture;
    if (user_wnd(hwnd)) fs().capture = hwnd;
    return user_wnd(old) ? old : 0;
}

W16EXPORT void ReleaseCapture(void) {
    fs().capture = 0;
}

W16EXPORT HWND GetCapture(void) {
    return user_wnd(fs().capture) ? fs().capture : 0;
}

// Bit 15 set while the key is down, bit 0 while it is toggled, as the messages read so far say.
W16EXPORT int GetKeyState(int vk) {
    BYTE k = fs().keys[vk & 0xFF];
    return (SHORT)(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

W16EXPORT int GetAsyncKeyState(int vk) {
    return (SHORT)((fs().async[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

W16EXPORT void GetKeyboardState(BYTE* keys) {
    if (keys) memcpy(keys, fs().keys, 256);
}

W16EXPORT void SetKeyboardState(const BYTE* keys) {
    if (keys) memcpy(fs().keys, keys, 256);
}

// Enables or disables the window (WM_ENABLE); a disabled window loses the focus. Answers whether
// it was disabled before.
W16EXPORT BOOL EnableWindow(HWND hwnd, BOOL enable) {
    UWND* w = user_wnd(hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) != 0;
    if (was_disabled == !enable) return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        UWND* f = user_focus();
        if (f && user_is_descendant(w, f)) SetFocus(0);
    }
    if ((w = user_wnd(hwnd))) user_call(w, WM_ENABLE, enable != 0, 0);
    return was_disabled;
}

W16EXPORT BOOL IsWindowEnabled(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    return w && !(w->style & WS_DISABLED);
}
