// Fields of byte-exact data: the words and double words that files, chunks, option blocks, list
// headers and rule tables carry, little-endian unless a format says otherwise, read and written a
// byte at a time so that no structure is ever overlaid on the bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <w16/types.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The word at p, low byte first.
constexpr WORD kv_get16(const BYTE* p) {
    return (WORD)(p[0] | (p[1] << 8));
}

// The double word at p, low word first.
constexpr DWORD kv_get32(const BYTE* p) {
    return (DWORD)kv_get16(p) | ((DWORD)kv_get16(p + 2) << 16);
}

// The word at p, high byte first.
constexpr WORD kv_get16be(const BYTE* p) {
    return (WORD)(p[0] << 8 | p[1]);
}

// The double word at p, high word first.
constexpr DWORD kv_get32be(const BYTE* p) {
    return (DWORD)kv_get16be(p) << 16 | kv_get16be(p + 2);
}

// Stores v at p, low byte first.
inline void kv_put16(BYTE* p, WORD v) {
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}

// Stores v at p, low word first.
inline void kv_put32(BYTE* p, DWORD v) {
    kv_put16(p, (WORD)v);
    kv_put16(p + 2, (WORD)(v >> 16));
}

// Eight bytes at p as one 64-bit word, the byte at p lowest, for the scans below that look at
// eight bytes together.
inline uint64_t kv_load8(const BYTE* p) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the scans take the byte at p lowest");
    uint64_t x;
    memcpy(&x, p, 8);
    return x;
}

// Of eight bytes loaded by kv_load8, the high bit of each byte below 0x20 (a control character),
// and of each that is no printable ASCII character (below 0x20, or above 0x7E). A borrow or carry
// only runs upward from a byte that is itself such a byte, so only the lowest bit set is exact:
// kv_first8 of it is the first such byte, and a zero answer says there is none.
constexpr uint64_t kv_controls8(uint64_t x) {
    return (x - 0x2020202020202020ull) & ~x & 0x8080808080808080ull;
}
constexpr uint64_t kv_unprintable8(uint64_t x) {
    return ((x - 0x2020202020202020ull) | (x + 0x0101010101010101ull) | x) & 0x8080808080808080ull;
}

// The place (0 to 7) of the byte whose high bit is the lowest set in a non-zero answer above.
constexpr unsigned kv_first8(uint64_t stop) {
    return (unsigned)__builtin_ctzll(stop) / 8;
}

// Of the sixteen bytes at p, bit i set when byte i is no printable ASCII character (below 0x20,
// or above 0x7E); every bit is exact.
inline unsigned kv_unprintable16(const BYTE* p) {
#if defined(__SSE2__)
    __m128i v = _mm_loadu_si128((const __m128i*)p);
    // Taken as signed, the bytes from 0x80 up are below 0x20 as well.
    __m128i ok = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                               _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
    return ~(unsigned)_mm_movemask_epi8(ok) & 0xFFFFu;
#else
    unsigned odd = 0;
    for (unsigned i = 0; i < 16; ++i) odd |= (unsigned)(p[i] < 0x20 || p[i] > 0x7E) << i;
    return odd;
#endif
}
