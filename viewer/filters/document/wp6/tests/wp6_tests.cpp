// KS89WP6 through the trace sink and the chunker: opening, the font table with its cleaned
// names, characters (compact, extended through the fallback fonts, every table entry), attributes,
// undo stretches, tab sets, spacing, pages, tables, damaged input, the restart check, and the
// text, attributes and tables libwpd's wpd2text and wpd2raw read from the same files.
#include <gtest/gtest.h>
#include <chdoc.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Every entry of the standard tables and of the Europa set 8, from the hexadecimal rows of the
// character sets: a character with an output byte gives it; one without comes in its set's
// fallback font (number + 33, + 1 for set 1) and the current font follows.
TEST(Wp6Charset, EveryTableEntry) {
    auto hex = [](const char* rows, size_t count) {
        std::vector<int> out;
        for (const char* p = rows; *p;) {
            if (*p == ' ' || *p == '/') {
                ++p;
                continue;
            }
            out.push_back((int)strtol(std::string(p, 2).c_str(), nullptr, 16));
            p += 2;
        }
        out.resize(count, 0);
        return out;
    };
    std::vector<int> set2(50, 0);
    set2[0] = set2[18] = 0xB4, set2[17] = 0xAF, set2[23] = 0x5E, set2[25] = 0x7E,
    set2[31] = 0xA8, set2[40] = 0xB8;
    std::vector<int> set6 = hex("2D B1 00 00 00 2F 2F 5C F7 7C 00 00 00 00 00 00 / 00 00 00 00 AC "
                                "00 00 00 00 00 00 00 00 00 00 B7 / B7 00 95 C5 B0 B5 AF D7 00 00 "
                                "00 00 00 B4 00 00",
                                70);
    set6[62] = 0xD8;
    std::vector<int> eur8 = hex(
        "98 9C 9F A6 00 00 A7 A8 A9 AA AB AC AE AF B0 B1 / B8 B9 BD CA CF D0 D1 D3 D4 D5 D7 D8 DB "
        "DC DD DE / E3 E6 E7 E8 EA EC 00 EB ED EE EF F1 F5 F6 F7 F8 / F9 FB FC FD 01 9E 02 AD 03 B2 "
        "04 CB BE CC 05 DF / 06 F2 F0 F3 17 FE 00 C5 00 00 00 00 00 00 00 FA / FA",
        190);
    eur8[162] = 0xCE, eur8[183] = 0xF4;
    const struct {
        int set;
        WORD id;
        std::vector<int> bytes;
        const char* font;
    } tables[] = {
        {1, WP6_ID,
         hex("00 B7 7E 5E 00 2F B4 A8 AF 00 00 00 00 00 B0 00 / 00 B8 00 00 00 AF 00 DF 00 00 C1 "
             "E1 C5 E2 C4 E4 / C0 E0 C2 E5 C6 E6 C7 E7 C9 E9 CA EA CB EB C8 E8 / CD ED CE EE CF "
             "EF CC EC D1 F1 D3 F3 D4 F4 D6 F6 / D2 F2 DA FA DB FB DC FC D9 F9 9F FF C3 E3 D0 00 "
             "/ D8 F8 D5 F5 DD FD D0 F0 DE FE",
             180),
         "WP MultinationalA Roman"},
        {2, WP6_ID, set2, "WP Phonetic"},
        {3, WP6_ID, hex("00 00", 2), "WP BoxDrawing"},
        {4, WP6_ID,
         hex("95 B0 00 B7 00 B6 A7 A1 BF AB BB A3 A5 00 83 AA / BA BD BC A2 B2 00 AE A9 A4 BE B3 "
             "91 92 91 93 94 / 93 96 97 8B 9B 00 00 86 87 99 00 00 00 00 00 00 / 00 00 AD 00 00 "
             "00 00 00 85 00 00 00 00 00 82 84 / 00 00 00 00 00 00 00 00 00 00 00 89 00 96 B9 00",
             80),
         "WP TypographicSymbols"},
        {5, WP6_ID, hex("00 00", 2), "WP IconicSymbolsA"},
        {6, WP6_ID, set6, "WP MathA"},
        {8, 1100, eur8, "WP Greek Century"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.set);
        KvBytes body;
        for (size_t n = 0; n < t.bytes.size(); ++n)
            body = kvwp6_cat({body, kvwp6_ext(t.set, (int)n), kvwp6_text("\n")});
        std::vector<std::string> got(1), want;
        bool body_started = false;
        for (const SoCall& c : wp6_trace(kvwp6_file({}, body).data(), t.id).calls) {
            if (c.mark != SOMARK_CALL) continue;
            if (c.id == SO_PUTPARAINDENTS) body_started = true;
            if (!body_started) continue;
            if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_PARA) got.emplace_back();
            if (c.id == SO_PUTCHAR) got.back() += "c" + std::to_string(c.num(0)) + " ";
            if (c.id == SO_PUTCHARFONTBYNAME) got.back() += "f" + c.bytes(1) + " ";
            if (c.id == SO_PUTCHARFONTBYID) got.back() += "i" + std::to_string(c.num(0)) + " ";
        }
        got.pop_back();
        for (size_t n = 0; n < t.bytes.size(); ++n) {
            int b = (int)n;
            if (t.set == 1) b += 1;
            if (t.set == 8 && b == 25) b = 147;
            if (t.set == 8 && b > 93) b += 1;
            want.push_back(t.bytes[n] ? "c" + std::to_string(t.bytes[n]) + " "
                                      : "f" + std::string(t.font) + " c" +
                                            std::to_string((b + 33) & 0xFF) + " i0 ");
        }
        EXPECT_EQ(got, want);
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
    // Columns past the 32 cell records are left out, and so are the cells of a row past them.
    std::string many =
        sotrace_compact(wp6_trace(fixture("table_many_columns").bytes).calls, SO_PUTPARAINDENTS);
    EXPECT_NE(many.find("{tablerowformat 0 240 1 0 1 32}"), std::string::npos) << many;
    size_t cells = 0;
    for (size_t at = 0; (at = many.find("{break 20 0}", at)) != std::string::npos; ++at) ++cells;
    EXPECT_EQ(cells, 32u);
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

// A chunk that starts right after a table's end sends the paragraph's tab stops first; those are
// the tab set in force there, not the tabs a read of a later part of the file left behind (here a
// later set of more stops, whose extra entries a rebuild left in the chunk). The filler before
// the table moves the table's end across the chunk's end, so that some of the documents start
// their second chunk at it.
TEST(Wp6Chunks, TabsAfterATableAtAChunkEnd) {
    for (int n = 240; n < 320; n += 8) {
        SCOPED_TRACE(n);
        KvBytes filler = kvwp6_text(std::string(3500 + n, 'f') + "\n");
        KvBytes body = kvwp6_cat({kvwp6_tabset({2880}), filler,
                                  kvwp6_table({{"a", "b"}}, {1440, 1440}), kvwp6_text("after\n"),
                                  kvwp6_tabset({2160, 4320, 6480}), kvwp6_text("later\n")});
        KvRec f = kvwp6_file(KvWp6Prefix{}, body);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(wp6_filter(), f.data(), WP6_ID); });
        EXPECT_TRUE(r.ok) << r.failure;
    }
}
