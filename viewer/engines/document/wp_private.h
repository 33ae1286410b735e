// Internal declarations of the document engine KD89WP: the display block with the engine's own
// state after the common header, the layout records (paragraph states, lines, runs, layout slots,
// cell contexts) and the routines its files share.
#pragma once

#include <kvbytes.h>
#include <kvchtext.h>
#include <deshell.h>
#include <kvview.h>

typedef const BYTE* LPCBYTE;

// ---- layout records ----
#define WP_TABSTOPS 20
typedef struct tagDEWPTAB {
    WORD kind; // SOTAB_
    WORD decimal;
    WORD unused;
    LONG pos; // twips from the left margin
} DEWPTAB;

// A paragraph state: tab stops, indents, alignment and spacing, in twips.
typedef struct tagDEWPPARA {
    DEWPTAB tabs[WP_TABSTOPS];
    LONG left, right, first; // the first-line indent is measured from the margin
    LONG zero[2];
    WORD align; // SOALIGN_
    WORD rule;  // SORULE_
    LONG spacing, before, after;
} DEWPPARA;

// Style bits of a font request the engine keeps for itself: the text is drawn smaller and
// raised or lowered; the font cache is asked for the plain style at the smaller size.
#define WPSTYLE_SUB 0x100
#define WPSTYLE_SUPER 0x200
#define WPSTYLE_SCRIPT (WPSTYLE_SUB | WPSTYLE_SUPER)
#define WPSTYLE_HIDDEN 0x2000

#define WPL_FIRST 1
#define WPL_LAST 2
#define WPL_ROW 4
#define WPL_PAGEBREAK 8
#define WPL_YPAGE 0x10
#define WPL_YREL 0x20

// A line: its font at the start, where it starts, its measures and its runs.
typedef struct tagDEWPLINE {
    VWFONTREQ req;
    WORD start;
    WORD width; // where the text ends, from the line's indent, layout units
    WORD x;     // position of the line, layout units
    WORD y;
    WORD first_run, runs;
    WORD flags; // WPL_*
    DWORD carry;
    WORD para;
    WORD height, ascent;
    WORD row;
    DWORD table;
} DEWPLINE;

// A run: a piece of a line between tabs, or a cell of a table row.
typedef struct tagDEWPRUN {
    WORD start, end; // offsets in the chunk text, end exclusive
    WORD x;          // from the line's indent, layout units
    WORD leader;     // the leader character filling the gap before a tab's run; 0 none
} DEWPRUN;

// The state a table cell is measured or drawn from, and what it returns.
typedef struct tagDEWPCELLCTX {
    WORD start;
    DEWPPARA para;
    DEWPLINE line;
    DWORD table;
    WORD row, cell;
    WORD height; // returned: total height of the cell's lines
    WORD last_break;
} DEWPCELLCTX;

#define WPSLOT_CELL 1
#define WPSLOT_PRINTER 2

// A layout slot: one chunk (or one cell) laid out into three locked blocks.
typedef struct tagDEWPLAYOUT {
    SHORT chunk; // -1 = empty
    WORD key;    // a cell's start offset, 0 for a whole chunk
    HGLOBAL paras_mem, lines_mem, runs_mem;
    DEWPPARA* paras;
    DEWPLINE* lines;
    DEWPRUN* runs;
    WORD para_count, line_count, run_count;
    WORD para_cap, line_cap, run_cap;
    WORD kind;       // WPSLOT_*
    DEWPCELLCTX out; // for a cell: the state its layout ended in
} DEWPLAYOUT;

// A growable run block the line formatter writes into.
typedef struct tagDEWPRUNBLK {
    HGLOBAL* mem;
    DEWPRUN** runs;
    WORD* cap;
} DEWPRUNBLK;

#define WPS_SELECTION 1
#define WPS_COMPLETE 2
#define WPS_CARET 4
#define WPS_OPEN 8
#define WPS_NOFOCUS 0x10
#define WPM_PRINTER 8

#define WPMODE_DRAFT 1
#define WPMODE_NORMAL 2
#define WPMODE_PREVIEW 3

// DEWPPOS: a character position: chunk, offset, line in the chunk, entry in the line.
typedef struct tagDEWPPOS {
    WORD chunk, offset, line, entry;
} DEWPPOS;

// The engine's own state after the common header.
typedef struct tagDEWPSTATE {
    const DECHUNKS* ch; // the chunk access, where the shell puts it
    DESECINFO sec;
    BYTE state_flags; // WPS_*
    BYTE mode_flags;  // WPM_*
    BYTE mouse_flags;
    DEWPPOS top;
    WORD top_hidden;
    WORD hscroll;
    SHORT client_left, client_top;
    WORD first_chunk, last_chunk;
    WORD chunk_count;
    WORD doc_width;
    WORD client_w, client_h;
    COLORREF text_colour;
    HBRUSH grey;
    COLORREF back_colour;
    LONG layout_res, display_res;
    WORD font_kind;
    SHORT left_edge, right_edge;
    SHORT print_rect[4];
    WORD print_scale;
    DEWPLAYOUT slots[2];
    // Table cache: the row range and table of the last row-format lookup.
    DWORD tc_table;
    WORD tc_first_row, tc_rows;
    DWORD tc_offset;
    BOOL tc_valid;
    // The section's table blocks while a table is laid out or drawn.
    WORD tables_locked;
    LPBYTE tindex, rformats;
    DWORD tindex_size, rformats_size;
    DEWPPOS anchor, caret;
    DEWPPOS word_start, word_end;
    BYTE capture;
    DWORD display_mode;
    DWORD base_position;
    SHORT last_anno;
    WORD annos;
    WORD writer;
    WORD heights_cap;
    HGLOBAL heights;
    DWORD last_blink;
} DEWPSTATE;

