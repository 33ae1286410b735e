// The WordPerfect 5 text reader: the state sent again at the start of every read, the read loop
// over the document area (initial codes and sub-documents counted down), the one-byte codes,
// the fixed-length codes (extended characters, tabs, indents, attributes) and the attribute and
// size rules.
#include <cstring>
#include "wp5_private.h"

namespace {

// The attributes in the order a read sends them again: number, set A bit, set B bits.
const struct {
    BYTE attr, a, b;
} k_attrs[] = {
    {SOATTR_BOLD, WP5A_BOLD, WP5B_BOLD},
    {SOATTR_UNDERLINE, WP5A_UNDERLINE, 0}, // word underline unless blanks are underlined
    {SOATTR_DUNDERLINE, WP5A_DUNDERLINE, 0},
    {SOATTR_ITALIC, WP5A_ITALIC, WP5B_ITALIC},
    {SOATTR_STRIKEOUT, WP5A_STRIKE, 0},
    {SOATTR_SHADOW, WP5A_SHADOW, WP5B_SHADOW},
    {SOATTR_OUTLINE, WP5A_OUTLINE, WP5B_OUTLINE},
    {SOATTR_SUBSCRIPT, WP5A_SUB, 0},
    {SOATTR_SMALLCAPS, 0, WP5B_SCAPS | WP5B_FONTSCAPS},
    {SOATTR_SUPERSCRIPT, 0, WP5B_SUPER},
};

// WordPerfect attribute numbers 5-15: the set and bit each is kept in (set 0 A, 1 B) and what it
// sends; redline (10) is not shown.
const struct {
    BYTE set, bit, attr;
} k_numbers[16] = {
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {1, WP5B_SUPER, SOATTR_SUPERSCRIPT},
    {0, WP5A_SUB, SOATTR_SUBSCRIPT},
    {0, WP5A_OUTLINE, SOATTR_OUTLINE},
    {0, WP5A_ITALIC, SOATTR_ITALIC},
    {0, WP5A_SHADOW, SOATTR_SHADOW},
    {0, 0, 0},
    {0, WP5A_DUNDERLINE, SOATTR_DUNDERLINE},
    {0, WP5A_BOLD, SOATTR_BOLD},
    {0, WP5A_STRIKE, SOATTR_STRIKEOUT},
    {0, WP5A_UNDERLINE, SOATTR_UNDERLINE},
    {1, WP5B_SCAPS, SOATTR_SMALLCAPS},
};

// The set B bits that carry the same attribute as a set A bit, through a font change.
BYTE wp5_font_twin(BYTE a_bit) {
    switch (a_bit) {
    case WP5A_BOLD: return WP5B_BOLD;
    case WP5A_ITALIC: return WP5B_ITALIC;
    case WP5A_SHADOW: return WP5B_SHADOW;
    case WP5A_OUTLINE: return WP5B_OUTLINE;
    default: return 0;
    }
}

// The underline a read sends: plain when blanks are underlined, else words only.
WORD wp5_underline(const WP5SAVE* s) {
    return s->ul_spaces ? SOATTR_UNDERLINE : SOATTR_WUNDERLINE;
}

// An attribute code, on or off.
void wp5_attribute(WP5STATE* st, VWSOBLOCK* so, BYTE number, BOOL on) {
    WP5SAVE* s = &st->save;
    if (number <= 4) {
        static const BYTE k_sizes[5] = {WP5S_XLARGE, WP5S_VLARGE, WP5S_LARGE, WP5S_SMALL,
                                        WP5S_FINE};
        if (!s->base_size) s->base_size = 24;
        BYTE was = s->size_attrs;
        s->size_attrs = on ? (BYTE)(was | k_sizes[number]) : (BYTE)(was & ~k_sizes[number]);
        if (was != s->size_attrs) wp5_emit_height(st, so);
        return;
    }
    if (number > 15 || !k_numbers[number].bit) return;
    BYTE bit = k_numbers[number].bit;
    BYTE* set = k_numbers[number].set ? &s->attr_b : &s->attr_a;
    BOOL was = (*set & bit) != 0;
    if (was == on) return;
    *set = on ? (BYTE)(*set | bit) : (BYTE)(*set & ~bit);
    // On through the font already: the text shows it, nothing changes.
    if (!k_numbers[number].set && (s->attr_b & wp5_font_twin(bit))) return;
    WORD attr = k_numbers[number].attr;
    if (attr == SOATTR_UNDERLINE) attr = wp5_underline(s);
    wp5_attr_emit(so, attr, on ? SOATTR_ON : SOATTR_OFF);
}

// The next tab stop past a position (twips from the margin), or the next multiple of 720 past
// the indent base.
LONG wp5_next_tab(WP5STATE* st, LONG pos) {
    for (WORD i = 0; i < st->tab_count; ++i)
        if (st->tabs[i].pos > pos) return st->tabs[i].pos;
    LONG base = st->save.indent_base;
    if (pos < base) return base + 720;
    return base + ((pos - base) / 720 + 1) * 720;
}

// The tab code: tab, centre or flush right, margin release.
void wp5_tab(WP5STATE* st, VWSOBLOCK* so, const BYTE* d) {
    WP5SAVE* s = &st->save;
    BYTE flags = d[0];
    if (s->in_table && flags == 4) {
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_CELLTAB, (WORD)SOCF_COUNT);
        return;
    }
    if ((flags & 0x20) && !s->line_has_text && (flags & 0x40)) {
        if (!st->align_pending) st->para_align = s->align;
        s->align = flags >= 0xC0 ? SOALIGN_CENTER : SOALIGN_RIGHT;
        so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
        st->align_pending = 1;
        return;
    }
    if (flags >= 0x80 && flags < 0xC0 && !s->line_has_text) {
        LONG left = s->left_indent, prev = -1;
        for (WORD i = 0; i < st->tab_count; ++i)
            if (st->tabs[i].pos < left) prev = st->tabs[i].pos;
        left = prev >= 0 ? prev : (left > 1440 ? left - 1440 : 0);
        s->left_indent = s->first_indent = left;
        wp5_emit_indents(st, so);
        return;
    }
    // In a table the cell's own stops go out before its first tab.
    if (s->in_table && !st->tabs_emitted) wp5_emit_tabs(st, so);
    so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
    st->hpos = wp5_next_tab(st, st->hpos);
}

