// KS89EXE's own tests: the older shell without stream-output id 65, and its report held against
// the newer build's: the same lines in its own wording, and one more empty line for each import
// descriptor.
#include <gtest/gtest.h>
#include <kvmemio.h>
#include <sotrace.h>
#include "exe_fixtures.h"
#include "exe_testkit.h"

namespace {

// The newer build's report lines in the older build's wording.
std::vector<std::string> in_old_wording(const ExeText& t) {
    bool pe = false;
    for (const std::string& l : t.lines) pe = pe || l == "Image File Header";
    std::vector<std::string> out;
    bool ne_part = true, other_flags = false;
    for (size_t i = 0; i < t.lines.size(); ++i) {
        std::string l = t.lines[i];
        if (l == "Header Information") ne_part = false;
        if (l.rfind("\tAdditional Information:\t", 0) == 0)
            other_flags = true;
        else if (l.rfind("\t\t", 0) != 0)
            other_flags = false;
        bool next_dll = i + 1 < t.lines.size() && t.lines[i + 1] == "DYNAMIC LINK LIBRARY";
        if (l == "DOS EXECUTABLE")
            l = "MS-DOS EXECUTABLE FILE";
        else if (l == "DYNAMIC LINK LIBRARY")
            l = "DYNAMIC LINK LIBRARY FILE";
        else if (l == "WINDOWS EXECUTABLE")
            l = !pe        ? "WINDOWS EXECUTABLE FILE"
                : next_dll ? "WINDOWS NT PORTABLE EXECUTABLE"
                           : "WINDOWS NT PORTABLE EXECUTABLE FILE";
        else if (l == "\tOperating System:\tIBM OS/2")
            l = "\tOperating System:\tMicrosoft/IBM OS/2";
        else if (l == "\tOperating System:\tMicrosoft DOS 4.x")
            l = "\tOperating System:\tMicrosoft DOS4.x";
        else if (l == "\t \t")
            l = "\t\t";
        if (other_flags && l.size() > 7 && l.compare(l.size() - 7, 7, " is set") == 0)
            l.replace(l.size() - 7, 7, " is Set");
        if (ne_part && !pe && l.rfind("\tInitial Stack Segment:\t", 0) == 0)
            l.replace(0, 24, "\tInitial Stack Size:\t");
        if (pe && l.rfind("\tLinker Version:\t", 0) == 0) l.replace(0, 17, "\tLink Version:\t");
        out.push_back(l);
    }
    return out;
}

// Lines with every run of empty lines made one.
std::vector<std::string> without_repeated_blanks(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (!(l.empty() && !out.empty() && out.back().empty())) out.push_back(l);
    return out;
}

// The empty lines of the import section.
int import_blanks(const std::vector<std::string>& lines) {
    int n = 0;
    bool in = false;
    for (const std::string& l : lines) {
        if (l == "Import Table") in = true;
        if (l == "Section Table" || l == "Header Information") in = false;
        if (in && l.empty()) ++n;
    }
    return n;
}

// The import descriptors the report reads: one a module, and the empty one that ends them.
int import_descriptors(const std::vector<std::string>& lines) {
    int n = 0;
    bool in = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "Import Table") in = true;
        if (lines[i] == "Section Table" || lines[i] == "Header Information") break;
        if (in && lines[i + 1].rfind("Ordinal\tFunction Name", 0) == 0) ++n;
    }
    return in ? n + 1 : 0;
}

// The older build uses only the 64 slots of its shell.
TEST(ExeOldCalls, NoStreamOutputIdAbove64) {
    for (const KvFixture& f : exe_all_fixtures()) {
        SCOPED_TRACE(f.name);
        ExeCalls c = exe_calls(exe_filter(true), f.bytes);
        ASSERT_TRUE(c.opened);
        for (WORD id : c.ids) ASSERT_LE(id, 64) << "expected no id above 64, got " << id;
    }
}

