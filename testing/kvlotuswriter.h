// Test helper: a writer of worksheets of the 1-2-3 Release 1/2 record layout (WKS, WK1, Symphony,
// VP-Planner, Quattro, Works for DOS and Windows): records {type, length, data}, cells with the
// Lotus cell header {format byte, column word, row word} (Works for Windows and Quattro Pro 5.0:
// {column word, row word, style word}). Each record's offset is named "kind.N" (N the
// record's number from 0) for damage rows to aim at.
//
//   KvLotus w(0x406);
//   w.range(0, 0, 1, 1).window1(0x71, 9).colwidth(0, 12).label(0, 0, "'", "Item").eof();
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"

// Format bytes: type in bits 4-6, places or special code in bits 0-3, bit 7 protection.
#define KVLOTUS_FIXED(d) (0x00 | (d))
#define KVLOTUS_SCI(d) (0x10 | (d))
#define KVLOTUS_CURRENCY(d) (0x20 | (d))
#define KVLOTUS_PERCENT(d) (0x30 | (d))
#define KVLOTUS_COMMA(d) (0x40 | (d))
#define KVLOTUS_GENERAL 0x71
#define KVLOTUS_SPECIAL(d) (0x70 | (d))
#define KVLOTUS_DEFAULT 0xFF

class KvLotus {
  public:
    // The first record: type 0 with a version word (0x404 WKS, 0x406 WK1, 0x5120 Quattro), or
    // Works for DOS's 0x5420 with version 0.
    explicit KvLotus(unsigned version = 0x406, unsigned first_type = 0);
    // Any record.
    KvLotus& record(unsigned type, const std::vector<BYTE>& data, const std::string& kind = "rec");
    KvLotus& range(unsigned c0, unsigned r0, unsigned c1, unsigned r1);
    // Record 7 (32 bytes): the default format and column width.
    KvLotus& window1(BYTE format, unsigned width);
    KvLotus& colwidth(unsigned col, BYTE width);
    // A Works for DOS field name (record 11, 24 bytes).
    KvLotus& field_name(unsigned col, const std::string& name);
    // Cells: the column word is col | page << 8.
    KvLotus& integer(unsigned col, unsigned row, int v, BYTE format = KVLOTUS_DEFAULT);
    KvLotus& number(unsigned col, unsigned row, double v, BYTE format = KVLOTUS_DEFAULT);
    // A label: its prefix byte (0 for none), the text bytes and a 0 byte. With the Quattro flag a
    // length byte follows the prefix.
    KvLotus& label(unsigned col, unsigned row, char prefix, const std::string& text);
    // A formula of an integer constant with its cached result.
    KvLotus& formula(unsigned col, unsigned row, double result, BYTE format = KVLOTUS_DEFAULT);
    // A formula whose result is text: the NaN marker, then the string record (type 51).
    KvLotus& formula_text(unsigned col, unsigned row, const std::string& text);
    KvLotus& eof();
    KvLotus& quattro(bool on) {
        quattro_ = on;
        return *this;
    }
    // Quattro Pro 5.0's cell header: column, row and a style word (no format byte).
    KvLotus& wide(bool on) {
        wide_ = on;
        return *this;
    }
    KvLotus& page(unsigned p) {
        page_ = p;
        return *this;
    }
    // The style word of the wide cell headers that follow.
    KvLotus& style(unsigned s) {
        style_ = s;
        return *this;
    }
    // Works for Windows (first record 0xFF or 0x54FF, wide headers): a format record of the
    // series (0x5456; every one of a series the same size), a cell style (0x545A: style word w,
    // a word 0, the series index k, then pad zero bytes: libwps reads a style record of 8 bytes
    // or more) and a number cell (0x545B) of its dword as stored.
    KvLotus& win_format(const std::vector<BYTE>& data);
    KvLotus& win_style(unsigned w, int k, unsigned pad = 0);
    KvLotus& win_number(unsigned col, unsigned row, unsigned long v);
    // The stored dword of an integer (bit 1) and of the upper half of a double, with bit 0 for a
    // value in hundredths.
    static unsigned long win_integer(long v, bool hundredths = false);
    static unsigned long win_double(double v, bool hundredths = false);

