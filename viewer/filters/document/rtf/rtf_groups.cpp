// Groups of the RTF filter: the group stack with its push and pop, what a closed group sends
// again, skipped groups and destinations, the font table, the tab-stop list of a paragraph, the
// row format of a table row and the placeholder record of a picture or object.
#include <cstring>
#include "rtf_private.h"

namespace {

// The family of a font from its family word: its second and third letters.
WORD rtf_family(const char* w) {
    switch (w[0] ? w[1] : 0) {
    case 'd': return SOFAMILY_DECORATIVE;
    case 'm': return SOFAMILY_MODERN;
    case 'r': return SOFAMILY_ROMAN;
    case 's': return w[2] == 'c' ? SOFAMILY_SCRIPT : w[2] == 'y' ? SOFAMILY_SYSTEM : SOFAMILY_SWISS;
    default: return SOFAMILY_ANY;
    }
}

// Reads bytes, counting braces, up to and including the next one of value want. False when the
// count falls to 0 (the table's group is closed) or the file ends.
bool rtf_font_seek(RTFSTATE* st, int* depth, int want) {
    for (;;) {
        int c = VWIOGETC(st->reader);
        if (c < 0) return false;
        if (c == '{') ++*depth;
        if (c == '}' && --*depth == 0) return false;
        if (c == want) return true;
    }
}

} // namespace

// Opens a group: a copy of the current level, or only a count when the stack is full.
void rtf_push(RTFSTATE* st) {
    RTFSAVE* s = &st->save;
    if (s->depth < RTF_LEVELS - 1) {
        s->levels[s->depth + 1] = s->levels[s->depth];
        ++s->depth;
    } else if (s->overflow < 255) {
        ++s->overflow;
    }
}

// Closes a group. With emit, what the restored level changes is sent. The brace that closes the
// document ends it with the end-of-file break: -1; else RTF_GOON.
int rtf_pop(RTFSTATE* st, VWSOBLOCK* so, BOOL emit) {
    RTFSAVE* s = &st->save;
    if (s->overflow > 0) {
        --s->overflow;
        return RTF_GOON;
    }
    if (s->depth <= 0) {
        s->depth = 0;
        return rtf_document_end(st, so);
    }
    const RTFGROUPPROPS* left = &s->levels[s->depth];
    --s->depth;
    if (!emit) return RTF_GOON;
    const RTFGROUPPROPS* p = &s->levels[s->depth];
    if (p->size != left->size) so_call<SO_PUTCHARHEIGHT>(so, p->size);
    if (p->font != left->font) so_call<SO_PUTCHARFONTBYID>(so, (DWORD)p->font);
    rtf_emit_attrs(so, left, p);
    so_call<SO_PUTPARAALIGN>(so, p->align);
    rtf_emit_indents(st, so);
    rtf_emit_spacing(st, so);
    return RTF_GOON;
}

// A closing brace: the end of a picture or object group sends its placeholder.
int rtf_group_end(RTFSTATE* st, VWSOBLOCK* so) {
    RTFSAVE* s = &st->save;
    if ((s->flags & RTFF_PICTURE) && s->depth + s->overflow == s->object_level) {
        s->flags &= (BYTE)~RTFF_PICTURE;
        int r = rtf_pop(st, so, TRUE);
        if (r != RTF_GOON) return r;
        rtf_graphic_object(st, so);
        st->save.pict_kind = 0;
        return RTF_GOON;
    }
    return rtf_pop(st, so, TRUE);
}

// Skips the rest of the current group, its closing brace included; an escaped brace does not
// count. The end of the file ends the skip.
void rtf_group_skip(RTFSTATE* st) {
    int depth = 1;
    for (;;) {
        int c = VWIOGETC(st->reader);
        if (c < 0) return;
        if (c == '\\') {
            if (VWIOGETC(st->reader) < 0) return;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return;
        }
    }
}

// Skips blanks, then bytes up to and including the brace that balances the group; the caller
// closes the group.
void rtf_skip_balanced(RTFSTATE* st) {
    int c;
    do c = VWIOGETC(st->reader);
    while (c == ' ');
    int depth = 1;
    for (; c >= 0; c = VWIOGETC(st->reader)) {
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) return;
    }
}

