// Windows and messages: the order of creation and destruction messages, failing creations,
// messages to destroyed windows, sent versus posted order, window words and subclassing,
// properties, geometry, focus and activation, and SendMessage across tasks.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/testapi.h>
#include "recorder.h"

namespace {

// Drives windows through the public calls and compares the messages that reach their procedures
// with an expected text, one "name:MESSAGE" entry for each. A typical test creates its windows
// with rec_window, drops the creation messages with rec_take, may narrow the record with rec_only,
// then performs one step and takes the record again. Since taking empties the record, a rec_take
// without a check marks where the interesting part begins. rec_hook lets a test answer chosen
// messages itself. The atom test at the end needs no window and stands outside the fixture.
class Windows : public RecorderTest {};

TEST_F(Windows, CreationMessagesComeInWindowsOrder) {
    // WM_GETMINMAXINFO opens the two overlapped rows because creation sends it to windows with
    // neither WS_CHILD nor WS_POPUP, or with WS_THICKFRAME. The plain popup and the child
    // therefore begin with WM_NCCREATE.
    struct Case {
        const char* name;
        DWORD style;
        bool child;
        const char* expected;
    } cases[] = {
        {"hidden overlapped", WS_OVERLAPPEDWINDOW, false,
         "w:WM_GETMINMAXINFO w:WM_NCCREATE w:WM_NCCALCSIZE w:WM_CREATE w:WM_SIZE w:WM_MOVE"},
        {"hidden popup", WS_POPUP, false,
         "w:WM_NCCREATE w:WM_NCCALCSIZE w:WM_CREATE w:WM_SIZE w:WM_MOVE"},
        {"visible child", WS_CHILD | WS_VISIBLE, true,
         "w:WM_NCCREATE w:WM_NCCALCSIZE w:WM_CREATE w:WM_SIZE w:WM_MOVE p:WM_PARENTNOTIFY "
         "w:WM_SHOWWINDOW w:WM_WINDOWPOSCHANGING w:WM_WINDOWPOSCHANGED"},
        {"visible overlapped", WS_OVERLAPPED | WS_VISIBLE, false,
         "w:WM_GETMINMAXINFO w:WM_NCCREATE w:WM_NCCALCSIZE w:WM_CREATE w:WM_SIZE w:WM_MOVE "
         "w:WM_SHOWWINDOW w:WM_WINDOWPOSCHANGING w:WM_ACTIVATEAPP w:WM_QUERYNEWPALETTE "
         "w:WM_NCACTIVATE w:WM_ACTIVATE w:WM_SETFOCUS w:WM_WINDOWPOSCHANGED"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // WS_CHILD without a live parent fails, so the child row gets one. It records under "p",
        // which is how WM_PARENTNOTIFY shows up in the same text.
        HWND parent = c.child ? rec_window("p", WS_OVERLAPPED, 0) : 0;
        rec_take();
        HWND w = rec_window("w", c.style, parent);
        ASSERT_NE(w, 0);
        EXPECT_EQ(rec_take(), c.expected);
        // Destroying the parent takes the child with it, so one call cleans up either kind of row.
        DestroyWindow(parent ? parent : w);
        rec_take();
        SetFocus(0);
    }
}

// The tree is p with children a and b, and a1 inside a. WM_DESTROY walks it from the top down, a
// with its subtree before b, while WM_NCDESTROY walks it from the leaves up, so a procedure can
// still reach its children in WM_DESTROY but not in WM_NCDESTROY.
TEST_F(Windows, DestructionSendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND p = rec_window("p", WS_OVERLAPPED, 0);
    HWND a = rec_window("a", WS_CHILD, p);
    rec_window("b", WS_CHILD, p);
    rec_window("a1", WS_CHILD, a);
    // WM_PARENTNOTIFY is let through to show its absence: windows that go away with their parent
    // are not announced to it one by one.
    rec_only({WM_DESTROY, WM_NCDESTROY, WM_PARENTNOTIFY});
    rec_take();
    EXPECT_TRUE(DestroyWindow(p));
    EXPECT_EQ(rec_take(), "p:WM_DESTROY a:WM_DESTROY a1:WM_DESTROY b:WM_DESTROY a1:WM_NCDESTROY "
                          "a:WM_NCDESTROY b:WM_NCDESTROY p:WM_NCDESTROY");
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(a));
}

// A refused WM_NCCREATE frees the window directly, hence no WM_DESTROY. A refused WM_CREATE goes
// through DestroyWindow, hence both destruction messages.
TEST_F(Windows, FailedCreationsAnswerZero) {
    struct Case {
        const char* name;
        UINT refuse;
        LRESULT answer;
        const char* expected;
    } cases[] = {
        {"WM_NCCREATE answers FALSE", WM_NCCREATE, FALSE, "w:WM_NCCREATE w:WM_NCDESTROY"},
        {"WM_CREATE answers -1", WM_CREATE, -1,
         "w:WM_NCCREATE w:WM_NCCALCSIZE w:WM_CREATE w:WM_DESTROY w:WM_NCDESTROY"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec_hook([&](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
            // Answering false leaves the message to the recorder; answering true makes *r the
            // procedure's result. The message is recorded in both cases, as the expected texts
            // show.
            if (msg != c.refuse) return false;
            *r = c.answer;
            return true;
        });
        EXPECT_EQ(rec_window("w", WS_POPUP, 0), 0);
        EXPECT_EQ(rec_take(), c.expected);
    }
    EXPECT_EQ(
        CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, w16_self_instance(), nullptr),
        0)
        << "an unknown class";
    EXPECT_EQ(rec_window("orphan", WS_CHILD, 0), 0) << "a child without parent";
}

TEST_F(Windows, CallsOnADestroyedWindowFailQuietly) {
    HWND w = rec_window("w", WS_OVERLAPPED, 0);
    DestroyWindow(w);
    rec_take();
    // Starts with nonzero edges, so the check after GetClientRect proves that the call cleared
    // them and did not just leave the rectangle alone.
    RECT r{1, 2, 3, 4};
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(w, 0, 0, 0, 5, 5, 0));
    EXPECT_EQ(SetFocus(w), 0);
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE), 0);
    EXPECT_EQ(GetParent(w), 0);
    EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 0u);
    GetClientRect(w, &r);
    EXPECT_TRUE(r.left == 0 && r.right == 0 && r.bottom == 0);
    InvalidateRect(w, nullptr, TRUE);
    MSG m{};
    m.hwnd = w;
    m.message = WM_USER;
    EXPECT_EQ(DispatchMessage(&m), 0);
    // An empty record shows that none of the calls above reached the old window's procedure.
    EXPECT_EQ(rec_take(), "");
}

