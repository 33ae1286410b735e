// I/O objects of KV89UT: every byte the viewer reads goes through an IOOBJ, a global block that
// starts with a table of seven routines, whatever lies underneath (a file, a byte range, a
// compound-file stream, an object of the caller's own).
#pragma once

#include <w16/w16.h>

typedef SHORT IOERR;

struct tagIORTNS;
// An object is a pointer to its routine table, which its own data follows.
typedef struct tagIORTNS* IOOBJ;

typedef struct tagIORTNS {
    IOERR (*Close)(IOOBJ io);
    IOERR (*Read)(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done);
    IOERR (*Write)(IOOBJ io, LPCVOID buf, DWORD count, LPDWORD done);
    IOERR (*Seek)(IOOBJ io, WORD origin, LONG offset);
    IOERR (*Tell)(IOOBJ io, LPDWORD pos);
    IOERR (*GetInfo)(IOOBJ io, WORD zero, WORD type, LPVOID out);
    IOERR (*Open)(IOOBJ* out, DWORD type, LPVOID spec, DWORD flags);
} IORTNS;

// Results.
#define IOERR_OK 0
#define IOERR_IO (-1)
#define IOERR_BADSPEC (-2)
#define IOERR_NOMEMORY (-3)
#define IOERR_BADFLAGS (-4)
#define IOERR_OPENFAILED (-5)
#define IOERR_CREATEFAILED (-6)
#define IOERR_BADINFO (-7)
#define IOERR_OUTOFRANGE (-8)
#define IOERR_ENDOFSTREAM (-9)
#define IOERR_NOTSTORAGE (-10)

// Locator types.
#define IOSPEC_DOSPATH 1
#define IOSPEC_ANSIPATH 2
#define IOSPEC_COLONPATH 3
#define IOSPEC_NODATA 4
#define IOSPEC_RECORD 6
#define IOSPEC_TEMPFILE 7
#define IOSPEC_RANGE 8
#define IOSPEC_SIBLING 9
#define IOSPEC_SUBSTREAM 11
#define IOSPEC_SUBSTORAGE 12
#define IOSPEC_CALLEROBJ 13
#define IOSPEC_SLASHPATH 15

#define IOSPEC_MAXPATH 256
#define IOSPEC_RECORDSIZE 262
#define IOSPEC_RECORDNAME 6

// Locator of IOSPEC_RANGE: first and last (inclusive) offsets in the base object.
typedef struct tagIOSPECRANGE {
    IOOBJ base;
    DWORD first;
    DWORD last;
} IOSPECRANGE;

// Locator of IOSPEC_SIBLING, IOSPEC_SUBSTREAM and IOSPEC_SUBSTORAGE.
typedef struct tagIOSPECNAMED {
    IOOBJ io;
    char name[IOSPEC_MAXPATH];
} IOSPECNAMED;

// Open flags.
#define IOFLAG_READ 1
#define IOFLAG_WRITE 2
#define IOFLAG_DELETEONCLOSE 4

// Seek origins.
#define IOSEEK_SET 0
#define IOSEEK_CUR 1
#define IOSEEK_END 2

// GetInfo types.
#define IOINFO_DOSHANDLE 1
#define IOINFO_SPECHANDLE 2
#define IOINFO_FILENAME 3
#define IOINFO_ISSTORAGE 4
#define IOINFO_CLSID 5
#define IOINFO_FULLPATH 6
#define IOINFO_ISROOTSTORAGE 7
#define IOINFO_ISSUBSTORAGE 8
#define IOINFO_ISSTREAM 9
#define IOINFO_BASEOBJECT 10
#define IOINFO_SIZE 11
#define IOINFO_READONLY 12
#define IOINFO_TIME 13
#define IOINFO_SPECKIND 14
#define IOINFO_SIBLINGSPEC 15

// Request of IOINFO_SIBLINGSPEC: the object's own locator type and the sibling's path.
#define IOSIBLING_PATHSIZE 260
typedef struct tagIOSIBLINGREQ {
    WORD size; // sizeof(IOSIBLINGREQ)
    WORD reserved;
    LPCSTR name;
    LPDWORD type;
    LPSTR path; // IOSIBLING_PATHSIZE bytes
} IOSIBLINGREQ;

W16EXPORT IOERR IOOPEN(IOOBJ* out, DWORD type, LPVOID spec, DWORD flags);
W16EXPORT IOERR IOCREATE(IOOBJ* out, DWORD type, LPVOID spec, DWORD flags);

// Compound-file access below the stream level.
W16EXPORT IOERR IOOLE2ROOTSTGREADSECTOR(IOOBJ root, DWORD sector, LPVOID buf);
W16EXPORT IOERR IOOLE2ROOTSTGREADCONSECUTIVESECTOR(IOOBJ root, DWORD first, DWORD count,
                                                   LPVOID buf);
W16EXPORT IOERR IOOLE2ROOTSTGREADMINISECTOR(IOOBJ root, DWORD sector, LPVOID buf);
W16EXPORT IOERR IOOLE2ROOTSTGREADCONSECUTIVEMINISECTOR(IOOBJ root, DWORD first, DWORD count,
                                                       LPVOID buf);
W16EXPORT IOERR IOOLE2ROOTSTGGETDIRENTRY(IOOBJ root, DWORD entry, LPVOID out);
