// KS89W6 through the trace sink and the chunker: opening and its refusals, the font table and
// document properties, text bytes, the property engine (styles, sprms, piece modifiers), tables,
// fields, pictures, damaged input, the restart check, and the text antiword, catdoc and
// LibreOffice read.
#include <gtest/gtest.h>
#include <chdoc.h>
#include <kvgolden.h>
#include <wpdoc.h>
#include <algorithm>
#include <cstring>
#include <kvhosttool.h>
#include <sotrace.h>
#include <w16test.h>
#include "w6_fixtures.h"

namespace {

std::string w6_filter() {
    return chdoc_bin_path("KS89W6.DLL");
}

SoFileTrace w6_trace(const std::vector<BYTE>& file, WORD id = W6_WORD6_ID) {
    return sotrace_file(w6_filter(), chdoc_fixture_io(file), id);
}

const KvFixture& fixture(const std::string& name) {
    static const std::vector<KvFixture> all = ks89w6_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    static const KvFixture none{};
    ADD_FAILURE() << "no fixture " << name;
    return none;
}

// The calls after the margins of a document of paragraphs.
std::string calls_of(const KvW6Doc& d, WORD after = SO_PUTMARGINS) {
    return sotrace_compact(w6_trace(kvw6_stream(d).data()).calls, after);
}

KvW6Doc one_para(const std::vector<KvW6Run>& runs, const KvBytes& papx = {}) {
    KvW6Doc d;
    d.paras.push_back({runs, 0, papx});
    return d;
}

// The characters of the text (tags left out), tabs as tabs, a line end for each paragraph and
// cell end.
std::string w6_text(const KvFixture& f) {
    std::string out;
    int tags = 0;
    for (const SoCall& c : w6_trace(f.bytes, f.id).calls) {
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

TEST(W6Open, NamesCharsetsVersionsAndRefusals) {
    KvW6Doc d = w6_memo();
    for (WORD id : {W6_WORD6_ID, W6_WORDPAD_ID, W6_WORD7_ID}) {
        SoFileTrace t = w6_trace(kvw6_stream(d).data(), id);
        EXPECT_EQ(t.open_result, 0);
        EXPECT_STREQ(t.info.szName, "Word for Windows 6.0") << "whatever the id";
        EXPECT_EQ(t.info.wCharset, VWCHARSET_ANSI);
    }
    d.mac = true;
    EXPECT_EQ(w6_trace(kvw6_stream(d).data()).info.wCharset, VWCHARSET_MAC);
    const struct {
        WORD nfib;
        SHORT want;
    } versions[] = {{100, VWERR_VERSION}, {101, 0}, {105, 0}, {106, VWERR_VERSION}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.nfib);
        KvW6Doc e = w6_memo();
        e.nfib = v.nfib;
        EXPECT_EQ(w6_trace(kvw6_stream(e).data()).open_result, v.want);
    }
    KvW6Doc enc = w6_memo();
    enc.encrypted = true;
    EXPECT_EQ(w6_trace(kvw6_stream(enc).data()).open_result, VWERR_PROTECTED);
    EXPECT_EQ(w6_trace(fixture("missing_worddocument").bytes).open_result, VWERR_NOSTREAM);
}

// The plain stream and the same stream in a compound file read alike.
TEST(W6Open, PlainAndCompoundReadAlike) {
    EXPECT_EQ(w6_text(fixture("memo_plain")), w6_text(fixture("memo")));
    EXPECT_NE(w6_text(fixture("memo")).find("Sample letter\n"), std::string::npos);
}

TEST(W6Section, FontTableAndItsEnd) {
    auto entries = [](const KvBytes& file) {
        std::string out;
        for (const SoCall& c : w6_trace(file).calls)
            if (c.id == SO_PUTFONTTABLEENTRY)
                out += std::to_string(c.num(0)) + "/" + std::to_string(c.num(1)) + ":" +
                       c.bytes(2) + ";";
        return out;
    };
    KvW6Doc d = one_para({{"a\r", {}}});
    EXPECT_EQ(entries(kvw6_stream(d).data()), "0/4096:Times New Roman;1/4096:Symbol;2/4096:Arial;");
    d.fonts = {"Arial", "Symbol", "Courier New"};
    KvRec s = kvw6_stream(d);
    KvBytes file = s.data();
    file[s.at("fonts") + 2 + 12] = 5;
    EXPECT_EQ(entries(file), "0/4096:Arial;") << "an entry of 5 bytes or less ends the table";
}

TEST(W6Section, DocumentPropertiesOnce) {
    KvW6Doc d = one_para({{"a\r", {}}});
    d.assoc = {"next", "tmpl", "Title", "", "keys", "line\r\none", "Author", "Reviser"};
    std::string got = calls_of(d, 0);
    EXPECT_NE(got.find("{begintag 1 4294967295 [06 00 00 00]}Title{endtag 1 4294967295}"),
              std::string::npos)
        << got;
    EXPECT_EQ(got.find("[05 00 00 00]"), std::string::npos) << "an empty subject is left out";
    EXPECT_NE(got.find("[01 00 00 00]}line{specialcharx 5 1}one{endtag"), std::string::npos) << got;
    EXPECT_NE(got.find("[03 00 00 00]}Reviser"), std::string::npos);
    EXPECT_EQ(got.find("next"), std::string::npos);
}

TEST(W6Calls, TextBytesAndCharacterRuns) {
    KvBytes special = kvw6_sprm_b(117, 1);
    const struct {
        const char* name;
        KvW6Doc doc;
        std::string want;
    } cases[] = {
        {"plain", one_para({{"a\r", {}}}),
         "{paraindents 0 0 0}{paraspacing 2 240 0 0}{paraalign 1}{starttabstops}{endtabstops}"
         "{charheight 20}{charfontbyid 0}a{break 2 0}"},
        {"bold_then_plain", one_para({{"b", kvw6_sprm_b(85, 1)}, {"p\r", {}}}),
         "{charattr 2 1}{charheight 20}{charfontbyid 0}b{charattr 2 0}p{break 2 0}"},
        {"control_bytes",
         one_para({{"a\tb\x0B"
                    "c\x0C"
                    "d\x1E\x1F\xA0\xE9\x02\x05\x06\r",
                    {}}}),
         "{charheight 20}{charfontbyid 0}a{specialcharx 1 1}b{specialcharx 5 1}c{specialcharx 4 1}"
         "d{specialcharx 7 1}{specialcharx 3 1}{specialcharx 6 1}<233>{break 2 0}"},
        {"special_dates",
         one_para({{std::string("\x00\x03\x04", 3), special}, {std::string("\x00.\r", 3), {}}}),
         "{charheight 20}{charfontbyid 0}{specialcharx 8 1}{specialcharx 9 1}{specialcharx 10 1}"
         "."},
        {"symbol_char",
         one_para({{"(", kvw6_cat({kvw6_sprm_b(117, 1), {84, 0, 1, 0, 0xB7}})}, {"(\r", {}}}),
         "{charfontbyid 1}<183>{charfontbyid 0}("},
        {"underline_kinds",
         one_para({{"u", kvw6_sprm_b(94, 1)},
                   {"w", kvw6_sprm_b(94, 2)},
                   {"d", kvw6_sprm_b(94, 3)},
                   {"o\r", kvw6_sprm_b(94, 4)}}),
         "{charattr 4 1}{charheight 20}{charfontbyid 0}u{charattr 4 0}{charattr 13 1}w"
         "{charattr 13 0}{charattr 5 1}d{charattr 5 0}{charattr 14 1}o"},
        {"iss_and_position",
         one_para({{"s", kvw6_sprm_b(104, 1)},
                   {"b", kvw6_sprm_b(104, 2)},
                   {"p", kvw6_sprm_w(101, 6)},
                   {"n\r", {}}}),
         "{charattr 11 1}{charheight 20}{charfontbyid 0}s{charattr 11 0}{charattr 10 1}b"
         "{charattr 11 1}{charattr 10 0}p{charattr 11 0}n"},
        {"code_0_and_250_take_one_byte", one_para({{"x", {0, 250, 85, 1}}, {"\r", {}}}),
         "{charattr 2 1}"},
        {"size_step_held_to_8",
         one_para({{"x", kvw6_cat({kvw6_sprm_w(99, 20), {106, 0, 0, 0xEC, 0xFF}})}, {"\r", {}}}),
         "{charheight 8}{charfontbyid 0}x{charheight 20}"},
        {"size_step_held_to_32766",
         one_para({{"x", kvw6_cat({kvw6_sprm_w(99, 32760), {106, 0, 0, 100, 0}})}, {"\r", {}}}),
         "{charheight 3276}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got = calls_of(c.doc);
        EXPECT_NE(got.find(c.want), std::string::npos) << got;
    }
}

// Sprms 85-92 with 128 and 129 take or invert the paragraph style's value.
TEST(W6Calls, StyleRelativeToggles) {
    KvW6Doc d;
    d.styles = {{"Normal"}, {"Bold", 1, 0, {}, kvw6_sprm_b(85, 1)}};
    d.paras.push_back({{{"a", kvw6_sprm_b(85, 128)}, {"b", kvw6_sprm_b(85, 129)}, {"c\r", {}}}, 1});
    std::string got = calls_of(d);
    EXPECT_NE(
        got.find("{charattr 2 1}{charheight 20}{charfontbyid 0}a{charattr 2 0}b{charattr 2 1}c"),
        std::string::npos)
        << got;
}

// Paragraph properties: indents, spacing kinds, alignment, tab kinds and leaders, the left stop a
// first-line indent needs, and default stops when the default width is not 720.
TEST(W6Calls, ParagraphProperties) {
    KvW6Doc d = one_para({{"a\r", {}}},
                         kvw6_cat({kvw6_sprm_w(17, 720),
                                   kvw6_sprm_w(19, (WORD)-360),
                                   kvw6_sprm_w(16, 100),
                                   {20, 0x10, 0xFF, 0, 0},
                                   kvw6_sprm_w(21, 120),
                                   kvw6_sprm_b(5, 3),
                                   kvw6_tabs({1440, 2880, 4320}, {1 | 1 << 3, 4, 3 | 3 << 3})}));
    d.default_tab = 1440;
    std::string got = calls_of(d);
    EXPECT_NE(got.find("{paraindents 720 100 360}{paraspacing 3 240 120 0}{paraalign 4}"
                       "{starttabstops}{tabstop [01 00 00 00 20 00 D0 02 00 00]}"
                       "{tabstop [03 00 00 00 2E 00 A0 05 00 00]}"
                       "{tabstop [04 00 2E 00 5F 00 E0 10 00 00]}"),
              std::string::npos)
        << "a left stop at the hanging indent, the bar tab left out: " << got;
    EXPECT_NE(got.find("{tabstop [01 00 00 00 20 00 80 16 00 00]}"
                       "{tabstop [01 00 00 00 20 00 20 1C 00 00]}"
                       "{tabstop [01 00 00 00 20 00 C0 21 00 00]}{endtabstops}"),
              std::string::npos)
        << "default stops after the last, below the text width: " << got;
}

// Tables: a row whose cell descriptors are missing takes the table's borders; the row format,
// cells, breaks and the table's end; a cell mark under the special flag emits nothing.
TEST(W6Calls, TableRowsAndBorders) {
    KvW6Doc d;
    KvBytes borders = {187};
    for (WORD b : {0x0049, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D}) {
        borders.push_back((BYTE)b);
        borders.push_back((BYTE)(b >> 8));
    }
    for (int i = 0; i < 3; ++i) d.paras.push_back({{{"c\x07", {}}}, 0, kvw6_sprm_b(24, 1)});
    KvBytes row = kvw6_row(100, {1100, 2100, 3100});
    row.resize(row.size() - 30);
    row[1] = (BYTE)(row.size() - 3 + 1);
    d.paras.push_back({{{"\x07", {}}},
                       0,
                       kvw6_cat({kvw6_sprm_b(24, 1), kvw6_sprm_b(25, 1), borders, row,
                                 kvw6_sprm_w(189, (WORD)-400), kvw6_sprm_w(182, 1)})});
    d.paras.push_back({{{"x", {}}, {"\x07", kvw6_sprm_b(117, 1)}, {"after\r", {}}}, 0, {}});
    std::string got = calls_of(d);
    EXPECT_NE(got.find("{begintable}"), std::string::npos) << got;
    EXPECT_NE(got.find("c{break 20 0}c{break 20 0}c{break 20 0}"), std::string::npos) << got;
    // Cell 0: left 0x0009 (table left, 15 twips single), right 0x000D (inside vertical, 75),
    // top 0x0049 (table top in the first row, colour 1), bottom 0x000A (table bottom, 30).
    EXPECT_NE(got.find("{tablerowformat 100 400 3 0 3 3}{tablecellinfo [E8 03 00 00 00 00 "
                       "0F 00 00 00 00 00 00 00 4B 00 00 00 00 00 00 00 0F 00 00 00 00 00 00 00 "
                       "1E 00 00 00 00 00 00 00]}"),
              std::string::npos)
        << got;
    EXPECT_NE(
        got.find("{tablecellinfo [E8 03 00 00 00 00 4B 00 00 00 00 00 00 00 2D 00 00 00 00 00"),
        std::string::npos)
        << "the last cell's right side is the table's right: " << got;
    EXPECT_NE(got.find("{break 19 0}{endtable}"), std::string::npos) << got;
    EXPECT_NE(got.find("xafter"), std::string::npos)
        << "a special cell mark emits nothing: " << got;
}

// Reads that stop at every row end resume inside the table: one table begins and ends, and
// every row comes once.
TEST(W6Calls, TableResumedAfterEachRow) {
    KvW6Doc d;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 2; ++c)
            d.paras.push_back({{{"r" + std::to_string(r) + "\x07", {}}}, 0, kvw6_sprm_b(24, 1)});
        d.paras.push_back(
            {{{"\x07", {}}},
             0,
             kvw6_cat({kvw6_sprm_b(24, 1), kvw6_sprm_b(25, 1), kvw6_row(0, {1000, 2000})})});
    }
    d.paras.push_back({{{"after\r", {}}}, 0, {}});
    SoTrace t;
    t.on_break = [](WORD kind) { return (WORD)(kind == SOBRK_TABLEROW || kind == SOBRK_EOF); };
    ASSERT_TRUE(sotrace_open(t, w6_filter(), chdoc_fixture_io(kvw6_stream(d).data()), W6_WORD6_ID));
    sotrace_run(t);
    int begins = 0, ends = 0, rows = 0;
    for (const SoCall& c : t.calls) {
        begins += c.id == SO_BEGINTABLE;
        ends += c.id == SO_ENDTABLE;
        rows += c.id == SO_PUTBREAK && c.num(0) == SOBRK_TABLEROW;
    }
    sotrace_close(t);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(sotrace_nesting(t.calls), "");
}

// A text that ends inside a table (its row mark lost) closes the table before the end.
TEST(W6Calls, TableOpenAtTheEnd) {
    KvW6Doc d;
    d.paras.push_back({{{"c\x07", {}}}, 0, kvw6_sprm_b(24, 1)});
    d.paras.push_back({{{"last\r", {}}}, 0, kvw6_sprm_b(24, 1)});
    std::string got = calls_of(d);
    EXPECT_NE(got.find("last{endtable}{break 2 0}"), std::string::npos) << got;
}

// Merge flags and shading of a row: first merged 2, inside 3, last 1.
TEST(W6Calls, MergedAndShadedCells) {
    KvW6Doc d;
    for (int i = 0; i < 4; ++i) d.paras.push_back({{{"c\x07", {}}}, 0, kvw6_sprm_b(24, 1)});
    KvBytes row = kvw6_row(0, {1000, 2000, 3000, 4000}, {{1}, {2}, {2}, {0}});
    KvBytes shade = {191, 4, 0, 3 << 2, 0, 0};
    d.paras.push_back(
        {{{"\x07", {}}}, 0, kvw6_cat({kvw6_sprm_b(24, 1), kvw6_sprm_b(25, 1), row, shade})});
    d.paras.push_back({{{"after\r", {}}}, 0, {}});
    std::string got = calls_of(d);
    EXPECT_NE(got.find("{tablecellinfo [E8 03 02 00 19 00"), std::string::npos)
        << "first merged, pattern 3 is 10 per cent: " << got;
    EXPECT_NE(got.find("{tablecellinfo [E8 03 03 00 00 00"), std::string::npos) << got;
    EXPECT_NE(got.find("{tablecellinfo [E8 03 01 00 00 00"), std::string::npos) << got;
}

TEST(W6Calls, SymbolFields) {
    std::string got = sotrace_compact(w6_trace(fixture("fields").bytes).calls, SO_PUTMARGINS);
    EXPECT_NE(
        got.find("Symbol {charfontbyname 4097 \"Wingdings\"}{charx 183 2}{charfontbyid 0} and "
                 "{charfontbyname 4103 \"SYMBOL\"}{charx 97 2}{charfontbyid 0} zero  page 7"
                 "{specialcharx 1 1}."),
        std::string::npos)
        << got;
}

// A field end without its begin (the chunk started inside the field) does nothing: the text
// after it is the document's.
TEST(W6Calls, FieldEndWithoutBegin) {
    KvBytes special = kvw6_sprm_b(117, 1);
    std::string got = calls_of(one_para({{"a", {}}, {"\x15\x15", special}, {"b\r", {}}}));
    EXPECT_NE(got.find("ab{break 2 0}"), std::string::npos) << got;
}

// The record of the last graphic object of a trace; empty when there is none.
std::string object_record(const SoFileTrace& t) {
    std::string rec;
    for (const SoCall& c : t.calls)
        if (c.id == SO_PUTGRAPHICOBJECT) rec = c.bytes(0);
    return rec;
}

// The picture: its record holds the goal sizes, the displayed sizes (positive, scaled) and the
// place of its data in the document stream.
TEST(W6Calls, EmbeddedPicture) {
    SoFileTrace t = w6_trace(fixture("picture").bytes);
    std::string rec = object_record(t);
    ASSERT_EQ(rec.size(), (size_t)SOOBJ_SIZE);
    const BYTE* r = (const BYTE*)rec.data();
    EXPECT_EQ(kv_get16(r + SOOBJ_FILETYPE), 5000);
    EXPECT_EQ(kv_get32(r + SOOBJ_OWNWIDTH), 2880u);
    EXPECT_EQ(kv_get32(r + SOOBJ_OWNHEIGHT), 1440u);
    EXPECT_EQ(kv_get32(r + SOOBJ_WIDTH), 1440u) << "half the goal width";
    EXPECT_EQ(kv_get32(r + SOOBJ_HEIGHT), 1440u);
    EXPECT_EQ(kv_get32(r + SOOBJ_DATAKIND), (DWORD)SOOBJD_RANGE);
    EXPECT_STREQ((const char*)r + SOOBJ_STREAMPATH, "WordDocument");
    EXPECT_EQ(kv_get32(r + SOOBJ_DATAOFFSET), 512u + 58u);
    int objects = 0;
    for (const SoCall& c : t.calls) objects += c.id == SO_PUTGRAPHICOBJECT;
    EXPECT_EQ(objects, 1);
}

// An object of the "ObjectPool": its record names the metafile stream of its storage, with the
// sizes its character 3 "PIC" stream gives.
TEST(W6Calls, ObjectPoolObject) {
    std::string rec = object_record(w6_trace(fixture("ole_object").bytes));
    ASSERT_EQ(rec.size(), (size_t)SOOBJ_SIZE);
    const BYTE* r = (const BYTE*)rec.data();
    EXPECT_EQ(kv_get16(r + SOOBJ_OLE), 2);
    EXPECT_EQ(kv_get32(r + SOOBJ_KIND), (DWORD)SOOBJK_OLE);
    EXPECT_EQ(kv_get16(r + SOOBJ_FILETYPE), 5000);
    EXPECT_STREQ((const char*)r + SOOBJ_STREAMPATH, "ObjectPool\\_000001234\\\x03META");
    EXPECT_EQ(kv_get32(r + SOOBJ_OWNWIDTH), 2000u);
    EXPECT_EQ(kv_get32(r + SOOBJ_WIDTH), 2000u);
    EXPECT_EQ(kv_get32(r + SOOBJ_HEIGHT), 500u) << "half the goal height";
    EXPECT_GT(kv_get32(r + SOOBJ_DATALENGTH), 18u);
    // Without its storage the object gives no record.
    KvBytes file = fixture("ole_object").bytes;
    KvW6Doc d;
    KvRec loc;
    loc.u8(68).u8(4).le32(99);
    d.paras.push_back(
        {{{"\x01", kvw6_cat({kvw6_sprm_b(117, 1), kvw6_sprm_b(75, 1), loc.data()})}, {"x\r", {}}}});
    std::string got = sotrace_compact(w6_trace(kvw6_compound(kvw6_stream(d).data())).calls);
    EXPECT_EQ(got.find("graphicobject"), std::string::npos) << got;
}

// More than 40 styles on one base chain: every paragraph gets its own style's size and the bold
// of every fifth, whichever styles the cache holds.
TEST(W6Styles, CacheEvictionKeepsEveryStyle) {
    KvW6Doc d = w6_styles(50);
    std::vector<std::string> got;
    std::string height, bold = "0";
    for (const SoCall& c : w6_trace(kvw6_stream(d).data()).calls) {
        if (c.id == SO_PUTCHARHEIGHT) height = std::to_string(c.num(0));
        if (c.id == SO_PUTCHARATTR && c.num(0) == SOATTR_BOLD) bold = std::to_string(c.num(1));
        if (c.id == SO_PUTBREAK) got.push_back(height + "/" + bold);
    }
    ASSERT_EQ(got.size(), d.paras.size());
    for (size_t i = 0; i < d.paras.size(); ++i) {
        int k = d.paras[i].istd;
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i], std::to_string(16 + k) + "/" + (k % 5 == 4 ? "1" : "0"));
    }
}

