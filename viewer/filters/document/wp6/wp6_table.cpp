// The tables of the WordPerfect 6 reader: the definition (position, then a function per column),
// the table's start, cells with their spans, rows and the table's end, and the row information
// the display takes. Every count and position lives in the restart data, so a chunk that ends
// inside a table is read again from it alone.
#include <cstring>
#include "wp6_private.h"

namespace {

LONG wp6_twips(WORD wpu) {
    return (LONG)((DWORD)wpu * 6 / 5);
}

// Every side of a cell gets a single black line.
void wp6_cell_reset(WP6CELL* c) {
    c->col_span = c->row_span = 1;
    c->rows_left = 0;
    c->merge = 0;
    for (WP6BORDER& b : c->borders) b = {21, SOBORDER_SINGLE, 0};
}

// The cell information of a cell or row code: after a word giving the size of the data that may
// be dropped (skipped), items of an id byte and their values. Item 0x85 holds the columns and
// rows the cell spans; an item of another id ends the reading, its size being unknown.
//   offset size meaning
//   0      2    n, bytes that follow and may be dropped
//   2+n    1    0x85, then a byte of columns and a byte of rows spanned
void wp6_cell_info(WP6SAVE* s, const WP6FUNC* f, BYTE cell) {
    if (!f || cell >= s->cell_count) return;
    WP6CELL* c = &s->cells[cell];
    for (DWORD at = 2 + (DWORD)wp6_fw(*f, 0); at + 3 <= f->data_len;) {
        if (f->data[at] != 0x85) break;
        BYTE cols = f->data[at + 1], rows = f->data[at + 2];
        at += 3;
        if (cols > 1) {
            c->col_span = cols;
            c->merge |= SOCELLF_MERGERIGHT;
            for (WORD i = 1; i < cols && cell + i < s->cell_count; ++i) {
                WP6CELL* m = &s->cells[cell + i];
                m->merge |= SOCELLF_MERGELEFT;
                if (i + 1 < cols && cell + i + 1 < s->cell_count)
                    m->merge |= SOCELLF_MERGERIGHT;
            }
        }
        if (rows > 1) {
            c->row_span = rows;
            c->merge |= SOCELLF_MERGEDOWN;
        }
    }
}

// Closes the cells of the current row up to the target cell (not included). A stop leaves the
// restart data at the function being handled, so that the closing goes on from there.
int wp6_close_cells(WP6STATE* st, VWSOBLOCK* so, DWORD at) {
    WP6SAVE* s = &st->save;
    if (s->cell_target > s->cell_count) s->cell_target = s->cell_count;
    while (s->cell_index < s->cell_target) {
        ++s->cell_index;
        if (!wp6_break(st, so, SOBRK_TABLECELL, at)) return 0;
    }
    s->cell_target = WP6_NOTARGET;
    return WP6_GOON;
}

// The first cell at or after the current one that an earlier row's span does not cover.
BYTE wp6_open_cell(const WP6SAVE* s, BYTE from) {
    while (from < s->cell_count && (s->cells[from].merge & SOCELLF_MERGEUP)) ++from;
    return from;
}

// After a row's format went out: the spans that reach into the next row.
void wp6_next_row_spans(WP6SAVE* s) {
    for (WORD i = 0; i < s->cell_count; ++i) {
        WP6CELL* c = &s->cells[i];
        if (c->row_span > 1) c->rows_left = (BYTE)(c->row_span - 1);
        c->row_span = 1;
        c->col_span = 1;
        if (c->rows_left) {
            c->merge = (BYTE)(SOCELLF_MERGEUP | (c->rows_left > 1 ? SOCELLF_MERGEDOWN : 0));
            --c->rows_left;
        } else {
            c->merge = 0;
        }
    }
}

} // namespace

// The table definition: the table's place; its columns follow as functions of their own.
//   offset size meaning
//   0      1    flags
//   1      1    position: 0 left, 1 right, 2 centre, 3 full, 4 at the offset below
//   2      2    offset from the page's left edge
void wp6_table_def(WP6STATE* st, const WP6FUNC& f) {
    WP6SAVE* s = &st->save;
    if (s->table == 2) return;
    BYTE pos = wp6_fb(f, 1) & 7;
    s->table = 1;
    s->table_align = pos == 1 ? SOALIGN_RIGHT : pos == 2 ? SOALIGN_CENTER : SOALIGN_LEFT;
    LONG left = wp6_twips(wp6_fw(f, 2)) - s->left_margin;
    s->table_left = pos == 4 && left > 0 ? left : 0;
    s->cell_count = 0;
}

// A column of the definition (held to the cell records).
//   offset size meaning
//   0      1    flags
//   1      2    width
void wp6_table_column(WP6STATE* st, const WP6FUNC& f) {
    WP6SAVE* s = &st->save;
    if (s->table != 1 || s->cell_count >= WP6_CELLS) return;
    WP6CELL* c = &s->cells[s->cell_count++];
    memset(c, 0, sizeof *c);
    c->width = (WORD)wp6_twips(wp6_fw(f, 1));
    c->flags = wp6_fb(f, 0);
    wp6_cell_reset(c);
}

// The end of the definition starts the table, when it has columns.
void wp6_table_begin(WP6STATE* st, VWSOBLOCK* so) {
    WP6SAVE* s = &st->save;
    if (s->table != 1) return;
    if (!s->cell_count) {
        s->table = 0;
        return;
    }
    s->table = 2;
    s->rows = 0;
    s->cell_index = 0;
    s->cell_target = WP6_NOTARGET;
    s->saved_align = s->align;
    so_call<SO_BEGINTABLE>(so);
    so_call<SO_PUTPARAINDENTS>(so, (LONG)0, (LONG)0, (LONG)0);
}

