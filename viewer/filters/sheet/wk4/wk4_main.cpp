// KS89WK4, the filter of 1-2-3 Release 3 and Release 4/5 worksheet files: its ids, the open that
// checks the first record and reads the header, the announcement of a sheet (name, date base,
// columns and widths, the row index on the first) or of a chart, the read of a sheet's cells row
// by row with the column entries of each row, the chart sections, and its own Tell and Seek.
#include "wk4_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1403, VWCLASS_SPREADSHEET, "Lotus 1-2-3 Release 3"},
    {1421, VWCLASS_SPREADSHEET, "Lotus 1-2-3 Windows Release 4 or 5"},
};

// Beginning of file (record 0, 26 bytes): 0 word version (0x1000 or 0x1002), 8 word last row,
// 10 byte last sheet, 11 byte last column, 16 byte the default character group, 17 byte flags
// (bit 2: sheet 0's default format for every sheet).
SHORT wk4_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    WK4STATE* st = (WK4STATE*)state;
    memset(st, 0, sizeof *st);
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    if (!r || !r->io) return VWERR_FAIL;
    if (info) {
        const VWIDENTRY* e = id == k_ids[1].wId ? &k_ids[1] : &k_ids[0];
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, e->szName, sizeof info->szName);
        st->wk4_mode = id == k_ids[1].wId;
    }
    st->io = r->io;
    st->first_cell = WK4_NONE;
    st->widths_pos = st->chartdata_pos = st->rowfmt_pos = WK4_NONE;
    st->loaded_pos = WK4_NONE;
    st->scratch_block = -1;
    st->high_sheet = -1;
    st->s.sect_type = SOSECT_SPREADSHEET;
    memset(st->sheet_format, WK4_NOFORMAT, sizeof st->sheet_format);
    memset(st->sheet_width, 9, sizeof st->sheet_width);
    memset(st->style_align, WK4_NOALIGN, sizeof st->style_align);
    for (WK4COLFORMAT& c : st->cols) c = {WK4_NOFORMAT, WK4_NOALIGN, 0, 0};
    wk4_seek(st, 0);
    WK4REC h = wk4_header(st);
    BYTE b[26];
    for (BYTE& v : b) v = (BYTE)wk4_byte(st);
    WORD version = kv_get16(b);
    if (h.type != W4R_BOF || h.len != 26 || (version != 0x1000 && version != 0x1002))
        return VWERR_BADFORMAT;
    st->last_row = kv_get16(b + 8);
    st->last_sheet = b[10];
    st->last_col = b[11];
    st->group = b[16];
    st->one_format = (b[17] & 4) != 0;
    SHORT result = wk4_scan(st);
    if (result != VWERR_OK) {
        vw_global_free(&st->charts_handle);
        st->charts_ptr = nullptr;
        return result;
    }
    wk4_seek(st, st->first_cell);
    return VWERR_OK;
}

// A chart section: a white box of 8 x 6 inches with nothing drawn in it yet.
void wk4_chart_section(WK4STATE* st, VWSOBLOCK* so) {
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_VECTOR);
    SOVECTORHEADER h = {SOVECTORHEADER_SIZE, 0, 0, 8000, 6000, 1000, 1000, SOVH_GATHERPALETTE,
                        0x00FFFFFF};
    so_call<SO_PUTVECTORHEADER>(so, &h);
    ++st->s.chart;
    st->s.phase = 0;
}

