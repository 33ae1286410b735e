// What the files of KS89ZIP share: the archive's signatures and the offsets of its records, the
// filter state (save data first), the extraction's input, bit reader and output window, the
// prefix-code tables of the decoders, and the routines each file gives the others.
#pragma once

#include <cstring>
#include <initializer_list>
#include <kvutil.h>
#include <so_arc.h>
#include <vwshell.h>

// ---- the archive's records ----
// Signatures: "PK" and two bytes.
#define ZIPSIG_LOCAL 0x04034B50u
#define ZIPSIG_CENTRAL 0x02014B50u
#define ZIPSIG_END 0x06054B50u
#define ZIPSIG_SPANNED 0x08074B50u

// Local file header, 30 bytes:
//   offset size meaning
//   0      4    signature 50 4B 03 04
//   4      2    version needed
//   6      2    general-purpose flags (ZIPF_)
//   8      2    method
//   10     2    DOS time, 12 2 DOS date
//   14     4    CRC-32
//   18     4    compressed size
//   22     4    uncompressed size
//   26     2    name length
//   28     2    extra-field length
//   30          name, then extra field, then the data
#define ZIPLOC_SIZE 30
#define ZIPLOC_METHOD 8
#define ZIPLOC_PACKED 18
#define ZIPLOC_NAMELEN 26
#define ZIPLOC_EXTRALEN 28

// Central directory entry, 46 bytes:
//   offset size meaning
//   0      4    signature 50 4B 01 02
//   4      2    version made by
//   6      2    version needed
//   8      2    general-purpose flags
//   10     2    method
//   12     2    DOS time, 14 2 DOS date
//   16     4    CRC-32
//   20     4    compressed size
//   24     4    uncompressed size
//   28     2    name length
//   30     2    extra-field length
//   32     2    comment length
//   34     2    disk number start, 36 2 internal attributes, 38 4 external attributes
//   42     4    offset of the local header
//   46          name, extra field, comment
#define ZIPCEN_SIZE 46
#define ZIPCEN_MADEBY 4
#define ZIPCEN_FLAGS 8
#define ZIPCEN_METHOD 10
#define ZIPCEN_TIME 12
#define ZIPCEN_DATE 14
#define ZIPCEN_CRC 16
#define ZIPCEN_PACKED 20
#define ZIPCEN_SIZE_ 24
#define ZIPCEN_NAMELEN 28
#define ZIPCEN_EXTRALEN 30
#define ZIPCEN_COMMENTLEN 32
#define ZIPCEN_OFFSET 42

// End-of-central-directory record, 22 bytes and its comment:
//   offset size meaning
//   0      4    signature 50 4B 05 06
//   4      2    this disk, 6 2 disk of the directory
//   8      2    entries on this disk, 10 2 total entries
//   12     4    directory size
//   16     4    directory offset
//   20     2    comment length
#define ZIPEND_SIZE 22
#define ZIPEND_DIRSIZE 12
#define ZIPEND_DIROFFSET 16
#define ZIPEND_COMMENTLEN 20

// General-purpose flags.
#define ZIPF_ENCRYPTED 0x0001
#define ZIPF_IMPLODE8K 0x0002  // implode: 8 KB dictionary
#define ZIPF_IMPLODELIT 0x0004 // implode: a literal tree
#define ZIPF_DESCRIPTOR 0x0008

// Methods of the archive format.
#define ZIPM_STORED 0
#define ZIPM_SHRUNK 1
#define ZIPM_REDUCED1 2
#define ZIPM_REDUCED4 5
#define ZIPM_IMPLODED 6
#define ZIPM_TOKENIZED 7
#define ZIPM_DEFLATED 8

// The self-extracting programs' archive offsets, tried in turn.
#define ZIP_SFX_OFFSETS {12784, 15512, 15496}

// ---- the filter state ----
#pragma pack(push, 1)
// The save data, 14 bytes: where the next central entry to list lies, where the end record's
// body lies (just after its signature), and three words the listing does not read.
typedef struct tagZIPSAVE {
    DWORD next;
    DWORD end;
    WORD unused[3];
} ZIPSAVE;
#pragma pack(pop)
static_assert(sizeof(ZIPSAVE) == 14, "the save data is 14 bytes");

typedef struct tagZIPSTATE {
    ZIPSAVE save;
    DWORD dir_start; // the central directory, as the open found it
    BOOL spanned;    // the file starts with the spanned-archive marker
    IOOBJ io;        // the raw object the stream's reader wraps
    BYTE local[ZIPLOC_SIZE];
    BYTE central[ZIPCEN_SIZE];
    BYTE end[ZIPEND_SIZE - 4];
    char name[SOARC_MAXTEXT + 1];
} ZIPSTATE;

// ---- raw reading (zip_main.cpp) ----
// Seeks the raw object to an absolute position and reads count bytes there: the bytes read.
WORD zip_read_at(ZIPSTATE* st, DWORD at, void* buf, WORD count);
// Whether a name's first bytes (those read, n of them) make a listed member: not empty and not a
// directory's (ending in '/').
inline bool zip_listed(const char* name, WORD n) {
    return n > 0 && name[n - 1] != '/';
}
// Where the central entry after the one in st->central starts, the entry starting at `at`.
inline DWORD zip_next_entry(const ZIPSTATE* st, DWORD at) {
    return at + ZIPCEN_SIZE + kv_get16(st->central + ZIPCEN_NAMELEN) +
           kv_get16(st->central + ZIPCEN_EXTRALEN) + kv_get16(st->central + ZIPCEN_COMMENTLEN);
}

// ---- extraction (zip_extract.cpp) ----
SHORT zip_special(VWHFILE hFile, DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4,
                  DWORD_PTR a5, void* state);

