// The chart sections of the Excel filter: chart files, chart sheets and the charts embedded in a
// sheet become vector sections with a header, named by their sheet tab or "Chart Obj n"; their
// records are passed over (nothing draws them yet) and the walk goes on with what follows.
#include "xl_private.h"

namespace {

// The vector header of a chart section: the drawing's extent in drawing units and a white
// background.
//   offset size meaning
//   0      2    size, 20
//   2      8    left, top, right, bottom
//   10     6    three words, 0
//   16     4    background colour 0x00BBGGRR
#define XL_CHARTHEADER 20
#define XL_CHARTWIDTH 4000
#define XL_CHARTHEIGHT 3000

// Passes over records up to the EOF that closes depth open substreams.
void xl_skip_to_eof(XLSTATE* st, int depth) {
    while (depth > 0) {
        WORD t = xl_header(st);
        if (t == XLR_END) return;
        if (t == XLR_BOF2 || t == XLR_BOF3 || t == XLR_BOF4 || t == XLR_BOF5) ++depth;
        if (t == XLR_EOF) --depth;
        xl_skip_rest(st);
    }
}

} // namespace

// Announces a chart section: its type, its name, its vector header.
void xl_chart_section(XLSTATE* st, VWSOBLOCK* so) {
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_VECTOR);
    if (st->s.in_chart) {
        char name[24];
        wsprintf(name, "Chart Obj %u", (unsigned)st->s.chart_next);
        so_call<SO_PUTSECTIONNAME>(so, name);
    } else if (!(st->level & XL_CHARTFILE)) {
        so_call<SO_PUTSECTIONNAME>(so, st->sheet_name);
    }
    BYTE h[XL_CHARTHEADER] = {};
    kv_put16(h, XL_CHARTHEADER);
    kv_put16(h + 6, XL_CHARTWIDTH);
    kv_put16(h + 8, XL_CHARTHEIGHT);
    kv_put32(h + 16, 0x00FFFFFF);
    so_call<SO_PUTVECTORHEADER>(so, h);
}

// Reads a chart section: its records up to its EOF, then the next section (an embedded chart
// still to come, the next sheet of a workbook) or the end of the file.
SHORT xl_read_chart(XLSTATE* st, VWSOBLOCK* so) {
    XLSAVE* s = &st->s;
    // An embedded chart or a chart file starts at its BOF; a chart sheet's BOF is read.
    bool from_bof = s->in_chart || (st->level & XL_CHARTFILE);
    xl_skip_to_eof(st, from_bof ? 0 : 1);
    if (from_bof) {
        WORD t = xl_header(st);
        if (t != XLR_END) {
            xl_skip_rest(st);
            xl_skip_to_eof(st, 1);
        }
    }
    if (!st->restricted && s->chart_next < s->chart_count) {
        s->in_chart = 1;
        xl_seek(st, xl_chart_pos(st, s->chart_next++));
        so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
        return -1;
    }
    s->in_chart = 0;
    if (st->level == XL_LEVEL5 && !st->restricted && xl_select_sheet(st)) {
        s->row = s->col = 0;
        s->walk = XLW_SEEK;
        so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
        return -1;
    }
    so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
    return -1;
}
