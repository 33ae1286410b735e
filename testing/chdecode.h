// Test and tool helper: text chunks in readable form, one token in braces, paragraph ends as line
// ends, and archive chunks an entry a line, so that tests and kvxchunks can show what a chunk
// holds.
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
// The readable form of an archive chunk (its whole block) holding count entries numbered from
// first: a line an entry, "entry N:" and each field as " ID=value".
void chdecode_archive_append(ChText& out, const BYTE* chunk, size_t size, WORD first, WORD count);
std::string chdecode_archive(const BYTE* chunk, size_t size, WORD first, WORD count);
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

// What the decoder of a cell or field chunk needs of its section and chunk-table entry.
struct ChCellView {
    WORD type = 0;      // SOSECT_SPREADSHEET or SOSECT_DATABASE
    DWORD first = 0;    // number of the chunk's first cell, or its first record
    DWORD count = 0;    // cells or records of the chunk
    DWORD per_line = 1; // cells per row (per column when column-major), fields per record
    bool column_major = false;
    std::vector<std::pair<WORD, WORD>> fields; // storage kind and text length of each field
};
// The view of a chunk of an open file; type 0 for a chunk that is no cell or field chunk.
ChCellView chdecode_cell_view(HGLOBAL file, WORD section, WORD chunk);
// The readable form of a cell or field chunk: a line a cell ("r1 c2 text a1 b0 "x"", "r1 c3
// empty", "r1 c4 data kind 4 disp 0 ... = 1.5") or field ("rec 3 f0 ..."); a record or index word
// that lies outside the chunk is shown as {bad ...} and ends the decoding.
void chdecode_cells_append(ChText& out, const BYTE* chunk, size_t size, const ChCellView& v);
inline std::string chdecode_cells(const std::vector<BYTE>& chunk, const ChCellView& v) {
    ChText t;
    chdecode_cells_append(t, chunk.data(), chunk.size(), v);
    return std::string(t.data.get() ? t.data.get() : "", t.size);
}
