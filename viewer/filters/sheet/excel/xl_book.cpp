// The Excel workbook: the header walk of Open (BOF, DIMENSIONS, fonts and XF records, column
// records, BOUNDSHEET, OLESIZE, protection), the selection of the next sheet of a BIFF5 workbook
// through its BOUNDSHEET records, the table of embedded charts, and the column information of a
// sheet section.
#include "xl_private.h"

namespace {

// The records of the header walk this file reads (the others are passed over):
//   DIMENSIONS  0 first row, 2 row after the last, 4 first column, 6 column after the last
//   (BIFF2: the same four words)
//   INDEX       0 reserved dword, 4 first row, 6 row after the last
//   REFMODE     0 word: non-zero A1 names
//   DATEMODE    0 word: non-zero the 1904 date system
//   COLWIDTH    0 first column byte, 1 last column byte, 2 width word (1/256 character)
//   COLINFO     0 first column, 2 last column, 4 width, 6 format (skipped), 8 options (1 hidden)
//   DEFCOLWIDTH 0 default width in characters
//   FONT        0 height (skipped), 2 options: bit 0 bold, 1 italic, 2 underline, 3 strike-out
//   XF (3, 4)   0 font index byte, 1 format index byte, 2 word skipped, 4 alignment (bits 0-2)
//   XF (5)      0 font index word, 2 format index word (low byte), 4 skipped, 6 alignment
//   BOUNDSHEET  0 dword position of the sheet's BOF, 4 options (bits 8-11 kind), 6 name length
//               byte, 7 name
//   WINDOW1     10 the active sheet's index
//   OLESIZE     0 skipped, 2 first row, 4 last row, 6 first column byte, 7 last column byte

bool xl_is_dimensions(WORD t) {
    return t == XLR_DIMENSIONS || t == XLR_DIMENSIONS2;
}
bool xl_is_bof(WORD t) {
    return t == XLR_BOF2 || t == XLR_BOF3 || t == XLR_BOF4 || t == XLR_BOF5;
}

// Keeps a DIMENSIONS record; false when it holds no rows or no columns. A sheet of these
// versions has at most 256 columns: a record that claims more (a damaged one, whose every row
// would otherwise be filled out to column 65,535) is held to them.
bool xl_dimensions(XLSTATE* st) {
    WORD r0 = xl_word(st), r1 = xl_word(st), c0 = xl_word(st), c1 = xl_word(st);
    if (c1 > SO_SHEETCOLUMNS) c1 = SO_SHEETCOLUMNS;
    st->dim_first_row = r0;
    st->dim_first_col = c0;
    st->dim_last_row = (WORD)(r1 - 1);
    st->s.last_col = (WORD)(c1 - 1);
    return r1 != 0 && c1 != 0;
}

// Keeps a FONT record's attribute bits: by font number in the XF table at level 2, in the font
// table otherwise; fonts past the table's end are passed over.
void xl_font(XLSTATE* st) {
    xl_word(st);
    BYTE attr = (BYTE)(xl_word(st) & 0x0F);
    if (st->font_count >= XL_FONTMAX) return;
    if (st->level == XL_LEVEL2) {
        if (st->font_count < XL_XFMAX) st->xf[st->font_count] = attr;
    } else {
        st->font_attr[st->font_count] = attr;
    }
    ++st->font_count;
}

// Keeps an XF record's format index, alignment and font attributes; records past the table's
// end are passed over.
void xl_xf(XLSTATE* st) {
    WORD font, format, align;
    if (st->s.rec_type == XLR_XF5) {
        font = xl_word(st);
        format = xl_word(st) & 0xFF;
        xl_word(st);
    } else {
        font = xl_byte(st);
        format = xl_byte(st);
    }
    xl_word(st);
    align = xl_word(st) & 7;
    if (st->xf_count >= XL_XFMAX) return;
    if (font >= 4) --font;
    BYTE attr = font < XL_FONTMAX ? st->font_attr[font] : 0;
    st->xf[st->xf_count++] = (WORD)(format << 8 | align << 4 | (attr & 0x0F));
}

// The records every header walk knows: REFMODE, DATEMODE, the first column record, DEFCOLWIDTH.
bool xl_sheet_record(XLSTATE* st, WORD t) {
    switch (t) {
    case XLR_REFMODE: st->a1 = xl_word(st) != 0; return true;
    case XLR_DATEMODE: st->date1904 = xl_word(st) != 0; return true;
    case XLR_COLWIDTH:
    case XLR_COLINFO:
        if (!st->colrec_pos) {
            st->colrec_pos = xl_tell(st) - 4;
            st->colrec_type = t;
        }
        return true;
    case XLR_DEFCOLWIDTH: st->def_width = xl_word(st); return true;
    default: return false;
    }
}

// Whether a record ends the header walk of a chart sheet: the first of its chart records.
bool xl_chart_start(WORD t) {
    return t == XLR_EXTERNCOUNT || t == XLR_EXTERNSHEET || t == XLR_CHARTFONT || t == XLR_FONT ||
           t == XLR_CHARTFONT2 || t == XLR_FONT3 || t == XLR_PALETTE || t == 0x1001 ||
           t == 0x1002 || t == 0x1016 || t == 0x1033;
}

// Walks the header of the sheet whose BOF the reader stands at, up to its first cell record, an
// embedded chart's BOF or the first chart record of a chart sheet (walk state 1, the reader at
// that record, which the cell walk reads next: it keeps an embedded chart's place itself) or
// the sheet's end (state 3).
void xl_sheet_header(XLSTATE* st) {
    bool first = true;
    st->has_index = 0;
    for (;;) {
        DWORD at = xl_tell(st);
        WORD t = xl_header(st);
        if (t == XLR_END || t == XLR_EOF) {
            st->s.walk = XLW_DONE;
            return;
        }
        bool start =
            xl_is_cell_record(t) || (st->s.sheet_kind == XL_BOF_CHART && xl_chart_start(t));
        if (xl_is_bof(t) && first) {
            xl_word(st);
            st->s.sheet_kind = xl_word(st);
            first = false;
        } else if (start || xl_is_bof(t)) {
            xl_seek(st, at);
            st->s.first_cell = at;
            st->s.walk = XLW_SEEK;
            return;
        } else if (xl_is_dimensions(t)) {
            xl_dimensions(st);
        } else if (t == XLR_INDEX || t == XLR_INDEX2) {
            xl_dword(st);
            WORD r0 = xl_word(st), r1 = xl_word(st);
            st->has_index = 1;
            st->index_rows = (WORD)(r1 - r0);
        } else {
            xl_sheet_record(st, t);
        }
        xl_skip_rest(st);
    }
}

} // namespace

