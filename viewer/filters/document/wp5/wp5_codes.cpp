// The variable-length function codes of the WordPerfect 5 reader: page format (line height,
// margins, spacing, tab sets, justification), font changes, underline mode and advances, dates
// and page numbers, sub-documents, and tables (definition, cells, rows, end, row formats).
#include <cstring>
#include "wp5_private.h"

namespace {

// Page-format group (0xD0).
void wp5_page_format(WP5STATE* st, VWSOBLOCK* so, int sub, DWORD start) {
    WP5SAVE* s = &st->save;
    switch (sub) {
    case 0: {
        WORD h = wp5_w(st, 2);
        s->line_height = h ? (WORD)wp5_twips(h) : 240;
        s->spacing_mode = h ? SORULE_EXACT : SORULE_ATLEAST;
        wp5_emit_spacing(st, so);
        break;
    }
    case 1: {
        if (s->in_table) break;
        LONG left = wp5_twips(wp5_w(st, 4)), right = wp5_twips(wp5_w(st, 6));
        if (s->default_left == 1440) {
            s->default_left = 0;
            s->indent_base = left > 1440 ? left - 1440 : 0;
            left = left > 1440 ? 1440 : left;
        }
        s->left_margin = left;
        s->right_margin = right;
        s->left_indent = s->first_indent = s->indent_base;
        so_call<SO_PUTMARGINS>(so, s->left_margin, s->right_margin);
        wp5_emit_tabs(st, so);
        wp5_emit_indents(st, so);
        break;
    }
    case 2:
        s->spacing = wp5_w(st, 2);
        wp5_emit_spacing(st, so);
        break;
    case 4:
        s->tabset_pos = start;
        wp5_read_tabset(st, st->func_size);
        wp5_emit_tabs(st, so);
        break;
    case 5: s->top_margin = (WORD)wp5_twips(wp5_w(st, 4)); break;
    case 6: {
        static const BYTE k_modes[5] = {SOALIGN_LEFT, SOALIGN_JUSTIFY, SOALIGN_CENTER,
                                        SOALIGN_RIGHT, SOALIGN_LEFT};
        BYTE mode = wp5_b(st, 1);
        s->align = mode < 5 ? k_modes[mode] : (BYTE)SOALIGN_LEFT;
        so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
        break;
    }
    case 11:
        if (s->in_table || st->func_len < 146) break;
        s->right_margin = wp5_twips(wp5_w(st, 144));
        so_call<SO_PUTMARGINS>(so, s->left_margin, s->right_margin);
        wp5_emit_indents(st, so);
        break;
    default: break;
    }
}

// A font change: the size and the font, and the font's own attributes into set B.
//   offset size meaning
//   1      2    point size in 1/3600 inch
//   22     2    font number (place in the font table)
//   24     1    the font's attributes: 0x80 bold, 0x08 italic, 0x04 outline, 0x02 shadow,
//               0x01 small caps
void wp5_font_change(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    WORD size = wp5_w(st, 1) / 25;
    s->base_size = (BYTE)(size > 255 ? 255 : size);
    wp5_emit_height(st, so);
    WORD font = wp5_w(st, 22);
    s->font_id = (BYTE)(font > 255 ? 255 : font);
    so_call<SO_PUTCHARFONTBYID>(so, (DWORD)s->font_id);
    static const struct {
        BYTE font, b, a, attr;
    } k_font_attrs[] = {
        {0x80, WP5B_BOLD, WP5A_BOLD, SOATTR_BOLD},
        {0x08, WP5B_ITALIC, WP5A_ITALIC, SOATTR_ITALIC},
        {0x04, WP5B_OUTLINE, WP5A_OUTLINE, SOATTR_OUTLINE},
        {0x02, WP5B_SHADOW, WP5A_SHADOW, SOATTR_SHADOW},
        {0x01, WP5B_FONTSCAPS, 0, SOATTR_SMALLCAPS},
    };
    BYTE fa = wp5_b(st, 24);
    for (const auto& f : k_font_attrs) {
        BOOL on = (fa & f.font) != 0, was = (s->attr_b & f.b) != 0;
        if (on == was) continue;
        s->attr_b = on ? (BYTE)(s->attr_b | f.b) : (BYTE)(s->attr_b & ~f.b);
        BOOL held = f.a ? (s->attr_a & f.a) != 0 : (s->attr_b & WP5B_SCAPS) != 0;
        if (!held) wp5_attr_emit(so, f.attr, on ? SOATTR_ON : SOATTR_OFF);
    }
}

// An advance to a position: horizontal with flags 2, else vertical.
void wp5_advance(WP5STATE* st, VWSOBLOCK* so) {
    BYTE flags = wp5_b(st, 0);
    LONG d = wp5_twips(wp5_w(st, 3));
    BYTE rec[SOPOSREC_SIZE];
    if (flags & 2)
        so_put_position(rec, (flags & 1) ? SOPOS_HORIZONTAL : SOPOS_MOVE, (DWORD)d, 0);
    else if (flags & 1)
        so_put_position(rec, SOPOS_VERTICAL, 0, (DWORD)(d - st->save.top_margin));
    else
        so_put_position(rec, SOPOS_MOVE, 0, (DWORD)d);
    so_call<SO_GOTOPOSITION>(so, (LPCVOID)rec);
}

// A date or time code: which it is, by the digits of its format.
void wp5_date(WP5STATE* st, VWSOBLOCK* so) {
    BOOL date = FALSE, time = FALSE;
    for (WORD i = 0; i < st->func_len; ++i) {
        BYTE c = st->func[i];
        if (c >= '1' && c <= '6') date = TRUE;
        if (c >= '7' && c <= '9') time = TRUE;
    }
    if (date)
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_DATE, (WORD)2);
    else if (time)
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TIME, (WORD)2);
}

