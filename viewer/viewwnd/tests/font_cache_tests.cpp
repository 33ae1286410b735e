// Tests of the font cache: one entry per request, kind and height, shared by use count, metrics
// and widths as the font reports them, reuse of an idle entry when all ten are taken, and no
// entry when every one of them is held.
#include <gtest/gtest.h>
#include <cstring>
#include "vw_private.h"
#include "vw_unit.h"

namespace {

// Builds a cache and the smallest window state that _VWGETFONT is given here: a header pointing at
// a draw record with a display DC and its resolution. Tests may return with entries still held, as
// NoEntryWhenAllTenAreHeld does, so the cache is created and freed around each test.
class FontCache : public testing::Test {
  protected:
    VWDRAWREC draw{};
    DEDISPLAYHDR hdr{};
    void SetUp() override {
        ASSERT_TRUE(vw_fonts_create());
        draw.display_ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        // Both kinds share one DC and, below, one resolution, so TearDown must delete the handle
        // once only.
        draw.layout_ic = draw.display_ic;
        draw.screen_res = GetDeviceCaps(draw.display_ic, LOGPIXELSX);
        draw.layout_res = draw.screen_res;
        hdr.draw = &draw;
    }
    void TearDown() override {
        vw_fonts_free();
        DeleteDC(draw.display_ic);
    }
    static VWFONTREQ req(const char* face, WORD size, WORD style = 0, WORD attrs = 0) {
        VWFONTREQ r{};
        lstrcpyn(r.face, face, sizeof r.face);
        r.size = size;
        r.style = style;
        r.attrs = attrs;
        return r;
    }
};

TEST_F(FontCache, SameRequestSharesOneEntry) {
    VWFONTREQ a = req("Arial", 20), b = req("Arial", 20);
    LPVWFONTENTRY e1 = _VWGETFONT(&hdr, 2, &a);
    LPVWFONTENTRY e2 = _VWGETFONT(&hdr, 2, &b);
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(e1->uses, 2);
    EXPECT_EQ(e1->self, e1);
    // The size counts half points, 144 to the inch: 20 at 96 dpi is 13.33, rounded by MulDiv to
    // 13. The minus sign is GDI's way of asking for character height instead of cell height.
    EXPECT_EQ(e1->log_height, -MulDiv(20, draw.screen_res, 144));
    _VWRELEASEFONT(&hdr, e1);
    EXPECT_EQ(e1->uses, 1);
    // With DC and resolution equal for both kinds, only the kind can keep this request from
    // matching e1, which is still held.
    LPVWFONTENTRY layout = _VWGETFONT(&hdr, VWFONTKIND_LAYOUT, &a);
    EXPECT_NE(layout, e1) << "another kind is another entry";
    EXPECT_EQ(_VWGETFONT(&hdr, 2, nullptr), nullptr);
}

TEST_F(FontCache, MetricsAndWidthsAreThoseOfTheFont) {
    VWFONTREQ r = req("", 24, VWFONT_BOLD);
    LPVWFONTENTRY e = _VWGETFONT(&hdr, 2, &r);
    ASSERT_NE(e, nullptr);
    HGDIOBJ old = SelectObject(draw.display_ic, e->font);
    TEXTMETRIC tm;
    GetTextMetrics(draw.display_ic, &tm);
    int widths[256];
    GetCharWidth(draw.display_ic, 0, 255, widths);
    char face[40] = {};
    GetTextFace(draw.display_ic, sizeof face, face);
    // Restored before the checks, because GDI must not delete a font that is still selected into a
    // DC.
    SelectObject(draw.display_ic, old);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // External leading goes into both line height and ascent, so ascent plus descent still equals
    // the line height: 15 + 3 with leading 1 gives 19 = 16 + 3.
    EXPECT_EQ(e->line_height, tm.tmHeight + tm.tmExternalLeading);
    EXPECT_EQ(e->ascent, tm.tmAscent + tm.tmExternalLeading);
    EXPECT_EQ(e->descent, tm.tmDescent);
    EXPECT_EQ(e->avg_width, tm.tmAveCharWidth);
    // Widths below 32 are not compared. The overhang GDI adds for synthesized styles is taken off
    // each width.
    for (int c = 32; c < 256; ++c)
        ASSERT_EQ(e->widths[c], widths[c] - tm.tmOverhang) << "width of " << c;
    EXPECT_STREQ(face, "Arial") << "an empty face is Arial";
}

TEST_F(FontCache, StyleBitsBeyondFourAreAKeyButNotAFont) {
    // 16 is the first bit above the low four, so the two requests differ in nothing else.
    VWFONTREQ plain = req("Arial", 20, 0), marked = req("Arial", 20, 16);
    LPVWFONTENTRY a = _VWGETFONT(&hdr, 2, &plain);
    LPVWFONTENTRY b = _VWGETFONT(&hdr, 2, &marked);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->line_height, b->line_height);
    EXPECT_EQ(memcmp(a->widths, b->widths, sizeof a->widths), 0);
}

