// The WordPerfect 6 text reader: the summary once, the state sent again at the start of every
// read, and the loop over the document area: characters (ASCII, the compact accented letters,
// extended characters with their fallback fonts), one-byte functions, fixed-length functions
// (attributes, undo stretches) and variable-length functions read whole into the buffer (ends of
// lines and pages, margins, spacing, tab sets, justification, fonts, tabs and indents).
#include <cstring>
#include "wp6_private.h"

namespace {

const BYTE k_compact[32] = {0xE5, 0xC5, 0xE6, 0xC6, 0xE4, 0xC4, 0xE1, 0xE0, 0xE2, 0xE3, 0xC3,
                            0xE7, 0xC7, 0xEB, 0xE9, 0xC9, 0xE8, 0xEA, 0xED, 0xF1, 0xD1, 0xF8,
                            0xD8, 0xF5, 0xD5, 0xF6, 0xD6, 0xFC, 0xDC, 0xFA, 0xF9, 0xDF};
// Sizes of the fixed-length functions 0xF0-0xFF, both codes included.
const BYTE k_fixed[16] = {4, 5, 3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 8, 8, 1};

LONG wp6_twips(WORD wpu) {
    return (LONG)((DWORD)wpu * 6 / 5);
}

// Reads the rest of a function of size bytes whose first byte was code into the buffer (grown to
// the size + 4 when it does not fit). FALSE at the end of the data or when the buffer cannot
// grow.
BOOL wp6_fill(WP6STATE* st, BYTE code, WORD size) {
    if (size > st->buf_size) {
        GlobalUnlock(st->buf_h);
        HGLOBAL h = GlobalReAlloc(st->buf_h, (DWORD)size + 4, GMEM_MOVEABLE);
        if (h) st->buf_h = h;
        st->buf = (BYTE*)GlobalLock(st->buf_h);
        if (!h || !st->buf) return FALSE;
        st->buf_size = size;
    }
    st->buf[0] = code;
    return size <= 1 ||
           vw_read_block(st->reader, st->buf + 1, (DWORD)(size - 1)) == (DWORD)(size - 1);
}

// The end of the document; a table the file leaves open is ended first.
int wp6_eof(WP6STATE* st, VWSOBLOCK* so) {
    if (st->save.table == 2) {
        st->save.table = 0;
        so_call<SO_ENDTABLE>(so);
    }
    so_call<SO_PUTBREAK>(so, (WORD)SOBRK_EOF, (DWORD)0);
    return -1;
}

int wp6_bail(VWSOBLOCK* so) {
    so_call<SO_BAILOUT>(so, (WORD)1);
    return -1;
}

void wp6_emit_indents(WP6STATE* st, VWSOBLOCK* so) {
    WP6SAVE* s = &st->save;
    so_call<SO_PUTPARAINDENTS>(so, s->left, s->right, s->first);
    s->indents_pending = 0;
}

void wp6_emit_spacing(WP6STATE* st, VWSOBLOCK* so) {
    WP6SAVE* s = &st->save;
    LONG h = (LONG)s->line_height * s->spacing / 256;
    so_call<SO_PUTPARASPACING>(so, (WORD)s->spacing_mode, h, (LONG)0, s->space_after);
}

void wp6_emit_margins(WP6STATE* st, VWSOBLOCK* so) {
    WP6SAVE* s = &st->save;
    so_call<SO_PUTMARGINS>(so, s->left_margin, s->page_width - s->right_margin);
}

} // namespace

void wp6_emit_tabs(WP6STATE* st, VWSOBLOCK* so) {
    so_call<SO_STARTTABSTOPS>(so);
    for (WORD i = 0; i < st->tab_count; ++i) {
        const WP6TAB& t = st->tabs[i];
        LONG pos = t.pos - st->save.left_margin;
        if (pos <= 0) continue;
        BYTE rec[SOTABSTOP_SIZE];
        so_put_tabstop(rec, {t.kind, t.decimal, t.leader, pos});
        so_call<SO_PUTTABSTOP>(so, (LPCVOID)rec);
    }
    so_call<SO_ENDTABSTOPS>(so);
}

