// The header records of the 1-2-3 Release 3/4 filter: the scan up to the first cell (layouts,
// widths, charts, row formats, styles, fonts, sheet dimensions), the sheet names, the column
// widths of a sheet, the row index stored in user blocks, and the column entries of a row.
#include "wk4_private.h"

namespace {

// Style table (record 27, subtype 4070), after the subtype:
//   offset size meaning
//   0      10   skipped
//   10     15n  entries: 0 byte style number (16 or less skipped), 1 word font word, 3 skipped,
//                6 byte alignment bits (2-3), 7..14 skipped
void wk4_styles(WK4STATE* st, const WK4REC& h) {
    if (h.len < 12) return;
    wk4_pass(st, 10);
    for (WORD left = (WORD)(h.len - 12); left >= 15; left = (WORD)(left - 15)) {
        BYTE e[15];
        for (BYTE& b : e) b = (BYTE)wk4_byte(st);
        if (e[0] <= 16) continue;
        WORD font = kv_get16(e + 1);
        BYTE attr = (font & 0xFF) <= 24 ? (BYTE)(((font & 8) ? SOCATTR_BOLD : 0) |
                                                 ((font & 16) ? SOCATTR_ITALIC : 0))
                                        : st->font_attr[font & 0xFF];
        if (font & 0x6000) attr |= SOCATTR_UNDERLINE;
        static const BYTE k_align[4] = {WK4_NOALIGN, SOCALIGN_LEFT, SOCALIGN_RIGHT,
                                        SOCALIGN_CENTER};
        st->style_align[e[0]] = k_align[(e[6] >> 2) & 3];
        st->style_attr[e[0]] = attr;
    }
}

// Font attribute (record 27, subtype 4080), after the subtype: 0 word font number, 15 byte the
// attributes. A font number past the table names no font.
void wk4_font(WK4STATE* st, const WK4REC& h) {
    if (h.len < 18) return;
    WORD font = wk4_word(st);
    wk4_pass(st, 13);
    int attr = wk4_byte(st);
    if (font < 256 && attr >= 0) st->font_attr[font] = (BYTE)attr;
}

// Sheet dimensions (record 31): 0 byte sheet, 1 byte last column, 2 byte count n, 3 skipped,
// then n pairs {word, word}, the last second word the sheet's last row.
void wk4_dimensions(WK4STATE* st, const WK4REC& h) {
    if (h.len < 8 || h.len > 132) return;
    int sheet = wk4_byte(st), col = wk4_byte(st), n = wk4_byte(st);
    if (sheet < 0 || col < 0 || n < 0 || h.len != 4 * (n + 1)) return;
    wk4_pass(st, 1 + 4 * (n - 1) + 2);
    WORD row = wk4_word(st);
    st->has_dims = TRUE;
    if (col > st->sheet_last_col[sheet]) st->sheet_last_col[sheet] = (BYTE)col;
    if (row > st->sheet_last_row[sheet]) st->sheet_last_row[sheet] = row;
}

// Appends a chart definition's position to the chart list; FALSE when the list cannot grow.
BOOL wk4_add_chart(WK4STATE* st, DWORD pos) {
    if (st->s.charts >= WK4_MAXCHARTS) return TRUE;
    if (!st->charts_handle) {
        BOOL made = FALSE;
        LPVOID p = nullptr;
        if (VWGLOBALALLOCLOCK(WK4_CHARTSTEP * 4, &st->charts_handle, &p, &made) != 0) {
            st->charts_handle = 0;
            return FALSE;
        }
        st->charts_ptr = (DWORD*)p;
        st->charts_cap = WK4_CHARTSTEP;
    } else if ((WORD)st->s.charts == st->charts_cap) {
        DWORD cap = (DWORD)st->charts_cap + WK4_CHARTSTEP;
        GlobalUnlock(st->charts_handle);
        st->charts_ptr = nullptr;
        HGLOBAL h = GlobalReAlloc(st->charts_handle, cap * 4, GMEM_MOVEABLE);
        if (!h) return FALSE;
        st->charts_handle = h;
        st->charts_ptr = (DWORD*)GlobalLock(h);
        if (!st->charts_ptr) return FALSE;
        st->charts_cap = (WORD)cap;
    }
    st->charts_ptr[st->s.charts++] = pos;
    return TRUE;
}

// The first record of type 10, 18 or 27, which the chart code starts from.
void wk4_note_chartdata(WK4STATE* st, DWORD pos) {
    if (st->chartdata_pos == WK4_NONE) st->chartdata_pos = pos;
}

} // namespace

