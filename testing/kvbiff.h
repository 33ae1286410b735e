// Test helper: a writer of Excel record files of the four generations (BIFF2 to BIFF5) from the
// records' layouts, over the record builder, so that every record has a named offset that damage
// rows can aim at; and a BIFF5 workbook of sheets behind BOUNDSHEET records, wrapped as the
// "Book" stream of a compound file.
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"

// Cell attributes at level 2 (the three attribute bytes) packed in one word: format index in bits
// 0-5, font number in bits 6-7, alignment in bits 8-10. Levels 3-5 give an XF index instead.
constexpr unsigned kvbiff_attr2(unsigned format, unsigned font, unsigned align) {
    return (format & 0x3F) | (font & 3) << 6 | (align & 7) << 8;
}

class KvBiff {
  public:
    explicit KvBiff(int level) : level_(level) {}
    int level() const { return level_; }
    // Every record method names the record's offset "TYPE.N" ("number.0", "label.3"), where its
    // header starts, and its length field "TYPE.N.len"; N counts all records written.
    KvBiff& bof(unsigned kind = 0x0010);
    KvBiff& eof();
    KvBiff& dimensions(unsigned first_row, unsigned row_after, unsigned first_col,
                       unsigned col_after);
    KvBiff& font(unsigned options);
    KvBiff& xf(unsigned font, unsigned format, unsigned align);
    KvBiff& blank(unsigned row, unsigned col, unsigned xf);
    KvBiff& integer(unsigned row, unsigned col, unsigned attr, unsigned value);
    KvBiff& number(unsigned row, unsigned col, unsigned xf, double value);
    KvBiff& label(unsigned row, unsigned col, unsigned xf, const std::string& text);
    KvBiff& rstring(unsigned row, unsigned col, unsigned xf, const std::string& text);
    KvBiff& boolerr(unsigned row, unsigned col, unsigned xf, unsigned value, bool error);
    KvBiff& rk(unsigned row, unsigned col, unsigned xf, DWORD rk);
    KvBiff& mulrk(unsigned row, unsigned col,
                  const std::vector<std::pair<unsigned, DWORD>>& values);
    // A formula with its 8-byte stored result, then (for a string result) its STRING record.
    KvBiff& formula(unsigned row, unsigned col, unsigned xf, const std::vector<BYTE>& result);
    KvBiff& string(const std::string& text);
    KvBiff& colwidth(unsigned first, unsigned last, unsigned width);
    KvBiff& colinfo(unsigned first, unsigned last, unsigned width, bool hidden = false);
    KvBiff& defcolwidth(unsigned chars);
    KvBiff& refmode(bool a1);
    KvBiff& datemode(bool is1904);
    KvBiff& filepass();
    KvBiff& olesize(unsigned first_row, unsigned last_row, unsigned first_col, unsigned last_col);
    KvBiff& window1(unsigned active);
    KvBiff& index(unsigned first_row, unsigned row_after);
    KvBiff& obj(unsigned kind, unsigned options);
    // A BOUNDSHEET whose BOF position is filled in by sheet().
    KvBiff& boundsheet(const std::string& name, unsigned kind = 0);
    // Marks the start of sheet n (its BOF follows) and fills in BOUNDSHEET n's position.
    KvBiff& sheet(unsigned n);
    // Any record of a type and body.
    KvBiff& raw(unsigned type, const std::vector<BYTE>& body);
    const KvRec& rec() const { return r_; }
    std::vector<BYTE> data() const { return r_.data(); }

  private:
    KvBiff& begin(unsigned type, const char* name);
    KvBiff& end();
    KvBiff& counted_text(const std::string& text);
    KvBiff& cell(unsigned type, const char* name, unsigned row, unsigned col, unsigned xf);
    unsigned t(unsigned biff2, unsigned biff3, unsigned biff4, unsigned biff5) const;
    int level_;
    KvRec r_;
    std::vector<size_t> boundsheets_; // offsets of the BOUNDSHEET position fields
    unsigned count_ = 0;
    std::string current_; // the record being written
};

// A double's eight bytes, and the stored results of formulas: a string (a STRING record
// follows), a boolean, an error.
std::vector<BYTE> kvbiff_double(double v);
std::vector<BYTE> kvbiff_string_result();
std::vector<BYTE> kvbiff_bool_result(bool v);
std::vector<BYTE> kvbiff_error_result(unsigned code);
// An RK value of an integer, or of a double's high half (both with the divide-by-100 flag when
// asked).
DWORD kvbiff_rk_int(LONG v, bool hundredths = false);
DWORD kvbiff_rk_real(double v, bool hundredths = false);

// A compound file holding a BIFF5 record stream as "Book" (none when it is empty) and, when
// given, a BIFF8 "Workbook", with Excel's class id in its root entry unless told not to.
std::vector<BYTE> kvbiff_compound(const std::vector<BYTE>& book, bool excel_clsid = true,
                                  const std::vector<BYTE>& workbook = {});