bool xl_is_cell_record(WORD t) {
    switch (t) {
    case XLR_BLANK2:
    case XLR_INTEGER2:
    case XLR_NUMBER2:
    case XLR_LABEL2:
    case XLR_BOOLERR2:
    case XLR_FORMULA:
    case XLR_MULRK:
    case XLR_RSTRING:
    case XLR_BLANK:
    case XLR_NUMBER:
    case XLR_LABEL:
    case XLR_BOOLERR:
    case XLR_FORMULA3:
    case XLR_RK:
    case XLR_FORMULA4: return true;
    default: return false;
    }
}

// The header walk of Open: the records before the first cell, and at level 5 the selection of
// the first sheet (or of the active one of a workbook with OLESIZE). Answers 0 or a VWERR_.
SHORT xl_header_walk(XLSTATE* st) {
    xl_seek(st, 0);
    while (st->s.walk == XLW_START) {
        WORD t = xl_header(st);
        if (t == XLR_END) return VWERR_BADFORMAT;
        if (xl_is_bof(t)) {
            xl_word(st);
            WORD kind = xl_word(st);
            if (kind != XL_BOF_WORKSHEET && st->level != XL_LEVEL5) return VWERR_BADFORMAT;
            st->s.sheet_kind = kind;
        } else if (xl_is_dimensions(t)) {
            if (!xl_dimensions(st)) return VWERR_NODATA;
        } else if (xl_is_cell_record(t)) {
            xl_back_header(st);
            st->s.first_cell = xl_tell(st);
            st->s.walk = XLW_SEEK;
            break;
        } else if (t == XLR_EOF) {
            if (st->level != XL_LEVEL5 || !xl_select_sheet(st)) return VWERR_NODATA;
            break;
        } else if (t == XLR_FONT || t == XLR_FONT3) {
            xl_font(st);
        } else if (t == XLR_XF5 || t == XLR_XF3 || t == XLR_XF4) {
            xl_xf(st);
        } else if (t == XLR_WINDOW1) {
            for (int i = 0; i < 5; ++i) xl_word(st);
            WORD active = xl_word(st);
            if (st->ole_seen) st->active_sheet = (WORD)(active + 1);
        } else if (t == XLR_BOUNDSHEET) {
            if (!st->first_boundsheet) st->first_boundsheet = xl_tell(st) - 4;
            ++st->boundsheets;
        } else if (t == XLR_OLESIZE) {
            xl_word(st);
            st->ole_seen = 1;
            st->ole_first_row = xl_word(st);
            st->ole_last_row = xl_word(st);
            st->ole_first_col = xl_byte(st);
            st->ole_last_col = xl_byte(st);
        } else if (t == XLR_FILEPASS) {
            st->s.walk = XLW_PROTECTED;
            return VWERR_PROTECTED;
        } else {
            xl_sheet_record(st, t);
        }
        xl_skip_rest(st);
    }
    if (!st->ole_seen) return VWERR_OK;
    // A workbook of sheets shows its active one; an older file's one sheet is the active one.
    while (st->level == XL_LEVEL5 && st->s.sheet != st->active_sheet)
        if (!xl_select_sheet(st)) return VWERR_NODATA;
    st->restricted = 1;
    return VWERR_OK;
}

