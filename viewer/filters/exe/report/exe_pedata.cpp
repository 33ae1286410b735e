// The PE data sections: the step after the headers, the export directory with its list of names,
// the import descriptors with the names imported from each module, and a block per section. Each
// walk keeps its place in the save data and ends where its section of the file ends.
#include "exe_private.h"

namespace {

const EXELINE k_export[] = {
    {13586, 1, 1}, {13587, 1, 2}, {13588, 1, 3}, {13589, 1, 4},      {13590, 1, 5},
    {13591, 1, 6}, {13592, 1, 7}, {13593, 1, 8}, {EXET_BLANK, 1, 9}, {EXET_BLANK, 1, -1},
};
const SHORT k_export_lines = (SHORT)(sizeof k_export / sizeof k_export[0]);

const EXELINE k_section[] = {
    {13576, 1, 1}, {13577, 1, 2},  {13578, 1, 3},   {13579, 1, 4},
    {13580, 1, 5}, {13581, 1, 6},  {13582, 1, 7},   {13583, 1, 8},
    {13584, 1, 9}, {13585, 1, 10}, {13588, 32, 11}, {EXET_BLANK, 1, -1},
};
const SHORT k_section_lines = (SHORT)(sizeof k_section / sizeof k_section[0]);

// Texts of a section's characteristics by bit; 0 for bits without one.
const WORD k_section_bits[32] = {
    0, 0, 0, 0, 0, 13233, 13234, 13235, 0, 13236, 13237, 13238, 13239, 0,     0,     0,
    0, 0, 0, 0, 0, 0,     0,     0,     0, 13240, 13241, 13242, 13243, 13244, 13245, 13246,
};

// Reads count bytes (2, 4 or 8) of a little-endian value at a file offset; FALSE when the file
// ends first. Eight bytes give the low and the high double word.
BOOL exe_value_at(VWBUFREADER* r, DWORD offset, WORD count, DWORD* v) {
    BYTE b[8] = {};
    if (offset == EXE_NOWHERE || !exe_seek(r, offset)) return FALSE;
    if (vw_read_block(r, b, count) != count) return FALSE;
    v[0] = count == 2 ? kv_get16(b) : kv_get32(b);
    if (count == 8) v[1] = kv_get32(b + 4);
    return TRUE;
}

// How many entries of size bytes fit between a file offset and the end of the export section.
DWORD exe_export_room(const EXEFILTERSTATE* st, DWORD offset, DWORD size) {
    DWORD end = st->edataRaw + st->edataSize;
    return offset == EXE_NOWHERE || offset >= end ? 0 : (end - offset) / size;
}

// The names the export list can show: as many as the directory says, no more than its name
// pointers and ordinals that the export section holds.
DWORD exe_export_count(const EXEFILTERSTATE* st) {
    const EXEEXPORTDIR& d = st->exportDir;
    DWORD n = d.nnames;
    DWORD names = exe_export_room(st, d.names, 4);
    DWORD ordinals = exe_export_room(st, d.ordinals, 2);
    if (names < n) n = names;
    if (ordinals < n) n = ordinals;
    return n;
}

// One row of the export list: the name's ordinal, the address of the function it names, the
// name. FALSE, with nothing written, when the row's entries or its name lie outside the export
// section.
BOOL exe_export_row(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    const EXEEXPORTDIR& d = st->exportDir;
    DWORD ordinal = 0, rva = 0, address = 0, name = 0;
    if (!exe_value_at(c->r, s->cursorC, 2, &ordinal) || !exe_value_at(c->r, s->cursorB, 4, &rva) ||
        !exe_rva_edata(st, rva, 1, &name))
        return FALSE;
    BOOL known = ordinal < d.nfuncs && ordinal < exe_export_room(st, d.funcs, 4) &&
                 exe_value_at(c->r, d.funcs + 4 * ordinal, 4, &address);
    s->cursorC += 2;
    s->cursorB += 4;
    ++s->exportRow;
    exe_hex4(c, (WORD)ordinal);
    exe_tab(c);
    if (known) exe_hex8(c, address);
    exe_tab(c);
    exe_zstring(c, name);
    return TRUE;
}

// The exported-names line: on its first production the column headings (or the words that there
// are none); then one row a production, and an empty line when the list is done.
BOOL exe_export_list(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    s->state = EXESTATE_PEEXPORTLIST;
    exe_set_layout(c, s->state);
    if (s->exportRow == 0) {
        if (exe_part(c, 0) && exe_break(c)) return TRUE;
        if (exe_part(c, 1)) {
            s->exportCount = exe_export_count(st);
            if (s->exportCount == 0) {
                exe_text(c, 13228);
                s->line = 9;
                return FALSE;
            }
            static const WORD heads[] = {13229, 13230, 13172};
            for (WORD i = 0; i < 3; ++i) {
                if (i) exe_tab(c);
                exe_attr(c, SOATTR_UNDERLINE, SOATTR_ON);
                exe_text(c, heads[i]);
                exe_attr(c, SOATTR_UNDERLINE, SOATTR_OFF);
            }
            if (exe_break(c)) return TRUE;
        }
    }
    if (s->exportRow >= s->exportCount || !exe_export_row(c)) {
        s->exportCount = s->exportRow;
        s->line = 9;
    }
    return FALSE;
}

// The import descriptor of an index, when the import section holds it whole.
BOOL exe_import_desc(EXECTX* c, WORD index) {
    EXEFILTERSTATE* st = c->st;
    DWORD at = 0;
    BYTE b[EXE_IMPORTDESCSIZE];
    if (!exe_rva_idata(st, st->idataVA + (DWORD)EXE_IMPORTDESCSIZE * index, EXE_IMPORTDESCSIZE,
                       &at) ||
        exe_build.ReadRecord(c->r, at, b, EXE_IMPORTDESCSIZE) != EXE_IMPORTDESCSIZE)
        return FALSE;
    EXEIMPORTDESC& d = st->importDesc;
    d.lookup = kv_get32(b);
    d.timestamp = kv_get32(b + 4);
    d.forwarder = kv_get32(b + 8);
    d.name = kv_get32(b + 12);
    d.firstThunk = kv_get32(b + 16);
    return TRUE;
}

// The first line of an import descriptor: the section's heading before the first, then the
// descriptor; the section ends at the empty descriptor, or at one the import section does not
// hold or whose addresses lie outside it.
BOOL exe_import_start(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    BOOL read = FALSE;
    if (exe_part(c, 0)) {
        exe_indents(c, 0, 0, 0);
        if (s->importIndex == 0) exe_heading(c, 13594);
        read = exe_import_desc(c, s->importIndex++);
        if (exe_build.wFlags & EXEB_IMPORTBREAK) {
            if (exe_break(c)) return TRUE;
            exe_indents(c, 720, 0, 720);
        }
    }
    if (!read) read = exe_import_desc(c, (WORD)(s->importIndex - 1));
    const EXEIMPORTDESC& d = st->importDesc;
    DWORD lookup = 0, name = 0;
    if (!read || (d.firstThunk == 0 && d.name == 0) || !exe_rva_idata(st, d.lookup, 4, &lookup) ||
        !exe_rva_idata(st, d.name, 1, &name)) {
        s->line = -1;
        return FALSE;
    }
    s->cursorA = lookup;
    s->cursorB = name;
    s->line = 1;
    return FALSE;
}

// One imported function of the current module: its hint and its name. The module's list ends
// at the zero entry, at an import by ordinal, or at an entry or a name outside the import
// section.
void exe_import_row(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    WORD size = st->pe.wide ? 8 : 4;
    DWORD entry[2] = {0, 0};
    DWORD at = 0, hint = 0;
    exe_set_layout(c, EXESTATE_PEIMPORTS);
    DWORD end = st->idataRaw + st->idataSize;
    BOOL read =
        s->cursorA < end && size <= end - s->cursorA && exe_value_at(c->r, s->cursorA, size, entry);
    s->exportCount = entry[0];
    DWORD flags = st->pe.wide ? entry[1] : entry[0];
    if (!read || entry[0] == 0 || (flags & 0x80000000u) || !exe_rva_idata(st, entry[0], 2, &at) ||
        !exe_value_at(c->r, at, 2, &hint)) {
        s->line = 0;
        return;
    }
    s->cursorA += size;
    exe_hex4(c, (WORD)hint);
    exe_tab(c);
    exe_zstring(c, at + 2);
}

} // namespace

