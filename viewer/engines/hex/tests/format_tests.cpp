// Tests of the hex engine's line text and its page buffer: the exact text of dump lines, the
// text column, the line count, and reading lines of a file far beyond 65,536 pages.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "hex_private.h"
#include "kvmemio.h"

namespace {

// Comparing the returned length with strlen proves that the terminator sits right at that length
// and that no zero byte slips into the text, since a byte of 0 must appear as '.'.
std::string line_of(DWORD offset, const std::vector<BYTE>& bytes) {
    char out[HEX_LINE_MAX];
    int n = hex_format_line(offset, bytes.data(), (int)bytes.size(), out);
    EXPECT_EQ((size_t)n, strlen(out));
    return out;
}

struct LineCase {
    const char* name;
    DWORD offset;
    std::vector<BYTE> bytes;
    const char* want;
};

// Up to five offset digits, a line is 77 characters however few bytes it has: 5 + 4 + 24 + 2 + 24
// + 2 + 16. Longer offsets are not cut but push the rest right, by one column for 0xABCDE0 and by
// three for 0xFFFFFFF0.
TEST(HexFormat, LinesMatchTheDumpLayout) {
    const LineCase cases[] = {
        {"full_line",
         0x10,
         {0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x2C, 0x20, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0x21, 0x0D, 0x0A,
          0x00},
         " 0010:   48 65 6C 6C 6F 2C 20 77 - 6F 72 6C 64 21 0D 0A 00   Hello, world!..."},
        {"one_byte",
         0x10,
         {0x41},
         " 0010:   41                      -                           A               "},
        {"nothing",
         0,
         {},
         " 0000:                           -                                           "},
        {"unprintables",
         0,
         {0x7F, 0x20, 0xA0, 0x1F, 0x7E},
         " 0000:   7F 20 A0 1F 7E          -                           . ..~           "},
        {"five_digit_offset",
         0xABCDE0,
         {0xFF},
         "ABCDE0:   FF                      -                           .               "},
        {"eight_digit_offset",
         0xFFFFFFF0,
         {0x30, 0x31},
         "FFFFFFF0:   30 31                   -                           01              "},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got = line_of(c.offset, c.bytes);
        EXPECT_EQ(got, c.want) << "expected [" << c.want << "], got [" << got << "]";
    }
}

TEST(HexFormat, TextColumnShowsOnlyPrintableAscii) {
    for (int b = 0; b < 256; ++b) {
        std::vector<BYTE> one{(BYTE)b};
        std::string got = line_of(0, one);
        char want = (b < 32 || b > 126) ? '.' : (char)b;
        // The text column starts at 61, after 5 offset characters, 4 of separator, 24 + 2 + 24 for
        // the groups and 2 blanks. This holds only while the offset fits five columns, as 0 does.
        ASSERT_EQ(got[61], want) << "byte " << b << ": expected '" << want << "', got '" << got[61]
                                 << "'";
    }
}

TEST(HexFormat, LineCountRoundsUp) {
    const struct {
        DWORD size, lines;
    } cases[] = {{0, 0}, {1, 1}, {16, 1}, {17, 2}, {4096, 256}, {0xFFFFFFFF, 0x10000000}};
    // The largest size shows why the count divides before it rounds: 0xFFFFFFFF / 16 is
    // 0x0FFFFFFF, plus 1 for the remainder, whereas adding 15 first would wrap around in 32 bits.
    for (auto& c : cases) EXPECT_EQ(hex_line_count(c.size), c.lines) << "size " << c.size;
}

// A read-only object of any size whose byte at offset o is a function of o, so a test can look
// at a file of gigabytes without holding it.
struct BigIo {
    // Must stay the first member, because the callbacks cast the IOOBJ they receive straight back
    // to BigIo.
    IORTNS rtns;
    DWORD size;
    DWORD pos;
    int reads;
};

// The 4096-byte page number times 7 plus the low offset byte, cut to eight bits: offset 0x3050
// gives 3 * 7 + 80 = 101. Neighbouring pages differ, but the pattern repeats every 256 pages.
BYTE big_byte(DWORD o) {
    return (BYTE)((o >> 12) * 7 + (o & 0xFF));
}

IOERR big_close(IOOBJ) {
    return 0;
}
IOERR big_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    BigIo* b = (BigIo*)io;
    ++b->reads;
    // Testing the position first keeps the unsigned subtraction from wrapping when it lies past
    // the end; such a read succeeds with 0 bytes.
    DWORD n = b->pos >= b->size ? 0 : b->size - b->pos;
    if (n > count) n = count;
    for (DWORD i = 0; i < n; ++i) ((BYTE*)buf)[i] = big_byte(b->pos + i);
    b->pos += n;
    *done = n;
    return 0;
}
IOERR big_seek(IOOBJ io, WORD origin, LONG offset) {
    BigIo* b = (BigIo*)io;
    DWORD base = origin == IOSEEK_END ? b->size : origin == IOSEEK_CUR ? b->pos : 0;
    // hex_read_page passes offsets of 2 GB and more as negative LONGs. Casting back to DWORD
    // restores them, so the last page of the 3 GB file is found at 0xBFFFF000.
    b->pos = base + (DWORD)offset;
    return 0;
}
IOERR big_tell(IOOBJ io, LPDWORD pos) {
    *pos = ((BigIo*)io)->pos;
    return 0;
}

