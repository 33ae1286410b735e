// The archive engine's procedure: the member list as an owner-drawn list box of the display
// window, one item per member whose item data is the member's entry number, filled as the
// section's chunks complete; its columns, sorting, selection, scrolling, keys and clipboard text.
#include <string>
#include <vector>
#include "arc_private.h"

namespace {

// The list box's client height in items.
LONG arc_visible(LPDEARCBLOCK b) {
    // Counts whole items only. Without a list the rectangle stays empty, and an item height of 0
    // gives 0 instead of a division by zero.
    DEARCSTATE* st = &b->st;
    RECT r{};
    if (st->list) GetClientRect(st->list, &r);
    return st->item_height ? (r.bottom - r.top) / st->item_height : 0;
}

// The vertical bar: enabled while the first or last item lies outside the list.
void arc_vbar_enable(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    if (!st->list) return;
    BOOL enable = FALSE;
    // An empty list turns the bar off. An item whose rectangle the list cannot give counts as out
    // of sight and turns it on.
    if (st->item_count) {
        RECT client{}, first{}, last{};
        GetClientRect(st->list, &client);
        if (SendMessage(st->list, LB_GETITEMRECT, 0, (LPARAM)&first) == LB_ERR ||
            SendMessage(st->list, LB_GETITEMRECT, (WPARAM)(st->item_count - 1), (LPARAM)&last) ==
                LB_ERR)
            enable = TRUE;
        else
            enable = first.top < client.top || first.bottom > client.bottom ||
                     last.top < client.top || last.bottom > client.bottom;
    }
    de_set_scroll(&b->hdr, TRUE, DESCROLL_ENABLE, enable ? DESCROLL_ON : DESCROLL_OFF);
}

// The vertical bar's position from the list's top index.
void arc_vbar_pos(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    if (!st->list) return;
    LONG top = (LONG)SendMessage(st->list, LB_GETTOPINDEX, 0, 0);
    // span is the number of possible top items: 100 items with 20 in sight can start at 0 to 80,
    // so span is 81. The thumb case of arc_vscroll uses the same span to turn a position back into
    // an item, so the two must change together.
    LONG span = (LONG)st->item_count - arc_visible(b) + 1;
    LONG pos = 0;
    if (top > 0) pos = span > 0 ? (LONG)((long long)top * ARC_SCROLLMAX / span) : ARC_SCROLLMAX;
    if (pos > ARC_SCROLLMAX) pos = ARC_SCROLLMAX;
    de_set_scroll(&b->hdr, TRUE, DESCROLL_POS, pos);
}

// Scales the pixel offset by the widest item drawn so far. Before the first draw widest is 0, and
// the bar stays at its start.
void arc_hbar_pos(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    LONG pos = st->widest > 0 ? (LONG)((long long)st->hoffset * ARC_SCROLLMAX / st->widest) : 0;
    if (pos > ARC_SCROLLMAX) pos = ARC_SCROLLMAX;
    de_set_scroll(&b->hdr, FALSE, DESCROLL_POS, pos);
}

// Reads the section record: its chunk table, flags and complete chunks.
BOOL arc_read_section(LPDEARCBLOCK b) {
    // Called again on every growth, so the table handle is taken afresh each time. ARCS_COMPLETE
    // is only ever set here; arc_open clears it with the rest of the state.
    DEARCSTATE* st = &b->st;
    DESECINFO sec;
    if (!st->ch || !st->ch->section_info(b->hdr.filter, b->hdr.section, &sec)) return FALSE;
    if (sec.type != SOSECT_ARCHIVE) return FALSE;
    st->chunk_table = sec.chunks;
    if (sec.complete) st->flags |= ARCS_COMPLETE;
    return TRUE;
}

// Adds one item per entry of a complete chunk; false for a chunk not complete yet.
BOOL arc_add_chunk(LPDEARCBLOCK b, WORD c) {
    DEARCSTATE* st = &b->st;
    // Entry c must lie wholly inside the table block before it is read: chunk 4 needs room for
    // five entries.
    if (!st->chunk_table || (DWORD)(c + 1) * sizeof(CHCHUNKENTRY) > GlobalSize(st->chunk_table))
        return FALSE;
    const CHCHUNKENTRY* t = (const CHCHUNKENTRY*)GlobalLock(st->chunk_table);
    if (!t) return FALSE;
    BOOL complete = (t[c].bFlags & CHCE_COMPLETE) != 0;
    CHARCRANGE r = ch_arc_range(&t[c]);
    GlobalUnlock(st->chunk_table);
    if (!complete) return FALSE;
    // The chunk must count as listed before its items are added. In a sorted list LB_ADDSTRING
    // sends WM_COMPAREITEM at once, and arc_compare finds entries only in chunks up to
    // last_listed.
    st->last_listed = c;
    st->any_listed = TRUE;
    if (!st->list) return TRUE;
    SendMessage(st->list, WM_SETREDRAW, FALSE, 0);
    for (DWORD i = 0; i < r.count; ++i) {
        // The list box is owner-drawn and holds no strings, so it keeps this value, the entry
        // number, as the item's data. Drawing, comparing and copying all get back to the member
        // through it.
        LRESULT at = SendMessage(st->list, LB_ADDSTRING, 0, (LPARAM)(r.first + i));
        // A full list ends the chunk early; item_count then holds just the items that went in.
        if (at == LB_ERR || at == LB_ERRSPACE) break;
        ++st->item_count;
    }
    SendMessage(st->list, WM_SETREDRAW, TRUE, 0);
    // Sorted items can land anywhere among those on screen, so the whole list is redrawn; in
    // archive order new ones go to the end.
    if (st->sort != ARCSORT_ARCHIVE) {
        InvalidateRect(st->list, nullptr, TRUE);
        UpdateWindow(st->list);
    }
    arc_vbar_enable(b);
    return TRUE;
}

// Adds the entries of the complete chunks from `from` up to the section's total.
void arc_add_chunks(LPDEARCBLOCK b, WORD from) {
    DEARCSTATE* st = &b->st;
    // Stopping at the first incomplete chunk leaves no gap among the listed ones, which lets
    // arc_grew carry on at last_listed + 1.
    st->total_chunks = st->ch->total_chunks(b->hdr.section, b->hdr.filter);
    for (WORD c = from; c < st->total_chunks; ++c)
        if (!arc_add_chunk(b, c)) break;
}

void arc_size(LPDEARCBLOCK b, const RECT* r) {
    DEARCSTATE* st = &b->st;
    if (!st->list || !r) return;
    MoveWindow(st->list, 0, 0, r->right - r->left, r->bottom - r->top, TRUE);
    st->list_width = (WORD)(r->right - r->left);
    arc_vbar_enable(b);
}

HFONT arc_font(const char* face, int height, int weight, BOOL italic) {
    // Callers pass a negative height, which CreateFont takes as the height of the characters
    // rather than of the cell.
    return CreateFont(height, 0, 0, 0, weight, (BYTE)italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

void arc_fonts(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    HWND w = b->hdr.display;
    HDC dc = GetDC(w);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dpi <= 0) dpi = 96;
    const char* face = GetVersion() == 3 ? "Helv" : "MS Sans Serif";
    // Points become pixels by whole division: at 96 dpi, 8 points give 10 pixels and 10 points
    // give 13.
    st->normal = arc_font(face, -(8 * dpi / 72), FW_NORMAL, FALSE);
    st->bold = arc_font(face, -(8 * dpi / 72), FW_BOLD, FALSE);
    st->italic = arc_font(face, -(8 * dpi / 72), FW_NORMAL, TRUE);
    st->large_italic = arc_font(face, -(10 * dpi / 72), FW_NORMAL, TRUE);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, st->normal);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        st->font_height = (WORD)tm.tmHeight;
        st->max_width = (WORD)tm.tmMaxCharWidth;
        st->avg_width = (WORD)tm.tmAveCharWidth;
        ReleaseDC(w, dc);
    }
    // Stand-by sizes for when no device context could be had: the item height and every column
    // position are built from these, and zeros would put the columns on top of each other.
    if (!st->font_height) st->font_height = 13;
    if (!st->max_width) st->max_width = 8;
    if (!st->avg_width) st->avg_width = 6;
}

