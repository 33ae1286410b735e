// The filter-access stand-in: its filter list of the "KS89*.DLL" files beside it, the filter
// record of an open file, the refusals, the information record, and which of two filters that
// claim an id binds it.
#include <gtest/gtest.h>
#include <kvfa.h>
#include <kvmemio.h>
#include <filesystem>
#include <string>
#include <vector>
#include <w16/impl/testapi.h>
#include "w16test.h"

namespace {

IOOBJ text_io(const char* s) {
    IOOBJ io = nullptr;
    std::vector<BYTE> b(s, s + strlen(s));
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(b)), IOFLAG_READ);
    return io;
}

TEST(FaList, FindsTheTextFilterWithItsIds) {
    LSLIST list = 0;
    _FABUILDFILTERLIST(&list);
    ASSERT_NE(list, 0);
    DWORD count = 0;
    LSGETLISTCOUNT(list, &count);
    bool found = false;
    for (DWORD i = 0; i < count; ++i) {
        FAFILTERELEM e;
        ASSERT_EQ(LSGETELEMENTBYINDEX(list, i, &e), LSERR_OK);
        if (lstrcmpi(e.szName, "KS89TEXT.DLL")) continue;
        found = true;
        ASSERT_EQ(e.wCount, 5);
        const WORD want[] = {4000, 4004, 4002, 4005, 4003};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(e.wIds[k], want[k]);
        FAINFOREC info{};
        EXPECT_EQ(FAINFO(&e, &info), 0);
        EXPECT_EQ(info.wSaveSize, 6);
        EXPECT_EQ(info.wSpecLevel, 400);
        EXPECT_EQ(info.wFilterLevel, 440);
        EXPECT_STREQ(info.szDate, "Apr 27 1995");
        EXPECT_STREQ(info.szTime, "12:23:19");
    }
    EXPECT_TRUE(found) << "expected KS89TEXT.DLL in the filter list";
    GlobalFree(list);
}

TEST(FaOpen, FilterRecordOfAnOpenFile) {
    FAINIT(1);
    IOOBJ io = text_io("hello");
    WORD result = 9, err = 9;
    HGLOBAL h = FAOPEN(io, 4002, &result, &err);
    ASSERT_NE(h, 0) << "error " << err;
    FAFILE* fa = (FAFILE*)GlobalLock(h);
    EXPECT_EQ(fa->wCharset, VWCHARSET_ANSI);
    EXPECT_NE(fa->hProc, 0);
    EXPECT_EQ(fa->dwStream, (DWORD_PTR)io) << "the text filter's pass-through shell";
    EXPECT_NE(fa->rtns.StreamRead, nullptr);
    EXPECT_EQ(fa->hChState, 0);
    EXPECT_EQ(fa->pfnBefore, nullptr);
    GlobalUnlock(h);
    FACLOSE(h);
    io->Close(io);
    FADEINIT();
}

TEST(FaOpen, NoFilterForTheId) {
    IOOBJ io = text_io("x");
    WORD result = 9, err = 0;
    EXPECT_EQ(FAOPEN(io, 9999, &result, &err), 0);
    EXPECT_EQ(err, FAERR_NOFILTER);
    io->Close(io);
}

TEST(FaOpen, MissingFilterFile) {
    IOOBJ io = text_io("x");
    WORD result = 0, err = 0;
    EXPECT_EQ(FAOPENFILTERFILE("C:\\NONE\\KS89NONE.DLL", io, 4000, &result, &err), 0);
    EXPECT_EQ(err, FAERR_NOFILTER);
    io->Close(io);
}

// Ordinal 3 shows the localization library's filter information dialog over the library's own
// list: every filter beside it is an item.
TEST(FaDialog, ShowsTheFilterInformationDialogOverItsList) {
    FAINIT(1);
    static LRESULT items = 0;
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(w16_test_dialog_id(dlg), 1009u);
        items = SendDlgItemMessage(dlg, 700, LB_GETCOUNT, 0, 0);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(FADIALOG(0), 0);
    LSLIST list = 0;
    _FABUILDFILTERLIST(&list);
    DWORD count = 0;
    LSGETLISTCOUNT(list, &count);
    EXPECT_EQ((DWORD)items, count);
    EXPECT_GT(count, 0u);
    GlobalFree(list);
    FADEINIT();
}

