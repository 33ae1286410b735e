// The Meter: percentages and the filled part for ranges and positions (32-bit ranges included),
// its messages, and its look at 0, 20, 70 and 100 % against reviewed pictures.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/gdi_impl.h>
#include "kvgolden.h"
#include "orvlook.h"
#include "w16test.h"

namespace {

// Gives each test a fresh meter, 220 by 26 pixels, inside a visible popup, sends it a range and
// then a position through set(), and checks the result in two ways. One test reads the numbers
// back and measures the fill from window pixels; the other saves the window as a PNG and compares
// it with a golden picture.
struct MeterTest : testing::Test {
    HWND parent = 0, meter = 0;
    void SetUp() override {
        static bool registered = false;
        // The class outlives the windows of one test, so it is registered once per process. A
        // failed registration leaves the flag false.
        if (!registered) {
            ASSERT_TRUE(meter_register_class(w16_self_instance()));
            registered = true;
        }
        parent = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 260, 60, 0, 0,
                              w16_self_instance(), nullptr);
        meter = CreateWindow("Meter", "", WS_CHILD | WS_VISIBLE, 20, 16, 220, 26, parent, 0,
                             w16_self_instance(), nullptr);
        ASSERT_NE(meter, 0);
    }
    // Destroying the parent destroys its child, the meter, as well.
    void TearDown() override { DestroyWindow(parent); }
    void set(DWORD range, DWORD pos) {
        SendMessage(meter, MTM_SETRANGE, 0, (LPARAM)range);
        SendMessage(meter, MTM_SETPOS, 0, (LPARAM)pos);
    }
    // Width of the filled part, read along a row clear of the text and the frame.
    int filled_width() {
        HDC dc = GetDC(meter);
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        int n = 0;
        // Columns 0, 1, 218 and 219 are not read. A fill over columns 0 to 153 counts 152 and
        // comes back as 154; an empty meter must stay 0, not 2.
        for (int x = 2; x < 218; ++x)
            if (GetPixel(dc, x, 3) != face) ++n;
        ReleaseDC(meter, dc);
        return n == 0 ? 0 : n + 2;
    }
};

TEST_F(MeterTest, FillFollowsPositionOverRangeIn32Bits) {
    struct Case {
        DWORD range, pos;
        int width;
    } cases[] = {
        {0, 50, 0},
        {500, 102, 220 * 102 / 500},
        {1000, 700, 154},
        {100, 100, 220},
        {100, 250, 220},
        {5000000, 1000000, 44},
        {0xFFFFFFF0, 0x7FFFFFF8, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << ", position " << c.pos);
        set(c.range, c.pos);
        EXPECT_EQ((DWORD)SendMessage(meter, MTM_GETRANGE, 0, 0), c.range);
        // The position reads back as it was sent: 250 over a range of 100 is still 250, though the
        // fill stops at the full width.
        EXPECT_EQ((DWORD)SendMessage(meter, MTM_GETPOS, 0, 0), c.pos);
        int w = filled_width();
        // A full meter measures 216 + 2 = 218 against 220, so the tolerance of 2 is needed.
        EXPECT_NEAR(w, c.width, 2) << "expected a fill of " << c.width << " pixels, got " << w;
    }
    EXPECT_EQ(SendMessage(meter, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(MeterTest, LooksAsReviewed) {
    struct Case {
        DWORD range, pos;
        const char* golden;
    } cases[] = {{500, 0, "meter_0.png"},
                 {500, 102, "meter_20.png"},
                 {1000, 700, "meter_70.png"},
                 {5000000, 5000000, "meter_100.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        set(c.range, c.pos);
        std::string out = w16test_root() + "/" + c.golden;
        ASSERT_EQ(w16_save_png_window(meter, TRUE, out.c_str()), 0);
        std::string diff =
            kvgolden_compare(out, std::string("product/common/tests/golden/") + c.golden);
        EXPECT_EQ(diff, "");
    }
}

} // namespace
