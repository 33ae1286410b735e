// The Font dialog of COMMDLG, driven as a user would through the test API: a LOGFONT shown and
// handed back with its point size and font type, faces of the screen and of a printer DC, a
// face that does not exist refused, Cancel leaving the LOGFONT alone, the hook and the errors.
#include <gtest/gtest.h>
#include <cstring>
#include <w16/w16.h>
#include <w16/impl/testapi.h>
#include "../../../testing/w16test.h"
#include "dlgdrive.h"

namespace {

// Each test fills a CHOOSEFONT through this struct, queues a script that works the controls by
// their ids, and then calls ChooseFont, which runs the script while the dialog is open. The
// returned LOGFONT, point size and font type are compared with what the script chose. Calls that
// should fail before a dialog appears get no script and are told apart by CommDlgExtendedError.
struct Cf {
    LOGFONT lf{};
    CHOOSEFONT cf{};
    explicit Cf(DWORD flags) {
        cf.lStructSize = sizeof cf;
        // This points into the same object, so a copied Cf would still refer to the LOGFONT of the
        // original.
        cf.lpLogFont = &lf;
        cf.Flags = flags;
    }
};

int screen_dpi() {
    HDC dc = GetDC(0);
    // Font heights depend on the screen's vertical resolution, so the expected values are computed
    // from it instead of being fixed.
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(0, dc);
    return dpi;
}

LPARAM g_init_lparam = 0;
UINT font_hook(HWND, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) g_init_lparam = lp;
    // A nonzero result tells the dialog that the hook has dealt with a message, so everything
    // except WM_INITDIALOG is left to the dialog.
    return msg == WM_INITDIALOG;
}

TEST(FontDialog, ShowsTheLogFontAndHandsTheChoiceBack) {
    Cf a(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_ENABLEHOOK | CF_SHOWHELP);
    a.cf.lpfnHook = font_hook;
    // A negative height gives the character height without internal leading. At 96 dots per inch,
    // 12 points become -16, which the dialog has to turn back into "12".
    a.lf.lfHeight = -MulDiv(12, screen_dpi(), 72);
    a.lf.lfWeight = 700;
    a.lf.lfItalic = 1;
    strcpy(a.lf.lfFaceName, "Arial");
    g_init_lparam = 0;
    w16_test_on_modal([&a](HWND dlg) {
        EXPECT_EQ(g_init_lparam, (LPARAM)&a.cf) << "the hook's WM_INITDIALOG has the CHOOSEFONT";
        EXPECT_EQ(dlg_text(dlg, cmb1), "Arial");
        EXPECT_EQ(dlg_text(dlg, cmb2), "Bold Italic");
        EXPECT_EQ(dlg_text(dlg, cmb3), "12");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, pshHelp)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, chx2))) << "CF_EFFECTS";
        dlg_choose_text(dlg, cmb1, "Courier New");
        // "Regular" clears both the bold weight and the italic flag that the LOGFONT came in with.
        dlg_choose_text(dlg, cmb2, "Regular");
        SetDlgItemText(dlg, cmb3, "9.5");
        CheckDlgButton(dlg, chx2, 1);
        dlg_press(dlg, IDOK);
    });
    ASSERT_TRUE(ChooseFont(&a.cf));
    EXPECT_STREQ(a.lf.lfFaceName, "Courier New");
    // The size is returned in tenths of a point, so the typed "9.5" becomes 95.
    EXPECT_EQ(a.cf.iPointSize, 95);
    EXPECT_EQ(a.lf.lfWeight, 400);
    EXPECT_EQ(a.lf.lfItalic, 0);
    EXPECT_EQ(a.lf.lfUnderline, 1);
    // Because the size is in tenths, the divisor is 720 and not 72. At 96 dots per inch, 95 * 96 /
    // 720 is 12.67, which MulDiv rounds to 13, giving -13.
    EXPECT_EQ(a.lf.lfHeight, -MulDiv(95, screen_dpi(), 720));
    EXPECT_EQ(a.cf.nFontType, (UINT)(REGULAR_FONTTYPE | SCREEN_FONTTYPE));

    // Without CF_INITTOLOGFONTSTRUCT the LOGFONT is output only, and the dialog opens with its own
    // default size of 10.
    Cf plain(CF_SCREENFONTS);
    w16_test_on_modal([](HWND dlg) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, chx1))) << "no effects unless asked";
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, pshHelp)));
        EXPECT_EQ(dlg_text(dlg, cmb3), "10");
        dlg_choose_text(dlg, cmb2, "Bold");
        dlg_press(dlg, IDOK);
    });
    ASSERT_TRUE(ChooseFont(&plain.cf));
    EXPECT_EQ(plain.cf.iPointSize, 100);
    EXPECT_EQ(plain.lf.lfWeight, 700);
    EXPECT_EQ(plain.cf.nFontType, (UINT)(BOLD_FONTTYPE | SCREEN_FONTTYPE));
}