// Whether the trace reached the file's end break.
bool ended(const SoFileTrace& t) {
    for (const SoCall& c : t.calls)
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_EOF) return true;
    return false;
}

// A base chain that comes back to itself ends as "no base"; a style past the sheet is ignored.
TEST(W6Styles, CycleAndStylePastTheSheet) {
    SoFileTrace t = w6_trace(fixture("style_base_cycle").bytes);
    EXPECT_TRUE(ended(t));
    KvW6Doc d = one_para({{"a\r", {}}});
    d.paras[0].istd = 7;
    std::string got = calls_of(d);
    EXPECT_NE(got.find("{charheight 20}{charfontbyid 0}a"), std::string::npos) << got;
}

// Piece modifiers: a single sprm in the modifier word (bold) and a property group (italics).
TEST(W6Pieces, ModifiersApply) {
    KvW6Doc d = one_para({{"aaaa bbbb cccc\r", {}}});
    d.pieces = 3;
    d.groups = {kvw6_sprm_b(86, 1)};
    d.prms = {0, (WORD)(85 << 1 | 1 << 8), 1};
    std::string got = calls_of(d);
    EXPECT_NE(got.find("aaaa {charattr 2 1}bbbb {charattr 2 0}{charattr 3 1}cccc"),
              std::string::npos)
        << got;
}

