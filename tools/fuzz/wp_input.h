// The input of the document engine's fuzz driver: a text section's chunks, each as its length
// (two bytes, low first), a flag byte (bit 0: the chunk starts inside the section's table) and
// its bytes. The seed generator writes it, the driver reads it.
#pragma once

#include <cstddef>
#include <vector>
#include <w16/w16.h>

struct WpInputChunk {
    bool in_table = false;
    std::vector<BYTE> bytes;
};

// The chunks of an input; a chunk whose length runs past the input takes what is left.
std::vector<WpInputChunk> wp_input_read(const BYTE* data, size_t size, size_t most);
// An input of chunks.
std::vector<BYTE> wp_input_write(const std::vector<WpInputChunk>& chunks);
