// Writes the sample 1-2-3 for OS/2 worksheet kvxview shows as grids: LUMIVEX.WG2, two sheets
// ("A": a heading row of centred bold labels, items, counts in a column run, prices in currency,
// shares in percent, dates; "B": a short list with a formula's text result) with column widths,
// styles and a user date picture, and a chart after the sheets. Written with the project's writer
// into the directory given; the file kept in the repository is its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "kvwg2writer.h"

namespace {

std::vector<BYTE> worksheet() {
    KvWg2 w;
    w.extent(2).record(795, {0, 0, 0, 0}, "book1");
    // Picture 1: day, month name, year.
    w.picture(1, {24, 1, 22, 1, 26});
    w.record(806, {0, 0}, "book2").record(801, {0, 0}, "book3");
    w.chart(1, std::vector<BYTE>(24, 0), 16);
    w.chart_end(true);
    w.width_book(9000).width_column(0, 0, 16000).width_column(0, 2, 11000);
    w.width_column(0, 4, 12000).width_column(1, 0, 14000);
    // Sheet A, column by column.
    const char* heads[] = {"Item", "Count", "Price", "Share", "Bought"};
    const char* items[] = {"Bolts", "Nuts", "Washers", "Screws", "Rivets", "Pins"};
    w.label(0, 0, 0, heads[0], 0, 1);
    for (unsigned r = 0; r < 6; ++r) w.label(0, 0, r + 1, items[r]);
    w.label(0, 0, 8, "Total", 0, 1);
    w.label(0, 1, 0, heads[1], 0, 1);
    std::vector<KvWg2Entry> counts(6);
    for (unsigned r = 0; r < 6; ++r) {
        counts[r].kind = 1;
        counts[r].code = (int)(r * 9 + 3) << 1;
    }
    w.run(0, 1, 1, 6, counts);
    w.formula(0, 1, 8, 153);
    w.label(0, 2, 0, heads[2], 0, 1);
    for (unsigned r = 0; r < 6; ++r) w.number(0, 2, r + 1, 2.5 + r * 11.25, 0, 2);
    w.formula(0, 2, 8, 237.75, 0, 2);
    w.label(0, 3, 0, heads[3], 0, 1);
    for (unsigned r = 0; r < 6; ++r) w.number(0, 3, r + 1, 0.05 * (r + 1), 0, 3);
    w.label(0, 4, 0, heads[4], 0, 1);
    for (unsigned r = 0; r < 6; ++r) w.number(0, 4, r + 1, 34700 + r * 31, 0, r % 2 ? 4 : 5);
    // Sheet B.
    w.label(1, 0, 0, "Note", 0, 1).label(1, 0, 1, "Checked by").label(1, 0, 2, "Status");
    w.label(1, 1, 0, "Value", 0, 1).label(1, 1, 1, "R. Lumen");
    w.formula_text(1, 1, 2, "complete");
    std::vector<KvWg2Style> s(6);
    s[1].label_align = 2;
    s[1].attr = 0x20;
    s[2].format = 303;
    s[3].format = 401;
    s[4].format = 601;
    s[5].format = 65533;
    s[5].picture = 1;
    w.styles(0, s);
    w.eof();
    return w.data();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_wg2 DIRECTORY\n");
        return 2;
    }
    std::string path = std::string(argv[1]) + "/LUMIVEX.WG2";
    std::vector<BYTE> bytes = worksheet();
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    if (!f) {
        fprintf(stderr, "lumivex_wg2: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
