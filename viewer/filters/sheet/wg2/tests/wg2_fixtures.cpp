// The 1-2-3 for OS/2 filter's fixtures and their damage rows.
#include "wg2_fixtures.h"
#include <deque>
#include <string>

// Cells name a style by group and index, so the order here is fixed. The decimals sit in the
// format code: 3 is fixed with 3 - 1 = 2 places, 402 percent with 402 - 401 = 1.
std::vector<KvWg2Style> wg2_styles() {
    std::vector<KvWg2Style> s(9);
    s[1].format = 3;
    s[1].attr = 0x20;
    s[2].format = 303;
    s[2].number_align = 2;
    s[3].format = 402;
    s[4].format = 601;
    // Code 65533 takes the format from the picture numbered in the picture field; a file without
    // that picture shows the cell as general.
    s[5].format = 65533;
    s[5].picture = 7;
    s[6].label_align = 2;
    s[6].attr = 0x01;
    s[7].format = 70;
    s[8].format = 65533;
    s[8].picture = 9;
    return s;
}

namespace {

// The records before the cells: header, extent, workbook records with pictures, charts, the end
// of the chart area and the widths.
KvWg2 wg2_start(unsigned sheets, unsigned charts = 0) {
    KvWg2 w;
    w.extent(sheets);
    w.workbook();
    for (unsigned c = 1; c <= charts; ++c) w.chart(c, {1, 2, 3, 4});
    w.chart_end(true);
    return w;
}

} // namespace

// The damage marks in ks89wg2_fixtures count this file's records from the header as 0, so a record
// added or moved here shifts marks such as label.12 and run.25.
KvWg2 wg2_sheet() {
    KvWg2 w;
    w.extent(1).record(795, {0, 0, 0, 0}, "book1");
    // Picture 7: day 24, month 22, year 26, hour 16; picture 9: hours and minutes only.
    w.picture(7, {24, 1, 22, 1, 26, 3, 16}).picture(9, {16, 17});
    w.record(806, {0, 0}, "book2").record(801, {0, 0}, "book3");
    w.chart_end();
    // The sheet's default of 12000 shows as 8 characters (two thirds, 8000), column 1 has its own
    // 15, and the negative width of column 3 falls back to the default.
    w.width_book(9000).width_sheet(0, 12000, 0).width_column(0, 1, 15000).width_column(0, 3, -1);
    w.label(0, 0, 0, "Item", 1, 6).label(0, 0, 1, "bolt").label(0, 0, 2, "");
    w.formula_text(0, 0, 3, "text result");
    w.number(0, 1, 0, 1.5, 1, 1).number(0, 1, 1, 1234.5, 1, 2).formula(0, 1, 2, 0.25, 1, 3);
    w.blank(0, 1, 3);
    // Date serials count days from the 1899 base: 34816 is 27 April 1995, and the fraction .75 is
    // 18:00.
    w.number(0, 2, 0, 34816, 1, 4).number(0, 2, 1, 34816.75, 1, 5).number(0, 2, 2, 0.5, 1, 8);
    w.number(0, 2, 3, 12345.678, 1, 7);
    std::vector<KvWg2Entry> run(4);
    run[0].kind = 1;
    // A clear low bit leaves the integer in the bits above it: 84 >> 1 = 42.
    run[0].code = 84;      // 42
    run[1].kind = 1;
    // The set low bit marks a scaled value: 7 << 4 | 1 << 1 | 1 = 115, read as 7 x 500 = 3500.
    run[1].code = 7 << 4 | 1 << 1 | 1; // 7 on scale 0x30 (times 500)
    run[2].kind = 3;
    // Leaves row 2 empty, so this real lands in row 3 and the blank after it in row 4.
    run[2].skip = 1;
    run[2].real = -2.25;
    run[2].group = 1;
    run[2].index = 1;
    run[3].kind = 2;
    run[3].group = 1;
    run[3].index = 2;
    // The run claims rows 0 to 5 but its entries end at row 4; row 5 is empty and still counts in
    // the sheet's six rows.
    w.run(0, 3, 0, 5, run);
    w.styles(1, wg2_styles());
    w.eof();
    return w;
}

KvWg2 wg2_two_sheets() {
    KvWg2 w = wg2_start(2, 1);
    w.width_column(1, 0, 10000);
    w.label(0, 0, 0, "first").number(0, 1, 0, 2);
    w.label(1, 0, 0, "second").number(1, 0, 1, 3.5, 1, 1).label(1, 2, 2, "far", 1, 6);
    w.styles(1, wg2_styles());
    w.eof();
    return w;
}

