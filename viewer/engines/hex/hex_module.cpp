// KD89HEX.DLL: the hex engine's definition for the shell. It serves one type entry, any file of
// the hex class, reads the file object itself and no chunks.
#include "hex_private.h"

namespace {

// Messages the engine answers with a fixed value: a hex dump cannot be searched, and has no
// positions or selection, which their answers say rather than the display window's default 0.
const DEANSWER k_answers[] = {
    {DEM_9, 1},
    {WM_ENABLE, 2},
    {DEM_FIND, -1},
    {DEM_FINDNEXT, -1},
    {DEM_QUERYPOSITION, 15},
    {DEM_GOTOPOSITION, 15},
    {DEM_SETSELECTION, 15},
    {0, 0},
};

} // namespace

DE_ENGINE_DEF = {
    .block_size = sizeof(HEXDISPLAY),
    .types = {{.section_type = 0, .file_class = VWCLASS_HEX, .kind = DEKIND_HEX}},
    .answers = k_answers,
    .proc = hex_deproc,
};
