// The controls: each one's main messages and the notifications its parent gets, in Win16
// packing (WM_COMMAND wParam = id, lParam = MAKELONG(hwnd, code); scroll messages lParam =
// MAKELONG(pos, hwndCtl)), driven by messages and by the test API's clicks and keys.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/screen.h>
#include <w16/impl/testapi.h>
#include "recorder.h"
#include <w16/dos.h>

namespace {

// One message with its lParam split into halves. For WM_COMMAND lo is the control and hi the
// notification code; for a scroll message lo is the position and hi the scroll bar control, 0 for
// a window's own bar.
struct Note {
    UINT msg;
    WPARAM wParam;
    WORD lo, hi;
    bool operator==(const Note& o) const {
        return msg == o.msg && wParam == o.wParam && lo == o.lo && hi == o.hi;
    }
};
// The parent's hook fills both lists and SetUp empties them. Tests clear them again before a step
// whose messages they want to count.
std::vector<Note> g_notes;
std::vector<UINT> g_owner_msgs;

// Lets gtest print a Note in a failed comparison. It has to stay in the namespace of Note, where
// gtest's lookup finds it.
std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << rec_name(n.msg) << " " << n.wParam << " " << n.lo << " " << n.hi << "}";
}

// Gives each test a fresh visible parent window whose hook logs what the controls send. A test
// makes a control, drives it, pumps the messages and then compares the log.
class Controls : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        g_notes.clear();
        g_owner_msgs.clear();
        rec_only({WM_USER + 99});
        parent = rec_window("parent", WS_POPUP | WS_VISIBLE, 0, 100, 100, 400, 300);
        // Commands and scroll messages are noted and then fall through to return false. The
        // owner-draw messages are answered here: they set a result and return true.
        rec_hook([](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
            if (msg == WM_COMMAND || msg == WM_VSCROLL || msg == WM_HSCROLL)
                g_notes.push_back(Note{msg, wp, LOWORD(lp), HIWORD(lp)});
            if (msg == WM_MEASUREITEM) {
                auto* mi = (MEASUREITEMSTRUCT*)lp;
                // The height depends on the item's data, so a test can tell which item was
                // measured: data 5 gives 15.
                mi->itemHeight = 10 + (UINT)mi->itemData;
                g_owner_msgs.push_back(msg);
                *r = TRUE;
                return true;
            }
            // Orders items by their data alone, which gives a sorted list without strings its
            // order: 1 before 3 gives -1, equal data gives 0.
            if (msg == WM_COMPAREITEM) {
                auto* ci = (COMPAREITEMSTRUCT*)lp;
                g_owner_msgs.push_back(msg);
                *r = ci->itemData1 < ci->itemData2 ? -1 : ci->itemData1 > ci->itemData2 ? 1 : 0;
                return true;
            }
            if (msg == WM_DRAWITEM || msg == WM_DELETEITEM) {
                g_owner_msgs.push_back(msg);
                *r = TRUE;
                return true;
            }
            return false;
        });
        rec_pump();
    }
    HWND make(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy,
              UINT id) {
        return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                            (HMENU)id, w16_self_instance(), nullptr);
    }
    // Clicks the middle of a window (or a point inside it), with time between clicks so two of
    // them are no double click.
    void click(HWND h, int dx = -1, int dy = -1) {
        RECT r;
        GetWindowRect(h, &r);
        w16_clock_advance(1000);
        // Each coordinate falls back to the middle separately when it is negative. Offsets count
        // from the window's outer edge, border included.
        w16_test_click(dx < 0 ? (r.left + r.right) / 2 : r.left + dx,
                       dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy);
        rec_pump();
    }
    // Returns the WM_COMMAND notes but empties the whole log, scroll notes too. Tests also call it
    // just to drop notifications that their set-up caused.
    std::vector<Note> commands() {
        std::vector<Note> v;
        for (auto& n : g_notes)
            if (n.msg == WM_COMMAND) v.push_back(n);
        g_notes.clear();
        return v;
    }
    HWND parent = 0;
};

// Each row gives the clicks to make and the check state that must follow. The 3-state button goes
// 0, 1, 2 and back to 0, so two clicks leave 2 and three leave 0.
TEST_F(Controls, ButtonsCheckAndNotifyAsTheirStyleSays) {
    struct Case {
        const char* name;
        DWORD style;
        int clicks;
        UINT check;
    } cases[] = {
        {"push button", BS_PUSHBUTTON, 1, 0},
        {"check box (not auto)", BS_CHECKBOX, 1, 0},
        {"auto check box once", BS_AUTOCHECKBOX, 1, 1},
        {"auto check box twice", BS_AUTOCHECKBOX, 2, 0},
        {"auto 3-state twice", BS_AUTO3STATE, 2, 2},
        {"auto 3-state thrice", BS_AUTO3STATE, 3, 0},
        {"auto radio", BS_AUTORADIOBUTTON, 1, 1},
    };
    // Raised before each button is made, so the first gets 301 and a notification from an earlier
    // button cannot match a later one.
    UINT id = 300;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = make("BUTTON", "Press", c.style | WS_TABSTOP, 10, 10, 80, 24, ++id);
        for (int i = 0; i < c.clicks; ++i) click(b);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), (LRESULT)c.check);
        auto cmds = commands();
        // Each click sends one notification, whether or not the style changes the check by itself.
        ASSERT_EQ(cmds.size(), (size_t)c.clicks);
        EXPECT_EQ(cmds[0], (Note{WM_COMMAND, id, b, BN_CLICKED})) << "MAKELONG(hwnd, BN_CLICKED)";
        EXPECT_EQ(GetFocus(), b) << "a click focuses the button";
        DestroyWindow(b);
    }
}

