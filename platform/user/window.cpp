// Windows: the window table and the desktop, CreateWindow(Ex) with its creation messages,
// DestroyWindow with its destruction messages, the calls across tasks, and USER's part in the
// life of sessions and tasks.
#include <algorithm>
#include <cstring>
#include "user_private.h"
#include <w16/impl/handles.h>
#include <w16/impl/task.h>

namespace {

// Keeps the session's windows as a tree under one desktop and runs the message sequences that
// create and destroy them. The session start makes the desktop, and until then CreateWindowEx
// answers 0. Creation enters a window in the handle table and in its parent's children before its
// first message; destruction sends its messages while the window is still in both, then frees it.
// Messages go through user_call, and a procedure may destroy windows, its own included. The code
// therefore keeps the handle across a call and looks it up again with user_wnd before it goes on
// with the window.
struct WindowState {
    w16::HandleTable<UWND> table{w16::HT_WINDOW_FIRST, w16::HT_WINDOW_STEP, w16::HT_WINDOW_COUNT};
    UWND* desktop = nullptr;
    // Counts default placements; default_place takes it modulo 8.
    int cascade = 0;
};

WindowState& ws() {
    // Allocated once and not deleted, so the state stays usable while static objects are destroyed
    // at exit.
    static WindowState* s = new WindowState;
    return *s;
}

LRESULT desktop_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Answers that the background is erased, without painting here.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Leaves w->parent as it is, so the caller must free or relink the window afterwards. A window
// without a parent is left alone.
void unlink(UWND* w) {
    if (!w->parent) return;
    auto& v = w->parent->children;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
}

// Tells the parents of a child window about its creation or destruction, as far up as the
// children want it told.
void parent_notify(UWND* w, UINT event) {
    // child climbs while the message keeps naming w: for a1 inside a inside p, first a and then p
    // hear about a1. The climb ends below the desktop, at a window without WS_CHILD, or at one
    // with WS_EX_NOPARENTNOTIFY.
    UWND* child = w;
    while ((child->style & WS_CHILD) && !(child->exstyle & WS_EX_NOPARENTNOTIFY)) {
        UWND* p = child->parent;
        if (!p || p == ws().desktop) break;
        HWND ph = p->hwnd;
        user_call(p, WM_PARENTNOTIFY, event, MAKELPARAM(w->hwnd, w->id));
        child = user_wnd(ph);
        if (!child) break;
    }
}

// WM_DESTROY to the window, then to its children.
void send_destroy(HWND h) {
    UWND* w = user_wnd(h);
    if (!w || w->destroyed) return;
    // Set before the call, so a DestroyWindow from inside the WM_DESTROY handler answers FALSE and
    // the message is not sent twice.
    w->destroyed = true;
    user_call(w, WM_DESTROY, 0, 0);
    w = user_wnd(h);
    if (!w) return;
    // Handles are copied because a child's handler may change the list during the walk. A child
    // that is gone by its turn is skipped by the lookup.
    std::vector<HWND> kids;
    for (UWND* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) send_destroy(k);
}

// WM_NCDESTROY to the children, then to the window, which is freed.
void free_window(HWND h) {
    UWND* w = user_wnd(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (UWND* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) free_window(k);
    w = user_wnd(h);
    if (!w) return;
    // The window is still in the table here, so its procedure can use the handle during its last
    // message.
    user_call(w, WM_NCDESTROY, 0, 0);
    w = user_wnd(h);
    if (!w) return;
    user_focus_lost_window(w);
    user_timers_window_gone(h);
    user_caret_window_gone(h);
    user_forget_wide(h);
    user_free_own_dc(w);
    user_remove_window_messages(h);
    // Gives back the global atom behind each property name; without this the atoms would outlive
    // the window.
    for (auto& p : w->props) GlobalDeleteAtom(GlobalFindAtom(p.first.c_str()));
    // The menu bar belongs to a top-level window and goes with it. A child's menu argument is an
    // id, not a menu.
    if (w->menu && !(w->style & WS_CHILD)) DestroyMenu(w->menu);
    unlink(w);
    // Any child still attached, such as one created during WM_NCDESTROY, must not keep a pointer
    // to the freed parent.
    for (UWND* c : w->children) c->parent = nullptr;
    // Out of the table before the delete, so no lookup can find a freed window.
    ws().table.remove(h);
    delete w;
    user_geometry_changed(h);
}

// The default position and size of an overlapped window, cascading down the screen.
void default_place(int* x, int* y, int* cx, int* cy) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // CW_USEDEFAULT in x decides for both coordinates, and in cx for both sizes. With a step of 24
    // the third window lands at (48, 48), and the ninth starts again at (0, 0).
    if (*x == CW_USEDEFAULT) {
        int n = ws().cascade++ % 8;
        *x = step * n;
        *y = step * n;
    }
    if (*cx == CW_USEDEFAULT) {
        *cx = sw * 3 / 4;
        *cy = sh * 3 / 4;
    }
}

} // namespace