// Which of the filters in a library directory binds an id. The directory holds a copy of the
// library and two builds of the scripted filter under the names given: KS89SCR1.DLL built
// "Jan  1 2000" "00:00:00" and KS89SCR2.DLL built "Feb  2 2000" "08:15:00" (the later build,
// though "Feb" sorts before "Jan"); both claim 4900, 1420 and 1429.
struct ClaimCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files; // {name in the directory, build}
    WORD id;
    const char* want;
};

// The file name of the filter the library copy in dir opens for the id, or why none.
std::string bound_filter(const std::string& dir, WORD id) {
    HINSTANCE fa = LoadLibrary(("C:\\" + dir + "\\KV89FA.DLL").c_str());
    if (fa < 32) return "no library";
    auto init = (WORD(*)(WORD))GetProcAddress(fa, "FAINIT");
    auto deinit = (WORD(*)(void))GetProcAddress(fa, "FADEINIT");
    auto open = (HGLOBAL(*)(IOOBJ, FITYPEID, LPWORD, LPWORD))GetProcAddress(fa, "FAOPEN");
    auto close = (WORD(*)(HGLOBAL))GetProcAddress(fa, "FACLOSE");
    init(1);
    IOOBJ io = text_io("type 0\nc words\np\neof\n");
    WORD result = 0, err = 0;
    HGLOBAL h = open(io, id, &result, &err);
    std::string got = "no filter, error " + std::to_string(err);
    if (h) {
        FAFILE* f = (FAFILE*)GlobalLock(h);
        char path[260] = {};
        GetModuleFileName(f->hFilter, path, sizeof path);
        got = path;
        got = got.substr(got.rfind('\\') + 1);
        GlobalUnlock(h);
        close(h);
    }
    io->Close(io);
    deinit();
    FreeLibrary(fa);
    return got;
}

TEST(FaClaims, AnIdTwoFiltersClaimGoesByOneRule) {
    const ClaimCase cases[] = {
        {"later_build_wins",
         {{"KS89AAAA.DLL", "KS89SCR1.DLL"}, {"KS89ZZZZ.DLL", "KS89SCR2.DLL"}},
         4900,
         "KS89ZZZZ.DLL"},
        {"later_build_wins_named_first",
         {{"KS89ZZZZ.DLL", "KS89SCR1.DLL"}, {"KS89AAAA.DLL", "KS89SCR2.DLL"}},
         4900,
         "KS89AAAA.DLL"},
        {"same_build_goes_by_name",
         {{"KS89BBBB.DLL", "KS89SCR2.DLL"}, {"KS89AAAA.DLL", "KS89SCR2.DLL"}},
         4900,
         "KS89AAAA.DLL"},
        {"preferred_claim_over_a_later_build",
         {{"KS89AAAA.DLL", "KS89SCR2.DLL"}, {"KS89QPW2.DLL", "KS89SCR1.DLL"}},
         1420,
         "KS89QPW2.DLL"},
        {"preferred_claim_of_the_chart_id",
         {{"KS89AAAA.DLL", "KS89SCR2.DLL"}, {"KS89QPW2.DLL", "KS89SCR1.DLL"}},
         1429,
         "KS89QPW2.DLL"},
        {"preference_only_for_its_ids",
         {{"KS89AAAA.DLL", "KS89SCR2.DLL"}, {"KS89QPW2.DLL", "KS89SCR1.DLL"}},
         4900,
         "KS89AAAA.DLL"},
        {"no_preferred_filter_present",
         {{"KS89AAAA.DLL", "KS89SCR1.DLL"}, {"KS89BBBB.DLL", "KS89SCR2.DLL"}},
         1420,
         "KS89BBBB.DLL"},
    };
    int n = 0;
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = "FACLAIM" + std::to_string(n++);
        std::filesystem::path host = std::filesystem::path(w16test_root()) / dir;
        std::filesystem::create_directories(host);
        std::filesystem::copy_file(w16test_bin("KV89FA.DLL"), host / "KV89FA.DLL");
        for (const auto& [as, build] : c.files)
            std::filesystem::copy_file(w16test_test_bin(build), host / as);
        EXPECT_EQ(bound_filter(dir, c.id), c.want);
    }
}

} // namespace
