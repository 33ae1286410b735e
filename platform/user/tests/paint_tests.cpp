// Painting: WM_PAINT with WM_NCPAINT and WM_ERASEBKGND from the update region, the class brush on
// the screen, the message order of paint against posted messages and timers, update regions as
// rectangles and regions, and ScrollWindow moving real pixels.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/screen.h>
#include <w16/impl/testapi.h>
#include "recorder.h"

namespace {

// Reads one pixel in screen coordinates from rows laid end to end, so a client position needs the
// window's origin added: client (15, 17) of a window at (200, 200) is pixel(215, 217). The value
// is 0xRRGGBB, the reverse of a COLORREF: RGB(255, 0, 0) reads back as 0xFF0000.
uint32_t pixel(int x, int y) {
    return w16_screen_pixels()[y * w16_screen_width() + x];
}

class Paint : public RecorderTest {
  protected:
    // The log is limited to these messages, so the expected strings can be compared whole without
    // the other traffic a window gets.
    Paint() : RecorderTest({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_TIMER, WM_USER}) {}
};

TEST_F(Paint, AShownWindowIsFramedErasedAndPainted) {
    HWND w = rec_window("w", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 100, 100, 60, 40);
    RECT r;
    EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
    // The update rectangle is in client coordinates: the one-pixel border takes two from each
    // dimension, so 60 by 40 leaves 58 by 38.
    EXPECT_EQ(r.right, 58);
    EXPECT_EQ(r.bottom, 38);
    rec_pump();
    // WM_PAINT is logged first because the frame and the erase are sent while it is being handled.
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
    // Taking the log also empties it, so the checks below do not see the messages of the first
    // paint.
    rec_take();
    RECT part{10, 10, 20, 30};
    InvalidateRect(w, &part, FALSE);
    RECT r;
    ASSERT_TRUE(GetUpdateRect(w, &r, FALSE));
    EXPECT_TRUE(EqualRect(&r, &part));
    RECT more{50, 50, 60, 60};
    InvalidateRect(w, &more, FALSE);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // The two rectangles do not touch. (30, 30) lies inside their bounding box but in neither of
    // them, which shows that the update region is kept as a region and not as one rectangle.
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
    // CombineRgn writes the union into ell, so leg is no longer needed. The result is a bar 40
    // wide and 10 high with a leg 10 wide reaching down to y = 40.
    CombineRgn(ell, ell, leg, RGN_OR);
    DeleteObject(leg);
    InvalidateRgn(w, ell, TRUE);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(rgn, 5, 35));
    EXPECT_TRUE(PtInRegion(rgn, 35, 5));
    EXPECT_FALSE(PtInRegion(rgn, 20, 20)) << "the L's inner corner stays valid";
    // A null region validates the whole client area, and GetUpdateRect with a null rectangle then
    // just tells whether anything is left to paint.
    ValidateRgn(w, 0);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    DeleteObject(ell);
    DeleteObject(rgn);
}

TEST_F(Paint, PaintComesAfterPostedMessagesAndBeforeTimers) {
    HWND w = rec_window("w", WS_POPUP | WS_VISIBLE, 0, 0, 0, 50, 50);
    SetTimer(w, 1, 10, nullptr);
    // The clock moves 20 ms against a 10 ms timer, so the timer is already due when the pump
    // starts. The message is posted last and still comes out first: the order follows from the
    // kind of message and not from its age.
    w16_clock_advance(20);
    PostMessage(w, WM_USER, 0, 0);
    rec_pump();
    EXPECT_EQ(rec_take(), "w:WM_USER w:WM_PAINT w:WM_ERASEBKGND w:WM_TIMER");
    KillTimer(w, 1);
}

