// The sheet engine's procedure: opening and closing a display, the section growing, option
// changes, the grid's extent and origin, the annotation notes, and every other display message
// handed to the part of the engine that answers it.
#include "ss_private.h"

namespace {

// The settings the engine copies from the options at open.
void ss_read_settings(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    if (!b->hdr.get_option) return;
    b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_INTL), 0, st->intl);
    b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_DAYNAMES), 0, st->day_names);
    b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_MONTHNAMES), 0, st->month_names);
    b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_UNITS), 0, &st->units);
}

// DEM_OPENDISPLAY: the scroll bars, drawing objects, view and selection, the section's size,
// the column offsets, the scroll positions and the settings.
void ss_open(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    const DECHUNKS* ch = st->ch;
    memset(st, 0, sizeof *st);
    st->ch = ch;
    for (BOOL vertical : {TRUE, FALSE}) {
        de_set_scroll(&b->hdr, vertical, DESCROLL_ENABLE, DESCROLL_ON);
        de_set_scroll(&b->hdr, vertical, DESCROLL_RANGE, MAKELONG(0, 4096));
    }
    st->grid_brush = ss_grid_brush();
    st->text_colour = GetSysColor(COLOR_WINDOWTEXT);
    HDC ic = b->hdr.draw ? b->hdr.draw->display_ic : 0;
    int dpi = ic ? GetDeviceCaps(ic, LOGPIXELSY) : 96;
    st->twips_per_pixel = (WORD)(1440 / (dpi > 0 ? dpi : 96));
    st->state_flags |= SSS_OPEN;
    ss_select_reset(b);
    if (b->hdr.display) GetClientRect(b->hdr.display, &st->client);
    bool shown = ss_read_section(b);
    if (shown) ss_refresh_size(b);
    ss_metrics(b);
    if (!shown) return;
    ss_send_positions(b, TRUE, TRUE);
    ss_send_pages(b);
    de_tell(&b->hdr, VWN_SELECTIONCHANGED, 1, 0);
    if (b->hdr.get_base_position) b->hdr.get_base_position(&b->hdr, &st->base_position);
    ss_read_settings(b);
}

void ss_close(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    ss_free_offsets(b);
    if (st->grid_brush) DeleteObject(st->grid_brush);
    st->grid_brush = 0;
    st->state_flags &= (BYTE)~SSS_OPEN;
}

// The largest last row (or, column by column, last column) among the complete entries. The
// entries of the complete run at the front are read once: a section of thousands of chunks
// growing a chunk at a time would otherwise read every entry at every step.
DWORD ss_largest_complete(LPDESSBLOCK b, bool columns) {
    DESSSTATE* st = &b->st;
    DWORD most = st->grew_most;
    bool front = true;
    for (DWORD i = st->grew_prefix; i <= st->last_chunk; ++i) {
        LPBYTE e = ss_entry(b, (WORD)i);
        if (!e) break;
        bool complete = (e[CHCE_ENTRYFLAGS] & CHCE_COMPLETE) != 0;
        if (complete) {
            DWORD v = columns                               ? kv_get16(e + CHCE_CELL_LASTCOL)
                      : st->section_type == SOSECT_DATABASE ? kv_get32(e + CHCE_REC_LAST)
                                                            : kv_get16(e + CHCE_CELL_LASTROW);
            bool none = st->section_type == SOSECT_DATABASE &&
                        kv_get32(e + CHCE_REC_LAST) + 1 == kv_get32(e + CHCE_REC_FIRST);
            if (!none && v > most) most = v;
        }
        ss_entry_done(b);
        front = front && complete;
        if (front) {
            st->grew_prefix = i + 1;
            st->grew_most = most;
        }
    }
    return most;
}

