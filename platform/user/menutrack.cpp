// Tracked menus: a popup menu (TrackPopupMenu's, or one of a menu bar) shown as a window of the
// 3.1 look with its sub-menus opened beside it, chosen by the keyboard and mouse input the loop
// takes or by the test API's answer, with WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT and the
// WM_COMMAND that Windows sends meanwhile.
#include <cctype>
#include <deque>
#include "user_private.h"
#include <w16/gdi.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>

namespace {

const char k_popup_class[] = "#32768";
const int k_check_margin = 16; // the column of check marks, left of the text
const int k_arrow_margin = 16; // the column of sub-menu arrows, right of the text
const int k_accel_gap = 16;    // between the text and the shortcut after its tab

struct ROW {
    int top, bottom; // client coordinates of the popup window
};

// One open popup: its menu, its window, the item selected (-1: none) and its layout.
struct LEVEL {
    HMENU menu = 0;
    HWND wnd = 0;
    int sel = -1;
    std::vector<ROW> rows;
    int accel_x = 0;
};

struct TRACK {
    HWND owner = 0;
    HTASK task = 0;
    HMENU bar = 0;     // the menu bar tracked; 0 for TrackPopupMenu
    int bar_item = -1; // the bar item selected
    std::vector<LEVEL> levels;
    bool done = false;
    UINT chosen = 0;
};

struct TrackState {
    std::deque<UINT> answers;
    TRACK* cur = nullptr;
};

TrackState& ts() {
    static TrackState* s = new TrackState;
    return *s;
}

UINT item_state(HMENU m, int i) {
    return GetMenuState(m, (UINT)i, MF_BYPOSITION);
}

bool is_separator(HMENU m, int i) {
    UINT f = item_state(m, i);
    return f != 0xFFFF && !(f & MF_POPUP) && (f & MF_SEPARATOR);
}

bool is_grayed(HMENU m, int i) {
    return (item_state(m, i) & (MF_GRAYED | MF_DISABLED)) != 0;
}

std::string item_text(HMENU m, int i) {
    char text[256];
    GetMenuString(m, (UINT)i, text, sizeof text, MF_BYPOSITION);
    return text;
}

// The item's mnemonic: the character after its single '&', upper-cased; 0 for none.
int mnemonic(HMENU m, int i) {
    std::string t = item_text(m, i);
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k] != '&') continue;
        if (t[k + 1] != '&') return toupper((unsigned char)t[k + 1]);
        ++k;
    }
    return 0;
}

// The screen DC with the system font that menus are measured and drawn in.
HDC menu_dc(HWND hwnd, HGDIOBJ* old) {
    HDC hdc = hwnd ? GetDC(hwnd) : GetDC(0);
    if (hdc) *old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    return hdc;
}

