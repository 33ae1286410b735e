// KS89WORD through the trace sink and the chunker: opening per family and its refusals, the
// base offset of Macintosh files, the font table, summary strings, characters and fields, the
// property engine (runs, modifiers, styles with their base chains and built-in defaults, tabs),
// pieces and their window, sections, tables, damaged input, the restart check, and the text
// antiword and mwaw2text read.
#include <gtest/gtest.h>
#include <chdoc.h>
#include <kvgolden.h>
#include <wpdoc.h>
#include <algorithm>
#include <cstring>
#include <kvhosttool.h>
#include <sotrace.h>
#include <w16test.h>
#include "wd_fixtures.h"

namespace {

std::string wd_filter() {
    return chdoc_bin_path("KS89WORD.DLL");
}

SoFileTrace wd_trace(const KvBytes& file, WORD id) {
    return sotrace_file(wd_filter(), chdoc_fixture_io(file), id);
}

SoFileTrace wd_trace(const KvWordDoc& d) {
    return wd_trace(kvword_file(d).data(), wd_id(d.family));
}

const KvFixture& fixture(const std::string& name) {
    static const std::vector<KvFixture> all = ks89word_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    static const KvFixture none{};
    ADD_FAILURE() << "no fixture " << name;
    return none;
}

std::string calls_of(const KvWordDoc& d, WORD after = SO_PUTMARGINS) {
    return sotrace_compact(wd_trace(d).calls, after);
}

KvWordDoc one_para(const std::vector<KvWordRun>& runs, const KvBytes& sprms = {},
                   KvWordFamily f = KVWORD_WIN2) {
    KvWordDoc d;
    d.family = f;
    d.paras.push_back({runs, 0, sprms});
    return d;
}

// The characters of the text (tags left out), tabs as tabs, a line end for each paragraph and
// cell end.
std::string text_of(const SoFileTrace& t) {
    std::string out;
    int tags = 0;
    for (const SoCall& c : t.calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_BEGINTAG) ++tags;
        if (c.id == SO_ENDTAG) --tags;
        if (tags) continue;
        if (c.id == SO_PUTCHAR || c.id == SO_PUTCHARX) out += (char)c.num(0);
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == SOCHAR_TAB) out += '\t';
        if (c.id == SO_PUTBREAK && c.num(0) != SOBRK_TABLEROW) out += '\n';
    }
    return out;
}

std::string text_of(const KvFixture& f) {
    return text_of(wd_trace(f.bytes, f.id));
}

bool ended(const SoFileTrace& t) {
    for (const SoCall& c : t.calls)
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_EOF) return true;
    return false;
}

std::string fonts_of(const SoFileTrace& t) {
    std::string out;
    for (const SoCall& c : t.calls)
        if (c.id == SO_PUTFONTTABLEENTRY)
            out +=
                std::to_string(c.num(0)) + "/" + std::to_string(c.num(1)) + ":" + c.bytes(2) + ";";
    return out;
}

TEST(WdOpen, NamesCharsetsAndRefusals) {
    const struct {
        WORD id;
        KvWordFamily family;
        const char* name;
        WORD charset;
    } rows[] = {{WD_MAC4_ID, KVWORD_MAC4, "Mac Word 4.0", VWCHARSET_MAC},
                {WD_MAC5_ID, KVWORD_MAC5, "Mac Word 5.0", VWCHARSET_MAC},
                {WD_WIN1_ID, KVWORD_WIN1, "Word for Windows 1.0", VWCHARSET_ANSI},
                {WD_WIN2_ID, KVWORD_WIN2, "Word for Windows 2.0", VWCHARSET_ANSI},
                {WD_WIN2B_ID, KVWORD_WIN2, "Word for Windows 2.0", VWCHARSET_ANSI}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        SoFileTrace t = wd_trace(kvword_file(wd_memo(r.family)).data(), r.id);
        EXPECT_EQ(t.open_result, 0);
        EXPECT_STREQ(t.info.szName, r.name);
        EXPECT_EQ(t.info.wCharset, r.charset);
        EXPECT_EQ(t.info.wClass, VWCLASS_DOCUMENT);
        EXPECT_TRUE(ended(t));
    }
    // Id 1096 reads a Word for Windows 2 file as its own.
    EXPECT_EQ(text_of(wd_trace(kvword_file(wd_memo(KVWORD_WIN2)).data(), WD_WIN2B_ID)),
              text_of(fixture("winword2_memo")));
    KvWordDoc enc = wd_memo(KVWORD_WIN2);
    enc.encrypted = true;
    EXPECT_EQ(wd_trace(enc).open_result, VWERR_PROTECTED);
    KvRec r = kvword_file(wd_memo(KVWORD_WIN2));
    KvBytes no_sheet = r.data();
    no_sheet[0x62] = no_sheet[0x63] = 0;
    EXPECT_EQ(wd_trace(no_sheet, WD_WIN2_ID).open_result, VWERR_BADFORMAT) << "no style sheet";
    EXPECT_EQ(wd_trace(fixture("complex_piece_area_bad_type").bytes, WD_WIN2_ID).open_result,
              VWERR_BADFORMAT);
}

