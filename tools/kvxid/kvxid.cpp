// kvxid FILE...: prints for each file the file-type id and display name the viewer's
// identification library gives it, as `file` prints a format. Each host file is handed to the
// library as a caller-supplied I/O object, so it is opened by IOOPEN (with the compound-file test)
// and identified by KV89FI exactly as the viewer does. Exits 1 when a file cannot be opened.
#include <cstdio>
#include <cstring>
#include <w16/impl/kernel_impl.h>
#include <kvio.h>
#include "kvhostio.h"
#include "fi_exports.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: kvxid FILE...\n");
        return 2;
    }
    if (w16_session_begin(nullptr) != 0) {
        fprintf(stderr, "kvxid: cannot start a w16 session\n");
        return 2;
    }
    int rc = 0;
    for (int i = 1; i < argc; ++i) {
        // The library closes the object with what it opened over it; one it could not open is
        // still ours.
        IOOBJ io = kvhostio_new(argv[i]);
        FITYPEID id = 0;
        char name[128] = "";
        if (!io || _FIIDFILEEX(IOSPEC_CALLEROBJ, io, 0, &id, name, sizeof name) != 0) {
            if (io) io->Close(io);
            fprintf(stderr, "kvxid: %s: cannot open\n", argv[i]);
            rc = 1;
            continue;
        }
        printf("%s: %s (%u)\n", argv[i], strcmp(name, "xxxQRZxxx") ? name : "unnamed", id);
    }
    w16_session_end();
    return rc;
}
