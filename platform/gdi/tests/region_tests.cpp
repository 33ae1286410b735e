// Regions and clipping: combining in every mode, the region types, point and rectangle tests,
// equality of regions built different ways, and drawing clipped by a region.
#include "gdi_test.h"

namespace {

// One mode applied to the same two squares. The type is expected from both CombineRgn and
// GetRgnBox, and the in and out points sample what the bounding box can't show, such as the (12,2)
// corner that "or" leaves outside its box-filling shape.
struct CombineCase {
    const char* name;
    int mode;
    int type;
    RECT box;
    std::vector<POINT> in, out;
};

TEST(Region, CombineModes) {
    // a = (0,0)-(10,10), b = (5,5)-(15,15)
    const CombineCase cases[] = {
        {"and", RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {{5, 5}, {9, 9}}, {{4, 5}, {10, 9}}},
        {"or",
         RGN_OR,
         COMPLEXREGION,
         {0, 0, 15, 15},
         {{0, 0}, {14, 14}, {9, 12}},
         {{12, 2}, {2, 12}, {15, 15}}},
        {"xor",
         RGN_XOR,
         COMPLEXREGION,
         {0, 0, 15, 15},
         {{0, 0}, {14, 14}},
         {{5, 5}, {9, 9}, {12, 2}}},
        {"diff",
         RGN_DIFF,
         COMPLEXREGION,
         {0, 0, 10, 10},
         {{0, 0}, {4, 9}, {9, 4}},
         {{5, 5}, {9, 9}, {10, 0}}},
        {"copy", RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {{0, 0}, {9, 9}}, {{10, 10}, {12, 12}}},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(c.name);
        HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
        // CombineRgn writes into an existing region, so d is created empty first and its handle
        // stays the same.
        HRGN d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(c.type, CombineRgn(d, a, b, c.mode));
        RECT box;
        EXPECT_EQ(c.type, GetRgnBox(d, &box));
        EXPECT_TRUE(EqualRect(&box, &c.box));
        for (POINT p : c.in) EXPECT_TRUE(PtInRegion(d, p.x, p.y)) << p.x << "," << p.y << " inside";
        for (POINT p : c.out)
            EXPECT_FALSE(PtInRegion(d, p.x, p.y)) << p.x << "," << p.y << " outside";
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(d);
    }
}

TEST(Region, NullRegionsAndErrors) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(20, 20, 30, 30);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(NULLREGION, CombineRgn(d, a, b, RGN_AND));
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(NULLREGION, GetRgnBox(d, &box));
    EXPECT_TRUE(IsRectEmpty(&box));
    // The same handle is passed as both operands; every pixel cancels itself, which leaves
    // nothing.
    EXPECT_EQ(NULLREGION, CombineRgn(d, a, a, RGN_XOR));
    EXPECT_EQ(ERROR, CombineRgn(d, a, 0, RGN_OR)) << "a missing operand";
    EXPECT_EQ(ERROR, CombineRgn(d, a, b, 9)) << "an unknown mode";
    EXPECT_EQ(ERROR, OffsetRgn(0x1234, 1, 1));
    // A backwards rectangle is put in order.
    SetRectRgn(d, 10, 10, 0, 0);
    EXPECT_EQ(SIMPLEREGION, GetRgnBox(d, &box));
    EXPECT_TRUE(EqualRgn(d, a));
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
}

// The same pixels built two ways give equal regions; OffsetRgn and RectInRegion follow.
TEST(Region, EqualityOffsetAndRectTest) {
    HRGN a = CreateRectRgn(0, 0, 10, 5), b = CreateRectRgn(0, 5, 10, 10);
    HRGN u = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(u, a, b, RGN_OR);
    HRGN whole = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(EqualRgn(u, whole)) << "two halves make the whole";
    // Here u is both destination and operand, so its old content must be read before it is
    // replaced.
    EXPECT_EQ(SIMPLEREGION, CombineRgn(u, u, whole, RGN_AND));
    HRGN hole = CreateRectRgn(3, 3, 6, 6);
    EXPECT_EQ(COMPLEXREGION, CombineRgn(u, whole, hole, RGN_DIFF));
    // The first rectangle covers exactly the hole and touches no pixel of u. The second starts
    // inside the hole but reaches columns 6 and 7, and a partial hit is enough.
    RECT inside_hole{3, 3, 6, 6}, across{5, 5, 8, 8};
    EXPECT_FALSE(RectInRegion(u, &inside_hole));
    EXPECT_TRUE(RectInRegion(u, &across));
    // The hole moves along to (103,53)-(106,56), so (104,54) misses while the old corner, now
    // (100,50), hits.
    EXPECT_EQ(COMPLEXREGION, OffsetRgn(u, 100, 50));
    EXPECT_TRUE(PtInRegion(u, 100, 50));
    EXPECT_FALSE(PtInRegion(u, 104, 54));
    for (HRGN h : {a, b, u, whole, hole}) DeleteObject(h);
}

TEST(Region, ClippingDrawsOnlyInside) {
    MemDC m(8, 6);
    HRGN r = CreateRectRgn(1, 1, 7, 5), hole = CreateRectRgn(3, 2, 5, 4);
    // Cutting columns 3-4 of rows 2-3 leaves a frame two pixels wide at the sides and one pixel
    // high at top and bottom.
    CombineRgn(r, r, hole, RGN_DIFF);
    EXPECT_EQ(COMPLEXREGION, SelectClipRgn(m.dc, r));
    // The fill covers the whole surface, so the clip alone shapes the picture.
    PatBlt(m.dc, 0, 0, 8, 6, BLACKNESS);
    std::vector<std::string> want = {"........", ".######.", ".##..##.",
                                     ".##..##.", ".######.", "........"};
    EXPECT_PIC(want, m.pic(BLACK));
    RECT box;
    // The clip box is the bounds of the frame and doesn't show the hole.
    EXPECT_EQ(COMPLEXREGION, GetClipBox(m.dc, &box));
    RECT want_box{1, 1, 7, 5};
    EXPECT_TRUE(EqualRect(&box, &want_box));
    // (3,2) lies within the clip box but in the hole, so the test is against the region and not
    // its box.
    EXPECT_EQ(CLR_INVALID, GetPixel(m.dc, 3, 2)) << "a pixel outside the clip reads as invalid";
    // ExcludeClipRect and IntersectClipRect narrow it further; NULL removes it.
    ExcludeClipRect(m.dc, 1, 1, 3, 5);
    // Excluding columns 1-2 and then keeping only rows 0-1 leaves row 1, columns 3 to 6. The white
    // fill therefore clears just those four pixels.
    IntersectClipRect(m.dc, 0, 0, 8, 2);
    PatBlt(m.dc, 0, 0, 8, 6, WHITENESS);
    std::vector<std::string> want2 = {"........", ".##.....", ".##..##.",
                                      ".##..##.", ".######.", "........"};
    EXPECT_PIC(want2, m.pic(BLACK));
    // With the clip gone the box is a single rectangle again, and both regions can be deleted.
    SelectClipRgn(m.dc, 0);
    EXPECT_EQ(SIMPLEREGION, GetClipBox(m.dc, &box));
    DeleteObject(r);
    DeleteObject(hole);
}

} // namespace
