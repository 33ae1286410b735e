// Document positions: the current-line cache that ties a position to its line and its x,
// resolving an offset to a character, the steps between positions (characters, lines, words,
// windows), comparing positions, the point of a position and the position at a point, and the
// display positions the view window keeps.
#include <cstring>
#include "wp_private.h"

namespace {

// Classes of the entries of a line for word selection.
enum WpClass { WPC_WORD, WPC_BLANK, WPC_OTHER, WPC_OBJECT, WPC_END };

// Whether an entry code is a letter or digit of the Windows ANSI set.
BOOL wp_alnum(WORD code) {
    return code > 0 && code < 256 && IsCharAlphaNumeric((char)code);
}

// The class of entry i of a cached line: letters and digits, and an apostrophe or hyphen between
// two of them, are word characters; codes beyond the character range are objects.
WpClass wp_class(const DEWPLINECACHE* c, WORD i) {
    if (i + 1 >= c->count) return WPC_END;
    WORD code = c->e[i].code;
    if (code >= 256) return WPC_OBJECT;
    if (wp_alnum(code)) return WPC_WORD;
    if ((code == '\'' || code == '-') && i > 0 && wp_alnum(c->e[i - 1].code) &&
        wp_alnum(c->e[i + 1].code))
        return WPC_WORD;
    if (code == ' ') return WPC_BLANK;
    return WPC_OTHER;
}

// Whether entry i starts a word: a word character after one that is not.
BOOL wp_word_starts(const DEWPLINECACHE* c, WORD i) {
    return wp_class(c, i) == WPC_WORD && (i == 0 || wp_class(c, (WORD)(i - 1)) != WPC_WORD);
}

// The entry a line ends at: its final entry when it ends a paragraph or has fewer than two
// entries, else the one before (the final one being the next line's start).
WORD wp_end_entry(const DEWPLINECACHE* c) {
    if (c->count < 2 || (c->flags & WPL_LAST)) return (WORD)(c->count ? c->count - 1 : 0);
    return (WORD)(c->count - 2);
}

// Orders two lines: -1, 0 or 1.
int wp_line_order(WORD ac, WORD al, WORD bc, WORD bl) {
    if (ac != bc) return ac < bc ? -1 : 1;
    return al == bl ? 0 : al < bl ? -1 : 1;
}

// The first line of the document that has entries, or FALSE for an empty document.
BOOL wp_first_line(LPDEWPBLOCK b, WORD* chunk, WORD* line) {
    *chunk = 0;
    *line = 0;
    if (wp_lines_of(b, 0)) return TRUE;
    return wp_line_next(b, chunk, line, FALSE);
}

} // namespace

// The height of a line in display pixels; 0 for a line the chunk does not have.
LONG wp_line_height(LPDEWPBLOCK b, WORD chunk, WORD line) {
    DEWPLAYOUT* s = wp_get_layout(b, chunk, nullptr);
    return line < s->line_count ? wp_to_display(b, s->lines[line].height) : 0;
}

// The number of lines of a chunk as laid out.
WORD wp_lines_of(LPDEWPBLOCK b, WORD chunk) {
    if (chunk > b->st.last_chunk || chunk >= b->st.chunk_count) return 0;
    return wp_get_layout(b, chunk, nullptr)->line_count;
}

// The line after a line, crossing into later chunks (read ahead when asked); FALSE at the end.
BOOL wp_line_next(LPDEWPBLOCK b, WORD* chunk, WORD* line, BOOL read_ahead) {
    WORD c = *chunk;
    DWORD l = (DWORD)*line + 1;
    for (;;) {
        if (l < wp_lines_of(b, c)) {
            *chunk = c;
            *line = (WORD)l;
            return TRUE;
        }
        LONG n = wp_next_chunk(b, c, read_ahead);
        if (n < 0 || (WORD)n <= c) return FALSE;
        c = (WORD)n;
        l = 0;
    }
}

