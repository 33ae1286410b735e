// The resources of the view window library, drawn here at compile time: icon 100 (a page of dump
// lines, the view window class's icon) and cursor 100 (the splitter cursor, a double bar with
// arrows to either side), in the resource formats LoadIcon and LoadCursor read.
#include <array>
#include "vw_private.h"

namespace {

constexpr int k_size = 32;

// ---- icon: 32 x 32, 16 colours ----
// Palette indexes of the standard sixteen colours used.
constexpr BYTE k_black = 0, k_blue = 4, k_grey = 7, k_white = 15;

// The colour of an icon pixel (x, y from the top left), or -1 where the screen shows through:
// a white page with a folded top-right corner and two groups of dump lines.
constexpr int icon_pixel(int x, int y) {
    if (x < 5 || x > 26 || y < 1 || y > 30) return -1;
    bool corner = x > 20 && y < 7;
    if (corner && x - 20 > y) return -1;
    if (corner && x - 20 == y) return k_black;
    if (corner) return k_grey;
    if (x == 5 || x == 26 || y == 1 || y == 30) return k_black;
    if (y >= 9 && y <= 26 && y % 3 == 0 && x >= 8 && x <= 23 && x != 15 && x != 16) return k_blue;
    return k_white;
}

constexpr int k_icon_bytes = 40 + 16 * 4 + k_size * k_size / 2 + k_size * k_size / 8;

// The RT_ICON image: header of double height, the palette, the colour rows, the mask rows.
constexpr std::array<BYTE, k_icon_bytes> make_icon() {
    std::array<BYTE, k_icon_bytes> b{};
    b[0] = 40;
    b[4] = k_size;
    b[8] = 2 * k_size;
    b[12] = 1;
    b[14] = 4;
    // Blue, green, red, 0 for each of the sixteen colours.
    const BYTE rgb[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
        b[40 + i * 4] = rgb[i][2];
        b[40 + i * 4 + 1] = rgb[i][1];
        b[40 + i * 4 + 2] = rgb[i][0];
    }
    const int colour_at = 40 + 64, mask_at = colour_at + k_size * k_size / 2;
    for (int row = 0; row < k_size; ++row) {
        int y = k_size - 1 - row;
        for (int x = 0; x < k_size; ++x) {
            int c = icon_pixel(x, y);
            if (c < 0) {
                b[mask_at + row * 4 + x / 8] |= (BYTE)(0x80 >> (x % 8));
                continue;
            }
            b[colour_at + row * 16 + x / 2] |= (BYTE)(x % 2 ? c : c << 4);
        }
    }
    return b;
}
constexpr std::array<BYTE, k_icon_bytes> k_icon = make_icon();

// The icon group: one 32 x 32 16-colour image, RT_ICON 101.
constexpr BYTE k_icon_group[20] = {0,
                                   0,
                                   1,
                                   0,
                                   1,
                                   0,
                                   k_size,
                                   k_size,
                                   16,
                                   0,
                                   1,
                                   0,
                                   4,
                                   0,
                                   (BYTE)(k_icon_bytes & 0xFF),
                                   (BYTE)(k_icon_bytes >> 8),
                                   0,
                                   0,
                                   101,
                                   0};

// ---- cursor: 32 x 32, monochrome, hotspot at the middle of the bars ----
// Whether a pixel belongs to the black shape: two bars with arrows to the left and the right.
constexpr bool cursor_shape(int x, int y) {
    if ((x == 13 || x == 14 || x == 17 || x == 18) && y >= 6 && y <= 25) return true;
    if ((y == 15 || y == 16) && x >= 4 && x <= 27) return true;
    for (int d = 0; d <= 4; ++d)
        if ((x == 4 + d || x == 27 - d) && y >= 15 - d && y <= 16 + d) return true;
    return false;
}

// Whether a pixel is the white outline around the shape.
constexpr bool cursor_outline(int x, int y) {
    if (cursor_shape(x, y)) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && x + dx < k_size && y + dy >= 0 && y + dy < k_size &&
                cursor_shape(x + dx, y + dy))
                return true;
    return false;
}

constexpr int k_cursor_bytes = 4 + 40 + 8 + 2 * k_size * k_size / 8;

// The RT_CURSOR image: the hotspot, a header of double height, two colours, the XOR rows (white
// outline) and the AND rows (0 where the cursor covers the screen).
constexpr std::array<BYTE, k_cursor_bytes> make_cursor() {
    std::array<BYTE, k_cursor_bytes> b{};
    b[0] = 15;
    b[2] = 15;
    b[4] = 40;
    b[8] = k_size;
    b[12] = 2 * k_size;
    b[16] = 1;
    b[18] = 1;
    b[48] = b[49] = b[50] = 0xFF;
    const int xor_at = 52, and_at = xor_at + k_size * 4;
    for (int row = 0; row < k_size; ++row) {
        int y = k_size - 1 - row;
        for (int x = 0; x < k_size; ++x) {
            BYTE bit = (BYTE)(0x80 >> (x % 8));
            bool shape = cursor_shape(x, y), outline = cursor_outline(x, y);
            if (outline) b[xor_at + row * 4 + x / 8] |= bit;
            if (!shape && !outline) b[and_at + row * 4 + x / 8] |= bit;
        }
    }
    return b;
}
constexpr std::array<BYTE, k_cursor_bytes> k_cursor = make_cursor();

// The cursor group: one 32 x 32 monochrome image, RT_CURSOR 102.
constexpr BYTE k_cursor_group[20] = {0,
                                     0,
                                     2,
                                     0,
                                     1,
                                     0,
                                     k_size,
                                     0,
                                     2 * k_size,
                                     0,
                                     1,
                                     0,
                                     1,
                                     0,
                                     (BYTE)(k_cursor_bytes & 0xFF),
                                     (BYTE)(k_cursor_bytes >> 8),
                                     0,
                                     0,
                                     102,
                                     0};

} // namespace

extern const W16RESOURCE vw_resources[] = {
    {RT_GROUP_ICON, MAKEINTRESOURCE(100), k_icon_group, sizeof k_icon_group},
    {RT_ICON, MAKEINTRESOURCE(101), k_icon.data(), k_icon_bytes},
    {RT_GROUP_CURSOR, MAKEINTRESOURCE(100), k_cursor_group, sizeof k_cursor_group},
    {RT_CURSOR, MAKEINTRESOURCE(102), k_cursor.data(), k_cursor_bytes},
    {nullptr, nullptr, nullptr, 0},
};
