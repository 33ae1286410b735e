// Control drawing on memory bitmaps and windows: exact probes of bevel rings, frames, the chisel
// brush, tiles and the transparent colour by both ways of blitting it; fitting a control to its
// bitmap; 3-D text passes and the quarter of a turned text; a border that only measures; the
// parent's background brush; host pictures of every type; golden pictures of the border kinds
// and bevel styles and of 3-D text styles turned by each quarter.
#include "bvtest.h"
#include "kvgolden.h"
#include "w16test.h"

namespace {

// A 24-bit memory DC of w x h pixels, cleared to white.
struct Canvas {
    HDC dc;
    // old is the bitmap the memory DC was created with; it is kept so that the destructor can put
    // it back.
    HBITMAP bm, old;
    int w, h;
    Canvas(int w_, int h_) : w(w_), h(h_) {
        HDC screen = GetDC(0);
        dc = CreateCompatibleDC(screen);
        // The bitmap is made for the screen DC, not for the new memory DC, which still holds a
        // monochrome bitmap and would give a monochrome one.
        bm = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(0, screen);
        old = SelectObject(dc, bm);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~Canvas() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    // Counts exact matches over the whole canvas. Tests use it to show that a colour is absent, or
    // that nothing was drawn on the white start.
    int count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += at(x, y) == c;
        return n;
    }
    // Compares the picture with its golden PNG.
    std::string golden(const char* name) const {
        // The picture is written to the test's own folder and compared from there; the callers
        // expect an empty string for a match.
        std::string out = w16test_root() + "/" + name;
        w16_save_png_bitmap(bm, out.c_str());
        return kvgolden_compare(out, std::string("controls/runtime/tests/golden/") + name);
    }
};

// The brush the parent answers when a child asks for its background. Zero stands for a parent that
// offers none.
HBRUSH g_parent_brush = 0;

LRESULT parent_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CTLCOLOR) return (LRESULT)g_parent_brush;
    return DefWindowProc(h, msg, wp, lp);
}

// The five colours all differ, so a single probed pixel tells which part of a border was drawn
// there.
const COLORREF k_hi = RGB(255, 255, 0), k_sh = RGB(0, 0, 128), k_face = RGB(192, 192, 192),
               k_frame = RGB(255, 0, 0), k_back = RGB(0, 160, 0);

class Draw : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        WNDCLASS wc{};
        // SetUp runs before each test, but a window class can be registered only once, so an
        // existing one is kept.
        if (!GetClassInfo(w16_self_instance(), "BVPARENT", &wc)) {
            wc.lpfnWndProc = parent_proc;
            wc.hInstance = w16_self_instance();
            wc.lpszClassName = "BVPARENT";
            RegisterClass(&wc);
        }
        back = CreateSolidBrush(k_back);
        g_parent_brush = back;
        parent = CreateWindow("BVPARENT", "", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, 0, 0,
                              w16_self_instance(), nullptr);
        child = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, parent, 0, 0,
                             nullptr);
    }
    void TearDown() override {
        // Destroying the parent destroys the child with it, and only then is the brush they
        // painted with deleted.
        DestroyWindow(parent);
        DeleteObject(back);
        // Transparency is set without naming a window or DC, so it would carry over into the next
        // test if left on.
        BVSETTRANSPARENT(0);
        HostTest::TearDown();
    }
    // Fixes the child and the colours so that tests vary only the shape. r goes in as the outer
    // rectangle and comes back as the inner one; paint 0 asks for the measurement alone.
    LPRECT border(HDC dc, RECT* r, WORD bevel, WORD frame, WORD frame_style, WORD kind,
                  WORD bevel_style, WORD fill, WORD paint = 1, WORD inner = 0, SHORT istyle = 0) {
        return BVWIDLOXDRAWBORDER(child, dc, bevel, frame, frame_style, kind, bevel_style, fill,
                                  k_hi, k_sh, k_face, k_frame, 0, 0, paint, 0, inner, istyle, r);
    }
    HBRUSH back = 0;
    HWND parent = 0, child = 0;
};

