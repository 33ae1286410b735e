// Text chunks: making room and closing a full chunk (cut at the last paragraph end, or continued
// in a fresh buffer when one paragraph is longer than a chunk), starting a chunk, and the writers
// of characters, strings and character-level tokens.
#include "ch_private.h"
#include <vector>

// Where a chunk that continues into the next one ends: behind its last counted item.
WORD ch_cont_length(const CHSTATE* st) {
    return (st->wLastCounted > 0 && st->wLastCounted < st->wUsed) ? st->wLastCounted : st->wUsed;
}

// The table state as it stands now.
CHTABLEPOS ch_table_pos(const CHSTATE* st) {
    return {st->dwObjects, st->dwTableIndex, st->wRow, st->wCell, (st->wMode & CHM_TABLE) != 0,
            st->bRowStored};
}

// Keeps the table state before its first change behind the last counted item.
void ch_table_snap(CHSTATE* st) {
    if (st->bSnap && st->dwSnapCount == st->dwCount) return;
    st->bSnap = TRUE;
    st->dwSnapCount = st->dwCount;
    st->snap = ch_table_pos(st);
}

// Writes FF FE behind the content and closes the chunk: output is dropped until the next one.
void ch_end_here(CHSTATE* st, WORD at) {
    st->chunk[at] = 0xFF;
    st->chunk[at + 1] = SOTOK_ENDCHUNK;
    st->bClosed = TRUE;
    ch_fast_limit(st);
}

namespace {

constexpr WORD k_default_tabs = ch_tabs_token_size(CH_DEFAULTTABS);

// Fills a finished entry's successor with the table state and object counter it starts with.
void ch_next_entry_tables(CHCHUNKENTRY* nx, const CHTABLEPOS& pos) {
    nx->wLength = 0;
    nx->wWord12 = 0;
    nx->dwObjects = pos.dwObjects;
    nx->dwTable = pos.dwTable;
    if (pos.bInTable) {
        nx->bFlags2 |= CHCE2_INTABLE;
        nx->wRow = pos.wRow;
        nx->wCell = pos.wCell;
        if (pos.bRowStored) nx->bFlags2 |= CHCE2_ROWSTORED;
    }
}

// Continues a paragraph longer than the chunk: the chunk ends behind its last counted item, and
// what follows that (uncounted items) moves to the start of the next chunk, which shares the
// restart state of the paragraph and skips, when rebuilt, up to the count reached here.
void ch_continue(CHSTATE* st, CHCHUNKENTRY* e, CHCHUNKENTRY* nx) {
    WORD n = st->wChunk;
    WORD len = ch_cont_length(st);
    // The whole tail moves, however long: a rebuilt chunk ends right behind its last counted
    // item, so anything left behind it here would be missing from the rebuild.
    WORD tail_len = (WORD)(st->wUsed - len);
    std::vector<BYTE> tail(st->chunk + len, st->chunk + st->wUsed);
    bool para_in_tail = !st->bParaNoProps && st->wLastCounted > 0 && st->wParaStart >= len;
    WORD para_at = (WORD)(st->wParaStart - len);
    ch_end_here(st, len);
    st->bClosed = FALSE;
    e->wLength = len;
    e->dwEndCount = st->dwCount;
    nx->bFlags |= CHCE_UNCOUNTED;
    nx->bFlags2 |= CHCE2_CONTINUATION;
    nx->dwStatePos = e->dwStatePos;
    nx->dwParaCount = e->dwParaCount;
    nx->dwStartCount = st->dwCount;
    bool snapped = tail_len && st->bSnap && st->dwSnapCount == st->dwCount;
    ch_next_entry_tables(nx, snapped ? st->snap : ch_table_pos(st));
    st->bSnap = FALSE;
    HGLOBAL done = st->hChunk;
    GlobalUnlock(done);
    st->building.hChunk = 0;
    ch_cache_insert_front(st, done, n, CH_CHUNKSIZE);
    HGLOBAL h = st->building.hChunk;
    if (h) {
        memset(GlobalLock(h), 0, CH_CHUNKSIZE);
        GlobalUnlock(h);
    } else if (!(h = ch_alloc_chunk(CH_CHUNKSIZE))) {
        h = ch_cache_takeover(st, CH_CHUNKSIZE);
    }
    st->building = {h, (WORD)(n + 1), st->wCurSection, CH_CHUNKSIZE};
    st->hChunk = h;
    st->chunk = (BYTE*)GlobalLock(h);
    st->wChunk = (WORD)(n + 1);
    if (tail_len) memcpy(st->chunk, tail.data(), tail_len);
    st->wUsed = tail_len;
    ch_fast_limit(st);
    st->wLastParaEnd = 0;
    st->wLastCounted = 0;
    if (para_in_tail) {
        // The paragraph started at or behind the last counted item (its break, or a table
        // entered in the tail): it moves with its prologue and goes on taking its properties, as
        // the rebuild starts it when its skip ends there.
        st->wParaStart = para_at;
        for (SHORT* off :
             {&st->offMargins, &st->offIndents, &st->offAlign, &st->offSpacing, &st->offTabs})
            *off = *off >= (SHORT)len ? (SHORT)(*off - len) : (SHORT)-1;
        ch_para_routines(st);
        return;
    }
    st->wParaStart = 0;
    st->wPrologue = 0;
    st->offMargins = st->offIndents = st->offAlign = st->offSpacing = st->offTabs = -1;
    st->wTabCount = 0;
    st->bParaNoProps = TRUE;
    ch_para_routines_off(st);
}

} // namespace

