// Helpers of the RTF filter's tests: RTF texts as I/O objects and as byte vectors, the filter's
// stream-output calls in a compact form, and the document opened through the chunker.
#pragma once

#include <string>
#include <vector>
#include "chdoc.h"
#include "sotrace.h"

#define RTF_ID 1028

std::string rtf_filter();
std::vector<BYTE> rtf_bytes(const std::string& s);
IOOBJ rtf_io(const std::string& s);
// The calls for a text, compacted: characters as text, every other call in braces with a short
// name and its arguments ("{attr 2 1}", "{brk 1}"). With body, the state sent at the start of the
// read is left out.
std::string rtf_calls(const std::string& rtf, bool body = true, SHORT* open_result = nullptr,
                      VWFILTERINFO* info = nullptr);
// The text of the calls for a text: the characters, a line end for each paragraph end.
std::string rtf_text(const std::string& rtf);
// The text unrtf reads from the same bytes (after its header lines), or "unrtf failed".
std::string unrtf_text(const std::string& rtf);
// The document through KV89FA and KV89CH, read to its end.
ChDoc rtf_doc(const std::string& rtf);
