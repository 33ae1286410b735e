// The session: settings, the drive map and the Windows directory with its INI files, the version
// and flags the system asks for, the session clock, the error mode, Catch/Throw, and the end of a
// session with the DOS program ExitWindowsExec runs before the next one.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "kernel_private.h"
#include <w16/impl/task.h>

namespace {

struct SessionState {
    bool active = false;
    UINT error_mode = 0;
    DWORD clock = 0;
    W16NEXTDUEPROC next_due = nullptr;
    std::string root; // host directory of C:, kept for the next session
    bool end_pending = false, restart = false;
    std::string exec, exec_args;
    int exec_status = -1;  // exit code of the last DOS program ExitWindowsExec ran
    std::string exec_name; // its file name
};

SessionState& ss() {
    static SessionState* s = new SessionState;
    return *s;
}

// The clock starts as if Windows had been running for a little while.
const DWORD k_clock_start = 10000;

bool make_dirs(const std::string& host) {
    std::string part;
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '/') {
            if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
        if (i < host.size()) part += host[i];
    }
    return true;
}

// Writes a host text file with CRLF line ends unless it is there already.
void ensure_file(const std::string& host, const char* const* lines) {
    struct stat st;
    if (stat(host.c_str(), &st) == 0) return;
    FILE* f = fopen(host.c_str(), "wb");
    if (!f) return;
    for (; *lines; ++lines) fprintf(f, "%s\r\n", *lines);
    fclose(f);
}

const char* const k_win_ini[] = {"[windows]",
                                 "load=",
                                 "run=",
                                 "device=",
                                 "",
                                 "[intl]",
                                 "iCountry=1",
                                 "sCountry=United States",
                                 "sLanguage=enu",
                                 "sList=,",
                                 "iMeasure=1",
                                 "iDate=0",
                                 "sDate=/",
                                 "sShortDate=M/d/yy",
                                 "sLongDate=dddd, MMMM dd, yyyy",
                                 "iTime=0",
                                 "sTime=:",
                                 "s1159=AM",
                                 "s2359=PM",
                                 "iTLZero=0",
                                 "sDecimal=.",
                                 "sThousand=,",
                                 "iDigits=2",
                                 "iLzero=0",
                                 "sCurrency=$",
                                 "iCurrency=0",
                                 "iCurrDigits=2",
                                 "iNegCurr=0",
                                 nullptr};
const char* const k_system_ini[] = {"[boot]", "shell=progman.exe", "", "[386Enh]", nullptr};
const char* const k_control_ini[] = {"[MMCPL]", nullptr};

// Starts each program of a WIN.INI [windows] list (load= or run=), separated by spaces or commas.
void start_programs(const char* key, UINT show) {
    char list[512];
    GetProfileString("windows", key, "", list, sizeof list);
    std::string item;
    for (const char* p = list;; ++p) {
        if (*p == ' ' || *p == ',' || *p == '\t' || !*p) {
            if (!item.empty()) WinExec(item.c_str(), show);
            item.clear();
            if (!*p) break;
        } else {
            item += *p;
        }
    }
}

// Runs a native program with its DOS command-line arguments and waits for it; it sees the
// session's drives and current directories through the settings that hand them over. A program
// file without an execute bit (DOS has none: an installer copied it) runs from a copy in memory.
// Answers its exit code, or -1 when it could not run or did not end by itself.
int run_native(const std::string& host, const std::string& args,
               const std::vector<std::pair<std::string, std::string>>& settings) {
    std::vector<std::string> parts{host};
    std::string word;
    for (size_t i = 0; i <= args.size(); ++i) {
        if (i == args.size() || args[i] == ' ') {
            if (!word.empty()) parts.push_back(word);
            word.clear();
        } else {
            word += args[i];
        }
    }
    std::vector<char*> argv;
    for (auto& p : parts) argv.push_back(p.data());
    argv.push_back(nullptr);
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& kv : settings) setenv(kv.first.c_str(), kv.second.c_str(), 1);
        if (access(host.c_str(), X_OK) == 0) execv(host.c_str(), argv.data());
        int mem = memfd_create("w16-dos-program", MFD_CLOEXEC);
        FILE* in = fopen(host.c_str(), "rb");
        if (mem >= 0 && in) {
            char buf[65536];
            size_t n;
            bool ok = true;
            while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
                ok = write(mem, buf, n) == (ssize_t)n;
            fclose(in);
            if (ok) fexecve(mem, argv.data(), environ);
        }
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != 127 ? WEXITSTATUS(status) : -1;
}

// Copies a host file whole; false when it cannot be read or written.
bool copy_host_file(const std::string& from, const std::string& to) {
    FILE* in = fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char buf[65536];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0) ok = fwrite(buf, 1, n, out) == n;
    if (out && fclose(out) != 0) ok = false;
    fclose(in);
    if (!ok) remove(to.c_str());
    return ok;
}

// Puts the files a Windows system directory holds (VER.DLL, USER.EXE), built into "system" beside
// w16's own library, into the session's system directory when they are missing there.
void install_system_files(const std::string& system_host) {
    Dl_info info{};
    if (!dladdr((const void*)&install_system_files, &info) || !info.dli_fname) return;
    std::string lib = info.dli_fname;
    size_t slash = lib.rfind('/');
    std::string dir =
        (slash == std::string::npos ? std::string(".") : lib.substr(0, slash)) + "/system";
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (struct dirent* e = readdir(d)) {
        std::string from = dir + "/" + e->d_name, to = system_host + "/" + e->d_name;
        struct stat st;
        if (stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (stat(to.c_str(), &st) == 0) continue;
        copy_host_file(from, to);
    }
    closedir(d);
}

} // namespace

