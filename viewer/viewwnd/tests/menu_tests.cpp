// The view window's menus and dialogs over the document engine and the scripted filter: the
// engine popup of VWM_GETDISPLAYINFO kept in step with the options, menu commands, the context
// menu (the parent first, the engine popup, the general menu without a file), and the dialogs of
// VWM_DODIALOG on a working copy of the window's options inside a modal state.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <w16/impl/testapi.h>
#include <kvview.h>
#include "kvviewtest.h"
#include "w16test.h"

namespace {

class ViewMenus : public ViewTest {
  protected:
    static void SetUpTestSuite() {
        load("VWMENU", {"KV89VW.DLL", "KV89FA.DLL", "KD89WP.DLL"}, {"KS89SCR.DLL"});
    }
    static void TearDownTestSuite() { unload(); }

    DWORD option(WORD id) {
        DWORD v = 0;
        VWOPTIONREC o = {sizeof o, 0, VWOPTID(id), VWOPTREC_WINDOW, &v};
        SendMessage(host.view, VWM_GETOPTION, 0, (LPARAM)&o);
        return v;
    }
    HMENU popup() {
        VWDISPLAYINFO di{};
        di.size = sizeof di;
        SendMessage(host.view, VWM_GETDISPLAYINFO, 0, (LPARAM)&di);
        return di.popup;
    }
    static bool checked(HMENU m, UINT id) {
        return (GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // A right click in the display at (20, 20) of its client area.
    void right_click() {
        POINT pt = {20, 20};
        ClientToScreen(display(), &pt);
        mouse(WM_RBUTTONDOWN, pt.x, pt.y);
        mouse(WM_RBUTTONUP, pt.x, pt.y);
        pump();
    }
    int notes_of(UINT msg) {
        int n = 0;
        for (const ViewNote& v : notes) n += v.msg == msg;
        return n;
    }
};

const char k_doc[] = "type 0\nc Hello menus\np\neof\n";

TEST_F(ViewMenus, ThePopupFollowsMenuCommandsAndOptionChanges) {
    view(k_doc);
    HMENU m = popup();
    ASSERT_NE(m, (HMENU)0);
    EXPECT_EQ(popup(), m) << "built once for the engine";
    EXPECT_TRUE(checked(m, 5002)) << "Normal is the default mode";
    SendMessage(host.view, WM_COMMAND, 5001, 0);
    pump();
    EXPECT_EQ(option(VWOPT_WPDISPLAYMODE), 1u);
    EXPECT_TRUE(checked(m, 5001));
    EXPECT_FALSE(checked(m, 5002));
    EXPECT_EQ(last(VWN_OPTIONCHANGED), (LPARAM)VWOPTID(VWOPT_WPDISPLAYMODE));
    set_option(VWOPT_WPDISPLAYMODE, 3);
    EXPECT_TRUE(checked(m, 5003)) << "an option set by the host moves the mark too";
    EXPECT_EQ(SendMessage(host.view, VWM_MENUCOMMAND, 4000, 0), 0) << "not a menu command";
    EXPECT_EQ(option(VWOPT_WPDISPLAYMODE), 3u);
    // Another command base takes effect for the next popup.
    SendMessage(host.view, VWM_SETCOMMANDBASE, 7000, 0);
    SendMessage(host.view, VWM_MENUCOMMAND, 7002, 0);
    EXPECT_EQ(option(VWOPT_WPDISPLAYMODE), 2u);
    SendMessage(host.view, VWM_SETCOMMANDBASE, 5000, 0);
}

TEST_F(ViewMenus, TheContextMenuAsksTheParentFirstThenTracksThePopup) {
    view(k_doc);
    answer = [](UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == VWN_CONTEXTMENU ? 1 : 0; };
    right_click();
    EXPECT_EQ(notes_of(VWN_CONTEXTMENU), 1);
    answer = nullptr;
    w16_test_answer_popup(5003); // taken by the next menu tracked
    right_click();
    EXPECT_EQ(option(VWOPT_WPDISPLAYMODE), 3u) << "Preview chosen in the popup";
}

TEST_F(ViewMenus, WithoutAFileTheGeneralMenuIsTrackedAndDestroyed) {
    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    EXPECT_EQ(popup(), (HMENU)0);
    // Choosing Display... runs Display Options; Cancel leaves the options.
    bool shown = false;
    w16_test_on_modal([&](HWND dlg) {
        shown = w16_test_dialog_id(dlg) == 1003;
        SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    w16_test_answer_popup(5129);
    right_click();
    EXPECT_TRUE(shown);
}

TEST_F(ViewMenus, OptionDialogsWorkOnACopyKeptByOkInsideAModalState) {
    view(k_doc);
    auto click = [](HWND dlg, int id) {
        SendDlgItemMessage(dlg, id, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendDlgItemMessage(dlg, id, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    };
    set_option(VWOPT_CLIPFORMATS, 1923);
    HWND top = GetParent(host.view);
    bool disabled = false;
    w16_test_on_modal([&](HWND dlg) {
        disabled = !IsWindowEnabled(top);
        click(dlg, 423);
        SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    notes.clear();
    EXPECT_EQ(SendMessage(host.view, VWM_DODIALOG, 0, MAKELONG(LODLG_CLIPBOARDOPTIONS, 8)),
              VWMERR_CANCELLED);
    EXPECT_TRUE(disabled) << "the top-level window is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(top));
    EXPECT_EQ(option(VWOPT_CLIPFORMATS), 1923u) << "Cancel drops the working copy";
    ASSERT_EQ(notes_of(VWN_MODAL), 2);
    w16_test_on_modal([&](HWND dlg) {
        click(dlg, 423);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    notes.clear();
    EXPECT_EQ(SendMessage(host.view, VWM_DODIALOG, 0, MAKELONG(LODLG_CLIPBOARDOPTIONS, 8)), 0);
    EXPECT_EQ(option(VWOPT_CLIPFORMATS), 899u);
    EXPECT_EQ(last(VWN_OPTIONCHANGED), (LPARAM)VWOPTID(VWOPT_CLIPFORMATS)) << "changes applied";
    // The Options popup's Display... runs Display Options through a menu command.
    bool shown = false;
    w16_test_on_modal([&](HWND dlg) {
        shown = w16_test_dialog_id(dlg) == 1003;
        click(dlg, 306);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    SendMessage(host.view, VWM_MENUCOMMAND, 5129, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(option(VWOPT_UNKNOWNTYPE), 4001u);
    EXPECT_EQ(SendMessage(host.view, VWM_DODIALOG, 0, MAKELONG(LODLG_CLIPBOARDOPTIONS, 7)),
              VWMERR_BADARG);
    set_option(VWOPT_UNKNOWNTYPE, VWOPT_UNKNOWNTYPE_DEFAULT);
}

TEST_F(ViewMenus, FindDialogRunsTheEnginesSearch) {
    view("type 0\nc one two three two\np\neof\n");
    w16_test_on_modal([](HWND dlg) {
        SetDlgItemText(dlg, 506, "two");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    // The answer follows the engine's: 0 found, 1 not found.
    EXPECT_EQ(SendMessage(host.view, VWM_FINDDIALOG, 0, 0), 0) << "found from the default record";
    VWFINDREC rec{};
    rec.size = sizeof rec;
    rec.direction = VWFIND_FORWARD;
    rec.case_mode = 1;
    w16_test_on_modal([](HWND dlg) {
        SetDlgItemText(dlg, 506, "TWO");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(SendMessage(host.view, VWM_FINDDIALOG, 0, (LPARAM)&rec), 1) << "case must match";
    EXPECT_STREQ(rec.text, "TWO") << "the record is copied back";
    EXPECT_EQ(rec.length, 3);
    w16_test_on_modal([](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(SendMessage(host.view, VWM_FINDDIALOG, 0, 0), -1);
}

// Control+Shift+right click shows the filter-access library's filter information dialog, a file
// open or not; VWM_DODIALOG does not run it (its request is not one the message serves).
TEST_F(ViewMenus, ControlShiftRightClickShowsTheFilterInformationDialog) {
    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    UINT shown = 0;
    w16_test_on_modal([&](HWND dlg) {
        shown = w16_test_dialog_id(dlg);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    SendMessage(host.view, VWN_CONTEXTMENU, MK_SHIFT | MK_CONTROL, MAKELPARAM(20, 20));
    EXPECT_EQ(shown, 1009u);
    EXPECT_EQ(SendMessage(host.view, VWM_DODIALOG, 0, MAKELONG(LODLG_FILTERLIST, VWDLG_CATEGORY)),
              VWMERR_BADARG);
}

} // namespace
