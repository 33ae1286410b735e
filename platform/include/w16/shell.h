// The SHELL family: the icon of a program or icon file.
#pragma once

#include "types.h"

// The icon of index n of a file (a DOS path): the n-th group icon of a 16-bit Windows program
// or library, the icon of an icon file (index 0). Index 0xFFFF asks how many there are (the count
// as the answer). 0 when the file has no such icon or cannot be read; (HICON)1 when it is neither
// a program nor an icon file.
W16EXPORT HICON ExtractIcon(HINSTANCE instance, LPCSTR file, UINT index);
