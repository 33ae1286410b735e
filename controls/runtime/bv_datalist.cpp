// The data-bound list: record navigation through the data control's data-access requests, the
// window of consecutive records loaded as rows of the list control's list box, the fills that
// load them one single-step move at a time, keys and relative moves that slide the window, and
// the scroll bar scaled to 16 bits. Records count from 0 in the list (row r of a window whose
// top record is e shows record e + r), and the data control's cursor counts from 1, so record r
// is where the cursor stands at r + 1: a full load and Home both start at the data control's
// first record, and BVDATAMOVEDIRECT, which works in cursor positions, clamps to 1 .. count.
#include <cstring>
#include "bv_private.h"

namespace {

// The list control whose scroll bar is being updated: a call for it meanwhile returns at once.
HCTL g_scroll_guard = 0;

LONG ask(HCTL data, HCTL list, WORD action) {
    BVDATAREQUEST r;
    memset(&r, 0, sizeof r);
    r.version = BVDATA_VERSION;
    r.action = action;
    r.data = data;
    r.list = list;
    r.answerType = action == BVDA_COUNT ? BVDT_LONG : BVDT_YESNO;
    bv_send(data, BVDATA_QUERY, 0, (LPARAM)&r);
    return r.answer;
}

LONG_PTR tell(HCTL list, WORD msg, WORD wParam = 0, LPARAM lParam = 0) {
    return bv_send(list, msg, wParam, lParam);
}

// One record move of the data control, then the list's answer whether it took a row (the
// fill steps) or nothing (a plain move).
bool fill_step(HCTL data, HCTL list, WORD move) {
    tell(list, BVLM_BEFOREMOVE);
    BVDATAMOVE(data, list, move);
    return tell(list, BVLM_AFTERMOVE) != 0;
}

// The row height the list control reports (8236), else the list box's item height; at least 1.
int row_height(HCTL list, HWND listbox) {
    BVLISTMETRICS m;
    memset(&m, 0, sizeof m);
    m.words[0] = 2;
    tell(list, BVLM_METRICS, 0, (LPARAM)&m);
    int h = m.words[BVLISTMETRICS_ROWHEIGHT];
    if (h <= 0 && listbox) h = (int)SendMessage(listbox, LB_GETITEMHEIGHT, 0, 0);
    return h > 0 ? h : 1;
}

// The rows a fill loads at the most: the caller's count, and at least two screens.
LONG fill_size(HCTL list, HWND listbox, WORD rows) {
    LONG v = BVDATALISTSIZE(list, listbox);
    return rows > 2 * v ? rows : 2 * v;
}

LONG listbox_rows(HWND listbox) {
    LONG n = listbox ? (LONG)SendMessage(listbox, LB_GETCOUNT, 0, 0) : 0;
    return n > 0 ? n : 0;
}

// Loads rows with the first move, then the next move, until the list takes no more or limit
// rows are in; answers the rows taken.
LONG fill(HCTL data, HCTL list, WORD first, WORD next, LONG limit) {
    LONG taken = 0;
    if (limit <= 0) return 0;
    if (fill_step(data, list, first))
        ++taken;
    else
        return 0;
    while (taken < limit && fill_step(data, list, next)) ++taken;
    return taken;
}

// Where the cursor stands on entry to a relative move: past either end when the data control
// says so, else on the bottom loaded row, where the library's downward loads leave it.
LONG cursor_on_entry(HCTL data, HCTL list, LONG bottom) {
    if (ask(data, list, BVDA_ISEOF)) return BVDATARECORDS(data, list) + 1;
    if (ask(data, list, BVDA_ISBOF)) return 0;
    return bottom + 1;
}

// Puts the cursor on position to (1 .. count) from position from, by the shortest way: on from
// the cursor, or from the first or the last record.
void seek(HCTL data, HCTL list, LONG to, LONG from, LONG n) {
    LONG by_cursor = to > from ? to - from : from - to;
    if (to - 1 < by_cursor && to - 1 <= n - to) {
        BVDATAMOVE(data, list, BVDA_MOVEFIRST);
        from = 1;
    } else if (n - to < by_cursor) {
        BVDATAMOVE(data, list, BVDA_MOVELAST);
        from = n;
    }
    BVDATAMOVEDIRECT(data, list, to, from);
}

// Empties the list and loads it downwards from record start (from the first record for 0),
// the cursor standing at position cursor; answers start.
LONG reload_from(HWND listbox, HCTL data, HCTL list, WORD rows, LONG start, LONG cursor) {
    tell(list, BVLM_EMPTY);
    if (start == 0) {
        BVDATALOADFIRST(listbox, data, list, rows);
        return 0;
    }
    seek(data, list, start, cursor, BVDATARECORDS(data, list));
    tell(list, BVLM_LOADING, 1);
    fill(data, list, BVDA_MOVENEXT, BVDA_MOVENEXT, fill_size(list, listbox, rows));
    tell(list, BVLM_LOADING, 0);
    return start;
}

// Scrolls the list box's pixels by the rows between the old and the new first visible row and
// has only the strip that came in painted; answers false when it could not measure them.
bool scroll_pixels(HWND listbox, LONG old_first, LONG new_first) {
    LONG lo = old_first < new_first ? old_first : new_first;
    LONG hi = old_first < new_first ? new_first : old_first;
    int pixels = 0;
    for (LONG r = lo; r < hi; ++r) {
        RECT rc;
        if (SendMessage(listbox, LB_GETITEMRECT, (WPARAM)r, (LPARAM)&rc) == LB_ERR) return false;
        pixels += rc.bottom - rc.top;
    }
    RECT client;
    GetClientRect(listbox, &client);
    int dy = old_first < new_first ? -pixels : pixels;
    ScrollWindow(listbox, 0, dy, nullptr, nullptr);
    RECT strip = client;
    if (dy < 0)
        strip.top = client.bottom + dy;
    else
        strip.bottom = client.top + dy;
    InvalidateRect(listbox, &strip, TRUE);
    return true;
}

} // namespace

