// The list block shared by the list routines and the list file routines: its 18-byte header, the
// same bytes in memory and in the file, read and written field by field (little-endian).
#pragma once

#include "ut_private.h"

//   offset size field
//   0      4    list file name (LOSTRINGID; its high word also carries the open flags)
//   4      4    element count
//   8      4    capacity in elements
//   12     2    dirty
//   14     4    element size
// In memory the elements start at offset 32, so that an element locked in place is aligned for
// any field; in the file they follow the header at once.
#define UT_LIST_HEADER 18
#define UT_LIST_ELEMENTS 32
#define UT_LIST_GROWTH 10

typedef struct tagUTLISTHDR {
    DWORD name;
    DWORD count;
    DWORD capacity;
    WORD dirty;
    DWORD element_size;
} UTLISTHDR;

UT_HIDDEN void ut_list_get(const BYTE* p, UTLISTHDR* h);
UT_HIDDEN void ut_list_put(BYTE* p, const UTLISTHDR* h);
// Bytes of a block of capacity elements, or 0 when it cannot be held in one block.
UT_HIDDEN DWORD ut_list_bytes(DWORD capacity, DWORD element_size);
