// Tests of the no-file bitmap: a bitmap resource of the host's module, set with
// VWM_SETNOFILEBITMAP, is drawn centred in the display window in the window colours while no
// file is shown, and a resource the module lacks draws nothing. This test executable is the host
// module that carries the bitmap.
#include <gtest/gtest.h>
#include <array>
#include <kvview.h>
#include "vw_unit.h"
#include <w16/impl/kernel_impl.h>

namespace {

// A 12 x 8 monochrome DIB (no file header): black palette entry 0, white entry 1; row y (from
// the top) has its pixel x set (white) when (x + y) is even, and the top row is all black.
constexpr int k_bm_w = 12, k_bm_h = 8;
constexpr bool white_at(int x, int y) {
    return y > 0 && (x + y) % 2 == 0;
}
constexpr std::array<uint8_t, 40 + 8 + 4 * k_bm_h> make_bitmap() {
    std::array<uint8_t, 40 + 8 + 4 * k_bm_h> b{};
    b[0] = 40;                   // biSize
    b[4] = k_bm_w;               // biWidth
    b[8] = k_bm_h;               // biHeight: bottom-up rows
    b[12] = 1;                   // biPlanes
    b[14] = 1;                   // biBitCount
    b[44] = b[45] = b[46] = 255; // colour 1 is white
    for (int row = 0; row < k_bm_h; ++row) {
        int y = k_bm_h - 1 - row;
        for (int x = 0; x < k_bm_w; ++x)
            if (white_at(x, y)) b[48 + row * 4 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    }
    return b;
}
constexpr std::array<uint8_t, 40 + 8 + 4 * k_bm_h> k_bitmap = make_bitmap();

const W16RESOURCE k_resources[] = {
    {RT_BITMAP, MAKEINTRESOURCE(7), k_bitmap.data(), k_bitmap.size()},
    {nullptr, nullptr, nullptr, 0},
};

LRESULT plain_parent(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

// The display window (class "KVXDISPLAY89") of a view window.
HWND display_of(HWND v) {
    for (HWND c = GetWindow(v, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[20] = {};
        GetClassName(c, cls, sizeof cls);
        if (lstrcmp(cls, "KVXDISPLAY89") == 0) return c;
    }
    return 0;
}

} // namespace

W16_MODULE_DEF = {"VWTESTS", nullptr, nullptr, k_resources, nullptr, nullptr, nullptr, 0};

namespace {

TEST(NoFileBitmap, DrawsTheHostBitmapCentredInTheWindowColours) {
    std::string dos = w16_host_to_dos(w16test_bin("KV89VW.DLL"));
    ASSERT_GE(LoadLibrary(dos.c_str()), 32);
    vwtest_user_dir("VWNOFILE");
    const int indexes[2] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    const COLORREF saved[2] = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
    const COLORREF window = RGB(255, 255, 0), text = RGB(0, 0, 255);
    const COLORREF ours[2] = {window, text};
    SetSysColors(2, indexes, ours);
    HWND top = vwtest_parent("VWNOFILEPARENT", plain_parent, 400, 300);
    HWND v = CreateWindow("KVXVIEWER89", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, top, (HMENU)1,
                          w16_self_instance(), nullptr);
    ASSERT_NE(v, 0);
    HWND display = display_of(v);
    ASSERT_NE(display, 0);
    RECT rc;
    GetClientRect(display, &rc);
    int x0 = (rc.right - k_bm_w) / 2, y0 = (rc.bottom - k_bm_h) / 2;
    const struct {
        const char* name;
        WORD id;
        bool drawn;
    } cases[] = {
        {"resource_the_module_lacks", 8, false},
        {"bitmap_7", 7, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendMessage(v, VWM_SETNOFILEBITMAP, (WPARAM)w16_self_instance(), c.id), 0);
        UpdateWindow(display);
        HDC dc = GetDC(display);
        int wrong = 0;
        for (int y = -2; y < k_bm_h + 2; ++y)
            for (int x = -2; x < k_bm_w + 2; ++x) {
                bool inside = x >= 0 && y >= 0 && x < k_bm_w && y < k_bm_h;
                COLORREF want = (c.drawn && inside && !white_at(x, y)) ? text : window;
                if (GetPixel(dc, x0 + x, y0 + y) != want) ++wrong;
            }
        ReleaseDC(display, dc);
        EXPECT_EQ(wrong, 0) << "expected " << (c.drawn ? "the bitmap" : "only the window colour")
                            << " around the centre, " << wrong << " pixels differ";
    }
    DestroyWindow(v);
    DestroyWindow(top);
    SetSysColors(2, indexes, saved);
}

} // namespace
