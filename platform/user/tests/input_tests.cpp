// Input and what waits for a user: typed keys becoming WM_CHAR through TranslateMessage, mouse
// clicks routed and activating, timers on the virtual clock, popup menus, menu bars and message
// boxes answered headless, WinHelp recorded, and a modal loop that never yields ended by the
// run's time-out.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "recorder.h"
#include "resources.h"
#include "w16test.h"

namespace {

// These tests feed typed keys, clicks, clock steps and prepared answers into the window system and
// check the messages that come out. The usual pattern is to narrow the recorder with rec_only,
// empty it with rec_take, cause the input, pump the queue and compare the recorded text. Answers
// for menus and message boxes are queued before the call that would otherwise wait for a user.
// Hooks without captures keep their results in static variables, which are reset at the start of a
// test. The logs of message boxes and help requests grow over the whole session, so they are
// checked from their end.
class Input : public RecorderTest {};

TEST_F(Input, TypedTextArrivesAsCharacters) {
    HWND w = rec_window("w", WS_POPUP | WS_VISIBLE, 0);
    SetFocus(w);
    static std::string typed;
    typed.clear();
    // Returning false leaves the message to its normal handling; the hook only listens.
    rec_hook([](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
        if (msg == WM_CHAR) typed += (char)wp;
        return false;
    });
    w16_test_type("Ab1 ,x\n");
    rec_pump();
    // The newline is typed as the Enter key, whose character is a carriage return.
    EXPECT_EQ(typed, "Ab1 ,x\r");
    // GetKeyState is negative while a key is down. The capital A needed Shift, so this fails if
    // its release was lost.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "shift went up again";
}

TEST_F(Input, AClickActivatesAndArrivesInClientCoordinates) {
    HWND a = rec_window("a", WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    HWND b = rec_window("b", WS_POPUP | WS_VISIBLE, 0, 300, 300, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    static POINT at;
    rec_hook([](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
        // The casts to SHORT keep the sign of coordinates to the left of or above the client area.
        if (msg == WM_LBUTTONDOWN) at = POINT{(SHORT)LOWORD(lp), (SHORT)HIWORD(lp)};
        return false;
    });
    rec_only({WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE});
    rec_take();
    // Window a sits at the screen's origin without a frame, so screen and client coordinates are
    // equal, and b starts at 300, well clear of the click.
    w16_test_click(30, 40);
    rec_pump();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(at.x, 30);
    EXPECT_EQ(at.y, 40);
    // Activation is asked for once, before the press is delivered; the cursor is set before the
    // press and again before the release.
    EXPECT_EQ(rec_take(),
              "a:WM_MOUSEACTIVATE a:WM_SETCURSOR a:WM_LBUTTONDOWN a:WM_SETCURSOR a:WM_LBUTTONUP");
    SetCapture(b);
    // The point lies over a, yet b gets the move, and no WM_SETCURSOR comes while the mouse is
    // captured.
    w16_test_mouse(WM_MOUSEMOVE, 10, 10);
    rec_pump();
    EXPECT_EQ(rec_take(), "b:WM_MOUSEMOVE") << "the capture gets the mouse wherever it is";
    ReleaseCapture();
}

TEST_F(Input, TimersFireFromTheClockOnlyWhenTheQueueIsEmpty) {
    HWND w = rec_window("w", WS_POPUP, 0);
    rec_only({WM_TIMER, WM_USER});
    rec_take();
    static int calls;
    calls = 0;
    EXPECT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
    // A timer without a window gets an id chosen by the system, which must be kept for KillTimer.
    // The id passed in is not used.
    UINT cb = SetTimer(0, 0, 250, [](HWND, UINT, UINT, DWORD) { ++calls; });
    EXPECT_NE(cb, 0u);
    DWORD start = GetTickCount();
    rec_pump();
    EXPECT_EQ(rec_take(), "") << "nothing is due before the clock moves";
    // At 350 ms the 100 ms timer has been due three times and the 250 ms timer once, but the late
    // ticks fold into a single WM_TIMER.
    w16_clock_advance(350);
    EXPECT_EQ(GetTickCount(), start + 350);
    // Posted after both timers fell due and still delivered first, since timer messages wait for
    // an empty queue.
    PostMessage(w, WM_USER, 0, 0);
    rec_pump();
    EXPECT_EQ(rec_take(), "w:WM_USER w:WM_TIMER")
        << "one WM_TIMER however late, after the posted message";
    EXPECT_EQ(calls, 1);
    KillTimer(w, 7);
    KillTimer(0, cb);
    w16_clock_advance(1000);
    rec_pump();
    EXPECT_EQ(rec_take(), "");
    EXPECT_FALSE(KillTimer(w, 7)) << "killed twice";
}

TEST_F(Input, APopupMenuIsChosenHeadless) {
    HWND w = rec_window("w", WS_OVERLAPPED, 0);
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 101, "&Open");
    AppendMenu(m, MF_STRING | MF_GRAYED, 102, "&Save");
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 201, "&Deep");
    // With MF_POPUP the id argument carries the sub-menu's handle, and the sub-menu belongs to m
    // from here on.
    AppendMenu(m, MF_POPUP, sub, "&More");
    static std::vector<WPARAM> commands;
    commands.clear();
    rec_hook([](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT*) {
        // A nonzero low word means the command came from a control. The extra bit makes such a
        // command differ from the plain ids expected.
        if (msg == WM_COMMAND) commands.push_back(wp | (LOWORD(lp) ? 0x10000 : 0));
        return false;
    });
    rec_only({WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_COMMAND});
    rec_take();
    struct Case {
        const char* name;
        UINT answer;
        std::vector<WPARAM> commands;
        const char* messages;
    } cases[] = {
        {"an item",
         101,
         {101},
         "w:WM_INITMENU w:WM_INITMENUPOPUP w:WM_MENUSELECT w:WM_MENUSELECT w:WM_COMMAND"},
        {"in a sub-menu, opened on the way",
         201,
         {201},
         "w:WM_INITMENU w:WM_INITMENUPOPUP w:WM_MENUSELECT w:WM_INITMENUPOPUP w:WM_MENUSELECT "
         "w:WM_MENUSELECT w:WM_COMMAND"},
        {"a grayed item, selected but not chosen",
         102,
         {},
         "w:WM_INITMENU w:WM_INITMENUPOPUP w:WM_MENUSELECT w:WM_MENUSELECT"},
        {"none", 0, {}, "w:WM_INITMENU w:WM_INITMENUPOPUP w:WM_MENUSELECT"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        // The answer is an item id, and 0 dismisses the menu. It must be set before
        // TrackPopupMenu, which would otherwise wait for input.
        w16_test_answer_popup(c.answer);
        EXPECT_TRUE(TrackPopupMenu(m, TPM_LEFTALIGN, 10, 10, 0, w, nullptr));
        // TrackPopupMenu returns TRUE even when nothing is chosen. The choice arrives as a
        // message, so the queue is drained before comparing.
        rec_pump();
        EXPECT_EQ(commands, c.commands);
        // The last WM_MENUSELECT in each list reports the menu closing, so "none" has just that
        // one and a grayed item has two.
        EXPECT_EQ(rec_take(), c.messages);
    }
    // Item 201 is in the sub-menu: a search by command goes down into popups. The result is the
    // item's former state.
    EXPECT_EQ(CheckMenuItem(m, 201, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(m, 201, MF_BYCOMMAND), (UINT)MF_CHECKED);
    EXPECT_EQ(GetMenuState(m, 2, MF_BYPOSITION) >> 8, 1u) << "a sub-menu's item count";
    EXPECT_EQ(EnableMenuItem(m, 102, MF_ENABLED), MF_GRAYED);
    // Position 2 is "More", which opens a popup and so has no id; the answer is -1 in 16 bits.
    EXPECT_EQ(GetMenuItemID(m, 2), 0xFFFFu);
    EXPECT_EQ(GetSubMenu(m, 2), sub);
    char text[16];
    // The length leaves out the terminator but counts the ampersand.
    EXPECT_EQ(GetMenuString(m, 201, text, sizeof text, MF_BYCOMMAND), 5);
    EXPECT_STREQ(text, "&Deep");
    EXPECT_TRUE(DeleteMenu(m, 2, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(sub), -1) << "the sub-menu went with it";
    EXPECT_EQ(CheckMenuItem(m, 999, MF_CHECKED), -1);
    DestroyMenu(m);
}

TEST_F(Input, MenusLoadFromTablesAndDriveTheMenuBar) {
    HMENU m = LoadMenuIndirect(k_test_menu);
    ASSERT_NE(m, 0);
    EXPECT_EQ(GetMenuItemCount(m), 2);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(m, 0)), 3);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(m, 1), 0), 20u);
    HWND w = rec_window("w", WS_OVERLAPPEDWINDOW, 0);
    RECT before, after;
    GetClientRect(w, &before);
    SetMenu(w, m);
    GetClientRect(w, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU))
        << "the menu bar takes room";
    rec_only({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND});
    rec_take();
    EXPECT_TRUE(w16_test_menu_command(w, 20));
    rec_pump();
    EXPECT_EQ(rec_take(), "w:WM_INITMENU w:WM_INITMENUPOPUP w:WM_COMMAND");
    EXPECT_FALSE(w16_test_menu_command(w, 99));
    EXPECT_EQ(LoadMenu(w16_self_instance(), "NOSUCH"), 0);
    HMENU res = LoadMenu(w16_self_instance(), "MAIN");
    EXPECT_EQ(GetMenuItemCount(res), 2) << "the module's menu resource";
    // This menu belongs to no window, so it must be destroyed here; the one given to w goes with
    // its window.
    DestroyMenu(res);
    EXPECT_EQ(LoadMenu(w16_self_instance(), "BROKEN"), 0)
        << "a table that ends before its MF_END items is refused";
}

