// The Lotus record writer of the tests: records and cells of the 1-2-3 Release 1/2 layout.
#include "kvlotuswriter.h"
#include <cmath>
#include <cstring>

// The first record takes number 0, so its mark is always "bof.0" and later records count on from
// there.
KvLotus::KvLotus(unsigned version, unsigned first_type) {
    header(first_type, 2, "bof");
    rec_.le16(version);
}

// The number in a mark counts all records, not those of one kind: after "bof.0" come "range.1" and
// "window1.2". Nothing compares len with what follows, so each caller must write exactly len bytes
// or a reader loses step at the next record.
void KvLotus::header(unsigned type, unsigned len, const std::string& kind) {
    rec_.mark(kind + "." + std::to_string(count_++)).le16(type).le16(len);
}

void KvLotus::cell_header(BYTE format, unsigned col, unsigned row) {
    // The shift binds before the |, so column 3 on page 2 gives 0x0203. A column above 255 would
    // run into the page bits. The wide form drops format and takes six bytes against five, which
    // head() must match, since callers size their records with it.
    if (wide_) {
        rec_.le16(col | page_ << 8).le16(row).le16(style_);
        return;
    }
    rec_.u8(format).le16(col | page_ << 8).le16(row);
}

KvLotus& KvLotus::record(unsigned type, const std::vector<BYTE>& data, const std::string& kind) {
    header(type, (unsigned)data.size(), kind);
    rec_.bytes(data);
    return *this;
}

KvLotus& KvLotus::range(unsigned c0, unsigned r0, unsigned c1, unsigned r1) {
    header(6, 8, "range");
    rec_.le16(c0).le16(r0).le16(c1).le16(r1);
    return *this;
}

KvLotus& KvLotus::window1(BYTE format, unsigned width) {
    header(7, 32, "window1");
    // 2 + 2 + 1 + 1 + 2 bytes of fields and 24 of padding make up the 32 declared.
    rec_.le16(0).le16(0).u8(format).u8(0).le16(width).pad(24);
    return *this;
}

KvLotus& KvLotus::colwidth(unsigned col, BYTE width) {
    header(8, 3, "colwidth");
    rec_.le16(col).u8(width);
    return *this;
}

KvLotus& KvLotus::field_name(unsigned col, const std::string& name) {
    header(11, 24, "fieldname");
    // Cutting to 16 characters keeps the subtraction below from wrapping and the record at its
    // fixed 24 bytes.
    std::string n = name.substr(0, 16);
    rec_.text(n).pad(16 - n.size()).le16(col).le16(0).le16(0).le16(0);
    return *this;
}

KvLotus& KvLotus::integer(unsigned col, unsigned row, int v, BYTE format) {
    header(13, head() + 2, "integer");
    cell_header(format, col, row);
    // The mask keeps the low 16 bits in two's complement: -1 is stored as 0xFFFF, and values
    // beyond 16 bits wrap.
    rec_.le16((unsigned)v & 0xFFFF);
    return *this;
}

namespace {
// Copies the double in the byte order of the host, which is the file's order on a little-endian
// machine.
void put_double(KvRec& r, double v) {
    BYTE b[8];
    memcpy(b, &v, 8);
    r.bytes(std::vector<BYTE>(b, b + 8));
}
} // namespace

KvLotus& KvLotus::number(unsigned col, unsigned row, double v, BYTE format) {
    header(14, head() + 8, "number");
    cell_header(format, col, row);
    put_double(rec_, v);
    return *this;
}

KvLotus& KvLotus::label(unsigned col, unsigned row, char prefix, const std::string& text) {
    // "Item" with a prefix, a narrow header and no Quattro flag gives 5 + 1 + 0 + 4 + 1 = 11. The
    // optional bytes counted here must be the ones written below. The Quattro length byte counts
    // the text alone, without prefix or closing 0.
    unsigned len = head() + (prefix ? 1 : 0) + (quattro_ ? 1 : 0) + (unsigned)text.size() + 1;
    header(15, len, "label");
    cell_header(KVLOTUS_DEFAULT, col, row);
    if (prefix) rec_.u8((BYTE)prefix);
    if (quattro_) rec_.u8((BYTE)text.size());
    rec_.text(text).u8(0);
    return *this;
}

