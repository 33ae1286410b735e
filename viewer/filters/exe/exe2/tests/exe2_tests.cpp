// KS89EXE2's own tests: what it answers about itself, the exact stream-output calls of a report's
// title block and label lines, and its fixed texts as localized string ids of the report's range.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <chdoc.h>
#include <kvgolden.h>
#include <kvlocal.h>
#include <kvmemio.h>
#include <sotrace.h>
#include "exe_fixtures.h"
#include "exe_testkit.h"
#include "w16test.h"
#include "wpdoc.h"

namespace {

// The information answers: save data, sizes, the one id, the build stamp.
TEST(Exe2Info, AnswersItsSizesIdAndBuildStamp) {
    SoTrace t;
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(exe_fixture("mz_bare").bytes)),
           IOFLAG_READ);
    ASSERT_TRUE(sotrace_open(t, exe_filter(false), io, EXE_FILE_ID));
    EXPECT_EQ(t.info.wClass, VWCLASS_DOCUMENT);
    EXPECT_EQ(t.info.wCharset, VWCHARSET_PC);
    struct Word {
        WORD type, want;
    } k_words[] = {{VWINFO_SAVESIZE, 40},    {VWINFO_DYNAMICSIZE, 872},  {VWINFO_IDCOUNT, 1},
                   {VWINFO_IDLIST, 1800},    {VWINFO_SPECLEVEL, 400},    {VWINFO_FILTERLEVEL, 440},
                   {VWINFO_USERSAVESIZE, 0}, {VWINFO_SECTIONSAVESIZE, 0}};
    for (const Word& w : k_words) {
        WORD got = 0xFFFF;
        EXPECT_EQ(t.r.GetInfo(&got, w.type, t.proc), 1) << "type " << w.type;
        EXPECT_EQ(got, w.want) << "type " << w.type;
    }
    char date[32] = {}, time[32] = {};
    t.r.GetInfo(date, VWINFO_BUILDDATE, t.proc);
    t.r.GetInfo(time, VWINFO_BUILDTIME, t.proc);
    EXPECT_STREQ(date, "Apr 27 1995");
    EXPECT_STREQ(time, "11:36:18");
    EXPECT_EQ(t.r.GetSectionData, nullptr);
    sotrace_close(t);
}

// The first lines of a DOS program's report, call by call: the layout, the title block, the
// heading and a label line.
TEST(Exe2Calls, TitleBlockHeadingAndLabelLineGoOutInTheirOrder) {
    ExeCalls c = exe_calls(exe_filter(false), exe_fixture("mz_bare").bytes);
    ASSERT_TRUE(c.opened);
    const std::string want = "{sect 0}{h 20}{tabs}{tab 2 2880}{tab 1 3100}{/tabs}{ind 3100 0 0}"
                             "{attr 2 1}{h 28}{loc 13100}{brk 1}{brk 1}"
                             "{h 24}{attr 3 1}{loc 13101}{attr 2 0}{attr 3 0}{brk 1}{brk 1}{h 20}"
                             "{attr 2 1}{attr 4 1}{loc 13500}{attr 2 0}{attr 4 0}{x 5}{brk 1}"
                             "{x 1}{attr 3 1}{loc 13501}{attr 3 0}{x 1}5a4d{brk 1}";
    EXPECT_EQ(c.calls.substr(0, want.size()), want);
    const std::string end = "{x 1}{attr 3 1}{loc 13517}{attr 3 0}{x 1}1K{brk 1}{h 20}{brk 2}";
    ASSERT_GE(c.calls.size(), end.size());
    EXPECT_EQ(c.calls.substr(c.calls.size() - end.size()), end);
    EXPECT_TRUE(c.ended);
}

// Edge cases as stream-output calls: each fixture's trace holds the run of calls of its case.
struct CallCase {
    const char* name;
    const char* fixture;
    const char* calls;
};

const CallCase k_call_cases[] = {
    {"last_page_full", "mz_bare", "{loc 13502}{attr 3 0}{x 1}0200{brk 1}"},
    {"loaded_high", "mz_bare", "{loc 13507}{attr 3 0}{x 1}0000{loc 13102}{brk 1}"},
    {"memory_needed_1k", "mz_bare", "{loc 13517}{attr 3 0}{x 1}1K{brk 1}"},
    {"flags_0302_on_two_lines", "ne_app",
     "{loc 13542}{attr 3 0}{x 1}{loc 13123}{brk 1}{x 1}{x 1}{loc 13126}{brk 1}"},
    {"segment_row_texts_in_order", "ne_app",
     "{x 1}3{x 1}{loc 13143}{x 1}00002000{x 1}10000{x 1}02000{x 1}{loc 13147}{loc 13150}"
     "{loc 13155}{loc 13156}{loc 13161}{loc 13164}{loc 13166}{loc 13167}{brk 1}"},
    {"linker_5_01", "ne_app", "{loc 13522}{attr 3 0}{x 1}5.01{brk 1}"},
    {"library_title_on_two_lines", "LUMILIB.DLL",
     "{attr 2 1}{h 28}{loc 13174}{brk 1}{loc 13103}{brk 1}{brk 1}{h 24}{attr 3 1}{loc 13101}"},
    {"optional_header_heading", "LUMILIB.DLL",
     "{brk 1}{brk 1}{attr 2 1}{attr 4 1}{loc 13176}{attr 2 0}{attr 4 0}{x 5}{brk 1}{x 1}"
     "{attr 3 1}{loc 13549}{attr 3 0}{x 1}010b{brk 1}"},
    {"machine_0166_without_value", "pe_machine_166", "{loc 13544}{attr 3 0}{x 1}{brk 1}"},
    {"thread_termination_twice", "pe_dllchars_000a",
     "{loc 13568}{attr 3 0}{x 1}{loc 13199}{x 5}{loc 13199}{x 5}{brk 1}"},
    {"no_exported_functions", "pe_no_names",
     "{ind 720 0 720}{tabs}{tab 1 920}{tab 1 1740}{tab 1 3100}{/tabs}{brk 1}{loc 13228}{brk 1}"},
    {"import_heading_and_module", "CONSOLE.EXE",
     "{ind 0 0 0}{attr 2 1}{attr 4 1}{loc 13594}{attr 2 0}{attr 4 0}{x 5}{brk 1}"
     "{ind 720 0 720}LUMILIB.dll{brk 1}"},
};

