// The Targa filter's fixture files: every image type, depth and packet case, each with the image
// it must show; and the damaged copies named for the fault each makes. Shared by the filter's
// tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <vector>
#include <kvfixture.h>
#include <kvrasterwriter.h>
#include <so_bitmap.h>

struct TgaCase {
    const char* name;
    KvRec file;
    KvImage image; // what the section shows, top row first
    WORD flags;    // the header flags
};

// Every valid case.
const std::vector<TgaCase>& tga_cases();
// A grey image of 8 bits as the chunker's grey ramp shows it.
KvImage tga_grey(int w, int h, unsigned seed);

std::vector<KvFixture> ks89tga_fixtures();
std::vector<KvFixture> ks89tga_crashers();
