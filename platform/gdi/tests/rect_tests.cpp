// The rectangle helpers: intersection, union, subtraction and the point test at the edges.
#include <gtest/gtest.h>
#include <w16/w16.h>

namespace {

std::string str(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The two BOOLs and the rectangle are checked separately, so a FALSE result still has a stated
// output: all zeros in the cases here.
struct RectCase {
    const char* name;
    RECT a, b;
    BOOL inter_ok;
    RECT inter;
    BOOL uni_ok;
    RECT uni;
    // A difference must itself be a rectangle, so b trims a only where it spans a's full width or
    // height. In "b_cuts_right_side" b covers rows -5 to 20, so a loses columns 6 to 9 and
    // {0,0,6,10} is left; "overlap" takes only a corner and leaves a whole.
    BOOL sub_ok;
    RECT sub;
};

// Right and bottom edges are exclusive: rectangles that meet at x = 10 share no pixel, yet their
// union still spans both.
const RectCase k_cases[] = {
    {"overlap",
     {0, 0, 10, 10},
     {5, 5, 15, 15},
     TRUE,
     {5, 5, 10, 10},
     TRUE,
     {0, 0, 15, 15},
     TRUE,
     {0, 0, 10, 10}},
    {"touching_edges_do_not_meet",
     {0, 0, 10, 10},
     {10, 0, 20, 10},
     FALSE,
     {0, 0, 0, 0},
     TRUE,
     {0, 0, 20, 10},
     TRUE,
     {0, 0, 10, 10}},
    {"b_cuts_right_side",
     {0, 0, 10, 10},
     {6, -5, 20, 20},
     TRUE,
     {6, 0, 10, 10},
     TRUE,
     {0, -5, 20, 20},
     TRUE,
     {0, 0, 6, 10}},
    {"b_cuts_top",
     {0, 0, 10, 10},
     {-1, -1, 11, 4},
     TRUE,
     {0, 0, 10, 4},
     TRUE,
     {-1, -1, 11, 10},
     TRUE,
     {0, 4, 10, 10}},
    {"b_covers_a",
     {2, 2, 4, 4},
     {0, 0, 10, 10},
     TRUE,
     {2, 2, 4, 4},
     TRUE,
     {0, 0, 10, 10},
     FALSE,
     {0, 0, 0, 0}},
    {"empty_b_ignored_by_union",
     {1, 1, 3, 3},
     {5, 5, 5, 9},
     FALSE,
     {0, 0, 0, 0},
     TRUE,
     {1, 1, 3, 3},
     TRUE,
     {1, 1, 3, 3}},
    {"hole_in_middle_leaves_a",
     {0, 0, 10, 10},
     {3, 3, 6, 6},
     TRUE,
     {3, 3, 6, 6},
     TRUE,
     {0, 0, 10, 10},
     TRUE,
     {0, 0, 10, 10}},
};

TEST(Rect, IntersectUnionSubtract) {
    for (const RectCase& c : k_cases) {
        SCOPED_TRACE(c.name);
        // One uninitialised r serves all three calls, so each must write every field, even when it
        // returns FALSE.
        RECT r;
        EXPECT_EQ(c.inter_ok, IntersectRect(&r, &c.a, &c.b));
        EXPECT_TRUE(EqualRect(&r, &c.inter))
            << "intersection: expected " << str(c.inter) << ", got " << str(r);
        EXPECT_EQ(c.uni_ok, UnionRect(&r, &c.a, &c.b));
        EXPECT_TRUE(EqualRect(&r, &c.uni))
            << "union: expected " << str(c.uni) << ", got " << str(r);
        EXPECT_EQ(c.sub_ok, SubtractRect(&r, &c.a, &c.b));
        EXPECT_TRUE(EqualRect(&r, &c.sub))
            << "subtraction: expected " << str(c.sub) << ", got " << str(r);
    }
}

TEST(Rect, PointOnEdges) {
    RECT r{10, 20, 30, 40};
    EXPECT_TRUE(PtInRect(&r, POINT{10, 20})) << "top left corner is inside";
    EXPECT_FALSE(PtInRect(&r, POINT{30, 25})) << "right edge is outside";
    EXPECT_FALSE(PtInRect(&r, POINT{15, 40})) << "bottom edge is outside";
    EXPECT_TRUE(PtInRect(&r, POINT{29, 39}));
    // A negative amount moves every side inwards by 10: left and right meet at 20, top and bottom
    // at 30. The offset by (5, -5) then gives 25 throughout, showing that an empty rectangle still
    // moves.
    InflateRect(&r, -10, -10);
    EXPECT_TRUE(IsRectEmpty(&r)) << "deflated to zero width: " << str(r);
    OffsetRect(&r, 5, -5);
    RECT want{25, 25, 25, 25};
    EXPECT_TRUE(EqualRect(&r, &want)) << "expected " << str(want) << ", got " << str(r);
}

} // namespace
