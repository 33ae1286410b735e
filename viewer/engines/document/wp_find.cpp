// Find in documents: the search text of a chunk with a map back to its offsets, the table of
// every match of the search text that starts in one chunk (those running on into the next chunk
// included), and DEM_FIND and DEM_FINDNEXT, which select the next or the previous match.
#include <cstring>
#include "wp_private.h"

namespace {

#define WP_TEXTROOM (2 * CH_CHUNKSIZE + 4) // a chunk's text and the head of the next
#define WP_MATCHSTEP 4                     // matches the table grows by

// The work buffers of one table: text and map, as global blocks.
struct WpWork {
    HGLOBAL text_mem, map_mem;
    LPBYTE text;
    LPWORD map;
};

// Frees the work buffers.
void wp_work_free(WpWork* w) {
    if (w->text_mem) {
        GlobalUnlock(w->text_mem);
        GlobalFree(w->text_mem);
    }
    if (w->map_mem) {
        GlobalUnlock(w->map_mem);
        GlobalFree(w->map_mem);
    }
    memset(w, 0, sizeof *w);
}

// Allocates the work buffers; FALSE (with nothing kept) when memory runs out.
BOOL wp_work_alloc(WpWork* w) {
    memset(w, 0, sizeof *w);
    w->text_mem = GlobalAlloc(GMEM_MOVEABLE, WP_TEXTROOM);
    w->map_mem = GlobalAlloc(GMEM_MOVEABLE, WP_TEXTROOM * sizeof(WORD));
    w->text = w->text_mem ? (LPBYTE)GlobalLock(w->text_mem) : nullptr;
    w->map = w->map_mem ? (LPWORD)GlobalLock(w->map_mem) : nullptr;
    if (w->text && w->map) return TRUE;
    wp_work_free(w);
    return FALSE;
}

// The search text of a chunk of the section into text and map from index at, at most room
// characters; the map's entry after the last character holds the offset where the text stopped.
// Answers the characters written, 0 when the chunk cannot be had.
WORD wp_text_of(LPDEWPBLOCK b, WORD chunk, LPBYTE text, LPWORD map, WORD room) {
    HGLOBAL h = b->st.ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    LPCBYTE p = h ? (LPCBYTE)GlobalLock(h) : nullptr;
    if (!p) return 0;
    DWORD size = GlobalSize(h);
    WORD n = wp_chunk_text(p, (WORD)(size < CH_CHUNKSIZE ? size : CH_CHUNKSIZE), text, map, room);
    GlobalUnlock(h);
    return n;
}

// The match table of a chunk, built unless it is the table held: every occurrence of the search
// text that starts in the chunk, overlapping ones included, those running on into the head of the
// next chunk too. FALSE (the table invalid) when memory runs out.
BOOL wp_matches(LPDEWPBLOCK b, WORD chunk) {
    DEWPFIND* f = &b->st.find;
    if (f->valid && f->chunk == chunk) return TRUE;
    f->valid = FALSE;
    f->count = 0;
    if (!f->table) {
        f->table = GlobalAlloc(GMEM_MOVEABLE, WP_MATCHSTEP * sizeof(DEWPMATCH));
        if (!f->table) return FALSE;
        f->cap = WP_MATCHSTEP;
    }
    f->chunk = chunk;
    WpWork w;
    if (!wp_work_alloc(&w)) return FALSE;
    WORD plen = f->rec.length;
    WORD own = wp_text_of(b, chunk, w.text, w.map, CH_CHUNKSIZE);
    WORD own_end = w.map[own];
    WORD tail = 0;
    if (plen > 1) {
        LONG next = wp_next_chunk(b, chunk, TRUE);
        if (next >= 0) tail = wp_text_of(b, (WORD)next, w.text + own, w.map + own, plen);
        if (tail >= plen) tail = (WORD)(plen - 1);
    }
    WORD n = (WORD)(own + tail);
    const BYTE* pat = (const BYTE*)f->rec.text;
    BOOL nocase = f->rec.case_mode == VWFIND_ANYCASE;
    BOOL ok = TRUE;
    for (LONG i = 0; ok && i < own && (DWORD)i + plen <= n;) {
        LONG k = nocase ? de_find_bytes_nocase(w.text + i, (WORD)(n - i), 0, pat, plen)
                        : de_find_bytes(w.text + i, (WORD)(n - i), 0, pat, plen);
        if (k < 0 || i + k >= own) break;
        i += k;
        if (f->count + 2u >= f->cap) {
            HGLOBAL m =
                GlobalReAlloc(f->table, (f->cap + WP_MATCHSTEP) * sizeof(DEWPMATCH), GMEM_MOVEABLE);
            if (!m) {
                ok = FALSE;
                break;
            }
            f->table = m;
            f->cap = (WORD)(f->cap + WP_MATCHSTEP);
        }
        DEWPMATCH* t = (DEWPMATCH*)GlobalLock(f->table);
        DWORD end = (DWORD)i + plen;
        DEWPMATCH m = {w.map[i], end < own ? w.map[end] : own_end, 0};
        if (end > own) m = DEWPMATCH{w.map[i], w.map[end], 1};
        t[f->count++] = m;
        GlobalUnlock(f->table);
        ++i;
    }
    wp_work_free(&w);
    f->valid = ok;
    return ok;
}

// A match of the table held.
DEWPMATCH wp_match(LPDEWPBLOCK b, WORD i) {
    DEWPMATCH* t = (DEWPMATCH*)GlobalLock(b->st.find.table);
    DEWPMATCH m = t[i];
    GlobalUnlock(b->st.find.table);
    return m;
}

// Selects a match of a chunk and brings its start into view; a match that resolves to one entry
// (hidden or token-only text) is widened one character to the left.
void wp_select_match(LPDEWPBLOCK b, WORD chunk, DEWPMATCH m) {
    DEWPPOS s, e;
    memset(&s, 0, sizeof s);
    memset(&e, 0, sizeof e);
    s.chunk = chunk;
    s.offset = m.start;
    e.chunk = (WORD)(chunk + (m.end_next ? 1 : 0));
    e.offset = m.end;
    wp_resolve(b, &s);
    if (e.chunk > b->st.last_chunk || !wp_lines_of(b, e.chunk))
        wp_doc_end(b, &e);
    else
        wp_resolve(b, &e);
    if (wp_compare(&s, &e) == 0) wp_prev_char(b, &s);
    wp_select(b, &s, &e);
    wp_show_position(b, &b->st.anchor, 0);
}

// Searches from the selection in a direction: forward from the caret for the first match not
// before it, backward from the anchor for the last match before it, chunk by chunk. 0 found and
// selected, 1 not found, -1 when a match table cannot be built.
LONG_PTR wp_search(LPDEWPBLOCK b, WORD direction) {
    DEWPSTATE* st = &b->st;
    BOOL forward = direction != VWFIND_BACKWARD;
    const DEWPPOS* from = forward ? &st->caret : &st->anchor;
    WORD chunk = from->chunk, offset = from->offset;
    BOOL first = TRUE;
    for (;;) {
        if (!wp_matches(b, chunk)) return -1;
        DEWPFIND* f = &st->find;
        if (forward) {
            for (WORD i = 0; i < f->count; ++i) {
                DEWPMATCH m = wp_match(b, i);
                if (first && m.start < offset) continue;
                wp_select_match(b, chunk, m);
                return 0;
            }
            LONG next = wp_next_chunk(b, chunk, TRUE);
            if (next < 0) return 1;
            chunk = (WORD)next;
        } else {
            for (WORD i = f->count; i-- > 0;) {
                DEWPMATCH m = wp_match(b, i);
                if (first && m.start >= offset) continue;
                wp_select_match(b, chunk, m);
                return 0;
            }
            LONG prev = wp_prev_chunk(b, chunk);
            if (prev < 0) return 1;
            chunk = (WORD)prev;
        }
        first = FALSE;
    }
}

} // namespace

