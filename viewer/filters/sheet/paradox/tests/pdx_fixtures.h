// The Paradox filter's fixture files, written by the project's Paradox writer (kvpdxwriter): each
// with its layout of named offsets, so that damage rows can aim at its fields, and with its memo
// file beside it. Shared by the filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <kvdamage.h>
#include <kvfixture.h>
#include <kvpdxwriter.h>

// Day 724758 of the count from 1 January of the year 1: 27 April 1985.
#define PDXT_DAY 724758u

// The table of every field type, version 9 (the later offsets): alpha, date, short (its name
// 15 characters long), money, number, memo, formatted memo, the three BLOB types, a type 4 field
// that has no value of its own and an alpha field after it (its name 45 characters long); seven
// records two to a block, block 1 first, an empty block next, the others in reverse order in
// the file; the first record's memo 300 bytes long.
KvPdxTable pdx_types_table();
// A table of n records of an alpha, a number and a short field, version 3, blocks shuffled.
KvPdxTable pdx_numbers_table(DWORD n);
// The text of the 300-byte memo.
std::string pdx_long_memo();

// A table's fixture: the table under the file name given, its memo file beside it (a name with
// the table's, its second-last character M) when it has one and with_memo holds.
KvFixture pdx_fixture(const std::string& name, WORD id, const KvPdxFiles& files,
                      const std::string& file, bool with_memo = true);

// The harness's lists: every fixture file, with the damaged copies of the damage rows, and the
// inputs that once broke the filter.
std::vector<KvFixture> ks89pdx_fixtures();
std::vector<KvFixture> ks89pdx_crashers();
