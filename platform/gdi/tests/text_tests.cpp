// Text: faces mapped onto the installed fonts, metrics that match the requested heights, widths
// that match what is drawn (pixel by pixel), alignment, the current position, and DrawText.
#include "gdi_test.h"

namespace {

HFONT make_font(int height, const char* face, int weight = FW_NORMAL, BYTE family = 0) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, family, face);
}

std::string face_of(HDC dc) {
    char buf[LF_FACESIZE];
    GetTextFace(dc, sizeof buf, buf);
    return buf;
}

TEST(Text, FacesMapAndFallBack) {
    struct Case {
        const char* asked;
        BYTE family;
        const char* got;
    };
    const Case cases[] = {
        {"Arial", 0, "Arial"},
        {"times new roman", 0, "Times New Roman"},
        {"Helv", 0, "Helv"},
        {"Courier", 0, "Courier"},
        {"No Such Face", FF_ROMAN, "Times New Roman"},
        {"No Such Face", FIXED_PITCH | FF_MODERN, "Courier New"},
        {"", 0, "Arial"},
    };
    MemDC m(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        SelectedFont f(make_font(16, c.asked, FW_NORMAL, c.family), {m.dc});
        EXPECT_EQ(std::string(c.got), face_of(m.dc));
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(m.dc, &tm));
        EXPECT_EQ(16, tm.tmHeight);
        EXPECT_GT(tm.tmAveCharWidth, 0);
    }
}

TEST(Text, HeightsAreCellOrCharacterHeights) {
    MemDC m(4, 4);
    for (int h : {8, 13, 16, 24, 37, 72}) {
        for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(h));
            HFONT cell = make_font(h, face), chr = make_font(-h, face);
            HGDIOBJ old = SelectObject(m.dc, cell);
            TEXTMETRIC tm{};
            GetTextMetrics(m.dc, &tm);
            EXPECT_EQ(h, tm.tmHeight) << "positive heights are cell heights";
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
            SelectObject(m.dc, chr);
            GetTextMetrics(m.dc, &tm);
            EXPECT_EQ(h, tm.tmHeight - tm.tmInternalLeading)
                << "negative heights are character heights";
            SelectObject(m.dc, old);
            DeleteObject(cell);
            DeleteObject(chr);
        }
    }
}

// The extent of a run is the sum of its characters' widths, and what is drawn covers exactly
// that extent: the opaque background is extent x height and the text reaches into it.
TEST(Text, MeasuredIsDrawn) {
    const char* text = "Wavy quill, jumps!";
    int n = (int)strlen(text);
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "System"}) {
        SCOPED_TRACE(face);
        MemDC m(300, 40);
        SelectedFont f(make_font(20, face), {m.dc});
        int widths[256];
        ASSERT_TRUE(GetCharWidth(m.dc, 0, 255, widths));
        int sum = 0;
        for (int i = 0; i < n; ++i) sum += widths[(unsigned char)text[i]];
        DWORD ext = GetTextExtent(m.dc, text, n);
        EXPECT_EQ(sum, (int)LOWORD(ext));
        EXPECT_EQ(20, (int)HIWORD(ext));
        SetBkColor(m.dc, RGB(0, 0, 255));
        SetTextColor(m.dc, RGB(255, 0, 0));
        TextOut(m.dc, 10, 5, text, n);
        int ink = 0, bad = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x) {
                COLORREF c = GetPixel(m.dc, x, y);
                bool in = x >= 10 && x < 10 + sum && y >= 5 && y < 25;
                if (c == RGB(255, 0, 0)) ++ink;
                if (in != (c != WHITE)) ++bad;
            }
        EXPECT_GT(ink, n * 4) << "the text drew glyphs";
        EXPECT_EQ(0, bad) << "pixels outside the measured extent changed, or inside did not";
    }
}

