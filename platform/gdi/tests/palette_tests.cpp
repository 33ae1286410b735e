// Palettes on 8- and 4-bit screens: realisation into the system palette, PALETTEINDEX and
// PALETTERGB, animation that changes the pixels in place, UpdateColors, dithered brushes and
// inverting by palette index.
#include <set>
#include "gdi_test.h"

namespace {

// Runs a test on a screen of the depth and puts the 24-bit screen back afterwards.
struct ScreenOf {
    explicit ScreenOf(int bits) {
        w16_gdi_reset_screen(64, 48, bits, 96);
        w16_gdi_reset_system_palette();
    }
    ~ScreenOf() { w16_gdi_reset_screen(1024, 768, 24, 96); }
};

struct Pal {
    LOGPALETTE lp;
    PALETTEENTRY more[3];
};

HDC screen_dc() {
    return w16_gdi_window_dc(0, FALSE, FALSE, nullptr, 0);
}

TEST(Palette, EightBitScreenRealisation) {
    ScreenOf s(8);
    HDC dc = screen_dc();
    EXPECT_EQ(8, GetDeviceCaps(dc, BITSPIXEL));
    EXPECT_EQ(256, GetDeviceCaps(dc, SIZEPALETTE));
    EXPECT_EQ(20, GetDeviceCaps(dc, NUMCOLORS));
    EXPECT_NE(0, GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
    Pal p{{0x300, 4, {{10, 200, 30, 0}}}, {{240, 17, 99, 0}, {0, 0, 0, 0}, {5, 6, 7, PC_RESERVED}}};
    HPALETTE hp = CreatePalette(&p.lp);
    ASSERT_NE(0, hp);
    // Before realisation, a colour not among the static twenty shows as the nearest static one.
    SetPixel(dc, 0, 0, RGB(10, 200, 30));
    EXPECT_NE(RGB(10, 200, 30), GetPixel(dc, 0, 0));
    HPALETTE old = SelectPalette(dc, hp, FALSE);
    EXPECT_EQ(3u, RealizePalette(dc)) << "black is shared with the static colours";
    EXPECT_EQ(0u, RealizePalette(dc)) << "realised again: nothing new";
    PALETTEENTRY sys[256];
    EXPECT_EQ(256u, GetSystemPaletteEntries(dc, 0, 256, sys));
    int found = 0;
    for (const PALETTEENTRY& e : sys)
        if (e.peRed == 240 && e.peGreen == 17 && e.peBlue == 99) ++found;
    EXPECT_EQ(1, found);
    SetPixel(dc, 1, 0, PALETTEINDEX(0));
    SetPixel(dc, 2, 0, PALETTERGB(238, 20, 100));
    EXPECT_EQ(RGB(10, 200, 30), GetPixel(dc, 1, 0));
    EXPECT_EQ(RGB(240, 17, 99), GetPixel(dc, 2, 0)) << "nearest entry of the logical palette";
    EXPECT_EQ(1u, GetNearestPaletteIndex(hp, RGB(250, 10, 90)));
    // Animation changes the reserved entry in place: the pixel drawn with it changes colour.
    SetPixel(dc, 3, 0, PALETTEINDEX(3));
    EXPECT_EQ(RGB(5, 6, 7), GetPixel(dc, 3, 0));
    PALETTEENTRY anim{90, 91, 92, PC_RESERVED};
    AnimatePalette(hp, 3, 1, &anim);
    EXPECT_EQ(RGB(90, 91, 92), GetPixel(dc, 3, 0));
    uint32_t* px = w16_screen_pixels();
    EXPECT_EQ(0x5A5B5Cu, px[3] & 0xFFFFFF) << "the framebuffer shows it";
    PALETTEENTRY got[4];
    EXPECT_EQ(4u, GetPaletteEntries(hp, 0, 4, got));
    EXPECT_EQ(90, got[3].peRed);
    SelectPalette(dc, old, FALSE);
    DeleteObject(hp);
    w16_gdi_release_window_dc(dc);
}

TEST(Palette, DitheredBrushesUseOnlyScreenColours) {
    ScreenOf s(8);
    HDC dc = screen_dc();
    HBRUSH br = CreateSolidBrush(RGB(100, 150, 200));
    RECT r{0, 0, 16, 16};
    FillRect(dc, &r, br);
    std::set<COLORREF> colours;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) colours.insert(GetPixel(dc, x, y));
    EXPECT_GT(colours.size(), 1u) << "a mixture of static colours";
    PALETTEENTRY sys[256];
    GetSystemPaletteEntries(dc, 0, 256, sys);
    for (COLORREF c : colours) {
        bool is_static = false;
        for (int i :
             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255})
            is_static |= RGB(sys[i].peRed, sys[i].peGreen, sys[i].peBlue) == c;
        EXPECT_TRUE(is_static) << std::hex << c;
    }
    DeleteObject(br);
    w16_gdi_release_window_dc(dc);
}

