// The property pages of the Word for DOS and Write filter: the run that holds a position, the
// character properties (attributes, height, font) and the paragraph properties (tab stops, table
// rows and cells, indents, spacing, alignment), each block merged with its style's.
#include <cstring>
#include "msw_private.h"

namespace {

// The block of a run's property offset, read only inside its page: a count byte, then the bytes.
void msw_block(const MSWRUNS* runs, MSWPROP* out) {
    memset(out, 0, sizeof *out);
    WORD prop = runs->prop;
    if (prop < 1 || prop > 122) return;
    WORD at = (WORD)(4 + prop);
    WORD cch = runs->buf[at];
    WORD room = (WORD)(MSW_PAGE - 1 - (at + 1));
    if (cch > room) cch = room;
    memcpy(out->b, runs->buf + at + 1, cch);
    out->len = cch;
}

// The block merged with its style's: the bytes the block does not give come from the style.
void msw_merge(MSWSTATE* st, MSWPROP* p, BOOL para, BYTE style) {
    MSWPROP s;
    if (!msw_style_block(st, style, para, &s)) return;
    for (WORD i = p->len ? p->len : 1; i < s.len; ++i) p->b[i] = s.b[i];
    if (s.len > p->len) p->len = s.len;
}

BYTE msw_b(const MSWPROP* p, WORD at) {
    return at < p->len ? p->b[at] : 0;
}
SHORT msw_s16(const MSWPROP* p, WORD at) {
    return (SHORT)msw_get16(p, at);
}

// A border colour as 0x00BBGGRR.
DWORD msw_colour(WORD v) {
    static const DWORD k_colours[8] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                                       0x800080, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return k_colours[v & 7];
}

} // namespace

WORD msw_get16(const MSWPROP* p, WORD at) {
    if (at + 1 < p->len) return kv_get16(p->b + at);
    return at < p->len ? p->b[at] : 0;
}

// Finds the run that holds pos, loading the pages from the one in use up to last; FALSE past
// the last page (the run then ends at the end of text, without properties).
int msw_find_run(MSWSTATE* st, MSWRUNS* runs, DWORD pos, WORD first, WORD last) {
    VWBUFREADER* r = st->reader;
    WORD page = runs->page ? runs->page : first;
    DWORD back = VWIOBUFTELL(r);
    for (; page < last && page < first + 4096; ++page) {
        if (runs->page != page || runs->count == 0xFF) {
            VWIOBUFSEEK(r, (LONG)page * MSW_PAGE, IOSEEK_SET);
            if (vw_read_block(r, runs->buf, MSW_PAGE) != MSW_PAGE) break;
            runs->page = page;
            runs->count = runs->buf[127] > MSW_RUNMAX ? MSW_RUNMAX : runs->buf[127];
        }
        DWORD start = kv_get32(runs->buf);
        for (BYTE i = 0; i < runs->count; ++i) {
            DWORD lim = kv_get32(runs->buf + 4 + 6 * i);
            if (lim > pos) {
                runs->index = i;
                runs->start = start;
                runs->end = lim;
                runs->prop = kv_get16(runs->buf + 8 + 6 * i);
                VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
                return TRUE;
            }
            if (lim > start) start = lim;
        }
    }
    runs->start = pos;
    runs->end = st->eot;
    runs->prop = 0xFFFF;
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
    return FALSE;
}

