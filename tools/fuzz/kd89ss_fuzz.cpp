// libFuzzer driver of the sheet engine's chunk reader: the input (see ss_input.h) is a cell or
// database section, packed into chunks by the sheet test kit. The engine opens a display over
// it, paints, moves and selects with the keys, searches, grows the section chunk by chunk, pages
// down and right, goes to the end, writes a selection in each clipboard format, and closes;
// every global block it took must come back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <w16/impl/kernel_impl.h>
#include "fuzz_session.h"
#include "ss_input.h"

namespace {

constexpr size_t k_most_cells = 4096;
constexpr unsigned long long k_most_written = 20000;

void key(SheetView& v, WORD vk, WORD shift = 0) {
    v.send(WM_KEYDOWN, vk, MAKELONG(shift, 0));
}

void show(TestSheet* s) {
    s->shown = 1;
    SheetView v(s, 320, 200);
    v.open();
    v.paint();
    key(v, VK_RIGHT, 1);
    key(v, VK_DOWN, 1);
    VWFINDREC f{};
    f.size = sizeof f;
    memcpy(f.text, "a", 1);
    f.length = 1;
    f.case_mode = VWFIND_ANYCASE;
    f.direction = VWFIND_FORWARD;
    v.send(DEM_FIND, 0, (LPARAM)&f);
    while (s->read_more()) v.send(DEM_SECTIONGREW);
    key(v, VK_NEXT);
    key(v, VK_NEXT, 2);
    v.paint();
    key(v, VK_END, 2);
    v.paint();
    v.send(DEM_FINDNEXT, 2);
    // The writers walk every selected cell: a whole grid only when it is small (a sheet laid out
    // column by column may have 65,535 rows whatever its cells), else the cells the keys chose.
    DESSSTATE& st = v.st();
    if ((unsigned long long)(st.last_row + 1) * (st.last_col + 1) <= k_most_written) {
        v.send(DEM_SELECTALL);
    } else {
        key(v, VK_HOME, 2);
        key(v, VK_RIGHT, 1);
        key(v, VK_DOWN, 1);
    }
    for (DWORD format : {VWCF_TEXT, VWCF_RTF, VWCF_AMI12, VWCF_PROWRITE, VWCF_WSWIN}) {
        VWCLIPREQ req = {16, format, 0, 0, VWCLIP_NOWARNING};
        if (v.send(DEM_RENDERCLIP, 0, (LPARAM)&req) == 1 && req.handle) GlobalFree(req.handle);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    DWORD blocks = w16_global_count();
    {
        TestSheet s;
        if (!ss_input_read(data, size, k_most_cells, &s)) return 0;
        show(&s);
    }
    DWORD left = w16_global_count();
    if (left != blocks) {
        fprintf(stderr, "kd89ss_fuzz: expected %u global blocks after the display, got %u\n",
                (unsigned)blocks, (unsigned)left);
        abort();
    }
    return 0;
}
