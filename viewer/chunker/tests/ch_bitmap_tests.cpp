// Bitmap sections through the scripted filter: the geometry a header gives and the headers the
// chunker refuses, where rows land in a chunk for both row orders, red-first rows, the palettes
// the chunker builds or takes, tile columns, bands cut into pieces, chunks taken over and rebuilt,
// sections that end early or never, and the restart check over every kind of bitmap section.
#include <kvchbitmap.h>
#include "ch_test_util.h"

namespace {

// A bitmap script: the section type, the header line and what follows it, then rows of len bytes
// (row i holding i + 7 j at byte j), each followed by its break, the last by end.
std::string bmp_script(const std::string& header, int rows, int len,
                       const std::string& end = "eof") {
    // Only the breaks between rows are "brk 8"; the last row is followed by end, so the caller
    // decides how the image stops: "eof" ends the file, "sec" lets a second script be appended,
    // and "brk 8" leaves the image without an end. With rows at 0 the script is the header alone
    // and end is not written.
    std::string s = "type 4\n" + header + "\n";
    for (int i = 0; i < rows; ++i)
        s += "scan " + std::to_string(len) + " " + std::to_string(i) + "\n" +
             (i + 1 < rows ? "brk 8\n" : end + "\n");
    return s;
}

// The byte row i of a script from bmp_script holds at j.
BYTE row_byte(int i, int j) {
    // The sum wraps at 256, so rows 256 apart hold the same bytes. Row 50 at byte 7 gives 50 + 49
    // = 99.
    return (BYTE)(i + 7 * j);
}

// The section record of a document, copied.
CHSECTION section_of(ChDoc& d, WORD section = 0) {
    // The copy starts zeroed, so a failed lock gives a record with no chunks and no palette rather
    // than a null pointer. Handles in the copy still belong to the section: use them before
    // chdoc_close and do not free them.
    CHSECTION s{};
    if (const CHSECTION* p = _CHLOCKSECTIONINFO(d.hFile, section)) s = *p;
    _CHUNLOCKSECTIONINFO(d.hFile, section);
    return s;
}

CHBMPTILE tile_of(ChDoc& d, WORD chunk, WORD section = 0) {
    CHCHUNKENTRY e = chdoc_entry(d, section, chunk);
    return ch_bmp_tile(&e);
}

// The section's palette entries as 0xRRGGBB.
std::vector<DWORD> palette_of(ChDoc& d) {
    CHSECTION s = section_of(d);
    std::vector<DWORD> out;
    // A missing palette block and a failed lock both give an empty list: the loop tests p, and the
    // unlock runs only after a lock that succeeded. Entries are read by their SOPAL_ offsets, so
    // red 1, green 2, blue 3 becomes 0x010203 whatever their order in the block.
    const BYTE* p = s.hPalette ? (const BYTE*)GlobalLock(s.hPalette) : nullptr;
    for (WORD i = 0; p && i < s.wPaletteCount; ++i) {
        const BYTE* e = p + i * SOPAL_ENTRY;
        out.push_back((DWORD)e[SOPAL_RED] << 16 | e[SOPAL_GREEN] << 8 | e[SOPAL_BLUE]);
    }
    if (p) GlobalUnlock(s.hPalette);
    return out;
}

struct GeometryCase {
    const char* name;
    const char* header; // the script's bmp line
    // The expected wCapacity, wRowsPerChunk, wStoredBytes, wTilesAcross and wBandParts, in that
    // order.
    WORD chunks, rows_per_chunk, stored, tiles, parts;
};

// The header numbers are the flags, width, height, tile width, rows a band, bits a pixel and, in
// one case, a size word. In true_colour a row takes 1000 * 3 = 3000 bytes and 100 rows at 12 a
// chunk need 9 chunks. In strips_of_seven the 91 rows are 13 whole bands. In
// band_of_100kb_cut_in_two a band of 100 * 1000 bytes passes 64 KB, so it becomes two pieces of 50
// rows, and three bands give 6 chunks.
const GeometryCase k_geometry[] = {
    {"vga_8bit", "bmp 1 640 480 640 1 8", 8, 60, 640, 1, 1},
    {"four_bit_101_wide", "bmp 1 101 10 101 1 4", 1, 10, 52, 1, 1},
    {"whole_image_in_one_chunk", "bmp 0 100 100 100 1 8", 1, 100, 100, 1, 1},
    {"strips_of_seven", "bmp 1 400 300 400 7 8", 4, 91, 400, 1, 1},
    {"band_of_100kb_cut_in_two", "bmp 1 1000 300 1000 100 8", 6, 50, 1000, 1, 2},
    {"tile_columns", "bmp 1 10 4 4 1 8", 3, 4, 4, 3, 1},
    {"true_colour", "bmp 1 1000 100 1000 1 24", 9, 12, 3000, 1, 1},
    {"one_bit", "bmp 4 33 2000 33 1 1", 1, 2000, 8, 1, 1},
    {"ten_thousand_square", "bmp 1 10000 10000 10000 1 24", 10000, 1, 30000, 1, 1},
    {"strip_taller_than_image", "bmp 1 3000 30 3000 65535 8", 2, 15, 3000, 1, 2},
    {"size_word_above_20", "bmp 1 640 480 640 1 8 24", 8, 60, 640, 1, 1},
};

class ChBitmapGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(ChBitmapGeometry, HeaderGivesTheChunkTable) {
    const GeometryCase& c = GetParam();
    // The end of the file follows the header at once, so the geometry checked here comes from the
    // header alone, without a single row.
    ChDoc d = script_doc(std::string("type 4\n") + c.header + "\neof\n");
    ASSERT_TRUE(d.chunker) << "the header was refused";
    CHSECTION s = section_of(d);
    EXPECT_EQ(s.wCapacity, c.chunks) << "chunks";
    EXPECT_EQ(s.wRowsPerChunk, c.rows_per_chunk) << "rows a chunk";
    EXPECT_EQ(s.wStoredBytes, c.stored) << "stored row";
    EXPECT_EQ(s.wTilesAcross, c.tiles) << "tile columns";
    EXPECT_EQ(s.wBandParts, c.parts) << "pieces a band";
    DWORD rows = 0;
    // Chunks of neighbouring tile columns lie next to each other in the table, so a step of
    // wTilesAcross stays in the first column. Adding every chunk would count the rows once for
    // each column: tile_columns would give 12 instead of 4.
    for (WORD i = 0; i < s.wCapacity; i += s.wTilesAcross) rows += tile_of(d, i).rows;
    EXPECT_EQ(rows, kv_get16(s.bmHeader + SOBMH_HEIGHT)) << "the chunks of a column hold every row";
    chdoc_close(d);
}

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Headers, ChBitmapGeometry, testing::ValuesIn(k_geometry),
                         [](const auto& i) { return std::string(i.param.name); });

