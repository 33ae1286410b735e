// Test helper: the ready-made changes of damage rows, aimed at a record builder's named offsets.
#include "kvdamage.h"
#include <stdexcept>

namespace {

// The offset of a mark plus delta, checked to leave room for width bytes of the file.
size_t kvdamage_offset(const std::vector<BYTE>& f, const KvRec& r, const std::string& mark,
                       long delta, size_t width) {
    long long at = (long long)r.at(mark) + delta;
    if (at < 0 || (size_t)at + width > f.size())
        throw std::out_of_range("kvdamage: " + mark + " + " + std::to_string(delta) +
                                " lies outside the file");
    return (size_t)at;
}

// A change that stores width bytes of v at the mark, in either byte order.
KvChange<KvRec> kvdamage_put(const std::string& mark, DWORD v, long delta, int width, bool big) {
    return [=](std::vector<BYTE>& f, const KvRec& r) {
        kvrec_store(&f[kvdamage_offset(f, r, mark, delta, (size_t)width)], v, width, big);
    };
}

} // namespace

KvChange<KvRec> kvdamage_cut(const std::string& mark, long delta) {
    return [=](std::vector<BYTE>& f, const KvRec& r) {
        f.resize(kvdamage_offset(f, r, mark, delta, 0));
    };
}

KvChange<KvRec> kvdamage_u8(const std::string& mark, BYTE v, long delta) {
    return kvdamage_put(mark, v, delta, 1, false);
}
KvChange<KvRec> kvdamage_le16(const std::string& mark, WORD v, long delta) {
    return kvdamage_put(mark, v, delta, 2, false);
}
KvChange<KvRec> kvdamage_le32(const std::string& mark, DWORD v, long delta) {
    return kvdamage_put(mark, v, delta, 4, false);
}
KvChange<KvRec> kvdamage_be16(const std::string& mark, WORD v, long delta) {
    return kvdamage_put(mark, v, delta, 2, true);
}
KvChange<KvRec> kvdamage_be32(const std::string& mark, DWORD v, long delta) {
    return kvdamage_put(mark, v, delta, 4, true);
}

KvChange<KvRec> kvdamage_xor(const std::string& mark, BYTE mask, long delta) {
    return [=](std::vector<BYTE>& f, const KvRec& r) {
        f[kvdamage_offset(f, r, mark, delta, 1)] ^= mask;
    };
}
