// The Access filter's fixture databases, written by the project's Access writer (kvacswriter):
// each with its layout of named offsets, so that damage rows can aim at its pages and rows.
// Shared by the filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <kvacswriter.h>
#include <kvdamage.h>
#include <kvfixture.h>

// The two user tables of the main fixture, with the system tables and an empty table between
// them: "Parts" (a long integer, a text, a yes/no, an 8-byte currency, an integer, a byte, a
// single, a double, a date of the letters d, m and y, a memo: seven rows two to a page, two memos
// on a memo page, the first of 300 bytes) and "Orders" (a long integer, a 4-byte currency of
// the "Currency" format, a date of the "Long Time" format, a yes/no; three rows).
KvAcsDb acs_parts_db();
// The 300-byte memo of the first row of Parts.
std::string acs_long_memo();

// The harness's lists: every fixture database, with the damaged copies of the damage rows, and
// the inputs that once broke the filter.
std::vector<KvFixture> ks89acs_fixtures();
std::vector<KvFixture> ks89acs_crashers();
// The harness's fixtures and more damaged copies, which the tests alone read.
std::vector<KvFixture> acs_test_fixtures();
