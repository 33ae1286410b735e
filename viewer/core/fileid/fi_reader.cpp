// The buffered reader identification runs every rule over: refill, seek and tell of the window,
// and the raw object reads that the fax test uses beside it.
#include <w16/kernel.h>
#include "fi_reader.h"

// Makes a reader over the object; its first read fills the window from offset 0. The reader
// ends where the object says it ends, so that an object whose reads never end (a device that
// reads as an empty file) cannot keep any loop of identification going.
VWBUFREADER* VWIOBUFOPEN(IOOBJ io) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(VWBUFREADER));
    if (!h) return nullptr;
    auto* r = static_cast<VWBUFREADER*>(GlobalLock(h));
    if (!r) {
        GlobalFree(h);
        return nullptr;
    }
    r->current = r->window;
    r->io = io;
    r->handle = h;
    DWORD end = 0;
    bool sized = io->Seek(io, 2, 0) == 0 && io->Tell(io, &end) == 0;
    r->limit = sized ? end : VWBUF_UNSIZED_LIMIT;
    return r;
}

// Frees the reader and hands back the object it wrapped, still open.
IOOBJ VWIOBUFCLOSE(VWBUFREADER* r) {
    IOOBJ io = r->io;
    HGLOBAL h = r->handle;
    GlobalUnlock(h);
    GlobalFree(h);
    return io;
}

// Position of the next byte the reader hands out.
DWORD VWIOBUFTELL(VWBUFREADER* r) {
    return r->base + r->filled - r->left;
}

// Moves the reader; a target inside the window costs no I/O. Answers 0, or -1 when the object
// fails; a failed seek leaves the window empty.
SHORT VWIOBUFSEEK(VWBUFREADER* r, LONG offset, WORD origin) {
    DWORD target = (DWORD)offset;
    if (origin == 1) {
        target = VWIOBUFTELL(r) + (DWORD)offset;
    } else if (origin == 2) {
        if (r->io->Seek(r->io, 2, offset) != 0) return -1;
        if (r->io->Tell(r->io, &target) != 0) return -1;
    }
    if (target >= r->base && target - r->base < r->filled) {
        r->left = (SHORT)(r->filled - (target - r->base));
        r->current = r->window + (target - r->base);
        return 0;
    }
    r->left = 0;
    r->filled = 0;
    r->current = r->window;
    r->base = target;
    return r->io->Seek(r->io, 0, (LONG)target) == 0 ? 0 : -1;
}

// The slow path of VWIOGETC: reads the window after the one just consumed, never past the
// reader's limit. Other readers and raw reads may share the object, so its position is checked
// first. At the end of the file the count of bytes left goes back to 0 instead of staying below
// it, so that any number of reads past the end keeps the position at the end and the count can
// never wrap into a pointer past the window.
int VWIOBUFREFILL(VWBUFREADER* r) {
    r->base += r->filled;
    r->filled = 0;
    r->left = 0;
    r->current = r->window;
    if (r->base >= r->limit) return -1;
    DWORD want = r->limit - r->base < VWBUF_SIZE ? r->limit - r->base : VWBUF_SIZE;
    DWORD pos = 0;
    if (r->io->Tell(r->io, &pos) != 0 || pos != r->base) {
        if (r->io->Seek(r->io, 0, (LONG)r->base) != 0) return -1;
    }
    DWORD got = 0;
    if (r->io->Read(r->io, r->window, want, &got) != 0) got = 0;
    if (got > want) got = want;
    if (got == 0) return -1;
    r->filled = got;
    r->left = (SHORT)(got - 1);
    r->current = r->window + 1;
    return r->window[0];
}

// Raw read at the object's own position; answers 0, or -1 when the object fails.
SHORT VWIOREAD(IOOBJ io, void* buf, WORD count, WORD* got) {
    DWORD n = 0;
    SHORT rc = io->Read(io, buf, count, &n);
    *got = (WORD)(n > count ? count : n);
    return rc == 0 ? 0 : -1;
}

// Raw seek of the object; answers 0, or -1 when the object fails.
SHORT VWIOSEEK(IOOBJ io, WORD origin, LONG offset) {
    return io->Seek(io, origin, offset) == 0 ? 0 : -1;
}
