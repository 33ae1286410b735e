// Test helper: libwpd's command-line readers (libwpd-tools) over a file's bytes, the oracle of the
// WordPerfect filters' fixtures.
#pragma once

#include <string>
#include <vector>
#include "sotrace.h"

bool wpd_tools_present();
// What a libwpd tool (wpd2text, wpd2raw) prints for the file, or "TOOL failed".
std::string wpd_tool(const char* tool, const std::vector<unsigned char>& file);
std::string wpd2text(const std::vector<unsigned char>& file);
// The non-blank characters of the text, each followed by its bold, italic and underline marks
// ("B", "I", "U") and a blank, as wpd2raw's spans give them.
std::string wpd2raw_attributed(const std::vector<unsigned char>& file);
// A character with its marks, in the form above.
std::string wpd_marked(char c, bool b, bool i, bool u);
// The same views of a filter's trace: the characters of the main text (sub-documents and tags
// left out) with a line end for each paragraph or cell end and a tab for each tab; and the
// characters marked as above from the attribute calls.
std::string wpd_calls_text(const std::vector<SoCall>& calls);
std::string wpd_calls_attributed(const std::vector<SoCall>& calls);
