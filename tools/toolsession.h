// What the developer tools share: a w16 session of their own on a fresh temporary drive C:, and
// the DOS path of a module built beside the tool.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <w16/impl/kernel_impl.h>

// A session for the life of the tool; its drive C: is removed at the end. The tools show no
// window, so the session starts no Windows shell: its SYSTEM.INI, written before the session
// makes the default one, names none.
struct ToolSession {
    std::string root;
    bool ok = false;
    ToolSession() {
        char tmpl[] = "/tmp/w16tool-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        root = tmpl;
        std::error_code ec;
        std::filesystem::create_directories(root + "/WINDOWS", ec);
        if (FILE* f = fopen((root + "/WINDOWS/SYSTEM.INI").c_str(), "wb")) {
            fputs("[boot]\r\nshell=\r\n\r\n[386Enh]\r\n", f);
            fclose(f);
        }
        W16SESSIONOPTS opts{tmpl, 0};
        ok = w16_session_begin(&opts) == 0;
    }
    ~ToolSession() {
        if (ok) w16_session_end();
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
};

// The DOS path of a file in the tool's own directory.
inline std::string tool_beside(const char* file) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return w16_host_to_dos((exe.parent_path() / file).string());
}