// Selects the next sheet of a BIFF5 workbook that is a worksheet with cells or a chart sheet, or
// the next embedded chart of the one passed over; false when none is left. The reader ends at
// the sheet's first cell record (or its chart's BOF).
bool xl_select_sheet(XLSTATE* st) {
    for (;;) {
        st->dim_first_row = st->dim_last_row = st->dim_first_col = 0;
        st->s.last_col = 0;
        st->s.cache_key = 0xFFFF;
        st->def_width = 9;
        st->colrec_pos = 0;
        if (!st->first_boundsheet || st->s.sheet >= st->boundsheets) return false;
        WORD wanted = ++st->s.sheet;
        xl_seek(st, st->first_boundsheet);
        DWORD bof = 0;
        WORD options = 0, seen = 0;
        while (seen < wanted) {
            WORD t = xl_header(st);
            if (t == XLR_END || t == XLR_EOF) return false;
            if (t == XLR_BOUNDSHEET && ++seen == wanted) {
                bof = xl_dword(st);
                options = xl_word(st);
                BYTE n = xl_byte(st);
                if (n > XL_NAMEMAX) n = XL_NAMEMAX;
                WORD got = xl_read(st, (BYTE*)st->sheet_name, n);
                st->sheet_name[got] = 0;
            }
            xl_skip_rest(st);
        }
        WORD kind = (options >> 8) & 0x0F;
        if (kind != XL_SHEET_WORKSHEET && kind != XL_SHEET_CHART) continue;
        xl_seek(st, bof);
        st->s.walk = XLW_START;
        xl_sheet_header(st);
        bool taken = (!st->has_index || st->index_rows) && st->s.walk == XLW_SEEK &&
                     (st->s.sheet_kind == XL_BOF_WORKSHEET || st->s.sheet_kind == XL_BOF_CHART);
        if (taken) return true;
        if (st->s.chart_next < st->s.chart_count) {
            st->s.in_chart = 1;
            st->s.walk = XLW_SEEK;
            xl_seek(st, xl_chart_pos(st, st->s.chart_next++));
            return true;
        }
    }
}

