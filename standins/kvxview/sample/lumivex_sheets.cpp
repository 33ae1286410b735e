// Writes the sample workbook and table kvxview shows as grids: LUMIVEX.XLS, a BIFF5 workbook in a
// compound file with Excel's class id in its root entry, of two sheets ("Prices": texts, a bold
// heading row, whole numbers, currency, percent, scientific, fixed, true and false; "Dates":
// dates, times and dates with times down 60 rows), and LUMIVEX.DBF, a dBASE III table of
// character, numeric, date, logical and memo fields, and LUMIVEX.WK1, a 1-2-3 Release 2 worksheet
// of labels with LICS accents, column widths and the numeric, date and time formats, and
// LUMIVEX.WK3, a 1-2-3 Release 3 worksheet file of two named sheets with styles and a chart, and
// LUMIVEX.WKS, a Works for Windows 3 spreadsheet of cell styles (currency, percent, dates, true
// or false) and ANSI accents. Written with the project's BIFF, dBASE and Lotus writers into the
// directory given; the files kept in the repository are its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "dbs_fixtures.h"
#include "kvbiff.h"
#include "kvlotuswriter.h"
#include "wks_fixtures.h"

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

std::vector<BYTE> worksheet() {
    KvLotus w(0x406);
    w.range(0, 0, 4, 12).window1(KVLOTUS_GENERAL, 9);
    w.colwidth(0, 16).colwidth(1, 8).colwidth(2, 12).colwidth(3, 11).colwidth(4, 10);
    const char* heads[] = {"Caf\xE9", "Count", "Price", "Bought", "Share"};
    for (unsigned c = 0; c < 5; ++c) w.label(c, 0, c ? '"' : '\'', heads[c]);
    const char* items[] = {"Cr\xE8me br\xFBl\xE9" "e", "Pr\xEAt-\xE0-porter", "Na\xEFve",
                           "\xA3 sterling", "Se\xF1or", "\xC5ngstr\xF6m"};
    for (unsigned i = 0; i < 6; ++i) {
        unsigned r = 1 + i;
        w.label(0, r, '\'', items[i]).integer(1, r, (int)(i * 9 + 3));
        w.number(2, r, 2.5 + i * 11.25, KVLOTUS_CURRENCY(2));
        w.number(3, r, 34700 + i * 31, KVLOTUS_SPECIAL(2));
        w.number(4, r, 0.05 * (i + 1), KVLOTUS_PERCENT(1));
    }
    w.label(0, 8, '^', "Total").formula(1, 8, 153).number(2, 8, 237.75, KVLOTUS_CURRENCY(2));
    w.label(0, 10, '\'', "Opened at").number(1, 10, 0.375, KVLOTUS_SPECIAL(8));
    w.label(0, 12, '\\', "=");
    w.eof();
    return w.data();
}

// A 1-2-3 Release 3 worksheet file: two named sheets, styles through row formats, a formula of a
// text result, accents of the character group 1 (code page 850) and a chart.
std::vector<BYTE> worksheet3() {
    KvLotus3 w(0x1000, 7, 1, 3);
    w.styles({{20, 0x0008, 2 << 2}, {21, 0x0010, 3 << 2}});
    w.sheet_name(0, "Caf\x82 menu").sheet_name(1, "Stock");
    w.layout(0, 10).layout(1, 12);
    w.widths(0, {{0, 18}, {1, 8}, {2, 12}, {3, 12}});
    w.row_format(0, 0, {{0x7F, false, 21, 3}});
    for (unsigned r = 1; r <= 6; ++r)
        w.row_format(0, r, {{0x7F, false, 0, 0}, {0x00, false, 20, 0}, {0x22, false, 20, 0},
                            {0x31, false, 0, 0}});
    w.chart();
    const char* heads[] = {"Dish", "Count", "Price", "Share"};
    for (unsigned c = 0; c < 4; ++c) w.label(0, 0, c, c ? '"' : '\'', heads[c]);
    const char* dishes[] = {"Cr\x8Ame br\x96l\x82" "e", "Cr\x88pe", "Na\x8Bve tart",
                            "\x9C sterling scone", "Se\xA4or taco", "\x8Fngstr\x94m bun"};
    for (unsigned i = 0; i < 6; ++i) {
        unsigned r = 1 + i;
        w.label(0, r, 0, '\'', dishes[i]).small(0, r, 1, (WORD)((i * 9 + 3) * 2));
        w.number(0, r, 2, 2.5 + i * 11.25).number(0, r, 3, 0.05 * (i + 1));
    }
    w.label(0, 7, 0, '^', "Total").formula(0, 7, 1, 153).formula_text(0, 7, 2, "see stock");
    w.label(1, 0, 0, '\'', "Item").label(1, 0, 1, '"', "On hand");
    w.label(1, 1, 0, '\'', "Flour").small(1, 1, 1, 40).label(1, 2, 0, '\'', "Sugar");
    w.small(1, 2, 1, 24).eof();
    return w.data();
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
    if (!save(dir + "/LUMIVEX.XLS", workbook()) || !save(dir + "/LUMIVEX.DBF", table()) ||
        !save(dir + "/LUMIVEX.WK1", worksheet()) || !save(dir + "/LUMIVEX.WK3", worksheet3()) ||
        !save(dir + "/LUMIVEX.WKS", wks_works_win3().data())) {
        fprintf(stderr, "lumivex_sheets: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