UWND* user_wnd(HWND hwnd) {
    if (!hwnd) return nullptr;
    return ws().table.get(hwnd);
}

UWND* user_desktop() {
    return ws().desktop;
}

// Answers the desktop for the desktop itself, and nullptr for nullptr.
UWND* user_top_level(UWND* w) {
    while (w && w->parent && w->parent != ws().desktop) w = w->parent;
    return w;
}

// A window counts as its own descendant.
bool user_is_descendant(UWND* ancestor, UWND* w) {
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

// A copy of handles, so callers may destroy windows while they walk it, provided they look each
// one up again.
std::vector<HWND> user_top_windows() {
    std::vector<HWND> v;
    if (ws().desktop)
        for (UWND* c : ws().desktop->children) v.push_back(c->hwnd);
    return v;
}

LRESULT user_call(UWND* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = w->proc;
    HWND h = w->hwnd;
    if (!proc) return 0;
    // A window of the current task, or of a task that has ended, is called directly. Otherwise the
    // call runs as the window's task, so GetCurrentTask answers the receiver inside the procedure.
    if (w->task == GetCurrentTask() || !IsTask(w->task)) return proc(h, msg, wParam, lParam);
    HTASK prev = w16_task_act_begin(w->task);
    LRESULT r;
    try {
        r = proc(h, msg, wParam, lParam);
    } catch (...) {
        w16_task_act_end(prev);
        throw;
    }
    w16_task_act_end(prev);
    return r;
}

void user_windows_session_begin() {
    static const char name[] = "#32769";
    WNDCLASS wc{};
    wc.lpfnWndProc = desktop_proc;
    wc.lpszClassName = name;
    wc.hbrBackground = (HBRUSH)(COLOR_BACKGROUND + 1);
    // Must come before user_find_class below, which looks this class up.
    user_register_system_class(&wc);
    auto* d = new UWND;
    d->cls = user_find_class(name, 0);
    d->proc = desktop_proc;
    d->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    d->win = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    d->client = d->win;
    d->task = 0;
    // The desktop enters the table directly, without creation messages.
    d->hwnd = ws().table.add(d);
    ws().desktop = d;
    ws().cascade = 0;
}

void user_windows_session_end() {
    // The desktop must outlive the other windows, which are linked to it. DestroyWindow refuses
    // the desktop itself, so it is taken out by hand afterwards.
    for (HWND h : user_top_windows()) DestroyWindow(h);
    if (UWND* d = ws().desktop) {
        ws().table.remove(d->hwnd);
        delete d;
    }
    ws().desktop = nullptr;
}

void user_destroy_task_windows(HTASK task) {
    for (HWND h : user_top_windows()) {
        UWND* w = user_wnd(h);
        // Looked up again because destroying an owner also destroys its owned windows, which may
        // come later in this copy.
        if (w && w->task == task) DestroyWindow(h);
    }
}

bool user_query_end_session() {
    for (HWND h : user_top_windows()) {
        UWND* w = user_wnd(h);
        if (w && !user_call(w, WM_QUERYENDSESSION, 0, 0)) {
            // One refusal cancels the end for everybody: each top-level window, asked or not, is
            // told FALSE.
            for (HWND o : user_top_windows())
                if (UWND* x = user_wnd(o)) user_call(x, WM_ENDSESSION, FALSE, 0);
            return false;
        }
    }
    for (HWND h : user_top_windows())
        if (UWND* w = user_wnd(h)) user_call(w, WM_ENDSESSION, TRUE, 0);
    return true;
}

W16EXPORT HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                            HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
    return CreateWindowEx(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}

// Creates the window and sends, in Windows' order, WM_GETMINMAXINFO, WM_NCCREATE (FALSE fails
// the creation), WM_NCCALCSIZE, WM_CREATE (-1 fails it), WM_SIZE, WM_MOVE, WM_PARENTNOTIFY, then
// shows it when WS_VISIBLE is set.
W16EXPORT HWND CreateWindowEx(DWORD exstyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y,
                              int cx, int cy, HWND parent, HMENU menu, HINSTANCE inst,
                              LPVOID param) {
    WindowState& s = ws();
    if (!s.desktop) return 0;
    UCLASS* c = user_find_class(cls, inst);
    if (!c) return 0;
    UWND* p = user_wnd(parent);
    if ((style & WS_CHILD) && !p) return 0;
    if (parent && !p) return 0;
    auto* w = new UWND;
    w->cls = c;
    w->inst = inst;
    w->task = GetCurrentTask();
    // The window stays hidden through its creation messages; ShowWindow at the end sets it
    // visible.
    w->style = style & ~WS_VISIBLE;
    w->exstyle = exstyle;
    w->proc = c->wc.lpfnWndProc;
    w->extra.assign((size_t)c->wc.cbWndExtra, 0);
    if (style & WS_CHILD) {
        w->parent = p;
        w->id = menu;
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) cx = cy = 0;
    } else {
        w->parent = s.desktop;
        // The owner is always a top-level window: a child given as parent is replaced by its
        // top-level ancestor.
        w->owner = p ? user_top_level(p)->hwnd : 0;
        if (!(style & WS_POPUP)) {
            w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
            default_place(&x, &y, &cx, &cy);
        } else {
            if (x == CW_USEDEFAULT) x = y = 0;
            if (cx == CW_USEDEFAULT) cx = cy = 0;
        }
        w->menu = menu;
        if (!menu && (c->menu_id || !c->menu_name.empty()))
            w->menu = LoadMenu(inst, c->menu_id ? MAKEINTRESOURCE(c->menu_id)
                                                : (LPCSTR)c->menu_name.c_str());
    }
    w->hwnd = s.table.add(w);
    if (!w->hwnd) {
        delete w;
        return 0;
    }
    HWND h = w->hwnd;
    // A new child goes to the bottom of the z-order, a new top-level window to the top.
    if (style & WS_CHILD)
        w->parent->children.push_back(w);
    else
        w->parent->children.insert(w->parent->children.begin(), w);
    POINT org{w->parent->client.left, w->parent->client.top};
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    if (!(style & (WS_CHILD | WS_POPUP)) || (style & WS_THICKFRAME)) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        mmi.ptMinTrackSize =
            POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        user_call(w, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        // The procedure may have destroyed the window during the message; creation then answers 0.
        // The same check follows the later messages.
        if (!(w = user_wnd(h))) return 0;
    }
    w->win = RECT{org.x + x, org.y + y, org.x + x + cx, org.y + y + cy};
    // Until WM_NCCALCSIZE has answered, the client area is the whole window.
    w->client = w->win;
    w->normal = RECT{x, y, x + cx, y + cy};
    // Carries the style as the caller gave it, with WS_VISIBLE, which w->style lacks at this
    // point.
    CREATESTRUCT cs{param, inst, menu, parent, cy, cx, y, x, (LONG)style, name, cls, exstyle};
    if (!user_call(w, WM_NCCREATE, 0, (LPARAM)&cs)) {
        free_window(h);
        return 0;
    }
    if (!(w = user_wnd(h))) return 0;
    // The message works in the parent's client coordinates. With the parent's client area at (100,
    // 50), a child at screen x 110 is passed as 10; a one-pixel border makes it 11, stored as 111.
    RECT nc = user_rect_offset(w->win, -org.x, -org.y);
    user_call(w, WM_NCCALCSIZE, FALSE, (LPARAM)&nc);
    if (!(w = user_wnd(h))) return 0;
    w->client = user_rect_offset(nc, org.x, org.y);
    if (user_call(w, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (!(w = user_wnd(h))) return 0;
    user_call(w, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    if (!(w = user_wnd(h))) return 0;
    user_call(w, WM_MOVE, 0, MAKELPARAM(w->client.left - org.x, w->client.top - org.y));
    if (!(w = user_wnd(h))) return 0;
    parent_notify(w, WM_CREATE);
    if (!user_wnd(h)) return 0;
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    // Showing the window runs its procedure too, so it may be gone by now.
    return user_wnd(h) ? h : 0;
}

// Destroys the window's owned windows, hides it, tells its parent, sends WM_DESTROY to it and
// then its children, and WM_NCDESTROY to its children and then to it.
W16EXPORT BOOL DestroyWindow(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    // The destroyed flag stops a second destruction from starting inside the first.
    if (!w || w == ws().desktop || w->destroyed) return FALSE;
    if (!(w->style & WS_CHILD))
        for (HWND o : user_top_windows()) {
            UWND* x = user_wnd(o);
            if (x && x->owner == hwnd) DestroyWindow(o);
        }
    // TRUE because the window is gone, if by a handler's doing, which is what the caller asked
    // for.
    if (!(w = user_wnd(hwnd))) return TRUE;
    parent_notify(w, WM_DESTROY);
    if (!(w = user_wnd(hwnd))) return TRUE;
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = user_wnd(hwnd))) return TRUE;
    // Focus, activation and capture move on before WM_DESTROY. free_window repeats this for each
    // window of the tree, in case a handler took them back.
    user_focus_lost_window(w);
    send_destroy(hwnd);
    free_window(hwnd);
    return TRUE;
}

W16EXPORT BOOL IsWindow(HWND hwnd) {
    // Stays TRUE during WM_DESTROY and WM_NCDESTROY, until free_window takes the handle out of the
    // table.
    return user_wnd(hwnd) != nullptr;
}

W16EXPORT HWND GetDesktopWindow(void) {
    return ws().desktop ? ws().desktop->hwnd : 0;
}

W16EXPORT HTASK GetWindowTask(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    return w ? w->task : 0;
}
