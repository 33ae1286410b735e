// The bitmap engine's view: turns by 90, 180 and 270 degrees, the zoom record and its commands,
// the size modes, scrolling by bars and keys, the rubber band, its selection and the click zooms,
// and the full-screen view.
#include "bmp_test.h"

namespace {

// The unturned image's pixel that a turned picture shows at (x, y).
DWORD turned_rgb(const DeBitmap& im, DWORD degrees, int x, int y) {
    switch (degrees) {
    case 90: return debitmap_rgb(im, y, im.height - 1 - x);
    case 180: return debitmap_rgb(im, im.width - 1 - x, im.height - 1 - y);
    case 270: return debitmap_rgb(im, im.width - 1 - y, x);
    default: return debitmap_rgb(im, x, y);
    }
}

struct TurnCase {
    const char* name;
    WORD w, h, bits, rows, tile_width;
    DWORD degrees;
};

const TurnCase k_turns[] = {
    {"three_by_two_90", 3, 2, 8, 0, 0, 90},
    {"eight_bit_chunks_90", 37, 23, 8, 5, 0, 90},
    {"true_colour_180", 29, 17, 24, 4, 0, 180},
    {"one_bit_odd_width_180", 21, 9, 1, 2, 0, 180},
    {"four_bit_odd_sides_270", 15, 11, 4, 3, 0, 270},
    {"one_bit_270", 19, 14, 1, 5, 0, 270},
    {"tile_columns_90", 30, 12, 8, 5, 8, 90},
    {"forty_five_is_none", 12, 7, 24, 0, 0, 45},
};

class BmpTurn : public testing::TestWithParam<TurnCase> {};

// A turned picture shows every pixel of the unturned image where the turn takes it, whatever
// the depth, chunk height and tile columns; a quarter turn exchanges the sides.
TEST_P(BmpTurn, TurnedPictureShowsEveryPixelWhereTheTurnTakesIt) {
    const TurnCase& c = GetParam();
    DeBitmap im = bmp_test_image(c.w, c.h, c.bits, c.rows, c.tile_width);
    BmpView v(im, 80, 80);
    v.host.set_option(VWOPT_BMPROTATION, c.degrees);
    v.host.open();
    bool quarter = c.degrees == 90 || c.degrees == 270;
    EXPECT_EQ(v.b()->image_w, quarter ? c.h : c.w);
    EXPECT_EQ(v.b()->image_h, quarter ? c.w : c.h);
    int w = 0;
    std::vector<uint32_t> px = v.host.pixels(&w);
    RECT area{0, 0, v.b()->image_w, v.b()->image_h};
    DWORD degrees = c.degrees == 45 ? 0 : c.degrees;
    EXPECT_EQ(bmp_first_difference(px, w, area,
                                   [&](int x, int y) { return turned_rgb(im, degrees, x, y); }),
              "");
}

INSTANTIATE_TEST_SUITE_P(Turns, BmpTurn, testing::ValuesIn(k_turns),
                         [](const auto& i) { return std::string(i.param.name); });

// A turn change while open rebuilds the tiles from the chunks the chunker gives again; the same
// value does nothing, and 90 to 270 rebuilds without exchanging the sides again.
TEST(BmpTurnChange, ChangesRebuildTilesAndKeepTheSidesRight) {
    DeBitmap im = bmp_test_image(20, 10, 8, 5);
    BmpView v(im, 60, 60);
    v.host.open();
    int takes = v.store.takes;
    v.host.set_option(VWOPT_BMPROTATION, 0);
    EXPECT_EQ(v.store.takes, takes) << "the same rotation again does nothing";
    v.host.set_option(VWOPT_BMPROTATION, 90);
    EXPECT_GT(v.store.takes, takes);
    EXPECT_EQ(v.b()->image_w, 10);
    EXPECT_TRUE(v.b()->flags & BMPF_READY);
    takes = v.store.takes;
    v.host.set_option(VWOPT_BMPROTATION, 270);
    EXPECT_GT(v.store.takes, takes);
    EXPECT_EQ(v.b()->image_w, 10) << "90 to 270 keeps the exchanged sides";
    EXPECT_EQ(v.b()->turn, BMPTURN_QUARTER | BMPTURN_HALF);
    v.host.paint();
    int w = 0;
    std::vector<uint32_t> px = v.host.pixels(&w);
    EXPECT_EQ(bmp_first_difference(px, w, RECT{0, 0, 10, 20},
                                   [&](int x, int y) { return turned_rgb(im, 270, x, y); }),
              "");
}

// The zoom record read back from the option.
DEBMPZOOMREC zoom_of(BmpView& v) {
    return v.b()->zoom;
}

void expect_zoom(const DEBMPZOOMREC& z, LONG xn, LONG xd, LONG yn, LONG yd) {
    EXPECT_EQ(z.xnum, xn);
    EXPECT_EQ(z.xden, xd);
    EXPECT_EQ(z.ynum, yn);
    EXPECT_EQ(z.yden, yd);
}

TEST(BmpZoom, CommandsStepByThreeHalvesAndTwoThirdsWithinTheirLimits) {
    DeBitmap im = bmp_test_image(40, 30, 8, 10);
    BmpView v(im, 60, 60);
    v.host.open();
    expect_zoom(zoom_of(v), 1, 1, 1, 1);
    const LONG in[][2] = {{3, 2}, {9, 4}, {27, 8}};
    for (const auto& z : in) {
        v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_IN);
        expect_zoom(zoom_of(v), z[0], z[1], z[0], z[1]);
    }
    EXPECT_TRUE(v.b()->flags & BMPF_ZOOMED);
    v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_RESET);
    expect_zoom(zoom_of(v), 1, 1, 1, 1);
    EXPECT_FALSE(v.b()->flags & (BMPF_ZOOMED | BMPF_SCALED));
    v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_OUT);
    v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_OUT);
    expect_zoom(zoom_of(v), 4, 9, 4, 9);
    // At the edges of the range: multiplying would pass 32,764, so the values are divided.
    BYTE rec[16];
    const DWORD edge[4] = {10921, 16382, 10921, 16382};
    for (int i = 0; i < 4; ++i) kv_put32(rec + 4 * i, edge[i]);
    v.host.set_option_bytes(VWOPT_BMPZOOMRECT, rec);
    v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_IN);
    expect_zoom(zoom_of(v), 32763, 32764, 32763, 32764);
    v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_IN);
    expect_zoom(zoom_of(v), 16381, 10921, 16381, 10921);
    const DWORD big[4] = {16383, 4, 16383, 4};
    for (int i = 0; i < 4; ++i) kv_put32(rec + 4 * i, big[i]);
    v.host.set_option_bytes(VWOPT_BMPZOOMRECT, rec);
    v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_OUT);
    expect_zoom(zoom_of(v), 5461, 2, 5461, 2);
    // Zooming to a selection without one, or a record equal as a ratio, changes nothing.
    DEBMPZOOMREC before = zoom_of(v);
    v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_SELECTION);
    expect_zoom(zoom_of(v), before.xnum, before.xden, before.ynum, before.yden);
    v.host.set_option(VWOPT_BMPZOOM, BMPZOOM_RESET);
    const DWORD same[4] = {2, 2, 2, 2};
    for (int i = 0; i < 4; ++i) kv_put32(rec + 4 * i, same[i]);
    v.host.set_option_bytes(VWOPT_BMPZOOMRECT, rec);
    expect_zoom(zoom_of(v), 1, 1, 1, 1);
}

