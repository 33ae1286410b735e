// The selection of the document engine: the inverted range and the caret, the keys that move the
// caret or the selection's end, the mouse with character and word selection, capture and
// automatic scrolling, selecting all, and the position messages (query, go to, set selection).
#include <cstring>
#include "wp_private.h"

namespace {

#define WP_AUTOSTEP 20 // pixels a point beside the window scrolls

// The DC drawing goes into now, or 0.
HDC wp_dc(LPDEWPBLOCK b) {
    return b->hdr.draw ? b->hdr.draw->out_dc : 0;
}

// Begins and ends drawing outside a paint.
void wp_begin(LPDEWPBLOCK b) {
    if (b->hdr.begin_draw) b->hdr.begin_draw(&b->hdr);
}
void wp_end(LPDEWPBLOCK b) {
    if (b->hdr.end_draw) b->hdr.end_draw(&b->hdr);
}

// Whether (a chunk and line) lies before another.
BOOL wp_line_before(WORD ac, WORD al, WORD bc, WORD bl) {
    return ac < bc || (ac == bc && al < bl);
}

// Tells the view window whether a selection exists.
void wp_tell_selection(LPDEWPBLOCK b) {
    de_tell(&b->hdr, VWN_SELECTIONCHANGED, (b->st.state_flags & WPS_SELECTION) ? 1 : 0, 0);
}

// Moves the ends of the selection, inverting only what changes; the selection ends when the two
// ends meet (the caret is then shown) and begins when they part. With tell the view window hears
// of a selection that begins or ends.
void wp_move_caret(LPDEWPBLOCK b, const DEWPPOS* anchor, const DEWPPOS* caret, BOOL tell) {
    DEWPSTATE* st = &b->st;
    BOOL had = (st->state_flags & WPS_SELECTION) != 0;
    wp_begin(b);
    if (!had) {
        wp_caret_hide(b);
        st->state_flags |= WPS_SELECTION;
        wp_invert_range(b, anchor, caret);
    } else {
        wp_invert_range(b, &st->anchor, anchor);
        wp_invert_range(b, &st->caret, caret);
    }
    st->anchor = *anchor;
    st->caret = *caret;
    if (wp_compare(anchor, caret) == 0) {
        st->state_flags &= (BYTE)~WPS_SELECTION;
        st->caret = st->anchor;
        wp_caret_show(b);
    }
    wp_end(b);
    if (tell && had != ((st->state_flags & WPS_SELECTION) != 0)) wp_tell_selection(b);
}

// Removes the selection (when one exists) and puts anchor and caret at a position, the caret not
// yet shown; with tell the view window hears that a selection ended.
void wp_collapse(LPDEWPBLOCK b, const DEWPPOS* p, BOOL tell) {
    DEWPSTATE* st = &b->st;
    BOOL had = (st->state_flags & WPS_SELECTION) != 0;
    wp_begin(b);
    if (had) {
        wp_invert_range(b, &st->anchor, &st->caret);
        st->state_flags &= (BYTE)~WPS_SELECTION;
    } else {
        wp_caret_hide(b);
    }
    wp_end(b);
    st->anchor = st->caret = *p;
    if (had && tell) wp_tell_selection(b);
}

// Shows the caret between drawing calls.
void wp_show_caret(LPDEWPBLOCK b) {
    wp_begin(b);
    wp_caret_show(b);
    wp_end(b);
}

// The new caret of a key from a position: FALSE when the key does not move it.
BOOL wp_key_move(LPDEWPBLOCK b, WORD key, DEWPPOS* p) {
    DEWPSTATE* st = &b->st;
    DEWPPOS q = *p;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
        WORD c = q.chunk, l = q.line;
        if (key == VK_PRIOR)
            wp_window_up(b, &c, &l, st->client_h);
        else
            wp_window_down(b, &c, &l, st->client_h);
        if (c == q.chunk && l == q.line) {
            for (int i = 0; i < 2; ++i)
                if (key == VK_PRIOR ? !wp_line_prev(b, &c, &l) : !wp_line_next(b, &c, &l, TRUE))
                    break;
        }
        wp_set_entry(b, &q, c, l, 0);
        break;
    }
    case VK_END: wp_line_end(b, &q); break;
    case VK_HOME: wp_line_start(b, &q); break;
    case VK_LEFT: wp_prev_char(b, &q); break;
    case VK_RIGHT: wp_next_char(b, &q); break;
    case VK_UP: wp_line_step(b, &q, FALSE); break;
    case VK_DOWN: wp_line_step(b, &q, TRUE); break;
    default: return FALSE;
    }
    BOOL moved = wp_compare(&q, p) != 0 || q.line != p->line || q.entry != p->entry;
    *p = q;
    return moved;
}