TEST_F(Controls, AutoRadioButtonsUncheckTheirGroupAndGroupBoxesIgnoreClicks) {
    HWND box = make("BUTTON", "Size", BS_GROUPBOX, 5, 5, 200, 80, 400);
    HWND a = make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 20, 60, 20, 401);
    HWND b = make("BUTTON", "B", BS_AUTORADIOBUTTON, 80, 20, 60, 20, 402);
    HWND other = make("BUTTON", "C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 60, 20, 403);
    // The order matters: a and b share a group, and other starts a new one with WS_GROUP. The last
    // click, on b, must clear a but leave the check that other got in between.
    click(a);
    click(other);
    click(b);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0) << "the other of its group";
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1) << "another group keeps its check";
    EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    SendMessage(a, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(SendMessage(a, BM_GETSTATE, 0, 0) & 4) << "highlighted";
    commands();
}

TEST_F(Controls, OwnerDrawnButtonsAskTheParentToDraw) {
    HWND b = make("BUTTON", "", BS_OWNERDRAW, 10, 10, 50, 20, 500);
    // The draw request comes with painting, so the messages have to be pumped before WM_DRAWITEM
    // can be counted.
    rec_pump();
    EXPECT_EQ(std::count(g_owner_msgs.begin(), g_owner_msgs.end(), (UINT)WM_DRAWITEM), 1);
    click(b);
    auto cmds = commands();
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.back(), (Note{WM_COMMAND, 500, b, BN_CLICKED}));
}

TEST_F(Controls, EditTypingSelectionLimitsAndNotifications) {
    HWND e = make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 150, 24, 600);
    SetFocus(e);
    // Drops what SetFocus caused, so that the ten notifications counted below come from the five
    // typed characters alone.
    commands();
    w16_test_type("hello");
    rec_pump();
    char text[64];
    GetWindowText(e, text, sizeof text);
    EXPECT_STREQ(text, "hello");
    auto cmds = commands();
    ASSERT_EQ(cmds.size(), 10u) << "EN_UPDATE and EN_CHANGE for each character";
    EXPECT_EQ(cmds[0], (Note{WM_COMMAND, 600, e, EN_UPDATE}));
    EXPECT_EQ(cmds[1], (Note{WM_COMMAND, 600, e, EN_CHANGE}));
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELRESULT(5, 5));
    // Positions 1 to 3 select "el" of "hello", so the replacement gives "hEElo" and one undo
    // brings "hello" back.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 3));
    SendMessage(e, EM_REPLACESEL, 0, (LPARAM) "EE");
    GetWindowText(e, text, sizeof text);
    EXPECT_STREQ(text, "hEElo");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    SendMessage(e, EM_UNDO, 0, 0);
    GetWindowText(e, text, sizeof text);
    EXPECT_STREQ(text, "hello");
    // "hello" already takes 5 of the 7 characters. Then x and y fit and z is refused, which gives
    // one EN_MAXTEXT.
    SendMessage(e, EM_LIMITTEXT, 7, 0);
    // Puts the caret at the end again rather than relying on where the undo left it.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5, 5));
    commands();
    w16_test_type("xyz");
    rec_pump();
    GetWindowText(e, text, sizeof text);
    EXPECT_STREQ(text, "helloxy");
    cmds = commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), Note{WM_COMMAND, 600, e, EN_MAXTEXT}), 1);
    // Backspace at the end turns "helloxy" into "hellox"; Home and Delete then take the h, which
    // leaves "ellox".
    w16_test_press(VK_BACK);
    w16_test_press(VK_HOME);
    w16_test_press(VK_DELETE);
    rec_pump();
    GetWindowText(e, text, sizeof text);
    EXPECT_STREQ(text, "ellox");
    // An end of -1 selects up to the end of the text, so the copy takes all of it.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(w16_test_clipboard_text(), "ellox");
    HWND caret_owner;
    BOOL shown;
    EXPECT_TRUE(w16_test_caret(&caret_owner, nullptr, nullptr, &shown));
    EXPECT_EQ(caret_owner, e);
    EXPECT_TRUE(shown);
    SetFocus(parent);
    EXPECT_FALSE(w16_test_caret(nullptr, nullptr, nullptr, nullptr))
        << "the caret goes with the focus";
}

