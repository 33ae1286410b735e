// What the files of the Access filter share: the layout of the database's pages, catalog rows and
// table rows, the filter state (the save data first, then the section data), the page reader and
// the catalog and row routines.
#pragma once

#include <cstddef>
#include <cstring>
#include <so_cell.h>
#include <vwshell.h>

// The file is read in pages of 2,048 bytes, page n at n x 2048; words little-endian.
//   offset size meaning
//   8      2    number of row slots
//   12     2    next page of the chain (0: none); for a definition page, with 14, the row count
//   16     2    definition page: first page of the table's row chain (0: none)
//   20     2n   row slots: a slot whose high byte is above 15 holds a row, at the offset of its
//               low 12 bits in the page (an offset of 2,048 or more holds nothing)
// Page 3's next-page word names the first page of the object catalog, page 4's that of the
// column catalog.
#define ACS_PAGE 2048
#define ACS_SLOTS 8
#define ACS_NEXT 12
#define ACS_ROWCOUNT 12
#define ACS_FIRSTROW 16
#define ACS_SLOT0 20
#define ACS_SLOTMAX ((ACS_PAGE - ACS_SLOT0) / 2)
#define ACS_OBJECTS 3
#define ACS_COLUMNS 4
#define ACS_DEFHEAD 40 // bytes of a definition page read

// A row (offsets from its start; E its first word, the row's end):
//   offset         size meaning
//   0              2    E: the row takes the bytes up to E
//   2              ...  the fixed columns (types 2 to 8) by column number, each its catalog size
//   ...                 the variable columns (types 10 and 12) by column number
//   E - 1 - n/8    1    bit n mod 8: the yes/no column numbered n; b = max number / 8 + 1 bytes
//   E - b - 1      1    v: the number of variable columns
//   E - b - 2      1    reserved
//   E - b - 3 - i  1    the start of variable column i from the row's start (i = 0 .. v - 1);
//                       i = v: the end of the last one
// Catalog rows have fewer than eight columns (b = 1), which puts their first variable column's
// start at E - 4 and its end at E - 5.
#define ACS_ROWFIXED 2
#define ACS_ROWMIN 3 // the end word and one bit byte

// Object-catalog row: byte 2 kind (9), word 4 the definition page (10 or more), byte 7 0 and byte
// 8 1 for a table; its variable column the table's name (16 characters taken).
#define ACS_OBJ_KIND 2
#define ACS_OBJ_DEF 4
#define ACS_OBJ_FLAG 7
#define ACS_OBJ_TYPE 8
#define ACS_KIND_OBJECT 9
#define ACS_TYPE_TABLE 1
#define ACS_DEFMIN 10
#define ACS_TABLENAME 16

// Column-catalog row: word 4 the definition page of its table, byte 11 column size, byte 12 type,
// byte 19 column number (1 to 255), from 21 the name of E - 26 characters (39 kept), the row's
// five closing bytes after it. The column's properties follow the row's end in its slot:
// {byte code, byte length, bytes} until code 0, the page's end, or 64 bytes of them.
//   code 1 decimal places (byte), 2 display width (word), 3 the format text (19 characters kept)
#define ACS_COL_TABLE 4
#define ACS_COL_SIZE 11
#define ACS_COL_TYPE 12
#define ACS_COL_NUMBER 19
#define ACS_COL_NAME 21
#define ACS_COL_NAMEEXTRA 26
#define ACS_PROP_END 0
#define ACS_PROP_DECIMALS 1
#define ACS_PROP_WIDTH 2
#define ACS_PROP_FORMAT 3
#define ACS_PROP_SPAN 64
#define ACS_FORMATMAX 19

// A memo column's variable bytes: word length L, word where (0: in the row, 1: on another page),
// then the L bytes of text, or word page and byte slot of the row that holds it. That row's text
// starts 10 bytes into it and takes its end word less 10 bytes.
#define ACS_MEMOHEAD 4
#define ACS_MEMO_INROW 0
#define ACS_MEMO_ELSEWHERE 1
#define ACS_MEMOSKIP 10
#define ACS_MEMOPIECE 128

// Column types.
#define ACS_YESNO 1
#define ACS_BYTE 2
#define ACS_INTEGER 3
#define ACS_LONG 4
#define ACS_CURRENCY 5
#define ACS_SINGLE 6
#define ACS_DOUBLE 7
#define ACS_DATETIME 8
#define ACS_TEXT 10
#define ACS_MEMO 12

#define ACS_MAXCOLUMNS 255

