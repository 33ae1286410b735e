// The record builder and the damage rows: fields in both byte orders, lengths patched after the
// body, named offsets, the mistakes a fixture writer can make, and damage aimed at named offsets.
#include <gtest/gtest.h>
#include <stdexcept>
#include "kvdamage.h"
#include "kvfixture.h"
#include "kvrec.h"

namespace {

// Each round formats a separator and two digits into t, so its four bytes hold the longest piece,
// such as " 7F" with its closing zero. The first byte gets no space, and an empty vector gives an
// empty string.
std::string hex_of(const std::vector<BYTE>& b) {
    std::string s;
    char t[4];
    for (BYTE c : b) {
        snprintf(t, sizeof t, "%s%02X", s.empty() ? "" : " ", c);
        s += t;
    }
    return s;
}

// A small chunked file: a signature, a count, then one chunk whose big-endian length counts its
// body and a trailer whose little-endian length counts itself too.
KvRec sample() {
    KvRec r;
    // The count lands at offset 3 and the chunk's length field at 5. The body, "ab" plus 7F, makes
    // that length 3.
    r.hex("31 BE 00").mark("count").le16(2).len_be32("chunk").text("ab").u8(0x7F).end("chunk");
    // The trailer starts at 12. Its body is the two bytes CA FE, and the 2 passed to end adds the
    // field's own size, so 4 is stored. That makes 16 bytes, so align(4) adds nothing and no EE
    // shows up.
    r.mark("trailer").len_le16("trailer_len").be16(0xCAFE).end("trailer_len", 2).align(4, 0xEE);
    return r;
}

TEST(KvRec, FieldsLengthsAndPadding) {
    // u8 keeps the low byte, so 0x1FF comes out as FF. In pad_and_align three bytes precede
    // align(4), which adds one zero; pad_to(6) then fills up to a total size of 6.
    const struct {
        const char* name;
        KvRec rec;
        const char* want;
    } cases[] = {
        {"byte_orders", KvRec().le16(0x1234).be16(0x1234).le32(0x11223344).be32(0x11223344),
         "34 12 12 34 44 33 22 11 11 22 33 44"},
        {"hex_and_text", KvRec().hex("31be 00").text("Az").u8(0x1FF), "31 BE 00 41 7A FF"},
        {"pad_and_align", KvRec().u8(1).pad(2, 0xAA).align(4).pad_to(6, 0x55), "01 AA AA 00 55 55"},
        {"sample", sample(), "31 BE 00 02 00 00 00 00 03 61 62 7F 04 00 CA FE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hex_of(c.rec.data()), c.want);
    }
}

TEST(KvRec, NamedOffsetsAreTheLayout) {
    KvRec r = sample();
    EXPECT_EQ(r.at("count"), 3u);
    EXPECT_EQ(r.at("chunk"), 5u) << "a length field is named at its own offset";
    EXPECT_EQ(r.at("trailer"), 12u);
    r.put_be16(r.at("count"), 0x0102).put_le32(r.at("chunk"), 9);
    EXPECT_EQ(hex_of(std::vector<BYTE>(r.data().begin() + 3, r.data().begin() + 9)),
              "01 02 09 00 00 00");
}

TEST(KvRec, MistakesOfAFixtureWriterThrow) {
    EXPECT_THROW(KvRec().u8(1).at("nothing"), std::out_of_range) << "an unknown name";
    EXPECT_THROW(KvRec().u8(1).end("nothing"), std::out_of_range) << "an unknown length field";
    // The body is 256 bytes, one more than a one-byte length can hold.
    EXPECT_THROW(KvRec().len_u8("n").pad(256).end("n"), std::out_of_range)
        << "a length that does not fit its field";
    EXPECT_THROW(KvRec().len_le16("n").end("n", -3), std::out_of_range) << "a negative length";
    EXPECT_THROW(KvRec().pad(4).pad_to(2), std::out_of_range) << "padding backwards";
    EXPECT_THROW(KvRec().u8(1).put_le16(0, 1), std::out_of_range) << "a field past the end";
}

TEST(KvDamage, ChangesLandAtTheNamedOffsets) {
    KvRec r = sample();
    // Offsets are relative to the name: the chunk is at 5, so the cut at 5 + 4 leaves 9 bytes, and
    // an offset of -1 from the count at 3 hits the last signature byte.
    const KvDamage<KvRec> rows[] = {
        {"truncated_chunk", kvdamage_cut("chunk", 4)},
        {"huge_count", kvdamage_le16("count", 0xFFFF)},
        {"chunk_past_end", kvdamage_be32("chunk", 0x7FFFFFFF)},
        {"trailer_flipped", kvdamage_xor("trailer", 0xFF, 3)},
        {"signature_broken", kvdamage_u8("count", 0x20, -1)},
        {"own_change", [](std::vector<BYTE>& f, const KvRec& l) { f[l.at("trailer")] = 9; }},
    };
    // Paired with rows by index, so both lists must keep the same order and length. Each string
    // shows one change only, which also proves that applying a row leaves r untouched.
    const char* want[] = {
        "31 BE 00 02 00 00 00 00 03",
        "31 BE 00 FF FF 00 00 00 03 61 62 7F 04 00 CA FE",
        "31 BE 00 02 00 7F FF FF FF 61 62 7F 04 00 CA FE",
        "31 BE 00 02 00 00 00 00 03 61 62 7F 04 00 CA 01",
        "31 BE 20 02 00 00 00 00 03 61 62 7F 04 00 CA FE",
        "31 BE 00 02 00 00 00 00 03 61 62 7F 09 00 CA FE",
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(hex_of(kvdamage_apply(r.data(), r, rows[i].change)), want[i]);
    }
    // The trailer is at 12, so four bytes from 14 would end at 18 in a file of 16.
    EXPECT_THROW(kvdamage_apply(r.data(), r, kvdamage_le32("trailer", 0, 2)), std::out_of_range)
        << "a change past the end of the file";
}

TEST(KvDamage, RowsBecomeFixturesOfTheirOwn) {
    KvRec r = sample();
    KvFixture valid{"sample", 4900, r.data()};
    std::vector<KvFixture> out = kvdamage_fixtures<KvRec>(
        valid, r,
        {{"cut_count", kvdamage_cut("count")}, {"zero_count", kvdamage_le16("count", 0)}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name, "sample_cut_count");
    EXPECT_EQ(out[0].id, 4900);
    EXPECT_EQ(hex_of(out[0].bytes), "31 BE 00");
    EXPECT_EQ(out[1].name, "sample_zero_count");
    EXPECT_EQ(out[1].bytes.size(), valid.bytes.size());
    EXPECT_EQ(out[1].bytes[3], 0);
}

} // namespace
