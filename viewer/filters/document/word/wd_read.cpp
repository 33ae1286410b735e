// The reader of the Word for Windows 1/2 and Macintosh Word filter: the summary strings, the
// walk over the piece window and the property pages, the properties of a position and what goes
// out for them, sections, tables, fields with their SYMBOL instruction, the characters, and the
// restart data's Tell and Seek.
#include <cstring>
#include <wdtellseek.h>
#include "wd_private.h"

namespace {

#define WD_NOEND 0xFFFFFFFFu

// ---- run tables and property pages ----

// Reads the window of up to 84 entries from entry first: their end positions and page numbers.
void wd_runs_window(WDSTATE* st, WDRUNS* t, DWORD first) {
    t->first = first;
    t->have = 0;
    if (first >= t->count) return;
    DWORD m = t->count - first;
    if (m > WD_RUNS) m = WD_RUNS;
    wd_seek(st, t->at + 4 * first);
    t->lo = wd_get32(st);
    for (DWORD i = 0; i < m; ++i) {
        t->ends[i] = wd_get32(st);
        if (vw_ended(st->r)) return;
    }
    wd_seek(st, t->at + 4 * (t->count + 1) + 2 * first);
    for (DWORD i = 0; i < m; ++i) {
        t->pns[i] = wd_get16(st);
        if (vw_ended(st->r)) return;
        t->have = (WORD)(i + 1);
    }
}

// The run of a table that covers a file position: the entry whose end lies beyond it (the
// window moves on past its last entry, so a long table keeps its properties), the page of that
// entry and the run within it whose boundaries enclose the position. Without one the position
// has default properties up to the entry's end (or the end of the text). Runs and records are
// read only inside the page.
void wd_find_run(WDSTATE* st, WDRUNS* t, DWORD fc) {
    t->len = 0;
    t->start = fc;
    t->end = WD_NOEND;
    if (!t->count) return;
    if (!t->have || (t->first && fc < t->lo)) wd_runs_window(st, t, 0);
    for (;;) {
        if (!t->have) return;
        if (fc < t->ends[t->have - 1]) break;
        if (t->first + t->have >= t->count) return;
        wd_runs_window(st, t, t->first + t->have);
    }
    WORD k = 0;
    while (k < t->have && t->ends[k] <= fc) ++k;
    t->end = t->ends[k];
    WORD pn = t->pns[k];
    if (t->page != pn) {
        t->page = pn;
        VWIOBUFSEEK(st->r, (LONG)(st->base + (DWORD)WD_PAGE * pn), IOSEEK_SET);
        t->page_ok = vw_read_block(st->r, t->data, WD_PAGE) == WD_PAGE;
    }
    if (!t->page_ok) return;
    const BYTE* page = t->data;
    DWORD r = page[WD_PAGE - 1];
    // r + 1 boundaries and r offset bytes must lie inside the page.
    if (r > (WD_PAGE - 1 - 4) / 5) r = (WD_PAGE - 1 - 4) / 5;
    for (DWORD i = 0; i < r; ++i) {
        DWORD lo = wd_dword(st, page + 4 * i), hi = wd_dword(st, page + 4 * (i + 1));
        if (fc < lo || fc >= hi) continue;
        t->start = lo;
        if (hi < t->end) t->end = hi;
        DWORD off = 2 * (DWORD)page[4 * (r + 1) + i];
        if (!off || off >= WD_PAGE - 1) return;
        DWORD n = page[off];
        if (n > WD_PAGE - 1 - off - 1) n = WD_PAGE - 1 - off - 1;
        memcpy(t->rec, page + off + 1, n);
        t->len = (WORD)n;
        return;
    }
}

// ---- properties ----

// The paragraph properties of the paragraph whose first byte lies at fc, with the character
// properties of its style (the row being defined reset first).
void wd_para_props(WDSTATE* st, DWORD fc, WDCHP* para_chp) {
    WDRUNS* t = &st->pap_runs;
    wd_find_run(st, t, fc);
    BYTE stc = t->len ? t->rec[0] : 0;
    const WDSTYLE* s = wd_style(st, wd_style_index(st, stc));
    WDCHP chp;
    WDPAP pap;
    wd_default_chp(&chp);
    wd_default_pap(&pap);
    if (s) {
        chp = s->chp;
        pap = s->pap;
    }
    memset(&st->row, 0, sizeof st->row);
    st->row.align = SOALIGN_LEFT;
    if (t->len > 1) {
        WDCHP style_chp = chp;
        WDCTX ctx{st, &chp, &pap, &style_chp, &st->row, FALSE, FALSE};
        wd_apply(&ctx, t->rec + 1, t->len - 1u);
    }
    st->pap = pap;
    *para_chp = chp;
}

// The character properties at fc: the paragraph's, the piece's modifier, the character run.
void wd_char_props(WDSTATE* st, DWORD fc, const WDCHP* para_chp) {
    WDCHP chp = *para_chp;
    WDPAP pap = st->pap;
    if (st->complex && st->wpiece < st->window_have)
        wd_apply_prm(st, &chp, &pap, st->window[st->wpiece].prm);
    WDRUNS* t = &st->chp_runs;
    wd_find_run(st, t, fc);
    if (t->len) {
        const WDSTYLE* s = wd_style(st, st->pap.style);
        wd_apply_chp_rec(st, &chp, s ? &s->chp : para_chp, t->rec, t->len);
    }
    st->chp = chp;
}

// ---- what goes out ----

void wd_attr(VWSOBLOCK* so, WORD attr, BOOL on) {
    so_call<SO_PUTCHARATTR>(so, attr, (WORD)(on ? SOATTR_ON : SOATTR_OFF));
}

void wd_emit_chp(VWSOBLOCK* so, const WDCHP* o, const WDCHP* n, BOOL all) {
    static const struct {
        BOOL in_a;
        BYTE bit;
        WORD attr;
    } k_order[] = {{FALSE, WDB_HIDDEN, SOATTR_HIDDEN},     {TRUE, WDA_BOLD, SOATTR_BOLD},
                   {TRUE, WDA_ITALIC, SOATTR_ITALIC},      {FALSE, WDB_STRIKE, SOATTR_STRIKEOUT},
                   {TRUE, WDA_WUL, SOATTR_WUNDERLINE},     {TRUE, WDA_DUL, SOATTR_DUNDERLINE},
                   {TRUE, WDA_DOTUL, SOATTR_DOTUNDERLINE}, {TRUE, WDA_UL, SOATTR_UNDERLINE},
                   {TRUE, WDA_CAPS, SOATTR_CAPS},          {FALSE, WDB_SHADOW, SOATTR_SHADOW},
                   {FALSE, WDB_OUTLINE, SOATTR_OUTLINE},   {FALSE, WDB_SCAPS, SOATTR_SMALLCAPS},
                   {FALSE, WDB_SUB, SOATTR_SUBSCRIPT},     {FALSE, WDB_SUPER, SOATTR_SUPERSCRIPT}};
    for (const auto& k : k_order) {
        BYTE of = k.in_a ? o->a : o->b, nf = k.in_a ? n->a : n->b;
        if (((of ^ nf) & k.bit) || (all && (nf & k.bit))) wd_attr(so, k.attr, (nf & k.bit) != 0);
    }
    if (all || o->size != n->size) {
        WORD h = n->size < 1 ? 1 : n->size > SO_MAXHEIGHT ? SO_MAXHEIGHT : n->size;
        so_call<SO_PUTCHARHEIGHT>(so, h);
    }
    if (all || o->font != n->font) so_call<SO_PUTCHARFONTBYID>(so, (DWORD)n->font);
}

void wd_tab(VWSOBLOCK* so, WORD kind, WORD leader, LONG pos) {
    BYTE rec[SOTABSTOP_SIZE];
    SOTABSTOP t = {kind, (WORD)(kind == SOTAB_DECIMAL ? '.' : 0), leader, pos};
    so_put_tabstop(rec, t);
    so_call<SO_PUTTABSTOP>(so, (LPCVOID)rec);
}

// A tab stop's alignment (0 left, 1 centre, 2 right, 3 decimal, 4 bar) and leader code.
BYTE wd_tab_align(const WDSTATE* st, BYTE kind) {
    return st->mac ? (BYTE)((kind >> 5) & 7) : (BYTE)(kind & 7);
}
BYTE wd_tab_leader(const WDSTATE* st, BYTE kind) {
    return st->mac ? (BYTE)((kind >> 2) & 7) : (BYTE)((kind >> 3) & 7);
}

void wd_tabs(WDSTATE* st, VWSOBLOCK* so, const WDPAP* n) {
    static const WORD k_kind[4] = {SOTAB_LEFT, SOTAB_CENTER, SOTAB_RIGHT, SOTAB_DECIMAL};
    static const WORD k_leader[4] = {' ', '.', '-', '_'};
    so_call<SO_STARTTABSTOPS>(so);
    BOOL indent_tab = n->first != 0 && n->left != 0, done = FALSE;
    LONG last = n->left;
    for (BYTE i = 0; i < n->tab_count; ++i) {
        const WDTAB* t = &n->tabs[i];
        if (indent_tab && !done && t->pos > n->left) {
            wd_tab(so, SOTAB_LEFT, ' ', n->left);
            done = TRUE;
        }
        BYTE a = wd_tab_align(st, t->kind), l = wd_tab_leader(st, t->kind);
        if (a >= 4 || t->pos <= 0) continue;
        wd_tab(so, k_kind[a], k_leader[l < 4 ? l : 0], t->pos);
        last = t->pos;
    }
    if (indent_tab && !done) wd_tab(so, SOTAB_LEFT, ' ', n->left);
    if (st->family == WD_WIN2 && st->default_tab != 720 && !n->in_table) {
        LONG width = st->page_width - st->margin_left - st->margin_right;
        LONG pos = (last / st->default_tab + 1) * st->default_tab;
        for (int k = 0; k < 30 && pos < width; ++k, pos += st->default_tab)
            wd_tab(so, SOTAB_LEFT, ' ', pos);
    }
    so_call<SO_ENDTABSTOPS>(so);
}

BOOL wd_tabs_differ(const WDPAP* o, const WDPAP* n) {
    if (o->tab_count != n->tab_count) return TRUE;
    for (BYTE i = 0; i < n->tab_count; ++i)
        if (o->tabs[i].pos != n->tabs[i].pos || o->tabs[i].kind != n->tabs[i].kind) return TRUE;
    return FALSE;
}

// The paragraph's properties, with the table it begins or ends.
void wd_emit_pap(WDSTATE* st, VWSOBLOCK* so, BOOL all) {
    const WDPAP* o = &st->old_pap;
    const WDPAP* n = &st->pap;
    BYTE* flow = &st->save.flow;
    if (n->in_table && !(*flow & WDF_INTABLE)) {
        so_call<SO_BEGINTABLE>(so);
        *flow |= WDF_INTABLE;
    } else if (!n->in_table && (*flow & WDF_INTABLE)) {
        so_call<SO_ENDTABLE>(so);
        *flow &= (BYTE)~WDF_INTABLE;
    }
    *flow &= (BYTE)~WDF_ROWEND;
    if (all || o->left != n->left || o->right != n->right || o->first != n->first)
        so_call<SO_PUTPARAINDENTS>(so, (LONG)n->left, (LONG)n->right, (LONG)n->left + n->first);
    if (all || o->line != n->line || o->before != n->before || o->after != n->after) {
        WORD kind = n->line == 0 ? SORULE_AUTO : n->line > 0 ? SORULE_ATLEAST : SORULE_EXACT;
        LONG line = n->line < 0 ? -(LONG)n->line : n->line;
        so_call<SO_PUTPARASPACING>(so, kind, line, (LONG)n->before, (LONG)n->after);
    }
    static const WORD k_align[4] = {SOALIGN_LEFT, SOALIGN_CENTER, SOALIGN_RIGHT, SOALIGN_JUSTIFY};
    if (all || o->align != n->align) so_call<SO_PUTPARAALIGN>(so, k_align[n->align & 3]);
    if (all || wd_tabs_differ(o, n) || n->first != 0) wd_tabs(st, so, n);
    if (n->in_table && n->tab_count == 1 && wd_tab_align(st, n->tabs[0].kind) == 3)
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
    st->old_pap = *n;
}

void wd_emit_row(WDSTATE* st, VWSOBLOCK* so) {
    const WDROW* row = &st->row;
    LONG h = row->height;
    WORD kind = h == 0 ? SORULE_AUTO : h > 0 ? SORULE_ATLEAST : SORULE_EXACT;
    so_call<SO_PUTTABLEROWFORMAT>(so, (DWORD)(LONG)row->left, (WORD)(h < 0 ? -h : h), kind,
                                  (WORD)row->gap, row->align, (WORD)row->cells);
    LONG prev = row->left;
    for (BYTE i = 0; i < row->cells; ++i) {
        SOCELL c{};
        if (row->cell[i].first_merged) {
            c.flags = SOCELLF_MERGERIGHT;
        } else if (row->cell[i].merged) {
            c.flags = SOCELLF_MERGELEFT;
            if (i + 1 < row->cells && row->cell[i + 1].merged) c.flags |= SOCELLF_MERGERIGHT;
        }
        LONG w = (LONG)row->cell[i].right - prev;
        c.width = (WORD)(w < 0 ? 0 : w > 0xFFFF ? 0xFFFF : w);
        prev = row->cell[i].right;
        static const WORD k_side[4] = {SOSIDE_TOP, SOSIDE_LEFT, SOSIDE_BOTTOM, SOSIDE_RIGHT};
        for (int k = 0; k < 4; ++k) {
            WORD b = row->cell[i].borders[k];
            SOBORDERREC& rec = c.borders[k_side[k]];
            rec.width = (WORD)(15 * (b & 7));
            rec.style = (b & 7) ? SOBORDER_SINGLE : SOBORDER_NONE;
        }
        BYTE out[SOCELL_SIZE];
        so_put_cell(out, c);
        so_call<SO_PUTTABLECELLINFO>(so, (LPCVOID)out);
    }
}

// The section of the next character: margins from its descriptor (Word for Windows 2), and the
// position where it ends.
void wd_section(WDSTATE* st, VWSOBLOCK* so) {
    st->margin_left = st->margin_right = 1440;
    st->page_width = 12440;
    st->section_end = st->ccpText;
    DWORD n = st->sections_size >= 14 ? (st->sections_size - 4u) / 10 : 0;
    while (st->family == WD_WIN2 && st->save.section < n) {
        wd_seek(st, st->sections_at + 4 * ((DWORD)st->save.section + 1));
        DWORD end = wd_get32(st);
        if (vw_ended(st->r)) break;
        if (end <= st->cp && st->save.section + 1u < n) {
            ++st->save.section;
            continue;
        }
        wd_seek(st, st->sections_at + 4 * (n + 1) + 6 * (DWORD)st->save.section + 2);
        DWORD at = wd_get32(st);
        if (!vw_ended(st->r) && at != 0xFFFFFFFFu) {
            wd_seek(st, at);
            int c = VWIOGETC(st->r);
            if (c > 0) {
                DWORD got = vw_read_block(st->r, st->group, (DWORD)c);
                WDCHP chp;
                WDPAP pap;
                wd_default_chp(&chp);
                wd_default_pap(&pap);
                WDCTX ctx{st, &chp, &pap, &chp, nullptr, TRUE, TRUE};
                wd_apply(&ctx, st->group, got);
            }
        }
        if (end > st->cp) st->section_end = end;
        break;
    }
    so_call<SO_PUTMARGINS>(so, (LONG)st->margin_left, (LONG)(st->page_width - st->margin_right));
}

// The summary strings as header entries, in the family's order of kinds.
void wd_summary(WDSTATE* st, VWSOBLOCK* so) {
    static const BYTE k_windows[8] = {0,
                                      0,
                                      SOHDR_TITLE,
                                      SOHDR_SUBJECT,
                                      SOHDR_KEYWORDS,
                                      SOHDR_COMMENTS,
                                      SOHDR_AUTHOR,
                                      SOHDR_REVISEDBY};
    static const BYTE k_mac5[6] = {SOHDR_TITLE, SOHDR_SUBJECT,  SOHDR_AUTHOR,
                                   0,           SOHDR_KEYWORDS, SOHDR_REVISEDBY};
    const BYTE* kinds = st->family == WD_MAC5 ? k_mac5 : k_windows;
    int count = st->family == WD_MAC5 ? 6 : 8;
    wd_seek(st, st->summary_at);
    LONG left = (LONG)wd_get16(st) - 2;
    if (left > (LONG)st->summary_size - 2) left = (LONG)st->summary_size - 2;
    for (int i = 0; i < count && left > 0; ++i) {
        int n = VWIOGETC(st->r);
        if (n < 0) break;
        left -= 1 + n;
        BYTE s[256];
        DWORD got = vw_read_block(st->r, s, (DWORD)n);
        if (!kinds[i] || !got) continue;
        BYTE rec[4] = {kinds[i], 0, 0, 0};
        so_call<SO_BEGINTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF, (LPCVOID)rec);
        for (DWORD k = 0; k < got; ++k) so_call<SO_PUTCHAR>(so, (WORD)s[k]);
        so_call<SO_ENDTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF);
    }
}

