// The spin button as a dialog editor meets it: the control information block, the text of a
// style's flags cut to the buffer (and 0 for a buffer too small), and the style dialog that
// edits the editor's style block: its start from the block, OK refused for a range text that
// does not parse or an id the editor does not know, the warning for a position outside the
// range, the high word of the style kept, and Cancel leaving the block as it was.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <kvlocal.h>
#include <kvmus.h>
#include <w16/impl/testapi.h>
#include "w16test.h"

namespace {

void press(HWND dlg, int id) {
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(GetDlgItem(dlg, id), BN_CLICKED));
}

// The editor's routines: "IDC_SPIN" is id 601, any other text no id.
DWORD str_to_id(LPSTR text) {
    return strcmp(text, "IDC_SPIN") == 0 ? MAKELONG(1, 601) : 0;
}
WORD id_to_str(WORD id, LPSTR text, WORD size) {
    std::string s = id == 601 ? "IDC_SPIN" : std::to_string(id);
    lstrcpyn(text, s.c_str(), size);
    return (WORD)lstrlen(text);
}

class LoSpinStyle : public testing::Test {
  protected:
    HGLOBAL block = 0;
    void SetUp() override {
        LOINIT(nullptr);
        block = GlobalAlloc(GHND, sizeof(CTLSTYLE));
        CTLSTYLE* cs = (CTLSTYLE*)GlobalLock(block);
        cs->wId = 601;
        cs->dwStyle = WS_CHILD | WS_VISIBLE | MSS_VERTICAL | MSS_NOPEGSCROLL;
        strcpy(cs->szClass, KVXMUS_CLASS);
        strcpy(cs->szTitle, "10,20,15");
        GlobalUnlock(block);
    }
    void TearDown() override {
        GlobalFree(block);
        LODEINIT();
    }
    CTLSTYLE style() {
        CTLSTYLE cs;
        memcpy(&cs, GlobalLock(block), sizeof cs);
        GlobalUnlock(block);
        return cs;
    }
};

