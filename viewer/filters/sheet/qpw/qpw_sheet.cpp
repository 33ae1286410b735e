// The sheets of the Quattro Pro for Windows filter: the sheet header and its columns when the
// section is announced, the per-column index of the cells (stored column by column) with its
// cursors, the walk that gives the cells row by row within the chunk's columns, and the end of a
// sheet that leads to the next sheet, the graphs or the end of the file.
#include "qpw_private.h"

namespace {

// The reader of a column, made as the walk first needs it; the file's reader when none can be
// made.
VWBUFREADER* qpw_column_reader(QPWSTATE* st, WORD col) {
    if (!st->col_reader[col]) st->col_reader[col] = VWIOBUFOPEN(st->q.main->io);
    return st->col_reader[col] ? st->col_reader[col] : st->q.main;
}

// Reads a cell head at the reader: type, length, column byte, a byte, row word.
void qpw_cell_head(QPWSTATE* st, WORD* type, WORD* len, WORD* col, WORD* row) {
    *type = qpw_header(&st->q, len);
    *col = qpw_byte(&st->q);
    qpw_byte(&st->q);
    *row = qpw_word(&st->q);
}

// Finds the cell at (col, row) of the current sheet from the column's cursor or its first cell;
// answers its type and length, the reader just after its row word, or QPR_END for none.
WORD QPWFINDCELL(QPWSTATE* st, WORD col, WORD row, WORD* len) {
    QPWCURSOR* k = &st->cursor[col];
    DWORD pos = k->pos && k->next_row <= row ? k->pos : st->col_index[col];
    qpw_seek(&st->q, pos);
    WORD type = 0, c = 0, r = 0;
    qpw_cell_head(st, &type, len, &c, &r);
    while (c == col && r<row&& * len> 4 && type != QPR_END) {
        pos += 4 + (DWORD)*len;
        qpw_seek(&st->q, pos);
        qpw_cell_head(st, &type, len, &c, &r);
    }
    if (c != col || r != row || type == QPR_END) return QPR_END;
    k->pos = pos + 4 + (DWORD)*len;
    k->next_row = (WORD)(row + 1);
    return type;
}

#define QPW_NOROW 0x10000ul

// From the record at pos on, as QPWFINDCELL passes the column's records: the row of the first
// record of column col at or after row, QPW_NOROW where the column's records end before one.
DWORD qpw_first_row_from(QPWSTATE* st, DWORD pos, WORD col, DWORD row) {
    qpw_seek(&st->q, pos);
    WORD type = 0, len = 0, c = 0, r = 0;
    qpw_cell_head(st, &type, &len, &c, &r);
    while (c == col && r < row && len > 4 && type != QPR_END) {
        pos += 4 + (DWORD)len;
        qpw_seek(&st->q, pos);
        qpw_cell_head(st, &type, &len, &c, &r);
    }
    return c == col && type != QPR_END && r >= row ? r : QPW_NOROW;
}

// The first row at or after row where QPWFINDCELL finds a cell of column col while no cell is
// found in between (so no cursor moves): rows below the cursor's are looked for from the
// column's first cell, the others from the cursor. QPW_NOROW for none.
DWORD qpw_next_cell_row(QPWSTATE* st, WORD col, DWORD row) {
    if (!st->col_index[col]) return QPW_NOROW;
    const QPWCURSOR* k = &st->cursor[col];
    st->q.r = qpw_column_reader(st, col);
    DWORD found = QPW_NOROW;
    if (!k->pos || row < k->next_row) {
        found = qpw_first_row_from(st, st->col_index[col], col, row);
        if (k->pos && found >= k->next_row) found = QPW_NOROW;
    }
    if (found == QPW_NOROW && k->pos)
        found = qpw_first_row_from(st, k->pos, col, row > k->next_row ? row : k->next_row);
    st->q.r = st->q.main;
    return found;
}

// The empty cells from the walk's position up to the next cell any column of the chunk holds (or
// the end of the walk's rows) go to the chunk at once, as far as it takes them, and the walk moves
// past them: over such a stretch a cell at a time finds nothing, so it moves no cursor and no
// read of the file's own reader, and changes nothing of the state but the walk's position.
void qpw_empty_run(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    DWORD width = (DWORD)st->last_emit - st->chunk_first + 1;
    DWORD rows = qpw_walk_rows(st);
    DWORD here = (DWORD)s->row * width + (s->col - st->chunk_first);
    DWORD end = rows * width;
    // The rest of the row first: a cell there ends the stretch, and most often at once.
    for (WORD c = s->col; c <= st->last_emit; ++c) {
        DWORD row = qpw_next_cell_row(st, c, s->row);
        if (row == s->row) {
            end = here + (c - s->col);
            break;
        }
        if (row < rows && row * width + (c - st->chunk_first) < end)
            end = row * width + (c - st->chunk_first);
    }
    // Else the columns before the walk's, from the next row on.
    if (end > (DWORD)(s->row + 1) * width)
        for (WORD c = st->chunk_first; c < s->col; ++c) {
            DWORD row = qpw_next_cell_row(st, c, (DWORD)s->row + 1);
            if (row < rows && row * width + (c - st->chunk_first) < end)
                end = row * width + (c - st->chunk_first);
        }
    WORD minor = (WORD)(s->col - st->chunk_first);
    vw_empty_cells(so, here, end, width, &s->row, &minor);
    s->col = (WORD)(st->chunk_first + minor);
}

// The cell at the walk's position, the walk's next position, and the cell's break; at the end of
// the sheet its end too. Answers non-zero when the walk must stop; empty says whether the cell
// was empty.
SHORT QPWNEXTCELL(QPWSTATE* st, VWSOBLOCK* so, bool* empty) {
    QPWSAVE* s = &st->s;
    WORD len = 0;
    WORD type = QPR_END;
    if (st->col_index[s->col]) {
        st->q.r = qpw_column_reader(st, s->col);
        type = QPWFINDCELL(st, s->col, s->row, &len);
    }
    WORD style = 0;
    if (qpw_is_cell(type)) style = (WORD)((qpw_word(&st->q) & 0x7FF8) >> 3);
    switch (type) {
    case QPR_INTEGER: QPWINTEGERCELL(&st->q, so, style); break;
    case QPR_NUMBER: QPWNUMBERCELL(&st->q, so, style); break;
    case QPR_LABEL: QPWLABELCELL(&st->q, so, style, len); break;
    case QPR_FORMULA: QPWFORMULACELL(&st->q, so, style, len); break;
    default: qpw_empty_cell(&st->q, so); break;
    }
    *empty = !qpw_is_cell(type);
    st->q.r = st->q.main;
    bool end = false;
    if (s->col < st->last_emit) {
        ++s->col;
    } else {
        s->col = st->chunk_first;
        ++s->row;
        end = s->row >= qpw_walk_rows(st);
    }
    SHORT r = (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0);
    if (end && r == 0) {
        QPWENDSHEET(st, so);
        return 1;
    }
    return r;
}

} // namespace

