// The Windows ANSI character set (code page 1252): case folding, character classes, the collation
// weights lstrcmp and lstrcmpi sort by, and conversion to and from UTF-8 for host file names.
#include <cstring>
#include "kernel_private.h"

namespace {

// Unicode of 0x80..0x9F; the five holes of 1252 map to the C1 controls of the same value.
const unsigned short k_high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80..0x9F have the same value in Unicode and pass through, as 0xE9 does, while
// 0x80 is looked up and gives 0x20AC.
unsigned code_of(unsigned char c) {
    return (c >= 0x80 && c < 0xA0) ? k_high[c - 0x80] : c;
}

// The letter an accented letter sorts with ('A' for the A's with accents), or 0 for non-letters.
char base_letter(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return (char)c;
    if (c >= 'a' && c <= 'z') return (char)(c - 32);
    switch (c) {
    case 0x8A:
    case 0x9A: return 'S';
    case 0x8C:
    case 0x9C: return 'O';
    case 0x8E:
    case 0x9E: return 'Z';
    case 0x9F:
    case 0xFF: return 'Y';
    case 0xAA: return 'A';
    case 0xBA: return 'O';
    case 0xDF: return 'S';
    default: break;
    }
    // What is left from 0xC0 up is letters, except the multiplication sign 0xD7 and the division
    // sign 0xF7.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return 0;
    static const char k_base[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTS";
    // Clearing bit 0x20 folds 0xE0..0xFF onto 0xC0..0xDF, so one table serves both cases: 0xE9
    // becomes 0xC9, index 9, 'E'. 0xFF must be caught by the switch above, since here it would
    // fold to 0xDF and give 'S'.
    return k_base[(c & 0xDF) - 0xC0] == '*' ? 0 : k_base[(c & 0xDF) - 0xC0];
}

// Primary collation weight: punctuation and symbols first (by code), then digits, then letters
// alphabetically with accents and case folded away.
int primary(unsigned char c) {
    char b = base_letter(c);
    // The bases keep the three groups apart: symbol codes stay below 0x100, digits take
    // 0x200..0x209 and letters start at 0x300, so 'b' weighs 0x304.
    if (b) return 0x300 + (b - 'A') * 4;
    if (c >= '0' && c <= '9') return 0x200 + (c - '0');
    return c;
}

// Tertiary weight: lower case sorts before upper case, as in Windows.
int case_weight(unsigned char c) {
    return IsCharUpper((char)c) ? 1 : 0;
}

// Compares in passes over the whole string, so a later base letter outweighs an earlier accent,
// and a later accent outweighs an earlier difference in case.
int collate(const char* a, const char* b, bool with_case) {
    const unsigned char* x = (const unsigned char*)a;
    const unsigned char* y = (const unsigned char*)b;
    for (size_t i = 0;; ++i) {
        // The end of a string weighs -1, below every character, so "ab" sorts before "abc".
        int px = x[i] ? primary(x[i]) : -1, py = y[i] ? primary(y[i]) : -1;
        if (px != py) return px < py ? -1 : 1;
        if (!x[i]) break;
    }
    // Equal letters: the accents decide, then (lstrcmp only) the case.
    for (size_t i = 0; x[i]; ++i) {
        // The first pass proved the lengths equal, so the end of x bounds y too. Folding the case
        // leaves only accents to differ: 'e' gives 0x45 and 0xE9 gives 0xC9, so the plain letter
        // comes first.
        int ax = w16_ansi_upper(x[i]), ay = w16_ansi_upper(y[i]);
        if (ax != ay) return ax < ay ? -1 : 1;
    }
    if (with_case)
        for (size_t i = 0; x[i]; ++i) {
            int cx = case_weight(x[i]), cy = case_weight(y[i]);
            if (cx != cy) return cx < cy ? -1 : 1;
        }
    return 0;
}

} // namespace

unsigned char w16_ansi_upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return (unsigned char)(c - 32);
    // 0xF7 is left out because subtracting 32 would turn the division sign into the multiplication
    // sign. 0xFF is left to the switch, as its capital lies at 0x9F.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return (unsigned char)(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

unsigned char w16_ansi_lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return (unsigned char)(c + 32);
    // The range stops at 0xDE because 0xDF is already a small letter, with no capital in this set.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (unsigned char)(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

int w16_ansi_compare_nocase(const char* a, const char* b) {
    const unsigned char* x = (const unsigned char*)a;
    const unsigned char* y = (const unsigned char*)b;
    for (;; ++x, ++y) {
        // Orders by folded character code, not by the collation weights: '_' (0x5F) comes after
        // 'Z' here but before the letters in collate. Accented letters stay distinct from plain
        // ones.
        int cx = w16_ansi_upper(*x), cy = w16_ansi_upper(*y);
        if (cx != cy) return cx < cy ? -1 : 1;
        if (!cx) return 0;
    }
}

std::string w16_ansi_to_utf8(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        unsigned u = code_of(c);
        if (u < 0x80) {
            out += (char)u;
        } else if (u < 0x800) {
            out += (char)(0xC0 | (u >> 6));
            out += (char)(0x80 | (u & 0x3F));
        } else {
            // Three bytes are enough, as no entry of k_high exceeds 0xFFFF: 0x80 maps to 0x20AC
            // and is written as E2 82 AC.
            out += (char)(0xE0 | (u >> 12));
            out += (char)(0x80 | ((u >> 6) & 0x3F));
            out += (char)(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Fills out even when it answers false, which means that at least one character became '?'.
// match_entry skips such names, while w16_host_to_dos keeps the substitute. out must not be the
// same string as s, since it is cleared first.
bool w16_utf8_to_ansi(const std::string& s, std::string* out) {
    out->clear();
    bool exact = true;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        unsigned u;
        size_t n;
        if (c < 0x80) {
            u = c, n = 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            u = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F), n = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
            u = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F), n = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < s.size()) {
            // 0x110000 lies past the last Unicode code point, so it matches nothing below and the
            // four bytes together become a single '?'.
            u = 0x110000, n = 4;
        } else {
            // A stray or cut-off byte is consumed alone, which keeps the loop advancing.
            u = 0x110000, n = 1;
        }
        i += n;
        int found = -1;
        // 0x80..0x9F is not taken directly, because those ANSI codes mostly stand for other
        // Unicode values. The table search settles them: 0x20AC is found at index 0 and gives
        // 0x80.
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) found = (int)u;
        for (int k = 0; found < 0 && k < 32; ++k)
            if (k_high[k] == u) found = 0x80 + k;
        if (found < 0) {
            exact = false;
            found = '?';
        }
        *out += (char)found;
    }
    return exact;
}

