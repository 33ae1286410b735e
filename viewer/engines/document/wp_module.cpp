// KD89WP.DLL: the document engine's definition for the shell (one type entry, the text sections
// of filtered files, read through the chunker) and its exports beside DEPROC: the shell's byte
// matchers under the names other modules know them by.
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

// The byte matchers, under the names other modules find them by.
W16EXPORT LONG DEFINDBYTES(LPCBYTE text, WORD len, WORD unused, LPCBYTE pat, WORD plen) {
    return de_find_bytes(text, len, unused, pat, plen);
}

W16EXPORT LONG DEFINDBYTESNOCASE(LPCBYTE text, WORD len, WORD unused, LPCBYTE pat, WORD plen) {
    return de_find_bytes_nocase(text, len, unused, pat, plen);
}
