// The DOS path map: drive letters stand for host directories (C: the W16_ROOT setting, Z: the host
// root, others by W16_DRIVE_x settings), paths are normalised against the current drive and
// directory, ".." never climbs above a drive's root, and look-ups ignore case.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "kernel_private.h"
#include <w16/impl/task.h>

namespace {

struct PathState {
    std::string roots[26]; // host directory of each drive, "" when unmapped
    std::string cwd[26];   // current directory of each drive, without drive and leading '\'
    int drive = 2;         // current drive, 0 = A:
    std::vector<std::string> readonly;                   // full DOS paths, upper case
    std::vector<std::string> readonly_host;              // the same, as resolved host paths
    std::vector<std::pair<dev_t, ino_t>> readonly_files; // the listed files that exist
};

PathState& ps() {
    static PathState* s = new PathState;
    return *s;
}

std::string real_or_same(const std::string& p) {
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

// The host path with every symbolic link resolved: the real path of the file, or, for a file
// that does not exist yet, the real path of its directory and its name; a dangling link stands
// for the file it would create.
std::string resolved_host(const std::string& host, int depth = 0) {
    char buf[PATH_MAX];
    if (realpath(host.c_str(), buf)) return buf;
    size_t p = host.rfind('/');
    if (p == std::string::npos || depth > 40) return host;
    std::string dir = p == 0 ? "/" : host.substr(0, p);
    char link[PATH_MAX];
    ssize_t n = readlink(host.c_str(), link, sizeof link - 1);
    if (n > 0) {
        link[n] = 0;
        return resolved_host(link[0] == '/' ? std::string(link) : dir + "/" + link, depth + 1);
    }
    std::string d = resolved_host(dir, depth + 1);
    return (d == "/" ? "" : d) + host.substr(p);
}

void split(const std::string& s, std::vector<std::string>* parts) {
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find_first_of("\\/", i);
        if (j == std::string::npos) j = s.size();
        if (j > i) parts->push_back(s.substr(i, j - i));
        i = j + 1;
    }
}

// How a DOS name was found among the entries of a host directory.
enum Match { MATCH_FOUND, MATCH_NONE, MATCH_AMBIGUOUS };

// Finds the host entry of dir that the ANSI name stands for: the entry of exactly that name, else
// the one entry that matches it without regard to case. Two or more such entries and no exact one
// are ambiguous: the name is not guessed. An entry whose name holds '\' cannot be said as a DOS
// name, so no name stands for it.
Match match_entry(const std::string& dir, const std::string& ansi, std::string* host_name) {
    std::string exact = w16_ansi_to_utf8(ansi);
    struct stat st;
    if (lstat((dir + "/" + exact).c_str(), &st) == 0) {
        *host_name = exact;
        return MATCH_FOUND;
    }
    DIR* d = opendir(dir.c_str());
    if (!d) return MATCH_NONE;
    int found = 0;
    while (struct dirent* e = readdir(d)) {
        std::string a;
        if (strchr(e->d_name, '\\') || !w16_utf8_to_ansi(e->d_name, &a)) continue;
        if (w16_ansi_compare_nocase(a.c_str(), ansi.c_str()) == 0 && found++ == 0)
            *host_name = e->d_name;
    }
    closedir(d);
    return found == 0 ? MATCH_NONE : found == 1 ? MATCH_FOUND : MATCH_AMBIGUOUS;
}

// Takes the current drive and directories a session that ran this DOS program handed over
// (w16_paths_settings), when it did.
void paths_take_current() {
    PathState& s = ps();
    std::string drive = w16_setting("W16_CURDRIVE", "");
    if (drive.size() != 1 || drive[0] < 'A' || drive[0] > 'Z' || s.roots[drive[0] - 'A'].empty())
        return;
    s.drive = drive[0] - 'A';
    for (int i = 0; i < 26; ++i) {
        char name[] = "W16_CURDIR_A";
        name[11] = (char)('A' + i);
        s.cwd[i] = s.roots[i].empty() ? "" : w16_setting(name, "");
    }
}

} // namespace

