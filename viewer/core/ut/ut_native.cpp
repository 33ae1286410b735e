// Native file objects: files opened or created by DOS or ANSI path, temporary files, and files
// opened beside another object's file. Reads and writes go to DOS in pieces; size, read-only
// attribute and time come from one directory search, kept for the object's life.
#include <w16/dos.h>
#include <w16/keyboard.h>
#include "ut_private.h"

namespace {

struct UtNative {
    IORTNS rtns;
    DWORD flags;
    HGLOBAL self;
    HGLOBAL spec;
    HFILE fh;
    WORD cache; // UT_CACHE_ bits: what the directory search has filled
    DWORD size;
    DWORD time;
};

constexpr WORD k_cache_read = 1, k_cache_readonly = 2;
// Added to the seconds since 1970 of the file's DOS date and time, modulo 2^32.
constexpr DWORD k_time_bias = 2085863296u;

UtNative* native(IOOBJ io) {
    return reinterpret_cast<UtNative*>(io);
}

IOERR native_read_piece(void* ctx, BYTE* buf, DWORD count, DWORD* moved) {
    UINT n = _lread((HFILE)(intptr_t)ctx, buf, (UINT)count);
    if (n == (UINT)HFILE_ERROR) return IOERR_IO;
    *moved = n;
    return 0;
}

IOERR native_write_piece(void* ctx, BYTE* buf, DWORD count, DWORD* moved) {
    UINT n = _lwrite((HFILE)(intptr_t)ctx, buf, (UINT)count);
    if (n == (UINT)HFILE_ERROR) return IOERR_IO;
    *moved = n;
    return 0;
}

// The ANSI path of a path locator into out (IOSPEC_MAXPATH bytes); false for another locator type
// or a path of 256 characters or more.
bool spec_path(DWORD type, const BYTE* data, LPSTR out) {
    if (type != IOSPEC_DOSPATH && type != IOSPEC_ANSIPATH) return false;
    int len = ut_bounded_len((LPCSTR)data, IOSPEC_MAXPATH);
    if (len < 0) return false;
    hmemcpy(out, data, len + 1);
    if (type == IOSPEC_DOSPATH) OemToAnsi(out, out);
    return true;
}

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
long days_from_civil(long y, unsigned m, unsigned d) {
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = (unsigned)(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long)doe - 719468;
}

// The file's time value from its DOS date and time words, taken as local time without daylight
// saving; w16 keeps local time as the host's UTC.
DWORD time_value(WORD date, WORD time) {
    long days = days_from_civil(1980 + (date >> 9), (date >> 5) & 15, date & 31);
    long long secs =
        (long long)days * 86400 + (time >> 11) * 3600 + ((time >> 5) & 63) * 60 + (time & 31) * 2;
    return (DWORD)((unsigned long long)secs + k_time_bias);
}

// Fills the cache of size, read-only attribute and time by a directory search on the full path.
bool fill_cache(UtNative* n) {
    if (n->cache & k_cache_read) return true;
    char path[IOSPEC_MAXPATH];
    BYTE* data = ut_spec_data(n->spec);
    bool ok = data && spec_path(ut_spec_type(n->spec), data, path);
    ut_spec_release(n->spec);
    DOSFINDDATA f;
    if (!ok || DosFindFirst(path, DOSATTR_READONLY | DOSATTR_HIDDEN | DOSATTR_SYSTEM, &f) != 0)
        return false;
    n->cache = k_cache_read | ((f.attrib & DOSATTR_READONLY) ? k_cache_readonly : 0);
    n->size = f.size;
    n->time = time_value(f.wr_date, f.wr_time);
    return true;
}

// Copies the part of s after the last of the separators, at most size - 1 characters.
void copy_after_last(LPCSTR s, LPCSTR seps, LPSTR out, int size) {
    LPCSTR part = s;
    for (LPCSTR p = s; *p; ++p)
        for (LPCSTR q = seps; *q; ++q)
            if (*p == *q) part = p + 1;
    lstrcpyn(out, part, size);
}

// Builds the file locator of a file beside this one: the own path cut after its last separator,
// then the requested name without any directory part of its own. A path that would not fit the
// request's buffer is refused.
IOERR sibling_spec(UtNative* n, IOSIBLINGREQ* req) {
    if (!req || req->size != sizeof(IOSIBLINGREQ) || !req->name || !req->path) return IOERR_BADINFO;
    DWORD type = ut_spec_type(n->spec);
    if (type != IOSPEC_DOSPATH && type != IOSPEC_ANSIPATH) return IOERR_BADSPEC;
    BYTE* data = ut_spec_data(n->spec);
    int len = data ? ut_bounded_len((LPCSTR)data, IOSPEC_MAXPATH) : -1;
    int cut = 0;
    for (int i = 0; i < len; ++i)
        if (data[i] == '\\' || data[i] == '/' || data[i] == ':') cut = i + 1;
    char name[IOSPEC_MAXPATH];
    copy_after_last(req->name, "\\/:", name, sizeof name);
    int name_len = lstrlen(name);
    IOERR r = 0;
    if (len < 0 || name_len == 0 || cut + name_len >= IOSIBLING_PATHSIZE) {
        r = IOERR_BADSPEC;
    } else {
        hmemcpy(req->path, data, cut);
        hmemcpy(req->path + cut, name, name_len + 1);
        if (req->type) *req->type = type;
    }
    ut_spec_release(n->spec);
    return r;
}

// The DOS open mode of the flags: reading alone shares for reading only.
UINT open_mode(DWORD flags) {
    if ((flags & IOFLAG_READ) && (flags & IOFLAG_WRITE)) return OF_READWRITE;
    if (flags & IOFLAG_WRITE) return OF_WRITE;
    return OF_READ | OF_SHARE_DENY_WRITE;
}

} // namespace

