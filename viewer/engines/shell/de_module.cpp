// The module of a display engine: DEPROC at ordinal 100, which gives a chunk-reading engine's
// block the chunker's routines and runs the shell's dispatch, the engine's own exports from its
// definition, and the module definition under the engine's name (DE_MODULE_NAME, set by
// de_engine).
#include <deshell.h>

// The one entry of the engine.
W16EXPORT LONG_PTR DEPROC(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    de_attach_chunks(&de_engine_def, msg, block);
    return de_deproc(msg, wparam, lparam, block);
}

namespace {

// DEPROC and the engine's own exports, filled when the module is loaded (GetProcAddress reads
// the table only later).
W16ORDINAL k_ordinals[DE_MAXEXPORTS + 2] = {
    {DEPROC_ORDINAL, "DEPROC", W16_PROC(DEPROC)},
};

[[maybe_unused]] const bool k_exports_filled = [] {
    int n = 1;
    for (const W16ORDINAL* o = de_engine_def.exports; o && o->ordinal && n <= DE_MAXEXPORTS; ++o)
        k_ordinals[n++] = *o;
    return true;
}();

} // namespace

W16_MODULE_DEF = {.name = DE_MODULE_NAME, .ordinals = k_ordinals};