SHORT wk4_section(VWHFILE, void* state) {
    WK4STATE* st = (WK4STATE*)state;
    WK4SAVE* s = &st->s;
    VWSOBLOCK* so = vw_so(state);
    if (!st->io) return -1;
    if (s->sect_type == SOSECT_VECTOR) {
        wk4_chart_section(st, so);
        return 0;
    }
    DWORD at = wk4_tell(st);
    WORD sheet = (WORD)s->sheet & 0xFF;
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_SPREADSHEET);
    wk4_sheet_name(st, (SHORT)sheet, st->sect.name);
    so_call<SO_PUTSECTIONNAME>(so, st->sect.name);
    so_call<SO_SETDATEBASE>(so, SODATEBASE_1900, SODATEF_LEAP1900);
    if (s->sheet > st->high_sheet) st->high_sheet = s->sheet;
    WORD last = wk4_sheet_last_col(st, sheet);
    BYTE width[WK4_COLUMNS];
    memset(width, st->sheet_width[sheet], sizeof width);
    wk4_sheet_widths(st, (SHORT)sheet, width);
    so_call<SO_STARTCELLINFO>(so);
    for (WORD c = 0; c <= last; ++c) {
        SOCOLUMNREC col = {};
        col.wSize = SOCOLUMN_SIZE;
        col.dwWidth = width[c];
        vw_column_letters(c, col.szName);
        so_call<SO_PUTCOLUMNINFO>(so, &col);
    }
    so_call<SO_ENDCOLUMNINFO>(so);
    if (st->has_rowfmt && !st->index_built) wk4_build_index(st, so);
    wk4_seek(st, at);
    return 0;
}

// Finds the next cell record of the current sheet at or after the walk's position within the
// chunk's columns: the reader is left at its start and its address noted; FALSE at the end of
// the sheet's cells (the reader then at the later sheet's first cell or the end record). A cell
// below the sheet's last row (record 0, or its dimensions record) lies outside the sheet and is
// passed over as one past its last column is: the walk never comes to it, and would otherwise give
// millions of empty cells on the way.
BOOL wk4_find(WK4STATE* st, WORD first, WORD last) {
    WK4SAVE* s = &st->s;
    WORD last_row = wk4_sheet_last_row(st, (WORD)s->sheet & 0xFF);
    for (;;) {
        WK4REC h = wk4_header(st);
        if (h.type == W4R_END) return FALSE;
        if (h.type == W4R_EOF && h.len == 0) {
            wk4_seek(st, h.start);
            return FALSE;
        }
        if (h.type >= W4R_ERROR20 && h.type <= W4R_TEXTRESULT && h.len >= 4) {
            WORD row = wk4_word(st);
            int sheet = wk4_byte(st), col = wk4_byte(st);
            if (sheet == s->sheet &&
                ((row == s->row && col >= s->col) || (row > s->row && col >= first)) &&
                col <= last && row <= last_row) {
                wk4_seek(st, h.start);
                s->next_row = row;
                s->next_col = (WORD)col;
                return TRUE;
            }
            if (sheet > s->sheet) {
                wk4_seek(st, h.start);
                return FALSE;
            }
        }
        wk4_skip(st, h);
    }
}

// The end of a sheet's cells: on to the next sheet, or to the charts, or the end of the file.
SHORT wk4_end_sheet(WK4STATE* st, VWSOBLOCK* so, WORD kind) {
    WK4SAVE* s = &st->s;
    if (kind == SOBRK_SECTION) {
        ++s->sheet;
        s->row = s->col = 0;
        s->abs_row = st->sheet_base[s->sheet & 0xFF];
        if (s->sheet > st->high_sheet) wk4_find(st, 0, WK4_COLUMNS - 1);
    } else if (s->chart < s->charts) {
        s->sect_type = SOSECT_VECTOR;
        s->phase = 0;
        kind = SOBRK_SECTION;
    }
    so_call<SO_PUTBREAK>(so, kind, 0);
    return -1;
}

// The column entries of the walk's row, the reader left where it stood.
void wk4_row_entries(WK4STATE* st, VWSOBLOCK* so) {
    if (!st->has_rowfmt) return;
    DWORD at = wk4_tell(st);
    wk4_load_row(st, so);
    wk4_seek(st, at);
}

SHORT wk4_read_chart(WK4STATE* st, VWSOBLOCK* so);

