// The module definition of BORUN500: LibMain keeps the instance, WEP kills the shared timer; the
// timer callback is found by name for SetTimer; the resources are the three sizing cursors
// (10200 left and right edges, 10201 top and bottom edges, 10202 moving) and the version block.
#include <array>
#include <cstdint>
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

// ---- the version block ----
// A 16-bit version resource: each block is {word size, word value size, key (NUL-terminated,
// padded to a dword), value (padded to a dword), child blocks}. The root's value is the fixed
// file information, whose file and product versions therefore lie at offsets 28 to 40.
struct VerWriter {
    std::array<uint8_t, 640> b{};
    size_t n = 0;
    constexpr void byte(uint8_t v) { b[n++] = v; }
    constexpr void word(uint16_t v) {
        byte((uint8_t)v);
        byte((uint8_t)(v >> 8));
    }
    constexpr void dword(uint32_t v) {
        word((uint16_t)v);
        word((uint16_t)(v >> 16));
    }
    constexpr void pad() {
        while (n % 4) byte(0);
    }
    constexpr void text(const char* s) {
        while (*s) byte((uint8_t)*s++);
        byte(0);
    }
    // Starts a block; answers where its size goes.
    constexpr size_t begin(const char* key, uint16_t value_size) {
        size_t at = n;
        word(0);
        word(value_size);
        text(key);
        pad();
        return at;
    }
    constexpr void end(size_t at) {
        pad();
        b[at] = (uint8_t)(n - at);
        b[at + 1] = (uint8_t)((n - at) >> 8);
    }
    constexpr void string(const char* key, const char* value) {
        uint16_t len = 0;
        while (value[len]) ++len;
        size_t at = begin(key, (uint16_t)(len + 1));
        text(value);
        end(at);
    }
};

constexpr VerWriter version_block() {
    VerWriter w;
    size_t root = w.begin("VS_VERSION_INFO", 52);
    w.dword(0xFEEF04BD); // signature
    w.dword(0x00010000); // structure version
    w.dword(0x00050000); // file version 5.0
    w.dword(0x00000000); //   .0.0
    w.dword(0x00030000); // product version 3.0
    w.dword(0x00000000); //   .0.0
    w.dword(0x3F);       // flags mask
    w.dword(0);          // flags
    w.dword(0x00000001); // VOS__WINDOWS16
    w.dword(2);          // VFT_DLL
    w.dword(0);          // subtype
    w.dword(0);          // date
    w.dword(0);
    size_t sfi = w.begin("StringFileInfo", 0);
    size_t table = w.begin("040904E4", 0);
    w.string("CompanyName", "Brenvar");
    w.string("FileDescription", "Orvanel visual-control run time");
    w.string("FileVersion", "5.00");
    w.string("InternalName", "BORUN500");
    w.string("OriginalFilename", "BORUN500.DLL");
    w.string("ProductName", "Orvanel");
    w.string("ProductVersion", "3.00");
    w.end(table);
    w.end(sfi);
    size_t vfi = w.begin("VarFileInfo", 0);
    size_t tr = w.begin("Translation", 4);
    w.word(0x0409);
    w.word(0x04E4);
    w.end(tr);
    w.end(vfi);
    w.end(root);
    return w;
}
constexpr VerWriter k_version = version_block();

const W16RESOURCE k_resources[] = {
    {RT_GROUP_CURSOR, MAKEINTRESOURCE(10200), k_ew_group.data(), 20},
    {RT_GROUP_CURSOR, MAKEINTRESOURCE(10201), k_ns_group.data(), 20},
    {RT_GROUP_CURSOR, MAKEINTRESOURCE(10202), k_move_group.data(), 20},
    {RT_CURSOR, MAKEINTRESOURCE(1), k_ew_image.data(), 308},
    {RT_CURSOR, MAKEINTRESOURCE(2), k_ns_image.data(), 308},
    {RT_CURSOR, MAKEINTRESOURCE(3), k_move_image.data(), 308},
    {MAKEINTRESOURCE(16), MAKEINTRESOURCE(1), k_version.b.data(), (DWORD)k_version.n},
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
