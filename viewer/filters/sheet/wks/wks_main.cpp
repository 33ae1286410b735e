// KS89WKS, the filter of the WKS family (1-2-3 Release 1 and 2, Symphony, VP-Planner, Mosaic
// Twin, Quattro, Works for DOS and Windows): its id table, the open that finds the variant and
// scans the header, the announcement of a page with its columns, the read of a page's cells row by
// row, and its own Tell, Seek and Close.
#include "wks_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1401, VWCLASS_SPREADSHEET, "Lotus 1-2-3 Release 1"},
    {1402, VWCLASS_SPREADSHEET, "Lotus 1-2-3 Release 2"},
    {1400, VWCLASS_SPREADSHEET, "Symphony 1.0"},
    {1407, VWCLASS_SPREADSHEET, "MS Works Spreadsheet"},
    {1408, VWCLASS_SPREADSHEET, "VP-Planner"},
    {1409, VWCLASS_SPREADSHEET, "Mosaic Twin"},
    {1412, VWCLASS_SPREADSHEET, "Quattro"},
    {1411, VWCLASS_SPREADSHEET, "Quattro Pro"},
    {1428, VWCLASS_SPREADSHEET, "Quattro Pro 5.0"},
    {1416, VWCLASS_SPREADSHEET, "Generic WKS format"},
    {1418, VWCLASS_SPREADSHEET, "MS Works/Win Spreadsheet"},
    {1426, VWCLASS_SPREADSHEET, "MS Works/Win SS 3"},
    {1220, VWCLASS_SPREADSHEET, "MS Works/Win DB 3"},
    {1204, VWCLASS_DATABASE, "MS Works Database"},
    {1216, VWCLASS_SPREADSHEET, "MS Works/Win Database"},
    {1221, VWCLASS_SPREADSHEET, "MS Works/Win DB 4"},
    {1432, VWCLASS_SPREADSHEET, "MS Works/Win SS 4"},
};

void wks_release(WKSSTATE* st) {
    vw_global_free(&st->formats_handle);
    st->formats = nullptr;
    st->format_count = 0;
    vw_global_free(&st->pageindex_handle);
    st->pageindex = nullptr;
    st->pageindex_pages = st->pageindex_others = 0;
    if (st->r) VWIOBUFCLOSE(st->r);
    st->r = nullptr;
    if (st->stream) st->stream->Close(st->stream);
    st->stream = nullptr;
}

// The variant of the first record and the second's changes to it; false for no file of the
// family.
bool wks_variant(WKSSTATE* st) {
    WKSREC h = wks_header(st);
    WORD version = h.len >= 2 ? wks_word(st) : 0;
    if (h.type == WKR_BOF) {
        st->variant = WKS_LOTUS;
        if (version >= 0x404 && version <= 0x406) st->lics = TRUE;
        if (version == 0x5120) {
            st->variant = WKS_QUATTRO;
            st->quattro = TRUE;
        }
        if (version == 0x5121) {
            st->variant = WKS_QUATTRO5;
            st->quattro = TRUE;
        }
    } else if (h.type == WKR_WORKSDOS && version == 0) {
        st->variant = WKS_WORKSDOS;
    } else if (h.type == WKR_WINWORKS1 || h.type == WKR_WINWORKS2) {
        st->variant = WKS_WORKSWIN;
    } else {
        return false;
    }
    wks_skip(st);
    DWORD second = wks_tell(st);
    h = wks_header(st);
    WORD v = h.len == 2 ? wks_word(st) : 1;
    if (h.type == WKR_VPMARK && h.len == 2 && (v == 0 || v == 0xFFFF)) {
        st->variant = WKS_VPPLANNER;
        st->lics = FALSE;
    } else if (h.type == WKR_WORKSVAR && h.len == 2 && st->variant != WKS_WORKSWIN) {
        st->variant = (WORD)((st->variant & WKS_FIELDS) | WKS_WORKS);
        st->lics = FALSE;
    }
    st->def_width = (st->variant & WKS_WORKS) || st->variant == WKS_WORKSWIN ? 10 : 9;
    wks_seek(st, second);
    return true;
}

// A default width as the header gives it: 0 counts as 1, outside 0..255 the file is damaged.
SHORT wks_default_width(WKSSTATE* st, SHORT w) {
    if (w < 0 || w > 255) return VWERR_BADFORMAT;
    st->def_width = w ? (WORD)w : 1;
    return VWERR_OK;
}