BVEXPORT WORD BVBOF(HCTL data, HCTL list) {
    return ask(data, list, BVDA_ISBOF) ? 1 : 0;
}

BVEXPORT WORD BVEOF(HCTL data, HCTL list) {
    return ask(data, list, BVDA_ISEOF) ? 1 : 0;
}

BVEXPORT LONG BVDATARECORDS(HCTL data, HCTL list) {
    return ask(data, list, BVDA_COUNT);
}

BVEXPORT void BVDATAMOVE(HCTL data, HCTL list, WORD move) {
    BVDATAREQUEST r;
    memset(&r, 0, sizeof r);
    r.version = BVDATA_VERSION;
    r.action = move;
    r.data = data;
    r.list = list;
    r.answerType = BVDT_LONG;
    r.answer = 1;
    bv_send(data, BVDATA_MOVE, 0, (LPARAM)&r);
}

// The rows the list box shows: its client height over the row height, plus one.
BVEXPORT WORD BVDATALISTSIZE(HCTL list, HWND listbox) {
    RECT rc{0, 0, 0, 0};
    if (listbox) GetClientRect(listbox, &rc);
    return (WORD)((rc.bottom - rc.top) / row_height(list, listbox) + 1);
}

// Loads the list from the first record: two screens (or the rows asked for) when a data source
// is attached, else every record; the scroll bar starts at the top.
BVEXPORT void BVDATALOAD(HWND listbox, HCTL data, HCTL list, WORD rows) {
    LONG k = fill_size(list, listbox, rows);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    if (listbox_rows(listbox)) tell(list, BVLM_EMPTY);
    if (!(BVBOF(data, list) && BVEOF(data, list))) {
        if (tell(list, BVLM_HASSOURCE) && listbox) {
            BVDATAMOVE(data, list, BVDA_MOVELAST);
            tell(list, BVLM_REDRAW, 0);
            tell(list, BVLM_LOADING, 1);
            fill(data, list, BVDA_MOVEFIRST, BVDA_MOVENEXT, k);
            tell(list, BVLM_LOADING, 0);
            BVVSETSCROLLPOS(listbox, data, list, 0);
            BVVSETSCROLLRANGE(listbox, data, list);
            tell(list, BVLM_REDRAW, 0xFFFF);
            InvalidateRect(listbox, nullptr, TRUE);
        } else {
            tell(list, BVLM_LOADING, 1);
            fill(data, list, BVDA_MOVEFIRST, BVDA_MOVENEXT, 0x7FFFFFFF);
            tell(list, BVLM_LOADING, 0);
        }
    }
    SetCursor(old);
}

