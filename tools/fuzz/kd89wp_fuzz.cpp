// libFuzzer driver of the document engine's chunk reader: the input's chunks (see wp_input.h)
// form a text section with one two-cell table, one embedded object and two fonts for their
// tokens to name. The engine opens a display over it, lays out every chunk, paints, is sized
// narrow and paints again, renders the whole section in each export format and a range of
// positions from the input, prints two pages, and closes; every global block it took must come
// back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <w16/impl/kernel_impl.h>
#include "fuzz_session.h"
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
