// The dialogs KV89LO runs: requests it does not serve, the Font dialog over a font request (style
// kept or dropped, a 40-byte face cut to what a LOGFONT holds, Cancel leaving it), the Print
// dialog on the library's template with Setup... and Help from any depth reaching the parent,
// VWOPT_UIFLAGS hiding Help, and the printing progress dialog's page text and abort flag.
#include <gtest/gtest.h>
#include <cstring>
#include <kvdeproto.h>
#include <kvlocal.h>
#include <kvview.h>
#include <w16/impl/testapi.h>
#include "w16test.h"

namespace {

// What get_option answers for VWOPT_UIFLAGS. The tests set it before a dialog opens; 1 hides Help.
DWORD g_ui_flags = 0;
// The lParam of each VWN_HELP the parent window received, in order of arrival.
std::vector<LPARAM> g_helps;

// Serves as both callbacks given to LOINIT. It answers 0 for any other option and leaves the value
// untouched.
LONG get_option(DWORD_PTR, DWORD id, DWORD, LPVOID value) {
    if (id != VWOPTID(VWOPT_UIFLAGS)) return 0;
    *(DWORD*)value = g_ui_flags;
    return 1;
}

LRESULT parent_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == VWN_HELP) g_helps.push_back(lp);
    return DefWindowProc(h, msg, wp, lp);
}

// Each test runs between its own LOINIT and LODEINIT with a fresh parent window, and the shared
// globals are reset so that no help request or flag carries over.
class LoDialogs : public testing::Test {
  protected:
    HWND parent = 0;
    void SetUp() override {
        static const LOOPTIONCALLBACKS cb = {get_option, get_option};
        LOINIT(&cb);
        WNDCLASS wc{};
        wc.lpfnWndProc = parent_proc;
        wc.hInstance = w16_self_instance();
        wc.lpszClassName = "LODLGPARENT";
        // The result is not checked: from the second test on the class exists already, and the
        // window can be made from it.
        RegisterClass(&wc);
        parent = CreateWindow("LODLGPARENT", "", WS_OVERLAPPED, 0, 0, 200, 100, 0, 0,
                              w16_self_instance(), nullptr);
        g_helps.clear();
        g_ui_flags = 0;
        w16test_set_up_printer("C:\\LODLG.PDF");
    }
    void TearDown() override {
        DestroyWindow(parent);
        LODEINIT();
    }
};

// Sends the click notification straight to the dialog procedure, in the 16-bit layout with handle
// and code packed in lParam. The button itself sees no click, so an automatic check box would not
// toggle.
void press(HWND dlg, int id) {
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(GetDlgItem(dlg, id), BN_CLICKED));
}

TEST_F(LoDialogs, RequestsOfAnotherKindAreNotServed) {
    // The low word names the dialog and the high word is 8 in the requests that are served. Here a
    // 5, a dialog that LOCREATEDIALOG makes instead, and an unknown number are turned down.
    EXPECT_EQ(LODLG_NOTOURS, LODODIALOG(MAKELONG(LODLG_FONT, 5), parent, nullptr));
    EXPECT_EQ(LODLG_NOTOURS, LODODIALOG(MAKELONG(LODLG_PRINTABORT, 8), parent, nullptr));
    EXPECT_EQ(LODLG_NOTOURS, LODODIALOG(MAKELONG(15013, 8), parent, nullptr));
    // Starts as a non-null value so that the clearing to 0 can be seen.
    HWND out = (HWND)1;
    EXPECT_EQ(LODLG_NOTOURS, LOCREATEDIALOG(MAKELONG(LODLG_PRINT, 8), parent, nullptr, &out));
    EXPECT_EQ(out, (HWND)0);
}

TEST_F(LoDialogs, FontDialogEditsTheRequestWithOrWithoutStyle) {
    VWFONTREQ req{};
    strcpy(req.face, "Arial");
    req.size = 24; // 12 points
    req.style = VWFONT_BOLD;
    req.attrs = 0x10;
    LOFONTPARAM p{0, &req, 0, 1};
    g_ui_flags = 1;
    // The callback must be queued before LODODIALOG, which does not return until the dialog has
    // ended.
    w16_test_on_modal([](HWND dlg) {
        char t[64];
        GetDlgItemText(dlg, cmb2, t, sizeof t);
        EXPECT_STREQ(t, "Bold");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, cmb2)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, pshHelp))) << "VWOPT_UIFLAGS 1";
        SetDlgItemText(dlg, cmb3, "9");
        press(dlg, IDOK);
    });
    ASSERT_EQ(LODLG_DONE, LODODIALOG(MAKELONG(LODLG_FONT, 8), parent, &p));
    // Sizes are in half points: the 9 typed above comes back as 18.
    EXPECT_EQ(req.size, 18);
    EXPECT_EQ(req.style, VWFONT_BOLD);
    EXPECT_EQ(req.attrs, 0) << "the character-set word is cleared";

    g_ui_flags = 0;
    // Without the style the box is disabled and shows Regular, and OK clears the bold bit left
    // from the first run.
    p.use_style = 0;
    w16_test_on_modal([](HWND dlg) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, cmb2))) << "use-style 0";
        char t[64];
        GetDlgItemText(dlg, cmb2, t, sizeof t);
        EXPECT_STREQ(t, "Regular");
        press(dlg, pshHelp);
        press(dlg, IDOK);
    });
    ASSERT_EQ(LODLG_DONE, LODODIALOG(MAKELONG(LODLG_FONT, 8), parent, &p));
    EXPECT_EQ(req.style, 0);
    ASSERT_EQ(g_helps.size(), 1u);
    EXPECT_EQ(g_helps[0], MAKELONG(LODLG_FONT, 8));
}

