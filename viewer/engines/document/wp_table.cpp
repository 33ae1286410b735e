// Tables: finding the row format that covers a row in the section's table blocks, cell
// boundaries and borders from it, and the row formatter that lays a whole table row out as one
// line whose runs are its cells.
#include <cstring>
#include "wp_private.h"

namespace {

#define WP_CELL_DEFAULT 720
#define WP_BORDER_MIN 15

// Whether a row format at off is whole inside the block; its size goes out.
BOOL wp_rf_ok(LPDEWPBLOCK b, DWORD off, WORD* size) {
    DEWPSTATE* st = &b->st;
    DWORD used = st->rformats_size;
    if (st->sec.row_formats_used && st->sec.row_formats_used < used)
        used = st->sec.row_formats_used;
    if (off + CHRF_HEAD > used) return FALSE;
    LPCBYTE r = st->rformats + off;
    WORD cells = kv_get16(r + CHRF_CELLS);
    *size = kv_get16(r + CHRF_RECSIZE);
    if (*size < ch_rowformat_cell_at(cells) || off + *size > st->rformats_size) return FALSE;
    return TRUE;
}

// The border record of a side of a cell.
LPCBYTE wp_border(LPCBYTE rf, WORD cell, int side) {
    return so_cell_border(ch_rowformat_cell(rf, cell), side);
}

// Whether a cell's run holds anything to show before the break that ends it: a character, a
// special character, an object, a drawn line or a localized text.
BOOL wp_run_has_content(const DEWPCTX* c, WORD start, WORD end) {
    if (!c->text) return FALSE;
    if (end > c->len) end = c->len;
    for (WORD at = start; at < end;) {
        BYTE ch = c->text[at];
        if (ch == 0) {
            ++at;
            continue;
        }
        if (ch != 0xFF) return TRUE;
        WORD n = wp_token_length(c->text, c->len, at);
        if (!n) return FALSE;
        switch (c->text[at + 1]) {
        case SOTOK_SPECIALCHAR:
        case SOTOK_CHARX:
        case SOTOK_GRAPHICOBJECT:
        case SOTOK_DRAWLINE:
        case SOTOK_LOCALSTRING: return TRUE;
        case SOTOK_BREAK: return FALSE;
        default: break;
        }
        at = (WORD)(at + n);
    }
    return FALSE;
}

} // namespace

// Locks the section's table index and row-format blocks for a table's layout or drawing.
void wp_lock_tables(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    if (st->tables_locked++) return;
    st->tindex = st->sec.table_index ? (LPBYTE)GlobalLock(st->sec.table_index) : nullptr;
    st->tindex_size = st->tindex ? GlobalSize(st->sec.table_index) : 0;
    st->rformats = st->sec.row_formats ? (LPBYTE)GlobalLock(st->sec.row_formats) : nullptr;
    st->rformats_size = st->rformats ? GlobalSize(st->sec.row_formats) : 0;
}

// Unlocks the table blocks when the last user is done with them.
void wp_unlock_tables(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    if (!st->tables_locked || --st->tables_locked) return;
    if (st->tindex) GlobalUnlock(st->sec.table_index);
    if (st->rformats) GlobalUnlock(st->sec.row_formats);
    st->tindex = st->rformats = nullptr;
    st->tindex_size = st->rformats_size = 0;
}