class Exe2CallCases : public testing::TestWithParam<CallCase> {};

TEST_P(Exe2CallCases, TraceHoldsTheCallsOfTheCase) {
    ExeCalls c = exe_calls(exe_filter(false), exe_fixture(GetParam().fixture).bytes);
    ASSERT_TRUE(c.opened);
    EXPECT_NE(c.calls.find(GetParam().calls), std::string::npos)
        << "expected " << GetParam().calls << " in\n"
        << c.calls;
}

INSTANTIATE_TEST_SUITE_P(Cases, Exe2CallCases, testing::ValuesIn(k_call_cases),
                         [](const testing::TestParamInfo<CallCase>& i) { return i.param.name; });

// The layouts of the tables: the segment table's six stops, the export list's indents before its
// stops.
TEST(Exe2Calls, TablesSendTheirLayouts) {
    ExeCalls ne = exe_calls(exe_filter(false), exe_fixture("ne_app").bytes);
    EXPECT_NE(
        ne.calls.find("{h 20}{tabs}{tab 2 720}{tab 2 1440}{tab 2 2520}{tab 2 3240}{tab 2 3960}"
                      "{tab 1 4140}{/tabs}{ind 4140 0 0}{attr 2 1}{attr 4 1}{loc 13134}"),
        std::string::npos)
        << ne.calls;
    EXPECT_NE(ne.calls.find("{h 20}{tabs}{tab 1 3744}{/tabs}{ind 3744 0 0}"), std::string::npos);
    ExeCalls pe = exe_calls(exe_filter(false), exe_fixture("LUMILIB.DLL").bytes);
    EXPECT_NE(
        pe.calls.find("{h 20}{ind 720 0 720}{tabs}{tab 1 920}{tab 1 1740}{tab 1 3100}{/tabs}"),
        std::string::npos)
        << pe.calls;
}

// Every fixed text is a string id of the localization library's report texts, whose text the
// library has.
TEST(Exe2Calls, FixedTextsAreTheReportsLocalizedStrings) {
    for (const KvFixture& f : exe_all_fixtures()) {
        SCOPED_TRACE(f.name);
        ExeCalls c = exe_calls(exe_filter(false), f.bytes);
        for (size_t at = c.calls.find("{loc "); at != std::string::npos;
             at = c.calls.find("{loc ", at + 1)) {
            int id = atoi(c.calls.c_str() + at + 5);
            EXPECT_TRUE((id >= 13100 && id <= 13246) || (id >= 13500 && id <= 13596))
                << "expected a report text, got " << id;
            char buf[80] = {};
            LOGETSTRING(MAKELONG(id, 1), buf, sizeof buf, 0);
            EXPECT_NE(buf[0], 0) << "expected the library to hold text " << id;
        }
    }
}

// The first screen of an NE program's report as the document engine draws it: the title block,
// the label cells right-aligned at their stop and the values from the next, the localized texts
// looked up by the engine.
TEST(Exe2Golden, TheFirstScreenOfAnNeReportLooksAsReviewed) {
    ChDoc d = chdoc_open(exe_filter(false), exe_fixture("ne_app").bytes, EXE_FILE_ID);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    HINSTANCE lib = LoadLibrary(chdoc_bin_path("KD89WP.DLL").c_str());
    ASSERT_GE(lib, 32);
    {
        Display disp(nullptr, 520, 640);
        disp.proc = (DEPROCFN)GetProcAddress(lib, MAKEINTRESOURCE(DEPROC_ORDINAL));
        disp.b->hdr.filter = d.hFile;
        disp.open();
        disp.paint();
        disp.save_png("exe2_ne_app.png");
    }
    FreeLibrary(lib);
    chdoc_close(d);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/exe2_ne_app.png",
                               "viewer/filters/exe/exe2/tests/golden/exe2_ne_app.png"),
              "");
}

// Both builds lie beside the filter-access library and claim id 1800; it binds the newer one, by
// its later build stamp: the report the chunker gets for an executable, opened by id alone, is in
// the newer build's wording with its texts as localized string ids, in the library and in the
// kvxchunks tool alike.
TEST(Exe2Binding, AnExecutableIsReadByTheNewerBuild) {
    for (const char* f : {"KS89EXE.DLL", "KS89EXE2.DLL"})
        EXPECT_TRUE(std::filesystem::exists(w16test_bin(f))) << "expected " << f << " in bin";
    ExeText t = exe_text("", exe_fixture("LUMILIB.DLL").bytes);
    EXPECT_TRUE(exe_has_line(t, "WINDOWS EXECUTABLE")) << t.text;
    EXPECT_FALSE(exe_has_line(t, "WINDOWS NT PORTABLE EXECUTABLE")) << t.text;
    std::string cmd =
        "'" + w16test_bin("kvxchunks") + "' '" + exe_mingw_file("GUI.EXE").path + "' 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("{loc 78710}"), std::string::npos)
        << "expected the title as string 13174, got\n"
        << out.substr(0, 400);
}

} // namespace
