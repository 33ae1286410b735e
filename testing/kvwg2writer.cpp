// The 1-2-3 for OS/2 record writer of the tests.
#include "kvwg2writer.h"
#include <cmath>
#include <cstring>
#include <stdexcept>

// Builds the file as a chain of records in memory. A builder method announces its type and body
// length through header(), writes a body of that length, and returns the object, so the order of
// the calls is the order in the file. Lengths are worked out by hand before the body is written,
// so a changed field layout needs its length changed with it. Cells share place() for their
// coordinates, and reals share kvwg2_extended(), which turns 2.5 into seven zero bytes, then A0 00
// 40.
std::vector<BYTE> kvwg2_extended(double v) {
    std::vector<BYTE> out(10, 0);
    // Negative zero compares equal to zero as well, so its sign is dropped.
    if (v == 0) return out;
    uint64_t bits;
    memcpy(&bits, &v, 8);
    unsigned sign = (unsigned)(bits >> 63);
    int exp = (int)(bits >> 52 & 0x7FF);
    uint64_t frac = bits & 0xFFFFFFFFFFFFFull;
    if (exp == 0) throw std::runtime_error("kvwg2_extended: no subnormals");
    // The extended format stores the leading 1 that a double leaves implied. The 52 fraction bits
    // move up by 11 to fill the 63 bits below it.
    uint64_t mant = 1ull << 63 | frac << 11;
    // The exponent changes bias from 1023 to 16383; the all-ones exponent of infinities and NaNs
    // has to stay all ones instead.
    unsigned e = exp == 0x7FF ? 0x7FFF : (unsigned)(exp - 1023 + 16383);
    for (int i = 0; i < 8; ++i) out[i] = (BYTE)(mant >> (8 * i));
    out[8] = (BYTE)e;
    out[9] = (BYTE)(e >> 8 | sign << 7);
    return out;
}

// A kind that is not null must have at least four characters, since exactly four are read. The
// header takes record number 0, so the next record is number 1; with a null kind that next record
// gets 0.
KvWg2::KvWg2(const char* kind, unsigned protection) {
    if (!kind) return;
    header(256, 56, "header");
    rec_.text("DEBR").le16(0).hex("04 00 01 00").pad(12).text(std::string(kind, 4)).pad(26);
    rec_.mark("protection").le16(protection).le16(0);
}

// The mark is set before the type word, so a named offset points at the record's four-byte head
// and its data starts 4 further on. An oversized length throws before anything of the record is
// written.
void KvWg2::header(unsigned type, unsigned len, const std::string& kind) {
    if (len > 0xFFFF) throw std::runtime_error("KvWg2: record too long");
    rec_.mark(kind + "." + std::to_string(count_++)).le16(type).le16(len);
}

void KvWg2::place(unsigned sheet, unsigned col, unsigned row) {
    rec_.le16(sheet + 1).le16(col + 1).le16(row + 1);
}

KvWg2& KvWg2::record(unsigned type, const std::vector<BYTE>& data, const std::string& kind) {
    header(type, (unsigned)data.size(), kind);
    rec_.bytes(data);
    return *this;
}

KvWg2& KvWg2::extent(unsigned sheets, unsigned columns, unsigned third) {
    header(779, 35, "extent");
    rec_.pad(29).le16(sheets).le16(columns).le16(third);
    return *this;
}

KvWg2& KvWg2::workbook() {
    header(795, 4, "book1");
    rec_.le32(0);
    header(806, 2, "book2");
    rec_.le16(0);
    header(801, 2, "book3");
    rec_.le16(0);
    return *this;
}

KvWg2& KvWg2::picture(unsigned number, const std::vector<BYTE>& elements, bool general) {
    unsigned len = 8 + 10 + 1 + (general ? 0 : (unsigned)elements.size() + 1);
    header(794, len, "picture");
    rec_.le16(number).le32(0).le16(0).pad(10).u8(general ? 80 : 81);
    if (!general) rec_.bytes(elements).u8(12);
    return *this;
}

KvWg2& KvWg2::chart(unsigned n, const std::vector<BYTE>& bytes, size_t piece) {
    // Ten bytes with a piece of 4 give an 803 holding 4, then 804s holding 4 and 2. With piece 0
    // the first record takes everything and the loop, whose step would be 0, is not entered.
    size_t first = piece ? std::min(piece, bytes.size()) : bytes.size();
    header(803, (unsigned)(3 + first), "chart");
    rec_.le16(5).u8(n).bytes(std::vector<BYTE>(bytes.begin(), bytes.begin() + first));
    for (size_t at = first; at < bytes.size(); at += piece) {
        size_t len = std::min(piece, bytes.size() - at);
        header(804, (unsigned)(6 + len), "chartmore");
        rec_.le32(0).le16((unsigned)len).bytes(std::vector<BYTE>(bytes.begin() + at,
                                                                 bytes.begin() + at + len));
    }
    return *this;
}

