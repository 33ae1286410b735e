// The report of either build over the edge cases of the DOS, NE and PE parts, as extracted text;
// the restart checks over every fixture; damaged files. Compiled into the tests of both builds:
// EXE_OLD names the older one, whose few wordings of its own the rows give beside the newer ones.
#include <gtest/gtest.h>
#include <chdoc.h>
#include <fcntl.h>
#include <unistd.h>
#include <kvbytes.h>
#include <kvharness.h>
#include <kvhostio.h>
#include "exe_fixtures.h"
#include "exe_testkit.h"

namespace {

const bool k_old = EXE_OLD;

std::string filter() {
    return exe_filter(k_old);
}

// A line of the report in the newer build's wording and in the older build's, when it differs.
struct Line {
    std::string text, old;
    const std::string& want() const { return k_old && !old.empty() ? old : text; }
};

struct EdgeCase {
    const char* name;
    const char* fixture;
    std::vector<Line> lines;         // lines the report must hold
    std::vector<std::string> absent; // beginnings of lines it must not hold
};

std::ostream& operator<<(std::ostream& os, const EdgeCase& c) {
    return os << c.name;
}

const std::string k_blank = "\t \t";

const EdgeCase k_edges[] = {
    // The DOS header.
    {"no_mz",
     "not_mz",
     {{"DOS EXECUTABLE", "MS-DOS EXECUTABLE FILE"}, {"\tSignature:\t754c"}, {"Header Information"}},
     {"\tReserved:", "\tOffset to New Header:"}},
    {"lfanew_inside_header",
     "mz_lfanew_in_header",
     {{"DOS EXECUTABLE", "MS-DOS EXECUTABLE FILE"}, {"\tRelocation Table Offset:\t0040"}},
     {"\tReserved:", "\tOffset to New Header:"}},
    {"bare_dos_program",
     "mz_bare",
     {{"\tSignature:\t5a4d"},
      {"\tLast Page Size:\t0200"},
      {"\tTotal Pages in File:\t0001"},
      {"\tMaximum Extra Paragraphs:\t0000 (Load High)"},
      {"\tMemory Needed:\t1K"}},
     {"\tReserved:"}},
    {"shorter_than_64_bytes",
     "mz_short",
     {{"DOS EXECUTABLE", "MS-DOS EXECUTABLE FILE"}, {"\tSignature:\t5a4d"}},
     {"\tOffset to New Header:"}},
    // NE programs and libraries.
    {"ne_flags_0302",
     "ne_app",
     {{"WINDOWS EXECUTABLE", "WINDOWS EXECUTABLE FILE"},
      {"\tModule Name:\tLUMISAMP"},
      {"\tDescription:\tLumivex sample program"},
      {"\tOperating System:\tMicrosoft Windows"},
      {"\tExpected Windows Version:\t3.10"},
      {"\tLinker Version:\t5.01"},
      {"\tInitial Stack Segment:\t1400", "\tInitial Stack Size:\t1400"},
      {"\tInitial CS:IP:\t1:0000"},
      {"\tAlignment:\t512 bytes"},
      {"\tFlags:\tMULTIPLEDATA"},
      {"\t\tWINDOWAPI"},
      {"\tAdditional Information:\tContains a Fast-Load Area"},
      {"\tFast-Load Start:\t0000"},
      {"\t3\tCODE\t00002000\t10000\t02000\tEXECUTEREAD, PRELOAD, NONCONFORMING, NOIOPL, relocs, "
       "(fixed), (nondiscardable), (shared)"},
      {"\t0\tLUMISAMP"},
      {"\t3\tSAMPLEINFO"},
      {"\tKERNEL"},
      {"\tOffset to New Header:\t00000080"}},
     {"\tLibrary:"}},
    {"ne_library_global",
     "ne_dll_global",
     {{"DYNAMIC LINK LIBRARY", "DYNAMIC LINK LIBRARY FILE"},
      {"\tLibrary:\tLUMILIB"},
      {"\tOperating System:\tMicrosoft Windows 386"},
      {"\tFlags:\tSINGLEDATA"},
      {"\t\tGlobal Initialization"}},
     {"\tExpected Windows Version:", "\tAdditional Information:", "\tModule Name:"}},
    {"ne_library_per_process",
     "ne_dll_perprocess",
     {{"\tOperating System:\tIBM OS/2", "\tOperating System:\tMicrosoft/IBM OS/2"},
      {"\t\tPer-Process Initialization"}},
     {"\tExpected Windows Version:"}},
    {"ne_flag_bit_4",
     "ne_bit4",
     {{"\tFlags:\tBit 4 is set"},
      {"\tOperating System:\tMicrosoft DOS 4.x", "\tOperating System:\tMicrosoft DOS4.x"},
      {"\tExpected Windows Version:\t3.10"},
      {"\tAdditional Information:\tSupport for EAs and Long File Names"},
      {"\t\tRuns in 3.x Protected Mode"},
      {"\t\tBit 4 is set", "\t\tBit 4 is Set"},
      {"\t\tBit 7 is set", "\t\tBit 7 is Set"}},
     {"\tFast-Load Start:"}},
    {"ne_no_flags",
     "ne_noflags",
     {{"\t1\tDATA\t00000200\t00010\t10000\tREADWRITE, NONSHARED, LOADONCALL, NOEXPANDDOWN, "
       "(fixed), "
       "(nondiscardable)"},
      {"\t2\ttype 7\t00000400\t00020\t10000\tREADONLY, LOADONCALL, NOEXPANDDOWN, (fixed), "
       "(nondiscardable), (nonshared)"},
      {"\tLinker Version:\t4.01"}},
     {"\tFlags:", "\tAdditional Information:"}},
    // PE programs and libraries.
    {"pe_library",
     "LUMILIB.DLL",
     {{"WINDOWS EXECUTABLE", "WINDOWS NT PORTABLE EXECUTABLE"},
      {"DYNAMIC LINK LIBRARY", "DYNAMIC LINK LIBRARY FILE"},
      {"\tMachine:\tIntel 386"},
      {"Export Table"},
      {"\tName:\tLUMILIB.dll"},
      {"\tSection name:\t.eh_fram"},
      {"\tLinker Version:\t2.40", "\tLink Version:\t2.40"}},
     {}},
    {"pe_characteristics_1_2_3_8_13",
     "pe_characteristics_210e",
     {{"\tCharacteristics:\tFile is executable  (i.e. no unresolved external references)."},
      {"Line nunbers stripped from file."},
      {"Local symbols stripped from file."},
      {"32 bit word machine."},
      {"File is a DLL."}},
     {"Debugging info stripped"}},
    {"pe_machine_0166", "pe_machine_166", {{"\tMachine:\t"}}, {"\tMachine:\tIntel"}},
    {"pe_subsystem_2",
     "GUI.EXE",
     {{"WINDOWS EXECUTABLE", "WINDOWS NT PORTABLE EXECUTABLE FILE"},
      {"\tSubsystem:\tImage runs in the Windows GUI subsystem."}},
     {"DYNAMIC LINK LIBRARY"}},
    {"pe_subsystem_9", "pe_subsystem_9", {{"\tSubsystem:\tUnknown subsystem."}}, {}},
    {"pe_dll_characteristics_0", "pe_dllchars_0", {{"\tDLL Characteristics:\t0000"}}, {}},
    {"pe_dll_characteristics_000a",
     "pe_dllchars_000a",
     {{"\tDLL Characteristics:\tDll has a thread termination routine."},
      {"Dll has a thread termination routine."}},
     {"\tDLL Characteristics:\t00"}},
    {"pe_loader_flags_3",
     "pe_loaderflags_3",
     {{"\tLoader Flags:\tBreak on load."}, {"Debug on load."}},
     {"\tLoader Flags:\t0"}},
    {"pe_no_names",
     "pe_no_names",
     {{"\tNumber of Names:\t00000000"}, {" - No exported functions"}},
     {"Ordinal\tEntry Point"}},
    {"pe_program_without_exports",
     "CONSOLE.EXE",
     {{"Import Table"}, {"USER32.dll"}, {"Section Table"}},
     {"Export Table"}},
    {"pe_neither_edata_nor_idata",
     "LUMIMRG.DLL",
     {{"Header Information"}},
     {"Export Table", "Import Table", "Section Table"}},
    {"pe32_plus",
     "GUI64.EXE",
     {{"\tMagic:\t020b"}, {"\tImage Base:\t0000000140000000"}, {"Section Table"}},
     {"\tBase of Data:"}},
};

class ExeEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(ExeEdges, ReportHoldsTheLinesOfTheCase) {
    const EdgeCase& c = GetParam();
    ExeText t = exe_text(filter(), exe_fixture(c.fixture).bytes);
    ASSERT_TRUE(t.opened) << "expected the filter to open " << c.fixture;
    EXPECT_TRUE(t.ended) << "expected the report to end with the end of the file";
    for (const Line& l : c.lines)
        EXPECT_TRUE(exe_has_line(t, l.want())) << "expected the line \"" << l.want() << "\" in\n"
                                               << t.text;
    for (const std::string& a : c.absent)
        for (const std::string& l : t.lines)
            EXPECT_NE(l.rfind(a, 0), 0u)
                << "expected no line beginning \"" << a << "\", got \"" << l << "\"";
}

INSTANTIATE_TEST_SUITE_P(Cases, ExeEdges, testing::ValuesIn(k_edges),
                         [](const testing::TestParamInfo<EdgeCase>& i) { return i.param.name; });

// The report's sections come in their order: every kind ends with the DOS header section, and the
// section blocks follow the imports.
TEST(ExeReport, SectionsComeInTheirOrder) {
    struct Order {
        const char* fixture;
        std::vector<std::string> headings;
    } k_orders[] = {
        {"ne_app",
         {"Segment Table", "Resident-Name Table (Exported Functions)",
          "Nonresident-Name Table (Exported Functions)", "Imported-Name Table (Link-Time Imports)",
          "Header Information"}},
        {"LUMILIB.DLL",
         {"Image File Header", "Image Optional Header", "Export Table", "Import Table",
          "Section Table", "Header Information"}},
    };
    for (const Order& o : k_orders) {
        SCOPED_TRACE(o.fixture);
        ExeText t = exe_text(filter(), exe_fixture(o.fixture).bytes);
        size_t at = 0;
        for (const std::string& h : o.headings) {
            size_t found = at;
            while (found < t.lines.size() && t.lines[found] != h) ++found;
            EXPECT_LT(found, t.lines.size())
                << "expected the heading " << h << " after line " << at;
            at = found;
        }
    }
}

// The export list pairs each name with its own ordinal and the address of the function that
// ordinal names; the names come in the order of the name table.
TEST(ExeReport, ExportRowsPairNamesWithTheirOwnFunctions) {
    ExeText t = exe_text(filter(), exe_fixture("LUMILIB.DLL").bytes);
    std::vector<std::string> rows = exe_lines_between(t, "Ordinal\tEntry Point\tName", "");
    ASSERT_GE(rows.size(), 4u) << t.text;
    const char* names[] = {"alpha", "beta", "zeta"};
    const char* ordinals[] = {"0001", "0006", "0000"};
    for (int i = 0; i < 3; ++i) {
        const std::string& r = rows[1 + i];
        EXPECT_EQ(r.substr(0, 5), std::string(ordinals[i]) + "\t") << "row " << r;
        EXPECT_EQ(r.substr(r.rfind('\t') + 1), names[i]) << "row " << r;
    }
}

// The module list of an import descriptor ends at its first import by ordinal: LUMILIB's first
// import is by ordinal, so it shows no function, and the next module follows.
TEST(ExeReport, AnImportByOrdinalEndsItsModulesList) {
    ExeText t = exe_text(filter(), exe_fixture("CONSOLE.EXE").bytes);
    std::vector<std::string> lumilib = exe_lines_between(t, "LUMILIB.dll", "KERNEL32.dll");
    ASSERT_FALSE(lumilib.empty()) << t.text;
    for (const std::string& l : lumilib) EXPECT_EQ(l.find("alpha"), std::string::npos) << l;
    EXPECT_TRUE(exe_has_line(t, "KERNEL32.dll")) << t.text;
}

// What the calls of every report open they close, and nothing is open at the end of the file.
TEST(ExeReport, EveryReportsCallsNest) {
    for (const KvFixture& f : exe_all_fixtures()) {
        SCOPED_TRACE(f.name);
        ExeCalls c = exe_calls(filter(), f.bytes);
        ASSERT_TRUE(c.opened);
        EXPECT_EQ(c.nesting, "");
    }
}

// Every chunk rebuilt alone from its saved state equals the chunk first built.
TEST(ExeRestart, EveryChunkOfEveryFixtureRebuildsAlike) {
    for (const KvFixture& f : exe_all_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.opened) << "expected the filter to open the file";
        EXPECT_TRUE(r.ok) << r.failure;
    }
}

