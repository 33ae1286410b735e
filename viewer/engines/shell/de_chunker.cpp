// The chunk access of the engines that read chunks, over the chunker KV89CH that holds the file:
// chunks (lent or taken over), the section record, chunk counts and read-ahead through its exports.
#include <cstring>
#include <kvchunk.h>
#include <deshell.h>

namespace {

// A chunk of the section, built again by the chunker when it left the cache.
HGLOBAL de_ch_get_chunk(WORD section, WORD chunk, HGLOBAL file) {
    return _CHGETCHUNK(section, chunk, file);
}

// Copies what engines read of a section's record; false for a section the file lacks or one
// without a chunk table yet.
BOOL de_ch_section_info(HGLOBAL file, WORD section, DESECINFO* out) {
    CHSECTION* s = _CHLOCKSECTIONINFO(file, section);
    if (!s) return FALSE;
    BOOL ok = s->hChunks ? TRUE : FALSE;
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
        static_assert(sizeof out->header == sizeof s->vecHeader &&
                          sizeof out->header == sizeof s->bmHeader,
                      "the header is copied whole");
        memcpy(out->header, s->wType == SOSECT_VECTOR ? s->vecHeader : s->bmHeader,
               sizeof out->header);
        out->palette = s->hPalette;
        out->palette_count = s->wPaletteCount;
        out->chunk_count = s->wType == SOSECT_BITMAP ? s->wCapacity : 0;
        out->complete_chunks = s->wComplete;
        out->cell_info = s->hCellInfo;
        out->cell_info_count = s->wCellInfoCount;
        out->layout_options = s->wLayoutOptions;
        out->layout_count = s->dwLayoutCount;
        out->date_base = s->dwDateBase;
        out->date_flag = s->wDateFlag;
    }
    _CHUNLOCKSECTIONINFO(file, section);
    return ok;
}

// Complete chunks of the section.
WORD de_ch_total_chunks(WORD section, HGLOBAL file) {
    return _CHTOTALCHUNKS(section, file);
}

// Builds the next chunk of the file.
WORD de_ch_read_ahead(HGLOBAL file, LPWORD section) {
    WORD first = 0;
    return _CHREADAHEAD(file, section, &first);
}

// A chunk taken over from the chunker's cache.
HGLOBAL de_ch_take_chunk(WORD section, WORD chunk, HGLOBAL file) {
    return _CHTAKECHUNK(section, chunk, file);
}

} // namespace

const DECHUNKS de_chunker = {
    .get_chunk = de_ch_get_chunk,
    .section_info = de_ch_section_info,
    .total_chunks = de_ch_total_chunks,
    .read_ahead = de_ch_read_ahead,
    .take_chunk = de_ch_take_chunk,
    .filter_special = _CHDOFILTERSPECIAL,
};
