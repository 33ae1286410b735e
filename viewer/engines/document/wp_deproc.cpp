// The document engine's procedure: opening and closing a display, the display mode, sizing,
// painting the lines that meet a rectangle, the section growing, option changes, the document
// extent and origin, band drawing, focus, the idle tick with the caret, and the routing of the
// scroll, key, mouse, selection, position and find messages.
#include <cstring>
#include <kvchunk.h>
#include "wp_private.h"
#include "wp_writers.h"

namespace {

#define WP_BLINK_MS 500

// Whether the section information could be read again; only a text section's is taken.
BOOL wp_read_section(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    DESECINFO sec;
    if (!st->ch || !st->ch->section_info(b->hdr.filter, b->hdr.section, &sec)) return FALSE;
    if (sec.type != SOSECT_TEXT) return FALSE;
    st->sec = sec;
    st->chunk_count = st->ch->total_chunks(b->hdr.section, b->hdr.filter);
    WORD last = st->sec.last;
    LPBYTE e = wp_chunk_entry(b, last);
    BOOL complete = e && (e[CHCEOFF_FLAGS] & CHCE_COMPLETE);
    if (e) wp_unlock_entry(b);
    if (!complete && last > 0) --last;
    st->last_chunk = last;
    if (st->sec.complete) st->state_flags |= WPS_COMPLETE;
    return TRUE;
}

// The 50% grey brush: an 8 x 8 checkerboard.
HBRUSH wp_grey_brush() {
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH br = bm ? CreatePatternBrush(bm) : 0;
    if (bm) DeleteObject(bm);
    return br;
}

// Open: the section read, the display mode set, the top line, anchor and caret at the start.
void wp_open(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    st->state_flags |= WPS_OPEN;
    st->doc_width = 0;
    st->slots[0].chunk = st->slots[1].chunk = -1;
    if (!wp_read_section(b) || st->sec.type != 0) return;
    st->first_chunk = 0;
    // Counts kept in the chunk table by an earlier display were made for other widths.
    wp_mark_stale(b, 0, st->last_chunk);
    RECT r = {0, 0, 0, 0};
    if (b->hdr.display) GetClientRect(b->hdr.display, &r);
    st->client_left = (SHORT)r.left;
    st->client_top = (SHORT)r.top;
    st->client_w = (WORD)(r.right - r.left);
    st->client_h = (WORD)(r.bottom - r.top);
    wp_set_display_mode(b);
    st->hscroll = st->top_hidden = 0;
    memset(&st->top, 0, sizeof st->top);
    st->cache.chunk = -1;
    for (int i = 0; i < 3; ++i) st->vbar_shown[i] = st->hbar_shown[i] = -1;
    // Without a client area yet nothing is laid out: the first size resolves the positions.
    if (st->client_w) wp_doc_start(b, &st->top);
    st->anchor = st->caret = st->top;
    // A display opened without the keyboard focus has none to lose: its caret stays hidden and
    // does not blink until the focus comes.
    if (!b->hdr.display || GetFocus() != b->hdr.display) st->state_flags |= WPS_NOFOCUS;
    de_tell(&b->hdr, VWN_SELECTIONCHANGED, 0, 0);
    st->base_position = 0;
    if (b->hdr.get_base_position) b->hdr.get_base_position(&b->hdr, &st->base_position);
    wp_scroll_bars(b);
    wp_report_anno(b);
}

// Close: tables left locked, layouts, heights table, caret and brush given back.
void wp_close(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    // A bail-out in a table's layout leaves its blocks locked: they are let go here, so that the
    // chunker can free them.
    if (st->tables_locked) {
        st->tables_locked = 1;
        wp_unlock_tables(b);
    }
    if (st->heights) GlobalFree(st->heights);
    st->heights = 0;
    st->heights_cap = 0;
    wp_slots_free(b);
    wp_find_free(b);
    if (b->hdr.display && GetFocus() == b->hdr.display) {
        HideCaret(b->hdr.display);
        DestroyCaret();
    }
    if (st->grey) DeleteObject(st->grey);
    st->grey = 0;
    st->state_flags &= (BYTE)~WPS_OPEN;
}

// Re-layout after a change of fonts, mode or width: every count stale, the top line, the
// selection and the word range resolved again by their offsets on the new lines, the scroll bars
// told, and the whole window repainted.
void wp_relayout(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    wp_mark_all_stale(b);
    wp_resolve_all(b);
    st->top_hidden = 0;
    wp_scroll_bars(b);
    if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
}

// Paint: the lines from the top line down to the rectangle's bottom, the grey area below the
// text, then the selection inverted over the lines drawn, or the caret restored where the paint
// drew over it.
void wp_paint(LPDEWPBLOCK b, const RECT* rc) {
    DEWPSTATE* st = &b->st;
    if (b->hdr.flags & DEHDR_PRINTING) return;
    if (!(st->state_flags & WPS_OPEN) || st->sec.type != 0 || !b->hdr.draw) return;
    int y = st->client_top - st->top_hidden;
    int x = st->client_left - st->hscroll;
    LONG chunk = st->top.chunk;
    WORD line = st->top.line;
    int drawn_top = -1;
    while (chunk >= 0 && y < rc->bottom) {
        // The chunk is laid out to be drawn; its line count comes with the layout.
        WORD count = wp_get_layout(b, (WORD)chunk, nullptr)->line_count;
        for (; line < count && y < rc->bottom; ++line) {
            DEWPLAYOUT* s = wp_get_layout(b, (WORD)chunk, nullptr);
            if (line >= s->line_count) break;
            int h = (int)wp_to_display(b, s->lines[line].height);
            if (y + h >= rc->top) {
                if (drawn_top < 0) drawn_top = y;
                wp_draw_line(b, (WORD)chunk, line, x, y, 0, nullptr);
            }
            y += h;
        }
        if (y >= rc->bottom) break;
        chunk = wp_next_chunk(b, (WORD)chunk, TRUE);
        line = 0;
    }
    HDC dc = b->hdr.draw->out_dc;
    if (dc && y < rc->bottom) {
        HGDIOBJ br = SelectObject(dc, GetStockObject(GRAY_BRUSH));
        HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, -1, y, st->client_w + 2, rc->bottom + 1);
        SelectObject(dc, br);
        SelectObject(dc, pen);
    }
    if (drawn_top >= 0) wp_invert_selection(b, drawn_top, y);
    // The paint drew over the caret inside its rectangle only: drawing it again there restores
    // the caret as it stood; one shown but not drawn appears once its whole rectangle is painted.
    if (st->state_flags & WPS_CARET) {
        st->state_flags &= (BYTE)~WPS_CARET;
        wp_caret_invert(b);
    } else if (!(st->state_flags & (WPS_SELECTION | WPS_NOFOCUS)) && wp_lines_of(b, 0)) {
        LONG cy = wp_line_top(b, st->anchor.chunk, st->anchor.line);
        LONG ch = wp_line_height(b, st->anchor.chunk, st->anchor.line);
        if (cy >= rc->top && cy + ch <= rc->bottom) wp_caret_show(b);
    }
    wp_scroll_bars(b);
}

