// Window printing on w16's page printer: bands of 1, 3 and 7 a page and a printer without
// banding tile the print rectangle, the page shows the captured window scaled, option 1 keeps
// the aspect across the page's width, and every result code by an injected failure.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bvtest.h"
#include "w16test.h"

namespace {

// The colour the window shows at a client point: blue, with red columns every 40 pixels and
// green rows every 25.
COLORREF window_colour(int x, int y) {
    // Red is tested first, so it wins where a column crosses a row: (0, 0) is red, (10, 0) green
    // and (10, 5) blue.
    if (x % 40 < 10) return RGB(255, 0, 0);
    if (y % 25 < 5) return RGB(0, 255, 0);
    return RGB(0, 0, 255);
}

LRESULT picture_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it the window would go on receiving
        // WM_PAINT.
        HDC dc = BeginPaint(h, &ps);
        // The loops cover exactly the 200 x 100 client area that SetUp creates.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) SetPixel(dc, x, y, window_colour(x, y));
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// A page of the PNG printer, decoded by netpbm's pngtopnm.
struct Page {
    // Size in pixels and three bytes a pixel, row by row from the top; filled by load.
    int w = 0, h = 0;
    std::vector<BYTE> rgb;
    bool load(const std::string& png) {
        FILE* f = popen(("pngtopnm '" + png + "' 2>/dev/null").c_str(), "r");
        if (!f) return false;
        int maxval = 0;
        // P6 is the binary colour format, and a maxval of 255 means one byte a sample, which is
        // what at() relies on. A page in another form fails to load.
        bool ok = fscanf(f, "P6 %d %d %d", &w, &h, &maxval) == 3 && maxval == 255;
        if (ok) {
            // One whitespace byte separates the header from the samples. Left unread, it would
            // shift every colour by one byte.
            fgetc(f);
            rgb.resize((size_t)w * h * 3);
            ok = fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
        }
        pclose(f);
        return ok;
    }
    COLORREF at(int x, int y) const {
        // The caller keeps x and y inside the page and loads it first.
        const BYTE* p = &rgb[((size_t)y * w + x) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

// Gives each test a visible window with a known picture and a printer that writes PNG pages under
// the test root. TearDown clears the printer settings and removes the page, so that one test's
// output cannot pass for another's.
class Print : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        setenv("W16_PRINTER_DPI", "100", 1);
        w16test_set_up_printer("C:\\PAGE.PNG");
        WNDCLASS wc{};
        // The class stays registered after the first test, so later ones find it and skip
        // registration.
        if (!GetClassInfo(w16_self_instance(), "BVPICTURE", &wc)) {
            wc.lpfnWndProc = picture_proc;
            wc.hInstance = w16_self_instance();
            wc.lpszClassName = "BVPICTURE";
            RegisterClass(&wc);
        }
        RECT r{0, 0, 200, 100};
        // Grows the rectangle by the border, so that the client area and not the whole window is
        // 200 x 100. The scale factors below depend on that.
        AdjustWindowRect(&r, WS_POPUP | WS_BORDER, FALSE);
        w = CreateWindow("BVPICTURE", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100,
                         r.right - r.left, r.bottom - r.top, 0, 0, w16_self_instance(), nullptr);
        // Paints at once, so that the picture is on the screen before PRINTWINDOW captures it.
        UpdateWindow(w);
    }
    void TearDown() override {
        DestroyWindow(w);
        for (const char* s :
             {"W16_PRINTER_DPI", "W16_PRINTER_BANDS", "W16_PRINTER_NOBANDING", "W16_PRINTER_FAIL"})
            unsetenv(s);
        remove((w16test_root() + "/PAGE1.PNG").c_str());
        HostTest::TearDown();
    }
    HWND w = 0;
};

TEST_F(Print, BandsTileThePrintRectangleAndThePageShowsTheWindow) {
    struct Row {
        const char* name;
        const char* bands;
        bool banding;
    } rows[] = {{"one_band", "1", true},
                {"three_bands", "3", true},
                {"seven_bands", "7", true},
                {"no_banding", "1", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScopedSetting bands("W16_PRINTER_BANDS", r.bands);
        ScopedSetting none("W16_PRINTER_NOBANDING", r.banding ? "0" : "1");
        ASSERT_EQ(PRINTWINDOW(w, 2, 1, 1, 1, "Window"), 0);
        // Option 1 on HORZRES 800: the 200 x 100 client area becomes 800 x 400.
        RECT P{0, 0, 800, 400};
        // The printer's record of the bands it handed out; it stays empty when banding is off.
        std::vector<RECT> got = w16_gdi_printer_bands();
        if (r.banding) {
            ASSERT_EQ(got.size(), (size_t)atoi(r.bands));
            long area = 0;
            for (size_t i = 0; i < got.size(); ++i) {
                RECT part;
                // Bands may reach below P, so only the part inside it counts. Pairwise disjoint
                // bands whose clipped areas add up to 320,000 cover P exactly once.
                if (IntersectRect(&part, &got[i], &P))
                    area += (long)(part.right - part.left) * (part.bottom - part.top);
                for (size_t j = i + 1; j < got.size(); ++j) {
                    RECT both;
                    EXPECT_FALSE(IntersectRect(&both, &got[i], &got[j])) << i << " and " << j;
                }
            }
            EXPECT_EQ(area, 800L * 400L) << "the bands cover the print rectangle";
        } else {
            EXPECT_TRUE(got.empty());
        }
        Page page;
        ASSERT_TRUE(page.load(w16test_root() + "/PAGE1.PNG"));
        // The steps give 58 rows of 115 samples, 6,670 in all, so fewer than 266 may differ. That
        // leaves room for rounding at the stripe edges but not for a shifted or wrongly scaled
        // picture.
        int differ = 0, samples = 0, margin = 25;
        for (int py = 0; py < 400; py += 7)
            for (int px = 0; px < 800; px += 7) {
                ++samples;
                // Four page pixels stand for one window pixel each way, so page point (7, 7) is
                // compared with window point (1, 1).
                differ += page.at(margin + px, margin + py) != window_colour(px / 4, py / 4);
            }
        EXPECT_LT(differ, samples / 25) << "the page is the window scaled four times";
        EXPECT_EQ(page.at(margin + 400, margin + 401), RGB(255, 255, 255)) << "below P";
        // Otherwise the next row could load this page if its own printing wrote none.
        remove((w16test_root() + "/PAGE1.PNG").c_str());
    }
}

TEST_F(Print, OptionOneKeepsTheAspectAcrossTheWidth) {
    // Back to the printer's default resolution, where the width is 2400 and the scale 12, making
    // the height 1200.
    unsetenv("W16_PRINTER_DPI");
    ASSERT_EQ(PRINTWINDOW(w, 2, 1, 1, 1, "Wide"), 0);
    Page page;
    ASSERT_TRUE(page.load(w16test_root() + "/PAGE1.PNG"));
    int margin = 75;
    // The last pixel of the picture, window point (199, 99), which is blue. The next check looks
    // at the first row below it.
    EXPECT_EQ(page.at(margin + 2399, margin + 1199), window_colour(199, 99)) << "HORZRES 2400";
    EXPECT_EQ(page.at(margin + 100, margin + 1200), RGB(255, 255, 255)) << "1,200 rows high";
}

TEST_F(Print, ResultCodesOfEveryFailure) {
    struct Row {
        const char* name;
        const char* device; // nullptr: the page printer
        const char* fail;
        const char* nobanding;
        const char* bands;
        // xs is passed for both scale arguments.
        WORD area, option, xs;
        int result;
    } rows[] = {
        {"printed", nullptr, "", "0", "1", 2, 2, 1, 0},
        {"capture_area_three", nullptr, "", "0", "1", 3, 2, 1, 21},
        {"device_without_port", "W16 Page Printer,W16PRN", "", "0", "1", 2, 2, 1, 6},
        {"unknown_driver", "Epson,EPSON9,LPT1:", "", "0", "1", 2, 2, 1, 6},
        {"startdoc_fails", nullptr, "STARTDOC", "0", "1", 2, 2, 1, 11},
        {"newframe_fails", nullptr, "NEWFRAME", "1", "1", 2, 2, 1, 15},
        {"enddoc_fails", nullptr, "ENDDOC", "0", "1", 2, 2, 1, 17},
        {"first_of_three_bands_fails", nullptr, "STRETCHDIB=1", "0", "3", 2, 2, 1, 9},
        {"band_without_banding_fails", nullptr, "STRETCHDIB=1", "1", "1", 2, 2, 1, 9},
        {"device_line_past_64",
         "A Printer Whose Name Runs On Well Past Sixty-Four Characters,W16PRN,C:\\PAGE.PNG", "",
         "0", "1", 2, 2, 1, 0},
        {"option_three_held_to_32767", nullptr, "", "0", "1", 1, 3, 200, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row sets the device line again, so an unusable one does not last into the next row.
        if (r.device)
            WriteProfileString("windows", "device", r.device);
        else
            w16test_set_up_printer("C:\\PAGE.PNG");
        ScopedSetting fail("W16_PRINTER_FAIL", r.fail);
        ScopedSetting none("W16_PRINTER_NOBANDING", r.nobanding);
        ScopedSetting bands("W16_PRINTER_BANDS", r.bands);
        // In the last row a window at least 200 pixels wide times 200 is 40,000 or more, past the
        // 16-bit limit, and the job must still succeed.
        EXPECT_EQ(PRINTWINDOW(w, r.area, r.option, r.xs, r.xs, "Job"), r.result);
    }
    EXPECT_EQ(PRINTWINDOW(0, 2, 2, 1, 1, "Job"), 20) << "no window";
    // At -5000 with a size of 50 no part of the window is on the screen, and the code is the same
    // 21 as for an unknown capture area.
    MoveWindow(w, -5000, -5000, 50, 50, TRUE);
    EXPECT_EQ(PRINTWINDOW(w, 1, 2, 1, 1, "Job"), 21) << "a window off the screen";
}

} // namespace
