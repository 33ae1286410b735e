// SETUP's main window as the installer look paints it with the program's own billboards: a
// reviewed picture, and the billboard's pure-green corners showing the stripes beneath.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/kernel_impl.h>
#include "kvgolden.h"
#include "orvlook.h"
#include "w16test.h"

namespace {

// Paints a 640 by 480 window through look_paint_setup_window and checks single pixels first, then
// the whole picture against a golden file. The window procedure reads g_setup_module and g_counter
// when it paints, so the test sets both before it creates the window. Each case pairs a counter
// with the bitmap and fill colour expected for it.
HINSTANCE g_setup_module = 0;
int g_counter = 0;

LRESULT main_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        look_paint_setup_window(hwnd, g_setup_module, g_counter, "Orvanel 3");
        return 0;
    }
    // Answering 1 says the background is done, so DefWindowProc does not erase it.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(SetupWindow, BillboardsAndTitleAsReviewed) {
    g_setup_module = LoadLibrary(w16_host_to_dos(w16test_bin("SETUP.EXE")).c_str());
    // In 16-bit Windows a failed load returns a small error code instead of a module handle.
    ASSERT_GT(g_setup_module, 32);
    WNDCLASS wc{};
    wc.lpfnWndProc = main_proc;
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = "SetupLook";
    RegisterClass(&wc);
    struct Case {
        int counter, bitmap;
        const char* golden;
        COLORREF fill;
    } cases[] = {{1, 118, "setup_early.png", RGB(0x10, 0x2A, 0x6B)},
                 {6, 117, "setup_late.png", RGB(0x0E, 0x6B, 0x6B)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        g_counter = c.counter;
        // At 480 pixels high the billboard stands 5 pixels above the bottom, over the bands.
        HWND hwnd = CreateWindow("SetupLook", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                                 w16_self_instance(), nullptr);
        // Sends WM_PAINT at once; the test runs no message loop before it reads pixels.
        UpdateWindow(hwnd);
        RECT b;
        ASSERT_TRUE(look_bitmap_rect(hwnd, g_setup_module, c.bitmap, 2, 1, &b));
        HDC dc = GetDC(hwnd);
        EXPECT_EQ(b.bottom, 480 - 5);
        for (POINT p : {POINT{b.left + 1, b.bottom - 2}, POINT{b.right - 2, b.bottom - 2}}) {
            // Either stripe colour will do, since the two corners may fall on different bands.
            COLORREF corner = GetPixel(dc, p.x, p.y);
            EXPECT_TRUE(corner == RGB(255, 255, 0) || corner == RGB(0, 0, 0))
                << "a lower corner shows the stripes, got " << std::hex << corner;
        }
        for (POINT p : {POINT{b.left + 1, b.top + 1}, POINT{b.right - 2, b.top + 1}})
            EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(164, 0, 0)) << "an upper corner shows the panel";
        // This point lies inside the billboard, and its colour differs between the two cases, so a
        // wrong choice of bitmap shows here.
        EXPECT_EQ(GetPixel(dc, (b.left + b.right) / 2, b.bottom - 10), c.fill);
        EXPECT_EQ(GetPixel(dc, 60, 240), RGB(164, 0, 0)) << "the panel";
        ReleaseDC(hwnd, dc);
        std::string out = w16test_root() + "/" + c.golden;
        ASSERT_EQ(w16_save_png_window(hwnd, TRUE, out.c_str()), 0);
        EXPECT_EQ(kvgolden_compare(out, std::string("product/common/tests/golden/") + c.golden),
                  "");
        DestroyWindow(hwnd);
    }
    // Painting needs the module, so it is released after the last window is gone.
    FreeLibrary(g_setup_module);
}

} // namespace