// The table definition.
//   offset size meaning
//   0      1    flags: 1 right, 2 centre, 4 at the given position
//   1      1    shading, percent
//   2      2    columns (held to the 32 cell records)
//   4      8    not used
//   12     2    left gap, 14 2 right gap (WordPerfect units)
//   16     2    left position
//   18          per column a width word, then per column an attribute word, then per column an
//               alignment byte (low 3 bits)
void wp5_table_def(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    if (s->in_table) return;
    BYTE flags = wp5_b(st, 0);
    s->in_table = 1;
    s->row_align = flags & 1 ? SOALIGN_RIGHT : flags & 2 ? SOALIGN_CENTER : SOALIGN_LEFT;
    s->shading = (WORD)(wp5_b(st, 1) * 255 / 100 > 255 ? 255 : wp5_b(st, 1) * 255 / 100);
    WORD count = wp5_w(st, 2);
    s->cell_count = count > WP5_CELLS ? WP5_CELLS : count;
    s->cell_gap = (WORD)wp5_twips((WORD)((wp5_w(st, 12) + wp5_w(st, 14)) / 2));
    LONG left = wp5_twips(wp5_w(st, 16)) - s->left_margin - s->indent_base;
    s->table_left = (flags & 4) ? (left > 0 ? left : 0) : s->indent_base;
    for (WORD i = 0; i < s->cell_count; ++i) {
        WP5CELL* c = &s->cells[i];
        memset(c, 0, sizeof *c);
        c->width = (WORD)wp5_twips(wp5_w(st, (WORD)(18 + 2 * i)));
        c->attrs = wp5_w(st, (WORD)(18 + 2 * count + 2 * i));
        c->align = wp5_b(st, (WORD)(18 + 4 * count + i)) & 7;
        c->col_span = c->row_span = 1;
        for (int side = 0; side < 4; ++side) wp5_border(0, &c->borders[side]);
    }
    s->table_align = s->align;
    so_call<SO_BEGINTABLE>(so);
    so_call<SO_PUTPARAINDENTS>(so, (LONG)0, (LONG)0, (LONG)0);
    s->cell_index = 0;
    s->rows = 0;
    s->row_height = 0;
    s->height_mode = SORULE_AUTO;
    s->cell_align = 0xFF;
}

