// build/bin/w16 PROGRAM.EXE [arguments]: starts a session and runs the program module as its
// first task, then the session until every task it started has ended (the session clock moving
// to the next timer whenever all wait); the exit status is the program's WinMain result.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/task.h>

namespace {

const char k_usage[] =
    "usage: w16 PROGRAM.EXE [arguments]\n"
    "Starts a w16 session and runs PROGRAM.EXE (a host or DOS path) as its first task, with the\n"
    "arguments as its command line, until every task it started has ended.\n"
    "  --help   show this text\n"
    "Exit status: the program's own, 1 when it cannot be run, 2 bad arguments.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !strcmp(argv[1], "--help")) {
        fputs(k_usage, stdout);
        return 0;
    }
    // Options stand before the program only; what follows it is the program's command line.
    if (argc >= 2 && argv[1][0] == '-') {
        fprintf(stderr, "w16: unknown option %s\nTry 'w16 --help'.\n", argv[1]);
        return 2;
    }
    if (argc < 2) {
        fprintf(stderr, "w16: no program given\nTry 'w16 --help'.\n");
        return 2;
    }
    if (w16_session_begin(nullptr) != 0) return 1;
    // A host path is turned into the DOS path of the drive that holds it; a DOS path stays. A
    // bare program name that is no file here is looked for beside the launcher, where the
    // programs are built, as Windows looks in the directory of the program that starts one.
    std::string program = argv[1];
    char resolved[PATH_MAX];
    if (program.find('\\') == std::string::npos && realpath(argv[1], resolved)) {
        program = w16_host_to_dos(resolved);
    } else if (program.find_first_of("\\/:") == std::string::npos &&
               realpath("/proc/self/exe", resolved)) {
        std::string beside = resolved;
        beside = beside.substr(0, beside.rfind('/') + 1) + program;
        if (realpath(beside.c_str(), resolved)) program = w16_host_to_dos(resolved);
    }
    std::string cmdline;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) cmdline += ' ';
        cmdline += argv[i];
    }
    int rc = w16_run_program(program.c_str(), cmdline.c_str(), 1);
    if (rc < -1) fprintf(stderr, "w16: cannot run %s (error %d)\n", argv[1], -rc);
    if (!w16_session_error().empty()) fprintf(stderr, "%s\n", w16_session_error().c_str());
    if (rc >= -1 && w16_session_active() && w16_session_run(0, true, true) == W16RUN_IDLE &&
        w16_session_app_tasks() > 0)
        fprintf(stderr, "w16: every task waits for input and none is coming; the session ends\n");
    w16_session_end();
    return rc < 0 ? 1 : rc;
}
