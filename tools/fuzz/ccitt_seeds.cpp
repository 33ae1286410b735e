// Writes the seeds of the CCITT fuzz driver into a directory: patterns coded by the test kit's
// CCITT writer in every coding, behind the driver's four-byte header.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "kvccitt.h"
#include "kvfixture.h"
#include "kvraster.h"

namespace {

// A bilevel pattern as bit rows.
std::vector<BYTE> pattern(int w, int h, unsigned seed) {
    KvImage im = kvimage_pattern(w, h, 1, seed);
    size_t bytes = ((size_t)w + 7) / 8;
    std::vector<BYTE> rows(bytes * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (im.at(x, y) & 1) rows[y * bytes + x / 8] |= (BYTE)(0x80 >> (x % 8));
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: ccitt_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    struct Seed {
        const char* name;
        int w, h;
        KvCcittOptions o;
    };
    const Seed seeds[] = {
        {"mh", 93, 20, {KVCCITT_MH}},
        {"g3", 77, 20, {KVCCITT_G3, false, true}},
        {"g3_mixed", 130, 24, {KVCCITT_G3, true, true}},
        {"g4", 61, 30, {KVCCITT_G4}},
        {"g4_wide", 2700, 6, {KVCCITT_G4}},
        {"g3_wide", 2000, 6, {KVCCITT_G3}},
    };
    unsigned seed = 1;
    for (const Seed& s : seeds) {
        std::vector<BYTE> coded = kvccitt_encode(pattern(s.w, s.h, seed++), s.w, s.h, s.o);
        std::vector<BYTE> file = {(BYTE)(s.o.coding | (s.o.mixed ? 0x80 : 0)), (BYTE)s.w,
                                  (BYTE)(s.w >> 8), (BYTE)s.h};
        file.insert(file.end(), coded.begin(), coded.end());
        kvfixture_save(dir, s.name, file);
    }
    return 0;
}
