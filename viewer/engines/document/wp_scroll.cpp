// Scrolling documents: the vertical bar that gives each chunk 20 units (scaled into the 16-bit
// range of a long document), line scrolling in steps of at most 96 pixels, pages, the horizontal
// bar in 20-pixel steps, and bringing a position into view.
#include <cstdlib>
#include "wp_private.h"

namespace {

#define WP_UNITS 20     // vertical bar units per chunk
#define WP_STEP 96      // the most one line step scrolls
#define WP_HSTEP 20     // a horizontal step
#define WP_BARMAX 32767 // the largest thumb position a scroll message carries

// Tells a scroll bar one of its values when it differs from what it was told last.
void wp_bar(LPDEWPBLOCK b, BOOL vertical, WORD what, LONG value) {
    LONG* shown = vertical ? b->st.vbar_shown : b->st.hbar_shown;
    if (shown[what] == value) return;
    shown[what] = value;
    de_set_scroll(&b->hdr, vertical, what, value);
}

// Moves the window's contents by dx or dy: with ScrollWindow when the distance is less than the
// window, else by painting everything; the window is brought up to date at once.
void wp_move(LPDEWPBLOCK b, int dx, int dy) {
    HWND w = b->hdr.display;
    if (!w || (!dx && !dy)) return;
    int d = dx ? abs(dx) : abs(dy), room = dx ? b->st.client_w : b->st.client_h;
    if (d < room)
        ScrollWindow(w, dx, dy, nullptr, nullptr);
    else
        InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
}

// Paints the whole window again at once.
void wp_repaint(LPDEWPBLOCK b) {
    if (!b->hdr.display) return;
    InvalidateRect(b->hdr.display, nullptr, TRUE);
    UpdateWindow(b->hdr.display);
}

// Makes a line the top line with part of it hidden above the window.
void wp_set_top(LPDEWPBLOCK b, WORD chunk, WORD line, LONG hidden) {
    DEWPSTATE* st = &b->st;
    wp_set_entry(b, &st->top, chunk, line, 0);
    st->top_hidden = (WORD)(hidden < 0 ? 0 : hidden > 0x7FFF ? 0x7FFF : hidden);
}

// Makes a line the top line with nothing hidden, scrolling by the distance when it is less than
// a window, else painting everything.
void wp_scroll_to(LPDEWPBLOCK b, WORD chunk, WORD line) {
    DEWPSTATE* st = &b->st;
    LONG y = wp_line_top(b, chunk, line) - st->client_top;
    wp_set_top(b, chunk, line, 0);
    if (y > -(LONG)st->client_h && y < st->client_h)
        wp_move(b, 0, (int)-y);
    else
        wp_repaint(b);
}

// The vertical bar position of the top line: 20 units a chunk, the lines of the top chunk spread
// over its units.
LONG wp_vpos(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    LONG lines = wp_lines_of(b, st->top.chunk);
    LONG pos = (LONG)WP_UNITS * st->top.chunk;
    if (lines > 1) pos += ((LONG)st->top.line * WP_UNITS + lines - 1) / lines;
    return pos;
}

// Line down: 96 more pixels of a tall top line hidden, else the next line on top.
void wp_line_down(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    LONG h = wp_line_height(b, st->top.chunk, st->top.line);
    LONG rest = h - st->top_hidden;
    if (rest > WP_STEP) {
        st->top_hidden = (WORD)(st->top_hidden + WP_STEP);
        wp_move(b, 0, -WP_STEP);
        return;
    }
    WORD c = st->top.chunk, l = st->top.line;
    if (!wp_line_next(b, &c, &l, TRUE)) return;
    wp_set_top(b, c, l, 0);
    wp_move(b, 0, (int)-rest);
}

// Line up: 96 pixels of a hidden part back, else the previous line on top, at most 96 pixels
// of it scrolled in.
void wp_line_up(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    if (st->top_hidden > WP_STEP) {
        st->top_hidden = (WORD)(st->top_hidden - WP_STEP);
        wp_move(b, 0, WP_STEP);
        return;
    }
    WORD c = st->top.chunk, l = st->top.line;
    if (!wp_line_prev(b, &c, &l)) {
        LONG d = st->top_hidden;
        st->top_hidden = 0;
        wp_move(b, 0, (int)d);
        return;
    }
    LONG d = wp_line_height(b, c, l) + st->top_hidden;
    if (d > WP_STEP) {
        wp_set_top(b, c, l, d - WP_STEP);
        wp_move(b, 0, WP_STEP);
    } else {
        wp_set_top(b, c, l, 0);
        wp_move(b, 0, (int)d);
    }
}

// Page down: the line at which the lines from the top line's visible part fill the window goes
// on top (the next line when the top line fills it alone); nothing when the document ends first.
void wp_page_down(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    WORD c = st->top.chunk, l = st->top.line;
    LONG sum = wp_line_height(b, c, l) - st->top_hidden;
    BOOL reached = sum >= st->client_h;
    while (!reached && wp_line_next(b, &c, &l, TRUE)) {
        sum += wp_line_height(b, c, l);
        reached = sum >= st->client_h;
    }
    if (!reached) return;
    if (c == st->top.chunk && l == st->top.line && !wp_line_next(b, &c, &l, TRUE)) return;
    wp_set_top(b, c, l, 0);
    wp_repaint(b);
}

// Page up: the line above at which the lines above the top line fill the window goes on top.
void wp_page_up(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    WORD c = st->top.chunk, l = st->top.line;
    LONG sum = 0;
    while (sum < st->client_h && wp_line_prev(b, &c, &l)) sum += wp_line_height(b, c, l);
    wp_set_top(b, c, l, 0);
    wp_repaint(b);
}

// The thumb: chunk p / 20 (the last when fewer exist) from the line its units give.
void wp_thumb(LPDEWPBLOCK b, WORD pos) {
    DEWPSTATE* st = &b->st;
    LONG p = pos;
    if (st->vrange > WP_BARMAX) p = (LONG)((long long)p * st->vrange / WP_BARMAX);
    LONG chunk = p / WP_UNITS;
    if (chunk > st->last_chunk) chunk = st->last_chunk;
    LONG lines = wp_lines_of(b, (WORD)chunk);
    LONG line = lines > 0 ? (lines - 1) * (p % WP_UNITS) / WP_UNITS : 0;
    if (!lines) return;
    wp_set_top(b, (WORD)chunk, (WORD)line, 0);
    wp_repaint(b);
}

// The highest horizontal scroll: the document's width less the window's, 0 when it fits.
LONG wp_hmax(LPDEWPBLOCK b) {
    LONG m = (LONG)b->st.doc_width - b->st.client_w;
    return m > 0 ? m : 0;
}

// Sets the horizontal scroll, moving the window's contents.
void wp_set_hscroll(LPDEWPBLOCK b, LONG x) {
    DEWPSTATE* st = &b->st;
    if (x > wp_hmax(b)) x = wp_hmax(b);
    if (x < 0) x = 0;
    int dx = (int)(st->hscroll - x);
    st->hscroll = (WORD)x;
    wp_move(b, dx, 0);
}

} // namespace

