// Curves, polygons, fills and styled drawing: exact pixels of small ellipses, arcs and pies in
// both directions, polygon fills by both modes, flood fill, dotted pens and anchored patterns.
#include <functional>
#include <set>
#include "gdi_test.h"

namespace {

struct Picker {
    MemDC m;
    Picker(int w, int h) : m(w, h) {}
};

TEST(Shapes, SmallCircleExact) {
    MemDC m(7, 7);
    HGDIOBJ ob = SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(m.dc, 1, 1, 6, 6);
    std::vector<std::string> disc = {".......", "..###..", ".#####.", ".#####.",
                                     ".#####.", "..###..", "......."};
    EXPECT_PIC(disc, m.pic(BLACK));
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    PatBlt(m.dc, 0, 0, 7, 7, WHITENESS);
    Ellipse(m.dc, 1, 1, 6, 6);
    std::vector<std::string> ring = {".......", "..###..", ".#...#.", ".#...#.",
                                     ".#...#.", "..###..", "......."};
    EXPECT_PIC(ring, m.pic(BLACK));
    SelectObject(m.dc, ob);
}

// A shape reaching far past the bitmap shows the same pixels as on a bitmap large enough to hold
// it: only what can reach the bitmap is worked out, the pen's ring included.
TEST(Shapes, ShapesPastTheSurfaceShowWhatALargerSurfaceShows) {
    struct Case {
        const char* name;
        int pen;
        std::function<void(HDC, int)> draw; // at an offset
    } cases[] = {
        {"ellipse", 9, [](HDC dc, int o) { Ellipse(dc, o - 150, o - 40, o + 70, o + 130); }},
        {"pie", 5,
         [](HDC dc, int o) { Pie(dc, o - 200, o - 200, o + 60, o + 50, o + 60, o, o, o - 200); }},
        {"chord", 1,
         [](HDC dc, int o) { Chord(dc, o - 90, o + 10, o + 100, o + 300, o - 90, o + 60, o + 100, o + 90); }},
        {"round_rect", 12, [](HDC dc, int o) { RoundRect(dc, o - 100, o - 100, o + 30, o + 35, 80, 60); }},
        {"arc", 7, [](HDC dc, int o) { Arc(dc, o - 120, o - 20, o + 50, o + 140, o + 50, o, o - 120, o); }},
    };
    const int off = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemDC small(40, 40), large(40 + 2 * off, 40 + 2 * off);
        HPEN pen = CreatePen(PS_SOLID, c.pen, RGB(0, 0, 255));
        for (MemDC* m : {&small, &large}) {
            SelectObject(m->dc, pen);
            SelectObject(m->dc, GetStockObject(BLACK_BRUSH));
        }
        c.draw(small.dc, 0);
        c.draw(large.dc, off);
        for (COLORREF ink : {RGB(0, 0, 255), RGB(0, 0, 0)})
            EXPECT_PIC(large.pic(ink, off, off, off + 40, off + 40), small.pic(ink));
        for (MemDC* m : {&small, &large}) SelectObject(m->dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    // A pie of a box 80,000 pixels wide is worked out only where it meets the bitmap.
    MemDC m(20, 20);
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    Pie(m.dc, -40000, -40000, 40000, 40000, 0, 40000, 40000, 0);
    EXPECT_EQ(m.count(RGB(0, 0, 0)), 20 * 20) << "the bitmap lies inside the pie's last quarter";
    // An ellipse of 60,000 pixels: its row arithmetic squares past 64 bits.
    PatBlt(m.dc, 0, 0, 20, 20, WHITENESS);
    Ellipse(m.dc, -30000, -30000, 30000, 30000);
    EXPECT_EQ(m.count(RGB(0, 0, 0)), 20 * 20) << "the bitmap lies inside the ellipse";
}

// An ellipse stays in its box (right and bottom excluded), touches all four sides, is symmetric,
// and without a pen loses a column and a row; its region holds the same pixels.
TEST(Shapes, EllipseBoxRules) {
    const RECT boxes[] = {{2, 3, 30, 17}, {1, 1, 12, 40}, {0, 0, 2, 2}, {5, 5, 6, 9}};
    for (const RECT& b : boxes) {
        SCOPED_TRACE(std::to_string(b.right - b.left) + "x" + std::to_string(b.bottom - b.top));
        MemDC m(42, 42), r(42, 42);
        SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
        Ellipse(m.dc, b.left, b.top, b.right, b.bottom);
        std::vector<std::string> p = m.pic(BLACK);
        int minx = 99, maxx = -1, miny = 99, maxy = -1;
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 42; ++x)
                if (p[y][x] == '#') {
                    minx = std::min(minx, x), maxx = std::max(maxx, x);
                    miny = std::min(miny, y), maxy = std::max(maxy, y);
                    EXPECT_EQ('#', p[y][b.left + b.right - 1 - x]) << "mirror in x";
                    EXPECT_EQ('#', p[b.top + b.bottom - 1 - y][x]) << "mirror in y";
                }
        EXPECT_EQ(b.left, minx);
        EXPECT_EQ(b.right - 1, maxx);
        EXPECT_EQ(b.top, miny);
        EXPECT_EQ(b.bottom - 1, maxy);
        HRGN rg = CreateEllipticRgn(b.left, b.top, b.right, b.bottom);
        FillRgn(r.dc, rg, (HBRUSH)GetStockObject(BLACK_BRUSH));
        EXPECT_PIC(p, r.pic(BLACK));
        DeleteObject(rg);
        PatBlt(m.dc, 0, 0, 42, 42, WHITENESS);
        SelectObject(m.dc, GetStockObject(NULL_PEN));
        Ellipse(m.dc, b.left, b.top, b.right + 1, b.bottom + 1);
        EXPECT_PIC(p, m.pic(BLACK)) << "a null-pen ellipse is one pixel smaller";
        SelectObject(m.dc, GetStockObject(BLACK_PEN));
    }
}

// Arcs run counter-clockwise from the start radial: east to west is the upper half, west to
// east the lower half; together they make the whole outline.
TEST(Shapes, ArcsBothDirections) {
    MemDC up(22, 22), down(22, 22), full(22, 22);
    Arc(up.dc, 1, 1, 21, 21, 30, 11, -10, 11);
    Arc(down.dc, 1, 1, 21, 21, -10, 11, 30, 11);
    SelectObject(full.dc, GetStockObject(NULL_BRUSH));
    Ellipse(full.dc, 1, 1, 21, 21);
    std::vector<std::string> pu = up.pic(BLACK), pd = down.pic(BLACK), pf = full.pic(BLACK);
    int nu = 0, nd = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            if (pu[y][x] == '#') {
                ++nu;
                EXPECT_LE(y, 11) << "upper arc below the centre at " << x << "," << y;
            }
            if (pd[y][x] == '#') {
                ++nd;
                EXPECT_GE(y, 10) << "lower arc above the centre at " << x << "," << y;
            }
            bool either = pu[y][x] == '#' || pd[y][x] == '#';
            EXPECT_EQ(pf[y][x] == '#', either) << "outline pixel " << x << "," << y;
        }
    EXPECT_GT(nu, 20);
    EXPECT_EQ(nu, nd) << "the two halves are alike";
}

