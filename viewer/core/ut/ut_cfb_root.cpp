// The compound-file root storage: built from a file object that carries the signature, it keeps
// the header and one cached sector per table, and follows the FAT, DIF, mini FAT, mini stream
// and directory chains with every sector number and every walk bounded by the file's size.
#include <kvbytes.h>
#include "ut_cfb.h"

namespace {

// Header fields (little- or big-endian by the byte-order mark at 28):
//   0  8  signature            30 2 sector shift        32 2 mini-sector shift
//   44 4  FAT sectors          48 4 first directory     56 4 mini-stream cut-off
//   60 4  first mini FAT       64 4 mini-FAT sectors    68 4 first DIF
//   72 4  DIF sectors          76 109x4 first FAT sector numbers
constexpr DWORD k_header = 512;
constexpr DWORD k_header_fats = 109;
// Sector sizes from one directory entry (128 bytes) to 64 KB; mini sectors no larger.
constexpr WORD k_shift_min = 7, k_shift_max = 16, k_mini_shift_min = 2;

UTROOT* root(IOOBJ io) {
    return reinterpret_cast<UTROOT*>(io);
}

WORD num16(const UTROOT* r, const BYTE* p) {
    return r->big_endian ? kv_get16be(p) : kv_get16(p);
}

bool cache_new(UTCFBCACHE* c, DWORD size) {
    c->h = GlobalAlloc(GHND, size);
    c->buf = c->h ? (BYTE*)GlobalLock(c->h) : nullptr;
    c->sector = UT_CFB_FREE;
    c->index = 0;
    return c->buf != nullptr;
}

void cache_free(UTCFBCACHE* c) {
    if (c->h) {
        GlobalUnlock(c->h);
        GlobalFree(c->h);
    }
    c->h = 0;
    c->buf = nullptr;
}

// Loads sector s into the cache as the one that covers index.
bool cache_load(UTROOT* r, UTCFBCACHE* c, DWORD s, DWORD index) {
    if (s >= r->sector_limit) return false;
    if (c->sector == s) {
        c->index = index;
        return true;
    }
    if (!ut_cfb_read_sectors(r, s, 1, c->buf)) {
        c->sector = UT_CFB_FREE;
        return false;
    }
    c->sector = s;
    c->index = index;
    return true;
}

// Loads the sector at place index of the chain from first into the cache, walking forward from
// the cached sector when it lies at or before that place. A chain never has more places than
// the file has sectors, so longer walks (loops) fail.
bool chain_load(UTROOT* r, UTCFBCACHE* c, DWORD first, DWORD index) {
    if (index >= r->sector_limit) return false;
    DWORD s = first, at = 0;
    if (c->sector != UT_CFB_FREE && c->index <= index) {
        s = c->sector;
        at = c->index;
    }
    while (at < index) {
        DWORD next;
        if (!ut_cfb_next_sector(r, s, &next) || next == s) return false;
        s = next;
        ++at;
    }
    return s < r->sector_limit && cache_load(r, c, s, index);
}

// The sector number of FAT sector k: from the header for the first 109, else from the DIF chain.
bool fat_sector_number(UTROOT* r, DWORD k, DWORD* s) {
    if (k >= r->fat_count) return false;
    if (k < k_header_fats) {
        *s = ut_cfb_num32(r, r->header + 76 + 4 * k);
        return true;
    }
    DWORD per = r->sector_size / 4 - 1;
    DWORD j = (k - k_header_fats) / per, slot = (k - k_header_fats) % per;
    if (j >= r->dif_count || !r->dif.buf) return false;
    DWORD d = r->dif_first, at = 0;
    if (r->dif.sector != UT_CFB_FREE && r->dif.index <= j) {
        d = r->dif.sector;
        at = r->dif.index;
    }
    for (;;) {
        if (d >= r->sector_limit || !cache_load(r, &r->dif, d, at)) return false;
        if (at == j) break;
        DWORD next = ut_cfb_num32(r, r->dif.buf + 4 * per);
        if (next == d) return false;
        d = next;
        ++at;
    }
    *s = ut_cfb_num32(r, r->dif.buf + 4 * slot);
    return true;
}

void root_free(UTROOT* r) {
    cache_free(&r->fat);
    cache_free(&r->dir);
    cache_free(&r->minifat);
    cache_free(&r->ministream);
    cache_free(&r->dif);
    ut_obj_free(r->self);
}

// Takes the header numbers; false when the sector sizes lie outside what the format allows.
bool parse_header(UTROOT* r) {
    const BYTE* h = r->header;
    r->big_endian = !(h[28] == 0xFE && h[29] == 0xFF);
    WORD shift = num16(r, h + 30), mini_shift = num16(r, h + 32);
    if (shift < k_shift_min || shift > k_shift_max) return false;
    if (mini_shift < k_mini_shift_min || mini_shift > shift) return false;
    r->sector_size = 1u << shift;
    r->mini_size = 1u << mini_shift;
    r->fat_count = ut_cfb_num32(r, h + 44);
    r->dir_first = ut_cfb_num32(r, h + 48);
    r->cutoff = ut_cfb_num32(r, h + 56);
    r->minifat_first = ut_cfb_num32(r, h + 60);
    r->minifat_count = ut_cfb_num32(r, h + 64);
    r->dif_first = ut_cfb_num32(r, h + 68);
    r->dif_count = ut_cfb_num32(r, h + 72);
    return true;
}

// The file's size in sectors after the header sector.
bool measure(UTROOT* r) {
    IOOBJ f = r->file;
    DWORD size = 0;
    if (f->Seek(f, IOSEEK_END, 0) != 0 || f->Tell(f, &size) != 0) return false;
    f->Seek(f, IOSEEK_SET, 0);
    DWORD whole = size / r->sector_size;
    r->sector_limit = whole > 0 ? whole - 1 : 0;
    return true;
}

// Builds the root storage over a file object; answers 0, or an error with nothing made.
IOERR root_build(IOOBJ file, UTROOT** out);

} // namespace

