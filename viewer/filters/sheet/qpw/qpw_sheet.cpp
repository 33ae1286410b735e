// The sheets of the Quattro Pro for Windows filter: the sheet header and its columns when the
// section is announced, the per-column index of the cells (stored column by column) with its
// cursors, the walk that gives the cells row by row within the chunk's columns, and the end of a
// sheet that leads to the next sheet, the graphs or the end of the file.
#include "qpw_private.h"

namespace {

bool qpw_is_cell(WORD type) {
    return type >= QPR_BLANK && type <= QPR_FORMULA;
}

// Record 907: its body and as many further steps of 65,536 bytes as it takes to reach the 802
// record after it; a step that would leave the file ends the search.
BOOL qpw_pass_object(QPWSTATE* st, WORD len) {
    if (!qpw_skip(st, len)) return FALSE;
    for (;;) {
        WORD next = qpw_word(st);
        if (vw_ended(st->r)) return FALSE;
        if (next == QPR_OBJECTEND) {
            qpw_seek(st, qpw_tell(st) - 2);
            return TRUE;
        }
        if (!qpw_skip(st, 65534)) return FALSE;
    }
}

// The header records of the sheet from its 202 record up to its extent (150). Answers -1 at the
// end of the file; fills the name, the default width and the first column-width record.
SHORT qpw_sheet_header(QPWSTATE* st, char* name, LONG* def_width, DWORD* width_pos) {
    QPWSAVE* s = &st->s;
    for (;;) {
        WORD len = 0;
        DWORD at = qpw_tell(st);
        WORD type = qpw_header(st, &len);
        DWORD body = qpw_tell(st);
        switch (type) {
        case QPR_END: return -1;
        case QPR_DEFWIDTH: {
            LONG w = ((LONG)(SHORT)qpw_word(st) + 72) / 144;
            *def_width = w < 0 ? 0 : w;
            break;
        }
        case QPR_SHEETNAME: {
            WORD n = 0;
            for (; n < QPW_SHEETNAME - 1 && n < len; ++n) {
                int c = VWIOGETC(st->r);
                if (c <= 0) break;
                name[n] = (char)c;
            }
            name[n] = 0;
            break;
        }
        case QPR_EXTENT: {
            DWORD rows = 0;
            for (WORD k = 0; k + 6 <= len; k = (WORD)(k + 6)) {
                WORD col = qpw_word(st);
                qpw_word(st);
                WORD row = qpw_word(st);
                if (vw_ended(st->r)) return -1;
                // Column bytes of cells reach 255 at the most; so does the column index.
                if (col > QPW_COLUMNS - 1) col = QPW_COLUMNS - 1;
                if (col > s->last_col) s->last_col = col;
                if ((DWORD)row + 1 > rows) rows = (DWORD)row + 1;
            }
            s->rows = (WORD)(rows > 0xFFFF ? 0xFFFF : rows);
            qpw_seek(st, body + len);
            return 0;
        }
        case QPR_SHEET:
            s->sheet = qpw_byte(st);
            strcpy(name, "Sheet ");
            vw_column_letters(s->sheet, name + 6);
            break;
        case QPR_COLWIDTH:
            if (!*width_pos) *width_pos = at;
            break;
        case QPR_OBJECT:
            if (!qpw_pass_object(st, len)) return -1;
            continue;
        default: break;
        }
        qpw_seek(st, body + len);
    }
}

// The widths of the columns: the default, or that of the 216 record naming the column; the
// records follow each other in column order from the first.
void qpw_columns(QPWSTATE* st, VWSOBLOCK* so, LONG def_width, DWORD width_pos) {
    QPWSAVE* s = &st->s;
    DWORD next_pos = width_pos;
    LONG next_col = -1;
    WORD next_len = 0;
    if (width_pos) {
        qpw_seek(st, width_pos);
        qpw_header(st, &next_len);
        next_col = qpw_word(st);
    }
    for (WORD c = 0; c <= s->last_col; ++c) {
        SOCOLUMNREC col = {};
        col.wSize = SOCOLUMN_SIZE;
        col.dwWidth = (DWORD)def_width;
        if (next_col == c) {
            qpw_seek(st, next_pos + 6);
            col.dwWidth = (DWORD)(((qpw_word(st) & 0x3FFF) + 72) / 144);
            next_pos += 4 + (DWORD)next_len;
            qpw_seek(st, next_pos);
            WORD type = qpw_header(st, &next_len);
            next_col = type == QPR_COLWIDTH ? (LONG)qpw_word(st) : -1;
        }
        vw_column_letters(c, col.szName);
        so_call<SO_PUTCOLUMNINFO>(so, &col);
        st->col_index[c] = 0;
        st->cursor[c].pos = 0;
        st->cursor[c].next_row = 0;
    }
    so_call<SO_ENDCOLUMNINFO>(so);
}

// Reads a cell head at the reader: type, length, column byte, a byte, row word.
void qpw_cell_head(QPWSTATE* st, WORD* type, WORD* len, WORD* col, WORD* row) {
    *type = qpw_header(st, len);
    *col = qpw_byte(st);
    qpw_byte(st);
    *row = qpw_word(st);
}

// Finds the cell at (col, row) of the current sheet from the column's cursor or its first cell;
// answers its type and length, the reader just after its row word, or QPR_END for none.
WORD QPWFINDCELL(QPWSTATE* st, WORD col, WORD row, WORD* len) {
    QPWCURSOR* k = &st->cursor[col];
    DWORD pos = k->pos && k->next_row <= row ? k->pos : st->col_index[col];
    qpw_seek(st, pos);
    WORD type = 0, c = 0, r = 0;
    qpw_cell_head(st, &type, len, &c, &r);
    while (c == col && r<row&& * len> 4 && type != QPR_END) {
        pos += 4 + (DWORD)*len;
        qpw_seek(st, pos);
        qpw_cell_head(st, &type, len, &c, &r);
    }
    if (c != col || r != row || type == QPR_END) return QPR_END;
    k->pos = pos + 4 + (DWORD)*len;
    k->next_row = (WORD)(row + 1);
    return type;
}

// The cell at the walk's position, the walk's next position, and the cell's break; at the end of
// the sheet its end too. Answers non-zero when the walk must stop.
SHORT QPWNEXTCELL(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    WORD len = 0;
    WORD type = QPR_END;
    if (st->col_index[s->col]) {
        st->r = qpw_column_reader(st, s->col);
        type = QPWFINDCELL(st, s->col, s->row, &len);
    }
    WORD style = 0;
    if (qpw_is_cell(type)) style = (WORD)((qpw_word(st) & 0x7FF8) >> 3);
    switch (type) {
    case QPR_INTEGER: QPWINTEGERCELL(st, so, style); break;
    case QPR_NUMBER: QPWNUMBERCELL(st, so, style); break;
    case QPR_LABEL: QPWLABELCELL(st, so, style, len); break;
    case QPR_FORMULA: QPWFORMULACELL(st, so, style, len); break;
    default: qpw_empty_cell(st, so); break;
    }
    st->r = st->main;
    bool end = false;
    if (s->col < st->last_emit) {
        ++s->col;
    } else {
        s->col = st->chunk_first;
        ++s->row;
        end = s->row >= s->rows;
    }
    SHORT r = (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0);
    if (end && r == 0) {
        QPWENDSHEET(st, so);
        return 1;
    }
    return r;
}

} // namespace

