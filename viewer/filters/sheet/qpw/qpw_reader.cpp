// The record reader of the Quattro Pro for Windows filter: words and bytes from the buffered
// reader (past the end of the file every byte reads as 0xFF), record headers and moves within the
// file.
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
