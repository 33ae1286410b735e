// The byte array OLE opens the document's own compound file through: a read-only ILockBytes
// over a viewer I/O object. Reads seek the object and read it; writes always fail; its Stat
// gives no size, so OLE learns the size by reading.
#include <cstring>
#include <kvole.h>

namespace {

// The adapter's global block: method table, reference count, the I/O object, its own handle.
typedef struct tagOLELOCKBYTES {
    const ILockBytesVtbl* vtbl;
    DWORD refs;
    IOOBJ io;
    HGLOBAL self;
} OLELOCKBYTES;

OLELOCKBYTES* lb_of(void* self) {
    return (OLELOCKBYTES*)self;
}

bool lb_is(REFIID iid, const IID& want) {
    return memcmp(iid, &want, sizeof want) == 0;
}

} // namespace

extern "C" {

HRESULT _LBQUERYINTERFACE(void* self, REFIID iid, void** out) {
    if (!out) return OLESC_NOINTERFACE;
    if (self && iid && (lb_is(iid, IID_IUnknown) || lb_is(iid, IID_ILockBytes))) {
        ++lb_of(self)->refs;
        *out = self;
        return S_OK;
    }
    *out = nullptr;
    return OLESC_NOINTERFACE;
}

DWORD _LBADDREF(void* self) {
    return self ? ++lb_of(self)->refs : 0;
}

DWORD _LBRELEASE(void* self) {
    if (!self) return 0;
    OLELOCKBYTES* lb = lb_of(self);
    if (lb->refs && --lb->refs) return lb->refs;
    HGLOBAL h = lb->self;
    GlobalUnlock(h);
    GlobalFree(h);
    return 0;
}

HRESULT _LBREADAT(void* self, ULARGE_INTEGER offset, void* buf, DWORD count, DWORD* done) {
    DWORD got = 0;
    HRESULT hr = OLESC_FAIL;
    OLELOCKBYTES* lb = self ? lb_of(self) : nullptr;
    // Offsets past 4 GB lie beyond any file the viewer reads.
    if (lb && lb->io && offset.HighPart == 0 && offset.LowPart <= 0x7FFFFFFFu &&
        lb->io->Seek(lb->io, IOSEEK_SET, (LONG)offset.LowPart) == IOERR_OK) {
        IOERR r = count ? lb->io->Read(lb->io, buf, count, &got) : IOERR_OK;
        if (r == IOERR_OK || r == IOERR_ENDOFSTREAM) hr = S_OK;
        if (got > count) got = count;
        if (hr != S_OK) got = 0;
    }
    if (done) *done = got;
    return hr;
}

HRESULT _LBWRITEAT(void*, ULARGE_INTEGER, const void*, DWORD, DWORD* done) {
    if (done) *done = 0;
    return OLESC_FAIL;
}

HRESULT _LBFLUSH(void*) {
    return S_OK;
}

HRESULT _LBSETSIZE(void*, ULARGE_INTEGER) {
    return S_OK;
}

HRESULT _LBLOCKREGION(void*, ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return S_OK;
}

HRESULT _LBUNLOCKREGION(void*, ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return S_OK;
}

HRESULT _LBSTAT(void*, STATSTG* out, DWORD) {
    if (out) {
        memset(out, 0, sizeof *out);
        out->type = STGTY_LOCKBYTES;
        out->grfMode = STGM_SHARE_DENY_WRITE;
    }
    return S_OK;
}

} // extern "C"

namespace {
const ILockBytesVtbl k_lockbytes = {_LBQUERYINTERFACE, _LBADDREF,     _LBRELEASE,
                                    _LBREADAT,         _LBWRITEAT,    _LBFLUSH,
                                    _LBSETSIZE,        _LBLOCKREGION, _LBUNLOCKREGION,
                                    _LBSTAT};
} // namespace

ILockBytes* ole_lockbytes_new(IOOBJ io) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OLELOCKBYTES));
    OLELOCKBYTES* lb = h ? (OLELOCKBYTES*)GlobalLock(h) : nullptr;
    if (!lb) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    lb->vtbl = &k_lockbytes;
    lb->refs = 1;
    lb->io = io;
    lb->self = h;
    return (ILockBytes*)lb;
}