// Keeps the quick path's limit in step with the chunk's closed state and the watch for the end
// of a rebuilt chunk that continued.
void ch_fast_limit(CHSTATE* st) {
    st->wFastMax = (st->bClosed || st->bContEnd) ? 0 : CH_CONTENTMAX;
}

// Ends the section at its last chunk, the one a section's chunk numbers have room for: the
// chunk closes at its last paragraph end (or full, without one), as a rebuild of it ends too, the
// section is complete and marked cut with how far the file was read, and the file is read no
// further, so the view ends there instead of failing.
namespace {
void ch_text_cut(CHSTATE* st, CHCHUNKENTRY* e) {
    CHSECTION* s = st->cur;
    bool at_para = st->wLastParaEnd != 0;
    WORD len = at_para ? st->wLastParaEnd : st->wUsed;
    e->dwEndCount = at_para ? st->dwLastParaEndCount : st->dwCount;
    ch_end_here(st, len);
    e->wLength = len;
    e->bFlags |= CHCE_COMPLETE;
    ++s->wComplete;
    DWORD pos = 0;
    IOOBJ io = st->fa->io;
    if (io && io->Tell(io, &pos) != IOERR_OK) pos = 0;
    s->dwCutAt = pos;
    s->wFlags |= CHSF_COMPLETE | CHSF_CUT;
    st->sFileComplete = -1;
}
} // namespace

// Closes a full chunk while building: cut at the last paragraph end (the filter is stopped and
// reads the cut paragraph again for the next chunk), or continued when it holds none. The last
// chunk a section has room for ends the section instead.
void ch_text_close_room(CHSTATE* st) {
    CHSECTION* s = st->cur;
    s->wFlags &= (WORD)~CHSF_EMPTY;
    WORD n = st->wChunk;
    if ((DWORD)n + 1 >= CH_MAXCHUNKS) return ch_text_cut(st, ch_entry(st, n));
    ch_add_entry(st);
    CHCHUNKENTRY* e = ch_entry(st, n);
    CHCHUNKENTRY* nx = ch_entry(st, (WORD)(n + 1));
    e->bFlags |= CHCE_COMPLETE;
    ++s->wComplete;
    if (st->wLastParaEnd == 0) {
        ch_continue(st, e, nx);
        return;
    }
    ch_end_here(st, st->wLastParaEnd);
    e->wLength = st->wLastParaEnd;
    e->dwEndCount = st->dwLastParaEndCount;
    nx->dwStatePos = su_commit(st);
    nx->dwParaCount = st->dwLastParaEndCount;
    nx->dwStartCount = st->dwLastParaEndCount;
    ch_next_entry_tables(nx, st->cut);
}

