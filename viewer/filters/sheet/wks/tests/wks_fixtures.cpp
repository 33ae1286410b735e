// The WKS family filter's fixtures and their damage rows.
#include "wks_fixtures.h"
#include <algorithm>
#include <deque>
#include <string>
#include <kvcfbwriter.h>

// The damage rows of ks89wks_fixtures name a record by its kind and its place in the file, counted
// from 0, so the order of the calls here matters: label.5 is "left", integer.11 is -42 and
// string.19 is the text result that formula_text writes after its formula record 18. A record
// added or moved shifts the marks after it.
KvLotus wks_wk1_sheet(unsigned version) {
    KvLotus w(version);
    w.range(0, 0, 4, 4).window1(KVLOTUS_GENERAL, 9).colwidth(0, 14).colwidth(2, 6);
    w.label(0, 0, '\'', "left").label(1, 0, '"', "right").label(2, 0, '^', "mid");
    w.label(3, 0, '\\', "-").label(4, 0, '`', "grave");
    // The literal is split because a hex escape takes in the hex digits that follow it: unsplit,
    // the 5 would become part of the escape.
    w.label(0, 1, '\'', "\xA3" "5 caf\xE9");
    w.integer(1, 1, -42).number(2, 1, 1.5, KVLOTUS_FIXED(2)).number(3, 1, 0.25, KVLOTUS_PERCENT(0));
    w.number(4, 1, 1234.5, KVLOTUS_CURRENCY(2));
    // With the 1900 leap day counted, day 34816 shows as 27-Apr-95; 0.75 of a day is 18:00.
    w.number(0, 2, 34816, KVLOTUS_SPECIAL(2)).number(1, 2, 0.75, KVLOTUS_SPECIAL(8));
    w.formula(2, 2, 7).formula_text(3, 2, "text result").number(4, 2, 1e10, KVLOTUS_SCI(2));
    // Row 3 gets no cell, so the expected grid has a row of blanks before this last label.
    w.label(1, 4, '\'', "last");
    w.eof();
    return w;
}

KvLotus wks_vpplanner(SHORT split_columns) {
    KvLotus w(0x406);
    w.record(243, {0, 0}, "vpmark");
    std::vector<BYTE> split(21, 0);
    split[0] = 11;
    // The column count is a little-endian word at data bytes 1 and 2, so 100 is stored as 0x64,
    // 0x00. With the 4 bytes of the record header before it, that is offset 5 of split.2, where
    // the damage rows write 0 and 0xFFFF.
    split[1] = (BYTE)split_columns;
    split[2] = (BYTE)((WORD)split_columns >> 8);
    w.record(95, split, "split");
    // The same day number as in the WK1 shows as 4/28/95 here, a day later, because this variant's
    // section does not count the 1900 leap day.
    w.range(0, 0, 1, 1).number(0, 0, 34816, KVLOTUS_SPECIAL(7)).label(1, 0, '\'', "vp");
    w.label(1, 1, '\'', "\xA3");
    w.eof();
    return w;
}

KvLotus wks_quattro() {
    KvLotus w(0x5120);
    w.quattro(true);
    w.label(0, 0, '\'', "first page").number(1, 0, 2.5, KVLOTUS_FIXED(1));
    w.formula_text(2, 0, "qtext");
    // Page 1 stays empty, so the reader has to pass over it to reach these cells.
    w.page(2).label(0, 1, '^', "third page").number(3, 2, 9, KVLOTUS_FIXED(0));
    w.page(0).eof();
    return w;
}

KvLotus wks_quattro5(bool named, int page_index) {
    KvLotus w(0x5121);
    w.quattro(true).wide(true);
    w.record(6, std::vector<BYTE>(12, 0), "range");
    // A page index of a record 201 and two pages, ended by record 232 (page_index 1) or by
    // nothing before the cells (2).
    if (page_index) {
        w.record(201, {0, 0, 0, 0}, "pageindex");
        // Each entry is a page number as a word and then the page's letter: 0 with A, 2 with C.
        // The sheets must read the same with this index as without it.
        w.record(216, {0, 0, 'A', 0}, "pageentry").record(216, {2, 0, 'C', 0}, "pageentry");
        if (page_index == 1) w.record(232, {}, "pageindexend");
    }
    // The 5 is the length of the name that follows it.
    if (named) w.record(222, {5, 'S', 'a', 'l', 'e', 's'}, "pagename");
    // A column word and a width: column 1, shown as B, becomes 15 wide while A and C keep 9.
    w.record(226, {1, 0, 15}, "pagewidth");
    w.label(0, 0, '\'', "page A").number(1, 0, 2.25).formula_text(2, 1, "q5");
    w.page(2).label(0, 0, '"', "page C").integer(3, 3, -7);
    // Going back to page 0 after page 2 puts page 0's cells on both sides of another page's, so a
    // reader that stopped at the first change of page would lose "after".
    w.page(0).label(1, 2, '\'', "after").eof();
    return w;
}

