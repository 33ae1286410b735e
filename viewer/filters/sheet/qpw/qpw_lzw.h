// The LZW decoder of a graph's stored chart properties: codes of 9 to 12 bits, most significant
// bit first, 256 clears the dictionary, 257 ends the data, the first free code is 258 and the
// width grows one code early (as TIFF codes them). A plain routine over a work area the caller
// allocates, so that its tests and the filter call the same code.
#pragma once

#include <w16/w16.h>

#define QPW_LZWCODES 4096 // the dictionary: every code of 12 bits
#define QPW_LZWSTACK 4000 // bytes of a string unwound at once
#define QPW_LZWCLEAR 256
#define QPW_LZWEND 257
#define QPW_LZWFIRST 258

// The work area (16,288 bytes of global memory): the prefix code and last byte of every code,
// and the stack a string is unwound into.
typedef struct tagQPWLZWAREA {
    WORD prefix[QPW_LZWCODES];
    BYTE suffix[QPW_LZWCODES];
    BYTE stack[QPW_LZWSTACK];
} QPWLZWAREA;
static_assert(sizeof(QPWLZWAREA) == 16288, "the LZW work area is 16,288 bytes");

// How an expansion ended.
enum {
    QPWLZW_END,        // code 257
    QPWLZW_EXHAUSTED,  // the bytes ran out before code 257
    QPWLZW_PASTFREE,   // a code above the next free one
    QPWLZW_NOTLITERAL, // the first code after a clear (or of the data) names no byte
    QPWLZW_FULL,       // a code that needs an entry while the dictionary holds all 4,096
    QPWLZW_DEEP,       // a string longer than the stack
};

// Expands the codes of in[0..len) into out, at most cap bytes; a string that would pass cap is
// dropped and decoding goes on. Any fault ends the data: what was expanded before it stays.
// Answers the bytes expanded; *how (when given) tells how the data ended.
DWORD qpw_lzw_expand(QPWLZWAREA* w, const BYTE* in, DWORD len, BYTE* out, DWORD cap, int* how);