// Makes room for n bytes, closing the chunk when they do not fit; true when they may be written.
bool ch_room(CHSTATE* st, WORD n) {
    if (st->bClosed) return false;
    if (st->wUsed + n > CH_CONTENTMAX) {
        if (st->wMode & CHM_BUILD)
            ch_text_close_room(st);
        else
            ch_end_here(st, st->bPastEnd ? ch_cont_length(st) : st->wUsed);
    }
    return !st->bClosed;
}

// Counts one item of the text. A rebuilt chunk that continued into the next one reaches its end
// count here but goes on taking what follows, as its build did, until it is full in the same
// place: then it ends behind its last counted item, with the prologue tokens that a paragraph
// took after that item in place.
void ch_counted(CHSTATE* st) {
    ++st->dwCount;
    st->wLastCounted = st->wUsed;
    if (st->bContEnd && !(st->wMode & CHM_BUILD) && st->dwCount == st->dwEndCount)
        st->bPastEnd = TRUE;
}

// The escape of a mapped character: a character without an ANSI form (1) as that special
// character, any other as FF 0C with its byte, 0 standing for FF, which plain text cannot hold.
void ch_char_escape(BYTE t[4], BYTE m, WORD flags) {
    t[0] = 0xFF;
    t[1] = m == 1 ? SOTOK_SPECIALCHAR : SOTOK_CHARX;
    t[2] = (BYTE)flags;
    t[3] = m == 1 ? SOCHAR_NOANSI : m == 0 ? 0xFF : m;
}

// Writes a mapped character: plain when it is 2 or more, else as its escape.
void ch_text_put_mapped(CHSTATE* st, BYTE m, WORD flags, bool counted) {
    if (m >= 2) {
        if (!ch_room(st, 1)) return;
        st->chunk[st->wUsed++] = m;
    } else {
        if (!ch_room(st, 4)) return;
        BYTE t[4];
        ch_char_escape(t, m, flags);
        ch_put_bytes(st, t, 4);
    }
    if (counted) ch_counted(st);
}

// Starts a paragraph: its property tokens are forgotten and the inserting routines installed.
void ch_para_start(CHSTATE* st) {
    st->wParaStart = st->wUsed;
    st->wPrologue = 0;
    st->offMargins = st->offIndents = st->offAlign = st->offSpacing = st->offTabs = -1;
    st->wTabCount = 0;
    st->wTabIndex = 0;
    st->bParaNoProps = FALSE;
    ch_para_routines(st);
}

// Ends the skip of a rebuilt continuation chunk once the count reaches where its content starts.
void ch_skip_check(CHSTATE* st) {
    if (!(st->wMode & CHM_SKIP) || st->dwCount < st->dwTarget) return;
    st->wMode &= (WORD) ~(CHM_SKIP | CHM_SKIPPARA);
    ch_text_set_on(st);
}

