// Fields of byte-exact data: the words and double words that files, chunks, option blocks, list
// headers and rule tables carry, little-endian unless a format says otherwise, read and written a
// byte at a time so that no structure is ever overlaid on the bytes.
#pragma once

#include <w16/types.h>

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
