// What the command-line tools share: whole numbers read from an argument, the line that names a
// bad command line, and the viewer's texts made fit for a terminal.
#pragma once

#include <string>

// Reads a whole decimal number in [lo, hi]; false for anything else (nothing, a suffix, a number
// out of the range).
bool tool_number(const char* text, long lo, long hi, long* out);
// Names what is wrong with the command line on standard error ("TOOL: WHAT" and a pointer to
// --help) and answers 2, the status of bad usage.
int tool_bad_usage(const char* tool, const std::string& what);
// A text the viewer's libraries hand out in the ANSI set, as UTF-8; the marker of a missing
// string becomes "unnamed".
std::string tool_user_text(const char* ansi);
