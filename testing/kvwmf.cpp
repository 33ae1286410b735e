// Test helper: Windows metafiles written record by record.
#include "kvwmf.h"
#include <cstring>

namespace {

// Collects records as little-endian bytes and puts the header in front only when bytes() is
// called, because its size, object count and largest record depend on everything added before. The
// drawing methods arrange their parameters and pass through rec() to raw(), where the bytes are
// appended and the largest record is tracked. The two free functions wrap finished bytes and leave
// them unchanged.
void put16(std::vector<BYTE>& b, unsigned v) {
    b.push_back((BYTE)v);
    b.push_back((BYTE)(v >> 8));
}

void put32(std::vector<BYTE>& b, DWORD v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

} // namespace

KvWmf& KvWmf::raw(DWORD size_words, WORD function, const std::vector<WORD>& params) {
    put32(records, size_words);
    put16(records, function);
    for (WORD w : params) put16(records, w);
    // The largest record is measured from the parameters really written, so a false size_words
    // shows up in the record alone and not in the file header.
    DWORD real = 3 + (DWORD)params.size();
    if (real > largest) largest = real;
    return *this;
}

KvWmf& KvWmf::rec(WORD function, const std::vector<WORD>& params) {
    return raw(3 + (DWORD)params.size(), function, params);
}

KvWmf& KvWmf::rec(WORD function, std::initializer_list<int> params) {
    std::vector<WORD> w;
    for (int v : params) w.push_back((WORD)v);
    return rec(function, w);
}

std::vector<WORD> KvWmf::text_words(const char* s) {
    size_t n = strlen(s);
    std::vector<WORD> w;
    // A last odd byte is paired with zero: "abc" becomes 0x6261, 0x0063.
    for (size_t i = 0; i < n; i += 2)
        w.push_back((WORD)((BYTE)s[i] | (i + 1 < n ? (BYTE)s[i + 1] << 8 : 0)));
    return w;
}

KvWmf& KvWmf::object(WORD function, const std::vector<WORD>& params) {
    ++objects;
    return rec(function, params);
}

KvWmf& KvWmf::pen(WORD style, SHORT width, DWORD colour) {
    return object(0x02FA, {style, (WORD)width, 0, (WORD)colour, (WORD)(colour >> 16)});
}

KvWmf& KvWmf::brush(WORD style, DWORD colour, WORD hatch) {
    return object(0x02FC, {style, (WORD)colour, (WORD)(colour >> 16), hatch});
}

// Nine words of attributes and a fixed 32-byte face field make 25 parameters. The face is cut to
// 31 characters, so a terminating zero remains.
KvWmf& KvWmf::font(SHORT height, const char* face, SHORT weight, SHORT escapement) {
    std::vector<WORD> p = {(WORD)height, 0, (WORD)escapement, (WORD)escapement, (WORD)weight,
                           0, 0, 0, 0};
    char name[32] = {};
    strncpy(name, face, sizeof name - 1);
    for (int i = 0; i < 32; i += 2) p.push_back((WORD)((BYTE)name[i] | (BYTE)name[i + 1] << 8));
    return object(0x02FB, p);
}

KvWmf& KvWmf::poly(WORD function, const std::vector<std::pair<int, int>>& pts) {
    std::vector<WORD> p = {(WORD)pts.size()};
    for (auto& [x, y] : pts) {
        p.push_back((WORD)x);
        p.push_back((WORD)y);
    }
    return rec(function, p);
}

KvWmf& KvWmf::text_out(int x, int y, const char* s) {
    // The count is in bytes, not words, so a reader can tell an odd-length text from its padding.
    std::vector<WORD> p = {(WORD)strlen(s)};
    for (WORD w : text_words(s)) p.push_back(w);
    p.push_back((WORD)y);
    p.push_back((WORD)x);
    return rec(0x0521, p);
}

std::vector<BYTE> KvWmf::bytes(bool with_end) const {
    std::vector<BYTE> b;
    // Sizes are in words: 9 for the header and 3 for the end record, so a file with no other
    // records says 12.
    DWORD words = 9 + (DWORD)records.size() / 2 + (with_end ? 3 : 0);
    put16(b, 1);
    put16(b, 9);
    put16(b, 0x300);
    put32(b, words);
    put16(b, objects);
    put32(b, largest);
    put16(b, 0);
    b.insert(b.end(), records.begin(), records.end());
    if (with_end) {
        put32(b, 3);
        put16(b, 0);
    }
    return b;
}

std::vector<BYTE> kvwmf_placeable(const std::vector<BYTE>& mf, SHORT left, SHORT top, SHORT right,
                                  SHORT bottom, WORD inch) {
    std::vector<BYTE> b;
    put32(b, 0x9AC6CDD7);
    put16(b, 0);
    put16(b, (WORD)left);
    put16(b, (WORD)top);
    put16(b, (WORD)right);
    put16(b, (WORD)bottom);
    put16(b, inch);
    put32(b, 0);
    WORD sum = 0;
    // The sum must be taken while the buffer holds just the first ten words, before the checksum
    // itself is appended.
    for (size_t i = 0; i < b.size(); i += 2) sum ^= (WORD)(b[i] | b[i + 1] << 8);
    put16(b, sum);
    b.insert(b.end(), mf.begin(), mf.end());
    return b;
}

std::vector<BYTE> kvwmf_word6(const std::vector<BYTE>& mf) {
    std::vector<BYTE> b = {8, 0, 0, 0, 0, 0, 0, 0};
    b.insert(b.end(), mf.begin(), mf.end());
    return b;
}
