// The keyboard family of w16: the OEM code page of the DOS side (437, or 850 by the setting
// W16_OEMCP), the keyboard's code page (setting W16_KBCODEPAGE) and the conversions between the
// OEM code page and Windows ANSI (1252).
#pragma once

#include "types.h"

// Converts a NUL-terminated OEM string to ANSI; src and dst may be the same buffer. Always TRUE.
W16EXPORT BOOL OemToAnsi(LPCSTR src, LPSTR dst);
// Converts a NUL-terminated ANSI string to OEM; src and dst may be the same buffer. Always TRUE.
W16EXPORT BOOL AnsiToOem(LPCSTR src, LPSTR dst);
// Converts count bytes, NULs included, from OEM to ANSI; a count of 0 converts nothing.
W16EXPORT void OemToAnsiBuff(LPCSTR src, LPSTR dst, UINT count);
// Converts count bytes, NULs included, from ANSI to OEM; a count of 0 converts nothing.
W16EXPORT void AnsiToOemBuff(LPCSTR src, LPSTR dst, UINT count);
// The keyboard's code page: 1253 or 1254 when the setting W16_KBCODEPAGE names one of them, else
// the OEM code page: 437, or 850 when the setting W16_OEMCP is 850.
W16EXPORT int GetKBCodePage(void);
