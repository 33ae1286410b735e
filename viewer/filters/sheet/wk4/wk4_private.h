// What the files of the 1-2-3 Release 3/4 filter share: the record types, the restart state and
// the section data, the filter state with its two read buffers, the row index and the column
// entries, and the routines of the reader, the header, the row index and the cells.
#pragma once

#include <cstddef>
#include <cstring>
#include <so_cell.h>
#include <so_vector.h>
#include <vwshell.h>

// Record types.
#define W4R_BOF 0
#define W4R_EOF 1
#define W4R_PASSWORD 2
#define W4R_LAYOUT 6
#define W4R_WIDTHS 7
#define W4R_CHART10 10
#define W4R_CHART 17
#define W4R_CHART18 18
#define W4R_ROWFORMAT 19
#define W4R_ERROR20 20
#define W4R_ERROR21 21
#define W4R_LABEL 22
#define W4R_NUMBER 23
#define W4R_SMALL 24
#define W4R_FORMULA 25
#define W4R_TEXTRESULT 26
#define W4R_EXTENDED 27
#define W4R_DIMENSIONS 31
#define W4R_END (-1) // the end of the data, as the reader gives it

// Subtypes of the extended record.
#define W4X_STYLES 4070
#define W4X_FONT 4080
#define W4X_SHEETNAME 14000

// Sizes and limits.
#define WK4_SHEETS 256
#define WK4_COLUMNS SO_SHEETCOLUMNS
#define WK4_BUFSIZE 512      // bytes of each of the two read buffers
#define WK4_TEXTMAX 512      // characters of a label kept
#define WK4_PIECE 128        // characters of each piece of a text cell
#define WK4_NAMEMAX 15       // characters of a sheet name kept
#define WK4_BLOCKROWS 64     // row-index entries of one user block
#define WK4_USERSIZE (WK4_BLOCKROWS * 4)
// Blocks of the row index the filter stores at most: 256 sheets of 8,192 rows, 1-2-3's own
// largest worksheet file. Rows past them take the sheet defaults.
#define WK4_MAXBLOCKS 32768
#define WK4_CHARTSTEP 128    // chart positions the chart list grows by
#define WK4_MAXCHARTS 0x7FFF
#define WK4_NONE 0xFFFFFFFFu
#define WK4_NOFORMAT 127
#define WK4_NOALIGN 4

// The restart state, saved at every chunk boundary (27 bytes).
#pragma pack(push, 1)
typedef struct tagWK4SAVE {
    DWORD position;  // file offset of the next record
    LONG abs_row;    // rows of all sheets counted one after another
    SHORT block;     // the row-index block held in the section data
    BYTE sect_type;  // SOSECT_SPREADSHEET or SOSECT_VECTOR
    WORD row, col;   // the walk's position
    WORD next_row;   // the next cell found
    WORD next_col;
    SHORT sheet;
    SHORT charts;    // charts in the file
    SHORT chart;     // the chart announced last
    SHORT phase;     // the chart drawing phase
} WK4SAVE;

// The section data: the row-index block held, the section name and the chart code's state.
#define WK4_SECTIONSIZE 6869
typedef struct tagWK4SECTION {
    DWORD index[WK4_BLOCKROWS];
    char name[WK4_NAMEMAX + 1];
    BYTE chart[WK4_SECTIONSIZE - WK4_USERSIZE - WK4_NAMEMAX - 1];
} WK4SECTION;
#pragma pack(pop)
static_assert(sizeof(WK4SAVE) == 27, "the restart state is 27 bytes");
static_assert(sizeof(WK4SECTION) == WK4_SECTIONSIZE, "the section data is 6869 bytes");

// A read buffer: its file offset and the bytes it holds.
typedef struct tagWK4BUF {
    DWORD base;
    WORD count;
    BOOL valid;
    BYTE data[WK4_BUFSIZE];
} WK4BUF;

// One column entry of the row format in force.
typedef struct tagWK4COLFORMAT {
    BYTE format, align, style_flag, attr;
} WK4COLFORMAT;

