// MDI: a frame with an MDI client, children made by WM_MDICREATE, activation with Win16
// WM_MDIACTIVATE packing, WM_MDINEXT, maximise within the client, destruction by WM_CLOSE, and
// the frame's default sizing of its client.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include "recorder.h"

namespace {

// The test builds a frame, an MDI client and two children, then drives them with messages to the
// client and checks the state after each step. The child procedure notes activation changes in a
// shared list before passing them on. The steps build on each other: the ids, the active child and
// the sizes checked late in the test depend on what was created and closed earlier.
std::vector<std::string> g_mdi;

LRESULT kid_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MDIACTIVATE) {
        char name[16];
        GetWindowText(h, name, sizeof name);
        // In the Win16 packing the low word of lParam is the child being activated and wParam
        // tells whether this child gains or loses. The child losing its place therefore sees
        // another handle here and logs just "off".
        bool mine = (HWND)LOWORD(lp) == h;
        g_mdi.push_back(std::string(name) + (wp ? " on" : " off") + (mine ? " (activated)" : ""));
    }
    return DefMDIChildProc(h, msg, wp, lp);
}

class Mdi : public RecorderTest {};

TEST_F(Mdi, ClientChildrenActivationAndLayout) {
    WNDCLASS wc{};
    wc.lpfnWndProc = kid_proc;
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = "MdiKid";
    RegisterClass(&wc);
    HWND frame = rec_window("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 600, 400);
    // No window menu, and 500 as the first child id, so the children get 500 and 501 in order of
    // creation.
    CLIENTCREATESTRUCT ccs{0, 500};
    // The size is smaller than the frame's, so the later match of the two client areas can come
    // only from a resize.
    HWND client = CreateWindow("MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300,
                               200, frame, 0, w16_self_instance(), &ccs);
    ASSERT_NE(client, 0);
    // Installed once the client exists, since DefFrameProc needs its handle. Returning true makes
    // *r the answer to the message.
    rec_hook([client](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
        *r = DefFrameProc(h, client, msg, wp, lp);
        return true;
    });
    // The new size sends the frame a WM_SIZE, on which DefFrameProc lays out the client.
    MoveWindow(frame, 0, 0, 640, 480, TRUE);
    RECT fc, cc;
    GetClientRect(frame, &fc);
    GetClientRect(client, &cc);
    EXPECT_TRUE(EqualRect(&fc, &cc)) << "DefFrameProc fills the frame with its client";
    g_mdi.clear();
    MDICREATESTRUCT mc{"MdiKid",
                       "one",
                       w16_self_instance(),
                       CW_USEDEFAULT,
                       CW_USEDEFAULT,
                       CW_USEDEFAULT,
                       CW_USEDEFAULT,
                       0,
                       0};
    HWND one = (HWND)SendMessage(client, WM_MDICREATE, 0, (LPARAM)&mc);
    mc.szTitle = "two";
    HWND two = (HWND)SendMessage(client, WM_MDICREATE, 0, (LPARAM)&mc);
    ASSERT_NE(one, 0);
    ASSERT_NE(two, 0);
    EXPECT_EQ(GetDlgCtrlID(one), 500);
    EXPECT_EQ(GetDlgCtrlID(two), 501);
    EXPECT_EQ(GetParent(one), client);
    // Creating "two" activates it, and "one" is told that it lost its place before "two" is told
    // that it gained it.
    std::vector<std::string> want = {"one on (activated)", "one off", "two on (activated)"};
    EXPECT_EQ(g_mdi, want);
    EXPECT_EQ((HWND)LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), two);
    // With two children, moving on from "two" comes round to "one".
    SendMessage(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ((HWND)LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), one);
    SendMessage(client, WM_MDIMAXIMIZE, one, 0);
    EXPECT_TRUE(IsZoomed(one));
    EXPECT_EQ(HIWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), 1) << "the maximised flag";
    RECT kr;
    GetClientRect(one, &kr);
    EXPECT_EQ(kr.right, cc.right) << "maximised within the client";
    SendMessage(client, WM_MDIRESTORE, one, 0);
    EXPECT_FALSE(IsZoomed(one));
    SendMessage(one, WM_CLOSE, 0, 0);
    rec_pump();
    EXPECT_FALSE(IsWindow(one)) << "DefMDIChildProc's WM_CLOSE destroys through the client";
    EXPECT_EQ((HWND)LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), two);
    // The cascade gives the child a new place and size, so the full width found afterwards is the
    // work of the tiling.
    SendMessage(client, WM_MDICASCADE, 0, 0);
    SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    GetWindowRect(two, &kr);
    EXPECT_EQ(kr.right - kr.left, cc.right) << "one child tiles across the client";
    // Removed before the test ends, so no later window's messages go to DefFrameProc with this
    // client.
    rec_hook(nullptr);
}

} // namespace