// From the sheet's first cell up to its 203 record, a column above the last or the end of the
// file: each column's first cell record. The record where it stopped ends the cell data.
void qpw_build_index(QPWSTATE* st) {
    QPWSAVE* s = &st->s;
    for (WORD c = 0; c <= s->last_col && c < QPW_COLUMNS; ++c) {
        st->col_index[c] = 0;
        st->cursor[c].pos = 0;
        st->cursor[c].next_row = 0;
    }
    qpw_seek(st, s->first_cell);
    for (;;) {
        DWORD at = qpw_tell(st);
        WORD len = 0;
        WORD type = qpw_header(st, &len);
        if (type == QPR_ENDSHEET || type == QPR_END) {
            s->cells_end = at;
            break;
        }
        if (qpw_is_cell(type)) {
            WORD col = qpw_byte(st);
            if (col > s->last_col) {
                s->cells_end = at;
                break;
            }
            if (!st->col_index[col]) st->col_index[col] = at;
        }
        qpw_seek(st, at + 4 + len);
    }
    st->index_first = s->first_cell;
    st->index_last_col = s->last_col;
}

bool qpw_index_current(const QPWSTATE* st) {
    return st->index_first == st->s.first_cell && st->index_last_col == st->s.last_col;
}

// Announces the sheet at the reader: its header, its name, its columns and its index; the reader
// is left at its first cell.
SHORT QPWBEGINSHEET(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    s->row = s->col = 0;
    s->last_col = 0;
    s->rows = 0;
    LONG def_width = 9;
    DWORD width_pos = 0;
    char name[QPW_SHEETNAME + 8] = "";
    if (qpw_sheet_header(st, name, &def_width, &width_pos) != 0) {
        // A read that comes all the same ends the file: the cell data ends at its end.
        s->cells_end = 0xFFFFFFFF;
        s->chart_cur = s->chart_count;
        return -1;
    }
    so_call<SO_PUTSECTIONNAME>(so, name);
    so_call<SO_STARTCELLINFO>(so);
    // The first cell record, or for a sheet without one the position after the header. The
    // sheet's end and the next sheet end the search, so an empty sheet takes no cells of another.
    DWORD after = qpw_tell(st);
    s->first_cell = after;
    for (;;) {
        DWORD at = qpw_tell(st);
        WORD len = 0;
        WORD type = qpw_header(st, &len);
        if (qpw_is_cell(type)) {
            s->first_cell = at;
            break;
        }
        if (type == QPR_NOCELLS || type == QPR_ENDSHEET || type == QPR_SHEET || type == QPR_END)
            break;
        qpw_seek(st, at + 4 + len);
    }
    st->sheet_first[s->sheet] = s->first_cell;
    qpw_columns(st, so, def_width, width_pos);
    qpw_build_index(st);
    qpw_seek(st, s->first_cell);
    return 0;
}

