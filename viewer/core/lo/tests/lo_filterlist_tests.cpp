// The filter information dialog over a filter list: items sorted by file name whatever the list's
// order, their heights by the count of file types (a count beyond the 20 ids an element holds
// read as 20), C:\FILTER.LST written byte-exact with DOS line ends and replaced, a filter that
// cannot be loaded, the levels of one that can, Rebuild through the filter-access library,
// Cancel that does not end it, and the dialog's golden picture.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <kvfa.h>
#include <kvlists.h>
#include <kvlocal.h>
#include <kvview.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/testapi.h>
#include "kvgolden.h"
#include "w16test.h"

namespace {

constexpr DWORD k_request = MAKELONG(LODLG_FILTERLIST, VWDLG_CATEGORY);

FAFILTERELEM elem(const char* name, std::initializer_list<WORD> ids, WORD count = 0xFFFF) {
    FAFILTERELEM e;
    memset(&e, 0, sizeof e);
    WORD n = 0;
    for (WORD id : ids) e.wIds[n++] = id;
    e.wCount = count == 0xFFFF ? n : count;
    strncpy(e.szName, name, sizeof e.szName);
    return e;
}

void press(HWND dlg, int id) {
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(GetDlgItem(dlg, id), BN_CLICKED));
}

void choose(HWND dlg, int item) {
    SendDlgItemMessage(dlg, 700, LB_SETCURSEL, (WPARAM)item, 0);
    SendMessage(dlg, WM_COMMAND, 700, MAKELPARAM(GetDlgItem(dlg, 700), LBN_SELCHANGE));
}

std::string info_text(HWND dlg) {
    char t[400] = "";
    GetDlgItemText(dlg, 230, t, sizeof t);
    return t;
}

// The height of a text line of the dialog's font.
int line_height(HWND dlg) {
    HDC dc = GetDC(dlg);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendDlgItemMessage(dlg, IDOK, WM_GETFONT, 0, 0));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    return tm.tmHeight;
}

std::string read_dos_file(const char* path) {
    OFSTRUCT of;
    HFILE f = OpenFile(path, &of, OF_READ);
    if (f == HFILE_ERROR) return "(none)";
    std::string s;
    char buf[512];
    for (UINT n; (n = _lread(f, buf, sizeof buf)) > 0 && n != (UINT)-1;) s.append(buf, n);
    _lclose(f);
    return s;
}

class LoFilterList : public testing::Test {
  protected:
    LSLIST list = 0;
    void SetUp() override {
        LOINIT(nullptr);
        ASSERT_EQ(LSCREATELIST(LOSTRING(LOTABLE_OWN, 10000), 0, sizeof(FAFILTERELEM), &list),
                  LSERR_OK);
    }
    void TearDown() override {
        if (list) GlobalFree(list);
        LODEINIT();
    }
    void add(const FAFILTERELEM& e) { ASSERT_EQ(LSADDELEMENT(&list, &e), LSERR_OK); }
};

