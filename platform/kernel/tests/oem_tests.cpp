// OEM and ANSI conversions: characters with a twin in both code pages (437 and 850) go back and
// forth unchanged, the rest take their nearest look-alike, never a wildcard, separator or control;
// strings convert in place, buffers by count; GetKBCodePage follows the setting.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <w16/keyboard.h>

namespace {

// Runs the test body with W16_OEMCP set as given ("" unsets it), putting it back afterwards.
struct CodePage {
    std::string saved;
    bool had;
    explicit CodePage(const char* cp) {
        const char* v = getenv("W16_OEMCP");
        had = v != nullptr;
        if (had) saved = v;
        if (*cp)
            setenv("W16_OEMCP", cp, 1);
        else
            unsetenv("W16_OEMCP");
    }
    ~CodePage() {
        if (had)
            setenv("W16_OEMCP", saved.c_str(), 1);
        else
            unsetenv("W16_OEMCP");
    }
};

unsigned char to_ansi(unsigned char oem) {
    char s[2] = {(char)oem, 0};
    OemToAnsi(s, s);
    return (unsigned char)s[0];
}

unsigned char to_oem(unsigned char ansi) {
    char s[2] = {(char)ansi, 0};
    AnsiToOem(s, s);
    return (unsigned char)s[0];
}

} // namespace

// The keyboard's code page answers 1253 or 1254 by its own setting, whatever the OEM page; any
// other value leaves the OEM page, and the conversions keep the OEM page's tables.
TEST(OemCodePage, KeyboardCodePageSetting) {
    struct {
        const char* oem;
        const char* kb;
        int page;
    } cases[] = {{"", "1253", 1253}, {"850", "1254", 1254}, {"850", "1252", 850},
                 {"", "737", 437},   {"", "", 437},         {"437", "junk", 437}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oem << "/" << c.kb);
        CodePage cp(c.oem);
        setenv("W16_KBCODEPAGE", c.kb, 1);
        int page = GetKBCodePage();
        unsigned char e_acute = to_ansi(0x82);
        unsetenv("W16_KBCODEPAGE");
        EXPECT_EQ(page, c.page) << "expected code page " << c.page << ", got " << page;
        EXPECT_EQ(e_acute, 0xE9) << "the OEM tables still convert";
    }
}

TEST(OemCodePage, FollowsTheSetting) {
    struct {
        const char* setting;
        int page;
    } cases[] = {{"", 437}, {"437", 437}, {"850", 850}, {"852", 437}, {"junk", 437}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.setting);
        CodePage cp(c.setting);
        EXPECT_EQ(GetKBCodePage(), c.page);
    }
}

TEST(OemCodePage, TwinsGoBothWays) {
    struct {
        const char* page;
        const char* what;
        unsigned char oem, ansi;
    } cases[] = {
        {"437", "e acute", 0x82, 0xE9},    {"437", "u diaeresis", 0x81, 0xFC},
        {"437", "pound", 0x9C, 0xA3},      {"437", "A diaeresis", 0x8E, 0xC4},
        {"437", "n tilde", 0xA4, 0xF1},    {"437", "sharp s", 0xE1, 0xDF},
        {"437", "degree", 0xF8, 0xB0},     {"437", "no-break space", 0xFF, 0xA0},
        {"437", "section", 0x15, 0xA7},    {"437", "pilcrow", 0x14, 0xB6},
        {"437", "cent", 0x9B, 0xA2},       {"850", "e acute", 0x82, 0xE9},
        {"850", "pound", 0x9C, 0xA3},      {"850", "o slash", 0x9B, 0xF8},
        {"850", "A acute", 0xB5, 0xC1},    {"850", "copyright", 0xB8, 0xA9},
        {"850", "section", 0xF5, 0xA7},    {"850", "y acute", 0xEC, 0xFD},
        {"437", "plain letter", 'Q', 'Q'}, {"850", "backslash", '\\', '\\'},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.what);
        CodePage cp(c.page);
        EXPECT_EQ(to_ansi(c.oem), c.ansi) << "OEM " << std::hex << (int)c.oem;
        EXPECT_EQ(to_oem(c.ansi), c.oem) << "ANSI " << std::hex << (int)c.ansi;
    }
}