// Each row types into an edit that holds "start" and compares the text. A null text marks the row
// where the result depends on the font, so only its length is checked.
TEST_F(Controls, EditStyles) {
    struct Case {
        const char* name;
        DWORD style;
        const char* typed;
        const char* text;
    } cases[] = {
        {"read-only", ES_READONLY, "abc", "start"},
        {"upper case", ES_UPPERCASE, "abc", "startABC"},
        {"lower case", ES_LOWERCASE, "ABC", "startabc"},
        {"password", ES_PASSWORD, "pw", "startpw"},
        {"no auto-scroll keeps to its width", 0, "abcdefghijklmnopqrstuvwxyz", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = make("EDIT", "start", WS_BORDER | c.style, 10, 10, 80, 24, 610);
        SetFocus(e);
        // Sets the caret behind the five letters of "start", so that typed text is added at the
        // end.
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5, 5));
        w16_test_type(c.typed);
        rec_pump();
        char text[64];
        GetWindowText(e, text, sizeof text);
        if (c.text) {
            EXPECT_STREQ(text, c.text);
        } else {
            // "start" and the 26 letters would make 31 characters. The edit must take some of them
            // but stop before the last, as it does not scroll.
            EXPECT_GT(strlen(text), 5u);
            EXPECT_LT(strlen(text), 31u) << text;
        }
        // The asterisk is for display: the window text compared above is still the "startpw" that
        // was typed.
        if (c.style & ES_PASSWORD) {
            EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
        }
        DestroyWindow(e);
    }
}

TEST_F(Controls, MultiLineEditLines) {
    HWND e = make("EDIT", "", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 200, 80, 620);
    SetWindowText(e, "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 10);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 10, 0), 5);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 6, 0), 1);
    // EM_GETLINE reads the buffer's size from its first word and then overwrites it with the text.
    // It adds no terminator, so the line is compared by the returned length of 3.
    char buf[16] = {};
    *(WORD*)buf = sizeof buf;
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, (LPARAM)buf), 3);
    EXPECT_EQ(std::string(buf, 3), "two");
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 9, (LPARAM)buf), 0) << "no such line";
    SetFocus(e);
    // From position 3, the end of "one", Down must reach column 3 of the line that starts at 5,
    // which is 8.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(3, 3));
    w16_test_press(VK_DOWN);
    rec_pump();
    EXPECT_EQ(LOWORD(SendMessage(e, EM_GETSEL, 0, 0)), 8) << "down keeps the column";
}

TEST_F(Controls, MultiLineEditWrapsWordsWithoutAutoHScroll) {
    HWND e = make("EDIT", "", WS_BORDER | ES_MULTILINE, 10, 10, 60, 80, 630);
    SetWindowText(e, "alpha beta gamma delta");
    LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 1) << "the words wrap to the width";
    LRESULT second = SendMessage(e, EM_LINEINDEX, 1, 0);
    // Stops the test here if there is no second line, because text[second - 1] would otherwise
    // read in front of the buffer.
    ASSERT_GT(second, 0);
    char text[64];
    GetWindowText(e, text, sizeof text);
    EXPECT_EQ(text[second - 1], ' ') << "a line breaks after a blank";
    HWND wide = make("EDIT", "", WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, 10, 100, 60, 80, 631);
    SetWindowText(wide, "alpha beta gamma delta");
    EXPECT_EQ(SendMessage(wide, EM_GETLINECOUNT, 0, 0), 1) << "ES_AUTOHSCROLL scrolls instead";
}

