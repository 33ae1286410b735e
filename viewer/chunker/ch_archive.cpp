// The chunker's archive half: archive chunks of entries of fields with their index words from the
// chunk's end, the entry numbers of each chunk-table entry, and the restart of a chunk at the end
// of the last entry it finished. The chunk format is kvcharc.h.
#include <kvcharc.h>
#include "ch_private.h"

namespace {

// Writes the entry numbers of a chunk-table entry: its first entry, and none finished yet.
void ch_arc_numbers(CHCHUNKENTRY* e, WORD first, WORD last) {
    kv_put16((BYTE*)e + CHCE_ARC_FIRST, first);
    kv_put16((BYTE*)e + CHCE_ARC_LAST, last);
}

// Marks the chunk being built complete and counts it, once.
void ch_arc_complete(CHSTATE* st) {
    CHCHUNKENTRY* e = ch_entry(st, st->wChunk);
    if (e->bFlags & CHCE_COMPLETE) return;
    e->bFlags |= CHCE_COMPLETE;
    ++st->cur->wComplete;
}

// Closes a full chunk. While building, the next chunk-table entry restarts the filter from the
// state captured at the end of the last finished entry, so an entry cut short here is read again
// whole for the next chunk. An entry that does not fit even an empty chunk would be cut short
// there forever: the filter's data are taken as damaged.
void ch_arc_close(CHSTATE* st) {
    st->bClosed = TRUE;
    if (!(st->wMode & CHM_BUILD)) return;
    if (!st->bArcCaptured) ch_bail(UTBAIL_FILTER);
    WORD n = st->wChunk;
    ch_add_entry(st);
    ch_arc_complete(st);
    CHCHUNKENTRY* nx = ch_entry(st, (WORD)(n + 1));
    nx->dwStatePos = su_commit(st);
    ch_arc_numbers(nx, st->wArcEntry, (WORD)(st->wArcEntry - 1));
}

// The break answers stop: the filter returns from its read.
WORD ch_arc_stop(CHSTATE* st) {
    st->bStopped = TRUE;
    return 1;
}

// The end of an entry: its end word, the filter's state as it stands behind the entry, the entry
// counted, and the index word of the next entry when the chunk still has room for one.
WORD ch_arc_entry_end(CHSTATE* st) {
    if (st->bClosed) return ch_arc_stop(st);
    if (st->wArcIndex < st->wUsed + 2u) {
        ch_arc_close(st);
        return ch_arc_stop(st);
    }
    kv_put16(st->chunk + st->wUsed, CHARC_ENDWORD);
    st->wUsed = (WORD)(st->wUsed + 2);
    if (st->wMode & CHM_BUILD) {
        if (st->wArcEntry >= CHARC_MAXENTRIES - 1) ch_bail(UTBAIL_NOMEMORY);
        su_capture(st);
        st->bArcCaptured = TRUE;
        CHCHUNKENTRY* e = ch_entry(st, st->wChunk);
        kv_put16((BYTE*)e + CHCE_ARC_LAST, st->wArcEntry);
        ++st->wArcEntry;
        st->cur->wFlags &= (WORD)~CHSF_EMPTY;
    }
    st->wArcIndex = (WORD)(st->wArcIndex - 2);
    if (st->wArcIndex > st->wUsed) {
        kv_put16(st->chunk + st->wArcIndex, st->wUsed);
        return 0;
    }
    ch_arc_close(st);
    return ch_arc_stop(st);
}

// The end of the section or of the file: the chunk ends with the entries it finished.
WORD ch_arc_end(CHSTATE* st, WORD kind) {
    if (!st->bClosed && (st->wMode & CHM_BUILD)) {
        ch_arc_complete(st);
        if (kind == SOBRK_EOF) {
            st->cur->wFlags |= CHSF_COMPLETE;
            st->sFileComplete = -1;
        } else if (!(st->cur->wFlags & CHSF_COMPLETE)) {
            ch_add_section(st);
            st->cur->wFlags |= CHSF_COMPLETE;
        }
    }
    st->bClosed = TRUE;
    st->bSectionEnded = TRUE;
    return ch_arc_stop(st);
}

} // namespace

// Starts an archive chunk after the filter's state has been restored: an empty chunk whose first
// index word is 0 and, while building, the entry numbers from the chunk-table entry (the first
// chunk's are 0).
void ch_arc_start(CHSTATE* st, CHCHUNKENTRY* e) {
    memset(st->chunk, 0, CHARC_CHUNKSIZE);
    kv_put16(st->chunk + CHARC_INDEXTOP, 0);
    st->wArcIndex = CHARC_INDEXTOP;
    st->bArcCaptured = FALSE;
    if (st->wMode & CHM_BUILD) {
        st->wArcEntry = kv_get16((const BYTE*)e + CHCE_ARC_FIRST);
        ch_arc_numbers(e, st->wArcEntry, (WORD)(st->wArcEntry - 1));
    }
    ch_so<SO_PUTARCHIVEFIELD>(st, &_SOPUTARCHIVEFIELD);
    ch_break_routine(st);
}

// A break in an archive section.
WORD ch_arc_break(CHSTATE* st, WORD kind) {
    switch (kind) {
    case SOBRK_ARCHIVEENTRY: return ch_arc_entry_end(st);
    case SOBRK_EOF:
    case SOBRK_SECTION: return ch_arc_end(st, kind);
    default: return 0;
    }
}

// Appends one field to the entry being written; a field that leaves no room for the end word and
// the next index word closes the chunk instead, and the entry goes whole to the next chunk.
W16EXPORT WORD _SOPUTARCHIVEFIELD(WORD id, WORD n, LPCVOID data, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (st->bClosed) return 0;
    if ((DWORD)st->wArcIndex < (DWORD)st->wUsed + n + 6u) {
        ch_arc_close(st);
        return 0;
    }
    BYTE* p = st->chunk + st->wUsed;
    kv_put16(p + CHARCF_ID, id);
    kv_put16(p + CHARCF_LENGTH, n);
    if (n && data) memcpy(p + CHARCF_DATA, data, n);
    st->wUsed = (WORD)(st->wUsed + CHARC_FIELDHEAD + n);
    return 0;
}
