// What the files of the sheet engine share: the display block with its state (grid metrics, the
// view, the selection and its range lists, the settings copied at open), the cell reference and
// the display text of a cell, and the routines each file gives the others.
#pragma once

#include <cstring>
#include <initializer_list>
#include <kvchcell.h>
#include <kvchunk.h>
#include <kvlocal.h>
#include <kvview.h>
#include <deshell.h>

// State flags.
#define SSS_COMPLETE 0x02   // the section is read to its end
#define SSS_AUTOSCROLL 0x08 // dragging scrolled the view: the idle tick drags again
#define SSS_OPEN 0x10       // the display is open
#define SSS_COLMAJOR 0x20   // cells run column by column
// Mouse flags.
#define SSM_LEFT 0x01
#define SSM_RIGHT 0x02
#define SSM_LEFTDBL 0x04
#define SSM_RIGHTDBL 0x08
#define SSM_TRACKING 0x10
#define SSM_IGNORE 0x20 // left presses are ignored while the right button is held
// Capture flags.
#define SSC_CAPTURE 0x04

// Selection modes.
#define SSSEL_CELLS 1
#define SSSEL_COLUMNS 2
#define SSSEL_ROWS 4
#define SSSEL_CROSS 8
#define SSSEL_ALL 16 // with SSSEL_CELLS: everything, chosen with the corner box

// Hit-test results of a client point.
#define SSHIT_CELL 0
#define SSHIT_COLHEAD 1
#define SSHIT_ROWHEAD 2
#define SSHIT_CORNER 4

// The ranges a list of chosen rows or columns holds at most.
#define SS_RANGES 20
// Columns a printed page holds at most.
#define SS_PAGECOLUMNS 50
// The lines of a cell's display text.
#define SS_TEXTMAX 256

// The localization strings the engine shows.
#define SSSTR_INVALIDDATE 260
#define SSSTR_INVALIDTIME 261
#define SSSTR_ERROR 262
#define SSSTR_TRUE 263
#define SSSTR_FALSE 264
#define SSSTR_BADTYPE 10506

// A range of chosen rows or columns, first <= last.
typedef struct tagDESSRANGE {
    DWORD first;
    DWORD last;
} DESSRANGE;

// A sorted list of disjoint ranges that never touch.
typedef struct tagDESSLIST {
    WORD count;
    WORD capacity;
    DESSRANGE r[SS_RANGES];
} DESSLIST;

// The page state of printing, kept by the view window between pages:
//   offset size meaning
//   0      2    band number, from 1
//   2      2    first column of the next page (output numbering)
//   4      2    last column to print
//   6      2    first column to print, where each band starts
//   8      4    first row of the next page
//   12     4    last row to print
#pragma pack(push, 1)
typedef struct tagDESSPAGESTATE {
    WORD band;
    WORD next_col;
    WORD last_col;
    WORD first_col;
    DWORD next_row;
    DWORD last_row;
} DESSPAGESTATE;
#pragma pack(pop)
static_assert(sizeof(DESSPAGESTATE) == 16, "the page state is 16 bytes");

// The engine's state, in the field order of the system's block; widths are native where the
// system's were too narrow (column offsets in 32 bits).
typedef struct tagDESSSTATE {
    const DECHUNKS* ch; // the chunk access, where the shell puts it
    DESECINFO sec;      // the section as last read
    HGLOBAL chunk_table;
    HGLOBAL info; // column or field table
    WORD first_chunk;
    WORD last_chunk;
    BYTE state_flags; // SSS_
    BYTE mouse;       // SSM_
    WORD row_height;
    WORD head_height;
    WORD head_width;
    RECT client;
    DWORD top_row;
    DWORD left_col;
    DWORD last_row; // rows known so far - 1
    DWORD last_col; // columns known so far - 1
    // The selection.
    WORD mode;
    DWORD anchor_row;
    DWORD anchor_col;
    DWORD ext_row;
    DWORD ext_col;
    DESSLIST cols;
    DESSLIST rows;
    HGLOBAL col_offsets; // a DWORD per column, and one behind the last: left edges from column 0
    DWORD col_count;     // columns the table holds
    DWORD date_base;
    WORD date_flag;
    BYTE find[92]; // the last find record
    WORD avg_width;
    HPEN print_pens[2]; // thick and thin, when printing draws lines with pens
    HPEN print_old_pen;
    WORD pattern_rect; // printing draws lines with DRAWPATTERNRECT
    WORD twips_per_pixel;
    HBRUSH grid_brush;
    WORD section_type;
    BYTE capture; // SSC_
    WORD printer_res;
    COLORREF text_colour;
    DWORD base_position;
    BYTE intl[32];
    BYTE day_names[224];
    BYTE month_names[416];
    DWORD units;
    // The chunk entries from the first on that were all complete when the section last grew, and
    // the largest last row (column) among them: a complete entry stays so, so growing looks only
    // at the entries behind them.
    DWORD grew_prefix;
    DWORD grew_most;
} DESSSTATE;

