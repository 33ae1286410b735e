// The LZW decoder of the Quattro Pro for Windows graphs' stored chart property block: held to
// netpbm's pnmtotiff (an LZW writer of its own) and to damaged streams as a table, and the test
// writer's LZW codes, which the graph fixtures carry, read back by tifftopnm.
#include <algorithm>
#include <gtest/gtest.h>
#include <kvhosttool.h>
#include <kvrasterwriter.h>
#include <kvrec.h>
#include "qpw_fixtures.h"
#include "qpw_lzw.h"

namespace {

// The bytes of the property record a stored block expands into.
const DWORD k_record = 4695;

// The expansion of codes into at most cap bytes, and how it ended.
struct Expansion {
    std::vector<BYTE> bytes;
    int how = -1;
};

Expansion expand(const std::vector<BYTE>& codes, DWORD cap = k_record) {
    static QPWLZWAREA area;
    Expansion e;
    e.bytes.assign(cap, 0xEE);
    DWORD got =
        qpw_lzw_expand(&area, codes.data(), (DWORD)codes.size(), e.bytes.data(), cap, &e.how);
    e.bytes.resize(got);
    return e;
}

// Codes of 9 bits, most significant bit first (the dictionary of a short row stays below 511).
std::vector<BYTE> pack9(const std::vector<unsigned>& codes) {
    std::vector<BYTE> out;
    DWORD acc = 0;
    int n = 0;
    for (unsigned c : codes) {
        acc = acc << 9 | c;
        n += 9;
        while (n >= 8) {
            out.push_back((BYTE)(acc >> (n - 8)));
            n -= 8;
        }
        acc &= (1u << n) - 1;
    }
    if (n) out.push_back((BYTE)(acc << (8 - n)));
    return out;
}

DWORD le32(const std::vector<BYTE>& b, size_t at) {
    return at + 4 <= b.size() ? (DWORD)(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24)
                              : 0;
}

// The one strip of a little-endian TIFF file (tags 273 and 279 of its first directory).
std::vector<BYTE> tiff_strip(const std::vector<BYTE>& t) {
    DWORD ifd = le32(t, 4), offset = 0, count = 0;
    if (ifd + 2 > t.size()) return {};
    unsigned n = t[ifd] | t[ifd + 1] << 8;
    for (unsigned i = 0; i < n; ++i) {
        size_t e = ifd + 2 + 12 * i;
        unsigned tag = t.at(e) | t.at(e + 1) << 8, type = t.at(e + 2) | t.at(e + 3) << 8;
        DWORD v = type == 3 ? (DWORD)(t[e + 8] | t[e + 9] << 8) : le32(t, e + 8);
        if (tag == 273) offset = v;
        if (tag == 279) count = v;
    }
    if (!count || offset + count > t.size()) return {};
    return std::vector<BYTE>(t.begin() + offset, t.begin() + offset + count);
}

// A grey TIFF file of one row whose one strip is the LZW codes given.
std::vector<BYTE> tiff_of_strip(const std::vector<BYTE>& strip, unsigned width) {
    KvRec r;
    const unsigned tags[][3] = {{256, 4, width}, {257, 4, 1}, {258, 3, 8},
                                {259, 3, 5},     {262, 3, 1}, {273, 4, 8 + 2 + 10 * 12 + 4},
                                {277, 3, 1},     {278, 4, 1}, {279, 4, (unsigned)strip.size()},
                                {284, 3, 1}};
    r.hex("49 49 2A 00").le32(8).le16(10);
    for (const auto& t : tags) r.le16(t[0]).le16(t[1]).le32(1).le32(t[2]);
    r.le32(0).bytes(strip);
    return r.data();
}

std::vector<BYTE> pgm_of(const std::vector<BYTE>& bytes) {
    std::string head = "P5\n" + std::to_string(bytes.size()) + " 1\n255\n";
    std::vector<BYTE> out(head.begin(), head.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::vector<BYTE> text_bytes(size_t n) {
    std::string s;
    while (s.size() < n) s += "Quarterly revenue by region, ";
    return std::vector<BYTE>(s.begin(), s.begin() + (long)n);
}

TEST(QpwLzw, ExpandsWhatPnmtotiffCodes) {
    ASSERT_TRUE(kvtool_have("pnmtotiff"));
    struct Row {
        const char* name;
        std::vector<BYTE> bytes;
    } rows[] = {
        // Random bytes take the dictionary to code 4,092 and the width to 12 bits.
        {"random", qpw_noise(k_record, 1)},
        {"zeros", std::vector<BYTE>(k_record, 0)},
        {"text", text_bytes(k_record)},
        {"short", {7}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string dir = kvtool_dir(std::string("qpw_lzw_") + r.name);
        kvtool_write(dir + "/in.pgm", pgm_of(r.bytes));
        ASSERT_EQ(kvtool_run("cd " + kvtool_quote(dir) + " && pnmtotiff -lzw in.pgm > out.tif"), 0);
        std::vector<BYTE> strip = tiff_strip(kvtool_read(dir + "/out.tif"));
        ASSERT_FALSE(strip.empty());
        Expansion e = expand(strip);
        EXPECT_EQ(e.how, QPWLZW_END);
        EXPECT_TRUE(e.bytes == r.bytes)
            << "expected " << r.bytes.size() << " bytes as given, got " << e.bytes.size();
    }
}

TEST(QpwLzw, TifftopnmReadsTheWritersCodes) {
    ASSERT_TRUE(kvtool_have("tifftopnm"));
    struct Row {
        const char* name;
        std::vector<BYTE> bytes;
        bool clears;
    } rows[] = {
        {"random with clears", qpw_noise(12000, 2), true},
        {"text", text_bytes(k_record), true},
        {"random without clears", qpw_noise(3000, 4), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<BYTE> codes = kvtiff_lzw(r.bytes, r.clears);
        std::string out = kvtool_run_on("qpw_tifftopnm", "tifftopnm",
                                        tiff_of_strip(codes, (unsigned)r.bytes.size()), "in.tif");
        ASSERT_NE(out, "failed");
        EXPECT_TRUE(std::vector<BYTE>(out.begin(), out.end()) == pgm_of(r.bytes));
        EXPECT_TRUE(expand(codes, (DWORD)r.bytes.size()).bytes == r.bytes);
    }
}

TEST(QpwLzw, DamagedStreamsKeepWhatWasExpanded) {
    struct Row {
        const char* name;
        std::vector<unsigned> codes;
        DWORD cap;
        const char* want;
        int how;
    } rows[] = {
        {"clear_literal_end", {256, 'A', 257}, 10, "A", QPWLZW_END},
        {"no_clear_first", {'A', 'B', 257}, 10, "AB", QPWLZW_END},
        {"next_free_code", {256, 'a', 258, 257}, 10, "aaa", QPWLZW_END},
        {"entries", {256, 'a', 'b', 258, 259, 257}, 10, "ababba", QPWLZW_END},
        {"clear_midway", {256, 'a', 'b', 256, 'c', 258, 257}, 10, "abccc", QPWLZW_END},
        {"end_after_clear", {256, 257}, 10, "", QPWLZW_END},
        {"no_end", {256, 'a', 'b'}, 10, "ab", QPWLZW_EXHAUSTED},
        {"lzw_code_past_free", {256, 'a', 'b', 260, 'c', 257}, 10, "ab", QPWLZW_PASTFREE},
        {"not_literal_after_clear", {256, 'a', 256, 258, 'c', 257}, 10, "a", QPWLZW_NOTLITERAL},
        {"not_literal_first", {300, 'a', 257}, 10, "", QPWLZW_NOTLITERAL},
        // "aa" would pass the two bytes: it is dropped, and the "b" after it is kept.
        {"string_past_the_end", {256, 'a', 258, 'b', 257}, 2, "ab", QPWLZW_END},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Expansion e = expand(pack9(r.codes), r.cap);
        EXPECT_EQ(std::string(e.bytes.begin(), e.bytes.end()), r.want);
        EXPECT_EQ(e.how, r.how);
    }
}

TEST(QpwLzw, FullDictionaryAndLongExpansions) {
    // Without clears the dictionary fills: the stream ends with the bytes expanded so far.
    std::vector<BYTE> noise = qpw_noise(9000, 3);
    Expansion full = expand(kvtiff_lzw(noise, false), 9000);
    EXPECT_EQ(full.how, QPWLZW_FULL);
    ASSERT_GT(full.bytes.size(), 3000u);
    ASSERT_LT(full.bytes.size(), noise.size());
    EXPECT_TRUE(std::equal(full.bytes.begin(), full.bytes.end(), noise.begin()));
    Expansion cleared = expand(kvtiff_lzw(noise, true), 9000);
    EXPECT_EQ(cleared.how, QPWLZW_END);
    EXPECT_TRUE(cleared.bytes == noise);
    // An expansion past the record's 4,695 bytes stops growing there.
    std::vector<BYTE> zeros(6000, 0);
    Expansion cut = expand(kvtiff_lzw(zeros));
    EXPECT_EQ(cut.how, QPWLZW_END);
    EXPECT_LE(cut.bytes.size(), (size_t)k_record);
    EXPECT_GT(cut.bytes.size(), (size_t)k_record - 100);
    EXPECT_EQ(std::count(cut.bytes.begin(), cut.bytes.end(), 0), (long)cut.bytes.size());
    // Codes cut short in the middle: the codes before the cut.
    std::vector<BYTE> codes = kvtiff_lzw(text_bytes(2000));
    codes.resize(codes.size() / 2);
    Expansion half = expand(codes);
    EXPECT_EQ(half.how, QPWLZW_EXHAUSTED);
    EXPECT_GT(half.bytes.size(), 500u);
    EXPECT_TRUE(std::equal(half.bytes.begin(), half.bytes.end(), text_bytes(2000).begin()));
}

} // namespace
