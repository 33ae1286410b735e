// Test helper: the record builder's fields, named offsets and patched lengths.
#include "kvrec.h"
#include <cstring>
#include <stdexcept>
#include "kvfixture.h"

void kvrec_store(BYTE* p, DWORD v, int width, bool big_endian) {
    // The shift picks the byte that belongs at position i: 0x1234 in two bytes is stored as 12 34
    // in big-endian order and 34 12 in little-endian. Bits above the width are dropped.
    for (int i = 0; i < width; ++i) p[i] = (BYTE)(v >> 8 * (big_endian ? width - 1 - i : i));
}

// Stores a field over bytes already written; a field past the end throws.
void KvRec::put(size_t at, DWORD v, int width, bool big) {
    if (at + (size_t)width > data_.size())
        throw std::out_of_range("KvRec: a field at " + std::to_string(at) + " lies past the end");
    kvrec_store(&data_[at], v, width, big);
}

// Appends a field of width bytes.
KvRec& KvRec::field(DWORD v, int width, bool big) {
    // The space is made first, so the store passes the same bounds check as a later patch does.
    data_.resize(data_.size() + (size_t)width);
    put(data_.size() - (size_t)width, v, width, big);
    return *this;
}

KvRec& KvRec::u8(unsigned v) {
    return field(v, 1, false);
}
KvRec& KvRec::le16(unsigned v) {
    return field(v, 2, false);
}
KvRec& KvRec::le32(DWORD v) {
    return field(v, 4, false);
}
KvRec& KvRec::f64(double v) {
    BYTE b[8];
    // Copies the bytes in the machine's own order, which is low byte first on a little-endian
    // host.
    memcpy(b, &v, 8);
    data_.insert(data_.end(), b, b + 8);
    return *this;
}
KvRec& KvRec::be16(unsigned v) {
    return field(v, 2, true);
}
KvRec& KvRec::be32(DWORD v) {
    return field(v, 4, true);
}

KvRec& KvRec::hex(const char* digits) {
    return bytes(kvfixture_hex(digits));
}

KvRec& KvRec::text(const std::string& s) {
    data_.insert(data_.end(), s.begin(), s.end());
    return *this;
}

KvRec& KvRec::bytes(const std::vector<BYTE>& b) {
    data_.insert(data_.end(), b.begin(), b.end());
    return *this;
}

KvRec& KvRec::pad(size_t n, BYTE fill) {
    data_.insert(data_.end(), n, fill);
    return *this;
}

KvRec& KvRec::pad_to(size_t offset, BYTE fill) {
    // An offset equal to the current size is fine and adds nothing; the builder doesn't cut back
    // what is written.
    if (offset < data_.size())
        throw std::out_of_range("KvRec: already past offset " + std::to_string(offset));
    return pad(offset - data_.size(), fill);
}

KvRec& KvRec::align(size_t n, BYTE fill) {
    // The outer remainder turns a full step into none: with n 4, a size of 5 gets 3 bytes and a
    // size of 8 gets 0. An n of 0 leaves the record as it is, which also avoids a division by
    // zero.
    return n ? pad((n - data_.size() % n) % n, fill) : *this;
}

KvRec& KvRec::mark(const std::string& name) {
    // A name used twice keeps the later offset.
    marks_[name] = data_.size();
    return *this;
}

// Writes the placeholder of a length field and remembers its form.
KvRec& KvRec::len(const std::string& name, int width, bool big) {
    // The position is taken before the padding, so both the length entry and the mark point at the
    // field's first byte. Using a name again makes end() patch the later field.
    lens_[name] = {data_.size(), width, big};
    marks_[name] = data_.size();
    return pad((size_t)width);
}

KvRec& KvRec::len_u8(const std::string& name) {
    return len(name, 1, false);
}
KvRec& KvRec::len_le16(const std::string& name) {
    return len(name, 2, false);
}
KvRec& KvRec::len_le32(const std::string& name) {
    return len(name, 4, false);
}
KvRec& KvRec::len_be16(const std::string& name) {
    return len(name, 2, true);
}
KvRec& KvRec::len_be32(const std::string& name) {
    return len(name, 4, true);
}

KvRec& KvRec::end(const std::string& name, long adjust) {
    // The field stays registered after it is patched, so a second call with the same name measures
    // again up to the size then reached.
    auto it = lens_.find(name);
    if (it == lens_.end()) throw std::out_of_range("KvRec: no length field " + name);
    const LenField& f = it->second;
    // A 4-byte field at 4 in a record of 20 bytes gives 20 - 8 = 12, or 16 with adjust 4. The
    // signed 64-bit sum lets a negative adjust that goes too far show up as less than 0 instead of
    // wrapping.
    long long n = (long long)data_.size() - (long long)(f.at + (size_t)f.width) + adjust;
    long long most = f.width == 4 ? 0xFFFFFFFFll : (1ll << (8 * f.width)) - 1;
    if (n < 0 || n > most)
        throw std::out_of_range("KvRec: length " + std::to_string(n) + " of " + name +
                                " does not fit its field");
    put(f.at, (DWORD)n, f.width, f.big);
    return *this;
}

KvRec& KvRec::put_le16(size_t at, unsigned v) {
    // The comma lets the void store be followed by the builder itself, so patches chain like
    // appends.
    return put(at, v, 2, false), *this;
}
KvRec& KvRec::put_le32(size_t at, DWORD v) {
    return put(at, v, 4, false), *this;
}
KvRec& KvRec::put_be16(size_t at, unsigned v) {
    return put(at, v, 2, true), *this;
}
KvRec& KvRec::put_be32(size_t at, DWORD v) {
    return put(at, v, 4, true), *this;
}

size_t KvRec::at(const std::string& name) const {
    auto it = marks_.find(name);
    if (it == marks_.end()) throw std::out_of_range("KvRec: no offset named " + name);
    return it->second;
}

KvBytes kvrec_join(std::initializer_list<KvBytes> parts) {
    KvBytes out;
    for (const KvBytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