KvWg2 wg2_sheet_gap() {
    KvWg2 w = wg2_start(3);
    w.label(0, 0, 0, "s0").label(2, 1, 1, "s2");
    w.eof();
    return w;
}

KvWg2 wg2_no_workbook() {
    KvWg2 w;
    w.extent(1).width_column(0, 0, 11000);
    w.label(0, 0, 0, "plain").number(0, 0, 1, 4);
    w.eof();
    return w;
}

KvWg2 wg2_charts() {
    KvWg2 w;
    w.extent(1).workbook();
    w.chart(1, {1, 2}).chart(3, {3, 4}).chart(12, std::vector<BYTE>(40, 7), 16);
    w.chart_end();
    w.label(0, 0, 0, "data").eof();
    return w;
}

// Each value tells its place: sheet 1, row 2, column 3 holds 1000203.5. With two or more columns
// rows must be at least 1, as the run's last row is rows - 1.
KvWg2 wg2_numbers(unsigned sheets, unsigned rows, unsigned cols) {
    KvWg2 w = wg2_start(sheets);
    for (unsigned s = 0; s < sheets; ++s)
        for (unsigned c = 0; c < cols; ++c) {
            if (c % 2) {
                // A run of the column's reals.
                std::vector<KvWg2Entry> e(rows);
                for (unsigned r = 0; r < rows; ++r) e[r].real = s * 1e6 + r * 100.0 + c + 0.5;
                w.run(s, c, 0, rows - 1, e);
            } else {
                for (unsigned r = 0; r < rows; ++r) w.number(s, c, r, s * 1e6 + r * 100.0 + c + 0.5);
            }
        }
    w.eof();
    return w;
}

KvWg2 wg2_chart_file() {
    KvWg2 w("GRPH");
    w.record(900, {1, 2, 3});
    w.eof();
    return w;
}

std::vector<KvFixture> ks89wg2_fixtures() {
    std::vector<KvFixture> out;
    // The writer of the worksheet is kept because the damage rows need its record positions as
    // well as its bytes.
    KvWg2 sheet = wg2_sheet(), two = wg2_two_sheets();
    out.push_back({"sheet", 1430, sheet.data()});
    out.push_back({"two_sheets", 1430, two.data()});
    out.push_back({"sheet_gap", 1430, wg2_sheet_gap().data()});
    out.push_back({"no_workbook", 1430, wg2_no_workbook().data()});
    out.push_back({"charts", 1430, wg2_charts().data()});
    out.push_back({"numbers", 1430, wg2_numbers(2, 120, 4).data()});
    out.push_back({"chart_file", 1431, wg2_chart_file().data()});
    out.push_back({"protected", 1430, KvWg2("123G", 1).extent(1).eof().data()});
    out.push_back({"no_header", 1430, KvWg2(nullptr).extent(1).label(0, 0, 0, "bare").eof().data()});
    std::vector<KvDamage<KvRec>> rows = {
        {"wg2_sheet_65535", kvdamage_le16("label.13", 0xFFFF, 4)},
        {"picture_unended", kvdamage_le16("picture.3", 0xFFFF, 2)},
        {"run_past_its_record", kvdamage_le16("run.25", 0xFFFF, 2)},
        {"style_record_short", kvdamage_le16("style.26", 30, 2)},
        {"label_length_huge", kvdamage_le16("label.12", 0xFFFF, 10)},
    };
    // Truncations inside records of the worksheet (the damaged-file sweep cuts it everywhere
    // besides): the header, a picture, a label, a run.
    static const char* marks[] = {"header.0", "picture.3", "label.12", "run.25"};
    // The rows are given c_str pointers. A deque leaves its strings in place as it grows, where a
    // vector could move them, and static storage keeps them after the return; each call adds four
    // more.
    static std::deque<std::string> names;
    for (const char* m : marks) {
        names.push_back(std::string("cut_in_") + m);
        rows.push_back({names.back().c_str(), kvdamage_cut(m, 7)});
    }
    // The damage rows are applied to out[0], so the plain worksheet must stay the first fixture;
    // the results carry its name as a prefix, as in sheet_picture_unended.
    for (const KvFixture& f : kvdamage_fixtures(out[0], sheet.rec(), rows)) out.push_back(f);
    return out;
}

std::vector<KvFixture> ks89wg2_crashers() {
    return {};
}
