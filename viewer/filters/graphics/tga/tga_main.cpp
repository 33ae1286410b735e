// KS89TGA, the Targa filter: its id table, the open (header, image kinds and depths, the bound on
// what the file can hold, the row buffer), the section announcement with the colour map, and the
// close.
#include <cstring>
#include "tga_private.h"

namespace {

const VWIDENTRY k_ids[] = {{1512, VWCLASS_BITMAP, "Truevision TARGA"}};

// The size of the file behind the raw object, its position kept; 0 when it cannot be told.
DWORD tga_file_size(IOOBJ io) {
    DWORD at = VWIOTELL(io);
    if (at == 0xFFFFFFFF || VWIOSEEK(io, IOSEEK_END, 0) != 0) return 0;
    DWORD size = VWIOTELL(io);
    VWIOSEEK(io, IOSEEK_SET, (LONG)at);
    return size == 0xFFFFFFFF ? 0 : size;
}

// Whether the file could hold the pixels the header claims: the bytes their densest coding takes
// (run packets of 128 pixels, or the stored pixels) may be at most 16 times the file's size. A
// file cut short still shows its full height, the missing bytes read as 255, but a small file
// that claims millions of pixels is refused before anything is sent.
bool tga_fits(const TGASTATE* st, DWORD file_size) {
    unsigned long long pixels = (unsigned long long)st->head.width * st->head.height;
    unsigned long long bytes = st->depth / 8;
    unsigned long long need = st->rle ? (pixels + 127) / 128 * (1 + bytes) : pixels * bytes;
    return need <= (unsigned long long)file_size * 16;
}

// Frees the row buffer; a read that bailed out in the middle of a row left it locked.
SHORT tga_close(VWHFILE, void* state) {
    vw_global_free(&((TGASTATE*)state)->hrow);
    return 0;
}

SHORT tga_open(VWHFILE f, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    TGASTATE* st = (TGASTATE*)state;
    memset(st, 0, sizeof *st);
    if (id != 1512 || !f) return VWERR_FAIL;
    if (info) {
        info->wClass = VWCLASS_BITMAP;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, k_ids[0].szName, sizeof info->szName);
    }
    st->io = ((VWBUFREADER*)f)->io;
    st->in_block = TGA_BLOCK;
    BYTE h[TGA_HEADER];
    for (BYTE& b : h) b = tga_byte(st);
    st->id_len = h[0];
    st->map_type = h[1];
    st->type = h[2];
    st->map_first = kv_get16(h + 3);
    st->map_len = kv_get16(h + 5);
    st->map_bits = h[7] == 15 ? 16 : h[7];
    st->depth = h[16] == 15 ? 16 : h[16];
    st->descriptor = h[17];
    WORD width = kv_get16(h + 12), height = kv_get16(h + 14);
    WORD flags, bits;
    switch (st->type) {
    case 1:
    case 9: flags = SOBMF_PALETTE, bits = st->depth; break;
    case 2:
    case 10: flags = SOBMF_HICOLOR, bits = 24; break;
    case 3:
    case 11: flags = SOBMF_GREYRAMP, bits = st->depth; break;
    default: return VWERR_NODATA;
    }
    // Index and grey rows are of 8 bits; true colour of 16, 24 or 32: so a packet never holds
    // more than 128 pixels of 4 bytes.
    bool true_colour = bits == 24;
    if (true_colour ? st->depth != 16 && st->depth != 24 && st->depth != 32 : st->depth != 8)
        return VWERR_NODATA;
    if (!width || !height) return VWERR_NODATA;
    st->rle = st->type & 8 ? 1 : 0;
    if (!(st->descriptor & 32)) flags |= SOBMF_BOTTOMUP;
    st->head = so_bitmap_header(flags, width, height, 1, bits);
    if (!tga_fits(st, tga_file_size(st->io))) return VWERR_BADFORMAT;
    st->row_len = (DWORD)width * st->depth / 8;
    st->row_cap = true_colour ? (DWORD)width * 3 : st->row_len;
    st->hrow = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, st->row_cap);
    if (!st->hrow) return VWERR_NOMEMORY;
    for (WORD i = 0; i < st->id_len; ++i) tga_byte(st);
    return 0;
}

// Reads one colour-map entry of the map's entry size as red, green, blue; a size the filter does
// not read is white, nothing read.
void tga_map_entry(TGASTATE* st, BYTE* red, BYTE* green, BYTE* blue) {
    if (st->map_bits == 16) {
        BYTE lo = tga_byte(st), hi = tga_byte(st);
        tga_rgb16((WORD)(lo | hi << 8), red, green, blue);
        return;
    }
    if (st->map_bits != 24 && st->map_bits != 32) {
        *red = *green = *blue = 255;
        return;
    }
    *blue = tga_byte(st);
    *green = tga_byte(st);
    *red = tga_byte(st);
    if (st->map_bits == 32) tga_byte(st);
}

// Announces the image and its colour map. An index image sends white entries below the map's
// first index, then the map's entries, never more than the 256 its depth holds: the entries past
// them are read and dropped, so that the pixels start after the whole map. A true-colour image
// steps over its map.
SHORT tga_section(VWHFILE, void* state) {
    TGASTATE* st = (TGASTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_BITMAP);
    BYTE rec[SOBITMAPHEADER_SIZE];
    so_put_bitmap_header(rec, st->head);
    so_call<SO_PUTBITMAPHEADER>(so, rec);
    if (!st->map_type) return 0;
    if (st->head.bits != 24) {
        DWORD most = so_palette_size(st->head.bits), sent = 0;
        so_call<SO_STARTPALETTE>(so);
        for (DWORD i = 0; i < st->map_first && sent < most; ++i, ++sent)
            so_call<SO_PUTPALETTEENTRY>(so, 255, 255, 255);
        for (DWORD i = 0; i < st->map_len; ++i) {
            BYTE r, g, b;
            tga_map_entry(st, &r, &g, &b);
            if (sent < most) so_call<SO_PUTPALETTEENTRY>(so, r, g, b), ++sent;
        }
        so_call<SO_ENDPALETTE>(so);
        return 0;
    }
    DWORD pos = TGA_HEADER + (DWORD)st->id_len + (DWORD)st->map_len * ((st->map_bits + 1) / 8);
    return tga_reposition(st, pos) ? 0 : -1;
}

} // namespace

// The buffered shell, whose reader the filter only takes the raw object from: it reads through
// its own aligned blocks and keeps their position itself.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(TGASAVE),
    .wStateSize = sizeof(TGASTATE),
    .pIds = k_ids,
    .wIdCount = 1,
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "12:52:10",
    .Open = tga_open,
    .Section = tga_section,
    .Read = tga_stream_read,
    .Tell = tga_tell,
    .Seek = tga_seek,
    .Close = tga_close,
};

W16_MODULE_DEF = {.name = "KS89TGA", .ordinals = vw_shell_ordinals};