typedef struct tagDESSBLOCK {
    DEDISPLAYHDR hdr;
    DESSSTATE st;
} DESSBLOCK, *LPDESSBLOCK;
DE_CHUNK_BLOCK(DESSBLOCK, st.ch);

// Where a cell lies in the section's chunks.
typedef struct tagDESSCELLREF {
    BOOL found;    // the cell has a record
    HGLOBAL chunk; // its chunk, owned by the chunker's cache
    WORD record;   // offset of the cell's record
    WORD data;     // offset of its value
    WORD index;    // the chunk's index
} DESSCELLREF;

// Kinds of a display text.
#define SSTEXT_TEXT 1
#define SSTEXT_EMPTY 2
#define SSTEXT_VALUE 3
#define SSTEXT_ERROR 4

// The display text of a cell. A text cell's text lies in its locked chunk until ss_text_done.
typedef struct tagDESSCELLTEXT {
    char buf[SS_TEXTMAX];
    LPCSTR text;
    WORD len;
    WORD align; // SOCALIGN_
    WORD attr;  // SOCATTR_
    COLORREF colour;
    WORD kind; // SSTEXT_
    HGLOBAL locked;
} DESSCELLTEXT;

// ---- ss_cells.cpp: chunks, cells, positions ----
BOOL ss_read_section(LPDESSBLOCK b);
void ss_refresh_size(LPDESSBLOCK b);
LPBYTE ss_entry(LPDESSBLOCK b, WORD chunk);
void ss_entry_done(LPDESSBLOCK b);
BOOL ss_cell_ref(LPDESSBLOCK b, DWORD row, DWORD col, DESSCELLREF* ref);
BOOL ss_cell_position(LPDESSBLOCK b, DWORD row, DWORD col, BOOL end, DWORD* pos);
BOOL ss_position_cell(LPDESSBLOCK b, DWORD pos, DWORD* row, DWORD* col);
const BYTE* ss_info_entry(LPDESSBLOCK b, DWORD col);
void ss_info_done(LPDESSBLOCK b);
void ss_read_all(LPDESSBLOCK b);
LONG_PTR ss_query_position(LPDESSBLOCK b, LPBYTE rec);
LONG_PTR ss_goto_position(LPDESSBLOCK b, const BYTE* rec);

// ---- ss_value.cpp: cell values and number formats ----
double ss_read_value(const BYTE* v, WORD storage);
void ss_cell_text(LPDESSBLOCK b, const DESSCELLREF* ref, DWORD col, WORD width, BOOL heading,
                  DESSCELLTEXT* out);
void ss_text_done(DESSCELLTEXT* t);
WORD ss_format_number(LPDESSBLOCK b, double value, WORD display, WORD flags, WORD places,
                      WORD width, char* out, COLORREF* colour);
WORD ss_local_string(WORD id, LPSTR buf, WORD size);
// The heading of a column: its name from the column or field table.
WORD ss_column_name(LPDESSBLOCK b, DWORD col, char* out, WORD size);

// ---- ss_date.cpp: dates and times ----
WORD ss_format_date(LPDESSBLOCK b, double value, WORD display, WORD flags, WORD parts, WORD order,
                    char* out);
void ss_julian_date(LONG j, LONG* day, LONG* month, LONG* year);

