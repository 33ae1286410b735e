// Storages of the stand-in OLE 2 run time: the container's temporary compound file lives in
// memory; a document's compound file is read over the container's byte array (ILockBytes)
// through the viewer's own compound-file reader. Copying a storage copies its class, which is
// all the stand-in's objects keep.
#include <cstring>
#include "si_private.h"

namespace {

// Provides the storages that containers create, open and copy. A SiStorage with a null io lives in
// memory and keeps its class and sub-storages itself; one with an io wraps an open storage of a
// document and asks it for the class when copied. StgOpenStorageOnILockBytes puts an LkbIo around
// the caller's byte array, opens the compound-file reader on it and wraps the root it gets.
// si_storage_new makes both kinds and stg_release undoes them, keeping the count of document
// storages in step.
SiStorage* stg(void* self) {
    return (SiStorage*)self;
}

bool same_iid(REFIID a, const IID& b) {
    return a && memcmp(a, &b, sizeof b) == 0;
}

HRESULT stg_query(void* self, REFIID iid, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!same_iid(iid, IID_IUnknown) && !same_iid(iid, IID_IStorage)) return E_NOINTERFACE;
    ++stg(self)->refs;
    *out = self;
    return S_OK;
}

DWORD stg_addref(void* self) {
    return ++stg(self)->refs;
}

DWORD stg_release(void* self) {
    SiStorage* s = stg(self);
    if (--s->refs) return s->refs;
    // Only the parent's own reference to each sub-storage is given back, so one that a caller
    // still holds outlives its parent.
    for (int i = 0; i < s->kid_count; ++i) s->kids[i]->vtbl->Release(s->kids[i]);
    if (s->io) {
        s->io->Close(s->io);
        --si_state.document_storages;
    }
    delete s;
    return 0;
}

HRESULT stg_create_stream(void*, LPCSTR, DWORD, DWORD, DWORD, IUnknown** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT stg_open_stream(void*, LPCSTR, void*, DWORD, DWORD, IUnknown** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

SiStorage* stg_kid(SiStorage* s, LPCSTR name) {
    // Names are compared without regard to case, so "Object" and "OBJECT" are the same
    // sub-storage.
    for (int i = 0; i < s->kid_count; ++i)
        if (lstrcmpi(s->kids[i]->name, name) == 0) return s->kids[i];
    return nullptr;
}

HRESULT stg_create_storage(void* self, LPCSTR name, DWORD, DWORD, DWORD, IStorage** out) {
    SiStorage* s = stg(self);
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    // A document's storage cannot be added to, and a name may have at most 31 characters, which
    // leaves room for its ending zero.
    if (s->io || !name || lstrlen(name) >= (int)sizeof s->name) return E_FAIL;
    // An existing name is refused, not replaced, and so is a seventeenth sub-storage.
    if (stg_kid(s, name) || s->kid_count == (int)(sizeof s->kids / sizeof s->kids[0]))
        return E_FAIL;
    SiStorage* k = si_storage_new(nullptr);
    lstrcpy(k->name, name);
    s->kids[s->kid_count++] = k;
    // The new storage now has two references: the one it was made with stays with the parent, and
    // this one is the caller's.
    ++k->refs;
    *out = (IStorage*)k;
    return S_OK;
}

HRESULT stg_open_storage(void* self, LPCSTR name, IStorage*, DWORD, LPSTR*, DWORD, IStorage** out) {
    SiStorage* s = stg(self);
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!name) return STG_E_FILENOTFOUND;
    if (!s->io) {
        SiStorage* k = stg_kid(s, name);
        if (!k) return STG_E_FILENOTFOUND;
        ++k->refs;
        *out = (IStorage*)k;
        return S_OK;
    }
    // Each open of a document's sub-storage makes a new SiStorage around its own I/O object,
    // whereas a memory storage hands out the same one again.
    IOSPECNAMED spec;
    memset(&spec, 0, sizeof spec);
    spec.io = s->io;
    lstrcpyn(spec.name, name, sizeof spec.name);
    IOOBJ sub = nullptr;
    if (IOOPEN(&sub, IOSPEC_SUBSTORAGE, &spec, IOFLAG_READ) != IOERR_OK || !sub)
        return STG_E_FILENOTFOUND;
    SiStorage* k = si_storage_new(sub);
    lstrcpyn(k->name, name, sizeof k->name);
    *out = (IStorage*)k;
    return S_OK;
}

// Copies the storage's class into the destination (a storage in memory).
HRESULT stg_copy_to(void* self, DWORD, const IID*, LPSTR*, IStorage* dest) {
    SiStorage* s = stg(self);
    SiStorage* d = (SiStorage*)dest;
    if (!d || d->io) return E_INVALIDARG;
    if (!s->io) {
        d->clsid = s->clsid;
        return S_OK;
    }
    BYTE id[16];
    if (s->io->GetInfo(s->io, 0, IOINFO_CLSID, id) != IOERR_OK) return E_FAIL;
    // The id is stored with the low byte of each number first, so the bytes 00 80 FF 00 give
    // 0x00FF8000. The last eight are plain bytes and keep their order.
    d->clsid.Data1 = (DWORD)id[0] | (DWORD)id[1] << 8 | (DWORD)id[2] << 16 | (DWORD)id[3] << 24;
    d->clsid.Data2 = (WORD)(id[4] | id[5] << 8);
    d->clsid.Data3 = (WORD)(id[6] | id[7] << 8);
    memcpy(d->clsid.Data4, id + 8, 8);
    return S_OK;
}

const IStorageVtbl k_storage = {stg_query,         stg_addref,      stg_release,
                                stg_create_stream, stg_open_stream, stg_create_storage,
                                stg_open_storage,  stg_copy_to};

// An I/O object over a byte array, so the viewer's compound-file reader can read it. Its size
// is found by reading, since a byte array need not tell it.
struct LkbIo {
    // Has to stay first: the reader is given the address of this member, and lkbio casts it back
    // to the whole LkbIo.
    IORTNS rtns;
    ILockBytes* lkb;
    DWORD pos;
    DWORD size;
    bool sized;
};

LkbIo* lkbio(IOOBJ io) {
    return (LkbIo*)io;
}

bool lkb_has(ILockBytes* lkb, DWORD offset) {
    BYTE b;
    DWORD done = 0;
    return SUCCEEDED(lkb->lpVtbl->ReadAt(lkb, ULARGE_INTEGER{offset, 0}, &b, 1, &done)) &&
           done == 1;
}

// Doubles hi until a read fails, then halves the gap. For 5 bytes, offsets 0, 1 and 3 can be read
// and 7 cannot, which leaves lo 4 and hi 8; offset 5 fails, offset 4 is read, and the answer is 5.
// An empty array fails at offset 0 and gives 0.
DWORD lkb_size(LkbIo* l) {
    if (l->sized) return l->size;
    DWORD lo = 0, hi = 1; // every offset below lo can be read; hi cannot, once found
    // The limit stops the doubling at 0x80000000, since one more would wrap hi to 0.
    while (hi < 0x80000000u && lkb_has(l->lkb, hi - 1)) {
        lo = hi;
        hi *= 2;
    }
    while (hi - lo > 1) {
        DWORD mid = lo + (hi - lo) / 2;
        if (lkb_has(l->lkb, mid - 1))
            lo = mid;
        else
            hi = mid;
    }
    // If the doubling stopped at its limit, hi may never have been tried, so the byte after lo is
    // tried once more before choosing.
    l->size = lkb_has(l->lkb, lo) ? hi : lo;
    l->sized = true;
    return l->size;
}

IOERR lkb_close(IOOBJ io) {
    LkbIo* l = lkbio(io);
    // Gives back the reference StgOpenStorageOnILockBytes took on the byte array.
    l->lkb->lpVtbl->Release(l->lkb);
    delete l;
    return IOERR_OK;
}

IOERR lkb_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    LkbIo* l = lkbio(io);
    DWORD got = 0;
    HRESULT hr = l->lkb->lpVtbl->ReadAt(l->lkb, ULARGE_INTEGER{l->pos, 0}, buf, count, &got);
    if (got > count) got = count;
    l->pos += got;
    if (done) *done = got;
    if (FAILED(hr)) return IOERR_IO;
    // A short read still succeeds; the end is reported only when bytes were asked for and none
    // came.
    return got == 0 && count ? IOERR_ENDOFSTREAM : IOERR_OK;
}

