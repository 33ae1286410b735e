// Coordinates: each mapping mode and a table of extents, with exact conversions and round trips
// between logical and device points.
#include "gdi_test.h"

namespace {

// Checks coordinate mapping by setting a mode, origins and extents on a small memory DC,
// converting points and comparing them with worked values. A device coordinate is (logical -
// window origin) * viewport extent / window extent + viewport origin, rounded to the nearest
// pixel, with 96 pixels to the inch. A table drives the exact conversions; the other tests convert
// there and back, change extents step by step, and count the pixels of a drawn rectangle.
struct MapCase {
    const char* name;
    int mode;
    POINT wo, vo;
    SIZE we, ve; // set for the scalable modes
    POINT lp, dp;
};

TEST(Mapping, ModesAndExtents) {
    // In twips_rounding, 22 * 96 / 1440 is 1.47 and gives 1. Halves go away from zero: 1/2 gives 1
    // and -3/2 gives -2. In isotropic_cut the 200 x 50 viewport shrinks to 50 x 50 to keep both
    // scales equal, so 100 maps to 50.
    const MapCase cases[] = {
        {"text", MM_TEXT, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {17, -3}, {17, -3}},
        {"text_origins", MM_TEXT, {10, 20}, {5, 5}, {0, 0}, {0, 0}, {10, 20}, {5, 5}},
        {"lometric", MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {254, -254}, {96, 96}},
        {"himetric", MM_HIMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2540, 0}, {96, 0}},
        {"loenglish", MM_LOENGLISH, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {96, -48}},
        {"hienglish", MM_HIENGLISH, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, -1000}, {96, 96}},
        {"twips", MM_TWIPS, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1440, -720}, {96, 48}},
        {"twips_rounding", MM_TWIPS, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {22, -7}, {1, 0}},
        {"anisotropic", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {300, -50}, {10, 10}, {30, -5}},
        {"anisotropic_half_up", MM_ANISOTROPIC, {0, 0}, {0, 0}, {2, 2}, {1, 1}, {1, 3}, {1, 2}},
        {"anisotropic_half_away",
         MM_ANISOTROPIC,
         {0, 0},
         {0, 0},
         {2, 2},
         {1, 1},
         {-1, -3},
         {-1, -2}},
        {"anisotropic_origins",
         MM_ANISOTROPIC,
         {100, 0},
         {50, 10},
         {10, 10},
         {20, 20},
         {105, 1},
         {60, 12}},
        {"isotropic_cut",
         MM_ISOTROPIC,
         {0, 0},
         {0, 0},
         {100, 100},
         {200, 50},
         {100, 100},
         {50, 50}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemDC m(4, 4);
        SetMapMode(m.dc, c.mode);
        SetWindowOrg(m.dc, c.wo.x, c.wo.y);
        SetViewportOrg(m.dc, c.vo.x, c.vo.y);
        // A zero window extent marks a row for a fixed mode. The window extent goes first because
        // MM_ISOTROPIC fits the viewport extent to it.
        if (c.we.cx) {
            SetWindowExt(m.dc, c.we.cx, c.we.cy);
            SetViewportExt(m.dc, c.ve.cx, c.ve.cy);
        }
        POINT p = c.lp;
        LPtoDP(m.dc, &p, 1);
        EXPECT_EQ(c.dp.x, p.x);
        EXPECT_EQ(c.dp.y, p.y);
    }
}

// Device points survive DPtoLP then LPtoDP in modes whose logical units are finer than pixels,
// and logical points come back within half a pixel's worth of logical units.
TEST(Mapping, RoundTrips) {
    for (int mode : {MM_TEXT, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS}) {
        SCOPED_TRACE(mode);
        MemDC m(4, 4);
        SetMapMode(m.dc, mode);
        SetViewportOrg(m.dc, 7, 300);
        for (int x = -50; x <= 50; x += 7) {
            POINT d{x, x * 3 + 1}, p = d;
            DPtoLP(m.dc, &p, 1);
            POINT back = p;
            LPtoDP(m.dc, &back, 1);
            EXPECT_EQ(d.x, back.x);
            EXPECT_EQ(d.y, back.y);
        }
        SIZE we = {(int)LOWORD(GetWindowExt(m.dc)), (int)(SHORT)HIWORD(GetWindowExt(m.dc))};
        // The added 1 keeps the tolerance above zero after integer division: MM_TEXT has extent 1,
        // and 1 / 96 + 1 allows 1.
        int per_px = we.cx / 96 + 1;
        for (int x = -500; x <= 500; x += 37) {
            POINT l{x, -x}, p = l;
            LPtoDP(m.dc, &p, 1);
            DPtoLP(m.dc, &p, 1);
            EXPECT_LE(std::abs(p.x - l.x), per_px);
            EXPECT_LE(std::abs(p.y - l.y), per_px);
        }
    }
}

// The steps share one DC, so the expected values build on the calls before them.
TEST(Mapping, ExtentsOnlyInScalableModes) {
    MemDC m(4, 4);
    SetWindowExt(m.dc, 10, 10);
    EXPECT_EQ((DWORD)MAKELONG(1, 1), GetWindowExt(m.dc)) << "MM_TEXT keeps its extents";
    SetMapMode(m.dc, MM_ANISOTROPIC);
    SetWindowExt(m.dc, 10, 20);
    EXPECT_EQ((DWORD)MAKELONG(10, 20), GetWindowExt(m.dc));
    SetWindowExt(m.dc, 0, 5);
    EXPECT_EQ((DWORD)MAKELONG(10, 20), GetWindowExt(m.dc)) << "a zero extent is refused";
    // 1 * 3 / 1 is 3 but 1 * 1 / 2 is 0, so neither axis changes; the next call gives 3 and 1 * 4
    // / 2 = 2.
    ScaleViewportExt(m.dc, 3, 1, 1, 2);
    EXPECT_EQ((DWORD)MAKELONG(1, 1), GetViewportExt(m.dc)) << "a scale to a zero extent is refused";
    ScaleViewportExt(m.dc, 3, 1, 4, 2);
    EXPECT_EQ((DWORD)MAKELONG(3, 2), GetViewportExt(m.dc));
    OffsetWindowOrg(m.dc, 5, -5);
    EXPECT_EQ((DWORD)MAKELONG(5, -5), GetWindowOrg(m.dc));
    EXPECT_EQ(MM_ANISOTROPIC, SetMapMode(m.dc, MM_TEXT));
    EXPECT_EQ(0, SetMapMode(m.dc, 99));
}

// Drawing follows the mapping: a rectangle in MM_LOENGLISH of one inch is 96 pixels.
TEST(Mapping, DrawingIsMapped) {
    MemDC m(110, 110);
    SetMapMode(m.dc, MM_LOENGLISH);
    SetViewportOrg(m.dc, 0, 0);
    SelectObject(m.dc, GetStockObject(NULL_PEN));
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    // y grows upwards in this mode, so -101 lies below the origin. 101 * 96 / 100 rounds to 97,
    // and without a pen the shape is one pixel smaller each way, leaving 96.
    Rectangle(m.dc, 0, 0, 101, -101);
    EXPECT_EQ(96 * 96, m.count(BLACK));
}

} // namespace