KvLotus wks_works_dos() {
    KvLotus w(0, 0x5420);
    w.record(0x5405, {0, 0}, "worksvar");
    w.field_name(0, "Name").field_name(1, "Quantity");
    w.label(0, 0, '\'', "bolt").integer(1, 0, 12).label(0, 1, '\'', "nut").integer(1, 1, 30);
    w.record(0x5417, {}, "worksend");
    // This label must not show: the sheet ends at record 0x5417, and the expected grid has two
    // rows.
    w.label(0, 2, '\'', "after the end");
    w.eof();
    return w;
}

KvLotus wks_works_win(unsigned first_type) {
    KvLotus w(0, first_type);
    w.wide(true);
    // These become winformat.1 to winformat.3, and the six styles below winstyle.4 to winstyle.9.
    // The damage rows and win_kinds rely on those places.
    w.win_format({0x02, 0}).win_format({0x22, 0}).win_format({0x71, 0});
    w.win_style(0, 0);                     // 0: fixed, 0 places; general alignment
    w.win_style(2 | 2 << 5 | 3 << 10, 1);  // 1: currency, 2 places; right
    w.win_style(6, 2);                     // 2: a date
    w.win_style(5 | 2 << 10, 7);           // 3: hundredths; centre; outside the series
    w.win_style(3 | 1 << 5 | 1 << 10, -1); // 4: percent, 1 place; left; outside the series
    w.win_style(5 | 1 << 5 | 4 << 10, 0);  // 5: true or false; fill
    // The two leading words add up to 3, the number of filler bytes after them. The damage rows
    // overwrite the first word so that the sum turns negative or runs past the end of the file.
    w.record(0x5464, {2, 0, 1, 0, 0xAA, 0xBB, 0xCC}, "winskip");
    w.colwidth(0, 14);
    w.style(1).label(0, 0, 0, "right").style(0).label(1, 0, 0, "caf\xE9\x19");
    // Style 9 names no entry, as the styles run from 0 to 5; its label falls back to left
    // alignment.
    w.style(3).label(2, 0, 0, "mid").style(9).label(3, 0, 0, "none").style(5).label(4, 0, 0, "=");
    // A whole number is stored shifted left by two with bit 1 set, and bit 0 marks hundredths:
    // 1234 in hundredths becomes 4939 and shows as 12.34.
    w.style(1).win_number(0, 1, KvLotus::win_integer(-5)).style(4);
    w.win_number(1, 1, KvLotus::win_double(0.25)).style(3);
    w.win_number(2, 1, KvLotus::win_integer(1234, true)).style(2);
    w.win_number(3, 1, KvLotus::win_integer(34816)).style(9);
    w.win_number(4, 1, KvLotus::win_integer(7));
    w.style(5).integer(0, 2, 1).style(0).number(1, 2, 3.0).formula_text(2, 2, "wtext");
    w.style(4).label(1, 3, 0, "last");
    w.eof();
    return w;
}