TEST(BmpZoom, SizeModesGiveTheirBaseZoom) {
    struct Case {
        const char* name;
        DWORD mode;
        LONG num, den;
    } cases[] = {
        {"original", BMPSIZE_ORIGINAL, 1, 1},
        {"window", BMPSIZE_WINDOW, 150, 100},
        {"height", BMPSIZE_HEIGHT, 200, 50},
        {"width", BMPSIZE_WIDTH, 150, 100},
        {"other_value", 9, 1, 1},
    };
    DeBitmap im = bmp_test_image(100, 50, 24, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpView v(im, 150, 200, c.mode);
        v.host.open();
        expect_zoom(zoom_of(v), c.num, c.den, c.num, c.den);
        EXPECT_EQ((v.b()->flags & BMPF_SCALED) != 0, c.num != 1);
    }
}

// At 2 : 1 every image pixel is a 2 x 2 block, as nearest-neighbour sampling gives it.
TEST(BmpZoom, TwoToOneDoublesEveryPixel) {
    DeBitmap im = bmp_test_image(23, 17, 8, 4);
    BmpView v(im, 60, 40);
    v.host.open();
    BYTE rec[16];
    const DWORD z[4] = {2, 1, 2, 1};
    for (int i = 0; i < 4; ++i) kv_put32(rec + 4 * i, z[i]);
    v.host.set_option_bytes(VWOPT_BMPZOOMRECT, rec);
    v.host.paint();
    EXPECT_EQ(v.b()->extent_x, 46);
    EXPECT_EQ(v.b()->extent_y, 34);
    int w = 0;
    std::vector<uint32_t> px = v.host.pixels(&w);
    EXPECT_EQ(bmp_first_difference(px, w, RECT{0, 0, 46, 34},
                                   [&](int x, int y) { return debitmap_rgb(im, x / 2, y / 2); }),
              "");
}

