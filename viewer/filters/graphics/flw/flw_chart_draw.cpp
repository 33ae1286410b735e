// The Freelance filter's chart renderers (SOCHARTDONE): bars (flat or with a 3D look), lines and
// points with their axes, stacked areas, pies (one a series), the value table, and bars followed
// by lines. Each series ends with an item break; a full chunk stops the drawing there and the
// next read goes on with the next series, or with the axes once the series are done. A layout
// that would divide by zero (no values, one value, an axis maximum of 0, equal minimum and
// maximum, a step of 0, pie values that sum to 0) leaves that part undrawn.
#include <cstring>
#include "flw_private.h"

namespace {

// The plot frame, once, when the drawing stands at the stage from; it moves on to the stage to.
// TRUE when its item break found the chunk full.
BOOL flw_plot_frame(FLWSTATE* st, WORD from, WORD to) {
    FLWCHART* c = &st->chart;
    if (c->stage != from) return FALSE;
    // Moved on before drawing, and even if no frame is wanted, so a later read does not draw the
    // frame again.
    c->stage = to;
    if (!c->plot_frame) return FALSE;
    flw_chart_brush(st, 1, 0);
    flw_rect(st, c->L, c->T, c->R, c->B);
    return flw_chart_break(st);
}

// A polygon of points, given out in items of at most 128.
void flw_polygon(FLWSTATE* st, const SHORT (*p)[2], WORD count) {
    flw_words(st, SOVO_BEGINPOLY, {SOVPOLY_POLYGON, count});
    BYTE d[FLW_POINTS * 4];
    // 300 points go out as items of 128, 128 and 44, all between one begin and one end that carry
    // the full count.
    for (WORD at = 0; at < count;) {
        WORD k = 0;
        for (; k < FLW_POINTS && at < count; ++k, ++at) {
            kv_put16(d + 4 * k, (WORD)p[at][0]);
            kv_put16(d + 4 * k + 2, (WORD)p[at][1]);
        }
        flw_item(st, SOVO_POLYPOINTS, d, (WORD)(4 * k));
    }
    flw_item(st, SOVO_ENDPOLY, nullptr, 0);
}

// The values of series i (as many as its record holds, the rest 0), in the chart's scale.
void flw_series_values(FLWSTATE* st, WORD i, LONG* v, WORD n) {
    FLWCHART* c = &st->chart;
    // Zeroing first gives defined values to a series without a record and to the places past a
    // short one.
    memset(v, 0, sizeof(LONG) * n);
    if (i >= FLW_SERIES || !c->series_data[i]) return;
    WORD held = c->series_values[i] < n ? c->series_values[i] : n;
    // Skips the sub-type byte and the 8 bytes after it, the same 9 bytes that flw_series_record
    // leaves out of its count.
    VWIOBUFSEEK(st->r, (LONG)(c->series_data[i] + 1 + 8), IOSEEK_SET);
    for (WORD j = 0; j < held; ++j) {
        BYTE b[8];
        vw_get_field(st->r, b, 8);
        v[j] = flw_read_double(b, c->scale);
    }
}

const FLWSERIESITEM* flw_item_of(const FLWCHART* c, WORD i) {
    return &c->series[i < FLW_SERIES ? i : 0];
}

// A value's label at a point, or in its value-table cell.
void flw_value_label(FLWSTATE* st, LONG v, WORD i, WORD j, LONG x, LONG y) {
    FLWCHART* c = &st->chart;
    char s[FLW_LABEL + 1];
    // With a value table the point's x and y are ignored: series i picks the row and value j the
    // column, one row lower if categories fill the first. Without the table, bit 1 of label_opts
    // decides whether the value is shown at its point.
    if (c->k.table) {
        flw_format_value(v, c->scale, s);
        LONG cx = c->first_x + (LONG)j * c->col_w + c->col_w / 2;
        LONG cy = c->bt - (LONG)i * c->row_h - (c->categories.pos ? c->row_h : 0);
        flw_chart_label(st, cx, cy, 2, s);
    } else if (c->k.label_opts & 1) {
        flw_format_value(v, c->scale, s);
        flw_chart_label(st, x, y, 14, s);
    }
}

// A coordinate worked out in 64 bits, held where sums of a few more stay in 32.
#define FLW_FAR (1 << 24)
LONG flw_near(int64_t v) {
    return (LONG)(v < -FLW_FAR ? -FLW_FAR : v > FLW_FAR ? FLW_FAR : v);
}

// y of a value: bars from the bottom by value / maximum, the others by the axis range.
LONG flw_bar_y(const FLWCHART* c, LONG v) {
    // Callers have to rule out an amax of 0. With T 1000, B 200 and amax 400, a value of 100 gives
    // 100 * 800 / 400 + 200 = 400.
    return flw_near((int64_t)v * (c->T - c->B) / c->k.amax + c->B);
}
LONG flw_range_y(const FLWCHART* c, int64_t base, LONG v) {
    // amin and amax have to differ. Lines pass the plot's bottom as base, stacked areas the y of
    // the series below. With T 1000, B 200 and a range of 100 to 500, a value of 300 on the bottom
    // gives 200 * 800 / 400 + 200 = 600.
    return flw_near(((int64_t)v - c->k.amin) * (c->T - c->B) / ((int64_t)c->k.amax - c->k.amin) +
                    base);
}

void flw_value_axis(FLWSTATE* st, BOOL bars) {
    FLWCHART* c = &st->chart;
    LONG H = c->T - c->B;
    int64_t major = c->k.major, minor = c->k.minor;
    // The smaller of the two steps drives the loop, and the major marks are picked out of it. A
    // minor step of 0 therefore leaves the whole axis undrawn.
    int64_t step = major < minor ? major : minor;
    if (major == minor) step = major;
    if (step <= 0 || (bars ? c->k.amax == 0 : c->k.amax == c->k.amin)) return;
    int64_t k_last = ((int64_t)c->k.amax - c->k.amin) / step;
    // Caps the number of lines, so a tiny step in a wide range cannot flood the chunk.
    if (k_last > FLW_AXISSTEPS) k_last = FLW_AXISSTEPS;
    FLWLIST labels = c->values;
    char s[FLW_LABEL + 1];
    for (int64_t k = 0; k <= k_last; ++k) {
        int64_t v = c->k.amin + k * step;
        LONG y = bars ? flw_bar_y(c, (LONG)v) : flw_range_y(c, c->B, (LONG)v);
        // From 0 to 100 with steps 20 and 5 the loop runs 21 times and marks 0, 20, 40, 60, 80 and
        // 100 as major. Testing major > 0 first guards the remainder.
        BOOL at_major = major > 0 && v % major == 0;
        LONG x2 = c->L;
        // Major steps reach across the plot with bit 14 or get a short tick with bit 2. Minor ones
        // need bit 8 and reach across if bit 19 is set too. Otherwise x2 stays at L and the line
        // has no length.
        if (at_major) {
            if (c->k.axis_flags & (1u << 14))
                x2 = c->R;
            else if (c->k.axis_flags & 4)
                x2 = c->L + H / 50;
        } else if (c->k.axis_flags & (1u << 8)) {
            x2 = (c->k.axis_flags & (1u << 19)) ? c->R : c->L + H / 50;
        }
        flw_line(st, c->L, y, x2, y);
        // Labels are taken one for each major step, in order, so minor steps must not use up a
        // string.
        if (at_major && labels.pos && flw_list_next(st, &labels, s)) {
            if (bars)
                flw_chart_label(st, c->L, y, 26, s);
            else
                flw_chart_label(st, c->L, y + c->k.fh / 2, 2, s);
        }
    }
}

// The category labels and ticks at x0 + j * dx.
void flw_category_axis(FLWSTATE* st, LONG x0, LONG dx, LONG tick, LONG label_dy) {
    FLWCHART* c = &st->chart;
    c->align = 6;
    FLWLIST labels = c->categories;
    char s[FLW_LABEL + 1];
    for (WORD j = 0; j < c->n; ++j) {
        LONG x = x0 + (LONG)j * dx;
        if (tick) flw_line(st, x, c->B, x, c->B + tick);
        // The tick comes before this test, so it is drawn even if there are no labels or the list
        // runs out.
        if (!labels.pos || !flw_list_next(st, &labels, s)) continue;
        // With a value table the category names head its columns, not the axis.
        if (c->k.table)
            flw_chart_label(st, c->first_x + c->col_w / 2 + (LONG)j * c->col_w, c->bt, c->align, s);
        else
            flw_chart_label(st, x, c->B - label_dy, c->align, s);
    }
}

// A chart without series draws nothing and is complete.
BOOL flw_no_series(FLWCHART* c, WORD s) {
    if (s) return FALSE;
    c->stage = FLW_CHART_DONE;
    return TRUE;
}

// The end of a series: the next one, the reading position back, the item break.
BOOL flw_series_end(FLWSTATE* st, WORD i) {
    // resume moves on before the break, so a full chunk makes the next read begin with the
    // following series. The seek undoes the moves made by reading the values.
    st->chart.resume = (SHORT)(i + 1);
    VWIOBUFSEEK(st->r, (LONG)st->chart.back, IOSEEK_SET);
    return flw_chart_break(st);
}

WORD flw_bars(FLWSTATE* st, WORD s) {
    FLWCHART* c = &st->chart;
    if (flw_no_series(c, s)) return 0;
    LONG W = c->R - c->L;
    WORD n = c->n;
    LONG g = n ? W / n : 0;
    // Dividing by s + 1 leaves one bar's width free in each category. With W 1200, 4 categories
    // and 2 series, g is 300 and a is 100; flat bars start 50 into the category, which leaves 50
    // on each side.
    LONG a = g / (s + 1);
    flw_chart_pen(st, 0, 5, 0);
    BOOL labels = (c->k.label_opts & 1) || c->k.table;
    if (labels) flw_item(st, SOVA_TEXTCOLOR, &c->k.label_colour, 4);
    if (flw_plot_frame(st, FLW_CHART_RENDER, FLW_CHART_SERIES)) return 1;
    LONG d = c->k.d3 ? a / 5 : 0;
    // With the 3D look a bar gives up a fifth of its width as depth: a 100 gives d 20, a front 80
    // wide and a first offset of 60.
    LONG o = c->k.d3 ? 3 * a / 5 : a / 2;
    if (c->stage == FLW_CHART_SERIES) {
        for (WORD i = (WORD)c->resume; i < s; ++i) {
            // flw_bar_y divides by amax, so a maximum of 0 skips the bars, while the series still
            // ends with its break.
            if (n && c->k.amax) {
                LONG v[FLW_CHARTVALUES];
                flw_series_values(st, i, v, n);
                flw_chart_brush(st, 0, flw_item_of(c, i)->colour);
                for (WORD j = 0; j < n; ++j) {
                    LONG x1 = c->L + o + (LONG)i * a + (LONG)j * g, x2 = x1 + a - d;
                    LONG top = flw_bar_y(c, v[j]);
                    flw_rect(st, x1, c->B, x2, top);
                    // Adding d lifts the label above the top face of a 3D bar; on flat bars d is
                    // 0.
                    flw_value_label(st, v[j], i, j, (x1 + x2) / 2, top + d);
                    if (!c->k.d3) continue;
                    // The top face: the bar's upper edge joined to the same edge moved d to the
                    // right and d up.
                    SHORT f[4][2] = {{flw_clamp(x1), flw_clamp(top)},
                                     {flw_clamp(x2), flw_clamp(top)},
                                     {flw_clamp(x2 + d), flw_clamp(top + d)},
                                     {flw_clamp(x1 + d), flw_clamp(top + d)}};
                    flw_polygon(st, f, 4);
                    // The right side face, moved by the same d so that it meets the top face along
                    // an edge.
                    SHORT side[4][2] = {{flw_clamp(x2), flw_clamp(c->B)},
                                        {flw_clamp(x2), flw_clamp(top)},
                                        {flw_clamp(x2 + d), flw_clamp(top + d)},
                                        {flw_clamp(x2 + d), flw_clamp(c->B + d)}};
                    flw_polygon(st, side, 4);
                }
            }
            if (flw_series_end(st, i)) {
                // When the last series fills the chunk, the stage has to move on here, as the
                // loop's normal end is not reached; the next read then goes straight to the axes.
                if (i + 1 >= s) c->stage = FLW_CHART_SCALES;
                return 1;
            }
        }
        c->stage = FLW_CHART_SCALES;
    }
    LONG tick = (c->k.axis_flags & 2) && c->k.d3 ? d / 2 : 0;
    flw_category_axis(st, c->L + g / 2, g, tick, 0);
    flw_value_axis(st, TRUE);
    // Set before the last break, so a chunk that fills there leaves nothing pending.
    c->stage = FLW_CHART_DONE;
    VWIOBUFSEEK(st->r, (LONG)c->back, IOSEEK_SET);
    return flw_chart_break(st) ? 1 : 0;
}

// Pen styles of a line's line style.
WORD flw_line_style(BYTE s) {
    switch (s) {
    case 2: return 2;
    case 3:
    case 4: return 3;
    case 5: return 1;
    case 6: return 4;
    case 8: return 5;
    default: return 0;
    }
}

// The plot frame and the axes of lines, points and areas; the category axis at x0 + j * dx.
WORD flw_line_axes(FLWSTATE* st, LONG x0, LONG dx) {
    FLWCHART* c = &st->chart;
    LONG H = c->T - c->B;
    // The series left their own colours in the pen, so the axes set theirs. The frame comes after
    // the series here, whereas bars draw it first.
    flw_chart_pen(st, 0, 5, FLW_PALBLACK);
    if (flw_plot_frame(st, FLW_CHART_AXES, FLW_CHART_SCALES)) return 1;
    flw_category_axis(st, x0, dx, (c->k.axis_flags & 2) ? H / 20 : 0, c->k.fh / 4);
    flw_value_axis(st, FALSE);
    c->stage = FLW_CHART_DONE;
    VWIOBUFSEEK(st->r, (LONG)c->back, IOSEEK_SET);
    return flw_chart_break(st) ? 1 : 0;
}

// Series are drawn from the resume index; after the last one the stage moves on.
WORD flw_lines(FLWSTATE* st, BOOL axes) {
    FLWCHART* c = &st->chart;
    WORD s = c->s, n = c->n;
    if (flw_no_series(c, s)) return 0;
    LONG W = c->R - c->L, H = c->T - c->B, fh = c->k.fh;
    // n points have n - 1 gaps, and H / 40 stays free at each end. With W 1040, H 800 and 6
    // values, dx is 1000 / 5 = 200, so the points run from L + 20 to R - 20.
    LONG dx = n > 1 ? (W - H / 20) / (n - 1) : 0;
    LONG x0 = c->L + H / 40;
    if (c->stage == FLW_CHART_RENDER) c->stage = FLW_CHART_SERIES;
    if (c->stage == FLW_CHART_SERIES) {
        for (WORD i = (WORD)c->resume; i < s; ++i) {
            const FLWSERIESITEM* e = flw_item_of(c, i);
            // Type 6 draws points without joining lines, so its line style is ignored, and it gets
            // a marker even if none is set.
            WORD style = c->type == 6 ? 0 : flw_line_style((BYTE)(e->line_mark & 0xFF));
            flw_chart_pen(st, style, 10, e->colour);
            if (n > 1 && c->k.amax != c->k.amin) {
                LONG v[FLW_CHARTVALUES];
                flw_series_values(st, i, v, n);
                LONG px = 0, py = 0;
                for (WORD j = 0; j < n; ++j) {
                    LONG x = x0 + (LONG)j * dx, y = flw_range_y(c, c->B, v[j]);
                    if (j && c->type != 6) flw_line(st, px, py, x, y);
                    if ((e->line_mark >> 8) || c->type == 6) {
                        // Centres a box of half the font height on the point: a quarter to the
                        // left and a quarter up.
                        LONG l = x - fh / 4, t = y + fh / 4;
                        flw_draw_marker(st, l, t, l + fh / 2, t - fh / 2, i);
                    }
                    flw_value_label(st, v[j], i, j, x, y);
                    px = x, py = y;
                }
            }
            if (flw_series_end(st, i)) {
                // Without axes, as after the bars of type 9, the last series completes the chart.
                if (i + 1 >= s) c->stage = axes ? FLW_CHART_AXES : FLW_CHART_DONE;
                return 1;
            }
        }
        c->stage = axes ? FLW_CHART_AXES : FLW_CHART_DONE;
    }
    if (!axes) return 0;
    return flw_line_axes(st, x0, dx);
}

WORD flw_areas(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    WORD s = c->s, n = c->n;
    if (flw_no_series(c, s)) return 0;
    LONG W = c->R - c->L;
    LONG dx = n > 1 ? W / (n - 1) : 0;
    if (c->stage == FLW_CHART_RENDER) c->stage = FLW_CHART_SERIES;
    if (c->stage == FLW_CHART_SERIES) {
        for (WORD i = (WORD)c->resume; i < s; ++i) {
            const FLWSERIESITEM* e = flw_item_of(c, i);
            flw_chart_pen(st, 0, 10, e->colour);
            flw_chart_brush(st, 0, e->colour);
            if (n > 1 && c->k.amax != c->k.amin) {
                LONG v[FLW_CHARTVALUES];
                flw_series_values(st, i, v, n);
                // Room for an upper and a lower edge. n is at least 2 here, so the n + 2 points of
                // the first series fit as well.
                SHORT p[2 * FLW_CHARTVALUES][2];
                for (WORD j = 0; j < n; ++j) {
                    // Each later series stands on the line of the one before it. base lies in the
                    // chart, not on the stack, so it is still there when the drawing goes on at
                    // the next read.
                    LONG base = i == 0 ? c->B : c->base[j][1];
                    LONG y = flw_range_y(c, base, v[j]);
                    p[j][0] = flw_clamp(c->L + (LONG)j * dx);
                    p[j][1] = flw_clamp(y);
                    flw_value_label(st, v[j], i, j, p[j][0], p[j][1]);
                }
                WORD count;
                if (i == 0) {
                    // The first area is closed along the plot's bottom, from right to left,
                    // because its points run from left to right.
                    p[n][0] = flw_clamp(c->R), p[n][1] = flw_clamp(c->B);
                    p[n + 1][0] = flw_clamp(c->L), p[n + 1][1] = flw_clamp(c->B);
                    count = (WORD)(n + 2);
                } else {
                    // Later areas are closed along the previous line, walked backwards so that the
                    // outline does not cross itself.
                    for (WORD j = 0; j < n; ++j) {
                        p[n + j][0] = c->base[n - 1 - j][0];
                        p[n + j][1] = c->base[n - 1 - j][1];
                    }
                    count = (WORD)(2 * n);
                }
                flw_polygon(st, p, count);
                // Only the first n points, the upper edge, are kept as the next series' base.
                memcpy(c->base, p, sizeof(SHORT) * 2 * n);
            }
            if (flw_series_end(st, i)) {
                if (i + 1 >= s) c->stage = FLW_CHART_AXES;
                return 1;
            }
        }
        c->stage = FLW_CHART_AXES;
    }
    return flw_line_axes(st, c->L, dx);
}

// The box of pie i of s: square, side 2c, the first row under the top, the second on the bottom.
void flw_pie_box(const FLWCHART* c, WORD i, WORD s, LONG* box) {
    LONG L = c->L, T = c->T, R = c->R, B = c->B, H = T - B, W = R - L;
    LONG r, left;
    BOOL bottom = FALSE;
    if (s == 2) {
        r = 3 * H / 8;
        left = i == 0 ? L : R - 2 * r;
    } else if (s == 3 || s == 4) {
        r = H / 5;
        // Even pies stand at the left and odd ones at the right, H / 6 in from the edges. The
        // third of three is centred instead.
        WORD k = i % 2;
        if (s == 3 && i == 2) {
            left = L + W / 2 - r;
        } else {
            left = k == 0 ? L + H / 6 : R - H / 6 - 2 * r;
        }
        bottom = i >= 2;
    } else {
        // A single pie, or any count above 4, takes this centred box: H 700 gives a radius of 300
        // and a side of 600.
        r = 3 * H / 7;
        left = L + W / 2 - r;
    }
    // In the lower row the top is worked out from B, so the box's lower edge lies exactly on the
    // bottom.
    LONG top = bottom ? B + 2 * r : T;
    box[0] = left, box[1] = top, box[2] = left + 2 * r, box[3] = top - 2 * r;
}

// The alignment of a pie label by its slice's middle angle.
WORD flw_pie_align(LONG mid) {
    // Angles are in tenths of a degree, with 3600 for the full circle. A middle angle exactly on
    // 450, 1350, 2250 or 3150 meets none of the tests and gets 24.
    if (mid > 450 && mid < 1350) return 14;
    if (mid > 1350 && mid < 2250) return 26;
    if (mid > 2250 && mid < 3150) return 6;
    return 24;
}

WORD flw_pies(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    WORD s = c->s;
    if (flw_no_series(c, s)) return 0;
    LONG H = c->T - c->B;
    flw_chart_pen(st, 0, 5, FLW_PALBLACK);
    if (c->stage == FLW_CHART_RENDER) c->stage = FLW_CHART_SERIES;
    for (WORD i = (WORD)c->resume; i < s; ++i) {
        LONG box[4];
        flw_pie_box(c, i, s, box);
        // Each pie uses its own series' count, not the chart's largest, so a short series gets no
        // empty slices.
        WORD n = i < FLW_SERIES ? c->series_values[i] : 0;
        if (n > FLW_PIEVALUES) n = FLW_PIEVALUES;
        LONG v[FLW_PIEVALUES];
        flw_series_values(st, i, v, n);
        int64_t sum = 0;
        for (WORD j = 0; j < n; ++j) sum += v[j];
        LONG start = 0;
        // A sum of 0 would divide by zero below; the pie is left out, but its name and its break
        // still follow.
        for (WORD j = 0; j < n && sum != 0; ++j) {
            const FLWSERIESITEM* e = flw_item_of(c, j);
            flw_chart_brush(st, 0, e->colour);
            // The last slice closes the circle whatever the divisions cut off: values 1, 2 and 4
            // end at 514, 1542 and 3600, where the plain sum would stop at 3599.
            LONG end = j + 1 == n ? 3600 : (LONG)(start + (int64_t)v[j] * 3600 / sum);
            flw_words(st, SOVO_PIEANGLES,
                      {flw_clamp(box[0]), flw_clamp(box[1]), flw_clamp(box[2]),
                       flw_clamp(box[3]), flw_clamp(start), flw_clamp(end)});
            if (c->pie_label || (c->k.label_opts & 2)) {
                char text[2 * FLW_LABEL + 2];
                WORD len = 0;
                if (c->pie_label) {
                    len = (WORD)strnlen(e->name_a, FLW_SERIESNAME);
                    memcpy(text, e->name_a, len);
                    text[len++] = ' ';
                }
                // The value follows the name and its space, or stands alone if pie_label is 0.
                if (c->k.label_opts & 2) len += flw_format_value(v[j], c->scale, text + len);
                LONG mid = (LONG)(((int64_t)start + end) / 2);
                LONG bw = (box[2] - box[0]) / 10, bh = (box[1] - box[3]) / 10;
                BYTE d[16 + sizeof text];
                // The label's ellipse is a tenth of the pie's box larger on each side, which puts
                // the text outside the slice.
                const LONG wide[4] = {box[0] - bw, box[1] + bh, box[2] + bw, box[3] - bh};
                for (int k = 0; k < 4; ++k) kv_put16(d + 2 * k, (WORD)flw_clamp(wide[k]));
                kv_put16(d + 8, (WORD)flw_clamp(mid));
                kv_put16(d + 10, (WORD)flw_clamp(mid));
                kv_put16(d + 12, flw_pie_align(mid));
                kv_put16(d + 14, len);
                memcpy(d + 16, text, len);
                flw_item(st, SOVO_TEXTONELLIPSE, d, (WORD)(16 + len));
            }
            start = end;
        }
        if (c->categories.pos) {
            FLWLIST l = c->categories;
            char name[FLW_LABEL + 1];
            BOOL found = TRUE;
            // The list is walked from its start for each pie, so the right name is found even if
            // an earlier read drew the pies before it. A list that is too short gives no name.
            for (WORD k = 0; k <= i && found; ++k) found = flw_list_next(st, &l, name);
            if (found)
                flw_chart_label(st, (box[0] + box[2]) / 2, box[3] - H / 10, 6, name);
        }
        if (flw_series_end(st, i)) {
            if (i + 1 >= s) c->stage = FLW_CHART_DONE;
            return 1;
        }
    }
    c->stage = FLW_CHART_DONE;
    return 0;
}

WORD flw_value_table(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    WORD s = c->s, n = c->n;
    if (flw_no_series(c, s)) return 0;
    LONG L = c->L, T = c->T, R = c->R, B = c->B, W = R - L, H = T - B;
    BOOL has_a = c->a.longest != 0, has_b = c->b.longest != 0;
    LONG m = (has_a ? 1 : 0) + (has_b ? 1 : 0);
    // n value rows come under m heading rows, and the extra column in u holds the category names.
    // With H 600, 5 values and one heading, r is 100; with W 1000 and 4 series, u is 200.
    LONG r = n + m ? H / (n + m) : 0;
    LONG u = W / (s + 1);
    flw_chart_pen(st, 0, 5, FLW_PALBLACK);
    flw_chart_brush(st, 1, 0);
    if (c->stage == FLW_CHART_RENDER) {
        c->stage = FLW_CHART_SERIES;
        flw_rect(st, L, T, R, B);
        if (flw_chart_break(st)) return 1;
    }
    SOVLOGFONT f = st->save.draw.font;
    // The text height follows the column width, a fifth of it. The font is sent again on every
    // entry, also when going on with a later series.
    f.height = flw_clamp(u / 5);
    flw_item(st, SOVA_FONT, &f, SOVLOGFONT_SIZE);
    // Grid, headings and category names go out once, ahead of the first series: flw_series_end
    // leaves resume at 1 or more.
    if (c->resume == 0) {
        // With two heading rows the first line drawn is the second, so the two names of a series
        // share one cell.
        for (LONG k = has_a && has_b ? 2 : 1; k <= n + m - 1; ++k)
            flw_line(st, L, T - k * r, R, T - k * r);
        for (LONG k = 1; k <= s; ++k) flw_line(st, L + k * u, T, L + k * u, B);
        c->align = 6;
        for (WORD i = 0; i < s && i < c->entries; ++i) {
            LONG x = L + (LONG)(i + 1) * u + u / 2;
            if (has_a) flw_chart_label(st, x, T - r / 3, 6, c->series[i].name_a);
            if (has_b) flw_chart_label(st, x, T - r / 3 - (has_a ? r : 0), 6, c->series[i].name_b);
        }
        if (c->categories.pos) {
            // align stays in the chart for the value cells below: 0 beside category names,
            // otherwise 6.
            c->align = 0;
            FLWLIST l = c->categories;
            char name[FLW_LABEL + 1];
            for (WORD j = 0; j < n && flw_list_next(st, &l, name); ++j)
                flw_chart_label(st, L + u / 10, T - r / 3 - m * r - (LONG)j * r, 0, name);
        }
    }
    for (WORD i = (WORD)c->resume; i < s; ++i) {
        const FLWSERIESITEM* e = flw_item_of(c, i);
        flw_item(st, SOVA_TEXTCOLOR, &e->colour, 4);
        LONG v[FLW_CHARTVALUES];
        flw_series_values(st, i, v, n);
        char text[FLW_LABEL + 1];
        for (WORD j = 0; j < n; ++j) {
            flw_format_value(v[j], c->scale, text);
            // Column 0 belongs to the category names and the first m rows to the headings, so
            // value j of series i goes to column i + 1, row m + j.
            flw_chart_label(st, L + (LONG)(i + 1) * u + u / 2, T - r / 3 - m * r - (LONG)j * r,
                            c->align, text);
        }
        if (flw_series_end(st, i)) {
            if (i + 1 >= s) c->stage = FLW_CHART_DONE;
            return 1;
        }
    }
    c->stage = FLW_CHART_DONE;
    return 0;
}

} // namespace

