// The selection: a rectangle of cells, chosen columns, chosen rows or a cross of both, kept in
// sorted lists of ranges; new selections and drags from the mouse, the arrow keys, select-all and
// set-selection; the highlight inverted in place; and the bounds and output numbering through
// which printing, copying and export walk the selected cells.
#include "ss_private.h"

namespace {

// Inverts a rectangle of the grid's body: nothing reaches into the headings (except where it is
// asked to), nothing beyond the client area.
void ss_invert(LPDESSBLOCK b, LONG l, LONG t, LONG r, LONG bt, BOOL headings) {
    DESSSTATE* st = &b->st;
    HDC dc = b->hdr.draw ? b->hdr.draw->out_dc : 0;
    if (!dc) return;
    LONG left = headings ? st->client.left : st->client.left + st->head_width;
    LONG top = headings ? st->client.top : st->client.top + st->head_height;
    if (l < left) l = left;
    if (t < top) t = top;
    if (r > st->client.right) r = st->client.right;
    if (bt > st->client.bottom) bt = st->client.bottom;
    if (r <= l || bt <= t) return;
    BitBlt(dc, (int)l, (int)t, (int)(r - l), (int)(bt - t), 0, 0, 0, DSTINVERT);
}

// The rows and columns shown, the last ones as far as the grid reaches.
DWORD ss_last_shown_row(LPDESSBLOCK b) {
    DWORD n = ss_visible_rows(b) + 1;
    unsigned long long r = (unsigned long long)b->st.top_row + n;
    return r > b->st.last_row ? b->st.last_row : (DWORD)r;
}
DWORD ss_last_shown_col(LPDESSBLOCK b) {
    DWORD c = b->st.left_col;
    while (c < b->st.last_col && ss_col_left(b, c + 1) < b->st.client.right) ++c;
    return c;
}

// The left and right edges of a run of columns, the top and bottom of a run of rows, held to
// what is shown (a run wholly outside gives an empty span).
void ss_col_span(LPDESSBLOCK b, DWORD c0, DWORD c1, LONG* l, LONG* r) {
    DWORD last = ss_last_shown_col(b);
    if (c1 < b->st.left_col || c0 > last) {
        *l = *r = 0;
        return;
    }
    *l = ss_col_left(b, c0 < b->st.left_col ? b->st.left_col : c0);
    *r = ss_col_left(b, (c1 > last ? last : c1) + 1);
}
void ss_row_span(LPDESSBLOCK b, DWORD r0, DWORD r1, LONG* t, LONG* bt) {
    DWORD last = ss_last_shown_row(b);
    if (r1 < b->st.top_row || r0 > last) {
        *t = *bt = 0;
        return;
    }
    *t = ss_row_top(b, r0 < b->st.top_row ? b->st.top_row : r0);
    *bt = ss_row_top(b, (r1 > last ? last : r1) + 1);
}

// The highlight of a cell rectangle: the anchor's frame of 3-pixel bars and every other cell of
// the rectangle, the rectangle reaching 2 pixels left of and above its first cell and 1 pixel
// beyond its last, and stopping short of the frame.
void ss_highlight_cells(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    DWORD r0 = st->anchor_row < st->ext_row ? st->anchor_row : st->ext_row;
    DWORD r1 = st->anchor_row < st->ext_row ? st->ext_row : st->anchor_row;
    DWORD c0 = st->anchor_col < st->ext_col ? st->anchor_col : st->ext_col;
    DWORD c1 = st->anchor_col < st->ext_col ? st->ext_col : st->anchor_col;
    LONG al, ar, at, ab;
    ss_col_span(b, st->anchor_col, st->anchor_col, &al, &ar);
    ss_row_span(b, st->anchor_row, st->anchor_row, &at, &ab);
    bool anchor_shown = ar > al && ab > at;
    // The frame's outer edges; the inside of the frame is the anchor cell less 3 pixels a side.
    LONG fl = al - 2, ft = at - 2, fr = ar + 1, fb = ab + 1;
    if (anchor_shown) {
        ss_invert(b, fl, ft, fr, ft + 3, FALSE);
        ss_invert(b, fl, fb - 3, fr, fb, FALSE);
        ss_invert(b, fl, ft + 3, fl + 3, fb - 3, FALSE);
        ss_invert(b, fr - 3, ft + 3, fr, fb - 3, FALSE);
    }
    LONG sl, sr, stp, sb;
    ss_col_span(b, c0, c1, &sl, &sr);
    ss_row_span(b, r0, r1, &stp, &sb);
    if (sr <= sl || sb <= stp || (r0 == r1 && c0 == c1)) return;
    sl -= 2, stp -= 2, sr += 1, sb += 1;
    if (!anchor_shown) {
        ss_invert(b, sl, stp, sr, sb, FALSE);
        return;
    }
    // The rectangle less the frame's outer rectangle, in four pieces.
    ss_invert(b, sl, stp, sr, ft, FALSE);
    ss_invert(b, sl, fb, sr, sb, FALSE);
    LONG mt = ft > stp ? ft : stp, mb = fb < sb ? fb : sb;
    ss_invert(b, sl, mt, fl, mb, FALSE);
    ss_invert(b, fr, mt, sr, mb, FALSE);
}

// The difference between an old and a new extent on one axis, anchor a: up to two strips of
// values that enter or leave, each with its ends in order. Answers their number.
int ss_diff(DWORD a, DWORD e, DWORD v, DESSRANGE out[2]) {
    auto sign = [](DWORD x, DWORD y) { return x > y ? 1 : x < y ? -1 : 0; };
    auto strip = [](DWORD x, DWORD y) { return x <= y ? DESSRANGE{x, y} : DESSRANGE{y, x}; };
    int s = sign(e, a), t = sign(v, a);
    if (v == e) return 0;
    if (e == a) return out[0] = strip(v, a + t), 1;
    if (v == a) return out[0] = strip(e, a + s), 1;
    if (s != t) {
        out[0] = strip(e, a + s);
        out[1] = strip(v, a + t);
        return 2;
    }
    bool farther = (t > 0) ? v > e : v < e;
    out[0] = farther ? strip(v, e + t) : strip(e, v + s);
    return 1;
}

// Whether the point lies in the row-heading or the column-heading strip alone.
bool ss_in_row_head(WORD hit) {
    return (hit & SSHIT_ROWHEAD) && !(hit & SSHIT_COLHEAD);
}
bool ss_in_col_head(WORD hit) {
    return (hit & SSHIT_COLHEAD) && !(hit & SSHIT_ROWHEAD);
}

// Toggles the values of strips in a copy of a list; false, the list as it was, when one of them
// would need a range more than the list holds.
bool ss_toggle_strips(DESSLIST* l, const DESSRANGE* strips, int n) {
    DESSLIST copy = *l;
    for (int i = 0; i < n; ++i)
        for (unsigned long long v = strips[i].first; v <= strips[i].last; ++v)
            if (ss_list_toggle(&copy, (DWORD)v)) return false;
    *l = copy;
    return true;
}

// A list mode's drag on one axis: with add a value is toggled (anchor and extent become it);
// else the extent moves to it and the values between that change are toggled. A list that
// cannot take the change keeps its selection and highlight as they were.
void ss_list_drag(LPDESSBLOCK b, DESSLIST* l, DWORD* anchor, DWORD* ext, DWORD v, BOOL add) {
    DESSLIST next = *l;
    DWORD na = *anchor, ne = v;
    if (add) {
        na = v;
        DESSRANGE one = {v, v};
        if (!ss_toggle_strips(&next, &one, 1)) return;
    } else {
        DESSRANGE strips[2];
        int n = ss_diff(*anchor, *ext, v, strips);
        if (!ss_toggle_strips(&next, strips, n)) return;
    }
    ss_highlight(b);
    *l = next;
    *anchor = na;
    *ext = ne;
    ss_highlight(b);
}

// Scrolls the view when a drag leaves the client area, and brings the point back to its edge.
void ss_auto_scroll(LPDESSBLOCK b, int* x, int* y) {
    DESSSTATE* st = &b->st;
    st->state_flags &= (BYTE)~SSS_AUTOSCROLL;
    bool scrolled = false;
    if (*y > st->client.bottom && st->row_height) {
        ss_line_down(b, (DWORD)(*y - st->client.bottom) / st->row_height + 1);
        *y = st->client.bottom;
        scrolled = true;
    } else if (*y < st->client.top && st->row_height) {
        ss_line_up(b, (DWORD)(st->client.top - *y) / st->row_height + 1);
        *y = st->client.top;
        scrolled = true;
    }
    if (*x > st->client.right) {
        ss_line_right(b);
        *x = st->client.right;
        scrolled = true;
    } else if (*x < st->client.left) {
        ss_line_left(b);
        *x = st->client.left;
        scrolled = true;
    }
    if (scrolled) {
        if (b->hdr.display) UpdateWindow(b->hdr.display);
        st->state_flags |= SSS_AUTOSCROLL;
    }
}

// Brings a cell into view by lines: up or left when it lies before the view, down or right so
// that it becomes the last shown.
void ss_scroll_into_view(LPDESSBLOCK b, DWORD row, DWORD col) {
    DESSSTATE* st = &b->st;
    if (row < st->top_row) {
        ss_line_up(b, st->top_row - row);
    } else {
        DWORD fit = ss_rows_that_fit(b);
        if (fit && row >= st->top_row + fit) ss_line_down(b, row - (st->top_row + fit) + 1);
    }
    if (col < st->left_col) {
        while (col < st->left_col) ss_line_left(b);
    } else {
        while (col > st->left_col && ss_col_left(b, col + 1) > st->client.right) ss_line_right(b);
    }
}

} // namespace

