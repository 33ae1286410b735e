// Scrolling by whole rows and columns, the scroll positions and page sizes told to the view
// window, and the keys and mouse buttons the view window passes on.
#include "ss_private.h"

namespace {

// A position of the scroll bars' range of 4096 for a row or column of a last one; 0 when the
// last is 0. The product is taken in 64 bits, so that a million rows map right.
DWORD ss_scale(DWORD value, DWORD last) {
    return last ? (DWORD)((unsigned long long)value * 4096 / last) : 0;
}

// The area below the heading row, or right of the heading column.
RECT ss_body(LPDESSBLOCK b, BOOL vertical) {
    RECT r = b->st.client;
    if (vertical)
        r.top += b->st.head_height;
    else
        r.left += b->st.head_width;
    return r;
}

// Scrolls the pixels of a strip by dx, dy and has the uncovered part painted.
void ss_move_pixels(LPDESSBLOCK b, BOOL vertical, int delta) {
    HWND w = b->hdr.display;
    if (!w) return;
    RECT r = ss_body(b, vertical);
    ScrollWindow(w, vertical ? 0 : delta, vertical ? delta : 0, &r, &r);
    UpdateWindow(w);
}

void ss_repaint(LPDESSBLOCK b) {
    if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
}

// Page down or up: the rows whose heights fill the client area (the heading row counted).
DWORD ss_page_rows(LPDESSBLOCK b, BOOL down) {
    DESSSTATE* st = &b->st;
    LONG height = st->client.bottom - st->client.top, h = st->head_height;
    DWORD n = 0;
    DWORD room = down ? st->last_row - st->top_row : st->top_row;
    while (h < height && n < room && st->row_height) {
        h += st->row_height;
        ++n;
    }
    return n;
}

void ss_page_right(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    LONG width = st->client.right - st->client.left, sum = 0;
    DWORD c = st->left_col;
    while (c < st->last_col && sum + ss_col_width(b, c) < width) sum += ss_col_width(b, c++);
    if (c == st->left_col && c < st->last_col) ++c;
    ss_set_left(b, c, TRUE);
}

void ss_page_left(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    LONG width = st->client.right - st->client.left, sum = 0;
    DWORD n = 0;
    while (n < st->left_col && sum + ss_col_width(b, st->left_col - n - 1) < width)
        sum += ss_col_width(b, st->left_col - ++n);
    if (n == 0 && st->left_col > 0) n = 1;
    ss_set_left(b, st->left_col - n, TRUE);
}

} // namespace

// Tells the view window and the scroll bars where the view stands.
void ss_send_positions(LPDESSBLOCK b, BOOL vertical, BOOL horizontal) {
    DESSSTATE* st = &b->st;
    if (vertical)
        de_set_scroll(&b->hdr, TRUE, DESCROLL_POS, (LPARAM)ss_scale(st->top_row, st->last_row));
    if (horizontal)
        de_set_scroll(&b->hdr, FALSE, DESCROLL_POS, (LPARAM)ss_scale(st->left_col, st->last_col));
}

// Tells the view window the page sizes: the rows and columns that fit, on the same scale.
void ss_send_pages(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    de_tell(&b->hdr, VWN_VSCROLLPAGE, 0, (LPARAM)ss_scale(ss_rows_that_fit(b), st->last_row));
    de_tell(&b->hdr, VWN_HSCROLLPAGE, 0, (LPARAM)ss_scale(ss_cols_that_fit(b), st->last_col));
}

void ss_set_top(LPDESSBLOCK b, DWORD row, BOOL repaint) {
    DESSSTATE* st = &b->st;
    st->top_row = row > st->last_row ? st->last_row : row;
    ss_send_positions(b, TRUE, FALSE);
    if (repaint) ss_repaint(b);
}

void ss_set_left(LPDESSBLOCK b, DWORD col, BOOL repaint) {
    DESSSTATE* st = &b->st;
    st->left_col = col > st->last_col ? st->last_col : col;
    ss_send_positions(b, FALSE, TRUE);
    if (repaint) ss_repaint(b);
}

// Line moves: the top row or left column by one (n rows), the window's pixels moved with it.
void ss_line_down(LPDESSBLOCK b, DWORD n) {
    DESSSTATE* st = &b->st;
    DWORD room = st->last_row - st->top_row;
    if (n > room) n = room;
    if (!n) return;
    ss_set_top(b, st->top_row + n, FALSE);
    long long d = (long long)n * st->row_height;
    ss_move_pixels(b, TRUE, d > 0x7FFF ? -0x7FFF : -(int)d);
}

void ss_line_up(LPDESSBLOCK b, DWORD n) {
    DESSSTATE* st = &b->st;
    if (n > st->top_row) n = st->top_row;
    if (!n) return;
    ss_set_top(b, st->top_row - n, FALSE);
    long long d = (long long)n * st->row_height;
    ss_move_pixels(b, TRUE, d > 0x7FFF ? 0x7FFF : (int)d);
}

void ss_line_right(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    if (st->left_col >= st->last_col) return;
    int w = ss_col_width(b, st->left_col);
    ss_set_left(b, st->left_col + 1, FALSE);
    ss_move_pixels(b, FALSE, -w);
}