// The 70-piece file reads as its text does without pieces.
TEST(W6Pieces, ComplexFileReadsItsText) {
    KvW6Doc plain = w6_complex(70);
    plain.pieces = 0;
    KvFixture simple{"simple", W6_WORD6_ID, kvw6_stream(plain).data()};
    EXPECT_EQ(w6_text(fixture("complex")), w6_text(simple));
}

// Property pages past the 84th bin-table entry still give their runs.
TEST(W6Runs, LongTablesKeepTheirProperties) {
    KvW6Doc d;
    KvW6Para p;
    for (int i = 0; i < 6000; ++i) p.runs.push_back({"w", kvw6_sprm_b(85, (BYTE)(i & 1))});
    p.runs.push_back({"Z", kvw6_sprm_b(86, 1)});
    p.runs.push_back({"\r", {}});
    d.paras.push_back(p);
    KvRec s = kvw6_stream(d);
    EXPECT_GT((s.at("pap_pages") - s.at("chp_pages")) / 512, 84u) << "the table has over 84 pages";
    std::string got = sotrace_compact(w6_trace(s.data()).calls, SO_PUTMARGINS);
    EXPECT_NE(got.find("w{charattr 2 0}{charattr 3 1}Z{charattr 3 0}"), std::string::npos)
        << got.substr(got.size() > 300 ? got.size() - 300 : 0);
}

