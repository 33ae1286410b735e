// Tracked menus: a popup drawn on the screen in the 3.1 look while it is tracked (checks,
// separators, grayed items, the selected item inverted, sub-menu arrows), driven by the keyboard
// and the mouse of the test API or by its answer, the messages the owner gets in their order, the
// menu bar opened by a click or by Alt and a letter, and a popup nobody answers.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>
#include "recorder.h"
#include "resources.h"

namespace {

// The tests open real popup windows, read their pixels back and drive them by keys, mouse or a
// prepared answer. Since tracking blocks its caller, scripts are queued with w16_test_on_modal
// first; one runs at each wait for input, and the keys it sends are handled after it returns,
// before the next script runs. The fixture's hook turns the owner's menu messages into short words
// in g_log, and each test compares them in order. Row positions come from the system font's
// height, so the checks follow the font and not fixed pixel values.
const uint32_t k_white = 0xFFFFFF, k_black = 0x000000, k_gray = 0x808080, k_navy = 0x000080;

std::vector<std::string> g_log;

class Menus : public RecorderTest {
  public:
    void SetUp() override {
        RecorderTest::SetUp();
        g_log.clear();
        // A message these tests do not send, which keeps the recorder's own log quiet; g_log is
        // used instead.
        rec_only({WM_USER + 99});
        rec_hook([](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT*) {
            if (msg == WM_INITMENU) g_log.push_back("init");
            // The low word is the popup's position in its parent: 0 for the tracked menu itself, 4
            // for "More".
            if (msg == WM_INITMENUPOPUP) g_log.push_back("popup:" + std::to_string(LOWORD(lp)));
            // A low word of 0xFFFF marks the menu closing. Otherwise wParam is the item's id, or
            // the sub-menu's handle when the item opens one.
            if (msg == WM_MENUSELECT)
                g_log.push_back(LOWORD(lp) == 0xFFFF ? "end" : "select:" + std::to_string(wp));
            if (msg == WM_COMMAND) g_log.push_back("command:" + std::to_string(wp));
            return false;
        });
        owner = rec_window("owner", WS_OVERLAPPED | WS_VISIBLE, 0, 10, 10, 300, 200);
        menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 101, "&Open\tCtrl+O");
        AppendMenu(menu, MF_STRING | MF_CHECKED, 102, "&Wrap");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING | MF_GRAYED, 103, "&Save");
        sub = CreatePopupMenu();
        AppendMenu(sub, MF_STRING, 201, "&Deep");
        // The sub-menu now belongs to menu, so TearDown destroys just the parent.
        AppendMenu(menu, MF_POPUP, sub, "&More");
        HDC hdc = GetDC(0);
        HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        SelectObject(hdc, old);
        ReleaseDC(0, hdc);
        // These must match the heights the menu drawing uses. A font 16 high gives items of 18 and
        // separators of 8.
        item_h = tm.tmHeight + 2;
        sep_h = tm.tmHeight / 2;
        rec_pump();
    }
    void TearDown() override {
        DestroyMenu(menu);
        RecorderTest::TearDown();
    }
    // The top of item i in the popup window (border included).
    int row_top(int i) const {
        int y = 1;
        // Index 2 is the separator. With items of 18 and a separator of 8, row 4 starts at 1 + 18
        // + 18 + 8 + 18 = 63.
        for (int k = 0; k < i; ++k) y += k == 2 ? sep_h : item_h;
        return y;
    }
    std::string log() {
        // The log is emptied as it is read, so each call covers what happened since the last one.
        std::string s;
        for (auto& e : g_log) s += (s.empty() ? "" : " ") + e;
        g_log.clear();
        return s;
    }
    HWND owner = 0;
    HMENU menu = 0, sub = 0;
    int item_h = 0, sep_h = 0;
};

// A window's pixels row by row, with colours as 0xRRGGBB. Rectangles for count leave out their
// right and bottom edges and are clipped there, but the left and top must not be negative; at
// clips nothing.
struct Shot {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    uint32_t at(int x, int y) const { return px[(size_t)(y * w + x)]; }
    // How many pixels of the colour the rectangle holds.
    int count(int l, int t, int r, int b, uint32_t c) const {
        int n = 0;
        for (int y = t; y < b && y < h; ++y)
            for (int x = l; x < r && x < w; ++x) n += at(x, y) == c;
        return n;
    }
};