void ss_select_reset(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    st->mode = SSSEL_CELLS;
    st->anchor_row = st->ext_row = 0;
    st->anchor_col = st->ext_col = 0;
    st->cols.count = st->rows.count = 0;
    st->cols.capacity = st->rows.capacity = SS_RANGES;
}

// Draws the highlight, or removes it: every pixel of it is inverted.
void ss_highlight(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    if (!(st->state_flags & SSS_OPEN)) return;
    WORD m = st->mode;
    if (m & SSSEL_CELLS) return ss_highlight_cells(b);
    LONG grid_bottom = ss_row_top(b, ss_last_shown_row(b) + 1);
    LONG grid_right = ss_col_left(b, ss_last_shown_col(b) + 1);
    if (!(m & SSSEL_CROSS)) {
        const DESSLIST* l = (m & SSSEL_COLUMNS) ? &st->cols : &st->rows;
        for (WORD i = 0; i < l->count; ++i) {
            LONG a0, a1;
            if (m & SSSEL_COLUMNS) {
                ss_col_span(b, l->r[i].first, l->r[i].last, &a0, &a1);
                if (a1 > a0) ss_invert(b, a0, st->client.top, a1, grid_bottom, TRUE);
            } else {
                ss_row_span(b, l->r[i].first, l->r[i].last, &a0, &a1);
                if (a1 > a0) ss_invert(b, st->client.left, a0, grid_right, a1, TRUE);
            }
        }
        return;
    }
    for (WORD i = 0; i < st->cols.count; ++i) {
        LONG l, r;
        ss_col_span(b, st->cols.r[i].first, st->cols.r[i].last, &l, &r);
        if (r > l) ss_invert(b, l, st->client.top, r, st->client.top + st->head_height, TRUE);
    }
    for (WORD j = 0; j < st->rows.count; ++j) {
        LONG t, bt;
        ss_row_span(b, st->rows.r[j].first, st->rows.r[j].last, &t, &bt);
        if (bt > t) ss_invert(b, st->client.left, t, st->client.left + st->head_width, bt, TRUE);
    }
    for (WORD i = 0; i < st->cols.count; ++i)
        for (WORD j = 0; j < st->rows.count; ++j) {
            LONG l, r, t, bt;
            ss_col_span(b, st->cols.r[i].first, st->cols.r[i].last, &l, &r);
            ss_row_span(b, st->rows.r[j].first, st->rows.r[j].last, &t, &bt);
            if (r > l && bt > t) ss_invert(b, l, t, r, bt, FALSE);
        }
}