// Starts the display from a cleared state. Fonts come before the list, because the item height is
// needed while the list box is being made, and the sort option comes before the chunks, because
// adding items already compares them.
void arc_open(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    // The chunk routines are in place before the display opens, so they are carried over the
    // clearing of the state.
    const DECHUNKS* ch = st->ch;
    memset(st, 0, sizeof *st);
    st->ch = ch;
    if (b->hdr.get_option) {
        b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_ARCSORT), 0, &st->sort);
        b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_INTL), 0, st->intl);
    }
    HWND w = b->hdr.display;
    if (!w) return;
    arc_fonts(b);
    RECT client{};
    GetClientRect(w, &client);
    st->client_width = (WORD)client.right;
    st->client_height = (WORD)client.bottom;
    // The list box asks for the item height as it is made, before any item exists.
    st->item_height = (WORD)(st->font_height + 4);
    st->item_width = (WORD)(client.right > ARC_MINWIDTH ? client.right : ARC_MINWIDTH);
    st->list = CreateWindow("LISTBOX", "",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LBS_NOTIFY | LBS_SORT |
                                LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT | LBS_EXTENDEDSEL,
                            0, 0, 32768, 32768, w, (HMENU)ARC_LISTID, 0, nullptr);
    st->flags |= ARCS_OPEN;
    if (!arc_read_section(b)) return;
    for (BOOL vertical : {TRUE, FALSE})
        de_set_scroll(&b->hdr, vertical, DESCROLL_RANGE, MAKELONG(0, ARC_SCROLLMAX));
    de_set_scroll(&b->hdr, FALSE, DESCROLL_ENABLE, DESCROLL_ON);
    de_set_scroll(&b->hdr, TRUE, DESCROLL_ENABLE, DESCROLL_OFF);
    arc_size(b, &client);
    if (st->list) SendMessage(st->list, LB_RESETCONTENT, 0, 0);
    st->item_count = 0;
    arc_add_chunks(b, 0);
    de_set_scroll(&b->hdr, TRUE, DESCROLL_POS, 0);
    de_set_scroll(&b->hdr, FALSE, DESCROLL_POS, 0);
    DWORD none = 0;
    // Sets the command option back to 0, a value arc_option_changed does not act on, and then
    // reports that nothing is selected.
    if (b->hdr.set_option) b->hdr.set_option(&b->hdr, VWOPTID(VWOPT_ARCCOMMAND), 0, &none);
    de_tell(&b->hdr, VWN_SELECTIONCHANGED, 0, 0);
}

