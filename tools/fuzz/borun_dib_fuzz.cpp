// libFuzzer driver of the visual-control run time's packed-DIB routines: the input is a packed
// DIB in a global block of exactly its size; its palette is made, it becomes a bitmap (through
// that palette and without one), and a bitmap it gave becomes a packed DIB again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <borun500.h>
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    if (size == 0 || size > 1 << 20) return 0;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, (DWORD)size);
    if (!dib) return 0;
    memcpy(GlobalLock(dib), data, size);
    GlobalUnlock(dib);
    HPALETTE pal = CREATEDIBPALETTE(dib);
    HBITMAP plain = DIBTOBITMAP(dib, 0), through = pal ? DIBTOBITMAP(dib, pal) : 0;
    if (plain) {
        HGLOBAL again = BITMAPTODIB(plain, pal);
        if (again) GlobalFree(again);
        DeleteObject(plain);
    }
    if (through) DeleteObject(through);
    if (pal) DeleteObject(pal);
    GlobalFree(dib);
    return 0;
}
