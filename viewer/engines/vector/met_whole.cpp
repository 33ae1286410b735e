// Whole metafiles: the files of ids 1508, 5000 and 5006 are read by the engine from the display
// block's file object as one Windows metafile (behind a placeable header, an 8-byte prefix or
// none), their box and scale taken from the placeable header or the window records, and played.
//   placeable header (22 bytes)         metafile header (18 bytes)
//   offset size meaning                 offset size meaning
//   0      4    key D7 CD C6 9A         0      2    type
//   4      2    handle                  2      2    header size in words
//   6      8    box left, top, right,   4      2    version
//                bottom (int16)          6      4    size of the metafile in words
//   14     2    units per inch          10     2    object count
//   16     4    reserved                12     4    largest record in words
//   20     2    checksum                16     2    parameter count
// A record: dword size in words, word function, parameters.
#include <cstring>
#include <kvfa.h>
#include "met_private.h"

namespace {

#define MET_PLACEABLE 22
#define MET_MFHEADER 18
#define MET_PL_BOX 6
#define MET_PL_UPI 14
#define MET_MH_HEADERWORDS 2
#define MET_MH_SIZE 6
#define MET_REC_FUNCTION 4
#define MET_REC_PARAMS 6
// The smallest record: its size and function.
#define MET_REC_MIN 6
#define MET_SETWINDOWORG 0x020B
#define MET_SETWINDOWEXT 0x020C

const BYTE k_key[4] = {0xD7, 0xCD, 0xC6, 0x9A};

// The filter record's hooks around the engine's own reads of the file.
struct FileAccess {
    HGLOBAL h;
    FAFILE* fa;
    explicit FileAccess(HGLOBAL filter) : h(filter) {
        fa = h ? (FAFILE*)GlobalLock(h) : nullptr;
        if (fa && fa->pfnBefore) fa->pfnBefore(h);
    }
    ~FileAccess() {
        if (!fa) return;
        if (fa->pfnAfter) fa->pfnAfter(h);
        GlobalUnlock(h);
    }
};

// Reads count bytes at an offset; answers the bytes read, or -1 on an error.
LONG met_read_at(IOOBJ io, DWORD at, LPVOID buf, DWORD count) {
    DWORD done = 0;
    if (io->Seek(io, IOSEEK_SET, (LONG)at) != 0) return -1;
    if (io->Read(io, buf, count, &done) != 0) return -1;
    return done > count ? -1 : (LONG)done;
}

// The file's length, or 0 when it cannot be had.
DWORD met_file_length(IOOBJ io) {
    DWORD n = 0;
    if (io->Seek(io, IOSEEK_END, 0) != 0 || io->Tell(io, &n) != 0) return 0;
    return n;
}

// The box the window records give a metafile without a placeable header: its origin and extent.
// The walk stops at a record too small to be one (size 0 among them) or one running past the
// bytes read.
void met_window_box(const BYTE* p, DWORD n, DWORD from, LONG box[4]) {
    box[0] = box[1] = 0, box[2] = box[3] = 1000;
    BOOL origin = FALSE, extent = FALSE;
    LONG ex = 0, ey = 0;
    for (DWORD at = from; at + MET_REC_MIN <= n && !(origin && extent);) {
        DWORD size = kv_get32(p + at) * 2;
        if (size < MET_REC_MIN || size > n - at) break;
        WORD fn = kv_get16(p + at + MET_REC_FUNCTION);
        if ((fn == MET_SETWINDOWORG || fn == MET_SETWINDOWEXT) && size >= MET_REC_PARAMS + 4) {
            LONG y = (SHORT)kv_get16(p + at + MET_REC_PARAMS), x = (SHORT)kv_get16(p + at + 8);
            if (fn == MET_SETWINDOWORG)
                box[0] = x, box[1] = y, origin = TRUE;
            else
                ex = x, ey = y, extent = TRUE;
        }
        at += size;
    }
    if (extent) box[2] = box[0] + ex, box[3] = box[1] + ey;
}

// Takes the metafile's box and scale as the drawing's.
void met_whole_box(DEVECBLOCK* b, const LONG box[4], WORD upi) {
    BYTE h[SOVECTORHEADER_SIZE] = {};
    kv_put16(h, SOVECTORHEADER_SIZE);
    kv_put16(h + SOVH_LEFT, (WORD)met_clamp16(box[0]));
    kv_put16(h + SOVH_TOP, (WORD)met_clamp16(box[1]));
    kv_put16(h + SOVH_RIGHT, (WORD)met_clamp16(box[2]));
    kv_put16(h + SOVH_BOTTOM, (WORD)met_clamp16(box[3]));
    kv_put16(h + SOVH_UNITSX, upi);
    kv_put16(h + SOVH_UNITSY, upi);
    kv_put32(h + SOVH_BKCOLOR, 0x00FFFFFF);
    met_take_header(b, h);
}

} // namespace

BOOL met_whole_load(DEVECBLOCK* b) {
    FileAccess access(b->hdr.filter);
    b->flags |= METF_COMPLETE;
    if (b->mf) return TRUE;
    IOOBJ io = (IOOBJ)b->hdr.file;
    if (!io) return FALSE;
    // A placeable header is known by its key: stand-alone metafiles have it, and Word metafile
    // pictures may (the filter then takes them as stand-alone ones too).
    BOOL placeable = b->hdr.type_id != 5006 &&
                     met_read_at(io, 0, b->placeable, MET_PLACEABLE) == MET_PLACEABLE &&
                     memcmp(b->placeable, k_key, sizeof k_key) == 0;
    DWORD start = placeable ? MET_PLACEABLE : b->hdr.type_id == 5006 ? 8 : 0;
    if (met_read_at(io, start, b->mf_header, MET_MFHEADER) != MET_MFHEADER) return FALSE;
    DWORD want = kv_get32(b->mf_header + MET_MH_SIZE);
    DWORD length = met_file_length(io);
    DWORD room = length > start ? length - start : 0;
    want = want > room / 2 ? room : want * 2;
    if (want < MET_MFHEADER) return FALSE;
    HGLOBAL bits = GlobalAlloc(GHND, want);
    BYTE* p = bits ? (BYTE*)GlobalLock(bits) : nullptr;
    if (!p) {
        if (bits) GlobalFree(bits);
        return FALSE;
    }
    LONG got = met_read_at(io, start, p, want);
    if (got < 0) {
        GlobalUnlock(bits);
        GlobalFree(bits);
        return FALSE;
    }
    LONG box[4];
    WORD upi = MET_DEFAULT_UPI;
    if (placeable) {
        for (int i = 0; i < 4; ++i) box[i] = (SHORT)kv_get16(b->placeable + MET_PL_BOX + 2 * i);
        upi = kv_get16(b->placeable + MET_PL_UPI);
        if (!upi) upi = MET_DEFAULT_UPI;
    } else {
        met_window_box(p, (DWORD)got, (DWORD)kv_get16(b->mf_header + MET_MH_HEADERWORDS) * 2, box);
    }
    GlobalUnlock(bits);
    met_whole_box(b, box, upi);
    b->mf = SetMetaFileBits(bits);
    if (!b->mf) {
        GlobalFree(bits);
        return FALSE;
    }
    // The block now belongs to the metafile, which frees it with itself.
    b->mf_bits = 0;
    return TRUE;
}

void met_whole_play(DEVECBLOCK* b, HDC dc) {
    if (b->mf) PlayMetaFile(dc, b->mf);
}

void met_whole_delete(DEVECBLOCK* b) {
    if (b->mf) DeleteMetaFile(b->mf);
    b->mf = 0;
    b->mf_bits = 0;
}
