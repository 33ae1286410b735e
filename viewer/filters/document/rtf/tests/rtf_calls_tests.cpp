// KS89RTF's stream-output calls, seen through the trace sink: opening and the character set,
// control words and symbols, groups and what their end sends again, destinations that are
// skipped, the font table, tab stops, table rows and cells, pictures, the mended faults, and
// damaged input that must still end with the end-of-file break.
#include <gtest/gtest.h>
#include <cstring>
#include "rtf_fixtures.h"
#include "rtfcalls.h"

namespace {

struct OpenCase {
    const char* name;
    std::string rtf;
    SHORT result;
    WORD charset;
};

TEST(RtfOpen, SignatureAndCharacterSet) {
    const OpenCase cases[] = {
        {"mac", "{\\rtf1\\mac x}", 0, VWCHARSET_MAC},
        {"pc", "{\\rtf1\\pc x}", 0, VWCHARSET_PC},
        {"ansi", "{\\rtf1\\ansi x}", 0, VWCHARSET_ANSI},
        {"font_table_first", "{\\rtf1{\\fonttbl{\\f0\\fnil A;}}x}", 0, VWCHARSET_ANSI},
        {"leading_bytes", "\r\n  {\\rtf1\\pc x}", 0, VWCHARSET_PC},
        {"no_brace", "\\rtf1\\ansi", -1, 0},
        {"not_rtf", "{\\rtx1\\ansi x}", -1, 0},
        {"no_backslash", "{rtf1\\ansi}", -1, 0},
        {"ends_before_second_word", "{\\rtf1 hello}", -1, 0},
        {"empty", "", -1, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        SHORT result = 99;
        VWFILTERINFO info{};
        rtf_calls(c.rtf, true, &result, &info);
        EXPECT_EQ(result, c.result) << "expected open result " << c.result << ", got " << result;
        if (c.result != 0) continue;
        EXPECT_EQ(info.wCharset, c.charset);
        EXPECT_EQ(info.wClass, VWCLASS_DOCUMENT);
        EXPECT_STREQ(info.szName, "Microsoft Rich Text Format");
    }
}

// Every fixture's stream-output calls nest: what they open, they close, damaged ones included.
TEST(RtfTrace, EveryFixtureNests) {
    for (const KvFixture& f : ks89rtf_fixtures()) {
        SCOPED_TRACE(f.name);
        KvCaseResult r = sotrace_case(rtf_filter(), f.bytes, f.id);
        EXPECT_NE(r.end, KVCASE_FAULT) << "expected a trace that nests, got " << r.what;
    }
}

TEST(RtfCalls, StartOfReadSendsTheWholeState) {
    EXPECT_EQ(rtf_calls("{\\rtf1\\ansi x}", false),
              "{sect 0}{marg 1800 10440}{ind 0 0 0}{q 1}{sp 1 240 0 0}{h 24}{font 0}x{brk 2 0}");
}

struct CallCase {
    const char* name;
    std::string body; // after {\rtf1\ansi
    std::string want;
};

void run_cases(const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got = rtf_calls("{\\rtf1\\ansi " + c.body);
        EXPECT_EQ(got, c.want) << "expected " << c.want << "\n     got " << got;
    }
}

const std::string k_pop = "{q 1}{ind 0 0 0}{sp 1 240 0 0}";

TEST(RtfCalls, CharacterAttributesAndSymbols) {
    run_cases({
        {"bold_folded_once", "\\B1 a\\b b\\b0 c}", "{attr 2 1}ab{attr 2 0}c{brk 2 0}"},
        {"italic_strike_caps", "\\i\\strike\\caps\\scaps\\outl\\shad x}",
         "{attr 3 1}{attr 12 1}{attr 9 1}{attr 6 1}{attr 7 1}{attr 8 1}x{brk 2 0}"},
        {"underline_kinds", "\\ul a\\uldb b\\ulw c\\ul0 d}",
         "{attr 4 1}a{attr 4 0}{attr 5 1}b{attr 5 0}{attr 13 1}c{attr 13 0}d{brk 2 0}"},
        {"up_dn", "\\up6 a\\up0 b\\dn4 c}", "{attr 11 1}a{attr 11 0}b{attr 10 1}c{brk 2 0}"},
        {"plain", "\\b\\f2\\fs30 a\\plain b}",
         "{attr 2 1}{font 2}{h 30}a{attr 2 0}{font 0}{h 24}b{brk 2 0}"},
        {"hex_escapes", "\\'e9\\'FF\\{\\}\\\\}", "<233>{charx 255 1}{}\\{brk 2 0}"},
        {"hex_braces_are_characters", "\\'7b\\'5c\\'7d x}", "{\\} x{brk 2 0}"},
        {"sizes_drawable", "\\fs0 a\\fs5000 b\\fs-4 c}", "{h 1}a{h 3276}b{h 1}c{brk 2 0}"},
        {"specials", "a\\tab b\\line c\\page\\~\\_\\-\\chpgn\\chdate\\chtime}",
         "a{x 1 1}b{x 5 1}c{x 4 1}{x 6 1}{x 7 1}{x 3 1}{x 8 1}{x 9 1}{x 10 1}{brk 2 0}"},
        {"quotes_and_dashes", "\\lquote\\rdblquote\\bullet\\endash\\emdash}", "'\"*---{brk 2 0}"},
        {"byte_tab_and_line_ends", "a\tb\r\nc}", "a{x 1 1}bc{brk 2 0}"},
        {"unknown_words_ignored", "\\foo12 \\expndtw-5 x\\u233?y}", "x?y{brk 2 0}"},
        {"par", "a\\par b\\\r\nc}", "a{tabs}{/tabs}{brk 1 0}b{brk 1 0}c{brk 2 0}"},
    });
}

TEST(RtfCalls, ParagraphFormats) {
    run_cases({
        {"align", "\\qc a\\qr b\\qj c\\ql d}", "{q 3}a{q 2}b{q 4}c{q 1}d{brk 2 0}"},
        {"indents", "\\li720\\ri360\\fi-360 x}",
         "{ind 720 0 720}{ind 720 360 720}{ind 720 360 360}x{brk 2 0}"},
        {"spacing", "\\sb120\\sa60\\sl-300 x}",
         "{sp 1 240 120 0}{sp 1 240 120 60}{sp 3 300 120 60}x{brk 2 0}"},
        {"pard", "\\li100\\sb20\\qc\\tx500 \\pard x}",
         "{ind 100 0 100}{sp 1 240 20 0}{q 3}{ind 0 0 0}{sp 1 240 0 0}{tabs}{/tabs}{q 1}x{brk 2 "
         "0}"},
        {"margins", "\\margl1000\\margr2000 x}",
         "{marg 1000 10440}{ind 0 0 0}{marg 1000 10240}{ind 0 0 0}x{brk 2 0}"},
    });
}

TEST(RtfCalls, GroupsRestoreAndSendWhatDiffers) {
    run_cases({
        {"bold_group", "{\\b a}b}", "{attr 2 1}a{attr 2 0}" + k_pop + "b{brk 2 0}"},
        {"size_font_group", "{\\fs40\\f1 a}b}",
         "{h 40}{font 1}a{h 24}{font 0}" + k_pop + "b{brk 2 0}"},
        {"first_line_sum", "\\li200\\fi100{x}y}",
         "{ind 200 0 200}{ind 200 0 300}x{q 1}{ind 200 0 300}{sp 1 240 0 0}y{brk 2 0}"},
        {"star_destination", "\\b{\\*\\generator Foo {nested} 1;}x}",
         "{attr 2 1}" + k_pop + "x{brk 2 0}"},
        {"star_destination_escaped_brace", "{\\*\\bkmkstart a\\}b}x}", k_pop + "x{brk 2 0}"},
        {"skipped_destinations",
         "{\\colortbl;\\red255;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
         "{\\header H}{\\footer F}{\\footnote N}x}",
         "x{brk 2 0}"},
        {"closing_brace_ends_document", "a}b{c}", "a{brk 2 0}"},
        {"missing_brace", "a{\\b b", "a{attr 2 1}b{brk 2 0}"},
    });
}

TEST(RtfCalls, SixthGroupSharesTheFifthLevel) {
    // Levels 0-4 hold properties; a group opened with the stack full only counts, so its bold
    // lands on the fifth level and stays after its brace until the fifth group closes.
    std::string got = rtf_calls("{\\rtf1\\ansi {{{{{\\b a}b}c}}}d}");
    EXPECT_EQ(got, "{attr 2 1}ab{attr 2 0}" + k_pop + "c" + k_pop + k_pop + k_pop + "d{brk 2 0}")
        << got;
}

TEST(RtfCalls, FontTable) {
    std::string got = rtf_calls(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss Arial;}"
        "{\\f2\\fmodern\\fprq1{\\*\\panose 02070309020205020404}Courier New;}{\\f3\\fscript "
        "Script;}"
        "{\\f4\\fdecor Wing;}{\\f5\\fnil Sym;}{\\f6\\fsystem Sys;}"
        "{\\f7\\froman " +
        std::string(80, 'N') + ";}}\\f1 x}");
    std::string want = "{ft}{fe 0 2 \"Times New Roman\"}{fe 1 3 \"Arial\"}{fe 2 4 \"Courier New\"}"
                       "{fe 3 5 \"Script\"}{fe 4 6 \"Wing\"}{fe 5 1 \"Sym\"}{fe 6 7 \"Sys\"}"
                       "{fe 7 2 \"" +
                       std::string(49, 'N') + "\"}{/ft}{font 1}x{brk 2 0}";
    EXPECT_EQ(got, want) << got;
}

