// What the export writers share: the growing output block, the writer of a rectangle of cells
// with its options and column widths, and the Ami writer ss_ami.cpp adds to the others.
#pragma once

#include "ss_private.h"

// Bytes kept free behind what is written, so that one cell's words always fit.
constexpr DWORD k_keep_free = 1024;

// The output: one movable global block, zero-filled, grown as it fills.
struct SsBuf {
    HGLOBAL h = 0;
    BYTE* p = nullptr;
    DWORD size = 0;
    DWORD used = 0;
    bool failed = false;
    void init(DWORD size);
    void free();
    // Makes room for n bytes more, 1,024 to spare; a block that cannot grow fails the writing.
    void reserve(DWORD n);
    void keep_free();
    void write(const void* data, DWORD n);
    void puts(const char* s);
    void put(char c);
    __attribute__((format(printf, 2, 3))) void printf(const char* f, ...);
};

// A writer of a rectangle of cells in output numbering.
struct SsWriter {
    LPDESSBLOCK b = nullptr;
    DWORD r0 = 0, r1 = 0, c0 = 0, c1 = 0;
    char face[32] = {};
    WORD font_size = 0;     // half points
    WORD clip_mode = 0;     // 0 a table, 1 optimized tabs, 2 tabs
    bool names = false;     // a first row of field names
    LONG* widths = nullptr; // twips, a column each
    SsBuf out;
};

bool ss_writer_cell(SsWriter& w, DWORD row, DWORD col, DESSCELLTEXT* t);
void ss_write_ami(SsWriter& w, DWORD format);
