// DIB conversion byte for byte: BITMAPTODIB of bitmaps drawn at 1, 4, 8 and 24 bits against the
// DIB the test builds, back through DIBTOBITMAP pixel for pixel, and each written as a BMP file
// that netpbm's bmptopnm decodes to the same pixels; DIB palettes; damaged DIBs.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include "bvtest.h"
#include "w16test.h"

namespace {

class Dib : public HostTest {};

// The screen at a depth for a scope (4 and 8-bit bitmaps are the formats of 4 and 8-bit
// screens), the default 24-bit screen again afterwards.
struct ScreenOf {
    explicit ScreenOf(int bits) {
        if (bits == 4 || bits == 8) w16_gdi_reset_screen(1024, 768, bits, 96);
    }
    ~ScreenOf() { w16_gdi_reset_screen(1024, 768, 24, 96); }
};

DWORD rd32(const BYTE* p) {
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

// The colour of pixel (x, y) of a packed Windows DIB (bottom-up), from its table or its bytes.
COLORREF dib_pixel(const BYTE* dib, int x, int y) {
    LONG w = (LONG)rd32(dib + 4), h = (LONG)rd32(dib + 8);
    int bits = dib[14] | dib[15] << 8;
    int colours = bits == 24 ? 0 : 1 << bits;
    size_t stride = (((size_t)w * bits + 31) / 32) * 4;
    const BYTE* row = dib + 40 + colours * 4 + stride * (size_t)(h - 1 - y);
    if (bits == 24) return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    int index = bits == 8   ? row[x]
                : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                            : (row[x / 8] >> (7 - x % 8)) & 1;
    const BYTE* c = dib + 40 + index * 4;
    return RGB(c[2], c[1], c[0]);
}

// A bitmap of the depth with a pattern the test knows: pixel (x, y) shows colour(x, y).
COLORREF pattern(int bits, int x, int y) {
    static const COLORREF vga[] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    if (bits == 1) return (x + y) % 3 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (bits == 24) return RGB(x * 7 & 255, y * 13 & 255, (x ^ y) & 255);
    return vga[(x / 3 + y) % 16];
}

// A bitmap of the depth drawn with the pattern: a monochrome one, or one compatible with a screen
// of that depth (the screen is made so for the time of the test, see ScreenOf).
HBITMAP draw_bitmap(int bits, int w, int h) {
    HDC screen = GetDC(0);
    HBITMAP bm =
        bits == 1 ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, bm);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(mem, x, y, pattern(bits, x, y));
    SelectObject(mem, old);
    DeleteDC(mem);
    return bm;
}

TEST_F(Dib, BitmapsBecomeTheDibsTheTestBuilds) {
    struct Row {
        int bits, w, h;
    } rows[] = {{1, 100, 10}, {4, 37, 9}, {8, 21, 7}, {24, 33, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bits);
        ScreenOf screen(r.bits);
        HBITMAP bm = draw_bitmap(r.bits, r.w, r.h);
        HGLOBAL dib = BITMAPTODIB(bm, 0);
        ASSERT_NE(dib, 0);
        const BYTE* p = (const BYTE*)GlobalLock(dib);
        int colours = r.bits == 24 ? 0 : 1 << r.bits;
        DWORD stride = (((DWORD)r.w * r.bits + 31) / 32) * 4;
        // The header, field by field: size, width, height, planes, depth, no compression, the
        // image size, and zeros.
        EXPECT_EQ(rd32(p), 40u);
        EXPECT_EQ((LONG)rd32(p + 4), r.w);
        EXPECT_EQ((LONG)rd32(p + 8), r.h);
        EXPECT_EQ(p[12] | p[13] << 8, 1);
        EXPECT_EQ(p[14] | p[15] << 8, r.bits);
        EXPECT_EQ(rd32(p + 16), 0u);
        EXPECT_EQ(rd32(p + 20), stride * r.h);
        for (int at = 24; at < 40; at += 4) EXPECT_EQ(rd32(p + at), 0u) << "field at " << at;
        EXPECT_EQ(GlobalSize(dib), 40u + colours * 4 + stride * r.h);
        if (r.bits == 1) {
            EXPECT_EQ(rd32(p + 20), 160u) << "100 pixels take 16 bytes a row";
            EXPECT_EQ(rd32(p + 40), 0u) << "entry 0 black";
            EXPECT_EQ(rd32(p + 44), 0x00FFFFFFu) << "entry 1 white";
        }
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                ASSERT_EQ(dib_pixel(p, x, y), pattern(r.bits, x, y)) << x << "," << y;
        GlobalUnlock(dib);
        // Back to a bitmap: the same pixels.
        HBITMAP back = DIBTOBITMAP(dib, 0);
        ASSERT_NE(back, 0);
        HDC mem = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(mem, back);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                ASSERT_EQ(GetPixel(mem, x, y), pattern(r.bits, x, y)) << x << "," << y;
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(back);
        GlobalFree(dib);
        DeleteObject(bm);
    }
}

// Writes the packed DIB as a BMP file; answers its path.
std::string write_bmp(HGLOBAL dib, const char* name) {
    const BYTE* p = (const BYTE*)GlobalLock(dib);
    DWORD size = GlobalSize(dib);
    int bits = p[14] | p[15] << 8;
    DWORD offset = 14 + 40 + (bits == 24 ? 0 : 4u << bits);
    BYTE fh[14] = {'B', 'M'};
    DWORD total = 14 + size;
    memcpy(fh + 2, &total, 4);
    memcpy(fh + 10, &offset, 4);
    std::string path = w16test_root() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)fh, 14);
    out.write((const char*)p, size);
    GlobalUnlock(dib);
    return path;
}

