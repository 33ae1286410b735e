// What a window holds and how windows relate: parent, owner and z-order walks, FindWindow and
// the Enum* calls, window text, window words and extra bytes, and properties.
#include <cstring>
#include <map>
#include "user_private.h"

namespace {

// Pointer-sized values stored with SetWindowLong, keyed by window and byte offset: the extra
// bytes hold their low 32 bits, and GetWindowLong answers the whole value while those still match.
std::map<std::pair<HWND, int>, LONG_PTR>& wide_values() {
    // Allocated once and never deleted, so the map can still be used while other statics are
    // destroyed at exit.
    static auto* m = new std::map<std::pair<HWND, int>, LONG_PTR>;
    return *m;
}

// Lists each window before its own children, front to back. It gathers handles, not pointers, so a
// caller can check each one after a callback has destroyed windows.
void collect(UWND* w, std::vector<HWND>* out) {
    for (UWND* c : w->children) {
        out->push_back(c->hwnd);
        collect(c, out);
    }
}

std::string prop_key(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        char buf[256];
        // An atom is turned into the string it names, so both forms give one key. An atom without
        // a name falls back to its number: 123 gives "#123".
        if (GlobalGetAtomName(LOWORD((uintptr_t)name), buf, sizeof buf)) return buf;
        return "#" + std::to_string(LOWORD((uintptr_t)name));
    }
    return name;
}

} // namespace

void user_forget_wide(HWND hwnd) {
    auto& m = wide_values();
    // The map sorts by window, then offset, so this finds the window's first entry and the loop
    // erases up to the next window. Entries left behind could be found by a later window with the
    // same handle.
    for (auto it = m.lower_bound({hwnd, -32768}); it != m.end() && it->first.first == hwnd;)
        it = m.erase(it);
}

W16EXPORT BOOL IsChild(HWND parent, HWND hwnd) {
    UWND* p = user_wnd(parent);
    UWND* w = user_wnd(hwnd);
    if (!p || !w) return FALSE;
    // Climbs only through WS_CHILD windows, so the walk ends at a top-level window and never
    // follows an owner. The test comes after the step up, so a window is not its own child.
    while ((w->style & WS_CHILD) && w->parent) {
        w = w->parent;
        if (w == p) return TRUE;
    }
    return FALSE;
}

// A child's parent, or a top-level window's owner.
W16EXPORT HWND GetParent(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    if (w->style & WS_CHILD) return w->parent ? w->parent->hwnd : 0;
    return w->owner;
}

W16EXPORT HWND SetParent(HWND hwnd, HWND parent) {
    UWND* w = user_wnd(hwnd);
    UWND* p = parent ? user_wnd(parent) : user_desktop();
    // Hanging a window below itself would make a loop in the tree, and the recursive walks over
    // children would never end.
    if (!w || !p || user_is_descendant(w, p)) return 0;
    UWND* old = w->parent;
    HWND oldh = old ? old->hwnd : 0;
    // The position relative to the parent's client area is kept. A window at 110,60 under a client
    // origin of 100,50 has offset 10,10, and under a new origin of 300,200 it lands at 310,210.
    RECT r = user_rect_offset(w->win, -old->client.left, -old->client.top);
    auto& v = old->children;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == w) {
            v.erase(v.begin() + (long)i);
            break;
        }
    w->parent = p;
    // The window goes on top of its new siblings. Its style is untouched, so WS_CHILD stays as it
    // was.
    p->children.insert(p->children.begin(), w);
    user_offset_tree(w, p->client.left + r.left - w->win.left, p->client.top + r.top - w->win.top);
    return oldh;
}