DWORD ut_cfb_num32(const UTROOT* r, const BYTE* p) {
    return r->big_endian ? kv_get32be(p) : kv_get32(p);
}

bool ut_cfb_read_sectors(UTROOT* r, DWORD first, DWORD count, void* buf) {
    if (first >= r->sector_limit || count > r->sector_limit - first) return false;
    unsigned long long at = ((unsigned long long)first + 1) * r->sector_size;
    unsigned long long bytes = (unsigned long long)count * r->sector_size;
    if (at > 0x7FFFFFFF || bytes > 0xFFFFFFFF) return false;
    IOOBJ f = r->file;
    DWORD got = 0;
    if (f->Seek(f, IOSEEK_SET, (LONG)at) != 0) return false;
    return f->Read(f, buf, (DWORD)bytes, &got) == 0 && got == bytes;
}

bool ut_cfb_next_sector(UTROOT* r, DWORD s, DWORD* next) {
    if (s >= r->sector_limit) return false;
    DWORD e = r->sector_size / 4, k = s / e;
    if (r->fat.sector == UT_CFB_FREE || r->fat.index != k) {
        DWORD fs;
        if (!fat_sector_number(r, k, &fs) || fs >= r->sector_limit ||
            !cache_load(r, &r->fat, fs, k)) {
            r->fat.sector = UT_CFB_FREE;
            return false;
        }
    }
    *next = ut_cfb_num32(r, r->fat.buf + 4 * (s % e));
    return *next < r->sector_limit;
}

DWORD ut_cfb_mini_limit(const UTROOT* r) {
    return (DWORD)(((unsigned long long)r->mini_stream_size + r->mini_size - 1) / r->mini_size);
}

bool ut_cfb_next_mini(UTROOT* r, DWORD m, DWORD* next) {
    if (m >= ut_cfb_mini_limit(r)) return false;
    DWORD e = r->sector_size / 4;
    if (!chain_load(r, &r->minifat, r->minifat_first, m / e)) return false;
    *next = ut_cfb_num32(r, r->minifat.buf + 4 * (m % e));
    return *next < ut_cfb_mini_limit(r);
}

