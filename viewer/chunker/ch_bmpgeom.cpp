// The set-up of a bitmap section: the header a raster filter announces, the geometry computed
// from it (row sizes, tile columns, rows a chunk holds, bands cut into pieces), the palette the
// chunker builds or the filter fills, and the fixed chunk table.
#include "ch_private.h"

namespace {

// What geometry a header gives, before anything is stored.
struct BmpGeometry {
    DWORD tile_width, strip, row_bytes, stored, tiles, per_chunk, parts, per_column, chunks;
};

// Rows of band b when bands hold strip rows.
DWORD ch_bmp_band_rows(DWORD b, DWORD strip, DWORD height) {
    DWORD first = b * strip;
    return height - first < strip ? height - first : strip;
}

// Computes the geometry of a header; false for one no reader can take: bits a pixel other than
// 1, 4, 8 and 24, a width, tile width or height of 0, a stored row above 64 KB, or more chunks
// than a section holds. Sizes are taken in 64 bits, so no product wraps.
bool ch_bmp_compute(const SOBITMAPHEADER& h, BmpGeometry* g) {
    if (!so_bitmap_bits_ok(h.bits) || !h.width || !h.height || !h.tile_width) return false;
    g->tile_width = h.tile_width < h.width ? h.tile_width : h.width;
    g->strip = h.tile_height ? h.tile_height : 1;
    if (g->strip > h.height) g->strip = h.height;
    g->row_bytes = so_row_bytes(g->tile_width, h.bits);
    g->stored = so_stored_row_bytes(g->tile_width, h.bits);
    if (g->stored > SO_MAXSTOREDROW) return false;
    g->tiles = (h.width + g->tile_width - 1) / g->tile_width;
    unsigned long long total = (unsigned long long)g->tiles * g->stored * h.height;
    unsigned long long strip_bytes = (unsigned long long)g->stored * g->strip;
    g->parts = 1;
    if (total <= SO_BITMAPCHUNKMAX) {
        g->per_chunk = h.height;
    } else if (strip_bytes < SO_BITMAPBANDMAX) {
        unsigned long long strips = SO_BITMAPCHUNKMAX / strip_bytes;
        g->per_chunk = (DWORD)((strips ? strips : 1) * g->strip);
        if (g->per_chunk > h.height) g->per_chunk = h.height;
    } else {
        // The smallest number of pieces from 2 up whose rows stay below 64 KB.
        for (g->parts = 2;; ++g->parts) {
            g->per_chunk = (g->strip + g->parts - 1) / g->parts;
            if ((unsigned long long)g->per_chunk * g->stored < SO_BITMAPBANDMAX) break;
        }
    }
    if (g->parts == 1) {
        g->per_column = (h.height + g->per_chunk - 1) / g->per_chunk;
    } else {
        g->per_column = 0;
        for (DWORD b = 0; b * g->strip < h.height; ++b) {
            DWORD rows = ch_bmp_band_rows(b, g->strip, h.height);
            g->per_column += (rows + g->per_chunk - 1) / g->per_chunk;
        }
    }
    unsigned long long chunks = (unsigned long long)g->tiles * g->per_column;
    if (chunks > SO_MAXBITMAPCHUNKS) return false;
    g->chunks = (DWORD)chunks;
    return true;
}

// Fills one entry: the chunk of delivered rows [first, first + rows) of a band that starts at
// delivered row band with band_rows rows, in tile column c.
void ch_bmp_entry(CHCHUNKENTRY* e, const CHSECTION* s, const SOBITMAPHEADER& h, DWORD first,
                  DWORD rows, DWORD band, DWORD band_first_rows, DWORD c, bool continuation) {
    bool up = h.flags & SOBMF_BOTTOMUP;
    CHBMPTILE t;
    t.tile_width = (WORD)(h.tile_width < h.width ? h.tile_width : h.width);
    t.left = (WORD)(c * t.tile_width);
    t.width = (WORD)(h.width - t.left < t.tile_width ? h.width - t.left : t.tile_width);
    t.rows = (WORD)rows;
    t.rows_per_chunk = s->wRowsPerChunk;
    t.first_row = (WORD)(up ? first : h.height - first - rows);
    t.band_row = (WORD)(up ? band : h.height - band - band_first_rows);
    t.stored = (WORD)so_stored_row_bytes(t.width, h.bits);
    memset(e, 0, sizeof *e);
    ch_bmp_put_tile(e, t);
    e->dwSize = ch_bmp_tile_bytes(t);
    if (continuation) e->bFlags2 |= CHCE2_CONTINUATION;
}

} // namespace

// Computes the geometry of the current section from the header it holds; a header no reader can
// take is the filter's error.
W16EXPORT WORD _CHINITBITMAPSECTION(LPVOID state) {
    CHSTATE* st = (CHSTATE*)state;
    CHSECTION* s = st->cur;
    SOBITMAPHEADER h = so_get_bitmap_header(s->bmHeader);
    BmpGeometry g;
    if (!ch_bmp_compute(h, &g)) ch_bail(UTBAIL_FILTER);
    s->wTilesAcross = (WORD)g.tiles;
    s->wChunksPerColumn = (WORD)g.per_column;
    s->wRowsPerChunk = (WORD)g.per_chunk;
    s->wRowBytes = (WORD)g.row_bytes;
    s->wStoredBytes = (WORD)g.stored;
    s->wBandParts = (WORD)g.parts;
    s->dwChunkSize = g.per_chunk * g.stored;
    s->wCapacity = (WORD)g.chunks;
    bool pal = h.bits != 24;
    ch_so<SO_STARTPALETTE>(st, pal ? &_SOSTARTPALETTE : nullptr);
    ch_so<SO_PUTPALETTEENTRY>(st, pal ? &_SOPUTPALETTEENTRY : nullptr);
    ch_so<SO_ENDPALETTE>(st, pal ? &_SOENDPALETTE : nullptr);
    return _CHINITBITMAPPALINFO(st, h.bits);
}

