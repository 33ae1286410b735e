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

// The first pixel of a section that differs from an image (its colours through its palette), as
// "section s at x,y: expected RRGGBB, got RRGGBB", or "" when the section shows the image.
struct KvImage;
std::string chbitmap_differs(ChDoc& d, WORD section, const KvImage& im);
// The same against 8-bit RGB rows, top row first, as a tool decodes them.
std::string chbitmap_differs_rgb(ChDoc& d, WORD section, const std::vector<BYTE>& rgb);

// Raster tools at test time: a shell command run quietly (its status), and what ImageMagick
// decodes of a file (a frame of it with [N]) as 8-bit RGB rows, empty when it cannot.
int chbitmap_run(const std::string& cmd);
std::vector<BYTE> chbitmap_tool_rgb(const std::string& path);
std::vector<BYTE> chbitmap_read_file(const std::string& path);

// A raster fixture checked whole: the file opens through the filter as id, shows each image in
// its own section in order (the first with the header flags given), and every chunk rebuilds
// byte for byte; "" when all holds, else what failed first.
std::string chbitmap_fixture_check(const std::string& filter, const std::vector<BYTE>& file,
                                   WORD id, const std::vector<KvImage>& images, WORD flags);

// A file's calls through a filter under the trace sink, over a memory object (sotrace_file).
struct SoFileTrace;
SoFileTrace chbitmap_trace(const std::string& filter, const std::vector<BYTE>& file, WORD id);
// A picture the raster tools start from, written as a PPM file at a host path: a gradient,
// swirled and reduced to a number of colours. "" when ImageMagick cannot make it.
std::string chbitmap_tool_picture(const std::string& path, int w, int h, int colours);
