// Lists of KV89UT: growable arrays of fixed-size elements in one shareable global block, handed
// between libraries by handle, and the list files they are written to in the user directory.
#pragma once

#include <w16/w16.h>
#include "kvlocal.h"

typedef HGLOBAL LSLIST;
typedef SHORT LSERR;

#define LSERR_OK 0
#define LSERR_NOMEMORY (-3)
#define LSERR_WRITE (-4)
#define LSERR_BADHEADER (-5)
#define LSERR_NOFILE (-6)
#define LSERR_READ (-8)
#define LSERR_NOTREAD (-12)
#define LSERR_RANGE (-13)
#define LSERR_SEEK (-14)

// Open flags carried in the high word of the list file name.
#define LSOPEN_READ 2

W16EXPORT LSERR LSCREATELIST(LOSTRINGID name, DWORD reserved, DWORD element_size, LSLIST* out);
W16EXPORT LSERR LSOPENLIST(LOSTRINGID name, DWORD reserved, LSLIST* out);
W16EXPORT LSERR LSWRITELIST(LSLIST list);
W16EXPORT LSERR LSCLOSELIST(LSLIST list, WORD write);
W16EXPORT LSERR LSADDELEMENT(LSLIST* list, LPCVOID element);
W16EXPORT LSERR LSCLEARLIST(LSLIST list);
W16EXPORT LSERR LSGETLISTCOUNT(LSLIST list, LPDWORD count);
W16EXPORT LSERR LSGETLISTELEMENTSIZE(LSLIST list, LPDWORD size);
W16EXPORT LSERR LSGETELEMENTBYINDEX(LSLIST list, DWORD index, LPVOID out);
W16EXPORT LSERR LSLOCKELEMENTBYINDEX(LSLIST list, DWORD index, LPVOID* out);
W16EXPORT LSERR LSUNLOCKELEMENTBYINDEX(LSLIST list, DWORD index);
