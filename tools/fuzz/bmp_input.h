// The input of the bitmap engine's fuzz driver: a bitmap section as the chunker holds it, taken
// as it comes, however hostile. Layout:
//   20 bytes  the section's bitmap header (SOBITMAPHEADER)
//   1 byte    what the display does after its first paint (bits 0-1 the turn, 90 degrees each;
//             bit 2 zoom in, bit 3 the window size mode, bit 4 a selection copied)
//   2 bytes   palette entries n (low first), then n 4-byte entries (as many as the input holds)
//   then chunks: each a chunk-table entry (sizeof(CHCHUNKENTRY) bytes), its length (2 bytes, low
//   first) and its bytes; a length past the input takes what is left.
// The seed generator writes it, the driver reads it.
#pragma once

#include <cstddef>
#include <vector>
#include <kvchunk.h>

struct BmpInput {
    BYTE header[SOBITMAPHEADER_SIZE] = {};
    BYTE actions = 0;
    WORD palette_count = 0;
    std::vector<BYTE> palette;
    std::vector<CHCHUNKENTRY> entries;
    std::vector<std::vector<BYTE>> chunks;
};

// The section of an input, at most `most` chunks; false when the input is shorter than its
// header and action byte.
bool bmp_input_read(const BYTE* data, size_t size, size_t most, BmpInput* out);
std::vector<BYTE> bmp_input_write(const BmpInput& in);
