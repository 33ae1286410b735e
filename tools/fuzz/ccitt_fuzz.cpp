// libFuzzer driver of the CCITT decoders: an input is a coding (2 Modified Huffman, 3 Group 3,
// 4 Group 4, bit 7 a tag bit per Group 3 row), a width (16 bits), a row count, then the strip;
// the strip is copied into a block of exactly its length, and rows are decoded from it one after
// another as the TIFF filter decodes them, each against the row before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <ccitt.h>

namespace {

struct Tables {
    BYTE white[CCITT_LOOKUP_SIZE], black[CCITT_LOOKUP_SIZE];
    Tables() {
        CCITTBUILDTABLE(CCITT_CODES, ccitt_white_codes, ccitt_white_lengths, CCITT_LOOKUP_BITS,
                        white);
        CCITTBUILDTABLE(CCITT_CODES, ccitt_black_codes, ccitt_black_lengths, CCITT_LOOKUP_BITS,
                        black);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tables tables;
    if (size < 4) return 0;
    int coding = data[0] & 7;
    bool mixed = data[0] & 0x80;
    DWORD width = (DWORD)data[1] | (DWORD)data[2] << 8;
    DWORD rows = data[3];
    if (!width || width > 20000) return 0;
    size_t n = size - 4;
    BYTE* strip = (BYTE*)malloc(n ? n : 1);
    if (n) memcpy(strip, data + 4, n);
    DWORD bytes = (width + 7) / 8;
    std::vector<BYTE> row(bytes), reference(bytes);
    CCITTTABLES t{ccitt_white_lengths, ccitt_black_lengths, tables.white, tables.black};
    CCITTPOS pos{strip, (DWORD)n, 0, 0};
    WORD end = 0;
    for (DWORD r = 0; r < rows && !end && pos.at < pos.size; ++r) {
        reference = row;
        memset(row.data(), 0, bytes);
        bool two = coding == 4;
        if (coding == 3) {
            if (!CCITTFINDEOL(&pos, pos.size - pos.at)) break;
            if (mixed && pos.at < pos.size) {
                two = !((pos.data[pos.at] >> (7 - pos.bit)) & 1);
                if (++pos.bit == 8) pos.bit = 0, ++pos.at;
            }
        }
        if (pos.at >= pos.size) break;
        int result = two ? CCITT2DLINE(&t, &pos, row.data(), reference.data(), width, &end)
                         : CCITT1DLINE(&t, &pos, row.data(), width);
        if (coding == 2 && !result && pos.bit) pos.bit = 0, ++pos.at;
        if (coding == 2 && result) break; // the same place again: nothing new to decode
    }
    free(strip);
    return 0;
}