// Starts a text chunk after the filter's state has been restored.
void ch_text_start(CHSTATE* st, CHCHUNKENTRY* e) {
    bool cont = e->bFlags2 & CHCE2_CONTINUATION;
    if (st->wMode & CHM_BUILD) e->bFlags |= CHCE_UNCOUNTED;
    st->wCell = 0;
    st->wSubdocDepth = 0;
    st->wParaStart = 0;
    st->wLastParaEnd = 0;
    st->wLastCounted = 0;
    st->offMargins = st->offIndents = st->offAlign = st->offSpacing = st->offTabs = -1;
    st->wTabIndex = 0;
    if (!cont) {
        BYTE t[k_default_tabs] = {0xFF, SOTOK_TABSTOPS};
        kv_put16(t + CHTABS_COUNT, CH_DEFAULTTABS);
        for (WORD i = 0; i < CH_DEFAULTTABS; ++i)
            so_put_tabstop(t + ch_tabs_token_size(i), {SOTAB_EMPTY, 0, 0, 0});
        ch_put_bytes(st, t, k_default_tabs);
        st->offTabs = 0;
        st->wTabCount = CH_DEFAULTTABS;
        st->wPrologue = k_default_tabs;
    } else {
        st->wTabCount = 0;
        st->wPrologue = 0;
    }
    st->bParaNoProps = cont;
    st->dwTableIndex = e->dwTable;
    st->dwObjects = e->dwObjects;
    st->bTableNew = st->dwTableIndex >= st->cur->wTables;
    if (e->bFlags2 & CHCE2_INTABLE) {
        if (e->wRow == 0 && !cont) {
            BYTE t[6] = {0xFF, SOTOK_TABLEBEGIN};
            kv_put32(t + CHTOK_DATA, e->dwTable);
            ch_put_bytes(st, t, 6);
        }
        st->wRow = e->wRow;
        st->wCell = e->wCell;
        st->wMode |= CHM_TABLE;
        st->bRowStored = (e->bFlags2 & CHCE2_ROWSTORED) != 0;
    } else {
        st->wMode &= (WORD)~CHM_TABLE;
    }
    st->dwCount = e->dwParaCount;
    st->dwEndCount = e->dwEndCount;
    st->wEndLength = e->wLength;
    st->bContEnd = FALSE;
    st->bPastEnd = FALSE;
    st->bSnap = FALSE;
    if (!(st->wMode & CHM_BUILD) && st->wChunk < st->cur->wNextChunk) {
        CHCHUNKENTRY* nx = ch_entry(st, (WORD)(st->wChunk + 1));
        st->bContEnd = (nx->bFlags2 & CHCE2_CONTINUATION) && e->dwStartCount < e->dwEndCount;
    }
    ch_fast_limit(st);
    ch_break_routine(st);
    ch_text_set_on(st);
    st->wMode &= (WORD) ~(CHM_SKIP | CHM_SKIPPARA);
    if (cont && e->dwStartCount != e->dwParaCount) {
        st->dwTarget = e->dwStartCount;
        st->wMode |= CHM_SKIP;
        ch_skip_set(st);
    }
}

// One character through the map; counted. A plain character with room in an open chunk takes
// the quick path, which checks one limit.
W16EXPORT WORD _SOPUTCHAR(WORD ch, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE m = st->charmap[ch & 0xFF];
    WORD used = st->wUsed;
    if (m >= 2 && used < st->wFastMax) {
        st->chunk[used] = m;
        st->wUsed = st->wLastCounted = (WORD)(used + 1);
        ++st->dwCount;
        return 0;
    }
    ch_text_put_mapped(st, m, 1, true);
    return 0;
}