WORD flw_chart_done(FLWSTATE* st) {
    FLWCHART* c = &st->chart;
    if (c->resume < 0) c->resume = 0;
    switch (c->type) {
    case 4:
    case 6:
    case 11:
    case 13:
    case 14: return flw_lines(st, TRUE);
    case 5: return flw_pies(st);
    case 12: {
        WORD s = c->s;
        // flw_pies sizes and ends its work by c->s, so the count is lowered to 1 for the call and
        // put back afterwards, ready for the next read.
        if (c->s > 1) c->s = 1;
        WORD a = flw_pies(st);
        c->s = s;
        return a;
    }
    case 8: return flw_areas(st);
    case 10: return flw_value_table(st);
    case 9: {
        if (!c->lines_part) {
            WORD s = c->s;
            // The first two series are bars, drawn with their axes; the rest become lines over the
            // same plot.
            WORD a = flw_bars(st, s < 2 ? s : 2);
            // Bars that stopped early are gone on with at the next read, as lines_part is still
            // unset.
            if (c->stage != FLW_CHART_DONE) return a;
            c->lines_part = TRUE;
            // The stage is taken back from done before a is answered, so flw_chart_draw still sees
            // a pending chart if the bars' last break filled the chunk. With resume at 2, the
            // lines leave out the series already drawn as bars.
            c->stage = FLW_CHART_SERIES;
            if (c->resume < 2) c->resume = 2;
            if (a) return a;
        }
        return flw_lines(st, FALSE);
    }
    default: return flw_bars(st, c->s);
    }
}
