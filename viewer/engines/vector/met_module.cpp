// KD89MET.DLL: the vector engine's definition for the shell. It serves one type entry, the
// vector sections of filtered files, read through the chunker; it can copy and print, and
// exports the full-screen window's procedure beside DEPROC.
#include "met_private.h"

namespace {

const W16ORDINAL k_exports[] = {
    {200, "LXMFULLSCREENWNDPROC", W16_PROC(LXMFULLSCREENWNDPROC)},
    {0, nullptr, nullptr},
};

} // namespace

DE_ENGINE_DEF = {
    .block_size = sizeof(DEVECBLOCK),
    .types = {{.section_type = SOSECT_VECTOR,
               .file_class = VWCLASS_FILTER,
               .caps = DECAPS_COPY | DECAPS_PRINT | 4,
               .info7 = 11,
               .kind = DEKIND_DRAWING}},
    .page_state_size = 2,
    .proc = met_deproc,
    .chunks = &de_chunker,
    .exports = k_exports,
};
