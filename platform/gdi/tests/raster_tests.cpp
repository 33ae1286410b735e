// Pixel rules of the raster core, checked pixel by pixel: rectangles leave out their right and
// bottom edges, lines their last pixel, inverting twice restores, and all 16 binary operations.
#include "gdi_test.h"

namespace {

TEST(Raster, RectangleLeavesOutRightAndBottomEdges) {
    MemDC m(8, 7);
    HBRUSH br = CreateSolidBrush(BLACK);
    HGDIOBJ ob = SelectObject(m.dc, br);
    Rectangle(m.dc, 1, 1, 6, 5);
    std::vector<std::string> want = {"........", ".#####..", ".#####..", ".#####..",
                                     ".#####..", "........", "........"};
    EXPECT_PIC(want, m.pic(BLACK));
    SelectObject(m.dc, ob);
    DeleteObject(br);
}

TEST(Raster, RectangleFrameAndInterior) {
    MemDC m(8, 7);
    HBRUSH br = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ ob = SelectObject(m.dc, br);
    Rectangle(m.dc, 1, 1, 6, 5);
    std::vector<std::string> frame = {"........", ".#####..", ".#...#..", ".#...#..",
                                      ".#####..", "........", "........"};
    EXPECT_PIC(frame, m.pic(BLACK));
    std::vector<std::string> inside = {"........", "........", "..###...", "..###...",
                                       "........", "........", "........"};
    EXPECT_PIC(inside, m.pic(RGB(255, 0, 0)));
    SelectObject(m.dc, ob);
    DeleteObject(br);
}

TEST(Raster, NullPenRectangleIsOnePixelSmaller) {
    MemDC m(8, 7);
    HGDIOBJ op = SelectObject(m.dc, GetStockObject(NULL_PEN));
    HGDIOBJ ob = SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(m.dc, 1, 1, 6, 5);
    std::vector<std::string> want = {"........", ".####...", ".####...", ".####...",
                                     "........", "........", "........"};
    EXPECT_PIC(want, m.pic(BLACK));
    SelectObject(m.dc, op);
    SelectObject(m.dc, ob);
}

struct LineCase {
    const char* name;
    POINT a, b;
    std::vector<std::string> want;
};

TEST(Raster, LineToLeavesOutLastPixel) {
    const LineCase cases[] = {
        {"horizontal", {1, 1}, {5, 1}, {"......", ".####.", "......", "......"}},
        {"leftwards", {5, 2}, {1, 2}, {"......", "......", "..####", "......"}},
        {"vertical", {0, 0}, {0, 3}, {"#.....", "#.....", "#.....", "......"}},
        {"diagonal", {0, 0}, {4, 4}, {"#.....", ".#....", "..#...", "...#.."}},
        {"zero_length", {2, 2}, {2, 2}, {"......", "......", "......", "......"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemDC m(6, 4);
        MoveTo(m.dc, c.a.x, c.a.y);
        LineTo(m.dc, c.b.x, c.b.y);
        EXPECT_PIC(c.want, m.pic(BLACK));
        EXPECT_EQ((DWORD)MAKELONG(c.b.x, c.b.y), GetCurrentPosition(m.dc));
    }
}

// Each binary raster operation on pen white/black over a white/black destination: the four
// results as "pen black on black, pen black on white, pen white on black, pen white on white".
TEST(Raster, AllSixteenBinaryOperations) {
    const char* want[17] = {nullptr, "BBBB", "WBBB", "BWBB", "WWBB", "BBWB", "WBWB", "BWWB", "WWWB",
                            "BBBW",  "WBBW", "BWBW", "WWBW", "BBWW", "WBWW", "BWWW", "WWWW"};
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        SCOPED_TRACE("rop2 " + std::to_string(rop));
        std::string got;
        for (COLORREF pen : {BLACK, WHITE}) {
            for (COLORREF dst : {BLACK, WHITE}) {
                MemDC m(2, 1);
                SetPixel(m.dc, 0, 0, dst);
                HPEN p = CreatePen(PS_SOLID, 1, pen);
                HGDIOBJ op = SelectObject(m.dc, p);
                SetROP2(m.dc, rop);
                MoveTo(m.dc, 0, 0);
                LineTo(m.dc, 1, 0);
                got += GetPixel(m.dc, 0, 0) == WHITE ? 'W' : 'B';
                SelectObject(m.dc, op);
                DeleteObject(p);
            }
        }
        // Order the results as the table reads: pen black first, destination black first.
        EXPECT_EQ(std::string(want[rop]), got);
    }
}

// Fills the bitmap with a pattern of colours, so restoring can be told from clearing.
void paint_noise(MemDC& m) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            SetPixel(m.dc, x, y, RGB(x * 37 % 256, y * 53 % 256, (x * y * 11) % 256));
}

std::vector<COLORREF> snapshot(MemDC& m) {
    std::vector<COLORREF> v;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) v.push_back(GetPixel(m.dc, x, y));
    return v;
}