BigIo make_big(DWORD size) {
    BigIo b{};
    b.rtns.Close = big_close;
    b.rtns.Read = big_read;
    b.rtns.Seek = big_seek;
    b.rtns.Tell = big_tell;
    b.size = size;
    return b;
}

// A page holds 256 lines, so the first two lines tested are the sixth of page 3 and the sixth of
// page 65,539; the last one is on page 786,431.
TEST(HexPages, LinesBeyondSixtyFiveThousandPagesReadTheirOwnPage) {
    BigIo big = make_big(0xC0000000u); // 3 GB: pages up to 786,431
    HEXDISPLAY hx{};
    hx.hdr.file = &big;
    hex_open_file(&hx);
    ASSERT_EQ(hx.size, 0xC0000000u);
    // The buffer is moveable memory, so the lock is held over the whole loop to keep buf and the
    // pointers into it valid.
    LPBYTE buf = hex_lock_page(&hx);
    ASSERT_NE(buf, nullptr);
    // Line of page 65,536 + 3 would land on page 3 with a 16-bit page number.
    const DWORD lines[] = {3 * 256 + 5, (65536u + 3) * 256 + 5, hx.lines - 1};
    for (DWORD line : lines) {
        int n = 0;
        const BYTE* p = hex_line_bytes(&hx, buf, line, &n);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(n, 16);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(p[i], big_byte(line * 16 + i)) << "line " << line << " byte " << i;
        // Pages 3 and 65,539 carry equal bytes, as 65,536 * 7 is a multiple of 256, so the
        // recorded page number is what tells them apart.
        EXPECT_EQ(hx.page, line * 16 / HEX_PAGE_SIZE);
    }
    hex_unlock_page(&hx);
    hex_free_page(&hx);
}

TEST(HexPages, LastLineHoldsTheRemainder) {
    KvMemIo* m = kvmemio_new(std::vector<BYTE>(17, 0x41));
    HEXDISPLAY hx{};
    hx.hdr.file = kvmemio_obj(m);
    hex_open_file(&hx);
    EXPECT_EQ(hx.lines, 2u);
    LPBYTE buf = hex_lock_page(&hx);
    int n = 0;
    EXPECT_NE(hex_line_bytes(&hx, buf, 1, &n), nullptr);
    EXPECT_EQ(n, 1) << "expected the second line of a 17-byte file to hold 1 byte";
    EXPECT_EQ(hex_line_bytes(&hx, buf, 2, &n), nullptr) << "a line beyond the file has no bytes";
    hex_unlock_page(&hx);
    hex_free_page(&hx);
    // hex_free_page releases only the buffer; the file object belongs to the test and is closed
    // here.
    kvmemio_obj(m)->Close(kvmemio_obj(m));
}

TEST(HexPages, MissingBufferIsAllocatedLaterOrReportsNone) {
    BigIo big = make_big(100);
    HEXDISPLAY hx{};
    hx.hdr.file = &big;
    hex_open_file(&hx);
    // As after a failed allocation at open: no buffer.
    hex_free_page(&hx);
    int none = 0;
    EXPECT_EQ(hex_line_bytes(&hx, nullptr, 0, &none), nullptr);
    LPBYTE buf = hex_lock_page(&hx);
    ASSERT_NE(buf, nullptr) << "expected the buffer to be allocated again on use";
    int n = 0;
    const BYTE* p = hex_line_bytes(&hx, buf, 0, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[5], big_byte(5));
    hex_unlock_page(&hx);
    hex_free_page(&hx);
}

TEST(HexPages, FailedSeekToTheEndGivesAnEmptyFile) {
    BigIo big = make_big(100);
    // Only the seek to the end fails, so hex_open_file never asks for the position and the size
    // keeps its initial 0.
    big.rtns.Seek = [](IOOBJ, WORD origin, LONG) -> IOERR { return origin == IOSEEK_END ? -1 : 0; };
    HEXDISPLAY hx{};
    hx.hdr.file = &big;
    hex_open_file(&hx);
    EXPECT_EQ(hx.size, 0u);
    EXPECT_EQ(hx.lines, 0u);
    hex_free_page(&hx);
}

} // namespace