namespace {

// The tab-set rule over a tab-set function's data: kind (0 absolute, 1 from the left margin),
// base, count, then stops of {flags, position}; flags bit 7 repeats the last stop.
//   offset size meaning
//   0      1    kind
//   1      2    base
//   3      1    count
//   4           3 bytes a stop
void wp6_tabset(WP6STATE* st, const WP6FUNC& f) {
    WP6SAVE* s = &st->save;
    BYTE kind = wp6_fb(f, 0);
    LONG origin = kind == 1 ? s->left_margin : 0;
    BYTE count = wp6_fb(f, 3);
    st->tab_count = 0;
    LONG last = 0;
    for (WORD i = 0; i < count && st->tab_count < WP6_TABS; ++i) {
        BYTE flags = wp6_fb(f, (WORD)(4 + 3 * i));
        LONG pos = wp6_twips(wp6_fw(f, (WORD)(5 + 3 * i)));
        if (flags & 0x80) {
            for (BYTE k = 0; k < (flags & 0x7F) && st->tab_count < WP6_TABS && pos > 0; ++k) {
                last += pos;
                WP6TAB t =
                    st->tab_count ? st->tabs[st->tab_count - 1] : WP6TAB{SOTAB_LEFT, 0, ' ', 0};
                t.pos = last;
                st->tabs[st->tab_count++] = t;
            }
            continue;
        }
        static const WORD k_kinds[4] = {SOTAB_LEFT, SOTAB_CENTER, SOTAB_RIGHT, SOTAB_DECIMAL};
        WP6TAB t;
        t.kind = k_kinds[flags & 3];
        t.decimal = t.kind == SOTAB_DECIMAL ? s->decimal_char : 0;
        t.leader = (flags & 0x10) ? s->leader_char : ' ';
        t.pos = origin + pos;
        last = t.pos;
        st->tabs[st->tab_count++] = t;
    }
}

// The default stops: 18 left stops every 720 twips.
void wp6_default_tabs(WP6STATE* st) {
    st->tab_count = 18;
    for (WORD i = 0; i < 18; ++i)
        st->tabs[i] = {SOTAB_LEFT, 0, ' ', st->save.left_margin + 720 * (LONG)(i + 1)};
}

// A paragraph end; 0 when the break asked the read to stop.
int wp6_para(WP6STATE* st, VWSOBLOCK* so) {
    st->save.line_has_text = 0;
    st->save.pending_tabs = 0;
    return so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0) ? 0 : WP6_GOON;
}

// A hard or soft page: the paragraph ends with the page kept pending, then the page mark.
int wp6_page(WP6STATE* st, VWSOBLOCK* so, BOOL hard) {
    BYTE flag = hard ? WP6P_HARDPAGE : WP6P_SOFTPAGE;
    st->save.pending |= flag;
    if (!wp6_para(st, so)) return 0;
    st->save.pending &= (BYTE)~flag;
    so_call<SO_PUTSPECIALCHARX>(so, (WORD)(hard ? SOCHAR_PAGEBREAK : SOCHAR_SOFTPAGE), (WORD)2);
    return WP6_GOON;
}

// Characters begin a line: the pending tabs and indents go first.
void wp6_line_text(WP6STATE* st, VWSOBLOCK* so) {
    WP6SAVE* s = &st->save;
    if (s->indents_pending) wp6_emit_indents(st, so);
    if (!s->line_has_text)
        for (; s->pending_tabs; --s->pending_tabs)
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
    s->line_has_text = 1;
}

