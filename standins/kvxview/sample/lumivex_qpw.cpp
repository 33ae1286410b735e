// Writes the sample Quattro Pro for Windows notebook kvxview shows as grids: LUMIVEX.WB2, of two
// named sheets ("Orders": a bold heading row, items, counts, prices in currency, order dates in
// a user date format; "Stock": items and counts) and the graph "Orders by item". Written with
// the project's Quattro Pro writer into the directory given; the file kept in the repository is
// its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "kvqpwwriter.h"

namespace {

// Styles of 12 bytes (version 0x1002 is identified as Quattro Pro 6.0), numbered from 1: the
// heading, currency, the user date format, counts.
enum { ST_HEAD = 1, ST_CURRENCY, ST_DATE, ST_COUNT };

std::vector<BYTE> notebook() {
    KvQpw w(0x1002);
    w.font(0).font(1); // 1 plain, 2 bold
    w.user_format(1, "TDD-MON-YYYY");
    w.style(0x00, 1, 2, true).style(0x32, 3, 1, true).style(0x71, 3, 1, true);
    w.style(0x10, 3, 1, true);
    w.graph("Orders by item").graph_end();
    const struct {
        const char* item;
        int count;
        double price, date;
    } rows[] = {
        {"Lamp", 12, 24.5, 34700}, {"Shade", 40, 9.99, 34712},  {"Bulb", 250, 1.25, 34731},
        {"Cord", 7, 3.5, 34745},   {"Switch", 3, 12.75, 34760},
    };
    const char* heads[] = {"Item", "Count", "Price", "Ordered"};
    const unsigned n = sizeof rows / sizeof rows[0];
    w.sheet(0).sheet_name("Orders").default_width(1440).column_width(0, 1872);
    w.column_width(3, 1872).extent(3, n);
    // Cells column by column, as the program stores them.
    for (unsigned c = 0; c < 4; ++c) {
        w.label(c, 0, c ? '"' : '\'', heads[c], ST_HEAD);
        for (unsigned r = 0; r < n; ++r) {
            if (c == 0) w.label(0, r + 1, '\'', rows[r].item);
            if (c == 1) w.integer(1, r + 1, rows[r].count, ST_COUNT);
            if (c == 2) w.number(2, r + 1, rows[r].price, ST_CURRENCY);
            if (c == 3) w.number(3, r + 1, rows[r].date, ST_DATE);
        }
    }
    w.end_sheet();
    w.sheet(1).sheet_name("Stock").extent(1, 2);
    w.label(0, 0, '\'', "Lamp").label(0, 1, '\'', "Bulb").label(0, 2, '\'', "Cord");
    w.integer(1, 0, 30).integer(1, 1, 1200).integer(1, 2, 55).end_sheet();
    w.end();
    return w.data();
}

bool save(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return (bool)out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_qpw DIRECTORY\n");
        return 2;
    }
    if (!save(std::string(argv[1]) + "/LUMIVEX.WB2", notebook())) {
        fprintf(stderr, "lumivex_qpw: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
