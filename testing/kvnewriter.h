// Test helper: a writer of DOS and 16-bit Windows programs from a description: the MZ header with
// its stub, and for an NE program the NE header with its segment, resident-name, nonresident-
// name, module-reference, imported-name and entry tables and the segments' bytes. The tests of
// the executable filters and their fuzz seeds make their MZ and NE files with it.
#pragma once

#include <string>
#include <vector>
#include <w16/w16.h>

// The MZ header's fields (bytes on the last page, pages, relocations, header paragraphs, extra
// paragraphs, registers, checksum, relocation table and overlay), the reserved words and the
// new-header offset; the program's bytes follow the 64-byte header. size, when not 0, is the
// file's length (cut or padded with zeros).
struct KvMzDesc {
    WORD cblp = 0x0090, cp = 3, crlc = 0, cparhdr = 4, minalloc = 0, maxalloc = 0xFFFF;
    WORD ss = 0, sp = 0x00B8, csum = 0, ip = 0, cs = 0, lfarlc = 0x0040, ovno = 0;
    WORD res[16] = {};
    DWORD lfanew = 0;
    std::vector<BYTE> program;
    size_t size = 0;
};

// The MZ header followed by the program.
std::vector<BYTE> kvmz_write(const KvMzDesc& d);

// A segment: its sector (0 to place its bytes after the tables), its length word, flags and
// minimum allocation; data bytes of the length are written at the sector unless the length is
// 0 or nodata is set.
struct KvNeSegment {
    WORD sector = 0, length = 0, flags = 0, minalloc = 0;
    bool nodata = false;
};

// A name of a name table with its ordinal.
struct KvNeName {
    std::string name;
    WORD ordinal = 0;
};

// An NE program: the header's own fields and the contents of its tables. The first resident
// name is the module name, the first nonresident name the description. unterminated_* leave the
// end mark off a name table, which then runs to the end of the file.
struct KvNeDesc {
    BYTE ver = 5, rev = 1;
    DWORD crc = 0;
    WORD flags = 0x0302, autodata = 2, heap = 0x0400, stack = 0x1400;
    DWORD csip = 0x00010000, sssp = 0x00020000;
    WORD cmovent = 0, align = 9, cres = 0;
    BYTE exetyp = 2, flagsothers = 0x08;
    WORD fastload = 0, fastlen = 0, swaparea = 0, expver = 0x030A;
    std::vector<KvNeSegment> segments;
    std::vector<KvNeName> resident, nonresident;
    std::vector<std::string> modules;
    std::vector<BYTE> entries; // the entry table's bytes
    bool unterminated_resident = false, unterminated_nonresident = false;
    WORD cseg_override = 0; // a segment count to write in place of the real one, when not 0
    KvMzDesc mz;            // the stub's header; its new-header offset is the writer's
};

// Where the writer put the NE header and its tables (file offsets), for tests that damage them.
struct KvNeLayout {
    DWORD lfanew = 0, segtab = 0, rsrctab = 0, restab = 0, modtab = 0, imptab = 0, enttab = 0;
    DWORD nrestab = 0, end = 0;
    std::vector<DWORD> segment_at; // the file offset of each segment's bytes
};

std::vector<BYTE> kvne_write(const KvNeDesc& d, KvNeLayout* where = nullptr);

// A small Windows program of the usual kind: a code and a data segment, a module name and
// description, a few exported names, imports from KERNEL, USER and GDI.
KvNeDesc kvne_sample();
