// Test and tool helper: text chunks in readable form, one token in braces, paragraph ends as line
// ends, so that tests and kvxchunks can show what a chunk holds.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <w16/w16.h>

// A growing character buffer whose free room is not cleared first, for text gathered from many
// chunks.
struct ChText {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t capacity = 0;
    // At least n free bytes behind the text; answers where they start.
    char* room(size_t n) {
        if (capacity - size < n) grow(n);
        return data.get() + size;
    }
    void grow(size_t n);
    void append(const char* s, size_t n) {
        memcpy(room(n), s, n);
        size += n;
    }
    void append(const char* s) { append(s, strlen(s)); }
};

// The readable form of a text chunk's bytes (up to and including FF FE); a token cut short is
// shown as {truncated} and ends the decoding.
std::string chdecode_text(const BYTE* bytes, size_t size);
// The same appended to out, for a caller that collects many chunks in one buffer.
void chdecode_text_append(ChText& out, const BYTE* bytes, size_t size);
inline std::string chdecode_text(const std::vector<BYTE>& b) {
    return chdecode_text(b.data(), b.size());
}

// The readable form of a vector chunk's items, one a line by name (up to and including its end
// word); an item cut short ends the decoding with {truncated}.
std::string chdecode_vector(const BYTE* bytes, size_t size);
void chdecode_vector_append(ChText& out, const BYTE* bytes, size_t size);
inline std::string chdecode_vector(const std::vector<BYTE>& b) {
    return chdecode_vector(b.data(), b.size());
}