// Toggles a value in a list, keeping it sorted, disjoint and without touching ranges: 0 done, 1
// when it would need a range more than the list holds (nothing changed).
int ss_list_toggle(DESSLIST* l, DWORD v) {
    WORD cap = l->capacity && l->capacity <= SS_RANGES ? l->capacity : SS_RANGES;
    for (WORD i = 0; i < l->count; ++i) {
        DESSRANGE* r = &l->r[i];
        if (v < r->first) {
            if (r->first != 0 && v + 1 == r->first) {
                r->first = v;
                if (i > 0 && l->r[i - 1].last + 1 == v) {
                    l->r[i - 1].last = r->last;
                    memmove(r, r + 1, (l->count - i - 1) * sizeof *r);
                    --l->count;
                }
                return 0;
            }
            if (i > 0 && l->r[i - 1].last + 1 == v) {
                l->r[i - 1].last = v;
                return 0;
            }
            if (l->count >= cap) return 1;
            memmove(r + 1, r, (l->count - i) * sizeof *r);
            *r = {v, v};
            ++l->count;
            return 0;
        }
        if (v <= r->last) {
            if (r->first == r->last) {
                memmove(r, r + 1, (l->count - i - 1) * sizeof *r);
                --l->count;
            } else if (v == r->first) {
                ++r->first;
            } else if (v == r->last) {
                --r->last;
            } else {
                if (l->count >= cap) return 1;
                memmove(r + 1, r, (l->count - i) * sizeof *r);
                r[0].last = v - 1;
                r[1].first = v + 1;
                ++l->count;
            }
            return 0;
        }
    }
    if (l->count > 0 && l->r[l->count - 1].last + 1 == v) {
        l->r[l->count - 1].last = v;
        return 0;
    }
    if (l->count >= cap) return 1;
    l->r[l->count++] = {v, v};
    return 0;
}