WORD wk4_sheet_last_row(const WK4STATE* st, WORD sheet) {
    return st->has_dims ? st->sheet_last_row[sheet] : st->last_row;
}

WORD wk4_sheet_last_col(const WK4STATE* st, WORD sheet) {
    return st->has_dims ? st->sheet_last_col[sheet] : st->last_col;
}

SHORT wk4_scan(WK4STATE* st) {
    WK4REC h;
    for (;;) {
        h = wk4_header(st);
        if (h.type == W4R_EOF || h.type == W4R_END) break;
        if (h.type >= W4R_ERROR20 && h.type <= W4R_FORMULA) break;
        switch (h.type) {
        case W4R_PASSWORD: return VWERR_PROTECTED;
        case W4R_LAYOUT:
            if (h.len >= 5) {
                int sheet = wk4_byte(st);
                wk4_pass(st, 3);
                int w = wk4_byte(st);
                if (sheet >= 0 && w >= 0) st->sheet_width[sheet] = w ? (BYTE)w : 1;
            }
            break;
        case W4R_WIDTHS:
            if (h.len >= 6 && h.len <= 516 && st->widths_pos == WK4_NONE) st->widths_pos = h.start;
            break;
        case W4R_CHART10:
        case W4R_CHART18: wk4_note_chartdata(st, h.start); break;
        case W4R_CHART:
            if (h.len >= 1 && wk4_byte(st) > 1 && !wk4_add_chart(st, h.start)) return VWERR_NOMEMORY;
            break;
        case W4R_ROWFORMAT:
            if (h.len >= 4 && !st->has_rowfmt) {
                st->has_rowfmt = TRUE;
                st->rowfmt_pos = h.start;
            }
            break;
        case W4R_EXTENDED: {
            WORD sub = h.len >= 2 ? wk4_word(st) : 0;
            if (sub == W4X_STYLES) wk4_styles(st, h);
            if (sub == W4X_FONT) wk4_font(st, h);
            wk4_note_chartdata(st, h.start);
            break;
        }
        case W4R_DIMENSIONS: wk4_dimensions(st, h); break;
        default: break;
        }
        wk4_skip(st, h);
    }
    st->first_cell = h.start;
    st->s.position = h.start;
    if (h.type == W4R_EOF || h.type == W4R_END) {
        // No cells: one empty sheet.
        st->last_sheet = 0;
        st->last_col = 0;
        st->has_dims = FALSE;
    }
    if (st->has_dims) {
        WORD high = 0;
        for (WORD s = 0; s < WK4_SHEETS; ++s)
            if (st->sheet_last_row[s] > high) high = st->sheet_last_row[s];
        if (high < st->last_row) st->last_row = high;
    }
    // Where each sheet's rows begin among the rows of all sheets.
    st->sheet_base[0] = 0;
    for (WORD s = 0; s < WK4_SHEETS; ++s)
        st->sheet_base[s + 1] = st->sheet_base[s] + (LONG)wk4_sheet_last_row(st, s) + 1;
    return VWERR_OK;
}

// Sheet name (record 27, subtype 14000): 2 word sheet, 4 the name. The file is scanned from its
// start for the sheet's first; without one the sheet's letters.
void wk4_sheet_name(WK4STATE* st, SHORT sheet, char* name) {
    vw_column_letters((WORD)sheet, name);
    wk4_seek(st, 0);
    for (;;) {
        WK4REC h = wk4_header(st);
        if (h.type == W4R_EOF || h.type == W4R_END) return;
        if (h.type == W4R_EXTENDED && h.len >= 4 && wk4_word(st) == W4X_SHEETNAME &&
            wk4_word(st) == (WORD)sheet) {
            WORD n = 0;
            for (WORD left = (WORD)(h.len - 4); left > 0 && n < WK4_NAMEMAX; --left) {
                int c = wk4_byte(st);
                if (c <= 0) break;
                name[n++] = (char)(c >= 0x80 ? WK4GROUPTABLE[c] : c);
            }
            name[n] = 0;
            return;
        }
        wk4_skip(st, h);
    }
}

