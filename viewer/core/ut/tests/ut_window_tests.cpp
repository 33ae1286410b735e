// The shared exports that need windows or drawing: monochrome devices, the cursor kinds, help set
// once per window and its WinHelp requests, the shared standard fonts and their use count, the
// top-level ancestor, and top-level windows of the current task only enabled and disabled.
#include <gtest/gtest.h>
#include <string>
#include <w16/impl/testapi.h>
#include <kvutil.h>

namespace {

// A plain window class of the test module; its windows end the message loop of their task when
// they are destroyed.
LRESULT quit_on_destroy_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // This posts the WM_QUIT on which GetMessage in other_task_main returns 0, so destroying the
    // window ends that task.
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wp, lp);
}

const char k_class[] = "UTTESTWINDOW";

// Runs ahead of each test through SetUp. The result is not checked, so a registration refused
// because the class already exists does not stop a test.
void register_test_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = k_class;
    RegisterClass(&wc);
}

// The parent argument has two meanings: with WS_CHILD it is the real parent, with WS_POPUP it
// becomes the owner.
HWND make_window(DWORD style, HWND parent) {
    return CreateWindow(k_class, "", style, 0, 0, 200, 100, parent, 0, w16_self_instance(),
                        nullptr);
}

class UtWindows : public testing::Test {
  protected:
    void SetUp() override { register_test_class(); }
};