W16EXPORT HWND GetWindow(HWND hwnd, UINT cmd) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front()->hwnd;
    if (cmd == GW_OWNER) return (w->style & WS_CHILD) ? 0 : w->owner;
    if (!w->parent) return 0;
    // The list holds at least the window itself, so first and last always exist. Next means one
    // lower in the z-order, previous one higher.
    auto& v = w->parent->children;
    size_t i = 0;
    while (i < v.size() && v[i] != w) ++i;
    switch (cmd) {
    case GW_HWNDFIRST: return v.front()->hwnd;
    case GW_HWNDLAST: return v.back()->hwnd;
    case GW_HWNDNEXT: return i + 1 < v.size() ? v[i + 1]->hwnd : 0;
    case GW_HWNDPREV: return i > 0 ? v[i - 1]->hwnd : 0;
    default: return 0;
    }
}

W16EXPORT HWND GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}

W16EXPORT HWND GetNextWindow(HWND hwnd, UINT cmd) {
    return GetWindow(hwnd, cmd);
}

// The top-level window of the class and title (either NULL for any).
W16EXPORT HWND FindWindow(LPCSTR cls, LPCSTR title) {
    for (HWND h : user_top_windows()) {
        UWND* w = user_wnd(h);
        if (!w) continue;
        // Class names compare without regard to case, but titles must match exactly. The title is
        // the stored text; no WM_GETTEXT is sent.
        if (cls && !IS_INTRESOURCE(cls) && lstrcmpi(w->cls->name.c_str(), cls) != 0) continue;
        if (cls && IS_INTRESOURCE(cls) && w->cls->atom != LOWORD((uintptr_t)cls)) continue;
        if (title && lstrcmp(w->text.c_str(), title) != 0) continue;
        return h;
    }
    return 0;
}

W16EXPORT BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    // An earlier callback may have destroyed a window still in the list, so each handle is checked
    // before its turn. The first zero answer ends the walk with FALSE.
    for (HWND h : user_top_windows())
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

W16EXPORT BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    UWND* p = user_wnd(parent);
    if (!p) return FALSE;
    // The whole subtree is listed before the first callback, so windows created or moved meanwhile
    // don't disturb the walk.
    std::vector<HWND> all;
    collect(p, &all);
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

W16EXPORT BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam) {
    for (HWND h : user_top_windows()) {
        UWND* w = user_wnd(h);
        if (w && w->task == task && !proc(h, lParam)) return FALSE;
    }
    return TRUE;
}

W16EXPORT int GetWindowText(HWND hwnd, LPSTR out, int size) {
    UWND* w = user_wnd(hwnd);
    if (!w || !out || size <= 0) return 0;
    // The text is asked for by message, so a window procedure can supply its own instead of the
    // stored one.
    return (int)user_call(w, WM_GETTEXT, (WPARAM)size, (LPARAM)out);
}

W16EXPORT int GetWindowTextLength(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    return w ? (int)user_call(w, WM_GETTEXTLENGTH, 0, 0) : 0;
}

W16EXPORT void SetWindowText(HWND hwnd, LPCSTR text) {
    UWND* w = user_wnd(hwnd);
    if (w) user_call(w, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
}

W16EXPORT WORD GetWindowWord(HWND hwnd, int index) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        // The whole word must fit: with 4 extra bytes index 2 is accepted and 3 is not. The offset
        // need not be even, hence memcpy.
        if ((size_t)index + 2 > w->extra.size()) return 0;
        WORD v;
        memcpy(&v, &w->extra[(size_t)index], 2);
        return v;
    }
    switch (index) {
    case GWW_HINSTANCE: return w->inst;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return (w->style & WS_CHILD) ? (WORD)w->id : 0;
    default: return 0;
    }
}

W16EXPORT WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    // Read before anything is written, as the old value is the answer.
    WORD old = GetWindowWord(hwnd, index);
    if (index >= 0) {
        if ((size_t)index + 2 > w->extra.size()) return 0;
        memcpy(&w->extra[(size_t)index], &value, 2);
        return old;
    }
    switch (index) {
    case GWW_HINSTANCE: w->inst = value; break;
    case GWW_ID:
        if (w->style & WS_CHILD) w->id = value;
        break;
    case GWW_HWNDPARENT:
        // Sets the owner of a top-level window. A child is left alone here; SetParent moves it.
        if (!(w->style & WS_CHILD)) w->owner = value;
        break;
    default: return 0;
    }
    return old;
}