TEST(Shapes, PieAndChordQuarters) {
    MemDC pie(22, 22), chord(22, 22);
    for (HDC dc : {pie.dc, chord.dc}) SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // From east to north: the upper right quarter.
    Pie(pie.dc, 1, 1, 21, 21, 30, 11, 11, -10);
    Chord(chord.dc, 1, 1, 21, 21, 30, 11, 11, -10);
    std::vector<std::string> pp = pie.pic(BLACK), pc = chord.pic(BLACK);
    int npie = 0, nchord = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            if (pp[y][x] == '#') {
                ++npie;
                EXPECT_TRUE(x >= 10 && y <= 11)
                    << "pie pixel outside its quarter: " << x << "," << y;
            }
            if (pc[y][x] == '#') {
                ++nchord;
                EXPECT_EQ('#', pp[y][x]) << "chord pixel outside the pie: " << x << "," << y;
            }
        }
    EXPECT_GT(npie, 60);
    EXPECT_GT(nchord, 20);
    EXPECT_LT(nchord, npie - 20) << "the chord leaves out the triangle at the centre";
    // The other way round the pie takes the other three quarters.
    MemDC rest(22, 22);
    SelectObject(rest.dc, GetStockObject(BLACK_BRUSH));
    Pie(rest.dc, 1, 1, 21, 21, 11, -10, 30, 11);
    EXPECT_EQ('#', rest.pic(BLACK)[16][5]);
    EXPECT_EQ('.', rest.pic(BLACK)[5][16]);
}