// Whether a value lies in one of the first n ranges of a list.
BOOL ss_list_has(const DESSLIST* l, WORD n, DWORD v) {
    for (WORD i = 0; i < n && i < l->count; ++i)
        if (v >= l->r[i].first && v <= l->r[i].last) return TRUE;
    return FALSE;
}

// A new selection at a client point: a cell, everything (the corner box), a column or a row.
void ss_select_at(LPDESSBLOCK b, int x, int y) {
    DESSSTATE* st = &b->st;
    DWORD row = 0, col = 0;
    WORD hit = ss_hit(b, x, y, &row, &col);
    ss_highlight(b);
    if (hit & SSHIT_CORNER) {
        ss_read_all(b);
        st->mode = SSSEL_CELLS | SSSEL_ALL;
        st->anchor_row = st->anchor_col = 0;
        st->ext_row = st->last_row;
        st->ext_col = st->last_col;
    } else if (hit & SSHIT_COLHEAD) {
        st->mode = SSSEL_COLUMNS;
        st->cols.count = 0;
        st->cols.capacity = SS_RANGES;
        ss_list_toggle(&st->cols, col);
        st->anchor_col = st->ext_col = col;
    } else if (hit & SSHIT_ROWHEAD) {
        st->mode = SSSEL_ROWS;
        st->rows.count = 0;
        st->rows.capacity = SS_RANGES;
        ss_list_toggle(&st->rows, row);
        st->anchor_row = st->ext_row = row;
    } else {
        st->mode = SSSEL_CELLS;
        st->anchor_row = st->ext_row = row;
        st->anchor_col = st->ext_col = col;
    }
    ss_highlight(b);
}