// Tells both scroll bars where the view stands: the vertical one disabled for a complete
// one-chunk document that fits the window (which then shows from its top), the horizontal one
// over the part of the document's width the window does not show. A display without a client
// area yet waits for its size.
void wp_scroll_bars(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    if (!(st->state_flags & WPS_OPEN) || st->sec.type != 0 || !st->client_w || !st->client_h)
        return;
    WORD count = st->chunk_count;
    st->vrange = count ? (LONG)WP_UNITS * count - 1 : 0;
    BOOL on = count > 0;
    if (on && (st->state_flags & WPS_COMPLETE) && count <= 1) {
        LONG sum = 0;
        WORD n = wp_lines_of(b, 0);
        for (WORD i = 0; i < n && sum <= st->client_h; ++i) sum += wp_line_height(b, 0, i);
        if (sum <= st->client_h) {
            on = FALSE;
            if (st->top.chunk != 0 || st->top.line != 0 || st->top_hidden) {
                wp_set_top(b, 0, 0, 0);
                wp_repaint(b);
            }
        }
    }
    wp_bar(b, TRUE, DESCROLL_ENABLE, on ? DESCROLL_ON : DESCROLL_OFF);
    if (on) {
        LONG pos = wp_vpos(b);
        if (st->vrange > WP_BARMAX) pos = (LONG)((long long)pos * WP_BARMAX / st->vrange);
        wp_bar(b, TRUE, DESCROLL_RANGE,
               MAKELONG(0, st->vrange > WP_BARMAX ? WP_BARMAX : st->vrange));
        wp_bar(b, TRUE, DESCROLL_POS, pos > WP_BARMAX ? WP_BARMAX : pos);
    }
    BOOL hon = st->doc_width >= st->client_w;
    if (st->hscroll > wp_hmax(b)) wp_set_hscroll(b, wp_hmax(b));
    wp_bar(b, FALSE, DESCROLL_ENABLE, hon ? DESCROLL_ON : DESCROLL_OFF);
    if (hon) {
        wp_bar(b, FALSE, DESCROLL_RANGE, MAKELONG(0, wp_hmax(b)));
        wp_bar(b, FALSE, DESCROLL_POS, st->hscroll);
    }
}

