// Two wrapper kinds: a byte range of another object, which keeps a position of its own so that
// it never reads outside its range whoever else moves the shared base; and the redirect object
// around a routine table made by the caller.
#include "ut_private.h"

namespace {

// A byte range [first, last] of a base object it borrows.
struct UtRange {
    IORTNS rtns;
    IOOBJ base;
    HGLOBAL self;
    DWORD first;
    DWORD last;
    DWORD saved; // the base's position when the range was opened, given back on close
    DWORD pos;   // the range's own position, relative to first
};

// A caller's object wrapped so that it reads and writes in pieces like a file.
struct UtRedirect {
    IORTNS rtns;
    IOOBJ caller;
    HGLOBAL self;
};

UtRange* range(IOOBJ io) {
    return reinterpret_cast<UtRange*>(io);
}
UtRedirect* redirect(IOOBJ io) {
    return reinterpret_cast<UtRedirect*>(io);
}

// One past the last offset of the range, in 64 bits so that a range up to 0xFFFFFFFF is whole.
long long range_end(const UtRange* r) {
    return (long long)r->last + 1;
}

} // namespace

// Gives the base back its position and frees the range; the base stays open.
W16EXPORT IOERR IOCLOSERANGE(IOOBJ io) {
    UtRange* r = range(io);
    r->base->Seek(r->base, IOSEEK_SET, (LONG)r->saved);
    ut_obj_free(r->self);
    return 0;
}

// Reads at the range's own position, never past its last offset.
W16EXPORT IOERR IOREADRANGE(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    UtRange* r = range(io);
    *done = 0;
    long long at = (long long)r->first + r->pos;
    if (at >= range_end(r)) return 0;
    if ((long long)count > range_end(r) - at) count = (DWORD)(range_end(r) - at);
    if (r->base->Seek(r->base, IOSEEK_SET, (LONG)at) != 0) return IOERR_IO;
    IOERR e = r->base->Read(r->base, buf, count, done);
    if (*done > count) *done = count;
    r->pos += *done;
    return e;
}

// A range is read only: nothing is written.
W16EXPORT IOERR IOWRITERANGE(IOOBJ, LPCVOID, DWORD, LPDWORD done) {
    *done = 0;
    return 0;
}

// Moves inside the range; from the end a negative offset moves towards the start.
W16EXPORT IOERR IOSEEKRANGE(IOOBJ io, WORD origin, LONG offset) {
    UtRange* r = range(io);
    long long target;
    switch (origin) {
    case IOSEEK_SET: target = (long long)r->first + offset; break;
    case IOSEEK_CUR: target = (long long)r->first + r->pos + offset; break;
    case IOSEEK_END: target = range_end(r) + offset; break;
    default: return IOERR_OUTOFRANGE;
    }
    if (target < (long long)r->first || target > range_end(r)) return IOERR_OUTOFRANGE;
    r->pos = (DWORD)(target - r->first);
    return r->base->Seek(r->base, IOSEEK_SET, (LONG)target) == 0 ? 0 : IOERR_IO;
}

// The position relative to the first offset.
W16EXPORT IOERR IOTELLRANGE(IOOBJ io, LPDWORD pos) {
    *pos = range(io)->pos;
    return 0;
}

// Everything a range is asked is the base's to answer.
W16EXPORT IOERR IOGETINFORANGE(IOOBJ io, WORD zero, WORD type, LPVOID out) {
    IOOBJ base = range(io)->base;
    return base->GetInfo(base, zero, type, out);
}

IOERR ut_range_open(IOOBJ* out, const IOSPECRANGE* spec) {
    if (!spec->base || (long long)spec->last + 1 < (long long)spec->first) return IOERR_BADSPEC;
    HGLOBAL self;
    auto* r = (UtRange*)ut_obj_new(sizeof(UtRange), &self);
    if (!r) return IOERR_NOMEMORY;
    r->rtns = {IOCLOSERANGE, IOREADRANGE,    IOWRITERANGE, IOSEEKRANGE,
               IOTELLRANGE,  IOGETINFORANGE, IOOPEN};
    r->base = spec->base;
    r->self = self;
    r->first = spec->first;
    r->last = spec->last;
    if (r->base->Tell(r->base, &r->saved) != 0) r->saved = 0;
    r->base->Seek(r->base, IOSEEK_SET, (LONG)r->first);
    *out = &r->rtns;
    return 0;
}

namespace {

IOERR redirect_read_piece(void* ctx, BYTE* buf, DWORD count, DWORD* moved) {
    IOOBJ c = (IOOBJ)ctx;
    return c->Read(c, buf, count, moved);
}

IOERR redirect_write_piece(void* ctx, BYTE* buf, DWORD count, DWORD* moved) {
    IOOBJ c = (IOOBJ)ctx;
    return c->Write(c, buf, count, moved);
}

} // namespace

// Closes the caller's object, then the wrapper.
W16EXPORT IOERR IOCLOSEREDIR(IOOBJ io) {
    IOOBJ c = redirect(io)->caller;
    c->Close(c);
    ut_obj_free(redirect(io)->self);
    return 0;
}

W16EXPORT IOERR IOREADREDIR(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    return ut_read_pieces(redirect(io)->caller, redirect_read_piece, buf, count, done);
}

W16EXPORT IOERR IOWRITEREDIR(IOOBJ io, LPCVOID buf, DWORD count, LPDWORD done) {
    return ut_write_pieces(redirect(io)->caller, redirect_write_piece, buf, count, done);
}

W16EXPORT IOERR IOSEEKREDIR(IOOBJ io, WORD origin, LONG offset) {
    IOOBJ c = redirect(io)->caller;
    return c->Seek(c, origin, offset);
}

W16EXPORT IOERR IOTELLREDIR(IOOBJ io, LPDWORD pos) {
    IOOBJ c = redirect(io)->caller;
    return c->Tell(c, pos);
}

W16EXPORT IOERR IOGETINFOREDIR(IOOBJ io, WORD zero, WORD type, LPVOID out) {
    IOOBJ c = redirect(io)->caller;
    return c->GetInfo(c, zero, type, out);
}

IOERR ut_redirect_open(IOOBJ* out, IOOBJ caller) {
    HGLOBAL self;
    auto* r = (UtRedirect*)ut_obj_new(sizeof(UtRedirect), &self);
    if (!r) return IOERR_NOMEMORY;
    r->rtns = {IOCLOSEREDIR, IOREADREDIR,    IOWRITEREDIR, IOSEEKREDIR,
               IOTELLREDIR,  IOGETINFOREDIR, IOOPEN};
    r->caller = caller;
    r->self = self;
    *out = &r->rtns;
    return 0;
}
