// The rows of the Access filter: each column's value taken from the row's bytes by the row
// layout (fixed columns at their offsets, variable ones by their offset bytes, yes/no columns by
// their bits), memo texts from the row or from the row of another page their pointer names; then
// the next row along the table's page chain, and at the table's end the next user table.
#include "acs_private.h"

namespace {

// Sends n bytes of a memo text in pieces of 128, every byte below 33 shown as a blank; the last
// piece says no more follows.
void acs_put_pieces(const VWSOBLOCK* so, BYTE* text, WORD n) {
    for (WORD i = 0; i < n; ++i)
        if (text[i] < 33) text[i] = ' ';
    vw_var_field(so, text, n, ACS_MEMOPIECE);
}

// A memo text: only its trailing zeros cut; none left is an empty field.
void acs_put_memo_text(const VWSOBLOCK* so, const BYTE* src, WORD n) {
    while (n && src[n - 1] == 0) --n;
    if (!n) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    BYTE text[ACS_PAGE];
    memcpy(text, src, n);
    acs_put_pieces(so, text, n);
}

// A memo column's value from its variable bytes [s, e) of the row: the text in the row, or the
// row of another page its pointer names (whose page is read, and the row's page again after).
void acs_put_memo(VWBUFREADER* r, ACSSTATE* st, const VWSOBLOCK* so, const ACSROW& row, WORD s,
                  WORD e) {
    const BYTE* v = st->page + row.start + s;
    WORD n = (WORD)(e - s);
    if (n < ACS_MEMOHEAD) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    WORD len = kv_get16(v), where = kv_get16(v + 2);
    if (where == ACS_MEMO_INROW) {
        WORD have = (WORD)(n - ACS_MEMOHEAD);
        acs_put_memo_text(so, v + ACS_MEMOHEAD, len < have ? len : have);
        return;
    }
    if (where != ACS_MEMO_ELSEWHERE || n < ACS_MEMOHEAD + 3) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    WORD page = kv_get16(v + ACS_MEMOHEAD), slot = v[ACS_MEMOHEAD + 2];
    WORD back = st->held;
    ACSROW memo;
    if (acs_load(r, st, page) && acs_row(st, slot, &memo) && memo.end - memo.start > ACS_MEMOSKIP)
        acs_put_memo_text(so, st->page + memo.start + ACS_MEMOSKIP,
                          (WORD)(memo.end - memo.start - ACS_MEMOSKIP));
    else
        so_call<SO_PUTFIELD>(so, nullptr);
    acs_load(r, st, back);
}

// The value of a fixed column of n bytes at its offset: integers sign-extended from their size
// (bytes unsigned), currency a count of ten-thousandths (of size 8 sent as a real), reals their
// stored bytes. Bytes that do not lie inside the row give an empty field.
void acs_put_fixed(const ACSSTATE* st, const VWSOBLOCK* so, const ACSROW& row, const ACSCOLUMN& c) {
    DWORD len = (DWORD)row.end - row.start;
    if (c.size == 0 || (DWORD)c.offset + c.size > len) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    const BYTE* b = st->page + row.start + c.offset;
    WORD n = c.size > 4 ? 4 : c.size;
    DWORD u = 0;
    for (WORD i = 0; i < n; ++i) u |= (DWORD)b[i] << (8 * i);
    switch (c.type) {
    case ACS_BYTE: {
        LONG v = (LONG)u;
        so_call<SO_PUTFIELD>(so, &v);
        return;
    }
    case ACS_INTEGER:
    case ACS_LONG:
    case ACS_CURRENCY: {
        if (c.type == ACS_CURRENCY && c.size == 8) {
            // The 64-bit count as a real; the column's scale makes it an amount.
            unsigned long long bits = 0;
            for (int i = 0; i < 8; ++i) bits |= (unsigned long long)b[i] << (8 * i);
            double v = (double)(long long)bits;
            so_call<SO_PUTFIELD>(so, &v);
            return;
        }
        if (n < 4 && (u >> (8 * n - 1)) & 1) u |= 0xFFFFFFFFu << (8 * n);
        LONG v = (LONG)u;
        so_call<SO_PUTFIELD>(so, &v);
        return;
    }
    case ACS_SINGLE:
        if (c.size < 4) break;
        so_call<SO_PUTFIELD>(so, b);
        return;
    case ACS_DOUBLE:
    case ACS_DATETIME:
        if (c.size < 8) break;
        so_call<SO_PUTFIELD>(so, b);
        return;
    default: break;
    }
    so_call<SO_PUTFIELD>(so, nullptr);
}

// A text column: its characters, every byte below 33 a blank, zero-filled to the column's size.
void acs_put_text(const ACSSTATE* st, const VWSOBLOCK* so, const ACSROW& row, const ACSCOLUMN& c,
                  WORD s, WORD e) {
    BYTE text[256] = {};
    WORD size = c.size ? c.size : 1;
    WORD n = (WORD)(e - s < size ? e - s : size);
    memcpy(text, st->page + row.start + s, n);
    for (WORD i = 0; i < n; ++i)
        if (text[i] < 33) text[i] = ' ';
    so_call<SO_PUTFIELD>(so, text);
}

// The values of one row of the held page.
void acs_put_row(VWBUFREADER* r, ACSSTATE* st, const VWSOBLOCK* so, const ACSROW& row) {
    const ACSSECTION* t = &st->sect;
    DWORD len = (DWORD)row.end - row.start;
    WORD b = t->bitbytes;
    BYTE vars = len > (DWORD)b + 1 ? st->page[row.end - b - 1] : 0;
    for (WORD num = 1; num <= t->columns; ++num) {
        const ACSCOLUMN& c = t->column[num];
        switch (c.type) {
        case 0: break;
        case ACS_YESNO: {
            DWORD back = 1u + num / 8;
            LONG v = back + ACS_ROWFIXED <= len && (st->page[row.end - back] >> (num % 8)) & 1;
            so_call<SO_PUTFIELD>(so, &v);
            break;
        }
        case ACS_TEXT:
        case ACS_MEMO: {
            WORD s, e;
            if (c.var >= vars || !acs_row_var(st, row, b, c.var, &s, &e)) {
                so_call<SO_PUTFIELD>(so, nullptr);
                break;
            }
            if (c.type == ACS_TEXT)
                acs_put_text(st, so, row, c, s, e);
            else
                acs_put_memo(r, st, so, row, s, e);
            break;
        }
        default:
            if (c.type >= ACS_BYTE && c.type <= ACS_DATETIME)
                acs_put_fixed(st, so, row, c);
            else
                so_call<SO_PUTFIELD>(so, nullptr);
            break;
        }
    }
}

} // namespace

