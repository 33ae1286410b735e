// The saved-state store's temporary file: made through KV89UT's IOCREATE; while that library
// does not serve temporary files yet, an object of the chunker's own over a DOS file made by
// GetTempFileName, deleted when it is closed. Either is held exclusively while open, so that the
// files of stores whose owner was killed can be told and removed.
#include <w16/dos.h>
#include "ch_private.h"

namespace {

typedef struct tagCHTEMPIO {
    IORTNS rtns; // first, as every object's
    HFILE fh;
    HGLOBAL self;
    char path[OFS_MAXPATHNAME];
} CHTEMPIO;

CHTEMPIO* ch_temp(IOOBJ io) {
    return (CHTEMPIO*)io;
}

// Closes the file, deletes it and frees the object.
IOERR ch_temp_close(IOOBJ io) {
    CHTEMPIO* t = ch_temp(io);
    OFSTRUCT of{};
    _lclose(t->fh);
    OpenFile(t->path, &of, OF_DELETE);
    HGLOBAL self = t->self;
    GlobalUnlock(self);
    GlobalFree(self);
    return 0;
}

IOERR ch_temp_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    LONG n = _hread(ch_temp(io)->fh, buf, (LONG)count);
    *done = n < 0 ? 0 : (DWORD)n;
    return n < 0 ? IOERR_IO : 0;
}

IOERR ch_temp_write(IOOBJ io, LPCVOID buf, DWORD count, LPDWORD done) {
    LONG n = _hwrite(ch_temp(io)->fh, buf, (LONG)count);
    *done = n < 0 ? 0 : (DWORD)n;
    return n < 0 ? IOERR_IO : 0;
}

IOERR ch_temp_seek(IOOBJ io, WORD origin, LONG offset) {
    return _llseek(ch_temp(io)->fh, offset, origin) < 0 ? IOERR_IO : 0;
}

IOERR ch_temp_tell(IOOBJ io, LPDWORD pos) {
    LONG at = _llseek(ch_temp(io)->fh, 0, IOSEEK_CUR);
    *pos = at < 0 ? 0 : (DWORD)at;
    return at < 0 ? IOERR_IO : 0;
}

IOERR ch_temp_info(IOOBJ io, WORD, WORD type, LPVOID out) {
    if (type != IOINFO_FILENAME || !out) return IOERR_BADINFO;
    lstrcpy((LPSTR)out, ch_temp(io)->path);
    return 0;
}

// A temporary file object of the chunker's own.
IOOBJ ch_temp_own(LPCSTR prefix) {
    HGLOBAL h = GlobalAlloc(GHND, sizeof(CHTEMPIO));
    CHTEMPIO* t = h ? (CHTEMPIO*)GlobalLock(h) : nullptr;
    if (!t) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    t->self = h;
    t->rtns = {ch_temp_close, ch_temp_read, ch_temp_write, ch_temp_seek,
               ch_temp_tell,  ch_temp_info, IOOPEN};
    OFSTRUCT of{};
    if (!GetTempFileName(GetTempDrive(0), prefix, 0, t->path) ||
        (t->fh = OpenFile(t->path, &of, OF_READWRITE | OF_SHARE_EXCLUSIVE)) == HFILE_ERROR) {
        if (t->path[0]) OpenFile(t->path, &of, OF_DELETE);
        GlobalUnlock(h);
        GlobalFree(h);
        return nullptr;
    }
    return &t->rtns;
}

} // namespace

// Removes the store files that a run which ended without closing them (killed, or crashed) left
// in the temporary directory: a file of a live store is held open exclusively and refuses to be
// deleted, so only the ones nobody holds go.
void ch_tempfile_sweep(LPCSTR prefix) {
    char dir[OFS_MAXPATHNAME];
    if (GetTempFileName(GetTempDrive(0), prefix, 1, dir) == 0) return;
    int cut = 0;
    for (int i = 0; dir[i]; ++i)
        if (dir[i] == '\\') cut = i + 1;
    dir[cut] = 0;
    char pattern[OFS_MAXPATHNAME];
    wsprintf(pattern, "%s~%s*.TMP", (LPSTR)dir, (LPCSTR)prefix);
    DOSFINDDATA f;
    for (int r = DosFindFirst(pattern, 0, &f); r == 0; r = DosFindNext(&f)) {
        char file[OFS_MAXPATHNAME];
        wsprintf(file, "%s%s", (LPSTR)dir, (LPSTR)f.name);
        OFSTRUCT of{};
        OpenFile(file, &of, OF_DELETE);
    }
}

// A new temporary file, read and write, deleted when it is closed; null when none can be made.
IOOBJ ch_tempfile_create(LPCSTR prefix) {
    char spec[4] = {};
    lstrcpyn(spec, prefix, sizeof spec);
    IOOBJ io = nullptr;
    IOERR r =
        IOCREATE(&io, IOSPEC_TEMPFILE, spec, IOFLAG_READ | IOFLAG_WRITE | IOFLAG_DELETEONCLOSE);
    if (r == 0 && io) return io;
    if (r == IOERR_BADSPEC) return ch_temp_own(prefix);
    return nullptr;
}
