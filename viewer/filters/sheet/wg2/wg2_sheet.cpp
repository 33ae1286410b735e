// The worksheets of the 1-2-3 for OS/2 filter: the discovery of sheets, charts and the record
// areas at open, the columns of a sheet (their first cell records, widths and names), the
// announcement of a sheet, and the walk that gives every grid position one cell, column by column.
#include "wg2_private.h"

namespace {

// Finds the next record of a type from the reading position, records where it starts and leaves
// the reader behind it; without one the reader goes back to where it stood, so that the steps
// after it still find their records.
bool wg2_find_pos(WG2STATE* st, WORD type, DWORD* at) {
    DWORD from = wg2_tell(st);
    LONG len = WG2FINDRECORD(st, type, FALSE, at);
    if (len >= 0) {
        wg2_seek(st, *at + 4 + (DWORD)len);
        return true;
    }
    wg2_seek(st, from);
    return false;
}

// The chart numbers of the run of records 803/804 at the reading position: the count is the
// largest chart number seen. The reader goes back to the start of the run.
//   record 803: word subtype; subtype 5: byte chart number (1-based), the chart's bytes
void wg2_count_charts(WG2STATE* st) {
    DWORD run = wg2_tell(st);
    WORD largest = 0;
    for (;;) {
        WG2REC h = wg2_header(st);
        if (h.type != WG2R_CHART && h.type != WG2R_CHARTMORE) break;
        if (h.type == WG2R_CHART && h.len >= 3) {
            WORD subtype = WG2GETWORD(st);
            BYTE number = wg2_byte(st);
            if (st->ended) break;
            if (subtype == 5 && number > largest) largest = number;
        }
        wg2_next(st, h);
    }
    st->chart_count = largest;
    wg2_seek(st, run);
}

// The cell area: the first cell record of every sheet, up to the end of the records or the first
// style record. A sheet without cells starts where the next sheet's cells start.
void wg2_scan_cells(WG2STATE* st) {
    WORD sheets = 0;
    for (;;) {
        WG2REC h = wg2_header(st);
        if (h.type == WG2R_STYLE1 || h.type == WG2R_STYLE2) {
            st->pos[WG2P_FIRSTSTYLE] = h.start;
            break;
        }
        if (wg2_ends_cells(h.type)) break;
        if (wg2_is_cell(h.type)) {
            if (st->pos[WG2P_FIRSTCELL] == WG2_NONE) st->pos[WG2P_FIRSTCELL] = h.start;
            WG2PLACE p = wg2_place(st, h);
            WORD n = p.sheet > WG2_SHEETS ? WG2_SHEETS : p.sheet;
            for (; sheets < n; ++sheets) st->sheet_start[sheets] = h.start;
        }
        wg2_next(st, h);
    }
    st->last_sheet = sheets ? (WORD)(sheets - 1) : 0;
}

} // namespace

// Record 779 (data offsets): 29 word sheet count, 31 word, 33 word.
void wg2_discover(WG2STATE* st) {
    LONG len = WG2FINDRECORD(st, WG2R_EXTENT, TRUE, &st->pos[WG2P_EXTENT]);
    if (len >= 35) {
        wg2_skip(st, 29);
        WORD sheets = WG2GETWORD(st);
        st->extent_cols = WG2GETWORD(st);
        WG2GETWORD(st);
        if (st->ended) return;
        st->last_sheet = sheets == 0 ? 0 : sheets > WG2_SHEETS ? WG2_SHEETS - 1 : (WORD)(sheets - 1);
    }
    if (len < 0) wg2_seek(st, 0);
    bool book = wg2_find_pos(st, WG2R_BOOK1, &st->pos[WG2P_BOOK1]) &&
                wg2_find_pos(st, WG2R_BOOK2, &st->pos[WG2P_BOOK2]) &&
                wg2_find_pos(st, WG2R_BOOK3, &st->pos[WG2P_BOOK3]);
    if (book) {
        wg2_count_charts(st);
        if (st->ended) return;
        DWORD at = 0;
        if (wg2_find_pos(st, WG2R_CHARTEND, &at)) {
            WG2REC next = wg2_header(st);
            if (next.type == WG2R_AFTERCHART) {
                st->pos[WG2P_AFTERCHART] = next.start + 2;
                wg2_next(st, next);
            } else {
                wg2_seek(st, next.start);
            }
        }
    } else {
        // Without the workbook records the widths and cells are looked for from the start.
        wg2_seek(st, 0);
    }
    if (wg2_find_pos(st, WG2R_WIDTH, &st->pos[WG2P_WIDTH])) wg2_seek(st, st->pos[WG2P_WIDTH]);
    if (st->ended) return;
    wg2_scan_cells(st);
}

