// Modules: loading a DLL by DOS path and by the search order, calls by name and by ordinal,
// LibMain at first load and WEP at last free, use counts, and the error results of LoadLibrary.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

namespace {

// Loads W16TEST.DLL and W16DEMO.EXE through the kernel calls and checks handles, exports, use
// counts and error codes. LibMain and WEP leave their traces in the file that W16TEST_LOG names,
// so SetUp must set that variable before a test loads anything, and events() then reads the trace
// back. Loaded modules are shared by the whole process: a test that leaves a use behind would make
// a later one find the module already loaded, with no new LibMain line. The last test needs no log
// and runs whole programs instead.
struct ModuleTest : testing::Test {
    std::string log = w16test_root() + "/module-events.log";
    std::string dll = w16_host_to_dos(w16test_test_bin("W16TEST.DLL"));
    void SetUp() override {
        // The log grows across loads, so lines left by an earlier test would stand ahead of the
        // expected ones.
        std::remove(log.c_str());
        setenv("W16TEST_LOG", log.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("W16TEST_LOG");
        // Cleared here as well as the log name, since a refusal left set would fail the next
        // test's load with 20.
        unsetenv("W16TEST_REFUSE");
    }
    // A log that was never written reads as an empty string.
    std::string events() {
        std::ifstream f(log);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

typedef int (*ADDPROC)(int, int);

} // namespace

TEST_F(ModuleTest, LoadByDosPathAndCallByNameAndOrdinal) {
    ASSERT_EQ(dll.substr(0, 3), "Z:\\") << "test-bin lies outside C:, so on drive Z:";
    HINSTANCE lib = LoadLibrary(dll.c_str());
    // Results up to 32 are error codes, not handles, so the test stops here before using one.
    ASSERT_GT(lib, 32) << "LoadLibrary(" << dll << ")";
    auto by_name = (ADDPROC)GetProcAddress(lib, "TESTADD");
    auto by_lower = (ADDPROC)GetProcAddress(lib, "TestAdd");
    // MAKEINTRESOURCE puts the ordinal in the low word of a pointer whose high part is zero, which
    // is how it is told from a name.
    auto by_ordinal = (ADDPROC)GetProcAddress(lib, MAKEINTRESOURCE(1));
    ASSERT_NE(by_name, nullptr);
    EXPECT_EQ(by_name, by_ordinal);
    EXPECT_EQ(by_name, by_lower);
    EXPECT_EQ(by_ordinal(40, 2), 42);
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(99)), nullptr);
    EXPECT_EQ(GetProcAddress(lib, "NOSUCHEXPORT"), nullptr);
    auto unlisted = (int (*)())GetProcAddress(lib, "TESTUNLISTED");
    ASSERT_NE(unlisted, nullptr) << "an export outside the ordinal table is found by name";
    EXPECT_EQ(unlisted(), 42);
    EXPECT_EQ(GetProcAddress(lib, "GlobalAlloc"), nullptr)
        << "a module's imports are not its exports";

