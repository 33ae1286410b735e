// Design-time rectangles on a real window: registration and growth, hit codes at the tolerance's
// edge, edges before insides, hover cursors, a drag that moves an edge past the other and leaves
// no trace, releasing the dragged row, rows of destroyed windows, and the sizing message filter
// on the real hook chain.
#include "bvtest.h"

namespace {

// Drives the BVDESIGNWINDOW calls against a real 200 x 120 popup window. Tests register rectangles
// under a window and an id, then probe client points in two ways: CHECKHIT takes a packed point
// and MOUSEMOVE reads the cursor's real position. A CHECKHIT that finds a rectangle also starts a
// drag and takes the capture, so a test ends it with MOUSEREL, which writes the final rectangle,
// before it probes again. The rows outlive a single call, so TearDown releases those of w and each
// test can count on row 0 being free.
class Design : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        w = make(20, 30);
    }
    void TearDown() override {
        BVDESIGNWINDOWRELEASEWINALL(w);
        DestroyWindow(w);
        EXPECT_EQ(BVDESIGNWINDOWCHECKHIT(w, 0), -1) << "the table is gone";
        HostTest::TearDown();
    }
    static HWND make(int x, int y) {
        HWND h =
            CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, x, y, 200, 120, 0, 0, 0, nullptr);
        UpdateWindow(h);
        return h;
    }
    // The hover state at a client point of w.
    SHORT hover(int x, int y) {
        // MOUSEMOVE gets only the window, so the point has to travel through the cursor, which is
        // set in screen coordinates.
        POINT p{x, y};
        ClientToScreen(w, &p);
        SetCursorPos(p.x, p.y);
        return BVDESIGNWINDOWMOUSEMOVE(w);
    }
    // Moves the mouse to a client point and lets the drag follow it.
    void drag_to(int x, int y) {
        POINT p{x, y};
        ClientToScreen(w, &p);
        SetCursorPos(p.x, p.y);
        // A hover that misses answers -1 too, so this alone does not prove that a drag is on; the
        // caller checks the messages and the final rectangle.
        EXPECT_EQ(BVDESIGNWINDOWMOUSEMOVE(w), -1) << "a drag answers -1";
    }
    // The sizes are dropped because the window keeps its size; the snapshots are only compared
    // with each other.
    std::vector<uint32_t> pixels() {
        std::vector<uint32_t> px;
        int ww, hh;
        w16_test_window_pixels(w, &px, &ww, &hh);
        return px;
    }
    HWND w = 0;
};

TEST_F(Design, RegisteringReusesTheRowOfTheSameIdAndNormalises) {
    EXPECT_EQ(BVDESIGNWINDOWREGISTER(w, 1, 1, 5, 5, 7), 0);
    // The corners come in reverse order, (50, 40) before (10, 20), and must be stored as left 10,
    // top 20, right 50, bottom 40.
    EXPECT_EQ(BVDESIGNWINDOWREGISTER(w, 50, 40, 10, 20, 7), 0) << "the same row again";
    // The hit starts a drag, without which the release below would have no rectangle to write.
    EXPECT_EQ(BVDESIGNWINDOWCHECKHIT(w, MAKELONG(30, 30)), 7);
    RECT got{};
    BVDESIGNWINDOWMOUSEREL(w, &got);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.top, 20);
    EXPECT_EQ(got.right, 50);
    EXPECT_EQ(got.bottom, 40);
    // Id 7 holds row 0, so ids 100 to 117 fill rows 1 to 18: 100 - 99 is 1 and 117 - 99 is 18.
    for (WORD id = 100; id < 118; ++id)
        EXPECT_EQ(BVDESIGNWINDOWREGISTER(w, 0, 0, 1, 1, id), id - 99) << "row " << id - 99;
    EXPECT_EQ(BVDESIGNWINDOWREGISTER(w, 0, 0, 1, 1, 200), 19)
        << "the 20th rectangle lands in row 19 of the grown table";
}