// One column of the current table, by number (slot 0 unused).
typedef struct tagACSCOLUMN {
    BYTE type; // 0: no column of this number
    BYTE size;
    BYTE decimals;
    BYTE var;    // variable columns: which one; fixed: 0
    WORD offset; // fixed columns: offset in the row
    WORD width;
    WORD format; // display format, or element order of a date
    DWORD flags;
} ACSCOLUMN;

// A position in a page chain: the page held, the slot index in it, and the pages visited so far
// (at most as many as the file holds).
typedef struct tagACSWALK {
    WORD page;
    WORD slot;
    WORD visited;
} ACSWALK;

// The save data (28 bytes): the row position of the current table, the records emitted, and the
// end-of-table flag.
typedef struct tagACSSAVE {
    ACSWALK row;
    WORD at_end;
    DWORD emitted;
    BYTE reserved[16];
} ACSSAVE;
#define ACS_SAVESIZE 28
static_assert(sizeof(ACSSAVE) == ACS_SAVESIZE, "the save data is 28 bytes");

// The section data (13,814 bytes): the current table's columns, name, definition page and row
// count, and the catalog position just past its catalog row, so that a section can be re-entered.
typedef struct tagACSSECTION {
    ACSWALK catalog;
    WORD def_page;
    WORD first_row;
    DWORD rows;
    WORD columns; // the highest column number
    WORD vars;    // variable columns
    WORD bitbytes;
    char name[ACS_TABLENAME + 1];
    ACSCOLUMN column[ACS_MAXCOLUMNS + 1];
} ACSSECTION;
#define ACS_SECTIONSIZE 13814
static_assert(sizeof(ACSSECTION) <= ACS_SECTIONSIZE, "the section data fits its 13,814 bytes");

// The filter state: save data, section data, then the working state.
typedef struct tagACSSTATE {
    ACSSAVE save;
    ACSSECTION sect;
    BYTE sect_pad[ACS_SECTIONSIZE - sizeof(ACSSECTION)];
    // ---- working state ----
    DWORD pages;  // pages the file holds
    WORD held;    // the page in the buffer, 0 for none (page 0 is never read)
    BOOL held_ok; // whether the read of the held page gave all its bytes
    BOOL stop;
    BYTE page[ACS_PAGE];
} ACSSTATE;
static_assert(offsetof(ACSSTATE, sect) == ACS_SAVESIZE, "the section data follows the save data");

// A row found in the held page: its start and end offsets.
typedef struct tagACSROW {
    WORD start;
    WORD end;
} ACSROW;

// Pages and rows (acs_page.cpp).
// Reads page n into the buffer unless it is held; FALSE when it lies past the file or cannot be
// read whole.
BOOL acs_load(VWBUFREADER* r, ACSSTATE* st, WORD n);
// The row of slot i of the held page; FALSE when the slot holds none, or its row does not lie in
// the page.
BOOL acs_row(const ACSSTATE* st, WORD i, ACSROW* row);
// The slots of the held page (held to what fits in it).
WORD acs_slot_count(const ACSSTATE* st);
// From the walk's position, the next slot holding a row, following the chain from the held page;
// the walk stands on it and the page is held. FALSE when the chain ends (a page past the file,
// one that cannot be read, or more pages visited than the file holds).
BOOL acs_walk_find(VWBUFREADER* r, ACSSTATE* st, ACSWALK* w, ACSROW* row);
// Starts a walk at the first page of a chain.
void acs_walk_start(ACSWALK* w, WORD first);
// A byte and a word at an offset of a row, 0 when they do not lie inside it.
BYTE acs_row_u8(const ACSSTATE* st, const ACSROW& row, DWORD at);
WORD acs_row_u16(const ACSSTATE* st, const ACSROW& row, DWORD at);
// The start and end of variable column i of a row with b bit bytes; FALSE when the row does not
// hold them.
BOOL acs_row_var(const ACSSTATE* st, const ACSROW& row, WORD b, WORD i, WORD* start, WORD* end);

// The catalog (acs_catalog.cpp).
// From the catalog position, the next user table with rows: the section data describes it.
BOOL acs_next_table(VWBUFREADER* r, ACSSTATE* st);
// The column catalog's rows of the current table into its column records and field information.
void acs_fields(VWBUFREADER* r, ACSSTATE* st, const VWSOBLOCK* so);

// The rows (acs_read.cpp).
SHORT acs_read(VWHFILE hFile, void* state);
SHORT acs_read_record(VWHFILE hFile, void* state);
SHORT acs_seek(VWHFILE hFile, void* state);
