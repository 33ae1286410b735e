// main() of every test executable: the executable is itself a w16 module; it runs its tests in
// a session whose drive C: is a fresh temporary directory, removed afterwards.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

// A test executable without a module definition of its own is the module TESTS.
extern "C" __attribute__((weak, visibility("hidden"))) const W16MODULEDEF w16_module_def = {
    "TESTS", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

namespace {
std::string g_root;
}

const std::string& w16test_root() {
    return g_root;
}

std::string w16test_bin(const char* file) {
    const char* dir = getenv("W16_BIN");
    return std::string(dir ? dir : "") + "/" + file;
}

std::string w16test_test_bin(const char* file) {
    const char* dir = getenv("W16_TEST_BIN");
    return std::string(dir ? dir : "") + "/" + file;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    char tmpl[] = "/tmp/w16test-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    g_root = tmpl;
    W16SESSIONOPTS opts{tmpl, 0};
    if (w16_session_begin(&opts) != 0) return 1;
    int rc = RUN_ALL_TESTS();
    w16_session_end();
    std::error_code ec;
    if (!getenv("W16_KEEP_ROOT")) std::filesystem::remove_all(g_root, ec);
    return rc;
}
