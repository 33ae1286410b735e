// What identification takes from the other core libraries: opening an I/O object by its spec
// (KV89UT's IOOPEN) and fetching a localized string (KV89LO's LOGETSTRING).
#pragma once

#include <w16/types.h>
#include "fi_io.h"

IOERR fi_ioopen(IOOBJ* obj, DWORD spectype, LPVOID spec, DWORD flags);
WORD fi_getstring(LOSTRINGID strid, LPSTR buf, DWORD size);