int text_width(HDC hdc, const std::string& s) {
    RECT r{0, 0, 1000, 100};
    DrawText(hdc, s.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
}

// Lays a popup out: the rows of its items and the window size, border included.
SIZE layout(LEVEL* l) {
    HGDIOBJ old = 0;
    HDC hdc = menu_dc(0, &old);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int item_h = tm.tmHeight + 2, sep_h = tm.tmHeight / 2;
    int text_w = 0, accel_w = 0, y = 0;
    int n = GetMenuItemCount(l->menu);
    l->rows.clear();
    for (int i = 0; i < n; ++i) {
        int h = is_separator(l->menu, i) ? sep_h : item_h;
        l->rows.push_back(ROW{y, y + h});
        y += h;
        std::string t = item_text(l->menu, i);
        size_t tab = t.find('\t');
        int tw = text_width(hdc, t.substr(0, tab));
        if (tw > text_w) text_w = tw;
        if (tab != std::string::npos) {
            int aw = text_width(hdc, t.substr(tab + 1));
            if (aw > accel_w) accel_w = aw;
        }
    }
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    l->accel_x = k_check_margin + text_w + k_accel_gap;
    int cx = k_check_margin + text_w + (accel_w ? k_accel_gap + accel_w : 0) + k_arrow_margin;
    return SIZE{cx + 2, y + 2};
}

void fill(HDC hdc, int l, int t, int r, int b, int color) {
    RECT rc{l, t, r, b};
    FillRect(hdc, &rc, user_sys_brush(color));
}

// A check mark in the colour, its box the check column of the row.
void draw_check(HDC hdc, int left, int top, int bottom, int color) {
    int x = left + (k_check_margin - 7) / 2, y = (top + bottom) / 2 - 3;
    for (int i = 0; i < 3; ++i) fill(hdc, x + i, y + 2 + i, x + i + 1, y + 5 + i, color);
    for (int i = 0; i < 4; ++i) fill(hdc, x + 3 + i, y + 3 - i, x + 4 + i, y + 6 - i, color);
}

// One item in its row: the highlight when selected, a separator's line, the check, the text with
// its shortcut, grey when grayed, and the arrow of a sub-menu.
void paint_item(HDC hdc, const LEVEL& l, int i, int width) {
    const ROW& row = l.rows[(size_t)i];
    bool sel = l.sel == i;
    fill(hdc, 0, row.top, width, row.bottom, sel ? COLOR_HIGHLIGHT : COLOR_MENU);
    if (is_separator(l.menu, i)) {
        int mid = (row.top + row.bottom) / 2;
        fill(hdc, 0, mid, width, mid + 1, COLOR_WINDOWFRAME);
        return;
    }
    UINT state = item_state(l.menu, i);
    int color = (state & MF_GRAYED) ? COLOR_GRAYTEXT : sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    if (state & MF_CHECKED) draw_check(hdc, 0, row.top, row.bottom, color);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(color));
    std::string t = item_text(l.menu, i);
    size_t tab = t.find('\t');
    RECT tr{k_check_margin, row.top, width - k_arrow_margin, row.bottom};
    DrawText(hdc, t.substr(0, tab).c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (tab != std::string::npos) {
        RECT ar{l.accel_x, row.top, width - k_arrow_margin, row.bottom};
        DrawText(hdc, t.substr(tab + 1).c_str(), -1, &ar, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    if (state & MF_POPUP)
        user_draw_arrow(hdc, RECT{width - k_arrow_margin, row.top, width, row.bottom}, 2, color);
}

LEVEL* level_of(HWND hwnd) {
    TRACK* t = ts().cur;
    if (!t) return nullptr;
    for (auto& l : t->levels)
        if (l.wnd == hwnd) return &l;
    return nullptr;
}

LRESULT popup_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        LEVEL* l = level_of(h);
        if (hdc && l) {
            HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
            fill(hdc, 0, 0, rc.right, rc.bottom, COLOR_MENU);
            for (size_t i = 0; i < l->rows.size(); ++i) paint_item(hdc, *l, (int)i, rc.right);
            SelectObject(hdc, old);
        }
        EndPaint(h, &ps);
        return 0;
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

void repaint_item(const LEVEL& l, int i) {
    if (i < 0 || (size_t)i >= l.rows.size() || !IsWindow(l.wnd)) return;
    RECT r;
    GetClientRect(l.wnd, &r);
    r.top = l.rows[(size_t)i].top;
    r.bottom = l.rows[(size_t)i].bottom;
    InvalidateRect(l.wnd, &r, FALSE);
    UpdateWindow(l.wnd);
}

// WM_MENUSELECT for an item: wParam its command (a sub-menu: its handle), then its flags and menu.
void send_select(TRACK* t, HMENU m, int i, bool mouse) {
    UINT state = item_state(m, i);
    UINT flags = (state & MF_POPUP) ? (state & 0xFF) : state;
    WPARAM id = (state & MF_POPUP) ? (WPARAM)GetSubMenu(m, i) : GetMenuItemID(m, i);
    flags |= MF_HILITE | (mouse ? MF_MOUSESELECT : 0);
    SendMessage(t->owner, WM_MENUSELECT, id, MAKELPARAM(flags, m));
}

void select(TRACK* t, size_t level, int i, bool mouse) {
    LEVEL& l = t->levels[level];
    if (l.sel == i) return;
    int old = l.sel;
    l.sel = i;
    repaint_item(l, old);
    repaint_item(l, i);
    if (i >= 0) send_select(t, l.menu, i, mouse);
}

void close_levels(TRACK* t, size_t keep) {
    while (t->levels.size() > keep) {
        HWND h = t->levels.back().wnd;
        t->levels.pop_back();
        if (IsWindow(h)) DestroyWindow(h);
    }
}

// Opens a popup with its top-left corner at the point (kept on the screen), after
// WM_INITMENUPOPUP lets the owner change it.
void open_level(TRACK* t, HMENU m, POINT at, int index, UINT align) {
    SendMessage(t->owner, WM_INITMENUPOPUP, m, MAKELPARAM(index, FALSE));
    if (!IsWindow(t->owner) || GetMenuItemCount(m) < 0) return;
    LEVEL l;
    l.menu = m;
    SIZE size = layout(&l);
    if (align & TPM_CENTERALIGN) at.x -= size.cx / 2;
    if (align & TPM_RIGHTALIGN) at.x -= size.cx;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (at.x + size.cx > sw) at.x = sw - size.cx;
    if (at.y + size.cy > sh) at.y = sh - size.cy;
    if (at.x < 0) at.x = 0;
    if (at.y < 0) at.y = 0;
    t->levels.push_back(l);
    HWND h = CreateWindowEx(0, k_popup_class, "", WS_POPUP | WS_BORDER, at.x, at.y, size.cx,
                            size.cy, t->owner, 0, 0, nullptr);
    if (!h) {
        t->levels.pop_back();
        return;
    }
    t->levels.back().wnd = h;
    ShowWindow(h, SW_SHOWNOACTIVATE);
    UpdateWindow(h);
}

// Opens the sub-menu of the level's selected item beside it.
bool open_sub(TRACK* t, size_t level) {
    LEVEL& l = t->levels[level];
    HMENU sub = l.sel >= 0 ? GetSubMenu(l.menu, l.sel) : 0;
    if (!sub || is_grayed(l.menu, l.sel)) return false;
    close_levels(t, level + 1);
    RECT r;
    GetWindowRect(l.wnd, &r);
    POINT c{0, 0};
    ClientToScreen(l.wnd, &c);
    open_level(t, sub, POINT{r.right, c.y + l.rows[(size_t)l.sel].top - 1}, l.sel, 0);
    return t->levels.size() == level + 2;
}

// The next item from i in the direction that is no separator (wrapping); -1 when there is none.
int next_item(HMENU m, int i, int dir) {
    int n = GetMenuItemCount(m);
    for (int k = 0; k < n; ++k) {
        i = i < 0 && dir < 0 ? n - 1 : (i + dir + n) % n;
        if (!is_separator(m, i)) return i;
    }
    return -1;
}

// Enter or a click on the level's selected item: a sub-menu opens, a command ends the menu.
void choose(TRACK* t, size_t level, bool mouse) {
    LEVEL& l = t->levels[level];
    if (l.sel < 0 || is_separator(l.menu, l.sel) || is_grayed(l.menu, l.sel)) return;
    if (HMENU sub = GetSubMenu(l.menu, l.sel)) {
        bool open = t->levels.size() > level + 1 && t->levels[level + 1].menu == sub;
        if ((open || open_sub(t, level)) && !mouse && t->levels[level + 1].sel < 0)
            select(t, level + 1, next_item(sub, -1, 1), false);
        return;
    }
    t->chosen = GetMenuItemID(l.menu, l.sel);
    t->done = true;
}

void redraw_bar(TRACK* t) {
    if (UWND* w = user_wnd(t->owner)) {
        w->ncpaint = true;
        SendMessage(t->owner, WM_NCPAINT, 1, 0);
    }
}

// The screen rectangles of the owner's menu bar items.
std::vector<RECT> bar_rects(TRACK* t) {
    std::vector<RECT> out;
    UWND* w = user_wnd(t->owner);
    if (!w || !t->bar) return out;
    HGDIOBJ old = 0;
    HDC hdc = menu_dc(0, &old);
    int top = w->client.top - GetSystemMetrics(SM_CYMENU);
    for (auto& span : user_menu_bar_spans(hdc, t->bar, w->client.left))
        out.push_back(RECT{span.first, top, span.second, w->client.top - 1});
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    return out;
}

// Selects a bar item, with its popup opened beneath it when open is set.
void bar_select(TRACK* t, int i, bool open, bool mouse) {
    std::vector<RECT> rects = bar_rects(t);
    if (i < 0 || (size_t)i >= rects.size()) return;
    close_levels(t, 0);
    if (t->bar_item >= 0)
        HiliteMenuItem(t->owner, t->bar, (UINT)t->bar_item, MF_BYPOSITION | MF_UNHILITE);
    t->bar_item = i;
    HiliteMenuItem(t->owner, t->bar, (UINT)i, MF_BYPOSITION | MF_HILITE);
    redraw_bar(t);
    send_select(t, t->bar, i, mouse);
    HMENU sub = GetSubMenu(t->bar, i);
    if (open && sub && !is_grayed(t->bar, i) && IsWindow(t->owner))
        open_level(t, sub, POINT{rects[(size_t)i].left, rects[(size_t)i].bottom + 1}, i, 0);
}

void on_key(TRACK* t, UINT vk) {
    if (t->levels.empty()) { // a bar item is selected, its popup not open
        int n = GetMenuItemCount(t->bar);
        if (vk == VK_LEFT || vk == VK_RIGHT)
            bar_select(t, (t->bar_item + (vk == VK_LEFT ? n - 1 : 1)) % n, false, false);
        else if (vk == VK_DOWN || vk == VK_RETURN) {
            if (GetSubMenu(t->bar, t->bar_item)) {
                bar_select(t, t->bar_item, true, false);
                if (!t->levels.empty()) select(t, 0, next_item(t->levels[0].menu, -1, 1), false);
            } else if (vk == VK_RETURN && !is_grayed(t->bar, t->bar_item)) {
                t->chosen = GetMenuItemID(t->bar, t->bar_item);
                t->done = true;
            }
        } else if (vk == VK_ESCAPE || vk == VK_MENU || vk == VK_F10)
            t->done = true;
        return;
    }
    size_t li = t->levels.size() - 1;
    LEVEL& l = t->levels[li];
    switch (vk) {
    case VK_UP:
    case VK_DOWN: select(t, li, next_item(l.menu, l.sel, vk == VK_UP ? -1 : 1), false); return;
    case VK_RIGHT:
        if (l.sel >= 0 && GetSubMenu(l.menu, l.sel) && !is_grayed(l.menu, l.sel))
            choose(t, li, false);
        else if (t->bar)
            bar_select(t, (t->bar_item + 1) % GetMenuItemCount(t->bar), true, false);
        return;
    case VK_LEFT:
        if (li > 0)
            close_levels(t, li);
        else if (t->bar)
            bar_select(t, (t->bar_item + GetMenuItemCount(t->bar) - 1) % GetMenuItemCount(t->bar),
                       true, false);
        return;
    case VK_RETURN: choose(t, li, false); return;
    case VK_ESCAPE:
        if (li > 0)
            close_levels(t, li);
        else
            t->done = true;
        return;
    case VK_MENU:
    case VK_F10: t->done = true; return;
    default: break;
    }
    if (!isalnum((int)vk)) return;
    for (int i = 0; i < (int)l.rows.size(); ++i)
        if (mnemonic(l.menu, i) == (int)vk) {
            select(t, li, i, false);
            choose(t, li, false);
            return;
        }
    MessageBeep(0);
}

// The level and item under a screen point; false when the point is on no open popup.
bool item_at(TRACK* t, POINT pt, size_t* level, int* item) {
    for (size_t k = t->levels.size(); k-- > 0;) {
        RECT r;
        GetWindowRect(t->levels[k].wnd, &r);
        if (!PtInRect(&r, pt)) continue;
        POINT c = pt;
        ScreenToClient(t->levels[k].wnd, &c);
        *level = k;
        *item = -1;
        const auto& rows = t->levels[k].rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (c.y >= rows[i].top && c.y < rows[i].bottom) *item = (int)i;
        return true;
    }
    return false;
}

int bar_item_at(TRACK* t, POINT pt) {
    std::vector<RECT> rects = bar_rects(t);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], pt)) return (int)i;
    return -1;
}

