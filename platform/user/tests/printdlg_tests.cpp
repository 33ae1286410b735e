// The Print and Print Setup dialogs of COMMDLG, driven as a user would through the test API: the
// default printer without a window, the fields the flags set up and the flags OK hands back,
// page and copy checks, Cancel putting the caller's blocks back, Setup... nesting, the caller's
// hooks and template, the printers of WIN.INI and the errors CommDlgExtendedError reports.
#include <gtest/gtest.h>
#include <cstring>
#include <w16/w16.h>
#include <w16/impl/testapi.h>
#include "../../../testing/w16test.h"
#include "dlgdrive.h"

namespace {

// The strings are copies, so they stay valid after the block is unlocked or freed. flags holds
// wDefault, where DN_DEFAULTPRN marks the default printer.
struct Names {
    std::string driver, device, port;
    WORD flags = 0;
};

// The offsets in DEVNAMES count from the start of the block, so each string is found by adding its
// offset to p. A null handle or a failed lock gives empty names, which makes a comparison fail
// instead of crashing. The handle stays with the caller.
Names names_of(HGLOBAL h) {
    Names n;
    const char* p = h ? (const char*)GlobalLock(h) : nullptr;
    if (!p) return n;
    DEVNAMES dn;
    memcpy(&dn, p, sizeof dn);
    n = Names{p + dn.wDriverOffset, p + dn.wDeviceOffset, p + dn.wOutputOffset, dn.wDefault};
    GlobalUnlock(h);
    return n;
}

// Works on a copy, so the block is unlocked again before the caller looks at it. Without a block
// every field is zero.
DEVMODE devmode_of(HGLOBAL h) {
    DEVMODE dm{};
    const void* p = h ? GlobalLock(h) : nullptr;
    if (p) memcpy(&dm, p, sizeof dm);
    if (p) GlobalUnlock(h);
    return dm;
}

// Builds the block a program would hand to PrintDlg: the four WORDs of DEVNAMES, 8 bytes, then the
// three strings with their nulls. "W16PRN", "W16 Page Printer" and "C:\PD.PDF" take 7, 17 and 10
// bytes, so the offsets are 8, 15 and 32 and the block needs 42. The caller owns the handle; here
// Pd frees it.
HGLOBAL make_names(const char* driver, const char* device, const char* port, WORD flags) {
    size_t a = strlen(driver) + 1, b = strlen(device) + 1, c = strlen(port) + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)(sizeof(DEVNAMES) + a + b + c));
    char* p = (char*)GlobalLock(h);
    DEVNAMES dn{8, (WORD)(8 + a), (WORD)(8 + a + b), flags};
    memcpy(p, &dn, sizeof dn);
    memcpy(p + 8, driver, a);
    memcpy(p + 8 + a, device, b);
    memcpy(p + 8 + a + b, port, c);
    GlobalUnlock(h);
    return h;
}

struct Pd {
    PRINTDLG pd{};
    explicit Pd(DWORD flags = 0) {
        pd.lStructSize = sizeof pd;
        pd.Flags = flags;
        // 0xFFFF means no page given, which the dialog shows as empty fields; 0 would be taken as
        // a page number.
        pd.nFromPage = pd.nToPage = 0xFFFF;
        pd.nMinPage = 1;
        pd.nMaxPage = 9999;
        pd.nCopies = 1;
    }
    // Frees whatever the structure holds at the end, whether the test put it there or PrintDlg
    // did. A test must therefore not free these handles itself, and a Pd must not be copied.
    ~Pd() {
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        if (pd.hDC) DeleteDC(pd.hDC);
    }
};

class PrintDialog : public testing::Test {
  protected:
    void SetUp() override {
        w16test_set_up_printer("C:\\PD.PDF");
        // A line in the devices section names the driver and the port, separated by a comma. This
        // gives the tests a second printer that is not the default; TearDown removes the line by
        // writing null.
        WriteProfileString("devices", "Other Printer", "W16PRN,C:\\OTHER.PDF");
    }
    void TearDown() override { WriteProfileString("devices", "Other Printer", nullptr); }
};

