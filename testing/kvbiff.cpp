// Test helper: the BIFF record writer, the formula results and RK values, and the compound file
// of a BIFF5 workbook.
#include "kvbiff.h"
#include <cstring>
#include "kvcfbwriter.h"

// Picks the value for the writer's level; a level other than 2, 3 or 4 gets the BIFF5 one.
unsigned KvBiff::t(unsigned biff2, unsigned biff3, unsigned biff4, unsigned biff5) const {
    return level_ == 2 ? biff2 : level_ == 3 ? biff3 : level_ == 4 ? biff4 : biff5;
}

// A record's header, its offset named "TYPE.N" and its length field "TYPE.N.len".
KvBiff& KvBiff::begin(unsigned type, const char* name) {
    // The counter runs over all record types, so the first two records may be "bof.0" and
    // "dimensions.1". The name is kept because end() needs it to find the length field; records
    // therefore can't be nested.
    current_ = std::string(name) + "." + std::to_string(count_++);
    r_.mark(current_);
    r_.le16(type).len_le16(current_ + ".len");
    return *this;
}

KvBiff& KvBiff::end() {
    r_.end(current_ + ".len");
    return *this;
}

// A cell record's header, row and column, and its attributes: three bytes at level 2, else the
// XF word.
KvBiff& KvBiff::cell(unsigned type, const char* name, unsigned row, unsigned col, unsigned xf) {
    // The record stays open: the caller adds its body and then calls end(), or counted_text(),
    // which does so itself.
    begin(type, name);
    r_.le16(row).le16(col);
    if (level_ == 2)
        r_.u8(0).u8(xf & 0xFF).u8((xf >> 8) & 7);
    else
        r_.le16(xf);
    return *this;
}

KvBiff& KvBiff::bof(unsigned kind) {
    begin(t(0x0009, 0x0209, 0x0409, 0x0809), "bof");
    // Level 5 states its version as 0x0500, the lower levels as the plain level number, and only
    // level 5 has the two words after the kind.
    r_.le16(level_ == 5 ? 0x0500 : (unsigned)level_).le16(kind);
    if (level_ == 5) r_.le16(0x096C).le16(0x07C9);
    return end();
}

KvBiff& KvBiff::eof() {
    return begin(0x000A, "eof").end();
}

KvBiff& KvBiff::dimensions(unsigned r0, unsigned r1, unsigned c0, unsigned c1) {
    begin(t(0x0000, 0x0200, 0x0200, 0x0200), "dimensions");
    r_.le16(r0).le16(r1).le16(c0).le16(c1);
    if (level_ > 2) r_.le16(0);
    return end();
}

KvBiff& KvBiff::font(unsigned options) {
    begin(t(0x0031, 0x0231, 0x0231, 0x0031), "font");
    r_.le16(200).le16(options);
    if (level_ > 2) r_.le16(0x7FFF);
    // Level 5 holds boldness as a weight as well, so bit 0 of the options is repeated here: 700
    // when set, else 400.
    if (level_ == 5) r_.le16(options & 1 ? 700 : 400).le16(0).u8(0).u8(0).u8(0).u8(0);
    r_.u8(5).text("Arial");
    return end();
}

KvBiff& KvBiff::xf(unsigned font, unsigned format, unsigned align) {
    // At level 5 font and format are words and the body has 16 bytes; below it they are single
    // bytes, so both must stay under 256, and the body has 12.
    if (level_ == 5) {
        begin(0x00E0, "xf");
        r_.le16(font).le16(format).le16(0xFFF5).le16(align).le32(0).le32(0);
    } else {
        begin(level_ == 3 ? 0x0243 : 0x0443, "xf");
        r_.u8(font).u8(format).le16(0).le16(align).le16(0).le32(0);
    }
    return end();
}

KvBiff& KvBiff::blank(unsigned row, unsigned col, unsigned xf) {
    return cell(t(0x0001, 0x0201, 0x0201, 0x0201), "blank", row, col, xf).end();
}

KvBiff& KvBiff::integer(unsigned row, unsigned col, unsigned attr, unsigned value) {
    cell(0x0002, "integer", row, col, attr);
    r_.le16(value);
    return end();
}

KvBiff& KvBiff::number(unsigned row, unsigned col, unsigned xf, double value) {
    cell(t(0x0003, 0x0203, 0x0203, 0x0203), "number", row, col, xf);
    r_.bytes(kvbiff_double(value));
    return end();
}

