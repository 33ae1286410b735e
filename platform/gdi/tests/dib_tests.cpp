// DIBs: round trips at every depth in both orientations, RLE4 and RLE8, DIB_PAL_COLORS, stretching
// and mirroring, damaged headers and data, and bitmaps and icons from the module's resources.
#include <cstring>
#include <w16/module.h>
#include "gdi_test.h"

namespace {

// Builds a DIB in memory: header, colour table and rows.
struct Dib {
    std::vector<uint8_t> bytes; // BITMAPINFO: header and table
    // The rows in stored order, each padded to stride() bytes; the sign of the header's height
    // says whether the first is the top or the bottom one.
    std::vector<uint8_t> bits;
    int w, h, depth;
    // Points into bytes, so it is good only until that vector is resized or replaced.
    const BITMAPINFO* info() const { return (const BITMAPINFO*)bytes.data(); }
    // Rows are padded to 32 bits. For 13 pixels at 24 bits, (312 + 31) / 32 = 10 double words, or
    // 40 bytes, one more than the 39 in use.
    size_t stride() const { return (((size_t)w * depth + 31) / 32) * 4; }
};

const uint32_t k_vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                            0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                            0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The colour table of the depth: black and white, the VGA colours, or colours of the 6x6x6 cube.
uint32_t table_colour(int depth, int i) {
    if (depth == 1) return i ? 0xFFFFFF : 0;
    if (depth == 4) return k_vga[i];
    // The index is read as three base-6 digits, each times 51. Index 100 is 2, 4, 4 and gives
    // 0x66CCCC. From 216 on the colours start over, so entries 216 to 255 repeat the first forty.
    return (uint32_t)((i / 36) % 6 * 51) << 16 | (uint32_t)((i / 6) % 6 * 51) << 8 | (i % 6) * 51;
}

// The colour (0xRRGGBB) of pixel (x, y) counted from the top.
uint32_t pixel_colour(int depth, int x, int y, int* index) {
    int n = depth == 24 ? 0 : (1 << depth);
    if (n) {
        // Capping at 216 keeps 8-bit pixels out of the repeated table entries, so each index used
        // has a colour of its own. At 4 bits, pixel (3, 2) gives (9 + 10) % 16 = 3, which is
        // 0x808000.
        int i = (x * 3 + y * 5) % (n > 216 ? 216 : n);
        *index = i;
        return table_colour(depth, i);
    }
    *index = 0;
    return (uint32_t)(x * 19 % 256) << 16 | (uint32_t)(y * 41 % 256) << 8 |
           (uint32_t)((x + y) * 7 % 256);
}

// Both orientations hold the same image, because pixel_colour counts from the top and only the
// place of each row differs. That lets expect_pixels check either one without knowing which it
// was.
Dib make_dib(int w, int h, int depth, bool topdown) {
    Dib d{{}, {}, w, h, depth};
    int n = depth <= 8 ? 1 << depth : 0;
    // 40 bytes of header, then four bytes for each colour; a 24-bit DIB has no table.
    d.bytes.resize(40 + (size_t)n * 4);
    BITMAPINFOHEADER* bh = (BITMAPINFOHEADER*)d.bytes.data();
    *bh = BITMAPINFOHEADER{40, w, topdown ? -h : h, 1, (WORD)depth, BI_RGB, 0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        uint32_t c = table_colour(depth, i);
        uint8_t* e = d.bytes.data() + 40 + i * 4;
        // Table entries are stored blue, green, red. The fourth byte keeps the zero that resize
        // gave it.
        e[0] = (uint8_t)c;
        e[1] = (uint8_t)(c >> 8);
        e[2] = (uint8_t)(c >> 16);
    }
    // The zeros matter twice: pixels below 8 bits are ORed into their bytes, and the round trip
    // compares whole rows, padding included.
    d.bits.assign(d.stride() * h, 0);
    for (int y = 0; y < h; ++y) {
        // Bottom-up, the top image row is stored last: with h = 5, row 0 goes to stored row 4.
        uint8_t* row = d.bits.data() + d.stride() * (topdown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            int i;
            // Within a byte the leftmost pixel takes the highest bits. At one bit, x = 9 is bit 6
            // of byte 1; at four bits, x = 3 is the low half of byte 1.
            uint32_t c = pixel_colour(depth, x, y, &i);
            if (depth == 1)
                row[x >> 3] |= (uint8_t)(i << (7 - (x & 7)));
            else if (depth == 4)
                row[x >> 1] |= (uint8_t)(i << ((x & 1) ? 0 : 4));
            else if (depth == 8)
                row[x] = (uint8_t)i;
            else {
                row[x * 3] = (uint8_t)c;
                row[x * 3 + 1] = (uint8_t)(c >> 8);
                row[x * 3 + 2] = (uint8_t)(c >> 16);
            }
        }
    }
    return d;
}

// Checks the whole bitmap, so it must have the size of the DIB drawn into it. The depth picks the
// expected colours and is that of the DIB, not of the bitmap.
void expect_pixels(const MemDC& m, int depth) {
    int bad = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            int i;
            uint32_t c = pixel_colour(depth, x, y, &i);
            // pixel_colour has red in the high byte and a COLORREF has it in the low one, so the
            // bytes are taken apart and reassembled. The bad++ below runs for each wrong pixel,
            // but only the first three are printed.
            COLORREF want = RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF);
            if (GetPixel(m.dc, x, y) != want && bad++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << std::hex << want
                              << ", got " << GetPixel(m.dc, x, y);
        }
    EXPECT_EQ(0, bad);
}

