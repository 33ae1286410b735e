// The Lotus record writer of the tests: records and cells of the 1-2-3 Release 1/2 layout.
#include "kvlotuswriter.h"
#include <cstring>

KvLotus::KvLotus(unsigned version, unsigned first_type) {
    header(first_type, 2, "bof");
    rec_.le16(version);
}

void KvLotus::header(unsigned type, unsigned len, const std::string& kind) {
    rec_.mark(kind + "." + std::to_string(count_++)).le16(type).le16(len);
}

void KvLotus::cell_header(BYTE format, unsigned col, unsigned row) {
    if (wide_) {
        rec_.le16(col | page_ << 8).le16(row).le16(0);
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
    std::string n = name.substr(0, 16);
    rec_.text(n).pad(16 - n.size()).le16(col).le16(0).le16(0).le16(0);
    return *this;
}

KvLotus& KvLotus::integer(unsigned col, unsigned row, int v, BYTE format) {
    header(13, head() + 2, "integer");
    cell_header(format, col, row);
    rec_.le16((unsigned)v & 0xFFFF);
    return *this;
}

namespace {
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
    unsigned flen = 1 + (unsigned)text.size() + 1 + 1;
    header(16, head() + 8 + 2 + flen, "formula");
    cell_header(KVLOTUS_DEFAULT, col, row);
    rec_.hex("00 00 00 00 00 00 F8 FF");
    rec_.le16(flen).u8(0x06).text(text).u8(0).u8(0x03);
    unsigned len = head() + (quattro_ ? 1 : 0) + (unsigned)text.size() + 1;
    header(51, len, "string");
    cell_header(KVLOTUS_DEFAULT, col, row);
    if (quattro_) rec_.u8((BYTE)text.size());
    rec_.text(text).u8(0);
    return *this;
}

KvLotus& KvLotus::eof() {
    header(1, 0, "eof");
    return *this;
}