TEST_F(Windows, SentMessagesRunAtOncePostedOnesInOrderAfterThem) {
    HWND w = rec_window("w", WS_OVERLAPPED, 0);
    rec_take();
    rec_only({WM_USER, WM_USER + 1, WM_USER + 2});
    PostMessage(w, WM_USER, 0, 0);
    SendMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    // Taken before the queue is pumped: the sent message has already run, although WM_USER was
    // posted ahead of it.
    EXPECT_EQ(rec_take(), "w:WM_USER+1");
    rec_pump();
    EXPECT_EQ(rec_take(), "w:WM_USER w:WM_USER+2");
}

// The queue keeps the quit request as a flag beside the posted messages, so WM_QUIT comes up once
// those are used up. GetMessage answers FALSE for it and passes the exit code in wParam.
TEST_F(Windows, QuitComesAfterThePostedMessages) {
    HWND w = rec_window("w", WS_OVERLAPPED, 0);
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_USER);
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Windows, PeekMessageHonoursRemoveAndRanges) {
    HWND w = rec_window("w", WS_OVERLAPPED, 0);
    PostMessage(w, WM_USER + 1, 7, 0);
    PostMessage(w, WM_USER, 8, 0);
    MSG m;
    // The range WM_USER to WM_USER passes over WM_USER+1 at the head of the queue. PM_NOREMOVE
    // leaves the match in place, so the unfiltered calls below still find both messages in posting
    // order.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_NOREMOVE | PM_NOYIELD));
    EXPECT_EQ(m.wParam, 8u) << "the range picks the later message";
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&m, w, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(m.message, (UINT)WM_USER);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Windows, WindowWordsExtraBytesAndSubclassing) {
    HWND w = rec_window("w", WS_OVERLAPPED, 0);
    static int target;
    SetWindowLong(w, 0, (LONG_PTR)&target);
    EXPECT_EQ(GetWindowLong(w, 0), (LONG_PTR)&target) << "a pointer survives in the extra bytes";
    // Offset 4 is just past the four bytes of a long at 0. Writing there must leave the stored
    // pointer whole, even where a native pointer is wider than four bytes.
    SetWindowWord(w, 4, 0x1234);
    EXPECT_EQ(GetWindowWord(w, 4), 0x1234);
    EXPECT_EQ(GetWindowLong(w, 0), (LONG_PTR)&target);
    // This word overlaps the long at 0, so the pointer stored there must no longer be answered.
    SetWindowWord(w, 0, 0x5555);
    EXPECT_NE(GetWindowLong(w, 0), (LONG_PTR)&target) << "overwritten bytes win";
    EXPECT_EQ(GetWindowWord(w, 8), 0) << "past the extra bytes";
    // A word at 7 would need bytes 7 and 8, and byte 8 is already outside, so the write is
    // refused.
    EXPECT_EQ(SetWindowWord(w, 7, 1), 0);

    // Static because a lambda with a capture cannot become a plain function pointer, which a
    // window procedure has to be. The unary plus below forces that conversion before the cast to
    // LONG_PTR.
    static WNDPROC old;
    old = (WNDPROC)SetWindowLong(
        w, GWL_WNDPROC, (LONG_PTR) + [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            if (msg == WM_USER) return 42;
            return CallWindowProc(old, h, msg, wp, lp);
        });
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 42);
    rec_take();
    SendMessage(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(rec_take(), "w:WM_USER+1") << "other messages reach the old procedure";
    // Reads the style first and adds one bit, since the call replaces the whole value.
    SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) | WS_DISABLED);
    EXPECT_FALSE(IsWindowEnabled(w));
    char cls[32];
    // The answer is the length without the terminating zero: 8 for "Recorder".
    EXPECT_EQ(GetClassName(w, cls, sizeof cls), 8);
    EXPECT_STREQ(cls, "Recorder");
    EXPECT_EQ(GetClassWord(w, GCW_HBRBACKGROUND), COLOR_WINDOW + 1);
}

