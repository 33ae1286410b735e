// The archive family of stream-output records: the fields an archive filter sends for each member
// of an archive section and the chunker and the archive engine read back, with the member
// extraction request the engine hands the filter through the chunker. The codes by name (field
// ids, method indexes, the flag characters), the records, the decimal writer both sides carry,
// and the limits every reader holds values to.
#pragma once

#include <kvbytes.h>

// ---- codes ----

// Field ids of _SOPUTARCHIVEFIELD: one entry of fields a member, in the order the filter sends
// them. Ids are 16-bit words: a reader compares the whole word.
#define SOARC_NAME 1 // text: the member's name after its last '/'
#define SOARC_PATH                                                                                 \
    4                   // text: the part before the last '/' ('/' separated); absent or empty
                        // for none
#define SOARC_METHOD 5  // word: the method index (SOARCM_)
#define SOARC_COMMENT 6 // text: the member's comment, possibly empty
#define SOARC_DATE 7    // word: the modification date in DOS form
#define SOARC_TIME 8    // word: the modification time in DOS form
#define SOARC_SIZE 9    // dword: the uncompressed size
#define SOARC_PACKED 10 // zero-terminated decimal text: the compressed size
#define SOARC_CRC 13    // zero-terminated decimal text: the CRC-32
#define SOARC_MADEBY 14 // word: the version-made-by word
#define SOARC_FLAGS 15  // SOARC_FLAGCOUNT characters 'T' or 'F', no terminator (SOARCF_)

// Method indexes of field 5.
#define SOARCM_STORED 0
#define SOARCM_SHRUNK 1
#define SOARCM_REDUCED 2
#define SOARCM_IMPLODED 3
#define SOARCM_TOKENIZED 4
#define SOARCM_DEFLATED 5
#define SOARCM_UNKNOWN 6 // any value from here on is shown as unknown

// The flag characters of field 15, by position: 'T' when the flag is set, else 'F'.
#define SOARCF_NOSAVE 0       // the member cannot be saved
#define SOARCF_UNRECOGNIZED 1 // its method is not recognized
#define SOARCF_UNSUPPORTED 2  // its method is recognized but not supported
#define SOARCF_ENCRYPTED 3    // it is encrypted
#define SOARC_FLAGCOUNT 4
#define SOARC_FLAGSET 'T'
#define SOARC_FLAGCLEAR 'F'

// Results of an extraction, written to the caller's result word.
#define VWEXTRACT_DONE 0       // written whole (or stopped by the progress routine)
#define VWEXTRACT_SHORTWRITE 1 // the destination took fewer bytes than written (disk full)
#define VWEXTRACT_DAMAGED 2    // the member's data are damaged, or no such member

// ---- records ----

// The extraction request: a moveable global block of the archive engine, handed to the filter's
// VWDOSPECIAL by its handle in the low word of the first argument. It never leaves memory, so the
// pointer is at native width; the fields keep the system's order.
//   field    meaning
//   hFile    DOS handle of the destination, open for writing (its low word is used); the filter
//            neither closes nor repositions it
//   fields   the member's fields in the engine's list (not read by the filter)
//   index    the member among those the listing shows, from 0, in directory order; negative
//            for none
//   zero1/2  0
typedef struct tagVWEXTRACTREQ {
    DWORD hFile;
    const void* fields;
    SHORT index;
    SHORT zero1;
    SHORT zero2;
} VWEXTRACTREQ;

// The progress routine of an extraction: called with the context handed in and the percentage
// written (0 to 100); a non-zero answer asks the filter to stop.
typedef WORD (*VWEXTRACTPROGRESS)(void* context, DWORD percent);

// The arguments of VWDOSPECIAL for an extraction, as the engine passes them through the chunker:
// the request's handle, the progress routine, its context, the result word, 0.
#define VWSPECIAL_REQUEST(a1) ((HGLOBAL)(WORD)(a1))

// ---- the decimal text of fields 10 and 13 ----

// Writes v as unsigned decimal digits (no sign, no padding; 0 gives "0") and a zero byte into buf
// (at least 11 bytes); answers the digits written plus 1, the length a field of it takes.
inline WORD so_fmt_dword(char* buf, DWORD v) {
    char rev[10];
    int n = 0;
    do {
        rev[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; ++i) buf[i] = rev[n - 1 - i];
    buf[n] = 0;
    return (WORD)(n + 1);
}

// ---- limits ----

// The most bytes of a name or a comment a filter lists; a longer one is listed in part.
#define SOARC_MAXTEXT 256
// Text fields a reader keeps of one entry at once, each up to SOARC_MAXTEXT bytes and its zero.
#define SOARC_TEXTFIELDS 7
