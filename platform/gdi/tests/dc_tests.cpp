// Device contexts: window DCs placed and clipped by the window area USER answers (a fake one
// here), SaveDC/RestoreDC levels, device capabilities, objects deleted while selected, stock
// objects, and saving pixels as PNG.
#include <cstdio>
#include <fstream>
#include "gdi_test.h"
#include "w16test.h"

namespace {

// A window 5 at (100, 50) of 40 x 30 pixels whose client area starts 4 pixels in; a window above
// covers its right half.
BOOL fake_area(HWND hwnd, BOOL client, BOOL, W16WINDOWAREA* area) {
    // The caller reads the rectangles through area->visible after this function has returned, so
    // they need static storage. Each call overwrites them, so an answer holds only until the next
    // one.
    static RECT visible[1];
    // For any handle but 5 the answer is FALSE, which is what makes w16_gdi_window_dc(6, ...) come
    // back as 0 in the test below.
    if (hwnd != 5) return FALSE;
    area->origin = client ? POINT{104, 54} : POINT{100, 50};
    area->bounds = client ? RECT{104, 54, 136, 76} : RECT{100, 50, 140, 80};
    // The visible part is given for the whole window even when the client area is asked for. It
    // reaches left of and below the client bounds, so the DC has to intersect the two: columns 104
    // to 119 and rows 54 to 75 remain.
    visible[0] = RECT{100, 50, 120, 80};
    area->visible = visible;
    area->nvisible = 1;
    return TRUE;
}

TEST(DC, WindowDCOriginAndVisibleRegion) {
    // The proc is shared by the whole process, so the test puts nullptr back at its end; a later
    // test would otherwise still get its window areas from here.
    w16_gdi_set_window_area_proc(fake_area);
    HDC screen = w16_gdi_window_dc(0, FALSE, FALSE, nullptr, 0);
    ASSERT_NE(0, screen);
    PatBlt(screen, 0, 0, 300, 200, WHITENESS);
    HDC dc = w16_gdi_window_dc(5, TRUE, FALSE, nullptr, 0);
    ASSERT_NE(0, dc);
    EXPECT_EQ(5, w16_gdi_dc_window(dc));
    EXPECT_EQ((DWORD)MAKELONG(104, 54), GetDCOrg(dc));
    // In screen terms this fills from (94, 44) to (194, 144), past every edge of the client area.
    // Pixels that stay white were therefore kept by the DC's clipping and not by the size of the
    // fill.
    PatBlt(dc, -10, -10, 100, 100, BLACKNESS);
    uint32_t* px = w16_screen_pixels();
    int w = w16_screen_width();
    auto at = [&](int x, int y) { return px[(size_t)y * w + x] & 0xFFFFFF; };
    EXPECT_EQ(0u, at(104, 54)) << "client origin drawn";
    EXPECT_EQ(0u, at(119, 75)) << "last visible client pixel drawn";
    EXPECT_EQ(0xFFFFFFu, at(120, 60)) << "covered by the window above";
    EXPECT_EQ(0xFFFFFFu, at(103, 60)) << "outside the client area";
    EXPECT_EQ(0xFFFFFFu, at(110, 76)) << "below the client area";
    RECT box;
    GetClipBox(dc, &box);
    // The clip box is in the DC's own coordinates: 120 - 104 = 16 wide and 76 - 54 = 22 high.
    RECT want{0, 0, 16, 22};
    EXPECT_TRUE(EqualRect(&box, &want))
        << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    EXPECT_EQ(1, w16_gdi_release_window_dc(dc));
    EXPECT_EQ(0, w16_gdi_release_window_dc(dc)) << "released twice";
    std::string shot = w16test_root() + "/window.png";
    EXPECT_EQ(0, w16_save_png_window(5, TRUE, shot.c_str()));
    EXPECT_EQ(0, w16_gdi_window_dc(6, TRUE, FALSE, nullptr, 0)) << "no such window";
    // A paint clip narrows the DC further.
    RECT upd{110, 60, 112, 62};
    // The update rectangle is in screen coordinates, unlike the drawing below. Its right edge is
    // exclusive, so column 111 is painted and column 112 stays white.
    dc = w16_gdi_window_dc(5, TRUE, FALSE, &upd, 1);
    PatBlt(screen, 0, 0, 300, 200, WHITENESS);
    PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
    EXPECT_EQ(0u, at(111, 61));
    EXPECT_EQ(0xFFFFFFu, at(112, 61));
    w16_gdi_release_window_dc(dc);
    w16_gdi_release_window_dc(screen);
    w16_gdi_set_window_area_proc(nullptr);
}

TEST(DC, SaveAndRestoreLevels) {
    MemDC m(4, 4);
    SetTextColor(m.dc, RGB(1, 0, 0));
    EXPECT_EQ(1, SaveDC(m.dc));
    SetTextColor(m.dc, RGB(2, 0, 0));
    EXPECT_EQ(2, SaveDC(m.dc));
    SetTextColor(m.dc, RGB(3, 0, 0));
    IntersectClipRect(m.dc, 0, 0, 1, 1);
    EXPECT_EQ(3, SaveDC(m.dc));
    SetTextColor(m.dc, RGB(4, 0, 0));
    // Level 3 was saved after the colour became 3 and the clip shrank to one pixel, so both return
    // while colour 4 is lost.
    EXPECT_TRUE(RestoreDC(m.dc, -1));
    EXPECT_EQ(RGB(3, 0, 0), GetTextColor(m.dc));
    RECT box;
    EXPECT_EQ(SIMPLEREGION, GetClipBox(m.dc, &box));
    EXPECT_EQ(1, box.right) << "the clip region came back with the state";
    // A positive argument names a level and not a distance. Level 1 is restored and level 2 goes
    // with it, which leaves the stack empty for the checks below.
    EXPECT_TRUE(RestoreDC(m.dc, 1)) << "back to the first level, dropping the second";
    EXPECT_EQ(RGB(1, 0, 0), GetTextColor(m.dc));
    GetClipBox(m.dc, &box);
    // Level 1 was saved before IntersectClipRect, so its clip is the full width of the 4 x 4
    // bitmap again.
    EXPECT_EQ(4, box.right);
    EXPECT_FALSE(RestoreDC(m.dc, -1)) << "nothing left to restore";
    EXPECT_FALSE(RestoreDC(m.dc, 0));
}

TEST(DC, DeviceCapsOfScreenAndMemory) {
    HDC s = MemDC::dc_screen();
    EXPECT_EQ(w16_screen_width(), GetDeviceCaps(s, HORZRES));
    EXPECT_EQ(w16_screen_height(), GetDeviceCaps(s, VERTRES));
    EXPECT_EQ(96, GetDeviceCaps(s, LOGPIXELSX));
    EXPECT_EQ(24, GetDeviceCaps(s, BITSPIXEL));
    EXPECT_EQ(1, GetDeviceCaps(s, PLANES));
    EXPECT_EQ(DT_RASDISPLAY, GetDeviceCaps(s, TECHNOLOGY));
    // 1024 pixels * 25.4 mm / 96 dpi = 270.9, rounded to 271. Unlike HORZRES above, this number is
    // fixed, so it has to change if the default screen width does.
    EXPECT_EQ(271, GetDeviceCaps(s, HORZSIZE)) << "1024 pixels at 96 dpi";
    EXPECT_EQ(-1, GetDeviceCaps(s, NUMCOLORS));
    EXPECT_EQ(0, GetDeviceCaps(s, RASTERCAPS) & RC_PALETTE);
    MemDC mono(2, 2, 1);
    EXPECT_EQ(1, GetDeviceCaps(mono.dc, BITSPIXEL));
    EXPECT_EQ(0, GetDeviceCaps(0x1234, HORZRES));
}

TEST(DC, ObjectsDeletedWhileSelected) {
    // Counted before the MemDC exists, so its bitmap is the one extra object in the final count.
    int before = w16_gdi_object_count();
    MemDC m(2, 2);
    HPEN p = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(m.dc, p);
    // Deleting a selected pen succeeds at once, but the pen lives on until another is selected.
    // The line drawn next must still come out red.
    EXPECT_TRUE(DeleteObject(p));
    EXPECT_TRUE(IsGDIObject(p)) << "still held by the DC";
    MoveTo(m.dc, 0, 0);
    LineTo(m.dc, 2, 0);
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(m.dc, 0, 0));
    SelectObject(m.dc, old);
    EXPECT_FALSE(IsGDIObject(p)) << "freed once the DC let it go";
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects stay";
    EXPECT_TRUE(IsGDIObject(GetStockObject(BLACK_PEN)));
    EXPECT_FALSE(DeleteObject(0x1234));
    EXPECT_EQ(before + 1, w16_gdi_object_count()) << "only the MemDC's bitmap is left";
}

