// Cell chunks of spreadsheet sections and what field chunks share with them: the routine sets of
// the section announcement and of each chunk, the column table and layout, the room between the
// records and the index words, closing a full chunk, and the text and data cells with their
// breaks.
#include "ch_private.h"

W16EXPORT WORD _SOSTARTCELLINFO(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTCOLUMNINFO(LPCVOID rec, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOCELLLAYOUTINFO(LPCVOID rec, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTDATACELL(LPCVOID rec, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTTEXTCELL(LPCVOID attr, WORD n, LPCSTR text, WORD more, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTMORETEXT(WORD n, LPCSTR text, WORD more, SOUSER u1, SOUSER u2);

#define CH_RTN(f) ((FARPROC) & (f))

namespace {

// The cell routines of a chunk, on or set to nothing.
void ch_cell_routines(CHSTATE* st, bool on) {
    ch_setsortn(st, SO_PUTDATACELL, on ? CH_RTN(_SOPUTDATACELL) : nullptr);
    ch_setsortn(st, SO_PUTTEXTCELL, on ? CH_RTN(_SOPUTTEXTCELL) : nullptr);
    ch_setsortn(st, SO_PUTMORETEXT, on ? CH_RTN(_SOPUTMORETEXT) : nullptr);
}

// The routines of the section announcement, on while the section is announced for the first
// time and set to nothing at every chunk start.
void ch_cell_info_routines(CHSTATE* st, bool on) {
    ch_setsortn(st, SO_STARTCELLINFO, on ? CH_RTN(_SOSTARTCELLINFO) : nullptr);
    ch_setsortn(st, SO_PUTCOLUMNINFO, on ? CH_RTN(_SOPUTCOLUMNINFO) : nullptr);
    ch_setsortn(st, SO_CELLLAYOUTINFO, on ? CH_RTN(_SOCELLLAYOUTINFO) : nullptr);
    ch_setsortn(st, SO_STARTFIELDINFO, nullptr);
    ch_setsortn(st, SO_PUTFIELDINFO, nullptr);
}

// The cells of a row (of a column, when they run column-major), or the fields of a record: at
// least one, so that a section without columns still advances.
DWORD ch_cells_per_line(const CHSECTION* s) {
    DWORD n = s->wCellInfoCount;
    if (s->wType == SOSECT_SPREADSHEET && (s->wLayoutOptions & SOLAYOUT_COLUMNMAJOR))
        n = s->dwLayoutCount;
    return n ? n : 1;
}

// Writes the position of the next cell as the first of an entry, and the cells before it as
// its last: an entry that holds no cell yet has its last cell one before its first.
void ch_entry_first_cell(LPBYTE e, const CHCELLSTATE* c) {
    kv_put16(e + CHCE_CELL_FIRSTROW, (WORD)c->dwRow);
    kv_put16(e + CHCE_CELL_FIRSTCOL, (WORD)c->dwCol);
    kv_put32(e + CHCE_CELL_FIRST, c->dwNumber);
    kv_put32(e + CHCE_CELL_LAST, c->dwNumber - 1);
}

// Moves the position to the next cell of the sheet's cell order.
void ch_cell_advance(CHCELLSTATE* c) {
    ++c->dwNumber;
    DWORD* minor = c->bColumnMajor ? &c->dwRow : &c->dwCol;
    DWORD* major = c->bColumnMajor ? &c->dwCol : &c->dwRow;
    if (++*minor >= c->dwPerLine) {
        *minor = 0;
        ++*major;
    }
}

// Moves the position on by k cells of the sheet's cell order, as k single steps do.
void ch_cell_advance_by(CHCELLSTATE* c, DWORD k) {
    if (!k) return;
    ch_cell_advance(c);
    --k;
    c->dwNumber += k;
    DWORD* minor = c->bColumnMajor ? &c->dwRow : &c->dwCol;
    DWORD* major = c->bColumnMajor ? &c->dwCol : &c->dwRow;
    unsigned long long m = (unsigned long long)*minor + k;
    *major += (DWORD)(m / c->dwPerLine);
    *minor = (DWORD)(m % c->dwPerLine);
}

// A run of empty cells taken at once: each gets its empty index word and is complete, as a null
// data cell and its cell break would leave it, but the filter's state is not captured. So the
// run leaves out its last cell and the chunk's last room, and on rebuilding the chunk's last
// cell: the cell that follows fits and its own break captures the state a close would restart
// from. Answers how many cells were taken.
DWORD ch_cell_empty_run(CHSTATE* st, DWORD cells) {
    CHCELLSTATE* c = &st->cell;
    if (st->bClosed || c->bHasIndex || c->bMore || cells < 2 ||
        st->slots[SO_PUTDATACELL] != CH_RTN(_SOPUTDATACELL))
        return 0;
    if (c->lIndex < (LONG)st->wUsed + 4) return 0;
    DWORD room = (DWORD)(c->lIndex - (LONG)st->wUsed) / 2;
    DWORD k = cells - 1 < room - 1 ? cells - 1 : room - 1;
    if (!(st->wMode & CHM_BUILD) && c->dwLast >= c->dwNumber && c->dwLast - c->dwNumber < k)
        k = c->dwLast - c->dwNumber;
    if (!k) return 0;
    for (DWORD i = 0; i < k; ++i) kv_put16(st->chunk + c->lIndex - 2 * (LONG)i, CHCELL_EMPTY);
    c->lIndex -= 2 * (LONG)k;
    ch_cell_advance_by(c, k - 1);
    if (st->wMode & CHM_BUILD) {
        LPBYTE e = (LPBYTE)ch_entry(st, st->wChunk);
        kv_put16(e + CHCE_CELL_LASTROW, (WORD)c->dwRow);
        kv_put16(e + CHCE_CELL_LASTCOL, (WORD)c->dwCol);
        kv_put32(e + CHCE_CELL_LAST, c->dwNumber);
    }
    ch_cell_advance(c);
    c->dwDone += k;
    c->wUsedAtBreak = st->wUsed;
    c->lIndexAtBreak = c->lIndex;
    c->wField = 0;
    c->bCut = FALSE;
    st->dwCount += 2 * k;
    st->cur->wFlags &= (WORD)~CHSF_EMPTY;
    return k;
}

// The cell break: the finished cell recorded in the entry and the position advanced; while
// building, the filter's state captured, so a chunk closed at the next cell restarts there.
WORD ch_cell_end(CHSTATE* st) {
    if (st->bClosed) return ch_cell_stop(st);
    CHCELLSTATE* c = &st->cell;
    if (!c->bHasIndex) {
        if (!ch_cell_fits(st, 2)) return ch_cell_stop(st);
        ch_cell_index(st, CHCELL_EMPTY);
        c->lIndex -= 2;
    }
    if (c->bMore) c->lIndex -= 2;
    if (st->wMode & CHM_BUILD) {
        su_capture(st);
        LPBYTE e = (LPBYTE)ch_entry(st, st->wChunk);
        kv_put16(e + CHCE_CELL_LASTROW, (WORD)c->dwRow);
        kv_put16(e + CHCE_CELL_LASTCOL, (WORD)c->dwCol);
        kv_put32(e + CHCE_CELL_LAST, c->dwNumber);
    }
    DWORD number = c->dwNumber;
    ch_cell_completed(st);
    ch_cell_advance(c);
    if (!(st->wMode & CHM_BUILD) && number == c->dwLast) {
        ch_cell_finish(st);
        return ch_cell_stop(st);
    }
    return 0;
}

} // namespace

// The routines of a cell or database section announced for the first time.
void ch_cell_section_on(CHSTATE* st, WORD type) {
    if (type == SOSECT_SPREADSHEET)
        ch_cell_info_routines(st, true);
    else
        ch_field_info_on(st);
}

// Starts a cell or field chunk: the block cleared, the index words from the top, the position
// from the chunk's entry (row 0, column 0 for the section's first chunk), the announcement's
// routines off and the chunk's routines on.
void ch_cell_start(CHSTATE* st, CHCHUNKENTRY* entry) {
    CHSECTION* s = st->cur;
    CHCELLSTATE* c = &st->cell;
    if (st->chunk) memset(st->chunk, 0, CHCELL_CHUNKSIZE);
    memset(c, 0, sizeof *c);
    c->lIndex = CHCELL_INDEXTOP;
    c->lIndexAtBreak = CHCELL_INDEXTOP;
    c->dwPerLine = ch_cells_per_line(s);
    LPBYTE e = (LPBYTE)entry;
    ch_cell_info_routines(st, false);
    ch_break_routine(st);
    if (s->wType == SOSECT_DATABASE) {
        c->dwNumber = c->dwRow = kv_get32(e + CHCE_REC_FIRST);
        c->dwLast = kv_get32(e + CHCE_REC_LAST);
        if (st->wMode & CHM_BUILD) kv_put32(e + CHCE_REC_LAST, c->dwNumber - 1);
        ch_cell_routines(st, false);
        ch_field_routines(st, true);
        return;
    }
    c->bColumnMajor = (s->wLayoutOptions & SOLAYOUT_COLUMNMAJOR) != 0;
    c->dwRow = kv_get16(e + CHCE_CELL_FIRSTROW);
    c->dwCol = kv_get16(e + CHCE_CELL_FIRSTCOL);
    c->dwNumber = kv_get32(e + CHCE_CELL_FIRST);
    c->dwLast = kv_get32(e + CHCE_CELL_LAST);
    if (st->wMode & CHM_BUILD) kv_put32(e + CHCE_CELL_LAST, c->dwNumber - 1);
    ch_field_routines(st, false);
    ch_cell_routines(st, true);
}

// Whether bytes more of the current cell or field fit below the next index word; when they do
// not, a chunk that holds complete cells or records is closed, and false answered.
bool ch_cell_fits(CHSTATE* st, DWORD bytes) {
    if (st->bClosed) return false;
    if ((LONG)st->wUsed + (LONG)bytes <= st->cell.lIndex) return true;
    if (st->cell.dwDone) ch_cell_close(st);
    return false;
}

// Writes the current cell's or field's index word.
void ch_cell_index(CHSTATE* st, WORD value) {
    kv_put16(st->chunk + st->cell.lIndex, value);
    st->cell.bHasIndex = TRUE;
}

// Appends text through the character map (a file of the Windows set is copied as it is); zero
// bytes stay zero.
void ch_cell_put_text(CHSTATE* st, const BYTE* src, WORD n) {
    BYTE* d = st->chunk + st->wUsed;
    if (st->fa->wCharset == VWCHARSET_ANSI || !src) {
        if (src) memcpy(d, src, n);
    } else {
        for (WORD i = 0; i < n; ++i) d[i] = src[i] ? ch_plain_char(st, src[i]) : 0;
    }
    st->wUsed = (WORD)(st->wUsed + n);
}

// Ends the chunk's writing: what was written of a cell or record not complete is taken back, so
// the chunk holds exactly what a rebuild, which stops behind its last complete one, writes.
void ch_cell_finish(CHSTATE* st) {
    CHCELLSTATE* c = &st->cell;
    LONG from = c->wUsedAtBreak, to = c->lIndexAtBreak + 2;
    if (to > from) memset(st->chunk + from, 0, (size_t)(to - from));
    st->wUsed = c->wUsedAtBreak;
    c->lIndex = c->lIndexAtBreak;
    st->bClosed = TRUE;
    ch_cell_routines(st, false);
    ch_field_routines(st, false);
}

// Closes a full chunk; while building, the entry is complete and the next one starts at the cell
// or record that did not fit, with the state captured behind the last complete one.
void ch_cell_close(CHSTATE* st) {
    CHCELLSTATE* c = &st->cell;
    ch_cell_finish(st);
    if (!(st->wMode & CHM_BUILD)) return;
    CHSECTION* s = st->cur;
    s->wFlags &= (WORD)~CHSF_EMPTY;
    WORD n = st->wChunk;
    ch_add_entry(st);
    LPBYTE e = (LPBYTE)ch_entry(st, n);
    LPBYTE nx = (LPBYTE)ch_entry(st, (WORD)(n + 1));
    ((CHCHUNKENTRY*)e)->bFlags |= CHCE_COMPLETE;
    ++s->wComplete;
    if (s->wType == SOSECT_DATABASE) {
        kv_put32(nx + CHCE_REC_FIRST, c->dwNumber);
        kv_put32(nx + CHCE_REC_LAST, c->dwNumber - 1);
    } else {
        ch_entry_first_cell(nx, c);
        memcpy(nx + CHCE_CELL_LASTROW, e + CHCE_CELL_LASTROW, 4);
    }
    ((CHCHUNKENTRY*)nx)->dwStatePos = su_commit(st);
}

// A break that answers stop: the filter returns from its read.
WORD ch_cell_stop(CHSTATE* st) {
    st->bStopped = TRUE;
    return 1;
}

// One more cell or record complete in the chunk: what lies behind it is where a close takes the
// chunk back to, and read-ahead sees progress.
void ch_cell_completed(CHSTATE* st) {
    CHCELLSTATE* c = &st->cell;
    ++c->dwDone;
    c->wUsedAtBreak = st->wUsed;
    c->lIndexAtBreak = c->lIndex;
    c->bHasIndex = FALSE;
    c->bMore = FALSE;
    c->bCut = FALSE;
    c->wField = 0;
    ++st->dwCount;
    st->cur->wFlags &= (WORD)~CHSF_EMPTY;
}

// Begins the section's column or field table: the one of an earlier announcement is dropped.
void ch_info_start(CHSTATE* st) {
    CHSECTION* s = st->cur;
    if (s->hCellInfo) GlobalFree(s->hCellInfo);
    s->hCellInfo = 0;
    s->wCellInfoCount = 0;
}

// Appends the filter's column or field record to the section's table, its name at name_at cut
// to 39 characters and mapped; a table that would pass 64 KB, or cannot grow, ends the reading
// for lack of memory.
void ch_info_put(CHSTATE* st, const BYTE* rec, DWORD entry_size, DWORD name_at) {
    CHSECTION* s = st->cur;
    DWORD size = ((DWORD)s->wCellInfoCount + 1) * entry_size;
    if (size > 0xFFFF) ch_bail(UTBAIL_NOMEMORY);
    HGLOBAL h = s->hCellInfo ? GlobalReAlloc(s->hCellInfo, size, GMEM_MOVEABLE | GMEM_ZEROINIT)
                             : GlobalAlloc(GHND, size);
    if (!h) ch_bail(UTBAIL_NOMEMORY);
    s->hCellInfo = h;
    BYTE* p = (BYTE*)GlobalLock(h);
    if (!p) ch_bail(UTBAIL_NOMEMORY);
    BYTE* e = p + (DWORD)s->wCellInfoCount * entry_size;
    memcpy(e, rec, entry_size);
    memset(e + name_at, 0, SO_NAMEMAX + 1);
    for (DWORD i = 0; i < SO_NAMEMAX && rec[name_at + i]; ++i)
        e[name_at + i] = ch_plain_char(st, rec[name_at + i]);
    GlobalUnlock(h);
    ++s->wCellInfoCount;
}

// A break in a cell or database section.
WORD ch_cell_break(CHSTATE* st, WORD kind) {
    CHSECTION* s = st->cur;
    if (kind == SOBRK_CELL && s->wType == SOSECT_SPREADSHEET) return ch_cell_end(st);
    if (kind == SOBRK_RECORD && s->wType == SOSECT_DATABASE) return ch_field_break(st);
    if (kind != SOBRK_SECTION && kind != SOBRK_EOF) return 0;
    if (st->bClosed || !(st->wMode & CHM_BUILD)) return ch_cell_stop(st);
    CHCHUNKENTRY* e = ch_entry(st, st->wChunk);
    if (!(e->bFlags & CHCE_COMPLETE)) {
        e->bFlags |= CHCE_COMPLETE;
        ++s->wComplete;
    }
    ch_cell_finish(st);
    s->wFlags |= CHSF_COMPLETE;
    st->bSectionEnded = TRUE;
    if (kind == SOBRK_EOF)
        st->sFileComplete = -1;
    else
        ch_add_section(st);
    return ch_cell_stop(st);
}

// Begins the column table of the section.
W16EXPORT WORD _SOSTARTCELLINFO(SOUSER u1, SOUSER) {
    ch_info_start(ch_st(u1));
    return 0;
}

// Appends a column: its first word, its width, its name cut to 39 characters and mapped.
W16EXPORT WORD _SOPUTCOLUMNINFO(LPCVOID rec, SOUSER u1, SOUSER) {
    if (rec) ch_info_put(ch_st(u1), (const BYTE*)rec, CHCOL_SIZE, SOCOL_NAME);
    return 0;
}

// Keeps the sheet's layout: its options, its two words and its count of cells per column.
W16EXPORT WORD _SOCELLLAYOUTINFO(LPCVOID rec, SOUSER u1, SOUSER) {
    if (!rec) return 0;
    CHSECTION* s = ch_st(u1)->cur;
    const BYTE* r = (const BYTE*)rec;
    s->wLayoutOptions = kv_get16(r + SOLAYOUT_OPTIONS);
    s->wLayoutWord4 = kv_get16(r + SOLAYOUT_WORD4);
    s->wLayoutWord6 = kv_get16(r + SOLAYOUT_WORD6);
    s->dwLayoutCount = kv_get32(r + SOLAYOUT_COUNT);
    return 0;
}

// A data cell: word 11 and the filter's record, or an index word of an empty cell for a null
// record or one of storage kind 9.
W16EXPORT WORD _SOPUTDATACELL(LPCVOID rec, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHCELLSTATE* c = &st->cell;
    if (c->bHasIndex) return 0;
    const BYTE* r = (const BYTE*)rec;
    bool empty = !r || kv_get16(r + SODC_STORAGE) == SOSTORE_EMPTY;
    if (!ch_cell_fits(st, empty ? 2 : CHDC_SIZE)) return st->bClosed ? 1 : 0;
    ++st->dwCount;
    ch_cell_index(st, empty ? (WORD)CHCELL_EMPTY : st->wUsed);
    c->lIndex -= 2;
    if (empty) return 0;
    kv_put16(st->chunk + st->wUsed, CHCELL_DATA);
    memcpy(st->chunk + st->wUsed + CHDC_RECORD, r, SODATACELL_SIZE);
    st->wUsed = (WORD)(st->wUsed + CHDC_SIZE);
    return 0;
}

// A text cell: word 10, the filter's attributes, the length and the mapped text. The first cell
// of a chunk that is too long for the chunk is stored cut to what the chunk holds. With more
// pieces announced the cell stays open for _SOPUTMORETEXT.
W16EXPORT WORD _SOPUTTEXTCELL(LPCVOID attr, WORD n, LPCSTR text, WORD more, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHCELLSTATE* c = &st->cell;
    if (c->bHasIndex) return 0;
    if (!text) n = 0;
    if (!ch_cell_fits(st, (DWORD)n + CHTC_TEXT)) {
        if (st->bClosed) return 1;
        n = (WORD)(c->lIndex - (LONG)st->wUsed - CHTC_TEXT);
        c->bCut = TRUE;
    }
    ++st->dwCount;
    BYTE* rec = st->chunk + st->wUsed;
    ch_cell_index(st, st->wUsed);
    c->wItem = st->wUsed;
    kv_put16(rec, CHCELL_TEXT);
    if (attr) memcpy(rec + 2, attr, SOTEXTATTR_SIZE);
    kv_put16(rec + CHTC_LENGTH, n);
    st->wUsed = (WORD)(st->wUsed + CHTC_TEXT);
    ch_cell_put_text(st, (const BYTE*)text, n);
    c->bMore = more != 0;
    if (!c->bMore) c->lIndex -= 2;
    return 0;
}

// More text of the open text cell; a cell cut short takes no more.
W16EXPORT WORD _SOPUTMORETEXT(WORD n, LPCSTR text, WORD more, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHCELLSTATE* c = &st->cell;
    if (!c->bMore) return 0;
    if (!text) n = 0;
    if (!c->bCut && !ch_cell_fits(st, n)) {
        if (st->bClosed) return 1;
        c->bCut = TRUE;
        n = (WORD)(c->lIndex - (LONG)st->wUsed);
    } else if (c->bCut) {
        n = 0;
    }
    ++st->dwCount;
    BYTE* len = st->chunk + c->wItem + CHTC_LENGTH;
    kv_put16(len, (WORD)(kv_get16(len) + n));
    ch_cell_put_text(st, (const BYTE*)text, n);
    if (!more) {
        c->bMore = FALSE;
        c->lIndex -= 2;
    }
    return 0;
}

// SOINFO_COLUMNS: the columns every row of a chunk must cover, all of the sheet's (the count of
// cells per column when they run column-major). SOINFO_EMPTYCELLS: a spreadsheet chunk takes
// what it can of a run of empty cells. Other kinds write nothing.
W16EXPORT WORD _SOGETINFO(WORD kind, LPVOID out, SOUSER u1, SOUSER) {
    if (kind == SOINFO_EMPTYCELLS) {
        CHSTATE* st = ch_st(u1);
        if (!st || !st->cur || st->cur->wType != SOSECT_SPREADSHEET || !out || !st->bCellRuns)
            return 1;
        BYTE* run = (BYTE*)out;
        kv_put32(run + 4, ch_cell_empty_run(st, kv_get32(run)));
        return 0;
    }
    if (kind != SOINFO_COLUMNS) return (WORD)(kind - 1);
    CHSECTION* s = ch_st(u1)->cur;
    WORD last = 0xFFFF;
    if (ch_is_cell_type(s->wType)) last = (WORD)(ch_cells_per_line(s) - 1);
    if (out) {
        kv_put16((BYTE*)out, 0);
        kv_put16((BYTE*)out + 2, last);
    }
    return 0;
}