// The attribute rule: numbers 0-4 size attributes (one at a time), then the attributes.
void wp6_attribute(WP6STATE* st, VWSOBLOCK* so, BYTE number, BOOL on) {
    WP6SAVE* s = &st->save;
    if (number & 0x80) return;
    number &= 0x3F;
    if (number <= 4) {
        BYTE active = s->size_attr;
        if (on && !active) s->size_attr = (BYTE)(number + 1);
        if (!on && active == number + 1) s->size_attr = 0;
        if (active != s->size_attr) {
            static const BYTE k_num[5] = {2, 15, 12, 8, 6}, k_den[5] = {1, 10, 10, 10, 10};
            LONG h = s->base_size;
            if (s->size_attr) h = h * k_num[s->size_attr - 1] / k_den[s->size_attr - 1];
            so_call<SO_PUTCHARHEIGHT>(so, (WORD)(h ? h : 1));
        }
        return;
    }
    static const struct {
        WORD bit, attr;
        BYTE font;
    } k_numbers[16] = {
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},
        {WP6A_SUPER, SOATTR_SUPERSCRIPT, 0},
        {WP6A_SUB, SOATTR_SUBSCRIPT, 0},
        {WP6A_OUTLINE, SOATTR_OUTLINE, WP6F_OUTLINE},
        {WP6A_ITALIC, SOATTR_ITALIC, WP6F_ITALIC},
        {WP6A_SHADOW, SOATTR_SHADOW, WP6F_SHADOW},
        {0, 0, 0},
        {WP6A_DUNDERLINE, SOATTR_DUNDERLINE, 0},
        {WP6A_BOLD, SOATTR_BOLD, WP6F_BOLD},
        {WP6A_STRIKE, SOATTR_STRIKEOUT, 0},
        {WP6A_UNDERLINE, SOATTR_UNDERLINE, 0},
        {WP6A_SCAPS, SOATTR_SMALLCAPS, WP6F_SCAPS},
    };
    if (number > 15 || !k_numbers[number].bit) return;
    WORD bit = k_numbers[number].bit;
    if (((s->attrs & bit) != 0) == (on != 0)) return;
    s->attrs = on ? (WORD)(s->attrs | bit) : (WORD)(s->attrs & ~bit);
    if (s->font_flags & k_numbers[number].font) return;
    WORD attr = k_numbers[number].attr;
    if (attr == SOATTR_UNDERLINE && !s->ul_spaces) attr = SOATTR_WUNDERLINE;
    so_call<SO_PUTCHARATTR>(so, attr, on ? SOATTR_ON : SOATTR_OFF);
}

// The end-of-line group (0xD0).
int wp6_eol(WP6STATE* st, VWSOBLOCK* so, const WP6FUNC& f, DWORD at) {
    BYTE sub = f.sub;
    DWORD end = at + f.size;
    if (sub == 10) return wp6_table_cell(st, so, &f, at, end);
    if (sub >= 11 && sub <= 16) return wp6_table_row(st, so, &f, at, end, sub >= 14);
    if (sub >= 17 && sub <= 19) return wp6_table_off(st, so, at, end);
    switch (sub) {
    case 1:
    case 2: so_call<SO_PUTCHAR>(so, (WORD)' '); return WP6_GOON;
    case 3:
        so_call<SO_PUTCHAR>(so, (WORD)' ');
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_SOFTPAGE, (WORD)2);
        return WP6_GOON;
    case 6: return wp6_page(st, so, FALSE);
    case 8:
    case 9:
    case 27:
    case 28: return wp6_page(st, so, TRUE);
    case 20:
    case 21:
    case 22: return WP6_GOON;
    default: return sub >= 4 && sub <= 28 ? wp6_para(st, so) : WP6_GOON;
    }
}

