// What the files of the Quattro Pro for Windows filter share: the record types it reads, its
// restart state and section data (first in the state, as the shell copies them), the rest of its
// state, and the routines of its record reader, notebook scan, sheets, cells and graphs.
#pragma once

#include <cstring>
#include <so_cell.h>
#include <so_vector.h>
#include <vwshell.h>

// Record types.
#define QPR_BOF 0
#define QPR_NOCELLS 1
#define QPR_BLANK 12
#define QPR_INTEGER 13
#define QPR_NUMBER 14
#define QPR_LABEL 15
#define QPR_FORMULA 16
#define QPR_STRING 51
#define QPR_PROTECTED 75
#define QPR_EXTENT 150
#define QPR_SHEET 202
#define QPR_ENDSHEET 203
#define QPR_SHEETNAME 204
#define QPR_STYLE 206
#define QPR_FONT 207
#define QPR_DEFWIDTH 212
#define QPR_COLWIDTH 216
#define QPR_FORMAT 230
#define QPR_GRAPH 601
#define QPR_GRAPHEND 799
#define QPR_OBJECTEND 802
#define QPR_FIXED75 833
#define QPR_OBJECT 907
#define QPR_END 0xFFFF // the end of the file, as the record reader gives it

// Sizes.
#define QPW_COLUMNS SO_SHEETCOLUMNS
#define QPW_SHEETS 256
#define QPW_FONTS 128
#define QPW_FORMATS 16
#define QPW_PIECE 128      // bytes of each piece of a text cell
#define QPW_SHEETNAME 20   // a sheet name: 19 bytes and its zero
#define QPW_GRAPHNAME 32   // a graph name: 31 bytes and its zero
#define QPW_FORMATTEXT 256 // bytes of a user format string parsed
#define QPW_CHARTSTEP 128  // graphs the chart list grows by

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

// The section data (2726 bytes): the section type and what a graph section keeps of its graph.
typedef struct tagQPWSECTION {
    WORD chart;               // the graph the section shows
    WORD type;                // SOSECT_SPREADSHEET or SOSECT_VECTOR
    char name[QPW_GRAPHNAME]; // the graph's name
    SOVECTORHEADER header;    // the drawing's header
    BYTE rest[2726 - 4 - QPW_GRAPHNAME - SOVECTORHEADER_SIZE];
} QPWSECTION;
static_assert(sizeof(QPWSECTION) == 2726, "the section data is 2726 bytes");
#pragma pack(pop)

// A user format of record 230: its id and the display fields it gives.
typedef struct tagQPWFORMAT {
    WORD id;
    WORD display;
    DWORD flags;
    WORD order;
} QPWFORMAT;

// Where a column's next cell lies: the record after the last cell found and its row.
typedef struct tagQPWCURSOR {
    DWORD pos;
    WORD next_row;
} QPWCURSOR;

typedef struct tagQPWSTATE {
    QPWSAVE s;
    QPWSECTION sect;
    VWBUFREADER* r;    // the reader in use: the file's, or a column's while its cells are read
    VWBUFREADER* main; // the file's reader, as the shell gives it
    // A reader a column, made when the column's first cell is read: the cells of a column lie
    // one after the other while the walk goes row by row across the columns, so each column
    // reads its stretch of the file through a window of its own. Null: the file's reader serves.
    VWBUFREADER* col_reader[QPW_COLUMNS];
    WORD id;                      // the file-type id of the open
    DWORD file_size;              // the file's size, VWREC_NONE when unknown
    DWORD col_index[QPW_COLUMNS]; // each column's first cell record, 0 for none
    QPWCURSOR cursor[QPW_COLUMNS];
    // The sheet the index is built for, known by its first cell record and last column (sheet
    // numbers of a damaged file can repeat); index_first 0xFFFFFFFF for none.
    DWORD index_first;
    WORD index_last_col;
    QPWFORMAT formats[QPW_FORMATS];
    WORD format_count;
    DWORD sheet_first[QPW_SHEETS]; // first cell record by sheet number
    WORD last_emit;                // the last column of the current chunk
    WORD chunk_first;              // the first column of the current chunk
    DWORD style_pos;               // the first style record, 0 for none
    WORD font_attr[QPW_FONTS];
    WORD font_count;
    SOTEXTATTR text_attr;
    SODATACELL cell;
    char label[QPW_PIECE];
    HGLOBAL chart_handle; // the chart list: graph record positions
    DWORD* chart_list;
    WORD chart_capacity;
} QPWSTATE;

// The record reader (qpw_reader.cpp). Past the end of the file a word reads as 0xFFFF.
WORD qpw_word(QPWSTATE* st);
BYTE qpw_byte(QPWSTATE* st);
DWORD qpw_tell(QPWSTATE* st);
void qpw_seek(QPWSTATE* st, DWORD pos);
// Moves on n bytes; FALSE when that would go past the end of the file (the reader stays).
BOOL qpw_skip(QPWSTATE* st, DWORD n);
// Reads a record header {type, length}; type QPR_END at the end of the file.
WORD qpw_header(QPWSTATE* st, WORD* len);
// Whether a type is one of the records that follow the sheets.
bool qpw_after_sheets(WORD type);

// The notebook scan (qpw_open.cpp).
SHORT qpw_scan(QPWSTATE* st);
void QPWPARSEFORMAT(QPWSTATE* st, WORD len);
// Parses one format string into an entry (the table's row).
void qpw_parse_format(const char* text, QPWFORMAT* f);

// The column readers: the one of a column (the file's reader when none can be made), and the
// release of them all.
VWBUFREADER* qpw_column_reader(QPWSTATE* st, WORD col);
void qpw_release_readers(QPWSTATE* st);

// Sheets (qpw_sheet.cpp).
SHORT QPWBEGINSHEET(QPWSTATE* st, VWSOBLOCK* so);
void qpw_build_index(QPWSTATE* st);
// Whether the column index is that of the current sheet.
bool qpw_index_current(const QPWSTATE* st);
SHORT QPWENDSHEET(QPWSTATE* st, VWSOBLOCK* so);
SHORT qpw_read_sheet(QPWSTATE* st, VWSOBLOCK* so);

// Cells (qpw_cells.cpp).
void QPWAPPLYSTYLE(QPWSTATE* st, WORD style);
void qpw_default_cell(QPWSTATE* st, WORD storage);
void qpw_empty_cell(QPWSTATE* st, VWSOBLOCK* so);
void QPWINTEGERCELL(QPWSTATE* st, VWSOBLOCK* so, WORD style);
void QPWNUMBERCELL(QPWSTATE* st, VWSOBLOCK* so, WORD style);
void QPWLABELCELL(QPWSTATE* st, VWSOBLOCK* so, WORD style, WORD len);
void QPWFORMULACELL(QPWSTATE* st, VWSOBLOCK* so, WORD style, WORD len);

// Graphs (qpw_graph.cpp).
void QPWADDCHART(QPWSTATE* st, DWORD pos);
void qpw_setup_chart(QPWSTATE* st, VWSOBLOCK* so);
SHORT qpw_read_chart(QPWSTATE* st, VWSOBLOCK* so);
