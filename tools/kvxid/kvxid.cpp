// kvxid FILE...: prints for each file the file-type id and display name the viewer's
// identification library gives it, as `file` prints a format. Each host file is handed to the
// library as a caller-supplied I/O object, so it is opened by IOOPEN (with the compound-file test)
// and identified by KV89FI exactly as the viewer does. Exits 1 when a file cannot be opened.
#include <cstdio>
#include <cstring>
#include <string>
#include <w16/impl/kernel_impl.h>
#include <kvio.h>
#include "fi_exports.h"

namespace {

// A host file as an I/O object: the routine table, the stream and the file-name part.
struct HOSTIO {
    IORTNS rtns;
    FILE* f;
    std::string name;
};

HOSTIO* host(IOOBJ o) {
    return reinterpret_cast<HOSTIO*>(o);
}

IOERR host_close(IOOBJ o) {
    fclose(host(o)->f);
    host(o)->f = nullptr;
    return 0;
}

IOERR host_read(IOOBJ o, LPVOID buf, DWORD count, LPDWORD done) {
    *done = (DWORD)fread(buf, 1, count, host(o)->f);
    return ferror(host(o)->f) ? IOERR_IO : 0;
}

IOERR host_write(IOOBJ, LPCVOID, DWORD, LPDWORD done) {
    *done = 0;
    return IOERR_IO;
}

IOERR host_seek(IOOBJ o, WORD origin, LONG offset) {
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    return fseek(host(o)->f, offset, whence) == 0 ? 0 : IOERR_IO;
}

IOERR host_tell(IOOBJ o, LPDWORD pos) {
    long at = ftell(host(o)->f);
    if (at < 0) return IOERR_IO;
    *pos = (DWORD)at;
    return 0;
}

IOERR host_getinfo(IOOBJ o, WORD zero, WORD type, LPVOID out) {
    if (zero) return IOERR_BADINFO;
    if (type == IOINFO_ISSTORAGE) return IOERR_NOTSTORAGE;
    if (type != IOINFO_FILENAME) return IOERR_BADINFO;
    snprintf(static_cast<char*>(out), 256, "%s", host(o)->name.c_str());
    return 0;
}

} // namespace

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
        HOSTIO io{};
        io.rtns =
            IORTNS{host_close, host_read, host_write, host_seek, host_tell, host_getinfo, nullptr};
        io.f = fopen(argv[i], "rb");
        const char* slash = strrchr(argv[i], '/');
        io.name = slash ? slash + 1 : argv[i];
        FITYPEID id = 0;
        char name[128] = "";
        if (!io.f || _FIIDFILEEX(IOSPEC_CALLEROBJ, &io.rtns, 0, &id, name, sizeof name) != 0) {
            if (io.f) fclose(io.f);
            fprintf(stderr, "kvxid: %s: cannot open\n", argv[i]);
            rc = 1;
            continue;
        }
        if (io.f) fclose(io.f);
        printf("%s: %s (%u)\n", argv[i], strcmp(name, "xxxQRZxxx") ? name : "unnamed", id);
    }
    w16_session_end();
    return rc;
}
