// Writes the drawings of the drawing benchmark with the test kit's writers:
//   drawing_gen drw OUT N    a Micrografx drawing of N objects (rectangles, ellipses, polygons and
//                            text runs under 17 fonts), run-length packed
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include "drw_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 4 || strcmp(argv[1], "drw") != 0) {
        fprintf(stderr, "usage: drawing_gen drw OUT N\n");
        return 2;
    }
    std::vector<BYTE> b = drw_long_drawing(atoi(argv[3]));
    std::ofstream f(argv[2], std::ios::binary);
    f.write((const char*)b.data(), (std::streamsize)b.size());
    return f ? 0 : 1;
}
