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

TEST(ChStore, RestartCheckAcrossTheSpill) {
    ChRestartReport r = ch_restart_check([] { return script_doc(paragraphs(130)); });
    EXPECT_TRUE(r.ok) << r.failure;
}

} // namespace