KvLotus wks_works_win3() {
    KvLotus w(0x0404, 0xFF);
    w.record(0x5405, {0x00, 0x4E}, "works3").wide(true);
    w.win_format({0x71, 0});
    // Style words: format type in bits 0-4, kind in bits 5-8, alignment in bits 10-12.
    enum { GENERAL, HEADING, CURRENCY, PERCENT, DATE, TRUTH, FIXED };
    // The entries stand in the order of the enum, whose values are used as style numbers; a style
    // inserted in one must be inserted in the other.
    const unsigned styles[] = {5,           5 | 2 << 10,          2 | 2 << 5 | 3 << 10,
                               3 | 1 << 5,  6 | 3 << 10,          5 | 1 << 5 | 2 << 10,
                               0 | 2 << 5 | 3 << 10};
    for (unsigned s : styles) w.win_style(s, 0, 2);
    w.colwidth(0, 14).colwidth(1, 7).colwidth(3, 8).colwidth(4, 9).colwidth(5, 8);
    const char* heads[] = {"Item", "Count", "Price", "Share", "Bought", "Stocked"};
    w.style(HEADING);
    for (unsigned c = 0; c < 6; ++c) w.label(c, 0, 0, heads[c]);
    const char* items[] = {"Caf\xE9 cr\xE8me", "Ma\xF1" "ana", "Stra\xDF" "e", "\xC5ngstr\xF6m",
                           "Na\xEFve"};
    for (unsigned i = 0; i < 5; ++i) {
        unsigned r = 1 + i;
        // The counts come to 3, 12, 21, 30 and 39, whose sum is the 105 given to the total's
        // formula below.
        w.style(GENERAL)
            .label(0, r, 0, items[i])
            .win_number(1, r, KvLotus::win_integer((long)(i * 9 + 3)));
        // The cell keeps just the upper half of the double, so the prices are values whose lower
        // half is zero. They run from 2.5 to 47.5 and add up to 125, stored below as 12500
        // hundredths.
        w.style(CURRENCY).win_number(2, r, KvLotus::win_double(2.5 + i * 11.25));
        w.style(PERCENT).number(3, r, 0.05 * (i + 1));
        w.style(DATE).win_number(4, r, KvLotus::win_integer(34700 + (long)i * 31));
        w.style(TRUTH).integer(5, r, (int)(i % 2));
    }
    w.style(GENERAL).label(0, 6, 0, "Total").formula(1, 6, 105);
    w.style(FIXED).win_number(2, 6, KvLotus::win_integer(12500, true));
    w.style(GENERAL).label(0, 7, 0, "Note").formula_text(1, 7, "see stock");
    w.eof();
    return w;
}

KvLotus wks_symphony() {
    KvLotus w(0x405);
    std::vector<BYTE> win(128, 0);
    win[20] = KVLOTUS_GENERAL;
    win[22] = 12;
    w.record(50, win, "symwindow");
    // The control bytes test the label conversion: the sheet shows "a bcd", with 0x19 as a space,
    // 0x14 dropped, and 0x97 dropped together with the x after it.
    w.label(0, 0, '\'', std::string("a\x19" "b\x14" "c\x97" "xd", 8)).integer(1, 0, 5);
    w.eof();
    return w;
}

KvLotus wks_pages() {
    KvLotus w(0x406);
    w.label(0, 0, '\'', "p0").number(1, 0, 1);
    // These cells lie beyond page 0's single row and two columns, so an extent taken from page 0
    // would cut them off.
    w.page(1).label(0, 0, '\'', "p1").number(3, 4, 2).label(2, 5, '\'', "far");
    w.page(0).eof();
    return w;
}

KvLotus wks_column_major() {
    KvLotus w(0x406);
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned r = 0; r < 3; ++r) w.integer(c, r, (int)(r * 10 + c));
    w.eof();
    return w;
}

KvLotus wks_long_labels() {
    KvLotus w(0x404);
    std::string a(300, 'a'), b;
    for (int i = 0; i < 600; ++i) b += (char)('0' + i % 10);
    // The repeating digits make a lost or doubled piece visible, and "next" shows that reading
    // goes on at the right record after a label cut to 259 characters.
    w.label(0, 0, '\'', a).label(0, 1, 0, b).label(1, 1, '\'', "next");
    w.eof();
    return w;
}

KvLotus wks_numbers(unsigned rows, unsigned cols, bool by_column) {
    KvLotus w(0x406);
    w.range(0, 0, cols - 1, rows - 1);
    for (unsigned i = 0; i < rows * cols; ++i) {
        // With 400 rows and 6 columns, i = 401 is row 1, column 1 when stored by column and row
        // 66, column 5 when stored by row. The value names its place (row 399, column 5 holds
        // 39905.5), so both orders must give the same grid.
        unsigned r = by_column ? i % rows : i / cols, c = by_column ? i / rows : i % cols;
        w.number(c, r, r * 100.0 + c + 0.5, KVLOTUS_FIXED(1));
    }
    w.eof();
    return w;
}

KvLotus wks_far_label(unsigned word) {
    KvLotus w(0x406);
    // The high byte goes in as the page and the low byte as the column, which together make up the
    // column word; for 0xBFBF both are 191.
    w.page(word >> 8).label(word & 0xFF, word, '\'', "far").eof();
    return w;
}

