// What the files of the Freelance filter share: the save data (the page's restart state and the
// drawing state that carries from page to page), the document tables the open gathers, the object
// reader that follows a record into its continuation records, and the routines the pages, the
// objects and the text share.
#pragma once

#include <initializer_list>
#include <so_vector.h>
#include <vwshell.h>

// Record codes.
#define FLW_HEADER 256
#define FLW_PAGESETUP 2
#define FLW_PAGE 3
#define FLW_MASTERENTRY 4
#define FLW_PALETTE 6
#define FLW_PLACEHOLDER 7
#define FLW_GROUPEND 12
#define FLW_END 14
#define FLW_STYLELIST 29
#define FLW_STYLE 30
#define FLW_SHAPE 52
#define FLW_GROUPBEGIN 59
#define FLW_POLY 63
#define FLW_TEXT 64
#define FLW_SHAPE2 65
#define FLW_FRAMEON 80
#define FLW_FRAMEOFF 81
#define FLW_SYMBOLSBEGIN 83
#define FLW_SYMBOLSEND 84
#define FLW_COLOURMAP 87
#define FLW_OVERRIDE 89
#define FLW_PAGEHEADEREND 95
#define FLW_NAME 96
#define FLW_MASTERNAME 97
#define FLW_CHARTBEGIN 501
#define FLW_CHARTDATA 502
#define FLW_CHARTEND 503
#define FLW_SKIPNEXT 1030
#define FLW_EOF 16383

// Bits of the code word.
#define FLW_CODEMASK 0x3FFF
#define FLW_LONGLEN 0x4000
#define FLW_CONTINUED 0x8000

#define FLW_ID_NEW 1526
#define FLW_ID_OLD 1547

// Table sizes.
#define FLW_MASTERS 50
#define FLW_NAMELEN 80
#define FLW_SYMBOLS 15
#define FLW_POLYLINES 256
#define FLW_POINTS 128
#define FLW_RUN 2044 // the run item: its count word and at most 2042 characters
#define FLW_RUNCHARS (FLW_RUN - 2)
#define FLW_LEVELS 10  // paragraph-style ids, one a level
#define FLW_COUNTERS 4 // numbering counters, one a level
#define FLW_VALUE 19   // characters of an inline or style value read as a number
#define FLW_MASTERDEPTH 8

// Charts: series, pie values, strings of a name list and their room, values a series draws,
// steps of a value axis, characters of a label.
#define FLW_SERIES 26
#define FLW_PIEVALUES 16
#define FLW_NAMES 27
#define FLW_NAMEROOM 2044
#define FLW_SERIESNAME 24 // 23 characters and the zero
#define FLW_CHARTVALUES 128
#define FLW_AXISSTEPS 128
#define FLW_LABEL 40

// Objects left open by a full chunk.
#define FLW_PENDING_POLY 63
#define FLW_PENDING_TEXT 64

// The frame-mode pen colour: palette-relative black.
#define FLW_PALBLACK 0x02000000u

// Where the object reader stands: the file position and the framing of the record it reads in.
typedef struct tagFLWAT {
    DWORD pos;
    DWORD len;      // data bytes of the record
    DWORD consumed; // of them read
    WORD cont;      // the record's continuation flag
} FLWAT;

#pragma pack(push, 1)
// The drawing state: the attributes objects draw with and the paragraph values that carry from
// one text block to the next and from page to page.
typedef struct tagFLWDRAW {
    SOVLOGFONT font;
    SOVLOGPEN pen;
    SOVLOGBRUSH brush;
    WORD text_flags;
    DWORD text_colour;
    BYTE bullet;      // bullet code
    WORD bullet_size; // 0: the font height
    DWORD bullet_colour;
    DWORD bullet_fill;
    SHORT first_start;  // "if"
    SHORT next_start;   // "ip"
    SHORT right_indent; // "pr"
    SHORT spacing;      // "ll"
    SHORT last_add;     // "pl"
    WORD align;
    WORD level; // current outline level
    BYTE frame_mode;
} FLWDRAW;

