// Test helper: writers of the Targa, PCX, DCX, Ami Pro snapshot and GIF files that the raster
// filters' tests need beyond what the Debian tools write: every image type and depth, run-length
// packets that run across rows, chosen headers and palettes, DCX page tables, and GIF blocks with
// an LZW encoder that can leave out its clear codes. Each writer answers a record builder whose
// named offsets are the layout that damage rows aim at.
#pragma once

#include <vector>
#include "kvraster.h"
#include "kvrec.h"

// ---- Targa ----
struct KvTgaOptions {
    int type = 2;                 // 1, 2, 3 stored; 9, 10, 11 run-length coded
    int depth = 0;                // pixel depth; 0: 8 for index and grey images, 24 for true colour
    bool top_left = false;        // descriptor bit 5: the top row first
    int map_first = 0;            // the colour map's first index
    int map_bits = 24;            // colour-map entry size: 15, 16, 24 or 32
    bool true_colour_map = false; // a colour map (the image's palette) before true-colour pixels
    int id_len = 0;               // bytes of the identification field
    bool rows_apart = false;      // packets end at every row end (else they run across rows)
};
// A Targa file of an image: index images take its palette from the map's first index on as the
// colour map, grey images their pixel values, true-colour images their 0xRRGGBB
// pixels (at 15 or 16 bits the top five bits of each channel). Marks: "header", "type",
// "map_first", "map_len", "map_bits", "width", "height", "depth", "descriptor", "id", "map",
// "pixels", "end".
KvRec kvtga_write(const KvImage& im, const KvTgaOptions& o = {});
// The 8-bit value a Targa reader makes of a 5-bit channel: v x 255 / 31.
inline DWORD kvtga_five(DWORD v) {
    return v * 255 / 31;
}
// An image with each channel of its 0xRRGGBB pixels cut to five bits and spread as a Targa reader
// spreads them.
KvImage kvtga_sixteen(const KvImage& im);

// ---- PCX, DCX and Ami Pro snapshots ----
struct KvPcxOptions {
    int version = 5;
    int bits = 8; // bits a pixel of each plane
    int planes = 1;
    int xmin = 0, ymin = 0;
    bool grey = false;   // palette information 2
    bool trailer = true; // the 256-colour palette after the rows (with its byte 12)
    int bpr = 0;         // bytes a row of a plane; 0: what the width needs, made even
};
// A PCX file of an image. Index pixels spread over the planes, plane k holding bits k x bits a
// plane and up; 24-bit pixels (8 bits x 3 planes) as red, green and blue planes. The header holds
// the first 16 palette entries. Marks: "header", "version", "bits", "xmin", "ymin", "xmax",
// "ymax", "palette16", "planes", "bpr", "palinfo", "rows", "trailer", "end".
KvRec kvpcx_write(const KvImage& im, const KvPcxOptions& o = {});
// A DCX file of pages: the identifier, the table of page offsets ended by 0, the pages. Marks:
// "table", "entry<i>" (i up to the ending 0), "page<i>", "end".
KvRec kvdcx_write(const std::vector<KvRec>& pages);
// An Ami Pro snapshot of an image: "SS", the sizes, bits a plane and planes, 8 bytes, the rows
// stored (16 bits: one plane of 5-5-5 words from 0xRRGGBB pixels). Marks: "header", "width",
// "height", "bpr", "bits", "planes", "rows", "end".
KvRec kvsnapshot_write(const KvImage& im, int bits, int planes);

// ---- GIF ----
struct KvGifFrame {
    KvImage image;          // index pixels; its palette is the local table when local is set
    bool local = false;     // a local table of the image's palette
    bool interlace = false; // rows in the four passes
    int left = 0, top = 0;
    int min_bits = 0;     // minimum code size; 0: the table's bits, at least 2
    bool clears = true;   // a clear code first and whenever the table fills; false: none
    bool end_code = true; // the end code after the pixels
    bool control = false; // a graphic-control extension before the image (first byte 0)
};
struct KvGifOptions {
    bool global = true;             // a global table of the first frame's palette
    int screen_w = 0, screen_h = 0; // 0: the first frame's size
    const char* version = "89a";
    bool comment = false; // a comment extension before the first image
};
// A GIF file of frames. Tables hold 2^bits entries for the palette's size (at least 2). Marks:
// "screen", "screen_flags", "global", "image<i>" (its separator), "width<i>", "height<i>",
// "flags<i>", "local<i>", "code_size<i>", "data<i>" (the first sub-block's size), "end<i>" (the
// terminator), "trailer", "end".
KvRec kvgif_write(const std::vector<KvGifFrame>& frames, const KvGifOptions& o = {});
// The LZW codes of pixels as GIF packs them (least significant bit first), without sub-blocks.
std::vector<BYTE> kvgif_lzw(const std::vector<BYTE>& pixels, int min_bits, bool clears,
                            bool end_code);
// The LZW codes of bytes as TIFF packs them (most significant bit first, the width growing one
// code early): a clear code first and, with clears, again when the dictionary is full; the end
// code last.
std::vector<BYTE> kvtiff_lzw(const std::vector<BYTE>& bytes, bool clears = true);
