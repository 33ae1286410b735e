// The RTF writer: the header with the section's font table and a style sheet, a paragraph group
// where the range starts, then control words for the formatting tokens, breaks, table rows and
// special characters of the range, and its characters escaped; and the plain-text writer, which
// keeps only characters, tabs and line ends.
#include <cstring>
#include "wp_writers.h"

namespace {

// The name of an entry of the section's font table; "TmsRmn" for an empty one.
const char k_default_face[] = "TmsRmn";
#define WP_DEFAULT_FAMILY 0x1010

// The family control word of a family word: one with bit 0x1000 carries a Windows pitch and
// family byte, whose family bits name the family; any other is a family number.
const char* wp_rtf_family(WORD family) {
    if (family & 0x1000) {
        switch (family & 0xF0) {
        case 0x10: family = SOFAMILY_ROMAN; break;
        case 0x20: family = SOFAMILY_SWISS; break;
        case 0x30: family = SOFAMILY_MODERN; break;
        case 0x40: family = SOFAMILY_SCRIPT; break;
        case 0x50: family = SOFAMILY_DECORATIVE; break;
        default: family = SOFAMILY_ANY; break;
        }
    }
    switch (family) {
    case SOFAMILY_ROMAN: return "\\froman ";
    case SOFAMILY_SWISS: return "\\fswiss ";
    case SOFAMILY_MODERN: return "\\fmodern ";
    case SOFAMILY_SCRIPT: return "\\fscript ";
    case SOFAMILY_DECORATIVE: return "\\fdecor ";
    case SOFAMILY_SYSTEM: return "\\ftech ";
    default: return "\\fnil ";
    }
}

// One font-table entry: its number, family word and name.
void wp_rtf_font_entry(WPWALK* w, DWORD index, WORD family, const char* name) {
    wp_outf(w, "\\f%lu", (unsigned long)index);
    wp_outs(w, wp_rtf_family(family));
    wp_outs(w, name && name[0] ? name : k_default_face);
    wp_outs(w, ";\r\n");
}

// Entries of the section's font table that lie whole in its block.
DWORD wp_rtf_font_count(LPDEWPBLOCK b) {
    const DESECINFO* s = &b->st.sec;
    if (!s->fonts || !s->font_count) return 0;
    DWORD room = GlobalSize(s->fonts) / sizeof(CHFONTENTRY);
    return s->font_count < room ? s->font_count : room;
}

// The number of the default font: after the section's fonts, or after the clipboard font.
DWORD wp_rtf_default_font(WPWALK* w) {
    DWORD n = wp_rtf_font_count(w->b);
    return n ? n : 1;
}

// The table number of the current font: its index in the section's table; text without a font
// of its own, or with an id the table lacks, takes the default font (the clipboard font without
// a table).
DWORD wp_rtf_font_number(WPWALK* w) {
    DWORD n = wp_rtf_font_count(w->b);
    if (!n) return 0;
    if (!w->has_font) return n;
    LPCBYTE t = (LPCBYTE)GlobalLock(w->b->st.sec.fonts);
    DWORD found = n;
    for (DWORD i = 0; t && i < n; ++i)
        if (kv_get32(t + i * sizeof(CHFONTENTRY) + CHFONTOFF_ID) == w->font) {
            found = i;
            break;
        }
    if (t) GlobalUnlock(w->b->st.sec.fonts);
    return found;
}

// The control words of the attribute bits, in the order they are written.
const struct {
    WORD bit;
    const char* word;
} k_rtf_attrs[] = {
    {WPA_BOLD, "\\b "},         {WPA_ITALIC, "\\i "},        {WPA_UNDERLINE, "\\ul "},
    {WPA_DUNDERLINE, "\\uldb "}, {WPA_SMALLCAPS, "\\scaps "}, {WPA_OUTLINE, "\\outl "},
    {WPA_SHADOW, "\\shad "},    {WPA_CAPS, "\\caps "},       {WPA_SUB, "\\dn6 "},
    {WPA_SUPER, "\\up6 "},      {WPA_STRIKE, "\\strike "},   {WPA_WUNDERLINE, "\\ulw "},
    {WPA_DOTUNDERLINE, "\\uld "}, {WPA_HIDDEN, "\\v "},
};

// The full character formatting: plain, font, height and every attribute that is on.
void wp_rtf_char_format(WPWALK* w) {
    wp_outf(w, "\\plain \\f%lu \\fs%u ", (unsigned long)wp_rtf_font_number(w), (unsigned)w->height);
    for (const auto& a : k_rtf_attrs)
        if (w->attrs & a.bit) wp_outs(w, a.word);
}

void wp_rtf_align(WPWALK* w) {
    static const char* k_align[] = {"\\ql ", "\\qr ", "\\qc ", "\\qj "};
    if (w->align >= SOALIGN_LEFT && w->align <= SOALIGN_JUSTIFY)
        wp_outs(w, k_align[w->align - SOALIGN_LEFT]);
}

// The first-line indent is written relative to the left one; two far-apart indents of a damaged
// file are held to the range of a 32-bit control-word value instead of wrapping around.
void wp_rtf_indents(WPWALK* w) {
    long long fi = (long long)w->first - (long long)w->left;
    if (fi > 2147483647LL) fi = 2147483647LL;
    if (fi < -2147483647LL - 1) fi = -2147483647LL - 1;
    wp_outf(w, "\\li%ld \\ri%ld \\fi%ld ", (long)w->left, (long)w->right, (long)fi);
}

void wp_rtf_spacing(WPWALK* w) {
    if (w->rule == SORULE_ATLEAST || w->rule == SORULE_EXACT)
        wp_outf(w, "\\sl%ld ", (long)w->line);
    else
        wp_outs(w, "\\sl000 ");
    wp_outf(w, "\\sb%ld \\sa%ld ", (long)w->before, (long)w->after);
}

// The tab stops of the paragraph, and the line end after them.
void wp_rtf_tabs(WPWALK* w) {
    for (WORD i = 0; i < w->tab_count; ++i) {
        const SOTABSTOP& t = w->tabs[i];
        if (t.kind == SOTAB_RIGHT)
            wp_outs(w, "\\tqr");
        else if (t.kind == SOTAB_CENTER)
            wp_outs(w, "\\tqc");
        else if (t.kind == SOTAB_DECIMAL)
            wp_outs(w, "\\tqdec");
        WORD lead = t.leader;
        if (lead == SOLEADER_UNDERLINE)
            wp_outs(w, "\\tlul");
        else if (lead == SOLEADER_HYPHENS)
            wp_outs(w, "\\tlhyph");
        else if (lead != 0 && lead != SOLEADER_NONE)
            wp_outs(w, "\\tldot");
        wp_outf(w, "\\tx%ld ", (long)t.pos);
    }
    if (w->tab_count) wp_outs(w, "\r\n");
}

// One border of a cell, unless it has none.
void wp_rtf_border(WPWALK* w, LPCBYTE border, const char* side) {
    WORD width = so_border_width(border);
    BYTE style = (BYTE)kv_get16(border + SOBORDERREC_STYLE);
    if ((style & SOBORDER_NONE) || width == 0) return;
    wp_outs(w, side);
    if (style & SOBORDER_DOUBLE) {
        wp_outs(w, "\\brdrdb ");
        width = (WORD)(width / 3);
    } else if (width >= 60) {
        wp_outs(w, "\\brdrth ");
        width = (WORD)(width / 2);
    } else {
        wp_outs(w, "\\brdrs ");
    }
    if (style & SOBORDER_SHADOW) wp_outs(w, "\\brdrsh ");
    if (style & SOBORDER_DOTTED) wp_outs(w, "\\brdrdot ");
    wp_outf(w, "\\brdrw%u ", (unsigned)width);
}

// The row definition of a row: gap, placement, height, and per cell merge, shading, borders
// and its right edge.
void wp_rtf_row_def(WPWALK* w, LPCBYTE rf) {
    if (!rf) return;
    wp_outf(w, "\\trowd \\trgaph%u ", (unsigned)kv_get16(rf + CHRF_GAP));
    LONG left = (LONG)kv_get32(rf + CHRF_LEFT);
    if (left < 0) left = 0;
    WORD align = kv_get16(rf + CHRF_ALIGN);
    wp_outs(w, align == SOALIGN_RIGHT ? "\\trqr " : align == SOALIGN_CENTER ? "\\trqc " : "\\trql ");
    wp_outf(w, "\\trleft%ld ", (long)left);
    WORD rule = kv_get16(rf + CHRF_RULE);
    if (rule == SORULE_ATLEAST || rule == SORULE_EXACT)
        wp_outf(w, "\\trrh%u ", (unsigned)kv_get16(rf + CHRF_HEIGHT));
    WORD cells = kv_get16(rf + CHRF_CELLS);
    LONG right = left;
    static const struct {
        int side;
        const char* word;
    } k_sides[] = {{SOSIDE_RIGHT, "\\clbrdrr"},
                   {SOSIDE_LEFT, "\\clbrdrl"},
                   {SOSIDE_TOP, "\\clbrdrt"},
                   {SOSIDE_BOTTOM, "\\clbrdrb"}};
    for (WORD i = 0; i < cells && !(w->status & WPW_NOMEMORY); ++i) {
        LPCBYTE cell = ch_rowformat_cell(rf, i);
        WORD flags = kv_get16(cell + SOCELL_FLAGS);
        if (flags & SOCELLF_MERGELEFT)
            wp_outs(w, "\\clmrg ");
        else if (flags & SOCELLF_MERGERIGHT)
            wp_outs(w, "\\clmgf ");
        WORD shade = kv_get16(cell + SOCELL_SHADING);
        if (shade) wp_outf(w, "\\clshdng%lu ", (unsigned long)shade * 10000UL / 255UL);
        for (const auto& s : k_sides) wp_rtf_border(w, so_cell_border(cell, s.side), s.word);
        right += kv_get16(cell + SOCELL_WIDTH);
        wp_outf(w, "\\cellx%ld ", (long)right);
    }
}

// The cells of the current row's format.
WORD wp_rtf_cells(WPWALK* w) {
    BOOL last;
    LPCBYTE rf = wp_walk_row(w, w->row, &last);
    return rf ? kv_get16(rf + CHRF_CELLS) : 0;
}

void wp_rtf_current_row(WPWALK* w) {
    BOOL last;
    wp_rtf_row_def(w, wp_walk_row(w, w->row, &last));
}

// The header: the font table and the style sheet.
void wp_rtf_header(WPWALK* w) {
    wp_outs(w, "{\\rtf1 \\ansi \\deff0 \r\n{\\fonttbl");
    DWORD n = wp_rtf_font_count(w->b);
    if (n) {
        LPCBYTE t = (LPCBYTE)GlobalLock(w->b->st.sec.fonts);
        for (DWORD i = 0; t && i < n; ++i) {
            LPCBYTE e = t + i * sizeof(CHFONTENTRY);
            char name[sizeof(CHFONTENTRY) - CHFONTOFF_NAME + 1];
            memcpy(name, e + CHFONTOFF_NAME, sizeof name - 1);
            name[sizeof name - 1] = 0;
            wp_rtf_font_entry(w, i, kv_get16(e + CHFONTOFF_FAMILY), name);
        }
        if (t) GlobalUnlock(w->b->st.sec.fonts);
    } else {
        wp_rtf_font_entry(w, 0, w->clipfont.attrs, w->clipfont.face);
    }
    wp_rtf_font_entry(w, wp_rtf_default_font(w), WP_DEFAULT_FAMILY, k_default_face);
    wp_outs(w, "}\r\n");
    wp_outf(w, "{\\stylesheet{\\s0\\f%lu\\fs21\\oi0 Normal;}}\r\n",
            (unsigned long)wp_rtf_default_font(w));
}

// The range's start: the header, then the paragraph group and the full character formatting.
void wp_rtf_start(WPWALK* w) {
    wp_rtf_header(w);
    w->group_start = w->len;
    wp_outs(w, "\\pard ");
    wp_rtf_align(w);
    wp_rtf_indents(w);
    wp_rtf_spacing(w);
    wp_rtf_tabs(w);
    if (w->in_table) {
        wp_rtf_current_row(w);
        wp_outs(w, "\\intbl ");
        for (WORD i = 0; i < w->cell; ++i) wp_outs(w, "\\cell ");
    }
    wp_outs(w, "\r\n");
    w->group_end = w->len;
    wp_rtf_char_format(w);
}

// A new paragraph group, opened by a tab-stop token.
void wp_rtf_para_group(WPWALK* w) {
    wp_outs(w, "\\pard ");
    wp_rtf_align(w);
    wp_rtf_indents(w);
    wp_rtf_spacing(w);
    wp_rtf_tabs(w);
    if (w->in_table) wp_outs(w, "\\intbl ");
    wp_outs(w, "\r\n");
}

void wp_rtf_special(WPWALK* w, LPCBYTE t) {
    if (t[CHCHAR_FLAGS] & SOCF_HIDDEN) return;
    switch (t[CHCHAR_VALUE]) {
    case SOCHAR_TAB:
    case SOCHAR_CELLTAB: wp_outs(w, "\\tab "); break;
    case SOCHAR_HYPHEN: wp_outs(w, "\\-"); break;
    case SOCHAR_LINEBREAK: wp_outs(w, "\\line "); break;
    case SOCHAR_HARDSPACE: wp_outs(w, "\\~"); break;
    case SOCHAR_HARDHYPHEN: wp_outs(w, "\\_"); break;
    case SOCHAR_PAGENUMBER: wp_outs(w, "\\chpgn "); break;
    case SOCHAR_DATE: wp_outs(w, "\\chdate "); break;
    case SOCHAR_TIME: wp_outs(w, "\\chtime "); break;
    default: break;
    }
}

void wp_rtf_chars(WPWALK* w, BYTE c) {
    if (c == '\\' || c == '{' || c == '}') {
        char s[2] = {'\\', (char)c};
        wp_out(w, s, 2);
    } else if (c >= 128) {
        wp_outf(w, "\\'%02x", (unsigned)c);
    } else {
        wp_out(w, &c, 1);
    }
}

void wp_rtf_token(WPWALK* w, BYTE code, LPCBYTE t) {
    switch (code) {
    case SOTOK_CHARATTR: wp_rtf_char_format(w); break;
    case SOTOK_CHARHEIGHT: wp_outf(w, "\\fs%u ", (unsigned)w->height); break;
    case SOTOK_FONTID: wp_outf(w, "\\f%lu ", (unsigned long)wp_rtf_font_number(w)); break;
    case SOTOK_PARAALIGN: wp_rtf_align(w); break;
    case SOTOK_PARAINDENTS: wp_rtf_indents(w); break;
    case SOTOK_PARASPACING: wp_rtf_spacing(w); break;
    case SOTOK_TABSTOPS: wp_rtf_para_group(w); break;
    case SOTOK_SPECIALCHAR: wp_rtf_special(w, t); break;
    case SOTOK_CHARX:
        if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN)) wp_rtf_chars(w, t[CHCHAR_VALUE]);
        break;
    case SOTOK_BREAK:
        if (t[0] == SOBRK_PARA) {
            wp_outs(w, "\\par \r\n");
        } else if (t[0] == SOBRK_TABLECELL) {
            wp_outs(w, "\\cell \r\n");
        } else if (t[0] == SOBRK_TABLEROW) {
            wp_outs(w, "\\row \r\n");
            // The walk's row is the next row already: its definition when its format is not the
            // one of the row that ended.
            BOOL last_prev = FALSE, last = FALSE;
            LPCBYTE prev = w->row ? wp_walk_row(w, (WORD)(w->row - 1), &last_prev) : nullptr;
            LPCBYTE next = last_prev ? nullptr : wp_walk_row(w, w->row, &last);
            if (next && next != prev) {
                wp_rtf_row_def(w, next);
                wp_outs(w, "\\intbl ");
            }
        }
        break;
    case SOTOK_TABLEBEGIN:
        wp_rtf_current_row(w);
        wp_outs(w, "\\intbl ");
        break;
    case SOTOK_TABLEEND:
        wp_outs(w, "\\pard \r\n");
        wp_rtf_align(w);
        wp_outs(w, "\r\n");
        break;
    default: break;
    }
}

