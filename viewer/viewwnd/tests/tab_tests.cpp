// The section tab strip on its own, as a child of a test window: its arrow buttons (two grey ones
// for one tab, four once the tabs are 1,000 pixels wide), the 47-character names, choosing tabs by
// click and by VWTM_SELECT (which tells no one), and a held arrow scrolling ever faster.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>
#include "vw_private.h"

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_commands;

LRESULT parent_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) g_commands.push_back({w, l});
    return DefWindowProc(h, m, w, l);
}

class TabStrip : public testing::Test {
  protected:
    HWND parent = 0, strip = 0;
    static void SetUpTestSuite() {
        vw_tab_register(w16_self_instance(), "KVXSECLIST89");
        WNDCLASS wc;
        memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = parent_proc;
        wc.hInstance = w16_self_instance();
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "TABTESTPARENT";
        RegisterClass(&wc);
    }
    static void TearDownTestSuite() {
        UnregisterClass("KVXSECLIST89", w16_self_instance());
        UnregisterClass("TABTESTPARENT", w16_self_instance());
    }
    void SetUp() override {
        g_commands.clear();
        parent = CreateWindow("TABTESTPARENT", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, 0, 0,
                              w16_self_instance(), nullptr);
        strip = CreateWindow("KVXSECLIST89", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 20, parent,
                             (HMENU)3, w16_self_instance(), nullptr);
        ASSERT_NE(strip, 0);
        int h = (int)SendMessage(strip, VWTM_GETHEIGHT, 0, 0);
        MoveWindow(strip, 0, 0, 400, h, TRUE);
        pump();
    }
    void TearDown() override {
        if (parent) DestroyWindow(parent);
        pump();
    }
    static void pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    void add(const std::string& name, DWORD value) {
        VWADDTABREC r;
        memset(&r, 0, sizeof r);
        memcpy(r.name, name.data(), name.size() < 63 ? name.size() : 63);
        r.value = value;
        SendMessage(strip, VWTM_ADDTAB, 0, (LPARAM)&r);
        pump();
    }
    // A copy of the strip's data.
    VWTABSTRIP data() {
        HGLOBAL mem = GetWindowWord(strip, 0);
        VWTABSTRIP s = *(VWTABSTRIP*)GlobalLock(mem);
        GlobalUnlock(mem);
        return s;
    }
    void mouse(UINT msg, int x, int y) {
        w16_test_mouse(msg, x, y);
        pump();
    }
    // The pixel of the strip at a point, as the screen shows it.
    uint32_t pixel(int x, int y) {
        UpdateWindow(strip);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        w16_test_window_pixels(strip, &px, &w, &h);
        return px[(size_t)y * w + x];
    }
};

uint32_t rgb(COLORREF c) {
    return (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
}

// With one tab the strip shows two arrow buttons, both grey: nothing to scroll.
TEST_F(TabStrip, OneTabShowsTwoGreyArrows) {
    add("Sheet1", 0);
    VWTABSTRIP s = data();
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.arrow_w, 2 * s.b - 1);
    EXPECT_FALSE(s.can_left || s.can_right);
    for (int button = 0; button < 2; ++button) {
        int cx = button * (s.b - 1) + s.b / 2;
        EXPECT_EQ(pixel(cx, s.b / 2), rgb(GetSysColor(COLOR_BTNSHADOW)))
            << "the arrow of button " << button << " is grey";
    }
}

// Tabs 1,000 pixels wide in all switch the strip to four buttons, which can scroll right.
TEST_F(TabStrip, AThousandPixelsOfTabsGiveFourButtons) {
    int n = 0;
    while (data().total < 1000) add("Section " + std::to_string(n), (DWORD)n), ++n;
    VWTABSTRIP s = data();
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.arrow_w, 4 * s.b - 3);
    EXPECT_TRUE(s.can_right);
    EXPECT_EQ(pixel(2 * (s.b - 1) + s.b / 2, s.b / 2), 0u) << "the next arrow is black";
}