TEST_F(Design, HitCodesAtTheToleranceAndCorners) {
    BVDESIGNWINDOWREGISTER(w, 10, 10, 50, 40, 1);
    // Hover codes: -1 for a miss, 0 inside, 1 left, 2 right, 3 top, 4 bottom. An edge still
    // answers one pixel outside, 9 for left 10 and 51 for right 50, but not two. At a corner two
    // edges qualify, and the top or bottom one wins.
    struct Row {
        const char* name;
        int x, y;
        SHORT hover;
    } rows[] = {
        {"inside", 30, 25, 0},           {"one_left_of_left", 9, 25, 1},
        {"two_left_of_left", 8, 25, -1}, {"on_left", 10, 25, 1},
        {"one_right", 51, 25, 2},        {"two_right", 52, 25, -1},
        {"one_above", 30, 9, 3},         {"one_below", 30, 41, 4},
        {"top_left_corner", 9, 9, 3},    {"bottom_right_corner", 51, 41, 4},
    };
    HINSTANCE lib = GetModuleHandle("BORUN500");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Clearing the cursor keeps the previous row's shape from passing for this one's, and lets
        // a miss show as 0.
        SetCursor(0);
        EXPECT_EQ(hover(r.x, r.y), r.hover);
        // Left and right edges share one cursor and top and bottom another, so the codes 1 to 4
        // need two shapes.
        int cursor = r.hover < 0 ? 0 : r.hover == 0 ? 10202 : r.hover <= 2 ? 10200 : 10201;
        EXPECT_EQ(GetCursor(), cursor ? LoadCursor(lib, MAKEINTRESOURCE(cursor)) : 0);
        SHORT id = BVDESIGNWINDOWCHECKHIT(w, MAKELONG(r.x, r.y));
        EXPECT_EQ(id, r.hover >= 0 ? 1 : -1);
        RECT out{};
        // Ends the drag the hit has started; during a drag the next row's hover would answer -1
        // whatever its point.
        BVDESIGNWINDOWMOUSEREL(w, &out);
    }
}

TEST_F(Design, EdgesBeatInsidesAndLaterRowsBeatEarlierOnes) {
    BVDESIGNWINDOWREGISTER(w, 10, 10, 60, 60, 1);
    BVDESIGNWINDOWREGISTER(w, 30, 30, 90, 90, 2);
    RECT out;
    EXPECT_EQ(BVDESIGNWINDOWCHECKHIT(w, MAKELONG(45, 45)), 2) << "inside both: the later row";
    BVDESIGNWINDOWMOUSEREL(w, &out);
    // x 60 is the right edge of rectangle 1 and lies inside 30 to 90 of rectangle 2. The edge wins
    // although row 2 came later.
    EXPECT_EQ(BVDESIGNWINDOWCHECKHIT(w, MAKELONG(60, 45)), 1) << "on 1's edge, inside 2";
    BVDESIGNWINDOWMOUSEREL(w, &out);
    HWND other = make(400, 30);
    EXPECT_EQ(BVDESIGNWINDOWCHECKHIT(other, MAKELONG(45, 45)), -1) << "another window's rows";
    SetCapture(other);
    EXPECT_EQ(BVDESIGNWINDOWCHECKHIT(w, MAKELONG(45, 45)), -1) << "another window has the capture";
    // The refused hit also takes the capture away from the other window.
    EXPECT_EQ(GetCapture(), 0);
    DestroyWindow(other);
}

TEST_F(Design, ADragMovesTheEdgePastTheOtherAndLeavesNoTrace) {
    BVDESIGNWINDOWREGISTER(w, 40, 20, 100, 80, 5);
    std::vector<uint32_t> before = pixels();
    // The point is on the right edge, so only that edge follows the mouse; the later change of y
    // from 50 to 60 must leave top and bottom alone.
    ASSERT_EQ(BVDESIGNWINDOWCHECKHIT(w, MAKELONG(100, 50)), 5);
    EXPECT_EQ(GetCapture(), w);
    EXPECT_NE(pixels(), before) << "the focus rectangle shows";
    MSG m;
    // The hit has posted this message. Taking it out here means that the check after the moves can
    // only find one posted by the drag.
    EXPECT_TRUE(PeekMessage(&m, w, BVM_DESIGNHIT, BVM_DESIGNHIT, PM_REMOVE | PM_NOYIELD));
    drag_to(70, 50);
    drag_to(20, 60);
    EXPECT_TRUE(PeekMessage(&m, w, BVM_DESIGNHIT, BVM_DESIGNHIT, PM_REMOVE | PM_NOYIELD))
        << "the drag keeps itself going";
    // Empties the queue of hit messages, so that one found after the right-button release would
    // have to be new.
    while (PeekMessage(&m, w, BVM_DESIGNHIT, BVM_DESIGNHIT, PM_REMOVE | PM_NOYIELD)) {
    }
    // The release is posted and never dispatched: MOUSEMOVE has to notice it while it is still in
    // the queue.
    PostMessage(w, WM_RBUTTONUP, 0, 0);
    drag_to(20, 60);
    EXPECT_FALSE(PeekMessage(&m, w, BVM_DESIGNHIT, BVM_DESIGNHIT, PM_REMOVE | PM_NOYIELD))
        << "a waiting right-button release stops it";
    RECT out{};
    // The right edge went from 100 to 20, past the left one at 40, so the result is 20 to 40.
    BVDESIGNWINDOWMOUSEREL(w, &out);
    EXPECT_EQ(out.left, 20) << "the right edge went left of the left one: they swapped";
    EXPECT_EQ(out.right, 40);
    EXPECT_EQ(out.top, 20);
    EXPECT_EQ(out.bottom, 80);
    EXPECT_EQ(pixels(), before) << "the focus rectangle left no trace";
    EXPECT_EQ(GetCapture(), 0);
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
}

