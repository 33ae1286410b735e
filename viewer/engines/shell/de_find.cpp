// The byte-pattern matchers the engines search text with: exact, and with the letters of the
// Windows ANSI set compared without case. The document engine exports them as DEFINDBYTES and
// DEFINDBYTESNOCASE; the sheet engine searches its cells with the same routines.
#include <deshell.h>

namespace {

// The byte each byte compares as without case: its capital when it is a letter of the Windows
// ANSI set, itself otherwise, so that punctuation and control bytes only ever match themselves.
struct DeFold {
    BYTE map[256];
    DeFold() {
        for (int i = 0; i < 256; ++i) map[i] = (BYTE)i;
        AnsiUpperBuff((LPSTR)map, sizeof map);
    }
};

// The first index at or after which the pattern lies in the text, comparing bytes through the
// fold (null for exact); -1 when it does not occur.
LONG de_find(const BYTE* text, WORD len, const BYTE* pat, WORD plen, const BYTE* fold) {
    if (!text || !pat || plen == 0 || plen > len) return -1;
    BYTE first = fold ? fold[pat[0]] : pat[0];
    for (DWORD i = 0, last = (DWORD)len - plen; i <= last; ++i) {
        if ((fold ? fold[text[i]] : text[i]) != first) continue;
        WORD k = 1;
        if (fold)
            while (k < plen && fold[text[i + k]] == fold[pat[k]]) ++k;
        else
            while (k < plen && text[i + k] == pat[k]) ++k;
        if (k == plen) return (LONG)i;
    }
    return -1;
}

} // namespace

LONG de_find_bytes(const BYTE* text, WORD len, WORD, const BYTE* pat, WORD plen) {
    return de_find(text, len, pat, plen, nullptr);
}

LONG de_find_bytes_nocase(const BYTE* text, WORD len, WORD, const BYTE* pat, WORD plen) {
    static const DeFold fold;
    return de_find(text, len, pat, plen, fold.map);
}
