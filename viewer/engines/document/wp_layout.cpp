// The chunk layout cache: laying a chunk (or one table cell) out into paragraph states, lines and
// runs held by one of two slots, counting a chunk's lines without keeping them, the per-chunk
// line counts and heights, and the walk from chunk to chunk.
#include <cstring>
#include <kvutil.h>
#include "wp_private.h"

namespace {

#define WP_PARAS_FIRST 10
#define WP_LINES_FIRST 100
#define WP_RUNS_FIRST 400
#define WP_LINES_STEP 25
#define WP_RUNS_STEP 100
#define WP_PARAS_STEP 10

// Frees a block that may be locked.
void wp_free_block(HGLOBAL* mem) {
    if (!*mem) return;
    GlobalUnlock(*mem);
    GlobalFree(*mem);
    *mem = 0;
}

// Frees the blocks of one slot and marks it empty.
void wp_slot_free(DEWPLAYOUT* s) {
    wp_free_block(&s->paras_mem);
    wp_free_block(&s->lines_mem);
    wp_free_block(&s->runs_mem);
    memset(s, 0, sizeof *s);
    s->chunk = -1;
}

// Grows a locked block to hold count elements of size bytes; FALSE when it cannot.
BOOL wp_grow(HGLOBAL* mem, void** p, WORD* cap, DWORD count, DWORD size) {
    if (count > 0xFFF0) return FALSE;
    GlobalUnlock(*mem);
    HGLOBAL m = GlobalReAlloc(*mem, count * size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!m) {
        *p = GlobalLock(*mem);
        return FALSE;
    }
    *mem = m;
    *p = GlobalLock(m);
    if (!*p) return FALSE;
    *cap = (WORD)count;
    return TRUE;
}

// Allocates and locks a zero-filled block.
void* wp_alloc(HGLOBAL* mem, DWORD bytes) {
    *mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!*mem) return nullptr;
    void* p = GlobalLock(*mem);
    if (!p) wp_free_block(mem);
    return p;
}

// Stores a chunk's total height in the heights table, growing it to the next multiple of ten.
void wp_store_height(LPDEWPBLOCK b, WORD chunk, WORD height) {
    DEWPSTATE* st = &b->st;
    if (chunk >= st->heights_cap) {
        WORD cap = (WORD)((chunk / 10 + 1) * 10);
        HGLOBAL m = st->heights ? GlobalReAlloc(st->heights, cap * 2u, GMEM_MOVEABLE)
                                : GlobalAlloc(GMEM_MOVEABLE, cap * 2u);
        if (!m) return;
        st->heights = m;
        LPWORD h = (LPWORD)GlobalLock(m);
        for (WORD i = st->heights_cap; i < cap; ++i) h[i] = 0xFFFF;
        GlobalUnlock(m);
        st->heights_cap = cap;
    }
    LPWORD h = (LPWORD)GlobalLock(st->heights);
    h[chunk] = height == 0xFFFF ? 0xFFFE : height;
    GlobalUnlock(st->heights);
}

// Keeps a chunk's line count in its chunk-table entry and clears its stale bit.
void wp_store_count(LPDEWPBLOCK b, WORD chunk, WORD lines) {
    LPBYTE e = wp_chunk_entry(b, chunk);
    if (!e) return;
    kv_put16(e + CHCEOFF_LINES, lines);
    e[CHCEOFF_FLAGS] &= (BYTE)~CHCE_UNCOUNTED;
    wp_unlock_entry(b);
}

// The slot that holds the whole-chunk layout of a chunk for the screen, or null: its line count
// is the chunk's, so a chunk laid out to be drawn is never walked a second time to be counted.
DEWPLAYOUT* wp_screen_slot(LPDEWPBLOCK b, WORD chunk) {
    for (DEWPLAYOUT& s : b->st.slots)
        if (s.chunk == (SHORT)chunk && s.key == 0 && s.kind == 0) return &s;
    return nullptr;
}