// Column widths (record 7): 0 byte sheet, 1..3 skipped, from 4 pairs {byte column, byte width}.
// The records of consecutive sheets follow one another in sheet order: they are read from the
// first while their sheet lies below this one; another record ends the search.
void wk4_sheet_widths(WK4STATE* st, SHORT sheet, BYTE* width) {
    if (st->widths_pos == WK4_NONE) return;
    wk4_seek(st, st->widths_pos);
    for (;;) {
        WK4REC h = wk4_header(st);
        if (h.type != W4R_WIDTHS) return;
        int s = h.len > 5 ? wk4_byte(st) : -1;
        if (s > sheet) return;
        if (s == sheet) {
            wk4_pass(st, 3);
            WORD pairs = (WORD)((h.len - 4) / 2);
            if (pairs > 256) pairs = 256;
            for (WORD i = 0; i < pairs; ++i) {
                int c = wk4_byte(st), w = wk4_byte(st);
                if (c < 0 || w < 0) return;
                width[c] = w ? (BYTE)w : 1;
            }
            return;
        }
        wk4_skip(st, h);
    }
}

BOOL wk4_fetch_block(WK4STATE* st, VWSOBLOCK* so, LONG block) {
    if (block < 0 || block >= st->blocks_stored) return FALSE;
    if (st->held_valid && st->s.block == block) return TRUE;
    memset(st->sect.index, 0xFF, sizeof st->sect.index);
    so_call<SO_USERRETRIEVEDATA>(so, (WORD)block, st->sect.index);
    st->s.block = (SHORT)block;
    st->held_valid = TRUE;
    return TRUE;
}

namespace {

// The index entry of an absolute row already indexed: from the block being built, or from its
// stored block through the scratch block; -1 for a row not yet indexed.
DWORD wk4_entry(WK4STATE* st, VWSOBLOCK* so, LONG abs) {
    if (abs < 0 || abs >= st->rows_indexed) return WK4_NONE;
    LONG block = abs / WK4_BLOCKROWS;
    if (block == st->blocks_stored) return st->building[abs % WK4_BLOCKROWS];
    if (block > st->blocks_stored) return WK4_NONE;
    if (st->scratch_block != block) {
        memset(st->scratch, 0xFF, sizeof st->scratch);
        so_call<SO_USERRETRIEVEDATA>(so, (WORD)block, st->scratch);
        st->scratch_block = block;
    }
    return st->scratch[abs % WK4_BLOCKROWS];
}

// Stores the block being built; the next begins filled with -1.
void wk4_store_block(WK4STATE* st, VWSOBLOCK* so) {
    so_call<SO_USERSAVEDATA>(so, st->building);
    ++st->blocks_stored;
    memset(st->building, 0xFF, sizeof st->building);
}

// Gives an absolute row its target, every row between the next free entry and it -1. Rows
// before the next free entry, or past the blocks the index may hold, are not indexed.
void wk4_index_row(WK4STATE* st, VWSOBLOCK* so, LONG abs, DWORD target) {
    if (abs < st->rows_indexed || abs >= (LONG)WK4_MAXBLOCKS * WK4_BLOCKROWS) return;
    while (st->rows_indexed <= abs) {
        LONG r = st->rows_indexed++;
        st->building[r % WK4_BLOCKROWS] = r == abs ? target : WK4_NONE;
        if (r % WK4_BLOCKROWS == WK4_BLOCKROWS - 1) wk4_store_block(st, so);
    }
}

} // namespace

