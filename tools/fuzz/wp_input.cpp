// Reading and writing the document engine driver's input of chunks.
#include "wp_input.h"

std::vector<WpInputChunk> wp_input_read(const BYTE* data, size_t size, size_t most) {
    std::vector<WpInputChunk> out;
    size_t at = 0;
    // A chunk needs its whole three-byte header, so one or two stray bytes at the end are dropped;
    // an empty chunk still moves at on by 3.
    while (at + 3 <= size && out.size() < most) {
        size_t len = (size_t)data[at] | (size_t)data[at + 1] << 8;
        WpInputChunk c;
        c.in_table = data[at + 2] & 1;
        at += 3;
        // The header check keeps at within size, so this subtraction cannot wrap.
        if (len > size - at) len = size - at;
        c.bytes.assign(data + at, data + at + len);
        at += len;
        out.push_back(c);
    }
    return out;
}

std::vector<BYTE> wp_input_write(const std::vector<WpInputChunk>& chunks) {
    std::vector<BYTE> out;
    for (const WpInputChunk& c : chunks) {
        // Low byte first, as wp_input_read joins them: 300 bytes go out as 2C 01.
        out.push_back((BYTE)(c.bytes.size() & 0xFF));
        out.push_back((BYTE)(c.bytes.size() >> 8));
        out.push_back(c.in_table ? 1 : 0);
        out.insert(out.end(), c.bytes.begin(), c.bytes.end());
    }
    return out;
}
