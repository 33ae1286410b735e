// The 1-2-3 Release 3/4 filter's fixtures and their damage rows.
#include "wk4_fixtures.h"
#include <deque>
#include <string>

namespace {
// Style numbers of the book: 20 bold and right-aligned, 21 italic and centred, 22 the font of a
// font record (underlined by its high byte), 23 no alignment.
const std::vector<KvLotus3::Style> k_styles = {
    {20, 0x0008, 2 << 2}, {21, 0x0010, 3 << 2}, {22, 0x601E, 1 << 2}, {23, 0x0000, 0}};
} // namespace

// Records are numbered in the order these calls append them, and the damage marks elsewhere depend
// on those numbers. With two charts, the charts are records 15 and 16 and the first label is
// "label.17"; adding, moving or removing a call shifts every mark after it.
KvLotus3 wk4_book(unsigned version, unsigned charts) {
    KvLotus3 w(version, 4, 1, 3);
    w.font(30, 2).styles(k_styles);
    w.sheet_name(0, "Sales").sheet_name(1, "Caf\x82 costs");
    w.layout(0, 10).layout(1, 8);
    w.widths(0, {{0, 14}, {2, 6}}).widths(1, {{1, 12}});
    w.dimensions(0, 3, 4).dimensions(1, 2, 2);
    // Row 1: fixed 2 places right bold, currency 0 centred italic, percent 1 (style 22), the
    // default format.
    w.row_format(0, 1, {{0x02, false, 20, 0}, {0x20, true, 21, 0}, {0x31, false, 22, 0},
                        {0x7F, false, 23, 0}});
    w.row_same(0, 2, 0, 1);
    w.row_default(0, 0, 0x71);
    w.row_format(1, 0, {{0x72, false, 0, 3}});
    for (unsigned i = 0; i < charts; ++i) w.chart();
    w.label(0, 0, 0, '\'', "Item").label(0, 0, 1, '"', "Price").label(0, 0, 2, '^', "Tax");
    w.label(0, 0, 3, '\\', "-");
    w.number(0, 1, 0, 1.5).number(0, 1, 1, -1234.5).number(0, 1, 2, 0.25).small(0, 1, 3, 0x0064);
    w.number(0, 2, 0, 7).small(0, 2, 1, 0x00A5).formula(0, 2, 2, 42).formula_text(0, 2, 3, "yes");
    w.error(0, 3, 0).real(0, 3, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
    // The literal is split so that the 5 isn't taken as a third digit of the hex escape. In PC
    // code page 437 the bytes 82 and 9C are é and the pound sign.
    w.label(0, 4, 0, '\'', "caf\x82 \x9C" "5");
    w.label(1, 0, 0, '\'', "second").number(1, 0, 1, 34816).number(1, 2, 2, 3.25);
    w.eof();
    return w;
}

KvLotus3 wk4_rows(unsigned rows) {
    KvLotus3 w(0x1002, rows - 1, 1, 3);
    w.styles(k_styles);
    for (unsigned s = 0; s < 2; ++s)
        for (unsigned r = 0; r < rows; ++r) {
            // Odd rows refer back to the even row just above, so that row's format must already be
            // written: row 3 points at row 2, which has 0x01, and row 1 at row 0, which has 0x02.
            if (r % 2)
                w.row_same(s, r, s, r - 1);
            else
                w.row_format(s, r, {{(BYTE)(r % 4 ? 0x01 : 0x02), false, 20, 3}});
        }
    // Each value tells its own position: sheet 1, row 149, column 3 holds 101493.5. Values stay
    // distinct up to 10,000 rows.
    for (unsigned s = 0; s < 2; ++s)
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned c = 0; c < 4; ++c) w.number(s, r, c, s * 100000 + r * 10 + c + 0.5);
    w.eof();
    return w;
}

KvLotus3 wk4_labels() {
    KvLotus3 w(0x1000, 3, 0, 1);
    std::string plain;
    // The running alphabet shows a lost or repeated piece as a break in the letters, unless its
    // length is a multiple of 26.
    for (int i = 0; i < 600; ++i) plain += (char)('a' + i % 26);
    w.label(0, 0, 0, '\'', plain).label(0, 0, 1, '\'', "|bar");
    w.label(0, 1, 0, '^', std::string("a\x01\x3A" "b\x02\x82" "c\x01\x1F" "d\x12xy" "e", 15));
    w.label(0, 1, 1, 0, "no prefix");
    w.eof();
    return w;
}