// The indent code: the left indent moves to the next tab stop, and with flags bit 0 the right
// indent inward by as much.
void wp5_indent(WP5STATE* st, VWSOBLOCK* so, const BYTE* d) {
    WP5SAVE* s = &st->save;
    LONG from = s->left_indent > st->hpos ? s->left_indent : st->hpos;
    LONG left = wp5_next_tab(st, from);
    if (d[0] & 1) s->right_indent += left - s->left_indent;
    s->left_indent = left;
    st->hpos = left;
    if (s->line_has_text)
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_LINEBREAK, (WORD)2);
    else
        s->first_indent = left;
    wp5_emit_indents(st, so);
}

// An extended character through the character-set tables; one without equivalent as the mark.
void wp5_extended(WP5STATE* st, VWSOBLOCK* so, BYTE number, BYTE set) {
    BYTE out = wp5_charmap(set, number, st->europa, st->codepage);
    if (out)
        so_call<SO_PUTCHAR>(so, (WORD)out);
    else
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_NOANSI, (WORD)SOCF_COUNT);
    st->save.line_has_text = 1;
    st->hpos += 144;
}

// A fixed-length code: its bytes read up to the closing code, which must repeat the opening one.
int wp5_fixed(WP5STATE* st, VWSOBLOCK* so, int code) {
    static const BYTE k_sizes[8] = {4, 9, 11, 3, 3, 5, 6, 7};
    if (code >= 0xC8) return WP5_GOON;
    BYTE d[12];
    int n = k_sizes[code - 0xC0] - 2;
    for (int i = 0; i < n; ++i) {
        int c = VWIOGETC(st->reader);
        if (c < 0) {
            return wp5_end_of_file(st, so);
        }
        d[i] = (BYTE)c;
    }
    if (VWIOGETC(st->reader) != code) {
        so_call<SO_BAILOUT>(so, (WORD)1);
        return -1;
    }
    switch (code) {
    case 0xC0: wp5_extended(st, so, d[0], d[1]); break;
    case 0xC1: wp5_tab(st, so, d); break;
    case 0xC2: wp5_indent(st, so, d); break;
    case 0xC3: wp5_attribute(st, so, d[0], TRUE); break;
    case 0xC4: wp5_attribute(st, so, d[0], FALSE); break;
    default: break;
    }
    return WP5_GOON;
}