// One row at the saved position; the position then moves to the next row of the chain, or the
// end-of-table flag is set, before the record break.
SHORT acs_read_record(VWHFILE hFile, void* state) {
    ACSSTATE* st = (ACSSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    VWSOBLOCK* so = vw_so(state);
    ACSROW row;
    if (!acs_walk_find(r, st, &st->save.row, &row)) {
        st->save.at_end = 1; // no row left: the table ends without another record
        return 0;
    }
    acs_put_row(r, st, so, row);
    ++st->save.row.slot;
    ACSROW next;
    if (!acs_walk_find(r, st, &st->save.row, &next)) st->save.at_end = 1;
    ++st->save.emitted;
    SHORT answer = (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_RECORD, 0);
    st->stop = answer != 0;
    return answer;
}

// Rows until the chunk is full or the table ends; at its end the next user table's section
// follows (a section break), after the last one the file's end.
SHORT acs_read(VWHFILE hFile, void* state) {
    ACSSTATE* st = (ACSSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    VWSOBLOCK* so = vw_so(state);
    st->stop = FALSE;
    acs_load(r, st, st->save.row.page);
    while (!st->stop) {
        if (st->save.at_end) {
            if (acs_next_table(r, st)) {
                st->save.at_end = 0;
                st->stop = so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0) != 0;
            } else {
                st->stop = so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0) != 0;
            }
            break;
        }
        acs_read_record(hFile, state);
    }
    return 0;
}

// The position lives in the save data: Seek reads the page it names unless it is held.
SHORT acs_seek(VWHFILE hFile, void* state) {
    ACSSTATE* st = (ACSSTATE*)state;
    acs_load((VWBUFREADER*)hFile, st, st->save.row.page);
    return 0;
}