TEST(W6Damage, DamagedFilesEndCleanly) {
    for (const KvFixture& f : ks89w6_fixtures()) {
        SCOPED_TRACE(f.name);
        SoFileTrace t = w6_trace(f.bytes, f.id);
        if (t.open_result != 0) continue;
        EXPECT_TRUE(ended(t)) << "the read reaches the end of the file";
        EXPECT_EQ(sotrace_nesting(t.calls), "");
    }
    SoFileTrace cells = w6_trace(fixture("cell_count_255").bytes);
    int infos = 0;
    for (const SoCall& c : cells.calls) infos += c.id == SO_PUTTABLECELLINFO;
    EXPECT_EQ(infos, 64) << "255 cells are held to the row's capacity";
}

// The text of each sub-document, in order (paragraph ends as line ends, tabs as tabs), and
// whether each came after the main text's last character and before the end of the file.
struct W6Subdocs {
    std::vector<std::string> texts;
    bool after_text = true;
    bool before_end = true;
};

W6Subdocs w6_subdocs_of(const SoFileTrace& t) {
    W6Subdocs out;
    int depth = 0;
    bool ended = false;
    for (const SoCall& c : t.calls) {
        if (c.mark != SOMARK_CALL) continue;
        bool begin = c.id == SO_PUTBREAK && c.num(0) == SOBRK_SUBDOCBEGIN;
        bool end = c.id == SO_PUTBREAK && c.num(0) == SOBRK_SUBDOCEND;
        if (begin) {
            if (!depth++) out.texts.emplace_back();
            if (ended) out.before_end = false;
            continue;
        }
        if (end) {
            --depth;
            continue;
        }
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_EOF) ended = true;
        if (!depth) {
            if (!out.texts.empty() && c.id == SO_PUTCHAR) out.after_text = false;
            continue;
        }
        if (c.id == SO_PUTCHAR) out.texts.back() += (char)c.num(0);
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == SOCHAR_TAB) out.texts.back() += '\t';
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_PARA) out.texts.back() += '\n';
    }
    return out;
}