struct RefusedCase {
    const char* name;
    const char* header;
};

// The accepted headers use 1, 4, 8 and 24 bits a pixel; the bits_ cases try other depths. In
// stored_row_over_64k a row needs 21846 * 3 = 65538 bytes, more than the word wRowBytes can hold.
const RefusedCase k_refused[] = {
    {"bits_0", "bmp 1 10 10 10 1 0"},
    {"bits_2", "bmp 1 10 10 10 1 2"},
    {"bits_3", "bmp 1 10 10 10 1 3"},
    {"bits_16", "bmp 1 10 10 10 1 16"},
    {"bits_32", "bmp 1 10 10 10 1 32"},
    {"bits_64", "bmp 1 10 10 10 1 64"},
    {"width_0", "bmp 1 0 10 10 1 8"},
    {"height_0", "bmp 1 10 0 10 1 8"},
    {"tile_width_0", "bmp 1 10 10 0 1 8"},
    {"stored_row_over_64k", "bmp 1 21846 2 21846 1 24"},
    {"size_word_cuts_the_width", "bmp 1 10 10 10 1 8 4"},
    {"no_header", "c nothing"},
};

class ChBitmapRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ChBitmapRefused, EndsInTheFiltersError) {
    ChDoc d = script_doc(std::string("type 4\n") + GetParam().header + "\neof\n");
    // A refusal shows as a document without a chunker, so nothing may be read from d here; it is
    // still closed.
    EXPECT_FALSE(d.chunker) << "expected the chunker to refuse the section";
    chdoc_close(d);
}

