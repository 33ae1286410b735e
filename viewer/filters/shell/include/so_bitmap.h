// The bitmap family of stream-output records: what a raster filter sends into a bitmap section and
// the chunker and the bitmap engine read back. The header flags by name, the header and palette
// entry each with its layout, writers and readers, and the row and chunk geometry every reader
// computes the same way, with the limits it is held to.
#pragma once

#include <kvbytes.h>

// ---- codes ----

// Flags of the bitmap header.
#define SOBMF_BOTTOMUP 0x01    // rows come bottom row first (the order a DIB stores them)
#define SOBMF_GREYRAMP 0x02    // the chunker builds a grey ramp of 2^bits entries
#define SOBMF_BILEVEL 0x04     // the chunker builds black and white (before the grey ramp)
#define SOBMF_PALETTE 0x08     // the filter sends a palette (informative)
#define SOBMF_REVERSEDRGB 0x10 // 24-bit rows come red, green, blue; they are stored blue first
#define SOBMF_HICOLOR 0x20     // the source had 16, 24 or 32 bits a pixel (informative)
#define SOBMF_ZEROWHITE 0x40   // with BILEVEL or GREYRAMP, pixel value 0 is white

// ---- records ----

// Bitmap header of _SOPUTBITMAPHEADER, ten words:
//   offset size meaning
//   0      2    size of the record: 20 (a larger value is taken as 20)
//   2      2    flags (SOBMF_)
//   4      2    image width in pixels
//   6      2    image height in rows
//   8      2    tile width: the width of the rows the filter sends (the image width: one tile)
//   10     2    tile height: rows after which the filter can be restarted (0 is taken as 1)
//   12     2    bits a pixel of the rows sent: 1, 4, 8 or 24
//   14     2    1
//   16     2    horizontal resolution (read by nobody)
//   18     2    vertical resolution (read by nobody)
#define SOBMH_SIZE 0
#define SOBMH_FLAGS 2
#define SOBMH_WIDTH 4
#define SOBMH_HEIGHT 6
#define SOBMH_TILEWIDTH 8
#define SOBMH_TILEHEIGHT 10
#define SOBMH_BITS 12
#define SOBMH_ONE 14
#define SOBMH_XRES 16
#define SOBMH_YRES 18
#define SOBITMAPHEADER_SIZE 20
typedef struct tagSOBITMAPHEADER {
    WORD size;
    WORD flags;
    WORD width;
    WORD height;
    WORD tile_width;
    WORD tile_height;
    WORD bits;
    WORD one;
    WORD xres;
    WORD yres;
} SOBITMAPHEADER;
static_assert(sizeof(SOBITMAPHEADER) == SOBITMAPHEADER_SIZE, "SOBITMAPHEADER is 20 bytes");

// Writes a header record; so_get_bitmap_header reads one.
inline void so_put_bitmap_header(BYTE* rec, const SOBITMAPHEADER& h) {
    kv_put16(rec + SOBMH_SIZE, h.size);
    kv_put16(rec + SOBMH_FLAGS, h.flags);
    kv_put16(rec + SOBMH_WIDTH, h.width);
    kv_put16(rec + SOBMH_HEIGHT, h.height);
    kv_put16(rec + SOBMH_TILEWIDTH, h.tile_width);
    kv_put16(rec + SOBMH_TILEHEIGHT, h.tile_height);
    kv_put16(rec + SOBMH_BITS, h.bits);
    kv_put16(rec + SOBMH_ONE, h.one);
    kv_put16(rec + SOBMH_XRES, h.xres);
    kv_put16(rec + SOBMH_YRES, h.yres);
}
inline SOBITMAPHEADER so_get_bitmap_header(const BYTE* rec) {
    return {kv_get16(rec + SOBMH_SIZE),      kv_get16(rec + SOBMH_FLAGS),
            kv_get16(rec + SOBMH_WIDTH),     kv_get16(rec + SOBMH_HEIGHT),
            kv_get16(rec + SOBMH_TILEWIDTH), kv_get16(rec + SOBMH_TILEHEIGHT),
            kv_get16(rec + SOBMH_BITS),      kv_get16(rec + SOBMH_ONE),
            kv_get16(rec + SOBMH_XRES),      kv_get16(rec + SOBMH_YRES)};
}
// The header a raster filter sends for an image of one tile across: the tile width is the image
// width, the word 1 and the resolutions as given.
inline SOBITMAPHEADER so_bitmap_header(WORD flags, WORD width, WORD height, WORD tile_height,
                                       WORD bits, WORD res = 0) {
    return {SOBITMAPHEADER_SIZE, flags, width, height, width, tile_height, bits, 1, res, res};
}

// A palette entry of the section's palette, stored as _SOPUTPALETTEENTRY (red, green, blue)
// gives it, in the order of a DIB's colour table:
//   offset size meaning
//   0      1    blue
//   1      1    green
//   2      1    red
//   3      1    0
#define SOPAL_BLUE 0
#define SOPAL_GREEN 1
#define SOPAL_RED 2
#define SOPAL_ENTRY 4
inline void so_put_palette_entry(BYTE* e, BYTE red, BYTE green, BYTE blue) {
    e[SOPAL_BLUE] = blue;
    e[SOPAL_GREEN] = green;
    e[SOPAL_RED] = red;
    e[3] = 0;
}

// ---- geometry and limits ----

// The bit counts a row may have.
constexpr bool so_bitmap_bits_ok(DWORD bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24;
}
// Entries the palette of a depth holds: 2^bits below 24 bits, none for 24.
constexpr DWORD so_palette_size(DWORD bits) {
    return bits < 24 ? (DWORD)1 << bits : 0;
}
// Bytes of a row of width pixels at a depth, unpadded and stored (raised to a multiple of 4, as a
// DIB keeps its rows).
constexpr DWORD so_row_bytes(DWORD width, DWORD bits) {
    return bits == 24 ? width * 3 : (width * bits + 7) / 8;
}
constexpr DWORD so_stored_row_bytes(DWORD width, DWORD bits) {
    return (so_row_bytes(width, bits) + 3) & ~(DWORD)3;
}
// The step of a grey ramp of n entries (byte arithmetic): 16 entries give 17, 256 give 1, 4 give
// 80.
constexpr BYTE so_grey_step(DWORD n) {
    return (BYTE)(256 / n + (256 / n) / n);
}

// The largest stored row the chunker takes, in bytes.
#define SO_MAXSTOREDROW 65535
// Bytes of rows a chunk holds at most, unless one band is larger; a band of 64 KB or more is
// cut into pieces below 64 KB.
#define SO_BITMAPCHUNKMAX 38400
#define SO_BITMAPBANDMAX 65536
// Chunks a bitmap section may have at most.
#define SO_MAXBITMAPCHUNKS 0xFFF0