TEST_F(Paint, ParentsPaintBeforeTheirChildren) {
    HWND p = rec_window("p", WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    rec_window("c", WS_CHILD | WS_VISIBLE, p, 10, 10, 20, 20);
    // Narrowing the log to WM_PAINT keeps the erase messages of both windows out of the strings
    // compared below.
    rec_only({WM_PAINT});
    rec_pump();
    EXPECT_EQ(rec_take(), "p:WM_PAINT c:WM_PAINT");
    InvalidateRect(p, nullptr, TRUE);
    rec_pump();
    EXPECT_EQ(rec_take(), "p:WM_PAINT c:WM_PAINT")
        << "a parent without WS_CLIPCHILDREN invalidates its children";
    // With WS_CLIPCHILDREN the child's area is left out of the parent's invalidation, so the child
    // stays valid and gets no WM_PAINT.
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
    // The square covers client 10 to 19 both ways. Moved by (5, 7) it covers x 15 to 24 and y 17
    // to 26, which is 215 to 224 and 217 to 226 on the screen.
    ScrollWindow(w, 5, 7, nullptr, nullptr);
    EXPECT_EQ(pixel(215, 217), 0xFF0000u) << "the square moved";
    // This is the last pixel of the moved square. It lies outside the old one, so it is red only
    // if the pixels really moved, while (215, 217) is in both.
    EXPECT_EQ(pixel(224, 226), 0xFF0000u);
    // Client (12, 12) now holds what was at (7, 5), a white point outside the square.
    EXPECT_EQ(pixel(212, 212), 0xFFFFFFu) << "where it was is white again only after painting";
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(w, rgn, FALSE);
    // Moving by (5, 7) uncovers the top 7 rows and the left 5 columns: (50, 3) is in the first
    // strip and (2, 50) in the second.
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
    // The update region takes x 0 to 9 over the full height, so what is left to draw on is the
    // single rectangle x 10 to 49, hence SIMPLEREGION.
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
    // The caret is 2 by 12 pixels, so at client (10, 10) it covers screen x 410 to 411 and y 410
    // to 421. The checks below look at its first and last pixel and at the one just to its right.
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
    // Two hides need two shows: after this first ShowCaret the caret is still hidden, and the
    // second one brings it back.
    ShowCaret(w);
    EXPECT_EQ(pixel(420, 410), 0xFFFFFFu) << "hiding counts";
    ShowCaret(w);
    EXPECT_EQ(pixel(420, 410), 0x000000u);
    // The erase whitens the pixels under the caret. Had the caret not been taken away before and
    // put back after, its next inversion would leave the wrong colour behind.
    InvalidateRect(w, nullptr, TRUE);
    rec_pump();
    EXPECT_EQ(pixel(420, 410), 0x000000u) << "painting hides and shows it around the paint";
    DestroyCaret();
    EXPECT_EQ(pixel(420, 410), 0xFFFFFFu);
}

// A window class whose WM_PAINT fills what it may paint with the DC's brush and notes the DC.
HDC g_paint_dc = 0;
// A fresh DC has a white brush, so red appears on the screen just when the DC still holds the red
// brush the test selected earlier. BeginPaint and EndPaint must stay paired, as BeginPaint is what
// validates the window; without it WM_PAINT would keep coming.
LRESULT CALLBACK kept_dc_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
    PAINTSTRUCT ps;
    g_paint_dc = BeginPaint(h, &ps);
    // The rectangle is far larger than the 40 by 30 client area, so the DC's clipping alone
    // decides which pixels change.
    RECT all{0, 0, 1000, 1000};
    FillRect(g_paint_dc, &all, (HBRUSH)GetCurrentObject(g_paint_dc, OBJ_BRUSH));
    EndPaint(h, &ps);
    return 0;
}

HWND kept_dc_window(const char* cls, UINT style, int x, int y) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = kept_dc_proc;
    wc.hInstance = w16_self_instance();
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = cls;
    // Registering a name that exists fails and leaves the first class as it was. The later calls
    // for "ClassDC" and "OwnDC" pass style 0 and rely on this to get the styles registered in the
    // loop.
    RegisterClass(&wc);
    return CreateWindow(cls, "", WS_POPUP | WS_VISIBLE, x, y, 40, 30, 0, 0, w16_self_instance(),
                        nullptr);
}

