// What the files of the Word for DOS and Windows Write filter share: the 18-byte restart data,
// the working state rebuilt at every read (property pages and their runs, the character and
// paragraph records, the table row, the style table, the hidden-text buffer), and the routines
// the reader, the properties and the opening share.
#pragma once

#include <so_text.h>
#include <vwshell.h>

#define MSW_PAGE 128
#define MSW_RUNMAX 20 // 6-byte run entries that fit a page between its offset and its count
#define MSW_PROPMAX 128
#define MSW_STYLES 128
#define MSW_CELLS 50
#define MSW_HIDDEN 68 // hidden characters the graphics-import rule collects

// Variants.
#define MSW_WORD4 0
#define MSW_WRITE 1
#define MSW_WORD5 2
#define MSW_WORD6 3

// What a step of reading tells the read loop.
#define MSW_GOON 2
#define MSW_SKIPPARA 3 // a Write picture paragraph: reading goes on after its run

#pragma pack(push, 1)
typedef struct tagMSWSAVE {
    DWORD block;         // file offset of the next paragraph's text
    DWORD section_entry; // file offset of the section-table entry in force, 0 for none
    WORD chp_page, pap_page;
    WORD offset;
    WORD row_pending;
    WORD summary_done;
} MSWSAVE;
#pragma pack(pop)
static_assert(sizeof(MSWSAVE) == 18, "the restart data is 18 bytes");

// A property page in use and the run of it that holds the reading position.
typedef struct tagMSWRUNS {
    WORD page; // 0 none loaded
    BYTE buf[MSW_PAGE];
    BYTE count, index;
    DWORD start, end; // the run's file offsets
    WORD prop;        // its property offset, 0xFFFF none
} MSWRUNS;

// A property block: its bytes (byte 0 the style byte) and how many are given.
typedef struct tagMSWPROP {
    BYTE b[MSW_PROPMAX];
    WORD len;
} MSWPROP;

// A style of the style sheet: where its blocks lie, and the blocks once loaded.
typedef struct tagMSWSTYLE {
    DWORD chp_at, pap_at; // 0 none
    MSWPROP* chp;
    MSWPROP* pap;
    BYTE chp_loaded, pap_loaded;
} MSWSTYLE;

typedef struct tagMSWCELL {
    WORD width;
    BYTE present, widths;
    WORD colours;
} MSWCELL;

typedef struct tagMSWSTATE {
    MSWSAVE save;
    VWBUFREADER* reader;
    VWBUFREADER* sheet; // the style sheet beside the document, VWIO_NOREADER when none
    WORD variant;
    DWORD eot, eot_main;
    // The section in force: where its entry lies (the one loaded), where it ends, the last entry
    // the section-table page holds.
    DWORD section_loaded, section_end, section_last;
    WORD pn_para, pn_para_end, pn_summary, pn_fonts, pages;
    BYTE font_choice;
    char sheet_name[64];
    MSWRUNS chp, pap;
    // The character record in force: font, height, attribute bits (MSWC_).
    WORD font, height, attrs;
    BOOL chp_known;
    // The paragraph in force and the last one.
    MSWPROP para;
    BYTE style, align, in_table, ends_cell;
    LONG left, right, first, line, before, after;
    BOOL para_known;
    BOOL para_start; // the reading position is at a paragraph's start
    WORD last_prop;
    BYTE prev_in_table, prev_ends_cell;
    WORD prev_cellpos;
    SHORT prev_height;
    BOOL had_tabs;
    // The table row under construction.
    WORD cells;
    WORD row_breaks; // cell ends sent since the last row end
    MSWCELL cell[MSW_CELLS];
    LONG row_left;
    WORD row_gap, row_align;
    // The style sheet's styles and the block their properties are copied into.
    MSWSTYLE styles[MSW_STYLES];
    HGLOBAL style_block;
    BYTE* style_mem;
    DWORD style_used, style_size;
    BOOL style_alloc;
    // Hidden text collected for a graphics import: a full stop, g, a full stop, the name and sizes.
    char hidden[MSW_HIDDEN + 1];
    WORD hidden_len;
    BOOL suppress;
} MSWSTATE;

// Character attribute bits.
#define MSWC_BOLD 0x0001
#define MSWC_ITALIC 0x0002
#define MSWC_UNDERLINE 0x0004
#define MSWC_STRIKE 0x0008
#define MSWC_DUNDERLINE 0x0010
#define MSWC_CAPS 0x0020
#define MSWC_SCAPS 0x0040
#define MSWC_SPECIAL 0x0080
#define MSWC_HIDDEN 0x0100
#define MSWC_SUPER 0x0200
#define MSWC_SUB 0x0400

// ---- msw_props.cpp ----
int msw_find_run(MSWSTATE* st, MSWRUNS* runs, DWORD pos, WORD first, WORD last);
void msw_char_props(MSWSTATE* st, VWSOBLOCK* so);
int msw_para_props(MSWSTATE* st, VWSOBLOCK* so);
int msw_row_end(MSWSTATE* st, VWSOBLOCK* so, SHORT height);
WORD msw_get16(const MSWPROP* p, WORD at);

// ---- msw_main.cpp ----
BOOL msw_style_block(MSWSTATE* st, BYTE code, BOOL para, MSWPROP* out);

// ---- msw_read.cpp ----
void msw_load_section(MSWSTATE* st);
void msw_graphics_import(MSWSTATE* st, VWSOBLOCK* so);
SHORT msw_read(VWHFILE hFile, void* state);
