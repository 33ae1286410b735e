// KS89FLW charts: the stored numbers and their scale, bar heights and pie slices measured from the
// drawn items against the values, 3D faces, pie labels, stacked areas, the legend and table
// layouts, the bounds on counts the file gives, layouts that would divide by zero, and charts cut
// by full chunks that draw in their chunks what a read without breaks draws.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <kvbytes.h>
#include <kvchunk.h>
#include <kvchvector.h>
#include <so_vector.h>
#include <sotrace.h>
#include "chdoc.h"
#include "flw_fixtures.h"
#include "flw_trace.h"
#include "w16test.h"

namespace {

struct Item {
    WORD id = 0;
    std::vector<int> w; // the data as signed words
    std::string text;   // of items 786 and 801
};

Item item_of(WORD id, const std::string& d) {
    Item it;
    it.id = id;
    const BYTE* p = (const BYTE*)d.data();
    size_t words = d.size() / 2;
    if (id == SOVO_TEXT && d.size() >= 8) words = 4, it.text = d.substr(8);
    if (id == SOVO_TEXTONELLIPSE && d.size() >= 16) words = 8, it.text = d.substr(16);
    for (size_t i = 0; i < words; ++i) it.w.push_back((SHORT)kv_get16(p + 2 * i));
    return it;
}

// The items of the first page, and whether the file ended in the end-of-file break.
struct Items {
    std::vector<Item> all;
    bool ended = false;
    std::vector<Item> of(WORD id) const {
        std::vector<Item> out;
        for (const Item& i : all)
            if (i.id == id) out.push_back(i);
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Item& i : all)
            if (i.id == SOVO_TEXT || i.id == SOVO_TEXTONELLIPSE) out.push_back(i.text);
        return out;
    }
};

Items items(const KvFlwDoc& d) {
    Items out;
    SoFileTrace f = sotrace_file(flw_filter(), chdoc_fixture_io(kvflw_write(d)), kvflw_id(d));
    for (const SoCall& c : f.calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_VECTOROBJECT || c.id == SO_VECTORATTR)
            out.all.push_back(item_of((WORD)c.num(0), c.bytes(2)));
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_EOF) out.ended = true;
    }
    return out;
}

KvFlwDoc chart_page(const KvFlwObject& chart) {
    return one_page({chart});
}

// The chart area without legend, table or titles is the chart box: 600, 4800, 6600, 600.
const int L = 600, T = 4800, R = 6600, B = 600, H = T - B, W = R - L;

TEST(FlwChart, StoredNumbersFollowTheAxisScale) {
    struct Case {
        const char* what;
        double amax;
        std::vector<double> values;
        std::vector<std::string> labels;
    } cases[] = {
        // Below 100: values times 128, labels back to whole numbers.
        {"scale 128", 50, {12.5, 0.25}, {"12", "0"}},
        {"scale 1", 100, {37.9, -5}, {"37", "-5"}},
        // Above 100000: values over 128, labels times 128 (the multiple of 128 below).
        {"scale -128", 200000, {1000, 128}, {"896", "128"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvFlwObject o = kvflw_chart(0, {c.values});
        o.chart.amax = c.amax;
        o.chart.major = o.chart.minor = 0; // no value axis
        o.chart.label_opts = 1;
        Items it = items(chart_page(o));
        EXPECT_TRUE(it.ended);
        EXPECT_EQ(it.texts(), c.labels);
    }
    // 12.5 and 0.25 under an axis of 50 are 1600 and 32 in 6400: bars of 1600 / 6400 and
    // 32 / 6400 of the height.
    KvFlwObject o = kvflw_chart(0, {{12.5, 0.25}});
    o.chart.amax = 50;
    std::vector<Item> bars = items(chart_page(o)).of(SOVO_RECTANGLE);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].w[3] - bars[0].w[1], 1600 * H / 6400);
    EXPECT_EQ(bars[1].w[3] - bars[1].w[1], 32 * H / 6400);
}