void ss_option_changed(LPDESSBLOCK b, LPARAM lparam) {
    DESSSTATE* st = &b->st;
    if (HIWORD(lparam) != VWOPT_CATEGORY || !(st->state_flags & SSS_OPEN)) return;
    WORD id = LOWORD(lparam);
    bool repaint = id == VWOPT_DISPLAYFONT ||
                   (id == VWOPT_SSGRIDLINES && st->section_type == SOSECT_SPREADSHEET) ||
                   (id == VWOPT_DBGRIDLINES && st->section_type == SOSECT_DATABASE);
    if (id == VWOPT_DISPLAYFONT) ss_metrics(b);
    if (repaint && b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
}

// DEM_GETEXTENT {d width, d height}: the whole grid, the section read first.
void ss_extent(LPDESSBLOCK b, LPBYTE rec) {
    DESSSTATE* st = &b->st;
    ss_read_all(b);
    DWORD w = ss_col_offset(b, st->last_col) + st->head_width + ss_col_width(b, st->last_col);
    unsigned long long h =
        (unsigned long long)(st->last_row + 1) * st->row_height + st->head_height;
    kv_put32(rec, w);
    kv_put32(rec + 4, h > 0xFFFFFFFF ? 0xFFFFFFFF : (DWORD)h);
}

// DEM_GETORIGIN {d x, d y}: where the view stands in the whole grid.
void ss_origin(LPDESSBLOCK b, LPBYTE rec) {
    DESSSTATE* st = &b->st;
    unsigned long long y = (unsigned long long)st->top_row * st->row_height;
    kv_put32(rec, ss_col_offset(b, st->left_col));
    kv_put32(rec + 4, y > 0xFFFFFFFF ? 0xFFFFFFFF : (DWORD)y);
}

// Whether the cell of a position lies in view.
bool ss_position_shown(LPDESSBLOCK b, DWORD pos) {
    DESSSTATE* st = &b->st;
    DWORD row, col;
    if (pos < st->base_position || !ss_position_cell(b, pos - st->base_position, &row, &col))
        return false;
    return row >= st->top_row && row < st->top_row + ss_visible_rows(b) + 1 &&
           col >= st->left_col && col < st->left_col + ss_cols_that_fit(b) + 1;
}

} // namespace

// DEM_SECTIONGREW: the grid grows to the rows (or, column by column, the columns) of the chunks
// built since, and the strip that gains cells is repainted.
void ss_grew(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    if (!(st->state_flags & SSS_OPEN) || (st->state_flags & SSS_COMPLETE)) return;
    if (!ss_read_section(b)) return;
    HWND w = b->hdr.display;
    if (st->state_flags & SSS_COLMAJOR) {
        DWORD last = ss_largest_complete(b, true);
        if (last > st->last_col) {
            if (w && st->last_col >= st->left_col &&
                st->last_col < st->left_col + ss_cols_that_fit(b) + 1) {
                DWORD from = st->last_col > st->left_col ? st->last_col : st->left_col;
                RECT r = {(int)ss_col_left(b, from), st->client.top, st->client.right,
                          st->client.bottom};
                InvalidateRect(w, &r, TRUE);
            }
            st->last_col = last;
            st->last_row = st->sec.layout_count ? st->sec.layout_count - 1 : 0;
        }
    } else {
        DWORD last = ss_largest_complete(b, false);
        if (last > st->last_row) {
            if (w && st->last_row >= st->top_row &&
                st->last_row <= st->top_row + ss_visible_rows(b)) {
                DWORD from = st->last_row > st->top_row ? st->last_row : st->top_row;
                RECT r = {st->client.left, (int)ss_row_top(b, from), st->client.right,
                          st->client.bottom};
                InvalidateRect(w, &r, TRUE);
            }
            st->last_row = last;
            st->last_col = st->col_count ? st->col_count - 1 : 0;
        }
    }
    ss_send_positions(b, TRUE, TRUE);
}