// The older build's own calls: its titles and labels a character at a time, the empty label of
// a line without one, and the break and indents before each import descriptor.
TEST(ExeOldCalls, TextsGoOutAsCharactersAndDescriptorsBeginWithABreak) {
    struct Case {
        const char* fixture;
        const char* calls;
    } k_cases[] = {
        {"mz_short", "{attr 2 1}{h 28}MS-DOS EXECUTABLE FILE{brk 1}{brk 1}{h 24}{attr 3 1}"
                     "Technical File Information:{attr 2 0}"},
        {"GUI.EXE", "{attr 2 1}{h 28}WINDOWS NT PORTABLE EXECUTABLE FILE{brk 1}{brk 1}"},
        {"LUMILIB.DLL",
         "{h 28}WINDOWS NT PORTABLE EXECUTABLE{brk 1}DYNAMIC LINK LIBRARY FILE{brk 1}"},
        {"LUMILIB.DLL", "{x 1}{attr 3 1}{attr 3 0}{x 1}{brk 1}"},
        {"CONSOLE.EXE",
         "{ind 0 0 0}{attr 2 1}{attr 4 1}Import Table{attr 2 0}{attr 4 0}{x 5}{brk 1}"
         "{ind 720 0 720}{brk 1}LUMILIB.dll{brk 1}"},
    };
    for (const Case& k : k_cases) {
        SCOPED_TRACE(k.fixture);
        ExeCalls c = exe_calls(exe_filter(true), exe_fixture(k.fixture).bytes);
        EXPECT_NE(c.calls.find(k.calls), std::string::npos) << "expected " << k.calls << " in\n"
                                                            << c.calls;
    }
}

// A segment table that runs past the end of the file gives up the file at the row that cannot be
// read whole.
TEST(ExeOldCalls, ATruncatedSegmentTableBailsOut) {
    ExeCalls c = exe_calls(exe_filter(true), exe_fixture("ne_truncated_segment_table").bytes);
    EXPECT_FALSE(c.ended);
    ASSERT_GE(c.calls.size(), 6u);
    EXPECT_EQ(c.calls.substr(c.calls.size() - 6), "{bail}") << c.calls;
    EXPECT_NE(c.calls.find("{x 1}2{x 1}DATA"), std::string::npos) << "expected rows 1 and 2 first";
}

// Its build stamp is the older one.
TEST(ExeOldInfo, AnswersTheOlderBuildStamp) {
    SoTrace t;
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(exe_fixture("mz_bare").bytes)),
           IOFLAG_READ);
    ASSERT_TRUE(sotrace_open(t, exe_filter(true), io, EXE_FILE_ID));
    char date[32] = {}, time[32] = {};
    WORD save = 0;
    t.r.GetInfo(date, VWINFO_BUILDDATE, t.proc);
    t.r.GetInfo(time, VWINFO_BUILDTIME, t.proc);
    t.r.GetInfo(&save, VWINFO_SAVESIZE, t.proc);
    EXPECT_STREQ(date, "Dec 20 1994");
    EXPECT_STREQ(time, "12:57:08");
    EXPECT_EQ(save, 40);
    sotrace_close(t);
}

// For every fixture the older build's report is the newer one's in its own wording, with one
// more empty line before each import descriptor.
TEST(ExeOldReport, IsTheNewerReportInItsOwnWording) {
    for (const KvFixture& f : exe_all_fixtures()) {
        SCOPED_TRACE(f.name);
        ExeText newer = exe_text(exe_filter(false), f.bytes);
        ExeText older = exe_text(exe_filter(true), f.bytes);
        if (!older.ended) continue; // the older build gives up on a truncated segment table
        std::vector<std::string> want = in_old_wording(newer);
        EXPECT_EQ(without_repeated_blanks(older.lines), without_repeated_blanks(want));
        EXPECT_EQ(import_blanks(older.lines) - import_blanks(want), import_descriptors(want))
            << "expected one more empty line a descriptor";
    }
}

} // namespace
