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

// Pending-break flags.
#define WP6P_HARDPAGE 2
#define WP6P_SOFTPAGE 4

#define WP6_GOON 1

#pragma pack(push, 1)
typedef struct tagWP6TAB {
    WORD kind, decimal, leader;
    LONG pos; // twips from the left edge of the page area
} WP6TAB;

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
    BYTE reserved[WP6_SAVESIZE - 71];
} WP6SAVE;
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

// ---- wp6_charmap.cpp ----
BYTE wp6_charmap(BYTE set, BYTE number, BOOL europa);
void wp6_put_char(WP6STATE* st, VWSOBLOCK* so, BYTE set, BYTE number);

// ---- wp6_read.cpp ----
SHORT wp6_read(VWHFILE hFile, void* state);
void wp6_reset_format(WP6SAVE* s);