W16EXPORT LONG_PTR GetWindowLong(HWND hwnd, int index) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        if ((size_t)index + 4 > w->extra.size()) return 0;
        LONG v;
        memcpy(&v, &w->extra[(size_t)index], 4);
        auto it = wide_values().find({hwnd, index});
        // The wide value counts only while its low half matches the bytes. After storing
        // 0x100002000 the bytes hold 0x2000; if SetWindowWord then changes them, the plain 32-bit
        // value is given.
        if (it != wide_values().end() && (LONG)it->second == v) return it->second;
        return v;
    }
    switch (index) {
    case GWL_WNDPROC: return (LONG_PTR)w->proc;
    case GWL_STYLE: return (LONG)w->style;
    case GWL_EXSTYLE: return (LONG)w->exstyle;
    default: return (LONG)GetWindowWord(hwnd, index);
    }
}

W16EXPORT LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    if (index >= 0) {
        if ((size_t)index + 4 > w->extra.size()) return 0;
        LONG v = (LONG)value;
        memcpy(&w->extra[(size_t)index], &v, 4);
        // Values that survive the trip through 32 signed bits, such as -1, need no entry. Erasing
        // then matters, or an older wide value with the same low half would come back.
        if ((LONG_PTR)v != value)
            wide_values()[{hwnd, index}] = value;
        else
            wide_values().erase({hwnd, index});
        return old;
    }
    switch (index) {
    case GWL_WNDPROC: w->proc = (WNDPROC)value; break;
    // Only the stored bits change; the client area is not worked out again until SetWindowPos
    // resizes the window or gets SWP_FRAMECHANGED.
    case GWL_STYLE: w->style = (DWORD)value; break;
    case GWL_EXSTYLE: w->exstyle = (DWORD)value; break;
    default: SetWindowWord(hwnd, index, (WORD)value); break;
    }
    return old;
}

W16EXPORT LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Properties are named by global atoms, so a string and its atom name the same property.
W16EXPORT BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    UWND* w = user_wnd(hwnd);
    if (!w || !name) return FALSE;
    std::string key = prop_key(name);
    for (auto& p : w->props)
        if (lstrcmpi(p.first.c_str(), key.c_str()) == 0) {
            // Replacing a value adds no atom reference, so each property holds one, which
            // RemoveProp gives back.
            p.second = data;
            return TRUE;
        }
    GlobalAddAtom(key.c_str());
    w->props.push_back({key, data});
    return TRUE;
}

W16EXPORT HANDLE GetProp(HWND hwnd, LPCSTR name) {
    UWND* w = user_wnd(hwnd);
    if (!w || !name) return 0;
    std::string key = prop_key(name);
    for (auto& p : w->props)
        if (lstrcmpi(p.first.c_str(), key.c_str()) == 0) return p.second;
    // A missing property and one stored as 0 give the same answer.
    return 0;
}

W16EXPORT HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    UWND* w = user_wnd(hwnd);
    if (!w || !name) return 0;
    std::string key = prop_key(name);
    for (size_t i = 0; i < w->props.size(); ++i)
        if (lstrcmpi(w->props[i].first.c_str(), key.c_str()) == 0) {
            HANDLE h = w->props[i].second;
            GlobalDeleteAtom(GlobalFindAtom(key.c_str()));
            w->props.erase(w->props.begin() + (long)i);
            return h;
        }
    return 0;
}

W16EXPORT int EnumProps(HWND hwnd, PROPENUMPROC proc) {
    UWND* w = user_wnd(hwnd);
    if (!w || !proc) return -1;
    // Walks a copy, so the callback may add or remove properties during the walk.
    auto props = w->props;
    // Stays -1 when there are no properties, the same answer as for a bad handle; otherwise the
    // last callback's result is returned.
    int last = -1;
    for (auto& p : props) {
        last = proc(hwnd, p.first.c_str(), p.second);
        if (!last) break;
    }
    return last;
}
