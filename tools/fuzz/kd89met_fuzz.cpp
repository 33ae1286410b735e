// libFuzzer driver of the vector engine's player: the input's chunks (see met_input.h) form a
// vector section under the input's header. The engine opens a display over it and plays every
// chunk into a memory DC in each of its four modes (screen, printer, metafile, bitmap), the
// metafile mode into a metafile DC as a copy would; every global block it took must come back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <w16/impl/kernel_impl.h>
#include "fuzz_session.h"
#include "met_input.h"

namespace {

constexpr size_t k_most_chunks = 8;
constexpr size_t k_most_items = 2000;

void play(VecDoc& doc) {
    VecDisplay d(&doc, 160, 120);
    d.open();
    d.paint();
    for (WORD mode : {MET_SCREEN, MET_PRINTER, MET_METAFILE, MET_BITMAP}) {
        if (mode == MET_METAFILE) {
            HDC mdc = CreateMetaFile(nullptr);
            met_draw_all(d.b, mdc, 0, mode);
            DeleteMetaFile(CloseMetaFile(mdc));
        } else {
            met_draw_all(d.b, d.dc, 0, mode);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    MetInput in = met_input_read(data, size, k_most_chunks, k_most_items);
    DWORD blocks = w16_global_count();
    {
        VecDoc doc;
        doc.header = in.header;
        for (const VecItems& c : in.chunks) doc.add(c);
        play(doc);
    }
    DWORD left = w16_global_count();
    if (left != blocks) {
        fprintf(stderr, "kd89met_fuzz: expected %u global blocks after the display, got %u\n",
                (unsigned)blocks, (unsigned)left);
        abort();
    }
    return 0;
}
