// Profile strings: look-up rules, enumeration of sections and keys, deletion, and rewriting that
// keeps every other line of the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

namespace {

// Checks the profile calls against INI files whose exact bytes are known. The sample gathers the
// awkward lines: padded and quoted values, a lone quote, lines without a key or an equals sign, a
// repeated section and an unclosed header. SetUp writes it afresh before each Profile test, so
// edits made by one never reach the next. The helpers read and write the host file directly, while
// get() and list() go through GetPrivateProfileString, so the file's bytes are judged apart from
// the code under test.
const char k_sample[] = "; leading comment\r\n"
                        "[Colors]\r\n"
                        "Background = 192 192 192  \r\n"
                        "Quoted=\"  padded  \"\r\n"
                        "Single='x'\r\n"
                        "Half=\"open\r\n"
                        "this line has no equals sign\r\n"
                        "=no key\r\n"
                        "; Commented=1\r\n"
                        "Empty=\r\n"
                        "\r\n"
                        "[ Spaced Section ]\r\n"
                        "Count=42abc\r\n"
                        "Negative=-7\r\n"
                        "Text=hello\r\n"
                        "[colors]\r\n"
                        "Background=shadowed by the first section\r\n"
                        "[broken\r\n"
                        "key=in a section without a closing bracket\r\n";

// Profile calls given a bare file name look in the Windows directory, so the helpers must use the
// same place.
std::string host_of(const char* name) {
    return w16test_root() + "/WINDOWS/" + name;
}

// Any earlier content is replaced, and the temporary stream closes at the end of the statement, so
// the next call sees the whole text.
void write_file(const char* name, const std::string& text) {
    std::ofstream(host_of(name), std::ios::binary) << text;
}

std::string read_file(const char* name) {
    std::ifstream f(host_of(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The default "DEF" tells a missing key from an empty one: Empty= gives "", while Missing gives
// "DEF".
std::string get(const char* section, const char* key, const char* def = "DEF") {
    char buf[256];
    int n = GetPrivateProfileString(section, key, def, buf, sizeof buf, "SAMPLE.INI");
    EXPECT_EQ(n, (int)strlen(buf));
    return buf;
}

// A double-zero list as strings joined by '|'.
std::string list(const char* section, int size = 256) {
    // The size handed to list() must not exceed these 256 bytes.
    char buf[256];
    // A null key asks for the section's key names, and a null section for the section names.
    int n = GetPrivateProfileString(section, nullptr, "", buf, size, "SAMPLE.INI");
    std::string out;
    // The count takes in the NUL after each whole name, so every complete name ends in '|'; the
    // final extra NUL at buf[n] is not counted.
    for (int i = 0; i < n; ++i) out += buf[i] ? buf[i] : '|';
    EXPECT_EQ(buf[n], 0) << "a list ends with a double zero";
    return out;
}

struct Profile : testing::Test {
    void SetUp() override { write_file("SAMPLE.INI", k_sample); }
};

} // namespace

TEST_F(Profile, LookUpRules) {
    struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Colors", "Background", "192 192 192"},
        {"COLORS", "background", "192 192 192"},
        {"Colors", "Quoted", "  padded  "},
        {"Colors", "Single", "x"},
        {"Colors", "Half", "\"open"},
        {"Colors", "Empty", ""},
        {"Colors", "Commented", "DEF"},
        {"Colors", "; Commented", "DEF"},
        {"Colors", "this line has no equals sign", "DEF"},
        {"Colors", "Missing", "DEF"},
        {"Spaced Section", "Text", "hello"},
        {"Missing", "Text", "DEF"},
        {"broken", "key", "in a section without a closing bracket"},
    };
    // Blanks around a value are dropped before a matching pair of quotes, single or double, is
    // removed, so padding inside the quotes survives. A quote without its partner stays in the
    // value. Of two sections with the same name, the first answers.
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(get(c.section, c.key), c.expected);
    }
    EXPECT_EQ(get("Missing", "x", nullptr), "") << "a null default reads as empty";
}

TEST_F(Profile, TruncationAndIntegers) {
    // Five bytes hold four characters and the NUL, so "hello" is cut to "hell".
    char buf[5];
    EXPECT_EQ(GetPrivateProfileString("Spaced Section", "Text", "", buf, sizeof buf, "SAMPLE.INI"),
              4);
    EXPECT_STREQ(buf, "hell");
    struct {
        const char* key;
        int def;
        UINT expected;
    } cases[] = {{"Count", 5, 42}, {"Negative", 5, (UINT)-7}, {"Text", 5, 0}, {"Missing", 5, 5}};
    // Digits are read up to the first other character, so 42abc gives 42. A key that exists
    // without a number gives 0; the default 5 is only for a missing key.
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("Spaced Section", c.key, c.def, "SAMPLE.INI"), c.expected);
    }
}

TEST_F(Profile, Enumeration) {
    // Repeated sections are each listed, and the blanks inside [ Spaced Section ] are trimmed.
    EXPECT_EQ(list(nullptr), "Colors|Spaced Section|colors|broken|");
    char buf[256];
    // Comments, the line without an equals sign and the one without a key are left out of the key
    // list.
    int n = GetPrivateProfileString("colors", nullptr, "", buf, sizeof buf, "SAMPLE.INI");
    std::string keys;
    for (int i = 0; i < n; ++i) keys += buf[i] ? buf[i] : '|';
    EXPECT_EQ(keys, "Background|Quoted|Single|Half|Empty|") << "keys of the first matching section";
    // Of the 10 bytes, two go to the closing zeros, leaving eight: the six letters of Colors, its
    // NUL and the S.
    EXPECT_EQ(list(nullptr, 10), "Colors|S")
        << "a list cut to the buffer still ends in a double zero";
    // Even an empty list writes both zeros, so a caller that walks the names stops at once.
    n = GetPrivateProfileString("Nothing", nullptr, "", buf, sizeof buf, "SAMPLE.INI");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0);
}