// The line before a line, crossing into earlier chunks; FALSE at the start.
BOOL wp_line_prev(LPDEWPBLOCK b, WORD* chunk, WORD* line) {
    if (*line > 0) {
        --*line;
        return TRUE;
    }
    for (WORD c = *chunk;;) {
        LONG p = wp_prev_chunk(b, c);
        if (p < 0) return FALSE;
        c = (WORD)p;
        WORD n = wp_lines_of(b, c);
        if (n) {
            *chunk = c;
            *line = (WORD)(n - 1);
            return TRUE;
        }
    }
}

// The cache of a line, measured when another line is cached.
const DEWPLINECACHE* wp_cache_line(LPDEWPBLOCK b, WORD chunk, WORD line) {
    DEWPLINECACHE* c = &b->st.cache;
    if (c->chunk != (SHORT)chunk || c->line != line) wp_measure_line(b, chunk, line, c);
    return c;
}

// Puts a position on an entry of a line, taking that entry's offset.
void wp_set_entry(LPDEWPBLOCK b, DEWPPOS* p, WORD chunk, WORD line, WORD entry) {
    const DEWPLINECACHE* c = wp_cache_line(b, chunk, line);
    if (entry >= c->count) entry = (WORD)(c->count ? c->count - 1 : 0);
    p->chunk = chunk;
    p->line = line;
    p->entry = entry;
    p->offset = c->count ? c->e[entry].offset : 0;
}

// Ties a position's chunk and offset to a line and entry: the last line starting at or before the
// offset, its first entry at or after it; an offset behind a line's last entry (in a paragraph's
// prologue, say) goes on to the next line's first character, the chunk's last line keeping its
// final entry.
void wp_resolve(LPDEWPBLOCK b, DEWPPOS* p) {
    DEWPLAYOUT* s = wp_get_layout(b, p->chunk, nullptr);
    WORD n = s->line_count;
    if (n == 0) {
        p->line = p->entry = 0;
        return;
    }
    WORD lo = 0, hi = (WORD)(n - 1);
    while (lo < hi) {
        WORD mid = (WORD)((lo + hi + 1) / 2);
        if (s->lines[mid].start <= p->offset)
            lo = mid;
        else
            hi = (WORD)(mid - 1);
    }
    for (WORD line = lo; line < n; ++line) {
        const DEWPLINECACHE* c = wp_cache_line(b, p->chunk, line);
        WORD i = 0;
        while (i < c->count && c->e[i].offset < p->offset) ++i;
        if (i < c->count || line + 1 == n) {
            wp_set_entry(b, p, p->chunk, line, i);
            return;
        }
    }
}

// The first entry of a position's line.
void wp_line_start(LPDEWPBLOCK b, DEWPPOS* p) {
    wp_set_entry(b, p, p->chunk, p->line, 0);
}

// The entry a position's line ends at.
void wp_line_end(LPDEWPBLOCK b, DEWPPOS* p) {
    wp_set_entry(b, p, p->chunk, p->line, wp_end_entry(wp_cache_line(b, p->chunk, p->line)));
}

// The start of the document's first line.
void wp_doc_start(LPDEWPBLOCK b, DEWPPOS* p) {
    WORD chunk, line;
    memset(p, 0, sizeof *p);
    if (wp_first_line(b, &chunk, &line)) wp_set_entry(b, p, chunk, line, 0);
}

// The end of the document's last line known: its final entry.
void wp_doc_end(LPDEWPBLOCK b, DEWPPOS* p) {
    WORD chunk = b->st.last_chunk;
    while (chunk > 0 && !wp_lines_of(b, chunk)) --chunk;
    WORD n = wp_lines_of(b, chunk);
    if (!n) {
        wp_doc_start(b, p);
        return;
    }
    const DEWPLINECACHE* c = wp_cache_line(b, chunk, (WORD)(n - 1));
    wp_set_entry(b, p, chunk, (WORD)(n - 1), (WORD)(c->count ? c->count - 1 : 0));
}

