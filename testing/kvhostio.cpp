// Tool helper: a read-only I/O object over a host file.
#include "kvhostio.h"
#include <cstdio>
#include <cstring>

namespace {

struct KvHostIo {
    IORTNS rtns;
    FILE* f;
    char name[256];
};

KvHostIo* host(IOOBJ io) {
    return reinterpret_cast<KvHostIo*>(io);
}

IOERR h_close(IOOBJ io) {
    fclose(host(io)->f);
    delete host(io);
    return 0;
}

IOERR h_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    *done = (DWORD)fread(buf, 1, count, host(io)->f);
    return ferror(host(io)->f) ? IOERR_IO : 0;
}

IOERR h_write(IOOBJ, LPCVOID, DWORD, LPDWORD done) {
    *done = 0;
    return IOERR_IO;
}

IOERR h_seek(IOOBJ io, WORD origin, LONG offset) {
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    return fseeko(host(io)->f, origin == 0 ? (off_t)(DWORD)offset : offset, whence) ? IOERR_IO : 0;
}

IOERR h_tell(IOOBJ io, LPDWORD pos) {
    *pos = (DWORD)ftello(host(io)->f);
    return 0;
}

IOERR h_info(IOOBJ io, WORD, WORD type, LPVOID out) {
    if (type == IOINFO_ISSTORAGE) return IOERR_NOTSTORAGE;
    if (type == IOINFO_FILENAME && out) {
        strcpy((char*)out, host(io)->name);
        return 0;
    }
    return IOERR_BADINFO;
}

} // namespace

IOOBJ kvhostio_open(const char* host_path) {
    FILE* f = fopen(host_path, "rb");
    if (!f) return nullptr;
    static char buf[1 << 16];
    setvbuf(f, nullptr, _IOFBF, sizeof buf);
    auto* h = new KvHostIo{};
    h->rtns = {h_close, h_read, h_write, h_seek, h_tell, h_info, nullptr};
    h->f = f;
    const char* base = strrchr(host_path, '/');
    strncpy(h->name, base ? base + 1 : host_path, sizeof h->name - 1);
    IOOBJ io = nullptr;
    if (IOOPEN(&io, IOSPEC_CALLEROBJ, &h->rtns, IOFLAG_READ) != 0) {
        h_close(&h->rtns);
        return nullptr;
    }
    return io;
}
