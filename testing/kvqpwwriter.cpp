// The Quattro Pro for Windows record writer of the tests.
#include "kvqpwwriter.h"
#include <stdexcept>
#include "kvrasterwriter.h"

// Each builder call appends one or more records to a shared byte buffer and returns the writer, so
// a notebook is a chain of calls whose order is the file order. Records start in header(), which
// names the spot, then writes type and length; the caller must follow with as many body bytes as
// it declared, as the length is fixed before the body exists. The constructor lays down the
// version record first. Nothing checks the sequence of calls, so tests can also build odd
// notebooks.
KvQpw::KvQpw(unsigned version) {
    header(0, 2, "bof");
    rec_.le16(version);
}

void KvQpw::header(unsigned type, unsigned len, const std::string& kind) {
    // The number counts records of every kind, so the first style after the opening record is
    // "style.1", not "style.0".
    marks_.push_back(kind + "." + std::to_string(count_++));
    rec_.mark(marks_.back()).le16(type).le16(len);
}

std::string KvQpw::mark(const std::string& kind, unsigned n) const {
    // The comparison includes the dot, so "props" does not match "propsnext.4". n drops only on a
    // match because && stops early: n = 1 passes over one record of the kind and returns the next.
    for (const std::string& m : marks_)
        if (m.compare(0, kind.size() + 1, kind + ".") == 0 && n-- == 0) return m;
    throw std::runtime_error("no record " + kind);
}

void KvQpw::cell_head(unsigned col, unsigned row, unsigned style) {
    // Bits 0 to 2 and bit 15 stay clear: style 5 gives 0x0028, and style numbers above 4095 lose
    // their high bits.
    rec_.u8(col).u8(0).le16(row).le16((style << 3) & 0x7FF8);
}

KvQpw& KvQpw::record(unsigned type, const std::vector<BYTE>& body, const std::string& kind) {
    header(type, (unsigned)body.size(), kind);
    rec_.bytes(body);
    return *this;
}

KvQpw& KvQpw::style(BYTE format, BYTE align, BYTE font, bool wide) {
    header(206, wide ? 12 : 8, "style");
    // The fields before the padding take 5 bytes, so 3 more make 8 and 7 more make 12.
    rec_.u8(format).u8(align).le16(0).u8(font).pad(wide ? 7 : 3);
    return *this;
}

KvQpw& KvQpw::font(BYTE flags, const std::string& face) {
    // Cutting the name to 31 bytes leaves at least one byte of padding in the 32-byte field and
    // keeps the pad count from going below 1.
    std::string f = face.substr(0, 31);
    header(207, 4 + 32, "font");
    rec_.le16(200).u8(flags).u8(0).text(f).pad(32 - f.size());
    return *this;
}

KvQpw& KvQpw::user_format(unsigned id, const std::string& format) {
    header(230, 2 + (unsigned)format.size() + 1, "format");
    rec_.le16(id).text(format).u8(0);
    return *this;
}

KvQpw& KvQpw::graph(const std::string& name) {
    header(601, (unsigned)name.size() + 1, "graph");
    rec_.text(name).u8(0);
    return *this;
}

KvQpw& KvQpw::graph_end() {
    // The end of a graph's records: the marker the scan of record 799 looks for, then a count
    // of 16 bytes to pass over.
    header(799, 20, "graphend");
    rec_.hex("00 00 24 03").le16(16).pad(16);
    return *this;
}

KvQpw& KvQpw::graph_cells(unsigned type, BYTE a, BYTE b, unsigned c, unsigned d) {
    header(type, 10, "cells");
    rec_.le16(0).u8(a).u8(b).le16(c).u8(0).le16(d).u8(0);
    return *this;
}

KvQpw& KvQpw::series_count(unsigned n) {
    header(706, 2, "seriescount");
    rec_.le16(n);
    return *this;
}

KvQpw& KvQpw::next_series() {
    header(708, 0, "nextseries");
    return *this;
}

KvQpw& KvQpw::series_range(BYTE first_col, unsigned first_row, BYTE last_col, unsigned last_row,
                           BYTE sheet) {
    header(710, 10, "range");
    rec_.le16(0).u8(first_col).u8(sheet).le16(first_row).u8(last_col).u8(sheet).le16(last_row);
    return *this;
}

KvQpw& KvQpw::series_legend(const std::string& text) {
    header(712, (unsigned)text.size() + 1, "legend");
    rec_.text(text).u8(0);
    return *this;
}