// The row data: its height and per group of cells the span, the borders (left, top, right,
// bottom: 3 bits each) and the shading bit.
//   offset size meaning
//   0      1    flags (not used)
//   1      2    height, 0 for automatic
//   3           groups: byte 0x80 | cells, word border bits, byte attributes (0x40 shaded)
void wp5_row_data(WP5STATE* st) {
    WP5SAVE* s = &st->save;
    WORD h = wp5_w(st, 1);
    s->row_height = (WORD)wp5_twips(h);
    s->height_mode = h ? SORULE_ATLEAST : SORULE_AUTO;
    WORD cell = 0;
    for (WORD at = 3; at + 4 <= st->func_len && cell < s->cell_count; at = (WORD)(at + 4)) {
        BYTE g = st->func[at];
        if (!(g & 0x80)) break;
        WORD bits = kv_get16(st->func + at + 1);
        BYTE attrs = st->func[at + 2 + 1];
        for (BYTE n = (BYTE)(g & 0x7F); n && cell < s->cell_count; --n, ++cell) {
            WP5CELL* c = &s->cells[cell];
            wp5_border(bits & 7, &c->borders[SOSIDE_LEFT]);
            wp5_border((bits >> 3) & 7, &c->borders[SOSIDE_TOP]);
            wp5_border((bits >> 6) & 7, &c->borders[SOSIDE_RIGHT]);
            wp5_border((bits >> 9) & 7, &c->borders[SOSIDE_BOTTOM]);
            c->reserved = (attrs & 0x40) ? 1 : 0;
        }
    }
}

// A cell code: the cells before it in the row closed, its spans, its alignment.
//   offset size meaning
//   0      1    flags (not used)
//   1      1    column
//   2      1    columns spanned, 3 1 rows spanned
//   4      2    attributes, 6 1 alignment
int wp5_cell(WP5STATE* st, VWSOBLOCK* so) {
    WP5SAVE* s = &st->save;
    if (!s->in_table || !s->cell_count) return WP5_GOON;
    if (!s->rows) s->rows = 1;
    BYTE col = wp5_b(st, 1);
    if (col >= s->cell_count) return WP5_GOON;
    if (wp5_table_cell_breaks(st, so, col) != WP5_GOON) return 0;
    WP5CELL* c = &s->cells[col];
    BYTE span = wp5_b(st, 2), rows = wp5_b(st, 3);
    if (span > 1) {
        c->merge |= SOCELLF_MERGERIGHT;
        for (WORD i = 1; i < span && col + i < s->cell_count; ++i) {
            WP5CELL* m = &s->cells[col + i];
            m->merge |= SOCELLF_MERGELEFT;
            if (i + 1 < span && col + i + 1 < s->cell_count) m->merge |= SOCELLF_MERGERIGHT;
        }
    }
    if (rows > 1) {
        c->row_span = rows;
        c->merge |= SOCELLF_MERGEDOWN;
    }
    static const BYTE k_aligns[8] = {SOALIGN_LEFT, SOALIGN_JUSTIFY, SOALIGN_CENTER, SOALIGN_RIGHT,
                                     SOALIGN_LEFT, SOALIGN_LEFT,    SOALIGN_LEFT,   SOALIGN_LEFT};
    BYTE kind = (wp5_b(st, 6) ? wp5_b(st, 6) : c->align) & 7;
    BYTE align = k_aligns[kind];
    st->tabs_emitted = 0;
    if (kind == 4) {
        // Decimal: one decimal stop near the cell's right edge, and the text tabbed to it.
        LONG pos = (LONG)c->width - s->cell_gap / 2 - (LONG)s->base_size * 20 - 72;
        BYTE rec[SOTABSTOP_SIZE];
        so_put_tabstop(rec, {SOTAB_DECIMAL, '.', SOLEADER_NONE, pos > 0 ? pos : 0});
        so_call<SO_STARTTABSTOPS>(so);
        so_call<SO_PUTTABSTOP>(so, (LPCVOID)rec);
        so_call<SO_ENDTABSTOPS>(so);
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
        st->tabs_emitted = 1;
    }
    if (align != s->cell_align) {
        s->cell_align = align;
        so_call<SO_PUTPARAALIGN>(so, (WORD)align);
    }
    return WP5_GOON;
}

