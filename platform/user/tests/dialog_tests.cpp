// Dialogs: a modal dialog from a template driven by the test API through Tab, arrows, Space,
// Enter and Escape; IsDialogMessage's keys; the dialog helpers; dialog units; a template with an
// unknown control class; a host modal loop nobody answers.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>
#include "resources.h"

namespace {

// Most tests here open the dialog template "SMALL" with small_proc, which records its
// notifications and the final state of the controls in g_out. DialogBox does not return until the
// dialog ends, so the keystrokes are queued beforehand as scripts with w16_test_on_modal and run
// while the dialog is up. Afterwards a test compares the return value with g_out, since the
// controls themselves no longer exist. The remaining tests use a modeless dialog for the helper
// functions, or check that a dialog that fails leaves no window behind.
struct Outcome {
    std::string name;
    bool bold = false;
    bool large = false;
    std::vector<std::string> log;
};
// Shared by the dialog procedure and the tests, as a dialog procedure has no object of its own. It
// keeps old entries until it is reset, so a test that reads it must start from an empty Outcome.
Outcome g_out;

BOOL small_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        g_out.log.push_back("init");
        SendDlgItemMessage(h, ID_LIST, LB_ADDSTRING, 0, (LPARAM) "Courier");
        SendDlgItemMessage(h, ID_LIST, LB_ADDSTRING, 0, (LPARAM) "Arial");
        // Small starts out checked, so a true large in the outcome means the test's own keys
        // changed the selection.
        CheckRadioButton(h, ID_SMALL, ID_LARGE, ID_SMALL);
        return TRUE;
    case WM_COMMAND: {
        // The edit control notifies on typing; leaving it out of the log keeps the entry positions
        // independent of how much text is entered.
        if (wParam != ID_NAME)
            g_out.log.push_back("command " + std::to_string(wParam) + " " +
                                std::to_string(HIWORD(lParam)));
        // The low word of lParam is the control's window and the high word its notification code,
        // so a click on the check box is logged with code 0, BN_CLICKED.
        EXPECT_EQ((HWND)LOWORD(lParam), GetDlgItem(h, (int)wParam)) << "lParam packs the control";
        // The controls are read here because they are gone once DialogBox returns. Cancel is read
        // as well, which lets the Escape test see the typed text.
        if (wParam == IDOK || wParam == IDCANCEL) {
            char name[64];
            GetDlgItemText(h, ID_NAME, name, sizeof name);
            g_out.name = name;
            g_out.bold = IsDlgButtonChecked(h, ID_BOLD) == 1;
            g_out.large = IsDlgButtonChecked(h, ID_LARGE) == 1;
            EndDialog(h, (int)wParam);
        }
        return TRUE;
    }
    default: (void)lParam; return FALSE;
    }
}

// The script has to be queued before DialogBox, which blocks, and the outcome is cleared first so
// that nothing from an earlier dialog is compared.
int run_small(std::function<void(HWND)> script) {
    g_out = Outcome{};
    w16_test_on_modal(std::move(script));
    return DialogBox(w16_self_instance(), "SMALL", 0, small_proc);
}

// The top-level windows of the session, counted with EnumWindows.
size_t top_window_count() {
    size_t n = 0;
    EnumWindows(
        [](HWND, LPARAM p) -> BOOL {
            // The callback cannot capture the counter, so its address travels in the LPARAM.
            // Returning TRUE keeps the enumeration going.
            ++*(size_t*)p;
            return TRUE;
        },
        (LPARAM)&n);
    return n;
}

TEST(Dialog, TypedTabSpaceAndEnterComeBackAsTheResult) {
    int r = run_small([](HWND dlg) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, ID_NAME))
            << "WM_INITDIALOG's TRUE focuses the first tab stop";
        w16_test_type("Ann");
        // Tab moves from the edit to the check box, Space toggles it, and Enter there presses the
        // default button, since a check box is not a push button.
        w16_test_press(VK_TAB);
        w16_test_press(VK_SPACE);
        w16_test_press(VK_RETURN);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(g_out.name, "Ann");
    EXPECT_TRUE(g_out.bold);
    EXPECT_FALSE(g_out.large);
    // Three is the least a correct run logs: the initialisation, the check box and OK. Only the
    // first two and the last entry are fixed.
    ASSERT_GE(g_out.log.size(), 3u);
    EXPECT_EQ(g_out.log.front(), "init");
    EXPECT_EQ(g_out.log[1], "command 102 0") << "the check box's BN_CLICKED";
    EXPECT_EQ(g_out.log.back(), "command 1 0");
    EXPECT_EQ(FindWindow("#32770", "Options"), 0) << "the dialog is gone";
}

