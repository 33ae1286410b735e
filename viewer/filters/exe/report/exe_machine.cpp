// The report machine: one text section, read a report line at a time, each line ending with a
// paragraph break that may end the chunk; the choice of the section that follows a finished one;
// and how a table-driven line hands over to the next.
#include "exe_private.h"

namespace {

// The line producer of each report section.
const EXELINERTN k_lines[EXESTATE_COUNT] = {
    nullptr,           exe_dos_line,      exe_ne_line,        exe_neseg_line,  exe_nenames_line,
    exe_nenames_line,  exe_nemodref_line, exe_pe_line,        exe_pescan_line, exe_peexport_line,
    exe_peexport_line, exe_peimport_line, exe_pesection_line,
};

// The section after a finished one, and its first line. The NE tables are read from where the
// transition puts the reader; a table outside the file ends at its first row.
void exe_transition(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    s->repeat = 0;
    s->part = 0;
    switch (s->state) {
    case EXESTATE_DOSHEADER:
        s->state = EXESTATE_DONE;
        s->line = -1;
        c->kind = SOBRK_EOF;
        break;
    case EXESTATE_NEGENERAL:
        s->state = EXESTATE_NESEGMENTS;
        s->line = 0;
        exe_seek(c->r, st->mz.lfanew + st->ne.segtab);
        break;
    case EXESTATE_NESEGMENTS:
        s->state = EXESTATE_NERESNAMES;
        s->line = 0;
        exe_seek(c->r, st->mz.lfanew + st->ne.restab);
        break;
    case EXESTATE_NERESNAMES:
        s->state = EXESTATE_NENONRESNAMES;
        s->line = 3;
        exe_seek(c->r, st->ne.nrestab);
        break;
    case EXESTATE_NENONRESNAMES:
        s->state = EXESTATE_NEMODREFS;
        s->line = 0;
        break;
    case EXESTATE_PEHEADERS:
        s->state = EXESTATE_PESCAN;
        s->line = 0;
        break;
    case EXESTATE_PESCAN:
    case EXESTATE_PEEXPORTS:
    case EXESTATE_PEEXPORTLIST:
        s->state = s->state == EXESTATE_PESCAN ? EXESTATE_PEEXPORTS : EXESTATE_PEIMPORTS;
        s->line = 0;
        break;
    case EXESTATE_PEIMPORTS:
        s->state = EXESTATE_PESECTIONS;
        s->line = 0;
        s->sectionIndex = 0;
        break;
    case EXESTATE_PESECTIONS:
        s->line = 0;
        if (s->sectionIndex + 1 < s->sectionCount)
            ++s->sectionIndex;
        else
            s->state = EXESTATE_DOSHEADER;
        break;
    case EXESTATE_NEMODREFS:
        s->state = EXESTATE_DOSHEADER;
        s->line = 0;
        break;
    default:
        s->state = EXESTATE_DONE;
        s->line = -1;
        c->kind = SOBRK_EOF;
        break;
    }
}

} // namespace

// The line that follows entry e: lines the skip rule passes over are followed on at once.
SHORT exe_follow(const EXEFILTERSTATE* st, const EXELINE* table, SHORT e, EXESKIPRTN skip) {
    SHORT next = table[e].next;
    while (next >= 0 && skip && skip(st, next)) next = table[next].next;
    return next;
}

// The end of a table-driven line: the line is produced again until it has been produced count
// times, then the next line follows.
void exe_next_line(EXECTX* c, const EXELINE* table, EXESKIPRTN skip) {
    EXESAVE* s = &c->st->save;
    SHORT e = s->line;
    if (++s->repeat < table[e].count) return;
    s->repeat = 0;
    s->line = exe_follow(c->st, table, e, skip);
}

// The file is one text section with the chunker's default name.
SHORT exe_section(VWHFILE, void* state) {
    so_call<SO_PUTSECTIONTYPE>(vw_so(state), SOSECT_TEXT);
    return 0;
}

// The reading position is never saved: every section finds its place from the save data.
SHORT exe_tell(VWHFILE, void*) {
    return 0;
}

// Writes report lines until the chunk is full or the report ends: each line is followed by a
// paragraph break, the last one by the end of the file.
SHORT exe_read(VWHFILE hFile, void* state) {
    EXEFILTERSTATE* st = (EXEFILTERSTATE*)state;
    EXECTX c = {st, vw_so(st), (VWBUFREADER*)hFile, SOBRK_PARA, 0};
    if (!c.r) return -1;
    EXESAVE* s = &st->save;
    exe_set_layout(&c, s->state);
    for (;;) {
        if (s->line == -1) {
            exe_transition(&c);
            exe_set_layout(&c, s->state);
        }
        EXELINERTN line = s->state < EXESTATE_COUNT ? k_lines[s->state] : nullptr;
        c.start = s->part;
        if (line && s->line >= 0 && line(&c)) return 0;
        if (!line || s->line < -1) s->line = -1;
        s->part = 0;
        if (so_call<SO_PUTBREAK>(c.so, c.kind, 0)) return 0;
    }
}