TEST_F(Controls, MultiLineEditsExpandTabsToTheirStops) {
    HWND ed = make("EDIT", "a\tb\tc", ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, 300, 60, 710);
    HWND single = make("EDIT", "", 0, 10, 80, 100, 20, 711);
    // A horizontal dialog unit is a quarter of this width. With a base of 8, for example, 32 units
    // are 64 pixels and 12 units are 24.
    int bx = LOWORD(GetDialogBaseUnits());
    // The caret's place is used as the measure, and an edit has a caret only while it holds the
    // focus.
    SetFocus(ed);
    // Where the caret stands after "a\t" and after "a\tb\t", from the edit's 1-pixel margin.
    auto caret_after = [&](int pos) {
        SendMessage(ed, EM_SETSEL, 0, MAKELPARAM(pos, pos));
        POINT at{};
        w16_test_caret(nullptr, &at, nullptr, nullptr);
        return at.x - 1;
    };
    int ab[2] = {10, 50};
    // A single value is a distance that repeats, giving stops at 12, 24 and so on. Two or more
    // values, as in ab, are the stops themselves, counted from the left edge.
    int every[1] = {12};
    struct Case {
        const char* what;
        int count;
        const int* stops;
        int first, second; // pixels
    } cases[] = {
        {"default: every 32 dialog units", 0, nullptr, 32 * bx / 4, 64 * bx / 4},
        {"one: every so many dialog units", 1, every, 12 * bx / 4, 24 * bx / 4},
        {"each stop given", 2, ab, 10 * bx / 4, 50 * bx / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A count of 0 with no array sets the default stops. The same edit is used for all rows,
        // so each one must replace the stops of the row before.
        EXPECT_TRUE(SendMessage(ed, EM_SETTABSTOPS, c.count, (LPARAM)c.stops));
        // Position 2 lies after the first tab and position 4 after the second, so the text that
        // follows begins at those stops.
        EXPECT_EQ(caret_after(2), c.first) << "expected the first stop at " << c.first;
        EXPECT_EQ(caret_after(4), c.second) << "expected the second stop at " << c.second;
    }
    EXPECT_FALSE(SendMessage(single, EM_SETTABSTOPS, 1, (LPARAM)every)) << "single lines have none";
}

TEST_F(Controls, SortedListBoxSelectionAndNotifications) {
    HWND l =
        make("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 10, 10, 120, 100, 700);
    // Added out of order and in mixed case. Sorted by character code they would be in the same
    // order, as "A" comes before the small letters.
    for (const char* s : {"pear", "Apple", "fig", "banana"})
        SendMessage(l, LB_ADDSTRING, 0, (LPARAM)s);
    char text[32];
    struct Item {
        int index;
        const char* text;
    } order[] = {{0, "Apple"}, {1, "banana"}, {2, "fig"}, {3, "pear"}};
    for (auto& o : order) {
        SendMessage(l, LB_GETTEXT, (WPARAM)o.index, (LPARAM)text);
        EXPECT_STREQ(text, o.text) << "sorted without regard to case";
    }
    // A start of -1 searches from the first item. "F" finds "fig" at index 2 as a prefix in either
    // case, while the exact search refuses the incomplete "fi".
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, (WPARAM)-1, (LPARAM) "F"), 2);
    EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "fi"), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 9, (LPARAM)text), LB_ERR);
    SendMessage(l, LB_SETITEMDATA, 1, 0x1234);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 0x1234);
    commands();
    SendMessage(l, LB_SETCURSEL, 1, 0);
    EXPECT_TRUE(commands().empty()) << "LB_SETCURSEL does not notify";
    int h = (int)SendMessage(l, LB_GETITEMHEIGHT, 0, 0);
    // Skips the 1-pixel border and two rows and lands in the middle of the third, index 2. With
    // rows of 16 pixels that is 1 + 32 + 8 = 41.
    click(l, 10, 1 + 2 * h + h / 2);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    auto cmds = commands();
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.back(), (Note{WM_COMMAND, 700, l, LBN_SELCHANGE}));
    w16_test_press(VK_DOWN);
    rec_pump();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    RECT r;
    GetWindowRect(l, &r);
    // Clicks directly instead of through click(), which would move the clock on by 1000 ms and
    // keep the two from being a double click.
    w16_test_click(r.left + 10, r.top + 1 + h / 2);
    w16_test_click(r.left + 10, r.top + 1 + h / 2);
    rec_pump();
    cmds = commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), Note{WM_COMMAND, 700, l, LBN_DBLCLK}), 1);
    // The answer is the number of items left, not the index that was deleted.
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 3);
}

