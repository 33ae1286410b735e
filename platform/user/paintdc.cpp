// Painting with GDI: GetDC, GetWindowDC, BeginPaint (WM_NCPAINT, WM_ERASEBKGND with the class
// brush, a DC clipped to the update region), EndPaint, the region forms of invalidation,
// ScrollWindow moving real pixels, the desktop, the caret drawn by inverting, and the system
// colour brushes.
#include <map>
#include "user_private.h"
#include <w16/gdi.h>
#include <w16/rect.h>
#include <w16/impl/screen.h>

namespace {

struct BrushCache {
    std::map<int, std::pair<COLORREF, HBRUSH>> brushes;
};

BrushCache& bc() {
    static BrushCache* s = new BrushCache;
    return *s;
}

// The update region's part inside the client area, as disjoint screen rectangles.
std::vector<RECT> client_update(UWND* w) {
    std::vector<RECT> r = w->update;
    user_rects_clip(&r, w->client);
    return r;
}

// The rectangles of a region, found by splitting its box until each part is inside or outside.
void region_rects(HRGN rgn, HRGN probe, const RECT& r, std::vector<RECT>* out, int depth) {
    if (IsRectEmpty(&r) || !RectInRegion(rgn, &r)) return;
    SetRectRgn(probe, r.left, r.top, r.right, r.bottom);
    if (CombineRgn(probe, probe, rgn, RGN_DIFF) == NULLREGION || depth > 24) {
        out->push_back(r);
        return;
    }
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w >= h) {
        int m = r.left + w / 2;
        region_rects(rgn, probe, RECT{r.left, r.top, m, r.bottom}, out, depth + 1);
        region_rects(rgn, probe, RECT{m, r.top, r.right, r.bottom}, out, depth + 1);
    } else {
        int m = r.top + h / 2;
        region_rects(rgn, probe, RECT{r.left, r.top, r.right, m}, out, depth + 1);
        region_rects(rgn, probe, RECT{r.left, m, r.right, r.bottom}, out, depth + 1);
    }
}

// A region's rectangles, moved by (dx, dy).
std::vector<RECT> rects_of(HRGN rgn, int dx, int dy) {
    std::vector<RECT> out;
    RECT box;
    if (!rgn || GetRgnBox(rgn, &box) <= NULLREGION) return out;
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    region_rects(rgn, probe, box, &out, 0);
    DeleteObject(probe);
    for (RECT& r : out) r = user_rect_offset(r, dx, dy);
    return out;
}

void set_region(HRGN rgn, const std::vector<RECT>& rects, int dx, int dy) {
    SetRectRgn(rgn, 0, 0, 0, 0);
    HRGN part = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        SetRectRgn(part, r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
        CombineRgn(rgn, rgn, part, RGN_OR);
    }
    DeleteObject(part);
}

int region_type(const std::vector<RECT>& rects) {
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool clips_children(UWND* w) {
    return (w->style & WS_CLIPCHILDREN) != 0;
}

// The DC a CS_OWNDC window or the windows of a CS_CLASSDC class keep, pointed at w's client area
// with the clip rectangles (none: all of it that shows), made on first use; 0 for other windows.
HDC kept_dc(UWND* w, const RECT* clip, int nclip) {
    UINT style = w->cls->wc.style;
    HDC* slot = (style & CS_OWNDC) ? &w->own_dc : (style & CS_CLASSDC) ? &w->cls->dc : nullptr;
    if (!slot) return 0;
    if (*slot && w16_gdi_reuse_window_dc(*slot, w->hwnd, TRUE, clips_children(w), clip, nclip))
        return *slot;
    if (*slot) w16_gdi_release_window_dc(*slot);
    *slot = w16_gdi_window_dc(w->hwnd, TRUE, clips_children(w), clip, nclip);
    return *slot;
}

// Whether the DC is one a window or class keeps, which ReleaseDC and EndPaint leave alive.
bool is_kept_dc(HDC hdc) {
    UWND* w = user_wnd(w16_gdi_dc_window(hdc));
    return (w && w->own_dc == hdc) || user_class_owns_dc(hdc);
}

// Gives a DC back: a kept one is pointed at its whole window again, any other is freed.
int give_back(HDC hdc) {
    if (!is_kept_dc(hdc)) return w16_gdi_release_window_dc(hdc);
    if (UWND* w = user_wnd(w16_gdi_dc_window(hdc)))
        w16_gdi_reuse_window_dc(hdc, w->hwnd, TRUE, clips_children(w), nullptr, 0);
    return 1;
}

} // namespace