int wp6_table_cell(WP6STATE* st, VWSOBLOCK* so, const WP6FUNC* f, DWORD at, DWORD end) {
    WP6SAVE* s = &st->save;
    if (s->table != 2) return WP6_GOON;
    if (!s->rows) s->rows = 1;
    if (s->cell_target == WP6_NOTARGET) {
        if (s->cell_index >= s->cell_count) return WP6_GOON; // more cells than columns
        WORD span = s->cells[s->cell_index].col_span;
        WORD next = (WORD)(s->cell_index + (span ? span : 1));
        s->cell_target = wp6_open_cell(s, (BYTE)(next > s->cell_count ? s->cell_count : next));
    }
    if (wp6_close_cells(st, so, at) != WP6_GOON) return 0;
    s->position = end;
    s->line_has_text = 0;
    s->pending_tabs = 0;
    wp6_cell_info(s, f, s->cell_index);
    return WP6_GOON;
}

int wp6_table_row(WP6STATE* st, VWSOBLOCK* so, const WP6FUNC* f, DWORD at, DWORD end, BOOL page) {
    WP6SAVE* s = &st->save;
    if (s->table != 2) return WP6_GOON;
    if (!s->rows) {
        // The first row code of a table only starts row 1.
        s->rows = 1;
        s->cell_index = wp6_open_cell(s, 0);
        wp6_cell_info(s, f, s->cell_index);
        return WP6_GOON;
    }
    if (s->cell_target == WP6_NOTARGET) s->cell_target = s->cell_count;
    if (wp6_close_cells(st, so, at) != WP6_GOON) return 0;
    s->position = end;
    GIVEROWINFORMATION(st, FALSE);
    wp6_next_row_spans(s);
    if (s->rows < 0xFFFF) ++s->rows;
    s->cell_index = 0;
    s->line_has_text = 0;
    s->pending_tabs = 0;
    // The spans of the new row's first cell are known before its row break.
    wp6_cell_info(s, f, wp6_open_cell(s, 0));
    if (page) s->pending |= WP6P_HARDPAGE;
    if (!wp6_break(st, so, SOBRK_TABLEROW, end)) return 0;
    if (page) {
        s->pending &= (BYTE)~WP6P_HARDPAGE;
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)SOCF_COUNT);
    }
    return wp6_table_resume(st, so);
}

int wp6_table_off(WP6STATE* st, VWSOBLOCK* so, DWORD at, DWORD end) {
    WP6SAVE* s = &st->save;
    if (s->table == 1) s->table = 0; // a definition that never began
    if (s->table != 2) return WP6_GOON;
    if (!s->rows) s->rows = 1;
    if (s->cell_target == WP6_NOTARGET) s->cell_target = s->cell_count;
    if (wp6_close_cells(st, so, at) != WP6_GOON) return 0;
    s->position = end;
    GIVEROWINFORMATION(st, TRUE);
    s->pending |= WP6P_TABLEEND;
    if (!wp6_break(st, so, SOBRK_TABLEROW, end)) return 0;
    return wp6_table_resume(st, so);
}

// A read that starts inside a row first closes the cells an earlier row's span covers; one that
// starts after a table's last row ends the table, then its paragraph.
int wp6_table_resume(WP6STATE* st, VWSOBLOCK* so) {
    WP6SAVE* s = &st->save;
    if (s->pending & WP6P_TABLEEND) {
        s->pending &= (BYTE)~WP6P_TABLEEND;
        so_call<SO_ENDTABLE>(so);
        s->table = 0;
        s->cell_count = 0;
        s->align = s->saved_align;
        s->pending |= WP6P_AFTERTABLE;
        s->line_has_text = 0;
        s->pending_tabs = 0;
        if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0)) return 0;
    }
    if (s->pending & WP6P_AFTERTABLE) {
        // The paragraph after the table went out: its alignment and tab stops follow.
        s->pending &= (BYTE)~WP6P_AFTERTABLE;
        so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
        wp6_emit_tabs(st, so);
    }
    if (s->table == 2 && s->rows && s->cell_index < s->cell_count &&
        (s->cells[s->cell_index].merge & SOCELLF_MERGEUP)) {
        if (s->cell_target == WP6_NOTARGET) s->cell_target = wp6_open_cell(s, s->cell_index);
        return wp6_close_cells(st, so, s->position);
    }
    return WP6_GOON;
}

// The row format of the current row and a cell record for each of its columns.
extern "C" W16EXPORT void GIVEROWINFORMATION(WP6STATE* st, BOOL last) {
    (void)last; // every row's cells carry their own lines
    WP6SAVE* s = &st->save;
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_PUTTABLEROWFORMAT>(so, (DWORD)s->table_left, (WORD)240, (WORD)SORULE_AUTO,
                                  (WORD)0, (WORD)s->table_align, (WORD)s->cell_count);
    for (WORD i = 0; i < s->cell_count; ++i) {
        const WP6CELL* c = &s->cells[i];
        SOCELL cell{};
        cell.width = c->width;
        cell.flags = c->merge;
        for (int side = 0; side < 4; ++side)
            cell.borders[side] = {c->borders[side].width, 0, c->borders[side].style};
        BYTE rec[SOCELL_SIZE];
        so_put_cell(rec, cell);
        so_call<SO_PUTTABLECELLINFO>(so, (LPCVOID)rec);
    }
}
