// build/bin/w16 [--answers FILE] [--log] PROGRAM.EXE [arguments]: starts a session and runs the
// program module as its first task, then the session until every task it started has ended (the
// session clock moving to the next timer whenever all wait); the exit status is the program's
// WinMain result (0 when it left Windows for a DOS program), or 4 when an answers file could not
// be followed.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <w16/kernel.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>
#include "answers.h"

namespace {

const char k_usage[] =
    "usage: w16 [--answers FILE] [--log] PROGRAM.EXE [arguments]\n"
    "Starts a w16 session and runs PROGRAM.EXE (a host or DOS path) as its first task, with the\n"
    "arguments as its command line, until every task it started has ended.\n"
    "  --help           show this text\n"
    "  --answers FILE   answer message boxes, dialogs, disk swaps and task closes from FILE\n"
    "  --log            print each message box, WinExec and DDE command\n"
    "Exit status: the program's own, 1 when it cannot be run, 2 bad arguments, 4 when the\n"
    "answers file could not be followed.\n";

struct Options {
    const char* answers = nullptr;
    bool log = false;
};

// Takes the options before the program's name (what follows it is the program's command line);
// answers the index of the name, 0 on a bad option.
int parse_options(int argc, char** argv, Options* o) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (!strcmp(argv[i], "--answers") && i + 1 < argc) {
            o->answers = argv[++i];
        } else if (!strcmp(argv[i], "--log")) {
            o->log = true;
        } else {
            fprintf(stderr, "w16: unknown option %s\nTry 'w16 --help'.\n", argv[i]);
            return 0;
        }
    }
    if (i >= argc) {
        fprintf(stderr, "w16: no program given\nTry 'w16 --help'.\n");
        return 0;
    }
    return i;
}

// Tells what the DOS program that ExitWindowsExec ran between two sessions answered; answers
// whether one ran.
bool report_dos_program() {
    std::string name;
    int status = w16_test_exec_status(&name);
    if (!name.empty()) printf("w16: %s ended with exit code %d\n", name.c_str(), status);
    return !name.empty();
}

// A host path is turned into the DOS path of the drive that holds it; a DOS path stays. A bare
// program name is looked for along the session's search order and, when that finds none, beside
// the launcher, where the programs are built, as Windows looks in the directory of the program
// that starts one.
std::string program_path(const char* arg) {
    std::string program = arg;
    char resolved[PATH_MAX];
    OFSTRUCT of;
    if (program.find('\\') == std::string::npos && realpath(arg, resolved)) {
        program = w16_host_to_dos(resolved);
    } else if (program.find_first_of("\\/:") == std::string::npos &&
               OpenFile(program.find('.') == std::string::npos ? (program + ".EXE").c_str()
                                                               : program.c_str(),
                        &of, OF_EXIST) == HFILE_ERROR &&
               realpath("/proc/self/exe", resolved)) {
        std::string beside = resolved;
        beside = beside.substr(0, beside.rfind('/') + 1) + program;
        if (realpath(beside.c_str(), resolved)) program = w16_host_to_dos(resolved);
    }
    return program;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !strcmp(argv[1], "--help")) {
        fputs(k_usage, stdout);
        return 0;
    }
    Options opts;
    int first = parse_options(argc, argv, &opts);
    if (!first) return 2;
    std::string error;
    if (opts.answers && !answers_load(opts.answers, &error)) {
        fprintf(stderr, "w16: %s\n", error.c_str());
        return 2;
    }
    if (opts.log) answers_log_events();
    if (w16_session_begin(nullptr) != 0) return 1;
    if (opts.answers) answers_start();
    std::string program = program_path(argv[first]);
    std::string cmdline;
    for (int i = first + 1; i < argc; ++i) {
        if (i > first + 1) cmdline += ' ';
        cmdline += argv[i];
    }
    int rc = w16_run_program(program.c_str(), cmdline.c_str(), 1);
    if (rc < -1) fprintf(stderr, "w16: cannot run %s (error %d)\n", argv[first], -rc);
    if (!w16_session_error().empty()) fprintf(stderr, "%s\n", w16_session_error().c_str());
    if (rc >= -1 && w16_session_active() && w16_session_run(0, true, true) == W16RUN_IDLE &&
        w16_session_app_tasks() > 0)
        fprintf(stderr, "w16: every task waits for input and none is coming; the session ends\n");
    // A program that left Windows for a DOS program ends without a WinMain result of its own.
    bool left_windows = report_dos_program() && rc == -1 && w16_session_error().empty();
    if (w16_session_active()) w16_session_end();
    if (opts.answers && answers_finish() != 0) return 4;
    return left_windows ? 0 : rc < 0 ? 1 : rc;
}
