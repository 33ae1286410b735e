// The spin-button control "KVXMUS" as a dialog's user and its code meet it: the range and
// position read from its text, steps and their scroll messages at and away from the limits,
// no-peg and the inverted range, the control messages and their refusals, the auto-repeat on the
// session clock, and what it paints enabled, pressed and disabled.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <kvlocal.h>
#include <kvmus.h>
#include <w16/impl/testapi.h>
#include "kvgolden.h"
#include "w16test.h"

namespace {

// One scroll message as the owner window got it, with lParam split in two. A step carries the
// control in the low word and the position in the high word; an SB_THUMBTRACK message carries the
// position in the low word instead.
struct Scroll {
    UINT msg;
    WPARAM code;
    WORD low, high;
};
// Kept at file level because the window procedure is a free function with no fixture to reach;
// SetUp empties both logs before each test.
std::vector<Scroll> g_scrolls;
std::vector<std::string> g_notes;

LRESULT owner_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VSCROLL || msg == WM_HSCROLL)
        g_scrolls.push_back({msg, wp, LOWORD(lp), HIWORD(lp)});
    // A notification is logged as "id:code", with the code taken from the high word of lParam, so
    // code 3 from control 601 reads "601:3".
    if (msg == WM_COMMAND)
        g_notes.push_back(std::to_string(wp) + ":" + std::to_string(HIWORD(lp)));
    return DefWindowProc(h, msg, wp, lp);
}

// Dispatches what is waiting and returns once the queue is empty. Timer ticks reach the control
// only through this loop, so a test that advances the clock must pump before it counts steps.
void pump() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

class LoSpin : public testing::Test {
  protected:
    HWND owner = 0;
    // The library is started before any control is created, and the logs are cleared last so that
    // messages from creating the owner are not counted.
    void SetUp() override {
        LOINIT(nullptr);
        WNDCLASS wc{};
        wc.lpfnWndProc = owner_proc;
        wc.hInstance = w16_self_instance();
        wc.lpszClassName = "LOSPINOWNER";
        RegisterClass(&wc);
        owner = CreateWindow("LOSPINOWNER", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0,
                             w16_self_instance(), nullptr);
        g_scrolls.clear();
        g_notes.clear();
    }
    // Destroying the owner also destroys a control that a failed assertion left behind, and this
    // happens before the library is shut down.
    void TearDown() override {
        DestroyWindow(owner);
        LODEINIT();
    }
    // Makes a child of the owner with id 601, the number the logged notes begin with. The default
    // size suits a vertical control.
    HWND spin(const char* text, DWORD style, int w = 12, int h = 20) {
        return CreateWindow(KVXMUS_CLASS, text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, owner,
                            (HMENU)601, w16_self_instance(), nullptr);
    }
    // Clicks at mid-width, near the top or bottom edge: in a control 20 high, y is 1 or 18. This
    // picks a half only in a vertical control. The messages are sent, not posted, so the step is
    // already logged on return.
    static void click(HWND c, bool lower) {
        RECT r;
        GetClientRect(c, &r);
        LPARAM at = MAKELPARAM(r.right / 2, lower ? r.bottom - 2 : 1);
        SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(c, WM_LBUTTONUP, 0, at);
    }
    // Meaningful for step messages only, since it reads the high word.
    static std::vector<WORD> positions() {
        std::vector<WORD> p;
        for (const Scroll& s : g_scrolls) p.push_back(s.high);
        return p;
    }
};