// ---- fields ----

BYTE wd_depth(const WDSTATE* st) {
    return (BYTE)((st->save.flow & WDF_DEPTH) >> WDF_DEPTHSHIFT);
}

void wd_set_depth(WDSTATE* st, BYTE d) {
    st->save.flow = (BYTE)((st->save.flow & ~WDF_DEPTH) | (d << WDF_DEPTHSHIFT));
}

// Inside an instruction: a field open whose separator was not met.
BOOL wd_in_instr(const WDSTATE* st) {
    BYTE d = wd_depth(st);
    for (BYTE l = 1; l <= d; ++l)
        if (!(st->save.flow & (1 << (WDF_SEPSHIFT + l - 1)))) return TRUE;
    return FALSE;
}

// The SYMBOL instruction: its character code and the font in quotes, or SYMBOL itself.
void wd_symbol(WDSTATE* st, VWSOBLOCK* so) {
    const char* s = st->instr;
    if (st->instr_len <= 6 || strncmp(s, "SYMBOL", 6) != 0) return;
    const char* p = s + 6;
    while (*p && (*p < '0' || *p > '9')) ++p;
    if (!*p) return;
    long code = 0;
    while (*p >= '0' && *p <= '9') {
        if (code < 1000) code = code * 10 + (*p - '0');
        ++p;
    }
    if (code <= 0 || code > 255) return;
    const char* q = strchr(p, '"');
    char name[WD_INSTR + 1];
    WORD family = 0x1007;
    if (q) {
        const char* e = strchr(q + 1, '"');
        size_t n = e ? (size_t)(e - q - 1) : strlen(q + 1);
        memcpy(name, q + 1, n);
        name[n] = 0;
        family = 0x1001;
    } else {
        memcpy(name, s, 6);
        name[6] = 0;
    }
    so_call<SO_PUTCHARFONTBYNAME>(so, family, (LPCSTR)name);
    so_call<SO_PUTCHARX>(so, (WORD)code, (WORD)2);
    so_call<SO_PUTCHARFONTBYID>(so, (DWORD)st->chp.font);
}

