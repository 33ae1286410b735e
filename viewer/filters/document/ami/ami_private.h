// What the files of the Ami Pro filter share: the restart data, the style slots, page layouts and
// rulers, the frame and embedded-object indexes, the table work blocks, and the routines of the
// line and number reader, the open and the document reader.
#pragma once

#include <so_text.h>
#include <vwshell.h>

#define AMI_LINE 20      // characters of a line kept
#define AMI_STYLES 40    // style slots
#define AMI_STYLENAME 40 // characters of a style name kept
#define AMI_TAGNAME 38   // characters of a "[tag]" name line kept
#define AMI_LAYNAME 13   // characters of a layout name kept
#define AMI_FONTNAME 40  // characters of a font name kept
#define AMI_TABS 30      // tab stops of a ruler
#define AMI_SETS 15      // column sets of a ruler read
#define AMI_NUMLEN 10    // characters of a number
#define AMI_NOSTYLE 100  // no style slot
#define AMI_MISSES 64 // searches for styles a file lacks before names not held are sought no more
#define AMI_INDEXMAX 4096       // entries of the frame and embedded-object indexes
#define AMI_TABLECELLS 0x100000 // cells of the largest table the work blocks hold
#define AMI_MAXCOLS 255         // columns of a table
#define AMI_FRAMETABLE 0x100000 // frame flag: the frame holds a table
#define AMI_HEIGHT 24           // default character height, half points
#define AMI_FAMILY 0x1000       // the family and pitch word of a font named by a file

// Section names, by the number the lookup answers.
enum {
    AMI_TAG,
    AMI_FNT,
    AMI_ALGN,
    AMI_LAY,
    AMI_RGHT,
    AMI_LFT,
    AMI_TXT,
    AMI_ELAY,
    AMI_FRMLAY,
    AMI_NFMT,
    AMI_FRM,
    AMI_TBL,
    AMI_E,
    AMI_W,
    AMI_DATA,
    AMI_TBLE,
    AMI_EDOC,
    AMI_HRGHT,
    AMI_FRGHT,
    AMI_HLFT,
    AMI_FLFT,
    AMI_SPC,
    AMI_H,
    AMI_ISD,
    AMI_LANG,
    AMI_NOMATCH
};

// Pending-break states of the restart data.
#define AMI_PEND_NONE 0
#define AMI_PEND_ENDTABLE 1   // the table must be ended on the next entry
#define AMI_PEND_BEGINTABLE 2 // the table must be begun on the next entry
#define AMI_PEND_ROWBREAK 3   // the last cell of a row was ended; its row break is still owed

// Paragraph states during one read.
#define AMI_PARA_START 0
#define AMI_PARA_TAGGED 1
#define AMI_PARA_CODE 2
#define AMI_PARA_TEXT 4

// What a step of the reader tells the read loop.
#define AMI_GOON 0
#define AMI_STOP 1 // a break answered 1: the read returns 0
#define AMI_EOF 2  // the document text ended: the read returns -1

// Restart data: what a chunk needs to be read again from its start.
//   offset size meaning
//   0      4    reader position (generic Tell and Seek)
//   4      4    file position of the page layout in force (0 none)
//   8      4    file position of the ruler in force (0 none)
//   12     1    flags (0x10 a ruler has been read, 0x20 stopped inside a cell)
//   13     12   indents in force: first line, right, left (twips)
//   25     1    style slot whose properties were last emitted (100 none)
//   26     1    the paragraph style's ruler is still to be emitted
//   27     4    return position in the document text while a table is read (0 none)
//   31     1    pending break (AMI_PEND_)
//   32     6    current table frame, row, column
//   38     2    attribute bytes in force (AMIA_ bits)
//   40     2    character height in force, half points
//   42     40   font name in force, "" for the style's own
#pragma pack(push, 1)
typedef struct tagAMISAVE {
    DWORD pos;
    DWORD layout_at;
    DWORD ruler_at;
    BYTE flags;
    LONG first, right, left;
    BYTE style_done;
    BYTE style_pending;
    DWORD table_return;
    BYTE pending;
    WORD table_frame, row, col;
    BYTE attrs[2];
    WORD height;
    char font[AMI_FONTNAME];
} AMISAVE;
#pragma pack(pop)
static_assert(sizeof(AMISAVE) == 82, "the restart data is 82 bytes");

#define AMIF_RULER 0x10
#define AMIF_INCELL 0x20 // the read stopped at a paragraph end inside a cell: it resumes there

// Attribute bits of the first byte, and of the second.
#define AMIA_CAPS 0x01
#define AMIA_BOLD 0x02
#define AMIA_UNDERLINE 0x04
#define AMIA_WUNDERLINE 0x08
#define AMIA_DUNDERLINE 0x10
#define AMIA_ITALIC 0x20
#define AMIA_STRIKE 0x40
#define AMIA_SMALLCAPS 0x80
#define AMIA_SUB 0x01
#define AMIA_SUPER 0x02

// Line spacing {kind, spacing, before, after}.
typedef struct tagAMISPACING {
    WORD kind;
    LONG spacing, before, after;
} AMISPACING;

// A ruler: margins of its first column set and its tab stops as the file gives them.
typedef struct tagAMIRULER {
    LONG left, width;
    WORD count;
    WORD kind[AMI_TABS];
    LONG pos[AMI_TABS];
} AMIRULER;

