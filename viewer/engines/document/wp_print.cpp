// Printing documents: the page state (where the next page starts and where the range ends), the
// begin and end of a job, the layout answer every page gets (device pixels unchanged), and one
// page laid out with printer fonts at the printer's resolution and drawn from the page state's
// line down to the print area's bottom.
#include <cstring>
#include "wp_writers.h"

namespace {

// The page state, owned by the view window: the first line of the next page, and the end of the
// range (chunk 0xFFFF: to the end of the section).
//   offset size meaning
//   0      8    DEWPPOS of the next page's first line
//   8      8    DEWPPOS of the range's end
typedef struct tagDEWPPAGESTATE {
    DEWPPOS first;
    DEWPPOS end;
} DEWPPAGESTATE;
static_assert(sizeof(DEWPPAGESTATE) == 16, "the document engine's page state is 16 bytes");
#define WP_TO_END 0xFFFF

// Line-drawing flags of a printed line: the first line of its page draws no border above a row.
#define WP_DRAW_FIRSTONPAGE 2

// The screen values a page switches away from and back to.
struct WpScreenValues {
    LONG layout_res, display_res;
    SHORT left_edge, right_edge;
    DWORD display_mode;
    WORD doc_width, font_kind;
    DEWPPOS anchor, caret;
    BYTE mode_flags;
};

void wp_save_screen(const DEWPSTATE* st, WpScreenValues* v) {
    v->layout_res = st->layout_res;
    v->display_res = st->display_res;
    v->left_edge = st->left_edge;
    v->right_edge = st->right_edge;
    v->display_mode = st->display_mode;
    v->doc_width = st->doc_width;
    v->font_kind = st->font_kind;
    v->anchor = st->anchor;
    v->caret = st->caret;
    v->mode_flags = st->mode_flags;
}

void wp_restore_screen(DEWPSTATE* st, const WpScreenValues* v) {
    st->layout_res = v->layout_res;
    st->display_res = v->display_res;
    st->left_edge = v->left_edge;
    st->right_edge = v->right_edge;
    st->display_mode = v->display_mode;
    st->doc_width = v->doc_width;
    st->font_kind = v->font_kind;
    st->anchor = v->anchor;
    st->caret = v->caret;
    st->mode_flags = v->mode_flags;
}

// The screen values come back however the page ends, a bail-out in its layout included.
struct WpPrintHold {
    LPDEWPBLOCK b;
    WpScreenValues saved;
    ~WpPrintHold() {
        wp_restore_screen(&b->st, &saved);
        wp_slots_free(b);
        b->st.cache.chunk = -1;
        b->st.tc_valid = FALSE;
    }
};

DEWPPAGESTATE* wp_page_state(const DEPRINTREC* rec) {
    return rec ? (DEWPPAGESTATE*)rec->page_state : nullptr;
}

// Whether a line holds a page break, which makes the next line start a new page.
BOOL wp_line_breaks_page(const DEWPLINE* l) {
    return (l->flags & WPL_PAGEBREAK) != 0;
}

// Whether a line starts at or past the range's end.
BOOL wp_line_after_end(const DEWPPAGESTATE* ps, WORD chunk, const DEWPLINE* l) {
    if (ps->end.chunk == WP_TO_END) return FALSE;
    return chunk > ps->end.chunk || (chunk == ps->end.chunk && l->start >= ps->end.offset);
}

} // namespace

// DEM_PRINTBEGIN: the page state from the start (everything) or from the selection's earlier
// end to its later one; every layout stale. Answers 1.
LONG_PTR wp_print_begin(LPDEWPBLOCK b, LPDEPRINTREC rec) {
    DEWPPAGESTATE* ps = wp_page_state(rec);
    if (!ps) return 0;
    memset(ps, 0, sizeof *ps);
    DEWPSTATE* st = &b->st;
    if (rec->everything || !(st->state_flags & WPS_SELECTION)) {
        ps->end.chunk = WP_TO_END;
    } else {
        BOOL forward = wp_compare(&st->anchor, &st->caret) <= 0;
        ps->first = forward ? st->anchor : st->caret;
        ps->end = forward ? st->caret : st->anchor;
    }
    wp_mark_all_stale(b);
    return 1;
}