HBRUSH user_sys_brush(int index) {
    COLORREF c = GetSysColor(index);
    auto& e = bc().brushes[index];
    if (!e.second || e.first != c) {
        if (e.second) DeleteObject(e.second);
        e = {c, CreateSolidBrush(c)};
    }
    return e.second;
}

// A class brush value of COLOR_xxx + 1 stands for that system colour.
HBRUSH user_class_brush(UWND* w) {
    HBRUSH b = w->cls->wc.hbrBackground;
    if (b && b <= COLOR_BTNHIGHLIGHT + 1) return user_sys_brush(b - 1);
    return b;
}

// GDI's word that a realised palette changed the system palette: every top-level window hears
// WM_PALETTECHANGED naming the realising window. Palettes realised while the windows answer
// change no more than they show: the broadcast is not repeated from inside itself.
static void palette_changed(HWND realizing) {
    static bool busy = false;
    if (busy) return;
    busy = true;
    for (HWND h : user_top_windows())
        if (UWND* w = user_wnd(h)) user_call(w, WM_PALETTECHANGED, realizing, 0);
    busy = false;
}

void user_paint_session_begin() {
    w16_gdi_set_window_area_proc(user_window_area);
    w16_gdi_set_palette_changed_proc(palette_changed);
}

void user_paint_session_end() {
    w16_gdi_set_palette_changed_proc(nullptr);
    for (auto& e : bc().brushes)
        if (e.second.second) DeleteObject(e.second.second);
    bc().brushes.clear();
}

void user_erase_now(UWND* w) {
    HWND h = w->hwnd;
    std::vector<RECT> rects = client_update(w);
    w->erase = false;
    if (rects.empty()) return;
    HDC hdc = w16_gdi_window_dc(h, TRUE, clips_children(w), rects.data(), (int)rects.size());
    if (!hdc) return;
    user_call(w, WM_ERASEBKGND, hdc, 0);
    w16_gdi_release_window_dc(hdc);
}

void user_desktop_paint(const RECT& screen) {
    UWND* d = user_desktop();
    if (!d) return;
    HDC hdc = w16_gdi_window_dc(d->hwnd, TRUE, TRUE, &screen, 1);
    if (!hdc) return;
    RECT r = user_rect_offset(screen, -d->client.left, -d->client.top);
    FillRect(hdc, &r, user_sys_brush(COLOR_BACKGROUND));
    w16_gdi_release_window_dc(hdc);
}

LRESULT user_default_erase(UWND* w, HDC hdc) {
    HBRUSH b = user_class_brush(w);
    if (!b || !hdc) return 0;
    RECT r;
    GetClipBox(hdc, &r);
    FillRect(hdc, &r, b);
    return 1;
}

void user_default_paint(UWND* w) {
    PAINTSTRUCT ps;
    BeginPaint(w->hwnd, &ps);
    EndPaint(w->hwnd, &ps);
}

LRESULT user_default_ctlcolor(HDC hdc, UINT type) {
    if (type == CTLCOLOR_SCROLLBAR) return (LRESULT)user_sys_brush(COLOR_SCROLLBAR);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return (LRESULT)user_sys_brush(COLOR_WINDOW);
}