SHORT wk4_read(VWHFILE, void* state) {
    WK4STATE* st = (WK4STATE*)state;
    WK4SAVE* s = &st->s;
    VWSOBLOCK* so = vw_so(state);
    if (!st->io) return -1;
    if (s->sect_type == SOSECT_VECTOR) return wk4_read_chart(st, so);
    SOCOLRANGE range = {0, 0xFFFF};
    so_call<SO_GETINFO>(so, SOINFO_COLUMNS, &range);
    if (st->has_rowfmt) {
        // The saved block again, the entries of the saved row.
        st->held_valid = FALSE;
        wk4_fetch_block(st, so, s->block);
        st->loaded_pos = WK4_NONE - 1;
        wk4_row_entries(st, so);
    }
    WORD kind = s->sheet < (SHORT)st->last_sheet ? SOBRK_SECTION : SOBRK_EOF;
    WORD last_col = wk4_sheet_last_col(st, (WORD)s->sheet & 0xFF);
    WORD first = range.wFirst, last = range.wLast < WK4_COLUMNS ? range.wLast : WK4_COLUMNS - 1;
    if (first > last || first > last_col) return wk4_end_sheet(st, so, kind);
    // Whether the reader stands at the start of the cell found, not yet read: while the walk
    // has not passed that cell a find would come to it again, so the empty cells before it need
    // none (a cell far down the sheet would otherwise read its record again for each of millions
    // of empty cells).
    bool found = false;
    for (;;) {
        if (s->col > last_col) return wk4_end_sheet(st, so, kind);
        bool emitted = false;
        if (s->col >= first && s->col <= last) {
            bool ahead = found && (s->row < s->next_row ||
                                   (s->row == s->next_row && s->col <= s->next_col));
            if (!ahead && !wk4_find(st, first, last)) return wk4_end_sheet(st, so, kind);
            found = true;
            if (s->next_row == s->row && s->next_col == s->col) {
                wk4_cell(st, so);
                found = false;
            } else {
                wk4_empty_cell(st, so);
            }
            emitted = true;
        }
        if (s->col < last_col) {
            ++s->col;
        } else if (s->row == 0xFFFF) {
            // Row 65,535 is the last a word holds: the sheet ends after it.
            s->col = (WORD)(last_col + 1);
        } else {
            s->col = 0;
            ++s->row;
            ++s->abs_row;
            wk4_row_entries(st, so);
        }
        if (emitted && so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0) == 1) return 0;
    }
}

// The current reading position into the save data.
SHORT wk4_tell_saved(VWHFILE, void* state) {
    WK4STATE* st = (WK4STATE*)state;
    st->s.position = wk4_tell(st);
    return 0;
}

SHORT wk4_seek_saved(VWHFILE, void* state) {
    WK4STATE* st = (WK4STATE*)state;
    if (!st->io) return -1;
    return wk4_seek(st, st->s.position);
}

} // namespace

// Draws the current chart: nothing is drawn into its box, and the chunk is never full.
extern "C" W16EXPORT SHORT CHARTDONE(WK4STATE* st) {
    st->s.phase = 3;
    return 0;
}

namespace {

SHORT wk4_read_chart(WK4STATE* st, VWSOBLOCK* so) {
    while (st->s.phase <= 2)
        if (CHARTDONE(st) != 0) return 0;
    if (st->s.chart < st->s.charts) {
        st->s.phase = 0;
        so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
    } else {
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
    }
    return -1;
}

} // namespace

// The buffered shell with section data; the close frees the chart-position block.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED | VWSHELL_SECTIONDATA | VWSHELL_CLOSEBLOCK,
    .wSaveSize = sizeof(WK4SAVE),
    .wStateSize = sizeof(WK4STATE),
    .wDynamicSize = 486,
    .wUserSaveSize = WK4_USERSIZE,
    .wSectionSaveSize = WK4_SECTIONSIZE,
    .wCloseBlock = offsetof(WK4STATE, charts_handle),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "May  8 1995",
    .pBuildTime = "10:29:55",
    .Open = wk4_open,
    .Section = wk4_section,
    .Read = wk4_read,
    .Tell = wk4_tell_saved,
    .Seek = wk4_seek_saved,
};

extern "C" const W16ORDINAL wk4_ordinals[] = {
    VW_SHELL_ORDINAL_ROWS, {1, "CHARTDONE", W16_PROC(CHARTDONE)}, {0}};

W16_MODULE_DEF = {.name = "KS89WK4", .ordinals = wk4_ordinals};
