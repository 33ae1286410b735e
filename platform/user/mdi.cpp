// MDI: the "MDICLIENT" class, which creates, activates, maximises, restores, tiles and cascades
// its child windows through the WM_MDI messages, and the default procedures of a frame window
// (DefFrameProc) and of an MDI child (DefMDIChildProc).
#include <map>
#include "user_private.h"

namespace {

// Tracks, for each MDI client window, the active child and the number of children made, and moves
// activation from one child to another. create_child numbers, shows and activates a new child;
// clicks, focus changes, frame commands, WM_MDIACTIVATE and WM_MDINEXT lead to activate, which
// records the new child and tells both windows. The client, frame and child procedures share one
// map keyed by client window, whose entry is filled at WM_CREATE and erased at WM_NCDESTROY.
// Stepping, cascading and tiling start from the same z-order list of visible children.
struct UMDI {
    HWND active = 0;
    UINT first_id = 0;
    HMENU window_menu = 0;
    int count = 0; // children made so far, for ids and cascading
};

std::map<HWND, UMDI>& clients() {
    // Allocated once and not freed, so no destructor runs at exit while windows may still send
    // messages.
    static auto* m = new std::map<HWND, UMDI>;
    return *m;
}

bool maximized(HWND h) {
    return h && IsZoomed(h);
}

// The children of the client that take part in arranging: visible and not minimised.
std::vector<HWND> arranged(HWND client, bool with_iconic) {
    // GetWindow walks from the top of the z-order down, so v[0] is the topmost child taken.
    std::vector<HWND> v;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && (with_iconic || !IsIconic(c))) v.push_back(c);
    return v;
}

void activate(HWND client, HWND child) {
    UMDI& m = clients()[client];
    HWND old = m.active;
    if (old == child) return;
    // Recorded before any message goes out: the SetFocus below can bring the child's WM_SETFOCUS
    // back here, and the test above then ends the nested call.
    m.active = child;
    if (IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
    }
    // The handlers just called may have destroyed the child; a child of 0 also stops here, after
    // the old one was deactivated.
    if (!IsWindow(child)) return;
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
    // The focus moves only if the client's own top-level window is active, so activating a child
    // in a background frame doesn't take the focus from another window.
    if (IsWindow(child) && GetActiveWindow() == user_top_level(user_wnd(client))->hwnd)
        SetFocus(child);
}

void next(HWND client, HWND from, bool previous) {
    std::vector<HWND> v = arranged(client, true);
    // With fewer than two children there is nothing to step to.
    if (v.size() < 2) return;
    size_t at = 0;
    while (at < v.size() && v[at] != from) ++at;
    // The z-order has the active child first: "next" is the bottom one, as Ctrl+F6 walks.
    HWND to = previous ? v[at + 1 < v.size() ? at + 1 : 0] : v.back();
    activate(client, to);
}

void cascade(HWND client) {
    RECT rc;
    GetClientRect(client, &rc);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    std::vector<HWND> v = arranged(client, false);
    int i = 0;
    // Runs from the bottom of the z-order up, so the topmost child gets the largest offset and the
    // captions beneath stay visible. With three children, a step of 24 and a 600 by 400 client,
    // each is 552 by 352, at offsets 0, 24 and 48, and the last ends exactly at the client's
    // corner.
    for (size_t k = v.size(); k-- > 0; ++i)
        SetWindowPos(v[k], 0, i * step, i * step, rc.right - (int)(v.size() - 1) * step,
                     rc.bottom - (int)(v.size() - 1) * step, SWP_NOZORDER | SWP_NOACTIVATE);
}