TEST(OemCodePage, MissingCharactersTakeTheNearest) {
    struct {
        const char* page;
        const char* what;
        bool to_oem; // ANSI to OEM, else OEM to ANSI
        unsigned char from, to;
    } cases[] = {
        {"437", "box horizontal", false, 0xC4, '-'},
        {"437", "box double horizontal", false, 0xCD, '-'},
        {"437", "box vertical", false, 0xB3, '|'},
        {"437", "box corner", false, 0xDA, '+'},
        {"437", "box cross", false, 0xC5, '+'},
        {"437", "light shade", false, 0xB0, '_'},
        {"437", "full block", false, 0xDB, '_'},
        {"437", "alpha", false, 0xE0, 'a'},
        {"437", "infinity", false, 0xEC, '8'},
        {"437", "A acute", true, 0xC1, 'A'},
        {"437", "o tilde", true, 0xF5, 'o'},
        {"437", "euro", true, 0x80, 'E'},
        {"437", "left double quote", true, 0x93, '"'},
        {"437", "ellipsis", true, 0x85, '.'},
        {"437", "em dash", true, 0x97, '-'},
        {"437", "hole of 1252", true, 0x81, '_'},
        {"850", "box vertical", false, 0xB3, '|'},
        {"850", "dotless i", false, 0xD5, 'i'},
        {"850", "trade mark", true, 0x99, 'T'},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.what);
        CodePage cp(c.page);
        unsigned char got = c.to_oem ? to_oem(c.from) : to_ansi(c.from);
        EXPECT_EQ(got, c.to) << "expected '" << c.to << "', got 0x" << std::hex << (int)got;
    }
}

TEST(OemCodePage, HighCharactersNeverBecomeWildcardsSeparatorsOrControls) {
    for (const char* page : {"437", "850"}) {
        CodePage cp(page);
        for (int b = 0x80; b <= 0xFF; ++b) {
            SCOPED_TRACE(testing::Message() << page << " byte 0x" << std::hex << b);
            for (unsigned char got : {to_ansi((unsigned char)b), to_oem((unsigned char)b)}) {
                // Only the section sign and pilcrow land below 0x20, on their OEM glyphs.
                bool glyph = (b == 0xA7 && got == 0x15) || (b == 0xB6 && got == 0x14);
                EXPECT_TRUE(got >= 0x20 || glyph) << "control character 0x" << (int)got;
                // A wildcard or separator would make a converted file name mean other files.
                EXPECT_EQ(strchr("?*\\/:", got), nullptr) << "'" << got << "' in a name";
            }
        }
    }
}

TEST(OemCodePage, ConversionsSettleAfterOneTrip) {
    // ANSI text sent to DOS and read back must not change again on a second trip.
    for (const char* page : {"437", "850"}) {
        CodePage cp(page);
        for (int b = 0; b <= 0xFF; ++b) {
            SCOPED_TRACE(testing::Message() << page << " ANSI 0x" << std::hex << b);
            unsigned char oem = to_oem((unsigned char)b);
            EXPECT_EQ(to_oem(to_ansi(oem)), oem);
        }
    }
}

TEST(OemCodePage, StringsAndBuffers) {
    CodePage cp("437");
    char text[] = "Caf\xE9 \xA3 5";
    AnsiToOem(text, text);
    EXPECT_STREQ(text, "Caf\x82 \x9C 5") << "in place";
    char back[sizeof text];
    OemToAnsi(text, back);
    EXPECT_STREQ(back, "Caf\xE9 \xA3 5");

    const char buf[] = {'\x82', 0, '\x81', 'x'};
    char out[5] = {1, 1, 1, 1, 1};
    OemToAnsiBuff(buf, out, 4);
    EXPECT_EQ(memcmp(out, "\xE9\0\xFCx\x01", 5), 0) << "count bytes, past the NUL, and no more";
    AnsiToOemBuff(out, out, 3);
    EXPECT_EQ(memcmp(out, "\x82\0\x81x", 4), 0);
    char untouched[2] = {'\x82', 0};
    OemToAnsiBuff(untouched, untouched, 0);
    EXPECT_EQ(untouched[0], '\x82') << "a count of 0 converts nothing";
    EXPECT_TRUE(OemToAnsi(nullptr, out));
    EXPECT_TRUE(AnsiToOem(text, nullptr));
    AnsiToOemBuff(nullptr, out, 4);
}
