// A graph's chart structure: its defaults, the stored chart property block (expanded, made the
// difference from the default property record undone, converted into the chart's titles and
// series) and the bookkeeping of its series ranges.
#include "qpw_lzw.h"
#include "qpw_private.h"

namespace {

// The work of a stored property block, in global memory while it is read.
typedef struct tagQPWPROPWORK {
    QPWLZWAREA area;
    BYTE body[QPW_PROPBODY];
    BYTE record[QPW_PROPSIZE];
    BYTE defaults[QPW_PROPSIZE];
} QPWPROPWORK;

void put16(BYTE* p, WORD v) {
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}

void put32(BYTE* p, DWORD v) {
    put16(p, (WORD)v);
    put16(p + 2, (WORD)(v >> 16));
}

WORD get16(const BYTE* p) {
    return (WORD)(p[0] | p[1] << 8);
}

DWORD get32(const BYTE* p) {
    return get16(p) | (DWORD)get16(p + 2) << 16;
}

// The series colours, cycling with the series number (red in the low byte).
const DWORD k_colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
const DWORD k_further[4] = {0x000080, 0x008000, 0x800000, 0x008080};
const WORD k_five[5][5] = {
    {0, 55, 12, 55, 12}, {0, 55, 10, 55, 10}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
};
const WORD k_text_flags[QPW_TITLES] = {1, 0, 1};

// The titles and series of a property record into the chart.
void qpw_convert(QPWCHART* c, const BYTE* rec) {
    for (int k = 0; k < QPW_TITLES; ++k) {
        const BYTE* b = rec + QPWP_TEXT + k * QPWP_TEXTSIZE;
        QPWTITLE* t = &c->titles[k];
        t->flags = get16(b + 2);
        memset(t->text, 0, sizeof t->text);
        for (int i = 0; i < QPW_TITLETEXT - 1 && b[4 + i]; ++i) t->text[i] = (char)b[4 + i];
    }
    for (int n = 0; n < QPW_SERIES; ++n) {
        const BYTE* b = rec + QPWP_SERIES + n * QPWP_SERIESSIZE;
        QPWSERIES* s = &c->s[n];
        s->style = get16(b);
        s->colour = get32(b + 2);
        s->back = get32(b + 6);
        s->edge = get32(b + 10);
        s->marker = b[14];
    }
}

} // namespace

void qpw_default_properties(BYTE* rec) {
    memset(rec, 0, QPW_PROPSIZE);
    put16(rec, 20);
    put16(rec + 2, 1);
    for (int k = 0; k < QPW_TITLES; ++k) {
        BYTE* b = rec + QPWP_TEXT + k * QPWP_TEXTSIZE;
        put16(b, (WORD)k);
        put16(b + 2, k_text_flags[k]);
    }
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 5; ++i) put16(rec + QPWP_FIVE + 10 * k + 2 * i, k_five[k][i]);
    for (int n = 0; n < QPW_SERIES; ++n) {
        BYTE* b = rec + QPWP_SERIES + n * QPWP_SERIESSIZE;
        put16(b, 10);
        put32(b + 2, k_colours[n % 4]);
        put32(b + 6, 0xFFFFFF);
        put32(b + 10, k_further[n % 4]);
        b[14] = 3;
    }
}

void qpw_chart_defaults(QPWCHART* c, QPWCHARTWORK* w) {
    memset(c, 0, sizeof *c);
    c->min_col = 255;
    c->min_row = 32000;
    c->font_weight = 400;
    c->font_height = 300;
    strcpy(c->font_face, "Arial");
    for (int k = 0; k < QPW_TITLES; ++k) c->titles[k].flags = k_text_flags[k];
    for (int n = 0; n < QPW_SERIES; ++n) {
        QPWSERIES* s = &c->s[n];
        s->style = 10;
        s->colour = k_colours[n % 4];
        s->back = 0xFFFFFF;
        s->edge = k_further[n % 4];
        s->marker = 3;
    }
    w->cur = 0;
    w->props_next = FALSE;
}

void qpw_chart_properties(QPWSTATE* st, WORD len) {
    HGLOBAL h = 0;
    LPVOID p = nullptr;
    BOOL allocated = FALSE;
    if (VWGLOBALALLOCLOCK(sizeof(QPWPROPWORK), &h, &p, &allocated) != 0) return;
    QPWPROPWORK* w = (QPWPROPWORK*)p;
    DWORD got = vw_read_block(st->q.r, w->body, len < QPW_PROPBODY ? len : QPW_PROPBODY);
    memset(w->record, 0, sizeof w->record);
    qpw_lzw_expand(&w->area, w->body, got, w->record, QPW_PROPSIZE, nullptr);
    qpw_default_properties(w->defaults);
    for (int i = 0; i < 2 * QPWP_XORWORDS; ++i) w->record[i] ^= w->defaults[i];
    qpw_convert(&st->sect.c, w->record);
    st->sect.c.properties = 1;
    vw_global_release(h, &allocated);
}

// The points of a range are its columns times its rows; one that runs backwards counts none.
// Past 64 points its rows are cut to 16 / columns after the first.
void qpw_chart_range(QPWCHART* c, WORD series, const QPWRANGE* r) {
    QPWSERIES* s = &c->s[series];
    s->range = *r;
    LONG cols = (LONG)r->last_col - r->first_col + 1;
    LONG rows = (LONG)r->last_row - r->first_row + 1;
    LONG points = cols > 0 && rows > 0 ? cols * rows : 0;
    if (points > QPW_POINTS) {
        LONG keep = 16 / cols;
        s->range.last_row = (WORD)(r->first_row + keep);
        points = cols * (keep + 1);
    }
    s->points = (WORD)points;
    WORD graph_points = (WORD)(points > QPW_POINTS ? QPW_POINTS : points);
    if (graph_points > c->points) c->points = graph_points;
    if (r->first_col < c->min_col) c->min_col = r->first_col;
    if (r->first_row < c->min_row) c->min_row = r->first_row;
    if (s->range.last_col > c->max_col) c->max_col = s->range.last_col;
    if (s->range.last_row > c->max_row) c->max_row = s->range.last_row;
}