// The chart settings a chart keeps from the chart before it until its own records set them.
typedef struct tagFLWCHARTKEEP {
    WORD styles[FLW_SERIES];
    LONG amin, amax, major, minor;
    BYTE d3, table, label_opts;
    DWORD axis_flags;
    WORD legend_shown;
    DWORD legend_colour;
    LONG fh;      // chart text height
    WORD effects; // bit 0 bold, 1 underline, 2 italic, 3 strike-out
    DWORD label_colour;
} FLWCHARTKEEP;

// The save data: the reading position, the page the section draws and the drawing state as the
// section starts. Chunks of a page are rebuilt by replay from its start, so nothing of an object
// under way is kept here.
typedef struct tagFLWSAVE {
    DWORD pos;
    WORD master_pending;
    WORD master_first;
    DWORD content_pos;
    SHORT master; // 1-based, -1 for none
    // The page setup, the palette records and colour maps met so far.
    SHORT xmin, ymin, xmax, ymax;
    LONG divisor;
    DWORD palette_pos; // the first palette record, 0 for none
    DWORD palette_sum;
    BYTE colour_map[256];
    BYTE old_map[18];
    FLWDRAW draw;
    FLWCHARTKEEP chart; // as the section starts
} FLWSAVE;
#pragma pack(pop)

// A master-page table entry.
typedef struct tagFLWMASTER {
    DWORD pos;
    char name[FLW_NAMELEN + 1];
} FLWMASTER;

// A symbol: its first record and its box.
typedef struct tagFLWSYMBOL {
    DWORD pos;
    SHORT xmin, ymax, xmax, ymin;
} FLWSYMBOL;

// A polyline of a set: its point count and flags.
typedef struct tagFLWPOLYLINE {
    WORD count;
    BYTE flags;
} FLWPOLYLINE;

// A polyline set under way.
typedef struct tagFLWPOLYSET {
    WORD count;   // polylines kept
    WORD current; // the polyline under way
    DWORD done;   // points of it given out
    BOOL begun;   // its begin item is out
    BOOL closed;
    SHORT last_x, last_y;
    WORD filled; // points in the buffer
    FLWPOLYLINE lines[FLW_POLYLINES];
} FLWPOLYSET;

// A text block under way.
typedef struct tagFLWTEXTBLOCK {
    FLWAT chars; // where its characters start
    WORD count;  // characters the block holds
    WORD index;  // the next character
    BYTE styles[FLW_LEVELS];
    BYTE counters[FLW_COUNTERS];
    BOOL rotated;
    BOOL had_run;    // the paragraph has had its first run
    BOOL para_given; // the paragraph's indents, alignment and spacing are out
    BOOL in_tag;
    BOOL style_pending;
    BOOL keep_colour;
    BOOL font_changed;
    WORD tag_level;
    WORD run_len;
    BYTE run[FLW_RUN];
} FLWTEXTBLOCK;

// A list of strings in the file: where the next one starts and where its record ends.
typedef struct tagFLWLIST {
    DWORD pos; // 0 for none
    DWORD end;
} FLWLIST;

// A name list of a chart: its strings (cut to a series name) and the longest length read.
typedef struct tagFLWNAMES {
    char names[FLW_NAMES][FLW_SERIESNAME];
    WORD longest;
} FLWNAMES;

// A series-table entry.
typedef struct tagFLWSERIESITEM {
    char name_a[FLW_SERIESNAME];
    char name_b[FLW_SERIESNAME];
    DWORD colour;
    WORD one;
    WORD values;
    WORD line_mark; // low byte line style, high byte marker kind
} FLWSERIESITEM;

