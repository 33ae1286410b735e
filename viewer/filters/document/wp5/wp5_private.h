// What the files of the WordPerfect 5 filter share: the restart data (1,454 bytes, kept beside
// every chunk), the filter state behind it (tab-stop table, sub-document copy, prefix tables),
// the character-set look-up and the routines the reader and the function codes share.
#pragma once

#include <cstddef>
#include <so_text.h>
#include <vwshell.h>
#include <wpword.h>

#define WP5_SAVESIZE 1454
#define WP5_TABS 40
#define WP5_CELLS 32
#define WP5_FONTNAME 49    // characters of a cleaned font name
#define WP5_FUNCMAX 1024   // bytes of a variable function kept for its handler; the rest is skipped
#define WP5_INDEXBLOCKS 64 // prefix index blocks followed at most

// Attribute set A (from attribute codes) and set B (from font changes).
#define WP5A_BOLD 0x01
#define WP5A_UNDERLINE 0x02
#define WP5A_DUNDERLINE 0x04
#define WP5A_ITALIC 0x08
#define WP5A_STRIKE 0x10
#define WP5A_SHADOW 0x20
#define WP5A_OUTLINE 0x40
#define WP5A_SUB 0x80
#define WP5B_SCAPS 0x01
#define WP5B_SUPER 0x02
#define WP5B_BOLD 0x04
#define WP5B_ITALIC 0x08
#define WP5B_SHADOW 0x10
#define WP5B_OUTLINE 0x20
#define WP5B_FONTSCAPS 0x40
// Size attributes.
#define WP5S_FINE 0x01
#define WP5S_SMALL 0x02
#define WP5S_LARGE 0x04
#define WP5S_VLARGE 0x08
#define WP5S_XLARGE 0x10

// Reading states.
#define WP5R_DOCUMENT 0
#define WP5R_SUBDOC 1
#define WP5R_INITIAL 2

// Pending-break flags.
#define WP5P_TABLEEND 1
#define WP5P_HARDPAGE 2
#define WP5P_SOFTPAGE 4

// What a step of reading tells the read loop: go on, or return from the read with a result.
#define WP5_GOON 1

#pragma pack(push, 1)
// A border record as the table keeps it: width (twips), 0, colour word, style.
typedef struct tagWP5BORDER {
    WORD width, zero, colour, style;
} WP5BORDER;

// A column of the table definition with the spans and borders of the current row (42 bytes).
typedef struct tagWP5CELL {
    WORD width;     // twips
    WORD attrs;     // column attributes (WordPerfect attribute bits)
    BYTE align;     // 0 left, 1 full, 2 centre, 3 right, 4 decimal
    BYTE col_span;  // columns the cell of this row covers (1 for none, 0 covered by another)
    BYTE row_span;  // rows it covers
    BYTE rows_left; // rows of an earlier row's span still to cover here
    BYTE merge;     // SOCELLF_ merge flags of this row
    BYTE reserved;
    WP5BORDER borders[4]; // left, right, top, bottom
} WP5CELL;

// The restart data, in the order the format reader keeps it.
typedef struct tagWP5SAVE {
    DWORD position;   // kept by the shell's Tell and Seek
    DWORD doc_offset; // the document area, while initial codes are read
    LONG right_margin, left_margin;
    BYTE spacing_mode; // SORULE_
    BYTE summary_pending;
    WORD box_border[2];
    WORD line_height; // twips
    WORD spacing;     // 1/256 lines
    LONG indent_base, first_indent, left_indent;
    WORD default_left; // 1440 until the first margin code
    LONG right_indent;
    DWORD subdoc_value;
    BYTE align, table_align, column, column_count, line_has_text, parallel, in_table, reading;
    BYTE decimal_char;
    WORD bytes_left;
    BYTE attr_a, attr_b, base_size, font_id, size_attrs, ul_spaces;
    WORD font_data[3];
    DWORD tabset_pos, column_pos;
    WORD top_margin;
    WORD tab_gen;
    BYTE pending;
    WORD shading;
    WORD rows, cell_count, row_span;
    LONG table_left;
    WP5CELL cells[WP5_CELLS];
    WORD row_height, height_mode, cell_gap, row_align, cell_attrs, cell_align;
    BYTE cell_index; // cells of the current row closed
    BYTE reserved2[WP5_SAVESIZE - 1453];
} WP5SAVE;
static_assert(sizeof(WP5CELL) == 42, "a cell record is 42 bytes");
static_assert(sizeof(WP5SAVE) == WP5_SAVESIZE, "the restart data is 1454 bytes");

// An entry of the box-name table: where a named box's data lie and the number its name holds.
typedef struct tagWP5BOXNAME {
    DWORD offset, length;
    WORD number; // WP5_NONUMBER when the name holds no digit
} WP5BOXNAME;
#pragma pack(pop)
static_assert(sizeof(WP5BOXNAME) == 10, "a box-name entry is 10 bytes");
#define WP5_NONUMBER 0xFFFF
#define WP5_BOXNAME 40    // bytes of a box-name record's name kept
#define WP5_NAMEDIGITS 20 // characters of a name searched for its number, and its longest number

