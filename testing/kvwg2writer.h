// Test helper: a writer of 1-2-3 for OS/2 Release 2 files: records {int16 type, int16 length,
// data}, the header record 256 with "DEBR" and the kind ("123G" worksheet, "GRPH" chart), the
// workbook records the filter looks for at open, date/time pictures, chart records with their
// continuations, column widths, cells (sheet, column and row stored plus one), column runs of
// packed entries, style records. Reals are written as 10-byte x87 extended values. Each record's
// offset is named "kind.N" (N the record's number from 0) for damage rows to aim at.
//
//   KvWg2 w;
//   w.extent(1).workbook().chart_end().label(0, 0, 0, "Item").number(0, 1, 0, 2.5).styles(...).eof();
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"

// A style entry: format code, date/time picture number, label and number alignment codes,
// attribute flags (0xFF none).
struct KvWg2Style {
    unsigned format = 0;
    unsigned picture = 0;
    unsigned label_align = 0;
    unsigned number_align = 0;
    unsigned attr = 0xFF;
};

// A packed entry of a column run: rows skipped before it, kind (1 integer code, 2 formatted
// blank, 3 real, 0 nothing), style group and index, the integer code or the real.
struct KvWg2Entry {
    unsigned skip = 0;
    unsigned kind = 3;
    unsigned group = 0, index = 0;
    int code = 0;
    double real = 0;
};

class KvWg2 {
  public:
    // The header record of a kind with its protection word; a null kind writes none.
    explicit KvWg2(const char* kind = "123G", unsigned protection = 0);
    KvWg2& record(unsigned type, const std::vector<BYTE>& data, const std::string& kind = "rec");
    // Record 779: the sheet count and the two words after it.
    KvWg2& extent(unsigned sheets, unsigned columns = 256, unsigned third = 8192);
    // Records 795, 806 and 801.
    KvWg2& workbook();
    // Record 794: picture number, the element bytes (ended by 12), or format byte 80 (general).
    KvWg2& picture(unsigned number, const std::vector<BYTE>& elements, bool general = false);
    // Record 803 of subtype 5 for chart number n (1-based) with the chart's bytes, continued by
    // records 804 of at most piece bytes each (0: all in the 803).
    KvWg2& chart(unsigned n, const std::vector<BYTE>& bytes, size_t piece = 0);
    // Record 802, and record 784 after it.
    KvWg2& chart_end(bool with784 = false);
    // Records 783: the workbook default (subtype 11), a sheet's default (8), a column (1);
    // widths in thousandths of a character, flag 0 for the unit of three halves.
    KvWg2& width_book(long width, unsigned flag = 1);
    KvWg2& width_sheet(unsigned sheet, long width, unsigned flag = 1);
    KvWg2& width_column(unsigned sheet, unsigned col, long width, unsigned flag = 1);
    // Cells (sheet, column, row from 0).
    KvWg2& label(unsigned sheet, unsigned col, unsigned row, const std::string& text,
                 unsigned group = 0, unsigned index = 0);
    KvWg2& number(unsigned sheet, unsigned col, unsigned row, double v, unsigned group = 0,
                  unsigned index = 0);
    KvWg2& formula(unsigned sheet, unsigned col, unsigned row, double v, unsigned group = 0,
                   unsigned index = 0);
    // A formula whose result is text: the marker real, then record 791 (record length 10 for a
    // result of two bytes).
    KvWg2& formula_text(unsigned sheet, unsigned col, unsigned row, const std::string& text,
                        unsigned group = 0, unsigned index = 0);
    KvWg2& blank(unsigned sheet, unsigned col, unsigned row);
    // Record 772: a run down one column from row to end_row.
    KvWg2& run(unsigned sheet, unsigned col, unsigned row, unsigned end_row,
               const std::vector<KvWg2Entry>& entries);
    // Record 781 of a group with up to 30 entries.
    KvWg2& styles(unsigned group, const std::vector<KvWg2Style>& entries);
    KvWg2& eof();

    const KvRec& rec() const { return rec_; }
    std::vector<BYTE> data() const { return rec_.data(); }

  private:
    void header(unsigned type, unsigned len, const std::string& kind);
    void place(unsigned sheet, unsigned col, unsigned row);
    KvRec rec_;
    unsigned count_ = 0;
};

// The 10 bytes of a real as an x87 extended value, and back.
std::vector<BYTE> kvwg2_extended(double v);
