// Test helper: sheets written by SheetJS (npm xlsx, pinned in testing/sheetjs, installed there by
// run.sh), an independent writer of Lotus 1-2-3 files, from a description of rows of cells; and
// the grid SheetJS means by them, for the sheet filters' tests to read the written file back.
#pragma once

#include <string>
#include <vector>
#include "ssdoc.h"

// A cell of the description: none, a number, a label or a boolean.
struct KvSjsCell {
    enum Kind { NONE, NUMBER, TEXT, BOOL } kind = NONE;
    double number = 0;
    std::string text; // UTF-8
    bool flag = false;
    KvSjsCell() = default;
    KvSjsCell(double v) : kind(NUMBER), number(v) {}
    KvSjsCell(const char* s) : kind(TEXT), text(s) {}
    static KvSjsCell boolean(bool b) {
        KvSjsCell c;
        c.kind = BOOL, c.flag = b;
        return c;
    }
};

struct KvSjsSheet {
    std::string name;
    std::vector<std::vector<KvSjsCell>> rows;
};

// Writes the sheets as a workbook of book type "wk1" or "wk3" at a host path; false with
// SheetJS's message in why when it cannot.
bool kvsheetjs_write(const std::string& book_type, const std::vector<KvSjsSheet>& sheets,
                     const std::string& path, std::string* why);
// The grid of a sheet as SheetJS writes its cells: labels with every character outside ASCII
// as '_', booleans as the labels "TRUE" and "FALSE", numbers in full (%.17g), no cell as "".
SsGrid kvsheetjs_meant(const KvSjsSheet& sheet);
// Where a grid read back differs from the grid meant, a line a cell ("row 1 column 2: expected
// "x", got "y""), cells compared by ss_same_cell; empty when every cell agrees and the grid holds
// nothing more.
std::string ss_grid_differences(const SsGrid& ours, const SsGrid& meant, double tolerance = 1e-9);
// A cell as a reader shows it against one expected: texts exactly, numbers by value within a
// relative tolerance.
bool ss_same_cell(const std::string& ours, const std::string& theirs, double tolerance = 1e-9);
