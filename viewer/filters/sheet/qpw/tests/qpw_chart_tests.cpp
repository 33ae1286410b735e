// The graphs of the Quattro Pro for Windows filter: the chart structure a graph section keeps in
// its section data (series ranges with their point counts, legends, cell ranges, the chart type,
// the stored property block over the default record), and its defaults when the stored block is
// damaged or its work area cannot be had.
#include <gtest/gtest.h>
#include <w16/impl/testapi.h>
#include "qpw_chart.h"
#include "qpw_fixtures.h"
#include "qpw_testkit.h"

namespace {

std::string filter_path() {
    return chdoc_bin_path("KS89QPW2.DLL");
}

// The section data of every graph section of a notebook, read through the trace sink; with
// fail_work_area every allocation fails while the graph sections are set up.
struct ChartTrace {
    SoTrace t;
    std::vector<QPWSECTION> charts;
    std::vector<std::string> names;
    DWORD failed = 0;
    ChartTrace(const std::vector<BYTE>& file, bool fail_work_area = false) {
        IOOBJ io = nullptr;
        IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(file)), IOFLAG_READ);
        if (!sotrace_open(t, filter_path(), io, 1420) || t.open_result != VWERR_OK) return;
        for (int sections = 0; sections < 1000 && !t.ended; ++sections) {
            QPWSECTION s;
            t.r.GetSectionData(&s, t.proc);
            bool chart = s.type == SOSECT_VECTOR;
            if (chart && fail_work_area) w16_test_alloc_failure(0);
            sotrace_section(t);
            if (chart && fail_work_area) {
                DWORD calls = 0, f = 0;
                w16_test_alloc_counts(&calls, &f);
                failed += f;
                w16_test_alloc_failure(-1);
            }
            if (chart) {
                t.r.GetSectionData(&s, t.proc);
                charts.push_back(s);
            }
            for (int reads = 0; reads < 100000 && !t.ended && !t.section_end; ++reads)
                sotrace_read(t);
        }
    }
    ~ChartTrace() { sotrace_close(t); }
};

std::string legend(const QPWSERIES& s) {
    return std::string(s.legend, strnlen(s.legend, sizeof s.legend));
}

TEST(QpwGraphs, ChartStructureOfTheGraphRecords) {
    ChartTrace t(qpw_graphs().data());
    ASSERT_EQ(t.charts.size(), 2u);
    EXPECT_TRUE(t.t.ended);
    const QPWCHART& a = t.charts[0].c;
    EXPECT_STREQ(t.charts[0].name, "Revenue");
    EXPECT_EQ(+a.type, 5) << "the chart type of the settings record of kind 2";
    EXPECT_EQ(+a.series, 2);
    EXPECT_EQ(+a.points, 4);
    EXPECT_EQ(std::vector<int>({a.min_col, a.min_row, a.max_col, a.max_row}),
              std::vector<int>({1, 1, 2, 4}));
    EXPECT_EQ(std::vector<int>({a.labels.set, a.labels.a, a.labels.b, a.labels.c, a.labels.d}),
              std::vector<int>({1, 0, 1, 1, 4}));
    EXPECT_EQ(+a.legends.set, 1);
    EXPECT_EQ(legend(a.s[0]), "North");
    EXPECT_EQ(legend(a.s[1]), "South");
    EXPECT_EQ(+a.s[1].range.first_col, 2);
    EXPECT_EQ(+a.s[1].range.last_row, 4);
    // The stored block over the default record: the first title and series 1's colour are the
    // notebook's, the rest the defaults.
    EXPECT_EQ(+a.properties, 1);
    EXPECT_STREQ(a.titles[0].text, "Revenue by region");
    EXPECT_EQ(std::vector<int>({a.titles[0].flags, a.titles[1].flags, a.titles[2].flags}),
              std::vector<int>({1, 0, 1}));
    const DWORD colours[] = {0x0000FF, 0x123456, 0xFF0000, 0x00FFFF, 0x0000FF, 0x00FF00};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(+a.s[n].colour, colours[n]) << "series " << n;
    EXPECT_EQ(+a.s[2].edge, 0x800000u);
    EXPECT_EQ(+a.s[7].edge, 0x008080u);
    EXPECT_EQ(+a.s[15].back, 0xFFFFFFu);
    EXPECT_EQ(+a.s[15].style, 10);
    EXPECT_EQ(+a.s[15].marker, 3);
    EXPECT_EQ(+a.font_weight, 400);
    EXPECT_EQ(+a.font_height, 300);
    EXPECT_STREQ(a.font_face, "Arial");
    const SOVECTORHEADER h = t.charts[0].header;
    EXPECT_EQ(std::vector<int>({h.left, h.top, h.right, h.bottom, h.wUnitsX, h.wFlags}),
              std::vector<int>({-500, -500, 3000, 2000, 144, SOVH_FILTERPALETTE}));
    // 3 columns by 40 rows are cut to 3 by 6; a range that runs backwards counts no points.
    const QPWCHART& b = t.charts[1].c;
    EXPECT_STREQ(t.charts[1].name, "Spread");
    EXPECT_EQ(+b.s[0].range.last_row, 5);
    EXPECT_EQ(+b.s[0].points, 18);
    EXPECT_EQ(+b.s[1].points, 0);
    EXPECT_EQ(+b.points, 18);
    EXPECT_EQ(+b.type, 0);
    EXPECT_EQ(+b.properties, 0) << "no stored block: the defaults";
    EXPECT_EQ(+b.s[1].colour, 0x00FF00u);
    EXPECT_STREQ(b.titles[0].text, "");
}

