// Tables and graphic objects of text sections: the table tokens, the section's table index and
// row-format block (identical consecutive rows share one record), and the graphic-object table.
// Side data is stored only the first time the text is read, however often it is read again.
#include "ch_private.h"
#include <kvbytes.h>

W16EXPORT WORD _SOBEGINTABLE(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOENDTABLE(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOBEGINTABLEAGAIN(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOENDTABLEAGAIN(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTTABLEROWFORMAT(DWORD left, WORD height, WORD kind, WORD gap, WORD align,
                                    WORD cells, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTTABLECELLINFO(LPCVOID rec, SOUSER u1, SOUSER u2);

namespace {

// First growth of the section's blocks (later ones double): the table index by 20 entries, the
// row-format block by 1,024 bytes or the record that does not fit, the graphic-object table by 10
// records.
constexpr DWORD k_index_step = 20;
constexpr DWORD k_rowfmt_step = 1024;
constexpr DWORD k_object_step = 10;

WORD rf_word(const BYTE* b, DWORD at) {
    return kv_get16(b + at);
}
void rf_set_word(BYTE* b, DWORD at, WORD v) {
    kv_put16(b + at, v);
}

// Grows a section block to hold at least need bytes: by the step or what does not fit at first,
// then by doubling, so that a block of many rows is not copied again at every few rows (the bytes
// past the records in use stay zero and are never read). Where the doubled block cannot be had,
// the block grows by what is needed alone; bails out when even that cannot be had.
void ch_grow(HGLOBAL* h, DWORD need, DWORD step) {
    DWORD size = *h ? GlobalSize(*h) : 0;
    if (need <= size) return;
    DWORD want = size + (need - size > step ? need - size : step);
    if (size > step && size < 0x80000000 && want < size * 2) want = size * 2;
    HGLOBAL n =
        *h ? GlobalReAlloc(*h, want, GMEM_MOVEABLE | GMEM_ZEROINIT) : GlobalAlloc(GHND, want);
    if (!n && want > need && *h) n = GlobalReAlloc(*h, need, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!n) ch_bail(UTBAIL_NOMEMORY);
    *h = n;
}

} // namespace

// Clears the table and graphic-object state at a text section's announcement.
void ch_table_clear(CHSTATE* st) {
    st->dwTableIndex = 0;
    st->dwRowFormat = st->dwPrevRowFormat = st->dwMergeCandidate = 0xFFFFFFFF;
    st->wRow = st->wCell = 0;
    st->bRowStored = FALSE;
    st->bTableNew = FALSE;
    st->dwRowsStored = 0;
    st->dwIndexCount = 0;
    st->dwObjects = 0;
    st->wMode &= (WORD)~CHM_TABLE;
}

// The table routines as the table mode and the production mode stand.
void ch_table_routines(CHSTATE* st) {
    bool build = st->wMode & CHM_BUILD;
    if (!(st->wMode & CHM_TABLE)) {
        ch_so<SO_BEGINTABLE>(st, build ? &_SOBEGINTABLE : &_SOBEGINTABLEAGAIN);
        for (WORD id = SO_ENDTABLE; id <= SO_PUTTABLECELLINFO; ++id) ch_setsortn(st, id, nullptr);
        return;
    }
    ch_setsortn(st, SO_BEGINTABLE, nullptr);
    ch_so<SO_ENDTABLE>(st, build ? &_SOENDTABLE : &_SOENDTABLEAGAIN);
    ch_so<SO_PUTTABLEROWFORMAT>(st, build ? &_SOPUTTABLEROWFORMAT : nullptr);
    ch_so<SO_PUTTABLECELLINFO>(st, build ? &_SOPUTTABLECELLINFO : nullptr);
}

// A row end counts one more row for the current row format.
void ch_table_count_row(CHSTATE* st) {
    if (st->dwRowFormat == 0xFFFFFFFF || !st->cur->hRowFormats) return;
    BYTE* b = (BYTE*)GlobalLock(st->cur->hRowFormats);
    rf_set_word(b, st->dwRowFormat + CHRF_ROWS,
                (WORD)(rf_word(b, st->dwRowFormat + CHRF_ROWS) + 1));
    GlobalUnlock(st->cur->hRowFormats);
}

// Enters a table: FF 12 with its index, a new paragraph, the in-table routines.
static bool ch_table_enter(CHSTATE* st) {
    if (!ch_room(st, 6)) return false;
    ch_table_snap(st);
    BYTE t[6] = {0xFF, SOTOK_TABLEBEGIN};
    kv_put32(t + CHTOK_DATA, st->dwTableIndex);
    ch_put_bytes(st, t, 6);
    st->wRow = st->wCell = 0;
    st->bRowStored = FALSE;
    ch_para_start(st);
    st->wMode |= CHM_TABLE;
    ch_table_routines(st);
    return true;
}

// Leaves a table: FF 15, the next table's index, the outside-table routines.
static bool ch_table_leave(CHSTATE* st) {
    if (!ch_room(st, 2)) return false;
    ch_table_snap(st);
    BYTE t[2] = {0xFF, SOTOK_TABLEEND};
    ch_put_bytes(st, t, 2);
    ++st->dwTableIndex;
    st->bTableNew = FALSE;
    st->wMode &= (WORD)~CHM_TABLE;
    ch_table_routines(st);
    return true;
}

// Enters a table (building); the first reading of the table adds its index entry.
W16EXPORT WORD _SOBEGINTABLE(SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    DWORD idx = st->dwTableIndex;
    if (!ch_room(st, 6)) return 0;
    if (idx >= st->dwIndexCount) {
        st->dwIndexCount = idx + 1;
        ch_grow(&s->hTableIndex, (idx + 1) * CHTINDEX_SIZE, k_index_step * CHTINDEX_SIZE);
        BYTE* x = (BYTE*)GlobalLock(s->hTableIndex);
        kv_put32(x + idx * CHTINDEX_SIZE + CHTINDEX_FIRST, s->dwRowFormatsUsed);
        GlobalUnlock(s->hTableIndex);
        st->bTableNew = TRUE;
        st->dwRowsStored = 0;
        st->dwRowFormat = st->dwPrevRowFormat = st->dwMergeCandidate = 0xFFFFFFFF;
    } else {
        st->bTableNew = idx >= s->wTables;
    }
    ch_table_enter(st);
    return 0;
}

// Leaves a table (building): the first reading counts the table and marks its last row format.
W16EXPORT WORD _SOENDTABLE(SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    bool fresh = st->bTableNew;
    if (!ch_table_leave(st) || !fresh) return 0;
    ++st->cur->wTables;
    if (st->dwRowFormat != 0xFFFFFFFF) {
        BYTE* b = (BYTE*)GlobalLock(st->cur->hRowFormats);
        b[st->dwRowFormat + CHRF_LAST] = 1;
        GlobalUnlock(st->cur->hRowFormats);
    }
    return 0;
}

// Enters a table while rebuilding: the token only.
W16EXPORT WORD _SOBEGINTABLEAGAIN(SOUSER u1, SOUSER) {
    ch_table_enter(ch_st(u1));
    return 0;
}

// Leaves a table while rebuilding.
W16EXPORT WORD _SOENDTABLEAGAIN(SOUSER u1, SOUSER) {
    ch_table_leave(ch_st(u1));
    return 0;
}

// Describes the next row: a new row-format record, the first time the row is read.
W16EXPORT WORD _SOPUTTABLEROWFORMAT(DWORD left, WORD height, WORD kind, WORD gap, WORD align,
                                    WORD cells, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    st->wCellsInRow = cells;
    st->wCellInfo = 0;
    if (st->bRowStored || !st->bTableNew || st->wRow < st->dwRowsStored) return 0;
    if (cells > 255) cells = 255;
    DWORD size = ch_rowformat_size(cells);
    DWORD at = s->dwRowFormatsUsed;
    if ((at & 0xFFFF) + size > 0x10000 && st->dwRowFormat != 0xFFFFFFFF) {
        DWORD boundary = (at | 0xFFFF) + 1;
        ch_grow(&s->hRowFormats, boundary, k_rowfmt_step);
        BYTE* b = (BYTE*)GlobalLock(s->hRowFormats);
        rf_set_word(b, st->dwRowFormat + CHRF_RECSIZE, (WORD)(boundary - st->dwRowFormat));
        GlobalUnlock(s->hRowFormats);
        at = boundary;
    }
    ch_grow(&s->hRowFormats, at + size, size > k_rowfmt_step ? size : k_rowfmt_step);
    BYTE* b = (BYTE*)GlobalLock(s->hRowFormats);
    BYTE* r = b + at;
    memset(r, 0, size);
    kv_put32(r + CHRF_LEFT, left);
    rf_set_word(r, CHRF_HEIGHT, height);
    rf_set_word(r, CHRF_RULE, kind);
    rf_set_word(r, CHRF_GAP, gap);
    rf_set_word(r, CHRF_ALIGN, align);
    rf_set_word(r, CHRF_RECSIZE, (WORD)size);
    rf_set_word(r, CHRF_CELLS, cells);
    st->dwMergeCandidate = 0xFFFFFFFF;
    if (st->dwRowFormat != 0xFFFFFFFF) {
        b[st->dwRowFormat + CHRF_FOLLOWS] = 1;
        if (rf_word(b, st->dwRowFormat + CHRF_RECSIZE) == size)
            st->dwMergeCandidate = st->dwRowFormat;
    }
    GlobalUnlock(s->hRowFormats);
    st->dwPrevRowFormat = st->dwRowFormat;
    st->dwRowFormat = at;
    s->dwRowFormatsUsed = at + size;
    ch_table_snap(st);
    st->bRowStored = TRUE;
    return 0;
}

// The next cell of the row format being stored; the last one may merge the record into an
// identical one before it.
W16EXPORT WORD _SOPUTTABLECELLINFO(LPCVOID rec, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    if (!rec || st->dwRowFormat == 0xFFFFFFFF ||
        st->dwRowFormat + ch_rowformat_size(0) > s->dwRowFormatsUsed)
        return 0;
    BYTE* b = (BYTE*)GlobalLock(s->hRowFormats);
    BYTE* r = b + st->dwRowFormat;
    WORD cells = rf_word(r, CHRF_CELLS);
    bool storing = st->dwRowFormat + rf_word(r, CHRF_RECSIZE) == s->dwRowFormatsUsed;
    if (storing && st->wCellInfo < cells) {
        memcpy(r + CHRF_HEAD + st->wCellInfo * SOCELL_SIZE, rec, SOCELL_SIZE);
        ++st->wCellInfo;
        if (st->wCellInfo == cells && st->dwMergeCandidate != 0xFFFFFFFF) {
            BYTE* c = b + st->dwMergeCandidate;
            DWORD size = rf_word(r, CHRF_RECSIZE);
            bool same = memcmp(c, r, CHRF_ROWS) == 0 && c[CHRF_LAST] == r[CHRF_LAST] &&
                        memcmp(c + CHRF_X, r + CHRF_X, size - CHRF_X) == 0;
            if (same) {
                memset(r, 0, size);
                s->dwRowFormatsUsed = st->dwRowFormat;
                st->dwRowFormat = st->dwMergeCandidate;
                st->dwMergeCandidate = 0xFFFFFFFF;
            }
        }
    }
    GlobalUnlock(s->hRowFormats);
    return 0;
}

// An embedded object at this point: FF 16 with its index; its record joins the section's table
// the first time the text is read.
W16EXPORT WORD _SOPUTGRAPHICOBJECT(LPCVOID rec, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    if (!rec || !ch_room(st, 6)) return 0;
    ch_table_snap(st);
    if ((st->wMode & CHM_BUILD) && st->dwObjects == s->dwObjects) {
        WORD size = kv_get16((const BYTE*)rec + SOOBJ_RECSIZE);
        if (size < 2 || size > SOOBJ_SIZE) size = 2;
        ch_grow(&s->hObjects, s->dwObjectsUsed + size, k_object_step * SOOBJ_SIZE);
        BYTE* b = (BYTE*)GlobalLock(s->hObjects);
        memcpy(b + s->dwObjectsUsed, rec, size);
        GlobalUnlock(s->hObjects);
        s->dwObjectsUsed += size;
        ++s->dwObjects;
    }
    BYTE t[6] = {0xFF, SOTOK_GRAPHICOBJECT};
    kv_put32(t + CHTOK_DATA, st->dwObjects);
    ch_put_bytes(st, t, 6);
    ++st->dwObjects;
    return 0;
}
