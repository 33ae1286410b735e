// Table rows: a row laid out as one line of cell runs, its height from the tallest cell and the
// border space, its alignment, merged cells, exact heights, chunks that start inside a table,
// the row-format lookup over formats shared by several rows, and memory running out in a table.
#include <gtest/gtest.h>
#include <kvutil.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "wpdoc.h"

namespace {

const WORD k_start = 204;

RowDef row_of(std::initializer_list<WORD> widths, WORD top = 0, WORD bottom = 0) {
    RowDef r;
    r.half_gap = 108;
    for (WORD w : widths) {
        CellDef c{};
        c.width = w;
        c.borders[SOSIDE_TOP].width = top;
        c.borders[SOSIDE_BOTTOM].width = bottom;
        r.cells.push_back(c);
    }
    return r;
}

// Chunk text of rows of cells, each cell one word.
ChunkText table_text(const std::vector<std::vector<std::string>>& rows) {
    ChunkText c;
    c.default_tabs().text("before").para().table_begin(0);
    for (auto& r : rows) {
        for (auto& cell : r) c.text(cell).brk(SOBRK_TABLECELL);
        c.brk(SOBRK_TABLEROW);
    }
    c.table_end().text("after").para().end();
    return c;
}

TEST(WpTable, ARowIsOneLineOfCellRuns) {
    TestDoc doc;
    RowDef r = row_of({1000, 1500, 1500}, 15, 30);
    r.rows = 2;
    doc.tables.push_back({r});
    ChunkText c = table_text({{"a", "bb", "ccc"}, {"d", "e", "f"}});
    doc.add(c);
    Display d(&doc, 500, 300);
    d.open();
    auto lines = d.lines(0);
    ASSERT_EQ(4u, lines.size()) << "before, two rows, after";
    const DEWPLINE& row = lines[1];
    EXPECT_EQ(WPL_ROW, row.flags & WPL_ROW);
    EXPECT_EQ(0, lines[2].row - 1) << "the second row is row 1";
    auto runs = d.runs(0, 1);
    ASSERT_EQ(4u, runs.size()) << "three cells and the row end";
    WORD cell0 = (WORD)(k_start + 6 + 3 + 6);
    EXPECT_EQ(cell0, runs[0].start);
    EXPECT_EQ(cell0 + 1 + 3, runs[1].start) << "a cell starts after the previous cell's end";
    const LONG gap = 108 * 96 / 1440;
    EXPECT_EQ(gap, runs[0].x);
    EXPECT_EQ(1000 * 96 / 1440 + gap, runs[1].x);
    EXPECT_EQ(4000 * 96 / 1440, row.width);
    LPVWFONTENTRY f = d.font_of(d.font);
    EXPECT_EQ(f->line_height + 1, row.height) << "the text and a 15-twip top border";
    EXPECT_EQ(1, row.ascent);
    EXPECT_EQ(f->line_height + 2 + 2, lines[2].height) << "the last row adds its bottom border";
    EXPECT_EQ(10, kv_get32(doc.row_format(0, 0) + CHRF_X)) << "the row's x is kept in its format";
}

TEST(WpTable, RowAlignmentLeftOffsetAndExactHeight) {
    struct Case {
        const char* name;
        WORD align;
        LONG left;
        WORD rule, height;
        LONG want_x, want_h;
    } cases[] = {
        {"centre", 3, 0, 1, 0, 10 + (490 - 10 - 200) / 2, -1},
        {"right", 2, 0, 1, 0, 490 - 200, -1},
        {"left_offset", 1, 720, 1, 0, 10 + 48, -1},
        {"exact_height", 1, 0, 3, 600, 10, 40},
        {"at_least_height", 1, 0, 2, 900, 10, 60},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        TestDoc doc;
        RowDef r = row_of({1500, 1500});
        r.align = k.align;
        r.left = k.left;
        r.rule = k.rule;
        r.height = k.height;
        doc.tables.push_back({r});
        doc.add(table_text({{"a", "b"}}));
        Display d(&doc, 500, 300);
        d.open();
        auto lines = d.lines(0);
        ASSERT_EQ(3u, lines.size());
        EXPECT_EQ(k.want_x, lines[1].x) << "expected x " << k.want_x << ", got " << lines[1].x;
        if (k.want_h >= 0) {
            EXPECT_EQ(k.want_h, lines[1].height);
        }
    }
}

TEST(WpTable, TheTallestCellGivesTheRowHeight) {
    TestDoc doc;
    doc.tables.push_back({row_of({600, 3000})});
    doc.add(table_text({{"many words in a narrow cell", "x"}}));
    Display d(&doc, 500, 300);
    d.open();
    auto lines = d.lines(0);
    ASSERT_EQ(3u, lines.size());
    LPVWFONTENTRY f = d.font_of(d.font);
    EXPECT_GE(lines[1].height, 3 * f->line_height) << "the narrow cell wraps onto several lines";
    DEWPCELLCTX cx{};
    DEWPLAYOUT* s = d.layout(0);
    cx.para = s->paras[s->lines[1].para];
    cx.line = s->lines[1];
    cx.start = d.runs(0, 1)[0].start;
    d.b->st.left_edge = (SHORT)((108 * 0) * 96 / 1440);
    d.b->st.right_edge = (SHORT)(600 * 96 / 1440);
    WORD h;
    WORD n = wp_count_lines(d.b, 0, &cx, &h);
    EXPECT_GE(n, 3);
    EXPECT_EQ(SOBRK_TABLECELL, cx.last_break);
}

TEST(WpTable, MergedCellsAreOneRun) {
    TestDoc doc;
    RowDef r = row_of({1000, 1000, 1000});
    r.cells[0].flags = SOCELLF_MERGERIGHT;
    r.cells[1].flags = 1;
    doc.tables.push_back({r});
    doc.add(table_text({{"merged", "", "c"}}));
    Display d(&doc, 500, 300);
    d.open();
    auto runs = d.runs(0, 1);
    ASSERT_EQ(3u, runs.size()) << "the merged pair, the third cell and the row end";
    LONG left, right;
    wp_cell_bounds(doc.row_format(0, 0), 0, &left, &right);
    EXPECT_EQ(0, left);
    EXPECT_EQ(2000, right);
}

// Rows whose cells each end with a cell end get the row end as a run of its own, which is not
// drawn as a cell; a last cell closed only by the row end still shows its text, and an empty one
// adds no cell.
TEST(WpTable, TheRowEndIsARunOfItsOwnAndALastCellWithoutACellEndIsShown) {
    struct Case {
        const char* name;
        bool close_last;  // the last cell has its own cell end
        bool prologue;    // a paragraph prologue stands before the row end
        size_t want_runs; // cells and the row-end run
    } cases[] = {
        {"closed", true, false, 3},
        {"closed_with_prologue", true, true, 3},
        {"row_end_closes_the_last_cell", false, false, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestDoc doc;
        doc.tables.push_back({row_of({1440, 1440})});
        ChunkText c;
        c.default_tabs().table_begin(0).text("a").brk(SOBRK_TABLECELL).text("WWW");
        if (k.close_last) c.brk(SOBRK_TABLECELL);
        if (k.prologue) c.align(3).attr(2, 1);
        c.brk(SOBRK_TABLEROW).table_end().text("after").para().end();
        doc.add(c);
        Display d(&doc, 300, 100);
        d.open();
        auto lines = d.lines(0);
        ASSERT_EQ(2u, lines.size()) << d.dump(0);
        auto runs = d.runs(0, 0);
        ASSERT_EQ(k.want_runs, runs.size()) << "expected two cells and the row end";
        EXPECT_TRUE(runs.back().start == runs.back().end ||
                    runs.back().end - runs.back().start <= 3 + (k.prologue ? 8 : 0))
            << "the last run holds the row end alone, from " << runs.back().start << " to "
            << runs.back().end;
        d.paint();
        // The second cell's text starts at 10 + 96 + 7 (its half gap of 108 twips).
        EXPECT_GT(d.dark(10 + 96 + 4, 0, 10 + 96 + 4 + d.text_width("WWW"), lines[0].height), 10)
            << "the second cell's text is drawn";
        EXPECT_EQ(0, d.dark(10 + 2 * 96 + 2, 0, 300, lines[0].height - 1))
            << "nothing is drawn past the last cell";
    }
}

TEST(WpTable, SharedRowFormatsAndAChunkStartingInsideATable) {
    TestDoc doc;
    RowDef a = row_of({1000, 1000});
    a.rows = 3;
    RowDef b = row_of({2000, 2000, 2000});
    doc.tables.push_back({a, b});
    ChunkText c;
    c.default_tabs();
    for (int i = 0; i < 1; ++i) c.text("x").brk(20).text("y").brk(20).brk(19);
    c.text("p").brk(20).text("q").brk(20).text("r").brk(20).brk(19).table_end().end();
    doc.add(c, CHCE2_INTABLE, 0);
    TestDoc* pd = &doc;
    Display d(pd, 600, 300);
    d.open();
    LPBYTE e = (LPBYTE)GlobalLock(doc.h_table);
    kv_put16(e + CHCEOFF_ROW, 2);
    e[CHCEOFF_FLAGS] |= CHCE_UNCOUNTED;
    GlobalUnlock(doc.h_table);
    wp_mark_all_stale(d.b);
    auto lines = d.lines(0);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(2, lines[0].row) << "the chunk starts at the table row its entry names";
    EXPECT_EQ(3, lines[1].row);
    EXPECT_EQ(2000 * 96 / 1440, lines[0].width) << "rows 0 to 2 share the first format";
    EXPECT_EQ(6000 * 96 / 1440, lines[1].width) << "row 3 has the second format";
    wp_lock_tables(d.b);
    BOOL last;
    EXPECT_NE(nullptr, wp_row_format(d.b, 0, 3, &last));
    EXPECT_TRUE(last);
    wp_row_format(d.b, 0, 1, &last);
    EXPECT_FALSE(last);
    EXPECT_EQ(nullptr, wp_row_format(d.b, 5, 0, &last)) << "no such table";
    wp_unlock_tables(d.b);
}

// Memory running out in the first paint of a table, each allocation in turn: a cell's layout
// that fails bails out from inside the layout of its chunk, past the table's row. However far the
// paint got, the bail-out reaching the catch point and the display's close leave no block locked
// or left over: the chunk, the table index and the row formats can all be freed.
TEST(WpTable, MemoryRunningOutInATableLeavesNoBlockBehind) {
    long n = 0;
    for (bool hit = true; hit; ++n) {
        SCOPED_TRACE("allocations fail after " + std::to_string(n));
        DWORD blocks = w16_global_count();
        {
            TestDoc doc;
            RowDef r = row_of({1000, 1500});
            r.rows = 2;
            doc.tables.push_back({r});
            doc.add(table_text({{"one", "two words"}, {"three", "four"}}));
            Display d(&doc, 400, 200);
            d.open();
            CATCHBUF buf{};
            w16_test_alloc_failure(n);
            w16_catch(&buf, [&] {
                bool armed = UTPUSHBAILOUT(&buf);
                d.paint();
                if (armed) UTPOPBAILOUT();
            });
            DWORD calls = 0, failed = 0;
            w16_test_alloc_counts(&calls, &failed);
            w16_test_alloc_failure(-1);
            hit = failed > 0;
            d.proc(DEM_CLOSEAFTERERROR, 0, 0, d.b);
            EXPECT_EQ(d.b->st.tables_locked, 0) << "expected the tables unlocked at the close";
            for (HGLOBAL h : doc.h_chunk) EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
            for (HGLOBAL h : {doc.h_index, doc.h_rows})
                EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u) << "expected the tables unlocked";
        }
        EXPECT_EQ(w16_global_count(), blocks) << "global blocks before and after the paint";
    }
    EXPECT_GT(n, 5) << "expected the paint to allocate";
}

} // namespace