// The character properties of the current run: only what changed is sent (everything at the
// start of a read).
void msw_char_props(MSWSTATE* st, VWSOBLOCK* so) {
    MSWPROP p;
    msw_block(&st->chp, &p);
    if (p.len) {
        if (p.b[0] & 1) msw_merge(st, &p, FALSE, (BYTE)(p.b[0] >> 1));
    } else if (!msw_style_block(st, st->style, FALSE, &p) && !msw_style_block(st, 30, FALSE, &p)) {
        p.len = 0;
    }
    WORD font = (WORD)(msw_b(&p, 1) >> 2), height = p.len > 2 ? msw_b(&p, 2) : 24, attrs = 0;
    if (!height) height = 24;
    BYTE a = msw_b(&p, 1), c = msw_b(&p, 3), v = msw_b(&p, 5);
    if (a & 1) attrs |= MSWC_BOLD;
    if (a & 2) attrs |= MSWC_ITALIC;
    if (c & 1) attrs |= MSWC_UNDERLINE;
    if (c & 2) attrs |= MSWC_STRIKE;
    if (c & 4) attrs |= MSWC_DUNDERLINE;
    if (((c >> 4) & 3) == 1) attrs |= MSWC_CAPS;
    if (((c >> 4) & 3) == 3) attrs |= MSWC_SCAPS;
    if (c & 0x40) attrs |= MSWC_SPECIAL;
    if (c & 0x80) attrs |= MSWC_HIDDEN;
    if (v) attrs |= (v & 0x80) ? MSWC_SUB : MSWC_SUPER;
    if (st->variant == MSW_WORD6 && (c & 0x40) && p.len >= 5) font = msw_b(&p, 4) & 0x3F;
    // Once a graphics import's name has begun, the rest of its hidden text is kept out of the
    // text; text that is not hidden is shown as it comes.
    st->suppress =
        (attrs & MSWC_HIDDEN) && st->hidden_len > 2 && strncmp(st->hidden, ".g.", 3) == 0;
    static const struct {
        WORD bit, attr;
    } k_attrs[] = {
        {MSWC_HIDDEN, SOATTR_HIDDEN},       {MSWC_BOLD, SOATTR_BOLD},
        {MSWC_ITALIC, SOATTR_ITALIC},       {MSWC_STRIKE, SOATTR_STRIKEOUT},
        {MSWC_UNDERLINE, SOATTR_UNDERLINE}, {MSWC_DUNDERLINE, SOATTR_DUNDERLINE},
        {MSWC_CAPS, SOATTR_CAPS},           {MSWC_SCAPS, SOATTR_SMALLCAPS},
        {MSWC_SUB, SOATTR_SUBSCRIPT},       {MSWC_SUPER, SOATTR_SUPERSCRIPT},
    };
    for (const auto& k : k_attrs) {
        BOOL on = (attrs & k.bit) != 0;
        if (st->chp_known && on == ((st->attrs & k.bit) != 0)) continue;
        if (!st->chp_known && !on) continue;
        so_call<SO_PUTCHARATTR>(so, k.attr, on ? SOATTR_ON : SOATTR_OFF);
    }
    if (!st->chp_known || height != st->height) so_call<SO_PUTCHARHEIGHT>(so, height);
    if (!st->chp_known || font != st->font) so_call<SO_PUTCHARFONTBYID>(so, (DWORD)font);
    st->font = font;
    st->height = height;
    st->attrs = attrs;
    st->chp_known = TRUE;
}

// Emits the row that ended: its format, a record per cell, then the row break (the restart data
// already past it with the row pending). 0 when the break asked the read to stop.
int msw_row_end(MSWSTATE* st, VWSOBLOCK* so, SHORT height) {
    // A row that no cell ended holds nothing: no row format and no row break for it, so that
    // two row ends never follow each other with nothing between them.
    if (st->cells == 0 && st->row_breaks == 0) return MSW_GOON;
    st->row_breaks = 0;
    WORD kind = SORULE_AUTO, h = 0;
    if (height == 0 || height == -80) {
        kind = SORULE_AUTO;
    } else if (height < 0) {
        kind = SORULE_EXACT;
        h = (WORD)-height;
    } else {
        kind = SORULE_ATLEAST;
        h = (WORD)height;
    }
    WORD count = st->cells > MSW_CELLS ? MSW_CELLS : st->cells;
    so_call<SO_PUTTABLEROWFORMAT>(so, (DWORD)st->row_left, h, kind, (WORD)(st->row_gap / 2),
                                  st->row_align, count);
    for (WORD i = 0; i < count; ++i) {
        const MSWCELL* c = &st->cell[i];
        SOCELL cell{};
        cell.width = c->width;
        // Presence bits: 0 left, 1 right, 2 top, 3 bottom; widths 2 bits a side (4-5 left, 6-7
        // right, 0-1 top, 2-3 bottom); colours 3 bits a side (8 left, 11 right, 0 top, 3 bottom).
        static const BYTE k_wshift[4] = {4, 6, 0, 2}, k_cshift[4] = {8, 11, 0, 3};
        for (int side = 0; side < 4; ++side) {
            if (!(c->present & (1 << side))) {
                cell.borders[side] = {0, 0, SOBORDER_NONE};
                continue;
            }
            WORD wv = (WORD)((c->widths >> k_wshift[side]) & 3);
            WORD w = (WORD)(15 * (1 + wv));
            WORD style = side == SOSIDE_RIGHT ? (wv == 3 ? SOBORDER_DOUBLE : SOBORDER_SINGLE)
                                              : (w == 45 ? SOBORDER_DOUBLE : SOBORDER_SINGLE);
            cell.borders[side] = {w, msw_colour((WORD)(c->colours >> k_cshift[side])), style};
        }
        BYTE rec[SOCELL_SIZE];
        so_put_cell(rec, cell);
        so_call<SO_PUTTABLECELLINFO>(so, (LPCVOID)rec);
    }
    st->row_align = 1;
    st->cells = 0;
    st->save.row_pending = 1;
    if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_TABLEROW, (DWORD)0)) return 0;
    st->save.row_pending = 0;
    return MSW_GOON;
}

