// The archive engine as the view window loads it: its exports by ordinal and name, and the
// progress dialog made from its own resources with the controls the engine uses.
#include <gtest/gtest.h>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

TEST(ArcModule, ExportsAndTheProgressDialog) {
    HINSTANCE m = LoadLibrary(w16_host_to_dos(w16test_bin("KD89ARC.DLL")).c_str());
    ASSERT_GE((DWORD_PTR)m, 32u);
    struct Export {
        WORD ordinal;
        const char* name;
    } exports[] = {{100, "DEPROC"},
                   {200, "LXDEARCLBWNDPROC"},
                   {300, "LXARCHPRCENTDLGFUNC"},
                   {301, "LXARCHPERCENTFUNC"},
                   {303, "LXAHOOKCOMMONDLG"}};
    for (const Export& e : exports) {
        FARPROC by_name = GetProcAddress(m, e.name);
        EXPECT_TRUE(by_name) << e.name;
        EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(e.ordinal)), by_name) << e.ordinal;
    }
    EXPECT_TRUE(FindResource(m, "LXARCHID_PRCENT_DLG", RT_DIALOG));
    auto proc = (DLGPROC)GetProcAddress(m, "LXARCHPRCENTDLGFUNC");
    HWND dlg = CreateDialogParam(m, "LXARCHID_PRCENT_DLG", 0, proc, 0);
    ASSERT_TRUE(dlg);
    for (int id : {105, 106, IDCANCEL}) EXPECT_TRUE(GetDlgItem(dlg, id)) << id;
    EXPECT_EQ(SendMessage(dlg, 1125, 40, 0), 1);
    DestroyWindow(dlg);
    FreeLibrary(m);
}