// The start state of a whole chunk: the default paragraph, the table the chunk starts in, the
// display or print font.
void wp_chunk_start(LPDEWPBLOCK b, DEWPCTX* c, DEWPLINE* first) {
    wp_default_para(c->para);
    memset(first, 0, sizeof *first);
    first->carry = 0xFFFF;
    wp_start_font(b, &first->req);
    LPBYTE e = wp_chunk_entry(b, c->chunk);
    if (e && (e[CHCEOFF_FLAGS2] & CHCE2_INTABLE)) {
        c->in_table = TRUE;
        c->table = kv_get32(e + CHCEOFF_TABLE);
        c->row = kv_get16(e + CHCEOFF_ROW);
        c->cell = kv_get16(e + CHCEOFF_CELL);
    }
    if (e) wp_unlock_entry(b);
}

// What a walk holds while it runs: its chunk locked and, for a count, the scratch runs. They are
// given back however the walk ends, a bail-out from below included (the walk of a table cell
// whose memory runs out), so that the chunk can still be freed and no block is left behind.
struct WpWalkHold {
    HGLOBAL chunk;
    HGLOBAL* scratch;
    ~WpWalkHold() {
        GlobalUnlock(chunk);
        if (*scratch) wp_free_block(scratch);
    }
};

// Lays out (slot given) or counts (no slot) the lines of a chunk or of one cell; answers the
// number of lines and stores the total height. Bails out when layout memory runs out.
WORD wp_walk(LPDEWPBLOCK b, WORD chunk, DEWPCELLCTX* cell, DEWPLAYOUT* slot, WORD* height) {
    DEWPCTX c;
    memset(&c, 0, sizeof c);
    c.b = b;
    c.chunk = chunk;
    c.cellctx = cell;
    *height = 0;
    HGLOBAL hchunk = b->st.ch ? b->st.ch->get_chunk(b->hdr.section, chunk, b->hdr.filter) : 0;
    LPCBYTE text = hchunk ? (LPCBYTE)GlobalLock(hchunk) : nullptr;
    if (!text) return 0;
    DWORD size = GlobalSize(hchunk);
    c.text = text;
    c.len = (WORD)(size < CH_CHUNKSIZE ? size : CH_CHUNKSIZE);

    HGLOBAL scratch_mem = 0;
    WpWalkHold hold{hchunk, &scratch_mem};
    DEWPPARA para_local;
    DEWPLINE two[2];
    DEWPRUN* scratch = nullptr;
    WORD scratch_cap = 0;
    if (slot) {
        c.runs = DEWPRUNBLK{&slot->runs_mem, &slot->runs, &slot->run_cap};
    } else {
        scratch = (DEWPRUN*)wp_alloc(&scratch_mem, 64 * sizeof(DEWPRUN));
        if (!scratch) {
            _UTBAILOUT(0);
            return 0;
        }
        scratch_cap = 64;
        c.runs = DEWPRUNBLK{&scratch_mem, &scratch, &scratch_cap};
    }
    c.para = &para_local;
    DEWPLINE* lines = slot ? slot->lines : two;
    if (cell) {
        para_local = cell->para;
        lines[0] = cell->line;
        lines[0].start = cell->start;
        c.in_table = TRUE;
        c.table = cell->table;
        c.row = cell->row;
        c.cell = cell->cell;
    } else {
        wp_chunk_start(b, &c, &lines[0]);
    }

    WORD li = 0, paras = 0;
    DWORD total = 0;
    BOOL failed = FALSE;
    c.next = &lines[slot ? li : 0];
    while (!failed && wp_read_prologue(&c)) {
        if (slot) {
            if (paras == 0 || !wp_paras_equal(&slot->paras[paras - 1], &para_local)) {
                if (paras + 2 >= slot->para_cap &&
                    !wp_grow(&slot->paras_mem, (void**)&slot->paras, &slot->para_cap,
                             slot->para_cap + WP_PARAS_STEP, sizeof(DEWPPARA))) {
                    failed = TRUE;
                    break;
                }
                slot->paras[paras++] = para_local;
            }
        } else {
            paras = 1;
        }
        WORD more;
        do {
            DEWPLINE* line = slot ? &slot->lines[li] : &two[li & 1];
            c.line = line;
            c.next = slot ? &slot->lines[li + 1] : &two[(li + 1) & 1];
            if (!slot) c.run_first = 0;
            c.run_count = 0;
            more = wp_format_line(&c);
            total += line->height;
            line->first_run = c.run_first;
            line->runs = c.run_count;
            line->para = (WORD)(paras - 1);
            if (slot) c.run_first = (WORD)(c.run_first + c.run_count);
            // A line that does not move on ends the walk: damaged text never loops.
            BOOL stuck = c.next->start <= line->start;
            ++li;
            if (li >= 0xFFF0 || stuck) goto done;
            if (slot) {
                if (li + 2 >= slot->line_cap &&
                    !wp_grow(&slot->lines_mem, (void**)&slot->lines, &slot->line_cap,
                             slot->line_cap + WP_LINES_STEP, sizeof(DEWPLINE))) {
                    failed = TRUE;
                    break;
                }
                if (c.run_first + 50 >= slot->run_cap &&
                    !wp_grow(&slot->runs_mem, (void**)&slot->runs, &slot->run_cap,
                             slot->run_cap + WP_RUNS_STEP, sizeof(DEWPRUN))) {
                    failed = TRUE;
                    break;
                }
                c.next = &slot->lines[li];
            } else {
                c.next = &two[li & 1];
            }
        } while (more);
        if (cell && (c.last_break == SOBRK_TABLECELL || c.last_break == SOBRK_TABLEROW ||
                     c.last_break == SOBRK_EOF))
            break;
    }
done:
    if (failed) {
        if (slot) wp_slot_free(slot);
        _UTBAILOUT(0);
        return 0;
    }
    *height = (WORD)(total > 0xFFFE ? 0xFFFE : total);
    if (slot) {
        slot->para_count = paras;
        slot->line_count = li;
        slot->run_count = c.run_first;
    }
    if (cell) {
        cell->para = para_local;
        cell->line = *c.next;
        cell->table = c.table;
        cell->row = c.row;
        cell->cell = c.cell;
        cell->last_break = c.last_break;
        cell->height = *height;
        if (slot) slot->out = *cell;
    } else {
        wp_store_height(b, chunk, *height);
    }
    return li;
}