TEST(RtfCalls, TabStopsAtTheParagraphEnd) {
    std::string got =
        rtf_calls("{\\rtf1\\ansi \\tx720\\tqr\\tldot\\tx2880\\tqc\\tx4000\\tqdec\\tlul\\tx5000 "
                  "a\\tab b\\par c\\par}");
    EXPECT_EQ(got, "a{x 1 1}b{tabs}{tab [01 00 00 00 20 00 D0 02 00 00]}"
                   "{tab [02 00 00 00 2E 00 40 0B 00 00]}{tab [03 00 00 00 20 00 A0 0F 00 00]}"
                   "{tab [04 00 2E 00 5F 00 88 13 00 00]}{/tabs}{brk 1 0}c{brk 1 0}{brk 2 0}")
        << got;
    std::string many;
    for (int i = 1; i <= 12; ++i) many += "\\tx" + std::to_string(i * 100);
    got = rtf_calls("{\\rtf1\\ansi " + many + " a\\par}");
    EXPECT_EQ(std::count(got.begin(), got.end(), '['), 10) << "the first ten stops stay: " << got;
}

// The calls of a row with cellx edges and the words before each edge.
std::string row_calls(const std::string& defs, const std::string& cells) {
    return rtf_calls("{\\rtf1\\ansi \\trowd\\trgaph108\\trleft-50" + defs + "\\pard\\intbl " +
                     cells + "\\row\\pard after\\par}");
}