// Extends the selection to a point: in character mode the caret goes there; in word mode by
// whole words from the word range.
void wp_extend_to(LPDEWPBLOCK b, int x, int y) {
    DEWPSTATE* st = &b->st;
    DEWPPOS at;
    if (!wp_pos_at_point(b, x, y, &at)) return;
    DEWPPOS anchor = st->anchor, caret = at;
    if (st->mode_flags & WPM_WORD) {
        DEWPPOS ws, we;
        wp_word_at(b, &at, &ws, &we);
        if (wp_compare(&ws, &st->word_end) >= 0) {
            anchor = st->word_start;
            caret = we;
        } else if (wp_compare(&we, &st->word_start) <= 0) {
            anchor = st->word_end;
            caret = ws;
        } else {
            anchor = st->word_start;
            caret = st->word_end;
        }
    }
    wp_move_caret(b, &anchor, &caret, FALSE);
}

// The automatic scroll of a point beside the window while the button is held: lines up or down
// by a tenth of the distance and one more, 20 pixels left or right; the point comes back on the
// window's edge. The pending flag makes each idle tick move the mouse again.
void wp_auto_scroll(LPDEWPBLOCK b, int* x, int* y) {
    DEWPSTATE* st = &b->st;
    BOOL outside = FALSE;
    int bottom = st->client_top + st->client_h, right = st->client_left + st->client_w;
    if (*y >= bottom) {
        wp_lines_down(b, (*y - bottom) / 10 + 1);
        *y = bottom - 1;
        outside = TRUE;
    } else if (*y < st->client_top) {
        wp_lines_up(b, (st->client_top - *y) / 10 + 1);
        *y = st->client_top;
        outside = TRUE;
    }
    if (*x >= right) {
        wp_hscroll(b, DESB_LINEDOWN, 0);
        *x = right - 1;
        outside = TRUE;
    } else if (*x < st->client_left) {
        wp_hscroll(b, DESB_LINEUP, 0);
        *x = st->client_left;
        outside = TRUE;
    }
    if (outside)
        st->state_flags |= WPS_AUTOSCROLL;
    else
        st->state_flags &= (BYTE)~WPS_AUTOSCROLL;
}

// The annotation element at a position, -1 none (always in a section without annotations).
SHORT wp_anno_at(LPDEWPBLOCK b, const DEWPPOS* p) {
    if (!b->st.annos) return -1;
    const DEWPLINECACHE* c = wp_cache_line(b, p->chunk, p->line);
    return p->entry < c->count ? c->e[p->entry].anno : -1;
}

// Reports a pointer event over the annotation at a position; the view window's answer.
WORD wp_anno_event(LPDEWPBLOCK b, DWORD event, const DEWPPOS* p) {
    SHORT id = wp_anno_at(b, p);
    if (id < 0 || !b->hdr.anno_event) return 0;
    DWORD pos = wp_to_position(b, p);
    return b->hdr.anno_event(&b->hdr, event, (WORD)id, &pos);
}