Shot shot(HWND h) {
    Shot s;
    EXPECT_TRUE(w16_test_window_pixels(h, &s.px, &s.w, &s.h));
    return s;
}

TEST_F(Menus, APopupIsDrawnAndDrivenByTheKeyboard) {
    static Menus* self;
    // The scripts capture nothing and reach the fixture's measurements through this pointer, which
    // is set anew on each run.
    self = this;
    static std::vector<HWND> seen;
    seen.clear();
    w16_test_on_modal([](HWND popup) {
        seen.push_back(popup);
        RECT r;
        GetWindowRect(popup, &r);
        EXPECT_EQ(r.left, 40);
        EXPECT_EQ(r.top, 50);
        Shot s = shot(popup);
        // The end of the last row. With the sizes above, 63 + 18 = 81, and the lower border makes
        // the window 82 high.
        int bottom = self->row_top(4) + self->item_h;
        EXPECT_EQ(s.h, bottom + 1) << "five items and a border";
        EXPECT_EQ(s.at(0, 0), k_black) << "the border";
        EXPECT_EQ(s.count(1, 1, s.w - 1, s.h - 1, k_navy), 0) << "nothing selected yet";
        int wrap = self->row_top(1), save = self->row_top(3), more = self->row_top(4);
        // Columns 1 to 16 hold the check mark. The text starts at 17, and the last 16 columns
        // inside the border hold the sub-menu arrow.
        EXPECT_GT(s.count(1, wrap, 17, wrap + self->item_h, k_black), 6) << "Wrap's check";
        EXPECT_EQ(s.count(1, 1, 17, self->item_h, k_black), 0) << "Open has none";
        int sep = self->row_top(2) + self->sep_h / 2;
        // The line runs across the whole inside, so it has as many black pixels as the window is
        // wide, less the two borders.
        EXPECT_EQ(s.count(1, sep, s.w - 1, sep + 1, k_black), s.w - 2) << "the separator's line";
        EXPECT_GT(s.count(17, save, s.w - 17, save + self->item_h, k_gray), 10) << "grayed text";
        EXPECT_EQ(s.count(17, save, s.w - 17, save + self->item_h, k_black), 0);
        EXPECT_GT(s.count(s.w - 17, more, s.w - 1, more + self->item_h, k_black), 4)
            << "the sub-menu's arrow";
        EXPECT_EQ(s.count(s.w - 17, 1, s.w - 1, self->item_h, k_black), 0) << "Open has none";
        // Nothing is selected yet, so the first Down lands on "Open", which the next script
        // checks.
        w16_test_press(VK_DOWN);
    });
    w16_test_on_modal([](HWND popup) {
        Shot s = shot(popup);
        int h = self->item_h;
        // Navy and white together must fill the whole row, which rules out any other colour in it.
        EXPECT_EQ(s.count(1, 1, s.w - 1, 1 + h, k_navy) + s.count(1, 1, s.w - 1, 1 + h, k_white),
                  (s.w - 2) * h)
            << "the selected item in the selection colours";
        EXPECT_GT(s.count(1, 1, s.w - 1, 1 + h, k_white), 10) << "its text inverted";
        EXPECT_EQ(s.count(1, 1 + h, s.w - 1, s.h - 1, k_navy), 0) << "only that one";
        for (int i = 0; i < 3; ++i)
            w16_test_press(VK_DOWN); // Wrap, Save (the separator skipped), More
        // Right opens the sub-menu under "More" with its first item selected, ready for the third
        // script.
        w16_test_press(VK_RIGHT);
    });
    w16_test_on_modal([](HWND popup) {
        // The script is still handed the first popup, so the sub-menu's window is looked up by the
        // menu class; the lookup finds the topmost one.
        HWND deep = FindWindow("#32768", nullptr);
        ASSERT_NE(deep, popup) << "the sub-menu has a window of its own, on top";
        RECT p, d;
        GetWindowRect(popup, &p);
        GetWindowRect(deep, &d);
        EXPECT_EQ(d.left, p.right) << "beside its parent item";
        Shot s = shot(deep);
        EXPECT_GT(s.count(1, 1, s.w - 1, 1 + self->item_h, k_navy), 10) << "Deep selected";
        Shot ps = shot(popup);
        int more = self->row_top(4);
        EXPECT_GT(ps.count(1, more, ps.w / 2, more + self->item_h, k_navy), 10)
            << "More stays selected";
        w16_test_press(VK_ESCAPE); // closes the sub-menu only
        w16_test_press(VK_UP);     // Save
        w16_test_press(VK_RETURN); // grayed: nothing
        w16_test_press(VK_UP);     // Wrap
        w16_test_press(VK_RETURN);
    });
    // Blocks until the last script's Enter, so the scripts must be queued before this line.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 40, 50, 0, owner, nullptr));
    rec_pump();
    // Only the first script adds to the list, so a size of 1 means that it ran exactly once.
    EXPECT_EQ(seen.size(), 1u) << "the popup window was the modal window of the scripts";
    // Moving to "More" reports the sub-menu's handle in place of an id. Escape returns to it
    // without a new select, and the command follows the closing message.
    EXPECT_EQ(log(), "init popup:0 select:101 select:102 select:103 select:" + std::to_string(sub) +
                         " popup:4 select:201 select:103 select:102 end " + "command:102");
    EXPECT_EQ(FindWindow("#32768", nullptr), (HWND)0) << "the popups are gone";
    EXPECT_EQ(GetCapture(), (HWND)0);
}

