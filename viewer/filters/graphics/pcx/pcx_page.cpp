// Pages of KS89PCX: the DCX page table (pages found one at a time, the table's end), the page
// header of a PCX image or a snapshot with its checks, the page's geometry, flags, palette kind
// and buffers, and the palettes of each kind.
#include "pcx_private.h"

namespace {

// The size of the file, asked of the reader once.
DWORD pcx_file_size(PCXSTATE* st) {
    DWORD size = vw_file_size(st->r);
    return size == VWREC_NONE ? 0xFFFFFFFF : size;
}

// The DCX table entry of a page (at (page + 1) x 4).
DWORD pcx_entry(PCXSTATE* st, WORD page) {
    VWIOBUFSEEK(st->r, (LONG)((DWORD)page + 1) * 4, IOSEEK_SET);
    return vw_get32(st->r);
}

// Whether a DCX table entry names a page the table may hold: not 0, inside the file, past the
// table's entries read so far (the page's own and the one after it), and no page's before it.
bool pcx_entry_ok(PCXSTATE* st, WORD page, DWORD off) {
    if (!off || page >= PCX_MAXPAGES || off >= pcx_file_size(st)) return false;
    if (off < ((DWORD)page + 2) * 4 + 4) return false;
    for (WORD k = 0; k < page; ++k)
        if (pcx_entry(st, k) == off) return false;
    return true;
}

// The bytes the page's rows take at least, as densely as their coding can hold them: runs of 63
// bytes (stored rows as they are) over the bytes each plane row needs for the width.
unsigned long long pcx_least_bytes(const PCXHEAD* h) {
    unsigned long long plane_row = ((unsigned long long)h->width * h->bits_plane + 7) / 8;
    unsigned long long row = h->raw ? plane_row : (plane_row + 62) / 63 * 2;
    if (!row) row = 1;
    return row * h->planes * h->height;
}

// Reads and checks the header of the page at an offset. Bits a plane of 1, 2, 4 or 8 on 1 to 4
// planes, their product at most 8 but for 8 x 3 (and a snapshot's one plane of 16); an x maximum
// not below the x minimum; a width and height from 1 to 65,535; rows a file twice as large could
// hold at their densest coding (so a file cut at half still shows its full height, while a small
// file claiming millions of rows is refused). The reader stands at the page's rows after it.
bool pcx_read_header(PCXSTATE* st, DWORD off, PCXHEAD* h) {
    VWBUFREADER* r = st->r;
    *h = {};
    VWIOBUFSEEK(r, (LONG)off, IOSEEK_SET);
    DWORD width, height;
    if (st->id == PCX_SNAPSHOT) {
        if (VWIOGETC(r) != 'S' || VWIOGETC(r) != 'S') return false;
        h->raw = 1;
        width = vw_get16(r);
        height = vw_get16(r);
        h->bpr = vw_get16(r);
        h->bits_plane = (BYTE)VWIOGETC(r);
        h->planes = (BYTE)VWIOGETC(r);
        VWIOBUFSEEK(r, (LONG)(off + PCX_SNAPHEADER), IOSEEK_SET);
    } else {
        if (VWIOGETC(r) != 10) return false;
        h->version = (BYTE)VWIOGETC(r);
        h->encoding = (BYTE)VWIOGETC(r);
        h->bits_plane = (BYTE)VWIOGETC(r);
        h->xmin = vw_get16(r);
        h->ymin = vw_get16(r);
        h->xmax = vw_get16(r);
        h->ymax = vw_get16(r);
        vw_get32(r);
        VWIOBUFSEEK(r, (LONG)(off + 65), IOSEEK_SET);
        h->planes = (BYTE)VWIOGETC(r);
        h->bpr = vw_get16(r);
        h->palinfo = vw_get16(r);
        if (vw_ended(r) || h->xmax < h->xmin || h->ymax < h->ymin) return false;
        width = (DWORD)h->xmax - h->xmin + 1;
        height = (DWORD)h->ymax - h->ymin + 1;
        VWIOBUFSEEK(r, (LONG)(off + PCX_HEADER), IOSEEK_SET);
    }
    if (vw_ended(r) || !width || !height || width > 0xFFFF || height > 0xFFFF) return false;
    h->width = (WORD)width;
    h->height = (WORD)height;
    DWORD bp = h->bits_plane, planes = h->planes, product = bp * planes;
    bool snap16 = h->raw && bp == 16 && planes == 1;
    if (!snap16) {
        if (planes < 1 || planes > 4 || (bp != 1 && bp != 2 && bp != 4 && bp != 8)) return false;
        if (product > 8 && !(bp == 8 && planes == 3)) return false;
    }
    h->bits = product == 1 ? 1 : product <= 4 ? 4 : product <= 8 ? 8 : 24;
    if (pcx_least_bytes(h) > (unsigned long long)pcx_file_size(st) * 2) return false;
    // Flags and palette kind.
    if (h->bits == 1) {
        h->flags = SOBMF_BILEVEL;
    } else if (h->bits == 24) {
        h->flags = SOBMF_REVERSEDRGB;
    } else if (h->raw) {
        h->flags = SOBMF_PALETTE;
        h->pal_kind = bp == 1 && planes == 3   ? PCX_PAL_FIXED8
                      : bp == 1 && planes == 4 ? PCX_PAL_FIXED16
                      : h->bits == 8           ? PCX_PAL_CUBE
                                               : PCX_PAL_NONE;
    } else if (h->palinfo == 2) {
        h->flags = SOBMF_GREYRAMP;
    } else {
        h->flags = SOBMF_PALETTE;
        h->pal_kind = bp == 1 && planes == 3 ? PCX_PAL_FIXED8
                      : h->version == 3      ? PCX_PAL_FIXED16
                      : h->bits == 8         ? PCX_PAL_TRAILER
                                             : PCX_PAL_HEADER;
    }
    return true;
}

// The offsets of a page: its own and the next page's (DCX), the pages known grown by the next
// one when it is sound. False when the page's own entry is not.
bool pcx_offsets(PCXSTATE* st, WORD page, DWORD* off, DWORD* next) {
    *off = *next = 0;
    if (st->id != PCX_DCX) return page == 0;
    *off = pcx_entry(st, page);
    if (!pcx_entry_ok(st, page, *off)) return false;
    DWORD n = page + 1 < PCX_MAXPAGES ? pcx_entry(st, (WORD)(page + 1)) : 0;
    if (pcx_entry_ok(st, (WORD)(page + 1), n) && n != *off) {
        *next = n;
        if (page + 1 >= st->pages) st->pages = (WORD)(page + 2);
    }
    return true;
}

// The fixed palettes by their index rule: the bits 0, 1, 2 of an index light red, green and
// blue (or blue, green, red) at a level.
void pcx_bit_entry(const VWSOBLOCK* so, DWORD i, BYTE level, bool red_low) {
    BYTE lo = (i & 1) ? level : 0, mid = (i & 2) ? level : 0, hi = (i & 4) ? level : 0;
    if (red_low)
        so_call<SO_PUTPALETTEENTRY>(so, lo, mid, hi);
    else
        so_call<SO_PUTPALETTEENTRY>(so, hi, mid, lo);
}

// Reads n entries of red, green, blue from the reader.
void pcx_read_entries(PCXSTATE* st, const VWSOBLOCK* so, DWORD n) {
    for (DWORD i = 0; i < n; ++i) {
        BYTE red = (BYTE)VWIOGETC(st->r), green = (BYTE)VWIOGETC(st->r),
             blue = (BYTE)VWIOGETC(st->r);
        so_call<SO_PUTPALETTEENTRY>(so, red, green, blue);
    }
}

// The 256 colours of snapshots: the 16 system colours spread over both ends, greys and the
// colour cube without its 8 corners.
void pcx_cube(const VWSOBLOCK* so) {
    so_call<SO_PUTPALETTEENTRY>(so, 0, 0, 0);
    for (DWORD i = 1; i <= 6; ++i) pcx_bit_entry(so, i, 128, false);
    so_call<SO_PUTPALETTEENTRY>(so, 192, 192, 192);
    so_call<SO_PUTPALETTEENTRY>(so, 0, 0, 0);
    so_call<SO_PUTPALETTEENTRY>(so, 0, 0, 0);
    for (DWORD v = 255; v <= 4590; v += 255) {
        BYTE g = (BYTE)(v / 19);
        so_call<SO_PUTPALETTEENTRY>(so, g, g, g);
    }
    DWORD sent = 28;
    for (DWORD b = 0; b < 6; ++b)
        for (DWORD g = 0; g < 6; ++g)
            for (DWORD r = 0; r < 6; ++r) {
                bool corner = (r == 0 || r == 5) && (g == 0 || g == 5) && (b == 0 || b == 5);
                if (corner) continue;
                so_call<SO_PUTPALETTEENTRY>(so, r * 51, g * 51, b * 51);
                ++sent;
            }
    for (; sent < 248; ++sent) so_call<SO_PUTPALETTEENTRY>(so, 0, 0, 0);
    so_call<SO_PUTPALETTEENTRY>(so, 128, 128, 128);
    for (DWORD i = 1; i <= 7; ++i) pcx_bit_entry(so, i, 255, false);
}

} // namespace

