// What the files of the RTF filter share: the properties of one group level, the save data with
// the group stack, the working state after it (row definition, cell definitions, picture sizes,
// tokenizer buffers) and the routines the reader, the control words and the groups share.
#pragma once

#include <cstddef>
#include <so_text.h>
#include <vwshell.h>

#define RTF_LEVELS 5
#define RTF_TABS 10
#define RTF_CELLS 50
#define RTF_NAMEMAX 50
#define RTF_WORDMAX 10
#define RTF_PARAMMAX 7

// Attribute bits of a level: byte A and byte B.
#define RTFA_BOLD 0x01
#define RTFA_CAPS 0x02
#define RTFA_UL 0x04
#define RTFA_ULW 0x08
#define RTFA_ULD 0x10
#define RTFA_ULDB 0x20
#define RTFA_ITALIC 0x40
#define RTFA_HIDDEN 0x80
#define RTFB_STRIKE 0x01
#define RTFB_SHADOW 0x02
#define RTFB_OUTLINE 0x04
#define RTFB_SCAPS 0x08
#define RTFB_SUB 0x10
#define RTFB_SUPER 0x20
#define RTFB_PLAINMASK 0x3F // bits 6 and 7 stay under plain

// Leaders of a tab kind byte (its top two bits).
#define RTFLEADER_NONE 0
#define RTFLEADER_DOTS 1
#define RTFLEADER_HYPHENS 2
#define RTFLEADER_UNDERLINE 3

// Table and object flags of the save data.
#define RTFF_TABLEOPEN 0x08 // a table's begin is sent and its end is not
#define RTFF_INTABLE 0x10
#define RTFF_ROWENDED 0x20
#define RTFF_PICTURE 0x40

// The save data and what it holds are packed: it is kept byte for byte beside each chunk.
#pragma pack(push, 1)

// A border of a cell being defined.
typedef struct tagRTFBORDER {
    BYTE style;
    BYTE unused;
    BYTE width; // twips
} RTFBORDER;

// A cell of the row being defined.
typedef struct tagRTFCELLDEF {
    WORD right; // right edge, twips
    BYTE first_merged, merged;
    RTFBORDER borders[4]; // left, right, top, bottom
    BYTE shading;
} RTFCELLDEF;

// The properties of one group level, character and paragraph state together (80 bytes).
typedef struct tagRTFGROUPPROPS {
    LONG left, right, first; // indents, twips
    LONG spacing;            // line spacing, twips; negative means exactly
    WORD before, after;      // space before and after, twips
    LONG tab_pos[RTF_TABS];
    BYTE tab_kind[RTF_TABS]; // low 6 bits kind, top 2 bits leader
    BYTE tab_count;
    BYTE align; // 1 left, 2 right, 3 centre, 4 justified
    WORD font;
    WORD size; // half points
    WORD colour;
    BYTE attr_a, attr_b;
} RTFGROUPPROPS;

// The restart state: the reader position, the group stack, the table and picture flags, the page
// margins, the picture and the row definition.
typedef struct tagRTFSAVE {
    DWORD position;
    RTFGROUPPROPS levels[RTF_LEVELS];
    SHORT depth;   // index of the current level, 0-4
    BYTE overflow; // groups opened while the stack was full
    BYTE columns;
    BYTE reserved1;
    DWORD pict_data; // 1 + the file offset where the picture's data begin, 0 before them
    BYTE object_level; // depth + overflow of the picture or object group
    BYTE reserved3;
    BYTE flags; // RTFF_*
    // The page margins, the row definition and the picture being read go with the restart state
    // too, so that a chunk rebuilt on its own starts with what its first build had in force, not
    // with the last values read: a chunk may start between a row's definition and its cells.
    LONG margin_left, margin_right;
    WORD pict_kind; // 1 picture, 2 metafile, 3 object, 4 device-independent bitmap, 0 none
    WORD pict_w, pict_h, pict_goal_w, pict_goal_h;
    LONG row_left;
    BYTE row_align;
    BYTE border_side;
    WORD gap;
    SHORT row_height;
    BYTE row_defined;
    BYTE cell_count; // 0-50
    BYTE cells_seen;
    RTFCELLDEF cells[RTF_CELLS];
} RTFSAVE;
#pragma pack(pop)
static_assert(sizeof(RTFGROUPPROPS) == 80, "a group level is 80 bytes");
static_assert(sizeof(RTFSAVE) == 1297, "the save data is 1297 bytes");

// The filter state: the save data, then the working state.
typedef struct tagRTFSTATE {
    RTFSAVE save;
    VWBUFREADER* reader;
    char name[RTF_NAMEMAX];
    char word[RTF_WORDMAX];   // the last control word, lower case
    char param[RTF_PARAMMAX]; // the text of its parameter, empty when it had none
    LONG value;               // the last parameter read
    BYTE tabs_changed;
    BYTE tab_kind, tab_leader; // of the next tx
    // The picture being read: its scaling in per cent and its crops in twips (left, top, right,
    // bottom). A picture's group never holds a chunk's start, so they need no restart state.
    WORD pict_scale_x, pict_scale_y;
    LONG pict_crop[4];
} RTFSTATE;

// The tokenizer's answers beyond the character values 1-255.
#define RTFCH_HARDSPACE 0x100
#define RTFCH_NBHYPHEN 0x101
#define RTFCH_NONE 0

// What a step of reading tells the read loop: go on, or return from the read with a result.
#define RTF_GOON 1

// ---- rtf_main.cpp ----
RTFGROUPPROPS* rtf_level(RTFSTATE* st);
void rtf_plain_level(RTFGROUPPROPS* p);
void rtf_emit_indents(RTFSTATE* st, VWSOBLOCK* so);
void rtf_emit_spacing(RTFSTATE* st, VWSOBLOCK* so);
void rtf_emit_attrs(VWSOBLOCK* so, const RTFGROUPPROPS* from, const RTFGROUPPROPS* to);
void rtf_table_end_pending(RTFSTATE* st, VWSOBLOCK* so);
void rtf_table_end(RTFSTATE* st, VWSOBLOCK* so);
int rtf_document_end(RTFSTATE* st, VWSOBLOCK* so);
int rtf_handle_byte(RTFSTATE* st, VWSOBLOCK* so, int c);

// ---- rtf_words.cpp ----
int rtf_tokenize(RTFSTATE* st);
int rtf_control_word(RTFSTATE* st, VWSOBLOCK* so, int* answer);

// ---- rtf_groups.cpp ----
void rtf_push(RTFSTATE* st);
int rtf_pop(RTFSTATE* st, VWSOBLOCK* so, BOOL emit);
int rtf_group_end(RTFSTATE* st, VWSOBLOCK* so);
void rtf_group_skip(RTFSTATE* st);
void rtf_skip_balanced(RTFSTATE* st);
void rtf_font_table(RTFSTATE* st, VWSOBLOCK* so);
void rtf_send_tabs(RTFSTATE* st, VWSOBLOCK* so);
void rtf_fresh_cell(RTFSTATE* st, BYTE index);
void rtf_row_format(RTFSTATE* st, VWSOBLOCK* so);
void rtf_graphic_object(RTFSTATE* st, VWSOBLOCK* so);
void rtf_picture_data(RTFSTATE* st);
