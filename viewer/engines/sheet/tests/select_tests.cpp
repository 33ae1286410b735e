// The selection: range lists toggled value by value (merging, splitting, refusing a 21st range),
// selections made with the mouse and keys, the highlight inverted in place (which must leave the
// same pixels as a fresh paint of the final selection), and the bounds and output numbering the
// writers and printing walk.
#include <gtest/gtest.h>
#include "ssdoc.h"

namespace {

// Ranges are written in stored order and never sorted here, so a comparison checks the order of
// the list as well as its members. Single values 3 and 5 give "[3,3][5,5]", and an empty list
// gives an empty string.
std::string ranges(const DESSLIST& l) {
    std::string s;
    for (WORD i = 0; i < l.count; ++i)
        s += "[" + std::to_string(l.r[i].first) + "," + std::to_string(l.r[i].last) + "]";
    return s;
}

// The values are toggled one after another on an empty list, and want is the text ranges() gives
// after the last of them.
struct ToggleCase {
    const char* name;
    std::vector<DWORD> values;
    const char* want;
};

// A value toggled twice leaves the list again, so the order and the repeats matter. In
// middle_splits, 3 and 5 make two ranges, the first 4 joins them into [3,5], and the second 4
// takes the middle out, leaving [3,3][5,5]. The zero case covers the lowest value, which has no
// neighbour below it.
const ToggleCase k_toggles[] = {
    {"one", {4}, "[4,4]"},
    {"twice_is_none", {4, 4}, ""},
    {"neighbours_merge", {3, 5, 4}, "[3,5]"},
    {"middle_splits", {3, 5, 4, 4}, "[3,3][5,5]"},
    {"extend_down_and_up", {5, 4, 6}, "[4,6]"},
    {"first_removed", {4, 5, 6, 4}, "[5,6]"},
    {"last_removed", {4, 5, 6, 6}, "[4,5]"},
    {"inserted_in_order", {9, 1, 5}, "[1,1][5,5][9,9]"},
    {"zero", {0, 1}, "[0,1]"},
};

class RangeToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(RangeToggle, KeepsTheListSortedAndApart) {
    DESSLIST l{0, SS_RANGES, {}};
    // A toggle answers 0 when it was carried out. The assertion stops the case at the first
    // refusal, before the final text is compared.
    for (DWORD v : GetParam().values) ASSERT_EQ(ss_list_toggle(&l, v), 0);
    EXPECT_EQ(ranges(l), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Sheet, RangeToggle, ::testing::ValuesIn(k_toggles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(RangeToggle, TheTwentyFirstRangeIsRefused) {
    DESSLIST l{0, SS_RANGES, {}};
    // The even values 0 to 38 are twenty values with a gap between each pair, so none merge and
    // the list holds twenty ranges of one value. The copy in full is what later steps must bring
    // back.
    for (DWORD v = 0; v < 40; v += 2) ASSERT_EQ(ss_list_toggle(&l, v), 0);
    std::string full = ranges(l);
    // The highest range is [38,38] and 40 is not chosen, so 41 touches nothing and can only go in
    // as a range of its own.
    EXPECT_EQ(ss_list_toggle(&l, 41), 1) << "an insertion needing a 21st range";
    EXPECT_EQ(ranges(l), full) << "the refused toggle changes nothing";
    // Value 5 lies between [4,4] and [6,6]. Adding it makes [4,6], one range fewer, so a full list
    // can still take it. Toggling it again splits [4,6] and brings the count from 19 back to 20,
    // which just fits.
    EXPECT_EQ(ss_list_toggle(&l, 5), 0) << "joining two ranges needs none more";
    EXPECT_EQ(l.count, 19);
    EXPECT_EQ(ss_list_toggle(&l, 5), 0) << "the split takes the 20th again";
    EXPECT_EQ(ranges(l), full);
    // Value 4 is a range of its own at this point, while 7 lies in the gap between 6 and 8.
    EXPECT_TRUE(ss_list_has(&l, 3, 4));
    EXPECT_FALSE(ss_list_has(&l, 3, 7));
}

// A sheet of 30 rows and 12 columns shown in a display, painted once.
struct Shown {
    // Members are initialised in the order they are declared, and the view's initialiser fills the
    // sheet and takes its address. The sheet must therefore stay above the view.
    TestSheet sheet;
    SheetView view;
    // The first paint puts a whole picture on the surface. The later clicks only invert parts of
    // it, so without this paint there would be nothing correct to invert.
    Shown() : view(init(&sheet), 480, 320) {
        view.open();
        view.paint();
    }
    // Static because it runs while the view is still being constructed. Cells are stored row by
    // row, so the text of a cell is its row times 12 plus its column: row 3, column 2 shows "38".
    // The last row is 29 and the last column 11.
    static TestSheet* init(TestSheet* s) {
        for (int c = 0; c < 12; ++c) s->column("C" + std::to_string(c), 6);
        for (int i = 0; i < 30 * 12; ++i) s->cells.push_back(ss_text(std::to_string(i)));
        return s;
    }
    // The point lies 4 pixels inside the cell's left edge, so that a click lands in the cell
    // itself and not on the line between two cells. y_of does the same from the top edge.
    int x_of(DWORD col) { return (int)ss_col_left(view.b, col) + 4; }
    int y_of(DWORD row) { return (int)ss_row_top(view.b, row) + 4; }
    // A y of 3 falls in the row of column headings and an x of 3 in the column of row headings.
    // Used together they hit the corner box.
    int head_y() { return 3; }
    int head_x() { return 3; }
    // Press and release come at the same point, so the selection is not dragged any further. The
    // key flags go with both messages, as they would while Ctrl is held down.
    void click(int x, int y, WORD keys = 0) {
        view.send(WM_LBUTTONDOWN, keys, MAKELONG(x, y));
        view.send(WM_LBUTTONUP, keys, MAKELONG(x, y));
    }
    // The surface's pixels now.
    std::vector<COLORREF> pixels() {
        std::vector<COLORREF> p;
        for (int y = 0; y < view.surf.h; ++y)
            for (int x = 0; x < view.surf.w; ++x) p.push_back(view.surf.pixel(x, y));
        return p;
    }
    // Whether what is on the surface is what a fresh paint of the selection gives.
    bool matches_fresh_paint() {
        // The pixels must be copied before the paint, which overwrites the surface. The call also
        // leaves a freshly painted surface behind, so the next comparison in a test starts from a
        // full paint and does not carry over an earlier difference.
        std::vector<COLORREF> now = pixels();
        view.paint();
        return now == pixels();
    }
};

TEST(SheetSelection, MouseSelectionsAndTheirModes) {
    Shown s;
    DESSSTATE& st = s.view.st();
    s.click(s.x_of(2), s.y_of(3));
    EXPECT_EQ(st.mode, SSSEL_CELLS);
    EXPECT_EQ(std::make_pair(st.anchor_row, st.anchor_col), std::make_pair(3u, 2u));
    // A plain click on a heading changes the mode and starts a new list, so the cell chosen before
    // no longer counts.
    s.click(s.x_of(4), s.head_y());
    EXPECT_EQ(st.mode, SSSEL_COLUMNS);
    EXPECT_EQ(ranges(st.cols), "[4,4]");
    s.click(s.head_x(), s.y_of(6));
    EXPECT_EQ(st.mode, SSSEL_ROWS);
    EXPECT_EQ(ranges(st.rows), "[6,6]");
    s.click(s.head_x(), s.head_y());
    EXPECT_EQ(st.mode, SSSEL_CELLS | SSSEL_ALL) << "the corner box selects everything";
    EXPECT_EQ(std::make_pair(st.ext_row, st.ext_col), std::make_pair(29u, 11u));
    // One comparison at the end covers all four selections, since a highlight that an earlier one
    // failed to take back would still be on the surface.
    EXPECT_TRUE(s.matches_fresh_paint());
}

TEST(SheetSelection, CtrlClickedColumnsMergeAndSplit) {
    Shown s;
    DESSSTATE& st = s.view.st();
    s.click(s.x_of(3), s.head_y());
    // With Ctrl the column is toggled in the list instead of replacing it. Columns 3 and 5 stand
    // apart until 4 joins them, and a second click on 4 parts them again.
    s.click(s.x_of(5), s.head_y(), MK_CONTROL);
    s.click(s.x_of(4), s.head_y(), MK_CONTROL);
    EXPECT_EQ(ranges(st.cols), "[3,5]");
    EXPECT_TRUE(s.matches_fresh_paint());
    s.click(s.x_of(4), s.head_y(), MK_CONTROL);
    EXPECT_EQ(ranges(st.cols), "[3,3][5,5]");
    EXPECT_TRUE(s.matches_fresh_paint());
    s.click(s.head_x(), s.y_of(2), MK_CONTROL);
    EXPECT_EQ(st.mode, SSSEL_ROWS | SSSEL_CROSS) << "a row with Ctrl makes a cross";
    EXPECT_EQ(ranges(st.rows), "[2,2]");
    EXPECT_TRUE(s.matches_fresh_paint());
}

// The refusal tested on the bare list above, now reached through the mouse, where the anchor and
// the highlight must stay unchanged too.
TEST(SheetSelection, AToggleThatNeedsATwentyFirstRangeChangesNothing) {
    TestSheet sheet;
    // Fifty narrow columns and fifty cells make a single row. The surface is 2000 pixels wide so
    // that the headings clicked below are on it.
    for (int c = 0; c < 50; ++c) sheet.column("C", 1);
    sheet.cells.assign(50, ss_text("x"));
    SheetView view(&sheet, 2000, 200);
    view.open();
    view.paint();
    DESSSTATE& st = view.st();
    auto at = [&](DWORD c) { return MAKELONG((int)ss_col_left(view.b, c) + 2, 3); };
    view.send(WM_LBUTTONDOWN, 0, at(0));
    view.send(WM_LBUTTONUP, 0, at(0));
    // Column 0 came from the plain click. Columns 2 to 38 add nineteen more with a gap between
    // each, which makes the twenty ranges asserted below.
    for (DWORD c = 2; c < 40; c += 2) {
        view.send(WM_LBUTTONDOWN, MK_CONTROL, at(c));
        view.send(WM_LBUTTONUP, MK_CONTROL, at(c));
    }
    ASSERT_EQ(st.cols.count, 20);
    std::vector<COLORREF> before;
    // One line of pixels crosses the columns, so every third pixel of it is enough to show a
    // change of highlight.
    for (int x = 0; x < view.surf.w; x += 3) before.push_back(view.surf.pixel(x, 10));
    DWORD anchor = st.anchor_col;
    // Column 44 touches no chosen column, as the last one is 38, so it needs a range of its own.
    // The anchor was saved first because a click that is carried out would move it.
    view.send(WM_LBUTTONDOWN, MK_CONTROL, at(44));
    EXPECT_EQ(st.cols.count, 20) << "the list keeps its 20 ranges";
    EXPECT_FALSE(ss_list_has(&st.cols, 20, 44));
    EXPECT_EQ(st.anchor_col, anchor) << "the selection stays as it was";
    std::vector<COLORREF> after;
    for (int x = 0; x < view.surf.w; x += 3) after.push_back(view.surf.pixel(x, 10));
    EXPECT_EQ(after, before) << "and so does the highlight";
}

TEST(SheetSelection, DraggingBackAcrossTheAnchorLeavesTheRightPixels) {
    Shown s;
    DESSSTATE& st = s.view.st();
    // The cells dragged to all lie in view: the view has no window to scroll here.
    s.view.send(WM_LBUTTONDOWN, 0, MAKELONG(s.x_of(3), s.y_of(3)));
    // The points lie on different sides of the anchor at row 3, column 3, so the selected block
    // grows, shrinks and flips over in both directions. One step returns to the anchor itself,
    // where the block is a single cell.
    for (auto [r, c] :
         {std::pair{5u, 5u}, {1u, 1u}, {4u, 2u}, {0u, 5u}, {2u, 0u}, {3u, 3u}, {6u, 4u}}) {
        s.view.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(s.x_of(c), s.y_of(r)));
        ASSERT_EQ(std::make_pair(st.ext_row, st.ext_col), std::make_pair(r, c));
        // The check repaints in the middle of the drag, so every move starts from correct pixels
        // and a failure belongs to the move named in the message.
        ASSERT_TRUE(s.matches_fresh_paint()) << "after dragging to row " << r << " column " << c;
    }
    // The button is released at another cell than the last move reached, which shows that the
    // release itself extends the selection.
    s.view.send(WM_LBUTTONUP, 0, MAKELONG(s.x_of(2), s.y_of(9)));
    EXPECT_EQ(std::make_pair(st.ext_row, st.ext_col), std::make_pair(9u, 2u));
    EXPECT_TRUE(s.matches_fresh_paint());
    // Rows dragged in a list mode toggle the rows between the extents.
    s.click(s.head_x(), s.y_of(4));
    // Pressing again on row 4 starts from [4,4]. Moving to row 7 adds 5 to 7. Moving back to row 2
    // must drop those three and add 2 and 3, while the anchor row 4 stays chosen throughout.
    s.view.send(WM_LBUTTONDOWN, 0, MAKELONG(s.head_x(), s.y_of(4)));
    s.view.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(s.head_x(), s.y_of(7)));
    EXPECT_EQ(ranges(st.rows), "[4,7]");
    s.view.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(s.head_x(), s.y_of(2)));
    EXPECT_EQ(ranges(st.rows), "[2,4]") << "dragged back across the anchor";
    s.view.send(WM_LBUTTONUP, 0, MAKELONG(s.head_x(), s.y_of(2)));
    EXPECT_TRUE(s.matches_fresh_paint());
}

TEST(SheetSelection, ALeftClickWhileTheRightButtonIsHeldDoesNothing) {
    Shown s;
    DESSSTATE& st = s.view.st();
    s.view.send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELONG(s.x_of(1), s.y_of(1)));
    s.click(s.x_of(6), s.y_of(6));
    // The anchor row is still 0, so neither the right press on row 1 nor the left click on row 6
    // moved it. The same click works once the right button is up.
    EXPECT_EQ(st.anchor_row, 0u);
    s.view.send(WM_RBUTTONUP, 0, MAKELONG(s.x_of(1), s.y_of(1)));
    s.click(s.x_of(6), s.y_of(6));
    EXPECT_EQ(std::make_pair(st.anchor_row, st.anchor_col), std::make_pair(6u, 6u));
}

