// IOOPEN and IOCREATE: they check the file locator's type and hand the file locator to the object
// kind that serves it; and what every kind shares: object blocks, locator blocks, piece-wise
// transfers.
#include <kvbytes.h>
#include "ut_private.h"

namespace {

constexpr DWORD k_spec_slack = 266;
constexpr DWORD k_read_boundary = 0x8000;
constexpr DWORD k_write_piece = 0x4000;
constexpr BYTE k_signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Bytes of the file locator that the locator block keeps, or -1 for a type that has no locator
// block.
LONG ut_spec_length(DWORD type, LPCVOID spec) {
    switch (type) {
    case IOSPEC_DOSPATH:
    case IOSPEC_ANSIPATH:
    case IOSPEC_COLONPATH:
    case IOSPEC_SLASHPATH: return spec ? lstrlen((LPCSTR)spec) + 1 : -1;
    case IOSPEC_NODATA: return 0;
    case IOSPEC_RECORD: return spec ? IOSPEC_RECORDSIZE : -1;
    case IOSPEC_TEMPFILE: return spec ? 4 : -1;
    case IOSPEC_RANGE: return spec ? (LONG)sizeof(IOSPECRANGE) : -1;
    case IOSPEC_SIBLING:
    case IOSPEC_SUBSTREAM:
    case IOSPEC_SUBSTORAGE: return spec ? (LONG)sizeof(IOSPECNAMED) : -1;
    default: return -1;
    }
}

// Locator types served by the native file kind (which refuses all but the DOS and ANSI paths).
bool native_type(DWORD type) {
    return (type >= IOSPEC_DOSPATH && type <= IOSPEC_RECORD) || type == IOSPEC_SLASHPATH;
}

} // namespace

void* ut_obj_new(DWORD size, HGLOBAL* self) {
    HGLOBAL h = GlobalAlloc(GHND, size);
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    *self = h;
    return p;
}

void ut_obj_free(HGLOBAL self) {
    GlobalUnlock(self);
    GlobalFree(self);
}

IOERR ut_spec_block(DWORD type, LPCVOID spec, HGLOBAL* out) {
    *out = 0;
    LONG len = ut_spec_length(type, spec);
    if (len < 0) return IOERR_BADSPEC;
    HGLOBAL h = GlobalAlloc(GHND, (DWORD)len + k_spec_slack);
    BYTE* p = h ? (BYTE*)GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return IOERR_NOMEMORY;
    }
    for (int i = 0; i < 4; ++i) p[i] = (BYTE)(type >> (8 * i));
    if (len) hmemcpy(p + 4, spec, len);
    GlobalUnlock(h);
    *out = h;
    return 0;
}

void ut_spec_free(HGLOBAL h) {
    if (h) GlobalFree(h);
}

DWORD ut_spec_type(HGLOBAL h) {
    BYTE* p = h ? (BYTE*)GlobalLock(h) : nullptr;
    if (!p) return 0;
    DWORD t = kv_get32(p);
    GlobalUnlock(h);
    return t;
}

BYTE* ut_spec_data(HGLOBAL h) {
    BYTE* p = h ? (BYTE*)GlobalLock(h) : nullptr;
    return p ? p + 4 : nullptr;
}

void ut_spec_release(HGLOBAL h) {
    if (h) GlobalUnlock(h);
}

int ut_bounded_len(LPCSTR s, int max) {
    for (int i = 0; i < max; ++i)
        if (!s[i]) return i;
    return -1;
}

namespace {

// Moves count bytes in pieces: up to the next 32 KB boundary of the buffer when reading, 16 KB
// when writing. A short piece ends the transfer with 0; a failing piece answers IOERR_IO.
IOERR ut_pieces(void* ctx, UTPIECEPROC piece, BYTE* at, DWORD count, LPDWORD done, bool reading) {
    *done = 0;
    while (count) {
        DWORD room = reading ? k_read_boundary - (DWORD)((uintptr_t)at & (k_read_boundary - 1))
                             : k_write_piece;
        DWORD want = count < room ? count : room;
        DWORD moved = 0;
        if (piece(ctx, at, want, &moved) != 0) return IOERR_IO;
        *done += moved;
        if (moved < want) break;
        at += moved;
        count -= moved;
    }
    return 0;
}

} // namespace

IOERR ut_read_pieces(void* ctx, UTPIECEPROC piece, LPVOID buf, DWORD count, LPDWORD done) {
    return ut_pieces(ctx, piece, (BYTE*)buf, count, done, true);
}

IOERR ut_write_pieces(void* ctx, UTPIECEPROC piece, LPCVOID buf, DWORD count, LPDWORD done) {
    return ut_pieces(ctx, piece, (BYTE*)buf, count, done, false);
}

// Opens an object of any kind by its file locator; on failure nothing is left open and *out is
// null.
W16EXPORT IOERR IOOPEN(IOOBJ* out, DWORD type, LPVOID spec, DWORD flags) {
    if (!out) return IOERR_BADSPEC;
    *out = nullptr;
    if (HIWORD(type)) return IOERR_BADSPEC;
    if (native_type(type)) {
        IOERR r = ut_native_open(out, type, spec, flags, false, 0);
        if (r) return r;
        ut_cfb_adopt(out);
        return 0;
    }
    switch (type) {
    case IOSPEC_RANGE:
        if (!spec) return IOERR_BADSPEC;
        return ut_range_open(out, (const IOSPECRANGE*)spec);
    case IOSPEC_SIBLING:
        if (!spec) return IOERR_BADSPEC;
        return ut_sibling_open(out, (const IOSPECNAMED*)spec, flags);
    case IOSPEC_SUBSTREAM:
    case IOSPEC_SUBSTORAGE: {
        if (!spec) return IOERR_BADSPEC;
        HGLOBAL sb;
        IOERR r = ut_spec_block(type, spec, &sb);
        if (r) return r;
        r = ut_cfb_open_child(out, type, (const IOSPECNAMED*)spec, flags, sb);
        if (r) ut_spec_free(sb);
        return r;
    }
    case IOSPEC_CALLEROBJ: {
        if (!spec) return IOERR_BADSPEC;
        IOOBJ caller = (IOOBJ)spec;
        if (!caller->Open) caller->Open = IOOPEN;
        IOERR r = ut_redirect_open(out, caller);
        if (r) return r;
        ut_cfb_adopt(out);
        return 0;
    }
    default: return IOERR_BADSPEC;
    }
}

// Creates a file; only path locators and temporary files can be created.
W16EXPORT IOERR IOCREATE(IOOBJ* out, DWORD type, LPVOID spec, DWORD flags) {
    if (!out) return IOERR_BADSPEC;
    *out = nullptr;
    if (native_type(type)) return ut_native_open(out, type, spec, flags, true, 0);
    return type == IOSPEC_TEMPFILE ? ut_temp_create(out, spec, flags) : IOERR_BADSPEC;
}

bool ut_has_cfb_signature(IOOBJ io) {
    BYTE head[8];
    DWORD got = 0;
    if (io->Seek(io, IOSEEK_SET, 0) != 0) return false;
    IOERR r = io->Read(io, head, sizeof head, &got);
    io->Seek(io, IOSEEK_SET, 0);
    if (r != 0 || got != sizeof head) return false;
    for (int i = 0; i < 8; ++i)
        if (head[i] != k_signature[i]) return false;
    return true;
}
