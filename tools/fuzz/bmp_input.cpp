// The bitmap engine fuzz driver's input, read and written.
#include "bmp_input.h"
#include <cstring>

// Every length is clipped to the bytes left before use, so size - at cannot wrap and a short tail
// ends the loop without failing. Entries and chunks are appended in pairs, index for index, so out
// must come in empty.
bool bmp_input_read(const BYTE* data, size_t size, size_t most, BmpInput* out) {
    size_t at = SOBITMAPHEADER_SIZE + 1;
    if (size < at + 2) return false;
    memcpy(out->header, data, SOBITMAPHEADER_SIZE);
    out->actions = data[SOBITMAPHEADER_SIZE];
    out->palette_count = (WORD)(data[at] | data[at + 1] << 8);
    at += 2;
    size_t pal = (size_t)out->palette_count * SOPAL_ENTRY;
    // palette_count keeps the declared number: 256 entries with 100 bytes left give a 100-byte
    // palette and no chunks.
    if (pal > size - at) pal = size - at;
    out->palette.assign(data + at, data + at + pal);
    at += pal;
    while (out->entries.size() < most && size - at >= sizeof(CHCHUNKENTRY) + 2) {
        CHCHUNKENTRY e;
        memcpy(&e, data + at, sizeof e);
        at += sizeof e;
        size_t n = data[at] | data[at + 1] << 8;
        at += 2;
        if (n > size - at) n = size - at;
        out->entries.push_back(e);
        out->chunks.emplace_back(data + at, data + at + n);
        at += n;
    }
    return true;
}

// The result reads back as the same section only if palette holds exactly palette_count entries,
// since the reader finds the first chunk by that count.
std::vector<BYTE> bmp_input_write(const BmpInput& in) {
    std::vector<BYTE> out(in.header, in.header + SOBITMAPHEADER_SIZE);
    out.push_back(in.actions);
    out.push_back((BYTE)in.palette_count);
    out.push_back((BYTE)(in.palette_count >> 8));
    out.insert(out.end(), in.palette.begin(), in.palette.end());
    for (size_t i = 0; i < in.entries.size(); ++i) {
        const BYTE* e = (const BYTE*)&in.entries[i];
        out.insert(out.end(), e, e + sizeof(CHCHUNKENTRY));
        // The length field has two bytes, so a longer chunk is cut to 65535 bytes to match it.
        size_t n = in.chunks[i].size() < 0xFFFF ? in.chunks[i].size() : 0xFFFF;
        out.push_back((BYTE)n);
        out.push_back((BYTE)(n >> 8));
        out.insert(out.end(), in.chunks[i].begin(), in.chunks[i].begin() + (long)n);
    }
    return out;
}
