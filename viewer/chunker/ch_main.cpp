// The chunker's production of chunks: start and stop for a file, sections and their chunk tables,
// read-ahead that builds the next chunk in file order, and the rebuild of a chunk from the restart
// state saved where it begins.
#include "ch_private.h"

namespace {

constexpr WORD k_table_step = 5;

// Locks the filter record and the chunker state for the length of an export, and gives both back
// (with the current chunk table) on every way out, a bail-out included.
struct ChEnter {
    HGLOBAL hFile;
    FAFILE* fa = nullptr;
    CHSTATE* st = nullptr;
    explicit ChEnter(HGLOBAL h) : hFile(h) {
        fa = h ? (FAFILE*)GlobalLock(h) : nullptr;
        if (!fa) return;
        st = fa->hChState ? (CHSTATE*)GlobalLock(fa->hChState) : nullptr;
        if (!st) return;
        fa->pChState = st;
        st->fa = fa;
        if (st->cur && st->cur->hChunks && !st->table)
            st->table = (CHCHUNKENTRY*)GlobalLock(st->cur->hChunks);
    }
    ~ChEnter() {
        if (st) {
            if (st->table && st->cur) GlobalUnlock(st->cur->hChunks);
            st->table = nullptr;
            GlobalUnlock(fa->hChState);
        }
        if (fa) GlobalUnlock(hFile);
    }
};

// Runs body with a bail-out catch point of the chunker's own when the caller armed none, so that
// a bail-out never returns into a filter; answers the code caught, or 0.
template <class F> int ch_guarded(F&& body) {
    CATCHBUF own{};
    if (!UTPUSHBAILOUT(&own)) {
        body();
        return 0;
    }
    int code = w16_catch(&own, body);
    UTPOPBAILOUT();
    return code;
}

// Zeroes the current section's record for its first reading.
void ch_section_reset(CHSECTION* s) {
    memset(s->szName, 0, sizeof s->szName);
    s->wNextChunk = 0;
    s->dwObjects = 0;
    s->hHdrInfo = 0;
    s->wHdrCount = 0;
    s->wHdrUsed = 0;
    s->wFlags = CHSF_FIRSTREADING | CHSF_EMPTY;
}

// Opens the newest section: the filter announces it, its chunk table is made, its section data
// and the restart state of its first chunk go to the store. A section call that fails, or that
// names no section type, ends the file with the filter's error.
void ch_open_section(CHSTATE* st) {
    FAFILE* fa = st->fa;
    ch_select_section(st, (WORD)(st->wSectionCount - 1));
    CHSECTION* s = st->cur;
    ch_section_reset(s);
    s->wType = 0xFFFF;
    ch_build_charmap(st);
    ch_vector_moved(st);
    SHORT r = fa->rtns.StreamSection(fa->dwStream, fa->hProc);
    s = st->cur;
    if (r != 0 || s->wType == 0xFFFF) {
        if (s->wType == 0xFFFF) s->wType = SOSECT_NONE;
        s->wFlags |= CHSF_COMPLETE;
        st->sFileComplete = -1;
        ch_bail(UTBAIL_FILTER);
    }
    if (s->wType == SOSECT_BITMAP) {
        _CHSETUPBITMAPCHUNKTABLE(st);
    } else {
        HGLOBAL h = GlobalAlloc(GHND, k_table_step * sizeof(CHCHUNKENTRY));
        if (!h) ch_bail(UTBAIL_NOMEMORY);
        s->hChunks = h;
        s->wCapacity = k_table_step;
        st->table = (CHCHUNKENTRY*)GlobalLock(h);
        CHCHUNKENTRY* e = ch_entry(st, 0);
        memset(e, 0, sizeof *e);
        e->dwSize = CH_CHUNKSIZE;
    }
    if (fa->wSectionSize) s->dwSectionPos = su_save_section(st);
    CHCHUNKENTRY* e = ch_entry(st, 0);
    su_capture(st);
    e->dwStatePos = su_commit(st);
}

// Whether a read that gave nothing moved the filter's reading on: its restart state differs from
// the one after the read before it that gave nothing (the first such read always counts as a
// move). A filter takes only so much input in one read call, so a long stretch of input that
// gives nothing is such reads one after another.
bool ch_input_moved(CHSTATE* st, bool* seen) {
    FAFILE* fa = st->fa;
    WORD n = st->wSaveSize;
    BYTE* now = st->moved + n;
    fa->rtns.StreamTell(fa->dwStream, fa->hProc);
    fa->rtns.GetData(now, fa->hProc);
    bool moved = !*seen || memcmp(st->moved, now, n) != 0;
    memcpy(st->moved, now, n);
    *seen = true;
    return moved;
}

// Calls the filter's read until a break stopped it, the chunk closed or the section ended; a read
// that returns without any of these is called again while it makes progress, in what it gave or
// in where it reads. A read that makes none ends the file with the filter's error, so read-ahead
// never builds the same chunk forever.
void ch_read(CHSTATE* st) {
    FAFILE* fa = st->fa;
    bool seen = false;
    for (;;) {
        st->wMode &= (WORD)~CHM_AGAIN;
        st->bStopped = FALSE;
        DWORD count = st->dwCount;
        WORD used = st->wUsed, chunk = st->wChunk, sections = st->wSectionCount;
        fa->rtns.StreamRead(fa->dwStream, fa->hProc);
        if (st->wMode & CHM_AGAIN) continue;
        if (st->bStopped || st->bClosed || st->bSectionEnded) return;
        // The file ended while building; a rebuild, with the file long complete, reads on.
        if (st->sFileComplete && (st->wMode & CHM_BUILD)) return;
        if (st->dwCount != count || st->wUsed != used || st->wChunk != chunk ||
            st->wSectionCount != sections) {
            seen = false;
            continue;
        }
        if (ch_input_moved(st, &seen)) continue;
        if (st->wMode & CHM_BUILD) {
            st->cur->wFlags |= CHSF_COMPLETE;
            st->sFileComplete = -1;
        }
        ch_bail(UTBAIL_FILTER);
    }
}

// Starts writing a chunk, for every section type.
WORD ch_chunk_start(CHSTATE* st, WORD chunk, CHCHUNKENTRY* e) {
    st->bClosed = FALSE;
    st->bSectionEnded = FALSE;
    st->wUsed = 0;
    st->wChunk = chunk;
    ch_build_charmap(st);
    ch_tag_routines(st);
    WORD first = (st->cur->wFlags & CHSF_FIRSTREADING) ? 1 : 0;
    WORD type = st->cur->wType;
    if (type == SOSECT_TEXT)
        ch_text_start(st, e);
    else if (ch_is_cell_type(type))
        ch_cell_start(st, e);
    else if (st->cur->wType == SOSECT_ARCHIVE)
        ch_arc_start(st, e);
    else if (type == SOSECT_BITMAP)
        ch_bitmap_start(st, e);
    else if (type == SOSECT_VECTOR)
        ch_vector_start(st, e);
    else
        ch_break_routine(st);
    return first;
}

// One more chunk of the last section, built from its saved restart state. A bail-out on the way
// leaves the building buffer unlocked.
void ch_read_ahead(CHSTATE* st, LPWORD section, LPWORD first) {
    st->wMode |= CHM_BUILD;
    ch_hook_before(st);
    CHSECTION* s = st->cur;
    WORD n = s->wNextChunk;
    if (s->wType == SOSECT_BITMAP && n >= s->wCapacity) {
        // Every chunk is built but the filter never ended the section: the file ends here.
        ch_bitmap_overrun(st);
        st->wMode &= (WORD)~CHM_BUILD;
        ch_hook_after(st);
        return;
    }
    CHCHUNKENTRY* e = ch_entry(st, n);
    if (st->building.hChunk) GlobalFree(st->building.hChunk);
    st->building.hChunk = 0;
    DWORD size = e->dwSize ? e->dwSize : CH_CHUNKSIZE;
    HGLOBAL h = ch_alloc_chunk(size);
    if (!h) h = ch_cache_takeover(st, size);
    e = ch_entry(st, n);
    e->dwSize = size;
    st->building = {h, n, st->wCurSection, size};
    ch_write_into(st, h);
    try {
        if (!(e->bFlags2 & CHCE2_NORESTORE)) su_restore(st, e->dwStatePos);
        *first = ch_chunk_start(st, n, e);
        *section = st->wCurSection;
        ch_read(st);
    } catch (...) {
        // The building buffer is given back unlocked, so that it can be freed.
        ch_write_done(st);
        st->wMode &= (WORD)~CHM_BUILD;
        throw;
    }
    ch_write_done(st);
    bool has_chunks = ch_type_has_chunks(st->cur->wType);
    if (!has_chunks) {
        GlobalFree(st->building.hChunk);
        st->building.hChunk = 0;
    } else if (st->building.hChunk && st->wCacheUsed < CH_CACHESIZE) {
        CHCACHEENTRY b = st->building;
        st->building.hChunk = 0;
        ch_cache_append(st, b.hChunk, b.wChunk, b.dwSize);
    }
    st->cur->wFlags &= (WORD)~CHSF_FIRSTREADING;
    if (st->bSectionEnded && st->wCurSection + 1 < st->wSectionCount) ch_open_section(st);
    st->wMode &= (WORD)~CHM_BUILD;
    ch_hook_after(st);
}

// Produces a chunk again from its saved state into the cache slot found for it. A bail-out on
// the way leaves no half-built chunk in the cache under the chunk's name.
HGLOBAL ch_rebuild(CHSTATE* st, WORD section, WORD chunk) {
    ch_select_section(st, section);
    bool hit = false;
    HGLOBAL h = ch_cache_lookup(st, section, chunk, &hit);
    if (hit) return h;
    CHCHUNKENTRY* e = ch_entry(st, chunk);
    ch_write_into(st, h);
    ch_hook_before(st);
    WORD mode = st->wMode;
    st->wMode = 0;
    try {
        if (!(e->bFlags2 & CHCE2_NORESTORE)) su_restore(st, e->dwStatePos);
        ch_chunk_start(st, chunk, e);
        ch_read(st);
    } catch (const W16ThrowException& x) {
        if (!st->bClosed) {
            ch_write_done(st);
            ch_cache_forget(st, h);
            st->wMode = mode;
            throw;
        }
        // The chunk was whole before the filter bailed out further on, as when it was first
        // built, which kept it: it is kept again, and the catch point the bail-out took is armed
        // once more for the work around the rebuild.
        if (x.target) UTPUSHBAILOUT(const_cast<LPCATCHBUF>(x.target));
    } catch (...) {
        ch_write_done(st);
        ch_cache_forget(st, h);
        st->wMode = mode;
        throw;
    }
    ch_write_done(st);
    st->wMode = mode;
    ch_hook_after(st);
    return h;
}

// Frees everything made for the file, whatever stage it reached.
void ch_free_all(FAFILE* fa) {
    if (!fa->hChState) return;
    CHSTATE* st = (CHSTATE*)GlobalLock(fa->hChState);
    if (st) {
        su_teardown(fa);
        if (st->hMoved) {
            if (st->moved) GlobalUnlock(st->hMoved);
            GlobalFree(st->hMoved);
        }
        ch_cache_free_all(st);
        if (st->building.hChunk) GlobalFree(st->building.hChunk);
        if (st->sections) {
            for (WORD i = 0; i < st->wSectionCount; ++i) {
                CHSECTION* s = &st->sections[i];
                if (s->hChunks) {
                    while (GlobalFlags(s->hChunks) & GMEM_LOCKCOUNT) GlobalUnlock(s->hChunks);
                    GlobalFree(s->hChunks);
                }
                ch_side_free(s);
            }
            LocalFree(st->hSections);
        }
        ch_list_free(st);
        GlobalUnlock(fa->hChState);
    }
    GlobalFree(fa->hChState);
    fa->hChState = 0;
    fa->pChState = nullptr;
}

// True when the section and chunk name a chunk that exists.
bool ch_chunk_exists(CHSTATE* st, WORD section, WORD chunk) {
    if (section >= st->wSectionCount) return false;
    const CHSECTION* s = &st->sections[section];
    if (!ch_type_has_chunks(s->wType) || !s->hChunks) return false;
    if (s->wType == SOSECT_BITMAP)
        return chunk < s->wNextChunk || (st->building.hChunk && st->building.wSection == section &&
                                         st->building.wChunk == chunk);
    return chunk < s->wNextChunk || (chunk == s->wNextChunk && (s->wFlags & CHSF_COMPLETE)) ||
           (st->building.hChunk && st->building.wSection == section &&
            st->building.wChunk == chunk);
}

// A chunk the section has, rebuilt when the cache no longer holds it; 0 for one it lacks or when
// the rebuild fails.
HGLOBAL ch_fetch(CHSTATE* st, WORD section, WORD chunk) {
    if (!st || !ch_chunk_exists(st, section, chunk)) return 0;
    HGLOBAL h = 0;
    if (ch_guarded([&] { h = ch_rebuild(st, section, chunk); })) return 0;
    return h;
}

} // namespace

