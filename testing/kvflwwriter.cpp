// The Freelance writer: records of a code word and a 16- or 32-bit length, the header record of
// the newer form, the document records, then master entries with their objects and pages with
// theirs, each object's data cut into continuation records when the document asks.
#include "kvflwwriter.h"
#include <algorithm>
#include <cstring>

namespace {

typedef std::vector<BYTE> Bytes;

void u8(Bytes& b, int v) {
    b.push_back((BYTE)v);
}
void u16(Bytes& b, int v) {
    u8(b, v & 0xFF), u8(b, (v >> 8) & 0xFF);
}
void u32(Bytes& b, unsigned v) {
    u16(b, (int)(v & 0xFFFF)), u16(b, (int)(v >> 16));
}
void text(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}

// Collects the file in f and notes record offsets in lay, which may be null when the caller wants
// no layout. It is passed by reference through all the writers below, so the order of their calls
// is the order of the records.
struct Out {
    Bytes f;
    KvFlwLayout* lay;
    // Stores the offset at which the next byte will go, so it has to be called just before the
    // record it names. A name marked twice keeps the later offset.
    void mark(const std::string& name) {
        if (lay) lay->at[name] = f.size();
    }
    // One record; a length of 32768 or more takes the 32-bit form.
    void record(int code, const Bytes& data, bool continued = false) {
        // The two top bits of the code word are flags: 0x8000 says that the data go on in the next
        // record, 0x4000 that the length takes 32 bits. Code 64 with more to follow is written as
        // 0x8040.
        int word = code | (continued ? 0x8000 : 0);
        if (data.size() >= 0x8000) {
            u16(f, word | 0x4000);
            u32(f, (unsigned)data.size());
        } else {
            u16(f, word);
            u16(f, (int)data.size());
        }
        f.insert(f.end(), data.begin(), data.end());
    }
    // An object's data, in continuation records of at most split bytes.
    void object(int code, const Bytes& data, int split) {
        if (split <= 0 || data.size() <= (size_t)split) {
            record(code, data);
            return;
        }
        // Each piece repeats the object's code, and all but the last carry the continuation flag:
        // 250 bytes with a split of 100 give records of 100, 100 and 50 bytes, the first two
        // flagged.
        for (size_t at = 0; at < data.size(); at += (size_t)split) {
            size_t n = std::min((size_t)split, data.size() - at);
            record(code, Bytes(data.begin() + (long)at, data.begin() + (long)(at + n)),
                   at + n < data.size());
        }
    }
};

// Coordinates keep their low 16 bits, so a negative one goes out in two's complement: -1 is FF FF.
void point(Bytes& b, KvFlwPoint p) {
    u16(b, p.first), u16(b, p.second);
}

// The object prefix: header (newer form), line block, fill block.
void prefix(Bytes& b, const KvFlwDoc& d, const KvFlwObject& o) {
    if (d.newer) u8(b, 4), u8(b, o.shape), u8(b, 0), u8(b, 0);
    u8(b, 5), u8(b, o.line_width), u8(b, o.line_style), u16(b, o.line_colour);
    u8(b, 6), u16(b, o.fill_colour), u16(b, 0), u8(b, o.fill_code);
}

// The form decides the field widths as well as the prefix, so a change to one kind of object has
// to be made for both forms. A code that is neither shape nor polyline set is laid out as a text
// block.
Bytes object_data(const KvFlwDoc& d, const KvFlwObject& o) {
    Bytes b;
    prefix(b, d, o);
    if (o.code == KVFLW_SHAPE) {
        if (d.newer) u8(b, 0);
        u8(b, 0);
        if (d.newer) u16(b, 0);
        // Four corners are written whatever the list holds: missing ones become (0, 0) and extra
        // ones are dropped, which keeps the record's size fixed.
        for (int i = 0; i < 4; ++i)
            point(b, i < (int)o.corners.size() ? o.corners[i] : KvFlwPoint{});
    } else if (o.code == KVFLW_POLY) {
        u16(b, 0);
        u16(b, (int)o.lines.size());
        if (d.newer)
            u8(b, o.closed ? 1 : 0), u16(b, 0);
        else
            u16(b, o.closed ? 1 : 0), u16(b, 0);
        point(b, o.start);
        // The box starts from the start point, so it is valid even for a set without points.
        // Bezier control points count too, so it can be larger than the visible curve.
        int xmin = o.start.first, xmax = xmin, ymin = o.start.second, ymax = ymin;
        for (const KvFlwPolyline& l : o.lines)
            for (KvFlwPoint p : l.points) {
                xmin = std::min(xmin, p.first), xmax = std::max(xmax, p.first);
                ymin = std::min(ymin, p.second), ymax = std::max(ymax, p.second);
            }
        // The order is xmin, ymax, xmax, ymin, the same as in a chart's 501 record.
        u16(b, xmin), u16(b, ymax), u16(b, xmax), u16(b, ymin);
        // All polyline headers come before the first point, hence two passes over the lines. A
        // Bezier header counts segments, not points: 150 points are written as 50.
        for (const KvFlwPolyline& l : o.lines) {
            u16(b, (int)(l.bezier ? l.points.size() / 3 : l.points.size()));
            u8(b, l.bezier ? 1 : 0);
        }
        for (const KvFlwPolyline& l : o.lines)
            for (KvFlwPoint p : l.points) point(b, p);
    } else {
        u16(b, o.rotated ? 1 : 0);
        u16(b, 0), u16(b, 0);
        u32(b, 0);
        u16(b, o.angle);
        u8(b, 0);
        // The length counts characters, not bytes. The older form follows each character with a
        // zero byte, so "AB" has length 2 there but takes four bytes.
        u16(b, (int)o.text.size());
        u16(b, (int)o.levels.size());
        for (int i = 0; i < 4; ++i)
            point(b, i < (int)o.corners.size() ? o.corners[i] : KvFlwPoint{});
        // The first corner is written a second time after the four.
        point(b, o.corners.empty() ? KvFlwPoint{} : o.corners[0]);
        for (char c : o.text) {
            u8(b, (BYTE)c);
            if (!d.newer) u8(b, 0);
        }
        // The paragraph-style area stays at one byte a character in both forms, unlike the text
        // before it.
        text(b, o.levels);
    }
    return b;
}

// Chart types whose colours go by slice rather than by series. They also take other record codes
// for colours, categories and names.
bool pie_type(int t) {
    return t == 5 || t == 12;
}

// A chart record in its two code-502 records.
void chart_record(Out& out, int code, int count, const Bytes& data) {
    Bytes head;
    u8(head, 20), u16(head, code), u16(head, 0), u16(head, count), u16(head, 0), u16(head, 0);
    u8(head, 0);
    out.record(502, head);
    Bytes body;
    u8(body, 30);
    body.insert(body.end(), data.begin(), data.end());
    out.record(502, body);
}

// A list of strings after its leading byte.
void chart_list(Out& out, int code, const std::vector<std::string>& list) {
    if (list.empty()) return;
    Bytes b;
    u8(b, 0);
    for (const std::string& s : list) text(b, s), u8(b, 0);
    chart_record(out, code, (int)list.size() + 1, b);
}

// Writes record 501, then the chart records as 502 pairs, then 503 to close. Marks are put under
// the object's name, such as "obj3.1.axis", and only for parts that are written.
void chart(Out& out, const KvFlwChart& c, const std::string& name) {
    Bytes b;
    u8(b, 0), u8(b, 0), u8(b, c.type + 1);
    u16(b, c.xmin), u16(b, c.ymax), u16(b, c.xmax), u16(b, c.ymin);
    u32(b, 0);
    out.record(501, b);
    int t = c.type;
    if (c.axis) {
        out.mark(name + ".axis");
        Bytes a;
        for (double v : {c.amin, c.amax, c.major, c.minor}) kvflw_double(a, v);
        chart_record(out, 258, 5, a);
    }
    if (c.text_class >= 0) {
        Bytes a;
        // Ten words, zero but for the size class in the second and the flags in the last.
        for (int i = 0; i < 10; ++i) u16(a, i == 1 ? c.text_class : i == 9 ? c.text_flags : 0);
        chart_record(out, 1095, 11, a);
    }
    if (!c.colours.empty()) {
        Bytes a;
        int code = pie_type(t) ? 81 : 80;
        int count = (int)c.colours.size() + 1;
        // Type 10 has 242 zero bytes ahead of the usual zero word, so its first colour lies at
        // byte 244. Its count is at least 147: three colours would give 4, which is raised to 147.
        if (t == 10) {
            a.resize(242);
            count = std::max(count, 147);
        }
        u16(a, 0);
        for (int v : c.colours) u16(a, v);
        chart_record(out, code, count, a);
    }
    for (int code : {68, 69}) {
        const std::vector<int>& v = code == 68 ? c.line_styles : c.markers;
        if (v.empty()) continue;
        Bytes a(1, 0);
        // The table has a fixed 26 entries after its leading zero byte, one for each series the
        // chart can hold. Short lists are filled up with zeros and longer ones cut.
        for (int i = 0; i < 26; ++i) u8(a, i < (int)v.size() ? v[i] : 0);
        chart_record(out, code, 27, a);
    }
    if (c.d3) {
        Bytes a;
        u32(a, 0x80000000u);
        chart_record(out, 88, 2, a);
    }
    // The two options share one record, so either of them brings it in and the other's word is
    // then written as it stands.
    if (c.table || c.pie_label) {
        Bytes a;
        for (int i = 0; i < 18; ++i) u16(a, i == 5 ? c.pie_label : i == 17 ? (c.table ? 1 : 0) : 0);
        chart_record(out, 89, 19, a);
    }
    if (c.legend) {
        Bytes a;
        u16(a, 1);
        chart_record(out, 1112, 2, a);
        Bytes p;
        for (int i = 0; i < 8; ++i)
            u16(p, i == 2 ? c.legend_colour : i == 6 ? c.legend_pos : i == 7 ? c.legend_beside : 0);
        chart_record(out, 1113, 9, p);
    }
    if (c.label_opts) {
        Bytes a;
        u16(a, c.label_opts);
        chart_record(out, 1880, 2, a);
    }
    // Tested against zero rather than for truth because 0 is a colour index that can be written;
    // only a negative value leaves the record out.
    if (c.label_colour >= 0) {
        Bytes a;
        u16(a, 0), u16(a, c.label_colour);
        chart_record(out, 1616, 3, a);
    }
    if (c.axis_flags) {
        Bytes a;
        u32(a, c.axis_flags);
        chart_record(out, 2136, 2, a);
    }
    if (c.plot_frame) chart_record(out, 2393, 2, {0, 1});
    chart_list(out, 512, c.titles);
    if (!c.bottom_title.empty()) chart_list(out, 1281, {c.bottom_title});
    if (!c.left_title.empty()) chart_list(out, 1282, {c.left_title});
    // Pie types swap the two list codes: their categories go to 1025 and their names to 1537, the
    // others the reverse. Type 6 puts its categories in 354 instead.
    chart_list(out, pie_type(t) ? 1025 : t == 6 ? 354 : 1537, c.categories);
    chart_list(out, 355, c.value_labels);
    chart_list(out, pie_type(t) ? 1537 : 1025, c.names_a);
    chart_list(out, 1026, c.names_b);
    // The series number is itself the record code, from 1 to 26; further series are dropped.
    for (size_t k = 0; k < c.series.size() && k < 26; ++k) {
        out.mark(name + ".series" + std::to_string(k + 1));
        // Eight zero bytes fill the place of one double before the values, so {12, 30} takes 24
        // bytes and is announced as 3.
        Bytes a(8, 0);
        for (double v : c.series[k]) kvflw_double(a, v);
        chart_record(out, (int)k + 1, (int)c.series[k].size() + 1, a);
    }
    // Code, count and data are taken unchecked, so a test can repeat a record or give a count that
    // disagrees with its data.
    for (const KvFlwChart::Raw& r : c.raw) chart_record(out, r.code, r.count, r.data);
    out.mark(name + ".end");
    out.record(503, {});
}

void objects(Out& out, const KvFlwDoc& d, const std::vector<KvFlwObject>& list,
             const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        const KvFlwObject& o = list[i];
        out.mark(name + "." + std::to_string(i + 1));
        // A chart writes its own records, so the split size, colour override and placeholder below
        // do not apply to it.
        if (o.code == KVFLW_CHART) {
            chart(out, o.chart, name + "." + std::to_string(i + 1));
            continue;
        }
        out.object(o.code, object_data(d, o), d.split);
        // The pen alone decides whether the record is written. With a pen set, a brush left at -1
        // goes out as FFFF.
        if (o.override_pen >= 0) {
            Bytes b;
            u16(b, o.override_pen), u16(b, o.override_brush), u16(b, 0);
            out.record(89, b);
        }
        if (o.placeholder) out.record(7, {});
    }
}

