// main() of every test executable: the executable is itself a w16 module; it runs its tests in
// a session whose drive C: is a fresh temporary directory, removed afterwards.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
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

// A directory named by the setting, or by default the build directory's one beside tests/.
std::string build_dir(const char* setting, const char* fallback) {
    if (const char* dir = getenv(setting)) return dir;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / fallback).string();
}

std::string w16test_bin(const char* file) {
    return build_dir("W16_BIN", "bin") + "/" + file;
}

std::string w16test_test_bin(const char* file) {
    return build_dir("W16_TEST_BIN", "test-bin") + "/" + file;
}

void w16test_set_up_printer(const char* port) {
    const std::string device = "W16 Page Printer";
    WriteProfileString("windows", "device", (device + ",W16PRN," + port).c_str());
    WriteProfileString("devices", device.c_str(), (std::string("W16PRN,") + port).c_str());
}

std::string w16test_output(const std::string& cmd, int* status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

int w16test_pdf_pages(const std::string& host_path) {
    std::string cmd = "pdfinfo '" + host_path + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char line[512];
    int pages = -1;
    while (fgets(line, sizeof line, p))
        if (sscanf(line, "Pages: %d", &pages) == 1) break;
    pclose(p);
    return pages;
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