TEST_F(Paint, OwnAndClassDCsKeepTheirObjectsAndAttributes) {
    struct Case {
        const char* cls;
        UINT style;
        bool kept;
    } cases[] = {
        {"OwnDC", CS_OWNDC, true},
        {"ClassDC", CS_CLASSDC, true},
        {"CacheDC", 0, false},
    };
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    int x = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HWND w = kept_dc_window(c.cls, c.style, x, 100);
        // Windows are 40 wide and placed 50 apart, so none covers the pixels of another.
        x += 50;
        rec_pump();
        HDC first = GetDC(w);
        // The brush, colour and origin are left changed on purpose: whether they are still there
        // after ReleaseDC is what the next GetDC checks.
        SelectObject(first, red);
        SetTextColor(first, RGB(1, 2, 3));
        SetViewportOrg(first, 3, 4);
        ReleaseDC(w, first);
        HDC again = GetDC(w);
        EXPECT_EQ(again == first, c.kept) << "GetDC answers the same DC only when kept";
        EXPECT_EQ(GetTextColor(again) == RGB(1, 2, 3), c.kept) << "attributes stay when kept";
        EXPECT_EQ(GetCurrentObject(again, OBJ_BRUSH) == red, c.kept);
        ReleaseDC(w, again);
        if (!c.kept) continue;
        // BeginPaint hands out the same DC, limited to what is invalid.
        RECT part{0, 0, 10, 10};
        InvalidateRect(w, &part, FALSE);
        // Cleared so that the handle noted at the first paint cannot satisfy the comparison below.
        g_paint_dc = 0;
        rec_pump();
        EXPECT_EQ(g_paint_dc, first) << "BeginPaint's DC is the kept one";
        RECT wr;
        GetWindowRect(w, &wr);
        // The DC's origin is still (3, 4), so the fill starts there and not at the corner. Client
        // (5, 5) is past that and inside the invalid 10 by 10, so it turns red; (20, 20) is
        // outside the invalid part.
        EXPECT_EQ(pixel(wr.left + 5, wr.top + 5), 0xFF0000u) << "the invalid part was filled";
        EXPECT_EQ(pixel(wr.left + 20, wr.top + 20), 0xFFFFFFu) << "the rest was not";
        // After EndPaint the kept DC draws on the whole client area again, without GetDC.
        RECT box;
        EXPECT_EQ(GetClipBox(first, &box), SIMPLEREGION);
        // The clip box comes in logical coordinates, which the origin (3, 4) shifts, so the test
        // compares its extent and not its edges. A width of 10 here would mean that the paint's
        // clipping had stuck.
        EXPECT_EQ(box.right - box.left, 40);
        // Scrolling and the caret draw through DCs of their own: the kept DC's clip is intact.
        ScrollWindow(w, 0, 2, nullptr, nullptr);
        EXPECT_EQ(GetClipBox(first, &box), SIMPLEREGION);
        EXPECT_EQ(box.bottom - box.top, 30);
        // The class DC outlives this window and is used again below. With the origin left at (3,
        // 4) the 5 by 5 square drawn there would start at (763, 204) and miss the pixel checked at
        // (762, 202).
        SetViewportOrg(first, 0, 0);
        DestroyWindow(w);
        rec_pump();
    }
    // Two windows of a CS_CLASSDC class share the one DC, which draws on the one that asked.
    HWND a = kept_dc_window("ClassDC", 0, 700, 200);
    HWND b = kept_dc_window("ClassDC", 0, 760, 200);
    rec_pump();
    HDC da = GetDC(a);
    ReleaseDC(a, da);
    HDC db = GetDC(b);
    EXPECT_EQ(da, db) << "one DC for the class";
    RECT r{0, 0, 5, 5};
    FillRect(db, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(b, db);
    EXPECT_EQ(pixel(762, 202), 0x000000u) << "drawn on the window that asked";
    EXPECT_NE(pixel(702, 202), 0x000000u) << "not on the other";
    DestroyWindow(a);
    DestroyWindow(b);
    // A CS_OWNDC window's DC goes with it.
    int before = w16_gdi_dc_count();
    HWND own = kept_dc_window("OwnDC", 0, 700, 300);
    // The own DC is counted once it has been handed out, and ReleaseDC does not take it off the
    // count.
    ReleaseDC(own, GetDC(own));
    EXPECT_EQ(w16_gdi_dc_count(), before + 1) << "the own DC lives on after ReleaseDC";
    DestroyWindow(own);
    EXPECT_EQ(w16_gdi_dc_count(), before) << "and is freed with its window";
    UnregisterClass("OwnDC", w16_self_instance());
    UnregisterClass("CacheDC", w16_self_instance());
    // A class can be unregistered once its windows are gone, which is why a and b are destroyed
    // before this. The count taken in before included the class DC, hence one less afterwards.
    EXPECT_TRUE(UnregisterClass("ClassDC", w16_self_instance()));
    EXPECT_EQ(w16_gdi_dc_count(), before - 1) << "the class DC is freed with its class";
    // The brush was selected into the kept DCs, so it is deleted after they are gone; a selected
    // object must not be deleted.
    DeleteObject(red);
}