// Corners run round the rectangle from (x, y), along x first: box(0, 5000, 7200, 400) ends at
// (7200, 5400) and (0, 5400). The code keeps its default, a shape, until a caller changes it.
KvFlwObject box(int x, int y, int w, int h, int shape = 0) {
    KvFlwObject o;
    o.shape = shape;
    o.corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    return o;
}

// One byte less than the 80-byte name field of a newer page, so that at least one zero ends the
// name.
std::string cut_name(const std::string& s) {
    return s.substr(0, 79);
}

} // namespace

// The layout may be null. If given, it receives offsets into the returned bytes, each at the start
// of a record, which lets a test find a place to inspect or damage.
std::vector<BYTE> kvflw_write(const KvFlwDoc& d, KvFlwLayout* layout) {
    Out out{{}, layout};
    Bytes h;
    if (d.newer) {
        text(h, "DEBR");
        u16(h, 0);
        u32(h, 0x00010004);
        u32(h, 0);
        u32(h, d.version), u32(h, d.version);
        text(h, "CHAG");
        u32(h, 0);
    } else {
        text(h, "FREELANCE");
    }
    out.record(256, h);
    // The values are appended behind 262 zero bytes: the divisor lies at offset 262 and the four
    // bounds from 266, making 282 bytes in all.
    Bytes s(258 + 4, 0);
    u32(s, (unsigned)d.divisor);
    for (int v : {d.xmin, d.ymin, d.xmax, d.ymax}) u32(s, (unsigned)v);
    out.mark("setup");
    out.record(2, s);
    for (const Bytes& p : d.palettes) out.record(6, p);
    if (!d.styles.empty()) {
        Bytes l;
        // The list record carries the number of styles, and one record for each follows with its
        // id and its entries, without a terminating zero.
        u16(l, (int)d.styles.size());
        out.mark("styles");
        out.record(29, l);
        for (auto& [id, entries] : d.styles) {
            Bytes r;
            u16(r, id);
            text(r, entries);
            out.record(30, r);
        }
    }
    if (!d.symbols.empty()) {
        out.mark("symbols");
        out.record(83, {});
        // Symbols are written from a copy of the document with no split, so each stays in one
        // record even when page objects are cut up.
        KvFlwDoc plain = d;
        plain.split = 0;
        objects(out, plain, d.symbols, "sym");
        out.record(84, {});
    }
    // Master pages: an entry record (newer form: a word and the nested master index), its name
    // in the older form, its objects.
    for (size_t m = 0; m < d.masters.size(); ++m) {
        const KvFlwPage& p = d.masters[m];
        out.mark("master" + std::to_string(m + 1));
        Bytes e;
        // The newer form refers to a master by its 1-based index, written unchecked, so the
        // default -1 becomes FFFF. The older form leaves the entry empty and refers to it by name
        // below.
        if (d.newer) u16(e, 0), u16(e, p.master);
        out.record(4, e);
        if (!d.newer) {
            out.record(96, Bytes(p.name.begin(), p.name.end()));
            // Record 97 names the master page used. An index outside the list writes none, which
            // also keeps the lookup in range.
            if (p.master > 0 && p.master <= (int)d.masters.size()) {
                const std::string& n = d.masters[p.master - 1].name;
                out.record(97, Bytes(n.begin(), n.end()));
            }
            out.record(95, {});
        }
        objects(out, d, p.objects, "m" + std::to_string(m + 1));
    }
    for (size_t i = 0; i < d.pages.size(); ++i) {
        const KvFlwPage& p = d.pages[i];
        out.mark("page" + std::to_string(i + 1));
        Bytes r;
        if (d.newer) {
            u16(r, 0), u16(r, p.master);
            std::string n = cut_name(p.name);
            // The field starts out all zeros and the cut name is copied over its front. With the
            // two words before it and the background after it the record is 88 bytes.
            Bytes name(80, 0);
            memcpy(name.data(), n.data(), n.size());
            r.insert(r.end(), name.begin(), name.end());
            u32(r, (unsigned)p.background);
            out.record(3, r);
        } else {
            // The older page record is only 8 bytes, with the background as a word. Name and
            // master follow in records of their own, closed by 95 as for the master pages.
            u32(r, 0), u16(r, p.background), u16(r, 0);
            out.record(3, r);
            out.record(96, Bytes(p.name.begin(), p.name.end()));
            if (p.master > 0 && p.master <= (int)d.masters.size()) {
                const std::string& n = d.masters[p.master - 1].name;
                out.record(97, Bytes(n.begin(), n.end()));
            }
            out.record(95, {});
        }
        objects(out, d, p.objects, "obj" + std::to_string(i + 1));
    }
    out.mark("end");
    out.record(14, {});
    return out.f;
}

