// Internal declarations of KS89FAX, the raw Group 3 fax filter: its restart data, the page
// record with its window of the file, and the routines its files share.
#pragma once

#include <ccitt.h>
#include <so_bitmap.h>
#include <vwshell.h>

// The window: 4608 bytes of the file, bit-reversed, sliding by 4096 so that at least 512 bytes
// beyond the read position are in it when a row starts.
#define FAX_WINDOW 4608
#define FAX_SLIDE 4096
// The row buffer has room for 3456 pixels.
#define FAX_ROW_BUFFER 432
// The page width is found within the first 1024 bytes.
#define FAX_PROBE_LIMIT 1024
// End-of-line codes that end the page (the return to control).
#define FAX_RTC 6
// The most rows a page is given.
#define FAX_MOST_ROWS 65535

// Row results besides 0: no end-of-line code in the rest of the window, no code of the colour,
// a run past the width.
#define FAX_ERR_NOEOL (-1)
#define FAX_ERR_CODE 200
#define FAX_ERR_WIDTH 201

#pragma pack(push, 1)
// The restart state of a chunk (VWSAVEDATA, 22 bytes).
typedef struct tagFAXSAVE {
    DWORD unused;
    DWORD rows;          // rows delivered
    DWORD window_offset; // the window's offset at the last tell
    DWORD read_pos;      // file offset of the byte that holds the next bit
    WORD bit;            // the bit in that byte, from the most significant after reversal
    DWORD raw_pos;       // where the raw object stood at the last tell
} FAXSAVE;
#pragma pack(pop)
static_assert(sizeof(FAXSAVE) == 22, "the fax save data are 22 bytes");

typedef struct tagFAXSTATE {
    FAXSAVE save;
    VWHFILE f;
    HGLOBAL hrow, hwindow, hwhite, hblack;
    WORD width, height, row_bytes;
    DWORD window_offset; // file offset of the window's first byte
    DWORD window_fill;   // bytes of the file in the window (fewer at the end of the file)
    BOOL window_loaded;
    BYTE bitrev[256];
} FAXSTATE;

// ---- fax_page.cpp ----
// Reads the window at a file offset, bit-reversed.
void fax_load_window(FAXSTATE* st, DWORD offset);
// Decodes the row at the read position into the row buffer: 0, FAX_ERR_NOEOL, FAX_ERR_CODE or
// FAX_ERR_WIDTH (the row as far as it was decoded).
int FAXDECODEROW(FAXSTATE* st);
// Finds the width and height of the first page and sets the read position at its first good
// row; 0 or the last row's result.
int FAXPROBEPAGE(FAXSTATE* st);