// The chart description, its series table and the layout, made from the chart's own records at
// every reading of the page: a chunk rebuilt by replay finds them as the first build did.
typedef struct tagFLWCHART {
    SHORT xmin, ymax, xmax, ymin; // the chart box
    WORD type;                    // 0-14
    WORD n;                       // values per series
    WORD s;                       // series count
    BYTE seen[FLW_SERIES];        // the series codes met
    DWORD series_data[FLW_SERIES]; // data start of each series' 502 record, 0 for none
    WORD series_values[FLW_SERIES]; // the values that record holds
    WORD series_len[FLW_SERIES];    // its length, as 16 bits
    FLWCHARTKEEP k;
    WORD line_mark[FLW_SERIES];
    SHORT scale;
    BYTE pie_label, plot_frame;
    WORD legend_code;
    FLWLIST titles, bottom, left, categories, values;
    WORD title_count;
    FLWNAMES a, b;
    WORD rec_code, rec_count; // of the last sub-type-20 record
    // The series table.
    WORD entries;
    FLWSERIESITEM series[FLW_SERIES];
    // The layout.
    LONG L, T, R, B; // the chart area
    LONG bl, bt, br, bb; // legend or table box
    LONG first_x, col_w, row_h;
    LONG tx, ty; // text position
    WORD align;
    // Drawing: the series to draw next (-1 none), how far the drawing has gone, the position
    // to return to.
    SHORT resume;
    WORD stage;
    BOOL pending; // a full chunk stopped the drawing
    BOOL lines_part; // type 9: its lines are under way
    DWORD back;
    SHORT base[FLW_CHARTVALUES][2]; // the previous series' points of stacked areas
} FLWCHART;

typedef struct tagFLWSTATE {
    FLWSAVE save;
    VWBUFREADER* r;
    WORD id;
    BOOL old_format; // versions 0x00080000 and 0x00070002: PC text, colours shifted by 18
    DWORD data_start;
    DWORD file_size;
    // The document tables, gathered once at the open.
    DWORD style_start; // 0 for no style list
    WORD style_count;
    WORD master_count;
    FLWMASTER masters[FLW_MASTERS];
    WORD symbol_count;
    FLWSYMBOL symbols[FLW_SYMBOLS];
    // The object under way.
    FLWAT at;
    DWORD rec_start; // the code word of the record read last
    WORD code;
    BYTE coords32;
    BOOL obj_end; // the object reader met the end of the object's data
    BYTE shape_kind;
    WORD pending;
    WORD symbol_drawing;
    WORD master_drawing;
    BOOL drawing_master;           // the page's master page is being drawn
    BYTE master_busy[FLW_MASTERS]; // the masters being drawn
    BYTE pen_index_w;              // the line block's width byte
    FLWPOLYSET poly;
    FLWTEXTBLOCK text;
    BYTE points[FLW_POINTS * 4];
    BOOL in_chart;
    FLWCHART chart;
} FLWSTATE;

// ---- flw_main.cpp ----
// The colour value of a colour index.
DWORD flw_colour(const FLWSTATE* st, WORD index, BOOL direct);
// The drawing state's defaults.
void flw_reset_attrs(FLWSTATE* st);
// The item break after an object, none while a symbol or a nested master page is drawn; TRUE
// when the chunk is full.
BOOL flw_break(FLWSTATE* st);
void flw_item(FLWSTATE* st, WORD id, const void* data, WORD len);
void flw_words(FLWSTATE* st, WORD id, std::initializer_list<int> values);

// ---- flw_records.cpp ----
// The framing of the record at the reader's position: its code (16383 at the end of the file),
// the reader left at its data.
WORD flw_framing(FLWSTATE* st);
// The reader at the end of the current record's data, or of the file.
void flw_skip_record(FLWSTATE* st);
// The next byte of the object's data, crossing into continuation records; -1 at the object's end.
int flw_getc(FLWSTATE* st);
WORD flw_get16(FLWSTATE* st);
DWORD flw_get32(FLWSTATE* st);
void flw_skip(FLWSTATE* st, DWORD n);
void flw_point(FLWSTATE* st, SHORT* x, SHORT* y);
// The reader at the end of the object: past its record and the continuation records after it.
void flw_skip_object(FLWSTATE* st);
void flw_seek_at(FLWSTATE* st, const FLWAT* at);
// Gathers the document tables from every record of the file.
void flw_prescan(FLWSTATE* st);
// Locates the next page from the reader's position, names the section and answers the page's
// background colour index.
void flw_scan_section(FLWSTATE* st, DWORD* background);
SHORT flw_read(VWHFILE hFile, void* state);
// Reads the records of a page or master page from the reader's position; TRUE when a break stopped
// the reading (the chunk is full).
BOOL flw_page_records(FLWSTATE* st, BOOL master);