// A field mark: 19 begins a field, 20 ends its instruction, 21 ends it; an end with no field
// open does nothing.
void wd_field(WDSTATE* st, VWSOBLOCK* so, int c) {
    BYTE d = wd_depth(st);
    if (c == 19) {
        if (d == 0) st->instr_len = 0;
        if (d < WD_FIELDDEPTH) {
            ++d;
            st->save.flow &= (BYTE) ~(1 << (WDF_SEPSHIFT + d - 1));
            wd_set_depth(st, d);
        }
        return;
    }
    if (!d) return;
    if (c == 20) {
        st->save.flow |= (BYTE)(1 << (WDF_SEPSHIFT + d - 1));
        return;
    }
    if (d == 1) wd_symbol(st, so);
    st->save.flow &= (BYTE) ~(1 << (WDF_SEPSHIFT + d - 1));
    wd_set_depth(st, (BYTE)(d - 1));
    if (d == 1) st->instr_len = 0;
}

// ---- the reading position ----

#define WD_GOON 0
#define WD_STOP 1
#define WD_END 2

void wd_store(WDSTATE* st) {
    st->save.block_fc = st->fc;
    st->save.offset = 0;
    st->save.piece_cp = st->wpiece < st->window_have ? st->window[st->wpiece].cp : 0;
}

