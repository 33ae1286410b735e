// KS89GIF, the GIF filter: its id table, the open (tables, screen, the first image), the block
// skipping between images, the set-up of an image (descriptor, table, geometry, row buffer,
// decoder, interlace passes 1 to 3), the section announcement with its palette, and the close.
#include <cstring>
#include "gif_private.h"

namespace {

const VWIDENTRY k_ids[] = {{1503, VWCLASS_BITMAP, "GIF"}};

SHORT gif_close(VWHFILE, void* state) {
    GIFSTATE* st = (GIFSTATE*)state;
    gif_lace_free(st);
    vw_global_free(&st->hrow);
    vw_global_free(&st->htables);
    st->row = nullptr;
    st->t = nullptr;
    st->row_cap = 0;
    return 0;
}

// The image descriptor at a position (just after its separator) read, with its table and where
// its code data start; the minimum code size read and checked (2 to 8). Nothing is sized from
// left, top or the screen. Pixels the file could never code (more than 4,096 a byte of the file,
// more than the densest LZW data give) are refused, as is an image without width or height.
} // namespace

bool gif_descriptor(GIFSTATE* st, DWORD image, GIFIMAGE* im) {
    BYTE d[10];
    *im = {};
    WORD got = 0;
    if (VWIOSEEK(st->io, IOSEEK_SET, (LONG)image) != 0 || VWIOREAD(st->io, d, 9, &got) != 0 ||
        got != 9)
        return false;
    im->left = kv_get16(d);
    im->top = kv_get16(d + 2);
    im->width = kv_get16(d + 4);
    im->height = kv_get16(d + 6);
    BYTE flags = d[8];
    im->interlace = flags & 0x40 ? 1 : 0;
    im->local = flags & 0x80 ? 1 : 0;
    im->data_pos = image + 9;
    if (im->local) {
        im->table_bits = (WORD)((flags & 7) + 1);
        im->entries = (WORD)(1u << im->table_bits);
        im->table_pos = image + 9;
        im->data_pos = im->table_pos + 3u * im->entries;
    } else if (st->g_flag) {
        im->table_bits = st->g_bits;
        im->entries = st->g_entries;
        im->table_pos = 13;
    }
    BYTE min = 0;
    if (VWIOSEEK(st->io, IOSEEK_SET, (LONG)im->data_pos) != 0 ||
        VWIOREAD(st->io, &min, 1, &got) != 0 || got != 1 || min < 2 || min > 8)
        return false;
    im->min_bits = min;
    // Without a table the minimum code size says how many values the pixels take.
    if (!im->table_bits) im->table_bits = min;
    im->bits = im->table_bits == 1 ? 1 : im->table_bits <= 4 ? 4 : 8;
    im->row_len = ((DWORD)im->bits * im->width + 7) / 8;
    unsigned long long pixels = (unsigned long long)im->width * im->height;
    return im->width && im->height && pixels <= (unsigned long long)st->file_size * 4096;
}