// A Macintosh document reads alike at base 0 and behind its 128-byte header, in both versions.
TEST(WdOpen, MacintoshBaseZeroAndHeader) {
    for (KvWordFamily f : {KVWORD_MAC4, KVWORD_MAC5}) {
        SCOPED_TRACE(f);
        KvWordDoc d = wd_memo(f);
        std::string plain = sotrace_compact(wd_trace(d).calls);
        d.mac_header = true;
        EXPECT_EQ(sotrace_compact(wd_trace(d).calls), plain);
        EXPECT_NE(plain.find("Sample letter"), std::string::npos) << plain;
    }
    EXPECT_EQ(kvtextdoc_blanks(text_of(fixture("macword5_memo"))),
              kvtextdoc_blanks(text_of(fixture("winword2_memo"))));
}

TEST(WdSection, FontTables) {
    KvWordDoc d = one_para({{"a\r", {}}}, {}, KVWORD_WIN1);
    d.fonts = {{"Courier", 0}, {"A font name longer than twenty", 0}};
    EXPECT_EQ(fonts_of(wd_trace(d)),
              "0/2:Tms Rmn;1/7:Symbol;2/3:Helv;3/4096:Courier;4/4096:A font name longer t;");
    d.family = KVWORD_WIN2;
    EXPECT_EQ(fonts_of(wd_trace(d)), "0/4096:Courier;1/4096:A font name longer t;");
    // Macintosh entries carry the number of their font record, which the runs choose by.
    d.family = KVWORD_MAC5;
    d.fonts = {{"Times", 20}, {"Symbol", 23}, {"Geneva", 3}};
    EXPECT_EQ(fonts_of(wd_trace(d)), "20/1:Times;23/1:Symbol;3/1:Geneva;");
}

TEST(WdSection, SummaryStringsPerFamily) {
    KvWordDoc d = one_para({{"a\r", {}}});
    d.summary = {"skip", "skip", "Title", "", "keys", "notes", "Author", "Reviser"};
    std::string got = calls_of(d, 0);
    EXPECT_NE(got.find("[06 00 00 00]}Title{endtag"), std::string::npos) << got;
    EXPECT_EQ(got.find("[05 00 00 00]"), std::string::npos) << "an empty subject is left out";
    EXPECT_NE(got.find("[02 00 00 00]}keys"), std::string::npos);
    EXPECT_NE(got.find("[01 00 00 00]}notes"), std::string::npos);
    EXPECT_NE(got.find("[04 00 00 00]}Author"), std::string::npos);
    EXPECT_NE(got.find("[03 00 00 00]}Reviser"), std::string::npos);
    EXPECT_EQ(got.find("skip"), std::string::npos);
    d.family = KVWORD_MAC5;
    d.summary = {"Title", "Subject", "Author", "dropped", "keys", "Reviser"};
    got = calls_of(d, 0);
    EXPECT_NE(got.find("[04 00 00 00]}Author"), std::string::npos) << got;
    EXPECT_NE(got.find("[02 00 00 00]}keys"), std::string::npos);
    EXPECT_EQ(got.find("dropped"), std::string::npos);
    d.family = KVWORD_MAC4;
    EXPECT_EQ(calls_of(d, 0).find("begintag"), std::string::npos) << "Mac Word 4 has none";
}

