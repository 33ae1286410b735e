// kvxid FILE...: prints for each file the file-type id and display name the viewer's
// identification library gives it, as `file` prints a format. Each host file is handed to the
// library as a caller-supplied I/O object, so it is opened by IOOPEN (with the compound-file test)
// and identified by KV89FI exactly as the viewer does. Exits 1 when a file cannot be read.
#include <cstdio>
#include <cstring>
#include <vector>
#include <w16/impl/kernel_impl.h>
#include <kvio.h>
#include "kvhostio.h"
#include "toolcli.h"
#include "fi_exports.h"

namespace {

const char k_usage[] =
    "usage: kvxid [--] FILE...\n"
    "Prints the file-type id and format name the Lumivex viewer gives each FILE.\n"
    "  --help   show this text\n"
    "Exit status: 0 every file identified, 1 a file could not be read, 2 bad arguments.\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<const char*> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        if (options && !strcmp(argv[i], "--help")) {
            fputs(k_usage, stdout);
            return 0;
        }
        if (options && !strcmp(argv[i], "--"))
            options = false;
        else if (options && argv[i][0] == '-' && argv[i][1])
            return tool_bad_usage("kvxid", std::string("unknown option ") + argv[i]);
        else
            files.push_back(argv[i]);
    }
    if (files.empty()) return tool_bad_usage("kvxid", "no file given");
    if (w16_session_begin(nullptr) != 0) {
        fprintf(stderr, "kvxid: cannot start a w16 session\n");
        return 1;
    }
    int rc = 0;
    for (const char* file : files) {
        // The library closes the object with what it opened over it; one it could not open is
        // still ours.
        std::string why = "cannot be opened by the viewer's I/O library";
        IOOBJ io = kvhostio_new(file, &why);
        FITYPEID id = 0;
        char name[128] = "";
        if (!io || _FIIDFILEEX(IOSPEC_CALLEROBJ, io, 0, &id, name, sizeof name) != 0) {
            if (io) io->Close(io);
            fprintf(stderr, "kvxid: %s: %s\n", file, why.c_str());
            rc = 1;
            continue;
        }
        printf("%s: %s (%u)\n", file, tool_user_text(name).c_str(), id);
    }
    w16_session_end();
    return rc;
}
