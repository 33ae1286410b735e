// The CCITT bilevel decoders shared by the TIFF filter and the raw fax filter: the white and
// black Modified Huffman code sets of T.4 with their 13-bit lookup tables, the reader of coded
// bits that never passes the data it was given, one- and two-dimensional rows, the end-of-line
// search and the run scan over a reference row.
#pragma once

#include <w16/w16.h>

// Codes of a colour: 64 terminating codes (runs 0-63), 27 make-up codes (64-1728) and 13
// extended make-up codes (1792-2560).
#define CCITT_CODES 104
// The lookup tables are indexed by the next 13 bits of the data.
#define CCITT_LOOKUP_BITS 13
#define CCITT_LOOKUP_SIZE 8192
// A lookup entry for bits that begin no code.
#define CCITT_NOCODE 0xFF

// Row results: no code of the current colour begins at the position; a run passes the row width.
#define CCITT_ERR_CODE 34
#define CCITT_ERR_WIDTH 35

// The code sets: each code's bits right-aligned, and its length in bits (at most 13).
extern const WORD ccitt_white_codes[CCITT_CODES];
extern const BYTE ccitt_white_lengths[CCITT_CODES];
extern const WORD ccitt_black_codes[CCITT_CODES];
extern const BYTE ccitt_black_lengths[CCITT_CODES];

// The run a code index stands for: the index itself below 64, (index - 63) x 64 for make-up codes.
inline DWORD ccitt_run_of(BYTE index) {
    return index < 64 ? index : (DWORD)(index - 63) * 64;
}

// The read position in coded data: the data and their byte count, the bytes consumed and the bit
// (0-7, from the most significant bit) in the next byte. Bits at or past the byte count read as 0.
typedef struct tagCCITTPOS {
    const BYTE* data;
    DWORD size;
    DWORD at;
    WORD bit;
} CCITTPOS;

// The tables a row decoder uses: the length arrays and the lookup tables of both colours.
typedef struct tagCCITTTABLES {
    const BYTE* white_lengths;
    const BYTE* black_lengths;
    const BYTE* white_lookup;
    const BYTE* black_lookup;
} CCITTTABLES;

// Sets every entry of a table of 2^bits bytes to CCITT_NOCODE, then, for each code i of length L,
// the 2^(bits - L) entries whose top L bits equal the code to i.
void CCITTBUILDTABLE(BYTE count, const WORD* codes, const BYTE* lengths, WORD bits, BYTE* table);

// Allocates the white and black lookup tables as movable global blocks and builds them; false
// when one cannot be had (the caller frees what was made).
bool ccitt_make_lookups(HGLOBAL* white, HGLOBAL* black);

// One one-dimensional row of width pixels into row (cleared by the caller; black runs set as
// 1 bits, first pixel in the most significant bit). 0 with the position after the row's last
// code, or CCITT_ERR_CODE / CCITT_ERR_WIDTH with the position left where the row began.
int CCITT1DLINE(const CCITTTABLES* t, CCITTPOS* pos, BYTE* row, DWORD width);

// One two-dimensional row against the reference row (the row before, all white for the first).
// A second end-of-line code in the row (the end of the facsimile block) sets *end_of_image.
// 0, CCITT_ERR_WIDTH (the row is written up to the width) or CCITT_ERR_CODE (the position left
// where the row began).
int CCITT2DLINE(const CCITTTABLES* t, CCITTPOS* pos, BYTE* row, const BYTE* reference, DWORD width,
                WORD* end_of_image);

// Finds the next end-of-line code (000000000001) within the next bytes_left bytes of the data and
// moves the position past it: 1 when it stood at the position, 2 when bits were passed over to
// reach it, 0 when there is none (the position unchanged).
int CCITTFINDEOL(CCITTPOS* pos, DWORD bytes_left);

// Counts pixels of a bit row from pixel start until one of the colour (1 black), at most limit.
DWORD CCITTSCANRUN(WORD colour, const BYTE* row, DWORD start, DWORD limit);

// Sets pixels [from, to) of a bit row to black.
void ccitt_set_black(BYTE* row, DWORD from, DWORD to);
