// Writes the sample Micrografx drawing kvxview shows: LUMIVEX.DRW, the sample description of
// the drawing tests (shapes of every kind, a group, a filled path, curves, a turned rectangle and
// text in two fonts) in its run-length packed form. The file kept in the repository is its
// output.
#include <cstdio>
#include <fstream>
#include <string>
#include "kvdrwwriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_drw DIRECTORY\n");
        return 2;
    }
    std::vector<BYTE> b = kvdrw_write(kvdrawing_drw_sample());
    std::ofstream f(std::string(argv[1]) + "/LUMIVEX.DRW", std::ios::binary);
    f.write((const char*)b.data(), (std::streamsize)b.size());
    if (!f) {
        fprintf(stderr, "lumivex_drw: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