// Prepares the palette of the current section: none for 24 bits, nothing once the section is
// complete; else a zeroed block of 2^bits entries, black and white or a grey ramp as the flags
// ask, or left for the filter's entries.
W16EXPORT WORD _CHINITBITMAPPALINFO(LPVOID state, WORD bits) {
    CHSTATE* st = (CHSTATE*)state;
    CHSECTION* s = st->cur;
    if (s->wFlags & CHSF_COMPLETE) return 0;
    if (s->hPalette) GlobalFree(s->hPalette);
    s->hPalette = 0;
    s->wPaletteCount = 0;
    DWORD n = so_palette_size(bits);
    if (!n) return 0;
    s->hPalette = GlobalAlloc(GHND, n * SOPAL_ENTRY);
    BYTE* p = s->hPalette ? (BYTE*)GlobalLock(s->hPalette) : nullptr;
    if (!p) ch_bail(UTBAIL_NOMEMORY);
    WORD flags = kv_get16(s->bmHeader + SOBMH_FLAGS);
    bool white = flags & SOBMF_ZEROWHITE;
    if (flags & SOBMF_BILEVEL) {
        BYTE first = white ? 255 : 0;
        so_put_palette_entry(p, first, first, first);
        so_put_palette_entry(p + SOPAL_ENTRY, (BYTE)~first, (BYTE)~first, (BYTE)~first);
        s->wPaletteCount = 2;
    } else if (flags & SOBMF_GREYRAMP) {
        int step = so_grey_step(n), v = white ? 255 : 0;
        for (DWORD i = 0; i < n; ++i) {
            so_put_palette_entry(p + i * SOPAL_ENTRY, (BYTE)v, (BYTE)v, (BYTE)v);
            v = white ? (v - step < 0 ? 0 : v - step) : (v + step > 255 ? 255 : v + step);
        }
        s->wPaletteCount = (WORD)n;
    }
    GlobalUnlock(s->hPalette);
    return 0;
}

// Makes the fixed chunk table of the current section from its geometry: band by band in the
// order the rows come, tile column by tile column, a band's pieces one after another; a section
// announced without a header is the filter's error.
W16EXPORT WORD _CHSETUPBITMAPCHUNKTABLE(LPVOID state) {
    CHSTATE* st = (CHSTATE*)state;
    CHSECTION* s = st->cur;
    SOBITMAPHEADER h = so_get_bitmap_header(s->bmHeader);
    BmpGeometry g;
    if (!s->wCapacity || !ch_bmp_compute(h, &g)) ch_bail(UTBAIL_FILTER);
    HGLOBAL hc = GlobalAlloc(GHND, g.chunks * sizeof(CHCHUNKENTRY));
    CHCHUNKENTRY* t = hc ? (CHCHUNKENTRY*)GlobalLock(hc) : nullptr;
    if (!t) {
        if (hc) GlobalFree(hc);
        ch_bail(UTBAIL_NOMEMORY);
    }
    s->hChunks = hc;
    st->table = t;
    DWORD n = 0;
    if (g.parts == 1) {
        for (DWORD first = 0; first < h.height; first += g.per_chunk) {
            DWORD rows = h.height - first < g.per_chunk ? h.height - first : g.per_chunk;
            for (DWORD c = 0; c < g.tiles; ++c)
                ch_bmp_entry(&t[n++], s, h, first, rows, first, rows, c, false);
        }
    } else {
        for (DWORD b = 0; b * g.strip < h.height; ++b) {
            DWORD band = b * g.strip, band_rows = ch_bmp_band_rows(b, g.strip, h.height);
            DWORD first_rows = band_rows < g.per_chunk ? band_rows : g.per_chunk;
            for (DWORD c = 0; c < g.tiles; ++c)
                for (DWORD at = band; at < band + band_rows; at += g.per_chunk) {
                    DWORD rows =
                        band + band_rows - at < g.per_chunk ? band + band_rows - at : g.per_chunk;
                    ch_bmp_entry(&t[n++], s, h, at, rows, band, first_rows, c, at != band);
                }
        }
    }
    s->wNextChunk = 0;
    return 0;
}

// Takes the filter's header into the section (20 bytes at most, a size word above 20 is taken as
// 20) and computes its geometry and palette; only while the section is read for the first time.
W16EXPORT WORD _SOPUTBITMAPHEADER(LPCVOID rec, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    if (!(s->wFlags & CHSF_FIRSTREADING) || !rec) return 0;
    const BYTE* r = (const BYTE*)rec;
    WORD size = kv_get16(r + SOBMH_SIZE);
    if (size > SOBITMAPHEADER_SIZE) size = SOBITMAPHEADER_SIZE;
    memset(s->bmHeader, 0, sizeof s->bmHeader);
    memcpy(s->bmHeader, r, size);
    return _CHINITBITMAPSECTION(st);
}

// The routines a bitmap section gets when it is announced: the header; the palette routines
// come with the header, the row routine with each chunk.
void ch_bitmap_routines(CHSTATE* st) {
    CHSECTION* s = st->cur;
    memset(s->bmHeader, 0, sizeof s->bmHeader);
    s->wCapacity = 0;
    ch_so<SO_PUTBITMAPHEADER>(st, &_SOPUTBITMAPHEADER);
    ch_break_routine(st);
}