// WM_VSCROLL: lines, pages and the thumb; other codes do nothing.
void wp_vscroll(LPDEWPBLOCK b, WORD code, WORD pos) {
    if (!(b->st.state_flags & WPS_OPEN) || !wp_lines_of(b, b->st.top.chunk)) return;
    switch (code) {
    case DESB_LINEUP: wp_line_up(b); break;
    case DESB_LINEDOWN: wp_line_down(b); break;
    case DESB_PAGEUP: wp_page_up(b); break;
    case DESB_PAGEDOWN: wp_page_down(b); break;
    case DESB_THUMBPOSITION: wp_thumb(b, pos); break;
    default: return;
    }
    wp_scroll_bars(b);
}

// WM_HSCROLL: 20 pixels, a window's width, or the thumb, within the document's width.
void wp_hscroll(LPDEWPBLOCK b, WORD code, WORD pos) {
    DEWPSTATE* st = &b->st;
    if (!(st->state_flags & WPS_OPEN)) return;
    LONG x = st->hscroll;
    switch (code) {
    case DESB_LINEUP: x -= WP_HSTEP; break;
    case DESB_LINEDOWN: x += WP_HSTEP; break;
    case DESB_PAGEUP: x -= st->client_w; break;
    case DESB_PAGEDOWN: x += st->client_w; break;
    case DESB_THUMBPOSITION: x = pos; break;
    default: return;
    }
    wp_set_hscroll(b, x);
    wp_scroll_bars(b);
}

// Scrolls n lines down or up, as n line steps.
void wp_lines_down(LPDEWPBLOCK b, int n) {
    for (int i = 0; i < n; ++i) wp_vscroll(b, DESB_LINEDOWN, 0);
}

void wp_lines_up(LPDEWPBLOCK b, int n) {
    for (int i = 0; i < n; ++i) wp_vscroll(b, DESB_LINEUP, 0);
}

// Brings a position into view: with VWGOTO_MIDDLE or VWGOTO_BOTTOM its line goes to the middle or
// the bottom of the window; without, the top line changes only when the position lies above it or
// below the last line the window shows whole. Then horizontally, in steps of 20 pixels.
void wp_show_position(LPDEWPBLOCK b, const DEWPPOS* p, DWORD flags) {
    DEWPSTATE* st = &b->st;
    if (!(st->state_flags & WPS_OPEN) || !wp_lines_of(b, p->chunk)) return;
    WORD tc = p->chunk, tl = p->line;
    BOOL change = FALSE;
    BOOL above = p->chunk < st->top.chunk || (p->chunk == st->top.chunk && p->line < st->top.line);
    if (flags & (VWGOTO_MIDDLE | VWGOTO_BOTTOM)) {
        wp_window_up(b, &tc, &tl, (flags & VWGOTO_MIDDLE) ? st->client_h / 2 : st->client_h);
        change = tc != st->top.chunk || tl != st->top.line || st->top_hidden;
    } else if (above) {
        change = TRUE;
    } else {
        LONG y = wp_line_top(b, tc, tl) - st->client_top;
        if (y + wp_line_height(b, tc, tl) > st->client_h) {
            wp_window_up(b, &tc, &tl, st->client_h);
            change = TRUE;
        }
    }
    if (change) wp_scroll_to(b, tc, tl);

    const DEWPLINECACHE* c = wp_cache_line(b, p->chunk, p->line);
    if (!c->count) {
        wp_scroll_bars(b);
        return;
    }
    WORD i = p->entry < c->count ? p->entry : (WORD)(c->count - 1);
    LONG left = c->e[i].x, right = i + 1 < c->count ? c->e[i + 1].x : left;
    LONG end = c->e[c->count - 1].x;
    LONG x = st->hscroll;
    if (left < x) {
        x = (i == 0 && end <= st->client_w) ? 0 : left / WP_HSTEP * WP_HSTEP;
    } else if (right > x + st->client_w) {
        x = (right + WP_HSTEP - st->client_w + WP_HSTEP - 1) / WP_HSTEP * WP_HSTEP;
    }
    if (x != st->hscroll) wp_set_hscroll(b, x);
    wp_scroll_bars(b);
}