// The step after the headers: nothing is written; the sections holding the export and import
// data were found when the file was opened.
BOOL exe_pescan_line(EXECTX* c) {
    EXESAVE* s = &c->st->save;
    s->state = EXESTATE_PEEXPORTS;
    s->line = 0;
    s->sectionIndex = 0;
    return FALSE;
}

// One line of the export section.
BOOL exe_peexport_line(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    SHORT e = s->line;
    if (e >= k_export_lines) {
        s->line = -1;
        return FALSE;
    }
    const EXEEXPORTDIR& d = st->exportDir;
    switch (e) {
    case 0:
        if ((st->edataVA == 0 && st->edataRaw == 0) || !st->exportDirRead) {
            s->state = EXESTATE_PEIMPORTS;
            s->line = 0;
            return FALSE;
        }
        exe_heading(c, k_export[0].label);
        s->cursorA = d.funcs;
        s->cursorB = d.names;
        s->cursorC = d.ordinals;
        s->exportRow = 0;
        break;
    case 8: return exe_export_list(c);
    default:
        exe_label(c, k_export[e].label);
        switch (e) {
        case 1: exe_zstring(c, d.name); break;
        case 2: exe_hex8(c, d.characteristics); break;
        case 3: exe_hex8(c, d.timestamp); break;
        case 4: exe_version(c, d.major, d.minor); break;
        case 5: exe_hex8(c, d.base); break;
        case 6: exe_hex8(c, d.nfuncs); break;
        case 7: exe_hex8(c, d.nnames); break;
        case 9: s->state = EXESTATE_PEEXPORTS; break;
        default: break;
        }
        break;
    }
    s->repeat = 0;
    s->line = k_export[e].next;
    return FALSE;
}

