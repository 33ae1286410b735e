// Test and tool helper: bitmap sections as tools print them and as tests compare them: a
// section's geometry and a chunk's place and rows in readable form, and the whole image of a
// section put together from its chunks and palette.
#pragma once

#include <string>
#include <vector>
#include <kvchunk.h>
#include "chdoc.h"

// The geometry of a section record ("640x480 8 bits, ...") and a chunk's place with its rows,
// bottom row first, each as hex (at most row_bytes of each row).
std::string chdecode_bitmap_geometry(const CHSECTION& s);
std::string chdecode_bitmap_chunk(const BYTE* entry, const BYTE* rows, size_t size,
                                  size_t row_bytes = 16);

// A section's image: width x height pixels as 0xRRGGBB, top row first; the flags and depth its
// header gave. Empty when the section is no bitmap section or a chunk cannot be had.
struct ChBitmap {
    int w = 0, h = 0, bits = 0;
    WORD flags = 0;
    std::vector<DWORD> px;
    DWORD at(int x, int y) const { return px[(size_t)y * w + x]; }
};
ChBitmap chdoc_bitmap(ChDoc& d, WORD section);