TEST(Dib, RoundTripEveryDepthBothWays) {
    for (int depth : {1, 4, 8, 24}) {
        for (bool topdown : {false, true}) {
            SCOPED_TRACE(std::to_string(depth) + (topdown ? " top-down" : " bottom-up"));
            // A width of 13 leaves padding at the end of the row at every depth, and a partly used
            // last byte at one and four bits.
            Dib d = make_dib(13, 5, depth, topdown);
            MemDC m(13, 5);
            EXPECT_EQ(5, SetDIBitsToDevice(m.dc, 0, 0, 13, 5, 0, 0, 0, 5, d.bits.data(), d.info(),
                                           DIB_RGB_COLORS));
            expect_pixels(m, depth);
            // Read back in the same format and draw again: the same pixels.
            std::vector<uint8_t> info(40 + 256 * 4, 0);
            BITMAPINFOHEADER* bh = (BITMAPINFOHEADER*)info.data();
            bh->biSize = 40;
            bh->biBitCount = (WORD)depth;
            // Only the sign matters here, as it picks the orientation. The width starts at 0 and
            // is filled in by GetDIBits, as the checks below confirm.
            bh->biHeight = topdown ? -1 : 1;
            // The filler makes bytes that GetDIBits leaves alone show up in the comparison. Row
            // padding counts too and has to come back as zeros.
            std::vector<uint8_t> out(d.bits.size(), 0xEE);
            EXPECT_EQ(5, GetDIBits(m.dc, m.bm, 0, 5, out.data(), (BITMAPINFO*)info.data(),
                                   DIB_RGB_COLORS));
            EXPECT_EQ(13, bh->biWidth);
            EXPECT_EQ(d.bits.size(), bh->biSizeImage);
            // At 8 bits the same picture can be stored with another table and other indexes, so
            // only the colours are compared, by drawing the result again.
            if (depth != 8) {
                EXPECT_EQ(d.bits, out) << "the same bytes come back";
            }
            MemDC again(13, 5);
            // Draws with the header and colour table that GetDIBits filled in, so a wrong table
            // shows here even when the bytes were not compared.
            SetDIBitsToDevice(again.dc, 0, 0, 13, 5, 0, 0, 0, 5, out.data(),
                              (BITMAPINFO*)info.data(), DIB_RGB_COLORS);
            expect_pixels(again, depth);
            // SetDIBits into a bitmap gives the same pixels as drawing.
            MemDC set(13, 5);
            EXPECT_EQ(5, SetDIBits(set.dc, set.bm, 0, 5, d.bits.data(), d.info(), DIB_RGB_COLORS));
            expect_pixels(set, depth);
        }
    }
}