// Serves a normal close and a close after an error. Handles are zeroed as they are released, so a
// second call finds nothing left to destroy.
void arc_close(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    // Only raises the flag; the work under way has to notice it for itself.
    if (st->busy) st->cancel = TRUE;
    if (st->progress) arc_progress_close(b);
    // The list goes before the fonts, since drawing its items selects them.
    if (st->list) DestroyWindow(st->list);
    st->list = 0;
    for (HFONT* f : {&st->normal, &st->bold, &st->italic, &st->large_italic}) {
        if (*f) DeleteObject(*f);
        *f = 0;
    }
    st->flags &= (BYTE)~ARCS_OPEN;
    st->item_count = 0;
}

// Takes in the chunks completed since the last call and returns 1 once the section is complete.
LONG_PTR arc_grew(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    if (!(st->flags & ARCS_OPEN) || !st->chunk_table) return 0;
    arc_read_section(b);
    // After chunk 3 this resumes at 4. With nothing listed it starts at 0, which last_listed alone
    // could not tell from chunk 0 being done.
    arc_add_chunks(b, st->any_listed ? (WORD)(st->last_listed + 1) : 0);
    arc_vbar_pos(b);
    return (st->flags & ARCS_COMPLETE) ? 1 : 0;
}

// Draws one column's text from a left edge in the item rectangle.
void arc_column(HDC dc, HFONT f, const char* text, const RECT& item, LONG left, UINT flags) {
    // Only the left edge moves. A text that is too long wraps, and DrawText clips the lines that
    // fall below the item.
    RECT r = item;
    r.left = left;
    HGDIOBJ old = SelectObject(dc, f);
    DrawText(dc, text, -1, &r, DT_WORDBREAK | flags);
    SelectObject(dc, old);
}

