// Update regions: what InvalidateRect and window moves add, what ValidateRect and painting take
// away, which window of a task gets the next WM_PAINT (parents before their children), and
// UpdateWindow's direct WM_PAINT.
#include "user_private.h"

namespace {

UWND* find_paint(UWND* w, HTASK task, HWND filter) {
    // A hidden window ends the search for its whole subtree, whatever the children still owe.
    if (!(w->style & WS_VISIBLE)) return nullptr;
    // A window of another task, or one outside the filter, is not returned, but its children are
    // still searched. The same window keeps being found until BeginPaint or a validation clears
    // both update and ncpaint.
    if (w->task == task && (!w->update.empty() || w->ncpaint) &&
        (!filter || w->hwnd == filter || IsChild(filter, w->hwnd)))
        return w;
    for (UWND* c : w->children)
        if (UWND* f = find_paint(c, task, filter)) return f;
    return nullptr;
}

void update_now(UWND* w) {
    // The WM_PAINT handler may destroy the window, so only the handle is kept across the call and
    // w is looked up again.
    HWND h = w->hwnd;
    if (!w->update.empty() || w->ncpaint) user_call(w, WM_PAINT, 0, 0);
    if (!(w = user_wnd(h))) return;
    // Handles are copied first because painting one child can change w->children or destroy a
    // sibling.
    std::vector<HWND> kids;
    for (UWND* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids)
        if (UWND* c = user_wnd(k)) update_now(c);
}

} // namespace

void user_invalidate_window(UWND* w, const RECT* screen, bool erase, bool children, bool frame) {
    if (!user_really_visible(w)) return;
    RECT area = screen ? *screen : (frame ? w->win : w->client);
    RECT r;
    RECT bound = frame ? w->win : w->client;
    if (IntersectRect(&r, &area, &bound)) {
        user_rects_add(&w->update, r);
        if (erase) w->erase = true;
    }
    // Rectangles here are in screen coordinates. With a client area of (4,20)-(96,96), an area of
    // (10,30)-(50,60) leaves the frame alone, while (10,10)-(50,60) also owes WM_NCPAINT because
    // 10 < 20.
    if (frame && (area.left < w->client.left || area.top < w->client.top ||
                  area.right > w->client.right || area.bottom > w->client.bottom))
        w->ncpaint = true;
    if (!children) return;
    for (UWND* c : w->children) {
        RECT cr;
        // A child gets only the part inside its own window rectangle, with frame set, so its
        // border is repainted too.
        if ((c->style & WS_VISIBLE) && IntersectRect(&cr, &area, &c->win))
            user_invalidate_window(c, &cr, erase, true, true);
    }
}

void user_invalidate_screen(const RECT& screen, UWND* except) {
    std::vector<UWND*> stack{user_desktop()};
    while (!stack.empty()) {
        UWND* w = stack.back();
        stack.pop_back();
        // Skipping except also skips its descendants, since they are never pushed.
        if (!w || w == except || !(w->style & WS_VISIBLE)) continue;
        RECT r;
        if (!IntersectRect(&r, &screen, &w->win)) continue;
        if (w == user_desktop()) {
            user_desktop_paint(r);
        } else {
            // children is false because this loop pushes them itself.
            user_invalidate_window(w, &r, true, false, true);
        }
        stack.insert(stack.end(), w->children.begin(), w->children.end());
    }
}

UWND* user_paint_candidate(HTASK task, HWND filter) {
    UWND* d = user_desktop();
    if (!d) return nullptr;
    for (UWND* c : d->children)
        if (UWND* f = find_paint(c, task, filter)) return f;
    return nullptr;
}

void user_validate(UWND* w, const RECT* screen) {
    if (!screen) {
        w->update.clear();
        w->erase = false;
        w->ncpaint = false;
        return;
    }
    user_rects_subtract(&w->update, *screen);
    // Validating (0,0)-(100,40) of a (0,0)-(100,100) region leaves (0,40)-(100,100), so the erase
    // stays owed. A partial validation never clears ncpaint.
    if (w->update.empty()) w->erase = false;
}

// Adds the client rectangle (NULL: all of the client area) to the update region; the children
// follow when the window does not clip them. Window 0 stands for every window.
W16EXPORT void InvalidateRect(HWND hwnd, LPCRECT rc, BOOL erase) {
    if (!hwnd) {
        user_invalidate_screen(user_desktop()->win, nullptr);
        return;
    }
    UWND* w = user_wnd(hwnd);
    if (!w) return;
    RECT area = rc ? user_rect_offset(*rc, w->client.left, w->client.top) : w->client;
    user_invalidate_window(w, &area, erase != 0, !(w->style & WS_CLIPCHILDREN), false);
}

W16EXPORT void ValidateRect(HWND hwnd, LPCRECT rc) {
    UWND* w = user_wnd(hwnd);
    if (!w) return;
    if (!rc) {
        user_validate(w, nullptr);
        return;
    }
    RECT area = user_rect_offset(*rc, w->client.left, w->client.top);
    user_validate(w, &area);
}

// The bounds of the update region in client coordinates; answers whether it is not empty.
W16EXPORT BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase) {
    UWND* w = user_wnd(hwnd);
    if (!w) return FALSE;
    // The region can reach into the frame, so a copy is clipped; damage to the frame alone answers
    // FALSE.
    std::vector<RECT> inside = w->update;
    user_rects_clip(&inside, w->client);
    RECT b = user_rects_bounds(inside);
    if (rc)
        *rc = inside.empty() ? RECT{0, 0, 0, 0}
                             : user_rect_offset(b, -w->client.left, -w->client.top);
    // This clears the erase flag but leaves the region, so a later BeginPaint still paints without
    // erasing twice.
    if (erase && w->erase && !inside.empty()) user_erase_now(w);
    return !inside.empty();
}

W16EXPORT void UpdateWindow(HWND hwnd) {
    if (UWND* w = user_wnd(hwnd)) update_now(w);
}