// The next character: the first later entry with a greater offset; onto the final entry of a line
// that goes on, or past a final entry, to the next line's start. FALSE when nothing follows.
BOOL wp_next_char(LPDEWPBLOCK b, DEWPPOS* p) {
    const DEWPLINECACHE* c = wp_cache_line(b, p->chunk, p->line);
    WORD i = (WORD)(p->entry + 1);
    while (i < c->count && c->e[i].offset <= c->e[p->entry].offset) ++i;
    BOOL onto_end = i + 1 == c->count && !(c->flags & WPL_LAST);
    if (i < c->count && !onto_end) {
        wp_set_entry(b, p, p->chunk, p->line, i);
        return TRUE;
    }
    WORD chunk = p->chunk, line = p->line;
    if (wp_line_next(b, &chunk, &line, TRUE)) {
        wp_set_entry(b, p, chunk, line, 0);
        return TRUE;
    }
    if (i < c->count) {
        wp_set_entry(b, p, p->chunk, p->line, i);
        return TRUE;
    }
    return FALSE;
}

// The previous character: the entry before (passing back over entries of the same offset); from
// a line's start the previous line's end. FALSE at the document's start.
BOOL wp_prev_char(LPDEWPBLOCK b, DEWPPOS* p) {
    const DEWPLINECACHE* c = wp_cache_line(b, p->chunk, p->line);
    if (p->entry > 0 && p->entry < c->count) {
        WORD i = (WORD)(p->entry - 1);
        while (i > 0 && c->e[i].offset == c->e[p->entry].offset) --i;
        if (c->e[i].offset != c->e[p->entry].offset) {
            wp_set_entry(b, p, p->chunk, p->line, i);
            return TRUE;
        }
    }
    WORD chunk = p->chunk, line = p->line;
    if (!wp_line_prev(b, &chunk, &line)) return FALSE;
    p->chunk = chunk;
    p->line = line;
    wp_line_end(b, p);
    return TRUE;
}

// The same entry in the line below or above, held to that line's end; FALSE at the last or first
// line.
BOOL wp_line_step(LPDEWPBLOCK b, DEWPPOS* p, BOOL down) {
    WORD chunk = p->chunk, line = p->line;
    if (down ? !wp_line_next(b, &chunk, &line, TRUE) : !wp_line_prev(b, &chunk, &line))
        return FALSE;
    WORD end = wp_end_entry(wp_cache_line(b, chunk, line));
    wp_set_entry(b, p, chunk, line, p->entry < end ? p->entry : end);
    return TRUE;
}

// The start of the next (or previous) word, stepping over lines but stopping at a table row and
// at the document's ends; FALSE when the position could not move.
BOOL wp_word_step(LPDEWPBLOCK b, DEWPPOS* p, BOOL forward) {
    DEWPPOS q = *p;
    for (DWORD guard = 0; guard < 0x1000000; ++guard) {
        const DEWPLINECACHE* c = wp_cache_line(b, q.chunk, q.line);
        if (c->flags & WPL_ROW) {
            if (q.chunk == p->chunk && q.line == p->line) {
                // Inside a row the next or previous line is the step.
                WORD chunk = q.chunk, line = q.line;
                BOOL moved =
                    forward ? wp_line_next(b, &chunk, &line, TRUE) : wp_line_prev(b, &chunk, &line);
                if (!moved) return FALSE;
                wp_set_entry(b, p, chunk, line, 0);
                return TRUE;
            }
            wp_set_entry(b, p, q.chunk, q.line, 0);
            return TRUE;
        }
        if (forward) {
            for (WORD i = (WORD)(q.entry + 1); i < c->count; ++i)
                if (wp_word_starts(c, i)) {
                    wp_set_entry(b, p, q.chunk, q.line, i);
                    return TRUE;
                }
            WORD chunk = q.chunk, line = q.line;
            if (!wp_line_next(b, &chunk, &line, TRUE)) {
                DEWPPOS end = q;
                wp_set_entry(b, &end, q.chunk, q.line, (WORD)(c->count - 1));
                if (wp_compare(&end, p) == 0) return FALSE;
                *p = end;
                return TRUE;
            }
            q.chunk = chunk;
            q.line = line;
            q.entry = 0;
            c = wp_cache_line(b, chunk, line);
            if (!(c->flags & WPL_ROW) && wp_word_starts(c, 0)) {
                wp_set_entry(b, p, chunk, line, 0);
                return TRUE;
            }
        } else {
            for (WORD i = q.entry; i-- > 0;)
                if (wp_word_starts(c, i)) {
                    wp_set_entry(b, p, q.chunk, q.line, i);
                    return TRUE;
                }
            WORD chunk = q.chunk, line = q.line;
            if (!wp_line_prev(b, &chunk, &line)) {
                if (q.entry == 0 && q.chunk == p->chunk && q.line == p->line && p->entry == 0)
                    return FALSE;
                wp_set_entry(b, p, q.chunk, q.line, 0);
                return TRUE;
            }
            q.chunk = chunk;
            q.line = line;
            q.entry = wp_cache_line(b, chunk, line)->count;
        }
    }
    return FALSE;
}