// The caret and ScrollWindow draw through a DC of their own, never the one a window keeps, whose
// mapping mode and clipping belong to the program.
void user_caret_draw(HWND owner, POINT pos, int cx, int cy, const BYTE* image) {
    UWND* w = user_wnd(owner);
    HDC hdc = w ? w16_gdi_window_dc(owner, TRUE, clips_children(w), nullptr, 0) : 0;
    if (!hdc) return;
    if (image)
        StretchDIBits(hdc, pos.x, pos.y, cx, cy, 0, 0, cx, cy, image + sizeof(BITMAPINFOHEADER),
                      (const BITMAPINFO*)image, DIB_RGB_COLORS, SRCINVERT);
    else
        PatBlt(hdc, pos.x, pos.y, cx, cy, DSTINVERT);
    w16_gdi_release_window_dc(hdc);
}

void user_free_own_dc(UWND* w) {
    if (w->own_dc) w16_gdi_release_window_dc(w->own_dc);
    w->own_dc = 0;
}

void user_geometry_changed(HWND) {
    w16_gdi_window_moved(0);
}

W16EXPORT HDC GetDC(HWND hwnd) {
    if (!hwnd) return w16_gdi_window_dc(0, FALSE, FALSE, nullptr, 0);
    UWND* w = user_wnd(hwnd);
    if (!w) return 0;
    if (HDC kept = kept_dc(w, nullptr, 0)) return kept;
    return w16_gdi_window_dc(hwnd, TRUE, clips_children(w), nullptr, 0);
}

W16EXPORT HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return w16_gdi_window_dc(0, FALSE, FALSE, nullptr, 0);
    return user_wnd(hwnd) ? w16_gdi_window_dc(hwnd, FALSE, FALSE, nullptr, 0) : 0;
}

W16EXPORT int ReleaseDC(HWND, HDC hdc) {
    return give_back(hdc);
}

// Sends WM_NCPAINT when the frame is owed, hides the caret, makes a DC clipped to the update
// region, sends WM_ERASEBKGND when an erase is owed, and validates the window.
W16EXPORT HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    UWND* w = user_wnd(hwnd);
    if (!w || !ps) return 0;
    *ps = PAINTSTRUCT{};
    HideCaret(hwnd);
    if (w->ncpaint) {
        w->ncpaint = false;
        user_call(w, WM_NCPAINT, 1, 0);
        if (!(w = user_wnd(hwnd))) return 0;
    }
    std::vector<RECT> rects = client_update(w);
    bool erase = w->erase;
    w->update.clear();
    w->erase = false;
    RECT none{0, 0, 0, 0};
    const RECT* clip = rects.empty() ? &none : rects.data();
    int nclip = rects.empty() ? 1 : (int)rects.size();
    HDC hdc = kept_dc(w, clip, nclip);
    if (!hdc) hdc = w16_gdi_window_dc(hwnd, TRUE, clips_children(w), clip, nclip);
    ps->hdc = hdc;
    RECT b = user_rects_bounds(rects);
    ps->rcPaint = rects.empty() ? none : user_rect_offset(b, -w->client.left, -w->client.top);
    ps->fErase = TRUE;
    if (erase && hdc) ps->fErase = user_call(w, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    return hdc;
}

W16EXPORT void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) give_back(ps->hdc);
    ShowCaret(hwnd);
}

W16EXPORT void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    UWND* w = user_wnd(hwnd);
    if (!w) return;
    if (!rgn) {
        InvalidateRect(hwnd, nullptr, erase);
        return;
    }
    for (const RECT& r : rects_of(rgn, w->client.left, w->client.top))
        user_invalidate_window(w, &r, erase != 0, !clips_children(w), false);
}

W16EXPORT void ValidateRgn(HWND hwnd, HRGN rgn) {
    UWND* w = user_wnd(hwnd);
    if (!w) return;
    if (!rgn) {
        user_validate(w, nullptr);
        return;
    }
    for (const RECT& r : rects_of(rgn, w->client.left, w->client.top)) user_validate(w, &r);
}

// Copies the update region (client coordinates) into rgn; answers its type.
W16EXPORT int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    UWND* w = user_wnd(hwnd);
    if (!w || !rgn) return ERROR;
    std::vector<RECT> rects = client_update(w);
    set_region(rgn, rects, -w->client.left, -w->client.top);
    if (erase && w->erase && !rects.empty()) user_erase_now(w);
    return region_type(rects);
}