TEST(Dialog, EscapeCancels) {
    EXPECT_EQ(run_small([](HWND) {
                  w16_test_type("x");
                  w16_test_press(VK_ESCAPE);
              }),
              IDCANCEL);
    EXPECT_EQ(g_out.name, "x");
}

TEST(Dialog, TabWalksTheTabStopsAndArrowsTheGroup) {
    // One script per step: each runs once the keys of the one before have been handled.
    static std::vector<int> seen;
    seen.clear();
    g_out = Outcome{};
    auto note = [](HWND) { seen.push_back(GetDlgCtrlID(GetFocus())); };
    // A step records the focus first and sends its keys second, so each recorded value shows where
    // the keys of the step before it led.
    auto then = [note](std::function<void()> keys) {
        return [note, keys](HWND dlg) {
            note(dlg);
            keys();
        };
    };
    auto tab = [] { w16_test_press(VK_TAB); };
    // The first script records nothing: it only leaves the edit. The four steps after it then note
    // the check box, the checked radio button, the list and OK, and the last of their Tabs reaches
    // Cancel.
    w16_test_on_modal([](HWND) { w16_test_press(VK_TAB); });
    for (int i = 0; i < 4; ++i) w16_test_on_modal(then(tab));
    w16_test_on_modal(then([] {
        w16_test_key(VK_SHIFT, TRUE);
        w16_test_press(VK_TAB);
        w16_test_key(VK_SHIFT, FALSE);
    }));
    w16_test_on_modal(then([] {
        // Starting from OK, the four Tabs pass Cancel, the edit and the check box and stop at
        // Small. Right then moves within the group, which Tab does not do.
        for (int i = 0; i < 4; ++i) w16_test_press(VK_TAB);
        w16_test_press(VK_RIGHT);
    }));
    w16_test_on_modal(then([] { w16_test_press(VK_RETURN); }));
    int r = DialogBox(w16_self_instance(), "SMALL", 0, small_proc);
    EXPECT_EQ(r, IDOK);
    // name -> bold -> small (the checked radio) -> list -> OK -> Cancel; back to OK; then round
    // to the radio group, where Right moves to Large and checks it.
    std::vector<int> want = {ID_BOLD, ID_SMALL, ID_LIST, IDOK, IDCANCEL, IDOK, ID_LARGE};
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(g_out.large);
}

TEST(Dialog, EnterOnAFocusedPushButtonPressesThatButton) {
    EXPECT_EQ(run_small([](HWND dlg) {
                  SetFocus(GetDlgItem(dlg, IDCANCEL));
                  // With a nonzero lParam, wParam is the window to focus. Unlike a bare SetFocus,
                  // this message also lets the dialog update its default button.
                  SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, IDCANCEL), TRUE);
                  w16_test_press(VK_RETURN);
              }),
              IDCANCEL);
}

TEST(Dialog, MnemonicsFocusAndClick) {
    EXPECT_EQ(run_small([](HWND) {
                  // Alt is held down around the letter so that it is handled as a mnemonic and not
                  // typed into the edit that has the focus at the start.
                  w16_test_key(VK_MENU, TRUE);
                  w16_test_type("l");
                  w16_test_key(VK_MENU, FALSE);
                  w16_test_key(VK_MENU, TRUE);
                  w16_test_type("n");
                  w16_test_key(VK_MENU, FALSE);
                  w16_test_type("Zed");
                  w16_test_press(VK_RETURN);
              }),
              IDOK);
    EXPECT_TRUE(g_out.large) << "Alt+L clicked Large";
    EXPECT_EQ(g_out.name, "Zed") << "Alt+N went through the label to the edit";
}

