// The Word 6/7 filter's fixtures: documents from the writer and damaged copies made at the
// writer's named offsets.
#include "w6_fixtures.h"
#include <kvdamage.h>
#include <kvwmf.h>

KvW6Doc w6_memo() {
    return kvw6_document(kvtextdoc_sample());
}

// The memo's text cut into pieces stored in reverse order, every third with a bold modifier
// (sprm 85 in the modifier word) and one with a property group of italics.
KvW6Doc w6_complex(int pieces) {
    KvW6Doc d = kvw6_document(kvtextdoc_long(12));
    d.pieces = pieces;
    d.groups = {kvw6_sprm_b(86, 1), kvw6_sprm_b(87, 1)};
    for (int i = 0; i < pieces; ++i)
        d.prms.push_back(i % 7 == 3    ? (WORD)(85 << 1 | 1 << 8)
                         : i % 11 == 5 ? (WORD)(1 << 1 | 1)
                                       : 0);
    return d;
}

// A sheet of count paragraph styles, each based on the one before it, style k setting size
// 16 + k and bold on every fifth, off on the others; one paragraph per style, then the first style
// again.
KvW6Doc w6_styles(int count) {
    KvW6Doc d;
    d.styles.clear();
    for (int k = 0; k < count; ++k) {
        KvW6Style s;
        s.name = "Style " + std::to_string(k);
        s.base = k == 0 ? 4095 : (WORD)(k - 1);
        s.chpx = kvw6_sprm_w(99, (WORD)(16 + k));
        s.chpx = kvw6_cat({s.chpx, kvw6_sprm_b(85, k % 5 == 4 ? 1 : 0)});
        s.papx = kvw6_sprm_w(21, (WORD)(10 * k));
        d.styles.push_back(s);
    }
    for (int k = 0; k < count; ++k) {
        KvW6Para p;
        p.istd = (WORD)k;
        p.runs.push_back({"Paragraph in style " + std::to_string(k) + "\r", {}});
        d.paras.push_back(p);
    }
    for (int k = 0; k < count; k += 7) {
        KvW6Para p;
        p.istd = (WORD)k;
        p.runs.push_back({"Again style " + std::to_string(k) + "\r", {}});
        d.paras.push_back(p);
    }
    return d;
}

// Fields: a SYMBOL field with a font name, one without, a page number field with its result,
// and a tab in a result.
KvW6Doc w6_fields() {
    KvW6Doc d;
    KvBytes special = kvw6_sprm_b(117, 1);
    KvW6Para p;
    p.runs = {{"Symbol ", {}},   {"\x13", special}, {"SYMBOL 183 \\f \"Wingdings\"", {}},
              {"\x15", special}, {" and ", {}},     {"\x13", special},
              {"SYMBOL 97", {}}, {"\x15", special}, {" zero ", {}},
              {"\x13", special}, {"SYMBOL 0", {}},  {"\x15", special},
              {" page ", {}},    {"\x13", special}, {" PAGE ", {}},
              {"\x14", special}, {"7\t", {}},       {"\x15", special},
              {".\r", {}}};
    d.paras.push_back(p);
    return d;
}

// An embedded metafile picture between two words.
KvW6Doc w6_picture() {
    KvW6Doc d;
    KvWmf m;
    m.brush(0, 0x0000FF).select(0).rec(0x041B, {900, 1800, 100, 100});
    d.pictures.push_back(kvw6_picture(8, 2880, 1440, 500, 1000, m.bytes()));
    KvBytes pic = kvw6_cat({kvw6_sprm_b(117, 1)});
    KvRec loc;
    loc.u8(68).u8(4).le32(kvw6_picture_at(d, 0));
    pic = kvw6_cat({pic, loc.data()});
    KvW6Para p;
    p.runs = {{"Before ", {}}, {"\x01", pic}, {" after\r", {}}};
    d.paras.push_back(p);
    return d;
}

// An object of the "ObjectPool" between two words: its storage "_000001234" holds the sizes
// (character 3 "PIC") and a metafile (character 3 "META").
KvBytes w6_ole_file() {
    KvW6Doc d;
    KvRec loc;
    loc.u8(68).u8(4).le32(1234);
    KvBytes chpx = kvw6_cat({kvw6_sprm_b(117, 1), kvw6_sprm_b(75, 1), loc.data()});
    d.paras.push_back({{{"Object ", {}}, {"\x01", chpx}, {" here\r", {}}}, 0, {}});
    KvRec pic;
    pic.pad(20).le16(2000).le16(1000).pad_to(44).le16(1000).le16(500).pad_to(76);
    KvWmf m;
    m.brush(0, 0x00FF00).select(0).rec(0x041B, {900, 1800, 100, 100});
    KvCfbNode pic_s{"\x03PIC", false, pic.data()};
    KvCfbNode meta{"\x03META", false, m.bytes()};
    KvCfbNode obj{"_000001234", true, {}, {pic_s, meta}};
    KvCfbNode pool{"ObjectPool", true, {}, {obj}};
    return kvw6_compound(kvw6_stream(d).data(), {pool});
}

