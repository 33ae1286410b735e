// The installer's end-to-end test helper (see setuprun.h): mkdist, drive trees and launcher runs.
#include "setuprun.h"
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include "w16test.h"

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string, so get() alone can't tell a missing file
// from an empty one; has() can.
std::string slurp(const std::string& host) {
    std::ifstream f(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string shell_quote(const std::string& s) {
    std::string out = "'";
    // Inside single quotes only the quote itself is special to the shell, so each one closes the
    // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string lower(std::string s) {
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}

} // namespace

const std::string& setuprun_dist() {
    // The path is stored before the tool runs, so mkdist runs at most once per process: after a
    // failure, later calls return the same path without another try.
    static std::string dist;
    if (!dist.empty()) return dist;
    dist = w16test_root() + "/DIST";
    const char* source = getenv("W16_SOURCE");
    std::string tool = std::string(source ? source : ".") + "/tools/mkdist/mkdist";
    std::string cmd = shell_quote(tool) + " --bin " +
                      shell_quote(fs::path(w16test_bin("SETUP.EXE")).parent_path().string()) +
                      " --out " + shell_quote(dist) + " > /dev/null";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "setuprun: %s failed\n", cmd.c_str());
    return dist;
}

SetupTree::SetupTree(const std::string& name) : root(w16test_root() + "/" + name + "/c") {
    // Removes the directory above c, and with it the script and output of earlier runs. A second
    // tree of the same name therefore wipes the first.
    fs::remove_all(fs::path(root).parent_path());
    fs::create_directories(root + "/WINDOWS");
    fs::create_directories(root + "/OTHER");
    fs::copy_file(w16test_bin("WRITE.EXE"), root + "/WINDOWS/WRITE.EXE");
    fs::copy_file(w16test_bin("NUDGIT.EXE"), root + "/OTHER/NUDGIT.EXE");
    put("AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\n");
    put("CONFIG.SYS", "DEVICE=C:\\DOS\\HIMEM.SYS\r\nFILES=40\r\n");
    put("WINDOWS/NOTES.TXT", "a note of the user\r\n");
    put("OTHER/LETTER.TXT", "a letter of the user\r\n");
    put("WINDOWS/PROGMAN.INI", "[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\n");
    put("WINDOWS/MAIN.GRP", "[Group]\r\nName=Main\r\nItems=1\r\n[Item1]\r\nName=Orvanel 3 Help\r\n"
                            "Command=WRITE.EXE C:\\OTHER\\LETTER.TXT\r\nIconPath=WRITE.EXE\r\n"
                            "IconIndex=0\r\nDirectory=\r\n");
    sentinels = {"AUTOEXEC.BAT",     "CONFIG.SYS",       "WINDOWS/NOTES.TXT",
                 "WINDOWS/MAIN.GRP", "OTHER/LETTER.TXT", "OTHER/NUDGIT.EXE"};
    // Hashes are taken after the files are written, so a later put() on a sentinel counts as a
    // change.
    for (const std::string& s : sentinels) before[s] = setuprun_hash(root + "/" + s);
}

void SetupTree::put(const std::string& rel, const std::string& text) {
    fs::create_directories(fs::path(root + "/" + rel).parent_path());
    std::ofstream(root + "/" + rel, std::ios::binary) << text;
}

std::string SetupTree::get(const std::string& rel) const {
    return slurp(root + "/" + rel);
}

bool SetupTree::has(const std::string& rel) const {
    return fs::exists(root + "/" + rel);
}

std::vector<std::string> SetupTree::files() const {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
    // Directory iteration has no fixed order; sorting lets tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> SetupTree::user_files() const {
    std::vector<std::string> out;
    // 15 is the length of "WINDOWS/SYSTEM/", so the last test drops everything below that
    // directory. Names are compared with case.
    for (const std::string& f : files())
        if (f != "WINDOWS/WIN.INI" && f != "WINDOWS/SYSTEM.INI" && f != "WINDOWS/CONTROL.INI" &&
            f.compare(0, 15, "WINDOWS/SYSTEM/") != 0)
            out.push_back(f);
    return out;
}

std::vector<std::string> SetupTree::changed_sentinels() const {
    std::vector<std::string> out;
    // A deleted sentinel hashes to "", which differs from its stored hash, so it is listed too.
    for (const auto& kv : before)
        if (setuprun_hash(root + "/" + kv.first) != kv.second) out.push_back(kv.first);
    return out;
}

int SetupTree::run(const std::string& answers, const std::string& program, std::string* out,
                   const std::vector<std::string>& settings, const std::string& disk) const {
    // The script and OUT.TXT lie beside c, not in it, so files() doesn't list them.
    std::string dir = fs::path(root).parent_path().string();
    std::string script = dir + "/RUN.ANS";
    std::ofstream(script) << answers;
    std::string env =
        "W16_ROOT=" + shell_quote(root) + " W16_DIST=" + shell_quote(setuprun_dist()) +
        " W16_DRIVE_A=" + shell_quote(disk.empty() ? setuprun_dist() + "/DISK1" : disk);
    for (const std::string& s : settings) {
        // Splits at the first '=', so A=b=c sets A to b=c. Settings follow the fixed variables,
        // and env lets the later of two equal names win.
        size_t eq = s.find('=');
        env += " " + s.substr(0, eq + 1) + shell_quote(s.substr(eq + 1));
    }
    // The program string goes in unquoted so that the shell splits off its arguments; callers must
    // quote backslashes themselves. A run stopped by the time limit gives status 124.
    std::string cmd = "cd " + shell_quote(dir) + " && env " + env + " timeout 120 " +
                      shell_quote(w16test_bin("w16")) + " --log --answers " + shell_quote(script) +
                      " " + program + " > OUT.TXT 2>&1";
    int status = system(cmd.c_str());
    *out = slurp(dir + "/OUT.TXT");
    // -1 means the shell did not exit normally or could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string setuprun_ini(const std::string& host, const std::string& section,
                         const std::string& key) {
    std::istringstream in(slurp(host));
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // For "[Groups]" the bracket is at 7, so 6 characters from 1 are taken.
            current = lower(line.substr(1, line.find(']') - 1));
            continue;
        }
        size_t eq = line.find('=');
        // The first match wins, and blanks around '=' are not trimmed.
        if (current == lower(section) && eq != std::string::npos &&
            lower(line.substr(0, eq)) == lower(key))
            return line.substr(eq + 1);
    }
    return "";
}

std::string setuprun_hash(const std::string& host) {
    if (!fs::exists(host)) return "";
    std::string cmd = "sha256sum " + shell_quote(host);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    char buf[128] = "";
    if (!fgets(buf, sizeof buf, p)) buf[0] = 0;
    pclose(p);
    // sha256sum prints 64 hex digits before the file name; an empty buffer gives "".
    return std::string(buf).substr(0, 64);
}
