// Bitmap chunks: the start of a chunk (where its rows go, which routines take them), the palette
// entries, the rows themselves (plain and red-first), and the breaks that count rows, close
// chunks, carry a band over into its next piece and skip to a rebuilt piece's own rows.
#include "ch_private.h"

namespace {

// The routine that takes the rows of the section.
SoProc<SO_PUTSCANLINEDATA> ch_bmp_row_routine(CHSTATE* st) {
    return st->bBmpReversed ? &_SOPUTREVERSEDRGBDATA : &_SOPUTSCANLINEDATA;
}

// Where the row being received goes in the chunk: bottom-up rows from the chunk start, top-down
// rows from its last slot backwards, so the chunk is a bottom-up DIB either way. Null when the
// chunk takes no more rows.
BYTE* ch_bmp_slot(CHSTATE* st) {
    if (!st->chunk || st->bClosed || st->wBmpRows >= st->wBmpLines) return nullptr;
    WORD slot = st->bBmpBottomUp ? st->wBmpRows : (WORD)(st->wBmpLines - 1 - st->wBmpRows);
    return st->chunk + (DWORD)slot * st->wBmpStored;
}

// Rows the piece of a band described by t lies past the band's start, in the order they come.
WORD ch_bmp_skip(const CHBMPTILE& t, bool bottom_up) {
    if (bottom_up) return (WORD)(t.first_row - t.band_row);
    return (WORD)(t.band_row + t.rows_per_chunk - t.first_row - t.rows);
}

// Closes the chunk being written. Building, it is counted complete and the next chunk's start
// is prepared: a piece of the same band starts at once (the finished piece goes to the cache),
// any other chunk gets the restart state of this point. Answers the break's answer: 0 when the
// filter goes on into the next piece, else 1.
WORD ch_bmp_close(CHSTATE* st, bool section_end) {
    st->bClosed = TRUE;
    ch_so<SO_PUTSCANLINEDATA>(st, nullptr);
    if (!(st->wMode & CHM_BUILD)) return 1;
    CHSECTION* s = st->cur;
    CHCHUNKENTRY* e = ch_entry(st, st->wChunk);
    e->bFlags |= CHCE_COMPLETE;
    ++s->wComplete;
    s->wFlags &= (WORD)~CHSF_EMPTY;
    WORD next = (WORD)(st->wChunk + 1);
    s->wNextChunk = next;
    if (section_end || next >= s->wCapacity) return 1;
    CHCHUNKENTRY* n = ch_entry(st, next);
    if (!(n->bFlags2 & CHCE2_CONTINUATION)) {
        su_capture(st);
        n->dwStatePos = su_commit(st);
        return 1;
    }
    // The band goes on: the next piece restarts where the band did.
    n->dwStatePos = e->dwStatePos;
    ch_write_done(st);
    CHCACHEENTRY done = st->building;
    st->building.hChunk = 0;
    HGLOBAL h = ch_alloc_chunk(n->dwSize);
    if (!h) h = ch_cache_takeover(st, n->dwSize);
    st->building = {h, next, st->wCurSection, n->dwSize};
    if (done.hChunk) ch_cache_insert_front(st, done.hChunk, done.wChunk, done.dwSize);
    ch_write_into(st, h);
    if (!st->chunk) ch_bail(UTBAIL_NOMEMORY);
    st->wChunk = next;
    st->bClosed = FALSE;
    ch_bitmap_start(st, n);
    return 0;
}

} // namespace

// Starts a bitmap chunk: its rows are cleared, the header and palette routines are off, and the
// rows go in from the first slot of the chunk's order. A rebuilt piece of a band restarts at the
// band's start and passes the rows before its own under the continuation break.
void ch_bitmap_start(CHSTATE* st, CHCHUNKENTRY* e) {
    CHSECTION* s = st->cur;
    CHBMPTILE t = ch_bmp_tile(e);
    WORD flags = kv_get16(s->bmHeader + SOBMH_FLAGS);
    WORD bits = kv_get16(s->bmHeader + SOBMH_BITS);
    st->bBmpBottomUp = (flags & SOBMF_BOTTOMUP) ? TRUE : FALSE;
    st->bBmpReversed = (bits == 24 && (flags & SOBMF_REVERSEDRGB)) ? TRUE : FALSE;
    st->wBmpLines = t.rows;
    st->wBmpStored = t.stored;
    st->wBmpRowBytes = (WORD)so_row_bytes(t.width, bits);
    st->wBmpRows = 0;
    st->wBmpSkip = 0;
    DWORD bytes = ch_bmp_tile_bytes(t);
    if (st->chunk && st->hChunk && bytes <= GlobalSize(st->hChunk))
        memset(st->chunk, 0, bytes);
    else
        st->wBmpLines = 0;
    for (WORD id = SO_PUTBITMAPHEADER; id <= SO_ENDPALETTE; ++id) ch_setsortn(st, id, nullptr);
    WORD skip = ch_bmp_skip(t, st->bBmpBottomUp);
    if ((st->wMode & CHM_BUILD) || !(e->bFlags2 & CHCE2_CONTINUATION) || !skip) {
        ch_so<SO_PUTBREAK>(st, &_SOPUTBREAK);
        ch_so<SO_PUTSCANLINEDATA>(st, ch_bmp_row_routine(st));
        return;
    }
    st->wBmpSkip = skip;
    ch_so<SO_PUTSCANLINEDATA>(st, nullptr);
    ch_so<SO_PUTBREAK>(st, &_SOPUTCONTINUATIONBITMAPBREAK);
}

