// What the files of KV89UT share: object blocks and locator blocks, the piece-wise transfer loops,
// and the entry points of each object kind that IOOPEN and IOCREATE dispatch to.
#pragma once

#include <kvutil.h>

#define UT_HIDDEN __attribute__((visibility("hidden")))

// True on Windows 3.0, whose version word is 3 (3.1 answers 0x0A03).
inline bool ut_windows_30() {
    return LOWORD(GetVersion()) == 0x0003;
}

// ---- object and locator blocks (ut_io.cpp) ----
// A zero-filled, locked global block for an object; its handle is stored through self.
UT_HIDDEN void* ut_obj_new(DWORD size, HGLOBAL* self);
UT_HIDDEN void ut_obj_free(HGLOBAL self);
// The locator block: a copy of the file locator's type and its bytes, kept by every opened file.
UT_HIDDEN IOERR ut_spec_block(DWORD type, LPCVOID spec, HGLOBAL* out);
UT_HIDDEN void ut_spec_free(HGLOBAL h);
// Locator type and bytes of a locator block, locked until ut_spec_release.
UT_HIDDEN DWORD ut_spec_type(HGLOBAL h);
UT_HIDDEN BYTE* ut_spec_data(HGLOBAL h);
UT_HIDDEN void ut_spec_release(HGLOBAL h);
// Length of a name of at most max - 1 characters, or -1 when no terminator lies within max bytes.
UT_HIDDEN int ut_bounded_len(LPCSTR s, int max);

// One piece of a transfer: moves count bytes at buf, tells how many moved.
typedef IOERR (*UTPIECEPROC)(void* ctx, BYTE* buf, DWORD count, DWORD* moved);
// Reads in pieces that end at the 32 KB boundaries of the buffer; a short piece ends the read.
UT_HIDDEN IOERR ut_read_pieces(void* ctx, UTPIECEPROC piece, LPVOID buf, DWORD count, LPDWORD done);
// Writes in pieces of 16 KB; a short piece ends the write.
UT_HIDDEN IOERR ut_write_pieces(void* ctx, UTPIECEPROC piece, LPCVOID buf, DWORD count,
                                LPDWORD done);

// True when the object's first eight bytes are the compound-file signature; it is left at 0.
UT_HIDDEN bool ut_has_cfb_signature(IOOBJ io);
// Turns an object that starts with the compound-file signature into its root storage.
UT_HIDDEN void ut_cfb_adopt(IOOBJ* io);

// ---- object kinds ----
// The routines of native files and ranges, exported by ordinal.
W16EXPORT IOERR IOCLOSERANGE(IOOBJ io);
W16EXPORT IOERR IOREADRANGE(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done);
W16EXPORT IOERR IOWRITERANGE(IOOBJ io, LPCVOID buf, DWORD count, LPDWORD done);
W16EXPORT IOERR IOSEEKRANGE(IOOBJ io, WORD origin, LONG offset);
W16EXPORT IOERR IOTELLRANGE(IOOBJ io, LPDWORD pos);
W16EXPORT IOERR IOGETINFORANGE(IOOBJ io, WORD zero, WORD type, LPVOID out);
W16EXPORT IOERR IOCLOSENP(IOOBJ io);
W16EXPORT IOERR IOREADNP(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done);
W16EXPORT IOERR IOWRITENP(IOOBJ io, LPCVOID buf, DWORD count, LPDWORD done);
W16EXPORT IOERR IOSEEKNP(IOOBJ io, WORD origin, LONG offset);
W16EXPORT IOERR IOTELLNP(IOOBJ io, LPDWORD pos);
W16EXPORT IOERR IOGETINFONP(IOOBJ io, WORD zero, WORD type, LPVOID out);
UT_HIDDEN IOERR ut_native_open(IOOBJ* out, DWORD type, LPCVOID spec, DWORD flags, bool create,
                               UINT share);
UT_HIDDEN IOERR ut_temp_create(IOOBJ* out, LPCVOID spec, DWORD flags);
UT_HIDDEN IOERR ut_sibling_open(IOOBJ* out, const IOSPECNAMED* spec, DWORD flags);
UT_HIDDEN IOERR ut_range_open(IOOBJ* out, const IOSPECRANGE* spec);
UT_HIDDEN IOERR ut_redirect_open(IOOBJ* out, IOOBJ caller);
UT_HIDDEN IOERR ut_cfb_open_child(IOOBJ* out, DWORD type, const IOSPECNAMED* spec, DWORD flags,
                                  HGLOBAL specblock);
