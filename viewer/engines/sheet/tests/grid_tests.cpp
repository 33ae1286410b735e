// The grid over its chunks: its size at open and as the section grows, cells found across chunks
// of sheets, column-major sheets and tables, engine positions both ways and the position
// queries, and scrolling by lines, pages, the thumb and the keys (a million records included).
#include <gtest/gtest.h>
#include "recorder.h"
#include "ssdoc.h"

namespace {

// "r12c3" stands for row 12, column 3. No two cells share a text, so a cell fetched from the wrong
// place fails with the name of the place it came from.
std::string cell_name(DWORD r, DWORD c) {
    return "r" + std::to_string(r) + "c" + std::to_string(c);
}

// A sheet of rows x cols text cells naming themselves, every k-th one empty.
void fill_sheet(TestSheet& s, DWORD rows, DWORD cols, DWORD empty_every = 0) {
    for (DWORD c = 0; c < cols; ++c) s.column("C" + std::to_string(c), 8);
    for (DWORD r = 0; r < rows; ++r)
        for (DWORD c = 0; c < cols; ++c) {
            // Cells are numbered row by row and cell 0 counts as a multiple, so the first cell is
            // empty whenever a step is given: with 6 columns and a step of 5, r0c0, r0c5 and r1c4
            // are empty. A step of 0 leaves none empty and must be tested before the remainder is
            // taken.
            DWORD n = r * cols + c;
            s.cells.push_back(empty_every && n % empty_every == 0 ? ss_empty()
                                                                  : ss_text(cell_name(r, c)));
        }
}

// last_row and last_col are indexes, not counts: 4 rows by 3 columns give 3 and 2, and a single
// record of one field gives 0 and 0.
TEST(SheetGrid, SizeAtOpen) {
    struct {
        const char* name;
        WORD type;
        DWORD rows, cols, want_row, want_col;
    } k[] = {{"sheet", SOSECT_SPREADSHEET, 4, 3, 3, 2},
             {"one_record_one_field", SOSECT_DATABASE, 1, 1, 0, 0},
             {"table", SOSECT_DATABASE, 25, 4, 24, 3}};
    for (auto& c : k) {
        SCOPED_TRACE(c.name);
        TestSheet s;
        s.type = c.type;
        if (c.type == SOSECT_DATABASE) {
            for (DWORD f = 0; f < c.cols; ++f) s.field("F" + std::to_string(f), SOSTORE_TEXT, 8, 8);
            for (DWORD i = 0; i < c.rows * c.cols; ++i) s.cells.push_back(ss_text("v"));
        } else {
            fill_sheet(s, c.rows, c.cols);
        }
        SheetView v(&s, 400, 300);
        v.open();
        EXPECT_EQ(v.st().last_row, c.want_row);
        EXPECT_EQ(v.st().last_col, c.want_col);
    }
}

TEST(SheetGrid, CellsAreFoundInEveryChunk) {
    TestSheet s;
    fill_sheet(s, 120, 5, 7);
    // 37 is no multiple of the 5 columns, so rows straddle the chunks: chunk 0 ends with cell 36,
    // r7c1, and r7c2 opens chunk 1. The 600 cells, empty ones counted, need more than 16 chunks.
    s.per_chunk = 37;
    SheetView v(&s, 400, 300);
    v.open();
    ASSERT_GE(s.chunks.size(), 16u);
    for (DWORD r = 0; r < 120; ++r)
        for (DWORD c = 0; c < 5; ++c) {
            DWORD n = r * 5 + c;
            ASSERT_EQ(v.text(r, c), n % 7 ? cell_name(r, c) : "") << "row " << r << " column " << c;
        }
    DESSCELLREF ref;
    EXPECT_FALSE(ss_cell_ref(v.b, 120, 0, &ref)) << "past the last row";
    EXPECT_FALSE(ss_cell_ref(v.b, 0, 5, &ref)) << "past the last column";
}

TEST(SheetGrid, ColumnMajorCellsRunDownColumns) {
    TestSheet s;
    s.column_major = true;
    // In a column-major sheet layout_count is the number of rows in a column; the 24 cells pushed
    // below thus make 4 columns of 6.
    s.layout_count = 6;
    for (DWORD c = 0; c < 4; ++c) s.column("C" + std::to_string(c), 8);
    for (DWORD c = 0; c < 4; ++c)
        for (DWORD r = 0; r < 6; ++r) s.cells.push_back(ss_text(cell_name(r, c)));
    // One less than a column: r5c0 falls into the second chunk, so a column has to be followed
    // across a chunk's end.
    s.per_chunk = 5;
    SheetView v(&s, 400, 300);
    v.open();
    EXPECT_EQ(v.st().last_row, 5u);
    EXPECT_EQ(v.st().last_col, 3u);
    for (DWORD c = 0; c < 4; ++c)
        for (DWORD r = 0; r < 6; ++r) EXPECT_EQ(v.text(r, c), cell_name(r, c));
}

// Three columns are declared from the start, but last_col follows the cells built. A chunk here is
// exactly one column of 4 cells, so each chunk adds one column while the rows stay at 4.
TEST(SheetGrid, ColumnMajorSheetWidensAsItGrows) {
    TestSheet s;
    s.column_major = true;
    s.layout_count = 4;
    for (DWORD c = 0; c < 3; ++c) s.column("C" + std::to_string(c), 8);
    for (DWORD i = 0; i < 12; ++i) s.cells.push_back(ss_text("x"));
    s.per_chunk = 4;
    s.shown = 1;
    SheetView v(&s, 400, 300);
    v.open();
    EXPECT_EQ(v.st().last_col, 0u) << "only column 0 is built";
    // The chunk has to be there before the message: DEM_SECTIONGREW makes the view take in what
    // read_more has added.
    s.read_more();
    v.send(DEM_SECTIONGREW);
    EXPECT_EQ(v.st().last_col, 1u);
    s.read_more();
    v.send(DEM_SECTIONGREW);
    EXPECT_EQ(v.st().last_col, 2u);
    EXPECT_EQ(v.st().last_row, 3u);
}

// Records of varying length: NOTE is empty in every third record and otherwise r % 40 letters
// long. Record 17 reads "n17", 17 letters and "17.50"; record 51 has an empty note.
TEST(SheetGrid, TableRecordsAcrossChunks) {
    TestSheet s;
    s.type = SOSECT_DATABASE;
    s.field("NAME", SOSTORE_TEXT, 10, 10);
    s.field("NOTE", SOSTORE_VARTEXT, 0, 12);
    s.field("SUM", SOSTORE_DOUBLE, 0, 8, SOCALIGN_RIGHT, SODISP_FIXED, 0, 2);
    for (int r = 0; r < 300; ++r) {
        s.cells.push_back(ss_text("n" + std::to_string(r)));
        s.cells.push_back(r % 3 ? ss_text(std::string(r % 40, 'v')) : ss_empty());
        s.cells.push_back(ss_number(r + 0.5));
    }
    SheetView v(&s, 400, 300);
    v.open();
    // Guards the test itself: with fewer chunks the loop below would prove little about records
    // found across them.
    ASSERT_GE(s.chunks.size(), 3u);
    EXPECT_EQ(v.st().last_row, 299u);
    for (int r = 0; r < 300; r += 17) {
        EXPECT_EQ(v.text(r, 0), "n" + std::to_string(r));
        EXPECT_EQ(v.text(r, 1), r % 3 ? std::string(r % 40, 'v') : "");
        EXPECT_EQ(v.text(r, 2), std::to_string(r) + ".50");
    }
}

// With 29 cells to a chunk and 6 to a row, chunks begin at changing columns. Empty cells must
// still yield a position, but only filled ones are taken back to their row and column.
TEST(SheetPositions, EveryCellConvertsBothWays) {
    TestSheet s;
    fill_sheet(s, 40, 6, 5);
    s.per_chunk = 29;
    SheetView v(&s, 400, 300);
    v.open();
    for (DWORD r = 0; r < 40; ++r)
        for (DWORD c = 0; c < 6; ++c) {
            DWORD pos = 0, rr = 0, cc = 0;
            ASSERT_TRUE(ss_cell_position(v.b, r, c, FALSE, &pos));
            if ((r * 6 + c) % 5 == 0) continue; // an empty cell has the next filled one's
            ASSERT_TRUE(ss_position_cell(v.b, pos, &rr, &cc));
            EXPECT_EQ(std::make_pair(rr, cc), std::make_pair(r, c)) << "position " << pos;
        }
}

TEST(SheetPositions, EmptyCellTakesTheNextFilledOneOrTheEnd) {
    TestSheet s;
    s.column("A", 8);
    s.column("B", 8);
    // The filled cell after (0,1) is (1,0), so the search for it passes the end of the row. Behind
    // (1,1) nothing is left.
    s.cells = {ss_text("a"), ss_empty(), ss_text("c"), ss_empty()};
    SheetView v(&s, 400, 300);
    v.open();
    DWORD p_empty = 0, p_next = 0, p_last = 0, p_end = 0;
    ss_cell_position(v.b, 0, 1, FALSE, &p_empty);
    ss_cell_position(v.b, 1, 0, FALSE, &p_next);
    ss_cell_position(v.b, 1, 1, FALSE, &p_last);
    ss_cell_position(v.b, 0, 0, TRUE, &p_end);
    EXPECT_EQ(p_empty, p_next) << "an empty cell stands at the next filled one";
    EXPECT_EQ(LOWORD(p_last), CHCELL_ENDOFFSET) << "none left: the chunk's end";
    // The 1 is the single byte of the text "a", added to the CHTC_TEXT bytes that stand before a
    // cell's text.
    EXPECT_EQ(LOWORD(p_end), CHTC_TEXT + 1) << "with the end flag the record's length is added";
}

TEST(SheetPositions, Queries) {
    TestSheet s;
    fill_sheet(s, 10, 4);
    s.per_chunk = 7;
    SheetView v(&s, 400, 300);
    v.open();
    // Expected positions come from ss_cell_position, so the table below can name cells and need
    // not know the offsets. It needs the view open.
    auto pos = [&](DWORD r, DWORD c) {
        DWORD p = 0;
        ss_cell_position(v.b, r, c, FALSE, &p);
        return p;
    };
    // The extent lies below and to the left of the anchor, so the queries for either corner must
    // return it as stored, not a sorted top left.
    v.st().anchor_row = 3, v.st().anchor_col = 2, v.st().ext_row = 5, v.st().ext_col = 1;
    // A result of 0 means found, 25 that there is no such cell, kind or chunk; want is compared
    // only with a result of 0. Left and next run on over the row ends: from (4,0) to (3,3) and
    // from (4,3) to (5,0). Above and below keep their column and stop at the sheet's edge.
    struct {
        const char* name;
        DWORD kind, given;
        LONG_PTR result;
        DWORD want;
    } k[] = {
        {"first_cell", 1, 0, 0, pos(0, 0)},
        {"left", 3, pos(4, 2), 0, pos(4, 1)},
        {"left_from_column_0", 3, pos(4, 0), 0, pos(3, 3)},
        {"left_at_the_start", 3, pos(0, 0), 25, 0},
        {"next", 4, pos(4, 2), 0, pos(4, 3)},
        {"next_from_the_last_column", 4, pos(4, 3), 0, pos(5, 0)},
        {"next_inside_the_cell", 4, pos(4, 2) + 3, 0, pos(4, 3)},
        {"next_from_the_end", 4, pos(9, 3), 25, 0},
        {"anchor", 5, 0, 0, pos(3, 2)},
        {"extent", 6, 0, 0, pos(5, 1)},
        {"top_left_shown", 7, 0, 0, pos(0, 0)},
        {"start_of_the_extent_row", 9, 0, 0, pos(5, 0)},
        {"above", 11, pos(4, 2), 0, pos(3, 2)},
        {"above_row_0", 11, pos(0, 2), 25, 0},
        {"below", 12, pos(4, 2), 0, pos(5, 2)},
        {"below_the_last_row", 12, pos(9, 2), 25, 0},
        {"kind_8", 8, 0, 25, 0},
        {"kind_13", 13, 0, 25, 0},
        {"a_position_of_no_chunk", 3, MAKELONG(0, 99), 25, 0},
    };
    for (auto& c : k) {
        SCOPED_TRACE(c.name);
        // The record holds its own size at byte 0, the kind at 4, the position given at 8 and the
        // answer at 12. The initializer sets the first byte and zeroes the rest, so no answer is
        // left from the case before.
        BYTE rec[16] = {16};
        kv_put32(rec + 4, c.kind);
        kv_put32(rec + 8, c.given);
        ASSERT_EQ(v.send(DEM_QUERYPOSITION, 0, (LPARAM)rec), c.result);
        if (c.result == 0) {
            EXPECT_EQ(kv_get32(rec + 12), c.want);
        }
    }
    // Kind 2 stands apart from the table because its answer needs the end flag, which pos() does
    // not pass.
    BYTE rec[16] = {16};
    kv_put32(rec + 4, 2);
    ASSERT_EQ(v.send(DEM_QUERYPOSITION, 0, (LPARAM)rec), 0);
    DWORD end = 0;
    ss_cell_position(v.b, 9, 3, TRUE, &end);
    EXPECT_EQ(kv_get32(rec + 12), end) << "after the last cell";
}

TEST(SheetPositions, GotoBringsTheRowIntoView) {
    TestSheet s;
    fill_sheet(s, 200, 3);
    SheetView v(&s, 400, 300);
    v.open();
    DWORD visible = ss_visible_rows(v.b);
    // The case "already_shown" needs row 5 in view with row 3 on top, which more than 4 visible
    // rows ensure.
    ASSERT_GT(visible, 4u);
    // If 15 rows were visible, row 100 would go to the middle with top row 100 - 7 = 93, and to
    // the bottom with 100 - 14 = 86, the rows 86 to 100 filling the view. Without flags a row
    // already in view moves nothing.
    struct {
        const char* name;
        DWORD flags, row, top_before, want_top;
    } k[] = {{"at_the_top", 0, 100, 0, 100},
             {"in_the_middle", 2, 100, 0, 100 - visible / 2},
             {"at_the_bottom", 4, 100, 0, 100 - (visible - 1)},
             {"already_shown", 0, 5, 3, 3},
             {"above_the_top", 0, 2, 50, 2}};
    for (auto& c : k) {
        SCOPED_TRACE(c.name);
        // Set directly in the state, so that a case does not depend on where the one before left
        // the view.
        v.st().top_row = c.top_before;
        DWORD p = 0;
        ss_cell_position(v.b, c.row, 1, FALSE, &p);
        BYTE rec[12] = {12};
        kv_put32(rec + 4, c.flags);
        kv_put32(rec + 8, p);
        v.send(DEM_GOTOPOSITION, 0, (LPARAM)rec);
        EXPECT_EQ(v.st().top_row, c.want_top);
    }
}

TEST(SheetGrowth, RowsGrowWithTheChunksBuilt) {
    TestSheet s;
    fill_sheet(s, 60, 4);
    // 40 cells of 4 columns are 10 rows, so the 60 rows come in 6 chunks, of which one is shown at
    // first.
    s.per_chunk = 40;
    s.shown = 1;
    SheetView v(&s, 400, 300);
    v.open();
    DWORD before = v.st().last_row;
    EXPECT_EQ(before, 9u) << "the first chunk's 40 cells are 10 rows";
    s.read_more();
    v.send(DEM_SECTIONGREW);
    EXPECT_EQ(v.st().last_row, 19u);
    // The last argument carries the modifier keys, 2 for Ctrl. Two chunks are built by now; the
    // key itself must bring in the other four before it can go to row 59.
    v.send(WM_KEYDOWN, VK_END, 2);
    EXPECT_TRUE(v.st().state_flags & SSS_COMPLETE) << "Ctrl+End reads the section to its end";
    EXPECT_EQ(v.st().last_row, 59u);
    EXPECT_EQ(v.st().top_row, 59u);
}

class SheetScroll : public RecorderTest {};

TEST_F(SheetScroll, AMillionRecordsScrollAllTheWay) {
    TestSheet s;
    s.type = SOSECT_DATABASE;
    s.field("N", SOSTORE_LONG, 0, 8);
    s.cells.assign(1000000, ss_value(SOSTORE_LONG, {1, 0, 0, 0}, SODISP_GENERAL));
    SheetView v(&s, 400, 300, true);
    v.open();
    ASSERT_EQ(v.st().last_row, 999999u);
    // The thumb runs from 0 to 4096 over the rows 0 to last_row. 999999 * 4096 is beyond a signed
    // 32-bit number, so the scaling must not be done in one.
    v.send(WM_VSCROLL, DESB_THUMBPOSITION, 4096);
    EXPECT_EQ(v.st().top_row, 999999u) << "the thumb's end is the last record";
    EXPECT_EQ(GetScrollPos(v.b->hdr.vscroll, SB_CTL), 4096);
    // Both conversions round down. 999999 * 2048 / 4096 is 499999.5 and gives row 499999; back
    // again, 499999 * 4096 / 999999 is just under 2048 and gives 2047, one less than the thumb was
    // dropped at.
    v.send(WM_VSCROLL, DESB_THUMBPOSITION, 2048);
    EXPECT_EQ(v.st().top_row, 499999u);
    EXPECT_EQ(GetScrollPos(v.b->hdr.vscroll, SB_CTL), 2047);
    // A position packs the chunk into its high word and the offset into its low word; a record
    // this deep checks that both still hold it.
    DWORD p = 0, r = 0, c = 0;
    ASSERT_TRUE(ss_cell_position(v.b, 777777, 0, FALSE, &p));
    ASSERT_TRUE(ss_position_cell(v.b, p, &r, &c));
    EXPECT_EQ(r, 777777u);
}

TEST_F(SheetScroll, LinesPagesAndTheThumb) {
    TestSheet s;
    fill_sheet(s, 100, 20);
    SheetView v(&s, 400, 300, true);
    v.open();
    // A reference to the live state: it changes with each message, so values to be compared later
    // are copied out first, as page and right are.
    DESSSTATE& st = v.st();
    v.send(WM_VSCROLL, DESB_LINEDOWN);
    EXPECT_EQ(st.top_row, 1u);
    v.send(WM_VSCROLL, DESB_LINEUP);
    v.send(WM_VSCROLL, DESB_LINEUP);
    EXPECT_EQ(st.top_row, 0u) << "not above row 0";
    v.send(WM_VSCROLL, DESB_PAGEDOWN);
    DWORD page = st.top_row;
    // Rounded up, so a row cut off by the lower edge counts as a whole one: with a heading of 20
    // and rows of 16, 280 / 16 = 17.5 makes 18.
    DWORD rows = (300 - st.head_height + st.row_height - 1) / st.row_height;
    EXPECT_EQ(page, rows) << "a page is the rows whose heights reach the client height";
    v.send(WM_VSCROLL, DESB_PAGEUP);
    EXPECT_EQ(st.top_row, 0u);
    // The last row can stand at the very top; scrolling does not stop when it reaches the bottom
    // of the view.
    v.send(WM_VSCROLL, DESB_THUMBPOSITION, 4096);
    EXPECT_EQ(st.top_row, 99u);
    v.send(WM_VSCROLL, DESB_LINEDOWN);
    EXPECT_EQ(st.top_row, 99u) << "line down at the last row does nothing";
    v.send(WM_VSCROLL, DESB_PAGEDOWN);
    EXPECT_EQ(st.top_row, 99u);
    // The horizontal bar takes the same DESB_ codes as the vertical one. How many columns make a
    // page depends on their widths, so only the direction is checked.
    v.send(WM_HSCROLL, DESB_PAGEDOWN);
    EXPECT_GT(st.left_col, 1u);
    DWORD right = st.left_col;
    v.send(WM_HSCROLL, DESB_PAGEUP);
    EXPECT_LT(st.left_col, right);
    v.send(WM_HSCROLL, DESB_LINEDOWN);
    v.send(WM_HSCROLL, DESB_THUMBPOSITION, 4096);
    EXPECT_EQ(st.left_col, 19u);
    EXPECT_EQ(GetScrollPos(v.b->hdr.hscroll, SB_CTL), 4096);
}

// With one row last_row is 0, and a thumb position worked out by dividing by it would divide by
// zero. Wherever the thumb is dropped, it must go back to 0.
TEST_F(SheetScroll, OneRowKeepsEveryThumbAtRow0) {
    TestSheet s;
    fill_sheet(s, 1, 3);
    SheetView v(&s, 400, 300, true);
    v.open();
    for (WORD pos : {0, 1, 2048, 4096}) {
        v.send(WM_VSCROLL, DESB_THUMBPOSITION, pos);
        EXPECT_EQ(v.st().top_row, 0u) << "thumb " << pos;
        EXPECT_EQ(GetScrollPos(v.b->hdr.vscroll, SB_CTL), 0);
    }
}

TEST_F(SheetScroll, Keys) {
    TestSheet s;
    fill_sheet(s, 100, 5);
    SheetView v(&s, 400, 300, true);
    v.open();
    DESSSTATE& st = v.st();
    v.send(WM_KEYDOWN, VK_END, 0);
    v.send(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(st.top_row, 0u) << "Home and End without Ctrl do nothing";
    v.send(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_GT(st.top_row, 0u);
    v.send(WM_KEYDOWN, VK_HOME, 2);
    EXPECT_EQ(st.top_row, 0u);
    // Paging and Ctrl+Home moved only the view: the anchor is still at (0,0), so one step down and
    // one right lead to (1,1).
    v.send(WM_KEYDOWN, VK_DOWN, 0);
    v.send(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(std::make_pair(st.anchor_row, st.anchor_col), std::make_pair(1u, 1u));
    // 1 stands for Shift.
    v.send(WM_KEYDOWN, VK_DOWN, 1);
    v.send(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(std::make_pair(st.anchor_row, st.ext_row), std::make_pair(1u, 3u))
        << "Shift moves the extent";
    // Without Shift the keys go on from the anchor at row 1, not from the extent at row 3: 1 + 40
    // = 41.
    for (int i = 0; i < 40; ++i) v.send(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(st.anchor_row, 41u);
    EXPECT_GT(st.top_row, 0u) << "the view follows the anchor";
    EXPECT_LT(st.top_row, 41u);
}

} // namespace
