// Tests of the printer side of view windows: the default printer of WIN.INI read at start-up, the
// information context and page metrics each window gets from it, the draw record and the font
// cache laying out with the printer's metrics, a printer change noted by the margin option, and
// the screen metrics of a library without a usable printer. The library is started here (its
// code is linked in), and started again for each printer setting.
#include <gtest/gtest.h>
#include <cstring>
#include "vw_private.h"
#include "vw_unit.h"
#include <w16/impl/kernel_impl.h>

namespace {

LRESULT plain_parent(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

// The page printer at its default 300 dpi on US Letter, with a quarter-inch unprintable margin.
constexpr int k_dpi = 300, k_paper_w = 2550, k_paper_h = 3300, k_offset = 75;

class PrinterMetrics : public testing::Test {
  protected:
    HWND top = 0, v = 0;
    HGLOBAL mem = 0;
    LPVWINSTANCE vi = nullptr;
    void TearDown() override {
        if (vi) GlobalUnlock(mem);
        if (v) DestroyWindow(v);
        if (top) DestroyWindow(top);
        UnregisterClass("KVXVIEWER89", w16_self_instance());
        UnregisterClass("KVXDISPLAY89", w16_self_instance());
        UnregisterClass("KVXSECLIST89", w16_self_instance());
    }
    // Starts the library with this WIN.INI device= line and makes one view window.
    void start(const char* device) {
        WriteProfileString("windows", "device", device);
        vwtest_user_dir("VWPRN");
        ASSERT_TRUE(vw_startup(w16_self_instance()));
        top = vwtest_parent("VWPRNPARENT", plain_parent, 600, 300);
        v = CreateWindow("KVXVIEWER89", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 300, top, (HMENU)1,
                         w16_self_instance(), nullptr);
        ASSERT_NE(v, 0);
        mem = GetWindowWord(v, VWW_INSTANCE);
        vi = (LPVWINSTANCE)GlobalLock(mem);
        ASSERT_NE(vi, nullptr);
    }
    void set_window_option(WORD id, LPVOID value) {
        VWOPTIONREC r{};
        r.size = sizeof r;
        r.id = VWOPTID(id);
        r.flags = VWOPTREC_WINDOW;
        r.value = value;
        ASSERT_EQ(SendMessage(v, VWM_SETOPTION, 0, (LPARAM)&r), 0);
    }
    static void expect_rect(const VWRECT16& r, int l, int t, int rr, int b, const char* what) {
        EXPECT_EQ(r.left, l) << what << ": left";
        EXPECT_EQ(r.top, t) << what << ": top";
        EXPECT_EQ(r.right, rr) << what << ": right";
        EXPECT_EQ(r.bottom, b) << what << ": bottom";
    }
};

TEST_F(PrinterMetrics, TheDefaultPrinterGivesEachWindowItsPageMetrics) {
    start("Page Printer,W16PRN,C:\\PAGES.PDF");
    EXPECT_TRUE(vw_state.has_printer);
    EXPECT_STREQ(vw_state.printer_device, "Page Printer");
    EXPECT_STREQ(vw_state.printer_driver, "W16PRN");
    EXPECT_STREQ(vw_state.printer_port, "C:\\PAGES.PDF");
    const VWPRINTERINFO& pi = vi->printer;
    EXPECT_EQ(pi.flags, VWPI_NAMES | VWPI_IC | VWPI_METRICS);
    EXPECT_STREQ(pi.device, "Page Printer");
    ASSERT_NE(pi.ic, 0);
    EXPECT_EQ(pi.res, (DWORD)k_dpi);
    int horz = k_paper_w - 2 * k_offset, vert = k_paper_h - 2 * k_offset;
    EXPECT_EQ(GetDeviceCaps(pi.ic, HORZRES), horz);
    expect_rect(pi.printable, 0, 0, horz, vert, "printable area");
    expect_rect(pi.phys, -k_offset, -k_offset, k_paper_w - k_offset, k_paper_h - k_offset,
                "physical page");
    // One-inch margins from the paper's edges.
    expect_rect(pi.body, k_dpi - k_offset, k_dpi - k_offset, k_paper_w - k_offset - k_dpi,
                k_paper_h - k_offset - k_dpi, "body");
    int gap = MulDiv(45, k_dpi, 1440);
    EXPECT_EQ(pi.header.left, gap);
    EXPECT_EQ(pi.header.top, gap);
    EXPECT_EQ(pi.header.right, horz - gap);
    EXPECT_GT(pi.header.bottom, MulDiv(112, k_dpi, 1440) + 30) << "the header holds its font";
    const VWDRAWREC& d = vi->draw;
    EXPECT_EQ(d.format_kind, VWFMT_PRINTER);
    EXPECT_EQ(d.layout_res, k_dpi);
    EXPECT_EQ(d.layout_ic, pi.ic);
    EXPECT_NE(d.display_ic, pi.ic);
    EXPECT_EQ(d.layout_rect.left, pi.body.left);
    EXPECT_EQ(d.layout_rect.top, pi.body.top);
    EXPECT_EQ(d.layout_rect.right, pi.body.right);
    EXPECT_EQ(d.layout_rect.bottom, pi.body.bottom);
    EXPECT_EQ(d.screen_res, GetDeviceCaps(d.display_ic, LOGPIXELSX));
    // Engines asking for a layout font get one made at the printer's resolution.
    DEDISPLAYHDR h{};
    h.draw = &vi->draw;
    VWFONTREQ req{};
    lstrcpy(req.face, "Arial");
    req.size = 24;
    LPVWFONTENTRY e = _VWGETFONT(&h, VWFONTKIND_LAYOUT, &req);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->log_height, -MulDiv(24, k_dpi, 144));
    EXPECT_GT(e->line_height, 45) << "expected a 12-point font measured at 300 dpi";
    _VWRELEASEFONT(&h, e);
}

// Changing the margins notes a printer change; applying it computes the metrics again, and the
// body stays clear of the header (or, without a header, starts at the margin itself).
TEST_F(PrinterMetrics, MarginChangesRecomputeTheMetrics) {
    start("Page Printer,W16PRN,C:\\PAGES.PDF");
    DWORD margins[4] = {0, 720, 720, 1440};
    set_window_option(VWOPT_PRINTMARGINS, margins);
    const VWPRINTERINFO& pi = vi->printer;
    int clear = pi.header.bottom + MulDiv(180, k_dpi, 1440);
    expect_rect(pi.body, 150 - k_offset, clear, k_paper_w - k_offset - 300,
                k_paper_h - k_offset - 150, "body below the header");
    EXPECT_EQ(vi->draw.layout_rect.top, clear) << "the draw record follows the new body";
    EXPECT_EQ(vi->draw.layout_rect.left, 150 - k_offset);
    WORD header = 0;
    margins[0] = 1440 / 2;
    set_window_option(VWOPT_PRINTHEADER, &header);
    set_window_option(VWOPT_PRINTMARGINS, margins);
    EXPECT_EQ(pi.body.top, 150 - k_offset) << "without a header the margin alone counts";
    EXPECT_EQ(vi->draw.layout_rect.top, 150 - k_offset);
}

TEST_F(PrinterMetrics, WithoutAPrinterWindowsLayOutWithScreenMetrics) {
    const struct {
        const char* name;
        const char* device;
    } cases[] = {
        {"no_device_line", ""},
        {"names_missing", "Page Printer,W16PRN"},
        {"driver_that_cannot_be_made", "Plotter,NOSUCH,LPT1:"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.device);
        EXPECT_FALSE(vw_state.has_printer) << "expected the library to have no printer";
        EXPECT_EQ(vi->printer.flags & (VWPI_IC | VWPI_METRICS), 0);
        EXPECT_EQ(vi->draw.format_kind, VWFMT_SCREEN);
        EXPECT_EQ(vi->draw.layout_ic, vi->draw.display_ic);
        EXPECT_EQ(vi->draw.layout_res, vi->draw.screen_res);
        DWORD margins[4] = {0, 0, 0, 0};
        set_window_option(VWOPT_PRINTMARGINS, margins);
        EXPECT_EQ(vi->draw.format_kind, VWFMT_SCREEN) << "a printer change without a printer";
        TearDown();
        vi = nullptr;
        v = top = 0;
    }
}

TEST(PrinterInfo, NeedsAContextOrADc) {
    VWPRINTERINFO pi{};
    BYTE options[VWOPTIONBLOCK_SIZE] = {};
    vw_option_defaults(options);
    pi.flags = VWPI_NAMES;
    pi.ic = 0;
    EXPECT_EQ(VWCALCPRINTERINFO(&pi, options), 0);
    EXPECT_EQ(pi.flags & VWPI_METRICS, 0);
    EXPECT_EQ(VWCALCPRINTERINFO(nullptr, options), 0);
    // A DC alone serves; without a view window the header font is measured on its own.
    pi.dc = CreateDC("W16PRN", "Page Printer", "C:\\X.PDF", nullptr);
    ASSERT_NE(pi.dc, 0);
    pi.flags |= VWPI_DC;
    EXPECT_EQ(VWCALCPRINTERINFO(&pi, options), 1);
    EXPECT_EQ(pi.res, (DWORD)k_dpi);
    EXPECT_GT(pi.header.bottom, MulDiv(112, k_dpi, 1440) + 30);
    DeleteDC(pi.dc);
}

} // namespace
