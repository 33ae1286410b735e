// The chart sections of the 1-2-3 for OS/2 filter: the search for a chart's record, the section
// with its name and vector header,
// and the drawing, a state machine whose step and point lie in the save data: the font, then for
// a pie one slice a group with its pen, brush, label and break.
#include <cmath>
#include "wg2_private.h"

namespace {

// The colours of chart colour codes 1 to 15.
const DWORD k_colours[15] = {0x00FF0000, 0x000000FF, 0x00FF00FF, 0x0000FF00, 0x00FFFF00,
                             0x0000FFFF, 0x00808080, 0x00202020, 0x00800000, 0x00000080,
                             0x00800080, 0x00008000, 0x00808000, 0x00008080, 0x00CCCCCC};

// The drawing's bounds (y up), widened by 100 on every side when the header is sent.
const SHORT k_left = -100, k_top = 2100, k_right = 3100, k_bottom = -100;

// Builds the chart structure of the current chart index: false when the worksheet holds no such
// chart. The chart's record layout is not read, so the structure takes its defaults.
bool wg2_chart_build(WG2STATE* st) {
    if (!st->s.chart_file && !wg2_chart_open(st, (WORD)(st->s.chart + 1))) return false;
    WG2CHART* c = &st->chart;
    memset(c, 0, sizeof *c);
    c->built = 1;
    c->left = 0;
    c->top = 2000;
    c->right = 3000;
    c->bottom = 0;
    c->cx = 1500;
    c->cy = 1000;
    c->radius = 700;
    return true;
}

// Appends the decimal digits of n.
char* wg2_digits(char* p, DWORD n) {
    char d[10];
    int k = 0;
    do {
        d[k++] = (char)('0' + n % 10);
        n /= 10;
    } while (n);
    while (k) *p++ = d[--k];
    return p;
}

// A number as the labels show it: the sign, the whole part and up to two decimals without
// trailing zeros; a magnitude of a billion or more as a mantissa, "E+" and its exponent. Answers
// the end of the text (not terminated).
char* wg2_number_text(char* p, double v) {
    if (!std::isfinite(v)) v = 0;
    if (v < 0) {
        *p++ = '-';
        v = -v;
    }
    int exp = 0;
    if (v >= 1e9) {
        exp = CHARTEXP10(v);
        v /= std::pow(10.0, exp);
    }
    double cents = std::floor(v * 100 + 0.5);
    DWORD whole = (DWORD)(cents / 100);
    DWORD frac = (DWORD)(cents - (double)whole * 100);
    p = wg2_digits(p, whole);
    if (frac) {
        *p++ = '.';
        *p++ = (char)('0' + frac / 10);
        if (frac % 10) *p++ = (char)('0' + frac % 10);
    }
    if (exp) {
        *p++ = 'E';
        *p++ = '+';
        p = wg2_digits(p, (DWORD)exp);
    }
    return p;
}

// An item of the drawing: objects and attributes alike.
void wg2_item(VWSOBLOCK* so, WORD id, const void* data, WORD len) {
    so_vector_item(so, id, data, len);
}

// A value held to what a drawing coordinate or angle holds.
SHORT wg2_short(double v) {
    if (!std::isfinite(v)) return 0;
    return (SHORT)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// The slices from the one after the last drawn: pen, brush, slice, label, each slice a group.
// Answers 1 when a break stopped the drawing.
SHORT wg2_pie_slices(WG2STATE* st, VWSOBLOCK* so) {
    WG2SAVE* s = &st->s;
    const WG2CHART* c = &st->chart;
    WORD count = c->count > WG2_PIEPOINTS ? WG2_PIEPOINTS : c->count;
    double total = 0;
    for (WORD i = 0; i < count; ++i)
        if (std::isfinite(c->points[i].value)) total += std::fabs(c->points[i].value);
    if (total == 0 || !std::isfinite(total)) total = 1;
    WORD r = c->radius;
    WORD r43 = (WORD)((WORD)(r * 4u) / 3u);
    for (WORD i = (WORD)(s->point == 0xFFFF ? 0 : s->point + 1); i < count; ++i) {
        const WG2POINT& p = c->points[i];
        double v = std::isfinite(p.value) ? p.value : 0;
        LONG colour = p.colour == 0 || p.colour == -3 ? -1 : p.colour;
        SOVLOGPEN pen = {wg2_line_style(p.line), (SHORT)(p.width == -1 ? 1 : p.width),
                         (SHORT)(p.width == -1 ? 1 : p.width), wg2_colour(colour)};
        wg2_item(so, SOVA_PEN, &pen, sizeof pen);
        SOVLOGBRUSH brush = {0, wg2_colour(p.colour), 0};
        wg2_item(so, SOVA_BRUSH, &brush, sizeof brush);
        double start = s->angle, end = start + v / total * 3600;
        SHORT slice[6] = {(SHORT)(c->cx - r), (SHORT)(c->cy + r), (SHORT)(c->cx + r),
                          (SHORT)(c->cy - r), wg2_short(start), wg2_short(end)};
        wg2_item(so, SOVO_PIEANGLES, slice, sizeof slice);
        BYTE label[16 + 64] = {};
        char* text = wg2_number_text((char*)label + 16, v);
        *text++ = ' ';
        *text++ = '(';
        text = wg2_number_text(text, v / total * 100);
        *text++ = '%';
        *text++ = ')';
        WORD n = (WORD)(text - (char*)label - 16);
        WORD bk = 1;
        wg2_item(so, SOVA_BKMODE, &bk, sizeof bk);
        SOVLOGFONT f = st->font;
        f.height = (SHORT)((c->right - c->left) / 20);
        f.italic = f.underline = f.strikeOut = 0;
        wg2_item(so, SOVA_FONT, &f, sizeof f);
        kv_put16(label, (WORD)(SHORT)(c->cx - r43));
        kv_put16(label + 2, (WORD)(SHORT)(c->cy + r43));
        kv_put16(label + 4, (WORD)(SHORT)(c->cx + r43));
        kv_put16(label + 6, (WORD)(SHORT)(c->cy - r43));
        kv_put16(label + 8, (WORD)wg2_short((start + end) / 2));
        kv_put16(label + 10, 0);
        kv_put16(label + 12, 30);
        kv_put16(label + 14, (WORD)n);
        wg2_item(so, SOVO_TEXTONELLIPSE, label, (WORD)(16 + n));
        s->point = i;
        s->angle = std::isfinite(end) ? end : start;
        if (so_call<SO_PUTBREAK>(so, SOBRK_VECTORITEM, 0) == 1) return 1;
    }
    return 0;
}

// The drawing from its saved step: the font, then the steps of the chart's type. Step 10 marks
// the chart done and moves on to the next chart. Answers 1 when a break stopped it.
SHORT wg2_draw(WG2STATE* st, VWSOBLOCK* so) {
    WG2SAVE* s = &st->s;
    const WG2CHART* c = &st->chart;
    SOVLOGFONT f = st->font;
    f.height = (SHORT)((c->right - c->left) / 50);
    wg2_item(so, SOVA_FONT, &f, sizeof f);
    if (c->type == 5) {
        // Steps 0 to 3 and 5 and 6 are the parts around the slices (title, legend), which a
        // chart built without its record layout does not have.
        if (s->step < 4) s->step = 4;
        if (s->step == 4) {
            if (wg2_pie_slices(st, so)) return 1;
            s->step = 5;
        }
    }
    s->step = 10;
    s->chart_done = 1;
    ++s->chart;
    return 0;
}

} // namespace

bool wg2_chart_open(WG2STATE* st, WORD n) {
    if (st->s.chart_file) {
        st->chart_rec = 0;
        st->chart_at = 0;
        return true;
    }
    wg2_seek(st, st->pos[WG2P_BOOK3] == WG2_NONE ? 0 : st->pos[WG2P_BOOK3]);
    DWORD at = 0;
    for (;;) {
        LONG len = WG2FINDRECORD(st, WG2R_CHART, FALSE, &at);
        if (len < 0) return false;
        if (len >= 3) {
            WORD subtype = wg2_word(st);
            BYTE number = wg2_byte(st);
            if (st->ended) return false;
            if (subtype == 5 && number == n) {
                st->chart_rec = at;
                st->chart_at = at + 4 + 3;
                return true;
            }
        }
        wg2_seek(st, at + 4 + (DWORD)len);
    }
}

DWORD wg2_colour(LONG code) {
    if (code == 0 || code == -1 || code == -5) return 0;
    if (code >= -4 && code <= -2) return 0x00FFFFFF;
    if (code >= 1 && code <= 15) return k_colours[code - 1];
    DWORD v = (DWORD)code;
    return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
}

WORD wg2_line_style(BYTE style) {
    switch (style) {
    case 1: return 2;
    case 2:
    case 5: return 1;
    case 3: return 3;
    case 4:
    case 6: return 4;
    case 8: return 5;
    default: return style >= 10 && style <= 254 ? style : 0;
    }
}

// The chart font: 300 units high, of the Swiss family, "Arial".
void wg2_chart_defaults(WG2STATE* st) {
    memset(&st->font, 0, sizeof st->font);
    st->font.height = 300;
    st->font.pitchAndFamily = 0x10;
    strcpy(st->font.faceName, "Arial");
}

SHORT wg2_chart_section(WG2STATE* st, VWSOBLOCK* so) {
    WG2SAVE* s = &st->s;
    s->chart_done = 0;
    s->step = 0;
    s->point = 0xFFFF;
    s->angle = 0;
    while (s->chart < st->chart_count && !wg2_chart_build(st)) ++s->chart;
    if (!s->chart_file) {
        char name[16] = "Chart ";
        *wg2_digits(name + 6, (DWORD)(s->chart + 1) % 1000) = 0;
        so_call<SO_PUTSECTIONNAME>(so, name);
    }
    DWORD bk = wg2_colour(st->chart.background);
    SOVECTORHEADER h = {SOVECTORHEADER_SIZE, (SHORT)(k_left - 100), (SHORT)(k_top + 100),
                        (SHORT)(k_right + 100), (SHORT)(k_bottom - 100), 144, 144,
                        SOVH_GATHERPALETTE | SOVH_YUP, bk ? bk : 0x00FFFFFF};
    so_call<SO_PUTVECTORHEADER>(so, &h);
    return 0;
}

// A chart not yet drawn is drawn from its saved step; a drawn one ends its section, and the file
// after the last chart. A chart index past the count (no chart could be built) ends the file too.
SHORT wg2_chart_read(WG2STATE* st, VWSOBLOCK* so) {
    WG2SAVE* s = &st->s;
    if (!s->chart_done && s->chart < st->chart_count) {
        if (wg2_draw(st, so)) return 0;
    }
    if (s->chart_done && s->chart < st->chart_count) {
        so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
        return 0;
    }
    if (!s->chart_done && s->chart < st->chart_count) {
        so_call<SO_PUTBREAK>(so, SOBRK_VECTORITEM, 0);
        return 0;
    }
    so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
    return 0;
}