void ss_line_left(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    if (st->left_col == 0) return;
    ss_set_left(b, st->left_col - 1, FALSE);
    ss_move_pixels(b, FALSE, ss_col_width(b, st->left_col));
}

// WM_VSCROLL and WM_HSCROLL: lines, pages and the thumb.
void ss_scroll(LPDESSBLOCK b, BOOL vertical, WORD code, WORD pos) {
    DESSSTATE* st = &b->st;
    switch (code) {
    case DESB_LINEUP: vertical ? ss_line_up(b, 1) : ss_line_left(b); break;
    case DESB_LINEDOWN: vertical ? ss_line_down(b, 1) : ss_line_right(b); break;
    case DESB_PAGEUP:
        if (!vertical) {
            ss_page_left(b);
        } else if (DWORD n = ss_page_rows(b, FALSE)) {
            ss_set_top(b, st->top_row - n, TRUE);
        }
        break;
    case DESB_PAGEDOWN:
        if (!vertical) {
            ss_page_right(b);
        } else if (DWORD n = ss_page_rows(b, TRUE)) {
            ss_set_top(b, st->top_row + n, TRUE);
        }
        break;
    case DESB_THUMBPOSITION:
        if (vertical)
            ss_set_top(b, (DWORD)((unsigned long long)pos * st->last_row / 4096), TRUE);
        else
            ss_set_left(b, (DWORD)((unsigned long long)pos * st->last_col / 4096), TRUE);
        break;
    default: break;
    }
}

// WM_KEYDOWN: pages, the ends of the sheet with Ctrl, and the arrows that move the selection.
void ss_key(LPDESSBLOCK b, WORD vk, WORD shift) {
    DESSSTATE* st = &b->st;
    BOOL ctrl = (shift & 2) != 0;
    switch (vk) {
    case VK_PRIOR: ss_scroll(b, !ctrl, DESB_PAGEUP, 0); break;
    case VK_NEXT: ss_scroll(b, !ctrl, DESB_PAGEDOWN, 0); break;
    case VK_END:
        if (!ctrl) break;
        ss_read_all(b);
        ss_set_top(b, st->last_row, TRUE);
        break;
    case VK_HOME:
        if (ctrl) ss_set_top(b, 0, TRUE);
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (b->hdr.begin_draw) b->hdr.begin_draw(&b->hdr);
        ss_arrow(b, vk, (shift & 1) != 0);
        if (b->hdr.end_draw) b->hdr.end_draw(&b->hdr);
        break;
    default: break;
    }
}

// The mouse buttons: a left press starts or extends a selection and tracks the mouse until the
// release; the right button held makes left presses be ignored.
void ss_mouse(LPDESSBLOCK b, WORD msg, WORD keys, int x, int y) {
    DESSSTATE* st = &b->st;
    auto drawn = [&](auto&& f) {
        if (b->hdr.begin_draw) b->hdr.begin_draw(&b->hdr);
        f();
        if (b->hdr.end_draw) b->hdr.end_draw(&b->hdr);
    };
    switch (msg) {
    case WM_LBUTTONDOWN:
        st->mouse |= SSM_LEFT;
        st->mouse &= (BYTE)~SSM_LEFTDBL;
        if (st->mouse & SSM_IGNORE) break;
        st->mouse |= SSM_TRACKING;
        if (b->hdr.display) {
            if (GetFocus() != b->hdr.display) SetFocus(b->hdr.display);
            SetCapture(b->hdr.display);
        }
        st->capture |= SSC_CAPTURE;
        drawn([&] {
            if (keys & MK_SHIFT)
                ss_drag_to(b, x, y, FALSE);
            else if ((keys & MK_CONTROL) && st->mode != SSSEL_CELLS)
                ss_drag_to(b, x, y, TRUE);
            else
                ss_select_at(b, x, y);
        });
        break;
    case WM_MOUSEMOVE:
        if (st->mouse & SSM_TRACKING) drawn([&] { ss_drag_to(b, x, y, FALSE); });
        break;
    case WM_LBUTTONUP:
        if (st->mouse & SSM_TRACKING) {
            drawn([&] { ss_drag_to(b, x, y, FALSE); });
            st->state_flags &= (BYTE)~SSS_AUTOSCROLL;
            if (st->capture & SSC_CAPTURE) ReleaseCapture();
            st->capture &= (BYTE)~SSC_CAPTURE;
        }
        st->mouse &= (BYTE) ~(SSM_LEFT | SSM_LEFTDBL | SSM_TRACKING);
        break;
    case WM_LBUTTONDBLCLK:
        st->mouse &= (BYTE)~SSM_LEFT;
        st->mouse |= SSM_LEFTDBL;
        if (!(st->mouse & SSM_IGNORE)) st->mouse |= SSM_TRACKING;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        st->mouse &= (BYTE) ~(msg == WM_RBUTTONDOWN ? SSM_RIGHTDBL : SSM_RIGHT);
        st->mouse |= msg == WM_RBUTTONDOWN ? SSM_RIGHT : SSM_RIGHTDBL;
        if (!(st->mouse & SSM_TRACKING)) st->mouse |= SSM_IGNORE;
        break;
    case WM_RBUTTONUP: st->mouse &= (BYTE) ~(SSM_RIGHT | SSM_RIGHTDBL | SSM_IGNORE); break;
    default: break;
    }
}
