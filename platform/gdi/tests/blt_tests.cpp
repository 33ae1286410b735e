// Block transfers over a table of geometries: stretched, shrunk, mirrored, partly outside the
// bitmap, clipped and huge destinations, in the three stretch modes and with ROPs that read the
// destination. Each case's pixels are pinned by a checksum of the bitmap, taken from the
// transfer that gathered its whole destination before clipping, so that drawing only what is
// seen changes no pixel.
#include <cstdio>
#include "gdi_test.h"

namespace {

// FNV-1a over every pixel of a memory DC, row by row.
uint32_t checksum(const MemDC& m) {
    uint32_t h = 2166136261u;
    m.raw();
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            COLORREF c = GetPixel(m.dc, x, y);
            for (int i = 0; i < 3; ++i) h = (h ^ ((c >> (8 * i)) & 255)) * 16777619u;
        }
    RestoreDC(m.dc, -1);
    return h;
}

// A source of distinct colours (or of a checker in monochrome) and a destination bitmap that
// already holds a pattern, so that ROPs reading it show.
void fill_source(MemDC& s, bool mono) {
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            SetPixel(s.dc, x, y,
                     mono ? (((x ^ y) & 1) ? RGB(255, 255, 255) : 0)
                          : RGB(x * 37 & 255, y * 53 & 255, (x * y * 11 + 90) & 255));
}

void fill_destination(MemDC& d) {
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) SetPixel(d.dc, x, y, RGB(x * 16, 200 - y * 8, 77));
}

// A case: the source's size and kinds (the destination is a 16 x 16 bitmap), the stretch mode
// and ROP, the destination and source rectangles as x, y, width, height (a negative extent
// mirrors), a clip region (none when empty) and the checksum.
struct BltCase {
    const char* name;
    int src_w, src_h;
    bool src_mono, dst_mono;
    int mode;
    DWORD rop;
    RECT dst, src, clip;
    uint32_t want;
};

// clang-format off
const BltCase k_cases[] = {
    {"enlarge",          4,  4,  false, false, COLORONCOLOR, SRCCOPY,   {1, 2, 13, 11},     {0, 0, 4, 4},     {},             0x3f24b9e1},
    {"shrink_and",       12, 12, false, false, BLACKONWHITE, SRCCOPY,   {0, 0, 5, 7},       {0, 0, 12, 12},   {},             0x0bd1a9bd},
    {"shrink_or",        12, 12, false, false, WHITEONBLACK, SRCCOPY,   {3, 1, 5, 7},       {1, 2, 11, 9},    {},             0xe374f217},
    {"shrink_colour",    12, 12, false, false, COLORONCOLOR, SRCCOPY,   {2, 2, 6, 5},       {0, 0, 12, 12},   {},             0x9e052861},
    {"mirror_x",         5,  6,  false, false, COLORONCOLOR, SRCCOPY,   {14, 0, -11, 9},    {0, 0, 5, 6},     {},             0xe777c072},
    {"mirror_y",         5,  6,  false, false, COLORONCOLOR, SRCCOPY,   {0, 15, 9, -13},    {0, 0, 5, 6},     {},             0x7fc38892},
    {"mirror_source",    5,  6,  false, false, COLORONCOLOR, SRCCOPY,   {1, 1, 12, 12},     {5, 6, -5, -6},   {},             0x6421f305},
    {"partly_outside",   6,  6,  false, false, COLORONCOLOR, SRCCOPY,   {-5, -3, 14, 15},   {0, 0, 6, 6},     {},             0x40ccc3f7},
    {"clipped",          6,  6,  false, false, COLORONCOLOR, SRCCOPY,   {0, 0, 16, 16},     {0, 0, 6, 6},     {3, 4, 11, 9},  0x759a5658},
    {"clipped_mirrored", 6,  6,  false, false, COLORONCOLOR, SRCCOPY,   {16, 0, -16, 16},   {0, 0, 6, 6},     {5, 0, 16, 7},  0x5ed53db9},
    {"source_outside",   6,  6,  false, false, COLORONCOLOR, SRCCOPY,   {0, 0, 16, 16},     {-3, -2, 12, 12}, {},             0x62eddbd1},
    {"mono_to_colour",   8,  8,  true,  false, COLORONCOLOR, SRCCOPY,   {0, 0, 13, 16},     {0, 0, 8, 8},     {},             0x8de04be5},
    {"colour_to_mono",   8,  8,  false, true,  BLACKONWHITE, SRCCOPY,   {2, 0, 9, 16},      {0, 0, 8, 8},     {},             0xddcdbc19},
    {"invert_rop",       6,  6,  false, false, COLORONCOLOR, SRCINVERT, {2, 3, 11, 9},      {0, 0, 6, 6},     {},             0xff454351},
    {"pattern_rop",      6,  6,  false, false, COLORONCOLOR, MERGECOPY, {0, 0, 16, 16},     {0, 0, 6, 6},     {},             0xc9d50e05},
    {"huge",             1,  1,  false, false, COLORONCOLOR, SRCCOPY,   {0, 0, 8000, 8000}, {0, 0, 1, 1},     {},             0x328b4dc5},
    // Where the source's first and second pixels meet inside the bitmap, 2,667 pixels into the
    // destination (or, mirrored, that far from its far end).
    {"huge_shifted",     3,  3,  false, false, COLORONCOLOR, SRCCOPY,   {-2659, -5325, 8000, 8000}, {0, 0, 3, 3}, {},         0x4910af05},
    {"huge_mirrored",    3,  3,  false, false, COLORONCOLOR, SRCCOPY,   {2675, 5341, -8000, -8000}, {0, 0, 3, 3}, {2, 2, 12, 12}, 0xcdbfbbdd},
};
// clang-format on