// Mouse input: moving over an item selects it (opening its sub-menu), a press away from the menu
// ends it, letting a button go over a command chooses it.
void on_mouse(TRACK* t, UINT msg, POINT pt) {
    bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN;
    bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP;
    size_t level;
    int item;
    if (item_at(t, pt, &level, &item)) {
        if (item < 0) return;
        if (t->levels[level].sel != item) {
            close_levels(t, level + 1);
            select(t, level, item, true);
            if (GetSubMenu(t->levels[level].menu, item)) open_sub(t, level);
        }
        if (up) choose(t, level, true);
        return;
    }
    int b = bar_item_at(t, pt);
    if (b >= 0) {
        if (b != t->bar_item && (down || msg == WM_MOUSEMOVE))
            bar_select(t, b, down || !t->levels.empty(), true);
        else if (down && !t->levels.empty())
            t->done = true; // a press on the open item's title closes its menu
        else if (down)
            bar_select(t, b, true, true);
        return;
    }
    if (down) t->done = true;
}

// Walks to the command as a user would, selecting each item on the way and opening the sub-menus
// that hold it, then chooses it; an answer of 0, a missing command or a grayed one ends the menu
// with none.
bool path_to(HMENU m, UINT id, std::vector<int>* path, int depth) {
    if (depth > 16) return false;
    int n = GetMenuItemCount(m);
    for (int i = 0; i < n; ++i) {
        path->push_back(i);
        if (HMENU sub = GetSubMenu(m, i)) {
            if (path_to(sub, id, path, depth + 1)) return true;
        } else if (!is_separator(m, i) && GetMenuItemID(m, i) == id) {
            return true;
        }
        path->pop_back();
    }
    return false;
}