// The breaks of a bitmap section: a row counted (the chunk closes when it is full), or the last
// row of the section, which closes the chunk however full it is and ends the section.
WORD ch_bitmap_break(CHSTATE* st, WORD kind) {
    if (kind == SOBRK_SCANLINE) {
        ++st->dwCount;
        if (st->bClosed) return 1;
        if (++st->wBmpRows < st->wBmpLines) return 0;
        return ch_bmp_close(st, false);
    }
    if (kind != SOBRK_SECTION && kind != SOBRK_EOF) return 0;
    if (!st->bClosed) {
        ++st->wBmpRows;
        ch_bmp_close(st, true);
    }
    return ch_none_break(st, kind);
}

// A filter that goes on past the last chunk without ending the section ends the file there.
void ch_bitmap_overrun(CHSTATE* st) {
    st->cur->wFlags |= CHSF_COMPLETE;
    st->bSectionEnded = TRUE;
    st->sFileComplete = -1;
}

// The palette starts again.
W16EXPORT WORD _SOSTARTPALETTE(SOUSER u1, SOUSER) {
    CHSECTION* s = ch_st(u1)->cur;
    if (s->wFlags & CHSF_FIRSTREADING) s->wPaletteCount = 0;
    return 0;
}

// Appends one entry {blue, green, red, 0}; entries beyond the 2^bits the block holds are dropped.
W16EXPORT WORD _SOPUTPALETTEENTRY(WORD red, WORD green, WORD blue, SOUSER u1, SOUSER) {
    CHSECTION* s = ch_st(u1)->cur;
    if (!(s->wFlags & CHSF_FIRSTREADING) || !s->hPalette) return 0;
    if (s->wPaletteCount >= so_palette_size(kv_get16(s->bmHeader + SOBMH_BITS))) return 0;
    BYTE* p = (BYTE*)GlobalLock(s->hPalette);
    if (!p) return 0;
    so_put_palette_entry(p + (DWORD)s->wPaletteCount * SOPAL_ENTRY, (BYTE)red, (BYTE)green,
                         (BYTE)blue);
    GlobalUnlock(s->hPalette);
    ++s->wPaletteCount;
    return 0;
}

W16EXPORT WORD _SOENDPALETTE(SOUSER, SOUSER) {
    return 0;
}

// Copies a row of the chunk's column into its slot; it counts at the next break.
W16EXPORT WORD _SOPUTSCANLINEDATA(LPCVOID row, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE* to = ch_bmp_slot(st);
    if (to && row) memcpy(to, row, st->wBmpRowBytes);
    return 0;
}

// Copies a red-first 24-bit row into its slot blue first.
W16EXPORT WORD _SOPUTREVERSEDRGBDATA(LPCVOID row, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE* to = ch_bmp_slot(st);
    const BYTE* from = (const BYTE*)row;
    if (!to || !from) return 0;
    for (WORD i = 0; i + 2 < st->wBmpRowBytes; i += 3) {
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
    }
    return 0;
}

// The break while a rebuilt piece passes the rows before its own: rows are counted, and at its
// first row the row routine and the bitmap break come back. The section's end before that ends
// the rebuild with the rows it has (none).
W16EXPORT WORD _SOPUTCONTINUATIONBITMAPBREAK(WORD kind, DWORD, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (kind == SOBRK_SECTION || kind == SOBRK_EOF) {
        st->bClosed = TRUE;
        st->bStopped = TRUE;
        return 1;
    }
    if (kind != SOBRK_SCANLINE) return 0;
    ++st->dwCount;
    if (st->wBmpSkip && --st->wBmpSkip == 0) {
        ch_so<SO_PUTBREAK>(st, &_SOPUTBREAK);
        ch_so<SO_PUTSCANLINEDATA>(st, ch_bmp_row_routine(st));
    }
    return 0;
}
