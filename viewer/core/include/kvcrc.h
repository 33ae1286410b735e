// The CRC-32 of ZIP archives (the reflected polynomial 0xEDB88320, started and ended with all bits
// set), computed eight bytes a step through tables made on first use: what the archive filter
// checks every extracted member against and what the test writers of archives store.
#pragma once

#include <cstddef>
#include <w16/types.h>

// The eight tables of the eight-byte step: table 0 is the byte-at-a-time table.
struct KvCrcTables {
    DWORD t[8][256];
    KvCrcTables() {
        for (DWORD i = 0; i < 256; ++i) {
            DWORD c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (DWORD i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

inline const KvCrcTables& kv_crc_tables() {
    static const KvCrcTables tables;
    return tables;
}

// Carries a running CRC over n more bytes; start with 0, the value of no bytes.
inline DWORD kv_crc32(DWORD crc, const BYTE* p, size_t n) {
    const KvCrcTables& c = kv_crc_tables();
    crc = ~crc;
    for (; n >= 8; n -= 8, p += 8) {
        DWORD lo = crc ^ ((DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24);
        DWORD hi = (DWORD)p[4] | (DWORD)p[5] << 8 | (DWORD)p[6] << 16 | (DWORD)p[7] << 24;
        crc = c.t[7][lo & 0xFF] ^ c.t[6][(lo >> 8) & 0xFF] ^ c.t[5][(lo >> 16) & 0xFF] ^
              c.t[4][lo >> 24] ^ c.t[3][hi & 0xFF] ^ c.t[2][(hi >> 8) & 0xFF] ^
              c.t[1][(hi >> 16) & 0xFF] ^ c.t[0][hi >> 24];
    }
    while (n--) crc = c.t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
