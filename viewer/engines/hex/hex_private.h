// The hex engine's display block and its internal routines: line formatting, the page buffer
// over the file object, and the drawing, scrolling and key handling behind DEPROC.
#pragma once

#include <deshell.h>
#include <kvio.h>

#define HEX_BYTES_PER_LINE 16
#define HEX_PAGE_SIZE 4096
#define HEX_COLUMNS 80
// The vertical scroll bar runs from 0 to this, whatever the number of lines.
#define HEX_VSCALE 1000
// A line is at most 8 offset digits, the separators, two groups of 24 and 16 text characters.
#define HEX_LINE_MAX 96
// The page number of a buffer that holds no page.
#define HEX_NO_PAGE 0xFFFFFFFFu

// The display block: the common header, then the engine's state. The page number is 32-bit, so
// files beyond 256 MB keep distinct pages.
typedef struct tagHEXDISPLAY {
    DEDISPLAYHDR hdr;
    HGLOBAL page_buf; // HEX_PAGE_SIZE + 1 bytes, moveable; 0 when it could not be had
    DWORD page;       // file page held in the buffer, HEX_NO_PAGE for none
    DWORD size;       // file size in bytes
    DWORD lines;      // size / 16, plus 1 for a remainder
    DWORD top;        // top line
    WORD hoff;        // horizontal offset in character columns
    DWORD max_top;    // lines - visible lines + 1, not below 0
    WORD max_hoff;    // 80 - visible columns, not below 0
    WORD char_w;      // average width of ANSI_FIXED_FONT
    WORD line_h;      // height + external leading of ANSI_FIXED_FONT
    WORD client_w;
    WORD client_h;
} HEXDISPLAY, *LPHEXDISPLAY;

// Formats one dump line of n (0 to 16) bytes found at file offset; answers its length.
int hex_format_line(DWORD offset, const BYTE* bytes, int n, char* out);
// Number of dump lines of a file of size bytes.
DWORD hex_line_count(DWORD size);
// Makes the locked page buffer hold the page of a line and answers a pointer to the line's
// bytes with their count; null for no buffer or a line beyond the file.
const BYTE* hex_line_bytes(LPHEXDISPLAY hx, LPBYTE buf, DWORD line, int* count);
// Gets the page buffer, allocating it when an earlier allocation failed; null without memory.
LPBYTE hex_lock_page(LPHEXDISPLAY hx);
void hex_unlock_page(LPHEXDISPLAY hx);
// Measures the file and loads its first page.
void hex_open_file(LPHEXDISPLAY hx);
void hex_free_page(LPHEXDISPLAY hx);
// The engine's procedure behind the shell's DEPROC.
LONG_PTR hex_deproc(WORD msg, WORD wp, LPARAM lp, LPVOID block);