// Sets up the drive map from the settings; root is the host directory of C:.
void w16_paths_init(const std::string& root) {
    PathState& s = ps();
    for (int i = 0; i < 26; ++i) {
        s.roots[i].clear();
        s.cwd[i].clear();
    }
    s.roots[2] = real_or_same(root);
    s.roots[25] = "/";
    for (int i = 0; i < 26; ++i) {
        char name[] = "W16_DRIVE_A";
        name[10] = (char)('A' + i);
        std::string v = w16_setting(name, "");
        if (!v.empty()) s.roots[i] = real_or_same(v);
    }
    s.readonly.clear();
    s.readonly_host.clear();
    s.readonly_files.clear();
    std::string ro = w16_setting("W16_READONLY", "");
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= ro.size() && !ro.empty()) {
        size_t j = ro.find(';', i);
        if (j == std::string::npos) j = ro.size();
        std::string one = ro.substr(i, j - i);
        std::string full;
        std::string host;
        if (!one.empty() && w16_dos_fullpath(one.c_str(), &full) == 0) {
            s.readonly.push_back(w16_dos_upper(full));
            struct stat st;
            if (w16_dos_to_host(full.c_str(), &host) == 0) {
                s.readonly_host.push_back(resolved_host(host));
                if (stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    s.readonly_files.emplace_back(st.st_dev, st.st_ino);
            }
        }
        i = j + 1;
    }
    // The current directory starts where the host process stands, on the drive that holds it.
    char here[PATH_MAX];
    s.drive = 2;
    if (getcwd(here, sizeof here)) {
        std::string dos = w16_host_to_dos(here);
        s.drive = dos[0] - 'A';
        s.cwd[s.drive] = dos.size() > 3 ? dos.substr(3) : "";
    }
    paths_take_current();
}

// The settings that hand a DOS program the session's drive map and current directories:
// W16_DRIVE_<letter> for every drive (empty for one that is not mapped), W16_CURDIR_<letter> for
// each drive's current directory and W16_CURDRIVE for the current drive.
W16API std::vector<std::pair<std::string, std::string>> w16_paths_settings() {
    PathState& s = ps();
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < 26; ++i) {
        std::string letter(1, (char)('A' + i));
        out.emplace_back("W16_DRIVE_" + letter, s.roots[i]);
        out.emplace_back("W16_CURDIR_" + letter, s.roots[i].empty() ? "" : s.cwd[i]);
    }
    out.emplace_back("W16_CURDRIVE", std::string(1, (char)('A' + s.drive)));
    return out;
}

// Puts another disk into a drive: the drive stands for the host directory from now on, its
// current directory back at its root.
W16API bool w16_drive_swap(char letter, const std::string& host) {
    letter = (char)w16_ansi_upper((unsigned char)letter);
    if (letter < 'A' || letter > 'Y' || host.empty()) return false;
    ps().roots[letter - 'A'] = real_or_same(host);
    ps().cwd[letter - 'A'].clear();
    return true;
}

W16API std::string w16_drive_root(char letter) {
    letter = (char)w16_ansi_upper((unsigned char)letter);
    if (letter < 'A' || letter > 'Z') return "";
    return ps().roots[letter - 'A'];
}

W16API int w16_dos_fullpath(const char* dos, std::string* full) {
    PathState& s = ps();
    if (!dos) return DOSERR_PATH_NOT_FOUND;
    int drive = s.drive;
    const char* p = dos;
    if (p[0] && p[1] == ':') {
        unsigned char l = w16_ansi_upper((unsigned char)p[0]);
        if (l < 'A' || l > 'Z') return DOSERR_INVALID_DRIVE;
        drive = l - 'A';
        p += 2;
    }
    if (s.roots[drive].empty()) return DOSERR_INVALID_DRIVE;
    std::vector<std::string> parts, out;
    if (*p != '\\' && *p != '/') split(s.cwd[drive], &parts);
    split(p, &parts);
    for (auto& c : parts) {
        if (c == ".") continue;
        if (c == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        for (char ch : c)
            if ((unsigned char)ch < 0x20 || strchr("<>|\"", ch)) return DOSERR_PATH_NOT_FOUND;
        out.push_back(c);
    }
    std::string r(1, (char)('A' + drive));
    r += ":\\";
    for (size_t i = 0; i < out.size(); ++i) {
        if (i) r += '\\';
        r += out[i];
    }
    *full = r;
    return 0;
}

W16API int w16_dos_to_host(const char* dos, std::string* host) {
    std::string full;
    int err = w16_dos_fullpath(dos, &full);
    if (err) return err;
    std::string h = ps().roots[full[0] - 'A'];
    std::vector<std::string> parts;
    split(full.substr(3), &parts);
    bool exists = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& c = parts[i];
        std::string name;
        Match m = exists ? match_entry(h, c, &name) : MATCH_NONE;
        if (m == MATCH_AMBIGUOUS)
            return i + 1 == parts.size() ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
        if (m == MATCH_FOUND) {
            h = (h == "/" ? "" : h) + "/" + name;
        } else {
            exists = false;
            h = (h == "/" ? "" : h) + "/" + w16_ansi_to_utf8(c);
        }
    }
    *host = h;
    return 0;
}