void answer(TRACK* t, UINT id) {
    t->done = true;
    std::vector<int> path;
    HMENU root = t->bar ? t->bar : (t->levels.empty() ? 0 : t->levels[0].menu);
    if (!id || !root || !path_to(root, id, &path, 0)) return;
    size_t first = 0;
    if (t->bar) {
        if (t->bar_item != path[0] || t->levels.empty()) bar_select(t, path[0], true, false);
        first = 1;
    }
    for (size_t k = first; k < path.size(); ++k) {
        size_t li = k - first;
        if (li >= t->levels.size() || !IsWindow(t->owner)) return;
        if ((size_t)path[k] >= t->levels[li].rows.size()) return; // changed on WM_INITMENUPOPUP
        if (t->levels[li].sel != path[k]) {
            close_levels(t, li + 1);
            select(t, li, path[k], false);
        }
        bool last = k + 1 == path.size();
        if (!last && t->levels.size() <= li + 1 && !open_sub(t, li)) return;
    }
    if (t->levels.size() != path.size() - first) return;
    HMENU holder = t->levels.back().menu;
    int last = path.back();
    if (GetMenuItemID(holder, last) == id && !is_grayed(holder, last)) t->chosen = id;
}

bool take_answer(UINT* id) {
    auto& q = ts().answers;
    if (q.empty()) return false;
    *id = q.front();
    q.pop_front();
    return true;
}