// The search text of a chunk's bytes: characters as they are (bytes 0 dropped), a tab, form feed
// or line feed for tab, page break and line break, a blank and "-" for the hard space and hyphen,
// "?" for a character without an ANSI form, flagged characters as themselves, every break a line
// feed; tokens shown nowhere give nothing. Each character's map entry is the offset of its byte
// or token; the entry after the last holds where the text stopped (the end of the chunk). At most
// room characters.
WORD wp_chunk_text(LPCBYTE chunk, WORD len, LPBYTE text, LPWORD map, WORD room) {
    WORD n = 0, at = 0;
    while (at < len && n < room) {
        BYTE ch = chunk[at];
        if (ch != 0xFF) {
            if (ch) {
                text[n] = ch;
                map[n++] = at;
            }
            ++at;
            continue;
        }
        WORD size = wp_token_length(chunk, len, at);
        if (!size) break;
        LPCBYTE t = chunk + at + CHTOK_DATA;
        BYTE out = 0;
        switch (chunk[at + 1]) {
        case SOTOK_SPECIALCHAR:
            if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN)) out = ch_special_text(t[CHCHAR_VALUE], 10);
            break;
        case SOTOK_CHARX:
            if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN)) out = t[CHCHAR_VALUE];
            break;
        case SOTOK_BREAK: out = 10; break;
        default: break;
        }
        if (out) {
            text[n] = out;
            map[n++] = at;
        }
        at = (WORD)(at + size);
    }
    map[n] = at;
    return n;
}

// Frees the match table.
void wp_find_free(LPDEWPBLOCK b) {
    DEWPFIND* f = &b->st.find;
    if (f->table) GlobalFree(f->table);
    f->table = 0;
    f->valid = FALSE;
    f->count = f->cap = 0;
}

// DEM_FIND: a new search from the record (from the top of the document when it asks), the match
// selected. -1 without a record, for an empty search text or one longer than the record holds.
LONG_PTR wp_find(LPDEWPBLOCK b, const VWFINDREC* rec) {
    DEWPSTATE* st = &b->st;
    if (!rec || rec->length == 0 || rec->length > sizeof rec->text) return -1;
    wp_find_free(b);
    st->find.rec = *rec;
    if (!(st->state_flags & WPS_OPEN) || !wp_lines_of(b, 0)) return 1;
    if (rec->from_top == VWFIND_FROMTOP) {
        DEWPPOS s;
        wp_doc_start(b, &s);
        wp_select(b, &s, &s);
        wp_show_position(b, &s, 0);
    }
    return wp_search(b, rec->direction);
}

// DEM_FINDNEXT: the last search again, in its direction (0) or forward (1) or backward (2).
LONG_PTR wp_find_next(LPDEWPBLOCK b, WORD direction) {
    DEWPFIND* f = &b->st.find;
    if (!f->valid || direction > VWFIND_BACKWARD) return -1;
    if (direction) f->rec.direction = direction;
    if (!(b->st.state_flags & WPS_OPEN) || !wp_lines_of(b, 0)) return 1;
    return wp_search(b, f->rec.direction);
}