namespace {

// The columns of the current sheet: each column's first cell record (a column without cells
// starts where the next column's cells start), the last row and column index.
void wg2_scan_columns(WG2STATE* st) {
    WG2SAVE* s = &st->s;
    for (DWORD& p : st->col_start) p = WG2_NONE;
    st->col_sheet = s->sheet;
    WORD cols = 0;
    DWORD rows = 0;
    DWORD at = st->sheet_start[s->sheet];
    if (at != WG2_NONE) {
        wg2_seek(st, at);
        for (;;) {
            WG2REC h = wg2_header(st);
            if (wg2_ends_cells(h.type)) break;
            if (wg2_is_cell(h.type)) {
                WG2PLACE p = wg2_place(st, h);
                if (p.sheet != s->sheet + 1) break;
                WORD n = p.col > WG2_COLUMNS ? WG2_COLUMNS : p.col;
                for (; cols < n; ++cols) st->col_start[cols] = h.start;
                if (p.end_row > rows) rows = p.end_row;
                if (p.row > rows) rows = p.row;
            }
            wg2_next(st, h);
        }
    }
    s->last_row = rows ? (WORD)(rows - 1) : 0;
    s->last_col = cols ? (WORD)(cols - 1) : 0;
    if (st->extent_cols == 0) s->last_col = 0;
}

// A width in thousandths of a character as the column record gives it: whole characters,
// rounded.
DWORD wg2_chars(LONG width) {
    long long w = ((long long)width + 500) / 1000;
    return w < 0 ? 0 : (DWORD)w;
}

// A stored width with its flag byte: 0 means the width is in a unit of three halves.
LONG wg2_flagged(DWORD width, BYTE flag) {
    long long w = (LONG)width;
    if (flag == 0) w = w * 2 / 3;
    return (LONG)w;
}

void wg2_column(VWSOBLOCK* so, WORD col, LONG width) {
    SOCOLUMNREC c = {};
    c.wSize = SOCOLUMN_SIZE;
    c.dwWidth = wg2_chars(width);
    vw_column_letters(col, c.szName);
    so_call<SO_PUTCOLUMNINFO>(so, &c);
}

// The default width of the sheet's columns: the sheet's own, else the workbook's.
LONG wg2_default_width(const WG2STATE* st) {
    return st->s.sheet_width ? (LONG)st->s.sheet_width : (LONG)st->def_width;
}

// Record 783, after its subtype byte (offsets from the data's start):
//   subtype 11, the workbook default: 15 two bytes, 25 dword width, 29 dword, 33 flag byte
//   subtype 8, a sheet default: 9 word sheet, 15 two bytes, 35 dword width, 39 dword, 43 flag
//   subtype 1, a column: 9 word sheet, 11 word column, 15 dword width (negative: the default),
//              20 flag byte
// Sheet and column numbers count from 0. Answers the next column not yet announced; a record cut
// by the end of the file announces nothing and leaves the ended flag set.
WORD wg2_width_record(WG2STATE* st, VWSOBLOCK* so, const WG2REC& h, WORD next) {
    WG2SAVE* s = &st->s;
    BYTE subtype = wg2_byte(st);
    if (subtype == 11) {
        wg2_skip(st, 14);
        st->book_bytes[0] = wg2_byte(st);
        st->book_bytes[1] = wg2_byte(st);
        wg2_skip(st, 8);
        DWORD w = wg2_dword(st);
        st->book_extra = wg2_dword(st);
        BYTE flag = wg2_byte(st);
        if (!st->ended) st->def_width = (DWORD)wg2_flagged(w, flag);
    } else if (subtype == 8) {
        wg2_skip(st, 8);
        if (wg2_word(st) != s->sheet) return next;
        wg2_skip(st, 4);
        BYTE b0 = wg2_byte(st), b1 = wg2_byte(st);
        wg2_skip(st, 18);
        DWORD w = wg2_dword(st);
        DWORD extra = wg2_dword(st);
        BYTE flag = wg2_byte(st);
        if (st->ended) return next;
        s->sheet_bytes[0] = b0;
        s->sheet_bytes[1] = b1;
        s->sheet_width = (DWORD)wg2_flagged(w, flag);
        s->sheet_extra = extra;
    } else if (subtype == 1 && h.len >= 21) {
        wg2_skip(st, 8);
        WORD sheet = wg2_word(st);
        WORD col = wg2_word(st);
        wg2_word(st);
        DWORD w = wg2_dword(st);
        wg2_byte(st);
        BYTE flag = wg2_byte(st);
        if (st->ended || sheet != s->sheet || col >= WG2_COLUMNS || col < next) return next;
        for (; next < col; ++next) wg2_column(so, next, wg2_default_width(st));
        wg2_column(so, col, (LONG)w < 0 ? wg2_default_width(st) : wg2_flagged(w, flag));
        return (WORD)(col + 1);
    }
    return next;
}

// The column information: the widths of the column records, width 8 for the columns after them,
// and the layout record that says the cells run down the columns.
void wg2_columns(WG2STATE* st, VWSOBLOCK* so) {
    WG2SAVE* s = &st->s;
    s->sheet_width = 0;
    so_call<SO_STARTCELLINFO>(so);
    WORD next = 0;
    if (st->pos[WG2P_WIDTH] != WG2_NONE) {
        wg2_seek(st, st->pos[WG2P_WIDTH]);
        for (;;) {
            WG2REC h = wg2_header(st);
            if (wg2_ends_cells(h.type) || wg2_is_cell(h.type)) break;
            // A record cut by the end of the file ends the column information: the sheet
            // shows with the widths read before it.
            if (h.type == WG2R_WIDTH) next = wg2_width_record(st, so, h, next);
            if (st->ended) break;
            wg2_next(st, h);
        }
    }
    for (WORD c = next; c <= s->last_col; ++c) wg2_column(so, c, WG2_DEFWIDTH);
    so_call<SO_ENDCOLUMNINFO>(so);
    // The layout record with a zero word after it; its two filter words are not filled.
    BYTE layout[SOLAYOUT_SIZE + 2] = {};
    kv_put16(layout, sizeof layout);
    kv_put32(layout + SOLAYOUT_COUNT, (DWORD)s->last_row + 1);
    kv_put16(layout + SOLAYOUT_OPTIONS, SOLAYOUT_COLUMNMAJOR);
    so_call<SO_CELLLAYOUTINFO>(so, layout);
}

// The walk back at the start of the current sheet: before its first row, each column's cursor
// at the column's first cell record.
void wg2_sheet_start(WG2STATE* st) {
    WG2SAVE* s = &st->s;
    s->row = WG2_NOROW;
    s->col = 0;
    s->cursor = st->col_start[0];
    DWORD at = st->sheet_start[s->sheet];
    wg2_seek(st, at == WG2_NONE ? 0 : at);
}

} // namespace

