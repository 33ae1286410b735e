// Test and tool helper: text chunks in readable form, one token in braces, paragraph ends as line
// ends, so that tests and kvxchunks can show what a chunk holds.
#pragma once

#include <string>
#include <vector>
#include <w16/w16.h>

// The readable form of a text chunk's bytes (up to and including FF FE); a token cut short is
// shown as {truncated} and ends the decoding.
std::string chdecode_text(const BYTE* bytes, size_t size);
// The same appended to out, for a caller that collects many chunks in one buffer.
void chdecode_text_append(std::string& out, const BYTE* bytes, size_t size);
inline std::string chdecode_text(const std::vector<BYTE>& b) {
    return chdecode_text(b.data(), b.size());
}