// After the sheet's cell data: the next sheet's 202 record ends the section, a record of the
// group after the sheets or the end of the file the sheets (the graphs follow when there are).
SHORT QPWENDSHEET(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    s->row = s->rows;
    qpw_seek(st, s->cells_end);
    for (;;) {
        DWORD at = qpw_tell(st);
        WORD len = 0;
        WORD type = qpw_header(st, &len);
        if (type == QPR_SHEET) {
            qpw_seek(st, at);
            return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
        }
        if (type == QPR_END || qpw_after_sheets(type)) {
            qpw_seek(st, at);
            if (s->chart_cur < s->chart_count) {
                st->sect.type = SOSECT_VECTOR;
                return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
            }
            return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        }
        qpw_seek(st, at + 4 + len);
    }
}

// The cells of the chunk's columns, row by row, until a break stops the walk.
SHORT qpw_read_sheet(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    if (s->row >= s->rows) return QPWENDSHEET(st, so);
    SOCOLRANGE range = {0, 0xFFFF};
    so_call<SO_GETINFO>(so, SOINFO_COLUMNS, &range);
    WORD first = range.wFirst > QPW_COLUMNS - 1 ? QPW_COLUMNS - 1 : range.wFirst;
    WORD last = range.wLast > QPW_COLUMNS - 1 ? QPW_COLUMNS - 1 : range.wLast;
    if (last < first) {
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        return 0;
    }
    st->chunk_first = first;
    st->last_emit = last < s->last_col ? last : s->last_col;
    if (st->last_emit < first) return QPWENDSHEET(st, so);
    if (s->col < first) s->col = first;
    if (s->col > st->last_emit) {
        s->col = first;
        if (++s->row >= s->rows) return QPWENDSHEET(st, so);
    }
    if (!qpw_index_current(st)) qpw_build_index(st);
    while (s->row < s->rows && QPWNEXTCELL(st, so) == 0) {
    }
    return 0;
}
