// KD89WP in a view window, driven as a user drives it through the w16 test API (keys, the mouse
// and the session clock) over documents of the scripted filter: the vertical bar's units,
// scrolling a tall line, keys, dragging beyond the window, word selection, inverting and
// restoring pixels, the selection notes, find in the window, and the answers of a view that
// cannot be searched.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include <w16/impl/testapi.h>
#include "kvgolden.h"
#include "kvviewtest.h"
#include "w16test.h"
#include "wp_private.h"

namespace {

// KD89WP in a view window, its state read from the display block.
class WpView : public ViewTest {
  protected:
    static void SetUpTestSuite() {
        load("WPVIEW", {"KV89VW.DLL", "KV89FA.DLL", "KD89WP.DLL", "KD89HEX.DLL"}, {"KS89SCR.DLL"});
    }
    static void TearDownTestSuite() { unload(); }
    // A copy of the engine's state from its display block.
    DEWPSTATE state() {
        HGLOBAL mem = (HGLOBAL)GetWindowWord(display(), 0);
        DEWPBLOCK* b = (DEWPBLOCK*)GlobalLock(mem);
        DEWPSTATE s = b->st;
        GlobalUnlock(mem);
        return s;
    }
    // The height of a line of chunk 0 as laid out.
    LONG line_height(WORD line) {
        DEWPSTATE s = state();
        for (const DEWPLAYOUT& l : s.slots)
            if (l.chunk == 0 && line < l.line_count) return l.lines[line].height;
        return 0;
    }
    // The client point in the middle of entry i of the line the engine cached last.
    POINT point_of(const DEWPSTATE& s, WORD i, int line_y) {
        int x = (s.cache.e[i].x + s.cache.e[i + 1].x) / 2 + s.client_left - s.hscroll;
        return POINT{x, line_y};
    }
};

// A script of paragraphs of one text each.
std::string lines(int n, const std::string& text) {
    std::string s = "type 0\n";
    for (int i = 0; i < n; ++i) s += "c " + text + " " + std::to_string(i) + "\np\n";
    return s + "eof\n";
}

// Each chunk counts 20 units: three chunks give 0 to 59; a complete one-chunk document that fits
// the window disables the bar.
TEST_F(WpView, TheVerticalBarGivesEachChunkTwentyUnits) {
    struct Case {
        const char* name;
        std::string script;
        WORD chunks;
        LPARAM enable, range;
    } cases[] = {
        {"three_chunks", lines(150, std::string(56, 'w')), 3, DESCROLL_ON, MAKELONG(0, 59)},
        {"one_chunk_that_fits", lines(2, "short"), 1, DESCROLL_OFF, -1},
        {"one_chunk_too_tall", lines(40, "a line"), 1, DESCROLL_ON, MAKELONG(0, 19)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        notes.clear();
        view(k.script);
        VWTOOLSECTION sec{};
        ASSERT_TRUE(host.section_info(host.view, 0, &sec));
        ASSERT_EQ(sec.chunks, k.chunks);
        EXPECT_EQ(last(VWN_VSCROLLENABLE), k.enable);
        if (k.range >= 0) {
            EXPECT_EQ(last(VWN_VSCROLLRANGE), k.range)
                << "expected 0 to " << HIWORD(k.range) << ", got "
                << HIWORD(last(VWN_VSCROLLRANGE));
        }
    }
}

// A picture line 300 pixels high is scrolled through 96 pixels at a time, down and back up; at
// every step the window shows what a full repaint shows.
TEST_F(WpView, ATallPictureLineScrollsIn96PixelSteps) {
    std::string s = "type 0\nc before\np\nobj 1 1500 4500\np\n";
    for (int i = 0; i < 20; ++i) s += "c after " + std::to_string(i) + "\np\n";
    view(s + "eof\n");
    SendMessage(host.view, VWM_VSCROLL, VWSCROLL_LINEDOWN, 0);
    ASSERT_EQ(state().top.line, 1);
    LONG h = line_height(1);
    ASSERT_GE(h, 300) << "the picture line holds the 300-pixel object";
    std::vector<LONG> down;
    for (int i = 0; i < 10 && state().top.line == 1; ++i) {
        SendMessage(host.view, VWM_VSCROLL, VWSCROLL_LINEDOWN, 0);
        if (state().top.line == 1) down.push_back(state().top_hidden);
        std::vector<uint32_t> now = pixels();
        EXPECT_EQ(view_differing(now, repainted()), 0) << "step " << i;
    }
    std::vector<LONG> expected;
    for (LONG hidden = 96; h - (hidden - 96) > 96; hidden += 96) expected.push_back(hidden);
    EXPECT_EQ(down, expected);
    EXPECT_EQ(state().top.line, 2) << "the line after the picture comes on top";
    EXPECT_EQ(state().top_hidden, 0);
    SendMessage(host.view, VWM_VSCROLL, VWSCROLL_LINEUP, 0);
    EXPECT_EQ(state().top.line, 1);
    EXPECT_EQ(state().top_hidden, h - 96) << "96 pixels of the picture scroll back in";
    for (int i = 0; i < 10 && (state().top.line || state().top_hidden); ++i) {
        SendMessage(host.view, VWM_VSCROLL, VWSCROLL_LINEUP, 0);
        std::vector<uint32_t> now = pixels();
        EXPECT_EQ(view_differing(now, repainted()), 0) << "up step " << i;
    }
    EXPECT_EQ(state().top.line, 0);
    EXPECT_EQ(state().top_hidden, 0);
}

// The keys move the caret, and the view follows it; with Shift they move the selection's end,
// and Shift+Right at the end of the document changes nothing.
TEST_F(WpView, KeysMoveTheCaretAndTheViewFollows) {
    view(lines(60, "a line of text"));
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_END);
    DEWPSTATE s = state();
    EXPECT_EQ(s.caret.line, 2);
    DWORD end = at(VWQP_CARET), line_end = 0;
    query(VWQP_LINEEND, end, &line_end);
    EXPECT_EQ(end, line_end) << "End goes to the line's end";
    key(VK_NEXT);
    s = state();
    EXPECT_GT(s.caret.line, 10) << "Page Down moves a window down";
    EXPECT_GT(s.top.line, 0) << "the view follows the caret";
    key(VK_RIGHT, true);
    key(VK_RIGHT, true);
    EXPECT_TRUE(state().state_flags & WPS_SELECTION);
    EXPECT_EQ(at(VWQP_CARET) - at(VWQP_ANCHOR), 2u);
    key(VK_LEFT);
    EXPECT_FALSE(state().state_flags & WPS_SELECTION) << "a key without Shift ends it";

    DWORD start = at(VWQP_SECTIONSTART), stop = at(VWQP_SECTIONEND);
    select(start, stop);
    std::vector<uint32_t> before = pixels();
    key(VK_RIGHT, true);
    EXPECT_EQ(at(VWQP_ANCHOR), start);
    EXPECT_EQ(at(VWQP_CARET), stop);
    EXPECT_EQ(view_differing(before, pixels()), 0) << "Shift+Right at the end changes nothing";
}

// Dragging 35 pixels below the window scrolls four lines for the move and four more at each idle
// tick while the button is held.
TEST_F(WpView, DraggingBelowTheWindowScrollsFourLinesATick) {
    view(lines(120, "line"));
    DEWPSTATE s = state();
    int bottom = s.client_top + s.client_h;
    mouse(WM_LBUTTONDOWN, 20, 5);
    mouse(WM_MOUSEMOVE, 20, bottom + 35);
    EXPECT_EQ(state().top.line, 4) << "(35 / 10) + 1 lines for the move";
    EXPECT_TRUE(state().state_flags & WPS_AUTOSCROLL);
    w16_test_advance(80);
    kvxhost_pump();
    EXPECT_EQ(state().top.line, 8) << "four more at the idle tick";
    mouse(WM_MOUSEMOVE, 20, bottom - 10);
    w16_test_advance(80);
    kvxhost_pump();
    EXPECT_EQ(state().top.line, 8) << "a point inside the window stops the scrolling";
    mouse(WM_LBUTTONUP, 20, bottom - 10);
    EXPECT_TRUE(state().state_flags & WPS_SELECTION);
    EXPECT_GT(at(VWQP_CARET), at(VWQP_ANCHOR));
}

// A double-click selects the run of one class at the point: a word with an apostrophe between
// letters whole, a hyphen between blanks as a word of its own.
TEST_F(WpView, DoubleClickSelectsTheWordAtThePoint) {
    view("type 0\nc say don't stop - now\np\neof\n");
    key(VK_HOME);
    DEWPSTATE s = state();
    ASSERT_EQ(s.cache.line, 0);
    int y = s.client_top + (int)line_height(0) / 2;
    WORD base = s.cache.e[0].offset;
    struct Case {
        const char* name;
        WORD at, from, to; // character clicked, the word's first and its end
    } cases[] = {{"apostrophe_word", 5, 4, 9},
                 {"hyphen_between_blanks", 15, 15, 16},
                 {"plain_word", 11, 10, 14}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        POINT p = point_of(s, k.at, y);
        double_click(p.x, p.y);
        EXPECT_EQ(at(VWQP_ANCHOR), (DWORD)(base + k.from));
        EXPECT_EQ(at(VWQP_CARET), (DWORD)(base + k.to));
    }
}

// Selecting and then removing the selection gives back every pixel; a backward drag inverts
// exactly the pixels a forward drag does.
TEST_F(WpView, InvertingASelectionTwiceRestoresEveryPixel) {
    view(lines(30, "some words on a line"));
    SetFocus(host.top);
    kvxhost_pump();
    std::vector<uint32_t> plain = pixels();
    DWORD from = 0, to = 0;
    query(VWQP_NEXTWORD, at(VWQP_SECTIONSTART), &from);
    DWORD line = 0;
    query(VWQP_LINEDOWN, from, &line);
    query(VWQP_LINEDOWN, line, &to);
    select(from, to);
    std::vector<uint32_t> selected = pixels();
    EXPECT_GT(view_differing(plain, selected), 200) << "the selection is inverted";
    select(from, from);
    EXPECT_EQ(view_differing(plain, pixels()), 0) << "removing it restores every pixel";

    DEWPSTATE s = state();
    int h = (int)line_height(0);
    POINT a = {30, s.client_top + h / 2}, b = {90, s.client_top + 3 * h + h / 2};
    w16_test_advance(1000);
    mouse(WM_LBUTTONDOWN, a.x, a.y);
    mouse(WM_MOUSEMOVE, b.x, b.y);
    mouse(WM_LBUTTONUP, b.x, b.y);
    std::vector<uint32_t> forward = pixels();
    w16_test_advance(1000);
    mouse(WM_LBUTTONDOWN, b.x, b.y);
    mouse(WM_MOUSEMOVE, a.x, a.y);
    mouse(WM_LBUTTONUP, a.x, a.y);
    std::vector<uint32_t> backward = pixels();
    EXPECT_GT(view_differing(plain, forward), 200);
    EXPECT_EQ(view_differing(forward, backward), 0)
        << "backward and forward invert the same pixels";
}

// The view window follows the engine's selection: its option and a note posted to the parent
// with the view window as wParam.
TEST_F(WpView, SelectionChangesReachTheOptionAndTheParent) {
    view(lines(5, "text"));
    for (WORD want : {1, 0}) {
        SCOPED_TRACE(want);
        notes.clear();
        DWORD start = at(VWQP_SECTIONSTART);
        select(start, want ? start + 3 : start);
        kvxhost_pump();
        WORD has = 0xFFFF;
        VWOPTIONREC o = {sizeof o, 0, VWOPTID(VWOPT_HASSELECTION), VWOPTREC_WINDOW, &has};
        ASSERT_EQ(SendMessage(host.view, VWM_GETOPTION, 0, (LPARAM)&o), 0);
        EXPECT_EQ(has, want);
        bool told = false;
        for (const ViewNote& n : notes)
            told |= n.msg == VWN_SELECTIONCHANGED && (HWND)n.wp == host.view;
        EXPECT_TRUE(told) << "the parent hears of the selection";
    }
}

// Golden pictures: a selection over three lines, and a find hit on a later page selected and
// brought into view.
TEST_F(WpView, GoldenSelectionAndFindHit) {
    view(lines(80, "The quick brown fox"));
    DWORD from = 0, to = 0, line = 0;
    query(VWQP_NEXTWORD, at(VWQP_SECTIONSTART), &from);
    query(VWQP_LINEDOWN, from, &line);
    query(VWQP_LINEDOWN, line, &to);
    select(from, to);
    struct Shot {
        const char* file;
    } shots[] = {{"wp_selection.png"}, {"wp_find_hit.png"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(shots[i].file);
        if (i == 1) {
            ASSERT_EQ(find("fox 57"), 0);
            EXPECT_GT(state().top.line, 20) << "the hit is brought into view";
        }
        std::string out = w16test_root() + "/" + shots[i].file;
        ASSERT_EQ(kvxhost_save_png(&host, out), 0);
        std::string diff = kvgolden_compare(
            out, std::string("viewer/engines/document/tests/golden/") + shots[i].file);
        EXPECT_EQ(diff, "");
    }
}

// A hex view, and a window without a file, answer find with -1 and the position and selection
// messages with 15.
TEST_F(WpView, AViewThatCannotBeSearchedSaysSo) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "no file" : "hex view");
        if (pass == 0)
            view("some bytes of a file", 4001);
        else
            SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
        EXPECT_EQ(find("bytes"), -1);
        EXPECT_EQ(SendMessage(host.view, VWM_FINDNEXT, 1, 0), -1);
        EXPECT_EQ(query(VWQP_ANCHOR), VWMERR_BADARG);
        EXPECT_EQ(select(0, 1), VWMERR_BADARG);
        VWGOTOPOS g = {sizeof g, 0, 0, 0};
        EXPECT_EQ(SendMessage(host.view, VWM_GOTOPOSITION, 0, (LPARAM)&g), VWMERR_BADARG);
    }
}

} // namespace
