// The installer look: the bands of the background by client width, the 3-D frames on a
// 16-colour display and in mono mode, centring, and bitmaps drawn with their transparent colour.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/gdi_impl.h>
#include "orvlook.h"

namespace {

// A visible popup at 10, 10 with a client area of w x h on a background of the stock brush.
HWND popup(int w, int h, int brush = WHITE_BRUSH) {
    // Each brush gets a class of its own, because the background belongs to the class. A second
    // popup with the same brush registers the name again; that fails, and the first class serves.
    char name[16];
    wsprintf(name, "LookTest%d", brush);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = w16_self_instance();
    wc.hbrBackground = (HBRUSH)GetStockObject(brush);
    wc.lpszClassName = name;
    RegisterClass(&wc);
    // A popup without border or caption has a client area as large as the window, so w and h are
    // the client size and client points are the screen's less 10.
    HWND hwnd = CreateWindow(name, "", WS_POPUP | WS_VISIBLE, 10, 10, w, h, 0, 0,
                             w16_self_instance(), nullptr);
    // Erases the background now, so that a later paint does not wipe out what a test has drawn.
    UpdateWindow(hwnd);
    return hwnd;
}

// The background of a square window of the width given, painted into a memory bitmap: its
// middle row, where the slanted bands cross it at 45 degrees.
std::vector<COLORREF> stripes_middle_row(int width) {
    HWND hwnd = popup(width, width);
    HDC screen = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(screen);
    // Made for the window's DC, because one compatible with the new memory DC would be monochrome
    // and lose the yellow.
    HBITMAP bm = CreateCompatibleBitmap(screen, width, width);
    HGDIOBJ old = SelectObject(mem, bm);
    look_paint_stripes(hwnd, mem);
    std::vector<COLORREF> row;
    for (int x = 0; x < width; ++x) row.push_back(GetPixel(mem, x, width / 2));
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(hwnd, screen);
    DestroyWindow(hwnd);
    return row;
}

TEST(Stripes, BandsAreAFortiethOfTheWidth) {
    struct Case {
        int width, band;
    } cases[] = {{1000, 25}, {39, 0}, {40, 1}, {400, 10}, {612, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        std::vector<COLORREF> row = stripes_middle_row(c.width);
        // Where each band starts (a yellow run of at least 3 pixels), and the yellow pixels from
        // one start to the next: a band's worth, the edge lines of its polygon included.
        std::vector<int> starts;
        int yellow = 0;
        for (int x = 0; x < c.width; ++x) {
            ASSERT_TRUE(row[x] == RGB(0, 0, 0) || row[x] == RGB(255, 255, 0))
                << "pixel " << x << " is neither black nor yellow";
            if (row[x] != RGB(255, 255, 0)) continue;
            ++yellow;
            // Three yellow pixels in a row, the first after a pixel that is not yellow, start a
            // band. Shorter runs are not taken for one.
            bool run = x + 2 < c.width && row[x + 1] == row[x] && row[x + 2] == row[x];
            if (run && (x == 0 || row[x - 1] != RGB(255, 255, 0))) starts.push_back(x);
        }
        if (c.band == 0) {
            EXPECT_EQ(yellow, 0) << "a client narrower than 40 pixels stays black";
            continue;
        }
        // Bands under 3 pixels cannot be found by runs of 3, so only the share of yellow is
        // checked: for a width of 40, 20 pixels give or take 5.
        if (c.band < 3) {
            EXPECT_NEAR(yellow, c.width / 2, c.width / 8) << "about half the row is yellow";
            continue;
        }
        // Three starts give the loop at least one interval to check.
        ASSERT_GE(starts.size(), 3u);
        // Begins at the second start, since the window's left edge may cut the first band short.
        // Starts lie a yellow and a black band apart, 50 pixels for a width of 1000.
        for (size_t i = 1; i + 1 < starts.size(); ++i) {
            EXPECT_EQ(starts[i + 1] - starts[i], 2 * c.band) << "bands lie a band apart";
            int n = 0;
            for (int x = starts[i]; x < starts[i + 1]; ++x) n += row[x] == RGB(255, 255, 0);
            EXPECT_NEAR(n, c.band, 2) << "expected a band of " << c.band << " yellow pixels, got "
                                      << n << " at " << starts[i];
        }
    }
}

// A dialog of one static item at a known place, on a 16-colour display.
struct Frames : testing::Test {
    HWND dlg = 0, item = 0;
    RECT r{}; // the item's client area in dialog coordinates
    void SetUp() override {
        // The screen becomes one of 4 bits per pixel, 16 colours, before the window and its DCs
        // are made.
        w16_gdi_reset_screen(1024, 768, 4, 96);
        // Black is neither of the frame colours, so a pixel without a line can be told from one
        // with a line.
        dlg = popup(200, 100, BLACK_BRUSH);
        item = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 50, 30, 60, 20, dlg, (HMENU)77,
                            w16_self_instance(), nullptr);
        UpdateWindow(dlg);
        // The item's position plus its size: 50 + 60 and 30 + 20. Frame lines fall outside this
        // rectangle, on the dialog itself.
        r = RECT{50, 30, 110, 50};
    }
    // Mono flag and screen outlive the test, so both are put back for the tests that follow.
    void TearDown() override {
        DestroyWindow(dlg);
        look_set_mono(FALSE);
        w16_gdi_reset_screen(1024, 768, 24, 96);
    }
    COLORREF at(int x, int y) {
        HDC dc = GetDC(dlg);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(dlg, dc);
        return c;
    }
};

TEST_F(Frames, IndentAndRaisedOnSixteenColoursAndMono) {
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF black = at(r.left - 5, r.top - 5);
    int mid_y = (r.top + r.bottom) / 2, mid_x = (r.left + r.right) / 2;
    // The outer line exists only in colour, so the mono rows expect the black background there. In
    // mono the right and bottom lines take the first colour too: shadow for an indent, highlight
    // for a raised frame.
    struct Case {
        const char* name;
        bool mono, raised;
        COLORREF outer_left, inner_left, inner_right, outer_right;
    } cases[] = {
        {"indent", false, false, shadow, shadow, light, light},
        {"raised", false, true, light, light, shadow, shadow},
        {"indent_mono", true, false, black, shadow, shadow, black},
        {"raised_mono", true, true, black, light, light, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Erases the frame of the case before, whose outer lines would otherwise remain in the
        // mono cases.
        InvalidateRect(dlg, nullptr, TRUE);
        UpdateWindow(dlg);
        look_set_mono(c.mono);
        if (c.raised)
            look_draw_raised(dlg, 77);
        else
            DRAWINDENT(dlg, 77);
        // Left and top lines lie at 1 and 2 pixels before the rectangle, here x 49 and 48. Right
        // and bottom ones begin on the exclusive edge itself, at x 110 and 111.
        EXPECT_EQ(at(r.left - 2, mid_y), c.outer_left) << "second line left";
        EXPECT_EQ(at(r.left - 1, mid_y), c.inner_left) << "first line left";
        EXPECT_EQ(at(mid_x, r.top - 1), c.inner_left) << "first line top";
        EXPECT_EQ(at(mid_x, r.top - 2), c.outer_left) << "second line top";
        EXPECT_EQ(at(r.right, mid_y), c.inner_right) << "first line right";
        EXPECT_EQ(at(r.right + 1, mid_y), c.outer_right) << "second line right";
        EXPECT_EQ(at(mid_x, r.bottom), c.inner_right) << "first line bottom";
        EXPECT_EQ(at(r.left - 3, mid_y), black) << "nothing farther out";
    }
    DRAWINDENT(dlg, 12345);
    EXPECT_EQ(at(5, 5), black) << "a missing item gets no frame";
}

TEST_F(Frames, MonoOnlyBelowThreeColours) {
    // The display is asked at the time of the call and the answer kept, so the test has to ask
    // again after changing the screen.
    look_test_mono_display();
    EXPECT_FALSE(look_is_mono()) << "16 colours";
    w16_gdi_reset_screen(1024, 768, 24, 96);
    look_test_mono_display();
    EXPECT_FALSE(look_is_mono()) << "true colour, which NUMCOLORS reports as -1";
}

TEST(Placement, CentresOnTheParentOrTheScreen) {
    HWND parent = popup(400, 300);
    // LookTest0 is the class popup has just registered for the white brush, whose number is 0. For
    // a popup window GetParent returns the owner, so the child is centred on the window passed
    // here.
    HWND child = CreateWindow("LookTest0", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, parent, 0,
                              w16_self_instance(), nullptr);
    look_center_window(child, 0);
    RECT w;
    GetWindowRect(child, &w);
    EXPECT_EQ(w.left, 10 + 150);
    EXPECT_EQ(w.top, 10 + 125);
    look_center_window(child, 40);
    GetWindowRect(child, &w);
    EXPECT_EQ(w.top, 10 + 125 + 40) << "moved down by the offset";
    DestroyWindow(child);
    // Without a parent the screen counts, 1024 x 768, and the window goes to 312, 184 + 50.
    look_center_window(parent, 0);
    GetWindowRect(parent, &w);
    EXPECT_EQ(w.left, (1024 - 400) / 2);
    EXPECT_EQ(w.top, (768 - 300) / 2);
    DestroyWindow(parent);
}

TEST(Bitmaps, TheTransparentColourShowsWhatWasBelow) {
    // Corner is a point in the bitmap's green, inside one in its red. The tiled case looks at the
    // second tile, where 21, 11 is its pixel 1, 1. Stretching 20 x 10 to 100 x 60 enlarges by 5
    // and 6, so 2, 2 still shows source pixel 0, 0 and 50, 30 shows 10, 5.
    struct Case {
        const char* name;
        int mode;
        bool transparent;
        POINT corner, inside;
        COLORREF corner_colour;
    } cases[] = {
        {"natural", BLIT_NATURAL, true, {1, 1}, {10, 5}, RGB(255, 255, 255)},
        {"natural_opaque", BLIT_NATURAL, false, {1, 1}, {10, 5}, RGB(0, 255, 0)},
        {"tiled", BLIT_TILED, true, {21, 11}, {30, 15}, RGB(255, 255, 255)},
        {"stretched", BLIT_STRETCHED, true, {2, 2}, {50, 30}, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = popup(100, 60);
        look_set_blit_transparent(c.transparent);
        look_draw_bitmap_aligned(hwnd, w16_self_instance(), 50, c.mode, FALSE, 0, 0, nullptr);
        HDC dc = GetDC(hwnd);
        EXPECT_EQ(GetPixel(dc, c.corner.x, c.corner.y), c.corner_colour) << "corner";
        EXPECT_EQ(GetPixel(dc, c.inside.x, c.inside.y), RGB(255, 0, 0)) << "inside";
        ReleaseDC(hwnd, dc);
        DestroyWindow(hwnd);
    }
    // The setting is shared by the whole program, so the default returns before other tests draw.
    look_set_blit_transparent(TRUE);
    HWND hwnd = popup(100, 60);
    // The module has no bitmap 99: the call must return without drawing, and the test passes by
    // getting through it.
    look_draw_bitmap_aligned(hwnd, w16_self_instance(), 99, BLIT_NATURAL, FALSE, 0, 0, nullptr);
    DestroyWindow(hwnd);
}

TEST(Bitmaps, AlignmentPlacesTheBitmap) {
    // Each point is the middle of the 20 x 10 bitmap where it should land. Flush right it covers x
    // 80 to 100, so the middle is 90, 5; in the client of 600 its top is 600 - 50 - 10 = 540 and
    // the middle 545.
    struct Case {
        int h, v, client_h;
        POINT red;
    } cases[] = {
        {1, 0, 60, {100 - 10, 5}},       // flush right, top
        {2, 1, 60, {50, 60 - 5 - 5}},    // centred, bottom edge 5 above a short client's
        {2, 1, 600, {50, 600 - 50 - 5}}, // 50 above a client taller than 480
        {2, 2, 60, {50, 30}},            // centred both ways
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v << " in height " << c.client_h);
        HWND hwnd = popup(100, c.client_h);
        look_draw_bitmap_aligned(hwnd, w16_self_instance(), 50, BLIT_NATURAL, FALSE, c.h, c.v,
                                 nullptr);
        HDC dc = GetDC(hwnd);
        EXPECT_EQ(GetPixel(dc, c.red.x, c.red.y), RGB(255, 0, 0));
        ReleaseDC(hwnd, dc);
        DestroyWindow(hwnd);
    }
}

} // namespace