// Narrows the column field of VP-Planner's split record to n columns; n below 1 keeps it.
void wks_split(WKSSTATE* st, SHORT n) {
    if (n < 1) return;
    WORD shift = 8;
    for (WORD p = 128; p >= 1; p = (WORD)(p / 2)) {
        if (p <= n) {
            st->col_mask = (WORD)(2 * p - 1);
            st->page_mask = (WORD)(0x8000 / (2 * p) - 1);
            st->page_shift = shift;
            return;
        }
        --shift;
    }
}

// The header up to the first cell record, the end of the cells or the end of the data.
SHORT wks_scan(WKSSTATE* st) {
    for (;;) {
        WKSREC h = wks_header(st);
        if (h.type == WKR_END || h.type == WKR_EOF) return VWERR_OK;
        if ((h.type >= WKR_INTEGER && h.type <= WKR_FORMULA) ||
            (h.type == WKR_WINNUMBER && st->variant == WKS_WORKSWIN)) {
            st->has_cells = TRUE;
            st->s.first_cell = h.start;
            return VWERR_OK;
        }
        switch (h.type) {
        case WKR_RANGE: {
            if (h.len != 8 && !(h.len == 12 && st->variant == WKS_QUATTRO5)) return VWERR_BADFORMAT;
            SHORT c0 = (SHORT)wks_word(st);
            wks_word(st);
            SHORT c1 = (SHORT)wks_word(st);
            if (c0 < 0 || c1 < 0) return VWERR_BADFORMAT;
            break;
        }
        case WKR_WINDOW1:
            if (h.len >= 31) {
                wks_dword(st);
                st->def_format = wks_byte(st);
                wks_byte(st);
                if (wks_default_width(st, (SHORT)wks_word(st)) != VWERR_OK) return VWERR_BADFORMAT;
            }
            break;
        case WKR_COLW1:
            if (h.len == 3 && !st->sym_nowidth && st->width_pos == WKS_NONE)
                st->width_pos = h.start;
            break;
        case WKR_NAME:
            if ((st->variant & WKS_FIELDS) && h.len == 24 && st->name_pos == WKS_NONE)
                st->name_pos = h.start;
            break;
        case WKR_SYMWINDOW:
            if ((h.len == 144 || h.len == 128) && !st->sym_window) {
                st->sym_window = TRUE;
                st->variant = WKS_SYMPHONY;
                BYTE b[107];
                if (vw_read_block(st->r, b, sizeof b) != sizeof b) return VWERR_BADFORMAT;
                st->def_format = b[20];
                SHORT w = (SHORT)kv_get16(b + 22);
                if (b[79] == 1) {
                    SHORT right = (SHORT)kv_get16(b + 103), left = (SHORT)kv_get16(b + 105);
                    LONG v = right == -1 ? 72 : right;
                    if (left != -1) v -= left;
                    w = (SHORT)(v > 255 ? 255 : v < -1 ? -1 : v);
                }
                if (wks_default_width(st, w) != VWERR_OK) return VWERR_BADFORMAT;
                if (h.len == 144) {
                    st->sym_nowidth = TRUE;
                    st->width_pos = WKS_NONE;
                }
            }
            break;
        case WKR_SPLIT:
            if (st->variant == WKS_VPPLANNER && h.len == 21 && wks_byte(st) == 11)
                wks_split(st, (SHORT)wks_word(st));
            break;
        case WKR_COLW96:
            if (h.len == 4 && wks_byte(st) == 8 && st->width_pos == WKS_NONE)
                st->width_pos = h.start;
            break;
        case WKR_PAGEINDEX:
        case WKR_PAGEENTRY:
            if (st->variant == WKS_QUATTRO5 && st->pageindex_pos == WKS_NONE)
                st->pageindex_pos = h.start;
            break;
        case WKR_PAGENAME:
            if (st->variant == WKS_QUATTRO5) {
                BYTE n = wks_byte(st);
                WORD got = (WORD)vw_read_block(st->r, st->page_name, n < WKS_PAGENAME ? n : WKS_PAGENAME);
                st->page_name[got] = 0;
            }
            break;
        case WKR_PAGEWIDTH:
            if (st->variant == WKS_QUATTRO5 && st->width_pos == WKS_NONE) st->width_pos = h.start;
            break;
        case WKR_WORKSLICS:
            if ((st->variant & WKS_WORKS) && h.len == 0) st->lics = TRUE;
            break;
        case WKR_WINSKIP:
            if (st->variant == WKS_WORKSWIN) {
                // Two words whose sum is skipped after them; a sum that would move back, or
                // one reaching past the end, ends the header as the end of the data does.
                LONG sum = (LONG)(SHORT)wks_word(st);
                sum += (SHORT)wks_word(st);
                if (sum < 0 || vw_ended(st->r)) return VWERR_OK;
                DWORD to = h.start + 8 + (DWORD)sum, size = vw_file_size(st->r);
                if (size != VWREC_NONE && to > size) return VWERR_OK;
                wks_seek(st, to);
                continue;
            }
            break;
        default: break;
        }
        wks_skip(st);
    }
}

