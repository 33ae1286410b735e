// The Freelance filter's charts: the chart records that build the chart description (GETCHTDATA),
// the stored numbers, the series table, the chart-area layout with its legend or value table
// (SETUPCHARTAREA), the titles and the drawing routines the renderers share (labels, legend keys,
// point markers). A chart's drawing stops at any item break whose answer says the chunk is full
// and goes on from that point at the next read.
//   501: byte, byte, type byte t (2-15: type t - 1), box x-min, y-max, x-max, y-min, dword
//   502: sub-type 20 {code C, word, count B, word, word, byte}; sub-type 30 {the record's data}
//   503: the chart ends and is drawn
#include <cstring>
#include "flw_private.h"

namespace {

// Types whose series are pie slices.
BOOL flw_pie_type(WORD t) {
    // Type 5 gives each series a pie of its own. Type 12 draws one pie from the first series, a
    // limit that flw_chart_done sets, not this test.
    return t == 5 || t == 12;
}

// The chart record's data from the reader's position: the position of a list, plus 1 for the
// byte the lists lead with, to the record's end.
FLWLIST flw_list_here(FLWSTATE* st) {
    // Absolute positions are kept, not the strings, so the list can be read once the chart is
    // drawn. As data + 1 is above 0, a pos of 0 is free to mean that there is no list. A record
    // with nothing left gives pos >= end, which flw_list_next answers with FALSE.
    DWORD data = st->at.pos + st->at.consumed;
    DWORD end = st->at.pos + st->at.len;
    return FLWLIST{data + 1, end};
}

// Reads count - 1 strings of a name list after its leading byte; empty strings fill it to 27.
void flw_read_names(FLWSTATE* st, FLWNAMES* l, DWORD count) {
    memset(l, 0, sizeof *l);
    flw_getc(st);
    // One budget for the whole list: each character read uses up one, even those a name has no
    // room for.
    DWORD room = FLW_NAMEROOM;
    for (DWORD i = 0; i + 1 < count && i < FLW_NAMES && room; ++i) {
        WORD len = 0;
        for (;;) {
            int c = flw_getc(st);
            if (c <= 0) break;
            // Characters beyond a name's room are read and counted but not stored, which leaves a
            // zero from the memset as terminator. longest thus holds the length in the record, and
            // the layouts reserve width by it.
            if (len + 1 < FLW_SERIESNAME) l->names[i][len] = (char)c;
            ++len;
            if (--room == 0) break;
        }
        if (len > l->longest) l->longest = len;
        if (st->obj_end) break;
    }
}

void flw_read8(FLWSTATE* st, BYTE* b) {
    for (int i = 0; i < 8; ++i) b[i] = (BYTE)flw_getc(st);
}

LONG flw_double(FLWSTATE* st, SHORT scale) {
    BYTE b[8];
    flw_read8(st, b);
    return flw_read_double(b, scale);
}

// The series code's record: its position, its values, the largest count.
void flw_series_record(FLWSTATE* st, WORD code, DWORD count) {
    FLWCHART* c = &st->chart;
    WORD i = (WORD)(code - 1);
    if (c->seen[i]) return; // a code met again does not count again
    c->seen[i] = 1;
    // Only the position is noted. The values are read while drawing, so they get the scale of
    // record 258 whichever record comes first.
    c->series_data[i] = st->at.pos;
    c->series_len[i] = (WORD)st->at.len;
    // The values the record holds: 9 bytes before them.
    DWORD held = st->at.len >= 9 ? (st->at.len - 9) / 8 : 0;
    // count is one above the number of values and at least 1, as flw_getchtdata returns early on
    // 0. With count 8 and a record of 49 bytes, held is (49 - 9) / 8 = 5, so n falls from 7 to 5.
    DWORD n = count - 1;
    if (n > held) n = held;
    if (n > FLW_CHARTVALUES) n = FLW_CHARTVALUES;
    c->series_values[i] = (WORD)n;
    // n ends as the largest count among the series; flw_series_values fills shorter ones up with
    // zeros.
    if (n > c->n) c->n = (WORD)n;
    ++c->s;
}

void flw_chart_reset(FLWSTATE* st) {
    // k, the type and the box are left alone: font height, colours, styles and axis settings in k
    // carry over to a next chart that does not set them.
    FLWCHART* c = &st->chart;
    c->n = c->s = 0;
    memset(c->seen, 0, sizeof c->seen);
    memset(c->series_data, 0, sizeof c->series_data);
    memset(c->series_values, 0, sizeof c->series_values);
    memset(c->series_len, 0, sizeof c->series_len);
    c->titles = c->bottom = c->left = c->categories = c->values = FLWLIST{0, 0};
    c->title_count = 0;
    c->legend_code = 0;
    memset(&c->a, 0, sizeof c->a);
    memset(&c->b, 0, sizeof c->b);
    memset(c->line_mark, 0, sizeof c->line_mark);
    c->plot_frame = c->pie_label = 0;
    c->scale = 1;
    // -1 marks a chart whose series have not been started; flw_chart_done turns it into 0.
    c->resume = -1;
    c->pending = FALSE;
    c->stage = FLW_CHART_LAYOUT;
    c->lines_part = FALSE;
    c->entries = 0;
    memset(c->series, 0, sizeof c->series);
}

// Record 503's series table: 16 entries for pies, else one a series.
void flw_chart_series(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    // Pies look up a colour and a name for each slice, the other types for each series, so the
    // table's index means a different thing for the two.
    c->entries = flw_pie_type(c->type) ? FLW_PIEVALUES : c->s;
    if (c->entries > FLW_SERIES) c->entries = FLW_SERIES;
    for (WORD k = 0; k < c->entries; ++k) {
        FLWSERIESITEM* e = &c->series[k];
        memcpy(e->name_a, c->a.names[k], FLW_SERIESNAME);
        memcpy(e->name_b, c->b.names[k], FLW_SERIESNAME);
        // The top bit is the flag that record 88 may set and is not part of the colour number.
        e->colour = flw_colour(st, (WORD)(c->k.styles[k] & 0x7FFF), FALSE);
        e->one = 1;
        e->values = c->n;
        e->line_mark = c->line_mark[k];
    }
}

void flw_chart_font(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    SOVLOGFONT f = st->save.draw.font;
    f.height = flw_clamp(c->k.fh);
    // Bits of effects: 1 bold, 2 underlined, 4 italic, 8 struck out. Record 1095 can set the last
    // three.
    f.weight = (c->k.effects & 1) ? 700 : 400;
    f.italic = (c->k.effects & 4) ? 1 : 0;
    f.underline = (c->k.effects & 2) ? 1 : 0;
    f.strikeOut = (c->k.effects & 8) ? 1 : 0;
    flw_item(st, SOVA_FONT, &f, SOVLOGFONT_SIZE);
}

// Halving or shrinking loops stop once their value can fall no further.
#define FLW_FITSTEPS 32

// The legend beside the plot.
WORD flw_legend_layout(FLWSTATE* st, LONG H, LONG W, LONG e) {
    FLWCHART* c = &st->chart;
    LONG fh = c->k.fh;
    LONG mx = c->a.longest > c->b.longest ? c->a.longest : c->b.longest;
    BOOL both = c->a.longest && c->b.longest;
    LONG entries = flw_pie_type(c->type) ? c->n : c->s;
    if (entries > c->entries) entries = c->entries;
    LONG rows = both ? 2 * entries : entries;
    // With pie_label 1 no legend is drawn, as the slices carry their names, and the plot gets the
    // whole box. The font is still needed for those labels.
    if (flw_pie_type(c->type) && c->pie_label == 1) {
        c->L = c->xmin, c->T = c->ymax, c->R = c->xmax, c->B = c->ymin;
        flw_chart_font(st);
        return 0;
    }
    BOOL horizontal = (c->legend_code & 32) != 0;
    LONG lw, lh;
    if (horizontal) {
        // A character is taken as half the font height wide. With a longest name of 7, fh 20 and 4
        // entries, lw is 10 * 10 * 4 = 400. If W is 300, one halving gives 200 and lh grows by one
        // line.
        lw = (mx + 3) * (fh / 2) * entries;
        lh = both ? e + 2 * fh : e + fh;
        for (int i = 0; lw >= W && lw > 0 && i < FLW_FITSTEPS; ++i) lw /= 2, lh += fh;
    } else {
        lh = e + rows * fh;
        // The font shrinks by a quarter at a time until the rows fit, such as 20, 15, 11. The fh >
        // 0 test ends the loop when nothing is left to shrink.
        for (int i = 0; lh >= H && fh > 0 && i < FLW_FITSTEPS; ++i) {
            fh = 3 * fh / 4;
            lh = e + rows * fh;
        }
        lw = e + (mx + 2) * (fh / 2);
    }
    // Written back so that titles, axis labels and markers drawn later use the reduced height too.
    c->k.fh = fh;
    flw_chart_font(st);
    LONG L = c->xmin, T = c->ymax, R = c->xmax, B = c->ymin;
    // y grows upwards, so insets are taken from T and added to B. The wider H / 10 at the left and
    // the bottom leaves room for the axis labels.
    c->L = L + H / 10, c->T = T - e, c->R = R - e, c->B = B + H / 10;
    BOOL beside = (c->legend_code & 16) != 0;
    // The low four bits place the legend: 0 to 2 left, 8 top centre, 9 bottom centre, others
    // right. With bit 16 the plot gives way to the legend; without it the legend moves inwards and
    // lies over the plot.
    WORD where = (WORD)(c->legend_code & 15);
    LONG bl, bt;
    if (where <= 2) {
        bl = L + e, bt = T - e;
        if (beside)
            c->L = bl + lw + fh / 2;
        else
            bl += 3 * (fh / 2), bt += fh / 2;
    } else if (where == 8) {
        bl = L + W / 2 - lw / 2, bt = T - e;
        // The plot's new top has to be worked out from bt before bt moves up by e.
        if (beside)
            c->T = bt - lh - fh, bt += e;
        else
            bt -= 2 * fh;
    } else if (where == 9) {
        bl = (L + R) / 2 - lw / 2, bt = B + e + lh;
        if (beside)
            c->B = bt + fh, bt -= e;
        else
            bt += 2 * fh;
    } else {
        bl = R - H / 40 - lw, bt = T - e;
        if (beside)
            c->R = bl - fh / 2;
        else
            bl -= 3 * fh / 2, bt -= fh / 2;
    }
    c->bl = bl, c->bt = bt, c->br = bl + lw, c->bb = bt - lh;
    c->tx = bl, c->ty = bt - H / 40, c->align = 0;
    flw_chart_brush(st, 1, 0);
    flw_chart_pen(st, 0, 10, c->k.legend_colour);
    flw_rect(st, c->bl, c->bt, c->br, c->bb);
    BOOL has_a = c->a.longest != 0, has_b = c->b.longest != 0;
    for (LONG i = 0; i < entries; ++i) {
        const FLWSERIESITEM* s = &c->series[i];
        LONG x = c->tx, y = c->ty;
        // The key moves x past itself, so the label starts to its right.
        flw_legend_key(st, &x, y, (WORD)i);
        WORD la = 0, lb = 0;
        if (has_a) la = flw_chart_label(st, x, y, c->align, s->name_a);
        if (has_b) {
            if (has_a) y -= fh;
            lb = flw_chart_label(st, x, y, c->align, s->name_b);
        }
        // In a horizontal legend the next entry starts after the longer of the two names, at half
        // the font height a character: fh 20 and 6 characters give 60. y first returns to the
        // upper row if a second name was drawn.
        if (horizontal) {
            if (both) y += fh;
            c->tx = x + fh * (la > lb ? la : lb) / 2;
            c->ty = y;
        } else {
            c->ty = y - fh;
        }
    }
    return flw_chart_break(st) ? 1 : 0;
}

// The value table under the plot.
WORD flw_table_layout(FLWSTATE* st, LONG H, LONG e) {
    FLWCHART* c = &st->chart;
    LONG fh = c->k.fh;
    BOOL both = c->a.longest && c->b.longest;
    LONG mx = c->a.longest > c->b.longest ? c->a.longest : c->b.longest;
    LONG rows = both ? 2 * c->s : c->s;
    LONG f = e + rows * fh;
    c->row_h = c->s ? f / c->s : 0;
    BOOL cats = c->categories.pos != 0;
    if (cats) ++rows;
    // The table is kept below half the chart's height by shrinking the font, so the plot keeps the
    // rest.
    for (int i = 0; f >= H / 2 && fh > 0 && i < FLW_FITSTEPS; ++i) {
        fh = 3 * fh / 4;
        f = e + rows * fh;
    }
    c->k.fh = fh;
    flw_chart_font(st);
    LONG L = c->xmin, T = c->ymax, R = c->xmax, B = c->ymin;
    c->L = L + H / 10, c->T = T - e, c->R = R - e;
    c->bl = L, c->br = R - H / 15, c->bb = B + e, c->bt = B + e + f;
    // The plot ends above the table, with one text line between them and a second if there are
    // categories.
    c->B = c->bt + fh + (cats ? fh : 0);
    LONG pitch = rows ? f / rows : 0;
    c->tx = c->bl, c->ty = c->bt - fh / 5, c->align = 0;
    flw_chart_brush(st, 1, 0);
    flw_chart_pen(st, 0, 10, c->k.legend_colour);
    flw_rect(st, c->bl, c->bt, c->br, c->bb);
    LONG name_w = (mx + 2) * fh / 2;
    c->first_x = c->bl + e + name_w;
    // What the name column leaves is shared equally by the n values. A col_w of 0 also stops the
    // column lines below.
    c->col_w = c->n ? (c->br - c->bl - e - name_w) / c->n : 0;
    flw_line(st, c->first_x, c->bt, c->first_x, c->bb);
    if (flw_chart_break(st)) return 1;
    if (cats) {
        flw_line(st, c->bl, c->bt - pitch, c->br, c->bt - pitch);
        c->ty -= pitch;
    }
    for (WORD i = 0; i < c->s && i < c->entries; ++i) {
        const FLWSERIESITEM* s = &c->series[i];
        // The key takes 3 * fh / 2, so it ends exactly at the first value column. It moves the
        // copy kx and leaves tx for the names.
        LONG kx = c->first_x - 3 * fh / 2;
        flw_legend_key(st, &kx, c->ty, i);
        flw_chart_label(st, c->tx, c->ty, c->align, s->name_a);
        if (c->a.longest) c->ty -= pitch;
        flw_chart_label(st, c->tx, c->ty, c->align, s->name_b);
        if (c->b.longest) c->ty -= pitch;
        // The box's own edge closes the last series, so lines are drawn only between series.
        if (i + 1 < c->s) {
            LONG y = c->bt - (LONG)(i + 1) * c->row_h - (cats ? pitch : 0);
            flw_line(st, c->bl, y, c->br, y);
        }
    }
    flw_line(st, c->bl + e, c->bt, c->bl + e, c->bb);
    for (WORD j = 1; j <= c->n && c->col_w; ++j) {
        LONG x = c->first_x + j * c->col_w;
        flw_line(st, x, c->bt, x, c->bb);
    }
    return flw_chart_break(st) ? 1 : 0;
}

// The titles over the chart area, the bottom title under it and the left title beside it.
WORD flw_chart_titles(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    if (!c->titles.pos && !c->bottom.pos && !c->left.pos) return 0;
    LONG cx = (c->L + c->R) / 2;
    char s[FLW_LABEL + 1];
    if (c->titles.pos) {
        // flw_list_next moves the position in the list it is given, so a copy is read and the
        // chart's own list stays at its start.
        FLWLIST l = c->titles;
        LONG y = c->T;
        for (WORD i = 0; i < c->title_count && flw_list_next(st, &l, s); ++i) {
            // An empty title uses up its place in the count but takes no line.
            if (!s[0]) continue;
            flw_chart_label(st, cx, y, 6, s);
            y -= c->k.fh;
        }
        // The plot loses one line for each title drawn: from T 1000 with fh 40, two titles leave
        // 920.
        c->T = y;
    }
    if (c->bottom.pos) {
        FLWLIST l = c->bottom;
        if (flw_list_next(st, &l, s)) flw_chart_label(st, cx, c->B - c->k.fh, 6, s);
    }
    if (c->left.pos) {
        FLWLIST l = c->left;
        if (flw_list_next(st, &l, s)) flw_chart_label(st, c->L, c->T + c->k.fh, 10, s);
    }
    // Reading the lists moved the reader; the records after the chart have to be read from back.
    VWIOBUFSEEK(st->r, (LONG)c->back, IOSEEK_SET);
    return flw_chart_break(st) ? 1 : 0;
}

// Record 501: the type, the box and a fresh description.
void flw_chart_begin(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    flw_getc(st);
    flw_getc(st);
    int t = flw_getc(st);
    // A type byte of 6 gives type 5. Values outside 2 to 15 give 0, which flw_chart_done draws as
    // bars.
    c->type = (WORD)(t >= 2 && t <= 15 ? t - 1 : 0);
    c->xmin = (SHORT)flw_get16(st);
    c->ymax = (SHORT)flw_get16(st);
    c->xmax = (SHORT)flw_get16(st);
    c->ymin = (SHORT)flw_get16(st);
    flw_chart_reset(st);
    st->in_chart = TRUE;
}

// Record 502: a sub-type-20 record names the next chart record, a sub-type-30 one carries it.
void flw_chart_data(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    int sub = flw_getc(st);
    if (sub == 20) {
        // Code and count stay in the chart until a sub-type-30 record uses them, so the order of
        // the two records matters.
        c->rec_code = flw_get16(st);
        flw_get16(st);
        c->rec_count = flw_get16(st);
    } else if (sub == 30) {
        flw_getchtdata(st, c->rec_count, c->rec_code);
    }
}

// Draws from the stage reached: the layout, the titles, the renderer. Item breaks of the layout
// and the titles do not end the chart, but a full chunk stops it there.
BOOL flw_chart_draw(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    if (c->stage == FLW_CHART_LAYOUT) {
        // The stage moves on before the work is done, so a full chunk does not make the next read
        // repeat the layout. The titles below follow the same rule.
        c->stage = FLW_CHART_TITLES;
        if (flw_setup_chart_area(st)) return c->pending = TRUE;
    }
    if (c->stage == FLW_CHART_TITLES) {
        c->stage = FLW_CHART_RENDER;
        c->resume = 0;
        if (flw_chart_titles(st)) return c->pending = TRUE;
    }
    WORD answer = flw_chart_done(st);
    VWIOBUFSEEK(st->r, (LONG)c->back, IOSEEK_SET);
    // A chart whose last item break fills the chunk answers TRUE but is not pending, as nothing is
    // left to draw.
    c->pending = answer != 0 && c->stage != FLW_CHART_DONE;
    if (!c->pending) c->resume = -1;
    return answer != 0;
}

} // namespace

