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
#define WPS_AUTOSCROLL 0x20
#define WPM_WORD 1
#define WPM_PRINTER 8
// Mouse flags: the left button went down, the right is down, a left or right double-click, the
// left button is held, and the left button is ignored until the right one is released.
#define WPMF_LDOWN 1
#define WPMF_RDOWN 2
#define WPMF_LDOUBLE 4
#define WPMF_RDOUBLE 8
#define WPMF_LHELD 0x10
#define WPMF_IGNORE 0x20
// Capture flags: the engine holds the mouse capture.
#define WPCAP_HELD 4

#define WPMODE_DRAFT 1
#define WPMODE_NORMAL 2
#define WPMODE_PREVIEW 3

// DEWPPOS: a character position: chunk, offset, line in the chunk, entry in the line.
typedef struct tagDEWPPOS {
    WORD chunk, offset, line, entry;
} DEWPPOS;

// The current-line cache: every character, tab, field, object and icon of one line with its
// offset in the chunk, its left edge in display pixels from the line's left edge (line and run x
// included, no scroll), its code and the annotation element at it; the final entry ends the line.
#define WP_CACHE_MAX 512
#define WPCODE_STRING 0x1000 // a localized string; 0x1008 to 0x100A page number, date, time
#define WPCODE_TAB 0x1001
#define WPCODE_LINEEND 0x2000  // the line goes on in the next: the position after its last run
#define WPCODE_BREAKEND 0x2001 // a break ends the line: the break's own position
#define WPCODE_ICON 0x4000
#define WPCODE_OBJECT 0x8000 // + the object's index
typedef struct tagDEWPENTRY {
    WORD offset;
    SHORT x;
    WORD code;
    SHORT anno; // -1 none
} DEWPENTRY;
typedef struct tagDEWPLINECACHE {
    SHORT chunk; // -1: nothing cached
    WORD line;
    WORD count;
    WORD flags; // the line's WPL_ flags
    DEWPENTRY e[WP_CACHE_MAX];
} DEWPLINECACHE;

// A match of the search text: its start and end (exclusive) offsets, the end in the next chunk
// when a match runs across the chunk boundary.
typedef struct tagDEWPMATCH {
    WORD start, end;
    WORD end_next;
} DEWPMATCH;

// The last search: the find record and the match table of one chunk.
typedef struct tagDEWPFIND {
    VWFINDREC rec;
    BOOL valid;
    WORD chunk;
    HGLOBAL table;
    WORD count;
    WORD cap;
} DEWPFIND;

// Annotation tracking while a line is laid out, drawn or measured.
typedef struct tagDEWPTRACK {
    VWANNOTRACKREC rec;
    BOOL on;      // the section has annotations: positions are tracked
    BOOL covered; // an annotation covers the position reached
} DEWPTRACK;
// The width of an annotation marker's icon, display pixels.
#define WP_ICON 32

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
    DEWPLINECACHE cache;
    DEWPFIND find;
    // What the scroll bars were last told (-1 nothing yet), and the vertical range in units.
    LONG vbar_shown[3], hbar_shown[3];
    LONG vrange;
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
LONG wp_next_chunk(LPDEWPBLOCK b, WORD chunk, BOOL read_ahead);
LONG wp_prev_chunk(LPDEWPBLOCK b, WORD chunk);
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
// The border under a printed table row whose next row (next, or null) is not printed under it.
void wp_row_border_below(LPDEWPBLOCK b, const DEWPLINE* l, const DEWPLINE* next, int x, int y);
WORD wp_draw_line(LPDEWPBLOCK b, WORD chunk, WORD line, int x, int y, WORD flags,
                  DEWPCELLCTX* cell);
void wp_measure_line(LPDEWPBLOCK b, WORD chunk, WORD line, DEWPLINECACHE* cache);
void wp_fill_bar(LPDEWPBLOCK b, int x, int y, int w, int h, COLORREF c);
BOOL wp_object_record(LPDEWPBLOCK b, DWORD index, LPBYTE out);
void wp_object_place(LPBYTE rec, LONG left, LONG top, LONG right, LONG bottom);

