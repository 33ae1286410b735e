// What the files of the Works word-processor filter share: the 28-byte restart data, the state
// rebuilt at every read (the document's fields, the property pages in use and the properties in
// force), and the routines the opening and the reader share.
#pragma once

#include <so_text.h>
#include <vwshell.h>

#define WK_PAGE 128
#define WK_BLOCK 128   // text is read in blocks of 128 bytes
#define WK_RUNMAX 24   // entries (an end and an offset byte) that fit a property page before its count
#define WK_NAMEMAX 30  // name bytes of a font-table entry that are used
#define WK_PAGEMAX 4096

// Versions: DOS Works 1 and 2, Works for Windows, Works for Windows 3, and the documents whose
// first word is 0xFE06.
#define WK_DOS 0
#define WK_WIN1 1
#define WK_WIN3 2
#define WK_WIN4 3

// Character block bits (byte 0 of the block; underline is a byte of its own).
#define WKF_BOLD 0x01
#define WKF_ITALIC 0x02
#define WKF_STRIKE 0x04
#define WKF_SPECIAL 0x20
// The character properties in force, and the paragraph flags in force.
#define WKC_BOLD 0x01
#define WKC_ITALIC 0x02
#define WKC_UNDERLINE 0x04
#define WKC_STRIKE 0x08
#define WKC_SPECIAL 0x20
#define WKP_BULLET 0x01

// The restart data: the 27 bytes of the reading position and the property entries, and the
// bullet waiting for the first character of the next paragraph.
#pragma pack(push, 1)
typedef struct tagWKSAVE {
    DWORD block;    // file position of the 128-byte text block
    WORD offset;    // of the next character in it
    WORD height;    // the character height in force, half points
    WORD chp_page;  // character property page in use (0 the first), and its entry
    BYTE chp_index;
    DWORD chp_end;  // where that entry ends
    WORD pap_page;  // paragraph property page in use, and its entry
    BYTE pap_index;
    DWORD pap_end;
    WORD object;    // the next entry of the object table
    BYTE attrs;     // the character bits in force
    BYTE font;      // the font id in force
    BYTE para;      // the paragraph flags in force
    BYTE bullet;    // a bullet is pending
} WKSAVE;
#pragma pack(pop)
static_assert(sizeof(WKSAVE) == 28, "the restart data is 28 bytes");

typedef struct tagWKSTATE {
    WKSAVE save;
    VWBUFREADER* reader;
    IOOBJ stream;   // the stream "MN0" when the document is a compound file, else null
    WORD version;
    DWORD size;     // of the document stream
    DWORD text, eot;
    DWORD chp_at, pap_at; // first property pages
    WORD chp_pages, pap_pages;
    DWORD fonts_at;
    WORD fonts_size;
    LONG left, right, width;
    DWORD objects_at;
    WORD objects;   // entries of the object table
    BYTE page[WK_PAGE]; // the page last read, and where (any position, 0 too, when held)
    DWORD page_at;
    BOOL page_held;
} WKSTATE;

// ---- wk_props.cpp ----
BOOL wk_find_entry(WKSTATE* st, BOOL para, DWORD pos);
void wk_emit_chars(const WKSAVE* now, VWSOBLOCK* so, const WKSAVE* before);

// ---- wk_read.cpp ----
SHORT wk_read(VWHFILE hFile, void* state);
BYTE wk_translate(WORD version, BYTE c);
