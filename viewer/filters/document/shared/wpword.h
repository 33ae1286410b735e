// The word reader of the WordPerfect filters: a little-endian 16-bit value from two bytes of the
// buffered reader, as both the WordPerfect 5 and the WordPerfect 6 filter read their headers and
// packets.
#pragma once

#include <vwshell.h>

// The next two bytes as a word, first byte low. There is no end-of-file test: a byte that cannot
// be read counts as -1 in the sum, and the caller notices the end at its next byte read; callers
// bound their reads by lengths read from the file.
inline WORD WPGETWORD(VWBUFREADER* r) {
    int lo = VWIOGETC(r);
    int hi = VWIOGETC(r);
    return (WORD)(lo + hi * 256);
}
