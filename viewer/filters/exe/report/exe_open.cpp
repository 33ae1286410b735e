// Opening an executable: the MZ header, the new header (NE or PE), the PE headers with the
// sections that hold the export and import data; the reading helpers every section uses (seeks
// inside the file, counted and zero-terminated names, PE addresses turned into file offsets);
// and the restart that puts the reader back for the section a chunk begins in.
#include <cstring>
#include "exe_private.h"

WORD EXEMZ::*const exe_mz_words[14] = {
    &EXEMZ::magic,    &EXEMZ::cblp,     &EXEMZ::cp,     &EXEMZ::crlc, &EXEMZ::cparhdr,
    &EXEMZ::minalloc, &EXEMZ::maxalloc, &EXEMZ::ss,     &EXEMZ::sp,   &EXEMZ::csum,
    &EXEMZ::ip,       &EXEMZ::cs,       &EXEMZ::lfarlc, &EXEMZ::ovno,
};

namespace {

// The MZ header from its bytes.
void exe_parse_mz(const BYTE* b, EXEMZ* mz) {
    for (int i = 0; i < 14; ++i) mz->*exe_mz_words[i] = kv_get16(b + 2 * i);
    for (int i = 0; i < 16; ++i) mz->res[i] = kv_get16(b + 28 + 2 * i);
    mz->lfanew = kv_get32(b + 60);
}

// The NE header from its bytes.
void exe_parse_ne(const BYTE* b, EXENE* ne) {
    ne->magic = kv_get16(b);
    ne->ver = b[2];
    ne->rev = b[3];
    ne->enttab = kv_get16(b + 4);
    ne->cbenttab = kv_get16(b + 6);
    ne->crc = kv_get32(b + 8);
    ne->flags = kv_get16(b + 12);
    ne->autodata = kv_get16(b + 14);
    ne->heap = kv_get16(b + 16);
    ne->stack = kv_get16(b + 18);
    ne->csip = kv_get32(b + 20);
    ne->sssp = kv_get32(b + 24);
    ne->cseg = kv_get16(b + 28);
    ne->cmod = kv_get16(b + 30);
    ne->cbnrestab = kv_get16(b + 32);
    ne->segtab = kv_get16(b + 34);
    ne->rsrctab = kv_get16(b + 36);
    ne->restab = kv_get16(b + 38);
    ne->modtab = kv_get16(b + 40);
    ne->imptab = kv_get16(b + 42);
    ne->nrestab = kv_get32(b + 44);
    ne->cmovent = kv_get16(b + 48);
    ne->align = kv_get16(b + 50);
    ne->cres = kv_get16(b + 52);
    ne->exetyp = b[54];
    ne->flagsothers = b[55];
    ne->fastload = kv_get16(b + 56);
    ne->fastlen = kv_get16(b + 58);
    ne->swaparea = kv_get16(b + 60);
    ne->expver = kv_get16(b + 62);
}

// A value of the optional header that is 4 bytes in PE32 and 8 in PE32+; p moves past it.
void exe_wide_value(const BYTE*& p, BOOL wide, DWORD* v) {
    v[0] = kv_get32(p);
    v[1] = wide ? kv_get32(p + 4) : 0;
    p += wide ? 8 : 4;
}

// The PE signature, file header and optional header from their bytes.
void exe_parse_pe(const BYTE* b, EXEPE* pe) {
    pe->signature = kv_get32(b);
    pe->machine = kv_get16(b + 4);
    pe->sections = kv_get16(b + 6);
    pe->timestamp = kv_get32(b + 8);
    pe->symbols = kv_get32(b + 12);
    pe->nsymbols = kv_get32(b + 16);
    pe->optsize = kv_get16(b + 20);
    pe->characteristics = kv_get16(b + 22);
    pe->magic = kv_get16(b + 24);
    pe->wide = pe->magic == EXE_PEMAGIC_WIDE;
    pe->linkerMajor = b[26];
    pe->linkerMinor = b[27];
    pe->code = kv_get32(b + 28);
    pe->idata = kv_get32(b + 32);
    pe->udata = kv_get32(b + 36);
    pe->entry = kv_get32(b + 40);
    pe->baseCode = kv_get32(b + 44);
    const BYTE* p = b + 48;
    if (!pe->wide) {
        pe->baseData = kv_get32(p);
        p += 4;
    }
    exe_wide_value(p, pe->wide, pe->imageBase);
    pe->sectionAlign = kv_get32(p);
    pe->fileAlign = kv_get32(p + 4);
    pe->osMajor = kv_get16(p + 8);
    pe->osMinor = kv_get16(p + 10);
    pe->imageMajor = kv_get16(p + 12);
    pe->imageMinor = kv_get16(p + 14);
    pe->subMajor = kv_get16(p + 16);
    pe->subMinor = kv_get16(p + 18);
    pe->reserved1 = kv_get32(p + 20);
    pe->imageSize = kv_get32(p + 24);
    pe->headersSize = kv_get32(p + 28);
    pe->checksum = kv_get32(p + 32);
    pe->subsystem = kv_get16(p + 36);
    pe->dllChars = kv_get16(p + 38);
    p += 40;
    exe_wide_value(p, pe->wide, pe->stackReserve);
    exe_wide_value(p, pe->wide, pe->stackCommit);
    exe_wide_value(p, pe->wide, pe->heapReserve);
    exe_wide_value(p, pe->wide, pe->heapCommit);
    pe->loaderFlags = kv_get32(p);
    pe->rvaCount = kv_get32(p + 4);
    p += 8;
    for (int k = 0; k < EXE_PEDIRS; ++k) {
        pe->dirs[k][0] = kv_get32(p + 8 * k);
        pe->dirs[k][1] = kv_get32(p + 8 * k + 4);
    }
}

// The new header: none when the relocation table or the new-header offset lies inside the MZ
// header, or when the 64 bytes there cannot be read whole; else it must be "NE" or "PE".
BOOL exe_read_new_header(VWBUFREADER* r, EXEFILTERSTATE* st) {
    if (st->mz.lfarlc < EXE_MZSIZE || (HIWORD(st->mz.lfanew) == 0 && LOWORD(st->mz.lfanew) < 64))
        return FALSE;
    BYTE b[EXE_NESIZE] = {};
    if (exe_build.ReadRecord(r, st->mz.lfanew, b, EXE_NESIZE) != EXE_NESIZE) return FALSE;
    exe_parse_ne(b, &st->ne);
    return st->ne.magic == 0x454E || st->ne.magic == 0x4550;
}

// The PE headers at the new header, PE32 or PE32+; FALSE when the file ends inside them. The
// section table follows the optional header, as long as the file header says it is.
BOOL exe_read_pe_headers(VWBUFREADER* r, EXEFILTERSTATE* st) {
    BYTE b[EXE_PEWIDESIZE] = {};
    WORD got = exe_build.ReadRecord(r, st->mz.lfanew, b, EXE_PEWIDESIZE);
    if (got < EXE_PESIZE) return FALSE;
    exe_parse_pe(b, &st->pe);
    if (st->pe.wide && got < EXE_PEWIDESIZE) return FALSE;
    st->save.sectionTablePos = st->mz.lfanew + 24 + st->pe.optsize;
    return TRUE;
}

// The raw bytes of a section that the file holds.
DWORD exe_raw_extent(const EXEFILTERSTATE* st, DWORD raw, DWORD size) {
    if (raw >= st->fileSize) return 0;
    return size < st->fileSize - raw ? size : st->fileSize - raw;
}

// Finds the sections named ".edata" and ".idata" (a later one of a name replaces an earlier
// one). Done at the open, so that a chunk rebuilt on its own knows them too.
void exe_scan_sections(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    for (WORD k = 0; k < st->save.sectionCount; ++k) {
        if (!exe_read_section(c, k)) break;
        const EXESECTION& s = st->section;
        if (memcmp(s.name, ".edata\0", 7) == 0) {
            st->edataVA = s.va;
            st->edataRaw = s.rawPtr;
            st->edataSize = exe_raw_extent(st, s.rawPtr, s.rawSize);
        } else if (memcmp(s.name, ".idata\0", 7) == 0) {
            st->idataVA = s.va;
            st->idataRaw = s.rawPtr;
            st->idataSize = exe_raw_extent(st, s.rawPtr, s.rawSize);
        }
    }
    memset(&st->section, 0, sizeof st->section);
}

// The file offset of an export address, or EXE_NOWHERE when the export section does not hold
// size bytes there.
DWORD exe_export_offset(const EXEFILTERSTATE* st, DWORD rva, DWORD size) {
    DWORD off = EXE_NOWHERE;
    return exe_rva_edata(st, rva, size, &off) ? off : EXE_NOWHERE;
}

// The export directory at the start of the export section, its name and arrays turned into
// file offsets.
void exe_read_export_dir(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    BYTE b[EXE_EXPORTDIRSIZE] = {};
    if (st->edataSize < EXE_EXPORTDIRSIZE ||
        exe_build.ReadRecord(c->r, st->edataRaw, b, EXE_EXPORTDIRSIZE) != EXE_EXPORTDIRSIZE)
        return;
    EXEEXPORTDIR& d = st->exportDir;
    d.characteristics = kv_get32(b);
    d.timestamp = kv_get32(b + 4);
    d.major = kv_get16(b + 8);
    d.minor = kv_get16(b + 10);
    d.base = kv_get32(b + 16);
    d.nfuncs = kv_get32(b + 20);
    d.nnames = kv_get32(b + EXE_EXPORTNAMESAT);
    d.name = exe_export_offset(st, kv_get32(b + 12), 1);
    d.funcs = exe_export_offset(st, kv_get32(b + 28), 4);
    d.names = exe_export_offset(st, kv_get32(b + 32), 4);
    d.ordinals = exe_export_offset(st, kv_get32(b + 36), 2);
    st->exportDirRead = TRUE;
}

// Whether rva lies in a section of virtual address va whose raw bytes (size of them in the file)
// hold need bytes from there on; the file offset then.
BOOL exe_rva_in(DWORD va, DWORD raw, DWORD extent, DWORD rva, DWORD need, DWORD* offset) {
    if (rva < va || rva - va >= extent || need > extent - (rva - va)) return FALSE;
    *offset = rva - va + raw;
    return TRUE;
}

} // namespace