TEST(FlwChart, BarHeightsKeepTheirValuesRatioInTheirSlots) {
    std::vector<std::vector<double>> v = {{10, 45, 80}, {25, 60, 95}};
    Items it = items(chart_page(kvflw_chart(0, v)));
    std::vector<Item> bars = it.of(SOVO_RECTANGLE);
    ASSERT_EQ(bars.size(), 6u);
    int g = W / 3, a = g / 3;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            const Item& b = bars[(size_t)(3 * i + j)];
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            EXPECT_EQ(b.w[0], L + a / 2 + i * a + j * g);
            EXPECT_EQ(b.w[2] - b.w[0], a);
            EXPECT_EQ(b.w[1], B);
            EXPECT_NEAR(b.w[3] - B, v[i][j] * H / 100, 1);
        }
    // Value axis 0-100 by 20: six lines at the bar mapping.
    std::vector<Item> lines = it.of(SOVO_LINE);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5].w[1], T);
}

TEST(FlwChart, ThreeDBarsHaveATopAndASideFace) {
    KvFlwObject o = kvflw_chart(0, {{10, 20, 30}, {40, 50, 60}});
    o.chart.d3 = true;
    Items it = items(chart_page(o));
    ASSERT_EQ(it.of(SOVO_RECTANGLE).size(), 6u);
    std::vector<Item> faces = it.of(SOVO_POLYPOINTS);
    ASSERT_EQ(faces.size(), 12u);
    int a = (W / 3) / 3, d = a / 5;
    Item front = it.of(SOVO_RECTANGLE)[0];
    EXPECT_EQ(front.w[0], L + 3 * a / 5);
    EXPECT_EQ(front.w[2] - front.w[0], a - d);
    // The top face leans back by the depth; the side face stands on the bottom.
    int x1 = front.w[0], x2 = front.w[2], top = front.w[3];
    EXPECT_EQ(faces[0].w, (std::vector<int>{x1, top, x2, top, x2 + d, top + d, x1 + d, top + d}));
    EXPECT_EQ(faces[1].w, (std::vector<int>{x2, B, x2, top, x2 + d, top + d, x2 + d, B + d}));
}

TEST(FlwChart, PieSlicesTakeTheirSharesAndLabelsAlignByTheirMiddle) {
    struct Case {
        std::vector<double> values;
        std::vector<int> aligns;
    } cases[] = {
        {{1, 1}, {14, 6}},             // middles 900 and 2700
        {{1, 2, 1}, {24, 26, 24}},     // 450, 1800, 3150
        {{1, 1, 2}, {24, 24, 6}},      // 450, 1350, 2700
        {{3, 7, 11, 5}, {24, 14, 26, 24}}, // 207, 899, 2145, 3253
    };
    for (const Case& c : cases) {
        KvFlwObject o = kvflw_chart(5, {c.values});
        o.chart.names_a = {"North", "East", "South", "West"};
        o.chart.pie_label = 1;
        o.chart.label_opts = 2;
        Items it = items(chart_page(o));
        std::vector<Item> slices = it.of(SOVO_PIEANGLES);
        std::vector<Item> labels = it.of(SOVO_TEXTONELLIPSE);
        ASSERT_EQ(slices.size(), c.values.size());
        ASSERT_EQ(labels.size(), c.values.size());
        double sum = 0;
        for (double v : c.values) sum += v;
        for (size_t j = 0; j < slices.size(); ++j) {
            SCOPED_TRACE(j);
            const Item& s = slices[j];
            // The slice's area against its share: within 2 %.
            EXPECT_NEAR((s.w[5] - s.w[4]) / 3600.0, c.values[j] / sum, 0.02);
            EXPECT_EQ(labels[j].w[6], c.aligns[j]);
            EXPECT_EQ(labels[j].w[4], (s.w[4] + s.w[5]) / 2);
            EXPECT_EQ(labels[j].text, o.chart.names_a[j] + " " + std::to_string((int)c.values[j]));
        }
        EXPECT_EQ(slices.back().w[5], 3600);
        // The pie-label flag: no legend, the whole box.
        EXPECT_TRUE(it.of(SOVO_RECTANGLE).empty());
    }
}