// Closes the file, deleting it when the object was opened to be deleted on close.
W16EXPORT IOERR IOCLOSENP(IOOBJ io) {
    UtNative* n = native(io);
    _lclose(n->fh);
    if (n->flags & IOFLAG_DELETEONCLOSE) {
        char path[IOSPEC_MAXPATH];
        BYTE* data = ut_spec_data(n->spec);
        bool ok = data && spec_path(ut_spec_type(n->spec), data, path);
        ut_spec_release(n->spec);
        OFSTRUCT of;
        if (ok) OpenFile(path, &of, OF_DELETE);
    }
    ut_spec_free(n->spec);
    ut_obj_free(n->self);
    return 0;
}

W16EXPORT IOERR IOREADNP(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    return ut_read_pieces((void*)(intptr_t)native(io)->fh, native_read_piece, buf, count, done);
}

W16EXPORT IOERR IOWRITENP(IOOBJ io, LPCVOID buf, DWORD count, LPDWORD done) {
    return ut_write_pieces((void*)(intptr_t)native(io)->fh, native_write_piece, buf, count, done);
}

W16EXPORT IOERR IOSEEKNP(IOOBJ io, WORD origin, LONG offset) {
    return _llseek(native(io)->fh, offset, origin) == -1 ? IOERR_IO : 0;
}

W16EXPORT IOERR IOTELLNP(IOOBJ io, LPDWORD pos) {
    LONG p = _llseek(native(io)->fh, 0, IOSEEK_CUR);
    if (p == -1) return IOERR_IO;
    *pos = (DWORD)p;
    return 0;
}

// Answers what a native file knows of itself: handles, names, size, attribute, time, its locator.
W16EXPORT IOERR IOGETINFONP(IOOBJ io, WORD zero, WORD type, LPVOID out) {
    UtNative* n = native(io);
    if (zero) return IOERR_BADINFO;
    switch (type) {
    case IOINFO_DOSHANDLE: *(LPWORD)out = (WORD)n->fh; return 0;
    case IOINFO_SPECHANDLE: *(LPWORD)out = n->spec; return 0;
    case IOINFO_ISSTORAGE: return IOERR_NOTSTORAGE;
    case IOINFO_SIZE:
        if (!fill_cache(n)) return IOERR_IO;
        *(LPDWORD)out = n->size;
        return 0;
    case IOINFO_READONLY:
        if (!fill_cache(n)) return IOERR_IO;
        return (n->cache & k_cache_readonly) ? 0 : IOERR_NOTSTORAGE;
    case IOINFO_TIME:
        if (!fill_cache(n)) return IOERR_IO;
        *(LPDWORD)out = n->time;
        return 0;
    case IOINFO_SIBLINGSPEC: return sibling_spec(n, (IOSIBLINGREQ*)out);
    default: break;
    }
    DWORD spec_type = ut_spec_type(n->spec);
    LPCSTR data = (LPCSTR)ut_spec_data(n->spec);
    IOERR r = 0;
    bool path = spec_type == IOSPEC_DOSPATH || spec_type == IOSPEC_ANSIPATH ||
                spec_type == IOSPEC_COLONPATH || spec_type == IOSPEC_SLASHPATH;
    if (!data) {
        r = IOERR_BADINFO;
    } else if (type == IOINFO_FILENAME && path) {
        LPCSTR seps = spec_type == IOSPEC_COLONPATH   ? ":"
                      : spec_type == IOSPEC_SLASHPATH ? "/"
                                                      : "\\:";
        copy_after_last(data, seps, (LPSTR)out, IOSPEC_MAXPATH);
    } else if (type == IOINFO_FILENAME && spec_type == IOSPEC_RECORD) {
        lstrcpyn((LPSTR)out, data + IOSPEC_RECORDNAME, IOSPEC_RECORDSIZE - IOSPEC_RECORDNAME);
    } else if (type == IOINFO_FULLPATH && path) {
        lstrcpyn((LPSTR)out, data, IOSPEC_MAXPATH);
    } else if (type == IOINFO_SPECKIND) {
        *(LPWORD)out = (WORD)(spec_type == 5 || spec_type == IOSPEC_RECORD ? 3 : spec_type);
    } else {
        r = IOERR_BADINFO;
    }
    ut_spec_release(n->spec);
    return r;
}

