// The PowerPoint fixture files: the sample in its four forms, the edge files and the damaged
// copies of the sample.
#include "pp_fixtures.h"
#include <kvbytes.h>

namespace {

void put32(std::vector<BYTE>& f, DWORD at, DWORD v) {
    if (at + 4 <= f.size()) kv_put32(&f[at], v);
}
void put16(std::vector<BYTE>& f, DWORD at, WORD v) {
    if (at + 2 <= f.size()) kv_put16(&f[at], v);
}

} // namespace

KvDrawing pp_one_slide(const std::vector<KvDrawObject>& objects) {
    KvDrawing d = kvdrawing_sample();
    KvDrawPage p;
    p.show_master = false;
    p.objects = objects;
    d.pages = {p};
    return d;
}

KvDrawObject pp_text_object(const std::string& text, int size) {
    KvDrawObject o;
    o.left = 576, o.top = 576, o.right = 4608, o.bottom = 2304;
    KvDrawPara p;
    p.runs.push_back(KvDrawRun{text, 0, size, 0, 1});
    o.text = {p};
    return o;
}

std::vector<KvDamage<KvPpLayout>> pp_damage_rows() {
    return {
        {"index_past_directory",
         [](auto& f, const KvPpLayout& l) {
             // The document names directory indices far past the directory's end.
             for (DWORD at : {34u, 42u, 78u, 82u, 86u, 98u}) put32(f, l.at(l.document, at), 0x7FFF0000);
         }},
        {"entry_past_stream",
         [](auto& f, const KvPpLayout& l) {
             put32(f, l.dir_offset + 8 * (DWORD)l.objects[0], 0x3FFFFFFF);
             put32(f, l.dir_offset + 8 * (DWORD)l.objects[0] + 4, 0x3FFFFF00);
             put32(f, l.dir_offset + 8 * (DWORD)l.texts[0] + 4, (DWORD)f.size() - 10);
         }},
        {"slide_count_past_table",
         [](auto& f, const KvPpLayout& l) {
             put16(f, l.at(l.slide_list, 12), 0x7FFF);
             put16(f, l.at(l.slide_table, 0), 0x7FFF);
         }},
        {"text_length_4g",
         [](auto& f, const KvPpLayout& l) {
             // Every text record of slide 1 claims a text of 4 GB.
             DWORD t = l.at(l.texts[0]);
             for (DWORD off : {kv_get32(&f[t]), kv_get32(&f[t + 4]), 14u})
                 put32(f, t + off + 54, 0xFFFFFFFF);
         }},
        {"group_member_outside",
         [](auto& f, const KvPpLayout& l) {
             // Slide 3's group (object 3) names members past the object array.
             put32(f, l.at(l.objects[2], 32 * 3 + 24), 2);
             put32(f, l.at(l.objects[2], 32 * 3 + 28), 0x7FFFFFFF);
         }},
        {"indent_level_9",
         [](auto& f, const KvPpLayout& l) {
             DWORD t = l.at(l.texts[0]);
             DWORD body = kv_get32(&f[t + 4]);
             put16(f, t + body + 28 + 12, 9);
             put16(f, t + body, 0x7FFF); // and a ruler index past the ruler list
         }},
        {"negative_last_index",
         [](auto& f, const KvPpLayout& l) {
             put16(f, l.at(l.colour_table, 6), 0x8000);
             put16(f, l.at(l.palette_info, 0), 0x7FFF);
         }},
        {"slide_flags_all", [](auto& f, const KvPpLayout& l) {
             for (int s : l.slides) put16(f, l.at(s, 18), 0xFFFF), put16(f, l.at(s, 8), 0x7FFF);
         }},
        {"holder_is_table",
         [](auto& f, const KvPpLayout& l) {
             // Slide 1's holder is the slide table itself, which the older build lets go.
             put32(f, l.at(l.slide_table, 16 + 12), (DWORD)l.slide_table);
             put32(f, l.at(l.slide_table, 32 + 12), (DWORD)l.document);
         }},
        {"cut_in_directory", [](auto& f, const KvPpLayout& l) { f.resize(l.dir_offset + 20); }},
        {"bad_signature", [](auto& f, const KvPpLayout&) { f[1] ^= 0xFF; }},
    };
}

namespace {

std::vector<KvFixture> pp_all(bool mac_files) {
    std::vector<KvFixture> out;
    KvDrawing sample = kvdrawing_sample();
    KvPpLayout lay;
    std::vector<BYTE> intel = kvpp_write(sample, {}, &lay);
    KvFixture base{"sample_intel", PP_ID, intel};
    out.push_back(base);
    out.push_back({"sample_intel_cfb", PP_ID, kvpp_compound(intel)});
    if (mac_files) {
        KvPpOptions mac;
        mac.mac = true;
        std::vector<BYTE> m = kvpp_write(sample, mac);
        out.push_back({"sample_mac", PP_ID, m});
        out.push_back({"sample_mac_cfb", PP_ID, kvpp_compound(m)});
        // The compound form with eight bytes changed in its tables (an input the fuzzer found):
        // reads of its stream succeed or fail by where they start, which once made a slide
        // rebuilt alone differ from its first build.
        std::vector<BYTE> c = kvpp_compound(m);
        const std::pair<DWORD, BYTE> k_changes[] = {{3742, 0xFD}, {3743, 0xFF}, {3744, 0xFF},
                                                     {3745, 0xFF}, {3770, 0x02}, {3771, 0xBC},
                                                     {4296, 0x00}, {4299, 0x33}};
        for (auto [at, v] : k_changes)
            if (at < c.size()) c[at] = v;
        out.push_back({"sample_mac_cfb_read_by_start", PP_ID, c});
    }
    KvPpOptions wide;
    wide.font_stride = 70;
    out.push_back({"font_stride_70", PP_ID, kvpp_write(sample, wide)});
    for (int size : {0, 3, 300}) {
        KvDrawing d = sample;
        d.palette_size = size;
        out.push_back({"palette_" + std::to_string(size), PP_ID, kvpp_write(d)});
    }
    std::string run;
    for (int i = 0; i < 5000; ++i) run += (char)('a' + i % 26);
    out.push_back({"run_5000", PP_ID, kvpp_write(pp_one_slide({pp_text_object(run)}))});
    {
        // A text entry of more than 64 KB.
        std::string big(70000, 'x');
        for (size_t i = 60; i < big.size(); i += 61) big[i] = 13;
        out.push_back({"entry_64k", PP_ID, kvpp_write(pp_one_slide({pp_text_object(big)}))});
    }
    std::vector<KvFixture> damaged = kvdamage_fixtures(base, lay, pp_damage_rows());
    out.insert(out.end(), damaged.begin(), damaged.end());
    return out;
}

} // namespace

std::vector<KvFixture> ks89pp2_fixtures() {
    return pp_all(true);
}
std::vector<KvFixture> ks89pp2_crashers() {
    return {};
}
std::vector<KvFixture> ks89pp_fixtures() {
    return pp_all(false);
}
std::vector<KvFixture> ks89pp_crashers() {
    return {};
}
