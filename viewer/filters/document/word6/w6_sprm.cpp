// The Word 6/7 property engine: the sprm interpreter that changes character, paragraph, table
// row, picture and section values, with the tab changes, the row definition and the cell range
// operations. Every operand is read inside its group; a group cut short ends where its bytes do.
#include <cstring>
#include "w6_private.h"

namespace {

// A group being read: its bytes and the next one.
typedef struct tagW6SRC {
    // The next byte to read is p[at]. The readers and w6_skip keep at no greater than len, and
    // w6_left needs that because its subtraction is unsigned.
    const BYTE* p;
    DWORD len, at;
} W6SRC;

DWORD w6_left(const W6SRC* s) {
    return s->len - s->at;
}
BYTE w6_b(W6SRC* s) {
    // Past the end this gives 0 and stays put, so callers read operands without testing the length
    // first; a word cut after its low byte 0x34 comes out as 0x0034.
    return s->at < s->len ? s->p[s->at++] : 0;
}
WORD w6_w(W6SRC* s) {
    // The low byte is read in a statement of its own because C++ doesn't fix the order in which
    // the two sides of | are evaluated. Bytes 34 12 give 0x1234.
    BYTE lo = w6_b(s);
    return (WORD)(lo | w6_b(s) << 8);
}
DWORD w6_d(W6SRC* s) {
    WORD lo = w6_w(s);
    return lo | (DWORD)w6_w(s) << 16;
}
void w6_skip(W6SRC* s, DWORD n) {
    // Compares n with what is left instead of adding it to at first, so a huge n can't wrap round;
    // it just moves to the end.
    s->at = n > w6_left(s) ? s->len : s->at + n;
}

// Operand sizes of the sprms that are only passed over.
BYTE w6_skip_size(BYTE code) {
    static const BYTE k_byte[] = {6,   7,   8,   9,   10,  11,  13,  14,  29,  37,  44,  50,
                                  51,  65,  66,  67,  100, 131, 132, 138, 139, 142, 143, 146,
                                  147, 150, 151, 152, 153, 158, 159, 162, 185, 186};
    static const BYTE k_word[] = {26,  27,  28,  30,  31,  32,  33,  34,  35,  36,
                                  42,  43,  45,  46,  47,  48,  49,  69,  72,  96,
                                  107, 109, 110, 140, 141, 144, 145, 148, 149, 154,
                                  155, 156, 157, 160, 161, 165, 168, 169, 170, 171};
    for (BYTE c : k_byte)
        if (c == code) return 1;
    for (BYTE c : k_word)
        if (c == code) return 2;
    if (code == 73 || code == 136 || code == 137) return 3;
    if (code == 70 || code == 192) return 4;
    // A code in neither list counts as having no operand, so the byte after it is read as the next
    // code. A wrong size here would put the rest of the group out of step.
    return 0;
}

// Sets or clears bits by an on/off operand: 0 off, 1 on, 128 as in the reference, 129 its
// opposite; other values leave the bits.
void w6_toggle(BYTE* field, BYTE bit, BYTE op, BYTE ref) {
    BOOL on;
    if (op == 0 || op == 1)
        on = op == 1;
    else if (op == 128)
        on = (ref & bit) != 0;
    else if (op == 129)
        on = (ref & bit) == 0;
    else
        return;
    *field = on ? (BYTE)(*field | bit) : (BYTE)(*field & ~bit);
}

// A super- or subscript position: 1-127 superscript, 128 and above subscript, 0 neither.
void w6_position(W6CHP* chp, WORD pos) {
    // Both bits go first, so a character never ends up with the two set together. The operand is
    // unsigned here: a stored -6 arrives as 65530 and falls in the subscript range.
    chp->c &= (BYTE) ~(W6C_SUBPOS | W6C_SUPERPOS);
    if (pos >= 1 && pos <= 127)
        chp->c |= W6C_SUPERPOS;
    else if (pos >= 128)
        chp->c |= W6C_SUBPOS;
}

// A style made the paragraph's: its records with their tabs, and both style fields.
void w6_set_para_style(W6CTX* ctx, WORD istd) {
    // Resolved into a local, so a style that can't be had leaves both records as they were. On
    // success both are replaced whole, which drops whatever earlier sprms of the group had set in
    // them.
    W6STYLE s;
    if (!w6_style(ctx->st, istd, &s)) return;
    *ctx->chp = s.chp;
    *ctx->pap = s.pap;
    // Must follow the copies, which overwrite these fields too.
    ctx->pap->istd = istd;
    ctx->chp->istd = istd;
}

// Removes the tabs near deleted positions and merges in the added ones, held to the table.
void w6_change_tabs(W6PAP* pap, W6SRC* s, BOOL tolerances) {
    // Both counts are single bytes, so at most 255 entries are stored and the 256-entry arrays
    // can't overflow.
    BYTE d = w6_b(s);
    SHORT del[256], tol[256];
    for (int i = 0; i < d; ++i) {
        del[i] = (SHORT)w6_w(s);
        tol[i] = tolerances ? (SHORT)w6_w(s) : 0;
    }
    BYTE a = w6_b(s);
    SHORT add[256];
    for (int i = 0; i < a; ++i) add[i] = (SHORT)w6_w(s);
    BYTE desc[256];
    for (int i = 0; i < a; ++i) desc[i] = w6_b(s);
    // Counts the tabs kept. The table is compacted in place: n never passes i, so no tab is
    // overwritten before it has been looked at.
    BYTE n = 0;
    for (BYTE i = 0; i < pap->tab_count; ++i) {
        BOOL gone = FALSE;
        for (int k = 0; k < d && !gone; ++k) {
            // Worked out in LONG so the sums can't overflow a SHORT, and by the tolerance's
            // magnitude, so its sign doesn't matter. A deletion at 720 with tolerance 25 removes
            // tabs from 695 to 745; with tolerance 0 only one at exactly 720.
            LONG lo = (LONG)del[k] - (tol[k] < 0 ? -tol[k] : tol[k]);
            LONG hi = (LONG)del[k] + (tol[k] < 0 ? -tol[k] : tol[k]);
            gone = pap->tabs[i].pos >= lo && pap->tabs[i].pos <= hi;
        }
        if (!gone) pap->tabs[n++] = pap->tabs[i];
    }
    // Each added tab goes before the first one not less than it, which keeps an ascending table
    // ascending. With tabs at 720, 1440 and 2880, adding 2000 stops at index 2, moves one tab up
    // and leaves four.
    for (int k = 0; k < a; ++k) {
        BYTE at = 0;
        while (at < n && pap->tabs[at].pos < add[k]) ++at;
        // One position holds one tab: adding it again only replaces the descriptor.
        if (at < n && pap->tabs[at].pos == add[k]) {
            pap->tabs[at].desc = desc[k];
            continue;
        }
        // Goes on instead of stopping, since a later entry may still match an existing position
        // and change its descriptor even when the table is full.
        if (n >= W6_TABS) continue;
        memmove(&pap->tabs[at + 1], &pap->tabs[at], sizeof(W6TAB) * (n - at));
        pap->tabs[at].pos = add[k];
        pap->tabs[at].desc = desc[k];
        ++n;
    }
    pap->tab_count = n;
}

// A border word of a cell; missing, 0 or 0xFFFF takes the table's.
WORD w6_border_or(WORD b, WORD table) {
    return b == 0 || b == 0xFFFF ? table : b;
}

// The row definition: the cell count, c + 1 positions (the row's left, then each cell's right
// edge), then a 10-byte descriptor per cell {flags, top, left, bottom, right}.
void w6_define_row(W6ROW* row, W6SRC* s) {
    // The stored length is one more than the bytes that follow it, so 25 means 24 bytes; 0 is
    // caught so that the subtraction can't wrap.
    WORD len = w6_w(s);
    W6SRC g = {s->p + s->at, len > 0 ? (DWORD)len - 1 : 0, 0};
    if (g.len > w6_left(s)) g.len = w6_left(s);
    // The outer reader moves past the whole definition before it is parsed, so however the
    // contents turn out, the next sprm is found at the right place.
    w6_skip(s, g.len);
    BYTE c = w6_b(&g);
    // Only the cells kept are held to W6_CELLS. The loop below still reads all c + 1 positions,
    // because the descriptors start after the last of them.
    BYTE cells = c > W6_CELLS ? W6_CELLS : c;
    row->cells = cells;
    memset(row->cell, 0, sizeof row->cell);
    LONG prev = 0;
    // Positions become widths by difference: with c = 2 and positions -108, 2000 and 5000, left is
    // -108 and the widths are 2108 and 3000.
    for (int i = 0; i <= c && w6_left(&g) >= 2; ++i) {
        LONG pos = (SHORT)w6_w(&g);
        if (i == 0)
            row->left = (SHORT)pos;
        else if (i - 1 < cells) {
            // Two SHORT positions can lie up to 65535 apart, so the difference is clamped before
            // it is narrowed.
            LONG w = pos - prev;
            row->cell[i - 1].width = (SHORT)(w < -32768 ? -32768 : w > 32767 ? 32767 : w);
        }
        prev = pos;
    }
    // Table borders are copied into the cells here, so sprm 187 has to come before the definition
    // to affect them. Slot 0 serves the top of a first row and slot 4 the top of later ones; slots
    // 1 and 3 serve the outer left and right, slot 5 the sides between cells.
    const WORD* tb = row->borders;
    for (int i = 0; i < cells; ++i) {
        W6CELLDEF* d = &row->cell[i];
        // Zero means "use the table's" to w6_border_or, so borders lost from a cut descriptor fall
        // back by themselves.
        WORD b[4] = {0, 0, 0, 0};
        if (w6_left(&g) >= 2) {
            WORD f = w6_w(&g);
            d->first_merged = f & 1;
            d->merged = (f >> 1) & 1;
            for (int k = 0; k < 4 && w6_left(&g) >= 2; ++k) b[k] = w6_w(&g);
        } else if (w6_left(&g) == 1) {
            // A single byte left over still holds the low half of the flags word, where both merge
            // bits are.
            BYTE f = w6_b(&g);
            d->first_merged = f & 1;
            d->merged = (f >> 1) & 1;
        }
        d->top = w6_border_or(b[0], row->first_row ? tb[0] : tb[4]);
        d->left = w6_border_or(b[1], i == 0 ? tb[1] : tb[5]);
        d->bottom = w6_border_or(b[2], tb[2]);
        d->right = w6_border_or(b[3], i == cells - 1 ? tb[3] : tb[5]);
    }
}

// A cell range of the row, held to its cells.
void w6_range(const W6ROW* row, W6SRC* s, BYTE* first, BYTE* last) {
    *first = w6_b(s);
    *last = w6_b(s);
    // The range runs from first up to but not including last. In a row of 4 cells, 2 to 9 becomes
    // 2 to 4, and 6 to 9 becomes 4 to 4, which is empty.
    if (*last > row->cells) *last = row->cells;
    if (*first > *last) *first = *last;
}

// The table-row sprms (182-200), on the row being defined.
void w6_row_sprm(W6CTX* ctx, BYTE code, W6SRC* s) {
    W6ROW* row = ctx->row;
    W6ROW scratch;
    // With no row to change, the sprm works on a throwaway one, so its operands are still consumed
    // and the group stays in step.
    if (!row) {
        memset(&scratch, 0, sizeof scratch);
        row = &scratch;
    }
    // Taken from the paragraph as it stands now, so sprm 25 or the style must have set fTtp before
    // the cell operations below can act. They read their operands before testing it, so a refused
    // sprm is still passed over in full.
    BOOL ttp = ctx->pap->fTtp != 0;
    BYTE first, last;
    switch (code) {
    case 182: {
        static const WORD k_align[4] = {SOALIGN_LEFT, SOALIGN_CENTER, SOALIGN_RIGHT,
                                        SOALIGN_JUSTIFY};
        // The mask keeps the index inside the four entries: an operand of 6 is taken as 2, right.
        row->align = k_align[w6_w(s) & 3];
        break;
    }
    case 183: row->left = (SHORT)w6_w(s); break;
    case 184: row->gap = (SHORT)w6_w(s); break;
    case 187:
        for (int i = 0; i < 6; ++i) row->borders[i] = w6_w(s);
        break;
    case 188:
    case 190: w6_define_row(row, s); break;
    case 189: row->height = (SHORT)w6_w(s); break;
    case 191: {
        BYTE n = w6_b(s);
        W6SRC g = {s->p + s->at, n, 0};
        if (g.len > w6_left(s)) g.len = w6_left(s);
        w6_skip(s, n);
        // Shades are stored by index even past row->cells. A row definition clears the cells, so
        // one applied after this sprm wipes them.
        for (int i = 0; i < W6_SHADES && w6_left(&g) >= 2; ++i) {
            WORD v = w6_w(&g);
            if (ttp && i < W6_CELLS) row->cell[i].shading = v;
        }
        break;
    }
    case 193:
    case 199: {
        w6_range(row, s, &first, &last);
        BYTE which = w6_b(s);
        // Stored as it is: unlike in the row definition, 0 or 0xFFFF isn't replaced by the table's
        // border here.
        WORD b = w6_w(s);
        if (!ttp) break;
        for (int i = first; i < last; ++i) {
            if (which & 1) row->cell[i].top = b;
            if (which & 2) row->cell[i].left = b;
            if (which & 4) row->cell[i].bottom = b;
            if (which & 8) row->cell[i].right = b;
        }
        break;
    }
    case 194: {
        BYTE index = w6_b(s), count = w6_b(s);
        SHORT width = (SHORT)w6_w(s);
        // An index equal to the cell count is allowed and appends.
        if (!ttp || index > row->cells) break;
        // Holding the count to the free slots keeps both the move and the new cells inside
        // W6_CELLS.
        if (count > W6_CELLS - row->cells) count = (BYTE)(W6_CELLS - row->cells);
        // Opens the gap before the new cells are cleared. In a row of 3, inserting 2 at index 1
        // moves cells 1 and 2 to 3 and 4 and leaves 5 cells.
        memmove(&row->cell[index + count], &row->cell[index],
                sizeof(W6CELLDEF) * (row->cells - index));
        for (int i = index; i < index + count; ++i) {
            memset(&row->cell[i], 0, sizeof row->cell[i]);
            row->cell[i].width = width;
        }
        row->cells = (BYTE)(row->cells + count);
        break;
    }
    case 195:
        w6_range(row, s, &first, &last);
        if (!ttp) break;
        // Closes the gap with the cells after the range: deleting 1 to 3 from a row of 5 moves
        // cells 3 and 4 to 1 and 2 and leaves 3.
        memmove(&row->cell[first], &row->cell[last], sizeof(W6CELLDEF) * (row->cells - last));
        row->cells = (BYTE)(row->cells - (last - first));
        break;
    case 196: {
        w6_range(row, s, &first, &last);
        SHORT width = (SHORT)w6_w(s);
        if (!ttp) break;
        for (int i = first; i < last; ++i) row->cell[i].width = width;
        break;
    }
    case 197:
        w6_range(row, s, &first, &last);
        // An empty range must stop here, because first may then be one past the row's last cell.
        if (!ttp || first >= last) break;
        row->cell[first].first_merged = 1;
        for (int i = first + 1; i < last; ++i) row->cell[i].merged = 1;
        break;
    case 198:
        w6_range(row, s, &first, &last);
        if (!ttp) break;
        for (int i = first; i < last; ++i) row->cell[i].first_merged = row->cell[i].merged = 0;
        break;
    case 200: {
        w6_range(row, s, &first, &last);
        WORD v = w6_w(s);
        if (!ttp) break;
        for (int i = first; i < last; ++i) row->cell[i].shading = v;
        break;
    }
    default: break;
    }
}

// A style permutation (sprms 3, 81): when the style is first + k, it becomes the k-th entry.
WORD w6_permute(W6SRC* s, WORD style) {
    w6_b(s);
    w6_w(s);
    WORD first = w6_w(s), last = w6_w(s);
    // Returned for a style the list doesn't cover; callers take it as "leave the style alone".
    // With first 10, style 11 takes the entry at k = 1.
    WORD out = W6_NOSTYLE;
    for (DWORD k = 0; first + k < last && w6_left(s) >= 2; ++k) {
        WORD v = w6_w(s);
        if (style == first + k) out = v;
    }
    return out;
}

// Declared ahead because w6_majority and w6_sprm call each other. The recursion ends since each
// nested group lies within its parent's bytes, after a code and a count.
void w6_sprm(W6CTX* ctx, BYTE code, W6SRC* s);

// The majority sprms: the sprms applied to defaults; each listed property of the current
// record that equals the result goes back to the reference's.
void w6_majority(W6CTX* ctx, W6SRC* s) {
    BYTE n = w6_b(s);
    W6SRC g = {s->p + s->at, n, 0};
    if (g.len > w6_left(s)) g.len = w6_left(s);
    w6_skip(s, n);
    W6CHP def;
    W6PAP pap;
    w6_default_chp(&def);
    w6_default_pap(&pap);
    // The group runs on the default records, with no row, picture or section, so it can't touch
    // the caller's. Toggles in it still use the same reference.
    W6CTX sub = {ctx->st, &def, &pap, nullptr, nullptr, nullptr, ctx->ref};
    while (w6_left(&g)) w6_sprm(&sub, w6_b(&g), &g);
    W6CHP* c = ctx->chp;
    const W6CHP* ref = ctx->ref;
    static const BYTE k_b[] = {W6B_BOLD, W6B_ITALIC, W6B_STRIKE, W6B_OUTLINE, W6B_SHADOW, W6B_CAPS};
    // If the group turns bold on and the character is bold, the two agree and bold becomes
    // whatever the reference has; if they differ, the character keeps its own. Properties the
    // group doesn't set are compared at their default values.
    for (BYTE bit : k_b)
        if ((c->b & bit) == (def.b & bit)) c->b = (BYTE)((c->b & ~bit) | (ref->b & bit));
    static const BYTE k_c[] = {W6C_SCAPS, W6C_SUBPOS, W6C_SUPERPOS};
    for (BYTE bit : k_c)
        if ((c->c & bit) == (def.c & bit)) c->c = (BYTE)((c->c & ~bit) | (ref->c & bit));
    // These fields are compared and replaced as a whole through their masks, as a match in some of
    // the bits wouldn't mean the same value.
    static const BYTE k_a[] = {W6A_ISS, W6A_UL};
    for (BYTE mask : k_a)
        if ((c->a & mask) == (def.a & mask)) c->a = (BYTE)((c->a & ~mask) | (ref->a & mask));
    if (c->ftc == def.ftc) c->ftc = ref->ftc;
    if (c->hps == def.hps) c->hps = ref->hps;
}

// One sprm whose code was just read.
void w6_sprm(W6CTX* ctx, BYTE code, W6SRC* s) {
    W6CHP* chp = ctx->chp;
    W6PAP* pap = ctx->pap;
    switch (code) {
    case 2: w6_set_para_style(ctx, w6_w(s)); return;
    case 3: {
        WORD to = w6_permute(s, pap->istd);
        if (to != W6_NOSTYLE) w6_set_para_style(ctx, to);
        return;
    }
    case 4: {
        BYTE add = w6_b(s);
        if (pap->istd >= 19 && pap->istd <= 27) w6_set_para_style(ctx, (WORD)(pap->istd + add));
        return;
    }
    case 5: pap->jc = (BYTE)(w6_b(s) & 3); return;
    case 12:
    // The first byte gives the length of the rest, all of it passed over.
    case 133: w6_skip(s, w6_b(s)); return;
    case 15:
    case 23: {
        BYTE n = w6_b(s);
        // The tab change reads from a slice of its own, so counts inside it that are too large
        // can't eat into the following sprms.
        W6SRC g = {s->p + s->at, n, 0};
        if (g.len > w6_left(s)) g.len = w6_left(s);
        w6_skip(s, n);
        w6_change_tabs(pap, &g, code == 23);
        return;
    }
    case 16: pap->dxaRight = (SHORT)w6_w(s); return;
    case 17: pap->dxaLeft = (SHORT)w6_w(s); return;
    case 18: {
        // Relative to the indent so far, so its order among the other sprms matters. The sum is
        // clamped: 30000 plus 5000 gives 32767 instead of wrapping to a negative indent.
        LONG v = (LONG)pap->dxaLeft + (SHORT)w6_w(s);
        pap->dxaLeft = (SHORT)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
        return;
    }
    case 19: pap->dxaLeft1 = (SHORT)w6_w(s); return;
    case 20:
        pap->dyaLine = (SHORT)w6_w(s);
        pap->fMultLinespace = (SHORT)w6_w(s);
        return;
    case 21: pap->dyaBefore = (SHORT)w6_w(s); return;
    case 22: pap->dyaAfter = (SHORT)w6_w(s); return;
    case 24: pap->fInTable = w6_b(s); return;
    case 25: pap->fTtp = w6_b(s); return;
    case 38: pap->borders[0] = w6_w(s); return;
    case 39: pap->borders[1] = w6_w(s); return;
    case 40: pap->borders[3] = w6_w(s); return;
    case 41: pap->borders[2] = w6_w(s); return;
    case 68: {
        w6_b(s);
        DWORD loc = w6_d(s);
        if (ctx->pic) ctx->pic->location = loc;
        // A zero location leaves the special bit as it was; it doesn't clear it.
        if (loc) chp->b |= W6B_SPECIAL;
        return;
    }
    case 71:
        chp->a = (w6_b(s) & 1) ? (BYTE)(chp->a | W6A_DATA) : (BYTE)(chp->a & ~W6A_DATA);
        return;
    case 75: chp->a = (w6_b(s) & 1) ? (BYTE)(chp->a | W6A_OLE) : (BYTE)(chp->a & ~W6A_OLE); return;
    case 117:
        chp->b = (w6_b(s) & 1) ? (BYTE)(chp->b | W6B_SPECIAL) : (BYTE)(chp->b & ~W6B_SPECIAL);
        return;
    case 118: chp->a = (w6_b(s) & 1) ? (BYTE)(chp->a | W6A_OBJ) : (BYTE)(chp->a & ~W6A_OBJ); return;
    case 74:
    case 84:
        w6_b(s);
        chp->b |= W6B_SPECIAL;
        chp->sym_font = w6_w(s);
        chp->sym_char = w6_b(s);
        return;
    case 80: {
        WORD istd = w6_w(s);
        W6STYLE st;
        // Only the character record takes the style; the paragraph keeps its own, and a failed
        // lookup changes nothing.
        if (w6_style(ctx->st, istd, &st)) {
            *chp = st.chp;
            chp->istd = istd;
        }
        return;
    }
    case 81: {
        WORD to = w6_permute(s, chp->istd);
        W6STYLE st;
        if (to != W6_NOSTYLE && w6_style(ctx->st, to, &st)) {
            *chp = st.chp;
            chp->istd = to;
        }
        return;
    }
    case 82: w6_default_chp(chp); return;
    case 83: {
        // The copy from the reference would lose the special bit, so it is saved and put back:
        // resetting the formatting must not turn a special character into an ordinary one.
        BYTE special = chp->b & W6B_SPECIAL;
        *chp = *ctx->ref;
        chp->b = (BYTE)((chp->b & ~W6B_SPECIAL) | special);
        chp->istd = pap->istd;
        return;
    }
    case 85: w6_toggle(&chp->b, W6B_BOLD, w6_b(s), ctx->ref->b); return;
    case 86: w6_toggle(&chp->b, W6B_ITALIC, w6_b(s), ctx->ref->b); return;
    case 87: w6_toggle(&chp->b, W6B_STRIKE, w6_b(s), ctx->ref->b); return;
    case 88: w6_toggle(&chp->b, W6B_OUTLINE, w6_b(s), ctx->ref->b); return;
    case 89: w6_toggle(&chp->b, W6B_SHADOW, w6_b(s), ctx->ref->b); return;
    case 90: w6_toggle(&chp->c, W6C_SCAPS, w6_b(s), ctx->ref->c); return;
    case 91: w6_toggle(&chp->b, W6B_CAPS, w6_b(s), ctx->ref->b); return;
    case 92: w6_toggle(&chp->b, W6B_HIDDEN, w6_b(s), ctx->ref->b); return;
    case 93: chp->ftc = w6_w(s); return;
    case 94: chp->a = (BYTE)((chp->a & ~W6A_UL) | (w6_b(s) & 7) << W6A_ULSHIFT); return;
    case 95: {
        BYTE hps = w6_b(s);
        // A size of 0 keeps the current one.
        if (hps) chp->hps = hps;
        w6_b(s);
        w6_position(chp, w6_w(s));
        return;
    }
    case 97: chp->lid = w6_w(s); return;
    case 98: chp->ico = w6_b(s); return;
    case 99: chp->hps = w6_w(s); return;
    case 101:
    case 102: w6_position(chp, w6_w(s)); return;
    case 103:
    case 108: w6_majority(ctx, s); return;
    case 104: chp->a = (BYTE)((chp->a & ~W6A_ISS) | (w6_b(s) & 3)); return;
    case 105:
        w6_w(s);
        chp->hps = w6_w(s);
        return;
    case 106: {
        w6_w(s);
        LONG v = (LONG)chp->hps + (SHORT)w6_w(s) + 4;
        chp->hps = (WORD)(v < 8 ? 8 : v > 32766 ? 32766 : v);
        return;
    }
    case 119: {
        BYTE k = w6_b(s);
        if (ctx->pic) ctx->pic->border_kind = k;
        return;
    }
    case 120: {
        w6_b(s);
        SHORT v[6];
        // All six words are read before the picture is tested, so the reader moves on the same way
        // without one. The first two are the scales, the other four the crops.
        for (SHORT& x : v) x = (SHORT)w6_w(s);
        if (!ctx->pic) return;
        ctx->pic->scale_x = v[0];
        ctx->pic->scale_y = v[1];
        for (int i = 0; i < 4; ++i) ctx->pic->crop[i] = v[2 + i];
        return;
    }
    case 121:
    case 122:
    case 123:
    case 124: {
        WORD v = w6_w(s);
        if (ctx->pic) ctx->pic->border[code - 121] = v;
        return;
    }
    case 164:
    case 166:
    case 167: {
        SHORT v = (SHORT)w6_w(s);
        if (ctx->section) ctx->section[code == 164 ? 0 : code == 166 ? 1 : 2] = v;
        return;
    }
    default: break;
    }
    // Codes 185, 186 and 192 are left to w6_skip_size, which knows their operand sizes; the row
    // interpreter would consume nothing for them and their operands would be read as codes.
    if (code >= 182 && code <= 200 && code != 185 && code != 186 && code != 192) {
        w6_row_sprm(ctx, code, s);
        return;
    }
    w6_skip(s, w6_skip_size(code));
}

} // namespace

