// The session: settings, the drive map and the Windows directory with its INI files, the version
// and flags the system asks for, the tick count, the error mode, and Catch/Throw.
#include <sys/stat.h>
#include <time.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "kernel_private.h"

namespace {

struct SessionState {
    bool active = false;
    UINT error_mode = 0;
    uint64_t start_ms = 0;
};

SessionState& ss() {
    static SessionState* s = new SessionState;
    return *s;
}

uint64_t now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000 + (uint64_t)t.tv_nsec / 1000000;
}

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
    s.active = true;
    s.start_ms = now_ms();
    w16_tasks_begin();
    w16_module_init_pending();
    return 0;
}

W16EXPORT void w16_session_end(void) {
    SessionState& s = ss();
    if (!s.active) return;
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

// Milliseconds since the session began.
W16EXPORT DWORD GetTickCount(void) {
    return (DWORD)(now_ms() - ss().start_ms);
}

W16EXPORT DWORD GetCurrentTime(void) {
    return GetTickCount();
}

// Windows 3.10 on DOS 6.00: the low word holds Windows' major and minor version, the high word
// DOS's.
W16EXPORT DWORD GetVersion(void) {
    return 0x06000A03;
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
