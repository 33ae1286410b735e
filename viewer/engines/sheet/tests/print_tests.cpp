// Printing through the engine on w16's page printer, as the view window drives it: pages of at
// most 50 columns in bands, the selection or everything, the page state between pages, gridlines
// with DRAWPATTERNRECT and, on a printer without it, with pens.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include "kvgolden.h"
#include "ssdoc.h"
#include "w16test.h"

namespace {

const char* k_device = "W16 Page Printer";

// A print job of the engine on w16's printer writing to a port on drive C:.
struct PrintJob {
    HDC dc = 0;
    VWDRAWREC draw{};
    DEPRINTREC pr{};
    DESSPAGESTATE ps{};
    int pages = 0;
    std::vector<DESSPAGESTATE> states; // the page state before each page
    explicit PrintJob(const std::string& port) {
        std::string line = std::string(k_device) + ",W16PRN," + port;
        WriteProfileString("windows", "device", line.c_str());
        WriteProfileString("devices", k_device, ("W16PRN," + port).c_str());
        dc = CreateDC("W16PRN", k_device, nullptr, nullptr);
        LONG res = GetDeviceCaps(dc, LOGPIXELSX);
        draw.screen_res = draw.layout_res = res;
        draw.out_kind = VWOUT_DEVICE;
        draw.format_kind = VWFMT_PRINTER;
        draw.out_dc = draw.layout_ic = draw.display_ic = dc;
        draw.nesting = 1;
        LONG inch = res;
        pr.area = {inch / 2, inch / 2, GetDeviceCaps(dc, VERTRES) - inch / 2,
                   GetDeviceCaps(dc, HORZRES) - inch / 2};
        pr.res = res;
        pr.page_state = &ps;
    }
    // Prints every page of the view's section (everything) or of its selection.
    LONG_PTR print(SheetView& v, bool everything) {
        LPVWDRAWREC keep = v.b->hdr.draw;
        v.b->hdr.draw = &draw;
        v.b->hdr.flags |= DEHDR_PRINTING;
        pr.everything = everything;
        DOCINFO di = {sizeof(DOCINFO), "sheet", nullptr};
        StartDoc(dc, &di);
        LONG_PTR begun = v.send(DEM_PRINTBEGIN, 0, (LPARAM)&pr);
        for (LONG_PTR more = begun == 1; more && pages < 50; ++pages) {
            states.push_back(ps);
            StartPage(dc);
            EXPECT_EQ(v.send(DEM_PRINTLAYOUT, 0, (LPARAM)&pr), 1);
            EXPECT_EQ(pr.mapping, (DWORD)DEPRINTMAP_DEVICE);
            more = v.send(DEM_PRINTPAGE, 0, (LPARAM)&pr);
            EndPage(dc);
        }
        EndDoc(dc);
        v.b->hdr.draw = keep;
        v.b->hdr.flags &= ~DEHDR_PRINTING;
        return begun;
    }
    ~PrintJob() {
        if (dc) DeleteDC(dc);
    }
};

// Pixels of a PNG page that are neither white nor black: the grey of pattern rectangles.
size_t grey_pixels(const std::string& png) {
    KvPicture p;
    if (!kvgolden_read(png, &p)) return (size_t)-1;
    size_t n = 0;
    for (uint32_t px : p.px)
        if (px != 0xFFFFFF && (px & 0xFF) > 0x60 && (px & 0xFF) < 0xF0 &&
            (px & 0xFF) == ((px >> 8) & 0xFF) && (px & 0xFF) == ((px >> 16) & 0xFF))
            ++n;
    return n;
}

int pdf_pages(const std::string& path) {
    FILE* p = popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
    if (!p) return -1;
    char line[256];
    int pages = -1;
    while (fgets(line, sizeof line, p))
        if (sscanf(line, "Pages: %d", &pages) == 1) break;
    pclose(p);
    return pages;
}

// A sheet of 60 narrow columns (no characters wide: a printed column is then its margin alone,
// so that 50 of them fit the page) and a few rows.
void narrow_sheet(TestSheet& s, int rows) {
    for (int c = 0; c < 60; ++c) s.column("C" + std::to_string(c), 0);
    for (int i = 0; i < rows * 60; ++i) s.cells.push_back(ss_text(std::to_string(i % 10)));
}

TEST(SheetPrint, SixtyNarrowColumnsPrintFiftyThenTen) {
    TestSheet s;
    narrow_sheet(s, 3);
    SheetView v(&s, 400, 300);
    v.open();
    PrintJob job("C:\\WIDE.PDF");
    ASSERT_EQ(job.print(v, true), 1);
    ASSERT_EQ(job.pages, 2);
    EXPECT_EQ(job.states[0].next_col, 0);
    EXPECT_EQ(job.states[1].next_col, SS_PAGECOLUMNS) << "the first page took 50 columns";
    EXPECT_EQ(job.states[1].band, 1) << "the second page lies in the same band";
    EXPECT_EQ(job.states[1].next_row, 0u);
    EXPECT_EQ(pdf_pages(w16test_root() + "/WIDE.PDF"), 2);
}

TEST(SheetPrint, BandsOfRowsFollowTheRunsOfColumns) {
    TestSheet s;
    s.column("WIDE", 120);
    s.column("NEXT", 120);
    for (int i = 0; i < 2 * 400; ++i) s.cells.push_back(ss_text("x" + std::to_string(i)));
    SheetView v(&s, 400, 300);
    v.open();
    PrintJob job("C:\\BANDS.PDF");
    ASSERT_EQ(job.print(v, true), 1);
    ASSERT_GE(job.pages, 4);
    EXPECT_EQ(job.states[1].next_col, 1) << "the second column on the second page";
    EXPECT_EQ(job.states[2].band, 2);
    EXPECT_EQ(job.states[2].next_col, 0);
    EXPECT_GT(job.states[2].next_row, 0u);
    EXPECT_EQ(job.pages % 2, 0) << "every band has both pages";
}

TEST(SheetPrint, TheSelectionOrNothing) {
    TestSheet s;
    narrow_sheet(s, 10);
    SheetView v(&s, 400, 300);
    v.open();
    DESSSTATE& st = v.st();
    st.mode = SSSEL_ROWS;
    st.rows.count = 0;
    ss_list_toggle(&st.rows, 3);
    ss_list_toggle(&st.rows, 5);
    PrintJob job("C:\\ROWS.PDF");
    ASSERT_EQ(job.print(v, false), 1);
    EXPECT_EQ(job.states[0].last_row, 1u) << "two chosen rows, 0 and 1 in output numbering";
    EXPECT_EQ(ss_out_row(v.b, 1), 5u) << "output row 1 is sheet row 5";
    st.rows.count = 0;
    PrintJob none("C:\\NONE.PDF");
    EXPECT_EQ(none.print(v, false), 0) << "no selection: nothing to print";
}

TEST(SheetPrint, GridlinesWithAndWithoutPatternRectangles) {
    TestSheet s;
    narrow_sheet(s, 4);
    SheetView v(&s, 400, 300);
    v.open();
    {
        PrintJob job("C:\\PAT.PNG");
        ASSERT_EQ(job.print(v, true), 1);
        EXPECT_EQ(v.st().pattern_rect, 1) << "the printer draws pattern rectangles";
    }
    setenv("W16_PRINTER_PATTERNRECT", "0", 1);
    {
        PrintJob job("C:\\PEN.PNG");
        ASSERT_EQ(job.print(v, true), 1);
        EXPECT_EQ(v.st().pattern_rect, 0) << "a printer without them gets pens";
    }
    unsetenv("W16_PRINTER_PATTERNRECT");
    EXPECT_GT(grey_pixels(w16test_root() + "/PAT1.PNG"), 1000u) << "grey heading cells";
    EXPECT_EQ(grey_pixels(w16test_root() + "/PEN1.PNG"), 0u) << "no grey without them";
    KvPicture pen;
    ASSERT_TRUE(kvgolden_read(w16test_root() + "/PEN1.PNG", &pen));
    size_t black = 0;
    for (uint32_t px : pen.px) black += px == 0;
    EXPECT_GT(black, 10000u) << "the pens drew the gridlines and the frame";
}

} // namespace
