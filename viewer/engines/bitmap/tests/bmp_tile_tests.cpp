// Tiles of the bitmap engine: the registry's answers, a section's chunks set up as tiles as they
// arrive (eight bitmaps made eagerly, the rest when a paint needs them), the pixels a display
// shows at 1 : 1 for every depth and chunk layout, and what open and close leave behind.
#include "bmp_test.h"

namespace {

TEST(BmpDeproc, QueriesAnswerTheBitmapEngine) {
    struct Case {
        const char* name;
        WORD query;
        LONG_PTR want;
    } cases[] = {
        {"level", DEINFO_LEVEL, 128},
        {"header_size", DEINFO_HEADERSIZE, 220},
        {"block_size", DEINFO_BLOCKSIZE, (LONG_PTR)sizeof(DEBMPBLOCK)},
        {"type_key", DEINFO_TYPEKEY, MAKELONG(4, 1)},
        {"caps", DEINFO_CAPS, 7},
        {"info7", DEINFO_7, 11},
        {"kind_name", DEINFO_KINDNAME, MAKELONG(4, 1)},
        {"type_count", DEINFO_TYPECOUNT, 0},
        {"page_state_size", DEINFO_PAGESTATESIZE, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LONG_PTR got = de_deproc(DEM_GETINFO, k.query, 0, nullptr);
        EXPECT_EQ(got, k.want) << "expected " << k.want << ", got " << got;
    }
}

struct PixelCase {
    const char* name;
    WORD w, h, bits, rows_per_chunk, tile_width, flags;
};

const PixelCase k_pixels[] = {
    {"eight_bit_one_chunk", 40, 30, 8, 0, 0, SOBMF_BOTTOMUP},
    {"eight_bit_chunks_of_7", 40, 30, 8, 7, 0, SOBMF_BOTTOMUP},
    {"true_colour_top_down_chunks", 33, 21, 24, 5, 0, 0},
    {"four_bit_odd_width", 37, 12, 4, 4, 0, SOBMF_BOTTOMUP},
    {"one_bit_odd_width", 45, 17, 1, 6, 0, SOBMF_BOTTOMUP},
    {"tile_columns", 50, 20, 8, 6, 16, SOBMF_BOTTOMUP},
    {"more_tiles_than_bitmaps", 64, 60, 24, 3, 0, SOBMF_BOTTOMUP},
};

class BmpPixels : public testing::TestWithParam<PixelCase> {};

// At 1 : 1 in a window larger than the image every pixel is the image's, whatever the depth,
// row order, chunk height and tile columns.
TEST_P(BmpPixels, OriginalSizeShowsTheImageExactly) {
    const PixelCase& c = GetParam();
    DeBitmap im = bmp_test_image(c.w, c.h, c.bits, c.rows_per_chunk, c.tile_width, c.flags);
    BmpView v(im, 120, 90);
    v.host.open();
    EXPECT_TRUE(v.b()->flags & BMPF_READY);
    EXPECT_LE(v.bitmaps(), BMP_EAGER) << "never more tile bitmaps than made while loading";
    int w = 0;
    std::vector<uint32_t> px = v.host.pixels(&w);
    std::string diff = bmp_first_difference(px, w, RECT{0, 0, c.w, c.h},
                                            [&](int x, int y) { return debitmap_rgb(im, x, y); });
    EXPECT_EQ(diff, "");
}

INSTANTIATE_TEST_SUITE_P(Images, BmpPixels, testing::ValuesIn(k_pixels),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace

namespace {

// Runs a message as the view window does, under a catch point; answers the bail-out's code, 0
// when none came.
int bmp_caught(DeHost& host, WORD msg) {
    CATCHBUF buf;
    return w16_catch(&buf, [&] {
        BOOL armed = UTPUSHBAILOUT(&buf);
        host.send(msg);
        if (armed) UTPOPBAILOUT();
    });
}

// Eight bitmaps are made as chunks arrive; a paint over tiles without one makes theirs in place
// of others, the first outside the paint going first, so eight exist at most.
TEST(BmpTiles, EightBitmapsAtMostAndPaintsMakeTheRest) {
    DeBitmap im = bmp_test_image(40, 60, 24, 2); // 30 chunks
    BmpView v(im, 40, 20);
    v.host.open();
    ASSERT_EQ(v.b()->tile_count, 30);
    EXPECT_EQ(v.b()->eager_made, BMP_EAGER);
    EXPECT_TRUE(v.b()->eager_stopped);
    // The window shows the top ten tiles (20 to 29): each took the bitmap of a tile outside the
    // paint while there was one (0 to 7), then of the first painted tile that had one.
    EXPECT_EQ(v.store.takes, BMP_EAGER + 10);
    EXPECT_EQ(v.bitmaps(), BMP_EAGER);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v.b()->tiles[i].bitmap, 0) << "tile " << i;
    v.host.send(WM_VSCROLL, SB_THUMBPOSITION, 40);
    v.host.paint();
    EXPECT_LE(v.bitmaps(), BMP_EAGER);
    int w = 0;
    std::vector<uint32_t> px = v.host.pixels(&w);
    EXPECT_EQ(bmp_first_difference(px, w, RECT{0, 0, 40, 20},
                                   [&](int x, int y) { return debitmap_rgb(im, x, y + 40); }),
              "");
}

TEST(BmpTiles, ChunksArrivingLaterBecomeTilesAndReadyComesAtTheEnd) {
    DeBitmap im = bmp_test_image(20, 12, 8, 3);
    BmpView v(im, 40, 40);
    v.store.complete = false;
    v.store.complete_chunks = 0;
    v.host.send(DEM_OPENDISPLAY);
    v.host.paint();
    EXPECT_EQ(v.b()->tile_count, 0) << "no chunk is complete yet";
    EXPECT_FALSE(v.b()->flags & BMPF_READY);
    v.host.send(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(v.b()->scroll_y, 0) << "scrolling waits for ready";
    EXPECT_EQ(v.host.send(WM_QUERYNEWPALETTE), 0);
    for (WORD n = 1; n <= 4; ++n) {
        v.store.complete_chunks = n;
        v.store.complete = n == 4;
        v.host.send(DEM_SECTIONGREW);
        EXPECT_EQ(v.b()->tile_count, n);
    }
    EXPECT_TRUE(v.b()->flags & BMPF_READY);
    v.host.paint();
    int w = 0;
    std::vector<uint32_t> px = v.host.pixels(&w);
    EXPECT_EQ(bmp_first_difference(px, w, RECT{0, 0, 20, 12},
                                   [&](int x, int y) { return debitmap_rgb(im, x, y); }),
              "");
}

// The first tile bitmap that cannot be made is the engine's failure (no memory); a later one
// only stops eager creation.
TEST(BmpTiles, FirstBitmapFailingBailsOutLaterOnesStopEagerCreation) {
    DeBitmap im = bmp_test_image(20, 12, 8, 3);
    {
        BmpView v(im, 40, 40);
        v.store.missing = {true};
        EXPECT_EQ(bmp_caught(v.host, DEM_OPENDISPLAY), UTBAIL_NOMEMORY);
    }
    BmpView v(im, 40, 40);
    v.store.missing = {false, true};
    EXPECT_EQ(bmp_caught(v.host, DEM_OPENDISPLAY), 0);
    EXPECT_TRUE(v.b()->eager_stopped);
    EXPECT_EQ(v.b()->eager_made, 1);
}

// Close gives back every block and bitmap it made and writes the rotation back to 0.
TEST(BmpTiles, CloseLeavesNothingBehind) {
    DeBitmap im = bmp_test_image(30, 30, 8, 4);
    DWORD before = w16_global_count();
    {
        BmpView v(im, 50, 50);
        v.host.set_option(VWOPT_BMPROTATION, 90);
        v.host.open();
        ASSERT_TRUE(v.b()->turn & BMPTURN_QUARTER);
        v.host.send(DEM_SELECTALL);
        v.host.close();
        EXPECT_EQ(v.host.option(VWOPT_BMPROTATION), 0u);
        EXPECT_EQ(v.b()->tile_table, 0);
        EXPECT_EQ(v.b()->palette, 0);
        EXPECT_EQ(v.b()->image_info, 0);
        EXPECT_FALSE(v.b()->selected);
    }
    EXPECT_EQ(w16_global_count(), before);
}

// A palette count above the 2^bits entries of the depth is held to them.
TEST(BmpTiles, PaletteCountAboveItsDepthIsHeldToIt) {
    DeBitmap im = bmp_test_image(8, 4, 1);
    BmpView v(im, 20, 20);
    v.store.palette.resize(40 * SOPAL_ENTRY, 0x7F);
    v.store.palette_count = 40;
    v.store.build();
    v.host.open();
    const BITMAPINFO* bi = (const BITMAPINFO*)GlobalLock(v.b()->image_info);
    EXPECT_EQ(bi->bmiHeader.biClrUsed, 2u);
    GlobalUnlock(v.b()->image_info);
}

// DEM_DRAWTODC draws an area of image pixels at the drawing record's origin; the extent and the
// origin are the image's and the scroll position.
TEST(BmpTiles, DrawToDcExtentAndOrigin) {
    DeBitmap im = bmp_test_image(30, 20, 24, 5);
    BmpView v(im, 50, 50);
    v.host.open();
    DWORD ext[2] = {0, 0};
    LONG org[2] = {-1, -1};
    EXPECT_EQ(v.host.send(DEM_GETEXTENT, 0, (LPARAM)ext), 1);
    EXPECT_EQ(v.host.send(DEM_GETORIGIN, 0, (LPARAM)org), 1);
    EXPECT_EQ(ext[0], 30u);
    EXPECT_EQ(ext[1], 20u);
    EXPECT_EQ(org[0], 0);
    EXPECT_EQ(org[1], 0);
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 10, 8);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(mem, bm);
    LPVWDRAWREC saved = v.b()->hdr.draw;
    VWDRAWREC rec = *saved;
    rec.out_dc = mem;
    v.b()->hdr.draw = &rec;
    DWORD band[4] = {12, 13, 22, 5}; // left, bottom, right, top
    v.host.send(DEM_DRAWTODC, 0, (LPARAM)band);
    v.b()->hdr.draw = saved;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(GetPixel(mem, x, y) & 0xFFFFFF,
                      RGB(debitmap_rgb(im, x + 12, y + 5) >> 16,
                          debitmap_rgb(im, x + 12, y + 5) >> 8, debitmap_rgb(im, x + 12, y + 5)))
                << "at " << x << "," << y;
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
}

} // namespace