// A break; at the end of the text a table still open ends first. TRUE when the chunk ends here.
BOOL wd_break(WDSTATE* st, VWSOBLOCK* so, WORD kind) {
    if (kind == SOBRK_EOF && (st->save.flow & WDF_INTABLE)) {
        st->save.flow &= (BYTE) ~(WDF_INTABLE | WDF_ROWEND);
        so_call<SO_ENDTABLE>(so);
    }
    // An instruction does not reach over a break: a chunk rebuilt from here starts without it.
    st->instr_len = 0;
    wd_store(st);
    return so_call<SO_PUTBREAK>(so, kind, (DWORD)0) != 0;
}

// Moves to the piece that holds the character position, reloading the window 31 pieces further
// on as the reading passes its 31st entry. FALSE past the main text's pieces.
BOOL wd_to_piece(WDSTATE* st) {
    for (;;) {
        if (st->wpiece >= st->window_have) return FALSE;
        const WDPIECE* p = &st->window[st->wpiece];
        if (st->cp < p->cp_end) return TRUE;
        ++st->wpiece;
        if (st->complex && st->wpiece >= WD_WINDOW - 1 &&
            st->save.window + (DWORD)st->wpiece < st->main_pieces) {
            WORD next = (WORD)(st->save.window + st->wpiece);
            wd_load_window(st, next);
        }
        if (st->wpiece >= st->window_have) return FALSE;
        st->cp = st->window[st->wpiece].cp;
        st->fc = st->window[st->wpiece].fc;
    }
}