TEST_F(Input, MessageBoxesAnswerHeadless) {
    struct Case {
        const char* name;
        UINT type;
        int scripted;
        int expected;
    } cases[] = {
        {"default of OK", MB_OK, 0, IDOK},
        {"second default", MB_YESNO | MB_DEFBUTTON2, 0, IDNO},
        {"default past the buttons", MB_OKCANCEL | MB_DEFBUTTON3, 0, IDOK},
        {"scripted", MB_YESNOCANCEL, IDCANCEL, IDCANCEL},
    };
    // The list also holds boxes from earlier tests, so only the growth is checked.
    size_t before = w16_test_message_boxes().size();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scripted) w16_test_answer_message_box(c.scripted);
        // A default button beyond the last one falls back to the first: MB_OKCANCEL has two
        // buttons, so MB_DEFBUTTON3 yields IDOK.
        EXPECT_EQ(MessageBox(0, "Really?", "Orvanel", c.type), c.expected);
    }
    auto boxes = w16_test_message_boxes();
    ASSERT_EQ(boxes.size(), before + 4);
    EXPECT_EQ(boxes.back().text, "Really?");
    EXPECT_EQ(boxes.back().caption, "Orvanel");
    WinHelp(0, "ORV.HLP", HELP_CONTEXT, 42);
    WinHelp(0, "ORV.HLP", HELP_KEY, (DWORD_PTR) "printing");
    auto help = w16_test_help_requests();
    ASSERT_GE(help.size(), 2u);
    // A request is logged as file, command number and data. HELP_CONTEXT is 1 and its data a
    // number; HELP_KEY is 257 and its data a string.
    EXPECT_EQ(help[help.size() - 2], "ORV.HLP 1 42");
    EXPECT_EQ(help.back(), "ORV.HLP 257 printing");
}

