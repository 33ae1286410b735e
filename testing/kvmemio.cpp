// Test helper: the routines of the memory I/O object, and whole-object reads.
#include "kvmemio.h"
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

KvMemIo* mem(IOOBJ io) {
    return reinterpret_cast<KvMemIo*>(io);
}

IOERR mem_close(IOOBJ io) {
    if (mem(io)->closed) *mem(io)->closed = true;
    delete mem(io);
    return 0;
}

IOERR mem_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    KvMemIo* m = mem(io);
    m->reads.push_back(count);
    *done = 0;
    if (m->pos >= m->fail_reads_from) return IOERR_IO;
    DWORD n = m->pos >= m->data.size() ? 0 : (DWORD)m->data.size() - m->pos;
    if (n > count) n = count;
    if (m->pos + n > m->fail_reads_from) n = m->fail_reads_from - m->pos;
    if (n) memcpy(buf, m->data.data() + m->pos, n);
    m->pos += n;
    *done = n;
    return 0;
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
    long long base = origin == 0 ? 0 : origin == 1 ? m->pos : (long long)m->data.size();
    long long t = base + offset;
    if (origin > 2 || t < 0) return IOERR_IO;
    m->pos = (DWORD)t;
    return 0;
}

IOERR mem_tell(IOOBJ io, LPDWORD pos) {
    *pos = mem(io)->pos;
    return 0;
}

IOERR mem_getinfo(IOOBJ io, WORD, WORD type, LPVOID out) {
    if (type == IOINFO_SIZE) {
        *(LPDWORD)out = (DWORD)mem(io)->data.size();
        return 0;
    }
    if (type == IOINFO_ISSTORAGE) return IOERR_NOTSTORAGE;
    return IOERR_BADINFO;
}

} // namespace

KvMemIo* kvmemio_new(const std::vector<BYTE>& bytes) {
    auto* m = new KvMemIo;
    m->rtns = {mem_close, mem_read, mem_write, mem_seek, mem_tell, mem_getinfo, nullptr};
    m->data = bytes;
    return m;
}

IOOBJ kvmemio_obj(KvMemIo* m) {
    return &m->rtns;
}

std::vector<BYTE> kvio_read_all(IOOBJ io) {
    std::vector<BYTE> out;
    if (io->Seek(io, 0, 0) != 0) return out;
    BYTE buf[4096];
    for (;;) {
        DWORD got = 0;
        if (io->Read(io, buf, sizeof buf, &got) != 0 || got == 0) break;
        out.insert(out.end(), buf, buf + got);
    }
    return out;
}

std::vector<BYTE> kvtest_host_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