// A name longer than 47 characters keeps its first 47.
TEST_F(TabStrip, LongNamesAreCutTo47Characters) {
    std::string name(60, 'n');
    name[46] = 'x';
    add(name, 9);
    VWTABSTRIP s = data();
    EXPECT_EQ(std::string(s.tabs[0].name), name.substr(0, 47));
}

// A click on another tab makes it current and tells the parent; VWTM_SELECT makes a tab current
// without telling anyone, and of the current tab repaints nothing.
TEST_F(TabStrip, ClicksTellTheParentSelectingDoesNot) {
    add("One", 10);
    add("Two", 20);
    add("Three", 30);
    VWTABSTRIP s = data();
    int x = s.arrow_w - (int)s.scroll + (int)s.tabs[1].left + s.slant + (int)s.tabs[1].width / 2;
    mouse(WM_LBUTTONDOWN, x, s.b / 2);
    mouse(WM_LBUTTONUP, x, s.b / 2);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].first, 3u) << "the control id";
    EXPECT_EQ(g_commands[0].second, MAKELONG(strip, 1));
    EXPECT_EQ(SendMessage(strip, VWTM_GETCURRENT, 0, 0), 20);
    w16_test_advance(1000);
    mouse(WM_LBUTTONDOWN, x, s.b / 2);
    mouse(WM_LBUTTONUP, x, s.b / 2);
    EXPECT_EQ(g_commands.size(), 1u) << "a click on the current tab tells nothing";
    UpdateWindow(strip);
    SendMessage(strip, VWTM_SELECT, 0, 20);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(strip, &r, FALSE)) << "selecting the current tab repaints nothing";
    SendMessage(strip, VWTM_SELECT, 0, 99);
    EXPECT_EQ(SendMessage(strip, VWTM_GETCURRENT, 0, 0), 20) << "no tab has 99";
    SendMessage(strip, VWTM_SELECT, 0, 30);
    EXPECT_EQ(SendMessage(strip, VWTM_GETCURRENT, 0, 0), 30);
    EXPECT_TRUE(GetUpdateRect(strip, &r, FALSE));
    EXPECT_EQ(g_commands.size(), 1u) << "VWTM_SELECT sends no WM_COMMAND";
}

// Holding the next button scrolls 5 pixels at once, then every 100 ms by 6, 7, 9, 11, 14, 18,
// stopping at the most; the first and last buttons go to the ends on release.
TEST_F(TabStrip, AHeldArrowScrollsEverFaster) {
    for (int i = 0; i < 80; ++i) add("Table " + std::to_string(i), (DWORD)i);
    VWTABSTRIP s = data();
    ASSERT_EQ(s.mode, 2);
    int next = 2 * s.b + s.b / 2 - 2, y = s.b / 2;
    mouse(WM_LBUTTONDOWN, next, y);
    std::vector<LONG> steps = {data().scroll};
    for (int i = 0; i < 6; ++i) {
        LONG before = data().scroll;
        w16_test_advance(100);
        pump();
        steps.push_back(data().scroll - before);
    }
    EXPECT_EQ(steps, (std::vector<LONG>{5, 6, 7, 9, 11, 14, 18}));
    mouse(WM_LBUTTONUP, next, y);
    LONG held = data().scroll;
    w16_test_advance(500);
    pump();
    EXPECT_EQ(data().scroll, held) << "the release stops the scrolling";
    int last = 3 * s.b + s.b / 2 - 3, first = s.b / 2;
    mouse(WM_LBUTTONDOWN, last, y);
    mouse(WM_LBUTTONUP, last, y);
    EXPECT_EQ(data().scroll, data().max_scroll);
    EXPECT_FALSE(data().can_right);
    w16_test_advance(1000);
    mouse(WM_LBUTTONDOWN, first, y);
    mouse(WM_LBUTTONUP, first, y);
    EXPECT_EQ(data().scroll, 0);
}

} // namespace
