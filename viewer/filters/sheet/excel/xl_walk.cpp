// The cell walk of a worksheet section: positions row by row, each inside the chunk's column range
// given a cell (from the record waiting for it, or empty) and a cell break; records read one at a
// time as the walk reaches them, embedded charts noted on the way, and the end of the sheet
// completing its last row before the section or file break.
#include "xl_private.h"

// The walk states of this file beyond those of the sheet: the row being completed before a
// section break.
#define XLW_SECTIONEND 5

namespace {

// The chunk's column range, shifted by OLESIZE's first column in the restricted mode.
void xl_range(XLSTATE* st, VWSOBLOCK* so, WORD* first, WORD* last) {
    BYTE r[4] = {0, 0, 0xFF, 0xFF};
    so_call<SO_GETINFO>(so, SOINFO_COLUMNS, r);
    *first = kv_get16(r);
    *last = kv_get16(r + 2);
    if (st->restricted) {
        *first = (WORD)(*first + st->ole_first_col);
        *last = (WORD)(*last + st->ole_first_col);
    }
}

// Moves the walk to the next position: the next column, or column 0 of the next row.
void xl_advance(XLSTATE* st) {
    if (st->s.col >= st->s.last_col) {
        st->s.col = 0;
        ++st->s.row;
    } else {
        ++st->s.col;
    }
}

// The column of the pending record's next cell.
WORD xl_pending_col(const XLSAVE* s) {
    return (WORD)(s->pend_col + (s->pend_type == XLR_MULRK ? s->mulrk_index : 0));
}

// Passes over an embedded chart's records up to its own EOF, charts inside it counted.
void xl_skip_substream(XLSTATE* st) {
    xl_skip_rest(st);
    for (int depth = 1; depth > 0;) {
        WORD t = xl_header(st);
        if (t == XLR_END) return;
        if (t == XLR_BOF2 || t == XLR_BOF3 || t == XLR_BOF4 || t == XLR_BOF5) ++depth;
        if (t == XLR_EOF) --depth;
        xl_skip_rest(st);
    }
}

// Reads records until one is a cell the walk will reach (state 2), the sheet ends, or nothing is
// left. Answers the record type that ended the search.
WORD xl_next_record(XLSTATE* st, VWSOBLOCK* so, WORD first, WORD last) {
    XLSAVE* s = &st->s;
    for (;;) {
        DWORD at = xl_tell(st);
        WORD t = xl_header(st);
        if (t == XLR_END) so_call<SO_BAILOUT>(so, 0);
        if (t == XLR_EOF) return t;
        if (t == XLR_BOF2 || t == XLR_BOF3 || t == XLR_BOF4 || t == XLR_BOF5) {
            xl_word(st);
            if (xl_word(st) == XL_BOF_CHART) {
                if (!s->skip_chart) xl_add_chart(st, at);
                s->skip_chart = 0;
            }
            xl_skip_substream(st);
            continue;
        }
        if (t == XLR_OBJ) {
            xl_dword(st);
            WORD kind = xl_word(st);
            xl_word(st);
            if (kind == 5 && (xl_word(st) & 0x0100)) s->skip_chart = 1;
            xl_skip_rest(st);
            continue;
        }
        if (!xl_is_cell_record(t)) {
            xl_skip_rest(st);
            continue;
        }
        WORD len = s->rec_left;
        s->pend_row = xl_word(st);
        s->pend_col = xl_word(st);
        s->pend_type = t;
        WORD end_col = s->pend_col;
        if (t == XLR_MULRK) {
            // A MULRK too short to hold a value gives none.
            s->mulrk_count = len >= 6 ? (WORD)((len - 6) / 6) : 0;
            s->mulrk_index = 0;
            if (!s->mulrk_count) {
                xl_skip_rest(st);
                continue;
            }
            end_col = (WORD)(s->pend_col + s->mulrk_count - 1);
        }
        if (end_col < first || s->pend_col > last || s->pend_row >= XL_ROWS) {
            xl_skip_rest(st);
            continue;
        }
        if (st->restricted && s->pend_row < st->ole_first_row) {
            xl_skip_rest(st);
            continue;
        }
        if (st->restricted && s->pend_row > st->ole_last_row) {
            xl_skip_rest(st);
            s->walk = XLW_DONE;
            return t;
        }
        s->walk = XLW_PENDING;
        return t;
    }
}

// The pending record relative to the walk's position: -1 behind it, 0 at it, 1 ahead.
int xl_pending_order(const XLSAVE* s) {
    WORD col = xl_pending_col(s);
    if (s->pend_row != s->row) return s->pend_row < s->row ? -1 : 1;
    return col < s->col ? -1 : col == s->col ? 0 : 1;
}

// Completes the current row with empty cells up to the chunk range's last column, unless it has
// not begun; false when a break stopped the reading.
bool xl_complete_row(XLSTATE* st, VWSOBLOCK* so, WORD first, WORD last) {
    XLSAVE* s = &st->s;
    if (s->col == first || s->col == 0) return true;
    for (;;) {
        WORD at = s->col;
        if (at >= last) {
            s->col = 0;
            ++s->row;
        } else {
            ++s->col;
        }
        if (at >= first && at <= last) {
            xl_empty_cell(so);
            if (so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0) == 1) return false;
        }
        if (s->col == 0) return true;
    }
}