// Drawing a run equals drawing its characters one by one at the reported advances.
TEST(Text, GlyphsAtIntegerAdvances) {
    const char* text = "ffiWAVE";
    MemDC whole(200, 30), parts(200, 30);
    SelectedFont f(make_font(-17, "Times New Roman"), {whole.dc, parts.dc});
    for (HDC dc : {whole.dc, parts.dc}) SetBkMode(dc, TRANSPARENT);
    TextOut(whole.dc, 3, 2, text, 7);
    int x = 3;
    for (int i = 0; i < 7; ++i) {
        TextOut(parts.dc, x, 2, text + i, 1);
        x += LOWORD(GetTextExtent(parts.dc, text + i, 1));
    }
    EXPECT_EQ(LOWORD(GetTextExtent(whole.dc, text, 7)) + 3, x);
    EXPECT_PIC(whole.pic(BLACK), parts.pic(BLACK));
}

TEST(Text, AlignmentAndCurrentPosition) {
    MemDC m(200, 60);
    SelectedFont f(make_font(20, "Arial"), {m.dc});
    TEXTMETRIC tm;
    GetTextMetrics(m.dc, &tm);
    int w = LOWORD(GetTextExtent(m.dc, "Hi", 2));
    SetBkColor(m.dc, RGB(0, 0, 255));
    SetTextAlign(m.dc, TA_RIGHT | TA_BASELINE);
    TextOut(m.dc, 100, 40, "Hi", 2);
    // The opaque box ends at x 100 and its baseline row is y 40.
    EXPECT_NE(WHITE, GetPixel(m.dc, 99, 40 - tm.tmAscent));
    EXPECT_EQ(WHITE, GetPixel(m.dc, 100, 40 - tm.tmAscent));
    EXPECT_NE(WHITE, GetPixel(m.dc, 100 - w, 40 - tm.tmAscent));
    EXPECT_EQ(WHITE, GetPixel(m.dc, 99 - w, 40 - tm.tmAscent));
    EXPECT_EQ(WHITE, GetPixel(m.dc, 99, 40 - tm.tmAscent - 1));
    EXPECT_NE(WHITE, GetPixel(m.dc, 99, 40 + tm.tmDescent - 1));
    EXPECT_EQ(WHITE, GetPixel(m.dc, 99, 40 + tm.tmDescent));
    SetTextAlign(m.dc, TA_UPDATECP);
    MoveTo(m.dc, 5, 0);
    TextOut(m.dc, 0, 0, "Hi", 2);
    TextOut(m.dc, 0, 0, "Hi", 2);
    EXPECT_EQ(5 + 2 * w, (int)LOWORD(GetCurrentPosition(m.dc)));
    SetTextCharacterExtra(m.dc, 3);
    EXPECT_EQ(w + 6, (int)LOWORD(GetTextExtent(m.dc, "Hi", 2)));
}