KvBiff& KvBiff::label(unsigned row, unsigned col, unsigned xf, const std::string& text) {
    cell(t(0x0004, 0x0204, 0x0204, 0x0204), "label", row, col, xf);
    return counted_text(text);
}

KvBiff& KvBiff::rstring(unsigned row, unsigned col, unsigned xf, const std::string& text) {
    cell(0x00D6, "rstring", row, col, xf);
    // Behind the text comes a list of one formatting run: the count 1, then first character 0 and
    // font 1, so the run covers the whole text.
    r_.le16((unsigned)text.size()).text(text).u8(1).u8(0).u8(1);
    return end();
}

KvBiff& KvBiff::boolerr(unsigned row, unsigned col, unsigned xf, unsigned value, bool error) {
    cell(t(0x0005, 0x0205, 0x0205, 0x0205), "boolerr", row, col, xf);
    r_.u8(value).u8(error ? 1 : 0);
    return end();
}

KvBiff& KvBiff::rk(unsigned row, unsigned col, unsigned xf, DWORD rk) {
    cell(0x027E, "rk", row, col, xf);
    r_.le32(rk);
    return end();
}

KvBiff& KvBiff::mulrk(unsigned row, unsigned col,
                      const std::vector<std::pair<unsigned, DWORD>>& values) {
    begin(0x00BD, "mulrk");
    r_.le16(row).le16(col);
    for (auto& v : values) r_.le16(v.first).le32(v.second);
    // The last column is derived from the count: three values from column 2 end at column 4. The
    // list must not be empty, or the last column would come before the first.
    r_.le16(col + (unsigned)values.size() - 1);
    return end();
}

KvBiff& KvBiff::formula(unsigned row, unsigned col, unsigned xf, const std::vector<BYTE>& result) {
    // The result must be exactly 8 bytes, as made by the kvbiff_ result functions, or all fields
    // behind it shift. The expression is the same whatever the result, so only the stored bytes
    // tell a reader the value.
    cell(t(0x0006, 0x0206, 0x0406, 0x0006), "formula", row, col, xf);
    r_.bytes(result);
    r_.le16(0);
    if (level_ > 2) r_.le32(0);
    // The expression: a number token of 1.
    r_.le16(3).u8(0x1E).le16(1);
    return end();
}

KvBiff& KvBiff::string(const std::string& text) {
    begin(level_ == 2 ? 0x0007 : 0x0207, "string");
    return counted_text(text);
}

// A text after its length (a byte at level 2, else a word), and the record's end.
KvBiff& KvBiff::counted_text(const std::string& text) {
    if (level_ == 2)
        r_.u8((unsigned)text.size());
    else
        r_.le16((unsigned)text.size());
    r_.text(text);
    return end();
}

KvBiff& KvBiff::colwidth(unsigned first, unsigned last, unsigned width) {
    begin(0x0024, "colwidth");
    r_.u8(first).u8(last).le16(width);
    return end();
}

KvBiff& KvBiff::colinfo(unsigned first, unsigned last, unsigned width, bool hidden) {
    begin(0x007D, "colinfo");
    r_.le16(first).le16(last).le16(width).le16(15).le16(hidden ? 1 : 0).le16(0);
    return end();
}

KvBiff& KvBiff::defcolwidth(unsigned chars) {
    begin(0x0055, "defcolwidth");
    r_.le16(chars);
    return end();
}

KvBiff& KvBiff::refmode(bool a1) {
    begin(0x000F, "refmode");
    r_.le16(a1 ? 1 : 0);
    return end();
}

KvBiff& KvBiff::datemode(bool is1904) {
    begin(0x0022, "datemode");
    r_.le16(is1904 ? 1 : 0);
    return end();
}

KvBiff& KvBiff::filepass() {
    begin(0x002F, "filepass");
    // Only the record is written; the records after it stay in plain form.
    r_.le32(0x12345678);
    return end();
}

KvBiff& KvBiff::olesize(unsigned r0, unsigned r1, unsigned c0, unsigned c1) {
    begin(0x00DE, "olesize");
    r_.le16(0).le16(r0).le16(r1).u8(c0).u8(c1);
    return end();
}