TEST_F(Menus, TheMouseSelectsAndChooses) {
    struct Case {
        const char* name;
        // A plain function pointer, so the actions cannot capture; the popup and the two row
        // positions, counted from its top, are passed in.
        void (*act)(HWND popup, int y_open, int y_wrap);
        const char* log;
    } cases[] = {
        {"a click on an item",
         [](HWND p, int, int wrap) {
             RECT r;
             GetWindowRect(p, &r);
             w16_test_click(r.left + 20, r.top + wrap);
         },
         "init popup:0 select:102 end command:102"},
        {"moving over items, letting go on one",
         [](HWND p, int open, int wrap) {
             RECT r;
             GetWindowRect(p, &r);
             w16_test_mouse(WM_MOUSEMOVE, r.left + 20, r.top + wrap);
             w16_test_mouse(WM_MOUSEMOVE, r.left + 20, r.top + open);
             // No press came first: letting go over an item is enough to choose it, and
             // TPM_RIGHTBUTTON lets the right button do so.
             w16_test_mouse(WM_RBUTTONUP, r.left + 20, r.top + open);
         },
         "init popup:0 select:102 select:101 end command:101"},
        {"a press away from the menu",
         [](HWND p, int, int) {
             RECT r;
             GetWindowRect(p, &r);
             // Beyond the lower right corner, so the press hits no item and closes the menu
             // without a command.
             w16_test_click(r.right + 30, r.bottom + 30);
         },
         "init popup:0 end"},
    };
    static Case* current;
    static int open_y, wrap_y;
    // The middle of a row, so a pixel of difference in the border or font cannot hit its
    // neighbour.
    open_y = row_top(0) + item_h / 2;
    wrap_y = row_top(1) + item_h / 2;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        current = &c;
        // A second on the virtual clock keeps the clicks of successive cases too far apart to
        // count as a double click.
        w16_clock_advance(1000);
        w16_test_on_modal([](HWND popup) { current->act(popup, open_y, wrap_y); });
        EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 60, 60, 0, owner, nullptr));
        rec_pump();
        EXPECT_EQ(log(), c.log);
        EXPECT_EQ(FindWindow("#32768", nullptr), (HWND)0);
    }
}

