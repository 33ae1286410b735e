// Painting: WM_PAINT with WM_NCPAINT and WM_ERASEBKGND from the update region, the class brush on
// the screen, the message order of paint against posted messages and timers, update regions as
// rectangles and regions, and ScrollWindow moving real pixels.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/screen.h>
#include <w16/impl/testapi.h>
#include "recorder.h"

namespace {

uint32_t pixel(int x, int y) {
    return w16_screen_pixels()[y * w16_screen_width() + x];
}

class Paint : public RecorderTest {
  protected:
    Paint() : RecorderTest({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_TIMER, WM_USER}) {}
};

TEST_F(Paint, AShownWindowIsFramedErasedAndPainted) {
    HWND w = rec_window("w", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 100, 100, 60, 40);
    RECT r;
    EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
    EXPECT_EQ(r.right, 58);
    EXPECT_EQ(r.bottom, 38);
    rec_pump();
    EXPECT_EQ(rec_take(), "w:WM_PAINT w:WM_NCPAINT w:WM_ERASEBKGND");
    EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
    EXPECT_EQ(pixel(100, 100), 0x000000u) << "the border";
    EXPECT_EQ(pixel(130, 120), 0xFFFFFFu) << "the client area in the class brush";
    rec_pump();
    EXPECT_EQ(rec_take(), "") << "a valid window gets no more WM_PAINT";
}

TEST_F(Paint, InvalidationWithoutEraseAndValidation) {
    HWND w = rec_window("w", WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    rec_pump();
    rec_take();
    RECT part{10, 10, 20, 30};
    InvalidateRect(w, &part, FALSE);
    RECT r;
    ASSERT_TRUE(GetUpdateRect(w, &r, FALSE));
    EXPECT_TRUE(EqualRect(&r, &part));
    RECT more{50, 50, 60, 60};
    InvalidateRect(w, &more, FALSE);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(rgn, 15, 15));
    EXPECT_FALSE(PtInRegion(rgn, 30, 30));
    ValidateRect(w, &more);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), SIMPLEREGION);
    rec_pump();
    EXPECT_EQ(rec_take(), "w:WM_PAINT") << "no erase was asked for";
    // An L-shaped region: two rectangles joined.
    HRGN ell = CreateRectRgn(0, 0, 40, 10);
    HRGN leg = CreateRectRgn(0, 10, 10, 40);
    CombineRgn(ell, ell, leg, RGN_OR);
    DeleteObject(leg);
    InvalidateRgn(w, ell, TRUE);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(rgn, 5, 35));
    EXPECT_TRUE(PtInRegion(rgn, 35, 5));
    EXPECT_FALSE(PtInRegion(rgn, 20, 20)) << "the L's inner corner stays valid";
    ValidateRgn(w, 0);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    DeleteObject(ell);
    DeleteObject(rgn);
}

TEST_F(Paint, PaintComesAfterPostedMessagesAndBeforeTimers) {
    HWND w = rec_window("w", WS_POPUP | WS_VISIBLE, 0, 0, 0, 50, 50);
    SetTimer(w, 1, 10, nullptr);
    w16_clock_advance(20);
    PostMessage(w, WM_USER, 0, 0);
    rec_pump();
    EXPECT_EQ(rec_take(), "w:WM_USER w:WM_PAINT w:WM_ERASEBKGND w:WM_TIMER");
    KillTimer(w, 1);
}

