// What the files of the Word 6/7 filter share: the 21-byte restart data, the character and
// paragraph records the property engine builds, the table row being defined, the picture
// descriptor, the style index and cache, the piece table, and the routines the opening, the
// styles, the property engine and the reader share.
#pragma once

#include <so_text.h>
#include <vwshell.h>

#define W6_TABS 64        // tab stops a paragraph holds
#define W6_CELLS 64       // cells a table row holds
#define W6_SHADES 32      // cells whose shading a row takes
#define W6_STYLECACHE 40  // resolved styles kept at once
#define W6_NOSTYLE 4095   // style index "none"
#define W6_GROUPMAX 6732  // bytes of one property group held for the interpreter
#define W6_INSTR 70       // characters of a field instruction kept
#define W6_NAMEMAX 70     // characters of a font or linked-file name kept
#define W6_PAGE 512       // a formatted disk page
#define W6_MAXPIECES 5461 // pieces a 16-bit piece-table length can describe

#pragma pack(push, 1)
typedef struct tagW6SAVE {
    DWORD window_fc;  // file offset of the next text byte
    DWORD piece_cp;   // character position where the current piece starts
    WORD para_page;   // bin-table entry of the paragraph page in use (Tell)
    WORD char_page;   // bin-table entry of the character page in use (Tell)
    WORD piece_base;  // index of the current piece
    WORD section;     // index of the current section
    BYTE window_off;  // bytes of the window consumed (always 0 at a stop)
    BYTE props_done;  // 1 once the document properties went out
    BYTE table_flags; // bit 0 inside a table, bit 1 a row end is being emitted
    WORD reserved;
} W6SAVE;
#pragma pack(pop)
static_assert(sizeof(W6SAVE) == 21, "the restart data is 21 bytes");

#define W6TF_INTABLE 0x01
#define W6TF_ROWEND 0x02

// Character properties.
#define W6A_ISS 0x03 // flags A: 1 superscript, 2 subscript
#define W6A_ULSHIFT 2
#define W6A_UL 0x1C
#define W6A_OBJ 0x20
#define W6A_OLE 0x40
#define W6A_DATA 0x80
#define W6B_BOLD 0x01
#define W6B_CAPS 0x02
#define W6B_ITALIC 0x04
#define W6B_HIDDEN 0x08
#define W6B_STRIKE 0x10
#define W6B_SHADOW 0x20
#define W6B_SPECIAL 0x40
#define W6B_OUTLINE 0x80
#define W6C_SCAPS 0x01
#define W6C_SUBPOS 0x02
#define W6C_SUPERPOS 0x04

typedef struct tagW6CHP {
    WORD istd, lid, ftc, hps, reserved;
    BYTE ico, a, b, c;
    WORD sym_font;
    BYTE sym_char;
} W6CHP;

typedef struct tagW6TAB {
    SHORT pos;
    BYTE desc; // bits 0-2 kind, 3-5 leader
} W6TAB;

typedef struct tagW6PAP {
    WORD istd;
    SHORT dyaLine, fMultLinespace, dyaBefore, dyaAfter, dxaLeft, dxaLeft1, dxaRight;
    WORD borders[4]; // top, left, right, bottom (kept only)
    BYTE jc, fInTable, fTtp, tab_count;
    W6TAB tabs[W6_TABS];
} W6PAP;

// The table row being defined.
typedef struct tagW6CELLDEF {
    BYTE first_merged, merged;
    WORD shading;
    WORD top, left, bottom, right;
    SHORT width;
} W6CELLDEF;

typedef struct tagW6ROW {
    WORD align;
    SHORT left, gap, height;
    BYTE first_row;
    WORD borders[6]; // top, left, bottom, right, inside horizontal, inside vertical
    BYTE cells;
    W6CELLDEF cell[W6_CELLS];
} W6ROW;

// The picture of a special character.
typedef struct tagW6PIC {
    DWORD location;
    DWORD total;
    WORD header, mm;
    SHORT ext_x, ext_y, goal_x, goal_y;
    SHORT scale_x, scale_y;
    SHORT crop[4]; // left, top, right, bottom
    BYTE border_kind;
    WORD border[4];
    char link[W6_NAMEMAX + 1];
} W6PIC;

// A resolved style in a cache slot.
typedef struct tagW6STYLE {
    W6CHP chp;
    W6PAP pap;
    WORD istd; // W6_NOSTYLE: free
} W6STYLE;

// The style index: where each descriptor lies and what its first two words say.
typedef struct tagW6STDINDEX {
    DWORD offset; // from fcStshf; 0 empty slot
    WORD slot;    // cache slot, W6_STYLECACHE when not cached
    WORD w0, w1;
} W6STDINDEX;

typedef struct tagW6PIECE {
    DWORD cp, fc;
    WORD prm;
} W6PIECE;

