// Test helper: host files and Debian tools for the tests' oracles and fixtures.
#include "kvhosttool.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "w16test.h"

namespace fs = std::filesystem;

std::string kvtool_dir(const std::string& name) {
    fs::path p = fs::path(w16test_root()) / "HOSTTOOL" / name;
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p, ec);
    return p.string();
}

void kvtool_write(const std::string& path, const std::vector<BYTE>& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

std::vector<BYTE> kvtool_read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

int kvtool_run(const std::string& cmd, std::string* out) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        if (out) out->append(buf, n);
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string kvtool_quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool kvtool_have(const std::string& tool) {
    return kvtool_run("command -v " + kvtool_quote(tool) + " >/dev/null 2>&1") == 0;
}

std::string kvtool_run_on(const std::string& dir, const std::string& command,
                          const std::vector<BYTE>& bytes, const std::string& name,
                          const std::string& out_file) {
    std::string where = kvtool_dir(dir);
    kvtool_write(where + "/" + name, bytes);
    std::string out;
    if (kvtool_run("cd " + kvtool_quote(where) + " && " + command + " " + kvtool_quote(name) +
                       " 2>/dev/null",
                   &out) != 0)
        return "failed";
    if (out_file.empty()) return out;
    std::vector<BYTE> b = kvtool_read(where + "/" + out_file);
    return b.empty() ? "failed" : std::string(b.begin(), b.end());
}

std::string kvtool_kvxview(const std::string& kvxview, const std::string& dir,
                           const std::string& args, const std::vector<BYTE>& bytes,
                           const std::string& name, const std::string& out_file) {
    return kvtool_run_on(dir, "W16_ROOT=\"$PWD/root\" " + kvtool_quote(kvxview) + " " + args, bytes,
                         name, out_file);
}

int kvtool_python(const std::string& script, const std::vector<std::string>& args,
                  std::string* out) {
    std::string cmd = "/usr/bin/python3 -c " + kvtool_quote(script);
    for (const std::string& a : args) cmd += " " + kvtool_quote(a);
    return kvtool_run(cmd, out);
}