// A font change: the first prefix word names a packet entry, whose resolved id is the font and
// whose flags the font's own attributes. A word beyond the packet table is refused.
void wp6_font(WP6STATE* st, VWSOBLOCK* so, const WP6FUNC& f) {
    WP6SAVE* s = &st->save;
    if (f.sub == 0x1B) {
        WORD size = wp6_fw(f, 0);
        WORD hp = (WORD)((size + 24) / 25);
        s->base_size = (BYTE)(hp < 2 || hp > 255 ? 24 : hp);
        so_call<SO_PUTCHARHEIGHT>(so, (WORD)s->base_size);
    }
    if (!f.prefixes) return;
    WORD entry = kv_get16(f.prefix);
    if (entry >= st->packet_count || !st->packets) return;
    const BYTE* e = st->packets + (DWORD)entry * WP6_PACKET;
    WORD fid = kv_get16(e + 11);
    if (fid != s->font_id) so_call<SO_PUTCHARFONTBYID>(so, (DWORD)fid);
    s->font_id = fid;
    BYTE flags = e[13];
    static const struct {
        BYTE font;
        WORD bit, attr;
    } k_font[] = {{WP6F_BOLD, WP6A_BOLD, SOATTR_BOLD},
                  {WP6F_SCAPS, WP6A_SCAPS, SOATTR_SMALLCAPS},
                  {WP6F_SHADOW, WP6A_SHADOW, SOATTR_SHADOW},
                  {WP6F_OUTLINE, WP6A_OUTLINE, SOATTR_OUTLINE},
                  {WP6F_ITALIC, WP6A_ITALIC, SOATTR_ITALIC}};
    for (const auto& k : k_font) {
        BOOL now = (flags & k.font) != 0, was = (s->font_flags & k.font) != 0;
        if (now != was && !(s->attrs & k.bit))
            so_call<SO_PUTCHARATTR>(so, k.attr, now ? SOATTR_ON : SOATTR_OFF);
    }
    s->font_flags = flags;
}

// The next tab stop past a position (twips from the page edge).
LONG wp6_next_stop(WP6STATE* st, LONG pos) {
    for (WORD i = 0; i < st->tab_count; ++i)
        if (st->tabs[i].pos > pos) return st->tabs[i].pos;
    return pos + 720;
}

// The tab group (0xE0).
void wp6_tab(WP6STATE* st, VWSOBLOCK* so, BYTE sub) {
    WP6SAVE* s = &st->save;
    BYTE base = sub >= 4 ? (BYTE)(sub & ~3) : sub;
    if (sub <= 3) {
        if (s->line_has_text) return;
        if (s->pending_tabs)
            --s->pending_tabs;
        else {
            LONG prev = 0;
            for (WORD i = 0; i < st->tab_count; ++i)
                if (st->tabs[i].pos - s->left_margin < s->left)
                    prev = st->tabs[i].pos - s->left_margin;
            s->left = s->first = prev;
            s->indents_pending = 1;
        }
        return;
    }
    if (base == 0x10 || base == 0x50 || base == 0x90 || base == 0xD0) {
        if (s->line_has_text)
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
        else
            ++s->pending_tabs;
        return;
    }
    if (base == 0x30 || base == 0x38) {
        LONG at = s->left_margin + (s->line_has_text ? s->first : s->left);
        LONG next = wp6_next_stop(st, at) - s->left_margin;
        if (s->line_has_text) {
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
            s->first = next;
        } else {
            if (base == 0x38) s->right += next - s->left;
            s->left = s->first = next;
        }
        s->indents_pending = 1;
        return;
    }
    if (sub == 0x80) so_call<SO_PUTPARAALIGN>(so, (WORD)SOALIGN_RIGHT);
}