// Closes what is open and tells the owner: WM_MENUSELECT with no menu, then the command chosen.
void finish(TRACK* t) {
    close_levels(t, 0);
    if (GetCapture() == t->owner) ReleaseCapture();
    if (t->bar && t->bar_item >= 0 && IsWindow(t->owner)) {
        HiliteMenuItem(t->owner, t->bar, (UINT)t->bar_item, MF_BYPOSITION | MF_UNHILITE);
        redraw_bar(t);
    }
    ts().cur = nullptr;
    if (!IsWindow(t->owner)) return;
    SendMessage(t->owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (t->chosen) PostMessage(t->owner, WM_COMMAND, t->chosen, 0);
}

bool is_key(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
}

// The menu loop: the test API's answer if one is given, else the input the task reads, until an
// item is chosen or the menu is left. It gives way meanwhile, as other modal loops do: a run of
// the session ends idle with the menu open, and a host that waits with nothing to come ends in
// W16TaskAbort, the menu closed.
void run(TRACK* t) {
    HWND modal = t->bar || t->levels.empty() ? t->owner : t->levels[0].wnd;
    user_modal_push(modal);
    SetCapture(t->owner);
    try {
        while (!t->done && IsWindow(t->owner)) {
            UINT id;
            if (take_answer(&id)) {
                answer(t, id);
                break;
            }
            MSG m;
            if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
                WaitMessage();
                continue;
            }
            if (m.message == WM_QUIT) {
                PostQuitMessage((int)m.wParam);
                break;
            }
            if (CallMsgFilter(&m, MSGF_MENU)) continue;
            if (is_key(m.message))
                on_key(t, (UINT)m.wParam);
            else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
                on_mouse(t, m.message, m.pt);
            else if (m.message != WM_KEYUP && m.message != WM_SYSKEYUP && m.message != WM_CHAR &&
                     m.message != WM_SYSCHAR)
                DispatchMessage(&m);
        }
    } catch (...) {
        user_modal_pop(modal);
        t->chosen = 0;
        finish(t);
        throw;
    }
    user_modal_pop(modal);
    finish(t);
}