TEST(WdCalls, CharactersAndRuns) {
    // Byte 7 of the image marks a special character; Macintosh bits are mirrored.
    KvBytes mac_special = {0, 0, 0, 0, 0, 0, 0, 0x10};
    KvWordFamily w = KVWORD_WIN2, m = KVWORD_MAC5;
    const struct {
        const char* name;
        KvWordDoc doc;
        std::string want;
    } cases[] = {
        {"plain", one_para({{"a\r", {}}}),
         "{paraindents 0 0 0}{paraspacing 2 240 0 0}{paraalign 1}{starttabstops}{endtabstops}"
         "{charheight 20}{charfontbyid 0}a{break 2 0}"},
        {"bold_run", one_para({{"b", kvword_chp(w, 0x01, 0, 20)}, {"p\r", {}}}),
         "{charattr 2 1}{charheight 20}{charfontbyid 0}b{charattr 2 0}p{break 2 0}"},
        {"font_and_size", one_para({{"f", kvword_chp(w, 0, 3, 30)}, {"\r", {}}}),
         "{charheight 30}{charfontbyid 3}f{charheight 20}{charfontbyid 0}{break 2 0}"},
        {"controls",
         one_para({{"a\tb\x0B"
                    "c\x1E\x1F\xA0\xFF\x05\r",
                    {}}}),
         "a{specialcharx 1 1}b{specialcharx 5 1}c{specialcharx 7 1}{specialcharx 3 1}"
         "{specialcharx 6 1}{charx 255 1}{break 2 0}"},
        {"mac_paragraph_at_13", one_para({{"x\ry\r", {}}}, {}, m), "x{break 1 0}y{break 2 0}"},
        {"mac_specials", one_para({{"\x02\x03\x04", mac_special}, {"\xCA\xA0\r", {}}}, {}, m),
         "{specialcharx 8 1}{specialcharx 9 1}{specialcharx 10 1}{specialcharx 6 1}<160>"},
        // The writer ends each paragraph in 13 10: one break each.
        {"windows_13_ignored", one_para({{"x\ry\r", {}}}), "x{break 1 0}y{break 2 0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got = calls_of(c.doc);
        EXPECT_NE(got.find(c.want), std::string::npos) << got;
    }
}

// Boolean operands: bit 7 clear sets bit 0's value, set takes the style's value (inverted with
// bit 0); underline kinds add up until 0 clears them; the position byte picks super- or
// subscript.
TEST(WdCalls, ModifiersOnCharacters) {
    KvWordDoc d;
    d.styles[0].chp = kvword_chp(KVWORD_WIN2, 0x01, 0, 20); // a bold style
    auto para = [&](const KvBytes& sprms) {
        KvWordDoc e = d;
        e.paras = {{{{"x\r", {}}}, 0, kvword_sprm_b(2, 0)}};
        // The modifiers go in a property group that every piece uses.
        e.pieces = 1;
        e.groups = {sprms};
        e.prms = {1};
        return calls_of(e);
    };
    EXPECT_NE(para(kvword_sprm_b(60, 0x80)).find("{charattr 2 1}"), std::string::npos)
        << "128 keeps the style's bold";
    EXPECT_EQ(para(kvword_sprm_b(60, 0x81)).find("{charattr 2 1}"), std::string::npos)
        << "129 inverts it";
    EXPECT_EQ(para(kvword_sprm_b(60, 0)).find("{charattr 2 1}"), std::string::npos);
    std::string ul = para(kvword_cat({kvword_sprm_b(69, 3), kvword_sprm_b(69, 2)}));
    EXPECT_NE(ul.find("{charattr 13 1}{charattr 5 1}"), std::string::npos) << ul;
    std::string pos = para(kvword_sprm_b(76, 200));
    EXPECT_NE(pos.find("{charattr 10 1}"), std::string::npos) << pos;
    std::string size = para(kvword_cat({kvword_sprm_b(74, 20), {80, 0, 0xEC, 0xFF}}));
    EXPECT_NE(size.find("{charheight 1}"), std::string::npos) << "20 - 20 stops at 1: " << size;
}

TEST(WdCalls, ParagraphsTabsAndDefaultTabs) {
    KvWordFamily w = KVWORD_WIN2;
    KvBytes sprms = kvword_cat({kvword_sprm_w(w, 17, 720), kvword_sprm_w(w, 19, (WORD)-360),
                                kvword_sprm_w(w, 16, 144), kvword_sprm_b(5, 1),
                                kvword_sprm_w(w, 20, (WORD)-300), kvword_sprm_w(w, 21, 60),
                                kvword_tabs(w, {1440, 2880}, {0x02, 0x0B})});
    std::string got = calls_of(one_para({{"a\r", {}}}, sprms));
    EXPECT_NE(got.find("{paraindents 720 144 360}{paraspacing 3 300 60 0}{paraalign 3}"),
              std::string::npos)
        << got;
    // A left stop at the left indent (360 from the first-line offset), right at 1440 and decimal
    // with dots at 2880.
    EXPECT_NE(got.find("{starttabstops}{tabstop [01 00 00 00 20 00 D0 02 00 00]}"
                       "{tabstop [02 00 00 00 20 00 A0 05 00 00]}"
                       "{tabstop [04 00 2E 00 2E 00 40 0B 00 00]}{endtabstops}"),
              std::string::npos)
        << got;
    // Word for Windows 2's default interval puts left tabs after the last, at most 30.
    KvWordDoc d = one_para({{"a\r", {}}}, kvword_tabs(w, {1000}, {0}));
    d.default_tab = 360;
    got = calls_of(d);
    EXPECT_NE(got.find("{tabstop [01 00 00 00 20 00 E8 03 00 00]}"
                       "{tabstop [01 00 00 00 20 00 38 04 00 00]}"
                       "{tabstop [01 00 00 00 20 00 A0 05 00 00]}"),
              std::string::npos)
        << got;
    size_t n = 0;
    for (size_t at = got.find("{tabstop"); at != std::string::npos;
         at = got.find("{tabstop", at + 1))
        ++n;
    EXPECT_EQ(n, 25u) << "1000, then 1080 to 9360 below the text width of 9560";
    // Tab additions stop at the table's capacity of 51.
    std::vector<SHORT> many;
    for (int i = 1; i <= 60; ++i) many.push_back((SHORT)(100 * i));
    got = calls_of(one_para({{"a\r", {}}}, kvword_tabs(w, many, {})));
    n = 0;
    for (size_t at = got.find("{tabstop"); at != std::string::npos;
         at = got.find("{tabstop", at + 1))
        ++n;
    EXPECT_EQ(n, 51u);
}

TEST(WdCalls, SymbolAndOtherFields) {
    std::string got = calls_of(wd_fields());
    EXPECT_NE(got.find("Symbol {charfontbyname 4097 \"Symbol\"}{charx 183 2}{charfontbyid 0} and "
                       "{charfontbyname 4103 \"SYMBOL\"}{charx 97 2}{charfontbyid 0} page 7."),
              std::string::npos)
        << got;
    EXPECT_EQ(got.find("PAGE"), std::string::npos) << "instructions are not shown";
    // A field spanning paragraphs shows its result; the extra end after it does nothing.
    EXPECT_NE(got.find("Across first{break 1 0}second end"), std::string::npos) << got;
}

TEST(WdCalls, TablesRowsAndCells) {
    std::string got = calls_of(wd_memo(KVWORD_WIN2));
    size_t begin = got.find("{begintable}");
    ASSERT_NE(begin, std::string::npos) << got;
    EXPECT_NE(got.find("{break 20 0}", begin), std::string::npos) << "cells end in cell breaks";
    EXPECT_NE(got.find("{tablerowformat 0 0 1 0 1 ", begin), std::string::npos) << got;
    EXPECT_NE(got.find("{endtable}", begin), std::string::npos);
    EXPECT_EQ(sotrace_nesting(wd_trace(wd_memo(KVWORD_WIN2)).calls), "");
}

TEST(WdStyles, BaseChainsCyclesAndBuiltins) {
    std::string got = calls_of(wd_styles(12));
    EXPECT_NE(got.find("{charheight 27}Paragraph in style 11"), std::string::npos) << got;
    EXPECT_NE(got.find("{paraspacing 2 240 110 0}"), std::string::npos);
    // A cycle ends as no base; the document still reads to its end.
    SoFileTrace cyc = wd_trace(fixture("style_base_cycle").bytes, WD_WIN2_ID);
    EXPECT_TRUE(ended(cyc));
    EXPECT_NE(text_of(cyc).find("Paragraph in style 5"), std::string::npos);
    // A style code past the sheet is ignored: the paragraph keeps the defaults.
    KvWordDoc past = one_para({{"a\r", {}}});
    past.paras[0].stc = 200;
    EXPECT_NE(calls_of(past).find("{charheight 20}"), std::string::npos);
    // Built-in styles without records take their code's defaults: with 10 built-ins, index 9 is
    // code 255 (left indent 720) and index 4 code 250 (bold, size 20).
    KvWordDoc b = one_para({{"a\r", {}}});
    b.builtin = 10;
    b.styles = {{0, 222, "Normal", kvword_chp(KVWORD_WIN2, 0, 0, 24), {}}};
    b.paras.push_back({{{"n\r", {}}}, 255, {}});
    b.paras.push_back({{{"m\r", {}}}, 250, {}});
    // The writer's sheet reaches index 9 only through a style at code 255.
    b.styles.push_back({255, 222, "", {}, {}});
    b.styles.push_back({250, 222, "", {}, {}});
    got = calls_of(b);
    EXPECT_NE(got.find("{paraindents 720 0 720}"), std::string::npos) << got;
    EXPECT_NE(got.find("{charattr 2 1}m"), std::string::npos) << got;
}

// A style permutation in a piece's property group moves the paragraph from style i to the style
// of code byte i (complex files only); a style past the permutation keeps its own, and the
// permutation is held to the style count.
TEST(WdStyles, PermutationMovesTheParagraphsStyle) {
    KvWordDoc d;
    d.styles = {{0, 222, "Normal", kvword_chp(KVWORD_WIN2, 0, 0, 24), {}},
                {1, 222, "One", kvword_chp(KVWORD_WIN2, 0, 0, 30), {}},
                {2, 222, "Two", kvword_chp(KVWORD_WIN2, 0, 0, 40), {}}};
    d.paras = {{{{"one\r", {}}}, 1, {}}, {{{"two\r", {}}}, 2, {}}, {{{"nil\r", {}}}, 0, {}}};
    const KvBytes swap = {3, 2, 0, 2}; // style 0 stays, 1 becomes 2; style 2 lies past it
    const struct {
        const char* name;
        int pieces;
        KvBytes group, para_sprms;
        const char* want;
    } cases[] = {
        {"complex", 1, swap, {}, "{charheight 40}{charfontbyid 0}one{break 1 0}two{break 1 0}{charheight 24}nil"},
        {"simple_has_none", 0, {}, swap,
         "{charheight 30}{charfontbyid 0}one{break 1 0}{charheight 40}two{break 1 0}{charheight 24}nil"},
        {"rotated", 1, {3, 3, 1, 2, 0}, {},
         "{charheight 40}{charfontbyid 0}one{break 1 0}{charheight 24}two{break 1 0}{charheight 30}nil"},
        {"held_to_the_style_count", 1, {3, 6, 2, 2, 2, 1, 1, 1}, {},
         "{charheight 40}{charfontbyid 0}one{break 1 0}two{break 1 0}nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvWordDoc e = d;
        e.pieces = c.pieces;
        if (c.pieces) {
            e.groups = {c.group};
            e.prms = {1};
        }
        for (KvWordPara& p : e.paras) p.sprms = c.para_sprms;
        std::string got = calls_of(e);
        EXPECT_NE(got.find(c.want), std::string::npos) << got;
    }
}

// A row's cells as the row format gives them: width and merge flags per cell.
std::string cells_of(const KvWordDoc& d) {
    std::string out;
    for (const SoCall& c : wd_trace(d).calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_PUTTABLEROWFORMAT) out += "|";
        if (c.id != SO_PUTTABLECELLINFO) continue;
        std::string b = c.bytes(0);
        if (b.size() < SOCELL_SIZE) continue;
        const BYTE* r = (const BYTE*)b.data();
        out += std::to_string(kv_get16(r + SOCELL_WIDTH));
        WORD f = kv_get16(r + SOCELL_FLAGS);
        if (f) out += "m" + std::to_string(f);
        if (so_border_width(r + SOCELL_BORDERS + SOSIDE_TOP * 8)) out += "b";
        out += " ";
    }
    return out;
}

// The cell modifiers on a row of three cells 1000 twips wide: borders of a range, cells
// inserted, deleted, widened, merged and split; ranges are held to the row and to its capacity.
TEST(WdCalls, CellModifiersShapeTheRow) {
    KvWordFamily w = KVWORD_WIN2;
    auto row = [&](const KvBytes& cell_sprms) {
        KvWordDoc d;
        for (const char* t : {"a\x07", "b\x07", "c\x07"})
            d.paras.push_back({{{t, {}}}, 0, kvword_sprm_b(24, 1)});
        d.paras.push_back({{{"\x07", {}}},
                           0,
                           kvword_cat({kvword_sprm_b(24, 1), kvword_sprm_b(25, 1),
                                       kvword_row(w, {0, 1000, 2000, 3000}), cell_sprms})});
        return d;
    };
    auto op = [&](BYTE code, BYTE a, BYTE b, int which = -1, int word = -1) {
        return wd_cell_op(w, code, a, b, which, word);
    };
    const struct {
        const char* name;
        KvBytes sprms;
        const char* want;
    } cases[] = {
        {"none", {}, "|1000 1000 1000 "},
        {"borders_157", op(157, 0, 2, 0x01, 1), "|1000b 1000b 1000 "},
        {"borders_163_past_the_row", op(163, 2, 9, 0x0F, 2), "|1000 1000 1000b "},
        {"insert_158", op(158, 1, 2, -1, 500), "|1000 500 500 1000 1000 "},
        {"insert_past_the_end", op(158, 7, 1, -1, 400), "|1000 1000 1000 400 "},
        {"insert_held_to_32", op(158, 0, 255, -1, 10),
         "|10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 "
         "1000 1000 1000 "},
        {"delete_159", op(159, 0, 1), "|1000 1000 "},
        {"delete_past_the_row", op(159, 1, 200), "|1000 "},
        {"width_160", op(160, 1, 2, -1, 300), "|1000 300 1000 "},
        {"merge_161", op(161, 0, 3), "|1000m2 1000m3 1000m1 "},
        {"merge_then_split_162", kvword_cat({op(161, 0, 3), op(162, 1, 3)}), "|1000 1000 1000 "},
        {"split_the_head_of_a_merge", kvword_cat({op(161, 0, 3), op(162, 0, 1)}),
         "|1000 1000m2 1000m1 "},
        {"merge_of_one_cell", op(161, 1, 2), "|1000 1000 1000 "},
        {"155_and_164_read", kvword_cat({op(155, 0, 1, -1, 5), op(164, 0, 1, -1, 5)}),
         "|1000 1000 1000 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cells_of(row(c.sprms)), c.want);
    }
    // The fixture's rows read alike in both byte orders: one table, each row shaped in turn.
    std::string win = cells_of(wd_cell_table(KVWORD_WIN2, 6));
    EXPECT_EQ(win,
              "|1200b 1200b 1200b 1200b |1200 1200m2 1200m1 1200 |1200 1200 360 1200 1200 "
              "|503 503 1200 1200 |1200m2 1200m1 1200 1200 |1200 1200 1200 ");
    EXPECT_EQ(cells_of(wd_cell_table(KVWORD_MAC5, 6)), win);
    std::string calls = sotrace_compact(wd_trace(wd_cell_table(KVWORD_WIN2, 6)).calls);
    EXPECT_EQ(calls.find("{begintable}"), calls.rfind("{begintable}"));
}

TEST(WdPieces, ComplexFileReadsItsText) {
    KvWordDoc simple = kvword_document(kvtextdoc_long(12), KVWORD_WIN2);
    std::string want = text_of(wd_trace(simple));
    for (int pieces : {1, 5, 31, 32, 33, 70}) {
        SCOPED_TRACE(pieces);
        KvWordDoc d = simple;
        d.pieces = pieces;
        EXPECT_EQ(text_of(wd_trace(d)), want);
    }
    // Modifier words and property groups take effect on their pieces.
    std::string got = sotrace_compact(wd_trace(fixture("complex").bytes, WD_WIN2_ID).calls);
    EXPECT_NE(got.find("{charattr 2 1}"), std::string::npos);
    EXPECT_NE(got.find("{charattr 3 1}"), std::string::npos);
}

TEST(WdRuns, LongTablesKeepTheirProperties) {
    KvWordDoc d;
    KvWordPara p;
    for (int i = 0; i < 400; ++i)
        p.runs.push_back({"w", kvword_chp(KVWORD_WIN2, (BYTE)(i & 1), 0, 20)});
    p.runs.push_back({"Z", kvword_chp(KVWORD_WIN2, 0x02, 0, 20)});
    p.runs.push_back({"\r", {}});
    d.paras.push_back(p);
    d.runs_per_page = 2;
    std::string got = calls_of(d);
    EXPECT_NE(got.find("w{charattr 2 0}{charattr 3 1}Z{charattr 3 0}"), std::string::npos)
        << got.substr(got.size() > 300 ? got.size() - 300 : 0);
    // A run count of 255 reads only the runs that fit the page.
    SoFileTrace t = wd_trace(fixture("winword2_memo_runs_past_page").bytes, WD_WIN2_ID);
    EXPECT_TRUE(ended(t));
    EXPECT_EQ(text_of(t), text_of(fixture("winword2_memo")));
}

TEST(WdSections, MarginsFromDescriptors) {
    KvWordDoc d;
    d.paras = {{{{"one\r", {}}}, 0, {}}, {{{"two\r", {}}}, 0, {}}};
    KvWordFamily w = KVWORD_WIN2;
    d.sections = {{5, kvword_cat({kvword_sprm_w(w, 141, 720), kvword_sprm_w(w, 142, 720)})},
                  {10, kvword_cat({kvword_sprm_w(w, 139, 10000)})}};
    std::string got = sotrace_compact(wd_trace(d).calls);
    EXPECT_NE(got.find("{margins 720 11720}"), std::string::npos) << got;
    EXPECT_NE(got.find("{margins 1440 8560}"), std::string::npos) << got;
}

TEST(WdDamage, DamagedFilesEndCleanly) {
    for (const KvFixture& f : ks89word_fixtures()) {
        SCOPED_TRACE(f.name);
        SoFileTrace t = wd_trace(f.bytes, f.id);
        if (t.open_result != 0) continue;
        EXPECT_TRUE(ended(t)) << "the read reaches the end of the file";
        EXPECT_EQ(sotrace_nesting(t.calls), "");
    }
}

TEST(WdChunks, RestartCheckOverEveryFixture) {
    for (const KvFixture& f : ks89word_fixtures()) {
        SCOPED_TRACE(f.name);
        if (wd_trace(f.bytes, f.id).open_result != 0) continue;
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(wd_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
        if ((f.name == "long" || f.name == "table_cells" || f.name == "mac_table_cells") &&
            !r.built.empty()) {
            EXPECT_GE(r.built[0].size(), 3u);
        }
    }
}

// Chunks rebuilt alone match their first build where a chunk starts deep in a complex file (the
// window reloaded), and inside a field whose result spans many paragraphs, followed by an end
// with no field open.
TEST(WdChunks, RestartInsideWindowsAndFields) {
    KvWordDoc complex = kvword_document(kvtextdoc_long(150), KVWORD_WIN2);
    complex.pieces = 70;
    complex.prms.assign(70, 0);
    for (int i = 3; i < 70; i += 7) complex.prms[i] = (WORD)(60 << 1 | 1 << 8);
    KvWordDoc field;
    KvBytes special = {0, 0, 0, 0, 0, 0, 0, 0x08};
    field.paras.push_back({{{"\x13", special}, {" REF x ", {}}, {"\x14", special}, {"r\r", {}}}});
    for (int i = 0; i < 600; ++i)
        field.paras.push_back({{{"result paragraph " + std::to_string(i) + "\r", {}}}});
    field.paras.push_back(
        {{{"last", {}}, {"\x15", special}, {" after", {}}, {"\x15", special}, {" end\r", {}}}});
    for (const KvWordDoc* d : {&complex, &field}) {
        SCOPED_TRACE(d == &field ? "field" : "complex");
        KvBytes file = kvword_file(*d).data();
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(wd_filter(), file, WD_WIN2_ID); });
        EXPECT_TRUE(r.ok) << r.failure;
        ASSERT_FALSE(r.built.empty());
        EXPECT_GE(r.built[0].size(), 3u) << "the document fills several chunks";
    }
    std::string text = text_of(wd_trace(field));
    EXPECT_NE(text.find("result paragraph 599\nlast after end"), std::string::npos);
    EXPECT_EQ(text.find("REF"), std::string::npos);
}

// What a command prints for the fixture written as a file of the given name in a fresh
// directory (or the file it writes there), or "failed".
std::string run_on(const std::string& command, const KvFixture& f, const std::string& name) {
    return kvtool_run_on("wdoracle", command, f.bytes, name);
}

bool have(const char* tool) {
    return kvtool_have(tool);
}

TEST(WdOracle, AntiwordReadsTheWinWord2Text) {
    if (!have("antiword")) GTEST_SKIP() << "antiword is not installed";
    // antiword takes a WinWord 2 file's text in file order without its piece table: the simple
    // files only.
    for (const char* name : {"winword2_memo", "long", "styles"}) {
        SCOPED_TRACE(name);
        const KvFixture& f = fixture(name);
        std::string theirs = run_on("antiword -w 0", f, "MEMO.DOC");
        ASSERT_NE(theirs, "failed");
        theirs.erase(std::remove(theirs.begin(), theirs.end(), '|'), theirs.end());
        EXPECT_EQ(kvtextdoc_blanks(text_of(f)), kvtextdoc_blanks(theirs));
    }
}

// LibreOffice's Word import reads the WinWord 2 memo's text (it runs a table's cells together,
// so the texts are held alike without their blanks).
TEST(WdOracle, SofficeReadsTheWinWord2Text) {
    if (!have("soffice")) GTEST_SKIP() << "soffice (libreoffice-writer-nogui) is not installed";
    const KvFixture& f = fixture("winword2_memo");
    std::string lo = kvtool_dir("wdlo");
    std::string dir = kvtool_dir("wdlodoc");
    kvtool_write(dir + "/MEMO.DOC", f.bytes);
    ASSERT_EQ(kvtool_run("cd " + kvtool_quote(dir) +
                         " && soffice --headless -env:UserInstallation=file://" + lo +
                         " --convert-to txt:Text MEMO.DOC >/dev/null 2>&1"),
              0);
    KvBytes b = kvtool_read(dir + "/MEMO.txt");
    std::string theirs(b.begin(), b.end());
    if (theirs.rfind("\xEF\xBB\xBF", 0) == 0) theirs = theirs.substr(3);
    auto bare = [](std::string s) {
        s.erase(
            std::remove_if(s.begin(), s.end(), [](char c) { return isspace((unsigned char)c); }),
            s.end());
        return s;
    };
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(bare(text_of(f)), bare(theirs));
}

// What kvxview --text shows of a file written under the given name.
std::string kvxview_text(const KvBytes& bytes, const std::string& name) {
    return kvtool_kvxview(w16test_bin("kvxview"), "wdkvxview", "--text", bytes, name);
}

// libmwaw reads the Macintosh files as Mac Word writes them: the text kvxview shows is the text
// mwaw2text prints, in both versions, at base 0 and behind the 128-byte header (which libmwaw
// does not take off, so it is given the document behind it).
TEST(WdOracle, Mwaw2textReadsTheMacText) {
    if (!have("mwaw2text")) GTEST_SKIP() << "mwaw2text (libmwaw-tools) is not installed";
    KvWordDoc complex = wd_memo(KVWORD_MAC5);
    complex.pieces = 9;
    const KvFixture complex_f{"mac5_complex", WD_MAC5_ID, kvword_file(complex).data()};
    for (const KvFixture* f : {&fixture("macword5_memo"), &fixture("macword4_header"),
                               &complex_f}) {
        SCOPED_TRACE(f->name);
        KvBytes doc = f->bytes;
        if (doc.size() > 128 && kv_get16be(doc.data()) != 0xFE37)
            doc.erase(doc.begin(), doc.begin() + 128);
        std::string theirs = kvtool_run_on("wdmwaw", "mwaw2text", doc, "MEMO");
        ASSERT_NE(theirs, "failed");
        std::string ours = kvxview_text(f->bytes, "MEMO.DOC");
        ASSERT_NE(ours, "failed");
        EXPECT_EQ(kvtextdoc_blanks(ours), kvtextdoc_blanks(theirs));
        EXPECT_NE(ours.find("Sample letter"), std::string::npos) << ours;
    }
}

// A run chooses its font by the number the font table's entry carries, and libmwaw names the
// same font for it. The images put the number where both readings find it: this filter takes
// the font at bytes 1-2 and the size at byte 3, libmwaw at bytes 2-3 and byte 4.
TEST(WdOracle, Mwaw2rawNamesTheFontsTheRunsChoose) {
    if (!have("mwaw2raw")) GTEST_SKIP() << "mwaw2raw (libmwaw-tools) is not installed";
    KvWordDoc d = one_para({{"first ", {0, 0x15, 0x15, 0x15, 0x15}},
                            {"second\r", {0, 0x16, 0x16, 0x16, 0x16}}},
                           {}, KVWORD_MAC5);
    d.fonts = {{"Quuxtype", 0x1616}, {"Zapfish", 0x1515}, {"Unused", 0x1717}};
    KvBytes file = kvword_file(d).data();
    std::string raw = kvtool_run_on("wdmwawraw", "mwaw2raw", file, "FONTS");
    ASSERT_NE(raw, "failed");
    std::vector<std::string> theirs;
    for (size_t at = raw.find("style:font-name: "); at != std::string::npos;
         at = raw.find("style:font-name: ", at + 1)) {
        size_t from = at + 17, to = raw.find_first_of(",)", from);
        theirs.push_back(raw.substr(from, to - from));
    }
    SoFileTrace t = wd_trace(file, WD_MAC5_ID);
    EXPECT_EQ(fonts_of(t), "5654/1:Quuxtype;5397/1:Zapfish;5911/1:Unused;");
    std::vector<std::string> ours;
    for (const SoCall& c : t.calls) {
        if (c.mark != SOMARK_CALL || c.id != SO_PUTCHARFONTBYID) continue;
        std::string name = c.num(0) == 0x1515 ? "Zapfish" : c.num(0) == 0x1616 ? "Quuxtype" : "?";
        if (ours.empty() || ours.back() != name) ours.push_back(name);
    }
    theirs.erase(std::unique(theirs.begin(), theirs.end()), theirs.end());
    EXPECT_EQ(theirs, (std::vector<std::string>{"Zapfish", "Quuxtype"})) << raw;
    EXPECT_EQ(ours, theirs);
}

// kvxid gives the writer's files the ids this filter reads, with their names.
TEST(WdIdentify, KvxidNamesTheWritersFiles) {
    const struct {
        const char* fixture;
        const char* want;
    } rows[] = {{"winword1_memo", "1054"},
                {"winword2_memo", "1065"},
                {"macword5_memo", "1073"},
                {"macword4_header", "1030"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fixture);
        std::string out = run_on(kvtool_quote(w16test_bin("kvxid")), fixture(r.fixture), "F.DOC");
        EXPECT_NE(out.find(r.want), std::string::npos) << out;
    }
}

TEST(WdGolden, MemoLooksAsReviewed) {
    const KvFixture& f = fixture("winword2_memo");
    ChDoc d = chdoc_open(wd_filter(), f.bytes, f.id);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_TRUE(wpdoc_engine_png(chdoc_bin_path("KD89WP.DLL"), d.hFile, 480, 360, "wd_memo.png"));
    chdoc_close(d);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/wd_memo.png",
                               "viewer/filters/document/word/tests/golden/wd_memo.png"),
              "");
}

} // namespace
