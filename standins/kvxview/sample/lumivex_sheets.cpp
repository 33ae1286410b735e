// Writes the sample workbook and table kvxview shows as grids: LUMIVEX.XLS, a BIFF5 workbook in a
// compound file with Excel's class id in its root entry, of two sheets ("Prices": texts, a bold
// heading row, whole numbers, currency, percent, scientific, fixed, true and false; "Dates":
// dates, times and dates with times down 60 rows), and LUMIVEX.DBF, a dBASE III table of
// character, numeric, date, logical and memo fields. Written with the project's BIFF and dBASE
// writers into the directory given; the files kept in the repository are its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "dbs_fixtures.h"
#include "kvbiff.h"

namespace {

// The XF records of the workbook, by what their cells show.
enum {
    XF_GENERAL,
    XF_BOLD,
    XF_CURRENCY,
    XF_PERCENT,
    XF_SCIENTIFIC,
    XF_FIXED,
    XF_DATE,
    XF_TIME,
    XF_DATETIME
};

std::vector<BYTE> workbook() {
    KvBiff b(5);
    b.bof(0x0005).datemode(false).font(0).font(1);
    // font, built-in format, alignment (0 general, 2 centre, 3 right)
    b.xf(0, 0, 0).xf(1, 0, 2).xf(0, 7, 3).xf(0, 10, 3).xf(0, 11, 3).xf(0, 2, 3).xf(0, 14, 0);
    b.xf(0, 21, 0).xf(0, 22, 0);
    b.boundsheet("Prices").boundsheet("Dates").eof();

    const struct {
        const char* item;
        LONG count;
        double price, share, weight, fixed;
        bool stocked;
    } rows[] = {
        {"Lamp", 12, 24.5, 0.125, 1.5e3, 3.14159, true},
        {"Shade", 40, 9.99, 0.4, 2.25e-2, 2.675, false},
        {"Bulb", 250, 1.25, 0.0525, 6.02e23, 1.005, true},
        {"Cord", 7, 3.5, 0.9, 7.5, 0.1, true},
        {"Switch", 0, 1234567.89, 1.0, 1e-9, -42.5, false},
    };
    const char* heads[] = {"Item", "Count", "Price", "Share", "Weight", "Fixed", "In stock"};
    b.sheet(0).bof().defcolwidth(10).colinfo(0, 0, 14 * 256).colinfo(2, 2, 14 * 256);
    b.dimensions(0, 1 + (unsigned)(sizeof rows / sizeof rows[0]) + 1, 0, 7);
    for (unsigned c = 0; c < 7; ++c) b.label(0, c, XF_BOLD, heads[c]);
    unsigned r = 1;
    for (const auto& row : rows) {
        b.label(r, 0, XF_GENERAL, row.item).rk(r, 1, XF_GENERAL, kvbiff_rk_int(row.count));
        b.number(r, 2, XF_CURRENCY, row.price).number(r, 3, XF_PERCENT, row.share);
        b.number(r, 4, XF_SCIENTIFIC, row.weight).number(r, 5, XF_FIXED, row.fixed);
        b.boolerr(r, 6, XF_GENERAL, row.stocked, false);
        ++r;
    }
    b.label(r, 0, XF_BOLD, "Total").number(r, 1, XF_GENERAL, 309);
    b.formula(r, 2, XF_CURRENCY, kvbiff_double(1234607.13));
    b.eof();

    b.sheet(1).bof().defcolwidth(12).colinfo(2, 2, 20 * 256).dimensions(0, 61, 0, 4);
    for (unsigned c = 0; c < 4; ++c)
        b.label(0, c, XF_BOLD, (const char*[]){"Day", "Time", "Stamp", "Note"}[c]);
    for (unsigned i = 1; i <= 60; ++i) {
        double day = 35065 + i * 7; // from 7 January 1996, a week apart
        b.number(i, 0, XF_DATE, day).number(i, 1, XF_TIME, (i % 24) / 24.0 + 0.25 / 24);
        b.number(i, 2, XF_DATETIME, day + 0.75);
        b.label(i, 3, XF_GENERAL, "week " + std::to_string(i));
    }
    b.eof();
    return kvbiff_compound(b.data());
}

std::vector<BYTE> table() {
    std::vector<DbsField> t = {{"NAME", 'C', 12},
                               {"PRICE", 'N', 9},
                               {"BOUGHT", 'D', 8},
                               {"STOCKED", 'L', 1},
                               {"NOTE", 'M', 10}};
    const char* names[] = {"Lamp", "Shade", "Bulb", "Cord", "Switch", "Plug", "Fuse", "Socket"};
    std::vector<std::string> records;
    for (int i = 0; i < 24; ++i) {
        char price[16], date[16];
        snprintf(price, sizeof price, "%9.2f", 1.25 + i * 3.5);
        snprintf(date, sizeof date, "1995%02d%02d", 1 + i % 12, 1 + (i * 5) % 28);
        records.push_back(dbs_record(t,
                                     {std::string(names[i % 8]) + " " + std::to_string(i / 8 + 1),
                                      price, i % 5 == 4 ? "        " : date, i % 3 ? "T" : "F",
                                      i % 4 ? "" : "         1"},
                                     i == 9));
    }
    return dbs_table(t, records).data();
}

bool save(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_sheets DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    if (!save(dir + "/LUMIVEX.XLS", workbook()) || !save(dir + "/LUMIVEX.DBF", table())) {
        fprintf(stderr, "lumivex_sheets: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
