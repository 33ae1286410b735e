// The vector engine's display through its DEPROC: the registry's answers, the size modes and the
// zoom with its limits, the drawing's size from its header, keys, position queries, the picture
// painted at its scale, wide pens' rings, and the clipboard renderings of a selection.
#include <gtest/gtest.h>
#include <algorithm>
#include "vecdoc.h"

namespace {

// A drawing of the given box and scale with one red square over its top-left quarter.
VecDoc red_quarter(SHORT right = 1000, SHORT bottom = 1000, WORD upi = 1000, WORD flags = 0) {
    // The header is filled before the square is added, and the square is half the box by integer
    // division. A box running upwards works too: a bottom of -500 gives a square from 0 to -250.
    // The null pen leaves the brush alone to colour pixels, so the tests can count pure red.
    VecDoc doc;
    doc.header.right = right;
    doc.header.bottom = bottom;
    doc.header.wUnitsX = doc.header.wUnitsY = upi;
    doc.header.wFlags = flags;
    doc.add(VecItems().pen(PS_NULL, 1, 0).brush(BS_SOLID, RGB(255, 0, 0)).rect(0, 0, right / 2,
                                                                                 bottom / 2));
    return doc;
}

TEST(VecView, RegistryQueriesAnswerTheDrawingEngine) {
    struct Case {
        const char* name;
        WORD query;
        LONG_PTR want;
    } cases[] = {
        {"level", DEINFO_LEVEL, 128},
        {"header_size", DEINFO_HEADERSIZE, 220},
        {"type_key", DEINFO_TYPEKEY, MAKELONG(SOSECT_VECTOR, VWCLASS_FILTER)},
        {"caps", DEINFO_CAPS, 7},
        {"info7", DEINFO_7, 11},
        {"kind_name", DEINFO_KINDNAME, MAKELONG(DEKIND_DRAWING, 1)},
        {"page_state_size", DEINFO_PAGESTATESIZE, 2},
        {"undefined", 5, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WORD index = 0;
        // The query goes straight to the DEPROC with no document or display open, so these answers
        // cannot depend on a drawing. Query 5 stands for the ones without an answer, which give 0.
        LONG_PTR got = de_deproc(DEM_GETINFO, k.query, 0, &index);
        EXPECT_EQ(got, k.want) << "expected " << k.want << ", got " << got;
    }
}

TEST(VecView, SizeModesGiveTheViewportExtent) {
    struct Case {
        const char* name;
        DWORD mode;
        LONG w, h;
    } cases[] = {
        {"natural_size", 1, 96, 48},          {"fit_window", 2, 200, 100},
        {"fit_height", 3, 200, 100},          {"fit_width", 4, 300, 150},
        {"stretch", 5, 300, 100},             {"unknown_mode_is_natural", 9, 96, 48},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The drawing is 1000 by 500 units at 1000 to the inch, so its natural size is 96 by 48
        // pixels and its ratio two to one. In the 300 by 100 window the height is the tighter
        // side: fitting the window gives 200 by 100, while fitting the width gives 300 by 150 and
        // runs past the bottom. Stretching alone gives up the ratio.
        VecDoc doc = red_quarter(1000, 500);
        VecDisplay d(&doc, 300, 100);
        d.preset(VWOPT_DRWSIZEMODE, k.mode);
        d.open();
        EXPECT_EQ(d.b->vp_x, k.w) << "expected a width of " << k.w << ", got " << d.b->vp_x;
        EXPECT_EQ(d.b->vp_y, k.h) << "expected a height of " << k.h << ", got " << d.b->vp_y;
    }
}

TEST(VecView, DrawingSizeFromItsHeader) {
    struct Case {
        const char* name;
        SHORT right, bottom;
        WORD upi, flags;
        // The extents are sizes without a sign; the direction is kept apart in dirx and diry as 1
        // or -1.
        LONG ext_x, ext_y;
        SHORT dirx, diry;
        // Pixels at 96 to the inch, with the fraction dropped: the empty box counts as 100 units,
        // and 100 * 96 / 1000 = 9.6 gives 9.
        DWORD natural_w;
    } cases[] = {
        {"plain", 1000, 500, 1000, 0, 1000, 500, 1, 1, 96},
        {"no_units_per_inch_takes_576", 576, 576, 0, 0, 576, 576, 1, 1, 96},
        {"empty_box_counts_100", 0, 0, 1000, 0, 100, 100, 1, 1, 9},
        {"y_up", 1000, -500, 1000, SOVH_YUP, 1000, 500, 1, -1, 96},
        {"y_up_flag_with_a_downward_box", 1000, 500, 1000, SOVH_YUP, 1000, 500, 1, 1, 96},
        {"x_left_flag_with_a_rightward_box", 1000, 500, 1000, SOVH_XLEFT, 1000, 500, 1, 1, 96},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        VecDoc doc = red_quarter(k.right, k.bottom, k.upi, k.flags);
        VecDisplay d(&doc, 200, 200);
        d.open();
        EXPECT_EQ(d.b->ext_x, k.ext_x);
        EXPECT_EQ(d.b->ext_y, k.ext_y);
        // The sign of the box decides the direction, not the flag by itself: SOVH_YUP with a
        // bottom of 500 still gives 1, and only the bottom of -500 gives -1.
        EXPECT_EQ(d.b->dirx, k.dirx);
        EXPECT_EQ(d.b->diry, k.diry);
        // Unlike ext_y, win_y keeps its sign: a bottom of -500 stays -500 here while ext_y is 500.
        // An empty box takes 100 in both.
        EXPECT_EQ(d.b->win_y, (LONG)(k.bottom ? k.bottom : 100))
            << "the window extent keeps the box's own direction";
        EXPECT_EQ(d.b->natural_w, k.natural_w)
            << "expected a natural width of " << k.natural_w << ", got " << d.b->natural_w;
    }
}

TEST(VecView, ZoomInAndOutWithTheirLimits) {
    VecDoc doc = red_quarter(1000, 1000);
    VecDisplay d(&doc, 200, 200);
    d.preset(VWOPT_DRWSIZEMODE, 2);
    d.open();
    // Every extent below is worked out from this 200, so the test stops here if the size mode did
    // not give it.
    ASSERT_EQ(d.b->vp_x, 200);
    d.set_option(VWOPT_DRWZOOM, 1);
    EXPECT_EQ(d.b->vp_x, 300) << "zoom in: three halves";
    EXPECT_TRUE(d.b->flags & METF_ZOOMED);
    d.set_option(VWOPT_DRWZOOM, 1);
    EXPECT_EQ(d.b->vp_x, 450) << "writing the same value zooms again";
    // Two steps out undo the two steps in: 450 to 300, then 300 to 200.
    d.set_option(VWOPT_DRWZOOM, 2);
    d.set_option(VWOPT_DRWZOOM, 2);
    EXPECT_EQ(d.b->vp_x, 200) << "zoom out: two thirds each time";
    // One step in first, to 300, so that the reset has something to undo.
    d.set_option(VWOPT_DRWZOOM, 1);
    d.set_option(VWOPT_DRWZOOM, 4);
    EXPECT_EQ(d.b->vp_x, 200) << "reset: the size mode's extent";
    EXPECT_FALSE(d.b->flags & METF_ZOOMED);
    // Without a limit, forty steps of three halves would take 200 past two thousand million, more
    // than a signed 32-bit number holds. The drawing is square, so equal extents mean that the
    // limit holds both sides together.
    for (int i = 0; i < 40; ++i) d.set_option(VWOPT_DRWZOOM, 1);
    EXPECT_LE(d.b->vp_x, MET_MAXEXTENT) << "extents stay within 16 bits";
    EXPECT_EQ(d.b->vp_x, d.b->vp_y) << "and keep their ratio";

    struct Out {
        const char* name;
        SHORT size;
        LONG want;
    } outs[] = {{"seven_pixels_refused", 7, 7}, {"nine_pixels_gives_six", 9, 6}};
    for (const Out& k : outs) {
        SCOPED_TRACE(k.name);
        // At 96 units to the inch a unit is a pixel at natural size, so the drawing opens exactly
        // k.size pixels wide. Two thirds of 9 is 6 and is taken; two thirds of 7 would be 4, and
        // the extent stays at 7.
        VecDoc small = red_quarter(k.size, k.size, 96);
        VecDisplay s(&small, 200, 200);
        s.open();
        ASSERT_EQ(s.b->vp_x, k.size);
        s.set_option(VWOPT_DRWZOOM, 2);
        EXPECT_EQ(s.b->vp_x, k.want) << "expected " << k.want << ", got " << s.b->vp_x;
    }
}

TEST(VecView, EndAndHomeMoveBothOffsets) {
    VecDoc doc = red_quarter(1000, 1000);
    VecDisplay d(&doc, 100, 80);
    d.open();
    ASSERT_EQ(d.b->vp_x, 96);
    // At 96 pixels the picture is still narrower than the 100-pixel window and has nothing to
    // scroll sideways. Two steps in make it 216, larger than the window both ways.
    d.set_option(VWOPT_DRWZOOM, 1);
    d.set_option(VWOPT_DRWZOOM, 1);
    // With a range of 0 the checks after End would hold even if the key did nothing.
    ASSERT_GT(d.b->hmax, 0);
    ASSERT_GT(d.b->vmax, 0);
    d.send(WM_KEYDOWN, VK_END);
    EXPECT_EQ(d.b->scroll_x, d.b->hmax);
    EXPECT_EQ(d.b->scroll_y, d.b->vmax);
    d.send(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(d.b->scroll_x, 0);
    EXPECT_EQ(d.b->scroll_y, 0);
    // Home has just left the offset at 0, so one line down must equal the step itself.
    d.send(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(d.b->scroll_y, MET_LINESTEP);
}

TEST(VecView, PositionQueriesAnswerTheBasePosition) {
    VecDoc doc = red_quarter();
    VecDisplay d(&doc, 50, 50);
    d.open();
    for (DWORD kind : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // The record starts with its own size, 16; the kind goes in at offset 4 and the answer
        // comes back at offset 12.
        BYTE rec[16] = {16};
        kv_put32(rec + 4, kind);
        // A mark that no answer gives: it tells a position written as 0 from a record left
        // untouched. Kinds 3, 4 and 9 return 25 and must leave the 77 in place.
        kv_put32(rec + 12, 77);
        LONG_PTR r = d.send(DEM_QUERYPOSITION, 0, (LPARAM)rec);
        bool has = kind == 1 || kind == 2 || (kind >= 5 && kind <= 8);
        EXPECT_EQ(r, has ? 0 : 25);
        EXPECT_EQ(kv_get32(rec + 12), has ? 0u : 77u);
    }
}

TEST(VecView, PaintDrawsThePictureAtItsScale) {
    VecDoc doc = red_quarter(1000, 1000);
    VecDisplay d(&doc, 200, 200);
    d.preset(VWOPT_DRWSIZEMODE, 2);
    d.open();
    d.paint();
    EXPECT_EQ(d.pixel(50, 50) & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(d.pixel(150, 150) & 0xFFFFFF, RGB(255, 255, 255));
    // The tolerance of 200 also lets through a square drawn with its full edge: 100 * 100 is 199
    // more than 99 * 99.
    int red = d.count(RGB(255, 0, 0), 0, 0, 200, 200);
    EXPECT_NEAR(red, 99 * 99, 200) << "the quarter of a 200-pixel picture, a null pen's edge less";
}

TEST(VecView, PenWiderThanTheWindowCoversItAsOneAsWideWould) {
    // A pen 30,000 units wide on an ellipse in the middle: held to twice the window's side, it
    // still covers the whole window (and draws in a moment rather than minutes).
    VecDoc doc;
    doc.add(VecItems().pen(PS_SOLID, 30000, RGB(0, 0, 255)).words(SOVO_ELLIPSE, {450, 450, 550, 550}));
    VecDisplay d(&doc, 100, 100);
    d.preset(VWOPT_DRWSIZEMODE, 2);
    d.open();
    d.paint();
    // Held to 200 pixels, the pen reaches 100 to each side of the outline, while a corner of the
    // window is only about 71 from its middle. Counting every pixel catches a bare corner.
    EXPECT_EQ(d.count(RGB(0, 0, 255), 0, 0, 100, 100), 100 * 100);
}

// The display's picture, a colour a pixel, row by row from the top.
std::vector<COLORREF> picture(VecDisplay& d) {
    BITMAPINFO bmi{};
    // A positive height asks for the rows from the bottom up, which is why the copy below turns
    // them over.
    bmi.bmiHeader = BITMAPINFOHEADER{40, d.w, d.h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Rows of a DIB are padded to four bytes: a width of 50 takes 150 bytes and a stride of 152.
    size_t stride = ((size_t)d.w * 3 + 3) & ~(size_t)3;
    std::vector<BYTE> bits(stride * (size_t)d.h);
    // An EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(GetDIBits(d.dc, d.bm, 0, (UINT)d.h, bits.data(), &bmi, DIB_RGB_COLORS), d.h);
    std::vector<COLORREF> out((size_t)d.w * (size_t)d.h);
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) {
            // Row 0 of the picture is the last row of the bits, and each pixel is stored blue,
            // green, red.
            const BYTE* p = bits.data() + stride * (size_t)(d.h - 1 - y) + (size_t)x * 3;
            out[(size_t)y * (size_t)d.w + (size_t)x] = RGB(p[2], p[1], p[0]);
        }
    return out;
}

// A pen hundreds or a thousand pixels wide on an ellipse and on a pie whose gap splits its lower
// rows in two: the ring the pen draws is the pixels of the widened shape within a city-block
// distance of the pen's width of its outside (what taking the shape's edge off once a pixel of
// the pen leaves inside is the brush's). The widened shape is the picture drawn with the brush in
// the pen's colour; the distances come from a two-pass distance transform over it.
TEST(VecView, WidePenRingIsTheShapesEdgeAsDeepAsThePenIsWide) {
    // Room for the widest case: the box from 550 to 1650 with 500 pixels of pen on each side still
    // leaves about 50 pixels of white around it.
    const int side = 2200;
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    struct Case {
        const char* name;
        int width;
        WORD id;
        std::vector<int> words;
    } cases[] = {
        {"ellipse_pen_1000", 1000, SOVO_ELLIPSE, {550, 550, 1650, 1650}},
        {"pie_gap_below_pen_301", 301, SOVO_PIE, {550, 550, 1650, 1650, 1375, 1576, 825, 1576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](COLORREF brush) {
            VecItems it;
            it.pen(PS_SOLID, (SHORT)c.width, red).brush(BS_SOLID, brush);
            std::vector<BYTE> data;
            // Each word is stored low byte first: 550, or 0x0226, becomes 0x26, 0x02.
            for (int v : c.words) data.push_back((BYTE)(v & 0xFF)), data.push_back((BYTE)(v >> 8));
            it.item(c.id, data);
            VecDoc doc;
            doc.header.right = doc.header.bottom = side;
            doc.header.wUnitsX = doc.header.wUnitsY = 96; // a unit a pixel at natural size
            doc.add(it);
            VecDisplay d(&doc, side, side);
            d.preset(VWOPT_DRWSIZEMODE, 1);
            d.open();
            d.paint();
            return picture(d);
        };
        // The pen is red in both pictures. With a red brush the ring and the inside merge into the
        // whole widened shape; with a blue one the ring stands out.
        std::vector<COLORREF> whole = draw(red), ringed = draw(blue);
        // City-block distance of each pixel of the widened shape to the nearest pixel outside it
        // (the picture's edge counts as outside).
        const int big = 1 << 29;
        // The starting value is larger than any distance in the picture, yet small enough that
        // adding 1 cannot overflow.
        std::vector<int> dist(whole.size());
        int left = side, right = -1;
        for (size_t i = 0; i < whole.size(); ++i) {
            // A third colour would be counted as outside and spoil the distances, so the test
            // stops at the first one.
            ASSERT_TRUE(whole[i] == red || whole[i] == white) << i;
            dist[i] = whole[i] == red ? big : 0;
            if (whole[i] == red) {
                left = std::min(left, (int)(i % side));
                right = std::max(right, (int)(i % side));
            }
        }
        // The box widened by half the pen each side: a unit is a pixel.
        EXPECT_EQ(left, 550 - c.width / 2);
        // The box's right edge is exclusive, and an even pen reaches one pixel less to the right:
        // a width of 1000 gives 50 to 2148, a width of 301 gives 400 to 1799.
        EXPECT_EQ(right, 1650 + (c.width - 1) / 2 - 1);
        auto at = [&](int x, int y) -> int& { return dist[(size_t)y * side + (size_t)x]; };
        // The first pass carries distances down and to the right, so the neighbours above and to
        // the left must be final for this pass before a pixel is reached. Outside pixels stay at
        // 0.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                int up = y ? at(x, y - 1) : 0, back = x ? at(x - 1, y) : 0;
                at(x, y) = std::min(at(x, y), std::min(up, back) + 1);
            }
        // The second pass runs the opposite way over the first one's results and brings in the
        // nearer outside pixels below and to the right.
        for (int y = side - 1; y >= 0; --y)
            for (int x = side - 1; x >= 0; --x) {
                int down = y + 1 < side ? at(x, y + 1) : 0, on = x + 1 < side ? at(x + 1, y) : 0;
                at(x, y) = std::min(at(x, y), std::min(down, on) + 1);
            }
        size_t wrong = 0, inside = 0, first = SIZE_MAX;
        for (size_t i = 0; i < whole.size(); ++i) {
            // The limit belongs to the ring: with a pen of 301, a distance of 301 is still red and
            // 302 is the first blue.
            COLORREF want = whole[i] == white ? white : dist[i] > c.width ? blue : red;
            inside += want == blue;
            // Mismatches are counted and only the first is reported, as a check for each of the
            // 4,840,000 pixels could flood the log.
            if (ringed[i] != want) {
                ++wrong;
                if (first == SIZE_MAX) first = i;
            }
        }
        EXPECT_EQ(wrong, 0u) << "first at " << first % side << ", " << first / side;
        // Without this, a ring expected to fill the whole shape would pass and prove nothing about
        // its depth.
        EXPECT_GT(inside, 0u) << "the brush shows inside the ring";
    }
}

TEST(VecView, ClipboardRendersTheSelection) {
    VecDoc doc = red_quarter(1000, 1000);
    VecDisplay d(&doc, 200, 200);
    d.preset(VWOPT_DRWSIZEMODE, 2);
    d.open();
    for (DWORD f : {VWCF_BITMAP, VWCF_DIB, VWCF_METAFILE, VWCF_PALETTE, VWCF_TEXT}) {
        VWCLIPREQ req = {16, f, 0, 0, VWCLIP_NOWARNING};
        EXPECT_EQ(d.send(DEM_RENDERCLIP, 0, (LPARAM)&req), 0) << "nothing without a selection";
    }
    d.send(DEM_SELECTALL);
    VWCLIPREQ mf = {16, VWCF_METAFILE, 0, 0, VWCLIP_NOWARNING};
    // An ASSERT, because the handle is locked and read next.
    ASSERT_EQ(d.send(DEM_RENDERCLIP, 0, (LPARAM)&mf), 1);
    METAFILEPICT* mp = (METAFILEPICT*)GlobalLock(mf.handle);
    EXPECT_EQ(mp->mm, MM_ANISOTROPIC);
    // In MM_ANISOTROPIC the extent is in hundredths of a millimetre, so one inch is 2540, whatever
    // the size in the window.
    EXPECT_EQ(mp->xExt, 2540) << "1000 units at 1000 units per inch";
    // The metafile is an object of its own that freeing the global block would not release, and
    // its handle lies in that block, so it goes first.
    DeleteMetaFile(mp->hMF);
    GlobalUnlock(mf.handle);
    GlobalFree(mf.handle);

    VWCLIPREQ bm = {16, VWCF_BITMAP, 0, 0, VWCLIP_NOWARNING};
    ASSERT_EQ(d.send(DEM_RENDERCLIP, 0, (LPARAM)&bm), 1);
    BITMAP info;
    GetObject((HBITMAP)bm.handle, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 201) << "one pixel wider than the selection";
    HDC mem = CreateCompatibleDC(d.dc);
    HGDIOBJ old = SelectObject(mem, (HBITMAP)bm.handle);
    EXPECT_EQ(GetPixel(mem, 50, 50) & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 200, 200) & 0xFFFFFF, RGB(255, 255, 255)) << "the extra row stays white";
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject((HBITMAP)bm.handle);

    VWCLIPREQ dib = {16, VWCF_DIB, 0, 0, VWCLIP_NOWARNING};
    ASSERT_EQ(d.send(DEM_RENDERCLIP, 0, (LPARAM)&dib), 1);
    BITMAPINFOHEADER* bi = (BITMAPINFOHEADER*)GlobalLock(dib.handle);
    EXPECT_EQ(bi->biBitCount, 24) << "a 24-bit display gives a DIB without a colour table";
    EXPECT_EQ(bi->biClrUsed, 0u);
    GlobalUnlock(dib.handle);
    GlobalFree(dib.handle);
}

TEST(VecView, MetafilePictureOfADrawingWithoutUnitsPerInch) {
    VecDoc doc = red_quarter(576, 576, 0);
    VecDisplay d(&doc, 100, 100);
    // No size mode is set, so the picture is 96 pixels wide here and not 200 as in the test above;
    // the same 2540 shows that the extent follows the units and not the window.
    d.open();
    d.send(DEM_SELECTALL);
    VWCLIPREQ mf = {16, VWCF_METAFILE, 0, 0, VWCLIP_NOWARNING};
    ASSERT_EQ(d.send(DEM_RENDERCLIP, 0, (LPARAM)&mf), 1);
    METAFILEPICT* mp = (METAFILEPICT*)GlobalLock(mf.handle);
    EXPECT_EQ(mp->xExt, 2540) << "576 units at the default of 576 units per inch";
    DeleteMetaFile(mp->hMF);
    GlobalUnlock(mf.handle);
    GlobalFree(mf.handle);
}

} // namespace