// A read resumed at any paragraph break, the breaks inside a line (the title block, the PE
// optional header's heading, the data directories, the column headings) among them, writes what
// the first reading wrote after it: nothing twice, nothing left out.
TEST(ExeRestart, EveryBreakOfEveryFixtureResumesExactly) {
    for (const KvFixture& f : exe_all_fixtures()) {
        SCOPED_TRACE(f.name);
        ExeBreakCheck r = exe_break_restart_check(filter(), f.bytes);
        EXPECT_TRUE(r.ok) << r.failure;
        EXPECT_GT(r.breaks, 10) << "expected the report to have breaks to resume at";
    }
}

// Damaged files give a report (or, in the older build, a segment table that runs past the end of
// the file the error screen), with every chunk rebuilt alike and every block given back.
TEST(ExeDamaged, EveryDamagedFileEndsCleanly) {
    for (const KvFixture& f : exe_damaged_fixtures()) {
        SCOPED_TRACE(f.name);
        KvCaseResult r = kvharness_filter_case(filter(), f.bytes, f.id);
        EXPECT_NE(r.end, KVCASE_FAULT) << r.what;
        ExeText t = exe_text(filter(), f.bytes);
        bool bails =
            k_old && (f.name == "ne_truncated_segment_table" || f.name == "ne_65535_segments");
        EXPECT_EQ(t.ended, !bails) << "expected the report " << (bails ? "to give up" : "to end");
        if (!bails)
            EXPECT_TRUE(exe_has_line(t, "Header Information"))
                << "expected the DOS header section at the end of\n"
                << t.text;
    }
}