W16API std::string w16_setting(const char* name, const char* def) {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string(def ? def : "");
}

W16EXPORT int w16_session_begin(const W16SESSIONOPTS* opts) {
    SessionState& s = ss();
    if (s.active) return 0;
    std::string root = opts && opts->root ? opts->root : w16_setting("W16_ROOT", "");
    if (root.empty()) root = w16_setting("HOME", "/tmp") + "/.local/share/w16/c";
    if (!make_dirs(root + "/WINDOWS/SYSTEM") || !make_dirs(root + "/TEMP")) {
        fprintf(stderr, "w16: cannot make the Windows directory under %s\n", root.c_str());
        return -1;
    }
    w16_paths_init(root);
    std::string win;
    w16_dos_to_host("C:\\WINDOWS", &win);
    ensure_file(win + "/WIN.INI", k_win_ini);
    ensure_file(win + "/SYSTEM.INI", k_system_ini);
    ensure_file(win + "/CONTROL.INI", k_control_ini);
    if (!(opts && opts->dos)) install_system_files(win + "/SYSTEM");
    s.active = true;
    s.root = root;
    s.clock = k_clock_start;
    s.end_pending = false;
    if (opts && opts->dos) return 0;
    w16_modules_restart();
    w16_tasks_begin();
    w16_module_init_pending();
    start_programs("load", 7); // SW_SHOWMINNOACTIVE
    start_programs("run", 1);  // SW_SHOWNORMAL
    return 0;
}

W16EXPORT void w16_session_end(void) {
    SessionState& s = ss();
    if (!s.active) return;
    w16_tasks_stop();
    w16_modules_exit();
    w16_files_close_all();
    w16_tasks_end();
    s.active = false;
}

W16EXPORT int w16_session_active(void) {
    return ss().active;
}

W16EXPORT UINT GetWindowsDirectory(LPSTR out, UINT size) {
    lstrcpyn(out, "C:\\WINDOWS", size);
    return 10;
}

W16EXPORT UINT GetSystemDirectory(LPSTR out, UINT size) {
    lstrcpyn(out, "C:\\WINDOWS\\SYSTEM", size);
    return 17;
}

// Milliseconds of the session clock, which moves only when it is advanced (see impl/task.h).
W16EXPORT DWORD GetTickCount(void) {
    return ss().clock;
}

W16API DWORD w16_clock_now(void) {
    return ss().clock;
}

W16API void w16_clock_advance(DWORD ms) {
    ss().clock += ms;
    w16_task_run_hooks_clock(ss().clock);
}

W16API void w16_clock_set_next_due(W16NEXTDUEPROC proc) {
    ss().next_due = proc;
}

W16API DWORD w16_clock_next_due(void) {
    return ss().next_due ? ss().next_due() : 0xFFFFFFFF;
}

W16API void w16_session_request_end(const char* exec, const char* args, bool restart) {
    SessionState& s = ss();
    s.end_pending = true;
    s.restart = restart || (exec && *exec);
    s.exec = exec ? exec : "";
    s.exec_args = args ? args : "";
    if (GetCurrentTask() == w16_task_host() && w16_task_fiber() == w16_task_host())
        w16_session_finish_end();
}

W16API int w16_test_exec_status(std::string* program) {
    if (program) *program = ss().exec_name;
    return ss().exec_status;
}

bool w16_session_end_pending() {
    return ss().end_pending;
}

// Ends the session whose end was asked for; runs the DOS program natively, then starts the next
// session on the same drive C: when a restart was asked for.
void w16_session_finish_end() {
    SessionState& s = ss();
    if (!s.end_pending) return;
    std::string exec = s.exec, args = s.exec_args, root = s.root;
    bool restart = s.restart;
    std::string host;
    bool found = !exec.empty() && w16_module_search(exec, &host);
    std::vector<std::pair<std::string, std::string>> settings = w16_paths_settings();
    settings.emplace_back("W16_ROOT", root);
    w16_session_end();
    s.end_pending = false;
    if (!exec.empty()) {
        size_t slash = exec.find_last_of("\\/:");
        s.exec_name = w16_dos_upper(slash == std::string::npos ? exec : exec.substr(slash + 1));
        s.exec_status = found ? run_native(host, args, settings) : -1;
    }
    if (restart) {
        W16SESSIONOPTS opts{root.c_str(), 0};
        w16_session_begin(&opts);
    }
}

W16EXPORT DWORD GetCurrentTime(void) {
    return GetTickCount();
}

// Windows 3.10 on DOS 6.00, or the Windows version the setting W16_WINVER names ("3.0", "3.10",
// "3.95": major, a dot, minor as its decimal number): the low word holds Windows' major and minor
// version, the high word DOS's.
W16EXPORT DWORD GetVersion(void) {
    std::string v = w16_setting("W16_WINVER", "3.10");
    unsigned major = 3, minor = 10;
    char dot = 0;
    if (sscanf(v.c_str(), "%u%c%u", &major, &dot, &minor) != 3 || dot != '.' || major > 255 ||
        minor > 255) {
        major = 3;
        minor = 10;
    }
    return 0x06000000 | minor << 8 | major;
}

W16EXPORT DWORD GetWinFlags(void) {
    return WF_PMODE | WF_CPU386 | WF_ENHANCED | WF_80x87;
}

W16EXPORT UINT SetErrorMode(UINT mode) {
    UINT old = ss().error_mode;
    ss().error_mode = mode;
    return old;
}

W16ThrowException::~W16ThrowException() = default;

W16EXPORT void Throw(const CATCHBUF* buf, int code) {
    throw W16ThrowException(buf, code);
}
