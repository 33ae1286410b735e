// The Freelance fixture files: the sample in both forms, split into continuation records, with
// the older version, and the damaged copies of the sample.
#include "flw_fixtures.h"
#include <kvbytes.h>

namespace {

// Writes only when both bytes lie inside the file; otherwise f is left as it was, with no error. A
// damage row whose offset misses the file would therefore give an unchanged copy.
void put16(std::vector<BYTE>& f, size_t at, WORD v) {
    if (at + 2 <= f.size()) kv_put16(&f[at], v);
}
// The same bound for four bytes: in a file of 100 bytes the last offset written is 96.
void put32(std::vector<BYTE>& f, size_t at, DWORD v) {
    if (at + 4 <= f.size()) kv_put32(&f[at], v);
}

} // namespace

KvFlwObject flw_text(const std::string& chars, const std::string& levels) {
    return kvflw_text(chars, levels);
}

KvFlwObject flw_curve(int n, bool bezier, bool closed) {
    return kvflw_curve(n, bezier, closed);
}

// Returned by value, so a fixture can change pages, version or split in its own document without
// touching the next one's.
KvFlwDoc flw_sample(bool newer) {
    return kvflw_sample(newer);
}

// Keeps the sample's document-wide settings and replaces its pages with one page for each entry of
// types, each holding a single chart.
KvFlwDoc flw_charts() {
    KvFlwDoc d = flw_sample();
    d.pages.clear();
    // Three series of four values; the names, markers and line styles below come in threes and the
    // categories in fours to match.
    std::vector<std::vector<double>> v = {{12, 30, 45, 38}, {20, 26, 52, 61}, {8, 15, 22, 40}};
    int types[] = {0, 1, 4, 6, 8, 9, 5, 12, 10};
    for (int t : types) {
        KvFlwPage p;
        p.name = "type " + std::to_string(t);
        KvFlwObject o = kvflw_chart(t, v);
        KvFlwChart& c = o.chart;
        // The options are derived from the type so that they vary over the pages: type 6 gets
        // legend position 2 with the legend beside, type 10 the same position without it.
        c.d3 = t == 1;
        c.legend = t != 5;
        c.legend_pos = t % 4;
        c.legend_beside = t % 3 == 0;
        c.names_a = {"North", "South", "West"};
        c.names_b = {"n", "s", "w"};
        c.categories = {"Q1", "Q2", "Q3", "Q4"};
        c.value_labels = {"0", "20", "40", "60", "80", "100"};
        c.titles = {"Title", "Second"};
        c.bottom_title = "Bottom";
        c.left_title = "Left";
        c.markers = {3, 5, 9};
        c.line_styles = {2, 5, 8};
        c.label_opts = 3;
        c.plot_frame = true;
        c.axis_flags = 0x4106;
        c.pie_label = t == 5;
        c.table = t == 4;
        // The braces copy o, so changes made through c must come before this line.
        p.objects = {o};
        d.pages.push_back(p);
    }
    return d;
}