TEST(SheetSelection, BoundsAndOutputNumbering) {
    Shown s;
    DESSSTATE& st = s.view.st();
    DWORD r0, r1, c0, c1;
    st.mode = SSSEL_COLUMNS;
    st.cols.count = 0;
    for (DWORD c : {1u, 2u, 5u}) ss_list_toggle(&st.cols, c);
    ASSERT_TRUE(ss_bounds(s.view.b, &r0, &r1, &c0, &c1));
    // In a list mode the bounds count the chosen columns instead of naming them: columns 1, 2 and
    // 5 are three, hence 0 to 2. The rows are not restricted, so all thirty count.
    EXPECT_EQ(std::make_tuple(r0, r1, c0, c1), std::make_tuple(0u, 29u, 0u, 2u));
    // Output columns 0, 1 and 2 lead back to sheet columns 1, 2 and 5. Number 3 is past the last
    // chosen column and gives 0, so a caller must keep within the bounds.
    EXPECT_EQ(std::make_tuple(ss_out_col(s.view.b, 0), ss_out_col(s.view.b, 1),
                              ss_out_col(s.view.b, 2), ss_out_col(s.view.b, 3)),
              std::make_tuple(1u, 2u, 5u, 0u));
    st.mode = SSSEL_ROWS;
    st.rows.count = 0;
    EXPECT_FALSE(ss_bounds(s.view.b, &r0, &r1, &c0, &c1)) << "no chosen row: nothing";
    st.mode = SSSEL_CELLS;
    // The anchor lies below the extent here. The bounds come back in rising order, rows 3 to 7,
    // whichever end was the anchor.
    st.anchor_row = 7, st.ext_row = 3, st.anchor_col = 1, st.ext_col = 4;
    ASSERT_TRUE(ss_bounds(s.view.b, &r0, &r1, &c0, &c1));
    EXPECT_EQ(std::make_tuple(r0, r1, c0, c1), std::make_tuple(3u, 7u, 1u, 4u));
}

