// What the files of the WordPerfect 6 filter share: the restart data (1,842 bytes), the filter
// state behind it (the packet table, the function buffer), the character look-up with its
// fallback fonts, and the routines of the reader.
#pragma once

#include <so_text.h>
#include <vwshell.h>
#include <wpword.h>

#define WP6_SAVESIZE 1842
#define WP6_TABS 40
#define WP6_PACKET 15     // bytes of a WP6PACKETS entry
#define WP6_INDEXENTRY 14 // bytes of an index entry in the file
#define WP6_DESCRIPTOR 123
#define WP6_FONTNAME 50
#define WP6_BUFSIZE 512

// Attribute bits (save.attrs).
#define WP6A_BOLD 0x0001
#define WP6A_ITALIC 0x0002
#define WP6A_UNDERLINE 0x0004
#define WP6A_DUNDERLINE 0x0008
#define WP6A_STRIKE 0x0010
#define WP6A_SHADOW 0x0020
#define WP6A_OUTLINE 0x0040
#define WP6A_SUB 0x0080
#define WP6A_SUPER 0x0100
#define WP6A_SCAPS 0x0200
// Font flags: what the current font itself carries.
#define WP6F_BOLD 0x10
#define WP6F_SCAPS 0x08
#define WP6F_SHADOW 0x04
#define WP6F_OUTLINE 0x02
#define WP6F_ITALIC 0x01

// Pending-break flags: what follows the break a chunk ended at.
#define WP6P_TABLEEND 1 // the table ends after its last row
#define WP6P_HARDPAGE 2
#define WP6P_SOFTPAGE 4
#define WP6P_AFTERTABLE 8 // the paragraph after a table's end went out

#define WP6_CELLS 32      // columns a table definition keeps
#define WP6_NOTARGET 0xFF // no cell closing under way

#define WP6_GOON 1

#pragma pack(push, 1)
typedef struct tagWP6TAB {
    WORD kind, decimal, leader;
    LONG pos; // twips from the left edge of the page area
} WP6TAB;

// A border of a cell: width (twips) and style (SOBORDER_); WordPerfect's lines are black.
typedef struct tagWP6BORDER {
    WORD width;
    BYTE style, spare;
} WP6BORDER;

// A column of the table definition with the spans of the current row (27 bytes).
typedef struct tagWP6CELL {
    WORD width;     // twips
    BYTE flags;     // the column's flags as the definition gives them
    BYTE col_span;  // columns the cell of this row covers
    BYTE row_span;  // rows it covers
    BYTE rows_left; // rows of an earlier row's span still to cover here
    BYTE merge;     // SOCELLF_ merge flags of this row
    WP6BORDER borders[4]; // SOSIDE_ order
    BYTE reserved[4];
} WP6CELL;

typedef struct tagWP6SAVE {
    DWORD position; // file offset of the next unread byte
    DWORD tabset_pos;
    WORD tabset_size;
    BYTE pending;
    WORD line_height, spacing;
    BYTE spacing_mode;
    LONG space_after;
    WORD attrs;
    BYTE font_flags, ul_spaces;
    BYTE size_attr; // the active size attribute + 1, 0 none
    BYTE base_size;
    WORD font_id;
    BYTE align, saved_align;
    LONG page_width, left_margin, right_margin, indent_base, top_margin;
    LONG left, right, first;
    BYTE pending_tabs, line_has_text, indents_pending;
    BYTE decimal_char, leader_char;
    BYTE undo_depth;
    BYTE summary_pending;
    WORD default_left;
    // The table: 0 none, 1 its definition is being read, 2 begun.
    BYTE table, table_align;
    BYTE cell_count, cell_index; // columns; cells of the current row closed
    BYTE cell_target;            // the cell a closing under way stops before, WP6_NOTARGET none
    WORD rows;                   // rows begun
    LONG table_left;             // twips from the left margin
    WP6CELL cells[WP6_CELLS];
    BYTE reserved[WP6_SAVESIZE - 82 - WP6_CELLS * 27];
} WP6SAVE;
static_assert(sizeof(WP6CELL) == 27, "a cell record is 27 bytes");
#pragma pack(pop)
static_assert(sizeof(WP6SAVE) == WP6_SAVESIZE, "the restart data is 1842 bytes");

typedef struct tagWP6STATE {
    WP6SAVE save;
    VWBUFREADER* reader;
    WORD id;
    BOOL europa;
    // WP6PACKETS: per index entry {type, flags, spare, dword length, dword offset, word resolved
    // id, word resolved attributes}.
    HGLOBAL packets_h;
    BYTE* packets;
    BOOL packets_alloc;
    WORD packet_count;
    WORD summary_entry;
    WORD descriptors;
    // The buffer a whole function is read into; it grows for a larger function.
    HGLOBAL buf_h;
    BYTE* buf;
    BOOL buf_alloc;
    DWORD buf_size;
    WP6TAB tabs[WP6_TABS];
    WORD tab_count;
} WP6STATE;

// A variable-length function read whole: code, subfunction, size (the whole function), flags,
// the prefix words when flags bit 7 is set (their count first), a word giving the size of the
// data that follows, the data, then the size again and the code.
typedef struct tagWP6FUNC {
    BYTE code, sub, flags;
    WORD size;
    const BYTE* prefix; // prefix words
    BYTE prefixes;
    const BYTE* data;
    WORD data_len;
} WP6FUNC;
// The frame of a function of size bytes in a buffer (size checked to be at least 5).
WP6FUNC wp6_frame(const BYTE* buf, WORD size);
WORD wp6_fw(const WP6FUNC& f, WORD at);
BYTE wp6_fb(const WP6FUNC& f, WORD at);

// ---- wp6_charmap.cpp ----
BYTE wp6_charmap(BYTE set, BYTE number, BOOL europa);
void wp6_put_char(WP6STATE* st, VWSOBLOCK* so, BYTE set, BYTE number);

// ---- wp6_read.cpp ----
SHORT wp6_read(VWHFILE hFile, void* state);
void wp6_reset_format(WP6SAVE* s);
int wp6_break(WP6STATE* st, VWSOBLOCK* so, WORD kind, DWORD at);
void wp6_emit_tabs(WP6STATE* st, VWSOBLOCK* so);

// ---- wp6_table.cpp ----
void wp6_table_def(WP6STATE* st, const WP6FUNC& f);
void wp6_table_column(WP6STATE* st, const WP6FUNC& f);
void wp6_table_begin(WP6STATE* st, VWSOBLOCK* so);
// Cell, row and table-off codes; f is null for the one-byte forms. at and end: the function's
// first byte and the byte after it. WP6_GOON, or 0 when a break stopped the read.
int wp6_table_cell(WP6STATE* st, VWSOBLOCK* so, const WP6FUNC* f, DWORD at, DWORD end);
int wp6_table_row(WP6STATE* st, VWSOBLOCK* so, const WP6FUNC* f, DWORD at, DWORD end, BOOL page);
int wp6_table_off(WP6STATE* st, VWSOBLOCK* so, DWORD at, DWORD end);
// What a read starts with after a chunk ended inside or at the end of a table.
int wp6_table_resume(WP6STATE* st, VWSOBLOCK* so);
// Emits the row format of the current row and its cell records.
extern "C" W16EXPORT void GIVEROWINFORMATION(WP6STATE* st, BOOL last);