// The font table: a number, a family word and a name per entry, up to the table's closing brace.
// Family words and names longer than the name buffer are cut; a group inside a name (an
// alternative name, a panose number) is skipped.
void rtf_font_table(RTFSTATE* st, VWSOBLOCK* so) {
    so_call<SO_STARTFONTTABLE>(so);
    int depth = 1;
    while (rtf_font_seek(st, &depth, '\\') && rtf_font_seek(st, &depth, 'f')) {
        DWORD id = 0;
        int c = VWIOGETC(st->reader);
        while (c >= '0' && c <= '9') {
            id = (id * 10 + (DWORD)(c - '0')) & 0xFFFF;
            c = VWIOGETC(st->reader);
        }
        vw_unget(st->reader, c);
        if (!rtf_font_seek(st, &depth, '\\')) break;
        int n = 0;
        for (c = VWIOGETC(st->reader); c >= 0 && c != ' ' && c != '{' && c != '}' && c != ';';
             c = VWIOGETC(st->reader))
            if (n < RTF_NAMEMAX - 1) st->name[n++] = (char)c;
        st->name[n] = 0;
        WORD family = rtf_family(st->name);
        n = 0;
        for (; c >= 0 && c != ';'; c = VWIOGETC(st->reader)) {
            if (c == '}') {
                vw_unget(st->reader, c);
                break;
            }
            if (c == '{') {
                rtf_group_skip(st);
                continue;
            }
            if (c == ' ' && n == 0) continue;
            if (c == '\\') {
                // A control word inside the name, such as \fcharset0 before it, is no part of it.
                while ((c = VWIOGETC(st->reader)) >= 0 && c != ' ' && c != ';' && c != '{' &&
                       c != '}' && c != '\\')
                    ;
                if (c != ' ') vw_unget(st->reader, c);
                continue;
            }
            if (n < RTF_NAMEMAX - 1) st->name[n++] = (char)c;
        }
        st->name[n] = 0;
        so_call<SO_PUTFONTTABLEENTRY>(so, id, family, st->name);
        if (c < 0) break;
    }
    so_call<SO_ENDFONTTABLE>(so);
}

// The tab stops of the current level, as the list of the paragraph that ends.
void rtf_send_tabs(RTFSTATE* st, VWSOBLOCK* so) {
    // The leader character of each leader of the kind byte (RTFLEADER_).
    static const WORD leaders[4] = {SOLEADER_NONE, SOLEADER_DOTS, SOLEADER_HYPHENS,
                                    SOLEADER_UNDERLINE};
    st->tabs_changed = 0;
    RTFGROUPPROPS* p = rtf_level(st);
    so_call<SO_STARTTABSTOPS>(so);
    for (BYTE i = 0; i < p->tab_count && i < RTF_TABS; ++i) {
        SOTABSTOP t;
        t.kind = p->tab_kind[i] & 0x3F;
        t.decimal = t.kind == SOTAB_DECIMAL ? '.' : 0;
        t.leader = leaders[p->tab_kind[i] >> 6];
        t.pos = p->tab_pos[i];
        BYTE rec[SOTABSTOP_SIZE];
        so_put_tabstop(rec, t);
        so_call<SO_PUTTABSTOP>(so, rec);
    }
    so_call<SO_ENDTABSTOPS>(so);
}

// Makes a cell definition fresh: an inch right of the one before, no merging, no borders.
void rtf_fresh_cell(RTFSTATE* st, BYTE index) {
    if (index >= RTF_CELLS) return;
    RTFCELLDEF* c = &st->save.cells[index];
    memset(c, 0, sizeof *c);
    c->right = (WORD)((index ? st->save.cells[index - 1].right : 0) + 1440);
    for (RTFBORDER& b : c->borders) b.style = SOBORDER_NONE;
}

