// What the bitmap engine's unit tests share: images of known pixels, a display of the engine
// over a store of them, and the comparison of what the display shows with what it should.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "bmp_private.h"
#include "destore.h"

// A test image: every pixel a function of x and y, at a depth (24 bits: an RGB mixture; below:
// an index into a palette of distinct colours).
DeBitmap bmp_test_image(WORD w, WORD h, WORD bits, WORD rows_per_chunk = 0, WORD tile_width = 0,
                        WORD flags = SOBMF_BOTTOMUP);

// A display of the bitmap engine over a store, at a window size and size mode.
struct BmpView {
    DeStore store;
    DeHost host;
    BmpView(const DeBitmap& image, int w, int h, DWORD size_mode = BMPSIZE_ORIGINAL);
    ~BmpView();
    LPDEBMPBLOCK b() { return host.as<DEBMPBLOCK>(); }
    // The tiles that hold a bitmap.
    int bitmaps();
};

// The first pixel (x, y) of the display that differs from want(x, y) within a rectangle, as
// "at x,y: expected RRGGBB, got RRGGBB", or "" when all agree.
std::string bmp_first_difference(const std::vector<uint32_t>& px, int width, RECT area,
                                 const std::function<DWORD(int, int)>& want);