// Lays a chunk or cell out into an emptied slot.
void wp_layout_into(LPDEWPBLOCK b, DEWPLAYOUT* s, WORD chunk, DEWPCELLCTX* cell, WORD kind) {
    memset(s, 0, sizeof *s);
    s->chunk = -1;
    s->paras = (DEWPPARA*)wp_alloc(&s->paras_mem, WP_PARAS_FIRST * sizeof(DEWPPARA));
    s->lines = (DEWPLINE*)wp_alloc(&s->lines_mem, WP_LINES_FIRST * sizeof(DEWPLINE));
    s->runs = (DEWPRUN*)wp_alloc(&s->runs_mem, WP_RUNS_FIRST * sizeof(DEWPRUN));
    if (!s->paras || !s->lines || !s->runs) {
        wp_slot_free(s);
        _UTBAILOUT(0);
        return;
    }
    s->para_cap = WP_PARAS_FIRST;
    s->line_cap = WP_LINES_FIRST;
    s->run_cap = WP_RUNS_FIRST;
    s->kind = kind;
    WORD height;
    WORD lines = wp_walk(b, chunk, cell, s, &height);
    s->chunk = (SHORT)chunk;
    s->key = cell ? cell->start : 0;
    if (!cell && kind == 0) wp_store_count(b, chunk, lines);
}

// Gives a cell context the state a cached cell layout ended in.
void wp_cell_result(const DEWPLAYOUT* s, DEWPCELLCTX* cell) {
    if (!cell) return;
    WORD start = cell->start;
    *cell = s->out;
    cell->start = start;
}

} // namespace

