// Test helper: raster fixtures written from the formats' layouts, for what no Debian tool writes
// (RLE4 and 16- and 32-bit bitmaps, icons with chosen masks, the Corel Draw, Word for Windows and
// metafile containers of bitmaps; TIFF files with chosen tags). Each writer answers a record
// builder whose named offsets are the layout that damage rows aim at.
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"

// An image: width x height pixels, top row first; a pixel is a palette index at 1, 4 and 8 bits,
// 0xRRGGBB at 16, 24 and 32 bits.
struct KvImage {
    int w = 0, h = 0, bits = 8;
    std::vector<DWORD> palette; // 0xRRGGBB
    std::vector<DWORD> px;
    DWORD at(int x, int y) const { return px[(size_t)y * w + x]; }
    // The colour of a pixel, 0xRRGGBB.
    DWORD rgb(int x, int y) const;
};
// A test pattern with runs and edges at the depth (and a palette of distinct colours below 16
// bits), seeded so that images differ.
KvImage kvimage_pattern(int w, int h, int bits, unsigned seed = 1);

// ---- Windows and OS/2 bitmaps ----
struct KvBmpOptions {
    bool core = false;        // the OS/2 12-byte core header
    bool top_down = false;    // a negative height, rows top row first
    DWORD compression = 0;    // 1 RLE8, 2 RLE4 (encoded from the pixels)
    DWORD colours_used = 0;   // the header's colours used (0: the whole palette)
    DWORD header_size = 40;   // 108 or 124: a V4 or V5 header (the extra fields 0)
};
// A bitmap file. Marks: "file_header", "off_bits" (the pixel offset field), "info", "width",
// "height", "bits", "compression", "colours_used", "palette", "pixels", "end".
KvRec kvbmp_write(const KvImage& im, const KvBmpOptions& o = {});
// The pixel rows of an image as a bitmap file holds them (bottom row first unless top_down),
// uncompressed or run-length encoded; a 16-bit pixel is 5-5-5 from the 0xRRGGBB value.
std::vector<BYTE> kvbmp_rows(const KvImage& im, const KvBmpOptions& o);

// ---- icons and cursors ----
// An icon or cursor file of images, each with a mask of 1 where the pixel is transparent
// (masks[i] empty: none set). Marks: "count", "entry<i>", "offset<i>", "image<i>", "mask<i>".
KvRec kvico_write(const std::vector<KvImage>& images,
                  const std::vector<std::vector<bool>>& masks = {}, bool cursor = false);

// ---- containers ----
// A Corel Draw 2.x file with a 1-bit preview record (its sizes one larger than the image).
// Marks: "pointer", "record", "pixels".
KvRec kvcorel2_write(const KvImage& bilevel);
// A Corel Draw 3.0 RIFF file with the bitmap file of the image in the "imhd" chunk of its "page"
// list, after chunks the walk skips. Marks: "riff", "page", "imhd", "bitmap".
KvRec kvcorel3_write(const KvImage& im);
// A Corel Draw 4.0 or 5.0 file: its info header at 34, palette and pixels after it.
KvRec kvcorel45_write(const KvImage& im, bool five);
// A Word for Windows picture: a 1-bit picture record at 14 with the pixels behind it. Marks:
// "record", "pixels".
KvRec kvwordpic_write(const KvImage& bilevel);
// A Windows metafile with a few records and then one of the function given (0x0940, 0x0B41 or
// 0x0F43) that holds the image as a DIB. Marks: "header", "record<i>", "dib".
KvRec kvwmf_write(const KvImage& im, WORD function);

// ---- TIFF ----
struct KvTiffOptions {
    bool big = false;               // "MM", big-endian
    int rows_per_strip = 0;         // 0: no RowsPerStrip tag (one strip)
    bool byte_counts = true;        // false: no StripByteCounts tag
    std::vector<KvImage> sub_ifds;  // images of the first directory's SubIFDs
    bool eps = false;               // inside a DOS EPS file, the TIFF at the offset of byte 20
    WORD compression = 1;           // 5: LZW of literal codes only; 32773: PackBits literal runs
    DWORD t4options = 0;            // compression 3: bit 0, odd rows two-dimensional behind a tag bit
};
// A TIFF file of images (uncompressed, or strips coded simply as the options ask), one directory each in a chain: palette images (1, 4 and 8
// bits) with a ColorMap, 24-bit images as RGB; compressions 2, 3 and 4 code 1-bit images as
// CCITT strips with WhiteIsZero (index 1 black) and no ColorMap; the SubIFDs' directories follow the chain. Marks:
// "ifd<i>" (the directory of image i; the SubIFDs' after the chain's), "next<i>" (its
// next-directory field), "value<i>_<tag>" (the value field of a tag's entry), "strips<i>".
KvRec kvtiff_write(const std::vector<KvImage>& images, const KvTiffOptions& o = {});
