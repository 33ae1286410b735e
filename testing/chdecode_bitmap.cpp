// Test and tool helper: bitmap sections and chunks in readable form, for kvxchunks and tests.
#include <cstdio>
#include <kvchbitmap.h>
#include <kvchunk.h>
#include "chdecode.h"

// Writes bitmap sections and bitmap chunks as text. The section line is taken straight from the
// CHSECTION fields and its decoded header, while the chunk dump gets its tile from the chunk-table
// entry and its bytes from rows the caller has already copied out.
std::string chdecode_bitmap_geometry(const CHSECTION& s) {
    SOBITMAPHEADER h = so_get_bitmap_header(s.bmHeader);
    char buf[256];
    snprintf(buf, sizeof buf,
             "%ux%u %u bits, flags %02X, tile %ux%u; %u chunks: %u columns of %u, %u rows a "
             "chunk, %u pieces a band, rows of %u bytes stored in %u; palette %u entries",
             h.width, h.height, h.bits, h.flags, h.tile_width, h.tile_height, s.wCapacity,
             s.wTilesAcross, s.wChunksPerColumn, s.wRowsPerChunk, s.wBandParts, s.wRowBytes,
             s.wStoredBytes, s.wPaletteCount);
    return buf;
}

std::string chdecode_bitmap_chunk(const BYTE* entry, const BYTE* rows, size_t size,
                                  size_t row_bytes) {
    CHBMPTILE t = ch_bmp_tile(entry);
    char buf[160];
    snprintf(buf, sizeof buf, "columns %u-%u, rows %u-%u (band from %u), %u bytes a row%s\n",
             t.left, t.left + t.width - 1, t.first_row, t.first_row + t.rows - 1, t.band_row,
             t.stored, (entry[9] & CHCE2_CONTINUATION) ? ", continuation" : "");
    std::string out = buf;
    // Stops at the last row that lies wholly within size, so a short buffer gives fewer lines:
    // with 4 stored bytes a row and size 10, two rows are printed.
    for (WORD r = 0; r < t.rows && (size_t)(r + 1) * t.stored <= size; ++r) {
        snprintf(buf, sizeof buf, "%5u:", t.first_row + r);
        out += buf;
        // Shows at most row_bytes of each stored row. With 8 bytes stored and row_bytes 6, six are
        // printed and " ..." marks the rest.
        size_t n = t.stored < row_bytes ? t.stored : row_bytes;
        for (size_t i = 0; i < n; ++i) {
            snprintf(buf, sizeof buf, " %02X", rows[(size_t)r * t.stored + i]);
            out += buf;
        }
        out += n < t.stored ? " ...\n" : "\n";
    }
    return out;
}
