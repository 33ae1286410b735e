// The Quattro Pro for Windows filter's fixture notebooks, written by the Quattro Pro writer of
// testing/: a notebook of two named sheets with styles, fonts, a user format and graphs, the
// header variants, large sheets for restarts, and the damage rows that break them. Shared by
// the filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <string>
#include <vector>
#include <kvdamage.h>
#include <kvfixture.h>
#include <kvqpwwriter.h>

// Two sheets ("Budget", "Notes"): column widths, every cell kind, styles of every format kind,
// fonts, a user date format, the graph "Sales" and the "<Active Graph>". With wide the styles
// are of 12 bytes (id 1429).
KvQpw qpw_notebook(bool wide = false);
// sheets sheets of rows x cols numbers, stored column by column.
KvQpw qpw_numbers(unsigned sheets, unsigned rows, unsigned cols);
// A sheet whose header holds an object (907) of the given body length, followed by its 802.
KvQpw qpw_object(unsigned body);

// A sheet without cell records (record 1) of 3 x 2 cells, then sheet 27 of one integer.
KvQpw qpw_empty_sheet();
// Two sheets that carry the same sheet number, of two integers each.
KvQpw qpw_sheet_number_twice();

// Bytes of a fixed pseudo-random sequence, the same every run.
std::vector<BYTE> qpw_noise(size_t n, unsigned seed);
// The difference (XOR) from the default chart property record of a record whose first title is
// the text and whose series 1 has the colour (red in the low byte).
std::vector<BYTE> qpw_props_difference(const std::string& title, DWORD series1_colour);
// Two graphs before a sheet of numbers: "Revenue" of two series (ranges, legends, the cell
// ranges of its labels and legends, chart type 5 in its settings, a stored property block with
// a title and a colour), and "Spread" of a range of 3 x 40 cells and one that runs backwards.
KvQpw qpw_graphs();

std::vector<KvFixture> ks89qpw2_fixtures();
std::vector<KvFixture> ks89qpw2_crashers();