TEST(SheetSelection, SelectAllReadsAGrowingSectionFirst) {
    TestSheet sheet;
    for (int c = 0; c < 3; ++c) sheet.column("C", 6);
    // Three hundred cells in three columns are rows 0 to 99. After opening, the last known row is
    // still below 99, so selecting everything has to read the rest before it can set the extent.
    sheet.cells.assign(300, ss_text("x"));
    sheet.per_chunk = 50;
    sheet.shown = 1;
    SheetView view(&sheet, 300, 200);
    view.open();
    EXPECT_LT(view.st().last_row, 99u);
    EXPECT_EQ(view.send(DEM_SELECTALL), 0);
    EXPECT_EQ(view.st().ext_row, 99u);
    EXPECT_EQ(view.st().ext_col, 2u);
}

TEST(SheetSelection, SetSelectionFromPositions) {
    Shown s;
    DWORD a = 0, e = 0;
    ss_cell_position(s.view.b, 2, 3, FALSE, &a);
    ss_cell_position(s.view.b, 6, 1, FALSE, &e);
    // The record's first byte holds its length of 12. The anchor position goes at offset 4 and the
    // extent at offset 8. They need not be in order: the extent column 1 is left of the anchor
    // column 3 and is kept so.
    BYTE rec[12] = {12};
    kv_put32(rec + 4, a);
    kv_put32(rec + 8, e);
    EXPECT_EQ(s.view.send(DEM_SETSELECTION, 0, (LPARAM)rec), 0);
    DESSSTATE& st = s.view.st();
    EXPECT_EQ(std::make_tuple(st.anchor_row, st.anchor_col, st.ext_row, st.ext_col),
              std::make_tuple(2u, 3u, 6u, 1u));
    // The high word of a position is its chunk, and this sheet has no chunk 77.
    kv_put32(rec + 8, MAKELONG(0, 77));
    EXPECT_EQ(s.view.send(DEM_SETSELECTION, 0, (LPARAM)rec), VWMERR_BADARG);
    st.base_position = MAKELONG(0, 1);
    // The good extent is put back first, so that the new base position is the only cause left for
    // the refusal.
    kv_put32(rec + 8, e);
    EXPECT_EQ(s.view.send(DEM_SETSELECTION, 0, (LPARAM)rec), VWMERR_BADARG)
        << "a position before the base";
}

} // namespace
