// The engine test kit: a writer of text chunks token by token, a section of chunks with its
// chunk table, font table, row formats and objects held in global blocks behind the chunk access
// test_chunks, and a document display wired to the font cache and a memory DC, driven through
// the engine's DEPROC.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "wp_private.h"

// One text chunk, written byte by byte in the chunk format.
struct ChunkText {
    std::vector<BYTE> b;
    ChunkText& text(const std::string& s);
    ChunkText& tok(BYTE type, std::initializer_list<BYTE> args = {});
    ChunkText& w16(WORD v);
    ChunkText& w32(DWORD v);
    ChunkText& attr(BYTE code, BYTE on) { return tok(SOTOK_CHARATTR, {code, on}); }
    ChunkText& height(WORD hp);
    ChunkText& brk(BYTE kind) { return tok(SOTOK_BREAK, {kind}); }
    ChunkText& para() { return brk(SOBRK_PARA); }
    ChunkText& align(WORD a);
    ChunkText& indents(LONG left, LONG right, LONG first);
    ChunkText& spacing(WORD rule, LONG value, LONG before, LONG after);
    ChunkText& font(DWORD id);
    // Tab stops: {kind, decimal character, position, leader character (0 when left out)}.
    ChunkText& tabs(const std::vector<std::array<LONG, 4>>& stops);
    ChunkText& default_tabs();
    ChunkText& tab() { return tok(SOTOK_SPECIALCHAR, {SOCF_COUNT, SOCHAR_TAB}); }
    ChunkText& special(BYTE type) { return tok(SOTOK_SPECIALCHAR, {SOCF_COUNT, type}); }
    ChunkText& table_begin(DWORD index);
    ChunkText& table_end() { return tok(SOTOK_TABLEEND); }
    ChunkText& object(DWORD index);
    ChunkText& end() { return tok(SOTOK_ENDCHUNK); }
};

// A border of a cell: width in twips, colour, style flags.
struct CellBorder {
    WORD width = 0;
    DWORD colour = 0;
    BYTE style = 0;
};
struct CellDef {
    WORD width;
    WORD flags = 0;
    WORD shading = 0;
    CellBorder borders[4]; // left, right, top, bottom
};
struct RowDef {
    LONG left = 0;
    WORD height = 0, rule = 1, half_gap = 0, align = 1, rows = 1;
    std::vector<CellDef> cells;
};

// A text section held as the chunker holds it.
struct TestDoc {
    std::vector<std::vector<BYTE>> chunks;
    std::vector<BYTE> entry_flags2; // per chunk: 8 starts inside a table
    std::vector<DWORD> entry_table;
    std::vector<std::pair<DWORD, std::string>> fonts;
    std::vector<WORD> font_families;
    std::vector<std::vector<RowDef>> tables;
    std::vector<std::vector<BYTE>> objects;
    bool complete = true;

    HGLOBAL h_chunks = 0, h_table = 0, h_fonts = 0, h_index = 0, h_rows = 0, h_objects = 0;
    std::vector<HGLOBAL> h_chunk;
    DWORD rows_used = 0;
    std::vector<DWORD> table_offsets; // offset of each table's first row format

    void add(const ChunkText& c, BYTE flags2 = 0, DWORD table = 0);
    void build();
    void free();
    // The row format of a table row as the engine finds it in the block.
    LPBYTE row_format(DWORD table, WORD index);
    ~TestDoc() { free(); }
};

// A 1128-byte object record of a given size in twips.
std::vector<BYTE> object_record(DWORD width, DWORD height, WORD border);

// The engine's chunk access over the test document now shown.
extern const DECHUNKS test_chunks;

// A display block over a test document, a memory DC of the client's size, the font cache and a
// display mode option.
struct Display {
    DEWPBLOCK* b = nullptr;
    VWDRAWREC draw{};
    HDC dc = 0;
    HBITMAP bm = 0;
    HGDIOBJ old_bm = 0;
    int w, h;
    DWORD mode = WPMODE_NORMAL;
    VWFONTREQ font{};
    // The entry the display is driven through: the engine's own, or a loaded KD89WP.DLL's.
    DEPROCFN proc = de_deproc;
    Display(TestDoc* doc, int width, int height);
    ~Display();
    void open();
    void paint();
    DEWPLAYOUT* layout(WORD chunk);
    std::vector<DEWPLINE> lines(WORD chunk);
    std::vector<DEWPRUN> runs(WORD chunk, WORD line);
    LPVWFONTENTRY font_of(const VWFONTREQ& req);
    LONG text_width(const std::string& s, WORD style = 0);
    COLORREF pixel(int x, int y) { return GetPixel(dc, x, y); }
    // Pixels darker than mid-grey in a rectangle.
    int dark(int l, int t, int r, int bt);
    void save_png(const char* name);
    // The characters of a line, tabs as '\t', tokens left out.
    std::string line_text(WORD chunk, WORD line);
    // Every line of a chunk, one a row: "start x<x> w<width> h<height> |text|".
    std::string dump(WORD chunk);
};