BVEXPORT LONG_PTR BVDATALOADFIRST(HWND listbox, HCTL data, HCTL list, WORD rows) {
    LONG k = fill_size(list, listbox, rows);
    tell(list, BVLM_EMPTY);
    tell(list, BVLM_LOADING, 1);
    fill(data, list, BVDA_MOVEFIRST, BVDA_MOVENEXT, k);
    return tell(list, BVLM_LOADING, 0);
}

BVEXPORT LONG_PTR BVDATALOADLAST(HWND listbox, HCTL data, HCTL list, WORD rows) {
    LONG k = fill_size(list, listbox, rows);
    tell(list, BVLM_EMPTY);
    tell(list, BVLM_LOADING, 1);
    fill(data, list, BVDA_MOVELAST, BVDA_MOVEPREV, k);
    return tell(list, BVLM_LOADING, 0);
}

// Steps the cursor from position current to target (clamped to 1 .. count) one record at a
// time; answers the target.
BVEXPORT LONG BVDATAMOVEDIRECT(HCTL data, HCTL list, LONG target, LONG current) {
    LONG n = BVDATARECORDS(data, list);
    if (target > n) target = n;
    if (target < 1) target = 1;
    tell(list, BVLM_LOADING, 2);
    for (; current < target; ++current) BVDATAMOVE(data, list, BVDA_MOVENEXT);
    for (; current > target; --current) BVDATAMOVE(data, list, BVDA_MOVEPREV);
    tell(list, BVLM_LOADING, 0);
    return target;
}