// A new run for the line being formatted, the run block grown when it is full; null when it
// cannot grow, so the line must end rather than write past the block.
DEWPRUN* wp_run_new(DEWPCTX* c) {
    DWORD index = (DWORD)c->run_first + c->run_count;
    if (index + 1 >= *c->runs.cap && !wp_grow(c->runs.mem, (void**)c->runs.runs, c->runs.cap,
                                              *c->runs.cap + WP_RUNS_STEP, sizeof(DEWPRUN)))
        return nullptr;
    DEWPRUN* r = &(*c->runs.runs)[index];
    memset(r, 0, sizeof *r);
    ++c->run_count;
    return r;
}

// Frees both layout slots.
void wp_slots_free(LPDEWPBLOCK b) {
    wp_slot_free(&b->st.slots[0]);
    wp_slot_free(&b->st.slots[1]);
}

// Marks the line counts of the chunks from first to last stale (as far as the section has
// them) and forgets a layout (and the cached line) of any of them, which may have been made
// before the chunk was whole.
void wp_mark_stale(LPDEWPBLOCK b, WORD first, WORD last) {
    SHORT cached = b->st.cache.chunk;
    if (cached != -1 && (WORD)cached >= first && (WORD)cached <= last) b->st.cache.chunk = -1;
    for (WORD i = first; i <= last && i < b->st.chunk_count; ++i) {
        LPBYTE e = wp_chunk_entry(b, i);
        if (!e) break;
        e[CHCEOFF_FLAGS] |= CHCE_UNCOUNTED;
        wp_unlock_entry(b);
        for (DEWPLAYOUT& s : b->st.slots)
            if (s.chunk == (SHORT)i) wp_slot_free(&s);
    }
}

// Marks every chunk's line count stale and forgets every layout, after a change of fonts, mode,
// width or printer.
void wp_mark_all_stale(LPDEWPBLOCK b) {
    wp_mark_stale(b, b->st.first_chunk, b->st.last_chunk);
    wp_slots_free(b);
    b->st.tc_valid = FALSE;
    b->st.cache.chunk = -1;
}

// Makes the layout of a chunk (or of a cell of it) the current one, laying it out when neither
// slot holds it.
DEWPLAYOUT* wp_get_layout(LPDEWPBLOCK b, WORD chunk, DEWPCELLCTX* cell) {
    DEWPSTATE* st = &b->st;
    WORD key = cell ? cell->start : 0;
    WORD kind =
        (WORD)((cell ? WPSLOT_CELL : 0) | (st->mode_flags & WPM_PRINTER ? WPSLOT_PRINTER : 0));
    DEWPLAYOUT* s0 = &st->slots[0];
    DEWPLAYOUT* s1 = &st->slots[1];
    if (s0->chunk == (SHORT)chunk && s0->key == key && s0->kind == kind) {
        wp_cell_result(s0, cell);
        return s0;
    }
    if (s1->chunk == (SHORT)chunk && s1->key == key && s1->kind == kind) {
        DEWPLAYOUT t = *s0;
        *s0 = *s1;
        *s1 = t;
        wp_cell_result(s0, cell);
        return s0;
    }
    wp_slot_free(s1);
    *s1 = *s0;
    wp_layout_into(b, s0, chunk, cell, kind);
    return s0;
}

// Counts the lines of a chunk or a cell without keeping them; the total height goes out.
WORD wp_count_lines(LPDEWPBLOCK b, WORD chunk, DEWPCELLCTX* cell, WORD* height) {
    return wp_walk(b, chunk, cell, nullptr, height);
}

