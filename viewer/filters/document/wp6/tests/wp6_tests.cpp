// KS89WP6 through the trace sink and the chunker: opening, the font table with its cleaned
// names, characters (compact, extended through the fallback fonts), attributes, undo stretches,
// tab sets, spacing, pages, damaged input, the restart check, and the text wpd2text reads.
#include <gtest/gtest.h>
#include <chdoc.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <kvgolden.h>
#include <kvmemio.h>
#include <kvwpdtools.h>
#include <sotrace.h>
#include <w16test.h>
#include <wpdoc.h>
#include "wp6_fixtures.h"

namespace {

std::string wp6_filter() {
    return chdoc_bin_path("KS89WP6.DLL");
}

SoFileTrace wp6_trace(const KvBytes& file, WORD id = WP6_ID) {
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(file)), IOFLAG_READ);
    return sotrace_file(wp6_filter(), io, id);
}

// The calls of a body after the state of the first read.
std::string body_calls(const KvBytes& body, const KvWp6Prefix& p = {}) {
    return sotrace_compact(wp6_trace(kvwp6_file(p, body).data()).calls, SO_PUTPARAINDENTS);
}

const KvFixture& fixture(const std::string& name) {
    static const std::vector<KvFixture> all = ks89wp6_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    static const KvFixture none{};
    ADD_FAILURE() << "no fixture " << name;
    return none;
}

TEST(Wp6Open, NamesResultsAndProtection) {
    for (WORD id : {1075, 1097, 1100}) {
        SCOPED_TRACE(id);
        SoFileTrace t = wp6_trace(fixture("sample").bytes, id);
        EXPECT_EQ(t.open_result, 0);
        EXPECT_STREQ(t.info.szName, "WordPerfect 6.0");
        EXPECT_EQ(t.info.wCharset, VWCHARSET_ANSI);
    }
    EXPECT_EQ(wp6_trace(fixture("sample_encrypted").bytes).open_result, VWERR_PROTECTED);
}

