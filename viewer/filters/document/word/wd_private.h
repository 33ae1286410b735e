// What the files of the Word for Windows 1/2 and Macintosh Word filter share: the 19-byte restart
// data, the family and its byte order, the character and paragraph records, the style array,
// the piece window, the run tables and their property pages, the table row, the field state,
// and the routines the opening, the property engine and the reader share.
#pragma once

#include <so_text.h>
#include <vwshell.h>

#define WD_TABS 51       // tab stops a paragraph holds
#define WD_CELLS 32      // cells a table row holds
#define WD_WINDOW 32     // pieces of the piece window
#define WD_RUNS 84       // entries of a run table kept at once
#define WD_PAGE 512      // a property page
#define WD_INSTR 50      // characters of a field instruction kept
#define WD_NAMEMAX 20    // characters of a font name kept
#define WD_GROUPMAX 4096 // bytes of one property group decoded
#define WD_NOBASE 222    // base-style byte: no base style
#define WD_FIELDDEPTH 3  // field nesting the restart data follows

enum { WD_MAC4, WD_MAC5, WD_WIN1, WD_WIN2 };

#pragma pack(push, 1)
typedef struct tagWDSAVE {
    DWORD block_fc; // file position of the next text byte (the block starts there)
    DWORD piece_cp; // character position at which the current piece begins
    WORD para_page; // page number of the paragraph property page (Tell)
    WORD char_page; // page number of the character property page (Tell)
    WORD window;    // index of the first piece of the piece window
    WORD section;   // index of the next section descriptor
    BYTE offset;    // offset of the next character in the block (0 at every stop)
    BYTE flow;      // table and field state at the stop (WDF_)
    BYTE summary;   // 1 once the summary strings went out
} WDSAVE;
#pragma pack(pop)
static_assert(sizeof(WDSAVE) == 19, "the restart data is 19 bytes");

// The restart data's flow byte: the previous paragraph's table flags and the open fields.
#define WDF_INTABLE 0x01
#define WDF_ROWEND 0x02
#define WDF_DEPTHSHIFT 2 // bits 2-3: open fields, at most WD_FIELDDEPTH
#define WDF_DEPTH 0x0C
#define WDF_SEPSHIFT 4 // bits 4-6: the separator of field level 1-3 was met

// Character flags (Windows bit order).
#define WDA_BOLD 0x02
#define WDA_ITALIC 0x80
#define WDA_UL 0x08
#define WDA_DUL 0x40
#define WDA_WUL 0x10
#define WDA_DOTUL 0x20
#define WDA_ULALL (WDA_UL | WDA_DUL | WDA_WUL | WDA_DOTUL)
#define WDA_CAPS 0x04
#define WDB_HIDDEN 0x01
#define WDB_STRIKE 0x02
#define WDB_SHADOW 0x04
#define WDB_OUTLINE 0x10
#define WDB_SCAPS 0x20
#define WDB_SPECIAL 0x08
#define WDB_SUB 0x40
#define WDB_SUPER 0x80

typedef struct tagWDCHP {
    WORD font, size;
    BYTE colour, a, b;
} WDCHP;

typedef struct tagWDTAB {
    SHORT pos;
    BYTE kind; // alignment in bits 0-2 (Macintosh: 5-7), leader in bits 3-5 (Macintosh: 2-4)
} WDTAB;

typedef struct tagWDPAP {
    SHORT line, before, after, left, first, right;
    WORD borders[4]; // top, left, bottom, right
    BYTE align, style, in_table, row_end, tab_count;
    WDTAB tabs[WD_TABS];
} WDPAP;

typedef struct tagWDSTYLE {
    WDCHP chp;
    WDPAP pap;
    BYTE resolved, base, state; // state: 0 untouched, 1 being resolved
    DWORD chp_at, pap_at;       // file positions of the style's records (their count byte)
} WDSTYLE;

typedef struct tagWDCELL {
    SHORT right;
    WORD borders[4];          // top, left, bottom, right
    BYTE first_merged, merged; // the first cell of merged cells, a cell merged into the one before
} WDCELL;

typedef struct tagWDROW {
    SHORT left, gap, height;
    WORD align;
    BYTE cells;
    WDCELL cell[WD_CELLS];
} WDROW;

// A piece of the window: its file position, modifier, character positions and whether it
// continues the previous piece in the file.
typedef struct tagWDPIECE {
    DWORD fc, cp, cp_end;
    WORD prm;
    BYTE follows;
} WDPIECE;