TEST_F(LoSpinStyle, TheControlInformationNamesTwoKinds) {
    HGLOBAL h = HCTLINFO();
    ASSERT_NE(h, (HGLOBAL)0);
    EXPECT_EQ(GlobalSize(h), 512u);
    const CTLINFO* ci = (const CTLINFO*)GlobalLock(h);
    EXPECT_EQ(ci->wVersion, 64);
    EXPECT_EQ(ci->wCtlTypes, 2);
    EXPECT_STREQ(ci->szClass, "KVXMUS");
    EXPECT_STREQ(ci->szTitle, "MicroScroll Custom Control");
    EXPECT_EQ(ci->Type[0].wType, 1);
    EXPECT_EQ(ci->Type[0].wWidth, 11);
    EXPECT_EQ(ci->Type[0].wHeight, 20);
    EXPECT_EQ((DWORD)ci->Type[0].dwStyle, (DWORD)(WS_CHILD | WS_VISIBLE | 1));
    EXPECT_STREQ(ci->Type[0].szDescr, "Vertical");
    EXPECT_EQ(ci->Type[1].wType, 2);
    EXPECT_EQ(ci->Type[1].wWidth, 21);
    EXPECT_EQ(ci->Type[1].wHeight, 12);
    EXPECT_EQ((DWORD)ci->Type[1].dwStyle, (DWORD)(WS_CHILD | WS_VISIBLE | 2));
    EXPECT_STREQ(ci->Type[1].szDescr, "Horizontal");
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(LoSpinFlags, TheFlagsTextIsCutToItsBuffer) {
    struct Case {
        DWORD style;
        WORD size;
        const char* want;
    } cases[] = {
        {MSS_VERTICAL, 64, "MSS_VERTICAL"},
        {MSS_HORIZONTAL | MSS_NOPEGSCROLL, 64, "MSS_HORIZONTAL | MSS_NOPEGSCROLL"},
        {MSS_VERTICAL | MSS_TEXTHASRANGE | MSS_NOPEGSCROLL | MSS_INVERTRANGE, 128,
         "MSS_VERTICAL | MSS_TEXTHASRANGE | MSS_NOPEGSCROLL | MSS_INVERTRANGE"},
        {0, 64, "MSS_VERTICAL"},             // neither bit: the vertical text
        {MSS_VERTICAL | MSS_INVERTRANGE, 20, "MSS_VERTICAL | MS"}, // 19 characters fit, 2 cut
        {MSS_VERTICAL, 3, ""},               // two characters fit, both cut
        {MSS_VERTICAL, 2, ""},               // one character: shorter than the cut
        {MSS_VERTICAL, 1, ""},
    };
    for (const Case& c : cases) {
        char buf[130];
        memset(buf, '#', sizeof buf);
        WORD n = WTRANSLATECTLFLAGS(c.style, buf, c.size);
        EXPECT_STREQ(buf, c.want) << c.style << " in " << c.size;
        EXPECT_EQ(n, strlen(c.want)) << c.style << " in " << c.size;
        EXPECT_EQ(buf[c.size], '#') << "nothing past the buffer";
    }
    EXPECT_EQ(WTRANSLATECTLFLAGS(MSS_VERTICAL, nullptr, 10), 0);
}

TEST_F(LoSpinStyle, TheDialogEditsTheStyleBlock) {
    w16_test_on_modal([](HWND dlg) {
        size_t boxes = w16_test_message_boxes().size();
        char t[128];
        GetDlgItemText(dlg, 100, t, sizeof t);
        EXPECT_STREQ(t, "IDC_SPIN");
        GetDlgItemText(dlg, 101, t, sizeof t);
        EXPECT_STREQ(t, "10,20,15");
        EXPECT_TRUE(IsDlgButtonChecked(dlg, 102));
        EXPECT_FALSE(IsDlgButtonChecked(dlg, 103));
        EXPECT_FALSE(IsDlgButtonChecked(dlg, 104));
        EXPECT_TRUE(IsDlgButtonChecked(dlg, 105));
        EXPECT_FALSE(IsDlgButtonChecked(dlg, 106));
        // A range text that does not parse keeps the dialog open on OK.
        SetDlgItemText(dlg, 101, "10,x,5");
        CheckDlgButton(dlg, 104, 1);
        press(dlg, IDOK);
        ASSERT_TRUE(IsWindow(dlg));
        // An id text the editor does not know keeps it open too.
        SetDlgItemText(dlg, 101, "1,9,30");
        SetDlgItemText(dlg, 100, "IDC_NONE");
        press(dlg, IDOK);
        ASSERT_TRUE(IsWindow(dlg));
        EXPECT_EQ(w16_test_message_boxes().size(), boxes + 1) << "position 30 lies outside 1 to 9";
        SetDlgItemText(dlg, 100, "IDC_SPIN");
        CheckRadioButton(dlg, 102, 103, 103);
        CheckDlgButton(dlg, 105, 0);
        CheckDlgButton(dlg, 106, 1);
        press(dlg, IDOK);
    });
    EXPECT_EQ(FSHOWCTLSTYLEDLG(0, block, str_to_id, id_to_str), 1);
    CTLSTYLE cs = style();
    EXPECT_EQ((WORD)cs.wId, 601);
    // The packed fields are read as values, not bound as references.
    EXPECT_EQ((DWORD)cs.dwStyle,
              (DWORD)(WS_CHILD | WS_VISIBLE | MSS_HORIZONTAL | MSS_TEXTHASRANGE | MSS_INVERTRANGE))
        << "the high word kept";
    EXPECT_STREQ(cs.szTitle, "1,9,30");
    std::vector<W16MSGBOXRECORD> boxes = w16_test_message_boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "The position lies outside the range.");
    EXPECT_EQ(boxes.back().type & MB_ICONEXCLAMATION, (UINT)MB_ICONEXCLAMATION);

    CTLSTYLE before = style();
    w16_test_on_modal([](HWND dlg) {
        SetDlgItemText(dlg, 101, "changed");
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(FSHOWCTLSTYLEDLG(0, block, str_to_id, id_to_str), 0);
    CTLSTYLE after = style();
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
}

TEST_F(LoSpinStyle, ATitleWithoutItsZeroIsReadWithinItsField) {
    CTLSTYLE* cs = (CTLSTYLE*)GlobalLock(block);
    memset(cs->szTitle, '7', sizeof cs->szTitle);
    GlobalUnlock(block);
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(GetWindowTextLength(GetDlgItem(dlg, 101)), CTLTITLE);
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(FSHOWCTLSTYLEDLG(0, block, str_to_id, id_to_str), 0);
}

} // namespace