// Abandons the message through the viewer's bail-out; never returns.
void ch_bail(SHORT code) {
    _UTBAILOUT(code);
    Throw(nullptr, code);
}

// Locks a chunk buffer for writing.
void ch_write_into(CHSTATE* st, HGLOBAL h) {
    st->hChunk = h;
    st->chunk = h ? (BYTE*)GlobalLock(h) : nullptr;
    st->wUsed = 0;
    st->wFastMax = 0;
}

// Gives the chunk buffer being written back.
void ch_write_done(CHSTATE* st) {
    if (st->hChunk && st->chunk) GlobalUnlock(st->hChunk);
    st->hChunk = 0;
    st->chunk = nullptr;
    st->wFastMax = 0;
}

// Installs a routine into the filter's slot for an id and remembers it.
void ch_install_slot(CHSTATE* st, WORD id, FARPROC rtn) {
    st->slots[id] = rtn;
    st->fa->rtns.SetSoRtn(id, rtn, st->fa->hProc);
}

void ch_hook_before(CHSTATE* st) {
    if (st->fa->pfnBefore) st->fa->pfnBefore(st->hFile);
}

void ch_hook_after(CHSTATE* st) {
    if (st->fa->pfnAfter) st->fa->pfnAfter(st->hFile);
}

// The chunk-table entry of a chunk of the current section.
CHCHUNKENTRY* ch_entry(CHSTATE* st, WORD chunk) {
    return &st->table[chunk];
}

