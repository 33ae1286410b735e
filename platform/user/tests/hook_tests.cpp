// Message-filter hooks seen from a modal dialog (the chain in install order, a filter that eats
// a message, DefHookProc passing on, a hook removing itself while it runs); a bitmap caret XORed
// onto its window and taken off again exactly; the per-task host word.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/taskword.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>
#include "recorder.h"
#include "resources.h"

namespace {

// The hook tests install filters that append to one shared trace, send messages through them by a
// modal dialog or by CallMsgFilter, and compare the trace with the exact order expected. Filters
// are removed again within each test, since a leftover one would add to the next trace. The caret
// test compares a window's pixels before, during and after the caret is shown. The task test lets
// a second task run in two stages and reads what it saw from a global.
std::vector<std::string> g_seen;

// Records the keys each filter sees in the dialog's loop; "eater" eats the letter 'X'.
LRESULT first_filter(int code, WPARAM, LPARAM lp) {
    const MSG* m = (const MSG*)lp;
    // Typing a capital letter also presses Shift, which would add entries that say nothing about
    // the chain.
    if (m->message == WM_KEYDOWN && m->wParam != VK_SHIFT)
        g_seen.push_back("first " + std::to_string(code));
    // The filter keeps no pointer to the next hook and passes null, so the library has to find the
    // next one itself. The answer of the rest of the chain is handed back as this filter's own.
    return DefHookProc(code, 0, lp, nullptr);
}

LRESULT eater_filter(int code, WPARAM, LPARAM lp) {
    const MSG* m = (const MSG*)lp;
    if (m->message == WM_KEYDOWN && m->wParam != VK_SHIFT) {
        g_seen.push_back("eater");
        // Answering nonzero without calling DefHookProc ends the chain here, and the dialog loop
        // drops the key before it can become a character.
        if (m->wParam == 'X') return 1;
    }
    return DefHookProc(code, 0, lp, nullptr);
}

LRESULT once_filter(int code, WPARAM, LPARAM lp) {
    const MSG* m = (const MSG*)lp;
    if (m->message == WM_KEYDOWN) {
        g_seen.push_back("once");
        // The hook leaves the chain first and passes the message on afterwards, so DefHookProc
        // must still find the hook that followed it.
        UnhookWindowsHook(WH_MSGFILTER, once_filter);
    }
    return DefHookProc(code, 0, lp, nullptr);
}

char g_typed[64];

BOOL name_proc(HWND h, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        // The text is copied out before EndDialog, since the edit control is gone once DialogBox
        // returns.
        GetDlgItemText(h, ID_NAME, g_typed, sizeof g_typed);
        EndDialog(h, (int)wParam);
        return TRUE;
    }
    return FALSE;
}

TEST(MsgFilter, TheDialogLoopRunsTheChainNewestFirstAndHonoursAnEatenMessage) {
    g_seen.clear();
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, first_filter), nullptr) << "no hook before";
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, eater_filter), first_filter)
        << "SetWindowsHook answers the hook it goes before";
    w16_test_on_modal([](HWND) {
        w16_test_type("AXB");
        w16_test_press(VK_RETURN);
    });
    EXPECT_EQ(DialogBox(w16_self_instance(), "SMALL", 0, name_proc), IDOK);
    EXPECT_STREQ(g_typed, "AB") << "the eaten X never reached the edit control";
    // A, X (eaten before the first filter), B, Enter; the Shift keys left out.
    std::vector<std::string> want = {"eater",   "first 0", "eater",  "eater",
                                     "first 0", "eater",   "first 0"};
    // By key: A gives "eater" and "first 0", X gives "eater" alone, B and Enter give both again.
    // The 0 is MSGF_DIALOGBOX, the code the dialog loop passes.
    EXPECT_EQ(g_seen, want);
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, eater_filter));
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, first_filter));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, first_filter)) << "already removed";
    MSG m{};
    EXPECT_FALSE(CallMsgFilter(&m, MSGF_USER)) << "an empty chain handles nothing";
}