// The pixels bmptopnm decodes from a BMP file, as RGB colours; empty when it fails.
std::vector<COLORREF> netpbm_pixels(const std::string& bmp, int* w, int* h) {
    std::string cmd = "bmptopnm '" + bmp + "' 2>/dev/null | pnmtoplainpnm 2>/dev/null";
    FILE* f = popen(cmd.c_str(), "r");
    std::vector<COLORREF> px;
    if (!f) return px;
    char magic[3] = {0};
    int maxval = 1;
    if (fscanf(f, "%2s %d %d", magic, w, h) != 3) {
        pclose(f);
        return px;
    }
    bool bitmap = magic[1] == '1';
    if (!bitmap && fscanf(f, "%d", &maxval) != 1) maxval = 1;
    for (int i = 0; i < *w * *h; ++i) {
        int r, g, b;
        if (bitmap) {
            if (fscanf(f, "%1d", &r) != 1) break;
            r = g = b = r ? 0 : 255;
        } else if (magic[1] == '2') {
            if (fscanf(f, "%d", &r) != 1) break;
            g = b = r = r * 255 / maxval;
        } else if (fscanf(f, "%d %d %d", &r, &g, &b) != 3) {
            break;
        }
        px.push_back(RGB(r * 255 / (bitmap ? 255 : maxval), g * 255 / (bitmap ? 255 : maxval),
                         b * 255 / (bitmap ? 255 : maxval)));
    }
    pclose(f);
    return px;
}

TEST_F(Dib, BmpptopnmReadsTheDibsAsDrawn) {
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        ScreenOf screen(bits);
        HBITMAP bm = draw_bitmap(bits, 29, 11);
        HGLOBAL dib = BITMAPTODIB(bm, 0);
        std::string path = write_bmp(dib, ("dib" + std::to_string(bits) + ".bmp").c_str());
        int w = 0, h = 0;
        std::vector<COLORREF> px = netpbm_pixels(path, &w, &h);
        ASSERT_EQ(w, 29);
        ASSERT_EQ(h, 11);
        ASSERT_EQ(px.size(), 29u * 11u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(px[(size_t)(y * w + x)], pattern(bits, x, y)) << x << "," << y;
        GlobalFree(dib);
        DeleteObject(bm);
    }
}

