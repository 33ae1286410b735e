// The plain-text filter's fixture files: small cases of every character set, line end, control
// and UTF-16 form, and longer text of varied lines that spans several chunks.
#include "tx_fixtures.h"

std::string u16le(const std::u16string& s, bool bom) {
    // Neither mark byte is NUL, so the conversion from a C string keeps both.
    std::string b = bom ? "\xFF\xFE" : "";
    // Works by code unit: U+20AC becomes AC 20, and a character above U+FFFF becomes its two
    // surrogates, high one first.
    for (char16_t c : s) b += (char)(c & 0xFF), b += (char)(c >> 8);
    return b;
}

std::string u16be(const std::u16string& s) {
    // The mark is not optional here: without it tx_open leaves the unicode flag at 0 and the file
    // is read as 8-bit text.
    std::string b = "\xFE\xFF";
    for (char16_t c : s) b += (char)(c >> 8), b += (char)(c & 0xFF);
    return b;
}

// Size is tested between lines only, so the result can run past it by up to 301 bytes.
std::vector<BYTE> varied_text(size_t size) {
    std::vector<BYTE> b;
    // The fixed seed makes every call give the same lines, which comparisons between two builds of
    // the chunks rely on.
    unsigned seed = 7;
    while (b.size() < size) {
        // Unsigned wrap-around is part of the generator: 7 becomes 3429651764, giving a first line
        // of 132 characters ended by LF.
        seed = seed * 1103515245 + 12345;
        // From 0 to 299; a line of 187 or more holds an eleventh tab, at index 186, and so is
        // split by the filter's tab limit.
        int len = (seed >> 16) % 300;
        for (int i = 0; i < len; ++i)
            b.push_back((BYTE)(i % 17 == 16 ? '\t' : 'a' + (i + len) % 26));
        int end = (seed >> 8) % 4;
        if (end == 0) b.push_back('\r'), b.push_back('\n');
        if (end == 1) b.push_back('\n');
        if (end == 2) b.push_back('\r');
        // The 8-bit loop passes 0xE9 on, the 7-bit loop drops it.
        if (end == 3) b.push_back(0xE9), b.push_back('\r'), b.push_back('\n');
    }
    return b;
}

const std::vector<TextCase>& tx_cases() {
    // The names become gtest case names, so they must be unique and hold only letters, digits and
    // underscores.
    static const std::vector<TextCase> cases = {
        {"empty_file", "", 4005, "{2}"},
        {"crlf", "A\r\nB", 4005, "A{1}B{2}"},
        {"cr_lf_lfcr_crcr", "a\rb\nc\n\rd\r\re", 4005, "a{1}b{1}c{1}d{1}{1}e{2}"},
        {"tab_and_form_feed", "a\tb\fc", 4005, "a{sp1}b{sp4}c{2}"},
        {"eight_bit_passes_high_bytes", "\x80\xE9\x01", 4005, "<128><233><1>{2}"},
        {"seven_bit_drops_high_bytes", "a\x80\xE9\x01z", 4002, "az{2}"},
        {"ascii8_drops_backspace", "a\bz", 4004, "az{2}"},
        {"ansi8_keeps_backspace", "a\bz", 4005, "a<8>z{2}"},
        {"nul_dropped", std::string("a\0z", 3), 4005, "az{2}"},
        {"eleven_tabs_split", "\t\t\t\t\t\t\t\t\t\t\tx", 4005,
         "{sp1}{sp1}{sp1}{sp1}{sp1}{sp1}{sp1}{sp1}{sp1}{sp1}{sp1}{1}x{2}"},
        {"unicode_without_mark_is_ansi", "ab", 4003, "ab{2}"},
        {"utf16_le", u16le(u"A\r\nB\t\u2028C\u2029D\uFEFF"), 4003, "A{1}B{sp1}{sp5}C{1}D{2}"},
        {"utf16_be", u16be(u"x\ny"), 4003, "x{1}y{2}"},
        {"utf16_latin1_stays", u16le(u"\u00E9\u00FF"), 4003, "<233><255>{2}"},
        {"utf16_windows_forms", u16le(u"\u20AC\u2019\u0152"), 4003, "<128><146><140>{2}"},
        {"utf16_no_windows_form", u16le(u"\u4E00\u0085\U0001F600z"), 4003, "{sp2}{sp2}{sp2}z{2}"},
        {"unidentified_as_unicode", u16le(u"q"), 1999, "q{2}"},
    };
    return cases;
}

std::vector<KvFixture> ks89text_fixtures() {
    std::vector<KvFixture> out;
    for (const TextCase& c : tx_cases())
        out.push_back({c.name, c.id, std::vector<BYTE>(c.file.begin(), c.file.end())});
    std::vector<BYTE> varied = varied_text(60000);
    out.push_back({"varied_ansi8", 4005, varied});
    out.push_back({"varied_ascii7", 4000, varied});
    // The loop below strips this mark from each 24-byte copy; one mark then goes in front of the
    // whole, 20,018 bytes in all.
    std::string wide = u16le(u"caf\u00E9 \u00C5 \u20AC \u4E00\r\n");
    std::string wide_lines;
    while (wide_lines.size() < 20000) wide_lines += wide.substr(2);
    wide_lines = "\xFF\xFE" + wide_lines;
    out.push_back({"varied_utf16", 4003, std::vector<BYTE>(wide_lines.begin(), wide_lines.end())});
    out.push_back({"long_line", 4005, std::vector<BYTE>(5000, 'k')});
    return out;
}

std::vector<KvFixture> ks89text_crashers() {
    return {};
}