// The single cell is on the first sheet and the only row format is on the last one, at row 65535.
// With 100 sheets, a tiny file spans 6,553,600 rows. Needs at least one sheet.
KvLotus3 wk4_far_row(unsigned sheets) {
    KvLotus3 w(0x1002, 65535, sheets - 1, 0);
    w.row_format(sheets - 1, 65535, {{0x02, false, 20, 0}});
    w.label(0, 0, 0, '\'', "top").eof();
    return w;
}

// Cells stand only at two opposite corners; row 255 gives a grid of 65,536 positions. The row must
// fit a WORD.
KvLotus3 wk4_far_cell(unsigned row) {
    KvLotus3 w(0x1002, row, 0, 255);
    w.label(0, 0, 0, '\'', "top").small(0, (WORD)row, 255, 0x000E).eof();
    return w;
}

std::vector<KvFixture> ks89wk4_fixtures() {
    std::vector<KvFixture> out;
    KvLotus3 book = wk4_book(0x1002, 2), wk3 = wk4_book(0x1000);
    out.push_back({"wk4", 1421, book.data()});
    out.push_back({"wk3", 1403, wk3.data()});
    out.push_back({"rows", 1421, wk4_rows(150).data()});
    out.push_back({"labels", 1403, wk4_labels().data()});
    out.push_back({"header_only", 1403, KvLotus3(0x1000, 10, 3, 5).eof().data()});
    out.push_back({"far_row", 1421, wk4_far_row(100).data()});
    out.push_back({"far_cell", 1421, wk4_far_cell(255).data()});
    // In these rows, offset 2 falls on a record's length word and 4 on its first data word.
    std::vector<KvDamage<KvRec>> rows = {
        {"length_25", kvdamage_le16("bof.0", 25, 2)},
        {"version_1001", kvdamage_le16("bof.0", 0x1001, 4)},
        {"style_past_block", kvdamage_le16("rowformat.11", 276 << 6, 9)},
        {"rowformat_far_row", kvdamage_le16("rowsame.12", 0xFFFF, 10)},
        {"dimensions_long", kvdamage_le16("dimensions.9", 132, 2)},
        {"widths_long", kvdamage_le16("widths.7", 516, 2)},
        {"label_longer_than_file", kvdamage_le16("label.17", 0xFFFF, 2)},
        {"textresult_missing", kvdamage_le16("textresult.29", 0x7777)},
    };
    // The call finishes before the first push_back, so growth of the list can't move the out[0] it
    // reads.
    for (const KvFixture& f : kvdamage_fixtures(out[0], book.rec(), rows)) out.push_back(f);
    return out;
}

std::vector<KvFixture> wk4_cuts() {
    // The kinds below must match this book's records one for one, charts included; formula_text
    // adds two, formula.28 and textresult.29.
    KvLotus3 book = wk4_book(0x1002, 2);
    std::vector<KvDamage<KvRec>> rows;
    // Truncations inside every record of the book.
    static const char* kinds[] = {
        "bof",   "font",   "styles", "sheetname", "sheetname", "layout", "layout",
        "widths", "widths", "dimensions", "dimensions", "rowformat", "rowsame", "rowdefault",
        "rowformat", "chart", "chart", "label", "label", "label", "label", "number", "number",
        "number", "small", "number", "small", "formula", "formula", "textresult", "error",
        "number", "label", "label", "number", "number", "eof"};
    // The rows keep bare pointers into these strings. A deque doesn't move its elements when it
    // grows at the end, and static storage keeps them alive after the return.
    static std::deque<std::string> names;
    for (unsigned i = 0; i < sizeof kinds / sizeof kinds[0]; ++i) {
        std::string mark = std::string(kinds[i]) + "." + std::to_string(i);
        names.push_back("cut_in_" + mark);
        rows.push_back({names.back().c_str(), kvdamage_cut(mark, 3)});
    }
    return kvdamage_fixtures({"wk4", 1421, book.data()}, book.rec(), rows);
}

std::vector<KvFixture> ks89wk4_crashers() {
    return {};
}
