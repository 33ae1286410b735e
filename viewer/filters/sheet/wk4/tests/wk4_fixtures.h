// The 1-2-3 Release 3/4 filter's fixture files, written by the Lotus writer of testing/: a
// two-sheet worksheet with names, widths, styles and row formats, charts, many rows over several
// row-index blocks, long labels, and the damage rows that break them. Shared by the filter's
// tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <vector>
#include <kvdamage.h>
#include <kvfixture.h>
#include <kvlotuswriter.h>

// Two named sheets: widths, labels of every prefix and group-1 accents, numbers of several
// formats by row format and style, small numbers, a formula of each result, an error, a blank;
// with charts, that many chart definitions.
KvLotus3 wk4_book(unsigned version = 0x1002, unsigned charts = 0);
// rows x 4 numbers on each of two sheets, every row with a row format (shared through kind 2 on
// odd rows), so that the row index takes several blocks.
KvLotus3 wk4_rows(unsigned rows);
// Labels of 600 plain characters and of a '|' and the group prefixes.
KvLotus3 wk4_labels();
// Record 0 claiming that many sheets of 65,536 rows, one row format naming the last sheet's
// row 65,535.
KvLotus3 wk4_far_row(unsigned sheets);

// A label at the top left and a number at the last column of the given row, the sheet's last.
KvLotus3 wk4_far_cell(unsigned row);
std::vector<KvFixture> ks89wk4_fixtures();
std::vector<KvFixture> ks89wk4_crashers();
// The book cut short inside each of its records.
std::vector<KvFixture> wk4_cuts();