class Palettes : public RecorderTest {
  protected:
    Palettes() : RecorderTest({WM_PALETTECHANGED, WM_QUERYNEWPALETTE}) {}
    void SetUp() override {
        RecorderTest::SetUp();
        // Palettes matter on a screen of 8 bits per pixel, where colours are looked up in a shared
        // system palette. TearDown puts a 24-bit screen back so that later tests do not run in 256
        // colours.
        w16_gdi_reset_screen(640, 480, 8, 96);
        // Colours left in the system palette by an earlier test would make RealizePalette find its
        // entries already there and change nothing.
        w16_gdi_reset_system_palette();
    }
    void TearDown() override {
        RecorderTest::TearDown();
        w16_gdi_reset_screen(1024, 768, 24, 96);
    }
};

// A palette of n colours no static colour has.
HPALETTE odd_palette(int n, BYTE base) {
    // LOGPALETTE already contains one entry, so the buffer has room for one more than n.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + (size_t)n * sizeof(PALETTEENTRY));
    auto* lp = (LOGPALETTE*)buf.data();
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)n;
    // The red value runs from base to base + n - 1 and is cut to a byte, so callers keep that sum
    // within 255. The two palettes below use 200 to 203 and 10 to 17 and share no colour.
    for (int i = 0; i < n; ++i) lp->palPalEntry[i] = PALETTEENTRY{(BYTE)(base + i), 13, 77, 0};
    return CreatePalette(lp);
}

