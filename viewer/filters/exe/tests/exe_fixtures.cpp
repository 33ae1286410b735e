// The executable filters' fixture files: the writer's MZ and NE programs with the edge values of
// the report, the MinGW-built PE files with copies whose header fields are changed at known
// offsets, and damaged files made from both at known offsets.
#include "exe_fixtures.h"
#include <cstring>
#include <stdexcept>
#include <kvbytes.h>

namespace {

// Every fixture carries the one file id 1800, even the plain text file, so a filter under test has
// to judge the bytes themselves. The vector is taken by value and moved on, so a caller's named
// vector is not changed.
KvFixture fixture(const std::string& name, std::vector<BYTE> bytes) {
    return {name, EXE_FILE_ID, std::move(bytes)};
}

// The terminating zero is left out; the file ends with the last character of the text.
std::vector<BYTE> text_bytes(const char* s) {
    return std::vector<BYTE>(s, s + strlen(s));
}

// A bare DOS program: 1 page, 2 header paragraphs, no extra paragraphs, the last page full
// (e_cblp 0), loaded high (e_maxalloc 0), no new header.
KvMzDesc bare_dos() {
    KvMzDesc d;
    d.cblp = 0;
    d.cp = 1;
    d.cparhdr = 2;
    d.minalloc = 0;
    d.maxalloc = 0;
    // 0x1C is 28, the offset just behind the fourteen header words, where the reserved words
    // begin.
    d.lfarlc = 0x1C;
    d.sp = 0x0100;
    // The first and the last of the sixteen reserved words get different values, so a report that
    // skips or shifts one of them shows it.
    d.res[0] = 0x1234;
    d.res[15] = 0xBEEF;
    // 448 bytes, which with a 64-byte header make the one full page of 512 that cp 1 and cblp 0
    // describe.
    d.program.assign(512 - 64, 0x90);
    return d;
}

// An NE library of the flags word given, its target system, and only its module name in the
// resident table.
KvNeDesc ne_library(WORD flags, BYTE exetyp) {
    // Everything not set here stays as in the sample. Callers that want other flags or segments
    // set them on the result, since flagsothers is cleared here.
    KvNeDesc d = kvne_sample();
    d.flags = flags;
    d.exetyp = exetyp;
    d.flagsothers = 0;
    d.resident = {{"LUMILIB", 0}};
    return d;
}

} // namespace

KvNeDesc exe_ne_edge() {
    KvNeDesc d = kvne_sample();
    // With shift 9, sector 0x0010 lies at file offset 0x0010 << 9 = 0x2000. A length of 0 in an NE
    // segment entry stands for 64 KB, not for an empty segment.
    d.segments.push_back({0x0010, 0, 0x0D60, 0x2000, true});
    return d;
}

std::vector<KvFixture> exe_writer_fixtures() {
    std::vector<KvFixture> out;
    out.push_back(fixture("mz_bare", kvmz_write(bare_dos())));
    KvMzDesc shortmz = bare_dos();
    shortmz.program.clear();
    // 40 bytes end inside the reserved words, so e_lfanew at offset 60 does not exist in this
    // file.
    shortmz.size = 40;
    out.push_back(fixture("mz_short", kvmz_write(shortmz)));
    KvMzDesc inside = bare_dos();
    inside.lfarlc = 0x40;
    // 0x30 is 48, which is reserved word 10 (28 + 2 * 10), so a new header looked for there would
    // overlap the MZ header.
    inside.lfanew = 0x30;
    out.push_back(fixture("mz_lfanew_in_header", kvmz_write(inside)));
    out.push_back(fixture("not_mz", text_bytes("Lumivex notes: this file is no program at all.\r\n"
                                               "It has no MZ header, only text.\r\n")));
    out.push_back(fixture("ne_app", kvne_write(exe_ne_edge())));
    // The two libraries differ in flag bit 2 (0x8001 against 0x8005) and also in the target
    // system, 4 against 1.
    out.push_back(fixture("ne_dll_global", kvne_write(ne_library(0x8001, 4))));
    out.push_back(fixture("ne_dll_perprocess", kvne_write(ne_library(0x8005, 1))));
    KvNeDesc bit4 = ne_library(0x0010, 3);
    // 0xF3 sets bits 0, 1 and 4 to 7. Bit 3 is left to ne_app, whose other flags are 0x08.
    bit4.flagsothers = 0xF3;
    out.push_back(fixture("ne_bit4", kvne_write(bit4)));
    KvNeDesc bare = ne_library(0, 2);
    bare.ver = 4;
    // This replaces the sample's segments. Sector 0 in an NE entry means that the segment has no
    // data in the file, although both lengths are not zero.
    bare.segments = {{0, 0x0010, 0x0001, 0}, {0, 0x0020, 0x0087, 0}};
    out.push_back(fixture("ne_noflags", kvne_write(bare)));
    return out;
}