W16EXPORT LPSTR AnsiUpper(LPSTR s) {
    // A pointer whose high part is zero carries a character in its low byte instead of an address.
    // It must be handled before the loop dereferences it, and the result is returned in the same
    // form.
    if (IS_INTRESOURCE(s)) return (LPSTR)(uintptr_t)w16_ansi_upper((unsigned char)(uintptr_t)s);
    for (char* p = s; *p; ++p) *p = (char)w16_ansi_upper((unsigned char)*p);
    return s;
}

W16EXPORT LPSTR AnsiLower(LPSTR s) {
    if (IS_INTRESOURCE(s)) return (LPSTR)(uintptr_t)w16_ansi_lower((unsigned char)(uintptr_t)s);
    for (char* p = s; *p; ++p) *p = (char)w16_ansi_lower((unsigned char)*p);
    return s;
}

W16EXPORT UINT AnsiUpperBuff(LPSTR s, UINT count) {
    // Converts exactly count bytes and does not stop at a zero byte, so the buffer needs no
    // terminator.
    for (UINT i = 0; i < count; ++i) s[i] = (char)w16_ansi_upper((unsigned char)s[i]);
    return count;
}

W16EXPORT UINT AnsiLowerBuff(LPSTR s, UINT count) {
    for (UINT i = 0; i < count; ++i) s[i] = (char)w16_ansi_lower((unsigned char)s[i]);
    return count;
}

W16EXPORT LPSTR AnsiNext(LPCSTR s) {
    // Stays on the terminator, so repeated calls cannot run past the end of the string.
    return (LPSTR)(*s ? s + 1 : s);
}

W16EXPORT LPSTR AnsiPrev(LPCSTR start, LPCSTR cur) {
    return (LPSTR)(cur > start ? cur - 1 : start);
}

W16EXPORT BOOL IsCharAlpha(char c) {
    unsigned char u = (unsigned char)c;
    // The micro sign 0xB5 counts as a letter here, yet base_letter gives 0 for it, so it sorts
    // among the symbols.
    return base_letter(u) != 0 || u == 0xB5;
}

W16EXPORT BOOL IsCharAlphaNumeric(char c) {
    return IsCharAlpha(c) || (c >= '0' && c <= '9');
}

W16EXPORT BOOL IsCharUpper(char c) {
    unsigned char u = (unsigned char)c;
    // A letter is upper case when lowering changes it. Letters without a counterpart, such as 0xDF
    // and 0xAA, therefore count as lower case.
    return IsCharAlpha(c) && w16_ansi_lower(u) != u;
}

W16EXPORT BOOL IsCharLower(char c) {
    return IsCharAlpha(c) && !IsCharUpper(c);
}

W16EXPORT int lstrcmp(LPCSTR a, LPCSTR b) {
    // A null pointer compares as an empty string.
    return collate(a ? a : "", b ? b : "", true);
}

W16EXPORT int lstrcmpi(LPCSTR a, LPCSTR b) {
    // Without the case pass "a" equals "A", but letters that differ in accent still compare
    // unequal.
    return collate(a ? a : "", b ? b : "", false);
}
