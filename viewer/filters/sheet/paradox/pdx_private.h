// What the files of the Paradox filter share: the layout of the table and memo files, the filter
// state (its first 26 bytes the save data), the block chain and the record reader.
#pragma once

#include <cstddef>
#include <cstring>
#include <so_cell.h>
#include <vwshell.h>

// The table file's header; words little-endian:
//   offset          size meaning
//   0               2    record size in bytes
//   2               2    header size: where data block 1 lies
//   5               1    block size in units of 1,024 bytes
//   6               4    number of records
//   33              2    number of fields
//   37 (92 for v9)  4    encryption word: any byte not zero marks the table encrypted
//   57              1    version byte (9: the later offsets)
//   88 (120 for v9) 2n   field descriptors: type byte, size byte (bytes the field takes)
//   P               4    table-name pointer T, P being the end of the descriptors
//   P+4             4n   field-name pointers; the low word F0 of the first is used
//   P+4+4n+(F0-T)        the field names, zero-terminated, one after the other
#define PDX_RECSIZE 0
#define PDX_HEADSIZE 2
#define PDX_BLOCKSIZE 5
#define PDX_COUNT 6
#define PDX_FIELDS 33
#define PDX_CRYPT 37
#define PDX_CRYPT9 92
#define PDX_VERSION 57
#define PDX_DESCS 88
#define PDX_DESCS9 120
#define PDX_V9 9

// A data block (block n at header size + (n - 1) x block size), words little-endian:
//   offset size meaning
//   0      2    next block of the chain (below 1: none)
//   2      2    previous block
//   4      2    offset of the block's last record from its first, negative when it holds none
//   6           the records, each the fields in descriptor order at their sizes
#define PDX_BLOCKHEAD 6

// The tail of a memo field in a record (the text stored in the record lies before it):
//   offset size meaning
//   0      1    index i of the memo in its memo-file block
//   1      1    memo-file block b
//   4      2    text length L
// The memo file: at b x 256 + 5 x i + 12 a byte p; the text at b x 256 + 16 x p (44 further on
// for a formatted memo, whose length counts 166 bytes of its own in front of the text).
#define PDX_MEMOTAIL 10
#define PDX_MB_UNIT 256
#define PDX_MB_SLOT 5
#define PDX_MB_SLOTS 12
#define PDX_MB_PARA 16
#define PDX_FMEMO_SKIP 44
#define PDX_FMEMO_HEAD 166
#define PDX_MEMOBUF 512
#define PDX_MEMOMAX 510 // a longer memo is cut to this
#define PDX_MEMOPIECE 128

// Field types.
#define PDX_ALPHA 1
#define PDX_DATE 2
#define PDX_SHORT 3
#define PDX_MONEY 5
#define PDX_NUMBER 6
#define PDX_MEMO 12
#define PDX_BLOB 13
#define PDX_FMEMO 14
#define PDX_OLE 15
#define PDX_GRAPHIC 16

// Fields a table holds at most; names keep SO_NAMEMAX characters.
#define PDX_MAXFIELDS 255
// Bytes of the longest viewed-file name component the memo file's name is made from.
#define PDX_NAMESIZE IOSPEC_MAXPATH

// One field of the table.
typedef struct tagPDXFIELD {
    BYTE type;
    BYTE size;
    WORD width; // display width in characters
} PDXFIELD;

// The filter state. The save data come first: the reader position for the generic Tell and
// Seek, the records emitted, the chain position (next block's file position or 0, the current
// block's last record, the next record) and the block numbers.
typedef struct tagPDXSTATE {
    DWORD position;
    DWORD emitted;
    DWORD next_pos;    // file position of the next block, 0 when the chain ends here
    DWORD last_record; // file position of the current block's last record
    DWORD next_record; // file position of the next record
    WORD next_block;
    WORD block;
    WORD prev_block;
    // ---- working state ----
    WORD recsize;
    WORD headsize;
    DWORD blocksize;
    DWORD count; // records to emit: the header's count, held to what the blocks hold
    DWORD blocks; // blocks the file holds, in whole or in part
    WORD fields;
    DWORD names; // file position of the field names
    BOOL memo;   // the table has memo fields and its memo file opened
    BOOL in_sequence;
    BOOL stop;
    VWBUFREADER* mb; // the memo file's reader while a read runs, else null
    char mbname[PDX_NAMESIZE];
    // The chain as walked from block 1: the ordinal of each block on it (0: not reached), the
    // ordinals given so far, the block that has the last one, and whether the chain ended there.
    HGLOBAL hOrder;
    WORD* order;
    WORD known;
    WORD known_last;
    BOOL known_end;
    PDXFIELD field[PDX_MAXFIELDS];
    BYTE value[PDX_MEMOBUF];
} PDXSTATE;

#define PDX_SAVESIZE 26
static_assert(offsetof(PDXSTATE, prev_block) + 2 == PDX_SAVESIZE, "the save data is 26 bytes");

// The block chain (pdx_chain.cpp).
// Makes the table of ordinals for the file's blocks; FALSE when it cannot be had.
BOOL pdx_chain_init(PDXSTATE* st);
// Reads the header of block n, which becomes the current block, and puts the reader at its first
// record; a block that holds no record is passed over to the next.
void pdx_enter_block(VWBUFREADER* r, PDXSTATE* st, WORD n);
// Moves to the next block of the chain from the current one; FALSE when the chain ends.
BOOL pdx_next_block(VWBUFREADER* r, PDXSTATE* st);
// Whether a record is left to read: the table's count not reached and the chain not ended.
BOOL pdx_more(const PDXSTATE* st);

// The records (pdx_read.cpp).
SHORT pdx_read(VWHFILE hFile, void* state);
SHORT pdx_read_record(VWHFILE hFile, void* state);
// Opens the memo file beside the viewed one, by the name Open made; null when it is not there.
VWBUFREADER* pdx_open_memo(VWBUFREADER* r, const PDXSTATE* st);
