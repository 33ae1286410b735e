// Tests of the scroll bars of a hex view: the SB_ codes a scroll bar sends and the host's scroll
// messages move the dump, the bars' ranges and positions follow (a fixed 0 to 1000 scale for the
// lines, the column offset for the width), the parent hears the same positions, and a file of far
// more lines than a 16-bit range shows the line its thumb position stands for.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <vector>
#include <kvview.h>
#include "vw_unit.h"
#include <w16/impl/kernel_impl.h>

namespace {

// The scroll notifications the parent heard, newest last.
std::vector<std::pair<UINT, LPARAM>> g_heard;

LRESULT scroll_parent(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= VWN_VSCROLLPOS && m <= VWN_HSCROLLENABLE) g_heard.push_back({m, l});
    return DefWindowProc(h, m, w, l);
}

class HexScroll : public testing::Test {
  protected:
    HWND top = 0, v = 0, display = 0, hbar = 0, vbar = 0;
    int line_h = 0, char_w = 0;
    static void SetUpTestSuite() {
        std::string dos = w16_host_to_dos(w16test_bin("KV89VW.DLL"));
        ASSERT_GE(LoadLibrary(dos.c_str()), 32);
    }
    void SetUp() override {
        vwtest_user_dir("VWSCROLL");
        top = vwtest_parent("VWSCROLLPARENT", scroll_parent, 700, 300);
        ASSERT_NE(top, 0);
    }
    void TearDown() override {
        if (v) DestroyWindow(v);
        if (top) DestroyWindow(top);
        g_heard.clear();
    }
    // A view window of the given size showing a file of the given size in the hex view.
    void open(int w, int h, DWORD size) {
        std::string host = vwtest_host("SCROLL.BIN");
        vwtest_write(host, {});
        std::filesystem::resize_file(host, size);
        v = CreateWindow("KVXVIEWER89", "", WS_CHILD | WS_VISIBLE, 0, 0, w, h, top, (HMENU)1,
                         w16_self_instance(), nullptr);
        ASSERT_NE(v, 0);
        for (HWND c = GetWindow(v, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[20] = {};
            GetClassName(c, cls, sizeof cls);
            if (lstrcmp(cls, "KVXDISPLAY89") == 0) display = c;
            if (lstrcmp(cls, "SCROLLBAR") == 0)
                (GetWindowLong(c, GWL_STYLE) & SBS_VERT ? vbar : hbar) = c;
        }
        ASSERT_TRUE(display && hbar && vbar);
        VWVIEWFILE rec{};
        rec.size = sizeof rec;
        rec.spec_type = 2;
        rec.spec = (LPVOID) "C:\\SCROLL.BIN";
        rec.type_id = 4001;
        ASSERT_EQ(SendMessage(v, VWM_VIEWFILE, 0, (LPARAM)&rec), 0);
        HDC dc = GetDC(display);
        HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(display, dc);
        line_h = tm.tmHeight + tm.tmExternalLeading;
        char_w = tm.tmAveCharWidth;
    }
    // The highest top line of the file in this window.
    long long max_top(DWORD size) const {
        RECT rc;
        GetClientRect(display, &rc);
        long long lines = size / 16 + (size % 16 ? 1 : 0), visible = rc.bottom / line_h;
        return lines + 1 > visible ? lines - visible + 1 : 0;
    }
    // The last position the parent heard through a notification, -1 for none.
    static LPARAM heard(UINT msg) {
        for (auto it = g_heard.rbegin(); it != g_heard.rend(); ++it)
            if (it->first == msg) return it->second;
        return -1;
    }
    // Whether the display's first row shows the dump line of an all-zero file at this line.
    bool shows_zero_line(long long line) {
        char text[96];
        snprintf(text, sizeof text, "%5.4llX:   %-24s- %-24s  %-16s", line * 16,
                 "00 00 00 00 00 00 00 00 ", "00 00 00 00 00 00 00 00 ", "................");
        UpdateWindow(display);
        RECT rc;
        GetClientRect(display, &rc);
        HDC win = GetDC(display);
        HDC mem = CreateCompatibleDC(win);
        HBITMAP bm = CreateCompatibleBitmap(win, rc.right, line_h);
        HGDIOBJ old_bm = SelectObject(mem, bm);
        PatBlt(mem, 0, 0, rc.right, line_h, WHITENESS);
        HGDIOBJ old_font = SelectObject(mem, GetStockObject(OEM_FIXED_FONT));
        SetBkMode(mem, TRANSPARENT);
        TextOut(mem, 0, 0, text, lstrlen(text));
        int diff = 0;
        for (int y = 0; y < line_h; ++y)
            for (int x = 0; x < rc.right; ++x)
                if (GetPixel(win, x, y) != GetPixel(mem, x, y)) ++diff;
        SelectObject(mem, old_font);
        SelectObject(mem, old_bm);
        DeleteObject(bm);
        DeleteDC(mem);
        ReleaseDC(display, win);
        return diff == 0;
    }
};

// The codes a vertical bar sends, in order, with the line each leaves on top; positions are top
// x 1000 / highest top line. Thumb tracking and the codes beyond 4 move nothing.
TEST_F(HexScroll, VerticalCodesMoveTheDumpAndTheBar) {
    const DWORD size = 200 * 16;
    open(700, 300, size);
    long long hi = max_top(size);
    ASSERT_GT(hi, 20);
    int lo_range = -1, hi_range = -1;
    GetScrollRange(vbar, SB_CTL, &lo_range, &hi_range);
    EXPECT_EQ(lo_range, 0);
    EXPECT_EQ(hi_range, 1000) << "the vertical bar runs from 0 to 1000";
    EXPECT_EQ(heard(VWN_VSCROLLRANGE), MAKELONG(0, 1000));
    EXPECT_TRUE(IsWindowEnabled(vbar));
    RECT rc;
    GetClientRect(display, &rc);
    long long page = rc.bottom / line_h;
    const struct {
        const char* name;
        UINT msg;
        WPARAM code;
        LPARAM lp;
        long long top;
    } steps[] = {
        {"line_down", WM_VSCROLL, SB_LINEDOWN, MAKELPARAM(0, vbar), 1},
        {"page_down", WM_VSCROLL, SB_PAGEDOWN, MAKELPARAM(0, vbar), 1 + page},
        {"line_up", WM_VSCROLL, SB_LINEUP, MAKELPARAM(0, vbar), page},
        {"thumb_tracking", WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(900, vbar), page},
        {"thumb_released", WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(500, vbar), hi * 500 / 1000},
        {"to_bottom_code", WM_VSCROLL, SB_BOTTOM, MAKELPARAM(0, vbar), hi * 500 / 1000},
        {"page_up", WM_VSCROLL, SB_PAGEUP, MAKELPARAM(0, vbar), hi * 500 / 1000 - page},
        {"host_thumb", VWM_VSCROLL, VWSCROLL_THUMB, 1000, hi},
        {"host_line_down_at_end", VWM_VSCROLL, VWSCROLL_LINEDOWN, 0, hi},
        {"host_code_8", VWM_VSCROLL, 8, 0, hi},
        {"host_page_up", VWM_VSCROLL, VWSCROLL_PAGEUP, 0, hi - page},
        {"host_thumb_0", VWM_VSCROLL, VWSCROLL_THUMB, 0, 0},
        {"line_up_at_start", WM_VSCROLL, SB_LINEUP, MAKELPARAM(0, vbar), 0},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.name);
        SendMessage(v, s.msg, s.code, s.lp);
        int want = (int)(s.top * 1000 / hi);
        EXPECT_EQ(GetScrollPos(vbar, SB_CTL), want)
            << "expected the bar at " << want << " for top line " << s.top;
        EXPECT_EQ(heard(VWN_VSCROLLPOS), want);
        EXPECT_TRUE(shows_zero_line(s.top)) << "expected line " << s.top << " on top";
    }
}

