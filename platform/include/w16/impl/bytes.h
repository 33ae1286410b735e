// Little-endian words and dwords in byte arrays, as records that leave memory keep them: the
// readers and writers every part of w16 that walks such bytes shares.
#pragma once

#include <cstdint>

namespace w16 {

inline uint16_t get_word(const uint8_t* p) {
    return (uint16_t)(p[0] | p[1] << 8);
}

inline uint32_t get_dword(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline void put_word(uint8_t* p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

inline void put_dword(uint8_t* p, uint32_t v) {
    put_word(p, (uint16_t)v);
    put_word(p + 2, (uint16_t)(v >> 16));
}

} // namespace w16