// A run of a formatted disk page: its file range and its property block.
typedef struct tagW6RUN {
    WORD entry; // bin-table entry of its page, 0xFFFF none
    DWORD start, end;
    BYTE block[W6_PAGE];
    WORD len; // 0: no properties
    // The page last read and the range of its bin-table entry, so that the runs of one page are
    // found without reading the table again.
    DWORD page_entry; // W6_NOPAGE: none
    DWORD page_lo, page_hi;
    BOOL page_ok; // the page was read whole
    BYTE page[W6_PAGE];
} W6RUN;
#define W6_NOPAGE 0xFFFFFFFFu

// A bin table: where its offsets and page numbers lie.
typedef struct tagW6BIN {
    DWORD at;
    DWORD count;
} W6BIN;

// Field state.
typedef struct tagW6FIELD {
    BYTE nesting, sep, inside;
    BYTE instr_len;
    char instr[W6_INSTR + 1];
} W6FIELD;

typedef struct tagW6STATE {
    W6SAVE save;
    IOOBJ io;    // the document stream
    IOOBJ root;  // the compound file, or null
    BOOL own_io; // the filter opened the document stream
    VWBUFREADER* r;
    BOOL windows; // made under Windows (envr 0)
    WORD nfib;
    DWORD fcMin, ccpText;
    // The stories after the main text: their lengths (footnotes, headers and footers, macros,
    // annotations) and the tables that split the footnotes, headers and annotations into entries.
    DWORD ccpFtn, ccpHdd, ccpMcr, ccpAtn;
    W6BIN ftn_plc, hdd_plc, atn_plc;
    BOOL one_piece; // the text lies whole from fcMin on
    DWORD fcStshf, lcbStshf, fcFonts, lcbFonts, fcAssoc, lcbAssoc, fcClx, lcbClx;
    SHORT default_tab;
    W6BIN chp_bin, pap_bin, sed_bin;
    // Pieces: count, the main ones, and the recorded property groups of the CLX.
    HGLOBAL piece_h;
    BOOL piece_alloc;
    W6PIECE* pieces; // n + 1 entries, the last giving the end position only
    WORD piece_count, main_pieces;
    DWORD group_pos[32];
    WORD group_step, group_count;
    // Styles.
    WORD cstd;
    HGLOBAL index_h, cache_h;
    BOOL index_alloc, cache_alloc;
    W6STDINDEX* index;
    W6STYLE* cache;
    WORD cache_slots, next_slot;
    WORD resolving; // depth of style resolution under way
    // The property group buffer.
    HGLOBAL group_h;
    BOOL group_alloc;
    BYTE* group;
    WORD group_size;
    // Reading.
    WORD piece;        // current piece
    DWORD cp, fc;      // next character
    DWORD section_end; // cp where the current section ends
    W6RUN chp_run, pap_run;
    W6CHP chp, old_chp;
    W6PAP pap, old_pap;
    W6ROW row;
    W6PIC pic;
    W6FIELD field;
    LONG page_width, margin_left, margin_right;
} W6STATE;

// Where a group of sprms applies.
typedef struct tagW6CTX {
    W6STATE* st;
    W6CHP* chp;
    W6PAP* pap;
    W6ROW* row;       // null: row sprms do nothing
    W6PIC* pic;       // null: picture sprms do nothing
    LONG* section;    // page width, left, right margin; null: section sprms do nothing
    const W6CHP* ref; // what 128 and 129 of sprms 85-92 and the majority sprms refer to
} W6CTX;

// ---- w6_main.cpp ----
void w6_seek(W6STATE* st, DWORD fc);

// ---- w6_styles.cpp ----
void w6_default_chp(W6CHP* chp);
void w6_default_pap(W6PAP* pap);
BOOL w6_load_styles(W6STATE* st);
void w6_free_styles(W6STATE* st);
// The resolved style of an index; FALSE (and nothing stored) when it is not a valid style.
BOOL w6_style(W6STATE* st, WORD istd, W6STYLE* out);

// ---- w6_sprm.cpp ----
void w6_apply(W6CTX* ctx, const BYTE* p, DWORD len, BOOL style_first);
// Reads len bytes at a file offset into the group buffer and applies them.
void w6_apply_file(W6CTX* ctx, DWORD fc, DWORD len);
void w6_reset_row(W6ROW* row);

// ---- w6_notes.cpp ----
// The footnotes, headers and footers and annotations, each entry as a sub-document.
void w6_subdocs(W6STATE* st, VWSOBLOCK* so);

// ---- w6_emit.cpp ----
void w6_emit_chp(W6STATE* st, VWSOBLOCK* so, const W6CHP* o, const W6CHP* n, BOOL all);
void w6_emit_pap(W6STATE* st, VWSOBLOCK* so, const W6PAP* o, const W6PAP* n, BOOL all);
void w6_emit_row(W6STATE* st, VWSOBLOCK* so);
void w6_read_picture(W6STATE* st);
void w6_emit_picture(W6STATE* st, VWSOBLOCK* so);

// ---- w6_read.cpp ----
SHORT w6_read(VWHFILE hFile, void* state);
SHORT w6_tell(VWHFILE hFile, void* state);
SHORT w6_seek_saved(VWHFILE hFile, void* state);