// Quattro Pro 5.0's page-index block: the records from the first page-index record up to the
// end of the index (record 232) are counted, 216 as pages and 201 apart, and a block holds the
// position of each. The count stops at the end of the data, and after WKS_PAGEINDEXMAX records.
static SHORT wks_page_index(WKSSTATE* st) {
    if (st->pageindex_pos == WKS_NONE) return VWERR_OK;
    DWORD pages = 0, others = 0;
    wks_seek(st, st->pageindex_pos);
    for (;;) {
        WKSREC h = wks_header(st);
        if (h.type == WKR_END || h.type == WKR_PAGEINDEXEND) break;
        if (pages + others == WKS_PAGEINDEXMAX) break;
        if (h.type == WKR_PAGEENTRY) ++pages;
        else if (h.type == WKR_PAGEINDEX) ++others;
        wks_skip(st);
    }
    DWORD count = pages + others;
    if (!count) return VWERR_OK;
    BOOL made = FALSE;
    LPVOID p = nullptr;
    if (VWGLOBALALLOCLOCK(count * sizeof(DWORD), &st->pageindex_handle, &p, &made) != 0) {
        st->pageindex_handle = 0;
        return VWERR_NOMEMORY;
    }
    st->pageindex = (DWORD*)p;
    st->pageindex_pages = pages, st->pageindex_others = others;
    DWORD n = 0;
    wks_seek(st, st->pageindex_pos);
    while (n < count) {
        WKSREC h = wks_header(st);
        if (h.type == WKR_END) break;
        if (h.type == WKR_PAGEENTRY || h.type == WKR_PAGEINDEX) st->pageindex[n++] = h.start;
        wks_skip(st);
    }
    return VWERR_OK;
}

SHORT wks_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    WKSSTATE* st = (WKSSTATE*)state;
    memset(st, 0, sizeof *st);
    IOOBJ io = (IOOBJ)hFile;
    if (!io) return VWERR_FAIL;
    if (io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr) == IOERR_OK) {
        IOSPECNAMED spec = {io, "MN0"};
        IOOBJ stream = nullptr;
        if (io->Open(&stream, IOSPEC_SUBSTREAM, &spec, IOFLAG_READ) != IOERR_OK || !stream)
            return VWERR_NOSTREAM;
        st->stream = stream;
        io = stream;
    }
    if (info) {
        const VWIDENTRY* e = &k_ids[9];
        for (const VWIDENTRY& i : k_ids)
            if (i.wId == id) e = &i;
        info->wClass = e->bClass;
        info->wCharset = VWCHARSET_PC;
        lstrcpyn(info->szName, e->szName, sizeof info->szName);
    }
    st->r = VWIOBUFOPEN(io);
    if (!st->r) {
        wks_release(st);
        return VWERR_NOMEMORY;
    }
    // Without a window record numbers show in 1-2-3's own default, general.
    st->def_format = 0x71;
    st->col_mask = 255;
    st->page_mask = 127;
    st->page_shift = 8;
    st->width_pos = st->name_pos = st->pageindex_pos = WKS_NONE;
    st->index_page = -1;
    st->s.next_page = -1;
    wks_seek(st, 0);
    SHORT r = wks_variant(st) ? wks_scan(st) : VWERR_BADFORMAT;
    if (r == VWERR_OK && st->variant == WKS_WORKSWIN) {
        // Works for Windows labels are Windows ANSI.
        if (info) info->wCharset = VWCHARSET_ANSI;
        r = wks_column_formats(st);
    }
    if (r == VWERR_OK && st->variant == WKS_QUATTRO5) r = wks_page_index(st);
    if (r != VWERR_OK) {
        wks_release(st);
        return r;
    }
    wks_index_page(st, 0);
    return VWERR_OK;
}

