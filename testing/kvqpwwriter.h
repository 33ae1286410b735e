// Test helper: a writer of Quattro Pro for Windows notebooks: records {type, length, body}, the
// notebook header (styles of 8 or 12 bytes, fonts, user formats, graph names), sheets with their
// header (number, name, widths, extent) and cells with the 6-byte cell head {column, 0, row,
// attribute}, the style number in bits 3 to 14 of the attribute. Each record's offset is named
// "kind.N" (N the record's number from 0) for damage rows to aim at.
//
//   KvQpw w(0x1002);
//   w.style(0x00, 0, 1).sheet(0).extent(1, 0).label(0, 0, '\'', "Item").integer(1, 0, 7);
//   w.end_sheet().end();
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"

class KvQpw {
  public:
    // The beginning-of-file record (type 0, length 2) with the version: 0x1001 or 0x1002.
    explicit KvQpw(unsigned version = 0x1002);
    KvQpw& record(unsigned type, const std::vector<BYTE>& body, const std::string& kind = "rec");
    // Record 206: format byte, alignment byte, font number; 8 bytes, or 12 with wide.
    KvQpw& style(BYTE format, BYTE align, BYTE font, bool wide = false);
    // Record 207: a point size and the flag byte (bit 0 bold, 1 italic, 2 underline, 5 strike-out).
    KvQpw& font(BYTE flags, const std::string& face = "Arial");
    // Record 230: a user format of the id.
    KvQpw& user_format(unsigned id, const std::string& format);
    // Record 601: a named graph; its records up to 799 follow with graph_end().
    KvQpw& graph(const std::string& name);
    KvQpw& graph_end();
    // The records of a graph between its 601 and its 799: the cell range of the category labels
    // (703) or of the series legends (705), the series count (706), the step to the next series
    // (708), the current series' range (710) and legend (712).
    KvQpw& graph_cells(unsigned type, BYTE a, BYTE b, unsigned c, unsigned d);
    KvQpw& series_count(unsigned n);
    KvQpw& next_series();
    KvQpw& series_range(BYTE first_col, unsigned first_row, BYTE last_col, unsigned last_row,
                        BYTE sheet = 0);
    KvQpw& series_legend(const std::string& text);
    // Record 715 of the graph settings: first word 0, at offset 10 a settings record of the type
    // (732: its first data word is the chart type) with its data.
    KvQpw& graph_settings(unsigned type, const std::vector<BYTE>& data);
    // Record 717, then 730: the stored chart property block, the difference (XOR) of the
    // property record from the default one as TIFF's LZW codes it (a shorter difference leaves
    // the rest at the default). Marks "propsnext.N", "props.N".
    KvQpw& chart_properties(const std::vector<BYTE>& difference, bool clears = true);
    // Record 717, then a 730 of the given codes as they are.
    KvQpw& chart_codes(const std::vector<BYTE>& codes);
    // Record 202: a sheet begins; the sheet header records follow.
    KvQpw& sheet(BYTE number);
    KvQpw& sheet_name(const std::string& name);
    KvQpw& default_width(unsigned twips);
    KvQpw& column_width(unsigned col, unsigned twips);
    // Record 150: the extent, one entry of the last column and the last row.
    KvQpw& extent(unsigned last_col, unsigned last_row);
    // Cells; style 0 is none.
    KvQpw& blank(unsigned col, unsigned row, unsigned style = 0);
    KvQpw& integer(unsigned col, unsigned row, int v, unsigned style = 0);
    KvQpw& number(unsigned col, unsigned row, double v, unsigned style = 0);
    KvQpw& label(unsigned col, unsigned row, char prefix, const std::string& text,
                 unsigned style = 0);
    // A formula of the cached result (its formula bytes a constant only).
    KvQpw& formula(unsigned col, unsigned row, double result, unsigned style = 0);
    // A formula whose cached result is the NaN pattern, and its string result (record 51).
    KvQpw& formula_text(unsigned col, unsigned row, const std::string& text);
    // Record 1 (no cell data), 203 (the end of a sheet), 401 and 1 (the sheets are over).
    KvQpw& no_cells();
    KvQpw& end_sheet();
    KvQpw& end();

    // The number the next record's mark takes ("kind.N").
    unsigned count() const { return count_; }
    // The marks of the records in file order, and the mark of the n-th record of a kind.
    const std::vector<std::string>& marks() const { return marks_; }
    std::string mark(const std::string& kind, unsigned n = 0) const;
    const KvRec& rec() const { return rec_; }
    std::vector<BYTE> data() const { return rec_.data(); }

  private:
    void header(unsigned type, unsigned len, const std::string& kind);
    void cell_head(unsigned col, unsigned row, unsigned style);
    KvRec rec_;
    unsigned count_ = 0;
    std::vector<std::string> marks_;
};