// A variable-length function read whole: its frame, prefix words and data.
int wp6_variable(WP6STATE* st, VWSOBLOCK* so, BYTE code, DWORD at) {
    VWBUFREADER* r = st->reader;
    int sub = VWIOGETC(r);
    WORD size = vw_get16(r);
    if (sub < 0 || vw_ended(r)) return wp6_eof(st, so);
    // Smaller than its code, subfunction, size and closing code: the function is damaged.
    if (size < 5) return wp6_bail(so);
    VWIOBUFSEEK(r, (LONG)at + 1, IOSEEK_SET);
    if (!wp6_fill(st, code, size)) return wp6_eof(st, so);
    if (st->buf[size - 1] != code) return wp6_bail(so);
    st->save.position = at + size;
    WP6FUNC f = wp6_frame(st->buf, size);
    if (f.flags & 0x40) return WP6_GOON;
    WP6SAVE* s = &st->save;
    switch (code) {
    case 0xD0: return wp6_eol(st, so, f, at);
    case 0xD1:
        if (f.sub == 0) s->top_margin = wp6_twips(wp6_fw(f, 0));
        if (f.sub == 0x11) {
            s->page_width = wp6_twips(wp6_fw(f, 0));
            wp6_emit_margins(st, so);
        }
        break;
    case 0xD2:
        if (f.sub == 0 || f.sub == 1) {
            LONG m = wp6_twips(wp6_fw(f, 0));
            if (f.sub == 0 && s->default_left == 1440) {
                s->default_left = 0;
                if (m > 1440) s->indent_base = m - 1440, m = 1440;
            }
            if (f.sub == 0)
                s->left_margin = m;
            else
                s->right_margin = m;
            wp6_emit_margins(st, so);
            s->indents_pending = 1;
        }
        break;
    case 0xD3:
        if (f.sub == 0) {
            WORD h = wp6_fw(f, 0);
            s->line_height = h ? (WORD)wp6_twips(h) : 240;
            s->spacing_mode = h ? SORULE_EXACT : SORULE_ATLEAST;
            wp6_emit_spacing(st, so);
        } else if (f.sub == 1) {
            s->spacing = wp6_fw(f, 0);
            wp6_emit_spacing(st, so);
        } else if (f.sub == 4) {
            s->tabset_pos = at;
            s->tabset_size = size;
            wp6_tabset(st, f);
            wp6_emit_tabs(st, so);
        } else if (f.sub == 5) {
            BYTE j = wp6_fb(f, 0);
            s->align = j == 1 || j == 4 ? SOALIGN_JUSTIFY
                       : j == 2         ? SOALIGN_CENTER
                       : j == 3         ? SOALIGN_RIGHT
                                        : SOALIGN_LEFT;
            s->saved_align = s->align;
            so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
        } else if (f.sub == 0x0A) {
            DWORD v = (DWORD)wp6_fw(f, 0) | (DWORD)wp6_fw(f, 2) << 16;
            s->space_after = (LONG)((unsigned long long)v * 240 / 65536) - 240;
            if (s->space_after < 0) s->space_after = 0;
            wp6_emit_spacing(st, so);
        } else if (f.sub >= 0x0B && f.sub <= 0x0D) {
            LONG v = wp6_twips(wp6_fw(f, 0));
            if (f.sub == 0x0B) s->first = s->left + v;
            if (f.sub == 0x0C) s->left = s->first = v;
            if (f.sub == 0x0D) s->right = v;
            s->indents_pending = 1;
        }
        break;
    case 0xD4:
        if (f.sub == 0x00) s->decimal_char = wp6_fb(f, 0) ? wp6_fb(f, 0) : '.';
        if (f.sub == 0x1E) s->leader_char = wp6_fb(f, 0) ? wp6_fb(f, 0) : '.';
        if (f.sub == 0x02) {
            BYTE spaces = wp6_fb(f, 0) & 1;
            if (spaces != s->ul_spaces && (s->attrs & WP6A_UNDERLINE)) {
                so_call<SO_PUTCHARATTR>(so, spaces ? SOATTR_WUNDERLINE : SOATTR_UNDERLINE,
                                        SOATTR_OFF);
                so_call<SO_PUTCHARATTR>(so, spaces ? SOATTR_UNDERLINE : SOATTR_WUNDERLINE,
                                        SOATTR_ON);
            }
            s->ul_spaces = spaces;
        }
        if (f.sub == 0x1A || f.sub == 0x1B) wp6_font(st, so, f);
        if (f.sub == 0x2A) wp6_table_def(st, f);
        if (f.sub == 0x2C) wp6_table_column(st, f);
        if (f.sub == 0x2B) wp6_table_begin(st, so);
        break;
    case 0xE0: wp6_tab(st, so, f.sub); break;
    default: break;
    }
    return WP6_GOON;
}