// The widths of the column-width records from the first one: types 8 and 96, type 10 passed
// over between them.
void wks_widths(WKSSTATE* st, BYTE* width) {
    if (st->width_pos == WKS_NONE) return;
    wks_seek(st, st->width_pos);
    for (;;) {
        WKSREC h = wks_header(st);
        WORD col = 0xFFFF;
        BYTE w = 0;
        if (h.type == WKR_COLW1 && h.len == 3) {
            col = wks_word(st);
            w = wks_byte(st);
        } else if (h.type == WKR_COLW96 && h.len == 4 && wks_byte(st) == 8) {
            col = wks_word(st);
            w = wks_byte(st);
        } else if (h.type == WKR_PAGEWIDTH && st->variant == WKS_QUATTRO5 && h.len >= 3) {
            col = wks_word(st);
            w = wks_byte(st);
        } else if (h.type != WKR_COLW2) {
            return;
        }
        if (col < WKS_COLUMNS) width[col] = w;
        wks_skip(st);
    }
}

// The field names of the field-name records from the first one, up to the first cell.
void wks_field_names(WKSSTATE* st, char (*names)[WKS_FIELDNAME + 1]) {
    if (st->name_pos == WKS_NONE) return;
    wks_seek(st, st->name_pos);
    for (;;) {
        WKSREC h = wks_header(st);
        if (wks_is_end(st, h) || wks_is_cell(st, h.type)) return;
        if (h.type == WKR_NAME && h.len == 24) {
            char name[WKS_FIELDNAME + 1] = {};
            vw_read_block(st->r, name, WKS_FIELDNAME);
            WORD col = wks_word(st);
            if (col < WKS_COLUMNS) memcpy(names[col], name, sizeof name);
        }
        wks_skip(st);
    }
}

SHORT wks_section(VWHFILE, void* state) {
    WKSSTATE* st = (WKSSTATE*)state;
    WKSSAVE* s = &st->s;
    VWSOBLOCK* so = vw_so(state);
    if (!st->r) return -1;
    DWORD at = wks_tell(st);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_SPREADSHEET);
    if (st->index_page != s->page) wks_index_page(st, s->page);
    if (st->variant == WKS_QUATTRO5) {
        // The page name, or the page's letters.
        char name[WKS_PAGENAME + 1];
        if (st->page_name[0])
            memcpy(name, st->page_name, sizeof name);
        else
            vw_column_letters((WORD)s->page, name);
        so_call<SO_PUTSECTIONNAME>(so, name);
    }
    if (st->variant == WKS_QUATTRO || st->variant == WKS_QUATTRO5)
        so_call<SO_SETDATEBASE>(so, SODATEBASE_1899, 0);
    else if (st->variant == WKS_VPPLANNER)
        so_call<SO_SETDATEBASE>(so, SODATEBASE_1900, 0);
    else
        so_call<SO_SETDATEBASE>(so, SODATEBASE_1900, SODATEF_LEAP1900);
    if (s->page > st->high_page) st->high_page = s->page;
    BYTE width[WKS_COLUMNS];
    char names[WKS_COLUMNS][WKS_FIELDNAME + 1];
    memset(width, (BYTE)st->def_width, sizeof width);
    memset(names, 0, sizeof names);
    wks_widths(st, width);
    if (st->variant & WKS_FIELDS) wks_field_names(st, names);
    so_call<SO_STARTCELLINFO>(so);
    for (WORD c = 0; c <= s->last_col; ++c) {
        SOCOLUMNREC col = {};
        col.wSize = SOCOLUMN_SIZE;
        col.dwWidth = width[c];
        if (names[c][0])
            memcpy(col.szName, names[c], WKS_FIELDNAME);
        else
            vw_column_letters(c, col.szName);
        so_call<SO_PUTCOLUMNINFO>(so, &col);
    }
    so_call<SO_ENDCOLUMNINFO>(so);
    wks_seek(st, at);
    return 0;
}

// The end of a page: the next page's section, or the end of the file.
SHORT wks_end_of_page(WKSSTATE* st, VWSOBLOCK* so) {
    WKSSAVE* s = &st->s;
    if (s->next_page < 0) {
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        return -1;
    }
    s->page = (st->variant & (WKS_QUATTRO | WKS_QUATTRO5)) ? s->next_page : (SHORT)(s->page + 1);
    s->row = s->col = 0;
    wks_index_page(st, s->page);
    so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
    return -1;
}