std::vector<BYTE> wks_compound(const std::vector<BYTE>& sheet, const char* name) {
    KvCfbNode n;
    n.name = name;
    n.data = sheet;
    return kvcfb_write({n}, KvCfbOptions());
}

std::vector<KvFixture> ks89wks_fixtures() {
    std::vector<KvFixture> out;
    // These two writers are kept, as the damage rows further down need their record positions as
    // well as their bytes. They must stay at places 0 and 2 of the list, where those rows look up
    // their base files.
    KvLotus wk1 = wks_wk1_sheet(), vp = wks_vpplanner(100);
    out.push_back({"wk1", 1402, wk1.data()});
    out.push_back({"wks", 1401, wks_wk1_sheet(0x404).data()});
    out.push_back({"vpplanner", 1408, vp.data()});
    out.push_back({"quattro", 1412, wks_quattro().data()});
    out.push_back({"quattro5", 1428, wks_quattro5(false).data()});
    out.push_back({"quattro5_named", 1428, wks_quattro5(true).data()});
    out.push_back({"quattro5_page_index", 1428, wks_quattro5(false, 1).data()});
    out.push_back({"quattro5_page_index_unended", 1428, wks_quattro5(false, 2).data()});
    out.push_back({"works_dos", 1204, wks_works_dos().data()});
    out.push_back({"symphony", 1400, wks_symphony().data()});
    out.push_back({"pages", 1402, wks_pages().data()});
    out.push_back({"column_major", 1402, wks_column_major().data()});
    out.push_back({"long_labels", 1401, wks_long_labels().data()});
    out.push_back({"numbers", 1402, wks_numbers(400, 6).data()});
    out.push_back({"numbers_by_column", 1402, wks_numbers(400, 6, true).data()});
    out.push_back({"works_mn0", 1407, wks_compound(wks_works_dos().data())});
    out.push_back({"compound_without_mn0", 1407, wks_compound(wk1.data(), "Other")});
    out.push_back({"far_label", 1402, wks_far_label(0xBFBF).data()});
    out.push_back({"works_win3", 1426, wks_works_win3().data()});
    KvLotus win = wks_works_win();
    out.push_back({"works_win", 1426, win.data()});
    const size_t win_at = out.size() - 1;
    // The last number is the offset within the record: 0 is the type, 2 the length, 4 the start of
    // the data. In a WK1 cell the format byte is at 4, the column at 5 and the row at 7.
    std::vector<KvDamage<KvRec>> rows = {
        {"range_negative_column", kvdamage_le16("range.1", 0x8000, 4)},
        {"range_length_10", kvdamage_le16("range.1", 10, 2)},
        {"width_300", kvdamage_le16("window1.2", 300, 10)},
        {"label_longer_than_file", kvdamage_le16("label.5", 0xFFFF, 2)},
        {"column_255", kvdamage_le16("integer.11", 255, 5)},
        {"row_4095", kvdamage_le16("label.21", 0x0FFF, 7)},
        {"string_result_missing", kvdamage_le16("string.19", 15)},
        {"bad_first_record", kvdamage_le16("bof.0", 0x1234)},
    };
    // Truncations inside every record of the WK1.
    for (unsigned i = 0; i < 22; ++i) {
        // Entry i must be the kind of record i of wks_wk1_sheet, since the two together form the
        // mark; the closing record is left out.
        static const char* kinds[] = {
            "bof",    "range",  "window1", "colwidth", "colwidth", "label",   "label", "label",
            "label",  "label",  "label",   "integer",  "number",   "number",  "number", "number",
            "number", "formula", "formula", "string",  "number",   "label"};
        std::string mark = std::string(kinds[i]) + "." + std::to_string(i);
        // The rows keep their names for as long as the program runs.
        static std::deque<std::string> names;
        // The damage rows hold bare pointers to these names. A deque leaves its elements in place
        // as it grows, where a vector would move them and break the pointers.
        names.push_back("cut_in_" + mark);
        rows.push_back({names.back().c_str(), kvdamage_cut(mark, 3)});
    }
    for (const KvFixture& f : kvdamage_fixtures(out[0], wk1.rec(), rows)) out.push_back(f);
    const std::vector<KvDamage<KvRec>> vp_rows = {
        {"record95_zero", kvdamage_le16("split.2", 0, 5)},
        {"record95_negative", kvdamage_le16("split.2", 0xFFFF, 5)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[2], vp.rec(), vp_rows)) out.push_back(f);
    std::vector<KvDamage<KvRec>> win_rows = {
        {"sum_negative", kvdamage_le16("winskip.10", 0x8000, 4)},
        {"sum_past_end", kvdamage_le16("winskip.10", 0x7FFF, 4)},
        {"style_past_block", kvdamage_le16("label.12", 0xFFFF, 8)},
        {"series_index_past", kvdamage_le16("winstyle.4", 0x7FFF, 8)},
        {"format_series_missing",
         [](std::vector<BYTE>& f, const KvRec& r) {
             // Changing the low type byte of all three records leaves the sheet without a format
             // series, and the filter refuses to open it.
             for (int i = 1; i <= 3; ++i) f[r.at("winformat." + std::to_string(i))] = 0x57;
         }},
        {"styles_missing",
         [](std::vector<BYTE>& f, const KvRec& r) {
             // All six styles lose their type in the same way, which is refused too.
             for (int i = 4; i <= 9; ++i) f[r.at("winstyle." + std::to_string(i))] = 0x59;
         }},
        {"format_size_odd", kvdamage_le16("winformat.1", 3, 2)},
        {"number_cut", kvdamage_cut("winnumber.17", 9)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[win_at], win.rec(), win_rows)) out.push_back(f);
    return out;
}

