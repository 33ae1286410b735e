// The WKS family filter's fixture files, written by the Lotus writer of testing/: a worksheet of
// each variant, the files of pages, cells stored column by column, long labels and many rows, a
// Works worksheet inside a compound file, and the damage rows that break them. Shared by the
// filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <vector>
#include <kvdamage.h>
#include <kvfixture.h>
#include <kvlotuswriter.h>

// A WK1 (version 0x406, LICS on): widths, every label prefix, LICS accents, integers, numbers of
// the numeric formats, a date and a time, formulas of a number and of a text result.
KvLotus wks_wk1_sheet(unsigned version = 0x406);
// VP-Planner: the mark record 243 and a split record 95 of n columns.
KvLotus wks_vpplanner(SHORT split_columns);
// Quattro (0x5120): labels with length bytes, a second page holding cells.
KvLotus wks_quattro();
// Quattro Pro 5.0 (0x5121): the wide cell header, a column width of record 226, three pages of
// which the second holds no cells, and with a name a page-name record; page_index 1 adds a page
// index of three records ended by record 232, 2 the same unended.
KvLotus wks_quattro5(bool named, int page_index = 0);
// Works for DOS: field names, the end record 0x5417.
KvLotus wks_works_dos();
// Works for Windows (first record 0xFF, or 0x54FF): a series of three format records, six cell
// styles (two naming records outside the series), a record 0x5464 whose sum is skipped, a width,
// labels and numbers of every style and one naming no style.
KvLotus wks_works_win(unsigned first_type = 0xFF);
// A Works for Windows 3 spreadsheet begun as Works begins one (record 0xFF of version 0x0404,
// then 0x5405), its style records of 8 bytes: headings, labels of ANSI accents, whole numbers,
// currency, percent, dates, true or false, a total in hundredths and a formula's text result
// (the sample LUMIVEX.WKS).
KvLotus wks_works_win3();
// Symphony: a window record of 128 bytes giving the default width.
KvLotus wks_symphony();
// Cells on page 0 and page 1 of a WK1, page 1 reaching further than page 0.
KvLotus wks_pages();
// A 3 x 3 sheet whose cells are stored column by column.
KvLotus wks_column_major();
// Labels of 300 and 600 bytes.
KvLotus wks_long_labels();
// rows x cols numbers, row by row or column by column.
KvLotus wks_numbers(unsigned rows, unsigned cols, bool by_column = false);
// One label whose column word and row word are both word (0xBFBF: page 63 of the column mask,
// column 191, row 49,087 as a word, a negative row as the signed word it is).
KvLotus wks_far_label(unsigned word);
// Cells at the given places of the cell order of a sheet of so many columns (place / columns is
// the row): integers at even places, labels at odd ones.
KvLotus wks_far_cells(const std::vector<unsigned>& places, unsigned columns);
// A compound file holding the stream "MN0" (or another name).
std::vector<BYTE> wks_compound(const std::vector<BYTE>& sheet, const char* name = "MN0");

std::vector<KvFixture> ks89wks_fixtures();
std::vector<KvFixture> ks89wks_crashers();
// The fixtures and, for the tests alone (the sweep damages the Works for Windows sheet and cuts
// files itself), that sheet under its other first record and inside a compound file, and cut
// inside every record.
std::vector<KvFixture> wks_test_fixtures();