void qpw_release_readers(QPWSTATE* st) {
    for (VWBUFREADER*& r : st->col_reader) {
        if (r) VWIOBUFCLOSE(r);
        r = nullptr;
    }
    st->q.r = st->q.main;
}

// From the sheet's first cell up to its 203 record, a column above the last or the end of the
// file: each column's first cell record, and the rows up to the last cell's. The record where
// it stopped ends the cell data.
void qpw_build_index(QPWSTATE* st) {
    QPWSAVE* s = &st->s;
    for (WORD c = 0; c <= s->last_col && c < QPW_COLUMNS; ++c) {
        st->col_index[c] = 0;
        st->cursor[c].pos = 0;
        st->cursor[c].next_row = 0;
    }
    st->index_rows = 0;
    qpw_seek(&st->q, s->first_cell);
    for (;;) {
        DWORD at = qpw_tell(&st->q);
        WORD len = 0;
        WORD type = qpw_header(&st->q, &len);
        if (type == QPR_ENDSHEET || type == QPR_END) {
            s->cells_end = at;
            break;
        }
        if (qpw_is_cell(type)) {
            WORD col = qpw_byte(&st->q);
            if (col > s->last_col) {
                s->cells_end = at;
                break;
            }
            qpw_byte(&st->q);
            DWORD row = qpw_word(&st->q);
            if (row + 1 > st->index_rows) st->index_rows = row + 1;
            if (!st->col_index[col]) st->col_index[col] = at;
        }
        qpw_seek(&st->q, at + 4 + len);
    }
    st->index_first = s->first_cell;
    st->index_last_col = s->last_col;
}

// The rows the walk gives: those of the sheet up to the last row that holds a cell (the rows
// after it are empty, however many the sheet's extent claims).
WORD qpw_walk_rows(const QPWSTATE* st) {
    DWORD rows = st->index_rows < st->s.rows ? st->index_rows : st->s.rows;
    return (WORD)rows;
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
    QPWSHEETHEAD h;
    SHORT res = qpw_sheet_header(&st->q, &h);
    s->sheet = h.sheet;
    s->last_col = h.last_col;
    s->rows = h.rows;
    if (res != 0) {
        // A read that comes all the same ends the file: the cell data ends at its end.
        s->cells_end = 0xFFFFFFFF;
        s->chart_cur = s->chart_count;
        return -1;
    }
    so_call<SO_PUTSECTIONNAME>(so, h.name);
    so_call<SO_STARTCELLINFO>(so);
    s->first_cell = qpw_first_cell(&st->q);
    st->sheet_first[s->sheet] = s->first_cell;
    qpw_columns(&st->q, so, &h, (WORD)(s->last_col + 1));
    qpw_build_index(st);
    qpw_seek(&st->q, s->first_cell);
    return 0;
}

// After the sheet's cell data: the next sheet's 202 record ends the section, a record of the
// group after the sheets or the end of the file the sheets (the graphs follow when there are).
SHORT QPWENDSHEET(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    s->row = s->rows;
    qpw_seek(&st->q, s->cells_end);
    for (;;) {
        DWORD at = qpw_tell(&st->q);
        WORD len = 0;
        WORD type = qpw_header(&st->q, &len);
        if (type == QPR_SHEET) {
            qpw_seek(&st->q, at);
            return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
        }
        if (type == QPR_END || qpw_after_sheets(type)) {
            qpw_seek(&st->q, at);
            if (s->chart_cur < s->chart_count) {
                st->sect.type = SOSECT_VECTOR;
                return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
            }
            return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        }
        qpw_seek(&st->q, at + 4 + len);
    }
}

// The cells of the chunk's columns, row by row, until a break stops the walk.
SHORT qpw_read_sheet(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    if (!qpw_index_current(st)) qpw_build_index(st);
    WORD rows = qpw_walk_rows(st);
    if (s->row >= rows) return QPWENDSHEET(st, so);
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
        if (++s->row >= rows) return QPWENDSHEET(st, so);
    }
    // A stretch of empty cells is looked for behind an empty cell, where the host takes them:
    // where the walk finds cells, it finds each once.
    bool runs = vw_takes_empty_cells(so), empty = false;
    while (s->row < rows) {
        if (empty && runs) qpw_empty_run(st, so);
        if (QPWNEXTCELL(st, so, &empty) != 0) break;
    }
    return 0;
}