typedef struct tagWK4STATE {
    WK4SAVE s;
    WK4SECTION sect;
    // The reader: the buffer of the header area (0) and of the cell area (1).
    IOOBJ io;
    WK4BUF buf[2];
    WORD cur;  // the buffer read from
    WORD used; // bytes of it consumed
    // Record 0.
    WORD last_row;
    WORD last_sheet;
    WORD last_col;
    BYTE group;
    BOOL one_format;
    BOOL wk4_mode;
    // Per sheet.
    WORD sheet_last_row[WK4_SHEETS];
    BYTE sheet_last_col[WK4_SHEETS];
    BYTE sheet_width[WK4_SHEETS];
    BYTE sheet_format[WK4_SHEETS];
    LONG sheet_base[WK4_SHEETS + 1]; // absolute row of each sheet's row 0
    BOOL has_dims;
    BOOL has_rowfmt;
    DWORD widths_pos;  // first record 7
    DWORD chartdata_pos; // first record 10, 18 or 27
    DWORD rowfmt_pos;  // first record 19
    DWORD first_cell;  // first cell record, WK4_NONE before the header is read
    SHORT high_sheet;  // the highest sheet announced
    // Styles: alignment and attributes by style number, attributes by font number.
    BYTE style_align[256];
    BYTE style_attr[256];
    BYTE font_attr[256];
    // The row index: its build state, the blocks stored, a scratch block of stored entries.
    BOOL index_built;
    LONG rows_indexed;
    LONG blocks_stored;
    BOOL held_valid;   // the section data holds block s.block
    DWORD building[WK4_BLOCKROWS];
    DWORD scratch[WK4_BLOCKROWS];
    LONG scratch_block; // -1 for none
    // The column entries in force and the row-format record they came from.
    WK4COLFORMAT cols[WK4_COLUMNS];
    DWORD loaded_pos;
    // The chart-position list: a global block of dwords, locked while the file is open.
    HGLOBAL charts_handle;
    DWORD* charts_ptr;
    WORD charts_cap;
    BYTE text[WK4_TEXTMAX + 1];
    SODATACELL cell;
} WK4STATE;

// A record header: type (W4R_END at the end of the data), data length, the header's offset.
typedef struct tagWK4REC {
    SHORT type;
    WORD len;
    DWORD start;
} WK4REC;

// The reader (wk4_reader.cpp).
SHORT wk4_seek(WK4STATE* st, DWORD pos);
DWORD wk4_tell(const WK4STATE* st);
int wk4_byte(WK4STATE* st);
WORD wk4_word(WK4STATE* st);
WK4REC wk4_header(WK4STATE* st);
// Reading goes on past the record (at its end).
void wk4_skip(WK4STATE* st, const WK4REC& h);
// Skips n bytes.
void wk4_pass(WK4STATE* st, WORD n);

// The header (wk4_header.cpp): the scan of the records before the first cell, the sheet name,
// the column widths, the row index and the column entries of a row.
SHORT wk4_scan(WK4STATE* st);
void wk4_sheet_name(WK4STATE* st, SHORT sheet, char* name);
void wk4_sheet_widths(WK4STATE* st, SHORT sheet, BYTE* width);
WORD wk4_sheet_last_row(const WK4STATE* st, WORD sheet);
WORD wk4_sheet_last_col(const WK4STATE* st, WORD sheet);
void wk4_build_index(WK4STATE* st, VWSOBLOCK* so);
// Brings the block of the row index into the section data (when stored); FALSE when it is not.
BOOL wk4_fetch_block(WK4STATE* st, VWSOBLOCK* so, LONG block);
void wk4_load_row(WK4STATE* st, VWSOBLOCK* so);

// The cells (wk4_cells.cpp).
// Reads the cell record at the reading position for the current position and emits it.
void wk4_cell(WK4STATE* st, VWSOBLOCK* so);
void wk4_empty_cell(WK4STATE* st, VWSOBLOCK* so);
// The conversion of the label bytes of group 1 (all 256) to Windows ANSI.
extern const BYTE WK4GROUPTABLE[256];
// Group 2's bytes 0x80-0xFF.
extern const BYTE WK4GROUP2TABLE[128];
