// What the DIB conversion gives window printing: a packed DIB's layout read against its block,
// the system palette and screen captures.
#pragma once

#include "bv_private.h"

typedef struct tagBVDIBINFO {
    bool windows; // a Windows header (size 40), else an OS/2 core header
    WORD header;  // the header's size (the low word of its size field)
    LONG width, height;
    WORD bits;      // bits per pixel
    DWORD colours;  // colour table entries
    DWORD palette;  // the table's bytes
    DWORD offset;   // where the bits start
    uint64_t image; // the bits' bytes
} BVDIBINFO;

bool bv_dib_read(const BYTE* p, DWORD size, BVDIBINFO* out);
HPALETTE bv_system_palette(bool* failed);
HBITMAP bv_capture_bitmap(const RECT& rect);
HGLOBAL bv_capture_dib(const RECT& rect);
HGLOBAL bv_capture_window(HWND hwnd, WORD area);