namespace {

// The run map of a bound (see CHSTATE), built at the first run of a new bound or map.
const BYTE* ch_run_map(CHSTATE* st, BYTE top) {
    if (!st->bRunMapBuilt || st->bRunMapTop != top) {
        for (int c = 0; c < 256; ++c) {
            BYTE m = st->charmap[c];
            st->runmap[c] = c < 32 || c > top || m < 2 ? 0 : m;
        }
        st->bRunMapTop = top;
        st->bRunMapBuilt = TRUE;
    }
    return st->runmap;
}

// Maps the plain characters at the front of in into out through a run map, up to n of them: it
// stops at the first byte the map gives 0 for, and answers how many it wrote. Where charmap
// leaves printable ASCII as it is (every set a filter reads plain runs in), 64 bytes at a time are
// copied as they come and only those among them that are no printable ASCII go through the map,
// one after another from the first, so that a whole line costs about one test of where its odd
// bytes lie; stores never reach past the n places.
WORD ch_map_plain(const CHSTATE* st, const BYTE* map, const BYTE* in, WORD n, BYTE* out) {
    size_t i = 0, end = n;
    if (st->bMapAsciiSame) {
        while (end - i >= 64) {
            const BYTE* p = in + i;
            uint64_t odd = (uint64_t)kv_unprintable16(p) | (uint64_t)kv_unprintable16(p + 16) << 16 |
                           (uint64_t)kv_unprintable16(p + 32) << 32 |
                           (uint64_t)kv_unprintable16(p + 48) << 48;
            memcpy(out + i, p, 64);
            for (; odd; odd &= odd - 1) {
                size_t j = i + (unsigned)__builtin_ctzll(odd);
                BYTE m = map[in[j]];
                if (!m) return (WORD)j;
                out[j] = m;
            }
            i += 64;
        }
    }
    for (; i < end; ++i) {
        BYTE m = map[in[i]];
        if (!m) break;
        out[i] = m;
    }
    return (WORD)i;
}

} // namespace

// The plain characters at the front of a run (bytes from 32 to top, at most n), each taken as the
// character slot takes it then; answers how many it took. While the slot holds the routine above,
// the characters that take its quick path go into the chunk in one loop, which finds the end of
// the run as it maps, and the others through its slow path; under any other routine (the skip
// set, text off) each goes through that routine, since a character can change the slot. The chunk
// bytes are those of one call a character.
W16EXPORT WORD _SOPUTCHARRUN(const BYTE* chars, WORD n, BYTE top, SOUSER u1, SOUSER u2) {
    CHSTATE* st = ch_st(u1);
    const BYTE* map = ch_run_map(st, top);
    WORD i = 0;
    while (i < n) {
        FARPROC f = st->slots[SO_PUTCHAR];
        if (f == (FARPROC)&_SOPUTCHAR) {
            WORD used = st->wUsed;
            WORD room = st->wFastMax > used ? (WORD)(st->wFastMax - used) : 0;
            WORD k = ch_map_plain(st, map, chars + i, n - i < room ? (WORD)(n - i) : room,
                                  st->chunk + used);
            if (k) {
                i = (WORD)(i + k);
                st->wUsed = st->wLastCounted = (WORD)(used + k);
                st->dwCount += k;
            }
            if (i >= n || chars[i] < 32 || chars[i] > top) break;
            ch_text_put_mapped(st, st->charmap[chars[i++]], 1, true);
        } else {
            if (chars[i] < 32 || chars[i] > top) break;
            if (f && f != (FARPROC)(intptr_t)1) ((SoProc<SO_PUTCHAR>)f)(chars[i], u1, u2);
            ++i;
        }
    }
    return i;
}

// A character with flags, always as an escape; counted when flags bit 0 is set.
W16EXPORT WORD _SOPUTCHARX(WORD ch, WORD flags, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE m = st->charmap[ch & 0xFF];
    if (!ch_room(st, 4)) return 0;
    BYTE t[4];
    ch_char_escape(t, m, flags);
    ch_put_bytes(st, t, 4);
    if (flags & SOCF_COUNT) ch_counted(st);
    return 0;
}

// A special character; counted when flags bit 0 is set.
W16EXPORT WORD _SOPUTSPECIALCHARX(WORD type, WORD flags, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (!ch_room(st, 4)) return 0;
    BYTE t[4] = {0xFF, SOTOK_SPECIALCHAR, (BYTE)flags, (BYTE)type};
    ch_put_bytes(st, t, 4);
    if (flags & SOCF_COUNT) ch_counted(st);
    return 0;
}