// Part of a DIB: scan lines 1 and 2 (from the bottom) given alone, and a source rectangle.
TEST(Dib, SetDIBitsToDeviceBandsAndSourceRect) {
    Dib d = make_dib(6, 4, 24, false);
    MemDC m(6, 4);
    const uint8_t* band = d.bits.data() + d.stride() * 1;
    EXPECT_EQ(2, SetDIBitsToDevice(m.dc, 0, 0, 6, 4, 0, 0, 1, 2, band, d.info(), DIB_RGB_COLORS));
    for (int y = 0; y < 4; ++y) {
        int i;
        uint32_t c = pixel_colour(24, 3, y, &i);
        bool drawn = y == 1 || y == 2;
        EXPECT_EQ(drawn ? RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF) : WHITE, GetPixel(m.dc, 3, y))
            << "row " << y;
    }
    MemDC r(6, 4);
    // Source (2, 1) from the bottom, 3 x 2: DIB rows 1 and 2 from the bottom are image rows 2, 1.
    SetDIBitsToDevice(r.dc, 0, 0, 3, 2, 2, 1, 0, 4, d.bits.data(), d.info(), DIB_RGB_COLORS);
    int i;
    uint32_t c = pixel_colour(24, 2, 1, &i);
    // The top left of the drawn piece is image pixel (2, 1), and the bottom right, at (2, 1) on
    // the device, is image pixel (4, 2). Column 3 lies outside and stays white.
    EXPECT_EQ(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF), GetPixel(r.dc, 0, 0));
    c = pixel_colour(24, 4, 2, &i);
    EXPECT_EQ(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF), GetPixel(r.dc, 2, 1));
    EXPECT_EQ(WHITE, GetPixel(r.dc, 3, 0));
}

