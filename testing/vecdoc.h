// The vector engine's test kit: vector chunks written item by item, a vector section held as the
// chunker holds it (chunks, chunk table, header, palette) behind the chunk access vec_chunks, and
// a display block of KD89MET wired to a DC of the test's choosing, options and optional
// annotation tracking, driven through the engine's DEPROC.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "met_private.h"

// One vector chunk's items, written in the chunk format.
struct VecItems {
    std::vector<BYTE> b;
    // An item of the given data bytes.
    VecItems& item(WORD id, const std::vector<BYTE>& data);
    // An item of 16-bit values.
    VecItems& words(WORD id, std::initializer_list<int> values);
    VecItems& pen(WORD style, SHORT width, COLORREF colour);
    VecItems& brush(WORD style, COLORREF colour, SHORT hatch = 0);
    VecItems& colour(WORD id, COLORREF c);
    VecItems& rect(int l, int t, int r, int b) { return words(SOVO_RECTANGLE, {l, t, r, b}); }
    // A poly: its begin (kind and count), its points, its end.
    VecItems& poly(WORD type, const std::vector<POINT>& pts);
    // A text at a point.
    VecItems& text(int x, int y, WORD align, const std::string& s);
    VecItems& font(SHORT height, const char* face, SHORT escapement = 0, SHORT weight = 400);
    // A transform record of 28 bytes for items 265, 778 and 782.
    static std::vector<BYTE> transform(BYTE flags, SHORT px, SHORT py, SHORT tx, SHORT ty,
                                       std::initializer_list<SHORT> factors = {}, SHORT angle = 0);
    // A group (782) of a box with transforms, or an object transform (265).
    VecItems& group(int l, int t, int r, int b, const std::vector<std::vector<BYTE>>& xf = {});
    VecItems& end_group() { return item(SOVO_ENDGROUP, {}); }
    VecItems& object_transform(const std::vector<std::vector<BYTE>>& xf);
    VecItems& end();
};

// A vector section held as the chunker holds it.
struct VecDoc {
    std::vector<std::vector<BYTE>> chunks;
    SOVECTORHEADER header = {SOVECTORHEADER_SIZE, 0, 0, 1000, 1000, 1000, 1000, 0, 0x00FFFFFF};
    std::vector<std::array<BYTE, 3>> palette; // red, green, blue
    bool complete = true;
    HGLOBAL h_table = 0, h_palette = 0;
    std::vector<HGLOBAL> h_chunk;
    void add(const VecItems& c) { chunks.push_back(c.b); }
    void build();
    void free();
    ~VecDoc() { free(); }
};

// The engine's chunk access over the section now shown.
extern const DECHUNKS vec_chunks;

// A display of KD89MET over a section: its block, the DC it draws on (a memory DC of a size, or
// one the test gives), the options it reads, and what it told the view window.
struct VecDisplay {
    DEVECBLOCK* b = nullptr;
    HGLOBAL h_block = 0;
    VWDRAWREC draw{};
    HDC dc = 0;
    HBITMAP bm = 0;
    HGDIOBJ old_bm = 0;
    int w, h;
    std::map<WORD, std::vector<BYTE>> options;
    std::vector<std::pair<UINT, LPARAM>> told; // notes the engine sent
    // Annotation tracking: called with the position for each tracking record, or none.
    std::function<WORD(DWORD pos, BYTE* track)> tracker;
    VecDisplay(VecDoc* doc, int width, int height, WORD type_id = 0);
    ~VecDisplay();
    // Draws on another DC (a metafile DC, a printer): the draw record's DC and kind.
    void use_dc(HDC other, WORD out_kind);
    LONG_PTR send(WORD msg, WORD wp = 0, LPARAM lp = 0);
    void open();
    // Paints the whole client area (no window: at once on the draw record's DC).
    void paint();
    void set_option(WORD id, DWORD value);
    // An option's value before the display opens: the engine is not told.
    void preset(WORD id, DWORD value);
    DWORD option(WORD id);
    // A pixel of the DC in device units, whatever mapping the engine left on it.
    COLORREF pixel(int x, int y);
    // Pixels of a colour in a rectangle.
    int count(COLORREF c, int l, int t, int r, int bt);
    std::string save_png(const char* name);
};

// A metafile's records: function and parameter words, in order.
struct MfRecord {
    WORD function;
    std::vector<WORD> params;
};
std::vector<MfRecord> mf_records(HMETAFILE mf);
// Whether a record draws (a shape, a line or text), not a state record.
bool mf_shape(const MfRecord& r);
// A record's readable form: its name and parameters.
std::string mf_text(const MfRecord& r);