TEST(RtfCalls, TableRowFormatAndCells) {
    std::string got = row_calls("\\clbrdrt\\brdrs\\brdrw20\\cellx1000\\clbrdrb\\brdrdb\\cellx2500"
                                "\\clbrdrl\\brdrth\\brdrw10\\cellx4000",
                                "A\\cell B\\cell C\\cell");
    std::string want =
        "{table}A{tabs}{/tabs}{brk 20 0}B{brk 20 0}C{brk 20 0}"
        "{row 0 0 1 108 1 3}"
        "{cell [E8 03 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 01 00 14 00 00 00 00 "
        "00 00 00 00 00 00 00 00 00 01 00]}"
        "{cell [DC 05 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 "
        "00 01 00 2D 00 00 00 00 00 02 00]}"
        "{cell [DC 05 00 00 00 00 14 00 00 00 00 00 08 00 00 00 00 00 00 00 01 00 00 00 00 00 00 "
        "00 01 00 00 00 00 00 00 00 01 00]}"
        "{brk 19 0}{/table}after{brk 1 0}{brk 2 0}";
    EXPECT_EQ(got, want) << got;
}

TEST(RtfCalls, MergedCellsAndRowHeights) {
    std::string got =
        rtf_calls("{\\rtf1\\ansi \\trowd\\trrh-400\\trqc\\clmgf\\cellx1000\\clmrg\\cellx2000"
                  "\\clmrg\\cellx3000\\cellx4000\\intbl a\\cell\\cell\\cell\\cell\\row}");
    // Flags: 2 for the first merged cell, 3 while the next is merged too, 1 for the last merged.
    size_t at = got.find("{row");
    ASSERT_NE(at, std::string::npos) << got;
    EXPECT_EQ(got.substr(at, 17), "{row 0 400 3 0 3 ") << got;
    std::vector<std::string> flags;
    for (size_t p = got.find("{cell [", at); p != std::string::npos; p = got.find("{cell [", p + 1))
        flags.push_back(got.substr(p + 13, 5));
    EXPECT_EQ(flags, (std::vector<std::string>{"02 00", "03 00", "01 00", "00 00"}));
}

// The mended fault: a row defined with more than 50 cells never writes past the 50 cell
// definitions; the further edges, merges and borders are dropped and the row holds 50 cells.
TEST(RtfCalls, RowsKeepTheirFirstFiftyCellsAndNothingBeyond) {
    std::string defs, cells;
    for (int i = 1; i <= 60; ++i) {
        defs += "\\clmrg\\clbrdrb\\brdrdb\\brdrw30\\cellx" + std::to_string(i * 100);
        cells += "c\\cell ";
    }
    std::string got = row_calls(defs, cells);
    size_t at = got.find("{row ");
    ASSERT_NE(at, std::string::npos) << got;
    EXPECT_EQ(got.substr(at, got.find('}', at) - at + 1), "{row 0 0 1 108 1 50}");
    size_t n = 0;
    for (size_t p = got.find("{cell [", at); p != std::string::npos; p = got.find("{cell [", p + 1))
        ++n;
    EXPECT_EQ(n, 50u);
    EXPECT_NE(got.find("after{brk 1 0}{brk 2 0}"), std::string::npos)
        << "the document goes on after the row: " << got.substr(got.size() - 80);
}

