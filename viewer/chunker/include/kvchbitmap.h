// The bitmap chunk format the chunker writes and the bitmap engine and the tools read: what a
// bitmap chunk holds, the bitmap fields of a chunk-table entry with their reader and writer, and
// the order in which chunks follow each other. It declares nothing a library exports, so an engine
// includes it without importing the chunker.
//
// A bitmap chunk holds the rows of one tile column of one band (or piece of a band), each in
// the entry's stored-row bytes, bottom row at the lowest address: a bottom-up DIB of the
// column's width and the chunk's rows. Rows are numbered from the image's bottom row. The chunk
// table is fixed when the section opens; its entries go band by band in the order the filter
// delivers the rows (from the bottom band for bottom-up images, from the top band otherwise),
// inside a band tile column by tile column from the left, and a band cut into pieces gives its
// pieces one after another per column. The filter delivers the rows of each chunk in table order.
#pragma once

#include <kvbytes.h>
#include <so_bitmap.h>

// The bitmap fields of a chunk-table entry (the text fields' bytes, the chunk table's own layout
// aside: 0 restart state, 4 chunk size, 8 flags, 9 flags):
//   offset size meaning
//   9      1    CHCE2_CONTINUATION when the chunk continues a band begun in an earlier chunk
//   10     2    left of the tile column in pixels
//   12     2    first row of the chunk (its bottom row)
//   14     2    first row of the band's first chunk
//   16     2    tile width
//   18     2    rows a chunk of the band holds (the last piece may hold fewer)
//   20     2    width of this tile column (the last column may be narrower)
//   22     2    rows in this chunk
//   24     2    bytes of a stored row of this column
#define CHBMOFF_LEFT 10
#define CHBMOFF_FIRSTROW 12
#define CHBMOFF_BANDROW 14
#define CHBMOFF_TILEWIDTH 16
#define CHBMOFF_ROWSPERCHUNK 18
#define CHBMOFF_WIDTH 20
#define CHBMOFF_ROWS 22
#define CHBMOFF_STORED 24
typedef struct tagCHBMPTILE {
    WORD left;
    WORD first_row;
    WORD band_row;
    WORD tile_width;
    WORD rows_per_chunk;
    WORD width;
    WORD rows;
    WORD stored;
} CHBMPTILE;

// Reads the bitmap fields of the entry at e (38 bytes); ch_bmp_put_tile writes them.
inline CHBMPTILE ch_bmp_tile(const void* entry) {
    const BYTE* e = (const BYTE*)entry;
    return {kv_get16(e + CHBMOFF_LEFT),         kv_get16(e + CHBMOFF_FIRSTROW),
            kv_get16(e + CHBMOFF_BANDROW),      kv_get16(e + CHBMOFF_TILEWIDTH),
            kv_get16(e + CHBMOFF_ROWSPERCHUNK), kv_get16(e + CHBMOFF_WIDTH),
            kv_get16(e + CHBMOFF_ROWS),         kv_get16(e + CHBMOFF_STORED)};
}
inline void ch_bmp_put_tile(void* entry, const CHBMPTILE& t) {
    BYTE* e = (BYTE*)entry;
    kv_put16(e + CHBMOFF_LEFT, t.left);
    kv_put16(e + CHBMOFF_FIRSTROW, t.first_row);
    kv_put16(e + CHBMOFF_BANDROW, t.band_row);
    kv_put16(e + CHBMOFF_TILEWIDTH, t.tile_width);
    kv_put16(e + CHBMOFF_ROWSPERCHUNK, t.rows_per_chunk);
    kv_put16(e + CHBMOFF_WIDTH, t.width);
    kv_put16(e + CHBMOFF_ROWS, t.rows);
    kv_put16(e + CHBMOFF_STORED, t.stored);
}
// Bytes of a chunk's rows.
inline DWORD ch_bmp_tile_bytes(const CHBMPTILE& t) {
    return (DWORD)t.rows * t.stored;
}
// The tile's top row counted from the image's top, for an image of height rows.
inline WORD ch_bmp_tile_top(const CHBMPTILE& t, WORD height) {
    return (WORD)(height - t.first_row - t.rows);
}
