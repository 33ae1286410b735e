// Test helper: a picture compared with its reviewed golden PNG in the source tree. What may differ
// is measured against the ink of the two pictures, so a missing line of text fails however small
// it is beside the page. W16_UPDATE_GOLDEN=1 writes the golden file afresh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A picture as 0x00RRGGBB pixels, row by row.
struct KvPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// Reads a PNG (any colour type) into a picture; false when it cannot be read.
bool kvgolden_read(const std::string& path, KvPicture* pic);
// The top left w x h pixels of a picture (as much of them as it has): a window's picture less
// what stands right of and below its drawing, such as scroll bars.
KvPicture kvgolden_crop(const KvPicture& p, int w, int h);
// The box of the pixels of a picture that differ from its top left pixel: left, top, right,
// bottom (exclusive); all 0 for a picture of one colour.
std::array<int, 4> kvgolden_ink_box(const KvPicture& p);
// Writes a picture as an RGB PNG; false when it cannot be written.
bool kvgolden_write(const std::string& path, const KvPicture& pic);

// The ink of a picture: pixels that are not background, where background is white, the colour
// of most pixels of want, and the inside of any area of one colour (a pixel whose eight
// neighbours share its colour). Counted over both pictures.
size_t kvgolden_ink(const KvPicture& got, const KvPicture& want);

// Compares two pictures of one size: a pixel differs when one of its channels is off by more
// than level (glyph edges may shift a little between font builds), and at most fraction of the
// ink may differ. Answers an empty text when they agree, else what differs.
std::string kvgolden_diff(const KvPicture& got, const KvPicture& want, int level = 64,
                          double fraction = 0.01);
// Compares pictures drawn by two renderers, which may place an edge a pixel apart: a pixel
// differs when no pixel of the other picture within one pixel of it (a 1-pixel dilation) is within
// level of it, taken both ways; at most fraction of the ink may differ. Answers an empty text when
// they agree, else what differs.
std::string kvgolden_diff_near(const KvPicture& got, const KvPicture& want, int level = 64,
                               double fraction = 0.05);
// The same for the PNG at out and the golden file at a path relative to the source tree.
std::string kvgolden_compare(const std::string& out, const std::string& golden, int level = 64,
                             double fraction = 0.01);
