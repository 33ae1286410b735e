// The document engine's export writers: the range walker that reads the text chunks of a range
// and keeps the formatting state, the growing output block every writer writes into, the
// writers themselves (RTF, plain text, Ami family, tag family), the clipboard messages that
// choose among them, and the printing messages.
#pragma once

#include "wp_private.h"

// Writer status: 1 while writing; 2 when memory ran out; bits a writer adds for what its
// format could not carry.
#define WPW_WRITING 1
#define WPW_NOMEMORY 2
#define WPW_TABLES 4
#define WPW_OBJECTS 8

// What the writers carry: character attributes, heights, fonts, alignment and indents and table
// placement, spacing and row heights, tab stops. Page breaks (0x40) are never carried.
#define WPC_ATTRS 0x01
#define WPC_HEIGHTS 0x02
#define WPC_FONTS 0x04
#define WPC_PARA 0x08
#define WPC_SPACING 0x10
#define WPC_TABS 0x20
#define WPC_CARRIED 63

// Attribute bits of the export table (wp_apply_attr, exporting).
#define WPA_UNDERLINE 0x0001
#define WPA_ITALIC 0x0002
#define WPA_BOLD 0x0004
#define WPA_STRIKE 0x0008
#define WPA_SMALLCAPS 0x0010
#define WPA_OUTLINE 0x0020
#define WPA_SHADOW 0x0040
#define WPA_CAPS 0x0080
#define WPA_SUB 0x0100
#define WPA_SUPER 0x0200
#define WPA_DUNDERLINE 0x0400
#define WPA_WUNDERLINE 0x0800
#define WPA_DOTUNDERLINE 0x1000
#define WPA_HIDDEN 0x2000

// Where a writer's output goes and what the walk has seen.
typedef struct tagWPWALK WPWALK;

// A writer: its hooks, called by the walker inside the range. The token hook sees each token
// after the walker has applied it to the state; the character hook sees every character, with
// charx set for the flagged-character token.
typedef struct tagWPWRITERPROCS {
    void (*start)(WPWALK* w);
    void (*token)(WPWALK* w, BYTE code, LPCBYTE data);
    void (*chars)(WPWALK* w, BYTE c);
    void (*finish)(WPWALK* w);
} WPWRITERPROCS;

struct tagWPWALK {
    LPDEWPBLOCK b;
    const WPWRITERPROCS* procs;
    WORD format; // the writer's sub-format
    // the range: first chunk and offset, last chunk and offset (CH_CHUNKSIZE: the whole chunk)
    WORD first_chunk, first_off, last_chunk, last_off;
    // the output block, locked while the walk runs
    HGLOBAL mem;
    LPBYTE out;
    DWORD len, cap, step;
    WORD status;
    // the clipboard font: what stands for text without a font of its own
    VWFONTREQ clipfont;
    // the formatting state
    WORD attrs;
    WORD height; // half points
    DWORD font;  // font id of the section's table
    BOOL has_font;
    WORD align; // SOALIGN_
    LONG left, right, first; // indents as the token gives them, twips
    WORD rule;               // SORULE_
    LONG line, before, after;
    SOTABSTOP tabs[WP_TABSTOPS]; // the stops of the last tab-stop token, as it gave them
    WORD tab_count;
    BOOL in_table;
    DWORD table;
    WORD row, cell;
    // what the range held
    BOOL started;    // the first content of the range was met
    BOOL para_start; // the next character starts a paragraph
    BOOL saw_para, saw_line;
    DWORD group_start, group_end; // the paragraph group at the range's start (RTF)
    WORD written_attrs;           // the attributes the output has on (markup writers)
};

// ---- wp_walk.cpp: the output block and the range walker ----
// Opens the output block of size bytes, growing by step; FALSE (status 2) without memory.
BOOL wp_out_open(WPWALK* w, DWORD size, DWORD step);
// Appends bytes, growing the block as far as they need; nothing once memory ran out.
void wp_out(WPWALK* w, const void* p, DWORD n);
void wp_outs(WPWALK* w, const char* s);
void wp_outf(WPWALK* w, const char* fmt, ...);
// Walks the range through the writer's hooks and ends the text with its zero. The block's handle
// (unlocked) goes to *handle and its length without the zero to *bytes; 0 and 0 when memory ran
// out. Answers the writer status.
WORD wp_range_walk(WPWALK* w, HGLOBAL* handle, DWORD* bytes);
// Prepares a walk of a range with a writer; the caller then sets what the writer needs and walks.
void wp_walk_init(WPWALK* w, LPDEWPBLOCK b, const WPWRITERPROCS* procs, WORD format,
                  const DEWPPOS* from, const DEWPPOS* to);
// The row format of the current row of the walk's table, or null.
LPBYTE wp_walk_row(WPWALK* w, WORD row, BOOL* last);

// ---- the writers ----
extern const WPWRITERPROCS wp_rtf_writer;
extern const WPWRITERPROCS wp_text_writer;
// The Ami family (format 0 Ami 2.0 and 3.0, 1 Ami 1.2, 2 Professional Write Plus) and the tag
// family (format 0 WordStar for Windows, 1 Legacy).
extern const WPWRITERPROCS wp_ami_writer;
extern const WPWRITERPROCS wp_tag_writer;
#define WPAMI_AMI2 0
#define WPAMI_AMI12 1
#define WPAMI_PROWRITE 2
#define WPTAG_WSWIN 0
#define WPTAG_LEGACY 1
// The name and family word of the walk's current font: the section font's, else the clipboard
// font's; FALSE for the clipboard font.
BOOL wp_walk_font(WPWALK* w, char* name, WORD size, WORD* family);

// ---- wp_print.cpp: printing ----
LONG_PTR wp_print_begin(LPDEWPBLOCK b, LPDEPRINTREC rec);
LONG_PTR wp_print_layout(LPDEWPBLOCK b, LPDEPRINTREC rec);
LONG_PTR wp_print_page(LPDEWPBLOCK b, LPDEPRINTREC rec);
LONG_PTR wp_print_end(LPDEWPBLOCK b);

// ---- wp_clip.cpp: the clipboard and save messages ----
LONG_PTR wp_render_clip(LPDEWPBLOCK b, LPVWCLIPREQ req);
LONG_PTR wp_render_range(LPDEWPBLOCK b, LPBYTE req);
LONG_PTR wp_save_rtf(LPDEWPBLOCK b, LPCSTR path);