// After a row's format went out: the spans that reach into the next row.
void wp5_next_row_spans(WP5SAVE* s) {
    for (WORD i = 0; i < s->cell_count; ++i) {
        WP5CELL* c = &s->cells[i];
        if (c->row_span > 1) c->rows_left = (BYTE)(c->row_span - 1);
        c->row_span = 1;
        if (c->rows_left) {
            c->merge = SOCELLF_MERGEUP | (c->rows_left > 1 ? SOCELLF_MERGEDOWN : 0);
            --c->rows_left;
        } else {
            c->merge = 0;
        }
    }
}

// A row code: the row that ends is closed and described, the next one read.
int wp5_row(WP5STATE* st, VWSOBLOCK* so, BOOL page) {
    WP5SAVE* s = &st->save;
    if (!s->in_table) return WP5_GOON;
    if (!s->rows) {
        wp5_row_data(st);
        s->rows = 1;
        return WP5_GOON;
    }
    if (wp5_table_cell_breaks(st, so, s->cell_count) != WP5_GOON) return 0;
    GIVEROWINFORMATION(st);
    wp5_next_row_spans(s);
    wp5_row_data(st);
    ++s->rows;
    s->cell_index = 0;
    s->cell_align = 0xFF;
    if (page) s->pending |= WP5P_HARDPAGE;
    if (!wp5_break(so, SOBRK_TABLEROW)) return 0;
    if (page) {
        s->pending &= (BYTE)~WP5P_HARDPAGE;
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)SOCF_COUNT);
    }
    return WP5_GOON;
}

// Reads a variable function's data (what the handler needs of it, the rest skipped) and checks
// the closing code. -1 after the end of the file (with the end break) or a bail-out.
int wp5_read_function(WP5STATE* st, VWSOBLOCK* so, int code, WORD size) {
    VWBUFREADER* r = st->reader;
    WORD data = (WORD)(size - 1);
    wp5_load_function(st, size);
    if (data > WP5_FUNCMAX) VWIOBUFSEEK(r, (LONG)(VWIOBUFTELL(r) + data - WP5_FUNCMAX), IOSEEK_SET);
    int close = VWIOGETC(r);
    if (close < 0) {
        return wp5_end_of_file(st, so);
    }
    if (close != code) {
        so_call<SO_BAILOUT>(so, (WORD)1);
        return -1;
    }
    return WP5_GOON;
}

// A footnote, endnote or other sub-document (0xD9 2): the restart data kept, the formatting state
// reset, the text counted down to its end.
int wp5_subdoc(WP5STATE* st, VWSOBLOCK* so, WORD size) {
    WP5SAVE* s = &st->save;
    VWBUFREADER* r = st->reader;
    memcpy(&st->outer, s, sizeof *s);
    if (s->reading == WP5R_INITIAL)
        st->outer.bytes_left = (WORD)(s->bytes_left > size + 4 ? s->bytes_left - size - 4 : 0);
    wp5_reset_format(s);
    VWIOGETC(r);
    VWIOGETC(r);
    VWIOGETC(r);
    s->reading = WP5R_SUBDOC;
    s->bytes_left = (WORD)(size - 7);
    s->subdoc_value = 4;
    s->in_table = 0;
    if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_SUBDOCBEGIN, (DWORD)0)) return 0;
    so_call<SO_RESERVED12>(so, s->subdoc_value);
    return WP5_GOON;
}

} // namespace