// Moves the reader to a file offset; FALSE when the offset lies past the file or the move fails,
// and then every read there meets the end of the data.
BOOL exe_seek(VWBUFREADER* r, DWORD offset) {
    DWORD size = vw_file_size(r);
    if (size != VWREC_NONE && offset > size) offset = size;
    BOOL inside = size == VWREC_NONE || offset < size;
    return VWIOBUFSEEK(r, (LONG)offset, IOSEEK_SET) == 0 && inside;
}

// A name of a length byte and its characters at a file offset; nothing for a length of 0 or a
// place past the file; a name the file cuts short as far as it goes. Answers the length byte.
WORD exe_counted_string(EXECTX* c, DWORD offset) {
    if (!exe_seek(c->r, offset)) return 0;
    int n = VWIOGETC(c->r);
    if (n <= 0) return 0;
    for (int i = 0; i < n; ++i) {
        int ch = VWIOGETC(c->r);
        if (ch < 0) break;
        exe_char(c, (WORD)ch);
    }
    return (WORD)n;
}

// A zero-terminated name at a file offset: at most 255 characters, up to a zero byte, a byte
// 0xFF or the end of the file.
void exe_zstring(EXECTX* c, DWORD offset) {
    if (offset == EXE_NOWHERE || !exe_seek(c->r, offset)) return;
    for (int i = 0; i < 255; ++i) {
        int ch = VWIOGETC(c->r);
        if (ch <= 0 || ch == 0xFF) break;
        exe_char(c, (WORD)ch);
    }
}