INSTANTIATE_TEST_SUITE_P(Headers, ChBitmapRefused, testing::ValuesIn(k_refused),
                         [](const auto& i) { return std::string(i.param.name); });

// Rows land bottom row lowest in every chunk: bottom-up rows from the chunk start, top-down rows
// from its last slot, the top band first.
TEST(ChBitmap, RowsFillEachChunkBottomRowFirst) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "bottom-up rows" : "top-down rows");
        ChDoc d = script_doc(
            bmp_script(up ? "bmp 1 640 120 640 1 8" : "bmp 0 640 120 640 1 8", 120, 640));
        chdoc_read_all(d);
        ASSERT_EQ(chdoc_chunks(d, 0), 2);
        CHBMPTILE t0 = tile_of(d, 0), t1 = tile_of(d, 1);
        // first_row counts from the bottom of the image, ch_bmp_tile_top from its top. Top-down,
        // the first chunk has the upper 60 of 120 rows: first_row is 60 and its top is 120 - 60 -
        // 60 = 0.
        EXPECT_EQ(t0.first_row, up ? 0 : 60) << "the first chunk holds the first band given";
        EXPECT_EQ(t1.first_row, up ? 60 : 0);
        EXPECT_EQ(ch_bmp_tile_top(t0, 120), up ? 60 : 0);
        std::vector<BYTE> c0 = chdoc_chunk(d, 0, 0);
        ASSERT_EQ(c0.size(), 60u * 640);
        for (int slot : {0, 1, 59}) {
            // Slot 0 is the lowest row of the chunk. Top-down rows arrive highest first, so the
            // last of the chunk's 60 rows, row 59, belongs in slot 0 and row 0 in slot 59.
            int row = up ? slot : 59 - slot;
            EXPECT_EQ(c0[slot * 640 + 3], row_byte(row, 3))
                << "slot " << slot << ": expected row " << row;
        }
        chdoc_close(d);
    }
}

// A 101-pixel 4-bit row is 51 bytes stored in 52.
TEST(ChBitmap, FourBitRowsArePaddedToFourBytes) {
    // 101 pixels of 4 bits are 50.5 bytes, raised to 51, but each scan delivers 60. Byte 51 of row
    // 1 arrives as (1 + 357) mod 256 = 102, so copying one byte too many would show in the
    // padding.
    ChDoc d = script_doc(bmp_script("bmp 1 101 3 101 1 4", 3, 60));
    chdoc_read_all(d);
    std::vector<BYTE> c = chdoc_chunk(d, 0, 0);
    ASSERT_EQ(c.size(), 3u * 52);
    EXPECT_EQ(c[52 + 50], row_byte(1, 50)) << "the row's last byte";
    EXPECT_EQ(c[52 + 51], 0) << "the padding byte, although the filter's row is longer";
    chdoc_close(d);
}

TEST(ChBitmap, RedFirstRowsAreStoredBlueFirst) {
    ChDoc d = script_doc("type 4\nbmp 17 2 1 2 1 24\nscanhex 01 02 03 04 05 06\neof\n");
    chdoc_read_all(d);
    // Red and blue change places within each pixel, not across the row: 1 2 3 becomes 3 2 1. The 6
    // bytes of the row are then filled with zeros to 8.
    std::vector<BYTE> want = {3, 2, 1, 6, 5, 4, 0, 0};
    EXPECT_EQ(chdoc_chunk(d, 0, 0), want);
    EXPECT_TRUE(palette_of(d).empty()) << "a 24-bit image has no palette";
    chdoc_close(d);
}

