// The PCX filter's fixture files: PCX images of every depth, plane count and palette kind, DCX
// files of several pages and Ami Pro snapshots, each with the images it must show; and the damaged
// copies named for the fault each makes. Shared by the filter's tests, its fuzz seeds and the
// damaged-file sweep.
#pragma once

#include <vector>
#include <kvfixture.h>
#include <kvrasterwriter.h>
#include <so_bitmap.h>

struct PcxCase {
    const char* name;
    WORD id;
    KvRec file;
    std::vector<KvImage> images; // what each section shows, top row first
    WORD flags;                  // the header flags of the first section
};

const std::vector<PcxCase>& pcx_cases();
// The fixed palettes by the filter's rules: the 16 colours of version 3 files and 4-plane
// snapshots, the 8 colours of 3-plane 1-bit images, the 256 colours of 8-bit snapshots.
std::vector<DWORD> pcx_fixed16();
std::vector<DWORD> pcx_fixed8();
std::vector<DWORD> pcx_cube();

std::vector<KvFixture> ks89pcx_fixtures();
std::vector<KvFixture> ks89pcx_crashers();