// A Write picture paragraph from the reading position: the picture head read there, a metafile
// (kind 136) or an OLE object (kind 228) as a graphic object whose data follow the head in the
// file, then a paragraph end. The save data point past the paragraph's run, where reading goes
// on; MSW_SKIPPARA, or 0 when the break asked the read to stop. Other kinds emit nothing.
int msw_write_picture(MSWSTATE* st, VWSOBLOCK* so) {
    DWORD start = st->save.block;
    BYTE head[40] = {};
    VWIOBUFSEEK(st->reader, (LONG)start, IOSEEK_SET);
    vw_read_block(st->reader, head, sizeof head);
    WORD kind = kv_get16(head), object = kv_get16(head + 6);
    WORD width = kv_get16(head + 10), height = kv_get16(head + 12);
    DWORD data = start + kv_get16(head + 30), size = kv_get32(head + 32);
    DWORD shown_w = (DWORD)width * kv_get16(head + 36) / 1000;
    DWORD shown_h = (DWORD)height * kv_get16(head + 38) / 1000;
    st->save.block = st->pap.end > start ? st->pap.end : start + 1;
    st->save.offset = 0;
    if ((kind != 136 && kind != 228) || !width || !height) return MSW_SKIPPARA;
    static BYTE rec[SOOBJ_SIZE];
    SOGRAPHICOBJ o{};
    o.kind = kind == 136 ? SOOBJK_PICTURE : SOOBJK_OLE1;
    o.own_height = height;
    o.own_width = width;
    o.height = shown_h;
    o.width = shown_w;
    for (auto& b : o.borders) b = {0, 0, SOBORDER_NONE};
    so_put_object(rec, o);
    if (kind == 136) {
        kv_put16(rec + SOOBJ_FILETYPE, 5000);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_BYTES);
        kv_put32(rec + SOOBJ_DATAOFFSET, data);
        kv_put32(rec + SOOBJ_DATALENGTH, size);
    } else {
        // An embedded object: its bytes in the second source record; no server draws it here.
        if (object == 1) kv_put16(rec + SOOBJ_OLE, 1);
        kv_put32(rec + SOOBJ_SOURCE2, SOOBJD_BYTES);
        kv_put32(rec + SOOBJ_SOURCE2 + (SOOBJ_DATAOFFSET - SOOBJ_DATAKIND), data);
        kv_put32(rec + SOOBJ_SOURCE2 + (SOOBJ_DATALENGTH - SOOBJ_DATAKIND), kv_get32(head + 16));
    }
    so_call<SO_PUTGRAPHICOBJECT>(so, (LPCVOID)rec);
    return so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0) ? 0 : MSW_SKIPPARA;
}

