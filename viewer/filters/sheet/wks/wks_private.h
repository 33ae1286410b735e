// What the files of the WKS family filter share: the record types it reads, the variant codes,
// its state (the restart state first), and the routines of the record reader, the page index,
// the cells and the formats.
#pragma once

#include <cstring>
#include <so_cell.h>
#include <vwshell.h>

// Variant codes, set by the first records.
#define WKS_LOTUS 1        // 1-2-3 Release 1 and 2, and the generic layout
#define WKS_SYMPHONY 2     // a Symphony window record was seen
#define WKS_WORKS 4        // Works for DOS (bit 2)
#define WKS_VPPLANNER 8    // VP-Planner
#define WKS_QUATTRO 16     // Quattro (DOS)
#define WKS_QUATTRO5 32    // Quattro Pro 5.0 notebooks with pages
#define WKS_FIELDS 0x80    // field names (Works for DOS databases)
#define WKS_WORKSDOS 0x84  // Works for DOS layout
#define WKS_WORKSWIN 1426  // Works for Windows

// Record types.
#define WKR_BOF 0
#define WKR_EOF 1
#define WKR_RANGE 6
#define WKR_WINDOW1 7
#define WKR_COLW1 8
#define WKR_WINTWO 9
#define WKR_COLW2 10
#define WKR_NAME 11
#define WKR_BLANK 12
#define WKR_INTEGER 13
#define WKR_NUMBER 14
#define WKR_LABEL 15
#define WKR_FORMULA 16
#define WKR_SYMWINDOW 50
#define WKR_STRING 51
#define WKR_SPLIT 95
#define WKR_COLW96 96
#define WKR_VPMARK 243
#define WKR_PAGEINDEX 201  // Quattro Pro 5.0: a record of the page index
#define WKR_PAGEENTRY 216  // Quattro Pro 5.0: a page of the page index
#define WKR_PAGENAME 222   // Quattro Pro 5.0: the page name
#define WKR_PAGEINDEXEND 232 // Quattro Pro 5.0: the end of the page index
#define WKR_PAGEWIDTH 226  // Quattro Pro 5.0: a column width
#define WKR_WORKSDOS 0x5420
#define WKR_WORKSVAR 0x5405
#define WKR_WORKSLICS 0x5425
#define WKR_WORKSEND 0x5417
#define WKR_WINWORKS1 0x00FF
#define WKR_WINWORKS2 0x54FF
#define WKR_WINSKIP 0x5464   // Works for Windows: two words whose sum is skipped
#define WKR_WINFORMAT 0x5456 // Works for Windows: the series of format records
#define WKR_WINSTYLE 0x545A  // Works for Windows: a cell style
#define WKR_WINNUMBER 0x545B // Works for Windows: a number cell
#define WKR_END 0xFFFF // the end of the data, as the record reader gives it

// Sizes.
#define WKS_COLUMNS SO_SHEETCOLUMNS // columns a page holds
#define WKS_TEXTMAX 260   // bytes of a label record's text kept
#define WKS_PIECE 128     // bytes of each piece of a text cell
#define WKS_FIELDNAME 16  // characters of a field name
#define WKS_PAGENAME 23   // characters of a page name
#define WKS_NONE 0xFFFFFFFFu
#define WKS_STYLESMAX 65536u // cell styles a style word can name
#define WKS_PAGEINDEXMAX 65536u // page-index records counted, at most

// A Works for Windows column-format entry, one per cell style.
typedef struct tagWKSCOLFORMAT {
    BYTE format; // the first data byte of the format record the style names, 0xFF for none
    BYTE align;  // label alignment code: 5 general, 2 centre, 1 right, 3 fill, 0 left
    BYTE type;   // format type (bits 0-4 of the style word)
    BYTE kind;   // format kind (bits 5-8)
} WKSCOLFORMAT;
static_assert(sizeof(WKSCOLFORMAT) == 4, "a column-format entry is 4 bytes");

// The restart state, saved at every chunk boundary.
#pragma pack(push, 1)
typedef struct tagWKSSAVE {
    DWORD position;   // reader position
    SHORT page;       // the current page
    SHORT next_page;  // the next page that holds cells, -1 for none
    WORD row, col;    // the walk's position
    WORD next_row;    // row and column of the next cell found
    WORD next_col;
    WORD last_row;    // the current page's last row and column
    WORD last_col;
    DWORD first_cell; // the first cell record of the current page
} WKSSAVE;
#pragma pack(pop)
static_assert(sizeof(WKSSAVE) == 24, "the restart state is 24 bytes");