TEST_F(Input, CursorsAreObjectsWithOneHandleForEachResource) {
    HINSTANCE self = w16_self_instance();
    HCURSOR arrow = LoadCursor(0, IDC_ARROW), wait = LoadCursor(0, IDC_WAIT);
    EXPECT_NE(arrow, 0);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow) << "one handle per system cursor";
    struct Case {
        const char* what;
        HINSTANCE inst;
        LPCSTR name;
        bool loads;
        POINT hotspot;
    } cases[] = {
        {"a cursor group", self, "SPLIT", true, {5, 9}},
        {"a lone cursor image", self, "LONE", true, {31, 0}},
        {"an image cut short", self, "CUTSHORT", false, {}},
        {"no such resource", self, "NOSUCH", false, {}},
        {"no such system cursor", 0, MAKEINTRESOURCE(1234), false, {}},
        {"a system cursor by string", 0, "ARROW", false, {}},
    };
    // Starts with the system cursors, so a resource cursor that shared one of their handles would
    // be caught.
    std::vector<HCURSOR> seen{arrow, wait};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HCURSOR h = LoadCursor(c.inst, c.name);
        if (!c.loads) {
            EXPECT_EQ(h, 0) << "expected no cursor, got " << h;
            continue;
        }
        ASSERT_NE(h, 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), h), 0) << "a handle of its own";
        seen.push_back(h);
        EXPECT_EQ(LoadCursor(c.inst, c.name), h) << "loading again shares the cursor";
        POINT hot{};
        SIZE size{};
        ASSERT_TRUE(w16_test_cursor(h, &hot, &size));
        EXPECT_EQ(hot.x, c.hotspot.x);
        EXPECT_EQ(hot.y, c.hotspot.y);
        EXPECT_EQ(size.cx, 32);
        // The image's stored height counts both the colour rows and the mask rows, 64 for a cursor
        // 32 high.
        EXPECT_EQ(size.cy, 32) << "the AND rows are no part of the height";
        // DestroyCursor reports success, but the handle must stay valid, because other callers may
        // share it.
        EXPECT_TRUE(DestroyCursor(h));
        EXPECT_EQ(LoadCursor(c.inst, c.name), h) << "a loaded cursor stays with its resource";
    }
    HCURSOR split = LoadCursor(self, "SPLIT");
    HCURSOR old = SetCursor(split);
    EXPECT_EQ(GetCursor(), split);
    SetCursor(old);
    EXPECT_FALSE(w16_test_cursor((HCURSOR)0x1234, nullptr, nullptr));
}

TEST(Modal, ALoopThatNeverYieldsIsEndedWithAClearError) {
    // WinExec takes a DOS path, so the host's path is converted first.
    std::string prog = w16_host_to_dos(w16test_test_bin("W16TASKP.EXE"));
    WinExec((prog + " m yield peekspin").c_str(), 1);
    EXPECT_EQ(w16_test_run(300), W16RUN_TIMEOUT);
    EXPECT_NE(w16_test_error().find("did not give way"), std::string::npos) << w16_test_error();
    // A second run reaching idle shows that the stuck task was ended and does not hold up the
    // scheduler again.
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE) << "the session carries on";
    EXPECT_EQ(GetModuleHandle("TASKPROG"), 0);
}

} // namespace