// Copies the double as it lies in memory, so the byte order is that of the machine running the
// tests.
void kvflw_double(std::vector<BYTE>& b, double v) {
    BYTE e[8];
    memcpy(e, &v, 8);
    b.insert(b.end(), e, e + 8);
}

KvFlwObject kvflw_chart(int type, const std::vector<std::vector<double>>& series) {
    KvFlwObject o;
    o.code = KVFLW_CHART;
    o.chart.type = type;
    o.chart.series = series;
    // Pie types get 16 colours whatever the number of series, as they colour slices. Others get
    // one a series: three series take 19, 20 and 21.
    for (size_t i = 0; i < (type == 5 || type == 12 ? 16 : series.size()); ++i)
        o.chart.colours.push_back(18 + 1 + (int)i);
    return o;
}

KvFlwObject kvflw_text(const std::string& chars, const std::string& levels) {
    KvFlwObject o = box(600, 3000, 4000, 1500);
    o.code = KVFLW_TEXT;
    o.text = chars;
    o.levels = levels;
    return o;
}

// The points step 20 to the right while their height cycles through seven values from 1000 to
// 1360, so a reader that loses or shifts points gives a visibly different path. The first one
// equals the start point.
KvFlwObject kvflw_curve(int n, bool bezier, bool closed) {
    KvFlwObject o;
    o.code = KVFLW_POLY;
    o.start = {1000, 1000};
    o.closed = closed;
    KvFlwPolyline l;
    l.bezier = bezier;
    for (int i = 0; i < (bezier ? 3 * n : n); ++i)
        l.points.push_back({1000 + 20 * i, 1000 + (i % 7) * 60});
    o.lines = {l};
    return o;
}