TEST(Blt, StretchedMirroredAndClippedTransfersKeepTheirPixels) {
    for (const BltCase& c : k_cases) {
        SCOPED_TRACE(c.name);
        MemDC src(c.src_w, c.src_h, c.src_mono ? 1 : 0);
        MemDC dst(16, 16, c.dst_mono ? 1 : 0);
        fill_source(src, c.src_mono);
        fill_destination(dst);
        SetTextColor(dst.dc, RGB(200, 0, 0));
        SetBkColor(dst.dc, RGB(0, 0, 180));
        SetBkColor(src.dc, RGB(255, 255, 255));
        SetStretchBltMode(dst.dc, c.mode);
        HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 160, 0));
        HGDIOBJ old = SelectObject(dst.dc, brush);
        HRGN rgn = 0;
        if (!IsRectEmpty(&c.clip)) {
            rgn = CreateRectRgnIndirect(&c.clip);
            SelectClipRgn(dst.dc, rgn);
        }
        EXPECT_TRUE(StretchBlt(dst.dc, c.dst.left, c.dst.top, c.dst.right, c.dst.bottom, src.dc,
                               c.src.left, c.src.top, c.src.right, c.src.bottom, c.rop));
        SelectObject(dst.dc, old);
        DeleteObject(brush);
        if (rgn) DeleteObject(rgn);
        uint32_t got = checksum(dst);
        EXPECT_EQ(got, c.want) << "expected 0x" << std::hex << c.want << ", got 0x" << got;
    }
}

// A transfer within one bitmap reads the pixels as they were before it, overlap or not.
TEST(Blt, OverlappingTransferWithinOneBitmapReadsTheOldPixels) {
    MemDC d(16, 16);
    fill_destination(d);
    std::vector<COLORREF> before;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) before.push_back(GetPixel(d.dc, x, y));
    EXPECT_TRUE(BitBlt(d.dc, 3, 2, 12, 12, d.dc, 0, 0, SRCCOPY));
    for (int y = 2; y < 14; ++y)
        for (int x = 3; x < 15; ++x)
            ASSERT_EQ(GetPixel(d.dc, x, y), before[(size_t)(y - 2) * 16 + (x - 3)])
                << "at " << x << "," << y;
}

} // namespace