// One byte of the document area.
int wp5_byte(WP5STATE* st, VWSOBLOCK* so, int c) {
    WP5SAVE* s = &st->save;
    if (c < 0) {
        return wp5_end_of_file(st, so);
    }
    if (c >= 0x20 && c < 0x80 && c != 0x2D) {
        so_call<SO_PUTCHAR>(so, (WORD)c);
        s->line_has_text = 1;
        if (s->reading != WP5R_SUBDOC) st->hpos += 144;
        return WP5_GOON;
    }
    switch (c) {
    case 0x0A:
    case 0x91:
    case 0x99: return wp5_hard_return(st, so, FALSE);
    case 0x0B:
        so_call<SO_PUTCHAR>(so, (WORD)' ');
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_SOFTPAGE, (WORD)2);
        return WP5_GOON;
    case 0x0C:
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)2);
        s->line_has_text = 0;
        return WP5_GOON;
    case 0x0D:
    case 0x94:
    case 0x95: so_call<SO_PUTCHAR>(so, (WORD)' '); return WP5_GOON;
    case 0x2D: so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HARDHYPHEN, (WORD)SOCF_COUNT); break;
    case 0x87:
        // Columns on: the first column of the definition in force.
        s->column = 0;
        wp5_load_column(st);
        return wp5_hard_return(st, so, TRUE);
    case 0x88:
    case 0xAF:
    case 0xB0:
        // Columns off; the paragraph that follows has the page's width again.
        s->column_count = 0;
        st->column_left = st->column_right = 0;
        return wp5_hard_return(st, so, TRUE);
    case 0x8C: {
        // In newspaper columns the text goes on in the next column.
        BOOL next = s->column_count && !s->parallel;
        if (next) {
            ++s->column;
            wp5_load_column(st);
        }
        s->pending |= WP5P_SOFTPAGE;
        if (!wp5_hard_return(st, so, next)) return 0;
        s->pending &= (BYTE)~WP5P_SOFTPAGE;
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_SOFTPAGE, (WORD)2);
        return WP5_GOON;
    }
    case 0xA0: so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HARDSPACE, (WORD)SOCF_COUNT); break;
    case 0xA9:
    case 0xAA: so_call<SO_PUTCHAR>(so, (WORD)'-'); break;
    case 0xAB:
        so_call<SO_PUTCHAR>(so, (WORD)'-');
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_SOFTPAGE, (WORD)2);
        break;
    case 0xAC:
    case 0xAD: so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HYPHEN, (WORD)SOCF_COUNT); break;
    case 0xAE:
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HYPHEN, (WORD)SOCF_COUNT);
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_SOFTPAGE, (WORD)2);
        break;
    default:
        if (c >= 0xC0 && c < 0xD0) return wp5_fixed(st, so, c);
        if (c >= 0xD0) return wp5_variable(st, so, c);
        break;
    }
    return WP5_GOON;
}

// The pending breaks of a table end or a page that a chunk boundary left to this read.
int wp5_pending(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    if (s->pending & WP5P_TABLEEND) {
        s->pending &= (BYTE)~WP5P_TABLEEND;
        so_call<SO_ENDTABLE>(so);
        s->cell_count = 0;
        s->align = s->table_align ? s->table_align : (BYTE)SOALIGN_LEFT;
        if (!wp5_break(so, SOBRK_PARA)) return 0;
        so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
    }
    if (s->pending & WP5P_HARDPAGE)
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)2);
    else if (s->pending & WP5P_SOFTPAGE)
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_SOFTPAGE, (WORD)2);
    s->pending = 0;
    return WP5_GOON;
}

// The character and paragraph state, as a chunk that starts here needs it.
void wp5_emit_state(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    for (const auto& a : k_attrs) {
        if (!((s->attr_a & a.a) || (s->attr_b & a.b))) continue;
        WORD attr = a.attr == SOATTR_UNDERLINE ? wp5_underline(s) : a.attr;
        wp5_attr_emit(so, attr, SOATTR_ON);
    }
    wp5_emit_height(st, so);
    so_call<SO_PUTCHARFONTBYID>(so, (DWORD)s->font_id);
    so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
    // The tab stops in memory are those of the last tab-set code read, which need not be the one
    // in force here: read the one this point names again (none before the first tab set).
    st->tab_count = 0;
    if (s->tabset_pos) {
        DWORD back = VWIOBUFTELL(st->reader);
        VWIOBUFSEEK(st->reader, (LONG)s->tabset_pos, IOSEEK_SET);
        if (VWIOGETC(st->reader) == 0xD0 && VWIOGETC(st->reader) == 4) {
            WORD size = WPGETWORD(st->reader);
            wp5_load_function(st, size);
            wp5_read_tabset(st, size);
        }
        VWIOBUFSEEK(st->reader, (LONG)back, IOSEEK_SET);
    }
    ++s->tab_gen;
    wp5_emit_tabs(st, so);
    wp5_emit_spacing(st, so);
    so_call<SO_PUTMARGINS>(so, s->left_margin, s->right_margin);
    wp5_emit_indents(st, so);
}