// Appends the position of an embedded chart's BOF header to the table, which grows as needed;
// false when it cannot.
bool xl_add_chart(XLSTATE* st, DWORD pos) {
    WORD i = st->s.chart_count;
    if (i >= st->chart_capacity) {
        if (st->chart_capacity >= 0xFFFF - XL_CHARTSTEP) return false;
        WORD cap = (WORD)(st->chart_capacity + XL_CHARTSTEP);
        HGLOBAL h = st->charts ? GlobalReAlloc(st->charts, (DWORD)cap * 4, GMEM_MOVEABLE)
                               : GlobalAlloc(GHND, (DWORD)cap * 4);
        if (!h) return false;
        st->charts = h;
        st->chart_capacity = cap;
    }
    LPBYTE t = (LPBYTE)GlobalLock(st->charts);
    if (!t) return false;
    kv_put32(t + 4 * i, pos);
    GlobalUnlock(st->charts);
    ++st->s.chart_count;
    return true;
}

DWORD xl_chart_pos(XLSTATE* st, WORD index) {
    if (!st->charts || index >= st->chart_capacity) return 0;
    LPBYTE t = (LPBYTE)GlobalLock(st->charts);
    DWORD pos = t ? kv_get32(t + 4 * index) : 0;
    GlobalUnlock(st->charts);
    return pos;
}

namespace {

// A width word of 1/256 characters in characters: rounded up when its low byte passes 128.
DWORD xl_width(WORD w) {
    return (DWORD)(w >> 8) + ((w & 0xFF) > 128 ? 1 : 0);
}

// The name of a column: letters when the sheet names them so, else its number from 1.
void xl_column_name(XLSTATE* st, WORD n, char* out) {
    if (!st->a1) {
        wsprintf(out, "%u", (unsigned)n + 1);
    } else {
        vw_column_letters(n, out);
    }
}

} // namespace

// The column records of a sheet section: a name and a width for each shown column, widths from
// the run of COLWIDTH or COLINFO records (the default width elsewhere). The reader returns to
// where it was.
void xl_column_info(XLSTATE* st, VWSOBLOCK* so) {
    WORD first = st->restricted ? st->ole_first_col : 0;
    WORD last = st->restricted ? st->ole_last_col : st->s.last_col;
    if (last < first) last = first;
    DWORD keep = xl_tell(st);
    XLSAVE rec = st->s;
    WORD next = first; // the next column to give
    SOCOLUMNREC c = {};
    c.wSize = SOCOLUMN_SIZE;
    auto give = [&](WORD upto, DWORD width) {
        for (; next <= upto && next <= last; ++next) {
            c.dwWidth = width;
            memset(c.szName, 0, sizeof c.szName);
            xl_column_name(st, next, c.szName);
            so_call<SO_PUTCOLUMNINFO>(so, &c);
            if (next == 0xFFFF) break;
        }
    };
    if (st->colrec_pos) {
        xl_seek(st, st->colrec_pos);
        while (next <= last && xl_header(st) == st->colrec_type) {
            WORD c0, c1, w, hidden = 0;
            if (st->colrec_type == XLR_COLWIDTH) {
                c0 = xl_byte(st);
                c1 = xl_byte(st);
                w = xl_word(st);
            } else {
                c0 = xl_word(st);
                c1 = xl_word(st);
                w = xl_word(st);
                xl_word(st);
                hidden = xl_word(st) & 1;
            }
            xl_skip_rest(st);
            if (c0 > next) give((WORD)(c0 - 1), st->def_width);
            if (c1 >= next) give(c1, hidden && w == 0 ? st->def_width : xl_width(w));
            if (c1 == 0xFFFF) break;
        }
    }
    if (next <= last) give(last, st->def_width);
    st->s = rec;
    xl_seek(st, keep);
}
