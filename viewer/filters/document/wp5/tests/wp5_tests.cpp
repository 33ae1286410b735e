// KS89WP5's stream-output calls, seen through the trace sink: opening, the prefix area and the
// font table, attributes and sizes, tabs and indents, extended characters through every table,
// initial codes, sub-documents, tables, and damaged input that ends cleanly.
#include <gtest/gtest.h>
#include <cstdlib>
#include "wp5calls.h"

namespace {

KvBytes file_of(const KvBytes& body) {
    KvWp5Prefix p;
    p.fonts = {"Times Roman"};
    return kvwp5_file(p, body).data();
}

const KvFixture& fixture(const std::string& name) {
    static const std::vector<KvFixture> all = ks89wp5_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    static const KvFixture none{};
    ADD_FAILURE() << "no fixture " << name;
    return none;
}

TEST(Wp5Open, NamesResultsAndProtection) {
    const struct {
        WORD id;
        const char* name;
    } cases[] = {{1005, "WordPerfect 5.0"},
                 {1038, "WordPerfect 5.1"},
                 {1083, "WordPerfect 5.1"},
                 {1099, "WordPerfect 5.1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Wp5Trace t = wp5_trace(fixture("sample").bytes, c.id);
        EXPECT_EQ(t.open_result, 0);
        EXPECT_STREQ(t.info.szName, c.name);
        EXPECT_EQ(t.info.wCharset, VWCHARSET_ANSI);
        EXPECT_EQ(t.info.wClass, VWCLASS_DOCUMENT);
    }
    // The prefix area of the protected copy is intact: only the encryption word differs.
    Wp5Trace t = wp5_trace(fixture("sample_encrypted").bytes);
    EXPECT_EQ(t.open_result, VWERR_PROTECTED) << "expected -4, got " << t.open_result;
    EXPECT_TRUE(t.calls.empty());
}

// The font entries a file's prefix gives: names cleaned of remarks and sizes, none at all when
// a packet is missing, only whole descriptors.
TEST(Wp5Prefix, FontTable) {
    auto entries = [](const KvBytes& file) {
        std::string out;
        bool started = false;
        for (const SoCall& c : wp5_trace(file).calls) {
            if (c.id == SO_STARTFONTTABLE) started = true;
            if (c.id == SO_PUTFONTTABLEENTRY)
                out += std::to_string(c.num(0)) + ":" + c.bytes(2) + ";";
        }
        return started ? out : std::string("none");
    };
    KvWp5Prefix p;
    p.fonts = {"Helvetica (Scalable) 12pt", "  Times (Bitstream) Roman", "Courier 10cpi"};
    EXPECT_EQ(entries(kvwp5_file(p, kvwp5_text("x\n")).data()),
              "0:Helvetica;1:Times Roman;2:Courier;");
    KvWp5Prefix pool_only = p, descriptors_only = p;
    pool_only.no_descriptors = true;
    descriptors_only.no_pool = true;
    EXPECT_EQ(entries(kvwp5_file(pool_only, kvwp5_text("x\n")).data()), "none");
    EXPECT_EQ(entries(kvwp5_file(descriptors_only, kvwp5_text("x\n")).data()), "none");
    EXPECT_EQ(entries(fixture("no_prefix").bytes), "none");
    // 86 x 2 + 40 bytes: two descriptors and a remainder that is not read.
    EXPECT_EQ(entries(fixture("sample_descriptor_remainder").bytes), "0:Times New Roman;1:Arial;");
    // A name offset far past the pool ends the table at once.
    EXPECT_EQ(entries(fixture("sample_pool_name_outside").bytes), "");
    // An index block that names itself as the next is read once.
    EXPECT_EQ(entries(fixture("sample_index_loop").bytes),
              "0:Times New Roman;1:Arial;2:Courier New;");
}

struct CallCase {
    const char* name;
    KvBytes body;
    std::string want;
};

void run_cases(const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got = wp5_calls(file_of(c.body));
        EXPECT_EQ(got, c.want) << "expected " << c.want << "\n     got " << got;
    }
}

TEST(Wp5Calls, AttributesAndSizes) {
    run_cases({
        {"bold_twice_one_token",
         kvwp5_cat({kvwp5_attr(12, true), kvwp5_text("a"), kvwp5_attr(12, true), kvwp5_text("b"),
                    kvwp5_attr(12, false), kvwp5_text("c")}),
         "{charattr 2 1}ab{charattr 2 0}c{break 2 0}"},
        {"bold_by_font_then_code",
         kvwp5_cat(
             {kvwp5_font(24, 0, 0x80), kvwp5_text("a"), kvwp5_attr(12, true), kvwp5_text("b")}),
         "{charheight 24}{charfontbyid 0}{charattr 2 1}ab{break 2 0}"},
        {"italic_underline_strike",
         kvwp5_cat({kvwp5_attr(8, true), kvwp5_attr(14, true), kvwp5_attr(13, true),
                    kvwp5_text("x"), kvwp5_attr(14, false)}),
         "{charattr 3 1}{charattr 4 1}{charattr 12 1}x{charattr 4 0}{break 2 0}"},
        {"redline_not_shown", kvwp5_cat({kvwp5_attr(10, true), kvwp5_text("x")}), "x{break 2 0}"},
        {"large_then_fine",
         kvwp5_cat({kvwp5_attr(2, true), kvwp5_text("L"), kvwp5_attr(2, false), kvwp5_attr(4, true),
                    kvwp5_text("f")}),
         "{charheight 28}L{charheight 24}{charheight 14}f{break 2 0}"},
        {"font_change", kvwp5_cat({kvwp5_font(20, 1), kvwp5_text("x")}),
         "{charheight 20}{charfontbyid 1}x{break 2 0}"},
    });
}

TEST(Wp5Calls, CodesOfOneByte) {
    run_cases({
        {"soft_and_hard_returns",
         {'a', 0x0D, 'b', 0x0A, 'c', 0x0B, 'd', 0x0C},
         "a b{break 1 0}c {specialcharx 12 2}d{specialcharx 4 2}{break 2 0}"},
        {"hyphens_and_spaces",
         {'a', 0x2D, 'b', 0xA9, 'c', 0xAC, 'd', 0xA0, 'e'},
         "a{specialcharx 7 1}b-c{specialcharx 3 1}d{specialcharx 6 1}e{break 2 0}"},
        {"ignored", {0x00, 0x01, 0x90, 0x85, 'a'}, "a{break 2 0}"},
    });
}

TEST(Wp5Calls, TabsIndentsAndAlignment) {
    run_cases({
        {"tab_set_then_tab", kvwp5_cat({kvwp5_tabset({1440, 4320}, 1440), kvwp5_text("a\tb")}),
         "{starttabstops}{tabstop [01 00 00 00 20 00 A0 05 00 00]}"
         "{tabstop [01 00 00 00 20 00 E0 10 00 00]}{endtabstops}a{specialcharx 1 1}b{break 2 0}"},
        {"indent_to_next_stop_for_one_paragraph", kvwp5_cat({kvwp5_indent(), kvwp5_text("a\nb")}),
         "{paraindents 720 0 720}a{break 1 0}{paraindents 0 0 0}b{break 2 0}"},
        {"centred_line_falls_back", kvwp5_cat({kvwp5_tab(0xE0), kvwp5_text("t\nb")}),
         "{paraalign 3}t{break 1 0}{paraalign 1}b{break 2 0}"},
        {"justification", kvwp5_cat({kvwp5_justify(1), kvwp5_text("j")}),
         "{paraalign 4}j{break 2 0}"},
        {"margins", kvwp5_margins(2160, 10800),
         "{margins 1440 10800}{starttabstops}{endtabstops}{paraindents 720 0 720}{break 2 0}"},
    });
}

// The standard and Europa tables, entry by entry: each character number of the fixture decoded
// to its byte, or to the mark of a character without equivalent (0x20 standard, 0 Europa).
struct SetRow {
    int set, count;
    const char* hex;
};
const SetRow k_standard[] = {
    {1, 240,
     "20 20 20 C4 AF 2F B4 A8 2D 20 20 20 2C 2C B0 B7 "
     "22 B8 20 20 20 AF 20 DF 20 20 C1 E1 C2 E2 C4 E4 "
     "C0 E0 C5 E5 C6 E6 C7 E7 C9 E9 CA EA CB EB C8 E8 "
     "CD ED CE EE CF EF CC EC D1 F1 D3 F3 D4 F4 D6 F6 "
     "D2 F2 DA FA DB FB DC FC D9 F9 9F FF C3 E3 D0 F0 "
     "D8 F8 D5 F5 DD FD D0 F0 DE FE 20 E3 C3 20 A5 B9 "
     "C6 E6 C8 E8 20 20 20 20 CF EF CC EC 20 20 20 20 "
     "CA EA 20 20 D0 F0 20 20 20 20 20 20 20 20 20 20 "
     "20 20 DD 20 20 20 20 20 20 20 20 20 20 20 20 20 "
     "C5 E5 BC BE 20 20 20 20 A3 B3 D1 F1 20 20 D2 F2 "
     "20 20 D5 F5 20 20 8C 9C C0 E0 20 F8 20 20 8C 9C "
     "8A 9A AA BA 20 20 8D 9D DE 20 20 20 20 20 20 FB "
     "20 20 20 20 D9 F9 20 20 20 20 20 20 8F 9F 8E 9E "
     "AF BF 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
     "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 FD "},
    {3, 5, "7F 7F 7F 7F 7F "},
    {4, 79,
     "95 B0 20 B7 20 B6 A7 A1 BF AB BB A3 A5 20 83 AA "
     "BA BD BC A2 B2 20 AE A9 A4 BE B3 91 92 91 93 94 "
     "93 96 97 8B 9B 20 20 86 87 99 20 20 20 20 20 20 "
     "20 20 20 20 20 20 20 20 85 20 20 20 20 20 82 84 "
     "20 20 20 20 20 20 20 20 20 20 20 89 20 96 B9 "},
    {6, 40,
     "AD B1 20 20 20 20 20 20 F7 20 20 20 20 20 20 20 "
     "20 20 20 20 AC 20 20 20 20 20 20 20 20 20 20 20 "
     "20 20 20 20 20 B5 20 D7 "},
    {8, 70,
     "C1 E1 C2 E2 20 20 C3 E3 C4 E4 C5 E5 C6 E6 C7 E7 "
     "C8 E8 C9 E9 CA EA CB EB CC B5 CD ED CE EE CF EF "
     "D0 F0 D1 F1 20 F3 D3 F2 D4 F4 D5 F5 D6 F6 D7 F7 "
     "D8 F8 D9 F9 A2 DC B8 DD B9 DE BA DF DA FA BC FC "
     "BE FD DB FB BF FE "},
    {10, 66,
     "C0 E0 C1 E1 C2 E2 C3 E3 C4 E4 C5 E5 20 20 C6 E6 "
     "C7 E7 C8 E8 C9 E9 CA EA CB EB CC EC CD ED CE EE "
     "CF EF D0 F0 D1 F1 D2 F2 D3 F3 D4 F4 D5 F5 D6 F6 "
     "D7 F7 D8 F8 D9 F9 DA FA DB FB DC FC DD FD DE FE "
     "DF FF "},
};
const SetRow k_europa[] = {
    {1, 90,
     "00 00 00 00 00 00 C5 00 00 00 00 00 00 E1 C1 00 "
     "00 00 00 00 00 00 00 00 00 00 B5 A0 B6 83 8E 84 "
     "B7 85 8F 86 92 91 80 87 90 82 D2 88 1D 89 00 8A "
     "D6 A1 00 8C 8B 8B 00 8D A5 A4 E0 A2 E2 93 99 94 "
     "00 95 E9 A3 00 96 9A 81 00 97 00 00 C7 C6 00 00 "
     "9D 9B E5 E4 00 00 00 00 00 00 "},
    {3, 30,
     "00 00 00 00 00 00 00 00 C4 B3 DA BF D9 C0 00 00 "
     "00 00 00 CD BA C9 BB BC C8 00 00 00 00 00 "},
    {4, 20,
     "00 00 00 00 00 14 15 C2 C3 00 00 16 00 00 00 B4 "
     "C1 00 00 00 "},
    {6, 40,
     "AD B1 20 20 20 20 20 20 F7 20 20 20 20 20 20 20 "
     "20 20 20 20 AC 20 20 20 20 20 20 20 20 20 20 20 "
     "20 20 20 20 20 B5 20 D7 "},
    {8, 210,
     "98 9C 9F A6 00 00 A7 A8 A9 AA AB AC AE AF B0 B1 "
     "B8 B9 BD CA CF D0 D1 D3 D4 D5 D7 D8 DB DC DD DE "
     "E3 E6 E7 E8 EA EC 00 EB ED EE EF F1 F5 F6 F7 F8 "
     "F9 FB FC FD AD B2 00 CB CC DF F2 F3 FE 00 00 00 "
     "00 00 00 00 00 00 FA C5 00 00 00 00 00 00 00 00 "
     "BE 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 CE 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 F4 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 "},
    {10, 66,
     "C0 E0 C1 E1 C2 E2 C3 E3 C4 E4 C5 E5 20 20 C6 E6 "
     "C7 E7 C8 E8 C9 E9 CA EA CB EB CC EC CD ED CE EE "
     "CF EF D0 F0 D1 F1 D2 F2 D3 F3 D4 F4 D5 F5 D6 F6 "
     "D7 F7 D8 F8 D9 F9 DA FA DB FB DC FC DD FD DE FE "
     "DF FF "},
};

// The decoded characters of the fixture, one string of hex bytes per set, "--" for a mark.
std::vector<std::string> decoded(WORD id) {
    std::vector<std::string> sets(1);
    for (const SoCall& c : wp5_trace(fixture("every_character").bytes, id).calls) {
        if (c.mark != SOMARK_CALL) continue;
        char buf[8];
        if (c.id == SO_PUTCHAR && c.num(0) != ' ') {
            snprintf(buf, sizeof buf, "%02llX ", c.num(0));
            sets.back() += buf;
        }
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == SOCHAR_NOANSI) sets.back() += "-- ";
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_PARA) sets.emplace_back();
    }
    return sets;
}

