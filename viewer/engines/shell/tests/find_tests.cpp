// Tests of the byte matchers: the exact and the case-blind search over one table of texts and
// patterns, the case-blind rows covering the letters of the Windows ANSI set and the bytes that
// differ from another only in bit 0x20 without being letters.
#include <gtest/gtest.h>
#include <string>
#include <deshell.h>

namespace {

struct FindCase {
    const char* name;
    std::string text, pat;
    LONG exact, nocase; // expected index, -1 not found
};

const FindCase k_cases[] = {
    {"found_at_start", "abcdef", "abc", 0, 0},
    {"found_at_end", "abcdef", "def", 3, 3},
    {"first_of_overlapping", "aaaa", "aa", 0, 0},
    {"not_present", "abcdef", "xyz", -1, -1},
    {"pattern_longer_than_text", "abc", "abcd", -1, -1},
    {"pattern_as_long_as_text", "abc", "abc", 0, 0},
    {"empty_pattern", "abc", "", -1, -1},
    {"capitals_find_small_letters", "find the Word", "WORD", -1, 9},
    {"small_letters_find_capitals", "FIND THE WORD", "word", -1, 9},
    {"accented_letters_fold", "caf\xE9", "CAF\xC9", -1, 0},
    {"y_diaeresis_folds_to_its_capital", "\xFF", "\x9F", -1, 0},
    {"s_caron_folds", "\x9A", "\x8A", -1, 0},
    // Bytes that differ in bit 0x20 but are no letters match only themselves.
    {"paren_does_not_find_tab", "a\tb", ")", -1, -1},
    {"comma_does_not_find_form_feed", "a\fb", ",", -1, -1},
    {"bracket_does_not_find_brace", "{x}", "[", -1, -1},
    {"at_sign_does_not_find_backquote", "`", "@", -1, -1},
    {"times_does_not_find_divide", "\xF7", "\xD7", -1, -1},
    {"digit_does_not_find_control", "\x10", "0", -1, -1},
    {"paren_still_finds_itself", "f(x)", ")", 3, 3},
    {"high_bytes_exact", "\x80\x81\x82", "\x81\x82", 1, 1},
};

class FindBytes : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindBytes, ExactAndWithoutCase) {
    const FindCase& c = GetParam();
    const BYTE* t = (const BYTE*)c.text.data();
    const BYTE* p = (const BYTE*)c.pat.data();
    LONG e = de_find_bytes(t, (WORD)c.text.size(), 0, p, (WORD)c.pat.size());
    LONG n = de_find_bytes_nocase(t, (WORD)c.text.size(), 0, p, (WORD)c.pat.size());
    EXPECT_EQ(e, c.exact) << "exact: expected " << c.exact << ", got " << e;
    EXPECT_EQ(n, c.nocase) << "without case: expected " << c.nocase << ", got " << n;
}

INSTANTIATE_TEST_SUITE_P(Cases, FindBytes, ::testing::ValuesIn(k_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the given text length is read: a match lying beyond it is not found.
TEST(FindBytesBounds, ReadsNoFurtherThanTheLengthGiven) {
    const BYTE text[] = {'a', 'b', 'c', 'd'};
    const BYTE pat[] = {'c', 'd'};
    EXPECT_EQ(de_find_bytes(text, 3, 0, pat, 2), -1);
    EXPECT_EQ(de_find_bytes_nocase(text, 3, 0, pat, 2), -1);
    EXPECT_EQ(de_find_bytes(text, 4, 0, pat, 2), 2);
}

} // namespace
