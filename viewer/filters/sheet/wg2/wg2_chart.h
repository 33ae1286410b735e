// The chart structure of the 1-2-3 for OS/2 filter: the per-section block that the chunker keeps
// for each chart section and gives back when it re-reads one (8,137 bytes).
#pragma once

#include <w16/types.h>

#define WG2_PIEPOINTS 500 // points a chart structure holds

#pragma pack(push, 1)
// One point of a chart: value, colour code, line style and width.
typedef struct tagWG2POINT {
    double value;
    LONG colour;
    BYTE line;
    SHORT width;
} WG2POINT;

// The chart structure of the current chart: the per-section block (8,137 bytes). A chart's record
// layout is not read: a chart is built with these defaults, and its drawing keeps them.
typedef struct tagWG2CHART {
    WORD built;            // the structure was built for a chart
    WORD type;             // 5 pie; any other is drawn by the series drawings
    WORD vertical;         // orientation flag of the series drawings
    LONG background;       // chart colour code of the background, 0 for none
    SHORT left, top, right, bottom; // the plot area (y up)
    SHORT cx, cy;          // the pie's centre and radius
    WORD radius;
    WORD count;            // points of the pie
    WG2POINT points[WG2_PIEPOINTS];
    BYTE spare[8137 - 26 - WG2_PIEPOINTS * sizeof(WG2POINT)];
} WG2CHART;
#pragma pack(pop)
static_assert(sizeof(WG2POINT) == 15, "a chart point is 15 bytes");
static_assert(sizeof(WG2CHART) == 8137, "the chart structure is 8,137 bytes");