TEST(Raster, InvertingTwiceRestores) {
    struct Op {
        const char* name;
        void (*run)(HDC);
    };
    const Op ops[] = {
        {"r2_not_rectangle",
         [](HDC dc) {
             SetROP2(dc, R2_NOT);
             HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 2, 3, 17, 11);
             SelectObject(dc, ob);
             SetROP2(dc, R2_COPYPEN);
         }},
        {"r2_not_lines",
         [](HDC dc) {
             SetROP2(dc, R2_NOT);
             POINT pts[] = {{1, 1}, {15, 9}, {3, 12}, {1, 1}};
             Polyline(dc, pts, 4);
             SetROP2(dc, R2_COPYPEN);
         }},
        {"invert_rect",
         [](HDC dc) {
             RECT r{3, 2, 14, 9};
             InvertRect(dc, &r);
         }},
        {"patblt_dstinvert", [](HDC dc) { PatBlt(dc, 4, 1, 9, 12, DSTINVERT); }},
        {"focus_rect",
         [](HDC dc) {
             RECT r{1, 2, 16, 12};
             DrawFocusRect(dc, &r);
         }},
        {"xor_pen",
         [](HDC dc) {
             HPEN p = CreatePen(PS_SOLID, 3, RGB(90, 200, 17));
             HGDIOBJ op = SelectObject(dc, p);
             SetROP2(dc, R2_XORPEN);
             MoveTo(dc, 2, 2);
             LineTo(dc, 15, 11);
             SetROP2(dc, R2_COPYPEN);
             SelectObject(dc, op);
             DeleteObject(p);
         }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        MemDC m(18, 14);
        paint_noise(m);
        std::vector<COLORREF> before = snapshot(m);
        op.run(m.dc);
        EXPECT_NE(before, snapshot(m)) << "the operation changed nothing";
        op.run(m.dc);
        EXPECT_EQ(before, snapshot(m)) << "doing it twice did not restore the pixels";
    }
}

TEST(Raster, PatBltDstInvertAndRops) {
    MemDC m(4, 1);
    SetPixel(m.dc, 0, 0, RGB(10, 20, 30));
    PatBlt(m.dc, 0, 0, 1, 1, DSTINVERT);
    EXPECT_EQ(RGB(245, 235, 225), GetPixel(m.dc, 0, 0));
    PatBlt(m.dc, 1, 0, 1, 1, BLACKNESS);
    EXPECT_EQ(BLACK, GetPixel(m.dc, 1, 0));
    HBRUSH br = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ ob = SelectObject(m.dc, br);
    PatBlt(m.dc, 2, 0, 1, 1, PATCOPY);
    EXPECT_EQ(RGB(0, 255, 0), GetPixel(m.dc, 2, 0));
    PatBlt(m.dc, 2, 0, 1, 1, PATINVERT);
    EXPECT_EQ(BLACK, GetPixel(m.dc, 2, 0));
    // Negative extents count from the other corner.
    PatBlt(m.dc, 4, 1, -1, -1, BLACKNESS);
    EXPECT_EQ(BLACK, GetPixel(m.dc, 3, 0));
    EXPECT_FALSE(PatBlt(m.dc, 0, 0, 1, 1, SRCCOPY)) << "PatBlt takes no source";
    SelectObject(m.dc, ob);
    DeleteObject(br);
}

