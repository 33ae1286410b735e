// The saved-state store: the memory window of 40 restart states, the spill to the temporary file,
// restoring early states from the file, user blocks, and the file removed when the file closes.
#include <filesystem>
#include <w16/impl/kernel_impl.h>
#include "ch_test_util.h"
#include "w16test.h"

namespace {

// The store's temporary files in the session's temporary directory.
int temp_files() {
    std::string host;
    char dir[OFS_MAXPATHNAME] = "C:\\TEMP";
    if (w16_dos_to_host(dir, &host) != 0 || !std::filesystem::exists(host)) return 0;
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(host)) {
        std::string name = e.path().filename().string();
        if (name.rfind("~SSS", 0) == 0 || name.rfind("~sss", 0) == 0) ++n;
    }
    return n;
}

std::string paragraphs(int n) {
    std::string s = "type 0\n";
    for (int i = 0; i < n; ++i) s += "rep 3000 spill\np\n";
    return s;
}

TEST(ChStore, FortyStatesStayInMemory) {
    // Save data of 4 bytes: a window of 160 bytes holds 40 states.
    int before = temp_files();
    ChDoc d = script_doc(paragraphs(38));
    chdoc_read_all(d);
    EXPECT_EQ(chdoc_chunks(d, 0), 38);
    EXPECT_EQ(temp_files(), before) << "39 states fit the window";
    chdoc_close(d);
}

TEST(ChStore, SpillsToTemporaryFileRemovedAtClose) {
    int before = temp_files();
    ChDoc d = script_doc(paragraphs(120));
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 120);
    EXPECT_EQ(temp_files(), before + 1) << "expected the store's temporary file";
    std::vector<BYTE> c3 = chdoc_chunk(d, 0, 3);
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    EXPECT_EQ(chdoc_chunk(d, 0, 3), c3) << "an early state read back from the file";
    chdoc_close(d);
    EXPECT_EQ(temp_files(), before) << "the temporary file is removed when the file closes";
}

TEST(ChStore, TwoDocumentsSpillEachToItsOwnFile) {
    // Both stores outgrow their windows while both documents are open: each gets a file of its
    // own and reads its early states back from it.
    int before = temp_files();
    ChDoc a = script_doc(paragraphs(120));
    ChDoc b = script_doc(paragraphs(120));
    chdoc_read_all(a);
    chdoc_read_all(b);
    ASSERT_EQ(chdoc_chunks(a, 0), 120);
    ASSERT_EQ(chdoc_chunks(b, 0), 120);
    EXPECT_EQ(temp_files(), before + 2);
    std::vector<BYTE> a3 = chdoc_chunk(a, 0, 3), b3 = chdoc_chunk(b, 0, 3);
    _CHFLUSHCHUNKS(0, 0xFFFF, a.hFile);
    _CHFLUSHCHUNKS(0, 0xFFFF, b.hFile);
    EXPECT_EQ(chdoc_chunk(a, 0, 3), a3);
    EXPECT_EQ(chdoc_chunk(b, 0, 3), b3);
    chdoc_close(b);
    chdoc_close(a);
    EXPECT_EQ(temp_files(), before);
}

TEST(ChStore, RestartCheckAcrossTheSpill) {
    ChRestartReport r = ch_restart_check([] { return script_doc(paragraphs(130)); });
    EXPECT_TRUE(r.ok) << r.failure;
}

TEST(ChStore, UserBlocksPastTheWordIndexAreRefused) {
    // 65,536 blocks take the indexes 0 to 65,535 and read back as stored; the next one would
    // need an index a word does not hold, and bails out instead of wrapping to 0.
    ChDoc d = script_doc("type 0\nuser 65536\np\n");
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_GE(chdoc_sections(d), 1);
    EXPECT_STREQ(_CHLOCKSECTIONINFO(d.hFile, 0)->szName, "user 65535 65535");
    chdoc_close(d);
    ChDoc over = script_doc("type 0\nuser 65537\np\n");
    if (over.chunker) {
        chdoc_read_all(over);
        EXPECT_EQ(chdoc_sections(over), 0) << "the section that stores one block too many fails";
    }
    chdoc_close(over);
}

} // namespace

