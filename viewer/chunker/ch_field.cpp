// Field chunks of database sections: the field table of the section announcement, fixed and
// variable field values with their index words, and the record break; the do-nothing field
// routines the chunker exports without installing them.
#include "ch_private.h"

W16EXPORT WORD _SOSTARTFIELDINFO(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTFIELDINFO(LPCVOID rec, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTFIELD(LPCVOID value, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTVARFIELD(LPCVOID bytes, WORD n, WORD more, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTMOREVARFIELD(LPCVOID bytes, WORD n, WORD more, SOUSER u1, SOUSER u2);

#define CH_RTN(f) ((FARPROC) & (f))

namespace {

// The storage kind and text length of the current field, from the section's field table;
// false when the record has no such field.
bool ch_field_kind(CHSTATE* st, WORD* storage, WORD* length) {
    CHSECTION* s = st->cur;
    WORD f = st->cell.wField;
    if (f >= s->wCellInfoCount || !s->hCellInfo) return false;
    const BYTE* e = (const BYTE*)GlobalLock(s->hCellInfo);
    if (!e) return false;
    e += (DWORD)f * CHFLD_SIZE;
    *storage = kv_get16(e + SOFLD_STORAGE);
    *length = kv_get16(e + SOFLD_PRECISION);
    GlobalUnlock(s->hCellInfo);
    return true;
}

// The bytes a value of the current field may take below the index words: in the chunk's first
// record the index words of the fields after it are kept free, so that however long its values
// are, the record keeps one index word per field; negative when not even those fit.
LONG ch_field_room(CHSTATE* st) {
    CHCELLSTATE* c = &st->cell;
    LONG reserve = 0;
    if (!c->dwDone && c->wField + 1u < st->cur->wCellInfoCount)
        reserve = 2 * (LONG)(st->cur->wCellInfoCount - c->wField - 1);
    return c->lIndex - reserve - (LONG)st->wUsed;
}

// Whether a value of n bytes fits; when it does not, a chunk holding complete records is closed
// (false, and the caller answers stop), while the chunk's first record has it cut to *n, down to
// 0 (an empty value) or -1 when not even its index word fits.
bool ch_field_fits(CHSTATE* st, LONG* n) {
    LONG room = ch_field_room(st);
    if (*n <= room) return true;
    if (st->cell.dwDone) {
        ch_cell_close(st);
        return false;
    }
    *n = room >= 0 ? room : st->cell.lIndex >= (LONG)st->wUsed ? 0 : -1;
    return true;
}

// The current field is complete: the next index word, the next field.
void ch_field_done(CHSTATE* st) {
    st->cell.lIndex -= 2;
    st->cell.bHasIndex = FALSE;
    st->cell.bMore = FALSE;
    st->cell.bCut = FALSE;
    ++st->cell.wField;
}

// Begins the next field of the record, closing a variable one still open; false when the record
// has no more fields. A field given is progress of the read, whatever it stores.
bool ch_field_begin(CHSTATE* st, WORD* storage, WORD* length) {
    if (st->cell.bMore) ch_field_done(st);
    if (!ch_field_kind(st, storage, length)) return false;
    ++st->dwCount;
    return true;
}

// Variable bytes without their trailing zeros.
WORD ch_trim_zeros(const BYTE* b, WORD n) {
    while (n && !b[n - 1]) --n;
    return n;
}

} // namespace

// The field routines of a chunk, on or set to nothing.
void ch_field_routines(CHSTATE* st, bool on) {
    ch_setsortn(st, SO_PUTFIELD, on ? CH_RTN(_SOPUTFIELD) : nullptr);
    ch_setsortn(st, SO_PUTVARFIELD, on ? CH_RTN(_SOPUTVARFIELD) : nullptr);
    ch_setsortn(st, SO_PUTMOREVARFIELD, on ? CH_RTN(_SOPUTMOREVARFIELD) : nullptr);
}

// The routines of a database section announced for the first time.
void ch_field_info_on(CHSTATE* st) {
    ch_setsortn(st, SO_STARTFIELDINFO, CH_RTN(_SOSTARTFIELDINFO));
    ch_setsortn(st, SO_PUTFIELDINFO, CH_RTN(_SOPUTFIELDINFO));
}

// The record break: missing fields are empty, the record is recorded in the entry and the next
// one begins; while building the filter's state is captured, and a rebuild stops behind the
// chunk's last record.
WORD ch_field_break(CHSTATE* st) {
    if (st->bClosed) return ch_cell_stop(st);
    CHCELLSTATE* c = &st->cell;
    if (c->bMore) ch_field_done(st);
    while (c->wField < st->cur->wCellInfoCount) {
        LONG n = 0;
        if (!ch_field_fits(st, &n)) return ch_cell_stop(st);
        if (n < 0) break;
        ch_cell_index(st, CHCELL_EMPTY);
        ch_field_done(st);
    }
    if (st->wMode & CHM_BUILD) {
        su_capture(st);
        kv_put32((LPBYTE)ch_entry(st, st->wChunk) + CHCE_REC_LAST, c->dwNumber);
    }
    DWORD number = c->dwNumber;
    ch_cell_completed(st);
    c->dwRow = ++c->dwNumber;
    if (!(st->wMode & CHM_BUILD) && number == c->dwLast) {
        ch_cell_finish(st);
        return ch_cell_stop(st);
    }
    return 0;
}

// Begins the field table of the section.
W16EXPORT WORD _SOSTARTFIELDINFO(SOUSER u1, SOUSER) {
    ch_info_start(ch_st(u1));
    return 0;
}

// Appends a field: the filter's record whole, its name cut to 39 characters and mapped.
W16EXPORT WORD _SOPUTFIELDINFO(LPCVOID rec, SOUSER u1, SOUSER) {
    if (rec) ch_info_put(ch_st(u1), (const BYTE*)rec, CHFLD_SIZE, SOFLD_NAME);
    return 0;
}

// The next field of the record: as many bytes as its storage kind takes (a text field its
// length, mapped), or an empty field for a null value and the kinds that store nothing here.
W16EXPORT WORD _SOPUTFIELD(LPCVOID value, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    WORD storage = 0, length = 0;
    if (!ch_field_begin(st, &storage, &length)) return 0;
    LONG n = value ? (LONG)ch_field_size(storage, length) : 0;
    if (!ch_field_fits(st, &n)) return 1;
    // A fixed value is stored whole or not at all: a reader takes its size from the field.
    if (n > 0 && (DWORD)n < ch_field_size(storage, length)) n = 0;
    if (n >= 0) {
        ch_cell_index(st, n ? st->wUsed : (WORD)CHCELL_EMPTY);
        if (storage == SOSTORE_TEXT) {
            ch_cell_put_text(st, (const BYTE*)value, (WORD)n);
        } else if (n) {
            memcpy(st->chunk + st->wUsed, value, (size_t)n);
            st->wUsed = (WORD)(st->wUsed + n);
        }
    }
    ch_field_done(st);
    return 0;
}

// A variable field: its length word and its mapped bytes without their trailing zeros; with
// more pieces announced it stays open for _SOPUTMOREVARFIELD.
W16EXPORT WORD _SOPUTVARFIELD(LPCVOID bytes, WORD n, WORD more, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHCELLSTATE* c = &st->cell;
    WORD storage = 0, length = 0;
    if (!ch_field_begin(st, &storage, &length)) return 0;
    n = bytes ? ch_trim_zeros((const BYTE*)bytes, n) : 0;
    LONG need = (LONG)n + CHVF_TEXT;
    if (!ch_field_fits(st, &need)) return 1;
    if (need < CHVF_TEXT) {
        if (need >= 0) ch_cell_index(st, CHCELL_EMPTY);
        ch_field_done(st);
        return 0;
    }
    if (need < (LONG)n + CHVF_TEXT) {
        n = (WORD)(need - CHVF_TEXT);
        c->bCut = TRUE;
    }
    ch_cell_index(st, st->wUsed);
    c->wItem = st->wUsed;
    kv_put16(st->chunk + st->wUsed, n);
    st->wUsed = (WORD)(st->wUsed + CHVF_TEXT);
    ch_cell_put_text(st, (const BYTE*)bytes, n);
    if (more)
        c->bMore = TRUE;
    else
        ch_field_done(st);
    return 0;
}

// More bytes of the open variable field, without their trailing zeros; a field cut short takes
// no more.
W16EXPORT WORD _SOPUTMOREVARFIELD(LPCVOID bytes, WORD n, WORD more, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHCELLSTATE* c = &st->cell;
    if (!c->bMore) return 0;
    ++st->dwCount;
    n = bytes && !c->bCut ? ch_trim_zeros((const BYTE*)bytes, n) : 0;
    LONG need = n;
    if (!ch_field_fits(st, &need)) return 1;
    if (need < (LONG)n) {
        n = need > 0 ? (WORD)need : 0;
        c->bCut = TRUE;
    }
    BYTE* len = st->chunk + c->wItem + CHVF_LENGTH;
    kv_put16(len, (WORD)(kv_get16(len) + n));
    ch_cell_put_text(st, (const BYTE*)bytes, n);
    if (!more) ch_field_done(st);
    return 0;
}

// Do-nothing routines for the field ids, exported for filters that want them.
W16EXPORT WORD _SODUMMYFIELD(LPCVOID, SOUSER, SOUSER) {
    return 0;
}
W16EXPORT WORD _SODUMMYVARFIELD(LPCVOID, WORD, WORD, SOUSER, SOUSER) {
    return 0;
}