W16API std::string w16_host_to_dos(const std::string& host) {
    PathState& s = ps();
    std::string h = real_or_same(host);
    int best = -1;
    size_t best_len = 0;
    for (int i = 0; i < 26; ++i) {
        const std::string& r = s.roots[i];
        if (r.empty() || r == "/" || i == 25) continue;
        if ((h == r ||
             (h.size() > r.size() && h.compare(0, r.size(), r) == 0 && h[r.size()] == '/')) &&
            r.size() > best_len) {
            best = i;
            best_len = r.size();
        }
    }
    std::string rest;
    if (best >= 0) {
        rest = h.substr(best_len);
    } else {
        best = 25;
        rest = s.roots[25] == "/" ? h
                                  : (h.compare(0, s.roots[25].size(), s.roots[25]) == 0
                                         ? h.substr(s.roots[25].size())
                                         : h);
    }
    std::string ansi;
    w16_utf8_to_ansi(rest, &ansi);
    std::string dos(1, (char)('A' + best));
    dos += ':';
    for (char c : ansi) dos += c == '/' ? '\\' : c;
    if (dos.size() == 2 || dos[2] != '\\') dos.insert(2, "\\");
    return dos;
}

W16API bool w16_dos_readonly(const std::string& full, const std::string& host) {
    PathState& s = ps();
    std::string u = w16_dos_upper(full);
    for (auto& r : s.readonly) {
        if (u == r) return true;
        std::string prefix = r.back() == '\\' ? r : r + "\\";
        if (u.compare(0, prefix.size(), prefix) == 0) return true;
    }
    if (host.empty() || s.readonly_host.empty()) return false;
    std::string h = resolved_host(host);
    for (auto& r : s.readonly_host) {
        if (h == r || r == "/") return true;
        if (h.size() > r.size() && h.compare(0, r.size(), r) == 0 && h[r.size()] == '/')
            return true;
    }
    // A hard link to a listed file is that file under another name.
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || st.st_nlink < 2) return false;
    for (auto& f : s.readonly_files)
        if (f.first == st.st_dev && f.second == st.st_ino) return true;
    return false;
}

W16API bool w16_file_held_exclusive(const std::string& host) {
    int fd = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

W16API bool w16_file_in_use(const std::string& host) {
    char buf[PATH_MAX];
    std::string real = realpath(host.c_str(), buf) ? std::string(buf) : host;
    return w16_module_file_loaded(real) || w16_task_program_running(real) ||
           w16_file_held_exclusive(real);
}

// Current drive and directory, as DOS keeps them per drive.
int w16_current_drive() {
    return ps().drive;
}

int w16_set_current_drive(int drive) {
    if (drive < 0 || drive > 25 || ps().roots[drive].empty()) return DOSERR_INVALID_DRIVE;
    ps().drive = drive;
    return 0;
}

std::string w16_current_dir(int drive) {
    if (drive < 0 || drive > 25) return "";
    return std::string(1, (char)('A' + drive)) + ":\\" + ps().cwd[drive];
}

int w16_set_current_dir(const char* dos) {
    std::string full, host;
    int err = w16_dos_fullpath(dos, &full);
    if (err) return err;
    w16_dos_to_host(full.c_str(), &host);
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    ps().cwd[full[0] - 'A'] = full.substr(3);
    return 0;
}
