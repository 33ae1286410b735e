// The input of the vector engine's fuzz driver: a vector header, then items, each its id (two
// bytes), its data length (one byte) and that many data bytes (cut where the input ends); an id
// of FFFF starts the next chunk. The items are as hostile as the input makes them: short data,
// begin and end records out of balance, groups nested deep.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>
#include "vecdoc.h"

#define MET_INPUT_NEXTCHUNK 0xFFFF

struct MetInput {
    SOVECTORHEADER header;
    std::vector<VecItems> chunks;
};

// Reads the input; at most most_chunks chunks of most_items items each.
inline MetInput met_input_read(const uint8_t* data, size_t size, size_t most_chunks,
                               size_t most_items) {
    MetInput in{};
    in.header = {SOVECTORHEADER_SIZE, 0, 0, 1000, 1000, 1000, 1000, 0, 0x00FFFFFF};
    if (size >= SOVECTORHEADER_SIZE) {
        memcpy(&in.header, data, SOVECTORHEADER_SIZE);
        in.header.wSize = SOVECTORHEADER_SIZE;
        data += SOVECTORHEADER_SIZE;
        size -= SOVECTORHEADER_SIZE;
    }
    in.chunks.emplace_back();
    size_t items = 0;
    while (size >= 3) {
        WORD id = (WORD)(data[0] | data[1] << 8);
        size_t len = data[2];
        data += 3, size -= 3;
        if (id == MET_INPUT_NEXTCHUNK) {
            if (in.chunks.size() == most_chunks) break;
            in.chunks.emplace_back();
            items = 0;
            continue;
        }
        if (len > size) len = size;
        if (items++ < most_items) in.chunks.back().item(id, std::vector<BYTE>(data, data + len));
        data += len, size -= len;
    }
    for (VecItems& c : in.chunks) c.end();
    return in;
}

// Writes an input of a header and chunks of items (as VecItems wrote them, without their end).
inline std::vector<BYTE> met_input_write(const SOVECTORHEADER& h,
                                         const std::vector<VecItems>& chunks) {
    std::vector<BYTE> out((const BYTE*)&h, (const BYTE*)&h + SOVECTORHEADER_SIZE);
    for (size_t c = 0; c < chunks.size(); ++c) {
        if (c) out.insert(out.end(), {0xFF, 0xFF, 0});
        const std::vector<BYTE>& b = chunks[c].b;
        for (size_t at = 0; at + 4 <= b.size();) {
            WORD len = (WORD)(b[at + 2] | b[at + 3] << 8);
            WORD n = len > 255 ? 255 : len;
            out.insert(out.end(), {b[at], b[at + 1], (BYTE)n});
            out.insert(out.end(), b.begin() + (long)at + 4, b.begin() + (long)(at + 4 + n));
            at += 4 + (size_t)len;
        }
    }
    return out;
}