typedef struct tagWKSSTATE {
    WKSSAVE s;
    VWBUFREADER* r;
    IOOBJ stream; // the "MN0" stream the filter opened, 0 for none
    WORD variant;
    BOOL lics;    // label bytes 0x80-0xFF through the LICS table
    BOOL quattro; // labels carry a length byte
    WORD col_mask, page_mask, page_shift;
    WORD def_width;
    BYTE def_format;
    BOOL sym_window;  // a Symphony window record was seen
    BOOL sym_nowidth; // ... of length 144: no type 8 widths
    DWORD width_pos;  // the first column-width record, WKS_NONE for none
    DWORD name_pos;   // the first field-name record, WKS_NONE for none
    DWORD pageindex_pos; // Quattro Pro 5.0: the first page-index record, WKS_NONE for none
    BOOL has_cells;
    char page_name[WKS_PAGENAME + 1]; // Quattro Pro 5.0's page name, empty for none
    SHORT high_page;      // the highest page announced
    SHORT index_page;     // the page whose column index is loaded, -1 for none
    // Per column of the loaded page: its first cell record and that record's row; the cursor of
    // the walk (position of the next cell record at or after the walk's row, and its row).
    DWORD index_pos[WKS_COLUMNS];
    WORD index_row[WKS_COLUMNS];
    DWORD cur_pos[WKS_COLUMNS];
    WORD cur_row[WKS_COLUMNS];
    // Whether the page's cells lie in row order in the file: then one cursor over them serves
    // (the restart state's position, and next_row and next_col its cell), from the page's first.
    BOOL row_order;
    DWORD seq_first;
    WORD seq_first_row, seq_first_col;
    BYTE text[WKS_TEXTMAX + 2];
    SODATACELL cell;
    // Works for Windows: the column-format block, an entry per cell style.
    HGLOBAL formats_handle;
    WKSCOLFORMAT* formats;
    DWORD format_count;
    // Quattro Pro 5.0: the page-index block, the position of each page-index record; the pages
    // (records 216) and the other records (201) it counts.
    HGLOBAL pageindex_handle;
    DWORD* pageindex;
    DWORD pageindex_pages, pageindex_others;
} WKSSTATE;

// One record header: its type and length, its start and where its data begins. A record that
// would run past the end of the file reads as the end of the data.
typedef struct tagWKSREC {
    WORD type;
    WORD len;
    DWORD start;
} WKSREC;

// The reader (wks_reader.cpp).
void wks_seek(WKSSTATE* st, DWORD pos);
DWORD wks_tell(WKSSTATE* st);
// Reads the next record header and opens the record as a window; type WKR_END at the end.
WKSREC wks_header(WKSSTATE* st);
// Goes to the end of the open record.
void wks_skip(WKSSTATE* st);
BYTE wks_byte(WKSSTATE* st);
WORD wks_word(WKSSTATE* st);
DWORD wks_dword(WKSSTATE* st);
// Whether a record type is a cell the page index counts.
bool wks_is_cell(const WKSSTATE* st, WORD type);
// Whether a record ends the cells of a page.
bool wks_is_end(const WKSSTATE* st, const WKSREC& h);
// The cell header of an open cell record: page, row and column, and its format byte (Lotus
// layout) or style word (Works for Windows and Quattro Pro 5.0).
void wks_cell_header(WKSSTATE* st, WORD* format, SHORT* page, WORD* row, WORD* col);
// Works for Windows: the column-format block (wks_winworks.cpp); VWERR_OK, VWERR_BADFORMAT
// without the format series or its styles, VWERR_NOMEMORY.
SHORT wks_column_formats(WKSSTATE* st);
// The display fields and label alignment of a Works for Windows cell of style word style;
// false when the style names no entry (the cell keeps its defaults).
bool wks_win_format(const WKSSTATE* st, WORD style, SODATACELL* c);
bool wks_win_align(const WKSSTATE* st, WORD style, WORD* align);

// The page index (wks_index.cpp): the column index and extent of a page, the cursors.
void wks_index_page(WKSSTATE* st, SHORT page);
void wks_reset_cursors(WKSSTATE* st);
// Whether column col holds a cell at row row of the current page; moves its cursor there and
// answers the position of the cell record.
bool wks_cell_at(WKSSTATE* st, WORD col, WORD row, DWORD* at);

// The cells (wks_cells.cpp).
void wks_emit_cell(WKSSTATE* st, VWSOBLOCK* so, DWORD at);
void wks_empty_cell(WKSSTATE* st, VWSOBLOCK* so);
// The display fields of a Lotus format byte.
void wks_format(const WKSSTATE* st, BYTE format, SODATACELL* c, bool integer);
// The code page 437 character of a LICS byte 0x80-0xFF (0xFF: dropped).
extern const BYTE WKSLICSTABLE[128];