TEST(Dialog, HelpersAndDialogUnits) {
    // A modeless dialog returns at once, so it can be examined directly without scripts. It must
    // be destroyed at the end, because no EndDialog call does it.
    HWND dlg = CreateDialog(w16_self_instance(), "SMALL", 0, small_proc);
    ASSERT_NE(dlg, 0);
    SetDlgItemInt(dlg, ID_NAME, (UINT)-42, TRUE);
    BOOL ok = FALSE;
    // The value is 16 bits wide: -42 may come back as 65494, and the cast through SHORT restores
    // the sign.
    EXPECT_EQ((int)(SHORT)GetDlgItemInt(dlg, ID_NAME, &ok, TRUE), -42);
    EXPECT_TRUE(ok);
    SetDlgItemText(dlg, ID_NAME, " 12x");
    GetDlgItemInt(dlg, ID_NAME, &ok, FALSE);
    EXPECT_FALSE(ok) << "text after the number";
    // The largest unsigned 16-bit value is 65535, so 70000 has to be reported as a failed
    // translation.
    SetDlgItemText(dlg, ID_NAME, "70000");
    GetDlgItemInt(dlg, ID_NAME, &ok, FALSE);
    EXPECT_FALSE(ok) << "beyond 16 bits";
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dlg, ID_LIST)), ID_LIST);
    EXPECT_EQ(SendDlgItemMessage(dlg, ID_LIST, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), IDOK);
    // Four horizontal and eight vertical units make one average character cell of the dialog's
    // font, so the mapped rectangle is that cell in pixels.
    RECT r{0, 0, 4, 8};
    MapDialogRect(dlg, &r);
    EXPECT_GT(r.right, 3);
    EXPECT_GT(r.bottom, 8);
    RECT cr;
    GetClientRect(dlg, &cr);
    RECT want{0, 0, 172, 92};
    MapDialogRect(dlg, &want);
    EXPECT_EQ(cr.right, want.right) << "the template gives the client size in dialog units";
    EXPECT_EQ(cr.bottom, want.bottom);
    // Large is the last button of its group, so the next item is the first one, Small, and not the
    // control after the group.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, ID_LARGE), FALSE), GetDlgItem(dlg, ID_SMALL))
        << "the group walk wraps";
    EXPECT_NE(SendMessage(dlg, WM_GETFONT, 0, 0), 0);
    DestroyWindow(dlg);
}

TEST(Dialog, AnUnknownControlClassFailsTheDialogCleanly) {
    size_t windows = top_window_count();
    // A dialog that cannot be created returns -1, which differs from the IDOK and IDCANCEL that
    // small_proc passes to EndDialog.
    EXPECT_EQ(DialogBox(w16_self_instance(), "BADCTL", 0, small_proc), -1);
    EXPECT_EQ(DialogBox(w16_self_instance(), "NOSUCH", 0, small_proc), -1);
    // The template is copied so that the oversized item count does not alter the one shared with
    // other tests.
    W16DLGTEMPLATE broken = k_small_dialog;
    broken.count = 1000;
    EXPECT_EQ(DialogBoxIndirect(w16_self_instance(), &broken, 0, small_proc), -1)
        << "too many items";
    // Equal counts show that a dialog given up halfway, as with the unknown control class, also
    // removed the windows it had already made.
    EXPECT_EQ(top_window_count(), windows) << "nothing of the failed dialog is left";
}

TEST(Dialog, AHostModalLoopNobodyAnswersEndsWithAClearError) {
    try {
        // No script is queued, so no input can ever end this loop. Instead of hanging, the call is
        // expected to throw, and returning normally counts as a failure.
        DialogBox(w16_self_instance(), "SMALL", 0, small_proc);
        ADD_FAILURE() << "the dialog returned";
    } catch (const W16TaskAbort& e) {
        EXPECT_NE(std::string(e.what()).find("none is coming"), std::string::npos) << e.what();
    }
    // The exception leaves through DialogBox, so this checks that the window is destroyed on that
    // path too.
    EXPECT_EQ(FindWindow("#32770", "Options"), 0) << "the dialog was cleaned up";
}

} // namespace
