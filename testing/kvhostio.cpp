// Tool helper: a read-only I/O object over a host file.
#include "kvhostio.h"
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct KvHostIo {
    IORTNS rtns;
    int fd;
    off_t pos;
    char name[256];
};

KvHostIo* host(IOOBJ io) {
    return reinterpret_cast<KvHostIo*>(io);
}

IOERR h_close(IOOBJ io) {
    close(host(io)->fd);
    delete host(io);
    return 0;
}

// Reads at the object's own position, so that a seek costs nothing until the next read.
IOERR h_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    ssize_t n = pread(host(io)->fd, buf, count, host(io)->pos);
    *done = n > 0 ? (DWORD)n : 0;
    host(io)->pos += *done;
    return n < 0 ? IOERR_IO : 0;
}

IOERR h_write(IOOBJ, LPCVOID, DWORD, LPDWORD done) {
    *done = 0;
    return IOERR_IO;
}

IOERR h_seek(IOOBJ io, WORD origin, LONG offset) {
    struct stat sb {};
    off_t base = origin == 1 ? host(io)->pos : 0;
    if (origin == 2) {
        if (fstat(host(io)->fd, &sb) != 0) return IOERR_IO;
        base = sb.st_size;
    }
    off_t to = origin == 0 ? (off_t)(DWORD)offset : base + offset;
    if (to < 0 || origin > 2) return IOERR_IO;
    host(io)->pos = to;
    return 0;
}

IOERR h_tell(IOOBJ io, LPDWORD pos) {
    *pos = (DWORD)host(io)->pos;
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
    int fd = open(host_path, O_RDONLY);
    if (fd < 0) return nullptr;
    auto* h = new KvHostIo{};
    h->rtns = {h_close, h_read, h_write, h_seek, h_tell, h_info, nullptr};
    h->fd = fd;
    const char* base = strrchr(host_path, '/');
    strncpy(h->name, base ? base + 1 : host_path, sizeof h->name - 1);
    IOOBJ io = nullptr;
    if (IOOPEN(&io, IOSPEC_CALLEROBJ, &h->rtns, IOFLAG_READ) != 0) {
        h_close(&h->rtns);
        return nullptr;
    }
    return io;
}
