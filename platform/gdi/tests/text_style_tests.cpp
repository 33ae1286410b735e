// Text styles and layout: escapement, weight, italic, underline and strike-out, the OEM character
// set, tabs, justification, width arrays, clipping and the rest of DrawText's flags.
#include "gdi_test.h"

namespace {

// A positive h asks for a cell height and a negative one for a character height. esc is in tenths
// of a degree and goes in as both escapement and orientation, so 900 turns the run and its letters
// by a quarter turn. The caller owns the handle returned.
HFONT font(int h, const char* face, int weight = FW_NORMAL, BYTE italic = 0, BYTE under = 0,
           BYTE strike = 0, BYTE charset = ANSI_CHARSET, int esc = 0) {
    return CreateFont(h, 0, esc, esc, weight, italic, under, strike, charset, 0, 0, 0, 0, face);
}

// The box around pixels of the colour.
RECT ink_box(const MemDC& m, COLORREF c) {
    // The box starts inside out, so the first matching pixel sets all four edges. right and bottom
    // are exclusive: a lone pixel at x 4 gives left 4 and right 5. With no matching pixel, right
    // stays -1 and left stays huge.
    RECT b{1 << 20, 1 << 20, -1, -1};
    std::vector<std::string> p = m.pic(c);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (p[y][x] == '#') {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

TEST(TextStyle, EscapementTurnsTheRun) {
    MemDC m(120, 200);
    SelectedFont f(font(20, "Arial", FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 900), {m.dc});
    SetBkMode(m.dc, TRANSPARENT);
    // The extent sums the advances along the baseline and takes no account of the escapement, so w
    // is the length of the run whichever way it points.
    int w = LOWORD(GetTextExtent(m.dc, "Vertical", 8));
    TextOut(m.dc, 40, 180, "Vertical", 8);
    RECT b = ink_box(m, BLACK);
    EXPECT_GT(b.bottom - b.top, 3 * (b.right - b.left)) << "a run turned upwards is tall";
    // The baseline starts on row 180, which may itself hold ink, and bottom is exclusive, hence
    // 181.
    EXPECT_LE(b.bottom, 181);
    EXPECT_NEAR(180 - w, b.top, 3) << "it runs its measured width up from the start";
    EXPECT_GE(b.left, 40) << "turned upwards, the cell below the top lies to the right";
}

TEST(TextStyle, WeightItalicUnderlineStrikeOut) {
    // Draws s at (2, 2) and answers the number of black pixels. The picture stays in keep and the
    // metrics in tm, so callers can examine both after the font's scope has ended.
    auto ink = [](HFONT f, const char* s, TEXTMETRIC* tm, MemDC* keep) {
        SelectedFont sel(f, {keep->dc});
        SetBkMode(keep->dc, TRANSPARENT);
        TextOut(keep->dc, 2, 2, s, (int)strlen(s));
        GetTextMetrics(keep->dc, tm);
        return keep->count(BLACK);
    };
    TEXTMETRIC tn, tb, ti, tu;
    MemDC a(200, 30), b(200, 30), c(200, 30), u(200, 30), s(200, 30);
    int normal = ink(font(20, "Arial"), "Bold", &tn, &a);
    int bold = ink(font(20, "Arial", FW_BOLD), "Bold", &tb, &b);
    ink(font(20, "Arial", FW_NORMAL, 1), "Bold", &ti, &c);
    // Integer arithmetic: with 100 normal pixels, bold needs at least 126.
    EXPECT_GT(bold, normal * 5 / 4) << "bold has more ink";
    EXPECT_EQ(FW_BOLD, tb.tmWeight);
    EXPECT_EQ(1, ti.tmItalic);
    EXPECT_NE(a.pic(BLACK), c.pic(BLACK)) << "italic draws differently";
    ink(font(20, "Arial", FW_NORMAL, 0, 1), "Bold", &tu, &u);
    EXPECT_EQ(1, tu.tmUnderlined);
    int w;
    {
        // Underlining adds nothing to the advances, so the plain font gives the width that the
        // rule must cover.
        SelectedFont f(font(20, "Arial"), {u.dc});
        w = LOWORD(GetTextExtent(u.dc, "Bold", 4));
    }
    // The underline is one full row under the baseline across the measured width.
    std::vector<std::string> pu = u.pic(BLACK);
    bool found = false;
    // Row 2 + tmAscent is the first below the baseline, as the text's top is at 2. The run fills
    // columns 2 to 1 + w, so columns 1 and 2 + w must be blank for the rule to have exactly the
    // measured width.
    for (int y = 2 + tu.tmAscent; y < 2 + tu.tmHeight && !found; ++y)
        found = pu[y].substr(2, w) == std::string(w, '#') && pu[y][1] == '.' && pu[y][2 + w] == '.';
    EXPECT_TRUE(found) << show(pu);
    ink(font(20, "Arial", FW_NORMAL, 0, 0, 1), "Bold", &tu, &s);
    std::vector<std::string> ps = s.pic(BLACK);
    found = false;
    // Strike-out lies above the baseline, so the search covers the ascent rows. tu now holds the
    // metrics of the struck-out font.
    for (int y = 2; y < 2 + tu.tmAscent && !found; ++y)
        found = ps[y].substr(2, w) == std::string(w, '#');
    EXPECT_TRUE(found) << "strike-out through the letters" << show(ps);
}

// In the OEM character set 0xC4 is the box-drawing line; in ANSI it is a letter.
TEST(TextStyle, OemTextThroughCodePage437) {
    MemDC oem(40, 30), ansi(40, 30);
    SelectedFont fo(font(16, "Terminal", FW_NORMAL, 0, 0, 0, OEM_CHARSET), {oem.dc});
    SelectedFont fa(font(16, "Courier New"), {ansi.dc});
    TEXTMETRIC tm;
    GetTextMetrics(oem.dc, &tm);
    EXPECT_EQ(OEM_CHARSET, tm.tmCharSet);
    const char line[] = "\xC4\xC4";
    TextOut(oem.dc, 0, 0, line, 2);
    TextOut(ansi.dc, 0, 0, line, 2);
    RECT b = ink_box(oem, BLACK);
    int w = LOWORD(GetTextExtent(oem.dc, line, 2));
    EXPECT_EQ(0, b.left);
    // Both cells hold the same glyph, so ink in the first and the last measured column means that
    // it reaches both edges of its cell, and the two meet at the seam.
    EXPECT_EQ(w, b.right) << "the line joins across the cells";
    EXPECT_LE(b.bottom - b.top, 2) << "and is a thin horizontal line";
    EXPECT_NE(oem.pic(BLACK), ansi.pic(BLACK));
}

TEST(TextStyle, TabbedTextAtStops) {
    MemDC tab(200, 20), plain(200, 20);
    SelectedFont f(font(16, "Arial"), {tab.dc, plain.dc});
    int stops[] = {50, 120};
    int wb = LOWORD(GetTextExtent(tab.dc, "b", 1));
    // "a" starts at 0, the first tab goes to 50 and the second to 120, so the width is 120 plus
    // that of "b". This relies on "a" being narrower than 50, since a tab takes the first stop
    // beyond the pen.
    EXPECT_EQ((DWORD)MAKELONG(120 + wb, 16), GetTabbedTextExtent(tab.dc, "a\tx\tb", 5, 2, stops));
    // Start and tab origin are both 10, which moves the segments to 10, 60 and 130.
    TabbedTextOut(tab.dc, 10, 0, "a\tx\tb", 5, 2, stops, 10);
    TextOut(plain.dc, 10, 0, "a", 1);
    TextOut(plain.dc, 60, 0, "x", 1);
    TextOut(plain.dc, 130, 0, "b", 1);
    SetBkMode(tab.dc, TRANSPARENT);
    // The segments land at the stops; the gaps between are background.
    EXPECT_PIC(plain.pic(BLACK), tab.pic(BLACK));
    // One value is the distance between stops; none means eight average widths.
    int every[] = {30};
    // A tab that begins exactly on a stop moves on to the next: 0 goes to 30, then 30 to 60.
    EXPECT_EQ(60 + wb, (int)LOWORD(GetTabbedTextExtent(tab.dc, "\t\tb", 3, 1, every)));
    TEXTMETRIC tm;
    GetTextMetrics(tab.dc, &tm);
    EXPECT_EQ(8 * tm.tmAveCharWidth + wb,
              (int)LOWORD(GetTabbedTextExtent(tab.dc, "\tb", 2, 0, nullptr)));
}

TEST(TextStyle, JustificationSpreadsOverBreaks) {
    MemDC m(200, 20);
    SelectedFont f(font(16, "Arial"), {m.dc});
    int base = LOWORD(GetTextExtent(m.dc, "a b c", 5));
    // 7 units over 2 breaks are 3 apiece with 1 left over, so the first space grows by 4 and the
    // second by 3. Measuring does not use up the remainder.
    SetTextJustification(m.dc, 7, 2);
    EXPECT_EQ(base + 7, (int)LOWORD(GetTextExtent(m.dc, "a b c", 5)));
    SetTextJustification(m.dc, 0, 0);
    EXPECT_EQ(base, (int)LOWORD(GetTextExtent(m.dc, "a b c", 5)));
}

TEST(TextStyle, ExtTextOutWidthsOpaqueAndClip) {
    MemDC m(100, 30), ref(100, 30);
    SelectedFont f(font(16, "Arial"), {m.dc, ref.dc});
    for (HDC dc : {m.dc, ref.dc}) SetBkMode(dc, TRANSPARENT);
    // Given widths replace the glyph advances: "b" starts at 20 and "c" at 40, whatever the
    // letters measure.
    int dx[] = {20, 20, 20};
    ExtTextOut(m.dc, 0, 0, 0, nullptr, "abc", 3, dx);
    TextOut(ref.dc, 0, 0, "a", 1);
    TextOut(ref.dc, 20, 0, "b", 1);
    TextOut(ref.dc, 40, 0, "c", 1);
    EXPECT_PIC(ref.pic(BLACK), m.pic(BLACK));
    PatBlt(m.dc, 0, 0, 100, 30, WHITENESS);
    // The mode is still TRANSPARENT, so green can come only from the ETO_OPAQUE rectangle and not
    // from the text's own cell.
    SetBkColor(m.dc, RGB(0, 255, 0));
    RECT r{5, 2, 30, 10};
    ExtTextOut(m.dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWW", 4, nullptr);
    RECT b = ink_box(m, BLACK);
    EXPECT_GE(b.left, 5);
    EXPECT_LE(b.right, 30);
    EXPECT_GE(b.top, 2);
    EXPECT_LE(b.bottom, 10);
    RECT g = ink_box(m, RGB(0, 255, 0));
    EXPECT_TRUE(g.left == 5 && g.top == 2 && g.right == 30 && g.bottom == 10)
        << g.left << "," << g.top << "," << g.right << "," << g.bottom;
}

TEST(TextStyle, UpdateCpRightAligned) {
    MemDC m(200, 20);
    SelectedFont f(font(16, "Arial"), {m.dc});
    int w = LOWORD(GetTextExtent(m.dc, "ab", 2));
    SetTextAlign(m.dc, TA_UPDATECP | TA_RIGHT);
    MoveTo(m.dc, 150, 0);
    // With TA_UPDATECP the coordinates passed here are ignored. The run ends at the current
    // position, 150, and moves it left by its width.
    TextOut(m.dc, 0, 0, "ab", 2);
    EXPECT_EQ(150 - w, (int)LOWORD(GetCurrentPosition(m.dc)));
}

TEST(TextStyle, DrawTextFlags) {
    HFONT f = font(16, "Arial");
    struct Case {
        const char* name;
        const char* text;
        UINT fmt;
        const char* same_as; // drawn by TextOut at the x below
        int x, y;
    };
    // An x of -1 stands for 100 less the measured width. A null same_as selects the two-line
    // comparison, whose second line lies one cell height, 16, below the first.
    const Case cases[] = {
        {"right", "Hi", DT_RIGHT | DT_SINGLELINE, "Hi", -1, 0},
        {"bottom", "Hi", DT_BOTTOM | DT_SINGLELINE, "Hi", 0, 40 - 16},
        {"noprefix", "&Hi", DT_NOPREFIX, "&Hi", 0, 0},
        {"second_line", "A\nHi", 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemDC m(100, 40), ref(100, 40);
        for (HDC dc : {m.dc, ref.dc}) SelectObject(dc, f);
        RECT r{0, 0, 100, 40};
        DrawText(m.dc, c.text, -1, &r, c.fmt);
        if (c.same_as) {
            int x = c.x < 0 ? 100 - LOWORD(GetTextExtent(ref.dc, c.same_as, (int)strlen(c.same_as)))
                            : c.x;
            TextOut(ref.dc, x, c.y, c.same_as, (int)strlen(c.same_as));
        } else {
            TextOut(ref.dc, 0, 0, "A", 1);
            TextOut(ref.dc, 0, 16, "Hi", 2);
        }
        EXPECT_PIC(ref.pic(BLACK), m.pic(BLACK));
        // Both DCs must let go of the shared font before it is deleted at the end of the test.
        for (HDC dc : {m.dc, ref.dc}) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    }
    // Tabs expand to eight average widths; without DT_NOCLIP the text stays in the rectangle.
    MemDC m(100, 40);
    SelectObject(m.dc, f);
    TEXTMETRIC tm;
    GetTextMetrics(m.dc, &tm);
    RECT r{0, 0, 1000, 0};
    // DT_CALCRECT draws nothing and, without word breaking, replaces the starting right edge of
    // 1000 with the measured one.
    DrawText(m.dc, "\tx", -1, &r, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
    EXPECT_EQ(8 * tm.tmAveCharWidth + LOWORD(GetTextExtent(m.dc, "x", 1)), r.right);
    RECT small{10, 10, 20, 14};
    DrawText(m.dc, "WWWW", -1, &small, DT_SINGLELINE);
    RECT b = ink_box(m, BLACK);
    EXPECT_TRUE(b.left >= 10 && b.right <= 20 && b.top >= 10 && b.bottom <= 14);
    // The clipped text is still there, but it ends by x 20, so ink beyond that comes from this
    // call.
    DrawText(m.dc, "WWWW", -1, &small, DT_SINGLELINE | DT_NOCLIP);
    b = ink_box(m, BLACK);
    EXPECT_GT(b.right, 20) << "DT_NOCLIP draws past the rectangle";
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(TextStyle, MetricsInMappedUnits) {
    MemDC m(10, 10);
    // A unit is a hundredth of an inch here, so -100 asks for one inch. Converting from pixels
    // rounds, hence the tolerance of 2 below.
    SetMapMode(m.dc, MM_LOENGLISH);
    SelectedFont f(font(-100, "Times New Roman"), {m.dc});
    TEXTMETRIC tm;
    GetTextMetrics(m.dc, &tm);
    EXPECT_NEAR(100, tm.tmHeight - tm.tmInternalLeading, 2) << "one inch of character height";
    // The same font stays selected, so its height must follow the new mapping. A unit is now a
    // pixel and the match is exact.
    SetMapMode(m.dc, MM_TEXT);
    GetTextMetrics(m.dc, &tm);
    EXPECT_EQ(100, tm.tmHeight - tm.tmInternalLeading) << "the font is 100 pixels in MM_TEXT";
}

} // namespace