// The run of entries of one class around a position: a word, a run of blanks or of other
// characters, or one object.
void wp_word_at(LPDEWPBLOCK b, const DEWPPOS* p, DEWPPOS* start, DEWPPOS* end) {
    const DEWPLINECACHE* c = wp_cache_line(b, p->chunk, p->line);
    WORD i = p->entry;
    WpClass k = wp_class(c, i);
    WORD s = i, e = i;
    if (k == WPC_END) {
        if (s > 0) --s;
        k = wp_class(c, s);
        e = s;
    }
    if (k != WPC_OBJECT && k != WPC_END) {
        while (s > 0 && wp_class(c, (WORD)(s - 1)) == k) --s;
        while (e + 1 < c->count && wp_class(c, (WORD)(e + 1)) == k) ++e;
    }
    WORD chunk = p->chunk, line = p->line;
    wp_set_entry(b, start, chunk, line, s);
    wp_set_entry(b, end, chunk, line, (WORD)(e + 1));
}

// Orders two positions by chunk, then offset: -1, 0 or 1.
int wp_compare(const DEWPPOS* a, const DEWPPOS* b) {
    if (a->chunk != b->chunk) return a->chunk < b->chunk ? -1 : 1;
    if (a->offset != b->offset) return a->offset < b->offset ? -1 : 1;
    return 0;
}

// The x of a position's entry, display pixels from the line's left edge.
SHORT wp_entry_x(LPDEWPBLOCK b, const DEWPPOS* p) {
    const DEWPLINECACHE* c = wp_cache_line(b, p->chunk, p->line);
    return c->count ? c->e[p->entry < c->count ? p->entry : c->count - 1].x : 0;
}

// The top of a line in client pixels, from the top line down (or up). A line more than a window
// away from the window answers WP_FARAWAY (or its negative), so that a position far away costs
// no walk through the lines between.
LONG wp_line_top(LPDEWPBLOCK b, WORD chunk, WORD line) {
    DEWPSTATE* st = &b->st;
    LONG reach = 2 * (LONG)st->client_h + 2 * WP_FARSTEP;
    LONG y = st->client_top - st->top_hidden;
    WORD c = st->top.chunk, l = st->top.line;
    int order = wp_line_order(chunk, line, c, l);
    while (order > 0) {
        y += wp_line_height(b, c, l);
        if (y > reach || !wp_line_next(b, &c, &l, FALSE)) return WP_FARAWAY;
        order = wp_line_order(chunk, line, c, l);
    }
    while (order < 0) {
        if (y < -reach || !wp_line_prev(b, &c, &l)) return -WP_FARAWAY;
        y -= wp_line_height(b, c, l);
        order = wp_line_order(chunk, line, c, l);
    }
    return y;
}