// ---- ss_metrics.cpp: grid metrics and geometry ----
void ss_metrics(LPDESSBLOCK b);
void ss_free_offsets(LPDESSBLOCK b);
DWORD ss_col_offset(LPDESSBLOCK b, DWORD col);
WORD ss_col_width(LPDESSBLOCK b, DWORD col);
WORD ss_col_chars(LPDESSBLOCK b, DWORD col);
LONG ss_col_left(LPDESSBLOCK b, DWORD col);
LONG ss_row_top(LPDESSBLOCK b, DWORD row);
WORD ss_hit(LPDESSBLOCK b, int x, int y, DWORD* row, DWORD* col);
DWORD ss_visible_rows(LPDESSBLOCK b);
DWORD ss_rows_that_fit(LPDESSBLOCK b);
DWORD ss_cols_that_fit(LPDESSBLOCK b);
LPVWFONTENTRY ss_display_font(LPDESSBLOCK b, WORD style, VWFONTREQ* req);

// ---- ss_scroll.cpp: scrolling, keys and mouse ----
void ss_send_positions(LPDESSBLOCK b, BOOL vertical, BOOL horizontal);
void ss_send_pages(LPDESSBLOCK b);
void ss_set_top(LPDESSBLOCK b, DWORD row, BOOL repaint);
void ss_set_left(LPDESSBLOCK b, DWORD col, BOOL repaint);
void ss_line_down(LPDESSBLOCK b, DWORD n);
void ss_line_up(LPDESSBLOCK b, DWORD n);
void ss_line_right(LPDESSBLOCK b);
void ss_line_left(LPDESSBLOCK b);
void ss_scroll(LPDESSBLOCK b, BOOL vertical, WORD code, WORD pos);
void ss_key(LPDESSBLOCK b, WORD vk, WORD shift);
void ss_mouse(LPDESSBLOCK b, WORD msg, WORD keys, int x, int y);

// ---- ss_select.cpp: the selection ----
void ss_select_reset(LPDESSBLOCK b);
void ss_highlight(LPDESSBLOCK b);
void ss_select_at(LPDESSBLOCK b, int x, int y);
void ss_drag_to(LPDESSBLOCK b, int x, int y, BOOL add);
void ss_arrow(LPDESSBLOCK b, WORD vk, BOOL shift);
void ss_select_cell(LPDESSBLOCK b, DWORD row, DWORD col);
int ss_list_toggle(DESSLIST* l, DWORD v);
BOOL ss_list_has(const DESSLIST* l, WORD n, DWORD v);
BOOL ss_bounds(LPDESSBLOCK b, DWORD* r0, DWORD* r1, DWORD* c0, DWORD* c1);
DWORD ss_out_row(LPDESSBLOCK b, DWORD r);
DWORD ss_out_col(LPDESSBLOCK b, DWORD c);
LONG_PTR ss_select_all(LPDESSBLOCK b);
LONG_PTR ss_set_selection(LPDESSBLOCK b, const BYTE* rec);

// ---- ss_paint.cpp: painting ----
HBRUSH ss_grid_brush(void);
void ss_paint(LPDESSBLOCK b, const RECT* rc);
void ss_draw_to_dc(LPDESSBLOCK b, const LONG* area);

// ---- ss_print.cpp: printing ----
LONG_PTR ss_print_begin(LPDESSBLOCK b, LPDEPRINTREC pr);
LONG_PTR ss_print_page(LPDESSBLOCK b, LPDEPRINTREC pr);

// ---- ss_write.cpp, ss_ami.cpp: the export writers ----
LONG_PTR ss_render_clip(LPDESSBLOCK b, LPVWCLIPREQ req);
LONG_PTR ss_render_range(LPDESSBLOCK b, LPBYTE rec);
LONG_PTR ss_save_rtf(LPDESSBLOCK b, LPCSTR path);

// ---- ss_find.cpp: find ----
LONG_PTR ss_find(LPDESSBLOCK b, const VWFINDREC* rec);
LONG_PTR ss_find_next(LPDESSBLOCK b, WORD how);

// ---- ss_deproc.cpp ----
LONG_PTR ss_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block);
void ss_grew(LPDESSBLOCK b);