TEST_F(Palettes, RealisingAPaletteTellsEveryTopLevelWindow) {
    // Both are static so that the hook, which captures nothing, can reach them. They outlive the
    // test, so heard is cleared before use.
    static std::vector<std::pair<HWND, WPARAM>> heard;
    static HPALETTE background_pal;
    heard.clear();
    background_pal = odd_palette(4, 200);
    HWND a = rec_window("a", WS_POPUP | WS_VISIBLE, 0, 0, 0, 50, 50);
    HWND b = rec_window("b", WS_POPUP | WS_VISIBLE, 0, 60, 0, 50, 50);
    rec_pump();
    rec_take();
    rec_hook([](HWND h, UINT msg, WPARAM wp, LPARAM, LRESULT* r) {
        if (msg != WM_PALETTECHANGED) return false;
        heard.push_back({h, wp});
        // A window that realises its own palette in the background, as programs do, starts
        // no second round.
        if ((HWND)wp != h) {
            // The background palette brings colours the system palette lacks, so this realising is
            // a real change made inside the broadcast. The count of two below shows that it is not
            // announced in turn.
            HDC hdc = GetDC(h);
            HPALETTE old = SelectPalette(hdc, background_pal, TRUE);
            RealizePalette(hdc);
            SelectPalette(hdc, old, TRUE);
            ReleaseDC(h, hdc);
        }
        *r = 0;
        return true;
    });
    HPALETTE pal = odd_palette(8, 10);
    HDC hdc = GetDC(a);
    HPALETTE old = SelectPalette(hdc, pal, FALSE);
    EXPECT_GT(RealizePalette(hdc), 0u) << "new colours entered the system palette";
    // The old palette goes back before the DC is released, so pal is not selected anywhere when it
    // is deleted at the end.
    SelectPalette(hdc, old, FALSE);
    ReleaseDC(a, hdc);
    ASSERT_EQ(heard.size(), 2u) << "each top-level window once, the realising one too";
    for (auto& e : heard) EXPECT_EQ(e.second, (WPARAM)a) << "wParam names the realising window";
    EXPECT_EQ(rec_take(), "b:WM_PALETTECHANGED a:WM_PALETTECHANGED");
    heard.clear();
    hdc = GetDC(a);
    old = SelectPalette(hdc, pal, FALSE);
    RealizePalette(hdc);
    SelectPalette(hdc, old, FALSE);
    ReleaseDC(a, hdc);
    EXPECT_TRUE(heard.empty()) << "a palette already realised changes nothing";
    rec_take();
    SetActiveWindow(a);
    EXPECT_EQ(rec_take(), "a:WM_QUERYNEWPALETTE") << "the window coming forward is asked";
    SetActiveWindow(a);
    EXPECT_EQ(rec_take(), "") << "only when activation changes";
    DestroyWindow(a);
    DestroyWindow(b);
    // The hook selects background_pal whenever a window hears of a change, so the palettes are
    // deleted after both windows are gone.
    DeleteObject(pal);
    DeleteObject(background_pal);
}

// The standard controls are of CS_PARENTDC classes: their own DC has the parent's clipping, so
// what they draw just outside their client area shows on the parent; a class without it clips.
TEST(ParentDC, ControlsDrawOnTheirParentOutsideTheirClientArea) {
    HWND parent = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, 0, 0,
                               w16_self_instance(), nullptr);
    struct Case {
        const char* cls;
        bool shows;
    } cases[] = {{"STATIC", true}, {"BUTTON", true}, {"EDIT", true}, {"MDICLIENT", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HWND child = CreateWindow(c.cls, "", WS_CHILD | WS_VISIBLE, 50, 30, 60, 20, parent,
                                  (HMENU)7, w16_self_instance(), nullptr);
        ASSERT_NE(child, 0);
        // The previous case may have left its red line at the same place on the parent. Repainting
        // the parent first means that a red pixel found below was drawn by this child.
        InvalidateRect(parent, nullptr, TRUE);
        UpdateWindow(parent);
        HDC dc = GetDC(child);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        // The child sits at (50, 30), so its x = -1 is x = 49 on the parent and the line covers y
        // 30 to 44 there, LineTo leaving out its end point. The check at (49, 35) is on that line.
        MoveTo(dc, -1, 0);
        LineTo(dc, -1, 15);
        SelectObject(dc, old);
        DeleteObject(pen);
        ReleaseDC(child, dc);
        HDC pdc = GetDC(parent);
        // Comparing with c.shows tests both ways: the line must appear for the first three classes
        // and must be clipped for MDICLIENT.
        EXPECT_EQ(GetPixel(pdc, 49, 35) == RGB(255, 0, 0), c.shows);
        ReleaseDC(parent, pdc);
        DestroyWindow(child);
    }
    DestroyWindow(parent);
}

} // namespace
