// Tool helper: a read-only I/O object over a host file, reading through a 64 KB buffer of its
// own so that the small reads of a filter's reader cost no system call each. It answers its
// names in the ANSI set, as the viewer's libraries read them.
#include "kvhostio.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <w16/impl/kernel_impl.h>

namespace {

constexpr size_t k_buffer = 64 * 1024;

struct KvHostIo {
    IORTNS rtns;
    int fd;
    off_t pos;
    char name[IOSPEC_MAXPATH]; // the file-name part, ANSI, '?' for what has no ANSI form
    char path[IOSPEC_MAXPATH]; // the DOS path on the drive that holds it, "" when it is longer
    off_t buf_at;              // file offset of the buffer's first byte
    size_t buf_len;            // bytes the buffer holds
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
// through a refill of the buffer at the position. Nothing is read past the largest position a
// file has, so a larger file reads as its first W16_FILE_MAX bytes.
IOERR h_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    KvHostIo* h = host(io);
    BYTE* to = (BYTE*)buf;
    *done = 0;
    off_t room = h->pos < (off_t)W16_FILE_MAX ? (off_t)W16_FILE_MAX - h->pos : 0;
    if ((off_t)count > room) count = (DWORD)room;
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

// Seeks as w16's files do: from the start by an unsigned offset, from the position or the end
// (a larger file ending at the largest size) by a signed one, never past the largest position.
IOERR h_seek(IOOBJ io, WORD origin, LONG offset) {
    struct stat sb {};
    off_t base = origin == 1 ? host(io)->pos : 0;
    if (origin == 2) {
        if (fstat(host(io)->fd, &sb) != 0) return IOERR_IO;
        base = sb.st_size < (off_t)W16_FILE_MAX ? sb.st_size : (off_t)W16_FILE_MAX;
    }
    off_t to = origin == 0 ? (off_t)(DWORD)offset : base + offset;
    if (to < 0 || to > (off_t)W16_FILE_MAX || origin > 2) return IOERR_IO;
    host(io)->pos = to;
    return 0;
}

IOERR h_tell(IOOBJ io, LPDWORD pos) {
    *pos = (DWORD)host(io)->pos;
    return 0;
}

// A file beside this one (a table's memo file): the bare name in the directory of the file's
// DOS path, opened as a DOS path; none for a file whose path is too long for one.
IOERR h_sibling(const KvHostIo* h, IOSIBLINGREQ* req) {
    if (req->size != sizeof(IOSIBLINGREQ) || !req->name || !req->path) return IOERR_BADINFO;
    if (!h->path[0]) return IOERR_BADSPEC;
    const char* bare = req->name;
    for (const char* p = req->name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') bare = p + 1;
    size_t cut = 0;
    for (size_t i = 0; h->path[i]; ++i)
        if (h->path[i] == '\\') cut = i + 1;
    size_t n = strlen(bare);
    if (!n || cut + n >= IOSIBLING_PATHSIZE) return IOERR_BADSPEC;
    memcpy(req->path, h->path, cut);
    memcpy(req->path + cut, bare, n + 1);
    if (req->type) *req->type = IOSPEC_DOSPATH;
    return 0;
}

IOERR h_info(IOOBJ io, WORD, WORD type, LPVOID out) {
    if (type == IOINFO_ISSTORAGE) return IOERR_NOTSTORAGE;
    if (type == IOINFO_FILENAME && out) {
        strcpy((char*)out, host(io)->name);
        return 0;
    }
    if (type == IOINFO_FULLPATH && out && host(io)->path[0]) {
        strcpy((char*)out, host(io)->path);
        return 0;
    }
    if (type == IOINFO_SIBLINGSPEC && out) return h_sibling(host(io), (IOSIBLINGREQ*)out);
    return IOERR_BADINFO;
}

// The cause of a failed host call in a tool's words: the system's message, first letter small.
std::string cause(int err) {
    std::string s = strerror(err);
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = (char)(s[0] - 'A' + 'a');
    return s;
}

// Copies the ANSI form of a UTF-8 text into a buffer of IOSPEC_MAXPATH bytes; a text too long for
// it leaves the buffer empty when whole is set, else is cut.
void ansi_copy(char* to, const std::string& utf8, bool whole) {
    std::string ansi;
    w16_utf8_to_ansi(utf8, &ansi);
    to[0] = 0;
    if (whole && ansi.size() >= IOSPEC_MAXPATH) return;
    strncpy(to, ansi.c_str(), IOSPEC_MAXPATH - 1);
    to[IOSPEC_MAXPATH - 1] = 0;
}

} // namespace

IOOBJ kvhostio_new(const char* host_path, std::string* why) {
    std::string ignored;
    if (!why) why = &ignored;
    struct stat sb {};
    if (stat(host_path, &sb) != 0) {
        *why = cause(errno);
        return nullptr;
    }
    if (S_ISDIR(sb.st_mode)) {
        *why = cause(EISDIR);
        return nullptr;
    }
    if (!S_ISREG(sb.st_mode)) {
        *why = "is not a regular file";
        return nullptr;
    }
    // Non-blocking, and checked again once open, in case the name now stands for a FIFO.
    int fd = open(host_path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = cause(errno);
        return nullptr;
    }
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        *why = "is not a regular file";
        return nullptr;
    }
    auto* h = new KvHostIo{};
    h->rtns = {h_close, h_read, h_write, h_seek, h_tell, h_info, nullptr};
    h->fd = fd;
    const char* base = strrchr(host_path, '/');
    ansi_copy(h->name, base ? base + 1 : host_path, false);
    char full[PATH_MAX];
    if (realpath(host_path, full)) ansi_copy(h->path, w16_host_to_dos(full), true);
    return &h->rtns;
}

IOOBJ kvhostio_open(const char* host_path, std::string* why) {
    IOOBJ h = kvhostio_new(host_path, why);
    if (!h) return nullptr;
    IOOBJ io = nullptr;
    if (IOOPEN(&io, IOSPEC_CALLEROBJ, h, IOFLAG_READ) != 0) {
        h->Close(h);
        if (why) *why = "cannot be opened by the viewer's I/O library";
        return nullptr;
    }
    return io;
}