TEST_F(FontCache, LongFaceNamesAreCutAtThirtyOneCharacters) {
    VWFONTREQ r = req("Arial", 20);
    // 39 characters fill the request well past GDI's face limit of 32 bytes, terminator included.
    memset(r.face, 'x', 39);
    r.face[39] = 0;
    LPVWFONTENTRY e = _VWGETFONT(&hdr, 2, &r);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(r.face[31], 0) << "the caller's request is cut too";
    EXPECT_EQ(strlen(e->req.face), 31u);
}

TEST_F(FontCache, EleventhRequestReusesTheIdleEntryPassedLast) {
    LPVWFONTENTRY e[10];
    for (int i = 0; i < 10; ++i) {
        // Sizes 16, 18, up to 34 are all different, so no request shares an entry and all ten are
        // taken.
        VWFONTREQ r = req("Arial", (WORD)(16 + 2 * i));
        e[i] = _VWGETFONT(&hdr, 2, &r);
        ASSERT_NE(e[i], nullptr);
    }
    // Idle entries 2 and 6; the walk from the newest passes 6 first and 2 last.
    _VWRELEASEFONT(&hdr, e[2]);
    _VWRELEASEFONT(&hdr, e[6]);
    // Entry 2 was Arial at this same size (16 + 2 * 2 = 20), so only the face tells the two
    // requests apart.
    VWFONTREQ r = req("Courier New", 20);
    LPVWFONTENTRY got = _VWGETFONT(&hdr, 2, &r);
    EXPECT_EQ(got, e[2]) << "expected the idle entry passed last";
    LOGFONT lf{};
    GetObject(got->font, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Courier New") << "the entry holds the new font";
    EXPECT_EQ(got->uses, 1);
    EXPECT_STREQ(got->req.face, "Courier New");
}

TEST_F(FontCache, NoEntryWhenAllTenAreHeld) {
    for (int i = 0; i < 10; ++i) {
        VWFONTREQ r = req("Arial", (WORD)(16 + 2 * i));
        ASSERT_NE(_VWGETFONT(&hdr, 2, &r), nullptr);
    }
    VWFONTREQ r = req("Arial", 60);
    EXPECT_EQ(_VWGETFONT(&hdr, 2, &r), nullptr);
    // A new record equal to the loop's first request: it matches by content and needs no free
    // entry.
    VWFONTREQ again = req("Arial", 16);
    EXPECT_NE(_VWGETFONT(&hdr, 2, &again), nullptr) << "cached requests are still answered";
}

TEST_F(FontCache, SelectPutsTheFontIntoTheOutputDc) {
    VWFONTREQ r = req("Arial", 20);
    LPVWFONTENTRY e = _VWGETFONT(&hdr, 2, &r);
    EXPECT_EQ(_VWSELECTFONT(&hdr, e), 0) << "no output DC, nothing selected";
    draw.out_dc = CreateCompatibleDC(0);
    HFONT prev = _VWSELECTFONT(&hdr, e);
    EXPECT_NE(prev, 0);
    // SelectObject returns the font it replaces, so this one call both reveals the selected font
    // and takes it out of the DC before the DC is deleted.
    EXPECT_EQ((HFONT)SelectObject(draw.out_dc, prev), e->font) << "the entry's font was selected";
    DeleteDC(draw.out_dc);
    draw.out_dc = 0;
}

} // namespace