TEST_F(Windows, ClassesRegisterOncePerInstance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = "Once";
    // Four class bytes have offsets 0 to 3, so the word written at 2 below is the last one that
    // fits.
    wc.cbClsExtra = 4;
    ATOM a = RegisterClass(&wc);
    EXPECT_NE(a, 0);
    EXPECT_EQ(RegisterClass(&wc), 0) << "twice for the same instance";
    HWND w = CreateWindow("once", "", WS_POPUP, 0, 0, 1, 1, 0, 0, w16_self_instance(), nullptr);
    ASSERT_NE(w, 0) << "class names ignore case";
    SetClassWord(w, 2, 0xBEEF);
    EXPECT_EQ(GetClassWord(w, 2), 0xBEEF);
    EXPECT_FALSE(UnregisterClass("Once", w16_self_instance())) << "a window of it exists";
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Once", w16_self_instance()));
    WNDCLASS out;
    EXPECT_FALSE(GetClassInfo(w16_self_instance(), "Once", &out));
}

TEST_F(Windows, PropertiesByStringAndAtom) {
    HWND w = rec_window("w", WS_OVERLAPPED, 0);
    EXPECT_TRUE(SetProp(w, "Colour", 0x1111));
    ATOM a = GlobalFindAtom("Colour");
    ASSERT_NE(a, 0);
    EXPECT_EQ(GetProp(w, MAKEINTATOM(a)), 0x1111);
    EXPECT_TRUE(SetProp(w, "colour", 0x2222));
    EXPECT_EQ(GetProp(w, "COLOUR"), 0x2222);
    // EnumProps answers what the callback returned last, not a count of properties.
    int n = EnumProps(w, [](HWND, LPCSTR, HANDLE) -> BOOL { return TRUE; });
    EXPECT_EQ(n, TRUE);
    EXPECT_EQ(RemoveProp(w, "Colour"), 0x2222);
    EXPECT_EQ(GetProp(w, "Colour"), 0);
    // Two SetProp calls were made but one RemoveProp suffices: names differing in case are the
    // same property, and replacing its value takes no second reference on the atom.
    EXPECT_EQ(GlobalFindAtom("Colour"), 0) << "the property's atom is released";
}

