// The oracles of the executable report: winedump (MZ, NE and PE fields, segments, entry names,
// exports), the MinGW objdump (imports) and readpe (the DOS header of a PE file), run over a
// fixture file; what they print turned into the fields the report shows, in the report's forms,
// and the report's own fields read back from its text, so that the two can be held together.
#pragma once

#include <string>
#include <vector>
#include "exe_testkit.h"

// A field: the part of the report it stands in, its label (or "row" for a table row) and its
// value as the report writes it (the texts of a multi-line value joined by "|").
struct ExeField {
    std::string block, label, value;
};

// What the oracles print of a file at a host path, as report fields; the file's bytes decide
// which oracles speak (MZ only, NE or PE) and which parts the report has.
std::vector<ExeField> exe_oracle_fields(const std::string& path, const std::vector<BYTE>& file);
// The report's fields, read back from its text.
std::vector<ExeField> exe_report_fields(const ExeText& t);
// Every oracle field the report does not show alike, one a line; empty when all agree. Fields
// of a label that stand several times are held together in their order, table rows as sets.
std::string exe_oracle_differences(const std::vector<ExeField>& oracle,
                                   const std::vector<ExeField>& report);