TEST(Shapes, PolygonWithAndWithoutPen) {
    POINT sq[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    MemDC m(7, 7);
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    Polygon(m.dc, sq, 4);
    std::vector<std::string> pen = {".......", ".#####.", ".#####.", ".#####.",
                                    ".#####.", ".#####.", "......."};
    EXPECT_PIC(pen, m.pic(BLACK));
    PatBlt(m.dc, 0, 0, 7, 7, WHITENESS);
    SelectObject(m.dc, GetStockObject(NULL_PEN));
    Polygon(m.dc, sq, 4);
    std::vector<std::string> nopen = {".......", ".####..", ".####..", ".####..",
                                      ".####..", ".......", "......."};
    EXPECT_PIC(nopen, m.pic(BLACK));
    EXPECT_FALSE(Polygon(m.dc, sq, 1)) << "one point is no polygon";
}

// Small triangles, as a spin button draws its arrows: the fill takes the pixels whose top-left
// corners lie inside (the points the pen's lines pass), so fill and outline meet without a gap
// and both arrows come out whole and symmetric.
TEST(Shapes, SmallTrianglesFillToTheirOutline) {
    POINT down[] = {{4, 4}, {1, 1}, {7, 1}};
    POINT up[] = {{4, 1}, {1, 4}, {7, 4}};
    struct Case {
        const char* name;
        const POINT* pts;
        bool pen;
        std::vector<std::string> want;
    } cases[] = {
        {"down with pen", down, true, {".........", ".#######.", "..#####..", "...###...",
                                       "....#....", "........."}},
        {"down, fill alone", down, false, {".........", ".######..", "..####...", "...##....",
                                           ".........", "........."}},
        {"up with pen", up, true, {".........", "....#....", "...###...", "..#####..",
                                   ".#######.", "........."}},
        {"up, fill alone", up, false, {".........", ".........", "...##....", "..####...",
                                       ".........", "........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemDC m(9, 6);
        SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
        if (!c.pen) SelectObject(m.dc, GetStockObject(NULL_PEN));
        Polygon(m.dc, c.pts, 3);
        EXPECT_PIC(c.want, m.pic(BLACK));
        if (c.pen) continue;
        // The region of the polygon holds the pixels the brush fills.
        HRGN r = CreatePolygonRgn(c.pts, 3, ALTERNATE);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(c.want[y][x] == '#', (bool)PtInRegion(r, x, y)) << x << "," << y;
        DeleteObject(r);
    }
}

// A pentagram: ALTERNATE leaves the centre pentagon empty, WINDING fills it.
TEST(Shapes, FillModes) {
    POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    for (int mode : {ALTERNATE, WINDING}) {
        SCOPED_TRACE(mode == ALTERNATE ? "alternate" : "winding");
        MemDC m(40, 40);
        SelectObject(m.dc, GetStockObject(NULL_PEN));
        SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(m.dc, mode);
        Polygon(m.dc, star, 5);
        EXPECT_EQ(mode == WINDING ? BLACK : WHITE, GetPixel(m.dc, 20, 20)) << "centre";
        EXPECT_EQ(BLACK, GetPixel(m.dc, 20, 8)) << "a point of the star";
        EXPECT_EQ(WHITE, GetPixel(m.dc, 3, 30)) << "outside";
        HRGN r = CreatePolygonRgn(star, 5, mode);
        EXPECT_EQ(mode == WINDING, (bool)PtInRegion(r, 20, 20));
        DeleteObject(r);
    }
    // Two overlapping squares as one poly-polygon: ALTERNATE makes their overlap a hole.
    POINT two[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    int counts[] = {4, 4};
    MemDC m(16, 16);
    SelectObject(m.dc, GetStockObject(NULL_PEN));
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    PolyPolygon(m.dc, two, counts, 2);
    EXPECT_EQ(WHITE, GetPixel(m.dc, 7, 7));
    EXPECT_EQ(BLACK, GetPixel(m.dc, 2, 2));
    EXPECT_EQ(BLACK, GetPixel(m.dc, 12, 12));
}

// A polygon drawn through a clip is made only over the clip's rows, while its region is made
// whole: the two must agree on every pixel of the clip, whether edges start above the clip's
// first row, end below its last, lie on pixel rows, cross themselves, or reach far past the
// surface; a polygon wholly outside draws nothing.
TEST(Shapes, PolygonInAClipIsItsRegionCutToTheClip) {
    POINT star[] = {{20, -6}, {34, 44}, {-4, 12}, {44, 12}, {4, 44}};
    POINT rows[] = {{6, 7}, {30, 7}, {30, 12}, {18, 12}, {18, 29}, {6, 29}};
    POINT vast[] = {{-30000, -30000}, {30000, -20000}, {1, 40000}};
    POINT below[] = {{-5, 1000000}, {50, 1000000}, {20, 3000000}};
    POINT two[] = {{0, 0}, {25, 0}, {25, 25}, {0, 25}, {8, 8}, {40, 8}, {40, 40}, {8, 40}};
    int one5 = 5, one6 = 6, one3 = 3, two4[] = {4, 4};
    struct Case {
        const char* name;
        const POINT* pts;
        const int* counts;
        int n;
    } cases[] = {
        {"self-crossing star", star, &one5, 1}, {"edges on the clip's rows", rows, &one6, 1},
        {"far past the surface", vast, &one3, 1}, {"far below", below, &one3, 1},
        {"two overlapping squares", two, two4, 2},
    };
    RECT clip{5, 7, 33, 30};
    for (const Case& c : cases)
        for (int mode : {ALTERNATE, WINDING}) {
            SCOPED_TRACE(std::string(c.name) + (mode == WINDING ? ", winding" : ", alternate"));
            MemDC m(40, 40);
            SelectObject(m.dc, GetStockObject(NULL_PEN));
            SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
            SetPolyFillMode(m.dc, mode);
            HRGN cr = CreateRectRgnIndirect(&clip);
            SelectClipRgn(m.dc, cr);
            DeleteObject(cr);
            PolyPolygon(m.dc, c.pts, c.counts, c.n);
            std::vector<std::string> pic = m.pic(BLACK);
            bool far_off = c.pts == below;
            HRGN r = far_off ? 0 : CreatePolyPolygonRgn(c.pts, c.counts, c.n, mode);
            int inked = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    POINT pt{x, y};
                    bool want = PtInRect(&clip, pt) && r && PtInRegion(r, x, y);
                    inked += pic[(size_t)y][(size_t)x] == '#';
                    ASSERT_EQ(want, pic[(size_t)y][(size_t)x] == '#') << x << "," << y;
                }
            if (!far_off) EXPECT_GT(inked, 40);
            if (r) DeleteObject(r);
        }
}

TEST(Shapes, BadPolygonRegions) {
    POINT p[] = {{0, 0}, {4, 0}};
    EXPECT_EQ(0, CreatePolygonRgn(p, 0, ALTERNATE)) << "no points";
    EXPECT_EQ(0, CreatePolygonRgn(nullptr, 3, ALTERNATE));
    EXPECT_EQ(0, CreatePolygonRgn(p, 2, ALTERNATE)) << "two points";
    EXPECT_EQ(0, CreatePolygonRgn(p, 2, 7)) << "unknown fill mode";
    int counts[] = {3, -1};
    EXPECT_EQ(0, CreatePolyPolygonRgn(p, counts, 2, ALTERNATE));
}

TEST(Shapes, FloodFillBorderAndSurface) {
    MemDC m(12, 10);
    SelectObject(m.dc, GetStockObject(NULL_BRUSH));
    Rectangle(m.dc, 2, 2, 9, 8);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(m.dc, red);
    EXPECT_TRUE(FloodFill(m.dc, 4, 4, BLACK));
    EXPECT_EQ(5 * 4, m.count(RGB(255, 0, 0))) << "the inside of the frame only";
    EXPECT_FALSE(FloodFill(m.dc, 2, 2, BLACK)) << "starting on the border";
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(m.dc, blue);
    EXPECT_TRUE(ExtFloodFill(m.dc, 0, 0, WHITE, FLOODFILLSURFACE));
    EXPECT_EQ(12 * 10 - 7 * 6, m.count(RGB(0, 0, 255))) << "the white outside";
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteObject(blue);
}

TEST(Shapes, StyledPens) {
    struct Case {
        int style;
        const char* want;
    };
    const Case cases[] = {
        {PS_DOT, "###...###...###...###."},
        {PS_DASH, "##################...."},
        {PS_DASHDOT, "#########......###...."},
        {PS_SOLID, "######################"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        MemDC m(23, 1);
        HPEN p = CreatePen(c.style, 1, BLACK);
        SelectObject(m.dc, p);
        SetBkMode(m.dc, TRANSPARENT);
        MoveTo(m.dc, 0, 0);
        LineTo(m.dc, 22, 0);
        EXPECT_EQ(std::string(c.want) + ".", m.pic(BLACK)[0]);
        SelectObject(m.dc, GetStockObject(BLACK_PEN));
        DeleteObject(p);
    }
    // In OPAQUE mode the gaps take the background colour.
    MemDC m(8, 1);
    HPEN p = CreatePen(PS_DOT, 1, BLACK);
    SelectObject(m.dc, p);
    SetBkColor(m.dc, RGB(0, 255, 0));
    MoveTo(m.dc, 0, 0);
    LineTo(m.dc, 8, 0);
    EXPECT_EQ("...###..", m.pic(RGB(0, 255, 0))[0]);
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(p);
}

// A pattern brush repeats every 8 pixels from the brush origin, a surface position.
TEST(Shapes, PatternBrushAnchoredByBrushOrg) {
    const uint8_t bits[16] = {0x7F, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0,
                              0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    HBITMAP pat = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH br = CreatePatternBrush(pat);
    DeleteObject(pat);
    MemDC m(20, 3);
    RECT r{0, 0, 20, 1};
    FillRect(m.dc, &r, br);
    EXPECT_EQ("#.......#.......#...", m.pic(BLACK)[0]) << "black bits take the text colour";
    SetBrushOrg(m.dc, 3, 0);
    FillRect(m.dc, &r, br);
    EXPECT_EQ("...#.......#.......#", m.pic(BLACK)[0]);
    EXPECT_EQ((DWORD)MAKELONG(3, 0), GetBrushOrg(m.dc));
    DeleteObject(br);
}

TEST(Shapes, RegionPainting) {
    MemDC m(10, 8);
    HRGN r = CreateRectRgn(1, 1, 9, 7);
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    FrameRgn(m.dc, r, black, 2, 1);
    std::vector<std::string> frame = {"..........", ".########.", ".##....##.", ".##....##.",
                                      ".##....##.", ".##....##.", ".########.", ".........."};
    EXPECT_PIC(frame, m.pic(BLACK));
    InvertRgn(m.dc, r);
    std::vector<std::string> inv = {"..........", "..........", "...####...", "...####...",
                                    "...####...", "...####...", "..........", ".........."};
    EXPECT_PIC(inv, m.pic(BLACK));
    FillRgn(m.dc, r, black);
    EXPECT_EQ(48, m.count(BLACK));
    DeleteObject(r);
}

TEST(Shapes, RoundRectCorners) {
    MemDC m(12, 10);
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    RoundRect(m.dc, 1, 1, 11, 9, 4, 4);
    std::vector<std::string> p = m.pic(BLACK);
    EXPECT_EQ('.', p[1][1]) << "corner cut";
    EXPECT_EQ('#', p[1][3]);
    EXPECT_EQ('#', p[4][1]) << "straight side";
    EXPECT_EQ('.', p[8][10]);
    EXPECT_EQ('#', p[8][5]);
    EXPECT_EQ('.', p[8][1]);
}

} // namespace