// A fixed-length function: extended character, undo, attributes.
int wp6_fixed(WP6STATE* st, VWSOBLOCK* so, BYTE code, DWORD at) {
    WORD size = k_fixed[code - 0xF0];
    if (size == 1) {
        st->save.position = at + 1;
        return WP6_GOON;
    }
    VWIOBUFSEEK(st->reader, (LONG)at + 1, IOSEEK_SET);
    if (!wp6_fill(st, code, size)) return wp6_eof(st, so);
    if (st->buf[size - 1] != code) return wp6_bail(so);
    st->save.position = at + size;
    WP6SAVE* s = &st->save;
    if (code == 0xF1) {
        if (st->buf[1] == 0) ++s->undo_depth;
        if (st->buf[1] == 1 && s->undo_depth) --s->undo_depth;
        return WP6_GOON;
    }
    if (s->undo_depth) return WP6_GOON;
    if (code == 0xF0) {
        wp6_line_text(st, so);
        wp6_put_char(st, so, st->buf[2], st->buf[1]);
    }
    if (code == 0xF2 || code == 0xF3) wp6_attribute(st, so, st->buf[1], code == 0xF2);
    return WP6_GOON;
}

// One item of the document area at a file offset.
int wp6_item(WP6STATE* st, VWSOBLOCK* so, int c, DWORD at) {
    WP6SAVE* s = &st->save;
    if (c < 0) return wp6_eof(st, so);
    if (c >= 0xF0) return wp6_fixed(st, so, (BYTE)c, at);
    if (c >= 0xD0) {
        // Inside an undo stretch a function is passed over by its size.
        if (!s->undo_depth) return wp6_variable(st, so, (BYTE)c, at);
        int sub = VWIOGETC(st->reader);
        WORD size = vw_get16(st->reader);
        if (sub < 0 || vw_ended(st->reader)) return wp6_eof(st, so);
        if (size < 5) return wp6_bail(so);
        s->position = at + size;
        return WP6_GOON;
    }
    s->position = at + 1;
    if (s->undo_depth || c == 0) return WP6_GOON;
    if (c <= 0x20) {
        wp6_line_text(st, so);
        so_call<SO_PUTCHAR>(so, (WORD)k_compact[c - 1]);
        return WP6_GOON;
    }
    if (c < 0x80) {
        wp6_line_text(st, so);
        so_call<SO_PUTCHAR>(so, (WORD)c);
        return WP6_GOON;
    }
    switch (c) {
    case 0x80:
    case 0xCE:
    case 0xCF: so_call<SO_PUTCHAR>(so, (WORD)' '); break;
    case 0x81: so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HARDSPACE, (WORD)SOCF_COUNT); break;
    case 0x82:
    case 0x83:
    case 0x85: so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HYPHEN, (WORD)SOCF_COUNT); break;
    case 0x84: so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HARDHYPHEN, (WORD)SOCF_COUNT); break;
    case 0xB4:
    case 0xB5:
    case 0xC7: return wp6_page(st, so, TRUE);
    case 0xC8:
    case 0xCA: return wp6_page(st, so, FALSE);
    case 0xB6:
    case 0xB7:
    case 0xB8:
    case 0xB9:
    case 0xC9:
    case 0xCB:
    case 0xCC: return wp6_para(st, so);
    case 0xC6: return wp6_table_cell(st, so, nullptr, at, at + 1);
    case 0xBD:
    case 0xBE:
    case 0xBF: return wp6_table_off(st, so, at, at + 1);
    case 0xC2:
    case 0xC4:
    case 0xC5: return wp6_table_row(st, so, nullptr, at, at + 1, FALSE);
    case 0xC0:
    case 0xC1:
    case 0xC3: {
        int res = wp6_table_row(st, so, nullptr, at, at + 1, FALSE);
        if (res == WP6_GOON && st->save.table == 2)
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_SOFTPAGE, (WORD)2);
        return res;
    }
    default: break;
    }
    return WP6_GOON;
}