IOERR lkb_write(IOOBJ, LPCVOID, DWORD, LPDWORD done) {
    if (done) *done = 0;
    return IOERR_IO;
}

IOERR lkb_seek(IOOBJ io, WORD origin, LONG offset) {
    LkbIo* l = lkbio(io);
    // Only a seek from the end needs the size, so the search for it is put off until then. The
    // 64-bit sum cannot overflow before the range check.
    long long base = origin == IOSEEK_SET ? 0 : origin == IOSEEK_CUR ? l->pos : lkb_size(l);
    long long at = base + offset;
    if (at < 0 || at > 0x7FFFFFFF) return IOERR_OUTOFRANGE;
    l->pos = (DWORD)at;
    return IOERR_OK;
}

IOERR lkb_tell(IOOBJ io, LPDWORD pos) {
    *pos = lkbio(io)->pos;
    return IOERR_OK;
}

IOERR lkb_info(IOOBJ, WORD, WORD, LPVOID) {
    return IOERR_BADINFO;
}

} // namespace

OLE2STANDIN si_state;

SiStorage* si_storage_new(IOOBJ io) {
    SiStorage* s = new SiStorage();
    s->vtbl = &k_storage;
    s->refs = 1;
    s->io = io;
    // Counted for document storages only, matching the decrease in stg_release.
    if (io) ++si_state.document_storages;
    return s;
}

W16EXPORT HRESULT StgCreateDocfile(LPCSTR, DWORD, DWORD, IStorage** out) {
    ++si_state.create_docfile;
    if (!out) return E_INVALIDARG;
    SiStorage* s = si_storage_new(nullptr);
    lstrcpy(s->name, "Root Entry");
    *out = (IStorage*)s;
    return S_OK;
}

W16EXPORT HRESULT StgOpenStorageOnILockBytes(ILockBytes* lkb, IStorage*, DWORD, LPSTR*, DWORD,
                                             IStorage** out) {
    ++si_state.open_on_lockbytes;
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!lkb) return E_INVALIDARG;
    LkbIo* l = new LkbIo();
    l->rtns = {lkb_close, lkb_read, lkb_write, lkb_seek, lkb_tell, lkb_info, nullptr};
    l->lkb = lkb;
    lkb->lpVtbl->AddRef(lkb);
    IOOBJ root = nullptr;
    if (IOOPEN(&root, IOSPEC_CALLEROBJ, &l->rtns, IOFLAG_READ) != IOERR_OK || !root) {
        // The open failed, so the adapter is freed here along with its reference; once root is
        // open, closing goes through root instead.
        lkb_close(&l->rtns);
        return E_FAIL;
    }
    // A successful open does not yet prove a compound file, so the root must also say that it is a
    // storage.
    if (root->GetInfo(root, 0, IOINFO_ISSTORAGE, nullptr) != IOERR_OK) {
        root->Close(root);
        return E_FAIL;
    }
    SiStorage* s = si_storage_new(root);
    lstrcpy(s->name, "Root Entry");
    *out = (IStorage*)s;
    return S_OK;
}
