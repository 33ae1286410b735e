// Menus: menu bars and popups as item lists with their flags, the calls that build and query
// them (by command, searching sub-menus, or by position), LoadMenu from a module's menu table,
// and the menu bars of windows (tracking a menu is in menutrack.cpp).
#include "user_private.h"
#include <w16/impl/handles.h>
#include <w16/impl/testapi.h>

namespace {

struct UMENUITEM {
    UINT flags = 0;
    UINT id = 0;           // the command, or the sub-menu of an MF_POPUP item
    std::string text;      // MF_STRING items
    LPCSTR data = nullptr; // MF_BITMAP and MF_OWNERDRAW items: the value given
};

struct UMENU {
    HMENU h = 0;
    bool popup = false;
    std::vector<UMENUITEM> items;
};

struct MenuState {
    w16::HandleTable<UMENU> table{w16::HT_MENU_FIRST, w16::HT_MENU_STEP, w16::HT_MENU_COUNT};
    std::vector<std::pair<HWND, HMENU>> system_menus;
};

MenuState& ms() {
    static MenuState* s = new MenuState;
    return *s;
}

UMENU* menu_of(HMENU h) {
    return h ? ms().table.get(h) : nullptr;
}

HMENU make(bool popup) {
    auto* m = new UMENU;
    m->popup = popup;
    m->h = ms().table.add(m);
    if (!m->h) {
        delete m;
        return 0;
    }
    return m->h;
}

// The item a position or command names; by command the sub-menus are searched too.
UMENUITEM* find_item(UMENU* m, UINT pos, UINT flags, UMENU** owner, size_t* index, int depth = 0) {
    if (!m || depth > 16) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (pos >= m->items.size()) return nullptr;
        if (owner) *owner = m;
        if (index) *index = pos;
        return &m->items[pos];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        UMENUITEM& it = m->items[i];
        if (it.flags & MF_POPUP) {
            if (UMENUITEM* f =
                    find_item(menu_of((HMENU)it.id), pos, flags, owner, index, depth + 1))
                return f;
        } else if (it.id == pos && !(it.flags & MF_SEPARATOR)) {
            if (owner) *owner = m;
            if (index) *index = i;
            return &it;
        }
    }
    return nullptr;
}

UMENUITEM make_item(UINT flags, UINT id, LPCSTR item) {
    UMENUITEM it;
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE | MF_HILITE);
    it.id = id;
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        it.data = item;
    } else if (!(flags & MF_SEPARATOR) && item) {
        it.text = item;
    }
    if (flags & MF_SEPARATOR) it.id = 0;
    return it;
}

// Builds one level of a menu table into m; answers false when the table ends before MF_END.
bool load_level(const W16MENUITEMDEF* items, size_t n, size_t* i, HMENU m, int depth) {
    if (depth > 16) return false;
    while (*i < n) {
        const W16MENUITEMDEF& d = items[(*i)++];
        UINT flags = d.flags & ~MF_END;
        if (flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            if (!load_level(items, n, i, sub, depth + 1)) {
                DestroyMenu(sub);
                return false;
            }
            AppendMenu(m, flags, sub, d.text);
        } else {
            AppendMenu(m, flags, d.id, d.text);
        }
        if (d.flags & MF_END) return true;
    }
    return false;
}

HMENU load_table(const W16MENUITEMDEF* items, size_t n) {
    if (!items || n == 0) return 0;
    HMENU m = CreateMenu();
    size_t i = 0;
    if (!load_level(items, n, &i, m, 0)) {
        DestroyMenu(m);
        return 0;
    }
    return m;
}

} // namespace

void user_menus_session_end() {
    std::vector<HMENU> all;
    ms().table.each([&](uint16_t h, UMENU*) { all.push_back(h); });
    for (HMENU h : all) {
        UMENU* m = ms().table.remove(h);
        delete m;
    }
    ms().system_menus.clear();
}

W16EXPORT HMENU CreateMenu(void) {
    return make(false);
}

W16EXPORT HMENU CreatePopupMenu(void) {
    return make(true);
}

// Destroys the menu and its sub-menus.
W16EXPORT BOOL DestroyMenu(HMENU menu) {
    UMENU* m = menu_of(menu);
    if (!m) return FALSE;
    ms().table.remove(menu);
    for (auto& it : m->items)
        if (it.flags & MF_POPUP) DestroyMenu((HMENU)it.id);
    delete m;
    return TRUE;
}

W16EXPORT BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR item) {
    UMENU* m = menu_of(menu);
    if (!m) return FALSE;
    if ((flags & MF_POPUP) && !menu_of((HMENU)id)) return FALSE;
    m->items.push_back(make_item(flags, id, item));
    return TRUE;
}

// Inserts before the item named by pos; a position past the end appends.
W16EXPORT BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT id, LPCSTR item) {
    UMENU* m = menu_of(menu);
    if (!m) return FALSE;
    if ((flags & MF_POPUP) && !menu_of((HMENU)id)) return FALSE;
    UMENU* owner = m;
    size_t index = m->items.size();
    if (!(flags & MF_BYPOSITION) || pos < m->items.size()) {
        if (!find_item(m, pos, flags, &owner, &index)) {
            if (!(flags & MF_BYPOSITION) && pos != 0xFFFF) return FALSE;
            owner = m;
            index = m->items.size();
        }
    }
    owner->items.insert(owner->items.begin() + (long)index, make_item(flags, id, item));
    return TRUE;
}