bool ut_cfb_read_mini(UTROOT* r, DWORD m, void* buf) {
    if (m >= ut_cfb_mini_limit(r)) return false;
    DWORD u = r->sector_size / r->mini_size;
    if (!chain_load(r, &r->ministream, r->mini_first, m / u)) return false;
    hmemcpy(buf, r->ministream.buf + (m % u) * r->mini_size, r->mini_size);
    return true;
}

bool ut_cfb_entry(UTROOT* r, DWORD n, UTCFBENTRY* e) {
    DWORD per = r->sector_size / UT_CFB_ENTRY;
    if (!chain_load(r, &r->dir, r->dir_first, n / per)) return false;
    const BYTE* p = r->dir.buf + (n % per) * UT_CFB_ENTRY;
    hmemcpy(e->name, p, 64);
    e->name_len = num16(r, p + 64);
    e->type = p[66];
    e->left = ut_cfb_num32(r, p + 68);
    e->right = ut_cfb_num32(r, p + 72);
    e->child = ut_cfb_num32(r, p + 76);
    hmemcpy(e->clsid, p + 80, 16);
    e->start = ut_cfb_num32(r, p + 116);
    e->size = ut_cfb_num32(r, p + 120);
    return true;
}

// Closes the file it owns and frees its caches and itself.
W16EXPORT IOERR IOROOTSTGCLOSE(IOOBJ io) {
    UTROOT* r = root(io);
    IOOBJ f = r->file;
    root_free(r);
    f->Close(f);
    return 0;
}

// A storage has no bytes of its own.
W16EXPORT IOERR IOROOTSTGREAD(IOOBJ, LPVOID, DWORD, LPDWORD done) {
    if (done) *done = 0;
    return IOERR_IO;
}
W16EXPORT IOERR IOROOTSTGWRITE(IOOBJ, LPCVOID, DWORD, LPDWORD done) {
    if (done) *done = 0;
    return IOERR_IO;
}
W16EXPORT IOERR IOROOTSTGSEEK(IOOBJ, WORD, LONG) {
    return IOERR_IO;
}
W16EXPORT IOERR IOROOTSTGTELL(IOOBJ, LPDWORD) {
    return IOERR_IO;
}

IOERR ut_cfb_info(WORD kinds, const BYTE* clsid, IOOBJ base, WORD zero, WORD type, LPVOID out) {
    if (zero) return IOERR_BADINFO;
    switch (type) {
    case IOINFO_ISSTORAGE:
    case IOINFO_ISROOTSTORAGE:
    case IOINFO_ISSUBSTORAGE:
    case IOINFO_ISSTREAM: return (kinds & (1u << type)) ? 0 : IOERR_NOTSTORAGE;
    case IOINFO_CLSID:
        if (out) hmemcpy(out, clsid, 16);
        return 0;
    case IOINFO_BASEOBJECT:
        if (out) *(IOOBJ*)out = base;
        return 0;
    default: return base->GetInfo(base, zero, type, out);
    }
}

// Answers that it is the root storage, its class id and its file; the rest is the file's.
W16EXPORT IOERR IOROOTSTGGETINFO(IOOBJ io, WORD zero, WORD type, LPVOID out) {
    UTROOT* r = root(io);
    return ut_cfb_info(UT_CFB_IS(IOINFO_ISSTORAGE) | UT_CFB_IS(IOINFO_ISROOTSTORAGE), r->clsid,
                       r->file, zero, type, out);
}

UTROOT* ut_cfb_root_of(IOOBJ io) {
    return io && io->GetInfo == IOROOTSTGGETINFO ? root(io) : nullptr;
}

