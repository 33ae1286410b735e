// Window classes: application classes (found by name and instance), global classes, and the
// session's own classes (controls, dialogs, MDI client); class words and the class extra bytes.
#include <cstring>
#include <map>
#include "user_private.h"
#include <w16/impl/handles.h>
#include <w16/impl/screen.h>

namespace {

struct ClassState {
    // Held by pointer, because windows keep the address of their class in cls and it must not move
    // when the vector grows.
    std::vector<UCLASS*> classes;
    ATOM next_atom = 0xC000;
};

ClassState& cs() {
    static ClassState* s = new ClassState;
    return *s;
}

bool same_name(const UCLASS* c, LPCSTR name) {
    // An integer name is compared with the atom given at registration; a string is compared
    // without regard to case.
    if (IS_INTRESOURCE(name)) return c->atom == LOWORD((uintptr_t)name);
    return lstrcmpi(c->name.c_str(), name) == 0;
}

UCLASS* make_class(const WNDCLASS* wc, bool system) {
    auto* c = new UCLASS;
    c->wc = *wc;
    c->name = IS_INTRESOURCE(wc->lpszClassName) ? "" : wc->lpszClassName;
    c->atom = cs().next_atom++;
    // A class registered under an integer gets a printable name: 5 becomes "#5".
    if (c->name.empty()) c->name = "#" + std::to_string(LOWORD((uintptr_t)wc->lpszClassName));
    // The stored WNDCLASS points at the class's own strings from here on, so the caller may free
    // its copies.
    c->wc.lpszClassName = c->name.c_str();
    if (wc->lpszMenuName && IS_INTRESOURCE(wc->lpszMenuName)) {
        c->menu_id = LOWORD((uintptr_t)wc->lpszMenuName);
    } else if (wc->lpszMenuName) {
        c->menu_name = wc->lpszMenuName;
    }
    // The menu is an integer id, a string or, when there is neither, null as set on the next line.
    c->wc.lpszMenuName = c->menu_name.empty() ? MAKEINTRESOURCE(c->menu_id) : c->menu_name.c_str();
    if (!c->menu_id && c->menu_name.empty()) c->wc.lpszMenuName = nullptr;
    c->extra.assign(wc->cbClsExtra > 0 ? (size_t)wc->cbClsExtra : 0, 0);
    c->system = system;
    cs().classes.push_back(c);
    return c;
}

} // namespace

UCLASS* user_find_class(LPCSTR name, HINSTANCE inst) {
    if (!name) return nullptr;
    // The instance's own class wins, then a global one, then the session's. A global match does
    // not end the search, since the instance's own class may come later in the list.
    UCLASS* global = nullptr;
    UCLASS* sys = nullptr;
    for (UCLASS* c : cs().classes) {
        if (!same_name(c, name)) continue;
        if (c->system) {
            sys = c;
        } else if (c->wc.hInstance == inst) {
            return c;
        } else if (c->wc.style & CS_GLOBALCLASS) {
            global = c;
        }
    }
    return global ? global : sys;
}

ATOM user_register_system_class(const WNDCLASS* wc) {
    return make_class(wc, true)->atom;
}

void user_classes_session_begin() {}

// Frees a class with its class DC.
static void free_class(UCLASS* c) {
    if (c->dc) w16_gdi_release_window_dc(c->dc);
    delete c;
}

bool user_class_owns_dc(HDC hdc) {
    // A class without a DC holds zero, so a zero handle would match it.
    if (!hdc) return false;
    for (UCLASS* c : cs().classes)
        if (c->dc == hdc) return true;
    return false;
}

void user_classes_session_end() {
    // Frees every class without looking for windows, so no window's cls may be used after this.
    for (UCLASS* c : cs().classes) free_class(c);
    cs().classes.clear();
}

// A module's last use is gone: the classes it registered go with it, as its window procedures
// do, unless a window of one still exists.
void user_classes_module_freed(HINSTANCE module) {
    // Names are gathered first, because UnregisterClass erases from the list being walked.
    std::vector<std::string> names;
    for (UCLASS* c : cs().classes)
        if (!c->system && c->wc.hInstance == module) names.push_back(c->name);
    for (const std::string& n : names) UnregisterClass(n.c_str(), module);
}

// Registers an application class; refused when the instance (or, for a global class, anyone)
// has registered the name already.
W16EXPORT ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40 || wc->cbWndExtra > 40)
        return 0;
    for (UCLASS* c : cs().classes) {
        // The session's classes do not block a name, so an application may register its own
        // "BUTTON"; lookups for its instance then find that one first.
        if (c->system || !same_name(c, wc->lpszClassName)) continue;
        if (c->wc.hInstance == wc->hInstance || (c->wc.style & CS_GLOBALCLASS)) return 0;
    }
    return make_class(wc, false)->atom;
}

