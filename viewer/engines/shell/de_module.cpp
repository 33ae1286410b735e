// The module of a display engine: its export DEPROC at ordinal 100 (with those of an engine that
// has more), which gives a
// chunk-reading engine's block the chunker's routines and runs the shell's dispatch, and the
// module definition under the engine's name (DE_MODULE_NAME, set by de_engine).
#include <deshell.h>

// The one entry of the engine.
W16EXPORT LONG_PTR DEPROC(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    de_attach_chunks(&de_engine_def, msg, block);
    return de_deproc(msg, wparam, lparam, block);
}

// An engine with exports beside DEPROC names them in a header of its own (DE_EXPORTS_HEADER,
// set by de_engine), which defines DE_ENGINE_EXPORTS as their rows.
#ifdef DE_EXPORTS_HEADER
#include DE_EXPORTS_HEADER
#endif
#ifndef DE_ENGINE_EXPORTS
#define DE_ENGINE_EXPORTS
#endif

namespace {
const W16ORDINAL k_ordinals[] = {
    {DEPROC_ORDINAL, "DEPROC", W16_PROC(DEPROC)},
    DE_ENGINE_EXPORTS{0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {.name = DE_MODULE_NAME, .ordinals = k_ordinals};