// A focus rectangle's dots sit on pixels whose surface coordinates add up to an even number,
// wherever the rectangle starts.
TEST(Raster, FocusRectDotsAnchoredToDevice) {
    MemDC m(9, 6);
    PatBlt(m.dc, 0, 0, 9, 6, BLACKNESS);
    RECT a{0, 0, 5, 4}, b{4, 1, 9, 6};
    DrawFocusRect(m.dc, &a);
    std::vector<std::string> want_a = {"#.#.#....", ".........", "#...#....",
                                       ".#.#.....", ".........", "........."};
    EXPECT_PIC(want_a, m.pic(WHITE));
    DrawFocusRect(m.dc, &a);
    DrawFocusRect(m.dc, &b);
    std::vector<std::string> want_b = {".........", ".....#.#.", "....#...#",
                                       ".........", "....#...#", ".....#.#."};
    EXPECT_PIC(want_b, m.pic(WHITE));
}

TEST(Raster, BitBltRops) {
    MemDC src(2, 1), dst(2, 1);
    SetPixel(src.dc, 0, 0, RGB(0xF0, 0x0F, 0x55));
    SetPixel(src.dc, 1, 0, RGB(0x00, 0xFF, 0x80));
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF d0;
        COLORREF want;
    };
    const Case cases[] = {
        {"srccopy", SRCCOPY, RGB(1, 2, 3), RGB(0xF0, 0x0F, 0x55)},
        {"srcinvert", SRCINVERT, RGB(0xFF, 0xFF, 0x00), RGB(0x0F, 0xF0, 0x55)},
        {"srcand", SRCAND, RGB(0x3C, 0xFF, 0xFF), RGB(0x30, 0x0F, 0x55)},
        {"srcpaint", SRCPAINT, RGB(0x0F, 0x00, 0x00), RGB(0xFF, 0x0F, 0x55)},
        {"notsrccopy", NOTSRCCOPY, RGB(1, 2, 3), RGB(0x0F, 0xF0, 0xAA)},
        {"srcerase", SRCERASE, RGB(0xF0, 0xF0, 0xF0), RGB(0x00, 0x0F, 0x05)},
        {"notsrcerase", NOTSRCERASE, RGB(0x00, 0x00, 0x00), RGB(0x0F, 0xF0, 0xAA)},
        {"dstinvert", DSTINVERT, RGB(0x12, 0x34, 0x56), RGB(0xED, 0xCB, 0xA9)},
        {"mergepaint", MERGEPAINT, RGB(0x00, 0x00, 0x00), RGB(0x0F, 0xF0, 0xAA)},
        {"whiteness", WHITENESS, RGB(1, 2, 3), WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPixel(dst.dc, 0, 0, c.d0);
        EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop));
        EXPECT_EQ(c.want, GetPixel(dst.dc, 0, 0));
    }
    // 0x00B8074A: where the source is black take the pattern, where white keep the destination.
    HBRUSH br = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
    HGDIOBJ ob = SelectObject(dst.dc, br);
    MemDC mask(2, 1);
    SetPixel(mask.dc, 0, 0, BLACK);
    SetPixel(dst.dc, 0, 0, RGB(9, 9, 9));
    SetPixel(dst.dc, 1, 0, RGB(9, 9, 9));
    BitBlt(dst.dc, 0, 0, 2, 1, mask.dc, 0, 0, 0x00B8074A);
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), GetPixel(dst.dc, 0, 0));
    EXPECT_EQ(RGB(9, 9, 9), GetPixel(dst.dc, 1, 0));
    SelectObject(dst.dc, ob);
    DeleteObject(br);
}

