// libFuzzer driver of the bitmap engine's chunk reader: the input (see bmp_input.h) is a bitmap
// section with its header, palette, chunk table and chunks as hostile as they come. The engine
// opens a display over it, paints, turns, zooms, changes its size mode, copies a selection and
// paints again as the action byte asks, and closes; every global block it took must come back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <w16/impl/kernel_impl.h>
#include "bmp_input.h"
#include "bmp_private.h"
#include "destore.h"
#include "fuzz_session.h"

namespace {

constexpr size_t k_most_chunks = 24;

void show(const BmpInput& in) {
    DeStore store;
    memcpy(store.header, in.header, sizeof store.header);
    store.palette = in.palette;
    store.palette_count = in.palette_count;
    store.entries = in.entries;
    store.chunks = in.chunks;
    destore_use(&store);
    store.build();
    {
        DeHost host(de_deproc, &destore_chunks, 160, 120);
        host.open();
        host.paint();
        if (in.actions & 3) host.set_option(VWOPT_BMPROTATION, 90u * (in.actions & 3));
        if (in.actions & 4) host.set_option(VWOPT_BMPZOOM, BMPZOOM_IN);
        if (in.actions & 8) host.set_option(VWOPT_BMPSIZEMODE, BMPSIZE_WINDOW);
        if (in.actions & 16) {
            host.send(DEM_SELECTALL);
            for (DWORD format : {VWCF_DIB, VWCF_BITMAP, VWCF_PALETTE}) {
                VWCLIPREQ req{sizeof(VWCLIPREQ), format, 0, 0, VWCLIP_NOWARNING};
                host.send(DEM_RENDERCLIP, 0, (LPARAM)&req);
                if (!req.handle) continue;
                if (format == VWCF_DIB)
                    GlobalFree(req.handle);
                else
                    DeleteObject((HGDIOBJ)req.handle);
            }
        }
        host.paint();
        host.close();
    }
    store.free();
    destore_use(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    BmpInput in;
    if (!bmp_input_read(data, size, k_most_chunks, &in)) return 0;
    DWORD blocks = w16_global_count();
    show(in);
    DWORD left = w16_global_count();
    if (left != blocks) {
        fprintf(stderr, "kd89bmp_fuzz: expected %u global blocks after the display, got %u\n",
                (unsigned)blocks, (unsigned)left);
        abort();
    }
    return 0;
}

// The driver is a program module of its own: its windows and local heap belong to it.
W16_MODULE_DEF = {"KVBMPFUZ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