// A name table without its end mark runs to the end of the file: the name section ends there and
// the report goes on to the module references and the DOS header.
TEST(ExeDamaged, ANameTableWithoutEndEndsItsSectionOnly) {
    ExeText t = exe_text(filter(), exe_fixture("ne_nonresident_without_end").bytes);
    EXPECT_TRUE(exe_has_line(t, "\t3\tSAMPLEINFO")) << t.text;
    EXPECT_TRUE(exe_has_line(t, "Imported-Name Table (Link-Time Imports)")) << t.text;
    EXPECT_TRUE(exe_has_line(t, "\tMemory Needed:\t2K")) << t.text;
}

// Import descriptors that never end stop where the import section ends, and the section blocks
// follow.
TEST(ExeDamaged, ImportsThatNeverEndStopAtTheirSection) {
    ExeText t = exe_text(filter(), exe_fixture("imports_never_end").bytes);
    EXPECT_TRUE(exe_has_line(t, "KERNEL32.dll")) << t.text;
    EXPECT_TRUE(exe_has_line(t, "Section Table")) << t.text;
    EXPECT_LT(t.lines.size(), 1000u) << "expected the walk to end with the import section";
}

// A huge count of names shows no more names than the export section holds.
TEST(ExeDamaged, NumberOfNamesIsBoundedByTheExportSection) {
    ExeText t = exe_text(filter(), exe_fixture("huge_number_of_names").bytes);
    EXPECT_TRUE(exe_has_line(t, "\tNumber of Names:\tffffffff")) << t.text;
    std::vector<std::string> rows = exe_lines_between(t, "Ordinal\tEntry Point\tName", "");
    EXPECT_LT(rows.size(), 200u) << "expected the list to end inside the export section";
    EXPECT_TRUE(exe_has_line(t, "Section Table")) << t.text;
}