void tile(HWND client, bool horizontal) {
    RECT rc;
    GetClientRect(client, &rc);
    std::vector<HWND> v = arranged(client, false);
    int n = (int)v.size();
    // Multiplying before dividing spreads the rounding over the positions: a height of 400 for
    // three children gives tops 0, 133 and 266, each 133 high. With no children the loop doesn't
    // run, so n is never a zero divisor.
    for (int i = 0; i < n; ++i) {
        if (horizontal)
            SetWindowPos(v[(size_t)i], 0, 0, rc.bottom * i / n, rc.right, rc.bottom / n,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        else
            SetWindowPos(v[(size_t)i], 0, rc.right * i / n, 0, rc.right / n, rc.bottom,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

HWND create_child(HWND client, const MDICREATESTRUCT* mc) {
    UMDI& m = clients()[client];
    if (!mc) return 0;
    RECT rc;
    GetClientRect(client, &rc);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int x = mc->x, y = mc->y, cx = mc->cx, cy = mc->cy;
    // A default x replaces y as well. The offsets repeat after six children: the seventh, with
    // count at 6, starts at 0 again.
    if (x == CW_USEDEFAULT) x = y = (m.count % 6) * step;
    if (cx == CW_USEDEFAULT) {
        cx = rc.right * 3 / 4;
        cy = rc.bottom * 3 / 4;
    }
    DWORD style = (DWORD)mc->style | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                  WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // The count goes up even if creation then fails and isn't lowered when a child is destroyed,
    // so a later child doesn't take an earlier one's id. With first_id 100 the children get 100,
    // 101, 102.
    UINT id = m.first_id + (UINT)m.count++;
    // Created hidden, so that it appears only through the ShowWindow below, in its final state.
    // The MDICREATESTRUCT itself is passed on as the creation parameter.
    HWND h = CreateWindow(mc->szClass, mc->szTitle, style & ~WS_VISIBLE, x, y, cx, cy, client,
                          (HMENU)id, mc->hOwner, (LPVOID)mc);
    if (!h) return 0;
    // An MDI child is always shown, as Windows 3.1 showed it.
    ShowWindow(h, (mc->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    // Showing and activating run the child's own handlers, which may destroy it, hence a check
    // after each.
    if (IsWindow(h)) activate(client, h);
    return IsWindow(h) ? h : 0;
}

LRESULT client_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        auto* cs = (CREATESTRUCT*)lParam;
        UMDI& m = clients()[h];
        if (cs && cs->lpCreateParams) {
            auto* cc = (const CLIENTCREATESTRUCT*)cs->lpCreateParams;
            m.first_id = cc->idFirstChild;
            m.window_menu = cc->hWindowMenu;
        }
        return 0;
    }
    case WM_NCDESTROY: clients().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_MDICREATE: return create_child(h, (const MDICREATESTRUCT*)lParam);
    case WM_MDIDESTROY: {
        HWND c = (HWND)wParam;
        // Only a window inside this client may be destroyed through it.
        if (!IsChild(h, c)) return 0;
        DestroyWindow(c);
        return 0;
    }
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_DESTROY && clients().count(h) &&
            (HWND)LOWORD(lParam) == clients()[h].active) {
            // Cleared first, so the next activation sends no deactivation to the dying window.
            clients()[h].active = 0;
            for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (c != (HWND)LOWORD(lParam) && IsWindowVisible(c)) {
                    // Posted rather than sent, so the activation waits until the destruction under
                    // way is over. If the chosen child is gone by then, the IsChild test of
                    // WM_MDIACTIVATE drops the message.
                    PostMessage(h, WM_MDIACTIVATE, c, 0);
                    break;
                }
        }
        return 0;
    case WM_MDIACTIVATE:
        if (IsChild(h, (HWND)wParam)) activate(h, (HWND)wParam);
        return 0;
    case WM_MDIGETACTIVE: {
        HWND a = clients()[h].active;
        // The low word is the active child, or 0; the high word is 1 when it is maximised.
        return MAKELRESULT(IsWindow(a) ? a : 0, maximized(a) ? 1 : 0);
    }
    case WM_MDINEXT: next(h, wParam ? (HWND)wParam : clients()[h].active, lParam != 0); return 0;
    case WM_MDIMAXIMIZE: ShowWindow((HWND)wParam, SW_SHOWMAXIMIZED); return 0;
    case WM_MDIRESTORE: ShowWindow((HWND)wParam, SW_RESTORE); return 0;
    case WM_MDICASCADE: cascade(h); return TRUE;
    case WM_MDITILE: tile(h, (wParam & MDITILE_HORIZONTAL) != 0); return TRUE;
    case WM_MDIICONARRANGE: ArrangeIconicWindows(h); return 0;
    case WM_MDISETMENU: {
        HWND frame = GetParent(h);
        HMENU old = GetMenu(frame);
        // A zero word leaves the menu it stands for unchanged.
        if (LOWORD(lParam)) SetMenu(frame, LOWORD(lParam));
        if (HIWORD(lParam)) clients()[h].window_menu = HIWORD(lParam);
        return old;
    }
    case WM_SETFOCUS: {
        HWND a = clients()[h].active;
        if (IsWindow(a)) SetFocus(a);
        return 0;
    }
    case WM_SIZE: {
        HWND a = clients()[h].active;
        // Keeps a maximised child filling the client as the client's size changes.
        if (maximized(a)) MoveWindow(a, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

HWND client_of_child(HWND child) {
    return GetParent(child);
}

} // namespace

void user_mdi_register() {
    WNDCLASS wc{};
    wc.lpfnWndProc = client_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // A class brush given as a system colour is its index plus one, so that index 0 differs from
    // no brush.
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "MDICLIENT";
    user_register_system_class(&wc);
}

// The frame fills its client area with the MDI client, gives it the focus, and turns commands of
// the Window menu's child entries into activation.
W16EXPORT LRESULT DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        if (IsWindow(client)) MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
        if (IsWindow(client)) SetFocus(client);
        return 0;
    case WM_COMMAND:
        if (IsWindow(client) && clients().count(client)) {
            UMDI& m = clients()[client];
            // The range covers every id handed out, those of destroyed children included: with
            // first_id 100 and three made, 100 to 102. A command in it is consumed even if no
            // child has that id.
            if (wParam >= m.first_id && wParam < m.first_id + (UINT)m.count) {
                for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                    if ((WPARAM)GetDlgCtrlID(c) == wParam) activate(client, c);
                return 0;
            }
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// An MDI child asks its client to activate it when it is clicked or focused, and to destroy it
// when it is closed; maximise, restore and next-window go through the client too.
W16EXPORT LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = client_of_child(hwnd);
    switch (msg) {
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
        // The count test comes first because operator[] would add an entry for a parent that is no
        // MDI client.
        if (clients().count(client) && clients()[client].active != hwnd) activate(client, hwnd);
        return 0;
    case WM_MOUSEACTIVATE: {
        // The default answer is taken before activation, which can run other handlers, and is
        // returned unchanged.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        if (clients().count(client) && clients()[client].active != hwnd) activate(client, hwnd);
        return r;
    }
    case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, hwnd, 0); return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off before
        // comparing.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE: SendMessage(client, WM_MDIMAXIMIZE, hwnd, 0); return 0;
        case SC_RESTORE: SendMessage(client, WM_MDIRESTORE, hwnd, 0); return 0;
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 0); return 0;
        case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 1); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    case WM_MDIACTIVATE: return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

W16EXPORT BOOL TranslateMDISysAccel(HWND, LPMSG) {
    return FALSE;
}

// Lines the minimised children up along the bottom of the window.
W16EXPORT void ArrangeIconicWindows(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int x = 0, sp = GetSystemMetrics(SM_CXICONSPACING), cy = GetSystemMetrics(SM_CYICON);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsIconic(c)) {
            // Only the position changes: with a spacing of 75 the icons stand at x 0, 75 and 150,
            // in z-order, their lower edge at the window's bottom if they are SM_CYICON high.
            SetWindowPos(c, 0, x, rc.bottom - cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            x += sp;
        }
}