// A style slot.
typedef struct tagAMISTYLE {
    char name[AMI_STYLENAME + 1];
    BYTE attrs[2];
    WORD height;
    char font[AMI_FONTNAME];
    WORD align;
    LONG first, left, right;
    AMISPACING spacing;
    DWORD ruler_at; // 0: the page layout's ruler
    // Number settings of table cells: kind (1 plain, 2 text, 3 currency, 4 percent), flags
    // (0x01 currency in front, 0x20 sign behind, 0x40 negatives in parentheses), currency.
    WORD num_kind, num_flags;
    BYTE currency;
} AMISTYLE;

// A frame of the frame index.
typedef struct tagAMIFRAME {
    DWORD flags;
    WORD width, height; // twips
    DWORD def_at;       // after its "[frm]" line
    DWORD table_at;     // after its "[tbl]" line, 0 none
    DWORD data_at;      // its embedded object's entry line, 0 none
    WORD border;        // width of its lines, twips
} AMIFRAME;

// An entry of the embedded-object index.
typedef struct tagAMIOBJECT {
    WORD number;
    DWORD pos;
} AMIOBJECT;

// A growable index of fixed-size entries in a global block.
typedef struct tagAMIINDEX {
    HGLOBAL handle;
    BYTE* mem;
    BOOL alloc;
    WORD count, room;
} AMIINDEX;

// Table work blocks: per row, per column, per cell.
typedef struct tagAMIROW {
    WORD height, gap, flags;
} AMIROW;
typedef struct tagAMICELL {
    DWORD text_at; // 0 empty or covered
    BYTE merge, shading;
    WORD flags, borders;
} AMICELL;

typedef struct tagAMISTATE {
    AMISAVE save;
    VWBUFREADER* reader;
    WORD variant;
    DWORD text_at;   // where the document text starts
    DWORD size;      // the file's size, VWREC_NONE unknown
    DWORD styles_at; // the first "[tag]" line, 0 none
    // Style slots and the two slots looked for.
    AMISTYLE style[AMI_STYLES];
    WORD styles;
    BYTE body, table_style;            // AMI_NOSTYLE: defaults
    WORD style_misses;                 // searches of the file for a style it does not hold
    char last_layout[AMI_LAYNAME + 1]; // the layout last looked for, and where it lies
    DWORD last_layout_at;
    BOOL layout_known;
    // The "Standard" page layout, and the layout and tabs in force in this read.
    AMIRULER standard, layout, tabs;
    AMIINDEX frames, objects;
    // The largest table counts and their blocks.
    WORD max_rows, max_cols;
    DWORD max_cells;
    AMIINDEX rows_block, cols_block, cells_block;
    // The table whose definition the blocks hold (0xFFFF none) and its counts.
    WORD loaded_frame, rows, cols;
    // Working state of one read.
    BYTE para; // AMI_PARA_
    BYTE slot; // the paragraph's style slot
    WORD align;
    BOOL align_by_code;
    AMISPACING spacing;
    BOOL cell_text; // the current cell has text
} AMISTATE;

// ---- ami_lines.cpp ----
int ami_peek(VWBUFREADER* r);
BOOL ami_line(VWBUFREADER* r, char* out);
int ami_lookup(const char* line);
void ami_skip_to_bracket(VWBUFREADER* r);
void ami_skip_line(VWBUFREADER* r);
LONG ami_number(VWBUFREADER* r, BOOL* more);
int ami_escaped_char(VWBUFREADER* r);
void ami_skip_codes(VWBUFREADER* r, WORD levels);
void ami_tag_name(VWBUFREADER* r, char* out);
void ami_default_layout(AMIRULER* l);
void ami_read_ruler(VWBUFREADER* r, AMIRULER* out);
BOOL ami_read_layout(VWBUFREADER* r, AMIRULER* out);
void ami_put_ruler(const VWSOBLOCK* so, const AMIRULER* l);
void* ami_index_add(AMIINDEX* x, WORD size);
void* ami_index_at(const AMIINDEX* x, WORD size, DWORD i);
BOOL ami_block(AMIINDEX* x, DWORD bytes);
void ami_index_free(AMIINDEX* x);

// ---- ami_open.cpp ----
void ami_style_defaults(AMISTYLE* s);
const AMISTYLE* ami_style(const AMISTATE* st, BYTE slot);
BYTE ami_find_style(AMISTATE* st, const char* name);
DWORD ami_find_layout(AMISTATE* st, const char* name);

// ---- ami_table.cpp ----
int ami_table_begin(AMISTATE* st, VWSOBLOCK* so, WORD frame);
int ami_table_walk(AMISTATE* st, VWSOBLOCK* so);
int ami_table_end(AMISTATE* st, VWSOBLOCK* so);
int ami_cell_end(AMISTATE* st, VWSOBLOCK* so);
BOOL ami_table_load(AMISTATE* st, WORD frame);
void ami_cell_number(AMISTATE* st, VWSOBLOCK* so, int first);

// ---- ami_read.cpp ----
SHORT ami_read(VWHFILE hFile, void* state);
void ami_attrs_off(AMISTATE* st, VWSOBLOCK* so);
void ami_apply_style(AMISTATE* st, VWSOBLOCK* so);
