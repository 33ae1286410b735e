// What the files of the later-build Quattro Pro filter share: its restart state (first in the
// state, as the shell copies it), its section data, the rest of its state and the routines of
// its sheets. The records, styles and cells are those of both builds (qpwcommon.h).
#pragma once

#include <qpwcommon.h>

// The restart state, saved at every chunk boundary (35 bytes): the walk goes column by column
// and continues at the record whose header it read last, so that header is saved with it.
#pragma pack(push, 1)
typedef struct tagQP6SAVE {
    DWORD position;   // the reader's position (the generic Tell stores it)
    WORD row, col;    // the walk's position
    WORD cols;        // the sheet's number of columns
    WORD rows;        // the sheet's number of rows
    WORD rec_row;     // the current record: its row, column, type and length
    WORD rec_col;
    WORD rec_type;
    WORD rec_len;
    BYTE sheet;       // the current sheet's number
    DWORD first_cell; // the sheet's first cell record
    DWORD rec_pos;    // where the current record's header starts
    BYTE unused[6];
} QP6SAVE;
static_assert(sizeof(QP6SAVE) == 35, "the restart state is 35 bytes");

// The section data (2726 bytes): the section type (always a sheet).
typedef struct tagQP6SECTION {
    WORD type;
    BYTE rest[2724];
} QP6SECTION;
static_assert(sizeof(QP6SECTION) == 2726, "the section data is 2726 bytes");
#pragma pack(pop)

typedef struct tagQP6STATE {
    QP6SAVE s;
    QP6SECTION sect;
    QPWCOMMON q;
    HGLOBAL block; // the block the shell's close frees: this build makes none
} QP6STATE;

// Sheets (qp6_sheet.cpp).
SHORT qp6_begin_sheet(QP6STATE* st, VWSOBLOCK* so);
SHORT qp6_end_sheet(QP6STATE* st, VWSOBLOCK* so);
SHORT qp6_read_sheet(QP6STATE* st, VWSOBLOCK* so);
