// The sheet engine's test kit: a cell or database section held as the chunker holds it (cells or
// fields packed into chunks with their index words, the chunk table, the column or field table)
// behind the chunk access test_sheet_chunks, and a sheet display wired to a memory DC, options
// and the font cache, with a view window of recorder windows around it.
#pragma once

#include <string>
#include <vector>
#include <kvchcell.h>
#include "detest.h"
#include "ss_private.h"

// One cell of a sheet, or one field of a record.
struct SsCell {
    enum Kind { EMPTY, TEXT, DATA, RAW } kind = EMPTY;
    std::string text; // TEXT: the text; RAW: the record's (or field value's) bytes
    WORD align = 0, attr = 0;
    SODATACELL data{};
};
SsCell ss_text(const std::string& s, WORD align = SOCALIGN_LEFT, WORD attr = 0);
// A number of storage kind 4 (or another kind's value bytes through ss_value).
SsCell ss_number(double v, WORD display = SODISP_GENERAL, WORD flags = 0, WORD places = 0,
                 WORD align = SOCALIGN_RIGHT);
SsCell ss_value(WORD storage, const std::vector<BYTE>& value, WORD display, DWORD flags = 0,
                WORD places = 0, WORD align = SOCALIGN_RIGHT);
SsCell ss_empty();
SsCell ss_raw(const std::vector<BYTE>& bytes);

// A section of cells (type 1) or records (type 2), packed into chunks by build().
struct TestSheet {
    WORD type = SOSECT_SPREADSHEET;
    std::vector<std::pair<std::string, DWORD>> columns; // name, width in characters
    std::vector<SOFIELDREC> fields;
    std::vector<SsCell> cells; // in the sheet's cell order; records field after field
    bool column_major = false;
    DWORD layout_count = 0; // cells per column when they run column-major
    DWORD date_base = SODATEBASE_1900;
    WORD date_flag = SODATEF_LEAP1900;
    DWORD per_chunk = 0; // cells (records) a chunk holds at most, 0 for as many as fit
    // The chunks the section has so far; the rest come with read_more() (the last one shown is
    // then being built and is not complete).
    size_t shown = (size_t)-1;

    std::vector<std::vector<BYTE>> chunks;
    std::vector<CHCHUNKENTRY> entries;
    std::vector<HGLOBAL> h_chunk;
    HGLOBAL h_table = 0, h_info = 0;

    void column(const std::string& name, DWORD width) { columns.push_back({name, width}); }
    void field(const std::string& name, WORD storage, WORD length, DWORD width, WORD align = 0,
               WORD display = 0, DWORD flags = 0, WORD places = 0);
    DWORD per_line() const;
    void build();
    void free();
    // The chunks shown: all, or one more; false when none was left.
    bool read_more();
    bool complete() const { return shown >= chunks.size(); }
    ~TestSheet() { free(); }
    void refresh_table();
};

// The engine's chunk access over the test sheet now shown.
extern const DECHUNKS test_sheet_chunks;

// A sheet display over a test sheet: the block, a surface of the client's size, options set to
// the defaults of a fresh view window (Arial 10 point, gridlines, the US settings and English
// names), and, with windows, a view window and display window of recorder windows with two
// scroll bars, so that notes and scroll positions can be seen.
struct SheetView {
    DeFonts fonts;
    DeSurface surf;
    DeOptions opt;
    DESSBLOCK* b = nullptr;
    TestSheet* sheet;
    HWND view = 0, display = 0;
    DEPROCFN proc = de_deproc;
    SheetView(TestSheet* s, int width, int height, bool windows = false);
    ~SheetView();
    LONG_PTR send(WORD msg, WORD wparam = 0, LPARAM lparam = 0);
    void open();
    void paint();
    // Shows a section of a file the chunker holds, through the chunker's chunk access; its
    // read-ahead reads on as the view window's does.
    void over_chunker(HGLOBAL file, WORD section);
    // The display text of a cell, as painting shows it.
    std::string text(DWORD row, DWORD col, WORD width = 0);
    DESSSTATE& st() { return b->st; }
};
