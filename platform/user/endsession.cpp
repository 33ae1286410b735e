// The end of a session: ExitWindows and ExitWindowsExec ask the top-level windows whether the
// session may end, then have the host end every task (and run the DOS program between sessions).
#include <string>
#include <w16/kernel.h>
#include <w16/user.h>
#include <w16/impl/task.h>
#include "user_private.h"

namespace {

// Asks, then tells, the top-level windows; answers FALSE when one refuses.
BOOL end_session_allowed() {
    return user_query_end_session() ? TRUE : FALSE;
}

// Leaves the calling task once the end is recorded; the host carries it out at once.
BOOL request_end(const char* exec, const char* args, bool restart) {
    w16_session_request_end(exec, args, restart);
    if (w16_task_fiber() != w16_task_host()) throw W16TaskAbort("the session ends");
    return TRUE;
}

} // namespace

W16EXPORT BOOL ExitWindows(DWORD code, UINT) {
    if (!end_session_allowed()) return FALSE;
    return request_end(nullptr, nullptr, LOWORD(code) == EW_RESTARTWINDOWS);
}

// Refuses a command tail longer than the 127 characters a DOS command line holds. The program's
// name ends at its first blank, as DOS reads a command line.
W16EXPORT BOOL ExitWindowsExec(LPCSTR exe, LPCSTR params) {
    if (!exe) return FALSE;
    std::string program = exe;
    size_t start = program.find_first_not_of(' ');
    program = start == std::string::npos ? "" : program.substr(start);
    program = program.substr(0, program.find(' '));
    if (program.empty()) return FALSE;
    if (params && lstrlen(params) > 127) return FALSE;
    if (!end_session_allowed()) return FALSE;
    return request_end(program.c_str(), params ? params : "", true);
}