void arc_draw_item(LPDEARCBLOCK b, DRAWITEMSTRUCT* di) {
    DEARCSTATE* st = &b->st;
    // A list box sends item -1 when it has the focus but no items; there is no entry to draw then.
    if (!di || di->itemID == (UINT)-1) return;
    HDC dc = di->hDC;
    if (di->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        bool sel = di->itemState & ODS_SELECTED;
        SetTextColor(dc, sel ? RGB(255, 255, 255) : RGB(0, 0, 0));
        SetBkColor(dc, sel ? RGB(0, 0, 0) : RGB(255, 255, 255));
        SetBkMode(dc, OPAQUE);
        FillRect(dc, &di->rcItem, (HBRUSH)GetStockObject(sel ? BLACK_BRUSH : WHITE_BRUSH));
        RECT item = di->rcItem;
        // Columns get a right edge of at least ARC_MINRIGHT even in a narrow window. The largest
        // edge seen becomes the width that the horizontal bar and arc_hscroll work with.
        if (item.right < ARC_MINRIGHT) item.right = ARC_MINRIGHT;
        if (item.right > st->widest) st->widest = item.right;
        ARCENTRY e;
        if (arc_read_entry(b, (DWORD)di->itemData, &e)) {
            // The name starts one maximum width in, the other columns from 14 maximum widths plus
            // multiples of the average width, all moved left by the scroll offset. With m 8, a 6
            // and no scrolling: name 8, date 112, time 190, size 286, method 382, path 502.
            LONG m = st->max_width, a = st->avg_width, s = st->hoffset, base = 14 * m - s;
            char text[64];
            arc_column(dc, st->bold, e.name, item, m - s, DT_NOPREFIX);
            // A missing date or time field reads as 0, and its column stays blank.
            if (e.date) {
                arc_date_text(st->intl, e.date, text);
                arc_column(dc, st->normal, text, item, base, 0);
            }
            if (e.time) {
                arc_time_text(st->intl, e.time, text);
                arc_column(dc, st->normal, text, item, base + 13 * a, 0);
            }
            arc_size_text(e.size, text);
            arc_column(dc, st->normal, text, item, base + 29 * a, 0);
            arc_method_text(e.method, text, sizeof text);
            arc_column(dc, st->normal, text, item, base + 45 * a, 0);
            LONG comment_at = base + 65 * a;
            if (e.path[0]) {
                char path[SOARC_MAXTEXT + 1];
                arc_path_text(e.path, path);
                arc_column(dc, st->normal, path, item, base + 65 * a, DT_NOPREFIX);
                // arc_column has put the old font back, so the normal font is selected again to
                // measure the path. The comment follows three average widths after it, or takes
                // the path's place when there is none.
                HGDIOBJ old = SelectObject(dc, st->normal);
                SIZE ext{};
                GetTextExtentPoint(dc, path, (int)strlen(path), &ext);
                SelectObject(dc, old);
                comment_at = base + 65 * a + ext.cx + 3 * a;
            }
            if (e.comment[0]) arc_column(dc, st->normal, e.comment, item, comment_at, DT_NOPREFIX);
        }
    }
    if ((di->itemAction & ODA_FOCUS) || (di->itemState & ODS_FOCUS)) {
        if (di->itemState & ODS_FOCUS) {
            DrawFocusRect(dc, &di->rcItem);
            // Keeps the item's position in the list, not its entry number; re-sorting can put
            // another member there.
            st->caret = (WORD)di->itemID;
        }
    }
}

void arc_vscroll(LPDEARCBLOCK b, WORD code, WORD pos) {
    DEARCSTATE* st = &b->st;
    if (!st->list) return;
    LONG top = (LONG)SendMessage(st->list, LB_GETTOPINDEX, 0, 0);
    LONG count = (LONG)st->item_count;
    LONG h = st->item_height ? st->item_height : 1;
    // A page is one item less than fits, so one stays in sight as a landmark: 200 pixels with
    // items of 17 give 10, though 11 fit. The list's own height replaces this value when it has
    // one.
    LONG page = ((LONG)st->client_height - h) / h;
    RECT lr{};
    GetClientRect(st->list, &lr);
    if (lr.bottom > 0) page = (lr.bottom - h) / h;
    if (page < 1) page = 1;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBPOSITION: {
        // The reverse of arc_vbar_pos: with 100 items, 20 of them in sight, a thumb halfway along
        // gives item 40.
        LONG span = count - arc_visible(b) + 1;
        top = span > 0 ? (LONG)((long long)span * pos / ARC_SCROLLMAX) : 0;
        break;
    }
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = count; break;
    default: return;
    }
    // The list takes a top index of an item it holds: the bottom is its last item.
    if (top >= count) top = count - 1;
    // Must follow the upper limit, which makes top -1 for an empty list.
    if (top < 0) top = 0;
    SendMessage(st->list, LB_SETTOPINDEX, (WPARAM)top, 0);
    UpdateWindow(st->list);
    arc_vbar_pos(b);
}