// A double-click on an embedded object: the object of the entry at the point (or the one before
// it) is shown to the view window with its rectangle, the selection removed first.
void wp_activate_object(LPDEWPBLOCK b, const DEWPPOS* at) {
    DEWPSTATE* st = &b->st;
    const DEWPLINECACHE* c = wp_cache_line(b, at->chunk, at->line);
    WORD i = at->entry < c->count ? at->entry : 0;
    if (!(c->e[i].code & WPCODE_OBJECT) && i > 0) --i;
    if (!(c->e[i].code & WPCODE_OBJECT) || i + 1 >= c->count) return;
    DWORD index = c->e[i].code & 0x7FFF;
    SHORT ex = c->e[i].x;
    BYTE rec[DEOBJ_MSGSIZE];
    if (!wp_object_record(b, index, rec)) return;
    DEWPPOS p = *at;
    wp_collapse(b, &p, TRUE);
    wp_show_caret(b);
    DEWPLAYOUT* s = wp_get_layout(b, at->chunk, nullptr);
    LONG ascent = at->line < s->line_count ? wp_to_display(b, s->lines[at->line].ascent) : 0;
    LONG base = wp_line_top(b, at->chunk, at->line) + ascent;
    BOOL pixels = (kv_get16(rec + SOOBJ_FLAGS) & SOOBJF_PIXELS) != 0;
    LONG w = (LONG)kv_get32(rec + SOOBJ_WIDTH), h = (LONG)kv_get32(rec + SOOBJ_HEIGHT);
    if (!pixels) {
        w = wp_to_display(b, wp_twips(b, w));
        h = wp_to_display(b, wp_twips(b, h));
    }
    LONG bl = so_border_width(so_object_border(rec, SOOBJSIDE_LEFT)) ? 1 : 0;
    LONG bb = so_border_width(so_object_border(rec, SOOBJSIDE_BOTTOM)) ? 1 : 0;
    LONG left = st->client_left + ex - st->hscroll + bl, bottom = base - bb;
    wp_object_place(rec, left, bottom - h, left + w, bottom);
    de_tell(&b->hdr, VWM_OBJECTACTIVATE, 0, (LPARAM)rec);
}

} // namespace

// Inverts the range between two positions over the visible lines: on each line from the earlier
// position's to the later's, from the earlier x (else the line's first entry) to the later x
// (else its final entry), over the line's height. Inverting it again restores it.
void wp_invert_range(LPDEWPBLOCK b, const DEWPPOS* a, const DEWPPOS* c) {
    DEWPSTATE* st = &b->st;
    HDC dc = wp_dc(b);
    int order = wp_compare(a, c);
    if (!dc || order == 0) return;
    const DEWPPOS* lo = order < 0 ? a : c;
    const DEWPPOS* hi = order < 0 ? c : a;
    if (wp_line_before(hi->chunk, hi->line, st->top.chunk, st->top.line)) return;
    WORD ch = lo->chunk, ln = lo->line;
    BOOL from_lo = TRUE;
    if (wp_line_before(ch, ln, st->top.chunk, st->top.line)) {
        ch = st->top.chunk;
        ln = st->top.line;
        from_lo = FALSE;
    }
    LONG y = wp_line_top(b, ch, ln);
    LONG bottom = st->client_top + st->client_h;
    for (DWORD guard = 0; guard < 0x100000 && y < bottom; ++guard) {
        LONG h = wp_line_height(b, ch, ln);
        BOOL first = from_lo && ch == lo->chunk && ln == lo->line;
        BOOL last = ch == hi->chunk && ln == hi->line;
        const DEWPLINECACHE* cache = wp_cache_line(b, ch, ln);
        if (cache->count) {
            LONG l = first ? wp_entry_x(b, lo) : cache->e[0].x;
            LONG r = last ? wp_entry_x(b, hi) : cache->e[cache->count - 1].x;
            int dx = st->client_left - st->hscroll;
            RECT rc = {(int)(l + dx), (int)y, (int)(r + dx), (int)(y + h)};
            if (rc.right > rc.left && rc.bottom > rc.top) InvertRect(dc, &rc);
        }
        if (last) break;
        y += h;
        from_lo = FALSE;
        if (!wp_line_next(b, &ch, &ln, FALSE)) break;
    }
}

// Inverts the selection over the lines between two heights of the window, as painting does after
// drawing them.
void wp_invert_selection(LPDEWPBLOCK b, LONG top, LONG bottom) {
    DEWPSTATE* st = &b->st;
    if (!(st->state_flags & WPS_SELECTION)) return;
    HDC dc = wp_dc(b);
    if (!dc) return;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, st->client_left, (int)top, st->client_left + st->client_w, (int)bottom);
    wp_invert_range(b, &st->anchor, &st->caret);
    RestoreDC(dc, saved);
}