TEST_F(Profile, WritesKeepOtherLines) {
    // The key is matched without regard to case, but the line is rewritten in the caller's
    // spelling and without the blanks around the equals sign.
    ASSERT_TRUE(WritePrivateProfileString("colors", "BACKGROUND", "0 0 0", "SAMPLE.INI"));
    // A new key goes after the last line of its own section, ahead of the [colors] header.
    ASSERT_TRUE(WritePrivateProfileString("Spaced Section", "New", "value", "SAMPLE.INI"));
    // A null value removes the key's line.
    ASSERT_TRUE(WritePrivateProfileString("Colors", "Quoted", nullptr, "SAMPLE.INI"));
    // A new section goes to the end of the file, after a blank line.
    ASSERT_TRUE(WritePrivateProfileString("Added", "One", "1", "SAMPLE.INI"));
    std::string expected = std::string("; leading comment\r\n"
                                       "[Colors]\r\n"
                                       "BACKGROUND=0 0 0\r\n"
                                       "Single='x'\r\n"
                                       "Half=\"open\r\n"
                                       "this line has no equals sign\r\n"
                                       "=no key\r\n"
                                       "; Commented=1\r\n"
                                       "Empty=\r\n"
                                       "\r\n"
                                       "[ Spaced Section ]\r\n"
                                       "Count=42abc\r\n"
                                       "Negative=-7\r\n"
                                       "Text=hello\r\n"
                                       "New=value\r\n"
                                       "[colors]\r\n"
                                       "Background=shadowed by the first section\r\n"
                                       "[broken\r\n"
                                       "key=in a section without a closing bracket\r\n"
                                       "\r\n"
                                       "[Added]\r\n"
                                       "One=1\r\n");
    EXPECT_EQ(read_file("SAMPLE.INI"), expected);
}

TEST_F(Profile, DeletingSectionsAndKeys) {
    // A null key removes the section with its header and all its lines; the later [colors] stays.
    ASSERT_TRUE(WritePrivateProfileString("Spaced Section", nullptr, nullptr, "SAMPLE.INI"));
    EXPECT_EQ(list(nullptr), "Colors|colors|broken|");
    EXPECT_EQ(get("Spaced Section", "Text"), "DEF");
    // Deleting a section or key that is not there counts as success.
    EXPECT_TRUE(WritePrivateProfileString("Missing", nullptr, nullptr, "SAMPLE.INI"));
    EXPECT_TRUE(WritePrivateProfileString("Colors", "Missing", nullptr, "SAMPLE.INI"));
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "SAMPLE.INI")) << "a flush";
    // With all three null the call succeeds, but a key and value without a section are refused.
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", "SAMPLE.INI"));
}

TEST(ProfileFiles, NewFilesWinIniAndRefusals) {
    // The file is created on the first write, and with nothing ahead of the section no blank line
    // is added.
    ASSERT_TRUE(WritePrivateProfileString("App", "Key", "Value", "NEWFILE.INI"));
    EXPECT_EQ(read_file("NEWFILE.INI"), "[App]\r\nKey=Value\r\n");
    ASSERT_TRUE(WritePrivateProfileString("App", "Key", "V2", "C:\\WINDOWS\\newfile.ini"))
        << "the same file by its full path, in another case";
    EXPECT_EQ(read_file("NEWFILE.INI"), "[App]\r\nKey=V2\r\n");

    ASSERT_TRUE(WriteProfileString("Viewer", "Font", "Arial"));
    char buf[32];
    // WriteProfileString and GetProfileString both work on WIN.INI, so the value is found again in
    // another case.
    GetProfileString("viewer", "font", "", buf, sizeof buf);
    EXPECT_STREQ(buf, "Arial");
    GetProfileString("intl", "sDecimal", "", buf, sizeof buf);
    EXPECT_STREQ(buf, ".") << "the session's WIN.INI carries US [intl] settings";
    EXPECT_EQ(GetProfileInt("intl", "iCountry", 0), 1u);

    GetPrivateProfileString("A", "B", "none", buf, sizeof buf, "NOSUCH.INI");
    EXPECT_STREQ(buf, "none") << "a missing file reads as defaults";
    // A path on an unknown drive also gives the default, here the one character of "x".
    EXPECT_EQ(GetPrivateProfileString("A", "B", "x", buf, sizeof buf, "Q:\\BAD.INI"), 1);

    write_file("LOCKED.INI", "[A]\r\nB=1\r\n");
    chmod(host_of("LOCKED.INI").c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileString("A", "B", "2", "LOCKED.INI"))
        << "a read-only file is not rewritten";
    // The bytes are read back because a refused write must leave the old value in place.
    EXPECT_EQ(read_file("LOCKED.INI"), "[A]\r\nB=1\r\n");
    EXPECT_FALSE(WritePrivateProfileString("A", "B", "2", "Q:\\BAD.INI"));
}