// A window narrower than 80 columns: the horizontal bar's range is the highest column offset and
// its position the offset; a window wide enough for 80 columns disables the bar.
TEST_F(HexScroll, HorizontalBarCarriesTheColumnOffset) {
    open(300, 200, 64);
    RECT rc;
    GetClientRect(display, &rc);
    int hi = 80 - rc.right / char_w;
    ASSERT_GT(hi, 16);
    int lo_range = -1, hi_range = -1;
    GetScrollRange(hbar, SB_CTL, &lo_range, &hi_range);
    EXPECT_EQ(lo_range, 0);
    EXPECT_EQ(hi_range, hi);
    EXPECT_EQ(heard(VWN_HSCROLLRANGE), MAKELONG(0, hi));
    EXPECT_TRUE(IsWindowEnabled(hbar));
    const struct {
        const char* name;
        UINT msg;
        WPARAM code;
        LPARAM lp;
        int off;
    } steps[] = {
        {"column_right", WM_HSCROLL, SB_LINERIGHT, MAKELPARAM(0, hbar), 1},
        {"sixteen_right", WM_HSCROLL, SB_PAGERIGHT, MAKELPARAM(0, hbar), 17},
        {"column_left", WM_HSCROLL, SB_LINELEFT, MAKELPARAM(0, hbar), 16},
        {"tracking", WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(3, hbar), 16},
        {"thumb_beyond", WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(500, hbar), hi},
        {"host_page_left", VWM_HSCROLL, VWSCROLL_PAGEUP, 0, hi - 16},
        {"host_thumb_2", VWM_HSCROLL, VWSCROLL_THUMB, 2, 2},
        {"sixteen_left_clamped", WM_HSCROLL, SB_PAGELEFT, MAKELPARAM(0, hbar), 0},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.name);
        SendMessage(v, s.msg, s.code, s.lp);
        EXPECT_EQ(GetScrollPos(hbar, SB_CTL), s.off);
        EXPECT_EQ(heard(VWN_HSCROLLPOS), s.off);
    }
    SendMessage(v, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(5, hbar));
    MoveWindow(v, 0, 0, 700, 200, TRUE);
    EXPECT_FALSE(IsWindowEnabled(hbar)) << "80 columns fit: the bar is disabled";
    EXPECT_EQ(heard(VWN_HSCROLLENABLE), 2);
}

