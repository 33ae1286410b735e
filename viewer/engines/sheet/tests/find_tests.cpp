// Find: text cells and text fields searched from the anchor cell forwards and backwards without
// wrapping, the found cell selected alone, numbers never matched, letters only in either case,
// and the answers for a missing pattern, another direction and chunks not yet built.
#include <gtest/gtest.h>
#include "ssdoc.h"

namespace {

// A sheet of three rows and three columns:
//   row 0: "alpha"   123 (a number)  "xxABCx"
//   row 1: "abc"     "beta"          (empty)
//   row 2: "[at]"    "alpha"         "{AT}"
TestSheet* grid(TestSheet* s) {
    for (const char* n : {"A", "B", "C"}) s->column(n, 8);
    s->cells = {ss_text("alpha"), ss_number(123),   ss_text("xxABCx"),
                ss_text("abc"),   ss_text("beta"),  ss_empty(),
                ss_text("[at]"),  ss_text("alpha"), ss_text("{AT}")};
    return s;
}

VWFINDREC find_rec(const std::string& pat, WORD case_mode, WORD direction) {
    VWFINDREC f{};
    f.size = sizeof f;
    memcpy(f.text, pat.data(), pat.size());
    f.length = (WORD)pat.size();
    f.case_mode = case_mode;
    f.direction = direction;
    return f;
}

struct FindCase {
    const char* name;
    DWORD row, col; // the anchor
    const char* pat;
    WORD case_mode, direction;
    LONG_PTR want;
    DWORD found_row, found_col; // the selection after a find that answered 0
};

const FindCase k_finds[] = {
    {"forward_next_cell", 0, 0, "beta", 1, 1, 0, 1, 1},
    {"anchor_itself_skipped", 1, 1, "beta", 1, 1, 1, 0, 0},
    {"forward_from_last_column_takes_next_row", 0, 2, "abc", 1, 1, 0, 1, 0},
    {"case_exact_misses_capitals", 0, 0, "abc", 1, 1, 0, 1, 0},
    {"either_case_finds_capitals_first", 0, 0, "abc", 2, 1, 0, 0, 2},
    {"number_is_not_text", 0, 0, "123", 2, 1, 1, 0, 0},
    {"no_wrap_forward", 2, 1, "alpha", 1, 1, 1, 0, 0},
    {"backward_previous_cell", 2, 1, "[at]", 1, 2, 0, 2, 0},
    {"backward_from_column_0_takes_row_above", 2, 0, "abc", 1, 2, 0, 1, 0},
    {"backward_over_rows", 2, 1, "alpha", 1, 2, 0, 0, 0},
    {"backward_from_the_first_cell", 0, 0, "alpha", 1, 2, 1, 0, 0},
    // '[' and '{' differ only in bit 0x20 but are not letters: either case leaves them apart.
    {"only_letters_match_either_case", 0, 0, "{at}", 2, 1, 0, 2, 2},
    {"braces_are_not_brackets", 2, 1, "{AT}", 2, 2, 1, 0, 0},
    {"another_direction", 0, 0, "beta", 1, 3, -1, 0, 0},
    {"no_pattern", 0, 0, "", 1, 1, -1, 0, 0},
};

class SheetFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(SheetFind, FromTheAnchor) {
    const FindCase& c = GetParam();
    TestSheet s;
    SheetView v(grid(&s), 320, 200);
    v.open();
    ss_select_cell(v.b, c.row, c.col);
    VWFINDREC f = find_rec(c.pat, c.case_mode, c.direction);
    ASSERT_EQ(v.send(DEM_FIND, 0, (LPARAM)&f), c.want);
    DESSSTATE& st = v.st();
    DWORD row = c.want == 0 ? c.found_row : c.row, col = c.want == 0 ? c.found_col : c.col;
    EXPECT_EQ(st.mode, SSSEL_CELLS);
    EXPECT_EQ(std::make_pair(st.anchor_row, st.anchor_col), std::make_pair(row, col));
    EXPECT_EQ(std::make_pair(st.ext_row, st.ext_col), std::make_pair(row, col));
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetFind, ::testing::ValuesIn(k_finds),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SheetFindNext, StoredRecordAndDirections) {
    TestSheet s;
    SheetView v(grid(&s), 320, 200);
    v.open();
    EXPECT_EQ(v.send(DEM_FINDNEXT, 0), -1) << "no search yet";
    VWFINDREC f = find_rec("alpha", 1, 1);
    ASSERT_EQ(v.send(DEM_FIND, 0, (LPARAM)&f), 0);
    EXPECT_EQ(std::make_pair(v.st().anchor_row, v.st().anchor_col), std::make_pair(2u, 1u));
    EXPECT_EQ(v.send(DEM_FINDNEXT, 0), 1) << "the record's own direction, forward, has no more";
    EXPECT_EQ(v.send(DEM_FINDNEXT, 2), 0) << "backward finds the first";
    EXPECT_EQ(std::make_pair(v.st().anchor_row, v.st().anchor_col), std::make_pair(0u, 0u));
    EXPECT_EQ(v.send(DEM_FINDNEXT, 1), 0);
    EXPECT_EQ(v.send(DEM_FINDNEXT, 3), -1);
    EXPECT_EQ(v.send(DEM_FIND, 0, 0), -1) << "no record";
}

// Text fields: a fixed one up to its first zero byte, a variable one of its length word; a
// number field is not searched.
TEST(SheetFind, TextFieldsOfADatabase) {
    TestSheet s;
    s.type = SOSECT_DATABASE;
    s.field("NAME", SOSTORE_TEXT, 8, 8);
    s.field("NOTE", SOSTORE_VARTEXT, 0, 12);
    s.field("N", SOSTORE_LONG, 0, 8);
    SsCell n = ss_value(SOSTORE_LONG, {0x39, 0x30, 0, 0}, SODISP_GENERAL); // 12345
    s.cells = {ss_raw({'a', 'b', 0, 'z', 'z', 0, 0, 0}),
               ss_text("first note"),
               n,
               ss_text("zz"),
               ss_text("second"),
               n};
    SheetView v(&s, 320, 200);
    v.open();
    VWFINDREC f = find_rec("zz", 1, 1);
    ASSERT_EQ(v.send(DEM_FIND, 0, (LPARAM)&f), 0) << "the bytes behind the zero are not searched";
    EXPECT_EQ(std::make_pair(v.st().anchor_row, v.st().anchor_col), std::make_pair(1u, 0u));
    f = find_rec("cond", 1, 1);
    EXPECT_EQ(v.send(DEM_FIND, 0, (LPARAM)&f), 0);
    EXPECT_EQ(std::make_pair(v.st().anchor_row, v.st().anchor_col), std::make_pair(1u, 1u));
    f = find_rec("12345", 1, 2);
    EXPECT_EQ(v.send(DEM_FIND, 0, (LPARAM)&f), 1);
}

// Only the chunks already built are searched: a text in a chunk not yet shown is found once
// the section has grown to it.
TEST(SheetFind, OnlyChunksBuilt) {
    TestSheet s;
    s.column("A", 8);
    for (int i = 0; i < 40; ++i) s.cells.push_back(ss_text(i == 30 ? "needle" : "hay"));
    s.per_chunk = 10;
    s.shown = 1;
    SheetView v(&s, 320, 200);
    v.open();
    VWFINDREC f = find_rec("needle", 1, 1);
    EXPECT_EQ(v.send(DEM_FIND, 0, (LPARAM)&f), 1);
    while (s.read_more()) v.send(DEM_SECTIONGREW);
    EXPECT_EQ(v.send(DEM_FINDNEXT, 0), 0);
    EXPECT_EQ(v.st().anchor_row, 30u);
}

} // namespace
