// The Quattro Pro for Windows filter's fixtures and their damage rows.
#include "qpw_fixtures.h"
#include <deque>

namespace {

// The damage rows' names live as long as the program.
const char* keep(const std::string& s) {
    static std::deque<std::string> names;
    names.push_back(s);
    return names.back().c_str();
}

} // namespace

KvQpw qpw_notebook(bool wide) {
    KvQpw w(0x1002);
    w.font(0).font(1).font(2 | 4);
    w.user_format(3, "TDD/MM/YYYY");
    w.style(0x00, 0, 1, wide); // 1: general
    w.style(0x12, 3, 2, wide); // 2: fixed, 2 places, right, bold
    w.style(0x32, 2, 1, wide); // 3: currency, 2 places, centred
    w.style(0x07, 0, 1, wide); // 4: the month-year date
    w.style(0x0C, 0, 1, wide); // 5: the 24-hour clock with seconds
    w.style(0x73, 1, 3, wide); // 6: the user format 3, left, italic and underlined
    w.graph("Sales").graph_end();
    w.graph("<Active Graph>").graph_end();
    w.sheet(0).sheet_name("Budget").default_width(1440);
    w.column_width(1, 2160).column_width(3, 720).extent(3, 4);
    w.label(0, 0, '\'', "Item").label(0, 1, '\'', "Pens", 2).label(0, 2, '^', "Ink");
    w.label(0, 3, '"', "Paper").label(0, 4, 0, "Total");
    w.integer(1, 0, -7).number(1, 1, 2.5, 2).number(1, 2, 1234.5, 3).blank(1, 3, 2);
    w.number(2, 0, 34816, 4).number(2, 1, 1.75, 5).formula(2, 2, 42);
    w.formula_text(3, 0, "done").number(3, 4, 36526, 6);
    w.end_sheet();
    w.sheet(1).sheet_name("Notes").extent(1, 1);
    w.label(0, 0, '"', "right").integer(1, 1, 5).end_sheet();
    w.end();
    return w;
}

KvQpw qpw_numbers(unsigned sheets, unsigned rows, unsigned cols) {
    KvQpw w(0x1002);
    w.style(0x11, 0, 0);
    for (unsigned s = 0; s < sheets; ++s) {
        w.sheet((BYTE)s).extent(cols - 1, rows - 1);
        for (unsigned c = 0; c < cols; ++c)
            for (unsigned r = 0; r < rows; ++r) w.number(c, r, s * 10000.0 + r * 10 + c + 0.5, 1);
        w.end_sheet();
    }
    w.end();
    return w;
}

KvQpw qpw_object(unsigned body) {
    KvQpw w(0x1002);
    w.sheet(0).record(907, std::vector<BYTE>(body, 0x11), "object");
    w.record(802, {0, 0}, "objectend").extent(1, 1).integer(0, 0, 1).integer(1, 1, 2);
    w.end_sheet().end();
    return w;
}

KvQpw qpw_empty_sheet() {
    KvQpw w(0x1001);
    w.sheet(0).extent(2, 1).no_cells().end_sheet().sheet(27).extent(0, 0).integer(0, 0, 9);
    w.end_sheet().end();
    return w;
}

KvQpw qpw_sheet_number_twice() {
    KvQpw w(0x1002);
    w.sheet(0).extent(2, 1).integer(0, 0, 1).integer(2, 1, 2).end_sheet();
    w.sheet(0).extent(2, 1).integer(1, 0, 3).integer(0, 1, 4).end_sheet().end();
    return w;
}

std::vector<BYTE> qpw_noise(size_t n, unsigned seed) {
    std::vector<BYTE> out(n);
    DWORD x = seed * 2654435761u + 1;
    for (BYTE& b : out) {
        x = x * 1103515245u + 12345u;
        b = (BYTE)(x >> 16);
    }
    return out;
}

std::vector<BYTE> qpw_props_difference(const std::string& title, DWORD series1_colour) {
    // The default record: the titles' text empty at offset 8 of the block at 4, series 1's
    // colour 0x00FF00 at offset 2 of its entry at 4454 + 15.
    std::vector<BYTE> d(4695, 0);
    for (size_t i = 0; i < title.size(); ++i) d[8 + i] = (BYTE)title[i];
    DWORD x = series1_colour ^ 0x00FF00;
    for (int i = 0; i < 4; ++i) d[4454 + 15 + 2 + i] = (BYTE)(x >> (8 * i));
    return d;
}

