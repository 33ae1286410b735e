// The module definition of the installer-look tests: bitmap 50, 20 x 10 pixels of red with pure
// green 3 x 3 corners, for the transparent drawing.
#include <w16/w16.h>
#include "orvdib.h"

namespace {

uint8_t g_bitmap[dib4_size(20, 10)];

const uint32_t k_palette[16] = {0x00FF00, 0xFF0000, 0x0000FF};

struct Init {
    Init() {
        dib4_build(g_bitmap, 20, 10, k_palette, [](unsigned x, unsigned y) {
            bool edge_x = x < 3 || x >= 17, edge_y = y < 3 || y >= 7;
            return edge_x && edge_y ? 0 : 1;
        });
    }
} g_init;

const W16RESOURCE k_resources[] = {
    {RT_BITMAP, MAKEINTRESOURCE(50), g_bitmap, sizeof g_bitmap},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

W16_MODULE_DEF = {"LOOKTESTS", nullptr, nullptr, k_resources, nullptr, nullptr, nullptr, 0};
