// Writes the seeds of the bitmap engine's fuzz driver into a directory: sections cut by the
// engine test kit's store at every depth, in one chunk and in many, in several tile columns, top
// row first, each with some of the display's actions; and hostile ones the engine must refuse or
// bound: a palette count above the block, a tile width of 0, chunk sizes and rows that disagree
// with the table.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include "bmp_input.h"
#include "destore.h"
#include "kvfixture.h"

namespace {

DeBitmap image(WORD w, WORD h, WORD bits, WORD rows = 0, WORD tile_width = 0,
               WORD flags = SOBMF_BOTTOMUP) {
    DeBitmap im;
    im.flags = flags;
    im.width = w;
    im.height = h;
    im.bits = bits;
    im.rows_per_chunk = rows;
    im.tile_width = tile_width;
    if (bits < 24)
        for (DWORD i = 0; i < so_palette_size(bits); ++i) im.palette.push_back(i * 0x010203);
    DWORD n = bits < 24 ? so_palette_size(bits) : 0x1000000;
    im.pixel = [n](int x, int y) { return (DWORD)(x * 7 + y * 13) % n; };
    return im;
}

BmpInput input(const DeBitmap& im, BYTE actions) {
    DeStore s;
    destore_bitmap(s, im);
    BmpInput in;
    memcpy(in.header, s.header, sizeof in.header);
    in.actions = actions;
    in.palette_count = s.palette_count;
    in.palette = s.palette;
    in.entries = s.entries;
    in.chunks = s.chunks;
    return in;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: kd89bmp_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    auto save = [&](const char* name, const BmpInput& in) {
        kvfixture_save(dir, name, bmp_input_write(in));
    };
    save("one_bit", input(image(37, 20, 1), 0));
    save("four_bit_turned", input(image(33, 14, 4, 5), 1));
    save("eight_bit_chunks", input(image(61, 40, 8, 7), 2 | 16));
    save("true_colour_zoomed", input(image(45, 30, 24, 9), 4 | 8));
    save("tile_columns", input(image(90, 30, 8, 10, 32), 3 | 16));
    save("top_row_first", input(image(40, 25, 24, 6, 0, 0), 16));
    BmpInput many = input(image(20, 10, 8), 0);
    many.palette_count = 0xFFFF;
    save("palette_count_above_the_block", many);
    BmpInput tile0 = input(image(20, 10, 8), 16);
    tile0.header[SOBMH_TILEWIDTH] = tile0.header[SOBMH_TILEWIDTH + 1] = 0;
    save("tile_width_0", tile0);
    BmpInput short_chunk = input(image(50, 40, 24, 8), 1 | 16);
    short_chunk.chunks[1].resize(10);
    short_chunk.entries[2].dwSize = 0xFFFFFFF0u;
    save("chunks_shorter_than_their_entries", short_chunk);
    return 0;
}

W16_MODULE_DEF = {"KVBMPSED", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
