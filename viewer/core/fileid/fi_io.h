// The I/O object as identification sees it: a pointer to a block that starts with the table of
// seven routines, and the GetInfo kinds and spec types identification asks for. The names and
// shapes are those of the core I/O library's header.
#pragma once

#include <w16/types.h>

typedef SHORT IOERR;

struct tagIORTNS;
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

#define IOERR_IO (-1)
#define IOERR_BADSPEC (-2)
#define IOERR_OPENFAILED (-5)
#define IOERR_BADINFO (-7)
#define IOERR_NOTSTORAGE (-10)

#define IOSPEC_DOSPATH 1
#define IOSPEC_ANSIPATH 2

#define IOFLAG_READ 1

#define IOINFO_FILENAME 3
#define IOINFO_ISSTORAGE 4
#define IOINFO_CLSID 5

typedef DWORD LOSTRINGID;
