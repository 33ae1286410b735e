// The Works filter's fixtures: valid documents from the writer and damaged copies made at the
// writer's named offsets.
#include "wk_fixtures.h"
#include <kvdamage.h>

KvWorksFile ks89work_bullets(int n) {
    KvWorksFile f;
    for (int i = 0; i < n; ++i) {
        KvWorksPara p;
        p.runs.push_back({"Item " + std::to_string(i) + " of the list", 0, 1, 24});
        p.runs.push_back({i % 3 ? " and more\r\n" : " in bold\r\n", i % 3 ? 0u : KVWORKS_BOLD, 0,
                          20});
        p.flags = i % 4 == 3 ? 0 : KVWORKS_BULLET;
        f.paras.push_back(p);
    }
    return f;
}

KvWorksFile ks89work_objects() {
    KvWorksFile f;
    f.paras.push_back({{{"Objects: \x07 and \x07 and \x07.\r\n"}}});
    f.paras.push_back({{{"After them.\r\n"}}});
    f.objects.push_back({1281, 0, std::vector<BYTE>(40, 0x4F)});
    f.objects.push_back({20301, 7, {}});
    // A metafile picture: the words 1 and 9 begin a metafile header.
    std::vector<BYTE> wmf = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    f.objects.push_back({0x0002, 0, wmf});
    return f;
}

std::vector<KvFixture> ks89work_fixtures() {
    std::vector<KvFixture> out;
    KvTextDoc sample = kvtextdoc_sample();
    KvWorksFile dos = kvworks_document(sample, KVWORKS_DOS);
    out.push_back({"dos", WK_WORKS2_ID, kvworks_stream(dos).data()});
    out.push_back({"win1", WK_WIN1_ID,
                   kvworks_stream(kvworks_document(sample, KVWORKS_WIN1)).data()});
    KvWorksFile win3 = kvworks_document(sample, KVWORKS_WIN3);
    KvRec w3 = kvworks_stream(win3);
    out.push_back({"win3", WK_WIN3_ID, w3.data()});
    KvWorksFile win4 = kvworks_document(sample, KVWORKS_WIN4);
    out.push_back({"win4_compound", WK_WIN4_ID, kvworks_compound(win4)});
    KvWorksFile bullets = ks89work_bullets(400);
    bullets.runs_per_page = 7;
    out.push_back({"bullets", WK_WIN3_ID, kvworks_stream(bullets).data()});
    out.push_back({"objects_compound", WK_WIN3_ID, kvworks_compound(ks89work_objects())});
    out.push_back({"objects", WK_WIN3_ID, kvworks_stream(ks89work_objects()).data()});
    // Damaged copies.
    const std::vector<KvDamage<KvRec>> rows = {
        {"runs_past_page", kvdamage_u8("chp_pages", 255, 127)},
        // The first entry's block starts at byte 126 and its count says 200 bytes.
        {"block_past_page",
         [](std::vector<BYTE>& f, const KvRec& r) {
             size_t page = r.at("chp_pages");
             f[page + 4 + 4 * f[page + 127]] = 126;
             f[page + 126] = 200;
         }},
        // The first paragraph entry's block starts at byte 123, says 200 bytes and holds an
        // indent whose value the page's count byte would end.
        {"para_block_past_page",
         [](std::vector<BYTE>& f, const KvRec& r) {
             size_t page = r.at("pap_pages");
             f[page + 4 + 4 * f[page + 127]] = 123;
             f[page + 123] = 200;
             f[page + 124] = f[page + 125] = 0;
             f[page + 126] = 0x12;
         }},
        {"text_end_past_file", kvdamage_le32("eot", 0x7FFFFFF0)},
        {"cut_in_text", kvdamage_cut("text", 30)},
        {"cut_in_pages", kvdamage_cut("pap_pages", 60)},
        {"fonts_past_end", kvdamage_u8("header", 0xFF, 99)},
        // The character pages start at the header, whose unused bytes hold one entry: a bold
        // run over the whole text (a page held at position 0 is a page like any other).
        {"chp_pages_in_header",
         [](std::vector<BYTE>& f, const KvRec& r) {
             kvrec_store(&f[64], 0, 4, false);
             kvrec_store(&f[68], 0x8002, 2, false);
             kvrec_store(&f[4], (DWORD)r.at("chp_pages"), 4, false);
             f[8] = 120;
             f[120] = 5;
             f[121] = KVWORKS_BOLD;
             f[122] = f[123] = f[124] = 0;
             f[125] = 30;
             f[127] = 1;
         }},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[2], w3, rows)) out.push_back(f);
    KvRec objs = kvworks_stream(ks89work_objects());
    const std::vector<KvDamage<KvRec>> object_rows = {
        {"object_past_end", kvdamage_le32("object_table", 0x7FFFFFF0)},
        {"object_size_past_end", kvdamage_le32("objects", 0x7FFFFFF0, 4)},
    };
    KvFixture objects_valid{"objects", WK_WIN3_ID, objs.data()};
    for (const KvFixture& f : kvdamage_fixtures(objects_valid, objs, object_rows))
        out.push_back(f);
    // A compound file without its document stream.
    out.push_back({"mn0_missing", WK_WIN4_ID, kvworks_compound(win4, "Other")});
    return out;
}

std::vector<KvFixture> ks89work_crashers() {
    return {};
}