// The format of the row that ends: its position, height and alignment, then one record per cell.
void rtf_row_format(RTFSTATE* st, VWSOBLOCK* so) {
    BYTE count = st->save.cell_count > RTF_CELLS ? RTF_CELLS : st->save.cell_count;
    st->save.cells_seen = count;
    WORD kind = SORULE_AUTO, height = 0;
    if (st->save.row_height > 0) {
        kind = SORULE_ATLEAST;
        height = (WORD)st->save.row_height;
    } else if (st->save.row_height < 0) {
        kind = SORULE_EXACT;
        height = (WORD)-st->save.row_height;
    }
    so_call<SO_PUTTABLEROWFORMAT>(so, (DWORD)st->save.row_left, height, kind, st->save.gap,
                                  (WORD)st->save.row_align, (WORD)count);
    WORD prev_flags = 0;
    for (BYTE i = 0; i < count; ++i) {
        const RTFCELLDEF* c = &st->save.cells[i];
        SOCELL cell{};
        cell.width = (WORD)(i ? c->right - st->save.cells[i - 1].right : c->right);
        if (c->first_merged) {
            cell.flags = SOCELLF_MERGERIGHT;
        } else if (c->merged) {
            bool next_merged = i + 1 < count && st->save.cells[i + 1].merged;
            cell.flags = i ? (WORD)(prev_flags | SOCELLF_MERGELEFT) : SOCELLF_MERGELEFT;
            if (!next_merged) cell.flags &= (WORD)~SOCELLF_MERGERIGHT;
        }
        prev_flags = cell.flags;
        for (int side = 0; side < 4; ++side) {
            const RTFBORDER* b = &c->borders[side];
            WORD w = b->width;
            if (b->style == SOBORDER_DOUBLE) w = (WORD)(w * 3);
            if (b->style == SOBORDER_THICK) w = (WORD)(w * 2);
            cell.borders[side] = {w, 0, b->style};
        }
        BYTE rec[SOCELL_SIZE];
        so_put_cell(rec, cell);
        so_call<SO_PUTTABLECELLINFO>(so, rec);
    }
}

// The first byte of a picture's data (the byte just read): where they begin is kept.
void rtf_picture_data(RTFSTATE* st) {
    if (!st->save.pict_data) st->save.pict_data = VWIOBUFTELL(st->reader);
}

// A displayed size in twips: the goal size scaled by the picture's per cent, held to what the
// record's consumers take.
DWORD rtf_scaled(WORD goal, WORD scale) {
    DWORD v = (DWORD)goal * scale / 100;
    return v > 0x7FFF * 15 ? 0x7FFF * 15 : v;
}

// The record of a picture or object that ends: its sizes and a thin border all round. A metafile
// or device-independent bitmap picture carries its data as the byte range of hex digits between
// the control words and the closing brace (just read), with the file-type id of its form, so
// that the view window can draw it; its own size is its goal size, the units of its crops.
void rtf_graphic_object(RTFSTATE* st, VWSOBLOCK* so) {
    SOGRAPHICOBJ o{};
    o.kind = SOOBJK_PICTURE;
    o.own_height = st->save.pict_h;
    o.own_width = st->save.pict_w;
    o.height = rtf_scaled(st->save.pict_goal_h, st->pict_scale_y);
    o.width = rtf_scaled(st->save.pict_goal_w, st->pict_scale_x);
    for (SOBORDERREC& b : o.borders) b.width = 15;
    o.flags = SOOBJF_PLACEHOLDER;
    BYTE rec[SOOBJ_SIZE];
    so_put_object(rec, o);
    WORD kind = st->save.pict_kind;
    DWORD start = st->save.pict_data, end = VWIOBUFTELL(st->reader);
    if ((kind == 2 || kind == 4) && start && end > start) {
        kv_put32(rec + SOOBJ_OWNHEIGHT, st->save.pict_goal_h);
        kv_put32(rec + SOOBJ_OWNWIDTH, st->save.pict_goal_w);
        for (int i = 0; i < 4; ++i) {
            LONG c = st->pict_crop[i];
            WORD whole = (i & 1) ? st->save.pict_goal_h : st->save.pict_goal_w;
            kv_put32(rec + SOOBJ_CROPS + 4 * i, (DWORD)(c > 0 && c < whole ? c : 0));
        }
        kv_put16(rec + SOOBJ_FILETYPE, kind == 2 ? 5000 : 1500);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_BYTES | SOOBJD_HEX | (kind == 4 ? SOOBJD_DIB : 0));
        // The data run from the first byte after the control words to the closing brace.
        kv_put32(rec + SOOBJ_DATAOFFSET, start - 1);
        kv_put32(rec + SOOBJ_DATALENGTH, end - start);
    }
    so_call<SO_PUTGRAPHICOBJECT>(so, rec);
}
