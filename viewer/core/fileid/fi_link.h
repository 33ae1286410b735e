// What identification takes from the other core libraries: opening an I/O object by its file
// locator (KV89UT's IOOPEN) and fetching a localized string (KV89LO's LOGETSTRING).
#pragma once

#include "fi_io.h"

// Opens a locator for identification; the object is closed through its own routine table.
inline IOERR fi_ioopen(IOOBJ* obj, DWORD spectype, LPVOID spec, DWORD flags) {
    return IOOPEN(obj, spectype, spec, flags);
}

// Fetches a string of the localization table; the marker string when it is missing.
inline WORD fi_getstring(LOSTRINGID strid, LPSTR buf, DWORD size) {
    return LOGETSTRING(strid, buf, size, 0);
}
