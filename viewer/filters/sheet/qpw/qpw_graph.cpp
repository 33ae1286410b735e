// The graph sections of the Quattro Pro for Windows filter: the chart list of the named graphs
// the notebook scan finds, and the section of each graph after the sheets: its name, the
// sixteen colours of its palette and its vector header. The graph's drawing is white: its chart
// records are passed over.
#include "qpw_private.h"

namespace {

// The palette every graph section carries (red, green, blue).
const BYTE k_palette[16][3] = {
    {0, 0, 0},     {255, 255, 255}, {255, 0, 0},     {0, 255, 0},     {0, 0, 255}, {255, 255, 0},
    {255, 0, 255}, {0, 255, 255},   {128, 0, 0},     {0, 128, 0},     {0, 0, 128}, {128, 128, 0},
    {128, 0, 128}, {0, 128, 128},   {128, 128, 128}, {192, 192, 192},
};

// The chart list's first block: 128 positions.
BOOL qpw_chart_list(QPWSTATE* st) {
    if (st->chart_handle) return TRUE;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, QPW_CHARTSTEP * sizeof(DWORD));
    if (!h) return FALSE;
    DWORD* p = (DWORD*)GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return FALSE;
    }
    st->chart_handle = h;
    st->chart_list = p;
    st->chart_capacity = QPW_CHARTSTEP;
    return TRUE;
}

} // namespace

BOOL qpw_graph_record(QPWCOMMON* q, void* owner, DWORD at, WORD len) {
    QPWSTATE* st = (QPWSTATE*)owner;
    static const char k_active[15] = "<Active Graph>";
    char name[15];
    DWORD got = len == 15 ? vw_read_block(q->r, name, 15) : 0;
    if (got == 15 && memcmp(name, k_active, 15) == 0) return TRUE;
    if (!qpw_chart_list(st)) return FALSE;
    QPWADDCHART(st, at);
    return TRUE;
}

// Stores the position of a graph's 601 record; the list grows by 128 when it is full. A list
// that cannot grow keeps the graphs it holds.
void QPWADDCHART(QPWSTATE* st, DWORD pos) {
    QPWSAVE* s = &st->s;
    if (s->chart_count >= st->chart_capacity) return;
    st->chart_list[s->chart_count++] = pos;
    if (s->chart_count < st->chart_capacity || st->chart_capacity > 0xFFFF - QPW_CHARTSTEP) return;
    WORD cap = (WORD)(st->chart_capacity + QPW_CHARTSTEP);
    GlobalUnlock(st->chart_handle);
    HGLOBAL h = GlobalReAlloc(st->chart_handle, (DWORD)cap * sizeof(DWORD), GMEM_MOVEABLE);
    if (h) st->chart_handle = h;
    DWORD* p = (DWORD*)GlobalLock(st->chart_handle);
    st->chart_list = p;
    if (h && p) st->chart_capacity = cap;
}

// The section of the next graph: its name from its 601 record, the palette and the header.
void qpw_setup_chart(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    QPWSECTION* g = &st->sect;
    s->chart_drawn = 0;
    g->chart = s->chart_cur;
    memset(g->name, 0, sizeof g->name);
    if (s->chart_cur < s->chart_count && st->chart_list) {
        qpw_seek(&st->q, st->chart_list[s->chart_cur]);
        WORD len = 0;
        qpw_header(&st->q, &len);
        for (WORD n = 0; n < QPW_GRAPHNAME - 1 && n < len; ++n) {
            int c = VWIOGETC(st->q.r);
            if (c <= 0) break;
            g->name[n] = (char)c;
        }
    }
    ++s->chart_cur;
    so_call<SO_STARTPALETTE>(so);
    for (const BYTE* c : k_palette) so_call<SO_PUTPALETTEENTRY>(so, c[0], c[1], c[2]);
    so_call<SO_ENDPALETTE>(so);
    SOVECTORHEADER* h = &g->header;
    h->wSize = SOVECTORHEADER_SIZE;
    h->left = -500;
    h->top = -500;
    h->right = 3000;
    h->bottom = 2000;
    h->wUnitsX = 144;
    h->wUnitsY = 144;
    h->wFlags = SOVH_FILTERPALETTE;
    h->dwBkColor = 0xFFFFFF;
    so_call<SO_PUTVECTORHEADER>(so, h);
}

// The graph is drawn once, as its white ground over the drawing's bounds; its section ends, the
// next graph's follows or the file ends.
SHORT qpw_read_chart(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    if (!s->chart_drawn) {
        const SOVECTORHEADER* h = &st->sect.header;
        SOVLOGPEN pen = {5, 0, 0, 0}; // no outline
        SOVLOGBRUSH brush = {0, h->dwBkColor, 0};
        SHORT box[4] = {h->left, h->top, h->right, h->bottom};
        so_vector_item(so, SOVA_PEN, &pen, sizeof pen);
        so_vector_item(so, SOVA_BRUSH, &brush, sizeof brush);
        so_vector_item(so, SOVO_RECTANGLE, box, sizeof box);
    }
    s->chart_drawn = 1;
    if (s->chart_cur < s->chart_count) return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
    return (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
}
