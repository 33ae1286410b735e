// The Access filter's pages: one page held at a time, read whole by the raw I/O routines; the row
// slots of a page and the rows they name, every read of a row held inside it; and the walk along
// a page chain, which ends at a page past the file, at a page naming itself, or once it visited as
// many pages as the file holds, so that a chain leading back into itself ends.
#include "acs_private.h"

BOOL acs_load(VWBUFREADER* r, ACSSTATE* st, WORD n) {
    if (n == 0 || n >= st->pages) return FALSE;
    if (st->held == n) return st->held_ok;
    st->held = n;
    st->held_ok = FALSE;
    if (VWIOSEEK(r->io, IOSEEK_SET, (LONG)((DWORD)n * ACS_PAGE)) != 0) return FALSE;
    st->held_ok = vw_io_read_all(r->io, st->page, ACS_PAGE) == ACS_PAGE;
    return st->held_ok;
}

WORD acs_slot_count(const ACSSTATE* st) {
    WORD n = kv_get16(st->page + ACS_SLOTS);
    return n > ACS_SLOTMAX ? (WORD)ACS_SLOTMAX : n;
}

BOOL acs_row(const ACSSTATE* st, WORD i, ACSROW* row) {
    if (i >= acs_slot_count(st)) return FALSE;
    WORD slot = kv_get16(st->page + ACS_SLOT0 + 2 * i);
    if ((slot >> 8) <= 15) return FALSE;
    DWORD start = slot & 0x0FFF;
    if (start + ACS_ROWMIN > ACS_PAGE) return FALSE;
    DWORD end = start + kv_get16(st->page + start);
    if (end < start + ACS_ROWMIN || end > ACS_PAGE) return FALSE;
    row->start = (WORD)start;
    row->end = (WORD)end;
    return TRUE;
}

void acs_walk_start(ACSWALK* w, WORD first) {
    w->page = first;
    w->slot = 0;
    w->visited = 1;
}

BOOL acs_walk_find(VWBUFREADER* r, ACSSTATE* st, ACSWALK* w, ACSROW* row) {
    for (;;) {
        if (!acs_load(r, st, w->page)) return FALSE;
        WORD slots = acs_slot_count(st);
        for (; w->slot < slots; ++w->slot)
            if (acs_row(st, w->slot, row)) return TRUE;
        WORD next = kv_get16(st->page + ACS_NEXT);
        if (next == 0 || next == w->page || w->visited >= st->pages) return FALSE;
        w->page = next;
        w->slot = 0;
        ++w->visited;
    }
}

BYTE acs_row_u8(const ACSSTATE* st, const ACSROW& row, DWORD at) {
    return row.start + at < row.end ? st->page[row.start + at] : 0;
}

WORD acs_row_u16(const ACSSTATE* st, const ACSROW& row, DWORD at) {
    return row.start + at + 2 <= row.end ? kv_get16(st->page + row.start + at) : 0;
}

BOOL acs_row_var(const ACSSTATE* st, const ACSROW& row, WORD b, WORD i, WORD* start, WORD* end) {
    DWORD len = (DWORD)row.end - row.start;
    DWORD back = (DWORD)b + 3 + i + 1; // the offset byte of the end lies one further back
    if (back + 1 > len) return FALSE;
    DWORD s = st->page[row.end - back + 1];
    DWORD e = st->page[row.end - back];
    // A variable column lies after the end word and before the row's closing bytes.
    if (s < ACS_ROWFIXED || e < s || e > len - back) return FALSE;
    *start = (WORD)s;
    *end = (WORD)e;
    return TRUE;
}