// ---- wp_lines.cpp: positions, the current-line cache and the steps between positions ----
#define WP_FARAWAY 0x7000L // the top of a line more than a window beyond the window
#define WP_FARSTEP 96      // room beyond the window that lines are still walked through
LONG wp_line_height(LPDEWPBLOCK b, WORD chunk, WORD line);
WORD wp_lines_of(LPDEWPBLOCK b, WORD chunk);
BOOL wp_line_next(LPDEWPBLOCK b, WORD* chunk, WORD* line, BOOL read_ahead);
BOOL wp_line_prev(LPDEWPBLOCK b, WORD* chunk, WORD* line);
const DEWPLINECACHE* wp_cache_line(LPDEWPBLOCK b, WORD chunk, WORD line);
void wp_resolve(LPDEWPBLOCK b, DEWPPOS* p);
void wp_set_entry(LPDEWPBLOCK b, DEWPPOS* p, WORD chunk, WORD line, WORD entry);
void wp_line_start(LPDEWPBLOCK b, DEWPPOS* p);
void wp_line_end(LPDEWPBLOCK b, DEWPPOS* p);
void wp_doc_start(LPDEWPBLOCK b, DEWPPOS* p);
void wp_doc_end(LPDEWPBLOCK b, DEWPPOS* p);
BOOL wp_next_char(LPDEWPBLOCK b, DEWPPOS* p);
BOOL wp_prev_char(LPDEWPBLOCK b, DEWPPOS* p);
BOOL wp_line_step(LPDEWPBLOCK b, DEWPPOS* p, BOOL down);
BOOL wp_word_step(LPDEWPBLOCK b, DEWPPOS* p, BOOL forward);
void wp_word_at(LPDEWPBLOCK b, const DEWPPOS* p, DEWPPOS* start, DEWPPOS* end);
int wp_compare(const DEWPPOS* a, const DEWPPOS* b);
SHORT wp_entry_x(LPDEWPBLOCK b, const DEWPPOS* p);
LONG wp_line_top(LPDEWPBLOCK b, WORD chunk, WORD line);
BOOL wp_pos_at_point(LPDEWPBLOCK b, int x, int y, DEWPPOS* out);
DWORD wp_to_position(LPDEWPBLOCK b, const DEWPPOS* p);
void wp_from_position(LPDEWPBLOCK b, DWORD pos, DEWPPOS* p);
void wp_window_up(LPDEWPBLOCK b, WORD* chunk, WORD* line, LONG height);
void wp_window_down(LPDEWPBLOCK b, WORD* chunk, WORD* line, LONG height);
void wp_read_all(LPDEWPBLOCK b);

// ---- wp_scroll.cpp: the scroll bars, scrolling and bringing a position into view ----
void wp_scroll_bars(LPDEWPBLOCK b);
void wp_vscroll(LPDEWPBLOCK b, WORD code, WORD pos);
void wp_hscroll(LPDEWPBLOCK b, WORD code, WORD pos);
void wp_show_position(LPDEWPBLOCK b, const DEWPPOS* p, DWORD flags);
void wp_lines_down(LPDEWPBLOCK b, int n);
void wp_lines_up(LPDEWPBLOCK b, int n);

// ---- wp_select.cpp: the selection, the caret, keys and the mouse ----
void wp_invert_range(LPDEWPBLOCK b, const DEWPPOS* a, const DEWPPOS* c);
void wp_invert_selection(LPDEWPBLOCK b, LONG top, LONG bottom);
void wp_caret_invert(LPDEWPBLOCK b);
void wp_caret_show(LPDEWPBLOCK b);
void wp_caret_hide(LPDEWPBLOCK b);
void wp_select(LPDEWPBLOCK b, const DEWPPOS* anchor, const DEWPPOS* caret);
void wp_report_anno(LPDEWPBLOCK b);
void wp_key(LPDEWPBLOCK b, WORD key, WORD keys);
void wp_mouse(LPDEWPBLOCK b, WORD msg, WORD keys, LPARAM point);
void wp_auto_scroll_tick(LPDEWPBLOCK b);
void wp_select_all(LPDEWPBLOCK b);
LONG_PTR wp_set_selection(LPDEWPBLOCK b, const VWSELECTREC* rec);
LONG_PTR wp_query_position(LPDEWPBLOCK b, VWQUERYPOS* rec);
LONG_PTR wp_goto_position(LPDEWPBLOCK b, const VWGOTOPOS* rec);

// ---- wp_find.cpp: the search text of a chunk, its match table and the find messages ----
LONG_PTR wp_find(LPDEWPBLOCK b, const VWFINDREC* rec);
LONG_PTR wp_find_next(LPDEWPBLOCK b, WORD direction);
void wp_find_free(LPDEWPBLOCK b);
WORD wp_chunk_text(LPCBYTE chunk, WORD len, LPBYTE text, LPWORD map, WORD room);

// ---- wp_annos.cpp: annotation tracking and the annotation messages ----
void wp_track_start(LPDEWPBLOCK b, DEWPTRACK* t, WORD chunk, WORD offset);
WORD wp_track(LPDEWPBLOCK b, DEWPTRACK* t, WORD chunk, WORD offset);
void wp_track_end(LPDEWPBLOCK b, DEWPTRACK* t);
SHORT wp_track_element(const DEWPTRACK* t);
LONG_PTR wp_anno_changed(LPDEWPBLOCK b, WORD type, const VWANNOREC* r, BOOL added);

// ---- wp_deproc.cpp ----
// The engine's procedure behind the shell's DEPROC: every message of a display block.
LONG_PTR wp_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block);
void wp_set_display_mode(LPDEWPBLOCK b);
void wp_resolve_all(LPDEWPBLOCK b);