TEST_F(Draw, BevelRingsFramesAndTheInnerRectangle) {
    Canvas c(40, 30);
    RECT r{0, 0, 40, 30};
    // A frame of 1 and a bevel of 2 take 3 pixels from each side, so 40 x 30 becomes 3, 3, 37, 27.
    EXPECT_EQ(border(c.dc, &r, 2, 1, 1, 0, 3, 1), &r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 37);
    EXPECT_EQ(r.bottom, 27);
    // From the outside in, the frame lies at x 0 and 39, the first ring at 1 and 38, the second at
    // 2 and 37. Where the top highlight meets the right shadow, the shadow has the corner.
    struct Probe {
        const char* name;
        int x, y;
        COLORREF want;
    } probes[] = {
        {"frame_top_left", 0, 0, k_frame},
        {"frame_bottom_right", 39, 29, k_frame},
        {"ring1_top", 10, 1, k_hi},
        {"ring1_left", 1, 10, k_hi},
        {"ring1_right", 38, 10, k_sh},
        {"ring1_bottom", 10, 28, k_sh},
        {"ring2_top", 10, 2, k_hi},
        {"ring2_bottom", 10, 27, k_sh},
        {"ring2_top_right_corner", 37, 2, k_sh},
        {"face", 20, 15, k_face},
    };
    for (const Probe& p : probes) EXPECT_EQ(c.at(p.x, p.y), p.want) << p.name;
    // Inset: the shadow at the top and left; frame style 2 rounds the outer corners.
    Canvas d(20, 20);
    RECT s{0, 0, 20, 20};
    // With a frame of 1 and a bevel of 1 in a 20-pixel square, the top ring is row 1 and the
    // bottom ring row 18.
    border(d.dc, &s, 1, 1, 2, 0, 0, 1);
    EXPECT_EQ(d.at(0, 0), k_back) << "a rounded frame's corner shows the parent's background";
    EXPECT_EQ(d.at(1, 0), k_frame);
    EXPECT_EQ(d.at(5, 1), k_sh);
    EXPECT_EQ(d.at(5, 18), k_hi);
    // Bevel style 1: highlight at the top and left only, only those edges move.
    RECT t{0, 0, 20, 20};
    border(d.dc, &t, 3, 0, 0, 1, 1, 1);
    EXPECT_EQ(t.left, 3);
    EXPECT_EQ(t.right, 20);
    EXPECT_EQ(t.bottom, 20);
}

TEST_F(Draw, AMeasuringBorderDrawsNothing) {
    Canvas c(40, 30);
    // The canvas is shared by the five kinds, so a pixel drawn by any of them would also fail the
    // count for those after it.
    for (WORD kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        RECT r{0, 0, 40, 30};
        border(c.dc, &r, 2, 1, 1, kind, 3, 1, 0, 1, 0);
        EXPECT_EQ(c.count(RGB(255, 255, 255)), 40 * 30);
        EXPECT_LT(r.right - r.left, 40) << "the inner rectangle is still computed";
    }
}

TEST_F(Draw, TheChiselBrushHasPenLinesOnEvenRowsAndColumns) {
    Canvas c(16, 16);
    HBRUSH base = CreateSolidBrush(k_face);
    HPEN pen = CreatePen(PS_SOLID, 1, k_sh);
    HBRUSH chisel = BVMAKECHISBRUSH(c.dc, base, pen);
    ASSERT_NE(chisel, 0);
    // 16 x 16 covers the 8 x 8 pattern four times, so the seams between repeats are checked too.
    RECT all{0, 0, 16, 16};
    FillRect(c.dc, &all, chisel);
    // The face colour is left only where both coordinates are odd: (1, 1) is face, while (1, 2)
    // lies on a pen line.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(c.at(x, y), (x % 8) % 2 == 0 || (y % 8) % 2 == 0 ? k_sh : k_face)
                << "pixel " << x << "," << y;
    DeleteObject(chisel);
    DeleteObject(pen);
    DeleteObject(base);
}

// A w x h bitmap, white with a red first and a blue last pixel.
HBITMAP marked_bitmap(HDC dc, int w, int h, COLORREF fill = RGB(255, 255, 255)) {
    // Made for the caller's DC, since the new memory DC would give a monochrome bitmap. The caller
    // deletes the result.
    HBITMAP bm = CreateCompatibleBitmap(dc, w, h);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    HBRUSH b = CreateSolidBrush(fill);
    RECT all{0, 0, w, h};
    FillRect(mem, &all, b);
    DeleteObject(b);
    // The two marks show where a copy begins and where it ends; a bitmap that is shifted or cut
    // loses one of them.
    SetPixel(mem, 0, 0, RGB(255, 0, 0));
    SetPixel(mem, w - 1, h - 1, RGB(0, 0, 255));
    // A bitmap can be selected into one DC at a time, so it must leave this one before the code
    // under test can draw it.
    SelectObject(mem, old);
    DeleteDC(mem);
    return bm;
}

