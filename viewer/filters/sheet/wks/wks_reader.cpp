// The record reader of the WKS family filter over the buffered reader, and the page index: each
// column's first cell record of a page, the page's own last row and column, the next page that
// holds cells, and the column cursors the walk moves down the rows.
#include "wks_private.h"

void wks_seek(WKSSTATE* st, DWORD pos) {
    vw_rec_reset(st->r);
    VWIOBUFSEEK(st->r, (LONG)pos, IOSEEK_SET);
}

DWORD wks_tell(WKSSTATE* st) {
    return VWIOBUFTELL(st->r);
}

WKSREC wks_header(WKSSTATE* st) {
    vw_rec_reset(st->r);
    WKSREC h = {WKR_END, 0, VWIOBUFTELL(st->r)};
    WORD type = vw_get16(st->r);
    WORD len = vw_get16(st->r);
    if (vw_ended(st->r) || !vw_rec_begin(st->r, len)) return h;
    h.type = type;
    h.len = len;
    return h;
}

void wks_skip(WKSSTATE* st) {
    vw_rec_end(st->r);
}

BYTE wks_byte(WKSSTATE* st) {
    int c = VWIOGETC(st->r);
    return (BYTE)(c < 0 ? 0 : c);
}

WORD wks_word(WKSSTATE* st) {
    return vw_get16(st->r);
}

DWORD wks_dword(WKSSTATE* st) {
    return vw_get32(st->r);
}

bool wks_is_cell(const WKSSTATE* st, WORD type) {
    return (type >= WKR_INTEGER && type <= WKR_FORMULA) || type == WKR_STRING ||
           (type == WKR_WINNUMBER && st->variant == WKS_WORKSWIN);
}

bool wks_is_end(const WKSSTATE* st, const WKSREC& h) {
    return h.type == WKR_END || (h.type == WKR_EOF && h.len == 0) ||
           ((st->variant & WKS_FIELDS) && h.type == WKR_WORKSEND);
}

void wks_cell_header(WKSSTATE* st, WORD* format, SHORT* page, WORD* row, WORD* col) {
    // The header of Works for Windows and Quattro Pro 5.0 is column, row and a style word;
    // Quattro Pro 5.0's cells take the default format.
    bool wide = st->variant == WKS_QUATTRO5 || st->variant == WKS_WORKSWIN;
    *format = wide ? 0xFF : wks_byte(st);
    WORD c = wks_word(st);
    *row = wks_word(st);
    if (wide) {
        WORD style = wks_word(st);
        if (st->variant == WKS_WORKSWIN) *format = style;
    }
    *col = (WORD)(c & st->col_mask);
    *page = (SHORT)((c >> st->page_shift) & st->page_mask);
}

// The place of the next cell record from the reading position, the reader behind it; false at
// the end of the page's records.
namespace {

struct WksCellPlace {
    DWORD start;
    SHORT page;
    WORD row, col;
};

// Whether a cell is one of the current page's positions: its column within the page and its row
// word not negative (rows are signed words, so a row from 0x8000 up lies before row 0 and no
// walk from row 0 comes to it).
bool wks_on_page(const WksCellPlace& c, SHORT page) {
    return c.page == page && c.col < WKS_COLUMNS && c.row <= 0x7FFF;
}

bool wks_next_cell(WKSSTATE* st, WksCellPlace* at) {
    for (;;) {
        WKSREC h = wks_header(st);
        if (wks_is_end(st, h)) return false;
        if (wks_is_cell(st, h.type)) {
            WORD format;
            at->start = h.start;
            wks_cell_header(st, &format, &at->page, &at->row, &at->col);
            wks_skip(st);
            return true;
        }
        wks_skip(st);
    }
}

} // namespace