// The double word at 60 needs 64 bytes, so a shorter file answers 0. The offset itself is not
// compared with the file size.
DWORD exe_pe_header(const std::vector<BYTE>& f) {
    return f.size() >= 64 ? kv_get32(f.data() + 60) : 0;
}

DWORD exe_pe_optional(const std::vector<BYTE>& f) {
    return exe_pe_header(f) + 24;
}

// The table begins behind the optional header, whose size is read at pe + 20: with 224 bytes it is
// pe + 24 + 224 = pe + 248. Reads are not bounded by the size of f, so pass a whole PE file.
DWORD exe_pe_section_header(const std::vector<BYTE>& f, const char* name) {
    DWORD pe = exe_pe_header(f);
    WORD count = kv_get16(f.data() + pe + 6);
    DWORD table = pe + 24 + kv_get16(f.data() + pe + 20);
    for (WORD k = 0; k < count; ++k)
        if (strncmp((const char*)f.data() + table + 40 * k, name, 8) == 0) return table + 40 * k;
    return 0;
}

// An absent section gives 0, which is also where the MZ header lies, so a caller that patches
// relative to the result needs a section that exists.
DWORD exe_pe_section_raw(const std::vector<BYTE>& f, const char* name) {
    DWORD at = exe_pe_section_header(f, name);
    return at ? kv_get32(f.data() + at + 20) : 0;
}

// The copy is made by the by-value parameter, so the shared built files stay unchanged. Both bytes
// at the offset must lie inside the file.
std::vector<BYTE> exe_patch16(std::vector<BYTE> f, size_t at, WORD v) {
    kv_put16(f.data() + at, v);
    return f;
}

std::vector<BYTE> exe_patch32(std::vector<BYTE> f, size_t at, DWORD v) {
    kv_put32(f.data() + at, v);
    return f;
}

std::vector<KvFixture> exe_pe_fixtures() {
    std::vector<KvFixture> out;
    for (const ExeBuilt& b : exe_mingw_files()) out.push_back(fixture(b.name, b.bytes));
    const std::vector<BYTE>& lib = exe_mingw_file("LUMILIB.DLL").bytes;
    DWORD pe = exe_pe_header(lib), opt = exe_pe_optional(lib);
    out.push_back(fixture("pe_characteristics_210e", exe_patch16(lib, pe + 22, 0x210E)));
    out.push_back(fixture("pe_machine_166", exe_patch16(lib, pe + 4, 0x166)));
    out.push_back(fixture("pe_subsystem_9", exe_patch16(lib, opt + 68, 9)));
    out.push_back(fixture("pe_dllchars_0", exe_patch16(lib, opt + 70, 0)));
    out.push_back(fixture("pe_dllchars_000a", exe_patch16(lib, opt + 70, 0x000A)));
    // Loader flags are at 88 only in a PE32 optional header (72 + 4 * 4); the 8-byte stack and
    // heap sizes of PE32+ would move them to 104.
    out.push_back(fixture("pe_loaderflags_3", exe_patch32(lib, opt + 88, 3)));
    DWORD edata = exe_pe_section_raw(lib, ".edata");
    // This relies on the export directory standing at the start of .edata. Only the number of
    // names becomes 0; the functions and their addresses remain.
    out.push_back(fixture("pe_no_names", exe_patch32(lib, edata + 24, 0)));
    return out;
}