// Several characters through the map, written one by one: a string that meets the end of the
// chunk goes on in the next chunk when the paragraph continues there, so no string inside a long
// paragraph is lost. Escaped characters of a string are not counted.
W16EXPORT WORD _SOPUTSTRING(LPCSTR s, WORD n, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (!s) return 0;
    for (WORD i = 0; i < n && !st->bClosed; ++i) {
        BYTE m = st->charmap[(BYTE)s[i]];
        ch_text_put_mapped(st, m, 1, m >= 2);
    }
    return 0;
}

// Writes a token of a code and the data it carries when it fits; a token that meets the end of a
// chunk that continues goes into the next chunk.
void ch_token(CHSTATE* st, BYTE code, const BYTE* data) {
    WORD n = (WORD)ch_token_data(code);
    if (!ch_room(st, (WORD)(n + CHTOK_DATA))) return;
    BYTE t[2] = {0xFF, code};
    ch_put_bytes(st, t, 2);
    if (n) ch_put_bytes(st, data, n);
}

// A token that carries one word.
void ch_token_word(CHSTATE* st, BYTE code, WORD v) {
    BYTE d[2];
    kv_put16(d, v);
    ch_token(st, code, d);
}

// A token that carries one dword.
void ch_token_dword(CHSTATE* st, BYTE code, DWORD v) {
    BYTE d[4];
    kv_put32(d, v);
    ch_token(st, code, d);
}

// Character attribute on or off.
W16EXPORT WORD _SOPUTCHARATTR(WORD attr, WORD on, SOUSER u1, SOUSER) {
    BYTE d[2] = {(BYTE)attr, (BYTE)on};
    ch_token(ch_st(u1), SOTOK_CHARATTR, d);
    return 0;
}

// Character height.
W16EXPORT WORD _SOPUTCHARHEIGHT(WORD h, SOUSER u1, SOUSER) {
    ch_token_word(ch_st(u1), SOTOK_CHARHEIGHT, h);
    return 0;
}

// A localized string the engine shows.
W16EXPORT WORD _SOPUTLOCALSTRING(DWORD id, SOUSER u1, SOUSER) {
    ch_token_dword(ch_st(u1), SOTOK_LOCALSTRING, id);
    return 0;
}

// Tag start and end tokens.
W16EXPORT WORD _SOTAGBEGIN(DWORD tag, SOUSER u1, SOUSER) {
    ch_token_dword(ch_st(u1), SOTOK_TAGBEGIN, tag);
    return 0;
}

W16EXPORT WORD _SOTAGEND(SOUSER u1, SOUSER) {
    ch_token(ch_st(u1), SOTOK_TAGEND, nullptr);
    return 0;
}

// A font change by font-table id.
W16EXPORT WORD _SOPUTCHARFONTBYID(DWORD id, SOUSER u1, SOUSER) {
    ch_token_dword(ch_st(u1), SOTOK_FONTID, id);
    return 0;
}

// Positioned text: the filter's position record as it comes.
W16EXPORT WORD _SOGOTOPOSITION(LPCVOID rec, SOUSER u1, SOUSER) {
    if (rec) ch_token(ch_st(u1), SOTOK_GOTOPOSITION, (const BYTE*)rec);
    return 0;
}

// A rule or box at a position: the position record, then the line's values.
W16EXPORT WORD _SODRAWLINE(LPCVOID rec, DWORD a, WORD shade, DWORD w, DWORD h, SOUSER u1, SOUSER) {
    if (!rec) return 0;
    BYTE d[CHLINE_SIZE];
    memcpy(d + CHLINE_POSITION, rec, SOPOSREC_SIZE);
    kv_put32(d + CHLINE_VALUE, a);
    kv_put16(d + CHLINE_SHADE, shade);
    kv_put32(d + CHLINE_WIDTH, w);
    kv_put32(d + CHLINE_HEIGHT, h);
    ch_token(ch_st(u1), SOTOK_DRAWLINE, d);
    return 0;
}

// Does nothing: a tab-stop list needs no end.
W16EXPORT WORD _SOENDTABSTOPS(SOUSER, SOUSER) {
    return 0;
}
