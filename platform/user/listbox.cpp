// The LISTBOX class: single, multiple and extended selection, sorted lists (by string, or by
// WM_COMPAREITEM for owner-drawn lists without strings), owner-drawn fixed and variable items
// (WM_MEASUREITEM, WM_DRAWITEM, WM_DELETEITEM), item data, tab stops, the LB_ messages, and the
// LBN_ notifications a user's clicks and keys cause.
#include <algorithm>
#include <map>
#include "user_private.h"
#include <w16/gdi.h>

namespace {

// Whether text begins with the len characters of prefix, without regard to case.
bool prefix_equal(const char* text, const char* prefix, int len) {
    // Both arguments must hold at least len characters, because exactly that many are copied from
    // each. Cutting both to the same length lets a whole-string compare act as a prefix compare;
    // find checks the length of the item text before it calls this.
    std::string a(text, (size_t)len), b(prefix, (size_t)len);
    return lstrcmpi(a.c_str(), b.c_str()) == 0;
}

// In a list without strings, text stays empty and data holds the value the application added. The
// sel flag counts only in multiple and extended lists, and height only with LBS_OWNERDRAWVARIABLE.
struct ULITEM {
    std::string text;
    DWORD_PTR data = 0;
    bool sel = false;
    int height = 0;
};

// State of one list window. An index of -1 in cur means no selection, while caret, anchor and top
// start at 0 even when the list is empty, so an empty list has to be checked for before they are
// used to index items.
struct ULIST {
    std::vector<ULITEM> items;
    int cur = -1;   // the selection of a single-selection list
    int caret = 0;  // the focus item
    int anchor = 0; // where an extended selection started
    // Index of the first item shown; item positions on screen are worked out by adding up heights
    // from here.
    int top = 0;
    int item_height = 16;
    // Tab stops in pixels, already converted from dialog units by LB_SETTABSTOPS.
    std::vector<int> tabs;
};

// The map is allocated once and never freed, so it outlives static destruction. Indexing it
// creates an entry for an unknown window, which is why listbox_proc checks count before it uses
// one. References to an entry stay valid while other lists come and go, but not once the entry
// itself is erased.
std::map<HWND, ULIST>& lists() {
    static auto* m = new std::map<HWND, ULIST>;
    return *m;
}

DWORD style_of(HWND h) {
    return (DWORD)GetWindowLong(h, GWL_STYLE);
}

bool owner_draw(HWND h) {
    return style_of(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}

// Lists that are not owner-drawn hold strings whatever LBS_HASSTRINGS says; the style matters only
// for owner-drawn ones.
bool has_strings(HWND h) {
    return !owner_draw(h) || (style_of(h) & LBS_HASSTRINGS);
}

bool multi(HWND h) {
    return style_of(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

// Owner-draw messages go to the window the list notifies.
HWND owner_of(HWND h) {
    // When the W16Notify property is set, the list acts on behalf of that window: the messages go
    // to that window's parent, and ctl_type and ctl_id report a combo box and that window's id.
    HWND t = GetProp(h, "W16Notify");
    return t ? GetParent(t) : GetParent(h);
}

UINT ctl_type(HWND h) {
    return GetProp(h, "W16Notify") ? ODT_COMBOBOX : ODT_LISTBOX;
}

UINT ctl_id(HWND h) {
    HWND t = GetProp(h, "W16Notify");
    return (UINT)GetDlgCtrlID(t ? t : h);
}

void notify(HWND h, UINT code) {
    // Focus changes are passed on even without LBS_NOTIFY, and a list with W16Notify passes on
    // every code.
    if ((style_of(h) & LBS_NOTIFY) || code == (UINT)LBN_SETFOCUS || code == (UINT)LBN_KILLFOCUS ||
        GetProp(h, "W16Notify"))
        user_notify(h, code);
}

// An index out of range gets the common height instead of failing. LB_GETITEMHEIGHT depends on
// this, as it passes its index unchecked.
int height_of(const ULIST& l, HWND h, int i) {
    if ((style_of(h) & LBS_OWNERDRAWVARIABLE) && i >= 0 && i < (int)l.items.size())
        return l.items[(size_t)i].height;
    return l.item_height;
}

// Counts the items from top that fit completely. With a client height of 70 and items of 16, four
// fit (64) and a fifth would end at 80, so the result is 4. The result is at least 1, so that
// paging still moves and show_index can end with the item at the top.
int visible_count(const ULIST& l, HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    int n = 0, y = 0;
    for (int i = l.top; i < (int)l.items.size() && y + height_of(l, h, i) <= rc.bottom; ++i, ++n)
        y += height_of(l, h, i);
    return std::max(1, n);
}

void update_scroll(HWND h) {
    ULIST& l = lists()[h];
    if (!(style_of(h) & WS_VSCROLL)) return;
    // With 10 items of which 4 fit, the range is 0 to 6, and position 6 shows items 6 to 9.
    int max = std::max(0, (int)l.items.size() - visible_count(l, h));
    SetScrollRange(h, SB_VERT, 0, max, FALSE);
    SetScrollPos(h, SB_VERT, l.top, TRUE);
}

void redraw(HWND h) {
    // WM_SETREDRAW switches this style bit, so changes made while it is set cause no painting.
    if (!(style_of(h) & LBS_NOREDRAW)) InvalidateRect(h, nullptr, TRUE);
}

// Scrolls as little as needed to show item i. Upwards it can jump straight to i; downwards it
// moves one item at a time and counts again, since variable heights change how many items fit.
void show_index(HWND h, int i) {
    ULIST& l = lists()[h];
    if (i < l.top) l.top = i;
    while (i >= l.top + visible_count(l, h) && l.top < i) ++l.top;
    update_scroll(h);
}

// The sorted place of a new item.
int sorted_place(HWND h, ULIST& l, const ULITEM& it) {
    for (int i = 0; i < (int)l.items.size(); ++i) {
        int c;
        if (has_strings(h)) {
            c = lstrcmpi(it.text.c_str(), l.items[(size_t)i].text.c_str());
        } else {
            // The new item is not in the list yet, so it is passed with index -1 and only its data
            // identifies it. It is the first of the pair, so a negative answer from the owner
            // means that it belongs before item i.
            COMPAREITEMSTRUCT ci{
                ctl_type(h), ctl_id(h), h, (UINT)-1, it.data, (UINT)i, l.items[(size_t)i].data};
            c = (int)SendMessage(owner_of(h), WM_COMPAREITEM, ci.CtlID, (LPARAM)&ci);
        }
        // Only a strictly smaller item stops the scan, so equal items keep the order in which they
        // were added: "b" added to "a", "b", "c" gets index 2.
        if (c < 0) return i;
    }
    return (int)l.items.size();
}

// Returns the index the item got, or LB_ERRSPACE. A position of -1 or one past the end appends.
// Only LB_ADDSTRING asks for sorting; LB_INSERTSTRING keeps the caller's position even in a sorted
// list.
int insert(HWND h, int at, LPARAM lParam, bool sort) {
    ULIST& l = lists()[h];
    // Indexes arrive in messages as signed 16-bit values, so with this limit the last index,
    // 32766, can still be addressed.
    if (l.items.size() >= 32767) {
        notify(h, (UINT)LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    ULITEM it;
    if (has_strings(h))
        it.text = lParam ? (const char*)lParam : "";
    else
        it.data = (DWORD_PTR)lParam;
    if (sort && (style_of(h) & LBS_SORT)) at = sorted_place(h, l, it);
    if (at < 0 || at > (int)l.items.size()) at = (int)l.items.size();
    if (style_of(h) & LBS_OWNERDRAWVARIABLE) {
        // The height starts as the list's common one, so an owner that leaves the structure alone
        // gets that.
        MEASUREITEMSTRUCT mi{ctl_type(h), ctl_id(h),           (UINT)at,
                             0,           (UINT)l.item_height, (DWORD_PTR)lParam};
        SendMessage(owner_of(h), WM_MEASUREITEM, mi.CtlID, (LPARAM)&mi);
        it.height = (int)mi.itemHeight;
    }
    ULIST& l2 = lists()[h];
    l2.items.insert(l2.items.begin() + at, it);
    // Keeps the selection on the same item: with cur at 3, an insertion at 3 makes it 4 and an
    // insertion at 4 leaves it. No selection (-1) stays -1, because at is never negative here.
    if (l2.cur >= at) ++l2.cur;
    update_scroll(h);
    redraw(h);
    return at;
}

// The caller must pass a valid index and must update the scroll bar and repaint afterwards; this
// lets the loops that empty a list do without either for each item.
void delete_item(HWND h, int i) {
    ULIST& l = lists()[h];
    if (owner_draw(h)) {
        // Sent while the item is still in the list, so the owner can release whatever its data
        // refers to.
        DELETEITEMSTRUCT di{ctl_type(h), ctl_id(h), (UINT)i, h, l.items[(size_t)i].data};
        SendMessage(owner_of(h), WM_DELETEITEM, di.CtlID, (LPARAM)&di);
    }
    ULIST& l2 = lists()[h];
    // The owner ran code during WM_DELETEITEM and may have changed the list, so the index is
    // checked again before the erase.
    if (i >= (int)l2.items.size()) return;
    l2.items.erase(l2.items.begin() + i);
    // Deleting the selected item leaves no selection; deleting one before it shifts the index, so
    // cur 5 becomes 4 when item 2 goes.
    if (l2.cur == i)
        l2.cur = -1;
    else if (l2.cur > i)
        --l2.cur;
    if (l2.caret >= (int)l2.items.size()) l2.caret = std::max(0, (int)l2.items.size() - 1);
    if (l2.top >= (int)l2.items.size()) l2.top = std::max(0, (int)l2.items.size() - 1);
}

// Searches from the item after start, wraps round, and tries start itself last: with 5 items and
// start 3 the order is 4, 0, 1, 2, 3. A negative start searches from the first item. In a list
// without strings, s is not read as text but compared as a value with the item data.
int find(const ULIST& l, HWND h, int start, LPCSTR s, bool exact) {
    int n = (int)l.items.size();
    if (n == 0) return LB_ERR;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        if (start < 0) i = k - 1;
        if (!has_strings(h)) {
            if (l.items[(size_t)i].data == (DWORD_PTR)s) return i;
            continue;
        }
        const std::string& t = l.items[(size_t)i].text;
        int len = lstrlen(s);
        if (exact ? lstrcmpi(t.c_str(), s) == 0
                  : (int)t.size() >= len && prefix_equal(t.c_str(), s, len))
            return i;
    }
    return LB_ERR;
}

// Adds up heights from top until they pass y: with top 5 and items of 16, y 20 gives item 6. A
// point below the last item gives -1.
int index_at(HWND h, int y) {
    ULIST& l = lists()[h];
    int at = 0;
    for (int i = l.top; i < (int)l.items.size(); ++i) {
        at += height_of(l, h, i);
        if (y < at) return i;
    }
    return -1;
}

RECT item_rect(HWND h, int i) {
    ULIST& l = lists()[h];
    RECT rc;
    GetClientRect(h, &rc);
    int y = 0;
    // Positions are relative to top, so an item scrolled off above gets a negative one: with top 5
    // and items of 16, item 7 starts at 32 and item 3 at -32.
    for (int k = l.top; k < i; ++k) y += height_of(l, h, k);
    if (i < l.top)
        for (int k = i; k < l.top; ++k) y -= height_of(l, h, k);
    return RECT{0, y, rc.right, y + height_of(l, h, i)};
}

// Selects for a click or a key on item i, by the list's selection kind and the shift state.
void select_for_user(HWND h, int i, bool toggle, bool range) {
    ULIST& l = lists()[h];
    // This also drops an index out of range that an owner returned from WM_VKEYTOITEM or
    // WM_CHARTOITEM.
    if (i < 0 || i >= (int)l.items.size()) return;
    DWORD st = style_of(h);
    // This style is tested first and so wins if both are set. Without toggle only the caret moves,
    // though the notification is still sent.
    if (st & LBS_MULTIPLESEL) {
        if (toggle) l.items[(size_t)i].sel = !l.items[(size_t)i].sel;
    } else if (st & LBS_EXTENDEDSEL) {
        // A range replaces the whole selection and leaves the anchor where it is, so the next
        // range turns on the same item: with anchor 4, item 2 selects 2 to 4, and then item 6
        // selects 4 to 6.
        if (range) {
            for (auto& it : l.items) it.sel = false;
            for (int k = std::min(l.anchor, i); k <= std::max(l.anchor, i); ++k)
                l.items[(size_t)k].sel = true;
        } else if (toggle) {
            l.items[(size_t)i].sel = !l.items[(size_t)i].sel;
            l.anchor = i;
        } else {
            for (auto& it : l.items) it.sel = false;
            l.items[(size_t)i].sel = true;
            l.anchor = i;
        }
    } else {
        l.cur = i;
    }
    l.caret = i;
    show_index(h, i);
    redraw(h);
    // Sent last, so that an owner asking for the selection in its handler sees the new state.
    // LB_SETCURSEL and LB_SETSEL do not pass through here and send nothing.
    notify(h, LBN_SELCHANGE);
}

void draw_item(HWND h, HDC hdc, int i, const RECT& r, bool focused) {
    ULIST& l = lists()[h];
    const ULITEM& it = l.items[(size_t)i];
    bool sel = multi(h) ? it.sel : l.cur == i;
    // The owner draws the whole item, including highlight and focus, from the state bits; nothing
    // below runs for it.
    if (owner_draw(h)) {
        UINT state = (sel ? ODS_SELECTED : 0) | (focused && l.caret == i ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
        DRAWITEMSTRUCT di{ctl_type(h), ctl_id(h), (UINT)i, ODA_DRAWENTIRE, state,
                          h,           hdc,       r,       it.data};
        SendMessage(owner_of(h), WM_DRAWITEM, di.CtlID, (LPARAM)&di);
        return;
    }
    if (sel) FillRect(hdc, &r, user_sys_brush(COLOR_HIGHLIGHT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(!IsWindowEnabled(h) ? COLOR_GRAYTEXT
                                  : sel               ? COLOR_HIGHLIGHTTEXT
                                                      : COLOR_WINDOWTEXT));
    if ((style_of(h) & LBS_USETABSTOPS) && !l.tabs.empty())
        TabbedTextOut(hdc, r.left + 2, r.top, it.text.c_str(), (int)it.text.size(),
                      (int)l.tabs.size(), l.tabs.data(), r.left + 2);
    else
        TextOut(hdc, r.left + 2, r.top, it.text.c_str(), (int)it.text.size());
    if (focused && l.caret == i) DrawFocusRect(hdc, &r);
}

void paint(HWND h, HDC hdc) {
    ULIST& l = lists()[h];
    RECT rc;
    GetClientRect(h, &rc);
    // The owner may supply the background brush; a null answer falls back to the window colour.
    // The brush fills the whole client area before the items are drawn over it.
    auto bg = (HBRUSH)SendMessage(owner_of(h), WM_CTLCOLOR, hdc, MAKELPARAM(h, CTLCOLOR_LISTBOX));
    if (!bg) bg = user_sys_brush(COLOR_WINDOW);
    FillRect(hdc, &rc, bg);
    UWND* w = user_wnd(h);
    HGDIOBJ oldf = SelectObject(hdc, w && w->font ? w->font : GetStockObject(SYSTEM_FONT));
    bool focused = GetFocus() == h;
    int y = 0;
    // Unlike visible_count, this includes an item that is only partly visible at the bottom.
    for (int i = l.top; i < (int)l.items.size() && y < rc.bottom; ++i) {
        RECT r{0, y, rc.right, y + height_of(l, h, i)};
        draw_item(h, hdc, i, r, focused);
        y = r.bottom;
    }
    SelectObject(hdc, oldf);
}

void key_down(HWND h, UINT vk) {
    ULIST& l = lists()[h];
    if (style_of(h) & LBS_WANTKEYBOARDINPUT) {
        LRESULT r = SendMessage(owner_of(h), WM_VKEYTOITEM, vk, MAKELPARAM(h, l.caret));
        // An answer of -2 means the owner has dealt with the key, an index selects that item, and
        // -1 goes on to the normal handling below.
        if (r == -2) return;
        if (r >= 0) {
            select_for_user(h, (int)r, false, false);
            return;
        }
    }
    int n = (int)l.items.size();
    if (n == 0) return;
    int page = visible_count(l, h);
    int at = multi(h) ? l.caret : (l.cur < 0 ? 0 : l.cur);
    int to;
    switch (vk) {
    case VK_UP: to = at - 1; break;
    // Without a selection, at is already 0, so adding 1 would skip the first item.
    case VK_DOWN: to = l.cur < 0 && !multi(h) ? 0 : at + 1; break;
    case VK_PRIOR: to = at - page; break;
    case VK_NEXT: to = at + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_SPACE:
        if (style_of(h) & LBS_MULTIPLESEL) select_for_user(h, l.caret, true, false);
        return;
    default: return;
    }
    // Moves past either end stop there: from item 2 with a page of 5, VK_PRIOR gives -3, which
    // becomes 0.
    to = std::clamp(to, 0, n - 1);
    // Here the arrow keys move only the caret, without notification; VK_SPACE changes the
    // selection.
    if (style_of(h) & LBS_MULTIPLESEL) {
        l.caret = to;
        show_index(h, to);
        redraw(h);
        return;
    }
    select_for_user(h, to, false, GetKeyState(VK_SHIFT) < 0);
}

// Declared early because LB_SELECTSTRING calls back into the window procedure.
LRESULT listbox_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

LRESULT list_message(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    ULIST& l = lists()[h];
    int n = (int)l.items.size();
    // The index is the signed low word of wParam, so 0xFFFF becomes -1. Messages that use wParam
    // for something else, such as LB_SETSEL, must not rely on i or valid.
    int i = (int)(SHORT)wParam;
    bool valid = i >= 0 && i < n;
    switch (msg) {
    case LB_ADDSTRING: return insert(h, -1, lParam, true);
    case LB_INSERTSTRING: return insert(h, i, lParam, false);
    case LB_DELETESTRING:
        if (!valid) return LB_ERR;
        delete_item(h, i);
        update_scroll(h);
        redraw(h);
        // Counted afresh, since n dates from before the deletion.
        return (LRESULT)lists()[h].items.size();
    case LB_RESETCONTENT:
        while (!lists()[h].items.empty()) delete_item(h, (int)lists()[h].items.size() - 1);
        lists()[h].top = lists()[h].caret = 0;
        lists()[h].cur = -1;
        update_scroll(h);
        redraw(h);
        return 0;
    case LB_SETCURSEL:
        if (multi(h)) return LB_ERR;
        // An invalid index, -1 included, clears the selection and returns LB_ERR, so that result
        // does not mean that nothing changed.
        l.cur = valid ? i : -1;
        if (valid) {
            l.caret = i;
            show_index(h, i);
        }
        redraw(h);
        return valid ? i : LB_ERR;
    case LB_GETCURSEL: return multi(h) ? (n ? l.caret : LB_ERR) : l.cur;
    case LB_SETSEL: {
        if (!multi(h)) return LB_ERR;
        // The index is in lParam and the new state in wParam; index -1 applies the state to every
        // item.
        int k = (int)(SHORT)LOWORD(lParam);
        if (k == -1) {
            for (auto& it : l.items) it.sel = wParam != 0;
        } else if (k >= 0 && k < n) {
            l.items[(size_t)k].sel = wParam != 0;
        } else {
            return LB_ERR;
        }
        redraw(h);
        return 0;
    }
    case LB_GETSEL:
        if (!valid) return LB_ERR;
        return multi(h) ? (l.items[(size_t)i].sel ? 1 : 0) : (l.cur == i ? 1 : 0);
    case LB_GETSELCOUNT: {
        if (!multi(h)) return LB_ERR;
        return std::count_if(l.items.begin(), l.items.end(),
                             [](const ULITEM& it) { return it.sel; });
    }
    case LB_GETSELITEMS: {
        if (!multi(h) || !lParam) return LB_ERR;
        auto* out = (int*)lParam;
        int k = 0;
        // Writes no more than wParam indexes, in ascending order, and returns how many were
        // written.
        for (int j = 0; j < n && k < (int)wParam; ++j)
            if (l.items[(size_t)j].sel) out[k++] = j;
        return k;
    }
    case LB_SELITEMRANGE: {
        if (!multi(h)) return LB_ERR;
        // Both ends are included and cut to the list: 2 to 100 in a list of 10 sets items 2 to 9.
        // In an empty list b is -1 and the loop does not run.
        int a = std::max(0, (int)LOWORD(lParam)), b = std::min(n - 1, (int)HIWORD(lParam));
        for (int j = a; j <= b; ++j) l.items[(size_t)j].sel = wParam != 0;
        redraw(h);
        return 0;
    }
    case LB_GETTEXT:
        if (!valid || !lParam) return LB_ERR;
        if (!has_strings(h)) {
            *(DWORD_PTR*)lParam = l.items[(size_t)i].data;
            return sizeof(DWORD_PTR);
        }
        // The copy includes the terminating null, so the buffer needs one character more than
        // LB_GETTEXTLEN reports.
        lstrcpy((LPSTR)lParam, l.items[(size_t)i].text.c_str());
        return (LRESULT)l.items[(size_t)i].text.size();
    case LB_GETTEXTLEN:
        if (!valid) return LB_ERR;
        return has_strings(h) ? (LRESULT)l.items[(size_t)i].text.size()
                              : (LRESULT)sizeof(DWORD_PTR);
    case LB_GETCOUNT: return n;
    case LB_FINDSTRING: return find(l, h, i, (LPCSTR)lParam, false);
    case LB_FINDSTRINGEXACT: return find(l, h, i, (LPCSTR)lParam, true);
    case LB_SELECTSTRING: {
        if (multi(h)) return LB_ERR;
        int k = find(l, h, i, (LPCSTR)lParam, false);
        // Gives the same caret move and scrolling as LB_SETCURSEL; the result is the index found
        // or LB_ERR, in which case the old selection stays.
        if (k >= 0) listbox_proc(h, LB_SETCURSEL, (WPARAM)k, 0);
        return k;
    }
    case LB_GETTOPINDEX: return l.top;
    case LB_SETTOPINDEX:
        if (!valid) return LB_ERR;
        l.top = i;
        update_scroll(h);
        redraw(h);
        return 0;
    case LB_GETITEMRECT: {
        if (!valid || !lParam) return LB_ERR;
        *(RECT*)lParam = item_rect(h, i);
        return 0;
    }
    case LB_GETITEMDATA: return valid ? (LRESULT)l.items[(size_t)i].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid) return LB_ERR;
        l.items[(size_t)i].data = (DWORD_PTR)lParam;
        return 0;
    case LB_SETCARETINDEX:
        if (!valid) return LB_ERR;
        l.caret = i;
        show_index(h, i);
        redraw(h);
        return 0;
    case LB_GETCARETINDEX: return l.caret;
    case LB_SETITEMHEIGHT:
        // Variable lists set the height of one item; in other lists the index is ignored and the
        // height applies to all items.
        if (style_of(h) & LBS_OWNERDRAWVARIABLE) {
            if (!valid) return LB_ERR;
            l.items[(size_t)i].height = (int)LOWORD(lParam);
        } else {
            l.item_height = (int)LOWORD(lParam);
        }
        update_scroll(h);
        redraw(h);
        return 0;
    case LB_GETITEMHEIGHT: return height_of(l, h, i);
    case LB_SETTABSTOPS: {
        l.tabs.clear();
        int bx = LOWORD(GetDialogBaseUnits());
        auto* stops = (const int*)lParam;
        // With no stops given, one is stored, which TabbedTextOut repeats at even distances; a
        // base width of 8 makes it 32 pixels.
        if (wParam == 0) l.tabs.push_back(2 * bx * 8 / 4);
        // Stops come in dialog units, quarters of the base width: with a width of 8, stop 32
        // becomes 64 pixels.
        for (int k = 0; stops && k < (int)wParam; ++k) l.tabs.push_back(stops[k] * bx / 4);
        return TRUE;
    }
    case LB_DIR: return user_dir_fill(h, LB_ADDSTRING, (UINT)wParam, (LPCSTR)lParam);
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

LRESULT listbox_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // Creates the entry for this window; the font height serves until an owner or
        // LB_SETITEMHEIGHT sets another.
        ULIST& l = lists()[h];
        l.item_height = user_font_height(h, 0);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    // Covers messages before WM_NCCREATE and after WM_NCDESTROY, which would otherwise create an
    // empty entry through the index operator.
    if (!lists().count(h)) return DefWindowProc(h, msg, wParam, lParam);
    if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT)
        return list_message(h, msg, wParam, lParam);
    ULIST& l = lists()[h];
    switch (msg) {
    case WM_CREATE:
        // Fixed lists ask for the height once, at creation; variable ones ask in insert for each
        // item.
        if (style_of(h) & LBS_OWNERDRAWFIXED) {
            MEASUREITEMSTRUCT mi{ctl_type(h), ctl_id(h), 0, 0, (UINT)l.item_height, 0};
            SendMessage(owner_of(h), WM_MEASUREITEM, mi.CtlID, (LPARAM)&mi);
            lists()[h].item_height = (int)mi.itemHeight;
        }
        update_scroll(h);
        return 0;
    case WM_NCDESTROY:
        while (!lists()[h].items.empty()) delete_item(h, (int)lists()[h].items.size() - 1);
        // The reference l points into this entry, so it must not be used after the erase.
        lists().erase(h);
        return DefWindowProc(h, msg, wParam, lParam);
    // Makes a dialog leave arrow keys and characters to the list instead of using them to move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        // Focus comes first, so the owner gets LBN_SETFOCUS before LBN_SELCHANGE.
        if (GetFocus() != h) SetFocus(h);
        int i = index_at(h, (SHORT)HIWORD(lParam));
        if (i >= 0)
            select_for_user(h, i, (style_of(h) & LBS_MULTIPLESEL) || (wParam & MK_CONTROL),
                            (wParam & MK_SHIFT) != 0);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (index_at(h, (SHORT)HIWORD(lParam)) >= 0) notify(h, LBN_DBLCLK);
        return 0;
    case WM_KEYDOWN: key_down(h, (UINT)wParam); return 0;
    case WM_CHAR: {
        if (!has_strings(h)) {
            LRESULT r = SendMessage(owner_of(h), WM_CHARTOITEM, wParam, MAKELPARAM(h, l.caret));
            if (r >= 0) select_for_user(h, (int)r, false, false);
            return 0;
        }
        char prefix[2] = {(char)wParam, 0};
        // The search starts after the current item, so typing the same letter again steps through
        // the items that begin with it and then wraps.
        int i = find(l, h, multi(h) ? l.caret : l.cur, prefix, false);
        if (i >= 0) select_for_user(h, i, false, false);
        return 0;
    }
    case WM_VSCROLL: {
        int page = visible_count(l, h), max = std::max(0, (int)l.items.size() - page);
        int top = l.top;
        switch (wParam) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = (SHORT)LOWORD(lParam); break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = max; break;
        default: return 0;
        }
        // Every scroll request ends here, so stepping or paging past an end stops at the first
        // item or at the last full page.
        l.top = std::clamp(top, 0, max);
        update_scroll(h);
        redraw(h);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        redraw(h);
        notify(h, msg == WM_SETFOCUS ? (UINT)LBN_SETFOCUS : (UINT)LBN_KILLFOCUS);
        return 0;
    case WM_SETFONT: {
        if (UWND* w = user_wnd(h)) w->font = (HFONT)wParam;
        // Owner-drawn lists keep the height they were given, whatever the font.
        if (!owner_draw(h)) l.item_height = user_font_height(h, (HFONT)wParam);
        if (lParam) redraw(h);
        return 0;
    }
    case WM_SETREDRAW: {
        LONG_PTR st = GetWindowLong(h, GWL_STYLE);
        SetWindowLong(h, GWL_STYLE, wParam ? st & ~LBS_NOREDRAW : st | LBS_NOREDRAW);
        // Nothing was invalidated through redraw while it was off, so the whole list is repainted
        // now.
        if (wParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    default: return user_control_default(h, msg, wParam, lParam, paint);
    }
}

} // namespace

void user_listbox_register() {
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, and with it LBN_DBLCLK.
    user_control_register("LISTBOX", listbox_proc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW);
}
