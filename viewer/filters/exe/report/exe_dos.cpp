// The DOS header section: the MZ header field by field, the memory the program needs, and for a
// file without a new header the title block in front of it. Every report ends with it.
#include "exe_private.h"

namespace {

const EXELINE k_dos[] = {
    {13500, 1, 1},  {13501, 1, 2},  {13502, 1, 3},  {13503, 1, 4},  {13504, 1, 5},  {13505, 1, 6},
    {13506, 1, 7},  {13507, 1, 8},  {13508, 1, 9},  {13509, 1, 10}, {13510, 1, 11}, {13511, 1, 12},
    {13512, 1, 13}, {13513, 1, 14}, {13514, 1, 15}, {13515, 4, 16}, {13516, 1, 17}, {13517, 1, -1},
};
const SHORT k_dos_lines = (SHORT)(sizeof k_dos / sizeof k_dos[0]);

// The reserved words and the new-header offset mean nothing without a new header.
BOOL exe_dos_skip(const EXEFILTERSTATE* st, SHORT line) {
    return !st->newFormat && (line == 15 || line == 16);
}

// Whether the file's new header is one whose own section carries the title: "NE", or "PE"
// followed by two zero bytes.
BOOL exe_titled_elsewhere(const EXEFILTERSTATE* st) {
    return st->ne.magic == 0x454E || (st->ne.magic == 0x4550 && st->ne.ver == 0 && st->ne.rev == 0);
}

// Kilobytes of memory the program needs: its image less the header, and the extra paragraphs it
// asks for at least, rounded up.
WORD exe_memory_needed(const EXEMZ* mz) {
    DWORD bytes = ((DWORD)mz->cp * 32 - mz->cparhdr + mz->minalloc) * 16;
    if (mz->cblp) bytes += (DWORD)mz->cblp - 512;
    return (WORD)((bytes + 1023) / 1024);
}

// The value of line e.
void exe_dos_value(EXECTX* c, SHORT e) {
    const EXEMZ* mz = &c->st->mz;
    switch (e) {
    case 2: exe_hex4(c, mz->cblp ? mz->cblp : 512); break;
    case 7:
        exe_hex4(c, mz->maxalloc);
        if (mz->maxalloc == 0) exe_text(c, 13102);
        break;
    case 15: {
        WORD r = c->st->save.repeat;
        for (WORD i = 0; i < 4; ++i) {
            if (i) exe_char(c, ' ');
            exe_hex4(c, mz->res[(4 * r + i) & 15]);
        }
        break;
    }
    case 16: exe_hex8(c, mz->lfanew); break;
    case 17:
        exe_dec(c, exe_memory_needed(mz));
        exe_char(c, 'K');
        break;
    default: exe_hex4(c, mz->*exe_mz_words[e - 1]); break;
    }
}

} // namespace

// One line of the DOS header section.
BOOL exe_dos_line(EXECTX* c) {
    EXESAVE* s = &c->st->save;
    SHORT e = s->line;
    if (e >= k_dos_lines) {
        s->line = -1;
        return FALSE;
    }
    if (e == 0) {
        if (!exe_titled_elsewhere(c->st)) {
            static const WORD title[] = {13100};
            if (exe_title_block(c, title, 1)) return TRUE;
        }
        exe_heading(c, k_dos[0].label);
    } else {
        exe_label(c, k_dos[e].label);
        exe_dos_value(c, e);
    }
    exe_next_line(c, k_dos, exe_dos_skip);
    return FALSE;
}