// Adds the next entry to the current section's table; its capacity grows by five entries, while
// the block itself grows by doubling, so that a table of thousands of entries is not copied
// thousands of times.
void ch_add_entry(CHSTATE* st) {
    CHSECTION* s = st->cur;
    WORD next = (WORD)(s->wNextChunk + 1);
    if (next == 0xFFFF) ch_bail(UTBAIL_NOMEMORY);
    if (next >= s->wCapacity) {
        DWORD cap = (DWORD)s->wCapacity + k_table_step;
        DWORD need = cap * sizeof(CHCHUNKENTRY);
        DWORD have = GlobalSize(s->hChunks);
        if (have < need) {
            GlobalUnlock(s->hChunks);
            st->table = nullptr;
            DWORD want = have * 2 > need ? have * 2 : need;
            HGLOBAL h = GlobalReAlloc(s->hChunks, want, GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (!h) h = GlobalReAlloc(s->hChunks, need, GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (h) s->hChunks = h;
            st->table = (CHCHUNKENTRY*)GlobalLock(s->hChunks);
            if (!h) ch_bail(UTBAIL_NOMEMORY);
        }
        s->wCapacity = (WORD)cap;
    }
    s->wNextChunk = next;
    memset(&st->table[next], 0, sizeof(CHCHUNKENTRY));
    st->table[next].dwSize = CH_CHUNKSIZE;
}

// Makes a section current; its chunk table is locked and, when the filter keeps section data,
// the block saved for it goes back to the filter.
void ch_select_section(CHSTATE* st, WORD section) {
    CHSECTION* s = &st->sections[section];
    if (st->cur == s && (st->table || !s->hChunks)) return;
    if (st->table && st->cur) GlobalUnlock(st->cur->hChunks);
    st->table = nullptr;
    bool changed = st->wCurSection != section || !st->cur;
    st->wCurSection = section;
    st->cur = s;
    if (s->hChunks) st->table = (CHCHUNKENTRY*)GlobalLock(s->hChunks);
    if (changed && st->fa->wSectionSize && s->hChunks) su_restore_section(st, s->dwSectionPos);
}

// Appends a zeroed section record to the table in the chunker's local heap. The table grows in
// place where it can, so that a workbook of 256 sheets fits the heap (a new table beside the old
// one while it is copied needs twice the room).
void ch_add_section(CHSTATE* st) {
    WORD n = st->wSectionCount;
    WORD cur = st->wCurSection;
    // A local block holds at most 65,535 bytes: a table that would not fit ends the file as
    // memory running out does (its size in a 16-bit word would wrap and the record land past it).
    DWORD need = (DWORD)(n + 1) * sizeof(CHSECTION);
    if (need > 0xFFFF) ch_bail(UTBAIL_NOMEMORY);
    UINT size = (UINT)need;
    HLOCAL h = 0;
    if (st->sections) {
        LocalUnlock(st->hSections);
        h = LocalReAlloc(st->hSections, size, LMEM_MOVEABLE | LMEM_ZEROINIT);
        if (!h) {
            st->sections = (CHSECTION*)LocalLock(st->hSections);
            if (st->cur) st->cur = &st->sections[cur];
            ch_bail(UTBAIL_NOMEMORY);
        }
    } else {
        h = LocalAlloc(LPTR, size);
        if (!h) ch_bail(UTBAIL_NOMEMORY);
    }
    CHSECTION* p = (CHSECTION*)LocalLock(h);
    if (!p) {
        LocalFree(h);
        st->hSections = 0;
        st->sections = nullptr;
        st->cur = nullptr;
        st->wSectionCount = 0;
        ch_bail(UTBAIL_NOMEMORY);
    }
    memset(&p[n], 0, sizeof(CHSECTION));
    st->hSections = h;
    st->sections = p;
    st->wSectionCount = (WORD)(n + 1);
    if (st->cur) st->cur = &p[cur];
}

// A zeroed chunk buffer, or 0.
HGLOBAL ch_alloc_chunk(DWORD size) {
    return GlobalAlloc(GHND, size);
}

// Sets the chunker up on a filter record: state, store, sections, the first section announced.
W16EXPORT WORD _CHINIT(HGLOBAL hFile) {
    FAFILE* fa = hFile ? (FAFILE*)GlobalLock(hFile) : nullptr;
    if (!fa) return 0;
    fa->hChState = GlobalAlloc(GHND, sizeof(CHSTATE));
    GlobalUnlock(hFile);
    if (!fa->hChState) return 0;
    WORD ok = 0;
    int code = ch_guarded([&] {
        ChEnter e(hFile);
        CHSTATE* st = e.st;
        if (!st) return;
        st->hFile = hFile;
        st->wCurSection = 0;
        st->offMargins = st->offIndents = st->offAlign = st->offSpacing = st->offTabs = -1;
        ch_hook_before(st);
        st->wSaveSize = su_setup(st);
        if (!fa->hSaveInfo) return;
        st->hMoved = GlobalAlloc(GHND, 2 * (DWORD)st->wSaveSize + 2);
        st->moved = st->hMoved ? (BYTE*)GlobalLock(st->hMoved) : nullptr;
        if (!st->moved) return;
        ch_add_section(st);
        fa->rtns.SetUser((DWORD_PTR)st, (DWORD_PTR)hFile, fa->hProc);
        ch_install_always(st, fa->hUserIndex != 0);
        ch_offer_char_run(st);
        st->bCellRuns = GetPrivateProfileInt("KVXVIEWER89", "CELLRUNS", 1, "KVX.INI") != 0;
        st->wCharset = fa->wCharset;
        ch_open_section(st);
        st->building.hChunk = ch_alloc_chunk(CH_CHUNKSIZE);
        if (!st->building.hChunk) return;
        st->building.wChunk = 0xFFFF;
        st->building.dwSize = CH_CHUNKSIZE;
        ch_hook_after(st);
        ok = 1;
    });
    if (!ok || code) {
        _CHDEINIT(hFile);
        return 0;
    }
    return 1;
}

// Frees everything the chunker made for the file; a handle of 0 does nothing.
W16EXPORT void _CHDEINIT(HGLOBAL hFile) {
    FAFILE* fa = hFile ? (FAFILE*)GlobalLock(hFile) : nullptr;
    if (!fa) return;
    ch_free_all(fa);
    GlobalUnlock(hFile);
}

// Builds one more chunk; 0 once the file is complete.
W16EXPORT WORD _CHREADAHEAD(HGLOBAL hFile, LPWORD section, LPWORD first) {
    WORD dummy_s = 0, dummy_f = 0;
    if (!section) section = &dummy_s;
    if (!first) first = &dummy_f;
    ChEnter e(hFile);
    CHSTATE* st = e.st;
    if (!st) return 0;
    WORD answer = 0;
    int code = ch_guarded([&] {
        ch_select_section(st, (WORD)(st->wSectionCount - 1));
        if (st->sFileComplete) {
            *section = st->wCurSection;
            *first = 0;
            return;
        }
        ch_read_ahead(st, section, first);
        answer = 1;
    });
    if (code) {
        st->wMode &= (WORD)~CHM_BUILD;
        st->sFileComplete = -1;
        *first = 0;
        return 0;
    }
    return answer;
}

// The handle of a chunk, rebuilt when the cache no longer holds it; the cache keeps it.
W16EXPORT HGLOBAL _CHGETCHUNK(WORD section, WORD chunk, HGLOBAL hFile) {
    ChEnter e(hFile);
    return ch_fetch(e.st, section, chunk);
}

// A chunk whose ownership passes to the caller: it leaves the cache.
W16EXPORT HGLOBAL _CHTAKECHUNK(WORD section, WORD chunk, HGLOBAL hFile) {
    ChEnter e(hFile);
    CHSTATE* st = e.st;
    HGLOBAL h = ch_fetch(st, section, chunk);
    if (!h) return 0;
    if (h == st->building.hChunk)
        st->building.hChunk = 0;
    else
        ch_cache_release(st, h);
    return h;
}

// Complete chunks of a section.
W16EXPORT WORD _CHTOTALCHUNKS(WORD section, HGLOBAL hFile) {
    ChEnter e(hFile);
    if (!e.st || section >= e.st->wSectionCount) return 0;
    return e.st->sections[section].wComplete;
}

// The section's data: the table index of a text section, the column or field table of a cell
// or database section.
W16EXPORT HGLOBAL _CHGETSECDATA(HGLOBAL hFile, WORD section) {
    ChEnter e(hFile);
    if (!e.st || section >= e.st->wSectionCount) return 0;
    const CHSECTION* s = &e.st->sections[section];
    return ch_is_cell_type(s->wType) ? s->hCellInfo : s->hTableIndex;
}

// The section's record, read in place.
W16EXPORT CHSECTION* _CHLOCKSECTIONINFO(HGLOBAL hFile, WORD section) {
    ChEnter e(hFile);
    if (!e.st || section >= e.st->wSectionCount) return nullptr;
    return &e.st->sections[section];
}

// Does nothing: the section table stays where it is while the file is open.
W16EXPORT void _CHUNLOCKSECTIONINFO(HGLOBAL, WORD) {}

// Frees the cached chunks that are not of the section at or after the first chunk given.
W16EXPORT WORD _CHFLUSHCHUNKS(WORD section, WORD first, HGLOBAL hFile) {
    ChEnter e(hFile);
    if (!e.st || section >= e.st->wSectionCount) return 0;
    return ch_cache_flush(e.st, section, first);
}

// The filter's special work, between the record's hooks.
W16EXPORT void _CHDOFILTERSPECIAL(DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4,
                                  DWORD_PTR a5, HGLOBAL hFile) {
    ChEnter e(hFile);
    if (!e.st) return;
    FAFILE* fa = e.fa;
    ch_guarded([&] {
        ch_hook_before(e.st);
        if (fa->rtns.DoSpecial) fa->rtns.DoSpecial(fa->dwStream, a1, a2, a3, a4, a5, fa->hProc);
        ch_hook_after(e.st);
    });
}

// The number of sections found so far.
W16EXPORT WORD CHSECTIONCOUNT(HGLOBAL hFile) {
    ChEnter e(hFile);
    return e.st ? e.st->wSectionCount : 0;
}

// A copy of a chunk-table entry; FALSE when the section has no such entry (a bitmap section's
// table holds every entry from its start).
W16EXPORT BOOL CHGETCHUNKENTRY(HGLOBAL hFile, WORD section, WORD chunk, CHCHUNKENTRY* out) {
    ChEnter e(hFile);
    if (!e.st || section >= e.st->wSectionCount) return FALSE;
    CHSECTION* s = &e.st->sections[section];
    bool fixed = s->wType == SOSECT_BITMAP;
    if (!s->hChunks || (fixed ? chunk >= s->wCapacity : chunk > s->wNextChunk)) return FALSE;
    CHCHUNKENTRY* t = (CHCHUNKENTRY*)GlobalLock(s->hChunks);
    if (!t) return FALSE;
    *out = t[chunk];
    GlobalUnlock(s->hChunks);
    return TRUE;
}
