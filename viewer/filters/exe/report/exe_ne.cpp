// The NE general section: the title block of a Windows or OS/2 program or library, the module
// name and description, the NE header's fields and table positions, and the texts of the set
// bits of its flags and other-flags, one a line.
#include "exe_private.h"

namespace {

const EXELINE k_ne[] = {
    {13518, 1, 2},   {13519, 1, 3},       {13520, 1, 1},  {13521, 1, 15}, {13501, 1, 5},
    {13522, 1, 6},   {13523, 1, 7},       {13524, 1, 8},  {13525, 1, 9},  {EXET_NESTACK, 1, 10},
    {13527, 1, 11},  {13528, 1, 17},      {13529, 8, 13}, {13530, 1, 14}, {13531, 1, 26},
    {13532, 1, 4},   {13533, 1, 22},      {13534, 1, 18}, {13535, 1, 19}, {13536, 1, 20},
    {13537, 1, 21},  {13538, 1, 16},      {13539, 1, 23}, {13540, 1, 24}, {13541, 1, 25},
    {13542, 16, 12}, {EXET_BLANK, 1, -1},
};
const SHORT k_ne_lines = (SHORT)(sizeof k_ne / sizeof k_ne[0]);

// Lines that say nothing for this file: the other flags when there are none, the fast-load
// area when there is none, the expected Windows version for another system, the flags when
// none is set.
BOOL exe_ne_skip(const EXEFILTERSTATE* st, SHORT line) {
    switch (line) {
    case 12: return st->ne.flagsothers == 0;
    case 13:
    case 14: return !(st->ne.flagsothers & 8);
    case 15: return !st->showExpectedVersion;
    case 25: return st->ne.flags == 0;
    default: return FALSE;
    }
}

// "Bit n is set", with the build's wording of its end.
void exe_ne_bit_set(EXECTX* c, WORD b, WORD end) {
    exe_text(c, 13115);
    exe_dec(c, b);
    exe_text(c, end);
}

// The text of bit b of the flags word, written when write is set; FALSE when the bit has none.
BOOL exe_ne_flag_text(EXECTX* c, WORD flags, WORD b, BOOL write) {
    WORD text = 0;
    switch (b) {
    case 0: text = 13122; break;
    case 1: text = 13123; break;
    case 2: return FALSE;
    case 3: text = 13124; break;
    case 8:
        if (flags & 0x0200) return FALSE;
        text = 13125;
        break;
    case 9: text = (flags & 0x0100) ? 13126 : 13127; break;
    case 11: text = 13128; break;
    case 13: text = 13129; break;
    case 14: text = 13130; break;
    case 15: text = (flags & 0x0004) ? 13131 : 13132; break;
    default:
        if (write) exe_ne_bit_set(c, b, 13133);
        return TRUE;
    }
    if (write) exe_text(c, text);
    return TRUE;
}

// The text of bit b of the other-flags byte.
BOOL exe_ne_other_text(EXECTX* c, WORD, WORD b, BOOL write) {
    if (b >= 4) {
        if (write) exe_ne_bit_set(c, b, EXET_OTHERISSET);
        return TRUE;
    }
    if (write) exe_text(c, (WORD)(13111 + b));
    return TRUE;
}

typedef BOOL (*EXEBITTEXT)(EXECTX* c, WORD bits, WORD b, BOOL write);

// One line of a bit list: the text of the lowest set bit from bit repeat on that has one. The
// line comes again for the next bit while higher bits are set; TRUE then.
BOOL exe_ne_bits(EXECTX* c, WORD bits, WORD width, EXEBITTEXT text) {
    EXESAVE* s = &c->st->save;
    for (WORD b = s->repeat; b < width; ++b) {
        if (!(bits & (1u << b)) || !text(c, bits, b, FALSE)) continue;
        text(c, bits, b, TRUE);
        if (b + 1 < width && (bits >> (b + 1))) {
            s->repeat = (WORD)(b + 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// "offset - " and the 32-bit offset of a table, then on a new line a count with its text.
void exe_ne_table(EXECTX* c, DWORD offset, WORD text, WORD count) {
    exe_text(c, 13116);
    exe_hex8(c, offset);
    if (!text) return;
    exe_linebreak(c);
    exe_text(c, text);
    exe_hex4(c, count);
}

// The name of an operating system by the target byte.
WORD exe_ne_system(BYTE target) {
    return target >= 1 && target <= 4 ? (WORD)(13105 + target) : 13110;
}

// The value of line e; TRUE when a bit list comes again.
BOOL exe_ne_value(EXECTX* c, SHORT e) {
    const EXENE* ne = &c->st->ne;
    DWORD base = c->st->mz.lfanew;
    switch (e) {
    case 1: exe_counted_string(c, base + ne->restab); break;
    case 2:
        exe_attr(c, SOATTR_BOLD, SOATTR_ON);
        exe_counted_string(c, ne->nrestab);
        exe_attr(c, SOATTR_BOLD, SOATTR_OFF);
        break;
    case 3: exe_text(c, exe_ne_system(ne->exetyp)); break;
    case 4: exe_hex4(c, ne->magic); break;
    case 5: exe_version(c, ne->ver, ne->rev); break;
    case 6: exe_hex8(c, ne->crc); break;
    case 7: exe_fmtnum(c, ne->autodata, 16, 1); break;
    case 8: exe_hex4(c, ne->heap); break;
    case 9: exe_hex4(c, ne->stack); break;
    case 10:
    case 11: {
        DWORD v = e == 10 ? ne->csip : ne->sssp;
        exe_fmtnum(c, HIWORD(v), 16, 1);
        exe_char(c, ':');
        exe_hex4(c, LOWORD(v));
        break;
    }
    case 12: return exe_ne_bits(c, ne->flagsothers, 8, exe_ne_other_text);
    case 13: exe_hex4(c, ne->fastload); break;
    case 14: exe_hex4(c, ne->fastlen); break;
    case 15: exe_version(c, HIBYTE(ne->expver), LOBYTE(ne->expver)); break;
    case 16: exe_ne_table(c, base + ne->enttab, 13117, ne->cbenttab); break;
    case 17: exe_ne_table(c, base + ne->segtab, 13119, ne->cseg); break;
    case 18: exe_ne_table(c, base + ne->rsrctab, 13120, ne->cres); break;
    case 19: exe_ne_table(c, base + ne->restab, 0, 0); break;
    case 20: exe_ne_table(c, base + ne->modtab, 13119, ne->cmod); break;
    case 21: exe_ne_table(c, base + ne->imptab, 0, 0); break;
    case 22: exe_ne_table(c, ne->nrestab, 13117, ne->cbnrestab); break;
    case 23: exe_dec(c, ne->cmovent); break;
    case 24:
        exe_dec(c, ne->align < 16 ? (WORD)(1u << ne->align) : 0);
        exe_text(c, 13121);
        break;
    case 25: return exe_ne_bits(c, ne->flags, 16, exe_ne_flag_text);
    default: break;
    }
    return FALSE;
}

} // namespace

// One line of the NE general section.
BOOL exe_ne_line(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    SHORT e = s->line;
    if (e >= k_ne_lines) {
        s->line = -1;
        return FALSE;
    }
    if (e == 0) {
        const WORD title[] = {(WORD)((st->ne.flags & 1) ? 13103 : 13104)};
        if (exe_title_block(c, title, 1)) return TRUE;
    } else if (e == 1) {
        exe_label(c, (st->ne.flags & 0x8000) ? 13105 : k_ne[1].label);
    } else if (e != 26) {
        exe_label(c, k_ne[e].label);
    }
    if (exe_ne_value(c, e)) return FALSE;
    if (e == 12 || e == 25) {
        s->repeat = 0;
        s->line = exe_follow(st, k_ne, e, exe_ne_skip);
        return FALSE;
    }
    exe_next_line(c, k_ne, exe_ne_skip);
    return FALSE;
}