std::vector<KvFixture> exe_damaged_fixtures() {
    std::vector<KvFixture> out;
    const std::vector<BYTE>& lib = exe_mingw_file("LUMILIB.DLL").bytes;
    const std::vector<BYTE>& con = exe_mingw_file("CONSOLE.EXE").bytes;
    DWORD pe = exe_pe_header(lib);
    // 100 bytes hold the signature, the file header and 76 bytes of the optional header, so the
    // stack reserve at 72 is the last field left whole.
    out.push_back(
        fixture("truncated_pe_headers", std::vector<BYTE>(lib.begin(), lib.begin() + pe + 100)));
    // Of the section table 60 bytes remain: one whole header of 40 and 20 bytes of the second,
    // which stops just before its raw data offset.
    out.push_back(fixture("truncated_section_table",
                          std::vector<BYTE>(lib.begin(), lib.begin() + pe + 24 + 224 + 60)));
    out.push_back(fixture("lfanew_past_end", exe_patch32(lib, 60, (DWORD)lib.size() + 4096)));
    DWORD edata = exe_pe_section_raw(lib, ".edata");
    // At 4 bytes a name pointer, this count needs 0x3FFFFFFFC bytes, more than 32 bits can hold.
    out.push_back(fixture("huge_number_of_names", exe_patch32(lib, edata + 24, 0xFFFFFFFF)));
    out.push_back(fixture("names_rva_past_file", exe_patch32(lib, edata + 32, 0x7FFFFFF0)));
    out.push_back(fixture("export_name_rva_past_file", exe_patch32(lib, edata + 12, 0xFFFFFF00)));
    // The import section's empty descriptor made a copy of the first: the walk runs on through
    // the lookup tables and names behind it until they make no descriptor.
    DWORD idata = exe_pe_section_raw(con, ".idata");
    // Counts descriptors up to the one whose name field at 12 is zero, so mods is also the index
    // of that empty descriptor. With three imported modules it lies at idata + 60.
    WORD mods = 0;
    while (kv_get32(con.data() + idata + 20 * mods + 12)) ++mods;
    std::vector<BYTE> again = con;
    memcpy(again.data() + idata + 20 * mods, con.data() + idata, 20);
    out.push_back(fixture("imports_never_end", again));
    out.push_back(fixture("import_name_rva_past_file", exe_patch32(con, idata + 12, 0x7FFFFFF0)));
    out.push_back(fixture("import_lookup_rva_past_file", exe_patch32(con, idata, 0x7FFFFFF0)));
    std::vector<BYTE> sections = exe_patch16(con, exe_pe_header(con) + 6, 0xFFFF);
    out.push_back(fixture("huge_section_count", sections));

    KvNeLayout l;
    std::vector<BYTE> ne = kvne_write(exe_ne_edge(), &l);
    KvNeDesc many = exe_ne_edge();
    // 65535 entries of 8 bytes would take 524280 bytes.
    many.cseg_override = 0xFFFF;
    out.push_back(fixture("ne_65535_segments", kvne_write(many)));
    KvNeDesc endless = exe_ne_edge();
    endless.unterminated_nonresident = true;
    out.push_back(fixture("ne_nonresident_without_end", kvne_write(endless)));
    KvNeDesc endless_res = exe_ne_edge();
    endless_res.unterminated_resident = true;
    // A zero length byte ends a name table, so the lists are emptied to keep their bytes from
    // supplying that end.
    endless_res.modules.clear();
    endless_res.entries.clear();
    endless_res.nonresident.clear();
    endless_res.unterminated_nonresident = true;
    out.push_back(fixture("ne_resident_without_end", kvne_write(endless_res)));
    // Two whole entries of 8 bytes stay, and 3 bytes of the third: its sector and half of its
    // length. EXEB_SEGMENTBAIL tells the builds apart on such an entry.
    out.push_back(fixture("ne_truncated_segment_table",
                          std::vector<BYTE>(ne.begin(), ne.begin() + l.segtab + 8 * 2 + 3)));
    out.push_back(fixture("ne_tables_past_end", exe_patch16(ne, l.lfanew + 38, 0xFFF0)));
    out.push_back(fixture("ne_nonresident_past_end", exe_patch32(ne, l.lfanew + 44, 0xFFFFFF00)));
    // Sector 0x0010 << 31 is 2 to the 35th, which does not fit a 32-bit file offset.
    out.push_back(fixture("ne_shift_31", exe_patch16(ne, l.lfanew + 50, 31)));
    return out;
}

std::vector<KvFixture> exe_all_fixtures() {
    std::vector<KvFixture> out = exe_writer_fixtures();
    for (auto* list : {exe_pe_fixtures, exe_damaged_fixtures})
        for (KvFixture& f : list()) out.push_back(std::move(f));
    return out;
}

const KvFixture& exe_fixture(const std::string& name) {
    // The first call builds the whole list, running the compilers too; later calls reuse it, so
    // returned references stay valid until the process exits. Of two equal names the first would
    // be found.
    static const std::vector<KvFixture> all = exe_all_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    throw std::runtime_error("no executable fixture " + name);
}
