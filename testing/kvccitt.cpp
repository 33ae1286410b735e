// Test helper: the CCITT writer. Runs are coded with the code sets the decoders use (make-up
// codes as needed, the extended ones past 1728), two-dimensional rows by the T.6 choice of pass,
// vertical and horizontal modes against the row before.
#include "kvccitt.h"
#include <ccitt.h>

namespace {

struct Bits {
    std::vector<BYTE> out;
    DWORD acc = 0;
    int have = 0;
    void put(DWORD code, int length) {
        for (int i = length - 1; i >= 0; --i) {
            acc = (acc << 1) | ((code >> i) & 1);
            if (++have == 8) out.push_back((BYTE)acc), acc = 0, have = 0;
        }
    }
    void align() {
        if (have) put(0, 8 - have);
    }
};

int pixel(const BYTE* row, int x) {
    return x < 0 ? 0 : (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// The first changing pixel at or after start (its colour differs from the pixel before it).
int next_change(const BYTE* row, int start, int width) {
    for (int x = start < 0 ? 0 : start; x < width; ++x)
        if (pixel(row, x) != pixel(row, x - 1)) return x;
    return width;
}

void put_run(Bits& b, int colour, DWORD run) {
    const WORD* codes = colour ? ccitt_black_codes : ccitt_white_codes;
    const BYTE* lengths = colour ? ccitt_black_lengths : ccitt_white_lengths;
    while (run > 2560) b.put(codes[103], lengths[103]), run -= 2560;
    if (run >= 64) {
        int i = 63 + (int)(run / 64);
        b.put(codes[i], lengths[i]);
        run %= 64;
    }
    b.put(codes[run], lengths[run]);
}

void row_1d(Bits& b, const BYTE* row, int width) {
    int x = 0, colour = 0;
    while (x < width) {
        int end = x;
        while (end < width && pixel(row, end) == colour) ++end;
        put_run(b, colour, (DWORD)(end - x));
        x = end;
        colour ^= 1;
    }
    // A row that ends in black still closes with its black run; nothing more is needed.
}

void row_2d(Bits& b, const BYTE* row, const BYTE* ref, int width) {
    int a0 = -1, colour = 0;
    while (a0 < width) {
        int a1 = next_change(row, a0 + 1, width);
        int a2 = a1 < width ? next_change(row, a1 + 1, width) : width;
        int b1 = next_change(ref, a0 + 1, width);
        if (b1 < width && pixel(ref, b1) == colour) b1 = next_change(ref, b1 + 1, width);
        int b2 = b1 < width ? next_change(ref, b1 + 1, width) : width;
        if (b2 < a1) {
            b.put(1, 4); // pass
            a0 = b2;
        } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
            static const DWORD codes[7] = {0x02, 0x02, 0x02, 0x1, 0x3, 0x3, 0x3};
            static const int lengths[7] = {7, 6, 3, 1, 3, 6, 7};
            int d = a1 - b1 + 3;
            b.put(codes[d], lengths[d]);
            a0 = a1;
            colour ^= 1;
        } else {
            b.put(1, 3); // horizontal
            put_run(b, colour, (DWORD)(a1 - (a0 < 0 ? 0 : a0)));
            put_run(b, colour ^ 1, (DWORD)(a2 - a1));
            a0 = a2;
        }
    }
}

BYTE reversed(BYTE v) {
    BYTE r = 0;
    for (int i = 0; i < 8; ++i) r = (BYTE)(r | (((v >> i) & 1) << (7 - i)));
    return r;
}

} // namespace

std::vector<BYTE> kvccitt_encode(const std::vector<BYTE>& rows, int width, int height,
                                 const KvCcittOptions& o) {
    size_t bytes = ((size_t)width + 7) / 8;
    std::vector<BYTE> white(bytes, 0);
    Bits b;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = &rows[(size_t)y * bytes];
        const BYTE* ref = y ? &rows[(size_t)(y - 1) * bytes] : white.data();
        bool two = o.coding == KVCCITT_G4 || (o.mixed && (y & 1));
        if (o.coding == KVCCITT_G3) {
            b.put(1, 12);
            if (o.mixed) b.put(two ? 0 : 1, 1);
        }
        if (two)
            row_2d(b, row, ref, width);
        else
            row_1d(b, row, width);
        if (o.coding == KVCCITT_MH) b.align();
    }
    if (o.coding == KVCCITT_G4) b.put(1, 12), b.put(1, 12);
    if (o.coding == KVCCITT_G3 && o.rtc)
        for (int i = 0; i < 6; ++i) b.put(1, 12), o.mixed ? b.put(1, 1) : (void)0;
    b.align();
    if (o.lsb_first)
        for (BYTE& v : b.out) v = reversed(v);
    return b.out;
}
