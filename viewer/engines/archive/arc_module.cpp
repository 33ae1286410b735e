// KD89ARC.DLL: the archive engine's definition for the shell. It serves the archive sections of
// filtered files and reads their chunks through the chunker.
#include "arc_private.h"

DE_ENGINE_DEF = {
    .block_size = sizeof(DEARCBLOCK),
    .type_count = 0,
    // Capabilities 3: copy and print.
    .types = {{.section_type = SOSECT_ARCHIVE,
               .file_class = VWCLASS_FILTER,
               .caps = 3,
               .info7 = 12,
               .kind = DEKIND_ARCHIVE}},
    .page_state_size = ARC_PAGESTATE,
    .proc = arc_deproc,
    .chunks = &de_chunker,
};
