// Writes the seeds of the Quattro Pro LZW fuzz driver into a directory: bytes of several kinds
// (noise, runs, text) coded by the test kit's TIFF LZW writer with and without clear codes,
// behind the driver's output size.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "kvfixture.h"
#include "kvrasterwriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: qpwlzw_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    std::vector<BYTE> noise(6000), runs(4695), text;
    DWORD x = 12345;
    for (BYTE& b : noise) b = (BYTE)((x = x * 1103515245u + 12345u) >> 16);
    for (size_t i = 0; i < runs.size(); ++i) runs[i] = (BYTE)(i / 300);
    const std::string words = "Revenue by region, first quarter; ";
    while (text.size() < 4695) text.insert(text.end(), words.begin(), words.end());
    struct Seed {
        const char* name;
        const std::vector<BYTE>& bytes;
        bool clears;
        DWORD cap;
    } seeds[] = {
        {"noise", noise, true, 6000},        {"noise_full", noise, false, 6000},
        {"runs", runs, true, 4695},          {"text", text, true, 4695},
        {"text_short_out", text, true, 100},
    };
    for (const Seed& s : seeds) {
        std::vector<BYTE> in = {(BYTE)s.cap, (BYTE)(s.cap >> 8)};
        std::vector<BYTE> codes = kvtiff_lzw(s.bytes, s.clears);
        in.insert(in.end(), codes.begin(), codes.end());
        kvfixture_save(dir, s.name, in);
    }
    return 0;
}