    const KvRec& rec() const { return rec_; }
    std::vector<BYTE> data() const { return rec_.data(); }

  private:
    void header(unsigned type, unsigned len, const std::string& kind);
    void cell_header(BYTE format, unsigned col, unsigned row);
    KvRec rec_;
    unsigned count_ = 0;
    unsigned page_ = 0;
    unsigned style_ = 0;
    bool quattro_ = false;
    bool wide_ = false;
    unsigned head() const { return wide_ ? 6 : 5; }
};

// The writer of 1-2-3 Release 3 (WK3, version 0x1000) and Release 4/5 (WK4, 0x1002) worksheets:
// records {int16 type, int16 length, data}, cells addressed {word row, byte sheet, byte column}.
// Record 0 takes the last row, sheet and column, the character group and its flags. Records are
// marked "kind.N" as KvLotus marks them.
//
//   KvLotus3 w(0x1002, 9, 1, 3);
//   w.sheet_name(0, "Sales").label(0, 0, 0, '\'', "Item").number(0, 1, 0, 2.5).eof();
class KvLotus3 {
  public:
    explicit KvLotus3(unsigned version = 0x1000, unsigned last_row = 0, unsigned last_sheet = 0,
                      unsigned last_col = 0, BYTE group = 1, BYTE flags = 0);
    struct Style {
        BYTE number;
        WORD font;  // low byte the font (up to 24: bit 3 bold, bit 4 italic), 0x6000 underline
        BYTE align; // bits 2-3: 1 left, 2 right, 3 centre
    };
    // A column entry of a row format: format byte, style flag, style number, repeat count.
    struct Entry {
        BYTE format;
        bool flag;
        WORD style;
        BYTE repeat;
    };
    KvLotus3& record(unsigned type, const std::vector<BYTE>& data, const std::string& kind = "rec");
    KvLotus3& layout(unsigned sheet, BYTE width);
    KvLotus3& widths(unsigned sheet, const std::vector<std::pair<BYTE, BYTE>>& pairs);
    KvLotus3& styles(const std::vector<Style>& styles);
    KvLotus3& font(unsigned number, BYTE attr);
    KvLotus3& sheet_name(unsigned sheet, const std::string& name);
    KvLotus3& dimensions(unsigned sheet, BYTE last_col, unsigned last_row);
    KvLotus3& row_format(unsigned sheet, unsigned row, const std::vector<Entry>& entries);
    KvLotus3& row_default(unsigned sheet, unsigned row, BYTE format);
    KvLotus3& row_same(unsigned sheet, unsigned row, unsigned other_sheet, unsigned other_row);
    KvLotus3& chart();
    KvLotus3& password();
    KvLotus3& label(unsigned sheet, unsigned row, unsigned col, char prefix, const std::string& text);
    KvLotus3& number(unsigned sheet, unsigned row, unsigned col, double v);
    // A number of ten given bytes (special values).
    KvLotus3& real(unsigned sheet, unsigned row, unsigned col, const std::vector<BYTE>& ten);
    KvLotus3& small(unsigned sheet, unsigned row, unsigned col, WORD code);
    KvLotus3& formula(unsigned sheet, unsigned row, unsigned col, double result);
    // A formula whose result is text: the text-result mark, then record 26.
    KvLotus3& formula_text(unsigned sheet, unsigned row, unsigned col, const std::string& text);
    KvLotus3& error(unsigned sheet, unsigned row, unsigned col);
    KvLotus3& eof();

    const KvRec& rec() const { return rec_; }
    std::vector<BYTE> data() const { return rec_.data(); }

  private:
    void header(unsigned type, unsigned len, const std::string& kind);
    void address(unsigned sheet, unsigned row, unsigned col);
    KvRec rec_;
    unsigned count_ = 0;
};
// A double as the ten bytes of an x87 extended value.
std::vector<BYTE> kvlotus_extended(double v);
