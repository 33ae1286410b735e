// The two-word Tell and Seek of the Word for Windows filters: Tell keeps the page numbers of the
// paragraph and character property pages in use at bytes 8-11 of the restart data (paragraph
// page first, each little-endian); Seek hands them back. Both Word filters compile it.
#pragma once

#include <kvbytes.h>

#define VW_TELLWORDS_AT 8

inline void vw_tell_words(BYTE* save, WORD para_page, WORD char_page) {
    kv_put16(save + VW_TELLWORDS_AT, para_page);
    kv_put16(save + VW_TELLWORDS_AT + 2, char_page);
}

inline void vw_seek_words(const BYTE* save, WORD* para_page, WORD* char_page) {
    *para_page = kv_get16(save + VW_TELLWORDS_AT);
    *char_page = kv_get16(save + VW_TELLWORDS_AT + 2);
}