// The extended summary: records {length, tag, a word skipped, the field's name, its value}.
void wp6_summary(WP6STATE* st, VWSOBLOCK* so) {
    if (!st->packets || st->summary_entry >= st->packet_count) return;
    const BYTE* e = st->packets + (DWORD)st->summary_entry * WP6_PACKET;
    VWBUFREADER* r = st->reader;
    DWORD at = kv_get32(e + 7), end = at + kv_get32(e + 3);
    static const struct {
        WORD tag, field;
    } k_tags[] = {{0x11, 6}, {0x2E, 5}, {0x05, 4}, {0x0D, 1}, {0x2B, 2}, {0x30, 3}};
    for (int guard = 0; at + 6 <= end && guard < 256; ++guard) {
        VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
        WORD len = vw_get16(r), tag = vw_get16(r);
        vw_get16(r);
        if (vw_ended(r) || len < 6) break;
        DWORD next = at + len;
        WORD field = 0;
        for (const auto& t : k_tags)
            if (t.tag == tag) field = t.field;
        if (field) {
            DWORD left = (len - 6) / 2;
            // The field's name, then its value.
            while (left && vw_get16(r)) --left;
            if (left) --left;
            char value[256];
            WORD n = 0;
            while (left--) {
                WORD ch = vw_get16(r);
                if (!ch || vw_ended(r)) break;
                BYTE b = wp6_charmap((BYTE)(ch >> 8), (BYTE)ch, st->europa);
                if (b && n < sizeof value) value[n++] = (char)b;
            }
            if (n > 1) {
                BYTE rec[4] = {(BYTE)field, 0, 0, 0};
                so_call<SO_BEGINTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF, (LPCVOID)rec);
                for (WORD i = 0; i < n; ++i) so_call<SO_PUTCHAR>(so, (WORD)(BYTE)value[i]);
                so_call<SO_ENDTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF);
            }
        }
        at = next;
    }
}

} // namespace

WORD wp6_fw(const WP6FUNC& f, WORD at) {
    return (DWORD)at + 2 <= f.data_len ? kv_get16(f.data + at) : 0;
}
BYTE wp6_fb(const WP6FUNC& f, WORD at) {
    return at < f.data_len ? f.data[at] : 0;
}

// The frame of a function whole in the buffer: past the flags the prefix words (when flags bit 7
// is set), then a word giving the size of the data; the size word and the code close it. What
// the frame cannot hold is cut to the function.
WP6FUNC wp6_frame(const BYTE* buf, WORD size) {
    WP6FUNC f{};
    f.code = buf[0];
    f.sub = buf[1];
    f.size = size;
    f.flags = buf[4];
    WORD end = size >= 8 ? (WORD)(size - 3) : (WORD)(size - 1); // the trailer
    WORD p = 5;
    if ((f.flags & 0x80) && p < end) {
        f.prefixes = buf[p++];
        if (p + 2u * f.prefixes > end) f.prefixes = (BYTE)((end - p) / 2);
        f.prefix = buf + p;
        p = (WORD)(p + 2 * f.prefixes);
    }
    p = (WORD)(p + 2 <= end ? p + 2 : end); // the data's size word
    f.data = buf + p;
    f.data_len = (WORD)(end - p);
    return f;
}

// A break while the function starting at a file offset is being handled: the restart data names
// the offset given, and the position goes back to the byte after the function unless the break
// asked the read to stop (0): the next read then starts at that offset.
int wp6_break(WP6STATE* st, VWSOBLOCK* so, WORD kind, DWORD at) {
    DWORD after = st->save.position;
    st->save.position = at;
    if (so_call<SO_PUTBREAK>(so, kind, (DWORD)0)) return 0;
    st->save.position = after;
    return WP6_GOON;
}

// The formatting state at its defaults.
void wp6_reset_format(WP6SAVE* s) {
    s->decimal_char = s->leader_char = '.';
    s->line_height = 240;
    s->spacing = 256;
    s->spacing_mode = SORULE_AUTO;
    s->align = s->saved_align = SOALIGN_LEFT;
    s->page_width = 12240;
    s->left_margin = s->right_margin = 1440;
    s->default_left = 1440;
    s->base_size = 24;
    s->ul_spaces = 1;
}