W16EXPORT BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT id, LPCSTR item) {
    UMENUITEM* it = find_item(menu_of(menu), pos, flags, nullptr, nullptr);
    if (!it) return FALSE;
    if ((it->flags & MF_POPUP) && (!(flags & MF_POPUP) || it->id != id)) DestroyMenu((HMENU)it->id);
    *it = make_item(flags, id, item);
    return TRUE;
}

W16EXPORT BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) {
    UMENU* owner;
    size_t index;
    if (!find_item(menu_of(menu), pos, flags, &owner, &index)) return FALSE;
    owner->items.erase(owner->items.begin() + (long)index);
    return TRUE;
}

// As RemoveMenu, but a sub-menu is destroyed too.
W16EXPORT BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) {
    UMENU* owner;
    size_t index;
    UMENUITEM* it = find_item(menu_of(menu), pos, flags, &owner, &index);
    if (!it) return FALSE;
    if (it->flags & MF_POPUP) DestroyMenu((HMENU)it->id);
    owner->items.erase(owner->items.begin() + (long)index);
    return TRUE;
}

// Answers the previous check state (MF_CHECKED or MF_UNCHECKED), -1 for no such item.
W16EXPORT int CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    UMENUITEM* it = find_item(menu_of(menu), id, flags, nullptr, nullptr);
    if (!it) return -1;
    int old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

// Answers the previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), -1 for no such item.
W16EXPORT int EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    UMENUITEM* it = find_item(menu_of(menu), id, flags, nullptr, nullptr);
    if (!it) return -1;
    int old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

// The item's flags; for a sub-menu, its item count in the high byte. 0xFFFF for no such item.
W16EXPORT UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    UMENUITEM* it = find_item(menu_of(menu), id, flags, nullptr, nullptr);
    if (!it) return 0xFFFF;
    if (it->flags & MF_POPUP) {
        UMENU* sub = menu_of((HMENU)it->id);
        UINT n = sub ? (UINT)sub->items.size() : 0;
        return (UINT)((n << 8) | (it->flags & 0xFF));
    }
    return it->flags;
}

W16EXPORT HMENU GetSubMenu(HMENU menu, int pos) {
    UMENU* m = menu_of(menu);
    if (!m || pos < 0 || (size_t)pos >= m->items.size()) return 0;
    const UMENUITEM& it = m->items[(size_t)pos];
    return (it.flags & MF_POPUP) ? (HMENU)it.id : 0;
}

W16EXPORT int GetMenuItemCount(HMENU menu) {
    UMENU* m = menu_of(menu);
    return m ? (int)m->items.size() : -1;
}

// The command of the item at pos; 0xFFFF for a sub-menu or no item.
W16EXPORT UINT GetMenuItemID(HMENU menu, int pos) {
    UMENU* m = menu_of(menu);
    if (!m || pos < 0 || (size_t)pos >= m->items.size()) return 0xFFFF;
    const UMENUITEM& it = m->items[(size_t)pos];
    return (it.flags & MF_POPUP) ? 0xFFFF : it.id;
}

W16EXPORT int GetMenuString(HMENU menu, UINT id, LPSTR out, int size, UINT flags) {
    UMENUITEM* it = find_item(menu_of(menu), id, flags, nullptr, nullptr);
    if (!it || !out || size <= 0) return 0;
    lstrcpyn(out, it->text.c_str(), size);
    return lstrlen(out);
}

W16EXPORT BOOL HiliteMenuItem(HWND, HMENU menu, UINT id, UINT flags) {
    UMENUITEM* it = find_item(menu_of(menu), id, flags, nullptr, nullptr);
    if (!it) return FALSE;
    it->flags = (it->flags & ~MF_HILITE) | (flags & MF_HILITE);
    return TRUE;
}

W16EXPORT BOOL SetMenu(HWND hwnd, HMENU menu) {
    UWND* w = user_wnd(hwnd);
    if (!w || (w->style & WS_CHILD) || (menu && !menu_of(menu))) return FALSE;
    w->menu = menu;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

W16EXPORT HMENU GetMenu(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

W16EXPORT void DrawMenuBar(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    if (w) user_invalidate_window(w, &w->win, false, false, true);
}

// The window's system menu, made on first use with the standard commands.
W16EXPORT HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    auto& v = ms().system_menus;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].first == hwnd) {
            if (!revert && menu_of(v[i].second)) return v[i].second;
            DestroyMenu(v[i].second);
            v.erase(v.begin() + (long)i);
            break;
        }
    if (revert || !IsWindow(hwnd)) return 0;
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
    v.push_back({hwnd, m});
    return m;
}

// Builds the menu from the module's RT_MENU table; 0 when there is none or it is damaged.
W16EXPORT HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
    HRSRC r = FindResource(inst, name, RT_MENU);
    if (!r) return 0;
    DWORD size = SizeofResource(inst, r);
    HGLOBAL g = LoadResource(inst, r);
    auto* items = (const W16MENUITEMDEF*)LockResource(g);
    HMENU m = load_table(items, size / sizeof(W16MENUITEMDEF));
    GlobalUnlock(g);
    FreeResource(g);
    return m;
}

W16EXPORT HMENU LoadMenuIndirect(const void* menu_template) {
    return load_table((const W16MENUITEMDEF*)menu_template, 4096);
}
