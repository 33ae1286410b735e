// The memory I/O object of the identification tests.
#include "memio.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The handle is the address of rtns, which must stay the first member for this cast to reach the
// whole object.
MEMIO* self(IOOBJ o) {
    return reinterpret_cast<MEMIO*>(o);
}

IOERR m_close(IOOBJ o) {
    self(o)->closes++;
    return 0;
}

IOERR m_read(IOOBJ o, LPVOID buf, DWORD count, LPDWORD got) {
    MEMIO* m = self(o);
    DWORD n = 0;
    // At or past the end, n stays 0 and the read still succeeds; the test also keeps the unsigned
    // subtraction from wrapping.
    if (m->pos < m->data.size()) n = std::min<DWORD>(count, m->data.size() - m->pos);
    if (n) memcpy(buf, m->data.data() + m->pos, n);
    m->pos += n;
    m->bytes_read += n;
    *got = n;
    return 0;
}

IOERR m_write(IOOBJ, LPCVOID, DWORD, LPDWORD put) {
    *put = 0;
    return -1;
}

IOERR m_seek(IOOBJ o, WORD origin, LONG offset) {
    MEMIO* m = self(o);
    // The sum is taken in 64 bits so a target below 0 or above a DWORD is refused instead of
    // wrapping: 4 bytes, origin 2, offset -10 gives -6, and pos stays put. A target past the end
    // is accepted.
    int64_t base = origin == 0 ? 0 : origin == 1 ? m->pos : (int64_t)m->data.size();
    int64_t target = base + offset;
    if (target < 0 || target > 0xFFFFFFFFll) return -1;
    m->pos = (DWORD)target;
    return 0;
}

IOERR m_tell(IOOBJ o, LPDWORD pos) {
    *pos = self(o)->pos;
    return 0;
}

IOERR m_getinfo(IOOBJ o, WORD zero, WORD type, LPVOID result) {
    MEMIO* m = self(o);
    if (zero) return -7;
    switch (type) {
    case IOINFO_FILENAME: strcpy(static_cast<char*>(result), m->name.c_str()); return 0;
    // The answer is the return code alone; result is not written.
    case IOINFO_ISSTORAGE: return m->storage ? 0 : IOERR_NOTSTORAGE;
    case IOINFO_CLSID:
        if (!m->storage) return -7;
        memcpy(result, m->clsid, 16);
        return 0;
    default: return -7;
    }
}

} // namespace

MEMIO::MEMIO(std::vector<BYTE> bytes, std::string file)
    : rtns{m_close, m_read, m_write, m_seek, m_tell, m_getinfo, nullptr}, data(std::move(bytes)),
      name(std::move(file)) {}

std::vector<BYTE> bytes_of(const char* s, size_t n) {
    return std::vector<BYTE>(s, s + n);
}

// Growth fills any gap with zeros: two bytes at offset 6 of an empty vector make 8 bytes, the
// first six zero.
void put_at(std::vector<BYTE>& v, size_t offset, std::initializer_list<int> bytes) {
    if (v.size() < offset + bytes.size()) v.resize(offset + bytes.size());
    for (int b : bytes) v[offset++] = (BYTE)b;
}

// The text's terminating NUL is not copied.
void put_text(std::vector<BYTE>& v, size_t offset, const char* text) {
    size_t n = strlen(text);
    if (v.size() < offset + n) v.resize(offset + n);
    memcpy(v.data() + offset, text, n);
}

void clsid_from(const char* reg, BYTE out[16]) {
    unsigned d1, d2, d3, b[8];
    sscanf(reg, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3, &b[0], &b[1], &b[2],
           &b[3], &b[4], &b[5], &b[6], &b[7]);
    // Low byte first: 00020810 is stored as 10 08 02 00.
    for (int i = 0; i < 4; ++i) out[i] = (BYTE)(d1 >> (8 * i));
    out[4] = (BYTE)d2, out[5] = (BYTE)(d2 >> 8);
    out[6] = (BYTE)d3, out[7] = (BYTE)(d3 >> 8);
    for (int i = 0; i < 8; ++i) out[8 + i] = (BYTE)b[i];
}