TEST_F(LoSpin, TheTextGivesRangeAndPositionOrTheDefault) {
    struct Case {
        const char* text;
        DWORD style;
        WORD min, max, pos;
    };
    // A text that does not parse, or a missing MSS_TEXTHASRANGE, gives 0 to 9 at 5. An empty field
    // counts as 0, and a position outside a valid range is replaced by the middle, so 10,20,30
    // starts at 15.
    const Case cases[] = {
        {"10,20,30", MSS_VERTICAL | MSS_TEXTHASRANGE, 10, 20, 15},
        {"10,20,12", MSS_VERTICAL | MSS_TEXTHASRANGE, 10, 20, 12},
        {"10,20", MSS_VERTICAL | MSS_TEXTHASRANGE, 0, 9, 5},
        {"10,x,5", MSS_VERTICAL | MSS_TEXTHASRANGE, 0, 9, 5},
        {"1,2,3,4", MSS_VERTICAL | MSS_TEXTHASRANGE, 0, 9, 5},
        {",5,", MSS_VERTICAL | MSS_TEXTHASRANGE, 0, 5, 0},
        {"10,20,30", MSS_VERTICAL, 0, 9, 5},
        // The middle is taken in 32 bits: 16 bits would give 17232.
        {"40000,60000,1", MSS_VERTICAL | MSS_TEXTHASRANGE, 40000, 60000, 50000},
        // A minimum not below the maximum gives the default range.
        {"20,10,15", MSS_VERTICAL | MSS_TEXTHASRANGE, 0, 9, 5},
        {"7,7,7", MSS_VERTICAL | MSS_TEXTHASRANGE, 0, 9, 5},
        {"65536,65537,0", MSS_VERTICAL | MSS_TEXTHASRANGE, 0, 1, 0}, // built in 16 bits
    };
    for (const Case& c : cases) {
        HWND s = spin(c.text, c.style);
        ASSERT_NE(s, (HWND)0);
        // The range comes back packed, minimum in the low word and maximum in the high word.
        DWORD range = MSDWRANGEGET(s);
        EXPECT_EQ(LOWORD(range), c.min) << c.text;
        EXPECT_EQ(HIWORD(range), c.max) << c.text;
        EXPECT_EQ(MSWCURRENTPOSGET(s), c.pos) << c.text;
        DestroyWindow(s);
    }
}

TEST_F(LoSpin, StepsSendTheirCodeAndPositionAndStopAtTheLimits) {
    HWND s = spin("", MSS_VERTICAL);
    // From the default 5, five clicks reach 0; the last two change nothing but still send a
    // message each, which is what no-peg turns off below.
    for (int i = 0; i < 7; ++i) click(s, false);
    EXPECT_EQ(positions(), (std::vector<WORD>{4, 3, 2, 1, 0, 0, 0})) << "pegged at the minimum";
    for (const Scroll& sc : g_scrolls) {
        EXPECT_EQ(sc.msg, (UINT)WM_VSCROLL);
        EXPECT_EQ(sc.code, (WPARAM)SB_LINEUP);
        EXPECT_EQ(sc.low, (WORD)s) << "the control in the low word";
    }
    g_scrolls.clear();
    // The setter returns the former state, 0 for off, while the getter returns the style bit
    // itself rather than 1.
    EXPECT_EQ(MSFNOPEGSCROLLSET(s, TRUE), 0u);
    EXPECT_EQ(MSFNOPEGSCROLLGET(s), (DWORD)MSS_NOPEGSCROLL);
    click(s, false);
    EXPECT_TRUE(g_scrolls.empty()) << "no-peg: nothing at the limit";
    click(s, true);
    ASSERT_EQ(g_scrolls.size(), 1u);
    EXPECT_EQ(g_scrolls[0].code, (WPARAM)SB_LINEDOWN);
    EXPECT_EQ(g_scrolls[0].high, 1);
    g_scrolls.clear();
    // The lower click left the position at 1, so an inverted upper step gives 2 where a normal one
    // would give 0.
    EXPECT_EQ(MSFINVERTRANGESET(s, TRUE), 0u);
    click(s, false);
    ASSERT_EQ(g_scrolls.size(), 1u);
    EXPECT_EQ(g_scrolls[0].code, (WPARAM)SB_LINEUP) << "inverted: the upper arrow still says 0";
    EXPECT_EQ(g_scrolls[0].high, 2) << "and raises the position";
    DestroyWindow(s);
    // A horizontal control sends WM_HSCROLL; its left half is the upper one.
    g_scrolls.clear();
    HWND h = spin("", MSS_HORIZONTAL, 20, 12);
    // Sent by hand because click() presses at mid-width, x = 10 here, which is the border between
    // the halves; x = 18 is clearly in the right one.
    SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(18, 6));
    SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(18, 6));
    ASSERT_EQ(g_scrolls.size(), 1u);
    EXPECT_EQ(g_scrolls[0].msg, (UINT)WM_HSCROLL);
    EXPECT_EQ(g_scrolls[0].code, (WPARAM)SB_LINEDOWN);
    DestroyWindow(h);
}