// A packed DIB built by hand: a header of the kind, colours table entries, bits.
HGLOBAL packed(bool core, int w, int h, int bits, DWORD used, DWORD image) {
    DWORD header = core ? 12 : 40;
    DWORD colours = used ? used : bits <= 8 ? 1u << bits : 0;
    DWORD size = header + colours * (core ? 3 : 4) + image;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* p = (BYTE*)GlobalLock(g);
    memcpy(p, &header, 4);
    if (core) {
        p[4] = (BYTE)w;
        p[6] = (BYTE)h;
        p[8] = 1;
        p[10] = (BYTE)bits;
    } else {
        memcpy(p + 4, &w, 4);
        memcpy(p + 8, &h, 4);
        p[12] = 1;
        p[14] = (BYTE)bits;
        memcpy(p + 32, &used, 4);
    }
    for (DWORD i = 0; i < colours; ++i) p[header + i * (core ? 3 : 4) + 2] = (BYTE)i;
    GlobalUnlock(g);
    return g;
}

TEST_F(Dib, PalettesOfTheColourTable) {
    struct Row {
        const char* name;
        bool core;
        int bits;
        DWORD used;
        int entries;
    } rows[] = {{"true_colour", false, 24, 0, 0},
                {"eight_bit_20_used", false, 8, 20, 20},
                {"mono", false, 1, 0, 2},
                {"core_4_bit", true, 4, 0, 16},
                {"four_bit", false, 4, 0, 16}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HGLOBAL dib = packed(r.core, 8, 8, r.bits, r.used, 8 * 8 * 3);
        HPALETTE pal = CREATEDIBPALETTE(dib);
        if (r.entries == 0) {
            EXPECT_EQ(pal, 0);
        } else {
            ASSERT_NE(pal, 0);
            WORD n = 0;
            GetObject(pal, sizeof n, &n);
            EXPECT_EQ(n, r.entries);
            PALETTEENTRY e[20];
            GetPaletteEntries(pal, 0, 2, e);
            EXPECT_EQ(e[1].peRed, 1) << "red is the table's third byte";
            DeleteObject(pal);
        }
        GlobalFree(dib);
    }
    EXPECT_EQ(CREATEDIBPALETTE(0), 0);
}

TEST_F(Dib, DamagedDibsAreRefused) {
    struct Row {
        const char* name;
        int at;      // a byte to change, -1 none
        DWORD value; // the dword written there
        DWORD cut;   // bytes cut off the block's end
    } rows[] = {
        {"good", -1, 0, 0},
        {"header_larger_than_the_block", 0, 0xFFFF, 0},
        {"width_zero", 4, 0, 0},
        {"height_zero", 8, 0, 0},
        {"colours_used_huge", 32, 0x7FFFFFFF, 0},
        {"bits_cut_short", -1, 0, 10},
        {"huge_dimensions", 4, 0x7FFFFFFF, 0},
        {"height_most_negative", 8, 0x80000000, 0},
        {"width_most_negative", 4, 0x80000000, 0},
        {"table_cut_short", -1, 0, 8 * 8 * 1 + 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HGLOBAL good = packed(false, 8, 8, 8, 0, 64);
        DWORD size = GlobalSize(good) - r.cut;
        HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, size);
        memcpy(GlobalLock(dib), GlobalLock(good), size);
        if (r.at >= 0) memcpy((BYTE*)GlobalLock(dib) + r.at, &r.value, 4);
        GlobalUnlock(dib);
        GlobalUnlock(dib);
        GlobalUnlock(good);
        GlobalFree(good);
        HBITMAP bm = DIBTOBITMAP(dib, 0);
        HPALETTE pal = CREATEDIBPALETTE(dib);
        bool ok = std::string(r.name) == "good";
        EXPECT_EQ(bm != 0, ok);
        EXPECT_EQ(pal != 0, ok);
        if (bm) DeleteObject(bm);
        if (pal) DeleteObject(pal);
        GlobalFree(dib);
    }
    HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 3);
    EXPECT_EQ(DIBTOBITMAP(tiny, 0), 0);
    GlobalFree(tiny);
    EXPECT_EQ(BITMAPTODIB(0, 0), 0);
    EXPECT_EQ(DIBTOBITMAP(0, 0), 0);
}

} // namespace
