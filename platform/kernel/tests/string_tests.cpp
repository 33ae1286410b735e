// String routines: the ANSI character set's case and classes, collation order, lstrcpyn, MulDiv
// and wsprintf with 16-bit arguments.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "kernel_private.h"

// Checks the string routines against tables of inputs and exact results, from single characters of
// the ANSI set through sorting, copying and formatting to conversion to and from UTF-8. Characters
// above 0x7F are written as byte escapes, and pass through unsigned char for comparison so that a
// signed char cannot change their value.
TEST(Strings, AnsiCaseAndClasses) {
    struct {
        unsigned char c, upper, lower;
        bool alpha;
    } cases[] = {
        {'a', 'A', 'a', true},     {'Z', 'Z', 'z', true},
        {0xE9, 0xC9, 0xE9, true}, // e acute
        {0xFF, 0x9F, 0xFF, true},  {0x9A, 0x8A, 0x9A, true},
        {0xF7, 0xF7, 0xF7, false}, // division sign
        {0xD7, 0xD7, 0xD7, false}, {0xDF, 0xDF, 0xDF, true},
        {'5', '5', '5', false},    {'_', '_', '_', false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "char 0x" << std::hex << (int)c.c);
        char s[2] = {(char)c.c, 0};
        EXPECT_EQ((unsigned char)AnsiUpper(s)[0], c.upper);
        // AnsiUpper changes the buffer in place, so the original character is put back first.
        s[0] = (char)c.c;
        EXPECT_EQ((unsigned char)AnsiLower(s)[0], c.lower);
        EXPECT_EQ(IsCharAlpha((char)c.c) != 0, c.alpha);
    }
    EXPECT_TRUE(IsCharAlphaNumeric('7'));
    EXPECT_TRUE(IsCharUpper((char)0xC9));
    EXPECT_TRUE(IsCharLower((char)0xE9));
    EXPECT_FALSE(IsCharUpper('1'));
    // A pointer whose high part is zero is taken as a character, and the result comes back in the
    // same form, hence the comparison as integers.
    EXPECT_EQ((uintptr_t)AnsiUpper((LPSTR)(uintptr_t)'q'), (uintptr_t)'Q')
        << "a character in the low word";
    const char* s = "ab";
    EXPECT_EQ(AnsiNext(s), s + 1);
    // Neither call leaves the string: AnsiNext stays on the closing zero, AnsiPrev on the start.
    EXPECT_EQ(AnsiNext(s + 2), s + 2);
    EXPECT_EQ(AnsiPrev(s, s), s);
}

TEST(Strings, CollationOrder) {
    // Windows sorts punctuation first, then digits, then letters with accents and case folded
    // away; lstrcmp puts lower case before upper case where all else is equal.
    std::vector<std::string> words = {"b",  "B", "a",  "A",  "\xE9t\xE9", "ete",
                                      "10", "9", "-x", "_y", "Zebra",     "apple"};
    std::sort(words.begin(), words.end(),
              [](auto& x, auto& y) { return lstrcmp(x.c_str(), y.c_str()) < 0; });
    // Digits compare one by one, so 10 precedes 9, and an accent only decides between words
    // otherwise equal, so plain ete comes first.
    std::vector<std::string> expected = {"-x",    "_y", "10", "9",   "a",         "A",
                                         "apple", "b",  "B",  "ete", "\xE9t\xE9", "Zebra"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(lstrcmpi("HELLO", "hello"), 0);
    EXPECT_LT(lstrcmpi("apple", "Banana"), 0);
    EXPECT_GT(lstrcmp("abc", "ab"), 0);
    EXPECT_LT(lstrcmp("a", "A"), 0);
    EXPECT_EQ(lstrcmp("", ""), 0);
}

TEST(Strings, CopiesAndMulDiv) {
    char buf[8];
    // The count includes the closing zero: 5 leaves room for four characters.
    EXPECT_STREQ(lstrcpyn(buf, "truncated", 5), "trun");
    EXPECT_STREQ(lstrcat(lstrcpy(buf, "ab"), "cd"), "abcd");
    EXPECT_EQ(lstrlen(buf), 4);
    EXPECT_EQ(lstrlen(nullptr), 0);
    struct {
        // Halves round away from zero: 10*3/4 is 7.5 and gives 8, with -10 it gives -8. A zero
        // divisor or a result too large for an int gives -1.
        int a, b, c, r;
    } cases[] = {{10, 3, 4, 8}, {-10, 3, 4, -8}, {10, -3, -4, 8},
                 {1, 1, 2, 1},  {5, 5, 0, -1},   {0x7FFFFFFF, 4, 1, -1}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "*" << c.b << "/" << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r);
    }
}

TEST(Strings, Wsprintf) {
    char buf[1100];
    struct {
        // Each entry formats into the shared buffer and copies it into a string before the next
        // entry overwrites it; braced initializers run in order.
        std::string got, expected;
    } cases[] = {
        {(wsprintf(buf, "%d|%5d|%-5d|%05d", 42, 42, 42, -42), buf), "42|   42|42   |-0042"},
        {(wsprintf(buf, "%u %d", 70000, 40000), buf), "4464 -25536"},
        {(wsprintf(buf, "%ld %lu %lx", -70000L, 70000UL, 0xDEADBEEFUL), buf),
         "-70000 70000 deadbeef"},
        {(wsprintf(buf, "%x %X %#x %04X", 255, 255, 255, 10), buf), "ff FF 0xff 000A"},
        {(wsprintf(buf, "[%s] [%.3s] [%6s] [%-4s]", "text", "abcdef", "ab", "x"), buf),
         "[text] [abc] [    ab] [x   ]"},
        {(wsprintf(buf, "%c%c 100%%", 'o', 'k'), buf), "ok 100%"},
        {(wsprintf(buf, "%s", (const char*)nullptr), buf), "(null)"},
        {(wsprintf(buf, "%5.4lX:|%.3d|%-6.2u|%.0d", 16UL, -7, 5, 0), buf), " 0010:|-007|05    |"},
    };
    // Plain %d and %u keep 16 bits: 70000 - 65536 is 4464, and 40000 reads as -25536. The l prefix
    // keeps all 32.
    for (auto& c : cases) EXPECT_EQ(c.got, c.expected);
    // Longer than the buffer itself, so only the 1,024-character limit keeps the output within its
    // 1,100 bytes.
    std::string big(2000, 'x');
    EXPECT_EQ(wsprintf(buf, "%s", big.c_str()), 1023)
        << "output stops at 1024 characters with the zero";
    EXPECT_EQ(strlen(buf), 1023u);
}

TEST(Strings, Utf8RoundTrip) {
    std::string ansi = "caf\xE9 \x80 \x93quoted\x94 \x9F";
    std::string utf8 = w16_ansi_to_utf8(ansi);
    EXPECT_EQ(utf8, "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D \xC5\xB8");
    std::string back;
    EXPECT_TRUE(w16_utf8_to_ansi(utf8, &back));
    EXPECT_EQ(back, ansi);
    EXPECT_FALSE(w16_utf8_to_ansi("\xE4\xB8\xAD", &back)) << "a character 1252 lacks";
    // The three bytes of one character yield a single question mark, and the earlier content of
    // the string is replaced.
    EXPECT_EQ(back, "?");
    EXPECT_FALSE(w16_utf8_to_ansi("\xC3", &back)) << "a cut sequence";
}
