// Writes the sample Freelance presentation kvxview shows as pages: LUMIVEX.PRE, numbered bullets
// on a master page, shapes and paths, and a turned text block. Written with the project's
// Freelance writer into the directory given; the file kept in the repository is its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "kvflwwriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_flw DIRECTORY\n");
        return 2;
    }
    std::vector<BYTE> bytes = kvflw_write(kvflw_sample());
    std::ofstream f(std::string(argv[1]) + "/LUMIVEX.PRE", std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    if (!f) {
        fprintf(stderr, "lumivex_flw: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
