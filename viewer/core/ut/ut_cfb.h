// The compound-file reader's shared record: the root storage with its header numbers and its
// one-sector caches, and the sector, mini-sector and directory look-ups over them.
#pragma once

#include "ut_private.h"

#define UT_CFB_FREE 0xFFFFFFFFu
#define UT_CFB_END 0xFFFFFFFEu
#define UT_CFB_ENTRY 128

// One cached sector of a table: the sector it holds (UT_CFB_FREE for none) and the index it
// covers (the FAT sector index, or the sector's place in its chain).
typedef struct tagUTCFBCACHE {
    HGLOBAL h;
    BYTE* buf;
    DWORD sector;
    DWORD index;
} UTCFBCACHE;

typedef struct tagUTROOT {
    IORTNS rtns;
    DWORD flags;
    HGLOBAL self;
    IOOBJ file;   // the object of the whole file, owned
    HGLOBAL spec; // the file's locator block (owned by the file object)
    BYTE clsid[16];
    BOOL big_endian;
    DWORD sector_size;
    DWORD mini_size;
    DWORD fat_count;
    DWORD dir_first;
    DWORD cutoff;
    DWORD minifat_first;
    DWORD minifat_count;
    DWORD dif_first;
    DWORD dif_count;
    BYTE header[512];
    DWORD sector_limit; // sectors the file holds: valid sector numbers are below it
    DWORD mini_first;   // the mini stream's first sector and size (from the root entry)
    DWORD mini_stream_size;
    UTCFBCACHE fat, dir, minifat, ministream, dif;
} UTROOT;

// A directory entry, its numbers taken in the file's byte order.
typedef struct tagUTCFBENTRY {
    BYTE name[64];
    WORD name_len;
    BYTE type;
    DWORD left, right, child;
    BYTE clsid[16];
    DWORD start;
    DWORD size;
} UTCFBENTRY;

#define UT_CFB_STORAGE 1
#define UT_CFB_STREAM 2
#define UT_CFB_ROOT 5

// The get-info answers every object of the file shares: which of the kind questions (4, 7, 8,
// 9) it answers with 0 (UT_CFB_IS bits), its class id and its base; other types go to the base.
#define UT_CFB_IS(type) (1u << (type))
UT_HIDDEN IOERR ut_cfb_info(WORD kinds, const BYTE* clsid, IOOBJ base, WORD zero, WORD type,
                            LPVOID out);
// A storage, the root or another, has no bytes of its own: these refuse.
W16EXPORT IOERR IOROOTSTGREAD(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done);
W16EXPORT IOERR IOROOTSTGWRITE(IOOBJ io, LPCVOID buf, DWORD count, LPDWORD done);
W16EXPORT IOERR IOROOTSTGSEEK(IOOBJ io, WORD origin, LONG offset);
W16EXPORT IOERR IOROOTSTGTELL(IOOBJ io, LPDWORD pos);

// The root storage behind an object of the reader's own, or null for any other object.
UT_HIDDEN UTROOT* ut_cfb_root_of(IOOBJ io);
UT_HIDDEN DWORD ut_cfb_num32(const UTROOT* r, const BYTE* p);
// Next sector in the FAT chain; false when the chain ends or the look-up fails.
UT_HIDDEN bool ut_cfb_next_sector(UTROOT* r, DWORD s, DWORD* next);
UT_HIDDEN bool ut_cfb_next_mini(UTROOT* r, DWORD m, DWORD* next);
UT_HIDDEN bool ut_cfb_read_sectors(UTROOT* r, DWORD first, DWORD count, void* buf);
UT_HIDDEN bool ut_cfb_read_mini(UTROOT* r, DWORD m, void* buf);
UT_HIDDEN bool ut_cfb_entry(UTROOT* r, DWORD n, UTCFBENTRY* e);
// Mini sectors the mini stream holds: valid mini-sector numbers are below it.
UT_HIDDEN DWORD ut_cfb_mini_limit(const UTROOT* r);