// The range's end: a fragment of one paragraph loses its paragraph group, an open row is
// completed, a line break without a paragraph end gets one, and the group closes.
void wp_rtf_finish(WPWALK* w) {
    if (!w->saw_para && !w->saw_line && w->group_end > w->group_start && w->out &&
        w->group_end <= w->len) {
        memmove(w->out + w->group_start, w->out + w->group_end, w->len - w->group_end);
        w->len -= w->group_end - w->group_start;
    }
    if (w->in_table && w->cell > 0) {
        WORD cells = wp_rtf_cells(w);
        for (WORD i = w->cell; i < cells; ++i) wp_outs(w, "\\cell ");
        wp_outs(w, "\\row \r\n");
    }
    if (w->saw_line && !w->saw_para) wp_outs(w, "\\par \r\n");
    wp_outs(w, "}");
}

// ---- plain text ----

void wp_text_chars(WPWALK* w, BYTE c) {
    wp_out(w, &c, 1);
}

void wp_text_token(WPWALK* w, BYTE code, LPCBYTE t) {
    if (code == SOTOK_CHARX) {
        if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN))
            wp_text_chars(w, t[CHCHAR_VALUE]);
    } else if (code == SOTOK_SPECIALCHAR) {
        if (t[CHCHAR_FLAGS] & SOCF_HIDDEN) return;
        BYTE type = t[CHCHAR_VALUE];
        if (type == SOCHAR_TAB || type == SOCHAR_CELLTAB)
            wp_outs(w, "\t");
        else if (type == SOCHAR_HARDHYPHEN)
            wp_outs(w, "-");
        else if (type == SOCHAR_LINEBREAK)
            wp_outs(w, "\r\n");
    } else if (code == SOTOK_BREAK) {
        if (t[0] == SOBRK_TABLECELL)
            wp_outs(w, "\t");
        else if (t[0] == SOBRK_PARA || t[0] == SOBRK_TABLEROW)
            wp_outs(w, "\r\n");
    }
}

} // namespace

const WPWRITERPROCS wp_rtf_writer = {wp_rtf_start, wp_rtf_token, wp_rtf_chars, wp_rtf_finish};
const WPWRITERPROCS wp_text_writer = {nullptr, wp_text_token, wp_text_chars, nullptr};