// Font names lose their trailing style words, but for the faces that keep them; "U" fonts follow
// the descriptors; a font change names its packet entry.
TEST(Wp6Section, FontTableAndFontChange) {
    std::string got = sotrace_compact(wp6_trace(fixture("fonts").bytes).calls);
    EXPECT_NE(got.find("{fonttableentry 0 1 \"Times New Roman\"}{fonttableentry 1 1 \"Helvetica "
                       "Narrow\"}{fonttableentry 2 1 \"Arial\"}{endfonttable}"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("Fonts {charfontbyid 2}in the U font"), std::string::npos) << got;
    // A hard page ends the paragraph, then the page mark.
    EXPECT_NE(got.find("hard page{break 1 0}{specialcharx 4 2}after"), std::string::npos) << got;
}

// The index count is refused when it is 0 or more than the file holds: no font table entries,
// the text still read.
TEST(Wp6Section, IndexCountsRefused) {
    for (const char* name : {"sample_index_count_zero", "sample_index_count_huge"}) {
        SCOPED_TRACE(name);
        std::string got = sotrace_compact(wp6_trace(fixture(name).bytes).calls);
        EXPECT_NE(got.find("{startfonttable}{endfonttable}"), std::string::npos) << got;
        EXPECT_NE(got.find("Sample letter"), std::string::npos);
    }
}

TEST(Wp6Calls, CharactersAttributesAndFunctions) {
    KvWp6Prefix none;
    const struct {
        const char* name;
        KvBytes body;
        std::string want;
    } cases[] = {
        {"soft_space_and_sharp_s", {'a', 0x80, 'b', 0x20, 0x01}, "a b<223><229>{break 2 0}"},
        {"bold_attribute",
         kvwp6_cat({kvwp6_attr(12, true), kvwp6_text("b"), kvwp6_attr(12, false)}),
         "{charattr 2 1}b{charattr 2 0}{break 2 0}"},
        {"greek_set_8_through_its_font", kvwp6_ext(8, 1),
         "{charfontbyname 4096 \"WP Greek Century\"}\"{charfontbyid 0}{break 2 0}"},
        {"multinational_letter", kvwp6_ext(1, 26), "<193>{break 2 0}"},
        {"nested_undo_is_silent",
         kvwp6_cat({kvwp6_text("a"), kvwp6_undo(0), kvwp6_text("x"), kvwp6_undo(0), kvwp6_text("y"),
                    kvwp6_undo(1), kvwp6_text("z"), kvwp6_undo(1), kvwp6_text("b")}),
         "ab{break 2 0}"},
        {"line_spacing_carries_space_after",
         kvwp6_cat({kvwp6_var(0xD3, 1, {0x00, 0x02}), kvwp6_var(0xD3, 0x0A, {0, 0, 2, 0})}),
         "{paraspacing 1 480 0 0}{paraspacing 1 480 0 240}{break 2 0}"},
        {"justification", kvwp6_justify(1), "{paraalign 4}{break 2 0}"},
        {"tab_in_line_and_pending_at_start", kvwp6_cat({kvwp6_text("\ta\tb")}),
         "{specialcharx 1 1}a{specialcharx 1 1}b{break 2 0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(body_calls(c.body, none), c.want);
    }
}

// A function of 600 bytes is read whole after the buffer grows; one smaller than its frame is
// refused with a bail-out.
TEST(Wp6Calls, LongAndTooShortFunctions) {
    KvBytes pad(590, 0);
    KvBytes big = kvwp6_var(0xD3, 0x30, pad);
    ASSERT_EQ(big.size(), 600u);
    EXPECT_EQ(body_calls(kvwp6_cat({big, kvwp6_text("after")})), "after{break 2 0}");
    SoFileTrace t = wp6_trace(fixture("sample_zero_size_function").bytes);
    ASSERT_FALSE(t.calls.empty());
    EXPECT_EQ(t.calls.back().id, SO_BAILOUT);
}

// Every fixture's calls nest and end with the end of the file or a bail-out.
TEST(Wp6Trace, EveryFixtureNests) {
    for (const KvFixture& f : ks89wp6_fixtures()) {
        SCOPED_TRACE(f.name);
        KvCaseResult r = sotrace_case(wp6_filter(), f.bytes, f.id);
        EXPECT_NE(r.end, KVCASE_FAULT) << r.what;
    }
}

TEST(Wp6Chunks, RestartCheckOverEveryFixture) {
    for (const KvFixture& f : ks89wp6_fixtures()) {
        if (f.name == "sample_encrypted") continue;
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(wp6_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
        if ((f.name != "long" && f.name != "table_long") || r.built.empty()) continue;
        EXPECT_GE(r.built[0].size(), 3u) << "the fixture fills several chunks";
    }
}

// A table: the definition's columns, rows of cells closed one break each, a cell spanning two
// columns and one spanning two rows (the cell it covers below has no code of its own), the row
// information before each row break, and the table's end.
TEST(Wp6Table, RowsCellsAndSpans) {
    KvBytes body = kvwp6_cat({kvwp6_table_def(2, 0, {1200, 2400, 3600}), kvwp6_row(2, 1),
                              kvwp6_text("ab"), kvwp6_cell(1, 2), kvwp6_text("c"), kvwp6_row(),
                              kvwp6_text("d"), kvwp6_cell(), kvwp6_text("e"), kvwp6_table_off(),
                              kvwp6_text("after")});
    // A cell record: width, merge flags, then four single black lines of 21 twips.
    auto cell = [](int width, int merge) {
        char head[64];
        snprintf(head, sizeof head, "{tablecellinfo [%02X %02X %02X 00 00 00", width & 0xFF,
                 width >> 8, merge);
        std::string out = head;
        for (int side = 0; side < 4; ++side) out += " 15 00 00 00 00 00 00 00";
        return out + "]}";
    };
    std::string row1 = "{tablerowformat 0 240 1 0 3 3}" + cell(1200, SOCELLF_MERGERIGHT) +
                       cell(2400, SOCELLF_MERGELEFT) + cell(3600, SOCELLF_MERGEDOWN);
    std::string row2 = "{tablerowformat 0 240 1 0 3 3}" + cell(1200, 0) + cell(2400, 0) +
                       cell(3600, SOCELLF_MERGEUP);
    std::string got = body_calls(body);
    // The covered cells get breaks of their own: the second of row 1 after "ab", the third of
    // row 2 at the table's end.
    EXPECT_EQ(got.substr(0, got.find("{starttabstops}")),
              "{begintable}{paraindents 0 0 0}ab{break 20 0}{break 20 0}c{break 20 0}" + row1 +
                  "{break 19 0}d{break 20 0}e{break 20 0}{break 20 0}" + row2 +
                  "{break 19 0}{endtable}{break 1 0}{paraalign 1}");
    EXPECT_NE(got.find("{endtabstops}after{break 2 0}"), std::string::npos) << got;
}

// The table definition's place: right, centre, at an offset from the page's edge (made relative
// to the left margin), and a definition without columns begins no table.
TEST(Wp6Table, PlacesAndEmptyDefinition) {
    const struct {
        int position, left;
        const char* want;
    } cases[] = {
        {1, 0, "{tablerowformat 0 240 1 0 2 1}"},
        {2, 0, "{tablerowformat 0 240 1 0 3 1}"},
        {4, 2160, "{tablerowformat 720 240 1 0 1 1}"},
        {4, 720, "{tablerowformat 0 240 1 0 1 1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        std::string got = body_calls(kvwp6_cat({kvwp6_table_def(c.position, c.left, {1440}),
                                                kvwp6_row(), kvwp6_text("x"), kvwp6_table_off()}));
        EXPECT_NE(got.find(c.want), std::string::npos) << got;
    }
    std::string none = body_calls(kvwp6_cat({kvwp6_table_def(0, 0, {}), kvwp6_row(),
                                             kvwp6_text("x"), kvwp6_table_off()}));
    EXPECT_EQ(none, "x{break 2 0}");
}

// The text libwpd's wpd2text reads from the fixtures is ours, blanks made one; tables read as a
// line a cell. wpd2raw opens the same tables with the same spans.
TEST(Wp6Oracle, Wpd2textReadsTheSameText) {
    if (!wpd_tools_present()) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";
    for (const char* name : {"sample", "long", "table_spans"}) {
        SCOPED_TRACE(name);
        const KvBytes& file = fixture(name).bytes;
        std::string ours = kvtextdoc_blanks(wpd_calls_text(wp6_trace(file).calls));
        EXPECT_EQ(ours, kvtextdoc_blanks(wpd2text(file)));
        EXPECT_EQ(wpd_calls_attributed(wp6_trace(file).calls), wpd2raw_attributed(file));
    }
    std::string raw = wpd_tool("wpd2raw", fixture("table_spans").bytes);
    EXPECT_NE(raw.find("table:number-columns-spanned: 2, table:number-rows-spanned: 1"),
              std::string::npos);
    EXPECT_NE(raw.find("table:number-columns-spanned: 1, table:number-rows-spanned: 2"),
              std::string::npos);
    EXPECT_NE(raw.find("style:column-width: 1.0000in"), std::string::npos) << raw;
}

// The sample letter drawn by the engine, compared with its reviewed golden PNG.
TEST(Wp6Golden, SampleLetterLooksAsReviewed) {
    ChDoc d = chdoc_open(wp6_filter(), fixture("sample").bytes, WP6_ID);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_TRUE(
        wpdoc_engine_png(chdoc_bin_path("KD89WP.DLL"), d.hFile, 480, 360, "wp6_sample.png"));
    chdoc_close(d);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/wp6_sample.png",
                               "viewer/filters/document/wp6/tests/golden/wp6_sample.png"),
              "");
}

} // namespace
