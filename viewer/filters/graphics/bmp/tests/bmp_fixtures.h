// The bitmap filter's fixture files: bitmaps of every depth, coding and header form, icons and
// cursors, and every container, each with the images it must show; and the damaged copies named
// for the fault each makes. Shared by the filter's tests, its fuzz seeds and the damaged-file
// sweep.
#pragma once

#include <vector>
#include <kvfixture.h>
#include <kvraster.h>
#include <so_bitmap.h>

struct BmpCase {
    const char* name;
    WORD id;
    KvRec file;
    std::vector<KvImage> images; // what each section shows, top row first
    WORD flags;                  // the header flags of the first section
};

// Every valid case.
const std::vector<BmpCase>& bmp_cases();
// An image as a 1-bit picture record delivers it: black and white.
KvImage bmp_bilevel(int w, int h, unsigned seed);

// The harness's lists: every fixture file with its damaged copies, and the inputs that once broke
// the filter.
std::vector<KvFixture> ks89bmp_fixtures();
std::vector<KvFixture> ks89bmp_crashers();