// Cells in row order: the empty cells from the walk's position up to the next cell record (or
// the page's end) go to the chunk at once, as far as it takes them, and the walk moves past
// them. Over such a stretch a cell at a time changes nothing of the state but the walk's
// position. Cells in any other order go one at a time.
void wks_empty_run(WKSSTATE* st, VWSOBLOCK* so) {
    WKSSAVE* s = &st->s;
    if (!st->row_order) return;
    DWORD at = 0;
    if (wks_cell_at(st, s->col, s->row, &at)) return;
    DWORD width = (DWORD)s->last_col + 1;
    DWORD here = (DWORD)s->row * width + s->col;
    DWORD end = ((DWORD)s->last_row + 1) * width;
    if (s->position != WKS_NONE && s->next_row <= s->last_row) {
        DWORD next_col = s->next_col < width ? s->next_col : width;
        end = (DWORD)s->next_row * width + next_col;
    }
    vw_empty_cells(so, here, end, width, &s->row, &s->col);
}

// The cells of the page row by row, each column of the chunk's range given its cell or an empty
// one and a cell break.
SHORT wks_read(VWHFILE, void* state) {
    WKSSTATE* st = (WKSSTATE*)state;
    WKSSAVE* s = &st->s;
    VWSOBLOCK* so = vw_so(state);
    if (!st->r) return -1;
    BYTE range[4] = {0, 0, 0xFF, 0xFF};
    so_call<SO_GETINFO>(so, SOINFO_COLUMNS, range);
    WORD first = kv_get16(range), last = kv_get16(range + 2);
    bool any = false;
    for (WORD c = 0; c < WKS_COLUMNS; ++c) any = any || st->index_pos[c] != WKS_NONE;
    if (last < first || !any) return wks_end_of_page(st, so);
    // Empty stretches go to the chunk in runs where every column of the page is given.
    bool runs = first == 0 && last >= s->last_col;
    // Past the last row the column stands beyond the last column, so that a page reaching row
    // 65,535 ends there.
    while (s->row <= s->last_row && s->col <= s->last_col) {
        if (runs) wks_empty_run(st, so);
        WORD row = s->row, col = s->col;
        if (s->col < s->last_col)
            ++s->col;
        else if (s->row < s->last_row) {
            s->col = 0;
            ++s->row;
        } else {
            s->col = (WORD)(s->last_col + 1);
        }
        if (col < first || col > last) continue;
        DWORD at = 0;
        if (wks_cell_at(st, col, row, &at))
            wks_emit_cell(st, so, at);
        else
            wks_empty_cell(st, so);
        if (so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0) == 1) return 0;
    }
    return wks_end_of_page(st, so);
}

// The restart state holds the cursor of cells in row order already; the column cursors are
// rebuilt by Seek.
SHORT wks_tell_saved(VWHFILE, void*) {
    return 0;
}

// Back at a saved state: the column index of its page, the column cursors from each column's
// first cell (the walk moves them down to its row again); the row-order cursor is the state's.
SHORT wks_seek_saved(VWHFILE, void* state) {
    WKSSTATE* st = (WKSSTATE*)state;
    if (!st->r) return -1;
    WKSSAVE keep = st->s;
    if (st->index_page != st->s.page)
        wks_index_page(st, st->s.page);
    else
        wks_reset_cursors(st);
    st->s = keep;
    return 0;
}

// Frees what the open made; a second close, or one after a failed open, frees nothing.
SHORT wks_close(VWHFILE, void* state) {
    wks_release((WKSSTATE*)state);
    return 0;
}

} // namespace

// The pass-through shell with the filter's own Tell, Seek and Close.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = 0,
    .wSaveSize = sizeof(WKSSAVE),
    .wStateSize = sizeof(WKSSTATE),
    .wDynamicSize = 128,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "May  8 1995",
    .pBuildTime = "10:31:17",
    .Open = wks_open,
    .Section = wks_section,
    .Read = wks_read,
    .Tell = wks_tell_saved,
    .Seek = wks_seek_saved,
    .Close = wks_close,
};

W16_MODULE_DEF = {.name = "KS89WKS", .ordinals = vw_shell_ordinals};