KvLotus& KvLotus::formula(unsigned col, unsigned row, double result, BYTE format) {
    header(16, head() + 8 + 2 + 4, "formula");
    cell_header(format, col, row);
    put_double(rec_, result);
    // An integer constant and the end of the formula.
    rec_.le16(4).u8(0x05).le16((unsigned)(int)result & 0xFFFF).u8(0x03);
    return *this;
}

KvLotus& KvLotus::formula_text(unsigned col, unsigned row, const std::string& text) {
    // The code 0x06, the text, its 0 byte and the end code 0x03: "Total" gives 8.
    unsigned flen = 1 + (unsigned)text.size() + 1 + 1;
    header(16, head() + 8 + 2 + flen, "formula");
    cell_header(KVLOTUS_DEFAULT, col, row);
    // Eight bytes in the place of the cached double; the text itself comes in the next record.
    rec_.hex("00 00 00 00 00 00 F8 FF");
    rec_.le16(flen).u8(0x06).text(text).u8(0).u8(0x03);
    unsigned len = head() + (quattro_ ? 1 : 0) + (unsigned)text.size() + 1;
    // A record of its own with its own number, so "formula.3" is followed by "string.4". It
    // repeats the cell address and, unlike a label, has no prefix byte.
    header(51, len, "string");
    cell_header(KVLOTUS_DEFAULT, col, row);
    if (quattro_) rec_.u8((BYTE)text.size());
    rec_.text(text).u8(0);
    return *this;
}

KvLotus& KvLotus::win_format(const std::vector<BYTE>& data) {
    return record(0x5456, data, "winformat");
}

KvLotus& KvLotus::win_style(unsigned w, int k, unsigned pad) {
    header(0x545A, 6 + pad, "winstyle");
    // The mask lets a negative index through as a word: -1 becomes 0xFFFF.
    rec_.le16(w).le16(0).le16((unsigned)k & 0xFFFF);
    for (unsigned i = 0; i < pad; ++i) rec_.u8(0);
    return *this;
}

KvLotus& KvLotus::win_number(unsigned col, unsigned row, unsigned long v) {
    // The constructor does not turn wide headers on, so wide(true) must come before this call for
    // the six-byte header.
    header(0x545B, head() + 4, "winnumber");
    cell_header(KVLOTUS_DEFAULT, col, row);
    rec_.le32((DWORD)v);
    return *this;
}

unsigned long KvLotus::win_integer(long v, bool hundredths) {
    // The value sits above two flag bits: 5 gives 22, or 23 in hundredths. The mask drops what a
    // 64-bit long holds above 32 bits.
    return (((unsigned long)v << 2) & 0xFFFFFFFFul) | 2 | (hundredths ? 1 : 0);
}

unsigned long KvLotus::win_double(double v, bool hundredths) {
    unsigned long long b;
    memcpy(&b, &v, 8);
    // Clearing the two lowest bits makes room for the flags; bit 1 stays 0 to tell a double from
    // an integer. 1.0 gives 0x3FF00000. The lower bits of the mantissa are lost, and v is not
    // scaled: for 1.25 in hundredths pass 125.
    return (unsigned long)((b >> 32) & 0xFFFFFFFCull) | (hundredths ? 1 : 0);
}

KvLotus& KvLotus::eof() {
    header(1, 0, "eof");
    return *this;
}

// ---- 1-2-3 Release 3 and 4 ----

