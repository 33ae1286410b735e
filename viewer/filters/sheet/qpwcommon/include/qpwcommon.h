// What both builds of the Quattro Pro for Windows sheet reader share: the record types of a
// notebook, the part of the filter state that the notebook scan fills (fonts, styles, user
// formats, the cell records handed to the stream output), the record reader, the notebook scan,
// the sheet header with its columns, the styles and the cell emitters.
#pragma once

#include <cstring>
#include <so_cell.h>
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
#define QPW_FONTS 128
#define QPW_FORMATS 16
#define QPW_PIECE 128      // bytes of each piece of a text cell
#define QPW_SHEETNAME 20   // a sheet name: 19 bytes and its zero
#define QPW_FORMATTEXT 256 // bytes of a user format string parsed

// A user format of record 230: its id and the display fields it gives.
typedef struct tagQPWFORMAT {
    WORD id;
    WORD display;
    DWORD flags;
    WORD order;
} QPWFORMAT;

// The state both builds keep behind their restart state and section data.
typedef struct tagQPWCOMMON {
    VWBUFREADER* r;    // the reader in use
    VWBUFREADER* main; // the file's reader, as the shell gives it
    WORD id;           // the file-type id of the open
    DWORD file_size;   // the file's size, VWREC_NONE when unknown
    // A number in a time format shows the time of day alone (its day count dropped).
    BOOL time_of_day;
    QPWFORMAT formats[QPW_FORMATS];
    WORD format_count;
    DWORD style_pos; // the first style record, 0 for none
    WORD font_attr[QPW_FONTS];
    WORD font_count;
    SOTEXTATTR text_attr;
    SODATACELL cell;
    char label[QPW_PIECE];
} QPWCOMMON;

// The record reader (qpwc_reader.cpp). Past the end of the file a word reads as 0xFFFF.
WORD qpw_word(QPWCOMMON* q);
BYTE qpw_byte(QPWCOMMON* q);
DWORD qpw_tell(QPWCOMMON* q);
void qpw_seek(QPWCOMMON* q, DWORD pos);
// Moves on n bytes; FALSE when that would go past the end of the file (the reader stays).
BOOL qpw_skip(QPWCOMMON* q, DWORD n);
// Reads a record header {type, length}; type QPR_END at the end of the file.
WORD qpw_header(QPWCOMMON* q, WORD* len);
// Back at a saved state: the reader the shell gives again, no record open; FALSE for none.
BOOL qpw_restart(QPWCOMMON* q, VWBUFREADER* r);
// Whether a type is one of the records that follow the sheets.
bool qpw_after_sheets(WORD type);
// Whether a type is one of the cell records 12 to 16.
bool qpw_is_cell(WORD type);

// The notebook scan (qpwc_scan.cpp). A graph-name record (601) is handed to the graph routine,
// the reader at its body; FALSE from it ends the open with VWERR_NOMEMORY. Without one the
// records are passed over.
typedef BOOL (*QPWGRAPHFN)(QPWCOMMON* q, void* owner, DWORD at, WORD len);
// The open both builds share: the state cleared, the version checked for id 1429, the header
// records scanned up to the first sheet's 202 record, where the reader stops.
SHORT qpw_open_notebook(QPWCOMMON* q, VWBUFREADER* r, WORD id, QPWGRAPHFN graph, void* owner);
void QPWPARSEFORMAT(QPWCOMMON* q, WORD len);
// Parses one format string into an entry (the table's row).
void qpw_parse_format(const char* text, QPWFORMAT* f);

// The sheet header (qpwc_sheet.cpp), read from the sheet's 202 record up to its extent.
typedef struct tagQPWSHEETHEAD {
    char name[QPW_SHEETNAME + 8]; // the 204 name, else "Sheet " and the number's letters
    BYTE sheet;                   // the number of its 202 record
    LONG def_width;               // the default column width in characters
    DWORD width_pos;              // the first column-width record, 0 for none
    WORD last_col;                // the largest column of the extent, held to 255
    WORD rows;                    // the largest row of the extent + 1, held to 0xFFFF
    WORD entries;                 // entries of the extent
} QPWSHEETHEAD;
// Answers -1 at the end of the file; the reader is left after the extent.
SHORT qpw_sheet_header(QPWCOMMON* q, QPWSHEETHEAD* h);
// From the reader: the first cell record of the sheet, or for a sheet without one (record 1,
// its end, the next sheet or the end of the file first) the reader's position.
DWORD qpw_first_cell(QPWCOMMON* q);
// The column information of columns 0 to count - 1: the default width, or that of the 216
// record naming the column.
void qpw_columns(QPWCOMMON* q, VWSOBLOCK* so, const QPWSHEETHEAD* h, WORD count);

// Styles and cells (qpwc_cells.cpp); the reader stands after the cell's attribute word.
void QPWAPPLYSTYLE(QPWCOMMON* q, WORD style);
void qpw_default_cell(QPWCOMMON* q, WORD storage);
void qpw_empty_cell(QPWCOMMON* q, VWSOBLOCK* so);
void QPWINTEGERCELL(QPWCOMMON* q, VWSOBLOCK* so, WORD style);
void QPWNUMBERCELL(QPWCOMMON* q, VWSOBLOCK* so, WORD style);
void QPWLABELCELL(QPWCOMMON* q, VWSOBLOCK* so, WORD style, WORD len);
// Answers where the records the cell took end: its own, or that of its string result.
DWORD QPWFORMULACELL(QPWCOMMON* q, VWSOBLOCK* so, WORD style, WORD len);
