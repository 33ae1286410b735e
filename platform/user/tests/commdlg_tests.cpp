// The headless save-as dialog: answers from the test API and the setting, Cancel without either,
// the caller's hook at WM_INITDIALOG disabling the file list and the name field, the offsets of
// the name and extension, a buffer too small and a directory that does not exist.
#include <gtest/gtest.h>
#include <cstdlib>
#include <w16/w16.h>
#include <w16/dos.h>
#include <w16/impl/testapi.h>

namespace {

// Shared between directory_hook and the tests. It lasts for the whole run, so a test that checks
// it sets it to 0 first.
UINT g_hook_calls = 0;

// Leaves only the directory to choose, as the archive engine's hook does.
UINT directory_hook(HWND dlg, UINT msg, WPARAM, LPARAM) {
    // Other messages leave before the count, so one dialog adds exactly 1 however many messages
    // reach the hook.
    if (msg != WM_INITDIALOG) return 0;
    ++g_hook_calls;
    EnableWindow(GetDlgItem(dlg, W16_OFN_FILELIST), FALSE);
    EnableWindow(GetDlgItem(dlg, W16_OFN_FILENAME), FALSE);
    return 1;
}

// A request with its own result buffer. ofn.lpstrFile points at the file member of the same
// object, so a copied SaveAs would still write into the buffer of the first one.
struct SaveAs {
    char file[256] = "";
    OPENFILENAME ofn{};
    explicit SaveAs(DWORD flags = 0, LPOFNHOOKPROC hook = nullptr) {
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "All files\0*.*\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = "C:\\";
        ofn.lpstrTitle = "Save to";
        ofn.Flags = flags;
        ofn.lpfnHook = hook;
    }
};

TEST(SaveFileDialog, AnswersFromTheTestApiThenTheSettingElseCancel) {
    // The list of dialogs keeps growing over the run, so the test counts from where it stood:
    // three calls give before + 3.
    size_t before = w16_test_save_file_dialogs().size();
    w16_test_answer_save_file("C:\\OUT\\NAME.TXT");
    SaveAs a;
    ASSERT_TRUE(GetSaveFileName(&a.ofn));
    EXPECT_STREQ(a.file, "C:\\OUT\\NAME.TXT");
    // In C:\OUT\NAME.TXT the name starts after seven characters, at index 7, the dot is at 11 and
    // the extension starts at 12.
    EXPECT_EQ(a.ofn.nFileOffset, 7u);
    EXPECT_EQ(a.ofn.nFileExtension, 12u);
    // The queued answer was used up by the first dialog, so the second has to fall back to the
    // setting.
    setenv("W16_SAVEFILENAME", "C:\\PLAIN", 1);
    SaveAs b;
    ASSERT_TRUE(GetSaveFileName(&b.ofn));
    EXPECT_STREQ(b.file, "C:\\PLAIN");
    EXPECT_EQ(b.ofn.nFileExtension, 0u) << "no extension";
    unsetenv("W16_SAVEFILENAME");
    SaveAs c;
    EXPECT_FALSE(GetSaveFileName(&c.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled, no failure";
    std::vector<W16SAVEFILERECORD> asked = w16_test_save_file_dialogs();
    ASSERT_EQ(asked.size(), before + 3);
    EXPECT_EQ(asked.back().title, "Save to");
    EXPECT_EQ(asked.back().initial_dir, "C:\\");
}

TEST(SaveFileDialog, TheHookSeesInitDialogAndMayDisableTheFileControls) {
    g_hook_calls = 0;
    w16_test_answer_save_file("C:\\X.BIN");
    SaveAs a(OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOVALIDATE, directory_hook);
    ASSERT_TRUE(GetSaveFileName(&a.ofn));
    EXPECT_EQ(g_hook_calls, 1u);
    W16SAVEFILERECORD r = w16_test_save_file_dialogs().back();
    EXPECT_TRUE(r.hooked);
    EXPECT_FALSE(r.list_enabled);
    EXPECT_FALSE(r.name_enabled);
    // The hook is set but OFN_ENABLEHOOK is not, so the count must stay at the 1 of the first
    // dialog.
    SaveAs plain(0, directory_hook);
    w16_test_answer_save_file("C:\\Y.BIN");
    ASSERT_TRUE(GetSaveFileName(&plain.ofn));
    EXPECT_EQ(g_hook_calls, 1u) << "a hook not enabled is not called";
}

TEST(SaveFileDialog, ABufferTooSmallOrAMissingDirectoryFails) {
    w16_test_answer_save_file("C:\\A\\LONGER.TXT");
    SaveAs a;
    // The answer has 15 characters and needs 16 bytes with its terminator, twice the 8 given here.
    a.ofn.nMaxFile = 8;
    EXPECT_FALSE(GetSaveFileName(&a.ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
    w16_test_answer_save_file("C:\\NOSUCHDIR\\F.TXT");
    SaveAs b(OFN_PATHMUSTEXIST);
    EXPECT_FALSE(GetSaveFileName(&b.ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_INVALIDFILENAME);
    // With the directory there the call succeeds, though F.TXT itself was not created:
    // OFN_PATHMUSTEXIST asks for the path, not the file.
    DosMkDir("C:\\HEREDIR");
    w16_test_answer_save_file("C:\\HEREDIR\\F.TXT");
    SaveAs c(OFN_PATHMUSTEXIST);
    EXPECT_TRUE(GetSaveFileName(&c.ofn));
    SaveAs d;
    d.ofn.lStructSize = 12;
    // Cancel returns FALSE as well, but with error 0, so the error code is what proves that the
    // structure size was refused.
    EXPECT_FALSE(GetSaveFileName(&d.ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
}

} // namespace
