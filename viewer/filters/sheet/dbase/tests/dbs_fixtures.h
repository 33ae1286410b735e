// The dBASE filter's fixture files, written by a small table writer from the file's layout: each
// with its layout of named offsets, so that damage rows can aim at its fields. Shared by the
// filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <string>
#include <vector>
#include <kvdamage.h>
#include <kvfixture.h>
#include <kvrec.h>

// A field of a table: its name, type character and length.
struct DbsField {
    std::string name;
    char type;
    BYTE length;
};

// A table of fields and records (each a string of its field bytes, blank-padded by the writer;
// deleted records start with '*'), its header's version byte first. Named offsets: "count",
// "header", "reclen", "fields", "records", "record.N".
KvRec dbs_table(const std::vector<DbsField>& fields, const std::vector<std::string>& records,
                BYTE version = 0x03);
// A record's bytes: the deletion flag and each value blank-padded to its field's length.
std::string dbs_record(const std::vector<DbsField>& fields, const std::vector<std::string>& values,
                       bool deleted = false);

// The small table of every field type: character, numeric, date, logical (true, false, yes, no,
// "?" and blank), memo, OLE, binary and float; a record deleted between the others; a blank date.
KvRec dbs_types_table();
// A table whose first three records are deleted.
KvRec dbs_leading_deleted();
// A table of n records of one character field and one numeric field.
KvRec dbs_numbers(DWORD n);
// A table of 401 field descriptors, one byte each.
KvRec dbs_wide_table();

// The harness's lists: every fixture file, with the damaged copies of the damage rows, and the
// inputs that once broke the filter.
std::vector<KvFixture> ks89dbs_fixtures();
std::vector<KvFixture> ks89dbs_crashers();