// The sizes of the extraction's blocks: three work blocks for the decoders' tables, the input
// buffer, and the output window of inflate and of the other methods.
#define ZIPX_WORK1 16386
#define ZIPX_WORK2 8193
#define ZIPX_WORK3 8193
#define ZIPX_INPUT 512
#define ZIPX_WINDOW 8192
#define ZIPX_WINDOW32K 32768

// Error codes of an extraction: the result word's values.
#define ZIPX_OK VWEXTRACT_DONE
#define ZIPX_SHORTWRITE VWEXTRACT_SHORTWRITE
#define ZIPX_DAMAGED VWEXTRACT_DAMAGED

// One extraction: its input (the member's compressed bytes, read through the raw object a buffer
// at a time from a position of its own, so that a listing run while the progress routine lets
// messages through cannot move it), the bit reader, the output window and what was written.
typedef struct tagZIPX {
    IOOBJ io;
    DWORD in_pos;  // file position of the next buffer to read
    DWORD in_left; // compressed bytes not yet read into the buffer
    BYTE* in;      // the input buffer
    WORD in_avail; // bytes of it not yet taken
    WORD in_next;  // the next of them
    // Bits, lowest first; pad counts the zero bits given past the end of the input.
    unsigned long long bits;
    int nbits;
    int pad;
    // The output window, written out when full.
    BYTE* win;
    DWORD win_size;
    DWORD win_count;
    DWORD written; // bytes written to the file before the window's
    DWORD size;    // the member's uncompressed size
    DWORD crc;     // of the bytes written so far
    HFILE out;
    WORD error;     // ZIPX_
    BOOL cancelled; // the progress routine asked to stop
    VWEXTRACTPROGRESS progress;
    void* context;
    WORD flags; // the member's general-purpose flags
    BYTE* work[3];
} ZIPX;

// Takes the next input byte into *b; false at the end of the member's data.
bool zipx_in_byte(ZIPX* x, BYTE* b);
// Fills the bit buffer to at least n bits (n at most 56), zero bits past the end of the input.
inline void zipx_need(ZIPX* x, int n) {
    while (x->nbits < n) {
        BYTE b = 0;
        if (!zipx_in_byte(x, &b)) x->pad += 8;
        x->bits |= (unsigned long long)b << x->nbits;
        x->nbits += 8;
    }
}
// Takes n bits (n at most 32), lowest first.
inline DWORD zipx_bits(ZIPX* x, int n) {
    zipx_need(x, n);
    DWORD v = (DWORD)(x->bits & ((1ull << n) - 1));
    x->bits >>= n;
    x->nbits -= n;
    return v;
}
// Whether bits past the end of the input have been taken: the decoder is to end.
inline bool zipx_past_end(const ZIPX* x) {
    return x->nbits < x->pad;
}
// Drops the bits up to the next byte boundary.
inline void zipx_align(ZIPX* x) {
    int drop = x->nbits & 7;
    x->bits >>= drop;
    x->nbits -= drop;
}
// The bytes of the window out to the file, and the progress routine told.
void zipx_flush(ZIPX* x);
// One byte to the window.
inline void zipx_put(ZIPX* x, BYTE b) {
    x->win[x->win_count++] = b;
    if (x->win_count == x->win_size) zipx_flush(x);
}
// Copies length bytes from distance behind the window's position (modulo the window: what lies
// before the start of the data reads as the zeros the window starts with).
inline void zipx_copy(ZIPX* x, DWORD distance, DWORD length) {
    DWORD mask = x->win_size - 1;
    DWORD from = (x->win_count - distance) & mask;
    while (length--) {
        zipx_put(x, x->win[from]);
        from = (from + 1) & mask;
    }
}
// Whether the output reached the member's size (for the decoders that end there).
inline bool zipx_full(const ZIPX* x) {
    return (unsigned long long)x->written + x->win_count >= x->size;
}
// Whether the decoder must end now: input cut off or used up, or an error.
inline bool zipx_done(const ZIPX* x) {
    return zipx_past_end(x) || x->error != ZIPX_OK;
}

// ---- prefix-code tables (zip_table.cpp) ----
// A decoding table entry: the symbol (or a sub-table's offset), the code's length (or the
// sub-table's index bits) and its kind.
typedef struct tagZIPCODE {
    WORD value;
    BYTE bits;
    BYTE kind; // ZIPCODE_
} ZIPCODE;
#define ZIPCODE_SYMBOL 0
#define ZIPCODE_SUB 1
#define ZIPCODE_NONE 2

// How codes follow from bit lengths: deflate's canonical codes, or the Shannon-Fano codes of the
// imploding method (counted up from the longest codes).
#define ZIPCODES_CANONICAL 0
#define ZIPCODES_SHANNONFANO 1

// The decoding table of a prefix code, in the caller's block.
typedef struct tagZIPTABLE {
    ZIPCODE* entries;
    DWORD capacity; // entries the block holds
    int root;       // index bits of the first level
} ZIPTABLE;

// Builds the table of a code from n bit lengths (0 = unused, at most 16). Answers 1 for a
// complete code, 0 for an incomplete one (the codes left free decode as damaged data), -1 for an
// over-subscribed code or one whose table would not fit its block.
int zip_table_build(ZIPTABLE* t, const BYTE* lengths, int n, int codes);
// Decodes one symbol; -1 for a code the table does not hold.
int zip_decode(ZIPX* x, const ZIPTABLE* t);

// ---- the decoders ----
void zip_inflate(ZIPX* x);
void zip_explode(ZIPX* x);
void zip_unshrink(ZIPX* x);
void zip_unreduce(ZIPX* x, int factor);
