// The bitmap engine's unit-test helpers.
#include "bmp_test.h"
#include <cstdio>

// Builds images whose pixels are computed from their coordinates, so a test can work out any
// expected colour. A view loads one into its store but leaves opening the display to the test. The
// comparison scans displayed pixels row by row and stops at the first mismatch.
DeBitmap bmp_test_image(WORD w, WORD h, WORD bits, WORD rows_per_chunk, WORD tile_width,
                        WORD flags) {
    DeBitmap im;
    im.flags = flags;
    im.width = w;
    im.height = h;
    im.bits = bits;
    im.rows_per_chunk = rows_per_chunk;
    im.tile_width = tile_width;
    if (bits == 24) {
        im.pixel = [](int x, int y) {
            return (DWORD)((x * 37 + y * 11) & 0xFF) << 16 | (DWORD)((x * 5 + y * 53) & 0xFF) << 8 |
                   (DWORD)((x * 91 ^ y * 7) & 0xFF);
        };
        return im;
    }
    DWORD n = so_palette_size(bits);
    // The red multiplier 67 is odd, so up to 256 entries stay distinct; entry 1 is 50E597.
    for (DWORD i = 0; i < n; ++i)
        im.palette.push_back(((i * 67 + 13) & 0xFF) << 16 | ((i * 29 + 200) & 0xFF) << 8 |
                             ((i * 151) & 0xFF));
    if (bits == 1) im.palette = {0x000000, 0xFFFFFF};
    // n is captured by value because the function outlives this call; the remainder keeps each
    // index inside the palette.
    im.pixel = [n](int x, int y) { return (DWORD)((x * 3 + y * 7 + (x * y) % 5) % n); };
    return im;
}

BmpView::BmpView(const DeBitmap& image, int w, int h, DWORD size_mode)
    : host(de_deproc, &destore_chunks, w, h) {
    destore_bitmap(store, image);
    destore_use(&store);
    host.set_option(VWOPT_BMPSIZEMODE, size_mode);
}

BmpView::~BmpView() {
    // A display the test already closed holds neither block, so it is not closed twice.
    if (b()->tile_table || b()->image_info) host.close();
}

int BmpView::bitmaps() {
    int n = 0;
    for (WORD i = 0; b()->tiles && i < b()->tile_count; ++i) n += b()->tiles[i].bitmap ? 1 : 0;
    return n;
}

std::string bmp_first_difference(const std::vector<uint32_t>& px, int width, RECT area,
                                 const std::function<DWORD(int, int)>& want) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // width is the row stride of px, not the area's width; the mask ignores the top byte.
            DWORD got = px[(size_t)y * width + x] & 0xFFFFFF, w = want(x, y) & 0xFFFFFF;
            if (got != w) {
                char buf[96];
                snprintf(buf, sizeof buf, "at %d,%d: expected %06X, got %06X", x, y, (unsigned)w,
                         (unsigned)got);
                return buf;
            }
        }
    return "";
}