TEST_F(PrintDialog, ReturnDefaultAnswersTheDefaultPrinterWithoutAWindow) {
    Pd a(PD_RETURNDEFAULT);
    ASSERT_TRUE(PrintDlg(&a.pd));
    Names n = names_of(a.pd.hDevNames);
    EXPECT_EQ(n.device, "W16 Page Printer");
    EXPECT_EQ(n.driver, "W16PRN");
    EXPECT_EQ(n.port, "C:\\PD.PDF");
    EXPECT_EQ(n.flags, DN_DEFAULTPRN);
    DEVMODE dm = devmode_of(a.pd.hDevMode);
    EXPECT_STREQ(dm.dmDeviceName, "W16 Page Printer");
    EXPECT_EQ(dm.dmSize, sizeof(DEVMODE));
    EXPECT_EQ(w16_test_modal_window(), (HWND)0);

    Pd given(PD_RETURNDEFAULT);
    // PD_RETURNDEFAULT asks for new blocks, so both handles must be zero on entry. Even names that
    // match the default printer are refused.
    given.pd.hDevNames = make_names("W16PRN", "W16 Page Printer", "C:\\PD.PDF", 0);
    EXPECT_FALSE(PrintDlg(&given.pd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)PDERR_RETDEFFAILURE) << "blocks handed in";

    // Without this entry WIN.INI names no default printer, although both printers are still listed
    // under devices.
    WriteProfileString("windows", "device", nullptr);
    Pd none(PD_RETURNDEFAULT);
    EXPECT_FALSE(PrintDlg(&none.pd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)PDERR_NODEFAULTPRN);
    EXPECT_EQ(none.pd.hDevNames, (HGLOBAL)0);

    PRINTDLG small{};
    // A size that does not match the structure is refused before anything else is looked at. No Pd
    // is needed, as there is nothing to free.
    small.lStructSize = 52;
    EXPECT_FALSE(PrintDlg(&small));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
}

TEST_F(PrintDialog, DevNamesOfAnUnknownOrNoLongerDefaultPrinterFail) {
    struct Row {
        const char* name;
        const char* device;
        WORD flags;
        DWORD error;
    } rows[] = {
        {"printer_not_in_win_ini", "Gone Printer", 0, PDERR_PRINTERNOTFOUND},
        {"default_flag_on_another_printer", "Other Printer", DN_DEFAULTPRN, PDERR_DEFAULTDIFFERENT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Pd a;
        a.pd.hDevNames = make_names("W16PRN", r.device, "C:\\X.PDF", r.flags);
        // No handler is queued for a dialog, because the names are checked before a window is
        // made. The second row's printer exists, but its flag claims to be the default while
        // WIN.INI names another.
        EXPECT_FALSE(PrintDlg(&a.pd));
        EXPECT_EQ(CommDlgExtendedError(), r.error);
        EXPECT_EQ(w16_test_modal_window(), (HWND)0) << "no dialog was shown";
    }
    Pd cut;
    cut.pd.hDevNames = GlobalAlloc(GMEM_MOVEABLE, 12);
    char* p = (char*)GlobalLock(cut.pd.hDevNames);
    DEVNAMES dn{8, 8, 60000, 0}; // an output name far past the block
    memcpy(p, &dn, sizeof dn);
    // The 12 bytes are filled exactly: 8 for the header and 4 for "ABC" with its null. Driver and
    // device both point at that string, and the output offset alone leaves the block.
    memcpy(p + 8, "ABC", 4);
    GlobalUnlock(cut.pd.hDevNames);
    EXPECT_FALSE(PrintDlg(&cut.pd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)PDERR_PRINTERNOTFOUND) << "a damaged DEVNAMES";
}

TEST_F(PrintDialog, FlagsSetUpTheFieldsAndOkHandsTheChoicesBack) {
    Pd a(PD_NOSELECTION | PD_DISABLEPRINTTOFILE | PD_SHOWHELP | PD_COLLATE | PD_RETURNIC);
    a.pd.nCopies = 3;
    // PrintDlg does not return until the dialog closes, so what the user does must be queued
    // before the call. A handler has to end by closing its dialog or opening another, or the test
    // would hang.
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(dlg_text(dlg, stc1), "Default Printer (W16 Page Printer on C:\\PD.PDF)");
        EXPECT_TRUE(IsDlgButtonChecked(dlg, rad1));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, rad2))) << "PD_NOSELECTION";
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, rad3)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, chx1))) << "PD_DISABLEPRINTTOFILE";
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, pshHelp))) << "PD_SHOWHELP";
        EXPECT_TRUE(IsDlgButtonChecked(dlg, chx2)) << "PD_COLLATE";
        EXPECT_EQ(dlg_text(dlg, edt3), "3");
        EXPECT_EQ(dlg_text(dlg, edt1), "") << "from page 0xFFFF shows nothing";
        EXPECT_EQ(dlg_text(dlg, cmb1), "300 dpi");
        SetDlgItemText(dlg, edt1, "2");
        EXPECT_TRUE(IsDlgButtonChecked(dlg, rad3)) << "typing a page chooses the page range";
        SetDlgItemText(dlg, edt2, "5");
        SetDlgItemText(dlg, edt3, "2");
        // The box was checked from PD_COLLATE on entry. Clearing it here shows that the flag is
        // also taken away on OK, and not just added.
        CheckDlgButton(dlg, chx2, 0);
        dlg_choose(dlg, cmb1, 2); // 150 dpi
        dlg_press(dlg, IDOK);
    });
    ASSERT_TRUE(PrintDlg(&a.pd));
    // The mask covers the flags the choices decide. Typing a page picked the range, so PD_PAGENUMS
    // is set and the other two must be clear.
    EXPECT_EQ(a.pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE), (DWORD)PD_PAGENUMS);
    EXPECT_EQ(a.pd.nFromPage, 2u);
    EXPECT_EQ(a.pd.nToPage, 5u);
    EXPECT_EQ(a.pd.nCopies, 2u);
    EXPECT_EQ(devmode_of(a.pd.hDevMode).dmPrintQuality, 150);
    ASSERT_NE(a.pd.hDC, (HDC)0) << "PD_RETURNIC";
    EXPECT_EQ(GetDeviceCaps(a.pd.hDC, LOGPIXELSY), 150) << "the IC of the quality chosen";

    Pd b(PD_SELECTION | PD_NOPAGENUMS);
    w16_test_on_modal([](HWND dlg) {
        EXPECT_TRUE(IsDlgButtonChecked(dlg, rad2));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, rad3))) << "PD_NOPAGENUMS";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, edt1)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, pshHelp))) << "Help only with PD_SHOWHELP";
        // Enter stands for the default button, so this leaves through OK as a mouse click would.
        w16_test_press(VK_RETURN);
    });
    ASSERT_TRUE(PrintDlg(&b.pd));
    EXPECT_EQ(b.pd.Flags & (PD_PAGENUMS | PD_SELECTION), (DWORD)PD_SELECTION);
    EXPECT_EQ(b.pd.hDC, (HDC)0) << "no DC unless asked";
}