// Closes the cells of the current row up to (not including) a column.
int wp5_table_cell_breaks(WP5STATE* st, VWSOBLOCK* so, WORD upto) {
    WP5SAVE* s = &st->save;
    if (upto > s->cell_count) upto = s->cell_count;
    while (s->cell_index < upto) {
        ++s->cell_index;
        if (!wp5_break(so, SOBRK_TABLECELL)) return 0;
    }
    return WP5_GOON;
}

// The end of a table: the last row closed and described, then the table ended. A chunk that ends
// at the row break leaves the end to the next read (pending flag 1).
int wp5_table_end(WP5STATE* st, VWSOBLOCK* so, BOOL page) {
    WP5SAVE* s = &st->save;
    if (!s->in_table) return WP5_GOON;
    if (!s->rows) s->rows = 1;
    if (wp5_table_cell_breaks(st, so, s->cell_count) != WP5_GOON) return 0;
    GIVEROWINFORMATION(st);
    s->pending |= (BYTE)(WP5P_TABLEEND | (page ? WP5P_HARDPAGE : 0));
    if (!wp5_break(so, SOBRK_TABLEROW)) return 0;
    s->pending = 0;
    s->in_table = 0;
    s->cell_count = 0;
    s->align = s->table_align ? s->table_align : (BYTE)SOALIGN_LEFT;
    so_call<SO_ENDTABLE>(so);
    if (!wp5_break(so, SOBRK_PARA)) return 0;
    so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
    if (page) so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)SOCF_COUNT);
    wp5_emit_tabs(st, so);
    wp5_emit_indents(st, so);
    return WP5_GOON;
}

// Reads the data of a variable function of the given length word, as far as it is kept.
void wp5_load_function(WP5STATE* st, WORD size) {
    WORD data = size ? (WORD)(size - 1) : 0;
    st->func_size = size;
    st->func_len =
        (WORD)vw_read_block(st->reader, st->func, data < WP5_FUNCMAX ? data : WP5_FUNCMAX);
}

// The tab-set rule over the function data kept: 40 positions after the old set, their kinds two
// to a byte, made relative to the margin; trailing empty stops and the run of default stops at
// the end are dropped.
void wp5_read_tabset(WP5STATE* st, WORD size) {
    WP5SAVE* s = &st->save;
    static const BYTE k_kinds[4] = {SOTAB_LEFT, SOTAB_CENTER, SOTAB_RIGHT, SOTAB_DECIMAL};
    LONG offset = s->left_margin + s->indent_base;
    BOOL relative = size != 204;
    if (relative) offset = wp5_twips(wp5_w(st, 202));
    st->tab_count = 0;
    for (WORD i = 0; i < WP5_TABS; ++i) {
        WORD p = wp5_w(st, (WORD)(100 + 2 * i));
        if (p == 0 || p == 0xFFFF) continue;
        BYTE kinds = wp5_b(st, (WORD)(180 + i / 2));
        BYTE kind = (i & 1) ? (kinds & 0x0F) : (kinds >> 4);
        LONG pos = wp5_twips(p);
        if (relative && pos < offset) continue;
        WP5TAB* t = &st->tabs[st->tab_count++];
        t->kind = k_kinds[kind & 3];
        t->decimal = t->kind == SOTAB_DECIMAL ? s->decimal_char : 0;
        t->leader = (kind & 4) ? SOLEADER_DOTS : SOLEADER_NONE;
        t->pos = pos - offset;
    }
    while (st->tab_count >= 3) {
        const WP5TAB* a = &st->tabs[st->tab_count - 2];
        const WP5TAB* b = &st->tabs[st->tab_count - 1];
        if (b->kind != SOTAB_LEFT || a->kind != SOTAB_LEFT || b->pos - a->pos != 720) break;
        const WP5TAB* before = &st->tabs[st->tab_count - 3];
        if (a->pos - before->pos != 720 || before->kind != SOTAB_LEFT) break;
        --st->tab_count;
    }
}