TEST(BmpScroll, BarsAndKeysMoveTheViewWithinThePicture) {
    DeBitmap im = bmp_test_image(120, 100, 24, 10);
    BmpView v(im, 50, 40);
    v.host.open();
    EXPECT_EQ(v.b()->vmax, 60);
    EXPECT_EQ(v.b()->hmax, 70);
    EXPECT_EQ(v.host.last_note(VWN_VSCROLLRANGE), MAKELONG(0, 60));
    EXPECT_EQ(v.host.last_note(VWN_HSCROLLENABLE), DESCROLL_ON);
    struct Step {
        const char* name;
        WORD msg, code;
        LPARAM pos;
        LONG x, y;
    } steps[] = {
        {"line_down", WM_VSCROLL, SB_LINEDOWN, 0, 0, 10},
        {"page_down", WM_VSCROLL, SB_PAGEDOWN, 0, 0, 50},
        {"page_down_held_at_the_end", WM_VSCROLL, SB_PAGEDOWN, 0, 0, 60},
        {"thumb_tracking_moves_nothing", WM_HSCROLL, SB_THUMBTRACK, 33, 0, 60},
        {"thumb_position", WM_HSCROLL, SB_THUMBPOSITION, 33, 33, 60},
        {"line_up_left", WM_HSCROLL, SB_LINEUP, 0, 23, 60},
        {"page_up", WM_VSCROLL, SB_PAGEUP, 0, 23, 20},
        {"page_up_held_at_0", WM_VSCROLL, SB_PAGEUP, 0, 23, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        v.host.send(s.msg, s.code, s.pos);
        EXPECT_EQ(v.b()->scroll_x, s.x);
        EXPECT_EQ(v.b()->scroll_y, s.y);
    }
    EXPECT_EQ(v.host.last_note(VWN_VSCROLLPOS), 0);
    SendMessage(v.host.display, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(v.b()->scroll_x, 70);
    EXPECT_EQ(v.b()->scroll_y, 60);
    v.host.paint();
    int w = 0;
    std::vector<uint32_t> px = v.host.pixels(&w);
    EXPECT_EQ(bmp_first_difference(px, w, RECT{0, 0, 50, 40},
                                   [&](int x, int y) { return debitmap_rgb(im, x + 70, y + 60); }),
              "");
    SendMessage(v.host.display, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(v.b()->scroll_x, 0);
    EXPECT_EQ(v.b()->scroll_y, 0);
}

// The mouse: a band dragged from a press makes a selection (right and bottom one past), one
// released on its anchor makes none, one over the whole picture selects all of it; Ctrl-clicks
// zoom, Shift-clicks reset.
TEST(BmpMouse, BandsSelectAndClicksZoom) {
    DeBitmap im = bmp_test_image(40, 30, 8, 10);
    BmpView v(im, 60, 60);
    v.host.open();
    auto drag = [&](int x0, int y0, int x1, int y1) {
        v.host.send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x0, y0));
        v.host.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(x1, y1));
        v.host.send(WM_LBUTTONUP, 0, MAKELONG(x1, y1));
    };
    drag(10, 8, 2, 3);
    ASSERT_TRUE(v.b()->selected);
    EXPECT_EQ(v.b()->selection.left, 2);
    EXPECT_EQ(v.b()->selection.top, 3);
    EXPECT_EQ(v.b()->selection.right, 11);
    EXPECT_EQ(v.b()->selection.bottom, 9);
    EXPECT_FALSE(v.b()->flags & BMPF_ALL);
    EXPECT_EQ(v.host.last_note(VWN_SELECTIONCHANGED), 0) << "the note carries wParam, lParam 0";
    drag(5, 5, 5, 5);
    EXPECT_FALSE(v.b()->selected) << "a band released on its anchor selects nothing";
    drag(0, 0, 70, 70);
    EXPECT_TRUE(v.b()->flags & BMPF_ALL) << "the band held to the picture covers all of it";
    // Ctrl inside the selection zooms to it: 40 x 30 into 60 x 60 is 60 / 40 on both axes.
    v.host.send(WM_LBUTTONUP, MK_CONTROL, MAKELONG(20, 20));
    expect_zoom(zoom_of(v), 60, 40, 60, 40);
    EXPECT_FALSE(v.b()->selected) << "taking the zoom over clears the selection";
    v.host.send(WM_LBUTTONUP, MK_CONTROL, MAKELONG(20, 20));
    expect_zoom(zoom_of(v), 180, 80, 180, 80);
    v.host.send(WM_LBUTTONUP, MK_SHIFT, MAKELONG(20, 20));
    expect_zoom(zoom_of(v), 1, 1, 1, 1);
    v.host.send(DEM_SELECTALL);
    EXPECT_TRUE(v.b()->selected && (v.b()->flags & BMPF_ALL));
    EXPECT_EQ(v.b()->selection.right, 40);
    EXPECT_EQ(v.host.option(VWOPT_BMPZOOM), 0u);
}