// Row format (record 19): 0 byte sheet, 1 byte kind, 2 word row; kind 0 column entries from 4;
// kind 1 (length > 11) 4 byte format, 5 byte flags (bit 1 = format bit 7); kind 2 4 word sheet,
// 6 word row of the row whose formats are shared.
void wk4_build_index(WK4STATE* st, VWSOBLOCK* so) {
    st->index_built = TRUE;
    memset(st->building, 0xFF, sizeof st->building);
    st->scratch_block = -1;
    wk4_seek(st, st->rowfmt_pos);
    int prev_sheet = -1;
    LONG prev_abs = -1;
    for (;;) {
        WK4REC h = wk4_header(st);
        if (h.type == W4R_EOF || h.type == W4R_END) break;
        if (h.type == W4R_ROWFORMAT && h.len > 3) {
            int sheet = wk4_byte(st), kind = wk4_byte(st);
            WORD row = wk4_word(st);
            bool counts = sheet >= 0 && sheet <= st->last_sheet &&
                          row <= wk4_sheet_last_row(st, (WORD)sheet);
            DWORD target = WK4_NONE;
            if (counts && kind == 0) {
                target = h.start;
                counts = sheet >= prev_sheet;
            } else if (counts && kind == 2 && h.len >= 8) {
                WORD other_sheet = wk4_word(st), other_row = wk4_word(st);
                if (other_sheet < WK4_SHEETS)
                    target = wk4_entry(st, so, st->sheet_base[other_sheet] + other_row);
            } else if (counts && kind == 1 && h.len > 11) {
                int format = wk4_byte(st), flags = wk4_byte(st);
                st->sheet_format[sheet] = (BYTE)((flags & 2) << 6 | (format & 0x7F));
                WORD last = wk4_sheet_last_row(st, (WORD)sheet);
                counts = last > 0 && st->sheet_base[sheet] + last - 1 > prev_abs;
                row = (WORD)(last - 1);
            } else {
                counts = false;
            }
            if (counts) {
                LONG abs = st->sheet_base[sheet] + row;
                wk4_index_row(st, so, abs, target);
                prev_sheet = sheet;
                if (abs > prev_abs) prev_abs = abs;
            }
        }
        wk4_skip(st, h);
    }
    if (st->rows_indexed % WK4_BLOCKROWS) wk4_store_block(st, so);
}

// The column entries of the current absolute row from its row-format record: entries of 4
// bytes {format (bit 7 dropped), flags (bit 0 the style flag), style byte, bit 7 = a count byte
// follows}; the style number is bits 6-15 of the second and third bytes. Columns the record
// does not reach take no format and no alignment.
void wk4_load_row(WK4STATE* st, VWSOBLOCK* so) {
    DWORD pos = WK4_NONE;
    LONG abs = st->s.abs_row;
    if (st->has_rowfmt && abs >= 0 && abs < st->rows_indexed &&
        wk4_fetch_block(st, so, abs / WK4_BLOCKROWS))
        pos = st->sect.index[abs % WK4_BLOCKROWS];
    if (pos == st->loaded_pos) return;
    st->loaded_pos = pos;
    for (WK4COLFORMAT& c : st->cols) c = {WK4_NOFORMAT, WK4_NOALIGN, 0, 0};
    if (pos == WK4_NONE) return;
    wk4_seek(st, pos);
    WK4REC h = wk4_header(st);
    if (h.type != W4R_ROWFORMAT || h.len <= 3) return;
    wk4_pass(st, 1);
    if (wk4_byte(st) != 0) return;
    wk4_pass(st, 2);
    WORD col = 0;
    for (WORD left = (WORD)(h.len - 4); left >= 4 && col < WK4_COLUMNS; left = (WORD)(left - 4)) {
        int f = wk4_byte(st), flags = wk4_byte(st), style = wk4_byte(st), more = wk4_byte(st);
        if (f < 0 || flags < 0 || style < 0 || more < 0) return;
        WORD repeat = 0;
        if ((more & 0x80) && left > 4) {
            repeat = (WORD)wk4_byte(st);
            left = (WORD)(left - 1);
        }
        SHORT number = (SHORT)(WORD)(flags | style << 8) / 64;
        WK4COLFORMAT e = {(BYTE)(f & 0x7F), WK4_NOALIGN, (BYTE)(flags & 1), 0};
        if (number >= 0 && number < 256) {
            e.align = st->style_align[number];
            e.attr = st->style_attr[number];
        }
        for (WORD i = 0; i <= repeat && col < WK4_COLUMNS; ++i) st->cols[col++] = e;
    }
}
