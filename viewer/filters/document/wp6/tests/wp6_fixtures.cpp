// The WordPerfect 6 filter's fixtures: valid documents from the writer and damaged copies made at
// the writer's named offsets.
#include "wp6_fixtures.h"
#include <kvdamage.h>
#include <string>

std::vector<KvFixture> ks89wp6_fixtures() {
    std::vector<KvFixture> out;
    KvRec sample = kvwp6_document(kvtextdoc_sample());
    out.push_back({"sample", WP6_ID, sample.data()});
    out.push_back({"long", WP6_ID, kvwp6_document(kvtextdoc_long(150)).data()});
    KvWp6Prefix p;
    p.fonts = {"Times New Roman Bold", "Helvetica Narrow"};
    p.u_fonts = {"Arial Black Italic"};
    KvBytes body = kvwp6_text("Fonts ");
    KvBytes f = kvwp6_font(kvwp6_u_entry(p));
    body.insert(body.end(), f.begin(), f.end());
    KvBytes t = kvwp6_text("in the U font\nand a hard page");
    body.insert(body.end(), t.begin(), t.end());
    body.push_back(0xC7);
    KvBytes after = kvwp6_text("after the page\n");
    body.insert(body.end(), after.begin(), after.end());
    out.push_back({"fonts", WP6_ID, kvwp6_file(p, body).data()});
    // A paragraph longer than a chunk, then a function too short for its frame: the read bails
    // out after the first chunk is whole, and a rebuild of that chunk keeps it as the first
    // building did.
    KvBytes long_then_bad = kvwp6_text(std::string(6000, 'w'));
    for (BYTE b : {0xD4, 0x00, 0x02, 0x00}) long_then_bad.push_back(b);
    out.push_back({"bail_after_full_chunk", WP6_ID, kvwp6_file(KvWp6Prefix{}, long_then_bad).data()});
    // A table with spans across both ways, then a table of many rows that runs across chunks.
    KvBytes spans = kvwp6_cat({kvwp6_text("Before\n"), kvwp6_table_def(0, 0, {1440, 1440, 2880}),
                               kvwp6_row(2, 1), kvwp6_text("wide"), kvwp6_cell(1, 2),
                               kvwp6_text("tall"), kvwp6_row(), kvwp6_text("left"),
                               kvwp6_cell(), kvwp6_text("mid"), kvwp6_table_off(),
                               kvwp6_text("After\n")});
    KvRec spans_file = kvwp6_file(KvWp6Prefix{}, spans);
    out.push_back({"table_spans", WP6_ID, spans_file.data()});
    std::vector<std::vector<std::string>> many;
    for (int i = 0; i < 400; ++i)
        many.push_back({"row " + std::to_string(i), "cell text of the second column", "third"});
    out.push_back({"table_long", WP6_ID,
                   kvwp6_file(KvWp6Prefix{}, kvwp6_cat({kvwp6_table(many, {2000, 3000, 2000}),
                                                        kvwp6_text("the end\n")}))
                       .data()});
    // More columns than the cell records hold.
    std::vector<std::string> wide_row;
    for (int i = 0; i < 40; ++i) wide_row.push_back("c" + std::to_string(i));
    out.push_back({"table_many_columns", WP6_ID,
                   kvwp6_file(KvWp6Prefix{},
                              kvwp6_table({wide_row}, std::vector<int>(40, 200)))
                       .data()});
    const std::vector<KvDamage<KvRec>> rows = {
        {"zero_size_function", kvdamage_le16("body", 3, 2)},
        {"index_count_zero", kvdamage_le16("index_count", 0)},
        {"index_count_huge", kvdamage_le16("index_count", 0xFFFF)},
        {"cut_in_body", kvdamage_cut("body", 30)},
        {"cut_in_index", kvdamage_cut("entries", 20)},
        {"encrypted", kvdamage_le16("encryption", 1)},
    };
    for (const KvFixture& x : kvdamage_fixtures(out[0], sample, rows)) out.push_back(x);
    // The table's functions cut at each of their bytes' runs and with sizes smaller than a frame.
    const std::vector<KvDamage<KvRec>> table_rows = {
        {"table_cut", kvdamage_cut("body", 60)},
        // The file ends inside the first cell: the open table is ended before the document.
        {"table_cut_in_cell", kvdamage_cut("body", 80)},
        // The first row code's size word: smaller than a frame, and past the file.
        {"table_row_size_small", kvdamage_le16("body", 4, 62)},
        {"table_row_size_huge", kvdamage_le16("body", 0xFFFF, 62)},
    };
    KvFixture spans_fixture{"table_spans", WP6_ID, spans_file.data()};
    for (const KvFixture& x : kvdamage_fixtures(spans_fixture, spans_file, table_rows))
        out.push_back(x);
    return out;
}

std::vector<KvFixture> ks89wp6_crashers() {
    return {};
}
