// What the files of the 1-2-3 for OS/2 filter share: the record types, the restart state and the
// chart structure (the save data and the per-section block), the rest of the filter state (the
// record-position table, the style cache), and the routines of the record reader, the cells and
// the charts.
#pragma once

#include <cstring>
#include <so_cell.h>
#include <so_vector.h>
#include <vwshell.h>
#include "wg2_chart.h"

// Record types.
#define WG2R_HEADER 256
#define WG2R_EOF 769
#define WG2R_RUN 772
#define WG2R_LABEL 773
#define WG2R_NUMBER 776
#define WG2R_FORMULA 777
#define WG2R_EXTENT 779
#define WG2R_STYLE1 781
#define WG2R_STYLE2 782
#define WG2R_WIDTH 783
#define WG2R_AFTERCHART 784
#define WG2R_TEXTRESULT 791
#define WG2R_PICTURE 794
#define WG2R_BOOK1 795
#define WG2R_BLANK 798
#define WG2R_BOOK3 801
#define WG2R_CHARTEND 802
#define WG2R_CHART 803
#define WG2R_CHARTMORE 804
#define WG2R_BOOK2 806
#define WG2R_STOP 8447 // also ends every search

// Sizes and marks.
#define WG2_COLUMNS SO_SHEETCOLUMNS // columns of a sheet
#define WG2_SHEETS 256              // sheet start entries
#define WG2_PIECE 128               // bytes of each piece of a text cell
#define WG2_STYLES 31               // entries of the style cache
#define WG2_STYLEENTRY 66           // bytes of a style entry
#define WG2_STYLESPER 30            // entries a style record holds
#define WG2_STYLEHEAD 11            // bytes of a style record before its entries
#define WG2_NONE 0xFFFFFFFFu
#define WG2_NOROW 0xFFFF            // the row before the first of a column
#define WG2_DEFWIDTH 8000           // thousandths of a character

// The slots of the record-position table.
#define WG2P_BOOK1 0
#define WG2P_BOOK2 1
#define WG2P_BOOK3 2
#define WG2P_AFTERCHART 3 // the length field of record 784
#define WG2P_WIDTH 4
#define WG2P_EXTENT 5
#define WG2P_FIRSTCELL 6
#define WG2P_FIRSTSTYLE 7
#define WG2P_COUNT 8

// Section types.
#define WG2S_SHEET SOSECT_SPREADSHEET
#define WG2S_CHART SOSECT_VECTOR

#pragma pack(push, 1)
// The restart state, restored before every chunk. The chunker copies it at every cell, so it
// holds the cursor of the current column alone: a later column's cursor starts at the column's
// first cell record, which the column table of the sheet gives.
typedef struct tagWG2SAVE {
    DWORD position;              // where the reader stands
    DWORD cursor;                // the current column's next unread cell record
    BYTE section;                // WG2S_
    WORD row;                    // row of the last cell given, WG2_NOROW before the first
    WORD col;                    // its column
    WORD sheet;                  // the current sheet
    WORD last_row;               // last row and column index of the sheet
    WORD last_col;
    WORD chart_file;             // the file is a chart file
    WORD chart;                  // the current chart index
    WORD chart_done;             // the current chart is drawn
    DWORD sheet_width;           // the sheet's default width (subtype 8), 0 for none
    DWORD sheet_extra;           // the dword after it
    BYTE sheet_bytes[2];         // the two bytes subtype 8 carries
    WORD step;                   // the chart drawing's step
    WORD point;                  // its last point drawn, 0xFFFF before the first
    double angle;                // its current angle in tenths of a degree
} WG2SAVE;

#pragma pack(pop)
static_assert(sizeof(WG2SAVE) == 47, "the restart state is 47 bytes");

// One record header: type, data length, where it starts.
typedef struct tagWG2REC {
    WORD type;
    WORD len;
    DWORD start;
} WG2REC;
#define WG2_END 0xFFFF // the type of a header past the end of the file

// The display fields a style gives a data cell.
typedef struct tagWG2FORMAT {
    WORD display;
    DWORD flags;
    WORD precision;
    WORD align;
    WORD attr;
} WG2FORMAT;

// A style entry as the output uses it: the fields of a data cell, and the alignment of a text
// cell (its attributes are the data cell's).
typedef struct tagWG2STYLE {
    DWORD use;   // when it was used last
    BYTE group, index;
    WG2FORMAT data;
    WORD text_align;
} WG2STYLE;

// A cell record's place: sheet, column and row (stored plus one), for a run its end row.
typedef struct tagWG2PLACE {
    WORD sheet, col, row, end_row;
} WG2PLACE;

