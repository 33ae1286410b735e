// Grid painting: reviewed pictures of the headings, gridlines on and off, a number too wide
// filled with "#", text running on into empty neighbours and a field as wide as its name, and
// what must hold of the pixels themselves (no dotted line without gridlines, the run-on text
// drawn when only its neighbour is painted, the heading of the 100,000th row).
#include <gtest/gtest.h>
#include "kvgolden.h"
#include "ssdoc.h"
#include "w16test.h"

namespace {

// The sheet of the pictures: text, numbers of several formats, an empty stretch for text to run
// on into, a bold and an italic cell, a number too wide for its column.
void picture_sheet(TestSheet& s) {
    s.column("A", 12);
    s.column("B", 6);
    s.column("C", 9);
    s.column("D", 5);
    s.cells = {
        ss_text("Region"),
        ss_text("Units", SOCALIGN_CENTER, SOCATTR_BOLD),
        ss_text("Revenue", SOCALIGN_RIGHT, SOCATTR_BOLD),
        ss_text("Ok", SOCALIGN_CENTER),
        ss_text("North"),
        ss_number(120, SODISP_GENERAL),
        ss_number(1234.5, SODISP_CURRENCY, SOFMT_THOUSANDS, 2),
        ss_number(1, SODISP_BOOL),
        ss_text("A long note that runs on", SOCALIGN_LEFT, SOCATTR_ITALIC),
        ss_empty(),
        ss_empty(),
        ss_number(123456789, SODISP_FIXED, 0, 0),
        ss_text("-", SOCALIGN_FILL),
        ss_number(-7, SODISP_FIXED, SOFMT_PARENSRED, 1),
        ss_number(0.25, SODISP_PERCENT, 0, 0),
        ss_empty(),
    };
}

// Paints a view of a sheet and compares it with its reviewed picture.
void expect_picture(SheetView& v, const char* name) {
    v.paint();
    std::string png = std::string("ss_") + name + ".png";
    std::string out = v.surf.save_png(png.c_str());
    EXPECT_EQ(kvgolden_compare(out, std::string("viewer/engines/sheet/tests/golden/") + png), "");
}

TEST(SheetGolden, GridWithGridlines) {
    TestSheet s;
    picture_sheet(s);
    SheetView v(&s, 480, 140);
    v.open();
    expect_picture(v, "grid");
}

TEST(SheetGolden, GridWithoutGridlines) {
    TestSheet s;
    picture_sheet(s);
    SheetView v(&s, 480, 140);
    v.opt.set16(VWOPT_SSGRIDLINES, 0);
    v.open();
    expect_picture(v, "nogrid");
}

TEST(SheetGolden, FieldAsWideAsItsName) {
    TestSheet s;
    s.type = SOSECT_DATABASE;
    s.field("CUSTOMER_NUMBER", SOSTORE_TEXT, 4, 4);
    s.field("CITY", SOSTORE_TEXT, 10, 10);
    s.cells = {ss_text("1001"), ss_text("Lisbon"), ss_text("1002"), ss_text("Oslo")};
    SheetView v(&s, 360, 100);
    v.open();
    EXPECT_GT(ss_col_width(v.b, 0), ss_col_width(v.b, 1)) << "the column takes its name's width";
    expect_picture(v, "fields");
}

TEST(SheetPaint, GridlinesOffDrawNoDots) {
    TestSheet s;
    picture_sheet(s);
    SheetView v(&s, 480, 140);
    v.open();
    auto dots = [&] {
        v.paint();
        // The gridline at the right edge of column D, which no text crosses.
        LONG x = ss_col_left(v.b, 4) - 1;
        int n = 0;
        for (LONG y = ss_row_top(v.b, 0); y < ss_row_top(v.b, 4); ++y)
            n += v.surf.pixel((int)x, (int)y) != RGB(255, 255, 255);
        return n;
    };
    EXPECT_GT(dots(), 30);
    v.opt.set16(VWOPT_SSGRIDLINES, 0);
    EXPECT_LT(dots(), 10) << "no dotted line; the headings keep their frames";
    EXPECT_GT(v.surf.dark(0, 0, v.st().head_width, v.st().head_height), 20);
}

TEST(SheetPaint, TooWideANumberIsFilledWithHashes) {
    TestSheet s;
    s.column("A", 4);
    s.column("B", 8);
    s.cells = {ss_number(123456789, SODISP_FIXED, 0, 0), ss_empty(), ss_text("123456789"),
               ss_empty()};
    SheetView v(&s, 200, 80);
    v.open();
    v.paint();
    int l = (int)ss_col_left(v.b, 0), r = (int)ss_col_left(v.b, 1), h = v.st().row_height;
    int t0 = (int)ss_row_top(v.b, 0), t1 = (int)ss_row_top(v.b, 1);
    EXPECT_GT(v.surf.dark(l, t0, l + 6, t0 + h - 1), 0) << "the hashes start at the left edge";
    EXPECT_GT(v.surf.dark(r - 7, t0, r - 1, t0 + h - 1), 0) << "and reach the right edge";
    EXPECT_EQ(v.surf.dark(r + 1, t0, r + 40, t0 + h - 1), 0) << "a number never runs on";
    EXPECT_GT(v.surf.dark(r + 1, t1, r + 40, t1 + h - 1), 0) << "a text runs on into B";
}

TEST(SheetPaint, TextRunsOnIntoAPaintedNeighbour) {
    TestSheet s;
    s.column("A", 3);
    s.column("B", 12);
    s.column("C", 12);
    s.cells = {ss_text("Spilling far to the right"), ss_empty(), ss_empty()};
    SheetView v(&s, 400, 80);
    v.open();
    v.paint();
    LONG b = ss_col_left(v.b, 1), c = ss_col_left(v.b, 2), t = ss_row_top(v.b, 0);
    int full = v.surf.dark((int)b, (int)t, (int)c, (int)(t + v.st().row_height));
    ASSERT_GT(full, 10) << "the text runs on into B";
    // Only column B painted afresh: the look-back finds A's text and draws it into B.
    RECT rb = {(int)b, (int)t, (int)c, (int)(t + v.st().row_height)};
    FillRect(v.surf.dc, &rb, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HRGN clip = CreateRectRgn(rb.left, rb.top, rb.right, rb.bottom);
    SelectClipRgn(v.surf.dc, clip);
    v.send(DEM_PAINT, 0, (LPARAM)&rb);
    SelectClipRgn(v.surf.dc, 0);
    DeleteObject(clip);
    EXPECT_EQ(v.surf.dark((int)b, (int)t, (int)c, (int)(t + v.st().row_height)), full);
}

TEST(SheetPaint, RowHeadingOfTheHundredThousandthRow) {
    TestSheet s;
    s.type = SOSECT_DATABASE;
    s.field("N", SOSTORE_LONG, 0, 8);
    s.cells.assign(100000, ss_value(SOSTORE_LONG, {1, 0, 0, 0}, SODISP_GENERAL));
    SheetView v(&s, 300, 80);
    v.open();
    v.send(WM_VSCROLL, DESB_THUMBPOSITION, 4096);
    v.paint();
    // The heading's text is drawn in the bold display font: six digits are wider than five.
    VWFONTREQ req;
    LPVWFONTENTRY f = ss_display_font(v.b, VWFONT_BOLD, &req);
    LONG w6 = 0;
    for (char ch : std::string("100000")) w6 += f->widths[(BYTE)ch];
    v.b->hdr.release_font(&v.b->hdr, f);
    LONG t = ss_row_top(v.b, 99999);
    int left = -1, right = -1;
    for (int x = 1; x < v.st().head_width - 1; ++x)
        if (v.surf.dark(x, (int)t + 2, x + 1, (int)t + v.st().row_height - 2)) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    EXPECT_GE(right - left + 2, w6 - 4) << "the heading reads 100000";
}

} // namespace