// The number of lines of a chunk: the count kept in its chunk-table entry, counted afresh when
// it is stale (always while laying out for the printer, without storing it); a chunk that one
// slot holds laid out for the screen is not counted again.
WORD wp_line_count(LPDEWPBLOCK b, WORD chunk) {
    WORD height;
    if (b->st.mode_flags & WPM_PRINTER) return wp_count_lines(b, chunk, nullptr, &height);
    LPBYTE e = wp_chunk_entry(b, chunk);
    if (!e) return 0;
    BOOL stale = (e[CHCEOFF_FLAGS] & CHCE_UNCOUNTED) != 0;
    WORD n = kv_get16(e + CHCEOFF_LINES);
    wp_unlock_entry(b);
    if (!stale) return n;
    DEWPLAYOUT* s = wp_screen_slot(b, chunk);
    n = s ? s->line_count : wp_count_lines(b, chunk, nullptr, &height);
    wp_store_count(b, chunk, n);
    return n;
}

// The total height of a chunk's lines in layout units, counted when not known.
WORD wp_chunk_height(LPDEWPBLOCK b, WORD chunk) {
    DEWPSTATE* st = &b->st;
    LPBYTE e = wp_chunk_entry(b, chunk);
    BOOL stale = !e || (e[CHCEOFF_FLAGS] & CHCE_UNCOUNTED);
    if (e) wp_unlock_entry(b);
    if (!stale && chunk < st->heights_cap) {
        LPWORD h = (LPWORD)GlobalLock(st->heights);
        WORD v = h[chunk];
        GlobalUnlock(st->heights);
        if (v != 0xFFFF) return v;
    }
    wp_line_count(b, chunk);
    if (chunk >= st->heights_cap) return 0;
    LPWORD h = (LPWORD)GlobalLock(st->heights);
    WORD v = h[chunk];
    GlobalUnlock(st->heights);
    return v == 0xFFFF ? 0 : v;
}

// The font request every chunk starts with: the display font option, the print font in Preview
// and while printing, Arial 10 points when the option cannot be read.
void wp_start_font(LPDEWPBLOCK b, VWFONTREQ* req) {
    memset(req, 0, sizeof *req);
    WORD id = (b->st.display_mode == WPMODE_PREVIEW || (b->st.mode_flags & WPM_PRINTER))
                  ? VWOPT_PRINTFONT
                  : VWOPT_DISPLAYFONT;
    if (!b->hdr.get_option || !b->hdr.get_option(&b->hdr, VWOPTID(id), 0, req)) {
        memset(req, 0, sizeof *req);
        strcpy(req->face, "Arial");
        req->size = 20;
    }
    req->face[39] = 0;
}

// The chunk after a chunk, reading ahead once when asked and the section is not complete; -1
// after the last. The answer is wider than a chunk number, so that chunks past 32,767 are not
// taken for the end.
LONG wp_next_chunk(LPDEWPBLOCK b, WORD chunk, BOOL read_ahead) {
    DEWPSTATE* st = &b->st;
    if (chunk < st->last_chunk) return (LONG)chunk + 1;
    if (!read_ahead || (st->state_flags & WPS_COMPLETE) || !b->hdr.read_me_ahead) return -1;
    b->hdr.read_me_ahead(&b->hdr);
    wp_deproc(DEM_SECTIONGREW, 0, 0, b);
    return chunk < st->last_chunk ? (LONG)chunk + 1 : -1;
}

// The chunk before a chunk, -1 at the first.
LONG wp_prev_chunk(LPDEWPBLOCK b, WORD chunk) {
    return chunk > b->st.first_chunk ? (LONG)chunk - 1 : -1;
}

// The chunk-table entry of a chunk, locked in place; null when the table does not hold it.
LPBYTE wp_chunk_entry(LPDEWPBLOCK b, WORD chunk) {
    HGLOBAL t = b->st.sec.chunks;
    if (!t || (DWORD)(chunk + 1) * sizeof(CHCHUNKENTRY) > GlobalSize(t)) return nullptr;
    LPBYTE p = (LPBYTE)GlobalLock(t);
    return p ? p + (DWORD)chunk * sizeof(CHCHUNKENTRY) : nullptr;
}

// Unlocks the chunk table after wp_chunk_entry.
void wp_unlock_entry(LPDEWPBLOCK b) {
    GlobalUnlock(b->st.sec.chunks);
}
