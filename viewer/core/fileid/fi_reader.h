// The identification library's own copy of the filter shell's buffered reader: a 2,048-byte window
// in front of an I/O object, a byte costing one counter test and one pointer step, and the raw
// reads and seeks on the object that bypass the window.
#pragma once

#include <w16/types.h>
#include "fi_io.h"

#define VWBUF_SIZE 2048

// Farthest a reader reads in an object whose end cannot be found: past every offset a rule or a
// recognizer reads at (a Wang block number of 16 bits times 1,024, then a byte).
#define VWBUF_UNSIZED_LIMIT 0x04001000UL

// The reader record; its position is base + filled - left.
struct VWBUFREADER {
    SHORT left;              // bytes of the window not yet consumed
    DWORD filled;            // bytes read into the window by the last refill
    DWORD base;              // file offset of the window's first byte
    DWORD limit;             // no byte at or past it is read: the object's size when it has one
    BYTE window[VWBUF_SIZE]; // the data
    BYTE* current;           // next byte of the window
    IOOBJ io;                // the object read through
    HGLOBAL handle;          // the reader's own global block
};

VWBUFREADER* VWIOBUFOPEN(IOOBJ io);
IOOBJ VWIOBUFCLOSE(VWBUFREADER* r);
SHORT VWIOBUFSEEK(VWBUFREADER* r, LONG offset, WORD origin);
DWORD VWIOBUFTELL(VWBUFREADER* r);
int VWIOBUFREFILL(VWBUFREADER* r);
SHORT VWIOREAD(IOOBJ io, void* buf, WORD count, WORD* got);
SHORT VWIOSEEK(IOOBJ io, WORD origin, LONG offset);

// Next byte 0 to 255, or -1 at the end of the file or on a read error.
inline int VWIOGETC(VWBUFREADER* r) {
    if (--r->left < 0) return VWIOBUFREFILL(r);
    return *r->current++;
}
