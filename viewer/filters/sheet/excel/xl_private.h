// What the files of the Excel filter share: the record types it reads, its state (the restart
// state first), the record reader over the file or the "Book" stream, and the routines of the
// workbook walk, the cell walk, the cells and the chart sections.
#pragma once

#include <cstddef>
#include <cstring>
#include <so_cell.h>
#include <vwshell.h>

// Level codes: the record-file generation of a workbook, or a chart file's (bits 0xF0).
#define XL_LEVEL2 2
#define XL_LEVEL3 3
#define XL_LEVEL4 4
#define XL_LEVEL5 5
#define XL_CHARTFILE 0xF0

// Record types (the published names).
#define XLR_DIMENSIONS2 0x0000
#define XLR_BLANK2 0x0001
#define XLR_INTEGER2 0x0002
#define XLR_NUMBER2 0x0003
#define XLR_LABEL2 0x0004
#define XLR_BOOLERR2 0x0005
#define XLR_FORMULA 0x0006
#define XLR_STRING2 0x0007
#define XLR_BOF2 0x0009
#define XLR_EOF 0x000A
#define XLR_INDEX2 0x000B
#define XLR_REFMODE 0x000F
#define XLR_EXTERNCOUNT 0x0016
#define XLR_EXTERNSHEET 0x0017
#define XLR_ARRAY2 0x0021
#define XLR_DATEMODE 0x0022
#define XLR_COLWIDTH 0x0024
#define XLR_FILEPASS 0x002F
#define XLR_FONT 0x0031
#define XLR_TABLE2 0x0036
#define XLR_TABLE2B 0x0037
#define XLR_CONTINUE 0x003C
#define XLR_WINDOW1 0x003D
#define XLR_DEFCOLWIDTH 0x0055
#define XLR_OBJ 0x005D
#define XLR_COLINFO 0x007D
#define XLR_BOUNDSHEET 0x0085
#define XLR_SOUND 0x0091
#define XLR_PALETTE 0x0092
#define XLR_MULRK 0x00BD
#define XLR_RSTRING 0x00D6
#define XLR_OLESIZE 0x00DE
#define XLR_XF5 0x00E0
#define XLR_DIMENSIONS 0x0200
#define XLR_BLANK 0x0201
#define XLR_NUMBER 0x0203
#define XLR_LABEL 0x0204
#define XLR_BOOLERR 0x0205
#define XLR_FORMULA3 0x0206
#define XLR_STRING 0x0207
#define XLR_BOF3 0x0209
#define XLR_INDEX 0x020B
#define XLR_ARRAY 0x0221
#define XLR_FONT3 0x0231
#define XLR_TABLE 0x0236
#define XLR_XF3 0x0243
#define XLR_RK 0x027E
#define XLR_FORMULA4 0x0406
#define XLR_BOF4 0x0409
#define XLR_XF4 0x0443
#define XLR_SHRFMLA 0x04BC
#define XLR_BOF5 0x0809
#define XLR_CHARTFONT 0x0030
#define XLR_CHARTFONT2 0x0032
// The end of the data, as the record reader gives it for a type.
#define XLR_END 0xFFFF

// Sheet kinds of a BOF record and of a BOUNDSHEET's option word (bits 8-11).
#define XL_BOF_WORKSHEET 0x0010
#define XL_BOF_CHART 0x0020
#define XL_SHEET_WORKSHEET 0
#define XL_SHEET_CHART 2

// Walk states.
#define XLW_START 0     // before the first cell
#define XLW_SEEK 1      // looking for the next cell record
#define XLW_PENDING 2   // a cell record waits for the walk to reach its place
#define XLW_DONE 3      // the sheet's cells are exhausted
#define XLW_PROTECTED 4 // the file is protected

// Sizes.
#define XL_BUFSIZE 4096
#define XL_TEXTMAX 256   // the text of a label, rich string or string result is cut here
#define XL_XFMAX 512     // XF records kept; higher XF indexes take XF 0
#define XL_FONTMAX 256   // FONT records kept
// Rows a sheet of BIFF2 to BIFF5 holds; a cell record past them belongs to no sheet Excel wrote
// (a damaged one would have every row before it filled out with empty cells).
#define XL_ROWS 16384
#define XL_CHARTSTEP 128 // the embedded-chart table grows by this many positions
#define XL_NAMEMAX 31    // characters of a sheet name
#define XL_FIRSTPIECE 80 // characters of a text cell's first piece
#define XL_PIECE 128     // characters of each further piece

