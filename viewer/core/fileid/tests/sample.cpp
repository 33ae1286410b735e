// The sample-file notation of the identification tests.
#include "sample.h"
#include <cstdlib>

// Lays the pieces one after another into a single zero-filled buffer that grows on demand, so size
// is only a minimum length and a later piece overwrites an earlier one where they overlap.
std::vector<BYTE> sample(const std::string& pieces, size_t size) {
    std::vector<BYTE> out(size, 0);
    size_t i = 0;
    while (i < pieces.size()) {
        // The cut is made before quotes are looked at, so quoted text cannot hold a '|'.
        size_t end = pieces.find('|', i);
        if (end == std::string::npos) end = pieces.size();
        std::string piece = pieces.substr(i, end - i);
        size_t colon = piece.find(':');
        // Offsets are decimal, while the bytes after the colon are hex.
        size_t at = strtoul(piece.substr(0, colon).c_str(), nullptr, 10);
        size_t k = colon + 1;
        while (k < piece.size()) {
            if (piece[k] == ' ') {
                ++k;
            } else if (piece[k] == '\'') {
                size_t close = piece.find('\'', k + 1);
                for (size_t c = k + 1; c < close; ++c) {
                    if (out.size() <= at) out.resize(at + 1);
                    out[at++] = (BYTE)piece[c];
                }
                k = close + 1;
            } else {
                // Growing zero-fills the gap: in "0:31 BE 00|96:00" the buffer goes from 3 bytes
                // to 97.
                if (out.size() <= at) out.resize(at + 1);
                out[at++] = (BYTE)strtoul(piece.substr(k, 2).c_str(), nullptr, 16);
                k += 2;
            }
        }
        i = end + 1;
    }
    return out;
}
