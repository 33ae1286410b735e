// The exports of the identification library KV89FI: identify an open object, identify a file by
// its locator (with or without its display name), and enumerate the named file-type ids.
#pragma once

#include <kvfitype.h>
#include "fi_io.h"

extern "C" {
W16API SHORT _FIIDHANDLE(IOOBJ io, FITYPEID* id);
W16API SHORT _FIIDFILE(DWORD spectype, LPVOID spec, DWORD reserved, FITYPEID* id);
W16API SHORT _FIIDFILEEX(DWORD spectype, LPVOID spec, DWORD reserved, FITYPEID* id, LPSTR name,
                         WORD size);
W16API SHORT _FIGETFIRSTID(WORD* cursor, FITYPEID* id, LPSTR name, WORD size);
W16API SHORT _FIGETNEXTID(WORD* cursor, FITYPEID* id, LPSTR name, WORD size);
}

// Ordinals of the exports.
#define FIORD_IDHANDLE 1
#define FIORD_IDFILE 2
#define FIORD_IDFILEEX 3
#define FIORD_GETFIRSTID 4
#define FIORD_GETNEXTID 5