// Inverting works on palette indices: black and white swap, and twice restores every colour.
TEST(Palette, InvertOnIndexedScreens) {
    for (int bits : {4, 8}) {
        SCOPED_TRACE(bits);
        ScreenOf s(bits);
        HDC dc = screen_dc();
        PatBlt(dc, 0, 0, 64, 48, BLACKNESS);
        SetPixel(dc, 5, 5, RGB(255, 0, 0));
        RECT r{0, 0, 10, 10};
        InvertRect(dc, &r);
        EXPECT_EQ(WHITE, GetPixel(dc, 0, 0));
        EXPECT_EQ(RGB(0, 128, 128), GetPixel(dc, 5, 5)) << "red's index complement: dark cyan";
        InvertRect(dc, &r);
        EXPECT_EQ(BLACK, GetPixel(dc, 0, 0));
        EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 5, 5));
        EXPECT_EQ(bits == 4 ? 16 : 20, GetDeviceCaps(dc, NUMCOLORS));
        w16_gdi_release_window_dc(dc);
    }
}

TEST(Palette, UpdateColorsKeepsWhatWasShown) {
    ScreenOf s(8);
    HDC dc = screen_dc();
    Pal p{{0x300, 1, {{10, 200, 30, PC_NOCOLLAPSE}}}, {}};
    HPALETTE hp = CreatePalette(&p.lp);
    SelectPalette(dc, hp, FALSE);
    RealizePalette(dc);
    SetPixel(dc, 0, 0, PALETTEINDEX(0));
    // Another palette takes the entry over by animation-free means: reset and realise anew.
    w16_gdi_reset_system_palette();
    Pal q{{0x300, 1, {{250, 250, 10, 0}}}, {}};
    HPALETTE hq = CreatePalette(&q.lp);
    SelectPalette(dc, hq, FALSE);
    RealizePalette(dc);
    EXPECT_EQ(RGB(250, 250, 10), GetPixel(dc, 0, 0)) << "the pixel's entry changed colour";
    UpdateColors(dc);
    EXPECT_NE(RGB(250, 250, 10), GetPixel(dc, 0, 0))
        << "remapped to what is nearest its old colour";
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(hp);
    DeleteObject(hq);
    w16_gdi_release_window_dc(dc);
}

// A DIB set into a bitmap of the 8-bit screen's kind takes its colours as the DC's realized
// palette gives them: palette indices (DIB_PAL_COLORS) and RGB colours alike reach that palette's
// exact colours; without a palette they fall to the nearest static colour.
TEST(Palette, DibsMatchTheRealizedPalette) {
    ScreenOf s(8);
    HDC dc = screen_dc();
    Pal p{{0x300, 2, {{10, 200, 30, PC_NOCOLLAPSE}}}, {{90, 60, 150, PC_NOCOLLAPSE}}};
    HPALETTE hp = CreatePalette(&p.lp);
    struct Dib {
        BITMAPINFOHEADER h;
        WORD table[2];
        BYTE bits[4];
    };
    Dib pal_dib{{40, 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {1, 0}, {0, 1, 0, 0}};
    struct RgbDib {
        BITMAPINFOHEADER h;
        RGBQUAD table[2];
        BYTE bits[4];
    } rgb_dib{{40, 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0},
              {{150, 60, 90, 0}, {30, 200, 10, 0}},
              {0, 1, 0, 0}};
    HGLOBAL hp_dib = GlobalAlloc(GHND, sizeof pal_dib), hr_dib = GlobalAlloc(GHND, sizeof rgb_dib);
    memcpy(GlobalLock(hp_dib), &pal_dib, sizeof pal_dib);
    memcpy(GlobalLock(hr_dib), &rgb_dib, sizeof rgb_dib);
    auto shown = [&](HGLOBAL dib, UINT usage) {
        const BITMAPINFO* bi = (const BITMAPINFO*)GlobalLock(dib);
        size_t table = usage == DIB_PAL_COLORS ? 4 : 8;
        HBITMAP bm = CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT,
                                    (const BYTE*)bi + sizeof(BITMAPINFOHEADER) + table, bi, usage);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bm);
        std::pair<COLORREF, COLORREF> got{GetPixel(mem, 0, 0), GetPixel(mem, 1, 0)};
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bm);
        return got;
    };
    auto plain = shown(hr_dib, DIB_RGB_COLORS);
    EXPECT_NE(plain.first, RGB(90, 60, 150)) << "no palette: the nearest static colour";
    HPALETTE old = SelectPalette(dc, hp, TRUE);
    RealizePalette(dc);
    auto by_index = shown(hp_dib, DIB_PAL_COLORS);
    EXPECT_EQ(by_index.first, RGB(90, 60, 150));
    EXPECT_EQ(by_index.second, RGB(10, 200, 30));
    auto by_rgb = shown(hr_dib, DIB_RGB_COLORS);
    EXPECT_EQ(by_rgb.first, RGB(90, 60, 150));
    EXPECT_EQ(by_rgb.second, RGB(10, 200, 30));
    SelectPalette(dc, old, TRUE);
    DeleteObject(hp);
    GlobalFree(hp_dib);
    GlobalFree(hr_dib);
    w16_gdi_release_window_dc(dc);
}

} // namespace