std::vector<BYTE> kvlotus_extended(double v) {
    std::vector<BYTE> out(10, 0);
    // Zero has no leading 1 bit to normalise; the steps below would give it a nonzero exponent.
    if (v == 0) return out;
    int e = 0;
    // frexp gives a fraction from 0.5 up to 1, so scaling by 2^64 sets the top bit, the explicit
    // integer bit of the x87 format. The exponent drops by one because that bit counts as 1, not
    // 0.5. For 2.5: m = 0.625, e = 2, mantissa 0xA000000000000000, exponent 0x4000. v must be
    // finite; real() takes the bytes of special values.
    double m = std::frexp(std::fabs(v), &e);
    unsigned long long mant = (unsigned long long)std::ldexp(m, 64);
    unsigned exp = (unsigned)(e - 1 + 16383) | (v < 0 ? 0x8000u : 0);
    for (int i = 0; i < 8; ++i) out[i] = (BYTE)(mant >> (8 * i));
    out[8] = (BYTE)exp;
    out[9] = (BYTE)(exp >> 8);
    return out;
}

KvLotus3::KvLotus3(unsigned version, unsigned last_row, unsigned last_sheet, unsigned last_col,
                   BYTE group, BYTE flags) {
    header(0, 26, "bof");
    rec_.le16(version).le16(0).le16(0).le16(0).le16(last_row).u8(last_sheet).u8(last_col);
    rec_.le16(0).le16(0).u8(group).u8(flags).pad(8);
}

void KvLotus3::header(unsigned type, unsigned len, const std::string& kind) {
    rec_.mark(kind + "." + std::to_string(count_++)).le16(type).le16(len);
}

// The stored order is row, sheet, column, not that of the parameters. These four bytes are the 4
// in the cell records' lengths.
void KvLotus3::address(unsigned sheet, unsigned row, unsigned col) {
    rec_.le16(row).u8(sheet).u8(col);
}

KvLotus3& KvLotus3::record(unsigned type, const std::vector<BYTE>& data, const std::string& kind) {
    header(type, (unsigned)data.size(), kind);
    rec_.bytes(data);
    return *this;
}

KvLotus3& KvLotus3::layout(unsigned sheet, BYTE width) {
    header(6, 6, "layout");
    rec_.u8(sheet).pad(3).u8(width).u8(0);
    return *this;
}

KvLotus3& KvLotus3::widths(unsigned sheet, const std::vector<std::pair<BYTE, BYTE>>& pairs) {
    header(7, 4 + 2 * (unsigned)pairs.size(), "widths");
    rec_.u8(sheet).pad(3);
    for (const auto& p : pairs) rec_.u8(p.first).u8(p.second);
    return *this;
}

// Record 27 serves several purposes, told apart by its first word: 4070 here, 4080 in font() and
// 14000 in sheet_name(). All styles go into one record, 15 bytes each after a 12-byte head.
KvLotus3& KvLotus3::styles(const std::vector<Style>& styles) {
    header(27, 12 + 15 * (unsigned)styles.size(), "styles");
    rec_.le16(4070).pad(10);
    for (const Style& s : styles) rec_.u8(s.number).le16(s.font).pad(3).u8(s.align).pad(8);
    return *this;
}

KvLotus3& KvLotus3::font(unsigned number, BYTE attr) {
    header(27, 19, "font");
    rec_.le16(4080).le16(number).pad(13).u8(attr).u8(0);
    return *this;
}

KvLotus3& KvLotus3::sheet_name(unsigned sheet, const std::string& name) {
    header(27, 4 + (unsigned)name.size() + 1, "sheetname");
    rec_.le16(14000).le16(sheet).text(name).u8(0);
    return *this;
}

KvLotus3& KvLotus3::dimensions(unsigned sheet, BYTE last_col, unsigned last_row) {
    header(31, 8, "dimensions");
    rec_.u8(sheet).u8(last_col).u8(1).u8(0).le16(0).le16(last_row);
    return *this;
}

