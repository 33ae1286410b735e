// Scroll bars: the SCROLLBAR class and the scroll bars of WS_HSCROLL/WS_VSCROLL windows, with
// SetScrollRange/Pos, ShowScrollBar and EnableScrollBar, and the SB_ codes that clicks and keys
// send (WM_HSCROLL/WM_VSCROLL, wParam the code, lParam MAKELONG(pos, hwndCtl)).
#include "user_private.h"
#include <w16/gdi.h>

namespace {

bool vertical_ctl(HWND h) {
    return (GetWindowLong(h, GWL_STYLE) & SBS_VERT) != 0;
}

// The scroll state a bar of the window names: its own for SB_CTL, the window's bars otherwise.
USCROLL* bar_of(HWND hwnd, int bar) {
    UWND* w = user_wnd(hwnd);
    if (!w || bar < SB_HORZ || bar > SB_CTL) return nullptr;
    return &w->scroll[bar == SB_VERT ? 1 : 0];
}

void redraw_bar(HWND hwnd, int bar) {
    UWND* w = user_wnd(hwnd);
    if (!w) return;
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    w->ncpaint = true;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

// Which part of a bar of the given length the point along it is in: 0 the first arrow, 1 the
// track before the thumb, 2 the thumb, 3 the track after it, 4 the last arrow.
int part_at(const USCROLL& s, int along, int len, int thick) {
    int arrow = 2 * thick > len ? len / 2 : thick;
    if (along < arrow) return 0;
    if (along >= len - arrow) return 4;
    int span = len - 2 * arrow - thick;
    int at = arrow;
    if (s.max > s.min && span > 0) at += (int)((long)(s.pos - s.min) * span / (s.max - s.min));
    if (along < at) return 1;
    if (along < at + thick) return 2;
    return 3;
}

const int k_codes[5] = {SB_LINEUP, SB_PAGEUP, SB_THUMBTRACK, SB_PAGEDOWN, SB_LINEDOWN};

void send_scroll(HWND target, bool vertical, UINT code, int pos, HWND ctl) {
    SendMessage(target, vertical ? WM_VSCROLL : WM_HSCROLL, code, MAKELPARAM(pos, ctl));
}

// The position a thumb dragged to a point along the bar stands for: the thumb's centre follows
// the point over the track between the arrow boxes, and the answer stays within the range.
int thumb_pos(const USCROLL& s, int along, int len, int thick) {
    int span = len - 3 * thick;
    int pos = span > 0 ? s.min + (int)((long)(along - thick - thick / 2) * (s.max - s.min) / span)
                       : s.min;
    if (pos < s.min) pos = s.min;
    if (pos > s.max) pos = s.max;
    return pos;
}

// The end of a thumb drag: SB_THUMBPOSITION where the thumb was let go, then SB_ENDSCROLL with the
// position the target then keeps (it normally took the new one on SB_THUMBPOSITION).
void end_thumb_drag(HWND target, bool vert, int pos, HWND ctl) {
    send_scroll(target, vert, SB_THUMBPOSITION, pos, ctl);
    int now = pos;
    if (ctl)
        now = GetScrollPos(ctl, SB_CTL);
    else if (IsWindow(target))
        now = GetScrollPos(target, vert ? SB_VERT : SB_HORZ);
    send_scroll(target, vert, SB_ENDSCROLL, now, ctl);
}

// Where a screen point lies along a window's own bar: the along-the-bar offset, the bar's
// length and thickness; false when the window or the bar is gone.
bool window_bar_at(HWND hwnd, bool vert, POINT screen, int* along, int* len, int* thick) {
    UWND* w = user_wnd(hwnd);
    if (!w) return false;
    RECT hb, vb;
    user_scrollbar_rects(w, &hb, &vb);
    RECT r = vert ? vb : hb;
    if (IsRectEmpty(&r)) return false;
    *along = vert ? screen.y - w->win.top - r.top : screen.x - w->win.left - r.left;
    *len = vert ? r.bottom - r.top : r.right - r.left;
    *thick = vert ? r.right - r.left : r.bottom - r.top;
    return true;
}

// Drags the thumb of a window's own bar with the mouse input already queued, under capture: each
// move sends SB_THUMBTRACK with its position, the button going up ends the drag. When the queued
// input runs out first the drag ends where it is, so nothing waits for a button that no one will
// let go.
void drag_window_thumb(HWND hwnd, bool vert) {
    int pos = GetScrollPos(hwnd, vert ? SB_VERT : SB_HORZ);
    SetCapture(hwnd);
    MSG m;
    while (IsWindow(hwnd) &&
           PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD)) {
        if (m.message == WM_LBUTTONUP) break;
        int along, len, thick;
        if (m.message != WM_MOUSEMOVE || !window_bar_at(hwnd, vert, m.pt, &along, &len, &thick))
            continue;
        UWND* w = user_wnd(hwnd);
        pos = thumb_pos(w->scroll[vert ? 1 : 0], along, len, thick);
        send_scroll(hwnd, vert, SB_THUMBTRACK, pos, 0);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsWindow(hwnd)) end_thumb_drag(hwnd, vert, pos, 0);
}

LRESULT scrollbar_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    UWND* w = user_wnd(h);
    USCROLL& s = w->scroll[0];
    bool vert = vertical_ctl(h);
    switch (msg) {
    case WM_CREATE:
        s.max = 100;
        s.shown = true;
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        RECT rc;
        GetClientRect(h, &rc);
        int along = vert ? (SHORT)HIWORD(lParam) : (SHORT)LOWORD(lParam);
        int part = part_at(s, along, vert ? rc.bottom : rc.right, vert ? rc.right : rc.bottom);
        if (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) SetFocus(h);
        SetCapture(h);
        SetWindowWord(h, 0, (WORD)(part + 1));
        SetWindowWord(h, 2, (WORD)s.pos);
        if (part != 2) send_scroll(GetParent(h), vert, (UINT)k_codes[part], s.pos, h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == h && GetWindowWord(h, 0) == 3) {
            RECT rc;
            GetClientRect(h, &rc);
            int along = vert ? (SHORT)HIWORD(lParam) : (SHORT)LOWORD(lParam);
            int pos = thumb_pos(s, along, vert ? rc.bottom : rc.right, vert ? rc.right : rc.bottom);
            SetWindowWord(h, 2, (WORD)pos);
            send_scroll(GetParent(h), vert, SB_THUMBTRACK, pos, h);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() != h) return 0;
        ReleaseCapture();
        if (GetWindowWord(h, 0) == 3) {
            SetWindowWord(h, 0, 0);
            end_thumb_drag(GetParent(h), vert, (SHORT)GetWindowWord(h, 2), h);
            return 0;
        }
        SetWindowWord(h, 0, 0);
        send_scroll(GetParent(h), vert, SB_ENDSCROLL, s.pos, h);
        return 0;
    case WM_KEYDOWN: {
        int code = -1;
        switch (wParam) {
        case VK_LEFT:
        case VK_UP: code = SB_LINEUP; break;
        case VK_RIGHT:
        case VK_DOWN: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
        }
        if (code >= 0) send_scroll(GetParent(h), vert, (UINT)code, s.pos, h);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN ||
            wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
            send_scroll(GetParent(h), vert, SB_ENDSCROLL, s.pos, h);
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        if (hdc) user_draw_scrollbar(hdc, rc, vert, s, IsWindowEnabled(h) != 0);
        EndPaint(h, &ps);
        return 0;
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

// A press on a window's own scroll bar (DefWindowProc's WM_NCLBUTTONDOWN): on the thumb it is
// dragged; elsewhere the window gets the code of the part clicked and then SB_ENDSCROLL, as a
// click that is released at once.
void user_window_scroll_click(HWND hwnd, int hit, POINT screen) {
    bool vert = hit == HTVSCROLL;
    int along, len, thick;
    if (!window_bar_at(hwnd, vert, screen, &along, &len, &thick)) return;
    const USCROLL& s = user_wnd(hwnd)->scroll[vert ? 1 : 0];
    int part = part_at(s, along, len, thick);
    if (part == 2) {
        drag_window_thumb(hwnd, vert);
        return;
    }
    send_scroll(hwnd, vert, (UINT)k_codes[part], s.pos, 0);
    send_scroll(hwnd, vert, SB_ENDSCROLL, s.pos, 0);
}

void user_scrollbar_register() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = scrollbar_proc;
    wc.cbWndExtra = 4;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "SCROLLBAR";
    user_register_system_class(&wc);
}

// Answers the old position; the new one is kept within the range.
W16EXPORT int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    USCROLL* s = bar_of(hwnd, bar);
    if (!s) return 0;
    int old = s->pos;
    if (pos < s->min) pos = s->min;
    if (pos > s->max) pos = s->max;
    s->pos = pos;
    if (redraw && old != pos) redraw_bar(hwnd, bar);
    return old;
}

W16EXPORT int GetScrollPos(HWND hwnd, int bar) {
    USCROLL* s = bar_of(hwnd, bar);
    return s ? s->pos : 0;
}

// An empty range (min == max) hides a window's scroll bar, as in Windows.
W16EXPORT void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    USCROLL* s = bar_of(hwnd, bar);
    if (!s) return;
    s->min = min;
    s->max = max < min ? min : max;
    if (s->pos < s->min) s->pos = s->min;
    if (s->pos > s->max) s->pos = s->max;
    if (bar != SB_CTL) ShowScrollBar(hwnd, bar, max > min);
    if (redraw) redraw_bar(hwnd, bar);
}

W16EXPORT void GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
    USCROLL* s = bar_of(hwnd, bar);
    if (min) *min = s ? s->min : 0;
    if (max) *max = s ? s->max : 0;
}

W16EXPORT void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    UWND* w = user_wnd(hwnd);
    if (!w) return;
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return;
    }
    DWORD bits = bar == SB_HORZ   ? WS_HSCROLL
                 : bar == SB_VERT ? WS_VSCROLL
                                  : (WS_HSCROLL | WS_VSCROLL);
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style) return;
    w->style = style;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

W16EXPORT BOOL EnableScrollBar(HWND hwnd, int bar, UINT flags) {
    if (bar == SB_BOTH)
        return EnableScrollBar(hwnd, SB_HORZ, flags) | EnableScrollBar(hwnd, SB_VERT, flags);
    USCROLL* s = bar_of(hwnd, bar);
    if (!s || s->disabled == flags) return FALSE;
    s->disabled = flags;
    if (bar == SB_CTL) EnableWindow(hwnd, flags != ESB_DISABLE_BOTH);
    redraw_bar(hwnd, bar);
    return TRUE;
}