TEST_F(Controls, MultipleAndExtendedSelection) {
    HWND m = make("LISTBOX", "", WS_BORDER | LBS_MULTIPLESEL | LBS_NOTIFY, 10, 10, 100, 120, 710);
    HWND x = make("LISTBOX", "", WS_BORDER | LBS_EXTENDEDSEL | LBS_NOTIFY, 150, 10, 100, 120, 711);
    for (HWND l : {m, x})
        for (const char* s : {"a", "b", "c", "d"}) SendMessage(l, LB_ADDSTRING, 0, (LPARAM)s);
    int h = (int)SendMessage(m, LB_GETITEMHEIGHT, 0, 0);
    // Rows 0 and 2 are selected and the third click takes row 0 out again, so one selected item
    // remains, index 2.
    click(m, 10, 1 + h / 2);
    click(m, 10, 1 + 2 * h + h / 2);
    click(m, 10, 1 + h / 2);
    EXPECT_EQ(SendMessage(m, LB_GETSELCOUNT, 0, 0), 1) << "clicks toggle";
    int items[4] = {};
    EXPECT_EQ(SendMessage(m, LB_GETSELITEMS, 4, (LPARAM)items), 1);
    EXPECT_EQ(items[0], 2);
    EXPECT_EQ(SendMessage(m, LB_SETCURSEL, 1, 0), LB_ERR) << "not for multiple selection";
    click(x, 10, 1 + h / 2);
    // The plain click before set the anchor at row 0. With Shift down, a click on row 2 selects
    // rows 0 to 2, which makes three. Shift must come up again or later input would still be
    // extended.
    w16_test_key(VK_SHIFT, TRUE);
    click(x, 10, 1 + 2 * h + h / 2);
    w16_test_key(VK_SHIFT, FALSE);
    rec_pump();
    EXPECT_EQ(SendMessage(x, LB_GETSELCOUNT, 0, 0), 3) << "shift extends from the anchor";
    // An index of -1 stands for all items, so this clears the whole selection.
    SendMessage(x, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessage(x, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(Controls, OwnerDrawnVariableListBoxWithoutStrings) {
    HWND l =
        make("LISTBOX", "", WS_BORDER | LBS_OWNERDRAWVARIABLE | LBS_SORT, 10, 10, 100, 120, 720);
    g_owner_msgs.clear();
    // Without LBS_HASSTRINGS the lParam is the item's data and not a string, so plain numbers can
    // be passed.
    for (DWORD_PTR d : {5, 1, 3}) SendMessage(l, LB_ADDSTRING, 0, (LPARAM)d);
    EXPECT_EQ(std::count(g_owner_msgs.begin(), g_owner_msgs.end(), (UINT)WM_MEASUREITEM), 3);
    // The first item has nothing to be compared with, and the second and third need at least one
    // comparison each. How many more depends on the search, so this is a lower bound.
    EXPECT_GE(std::count(g_owner_msgs.begin(), g_owner_msgs.end(), (UINT)WM_COMPAREITEM), 2);
    // The heights are 10 plus the data, as the parent's hook answers. They must move with their
    // items when the sort reorders them.
    struct Want {
        int index;
        DWORD_PTR data;
        int height;
    } want[] = {{0, 1, 11}, {1, 3, 13}, {2, 5, 15}};
    for (auto& w : want) {
        SCOPED_TRACE(w.index);
        EXPECT_EQ((DWORD_PTR)SendMessage(l, LB_GETITEMDATA, (WPARAM)w.index, 0), w.data)
            << "sorted by WM_COMPAREITEM";
        EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, (WPARAM)w.index, 0), w.height);
    }
    g_owner_msgs.clear();
    // Painting asks for each item once. The three are 11 + 13 + 15 = 39 pixels high and so all fit
    // in the list.
    rec_pump();
    EXPECT_EQ(std::count(g_owner_msgs.begin(), g_owner_msgs.end(), (UINT)WM_DRAWITEM), 3);
    g_owner_msgs.clear();
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(std::count(g_owner_msgs.begin(), g_owner_msgs.end(), (UINT)WM_DELETEITEM), 3);
}

TEST_F(Controls, ComboBoxes) {
    HWND dl = make("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL, 10,
                   10, 120, 100, 800);
    for (const char* s : {"gamma", "alpha", "beta"}) SendMessage(dl, CB_ADDSTRING, 0, (LPARAM)s);
    EXPECT_EQ(SendMessage(dl, CB_GETCOUNT, 0, 0), 3);
    // The sorted order is alpha, beta, gamma, so index 1 is "beta" although it was added last.
    SendMessage(dl, CB_SETCURSEL, 1, 0);
    char text[32];
    GetWindowText(dl, text, sizeof text);
    EXPECT_STREQ(text, "beta");
    RECT r;
    GetWindowRect(dl, &r);
    EXPECT_LT(r.bottom - r.top, 40) << "the window is the selection field; the list drops below";
    commands();
    SendMessage(dl, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessage(dl, CB_GETDROPPEDSTATE, 0, 0));
    SendMessage(dl, CB_SHOWDROPDOWN, FALSE, 0);
    auto cmds = commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0], (Note{WM_COMMAND, 800, dl, CBN_DROPDOWN}));
    EXPECT_EQ(cmds[1], (Note{WM_COMMAND, 800, dl, CBN_CLOSEUP}));
    SetFocus(dl);
    // Drops the notifications of the focus change, so that the count below covers the key press
    // alone.
    commands();
    w16_test_press(VK_DOWN);
    rec_pump();
    EXPECT_EQ(SendMessage(dl, CB_GETCURSEL, 0, 0), 2);
    cmds = commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), Note{WM_COMMAND, 800, dl, CBN_SELCHANGE}), 1);

    HWND dd = make("COMBOBOX", "", CBS_DROPDOWN | CBS_HASSTRINGS, 150, 10, 120, 100, 801);
    SendMessage(dd, CB_ADDSTRING, 0, (LPARAM) "one");
    SendMessage(dd, CB_ADDSTRING, 0, (LPARAM) "two");
    // The search takes a prefix and answers with the index it selected: "tw" finds "two" at 1.
    EXPECT_EQ(SendMessage(dd, CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "tw"), 1);
    GetWindowText(dd, text, sizeof text);
    EXPECT_STREQ(text, "two") << "the edit shows the selection";
    SetFocus(dd);
    commands();
    w16_test_type("x");
    rec_pump();
    cmds = commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), Note{WM_COMMAND, 801, dd, CBN_EDITCHANGE}), 1);
    EXPECT_EQ(SendMessage(dd, CB_GETLBTEXTLEN, 0, 0), 3);
    EXPECT_EQ(SendMessage(dd, CB_GETLBTEXT, 5, (LPARAM)text), CB_ERR);
}

