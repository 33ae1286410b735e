// KV89UT as its importers reach it: the ordinals of its table and its exports by name.
#include <gtest/gtest.h>
#include <kvutil.h>

// These four are declared here so that their addresses can be compared with the entries of the
// ordinal table.
W16EXPORT IOERR IOREADNP(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done);
W16EXPORT IOERR IOGETINFONP(IOOBJ io, WORD zero, WORD type, LPVOID out);
W16EXPORT IOERR IOREADRANGE(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done);
W16EXPORT IOERR IOGETINFORANGE(IOOBJ io, WORD zero, WORD type, LPVOID out);

namespace {

TEST(Module, OrdinalsNameTheirRoutines) {
    // GetModuleHandle only finds a module that is already loaded and adds no reference, so there
    // is nothing to free.
    HINSTANCE ut = GetModuleHandle("KV89UT");
    ASSERT_NE(ut, 0);
    struct Case {
        WORD ordinal;
        FARPROC proc;
    };
    // An importer that binds by ordinal knows a routine by its number alone. A number that moved
    // to another routine would still resolve, so the addresses are compared here.
    const Case cases[] = {
        {100, W16_PROC(EXCEPTIONHANDLER)}, {200, W16_PROC(IOCREATE)},
        {201, W16_PROC(IOOPEN)},           {202, W16_PROC(IOREADNP)},
        {207, W16_PROC(IOGETINFONP)},      {208, W16_PROC(IOREADRANGE)},
        {213, W16_PROC(IOGETINFORANGE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ordinal);
        // MAKEINTRESOURCE passes the number in place of a name pointer, which makes GetProcAddress
        // look it up as an ordinal.
        EXPECT_EQ(GetProcAddress(ut, MAKEINTRESOURCE(c.ordinal)), c.proc);
    }
    // The range has to be filled without a gap. Only 202, 207, 208 and 213 are compared with a
    // routine above; for the other eight it is enough that they resolve.
    for (WORD o = 202; o <= 213; ++o) EXPECT_NE(GetProcAddress(ut, MAKEINTRESOURCE(o)), nullptr);
}

TEST(Module, ExportsByName) {
    HINSTANCE ut = GetModuleHandle("KV89UT");
    // The names are looked up as spelled here, including the underscore before UTBAILOUT.
    const char* names[] = {"IOOPEN",
                           "LSCREATELIST",
                           "LSOPENLIST",
                           "UTPUSHBAILOUT",
                           "_UTBAILOUT",
                           "UTCREATESTORAGE",
                           "UTOPENSTORAGE",
                           "BITREVTABLE",
                           "BITREVBUFFER",
                           "IOREADREDIR",
                           "IOROOTSTGGETINFO",
                           "IOSUBSTREAMREAD",
                           "UTINITHANDLER",
                           "UTGETFILENAMEFROMPATH",
                           "IOOLE2ROOTSTGGETDIRENTRY",
                           "UTISDEVICEMONO",
                           "UTSETCURSOR",
                           "UTSETHELPINFO",
                           "UTHELP",
                           "UTGETSTANDARDFONT",
                           "UTRELEASESTANDARDFONT",
                           "UTGETTOPPARENT",
                           "UTENABLETOPS",
                           "UTENUMPROC"};
    for (const char* n : names) EXPECT_NE(GetProcAddress(ut, n), nullptr) << n;
    HINSTANCE lo = GetModuleHandle("KV89LO");
    ASSERT_NE(lo, 0);
    // These belong to a second module, so they are looked up through its own handle.
    for (const char* n : {"LOGETSTRING", "LOINIT", "LODEINIT"})
        EXPECT_NE(GetProcAddress(lo, n), nullptr) << n;
}

} // namespace