TEST_F(Paint, ParentsPaintBeforeTheirChildren) {
    HWND p = rec_window("p", WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    rec_window("c", WS_CHILD | WS_VISIBLE, p, 10, 10, 20, 20);
    rec_only({WM_PAINT});
    rec_pump();
    EXPECT_EQ(rec_take(), "p:WM_PAINT c:WM_PAINT");
    InvalidateRect(p, nullptr, TRUE);
    rec_pump();
    EXPECT_EQ(rec_take(), "p:WM_PAINT c:WM_PAINT")
        << "a parent without WS_CLIPCHILDREN invalidates its children";
    SetWindowLong(p, GWL_STYLE, GetWindowLong(p, GWL_STYLE) | WS_CLIPCHILDREN);
    InvalidateRect(p, nullptr, TRUE);
    rec_pump();
    EXPECT_EQ(rec_take(), "p:WM_PAINT");
}

TEST_F(Paint, ScrollWindowMovesPixelsAndInvalidatesWhatIsUncovered) {
    HWND w = rec_window("w", WS_POPUP | WS_VISIBLE, 0, 200, 200, 100, 80);
    rec_pump();
    HDC hdc = GetDC(w);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT sq{10, 10, 20, 20};
    FillRect(hdc, &sq, red);
    ReleaseDC(w, hdc);
    DeleteObject(red);
    ASSERT_EQ(pixel(215, 215), 0xFF0000u);
    ScrollWindow(w, 5, 7, nullptr, nullptr);
    EXPECT_EQ(pixel(215, 217), 0xFF0000u) << "the square moved";
    EXPECT_EQ(pixel(224, 226), 0xFF0000u);
    EXPECT_EQ(pixel(212, 212), 0xFFFFFFu) << "where it was is white again only after painting";
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(w, rgn, FALSE);
    EXPECT_TRUE(PtInRegion(rgn, 50, 3)) << "the strip uncovered at the top";
    EXPECT_TRUE(PtInRegion(rgn, 2, 50)) << "and at the left";
    EXPECT_FALSE(PtInRegion(rgn, 50, 50)) << "moved pixels stay valid";
    DeleteObject(rgn);
    rec_pump();
    EXPECT_EQ(pixel(202, 202), 0xFFFFFFu);
    EXPECT_EQ(pixel(215, 217), 0xFF0000u) << "painting the strip leaves the moved square";
}

TEST_F(Paint, ExcludeUpdateRgnClipsADC) {
    HWND w = rec_window("w", WS_POPUP | WS_VISIBLE, 0, 300, 300, 50, 50);
    rec_pump();
    RECT part{0, 0, 10, 50};
    InvalidateRect(w, &part, FALSE);
    HDC hdc = GetDC(w);
    EXPECT_EQ(ExcludeUpdateRgn(hdc, w), SIMPLEREGION);
    EXPECT_FALSE(PtVisible(hdc, 5, 5));
    EXPECT_TRUE(PtVisible(hdc, 30, 5));
    ReleaseDC(w, hdc);
}

TEST_F(Paint, TheCaretInvertsPixelsAndUndoesItself) {
    HWND w = rec_window("w", WS_POPUP | WS_VISIBLE, 0, 400, 400, 60, 40);
    rec_pump();
    ASSERT_EQ(pixel(410, 410), 0xFFFFFFu);
    CreateCaret(w, 0, 2, 12);
    SetCaretPos(10, 10);
    EXPECT_EQ(pixel(410, 410), 0xFFFFFFu) << "a new caret is hidden until ShowCaret";
    ShowCaret(w);
    EXPECT_EQ(pixel(410, 410), 0x000000u);
    EXPECT_EQ(pixel(411, 421), 0x000000u);
    EXPECT_EQ(pixel(412, 410), 0xFFFFFFu) << "two pixels wide";
    SetCaretPos(20, 10);
    EXPECT_EQ(pixel(410, 410), 0xFFFFFFu) << "moving takes it away from where it was";
    EXPECT_EQ(pixel(420, 410), 0x000000u);
    HideCaret(w);
    HideCaret(w);
    ShowCaret(w);
    EXPECT_EQ(pixel(420, 410), 0xFFFFFFu) << "hiding counts";
    ShowCaret(w);
    EXPECT_EQ(pixel(420, 410), 0x000000u);
    InvalidateRect(w, nullptr, TRUE);
    rec_pump();
    EXPECT_EQ(pixel(420, 410), 0x000000u) << "painting hides and shows it around the paint";
    DestroyCaret();
    EXPECT_EQ(pixel(420, 410), 0xFFFFFFu);
}

} // namespace