KvQpw qpw_graphs() {
    KvQpw w(0x1002);
    w.graph("Revenue").series_count(2).graph_cells(703, 0, 1, 1, 4).graph_cells(705, 1, 2, 0, 0);
    w.series_range(1, 1, 1, 4).series_legend("North").next_series();
    w.series_range(2, 1, 2, 4).series_legend("South");
    w.graph_settings(732, {5, 0});
    w.chart_properties(qpw_props_difference("Revenue by region", 0x123456)).graph_end();
    w.graph("Spread").series_range(0, 0, 2, 39).next_series().series_range(3, 10, 1, 5);
    w.graph_end();
    w.sheet(0).sheet_name("Data").extent(2, 4);
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned r = 0; r < 5; ++r) w.integer(c, r, (int)(r * 10 + c));
    w.end_sheet().end();
    return w;
}

std::vector<KvFixture> ks89qpw2_fixtures() {
    std::vector<KvFixture> out;
    KvQpw book = qpw_notebook(), object = qpw_object(10);
    out.push_back({"notebook", 1420, book.data()});
    out.push_back({"numbers", 1420, qpw_numbers(3, 150, 4).data()});
    out.push_back({"object", 1420, object.data()});
    out.push_back({"empty_sheet", 1420, qpw_empty_sheet().data()});
    // Two sheets of one number: each sheet's chunks rebuilt after the other was read must take
    // their own sheet's cells, not the index last built under that number.
    out.push_back({"sheet_number_twice", 1420, qpw_sheet_number_twice().data()});
    // Damage of the notebook's records, and a cut inside every record.
    std::vector<KvDamage<KvRec>> rows = {
        // Every 799 record's marker spoilt: the scan of the first runs to the end of the file.
        {"scan799_eof",
         [](std::vector<BYTE>& f, const KvRec&) {
             for (size_t i = 0; i + 1 < f.size(); ++i)
                 if (f[i] == '$' && f[i + 1] == 3) f[i + 1] = 4;
         }},
        {"format_unended", kvdamage_le16(book.mark("format"), 0xFFFF, 2)},
        {"last_column_300", kvdamage_le16(book.mark("extent"), 300, 4)},
        {"style_past_end", kvdamage_le16(book.mark("integer"), 0x7FF8, 8)},
        {"label_longer_than_file", kvdamage_le16(book.mark("label"), 0xFFFF, 2)},
        {"string_result_missing", kvdamage_le16(book.mark("string"), 15)},
    };
    // Cuts inside a user format, a sheet's extent and a formula's string result (the sweep cuts
    // the whole notebook at a spread of lengths besides).
    for (const char* kind : {"format", "extent", "string"}) {
        std::string m = book.mark(kind);
        rows.push_back({keep("cut_in_" + m), kvdamage_cut(m, 5)});
    }
    for (const KvFixture& f : kvdamage_fixtures(out[0], book.rec(), rows)) out.push_back(f);
    const std::vector<KvDamage<KvRec>> object_rows = {
        {"record907_chain", kvdamage_le16(object.mark("objectend"), 0x1234)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[2], object.rec(), object_rows))
        out.push_back(f);
    // The graphs' records: a code above the next free one in the stored property block (its
    // third code's bits all set), the block cut, a range record cut.
    KvQpw graphs = qpw_graphs();
    KvFixture g = {"graphs", 1420, graphs.data()};
    out.push_back(g);
    const std::vector<KvDamage<KvRec>> graph_rows = {
        {"lzw_code_past_free", kvdamage_le16(graphs.mark("props"), 0xFFFF, 6)},
        {"props_cut", kvdamage_cut(graphs.mark("props"), 9)},
        {"range_cut", kvdamage_cut(graphs.mark("range"), 7)},
    };
    for (const KvFixture& f : kvdamage_fixtures(g, graphs.rec(), graph_rows)) out.push_back(f);
    // A block coded without clears from bytes enough to fill the dictionary: its body is longer
    // than the body buffer, which takes its first 2,060 bytes.
    KvQpw full(0x1002);
    full.graph("Full").chart_properties(qpw_noise(9000, 3), false).graph_end();
    full.sheet(0).extent(0, 0).integer(0, 0, 1).end_sheet().end();
    out.push_back({"graphs_lzw_full_dictionary", 1420, full.data()});
    return out;
}

std::vector<KvFixture> ks89qpw2_crashers() {
    return {};
}
