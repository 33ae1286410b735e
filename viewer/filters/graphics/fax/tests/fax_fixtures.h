// The raw fax filter's fixture files: pages of 1728, 2048 and 2432 pixels coded by the test kit's
// CCITT writer (bits least significant first, six end-of-line codes after the last row), a file
// of two pages, a page behind damaged rows, each with the image it must show; and the damaged
// copies named for the fault each makes. Shared by the filter's tests, its fuzz seeds and the
// damaged-file sweep.
#pragma once

#include <vector>
#include <kvfixture.h>
#include <kvraster.h>

struct FaxCase {
    const char* name;
    std::vector<BYTE> file;
    KvImage image;
};

const std::vector<FaxCase>& fax_cases();
// A page's rows as a raw fax file holds them, with or without the six closing codes.
std::vector<BYTE> fax_page(const KvImage& im, bool rtc = true);
// A bilevel pattern, index 1 black.
KvImage fax_image(int w, int h, unsigned seed);

std::vector<KvFixture> ks89fax_fixtures();
std::vector<KvFixture> ks89fax_crashers();
