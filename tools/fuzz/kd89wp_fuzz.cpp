// libFuzzer driver of the document engine's chunk reader: the input's chunks (see wp_input.h)
// form a text section with one two-cell table, one embedded object and two fonts for their
// tokens to name. The engine opens a display over it, lays out every chunk, paints, is sized
// narrow and paints again, and closes; every global block it took must come back.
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
