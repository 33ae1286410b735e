// The Excel filter's fixture files, written by the BIFF writer of testing/: one workbook of each
// record generation, a BIFF5 workbook of several sheets and charts in a compound file, the files
// of protection, OLESIZE and a chart file, and the damage rows that break them. Shared by the
// filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <vector>
#include <kvbiff.h>
#include <kvdamage.h>
#include <kvfixture.h>

// A BIFF2 sheet of every level-2 cell record: integers, numbers, labels, blanks, booleans and
// errors, formulas of number and string results; a bold font, column widths.
KvBiff xl_biff2_sheet();
// A BIFF3 sheet with XF records, RK values and a string formula.
KvBiff xl_biff3_sheet();
// A BIFF4 sheet of the formats whose numbering level 4 shifts.
KvBiff xl_biff4_sheet();
// The BIFF5 record stream of a workbook: a worksheet "First", a module sheet passed over, a
// worksheet "Second" with an embedded chart, a chart sheet "Plot"; MULRK, RSTRING, booleans.
KvBiff xl_biff5_book(bool is1904 = false);
// A BIFF5 workbook with OLESIZE: only its active sheet and the OLESIZE range are shown.
KvBiff xl_biff5_olesize();

// The harness's lists: every fixture file, the damaged copies of the damage rows among them, and
// the inputs that once broke the filter.
std::vector<KvFixture> ks89xl5_fixtures();
std::vector<KvFixture> ks89xl5_crashers();