TEST_F(Windows, GeometryAndPointMapping) {
    // The popup has no frame, so its client area also starts at (100, 50). The child at (10, 20)
    // thus lies at (110, 70) on the screen, and its one-pixel border puts its client origin at
    // (111, 71).
    HWND p = rec_window("p", WS_POPUP | WS_VISIBLE, 0, 100, 50, 300, 200);
    HWND c = rec_window("c", WS_CHILD | WS_VISIBLE | WS_BORDER, p, 10, 20, 50, 40);
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    GetClientRect(c, &r);
    EXPECT_EQ(r.right, 48) << "a border takes a pixel each side";
    POINT pt{0, 0};
    ClientToScreen(c, &pt);
    EXPECT_EQ(pt.x, 111);
    EXPECT_EQ(pt.y, 71);
    // The point is read as client coordinates of c, although it holds a screen position. The
    // mapping adds c's client offset within p, 10 + 1 = 11, to x.
    MapWindowPoints(c, p, &pt, 1);
    EXPECT_EQ(pt.x, 111 + 11);
    // On the screen c covers x 110 to 160 and y 70 to 110, so (120, 80) hits it, while (300, 200)
    // lies in p alone.
    EXPECT_EQ(WindowFromPoint(POINT{120, 80}), c);
    EXPECT_EQ(WindowFromPoint(POINT{300, 200}), p);
    // These points are in p's client coordinates, where c covers x 10 to 60 and y 20 to 60. A
    // point outside p answers 0 and not p.
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{15, 25}), c);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{200, 150}), p);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{-5, 0}), 0);
    // Windows are stored in screen coordinates, so moving p by (-100, -50) must shift c's
    // rectangle too, from 110 to 10.
    MoveWindow(p, 0, 0, 300, 200, TRUE);
    GetWindowRect(c, &r);
    EXPECT_EQ(r.left, 10) << "children move with their parent";
    EnableWindow(c, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{20, 30}), p) << "a disabled child is passed over";
    // A round trip: the wanted client size is grown to a window size, and the window created with
    // it must get exactly 200 by 100 back as its client area.
    RECT want{0, 0, 200, 100};
    AdjustWindowRect(&want, WS_OVERLAPPEDWINDOW, FALSE);
    HWND o = CreateWindow(rec_class(), "o", WS_OVERLAPPEDWINDOW, 0, 0, want.right - want.left,
                          want.bottom - want.top, 0, 0, w16_self_instance(), nullptr);
    GetClientRect(o, &r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 100);
    EXPECT_EQ(GetWindow(p, GW_CHILD), c);
    EXPECT_TRUE(IsChild(p, c));
    EXPECT_EQ(GetParent(c), p);
    EXPECT_EQ(FindWindow("Recorder", "o"), o);
    EXPECT_EQ(FindWindow(nullptr, "nobody"), 0);
}

TEST_F(Windows, FocusAndActivationMessages) {
    HWND a = rec_window("a", WS_OVERLAPPED | WS_VISIBLE, 0);
    HWND b = rec_window("b", WS_OVERLAPPED | WS_VISIBLE, 0);
    HWND bc = rec_window("bc", WS_CHILD | WS_VISIBLE, b);
    rec_only({WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    rec_take();
    // The window shown last is active and has the focus. Creating the visible child bc did not
    // take either from b.
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    SetFocus(bc);
    EXPECT_EQ(rec_take(), "b:WM_KILLFOCUS bc:WM_SETFOCUS");
    // The old window is deactivated before the new one is activated, and the focus moves last.
    // WM_KILLFOCUS goes to bc, the child that had the focus, and not to its parent b.
    SetActiveWindow(a);
    EXPECT_EQ(rec_take(), "b:WM_NCACTIVATE b:WM_ACTIVATE a:WM_NCACTIVATE a:WM_ACTIVATE "
                          "bc:WM_KILLFOCUS a:WM_SETFOCUS");
    SetFocus(bc);
    EXPECT_EQ(GetActiveWindow(), b) << "focus in another window activates it";
    rec_take();
    // The focus is in a child of b at this moment, so activation and focus both have to move to a.
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a) << "the next window is activated";
    EXPECT_EQ(GetFocus(), a);
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Windows, SendMessageAcrossTasksRunsAsTheReceiver) {
    HWND w = rec_window("w", WS_OVERLAPPED, 0);
    // Static so that the hook, a lambda without captures, can store what it sees for the checks
    // after the send.
    static HTASK seen;
    static BOOL in_send;
    rec_hook([](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_USER) return false;
        seen = GetCurrentTask();
        in_send = InSendMessage();
        *r = 5;
        return true;
    });
    SendMessage(w, WM_USER, 0, 0);
    EXPECT_EQ(seen, GetCurrentTask());
    EXPECT_FALSE(in_send) << "a send within one task";
}

// Two adds under different spellings give one atom with two references and the spelling of the
// first. The first delete leaves it to be found, the second removes it. GlobalDeleteAtom answers 0
// for success.
TEST(Atoms, GlobalAtomsCountReferencesAndIgnoreCase) {
    ATOM a = GlobalAddAtom("Orvanel");
    ASSERT_GE(a, 0xC000);
    EXPECT_EQ(GlobalAddAtom("ORVANEL"), a);
    char name[32];
    EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 7u);
    EXPECT_STREQ(name, "Orvanel");
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("orvanel"), a) << "one reference is left";
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("orvanel"), 0);
    EXPECT_EQ(GlobalAddAtom("#123"), 123) << "integer atoms stand for themselves";
    // An integer atom's name is made from its number, so the answer is the length of "#123".
    EXPECT_EQ(GlobalGetAtomName(123, name, sizeof name), 4u);
    EXPECT_STREQ(name, "#123");
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalGetAtomName(0xFFF0, name, sizeof name), 0u);
}

} // namespace
