// What the files of the dBASE filter share: its state, whose first 12 bytes are the save data,
// the layout of the table file, and the record reader.
#pragma once

#include <cstddef>
#include <cstring>
#include <so_cell.h>
#include <vwshell.h>

// The table file, little-endian:
//   offset size meaning
//   4      4    number of records
//   8      2    header length: where the first record starts
//   10     2    record length, the deletion flag included
//   32+32i 32   field descriptor i, i = 0 .. header length / 32 - 2
// A field descriptor:
//   offset size meaning
//   0      11   name
//   11     1    type character
//   16     1    length
// A record: a deletion flag ('*' deleted), then the fields in descriptor order.
#define DBS_COUNT 4
#define DBS_HEADER 8
#define DBS_RECLEN 10
#define DBS_DESCRIPTORS 32
#define DBS_DESCSIZE 32
#define DBS_DESC_NAME 0
#define DBS_DESC_NAMESIZE 11
#define DBS_DESC_TYPE 11
#define DBS_DESC_LENGTH 16
#define DBS_DELETED '*'

// Fields shown at most; the bytes of the others are passed over in every record.
#define DBS_MAXFIELDS 400
// Bytes of a field value, its terminating zero included.
#define DBS_VALUE 256

// The filter state, in order: position, next record and the record counter are the save data.
typedef struct tagDBSSTATE {
    DWORD position; // reader position, for the generic Tell and Seek
    DWORD next;     // position of the next record's first field byte
    DWORD counter;  // records read or passed over
    DWORD count;    // records of the table, as many as the file holds at most
    WORD header;
    WORD reclen;
    WORD fields;
    WORD shown;
    DWORD hidden; // bytes of the fields not shown
    BYTE type[DBS_MAXFIELDS];
    BYTE length[DBS_MAXFIELDS];
    BOOL in_sequence;
    BOOL stop;
    BYTE value[DBS_VALUE];
} DBSSTATE;

#define DBS_SAVESIZE 12
static_assert(offsetof(DBSSTATE, counter) + 4 == DBS_SAVESIZE, "the save data is 12 bytes");

SHORT dbs_read(VWHFILE hFile, void* state);
SHORT dbs_read_record(VWHFILE hFile, void* state);
// Finds the next record that is not deleted from the reader's position (its deletion flag),
// counting each record passed over; keeps where its first field byte lies.
void dbs_find_next(VWBUFREADER* r, DBSSTATE* st);