    char name[128];
    EXPECT_GT(GetModuleFileName(lib, name, sizeof name), 0);
    EXPECT_EQ(std::string(name), dll);
    // Looking up a handle adds no use: the single FreeLibrary at the end still unloads the module.
    EXPECT_EQ(GetModuleHandle("W16TEST"), lib);
    EXPECT_EQ(GetModuleHandle("w16test.dll"), lib);
    char text[64];
    EXPECT_EQ(LoadString(lib, 1, text, sizeof text), 12);
    EXPECT_STREQ(text, "Test library");
    // A size of 7 leaves room for six characters and the NUL, and the result counts only the
    // characters.
    EXPECT_EQ(LoadString(lib, 2, text, 7), 6) << "LoadString cuts to the buffer";
    EXPECT_STREQ(text, "Second");
    EXPECT_EQ(LoadString(lib, 3, text, sizeof text), 0);
    FreeLibrary(lib);
    EXPECT_EQ(GetModuleHandle("W16TEST"), 0);
}

TEST_F(ModuleTest, LibMainOnceAndWepAtLastFree) {
    HINSTANCE a = LoadLibrary(dll.c_str());
    ASSERT_GT(a, 32);
    HINSTANCE b = LoadLibrary("W16TEST");
    EXPECT_EQ(a, b) << "a loaded module is found by its name";
    EXPECT_EQ(GetModuleUsage(a), 2);
    EXPECT_EQ(events(), "LibMain 8192\n") << "LibMain runs once, with the declared heap size";
    FreeLibrary(a);
    EXPECT_EQ(GetModuleUsage(a), 1);
    EXPECT_EQ(events(), "LibMain 8192\n");
    FreeLibrary(a);
    // The second free takes the count from 1 to 0, and only then does WEP run.
    EXPECT_EQ(events(), "LibMain 8192\nWEP 0\n");
    // A freed instance handle answers failures, not a crash.
    EXPECT_EQ(GetModuleUsage(a), 0);
    EXPECT_EQ(GetProcAddress(a, "TESTADD"), nullptr);
    char name[64] = "x";
    EXPECT_EQ(GetModuleFileName(a, name, sizeof name), 0);
    FreeLibrary(a);
    EXPECT_EQ(events(), "LibMain 8192\nWEP 0\n") << "freeing again changes nothing";
    // Loading again starts afresh.
    HINSTANCE c = LoadLibrary(dll.c_str());
    ASSERT_GT(c, 32);
    EXPECT_EQ(GetModuleUsage(c), 1);
    FreeLibrary(c);
    EXPECT_EQ(events(), "LibMain 8192\nWEP 0\nLibMain 8192\nWEP 0\n");
}

TEST_F(ModuleTest, SearchOrderFindsTheSystemDirectory) {
    // Overwriting lets the test run again where a copy was left behind.
    std::filesystem::copy_file(w16test_test_bin("W16TEST.DLL"),
                               w16test_root() + "/WINDOWS/SYSTEM/W16TEST.DLL",
                               std::filesystem::copy_options::overwrite_existing);
    // The bare name reaches the search order only while the module is not loaded; otherwise the
    // loaded one would answer, with its Z: path.
    HINSTANCE lib = LoadLibrary("w16test.dll");
    ASSERT_GT(lib, 32);
    char name[128];
    GetModuleFileName(lib, name, sizeof name);
    EXPECT_STREQ(name, "C:\\WINDOWS\\SYSTEM\\W16TEST.DLL");
    FreeLibrary(lib);
    std::filesystem::remove(w16test_root() + "/WINDOWS/SYSTEM/W16TEST.DLL");
}

TEST_F(ModuleTest, ErrorResults) {
    {
        // The inner block closes the stream, so the text is on disk before LoadLibrary reads it.
        std::ofstream f(w16test_root() + "/NOTAMOD.DLL");
        f << "this is text, not a module";
    }
    struct {
        const char* name;
        const char* path;
        HINSTANCE expected;
    } cases[] = {
        {"missing file", "C:\\NOSUCH.DLL", 2},
        {"missing plain name", "NOSUCH", 2},
        {"empty name", "", 2},
        {"not a module", "C:\\NOTAMOD.DLL", 11},
        {"escaping the root stays on C:", "C:\\..\\..\\..\\NOTAMOD.DLL", 11},
        {"bad drive", "Q:\\X.DLL", 2},
    };
    // The climbing path must give 11, not 2: that shows it was cut back to C:\NOTAMOD.DLL and the
    // file was found.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadLibrary(c.path), c.expected);
    }
    setenv("W16TEST_REFUSE", "1", 1);
    EXPECT_EQ(LoadLibrary(dll.c_str()), 20) << "a LibMain that answers 0 fails the load";
    EXPECT_EQ(GetModuleHandle("W16TEST"), 0);
    // One line in all also shows that none of the failed loads above reached LibMain.
    EXPECT_EQ(events(), "LibMain 8192\n") << "a refused library gets no WEP";
}

TEST(Program, RunsWinMainOfAProgramModule) {
    std::string demo = w16_host_to_dos(w16test_test_bin("W16DEMO.EXE"));
    testing::internal::CaptureStdout();
    int rc = w16_run_program(demo.c_str(), "hello", 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("command line \"hello\""), std::string::npos) << out;
    EXPECT_NE(out.find("2 + 3 = 5"), std::string::npos) << out;
    // Load failures come back as the negated LoadLibrary code: 2 becomes -2, and 11 becomes -11
    // below.
    EXPECT_EQ(w16_run_program("C:\\NOSUCH.EXE", "", 1), -2);
    EXPECT_EQ(w16_run_program(w16_host_to_dos(w16test_test_bin("W16TEST.DLL")).c_str(), "", 1), -11)
        << "a DLL has no WinMain";
}