// A run table: where it lies and its entry count, the window of up to 84 entries in use and the
// page loaded; a page's runs are read only inside the page.
typedef struct tagWDRUNS {
    DWORD at, count;
    DWORD first;         // index of the window's first entry
    DWORD lo;            // where the window's first entry starts
    WORD have;           // entries in the window
    DWORD ends[WD_RUNS]; // end positions
    WORD pns[WD_RUNS];   // page numbers
    WORD page;           // page number of the current page, 0xFFFF none
    BOOL page_ok;
    BYTE data[WD_PAGE];
    // The run in use.
    DWORD start, end;
    BYTE rec[WD_PAGE];
    WORD len;
} WDRUNS;

typedef struct tagWDSTATE {
    WDSAVE save;
    VWBUFREADER* r;
    BYTE family;
    BOOL big, mac;
    DWORD base;
    DWORD fcMin, ccpText;
    DWORD stsh_at, fonts_at, summary_at, pieces_at, sections_at, dop_at;
    WORD stsh_size, fonts_size, summary_size, pieces_size, sections_size;
    DWORD chp_table, pap_table;
    WORD chp_size, pap_size;
    SHORT default_tab;
    // Pieces.
    BOOL complex;
    DWORD piece_count, main_pieces, plc_at;
    WORD groups;
    DWORD group_pos[32];
    WORD group_step, group_have;
    WDPIECE window[WD_WINDOW];
    WORD window_have;
    // Styles.
    WORD builtin, cstd;
    HGLOBAL style_h;
    BOOL style_alloc;
    WDSTYLE* styles;
    // The style permutation of a complex document (modifier 3): style index i becomes the style
    // code perm[i], for i below perm_count; a block of style count + 2 bytes.
    HGLOBAL perm_h;
    BOOL perm_alloc;
    BYTE* perm;
    WORD perm_count;
    BYTE group[WD_GROUPMAX];
    // Reading.
    WORD wpiece;       // current entry of the window
    DWORD cp, fc;      // next character
    DWORD section_end; // cp where the current section ends
    WDRUNS chp_runs, pap_runs;
    WDCHP chp, old_chp;
    WDPAP pap, old_pap;
    WDROW row;
    LONG page_width, margin_left, margin_right;
    BYTE instr_len, instr_on;
    char instr[WD_INSTR + 1];
} WDSTATE;

// Where a range of modifiers applies.
typedef struct tagWDCTX {
    WDSTATE* st;
    WDCHP* chp;
    WDPAP* pap;
    const WDCHP* style_chp; // what boolean operands with bit 7 refer to
    WDROW* row;             // null: row modifiers do nothing
    BOOL section;           // section modifiers set the margins
    BOOL group;             // in a property group or section descriptor (modifier 58)
} WDCTX;

// ---- wd_main.cpp ----
void wd_seek(WDSTATE* st, DWORD fc); // a position of the document (base added)
WORD wd_get16(WDSTATE* st);
DWORD wd_get32(WDSTATE* st);
WORD wd_word(const WDSTATE* st, const BYTE* p);
DWORD wd_dword(const WDSTATE* st, const BYTE* p);
BYTE wd_mirror(const WDSTATE* st, BYTE b); // Macintosh bit order to Windows bit order
void wd_load_window(WDSTATE* st, WORD j);

// ---- wd_props.cpp ----
void wd_default_chp(WDCHP* c);
void wd_default_pap(WDPAP* p);
void wd_apply(WDCTX* ctx, const BYTE* p, DWORD len);
// A character record (count byte first) over the style's character properties.
void wd_apply_chp_rec(WDSTATE* st, WDCHP* chp, const WDCHP* style, const BYTE* rec, DWORD len);
void wd_apply_prm(WDSTATE* st, WDCHP* chp, WDPAP* pap, WORD prm);
// Reads the style sheet and resolves every style; FALSE when it holds no styles.
BOOL wd_load_styles(WDSTATE* st);
// The resolved style of an index (an index past the sheet: the first style, or defaults).
const WDSTYLE* wd_style(WDSTATE* st, WORD index);
WORD wd_style_index(const WDSTATE* st, BYTE stc);

// ---- wd_read.cpp ----
SHORT wd_read(VWHFILE hFile, void* state);
SHORT wd_tell(VWHFILE hFile, void* state);
SHORT wd_seek_saved(VWHFILE hFile, void* state);