TEST(FlwChart, FourPiesStandTwoARowNamedByTheirCategories) {
    KvFlwObject o = kvflw_chart(5, {{1, 2}, {2, 1}, {1, 1}, {3, 1}});
    o.chart.categories = {"Q1", "Q2", "Q3", "Q4"};
    Items it = items(chart_page(o));
    std::vector<Item> slices = it.of(SOVO_PIEANGLES);
    ASSERT_EQ(slices.size(), 8u);
    int c = H / 5;
    std::vector<std::vector<int>> boxes = {{L + H / 6, T, L + H / 6 + 2 * c, T - 2 * c},
                                           {R - H / 6 - 2 * c, T, R - H / 6, T - 2 * c},
                                           {L + H / 6, B + 2 * c, L + H / 6 + 2 * c, B},
                                           {R - H / 6 - 2 * c, B + 2 * c, R - H / 6, B}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::vector<int>(slices[2 * i].w.begin(), slices[2 * i].w.begin() + 4),
                  boxes[i]);
    EXPECT_EQ(it.texts(), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4"}));
}

TEST(FlwChart, StackedAreasStandOnThePreviousSeries) {
    KvFlwObject o = kvflw_chart(8, {{10, 20, 30}, {5, 5, 5}});
    Items it = items(chart_page(o));
    std::vector<Item> pts = it.of(SOVO_POLYPOINTS);
    ASSERT_EQ(pts.size(), 2u);
    int dx = W / 2;
    std::vector<int> first = {L, B + 10 * H / 100, L + dx, B + 20 * H / 100, L + 2 * dx,
                              B + 30 * H / 100, R, B, L, B};
    EXPECT_EQ(pts[0].w, first);
    std::vector<int> second;
    for (int j = 0; j < 3; ++j) second.push_back(first[2 * j]), second.push_back(first[2 * j + 1] + 5 * H / 100);
    for (int j = 2; j >= 0; --j) second.push_back(first[2 * j]), second.push_back(first[2 * j + 1]);
    EXPECT_EQ(pts[1].w, second);
}

TEST(FlwChart, LegendLayoutsFitTheChartBox) {
    // A vertical legend of 20 series in a low box: the text height shrinks by quarters.
    std::vector<std::vector<double>> many(20, std::vector<double>{1, 2});
    KvFlwObject v = kvflw_chart(0, many);
    v.chart.ymax = 1600;
    v.chart.text_class = 4; // a tenth of the box's height
    v.chart.legend = true;
    for (int i = 0; i < 20; ++i) v.chart.names_a.push_back("S" + std::to_string(i));
    Items a = items(chart_page(v));
    int h = 1000, fh = h / 10;
    while (h / 20 + 20 * fh >= h) fh = 3 * fh / 4;
    std::vector<Item> fonts = a.of(SOVA_FONT);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.back().w[0], fh);
    // The legend box, then a key and a name a series.
    std::vector<Item> rects = a.of(SOVO_RECTANGLE);
    ASSERT_GE(rects.size(), 21u);
    EXPECT_GE(rects[0].w[1] - rects[0].w[3], h / 20 + 20 * fh);
    EXPECT_EQ(a.texts().size(), 20u);

    // A horizontal legend wider than the chart wraps: its width halves and it gains lines.
    KvFlwObject hz = kvflw_chart(0, {{1}, {2}, {3}, {4}, {5}, {6}});
    hz.chart.legend = true;
    hz.chart.legend_pos = 2; // code 40: bit 5, horizontal, centred at the top
    for (int i = 0; i < 6; ++i) hz.chart.names_a.push_back("A long series name " + std::to_string(i));
    Items b = items(chart_page(hz));
    std::vector<Item> box = b.of(SOVO_RECTANGLE);
    ASSERT_FALSE(box.empty());
    int fh2 = H / 25, lw = (20 + 3) * (fh2 / 2) * 6, lh = H / 20 + fh2;
    while (lw >= W) lw /= 2, lh += fh2;
    EXPECT_EQ(box[0].w[2] - box[0].w[0], lw);
    EXPECT_EQ(box[0].w[1] - box[0].w[3], lh);
    EXPECT_EQ(box[0].w[0], L + W / 2 - lw / 2);
}