void arc_hscroll(LPDEARCBLOCK b, WORD code, WORD pos) {
    DEARCSTATE* st = &b->st;
    if (!st->list) return;
    // Nothing may have been drawn yet, and with a width of 0 every offset would be cut back to 0.
    if (st->widest < ARC_MINRIGHT) st->widest = ARC_MINRIGHT;
    LONG off = st->hoffset;
    switch (code) {
    case SB_LINEUP: off -= st->max_width; break;
    case SB_LINEDOWN: off += st->max_width; break;
    case SB_PAGEUP: off -= st->list_width; break;
    case SB_PAGEDOWN: off += st->list_width; break;
    case SB_THUMBPOSITION: off = (LONG)((long long)st->widest * pos / ARC_SCROLLMAX); break;
    case SB_TOP: off = 0; break;
    case SB_BOTTOM: off = st->widest; break;
    default: return;
    }
    if (off < 0) off = 0;
    if (off > st->widest) off = st->widest;
    LONG change = off - st->hoffset;
    // Stored before the repaint below, because arc_draw_item places its columns by hoffset.
    st->hoffset = off;
    if (change) {
        ScrollWindow(st->list, -change, 0, nullptr, nullptr);
        InvalidateRect(st->list, nullptr, TRUE);
        UpdateWindow(st->list);
    }
    arc_hbar_pos(b);
}

// Answers WM_VKEYTOITEM: -2 tells the list box that the key is dealt with, -1 lets it do its usual
// action as well.
LONG_PTR arc_vkey(LPDEARCBLOCK b, WORD vk) {
    DEARCSTATE* st = &b->st;
    switch (vk) {
    case VK_TAB:
        if (b->hdr.display) SetFocus(b->hdr.display);
        return -2;
    case VK_RETURN: arc_view_caret(b); return -1;
    // The list box has not acted on the key yet, so the bar shows the old top index; arc_command
    // sets it again on LBN_SELCHANGE.
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: arc_vbar_pos(b); return -1;
    case VK_LEFT:
    case VK_RIGHT:
        // Sent through the display window as a scroll message, so keys and scroll bar share
        // arc_hscroll.
        if (b->hdr.display)
            SendMessage(b->hdr.display, WM_HSCROLL, vk == VK_LEFT ? SB_LINEUP : SB_LINEDOWN, 0);
        (void)st;
        return -2;
    default: return -1;
    }
}

LONG_PTR arc_command(LPDEARCBLOCK b, WORD id, LPARAM lparam) {
    DEARCSTATE* st = &b->st;
    if (id != ARC_LISTID || !st->list) return de_default(&b->hdr, WM_COMMAND, id, lparam);
    // The notification code sits in the high word of lparam, as in 16-bit Windows messages.
    switch (HIWORD(lparam)) {
    case LBN_SELCHANGE:
        arc_vbar_pos(b);
        // LB_ERR is negative, so a failed count is reported as no selection, like 0.
        de_tell(&b->hdr, VWN_SELECTIONCHANGED,
                SendMessage(st->list, LB_GETSELCOUNT, 0, 0) > 0 ? 1 : 0, 0);
        return 0;
    case LBN_DBLCLK:
        if (!st->busy) arc_view_caret(b);
        return 0;
    default: return de_default(&b->hdr, WM_COMMAND, id, lparam);
    }
}

