// KD89WP.DLL: the document engine's one export, DEPROC, and the chunk access it gives the engine:
// chunks, section records and chunk counts come from the chunker KV89CH that holds the file.
#include <cstring>
#include <kvchunk.h>
#include "wp_private.h"

namespace {

// A chunk of the section, built again by the chunker when it left the cache.
HGLOBAL wp_ch_get_chunk(WORD section, WORD chunk, HGLOBAL file) {
    return _CHGETCHUNK(section, chunk, file);
}

// Copies what the engine reads of a text section's record; false for another kind of section
// or one without a chunk table yet.
BOOL wp_ch_section_info(HGLOBAL file, WORD section, DEWPSECINFO* out) {
    CHSECTION* s = _CHLOCKSECTIONINFO(file, section);
    if (!s) return FALSE;
    BOOL ok = s->wType == SOSECT_TEXT && s->hChunks;
    if (ok) {
        memset(out, 0, sizeof *out);
        out->type = s->wType;
        out->chunks = s->hChunks;
        out->last = s->wNextChunk;
        out->complete = (s->wFlags & CHSF_COMPLETE) ? TRUE : FALSE;
        out->fonts = s->hFonts;
        out->font_count = s->wFontCount;
        out->table_index = s->hTableIndex;
        out->tables = s->wTables;
        out->row_formats = s->hRowFormats;
        out->row_formats_used = s->dwRowFormatsUsed;
        out->objects = s->hObjects;
        out->object_count = s->dwObjects;
    }
    _CHUNLOCKSECTIONINFO(file, section);
    return ok;
}

// Complete chunks of the section.
WORD wp_ch_total_chunks(WORD section, HGLOBAL file) {
    return _CHTOTALCHUNKS(section, file);
}

const DEWPCHUNKS k_chunks = {wp_ch_get_chunk, wp_ch_section_info, wp_ch_total_chunks};

} // namespace

// The one entry of the engine: every display block it is given reads its chunks through the
// chunker.
W16EXPORT LONG_PTR DEPROC(WORD msg, WORD wp, LPARAM lp, LPVOID block) {
    BOOL query = msg == DEM_GETINFO || msg == DEM_ENGINELOADED || msg == DEM_ENGINEUNLOADED;
    if (!query && block) ((LPDEWPBLOCK)block)->st.ch = &k_chunks;
    return wp_deproc(msg, wp, lp, block);
}

namespace {
const W16ORDINAL k_ordinals[] = {
    {DEPROC_ORDINAL, "DEPROC", W16_PROC(DEPROC)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KD89WP", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