TEST_F(PrintDialog, PagesOrCopiesOutOfRangeAreRefusedAndTheDialogStays) {
    struct Row {
        const char* name;
        const char *from, *to, *copies;
    } rows[] = {
        {"page_below_minimum", "0", "4", "1"}, {"last_before_first", "5", "2", "1"},
        {"page_past_maximum", "12", "", "1"},  {"copies_zero", "", "", "0"},
        {"copies_not_a_number", "", "", "x"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Pd a;
        // With pages 1 to 10 allowed, "0" and "12" fall outside, while 5 to 2 is within the limits
        // but runs backwards.
        a.pd.nMaxPage = 10;
        size_t boxes = w16_test_message_boxes().size();
        w16_test_on_modal([&r](HWND dlg) {
            // An empty string leaves a page field as the dialog set it up, so a row changes just
            // what it tests. The copies are written for every row.
            if (*r.from) SetDlgItemText(dlg, edt1, r.from);
            if (*r.to) SetDlgItemText(dlg, edt2, r.to);
            SetDlgItemText(dlg, edt3, r.copies);
            dlg_press(dlg, IDOK);
            EXPECT_TRUE(IsWindow(dlg)) << "the dialog stays";
            // The refused OK leaves the dialog running, so Cancel is needed for PrintDlg to
            // return. That is also why it answers FALSE with error 0: a cancel is not an error.
            dlg_press(dlg, IDCANCEL);
        });
        EXPECT_FALSE(PrintDlg(&a.pd));
        EXPECT_EQ(w16_test_message_boxes().size(), boxes + 1);
        EXPECT_EQ(CommDlgExtendedError(), 0u);
    }
}

TEST_F(PrintDialog, CancelPutsTheCallersBlocksBack) {
    Pd a;
    a.pd.hDevNames = make_names("W16PRN", "W16 Page Printer", "C:\\PD.PDF", 0);
    // The three handlers are used in order, one each time a dialog waits for input: the print
    // dialog, the setup dialog it opens, and the print dialog again once setup has closed.
    w16_test_on_modal([](HWND dlg) { dlg_press(dlg, psh1); });
    w16_test_on_modal([](HWND setup) {
        CheckRadioButton(setup, rad3, rad4, rad4);
        dlg_choose(setup, cmb1, 1); // Other Printer
        dlg_press(setup, IDOK);
    });
    w16_test_on_modal([](HWND dlg) {
        // Setup's OK has already changed the printer shown here, so Cancel has something to undo.
        // A printer chosen by name is shown without the "Default Printer" wording.
        EXPECT_EQ(dlg_text(dlg, stc1), "Other Printer on C:\\OTHER.PDF");
        dlg_press(dlg, IDCANCEL);
    });
    EXPECT_FALSE(PrintDlg(&a.pd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(names_of(a.pd.hDevNames).device, "W16 Page Printer") << "the caller's names";
    // hDevMode was zero on entry and must be zero again, or the caller would be left with a handle
    // to a freed block.
    EXPECT_EQ(a.pd.hDevMode, (HGLOBAL)0) << "the DEVMODE the dialog made is freed";
}

TEST_F(PrintDialog, SetupNestsAndItsChoiceReachesTheCaller) {
    Pd a;
    w16_test_on_modal([](HWND dlg) { dlg_press(dlg, psh1); });
    w16_test_on_modal([](HWND setup) {
        EXPECT_EQ(dlg_text(setup, stc1), "(currently W16 Page Printer on C:\\PD.PDF)");
        // The control ids mean other things here than in the print dialog: rad1 and rad2 are
        // portrait and landscape, rad3 and rad4 the default and a specific printer.
        EXPECT_TRUE(IsDlgButtonChecked(setup, rad3));
        EXPECT_TRUE(IsDlgButtonChecked(setup, rad1)) << "portrait";
        dlg_choose(setup, cmb1, 1);
        EXPECT_TRUE(IsDlgButtonChecked(setup, rad4)) << "choosing a printer makes it specific";
        dlg_press(setup, rad2);
        dlg_choose(setup, cmb2, 2); // A4
        dlg_press(setup, IDOK);
    });
    w16_test_on_modal([](HWND dlg) { dlg_press(dlg, IDOK); });
    ASSERT_TRUE(PrintDlg(&a.pd));
    Names n = names_of(a.pd.hDevNames);
    EXPECT_EQ(n.device, "Other Printer");
    EXPECT_EQ(n.port, "C:\\OTHER.PDF");
    EXPECT_EQ(n.flags, 0) << "a specific printer";
    DEVMODE dm = devmode_of(a.pd.hDevMode);
    EXPECT_STREQ(dm.dmDeviceName, "Other Printer");
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);

    // Print Setup alone, back to the default printer, with an IC of the choice.
    Pd b(PD_PRINTSETUP | PD_RETURNIC);
    // Starting from names without DN_DEFAULTPRN makes the dialog open on the specific printer, so
    // going back to the default is a real change.
    b.pd.hDevNames = make_names("W16PRN", "Other Printer", "C:\\OTHER.PDF", 0);
    w16_test_on_modal([](HWND setup) {
        EXPECT_TRUE(IsDlgButtonChecked(setup, rad4));
        dlg_press(setup, rad3);
        dlg_press(setup, rad2);
        dlg_press(setup, IDOK);
    });
    ASSERT_TRUE(PrintDlg(&b.pd));
    EXPECT_EQ(names_of(b.pd.hDevNames).device, "W16 Page Printer");
    EXPECT_EQ(names_of(b.pd.hDevNames).flags, DN_DEFAULTPRN);
    ASSERT_NE(b.pd.hDC, (HDC)0);
    // The width exceeds the height just when the orientation chosen in the dialog has reached the
    // IC.
    EXPECT_GT(GetDeviceCaps(b.pd.hDC, HORZRES), GetDeviceCaps(b.pd.hDC, VERTRES)) << "landscape";
}

struct HookLog {
    int print_inits = 0, setup_inits = 0;
    LPARAM init_lparam = 0;
    HGLOBAL names_seen = 0;
    std::string device_seen;
};
// The hooks are plain functions and cannot capture anything, so they report through these globals.
// The test resets the log and sets g_hooked_pd before it calls PrintDlg.
HookLog g_hooks;
PRINTDLG* g_hooked_pd = nullptr;

// TRUE for WM_COMMAND marks the button as handled by the caller, and FALSE leaves every other
// message to the dialog. On psh2 it reads the names straight from the caller's PRINTDLG, which
// shows that they are current while the dialog is still open.
UINT print_hook(HWND, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        ++g_hooks.print_inits;
        g_hooks.init_lparam = lp;
        return TRUE;
    }
    if (msg == WM_COMMAND && wp == psh2) {
        // The caller's own button: the blocks hold the printer chosen so far.
        g_hooks.device_seen = names_of(g_hooked_pd->hDevNames).device;
        return TRUE;
    }
    return FALSE;
}

UINT setup_hook(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
    if (msg != WM_INITDIALOG) return FALSE;
    ++g_hooks.setup_inits;
    g_hooks.init_lparam = lp;
    // PD_SHOWHELP would show this button, so finding it hidden proves that the hook ran after the
    // dialog had set up its controls.
    ShowWindow(GetDlgItem(dlg, pshHelp), SW_HIDE);
    return TRUE;
}

TEST_F(PrintDialog, HooksAndTheCallersTemplateRun) {
    g_hooks = HookLog{};
    Pd a(PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_ENABLEPRINTTEMPLATE | PD_SHOWHELP);
    a.pd.hInstance = w16_self_instance();
    a.pd.lpPrintTemplateName = MAKEINTRESOURCE(1001);
    a.pd.lpfnPrintHook = print_hook;
    a.pd.lpfnSetupHook = setup_hook;
    g_hooked_pd = &a.pd;
    w16_test_on_modal([&a](HWND dlg) {
        // The hook has had its WM_INITDIALOG by the time the dialog waits for the user, so the log
        // can be checked here.
        EXPECT_EQ(g_hooks.print_inits, 1);
        EXPECT_EQ(g_hooks.init_lparam, (LPARAM)&a.pd)
            << "the hook's WM_INITDIALOG has the PRINTDLG";
        EXPECT_EQ(w16_test_dialog_id(dlg), 1001u) << "the caller's template";
        // The dialog has to work without this control, and the choices below still go through to
        // OK.
        EXPECT_EQ(GetDlgItem(dlg, cmb1), (HWND)0) << "the caller's template has no quality list";
        dlg_press(dlg, psh1);
    });
    w16_test_on_modal([](HWND setup) {
        EXPECT_EQ(g_hooks.setup_inits, 1);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(setup, pshHelp))) << "hidden by the setup hook";
        dlg_choose(setup, cmb1, 1);
        dlg_press(setup, IDOK);
    });
    w16_test_on_modal([](HWND dlg) {
        // The button exists in the caller's template alone. It is pressed after setup has closed,
        // so the hook must see the printer chosen there and not the one the dialog started with.
        dlg_press(dlg, psh2);
        EXPECT_EQ(g_hooks.device_seen, "Other Printer");
        dlg_press(dlg, IDOK);
    });
    ASSERT_TRUE(PrintDlg(&a.pd));
    EXPECT_EQ(names_of(a.pd.hDevNames).device, "Other Printer");

    Pd missing(PD_ENABLEPRINTTEMPLATE);
    missing.pd.hInstance = w16_self_instance();
    // No template has this number, so the call fails before a dialog appears and no handler is
    // queued.
    missing.pd.lpPrintTemplateName = MAKEINTRESOURCE(1999);
    EXPECT_FALSE(PrintDlg(&missing.pd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_FINDRESFAILURE);
}