TEST_F(Design, ReleasingTheDraggedRowEndsTheDrag) {
    BVDESIGNWINDOWREGISTER(w, 10, 10, 50, 50, 1);
    BVDESIGNWINDOWREGISTER(w, 60, 10, 100, 50, 2);
    std::vector<uint32_t> before = pixels();
    ASSERT_EQ(BVDESIGNWINDOWCHECKHIT(w, MAKELONG(80, 30)), 2);
    BVDESIGNWINDOWRELEASEWIN(w, 2);
    EXPECT_EQ(GetCapture(), 0) << "the capture went with the row";
    EXPECT_EQ(pixels(), before) << "its focus rectangle was erased";
    // The -1 values are markers: MOUSEREL writes the rectangle only when a drag is on, so an
    // untouched -1 shows there was none.
    RECT out{-1, -1, -1, -1};
    BVDESIGNWINDOWMOUSEREL(w, &out);
    EXPECT_EQ(out.left, -1) << "no drag is left to end";
    // Releasing an earlier row keeps the drag on the row being dragged.
    BVDESIGNWINDOWREGISTER(w, 60, 10, 100, 50, 2);
    ASSERT_EQ(BVDESIGNWINDOWCHECKHIT(w, MAKELONG(80, 30)), 2);
    // Id 1 sits in the row before the dragged one, so removing it moves id 2 down a row. The drag
    // has to follow, or the release would not give left 60.
    BVDESIGNWINDOWRELEASEWIN(w, 1);
    BVDESIGNWINDOWMOUSEREL(w, &out);
    EXPECT_EQ(out.left, 60);
    EXPECT_EQ(pixels(), before);
}

TEST_F(Design, RowsOfDestroyedWindowsGoAndTheLastReleaseFreesTheTable) {
    HWND gone = make(300, 300);
    BVDESIGNWINDOWREGISTER(gone, 0, 0, 10, 10, 1);
    DestroyWindow(gone);
    // The destroyed window's rectangle held row 0; getting 0 for a new window and id pair shows
    // that it made room.
    EXPECT_EQ(BVDESIGNWINDOWREGISTER(w, 0, 0, 10, 10, 1), 0) << "the dead row was dropped";
    // This was the last row, so the hit, the hover and the release that follow all run without any
    // rectangle registered.
    BVDESIGNWINDOWRELEASEWIN(w, 1);
    EXPECT_EQ(BVDESIGNWINDOWCHECKHIT(w, MAKELONG(5, 5)), -1);
    EXPECT_EQ(hover(5, 5), -1);
    RECT out{-1, 0, 0, 0};
    BVDESIGNWINDOWMOUSEREL(w, &out);
    EXPECT_EQ(out.left, -1);
}

TEST_F(Design, DrawRectsFramesTheWindowsRectanglesInBlack) {
    BVDESIGNWINDOWREGISTER(w, 10, 10, 20, 16, 1);
    HDC dc = GetDC(w);
    RECT all{0, 0, 200, 120};
    // Painting everything white first makes each black pixel the work of DRAWRECTS. The rectangle
    // 10, 10, 20, 16 covers x 10 to 19 and y 10 to 15.
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    BVDESIGNWINDOWDRAWRECTS(w, dc);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 15), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 15, 13), RGB(255, 255, 255)) << "framed, not filled";
    EXPECT_EQ(GetPixel(dc, 20, 16), RGB(255, 255, 255)) << "right and bottom edges left out";
    ReleaseDC(w, dc);
}

// Global because a hook procedure gets no pointer of the test's own; the test clears it before
// installing the hook.
std::vector<UINT> g_seen;

LRESULT watcher(int code, WPARAM wp, LPARAM lp) {
    g_seen.push_back(((const MSG*)lp)->message);
    return DefHookProc(code, wp, lp, nullptr);
}

TEST_F(Design, TheSizingFilterEatsLeftClicksAndPassesTheRestOn) {
    g_seen.clear();
    // The hook installed last runs first, so the watcher goes in before the filter and sees only
    // what the filter passes on. Swapped, it would record the click as well.
    SetWindowsHook(WH_MSGFILTER, watcher);
    SetWindowsHook(WH_MSGFILTER, BVSIZEWFILTER);
    // Beeps are compared with an earlier count, so ones already recorded do not matter; the two
    // messages together must add exactly one.
    size_t beeps = w16_test_beeps().size();
    MSG click{w, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}}, key{w, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(CallMsgFilter(&click, MSGF_DIALOGBOX));
    EXPECT_FALSE(CallMsgFilter(&key, MSGF_DIALOGBOX));
    EXPECT_EQ(g_seen, std::vector<UINT>{WM_KEYDOWN}) << "the key reached the next hook";
    EXPECT_EQ(w16_test_beeps().size(), beeps + 1);
    UnhookWindowsHook(WH_MSGFILTER, BVSIZEWFILTER);
    UnhookWindowsHook(WH_MSGFILTER, watcher);
}

} // namespace