// Encodes 8- or 4-bit rows (bottom row first) as RLE runs of one pixel value at most.
std::vector<uint8_t> rle_of(const Dib& d) {
    std::vector<uint8_t> out;
    bool four = d.depth == 4;
    // Goes through the rows as stored, so the DIB must be bottom-up for the stream to show the
    // same image. For example, a row of 5, 5, 7 at four bits becomes 2 0x55, 1 0x77, 0 0.
    for (int r = 0; r < d.h; ++r) {
        const uint8_t* row = d.bits.data() + d.stride() * r;
        for (int x = 0; x < d.w;) {
            int v = four ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF : row[x];
            int n = 1;
            // The count has to fit in one byte, so a longer run is split at 255.
            while (x + n < d.w && n < 255) {
                int v2 = four ? (row[(x + n) >> 1] >> (((x + n) & 1) ? 0 : 4)) & 0xF : row[x + n];
                if (v2 != v) break;
                ++n;
            }
            out.push_back((uint8_t)n);
            // An RLE4 run alternates between the two halves of its byte, so a run of one colour
            // needs the value in both.
            out.push_back((uint8_t)(four ? v << 4 | v : v));
            x += n;
        }
        // The pair 0, 0 ends the row, and 0, 1 after the last row ends the bitmap.
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

TEST(Dib, RleDecodesLikeRgb) {
    for (int depth : {4, 8}) {
        SCOPED_TRACE(depth);
        Dib d = make_dib(9, 4, depth, false);
        std::vector<uint8_t> rle = rle_of(d);
        // The copy supplies only the header and table. The compressed data is passed on its own,
        // and d keeps its uncompressed header.
        Dib r = d;
        BITMAPINFOHEADER* bh = (BITMAPINFOHEADER*)r.bytes.data();
        bh->biCompression = depth == 8 ? BI_RLE8 : BI_RLE4;
        // The length of RLE data can't be worked out from the dimensions, so the header has to
        // carry it. It is set again before each of the streams below.
        bh->biSizeImage = (DWORD)rle.size();
        MemDC m(9, 4);
        EXPECT_EQ(4, StretchDIBits(m.dc, 0, 0, 9, 4, 0, 0, 9, 4, rle.data(), r.info(),
                                   DIB_RGB_COLORS, SRCCOPY));
        expect_pixels(m, depth);
        // A delta skips pixels: they keep what the destination showed.
        MemDC skip(9, 4);
        PatBlt(skip.dc, 0, 0, 9, 4, BLACKNESS);
        // A run of two pixels, then the escape 0, 2 that moves 3 to the right and 0 up, another
        // run of two, and the end of the bitmap. Columns 0, 1, 5 and 6 are drawn.
        std::vector<uint8_t> delta = {2, (uint8_t)(depth == 8 ? 9 : 0x99), 0, 2, 3, 0,
                                      2, (uint8_t)(depth == 8 ? 9 : 0x99), 0, 1};
        bh->biSizeImage = (DWORD)delta.size();
        StretchDIBits(skip.dc, 0, 0, 9, 4, 0, 0, 9, 4, delta.data(), r.info(), DIB_RGB_COLORS,
                      SRCCOPY);
        uint32_t c9 = depth == 8 ? table_colour(8, 9) : table_colour(4, 9);
        COLORREF col = RGB(c9 >> 16, (c9 >> 8) & 0xFF, c9 & 0xFF);
        // RLE data starts with the bottom row, which is row 3 of the four.
        EXPECT_EQ("##...##..", skip.pic(col)[3]) << "bottom row: two, a gap of three, two";
        EXPECT_EQ(BLACK, GetPixel(skip.dc, 3, 3));
        // An absolute run cut short by the end of the data draws nothing.
        std::vector<uint8_t> cut = {0, 9, 1, 2, 3};
        // The stream announces 9 literal pixels, which take 9 bytes at 8 bits or 5 at four bits,
        // but only 3 bytes follow. The call answers 0.
        bh->biSizeImage = (DWORD)cut.size();
        EXPECT_EQ(0, StretchDIBits(m.dc, 0, 0, 9, 4, 0, 0, 9, 4, cut.data(), r.info(),
                                   DIB_RGB_COLORS, SRCCOPY));
    }
}

TEST(Dib, StretchAndMirror) {
    Dib d = make_dib(4, 3, 24, false);
    MemDC big(8, 6), mir(4, 3);
    StretchDIBits(big.dc, 0, 0, 8, 6, 0, 0, 4, 3, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY);
    // With the origin at 4 and a width of -4 the image covers columns 3 down to 0, so source
    // column 0 lands in column 3.
    StretchDIBits(mir.dc, 4, 0, -4, 3, 0, 0, 4, 3, d.bits.data(), d.info(), DIB_RGB_COLORS,
                  SRCCOPY);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            int i;
            uint32_t c = pixel_colour(24, x / 2, y / 2, &i);
            EXPECT_EQ(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF), GetPixel(big.dc, x, y))
                << x << "," << y;
        }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            int i;
            uint32_t c = pixel_colour(24, x, y, &i);
            EXPECT_EQ(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF), GetPixel(mir.dc, 3 - x, y))
                << "mirrored " << x << "," << y;
        }
    // StretchBlt between DCs mirrors the same way, and shrinking keeps black on white.
    MemDC back(4, 3);
    // Mirroring the mirrored copy once more has to give the original image, so the ordinary pixel
    // check applies.
    StretchBlt(back.dc, 4, 0, -4, 3, mir.dc, 0, 0, 4, 3, SRCCOPY);
    expect_pixels(back, 24);
    MemDC lines(4, 4), small(4, 2);
    // Only row 1 is black. Shrinking four rows to two folds rows 0 and 1 into one: BLACKONWHITE
    // ANDs them and stays black, while COLORONCOLOR keeps the white row 0 and drops the other.
    PatBlt(lines.dc, 0, 1, 4, 1, BLACKNESS);
    SetStretchBltMode(small.dc, BLACKONWHITE);
    StretchBlt(small.dc, 0, 0, 4, 2, lines.dc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(BLACK, GetPixel(small.dc, 0, 0)) << "the black line survives the shrink";
    SetStretchBltMode(small.dc, COLORONCOLOR);
    StretchBlt(small.dc, 0, 0, 4, 2, lines.dc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(WHITE, GetPixel(small.dc, 0, 0)) << "deleting scans drops it";
}

TEST(Dib, PaletteColours) {
    // LOGPALETTE has room for one entry, so the other two follow it directly in the struct and
    // CreatePalette reads all three as one array.
    struct {
        LOGPALETTE lp;
        PALETTEENTRY more[2];
    } pal = {{0x300, 3, {{10, 20, 30, 0}}}, {{200, 0, 100, 0}, {0, 250, 0, 0}}};
    HPALETTE hp = CreatePalette(&pal.lp);
    ASSERT_NE(0, hp);
    MemDC m(3, 1);
    // DIB_PAL_COLORS looks its indexes up in the palette selected in the DC, so this must come
    // before the drawing.
    SelectPalette(m.dc, hp, FALSE);
    std::vector<uint8_t> info(40 + 4 * 2, 0);
    *(BITMAPINFOHEADER*)info.data() = BITMAPINFOHEADER{40, 3, 1, 1, 8, BI_RGB, 0, 0, 0, 4, 0};
    WORD* idx = (WORD*)(info.data() + 40);
    // The table holds palette indexes in place of colours. Pixel value 0 goes to table entry 0,
    // then to palette entry 2, which is (0, 250, 0).
    idx[0] = 2;
    idx[1] = 0;
    idx[2] = 1;
    idx[3] = 7;
    // The row is three pixels wide; the fourth byte is padding, so table entry 3, whose index 7 is
    // past the palette's end, is not drawn.
    uint8_t bits[4] = {0, 1, 2, 3};
    SetDIBitsToDevice(m.dc, 0, 0, 3, 1, 0, 0, 0, 1, bits, (BITMAPINFO*)info.data(), DIB_PAL_COLORS);
    EXPECT_EQ(RGB(0, 250, 0), GetPixel(m.dc, 0, 0));
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(m.dc, 1, 0));
    EXPECT_EQ(RGB(200, 0, 100), GetPixel(m.dc, 2, 0));
    // The palette is replaced in the DC before it is deleted.
    SelectPalette(m.dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(hp);
}

// Damaged headers and data are refused: nothing is drawn and the calls answer 0.
TEST(Dib, BadInput) {
    struct Case {
        const char* name;
        void (*damage)(BITMAPINFOHEADER*);
    };
    // Each case starts from a sound 4 x 4 bottom-up DIB of 8 bits and changes its header alone.
    const Case cases[] = {
        {"short_header", [](BITMAPINFOHEADER* h) { h->biSize = 20; }},
        {"zero_width", [](BITMAPINFOHEADER* h) { h->biWidth = 0; }},
        {"huge_dimensions", [](BITMAPINFOHEADER* h) { h->biWidth = h->biHeight = 30000; }},
        {"odd_depth", [](BITMAPINFOHEADER* h) { h->biBitCount = 3; }},
        {"two_planes", [](BITMAPINFOHEADER* h) { h->biPlanes = 2; }},
        {"too_many_colours", [](BITMAPINFOHEADER* h) { h->biClrUsed = 300; }},
        {"rle_without_size", [](BITMAPINFOHEADER* h) { h->biCompression = BI_RLE8; }},
        {"rle4_on_8_bits", [](BITMAPINFOHEADER* h) { h->biCompression = BI_RLE4; }},
        {"top_down_rle",
         [](BITMAPINFOHEADER* h) {
             h->biCompression = BI_RLE8;
             // A size is given here so that its absence can't be the reason for the refusal,
             // leaving the negative height as the thing under test.
             h->biSizeImage = 4;
             h->biHeight = -h->biHeight;
         }},
        {"unknown_compression", [](BITMAPINFOHEADER* h) { h->biCompression = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib d = make_dib(4, 4, 8, false);
        c.damage((BITMAPINFOHEADER*)d.bytes.data());
        // The image itself takes 16 bytes. With 64 KB present, a header with three bits or two
        // planes is not refused for want of data.
        d.bits.resize(64 * 1024);
        MemDC m(4, 4);
        EXPECT_EQ(0, SetDIBitsToDevice(m.dc, 0, 0, 4, 4, 0, 0, 0, 4, d.bits.data(), d.info(),
                                       DIB_RGB_COLORS));
        EXPECT_EQ(0, StretchDIBits(m.dc, 0, 0, 4, 4, 0, 0, 4, 4, d.bits.data(), d.info(),
                                   DIB_RGB_COLORS, SRCCOPY));
        EXPECT_EQ(0, CreateDIBitmap(m.dc, &d.info()->bmiHeader, CBM_INIT, d.bits.data(), d.info(),
                                    DIB_RGB_COLORS));
        EXPECT_EQ(16, m.count(WHITE)) << "nothing drawn";
    }
    // Bits in a global block too small for the image.
    Dib d = make_dib(16, 16, 24, false);
    // The image needs 16 rows of 48 bytes, 768 in all, against the 100 allocated. The pointer
    // comes from GlobalLock, which lets the call find the size of the block behind it.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 100);
    void* p = GlobalLock(g);
    MemDC m(16, 16);
    EXPECT_EQ(0, SetDIBitsToDevice(m.dc, 0, 0, 16, 16, 0, 0, 0, 16, p, d.info(), DIB_RGB_COLORS));
    GlobalUnlock(g);
    GlobalFree(g);
    // A packed DIB whose header claims more than its block holds makes no brush.
    HGLOBAL packed = GlobalAlloc(GMEM_MOVEABLE, 40 + 8);
    // A 24-bit DIB has no table, so these 40 bytes are its whole header, and only 8 bytes are left
    // for the 768 of pixels.
    memcpy(GlobalLock(packed), d.bytes.data(), 40);
    GlobalUnlock(packed);
    EXPECT_EQ(0, CreateDIBPatternBrush(packed, DIB_RGB_COLORS));
    GlobalFree(packed);
}

TEST(Dib, PatternBrushFromPackedDib) {
    Dib d = make_dib(8, 8, 4, false);
    // In a packed DIB the header, table and rows follow each other without a gap: 40 + 64 + 32 =
    // 136 bytes here.
    HGLOBAL packed = GlobalAlloc(GMEM_MOVEABLE, (DWORD)(d.bytes.size() + d.bits.size()));
    uint8_t* p = (uint8_t*)GlobalLock(packed);
    memcpy(p, d.bytes.data(), d.bytes.size());
    memcpy(p + d.bytes.size(), d.bits.data(), d.bits.size());
    GlobalUnlock(packed);
    HBRUSH br = CreateDIBPatternBrush(packed, DIB_RGB_COLORS);
    ASSERT_NE(0, br);
    MemDC m(16, 8);
    RECT r{0, 0, 16, 8};
    FillRect(m.dc, &r, br);
    // The bitmap is two patterns wide. Columns 0, 5, 10 and 15 fall on pattern columns 0, 5, 2 and
    // 7, so both copies are sampled.
    for (int x = 0; x < 16; x += 5) {
        int i;
        uint32_t c = pixel_colour(4, x % 8, 3, &i);
        EXPECT_EQ(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF), GetPixel(m.dc, x, 3)) << x;
    }
    DeleteObject(br);
    GlobalFree(packed);
}

// ---- resources of this test module ----
uint8_t g_bitmap[40 + 64 + 32];
// Header, 16 colours, 16 rows of 8 bytes for the image and 16 rows of 4 bytes for the mask: 296
// bytes.
uint8_t g_icon[40 + 64 + 128 + 64];
uint8_t g_group[6 + 14];
uint8_t g_short[60];

// The table stores addresses and sizes only, so the arrays can be filled at run time, as long as
// that happens before the first load. The row of nulls ends the list.
const W16RESOURCE k_resources[] = {
    {RT_BITMAP, MAKEINTRESOURCE(1), g_bitmap, sizeof g_bitmap},
    {RT_GROUP_ICON, MAKEINTRESOURCE(2), g_group, sizeof g_group},
    {RT_ICON, MAKEINTRESOURCE(3), g_icon, sizeof g_icon},
    {RT_BITMAP, "SHORT", g_short, sizeof g_short},
    {nullptr, nullptr, nullptr, 0},
};

// Fills the resource bytes: an 8 x 8 4-bit bitmap, a 16 x 16 4-bit icon whose left half is
// masked out (the screen shows) and whose right half is red, and a truncated bitmap.
void fill_resources() {
    Dib d = make_dib(8, 8, 4, false);
    memcpy(g_bitmap, d.bytes.data(), d.bytes.size());
    memcpy(g_bitmap + d.bytes.size(), d.bits.data(), d.bits.size());
    // An icon's header counts the image and its mask together, hence a height of 32 for 16 rows.
    BITMAPINFOHEADER ih{40, 16, 32, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
    memcpy(g_icon, &ih, 40);
    memcpy(g_icon + 40, d.bytes.data() + 40, 64);
    uint8_t* xorbits = g_icon + 104;
    uint8_t* andbits = xorbits + 128;
    for (int r = 0; r < 16; ++r) {
        // Each byte holds two pixels, so the first four bytes are the eight left pixels in index
        // 0.
        for (int b = 0; b < 8; ++b) xorbits[r * 8 + b] = b < 4 ? 0x00 : 0x99; // index 9: red
        // Mask bits of 1 keep the screen, and the image is then XORed over it; index 0 is black
        // and changes nothing. Where the mask is 0 the screen is cleared first, so the red comes
        // out as it is. The last two bytes of each mask row are padding.
        andbits[r * 4] = 0xFF;
        andbits[r * 4 + 1] = 0x00;
    }
    // The group has one entry: 16 x 16, 16 colours, one plane, 4 bits, the size of the icon data
    // low byte first (296 is 0x28, 0x01), and the id 3 under which k_resources lists that data.
    const uint8_t group[20] = {
        0, 0, 1, 0, 1, 0, 16, 16, 16, 0, 1, 0, 4, 0, sizeof g_icon & 0xFF, sizeof g_icon >> 8,
        0, 0, 3, 0};
    memcpy(g_group, group, sizeof group);
    // This header calls for 256 colours, 1024 bytes, and 64 bytes of pixels, while the resource
    // ends 20 bytes after the header.
    BITMAPINFOHEADER sh{40, 8, 8, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    memcpy(g_short, &sh, 40);
}

TEST(Dib, LoadBitmapAndIconFromResources) {
    // The arrays are all zeros until this runs, so it has to precede every load.
    fill_resources();
    HINSTANCE self = w16_self_instance();
    HBITMAP bm = LoadBitmap(self, MAKEINTRESOURCE(1));
    ASSERT_NE(0, bm);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bm);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int i;
            uint32_t c = pixel_colour(4, x, y, &i);
            EXPECT_EQ(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF), GetPixel(dc, x, y));
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    EXPECT_EQ(0, LoadBitmap(self, "SHORT")) << "a resource shorter than its header says";
    EXPECT_EQ(0, LoadBitmap(self, MAKEINTRESOURCE(99)));
    // Id 2 is the group; the image is found through the id 3 inside it.
    HICON icon = LoadIcon(self, MAKEINTRESOURCE(2));
    ASSERT_NE(0, icon);
    MemDC m(20, 20);
    PatBlt(m.dc, 0, 0, 20, 20, BLACKNESS);
    // With the icon drawn at (2, 2), this blue pixel lies under icon pixel (1, 1), in the masked
    // left half. Pixel (12, 5) is icon pixel (10, 3), in the red half, and column 18 is the first
    // one past the icon.
    SetPixel(m.dc, 3, 3, RGB(0, 0, 255));
    DrawIcon(m.dc, 2, 2, icon);
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(m.dc, 3, 3)) << "masked half shows the screen";
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(m.dc, 12, 5)) << "image half is red";
    EXPECT_EQ(BLACK, GetPixel(m.dc, 18, 5)) << "outside the icon";
    DestroyIcon(icon);
    EXPECT_NE(0, LoadIcon(0, IDI_EXCLAMATION)) << "system icons";
    EXPECT_EQ(0, LoadIcon(0, MAKEINTRESOURCE(5)));
}

} // namespace