BOOL wd_restore(WDSTATE* st) {
    if (st->complex) {
        wd_load_window(st, st->save.window);
        WORD k = 0;
        while (k < st->window_have && st->window[k].cp != st->save.piece_cp) ++k;
        if (k == st->window_have) return FALSE;
        st->wpiece = k;
    } else {
        st->wpiece = 0;
    }
    const WDPIECE* p = &st->window[st->wpiece];
    DWORD fc = st->save.block_fc + st->save.offset;
    DWORD len = p->cp_end - p->cp;
    if (fc < p->fc || fc - p->fc > len) fc = p->fc;
    st->fc = fc;
    st->cp = p->cp + (fc - p->fc);
    st->save.offset = 0;
    return wd_to_piece(st);
}

// One character. last: the character ends the main text.
int wd_char(WDSTATE* st, VWSOBLOCK* so, int c, BOOL last, BOOL* para) {
    BOOL special = (st->chp.b & WDB_SPECIAL) != 0;
    BOOL win = !st->mac;
    BOOL instr = wd_in_instr(st);
    auto sp = [&](WORD type) {
        if (!instr) so_call<SO_PUTSPECIALCHARX>(so, type, (WORD)SOCF_COUNT);
    };
    auto para_end = [&](WORD kind) {
        if (last) {
            wd_break(st, so, SOBRK_EOF);
            return WD_END;
        }
        *para = TRUE;
        return wd_break(st, so, kind) ? WD_STOP : WD_GOON;
    };
    switch (c) {
    case 1:
    case 5:
    case 6:
    case 14: return WD_GOON;
    case 2:
    case 3:
    case 4:
        if (!win && special) sp((WORD)(SOCHAR_PAGENUMBER + c - 2));
        return WD_GOON;
    case 7:
        if (!st->pap.in_table) return WD_GOON;
        if (st->pap.row_end) {
            wd_emit_row(st, so);
            st->save.flow |= WDF_ROWEND;
            return para_end(SOBRK_TABLEROW);
        }
        return para_end(SOBRK_TABLECELL);
    case 9: sp(SOCHAR_TAB); return WD_GOON;
    case 10: return para_end(SOBRK_PARA);
    case 11: sp(SOCHAR_LINEBREAK); return WD_GOON;
    case 12:
        sp(SOCHAR_PAGEBREAK);
        wd_emit_pap(st, so, TRUE);
        wd_emit_chp(so, &st->old_chp, &st->chp, TRUE);
        st->old_chp = st->chp;
        return WD_GOON;
    case 13:
        if (win) return WD_GOON;
        return para_end(SOBRK_PARA);
    case 19:
    case 20:
    case 21:
        if (win && special) {
            wd_field(st, so, c);
            return WD_GOON;
        }
        break;
    case 30: sp(SOCHAR_HARDHYPHEN); return WD_GOON;
    case 31: sp(SOCHAR_HYPHEN); return WD_GOON;
    case 0xA0:
        if (win) {
            sp(SOCHAR_HARDSPACE);
            return WD_GOON;
        }
        break;
    case 0xCA:
        if (!win) {
            sp(SOCHAR_HARDSPACE);
            return WD_GOON;
        }
        break;
    case 0xFF:
        if (!instr) so_call<SO_PUTCHARX>(so, (WORD)0xFF, (WORD)SOCF_COUNT);
        return WD_GOON;
    default: break;
    }
    if (instr) {
        if (st->instr_len < WD_INSTR) st->instr[st->instr_len++] = (char)c;
        st->instr[st->instr_len] = 0;
        return WD_GOON;
    }
    so_call<SO_PUTCHAR>(so, (WORD)c);
    return WD_GOON;
}

} // namespace