KvQpw& KvQpw::graph_settings(unsigned type, const std::vector<BYTE>& data) {
    header(715, 10 + 4 + (unsigned)data.size(), "settings");
    // The ten bytes before the inner type are the first word and 8 of padding; the inner type and
    // length add the 4 counted in the header.
    rec_.le16(0).pad(8).le16(type).le16((unsigned)data.size()).bytes(data);
    return *this;
}

KvQpw& KvQpw::chart_codes(const std::vector<BYTE>& codes) {
    // The empty 717 record takes a number of its own, so the 730 record's mark is one higher, as
    // in "propsnext.7" and "props.8".
    header(717, 0, "propsnext");
    return record(730, codes, "props");
}

KvQpw& KvQpw::chart_properties(const std::vector<BYTE>& difference, bool clears) {
    return chart_codes(kvtiff_lzw(difference, clears));
}

KvQpw& KvQpw::sheet(BYTE number) {
    header(202, 1, "sheet");
    rec_.u8(number);
    return *this;
}

KvQpw& KvQpw::sheet_name(const std::string& name) {
    header(204, (unsigned)name.size() + 1, "name");
    rec_.text(name).u8(0);
    return *this;
}

KvQpw& KvQpw::default_width(unsigned twips) {
    header(212, 2, "defwidth");
    rec_.le16(twips);
    return *this;
}

KvQpw& KvQpw::column_width(unsigned col, unsigned twips) {
    header(216, 4, "colwidth");
    rec_.le16(col).le16(twips);
    return *this;
}

KvQpw& KvQpw::extent(unsigned last_col, unsigned last_row) {
    header(150, 6, "extent");
    rec_.le16(last_col).le16(0).le16(last_row);
    return *this;
}

KvQpw& KvQpw::blank(unsigned col, unsigned row, unsigned style) {
    header(12, 6, "blank");
    cell_head(col, row, style);
    return *this;
}

KvQpw& KvQpw::integer(unsigned col, unsigned row, int v, unsigned style) {
    header(13, 8, "integer");
    cell_head(col, row, style);
    // The mask keeps the low 16 bits, so -1 is stored as 0xFFFF and 65537 would come out as 1.
    rec_.le16((unsigned)v & 0xFFFF);
    return *this;
}

KvQpw& KvQpw::number(unsigned col, unsigned row, double v, unsigned style) {
    header(14, 14, "number");
    cell_head(col, row, style);
    rec_.f64(v);
    return *this;
}

KvQpw& KvQpw::label(unsigned col, unsigned row, char prefix, const std::string& text,
                    unsigned style) {
    header(15, 6 + 1 + (unsigned)text.size() + 1, "label");
    cell_head(col, row, style);
    rec_.u8((BYTE)prefix).text(text).u8(0);
    return *this;
}

KvQpw& KvQpw::formula(unsigned col, unsigned row, double result, unsigned style) {
    // After the cached value: a state word, the formula's length and its reference offset,
    // then the bytes of a constant and the end.
    header(16, 6 + 8 + 2 + 2 + 2 + 10, "formula");
    cell_head(col, row, style);
    rec_.f64(result);
    // The length 10 covers the constant's opcode byte, its 8-byte double and the closing 0x03. The
    // constant repeats the cached result, so both agree.
    rec_.le16(0).le16(10).le16(10).u8(0x00);
    rec_.f64(result);
    rec_.u8(0x03);
    return *this;
}

KvQpw& KvQpw::formula_text(unsigned col, unsigned row, const std::string& text) {
    header(16, 6 + 8 + 2 + 2 + 2 + 1, "formula");
    cell_head(col, row, 0);
    // The eight bytes are the cached result's NaN, low byte first; the formula itself is only the
    // end byte, hence the length 1.
    rec_.hex("00 00 00 00 00 00 F8 FF").le16(0).le16(1).le16(1).u8(0x03);
    // The text goes in a second record with the same cell head, directly after the formula it
    // belongs to, so one call advances the record count by two.
    header(51, 6 + 1 + (unsigned)text.size() + 1, "string");
    cell_head(col, row, 0);
    rec_.u8('\'').text(text).u8(0);
    return *this;
}

KvQpw& KvQpw::no_cells() {
    header(1, 0, "nocells");
    return *this;
}

KvQpw& KvQpw::end_sheet() {
    header(203, 0, "endsheet");
    return *this;
}

KvQpw& KvQpw::end() {
    // Two records end the notebook, and the last shares type 1 with no_cells(); only the marks
    // "eof" and "nocells" tell them apart.
    header(401, 0, "after");
    header(1, 0, "eof");
    return *this;
}