TEST_F(LoFilterList, ListsSortedFiltersWithTheirTypesAndWritesThemToFilterLst) {
    FAFILTERELEM zed = elem("KS89ZED.DLL", {4000, 4004, 9999});
    FAFILTERELEM many = elem("KS89MID.DLL", {}, 500); // claims far more ids than it holds
    for (size_t i = 0; i < FALIST_MAXIDS; ++i) many.wIds[i] = 4002;
    add(zed);
    add(elem("KS89ABC.DLL", {}));
    add(many);
    // An earlier, longer file is replaced.
    HFILE old = _lcreat("C:\\FILTER.LST", 0);
    std::string junk(4000, 'x');
    _lwrite(old, junk.data(), (UINT)junk.size());
    _lclose(old);

    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(w16_test_dialog_id(dlg), 1009u);
        EXPECT_EQ(info_text(dlg), "Select a filter");
        std::string png = w16test_root() + "/filter_list.png";
        ASSERT_EQ(w16_save_png_window(dlg, FALSE, png.c_str()), 0);
        EXPECT_EQ(kvgolden_compare(png, "viewer/core/lo/tests/golden/filter_list.png"), "");
        HWND lb = GetDlgItem(dlg, 700);
        ASSERT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 3);
        const DWORD order[] = {1, 2, 0}; // ABC, MID, ZED by the elements' indexes
        const int types[] = {0, 20, 3};
        int line = line_height(dlg);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ((DWORD)SendMessage(lb, LB_GETITEMDATA, (WPARAM)i, 0), order[i]) << i;
            EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, (WPARAM)i, 0), (types[i] + 1) * line + 4)
                << i;
        }
        press(dlg, 107);
        EXPECT_EQ(info_text(dlg), "The filter list was written to C:\\FILTER.LST");
        choose(dlg, 0);
        EXPECT_EQ(info_text(dlg), "Filter could not be loaded");
        SendDlgItemMessage(dlg, 700, LB_SETCURSEL, (WPARAM)-1, 0);
        SendMessage(dlg, WM_COMMAND, 700, MAKELPARAM(lb, LBN_SELCHANGE));
        EXPECT_EQ(info_text(dlg), "Select a filter");
        press(dlg, IDCANCEL);
        SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(IsWindow(dlg)) << "Cancel and Escape do not end it";
        press(dlg, IDOK);
    });
    EXPECT_EQ(LODODIALOG(k_request, 0, &list), LODLG_DONE);

    std::string dashes(49, '-');
    std::string want = dashes + "\r\nLumivex Viewer Technology - Stream Filter List\r\n" + dashes +
                       "\r\n\r\nKS89ABC.DLL\r\nKS89MID.DLL\r\n";
    for (int i = 0; i < 20; ++i) want += "    Unknown (ANSI) [4002]\r\n";
    want += "KS89ZED.DLL\r\n    Unknown (ASCII) [4000]\r\n    Unknown (ASCII 8) [4004]\r\n"
            "    xxxQRZxxx [9999]\r\n";
    EXPECT_EQ(read_dos_file("C:\\FILTER.LST"), want);
}

TEST_F(LoFilterList, ShowsTheLevelsOfALoadableFilterAndRebuildsTheList) {
    add(elem("KS89TEXT.DLL", {4000}));
    w16_test_on_modal([](HWND dlg) {
        choose(dlg, 0);
        EXPECT_EQ(info_text(dlg).rfind("[Spec Level 4.00]  [Filter Level 4.40]\r\n[", 0), 0u)
            << info_text(dlg);
        press(dlg, 106);
        EXPECT_EQ(info_text(dlg), "Select a filter");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, 700)));
        press(dlg, IDOK);
    });
    EXPECT_EQ(LODODIALOG(k_request, 0, &list), LODLG_DONE);
    // The filter-access library filled the list again from the filters beside it.
    DWORD count = 0;
    ASSERT_EQ(LSGETLISTCOUNT(list, &count), LSERR_OK);
    bool text = false;
    for (DWORD i = 0; i < count; ++i) {
        FAFILTERELEM e;
        LSGETELEMENTBYINDEX(list, i, &e);
        text = text || lstrcmpi(e.szName, "KS89TEXT.DLL") == 0;
    }
    EXPECT_TRUE(text);
    EXPECT_GT(count, 1u);
}

// A list of shorter elements than filter records (a damaged list file read back): each element is
// read within its own size, its count cut to 20, and the missing ids and name read as zeros.
TEST_F(LoFilterList, ElementsShorterThanAFilterRecordAreReadWithinTheirSize) {
    LSLIST short_list = 0;
    ASSERT_EQ(LSCREATELIST(LOSTRING(LOTABLE_OWN, 10000), 0, 4, &short_list), LSERR_OK);
    const WORD e[2] = {500, 4000};
    ASSERT_EQ(LSADDELEMENT(&short_list, e), LSERR_OK);
    w16_test_on_modal([](HWND dlg) {
        HWND lb = GetDlgItem(dlg, 700);
        ASSERT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 21 * line_height(dlg) + 4);
        choose(dlg, 0);
        EXPECT_EQ(info_text(dlg), "Filter could not be loaded");
        InvalidateRect(lb, nullptr, TRUE);
        UpdateWindow(lb);
        press(dlg, IDOK);
    });
    EXPECT_EQ(LODODIALOG(k_request, 0, &short_list), LODLG_DONE);
    GlobalFree(short_list);
}

TEST_F(LoFilterList, WithoutAListWordTheDialogIsNotMade) {
    EXPECT_EQ(LODODIALOG(k_request, 0, nullptr), LODLG_NOWINDOW);
}

} // namespace
