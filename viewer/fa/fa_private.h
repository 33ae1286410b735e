// What the files of the filter-access library share: its state (the directory it lives in and
// the filter list it keeps), the loading of one filter library, and the rule that binds an id
// several filters claim.
#pragma once

#include <kvfa.h>
#include <kvlocal.h>
#include <w16/dos.h>

#define FA_PATHSIZE 260

// Loads a filter library and takes its routine table; 0 when it is no filter.
HINSTANCE fa_load(LPCSTR path, VWRTNS* rtns);
// The path of a filter file of the list, beside the library.
void fa_path_of(LPCSTR name, LPSTR path);
// The file name of the filter that binds the id, or false.
bool fa_find(FITYPEID id, LPSTR name);

// One filter's claim of an id: its file name and its build stamp (fa_stamp_of).
typedef struct tagFACLAIM {
    LPCSTR name;
    unsigned long long stamp;
} FACLAIM;
unsigned long long fa_stamp_of(LPCSTR date, LPCSTR time);
// True when the challenger's claim of the id wins over the holder's (fa_claims.cpp).
bool fa_claim_wins(FITYPEID id, const FACLAIM& challenger, const FACLAIM& holder);
// Builds the library's own list when it has none yet.
void fa_ensure_list(void);
