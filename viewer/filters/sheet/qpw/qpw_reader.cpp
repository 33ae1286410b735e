// The record reader of the Quattro Pro for Windows filter: words and bytes from the buffered
// reader (past the end of the file every byte reads as 0xFF), record headers, moves within the
// file, and the readers of the columns.
#include "qpw_private.h"

WORD qpw_word(QPWSTATE* st) {
    return VWIOGETWORD(st->r);
}

BYTE qpw_byte(QPWSTATE* st) {
    return (BYTE)VWIOGETC(st->r);
}

DWORD qpw_tell(QPWSTATE* st) {
    return VWIOBUFTELL(st->r);
}

void qpw_seek(QPWSTATE* st, DWORD pos) {
    VWIOBUFSEEK(st->r, (LONG)pos, IOSEEK_SET);
}

// A move that would leave the file fails, so that a scan moving by large steps ends at the end.
BOOL qpw_skip(QPWSTATE* st, DWORD n) {
    DWORD at = qpw_tell(st);
    if (at + n < at) return FALSE;
    if (st->file_size != VWREC_NONE && at + n > st->file_size) return FALSE;
    qpw_seek(st, at + n);
    return TRUE;
}

WORD qpw_header(QPWSTATE* st, WORD* len) {
    WORD type = qpw_word(st);
    *len = qpw_word(st);
    return type;
}

bool qpw_after_sheets(WORD type) {
    return type == 401 || (type >= 403 && type <= 407) || type == 409 || type == 412 || type == 414;
}

VWBUFREADER* qpw_column_reader(QPWSTATE* st, WORD col) {
    if (!st->col_reader[col]) st->col_reader[col] = VWIOBUFOPEN(st->main->io);
    return st->col_reader[col] ? st->col_reader[col] : st->main;
}

void qpw_release_readers(QPWSTATE* st) {
    for (VWBUFREADER*& r : st->col_reader) {
        if (r) VWIOBUFCLOSE(r);
        r = nullptr;
    }
    st->r = st->main;
}
