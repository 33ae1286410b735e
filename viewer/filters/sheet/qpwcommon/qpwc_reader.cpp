// The record reader both Quattro Pro builds share: words and bytes from the buffered reader
// (past the end of the file every byte reads as 0xFF), record headers and moves within the file.
#include "qpwcommon.h"

WORD qpw_word(QPWCOMMON* q) {
    return VWIOGETWORD(q->r);
}

BYTE qpw_byte(QPWCOMMON* q) {
    return (BYTE)VWIOGETC(q->r);
}

DWORD qpw_tell(QPWCOMMON* q) {
    return VWIOBUFTELL(q->r);
}

void qpw_seek(QPWCOMMON* q, DWORD pos) {
    VWIOBUFSEEK(q->r, (LONG)pos, IOSEEK_SET);
}

// A move that would leave the file fails, so that a scan moving by large steps ends at the end.
BOOL qpw_skip(QPWCOMMON* q, DWORD n) {
    DWORD at = qpw_tell(q);
    if (at + n < at) return FALSE;
    if (q->file_size != VWREC_NONE && at + n > q->file_size) return FALSE;
    qpw_seek(q, at + n);
    return TRUE;
}

WORD qpw_header(QPWCOMMON* q, WORD* len) {
    WORD type = qpw_word(q);
    *len = qpw_word(q);
    return type;
}

BOOL qpw_restart(QPWCOMMON* q, VWBUFREADER* r) {
    q->r = q->main = r;
    if (!r) return FALSE;
    vw_rec_reset(r);
    return TRUE;
}

bool qpw_after_sheets(WORD type) {
    return type == 401 || (type >= 403 && type <= 407) || type == 409 || type == 412 || type == 414;
}

bool qpw_is_cell(WORD type) {
    return type >= QPR_BLANK && type <= QPR_FORMULA;
}