// The row format that covers a row of a table (the tables locked), and whether the row is the
// table's last; null when the table has no stored formats.
LPBYTE wp_row_format(LPDEWPBLOCK b, DWORD table, WORD row, BOOL* last) {
    DEWPSTATE* st = &b->st;
    *last = FALSE;
    if (!st->tindex || !st->rformats || table >= st->tindex_size / CHTINDEX_SIZE) return nullptr;
    DWORD off = kv_get32(st->tindex + table * CHTINDEX_SIZE + CHTINDEX_FIRST);
    DWORD first = 0;
    if (st->tc_valid && st->tc_table == table && row >= st->tc_first_row) {
        off = st->tc_offset;
        first = st->tc_first_row;
    }
    LPBYTE found = nullptr;
    DWORD found_first = 0;
    WORD size;
    for (DWORD guard = 0; guard < 0x10000 && wp_rf_ok(b, off, &size); ++guard) {
        LPBYTE r = st->rformats + off;
        WORD rows = kv_get16(r + CHRF_ROWS);
        if (rows == 0 && found) break;
        found = r;
        found_first = first;
        st->tc_valid = TRUE;
        st->tc_table = table;
        st->tc_first_row = (WORD)first;
        st->tc_rows = rows;
        st->tc_offset = off;
        if (row < first + rows || r[CHRF_LAST] == 1) break;
        first += rows;
        off += size;
    }
    if (found && found[CHRF_LAST] == 1) {
        WORD rows = kv_get16(found + CHRF_ROWS);
        *last = row + 1u >= found_first + rows;
    }
    return found;
}

// The merge flags of a cell; 0 past the last cell.
WORD wp_cell_flags(LPCBYTE rf, WORD cell) {
    if (!rf || cell >= kv_get16(rf + CHRF_CELLS)) return 0;
    return kv_get16(ch_rowformat_cell(rf, cell) + SOCELL_FLAGS);
}

// The left and right boundaries of a cell in twips from the row's x: the widths of the cells
// before it, its own and those of the following cells merged into it; 720 twips past the last.
void wp_cell_bounds(LPCBYTE rf, WORD cell, LONG* left, LONG* right) {
    WORD count = rf ? kv_get16(rf + CHRF_CELLS) : 0;
    LONG x = 0;
    for (WORD i = 0; i < cell && i < count; ++i)
        x += kv_get16(ch_rowformat_cell(rf, i) + SOCELL_WIDTH);
    if (cell >= count) {
        x += (LONG)(cell - count) * WP_CELL_DEFAULT;
        *left = x;
        *right = x + WP_CELL_DEFAULT;
        return;
    }
    *left = x;
    WORD i = cell;
    x += kv_get16(ch_rowformat_cell(rf, i) + SOCELL_WIDTH);
    while (i + 1u < count && (wp_cell_flags(rf, i) & SOCELLF_MERGERIGHT)) {
        ++i;
        x += kv_get16(ch_rowformat_cell(rf, i) + SOCELL_WIDTH);
    }
    *right = x;
}

// The width of a row in twips: the left boundary of the cell after its last.
LONG wp_row_width(LPCBYTE rf) {
    if (!rf) return 0;
    LONG left, right;
    wp_cell_bounds(rf, kv_get16(rf + CHRF_CELLS), &left, &right);
    return left;
}

// The thickest border of one side over the cells of a row, in twips.
WORD wp_thickest(LPCBYTE rf, int side) {
    WORD n = rf ? kv_get16(rf + CHRF_CELLS) : 0, w = 0;
    for (WORD i = 0; i < n; ++i) {
        WORD v = so_border_width(wp_border(rf, i, side));
        if (v > w) w = v;
    }
    return w;
}

