// Test helper: the routines of the memory I/O object, and whole-object reads.
#include "kvmemio.h"
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <w16/kernel.h>

namespace {

// Works because rtns is the first member, so the address of the routine table is also the address
// of the object. kvmemio_obj goes the other way.
KvMemIo* mem(IOOBJ io) {
    return reinterpret_cast<KvMemIo*>(io);
}

IOERR mem_close(IOOBJ io) {
    KvMemIo* m = mem(io);
    m->closes++;
    // The flag lives with the test, which can still read it once the object is gone. It must be
    // set before the delete, which takes the pointer with it.
    if (m->closed) *m->closed = true;
    if (!m->keep) delete m;
    return 0;
}

IOERR mem_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    KvMemIo* m = mem(io);
    m->reads.push_back(count);
    *done = 0;
    if (m->pos >= m->fail_reads_from) return IOERR_IO;
    DWORD n = m->pos >= m->data.size() ? 0 : (DWORD)m->data.size() - m->pos;
    if (n > count) n = count;
    // With 20 bytes held, fail_reads_from 10, the position at 8 and a count of 4, the read is cut
    // to 2 bytes. The next read then starts at 10 and fails above.
    bool cut = m->pos + n > m->fail_reads_from;
    if (cut) n = m->fail_reads_from - m->pos;
    if (n) memcpy(buf, m->data.data() + m->pos, n);
    // An endless object fills the rest of every read from its pattern, a piece at a time.
    while (!m->endless.empty() && n < count && m->pos + n < m->endless_guard) {
        // The pattern is indexed by the distance past the held bytes, so the size of the reads
        // does not change what is seen. With 10 bytes held and a pattern of 4, offset 17 falls on
        // pattern byte 3 and the piece is 1 byte long.
        size_t at = (m->pos + n - m->data.size()) % m->endless.size();
        DWORD piece = (DWORD)std::min<size_t>(m->endless.size() - at, count - n);
        piece = std::min(piece, m->endless_guard - (m->pos + n));
        memcpy((LPBYTE)buf + n, m->endless.data() + at, piece);
        n += piece;
    }
    m->pos += n;
    if (m->pos > m->farthest) m->farthest = m->pos;
    *done = n;
    return cut && m->fail_cut_reads ? IOERR_IO : 0;
}

IOERR mem_write(IOOBJ io, LPCVOID buf, DWORD count, LPDWORD done) {
    KvMemIo* m = mem(io);
    m->writes.push_back(count);
    if (m->data.size() < m->pos + count) m->data.resize(m->pos + count);
    if (count) memcpy(m->data.data() + m->pos, buf, count);
    m->pos += count;
    *done = count;
    return 0;
}

IOERR mem_seek(IOOBJ io, WORD origin, LONG offset) {
    KvMemIo* m = mem(io);
    ++m->seeks;
    // The sum is made in 64 bits so that a target below 0 or beyond a DWORD is caught before
    // narrowing. A refused seek leaves pos as it was.
    long long base = origin == 0 ? 0 : origin == 1 ? m->pos : (long long)m->data.size();
    long long t = base + offset;
    if (origin > 2 || t < 0 || t > 0xFFFFFFFFll || (origin == 2 && m->seek_end_fails))
        return IOERR_IO;
    m->pos = (DWORD)t;
    return 0;
}

IOERR mem_tell(IOOBJ io, LPDWORD pos) {
    *pos = mem(io)->pos;
    return 0;
}

IOERR mem_getinfo(IOOBJ io, WORD zero, WORD type, LPVOID out) {
    KvMemIo* m = mem(io);
    if (zero) return IOERR_BADINFO;
    switch (type) {
    case IOINFO_SIZE: *(LPDWORD)out = (DWORD)m->data.size(); return 0;
    case IOINFO_ISSTORAGE: return m->storage ? 0 : IOERR_NOTSTORAGE;
    case IOINFO_CLSID:
        if (!m->storage) return IOERR_BADINFO;
        memcpy(out, m->clsid, sizeof m->clsid);
        return 0;
    case IOINFO_FILENAME:
        if (m->name.empty()) return IOERR_BADINFO;
        lstrcpyn((LPSTR)out, m->name.c_str(), IOSPEC_MAXPATH);
        return 0;
    default: return IOERR_BADINFO;
    }
}

} // namespace

KvMemIo* kvmemio_new(const std::vector<BYTE>& bytes) {
    auto* m = new KvMemIo;
    m->rtns = {mem_close, mem_read, mem_write, mem_seek, mem_tell, mem_getinfo, nullptr};
    m->data = bytes;
    return m;
}

// A memory object by value, named, that Close leaves alone.
KvMemIo kvmemio_kept(std::vector<BYTE> bytes, std::string name) {
    KvMemIo m;
    m.rtns = {mem_close, mem_read, mem_write, mem_seek, mem_tell, mem_getinfo, nullptr};
    m.data = std::move(bytes);
    m.name = std::move(name);
    m.keep = true;
    return m;
}

// The result points into m, so m must stay at the same address while the object is in use.
IOOBJ kvmemio_obj(KvMemIo* m) {
    return &m->rtns;
}

std::vector<BYTE> kvio_read_all(IOOBJ io) {
    std::vector<BYTE> out;
    if (io->Seek(io, 0, 0) != 0) return out;
    BYTE buf[4096];
    for (;;) {
        DWORD got = 0;
        // A short read is not taken for the end; the loop stops at a read of 0 bytes or at an
        // error. The bytes gathered before an error are still returned.
        if (io->Read(io, buf, sizeof buf, &got) != 0 || got == 0) break;
        out.insert(out.end(), buf, buf + got);
    }
    return out;
}

std::vector<BYTE> kvtest_host_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
