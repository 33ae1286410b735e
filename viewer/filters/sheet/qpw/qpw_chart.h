// The section data of the Quattro Pro for Windows filter and the chart structure a graph section
// keeps in it (series with their ranges, legends, colours and styles, the cell ranges of labels
// and legends, titles, the point count and the bounds of the ranges, the default font request),
// and the layout of the stored chart property record the chart is converted from.
#pragma once

#include <w16/w16.h>
#include <so_vector.h>

#define QPW_SERIES 16     // series of a graph
#define QPW_POINTS 64     // points of a graph
#define QPW_LEGEND 16     // a legend: 15 bytes and its zero
#define QPW_TITLES 3      // the graph's titles
#define QPW_TITLETEXT 40  // a title: 39 bytes and its zero
#define QPW_PROPSIZE 4695 // the property record
#define QPW_PROPBODY 2060 // the body buffer of the records of the property block
#define QPW_FACE 32
#define QPW_GRAPHNAME 32 // a graph name: 31 bytes and its zero

// The stored property record (4,695 bytes), as this filter lays it out; what is stored is its
// difference (XOR) from the default record, of which these fields are known:
//   offset          size      meaning
//   0               2         20
//   2               2         1
//   4 + 84 k        84        text block k (0 to 2: the titles): word number, word flags, 80 bytes
//                             of text up to a zero
//   256             84        the further block (not converted)
//   340 + 10 k      10        five blocks of five words: (0, 55, 12, 55, 12), (0, 55, 10, 55, 10),
//                             (1, 0, 0, 0, 0) twice, (0, 0, 0, 0, 0) (not converted)
//   390             4064      further blocks (not converted)
//   4454 + 15 n     15        series n (0 to 15): word style (10), dword colour, dword second
//                             colour (white), dword further colour, byte marker (3)
//   4694            1         taken as expanded (not XORed)
#define QPWP_TEXT 4
#define QPWP_TEXTSIZE 84
#define QPWP_TEXTCHARS 80
#define QPWP_FURTHER 256
#define QPWP_FIVE 340
#define QPWP_SERIES 4454
#define QPWP_SERIESSIZE 15
#define QPWP_XORWORDS 2347
static_assert(QPWP_SERIES + QPW_SERIES * QPWP_SERIESSIZE == QPW_PROPSIZE - 1,
              "the series end before the last byte");

#pragma pack(push, 1)
// A range of a series (710), as the file gives it.
typedef struct tagQPWRANGE {
    BYTE first_col, first_sheet;
    WORD first_row;
    BYTE last_col, last_sheet;
    WORD last_row;
} QPWRANGE;

typedef struct tagQPWSERIES {
    QPWRANGE range;
    WORD points;              // the points of its range, 0 for a range that runs backwards
    char legend[QPW_LEGEND];  // its legend text (712)
    WORD style;               // from the property record
    DWORD colour, back, edge; // the colour pair and the further colour (red in the low byte)
    BYTE marker;
} QPWSERIES;

// The cell range of 703 (category labels) or 705 (series legends): its bytes a, b, words c, d.
typedef struct tagQPWCELLS {
    WORD set; // the record was read
    BYTE a, b;
    WORD c, d;
} QPWCELLS;

typedef struct tagQPWTITLE {
    WORD flags;
    char text[QPW_TITLETEXT];
} QPWTITLE;

typedef struct tagQPWCHART {
    WORD type;       // the chart type (7 bits), from the graph settings (715)
    WORD series;     // the series count (706), at most 16
    WORD points;     // the most points of a series, at most 64
    WORD properties; // 1 when a stored property block was converted
    // The smallest first column and row and the largest last column and row of the ranges.
    WORD min_col, min_row, max_col, max_row;
    QPWCELLS labels, legends;
    QPWTITLE titles[QPW_TITLES];
    QPWSERIES s[QPW_SERIES];
    // The default font request.
    WORD font_weight, font_height;
    char font_face[QPW_FACE];
} QPWCHART;

// The section data (2726 bytes): the section type and what a graph section keeps of its graph.
typedef struct tagQPWSECTION {
    WORD chart;               // the graph the section shows
    WORD type;                // SOSECT_SPREADSHEET or SOSECT_VECTOR
    char name[QPW_GRAPHNAME]; // the graph's name
    SOVECTORHEADER header;    // the drawing's header
    QPWCHART c;               // the chart structure of the graph's records
    BYTE rest[2726 - 4 - QPW_GRAPHNAME - SOVECTORHEADER_SIZE - sizeof(QPWCHART)];
} QPWSECTION;
#pragma pack(pop)

// The graph's set-up state while its records are read (not saved: the set-up reads them all at
// once).
typedef struct tagQPWCHARTWORK {
    WORD cur;        // the series the next 710 and 712 belong to
    BOOL props_next; // the record before was 717
} QPWCHARTWORK;

// The chart's start: the defaults of its fields, of its titles and of its series.
void qpw_chart_defaults(QPWCHART* c, QPWCHARTWORK* w);
// The default property record.
void qpw_default_properties(BYTE* rec);
// A series range (710) into the series and the chart's point count and bounds.
void qpw_chart_range(QPWCHART* c, WORD series, const QPWRANGE* r);
