// The module definition of BORUN500: LibMain keeps the instance, WEP kills the shared timer; the
// timer callback is found by name for SetTimer; the resources are the three sizing cursors
// (10200 left and right edges, 10201 top and bottom edges, 10202 moving) and the version block.
#include <array>
#include <cstdint>
#include <w16/impl/verinfo.h>
#include "bv_private.h"

namespace {

HINSTANCE g_instance = 0;

int bv_libmain(HINSTANCE inst, WORD, WORD, LPSTR) {
    g_instance = inst;
    return 1;
}

int bv_wep(int) {
    bv_timer_exit();
    return 1;
}

// ---- the cursors ----
// A 32 x 32 cursor image: hotspot, a monochrome DIB header of double height, two colours, then
// the XOR rows and the AND rows, bottom row first. The shape is black (XOR 0, AND 0); elsewhere
// the screen shows (AND 1). shape(x, y) tells the shape's pixels, y counted from the top.
template <class F> constexpr std::array<uint8_t, 308> cursor_image(F shape) {
    std::array<uint8_t, 308> b{};
    b[0] = 15;
    b[2] = 15;
    b[4] = 40;
    b[8] = 32;
    b[12] = 64;
    b[16] = 1;
    b[18] = 1;
    b[44 + 4] = b[44 + 5] = b[44 + 6] = 0xFF;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            size_t at = 44 + 8 + 128 + (size_t)(31 - y) * 4 + (size_t)x / 8;
            if (!shape(x, y)) b[at] |= (uint8_t)(0x80 >> (x % 8));
        }
    return b;
}

// A double arrow along one axis through the centre: a 2-pixel shaft and two heads.
constexpr bool double_arrow(int along, int across) {
    int a = along < 16 ? along : 31 - along; // distance from the nearer tip
    int off = across < 16 ? 15 - across : across - 16;
    if (along < 4 || along > 27) return false;
    int from_tip = a - 4;
    if (from_tip < 6) return off <= from_tip;
    return off == 0;
}

constexpr bool ew_shape(int x, int y) {
    return double_arrow(x, y);
}
constexpr bool ns_shape(int x, int y) {
    return double_arrow(y, x);
}
constexpr bool move_shape(int x, int y) {
    return double_arrow(x, y) || double_arrow(y, x);
}

constexpr std::array<uint8_t, 308> k_ew_image = cursor_image(ew_shape);
constexpr std::array<uint8_t, 308> k_ns_image = cursor_image(ns_shape);
constexpr std::array<uint8_t, 308> k_move_image = cursor_image(move_shape);

// A cursor group of one 32 x 32 image, RT_CURSOR id.
constexpr std::array<uint8_t, 20> cursor_group(uint8_t id) {
    return {0, 0, 2, 0, 1, 0, 32, 0, 64, 0, 1, 0, 1, 0, 0x34, 1, 0, 0, id, 0};
}
constexpr std::array<uint8_t, 20> k_ew_group = cursor_group(1);
constexpr std::array<uint8_t, 20> k_ns_group = cursor_group(2);
constexpr std::array<uint8_t, 20> k_move_group = cursor_group(3);

const W16RESOURCE k_resources[] = {
    {RT_GROUP_CURSOR, MAKEINTRESOURCE(10200), k_ew_group.data(), 20},
    {RT_GROUP_CURSOR, MAKEINTRESOURCE(10201), k_ns_group.data(), 20},
    {RT_GROUP_CURSOR, MAKEINTRESOURCE(10202), k_move_group.data(), 20},
    {RT_CURSOR, MAKEINTRESOURCE(1), k_ew_image.data(), 308},
    {RT_CURSOR, MAKEINTRESOURCE(2), k_ns_image.data(), 308},
    {RT_CURSOR, MAKEINTRESOURCE(3), k_move_image.data(), 308},
    {nullptr, nullptr, nullptr, 0},
};

// SetTimer is given the timer callback found by its name "SetTimerProc".
const W16ORDINAL k_ordinals[] = {
    {1, "SETTIMERPROC", W16_PROC(SETTIMERPROC)},
    {0, nullptr, nullptr},
};

} // namespace

HINSTANCE bv_instance(void) {
    return g_instance;
}

W16_MODULE_DEF = {"BORUN500", k_ordinals, nullptr, k_resources, bv_libmain, bv_wep, nullptr, 0};
// The version block: file and product version 5.0.0.0.
W16_VERSION_RESOURCE(5, 0, 0, 0, "5.00", VFT_DLL);