struct PaletteCase {
    const char* name;
    std::string lines; // header and palette lines
    std::vector<DWORD> want;
};

std::vector<DWORD> ramp(int n, int step, bool down) {
    std::vector<DWORD> v;
    int g = down ? 255 : 0;
    // A grey g is repeated in all three colours by the factor 0x010101, so 17 becomes 0x111111.
    // Sixteen entries in steps of 17 end exactly at 15 * 17 = 255; the limits only catch the step
    // taken after the last entry.
    for (int i = 0; i < n; ++i) {
        v.push_back((DWORD)g * 0x010101);
        g = down ? std::max(0, g - step) : std::min(255, g + step);
    }
    return v;
}

TEST(ChBitmap, PalettesAreBuiltOrTakenUpToTheirBlock) {
    // Flags 7 combine the bits of the bilevel case (5) and the grey ramp case (3), and the two
    // bilevel entries win even at 4 bits. A 1-bit image has room for two entries, so the third and
    // fourth are dropped. A second pal line discards the entries taken before it.
    const PaletteCase cases[] = {
        {"bilevel", "bmp 5 8 1 8 1 1", {0x000000, 0xFFFFFF}},
        {"bilevel_zero_white", "bmp 69 8 1 8 1 1", {0xFFFFFF, 0x000000}},
        {"bilevel_before_grey_ramp", "bmp 7 8 1 8 1 4", {0x000000, 0xFFFFFF}},
        {"grey_ramp_4bit", "bmp 3 8 1 8 1 4", ramp(16, 17, false)},
        {"grey_ramp_8bit_zero_white", "bmp 67 8 1 8 1 8", ramp(256, 1, true)},
        {"filter_palette",
         "bmp 9 8 1 8 1 4\npal\npalent 1 2 3\npalent 255 0 16\nendpal",
         {0x010203, 0xFF0010}},
        {"more_entries_than_the_block_holds",
         "bmp 9 8 1 8 1 1\npal\npalent 1 1 1\npalent 2 2 2\npalent 3 3 3\npalent 4 4 4\nendpal",
         {0x010101, 0x020202}},
        {"palette_of_a_true_colour_image", "bmp 1 8 1 8 1 24\npal\npalent 9 9 9\nendpal", {}},
        {"palette_started_again",
         "bmp 9 8 1 8 1 8\npal\npalent 7 7 7\npal\npalent 8 8 8",
         {0x080808}},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChDoc d = script_doc("type 4\n" + c.lines + "\nscan 8 0\neof\n");
        ASSERT_TRUE(d.chunker);
        // The test makes no read-ahead call of its own, so the palette has to be in the section
        // record as soon as the document is open.
        EXPECT_EQ(palette_of(d), c.want);
        chdoc_close(d);
    }
}

