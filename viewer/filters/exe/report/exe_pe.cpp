// The PE headers section: the title block of a 32-bit or 64-bit Windows program or library, the
// file header with the texts of its machine and characteristics, the optional header with its
// subsystem, DLL and loader texts, and the data directories that are present.
#include "exe_private.h"

namespace {

const EXELINE k_pe[] = {
    {13543, 1, 1},          {13501, 1, 2},       {13544, 1, 3},  {13545, 1, 4},  {13589, 1, 5},
    {13546, 1, 6},          {13547, 1, 7},       {13548, 1, 8},  {13588, 16, 9}, {13549, 1, 10},
    {EXET_PELINKER, 1, 11}, {13551, 1, 12},      {13552, 1, 13}, {13553, 1, 14}, {13554, 1, 15},
    {13555, 1, 16},         {13556, 1, 17},      {13557, 1, 18}, {13558, 1, 19}, {13559, 1, 20},
    {13560, 1, 21},         {13561, 1, 22},      {13562, 1, 23}, {13563, 1, 24}, {13564, 1, 25},
    {13565, 1, 26},         {13523, 1, 27},      {13567, 1, 28}, {13568, 4, 29}, {13569, 1, 30},
    {13570, 1, 31},         {13571, 1, 32},      {13572, 1, 33}, {13573, 2, 34}, {13574, 1, 35},
    {13575, 1, 36},         {EXET_BLANK, 1, -1},
};
const SHORT k_pe_lines = (SHORT)(sizeof k_pe / sizeof k_pe[0]);

// A PE32+ header has no base of data.
BOOL exe_pe_skip(const EXEFILTERSTATE* st, SHORT line) {
    return line == 16 && st->pe.wide;
}

// Texts of the file header's characteristics by bit; 0 for bits without one.
const WORD k_file_bits[16] = {13181, 13182, 13183, 13184, 0,     0,     13185, 13186,
                              13187, 13188, 0,     0,     13189, 13190, 0,     13191};

// The labels of the data directories shown: a first line of its own (0 for none), the address
// and the size.
const WORD k_dirs[11][3] = {
    {0, 13203, 13204}, {0, 13205, 13206},     {13207, 13208, 13209}, {0, 13210, 13211},
    {0, 13212, 13213}, {13214, 13208, 13215}, {0, 13216, 13217},     {0, 13218, 13219},
    {0, 13220, 13221}, {0, 13222, 13223},     {0, 13224, 13225},
};

// The text of a machine, 0 for one the report has none for.
WORD exe_machine_text(WORD machine) {
    switch (machine) {
    case 0: return 13110;
    case 0x14D: return 13177;
    case 0x14C: return 13178;
    case 0x162: return 13179;
    case 0x184: return 13180;
    default: return 0;
    }
}

// The text of a subsystem.
WORD exe_subsystem_text(WORD subsystem) {
    switch (subsystem) {
    case 1: return 13193;
    case 2: return 13194;
    case 3: return 13195;
    case 5: return 13196;
    case 7: return 13197;
    default: return 13192;
    }
}

// A value of four bytes in PE32 and eight in PE32+, in as many hexadecimal digits.
void exe_wide_hex(EXECTX* c, const DWORD* v) {
    if (c->st->pe.wide) exe_hex8(c, v[1]);
    exe_hex8(c, v[0]);
}

// The data directories 0 to 10 that have an address: an address line and a size line, each a
// paragraph, with a line of its own before the resource and relocation directories.
BOOL exe_directories(EXECTX* c) {
    WORD k = 0;
    for (int d = 0; d < 11; ++d) {
        const DWORD* dir = c->st->pe.dirs[d];
        if (!dir[0]) continue;
        if (k_dirs[d][0]) {
            if (exe_part(c, k)) {
                exe_label(c, k_dirs[d][0]);
                if (exe_break(c)) return TRUE;
            }
            ++k;
        }
        for (int i = 0; i < 2; ++i, ++k) {
            if (!exe_part(c, k)) continue;
            exe_label(c, k_dirs[d][1 + i]);
            exe_hex8(c, dir[i]);
            if (exe_break(c)) return TRUE;
        }
    }
    return FALSE;
}

// The value of line e.
void exe_pe_value(EXECTX* c, SHORT e) {
    static const WORD k_dll_bits[4] = {13198, 13199, 13200, 13199};
    static const WORD k_loader_bits[2] = {13201, 13202};
    const EXEPE* pe = &c->st->pe;
    switch (e) {
    case 1: exe_hex8(c, pe->signature); break;
    case 2:
        if (WORD t = exe_machine_text(pe->machine)) exe_text(c, t);
        break;
    case 3: exe_hex4(c, pe->sections); break;
    case 4: exe_hex8(c, pe->timestamp); break;
    case 5: exe_hex8(c, pe->symbols); break;
    case 6: exe_hex8(c, pe->nsymbols); break;
    case 7: exe_hex4(c, pe->optsize); break;
    case 8: exe_bit_texts(c, pe->characteristics, k_file_bits, 16); break;
    case 9: exe_hex4(c, pe->magic); break;
    case 10: exe_version(c, pe->linkerMajor, pe->linkerMinor); break;
    case 11: exe_hex8(c, pe->code); break;
    case 12: exe_hex8(c, pe->idata); break;
    case 13: exe_hex8(c, pe->udata); break;
    case 14: exe_hex8(c, pe->entry); break;
    case 15: exe_hex8(c, pe->baseCode); break;
    case 16: exe_hex8(c, pe->baseData); break;
    case 17: exe_wide_hex(c, pe->imageBase); break;
    case 18: exe_hex8(c, pe->sectionAlign); break;
    case 19: exe_hex8(c, pe->fileAlign); break;
    case 20: exe_version(c, pe->osMajor, pe->osMinor); break;
    case 21: exe_version(c, pe->imageMajor, pe->imageMinor); break;
    case 22: exe_version(c, pe->subMajor, pe->subMinor); break;
    case 23: exe_hex8(c, pe->reserved1); break;
    case 24: exe_hex8(c, pe->imageSize); break;
    case 25: exe_hex8(c, pe->headersSize); break;
    case 26: exe_hex8(c, pe->checksum); break;
    case 27: exe_text(c, exe_subsystem_text(pe->subsystem)); break;
    case 28:
        if (!exe_bit_texts(c, pe->dllChars, k_dll_bits, 4)) exe_fmtnum(c, pe->dllChars, 10, 4);
        break;
    case 29: exe_wide_hex(c, pe->stackReserve); break;
    case 30: exe_wide_hex(c, pe->stackCommit); break;
    case 31: exe_wide_hex(c, pe->heapReserve); break;
    case 32: exe_wide_hex(c, pe->heapCommit); break;
    case 33:
        if (!exe_bit_texts(c, pe->loaderFlags, k_loader_bits, 2)) exe_hex8(c, pe->loaderFlags);
        break;
    case 34: exe_hex8(c, pe->rvaCount); break;
    default: break;
    }
}

} // namespace

// One line of the PE headers section; the line of the optional header's magic opens that
// header with its own heading.
BOOL exe_pe_line(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    SHORT e = s->line;
    if (e >= k_pe_lines) {
        s->line = -1;
        return FALSE;
    }
    if (e == 0) {
        static const WORD dll[] = {EXET_PETITLEDLL, 13103};
        static const WORD program[] = {EXET_PETITLE};
        BOOL isdll = (st->pe.characteristics & 0x2000) != 0;
        if (exe_title_block(c, isdll ? dll : program, isdll ? 2 : 1)) return TRUE;
        exe_heading(c, k_pe[0].label);
    } else if (e == 9) {
        for (WORD k = 0; k < 3; ++k) {
            if (!exe_part(c, k)) continue;
            if (k == 2) exe_heading(c, 13176);
            if (exe_break(c)) return TRUE;
        }
        exe_label(c, k_pe[e].label);
    } else if (e == 35) {
        if (exe_directories(c)) return TRUE;
    } else {
        exe_label(c, k_pe[e].label);
    }
    exe_pe_value(c, e);
    s->repeat = 0;
    s->line = exe_follow(st, k_pe, e, exe_pe_skip);
    return FALSE;
}
