// VWPREP.EXE on installed copies of the viewer libraries: nothing happens without them, one run
// leaves the engine list and the 1,276-byte option file beside the library, a second run keeps
// the list and writes the options again, a view window already open makes it neither the first
// nor the last, and the copy beside the program is prepared though another lies on the search
// path first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <w16/w16.h>
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

// Puts the viewer libraries built beside VWPREP.EXE (and the program itself) into C:\dir.
void install(const std::string& dir, bool with_program) {
    std::string to = w16test_root() + "/" + dir;
    fs::create_directories(to);
    for (auto& e : fs::directory_iterator(fs::path(w16test_bin("VWPREP.EXE")).parent_path())) {
        std::string name = e.path().filename().string();
        bool viewer = name.size() > 8 && name.substr(name.size() - 4) == ".DLL" &&
                      (!name.compare(0, 4, "KV89") || !name.compare(0, 4, "KD89") ||
                       !name.compare(0, 4, "KS89"));
        if (viewer || (with_program && name == "VWPREP.EXE"))
            fs::copy_file(e.path(), to + "/" + name, fs::copy_options::overwrite_existing);
    }
}

std::string host(const std::string& rel) {
    return w16test_root() + "/" + rel;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

long long mtime_ns(const std::string& rel) {
    struct stat st;
    if (stat(host(rel).c_str(), &st) != 0) return -1;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

struct Prep : testing::Test {
    void TearDown() override {
        for (const char* d : {"ORV3", "OTHER", "PREP"}) fs::remove_all(host(d));
        DosSetCurDir("C:\\");
    }
};

TEST_F(Prep, WithoutTheViewerNothingHappens) {
    fs::create_directories(host("PREP"));
    fs::copy_file(w16test_bin("VWPREP.EXE"), host("PREP/VWPREP.EXE"));
    EXPECT_EQ(w16_run_program("C:\\PREP\\VWPREP.EXE", "", 1), 0);
    EXPECT_EQ(fs::directory_iterator(host("PREP"))->path().filename(), "VWPREP.EXE");
    EXPECT_FALSE(fs::exists(host("WINDOWS/KV89ENG.BIN")));
    EXPECT_FALSE(fs::exists(host("WINDOWS/KV89PRF.BIN")));
}

TEST_F(Prep, OneRunLeavesTheEngineListAndTheOptionFile) {
    install("ORV3", true);
    EXPECT_EQ(w16_run_program("C:\\ORV3\\VWPREP.EXE", "", 1), 0);
    ASSERT_TRUE(fs::exists(host("ORV3/KV89ENG.BIN")));
    ASSERT_TRUE(fs::exists(host("ORV3/KV89PRF.BIN")));
    EXPECT_EQ(fs::file_size(host("ORV3/KV89PRF.BIN")), 1276u);
    EXPECT_FALSE(fs::exists(host("ORV3/KVXTEST.TMP"))) << "the library's test file is gone";
    EXPECT_EQ(GetModuleHandle("KV89VW"), 0) << "the library is freed again";
    // The list file's elements follow its 28-byte file header and 18-byte list header, whose
    // capacity a list read back sets to its element count.
    std::string list = slurp(host("ORV3/KV89ENG.BIN")).substr(46);
    auto options = mtime_ns("ORV3/KV89PRF.BIN");
    struct timespec pause = {0, 20000000};
    nanosleep(&pause, nullptr);
    EXPECT_EQ(w16_run_program("C:\\ORV3\\VWPREP.EXE", "", 1), 0);
    EXPECT_EQ(slurp(host("ORV3/KV89ENG.BIN")).substr(46), list)
        << "unchanged engines keep the list";
    EXPECT_GT(mtime_ns("ORV3/KV89PRF.BIN"), options) << "the options are written again";
}

TEST_F(Prep, AnOpenViewWindowMakesItNeitherFirstNorLast) {
    install("ORV3", true);
    HINSTANCE lib = LoadLibrary("C:\\ORV3\\KV89VW.DLL");
    ASSERT_GT(lib, 32);
    HWND mine =
        CreateWindow("KVXVIEWER89", "", WS_POPUP, 0, 0, 10, 10, 0, 0, w16_self_instance(), nullptr);
    ASSERT_NE(mine, 0);
    fs::remove(host("ORV3/KV89ENG.BIN"));
    fs::remove(host("ORV3/KV89PRF.BIN"));
    EXPECT_EQ(w16_run_program("C:\\ORV3\\VWPREP.EXE", "", 1), 0);
    EXPECT_FALSE(fs::exists(host("ORV3/KV89ENG.BIN")));
    EXPECT_FALSE(fs::exists(host("ORV3/KV89PRF.BIN")));
    DestroyWindow(mine);
    EXPECT_TRUE(fs::exists(host("ORV3/KV89PRF.BIN"))) << "the last window writes the options";
    FreeLibrary(lib);
}

TEST_F(Prep, TheCopyBesideTheProgramComesFirst) {
    install("ORV3", true);
    install("OTHER", false);
    ASSERT_EQ(DosSetCurDir("C:\\OTHER"), 0);
    ASSERT_EQ(DosSetDrive(2), 0);
    EXPECT_EQ(w16_run_program("C:\\ORV3\\VWPREP.EXE", "", 1), 0);
    EXPECT_TRUE(fs::exists(host("ORV3/KV89PRF.BIN"))) << "the installed copy was prepared";
    EXPECT_FALSE(fs::exists(host("OTHER/KV89PRF.BIN"))) << "not the one in the current directory";
}

} // namespace