TEST(DC, GetObjectAndStock) {
    LOGPEN lp{};
    HPEN p = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
    EXPECT_EQ((int)sizeof(LOGPEN), GetObject(p, sizeof lp, &lp));
    EXPECT_EQ((UINT)PS_DOT, lp.lopnStyle);
    EXPECT_EQ(3, lp.lopnWidth.x);
    EXPECT_EQ(RGB(1, 2, 3), lp.lopnColor);
    DeleteObject(p);
    LOGBRUSH lb{};
    GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(RGB(192, 192, 192), lb.lbColor);
    HBITMAP bm = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP b{};
    EXPECT_EQ((int)sizeof(BITMAP), GetObject(bm, sizeof b, &b));
    EXPECT_EQ(17, b.bmWidth);
    // 17 pixels at one bit take 3 bytes, and padding to a 16-bit boundary makes 4.
    EXPECT_EQ(4, b.bmWidthBytes) << "rows padded to a word";
    EXPECT_EQ(1, b.bmBitsPixel);
    DeleteObject(bm);
    EXPECT_EQ(0, GetStockObject(99));
    EXPECT_EQ(0, GetObject(0x1234, 4, &lb));
}

TEST(DC, BitmapBitsRoundTrip) {
    // Two rows of 8 pixels, each one data byte and one byte of padding to a word. 0xA5 is 10100101
    // with the leftmost pixel in the top bit, so pixel 0 reads white and pixel 1 black.
    const uint8_t bits[] = {0xA5, 0x00, 0x3C, 0x00};
    HBITMAP bm = CreateBitmap(8, 2, 1, 1, bits);
    uint8_t out[4] = {};
    EXPECT_EQ(4, GetBitmapBits(bm, sizeof out, out));
    EXPECT_EQ(0, memcmp(bits, out, 4));
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_EQ(WHITE, GetPixel(dc, 0, 0));
    EXPECT_EQ(BLACK, GetPixel(dc, 1, 0));
    // The bitmap is taken out of the DC before either is deleted, so that DeleteObject frees it at
    // once.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
}