// DEM_PRINTLAYOUT: the page is drawn in device pixels. Answers 1.
LONG_PTR wp_print_layout(LPDEWPBLOCK b, LPDEPRINTREC rec) {
    (void)b;
    if (rec) rec->mapping = DEPRINTMAP_DEVICE;
    return 1;
}

// DEM_PRINTEND: the layouts become the screen's again. Answers 1.
LONG_PTR wp_print_end(LPDEWPBLOCK b) {
    wp_mark_all_stale(b);
    return 1;
}

// DEM_PRINTPAGE: one page. Answers 1 while pages remain, 0 once the range is done.
LONG_PTR wp_print_page(LPDEWPBLOCK b, LPDEPRINTREC rec) {
    DEWPPAGESTATE* ps = wp_page_state(rec);
    DEWPSTATE* st = &b->st;
    if (!ps || !(st->state_flags & WPS_OPEN) || !b->hdr.draw || !b->hdr.draw->out_dc) return 0;
    LONG top = (SHORT)LOWORD(rec->area.top), left = (SHORT)LOWORD(rec->area.left);
    LONG bottom = (SHORT)LOWORD(rec->area.bottom), right = (SHORT)LOWORD(rec->area.right);
    LONG res = rec->res > 0 ? rec->res : 300;
    WpPrintHold hold{b, {}};
    wp_save_screen(st, &hold.saved);
    wp_mark_all_stale(b);
    st->layout_res = st->display_res = res;
    st->font_kind = VWFONTKIND_LAYOUT;
    st->left_edge = (SHORT)left;
    st->right_edge = (SHORT)right;
    st->display_mode = WPMODE_PREVIEW;
    st->mode_flags |= WPM_PRINTER;
    st->doc_width = 0;

    wp_read_all(b);
    WORD chunk = ps->first.chunk, line = 0;
    if (chunk > st->last_chunk || !wp_lines_of(b, chunk)) return 0;
    DEWPPOS first = ps->first;
    wp_resolve(b, &first);
    line = first.line;
    LONG y = top;
    BOOL first_on_page = TRUE, more = FALSE, break_before = FALSE;
    LONG drawn_bottom = top;
    DEWPLINE last_drawn{};
    for (;;) {
        DEWPLAYOUT* s = wp_get_layout(b, chunk, nullptr);
        if (line >= s->line_count) {
            SHORT next = wp_next_chunk(b, chunk, TRUE);
            if (next < 0) {
                // The section ends: a table cut short gets the border under its last row.
                if (!first_on_page)
                    wp_row_border_below(b, &last_drawn, nullptr, 0, (int)drawn_bottom);
                break;
            }
            chunk = (WORD)next;
            line = 0;
            continue;
        }
        DEWPLINE l = s->lines[line];
        if (wp_line_after_end(ps, chunk, &l)) {
            // The range ends: its last row gets the border it shares with the row below.
            if (!first_on_page) wp_row_border_below(b, &last_drawn, &l, 0, (int)drawn_bottom);
            break;
        }
        LONG ly = y;
        if (l.flags & WPL_YPAGE)
            ly = top + (SHORT)l.y;
        else if (l.flags & WPL_YREL)
            ly = y + (SHORT)l.y;
        LONG h = l.height;
        if ((!first_on_page && ly + h > bottom) || break_before) {
            // The page is full: the next page starts with this line. A table cut by the page
            // end gets, under its last printed row, the border it shares with this one.
            if (!break_before) wp_row_border_below(b, &last_drawn, &l, 0, (int)drawn_bottom);
            ps->first.chunk = chunk;
            ps->first.offset = l.start;
            ps->first.line = line;
            ps->first.entry = 0;
            more = TRUE;
            break;
        }
        wp_draw_line(b, chunk, line, 0, (int)ly, first_on_page ? WP_DRAW_FIRSTONPAGE : 0, nullptr);
        y = ly + h;
        drawn_bottom = y;
        last_drawn = l;
        first_on_page = FALSE;
        break_before = wp_line_breaks_page(&l);
        ++line;
    }
    rec->drawn.top = top;
    rec->drawn.left = left;
    rec->drawn.bottom = drawn_bottom;
    rec->drawn.right = right;
    return more ? 1 : 0;
}