// Starts tracking for the owner; false when a menu is tracked already (one at a time).
bool begin(TRACK* t, HWND owner, HMENU root) {
    if (ts().cur) return false;
    t->owner = owner;
    t->task = GetCurrentTask();
    ts().cur = t;
    SendMessage(owner, WM_INITMENU, root, 0);
    return true;
}

} // namespace

void user_menutrack_register() {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = popup_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = k_popup_class;
    user_register_system_class(&wc);
}

void user_menutrack_session_end() {
    ts().answers.clear();
    ts().cur = nullptr;
}

UWND* user_menu_input_window() {
    return ts().cur ? user_wnd(ts().cur->owner) : nullptr;
}

// Tracks the window's menu bar: from the bar item under a screen point (SC_MOUSEMENU), or from
// the keyboard (SC_KEYMENU) with the item whose mnemonic is ch, or the first item unopened.
void user_track_menu_bar(HWND hwnd, bool mouse, POINT pt, int ch) {
    HMENU bar = GetMenu(hwnd);
    if (GetMenuItemCount(bar) <= 0) return;
    int found = -1;
    for (int i = 0; ch && i < GetMenuItemCount(bar); ++i)
        if (mnemonic(bar, i) == toupper(ch)) found = i;
    if (ch && found < 0) {
        MessageBeep(0); // no bar item has that mnemonic
        return;
    }
    TRACK t;
    t.bar = bar;
    if (!begin(&t, hwnd, bar)) return;
    if (mouse) {
        int i = bar_item_at(&t, pt);
        bar_select(&t, i < 0 ? 0 : i, true, true);
    } else {
        bar_select(&t, found < 0 ? 0 : found, found >= 0, false);
        if (found >= 0 && !t.levels.empty())
            select(&t, 0, next_item(t.levels[0].menu, -1, 1), false);
    }
    run(&t);
}

W16API void w16_test_answer_popup(UINT id) {
    ts().answers.push_back(id);
    if (ts().cur) w16_task_wake(ts().cur->task);
}

// Shows the popup at the screen point and tracks it; the command chosen is posted as WM_COMMAND.
W16EXPORT BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
    if (GetMenuItemCount(menu) < 0 || !IsWindow(owner)) return FALSE;
    TRACK t;
    if (!begin(&t, owner, menu)) return FALSE;
    open_level(&t, menu, POINT{x, y}, 0, flags);
    if (t.levels.empty()) {
        finish(&t);
        return FALSE;
    }
    run(&t);
    return TRUE;
}

// Chooses a command of the window's menu bar as a user would, the popup that holds it opened
// beneath its bar item. Answers FALSE when the command is missing or disabled.
W16API BOOL w16_test_menu_command(HWND hwnd, UINT id) {
    HMENU bar = GetMenu(hwnd);
    std::vector<int> path;
    if (!bar || !path_to(bar, id, &path, 0)) return FALSE;
    UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
    if (state == 0xFFFF || (state & (MF_GRAYED | MF_DISABLED))) return FALSE;
    TRACK t;
    t.bar = bar;
    if (!begin(&t, hwnd, bar)) return FALSE;
    answer(&t, id);
    bool chosen = t.chosen != 0;
    finish(&t);
    return chosen;
}
