// Test helper of the engine test kits: a chunk's bytes as a global block, and little-endian
// words and dwords appended to a record being built.
#pragma once

#include <cstring>
#include <vector>
#include <w16/kernel.h>

// A movable block of size bytes (at least 1) holding the bytes (cut to size, zeros after them).
inline HGLOBAL kvblock_of(const std::vector<BYTE>& bytes, DWORD size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    LPBYTE p = (LPBYTE)GlobalLock(h);
    if (!bytes.empty()) memcpy(p, bytes.data(), bytes.size() < size ? bytes.size() : size);
    GlobalUnlock(h);
    return h;
}

inline void kvblock_put16(std::vector<BYTE>& v, DWORD x) {
    v.push_back((BYTE)x);
    v.push_back((BYTE)(x >> 8));
}

inline void kvblock_put32(std::vector<BYTE>& v, DWORD x) {
    kvblock_put16(v, (WORD)x);
    kvblock_put16(v, (WORD)(x >> 16));
}