// A variable-length function (0xD0-0xFF): code, subfunction, length word, data, closing code.
int wp5_variable(WP5STATE* st, VWSOBLOCK* so, int code) {
    VWBUFREADER* r = st->reader;
    DWORD start = VWIOBUFTELL(r) - 1;
    int sub = VWIOGETC(r);
    WORD size = WPGETWORD(r);
    if (sub < 0 || vw_ended(r)) {
        return wp5_end_of_file(st, so);
    }
    // A length of 0 cannot hold even the closing code: the function ends here.
    if (size == 0) return WP5_GOON;
    if (code == 0xD9 && sub == 2 && st->save.reading != WP5R_SUBDOC && size >= 7)
        return wp5_subdoc(st, so, size);
    int res = wp5_read_function(st, so, code, size);
    if (res != WP5_GOON) return res;
    switch (code) {
    case 0xD0: wp5_page_format(st, so, sub, start); break;
    case 0xD1:
        if (sub == 1) wp5_font_change(st, so);
        if (sub == 0)
            for (int i = 0; i < 3; ++i) st->save.font_data[i] = wp5_b(st, (WORD)i);
        break;
    case 0xD2:
        if (sub == 1) st->save.column_pos = start + 4 + 97;
        if (sub == 5 || sub == 8) st->save.box_border[sub == 8] = wp5_w(st, 64);
        if (sub == 11) wp5_table_def(st, so);
        break;
    case 0xD3:
        if (sub == 0) st->save.decimal_char = wp5_b(st, 4) ? wp5_b(st, 4) : '.';
        if (sub == 1) {
            BYTE spaces = wp5_b(st, 1) & 1;
            if (spaces != st->save.ul_spaces && (st->save.attr_a & WP5A_UNDERLINE)) {
                wp5_attr_emit(so, spaces ? SOATTR_WUNDERLINE : SOATTR_UNDERLINE, SOATTR_OFF);
                wp5_attr_emit(so, spaces ? SOATTR_UNDERLINE : SOATTR_WUNDERLINE, SOATTR_ON);
            }
            st->save.ul_spaces = spaces;
        }
        if (sub == 6) wp5_advance(st, so);
        break;
    case 0xD8:
        if (sub == 0) wp5_date(st, so);
        if (sub == 3) so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGENUMBER, (WORD)2);
        break;
    case 0xDA:
        if (sub == 0 || sub == 3) wp5_box(st, so, sub);
        if (sub == 5) wp5_line(st, so);
        break;
    case 0xDC:
        if (sub == 0) return wp5_cell(st, so);
        if (sub == 1) return wp5_row(st, so, FALSE);
        if (sub == 2) return wp5_table_end(st, so, FALSE);
        break;
    case 0xDD:
        if (sub == 1 || sub == 3) return wp5_row(st, so, TRUE);
        if (sub == 2) return wp5_table_end(st, so, TRUE);
        break;
    default: break;
    }
    return WP5_GOON;
}

// The row format of the current row and a cell record for each of its cells.
extern "C" W16EXPORT void GIVEROWINFORMATION(WP5STATE* st) {
    WP5SAVE* s = &st->save;
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_PUTTABLEROWFORMAT>(so, (DWORD)s->table_left, s->row_height, s->height_mode,
                                  s->cell_gap, s->row_align, s->cell_count);
    for (WORD i = 0; i < s->cell_count; ++i) {
        const WP5CELL* c = &s->cells[i];
        SOCELL cell{};
        cell.width = c->width;
        cell.flags = c->merge;
        cell.shading = c->reserved ? s->shading : 0;
        for (int side = 0; side < 4; ++side) cell.borders[side] = wp5_border_out(&c->borders[side]);
        BYTE rec[SOCELL_SIZE];
        so_put_cell(rec, cell);
        so_call<SO_PUTTABLECELLINFO>(so, (LPCVOID)rec);
    }
}