SHORT wd_read(VWHFILE, void* state) {
    WDSTATE* st = (WDSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    if (!st->r || !st->styles) return -1;
    st->chp_runs.page = st->pap_runs.page = 0xFFFF;
    st->chp_runs.have = st->pap_runs.have = 0;
    st->instr_len = 0;
    if (st->summary_at && st->summary_size && !st->save.summary) {
        st->save.summary = 1;
        wd_summary(st, so);
    }
    if (!wd_restore(st) || st->cp >= st->ccpText) {
        wd_break(st, so, SOBRK_EOF);
        return -1;
    }
    wd_section(st, so);
    WDCHP para_chp;
    wd_para_props(st, st->fc, &para_chp);
    wd_char_props(st, st->fc, &para_chp);
    wd_default_pap(&st->old_pap);
    wd_emit_pap(st, so, TRUE);
    wd_default_chp(&st->old_chp);
    wd_emit_chp(so, &st->old_chp, &st->chp, TRUE);
    st->old_chp = st->chp;
    // Where the reader stands, once placed: no file position is kept back as a mark, since a
    // damaged file's text may start at any of them.
    DWORD at = 0;
    BOOL placed = FALSE;
    for (;;) {
        BOOL moved_piece = FALSE;
        WORD before = st->wpiece, window = st->save.window;
        if (!wd_to_piece(st) || st->cp >= st->ccpText) break;
        moved_piece = before != st->wpiece || window != st->save.window;
        if (st->cp >= st->section_end) {
            ++st->save.section;
            wd_section(st, so);
            placed = FALSE;
        }
        if (moved_piece || st->fc < st->chp_runs.start || st->fc >= st->chp_runs.end) {
            wd_char_props(st, st->fc, &para_chp);
            wd_emit_chp(so, &st->old_chp, &st->chp, FALSE);
            st->old_chp = st->chp;
            placed = FALSE;
        }
        if (!placed || at != st->fc) {
            wd_seek(st, st->fc);
            at = st->fc;
            placed = TRUE;
        }
        int c = VWIOGETC(st->r);
        if (c < 0) break;
        ++st->cp;
        ++st->fc;
        ++at;
        const WDPIECE* p = &st->window[st->wpiece];
        BOOL last =
            st->cp >= st->ccpText ||
            (st->cp >= p->cp_end && st->save.window + (DWORD)st->wpiece + 1 >= st->main_pieces);
        BOOL para = FALSE;
        int step = wd_char(st, so, c, last, &para);
        if (step == WD_STOP) return 0;
        if (step == WD_END) return -1;
        if (para) {
            // The next paragraph: its properties at its first byte.
            if (!wd_to_piece(st) || st->cp >= st->ccpText) break;
            wd_para_props(st, st->fc, &para_chp);
            wd_emit_pap(st, so, FALSE);
            wd_char_props(st, st->fc, &para_chp);
            wd_emit_chp(so, &st->old_chp, &st->chp, FALSE);
            st->old_chp = st->chp;
            placed = FALSE;
        }
    }
    wd_break(st, so, SOBRK_EOF);
    return -1;
}

// The restart data's page numbers of the property pages in use.
SHORT wd_tell(VWHFILE, void* state) {
    WDSTATE* st = (WDSTATE*)state;
    vw_tell_words((BYTE*)&st->save, st->pap_runs.page, st->chp_runs.page);
    return 0;
}

// The page numbers come back; the read that follows loads the pages of its position again.
SHORT wd_seek_saved(VWHFILE, void* state) {
    WDSTATE* st = (WDSTATE*)state;
    vw_seek_words((const BYTE*)&st->save, &st->pap_runs.page, &st->chp_runs.page);
    return st->r ? 0 : -1;
}
