// Helpers of the WordPerfect 5 filter's tests: a file through the trace sink, its calls in a
// compact form, its text, and the text libwpd's wpd2text reads from the same bytes.
#pragma once

#include <string>
#include <vector>
#include <chdoc.h>
#include <kvwpdtools.h>
#include <sotrace.h>
#include "wp5_fixtures.h"

std::string wp5_filter();
// The calls of a file read through to its end (or its bail-out). With body, the state sent at the
// start of the first read (up to its font call) is left out.
typedef SoFileTrace Wp5Trace;
Wp5Trace wp5_trace(const std::vector<BYTE>& file, WORD id = WP5_ID);
// Characters as text, every other call in braces with a short name and its arguments.
std::string wp5_compact(const std::vector<SoCall>& calls, bool body = true);
std::string wp5_calls(const std::vector<BYTE>& file, WORD id = WP5_ID);
// The characters of the main text (sub-documents and tags left out), a line end for each
// paragraph end and a tab for each tab.
std::string wp5_text(const std::vector<BYTE>& file, WORD id = WP5_ID);
// The non-blank characters of the main text, each followed by its bold, italic and underline
// marks ("B", "I", "U") and a blank, from the attribute calls (wpd2raw_attributed gives theirs).
std::string wp5_attributed(const std::vector<BYTE>& file);