// A drag to a client point, with or without the add flag (Ctrl).
void ss_drag_to(LPDESSBLOCK b, int x, int y, BOOL add) {
    DESSSTATE* st = &b->st;
    if (st->mode == (SSSEL_CELLS | SSSEL_ALL)) return;
    ss_auto_scroll(b, &x, &y);
    DWORD row = 0, col = 0;
    WORD hit = ss_hit(b, x, y, &row, &col);
    if (st->mode & SSSEL_CELLS) {
        if (row == st->ext_row && col == st->ext_col) return;
        ss_highlight(b);
        st->ext_row = row;
        st->ext_col = col;
        ss_highlight(b);
        return;
    }
    if (st->mode & SSSEL_COLUMNS) {
        if (add && ss_in_row_head(hit)) {
            if (!(st->mode & SSSEL_CROSS)) {
                ss_highlight(b);
                st->rows.count = 0;
                st->rows.capacity = SS_RANGES;
                st->mode = SSSEL_ROWS | SSSEL_CROSS;
                ss_highlight(b);
            }
            ss_list_drag(b, &st->rows, &st->anchor_row, &st->ext_row, row, TRUE);
        } else {
            ss_list_drag(b, &st->cols, &st->anchor_col, &st->ext_col, col, add);
        }
        return;
    }
    if (add && ss_in_col_head(hit)) {
        if (!(st->mode & SSSEL_CROSS)) {
            ss_highlight(b);
            st->cols.count = 0;
            st->cols.capacity = SS_RANGES;
            st->mode = SSSEL_COLUMNS | SSSEL_CROSS;
            ss_highlight(b);
        }
        ss_list_drag(b, &st->cols, &st->anchor_col, &st->ext_col, col, TRUE);
    } else {
        ss_list_drag(b, &st->rows, &st->anchor_row, &st->ext_row, row, add);
    }
}

// An arrow key: without Shift the anchor moves one cell (the extent joins it), with Shift the
// extent; the view follows by a line when the cell that moved leaves it.
void ss_arrow(LPDESSBLOCK b, WORD vk, BOOL shift) {
    DESSSTATE* st = &b->st;
    DWORD row = shift ? st->ext_row : st->anchor_row, col = shift ? st->ext_col : st->anchor_col;
    switch (vk) {
    case VK_LEFT:
        if (col > 0) --col;
        break;
    case VK_RIGHT:
        if (col < st->last_col) ++col;
        break;
    case VK_UP:
        if (row > 0) --row;
        break;
    case VK_DOWN:
        if (row < st->last_row) ++row;
        break;
    default: return;
    }
    ss_scroll_into_view(b, row, col);
    ss_highlight(b);
    if (shift) {
        st->ext_row = row;
        st->ext_col = col;
    } else {
        st->anchor_row = st->ext_row = row;
        st->anchor_col = st->ext_col = col;
    }
    ss_highlight(b);
    if (b->hdr.display) UpdateWindow(b->hdr.display);
}

// Selects one cell in mode 1 and scrolls it into view, as find does.
void ss_select_cell(LPDESSBLOCK b, DWORD row, DWORD col) {
    DESSSTATE* st = &b->st;
    ss_highlight(b);
    st->mode = SSSEL_CELLS;
    st->anchor_row = st->ext_row = row;
    st->anchor_col = st->ext_col = col;
    ss_highlight(b);
    ss_scroll_into_view(b, row, col);
}

