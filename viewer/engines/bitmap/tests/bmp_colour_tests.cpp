// Colours of the bitmap engine: the nearest of the 16 standard colours and the cube's levels, and
// what each kind of image shows on screens of 24, 8 and 4 bits: 24-bit images through the cube on
// 256 colours, dithered to the 16 colours on 16, palette images through their palette, 1-bit
// images in black and white, with and without dithering.
#include <cmath>
#include <set>
#include <w16/impl/gdi_impl.h>
#include "bmp_test.h"

namespace {

// The 16 standard colours as 0xRRGGBB.
const DWORD k_standard[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                            0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                            0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

TEST(BmpColour, NearestStandardColourPrefersTheDarkOnes) {
    struct Case {
        int r, g, b;
        WORD want;
    } cases[] = {
        {64, 64, 64, 0}, // as far from 0 as from every entry of 0 and 128: 0 stays
        {128, 128, 128, 8}, {192, 192, 192, 7}, {250, 250, 250, 15}, {250, 10, 10, 9},
        {100, 100, 20, 3},  {0, 0, 140, 4},     {130, 0, 130, 5},    {200, 200, 255, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        EXPECT_EQ(bmp_nearest16(c.r, c.g, c.b), c.want);
    }
}

TEST(BmpColour, CubeLevelsChangeAtTheirThresholds) {
    const int v[] = {0, 24, 25, 75, 76, 126, 127, 177, 178, 228, 229, 255};
    const int level[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(bmp_cube_index((BYTE)v[i], 0, 0), level[i]) << "blue " << v[i];
        EXPECT_EQ(bmp_cube_index(0, (BYTE)v[i], 0), 6 * level[i]) << "green " << v[i];
        EXPECT_EQ(bmp_cube_index(0, 0, (BYTE)v[i]), 36 * level[i]) << "red " << v[i];
    }
}

// The cube colour of an RGB value.
DWORD cube_rgb(DWORD rgb) {
    BYTE i = bmp_cube_index((BYTE)rgb, (BYTE)(rgb >> 8), (BYTE)(rgb >> 16));
    return (DWORD)(51 * (i / 36)) << 16 | (DWORD)(51 * (i / 6 % 6)) << 8 | (DWORD)(51 * (i % 6));
}

bool is_standard(DWORD rgb) {
    for (DWORD s : k_standard)
        if (s == rgb) return true;
    return false;
}

// An image whose left half is a flat grey of 120 (no cube or standard colour) and whose right
// half varies.
DeBitmap grey_and_colours(WORD bits) {
    DeBitmap im = bmp_test_image(48, 32, bits, 8);
    auto varied = im.pixel;
    im.pixel = [varied, bits](int x, int y) {
        if (x < 24) return bits == 24 ? (DWORD)0x787878 : (DWORD)0;
        return varied(x, y);
    };
    if (bits != 24) im.palette[0] = 0x787878;
    return im;
}

// The average grey of the flat half.
double flat_average(const std::vector<uint32_t>& px, int w) {
    double sum = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x) sum += px[(size_t)y * w + x] & 0xFF;
    return sum / (24 * 32);
}

// Each test runs on a screen of the depth its parameter gives, the 24-bit screen put back after.
class BmpScreen : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        w16_gdi_reset_screen(1024, 768, GetParam(), 96);
        w16_gdi_reset_system_palette();
    }
    void TearDown() override { w16_gdi_reset_screen(1024, 768, 24, 96); }
};

TEST_P(BmpScreen, TrueColourImageFollowsTheScreen) {
    int screen = GetParam();
    DeBitmap im = grey_and_colours(24);
    for (WORD dither : {0, 1}) {
        SCOPED_TRACE(std::string("screen of ") + std::to_string(screen) + " bits, dithering " +
                     (dither ? "on" : "off"));
        BmpView v(im, 60, 40);
        v.host.set_option(VWOPT_BMPDITHERAVAIL, 1);
        v.host.set_option(VWOPT_BMPDITHER, dither);
        v.host.open();
        int w = 0;
        std::vector<uint32_t> px = v.host.pixels(&w);
        EXPECT_EQ(v.host.option(VWOPT_BMPDITHERAVAIL), screen == 24 ? 0u : 1u);
        EXPECT_EQ((v.b()->flags & BMPF_CUBE) != 0, screen == 8);
        EXPECT_EQ(v.b()->palette_entries, screen == 8 ? 216 : screen == 4 && dither ? 16 : 0);
        std::string diff;
        if (screen == 24)
            diff = bmp_first_difference(px, w, RECT{0, 0, 48, 32},
                                        [&](int x, int y) { return debitmap_rgb(im, x, y); });
        else if (screen == 8 && !dither)
            diff = bmp_first_difference(px, w, RECT{0, 0, 48, 32}, [&](int x, int y) {
                return cube_rgb(debitmap_rgb(im, x, y));
            });
        EXPECT_EQ(diff, "");
        std::set<DWORD> seen;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) seen.insert(px[(size_t)y * w + x] & 0xFFFFFF);
        for (DWORD c : seen) {
            if (screen == 8) {
                EXPECT_EQ(cube_rgb(c), c) << "not a cube colour: " << std::hex << c;
            } else if (screen == 4) {
                EXPECT_TRUE(is_standard(c)) << "not a standard colour: " << std::hex << c;
            }
        }
        double avg = flat_average(px, w);
        if (dither && screen != 24)
            EXPECT_NEAR(avg, 120.0, 12.0) << "dithering keeps the flat grey's brightness";
        if (!dither && screen == 8) EXPECT_EQ(avg, 102.0) << "without dithering: the cube's grey";
    }
}

