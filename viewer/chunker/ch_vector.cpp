// Vector chunks: the header and palette of a vector section, items appended whole with the chunk
// growing until each fits, the item break that closes a chunk past its usable bytes, and the
// rebuild of a chunk by replaying the section from its chain's first chunk and counting items.
#include "ch_private.h"

W16EXPORT WORD _SOPUTVECTORHEADER(LPCVOID header, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOSTARTVECTORPALETTE(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTVECTORPALETTEENTRY(WORD first, WORD second, WORD third, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOVECTOROBJECT(WORD id, WORD len, LPCVOID data, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOVECTORATTR(WORD id, WORD len, LPCVOID data, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTVECTORCONTINUATIONITEM(WORD id, WORD len, LPCVOID data, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTVECTORCONTINUATIONBREAK(WORD kind, DWORD ignored, SOUSER u1, SOUSER u2);

namespace {

#define CH_RTN(f) ((FARPROC) & (f))

// The break answers stop: the filter returns from its read.
WORD ch_vec_stop(CHSTATE* st) {
    st->bStopped = TRUE;
    return 1;
}

// The routines that write items, and the break of the section type.
void ch_vec_routines(CHSTATE* st) {
    ch_setsortn(st, SO_VECTOROBJECT, CH_RTN(_SOVECTOROBJECT));
    ch_setsortn(st, SO_VECTORATTR, CH_RTN(_SOVECTORATTR));
    ch_setsortn(st, SO_PUTBREAK, CH_RTN(_SOPUTBREAK));
}

// The routines that only count the items of the chunks a replay passes.
void ch_vec_passing(CHSTATE* st) {
    ch_setsortn(st, SO_VECTOROBJECT, CH_RTN(_SOPUTVECTORCONTINUATIONITEM));
    ch_setsortn(st, SO_VECTORATTR, CH_RTN(_SOPUTVECTORCONTINUATIONITEM));
    ch_setsortn(st, SO_PUTBREAK, CH_RTN(_SOPUTVECTORCONTINUATIONBREAK));
}

// Grows the chunk being built by steps of a block until it holds need bytes. A chunk being
// rebuilt never grows: it was built at its final size, so needing more means the filter gave
// other items than it gave then. When memory is short the other cached chunks go first.
void ch_vec_grow(CHSTATE* st, DWORD need) {
    if (!(st->wMode & CHM_BUILD)) ch_bail(UTBAIL_BADCHUNK);
    DWORD cap = st->vec.dwCapacity;
    while (cap < need) cap += CHVEC_STEP;
    GlobalUnlock(st->hChunk);
    HGLOBAL h = GlobalReAlloc(st->hChunk, cap, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!h) {
        ch_cache_flush(st, st->wCurSection, st->wChunk);
        h = GlobalReAlloc(st->hChunk, cap, GMEM_MOVEABLE | GMEM_ZEROINIT);
    }
    if (h) st->hChunk = h;
    st->chunk = (BYTE*)GlobalLock(st->hChunk);
    if (!h) ch_bail(UTBAIL_NOMEMORY);
    st->building.hChunk = h;
    st->building.dwSize = cap;
    st->vec.dwCapacity = cap;
    ch_entry(st, st->wChunk)->dwSize = cap;
}

// Appends one item; answers the bytes it took, 0 when the chunk is closed. An item whose
// record would not fit a 16-bit length, or that would carry the chunk's content past what its
// entry can record, is the filter's error.
WORD ch_vec_item(CHSTATE* st, WORD id, WORD len, LPCVOID data) {
    if (st->bClosed) return 0;
    DWORD need = (DWORD)st->wUsed + len + 4;
    if ((DWORD)len + 4 > 0xFFFF || need > CHVEC_CONTENTMAX) ch_bail(UTBAIL_FILTER);
    if (st->vec.dwCapacity < need + 2) ch_vec_grow(st, need + 2);
    BYTE* p = st->chunk + st->wUsed;
    kv_put16(p + CHVI_ID, id);
    kv_put16(p + CHVI_LENGTH, len);
    if (len) {
        if (data)
            memcpy(p + CHVI_DATA, data, len);
        else
            memset(p + CHVI_DATA, 0, len);
    }
    st->wUsed = (WORD)need;
    ++st->dwCount;
    st->cur->wFlags &= (WORD)~CHSF_EMPTY;
    return (WORD)(len + 4);
}

// Writes the end word behind the content and closes the chunk; a rebuilt chunk must end where
// its build ended.
void ch_vec_end(CHSTATE* st, CHCHUNKENTRY* e) {
    if (!(st->wMode & CHM_BUILD) && st->wUsed != e->wLength) ch_bail(UTBAIL_BADCHUNK);
    kv_put16(st->chunk + st->wUsed, CHVEC_END);
    st->bClosed = TRUE;
    if (!(st->wMode & CHM_BUILD)) return;
    e->wLength = st->wUsed;
    e->dwSize = st->vec.dwCapacity;
    if (!(e->bFlags & CHCE_COMPLETE)) {
        e->bFlags |= CHCE_COMPLETE;
        ++st->cur->wComplete;
    }
}

// Closes the chunk at an item break: the next entry continues it from the same restart state,
// starting at the item count reached, and the filter stands where that chunk starts.
WORD ch_vec_close(CHSTATE* st) {
    WORD n = st->wChunk;
    if (st->wMode & CHM_BUILD) {
        ch_add_entry(st);
        ch_vec_end(st, ch_entry(st, n));
        CHCHUNKENTRY* e = ch_entry(st, n);
        CHCHUNKENTRY* nx = ch_entry(st, (WORD)(n + 1));
        nx->bFlags2 |= CHCE2_CONTINUATION | CHCE2_NORESTORE;
        nx->dwStatePos = e->dwStatePos;
        nx->dwStartCount = st->dwCount;
    } else {
        ch_vec_end(st, ch_entry(st, n));
    }
    st->vec.bAt = TRUE;
    st->vec.wAtSection = st->wCurSection;
    st->vec.dwAtCount = st->dwCount;
    return ch_vec_stop(st);
}

// The end of the section or the file: the last chunk closes, the section (and the file) is
// complete.
WORD ch_vec_last(CHSTATE* st, WORD kind) {
    if (st->bClosed) return ch_vec_stop(st);
    ch_vec_end(st, ch_entry(st, st->wChunk));
    if (st->wMode & CHM_BUILD) {
        if (!(st->cur->wFlags & CHSF_COMPLETE)) {
            if (kind == SOBRK_SECTION) ch_add_section(st);
            st->cur->wFlags |= CHSF_COMPLETE;
        }
        if (kind == SOBRK_EOF) st->sFileComplete = -1;
    }
    st->bSectionEnded = TRUE;
    return ch_vec_stop(st);
}

} // namespace

// Installs the routines of a vector section.
void ch_vector_section_on(CHSTATE* st) {
    ch_setsortn(st, SO_PUTVECTORHEADER, CH_RTN(_SOPUTVECTORHEADER));
    ch_setsortn(st, SO_STARTPALETTE, CH_RTN(_SOSTARTVECTORPALETTE));
    ch_setsortn(st, SO_PUTPALETTEENTRY, CH_RTN(_SOPUTVECTORPALETTEENTRY));
    ch_setsortn(st, SO_ENDPALETTE, nullptr);
    ch_vec_routines(st);
}

// Starts a vector chunk. A continuation whose start the filter does not stand at is reached by
// replay: the chain's first chunk's state is restored and the items of the chunks between are
// counted, not written; the chunk then starts where its build started.
void ch_vector_start(CHSTATE* st, CHCHUNKENTRY* e) {
    WORD chunk = st->wChunk;
    st->vec.dwCapacity = e->dwSize ? e->dwSize : CHVEC_STEP;
    ch_vec_routines(st);
    bool at = st->vec.bAt && st->vec.wAtSection == st->wCurSection &&
              st->vec.dwAtCount == e->dwStartCount;
    st->vec.bAt = FALSE;
    st->dwCount = e->dwStartCount;
    if (!(e->bFlags2 & CHCE2_CONTINUATION) || at) return;
    WORD first = chunk;
    while (first > 0 && (ch_entry(st, first)->bFlags2 & CHCE2_CONTINUATION)) --first;
    su_restore(st, ch_entry(st, first)->dwStatePos);
    st->dwCount = ch_entry(st, first)->dwStartCount;
    st->vec.wPass = first;
    st->vec.wWanted = chunk;
    if (first != chunk) ch_vec_passing(st);
}

// A break in a vector section.
WORD ch_vector_break(CHSTATE* st, WORD kind) {
    switch (kind) {
    case SOBRK_VECTORITEM:
        if (st->bClosed) return ch_vec_stop(st);
        if (st->wUsed + 2 > CHVEC_CONTENT) return ch_vec_close(st);
        if (st->wMode & CHM_BUILD) ch_entry(st, st->wChunk)->wLength = st->wUsed;
        return 0;
    case SOBRK_SECTION:
    case SOBRK_EOF: return ch_vec_last(st, kind);
    default: return 0;
    }
}

// Copies the section's vector header, as many bytes as its first word says (at most the record's
// room).
W16EXPORT WORD _SOPUTVECTORHEADER(LPCVOID header, SOUSER u1, SOUSER) {
    CHSECTION* s = ch_st(u1)->cur;
    memset(s->vecHeader, 0, sizeof s->vecHeader);
    if (!header) return 0;
    WORD size = kv_get16((const BYTE*)header);
    memcpy(s->vecHeader, header, size < SOVECTORHEADER_SIZE ? size : SOVECTORHEADER_SIZE);
    return 0;
}

// Frees the section's vector palette and starts an empty one.
W16EXPORT WORD _SOSTARTVECTORPALETTE(SOUSER u1, SOUSER) {
    CHSECTION* s = ch_st(u1)->cur;
    if (s->hPalette) GlobalFree(s->hPalette);
    s->hPalette = 0;
    s->wPaletteCount = 0;
    return 0;
}

// Appends one palette entry, stored {third, second, first, 0}; the block grows by 16 entries.
W16EXPORT WORD _SOPUTVECTORPALETTEENTRY(WORD first, WORD second, WORD third, SOUSER u1, SOUSER) {
    CHSECTION* s = ch_st(u1)->cur;
    if (s->wPaletteCount == 0xFFFF) return 0;
    if (s->wPaletteCount % CHVEC_PALSTEP == 0) {
        DWORD size = ((DWORD)s->wPaletteCount + CHVEC_PALSTEP) * CHVP_SIZE;
        HGLOBAL h = s->hPalette ? GlobalReAlloc(s->hPalette, size, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                : GlobalAlloc(GHND, size);
        if (!h) ch_bail(UTBAIL_NOMEMORY);
        s->hPalette = h;
    }
    BYTE* p = (BYTE*)GlobalLock(s->hPalette);
    BYTE* e = p + (DWORD)s->wPaletteCount * CHVP_SIZE;
    e[CHVP_BLUE] = (BYTE)third;
    e[CHVP_GREEN] = (BYTE)second;
    e[CHVP_RED] = (BYTE)first;
    e[3] = 0;
    GlobalUnlock(s->hPalette);
    ++s->wPaletteCount;
    return 0;
}

// Appends a drawing item.
W16EXPORT WORD _SOVECTOROBJECT(WORD id, WORD len, LPCVOID data, SOUSER u1, SOUSER) {
    return ch_vec_item(ch_st(u1), id, len, data);
}

// Appends an attribute item; the same record as a drawing item.
W16EXPORT WORD _SOVECTORATTR(WORD id, WORD len, LPCVOID data, SOUSER u1, SOUSER) {
    return ch_vec_item(ch_st(u1), id, len, data);
}

// An item of a chunk a replay passes: counted, not written.
W16EXPORT WORD _SOPUTVECTORCONTINUATIONITEM(WORD, WORD len, LPCVOID, SOUSER u1, SOUSER) {
    ++ch_st(u1)->dwCount;
    return (WORD)(len + 4);
}

// The break while a replay passes chunks: at the item break where the next chunk starts the
// replay moves on to it, and when that is the chunk to write the writing routines come back;
// either way the read stops and is called again, as it was when the chunks were built. The end
// of the section, or an item count that passes a chunk's start, means the filter gives other
// items than it gave then.
W16EXPORT WORD _SOPUTVECTORCONTINUATIONBREAK(WORD kind, DWORD, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (kind == SOBRK_SECTION || kind == SOBRK_EOF) ch_bail(UTBAIL_BADCHUNK);
    if (kind != SOBRK_VECTORITEM) return 0;
    WORD next = (WORD)(st->vec.wPass + 1);
    DWORD start = ch_entry(st, next)->dwStartCount;
    if (st->dwCount < start) return 0;
    if (st->dwCount > start) ch_bail(UTBAIL_BADCHUNK);
    st->vec.wPass = next;
    if (next == st->vec.wWanted) ch_vec_routines(st);
    st->wMode |= CHM_AGAIN;
    return ch_vec_stop(st);
}
