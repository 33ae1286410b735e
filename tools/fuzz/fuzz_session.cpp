// The w16 session of the fuzz drivers: a temporary drive C: removed again at exit, and where it
// lies for the test helpers the drivers share.
#include "fuzz_session.h"
#include <cstdlib>
#include <filesystem>
#include <string>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

namespace {
std::string g_root;

void fuzz_session_end() {
    w16_session_end();
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}
} // namespace

void fuzz_session_begin() {
    if (!g_root.empty()) return;
    // In the temporary directory the run was given, which the fuzz script removes after a
    // driver that ended without its exit handlers (a crash, a time-out).
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/w16fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) abort();
    g_root = tmpl;
    W16SESSIONOPTS opts{g_root.c_str(), 0};
    if (w16_session_begin(&opts) != 0) abort();
    atexit(fuzz_session_end);
}

// The test helpers that the drivers share with the tests find drive C: of the session here.
const std::string& w16test_root() {
    return g_root;
}