// Reads until the chunk is full or the document ends.
SHORT wp5_read_loop(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    VWBUFREADER* r = st->reader;
    for (;;) {
        if (s->reading != WP5R_DOCUMENT && s->bytes_left == 0) {
            if (s->reading == WP5R_INITIAL) {
                s->reading = WP5R_DOCUMENT;
                VWIOBUFSEEK(r, (LONG)s->doc_offset, IOSEEK_SET);
            } else {
                WPGETWORD(r);
                WPGETWORD(r);
                memcpy(s, &st->outer, sizeof *s);
                s->subdoc_value = 0;
                if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_SUBDOCEND, (DWORD)0)) return 0;
            }
            continue;
        }
        DWORD before = VWIOBUFTELL(r);
        BYTE reading = s->reading;
        int res = wp5_byte(st, so, VWIOGETC(r));
        // An item that entered a sub-document is counted in the restart data kept for its end.
        if (s->reading != WP5R_DOCUMENT && s->reading == reading) {
            DWORD used = VWIOBUFTELL(r) - before;
            s->bytes_left = used >= s->bytes_left ? 0 : (WORD)(s->bytes_left - used);
        }
        if (res != WP5_GOON) return (SHORT)res;
    }
}

} // namespace

// A break; 0 when it asked the read to stop.
int wp5_break(VWSOBLOCK* so, WORD kind) {
    return so_call<SO_PUTBREAK>(so, kind, (DWORD)0) ? 0 : WP5_GOON;
}

// The end of the data: a sub-document or a table the file leaves open is closed first, so that
// the section never ends inside one. -1.
int wp5_end_of_file(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    if (s->reading == WP5R_SUBDOC) {
        memcpy(s, &st->outer, sizeof *s);
        s->subdoc_value = 0;
        so_call<SO_PUTBREAK>(so, (WORD)SOBRK_SUBDOCEND, (DWORD)0);
    }
    if (s->in_table) {
        s->in_table = 0;
        so_call<SO_ENDTABLE>(so);
    }
    so_call<SO_PUTBREAK>(so, (WORD)SOBRK_EOF, (DWORD)0);
    return -1;
}

// Sends an attribute change.
void wp5_attr_emit(VWSOBLOCK* so, WORD attr, WORD on) {
    so_call<SO_PUTCHARATTR>(so, attr, on);
}

// The height of the base size under the size attributes (the first that is on), when a base
// size is known.
void wp5_emit_height(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    if (!s->base_size) return;
    LONG h = s->base_size;
    if (s->size_attrs & WP5S_XLARGE)
        h = h * 2;
    else if (s->size_attrs & WP5S_VLARGE)
        h = h * 15 / 10;
    else if (s->size_attrs & WP5S_LARGE)
        h = h * 12 / 10;
    else if (s->size_attrs & WP5S_SMALL)
        h = h * 8 / 10;
    else if (s->size_attrs & WP5S_FINE)
        h = h * 6 / 10;
    if (h < 1) h = 1;
    so_call<SO_PUTCHARHEIGHT>(so, (WORD)h);
}

// The indents, measured from the margin, the column's added; a table's cells have no left
// indents.
void wp5_emit_indents(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    if (s->in_table)
        so_call<SO_PUTPARAINDENTS>(so, (LONG)0, s->right_indent, (LONG)0);
    else
        so_call<SO_PUTPARAINDENTS>(so, s->left_indent + st->column_left,
                                   s->right_indent + st->column_right,
                                   s->first_indent + st->column_left);
}