TEST_F(LoSpin, ControlMessagesChangeAndRefuse) {
    HWND s = spin("", MSS_VERTICAL);
    EXPECT_EQ(MSDWRANGESET(s, 5, 5), 0xFFFFFFFFu) << "maximum not above minimum";
    // The setter returns the former position. That it is still 5 also shows that the refused range
    // changed nothing.
    EXPECT_EQ(MSWCURRENTPOSSET(s, 9), 5u) << "the maximum is accepted";
    EXPECT_EQ(MSWCURRENTPOSSET(s, 10), 0xFFFFFFFFu);
    g_scrolls.clear();
    g_notes.clear();
    // Returns the former range, 0 to 9. The position stays at 9, so no scroll message goes out,
    // only the note.
    EXPECT_EQ(MSDWRANGESET(s, 0, 10), (DWORD)MAKELONG(0, 9));
    EXPECT_EQ(g_notes, (std::vector<std::string>{"601:3"}));
    ASSERT_EQ(g_scrolls.size(), 0u) << "9 lies inside 0 to 10";
    // Puts the position on the maximum, so that setting the same range again has to move it: 10
    // becomes 5.
    MSWCURRENTPOSSET(s, 10);
    g_scrolls.clear();
    MSDWRANGESET(s, 0, 10);
    ASSERT_EQ(g_scrolls.size(), 1u) << "a position at an end moves to the middle";
    EXPECT_EQ(g_scrolls[0].code, (WPARAM)SB_THUMBTRACK);
    EXPECT_EQ(g_scrolls[0].low, 5);
    EXPECT_EQ(MSHWNDASSOCIATESET(s, (HWND)0x7FFF), 0xFFFFFFFFu) << "not a window";
    g_notes.clear();
    // The former associate returned is the owner, so a new control starts out associated with its
    // parent. Both notes come even though the window stays the same.
    EXPECT_EQ(MSHWNDASSOCIATESET(s, owner), (DWORD)owner);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"601:2", "601:1"}));
    EXPECT_EQ(MSCRCOLORGET(s, MSCOLOR_FACE), MSCOLOR_DEFAULT);
    EXPECT_EQ(MSCRCOLORSET(s, MSCOLOR_FACE, RGB(1, 2, 3)), MSCOLOR_DEFAULT);
    EXPECT_EQ(MSCRCOLORGET(s, MSCOLOR_FACE), (DWORD)RGB(1, 2, 3));
    // Colour index 5 is refused: the setter answers 0 instead of a former colour, and nothing is
    // stored.
    EXPECT_EQ(MSCRCOLORSET(s, 5, 0), 0u);
    EXPECT_EQ(MSCRCOLORGET(s, 5), 0u);
    EXPECT_EQ(SendMessage(s, 1040, 1, 1), 0);
    DestroyWindow(s);
}

TEST_F(LoSpin, AHeldArrowRepeatsAfter400msEvery50msWhileInside) {
    HWND s = spin("0,100,50", MSS_VERTICAL | MSS_TEXTHASRANGE);
    SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 18));
    EXPECT_EQ(g_scrolls.size(), 1u) << "one step at once";
    // Stopping at 399 ms and then adding 1 pins the first repeat to exactly 400 ms; the test moves
    // the clock itself.
    w16_test_advance(399);
    pump();
    EXPECT_EQ(g_scrolls.size(), 1u);
    w16_test_advance(1);
    pump();
    EXPECT_EQ(g_scrolls.size(), 2u) << "the first repeat at 400 ms";
    // Pumped after each 50 ms because waiting timer ticks are merged: one jump of 150 ms could
    // deliver a single step instead of three.
    for (int i = 0; i < 3; ++i) {
        w16_test_advance(50);
        pump();
    }
    EXPECT_EQ(g_scrolls.size(), 5u) << "then every 50 ms";
    SendMessage(s, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 2)); // into the other half
    // Long enough for two repeats, so a step taken outside the half would show.
    w16_test_advance(100);
    pump();
    EXPECT_EQ(g_scrolls.size(), 5u) << "outside its half it waits";
    SendMessage(s, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 18));
    w16_test_advance(50);
    pump();
    EXPECT_EQ(g_scrolls.size(), 6u);
    SendMessage(s, WM_LBUTTONUP, 0, MAKELPARAM(6, 18));
    // Longer than both the first delay and the repeat period, so a timer that outlived the release
    // would be noticed.
    w16_test_advance(500);
    pump();
    EXPECT_EQ(g_scrolls.size(), 6u) << "released";
    // 50 plus the six logged steps: the time spent outside the half moved nothing.
    EXPECT_EQ(positions().back(), 56);
    DestroyWindow(s);
}