// Reads section header k of the PE section table; FALSE when the file does not hold it whole.
BOOL exe_read_section(EXECTX* c, WORD k) {
    BYTE b[EXE_SECTIONSIZE] = {};
    DWORD at = c->st->save.sectionTablePos + (DWORD)EXE_SECTIONSIZE * k;
    if (exe_build.ReadRecord(c->r, at, b, EXE_SECTIONSIZE) != EXE_SECTIONSIZE) return FALSE;
    EXESECTION& s = c->st->section;
    memcpy(s.name, b, 8);
    s.vsize = kv_get32(b + 8);
    s.va = kv_get32(b + 12);
    s.rawSize = kv_get32(b + 16);
    s.rawPtr = kv_get32(b + 20);
    s.relocPtr = kv_get32(b + 24);
    s.linePtr = kv_get32(b + 28);
    s.nrelocs = kv_get16(b + 32);
    s.nlines = kv_get16(b + 34);
    s.characteristics = kv_get32(b + 36);
    return TRUE;
}

// The file offset of an address inside the export section, when the file holds size bytes
// there.
BOOL exe_rva_edata(const EXEFILTERSTATE* st, DWORD rva, DWORD size, DWORD* offset) {
    return exe_rva_in(st->edataVA, st->edataRaw, st->edataSize, rva, size, offset);
}