// Draws or removes the caret: two pixels about the anchor's left edge, the height of its line.
void wp_caret_invert(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    st->state_flags ^= WPS_CARET;
    // A caret above the top line shows nothing: its chunk is not laid out for it.
    if (!b->hdr.draw ||
        wp_line_before(st->anchor.chunk, st->anchor.line, st->top.chunk, st->top.line))
        return;
    if (!wp_lines_of(b, st->anchor.chunk)) return;
    wp_begin(b);
    HDC dc = wp_dc(b);
    if (dc) {
        int x = st->client_left - st->hscroll + wp_entry_x(b, &st->anchor);
        LONG y = wp_line_top(b, st->anchor.chunk, st->anchor.line);
        LONG h = wp_line_height(b, st->anchor.chunk, st->anchor.line);
        RECT r = {x - 1, (int)y, x + 1, (int)(y + h)};
        if (y > -h && y < st->client_top + st->client_h) InvertRect(dc, &r);
    }
    wp_end(b);
}

// Shows the caret unless a selection exists, it is drawn or the focus is elsewhere.
void wp_caret_show(LPDEWPBLOCK b) {
    BYTE f = b->st.state_flags;
    if (f & (WPS_SELECTION | WPS_CARET | WPS_NOFOCUS)) return;
    wp_caret_invert(b);
}

// Hides the caret when it is drawn.
void wp_caret_hide(LPDEWPBLOCK b) {
    BYTE f = b->st.state_flags;
    if ((f & (WPS_SELECTION | WPS_NOFOCUS)) || !(f & WPS_CARET)) return;
    wp_caret_invert(b);
}

// Selects from one resolved position to another as DEM_SETSELECTION does: the old selection
// removed, the new one inverted (or the caret shown when both are one), the view window told,
// the annotation under the caret reported.
void wp_select(LPDEWPBLOCK b, const DEWPPOS* anchor, const DEWPPOS* caret) {
    DEWPSTATE* st = &b->st;
    wp_begin(b);
    if (st->state_flags & WPS_SELECTION) {
        wp_invert_range(b, &st->anchor, &st->caret);
        st->state_flags &= (BYTE)~WPS_SELECTION;
    } else {
        wp_caret_hide(b);
    }
    st->anchor = *anchor;
    st->caret = *caret;
    if (wp_compare(anchor, caret) != 0) {
        st->state_flags |= WPS_SELECTION;
        wp_invert_range(b, anchor, caret);
    } else {
        wp_caret_show(b);
    }
    wp_end(b);
    wp_tell_selection(b);
    wp_report_anno(b);
}

// Reports the annotation under the caret when it or the one reported last is an annotation.
void wp_report_anno(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    if (!st->annos && st->last_anno < 0) return;
    if (!wp_lines_of(b, st->caret.chunk)) return;
    SHORT id = wp_anno_at(b, &st->caret);
    if (id < 0 && st->last_anno < 0) return;
    if (b->hdr.anno_event) {
        DWORD pos = wp_to_position(b, &st->caret);
        b->hdr.anno_event(&b->hdr, 16, (WORD)id, &pos);
    }
    st->last_anno = id;
}

// WM_KEYDOWN: Page Up and Down, End, Home and the arrows move the caret, with Shift the
// selection's end; the caret is then brought into view.
void wp_key(LPDEWPBLOCK b, WORD key, WORD keys) {
    DEWPSTATE* st = &b->st;
    if (key < VK_PRIOR || key > VK_DOWN || !(st->state_flags & WPS_OPEN) ||
        !wp_lines_of(b, st->caret.chunk))
        return;
    if (keys & 1) {
        DEWPPOS caret = st->caret;
        if (!wp_key_move(b, key, &caret)) return;
        DEWPPOS anchor = st->anchor;
        wp_move_caret(b, &anchor, &caret, TRUE);
    } else {
        DEWPPOS from = st->caret;
        if (st->state_flags & WPS_SELECTION) {
            BOOL back = key == VK_LEFT || key == VK_UP;
            BOOL anchor_first = wp_compare(&st->anchor, &st->caret) < 0;
            from = (back == anchor_first) ? st->anchor : st->caret;
        }
        wp_key_move(b, key, &from);
        wp_collapse(b, &from, TRUE);
    }
    wp_show_position(b, &st->caret, 0);
    wp_show_caret(b);
    wp_report_anno(b);
}