void pcx_free(PCXSTATE* st) {
    vw_global_free(&st->hplanes);
    vw_global_free(&st->hpix);
    st->loaded = PCX_NOPAGE;
}

bool pcx_page_ok(PCXSTATE* st, WORD page) {
    DWORD at = VWIOBUFTELL(st->r);
    WORD pages = st->pages;
    DWORD off, next;
    PCXHEAD h;
    bool ok = pcx_offsets(st, page, &off, &next) && pcx_read_header(st, off, &h);
    st->pages = pages;
    VWIOBUFSEEK(st->r, (LONG)at, IOSEEK_SET);
    return ok;
}

bool pcx_setup(PCXSTATE* st) {
    pcx_free(st);
    WORD page = st->save.page;
    if (!pcx_offsets(st, page, &st->page_off, &st->next_off)) return false;
    if (!pcx_read_header(st, st->page_off, &st->h)) return false;
    const PCXHEAD* h = &st->h;
    st->head = so_bitmap_header(h->flags, h->width, h->height, 1, h->bits);
    DWORD plane_bytes = (DWORD)h->planes * h->bpr;
    st->pix_len = so_row_bytes(h->width, h->bits);
    st->hplanes = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, plane_bytes ? plane_bytes : 1);
    st->hpix = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, st->pix_len + 1);
    if (!st->hplanes || !st->hpix) {
        pcx_free(st);
        return false;
    }
    st->loaded = page;
    return true;
}

