// W16NATIV.EXE: the native program the tests have ExitWindowsExec run between two sessions. It
// maps drive C: as the session did (W16_ROOT) and writes its arguments to C:\EXECLOG.TXT.
#include <cstdio>
#include <string>
#include <w16/impl/kernel_impl.h>

int main(int argc, char** argv) {
    W16SESSIONOPTS opts{nullptr, 1};
    if (w16_session_begin(&opts) != 0) return 1;
    std::string host;
    if (w16_dos_to_host("C:\\EXECLOG.TXT", &host) != 0) return 1;
    FILE* f = fopen(host.c_str(), "w");
    if (!f) return 1;
    for (int i = 1; i < argc; ++i) fprintf(f, "%s%s", i > 1 ? " " : "", argv[i]);
    fclose(f);
    w16_session_end();
    return 0;
}