TEST_F(LoSpin, PaintsRaisedHalvesPressedAndEtched) {
    HWND s = spin("", MSS_VERTICAL, 12, 20);
    // UpdateWindow makes the control paint before the pixels are read. Nothing is erased first, so
    // the control has to cover its whole area itself.
    auto picture = [&] {
        InvalidateRect(s, nullptr, FALSE);
        UpdateWindow(s);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(w16_test_window_pixels(s, &px, &w, &h));
        EXPECT_EQ(w, 12);
        EXPECT_EQ(h, 20);
        return px;
    };
    std::vector<uint32_t> normal = picture();
    // Rows are 12 pixels wide, as picture() checks, so point (6, 14) is index 14 * 12 + 6 = 174.
    auto at = [&](const std::vector<uint32_t>& p, int x, int y) { return p[(size_t)y * 12 + x]; };
    EXPECT_EQ(at(normal, 0, 0), 0x000000u) << "the frame";
    EXPECT_EQ(at(normal, 1, 2), 0xFFFFFFu) << "the upper half's highlight";
    EXPECT_EQ(at(normal, 6, 4), 0x000000u) << "the up arrow";
    EXPECT_EQ(at(normal, 6, 14), 0x000000u) << "the down arrow";
    SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 2));
    // Taken while the button is still down; the clock does not move, so no repeat interferes.
    std::vector<uint32_t> pressed = picture();
    SendMessage(s, WM_LBUTTONUP, 0, MAKELPARAM(6, 2));
    EXPECT_NE(at(pressed, 1, 2), 0xFFFFFFu) << "a pressed half has no highlight";
    // The press moved the position from 5 to 4, so equal pictures also show that painting does not
    // depend on the position.
    EXPECT_EQ(picture(), normal) << "released, raised again";
    EnableWindow(s, FALSE);
    std::vector<uint32_t> disabled = picture();
    EXPECT_NE(disabled, normal);
    EXPECT_NE(at(disabled, 6, 14), 0x000000u) << "no filled arrow when disabled";
    DestroyWindow(s);
}

// The spin button as the Print Options dialog places it, 8 x 12 dialog units of 8-point Helv:
// normal, upper half pressed, lower half pressed and disabled side by side, against the golden
// picture; both arrows filled whole.
TEST_F(LoSpin, ADialogsSpinButtonMatchesItsGoldenPicture) {
    static const W16DLGITEMDEF items[] = {
        {KVXMUS_CLASS, "", 601, WS_VISIBLE | MSS_VERTICAL, 4, 4, 8, 12},
    };
    // With DS_SETFONT the dialog units are scaled by this font, so the button's pixel size depends
    // on it.
    static const W16DLGTEMPLATE tmpl = {DS_SETFONT | WS_POPUP | WS_VISIBLE, 0, 0, 16, 20, "",
                                        nullptr, nullptr, 8, "Helv", items, 1};
    HWND dlg = CreateDialogIndirect(w16_self_instance(), &tmpl, owner,
                                    [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
    ASSERT_NE(dlg, (HWND)0);
    HWND s = GetDlgItem(dlg, 601);
    KvPicture pic;
    // Paints the button and copies it into one of four places side by side. Slot 0 must come
    // first, because it sizes the picture and fills it with white.
    auto shoot = [&](int slot) {
        InvalidateRect(s, nullptr, FALSE);
        UpdateWindow(s);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(w16_test_window_pixels(s, &px, &w, &h));
        if (slot == 0) {
            // Four buttons with one white column between neighbours: for a width of 12 that is 4 *
            // 13 - 1 = 51, and slot 2 starts at column 26.
            pic.w = 4 * (w + 1) - 1;
            pic.h = h;
            pic.px.assign((size_t)pic.w * h, 0xFFFFFFu);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pic.px[(size_t)y * pic.w + slot * (w + 1) + x] = px[(size_t)y * w + x];
    };
    RECT r;
    GetClientRect(s, &r);
    shoot(0);
    SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, 1));
    shoot(1);
    SendMessage(s, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, 1));
    SendMessage(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom - 2));
    shoot(2);
    SendMessage(s, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, r.bottom - 2));
    EnableWindow(s, FALSE);
    shoot(3);
    std::string out = w16test_root() + "/spin_8x12.png";
    // Written before the comparison, so the picture is there to look at when the two differ.
    ASSERT_TRUE(kvgolden_write(out, pic));
    EXPECT_EQ(kvgolden_compare(out, "viewer/core/lo/tests/golden/spin_8x12.png", 0, 0), "");
    DestroyWindow(dlg);
}

} // namespace
