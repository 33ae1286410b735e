// libFuzzer driver of the document engine's chunk reader: the input's chunks (see wp_input.h)
// form a text section with one two-cell table, one embedded object and two fonts for their
// tokens to name. The engine opens a display over it, lays out every chunk, paints, is sized
// narrow and paints again; then it is driven as a user drives it (keys with and without Shift,
// the mouse, scrolling, position queries, selections and finds), the view window's extraction
// takes each chunk's text, it renders the whole section in each export format and a range of
// positions from the input, prints two pages, and closes; every global block it took must come
// back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <w16/impl/kernel_impl.h>
#include "fuzz_session.h"
#include "vw_private.h"
#include "wp_input.h"
#include "wpdoc.h"

namespace {

constexpr size_t k_most_chunks = 16;

// A row of two cells with borders above and below.
RowDef two_cells() {
    RowDef r;
    r.half_gap = 108;
    for (WORD w : {1500, 2500}) {
        CellDef c{};
        c.width = w;
        c.borders[SOSIDE_TOP].width = 15;
        c.borders[SOSIDE_BOTTOM].width = 30;
        r.cells.push_back(c);
    }
    return r;
}

// Sends the engine a message of a display block.
LONG_PTR send(Display& d, WORD msg, WORD wp, LPARAM lp) {
    return wp_deproc(msg, wp, lp, d.b);
}

// A search of a text of the input in both directions and with both case modes.
void find(Display& d, const BYTE* text, WORD len, WORD mode, WORD from_top) {
    VWFINDREC f;
    memset(&f, 0, sizeof f);
    f.size = sizeof f;
    f.length = len < sizeof f.text ? len : (WORD)sizeof f.text;
    memcpy(f.text, text, f.length);
    f.case_mode = mode;
    f.from_top = from_top;
    f.direction = VWFIND_FORWARD;
    send(d, DEM_FIND, 0, (LPARAM)&f);
    for (WORD dir : {0, 1, 2, 2}) send(d, DEM_FINDNEXT, dir, 0);
}

// What a user does with the display: keys, clicks and drags, scrolling, every position query
// from the positions it answers, selections, select all and finds.
void interact(Display& d, const std::vector<WpInputChunk>& chunks) {
    for (WORD key = VK_PRIOR; key <= VK_DOWN; ++key)
        for (WORD shift : {0, 1}) send(d, WM_KEYDOWN, key, shift);
    const int points[][2] = {{5, 5}, {300, 190}, {-20, 100}, {100, 400}, {40, 30}};
    for (const auto& p : points) {
        send(d, WM_LBUTTONDOWN, 0, MAKELONG(p[0], p[1]));
        send(d, WM_MOUSEMOVE, 0, MAKELONG(p[1], p[0]));
        send(d, WM_LBUTTONUP, 0, MAKELONG(p[1], p[0]));
        send(d, WM_LBUTTONDBLCLK, 0, MAKELONG(p[0], p[1]));
        send(d, WM_LBUTTONUP, MK_SHIFT, MAKELONG(p[0], p[1]));
    }
    for (WORD code = 0; code <= 5; ++code) {
        send(d, WM_VSCROLL, code, 30);
        send(d, WM_HSCROLL, code, 10);
    }
    DWORD pos = 0;
    for (DWORD kind = 0; kind <= 15; ++kind) {
        VWQUERYPOS q = {sizeof q, 0, kind, pos, 0};
        if (send(d, DEM_QUERYPOSITION, 0, (LPARAM)&q) == 0) pos = q.result;
    }
    VWSELECTREC sel = {sizeof sel, 0, 3, pos};
    send(d, DEM_SETSELECTION, 0, (LPARAM)&sel);
    VWGOTOPOS go = {sizeof go, 0, 2, pos};
    send(d, DEM_GOTOPOSITION, 0, (LPARAM)&go);
    send(d, DEM_SELECTALL, 0, 0);
    const std::vector<BYTE>& b = chunks[0].bytes;
    WORD n = (WORD)(b.size() < 6 ? b.size() : 6);
    if (n) find(d, b.data() + (b.size() - n) / 2, n, VWFIND_ANYCASE, VWFIND_FROMTOP);
    find(d, (const BYTE*)"e", 1, 1, VWFIND_FROMTOP);
    find(d, (const BYTE*)"a b\n", 4, VWFIND_ANYCASE, 0);
}

// The view window's text of each chunk.
void extract(const std::vector<WpInputChunk>& chunks) {
    static BYTE text[CH_CHUNKSIZE + 2];
    static WORD offsets[CH_CHUNKSIZE + 2];
    for (const WpInputChunk& c : chunks) {
        VWEXTRACT x = {text, offsets, CH_CHUNKSIZE, 0, nullptr, nullptr};
        vw_extract_document(c.bytes.data(), (DWORD)c.bytes.size(), &x);
    }
}

// Shows the section through the engine's entry procedure.
void show(const std::vector<WpInputChunk>& chunks) {
    TestDoc doc;
    for (const WpInputChunk& c : chunks) {
        ChunkText t;
        t.b = c.bytes;
        doc.add(t, c.in_table ? 8 : 0, 0);
    }
    doc.tables.push_back({two_cells(), two_cells()});
    doc.objects.push_back(object_record(1440, 720, 15));
    doc.fonts = {{1, "Arial"}, {2, "Courier New"}};
    Display d(&doc, 320, 200);
    d.open();
    d.paint();
    for (WORD i = 0; i < (WORD)chunks.size(); ++i) d.layout(i);
    RECT narrow = {0, 0, 60, 200};
    wp_deproc(DEM_SIZE, 0, (LPARAM)&narrow, d.b);
    d.paint();
    wp_deproc(DEM_SELECTALL, 0, 0, d.b);
    for (DWORD bit = VWCF_TEXT; bit <= VWCF_LEGACY; bit <<= 1) {
        VWCLIPREQ req = {sizeof req, bit, 0, 0, VWCLIP_NOWARNING};
        wp_deproc(DEM_RENDERCLIP, 0, (LPARAM)&req, d.b);
        if (req.handle) GlobalFree(req.handle);
    }
    // A range from the first chunk's middle into the last chunk, ends given the wrong way round.
    BYTE range[VWRR_SIZE] = {};
    kv_put16(range, VWRR_SIZE);
    kv_put32(range + VWRR_FORMAT, VWCF_RTF);
    kv_put32(range + VWRR_START, MAKELONG(0x7FF, chunks.size() - 1));
    kv_put32(range + VWRR_END, 100);
    wp_deproc(DEM_RENDERRANGE, 0, (LPARAM)range, d.b);
    if (HGLOBAL h = kv_get16(range + VWRR_HANDLE)) GlobalFree(h);
    // Two printed pages of a small print area, everything.
    BYTE state[16] = {};
    DEPRINTREC rec = {};
    rec.everything = 1;
    rec.area = DERECT32{0, 0, 150, 300};
    rec.res = 150;
    rec.page_state = state;
    wp_deproc(DEM_PRINTBEGIN, 0, (LPARAM)&rec, d.b);
    for (int page = 0; page < 2 && wp_deproc(DEM_PRINTPAGE, 0, (LPARAM)&rec, d.b) == 1; ++page) {
    }
    wp_deproc(DEM_PRINTEND, 0, (LPARAM)&rec, d.b);
    interact(d, chunks);
    d.paint();
    extract(chunks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    std::vector<WpInputChunk> chunks = wp_input_read(data, size, k_most_chunks);
    if (chunks.empty()) return 0;
    DWORD blocks = w16_global_count();
    show(chunks);
    DWORD left = w16_global_count();
    if (left != blocks) {
        fprintf(stderr, "kd89wp_fuzz: expected %u global blocks after the display, got %u\n",
                (unsigned)blocks, (unsigned)left);
        abort();
    }
    return 0;
}
