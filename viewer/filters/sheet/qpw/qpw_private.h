// What the files of the Quattro Pro for Windows filter share: its restart state and section data
// (first in the state, as the shell copies them), the rest of its state, and the routines of its
// sheets and graphs. The records, styles and cells are those of both builds (qpwcommon.h).
#pragma once

#include <qpwcommon.h>
#include <so_vector.h>
#include "qpw_chart.h"

// Sizes.
#define QPW_SHEETS 256
#define QPW_CHARTSTEP 128 // graphs the chart list grows by

// The restart state, saved at every chunk boundary (27 bytes).
#pragma pack(push, 1)
typedef struct tagQPWSAVE {
    DWORD position;   // the reader's position (the generic Tell stores it)
    WORD row, col;    // the walk's position
    WORD last_col;    // the sheet's last column
    WORD rows;        // the sheet's number of rows
    BYTE sheet;       // the current sheet's number
    DWORD first_cell; // the sheet's first cell record
    DWORD cells_end;  // the record after the sheet's cell data
    WORD chart_drawn; // the current graph was drawn
    WORD chart_count; // graphs in the chart list
    WORD chart_cur;   // the next graph to announce
} QPWSAVE;
static_assert(sizeof(QPWSAVE) == 27, "the restart state is 27 bytes");

static_assert(sizeof(QPWSECTION) == 2726, "the section data is 2726 bytes");
#pragma pack(pop)

// Where a column's next cell lies: the record after the last cell found and its row.
typedef struct tagQPWCURSOR {
    DWORD pos;
    WORD next_row;
} QPWCURSOR;

typedef struct tagQPWSTATE {
    QPWSAVE s;
    QPWSECTION sect;
    // The reader in use (q.r) is the file's, or a column's while its cells are read.
    QPWCOMMON q;
    // A reader a column, made when the column's first cell is read: the cells of a column lie
    // one after the other while the walk goes row by row across the columns, so each column
    // reads its stretch of the file through a window of its own. Null: the file's reader serves.
    VWBUFREADER* col_reader[QPW_COLUMNS];
    DWORD col_index[QPW_COLUMNS]; // each column's first cell record, 0 for none
    QPWCURSOR cursor[QPW_COLUMNS];
    // The sheet the index is built for, known by its first cell record and last column (sheet
    // numbers of a damaged file can repeat); index_first 0xFFFFFFFF for none.
    DWORD index_first;
    WORD index_last_col;
    DWORD index_rows;              // the rows up to the indexed sheet's last cell
    DWORD sheet_first[QPW_SHEETS]; // first cell record by sheet number
    WORD last_emit;                // the last column of the current chunk
    WORD chunk_first;              // the first column of the current chunk
    HGLOBAL chart_handle;          // the chart list: graph record positions
    DWORD* chart_list;
    WORD chart_capacity;
    QPWCHARTWORK work; // the graph's records while its section is set up
} QPWSTATE;

// Releases the readers of the columns: the file's reader serves again.
void qpw_release_readers(QPWSTATE* st);

// Sheets (qpw_sheet.cpp).
SHORT QPWBEGINSHEET(QPWSTATE* st, VWSOBLOCK* so);
void qpw_build_index(QPWSTATE* st);
WORD qpw_walk_rows(const QPWSTATE* st);
// Whether the column index is that of the current sheet.
bool qpw_index_current(const QPWSTATE* st);
SHORT QPWENDSHEET(QPWSTATE* st, VWSOBLOCK* so);
SHORT qpw_read_sheet(QPWSTATE* st, VWSOBLOCK* so);

// Graphs (qpw_graph.cpp, qpw_props.cpp).
// The stored property block of a 730 record of len bytes at the reader: its body read up to the
// 2,060 bytes of the body buffer, expanded, XORed with the default record and converted. Its
// work (the LZW work area, the body, the records) is global memory of its own; when it cannot be
// had the chart keeps what it has.
void qpw_chart_properties(QPWSTATE* st, WORD len);
void QPWADDCHART(QPWSTATE* st, DWORD pos);
// The notebook scan's routine of a graph-name record: the chart list holds every graph but the
// "<Active Graph>".
BOOL qpw_graph_record(QPWCOMMON* q, void* owner, DWORD at, WORD len);
void qpw_setup_chart(QPWSTATE* st, VWSOBLOCK* so);
SHORT qpw_read_chart(QPWSTATE* st, VWSOBLOCK* so);