typedef struct tagDEWPBLOCK {
    DEDISPLAYHDR hdr;
    DEWPSTATE st;
} DEWPBLOCK, *LPDEWPBLOCK;
DE_CHUNK_BLOCK(DEWPBLOCK, st.ch);

// The context of one pass of the line formatter over a chunk or a cell.
typedef struct tagDEWPCTX {
    LPDEWPBLOCK b;
    WORD chunk;
    LPCBYTE text;
    WORD len; // bytes of the chunk that may be read
    DEWPPARA* para;
    DEWPLINE* line;
    DEWPLINE* next;
    DEWPRUNBLK runs;
    WORD run_first; // index of the line's first run in the block
    WORD run_count;
    BOOL in_table;
    DWORD table;
    WORD row, cell;
    WORD last_break;
    const DEWPCELLCTX* cellctx; // the cell being measured, or null for a whole chunk
} DEWPCTX;

// ---- wp_tokens.cpp ----
WORD wp_token_length(LPCBYTE text, WORD len, WORD at);
WORD wp_char_height(LPCBYTE arg);
WORD wp_apply_attr(WORD attrs, BYTE code, BYTE on, BOOL exporting);
void wp_default_para(DEWPPARA* p);
void wp_read_tabs(DEWPPARA* p, LPCBYTE tok, WORD count);
BOOL wp_paras_equal(const DEWPPARA* a, const DEWPPARA* b);
LONG wp_twips(const DEWPBLOCK* b, LONG twips);
LONG wp_to_display(const DEWPBLOCK* b, LONG layout);
BOOL wp_font_by_id(LPDEWPBLOCK b, DWORD id, VWFONTREQ* req);
WORD wp_local_string(WORD id, LPSTR buf, WORD size);
LPVWFONTENTRY wp_get_font(LPDEWPBLOCK b, WORD kind, VWFONTREQ* req);
void wp_release_font(LPDEWPBLOCK b, LPVWFONTENTRY f);
LONG wp_script_rise(const VWFONTREQ* req, LONG res);
void wp_text_metrics(LPDEWPBLOCK b, WORD kind, const VWFONTREQ* req, LONG* ascent, LONG* descent);
BYTE wp_leader_char(WORD leader);
BOOL wp_read_prologue(DEWPCTX* c);

// ---- wp_layout.cpp ----
void wp_slots_free(LPDEWPBLOCK b);
void wp_mark_stale(LPDEWPBLOCK b, WORD first, WORD last);
void wp_mark_all_stale(LPDEWPBLOCK b);
DEWPLAYOUT* wp_get_layout(LPDEWPBLOCK b, WORD chunk, DEWPCELLCTX* cell);
WORD wp_count_lines(LPDEWPBLOCK b, WORD chunk, DEWPCELLCTX* cell, WORD* height);
WORD wp_line_count(LPDEWPBLOCK b, WORD chunk);
WORD wp_chunk_height(LPDEWPBLOCK b, WORD chunk);
void wp_start_font(LPDEWPBLOCK b, VWFONTREQ* req);
SHORT wp_next_chunk(LPDEWPBLOCK b, WORD chunk, BOOL read_ahead);
SHORT wp_prev_chunk(LPDEWPBLOCK b, WORD chunk);
LPBYTE wp_chunk_entry(LPDEWPBLOCK b, WORD chunk);
void wp_unlock_entry(LPDEWPBLOCK b);
DEWPRUN* wp_run_new(DEWPCTX* c);

// ---- wp_format.cpp ----
WORD wp_format_line(DEWPCTX* c);
void wp_finish_line(DEWPCTX* c, DEWPLINE* line, const DEWPPARA* p, BOOL in_table);

// ---- wp_table.cpp ----
void wp_lock_tables(LPDEWPBLOCK b);
void wp_unlock_tables(LPDEWPBLOCK b);
LPBYTE wp_row_format(LPDEWPBLOCK b, DWORD table, WORD row, BOOL* last);
WORD wp_thickest(LPCBYTE rf, int side);
void wp_cell_bounds(LPCBYTE rf, WORD cell, LONG* left, LONG* right);
WORD wp_cell_flags(LPCBYTE rf, WORD cell);
LONG wp_row_width(LPCBYTE rf);
WORD wp_format_row(DEWPCTX* c);

// ---- wp_draw.cpp ----
WORD wp_draw_line(LPDEWPBLOCK b, WORD chunk, WORD line, int x, int y, WORD flags,
                  DEWPCELLCTX* cell);
void wp_fill_bar(LPDEWPBLOCK b, int x, int y, int w, int h, COLORREF c);
BOOL wp_object_record(LPDEWPBLOCK b, DWORD index, LPBYTE out);

// ---- wp_deproc.cpp ----
// The engine's procedure behind the shell's DEPROC: every message of a display block.
LONG_PTR wp_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block);
void wp_set_display_mode(LPDEWPBLOCK b);
