// Storages and streams inside a compound file: a name is found in a storage's directory tree by
// the compound-file name order, a sub-storage is a place to look further, and a stream reads
// its chain of sectors or mini sectors, moving runs of consecutive units in one read.
#include "ut_cfb.h"

namespace {

// A storage inside the file; it borrows the root.
struct UtSubStg {
    IORTNS rtns;
    DWORD flags;
    HGLOBAL self;
    HGLOBAL spec;
    BYTE clsid[16];
    UTROOT* root;
    DWORD entry;
};

typedef bool (*UTUNITREAD)(UTROOT* r, DWORD first, DWORD count, void* buf);
typedef bool (*UTUNITNEXT)(UTROOT* r, DWORD unit, DWORD* next);

// A stream inside the file; it borrows the root. Units are sectors or mini sectors.
struct UtStream {
    IORTNS rtns;
    DWORD flags;
    HGLOBAL self;
    HGLOBAL spec;
    BYTE clsid[16];
    UTROOT* root;
    DWORD entry;
    DWORD size;
    DWORD unit_size;
    DWORD first_unit;
    DWORD pos;
    HGLOBAL buf_h;
    BYTE* buf;
    DWORD buf_unit;  // unit in the buffer, UT_CFB_FREE for none
    DWORD buf_index; // its place in the stream (stream offset / unit size)
    DWORD cur_unit;  // the last unit reached in the chain and its place, where walks start
    DWORD cur_index;
    DWORD unit_limit; // units the file can hold: a chain never has more places
    UTUNITREAD read_run;
    UTUNITNEXT next_unit;
};

constexpr int k_key_chars = 32;

UtSubStg* substg(IOOBJ io) {
    return reinterpret_cast<UtSubStg*>(io);
}
UtStream* stream(IOOBJ io) {
    return reinterpret_cast<UtStream*>(io);
}

// Upper case of a name character as the compound-file name order folds it.
WORD fold(WORD c) {
    if (c >= 'a' && c <= 'z') return (WORD)(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return (WORD)(c - 32);
    return c;
}

// Compound-file order of the key against an entry's name: length first, then the characters
// without regard to case. Answers <0, 0 or >0.
int compare_name(const WORD* key, int chars, const UTCFBENTRY* e) {
    int klen = 2 * chars + 2;
    if (klen != e->name_len) return klen < e->name_len ? -1 : 1;
    for (int i = 0; i < chars; ++i) {
        WORD a = fold(key[i]), b = fold((WORD)(e->name[2 * i] | e->name[2 * i + 1] << 8));
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

bool mini_run(UTROOT* r, DWORD first, DWORD count, void* buf) {
    BYTE* at = (BYTE*)buf;
    for (DWORD i = 0; i < count; ++i, at += r->mini_size)
        if (!ut_cfb_read_mini(r, first + i, at)) return false;
    return true;
}

// Finds the unit at place index of the stream's chain, walking from the last unit reached
// when it lies at or before that place.
bool stream_locate(UtStream* s, DWORD index, DWORD* unit) {
    if (index >= s->unit_limit) return false;
    DWORD u = s->first_unit, at = 0;
    if (s->cur_unit != UT_CFB_FREE && s->cur_index <= index) {
        u = s->cur_unit;
        at = s->cur_index;
    }
    while (at < index) {
        DWORD next;
        if (!s->next_unit(s->root, u, &next) || next == u) return false;
        u = next;
        ++at;
    }
    s->cur_unit = u;
    s->cur_index = index;
    *unit = u;
    return true;
}

// Brings the unit at place index into the stream's buffer.
bool stream_buffer(UtStream* s, DWORD index) {
    if (s->buf_unit != UT_CFB_FREE && s->buf_index == index) return true;
    DWORD u;
    if (!stream_locate(s, index, &u) || !s->read_run(s->root, u, 1, s->buf)) {
        s->buf_unit = UT_CFB_FREE;
        return false;
    }
    s->buf_unit = u;
    s->buf_index = index;
    return true;
}

// The root and directory entry of a storage object of the reader's own.
bool storage_of(IOOBJ io, UTROOT** r, DWORD* entry);

} // namespace

// ---- sub-storage routines ----

W16EXPORT IOERR IOSUBSTGCLOSE(IOOBJ io) {
    ut_spec_free(substg(io)->spec);
    ut_obj_free(substg(io)->self);
    return 0;
}

// Answers that it is a storage but not the root, its class id and its root; the rest is the
// root's.
W16EXPORT IOERR IOSUBSTGGETINFO(IOOBJ io, WORD zero, WORD type, LPVOID out) {
    UtSubStg* g = substg(io);
    return ut_cfb_info(UT_CFB_IS(IOINFO_ISSTORAGE) | UT_CFB_IS(IOINFO_ISSUBSTORAGE), g->clsid,
                       &g->root->rtns, zero, type, out);
}

// ---- stream routines ----

W16EXPORT IOERR IOSUBSTREAMCLOSE(IOOBJ io) {
    UtStream* s = stream(io);
    if (s->buf_h) {
        GlobalUnlock(s->buf_h);
        GlobalFree(s->buf_h);
    }
    ut_spec_free(s->spec);
    ut_obj_free(s->self);
    return 0;
}

// Reads from the position: the rest of the current unit, then runs of consecutive whole units
// straight into the caller's buffer, then the start of the last unit through the buffer.
W16EXPORT IOERR IOSUBSTREAMREAD(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    UtStream* s = stream(io);
    *done = 0;
    if (s->pos >= s->size) return IOERR_ENDOFSTREAM;
    if (count > s->size - s->pos) count = s->size - s->pos;
    BYTE* out = (BYTE*)buf;
    const DWORD us = s->unit_size;
    DWORD index = s->pos / us, off = s->pos % us;
    if (!stream_buffer(s, index)) return IOERR_IO;
    DWORD take = us - off < count ? us - off : count;
    hmemcpy(out, s->buf + off, take);
    DWORD moved = take;
    DWORD unit = s->buf_unit;
    while (moved < count) {
        DWORD left = count - moved;
        DWORD next;
        if (!stream_locate(s, index + 1, &next)) break;
        unit = next;
        ++index;
        if (left < us) {
            if (!stream_buffer(s, index)) break;
            hmemcpy(out + moved, s->buf, left);
            moved += left;
            break;
        }
        // A run of consecutive units, as many whole units as are wanted.
        DWORD run = 1;
        while (index + run < s->unit_limit && (unsigned long long)(run + 1) * us <= left) {
            DWORD after;
            if (!s->next_unit(s->root, unit + run - 1, &after) || after != unit + run) break;
            ++run;
        }
        if (!s->read_run(s->root, unit, run, out + moved)) break;
        moved += run * us;
        index += run - 1;
        s->cur_unit = unit + run - 1;
        s->cur_index = index;
    }
    s->pos += moved;
    *done = moved;
    return moved == count ? 0 : IOERR_IO;
}

// Sets the position anywhere from 0 to the stream's size.
W16EXPORT IOERR IOSUBSTREAMSEEK(IOOBJ io, WORD origin, LONG offset) {
    UtStream* s = stream(io);
    long long target;
    switch (origin) {
    case IOSEEK_SET: target = offset; break;
    case IOSEEK_CUR: target = (long long)s->pos + offset; break;
    case IOSEEK_END: target = (long long)s->size + offset; break;
    default: return IOERR_BADFLAGS;
    }
    if (target < 0 || target > (long long)s->size) return IOERR_IO;
    s->pos = (DWORD)target;
    return 0;
}

W16EXPORT IOERR IOSUBSTREAMTELL(IOOBJ io, LPDWORD pos) {
    *pos = stream(io)->pos;
    return 0;
}

// Answers that it is a stream (not a storage), its class id, its root and its own size; the rest
// is the root's.
W16EXPORT IOERR IOSUBSTREAMGETINFO(IOOBJ io, WORD zero, WORD type, LPVOID out) {
    UtStream* s = stream(io);
    if (!zero && type == IOINFO_SIZE) {
        if (out) *(LPDWORD)out = s->size;
        return 0;
    }
    return ut_cfb_info(UT_CFB_IS(IOINFO_ISSTREAM), s->clsid, &s->root->rtns, zero, type, out);
}

namespace {

bool storage_of(IOOBJ io, UTROOT** r, DWORD* entry) {
    if (io && io->GetInfo == IOSUBSTGGETINFO) {
        *r = substg(io)->root;
        *entry = substg(io)->entry;
        return true;
    }
    *r = ut_cfb_root_of(io);
    *entry = 0;
    return *r != nullptr;
}

// Finds a name among the children of a storage: walks the directory tree by the compound-file
// name order, visiting no more entries than the directory can hold.
bool find_child(UTROOT* r, DWORD storage, LPCSTR name, DWORD* found, UTCFBENTRY* e) {
    WORD key[k_key_chars];
    int chars = 0;
    while (chars < k_key_chars && name[chars]) {
        key[chars] = (BYTE)name[chars];
        ++chars;
    }
    if (!ut_cfb_entry(r, storage, e)) return false;
    unsigned long long budget =
        (unsigned long long)r->sector_limit * (r->sector_size / UT_CFB_ENTRY);
    DWORD n = e->child;
    while (n != UT_CFB_FREE && budget-- > 0) {
        if (!ut_cfb_entry(r, n, e) || e->name_len > sizeof e->name) return false;
        int c = compare_name(key, chars, e);
        if (c == 0) {
            *found = n;
            return true;
        }
        n = c < 0 ? e->left : e->right;
    }
    return false;
}

// Allocates an object inside the file and fills the fields that sub-storages and streams share.
template <class T>
T* inner_new(const IORTNS& rtns, UTROOT* r, DWORD n, const UTCFBENTRY* e, DWORD flags,
             HGLOBAL spec) {
    HGLOBAL self;
    auto* o = (T*)ut_obj_new(sizeof(T), &self);
    if (!o) return nullptr;
    o->rtns = rtns;
    o->flags = flags;
    o->self = self;
    o->spec = spec;
    hmemcpy(o->clsid, e->clsid, 16);
    o->root = r;
    o->entry = n;
    return o;
}

IOERR open_substg(IOOBJ* out, UTROOT* r, DWORD n, const UTCFBENTRY* e, DWORD flags, HGLOBAL spec) {
    if (e->type != UT_CFB_STORAGE) return IOERR_IO;
    const IORTNS rtns = {IOSUBSTGCLOSE, IOROOTSTGREAD,   IOROOTSTGWRITE, IOROOTSTGSEEK,
                         IOROOTSTGTELL, IOSUBSTGGETINFO, IOOPEN};
    auto* g = inner_new<UtSubStg>(rtns, r, n, e, flags, spec);
    if (!g) return IOERR_NOMEMORY;
    *out = &g->rtns;
    return 0;
}

IOERR open_stream(IOOBJ* out, UTROOT* r, DWORD n, const UTCFBENTRY* e, DWORD flags, HGLOBAL spec) {
    if (e->type != UT_CFB_STREAM) return IOERR_IO;
    const IORTNS rtns = {IOSUBSTREAMCLOSE, IOSUBSTREAMREAD,    IOROOTSTGWRITE, IOSUBSTREAMSEEK,
                         IOSUBSTREAMTELL,  IOSUBSTREAMGETINFO, IOOPEN};
    auto* s = inner_new<UtStream>(rtns, r, n, e, flags, spec);
    if (!s) return IOERR_NOMEMORY;
    s->size = e->size;
    s->first_unit = e->start;
    if (e->size < r->cutoff) {
        s->unit_size = r->mini_size;
        s->unit_limit = ut_cfb_mini_limit(r);
        s->read_run = mini_run;
        s->next_unit = ut_cfb_next_mini;
    } else {
        s->unit_size = r->sector_size;
        s->unit_limit = r->sector_limit;
        s->read_run = ut_cfb_read_sectors;
        s->next_unit = ut_cfb_next_sector;
    }
    s->buf_h = GlobalAlloc(GHND, s->unit_size);
    s->buf = s->buf_h ? (BYTE*)GlobalLock(s->buf_h) : nullptr;
    if (!s->buf) {
        if (s->buf_h) GlobalFree(s->buf_h);
        ut_obj_free(s->self);
        return IOERR_NOMEMORY;
    }
    s->buf_unit = UT_CFB_FREE;
    s->cur_unit = UT_CFB_FREE;
    *out = &s->rtns;
    return 0;
}

} // namespace

IOERR ut_cfb_open_child(IOOBJ* out, DWORD type, const IOSPECNAMED* spec, DWORD flags,
                        HGLOBAL specblock) {
    UTROOT* r;
    DWORD storage, n;
    UTCFBENTRY e;
    if (ut_bounded_len(spec->name, IOSPEC_MAXPATH) < 0) return IOERR_BADSPEC;
    if (!storage_of(spec->io, &r, &storage)) return IOERR_IO;
    if (!find_child(r, storage, spec->name, &n, &e)) return IOERR_IO;
    return type == IOSPEC_SUBSTORAGE ? open_substg(out, r, n, &e, flags, specblock)
                                     : open_stream(out, r, n, &e, flags, specblock);
}