// Slides the window of loaded rows so that the first visible record moves by delta: within the
// loaded rows by the top index alone, else by dropping rows at one end and filling the other, or
// by a reload; never more than rows (at least two screens) rows stay loaded. The data control's
// cursor is taken to stand on the bottom loaded row (or past an end) and is left so. Answers the
// new top record.
BVEXPORT LONG BVDATAMOVEREL(HWND listbox, HCTL data, HCTL list, WORD rows, LONG current, LONG top,
                            LONG delta, LONG position) {
    (void)position;
    LONG n = BVDATARECORDS(data, list), loaded = listbox_rows(listbox);
    LONG v = BVDATALISTSIZE(list, listbox), k = fill_size(list, listbox, rows);
    LONG first_row = (LONG)SendMessage(listbox, LB_GETTOPINDEX, 0, 0);
    if (first_row < 0) first_row = 0;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    tell(list, BVLM_REDRAW, 0);
    LONG old_first = top + first_row;
    LONG wanted = old_first + delta;
    if (wanted > n - 1) wanted = n - 1;
    if (wanted < 0) wanted = 0;
    LONG new_top = top, bottom = top + loaded - 1;
    bool within = loaded > 0 && wanted >= top && (wanted + v <= top + loaded || top + loaded >= n);
    if (!within && n > 0) {
        LONG cursor = cursor_on_entry(data, list, bottom);
        if (wanted < top && loaded > 0 && top - wanted + v <= k) {
            // Close above: drop rows from the bottom, step to the top row, fill upwards.
            LONG keep = k - (top - wanted);
            for (LONG r = loaded - 1; r >= keep && r >= 0; --r) tell(list, BVLM_DROPROW, (WORD)r);
            seek(data, list, top + 1, cursor, n);
            LONG taken = 0;
            tell(list, BVLM_LOADING, 1);
            while (taken < top - wanted && fill_step(data, list, BVDA_MOVEPREV)) ++taken;
            tell(list, BVLM_LOADING, 0);
            new_top = top - taken;
            LONG rows_now = listbox_rows(listbox);
            BVDATAMOVEDIRECT(data, list, new_top + rows_now, new_top + 1);
        } else if (wanted < top) {
            // Far above: a reload from the wanted record.
            new_top = reload_from(listbox, data, list, rows, wanted, cursor);
        } else if (wanted + k >= n) {
            // Near the end: a reload from the last record, the cursor put back on it.
            LONG taken_rows;
            BVDATALOADLAST(listbox, data, list, rows);
            taken_rows = listbox_rows(listbox);
            BVDATAMOVE(data, list, BVDA_MOVELAST);
            new_top = n - taken_rows;
        } else if (loaded > 0 && wanted <= bottom + 1) {
            // A small gap below: drop rows from the top, fill downwards.
            for (LONG r = wanted - top - 1; r >= 0; --r) tell(list, BVLM_DROPROW, (WORD)r);
            LONG rows_now = listbox_rows(listbox);
            seek(data, list, bottom + 1, cursor, n);
            tell(list, BVLM_LOADING, 1);
            fill(data, list, BVDA_MOVENEXT, BVDA_MOVENEXT, k - rows_now);
            tell(list, BVLM_LOADING, 0);
            new_top = wanted;
        } else {
            // Far below: a reload from the wanted record, never closer than k to the end.
            LONG start = wanted < n - k ? wanted : n - k;
            new_top = reload_from(listbox, data, list, rows, start > 0 ? start : 0, cursor);
        }
        if (ask(data, list, BVDA_ISEOF)) BVDATAMOVE(data, list, BVDA_MOVEPREV);
    }
    // The wanted record first; a row the list cannot show first backs off towards the top, no
    // further than the first loaded row.
    LONG offset = wanted - new_top;
    LONG have = listbox_rows(listbox);
    if (offset > have - 1) offset = have - 1;
    if (offset < 0) offset = 0;
    while (tell(list, BVLM_SETTOP, (WORD)offset) == -1 && offset > 0) --offset;
    LONG new_first = new_top + offset;
    LONG moved = new_first - old_first;
    if (!(within && (moved < 0 ? -moved : moved) * 2 < v &&
          scroll_pixels(listbox, old_first - new_top, offset)))
        InvalidateRect(listbox, nullptr, TRUE);
    BVVSETSCROLLRANGE(listbox, data, list);
    BVVSETSCROLLPOS(listbox, data, list, new_first);
    tell(list, BVLM_REDRAW, 0xFFFF);
    if (tell(list, BVLM_REDRAW, 0, 1) == 0) UpdateWindow(listbox);
    BVDATASHOWLISTINDEX(listbox, data, list, current, new_top);
    SetCursor(old);
    return new_top;
}