TEST(FlwChart, CountsTheFileGivesAreBounded) {
    // A series code met twice counts once: one series of three bars.
    KvFlwObject twice = kvflw_chart(0, {{10, 20, 30}});
    std::vector<BYTE> again(8, 0);
    for (double v : {40.0, 50.0, 60.0}) kvflw_double(again, v);
    twice.chart.raw.push_back({1, 4, again});
    EXPECT_EQ(items(chart_page(twice)).of(SOVO_RECTANGLE).size(), 3u);
    // A count past what the record holds: the values it holds.
    KvFlwObject claims = kvflw_chart(0, {});
    std::vector<BYTE> three(8, 0);
    for (double v : {10.0, 20.0, 30.0}) kvflw_double(three, v);
    claims.chart.raw.push_back({1, 5000, three});
    EXPECT_EQ(items(chart_page(claims)).of(SOVO_RECTANGLE).size(), 3u);
    // A pie of 20 values: 16 slices.
    KvFlwObject pie = kvflw_chart(5, {std::vector<double>(20, 1.0)});
    EXPECT_EQ(items(chart_page(pie)).of(SOVO_PIEANGLES).size(), 16u);
    // A name list of 40 strings keeps 27; the legend names the series it has.
    KvFlwObject names = kvflw_chart(0, {{1}, {2}});
    names.chart.legend = true;
    for (int i = 0; i < 40; ++i) names.chart.names_a.push_back(std::string(100, 'a' + i % 26));
    Items n = items(chart_page(names));
    EXPECT_TRUE(n.ended);
    EXPECT_EQ(n.texts(), (std::vector<std::string>{std::string(23, 'a'), std::string(23, 'b')}));
}

TEST(FlwChart, LayoutsThatWouldDivideByZeroLeaveThatPartUndrawn) {
    struct Case {
        const char* what;
        int type;
        std::vector<std::vector<double>> values;
        double amin, amax, step;
        WORD absent; // an item the case must not draw
    } cases[] = {
        {"bars without values", 0, {{}}, 0, 100, 20, SOVO_RECTANGLE},
        {"bars under a maximum of 0", 0, {{1, 2}}, -10, 0, 5, SOVO_RECTANGLE},
        {"one value a line", 4, {{5}, {6}}, 0, 10, 2, SOVO_ELLIPSE},
        {"lines with minimum = maximum", 4, {{1, 2}}, 5, 5, 1, SOVO_LINE},
        {"step 0", 0, {{1, 2}}, 0, 100, 0, SOVO_LINE},
        {"areas of one value", 8, {{5}}, 0, 10, 0, SOVO_POLYPOINTS},
        {"pie of zeros", 5, {{0, 0, 0}}, 0, 100, 20, SOVO_PIEANGLES},
        {"no series", 10, {}, 0, 100, 20, SOVO_RECTANGLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvFlwObject o = kvflw_chart(c.type, c.values);
        o.chart.amin = c.amin, o.chart.amax = c.amax;
        o.chart.major = o.chart.minor = c.step;
        o.chart.markers = {11, 11}; // solid circles
        Items it = items(chart_page(o));
        EXPECT_TRUE(it.ended);
        EXPECT_TRUE(it.of(c.absent).empty());
    }
}

TEST(FlwChart, ValueTableAndTitles) {
    KvFlwObject o = kvflw_chart(10, {{1, 2}, {3, 4}});
    o.chart.names_a = {"Plan", "Actual"};
    o.chart.categories = {"Jan", "Feb"};
    Items it = items(chart_page(o));
    EXPECT_EQ(it.texts(),
              (std::vector<std::string>{"Plan", "Actual", "Jan", "Feb", "1", "2", "3", "4"}));
    // Titles over the area, a bottom title under it.
    KvFlwObject t = kvflw_chart(0, {{1}});
    t.chart.titles = {"Sales", "", "1994"};
    t.chart.bottom_title = "Regions";
    Items ti = items(chart_page(t));
    std::vector<Item> text = ti.of(SOVO_TEXT);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0].w, (std::vector<int>{(L + R) / 2, T, 6, 5}));
    int fh = H / 25;
    EXPECT_EQ(text[1].w[1], T - fh);
    EXPECT_EQ(text[2].text, "Regions");
    EXPECT_EQ(text[2].w[1], B - fh);
}