TEST(DC, SavesPng) {
    MemDC m(5, 3);
    SetPixel(m.dc, 1, 1, RGB(255, 0, 0));
    std::string path = w16test_root() + "/out.png";
    ASSERT_EQ(0, w16_save_png_dc(m.dc, nullptr, path.c_str()));
    std::ifstream f(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(data.size(), 24u);
    EXPECT_EQ(std::string("\x89PNG", 4), data.substr(0, 4));
    // PNG stores its numbers high byte first. The width sits at offset 16, after the 8-byte
    // signature and the length and type of the first chunk, and the height follows at 20. The size
    // check above keeps these reads inside the data.
    auto be32 = [&](size_t o) {
        return (uint32_t)(uint8_t)data[o] << 24 | (uint32_t)(uint8_t)data[o + 1] << 16 |
               (uint32_t)(uint8_t)data[o + 2] << 8 | (uint8_t)data[o + 3];
    };
    EXPECT_EQ(5u, be32(16)) << "width";
    EXPECT_EQ(3u, be32(20)) << "height";
    EXPECT_EQ(0, w16_save_png_bitmap(m.bm, path.c_str()));
    EXPECT_EQ(-1, w16_save_png_dc(0x1234, nullptr, path.c_str()));
    EXPECT_EQ(-1, w16_save_png_bitmap(m.bm, "/nonexistent/dir/x.png"));
}

} // namespace

namespace {

// A window that USER moves: a DC made before the move draws at the new place once told.
RECT g_where{10, 10, 20, 20};
// The client flag is ignored: the window has no frame, so both kinds of DC start at the same
// corner.
BOOL moving_area(HWND hwnd, BOOL, BOOL, W16WINDOWAREA* area) {
    static RECT visible[1];
    if (hwnd != 7) return FALSE;
    area->origin = POINT{g_where.left, g_where.top};
    area->bounds = g_where;
    visible[0] = g_where;
    area->visible = visible;
    area->nvisible = 1;
    return TRUE;
}

TEST(DC, WindowDCFollowsAMove) {
    w16_gdi_set_window_area_proc(moving_area);
    HDC screen = w16_gdi_window_dc(0, FALSE, FALSE, nullptr, 0);
    PatBlt(screen, 0, 0, 100, 100, WHITENESS);
    HDC dc = w16_gdi_window_dc(7, TRUE, FALSE, nullptr, 0);
    // The new place must be set before w16_gdi_window_moved is called, since the answer for window
    // 7 is taken from g_where. The DC itself is not fetched again.
    g_where = RECT{50, 40, 60, 50};
    w16_gdi_window_moved(7);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(screen, 50, 40)) << "drawn at the new place";
    EXPECT_EQ(WHITE, GetPixel(screen, 10, 10)) << "not at the old one";
    w16_gdi_release_window_dc(dc);
    w16_gdi_release_window_dc(screen);
    w16_gdi_set_window_area_proc(nullptr);
    // Puts the starting place back, so that the test also holds when it is run again in the same
    // process.
    g_where = RECT{10, 10, 20, 20};
}

} // namespace