// One line of the import section.
BOOL exe_peimport_line(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    if (st->idataVA == 0 && st->idataRaw == 0) {
        s->state = EXESTATE_DOSHEADER;
        s->line = 0;
        return FALSE;
    }
    switch (s->line) {
    case 0: return exe_import_start(c);
    case 1:
        if (!(exe_build.wFlags & EXEB_IMPORTBREAK)) exe_indents(c, 720, 0, 720);
        exe_zstring(c, s->cursorB);
        s->line = 2;
        return FALSE;
    case 2:
        if (exe_part(c, 0)) {
            s->exportCount = 0;
            exe_attr(c, SOATTR_UNDERLINE, SOATTR_ON);
            exe_text(c, 13229);
            exe_attr(c, SOATTR_UNDERLINE, SOATTR_OFF);
            exe_tab(c);
            exe_attr(c, SOATTR_UNDERLINE, SOATTR_ON);
            exe_text(c, 13232);
            exe_attr(c, SOATTR_UNDERLINE, SOATTR_OFF);
            exe_tab(c);
            if (exe_break(c)) return TRUE;
        }
        s->line = 3;
        return FALSE;
    case 3: exe_import_row(c); return FALSE;
    default: s->line = -1; return FALSE;
    }
}

// One line of a section block; the block of the first section opens with the heading.
BOOL exe_pesection_line(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    SHORT e = s->line;
    if (e >= k_section_lines) {
        s->line = -1;
        return FALSE;
    }
    const EXESECTION& sec = st->section;
    if (e == 0) {
        if (s->sectionIndex >= s->sectionCount || !exe_read_section(c, s->sectionIndex)) {
            s->state = EXESTATE_DOSHEADER;
            s->line = 0;
            return FALSE;
        }
        if (s->sectionIndex == 0) exe_heading(c, k_section[0].label);
    } else {
        exe_label(c, k_section[e].label);
        switch (e) {
        case 1:
            for (int i = 0; i < 8 && sec.name[i]; ++i) exe_char(c, sec.name[i]);
            break;
        case 2: exe_hex8(c, sec.vsize); break;
        case 3: exe_hex8(c, sec.va); break;
        case 4: exe_hex8(c, sec.rawSize); break;
        case 5: exe_hex8(c, sec.rawPtr); break;
        case 6: exe_hex8(c, sec.relocPtr); break;
        case 7: exe_hex8(c, sec.linePtr); break;
        case 8: exe_hex4(c, sec.nrelocs); break;
        case 9: exe_hex4(c, sec.nlines); break;
        case 10:
            if (!exe_bit_texts(c, sec.characteristics, k_section_bits, 32))
                exe_hex8(c, sec.characteristics);
            break;
        default: break;
        }
    }
    s->repeat = 0;
    s->line = k_section[e].next;
    return FALSE;
}