// A table begins once however many of its paragraphs say they are in it, one still open at the
// end of the document is ended there, and a cell or row end outside any table ends a paragraph,
// so that a table's begin and end always pair and hold its rows and cells.
TEST(RtfCalls, TablesBeginOnceAndEndWithTheDocument) {
    run_cases({
        {"paragraphs_of_one_table",
         "\\trowd\\cellx100\\cellx200\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row\\pard c}",
         "{table}a{tabs}{/tabs}{brk 20 0}b{brk 20 0}{row 0 0 1 0 1 2}"
         "{cell [64 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 "
         "00 01 00 00 00 00 00 00 00 01 00]}"
         "{cell [64 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 "
         "00 01 00 00 00 00 00 00 00 01 00]}{brk 19 0}{/table}c{brk 2 0}"},
        {"open_at_the_file_end", "\\trowd\\cellx100\\intbl a\\cell",
         "{table}a{tabs}{/tabs}{brk 20 0}{/table}{brk 2 0}"},
        {"open_at_the_closing_brace", "\\trowd\\cellx100\\intbl a}", "{table}a{/table}{brk 2 0}"},
        {"cell_and_row_outside_a_table", "\\trowd\\cellx100 a\\cell b\\row c}",
         "a{tabs}{/tabs}{brk 1 0}b{brk 1 0}c{brk 2 0}"},
    });
}

// The byte that ends a control word, unless it is a blank, is text: a punctuation mark, and a
// letter after the parameter. It used to be dropped.
TEST(RtfCalls, TheByteThatEndsAWordIsText) {
    run_cases({
        {"after_words_and_parameters", "\\b,x\\b0.y\\par;z}",
         "{attr 2 1},x{attr 2 0}.y{tabs}{/tabs}{brk 1 0};z{brk 2 0}"},
        {"letter_after_the_parameter", "a\\fs20xy\\i1w\\i0 v}",
         "a{h 20}xy{attr 3 1}w{attr 3 0}v{brk 2 0}"},
        {"line_end_dropped", "a\\b\r\nb}", "a{attr 2 1}b{brk 2 0}"},
    });
}

// unrtf reads the same text from the same bytes. (unrtf itself drops some punctuation right
// after a word without a parameter, such as the comma of "\\b,x", so the rows keep to the
// terminators it reads as text.)
TEST(RtfUnrtf, ReadsTheTextUnrtfReads) {
    const char* const bodies[] = {
        "q\\b0.y\\par;z}",    "a\\fs20xy\\i1w\\i0 v}", "\\li720(x)\\ri0-y\\par;w}",
        "a\\fs24,b\\fs22.c}", "\\pard;x\\par;y}",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        std::string rtf = std::string("{\\rtf1\\ansi ") + body;
        std::string ours = rtf_text(rtf), theirs = unrtf_text(rtf);
        EXPECT_EQ(ours, theirs) << "expected unrtf's \"" << theirs << "\", got \"" << ours << "\"";
    }
}

TEST(RtfCalls, PicturesBecomePlaceholders) {
    std::string got = rtf_calls("{\\rtf1\\ansi a{\\pict\\wmetafile8\\picw200\\pich100\\picwgoal1440"
                                "\\pichgoal720 0102abcdef\r\n0304}b{\\object\\objw300\\objh150"
                                "{\\*\\objdata 0102{x}}{\\result r}}c}");
    EXPECT_EQ(got, "a" + k_pop + "{obj [68 04 00 00 00 00 01 00]}b" + k_pop + "r" + k_pop + k_pop +
                       "c{brk 2 0}")
        << got;
}

// Damaged input: the filter reads what it can and always ends with the end-of-file break.
TEST(RtfCalls, DamagedInputEndsWithTheFileEnd) {
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"unbalanced_open", std::string(20000, '{') + "x"},
        {"unbalanced_close", "x}}}}}}"},
        {"huge_parameters", "\\fs99999999999\\li-99999999\\cellx9999999\\tx-70000\\f65536 x"},
        {"backslash_at_end", "x\\"},
        {"hex_at_end", "x\\'e"},
        {"word_at_end", "x\\bol"},
        {"font_table_cut", "{\\fonttbl{\\f0\\froman Times"},
        {"star_at_end", "{\\*\\gen"},
        {"picture_cut", "{\\pict\\picw5 0102"},
        {"objdata_cut", "{\\object{\\*\\objdata 0102"},
        {"table_cut", "\\trowd\\cellx100\\intbl a\\cell"},
        {"long_word", "\\abcdefghijklmnopqrstuvwxyz123456789012 x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got = rtf_calls("{\\rtf1\\ansi " + c.body);
        ASSERT_GE(got.size(), 9u);
        EXPECT_EQ(got.substr(got.size() - 9), "{brk 2 0}") << got.substr(0, 200);
    }
}

} // namespace