KvWg2& KvWg2::chart_end(bool with784) {
    header(802, 0, "chartend");
    if (with784) {
        header(784, 2, "afterchart");
        rec_.le16(0);
    }
    return *this;
}

KvWg2& KvWg2::width_book(long width, unsigned flag) {
    header(783, 40, "widthbook");
    rec_.u8(11).pad(14).le16(0).pad(8).le32((DWORD)width).le32(0).u8(flag).pad(6);
    return *this;
}

KvWg2& KvWg2::width_sheet(unsigned sheet, long width, unsigned flag) {
    header(783, 48, "widthsheet");
    rec_.u8(8).pad(8).le16(sheet).pad(4).le16(0).pad(18).le32((DWORD)width).le32(0).u8(flag);
    rec_.pad(4);
    return *this;
}

KvWg2& KvWg2::width_column(unsigned sheet, unsigned col, long width, unsigned flag) {
    header(783, 24, "widthcol");
    rec_.u8(1).pad(8).le16(sheet).le16(col).le16(0).le32((DWORD)width).u8(0).u8(flag).pad(3);
    return *this;
}

KvWg2& KvWg2::label(unsigned sheet, unsigned col, unsigned row, const std::string& text,
                    unsigned group, unsigned index) {
    header(773, 12 + (unsigned)text.size(), "label");
    place(sheet, col, row);
    rec_.le16((unsigned)text.size()).u8(group).u8(index).le16(0).text(text);
    return *this;
}

KvWg2& KvWg2::number(unsigned sheet, unsigned col, unsigned row, double v, unsigned group,
                     unsigned index) {
    header(776, 20, "number");
    place(sheet, col, row);
    rec_.le16(0).u8(group).u8(index).bytes(kvwg2_extended(v));
    return *this;
}

KvWg2& KvWg2::formula(unsigned sheet, unsigned col, unsigned row, double v, unsigned group,
                      unsigned index) {
    // The result, then a formula body of a constant.
    header(777, 26, "formula");
    place(sheet, col, row);
    rec_.le16(0).u8(group).u8(index).bytes(kvwg2_extended(v)).le16(2).hex("01 00 03 00");
    return *this;
}

KvWg2& KvWg2::formula_text(unsigned sheet, unsigned col, unsigned row, const std::string& text,
                           unsigned group, unsigned index) {
    header(777, 20, "formula");
    place(sheet, col, row);
    // Exponent 0x7FFF over a zero mantissa is spelled out because kvwg2_extended() sets the
    // mantissa's top bit for every value but zero.
    rec_.le16(0).u8(group).u8(index).hex("00 00 00 00 00 00 00 00 FF 7F");
    header(791, 8 + (unsigned)text.size(), "textresult");
    place(sheet, col, row);
    rec_.le16((unsigned)text.size()).text(text);
    return *this;
}

KvWg2& KvWg2::blank(unsigned sheet, unsigned col, unsigned row) {
    header(798, 6, "blank");
    place(sheet, col, row);
    return *this;
}

KvWg2& KvWg2::run(unsigned sheet, unsigned col, unsigned row, unsigned end_row,
                  const std::vector<KvWg2Entry>& entries) {
    unsigned len = 12;
    // These sizes must match what the loop below writes: 3 bytes for each entry, plus 4 for an
    // integer code or 12 for a real.
    for (const KvWg2Entry& e : entries) len += e.kind == 1 ? 7 : e.kind == 3 ? 15 : 3;
    header(772, len, "run");
    place(sheet, col, row);
    place(sheet, col, end_row);
    for (const KvWg2Entry& e : entries) {
        // The kind takes the low three bits, which leaves five for the skip, so 31 rows is the
        // most that fits. Skip 2 with kind 3 gives 19.
        rec_.u8(e.skip << 3 | e.kind).u8(e.group).u8(e.index);
        if (e.kind == 1) rec_.le16(0).le16((unsigned)e.code & 0xFFFF);
        if (e.kind == 3) rec_.le16(0).bytes(kvwg2_extended(e.real));
    }
    return *this;
}

KvWg2& KvWg2::styles(unsigned group, const std::vector<KvWg2Style>& entries) {
    if (entries.size() > 30) throw std::runtime_error("KvWg2: 30 styles a record");
    header(781, 11 + 66 * (unsigned)entries.size(), "style");
    rec_.u8(0).u8(group).pad(9);
    for (const KvWg2Style& s : entries) {
        rec_.le16(s.format).u8(0).pad(3).le16(s.picture).u8(s.label_align).u8(s.number_align);
        rec_.pad(12 + 12 + 17).le16(0).u8(s.attr).u8(0).pad(11);
    }
    return *this;
}

KvWg2& KvWg2::eof() {
    header(769, 0, "eof");
    return *this;
}