// The restart state, saved at every chunk boundary: where the reader stands and the whole walk.
#pragma pack(push, 1)
typedef struct tagXLSAVE {
    DWORD position;  // reader position: file offset of the next byte
    WORD rec_type;   // the record being read
    WORD rec_left;   // its bytes not read yet
    WORD row, col;   // the walk's position
    WORD sheet_kind; // the current sheet's BOF kind
    WORD sheet;      // its 1-based index among the BOUNDSHEET records
    WORD last_col;   // the DIMENSIONS last column
    WORD pend_type;  // the pending cell record's type, row and column
    WORD pend_row;
    WORD pend_col;
    WORD walk;        // XLW_
    WORD cache_key;   // the format cache of the last cell: XF index or level-2 attribute key
    WORD cache_attr;  // attribute bits
    WORD cache_align; // alignment code
    WORD cache_format;
    WORD mulrk_count; // values of the pending MULRK and the next one's index
    WORD mulrk_index;
    WORD chart_next;  // the next embedded chart, the embedded charts found, and whether the
    WORD chart_count; // section read is one
    WORD in_chart;
    WORD skip_chart;  // an OBJ marked the next chart substream as one to pass over
    DWORD first_cell; // position of the current sheet's first cell record
} XLSAVE;
#pragma pack(pop)

// The filter state: the restart state, then what Open and the sheet selection rebuild.
typedef struct tagXLSTATE {
    XLSAVE s;
    WORD level;
    WORD a1; // column names as letters
    WORD def_width;
    DWORD colrec_pos; // the first COLWIDTH or COLINFO record of the sheet, 0 for none
    WORD colrec_type;
    DWORD first_boundsheet; // 0 for none
    WORD boundsheets;
    WORD dim_first_row, dim_last_row, dim_first_col;
    WORD has_index; // an INDEX record gave the sheet's rows
    WORD index_rows;
    // OLESIZE: seen, restricted to its range, the active sheet + 1, its rows and columns.
    WORD ole_seen, restricted, active_sheet;
    WORD ole_first_row, ole_last_row, ole_first_col, ole_last_col;
    char sheet_name[XL_NAMEMAX + 1];
    WORD date1904;
    IOOBJ io;     // the object read: the file or its "Book" stream
    IOOBJ stream; // the "Book" stream the filter opened, 0 for none
    // The record reader.
    DWORD buf_offset; // file offset of the buffer's first byte
    WORD buf_count;
    WORD cursor;
    BYTE buf[XL_BUFSIZE];
    WORD xf[XL_XFMAX]; // format index << 8 | alignment << 4 | font attribute bits
    WORD xf_count;
    BYTE font_attr[XL_FONTMAX];
    WORD font_count;
    HGLOBAL charts; // positions of the embedded charts' BOF headers
    WORD chart_capacity;
    BYTE text[XL_TEXTMAX]; // the text of a cell, or its 8-byte number
    SODATACELL cell;
} XLSTATE;

// ---- xl_reader.cpp ----
int xl_getc(XLSTATE* st);
DWORD xl_tell(XLSTATE* st);
void xl_seek(XLSTATE* st, DWORD pos);
WORD xl_header(XLSTATE* st);
void xl_back_header(XLSTATE* st);
BYTE xl_byte(XLSTATE* st);
WORD xl_word(XLSTATE* st);
DWORD xl_dword(XLSTATE* st);
WORD xl_read(XLSTATE* st, BYTE* out, WORD n);
void xl_skip_rest(XLSTATE* st);

// ---- xl_book.cpp: the workbook, its sheets and column information ----
bool xl_is_cell_record(WORD type);
SHORT xl_header_walk(XLSTATE* st);
bool xl_select_sheet(XLSTATE* st);
void xl_column_info(XLSTATE* st, VWSOBLOCK* so);
bool xl_add_chart(XLSTATE* st, DWORD pos);
DWORD xl_chart_pos(XLSTATE* st, WORD index);

// ---- xl_walk.cpp: the cell walk of a sheet ----
SHORT xl_read_sheet(XLSTATE* st, VWSOBLOCK* so);

// ---- xl_cells.cpp: one cell from its record ----
void xl_emit_cell(XLSTATE* st, VWSOBLOCK* so);
void xl_empty_cell(VWSOBLOCK* so);
void xl_getsoformat(XLSTATE* st, WORD index, SODATACELL* cell);

// ---- xl_chart.cpp: chart sections ----
void xl_chart_section(XLSTATE* st, VWSOBLOCK* so);
SHORT xl_read_chart(XLSTATE* st, VWSOBLOCK* so);
