// kvxview's printing options: the document printed through VWM_PRINTEX, without dialogs, on w16's
// page printer into a PDF file or numbered PNG pages (--print), and one page rendered through the
// page messages into a PNG (--page with --png and --dpi).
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
// With from set, only pages from to to (from 1) are printed.
int kvxprint_run(HWND view, const std::string& out, int from = 0, int to = 0);
// Reads --pages N-M (1 <= N <= M); 0 taken, 2 a bad value (said).
int kvxprint_pages(const std::string& value, int* from, int* to);
// Renders page n (from 1) of the document at dpi pixels per inch on the page printer's paper,
// measured with its information context, into a PNG; answers the exit status: 0 written, 1 not
// written, 4 the document has fewer pages (their count on standard error), 5 the view window
// refused.
int kvxprint_page(HWND view, int n, int dpi, const std::string& png);