// ---- flw_objects.cpp ----
// A drawn object whose framing was just read: its prefix, attributes and items; TRUE when the
// chunk is full.
BOOL flw_object(FLWSTATE* st, WORD code, BOOL header);
BOOL flw_poly_object(FLWSTATE* st, BOOL first);
// Whether the next record recolours the object (then the reader stands at it).
BOOL flw_colour_override(FLWSTATE* st);

// ---- flw_chart.cpp ----
// Chart records in the reading loop: 501 opens a chart, 502 carries its data, 503 closes it and
// draws it; TRUE when a break stopped the drawing (the chunk is full).
BOOL flw_chart_record(FLWSTATE* st, WORD code);
// Continues a chart a full chunk interrupted; TRUE when a break stopped it again.
BOOL flw_chart_continue(FLWSTATE* st);
WORD flw_getchtdata(FLWSTATE* st, DWORD count, DWORD code);
WORD flw_setup_chart_area(FLWSTATE* st);
LONG flw_read_double(const BYTE* b, SHORT scale);
// A value read as the chart's scale stores it and its label.
WORD flw_format_value(LONG v, SHORT scale, char* out);
// Emits item 786 at the text position when the string is not empty; its length.
WORD flw_chart_label(FLWSTATE* st, LONG x, LONG y, WORD align, const char* text);
void flw_legend_key(FLWSTATE* st, LONG* x, LONG y, WORD i);
void flw_draw_marker(FLWSTATE* st, LONG x1, LONG y1, LONG x2, LONG y2, WORD i);
// The next string of a list (cut to the label's room); FALSE at the list's end.
BOOL flw_list_next(FLWSTATE* st, FLWLIST* l, char* out);
SHORT flw_clamp(LONG v);
// Item 773 and item 777 with the coordinates held to 16 bits.
void flw_line(FLWSTATE* st, LONG x1, LONG y1, LONG x2, LONG y2);
void flw_rect(FLWSTATE* st, LONG l, LONG t, LONG r, LONG b);
void flw_chart_pen(FLWSTATE* st, WORD style, SHORT width, DWORD colour);
void flw_chart_brush(FLWSTATE* st, WORD style, DWORD colour);
BOOL flw_chart_break(FLWSTATE* st);

// Stages of a chart's drawing from its end record on.
#define FLW_CHART_LAYOUT 0 // the layout is next
#define FLW_CHART_TITLES 1 // the titles are next
#define FLW_CHART_RENDER 2 // the renderer's first items are next
#define FLW_CHART_SERIES 3 // the series from the resume index are next
#define FLW_CHART_AXES 4   // the plot frame of the axes is next
#define FLW_CHART_SCALES 5 // the category and value axes are next
#define FLW_CHART_DONE 6

extern "C" {
W16EXPORT WORD GETCHTDATA(DWORD count, DWORD code, VWHPROC hProc);
W16EXPORT WORD SETUPCHARTAREA(VWHPROC hProc);
W16EXPORT WORD SOCHARTDONE(VWHPROC hProc);
}

// The settings a chart keeps from the one before: into the save data as a section starts, and
// back from it when a chunk is rebuilt.
void flw_chart_keep(FLWSTATE* st, BOOL save);
// A section starts with no chart: nothing of a chart read on an earlier page (its box, type,
// series, names or the record a sub-type-20 record named) reaches it, only the kept settings.
void flw_chart_clear(FLWSTATE* st);

// ---- flw_chart_draw.cpp ----
// SOCHARTDONE: draws the chart from the resume index; 0 when complete, else the break's answer.
WORD flw_chart_done(FLWSTATE* st);

// ---- flw_text.cpp ----
BOOL flw_text_object(FLWSTATE* st, BOOL first);
// Applies the style record with the id; the alignment first goes back to left.
void flw_apply_style(FLWSTATE* st, WORD id, BOOL keep_colour);
