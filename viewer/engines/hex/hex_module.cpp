// KD89HEX.DLL: the hex engine's definition for the shell. It serves one type entry, any file of
// the hex class, reads the file object itself and no chunks.
#include "hex_private.h"

namespace {

// Messages the engine answers with a fixed value.
const DEANSWER k_answers[] = {
    {DEM_9, 1},
    {WM_ENABLE, 2},
    {0, 0},
};

} // namespace

DE_ENGINE_DEF = {
    .block_size = sizeof(HEXDISPLAY),
    .types = {{.section_type = 0, .file_class = VWCLASS_HEX, .kind = DEKIND_HEX}},
    .answers = k_answers,
    .proc = hex_deproc,
};