// Palette images: shown through their own palette; on a 16-colour screen dithering is offered
// unless every colour is one of the 16, and with it on every pixel is one of them.
TEST_P(BmpScreen, PaletteImagesAndDitheringAvailability) {
    int screen = GetParam();
    struct Case {
        const char* name;
        DeBitmap image;
        bool dither_offered; // on a 16-colour screen
    };
    DeBitmap standard = bmp_test_image(20, 12, 4, 6);
    standard.palette.assign(std::begin(k_standard), std::end(k_standard));
    DeBitmap grey = grey_and_colours(8);
    Case cases[] = {{"standard_colours", standard, false}, {"grey_and_colours", grey, true}};
    for (Case& c : cases) {
        for (WORD dither : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", screen of " + std::to_string(screen) +
                         " bits, dithering " + (dither ? "on" : "off"));
            BmpView v(c.image, 60, 40);
            v.host.set_option(VWOPT_BMPDITHERAVAIL, 1);
            v.host.set_option(VWOPT_BMPDITHER, dither);
            v.host.open();
            bool offered = screen == 4 && c.dither_offered;
            EXPECT_EQ(v.host.option(VWOPT_BMPDITHERAVAIL), offered ? 1u : 0u);
            EXPECT_EQ((v.b()->flags & BMPF_COLOUR16) != 0, offered && dither);
            EXPECT_EQ(v.b()->colour_usage, (WORD)DIB_PAL_COLORS);
            int w = 0;
            std::vector<uint32_t> px = v.host.pixels(&w);
            if (screen == 24 || (screen == 8 && c.image.bits == 4) || !c.dither_offered) {
                RECT all{0, 0, c.image.width, c.image.height};
                EXPECT_EQ(
                    bmp_first_difference(px, w, all,
                                         [&](int x, int y) { return debitmap_rgb(c.image, x, y); }),
                    "");
            }
            for (int y = 0; offered && dither && y < c.image.height; ++y)
                for (int x = 0; x < c.image.width; ++x)
                    ASSERT_TRUE(is_standard(px[(size_t)y * w + x] & 0xFFFFFF));
        }
    }
}

// A 1-bit image is drawn through a monochrome bitmap in the DC's black and white, whatever its
// two colours, as Windows drew it; the colours of its palette decide which of its pixels are
// white by their brightness.
TEST_P(BmpScreen, OneBitImagesShowInBlackAndWhite) {
    DeBitmap im = bmp_test_image(24, 10, 1, 4);
    im.palette = {0xFF4040, 0x2020C0};
    for (WORD dither : {0, 1}) {
        BmpView v(im, 40, 20);
        v.host.set_option(VWOPT_BMPDITHERAVAIL, 1);
        v.host.set_option(VWOPT_BMPDITHER, dither);
        v.host.open();
        int w = 0;
        std::vector<uint32_t> px = v.host.pixels(&w);
        std::set<DWORD> seen;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 24; ++x) seen.insert(px[(size_t)y * w + x] & 0xFFFFFF);
        for (DWORD c : seen)
            EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << "dithering " << dither << ": " << std::hex << c;
    }
}

// The dithering rows follow each tile's width: a wider tile after a narrower one (the last column
// of a chunk row, then the first column of the next) grows them.
TEST_P(BmpScreen, DitheringRowsGrowForAWiderTile) {
    DeBitmap im = grey_and_colours(24);
    im.tile_width = 20; // columns 20, 20 and 8 wide
    im.rows_per_chunk = 4;
    BmpView v(im, 60, 40);
    v.host.set_option(VWOPT_BMPDITHERAVAIL, 1);
    v.host.set_option(VWOPT_BMPDITHER, 1);
    v.host.open();
    if (GetParam() == 24) {
        EXPECT_EQ(v.b()->error_rows, 0);
        return;
    }
    EXPECT_GE(v.b()->error_bytes, 20u * 3);
    int w = 0;
    std::vector<uint32_t> px = v.host.pixels(&w);
    EXPECT_NEAR(flat_average(px, w), 120.0, 16.0);
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpScreen, testing::Values(24, 8, 4),
                         [](const auto& i) { return std::to_string(i.param) + "_bits"; });

} // namespace
