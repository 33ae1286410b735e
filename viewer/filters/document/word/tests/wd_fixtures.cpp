// The Word for Windows 1/2 and Macintosh Word filter's fixtures: documents from the writer and
// damaged copies made at the writer's named offsets.
#include "wd_fixtures.h"
#include <kvdamage.h>

WORD wd_id(KvWordFamily f) {
    static const WORD k_ids[] = {WD_WIN1_ID, WD_WIN2_ID, WD_MAC4_ID, WD_MAC5_ID};
    return k_ids[f];
}

KvWordDoc wd_memo(KvWordFamily f) {
    return kvword_document(kvtextdoc_sample(), f);
}

// The long document cut into pieces stored in reverse order; every seventh piece bold through
// its modifier word (code 60, operand 1), every eleventh italic through a property group.
KvWordDoc wd_complex(int pieces) {
    KvWordDoc d = kvword_document(kvtextdoc_long(12), KVWORD_WIN2);
    d.pieces = pieces;
    d.groups = {kvword_sprm_b(61, 1), kvword_sprm_b(66, 1)};
    for (int i = 0; i < pieces; ++i)
        d.prms.push_back(i % 7 == 3    ? (WORD)(60 << 1 | 1 << 8)
                         : i % 11 == 5 ? (WORD)(0 << 1 | 1)
                                       : 0);
    return d;
}

// Fields marked special (image byte 7): SYMBOL with a font in quotes, without one, a page field
// with its result, and a field that spans two paragraphs.
KvWordDoc wd_fields() {
    KvWordDoc d;
    KvBytes special = {0, 0, 0, 0, 0, 0, 0, 0x08};
    KvWordPara p;
    p.runs = {{"Symbol ", {}},   {"\x13", special}, {"SYMBOL 183 \\f \"Symbol\"", {}},
              {"\x15", special}, {" and ", {}},     {"\x13", special},
              {"SYMBOL 97", {}}, {"\x15", special}, {" page ", {}},
              {"\x13", special}, {" PAGE ", {}},    {"\x14", special},
              {"7", {}},         {"\x15", special}, {".\r", {}}};
    d.paras.push_back(p);
    KvWordPara q;
    q.runs = {
        {"Across ", {}}, {"\x13", special}, {" REF a ", {}}, {"\x14", special}, {"first\r", {}}};
    d.paras.push_back(q);
    KvWordPara r;
    r.runs = {{"second", {}}, {"\x15", special}, {" end", {}}, {"\x15", special}, {"\r", {}}};
    d.paras.push_back(r);
    return d;
}

// A sheet of count styles, each based on the one before it, style k setting size 16 + k and
// bold on every fifth; one paragraph per style.
KvWordDoc wd_styles(int count) {
    KvWordDoc d;
    d.styles.clear();
    for (int k = 0; k < count; ++k) {
        KvWordStyle s;
        s.stc = (BYTE)k;
        s.base = k == 0 ? 222 : (BYTE)(k - 1);
        s.name = "Style " + std::to_string(k);
        s.chp = kvword_chp(KVWORD_WIN2, k % 5 == 4 ? 0x01 : 0, 0, (BYTE)(16 + k));
        s.pap = kvword_sprm_w(KVWORD_WIN2, 21, (WORD)(10 * k));
        d.styles.push_back(s);
    }
    for (int k = 0; k < count; ++k) {
        KvWordPara p;
        p.stc = (BYTE)k;
        p.runs.push_back({"Paragraph in style " + std::to_string(k) + "\r", {}});
        d.paras.push_back(p);
    }
    return d;
}

KvBytes wd_cell_op(KvWordFamily f, BYTE code, BYTE a, BYTE b, int which, int word) {
    KvBytes out = {code, a, b};
    if (which >= 0) out.push_back((BYTE)which);
    if (word >= 0) {
        KvBytes w = kvword_sprm_w(f, 0, (WORD)word);
        out.insert(out.end(), w.begin() + 1, w.end());
    }
    return out;
}

KvWordDoc wd_cell_table(KvWordFamily f, int rows) {
    KvWordDoc d;
    d.family = f;
    d.paras.push_back({{{"Before the table\r", {}}}});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 4; ++c)
            d.paras.push_back(
                {{{"r" + std::to_string(r) + "c" + std::to_string(c) + "\x07", {}}},
                 0,
                 kvword_sprm_b(24, 1)});
        KvBytes cells;
        switch (r % 6) {
        case 0: cells = wd_cell_op(f, 157, 0, 4, 0x0F, 1); break;
        case 1: cells = wd_cell_op(f, 161, 1, 3); break;
        case 2: cells = wd_cell_op(f, 158, 2, 1, -1, 360); break;
        case 3: cells = wd_cell_op(f, 160, 0, 2, -1, 500 + r); break;
        case 4: cells = kvword_cat({wd_cell_op(f, 161, 0, 4), wd_cell_op(f, 162, 2, 4)}); break;
        default: cells = wd_cell_op(f, 159, 3, 4); break;
        }
        d.paras.push_back({{{"\x07", {}}},
                           0,
                           kvword_cat({kvword_sprm_b(24, 1), kvword_sprm_b(25, 1),
                                       kvword_row(f, {0, 1200, 2400, 3600, 4800}), cells})});
    }
    d.paras.push_back({{{"After the table\r", {}}}});
    return d;
}