KvFlwDoc kvflw_sample(bool newer) {
    KvFlwDoc d;
    d.newer = newer;
    // The ids 1 to 3 are the numbers that the r= entries of the text blocks below carry. Each
    // doubled backslash puts a single one into the file.
    d.styles = {{1, "bu=\\218,fs=300,fc=30"}, {2, "bu=\\13,bz=100,qm=2"}, {3, "bu=\\23,fs=240"}};
    KvFlwObject sym = kvflw_curve(2, false, true);
    d.symbols = {sym};
    KvFlwPage m1, m2;
    m1.name = "Frame";
    // Indices are 1-based, so this names m2, which is written after m1: a reader meets the
    // reference before its target.
    m1.master = 2;
    KvFlwObject band = box(0, 5000, 7200, 400);
    band.fill_colour = 22;
    m1.objects = {band};
    m2.name = "Back";
    KvFlwObject corner = box(6800, 0, 400, 400, 15);
    m2.objects = {corner};
    d.masters = {m1, m2};
    KvFlwPage p1;
    p1.name = "Plan";
    p1.master = 1;
    p1.objects = {kvflw_text("<+fs=400>Quarterly plan", "n0000,r=2"),
                  kvflw_text("Design<=Build<=Test<=Ship", "n0000,r=1")};
    // Moves the second block below the default box, which spans 3000 to 4500 in y, so that the two
    // texts do not overlap.
    p1.objects[1].corners = {{600, 1000}, {5000, 1000}, {5000, 2800}, {600, 2800}};
    KvFlwPage p2;
    p2.name = "Shapes";
    p2.background = 20;
    KvFlwObject hatched = box(500, 500, 2000, 1200);
    hatched.fill_code = 12;
    // Setting the pen is what makes the writer add the override record after this object.
    hatched.override_pen = 16;
    hatched.override_brush = 24;
    p2.objects = {hatched, box(3000, 500, 2500, 1600, 15), kvflw_curve(50, true, false),
                  kvflw_curve(5, false, true), kvflw_text("Symbol bullet", "n0000,r=3")};
    KvFlwPage chart;
    chart.name = "Chart";
    // Three series of four values, matched by the three names and four categories set below.
    KvFlwObject bars = kvflw_chart(0, {{12, 30, 45, 38}, {20, 26, 52, 61}, {8, 15, 22, 40}});
    KvFlwChart& c = bars.chart;
    c.legend = true;
    c.names_a = {"North", "South", "West"};
    c.categories = {"Q1", "Q2", "Q3", "Q4"};
    c.titles = {"Sales by region"};
    c.value_labels = {"0", "20", "40", "60", "80", "100"};
    c.plot_frame = true;
    c.axis_flags = 1u << 14; // grid lines at the major steps
    chart.objects = {bars};
    KvFlwPage p3;
    p3.name = "Turned";
    p3.master = 2;
    KvFlwObject turned = kvflw_text("Turned text");
    turned.rotated = true;
    turned.angle = 450;
    p3.objects = {turned};
    // The chart comes third, so its marks start with "obj3.1", while p3 becomes the fourth page
    // and its text block is "obj4.1".
    d.pages = {p1, p2, chart, p3};
    return d;
}