SHORT wg2_sheet_section(WG2STATE* st, VWSOBLOCK* so) {
    WG2SAVE* s = &st->s;
    char name[4];
    vw_column_letters(s->sheet, name);
    so_call<SO_PUTSECTIONNAME>(so, name);
    so_call<SO_SETDATEBASE>(so, SODATEBASE_1899, 0);
    wg2_scan_columns(st);
    wg2_columns(st, so);
    wg2_sheet_start(st);
    return 0;
}

void wg2_sheet_end(WG2STATE* st, VWSOBLOCK* so) {
    WG2SAVE* s = &st->s;
    if (s->sheet < st->last_sheet) {
        ++s->sheet;
        s->row = WG2_NOROW;
        s->col = 0;
        DWORD at = st->sheet_start[s->sheet];
        wg2_seek(st, at == WG2_NONE ? 0 : at);
        so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
        return;
    }
    if (s->chart < st->chart_count) {
        s->section = WG2S_CHART;
        so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
        return;
    }
    so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
}

// Every position of the sheet, column by column and down each column over the chunk's rows, gets
// its cell or an empty one and a cell break; the save data holds the last position given and the
// column cursors, so a restarted chunk goes on with the position after it.
SHORT wg2_sheet_read(WG2STATE* st, VWSOBLOCK* so) {
    WG2SAVE* s = &st->s;
    SOCOLRANGE range = {0, s->last_row};
    so_call<SO_GETINFO>(so, SOINFO_COLUMNS, &range);
    WORD first = range.wFirst;
    WORD last = range.wLast < s->last_row ? range.wLast : s->last_row;
    if (first > last) {
        wg2_sheet_end(st, so);
        return 0;
    }
    for (;;) {
        WORD col = s->col, row;
        if (s->row == WG2_NOROW || s->row < first) {
            row = first;
        } else if (s->row >= last) {
            ++col;
            row = first;
        } else {
            row = (WORD)(s->row + 1);
        }
        if (col > s->last_col) break;
        if (col != s->col || s->row == WG2_NOROW) s->cursor = st->col_start[col];
        s->col = col;
        s->row = row;
        wg2_emit_cell(st, so, col, row);
        if (so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0) == 1) return 0;
    }
    wg2_sheet_end(st, so);
    return 0;
}

SHORT wg2_sheet_seek(WG2STATE* st) {
    WG2SAVE* s = &st->s;
    if (s->section == WG2S_SHEET && st->col_sheet != s->sheet) {
        WG2SAVE keep = *s;
        wg2_scan_columns(st);
        *s = keep;
    }
    wg2_seek(st, s->position);
    return 0;
}
