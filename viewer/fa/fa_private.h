// What the files of the filter-access library share: its state (the directory it lives in and
// the filter list it keeps), and the loading of one filter library.
#pragma once

#include <kvfa.h>
#include <kvlocal.h>
#include <w16/dos.h>

#define FA_PATHSIZE 260

// Loads a filter library and takes its routine table; 0 when it is no filter.
HINSTANCE fa_load(LPCSTR path, VWRTNS* rtns);
// The path of a filter file of the list, beside the library.
void fa_path_of(LPCSTR name, LPSTR path);
// The file name of the filter that claims the id, or false.
bool fa_find(FITYPEID id, LPSTR name);
// Builds the library's own list when it has none yet.
void fa_ensure_list(void);