typedef struct tagWG2STATE {
    WG2SAVE s;
    WG2CHART chart;
    VWBUFREADER* r;
    WORD id;
    BOOL ended;        // a word ran into the end of the file
    WORD last_sheet;   // the last sheet index
    WORD chart_count;
    WORD extent_cols;  // the second word of record 779, 0xFFFF without it
    DWORD pos[WG2P_COUNT];
    DWORD sheet_start[WG2_SHEETS];
    DWORD col_start[WG2_COLUMNS];
    WORD col_sheet;    // the sheet the column starts were found for, 0xFFFF for none
    DWORD def_width;   // the workbook default width
    BYTE book_bytes[2];
    DWORD book_extra;
    // The style cache, sorted by group and index.
    WG2STYLE styles[WG2_STYLES];
    WORD style_count;
    DWORD use_clock;
    // Where the walk stands in the run record under a column's cursor: the run, the offset of
    // its next entry and that entry's row. Not saved: a restart finds it again from the run.
    DWORD run_pos;
    DWORD run_next;
    WORD run_row;
    WORD run_left;
    // What the walk found at a column's cursor when it gave an empty cell: the record there
    // starts at this row (stored plus one; 0xFFFFFFFF: it lies past the column), so the rows
    // before it are empty without reading it again. Not saved: it depends only on the position.
    DWORD hint_pos;
    DWORD hint_row;
    WORD hint_sheet, hint_col;
    SOVLOGFONT font; // the chart font
    // Where the current chart's record lies and where its bytes start.
    DWORD chart_rec;
    DWORD chart_at;
    SODATACELL cell;
} WG2STATE;

// The record reader (wg2_reader.cpp).
void wg2_seek(WG2STATE* st, DWORD pos);
DWORD wg2_tell(WG2STATE* st);
BYTE wg2_byte(WG2STATE* st);
void wg2_skip(WG2STATE* st, DWORD n);
// Words of record data: without and with the bail-out at the end of the file; a dword without.
WORD wg2_word(WG2STATE* st);
WORD WG2GETWORD(WG2STATE* st);
DWORD wg2_dword(WG2STATE* st);
// The header at the reading position; type WG2_END when none is whole before the file's end.
WG2REC wg2_header(WG2STATE* st);
// Past a record.
void wg2_next(WG2STATE* st, const WG2REC& h);
// From the start or the reading position, the next record of a type: its length, the reader at
// its data and *at its header; -1 at records 769 and 8447 and at the end of the file.
LONG WG2FINDRECORD(WG2STATE* st, WORD type, BOOL from_start, DWORD* at = nullptr);
bool wg2_is_cell(WORD type);
// Whether a record ends the cells: the end of the file or of the records, a style record.
bool wg2_ends_cells(WORD type);
// The place of the cell record whose header was read.
WG2PLACE wg2_place(WG2STATE* st, const WG2REC& h);

// The worksheets (wg2_sheet.cpp): the discovery at open, a sheet's columns, its cells.
void wg2_discover(WG2STATE* st);
SHORT wg2_sheet_section(WG2STATE* st, VWSOBLOCK* so);
SHORT wg2_sheet_read(WG2STATE* st, VWSOBLOCK* so);
// Back at a saved state: the column table of its sheet, found again when the table was made for
// another sheet, and the reader where the state says.
SHORT wg2_sheet_seek(WG2STATE* st);
// The end of a sheet: the next sheet, the charts or the end of the file.
void wg2_sheet_end(WG2STATE* st, VWSOBLOCK* so);

// The cells (wg2_cells.cpp).
void wg2_emit_cell(WG2STATE* st, VWSOBLOCK* so, WORD col, WORD row);
void wg2_empty_cell(WG2STATE* st, VWSOBLOCK* so);
// The style of a group and index through the cache.
const WG2STYLE* wg2_style(WG2STATE* st, BYTE group, BYTE index);
// The display fields of a format code (and picture number) for a data cell.
void wg2_format(WG2STATE* st, WORD code, WORD picture, WG2FORMAT* f);

// The charts (wg2_chart.cpp).
void wg2_chart_defaults(WG2STATE* st);
SHORT wg2_chart_section(WG2STATE* st, VWSOBLOCK* so);
SHORT wg2_chart_read(WG2STATE* st, VWSOBLOCK* so);
// The colour of a chart colour code, 0x00BBGGRR.
DWORD wg2_colour(LONG code);
// The pen style word of a chart line style.
WORD wg2_line_style(BYTE style);
// Finds chart number n (1-based) of a worksheet, record 803 of subtype 5, and notes where its
// bytes start; false when the worksheet has none. A chart file is its own chart.
bool wg2_chart_open(WG2STATE* st, WORD n);
