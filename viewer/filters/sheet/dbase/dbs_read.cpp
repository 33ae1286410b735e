// The records of the dBASE filter: each field's bytes turned into its text by the field's type
// (characters trimmed, dates as month, day and two-digit year, logicals and the fixed texts of
// memo, OLE and binary fields), deleted records passed over, and a record break after each.
#include "dbs_private.h"

namespace {

// The texts of fields whose bytes are not shown.
const char k_memo[] = "(Memo File)";
const char k_ole[] = "(OLE Field)";
const char k_binary[] = "(Binary Data)";

// The text of a logical field by its first non-blank character.
const char* dbs_logical(const BYTE* v, WORD n) {
    WORD i = 0;
    while (i < n && v[i] == ' ') ++i;
    switch (i < n ? v[i] : 0) {
    case 'T':
    case 't': return "TRUE";
    case 0:
    case 'F':
    case 'f': return "FALSE";
    case 'Y':
    case 'y': return "YES";
    case 'N':
    case 'n': return "NO";
    default: return "UNKNOWN";
    }
}

// Turns the bytes read of a field (in value, n of them) into its text, zero-filled behind.
void dbs_text(DBSSTATE* st, BYTE type, WORD n) {
    BYTE* v = st->value;
    BYTE raw[DBS_VALUE];
    memcpy(raw, v, n);
    memset(v, 0, DBS_VALUE);
    const char* fixed = nullptr;
    switch (type) {
    case 'C':
        while (n && raw[n - 1] == ' ') --n;
        memcpy(v, raw, n);
        return;
    case 'N':
    case 'F': {
        WORD i = 0;
        while (i < n && raw[i] == ' ') ++i;
        memcpy(v, raw + i, n - i);
        return;
    }
    case 'D':
        if (n != 8) break;
        v[0] = raw[4], v[1] = raw[5], v[2] = '/', v[3] = raw[6], v[4] = raw[7], v[5] = '/';
        v[6] = raw[2], v[7] = raw[3];
        return;
    case 'L': fixed = dbs_logical(raw, n); break;
    case 'M': fixed = k_memo; break;
    case 'G': fixed = k_ole; break;
    case 'B': fixed = k_binary; break;
    default: break;
    }
    if (fixed)
        lstrcpyn((char*)v, fixed, DBS_VALUE);
    else
        memcpy(v, raw, n);
}

} // namespace

void dbs_find_next(VWBUFREADER* r, DBSSTATE* st) {
    while (st->counter < st->count) {
        int flag = VWIOGETC(r);
        if (flag != DBS_DELETED) break;
        ++st->counter;
        VWIOBUFSEEK(r, (LONG)st->reclen - 1, IOSEEK_CUR);
    }
    st->next = VWIOBUFTELL(r);
}

// One record: its fields, the hidden ones passed over, the deleted records after it passed over,
// and the record break.
SHORT dbs_read_record(VWHFILE hFile, void* state) {
    DBSSTATE* st = (DBSSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    VWSOBLOCK* so = vw_so(state);
    if (!st->in_sequence) VWIOBUFSEEK(r, (LONG)st->next, IOSEEK_SET);
    for (WORD i = 0; i < st->shown; ++i) {
        WORD n = st->length[i];
        DWORD got = vw_read_block(r, st->value, n);
        if (got < n) memset(st->value + got, ' ', n - got);
        dbs_text(st, st->type[i], n);
        so_call<SO_PUTFIELD>(so, st->value[0] ? st->value : nullptr);
    }
    if (st->hidden) VWIOBUFSEEK(r, (LONG)st->hidden, IOSEEK_CUR);
    ++st->counter;
    dbs_find_next(r, st);
    if (so_call<SO_PUTBREAK>(so, SOBRK_RECORD, 0) == 1) st->stop = TRUE;
    return 0;
}

// Reads records in sequence until a break stops the reading or the table ends.
SHORT dbs_read(VWHFILE hFile, void* state) {
    DBSSTATE* st = (DBSSTATE*)state;
    st->stop = FALSE;
    st->in_sequence = TRUE;
    while (st->counter < st->count) {
        dbs_read_record(hFile, state);
        if (st->stop) {
            st->in_sequence = FALSE;
            return 0;
        }
    }
    st->in_sequence = FALSE;
    so_call<SO_PUTBREAK>(vw_so(state), SOBRK_EOF, 0);
    return 1;
}