TEST_F(LoDialogs, AFortyByteFaceIsCutToALogFontsAndCancelLeavesTheRequest) {
    VWFONTREQ req;
    memset(req.face, 'A', sizeof req.face); // no zero byte at all
    req.size = 20;
    req.style = 0;
    req.attrs = 0;
    VWFONTREQ before = req;
    LOFONTPARAM p{0, &req, 0, 1};
    w16_test_on_modal([](HWND dlg) {
        // LF_FACESIZE counts the closing zero byte, so 31 of the 40 characters remain.
        EXPECT_EQ(GetWindowTextLength(GetDlgItem(dlg, cmb1)), LF_FACESIZE - 1);
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(LODLG_ENDED, LODODIALOG(MAKELONG(LODLG_FONT, 8), parent, &p));
    EXPECT_EQ(memcmp(&before, &req, sizeof req), 0);
}

TEST_F(LoDialogs, PrintDialogOnTheLibrarysTemplateWithHelpFromAnyDepth) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = parent;
    pd.Flags = PD_SHOWHELP;
    pd.nFromPage = pd.nToPage = 0xFFFF;
    pd.nMinPage = 1, pd.nMaxPage = 9999, pd.nCopies = 1;
    LOPRINTPARAM p{&pd, nullptr, 0, nullptr};
    // Three callbacks for three dialogs in turn: Print, the Setup it opens, and Print again once
    // Setup is cancelled.
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(w16_test_dialog_id(dlg), 1001u);
        press(dlg, pshHelp);
        press(dlg, psh1);
    });
    w16_test_on_modal([](HWND setup) {
        press(setup, pshHelp);
        press(setup, IDCANCEL);
    });
    w16_test_on_modal([](HWND dlg) { press(dlg, IDCANCEL); });
    EXPECT_EQ(LODLG_ENDED, LODODIALOG(MAKELONG(LODLG_PRINT, 8), parent, &p));
    std::vector<LPARAM> want = {MAKELONG(LODLG_PRINT, 8), MAKELONG(LODLG_PRINTSETUP, 8)};
    EXPECT_EQ(g_helps, want) << "Print Setup's help passed on by the Print dialog";
    // The library changes the caller's PRINTDLG: it stores the address of p and adds its hook and
    // template flags.
    EXPECT_EQ(pd.lCustData, (LPARAM)&p);
    EXPECT_EQ(pd.Flags & (PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_ENABLEPRINTTEMPLATE),
              (DWORD)(PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_ENABLEPRINTTEMPLATE));

    PRINTDLG setup{};
    setup.lStructSize = sizeof setup;
    setup.hwndOwner = parent;
    setup.Flags = PD_SHOWHELP;
    LOPRINTPARAM sp{&setup, nullptr, 0, nullptr};
    g_ui_flags = 1;
    w16_test_on_modal([](HWND dlg) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, pshHelp)));
        press(dlg, IDOK);
    });
    EXPECT_EQ(LODLG_DONE, LODODIALOG(MAKELONG(LODLG_PRINTSETUP, 8), parent, &sp));
    EXPECT_NE(setup.hDevNames, (HGLOBAL)0);
    // The handles that OK returned belong to the caller.
    GlobalFree(setup.hDevNames);
    GlobalFree(setup.hDevMode);
}

TEST_F(LoDialogs, ProgressDialogShowsThePageAndTakesTheUsersCancel) {
    LOPRINTABORTPARAM p;
    memset(p.file, 'F', sizeof p.file); // a name without its zero byte
    strcpy(p.device, "W16 Page Printer");
    strcpy(p.port, "C:\\LODLG.PDF");
    HWND dlg = 0;
    ASSERT_EQ(LODLG_DONE, LOCREATEDIALOG(MAKELONG(LODLG_PRINTABORT, 8), parent, &p, &dlg));
    ASSERT_NE(dlg, (HWND)0);
    char t[300];
    GetDlgItemText(dlg, 202, t, sizeof t);
    EXPECT_EQ(strlen(t), sizeof p.file) << "bounded by its field";
    GetDlgItemText(dlg, 204, t, sizeof t);
    EXPECT_STREQ(t, "W16 Page Printer");
    // Page 3 in the low word and copy 2 in the high word.
    SendMessage(dlg, VWPD_SETPAGE, 0, 3 + 2 * 65536);
    GetDlgItemText(dlg, 201, t, sizeof t);
    EXPECT_STREQ(t, "Printing page 3 of") << "the copy is not shown";
    // Neither 0 nor 1, so the query must have written the answer.
    WORD flag = 7;
    SendMessage(dlg, VWPD_QUERYABORT, 0, (LPARAM)&flag);
    EXPECT_EQ(flag, 0);
    // 101 is the Cancel button of template 1000. It raises the flag, and the caller, who polls it,
    // destroys the window.
    SendMessage(dlg, WM_COMMAND, 101, 0);
    SendMessage(dlg, VWPD_QUERYABORT, 0, (LPARAM)&flag);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(IsWindow(dlg)) << "it never closes itself";
    DestroyWindow(dlg);
}

} // namespace
