// Tool helper: a read-only I/O object over a host file, reading through a 64 KB buffer of its
// own so that the small reads of a filter's reader cost no system call each.
#include "kvhostio.h"
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t k_buffer = 64 * 1024;

struct KvHostIo {
    IORTNS rtns;
    int fd;
    off_t pos;
    char name[256];
    off_t buf_at;   // file offset of the buffer's first byte
    size_t buf_len; // bytes the buffer holds
    BYTE buf[k_buffer];
};

KvHostIo* host(IOOBJ io) {
    return reinterpret_cast<KvHostIo*>(io);
}

IOERR h_close(IOOBJ io) {
    close(host(io)->fd);
    delete host(io);
    return 0;
}

// Reads at the object's own position, so that a seek costs nothing until the next read: from the
// buffer where it holds the bytes, else straight into the caller's memory for a large read, else
// through a refill of the buffer at the position.
IOERR h_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    KvHostIo* h = host(io);
    BYTE* to = (BYTE*)buf;
    *done = 0;
    while (count) {
        if (h->pos >= h->buf_at && h->pos < h->buf_at + (off_t)h->buf_len) {
            size_t at = (size_t)(h->pos - h->buf_at);
            size_t n = h->buf_len - at < count ? h->buf_len - at : count;
            memcpy(to, h->buf + at, n);
            to += n;
            count -= (DWORD)n;
            *done += (DWORD)n;
            h->pos += (off_t)n;
            continue;
        }
        if (count >= k_buffer) {
            ssize_t n = pread(h->fd, to, count, h->pos);
            if (n < 0) return *done ? 0 : IOERR_IO;
            *done += (DWORD)n;
            h->pos += n;
            return 0;
        }
        ssize_t n = pread(h->fd, h->buf, k_buffer, h->pos);
        h->buf_at = h->pos;
        h->buf_len = n > 0 ? (size_t)n : 0;
        if (n < 0) return *done ? 0 : IOERR_IO;
        if (n == 0) return 0;
    }
    return 0;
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

IOOBJ kvhostio_new(const char* host_path) {
    int fd = open(host_path, O_RDONLY);
    if (fd < 0) return nullptr;
    auto* h = new KvHostIo{};
    h->rtns = {h_close, h_read, h_write, h_seek, h_tell, h_info, nullptr};
    h->fd = fd;
    const char* base = strrchr(host_path, '/');
    strncpy(h->name, base ? base + 1 : host_path, sizeof h->name - 1);
    return &h->rtns;
}

IOOBJ kvhostio_open(const char* host_path) {
    IOOBJ h = kvhostio_new(host_path);
    if (!h) return nullptr;
    IOOBJ io = nullptr;
    if (IOOPEN(&io, IOSPEC_CALLEROBJ, h, IOFLAG_READ) != 0) {
        h->Close(h);
        return nullptr;
    }
    return io;
}