// The outline is drawn by inverting pixels: a band drawn and erased leaves the picture as it
// was.
TEST(BmpMouse, OutlineErasesItselfExactly) {
    DeBitmap im = bmp_test_image(40, 30, 24, 10);
    BmpView v(im, 60, 60);
    v.host.open();
    int w = 0;
    std::vector<uint32_t> before = v.host.pixels(&w);
    v.host.send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(3, 3));
    v.host.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(20, 15));
    std::vector<uint32_t> banded = v.host.pixels(&w);
    EXPECT_NE(banded, before) << "the band shows";
    v.host.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(30, 25));
    v.host.send(WM_LBUTTONUP, 0, MAKELONG(30, 25));
    v.host.send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(3, 3));
    v.host.send(WM_LBUTTONUP, 0, MAKELONG(3, 3));
    EXPECT_EQ(v.host.pixels(&w), before) << "clearing the selection erased its outline";
}

// The full screen shows the picture centred at 1 : 1 while it goes on loading; navigation keys
// on an axis where the picture is smaller than the screen do nothing, any other key ends it.
TEST(BmpFullScreen, ShowsThePictureCentredUntilAKeyEndsIt) {
    DeBitmap im = bmp_test_image(40, 30, 24, 10);
    BmpView v(im, 60, 60);
    v.store.complete = false;
    v.host.open();
    ASSERT_FALSE(v.b()->flags & BMPF_READY);
    std::vector<uint32_t> shown;
    int sw = 0;
    LONG scroll_after_key = -1;
    v.host.on_read_ahead = [&](DeHost& h) {
        HWND full = FindWindow("LXBFullScreen", nullptr);
        if (!full) return;
        v.store.complete = true;
        h.send(DEM_SECTIONGREW);
        UpdateWindow(full);
        w16_test_window_pixels(full, &shown, &sw, nullptr);
        SendMessage(full, WM_KEYDOWN, VK_RIGHT, 0);
        scroll_after_key = v.b()->full_scroll_x;
        PostMessage(full, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    v.host.set_option(VWOPT_BMPFULLSCREEN, 1);
    EXPECT_EQ(v.host.option(VWOPT_BMPFULLSCREEN), 0u) << "written back once the view ends";
    EXPECT_EQ(FindWindow("LXBFullScreen", nullptr), 0);
    EXPECT_FALSE(v.b()->flags & BMPF_FULLSCREEN);
    EXPECT_EQ(scroll_after_key, 0) << "the picture is narrower than the screen";
    ASSERT_FALSE(shown.empty());
    int ox = (v.b()->screen_w - 40) / 2, oy = (v.b()->screen_h - 30) / 2;
    EXPECT_EQ(v.b()->full_x, ox);
    std::string diff =
        bmp_first_difference(shown, sw, RECT{ox, oy, ox + 40, oy + 30},
                             [&](int x, int y) { return debitmap_rgb(im, x - ox, y - oy); });
    EXPECT_EQ(diff, "");
}

} // namespace