// Size: the new client size; in Draft and Normal a new width re-wraps every line.
void wp_size(LPDEWPBLOCK b, const RECT* r) {
    DEWPSTATE* st = &b->st;
    wp_caret_hide(b);
    WORD w = (WORD)(r->right - r->left), h = (WORD)(r->bottom - r->top);
    BOOL changed = w != st->client_w;
    st->client_w = w;
    st->client_h = h;
    if (changed && st->display_mode != WPMODE_PREVIEW && (st->state_flags & WPS_OPEN)) {
        st->client_left = (SHORT)r->left;
        st->client_top = (SHORT)r->top;
        st->hscroll = st->top_hidden = 0;
        wp_set_display_mode(b);
        wp_relayout(b);
    }
    wp_scroll_bars(b);
}

// Section grew: the section read again, the new chunks' counts stale.
void wp_section_grew(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    WORD old = st->last_chunk;
    if (!wp_read_section(b)) return;
    wp_mark_stale(b, old, st->last_chunk);
    wp_scroll_bars(b);
}

// An option change of category 5.
void wp_option_changed(LPDEWPBLOCK b, LPARAM lparam) {
    DEWPSTATE* st = &b->st;
    if (HIWORD(lparam) != VWOPT_CATEGORY || !(st->state_flags & WPS_OPEN)) return;
    WORD id = LOWORD(lparam);
    BOOL preview = st->display_mode == WPMODE_PREVIEW;
    if ((id == VWOPT_DISPLAYFONT && !preview) || (id == VWOPT_PRINTFONT && preview)) {
        wp_relayout(b);
    } else if (id == VWOPT_PRINTERCHANGED && preview) {
        wp_set_display_mode(b);
        wp_relayout(b);
    } else if (id == VWOPT_WPDISPLAYMODE) {
        wp_set_display_mode(b);
        wp_relayout(b);
    }
}