// Applies a group of sprms from memory; one that starts with a style index makes that style the
// paragraph's and the character's first.
void w6_apply(W6CTX* ctx, const BYTE* p, DWORD len, BOOL style_first) {
    W6SRC s = {p, len, 0};
    if (style_first) {
        // A group too short for its style index is dropped without any change.
        if (len < 2) return;
        w6_set_para_style(ctx, w6_w(&s));
    }
    while (w6_left(&s)) w6_sprm(ctx, w6_b(&s), &s);
}

// Applies a group stored in the file at fc. A length over group_size is cut to it, and a short
// read applies just the bytes that came.
void w6_apply_file(W6CTX* ctx, DWORD fc, DWORD len) {
    W6STATE* st = ctx->st;
    if (!st->group || !len) return;
    if (len > st->group_size) len = st->group_size;
    w6_seek(st, fc);
    DWORD got = vw_read_block(st->r, st->group, len);
    // The interpreter works on a copy: applying may resolve styles, which read the file.
    BYTE buf[W6_GROUPMAX];
    // Relies on group_size being no larger than W6_GROUPMAX, since got is limited only by the
    // former.
    memcpy(buf, st->group, got);
    w6_apply(ctx, buf, got, FALSE);
}

void w6_reset_row(W6ROW* row) {
    // Kept across the clearing because w6_define_row needs it to pick the top border. The table
    // borders are cleared, so each row must set its own again.
    BYTE first = row->first_row;
    memset(row, 0, sizeof *row);
    row->align = SOALIGN_LEFT;
    row->first_row = first;
}
