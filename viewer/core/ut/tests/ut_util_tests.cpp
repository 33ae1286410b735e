// The small shared exports: path splitting, hard-option letters and bit reversal.
#include <gtest/gtest.h>
#include <string>
#include <kvutil.h>

namespace {

TEST(Util, FileNameFromPath) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {{"C:\\DIR\\FILE.EXT", "FILE.EXT"},
                          {"C:FILE.EXT", "FILE.EXT"},
                          {"FILE.EXT", "FILE.EXT"},
                          {"a/b/c.txt", "c.txt"},
                          {"C:\\DIR\\", ""},
                          {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string p = c.path;
        // The result points into the caller's buffer and is no copy, so p must outlive got. For a
        // path that ends in a backslash it points at the terminating zero, which is why p.data() +
        // p.size() is allowed below.
        LPSTR got = UTGETFILENAMEFROMPATH(p.data());
        EXPECT_STREQ(got, c.name);
        EXPECT_TRUE(got >= p.data() && got <= p.data() + p.size()) << "expected a pointer into it";
    }
}

TEST(Util, DirNameFromPath) {
    struct Case {
        const char* path;
        const char* dir;
    };
    // A backslash before the name is dropped, but a drive colon is kept: "C:FILE" gives "C:". A
    // bare name gives an empty string.
    const Case cases[] = {{"C:\\DIR\\FILE.EXT", "C:\\DIR"},
                          {"C:\\A\\B\\C", "C:\\A\\B"},
                          {"C:FILE", "C:"},
                          {"FILE", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char out[64];
        UTGETDIRNAMEFROMPATH(c.path, out);
        EXPECT_STREQ(out, c.dir);
    }
}

TEST(Util, HardOptionLetters) {
    // Letters are compared by case, so 'R' is set while 'r' is not.
    EXPECT_EQ(UTISHARDOPTIONSET('R'), 1);
    EXPECT_EQ(UTISHARDOPTIONSET('H'), 0) << "expected the H of the prefix not to count";
    EXPECT_EQ(UTISHARDOPTIONSET(':'), 0);
    EXPECT_EQ(UTISHARDOPTIONSET('r'), 0);
}

TEST(Util, BitReversal) {
    BYTE table[256];
    BITREVTABLE(table);
    // Bit 0 changes places with bit 7, bit 1 with bit 6 and so on: 0x12 is 00010010, reversed
    // 01001000, which is 0x48.
    const BYTE pairs[][2] = {{0x00, 0x00}, {0x01, 0x80}, {0x80, 0x01}, {0x0F, 0xF0},
                             {0xA5, 0xA5}, {0x12, 0x48}, {0xFF, 0xFF}, {0x03, 0xC0}};
    for (const auto& p : pairs) EXPECT_EQ(table[p[0]], p[1]) << "entry " << (int)p[0];
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table[table[i]], i) << "expected reversal twice to undo";
    BYTE buf[5] = {0x01, 0x02, 0x04, 0x08, 0x10};
    // The count of 4 leaves out the last byte, 0x10, which would turn into 0x08 if the loop ran
    // one too far.
    BITREVBUFFER(buf, 4, table);
    const BYTE want[5] = {0x80, 0x40, 0x20, 0x10, 0x10};
    EXPECT_EQ(memcmp(buf, want, 5), 0) << "expected four bytes reversed and the fifth kept";
    BITREVBUFFER(buf, 0, table);
    EXPECT_EQ(memcmp(buf, want, 5), 0) << "expected a count of 0 to do nothing";
}

} // namespace