// The rows and columns printing, copying and export walk, in output numbering; false when
// nothing is selected.
BOOL ss_bounds(LPDESSBLOCK b, DWORD* r0, DWORD* r1, DWORD* c0, DWORD* c1) {
    DESSSTATE* st = &b->st;
    WORD m = st->mode;
    if (m & SSSEL_CELLS) {
        *r0 = st->anchor_row < st->ext_row ? st->anchor_row : st->ext_row;
        *r1 = st->anchor_row < st->ext_row ? st->ext_row : st->anchor_row;
        *c0 = st->anchor_col < st->ext_col ? st->anchor_col : st->ext_col;
        *c1 = st->anchor_col < st->ext_col ? st->ext_col : st->anchor_col;
        return TRUE;
    }
    auto chosen = [](const DESSLIST& l) {
        unsigned long long n = 0;
        for (WORD i = 0; i < l.count; ++i) n += (unsigned long long)l.r[i].last - l.r[i].first + 1;
        return n;
    };
    *c0 = *r0 = 0;
    *c1 = st->last_col;
    *r1 = st->last_row;
    if (m & (SSSEL_COLUMNS | SSSEL_CROSS)) {
        unsigned long long n = chosen(st->cols);
        if (!n) return FALSE;
        *c1 = (DWORD)(n - 1);
    }
    if (m & (SSSEL_ROWS | SSSEL_CROSS)) {
        unsigned long long n = chosen(st->rows);
        if (!n) return FALSE;
        *r1 = (DWORD)(n - 1);
    }
    return TRUE;
}

namespace {

// The sheet number of the i-th value of a list, 0 beyond it.
DWORD ss_list_nth(const DESSLIST& l, DWORD i) {
    for (WORD k = 0; k < l.count; ++k) {
        DWORD n = l.r[k].last - l.r[k].first + 1;
        if (i < n) return l.r[k].first + i;
        i -= n;
    }
    return 0;
}

} // namespace

// Output row r as a sheet row: itself, or the r-th chosen row.
DWORD ss_out_row(LPDESSBLOCK b, DWORD r) {
    WORD m = b->st.mode;
    if ((m & SSSEL_CELLS) || !(m & (SSSEL_ROWS | SSSEL_CROSS))) return r;
    return ss_list_nth(b->st.rows, r);
}

DWORD ss_out_col(LPDESSBLOCK b, DWORD c) {
    WORD m = b->st.mode;
    if ((m & SSSEL_CELLS) || !(m & (SSSEL_COLUMNS | SSSEL_CROSS))) return c;
    return ss_list_nth(b->st.cols, c);
}

// DEM_SELECTALL: the whole section read, then everything in mode 1.
LONG_PTR ss_select_all(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    ss_read_all(b);
    if (b->hdr.begin_draw) b->hdr.begin_draw(&b->hdr);
    ss_highlight(b);
    st->mode = SSSEL_CELLS;
    st->anchor_row = st->anchor_col = 0;
    st->ext_row = st->last_row;
    st->ext_col = st->last_col;
    ss_highlight(b);
    if (b->hdr.end_draw) b->hdr.end_draw(&b->hdr);
    return 0;
}

// DEM_SETSELECTION {w 12, w 0, d start, d end}: the cells of two positions as anchor and extent;
// 15 when a position lies before the base or does not convert.
LONG_PTR ss_set_selection(LPDESSBLOCK b, const BYTE* rec) {
    DESSSTATE* st = &b->st;
    if (!rec) return VWMERR_BADARG;
    DWORD start = kv_get32(rec + 4), end = kv_get32(rec + 8);
    DWORD r0, c0, r1, c1;
    if (start < st->base_position || end < st->base_position ||
        !ss_position_cell(b, start - st->base_position, &r0, &c0) ||
        !ss_position_cell(b, end - st->base_position, &r1, &c1))
        return VWMERR_BADARG;
    if (b->hdr.begin_draw) b->hdr.begin_draw(&b->hdr);
    ss_highlight(b);
    st->mode = SSSEL_CELLS;
    st->anchor_row = r0, st->anchor_col = c0;
    st->ext_row = r1, st->ext_col = c1;
    ss_highlight(b);
    if (b->hdr.end_draw) b->hdr.end_draw(&b->hdr);
    return 0;
}
