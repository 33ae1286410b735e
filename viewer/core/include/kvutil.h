// KV89UT's bail-out, fault handler, storage files and small shared utilities as other viewer
// libraries see them.
#pragma once

#include <w16/w16.h>
#include "kvio.h"
#include "kvlists.h"
#include "kvlocal.h"

// ---- bail-out ----
// Codes carried by a bail-out to the armed catch point.
#define UTBAIL_NOMEMORY 1
#define UTBAIL_FILTER 2
#define UTBAIL_STOREIO 3
#define UTBAIL_BADCHUNK (-1)
#define UTBAIL_GPFAULT 100
#define UTBAIL_DIVZERO 101

// The catch point is w16's Catch pair: the outermost message runs inside w16_catch on a buffer of
// its own stack and arms the bail-out with it; a bail-out throws w16's one exception type to it.
W16EXPORT BOOL UTPUSHBAILOUT(LPCATCHBUF buf);
W16EXPORT void UTPOPBAILOUT(void);
W16EXPORT void _UTBAILOUT(SHORT code);

// ---- processor-fault handler ----
W16EXPORT void UTINITHANDLER(void);
W16EXPORT void UTDEINITHANDLER(void);
// The interrupt callback: answers 0 when the fault takes its normal course.
W16EXPORT WORD EXCEPTIONHANDLER(WORD interrupt);

// ---- storage files in the user directory ----
W16EXPORT IOERR UTCREATESTORAGE(IOOBJ* out, LOSTRINGID name);
W16EXPORT IOERR UTOPENSTORAGE(IOOBJ* out, WORD table, WORD id);

// ---- paths and options ----
W16EXPORT LPSTR UTGETFILENAMEFROMPATH(LPSTR path);
W16EXPORT void UTGETDIRNAMEFROMPATH(LPCSTR path, LPSTR out);
W16EXPORT BOOL UTISHARDOPTIONSET(char letter);

// ---- windows, cursors, help and the standard fonts ----
// The shared 8-point fonts of the viewer's own controls and their sizes in pixels.
typedef struct tagUTSTANDARDFONT {
    HFONT hFont;     // regular weight
    HFONT hBoldFont; // bold
    WORD wHeight;    // character height of the regular font
    WORD wMaxWidth;  // its widest character
    WORD wAveWidth;  // its average character width
} UTSTANDARDFONT;
static_assert(sizeof(UTSTANDARDFONT) == 10, "the standard-font record is 10 bytes");

// Cursor kinds of UTSETCURSOR.
#define UTCURSOR_ARROW 1
#define UTCURSOR_WAIT 2

W16EXPORT BOOL UTISDEVICEMONO(HDC hdc);
W16EXPORT void UTSETCURSOR(WORD kind);
W16EXPORT void UTSETHELPINFO(LPCSTR file, HWND hwnd);
W16EXPORT void UTHELP(DWORD context);
W16EXPORT void UTGETSTANDARDFONT(HWND hwnd, UTSTANDARDFONT* out);
W16EXPORT void UTRELEASESTANDARDFONT(void);
W16EXPORT HWND UTGETTOPPARENT(HWND hwnd);
W16EXPORT void UTENABLETOPS(WORD enable);
// The EnumTaskWindows callback of UTENABLETOPS; lParam is the enable flag.
W16EXPORT BOOL UTENUMPROC(HWND hwnd, LPARAM enable);

// ---- bit reversal ----
W16EXPORT void BITREVTABLE(LPBYTE table);
W16EXPORT void BITREVBUFFER(LPBYTE buf, WORD count, const BYTE* table);