TEST_F(Menus, APopupNobodyAnswersEndsTheWait) {
    // With no script and no answer the wait could never end, so it is aborted by an exception.
    // That exception leaves through TrackPopupMenu, which must still close the window, release the
    // capture and tell the owner that the menu ended.
    EXPECT_THROW(TrackPopupMenu(menu, 0, 40, 50, 0, owner, nullptr), W16TaskAbort)
        << "the host waits and no input is coming";
    EXPECT_EQ(FindWindow("#32768", nullptr), (HWND)0) << "the popup is closed";
    EXPECT_EQ(GetCapture(), (HWND)0);
    EXPECT_EQ(w16_test_modal_window(), (HWND)0);
    rec_pump();
    EXPECT_EQ(log(), "init popup:0 end") << "no command";
    // The aborted call must leave nothing behind that spoils the next one. A prepared answer goes
    // straight to its item: the trace has "More" and "Deep" but none of the items above them.
    w16_test_answer_popup(201);
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 40, 50, 0, owner, nullptr)) << "the next one works";
    rec_pump();
    EXPECT_EQ(log(),
              "init popup:0 select:" + std::to_string(sub) + " popup:4 select:201 end command:201");
}

TEST_F(Menus, TheMenuBarOpensItsPopupsBeneathTheBar) {
    HWND w = rec_window("framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 20, 20, 300, 200);
    SetMenu(w, LoadMenuIndirect(k_test_menu));
    rec_pump();
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    POINT c{0, 0};
    ClientToScreen(w, &c);
    // The client area begins just below the bar, so half a menu height above it is the middle of
    // the bar.
    int bar_y = c.y - GetSystemMetrics(SM_CYMENU) / 2;
    static POINT client;
    client = c;
    g_log.clear();
    // A click on "File" opens its popup under the bar, the item inverted; keys choose "Exit".
    w16_test_on_modal([](HWND bar_owner) {
        // For a menu bar the script is handed the window that owns the bar, so the popup is looked
        // up by its class.
        HWND popup = FindWindow("#32768", nullptr);
        ASSERT_NE(popup, (HWND)0);
        RECT r;
        GetWindowRect(popup, &r);
        EXPECT_EQ(r.top, client.y) << "just below the bar";
        Shot s = shot(bar_owner);
        int y = client.y - GetSystemMetrics(SM_CYMENU) / 2;
        RECT wr;
        GetWindowRect(bar_owner, &wr);
        // The strip is 30 pixels wide and 6 high, taken from screen to window coordinates. More
        // than 20 of its 180 pixels must be navy, which leaves room for the item's text.
        EXPECT_GT(s.count(client.x - wr.left, y - wr.top - 3, client.x - wr.left + 30,
                          y - wr.top + 3, k_navy),
                  20)
            << "the bar item is inverted";
        // A popup opened by a click starts with nothing selected, so the first Down selects item
        // 10 and the second item 11.
        w16_test_press(VK_DOWN);
        w16_test_press(VK_DOWN);
        w16_test_press(VK_RETURN);
    });
    // 12 pixels in from the client's left edge falls on the first bar item.
    w16_test_click(c.x + 12, bar_y);
    rec_pump();
    // The bar item is reported first, by its popup's handle, and only then is the popup announced
    // and its items selected.
    EXPECT_EQ(log(), "init select:" + std::to_string(GetSubMenu(GetMenu(w), 0)) +
                         " popup:0 select:10 select:11 end command:11");
    EXPECT_EQ(FindWindow("#32768", nullptr), (HWND)0);
    Shot s = shot(w);
    EXPECT_EQ(
        s.count(c.x - wr.left, bar_y - wr.top - 3, c.x - wr.left + 30, bar_y - wr.top + 3, k_navy),
        0)
        << "the bar item drawn plain again";

    // Alt and a mnemonic open "Help" with its first item selected; Enter chooses it.
    w16_test_on_modal([](HWND) { w16_test_press(VK_RETURN); });
    // Keys go to the window with the focus, so the framed window must have it for Alt to reach its
    // bar.
    SetFocus(w);
    // Alt stays down while H is pressed, which makes it a mnemonic and not a typed letter. Both
    // keys are released, so no key state carries over into later tests.
    w16_test_key(VK_MENU, TRUE);
    w16_test_key('H', TRUE, 'h');
    w16_test_key('H', FALSE, 'h');
    w16_test_key(VK_MENU, FALSE);
    rec_pump();
    // Opened from the keyboard, the popup already has item 20 selected, so Enter alone chooses it.
    EXPECT_EQ(log(), "init select:" + std::to_string(GetSubMenu(GetMenu(w), 1)) +
                         " popup:1 select:20 end command:20");
    DestroyWindow(w);
}

} // namespace