// A 1 GB file has 67,108,864 lines, far beyond a 16-bit bar: the bar keeps its 0 to 1000 scale,
// the thumb position stands for its share of the lines, and End reaches the last lines.
TEST_F(HexScroll, FilesBeyondASixteenBitRangeScaleTheirBar) {
    const DWORD size = 0x40000000;
    open(700, 300, size);
    long long hi = max_top(size);
    ASSERT_GT(hi, 0x10000);
    const struct {
        const char* name;
        UINT msg;
        WPARAM code;
        LPARAM lp;
        long long top;
        int pos;
    } steps[] = {
        {"thumb_half", WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(500, vbar), hi / 2, 500},
        {"line_down_keeps_the_thumb", WM_VSCROLL, SB_LINEDOWN, MAKELPARAM(0, vbar), hi / 2 + 1,
         500},
        // The line the thumb stands for is rounded down, and so is the thumb of that line.
        {"thumb_999", VWM_VSCROLL, VWSCROLL_THUMB, 999, hi * 999 / 1000,
         (int)(hi * 999 / 1000 * 1000 / hi)},
        {"thumb_end", VWM_VSCROLL, VWSCROLL_THUMB, 1000, hi, 1000},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.name);
        SendMessage(v, s.msg, s.code, s.lp);
        EXPECT_EQ(GetScrollPos(vbar, SB_CTL), s.pos);
        EXPECT_EQ(heard(VWN_VSCROLLPOS), s.pos);
        EXPECT_TRUE(shows_zero_line(s.top)) << "expected line " << s.top << " on top";
    }
    SendMessage(display, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(GetScrollPos(vbar, SB_CTL), 0) << "Home goes back to the start";
    EXPECT_TRUE(shows_zero_line(0));
}

} // namespace