TEST(Text, DrawTextLayout) {
    MemDC m(200, 100);
    SelectedFont f(make_font(16, "Arial"), {m.dc});
    int w = LOWORD(GetTextExtent(m.dc, "Save", 4));
    RECT r{0, 0, 1000, 0};
    EXPECT_EQ(16, DrawText(m.dc, "&Save", -1, &r, DT_CALCRECT | DT_SINGLELINE));
    EXPECT_EQ(w, r.right) << "the prefix takes no room";
    RECT two{0, 0, 1000, 0};
    EXPECT_EQ(32, DrawText(m.dc, "one\r\ntwo", -1, &two, DT_CALCRECT));
    // Word breaking: each word on its own line in a narrow rectangle.
    RECT narrow{0, 0, w + 2, 0};
    EXPECT_EQ(48, DrawText(m.dc, "Save Save Save", -1, &narrow, DT_CALCRECT | DT_WORDBREAK));
    // Centred on one line: the ink is centred in the rectangle.
    RECT box{20, 10, 180, 90};
    SetBkMode(m.dc, TRANSPARENT);
    DrawText(m.dc, "Save", 4, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int minx = 1000, maxx = -1, miny = 1000, maxy = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (GetPixel(m.dc, x, y) == BLACK) {
                minx = std::min(minx, x);
                maxx = std::max(maxx, x);
                miny = std::min(miny, y);
                maxy = std::max(maxy, y);
            }
    EXPECT_NEAR(100, (minx + maxx + 1) / 2, 3);
    EXPECT_GE(miny, 50 - 8);
    EXPECT_LE(maxy, 50 + 8);
}

// Measuring a font renders no glyph image at any size: the metrics, every character's width
// and the extent of a run come from the glyphs' outlines; only drawing renders, and only the
// characters drawn.
TEST(Text, MeasuringRendersNoGlyphs) {
    MemDC m(64, 64);
    for (int h : {-13, -400, -1200}) {
        SCOPED_TRACE("height " + std::to_string(h));
        SelectedFont f(make_font(h, "Times New Roman", FW_BOLD), {m.dc});
        W16FONTSTATS before{}, after{};
        w16_gdi_font_stats(&before);
        TEXTMETRIC tm{};
        int widths[256];
        ASSERT_TRUE(GetTextMetrics(m.dc, &tm));
        ASSERT_TRUE(GetCharWidth(m.dc, 0, 255, widths));
        GetTextExtent(m.dc, "Wavy quill", 10);
        w16_gdi_font_stats(&after);
        EXPECT_EQ(before.images_rendered, after.images_rendered)
            << "expected no glyph rendered by measuring, got "
            << after.images_rendered - before.images_rendered;
        EXPECT_GT(widths['W'], widths['i']);
        TextOut(m.dc, 0, 0, "WiW", 3);
        w16_gdi_font_stats(&after);
        EXPECT_EQ(before.images_rendered + 2, after.images_rendered)
            << "expected the two characters drawn to be rendered, got "
            << after.images_rendered - before.images_rendered;
    }
}

// Realised fonts are bounded in number and their glyph images in bytes, whatever a document asks:
// after many large fonts each drawn, the cache holds no more than its bounds.
TEST(Text, RealisationsAndGlyphImagesStayWithinTheirBounds) {
    MemDC scratch(400, 400);
    W16FONTSTATS st{};
    for (int i = 0; i < 90; ++i) {
        SelectedFont f(make_font(-(300 + 7 * i), i % 2 ? "Times New Roman" : "Courier New"),
                       {scratch.dc});
        TextOut(scratch.dc, 0, 0, "MW@%", 4);
        w16_gdi_font_stats(&st);
        ASSERT_LE(st.realisations, st.max_realisations) << "after font " << i;
        // The glyph just rendered is kept even above the budget; one glyph this size is far
        // smaller than a megabyte.
        ASSERT_LE(st.image_bytes, st.max_image_bytes + (1u << 20)) << "after font " << i;
    }
}

// One font drawn whole at a size whose images alone pass the budget gives up its own older
// images; a character drawn again is rendered again, to the same pixels.
TEST(Text, AGlyphImageGivenUpDrawsTheSameAgain) {
    MemDC first(300, 300), again(300, 300), scratch(300, 300);
    SelectedFont f(make_font(-1400, "Arial"), {first.dc, again.dc, scratch.dc});
    TextOut(first.dc, -200, -300, "W@", 2);
    std::string all;
    for (int c = '!'; c <= 0xFF; ++c)
        if (c <= '~' || c >= 0xC0) all += (char)c;
    TextOut(scratch.dc, 0, 0, all.data(), (int)all.size());
    W16FONTSTATS before{}, after{};
    w16_gdi_font_stats(&before);
    EXPECT_LE(before.image_bytes, before.max_image_bytes + (1u << 20));
    TextOut(again.dc, -200, -300, "W@", 2);
    w16_gdi_font_stats(&after);
    EXPECT_EQ(before.images_rendered + 2, after.images_rendered)
        << "expected both characters rendered again after the budget gave them up";
    EXPECT_PIC(first.pic(BLACK), again.pic(BLACK));
    EXPECT_GT(first.count(BLACK), 1000) << "the characters drew into the picture";
}

} // namespace