namespace {

// The row buffer made as wide as the image, at least.
bool gif_row_buffer(GIFSTATE* st, DWORD width) {
    if (st->hrow && st->row_cap >= width) return true;
    vw_global_free(&st->hrow);
    st->row = nullptr;
    st->row_cap = 0;
    LPVOID p = nullptr;
    BOOL made = FALSE;
    if (VWGLOBALALLOCLOCK(width ? width : 1, &st->hrow, &p, &made) != 0) return false;
    st->row = (BYTE*)p;
    st->row_cap = width;
    return true;
}

// Sends the palette: the image's table (local, else the screen's), or, with no table at all, a
// grey ramp of its own, black to white.
void gif_palette(GIFSTATE* st, const VWSOBLOCK* so) {
    const GIFIMAGE* im = &st->im;
    so_call<SO_STARTPALETTE>(so);
    if (im->entries) {
        BYTE tab[768];
        WORD got = 0;
        if (VWIOSEEK(st->io, IOSEEK_SET, (LONG)im->table_pos) != 0 ||
            VWIOREAD(st->io, tab, (WORD)(3 * im->entries), &got) != 0)
            got = 0;
        for (WORD i = 0; i < im->entries; ++i) {
            if (3u * i + 3 > got) tab[3 * i] = tab[3 * i + 1] = tab[3 * i + 2] = 0;
            so_call<SO_PUTPALETTEENTRY>(so, tab[3 * i], tab[3 * i + 1], tab[3 * i + 2]);
        }
    } else {
        DWORD n = 1u << im->table_bits;
        for (DWORD i = 0; i < n; ++i) {
            WORD v = (WORD)(i * 255 / (n - 1));
            so_call<SO_PUTPALETTEENTRY>(so, v, v, v);
        }
    }
    so_call<SO_ENDPALETTE>(so);
}

SHORT gif_open(VWHFILE f, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    GIFSTATE* st = (GIFSTATE*)state;
    memset(st, 0, sizeof *st);
    if (id != 1503 || !f) return VWERR_FAIL;
    if (info) {
        info->wClass = VWCLASS_BITMAP;
        info->wCharset = VWCHARSET_PC;
        lstrcpyn(info->szName, k_ids[0].szName, sizeof info->szName);
    }
    st->io = ((VWBUFREADER*)f)->io;
    LPVOID p = nullptr;
    BOOL made = FALSE;
    if (VWGLOBALALLOCLOCK(sizeof(GIFTABLES), &st->htables, &p, &made) != 0) return VWERR_FAIL;
    st->t = (GIFTABLES*)p;
    if (VWIOSEEK(st->io, IOSEEK_END, 0) == 0) st->file_size = VWIOTELL(st->io);
    if (st->file_size == 0xFFFFFFFF) st->file_size = 0;
    gif_seek_to(st, 0);
    BYTE screen[13];
    for (BYTE& b : screen) {
        int c = gif_byte(st);
        if (c < 0) return VWERR_BADFORMAT;
        b = (BYTE)c;
    }
    if (memcmp(screen, "GIF", 3) != 0) return VWERR_BADFORMAT;
    st->g_bits = (WORD)((screen[10] & 7) + 1);
    st->g_entries = (WORD)(1u << st->g_bits);
    st->g_flag = screen[10] & 0x80 ? 1 : 0;
    if (st->g_flag) gif_seek_to(st, 13 + 3u * st->g_entries);
    if (!gif_skip_blocks(st)) return VWERR_NODATA;
    st->next_image = gif_pos(st);
    return 0;
}

// Sets up the next image and announces it; an image that cannot be set up fails the section.
SHORT gif_section(VWHFILE, void* state) {
    GIFSTATE* st = (GIFSTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    st->save.image = st->next_image;
    st->save.rows = 0;
    if (!gif_setup(st, so, st->save.image)) so_call<SO_BAILOUT>(so, 1);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_BITMAP);
    BYTE rec[SOBITMAPHEADER_SIZE];
    so_put_bitmap_header(rec, st->head);
    so_call<SO_PUTBITMAPHEADER>(so, rec);
    gif_palette(st, so);
    return 0;
}

} // namespace

bool gif_skip_blocks(GIFSTATE* st) {
    for (;;) {
        int c = gif_byte(st);
        if (c == ',') return true;
        if (c != '!') return false;
        if (gif_byte(st) < 0) return false;
        for (;;) {
            int size = gif_byte(st);
            if (size < 0) return false;
            if (size == 0) break;
            for (int i = 0; i < size; ++i)
                if (gif_byte(st) < 0) return false;
        }
    }
}

bool gif_setup(GIFSTATE* st, const VWSOBLOCK* so, DWORD image) {
    st->set_up = 0;
    gif_lace_free(st);
    if (!gif_descriptor(st, image, &st->im) || !gif_row_buffer(st, st->im.width)) return false;
    const GIFIMAGE* im = &st->im;
    st->head = so_bitmap_header(SOBMF_PALETTE, im->width, im->height, 1, im->bits);
    st->dec_image = image;
    st->dec_row = 0;
    gif_seek_to(st, im->data_pos + 1);
    gif_lzw_start(st);
    st->set_up = 1;
    if (im->interlace) {
        DWORD h = im->height;
        st->pass2 = (h + 7) / 8 * im->row_len;
        st->pass3 = st->pass2 + (h + 3) / 8 * im->row_len;
        for (DWORD r = 0; r < (h + 1) / 2 && !st->ended; ++r) {
            gif_lzw_row(st, so);
            gif_lace_append(st, so);
        }
    }
    return true;
}

// The buffered shell, whose reader the filter only takes the raw object from: it reads the file
// in pieces of its own and keeps its position itself.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(GIFSAVE),
    .wStateSize = sizeof(GIFSTATE),
    .wDynamicSize = 52,
    .pIds = k_ids,
    .wIdCount = 1,
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "12:53:02",
    .Open = gif_open,
    .Section = gif_section,
    .Read = gif_stream_read,
    .Tell = gif_tell,
    .Seek = gif_seek,
    .Close = gif_close,
};

W16_MODULE_DEF = {.name = "KS89GIF", .ordinals = vw_shell_ordinals};
