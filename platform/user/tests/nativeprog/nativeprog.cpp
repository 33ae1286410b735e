// W16NATIV.EXE: the native program the tests have ExitWindowsExec run between two sessions. It
// maps the drives as the session handed them over and writes its arguments to C:\EXECLOG.TXT;
// the argument "where" adds a line with the current directory and the first line of A:\TAG.TXT,
// and "exit:N" makes N its exit code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>

int main(int argc, char** argv) {
    W16SESSIONOPTS opts{nullptr, 1};
    if (w16_session_begin(&opts) != 0) return 1;
    std::string host;
    if (w16_dos_to_host("C:\\EXECLOG.TXT", &host) != 0) return 1;
    FILE* f = fopen(host.c_str(), "w");
    if (!f) return 1;
    int rc = 0;
    bool where = false;
    for (int i = 1; i < argc; ++i) {
        fprintf(f, "%s%s", i > 1 ? " " : "", argv[i]);
        if (!strcmp(argv[i], "where")) where = true;
        if (!strncmp(argv[i], "exit:", 5)) rc = atoi(argv[i] + 5);
    }
    if (where) {
        char cur[80] = "";
        DosGetCurDir(0, cur, sizeof cur);
        char tag[80] = "";
        std::string tag_host;
        if (w16_dos_to_host("A:\\TAG.TXT", &tag_host) == 0) {
            if (FILE* t = fopen(tag_host.c_str(), "r")) {
                if (!fgets(tag, sizeof tag, t)) tag[0] = 0;
                fclose(t);
            }
        }
        fprintf(f, "\n%s %s", cur, tag);
    }
    fclose(f);
    w16_session_end();
    return rc;
}