// The last column is narrower; each column's rows come in turn and only its width is kept.
TEST(ChBitmap, TileColumnsTakeTheirRowsInTurn) {
    std::string s = "type 4\nbmp 1 10 2 4 1 8\n";
    // Scans 0 and 1 fill the first column, 2 and 3 the second, 4 and 5 the third. Scan i starts
    // with the value i * 16, which tells the rows apart.
    for (int i = 0; i < 6; ++i)
        s += "scan 4 " + std::to_string(i * 16) + "\n" + (i < 5 ? "brk 8\n" : "eof\n");
    ChDoc d = script_doc(s);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 3);
    const WORD lefts[] = {0, 4, 8}, widths[] = {4, 4, 2};
    for (WORD c = 0; c < 3; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        CHBMPTILE t = tile_of(d, c);
        EXPECT_EQ(t.left, lefts[c]);
        EXPECT_EQ(t.width, widths[c]);
        EXPECT_EQ(t.first_row, 0);
        EXPECT_EQ(t.rows, 2);
        std::vector<BYTE> b = chdoc_chunk(d, 0, c);
        ASSERT_EQ(b.size(), 8u);
        EXPECT_EQ(b[4], (BYTE)((2 * c + 1) * 16)) << "the column's second row";
        // Every column stores rows of 4 bytes, the narrow one too. Byte 3 is the first row's last:
        // its start value 2 * c * 16 plus 7 * 3 = 21. The third column is 2 pixels wide, so there
        // the byte must stay 0 although the scan delivered one.
        EXPECT_EQ(b[3], c == 2 ? 0 : (BYTE)(2 * c * 16 + 21)) << "bytes past the column's width";
    }
    chdoc_close(d);
}

// A band above 64 KB is cut into pieces: each later piece is a continuation that restarts where
// the band did, and a piece taken over and rebuilt comes back the same.
TEST(ChBitmap, BandPiecesShareTheBandsRestartAndRebuild) {
    ChDoc d = script_doc(bmp_script("bmp 1 1000 300 1000 100 8", 300, 1000));
    WORD s = 0, f = 0;
    ASSERT_EQ(_CHREADAHEAD(d.hFile, &s, &f), 1);
    EXPECT_EQ(chdoc_chunks(d, 0), 2) << "one read-ahead builds the whole band";
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 6);
    CHCHUNKENTRY e0 = chdoc_entry(d, 0, 0), e1 = chdoc_entry(d, 0, 1), e2 = chdoc_entry(d, 0, 2);
    EXPECT_FALSE(e0.bFlags2 & CHCE2_CONTINUATION);
    EXPECT_TRUE(e1.bFlags2 & CHCE2_CONTINUATION);
    EXPECT_FALSE(e2.bFlags2 & CHCE2_CONTINUATION);
    // Both pieces restart at the band's first row, so rebuilding the second one means reading rows
    // 0 to 49 again before its own begin. Chunk 2 opens the next band and is no continuation.
    EXPECT_EQ(e0.dwStatePos, e1.dwStatePos);
    EXPECT_EQ(tile_of(d, 1).band_row, 0);
    EXPECT_EQ(tile_of(d, 1).first_row, 50);
    std::vector<BYTE> c1 = chdoc_chunk(d, 0, 1);
    // A taken chunk belongs to the caller, who has to free it; the section must build the piece
    // anew when it is next asked for.
    HGLOBAL taken = _CHTAKECHUNK(0, 1, d.hFile);
    ASSERT_NE(taken, 0);
    EXPECT_EQ(((const BYTE*)GlobalLock(taken))[7], row_byte(50, 7));
    GlobalUnlock(taken);
    GlobalFree(taken);
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    EXPECT_EQ(chdoc_chunk(d, 0, 1), c1) << "a taken piece is rebuilt from the band's start";
    chdoc_close(d);
}

TEST(ChBitmap, TakenChunksAreRebuilt) {
    ChDoc d = script_doc(bmp_script("bmp 0 640 180 640 1 8", 180, 640));
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 3);
    std::vector<std::vector<BYTE>> first;
    for (WORD c = 0; c < 3; ++c) first.push_back(chdoc_chunk(d, 0, c));
    for (WORD c = 0; c < 3; ++c) {
        HGLOBAL h = _CHTAKECHUNK(0, c, d.hFile);
        ASSERT_NE(h, 0);
        EXPECT_EQ(GlobalSize(h), first[c].size());
        GlobalFree(h);
    }
    // Going from the last chunk to the first, each rebuild needs rows that lie before those just
    // read, so simply reading on cannot serve it. The test c-- > 0 visits 2, 1 and 0 and stops
    // before the unsigned counter's wrapped value is used.
    for (WORD c = 3; c-- > 0;) EXPECT_EQ(chdoc_chunk(d, 0, c), first[c]) << "chunk " << c;
    chdoc_close(d);
}

