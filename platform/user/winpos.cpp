// Window geometry: SetWindowPos with WM_WINDOWPOSCHANGING/CHANGED, ShowWindow (hide, show,
// minimise, maximise, restore), MoveWindow, the frame each style gives, point mapping, hit tests,
// and the visible part of a window that GDI asks for when it makes a window's DC.
#include <algorithm>
#include "user_private.h"
#include <w16/impl/screen.h>

namespace {

// The thickness of the frame the style gives.
int frame_of(DWORD style, DWORD exstyle) {
    // Tests run from the thickest frame to the thinnest, so a window with both WS_THICKFRAME and
    // WS_CAPTION gets the sizing frame.
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a plain captioned window fails this
    // test and gets the thin border below; WS_DLGFRAME alone passes.
    if ((exstyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER)))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

// Works on a rectangle in any coordinates, as it only moves the edges inwards. With a frame of 4,
// SM_CYCAPTION 20 and SM_CYMENU 18, a captioned window with a menu at 0,0,200,100 has the client
// area 4,41,196,96.
RECT client_for(DWORD style, DWORD exstyle, bool menu, const RECT& win) {
    RECT r = win;
    int f = frame_of(style, exstyle);
    r.left += f;
    r.top += f;
    r.right -= f;
    r.bottom -= f;
    // WS_CAPTION is two bits, so the whole mask is compared. The caption takes one pixel less than
    // the metric; user_nc_hittest uses the same height and must stay in step.
    if ((style & WS_CAPTION) == WS_CAPTION) r.top += GetSystemMetrics(SM_CYCAPTION) - 1;
    if (menu) r.top += GetSystemMetrics(SM_CYMENU);
    if (style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its decorations gets an empty client area, not an inverted one: 10
    // wide with a frame of 8 gives left 8 and right 2, and right becomes 8.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Gives the list's size when w is not among its parent's children, so callers must pass a listed
// window.
int index_in_parent(UWND* w) {
    auto& v = w->parent->children;
    return (int)(std::find(v.begin(), v.end(), w) - v.begin());
}

// Moves w within its parent's z-order as SetWindowPos's hwndInsertAfter says.
void restack(UWND* w, HWND after) {
    if (!w->parent) return;
    auto& v = w->parent->children;
    // Index 0 is the top of the z-order. w is taken out before the other index is looked up, as
    // removal shifts the rest: moving A after C in A,B,C leaves B,C, finds C at 1 and inserts at
    // 2, giving B,C,A.
    v.erase(v.begin() + index_in_parent(w));
    if (after == HWND_BOTTOM) {
        v.push_back(w);
        return;
    }
    UWND* a = user_wnd(after);
    // A handle that names no window, or one with another parent, puts w on top as HWND_TOP does.
    if (after == HWND_TOP || after == (HWND)HWND_TOPMOST || !a || a->parent != w->parent) {
        v.insert(v.begin(), w);
        return;
    }
    v.insert(v.begin() + index_in_parent(a) + 1, w);
}

// Refilled by every successful user_window_area call, which hands out a pointer into it, so an
// answer holds only until the next question.
std::vector<RECT> g_visible; // the answer of the last window-area question

} // namespace

RECT user_nc_client(UWND* w, const RECT& win) {
    // Only windows without WS_CHILD have room set aside for a menu bar.
    return client_for(w->style, w->exstyle, w->menu && !(w->style & WS_CHILD), win);
}

// All rectangles here are in screen coordinates, so moving a window means moving its pending
// update rectangles and its whole subtree too. The normal rectangle stays as it is, being relative
// to the parent's client area.
void user_offset_tree(UWND* w, int dx, int dy) {
    if (!dx && !dy) return;
    w->win = user_rect_offset(w->win, dx, dy);
    w->client = user_rect_offset(w->client, dx, dy);
    for (RECT& r : w->update) r = user_rect_offset(r, dx, dy);
    for (UWND* c : w->children) user_offset_tree(c, dx, dy);
}

bool user_really_visible(UWND* w) {
    // One hidden ancestor hides the window. The walk includes the topmost parent, so that one
    // needs WS_VISIBLE as well.
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

// Takes a screen point and works inwards: outside, client area, frame, caption, then scroll bars
// and menu. The later tests rely on the earlier ones having ruled out their areas.
LRESULT user_nc_hittest(UWND* w, POINT pt) {
    if (!PtInRect(&w->win, pt)) return HTNOWHERE;
    if (PtInRect(&w->client, pt)) return HTCLIENT;
    RECT in = w->win;
    int f = frame_of(w->style, w->exstyle);
    in.left += f;
    in.top += f;
    in.right -= f;
    in.bottom -= f;
    if (!PtInRect(&in, pt)) {
        if (!(w->style & WS_THICKFRAME)) return HTBORDER;
        // Right and bottom edges are exclusive, as in PtInRect. Corners are only as large as the
        // frame is thick: with a frame of 4 on a window at 0,0, the point 2,2 is HTTOPLEFT but
        // 10,2 is HTTOP.
        bool l = pt.x < in.left, r = pt.x >= in.right, t = pt.y < in.top, b = pt.y >= in.bottom;
        if (t) return l ? HTTOPLEFT : r ? HTTOPRIGHT : HTTOP;
        if (b) return l ? HTBOTTOMLEFT : r ? HTBOTTOMRIGHT : HTBOTTOM;
        return l ? HTLEFT : HTRIGHT;
    }
    if ((w->style & WS_CAPTION) == WS_CAPTION &&
        pt.y < in.top + GetSystemMetrics(SM_CYCAPTION) - 1) {
        int size = GetSystemMetrics(SM_CXSIZE);
        if ((w->style & WS_SYSMENU) && pt.x < in.left + size) return HTSYSMENU;
        int right = in.right;
        if ((w->style & WS_MAXIMIZEBOX) && pt.x >= right - size) return HTMAXBUTTON;
        // The minimise box sits left of the maximise box, or takes its place when there is none.
        // With in.right 196 and size 18, maximise covers 178 to 195 and minimise 160 to 177.
        if (w->style & WS_MAXIMIZEBOX) right -= size;
        if ((w->style & WS_MINIMIZEBOX) && pt.x >= right - size) return HTMINBUTTON;
        return HTCAPTION;
    }
    // The square where both scroll bars meet matches neither test and ends as HTNOWHERE.
    if ((w->style & WS_VSCROLL) && pt.x >= w->client.right && pt.y < w->client.bottom)
        return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && pt.y >= w->client.bottom && pt.x < w->client.right)
        return HTHSCROLL;
    if (w->menu && !(w->style & WS_CHILD) && pt.y < w->client.top) return HTMENU;
    return HTNOWHERE;
}

// Children are listed front to back, so the first one hit wins, and the recursion then looks for
// the deepest window inside it. Answers null when no child is hit; the caller decides what that
// means.
UWND* user_window_at(UWND* parent, POINT pt, bool skip_disabled, bool ask) {
    for (UWND* c : parent->children) {
        if (!(c->style & WS_VISIBLE) || !PtInRect(&c->win, pt)) continue;
        // Only disabled child windows let the point through to what lies below; a disabled
        // top-level window is still found.
        if (skip_disabled && (c->style & WS_DISABLED) && (c->style & WS_CHILD)) continue;
        // With ask set, a child may answer HTTRANSPARENT to pass the point on to the siblings
        // beneath it.
        if (ask && (c->style & WS_CHILD) &&
            user_call(c, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTTRANSPARENT)
            continue;
        // Children show only inside the client area, so a hit on the frame or caption belongs to c
        // itself.
        if (PtInRect(&c->client, pt)) {
            UWND* deeper = user_window_at(c, pt, skip_disabled, ask);
            if (deeper) return deeper;
        }
        return c;
    }
    return nullptr;
}

// The visible part of a window (or of its client area), for GDI's window DCs: its rectangle,
// clipped to every ancestor's client area, less the windows above it (siblings of it or of an
// ancestor that clip siblings) and, when asked, less its own visible children. The client area
// of a child of a CS_PARENTDC class has its parent's clipping: what it draws outside its own
// client area shows on the parent.
BOOL user_window_area(HWND hwnd, BOOL client, BOOL clip_children, W16WINDOWAREA* area) {
    UWND* w = hwnd ? user_wnd(hwnd) : user_desktop();
    if (!w || !area) return FALSE;
    RECT bounds = client ? w->client : w->win;
    UWND* clipped = w;
    if (client && w->cls && (w->cls->wc.style & CS_PARENTDC) && (w->style & WS_CHILD) &&
        w->parent && w->parent != user_desktop()) {
        clipped = w->parent;
        clip_children = FALSE;
    }
    g_visible.clear();
    // A hidden window still gets TRUE with its origin and bounds, but an empty visible list.
    if (user_really_visible(w)) g_visible.push_back(clipped == w ? bounds : clipped->client);
    for (UWND* level = clipped; level->parent; level = level->parent) {
        user_rects_clip(&g_visible, level->parent->client);
        bool top = level->parent == user_desktop();
        // Top-level windows are always cut by the ones above them, whatever their style; deeper
        // levels only with WS_CLIPSIBLINGS.
        if (!top && !(level->style & WS_CLIPSIBLINGS)) continue;
        for (UWND* sib : level->parent->children) {
            // The siblings before this one are those above it, so the loop stops on reaching the
            // level itself.
            if (sib == level) break;
            if (sib->style & WS_VISIBLE) user_rects_subtract(&g_visible, sib->win);
        }
    }
    if (clip_children)
        for (UWND* c : w->children)
            if (c->style & WS_VISIBLE) user_rects_subtract(&g_visible, c->win);
    // The origin stays that of the window asked for, even when the bounds and clipping are the
    // parent's, so drawing coordinates still start at the child's own corner.
    area->origin = POINT{bounds.left, bounds.top};
    area->bounds = clipped == w ? bounds : clipped->client;
    area->visible = g_visible.data();
    area->nvisible = (int)g_visible.size();
    return TRUE;
}

// Positions are relative to the parent's client area, while the stored rectangles are in screen
// coordinates; org converts between them. Messages go out along the way, so the handle is looked
// up again after calls that may destroy the window.
W16EXPORT BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    UWND* w = user_wnd(hwnd);
    if (!w || w == user_desktop()) return FALSE;
    UWND* p = w->parent;
    POINT org{p->client.left, p->client.top};
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    // The current position and size are filled in, so the WM_WINDOWPOSCHANGING handler sees real
    // values and the code below can compute one new rectangle for every case.
    if (flags & SWP_NOMOVE) {
        wp.x = w->win.left - org.x;
        wp.y = w->win.top - org.y;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->win.right - w->win.left;
        wp.cy = w->win.bottom - w->win.top;
    }
    // Showing a visible window or hiding a hidden one is dropped here. Activation further down
    // depends on SWP_SHOWWINDOW, so only a window that was hidden can be activated by it.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) wp.flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) wp.flags &= ~SWP_HIDEWINDOW;
    user_call(w, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
    if (!(w = user_wnd(hwnd))) return FALSE;
    // The handler may have rewritten the structure, so from here on its flags, position and size
    // count, not the caller's.
    flags = wp.flags;
    bool was_visible = user_really_visible(w);
    RECT old = w->win;
    if (wp.cx < 0) wp.cx = 0;
    if (wp.cy < 0) wp.cy = 0;
    RECT nw{org.x + wp.x, org.y + wp.y, org.x + wp.x + wp.cx, org.y + wp.y + wp.cy};
    bool moved = nw.left != old.left || nw.top != old.top;
    bool sized = (nw.right - nw.left) != (old.right - old.left) ||
                 (nw.bottom - nw.top) != (old.bottom - old.top);
    if (!(flags & SWP_NOZORDER)) restack(w, wp.hwndInsertAfter);
    // The move shifts the whole tree first, which leaves only a change in the client area's own
    // offset for the resize step to pass on to the children.
    if (moved) user_offset_tree(w, nw.left - old.left, nw.top - old.top);
    if (sized || (flags & SWP_FRAMECHANGED)) {
        w->win = nw;
        RECT nc = user_rect_offset(nw, -org.x, -org.y);
        // The handler gets the window rectangle in parent coordinates and turns it into the client
        // rectangle in place.
        user_call(w, WM_NCCALCSIZE, FALSE, (LPARAM)&nc);
        if (!(w = user_wnd(hwnd))) return FALSE;
        RECT client = user_rect_offset(nc, org.x, org.y);
        int dx = client.left - w->client.left, dy = client.top - w->client.top;
        w->client = client;
        // Children keep their place relative to the client origin. After a pure resize with the
        // same frame dx and dy are 0 and nothing moves; if the client top goes down by 18, they
        // follow by 18.
        for (UWND* c : w->children) user_offset_tree(c, dx, dy);
    }
    // The normal rectangle is frozen while the window is minimised or maximised, as ShowWindow
    // restores from it.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        w->normal = user_rect_offset(w->win, -org.x, -org.y);
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    bool now_visible = user_really_visible(w);
    user_geometry_changed(hwnd);
    if (!(flags & SWP_NOREDRAW)) {
        // The old rectangle is invalidated on the screen, so that whatever the window covered
        // there is painted again.
        if (was_visible && (moved || sized || !now_visible || !(flags & SWP_NOZORDER)))
            user_invalidate_screen(old, w);
        if (now_visible && (moved || sized || !was_visible || (flags & SWP_FRAMECHANGED) ||
                            !(flags & SWP_NOZORDER)))
            user_invalidate_window(w, nullptr, true, true, true);
    }
    if (!(flags & SWP_NOACTIVATE) && !(w->style & WS_CHILD) && now_visible &&
        (flags & SWP_SHOWWINDOW))
        user_activate(w, WA_ACTIVE);
    if (!(w = user_wnd(hwnd))) return TRUE;
    if (!now_visible && was_visible) user_focus_lost_window(w);
    if (!(w = user_wnd(hwnd))) return TRUE;
    // Reports the geometry as it now stands, with SWP_NOMOVE and SWP_NOSIZE added when nothing
    // moved or changed size, even if the caller had asked for it.
    WINDOWPOS done{hwnd,
                   wp.hwndInsertAfter,
                   w->win.left - org.x,
                   w->win.top - org.y,
                   w->win.right - w->win.left,
                   w->win.bottom - w->win.top,
                   flags};
    if (!moved) done.flags |= SWP_NOMOVE;
    if (!sized) done.flags |= SWP_NOSIZE;
    user_call(w, WM_WINDOWPOSCHANGED, 0, (LPARAM)&done);
    return TRUE;
}

W16EXPORT void MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    SetWindowPos(hwnd, 0, x, y, cx, cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Shows, hides, minimises, maximises or restores the window; answers whether it was visible.
W16EXPORT BOOL ShowWindow(HWND hwnd, int cmd) {
    UWND* w = user_wnd(hwnd);
    if (!w || w == user_desktop()) return FALSE;
    BOOL was = (w->style & WS_VISIBLE) != 0;
    bool child = (w->style & WS_CHILD) != 0;
    UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
    if (cmd == SW_HIDE) {
        if (!was) return FALSE;
        user_call(w, WM_SHOWWINDOW, FALSE, 0);
        if (!user_wnd(hwnd)) return was;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE);
        return was;
    }
    // Child windows are never activated here, nor is any window by SW_MINIMIZE or the no-activate
    // commands.
    bool activate = !child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                    cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE;
    DWORD state = 0;
    if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE)
        state = WS_MINIMIZE;
    if (cmd == SW_SHOWMAXIMIZED) state = WS_MAXIMIZE;
    bool restore = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL;
    RECT target = w->win;
    UWND* p = w->parent;
    POINT org{p->client.left, p->client.top};
    bool change = false;
    if (state && !(w->style & state)) {
        // The state bit must be set before SetWindowPos runs, or the icon's or maximised rectangle
        // would be saved as the normal one.
        w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
        change = true;
        if (state == WS_MINIMIZE) {
            int cxi = GetSystemMetrics(SM_CXICON), cyi = GetSystemMetrics(SM_CYICON);
            // The icon goes to the bottom left of the parent's client area: in 0,0,640,480 with 32
            // by 32 icons it gets 0,448,32,480.
            target = RECT{p->client.left, p->client.bottom - cyi, p->client.left + cxi,
                          p->client.bottom};
        } else {
            int f = frame_of(w->style, w->exstyle);
            target = p->client;
            // The frame is pushed just outside the parent's client area: 0,0,640,480 with a frame
            // of 4 gives -4,-4,644,484.
            target = RECT{target.left - f, target.top - f, target.right + f, target.bottom + f};
        }
    } else if (restore && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        change = true;
        target = user_rect_offset(w->normal, org.x, org.y);
    }
    if (!was) {
        user_call(w, WM_SHOWWINDOW, TRUE, 0);
        if (!user_wnd(hwnd)) return was;
    }
    // Without a change of state both flags stay set, and SetWindowPos ignores the target passed
    // below.
    if (change) flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
    if (was && !change) {
        if (activate) user_activate(w, WA_ACTIVE);
        return was;
    }
    if (!activate) flags |= SWP_NOACTIVATE;
    if (!was) flags |= SWP_SHOWWINDOW;
    SetWindowPos(hwnd, 0, target.left - org.x, target.top - org.y, target.right - target.left,
                 target.bottom - target.top, flags);
    // SetWindowPos activates only a window it shows, so one that was already visible and changed
    // state is activated here.
    if (was && activate && user_wnd(hwnd)) user_activate(user_wnd(hwnd), WA_ACTIVE);
    return was;
}

W16EXPORT BOOL IsWindowVisible(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    return w && user_really_visible(w);
}

W16EXPORT BOOL IsIconic(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

W16EXPORT BOOL IsZoomed(HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

W16EXPORT BOOL CloseWindow(HWND hwnd) {
    // ShowWindow answers whether the window was visible, so IsWindow makes this succeed for a
    // hidden window too.
    return ShowWindow(hwnd, SW_MINIMIZE) || IsWindow(hwnd);
}

W16EXPORT BOOL OpenIcon(HWND hwnd) {
    ShowWindow(hwnd, SW_RESTORE);
    return IsWindow(hwnd);
}

W16EXPORT void BringWindowToTop(HWND hwnd) {
    // Without SWP_SHOWWINDOW this only changes the z-order; SetWindowPos does not activate the
    // window.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

W16EXPORT void GetClientRect(HWND hwnd, LPRECT rc) {
    UWND* w = user_wnd(hwnd);
    if (!rc) return;
    *rc = RECT{0, 0, 0, 0};
    if (w) *rc = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

W16EXPORT void GetWindowRect(HWND hwnd, LPRECT rc) {
    UWND* w = user_wnd(hwnd);
    if (!rc) return;
    *rc = w ? w->win : RECT{0, 0, 0, 0};
}

W16EXPORT void ClientToScreen(HWND hwnd, LPPOINT pt) {
    UWND* w = user_wnd(hwnd);
    if (!w || !pt) return;
    pt->x += w->client.left;
    pt->y += w->client.top;
}

W16EXPORT void ScreenToClient(HWND hwnd, LPPOINT pt) {
    UWND* w = user_wnd(hwnd);
    if (!w || !pt) return;
    pt->x -= w->client.left;
    pt->y -= w->client.top;
}

// A null handle stands for the desktop. From a client origin of 100,50 to one of 30,20, the point
// 5,5 becomes 75,35.
W16EXPORT void MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
    UWND* f = from ? user_wnd(from) : user_desktop();
    UWND* t = to ? user_wnd(to) : user_desktop();
    if (!f || !t || !pts) return;
    int dx = f->client.left - t->client.left, dy = f->client.top - t->client.top;
    for (UINT i = 0; i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
}

W16EXPORT HWND WindowFromPoint(POINT pt) {
    UWND* d = user_desktop();
    if (!d) return 0;
    // Sends no WM_NCHITTEST, so transparent children are found like others. Where no window is
    // hit, the desktop is the answer.
    UWND* w = user_window_at(d, pt, true, false);
    return w ? w->hwnd : d->hwnd;
}

// The child of parent under the client point (hidden and disabled ones too), parent itself when
// none is, 0 when the point is outside parent.
W16EXPORT HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    UWND* p = user_wnd(parent);
    if (!p) return 0;
    POINT s{pt.x + p->client.left, pt.y + p->client.top};
    if (!PtInRect(&p->win, s)) return 0;
    // Looks at direct children only and takes the topmost; the point may also lie on the parent's
    // frame, as the test above uses its whole window.
    for (UWND* c : p->children)
        if (PtInRect(&c->win, s)) return c->hwnd;
    return parent;
}

W16EXPORT void AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exstyle) {
    if (!rc) return;
    // Measures the decorations on a probe large enough to hold them, then adds them outside rc.
    // With a frame of 4 and SM_CYCAPTION 20 the probe's client is 4,23,996,996, so 0,0,300,200
    // becomes -4,-23,304,204. Scroll bars are left out of the sum.
    RECT probe{0, 0, 1000, 1000};
    RECT c = client_for(style & ~(WS_VSCROLL | WS_HSCROLL), exstyle, menu, probe);
    rc->left -= c.left;
    rc->top -= c.top;
    rc->right += probe.right - c.right;
    rc->bottom += probe.bottom - c.bottom;
}

W16EXPORT void AdjustWindowRect(LPRECT rc, DWORD style, BOOL menu) {
    AdjustWindowRectEx(rc, style, menu, 0);
}