// The engine's procedure, with the chunk access already in the block.
LONG_PTR ss_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    LPDESSBLOCK b = (LPDESSBLOCK)block;
    DESSSTATE* st = &b->st;
    bool open = (st->state_flags & SSS_OPEN) && st->section_type;
    switch (msg) {
    case DEM_OPENDISPLAY: ss_open(b); return 0;
    case DEM_CLOSEAFTERERROR:
        if (st->capture & SSC_CAPTURE) ReleaseCapture();
        st->capture = 0;
        ss_close(b);
        return 0;
    case DEM_CLOSEDISPLAY: ss_close(b); return 0;
    case DEM_SECTIONGREW: ss_grew(b); return 0;
    case DEM_PAINT:
        if (open && lparam) ss_paint(b, (const RECT*)lparam);
        return 0;
    case DEM_SIZE:
        if (lparam) st->client = *(const RECT*)lparam;
        if (open) ss_send_pages(b);
        return 0;
    case DEM_IDLE:
        if ((st->state_flags & SSS_AUTOSCROLL) && b->hdr.display) {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(b->hdr.display, &pt);
            SendMessage(b->hdr.display, WM_MOUSEMOVE, 0, MAKELONG(pt.x, pt.y));
        }
        return 0;
    case DEM_OPTIONCHANGED: ss_option_changed(b, lparam); return 0;
    case DEM_GETEXTENT:
        if (open && lparam) ss_extent(b, (LPBYTE)lparam);
        return 0;
    case DEM_GETORIGIN:
        if (open && lparam) ss_origin(b, (LPBYTE)lparam);
        return 0;
    case DEM_DRAWTODC:
        if (open && lparam) {
            LONG area[4];
            memcpy(area, (const void*)lparam, sizeof area);
            ss_draw_to_dc(b, area);
        }
        return 0;
    case DEM_FOCUS: return 0;
    case DEM_ANNOREMOVED:
        if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
        return 0;
    case DEM_ANNOADDED: {
        const BYTE* a = (const BYTE*)lparam;
        if (open && a && b->hdr.display &&
            (ss_position_shown(b, kv_get32(a + 8)) || ss_position_shown(b, kv_get32(a + 12))))
            InvalidateRect(b->hdr.display, nullptr, TRUE);
        return 0;
    }
    case DEM_RENDERCLIP: return open ? ss_render_clip(b, (LPVWCLIPREQ)lparam) : 0;
    case DEM_PRINTBEGIN: return open ? ss_print_begin(b, (LPDEPRINTREC)lparam) : 0;
    case DEM_PRINTLAYOUT:
        if (lparam) ((LPDEPRINTREC)lparam)->mapping = DEPRINTMAP_DEVICE;
        return 1;
    case DEM_PRINTPAGE: return open ? ss_print_page(b, (LPDEPRINTREC)lparam) : 0;
    case DEM_FIND: return open ? ss_find(b, (const VWFINDREC*)lparam) : -1;
    case DEM_FINDNEXT: return open ? ss_find_next(b, wparam) : -1;
    case DEM_SELECTALL: return open ? ss_select_all(b) : 0;
    case DEM_SETSELECTION: return open ? ss_set_selection(b, (const BYTE*)lparam) : VWMERR_BADARG;
    case DEM_SAVERTF: return open ? ss_save_rtf(b, (LPCSTR)lparam) : 1;
    case DEM_RENDERRANGE: return open ? ss_render_range(b, (LPBYTE)lparam) : VWMERR_BADARG;
    case DEM_QUERYPOSITION: return open ? ss_query_position(b, (LPBYTE)lparam) : 25;
    case DEM_GOTOPOSITION: return open ? ss_goto_position(b, (const BYTE*)lparam) : 0;
    case WM_KEYDOWN:
        if (open) ss_key(b, wparam, LOWORD(lparam));
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (open) ss_scroll(b, msg == WM_VSCROLL, wparam, LOWORD(lparam));
        return 0;
    default: break;
    }
    if (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK) {
        if (open && msg != WM_MBUTTONDOWN && msg != WM_MBUTTONUP && msg != WM_MBUTTONDBLCLK)
            ss_mouse(b, msg, wparam, (SHORT)LOWORD(lparam), (SHORT)HIWORD(lparam));
        return 0;
    }
    return de_default(&b->hdr, msg, wparam, lparam);
}
