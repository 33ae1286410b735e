// The TIFF filter's fixture files: uncompressed palette, bilevel and RGB images in one strip or
// many, either byte order, without StripByteCounts, in chains, with SubIFDs and inside an EPS
// file, each with the images it must show in order; and the damaged copies named for the fault
// each makes. Shared by the filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <vector>
#include <kvfixture.h>
#include <kvraster.h>
#include <so_bitmap.h>

struct TifCase {
    const char* name;
    WORD id;
    KvRec file;
    std::vector<KvImage> images; // what each section shows, in order
    WORD flags;                  // the header flags of the first section
};

const std::vector<TifCase>& tif_cases();

// A JPEG fixture: a JFIF file (1535) or a compression 6 TIFF (1501), and the JFIF stream its
// picture is decoded from (empty: the file itself).
struct TifJpegCase {
    const char* name;
    WORD id;
    KvRec file;
    KvRec stream;
};
const std::vector<TifJpegCase>& tif_jpeg_cases();
// The JPEG fixtures and their damaged copies.
void add_jpeg_fixtures(std::vector<KvFixture>* out);

std::vector<KvFixture> ks89tif6_fixtures();
std::vector<KvFixture> ks89tif6_crashers();