TEST(QpwGraphs, SeriesRangesAsATable) {
    struct Row {
        const char* name;
        BYTE c0;
        unsigned r0;
        BYTE c1;
        unsigned r1;
        unsigned last_row, points;
    } rows[] = {
        {"one column of 64", 0, 0, 0, 63, 63, 64},
        {"one column of 65: 17 rows", 0, 0, 0, 64, 16, 17},
        {"3 x 40: 3 x 6", 4, 100, 6, 139, 105, 18},
        {"20 columns: one row", 0, 7, 19, 20, 7, 20},
        {"columns backwards", 5, 0, 2, 9, 9, 0},
        {"rows backwards", 0, 9, 3, 2, 2, 0},
        {"the last row of the sheet", 0, 65535, 0, 65535, 65535, 1},
        {"every row", 0, 0, 0, 65535, 16, 17},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KvQpw w(0x1002);
        w.graph("G").series_range(r.c0, r.r0, r.c1, r.r1).graph_end();
        w.sheet(0).extent(0, 0).integer(0, 0, 1).end_sheet().end();
        ChartTrace t(w.data());
        ASSERT_EQ(t.charts.size(), 1u);
        EXPECT_EQ(+t.charts[0].c.s[0].range.last_row, r.last_row);
        EXPECT_EQ(+t.charts[0].c.s[0].points, r.points);
        EXPECT_EQ(+t.charts[0].c.points, r.points > 64 ? 64 : r.points);
    }
}

// A graph without its 799 record ends at the next graph's name (or the first sheet): it takes
// none of the next graph's records, and a notebook of many such graphs is read once, not once a
// graph.
TEST(QpwGraphs, AGraphWithout799EndsAtTheNext) {
    KvQpw w(0x1002);
    w.graph("A").series_range(0, 0, 0, 3).graph("B").series_count(7).graph_end();
    w.graph("C").series_count(2).sheet(0).extent(0, 0).integer(0, 0, 1).end_sheet();
    w.record(706, {9, 0}).end();
    ChartTrace t(w.data());
    ASSERT_EQ(t.charts.size(), 3u);
    EXPECT_EQ(+t.charts[0].c.series, 0);
    EXPECT_EQ(+t.charts[0].c.points, 4);
    EXPECT_EQ(+t.charts[1].c.series, 7);
    EXPECT_EQ(+t.charts[2].c.series, 2) << "the sheet ends the last graph's records";
    EXPECT_TRUE(t.t.ended);
}

TEST(QpwGraphs, DamagedBlocksAndAFailedWorkAreaKeepTheDefaults) {
    static std::vector<KvFixture> all = ks89qpw2_fixtures();
    // A code above the next free one: the byte before it stays, the rest is the default.
    ChartTrace past(qpw_fixture(all, "graphs_lzw_code_past_free").bytes);
    ASSERT_EQ(past.charts.size(), 2u);
    EXPECT_EQ(+past.charts[0].c.properties, 1);
    EXPECT_STREQ(past.charts[0].c.titles[0].text, "");
    EXPECT_EQ(+past.charts[0].c.s[1].colour, 0x00FF00u);
    EXPECT_TRUE(past.t.ended);
    // A body longer than the buffer is read up to it; the graph and the sheet after it follow.
    ChartTrace full(qpw_fixture(all, "graphs_lzw_full_dictionary").bytes);
    ASSERT_EQ(full.charts.size(), 1u);
    EXPECT_STREQ(full.charts[0].name, "Full");
    EXPECT_TRUE(full.t.ended);
    // The work area cannot be had: the stored block is not read, the graph records are.
    ChartTrace failed(qpw_graphs().data(), true);
    ASSERT_EQ(failed.charts.size(), 2u);
    EXPECT_GE(failed.failed, 1u);
    EXPECT_EQ(+failed.charts[0].c.properties, 0);
    EXPECT_STREQ(failed.charts[0].c.titles[0].text, "");
    EXPECT_EQ(+failed.charts[0].c.s[1].colour, 0x00FF00u);
    EXPECT_EQ(+failed.charts[0].c.type, 5);
    EXPECT_EQ(legend(failed.charts[0].c.s[1]), "South");
    EXPECT_TRUE(failed.t.ended);
}

TEST(QpwGraphs, GraphSectionsThroughTheChunker) {
    QpwBook b(filter_path(), qpw_graphs().data(), 1420);
    ASSERT_TRUE(b.d.chunker);
    ASSERT_EQ(chdoc_sections(b.d), 3);
    EXPECT_EQ(b.section(1)->wType, SOSECT_VECTOR);
    EXPECT_STREQ(b.section(1)->szName, "Revenue");
    EXPECT_STREQ(b.section(2)->szName, "Spread");
}

} // namespace
