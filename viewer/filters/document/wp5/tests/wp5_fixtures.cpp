// The WordPerfect 5 filter's fixtures: valid documents from the writer and damaged copies made at
// the writer's named offsets.
#include "wp5_fixtures.h"
#include <kvdamage.h>

// The counts here must agree, in order, with k_numbers in wp5_tests.cpp and wp5_doc_tests.cpp.
// Those tests find a character by its position alone, so a changed count or order shifts every
// later entry.
KvBytes wp5_every_character_body() {
    static const struct {
        int set, count;
    } k_sets[] = {{1, 240}, {3, 30}, {4, 79}, {6, 40}, {8, 210}, {10, 66}};
    KvBytes b;
    for (const auto& s : k_sets) {
        for (int n = 0; n < s.count; ++n) {
            KvBytes c = kvwp5_ext(s.set, n);
            b.insert(b.end(), c.begin(), c.end());
            // The blank is written even when a number has no equivalent, so utf8_pieces still
            // yields one piece, perhaps empty, for each number and the two readers stay in step.
            b.push_back(' ');
        }
        // The hard return ends the set's paragraph, and decoded() starts its next set at that
        // break; utf8_pieces drops it, so it adds no piece.
        b.push_back(0x0A);
    }
    return b;
}

KvBytes wp5_two_tabsets_body() {
    KvBytes b = kvwp5_tabset({1440, 2880}, 1440);
    // The restart check asserts at least three chunks for this fixture, so fewer or shorter
    // paragraphs could fail it.
    for (int i = 0; i < 120; ++i) {
        KvBytes p = kvwp5_text("first\tsecond\tparagraph " + std::to_string(i) +
                               " under the first tab set, long enough to fill the chunks\n");
        b.insert(b.end(), p.begin(), p.end());
    }
    KvBytes t = kvwp5_tabset({3600}, 1440);
    b.insert(b.end(), t.begin(), t.end());
    KvBytes p = kvwp5_text("after\tthe second set\n");
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

KvBytes wp5_columns_body() {
    // Edges are in WordPerfect units, 1200 to 1440 twips: the first column, 1200 to 3400, runs
    // from 1440 to 4080 twips.
    KvBytes b = kvwp5_cat({kvwp5_columns_def(3, false, {{1200, 3400}, {3800, 6000}, {6400, 9000}}),
                           kvwp5_columns_on()});
    for (int i = 0; i < 150; ++i) {
        KvBytes p = kvwp5_text("column paragraph " + std::to_string(i) +
                               ", long enough that a few of them fill a chunk of the text\n");
        b.insert(b.end(), p.begin(), p.end());
        // A hard return with a soft page follows paragraphs 6, 13 and so on to 146. These 21 moves
        // through three newspaper columns end back in the first, where the last three paragraphs
        // stand.
        if (i % 7 == 6) b.push_back(0x8C);
    }
    KvBytes off = kvwp5_cat({kvwp5_columns_off(), kvwp5_text("after the columns\n")});
    b.insert(b.end(), off.begin(), off.end());
    return b;
}

KvRec wp5_boxes_file() {
    KvWp5Prefix p;
    p.fonts = {"Times Roman"};
    // The sizes fix where the data lie: BoxesAndLines expects the first graphic 10 bytes into the
    // packet and the second at 10 + 40 = 50. The second is told from the first by its length of
    // 24.
    p.graphics = {KvBytes(40, 0xAB), KvBytes(24, 0xCD)};
    // Boxes are matched to these entries by number, not by wording: "TEXT 12" finds "Graph 12 of
    // 3" and becomes kind 3, while "User Box 2" and "Figure 7" find nothing and stay kind 1.
    p.box_names = {{"FIGURE 1", KvBytes(8, 0x11)}, {"Graph 12 of 3", KvBytes(5, 0x22)}};
    KvWp5Box figure;
    figure.graphic = 1;
    KvWp5Box user;
    user.sub = 3;
    user.name = "User Box 2";
    user.width = 1440;
    user.height = 720;
    // The scales are percentages: the width shown is 1440 x 50% = 720 and the height 720 x 200% =
    // 1440. Unequal scales reveal swapped axes.
    user.hscale = 50;
    user.vscale = 200;
    user.graphic = 0;
    KvWp5Box text;
    text.content = 2;
    text.name = "TEXT 12";
    KvWp5Box missing;
    missing.name = "Figure 7";
    missing.graphic = 9;
    // The copy keeps a graphic the file does hold, so only the subfunction stops this box from
    // being shown.
    KvWp5Box table_box = figure;
    table_box.sub = 1;
    // The options codes come before the boxes that take their borders from them. The lines' shades
    // are percentages, traced as 127 for 50 and 255 for 100.
    return kvwp5_file(
        p, kvwp5_cat({kvwp5_text("Boxes\n"), kvwp5_box_options(5, 0x1111),
                      kvwp5_box_options(8, 0x4321), kvwp5_box(figure), kvwp5_box(user),
                      kvwp5_box(text), kvwp5_box(missing), kvwp5_box(table_box),
                      kvwp5_line(false, 1440, 2880, 7200, 24, 50),
                      kvwp5_line(true, 720, 1440, 2880, 12, 100), kvwp5_text("after\n")}));
}

namespace {

// Only the bytes are kept; the named offsets stay in the KvRec, which is why records to be damaged
// are held in variables.
KvFixture fixture(const std::string& name, const KvRec& r) {
    return {name, WP5_ID, r.data()};
}

} // namespace

std::vector<KvFixture> ks89wp5_fixtures() {
    std::vector<KvFixture> out;
    KvRec sample = kvwp5_document(kvtextdoc_sample());
    out.push_back(fixture("sample", sample));
    out.push_back(fixture("long", kvwp5_document(kvtextdoc_long(160))));
    KvWp5Prefix fonts;
    fonts.fonts = {"Helvetica (Scalable) 12pt", "Times Roman"};
    out.push_back(fixture("every_character", kvwp5_file(fonts, wp5_every_character_body())));
    out.push_back(fixture("two_tabsets", kvwp5_file(fonts, wp5_two_tabsets_body())));
    KvWp5Prefix initial = fonts;
    initial.initial = kvwp5_cat({kvwp5_attr(12, true), kvwp5_text("\n")});
    out.push_back(
        fixture("initial_codes", kvwp5_file(initial, kvwp5_text("Bold from the start\n"))));
    out.push_back(fixture("columns", kvwp5_file(fonts, wp5_columns_body())));
    out.push_back(fixture("no_prefix", kvwp5_file({}, kvwp5_text("Only text.\n"))));
    // Damaged copies.
    const std::vector<KvDamage<KvRec>> rows = {
        {"index_loop", kvdamage_le32("next_block", 16)},
        {"descriptor_remainder", kvdamage_le32("descriptors_len", 86 * 2 + 40)},
        {"pool_name_outside", kvdamage_le16("descriptors", 0xFFF0, 18)},
        {"zero_size_function", kvdamage_le16("body", 0, 2)},
        {"huge_length", kvdamage_le16("body", 0xFFFF, 2)},
        {"wrong_closing_code", kvdamage_u8("body", 0xC4, 2)},
        {"cut_in_body", kvdamage_cut("body", 40)},
        {"cut_in_prefix", kvdamage_cut("index", 20)},
        {"encrypted", kvdamage_le16("encryption", 0x55AA)},
    };
    // out[0] must remain the plain sample, since the copies are made from it and tests look them
    // up as "sample_" plus the row's name.
    for (const KvFixture& f : kvdamage_fixtures(out[0], sample, rows)) out.push_back(f);
    KvRec boxes = wp5_boxes_file();
    out.push_back(fixture("boxes", boxes));
    const std::vector<KvDamage<KvRec>> box_rows = {
        {"huge_graphic_count", kvdamage_le16("graphics", 0xFFFF)},
        {"huge_graphic_size", kvdamage_le32("graphic_sizes", 0xFFFFFFF0)},
        {"huge_box_name_count", kvdamage_le16("box_name_count", 0xFFFF)},
        {"huge_box_name_length", kvdamage_le16("box_name_count", 0xFFF0, 2)},
        {"huge_box_data_length", kvdamage_le32("box_name_count", 0xFFFFFFF0, 12)},
        {"cut_in_box_names", kvdamage_cut("box_name_count", 6)},
    };
    // out.back() must still be the boxes fixture here, so nothing may be added between;
    // BoxesAndLines picks the copies by the prefix "boxes_".
    for (const KvFixture& f : kvdamage_fixtures(out.back(), boxes, box_rows)) out.push_back(f);
    // A table definition of far more columns than a row keeps.
    KvBytes def = kvwp5_table_def({1440, 1440});
    // Low byte first, the two bytes make 0xEA60, or 60000 columns, though only two widths follow.
    def[6] = 0x60;
    def[7] = 0xEA;
    out.push_back(fixture(
        "huge_cell_count",
        kvwp5_file(fonts,
                   kvwp5_cat({def, kvwp5_cell(0), kvwp5_text("a"), kvwp5_cell(200), kvwp5_text("b"),
                              kvwp5_row(), kvwp5_table_end(), kvwp5_text("after\n")}))));
    KvBytes note = kvwp5_var(0xD9, 2, {0, 1});
    out.push_back(
        fixture("short_subdocument", kvwp5_file(fonts, kvwp5_cat({note, kvwp5_text("after\n")}))));
    return out;
}

std::vector<KvFixture> ks89wp5_crashers() {
    return {};
}
