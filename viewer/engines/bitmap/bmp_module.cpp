// KD89BMP.DLL: the bitmap engine's definition for the shell. It serves one type entry, the bitmap
// sections of filtered files, reads (and takes over) their chunks through the chunker, and
// exports the full-screen window's procedure beside DEPROC.
#include "bmp_private.h"

namespace {

const W16ORDINAL k_exports[] = {
    {200, "LXBWFULLSCREENWNDPROC", W16_PROC(LXBWFULLSCREENWNDPROC)},
    {0, nullptr, nullptr},
};

} // namespace

DE_ENGINE_DEF = {
    .block_size = sizeof(DEBMPBLOCK),
    // Capabilities 7: copy, print and the bit above them, which no reader names.
    .types = {{.section_type = SOSECT_BITMAP,
               .file_class = VWCLASS_FILTER,
               .caps = 7,
               .info7 = 11,
               .kind = DEKIND_BITMAP}},
    .page_state_size = 8,
    .proc = bmp_deproc,
    .chunks = &de_chunker,
    .exports = k_exports,
};