KvBiff& KvBiff::window1(unsigned active) {
    begin(0x003D, "window1");
    r_.le16(0).le16(0).le16(8000).le16(6000).le16(0x38).le16(active).le16(0).le16(1).le16(600);
    return end();
}

KvBiff& KvBiff::index(unsigned r0, unsigned r1) {
    begin(t(0x000B, 0x020B, 0x020B, 0x020B), "index");
    r_.le32(0).le16(r0).le16(r1).le32(0);
    return end();
}

KvBiff& KvBiff::obj(unsigned kind, unsigned options) {
    begin(0x005D, "obj");
    r_.le32(1).le16(kind).le16(1).le16(options).pad(26);
    return end();
}

KvBiff& KvBiff::boundsheet(const std::string& name, unsigned kind) {
    begin(0x0085, "boundsheet");
    // Remembers where the position field lies, before its placeholder 0 is written, for sheet() to
    // fill in.
    boundsheets_.push_back(r_.size());
    // The shift puts the kind in the word's second byte: kind 2 is written as 00 02.
    r_.le32(0).le16(kind << 8).u8((unsigned)name.size()).text(name);
    return end();
}

KvBiff& KvBiff::sheet(unsigned n) {
    r_.mark("sheet." + std::to_string(n));
    // Call it right before the sheet's bof(), after the boundsheet() calls, since the position is
    // the current stream size. Sheets count from 0 in the order of those calls; a number past them
    // only sets the mark.
    if (n < boundsheets_.size()) r_.put_le32(boundsheets_[n], (DWORD)r_.size());
    return *this;
}

KvBiff& KvBiff::raw(unsigned type, const std::vector<BYTE>& body) {
    begin(type, "raw");
    r_.bytes(body);
    return end();
}

std::vector<BYTE> kvbiff_double(double v) {
    std::vector<BYTE> b(8);
    // Copies the host's own layout, which is the file's on a little-endian machine.
    memcpy(b.data(), &v, 8);
    return b;
}

std::vector<BYTE> kvbiff_string_result() {
    // The two 0xFF bytes at the end tell these results from a number, as a double ending so is a
    // NaN. The first byte gives the kind: 0 string, 1 boolean, 2 error.
    return {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
}

std::vector<BYTE> kvbiff_bool_result(bool v) {
    return {1, 0, (BYTE)(v ? 1 : 0), 0, 0, 0, 0xFF, 0xFF};
}

std::vector<BYTE> kvbiff_error_result(unsigned code) {
    return {2, 0, (BYTE)code, 0, 0, 0, 0xFF, 0xFF};
}

DWORD kvbiff_rk_int(LONG v, bool hundredths) {
    // Bit 1 marks an integer, bit 0 the division by 100: 5 gives 0x16, and 0x17 with hundredths,
    // read as 0.05. The value must fit in 30 bits with its sign, since the shift drops the top
    // two.
    return (DWORD)v << 2 | 2 | (hundredths ? 1 : 0);
}

DWORD kvbiff_rk_real(double v, bool hundredths) {
    BYTE b[8];
    memcpy(b, &v, 8);
    DWORD hi = (DWORD)b[4] | (DWORD)b[5] << 8 | (DWORD)b[6] << 16 | (DWORD)b[7] << 24;
    // The low half and the two lowest bits of the high half are lost, so only doubles with zeros
    // there survive exactly. 1.0 gives 0x3FF00000; with hundredths 0x3FF00001, read as 0.01, as v
    // itself is not scaled.
    return (hi & ~3u) | (hundredths ? 1 : 0);
}

std::vector<BYTE> kvbiff_compound(const std::vector<BYTE>& book, bool excel_clsid,
                                  const std::vector<BYTE>& workbook) {
    std::vector<KvCfbNode> top;
    // An empty stream is left out rather than written with no bytes, so a file can hold either
    // stream, both or neither.
    if (!book.empty()) {
        KvCfbNode b;
        b.name = "Book";
        b.data = book;
        top.push_back(b);
    }
    if (!workbook.empty()) {
        KvCfbNode w;
        w.name = "Workbook";
        w.data = workbook;
        top.push_back(w);
    }
    KvCfbOptions opt;
    if (excel_clsid) kvcfb_clsid("{00020810-0000-0000-C000-000000000046}", opt.root_clsid);
    return kvcfb_write(top, opt);
}