// Re-sorts the list after VWOPT_ARCSORT changed: every chunk's entries again.
void arc_resort(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    if (b->hdr.get_option) b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_ARCSORT), 0, &st->sort);
    if (!st->list) return;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    SendMessage(st->list, WM_SETREDRAW, FALSE, 0);
    // Emptying the list also drops the selection. The item data are entry numbers, so everything
    // can be rebuilt from the chunk table.
    SendMessage(st->list, LB_RESETCONTENT, 0, 0);
    st->item_count = 0;
    // Until arc_add_chunk lists a chunk again, no entry can be found in it; each is marked before
    // its items are compared.
    st->any_listed = FALSE;
    arc_add_chunks(b, st->first_chunk);
    SendMessage(st->list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(st->list, nullptr, TRUE);
    UpdateWindow(st->list);
    arc_vbar_pos(b);
    arc_hbar_pos(b);
    SetCursor(old);
}

void arc_option_changed(LPDEARCBLOCK b, LPARAM lparam) {
    if (HIWORD(lparam) != VWOPT_CATEGORY || !(b->st.flags & ARCS_OPEN)) return;
    if (LOWORD(lparam) == VWOPT_ARCSORT) arc_resort(b);
    if (LOWORD(lparam) != VWOPT_ARCCOMMAND || !b->hdr.get_option) return;
    DWORD command = 0;
    b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_ARCCOMMAND), 0, &command);
    // Lets 0 through to nothing, so writing the option back below cannot start a second save if it
    // is announced as a change.
    if (command != 1 && command != 2) return;
    arc_save(b, command == 2);
    command = 0;
    if (b->hdr.set_option) b->hdr.set_option(&b->hdr, VWOPTID(VWOPT_ARCCOMMAND), 0, &command);
}

LONG_PTR arc_render_clip(LPDEARCBLOCK b, LPVWCLIPREQ req) {
    if (!req || !(req->format & VWCF_TEXT)) return 0;
    // Cleared first, so a failure hands back no handle. On success the block goes to the
    // requester, and bytes leaves out the closing zero.
    req->handle = 0;
    req->bytes = 0;
    HGLOBAL h = arc_clip_text(b);
    if (!h) return 0;
    req->handle = h;
    req->bytes = (DWORD)strlen((const char*)GlobalLock(h));
    GlobalUnlock(h);
    return 1;
}

} // namespace

// Gives positions in the list, which change with sorting; callers need LB_GETITEMDATA to reach the
// entry numbers.
std::vector<int> arc_selected(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    std::vector<int> out;
    if (!st->list) return out;
    LRESULT n = SendMessage(st->list, LB_GETSELCOUNT, 0, 0);
    if (n <= 0) return out;
    out.resize((size_t)n);
    LRESULT got = SendMessage(st->list, LB_GETSELITEMS, (WPARAM)n, (LPARAM)out.data());
    // Trimmed to the number really delivered, so no unfilled slot passes for item 0.
    out.resize(got > 0 ? (size_t)got : 0);
    return out;
}

void arc_read_all(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    for (int idle = 0; !(st->flags & ARCS_COMPLETE) && b->hdr.read_me_ahead &&
                       !b->hdr.read_ended && idle < 2;) {
        DWORD before = st->item_count;
        b->hdr.read_me_ahead(&b->hdr);
        arc_grew(b);
        // Two rounds in a row without a new item end the loop, so a section that never completes
        // cannot hold it for ever. Counts of 50, 50, 50 stop it; 50, 50, 60 set idle back to 0.
        idle = st->item_count == before && !(st->flags & ARCS_COMPLETE) ? idle + 1 : 0;
    }
}

HGLOBAL arc_clip_text(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    std::string text;
    // While other work is under way the text stays empty, but a valid block holding an empty
    // string is still returned.
    if (!st->busy) {
        for (int i : arc_selected(b)) {
            LRESULT data = SendMessage(st->list, LB_GETITEMDATA, (WPARAM)i, 0);
            ARCENTRY e;
            if (data == LB_ERR || !arc_read_entry(b, (DWORD)data, &e)) continue;
            char date[16] = "", time[32] = "", size[48], method[80];
            if (e.date) arc_date_text(st->intl, e.date, date);
            if (e.time) arc_time_text(st->intl, e.time, time);
            arc_size_text(e.size, size);
            arc_method_text(e.method, method, sizeof method);
            text += e.name;
            // These four columns are written even when blank, so a member without a date keeps its
            // tab.
            for (const char* col : {date, time, size, method}) {
                text += '\t';
                text += col;
            }
            if (e.path[0]) {
                char path[SOARC_MAXTEXT + 1];
                arc_path_text(e.path, path);
                text += '\t';
                text += path;
            }
            text += '\t';
            text += e.comment;
            text += "\r\n";
        }
    }
    // The two extra bytes stay zero and end the text, which the strlen in arc_render_clip depends
    // on.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)text.size() + 2);
    if (!h) return 0;
    char* p = (char*)GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return 0;
    }
    memcpy(p, text.data(), text.size());
    GlobalUnlock(h);
    return h;
}