TEST(FontDialog, AFaceThatDoesNotExistIsRefusedAndCancelLeavesTheLogFont) {
    Cf a(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST);
    strcpy(a.lf.lfFaceName, "Times New Roman");
    a.lf.lfHeight = -20;
    LOGFONT before = a.lf;
    size_t boxes = w16_test_message_boxes().size();
    w16_test_on_modal([](HWND dlg) {
        SetDlgItemText(dlg, cmb1, "No Such Face");
        dlg_press(dlg, IDOK);
        EXPECT_TRUE(IsWindow(dlg)) << "the dialog stays";
        // The face is made valid again first, so that the second refusal can only come from the
        // size.
        SetDlgItemText(dlg, cmb1, "Arial");
        SetDlgItemText(dlg, cmb3, "big");
        dlg_press(dlg, IDOK);
        EXPECT_TRUE(IsWindow(dlg)) << "a size that is no number";
        dlg_press(dlg, IDCANCEL);
    });
    EXPECT_FALSE(ChooseFont(&a.cf));
    // ChooseFont returns FALSE for Cancel and for errors alike; a zero extended error identifies
    // Cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // One message box for each refused OK: the unknown face and the size that is not a number.
    EXPECT_EQ(w16_test_message_boxes().size(), boxes + 2);
    EXPECT_EQ(memcmp(&before, &a.lf, sizeof before), 0) << "the LOGFONT is unchanged";
}

TEST(FontDialog, PrinterFacesComeFromTheDcAndErrorsAreReported) {
    w16test_set_up_printer("C:\\FONTS.PDF");
    // An information context is enough to list the printer's fonts. It has to outlive the
    // ChooseFont call and is deleted after it.
    HDC ic = CreateIC("W16PRN", "W16 Page Printer", "C:\\FONTS.PDF", nullptr);
    ASSERT_NE(ic, (HDC)0);
    Cf a(CF_PRINTERFONTS);
    a.cf.hDC = ic;
    w16_test_on_modal([](HWND dlg) {
        EXPECT_GT(SendDlgItemMessage(dlg, cmb1, CB_GETCOUNT, 0, 0), 10);
        EXPECT_NE(
            SendDlgItemMessage(dlg, cmb1, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Courier New"),
            CB_ERR);
        dlg_press(dlg, IDOK);
    });
    ASSERT_TRUE(ChooseFont(&a.cf));
    // Masked, because nFontType may carry other bits beside the printer one.
    EXPECT_EQ(a.cf.nFontType & PRINTER_FONTTYPE, (UINT)PRINTER_FONTTYPE);
    DeleteDC(ic);

    // The hDC is left at zero, so there is no device to take printer faces from and the call fails
    // without needing a script.
    Cf no_dc(CF_PRINTERFONTS);
    EXPECT_FALSE(ChooseFont(&no_dc.cf));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CFERR_NOFONTS) << "printer faces without a DC";
    Cf wrong(CF_SCREENFONTS);
    // The structure size is checked up front; a wrong value gives its own error code, distinct
    // from the missing fonts above.
    wrong.cf.lStructSize = 40;
    EXPECT_FALSE(ChooseFont(&wrong.cf));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
}

} // namespace