// Each row pairs a fixture name with an edit at an offset looked up by label. In a record the code
// word stands at +0 and the short length at +2, so the data begins at +4. The length 0xFFF0 is -16
// when read as signed.
std::vector<KvDamage<KvFlwLayout>> flw_damage_rows() {
    return {
        {"divisor_zero",
         [](auto& f, const KvFlwLayout& l) { put32(f, l.of("setup") + 4 + 262, 0); }},
        {"negative_length",
         [](auto& f, const KvFlwLayout& l) { put16(f, l.of("obj1.1") + 2, 0xFFF0); }},
        {"master_cycle",
         [](auto& f, const KvFlwLayout& l) {
             // The second master names the first, which names the second.
             put16(f, l.of("master2") + 6, 1);
         }},
        {"master_past_table",
         [](auto& f, const KvFlwLayout& l) { put16(f, l.of("page1") + 6, 0x7FFF); }},
        {"long_length_4g",
         [](auto& f, const KvFlwLayout& l) {
             size_t at = l.of("obj2.2");
             // Sets the long-length bit and keeps the rest of the code. This read has no bounds
             // check, unlike put16, so the label must lie within the file.
             put16(f, at, (WORD)(kv_get16(&f[at]) | 0x4000));
             // The 32-bit length takes the place of the short one and runs on into the data;
             // adding 16 to it in 32 bits gives 0.
             put32(f, at + 2, 0xFFFFFFF0);
         }},
        {"text_count_huge",
         [](auto& f, const KvFlwLayout& l) { put16(f, l.of("obj1.2") + 4 + 15 + 13, 0xFFFF); }},
        {"poly_count_huge",
         [](auto& f, const KvFlwLayout& l) { put16(f, l.of("obj2.3") + 4 + 15 + 2, 0x7FFF); }},
        {"points_huge",
         [](auto& f, const KvFlwLayout& l) { put16(f, l.of("obj2.3") + 4 + 15 + 19, 0xFFFF); }},
        {"continued_at_end",
         [](auto& f, const KvFlwLayout& l) {
             size_t at = l.of("end");
             put16(f, at, 0x8000 | 63);
         }},
        {"cut_in_text", [](auto& f, const KvFlwLayout& l) { f.resize(l.of("obj1.2") + 40); }},
        {"series_code_repeated",
         [](auto& f, const KvFlwLayout& l) {
             // The chart's second series record names the first series again.
             put16(f, l.of("obj3.1.series2") + 5, 1);
         }},
        {"series_count_huge",
         [](auto& f, const KvFlwLayout& l) { put16(f, l.of("obj3.1.series1") + 9, 0xFFFF); }},
        {"axis_step_tiny",
         [](auto& f, const KvFlwLayout& l) {
             // Major and minor steps of 2^-20 under an axis of 100.
             for (size_t k : {2, 3}) put32(f, l.of("obj3.1.axis") + 16 + 5 + 8 * k + 4, 0x3EB00000);
         }},
        {"cut_in_chart", [](auto& f, const KvFlwLayout& l) { f.resize(l.of("obj3.1.series2") + 30); }},
        {"bad_signature", [](auto& f, const KvFlwLayout&) { f[4] ^= 0xFF; }},
    };
}

std::vector<KvFixture> ks89flw_fixtures() {
    std::vector<KvFixture> out;
    KvFlwLayout lay;
    // lay receives the offsets of exactly these bytes, and the damage rows at the end need the two
    // to stay paired.
    KvFixture base{"sample", 1526, kvflw_write(flw_sample(), &lay)};
    out.push_back(base);
    out.push_back({"sample_1547", 1547, kvflw_write(flw_sample(false))});
    KvFlwDoc split = flw_sample();
    split.split = 37;
    out.push_back({"sample_split", 1526, kvflw_write(split)});
    KvFlwDoc old = flw_sample();
    old.version = 0x00070002;
    out.push_back({"sample_old_version", 1526, kvflw_write(old)});
    KvFlwDoc many = flw_sample();
    many.pages.resize(1);
    KvFlwObject lines = flw_curve(3, false, false);
    lines.lines.assign(300, lines.lines[0]);
    many.pages[0].objects = {lines};
    out.push_back({"polylines_300", 1526, kvflw_write(many)});
    out.push_back({"charts", 1526, kvflw_write(flw_charts())});
    // The second page's chart without its opening record: its data and end records follow the
    // first page's chart, whose state must not reach them.
    KvFlwLayout cl;
    // A layout of its own, since lay's offsets belong to the sample's bytes.
    std::vector<BYTE> nobegin = kvflw_write(flw_charts(), &cl);
    // Only the code changes; the length stays, so the records after it keep their places.
    put16(nobegin, cl.of("obj2.1"), 500);
    out.push_back({"chart_without_begin", 1526, nobegin});
    // Axes whose lines and labels alone pass a chunk's room.
    KvFlwObject axes = kvflw_chart(4, {{1, 2, 3}});
    axes.chart.major = axes.chart.minor = 1;
    // 101 labels of 31 to 33 characters, 3223 in all.
    for (int k = 0; k <= 100; ++k) axes.chart.value_labels.push_back(std::string(30, 'v') + std::to_string(k));
    for (int j = 0; j < 3; ++j) axes.chart.categories.push_back(std::string(40, 'c'));
    axes.chart.axis_flags = 0xFFFFFFFFu;
    KvFlwDoc fill = flw_sample();
    // The list copies the third page before the old pages are replaced; the sample must have at
    // least three.
    fill.pages = {fill.pages[2]};
    fill.pages[0].objects = {axes};
    out.push_back({"axes_fill_chunk", 1526, kvflw_write(fill)});
    std::vector<KvFixture> damaged = kvdamage_fixtures(base, lay, flw_damage_rows());
    out.insert(out.end(), damaged.begin(), damaged.end());
    return out;
}

std::vector<KvFixture> ks89flw_crashers() {
    return {};
}