namespace {

IOERR root_build(IOOBJ file, UTROOT** out) {
    HGLOBAL self;
    auto* r = (UTROOT*)ut_obj_new(sizeof(UTROOT), &self);
    if (!r) return IOERR_NOMEMORY;
    r->self = self;
    r->file = file;
    DWORD got = 0;
    if (file->Seek(file, IOSEEK_SET, 0) != 0 || file->Read(file, r->header, k_header, &got) != 0 ||
        got != k_header || !parse_header(r) || !measure(r)) {
        ut_obj_free(self);
        return IOERR_IO;
    }
    DWORD ss = r->sector_size;
    bool ok = cache_new(&r->fat, ss) && cache_new(&r->dir, ss) && cache_new(&r->minifat, ss) &&
              cache_new(&r->ministream, ss) &&
              (r->fat_count <= k_header_fats || cache_new(&r->dif, ss));
    DWORD fat0;
    ok = ok && fat_sector_number(r, 0, &fat0) && cache_load(r, &r->fat, fat0, 0);
    ok = ok && chain_load(r, &r->dir, r->dir_first, 0);
    if (ok && r->minifat_first != UT_CFB_END && r->minifat_first != UT_CFB_FREE)
        ok = chain_load(r, &r->minifat, r->minifat_first, 0);
    UTCFBENTRY e;
    ok = ok && ut_cfb_entry(r, 0, &e);
    if (ok) {
        r->mini_first = e.start;
        r->mini_stream_size = e.start < r->sector_limit ? e.size : 0;
        hmemcpy(r->clsid, e.clsid, 16);
        if (r->mini_stream_size) ok = chain_load(r, &r->ministream, r->mini_first, 0);
    }
    if (!ok) {
        root_free(r);
        return IOERR_NOMEMORY;
    }
    r->rtns = {IOROOTSTGCLOSE, IOROOTSTGREAD,    IOROOTSTGWRITE, IOROOTSTGSEEK,
               IOROOTSTGTELL,  IOROOTSTGGETINFO, IOOPEN};
    WORD spec = 0;
    if (file->GetInfo(file, 0, IOINFO_SPECHANDLE, &spec) == 0) r->spec = spec;
    *out = r;
    return 0;
}

// Checks that a root storage export was handed a root storage.
UTROOT* export_root(IOOBJ io) {
    return ut_cfb_root_of(io);
}

} // namespace

void ut_cfb_adopt(IOOBJ* io) {
    if (!ut_has_cfb_signature(*io)) return;
    UTROOT* r;
    if (root_build(*io, &r) == 0) {
        r->flags = IOFLAG_READ;
        *io = &r->rtns;
    } else {
        (*io)->Seek(*io, IOSEEK_SET, 0);
    }
}

// Reads one sector by number.
W16EXPORT IOERR IOOLE2ROOTSTGREADSECTOR(IOOBJ io, DWORD sector, LPVOID buf) {
    UTROOT* r = export_root(io);
    return r && ut_cfb_read_sectors(r, sector, 1, buf) ? 0 : IOERR_IO;
}

// Reads count consecutive sectors in one read.
W16EXPORT IOERR IOOLE2ROOTSTGREADCONSECUTIVESECTOR(IOOBJ io, DWORD first, DWORD count, LPVOID buf) {
    UTROOT* r = export_root(io);
    return r && ut_cfb_read_sectors(r, first, count, buf) ? 0 : IOERR_IO;
}

// Reads one mini sector by number.
W16EXPORT IOERR IOOLE2ROOTSTGREADMINISECTOR(IOOBJ io, DWORD sector, LPVOID buf) {
    UTROOT* r = export_root(io);
    return r && ut_cfb_read_mini(r, sector, buf) ? 0 : IOERR_IO;
}

// Reads count consecutive mini sectors one by one.
W16EXPORT IOERR IOOLE2ROOTSTGREADCONSECUTIVEMINISECTOR(IOOBJ io, DWORD first, DWORD count,
                                                       LPVOID buf) {
    UTROOT* r = export_root(io);
    if (!r) return IOERR_IO;
    BYTE* at = (BYTE*)buf;
    for (DWORD i = 0; i < count; ++i, at += r->mini_size)
        if (first + i < first || !ut_cfb_read_mini(r, first + i, at)) return IOERR_IO;
    return 0;
}

// Copies the 128 bytes of directory entry n as they stand in the file.
W16EXPORT IOERR IOOLE2ROOTSTGGETDIRENTRY(IOOBJ io, DWORD entry, LPVOID out) {
    UTROOT* r = export_root(io);
    UTCFBENTRY e;
    if (!r || !ut_cfb_entry(r, entry, &e)) return IOERR_IO;
    DWORD per = r->sector_size / UT_CFB_ENTRY;
    hmemcpy(out, r->dir.buf + (entry % per) * UT_CFB_ENTRY, UT_CFB_ENTRY);
    return 0;
}
