// Groups of the RTF filter: the group stack with its push and pop, what a closed group sends
// again, skipped groups and destinations, the font table, the tab-stop list of a paragraph, the
// row format of a table row and the placeholder record of a picture or object.
#include <cstring>
#include "rtf_private.h"

namespace {

// The family of a font from its family word: its second and third letters.
WORD rtf_family(const char* w) {
    switch (w[0] ? w[1] : 0) {
    case 'd': return 6;
    case 'm': return 4;
    case 'r': return 2;
    case 's': return w[2] == 'c' ? 5 : w[2] == 'y' ? 7 : 3;
    default: return 1;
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
        rtf_table_end_pending(st, so);
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        return -1;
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
    static const WORD leaders[4] = {32, 46, 45, 95};
    st->tabs_changed = 0;
    RTFGROUPPROPS* p = rtf_level(st);
    so_call<SO_STARTTABSTOPS>(so);
    for (BYTE i = 0; i < p->tab_count && i < RTF_TABS; ++i) {
        // Tab-stop record: kind, decimal character, leader character, position in twips.
        BYTE rec[10];
        WORD kind = p->tab_kind[i] & 0x3F;
        WORD decimal = kind == 4 ? 46 : 0;
        WORD leader = leaders[p->tab_kind[i] >> 6];
        LONG pos = p->tab_pos[i];
        memcpy(rec, &kind, 2);
        memcpy(rec + 2, &decimal, 2);
        memcpy(rec + 4, &leader, 2);
        memcpy(rec + 6, &pos, 4);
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
    for (RTFBORDER& b : c->borders) b.style = 1;
}

// The format of the row that ends: its position, height and alignment, then one record per cell.
void rtf_row_format(RTFSTATE* st, VWSOBLOCK* so) {
    BYTE count = st->save.cell_count > RTF_CELLS ? RTF_CELLS : st->save.cell_count;
    st->save.cells_seen = count;
    WORD kind = 1, height = 0;
    if (st->save.row_height > 0) {
        kind = 2;
        height = (WORD)st->save.row_height;
    } else if (st->save.row_height < 0) {
        kind = 3;
        height = (WORD)-st->save.row_height;
    }
    so_call<SO_PUTTABLEROWFORMAT>(so, (DWORD)st->save.row_left, height, kind, st->save.gap,
                                  (WORD)st->save.row_align, (WORD)count);
    WORD prev_flags = 0;
    for (BYTE i = 0; i < count; ++i) {
        const RTFCELLDEF* c = &st->save.cells[i];
        // Cell record: 0 width, 2 merge flags, 4 shading, 6 borders left, right, top, bottom,
        // each {width, colour, style}.
        BYTE rec[38];
        memset(rec, 0, sizeof rec);
        WORD width = (WORD)(i ? c->right - st->save.cells[i - 1].right : c->right);
        WORD flags = 0;
        if (c->first_merged) {
            flags = 2;
        } else if (c->merged) {
            bool next_merged = i + 1 < count && st->save.cells[i + 1].merged;
            flags = i ? (WORD)(prev_flags | 1) : 1;
            if (!next_merged) flags &= (WORD)~2;
        }
        prev_flags = flags;
        memcpy(rec, &width, 2);
        memcpy(rec + 2, &flags, 2);
        for (int side = 0; side < 4; ++side) {
            const RTFBORDER* b = &c->borders[side];
            WORD w = b->width;
            if (b->style == 2) w = (WORD)(w * 3);
            if (b->style == 8) w = (WORD)(w * 2);
            WORD style = b->style;
            memcpy(rec + 6 + 8 * side, &w, 2);
            memcpy(rec + 6 + 8 * side + 6, &style, 2);
        }
        so_call<SO_PUTTABLECELLINFO>(so, rec);
    }
}

// The placeholder of a picture or object that ends: its sizes and a thin border all round.
void rtf_graphic_object(RTFSTATE* st, VWSOBLOCK* so) {
    // Record: 0 size, 6 kind 1, 12 height, 16 width, 36 goal height, 40 goal width, 44 four
    // borders {width 15, colour, style}, 76 flags 3; everything else 0.
    BYTE rec[1128];
    memset(rec, 0, sizeof rec);
    WORD size = 1128, flags = 3, border = 15;
    DWORD kind = 1, h = st->save.pict_h, w = st->save.pict_w, gh = st->save.pict_goal_h,
          gw = st->save.pict_goal_w;
    memcpy(rec, &size, 2);
    memcpy(rec + 6, &kind, 4);
    memcpy(rec + 12, &h, 4);
    memcpy(rec + 16, &w, 4);
    memcpy(rec + 36, &gh, 4);
    memcpy(rec + 40, &gw, 4);
    for (int i = 0; i < 4; ++i) memcpy(rec + 44 + 8 * i, &border, 2);
    memcpy(rec + 76, &flags, 2);
    so_call<SO_PUTGRAPHICOBJECT>(so, rec);
}
