// Annotations in the document engine: tracking them through the view window's callbacks while a
// line is laid out, drawn or measured (regions hide text, highlights colour it, markers stand as
// icons), and the repaint when the view window adds or removes one.
#include <cstring>
#include "wp_private.h"

namespace {

// A position's line lies before another position's line.
BOOL wp_line_before_pos(const DEWPPOS* a, const DEWPPOS* b) {
    return a->chunk < b->chunk || (a->chunk == b->chunk && a->line < b->line);
}

} // namespace

// Starts tracking at an offset of a chunk (a line's first character). A section with
// annotations is noted as having them; one without is not tracked.
void wp_track_start(LPDEWPBLOCK b, DEWPTRACK* t, WORD chunk, WORD offset) {
    memset(t, 0, sizeof *t);
    t->rec.cursor = t->rec.applied = -1;
    if (!b->hdr.start_anno_track) return;
    DWORD pos = b->st.base_position + (DWORD)MAKELONG(offset, chunk);
    if (b->hdr.start_anno_track(&b->hdr, pos, &t->rec)) {
        t->on = TRUE;
        b->st.annos = 1;
    }
}

// Tracks on at an offset of a chunk: the view window is asked only when the position reached the
// next change. Answers the VWTRACK_ bits.
WORD wp_track(LPDEWPBLOCK b, DEWPTRACK* t, WORD chunk, WORD offset) {
    if (!t->on || !b->hdr.track_anno) return 0;
    DWORD pos = b->st.base_position + (DWORD)MAKELONG(offset, chunk);
    if (pos < t->rec.next) return 0;
    WORD a = b->hdr.track_anno(&b->hdr, pos, &t->rec);
    t->covered = t->rec.applied >= 0 || t->rec.region || (a & VWTRACK_MARKER);
    return a;
}

// Ends tracking.
void wp_track_end(LPDEWPBLOCK b, DEWPTRACK* t) {
    if (t->on && b->hdr.end_anno_track) b->hdr.end_anno_track(&b->hdr);
    t->on = FALSE;
}

// The annotation element a cache entry records: the tracking cursor while an annotation covers
// the position, -1 otherwise.
SHORT wp_track_element(const DEWPTRACK* t) {
    return t->on && t->covered ? t->rec.cursor : -1;
}

// DEM_ANNOADDED and DEM_ANNOREMOVED: the section is noted as having annotations; when the range
// reaches the window's lines and one of its chunks is laid out, every layout is made again (icons
// change widths), the positions resolved on the new lines, and the band of the range painted
// again (for markers and regions from the first line of its paragraph to the window's bottom).
LONG_PTR wp_anno_changed(LPDEWPBLOCK b, WORD type, const VWANNOREC* r, BOOL added) {
    DEWPSTATE* st = &b->st;
    if (added) st->annos = 1;
    if (!r || !(st->state_flags & WPS_OPEN) || !wp_lines_of(b, 0)) return 0;
    DWORD base = st->base_position;
    WORD sc = r->start >= base ? HIWORD(r->start - base) : 0;
    WORD ec = r->end >= base ? HIWORD(r->end - base) : 0;
    BOOL laid_out = FALSE;
    for (const DEWPLAYOUT& s : st->slots) laid_out |= s.chunk == (SHORT)sc || s.chunk == (SHORT)ec;
    if (!laid_out) return 0;
    DEWPPOS s, e;
    wp_from_position(b, r->end, &e);
    if (wp_line_before_pos(&e, &st->top)) return 0;
    wp_mark_all_stale(b);
    wp_resolve_all(b);
    wp_from_position(b, r->start, &s);
    wp_from_position(b, r->end, &e);
    BOOL wide = type == VWANNO_MARKER || type == VWANNO_REGION;
    if (wide) {
        WORD c = s.chunk, l = s.line;
        while (!(wp_cache_line(b, c, l)->flags & WPL_FIRST) && wp_line_prev(b, &c, &l)) {
        }
        s.chunk = c;
        s.line = l;
    }
    LONG top = wp_line_top(b, s.chunk, s.line);
    LONG bottom = wide ? st->client_top + st->client_h
                       : wp_line_top(b, e.chunk, e.line) + wp_line_height(b, e.chunk, e.line);
    if (top < st->client_top) top = st->client_top;
    if (bottom > st->client_top + st->client_h) bottom = st->client_top + st->client_h;
    if (b->hdr.display && bottom > top) {
        RECT rc = {st->client_left, (int)top, st->client_left + st->client_w, (int)bottom};
        InvalidateRect(b->hdr.display, &rc, TRUE);
    }
    wp_scroll_bars(b);
    return 0;
}