void pcx_palette(PCXSTATE* st, const VWSOBLOCK* so) {
    const PCXHEAD* h = &st->h;
    DWORD most = so_palette_size(h->bits);
    so_call<SO_STARTPALETTE>(so);
    switch (h->pal_kind) {
    case PCX_PAL_FIXED16:
        for (DWORD i = 0; i < 16 && i < most; ++i) {
            if (i == 8)
                so_call<SO_PUTPALETTEENTRY>(so, 192, 192, 192);
            else
                pcx_bit_entry(so, i & 7, i < 8 ? 128 : 255, true);
        }
        break;
    case PCX_PAL_HEADER:
        VWIOBUFSEEK(st->r, (LONG)(st->page_off + 16), IOSEEK_SET);
        pcx_read_entries(st, so, most < 16 ? most : 16);
        break;
    case PCX_PAL_TRAILER: {
        DWORD end = st->next_off;
        if (!end) end = st->next_off = pcx_file_size(st);
        // The trailer is read only where it lies past the page's header.
        if (end != 0xFFFFFFFF && end >= 769 && end - 769 >= st->page_off + PCX_HEADER) {
            VWIOBUFSEEK(st->r, (LONG)(end - 769), IOSEEK_SET);
            if (VWIOGETC(st->r) == 12) pcx_read_entries(st, so, most < 256 ? most : 256);
        }
        break;
    }
    case PCX_PAL_FIXED8:
        for (DWORD i = 0; i < 8 && i < most; ++i) pcx_bit_entry(so, i, 255, false);
        break;
    case PCX_PAL_CUBE:
        if (most >= 256) pcx_cube(so);
        break;
    }
    so_call<SO_ENDPALETTE>(so);
    VWIOBUFSEEK(st->r, (LONG)(st->page_off + (h->raw ? PCX_SNAPHEADER : PCX_HEADER)), IOSEEK_SET);
}
