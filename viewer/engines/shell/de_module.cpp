// The module of a display engine: its one export, DEPROC at ordinal 100, which gives a
// chunk-reading engine's block the chunker's routines and runs the shell's dispatch, and the
// module definition under the engine's name (DE_MODULE_NAME, set by de_engine).
#include <deshell.h>

// The one entry of the engine.
DE_DEPROC_EXPORT

namespace {
const W16ORDINAL k_ordinals[] = {
    {DEPROC_ORDINAL, "DEPROC", W16_PROC(DEPROC)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {.name = DE_MODULE_NAME, .ordinals = k_ordinals};
