// The cell and field chunk formats the chunker writes and the sheet engine and tools read: the
// records of a cell chunk, the field values of a field chunk, the index words that run down from
// the chunk's end, the chunk-table fields of both, and the section's column and field tables.
// It declares nothing a library exports, so an engine includes it without importing the chunker.
#pragma once

#include <so_cell.h>

// ---- the chunk ----
// A cell or field chunk is one block of CHCELL_CHUNKSIZE bytes: records (cells) or values
// (fields) from offset 0 up, and one index word per cell or field from CHCELL_INDEXTOP down.
#define CHCELL_CHUNKSIZE 4096
#define CHCELL_INDEXTOP 4094  // the index word of the chunk's first cell or field
#define CHCELL_EMPTY 0x8000   // an index word of an empty cell or field
#define CHCELL_ENDOFFSET 4095 // a position: the place after the chunk's last record
// The offset of the index word of the chunk's i-th cell or field.
constexpr DWORD ch_index_at(DWORD i) {
    return CHCELL_INDEXTOP - 2 * i;
}
// The most index words a chunk can hold, each cell or field taking one at least.
#define CHCELL_MAXINDEX (CHCELL_INDEXTOP / 2 + 1)

// Record types of a cell chunk (the record's first word).
#define CHCELL_TEXT 10       // a text cell
#define CHCELL_DATA 11       // a data cell
#define CHCELL_SHOWNEMPTY 15 // a cell shown empty

// A text cell:
//   offset size meaning
//   0      2    CHCELL_TEXT
//   2      6    the filter's text attributes (so_cell.h: size, alignment, attribute bits)
//   8      2    text length n
//   10     n    the text, through the section's character map
#define CHTC_ALIGN 4
#define CHTC_ATTR 6
#define CHTC_LENGTH 8
#define CHTC_TEXT 10
// A data cell:
//   offset size meaning
//   0      2    CHCELL_DATA
//   2      26   the filter's data-cell record (so_cell.h)
#define CHDC_RECORD 2
#define CHDC_SIZE (2 + SODATACELL_SIZE)

// A variable-length field value: word length n, then n bytes through the character map.
#define CHVF_LENGTH 0
#define CHVF_TEXT 2

// Bytes a fixed field of a storage kind takes in a field chunk (length: the field's text length,
// for storage kind 11); variable text and the kinds without a value take none here.
constexpr DWORD ch_field_size(WORD storage, WORD length) {
    switch (storage) {
    case SOSTORE_LONG:
    case SOSTORE_ULONG:
    case SOSTORE_FLOAT:
    case SOSTORE_FLOATBE: return 4;
    case SOSTORE_DOUBLE:
    case SOSTORE_DOUBLEBE:
    case SOSTORE_PACKED: return 8;
    case SOSTORE_EXTENDED:
    case SOSTORE_EXTENDEDBE: return 10;
    case SOSTORE_TEXT: return length;
    default: return 0;
    }
}

// ---- the chunk table ----
// The fields of a chunk-table entry (38 bytes, kvchunk.h) that cell and field chunks use:
//   offset size meaning
//   8      1    flags: CHCE_COMPLETE once the chunk is built
//   cell chunks:
//   10     2    row of the chunk's first cell
//   12     2    column of the chunk's first cell
//   14     2    row of its last cell
//   16     2    column of its last cell
//   18     4    number of its first cell in the sheet's cell order
//   22     4    number of its last cell
//   field chunks:
//   10     4    number of the chunk's first record
//   14     4    number of its last record
// A chunk not built yet holds the cells or records built so far: the last ones are one before
// the first (last cell = first cell - 1) while it holds none.
#define CHCE_CELL_FIRSTROW 10
#define CHCE_CELL_FIRSTCOL 12
#define CHCE_CELL_LASTROW 14
#define CHCE_CELL_LASTCOL 16
#define CHCE_CELL_FIRST 18
#define CHCE_CELL_LAST 22
#define CHCE_REC_FIRST 10
#define CHCE_REC_LAST 14
#define CHCE_ENTRYFLAGS 8

// ---- the section's column and field tables ----
// A column-table entry (CHCOLUMNINFO), one per column of a cell section:
//   offset size meaning
//   0      2    the filter's first word
//   2      4    width in characters
//   6      40   name, at most 39 characters through the character map, zero-terminated
#define CHCOL_WIDTH 2
#define CHCOL_NAME 6
#define CHCOL_SIZE 46
// A field-table entry (CHFIELDINFO), one per field of a database section: the filter's field
// record (so_cell.h) whole, its name through the character map.
#define CHFLD_SIZE SOFIELD_SIZE
// The most entries a table of 64 KB holds.
#define CHCOL_MAXCOUNT (0x10000 / CHCOL_SIZE)
#define CHFLD_MAXCOUNT (0x10000 / CHFLD_SIZE)