KvLotus wks_far_cells(const std::vector<unsigned>& places, unsigned columns) {
    KvLotus w(0x406);
    for (unsigned at : places) {
        unsigned row = at / columns, col = at % columns;
        // Taking the remainder of 30000 keeps the value within a signed 16-bit cell: place 200000
        // holds 20000.
        if (at % 2)
            w.label(col, row, '\'', "c" + std::to_string(at));
        else
            w.integer(col, row, (int)(at % 30000));
    }
    w.eof();
    return w;
}

std::vector<KvFixture> wks_test_fixtures() {
    // The tests look a fixture up by name and take the first match, so names added here must
    // differ from those already in the list.
    std::vector<KvFixture> out = ks89wks_fixtures();
    // Cells far apart, their empty stretches ending at and around the ends of chunks, and the
    // same cells out of row order.
    std::vector<unsigned> sparse = {5, 2046, 2047, 4093, 4100, 4101, 9000, 20000, 51199};
    // At 256 columns, place 51199 is row 199, column 255. A chunk holds 2,047 empty cells, so
    // places 2046 and 2047 stand on either side of the first such boundary.
    out.push_back({"sparse", 1402, wks_far_cells(sparse, 256).data()});
    std::reverse(sparse.begin(), sparse.end());
    out.push_back({"sparse_out_of_order", 1402, wks_far_cells(sparse, 256).data()});
    KvLotus win = wks_works_win();
    out.push_back({"works_win_54ff", 1432, wks_works_win(0x54FF).data()});
    out.push_back({"works_win_mn0", 1426, wks_compound(win.data())});
    std::vector<KvDamage<KvRec>> win_rows;
    // Truncations inside every record of the Works for Windows sheet.
    static const char* win_kinds[] = {
        "bof",       "winformat", "winformat", "winformat", "winstyle",  "winstyle",  "winstyle",
        "winstyle",  "winstyle",  "winstyle",  "winskip",   "colwidth",  "label",     "label",
        "label",     "label",     "label",     "winnumber", "winnumber", "winnumber", "winnumber",
        "winnumber", "integer",   "number",    "formula",   "string",    "label"};
    for (unsigned i = 0; i < sizeof win_kinds / sizeof win_kinds[0]; ++i) {
        std::string mark = std::string(win_kinds[i]) + "." + std::to_string(i);
        static std::deque<std::string> names;
        names.push_back("cut_in_" + mark);
        win_rows.push_back({names.back().c_str(), kvdamage_cut(mark, 3)});
    }
    // The base name goes before each row's name, giving names such as works_win_cut_in_winstyle.4,
    // by which the tests find them.
    for (const KvFixture& f :
         kvdamage_fixtures({"works_win", 1426, win.data()}, win.rec(), win_rows))
        out.push_back(f);
    return out;
}

std::vector<KvFixture> ks89wks_crashers() {
    return {};
}