// Lays out one table row as one line: every cell measured in its own text area, the row as tall
// as its tallest cell plus the border space above (and below the table's last row), placed by
// the row's alignment; its x goes into the row format for the renderer. Every cell ends with its
// own cell end and the row end follows as a run of its own, which the renderer does not draw as
// a cell; a last cell that the row end closes without a cell end of its own gets an empty run
// after it in that place, so that its text is still drawn.
WORD wp_format_row(DEWPCTX* c) {
    LPDEWPBLOCK b = c->b;
    DEWPSTATE* st = &b->st;
    DEWPLINE* l = c->line;
    wp_lock_tables(b);
    BOOL last, prev_last;
    LPBYTE prev = c->row ? wp_row_format(b, c->table, (WORD)(c->row - 1), &prev_last) : nullptr;
    LPBYTE rf = wp_row_format(b, c->table, c->row, &last);
    l->row = c->row;
    l->table = c->table;
    l->flags = (WORD)((l->flags & WPL_FIRST) | WPL_ROW | WPL_LAST);
    SHORT save_left = st->left_edge, save_right = st->right_edge;
    LONG half = rf ? kv_get16(rf + CHRF_GAP) : 0;
    DEWPCELLCTX cx;
    memset(&cx, 0, sizeof cx);
    cx.para = *c->para;
    cx.line = *l;
    cx.table = c->table;
    cx.row = c->row;
    cx.cell = c->cell;
    WORD off = l->start;
    LONG row_h = 0;
    c->run_count = 0;
    for (DWORD guard = 0; guard < 0x10000; ++guard) {
        LONG lb, rb;
        wp_cell_bounds(rf, cx.cell, &lb, &rb);
        LONG le = wp_twips(b, lb + half), re = wp_twips(b, rb - half);
        if (re < le) re = le;
        st->left_edge = (SHORT)(le > 0x7FFF ? 0x7FFF : le);
        st->right_edge = (SHORT)(re > 0x7FFF ? 0x7FFF : re);
        cx.start = off;
        WORD h;
        wp_count_lines(b, c->chunk, &cx, &h);
        DEWPRUN* r = wp_run_new(c);
        if (!r) break;
        r->start = off;
        r->end = cx.line.start;
        r->x = (WORD)st->left_edge;
        if (cx.height > row_h) row_h = cx.height;
        if (cx.line.start <= off) break;
        off = cx.line.start;
        if (cx.last_break == SOBRK_EOF) {
            l->flags |= WPL_PAGEBREAK;
            break;
        }
        if (cx.last_break != SOBRK_TABLECELL) {
            if (cx.last_break == SOBRK_TABLEROW && wp_run_has_content(c, r->start, r->end)) {
                DEWPRUN* e = wp_run_new(c);
                if (e) {
                    e->start = e->end = r->end;
                    e->x = r->x;
                }
            }
            break;
        }
    }
    st->left_edge = save_left;
    st->right_edge = save_right;
    c->row = cx.row;
    c->cell = cx.cell;
    c->last_break = cx.last_break;

    LONG space = wp_thickest(prev, SOSIDE_BOTTOM);
    if (wp_thickest(rf, SOSIDE_TOP) > space) space = wp_thickest(rf, SOSIDE_TOP);
    if (space && space < WP_BORDER_MIN) space = WP_BORDER_MIN;
    LONG above = wp_twips(b, space);
    LONG height = row_h + above;
    if (last) {
        LONG below = wp_thickest(rf, SOSIDE_BOTTOM);
        if (below && below < WP_BORDER_MIN) below = WP_BORDER_MIN;
        height += wp_twips(b, below);
    }
    l->height = (WORD)(height > 0x7FFF ? 0x7FFF : height);
    l->ascent = (WORD)(above > 0x7FFF ? 0x7FFF : above);
    l->width = (WORD)wp_twips(b, wp_row_width(rf));
    memset(c->next, 0, sizeof *c->next);
    c->next->carry = 0xFFFF;
    c->next->req = cx.line.req;
    c->next->start = off;
    c->next->flags = WPL_FIRST;
    *c->para = cx.para;

    // The row's own properties stand for the paragraph's while it is spaced and aligned.
    DEWPPARA rp = *c->para;
    rp.left = rp.right = 0;
    rp.before = rp.after = 0;
    LONG left = rf ? (LONG)kv_get32(rf + CHRF_LEFT) : 0;
    rp.first = left > 0 ? left : 0;
    rp.align = rf ? kv_get16(rf + CHRF_ALIGN) : 1;
    rp.rule = rf ? kv_get16(rf + CHRF_RULE) : 1;
    rp.spacing = rf ? kv_get16(rf + CHRF_HEIGHT) : 0;
    WORD flags = l->flags;
    l->flags = (WORD)(flags & ~(WPL_LAST));
    l->flags |= WPL_FIRST;
    wp_finish_line(c, l, &rp, TRUE);
    l->flags = flags;
    if (rf) kv_put32(rf + CHRF_X, l->x);
    wp_unlock_tables(b);
    return 0;
}