// The position at a client point: the line at y (the first or last line beyond the text), then
// the entry before the first one at least 2 pixels right of x. FALSE for an empty document.
BOOL wp_pos_at_point(LPDEWPBLOCK b, int x, int y, DEWPPOS* out) {
    DEWPSTATE* st = &b->st;
    WORD c = st->top.chunk, l = st->top.line;
    if (!wp_lines_of(b, c)) return FALSE;
    LONG top = st->client_top - st->top_hidden;
    while (y < top && wp_line_prev(b, &c, &l)) top -= wp_line_height(b, c, l);
    for (;;) {
        LONG h = wp_line_height(b, c, l);
        if (y < top + h) break;
        WORD nc = c, nl = l;
        if (!wp_line_next(b, &nc, &nl, TRUE)) break;
        top += h;
        c = nc;
        l = nl;
    }
    const DEWPLINECACHE* cache = wp_cache_line(b, c, l);
    LONG dx = (LONG)x - st->client_left + st->hscroll;
    WORD i = 0;
    while (i < cache->count && cache->e[i].x < dx + 2) ++i;
    wp_set_entry(b, out, c, l, i > 0 ? (WORD)(i - 1) : 0);
    return TRUE;
}

// The display position of a position: the section's base plus chunk and offset.
DWORD wp_to_position(LPDEWPBLOCK b, const DEWPPOS* p) {
    return b->st.base_position + (DWORD)MAKELONG(p->offset, p->chunk);
}

// A display position of the section as a resolved position; one before the section is its start,
// one past its chunks its end.
void wp_from_position(LPDEWPBLOCK b, DWORD pos, DEWPPOS* p) {
    if (pos < b->st.base_position) {
        wp_doc_start(b, p);
        return;
    }
    DWORD rel = pos - b->st.base_position;
    memset(p, 0, sizeof *p);
    p->chunk = HIWORD(rel);
    p->offset = LOWORD(rel);
    if (p->chunk > b->st.last_chunk || !wp_lines_of(b, p->chunk))
        wp_doc_end(b, p);
    else
        wp_resolve(b, p);
}

// One window up from a line: the topmost line from which the lines down to this one fit within
// the height (the first line at the document's start).
void wp_window_up(LPDEWPBLOCK b, WORD* chunk, WORD* line, LONG height) {
    LONG sum = wp_line_height(b, *chunk, *line);
    for (;;) {
        WORD c = *chunk, l = *line;
        if (!wp_line_prev(b, &c, &l)) return;
        LONG h = wp_line_height(b, c, l);
        if (sum + h > height) return;
        sum += h;
        *chunk = c;
        *line = l;
    }
}

// One window down from a line: the lowest line down to which the lines from this one fit within
// the height (the last line at the document's end).
void wp_window_down(LPDEWPBLOCK b, WORD* chunk, WORD* line, LONG height) {
    LONG sum = wp_line_height(b, *chunk, *line);
    for (;;) {
        WORD c = *chunk, l = *line;
        if (!wp_line_next(b, &c, &l, TRUE)) return;
        LONG h = wp_line_height(b, c, l);
        if (sum + h > height) return;
        sum += h;
        *chunk = c;
        *line = l;
    }
}

// Has the view window read the whole section, the engine hearing of each growth.
void wp_read_all(LPDEWPBLOCK b) {
    DEWPSTATE* st = &b->st;
    while (!(st->state_flags & WPS_COMPLETE) && b->hdr.read_me_ahead && !b->hdr.read_ended) {
        WORD before = st->last_chunk, count = st->chunk_count;
        b->hdr.read_me_ahead(&b->hdr);
        wp_deproc(DEM_SECTIONGREW, 0, 0, b);
        if (st->last_chunk == before && st->chunk_count == count &&
            !(st->state_flags & WPS_COMPLETE))
            break;
    }
}