// Moves the current record by a key (PgUp, PgDn, End, Home, Up, Down), telling the list; the
// selection alone moves while the record stays visible, else the window of rows slides. Answers
// the new top record, the unchanged one, or -1 for a key it does not handle.
BVEXPORT LONG BVDATAKEYDOWN(HWND listbox, HCTL data, HCTL list, WORD key, WORD, WORD, WORD rows,
                            LONG current, LONG top, LONG position) {
    LONG n = BVDATARECORDS(data, list);
    LONG v = BVDATALISTSIZE(list, listbox);
    LONG first_row = (LONG)SendMessage(listbox, LB_GETTOPINDEX, 0, 0);
    if (first_row < 0) first_row = 0;
    LONG first = top + first_row, page = v - 2 > 1 ? v - 2 : 1;
    LONG last_visible = first + v - 1, now = current, delta;
    switch (key) {
    case VK_PRIOR:
        now = current - page < 0 ? 0 : current - page;
        delta = now - first;
        break;
    case VK_NEXT:
        if (current >= n - 1) return top;
        now = current + page > n - 1 ? n - 1 : current + page;
        delta = now - page - first;
        break;
    case VK_END:
        now = n - 1 > 0 ? n - 1 : 0;
        delta = now - page - first;
        break;
    case VK_HOME:
        now = 0;
        delta = now - first;
        break;
    case VK_UP:
        now = current > 0 ? current - 1 : 0;
        delta = now - first;
        break;
    case VK_DOWN:
        if (current >= n - 1) return top;
        now = current + 1;
        delta = now - page - first;
        last_visible = first + v - 2;
        break;
    default: return -1;
    }
    if (now != current) tell(list, BVLM_CURRENT, 0, (LPARAM)now);
    if (now >= first && now <= last_visible) {
        BVDATASHOWLISTINDEX(listbox, data, list, now, top);
        return top;
    }
    LONG k = fill_size(list, listbox, rows);
    return BVDATAMOVEREL(listbox, data, list, (WORD)(k > 0xFFFF ? 0xFFFF : k), now, top, delta,
                         position);
}

namespace {

// The divisor that brings record positions into a 16-bit scroll range: the records less one
// screen, in steps of 32,766. Range and position share it, so the thumb stays where the record
// is also when the count lies just past a step and the screen just before it.
LONG scroll_divisor(HWND listbox, HCTL data, HCTL list, LONG* range) {
    LONG r = BVDATARECORDS(data, list) - BVDATALISTSIZE(list, listbox);
    *range = r > 0 ? r : 0;
    return *range / 32766 + 1;
}

} // namespace

// Sets the scroll range to the records less one screen, scaled into 16 bits; 0 when every
// record fits on the screen.
BVEXPORT void BVVSETSCROLLRANGE(HWND listbox, HCTL data, HCTL list) {
    if (g_scroll_guard == list) return;
    g_scroll_guard = list;
    LONG r, div = scroll_divisor(listbox, data, list, &r);
    SetScrollRange(listbox, SB_VERT, 0, (int)(r / div), TRUE);
    g_scroll_guard = 0;
}

BVEXPORT void BVVSETSCROLLPOS(HWND listbox, HCTL data, HCTL list, LONG position) {
    if (g_scroll_guard == list) return;
    g_scroll_guard = list;
    LONG r, div = scroll_divisor(listbox, data, list, &r);
    SetScrollPos(listbox, SB_VERT, (int)(position / div), TRUE);
    g_scroll_guard = 0;
}

// Hands a scroll-bar message on to the list control's window as BVLM_VSCROLL.
BVEXPORT WORD BVDATAVSCROLL(WORD, WORD, HCTL list, WORD wParam, LPARAM lParam) {
    PostMessage(bv_ctl_window(list), BVLM_VSCROLL, wParam, lParam);
    return 1;
}

// Selects the record's row when it is loaded, and makes it the current row when it is wholly
// visible; clears the selection when it is not loaded.
BVEXPORT void BVDATASHOWLISTINDEX(HWND listbox, HCTL data, HCTL list, LONG record, LONG top) {
    (void)data;
    if (tell(list, BVLM_NOSELECT)) return;
    LONG c = listbox_rows(listbox);
    if (record < top || record > top + c - 1) {
        SendMessage(listbox, LB_SETCURSEL, (WPARAM)-1, 0);
        return;
    }
    WPARAM row = (WPARAM)(record - top);
    SendMessage(listbox, LB_SETSEL, 0, -1);
    SendMessage(listbox, LB_SETSEL, 1, (LPARAM)row);
    RECT rc, client;
    if (SendMessage(listbox, LB_GETITEMRECT, row, (LPARAM)&rc) == LB_ERR) return;
    GetClientRect(listbox, &client);
    if (rc.top >= client.top && rc.bottom <= client.bottom)
        SendMessage(listbox, LB_SETCURSEL, row, 0);
}