// A filter that ends its image early leaves the section complete with the chunks it filled; one
// that never ends it ends the file once every chunk is built.
TEST(ChBitmap, SectionsEndingEarlyOrNeverStillEnd) {
    // The header promises 180 rows, three chunks of 60, but only 70 come. Chunk 0 is full, chunk 1
    // holds rows 60 to 69, with row 69 in slot 9, and chunk 2 is never started.
    ChDoc early = script_doc(bmp_script("bmp 1 640 180 640 1 8", 70, 640));
    chdoc_read_all(early);
    CHSECTION s = section_of(early);
    EXPECT_TRUE(s.wFlags & CHSF_COMPLETE);
    EXPECT_EQ(chdoc_chunks(early, 0), 2) << "the chunk the early end fell in is kept";
    EXPECT_EQ(chdoc_chunk(early, 0, 1)[9 * 640], row_byte(69, 0));
    EXPECT_TRUE(chdoc_chunk(early, 0, 2).empty()) << "a chunk never built cannot be had";
    chdoc_close(early);

    // The header has 4 rows but the script gives 40 and closes the last with a break, not an end.
    // The single chunk is full after row 3, and the section must then count as complete. A result
    // below the limit of 100 shows that reading stopped by itself.
    ChDoc never = script_doc(bmp_script("bmp 1 8 4 8 1 8", 40, 8, "brk 8"));
    EXPECT_LT(chdoc_read_all(never, 100), 100) << "read-ahead ends";
    EXPECT_TRUE(section_of(never).wFlags & CHSF_COMPLETE);
    EXPECT_EQ(chdoc_chunks(never, 0), 1);
    chdoc_close(never);
}

struct BitmapRestart {
    const char* name;
    std::string script;
};

// At 60 rows a chunk, 3300 rows make 55 chunks, more than the CH_CACHESIZE of 50.
// band_pieces_top_down ends in a band of only 50 rows, and tile_columns_in_chunk_rows needs 3 *
// 400 = 1200 scans for its three columns.
const BitmapRestart k_restart[] = {
    {"bottom_up_chunks", bmp_script("bmp 1 640 200 640 1 8", 200, 640)},
    {"top_down_chunks", bmp_script("bmp 0 640 200 640 1 8", 200, 640)},
    {"band_pieces_bottom_up", bmp_script("bmp 1 1000 300 1000 100 8", 300, 1000)},
    {"band_pieces_top_down", bmp_script("bmp 0 1000 250 1000 100 8", 250, 1000)},
    {"tile_columns_in_chunk_rows", bmp_script("bmp 1 300 400 100 1 8", 1200, 100)},
    {"red_first_rows", bmp_script("bmp 17 500 100 500 1 24", 100, 1500)},
    {"two_images", bmp_script("bmp 1 640 100 640 1 8", 100, 640, "sec") +
                       bmp_script("bmp 0 500 100 500 4 24", 100, 1500)},
    {"beyond_the_cache", bmp_script("bmp 1 640 3300 640 1 8", 3300, 640)},
};

class ChBitmapRestart : public testing::TestWithParam<BitmapRestart> {};

TEST_P(ChBitmapRestart, EveryChunkRebuildsByteForByte) {
    // The check gets a function that opens the document, not an open one, so it can start the same
    // script afresh.
    ChRestartReport r = ch_restart_check([&] { return script_doc(GetParam().script); });
    EXPECT_TRUE(r.ok) << r.failure;
    // The chunks are grouped by section. Band pieces must keep to the size limit too, which is why
    // taller bands are cut.
    for (auto& s : r.built)
        for (auto& c : s) EXPECT_LE(c.size(), (size_t)SO_BITMAPBANDMAX);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ChBitmapRestart, testing::ValuesIn(k_restart),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