// The column in force from the column definition the restart data names: its count and kind
// from the definition's first byte, the column's left and right edges (WordPerfect units from
// the page's left edge, two words at 4 x column after that byte) as indents from the margins.
// No definition, a count of 0 or columns off leave the page's width.
void wp5_load_column(WP5STATE* st) {
    WP5SAVE* s = &st->save;
    VWBUFREADER* r = st->reader;
    st->column_left = st->column_right = 0;
    s->column_count = 0;
    if (!s->column_pos) return;
    DWORD back = VWIOBUFTELL(r);
    VWIOBUFSEEK(r, (LONG)s->column_pos, IOSEEK_SET);
    int def = VWIOGETC(r);
    if (def > 0 && (def & 0x1F)) {
        s->column_count = (BYTE)(def & 0x1F);
        s->parallel = (def & 0x40) ? 0 : 1;
        s->column = (BYTE)(s->column % s->column_count);
        VWIOBUFSEEK(r, (LONG)(s->column_pos + 1 + 4 * (DWORD)s->column), IOSEEK_SET);
        LONG left = wp5_twips(vw_get16(r)), right = wp5_twips(vw_get16(r));
        if (!vw_ended(r)) {
            st->column_left = left > s->left_margin ? left - s->left_margin : 0;
            st->column_right = right && right < s->right_margin ? s->right_margin - right : 0;
        }
    }
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
}

// Line spacing: the mode and the line height under the spacing.
void wp5_emit_spacing(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    LONG h = (LONG)s->line_height * s->spacing / 256;
    so_call<SO_PUTPARASPACING>(so, (WORD)s->spacing_mode, h, (LONG)0, (LONG)0);
}

// The tab stops in memory that lie at positive positions; inside a table those within the
// current cell, measured from the cell's left edge.
void wp5_emit_tabs(WP5STATE* st, VWSOBLOCK* so) {
    const WP5SAVE* s = &st->save;
    LONG from = 0, width = 0;
    if (s->in_table) {
        from = s->table_left;
        WORD cell = s->cell_index < s->cell_count ? s->cell_index : (WORD)0;
        for (WORD i = 0; i < cell; ++i) from += s->cells[i].width;
        width = s->cell_count ? s->cells[cell].width : 0;
    }
    so_call<SO_STARTTABSTOPS>(so);
    for (WORD i = 0; i < st->tab_count; ++i) {
        const WP5TAB& t = st->tabs[i];
        LONG pos = t.pos - from;
        if (pos <= 0 || (s->in_table && pos >= width)) continue;
        BYTE rec[SOTABSTOP_SIZE];
        so_put_tabstop(rec, {t.kind, t.decimal, t.leader, pos});
        so_call<SO_PUTTABSTOP>(so, (LPCVOID)rec);
    }
    so_call<SO_ENDTABSTOPS>(so);
    st->tabs_emitted = 1;
}

// A hard return: the paragraph break, then the indents of one paragraph and a centred or flush
// right line fall back.
int wp5_hard_return(WP5STATE* st, VWSOBLOCK* so, BOOL moved) {
    WP5SAVE* s = &st->save;
    BOOL indented = moved || s->left_indent != s->indent_base ||
                    s->first_indent != s->indent_base || s->right_indent != 0;
    s->left_indent = s->first_indent = s->indent_base;
    s->right_indent = 0;
    s->line_has_text = 0;
    BYTE pending = st->align_pending;
    st->align_pending = 0;
    st->hpos = s->indent_base;
    if (pending) s->align = st->para_align;
    if (!wp5_break(so, SOBRK_PARA)) return 0;
    if (indented) wp5_emit_indents(st, so);
    if (pending) so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
    return WP5_GOON;
}

// The read: the summary once, the pending breaks, the state again, then the document area.
SHORT wp5_read(VWHFILE hFile, void* state) {
    WP5STATE* st = (WP5STATE*)state;
    st->reader = (VWBUFREADER*)hFile;
    if (!st->reader) return -1;
    VWSOBLOCK* so = vw_so(st);
    WP5SAVE* s = &st->save;
    if (s->summary_pending) {
        s->summary_pending = 0;
        wp5_summary(st, so);
    }
    if (!wp5_pending(st, so)) return 0;
    s->line_has_text = 0;
    st->align_pending = 0;
    st->tabs_emitted = 0;
    st->hpos = s->left_indent;
    st->column_left = st->column_right = 0;
    if (s->column_count) wp5_load_column(st);
    if (s->subdoc_value) so_call<SO_RESERVED12>(so, s->subdoc_value);
    wp5_emit_state(st, so);
    return wp5_read_loop(st, so);
}