// Takes the window's update region out of the DC's clipping region (MM_TEXT coordinates).
W16EXPORT int ExcludeUpdateRgn(HDC hdc, HWND hwnd) {
    UWND* w = user_wnd(hwnd);
    if (!w) return ERROR;
    std::vector<RECT> rects = client_update(w);
    int type = NULLREGION;
    for (const RECT& r : rects)
        type = ExcludeClipRect(hdc, r.left - w->client.left, r.top - w->client.top,
                               r.right - w->client.left, r.bottom - w->client.top);
    if (rects.empty()) {
        RECT box;
        type = GetClipBox(hdc, &box);
    }
    return type;
}

// Moves the pixels of the client area (or of scroll) by (dx, dy) within clip, invalidates what
// was uncovered and what came from a covered part, moves the update region with the pixels and,
// when the whole client area scrolls, the child windows too.
W16EXPORT void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip) {
    UWND* w = user_wnd(hwnd);
    if (!w || (!dx && !dy)) return;
    RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT src = cr, cl = cr;
    if (scroll) IntersectRect(&src, scroll, &cr);
    if (clip) IntersectRect(&cl, clip, &cr);
    POINT org{w->client.left, w->client.top};
    HideCaret(hwnd);
    RECT dst = user_rect_offset(src, dx, dy);
    RECT moved;
    bool any = IntersectRect(&moved, &dst, &cl);
    if (any && user_really_visible(w)) {
        HDC hdc = w16_gdi_window_dc(hwnd, TRUE, clips_children(w), nullptr, 0);
        int cw = src.right - src.left, ch = src.bottom - src.top;
        HDC mem = CreateCompatibleDC(hdc);
        HBITMAP bm = CreateCompatibleBitmap(hdc, cw, ch);
        HGDIOBJ old = SelectObject(mem, bm);
        BitBlt(mem, 0, 0, cw, ch, hdc, src.left, src.top, SRCCOPY);
        IntersectClipRect(hdc, cl.left, cl.top, cl.right, cl.bottom);
        BitBlt(hdc, dst.left, dst.top, cw, ch, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
        w16_gdi_release_window_dc(hdc);
    }
    // What the pixels came from but could not be seen is invalid where it lands.
    std::vector<RECT> hidden{user_rect_offset(src, org.x, org.y)};
    W16WINDOWAREA area{};
    if (user_window_area(hwnd, TRUE, FALSE, &area))
        for (int i = 0; i < area.nvisible; ++i) user_rects_subtract(&hidden, area.visible[i]);
    std::vector<RECT> invalid{user_rect_offset(src, org.x, org.y)};
    user_rects_clip(&invalid, user_rect_offset(cl, org.x, org.y));
    if (any) user_rects_subtract(&invalid, user_rect_offset(moved, org.x, org.y));
    for (RECT& r : hidden) user_rects_add(&invalid, user_rect_offset(r, dx, dy));
    std::vector<RECT> shifted;
    RECT sscr = user_rect_offset(src, org.x, org.y);
    for (const RECT& r : w->update) {
        RECT in;
        if (IntersectRect(&in, &r, &sscr)) user_rects_add(&shifted, user_rect_offset(in, dx, dy));
    }
    user_rects_subtract(&w->update, sscr);
    for (const RECT& r : shifted) user_rects_add(&w->update, r);
    for (const RECT& r : invalid) user_invalidate_window(w, &r, true, false, false);
    if (!scroll) {
        std::vector<HWND> kids;
        for (UWND* c : w->children) kids.push_back(c->hwnd);
        for (HWND k : kids) {
            UWND* c = user_wnd(k);
            if (!c) continue;
            SetWindowPos(k, 0, c->win.left - org.x + dx, c->win.top - org.y + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            if ((c = user_wnd(k))) user_invalidate_window(c, nullptr, true, true, true);
        }
    }
    ShowCaret(hwnd);
}
