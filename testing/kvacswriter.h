// Test helper: a writer of Access databases after the layout the Access filter reads: pages of
// 2,048 bytes with row slots and chains, the object catalog (from page 3) and the column catalog
// (from page 4) with the system tables' rows, each table's definition page, row pages and memo
// pages; rows of fixed columns, variable columns with their offset bytes, a count byte and the
// yes/no bits at the end; column properties (decimal places, display width, format text) behind
// each column-catalog row.
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"

struct KvAcsColumn {
    std::string name;
    BYTE type;
    BYTE size;         // bytes of a fixed column, characters of a text column
    BYTE number = 0;   // 0: its place in the table's list, from 1
    int decimals = -1; // -1: no such property
    int width = -1;
    std::string format; // empty: no format property
};

// One column's value: the bytes of a fixed column (zero-filled or cut to its size), the text of a
// text or memo column, the bit of a yes/no column; a memo elsewhere lies in a row of a memo page.
struct KvAcsValue {
    std::vector<BYTE> bytes;
    std::string text;
    bool yes = false;
    bool elsewhere = false;
};

// Integers least significant byte first, in n bytes.
KvAcsValue kvacs_int(long long v, int n);
KvAcsValue kvacs_double(double v);
KvAcsValue kvacs_single(float v);
KvAcsValue kvacs_text(const std::string& s);
KvAcsValue kvacs_memo(const std::string& s, bool elsewhere = false);
KvAcsValue kvacs_yes(bool v);

struct KvAcsTable {
    std::string name;
    std::vector<KvAcsColumn> columns;
    std::vector<std::vector<KvAcsValue>> rows;
    long long row_count = -1; // the definition page's count; -1: the number of rows
    WORD per_page = 0;        // rows a page gets at most; 0: as many as fit
};

struct KvAcsDb {
    std::vector<KvAcsTable> tables;
    bool system_tables = true; // catalog rows of MSysObjects, MSysColumns and MSysDb first
};

// The file, with its named offsets: "objects" and "columns" (pages 3 and 4), "objpage.N" and
// "colpage.N" (the catalogs' pages), "catalog.N" (the N-th object-catalog row, system tables
// first), "column.N" (the N-th column-catalog row), and for the T-th table "tT.def" (its
// definition page), "tT.page.N" (its row pages), "tT.row.N" (its rows), "tT.memo.N" (its memo
// rows elsewhere).
KvRec kvacs_write(const KvAcsDb& db);
