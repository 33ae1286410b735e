// kvxview's printing option: the document printed through VWM_PRINTEX, without dialogs, on w16's
// page printer into a PDF file or numbered PNG pages (--print).
#pragma once

#include <string>
#include <w16/w16.h>

// The usage lines of the option.
extern const char kvxprint_usage[];
// Takes an option with its value: -1 not this one, 0 taken, 2 a bad value (said).
int kvxprint_parse(const std::string& option, const std::string& value, std::string* out);
// Prints the view window's document to a host path ending in .pdf or .png (PNG pages numbered
// before the extension: out.png gives out1.png, out2.png, ...); answers the exit status: 0
// printed, 1 output not written, 5 the view window refused (its answer on standard error).
int kvxprint_run(HWND view, const std::string& out);