TEST_F(Controls, ScrollBarControlAndWindowScrollBars) {
    HWND sb = make("SCROLLBAR", "", SBS_VERT | WS_TABSTOP, 10, 10, 17, 150, 900);
    SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
    // The answer is the previous position, 0. The 20 asked for is beyond the range of 0 to 10 and
    // is stored as 10.
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 20, TRUE), 0);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 10) << "kept within the range";
    SetScrollPos(sb, SB_CTL, 4, TRUE);
    g_notes.clear();
    // Five pixels above the end of a 150-pixel bar, so on its lower arrow.
    click(sb, 8, 145);
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[0], (Note{WM_VSCROLL, SB_LINEDOWN, 4, sb})) << "MAKELONG(pos, hwndCtl)";
    // The position is still 4 after the line down. The bar reports the request, and it is for the
    // parent to move it with SetScrollPos.
    EXPECT_EQ(g_notes[1], (Note{WM_VSCROLL, SB_ENDSCROLL, 4, sb}));
    g_notes.clear();
    click(sb, 8, 3);
    EXPECT_EQ(g_notes[0].wParam, (WPARAM)SB_LINEUP);
    g_notes.clear();
    // The test does not set the focus itself, so the key reaches the bar through the focus its
    // clicks gave it.
    w16_test_press(VK_NEXT);
    rec_pump();
    ASSERT_FALSE(g_notes.empty());
    EXPECT_EQ(g_notes[0].wParam, (WPARAM)SB_PAGEDOWN);

    RECT before, after;
    GetClientRect(parent, &before);
    SetScrollRange(parent, SB_VERT, 0, 50, TRUE);
    GetClientRect(parent, &after);
    EXPECT_EQ(before.right - after.right, GetSystemMetrics(SM_CXVSCROLL)) << "the bar takes room";
    SetScrollPos(parent, SB_VERT, 7, TRUE);
    g_notes.clear();
    RECT w;
    GetWindowRect(parent, &w);
    w16_clock_advance(1000);
    // The parent has no border, so five pixels in from the lower right corner is the bar's own
    // down arrow.
    w16_test_click(w.right - 5, w.bottom - 5);
    rec_pump();
    ASSERT_GE(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0], (Note{WM_VSCROLL, SB_LINEDOWN, 7, 0}))
        << "a window's own bar has no control";
    SetScrollRange(parent, SB_VERT, 0, 0, TRUE);
    GetClientRect(parent, &after);
    EXPECT_EQ(after.right, before.right) << "an empty range hides the bar";
}

TEST_F(Controls, DraggingTheThumbOfAWindowsOwnBar) {
    SetScrollRange(parent, SB_VERT, 0, 100, TRUE);
    SetScrollPos(parent, SB_VERT, 0, TRUE);
    RECT w;
    GetWindowRect(parent, &w);
    // At position 0 the thumb lies directly under the 17-pixel top arrow, so 25 pixels down is
    // inside it. Dragging from there to the middle moves 125 of the 249 pixels it can travel,
    // which is about position 50.
    int x = w.right - 8, thumb = w.top + 25, mid = (w.top + w.bottom) / 2;
    struct Step {
        UINT msg;
        int y;
    };
    struct Case {
        const char* name;
        std::vector<Step> input;
        std::vector<UINT> codes;
        // A value of -2 here means that the drag stops in the middle with the button still down,
        // so the position is checked as 45 to 55 rather than exactly.
        int last_track; // -1: none
        int released_at;
    } cases[] = {
        {"down, moves, up",
         {{WM_LBUTTONDOWN, thumb},
          {WM_MOUSEMOVE, mid},
          {WM_MOUSEMOVE, w.bottom + 40},
          {WM_LBUTTONUP, w.bottom + 40}},
         {SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL},
         100,
         100},
        {"input runs out before the button comes up",
         {{WM_LBUTTONDOWN, thumb}, {WM_MOUSEMOVE, mid}},
         {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL},
         -2,
         -2},
        {"a click on the thumb",
         {{WM_LBUTTONDOWN, thumb}, {WM_LBUTTONUP, thumb}},
         {SB_THUMBPOSITION, SB_ENDSCROLL},
         -1,
         0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_notes.clear();
        w16_clock_advance(1000);
        // The whole row is queued before the pump, so the drag finds its moves waiting. In the
        // second row the queue runs dry, and the drag has to end without a button-up.
        for (auto& st : c.input) w16_test_mouse(st.msg, x, st.y);
        rec_pump();
        std::vector<UINT> codes;
        for (auto& n : g_notes) {
            EXPECT_EQ(n.msg, (UINT)WM_VSCROLL);
            EXPECT_EQ(n.hi, 0) << "a window's own bar has no control";
            codes.push_back((UINT)n.wParam);
        }
        ASSERT_EQ(codes, c.codes);
        // The log is read from its end: the last entry is SB_ENDSCROLL, the one before it
        // SB_THUMBPOSITION, and before that the last SB_THUMBTRACK if there was one.
        size_t n = g_notes.size();
        if (c.last_track == -2) {
            // Dragged to the middle of the track and left there.
            EXPECT_GE(g_notes[0].lo, 45);
            EXPECT_LE(g_notes[0].lo, 55);
            EXPECT_EQ(g_notes[n - 2].lo, g_notes[0].lo) << "the drag ends where it is";
        } else {
            if (c.last_track >= 0) {
                EXPECT_GE(g_notes[0].lo, 45) << "expected about the middle, got " << g_notes[0].lo;
                EXPECT_LE(g_notes[0].lo, 55) << "expected about the middle, got " << g_notes[0].lo;
                EXPECT_EQ(g_notes[n - 3].lo, c.last_track) << "kept within the range";
            }
            EXPECT_EQ(g_notes[n - 2].lo, c.released_at);
        }
        // The parent does not call SetScrollPos during the drag, so the bar still stands at 0 when
        // it ends.
        EXPECT_EQ(g_notes[n - 1].lo, 0) << "the position the window kept";
        EXPECT_EQ(GetCapture(), (HWND)0) << "the drag gave the capture back";
        EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) < 0, c.input.back().msg != WM_LBUTTONUP);
        // Lets go of the button in the row that left it down, or the next row would begin with it
        // still pressed.
        if (GetAsyncKeyState(VK_LBUTTON) < 0) {
            w16_test_mouse(WM_LBUTTONUP, x, mid);
            rec_pump();
        }
    }

    HWND sb = make("SCROLLBAR", "", SBS_VERT, 10, 10, 17, 150, 900);
    SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
    SetScrollPos(sb, SB_CTL, 6, FALSE);
    g_notes.clear();
    w16_clock_advance(1000);
    RECT r;
    GetWindowRect(sb, &r);
    // The two arrows and the thumb take 17 pixels each, which leaves 99 to travel. Position 6 of
    // 10 puts the thumb 59 pixels below the upper arrow, and 8 more reach its middle: 17 + 59 + 8
    // = 84.
    int at = r.top + 17 + (150 - 51) * 6 / 10 + 8;
    w16_test_click(r.left + 8, at);
    rec_pump();
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[0], (Note{WM_VSCROLL, SB_THUMBPOSITION, 6, sb}))
        << "a click on the control's thumb reports where the thumb is";
}

