// The localization library KV89LO as other viewer libraries see it: string ids, the string fetch,
// and the start-up pair that hands it the view window's option routines.
#pragma once

#include <w16/w16.h>

// High word: table bits (bit 0 names KV89LO's own table); low word: the string number.
typedef DWORD LOSTRINGID;
#define LOSTRING(table, n) ((LOSTRINGID)MAKELONG((n), (table)))
#define LOTABLE_OWN 1

// LOGETSTRING results.
#define LOERR_OK 0
#define LOERR_NOSTRING 1
#define LOERR_NOTABLE 2

// String 0, handed out for any string that is missing.
#define LOSTR_MARKER 0

// The view window's option routines: context, MAKELONG(option id, 5), flags 0, value.
typedef LONG (*LOOPTIONPROC)(DWORD_PTR context, DWORD id, DWORD flags, LPVOID value);
typedef struct tagLOOPTIONCALLBACKS {
    LOOPTIONPROC get;
    LOOPTIONPROC set;
} LOOPTIONCALLBACKS;

W16EXPORT WORD LOGETSTRING(LOSTRINGID id, LPSTR buf, DWORD size, DWORD reserved);
W16EXPORT WORD LOINIT(const LOOPTIONCALLBACKS* callbacks);
W16EXPORT WORD LODEINIT(void);
