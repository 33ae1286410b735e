// KD89SS.DLL: the sheet engine's definition for the shell. It serves two type entries, the
// spreadsheet and the database sections of filtered files, and reads their chunks through the
// chunker.
#include <kvchunk.h>
#include "ss_private.h"

DE_ENGINE_DEF = {
    .block_size = sizeof(DESSBLOCK),
    .type_count = 2,
    // Capabilities 15: copy, print and the two bits above them, which no reader names.
    .types = {{.section_type = SOSECT_SPREADSHEET,
               .file_class = VWCLASS_FILTER,
               .caps = 15,
               .info7 = 7,
               .kind = DEKIND_SPREADSHEET},
              {.section_type = SOSECT_DATABASE,
               .file_class = VWCLASS_FILTER,
               .caps = 15,
               .info7 = 7,
               .kind = DEKIND_DATABASE}},
    .page_state_size = sizeof(DESSPAGESTATE),
    .proc = ss_deproc,
    .chunks = &de_chunker,
};