TEST_F(UtWindows, MonochromeDevices) {
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    struct Case {
        const char* name;
        HBITMAP bitmap;
        BOOL mono;
    };
    // A new memory DC holds a 1x1 monochrome bitmap until another is selected, even when it was
    // made compatible with a colour screen.
    EXPECT_EQ(UTISDEVICEMONO(mem), TRUE) << "expected a new memory DC's 1-bit bitmap to be mono";
    // The colour bitmap is made from the screen, not from mem: a bitmap compatible with mem would
    // take the 1-bit format of its default bitmap.
    const Case cases[] = {{"screen_bitmap", CreateCompatibleBitmap(screen, 8, 8), FALSE},
                          {"one_bit_bitmap", CreateBitmap(8, 8, 1, 1, nullptr), TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGDIOBJ old = SelectObject(mem, c.bitmap);
        ASSERT_NE(old, 0);
        EXPECT_EQ(UTISDEVICEMONO(mem), c.mono) << "expected " << c.mono;
        // The old bitmap goes back first because GDI does not delete a bitmap that is still
        // selected into a DC.
        SelectObject(mem, old);
        DeleteObject(c.bitmap);
    }
    EXPECT_EQ(UTISDEVICEMONO(screen), FALSE) << "expected the 24-bit screen to be in colour";
    EXPECT_EQ(UTISDEVICEMONO(0), FALSE) << "expected no device to count as colour";
    DeleteDC(mem);
    ReleaseDC(0, screen);
}

TEST_F(UtWindows, CursorKinds) {
    HCURSOR wait = LoadCursor(0, IDC_WAIT), arrow = LoadCursor(0, IDC_ARROW);
    // With equal handles the cases below could not tell one cursor from the other.
    ASSERT_NE(wait, arrow);
    // The order matters: kind 0 comes right after a wait cursor, so the arrow seen there must have
    // been set by that call and not left over.
    const struct {
        WORD kind;
        HCURSOR shown;
    } cases[] = {{UTCURSOR_WAIT, wait},
                 {UTCURSOR_ARROW, arrow},
                 {UTCURSOR_WAIT, wait},
                 {0, arrow},
                 {3, arrow},
                 {0xFFFF, arrow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        UTSETCURSOR(c.kind);
        EXPECT_EQ(GetCursor(), c.shown);
    }
}

// Help is library-wide and set once, so its whole life is one test.
TEST_F(UtWindows, HelpIsSetOncePerLivingWindow) {
    auto requests = [] { return w16_test_help_requests().size(); };
    auto last = [] {
        auto r = w16_test_help_requests();
        return r.empty() ? std::string() : r.back();
    };
    // Refused requests are recognised by an unchanged count, measured from here so that earlier
    // entries in the list do no harm.
    size_t before = requests();
    UTHELP(1);
    EXPECT_EQ(requests(), before) << "expected no help request before a help file is set";

    UTSETHELPINFO(nullptr, 0);
    UTHELP(2);
    EXPECT_EQ(requests(), before) << "expected a missing help file name to be refused";
    // Refused names are tried before the first accepted one, while no help file is set; afterwards
    // a request would go out under the accepted name.
    std::string too_long(300, 'A');
    UTSETHELPINFO(too_long.c_str(), 0);
    UTHELP(3);
    EXPECT_EQ(requests(), before) << "expected a help file name too long to keep to be refused";

    HWND first = make_window(WS_OVERLAPPEDWINDOW, 0);
    ASSERT_NE(first, 0);
    UTSETHELPINFO("KVX.HLP", first);
    UTHELP(539290);
    // A recorded request starts with the help file and ends with the number given to UTHELP.
    EXPECT_EQ(last(), "KVX.HLP 1 539290");

    HWND second = make_window(WS_OVERLAPPEDWINDOW, 0);
    UTSETHELPINFO("OTHER.HLP", second);
    UTHELP(7);
    EXPECT_EQ(last(), "KVX.HLP 1 7") << "expected help to stay with the first window";
    DestroyWindow(second);

    // The window is gone, but help keeps it until the next request finds it missing.
    DestroyWindow(first);
    UTSETHELPINFO("OTHER.HLP", 0);
    UTHELP(8);
    EXPECT_EQ(last(), "KVX.HLP 1 8");
    // The same call was refused before request 8, when the dead window was still on record. That
    // request cleared it, so 8 still goes to KVX.HLP and 9 to OTHER.HLP.
    UTSETHELPINFO("OTHER.HLP", 0);
    UTHELP(9);
    EXPECT_EQ(last(), "OTHER.HLP 1 9") << "expected help to be taken over once its window is 0";
    UTSETHELPINFO("THIRD.HLP", 0);
    UTHELP(10);
    EXPECT_EQ(last(), "THIRD.HLP 1 10") << "expected help without a window to be replaceable";
}

TEST_F(UtWindows, StandardFontsAreSharedAndCounted) {
    HWND w = make_window(WS_OVERLAPPEDWINDOW, 0);
    UTSTANDARDFONT a{}, b{};
    UTGETSTANDARDFONT(w, &a);
    ASSERT_NE(a.hFont, 0);
    ASSERT_NE(a.hBoldFont, 0);
    // This takes a second use, which is why two releases are needed below before the fonts go.
    UTGETSTANDARDFONT(w, &b);
    EXPECT_EQ(b.hFont, a.hFont) << "expected the second user to get the same fonts";
    EXPECT_EQ(b.hBoldFont, a.hBoldFont);

    HDC dc = GetDC(w);
    // A negative height asks for the character height without internal leading. At 96 pixels per
    // inch, 8 * 96 / 72 = 10.67 is rounded to 11, giving -11.
    int want_height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    const struct {
        const char* name;
        HFONT font;
        int weight;
    } fonts[] = {{"regular", a.hFont, FW_NORMAL}, {"bold", a.hBoldFont, FW_BOLD}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        LOGFONT lf{};
        ASSERT_EQ(GetObject(f.font, sizeof lf, &lf), (int)sizeof lf);
        EXPECT_EQ(lf.lfHeight, want_height) << "expected 8 points, " << want_height << " pixels";
        EXPECT_EQ(lf.lfWeight, f.weight);
        EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
        // The low two bits hold the pitch; the mask drops the font family stored above them.
        EXPECT_EQ(lf.lfPitchAndFamily & 3, VARIABLE_PITCH);
        EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    }
    TEXTMETRIC tm{};
    HGDIOBJ old = SelectObject(dc, a.hFont);
    GetTextMetrics(dc, &tm);
    // The font must leave the DC before the releases below, since GDI keeps a selected font from
    // being deleted.
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    EXPECT_EQ(a.wHeight, tm.tmHeight);
    EXPECT_EQ(a.wMaxWidth, tm.tmMaxCharWidth);
    EXPECT_EQ(a.wAveWidth, tm.tmAveCharWidth);
    EXPECT_GT(a.wHeight, 0);
    EXPECT_GT(a.wAveWidth, 0);

    // From here GetObject serves as the test for life: it answers 0 for a deleted font.
    LOGFONT lf;
    UTRELEASESTANDARDFONT();
    EXPECT_NE(GetObject(a.hFont, sizeof lf, &lf), 0) << "expected a user left to keep the fonts";
    UTRELEASESTANDARDFONT();
    EXPECT_EQ(GetObject(a.hFont, sizeof lf, &lf), 0) << "expected the last release to delete";
    EXPECT_EQ(GetObject(a.hBoldFont, sizeof lf, &lf), 0);

    // A release too many must not leave the next user with deleted fonts.
    UTRELEASESTANDARDFONT();
    UTSTANDARDFONT c{};
    UTGETSTANDARDFONT(w, &c);
    EXPECT_NE(GetObject(c.hFont, sizeof lf, &lf), 0)
        << "expected fresh fonts after the extra release";
    EXPECT_NE(GetObject(c.hBoldFont, sizeof lf, &lf), 0);
    // One release deletes the fonts again, which shows that the extra release left the count at 0
    // and the last get counted as the first use.
    UTRELEASESTANDARDFONT();
    EXPECT_EQ(GetObject(c.hFont, sizeof lf, &lf), 0);

    // A window that is gone leaves the screen's resolution to size the fonts by.
    DestroyWindow(w);
    UTSTANDARDFONT d{};
    // All uses were given back, so this call has to make new fonts and cannot answer with ones
    // sized while the window lived.
    UTGETSTANDARDFONT(w, &d);
    ASSERT_EQ(GetObject(d.hFont, sizeof lf, &lf), (int)sizeof lf);
    EXPECT_EQ(lf.lfHeight, want_height) << "expected 8 points on the screen";
    EXPECT_EQ(d.wHeight, a.wHeight);
    EXPECT_EQ(d.wAveWidth, a.wAveWidth);
    UTRELEASESTANDARDFONT();
}

TEST_F(UtWindows, TopParent) {
    HWND top = make_window(WS_OVERLAPPEDWINDOW, 0);
    HWND child = make_window(WS_CHILD, top);
    HWND grandchild = make_window(WS_CHILD, child);
    HWND popup = make_window(WS_POPUP, top); // owned by top: its GetParent is the owner
    HWND in_popup = make_window(WS_CHILD, popup);
    // GetParent alone would climb from the popup to top. The popup cases therefore require the
    // search to stop at the first window that is not a child.
    ASSERT_EQ(GetParent(popup), top);
    const struct {
        const char* name;
        HWND from, want;
    } cases[] = {{"top_itself", top, top},
                 {"child", child, top},
                 {"grandchild", grandchild, top},
                 {"owned_popup_stops", popup, popup},
                 {"child_of_popup", in_popup, popup},
                 {"no_window", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND got = UTGETTOPPARENT(c.from);
        EXPECT_EQ(got, c.want) << "expected " << c.want << ", got " << got;
    }
    DestroyWindow(popup);
    DestroyWindow(top);
}

// Another task with one top-level window, running its own message loop.
HWND g_other_window;
// The window handle reaches the test through g_other_window; the loop then keeps the task, and so
// its window, alive until WM_QUIT.
int other_task_main(HINSTANCE, HINSTANCE, LPSTR, int) {
    WNDCLASS wc{};
    wc.lpfnWndProc = quit_on_destroy_proc;
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = "UTTESTOTHER";
    RegisterClass(&wc);
    g_other_window = CreateWindow("UTTESTOTHER", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                                  w16_self_instance(), nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    return 0;
}

TEST_F(UtWindows, EnableTopsTouchesTheCurrentTasksTopWindowsOnly) {
    g_other_window = 0;
    HTASK other = w16_task_create_proc(other_task_main, "UTOTHER", "", false);
    ASSERT_NE(other, 0);
    // The new task creates its window during this run, so the handle can be checked only
    // afterwards.
    ASSERT_EQ(w16_test_run(), W16RUN_IDLE) << w16_test_error();
    ASSERT_NE(g_other_window, 0);
    ASSERT_NE(GetWindowTask(g_other_window), GetCurrentTask());

    HWND top = make_window(WS_OVERLAPPEDWINDOW, 0);
    HWND popup = make_window(WS_POPUP, top);
    HWND child = make_window(WS_CHILD, top);
    const struct {
        const char* name;
        HWND hwnd;
        // True for windows expected to take the state given to UTENABLETOPS. IsWindowEnabled
        // reports a window's own state, so the child stays enabled under a disabled parent.
        bool follows;
    } windows[] = {{"top", top, true},
                   {"owned_popup", popup, true},
                   {"child", child, false},
                   {"other_task", g_other_window, false}};
    // Disabling comes first because new windows start enabled, and enabling them first would show
    // no change.
    for (WORD enable : {0, 1}) {
        UTENABLETOPS(enable);
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(w.name) + (enable ? " enabled" : " disabled"));
            BOOL want = w.follows ? enable : TRUE;
            EXPECT_EQ(IsWindowEnabled(w.hwnd), want) << "expected " << want;
        }
    }
    DestroyWindow(top);
    // WM_CLOSE is only queued here. The run below lets the other task handle it: DefWindowProc
    // destroys the window, WM_DESTROY posts the quit message and the loop ends.
    PostMessage(g_other_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE) << w16_test_error();
    EXPECT_FALSE(IsWindow(g_other_window));
}

} // namespace