// The paragraph properties of the current run: tab stops, the table, indents, spacing and
// alignment, each sent when it changed. 0 when a row break asked the read to stop; MSW_SKIPPARA
// after a Write picture paragraph, which takes the place of the paragraph's text.
int msw_para_props(MSWSTATE* st, VWSOBLOCK* so) {
    MSWPROP p;
    msw_block(&st->pap, &p);
    BYTE style = p.len && (p.b[0] & 1) ? (BYTE)(p.b[0] >> 1) : 30;
    if (!p.len) p.len = 1;
    msw_merge(st, &p, TRUE, style);
    st->style = style;
    if (st->variant == MSW_WRITE && (msw_b(&p, 16) & 0x10)) return msw_write_picture(st, so);
    // Tab stops.
    WORD tabs = p.len > 22 ? (WORD)((p.len - 22) / 4) : 0;
    if (tabs > 16) tabs = 16;
    BOOL any = FALSE;
    for (WORD i = 0; i < tabs; ++i) {
        WORD pos = msw_get16(&p, (WORD)(22 + 4 * i));
        if (!pos) break;
        BYTE k = msw_b(&p, (WORD)(24 + 4 * i));
        if ((k & 7) == 4 && i + 1 != tabs) continue;
        static const WORD k_kinds[8] = {SOTAB_LEFT, SOTAB_CENTER, SOTAB_RIGHT, SOTAB_DECIMAL,
                                        SOTAB_LEFT, SOTAB_LEFT,   SOTAB_LEFT,  SOTAB_LEFT};
        static const WORD k_leaders[8] = {SOLEADER_NONE,      SOLEADER_DOTS, SOLEADER_HYPHENS,
                                          SOLEADER_UNDERLINE, SOLEADER_NONE, SOLEADER_NONE,
                                          SOLEADER_NONE,      SOLEADER_NONE};
        if (!any) so_call<SO_STARTTABSTOPS>(so);
        any = TRUE;
        WORD kind = k_kinds[k & 7];
        BYTE rec[SOTABSTOP_SIZE];
        so_put_tabstop(rec, {kind, (WORD)(kind == SOTAB_DECIMAL ? '.' : 0), k_leaders[(k >> 3) & 7],
                             (LONG)pos});
        so_call<SO_PUTTABSTOP>(so, (LPCVOID)rec);
    }
    if (any) {
        so_call<SO_ENDTABSTOPS>(so);
    } else if (st->had_tabs || !st->para_known) {
        so_call<SO_STARTTABSTOPS>(so);
        so_call<SO_ENDTABSTOPS>(so);
    }
    st->had_tabs = any;
    // Tables.
    BYTE in_table = (msw_b(&p, 2) & 0x80) ? 1 : 0, ends_cell = (msw_b(&p, 1) & 0x80) ? 1 : 0;
    WORD cellpos = msw_get16(&p, 96);
    if (in_table && !st->prev_in_table) {
        so_call<SO_BEGINTABLE>(so);
        st->cells = 0;
    } else if (in_table) {
        if (st->prev_ends_cell && st->cells < 49) ++st->cells;
        if (cellpos < st->prev_cellpos ||
            (cellpos == 0 && st->prev_cellpos == 0 && st->prev_ends_cell)) {
            if (!msw_row_end(st, so, st->prev_height)) return 0;
        }
    } else if (st->prev_in_table) {
        if (st->prev_ends_cell && st->cells < 49) ++st->cells;
        if (!msw_row_end(st, so, st->prev_height)) return 0;
        so_call<SO_ENDTABLE>(so);
    }
    if (in_table) {
        WORD i = st->cells < MSW_CELLS ? st->cells : (WORD)(MSW_CELLS - 1);
        st->cell[i].width = msw_get16(&p, 94);
        st->cell[i].present = msw_b(&p, 16) == 32 ? msw_b(&p, 17) : 0;
        st->cell[i].colours = msw_get16(&p, 92);
        st->cell[i].widths = msw_b(&p, 100);
        st->row_left = msw_s16(&p, 88);
        st->row_gap = msw_get16(&p, 98);
        BYTE ra = msw_b(&p, 101);
        st->row_align = ra & 1 ? SOALIGN_CENTER : ra & 2 ? SOALIGN_RIGHT : SOALIGN_LEFT;
    }
    st->prev_in_table = in_table;
    st->prev_ends_cell = ends_cell;
    st->prev_cellpos = cellpos;
    st->prev_height = msw_s16(&p, 90);
    st->in_table = in_table;
    st->ends_cell = ends_cell;
    // Indents, spacing, alignment.
    LONG right = msw_s16(&p, 4), left = msw_s16(&p, 6), first = left + msw_s16(&p, 8);
    if (first < 0) first = 0;
    if (!st->para_known || left != st->left || right != st->right || first != st->first)
        so_call<SO_PUTPARAINDENTS>(so, left, right, first);
    LONG line = msw_s16(&p, 10), before = msw_s16(&p, 12), after = msw_s16(&p, 14);
    if (!st->para_known || line != st->line || before != st->before || after != st->after) {
        if (line > 0)
            so_call<SO_PUTPARASPACING>(so, (WORD)SORULE_EXACT, line, before, after);
        else
            so_call<SO_PUTPARASPACING>(so, (WORD)SORULE_AUTO, -line, before, after);
    }
    static const BYTE k_aligns[4] = {SOALIGN_LEFT, SOALIGN_CENTER, SOALIGN_RIGHT, SOALIGN_JUSTIFY};
    BYTE align = k_aligns[msw_b(&p, 1) & 3];
    if (!st->para_known || align != st->align) so_call<SO_PUTPARAALIGN>(so, (WORD)align);
    st->left = left, st->right = right, st->first = first;
    st->line = line, st->before = before, st->after = after, st->align = align;
    st->para_known = TRUE;
    st->para = p;
    return MSW_GOON;
}