// One tab stop of the table in memory.
typedef struct tagWP5TAB {
    WORD kind, decimal, leader;
    LONG pos; // twips from the left margin
} WP5TAB;

// The filter state: the restart data, then what lives beside it.
typedef struct tagWP5STATE {
    WP5SAVE save;
    VWBUFREADER* reader;
    WORD id;
    BOOL europa;
    int codepage; // the keyboard's, asked at open: the character tables are patched at look-up
    DWORD summary_offset, summary_length;
    DWORD index_seen[WP5_INDEXBLOCKS];
    // The tab stops read from the tab-set code at save.tabset_pos.
    WP5TAB tabs[WP5_TABS];
    WORD tab_count;
    // The restart data kept at a sub-document's start, put back at its end. Breaks inside a
    // sub-document never end a chunk (the chunker drops its content), so no restart point falls
    // inside one and the copy needs no place in the restart data.
    WP5SAVE outer;
    LONG hpos; // horizontal position, advanced 144 per character
    // The column's edges as indents from the margins (twips), read again from the column
    // definition the restart data names at the start of every read.
    LONG column_left, column_right;
    BYTE align_pending, tabs_emitted;
    BYTE para_align; // the paragraph's alignment under a centred or flush right line
    // The prefix tables of graphics and box names (global blocks, valid for every restart point):
    // graphic i lies from graphics[i] to graphics[i + 1].
    DWORD graphics_offset; // the graphics packet, 0 for none
    DWORD box_names_offset;
    BOOL has_graphics, has_box_names;
    HGLOBAL graphics_h, box_names_h;
    DWORD* graphics;
    WP5BOXNAME* box_names;
    BOOL graphics_alloc, box_names_alloc;
    WORD graphic_count, box_name_count;
    BYTE func[WP5_FUNCMAX]; // the data of the variable function being handled
    WORD func_len;          // bytes of it kept
    WORD func_size;         // its length word
} WP5STATE;

// A word and a byte of the function data kept; 0 past what was kept.
inline WORD wp5_w(const WP5STATE* st, WORD at) {
    return at + 2 <= st->func_len ? kv_get16(st->func + at) : 0;
}
inline BYTE wp5_b(const WP5STATE* st, WORD at) {
    return at < st->func_len ? st->func[at] : 0;
}
// WordPerfect units (1/1200 inch) as twips.
inline LONG wp5_twips(WORD wpu) {
    return (LONG)((DWORD)wpu * 6 / 5);
}

// ---- wp5_charmap.cpp ----
// The output byte of a WordPerfect character, or 0 when it has none; the code-page patches of
// the standard set apply for 1253 and 1254.
BYTE wp5_charmap(BYTE set, BYTE number, BOOL europa, int codepage);

// ---- wp5_main.cpp ----
void wp5_reset_format(WP5SAVE* s);
void wp5_summary(WP5STATE* st, VWSOBLOCK* so);
void wp5_border(WORD style, WP5BORDER* b);
SOBORDERREC wp5_border_rec(WORD style);
SOBORDERREC wp5_border_out(const WP5BORDER* b);

// ---- wp5_read.cpp ----
void wp5_emit_height(WP5STATE* st, VWSOBLOCK* so);
void wp5_emit_indents(WP5STATE* st, VWSOBLOCK* so);
void wp5_emit_spacing(WP5STATE* st, VWSOBLOCK* so);
void wp5_emit_tabs(WP5STATE* st, VWSOBLOCK* so);
void wp5_attr_emit(VWSOBLOCK* so, WORD attr, WORD on);
int wp5_hard_return(WP5STATE* st, VWSOBLOCK* so, BOOL moved);
void wp5_load_column(WP5STATE* st);
int wp5_break(VWSOBLOCK* so, WORD kind);
int wp5_end_of_file(WP5STATE* st, VWSOBLOCK* so);

// ---- wp5_boxes.cpp ----
void wp5_read_graphics(WP5STATE* st);
void wp5_read_box_names(WP5STATE* st);
void wp5_box(WP5STATE* st, VWSOBLOCK* so, int sub);
void wp5_line(WP5STATE* st, VWSOBLOCK* so);
SHORT wp5_close(VWHFILE hFile, void* state);

// ---- wp5_codes.cpp ----
int wp5_variable(WP5STATE* st, VWSOBLOCK* so, int code);
void wp5_read_tabset(WP5STATE* st, WORD size);
void wp5_load_function(WP5STATE* st, WORD size);
int wp5_table_cell_breaks(WP5STATE* st, VWSOBLOCK* so, WORD upto);
int wp5_table_end(WP5STATE* st, VWSOBLOCK* so, BOOL page);

// Emits the row format of the current table row and its cell records.
extern "C" W16EXPORT void GIVEROWINFORMATION(WP5STATE* st);