// The row as decoded text: marks for the no-equivalent value, marks past the table's bound.
std::string expected(const SetRow& r, int numbers, int none) {
    std::string out;
    std::vector<BYTE> bytes = kvfixture_hex(r.hex);
    for (int n = 0; n < numbers; ++n) {
        char buf[8];
        int v = n < (int)bytes.size() ? bytes[n] : none;
        if (v == none || v == 0x20)
            out += "-- ";
        else {
            snprintf(buf, sizeof buf, "%02X ", v);
            out += buf;
        }
    }
    return out;
}

TEST(Wp5Charset, EveryEntryOfEveryTable) {
    static const int k_numbers[] = {240, 30, 79, 40, 210, 66};
    for (int europa = 0; europa < 2; ++europa) {
        std::vector<std::string> got = decoded(europa ? 1099 : 1038);
        ASSERT_GE(got.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const SetRow& r = europa ? k_europa[i] : k_standard[i];
            SCOPED_TRACE(testing::Message()
                         << (europa ? "Europa" : "standard") << " set " << r.set);
            ASSERT_EQ((int)kvfixture_hex(r.hex).size(), r.count);
            EXPECT_EQ(got[i], expected(r, k_numbers[i], europa ? 0 : 0x20));
        }
    }
}

// The keyboard's code page patches the standard tables for the instance opened under it; an
// instance opened under another page, in the same loaded filter, keeps the tables as they are.
TEST(Wp5Charset, CodePagePatchesPerInstance) {
    KvBytes body = kvwp5_cat({kvwp5_ext(8, 25), kvwp5_ext(1, 178), kvwp5_ext(1, 179)});
    const struct {
        const char* page;
        WORD id;
        const char* want;
    } cases[] = {
        {"1253", 1038, "<236><170><186>{break 2 0}"},
        {"1254", 1038, "<181><222><254>{break 2 0}"},
        {"437", 1038, "<181><170><186>{break 2 0}"},
        {"1254", 1099,
         "<213>{specialcharx 2 1}"
         "{specialcharx 2 1}{break 2 0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        setenv("W16_KBCODEPAGE", c.page, 1);
        std::string got = wp5_compact(wp5_trace(file_of(body), c.id).calls);
        unsetenv("W16_KBCODEPAGE");
        EXPECT_EQ(got, c.want);
    }
}

TEST(Wp5Calls, InitialCodesWithAHardReturn) {
    EXPECT_EQ(wp5_compact(wp5_trace(fixture("initial_codes").bytes).calls),
              "{charattr 2 1}{break 1 0}Bold from the start{break 1 0}{break 2 0}");
}

TEST(Wp5Calls, FootnoteIsASubDocument) {
    KvBytes body = kvwp5_cat({kvwp5_attr(12, true), kvwp5_text("a"),
                              kvwp5_footnote(kvwp5_text("n1\nn2")), kvwp5_text("b")});
    EXPECT_EQ(wp5_calls(file_of(body)),
              "{charattr 2 1}a{break 6 0}{soreserved12 4}n1{break 1 0}n2{break 7 0}b{break 2 0}");
    // A sub-document too short for its own header is skipped by its length.
    EXPECT_EQ(wp5_text(fixture("short_subdocument").bytes), "after\n");
}

TEST(Wp5Calls, TableRowsAndCells) {
    KvBytes body =
        kvwp5_cat({kvwp5_table_def({1440, 2880}), kvwp5_row(), kvwp5_cell(0), kvwp5_text("a"),
                   kvwp5_cell(1), kvwp5_text("b"), kvwp5_table_end(), kvwp5_text("after")});
    // Width, no merging, no shading, then four single black lines of 21 twips.
    std::string single = "[A0 05 00 00 00 00 15 00 00 00 00 00 00 00 15 00 00 00 00 00 00 00 15 00 "
                         "00 00 00 00 00 00 15 00 00 00 00 00 00 00]";
    std::string wide = single;
    wide.replace(1, 5, "40 0B");
    EXPECT_EQ(wp5_calls(file_of(body)),
              "{begintable}{paraindents 0 0 0}{paraalign 1}a{break 20 0}b{break 20 0}"
              "{tablerowformat 0 0 1 120 1 2}{tablecellinfo " +
                  single + "}{tablecellinfo " + wide +
                  "}{break 19 0}{endtable}{break 1 0}{paraalign 1}{starttabstops}"
                  "{endtabstops}{paraindents 0 0 0}after{break 2 0}");
}

// Columns: on, the first column's edges become indents from the margins; a hard return with a
// soft page moves newspaper columns on (the last back to the first), not parallel ones; off
// gives the page's width back. A definition without columns, or none at all, changes nothing.
TEST(Wp5Calls, Columns) {
    // Edges in WordPerfect units: 1440 to 5760 and 6480 to 10800 twips.
    KvBytes two = kvwp5_columns_def(2, false, {{1200, 4800}, {5400, 9000}});
    const std::string first = "{paraindents 0 6480 0}", second = "{paraindents 5040 1440 5040}";
    run_cases({
        {"newspaper",
         kvwp5_cat({two,
                    kvwp5_columns_on(),
                    kvwp5_text("a"),
                    {0x8C},
                    kvwp5_text("b"),
                    {0x8C},
                    kvwp5_text("c"),
                    kvwp5_columns_off(),
                    kvwp5_text("d")}),
         "{break 1 0}" + first + "a{break 1 0}" + second + "{specialcharx 12 2}b{break 1 0}" +
             first + "{specialcharx 12 2}c{break 1 0}{paraindents 0 0 0}d{break 2 0}"},
        {"parallel_stays",
         kvwp5_cat({kvwp5_columns_def(2, true, {{1200, 4800}, {5400, 9000}}),
                    kvwp5_columns_on(),
                    kvwp5_text("a"),
                    {0x8C},
                    kvwp5_text("b")}),
         "{break 1 0}" + first + "a{break 1 0}{specialcharx 12 2}b{break 2 0}"},
        {"no_definition", kvwp5_cat({kvwp5_columns_on(), kvwp5_text("a"), {0x8C}, kvwp5_text("b")}),
         "{break 1 0}{paraindents 0 0 0}a{break 1 0}{specialcharx 12 2}b{break 2 0}"},
        {"count_zero",
         kvwp5_cat({kvwp5_columns_def(0, false, {}), kvwp5_columns_on(), kvwp5_text("a")}),
         "{break 1 0}{paraindents 0 0 0}a{break 2 0}"},
        {"off_by_0xB0_and_indent_kept",
         kvwp5_cat(
             {two, kvwp5_columns_on(), kvwp5_indent(), kvwp5_text("a"), {0xB0}, kvwp5_text("b")}),
         "{break 1 0}" + first +
             "{paraindents 720 6480 720}a{break 1 0}{paraindents 0 0 0}b"
             "{break 2 0}"},
    });
}

// A graphic object as its kind, where its data lie, its own and displayed sizes (height x width)
// and its borders (width/style, left top bottom right); a rule as its place, shade and size.
std::string box_summary(const SoCall& c) {
    const std::string rec = c.bytes(0);
    if (c.id == SO_DRAWLINE) {
        const BYTE* p = (const BYTE*)rec.data();
        return "rule " + std::to_string(kv_get32(p + SOPOSREC_KIND)) + " at " +
               std::to_string(kv_get32(p + SOPOSREC_X)) + "," +
               std::to_string(kv_get32(p + SOPOSREC_Y)) + " shade " + std::to_string(c.num(2)) +
               " " + std::to_string(c.num(3)) + "x" + std::to_string(c.num(4));
    }
    if (rec.size() != SOOBJ_SIZE) return "short record";
    const BYTE* p = (const BYTE*)rec.data();
    std::string out = "kind " + std::to_string(kv_get32(p + SOOBJ_KIND)) + " type " +
                      std::to_string(kv_get16(p + SOOBJ_FILETYPE));
    if (kv_get32(p + SOOBJ_DATAKIND) == SOOBJD_FILENAME)
        out += " name \"" + std::string((const char*)p + SOOBJ_LINKNAME) + "\"";
    else
        out += " bytes " + std::to_string(kv_get32(p + SOOBJ_DATAOFFSET)) + "+" +
               std::to_string(kv_get32(p + SOOBJ_DATALENGTH));
    out += " own " + std::to_string(kv_get32(p + SOOBJ_OWNHEIGHT)) + "x" +
           std::to_string(kv_get32(p + SOOBJ_OWNWIDTH)) + " shown " +
           std::to_string(kv_get32(p + SOOBJ_HEIGHT)) + "x" +
           std::to_string(kv_get32(p + SOOBJ_WIDTH)) + " borders";
    for (int side = 0; side < 4; ++side) {
        const BYTE* b = so_object_border(p, side);
        out += " " + std::to_string(kv_get16(b + SOBORDERREC_WIDTH)) + "/" +
               std::to_string(kv_get16(b + SOBORDERREC_STYLE));
        if (kv_get32(b + SOBORDERREC_COLOUR)) out += "(coloured)";
    }
    return out;
}

std::vector<std::string> boxes_of(const KvBytes& file) {
    std::vector<std::string> out;
    for (const SoCall& c : wp5_trace(file).calls)
        if (c.mark == SOMARK_CALL && (c.id == SO_PUTGRAPHICOBJECT || c.id == SO_DRAWLINE))
            out.push_back(box_summary(c));
    return out;
}

// Figure and user boxes: a box whose name's number the box-name table holds is of kind 3; its
// graphic lies in the document where the graphics packet puts it, unless the box holds text or
// names a graphic the packet does not hold, when it is named. Its borders come from the options
// code of its kind; a table box and a text box of subfunction 2 show nothing; lines are rules.
TEST(Wp5Calls, BoxesAndLines) {
    KvRec r = wp5_boxes_file();
    const std::string g0 = std::to_string(r.at("graphics") + 10);
    const std::string g1 = std::to_string(r.at("graphics") + 50);
    const std::string singles = " borders 21/0 21/0 21/0 21/0";
    std::vector<std::string> want = {
        "kind 3 type 5001 bytes " + g1 + "+24 own 1440x2880 shown 1440x2880" + singles,
        "kind 1 type 5001 bytes " + g0 +
            "+40 own 720x1440 shown 1440x720 borders 21/0 21/0 "
            "21/32 63/2",
        "kind 3 type 0 name \"TEXT 12\" own 1440x2880 shown 1440x2880" + singles,
        "kind 1 type 0 name \"Figure 7\" own 1440x2880 shown 1440x2880" + singles,
        "rule 3 at 1440,2880 shade 127 7200x24",
        "rule 3 at 720,1440 shade 255 12x2880",
    };
    EXPECT_EQ(boxes_of(r.data()), want);
    EXPECT_EQ(wp5_text(r.data()), "Boxes\nafter\n");
    // Damaged prefix tables: the counts are held to what the file holds, offsets to its end, and
    // a cut table ends with the records read whole.
    for (const KvFixture& f : ks89wp5_fixtures()) {
        if (f.name.rfind("boxes_", 0) != 0) continue;
        SCOPED_TRACE(f.name);
        DWORD size = (DWORD)f.bytes.size();
        for (const SoCall& c : wp5_trace(f.bytes).calls) {
            if (c.id != SO_PUTGRAPHICOBJECT) continue;
            const std::string rec = c.bytes(0);
            const BYTE* p = (const BYTE*)rec.data();
            if (kv_get32(p + SOOBJ_DATAKIND) != SOOBJD_BYTES) continue;
            EXPECT_LE(kv_get32(p + SOOBJ_DATAOFFSET), size);
            EXPECT_LE(kv_get32(p + SOOBJ_DATALENGTH), size - kv_get32(p + SOOBJ_DATAOFFSET));
        }
        if (f.name.find("cut") == std::string::npos) EXPECT_EQ(wp5_text(f.bytes), "Boxes\nafter\n");
    }
}

// Tabs in a table: the first tab of a cell sends the stops of the tab set that fall within the
// cell, measured from its left edge; a decimal cell gets one decimal stop near its right edge and
// its text tabbed to it.
TEST(Wp5Calls, TabStopsOfEachCell) {
    auto stop = [](const char* kind_decimal, const char* pos) {
        return std::string("{tabstop [") + kind_decimal + " 20 00 " + pos + " 00 00]}";
    };
    const std::string left = "01 00 00 00";
    KvBytes body = kvwp5_cat(
        {kvwp5_tabset({720, 2160, 2880, 5000}, 1440), kvwp5_table_def({1440, 2880, 2880}),
         kvwp5_row(), kvwp5_cell(0), kvwp5_text("a\tb\tc"), kvwp5_cell(1), kvwp5_text("\td"),
         kvwp5_var(0xDC, 0, {0, 2, 1, 1, 0, 0, 4}), kvwp5_text("1.5"), kvwp5_table_end()});
    std::string got = wp5_calls(file_of(body));
    std::string want = "{paraalign 1}a{starttabstops}" + stop(left.c_str(), "D0 02") +
                       "{endtabstops}{specialcharx 1 1}b{specialcharx 1 1}c{break 20 0}"
                       "{starttabstops}" +
                       stop(left.c_str(), "D0 02") + stop(left.c_str(), "A0 05") +
                       "{endtabstops}{specialcharx 1 1}d{break 20 0}{starttabstops}" +
                       stop("04 00 2E 00", "DC 08") +
                       "{endtabstops}{specialcharx 1 1}1.5{break 20 0}";
    EXPECT_NE(got.find(want), std::string::npos) << got;
}

// Damaged input: each copy ends with the end-of-file break or a bail-out, and the huge table
// keeps to the 32 cell records.
TEST(Wp5Damage, EveryCopyEnds) {
    for (const KvFixture& f : ks89wp5_fixtures()) {
        SCOPED_TRACE(f.name);
        Wp5Trace t = wp5_trace(f.bytes, f.id);
        if (t.open_result) continue;
        ASSERT_FALSE(t.calls.empty());
        const SoCall& last = t.calls.back();
        bool ended = (last.id == SO_PUTBREAK && last.num(0) == SOBRK_EOF) || last.id == SO_BAILOUT;
        EXPECT_TRUE(ended) << "last call " << sotrace_line(last);
        for (const SoCall& c : t.calls) {
            if (c.id != SO_PUTTABLEROWFORMAT) continue;
            EXPECT_LE(c.num(5), 32) << "cells of a row format";
        }
    }
    EXPECT_NE(wp5_text(fixture("huge_cell_count").bytes).find("after"), std::string::npos);
}

// A file that ends inside a footnote or a table: both are closed before the end of the file, so
// the section never ends with either open.
TEST(Wp5Damage, EndInsideAFootnoteOrATable) {
    KvBytes note = kvwp5_cat({kvwp5_text("a"), kvwp5_footnote(kvwp5_text("note\nmore"))});
    note.resize(note.size() - 9);
    KvBytes table = kvwp5_cat({kvwp5_table_def({1440, 1440}), kvwp5_row(), kvwp5_cell(0),
                               kvwp5_text("a"), kvwp5_cell(1), kvwp5_text("b")});
    for (const KvBytes* body : {&note, &table}) {
        Wp5Trace t = wp5_trace(file_of(*body));
        EXPECT_EQ(sotrace_nesting(t.calls), "");
        ASSERT_FALSE(t.calls.empty());
        EXPECT_EQ(sotrace_line(t.calls.back()).find("_SOPUTBREAK 2"), 3u);
    }
}

// Every fixture's stream-output calls nest: what they open, they close.
TEST(Wp5Trace, EveryFixtureNests) {
    for (const KvFixture& f : ks89wp5_fixtures()) {
        SCOPED_TRACE(f.name);
        KvCaseResult r = sotrace_case(wp5_filter(), f.bytes, f.id);
        EXPECT_NE(r.end, KVCASE_FAULT) << "expected a trace that nests, got " << r.what;
    }
}

} // namespace
