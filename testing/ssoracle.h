// Test helper: the outside readers of worksheets, run on a host file as the sheet filters'
// oracles: libwps's wks2csv (the first sheet) and wks2text (every sheet), and LibreOffice's
// soffice converting several files to CSV in one run, a file a sheet. Their texts are UTF-8;
// ss_recode turns one into the bytes of a code page (to learn which bytes of the file a reader
// took its characters from).
#pragma once

#include <string>
#include <vector>
#include "ssdoc.h"

// wks2csv FILE: the rows of the first sheet without the line of column names it puts first;
// empty when it fails.
SsGrid ss_wks2csv(const std::string& file);
// wks2text FILE: a grid a sheet, split at its "Sheet N" lines, the space it puts after each text
// dropped; empty when it fails.
std::vector<SsGrid> ss_wks2text(const std::string& file);
// soffice --headless --convert-to csv of the files (host paths) in one run, with a profile of its
// own in dir; every sheet of FILE.EXT is written as dir/lo/FILE-SHEET.csv (UTF-8). False when
// soffice fails.
bool ss_soffice_csv(const std::string& dir, const std::vector<std::string>& files);
// The sheet soffice wrote of a file: ss_soffice_sheet(dir, "book.wk1", "Sheet1").
SsGrid ss_soffice_sheet(const std::string& dir, const std::string& file, const std::string& sheet);
// A text from one character set to another ("UTF-8", "CP437", "CP850", "CP1252"); "?" for a
// character the other lacks.
std::string ss_recode(const std::string& text, const char* from, const char* to);
// Every cell of a grid so.
SsGrid ss_recode_grid(const SsGrid& g, const char* from, const char* to);
