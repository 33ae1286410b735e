// The property engine of the Word for Windows 1/2 and Macintosh Word filter: default records,
// the property-modifier decoder, character records, piece modifiers with their property groups,
// and the style sheet with its base chains and the built-in styles' defaults.
#include <cstring>
#include "wd_private.h"

namespace {

// Operand sizes of the modifier codes: a byte count, WD_VARBYTE (a length byte, then that many
// bytes) or WD_VARWORD (a length word, then that many bytes). Codes not listed take none.
#define WD_VARBYTE 0xFE
#define WD_VARWORD 0xFF
struct WDSIZES {
    BYTE size[256];
    WDSIZES() {
        memset(size, 0, sizeof size);
        auto set = [this](std::initializer_list<int> codes, BYTE n) {
            for (int c : codes) size[c] = n;
        };
        auto range = [this](int a, int b, BYTE n) {
            for (int c = a; c <= b; ++c) size[c] = n;
        };
        // Codes with an effect.
        set({2, 5, 24, 25, 58, 69, 73, 74, 76, 94, 165}, 1);
        range(60, 67, 1);
        range(16, 22, 2);
        range(30, 33, 2);
        range(38, 41, 2);
        range(96, 99, 2);
        set({28, 56, 68, 139, 141, 142, 146, 147, 148, 153, 159, 161, 162}, 2);
        set({79, 80}, 3);
        set({155, 158, 160, 164}, 4);
        set({157, 163}, 5);
        set({95}, 13);
        set({3, 15, 23, 78, 83}, WD_VARBYTE);
        set({152, 154}, WD_VARWORD);
        // Codes without an effect.
        set({4, 29, 75, 77, 117, 118, 121, 122, 133, 134, 137, 138}, 1);
        range(6, 14, 1);
        range(125, 128, 1);
        set({26, 27, 42, 43, 45, 71, 72, 115, 116, 119, 120, 123, 124, 135, 136, 140}, 2);
        range(34, 36, 2);
        range(47, 49, 2);
        range(52, 55, 2);
        range(129, 132, 2);
        range(143, 145, 2);
        set({70}, 3);
    }
};
const WDSIZES k_sizes;

SHORT wd_clamp(long v) {
    return (SHORT)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// A boolean operand on a flag: bit 7 clear gives bit 0; set gives the style's value, inverted
// when bit 0 is set.
void wd_bool(BYTE* flags, BYTE bit, BYTE v, BYTE style_flags) {
    BOOL on;
    if (!(v & 0x80))
        on = (v & 1) != 0;
    else
        on = ((style_flags & bit) != 0) != ((v & 1) != 0);
    *flags = (BYTE)(on ? *flags | bit : *flags & ~bit);
}

// Underline: 0 clears the four kinds; any other value adds its kind to those set.
void wd_underline(WDCHP* c, BYTE v) {
    if (v == 0) {
        c->a &= (BYTE)~WDA_ULALL;
        return;
    }
    c->a |= v == 2 ? WDA_WUL : v == 3 ? WDA_DUL : v == 4 ? WDA_DOTUL : WDA_UL;
}

void wd_position(WDCHP* c, BYTE v) {
    c->b &= (BYTE) ~(WDB_SUB | WDB_SUPER);
    if (v >= 1 && v <= 127) c->b |= WDB_SUPER;
    if (v >= 128) c->b |= WDB_SUB;
}

// Tab deletions and additions (modifiers 15 and 23), held to the table's capacity:
//   byte deletions, their positions, byte additions, their positions, their kind bytes
void wd_tabs(WDSTATE* st, WDPAP* pap, const BYTE* p, DWORD len) {
    DWORD at = 0;
    if (at >= len) return;
    BYTE del = p[at++];
    for (BYTE i = 0; i < del && at + 2 <= len; ++i, at += 2) {
        SHORT pos = (SHORT)wd_word(st, p + at);
        for (BYTE k = 0; k < pap->tab_count; ++k)
            if (pap->tabs[k].pos == pos) {
                memmove(&pap->tabs[k], &pap->tabs[k + 1], (pap->tab_count - k - 1) * sizeof(WDTAB));
                --pap->tab_count;
                break;
            }
    }
    if (at >= len) return;
    BYTE add = p[at++];
    DWORD kinds = at + 2 * (DWORD)add;
    for (BYTE i = 0; i < add && at + 2 <= len; ++i, at += 2) {
        SHORT pos = (SHORT)wd_word(st, p + at);
        BYTE kind = kinds + i < len ? p[kinds + i] : 0;
        BYTE k = 0;
        while (k < pap->tab_count && pap->tabs[k].pos < pos) ++k;
        if (k < pap->tab_count && pap->tabs[k].pos == pos) {
            pap->tabs[k].kind = kind;
            continue;
        }
        if (pap->tab_count >= WD_TABS) continue;
        memmove(&pap->tabs[k + 1], &pap->tabs[k], (pap->tab_count - k) * sizeof(WDTAB));
        pap->tabs[k] = {pos, kind};
        ++pap->tab_count;
    }
}

// A table definition (modifiers 152, 154): byte cell count, the cell boundaries (left edge
// first), four border words per cell; held to the row's capacity and to the operand.
void wd_row_def(WDSTATE* st, WDROW* row, const BYTE* p, DWORD len) {
    if (!len) return;
    DWORD n = p[0];
    if (n > WD_CELLS) n = WD_CELLS;
    if (len < 3) return;
    DWORD have = (len - 1) / 2;
    if (have < 1) return;
    if (n > have - 1) n = have - 1;
    row->left = (SHORT)wd_word(st, p + 1);
    row->cells = (BYTE)n;
    DWORD borders = 1 + 2 * ((DWORD)p[0] + 1);
    for (DWORD i = 0; i < n; ++i) {
        WDCELL* c = &row->cell[i];
        c->right = (SHORT)wd_word(st, p + 3 + 2 * i);
        c->first_merged = c->merged = 0;
        for (int k = 0; k < 4; ++k) {
            DWORD at = borders + 8 * i + 2 * (DWORD)k;
            c->borders[k] = at + 2 <= len ? wd_word(st, p + at) : 0;
        }
    }
}

// A cell range of a cell modifier: byte first cell, byte cell past the last; held to the row.
void wd_cell_range(const WDROW* row, const BYTE* o, BYTE* first, BYTE* last) {
    *first = o[0];
    *last = o[1];
    if (*last > row->cells) *last = row->cells;
    if (*first > *last) *first = *last;
}

// The left edge of a cell of the row.
LONG wd_cell_left(const WDROW* row, BYTE i) {
    return i == 0 ? row->left : row->cell[i - 1].right;
}

// Moves the right edges of the cells from index i on by d twips, held to a twip value.
void wd_cells_shift(WDROW* row, BYTE i, LONG d) {
    for (; i < row->cells; ++i) row->cell[i].right = wd_clamp((long)row->cell[i].right + d);
}

// The cell modifiers on the row being defined (operands checked by the decoder):
//   157, 163  first, last, which borders (1 top, 2 left, 4 bottom, 8 right), border word
//   158       index, count, width: count cells of that width inserted before the index
//   159       first, last: the cells removed, those behind them move left by their width
//   160       first, last, width: the cells take the width, those behind them move along
//   161       first, last: the cells merged into the first
//   162       first, last: the cells split from any merge
// Cells are numbered from 0, a range runs up to the cell before "last".
void wd_cell_sprm(WDSTATE* st, WDROW* row, BYTE code, const BYTE* o) {
    BYTE first, last;
    switch (code) {
    case 157:
    case 163: {
        wd_cell_range(row, o, &first, &last);
        BYTE which = o[2];
        WORD b = wd_word(st, o + 3);
        for (int i = first; i < last; ++i)
            for (int k = 0; k < 4; ++k)
                if (which & (1 << k)) row->cell[i].borders[k] = b;
        break;
    }
    case 158: {
        BYTE index = o[0], count = o[1];
        LONG width = (SHORT)wd_word(st, o + 2);
        if (index > row->cells) index = row->cells;
        if (count > WD_CELLS - row->cells) count = (BYTE)(WD_CELLS - row->cells);
        if (!count) break;
        LONG left = wd_cell_left(row, index);
        memmove(&row->cell[index + count], &row->cell[index],
                sizeof(WDCELL) * (row->cells - index));
        for (int k = 0; k < count; ++k) {
            WDCELL* c = &row->cell[index + k];
            memset(c, 0, sizeof *c);
            c->right = wd_clamp(left + width * (k + 1));
        }
        row->cells = (BYTE)(row->cells + count);
        wd_cells_shift(row, (BYTE)(index + count), width * count);
        break;
    }
    case 159: {
        wd_cell_range(row, o, &first, &last);
        if (first == last) break;
        LONG removed = (LONG)row->cell[last - 1].right - wd_cell_left(row, first);
        memmove(&row->cell[first], &row->cell[last], sizeof(WDCELL) * (row->cells - last));
        row->cells = (BYTE)(row->cells - (last - first));
        wd_cells_shift(row, first, -removed);
        break;
    }
    case 160: {
        wd_cell_range(row, o, &first, &last);
        LONG width = (SHORT)wd_word(st, o + 2);
        for (BYTE i = first; i < last; ++i) {
            LONG d = wd_cell_left(row, i) + width - row->cell[i].right;
            wd_cells_shift(row, i, d);
        }
        break;
    }
    case 161:
        wd_cell_range(row, o, &first, &last);
        if (last - first < 2) break;
        row->cell[first].first_merged = 1;
        row->cell[first].merged = 0;
        for (int i = first + 1; i < last; ++i) {
            row->cell[i].first_merged = 0;
            row->cell[i].merged = 1;
        }
        break;
    case 162:
        wd_cell_range(row, o, &first, &last);
        for (int i = first; i < last; ++i) row->cell[i].first_merged = row->cell[i].merged = 0;
        break;
    default: break;
    }
    // What is left of a merge stays one: a merged cell behind no merge heads one, a head with
    // nothing merged behind it is a plain cell.
    for (BYTE i = 0; i < row->cells; ++i) {
        WDCELL* c = &row->cell[i];
        BOOL after_merge = i > 0 && (row->cell[i - 1].first_merged || row->cell[i - 1].merged);
        if (c->merged && !after_merge) {
            c->merged = 0;
            c->first_merged = 1;
        }
    }
    for (BYTE i = 0; i < row->cells; ++i) {
        WDCELL* c = &row->cell[i];
        if (c->first_merged && !(i + 1 < row->cells && row->cell[i + 1].merged))
            c->first_merged = 0;
    }
}

// A paragraph style taken: its character and paragraph properties replace the current ones.
void wd_take_style(WDCTX* ctx, const WDSTYLE* s) {
    if (!s) return;
    *ctx->chp = s->chp;
    *ctx->pap = s->pap;
    ctx->style_chp = &s->chp;
}

// The built-in defaults of a built-in style code.
void wd_builtin(BYTE code, WDCHP* c, WDPAP* p) {
    auto tab = [p](SHORT pos, BYTE kind) {
        if (p->tab_count < WD_TABS) p->tabs[p->tab_count++] = {pos, kind};
    };
    switch (code) {
    case 0:
    case 222:
    case 240:
    case 241:
        c->font = 2;
        c->size = 24;
        break;
    case 224:
        c->a |= WDA_BOLD;
        c->b |= WDB_HIDDEN;
        c->size = 20;
        break;
    case 242:
    case 243:
        tab(4320, 1);
        tab(8640, 2);
        break;
    case 244:
        c->size = 18;
        c->b |= WDB_SUPER;
        break;
    case 245: c->size = 20; break;
    case 246:
    case 247:
    case 248:
        p->left = 720;
        c->a |= WDA_ITALIC;
        c->size = 20;
        break;
    case 249:
        p->left = 720;
        c->a |= WDA_UL;
        c->size = 20;
        break;
    case 250:
        p->left = 720;
        c->a |= WDA_BOLD;
        c->size = 20;
        break;
    case 251:
        p->left = 360;
        c->a |= WDA_UL;
        c->size = 24;
        break;
    case 252:
        p->left = 360;
        c->a |= WDA_BOLD;
        c->size = 24;
        break;
    case 253:
        p->before = 120;
        c->a |= WDA_BOLD;
        c->font = 2;
        c->size = 24;
        break;
    case 254:
        p->before = 240;
        c->a |= WDA_BOLD | WDA_UL;
        c->font = 2;
        c->size = 24;
        break;
    case 255: p->left = 720; break;
    default:
        if (code >= 225 && code <= 232) {
            p->left = (SHORT)((233 - code) * 720);
            p->right = 720;
            tab(8280, 0x80);
            tab(8640, 2);
        } else if (code >= 233 && code <= 239) {
            p->left = (SHORT)((240 - code) * 360);
        }
        break;
    }
}

// A record of the style sheet at a file position (its count byte), into buf; its length.
DWORD wd_read_rec(WDSTATE* st, DWORD at, BYTE* buf) {
    if (!at) return 0;
    wd_seek(st, at);
    int n = VWIOGETC(st->r);
    if (n <= 0) return 0;
    return vw_read_block(st->r, buf, (DWORD)n);
}

void wd_resolve(WDSTATE* st, WORD i) {
    WDSTYLE* s = &st->styles[i];
    if (s->resolved || s->state) return;
    s->state = 1;
    WDCHP chp;
    WDPAP pap;
    wd_default_chp(&chp);
    wd_default_pap(&pap);
    // The base first; a base that is being resolved (a cycle) or lies past the sheet is none.
    if (s->base != WD_NOBASE) {
        WORD b = (WORD)((s->base + st->builtin) % 256);
        if (b < st->cstd && b != i) {
            wd_resolve(st, b);
            if (st->styles[b].resolved) {
                chp = st->styles[b].chp;
                pap = st->styles[b].pap;
            }
        }
    }
    WDCHP base_chp = chp;
    BYTE buf[256];
    if (i < st->builtin && !s->chp_at && !s->pap_at) {
        wd_builtin((BYTE)((i + 256 - st->builtin) % 256), &chp, &pap);
    } else {
        DWORD n = wd_read_rec(st, s->chp_at, buf);
        if (n) wd_apply_chp_rec(st, &chp, &base_chp, buf, n);
        n = wd_read_rec(st, s->pap_at, buf);
        if (n) {
            WDCTX ctx{st, &chp, &pap, &base_chp, nullptr, FALSE, FALSE};
            wd_apply(&ctx, buf, n);
        }
    }
    pap.style = (BYTE)i;
    s->chp = chp;
    s->pap = pap;
    s->resolved = 1;
    s->state = 0;
}

// The positions of the records of a counted table ({byte length, bytes} per style), from the
// table's count word; entries past the table have none.
void wd_record_positions(WDSTATE* st, DWORD at, WORD size, BOOL pap) {
    DWORD end = at + size, p = at + 2;
    for (WORD i = 0; i < st->cstd && p < end; ++i) {
        wd_seek(st, p);
        int n = VWIOGETC(st->r);
        if (n < 0) break;
        if (n > 0 && p + 1 + (DWORD)n <= end) {
            if (pap)
                st->styles[i].pap_at = p;
            else
                st->styles[i].chp_at = p;
        }
        p += 1 + (DWORD)n;
    }
}

} // namespace

void wd_default_chp(WDCHP* c) {
    memset(c, 0, sizeof *c);
    c->size = 20;
}

void wd_default_pap(WDPAP* p) {
    memset(p, 0, sizeof *p);
    p->line = 240;
}

void wd_apply_chp_rec(WDSTATE* st, WDCHP* chp, const WDCHP* style, const BYTE* rec, DWORD len) {
    if (len >= 1) {
        BYTE t = wd_mirror(st, rec[0]);
        static const struct {
            BYTE bit;
            BOOL in_a;
            BYTE flag;
        } k_toggles[8] = {{0x01, TRUE, WDA_BOLD},    {0x02, TRUE, WDA_ITALIC},
                          {0x04, FALSE, WDB_STRIKE}, {0x08, FALSE, WDB_OUTLINE},
                          {0x10, FALSE, WDB_SHADOW}, {0x20, FALSE, WDB_SCAPS},
                          {0x40, TRUE, WDA_CAPS},    {0x80, FALSE, WDB_HIDDEN}};
        for (const auto& k : k_toggles) {
            if (!(t & k.bit)) continue;
            if (k.bit == 0x04 && st->family == WD_WIN2) continue;
            BYTE* f = k.in_a ? &chp->a : &chp->b;
            BYTE sv = k.in_a ? style->a : style->b;
            *f = (BYTE)((*f & ~k.flag) | ((sv & k.flag) ^ k.flag));
        }
    }
    if (len >= 3) chp->font = wd_word(st, rec + 1);
    if (len >= 4) chp->size = rec[3] ? rec[3] : chp->size;
    if (len >= 5) chp->colour = (BYTE)(st->family == WD_WIN1 ? rec[4] + 1 : rec[4]);
    if (len >= 6) wd_underline(chp, rec[5]);
    if (len >= 7) wd_position(chp, rec[6]);
    if (len >= 8 && (wd_mirror(st, rec[7]) & WDB_SPECIAL)) chp->b |= WDB_SPECIAL;
}

void wd_apply(WDCTX* ctx, const BYTE* p, DWORD len) {
    WDSTATE* st = ctx->st;
    WDCHP* chp = ctx->chp;
    WDPAP* pap = ctx->pap;
    DWORD at = 0;
    while (at < len) {
        BYTE code = p[at++];
        BYTE size = k_sizes.size[code];
        DWORD n = size;
        if (size == WD_VARBYTE) {
            if (at >= len) return;
            n = p[at++];
        } else if (size == WD_VARWORD) {
            if (at + 2 > len) return;
            n = wd_word(st, p + at);
            at += 2;
        }
        if (n > len - at) return;
        const BYTE* o = p + at;
        at += n;
        BYTE b = n ? o[0] : 0;
        SHORT w = n >= 2 ? (SHORT)wd_word(st, o) : 0;
        BYTE bm = wd_mirror(st, b);
        const WDCHP* sc = ctx->style_chp;
        switch (code) {
        case 2: wd_take_style(ctx, wd_style(st, wd_style_index(st, b))); break;
        case 3: {
            // Style permutation: the paragraph's style i takes the style of code byte i.
            if (!st->perm) break;
            st->perm_count = (WORD)(n < st->cstd ? n : st->cstd);
            memcpy(st->perm, o, st->perm_count);
            if (pap->style < st->perm_count)
                wd_take_style(ctx, wd_style(st, wd_style_index(st, st->perm[pap->style])));
            break;
        }
        case 5: pap->align = b; break;
        case 15:
        case 23: wd_tabs(st, pap, o, n); break;
        case 16: pap->right = w; break;
        case 17: pap->left = w; break;
        case 18: {
            long v = (long)pap->left + w;
            pap->left = wd_clamp(v < 0 ? 0 : v);
            break;
        }
        case 19: pap->first = w; break;
        case 20: pap->line = w; break;
        case 21: pap->before = w; break;
        case 22: pap->after = w; break;
        case 24: pap->in_table = b != 0; break;
        case 25: pap->row_end = b != 0; break;
        case 30:
        case 38: pap->borders[0] = (WORD)w; break;
        case 31:
        case 39: pap->borders[1] = (WORD)w; break;
        case 32:
        case 40: pap->borders[2] = (WORD)w; break;
        case 33:
        case 41: pap->borders[3] = (WORD)w; break;
        case 57: wd_default_chp(chp); break;
        case 58:
            if (ctx->group && sc) {
                BYTE special = chp->b & WDB_SPECIAL;
                *chp = *sc;
                chp->b = (BYTE)((chp->b & ~WDB_SPECIAL) | special);
            }
            break;
        case 60: wd_bool(&chp->a, WDA_BOLD, bm, sc->a); break;
        case 61: wd_bool(&chp->a, WDA_ITALIC, bm, sc->a); break;
        case 62: wd_bool(&chp->b, WDB_STRIKE, bm, sc->b); break;
        case 63: wd_bool(&chp->b, WDB_OUTLINE, bm, sc->b); break;
        case 64: wd_bool(&chp->b, WDB_SHADOW, bm, sc->b); break;
        case 65: wd_bool(&chp->b, WDB_SCAPS, bm, sc->b); break;
        case 66: wd_bool(&chp->a, WDA_CAPS, bm, sc->a); break;
        case 67: wd_bool(&chp->b, WDB_HIDDEN, bm, sc->b); break;
        case 68: chp->font = (WORD)w; break;
        case 69: wd_underline(chp, b); break;
        case 73: chp->colour = (BYTE)(st->family == WD_WIN1 ? b + 1 : b); break;
        case 74:
            if (b) chp->size = b;
            break;
        case 76: wd_position(chp, b); break;
        case 78:
        case 83: {
            // Every flag that equals the image's goes back to the paragraph style's value.
            WDCHP img, def;
            wd_default_chp(&img);
            def = img;
            wd_apply_chp_rec(st, &img, &def, o, n);
            BYTE same_a = (BYTE) ~(chp->a ^ img.a), same_b = (BYTE) ~(chp->b ^ img.b);
            same_b &= (BYTE)~WDB_SPECIAL;
            chp->a = (BYTE)((chp->a & ~same_a) | (sc->a & same_a));
            chp->b = (BYTE)((chp->b & ~same_b) | (sc->b & same_b));
            break;
        }
        case 79: {
            SHORT v = (SHORT)wd_word(st, o + 1);
            chp->size = (WORD)(v < 1 ? 1 : v);
            break;
        }
        case 80: {
            long v = (long)chp->size + (SHORT)wd_word(st, o + 1);
            chp->size = (WORD)(v < 1 ? 1 : v > 32767 ? 32767 : v);
            break;
        }
        case 139:
            if (ctx->section) st->page_width = w;
            break;
        case 141:
            if (ctx->section) st->margin_left = w;
            break;
        case 142:
            if (ctx->section) st->margin_right = w;
            break;
        case 146:
            if (ctx->row)
                ctx->row->align = w == 1 ? SOALIGN_CENTER : w == 2 ? SOALIGN_RIGHT : SOALIGN_LEFT;
            break;
        case 147:
            if (ctx->row) ctx->row->left = w;
            break;
        case 148:
            if (ctx->row) ctx->row->gap = w;
            break;
        case 152:
        case 154:
            if (ctx->row) wd_row_def(st, ctx->row, o, n);
            break;
        case 153:
            if (ctx->row) ctx->row->height = w;
            break;
        case 157:
        case 158:
        case 159:
        case 160:
        case 161:
        case 162:
        case 163:
            if (ctx->row) wd_cell_sprm(st, ctx->row, code, o);
            break;
        default: break;
        }
    }
}

// A piece's modifier word: a property group of the piece-table area, or one code with its
// operand (only the character codes and alignment take effect there).
void wd_apply_prm(WDSTATE* st, WDCHP* chp, WDPAP* pap, WORD prm) {
    const WDSTYLE* ps = wd_style(st, pap->style);
    const WDCHP* sc = ps ? &ps->chp : chp;
    WDCTX ctx{st, chp, pap, sc, nullptr, FALSE, TRUE};
    BOOL group;
    WORD g = 0;
    BYTE code = 0, operand = 0;
    if (st->mac) {
        group = (prm & 0x8000) != 0;
        g = prm & 0x7FFF;
        code = (BYTE)((prm >> 8) & 0x7F);
        operand = (BYTE)(prm & 0x7F);
    } else {
        group = (prm & 1) != 0;
        g = prm >> 1;
        code = (BYTE)((prm >> 1) & 0x7F);
        operand = (BYTE)(prm >> 8);
    }
    if (!group) {
        static const BYTE k_codes[] = {5, 57, 58, 60, 61, 62, 63, 64, 65, 66, 67, 69, 73, 74, 76};
        for (BYTE c : k_codes)
            if (c == code) {
                BYTE rec[2] = {code, operand};
                wd_apply(&ctx, rec, code == 57 ? 1 : 2);
            }
        return;
    }
    if (!st->group_have || g >= st->groups) return;
    WORD slot = (WORD)(g / st->group_step);
    if (slot >= st->group_have) return;
    DWORD at = st->group_pos[slot];
    for (WORD k = (WORD)(slot * st->group_step); k < g; ++k) {
        wd_seek(st, at);
        WORD cb = wd_get16(st);
        if (vw_ended(st->r)) return;
        wd_seek(st, at + 2 + cb);
        if (VWIOGETC(st->r) != 1) return;
        at += 3 + (DWORD)cb;
    }
    wd_seek(st, at);
    WORD cb = wd_get16(st);
    if (vw_ended(st->r)) return;
    DWORD n = vw_read_block(st->r, st->group, cb < WD_GROUPMAX ? cb : WD_GROUPMAX);
    wd_apply(&ctx, st->group, n);
}

WORD wd_style_index(const WDSTATE* st, BYTE stc) {
    return (WORD)((stc + st->builtin) % 256);
}

const WDSTYLE* wd_style(WDSTATE* st, WORD index) {
    if (!st->cstd) return nullptr;
    if (index >= st->cstd) return nullptr;
    return &st->styles[index];
}

BOOL wd_load_styles(WDSTATE* st) {
    VWBUFREADER* r = st->r;
    wd_seek(st, st->stsh_at);
    st->builtin = wd_get16(st) & 0xFF;
    DWORD at = st->stsh_at + 2;
    DWORD tables[3];
    WORD sizes[3];
    for (int t = 0; t < 3; ++t) {
        wd_seek(st, at);
        WORD cb = wd_get16(st);
        if (vw_ended(r)) return FALSE;
        if (cb < 2) cb = 2;
        tables[t] = at;
        sizes[t] = cb;
        at += cb;
    }
    wd_seek(st, at);
    WORD n = wd_get16(st);
    if (vw_ended(r) || n == 0) return FALSE;
    if (n > 256) n = 256;
    if (VWGLOBALALLOCLOCK((DWORD)n * sizeof(WDSTYLE), &st->style_h, (LPVOID*)&st->styles,
                          &st->style_alloc))
        return FALSE;
    memset(st->styles, 0, (DWORD)n * sizeof(WDSTYLE));
    st->cstd = n;
    // A complex document's pieces may permute the styles; without the block they cannot.
    if (st->complex &&
        VWGLOBALALLOCLOCK((DWORD)n + 2, &st->perm_h, (LPVOID*)&st->perm, &st->perm_alloc))
        st->perm = nullptr;
    for (WORD i = 0; i < n; ++i) {
        VWIOGETC(r);
        int b = VWIOGETC(r);
        st->styles[i].base = b < 0 ? WD_NOBASE : (BYTE)b;
    }
    wd_record_positions(st, tables[1], sizes[1], FALSE);
    wd_record_positions(st, tables[2], sizes[2], TRUE);
    for (WORD i = 0; i < n; ++i) wd_resolve(st, i);
    return TRUE;
}
