// Bitmap resources of the product's programs, made when the module loads: a 16-colour DIB
// without its file header (what an RT_BITMAP resource holds) from a palette and a pixel rule.
//
// Layout written: offset 0, 40 bytes: BITMAPINFOHEADER (size 40, width, height > 0 for rows
// stored bottom-up, 1 plane, 4 bits, no compression, image size, 16 colours used); offset 40,
// 64 bytes: 16 RGBQUAD entries (blue, green, red, 0); offset 104: the rows, bottom row first,
// each (width * 4 + 31) / 32 * 4 bytes, the left pixel of a byte in its high nibble.
#pragma once

#include <cstdint>
#include <cstring>

constexpr unsigned dib4_row_bytes(unsigned w) {
    return (w * 4 + 31) / 32 * 4;
}

constexpr unsigned dib4_size(unsigned w, unsigned h) {
    return 104 + dib4_row_bytes(w) * h;
}

// Fills out (dib4_size(w, h) bytes): palette entries are 0x00RRGGBB, pixel(x, y) answers the
// palette index of the pixel at x, y counted from the top-left corner.
template <class PixelRule>
void dib4_build(uint8_t* out, unsigned w, unsigned h, const uint32_t (&palette)[16],
                PixelRule pixel) {
    memset(out, 0, dib4_size(w, h));
    auto put32 = [&](unsigned at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + (unsigned)i] = (uint8_t)(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, w);
    put32(8, h);
    out[12] = 1;
    out[14] = 4;
    put32(20, dib4_row_bytes(w) * h);
    put32(32, 16);
    for (unsigned i = 0; i < 16; ++i) {
        out[40 + i * 4] = (uint8_t)palette[i];
        out[41 + i * 4] = (uint8_t)(palette[i] >> 8);
        out[42 + i * 4] = (uint8_t)(palette[i] >> 16);
    }
    for (unsigned y = 0; y < h; ++y) {
        uint8_t* row = out + 104 + (h - 1 - y) * dib4_row_bytes(w);
        for (unsigned x = 0; x < w; ++x)
            row[x / 2] |= (uint8_t)((pixel(x, y) & 15) << (x % 2 ? 0 : 4));
    }
}