// Hands k_resources to the module definition, which is how loads through w16_self_instance reach
// them.
W16_MODULE_DEF = {"GDITESTS", nullptr, nullptr, k_resources, nullptr, nullptr, nullptr, 0};

namespace {

// DIB headers and bits damaged at random (a fixed sequence) are drawn or refused, never crash.
TEST(Dib, RandomDamageIsSafe) {
    // The seed is fixed, so a failure comes back in the same round on each run. Adding or removing
    // a call to next() changes all the damage after it.
    Lcg next{777};
    MemDC m(20, 20);
    for (int round = 0; round < 300; ++round) {
        int depth = (int[]){1, 4, 8, 24}[round % 4];
        Dib d = make_dib(7, 5, depth, round % 2 == 0);
        BITMAPINFOHEADER* bh = (BITMAPINFOHEADER*)d.bytes.data();
        // This holds for rounds 6, 18, 30 and so on, 25 of the 300.
        if (depth == 8 && round % 3 == 0) {
            std::vector<uint8_t> rle = rle_of(make_dib(7, 5, 8, false));
            // The 8-bit rounds are even and so have top-down DIBs, but RLE has to be bottom-up.
            // The height is made positive, and the data is encoded from a fresh bottom-up DIB.
            bh->biHeight = 5;
            bh->biCompression = BI_RLE8;
            bh->biSizeImage = (DWORD)rle.size();
            d.bits = rle;
        }
        // One to four bytes are overwritten, each either in the header and table or in the pixel
        // data.
        for (int k = 0; k < 1 + round % 4; ++k) {
            if (next() % 2)
                d.bytes[next() % d.bytes.size()] = (uint8_t)next();
            else if (!d.bits.empty())
                d.bits[next() % d.bits.size()] = (uint8_t)next();
        }
        // The bits live in a global block of their true size, so the size checks can see them.
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (DWORD)d.bits.size());
        void* bits = GlobalLock(g);
        memcpy(bits, d.bits.data(), d.bits.size());
        // The header and table get a block of their exact size too, so a damaged colour count can
        // claim more than the block holds.
        HGLOBAL hi = GlobalAlloc(GMEM_MOVEABLE, (DWORD)d.bytes.size());
        void* info = GlobalLock(hi);
        memcpy(info, d.bytes.data(), d.bytes.size());
        // The result is ignored on purpose: damage may leave a DIB that still draws, so either
        // answer is right and only a crash fails the test.
        StretchDIBits(m.dc, 0, 0, 20, 20, 0, 0, 7, 5, bits, (BITMAPINFO*)info, DIB_RGB_COLORS,
                      SRCCOPY);
        SetDIBitsToDevice(m.dc, 1, 1, 7, 5, 0, 0, 0, 5, bits, (BITMAPINFO*)info, DIB_RGB_COLORS);
        GlobalUnlock(g);
        GlobalUnlock(hi);
        GlobalFree(g);
        GlobalFree(hi);
    }
    SUCCEED();
}

} // namespace