// Monochrome sources take the destination's text colour for black and background for white;
// colour sources turn white where they match the source's background colour.
TEST(Raster, MonoAndColourConversions) {
    MemDC mono(2, 1, 1), col(2, 1);
    SetPixel(mono.dc, 0, 0, BLACK);
    SetTextColor(col.dc, RGB(200, 0, 0));
    SetBkColor(col.dc, RGB(0, 0, 200));
    BitBlt(col.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(RGB(200, 0, 0), GetPixel(col.dc, 0, 0));
    EXPECT_EQ(RGB(0, 0, 200), GetPixel(col.dc, 1, 0));
    SetPixel(col.dc, 0, 0, RGB(1, 2, 3));
    SetPixel(col.dc, 1, 0, RGB(7, 7, 7));
    SetBkColor(col.dc, RGB(7, 7, 7));
    BitBlt(mono.dc, 0, 0, 2, 1, col.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(BLACK, GetPixel(mono.dc, 0, 0));
    EXPECT_EQ(WHITE, GetPixel(mono.dc, 1, 0));
}

COLORREF sys_colour(int index) {
    return index == 5 ? RGB(255, 255, 0) : RGB(0, 0, 0);
}

TEST(Raster, FillRectTakesSystemColourIndices) {
    MemDC m(4, 1);
    RECT r{0, 0, 2, 1};
    EXPECT_EQ(0, FillRect(m.dc, &r, (HBRUSH)(5 + 1))) << "no system colours known yet";
    w16_gdi_set_sys_color_proc(sys_colour);
    EXPECT_EQ(1, FillRect(m.dc, &r, (HBRUSH)(5 + 1)));
    EXPECT_EQ(RGB(255, 255, 0), GetPixel(m.dc, 1, 0));
    EXPECT_EQ(WHITE, GetPixel(m.dc, 2, 0));
    w16_gdi_set_sys_color_proc(nullptr);
}

TEST(Raster, HatchBrushTransparentAndOpaque) {
    MemDC m(8, 8);
    PatBlt(m.dc, 0, 0, 8, 8, BLACKNESS);
    HBRUSH br = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
    SetBkMode(m.dc, TRANSPARENT);
    RECT r{0, 0, 8, 8};
    FillRect(m.dc, &r, br);
    EXPECT_EQ(15, m.count(RGB(255, 0, 0)));
    EXPECT_EQ(49, m.count(BLACK)) << "transparent background left alone";
    SetBkMode(m.dc, OPAQUE);
    SetBkColor(m.dc, RGB(0, 0, 255));
    FillRect(m.dc, &r, br);
    EXPECT_EQ(49, m.count(RGB(0, 0, 255)));
    DeleteObject(br);
}

} // namespace

// A wide pen draws a disc of its width at every pixel of a line, so a line of no length is the
// disc alone: the pixels whose centres lie within half the width of the disc's centre, each row
// checked against that rule column by column, for even and odd widths small and large.
TEST(Raster, WideLineOfNoLengthIsTheDiscOfItsPen) {
    for (int w : {2, 3, 4, 5, 6, 7, 10, 33, 64, 101, 256, 301}) {
        SCOPED_TRACE(w);
        int size = w + 20, at = size / 2;
        MemDC m(size, size);
        HPEN pen = CreatePen(PS_SOLID, w, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(m.dc, pen);
        MoveToEx(m.dc, at, at, nullptr);
        LineTo(m.dc, at, at);
        SelectObject(m.dc, old);
        DeleteObject(pen);
        std::vector<std::string> got = m.pic(RGB(0, 0, 0));
        int lo = -(w / 2);
        double c = lo + (w - 1) / 2.0, r = w / 2.0;
        for (int y = 0; y < size; ++y) {
            std::string want(size, '.');
            for (int x = 0; x < size; ++x) {
                double dx = x - at - c, dy = y - at - c;
                if (dx * dx + dy * dy <= r * r) want[x] = '#';
            }
            ASSERT_EQ(got[y], want) << "row " << y;
        }
    }
}

// A wide line in any direction is the disc of its pen at every pixel the thin line takes, and at
// its end: the union of those discs, pixel for pixel.
TEST(Raster, WideLineIsItsPensDiscAtEveryPixelOfTheThinLine) {
    struct Seg {
        int x0, y0, x1, y1, w;
    } segs[] = {{20, 30, 70, 41, 9},  {70, 41, 20, 30, 9},  {30, 20, 38, 80, 12},
                {60, 80, 20, 20, 7},  {20, 60, 80, 60, 16}, {50, 15, 50, 85, 5},
                {15, 15, 85, 85, 30}, {80, 22, 23, 37, 2}};
    const int size = 100;
    for (const Seg& s : segs) {
        SCOPED_TRACE(std::to_string(s.x0) + "," + std::to_string(s.y0) + " -> " +
                     std::to_string(s.x1) + "," + std::to_string(s.y1) + " width " +
                     std::to_string(s.w));
        MemDC thin(size, size), wide(size, size);
        for (int pass = 0; pass < 2; ++pass) {
            HDC dc = pass ? wide.dc : thin.dc;
            HPEN pen = CreatePen(PS_SOLID, pass ? s.w : 1, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, s.x0, s.y0, nullptr);
            LineTo(dc, s.x1, s.y1);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        std::vector<std::string> line = thin.pic(RGB(0, 0, 0));
        line[s.y1][s.x1] = '#';
        int lo = -(s.w / 2);
        double c = lo + (s.w - 1) / 2.0, r = s.w / 2.0;
        std::vector<std::string> want(size, std::string(size, '.'));
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px) {
                if (line[py][px] != '#') continue;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        double dx = x - px - c, dy = y - py - c;
                        if (dx * dx + dy * dy <= r * r) want[y][x] = '#';
                    }
            }
        EXPECT_EQ(wide.pic(RGB(0, 0, 0)), want);
    }
}

// A line walks only the steps whose pixels (or pen discs) reach the clip: through a clip window
// it draws exactly the pixels of the whole line that lie in the window, dashes in step, wide
// pens whole, whichever way it runs, shallow or steep, with its start or end outside the window
// or the window past either end.
TEST(Raster, LineThroughAClipIsTheWholeLineCutToTheClip) {
    struct Seg {
        int x0, y0, x1, y1;
    } segs[] = {{2, 3, 117, 50}, {117, 50, 2, 3}, {5, 78, 40, 1}, {40, 1, 5, 78},
                {3, 40, 118, 40}, {60, 2, 60, 78}, {2, 2, 77, 77}, {110, 70, 9, 64}};
    RECT clips[] = {{0, 0, 120, 80}, {30, 10, 55, 60}, {90, 0, 120, 80}, {0, 0, 12, 80},
                    {0, 35, 120, 45}, {58, 0, 61, 80}, {200, 0, 220, 80}};
    struct PenCase {
        int style, width;
    } pens[] = {{PS_SOLID, 1}, {PS_DASHDOT, 1}, {PS_SOLID, 7}, {PS_SOLID, 16}};
    for (const PenCase& pc : pens) {
        int style = pc.style;
        for (const Seg& s : segs) {
            MemDC whole(120, 80);
            HPEN pen = CreatePen(style, pc.width, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(whole.dc, pen);
            MoveToEx(whole.dc, s.x0, s.y0, nullptr);
            LineTo(whole.dc, s.x1, s.y1);
            SelectObject(whole.dc, old);
            std::vector<std::string> all = whole.pic(RGB(0, 0, 0));
            for (const RECT& c : clips) {
                SCOPED_TRACE(std::to_string(s.x0) + "," + std::to_string(s.y0) + " -> " +
                             std::to_string(s.x1) + "," + std::to_string(s.y1) + " clip " +
                             std::to_string(c.left) + "," + std::to_string(c.top) + " style " +
                             std::to_string(style) + " width " + std::to_string(pc.width));
                MemDC cut(120, 80);
                HRGN r = CreateRectRgnIndirect(&c);
                SelectClipRgn(cut.dc, r);
                DeleteObject(r);
                old = SelectObject(cut.dc, pen);
                MoveToEx(cut.dc, s.x0, s.y0, nullptr);
                LineTo(cut.dc, s.x1, s.y1);
                SelectObject(cut.dc, old);
                std::vector<std::string> want = all;
                for (int y = 0; y < 80; ++y)
                    for (int x = 0; x < 120; ++x)
                        if (!PtInRect(&c, POINT{x, y})) want[y][x] = '.';
                EXPECT_EQ(cut.pic(RGB(0, 0, 0)), want);
            }
            DeleteObject(pen);
        }
    }
    // Lines millions of pixels long across the window draw the window's part of them.
    MemDC m(40, 30);
    MoveToEx(m.dc, -3000000, 15, nullptr);
    LineTo(m.dc, 3000000, 16);
    EXPECT_EQ(40, m.count(RGB(0, 0, 0)));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(m.dc, wide);
    MoveToEx(m.dc, 20, -3000000, nullptr);
    LineTo(m.dc, 20, 3000000);
    SelectObject(m.dc, old);
    DeleteObject(wide);
    EXPECT_EQ(40 + 30 * 3 - 3, m.count(RGB(0, 0, 0)));
}