// The end of the sheet: the next section (an embedded chart found in the sheet, or the next sheet
// of a workbook) after the row is completed, or the end of the file.
void xl_end_of_sheet(XLSTATE* st) {
    XLSAVE* s = &st->s;
    if (!st->restricted && s->chart_next < s->chart_count) {
        s->in_chart = 1;
        xl_seek(st, xl_chart_pos(st, s->chart_next++));
        s->walk = XLW_SECTIONEND;
        return;
    }
    s->in_chart = 0;
    WORD row = s->row, col = s->col;
    if (st->level == XL_LEVEL5 && !st->restricted && xl_select_sheet(st)) {
        s->row = row;
        s->col = col;
        s->walk = XLW_SECTIONEND;
        return;
    }
    s->walk = XLW_DONE;
}

} // namespace

// VWSTREAMREAD of a worksheet: cells until a break stops the reading (0), or the section or
// file ends (-1).
SHORT xl_read_sheet(XLSTATE* st, VWSOBLOCK* so) {
    XLSAVE* s = &st->s;
    WORD first = 0, last = 0;
    xl_range(st, so, &first, &last);
    for (;;) {
        if (s->walk == XLW_DONE || s->walk == XLW_SECTIONEND) {
            if (!xl_complete_row(st, so, first, last)) return 0;
            if (s->walk == XLW_DONE) {
                so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
                return -1;
            }
            // The next section begins at its start.
            s->walk = XLW_SEEK;
            s->row = s->col = 0;
            s->cache_key = 0xFFFF;
            so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
            return -1;
        }
        if (s->walk == XLW_SEEK || s->walk == XLW_START) {
            if (xl_next_record(st, so, first, last) == XLR_EOF) {
                xl_end_of_sheet(st);
                continue;
            }
            continue;
        }
        bool inside = s->col >= first && s->col <= last;
        int order = xl_pending_order(s);
        if (order < 0 || (!inside && order == 0)) {
            // A record behind the walk (out of order), or at a place the chunk does not show, is
            // passed over.
            xl_skip_rest(st);
            s->walk = XLW_SEEK;
            continue;
        }
        if (!inside) {
            xl_advance(st);
            continue;
        }
        if (order == 0) {
            xl_emit_cell(st, so);
            if (s->pend_type != XLR_MULRK || s->mulrk_index >= s->mulrk_count) s->walk = XLW_SEEK;
        } else {
            xl_empty_cell(so);
        }
        xl_advance(st);
        if (so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0) == 1) return 0;
    }
}
