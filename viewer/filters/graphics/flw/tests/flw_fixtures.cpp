// The Freelance fixture files: the sample in both forms, split into continuation records, with
// the older version, and the damaged copies of the sample.
#include "flw_fixtures.h"
#include <kvbytes.h>

namespace {

void put16(std::vector<BYTE>& f, size_t at, WORD v) {
    if (at + 2 <= f.size()) kv_put16(&f[at], v);
}
void put32(std::vector<BYTE>& f, size_t at, DWORD v) {
    if (at + 4 <= f.size()) kv_put32(&f[at], v);
}

KvFlwObject box(int x, int y, int w, int h, int shape = 0) {
    KvFlwObject o;
    o.shape = shape;
    o.corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    return o;
}

} // namespace

KvFlwObject flw_text(const std::string& chars, const std::string& levels) {
    KvFlwObject o = box(600, 3000, 4000, 1500);
    o.code = KVFLW_TEXT;
    o.text = chars;
    o.levels = levels;
    return o;
}

KvFlwObject flw_curve(int n, bool bezier, bool closed) {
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

KvFlwDoc flw_sample(bool newer) {
    KvFlwDoc d;
    d.newer = newer;
    d.styles = {{1, "bu=\\218,fs=300,fc=30"}, {2, "bu=\\13,bz=100,qm=2"}, {3, "bu=\\23,fs=240"}};
    KvFlwObject sym = flw_curve(2, false, true);
    d.symbols = {sym};
    KvFlwPage m1, m2;
    m1.name = "Frame";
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
    p1.objects = {flw_text("<+fs=400>Quarterly plan", "n0000,r=2"),
                  flw_text("Design<=Build<=Test<=Ship", "n0000,r=1")};
    p1.objects[1].corners = {{600, 1000}, {5000, 1000}, {5000, 2800}, {600, 2800}};
    KvFlwPage p2;
    p2.name = "Shapes";
    p2.background = 20;
    KvFlwObject hatched = box(500, 500, 2000, 1200);
    hatched.fill_code = 12;
    hatched.override_pen = 16;
    hatched.override_brush = 24;
    p2.objects = {hatched, box(3000, 500, 2500, 1600, 15), flw_curve(50, true, false),
                  flw_curve(5, false, true), flw_text("Symbol bullet", "n0000,r=3")};
    KvFlwPage p3;
    p3.name = "Turned";
    p3.master = 2;
    KvFlwObject turned = flw_text("Turned text");
    turned.rotated = true;
    turned.angle = 450;
    p3.objects = {turned};
    d.pages = {p1, p2, p3};
    return d;
}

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
             put16(f, at, (WORD)(kv_get16(&f[at]) | 0x4000));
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
        {"bad_signature", [](auto& f, const KvFlwLayout&) { f[4] ^= 0xFF; }},
    };
}

std::vector<KvFixture> ks89flw_fixtures() {
    std::vector<KvFixture> out;
    KvFlwLayout lay;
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
    std::vector<KvFixture> damaged = kvdamage_fixtures(base, lay, flw_damage_rows());
    out.insert(out.end(), damaged.begin(), damaged.end());
    return out;
}

std::vector<KvFixture> ks89flw_crashers() {
    return {};
}