// Reads every cell record from the page's first cell: the extent and column index of the page,
// and the next page above it that holds cells.
void wks_index_page(WKSSTATE* st, SHORT page) {
    WKSSAVE* s = &st->s;
    for (int c = 0; c < WKS_COLUMNS; ++c) {
        st->index_pos[c] = WKS_NONE;
        st->index_row[c] = 0;
    }
    s->last_row = s->last_col = 0;
    s->next_page = -1;
    st->index_page = page;
    st->row_order = TRUE;
    st->seq_first = WKS_NONE;
    st->seq_first_row = st->seq_first_col = 0;
    if (!st->has_cells) {
        wks_reset_cursors(st);
        return;
    }
    wks_seek(st, s->first_cell);
    WksCellPlace at;
    DWORD prev = 0;
    while (wks_next_cell(st, &at)) {
        if (at.page == page && at.col < WKS_COLUMNS && at.col > s->last_col) s->last_col = at.col;
        if (wks_on_page(at, page)) {
            DWORD key = (DWORD)at.row << 16 | at.col;
            if (st->seq_first == WKS_NONE) {
                st->seq_first = at.start;
                st->seq_first_row = at.row;
                st->seq_first_col = at.col;
            } else if (key < prev) {
                st->row_order = FALSE;
            }
            prev = key;
            if (at.row > s->last_row) s->last_row = at.row;
            if (st->index_pos[at.col] == WKS_NONE || at.row < st->index_row[at.col]) {
                st->index_pos[at.col] = at.start;
                st->index_row[at.col] = at.row;
            }
        } else if (at.page > page && (s->next_page < 0 || at.page < s->next_page)) {
            s->next_page = at.page;
        }
    }
    wks_reset_cursors(st);
}

void wks_reset_cursors(WKSSTATE* st) {
    memcpy(st->cur_pos, st->index_pos, sizeof st->cur_pos);
    memcpy(st->cur_row, st->index_row, sizeof st->cur_row);
    st->s.position = st->seq_first;
    st->s.next_row = st->seq_first_row;
    st->s.next_col = st->seq_first_col;
}

namespace {

// Cells in row order: the one cursor moves on to the first cell at or after the position.
bool wks_seq_at(WKSSTATE* st, WORD col, WORD row, DWORD* at) {
    WKSSAVE* s = &st->s;
    DWORD want = (DWORD)row << 16 | col;
    while (s->position != WKS_NONE && ((DWORD)s->next_row << 16 | s->next_col) < want) {
        wks_seek(st, s->position);
        wks_header(st);
        wks_skip(st);
        s->position = WKS_NONE;
        WksCellPlace c;
        while (wks_next_cell(st, &c)) {
            if (wks_on_page(c, s->page)) {
                s->position = c.start;
                s->next_row = c.row;
                s->next_col = c.col;
                break;
            }
        }
    }
    *at = s->position;
    return s->position != WKS_NONE && s->next_row == row && s->next_col == col;
}

} // namespace

// Moves the cursor of a column to its next cell record of the current page at or after row:
// records of a column follow one another in the file, in any order of the others.
bool wks_cell_at(WKSSTATE* st, WORD col, WORD row, DWORD* at) {
    if (col >= WKS_COLUMNS) return false;
    if (st->row_order) return wks_seq_at(st, col, row, at);
    while (st->cur_pos[col] != WKS_NONE && st->cur_row[col] < row) {
        wks_seek(st, st->cur_pos[col]);
        wks_header(st);
        wks_skip(st);
        DWORD found = WKS_NONE;
        WORD found_row = 0;
        WksCellPlace at;
        while (wks_next_cell(st, &at)) {
            if (wks_on_page(at, st->s.page) && at.col == col && at.row > st->cur_row[col]) {
                found = at.start;
                found_row = at.row;
                break;
            }
        }
        st->cur_pos[col] = found;
        st->cur_row[col] = found_row;
    }
    *at = st->cur_pos[col];
    return st->cur_pos[col] != WKS_NONE && st->cur_row[col] == row;
}
