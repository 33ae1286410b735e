// What windows look like: the small dialog with its controls rendered on the screen and compared
// with its reviewed golden PNG (with a tolerance for font rasterisers), and pixels read back from
// a window with controls. W16_UPDATE_GOLDEN=1 writes the golden file afresh.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <w16/w16.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/testapi.h>
#include "kvgolden.h"
#include "recorder.h"
#include "resources.h"
#include "w16test.h"

namespace {

// These tests pin down how windows are drawn, either by saving a piece of the screen as a PNG and
// comparing it with a golden file, or by reading single pixels back from a window. The dialog
// procedure puts the controls into a fixed state, so the picture does not vary between runs. The
// common dialogs block their caller, so a callback is armed before the call; it takes the picture
// from inside the modal wait and then cancels, which lets the call return.
BOOL plain_proc(HWND h, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        SetDlgItemText(h, ID_NAME, "Orvanel");
        CheckDlgButton(h, ID_BOLD, 1);
        CheckRadioButton(h, ID_SMALL, ID_LARGE, ID_LARGE);
        // The names are added in alphabetical order, so index 1 is Courier whether or not the list
        // box sorts.
        for (const char* s : {"Arial", "Courier", "Times"})
            SendDlgItemMessage(h, ID_LIST, LB_ADDSTRING, 0, (LPARAM)s);
        SendDlgItemMessage(h, ID_LIST, LB_SETCURSEL, 1, 0);
        // FALSE tells the dialog manager to leave the focus alone; a test that needs it somewhere
        // sets it itself.
        return FALSE;
    }
    return FALSE;
}

class Golden : public RecorderTest {};

TEST_F(Golden, TheSmallDialogLooksAsReviewed) {
    HWND dlg = CreateDialog(w16_self_instance(), "SMALL", 0, plain_proc);
    ASSERT_NE(dlg, 0);
    SetWindowPos(dlg, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // The focus shows in the picture, so it is put on a known control before the pump lets the
    // painting happen.
    SetFocus(GetDlgItem(dlg, IDOK));
    rec_pump();
    RECT r;
    GetWindowRect(dlg, &r);
    std::string out = w16test_root() + "/small_dialog.png";
    ASSERT_EQ(w16_save_png_screen(&r, out.c_str()), 0);
    // The comparison answers an empty string for a match, so on a failure the message it returned
    // is printed.
    EXPECT_EQ(kvgolden_compare(out, "platform/user/tests/golden/small_dialog.png"), "");
    DestroyWindow(dlg);
}

TEST_F(Golden, PixelsOfAWindowWithControls) {
    HWND dlg = CreateDialog(w16_self_instance(), "SMALL", 0, plain_proc);
    SetWindowPos(dlg, HWND_TOP, 300, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    rec_pump();
    std::vector<uint32_t> px;
    int w, h;
    ASSERT_TRUE(w16_test_window_pixels(dlg, &px, &w, &h));
    // Turns a point in a control into an index in the dialog's pixels, row by row. For a control
    // 20 right of and 30 below the dialog's corner, at(c, 1, 1) reads px[31 * w + 21]. The point
    // must lie within the dialog, for nothing clips it.
    auto at = [&](HWND c, int dx, int dy) {
        RECT r, d;
        GetWindowRect(c, &r);
        GetWindowRect(dlg, &d);
        return px[(size_t)((r.top - d.top + dy) * w + (r.left - d.left + dx))];
    };
    HWND ok = GetDlgItem(dlg, IDOK);
    RECT br;
    GetClientRect(ok, &br);
    EXPECT_EQ(at(ok, 4, br.bottom / 2), 0xC0C0C0u) << "the push button's face";
    EXPECT_EQ(at(ok, 0, 0), 0xFFFFFFu) << "a rounded corner shows the dialog";
    EXPECT_EQ(at(ok, 1, 1), 0x000000u) << "the default button's heavy frame";
    EXPECT_EQ(at(dlg, 0, 0), 0x000000u) << "the dialog frame's outer line";
    EXPECT_EQ(at(dlg, 2, 2), 0x000080u) << "the modal frame of an active dialog";
    EXPECT_EQ(at(GetDlgItem(dlg, ID_NAME), 0, 0), 0x000000u) << "the edit's border";
    // Used as a row: three pixels below the dialog frame, inside the caption bar.
    int caption = GetSystemMetrics(SM_CXDLGFRAME) + 3;
    EXPECT_EQ(at(dlg, w / 3, caption), 0x000080u) << "the active caption";
    DestroyWindow(dlg);
}

} // namespace

namespace {

// Saves the modal dialog as it first waits for input, then cancels it.
void picture_then_cancel(const char* name, std::string* out) {
    // The callback runs later, inside the modal call, so the string behind out must outlive that
    // call. It stays empty if no dialog ever waits.
    w16_test_on_modal([name, out](HWND dlg) {
        // The picture comes from the screen, so pending painting must be done before it is taken.
        UpdateWindow(dlg);
        RECT r;
        GetWindowRect(dlg, &r);
        *out = w16test_root() + "/" + name + ".png";
        EXPECT_EQ(w16_save_png_screen(&r, out->c_str()), 0);
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
    });
}

TEST_F(Golden, TheCommonDialogsLookAsReviewed) {
    w16test_set_up_printer("C:\\GOLDEN.PDF");
    struct Row {
        const char* name;
        std::function<void()> run;
    } rows[] = {
        {"print_dialog",
         [] {
             PRINTDLG pd{};
             pd.lStructSize = sizeof pd;
             pd.Flags = PD_NOSELECTION | PD_SHOWHELP;
             // 0xFFFF lies outside the range 1 to 9999 set next, so neither field names a real
             // page.
             pd.nFromPage = pd.nToPage = 0xFFFF;
             pd.nMinPage = 1, pd.nMaxPage = 9999, pd.nCopies = 1;
             PrintDlg(&pd);
         }},
        {"print_setup_dialog",
         [] {
             PRINTDLG pd{};
             pd.lStructSize = sizeof pd;
             pd.Flags = PD_PRINTSETUP | PD_SHOWHELP;
             PrintDlg(&pd);
         }},
        {"font_dialog",
         [] {
             LOGFONT lf{};
             lf.lfHeight = -16;
             strcpy(lf.lfFaceName, "Times New Roman");
             CHOOSEFONT cf{};
             cf.lStructSize = sizeof cf;
             cf.lpLogFont = &lf;
             cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_SHOWHELP;
             ChooseFont(&cf);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string out;
        picture_then_cancel(r.name, &out);
        r.run();
        // An empty name means the callback never ran, so there is no picture to compare.
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(
            kvgolden_compare(out, std::string("platform/user/tests/golden/") + r.name + ".png"),
            "");
    }
}

} // namespace