UINT g_help_msg = 0;
int g_help_count = 0;

LRESULT owner_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // g_help_msg is 0 until the test registers the message, and without the first check a message
    // numbered 0 would count as help.
    if (msg && msg == g_help_msg) ++g_help_count;
    return DefWindowProc(h, msg, wp, lp);
}

TEST_F(PrintDialog, HelpTellsTheOwner) {
    // Registering the same string gives the same number everywhere, which is how the dialog and
    // its owner agree on the message.
    g_help_msg = RegisterWindowMessage(HELPMSGSTRING);
    WNDCLASS wc{};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = "PDOWNER";
    RegisterClass(&wc);
    HWND owner = CreateWindow("PDOWNER", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                              w16_self_instance(), nullptr);
    g_help_count = 0;
    Pd a(PD_SHOWHELP);
    a.pd.hwndOwner = owner;
    w16_test_on_modal([](HWND dlg) {
        // Help leaves the dialog open, so Cancel must follow to end it; the FALSE below comes from
        // that Cancel.
        dlg_press(dlg, pshHelp);
        dlg_press(dlg, IDCANCEL);
    });
    EXPECT_FALSE(PrintDlg(&a.pd));
    EXPECT_EQ(g_help_count, 1);
    DestroyWindow(owner);
}

} // namespace
