// The presentations OLE objects carry: with no OLE 2 system to draw an object, the view window
// shows the picture the object's storage caches ("\x02OlePres000") or the presentation block
// behind an OLE 1 object's native data, opened as a metafile or bitmap file of its own.
#include <cstring>
#include <kvfitype.h>
#include <kvolepres.h>
#include "vw_objects.h"

namespace {

// File-type ids of the forms a presentation holds.
#define VWPRES_METAFILE_ID 5000
#define VWPRES_BITMAP_ID FIT_GRAPHIC

// Reads exactly count bytes at offset of an I/O object, for the presentation readers.
BOOL vw_pres_read(void* ctx, DWORD offset, LPBYTE buf, DWORD count) {
    IOOBJ io = (IOOBJ)ctx;
    DWORD got = 0;
    if (offset > 0x7FFFFFFFu || io->Seek(io, IOSEEK_SET, (LONG)offset) != IOERR_OK) return FALSE;
    return io->Read(io, buf, count, &got) == IOERR_OK && got == count;
}

} // namespace

// Opens an OLE object's presentation (see vw_objects.h): an OLE 2 object's storage (the second
// source record's storage path, of at most nine names) and its presentation stream, or an OLE 1
// object's bytes (the second source record's byte range); the picture is a range of those bytes,
// a bitmap read into memory behind a bitmap file header.
IOOBJ vw_obj_open_pres(LPVWINSTANCE vi, LPCBYTE rec, VWOBJIO* chain, WORD* id) {
    chain->count = 0;
    DWORD kind = kv_get32(rec + SOOBJ_KIND);
    LPCBYTE src = rec + SOOBJ_SOURCE2;
    DWORD flags = kv_get32(src);
    bool ole2 = (kind & SOOBJK_OLE2) && (flags & SOOBJD_STORAGE) && !(flags & SOOBJD_BYTES);
    bool ole1 = !ole2 && (kind & SOOBJK_OLE1) && (flags & SOOBJD_BYTES);
    if (!ole1 && !ole2) return nullptr;
    IOOBJ base = vw_obj_open_source(vi, src, SOOBJ_MAXDEPTH, chain);
    if (!base) return nullptr;
    if (ole2) {
        IOSPECNAMED spec;
        memset(&spec, 0, sizeof spec);
        spec.io = base;
        lstrcpyn(spec.name, OLEPRES_STREAM, sizeof spec.name);
        IOOBJ stream = nullptr;
        if (IOOPEN(&stream, IOSPEC_SUBSTREAM, &spec, IOFLAG_READ) != IOERR_OK) return nullptr;
        if (!vw_obj_chain_add(chain, stream)) return nullptr;
        base = stream;
    }
    DWORD total = 0;
    OLEPRESINFO info{};
    if (!vw_obj_size(base, &total)) return nullptr;
    BOOL found = ole2 ? ole_pres_stream(vw_pres_read, base, total, &info)
                      : ole1_pres_block(vw_pres_read, base, total, &info);
    if (!found) return nullptr;
    IOSPECRANGE range{base, info.offset, info.offset + info.length - 1};
    IOOBJ io = nullptr;
    if (IOOPEN(&io, IOSPEC_RANGE, &range, IOFLAG_READ) != IOERR_OK) return nullptr;
    if (!vw_obj_chain_add(chain, io)) return nullptr;
    if (info.form == OLEPRES_DIB) {
        io = vw_obj_dib_file(io, info.length, chain);
        if (!io) return nullptr;
        *id = VWPRES_BITMAP_ID;
    } else {
        *id = VWPRES_METAFILE_ID;
    }
    io->Seek(io, IOSEEK_SET, 0);
    return io;
}
