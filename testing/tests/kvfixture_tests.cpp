// The harness's fixture files with companions: a file that has files beside it is placed in a
// directory of its own with them, so that an open of a sibling by name finds each one, and a
// file without companions is read from memory.
#include <gtest/gtest.h>
#include <kvio.h>
#include <kvmemio.h>
#include "chdoc.h"

namespace {

// The bytes of the file of that name beside io, or "none" when it cannot be opened.
std::string sibling(IOOBJ io, const char* name) {
    IOSPECNAMED spec{};
    spec.io = io;
    lstrcpyn(spec.name, name, IOSPEC_MAXPATH);
    IOOBJ c = nullptr;
    if (IOOPEN(&c, IOSPEC_SIBLING, &spec, IOFLAG_READ) != 0 || !c) return "none";
    std::vector<BYTE> b = kvio_read_all(c);
    c->Close(c);
    return std::string(b.begin(), b.end());
}

TEST(KvFixtureIo, CompanionsLieBesideTheFile) {
    std::vector<BYTE> doc = {'d', 'o', 'c'};
    IOOBJ io = chdoc_fixture_io(doc, {{"NORMAL.STY", {'s', 't', 'y'}}, {"MEMO.MB", {'m'}}});
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(kvio_read_all(io), doc);
    EXPECT_EQ(sibling(io, "NORMAL.STY"), "sty");
    EXPECT_EQ(sibling(io, "memo.mb"), "m") << "names are found as DOS finds them";
    EXPECT_EQ(sibling(io, "OTHER.STY"), "none");
    io->Close(io);

    // The next fixture's directory holds its own companions only.
    io = chdoc_fixture_io(doc, {{"OTHER.STY", {'o'}}});
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(sibling(io, "NORMAL.STY"), "none");
    EXPECT_EQ(sibling(io, "OTHER.STY"), "o");
    io->Close(io);

    io = chdoc_fixture_io(doc);
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(kvio_read_all(io), doc);
    io->Close(io);
}

} // namespace