// Unregisters the instance's class unless a window of it still exists.
W16EXPORT BOOL UnregisterClass(LPCSTR name, HINSTANCE inst) {
    auto& v = cs().classes;
    for (size_t i = 0; i < v.size(); ++i) {
        UCLASS* c = v[i];
        if (c->system || !same_name(c, name) || c->wc.hInstance != inst) continue;
        for (HWND h : user_top_windows()) {
            // Walks each top-level window and all its descendants with a stack of its own. One
            // window of the class anywhere is enough to refuse, since freeing would leave its cls
            // dangling.
            std::vector<UWND*> stack{user_wnd(h)};
            while (!stack.empty()) {
                UWND* w = stack.back();
                stack.pop_back();
                if (!w) continue;
                if (w->cls == c) return FALSE;
                stack.insert(stack.end(), w->children.begin(), w->children.end());
            }
        }
        free_class(c);
        // The loop's index is out of step after the erase, so the function returns at once.
        v.erase(v.begin() + (long)i);
        return TRUE;
    }
    return FALSE;
}

W16EXPORT BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, LPWNDCLASS wc) {
    // The strings in the copy belong to the class and last only as long as it stays registered.
    UCLASS* c = user_find_class(name, inst);
    if (!c || !wc) return FALSE;
    *wc = c->wc;
    return TRUE;
}

W16EXPORT int GetClassName(HWND hwnd, LPSTR out, int size) {
    UWND* w = user_wnd(hwnd);
    if (!w || !out || size <= 0) return 0;
    // Cuts to size - 1 characters: "Button" with size 4 gives "But" and returns 3.
    lstrcpyn(out, w->cls->name.c_str(), size);
    return lstrlen(out);
}

// The class values by index: non-negative indexes read the class extra bytes.
W16EXPORT LONG_PTR GetClassLong(HWND hwnd, int index) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    UCLASS* c = w->cls;
    if (index >= 0) {
        if ((size_t)index + sizeof(LONG) > c->extra.size()) return 0;
        LONG v;
        // Copied bytewise, since the index need not be aligned.
        memcpy(&v, &c->extra[(size_t)index], sizeof v);
        return v;
    }
    switch (index) {
    case GCL_WNDPROC: return (LONG_PTR)c->wc.lpfnWndProc;
    case GCL_MENUNAME: return (LONG_PTR)c->wc.lpszMenuName;
    default: return GetClassWord(hwnd, index);
    }
}

W16EXPORT LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    UCLASS* c = w->cls;
    // Read before the write below, so that the caller gets the former value back.
    LONG_PTR old = GetClassLong(hwnd, index);
    if (index >= 0) {
        if ((size_t)index + sizeof(LONG) > c->extra.size()) return 0;
        LONG v = (LONG)value;
        memcpy(&c->extra[(size_t)index], &v, sizeof v);
    } else if (index == GCL_WNDPROC) {
        c->wc.lpfnWndProc = (WNDPROC)value;
    } else {
        SetClassWord(hwnd, index, (WORD)value);
    }
    return old;
}

W16EXPORT WORD GetClassWord(HWND hwnd, int index) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    UCLASS* c = w->cls;
    if (index >= 0) {
        // The whole word must lie inside the extra bytes: with 4 of them, index 2 is the last that
        // works and 3 gives 0.
        if ((size_t)index + sizeof(WORD) > c->extra.size()) return 0;
        WORD v;
        memcpy(&v, &c->extra[(size_t)index], sizeof v);
        return v;
    }
    switch (index) {
    case GCW_HBRBACKGROUND: return c->wc.hbrBackground;
    case GCW_HCURSOR: return c->wc.hCursor;
    case GCW_HICON: return c->wc.hIcon;
    case GCW_HMODULE: return c->wc.hInstance;
    case GCW_CBWNDEXTRA: return (WORD)c->wc.cbWndExtra;
    case GCW_CBCLSEXTRA: return (WORD)c->wc.cbClsExtra;
    case GCW_STYLE: return (WORD)c->wc.style;
    case GCW_ATOM: return c->atom;
    default: return 0;
    }
}

W16EXPORT WORD SetClassWord(HWND hwnd, int index, WORD value) {
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    UCLASS* c = w->cls;
    WORD old = GetClassWord(hwnd, index);
    if (index >= 0) {
        if ((size_t)index + sizeof(WORD) > c->extra.size()) return 0;
        memcpy(&c->extra[(size_t)index], &value, sizeof value);
        return old;
    }
    switch (index) {
    case GCW_HBRBACKGROUND: c->wc.hbrBackground = value; break;
    case GCW_HCURSOR: c->wc.hCursor = value; break;
    case GCW_HICON: c->wc.hIcon = value; break;
    case GCW_STYLE: c->wc.style = value; break;
    // The module, the atom and the two extra sizes can be read but not set; they end here
    // unchanged, with 0 returned.
    default: return 0;
    }
    return old;
}
