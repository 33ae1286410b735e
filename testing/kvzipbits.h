// Test helper: what the ZIP writer's compressors share: a bit writer that puts bits into bytes
// least significant first (codes of a prefix code most significant bit first), a match finder
// over a sliding window, and the prefix codes made from bit lengths.
#pragma once

#include <vector>
#include <w16/types.h>

// Bits into bytes, the first bit in the lowest place.
struct KvBitWriter {
    std::vector<BYTE> out;
    unsigned long long acc = 0;
    int bits = 0;
    // The low n bits of v (n at most 32), lowest first.
    void put(unsigned long v, int n) {
        acc |= (unsigned long long)(v & ((n < 32 ? 1ul << n : 0ul) - 1ul)) << bits;
        bits += n;
        while (bits >= 8) {
            out.push_back((BYTE)acc);
            acc >>= 8;
            bits -= 8;
        }
    }
    // A code of n bits, its highest bit first.
    void put_code(unsigned long code, int n) {
        unsigned long r = 0;
        for (int i = 0; i < n; ++i) r |= ((code >> i) & 1ul) << (n - 1 - i);
        put(r, n);
    }
    // Fills the last byte with zero bits.
    void align() {
        if (bits) put(0, 8 - bits);
    }
    std::vector<BYTE> done() {
        align();
        return out;
    }
};

// The longest match for position i of data within the window (distance at most window, length
// from min_len to max_len); length 0 when there is none. Hash chains over three bytes, probed at
// most 256 deep.
struct KvMatcher {
    const std::vector<BYTE>& data;
    size_t window;
    std::vector<long> head, prev;
    size_t inserted = 0;
    KvMatcher(const std::vector<BYTE>& d, size_t w);
    // Finds the match at i (every position below i is inserted first).
    void find(size_t i, int min_len, int max_len, int* length, int* distance);
};

// Codes for bit lengths: canonical (shorter codes first, then by symbol), as deflate has them.
std::vector<unsigned long> kvzip_canonical_codes(const std::vector<int>& lengths);
