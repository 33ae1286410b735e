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

} // namespace

KvFlwObject flw_text(const std::string& chars, const std::string& levels) {
    return kvflw_text(chars, levels);
}

KvFlwObject flw_curve(int n, bool bezier, bool closed) {
    return kvflw_curve(n, bezier, closed);
}

KvFlwDoc flw_sample(bool newer) {
    return kvflw_sample(newer);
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