TEST_F(Controls, StaticsDrawTheirKind) {
    HWND black = make("STATIC", "", SS_BLACKRECT, 10, 10, 30, 20, 0xFFFF);
    HWND text = make("STATIC", "Hello", SS_LEFT, 50, 10, 100, 20, 0xFFFF);
    rec_pump();
    EXPECT_EQ(SendMessage(text, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(w16_test_window_pixels(black, &px, &w, &h));
    EXPECT_EQ(w, 30);
    // Pixels are stored row by row, so this is column 15 of row 10, the middle of the 30 x 20
    // rectangle.
    EXPECT_EQ(px[(size_t)(10 * w + 15)], 0x000000u);
    ASSERT_TRUE(w16_test_window_pixels(text, &px, &w, &h));
    // Looks for a black pixel anywhere, so the check does not depend on the font's letter shapes.
    bool dark = false;
    for (uint32_t p : px) dark |= p == 0x000000u;
    EXPECT_TRUE(dark) << "the text was drawn";
    // WM_SETTEXT marks the control for repainting, and its paint fills the background before it
    // draws text. Without that fill the old letters would remain.
    SetWindowText(text, "");
    rec_pump();
    w16_test_window_pixels(text, &px, &w, &h);
    for (uint32_t p : px) ASSERT_EQ(p, 0xFFFFFFu) << "no text left";
}

TEST_F(Controls, IconStaticsDrawTheirIconAtIconSize) {
    // Made 5 x 5 and without an icon name: WM_CREATE then loads no icon but still gives the
    // control the icon's size.
    HWND icon = make("STATIC", "", SS_ICON, 10, 10, 5, 5, 0xFFFF);
    RECT r;
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON)) << "an icon control takes an icon's size";
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    HICON hand = LoadIcon(0, IDI_HAND);
    // The answer is the icon held before, which is 0 as none was loaded.
    EXPECT_EQ(SendMessage(icon, STM_SETICON, hand, 0), 0);
    EXPECT_EQ((HICON)SendMessage(icon, STM_GETICON, 0, 0), hand);
    rec_pump();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(w16_test_window_pixels(icon, &px, &w, &h));
    EXPECT_EQ(px[(size_t)(16 * w + 5)], 0xFF0000u) << "the red disc of the stop icon";
    EXPECT_EQ(px[0], 0xFFFFFFu) << "outside the disc the background shows";
}

TEST_F(Controls, RadioButtonsAreRound) {
    HWND off = make("BUTTON", "", BS_RADIOBUTTON, 10, 10, 40, 20, 600);
    HWND on = make("BUTTON", "", BS_RADIOBUTTON, 10, 40, 40, 20, 601);
    SendMessage(on, BM_SETCHECK, 1, 0);
    rec_pump();
    // The 12 x 12 circle sits at the left, centred on the 20-pixel height: rows 3 to 14.
    struct Probe {
        // Coordinates are relative to the button. The first four probes expect the same colour in
        // both states; the middle one alone tells the dot.
        const char* what;
        int x, y;
        uint32_t off, on;
    } probes[] = {
        {"corner of the circle's box", 0, 3, 0xFFFFFFu, 0xFFFFFFu},
        {"left edge of the ring", 0, 9, 0x000000u, 0x000000u},
        {"top edge of the ring", 6, 3, 0x000000u, 0x000000u},
        {"inside the ring", 2, 9, 0xFFFFFFu, 0xFFFFFFu},
        {"middle: the dot when checked", 6, 9, 0xFFFFFFu, 0x000000u},
    };
    std::vector<uint32_t> poff, pon;
    int w = 0, h = 0;
    ASSERT_TRUE(w16_test_window_pixels(off, &poff, &w, &h));
    ASSERT_TRUE(w16_test_window_pixels(on, &pon, &w, &h));
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        // Row times width plus column: the middle probe at (6, 9) is 9 * 40 + 6 = 366.
        size_t i = (size_t)(p.y * w + p.x);
        EXPECT_EQ(poff[i], p.off) << "unchecked: expected " << std::hex << p.off << ", got "
                                  << poff[i];
        EXPECT_EQ(pon[i], p.on) << "checked: expected " << std::hex << p.on << ", got " << pon[i];
    }
}

