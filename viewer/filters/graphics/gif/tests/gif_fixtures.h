// The GIF filter's fixture files: images of every table size, interlaced and not, several images
// with local tables, files without a global table or any table, frames outside the screen, LZW data
// without clear codes or ending early; each with the images it must show; and the damaged copies
// named for the fault each makes. Shared by the filter's tests, its fuzz seeds and the
// damaged-file sweep.
#pragma once

#include <vector>
#include <kvfixture.h>
#include <kvrasterwriter.h>
#include <so_bitmap.h>

struct GifCase {
    const char* name;
    KvRec file;
    std::vector<KvImage> images; // what each section shows, top row first
};

const std::vector<GifCase>& gif_cases();
// An image of index pixels below n colours, its palette of n distinct colours.
KvImage gif_image(int w, int h, DWORD n, unsigned seed);

std::vector<KvFixture> ks89gif_fixtures();
std::vector<KvFixture> ks89gif_crashers();