// The same inside the import section.
BOOL exe_rva_idata(const EXEFILTERSTATE* st, DWORD rva, DWORD size, DWORD* offset) {
    return exe_rva_in(st->idataVA, st->idataRaw, st->idataSize, rva, size, offset);
}

// Reads the headers and picks the first section of the report. Every file is accepted: one that
// is not a program of a kind the report knows shows its first bytes as a DOS header.
SHORT exe_open(VWHFILE hFile, WORD, LPCSTR, VWFILTERINFO* info, void* state) {
    EXEFILTERSTATE* st = (EXEFILTERSTATE*)state;
    memset(st, 0, sizeof *st);
    if (info) {
        info->wClass = VWCLASS_DOCUMENT;
        info->wCharset = VWCHARSET_PC;
    }
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    if (!r) return VWERR_NOMEMORY;
    EXECTX c = {st, vw_so(st), r, SOBRK_PARA, 0};
    DWORD size = vw_file_size(r);
    st->fileSize = size == VWREC_NONE ? EXE_NOWHERE : size;
    BYTE b[EXE_MZSIZE] = {};
    WORD got = exe_build.ReadRecord(r, 0, b, EXE_MZSIZE);
    exe_parse_mz(b, &st->mz);
    st->save.state = EXESTATE_DOSHEADER;
    if (got == EXE_MZSIZE && st->mz.magic == 0x5A4D && exe_read_new_header(r, st)) {
        if (st->ne.magic == 0x454E) {
            st->newFormat = 1;
            st->save.state = EXESTATE_NEGENERAL;
        } else if (exe_read_pe_headers(r, st)) {
            st->newFormat = 1;
            st->save.state = EXESTATE_PEHEADERS;
            DWORD table = st->save.sectionTablePos;
            DWORD room = table < st->fileSize ? (st->fileSize - table) / EXE_SECTIONSIZE : 0;
            st->save.sectionCount = (WORD)(st->pe.sections < room ? st->pe.sections : room);
            exe_scan_sections(&c);
            if (st->edataVA || st->edataRaw) exe_read_export_dir(&c);
        }
        if (st->newFormat) st->showExpectedVersion = (st->ne.exetyp & 2) ? 1 : 0;
    }
    st->save.line = 0;
    return VWERR_OK;
}

// Puts the reader back where the restored section reads on: the start of an NE table, the
// segment row, or the name-table entry after those already listed; and reads again the PE
// section header a section block shows. A name table that no longer holds the entries listed
// before gives up the file.
SHORT exe_seek_restart(VWHFILE hFile, void* state) {
    EXEFILTERSTATE* st = (EXEFILTERSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    EXESAVE* s = &st->save;
    if (!r || s->line == -1) return 0;
    EXECTX c = {st, vw_so(st), r, SOBRK_PARA, 0};
    switch (s->state) {
    case EXESTATE_NESEGMENTS:
        exe_seek(r, st->mz.lfanew + st->ne.segtab + (s->line == 2 ? 8u * s->repeat : 0u));
        return 0;
    case EXESTATE_NERESNAMES:
    case EXESTATE_NENONRESNAMES: {
        DWORD at = s->state == EXESTATE_NERESNAMES ? st->mz.lfanew + st->ne.restab : st->ne.nrestab;
        exe_seek(r, at);
        if (s->line != 2) return 0;
        for (WORD i = 0; i < s->repeat; ++i) {
            int n = VWIOGETC(r);
            if (n < 0 || VWIOBUFSEEK(r, n + 2, IOSEEK_CUR) != 0) {
                so_call<SO_BAILOUT>(c.so, 2);
                return -1;
            }
        }
        return 0;
    }
    case EXESTATE_PESECTIONS:
        if (s->line > 0) exe_read_section(&c, s->sectionIndex);
        return 0;
    default: return 0;
    }
}