KvW6Doc w6_notes(int pieces) {
    KvW6Doc d = w6_memo();
    d.pieces = pieces;
    d.footnotes = {"First note.\r", "Second\tnote.\r"};
    d.headers = {"Header \x13 PAGE \x14"
                 "7\x15 of the memo\r",
                 "Footer line\r"};
    d.annotations = {"An annotation.\r"};
    return d;
}

std::vector<KvFixture> ks89w6_fixtures() {
    std::vector<KvFixture> out;
    KvRec memo = kvw6_stream(w6_memo());
    out.push_back({"memo_plain", W6_WORD6_ID, memo.data()});
    out.push_back({"memo", W6_WORD6_ID, kvw6_compound(memo.data())});
    out.push_back({"long", W6_WORD7_ID,
                   kvw6_compound(kvw6_stream(kvw6_document(kvtextdoc_long(150))).data())});
    KvRec complex = kvw6_stream(w6_complex(70));
    out.push_back({"complex", W6_WORD6_ID, complex.data()});
    KvRec styles = kvw6_stream(w6_styles(50));
    out.push_back({"styles", W6_WORDPAD_ID, styles.data()});
    out.push_back({"fields", W6_WORD6_ID, kvw6_stream(w6_fields()).data()});
    out.push_back({"picture", W6_WORD6_ID, kvw6_compound(kvw6_stream(w6_picture()).data())});
    out.push_back({"ole_object", W6_WORD6_ID, w6_ole_file()});
    KvRec notes = kvw6_stream(w6_notes(0));
    out.push_back({"notes", W6_WORD6_ID, kvw6_compound(notes.data())});
    KvRec notes_complex = kvw6_stream(w6_notes(5));
    out.push_back({"notes_complex", W6_WORD6_ID, notes_complex.data()});
    // Damaged copies.
    const std::vector<KvDamage<KvRec>> memo_rows = {
        {"runs_past_page", kvdamage_u8("chp_pages", 255, 511)},
        {"nfib_100", kvdamage_le16("fib", 100, 2)},
        {"cut_in_text", kvdamage_cut("text", 40)},
        {"cut_in_pages", kvdamage_cut("pap_pages", 100)},
        {"bin_table_huge", kvdamage_le32("fib", 0x7FFFFFF0, 188)},
        {"style_count_huge", kvdamage_le16("stsh", 0xFFFF, 2)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[0], memo, memo_rows)) out.push_back(f);
    const std::vector<KvDamage<KvRec>> complex_rows = {
        {"piece_positions_decreasing", kvdamage_le32("plcpcd", 5, 12)},
        {"clx_group_past_end", kvdamage_le16("clx", 0xFFF0, 1)},
        {"piece_count_huge", kvdamage_le32("plcpcd", 0xFFFFFFF0, -4)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[3], complex, complex_rows)) out.push_back(f);
    // Stories whose lengths or entry positions pass the text.
    const std::vector<KvDamage<KvRec>> notes_rows = {
        {"story_length_past_text", kvdamage_le32("fib", 0x7FFFFFF0, 56)},
        {"story_lengths_wrap", kvdamage_le32("fib", 0xFFFFFFF0, 60)},
        {"note_position_past_story", kvdamage_le32("plc_ftn", 0xFFFFFFF0, 4)},
        {"note_positions_decreasing", kvdamage_le32("plc_hdd", 0, 4)},
        {"note_table_past_end", kvdamage_le32("fib", 0x7FFFFFF0, 176)},
    };
    const KvFixture notes_plain{"notes_plain", W6_WORD6_ID, notes.data()};
    for (const KvFixture& f : kvdamage_fixtures(notes_plain, notes, notes_rows)) out.push_back(f);
    const std::vector<KvDamage<KvRec>> notes_complex_rows = {
        {"story_piece_past_stream", kvdamage_le32("plcpcd", 0x7FFFFFF0, 4 * 7 + 8 * 5 + 2)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[9], notes_complex, notes_complex_rows))
        out.push_back(f);
    // A base chain that comes back to itself: style 0 based on the last.
    KvW6Doc cycle = w6_styles(6);
    cycle.styles[0].base = 5;
    out.push_back({"style_base_cycle", W6_WORD6_ID, kvw6_stream(cycle).data()});
    // A row definition that announces 255 cells and gives three.
    KvW6Doc cells;
    for (int i = 0; i < 3; ++i) cells.paras.push_back({{{"c\x07", {}}}, 0, kvw6_sprm_b(24, 1)});
    KvBytes row = kvw6_row(0, {1000, 2000, 3000});
    row[3] = 255;
    cells.paras.push_back(
        {{{"\x07", {}}}, 0, kvw6_cat({kvw6_sprm_b(24, 1), kvw6_sprm_b(25, 1), row})});
    cells.paras.push_back({{{"after\r", {}}}, 0, {}});
    out.push_back({"cell_count_255", W6_WORD6_ID, kvw6_stream(cells).data()});
    // A compound file without its document stream.
    KvCfbNode other;
    other.name = "Other";
    other.data = memo.data();
    std::vector<KvCfbNode> top = {other};
    KvCfbOptions opt;
    kvcfb_clsid("{00020900-0000-0000-C000-000000000046}", opt.root_clsid);
    out.push_back({"missing_worddocument", W6_WORD6_ID, kvcfb_write(top, opt)});
    return out;
}

std::vector<KvFixture> ks89w6_crashers() {
    return {};
}
