// KV89FI's exported routines and its module definition. Identification of an object runs the
// rule table over a reader of its own; identification by locator opens, identifies and closes.
#include <w16/kernel.h>
#include <w16/module.h>
#include "fi_exports.h"
#include "fi_ident.h"
#include "fi_link.h"

// Identifies an open object; always 0, the id (1999 when nothing matched) in *id.
SHORT _FIIDHANDLE(IOOBJ io, FITYPEID* id) {
    *id = fi_identify(io);
    return 0;
}

// Opens the file locator for reading, identifies it and closes it; -1 (id 0) when it cannot be
// opened.
SHORT _FIIDFILE(DWORD spectype, LPVOID spec, DWORD, FITYPEID* id) {
    *id = FIT_NONE;
    IOOBJ io = nullptr;
    if (fi_ioopen(&io, spectype, spec, IOFLAG_READ) != 0 || !io) return -1;
    _FIIDHANDLE(io, id);
    io->Close(io);
    return 0;
}

// As _FIIDFILE, then the display name of the id into the buffer when one is given.
SHORT _FIIDFILEEX(DWORD spectype, LPVOID spec, DWORD reserved, FITYPEID* id, LPSTR name,
                  WORD size) {
    SHORT rc = _FIIDFILE(spectype, spec, reserved, id);
    if (rc == 0 && name) fi_getstring(MAKELONG(*id, 1), name, size);
    return rc;
}

// Starts the enumeration of named ids and answers the first.
SHORT _FIGETFIRSTID(WORD* cursor, FITYPEID* id, LPSTR name, WORD size) {
    *cursor = FIT_ENUMSTART;
    return _FIGETNEXTID(cursor, id, name, size);
}

// The next id above the cursor that has a name string; 0 with id 9999 at the end. A cursor
// already at the end stays there.
SHORT _FIGETNEXTID(WORD* cursor, FITYPEID* id, LPSTR name, WORD size) {
    if (*cursor >= FIT_ENUMEND) {
        *cursor = FIT_ENUMEND;
        fi_getstring(MAKELONG(0, 1), name, size);
        *id = FIT_ENUMEND;
        return 0;
    }
    do {
        ++*cursor;
    } while (fi_getstring(MAKELONG(*cursor, 1), name, size) != 0 && *cursor != FIT_ENUMEND);
    *id = *cursor;
    return *cursor != FIT_ENUMEND;
}

namespace {
const W16ORDINAL k_ordinals[] = {
    {FIORD_IDHANDLE, "_FIIDHANDLE", W16_PROC(_FIIDHANDLE)},
    {FIORD_IDFILE, "_FIIDFILE", W16_PROC(_FIIDFILE)},
    {FIORD_IDFILEEX, "_FIIDFILEEX", W16_PROC(_FIIDFILEEX)},
    {FIORD_GETFIRSTID, "_FIGETFIRSTID", W16_PROC(_FIGETFIRSTID)},
    {FIORD_GETNEXTID, "_FIGETNEXTID", W16_PROC(_FIGETNEXTID)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89FI", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
