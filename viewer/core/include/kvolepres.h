// The pictures an OLE object carries for a container without its server: the cached
// presentation stream of an OLE 2 object's storage ("\x02OlePres000") and the presentation
// block behind an OLE 1 object's native data. Plain routines over a reader of the bytes, so the
// view window and the bridge read both forms alike and every offset is checked on the way.
#pragma once

#include <w16/types.h>

// The stream of an OLE 2 object's storage that holds its first cached presentation.
#define OLEPRES_STREAM "\x02OlePres000"

// Forms of a presentation that a picture filter reads.
#define OLEPRES_METAFILE 1 // a Windows metafile without a placeable header
#define OLEPRES_DIB 2      // a device-independent bitmap without a bitmap file header

// Where the picture lies in the bytes read: its offset and length, its form, and the size the
// object gives it (hundredths of a millimetre, as the object stores it; 0 when it gives none).
typedef struct tagOLEPRESINFO {
    DWORD offset, length;
    WORD form; // OLEPRES_
    LONG width, height;
} OLEPRESINFO;

// Reads exactly count bytes at offset of what is parsed into buf; FALSE when it cannot.
typedef BOOL (*OLEPRESREAD)(void* ctx, DWORD offset, LPBYTE buf, DWORD count);

// A presentation stream of total bytes: a metafile or a device-independent bitmap whose length
// lies within the stream. FALSE for any other format, a target device or a length that runs
// past the stream.
BOOL ole_pres_stream(OLEPRESREAD read, void* ctx, DWORD total, OLEPRESINFO* out);

// An OLE 1 object of total bytes (embedded or linked) and the standard presentation behind it:
// a metafile or a device-independent bitmap within the block. FALSE when it has none, for
// another form, or for any length that runs past the block.
BOOL ole1_pres_block(OLEPRESREAD read, void* ctx, DWORD total, OLEPRESINFO* out);