// Opens (or with create, creates) the native file of a path locator; share bits beyond those of
// the flags' open mode are added to it.
IOERR ut_native_open(IOOBJ* out, DWORD type, LPCVOID spec, DWORD flags, bool create, UINT share) {
    if (!(flags & (IOFLAG_READ | IOFLAG_WRITE))) return IOERR_BADFLAGS;
    HGLOBAL sb;
    IOERR r = ut_spec_block(type, spec, &sb);
    if (r) return r;
    char path[IOSPEC_MAXPATH];
    BYTE* data = ut_spec_data(sb);
    bool ok = data && spec_path(type, data, path);
    ut_spec_release(sb);
    if (!ok) {
        ut_spec_free(sb);
        return IOERR_BADSPEC;
    }
    OFSTRUCT of;
    HFILE fh = OpenFile(path, &of, open_mode(flags) | share | (create ? OF_CREATE : 0));
    if (fh == HFILE_ERROR) {
        ut_spec_free(sb);
        return create ? IOERR_CREATEFAILED : IOERR_OPENFAILED;
    }
    HGLOBAL self;
    auto* n = (UtNative*)ut_obj_new(sizeof(UtNative), &self);
    if (!n) {
        _lclose(fh);
        ut_spec_free(sb);
        return IOERR_NOMEMORY;
    }
    n->rtns = {IOCLOSENP, IOREADNP, IOWRITENP, IOSEEKNP, IOTELLNP, IOGETINFONP, IOOPEN};
    n->flags = flags;
    n->self = self;
    n->spec = sb;
    n->fh = fh;
    *out = &n->rtns;
    return 0;
}

// Creates a new temporary file named from the 4-byte prefix and opens it as an ANSI path, held
// exclusively while it is open: nothing else opens it, and whoever cleans the temporary
// directory up can tell a file of a live owner from one left behind.
IOERR ut_temp_create(IOOBJ* out, LPCVOID spec, DWORD flags) {
    if (!spec) return IOERR_BADSPEC;
    char prefix[5];
    hmemcpy(prefix, spec, 4);
    prefix[4] = 0;
    char path[IOSPEC_MAXPATH];
    if (!GetTempFileName(GetTempDrive(0), prefix, 0, path)) return IOERR_CREATEFAILED;
    return ut_native_open(out, IOSPEC_ANSIPATH, path, flags, true, OF_SHARE_EXCLUSIVE);
}

// Opens a file beside the object's own file, by the file locator the object makes for it.
IOERR ut_sibling_open(IOOBJ* out, const IOSPECNAMED* spec, DWORD flags) {
    if (!spec->io || ut_bounded_len(spec->name, IOSPEC_MAXPATH) < 0) return IOERR_BADSPEC;
    char path[IOSIBLING_PATHSIZE];
    DWORD type = 0;
    IOSIBLINGREQ req = {sizeof(IOSIBLINGREQ), 0, spec->name, &type, path};
    IOOBJ io = spec->io;
    IOERR r = io->GetInfo(io, 0, IOINFO_SIBLINGSPEC, &req);
    if (r) return r == IOERR_BADINFO ? IOERR_BADSPEC : r;
    return IOOPEN(out, type, path, flags);
}