// The document's extent: the whole section read, every chunk counted.
void wp_get_extent(LPDEWPBLOCK b, LPDWORD out) {
    DEWPSTATE* st = &b->st;
    wp_read_all(b);
    DWORD total = 0;
    for (LONG c = 0; c >= 0; c = wp_next_chunk(b, (WORD)c, FALSE))
        total += (DWORD)wp_to_display(b, wp_chunk_height(b, (WORD)c));
    out[0] = st->doc_width;
    out[1] = total;
}

// The scroll origin: the horizontal scroll, and the height above the top line.
void wp_get_origin(LPDEWPBLOCK b, LPDWORD out) {
    DEWPSTATE* st = &b->st;
    DWORD y = 0;
    for (WORD c = 0; c < st->top.chunk; ++c) y += (DWORD)wp_to_display(b, wp_chunk_height(b, c));
    DEWPLAYOUT* s = wp_get_layout(b, st->top.chunk, nullptr);
    for (WORD i = 0; i < st->top.line && i < s->line_count; ++i)
        y += (DWORD)wp_to_display(b, s->lines[i].height);
    out[0] = st->hscroll;
    out[1] = y;
}

// Draws the band of the document between two heights at an x offset.
void wp_draw_to_dc(LPDEWPBLOCK b, const DWORD* band) {
    LONG xoff = (LONG)band[0], end = (LONG)band[1], start = (LONG)band[3];
    LONG top = 0;
    LONG c = 0;
    while (c >= 0) {
        LONG h = wp_to_display(b, wp_chunk_height(b, (WORD)c));
        if (top + h > start) break;
        top += h;
        c = wp_next_chunk(b, (WORD)c, TRUE);
    }
    for (; c >= 0 && top < end; c = wp_next_chunk(b, (WORD)c, TRUE)) {
        WORD n = wp_line_count(b, (WORD)c);
        for (WORD i = 0; i < n && top < end; ++i) {
            DEWPLAYOUT* s = wp_get_layout(b, (WORD)c, nullptr);
            if (i >= s->line_count) break;
            LONG h = wp_to_display(b, s->lines[i].height);
            if (top + h > start)
                wp_draw_line(b, (WORD)c, i, (int)-xoff, (int)(top - start), 0, nullptr);
            top += h;
        }
    }
}

} // namespace

// Sets the display mode from the option: Preview only with printer metrics, else Normal or
// Draft; the fonts, resolutions and text edges follow.
void wp_set_display_mode(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    DWORD mode = WPMODE_NORMAL;
    if (!b->hdr.get_option || !b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_WPDISPLAYMODE), 0, &mode))
        mode = WPMODE_NORMAL;
    LPVWDRAWREC d = b->hdr.draw;
    if (mode == WPMODE_PREVIEW && (!d || d->format_kind != VWFMT_PRINTER)) mode = WPMODE_NORMAL;
    if (mode < WPMODE_DRAFT || mode > WPMODE_PREVIEW) return;
    st->display_mode = mode;
    LONG screen = d && d->screen_res > 0 ? d->screen_res : 96;
    if (mode == WPMODE_PREVIEW) {
        st->font_kind = VWFONTKIND_LAYOUT;
        st->layout_res = d->layout_res > 0 ? d->layout_res : screen;
        st->display_res = screen;
        st->left_edge = (SHORT)d->layout_rect.left;
        st->right_edge = (SHORT)d->layout_rect.right;
    } else {
        st->font_kind = 2;
        st->layout_res = st->display_res = screen;
        st->left_edge = 10;
        st->right_edge = (SHORT)(st->client_w - 10);
    }
    st->doc_width = st->hscroll = st->top_hidden = 0;
}

// Ties the top line, the selection and the word range to the lines by their offsets again, after
// the layouts changed.
void wp_resolve_all(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    if (wp_lines_of(b, st->top.chunk)) {
        DEWPPOS* ps[] = {&st->top, &st->anchor, &st->caret, &st->word_start, &st->word_end};
        for (DEWPPOS* p : ps) wp_resolve(b, p);
        wp_line_start(b, &st->top);
    } else {
        wp_doc_start(b, &st->top);
        st->anchor = st->caret = st->word_start = st->word_end = st->top;
    }
}

