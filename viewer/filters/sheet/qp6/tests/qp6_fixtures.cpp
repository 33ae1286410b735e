// The later-build Quattro Pro filter's fixtures and their damage rows.
#include "qp6_fixtures.h"

KvQpw qp6_unknown_records() {
    KvQpw w(0x1002);
    w.sheet(0).sheet_name("Odd").extent(2, 2);
    w.record(0x0123, {1, 2, 3, 4, 5, 6}, "unknown").integer(0, 0, 1).integer(0, 1, 2);
    w.record(0x0456, {9, 9}, "unknown").integer(0, 2, 3).number(1, 1, 4.5);
    w.record(0x0123, {}, "unknown").label(2, 0, '\'', "end").end_sheet().end();
    return w;
}

std::vector<KvFixture> ks89qp6_fixtures() {
    std::vector<KvFixture> out;
    KvQpw book = qpw_notebook(), object = qpw_object(10);
    out.push_back({"notebook", 1420, book.data()});
    out.push_back({"notebook_1429", 1429, qpw_notebook(true).data()});
    // Columns of 150 cells over several chunks: restarts in the middle of a column.
    out.push_back({"numbers", 1420, qpw_numbers(3, 150, 4).data()});
    out.push_back({"object", 1420, object.data()});
    out.push_back({"unknown_records", 1420, qp6_unknown_records().data()});
    out.push_back({"empty_sheet", 1420, qpw_empty_sheet().data()});
    out.push_back({"sheet_number_twice", 1420, qpw_sheet_number_twice().data()});
    std::vector<KvDamage<KvRec>> rows = {
        // A cell record whose length is below the 4 bytes of its cell head.
        {"qp6_short_record", kvdamage_le16(book.mark("integer"), 2, 2)},
        // An extent without entries: a sheet of no rows and no columns.
        {"qp6_no_rows", kvdamage_le16(book.mark("extent"), 0, 2)},
        {"last_column_300", kvdamage_le16(book.mark("extent"), 300, 4)},
        {"style_past_end", kvdamage_le16(book.mark("integer"), 0x7FF8, 8)},
        {"label_longer_than_file", kvdamage_le16(book.mark("label"), 0xFFFF, 2)},
        {"string_result_missing", kvdamage_le16(book.mark("string"), 15)},
        {"string_result_short", kvdamage_le16(book.mark("string"), 0, 2)},
        {"format_unended", kvdamage_le16(book.mark("format"), 0xFFFF, 2)},
        {"end_of_sheet_cut", kvdamage_cut(book.mark("endsheet"))},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[0], book.rec(), rows)) out.push_back(f);
    return out;
}

std::vector<KvFixture> ks89qp6_crashers() {
    return {};
}