// The object items of a page's chunks as the chunker built them, one after another.
std::vector<std::string> chunk_objects(const std::vector<std::vector<BYTE>>& chunks) {
    std::vector<std::string> out;
    for (const std::vector<BYTE>& c : chunks)
        for (size_t at = 0; at + 4 <= c.size();) {
            WORD id = kv_get16(&c[at]), len = kv_get16(&c[at + 2]);
            if (id == CHVEC_END || at + 4 + len > c.size()) break;
            if (id >= SOVO_FIRST) out.push_back(std::to_string(id) + ":" +
                                                std::string((const char*)&c[at + 4], len));
            at += 4 + len;
        }
    return out;
}

// A file built into chunks: each rebuilt alone equals its first build, and the objects of the
// first page's chunks are those one read without breaks gives. Answers the page's chunks.
size_t expect_chunks_draw_one_read(const std::vector<BYTE>& f) {
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(flw_filter(), f, 1526); });
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.ok) << r.failure;
    if (r.built.empty()) return 0;
    std::vector<std::string> one;
    SoFileTrace t = sotrace_file(flw_filter(), chdoc_fixture_io(f), 1526);
    for (const SoCall& c : t.calls)
        if (c.mark == SOMARK_CALL && c.id == SO_VECTOROBJECT)
            one.push_back(std::to_string(c.num(0)) + ":" + c.bytes(2));
    EXPECT_EQ(chunk_objects(r.built[0]), one);
    return r.built[0].size();
}

TEST(FlwChunks, AxesThatPassAChunkCompleteTheChart) {
    for (const KvFixture& f : ks89flw_fixtures())
        if (f.name == "axes_fill_chunk") EXPECT_GE(expect_chunks_draw_one_read(f.bytes), 2u);
}

TEST(FlwChunks, ChartsCutByFullChunksDrawWhatOneReadDraws) {
    std::vector<std::vector<double>> big;
    for (int i = 0; i < 12; ++i) {
        std::vector<double> v;
        for (int j = 0; j < 40; ++j) v.push_back(1 + (i * 7 + j * 3) % 90);
        big.push_back(v);
    }
    for (int type : {0, 4, 6, 8, 9, 5, 10}) {
        SCOPED_TRACE(type);
        KvFlwObject o = kvflw_chart(type, big);
        o.chart.d3 = type == 0;
        o.chart.plot_frame = true;
        o.chart.label_opts = 1;
        o.chart.markers = std::vector<int>(12, 3);
        for (int j = 0; j < 40; ++j) o.chart.categories.push_back("c" + std::to_string(j));
        for (int k = 0; k <= 5; ++k) o.chart.value_labels.push_back(std::to_string(20 * k));
        EXPECT_GE(expect_chunks_draw_one_read(kvflw_write(chart_page(o))), 2u);
    }
}

} // namespace

namespace {

// A chart box taller than its page (a damaged box or page setup): the text is held to a tenth of
// the page's height, so that no label is drawn many times the picture's size.
TEST(FlwChart, TextIsNeverTallerThanATenthOfThePage) {
    KvFlwObject o = kvflw_chart(0, {{1, 2}});
    o.chart.ymax = 30000;
    o.chart.legend = true;
    o.chart.names_a = {"a"};
    for (int page : {5400, 0}) {
        KvFlwDoc d = chart_page(o);
        d.ymax = page;
        std::vector<Item> fonts = items(d).of(SOVA_FONT);
        ASSERT_FALSE(fonts.empty());
        EXPECT_EQ(fonts.back().w[0], page / 10);
    }
}

} // namespace