KvLotus3& KvLotus3::row_format(unsigned sheet, unsigned row, const std::vector<Entry>& entries) {
    unsigned len = 4;
    // An entry takes a fifth byte only when it has a repeat count, flagged by 0x80 in its fourth.
    // Two entries, one of them repeated, give 4 + 4 + 5 = 13.
    for (const Entry& e : entries) len += e.repeat ? 5 : 4;
    header(19, len, "rowformat");
    rec_.u8(sheet).u8(0).le16(row);
    for (const Entry& e : entries) {
        // The style number starts at bit 6: style 2 with the flag set gives 0x81. Numbers up to
        // 1023 fit the word.
        rec_.u8(e.format).le16((unsigned)(e.style << 6) | (e.flag ? 1 : 0));
        rec_.u8(e.repeat ? 0x80 : 0);
        if (e.repeat) rec_.u8(e.repeat);
    }
    return *this;
}

KvLotus3& KvLotus3::row_default(unsigned sheet, unsigned row, BYTE format) {
    header(19, 12, "rowdefault");
    // The second byte selects the form of record 19: 0 for entries, 1 for a default, 2 for a copy
    // of another row. Bit 7 of the format moves to the next byte as 2, so 0xF1 is written as 0x71,
    // 2.
    rec_.u8(sheet).u8(1).le16(row).u8(format & 0x7F).u8(format & 0x80 ? 2 : 0).pad(6);
    return *this;
}

KvLotus3& KvLotus3::row_same(unsigned sheet, unsigned row, unsigned other_sheet,
                             unsigned other_row) {
    header(19, 8, "rowsame");
    rec_.u8(sheet).u8(2).le16(row).le16(other_sheet).le16(other_row);
    return *this;
}

KvLotus3& KvLotus3::chart() {
    header(17, 8, "chart");
    rec_.u8(2).pad(7);
    return *this;
}

KvLotus3& KvLotus3::password() {
    header(2, 4, "password");
    rec_.pad(4);
    return *this;
}

KvLotus3& KvLotus3::label(unsigned sheet, unsigned row, unsigned col, char prefix,
                          const std::string& text) {
    header(22, 4 + 1 + (unsigned)text.size() + 1, "label");
    address(sheet, row, col);
    // The prefix byte is written even when it is 0, unlike in KvLotus::label().
    rec_.u8((BYTE)prefix).text(text).u8(0);
    return *this;
}

KvLotus3& KvLotus3::real(unsigned sheet, unsigned row, unsigned col, const std::vector<BYTE>& ten) {
    // The length is fixed at 4 + 10, so ten must hold exactly ten bytes.
    header(23, 14, "number");
    address(sheet, row, col);
    rec_.bytes(ten);
    return *this;
}

KvLotus3& KvLotus3::number(unsigned sheet, unsigned row, unsigned col, double v) {
    return real(sheet, row, col, kvlotus_extended(v));
}

KvLotus3& KvLotus3::small(unsigned sheet, unsigned row, unsigned col, WORD code) {
    header(24, 6, "small");
    address(sheet, row, col);
    rec_.le16(code);
    return *this;
}

KvLotus3& KvLotus3::formula(unsigned sheet, unsigned row, unsigned col, double result) {
    header(25, 4 + 10 + 4, "formula");
    address(sheet, row, col);
    rec_.bytes(kvlotus_extended(result));
    // The formula: a number constant and its end (skipped by readers of the cached result).
    rec_.le16(2).u8(0x05).u8(0x03);
    return *this;
}

KvLotus3& KvLotus3::formula_text(unsigned sheet, unsigned row, unsigned col,
                                 const std::string& text) {
    header(25, 4 + 10 + 4, "formula");
    address(sheet, row, col);
    // Fills the ten bytes of the cached result. Its exponent bits are all ones, which no finite
    // number from kvlotus_extended() has.
    rec_.hex("00 00 00 00 00 00 00 E0 FF FF");
    rec_.le16(2).u8(0x05).u8(0x03);
    header(26, 4 + (unsigned)text.size() + 1, "textresult");
    address(sheet, row, col);
    rec_.text(text).u8(0);
    return *this;
}

KvLotus3& KvLotus3::error(unsigned sheet, unsigned row, unsigned col) {
    header(20, 4, "error");
    address(sheet, row, col);
    return *this;
}

KvLotus3& KvLotus3::eof() {
    header(1, 0, "eof");
    return *this;
}