// The left and right mouse buttons and the mouse moving (points in client coordinates).
void wp_mouse(LPDEWPBLOCK b, WORD msg, WORD keys, LPARAM point) {
    DEWPSTATE* st = &b->st;
    int x = (SHORT)LOWORD(point), y = (SHORT)HIWORD(point);
    if (!(st->state_flags & WPS_OPEN) || !wp_lines_of(b, st->top.chunk)) return;
    switch (msg) {
    case WM_RBUTTONDOWN: st->mouse_flags |= WPMF_RDOWN; return;
    case WM_RBUTTONUP: st->mouse_flags &= (BYTE) ~(WPMF_RDOWN | WPMF_RDOUBLE | WPMF_IGNORE); return;
    case WM_RBUTTONDBLCLK:
        st->mouse_flags |= WPMF_RDOUBLE;
        if (!(st->mouse_flags & WPMF_LHELD)) st->mouse_flags |= WPMF_IGNORE;
        return;
    default: break;
    }
    if (st->mouse_flags & WPMF_IGNORE) return;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        BOOL dbl = msg == WM_LBUTTONDBLCLK;
        st->mouse_flags |= (BYTE)((dbl ? WPMF_LDOUBLE : WPMF_LDOWN) | WPMF_LHELD);
        if (b->hdr.display) SetCapture(b->hdr.display);
        st->capture |= WPCAP_HELD;
        if (keys & MK_SHIFT) {
            wp_extend_to(b, x, y);
            break;
        }
        DEWPPOS at;
        if (!wp_pos_at_point(b, x, y, &at)) break;
        if (!dbl) {
            st->mode_flags &= (BYTE)~WPM_WORD;
            wp_collapse(b, &at, FALSE);
            st->state_flags |= WPS_SELECTION;
            break;
        }
        DEWPPOS ws, we;
        wp_word_at(b, &at, &ws, &we);
        st->word_start = ws;
        st->word_end = we;
        st->mode_flags |= WPM_WORD;
        wp_collapse(b, &ws, FALSE);
        st->state_flags |= WPS_SELECTION;
        wp_move_caret(b, &ws, &we, FALSE);
        break;
    }
    case WM_MOUSEMOVE:
        if (!(st->mouse_flags & WPMF_LHELD)) break;
        wp_auto_scroll(b, &x, &y);
        if (st->mouse_flags & (WPMF_LDOWN | WPMF_LDOUBLE)) wp_extend_to(b, x, y);
        break;
    case WM_LBUTTONUP: {
        if (!(st->mouse_flags & WPMF_LHELD)) break;
        if (st->capture & WPCAP_HELD) ReleaseCapture();
        st->capture &= (BYTE)~WPCAP_HELD;
        st->state_flags &= (BYTE)~WPS_AUTOSCROLL;
        BOOL dbl = (st->mouse_flags & WPMF_LDOUBLE) != 0;
        DEWPPOS at;
        WORD answer = 0;
        BOOL found = wp_pos_at_point(b, x, y, &at);
        if (found && st->annos) answer = wp_anno_event(b, dbl ? 2 : 1, &at);
        wp_extend_to(b, x, y);
        if (wp_compare(&st->anchor, &st->caret) != 0) {
            st->state_flags |= WPS_SELECTION;
        } else {
            st->state_flags &= (BYTE)~WPS_SELECTION;
            st->caret = st->anchor;
            wp_show_caret(b);
        }
        wp_tell_selection(b);
        if (dbl && found) {
            if (answer == 2) {
                DEWPPOS anchor = st->anchor;
                wp_collapse(b, &anchor, TRUE);
                wp_show_caret(b);
            } else {
                wp_activate_object(b, &at);
            }
        }
        st->mouse_flags &= (BYTE) ~(WPMF_LDOWN | WPMF_LDOUBLE | WPMF_LHELD);
        wp_report_anno(b);
        break;
    }
    default: break;
    }
}

// The idle tick's part of the mouse: a pending automatic scroll moves the mouse again where the
// cursor stands.
void wp_auto_scroll_tick(LPDEWPBLOCK b) {
    if (!(b->st.state_flags & WPS_AUTOSCROLL) || !b->hdr.display) return;
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(b->hdr.display, &pt);
    SendMessage(b->hdr.display, WM_MOUSEMOVE, 0, MAKELONG(pt.x, pt.y));
}

