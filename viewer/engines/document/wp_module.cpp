// KD89WP.DLL: the document engine's definition for the shell. It serves one type entry, the
// text sections of filtered files, and reads their chunks through the chunker.
#include <kvchunk.h>
#include "wp_private.h"

DE_ENGINE_DEF = {
    .block_size = sizeof(DEWPBLOCK),
    // Capabilities 15: copy, print and the two bits above them, which no reader names.
    .types = {{.section_type = SOSECT_TEXT,
               .file_class = VWCLASS_FILTER,
               .caps = 15,
               .info7 = 9,
               .kind = DEKIND_DOCUMENT}},
    .page_state_size = 16,
    .proc = wp_deproc,
    .chunks = &de_chunker,
};