// The engine's procedure, with the chunk access already in the block.
LONG_PTR wp_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    LPDEWPBLOCK b = (LPDEWPBLOCK)block;
    DEWPSTATE* st = &b->st;
    switch (msg) {
    case DEM_OPENDISPLAY: {
        const DECHUNKS* ch = st->ch;
        memset(st, 0, sizeof *st);
        st->ch = ch;
        st->slots[0].chunk = st->slots[1].chunk = -1;
        st->cache.chunk = -1;
        st->last_anno = -1;
        st->text_colour = RGB(0, 0, 0);
        st->back_colour = RGB(255, 255, 255);
        st->grey = wp_grey_brush();
        st->print_scale = 1;
        wp_open(b);
        return 0;
    }
    case DEM_CLOSEAFTERERROR:
        if (st->capture & 4) ReleaseCapture();
        st->capture = 0;
        wp_close(b);
        return 0;
    case DEM_CLOSEDISPLAY: wp_close(b); return 0;
    case DEM_SECTIONGREW: wp_section_grew(b); return 0;
    case DEM_PAINT: wp_paint(b, (const RECT*)lparam); return 0;
    case DEM_SIZE: wp_size(b, (const RECT*)lparam); return 0;
    case DEM_IDLE: {
        if (b->hdr.flags & DEHDR_PRINTING) return 0;
        DWORD now = GetTickCount();
        wp_auto_scroll_tick(b);
        if ((DWORD)(now - st->last_blink) >= WP_BLINK_MS) {
            if (!(st->state_flags & (WPS_SELECTION | WPS_NOFOCUS)) && (st->state_flags & WPS_OPEN))
                wp_caret_invert(b);
            st->last_blink = now;
        }
        return 0;
    }
    case DEM_OPTIONCHANGED: wp_option_changed(b, lparam); return 0;
    case DEM_GETEXTENT: wp_get_extent(b, (LPDWORD)lparam); return 0;
    case DEM_GETORIGIN: wp_get_origin(b, (LPDWORD)lparam); return 0;
    case DEM_DRAWTODC: {
        DWORD band[4];
        memcpy(band, (const void*)lparam, sizeof band);
        wp_draw_to_dc(b, band);
        return 0;
    }
    case DEM_FOCUS:
        if (wparam) {
            st->state_flags &= (BYTE)~WPS_NOFOCUS;
            wp_caret_show(b);
        } else {
            wp_caret_hide(b);
            st->state_flags |= WPS_NOFOCUS;
        }
        return 0;
    case DEM_CANCOPY: return (st->state_flags & WPS_SELECTION) ? 1 : 0;
    case DEM_ANNOADDED: return wp_anno_changed(b, wparam, (const VWANNOREC*)lparam, TRUE);
    case DEM_ANNOREMOVED: return wp_anno_changed(b, wparam, (const VWANNOREC*)lparam, FALSE);
    case DEM_FIND: return wp_find(b, (const VWFINDREC*)lparam);
    case DEM_FINDNEXT: return wp_find_next(b, wparam);
    case DEM_SELECTALL: wp_select_all(b); return 0;
    case DEM_QUERYPOSITION: return (WORD)wp_query_position(b, (VWQUERYPOS*)lparam);
    case DEM_GOTOPOSITION: return (WORD)wp_goto_position(b, (const VWGOTOPOS*)lparam);
    case DEM_SETSELECTION: return wp_set_selection(b, (const VWSELECTREC*)lparam);
    case WM_KEYDOWN: wp_key(b, wparam, LOWORD(lparam)); return 0;
    case WM_HSCROLL: wp_hscroll(b, wparam, LOWORD(lparam)); return 0;
    case WM_VSCROLL: wp_vscroll(b, wparam, LOWORD(lparam)); return 0;
    case DEM_RENDERCLIP: return wp_render_clip(b, (LPVWCLIPREQ)lparam);
    case DEM_RENDERRANGE: return wp_render_range(b, (LPBYTE)lparam);
    case DEM_SAVERTF: return wp_save_rtf(b, (LPCSTR)lparam);
    case DEM_PRINTBEGIN: return wp_print_begin(b, (LPDEPRINTREC)lparam);
    case DEM_PRINTLAYOUT: return wp_print_layout(b, (LPDEPRINTREC)lparam);
    case DEM_PRINTPAGE: return wp_print_page(b, (LPDEPRINTREC)lparam);
    case DEM_PRINTEND: return wp_print_end(b);
    default: break;
    }
    if (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK) {
        wp_mouse(b, msg, wparam, lparam);
        return 0;
    }
    return de_default(&b->hdr, msg, wparam, lparam);
}