void flw_line(FLWSTATE* st, LONG x1, LONG y1, LONG x2, LONG y2) {
    flw_words(st, SOVO_LINE, {flw_clamp(x1), flw_clamp(y1), flw_clamp(x2), flw_clamp(y2)});
}

void flw_rect(FLWSTATE* st, LONG l, LONG t, LONG r, LONG b) {
    flw_words(st, SOVO_RECTANGLE, {flw_clamp(l), flw_clamp(t), flw_clamp(r), flw_clamp(b)});
}

void flw_chart_clear(FLWSTATE* st) {
    // k outlives the clearing, since later charts build on its settings.
    FLWCHARTKEEP k = st->chart.k;
    memset(&st->chart, 0, sizeof st->chart);
    st->chart.k = k;
    st->chart.scale = 1;
    st->chart.resume = -1;
}

// Only k is saved and restored; the series, lists and drawing stage are not part of it.
void flw_chart_keep(FLWSTATE* st, BOOL save) {
    if (save)
        st->save.chart = st->chart.k;
    else
        st->chart.k = st->save.chart;
}

// Items hold 16-bit coordinates. Holding at the limit keeps a far point on its own side: 40000
// becomes 32767, where a plain cast would give -25536.
SHORT flw_clamp(LONG v) {
    return (SHORT)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

void flw_chart_pen(FLWSTATE* st, WORD style, SHORT width, DWORD colour) {
    SOVLOGPEN p = {style, width, width, colour};
    flw_item(st, SOVA_PEN, &p, SOVLOGPEN_SIZE);
}

void flw_chart_brush(FLWSTATE* st, WORD style, DWORD colour) {
    SOVLOGBRUSH b = {style, colour, 0};
    flw_item(st, SOVA_BRUSH, &b, SOVLOGBRUSH_SIZE);
}

BOOL flw_chart_break(FLWSTATE* st) {
    return flw_break(st);
}

LONG flw_read_double(const BYTE* b, SHORT scale) {
    uint64_t bits = 0;
    // The bytes are stored lowest first. Exponent 0 (zero and the tiniest numbers) and 2047
    // (infinities and NaN) both give 0.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
    int ex = (int)((bits >> 52) & 0x7FF);
    if (ex == 0 || ex == 2047) return 0;
    int e = ex - 1023;
    // Adding 7 to the exponent multiplies by 128 before the fraction is cut off: 1.5 becomes 192,
    // not 128. Magnitudes then below 1, or of 2^32 and more, give 0.
    if (scale == 128) e += 7;
    if (scale == -128) e -= 7;
    if (e < 0 || e >= 32) return 0;
    BOOL negative = (bits >> 63) != 0;
    uint64_t mag = 1;
    if (e > 0) mag = ((bits & ((1ull << 52) - 1)) | 1ull << 52) >> (52 - e);
    // Magnitudes of 2^31 and more wrap as the 32-bit value the file's number gives.
    DWORD v = (DWORD)mag;
    if (negative) v = 0u - v;
    return (LONG)v;
}

WORD flw_format_value(LONG v, SHORT scale, char* out) {
    int64_t x = v;
    // Undoes the scale of flw_read_double, cutting towards zero: 192 at scale 128 prints as 1, and
    // 781 at scale -128 as 99968. The 64-bit x has room for the product.
    if (scale == 1 || scale == 128)
        x /= scale;
    else if (scale == -128)
        x *= 128;
    char tmp[24];
    BOOL neg = x < 0;
    uint64_t m = neg ? (uint64_t)0 - (uint64_t)x : (uint64_t)x;
    int n = 0;
    // The digits come out last first and are turned round below. Testing after the division lets 0
    // print one digit.
    do tmp[n++] = (char)('0' + m % 10), m /= 10;
    while (m);
    WORD len = 0;
    if (neg) out[len++] = '-';
    while (n) out[len++] = tmp[--n];
    out[len] = 0;
    return len;
}

// Answers the number of characters drawn, which the legend uses to place its next entry. Empty
// text gives no item and 0.
WORD flw_chart_label(FLWSTATE* st, LONG x, LONG y, WORD align, const char* text) {
    WORD n = (WORD)strnlen(text, FLW_LABEL);
    if (!n) return 0;
    BYTE d[8 + FLW_LABEL];
    kv_put16(d, (WORD)flw_clamp(x));
    kv_put16(d + 2, (WORD)flw_clamp(y));
    kv_put16(d + 4, align);
    kv_put16(d + 6, n);
    memcpy(d + 8, text, n);
    flw_item(st, SOVO_TEXT, d, (WORD)(8 + n));
    return n;
}

BOOL flw_list_next(FLWSTATE* st, FLWLIST* l, char* out) {
    out[0] = 0;
    if (!l->pos || l->pos >= l->end) return FALSE;
    // The seek comes on every call, since other reads may have moved the reader between two
    // strings.
    VWIOBUFSEEK(st->r, (LONG)l->pos, IOSEEK_SET);
    WORD n = 0;
    while (l->pos < l->end) {
        int c = VWIOGETC(st->r);
        ++l->pos;
        // A zero byte ends the string. At the end of the file pos jumps to the list's end, so the
        // next call answers FALSE.
        if (c <= 0) {
            if (c < 0) l->pos = l->end;
            break;
        }
        // Characters over the limit are still consumed, so the next call starts at the next
        // string. An empty string answers TRUE, which keeps callers counting in step.
        if (n < FLW_LABEL) out[n++] = (char)c;
    }
    out[n] = 0;
    return TRUE;
}

// Pen styles of a legend sample's line style.
WORD flw_key_style(BYTE s) {
    switch (s) {
    case 2: return 2;
    case 3:
    case 4:
    case 5: return 3;
    case 6: return 4;
    case 8: return 5;
    default: return 0;
    }
}

void flw_legend_key(FLWSTATE* st, LONG* x, LONG y, WORD i) {
    FLWCHART* c = &st->chart;
    LONG fh = c->k.fh;
    const FLWSERIESITEM* s = &c->series[i < FLW_SERIES ? i : 0];
    WORD t = c->type;
    // These are the types that flw_chart_done sends to flw_lines. They get a line sample and, if
    // the high byte of line_mark is set, its marker; the low byte is the line style.
    if (t == 4 || t == 6 || t == 11 || t == 13 || t == 14) {
        flw_chart_pen(st, flw_key_style((BYTE)(s->line_mark & 0xFF)), 10, s->colour);
        LONG ly = y - 7 * fh / 20;
        flw_line(st, *x + fh / 10, ly, *x + fh / 10 + fh, ly);
        if (s->line_mark >> 8) {
            LONG l = *x + fh / 4, top = y - fh / 10;
            flw_draw_marker(st, l, top, l + fh / 2, top - fh / 2, i);
        }
    } else if (t != 10) {
        // Other types get a filled square of half the font height. Type 10 draws none, but x still
        // moves on.
        flw_chart_brush(st, 0, s->colour);
        LONG l = *x + fh / 4, top = y - fh / 10;
        flw_rect(st, l, top, l + fh / 2, top - fh / 2);
    }
    *x += 3 * fh / 2;
}

void flw_draw_marker(FLWSTATE* st, LONG x1, LONG y1, LONG x2, LONG y2, WORD i) {
    FLWCHART* c = &st->chart;
    const FLWSERIESITEM* s = &c->series[i < FLW_SERIES ? i : 0];
    WORD kind = s->line_mark >> 8;
    LONG cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    BOOL hollow = kind == 3 || kind == 4 || kind == 10;
    // Kinds 1, 2 and 6 are lines only and need no brush, and 5 sets its own. Brush style 1 leaves
    // the shape unfilled.
    if (kind >= 3 && kind != 5 && kind != 6) flw_chart_brush(st, hollow ? 1 : 0, s->colour);
    switch (kind) {
    case 1:
    case 6:
        if (kind == 6) flw_line(st, cx, y1, cx, y2);
        flw_line(st, x1, y1, x2, y2);
        flw_line(st, x2, y1, x1, y2);
        break;
    case 2: flw_line(st, cx, y1, cx, y2); break;
    case 3:
    case 7: {
        // A diamond through the middles of the box's four sides.
        flw_words(st, SOVO_BEGINPOLY, {SOVPOLY_POLYGON, 4});
        flw_words(st, SOVO_POLYPOINTS,
                  {flw_clamp(cx), flw_clamp(y1), flw_clamp(x2), flw_clamp(cy), flw_clamp(cx),
                   flw_clamp(y2), flw_clamp(x1), flw_clamp(cy)});
        flw_item(st, SOVO_ENDPOLY, nullptr, 0);
        break;
    }
    case 4:
    case 8: flw_rect(st, x1, y1, x2, y2); break;
    case 9: {
        // Inset by a sixth of the box on each side.
        LONG dx = (x2 - x1) / 6, dy = (y1 - y2) / 6;
        flw_rect(st, x1 + dx, y1 - dy, x2 - dx, y2 + dy);
        break;
    }
    case 5: {
        flw_chart_brush(st, 0, s->colour);
        // A star with six tips: top, bottom and two on each side, a third of the height in from
        // the corners.
        LONG q = (y1 - y2) / 3;
        LONG p[12][2] = {{cx, y1},         {x2 - q, y1 - q}, {x2, y1 - q},     {x2 - q / 2, cy},
                         {x2, y2 + q},     {x2 - q, y2 + q}, {cx, y2},         {x1 + q, y2 + q},
                         {x1, y2 + q},     {x1 + q / 2, cy}, {x1, y1 - q},     {x1 + q, y1 - q}};
        BYTE d[48];
        for (int k = 0; k < 12; ++k)
            kv_put16(d + 4 * k, (WORD)flw_clamp(p[k][0])),
                kv_put16(d + 4 * k + 2, (WORD)flw_clamp(p[k][1]));
        flw_words(st, SOVO_BEGINPOLY, {SOVPOLY_POLYGON, 12});
        flw_item(st, SOVO_POLYPOINTS, d, sizeof d);
        flw_item(st, SOVO_ENDPOLY, nullptr, 0);
        break;
    }
    default:
        flw_words(st, SOVO_ELLIPSE, {flw_clamp(x1), flw_clamp(y1), flw_clamp(x2), flw_clamp(y2)});
        break;
    }
}

WORD flw_getchtdata(FLWSTATE* st, DWORD count, DWORD code) {
    FLWCHART* c = &st->chart;
    WORD t = c->type;
    // Returning here keeps count - 1 from wrapping round to a huge number.
    if (count == 0) {
        flw_skip_record(st);
        return 0;
    }
    DWORD few = count - 1;
    if (code >= 1 && code <= FLW_SERIES) {
        flw_series_record(st, (WORD)code, count);
    } else if (code == 68 || code == 69) {
        if (t == 4 || t == 6 || t == 9) {
            flw_getc(st);
            for (int i = 0; i < FLW_SERIES; ++i) {
                int b = flw_getc(st);
                if (b < 0) break;
                // 68 fills the low byte and 69 the high byte, in either order: style 2 with marker
                // 3 gives 0x0302. The OR relies on flw_chart_reset having zeroed the words.
                c->line_mark[i] |= (WORD)(code == 68 ? b : b << 8);
            }
        }
    } else if (code == 80 || code == 81) {
        BOOL pies = flw_pie_type(t);
        // Pies take their styles from 81 and the other types from 80; type 10 does so only if
        // count is at least 147.
        BOOL take = code == 81 ? pies : !(pies || t == 10) || (t == 10 && count >= 147);
        if (take) {
            if (code == 80 && t == 10) flw_skip(st, 242);
            flw_get16(st);
            DWORD most = code == 81 ? FLW_PIEVALUES : FLW_SERIES;
            for (DWORD i = 0; i < few && i < most; ++i) {
                WORD w = flw_get16(st);
                if (st->obj_end) break;
                // Stored only after the end test, so a short record leaves the remaining styles as
                // they were.
                c->k.styles[i] = w;
            }
        }
    } else if (code == 88) {
        DWORD f = flw_get32(st);
        if (f & 2)
            for (WORD& w : c->k.styles) w |= 0x8000;
        c->k.d3 = (f & 0x80000000u) ? 1 : 0;
    } else if (code == 89) {
        WORD w[18];
        for (WORD& v : w) v = flw_get16(st);
        c->pie_label = (BYTE)w[5];
        c->k.table = (BYTE)w[17];
    } else if (code == 258) {
        c->scale = 1;
        LONG mn = flw_double(st, 1), mx = flw_double(st, 1);
        // The maximum picks the scale. 250000 is kept as 250000 / 128 = 1953; 50 becomes 6400, so
        // a value of 12.5, read as 1600, keeps its fraction. Minimum, steps and series values have
        // to use the same scale.
        if (mx > 100000) {
            c->scale = -128;
            mn /= 128, mx /= 128;
        } else if (mx < 100) {
            c->scale = 128;
            mn = (LONG)((DWORD)mn * 128u), mx = (LONG)((DWORD)mx * 128u);
        }
        c->k.amin = mn, c->k.amax = mx;
        c->k.major = flw_double(st, c->scale);
        c->k.minor = flw_double(st, c->scale);
    } else if (code == 354) {
        if (t == 6) c->categories = flw_list_here(st);
    } else if (code == 355) {
        c->values = flw_list_here(st);
    } else if (code == 512) {
        c->titles = flw_list_here(st);
        c->title_count = (WORD)(few > 0xFFFF ? 0xFFFF : few);
    } else if (code == 1025) {
        // For pies 1025 names the pies and 1537 the slices. For other types 1025 names the series
        // and 1537 the categories, except type 6, whose categories come from 354.
        if (flw_pie_type(t))
            c->categories = flw_list_here(st);
        else
            flw_read_names(st, &c->a, count);
    } else if (code == 1537) {
        if (flw_pie_type(t))
            flw_read_names(st, &c->a, count);
        else if (t != 6)
            c->categories = flw_list_here(st);
    } else if (code == 1026) {
        flw_read_names(st, &c->b, count);
    } else if (code == 1095) {
        WORD w[10];
        for (WORD& v : w) v = flw_get16(st);
        LONG H = (LONG)c->ymax - c->ymin;
        BYTE cls = (BYTE)w[1];
        // The size class gives the font height as a share of the box: with H 3000, class 0 gives
        // 60 and class 4 gives 300.
        LONG div = cls == 0 ? 50 : cls == 1 ? 33 : cls == 3 ? 15 : cls == 4 ? 10 : 25;
        c->k.fh = H / div;
        // A chart box in its page gives at most a tenth of the page's height; a damaged box or
        // page setup never gives text taller than that.
        LONG page = (LONG)st->save.ymax - st->save.ymin;
        if (page < 0) page = -page;
        if (c->k.fh > page / 10) c->k.fh = page / 10;
        if (c->k.fh < 0) c->k.fh = 0;
        WORD f = w[9];
        c->k.effects = (WORD)(((f & 1) ? 4 : 0) | ((f & 0x22) ? 2 : 0) | ((f & 0x10) ? 8 : 0));
    } else if (code == 1112) {
        c->k.legend_shown = flw_get16(st) != 0;
    } else if (code == 1113) {
        WORD w[8];
        for (WORD& v : w) v = flw_get16(st);
        c->k.legend_colour = flw_colour(st, w[2], (w[2] & 0x8000) != 0);
        static const WORD k_codes[4] = {0, 4, 40, 41};
        // Value 2 gives 40 = 32 + 8, a horizontal legend at the top; 3 gives 41, the same at the
        // bottom. Higher values leave the code alone. Bit 16 has to be added after this
        // assignment.
        if (w[6] < 4) c->legend_code = k_codes[w[6]];
        if (w[7]) c->legend_code |= 16;
    } else if (code == 1281) {
        c->bottom = flw_list_here(st);
    } else if (code == 1282) {
        c->left = flw_list_here(st);
    } else if (code == 1616 || code == 2128) {
        flw_get16(st);
        WORD ci = flw_get16(st);
        c->k.label_colour = flw_colour(st, ci, (ci & 0x8000) != 0);
    } else if (code == 1880) {
        c->k.label_opts = (BYTE)flw_get16(st);
    } else if (code == 2136) {
        c->k.axis_flags = flw_get32(st);
    } else if (code == 2393) {
        flw_getc(st);
        c->plot_frame = (BYTE)flw_getc(st);
    }
    flw_skip_record(st);
    return 0;
}

WORD flw_setup_chart_area(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    LONG H = (LONG)c->ymax - c->ymin, W = (LONG)c->xmax - c->xmin, e = H / 20;
    // The value table wins over the legend, since it shows the names and keys itself. Type 10 is
    // drawn as a table with its own headings and gets no legend.
    if (c->k.table) return flw_table_layout(st, H, e);
    if (c->k.legend_shown && c->type != 10) return flw_legend_layout(st, H, W, e);
    c->L = c->xmin, c->T = c->ymax, c->R = c->xmax, c->B = c->ymin;
    return 0;
}

BOOL flw_chart_record(FLWSTATE* st, WORD code) {
    st->obj_end = FALSE;
    if (code == FLW_CHARTBEGIN) {
        flw_chart_begin(st);
    } else if (code == FLW_CHARTDATA) {
        flw_chart_data(st);
    } else {
        flw_skip_record(st);
        // The place just after the end record, to which each drawing step returns after reading
        // lists or values.
        st->chart.back = VWIOBUFTELL(st->r);
        st->in_chart = FALSE;
        // Built only now, when the names, styles and line marks of all records are in.
        flw_chart_series(st);
        st->chart.stage = FLW_CHART_LAYOUT;
        st->chart.lines_part = FALSE;
        return flw_chart_draw(st);
    }
    flw_skip_record(st);
    return FALSE;
}

BOOL flw_chart_continue(FLWSTATE* st) {
    if (!st->chart.pending) return FALSE;
    VWIOBUFSEEK(st->r, (LONG)st->chart.back, IOSEEK_SET);
    return flw_chart_draw(st);
}

// The chart routines exported by name; each locks the instance for its state.
template <class Run> WORD flw_locked(VWHPROC hProc, Run run) {
    // A null handle or a failed lock answers 0, the same as a chunk with room left.
    FLWSTATE* st = hProc ? (FLWSTATE*)LocalLock(hProc) : nullptr;
    if (!st) return 0;
    WORD a = run(st);
    LocalUnlock(hProc);
    return a;
}

extern "C" {
W16EXPORT WORD GETCHTDATA(DWORD count, DWORD code, VWHPROC hProc) {
    return flw_locked(hProc, [&](FLWSTATE* st) { return flw_getchtdata(st, count, code); });
}
W16EXPORT WORD SETUPCHARTAREA(VWHPROC hProc) {
    return flw_locked(hProc, flw_setup_chart_area);
}
W16EXPORT WORD SOCHARTDONE(VWHPROC hProc) {
    return flw_locked(hProc, flw_chart_done);
}
}