TEST(W6Notes, StoriesFollowTheMainTextAsSubdocuments) {
    const std::vector<std::string> all = {"First note.\n", "Second\tnote.\n",
                                          "Header 7 of the memo\n", "Footer line\n",
                                          "An annotation.\n"};
    const struct {
        const char* fixture;
        std::vector<std::string> want;
    } rows[] = {
        {"notes", all},
        {"notes_complex", all},
        // A position past its story is held to the story's end: one entry takes both notes.
        {"notes_plain_note_position_past_story",
         {"First note.\nSecond\tnote.\n", all[2], all[3], all[4]}},
        // An entry that goes back is clipped to what follows the one before.
        {"notes_plain_note_positions_decreasing", {all[0], all[1], all[2] + all[3], all[4]}},
        // A table of positions that cannot be read leaves its story one entry.
        {"notes_plain_note_table_past_end", {all[0], all[1], all[2] + all[3], all[4]}},
        // Stories that would start past the last position are not read.
        {"notes_plain_story_lengths_wrap", {all[0], all[1]}},
        {"memo", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        const KvFixture& f = fixture(row.fixture);
        SoFileTrace t = w6_trace(f.bytes, f.id);
        ASSERT_EQ(t.open_result, 0);
        W6Subdocs s = w6_subdocs_of(t);
        EXPECT_EQ(s.texts, row.want);
        EXPECT_TRUE(s.after_text) << "the main text is over before the first sub-document";
        EXPECT_TRUE(s.before_end) << "the sub-documents come before the end of the file";
        EXPECT_EQ(sotrace_nesting(t.calls), "");
    }
    // The main text reads as it does without stories.
    std::string memo = w6_text(fixture("memo")), notes = w6_text(fixture("notes"));
    memo.pop_back(); // the end of the file
    EXPECT_EQ(notes.substr(0, memo.size()), memo);
}

TEST(W6Chunks, RestartCheckOverEveryFixture) {
    for (const KvFixture& f : ks89w6_fixtures()) {
        SCOPED_TRACE(f.name);
        if (w6_trace(f.bytes, f.id).open_result != 0) continue;
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(w6_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
        if (f.name == "long" && !r.built.empty()) {
            EXPECT_GE(r.built[0].size(), 3u);
        }
    }
}

// What a command prints for the fixture written as a file of the given name in a fresh
// directory (or the file it writes there), or "failed".
std::string run_on(const std::string& command, const KvFixture& f, const std::string& name,
                   const std::string& out_file = "") {
    return kvtool_run_on("w6oracle", command, f.bytes, name, out_file);
}

bool have(const char* tool) {
    return kvtool_have(tool);
}

TEST(W6Oracle, AntiwordReadsTheSameText) {
    if (!have("antiword")) GTEST_SKIP() << "antiword is not installed";
    for (const char* name : {"memo", "long", "complex", "styles"}) {
        SCOPED_TRACE(name);
        // antiword reads compound files only.
        KvFixture f = fixture(name);
        if (f.bytes[0] != 0xD0) f.bytes = kvw6_compound(f.bytes);
        std::string theirs = run_on("antiword -w 0", f, "MEMO.DOC");
        ASSERT_NE(theirs, "failed");
        // Table cells come framed by bars.
        theirs.erase(std::remove(theirs.begin(), theirs.end(), '|'), theirs.end());
        EXPECT_EQ(kvtextdoc_blanks(w6_text(f)), kvtextdoc_blanks(theirs));
    }
}

TEST(W6Oracle, CatdocReadsTheSameText) {
    if (!have("catdoc")) GTEST_SKIP() << "catdoc is not installed";
    // catdoc reads the compound files of documents that are not fast-saved.
    for (const char* name : {"memo", "styles"}) {
        SCOPED_TRACE(name);
        KvFixture f = fixture(name);
        if (f.bytes[0] != 0xD0) f.bytes = kvw6_compound(f.bytes);
        std::string theirs = run_on("catdoc -w", f, "MEMO.DOC");
        ASSERT_NE(theirs, "failed");
        EXPECT_EQ(kvtextdoc_blanks(w6_text(f)), kvtextdoc_blanks(theirs));
    }
}

// antiword prints the footnotes it finds after the main text; catdoc prints every story in
// order, field instructions included. Both read the stories where the filter finds them.
TEST(W6Oracle, NotesReadAlike) {
    const KvFixture& f = fixture("notes");
    W6Subdocs s = w6_subdocs_of(w6_trace(f.bytes, f.id));
    ASSERT_EQ(s.texts.size(), 5u);
    if (have("antiword")) {
        std::string theirs = kvtextdoc_blanks(run_on("antiword -w 0", f, "MEMO.DOC"));
        EXPECT_NE(theirs.find(kvtextdoc_blanks(s.texts[0] + s.texts[1])), std::string::npos)
            << theirs;
    }
    if (have("catdoc")) {
        std::string theirs = run_on("catdoc -w", f, "MEMO.DOC");
        size_t at = theirs.find(" PAGE ");
        if (at != std::string::npos) theirs.erase(at, 6);
        std::string ours;
        for (const std::string& t : s.texts) ours += t;
        EXPECT_NE(kvtextdoc_blanks(theirs).find(kvtextdoc_blanks(ours)), std::string::npos)
            << theirs;
    }
    if (!have("antiword") && !have("catdoc")) GTEST_SKIP() << "antiword and catdoc are missing";
}

TEST(W6Oracle, SofficeReadsTheSameText) {
    if (!have("soffice")) GTEST_SKIP() << "soffice (libreoffice-writer-nogui) is not installed";
    const KvFixture& f = fixture("memo");
    std::string lo = kvtool_dir("w6lo");
    std::string theirs =
        run_on("soffice --headless -env:UserInstallation=file://" + lo + " --convert-to txt:Text",
               f, "MEMO.DOC", "MEMO.txt");
    ASSERT_NE(theirs, "failed");
    if (theirs.rfind("\xEF\xBB\xBF", 0) == 0) theirs = theirs.substr(3);
    EXPECT_EQ(kvtextdoc_blanks(w6_text(f)), kvtextdoc_blanks(theirs));
}

TEST(W6Oracle, GsfListsTheCompoundFile) {
    if (!have("gsf")) GTEST_SKIP() << "gsf (libgsf-bin) is not installed";
    std::string theirs = run_on("gsf list", fixture("memo"), "MEMO.DOC");
    ASSERT_NE(theirs, "failed");
    EXPECT_NE(theirs.find("WordDocument"), std::string::npos) << theirs;
}

// The memo drawn by the engine, compared with its reviewed golden PNG.
TEST(W6Golden, MemoLooksAsReviewed) {
    const KvFixture& f = fixture("memo");
    ChDoc d = chdoc_open(w6_filter(), f.bytes, f.id);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_TRUE(wpdoc_engine_png(chdoc_bin_path("KD89WP.DLL"), d.hFile, 480, 360, "w6_memo.png"));
    chdoc_close(d);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/w6_memo.png",
                               "viewer/filters/document/word6/tests/golden/w6_memo.png"),
              "");
}

} // namespace
