// Small exports that several viewer libraries share: path splitting, the hard-option letters of
// the localization table, and bit reversal of bytes for the fax filter.
#include "ut_private.h"

namespace {
constexpr WORD k_str_hard_options = 13000;
constexpr int k_hard_options_size = 19;
} // namespace

// The part of a path after its last '\', ':' or '/'; the path itself when it has none.
W16EXPORT LPSTR UTGETFILENAMEFROMPATH(LPSTR path) {
    LPSTR name = path;
    for (LPSTR p = path; *p; ++p)
        if (*p == '\\' || *p == ':' || *p == '/') name = p + 1;
    return name;
}

// Copies the directory part of a path: up to its last '\' (left out) or ':' (kept).
W16EXPORT void UTGETDIRNAMEFROMPATH(LPCSTR path, LPSTR out) {
    int cut = 0;
    for (int i = 0; path[i]; ++i) {
        if (path[i] == '\\') cut = i;
        if (path[i] == ':') cut = i + 1;
    }
    hmemcpy(out, path, cut);
    out[cut] = 0;
}

// 1 when the letter is among the hard options that string 13000 lists after "HO:".
W16EXPORT BOOL UTISHARDOPTIONSET(char letter) {
    char s[k_hard_options_size];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, k_str_hard_options), s, sizeof s, 0);
    if (s[0] != 'H' || s[1] != 'O' || s[2] != ':') return FALSE;
    for (LPCSTR p = s + 3; *p; ++p)
        if (*p == letter) return TRUE;
    return FALSE;
}

// Fills the table so that entry i holds i with the order of its eight bits reversed.
W16EXPORT void BITREVTABLE(LPBYTE table) {
    for (int i = 0; i < 256; ++i) {
        BYTE r = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) r |= (BYTE)(0x80 >> b);
        table[i] = r;
    }
}

// Replaces each byte of the buffer by the table entry it indexes.
W16EXPORT void BITREVBUFFER(LPBYTE buf, WORD count, const BYTE* table) {
    for (WORD i = 0; i < count; ++i) buf[i] = table[buf[i]];
}