TEST(MsgFilter, AHookRemovingItselfWhileItRunsStillPassesTheMessageOn) {
    g_seen.clear();
    SetWindowsHook(WH_MSGFILTER, first_filter);
    SetWindowsHook(WH_MSGFILTER, once_filter);
    MSG m{0, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(CallMsgFilter(&m, MSGF_USER));
    EXPECT_FALSE(CallMsgFilter(&m, MSGF_USER));
    // The first call runs both hooks; by the second, once_filter has removed itself. 4096 is
    // MSGF_USER, passed through unchanged.
    std::vector<std::string> want = {"once", "first 4096", "first 4096"};
    EXPECT_EQ(g_seen, want);
    UnhookWindowsHook(WH_MSGFILTER, first_filter);
    // The failure value is -1 and not null, because null already means that there was no earlier
    // hook.
    EXPECT_EQ(SetWindowsHook(12345, first_filter), (HOOKPROC)(intptr_t)-1) << "unknown kind";
}

class Caret : public RecorderTest {};

TEST_F(Caret, ABitmapCaretIsXoredOnAndTakenOffExactlyEvenAfterItsBitmapIsGone) {
    // A popup without a border, so client coordinates can index the window's pixels directly.
    HWND w = rec_window("w", WS_POPUP | WS_VISIBLE, 0, 50, 50, 60, 40);
    rec_pump();
    HDC dc = GetDC(w);
    HBRUSH grey = CreateSolidBrush(RGB(0x40, 0x80, 0xC0));
    RECT all{0, 0, 60, 40};
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    // An 8 x 6 caret: black but for a 0x3030F0 column 2.
    HBITMAP bm = CreateCompatibleBitmap(dc, 8, 6);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    PatBlt(mem, 0, 0, 8, 6, BLACKNESS);
    for (int y = 0; y < 6; ++y) SetPixel(mem, 2, y, RGB(0x30, 0x30, 0xF0));
    // The bitmap is taken out of the memory DC before the DC is deleted, which leaves it free for
    // the caret.
    SelectObject(mem, old);
    DeleteDC(mem);
    std::vector<uint32_t> before, shown, after;
    int ww, wh;
    ASSERT_TRUE(w16_test_window_pixels(w, &before, &ww, &wh));
    // The 1 by 1 size is ignored when a bitmap is given, as the size check below shows.
    CreateCaret(w, bm, 1, 1);
    SetCaretPos(10, 5);
    ShowCaret(w);
    SIZE size;
    BOOL on = FALSE;
    w16_test_caret(nullptr, nullptr, &size, &on);
    EXPECT_TRUE(on);
    EXPECT_EQ(size.cx, 8) << "a bitmap caret has the bitmap's size";
    EXPECT_EQ(size.cy, 6);
    w16_test_window_pixels(w, &shown, &ww, &wh);
    // Byte by byte the XOR gives 0x70B030. With the caret at (10, 5), its column 2 falls on x =
    // 12, while x = 11 is a black column, and XOR with 0 changes nothing.
    uint32_t bg = 0x4080C0, xored = 0x4080C0 ^ 0x3030F0;
    EXPECT_EQ(shown[(size_t)(5 * ww + 12)], xored) << "column 2 of the caret is XORed on";
    EXPECT_EQ(shown[(size_t)(5 * ww + 11)], bg) << "black caret pixels leave the window";
    // The caret is still showing here. Moving it must erase the old place and draw the new one
    // without the caller's bitmap.
    DeleteObject(bm);
    SetCaretPos(20, 20);
    HideCaret(w);
    DestroyCaret();
    w16_test_window_pixels(w, &after, &ww, &wh);
    EXPECT_EQ(after, before) << "the caret left no trace";
    ReleaseDC(w, dc);
}

DWORD_PTR g_task_word_seen;

int word_task(HINSTANCE, HINSTANCE, LPSTR, int) {
    g_task_word_seen = GetTaskHostWord();
    // Task 0 means the calling task. GetMessage then blocks, which hands control back to the test
    // until WM_QUIT arrives.
    SetTaskHostWord(0, 0x5678);
    MSG m;
    GetMessage(&m, 0, 0, 0);
    g_task_word_seen = GetTaskHostWord();
    return 0;
}

TEST(TaskWord, EachTaskKeepsItsOwnWordAndAnEndedTaskLosesIt) {
    ASSERT_TRUE(SetTaskHostWord(0, 0x1234));
    EXPECT_EQ(GetTaskHostWord(), 0x1234u);
    // Neither value the task can report, so the 0 checked below must have been written by the
    // task.
    g_task_word_seen = 99;
    HTASK t = w16_task_create_proc(word_task, "WORDTASK", "", false);
    ASSERT_NE(t, 0);
    w16_test_run();
    EXPECT_EQ(g_task_word_seen, 0u) << "a new task starts with no word";
    EXPECT_EQ(GetTaskHostWord(), 0x1234u) << "the other task set its own word only";
    PostAppMessage(t, WM_QUIT, 0, 0);
    w16_test_run();
    EXPECT_EQ(g_task_word_seen, 0x5678u);
    EXPECT_FALSE(IsTask(t));
    EXPECT_FALSE(SetTaskHostWord(t, 1)) << "an ended task takes no word";
    // The test's own task goes on after this test, so its word is cleared.
    SetTaskHostWord(0, 0);
    EXPECT_EQ(GetTaskHostWord(), 0u);
}

} // namespace
