// The applet's resources: its name and description, and icon group 101 with one 32 x 32
// 16-colour image (a red panel with a yellow band, the installer's colours).
//
// Icon group: 0 reserved (2), 2 type 1 (2), 4 count (2), then one 14-byte entry: 0 width,
// 1 height, 2 colour count, 3 reserved, 4 planes (2), 6 bits per pixel (2), 8 bytes of the image
// (4), 12 the image's RT_ICON id (2). The image: a DIB of double height (the colour rows, then
// the 1-bit AND rows, 0 for opaque).
#include <w16/w16.h>
#include <w16/cpl.h>
#include "orvdib.h"

namespace {

const unsigned k_side = 32;
const unsigned k_and = 4 * k_side;
uint8_t g_icon[dib4_size(k_side, k_side) + k_and];
const uint32_t k_palette[16] = {0x000000, 0xA40000, 0xFFFF00, 0xFFFFFF};

const uint8_t k_group[20] = {0,
                             0,
                             1,
                             0,
                             1,
                             0,
                             32,
                             32,
                             16,
                             0,
                             1,
                             0,
                             4,
                             0,
                             (uint8_t)sizeof g_icon,
                             (uint8_t)(sizeof g_icon >> 8),
                             0,
                             0,
                             1,
                             0};

struct Init {
    Init() {
        dib4_build(g_icon, k_side, k_side, k_palette, [](unsigned x, unsigned y) {
            if (x < 2 || y < 2 || x >= k_side - 2 || y >= k_side - 2) return 0;
            return (x + y) % 12 < 4 ? 2 : 1;
        });
        g_icon[8] = (uint8_t)(2 * k_side);
    }
} g_init;

const W16STRINGRES k_strings[] = {
    {1, "Orvanel"},
    {2, "Orvanel 3.0 Control Panel Applet: starts Orvanel 3, the application remover"},
    {0, nullptr},
};

const W16RESOURCE k_resources[] = {
    {RT_GROUP_ICON, MAKEINTRESOURCE(101), k_group, sizeof k_group},
    {RT_ICON, MAKEINTRESOURCE(1), g_icon, sizeof g_icon},
    {nullptr, nullptr, nullptr, 0},
};

const W16ORDINAL k_ordinals[] = {
    {1, "CPLAPPLET", W16_PROC(CPLAPPLET)},
    {0, nullptr, nullptr},
};

} // namespace

W16_MODULE_DEF = {"ORVCPL", k_ordinals, k_strings, k_resources, nullptr, nullptr, nullptr, 0};
