// The filter-access stand-in: its filter list of the "KS89*.DLL" files beside it, the filter
// record of an open file, the refusals, and the information record.
#include <gtest/gtest.h>
#include <kvfa.h>
#include <kvmemio.h>
#include <vector>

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
    EXPECT_EQ(FAOPEN(io, 1400, &result, &err), 0);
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

TEST(FaDialog, NotShownWithoutAWindowSystem) {
    EXPECT_NE(FADIALOG(0), 0);
}

} // namespace