// DEM_SELECTALL: the whole section read, then selected from its first character to its end.
void wp_select_all(LPDEWPBLOCK b) {
    if (!(b->st.state_flags & WPS_OPEN)) return;
    wp_read_all(b);
    DEWPPOS s, e;
    wp_doc_start(b, &s);
    wp_doc_end(b, &e);
    wp_select(b, &s, &e);
}

// DEM_SETSELECTION: the record's two display positions become anchor and caret.
LONG_PTR wp_set_selection(LPDEWPBLOCK b, const VWSELECTREC* rec) {
    if (!rec || !(b->st.state_flags & WPS_OPEN) || !wp_lines_of(b, 0)) return 0;
    DEWPPOS s, e;
    wp_from_position(b, rec->start, &s);
    wp_from_position(b, rec->end, &e);
    wp_select(b, &s, &e);
    return 0;
}

// DEM_QUERYPOSITION: a position of a kind, relative to the one given for kinds 3, 4 and 9 to 14;
// 25 for another kind, or when a step could not move.
LONG_PTR wp_query_position(LPDEWPBLOCK b, VWQUERYPOS* rec) {
    DEWPSTATE* st = &b->st;
    if (!rec || rec->kind < VWQP_SECTIONSTART || rec->kind > VWQP_NEXTWORD)
        return VWMERR_NOPOSITION;
    if (!(st->state_flags & WPS_OPEN) || !wp_lines_of(b, 0)) return VWMERR_NOPOSITION;
    DEWPPOS p;
    if (rec->kind == 3 || rec->kind == 4 || rec->kind >= 9) wp_from_position(b, rec->pos, &p);
    DWORD given = rec->kind == 3 || rec->kind == 4 || rec->kind >= 9 ? wp_to_position(b, &p) : 0;
    BOOL moved = TRUE;
    switch (rec->kind) {
    case VWQP_SECTIONSTART: wp_doc_start(b, &p); break;
    case VWQP_SECTIONEND:
        wp_read_all(b);
        wp_doc_end(b, &p);
        break;
    case VWQP_PREVCHAR: moved = wp_prev_char(b, &p); break;
    case VWQP_NEXTCHAR: moved = wp_next_char(b, &p); break;
    case VWQP_ANCHOR: p = st->anchor; break;
    case VWQP_CARET: p = (st->state_flags & WPS_SELECTION) ? st->caret : st->anchor; break;
    case VWQP_TOPLINE: wp_set_entry(b, &p, st->top.chunk, st->top.line, 0); break;
    case VWQP_LASTSHOWN: {
        WORD c = st->top.chunk, l = st->top.line;
        LONG sum = wp_line_height(b, c, l) - st->top_hidden;
        while (sum < st->client_h) {
            WORD nc = c, nl = l;
            if (!wp_line_next(b, &nc, &nl, TRUE)) break;
            c = nc;
            l = nl;
            sum += wp_line_height(b, c, l);
        }
        p.chunk = c;
        p.line = l;
        wp_line_end(b, &p);
        break;
    }
    case VWQP_LINESTART: wp_line_start(b, &p); break;
    case VWQP_LINEEND: wp_line_end(b, &p); break;
    case VWQP_LINEUP: moved = wp_line_step(b, &p, FALSE); break;
    case VWQP_LINEDOWN: moved = wp_line_step(b, &p, TRUE); break;
    case VWQP_PREVWORD: moved = wp_word_step(b, &p, FALSE); break;
    case VWQP_NEXTWORD: moved = wp_word_step(b, &p, TRUE); break;
    default: break;
    }
    DWORD result = wp_to_position(b, &p);
    BOOL step = rec->kind == 3 || rec->kind == 4 || rec->kind >= 11;
    if (step && (!moved || result == given)) return VWMERR_NOPOSITION;
    rec->result = result;
    return 0;
}

// DEM_GOTOPOSITION: shows the record's position as its view flags ask; the selection stays.
LONG_PTR wp_goto_position(LPDEWPBLOCK b, const VWGOTOPOS* rec) {
    if (!rec || !(b->st.state_flags & WPS_OPEN) || !wp_lines_of(b, 0)) return 0;
    DEWPPOS p;
    wp_from_position(b, rec->pos, &p);
    wp_show_position(b, &p, rec->flags);
    return 0;
}