LONG_PTR arc_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    LPDEARCBLOCK b = (LPDEARCBLOCK)block;
    DEARCSTATE* st = &b->st;
    // Both are needed: the flag is set even when the list box could not be made.
    bool open = (st->flags & ARCS_OPEN) && st->list;
    switch (msg) {
    case DEM_OPENDISPLAY: arc_open(b); return 0;
    case DEM_CLOSEDISPLAY:
    case DEM_CLOSEAFTERERROR: arc_close(b); return 0;
    case DEM_SECTIONGREW: return arc_grew(b);
    case DEM_IDLE: return 0;
    case DEM_SIZE:
        if (open) arc_size(b, (const RECT*)lparam);
        return 0;
    case DEM_RENDERCLIP: return open ? arc_render_clip(b, (LPVWCLIPREQ)lparam) : 0;
    case DEM_OPTIONCHANGED: arc_option_changed(b, lparam); return 0;
    case DEM_PRINTBEGIN: return open ? arc_print_begin(b, (LPDEPRINTREC)lparam) : 0;
    case DEM_PRINTLAYOUT: return arc_print_layout(b, (LPDEPRINTREC)lparam);
    case DEM_PRINTPAGE: return open ? arc_print_page(b, (LPDEPRINTREC)lparam) : 0;
    case DEM_PRINTEND: return 1;
    case DEM_SELECTALL:
        if (open && st->item_count)
            SendMessage(st->list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, st->item_count));
        return 0;
    // Answered without testing open, because it arrives from inside CreateWindow in arc_open,
    // before the list handle and ARCS_OPEN are set.
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* mi = (MEASUREITEMSTRUCT*)lparam;
        if (!mi || mi->CtlID != ARC_LISTID) break;
        mi->itemHeight = st->item_height;
        mi->itemWidth = st->item_width;
        return 1;
    }
    case WM_DRAWITEM: {
        DRAWITEMSTRUCT* di = (DRAWITEMSTRUCT*)lparam;
        if (!di || di->CtlID != ARC_LISTID) break;
        if (open) arc_draw_item(b, di);
        return 1;
    }
    case WM_COMPAREITEM: {
        COMPAREITEMSTRUCT* ci = (COMPAREITEMSTRUCT*)lparam;
        if (!ci || ci->CtlID != ARC_LISTID) break;
        // The item data are entry numbers, so the order does not depend on where the items stand
        // now.
        return arc_compare(b, (DWORD)ci->itemData1, (DWORD)ci->itemData2);
    }
    case WM_KEYDOWN:
        // A key the display window has (the list has not been clicked yet) works the list, as
        // though the list had the focus.
        if (open) SendMessage(st->list, WM_KEYDOWN, wparam, 0);
        return 0;
    case WM_VKEYTOITEM: return open ? arc_vkey(b, wparam) : -1;
    case WM_CHARTOITEM: return -1;
    case WM_COMMAND: return arc_command(b, wparam, lparam);
    case WM_VSCROLL:
        if (open) arc_vscroll(b, wparam, LOWORD(lparam));
        return 0;
    case WM_HSCROLL:
        if (open) arc_hscroll(b, wparam, LOWORD(lparam));
        return 0;
    case WM_PARENTNOTIFY:
        // The list covers the display window and takes its clicks, so a right click shows up here
        // as a notice from the child.
        if (wparam == WM_RBUTTONDOWN) de_tell(&b->hdr, VWN_CONTEXTMENU, 0, lparam);
        return 0;
    case ARCM_CANCEL: st->cancel = TRUE; return 0;
    case ARCM_VIEWCARET:
        if (open) arc_view_caret(b);
        return 0;
    // Points into the engine's block, so the name lasts no longer than the block and changes with
    // it.
    case ARCM_NAME: return (LONG_PTR)st->member_name;
    default: break;
    }
    return de_default(&b->hdr, msg, wparam, lparam);
}
