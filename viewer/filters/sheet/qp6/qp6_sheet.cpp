// The sheets of the later-build Quattro Pro filter: the sheet header and its columns when the
// section is announced, the walk that gives the cells column by column as they lie in the file,
// and the end of a sheet that leads to the next sheet or the end of the file.
#include "qp6_private.h"

namespace {

// Reads the header of the record at pos into the restart state: type, length, column byte, a
// byte, row word. The reader is left after the row word.
void qp6_record(QP6STATE* st, DWORD pos) {
    QP6SAVE* s = &st->s;
    QPWCOMMON* q = &st->q;
    qpw_seek(q, pos);
    s->rec_pos = pos;
    s->rec_type = qpw_header(q, &s->rec_len);
    s->rec_col = qpw_byte(q);
    qpw_byte(q);
    s->rec_row = qpw_word(q);
}

// The record after the current one, passed over by its length.
void qp6_next_record(QP6STATE* st) {
    qp6_record(st, st->s.rec_pos + 4 + st->s.rec_len);
}

// Whether the current record ends the sheet's cells: the sheet's end, the next sheet, a record
// of the group after the sheets, the end of the file, or a cell record whose length is below
// the 4 bytes of column and row its header holds (a damaged sheet ends there).
bool qp6_cells_over(const QP6SAVE* s) {
    WORD t = s->rec_type;
    return t == QPR_SHEET || t == QPR_ENDSHEET || t == QPR_END || qpw_after_sheets(t) ||
           (qpw_is_cell(t) && s->rec_len < 4);
}

// Moves through the file to the cell at (col, row): records of other types and cells before it
// are passed over. FALSE when the column holds no cell there (the current record lies after it,
// or the sheet's cells are over).
bool qp6_find(QP6STATE* st, WORD col, WORD row) {
    QP6SAVE* s = &st->s;
    for (;;) {
        if (qp6_cells_over(s)) return false;
        bool before = s->rec_col < col || (s->rec_col == col && s->rec_row < row);
        if (qpw_is_cell(s->rec_type) && !before) return s->rec_col == col && s->rec_row == row;
        qp6_next_record(st);
    }
}

// The cell of the current record, then the header of the record after it.
void qp6_cell(QP6STATE* st, VWSOBLOCK* so) {
    QP6SAVE* s = &st->s;
    QPWCOMMON* q = &st->q;
    WORD style = (WORD)((qpw_word(q) & 0x7FF8) >> 3);
    DWORD end = s->rec_pos + 4 + s->rec_len;
    switch (s->rec_type) {
    case QPR_INTEGER: QPWINTEGERCELL(q, so, style); break;
    case QPR_NUMBER: QPWNUMBERCELL(q, so, style); break;
    case QPR_LABEL: QPWLABELCELL(q, so, style, s->rec_len); break;
    case QPR_FORMULA: end = QPWFORMULACELL(q, so, style, s->rec_len); break;
    default: qpw_empty_cell(q, so); break;
    }
    qp6_record(st, end);
}

// The empty cells from the walk's position up to the current cell record (or the sheet's end)
// go to the chunk at once, as far as it takes them, and the walk moves past them: over such a
// stretch a cell at a time neither moves the record nor reads, and changes nothing of the state
// but the walk's position.
void qp6_empty_run(QP6STATE* st, VWSOBLOCK* so) {
    QP6SAVE* s = &st->s;
    if (qp6_find(st, s->col, s->row) || qp6_cells_over(s)) return;
    DWORD rows = s->rows;
    DWORD here = (DWORD)s->col * rows + s->row;
    DWORD end = (DWORD)s->cols * rows;
    if (s->rec_col < s->cols) {
        DWORD at = (DWORD)s->rec_col * rows + (s->rec_row < rows ? s->rec_row : rows);
        if (at < end) end = at;
    }
    vw_empty_cells(so, here, end, rows, &s->col, &s->row);
}

} // namespace

// Announces the sheet at the reader: its header, its name and its columns; the header of its
// first cell record is read into the restart state.
SHORT qp6_begin_sheet(QP6STATE* st, VWSOBLOCK* so) {
    QP6SAVE* s = &st->s;
    QPWCOMMON* q = &st->q;
    s->row = s->col = 0;
    s->cols = s->rows = 0;
    QPWSHEETHEAD h;
    SHORT res = qpw_sheet_header(q, &h);
    s->sheet = h.sheet;
    if (res != 0) {
        // The end of the sheets: the end of the file is the current record.
        DWORD end = q->file_size != VWREC_NONE ? q->file_size : qpw_tell(q);
        qp6_record(st, end);
        return -1;
    }
    s->cols = h.entries ? (WORD)(h.last_col + 1) : 0;
    s->rows = h.rows;
    so_call<SO_PUTSECTIONNAME>(so, h.name);
    so_call<SO_STARTCELLINFO>(so);
    s->first_cell = qpw_first_cell(q);
    qpw_columns(q, so, &h, s->cols);
    qp6_record(st, s->first_cell);
    return 0;
}

// From the current record on: the next sheet's 202 record ends the section, a record of the
// group after the sheets or the end of the file the sheets; others are passed over.
SHORT qp6_end_sheet(QP6STATE* st, VWSOBLOCK* so) {
    QP6SAVE* s = &st->s;
    QPWCOMMON* q = &st->q;
    s->col = s->cols;
    DWORD at = s->rec_pos;
    for (;;) {
        qpw_seek(q, at);
        WORD len = 0;
        WORD type = qpw_header(q, &len);
        if (type == QPR_SHEET) {
            qpw_seek(q, at);
            return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
        }
        if (type == QPR_END || qpw_after_sheets(type)) {
            qpw_seek(q, at);
            return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        }
        at += 4 + (DWORD)len;
    }
}

// The cells of the chunk's rows, column by column, until a break stops the walk. A sheet of no
// rows or no columns ends after its columns, and a sheet ends after its last cell record.
SHORT qp6_read_sheet(QP6STATE* st, VWSOBLOCK* so) {
    QP6SAVE* s = &st->s;
    if (s->col >= s->cols || s->rows == 0) return qp6_end_sheet(st, so);
    SOCOLRANGE range = {0, 0xFFFF};
    so_call<SO_GETINFO>(so, SOINFO_COLUMNS, &range);
    // Empty stretches go to the chunk in runs where every row of a column is given.
    bool runs = range.wFirst == 0 && range.wLast >= s->rows - 1;
    for (;;) {
        // Past the sheet's last cell record every further cell is empty: the sheet ends there.
        if (qp6_cells_over(s)) return qp6_end_sheet(st, so);
        if (runs) qp6_empty_run(st, so);
        bool cell = s->row >= range.wFirst && s->row <= range.wLast;
        if (cell) {
            if (qp6_find(st, s->col, s->row))
                qp6_cell(st, so);
            else
                qpw_empty_cell(&st->q, so);
        }
        bool end = false;
        if (++s->row >= s->rows) {
            s->row = 0;
            end = ++s->col >= s->cols;
        }
        SHORT r = cell ? (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0) : 0;
        if (r != 0) return 0;
        if (end) return qp6_end_sheet(st, so);
    }
}