TEST_F(Draw, TilesStartEveryBitmapWidthAndTheLastAreCut) {
    Canvas c(120, 90);
    // The bitmap is mostly white like a new canvas, so a black ground is needed to see where
    // drawing stops.
    PatBlt(c.dc, 0, 0, 120, 90, BLACKNESS);
    HBITMAP bm = marked_bitmap(c.dc, 30, 30);
    // Style 2 tiles. The height of 70 comes before the width of 100, so tiles start at x 0, 30,
    // 60, 90 and y 0, 30, 60, and the last keeps 100 - 90 by 70 - 60 pixels.
    BVWIDLOXDRAWBITMAP(child, c.dc, bm, 0, 0, 2, 0, 70, 100, 0, 0);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(c.at(col * 30, row * 30), RGB(255, 0, 0)) << "tile " << col << "," << row;
    // Tile 2,1 starts at (60, 30), and adding 29 to each gives (89, 59).
    EXPECT_EQ(c.at(89, 59), RGB(0, 0, 255)) << "a whole tile's last pixel";
    EXPECT_EQ(c.at(99, 69), RGB(255, 255, 255)) << "the last tile is cut at 10 x 10";
    EXPECT_EQ(c.at(100, 10), RGB(0, 0, 0)) << "nothing right of the rectangle";
    EXPECT_EQ(c.at(10, 70), RGB(0, 0, 0)) << "nothing below it";
    // Plain: once, cut to the rectangle.
    PatBlt(c.dc, 0, 0, 120, 90, BLACKNESS);
    // The limits count from 0 and not from the start point: a bitmap placed at (5, 5) with width
    // 25 and height 20 shows up to x 24 and y 19.
    BVWIDLOXDRAWBITMAP(child, c.dc, bm, 0, 0, 1, 0, 20, 25, 5, 5);
    EXPECT_EQ(c.at(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(c.at(24, 19), RGB(255, 255, 255));
    EXPECT_EQ(c.at(25, 19), RGB(0, 0, 0));
    EXPECT_EQ(c.at(24, 20), RGB(0, 0, 0));
    DeleteObject(bm);
}

TEST_F(Draw, TheTransparentColourLeavesTheDestinationByEitherWay) {
    for (const char* caps : {"0", "1"}) {
        SCOPED_TRACE(caps);
        // Changes what the device reports about transparent blits, so the same checks run over
        // both ways of drawing. The setting lasts for one pass of the loop.
        ScopedSetting s("W16_CAPS1_TRANSPARENT", caps);
        Canvas c(40, 40);
        PatBlt(c.dc, 0, 0, 40, 40, BLACKNESS);
        HBITMAP bm = marked_bitmap(c.dc, 20, 20, RGB(255, 0, 255));
        BVSETTRANSPARENT(1);
        EXPECT_EQ(BVSETTRANSPARENTCOLOR(RGB(255, 0, 255)), RGB(255, 0, 255));
        // Style 3 stretches the 20 x 20 bitmap over 40 x 40, so its last pixel reaches (39, 39).
        // The middle held the transparent colour and must still be black.
        BVWIDLOXDRAWBITMAP(child, c.dc, bm, 0, 0, 3, 0, 40, 40, 0, 0);
        EXPECT_EQ(c.count(RGB(255, 0, 255)), 0) << "the transparent colour was not drawn";
        EXPECT_EQ(c.at(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(c.at(39, 39), RGB(0, 0, 255));
        EXPECT_EQ(c.at(20, 20), RGB(0, 0, 0));
        BVSETTRANSPARENT(0);
        BVWIDLOXDRAWBITMAP(child, c.dc, bm, 0, 0, 3, 0, 40, 40, 0, 0);
        // Each mark grows to about 2 x 2 pixels, so nearly all of the 1600 carry the fill; 1000
        // leaves room for how the stretch rounds.
        EXPECT_GT(c.count(RGB(255, 0, 255)), 1000) << "without transparency it is";
        DeleteObject(bm);
    }
}

TEST_F(Draw, BitmapsFitTheirControlByTheirTolerances) {
    // DRAWBITMAP puts up with a difference of 2 pixels and resizes the window at 4, while
    // DRAWBITMAP256 already resizes at 2.
    struct Row {
        const char* name;
        int extra; // client width less the bitmap's
        bool wide; // DRAWBITMAP256 rather than DRAWBITMAP
        bool resized;
    } rows[] = {{"drawbitmap_2_wider", 2, false, false},
                {"drawbitmap_4_wider", 4, false, true},
                {"drawbitmap256_2_wider", 2, true, true},
                {"drawbitmap_no_difference", 0, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The border makes the window larger than its client area, so a resize has to allow for it
        // before the client width can equal the bitmap's.
        HWND w = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 50, 40, parent,
                              0, 0, nullptr);
        RECT client;
        GetClientRect(w, &client);
        HDC dc = GetDC(w);
        // The height matches exactly, so only the width can cause a resize.
        HBITMAP bm = marked_bitmap(dc, client.right - r.extra, client.bottom);
        if (r.wide)
            DRAWBITMAP256(w, dc, bm, 1, 0);
        else
            DRAWBITMAP(w, dc, bm, 1);
        RECT after;
        GetClientRect(w, &after);
        EXPECT_EQ(after.right != client.right, r.resized);
        if (r.resized) {
            EXPECT_EQ(after.right, client.right - r.extra);
        }
        ReleaseDC(w, dc);
        DeleteObject(bm);
        DestroyWindow(w);
    }
}

TEST_F(Draw, AMaskedBitmapShowsTheParentsBrushOrTheWindowColourWithoutOne) {
    for (bool with_brush : {true, false}) {
        SCOPED_TRACE(with_brush);
        // Set before the window is made, so whatever asks the parent for a brush gets the one this
        // pass is about.
        g_parent_brush = with_brush ? back : 0;
        HWND w =
            CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, 0, 0, nullptr);
        HDC dc = GetDC(w);
        // The image is black wherever the mask is white, apart from the last pixel, which is not
        // probed.
        HBITMAP image = marked_bitmap(dc, 20, 20, RGB(0, 0, 0));
        HBITMAP mask = CreateCompatibleBitmap(dc, 20, 20);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, mask);
        // White in the mask lets the background through and black shows the image. Only (0, 0) is
        // black, where the image has its red mark.
        PatBlt(mem, 0, 0, 20, 20, WHITENESS);
        PatBlt(mem, 0, 0, 1, 1, BLACKNESS);
        SelectObject(mem, old);
        DeleteDC(mem);
        EXPECT_TRUE(DRAWMASKBITMAP(w, dc, image, mask, 0));
        EXPECT_EQ(GetPixel(dc, 10, 10), with_brush ? k_back : GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0)) << "the image where the mask is black";
        ReleaseDC(w, dc);
        DeleteObject(image);
        DeleteObject(mask);
        DestroyWindow(w);
    }
    g_parent_brush = back;
}

TEST_F(Draw, ThreeDTextPasses) {
    HFONT f = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    const COLORREF t = RGB(0, 0, 0), a = RGB(255, 0, 0), b = RGB(0, 0, 255);
    // Says which of the two effect colours each style leaves on the canvas. Style 9 is not a known
    // one and must come out as plain text, like style 0.
    struct Row {
        WORD style;
        bool has_a, has_b;
    } rows[] = {{0, false, false}, {1, true, false}, {2, true, true},
                {3, true, false},  {4, true, true},  {9, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        Canvas c(80, 30);
        HGDIOBJ old = SelectObject(c.dc, f);
        SetBkMode(c.dc, TRANSPARENT);
        // A colour that none of the passes uses, so finding it again afterwards proves it was put
        // back.
        SetTextColor(c.dc, RGB(1, 2, 3));
        RECT rc{0, 0, 80, 30};
        EXPECT_EQ(BVDRAW3DTEXT(c.dc, "Hi", -1, &rc, DT_SINGLELINE, r.style, t, a, b), &rc);
        EXPECT_EQ(rc.right, 80) << "the caller's rectangle is kept";
        EXPECT_EQ(GetTextColor(c.dc), RGB(1, 2, 3)) << "and the text colour";
        EXPECT_GT(c.count(t), 0);
        EXPECT_EQ(c.count(a) > 0, r.has_a);
        EXPECT_EQ(c.count(b) > 0, r.has_b);
        // The font has to leave the canvas's DC, because the next pass uses it again and it is
        // deleted at the end.
        SelectObject(c.dc, old);
    }
    // Style 3: the effect one pixel down and right of the text.
    Canvas flat(80, 30), raised(80, 30);
    HGDIOBJ o1 = SelectObject(flat.dc, f), o2 = SelectObject(raised.dc, f);
    RECT rc{0, 0, 80, 30};
    BVDRAW3DTEXT(flat.dc, "Hi", -1, &rc, DT_SINGLELINE, 0, t, a, b);
    BVDRAW3DTEXT(raised.dc, "Hi", -1, &rc, DT_SINGLELINE, 3, t, a, b);
    // The loops stop one short of the edges because each pixel is compared with its neighbour down
    // and right. If (10, 10) is text and (11, 11) is not, the raised picture must have the effect
    // colour at (11, 11). Neighbours that are text themselves are skipped, since the text covers
    // the effect.
    for (int y = 0; y + 1 < 30; ++y)
        for (int x = 0; x + 1 < 80; ++x)
            if (flat.at(x, y) == t && flat.at(x + 1, y + 1) != t) {
                ASSERT_EQ(raised.at(x + 1, y + 1), a) << x << "," << y;
            }
    SelectObject(flat.dc, o1);
    SelectObject(raised.dc, o2);
    DeleteObject(f);
}

TEST_F(Draw, TurnedTextTakesTheQuarterOfItsAngle) {
    // Angles are in tenths of a degree, brought into one turn and then cut down to a quarter: 4500
    // - 3600 is 900, -1 becomes 3599 and so 2700, and 1799 gives 900.
    struct Row {
        SHORT angle;
        int quarter;
    } rows[] = {{0, 0}, {900, 900}, {4500, 900}, {3600, 0}, {-900, 2700}, {-1, 2700}, {1799, 900}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.angle);
        Canvas got(60, 60), want(60, 60);
        // Both canvases use the same turned font, so any difference between them comes from the
        // angle argument alone.
        HFONT f = CreateFont(-14, 0, r.quarter, r.quarter, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ o1 = SelectObject(got.dc, f), o2 = SelectObject(want.dc, f);
        RECT rc{0, 0, 60, 60};
        BVDRAWROTATED3DTEXT(got.dc, "Ab", -1, &rc, 0, 0, 0, 0, 0, r.angle);
        BVDRAWROTATED3DTEXT(want.dc, "Ab", -1, &rc, 0, 0, 0, 0, 0, (SHORT)r.quarter);
        int differ = 0, ink = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                differ += got.at(x, y) != want.at(x, y);
                ink += got.at(x, y) == RGB(0, 0, 0);
            }
        EXPECT_EQ(differ, 0);
        // Two blank canvases would also be equal, so some ink is required.
        EXPECT_GT(ink, 10) << "the text lies inside the rectangle";
        SelectObject(got.dc, o1);
        SelectObject(want.dc, o2);
        DeleteObject(f);
    }
}

TEST_F(Draw, HostPicturesOfEveryType) {
    Canvas c(64, 64);
    HBITMAP bm = marked_bitmap(c.dc, 16, 16);
    BVPIC bitmap{};
    bitmap.picType = BVPIC_BITMAP;
    bitmap.picData.bmp.hbitmap = bm;
    BVPIC icon{};
    icon.picType = BVPIC_ICON;
    icon.picData.icon.hicon = LoadIcon(0, IDI_APPLICATION);
    HDC rec = CreateMetaFile(nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(rec, red);
    Rectangle(rec, 0, 0, 40, 40);
    // Closing the recording first leaves the red brush free to delete; the metafile carries its
    // own record of it.
    HMETAFILE mf = CloseMetaFile(rec);
    DeleteObject(red);
    BVPIC meta{};
    meta.picType = BVPIC_METAFILE;
    meta.picData.wmf.hmeta = mf;
    // The extents are given in twips, so the 40 pixels are multiplied by the host's ratio.
    meta.picData.wmf.xExt = meta.picData.wmf.yExt = 40 * FH_TWIPS_PER_PIXEL;
    BVPIC odd{};
    // None of the three types used above has this number, and the draw call is expected to answer
    // it unchanged.
    odd.picType = 7;
    HPIC pb = fh_picture_add(bitmap), pi = fh_picture_add(icon), pm = fh_picture_add(meta),
         po = fh_picture_add(odd);
    EXPECT_EQ(BVWIDLOXDRAWPICTURE(child, c.dc, po, 64, 64, 0, 0, 0, back, 3), 7)
        << "an unknown type is answered, not drawn";
    EXPECT_EQ(c.count(RGB(255, 255, 255)), 64 * 64);
    EXPECT_EQ(BVWIDLOXDRAWPICTURE(child, c.dc, 99, 64, 64, 0, 0, 0, back, 3), 0)
        << "a picture the host does not know";
    BVWIDLOXDRAWPICTURE(child, c.dc, pb, 16, 16, 0, 0, 0, back, 1);
    EXPECT_EQ(c.at(0, 0), RGB(255, 0, 0));
    // Drawn from (24, 24), the 40-pixel rectangle covers (30, 30), which the 16 x 16 bitmap at the
    // origin cannot reach.
    BVWIDLOXDRAWPICTURE(child, c.dc, pm, 64, 64, 24, 24, 0, back, 1);
    EXPECT_EQ(c.at(30, 30), RGB(255, 0, 0)) << "the metafile's rectangle";
    // Wiped so that the brush-coloured pixels counted next can only come from the icon call.
    PatBlt(c.dc, 0, 0, 64, 64, WHITENESS);
    BVWIDLOXDRAWPICTURE(child, c.dc, pi, 32, 32, 0, 0, 0, back, 1);
    EXPECT_GT(c.count(k_back), 0) << "the icon stands on the brush";
    // Fewer than 32 x 32 brush pixels means that the icon itself covered some of them.
    EXPECT_LT(c.count(k_back), 32 * 32);
    // The host's list is emptied while the handles in it still exist; the test then deletes the
    // metafile and bitmap it made.
    fh_pictures_clear();
    DeleteMetaFile(mf);
    DeleteObject(bm);
}

TEST_F(Draw, GoldenBorderKindsAndBevelStyles) {
    Canvas c(5 * 60, 4 * 40);
    for (WORD kind = 0; kind <= 4; ++kind)
        for (WORD style = 0; style <= 3; ++style) {
            // Kinds run across and styles down in cells of 60 x 40 with a margin of 4. Kind 2 with
            // style 1 gets 124, 44, 176, 76.
            RECT r{kind * 60 + 4, style * 40 + 4, kind * 60 + 56, style * 40 + 36};
            // Odd styles get the rounded frame, and the inner style runs 0, 1, 2, 0 down each
            // column, so one picture covers these as well.
            border(c.dc, &r, 3, 1, style % 2 ? 2 : 1, kind, style, 1, 1, 1, (SHORT)(style % 3));
        }
    EXPECT_EQ(c.golden("border_kinds.png"), "");
}

TEST_F(Draw, GoldenThreeDTextTurnedByEachQuarter) {
    Canvas c(4 * 80, 4 * 80);
    for (int q = 0; q < 4; ++q) {
        HFONT f = CreateFont(-16, 0, q * 900, q * 900, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        for (WORD style = 1; style <= 4; ++style) {
            // Each sample is drawn on a canvas of its own and then copied, so text that runs over
            // its cell cannot spoil the neighbours.
            Canvas cell(80, 80);
            // On grey, both the white and the darker grey effect colours can be seen.
            HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
            RECT all{0, 0, 80, 80};
            FillRect(cell.dc, &all, grey);
            DeleteObject(grey);
            HGDIOBJ old = SelectObject(cell.dc, f);
            SetBkMode(cell.dc, TRANSPARENT);
            RECT local{0, 0, 80, 80};
            // The angle must match the turn the font was created with, q * 900 in both places.
            BVDRAWROTATED3DTEXT(cell.dc, "3-D", -1, &local, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                style, RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128),
                                (SHORT)(q * 900));
            SelectObject(cell.dc, old);
            // Styles start at 1 and columns at 0, hence the subtraction; each quarter has a row of
            // its own.
            BitBlt(c.dc, (style - 1) * 80, q * 80, 80, 80, cell.dc, 0, 0, SRCCOPY);
        }
        DeleteObject(f);
    }
    EXPECT_EQ(c.golden("text3d_turned.png"), "");
}

} // namespace
