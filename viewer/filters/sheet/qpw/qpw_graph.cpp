// The graph sections of the Quattro Pro for Windows filter: the chart list of the named graphs
// the notebook scan finds, and the section of each graph after the sheets: its records read into
// the chart structure of its section data, the sixteen colours of its palette and its vector
// header. The graph's drawing is white: how a chart structure is drawn is not the filter's.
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

// Graph record types.
#define QPR_LABELCELLS 703
#define QPR_LEGENDCELLS 705
#define QPR_SERIESCOUNT 706
#define QPR_NEXTSERIES 708
#define QPR_SERIESRANGE 710
#define QPR_SERIESLEGEND 712
#define QPR_SETTINGS 715
#define QPR_PROPSNEXT 717
#define QPR_PROPS 730

namespace {

// Record 703 or 705 of at least 10 bytes: word (not used), byte a, byte b, word c, byte (not
// used), word d.
void qpw_cells_record(QPWCOMMON* q, QPWCELLS* cells, WORD len) {
    if (len < 10) return;
    qpw_word(q);
    cells->set = 1;
    cells->a = qpw_byte(q);
    cells->b = qpw_byte(q);
    cells->c = qpw_word(q);
    qpw_byte(q);
    cells->d = qpw_word(q);
}

// Record 715: when its first word is 0 it embeds at offset 10 a settings record {word type, word
// length, data}; one of kind 2 (type 732) gives the chart type in its first data word, the one
// field of the settings taken over (so its first 16 bytes are all that is read).
void qpw_settings_record(QPWCOMMON* q, QPWCHART* c, WORD len) {
    BYTE b[16];
    DWORD n = vw_read_block(q->r, b, len < sizeof b ? len : sizeof b);
    if (n < 16 || (b[0] | b[1] << 8) != 0) return;
    WORD kind = (WORD)((b[10] | b[11] << 8) - QPR_PROPS), elen = (WORD)(b[12] | b[13] << 8);
    if (kind == 2 && elen >= 2) c->type = (WORD)(b[14] & 0x7F);
}

// The graph's records after its name, up to its 799 record, the next graph's name, a sheet or the
// end of the file: a graph whose 799 is missing takes no records of the next, and every graph
// reads only its own run of records.
void qpw_chart_records(QPWSTATE* st) {
    QPWCOMMON* q = &st->q;
    QPWCHART* c = &st->sect.c;
    QPWCHARTWORK* w = &st->work;
    for (;;) {
        WORD len = 0;
        WORD type = qpw_header(q, &len);
        DWORD end = qpw_tell(q) + len;
        BOOL props = w->props_next;
        w->props_next = FALSE;
        switch (type) {
        case QPR_END:
        case QPR_GRAPH:
        case QPR_SHEET:
        case QPR_GRAPHEND: return;
        case QPR_LABELCELLS: qpw_cells_record(q, &c->labels, len); break;
        case QPR_LEGENDCELLS: qpw_cells_record(q, &c->legends, len); break;
        case QPR_SERIESCOUNT: {
            WORD n = qpw_word(q);
            c->series = n < QPW_SERIES ? n : QPW_SERIES;
            break;
        }
        case QPR_NEXTSERIES:
            if (w->cur < QPW_SERIES - 1) ++w->cur;
            break;
        case QPR_SERIESRANGE:
            if (len >= 10) {
                QPWRANGE r;
                qpw_word(q);
                r.first_col = qpw_byte(q);
                r.first_sheet = qpw_byte(q);
                r.first_row = qpw_word(q);
                r.last_col = qpw_byte(q);
                r.last_sheet = qpw_byte(q);
                r.last_row = qpw_word(q);
                qpw_chart_range(c, w->cur, &r);
            }
            break;
        case QPR_SERIESLEGEND: {
            char* t = c->s[w->cur].legend;
            memset(t, 0, QPW_LEGEND);
            for (WORD i = 0; i < QPW_LEGEND - 1 && i < len; ++i) {
                int ch = VWIOGETC(q->r);
                if (ch <= 0) break;
                t[i] = (char)ch;
            }
            break;
        }
        case QPR_SETTINGS: qpw_settings_record(q, c, len); break;
        case QPR_PROPSNEXT: w->props_next = TRUE; break;
        case QPR_PROPS:
            // The record after a 717 holds the stored property block; its body is read up to the
            // end of the body buffer.
            if (props) qpw_chart_properties(st, len);
            break;
        case QPR_FIXED75: end = qpw_tell(q) + 75; break;
        default: break;
        }
        qpw_seek(q, end);
    }
}

} // namespace

// The section of the next graph: its name from its 601 record, its chart structure from the
// records that follow, the palette and the header.
void qpw_setup_chart(QPWSTATE* st, VWSOBLOCK* so) {
    QPWSAVE* s = &st->s;
    QPWSECTION* g = &st->sect;
    s->chart_drawn = 0;
    g->chart = s->chart_cur;
    memset(g->name, 0, sizeof g->name);
    qpw_chart_defaults(&g->c, &st->work);
    if (s->chart_cur < s->chart_count && st->chart_list) {
        qpw_seek(&st->q, st->chart_list[s->chart_cur]);
        WORD len = 0;
        qpw_header(&st->q, &len);
        DWORD end = qpw_tell(&st->q) + len;
        for (WORD n = 0; n < QPW_GRAPHNAME - 1 && n < len; ++n) {
            int c = VWIOGETC(st->q.r);
            if (c <= 0) break;
            g->name[n] = (char)c;
        }
        qpw_seek(&st->q, end);
        qpw_chart_records(st);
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