// The entries of a list box or combo box, joined with spaces.
std::string entries(HWND h, bool combo) {
    std::string all;
    // List boxes and combo boxes use different messages for the same request, so the caller has to
    // say which one the window is.
    LRESULT n = SendMessage(h, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char t[64] = "";
        SendMessage(h, combo ? CB_GETLBTEXT : LB_GETTEXT, (WPARAM)i, (LPARAM)t);
        all += (all.empty() ? "" : " ") + std::string(t);
    }
    return all;
}

TEST_F(Controls, DirectoryListsFromDosFind) {
    // The directory holds two files with extensions, one without and one subdirectory, so that
    // patterns, flags and name forms can each be told apart.
    ASSERT_EQ(DosMkDir("C:\\DL"), 0);
    ASSERT_EQ(DosMkDir("C:\\DL\\SUB"), 0);
    for (const char* f : {"C:\\DL\\A.TXT", "C:\\DL\\B.DOC", "C:\\DL\\NOEXT"})
        _lclose(_lcreat(f, 0));
    HWND list = make("LISTBOX", "", 0, 10, 10, 120, 100, 720);
    struct Case {
        const char* what;
        UINT ddl;
        const char* spec;
        // The index of the last entry added, or -2 where it depends on the drives present and is
        // worked out from the list's count. LB_ERR is -1, so the two do not clash.
        LRESULT answer;
        const char* shown; // starts the list
    } cases[] = {
        {"files of a pattern", 0, "C:\\DL\\*.TXT", 0, "a.txt"},
        {"files and the directories beside them", DDL_DIRECTORY, "C:\\DL\\*.TXT", 2,
         "a.txt [..] [sub]"},
        {"directories and drives alone", DDL_EXCLUSIVE | DDL_DIRECTORY | DDL_DRIVES, "C:\\DL\\*.*",
         -2, "[..] [sub] "},
        {"a directory that does not exist", 0, "C:\\NOPE\\*.*", LB_ERR, ""},
        {"no pattern", 0, nullptr, LB_ERR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LB_DIR adds to what the list already holds, so the entries of the row before must go
        // first.
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        LRESULT r = SendMessage(list, LB_DIR, c.ddl, (LPARAM)c.spec);
        std::string got = entries(list, false);
        if (c.answer == -2) {
            EXPECT_EQ(r, SendMessage(list, LB_GETCOUNT, 0, 0) - 1) << "the last entry's index";
            EXPECT_NE(got.find("[-c-]"), std::string::npos) << "drive C: listed, got " << got;
        } else {
            EXPECT_EQ(r, c.answer);
        }
        // Compares only the start of the list, because the drives that follow in the third row
        // differ from one machine to another.
        EXPECT_EQ(got.compare(0, strlen(c.shown), c.shown), 0)
            << "expected \"" << c.shown << "\" first, got \"" << got << "\"";
    }
    HWND cur = make("STATIC", "", SS_LEFT, 150, 10, 100, 20, 721);
    // An array and not a literal, because DlgDirList cuts the directory off in place. It also
    // makes C:\DL the current directory, which the "SUB" step below builds on.
    char path[128] = "C:\\DL\\*.*";
    ASSERT_TRUE(DlgDirList(parent, path, 720, 721, DDL_DIRECTORY));
    EXPECT_STREQ(path, "*.*") << "the pattern alone is left";
    char text[64];
    GetWindowText(cur, text, sizeof text);
    EXPECT_STREQ(text, "c:\\dl");
    EXPECT_EQ(entries(list, false), "a.txt b.doc noext [..] [sub]");
    struct Pick {
        const char* item;
        BOOL special;
        const char* name;
    } picks[] = {{"[sub]", TRUE, "sub\\"}, {"noext", FALSE, "noext."}, {"a.txt", FALSE, "a.txt"}};
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.item);
        SendMessage(list, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)p.item);
        char out[128];
        EXPECT_EQ(DlgDirSelectEx(parent, out, sizeof out, 720), p.special);
        EXPECT_STREQ(out, p.name);
    }
    strcpy(path, "SUB");
    ASSERT_TRUE(DlgDirList(parent, path, 720, 721, DDL_DIRECTORY | DDL_EXCLUSIVE));
    GetWindowText(cur, text, sizeof text);
    EXPECT_STREQ(text, "c:\\dl\\sub") << "a directory's name moves into it";
    EXPECT_EQ(entries(list, false), "[..]");
    strcpy(path, "C:\\NOPE\\*.*");
    EXPECT_FALSE(DlgDirList(parent, path, 720, 721, 0));
    HWND combo = make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 150, 120, 100, 722);
    strcpy(path, "C:\\DL\\*.DOC");
    // The static's id is 0, so no control shows the directory this time.
    ASSERT_TRUE(DlgDirListComboBox(parent, path, 722, 0, 0));
    EXPECT_EQ(entries(combo, true), "b.doc");
    // The new entry goes to the end, index 1, as this combo box has no CBS_SORT that would put
    // a.txt first.
    EXPECT_EQ(SendMessage(combo, CB_DIR, 0, (LPARAM) "C:\\DL\\*.TXT"), 1) << "added after b.doc";
    // The listings above changed the current directory. It is put back so that later tests do not
    // start in C:\DL.
    DosSetCurDir("C:\\");
}

} // namespace
