// Test helper: a record builder for the fixture writers of binary formats. Fields go on in order,
// little- or big-endian, with hex literals and padding; offsets can be named as they are reached,
// and length fields are written as placeholders that are patched once the body they measure is
// complete. The named offsets are the file's layout, which damage rows (kvdamage.h) aim at.
//
//   KvRec r;
//   r.hex("31 BE 00 00").le16(0x1234).len_le32("body").be32(7).text("abc").end("body").pad(4);
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>
#include <w16/types.h>

// The bytes of a file or a piece of one, as the fixture writers give them.
typedef std::vector<BYTE> KvBytes;
// The pieces one after the other.
KvBytes kvrec_join(std::initializer_list<KvBytes> parts);

// Stores the low width bytes (1 to 4) of v at p, in either byte order.
void kvrec_store(BYTE* p, DWORD v, int width, bool big_endian);

class KvRec {
  public:
    KvRec& u8(unsigned v);
    KvRec& le16(unsigned v);
    KvRec& le32(DWORD v);
    // An IEEE double, low byte first.
    KvRec& f64(double v);
    KvRec& be16(unsigned v);
    KvRec& be32(DWORD v);
    // Hex digit pairs ("31 BE 00"); blanks and other characters between the pairs are skipped.
    KvRec& hex(const char* digits);
    // The bytes of a text, without a terminator.
    KvRec& text(const std::string& s);
    KvRec& bytes(const std::vector<BYTE>& b);
    // n bytes of fill; up to an offset; up to the next multiple of n.
    KvRec& pad(size_t n, BYTE fill = 0);
    KvRec& pad_to(size_t offset, BYTE fill = 0);
    KvRec& align(size_t n, BYTE fill = 0);

    // Names the offset reached.
    KvRec& mark(const std::string& name);
    // A length field, named at its own offset, that end() fills in.
    KvRec& len_u8(const std::string& name);
    KvRec& len_le16(const std::string& name);
    KvRec& len_le32(const std::string& name);
    KvRec& len_be16(const std::string& name);
    KvRec& len_be32(const std::string& name);
    // Fills in the length field: the bytes written after it, plus adjust (e.g. the field's own
    // width for a length that counts itself). A length that does not fit its field throws.
    KvRec& end(const std::string& name, long adjust = 0);

    // Overwrites bytes already written, at an offset or at a named one.
    KvRec& put_le16(size_t at, unsigned v);
    KvRec& put_le32(size_t at, DWORD v);
    KvRec& put_be16(size_t at, unsigned v);
    KvRec& put_be32(size_t at, DWORD v);

    // The offset a name was given; an unknown name throws.
    size_t at(const std::string& name) const;
    size_t size() const { return data_.size(); }
    const std::vector<BYTE>& data() const { return data_; }

  private:
    struct LenField {
        size_t at;
        int width;
        bool big;
    };
    KvRec& field(DWORD v, int width, bool big);
    KvRec& len(const std::string& name, int width, bool big);
    void put(size_t at, DWORD v, int width, bool big);

    std::vector<BYTE> data_;
    std::map<std::string, size_t> marks_;
    std::map<std::string, LenField> lens_;
};
