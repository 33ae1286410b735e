// Printing documents over chunks of the engine test kit, on a memory DC standing in for a 300 dpi
// printer: pages counted by the page messages' answers, where each page starts in the page
// state, a line taller than the print area alone on its page, a hard page break, a selection
// ending in the middle of a page, and the screen layout back after the job.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "wp_writers.h"
#include "wpdoc.h"

namespace {

const WORD k_start = 204;

// A display and a printing run over it.
struct Printing {
    TestDoc doc;
    Display* d = nullptr;
    VWDRAWREC screen{};
    BYTE state[16] = {};
    ~Printing() { delete d; }
    void open() {
        d = new Display(&doc, 1200, 300);
        d->open();
    }
    LONG_PTR send(WORD msg, LPVOID lp) { return d->proc(msg, 0, (LPARAM)lp, d->b); }
    // Prints with a print area of the height given at 300 dpi; answers each page's start (chunk
    // in the high word) and its drawn bottom, and whether the pages ended by themselves.
    struct Page {
        DWORD start;
        LONG bottom;
    };
    std::vector<Page> print(LONG height, bool everything = true, int most = 20) {
        screen = d->draw;
        d->draw.screen_res = d->draw.layout_res = 300;
        d->draw.format_kind = VWFMT_PRINTER;
        d->draw.out_kind = VWOUT_DEVICE;
        SetRect(&d->draw.layout_rect, 0, 0, 1200, height);
        d->b->hdr.flags |= DEHDR_PRINTING;
        DEPRINTREC rec;
        memset(&rec, 0, sizeof rec);
        rec.everything = everything ? 1 : 0;
        rec.area = DERECT32{0, 0, height, 1200};
        rec.res = 300;
        rec.page_state = state;
        std::vector<Page> pages;
        EXPECT_EQ(1, send(DEM_PRINTBEGIN, &rec));
        for (int i = 0; i < most; ++i) {
            DWORD start = (DWORD)kv_get16(state) << 16 | kv_get16(state + 2);
            EXPECT_EQ(1, send(DEM_PRINTLAYOUT, &rec));
            EXPECT_EQ((DWORD)DEPRINTMAP_DEVICE, rec.mapping);
            LONG_PTR more = send(DEM_PRINTPAGE, &rec);
            pages.push_back({start, rec.drawn.bottom});
            if (more != 1) break;
        }
        EXPECT_EQ(1, send(DEM_PRINTEND, &rec));
        d->b->hdr.flags &= ~DEHDR_PRINTING;
        d->draw = screen;
        return pages;
    }
};

TEST(WpPrint, ALineTallerThanTheAreaIsPrintedAloneOnItsPage) {
    Printing t;
    t.doc.add(ChunkText().default_tabs().text("one").para().text("two").para().text("three")
                  .para().end());
    t.open();
    auto pages = t.print(10);
    ASSERT_EQ(3u, pages.size()) << "one line a page, and the pages end";
    EXPECT_EQ(0u, pages[0].start) << "everything starts at the section start";
    EXPECT_EQ(k_start + 6u, pages[1].start);
    EXPECT_EQ(k_start + 12u, pages[2].start);
    EXPECT_GT(pages[0].bottom, 10) << "the line was drawn whole";
}

TEST(WpPrint, AHardPageBreakEndsThePageAfterItsLine) {
    Printing t;
    ChunkText c;
    c.default_tabs().text("ab").special(SOCHAR_PAGEBREAK).text("cd").para().text("ef").para();
    t.doc.add(c.end());
    t.open();
    auto pages = t.print(3000);
    ASSERT_EQ(2u, pages.size());
    EXPECT_EQ(0u, pages[0].start) << "everything starts at the section start";
    EXPECT_GT(pages[1].start, (DWORD)k_start + 2) << "the second page starts after the break";
    auto once = t.print(3000);
    EXPECT_EQ(2u, once.size()) << "a second job prints the same pages";
}

TEST(WpPrint, ASelectionEndingMidPageStopsAfterItsLastLine) {
    Printing t;
    t.doc.add(ChunkText().default_tabs().text("one").para().text("two").para().text("three")
                  .para().text("four").para().end());
    t.open();
    auto all = t.print(3000);
    ASSERT_EQ(1u, all.size());
    VWSELECTREC s = {sizeof s, 0, k_start, k_start + 8};
    t.send(DEM_SETSELECTION, &s);
    auto part = t.print(3000, false);
    ASSERT_EQ(1u, part.size()) << "the range ends on the first page";
    EXPECT_LT(part[0].bottom, all[0].bottom) << "two of four lines";
    EXPECT_GT(part[0].bottom, all[0].bottom / 3);
}

// A table of ten one-cell rows with 15-twip borders on every side, the cell 1,440 twips wide
// (300 pixels at 300 dpi from x 0).
void bordered_rows(Printing* t) {
    RowDef r;
    CellDef c{};
    c.width = 1440;
    for (auto& b : c.borders) b = CellBorder{15, 0, 0};
    r.cells.push_back(c);
    r.rows = 10;
    t->doc.tables.push_back({r});
    ChunkText text;
    text.default_tabs().table_begin(0);
    for (int i = 0; i < 10; ++i) text.text("row " + std::to_string(i)).brk(20).brk(19);
    text.table_end().text("after").para();
    t->doc.add(text.end());
    t->open();
}

// Black pixels of the row of pixels at y across the cell (x 20 to 280) of the printed page.
int black_across(Printing* t, LONG y) {
    int n = 0;
    for (int x = 20; x < 280; ++x) n += t->d->pixel(x, (int)y) == RGB(0, 0, 0);
    return n;
}

// A table cut by the page end has a border under its last printed row; so has the last row of a
// printed range that ends inside a table.
TEST(WpPrint, ATableCutByThePageEndGetsABorderUnderItsLastRow) {
    Printing t;
    bordered_rows(&t);
    auto full = t.print(3000, true, 1);
    ASSERT_EQ(1u, full.size());
    LONG table_rows = 0;
    for (const DEWPLINE& l : t.d->lines(0)) table_rows += (l.flags & WPL_ROW) != 0;
    ASSERT_EQ(10, table_rows);
    // A page ending inside the table: only the top of the page's area is printed.
    LONG height = full[0].bottom / 3;
    RECT all{0, 0, t.d->w, t.d->h};
    FillRect(t.d->dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    auto cut = t.print(height, true, 1);
    ASSERT_EQ(1u, cut.size());
    LONG end = cut[0].bottom;
    ASSERT_LT(end, height);
    EXPECT_GT(black_across(&t, end), 250) << "the border under the last printed row";
    EXPECT_EQ(black_across(&t, end + 4), 0) << "nothing of the next row";

    // A selection of the first two rows.
    FillRect(t.d->dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    VWSELECTREC sel = {sizeof sel, 0, k_start, k_start + 12};
    t.send(DEM_SETSELECTION, &sel);
    auto part = t.print(3000, false, 1);
    ASSERT_EQ(1u, part.size());
    EXPECT_GT(black_across(&t, part[0].bottom), 250) << "the border under the range's last row";
    EXPECT_LT(part[0].bottom, end);
}

TEST(WpPrint, TheScreenLayoutComesBackAfterTheJob) {
    Printing t;
    t.doc.add(ChunkText().default_tabs().text(std::string(300, 'w')).para().end());
    t.open();
    std::string before = t.d->dump(0);
    t.print(200);
    EXPECT_EQ(before, t.d->dump(0)) << "lines are laid out for the screen again";
}

} // namespace