// The read: the summary once, the pending breaks, the state again, then the document area from
// the restart data's position.
SHORT wp6_read(VWHFILE hFile, void* state) {
    WP6STATE* st = (WP6STATE*)state;
    st->reader = (VWBUFREADER*)hFile;
    if (!st->reader || !st->buf) return -1;
    VWSOBLOCK* so = vw_so(st);
    WP6SAVE* s = &st->save;
    if (s->summary_pending) {
        s->summary_pending = 0;
        wp6_summary(st, so);
    }
    // The tab stops of the tab set in force, read again from the file before anything sends
    // them (the paragraph after a table does), so that what goes out never depends on the tabs an
    // earlier read left behind.
    wp6_default_tabs(st);
    if (s->tabset_pos && s->tabset_size >= 5) {
        VWIOBUFSEEK(st->reader, (LONG)s->tabset_pos, IOSEEK_SET);
        int code = VWIOGETC(st->reader);
        if (code == 0xD3 && wp6_fill(st, 0xD3, s->tabset_size)) {
            wp6_tabset(st, wp6_frame(st->buf, s->tabset_size));
        }
    }
    if (wp6_table_resume(st, so) != WP6_GOON) return 0;
    if (s->pending & WP6P_HARDPAGE)
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)2);
    else if (s->pending & WP6P_SOFTPAGE)
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_SOFTPAGE, (WORD)2);
    s->pending = 0;
    static const struct {
        WORD bit;
        BYTE font;
        WORD attr;
    } k_state[] = {
        {WP6A_BOLD, WP6F_BOLD, SOATTR_BOLD},        {WP6A_ITALIC, WP6F_ITALIC, SOATTR_ITALIC},
        {WP6A_SHADOW, WP6F_SHADOW, SOATTR_SHADOW},  {WP6A_OUTLINE, WP6F_OUTLINE, SOATTR_OUTLINE},
        {WP6A_SCAPS, WP6F_SCAPS, SOATTR_SMALLCAPS}, {WP6A_UNDERLINE, 0, SOATTR_UNDERLINE},
        {WP6A_DUNDERLINE, 0, SOATTR_DUNDERLINE},    {WP6A_STRIKE, 0, SOATTR_STRIKEOUT},
        {WP6A_SUPER, 0, SOATTR_SUPERSCRIPT},        {WP6A_SUB, 0, SOATTR_SUBSCRIPT},
    };
    for (const auto& k : k_state) {
        if (!((s->attrs & k.bit) || (s->font_flags & k.font))) continue;
        WORD attr = k.attr == SOATTR_UNDERLINE && !s->ul_spaces ? SOATTR_WUNDERLINE : k.attr;
        so_call<SO_PUTCHARATTR>(so, attr, SOATTR_ON);
    }
    static const BYTE k_num[5] = {2, 15, 12, 8, 6}, k_den[5] = {1, 10, 10, 10, 10};
    LONG h = s->base_size;
    if (s->size_attr) h = h * k_num[s->size_attr - 1] / k_den[s->size_attr - 1];
    so_call<SO_PUTCHARHEIGHT>(so, (WORD)(h ? h : 1));
    so_call<SO_PUTCHARFONTBYID>(so, (DWORD)s->font_id);
    wp6_emit_tabs(st, so);
    so_call<SO_PUTPARAALIGN>(so, (WORD)s->align);
    wp6_emit_spacing(st, so);
    wp6_emit_margins(st, so);
    if (s->table == 2)
        so_call<SO_PUTPARAINDENTS>(so, (LONG)0, (LONG)0, (LONG)0);
    else
        wp6_emit_indents(st, so);
    s->pending_tabs = 0;
    s->line_has_text = 0;
    VWIOBUFSEEK(st->reader, (LONG)s->position, IOSEEK_SET);
    for (;;) {
        DWORD at = s->position;
        VWIOBUFSEEK(st->reader, (LONG)at, IOSEEK_SET);
        int res = wp6_item(st, so, VWIOGETC(st->reader), at);
        if (res != WP6_GOON) return (SHORT)res;
    }
}