// Addresses outside the export section end their part: no names from beyond the file.
TEST(ExeDamaged, AddressesOutsideTheirSectionEndThatPart) {
    ExeText names = exe_text(filter(), exe_fixture("names_rva_past_file").bytes);
    EXPECT_TRUE(exe_has_line(names, " - No exported functions")) << names.text;
    ExeText name = exe_text(filter(), exe_fixture("export_name_rva_past_file").bytes);
    EXPECT_TRUE(exe_has_line(name, "\tName:\t")) << name.text;
    ExeText imports = exe_text(filter(), exe_fixture("import_name_rva_past_file").bytes);
    EXPECT_TRUE(exe_has_line(imports, "Import Table")) << imports.text;
    EXPECT_FALSE(exe_has_line(imports, "KERNEL32.dll")) << imports.text;
    EXPECT_TRUE(exe_has_line(imports, "Section Table")) << imports.text;
}

// A library whose export section lies at the end of a sparse file of 4 GB: its tables are read
// there with 32-bit offsets near their top, and the report ends.
TEST(ExeDamaged, AFileOf4GigabytesReportsTablesAtItsEnd) {
    std::vector<BYTE> lib = exe_fixture("LUMILIB.DLL").bytes;
    DWORD header = exe_pe_section_header(lib, ".edata");
    DWORD raw = kv_get32(lib.data() + header + 20), size = kv_get32(lib.data() + header + 16);
    const DWORD far_raw = 0xFFFFFE00u;
    std::vector<BYTE> head = exe_patch32(lib, header + 20, far_raw);
    char path[] = "/tmp/exe-4gb-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    bool written = write(fd, head.data(), head.size()) == (ssize_t)head.size() &&
                   pwrite(fd, lib.data() + raw, size, far_raw) == (ssize_t)size &&
                   ftruncate(fd, 0x100000000ll + 0x100000) == 0;
    close(fd);
    ASSERT_TRUE(written) << "expected a sparse file of 4 GB";
    ExeText t = exe_text_io(filter(), kvhostio_open(path));
    remove(path);
    EXPECT_TRUE(t.ended) << t.text;
    EXPECT_TRUE(exe_has_line(t, "\tName:\tLUMILIB.dll")) << t.text;
    std::vector<std::string> rows = exe_lines_between(t, "Ordinal\tEntry Point\tName", "");
    ASSERT_GE(rows.size(), 4u) << t.text;
    EXPECT_EQ(rows[1].substr(rows[1].rfind('\t') + 1), "alpha");
    EXPECT_TRUE(exe_has_line(t, "Header Information")) << t.text;
}

} // namespace