std::vector<KvFixture> ks89word_fixtures() {
    std::vector<KvFixture> out;
    KvRec win2 = kvword_file(wd_memo(KVWORD_WIN2));
    out.push_back({"winword2_memo", WD_WIN2_ID, win2.data()});
    out.push_back({"winword1_memo", WD_WIN1_ID, kvword_file(wd_memo(KVWORD_WIN1)).data()});
    out.push_back({"macword5_memo", WD_MAC5_ID, kvword_file(wd_memo(KVWORD_MAC5)).data()});
    KvWordDoc mac4 = wd_memo(KVWORD_MAC4);
    mac4.mac_header = true;
    KvRec mac4_rec = kvword_file(mac4);
    out.push_back({"macword4_header", WD_MAC4_ID, mac4_rec.data()});
    out.push_back({"long", WD_WIN2_ID,
                   kvword_file(kvword_document(kvtextdoc_long(150), KVWORD_WIN2)).data()});
    KvRec complex = kvword_file(wd_complex(70));
    out.push_back({"complex", WD_WIN2_ID, complex.data()});
    out.push_back({"fields", WD_WIN2_ID, kvword_file(wd_fields()).data()});
    out.push_back({"styles", WD_WIN2B_ID, kvword_file(wd_styles(40)).data()});
    // Damaged copies.
    const std::vector<KvDamage<KvRec>> memo_rows = {
        {"runs_past_page", kvdamage_u8("chp_pages", 255, 511)},
        {"nfib_100", kvdamage_le16("fib", 100, 2)},
        {"cut_in_text", kvdamage_cut("text", 40)},
        {"cut_in_pages", kvdamage_cut("pap_pages", 100)},
        {"run_table_huge", kvdamage_le16("fib", 0xFFFF, 0xA4)},
        {"style_count_huge", kvdamage_le16("stsh_bases", 0xFFFF, -2)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[0], win2, memo_rows)) out.push_back(f);
    const std::vector<KvDamage<KvRec>> complex_rows = {
        {"piece_positions_decreasing", kvdamage_le32("plc", 5, 12)},
        {"piece_area_bad_type", kvdamage_u8("pieces", 9)},
        {"piece_count_huge", kvdamage_le16("plc", 0xFFF0, -2)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[5], complex, complex_rows)) out.push_back(f);
    const std::vector<KvDamage<KvRec>> mac_rows = {
        {"mac_runs_past_page", kvdamage_u8("chp_pages", 255, 511)},
        {"mac_fonts_huge", kvdamage_be16("fonts", 0xFFFF)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[3], mac4_rec, mac_rows)) out.push_back(f);
    // A base chain that comes back to itself: style 0 based on the last.
    KvWordDoc cycle = wd_styles(6);
    cycle.styles[0].base = 5;
    out.push_back({"style_base_cycle", WD_WIN2_ID, kvword_file(cycle).data()});
    // Tables across chunks whose rows are shaped by cell modifiers, in both byte orders.
    out.push_back({"table_cells", WD_WIN2_ID, kvword_file(wd_cell_table(KVWORD_WIN2, 250)).data()});
    out.push_back(
        {"mac_table_cells", WD_MAC5_ID, kvword_file(wd_cell_table(KVWORD_MAC5, 250)).data()});
    return out;
}

std::vector<KvFixture> ks89word_crashers() {
    // The text starts at 0xFFFFFFFF: the reader must still be placed there (a rebuilt chunk read
    // nothing where the first build read on from wherever the reader stood).
    static const char k_text_start_at_ffffffff[] =
        "dba52d00000000000000000000ffffffffffffffffffffffffffffffffffffffffffffffffff00000000000000000000"
        "0080010000ad02000000000000000000000000000000000000000000002d010000000000000000000000000000000000"
        "000000040000000000000000000000000000000000000014080000150000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000800000a000a"
        "0800000a00000000000000290800002a0000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000530800004c0000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000060000001800000006000200180000000600000018000000060000001800000006000000180001000600"
        "000018000000060200001800000006000000180000000601000018000000060000001800000006010100200000208001"
        "00008f010000bc010000cd010000e10100004a020000670200006d020000740200007a0200007b020000810200008502"
        "000087020000880200008d020000930200009502000096020000ad020000fdfbf4f2eeeceae8e6d1cfcdcbb6b4b2b09b"
        "9900";
    return {{"text_start_at_ffffffff", WD_WIN2_ID, kvfixture_hex(k_text_start_at_ffffffff)}};
}
