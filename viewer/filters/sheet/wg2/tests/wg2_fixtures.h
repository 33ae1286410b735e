// The 1-2-3 for OS/2 filter's fixture files, written by the writer of testing/: a worksheet with
// styles, widths, pictures and every kind of cell, sheets with a gap, a worksheet without the
// workbook records, charts, a chart file, many rows for many chunks, and the damage rows that
// break them. Shared by the filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <vector>
#include <kvdamage.h>
#include <kvfixture.h>
#include <kvwg2writer.h>

// Style group 1 of the worksheets: 0 general, 1 fixed 2 bold, 2 currency 2 centred, 3 percent 1,
// 4 the date of code 601, 5 picture 7 (day, month, year and time), 6 a centred italic label, 7
// scientific below its base (code 70), 8 a time-only picture 9.
std::vector<KvWg2Style> wg2_styles();
// One sheet: labels, numbers, formulas with number and text results, a blank, a run of integer
// codes, reals and a formatted blank with rows skipped, widths of every subtype, two pictures.
KvWg2 wg2_sheet();
// Two sheets with cells and a chart: the second sheet reaches further than the first.
KvWg2 wg2_two_sheets();
// Cells on sheets 0 and 2: sheet 1 has none.
KvWg2 wg2_sheet_gap();
// No records 795, 806, 801: the widths and cells are found from the start.
KvWg2 wg2_no_workbook();
// Charts of numbers 1, 3 and 12 (12 split over continuations).
KvWg2 wg2_charts();
// rows x cols numbers in runs and single records, over many chunks.
KvWg2 wg2_numbers(unsigned sheets, unsigned rows, unsigned cols);
// A chart file (kind "GRPH").
KvWg2 wg2_chart_file();

std::vector<KvFixture> ks89wg2_fixtures();
std::vector<KvFixture> ks89wg2_crashers();
