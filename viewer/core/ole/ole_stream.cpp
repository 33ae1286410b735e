// The OLE 1 stream OLE converts an OLE 1 object from: a global block whose get method reads the
// I/O object it is pointed at (the object's byte range of the document); put writes nothing.
#include <kvole.h>

extern "C" {

DWORD _OLESTREAMGET(OLESTREAM* stream, void* buf, DWORD count) {
    OLESTREAMBLOCK* b = (OLESTREAMBLOCK*)stream;
    if (!b || !b->io || !buf) return 0;
    DWORD got = 0;
    b->io->Read(b->io, buf, count, &got);
    return got > count ? count : got;
}

DWORD _OLESTREAMPUT(OLESTREAM*, const void*, DWORD) {
    return 0;
}

} // extern "C"

namespace {
const OLESTREAMVTBL k_stream = {_OLESTREAMGET, _OLESTREAMPUT};
} // namespace

HGLOBAL ole_stream_new(void) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OLESTREAMBLOCK));
    OLESTREAMBLOCK* b = h ? (OLESTREAMBLOCK*)GlobalLock(h) : nullptr;
    if (!b) {
        if (h) GlobalFree(h);
        return 0;
    }
    b->stream.lpstbl = &k_stream;
    b->self = h;
    GlobalUnlock(h);
    return h;
}

OLESTREAM* ole_stream_lock(HGLOBAL block) {
    return block ? (OLESTREAM*)GlobalLock(block) : nullptr;
}

void ole_stream_source(HGLOBAL block, IOOBJ io) {
    if (OLESTREAMBLOCK* b = (OLESTREAMBLOCK*)ole_stream_lock(block)) {
        b->io = io;
        GlobalUnlock(block);
    }
}

void ole_stream_free(HGLOBAL block) {
    if (block) GlobalFree(block);
}
