// Output of the bitmap engine: the selection rendered for the clipboard as a device bitmap, a
// packed DIB cut from the chunks (turned as on screen) and a palette; and printing, with or
// without an open display, of the whole unturned image or the part a selection covers.
#include <cstring>
#include "bmp_private.h"

namespace {

// The page state, DEINFO_PAGESTATESIZE bytes: the area to print in pixels of the unturned image.
//   offset size meaning
//   0      2    left
//   2      2    top
//   4      2    right
//   6      2    bottom
#define BMPPAGE_SIZE 8
RECT bmp_page_get(const void* p) {
    const BYTE* b = (const BYTE*)p;
    return RECT{kv_get16(b), kv_get16(b + 2), kv_get16(b + 4), kv_get16(b + 6)};
}
void bmp_page_put(void* p, const RECT& r) {
    BYTE* b = (BYTE*)p;
    kv_put16(b, (WORD)r.left);
    kv_put16(b + 2, (WORD)r.top);
    kv_put16(b + 4, (WORD)r.right);
    kv_put16(b + 6, (WORD)r.bottom);
}

// Chunk n's rectangle in the unturned image (rows counted from the top).
RECT bmp_chunk_rect(LPDEBMPBLOCK b, const CHBMPTILE& t) {
    LONG top = ch_bmp_tile_top(t, b->header_h);
    return RECT{t.left, top, t.left + t.width, top + t.rows};
}

// Copies pixels [x0, x1) of a chunk row (x counted in the image) into an output row that starts
// at image column left, at a depth.
void bmp_copy_pixels(BYTE* out, LONG left, const BYTE* in, LONG in_left, LONG x0, LONG x1,
                     WORD depth) {
    if (depth == 24 || depth == 8) {
        DWORD px = depth / 8;
        memcpy(out + (x0 - left) * px, in + (x0 - in_left) * px, (x1 - x0) * px);
        return;
    }
    for (LONG x = x0; x < x1; ++x) {
        DWORD s = (DWORD)(x - in_left) * depth, d = (DWORD)(x - left) * depth;
        DWORD mask = (1u << depth) - 1;
        DWORD v = (in[s >> 3] >> (8 - depth - (s & 7))) & mask;
        BYTE* o = out + (d >> 3);
        int shift = 8 - depth - (int)(d & 7);
        *o = (BYTE)((*o & ~(mask << shift)) | v << shift);
    }
}

// Cuts the rows of an area of the unturned image (top-down rectangle) from the chunks into a
// zeroed block of bottom-up DIB rows: every chunk whose tile column and rows meet the area gives
// its part, so every row comes from the chunk that holds it and nothing is read outside a
// chunk's block. 0 when the block cannot be had.
HGLOBAL bmp_cut_rows(LPDEBMPBLOCK b, const RECT& u) {
    LONG w = u.right - u.left, h = u.bottom - u.top;
    DWORD stride = so_stored_row_bytes((DWORD)w, b->bits);
    HGLOBAL out = GlobalAlloc(GHND, stride * (DWORD)h);
    BYTE* o = out ? (BYTE*)GlobalLock(out) : nullptr;
    if (!o) return out;
    for (WORD n = 0; n < b->sec.complete_chunks && n < b->sec.chunk_count; ++n) {
        CHBMPTILE t = bmp_chunk_tile(b, n);
        RECT c = bmp_chunk_rect(b, t), x;
        if (!t.rows || !IntersectRect(&x, &c, &u)) continue;
        HGLOBAL hc = b->ch->get_chunk(b->hdr.section, n, b->hdr.filter);
        if (!hc || GlobalSize(hc) < ch_bmp_tile_bytes(t)) continue;
        const BYTE* rows = (const BYTE*)GlobalLock(hc);
        for (LONG y = x.top; y < x.bottom; ++y) {
            const BYTE* in = rows + (DWORD)(c.bottom - 1 - y) * t.stored;
            BYTE* to = o + (DWORD)(u.bottom - 1 - y) * stride;
            bmp_copy_pixels(to, u.left, in, c.left, x.left, x.right, b->bits);
        }
        GlobalUnlock(hc);
    }
    GlobalUnlock(out);
    return out;
}

// The selection at 1 : 1 as a device bitmap, turned as on screen; 0 when it cannot be made.
HBITMAP bmp_selection_bitmap(LPDEBMPBLOCK b) {
    LONG sw = b->selection.right - b->selection.left, sh = b->selection.bottom - b->selection.top;
    if (sw <= 0 || sh <= 0) return 0;
    HDC dc = GetDC(b->hdr.display);
    bmp_select_palette(b, dc);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = mem ? CreateCompatibleBitmap(dc, sw, sh) : 0;
    if (bm) {
        if (b->palette) SelectPalette(mem, b->palette, TRUE);
        SetWindowOrgEx(mem, b->selection.left, b->selection.top, nullptr);
        HGDIOBJ old = SelectObject(mem, bm);
        bmp_draw_tiles(b, mem, &b->selection);
        SetWindowOrgEx(mem, 0, 0, nullptr);
        SelectObject(mem, old);
    }
    if (mem) DeleteDC(mem);
    ReleaseDC(b->hdr.display, dc);
    return bm;
}

// The header and colour table a packed DIB of the selection starts with, from the image
// information, sized w x h.
DWORD bmp_dib_head(LPDEBMPBLOCK b, BYTE* to, LONG w, LONG h, DWORD head) {
    const BYTE* info = (const BYTE*)GlobalLock(b->image_info);
    memcpy(to, info, head);
    GlobalUnlock(b->image_info);
    BITMAPINFOHEADER* bih = (BITMAPINFOHEADER*)to;
    bih->biWidth = w;
    bih->biHeight = h;
    bih->biSizeImage = 0;
    return head;
}

// A packed DIB of the selection: 1-bit images from the selection's bitmap, the others cut from
// the chunks, turned and mirrored as the display is. The block's size in *size; 0 when it cannot
// be had.
HGLOBAL bmp_selection_dib(LPDEBMPBLOCK b, DWORD* size) {
    LONG sw = b->selection.right - b->selection.left, sh = b->selection.bottom - b->selection.top;
    if (sw <= 0 || sh <= 0 || !b->image_info) return 0;
    DWORD stride = so_stored_row_bytes((DWORD)sw, b->bits);
    if (b->bits == 1) {
        HBITMAP bm = bmp_selection_bitmap(b);
        if (!bm) return 0;
        DWORD head = sizeof(BITMAPINFOHEADER) + 8;
        HGLOBAL h = GlobalAlloc(GHND, head + stride * (DWORD)sh);
        BYTE* p = h ? (BYTE*)GlobalLock(h) : nullptr;
        if (p) {
            bmp_dib_head(b, p, sw, sh, head);
            HDC dc = GetDC(b->hdr.display);
            GetDIBits(dc, bm, 0, (UINT)sh, p + head, (BITMAPINFO*)p, DIB_RGB_COLORS);
            ReleaseDC(b->hdr.display, dc);
            GlobalUnlock(h);
            *size = head + stride * (DWORD)sh;
        }
        DeleteObject(bm);
        return h;
    }
    const BITMAPINFOHEADER* info = (const BITMAPINFOHEADER*)GlobalLock(b->image_info);
    DWORD colours = info->biClrUsed ? info->biClrUsed : so_palette_size(b->bits);
    GlobalUnlock(b->image_info);
    DWORD head = sizeof(BITMAPINFOHEADER) + (b->bits == 24 ? 0 : 4 * colours);
    RECT u = bmp_unturn_rect(b, b->selection);
    HGLOBAL rows = bmp_cut_rows(b, u);
    if (!rows) return 0;
    if (b->turn & BMPTURN_QUARTER) {
        HGLOBAL turned =
            bmp_quarter_turn(rows, (WORD)(u.right - u.left), (WORD)(u.bottom - u.top), b->bits);
        GlobalFree(rows);
        if (!turned) return 0;
        rows = turned;
    }
    DWORD bytes = stride * (DWORD)sh;
    HGLOBAL h = GlobalAlloc(GHND, head + bytes);
    BYTE* p = h ? (BYTE*)GlobalLock(h) : nullptr;
    if (p && GlobalSize(rows) >= bytes) {
        bmp_dib_head(b, p, sw, sh, head);
        memcpy(p + head, GlobalLock(rows), bytes);
        GlobalUnlock(rows);
        if (b->turn & BMPTURN_HALF) bmp_mirror_rows(p + head, (WORD)sw, (WORD)sh, b->bits);
        GlobalUnlock(h);
        *size = head + bytes;
    } else if (h) {
        if (p) GlobalUnlock(h);
        GlobalFree(h);
        h = 0;
    }
    GlobalFree(rows);
    return h;
}

// A copy of the engine's palette and its size as a LOGPALETTE; 0 without a palette.
HPALETTE bmp_palette_copy(LPDEBMPBLOCK b, DWORD* size) {
    if (!b->palette) return 0;
    UINT n = GetPaletteEntries(b->palette, 0, 256, nullptr);
    if (!n || n > 256) return 0;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = h ? (LOGPALETTE*)GlobalLock(h) : nullptr;
    HPALETTE pal = 0;
    if (lp) {
        lp->palVersion = 0x300;
        lp->palNumEntries = (WORD)n;
        GetPaletteEntries(b->palette, 0, n, lp->palPalEntry);
        pal = CreatePalette(lp);
        GlobalUnlock(h);
    }
    if (h) GlobalFree(h);
    if (pal) *size = (n + 2) * 4;
    return pal;
}

// DEM_PRINTBEGIN: a block of its own when no display is open; the area to print (the whole image,
// or the selection's part of the unturned image) into the page state.
void bmp_print_begin(LPDEBMPBLOCK b, LPDEPRINTREC rec) {
    bool no_display = rec->zero60 != 0;
    if (no_display) {
        bmp_setup(b, BMPF_PRINTONLY);
        b->tile_count = 0;
        if (bmp_image_info(b) && b->hdr.draw) b->palette_entries = bmp_palette_setup(b, 0);
    }
    RECT area{0, 0, b->image_w, b->image_h};
    if (!rec->everything && b->selected && !no_display) area = b->selection;
    if (!no_display) area = bmp_unturn_rect(b, area);
    if (rec->page_state) bmp_page_put(rec->page_state, area);
}

// DEM_PRINTPAGE: each chunk the area meets drawn at its own place of the unturned image, read
// ahead as far as needed, until the area's rows are drawn in its last tile column; a chunk that
// cannot be had or drawn ends the job with an error (the print is abandoned), so that no
// part-drawn page goes out as printed.
void bmp_print_page(LPDEBMPBLOCK b, LPDEPRINTREC rec) {
    HDC dc = b->hdr.draw ? b->hdr.draw->out_dc : 0;
    if (!dc || !rec->page_state) return;
    bool no_display = rec->zero60 != 0 || (b->flags & BMPF_PRINTONLY);
    RECT area = bmp_page_get(rec->page_state);
    b->ch->section_info(b->hdr.filter, b->hdr.section, &b->sec);
    HPALETTE kept = b->palette;
    b->palette = 0;
    bmp_palette_setup(b, dc);
    rec->delete_object = (WORD)b->palette;
    if (b->palette) SelectPalette(dc, b->palette, TRUE), RealizePalette(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    LONG left_rows = area.bottom - area.top;
    BITMAPINFO* bi = b->image_info ? (BITMAPINFO*)GlobalLock(b->image_info) : nullptr;
    bool failed = !bi;
    for (WORD n = 0; !failed && left_rows > 0 && n < b->sec.chunk_count; ++n) {
        if (no_display || n >= b->sec.complete_chunks) {
            while (n >= b->sec.complete_chunks && b->hdr.read_me_ahead && !b->hdr.read_ended) {
                b->hdr.read_me_ahead(&b->hdr);
                b->ch->section_info(b->hdr.filter, b->hdr.section, &b->sec);
            }
            b->ch->section_info(b->hdr.filter, b->hdr.section, &b->sec);
        }
        if (n >= b->sec.complete_chunks) break;
        CHBMPTILE t = bmp_chunk_tile(b, n);
        RECT c = bmp_chunk_rect(b, t), x;
        if (!t.rows || !IntersectRect(&x, &c, &area)) continue;
        HGLOBAL hc = b->ch->get_chunk(b->hdr.section, n, b->hdr.filter);
        if (!hc || GlobalSize(hc) < ch_bmp_tile_bytes(t)) {
            failed = true;
            break;
        }
        bi->bmiHeader.biWidth = t.width;
        bi->bmiHeader.biHeight = t.rows;
        int drawn = StretchDIBits(dc, x.left, x.top, x.right - x.left, x.bottom - x.top,
                                  x.left - c.left, c.bottom - x.bottom, x.right - x.left,
                                  x.bottom - x.top, GlobalLock(hc), bi, DIB_RGB_COLORS, SRCCOPY);
        GlobalUnlock(hc);
        if (!drawn)
            failed = true;
        else if (x.right == area.right)
            left_rows -= x.bottom - x.top;
    }
    if (bi) {
        bi->bmiHeader.biWidth = b->header_w;
        bi->bmiHeader.biHeight = b->header_h;
        GlobalUnlock(b->image_info);
    }
    if (failed) AbortDoc(dc);
    b->palette = kept;
    if (b->flags & BMPF_PRINTONLY) bmp_close(b);
}

} // namespace

// DEM_RENDERCLIP: the selection in the one format asked for; the answer is the data's size (14
// for a bitmap), 0 when there is no selection or the data cannot be had.
LONG_PTR bmp_render_clip(LPDEBMPBLOCK b, LPARAM lparam) {
    LPVWCLIPREQ req = (LPVWCLIPREQ)lparam;
    if (!req || !b->selected) return 0;
    req->handle = 0;
    req->bytes = 0;
    DWORD size = 0;
    switch (req->format) {
    case VWCF_BITMAP:
        req->handle = (HGLOBAL)bmp_selection_bitmap(b);
        size = req->handle ? 14 : 0;
        break;
    case VWCF_DIB: req->handle = bmp_selection_dib(b, &size); break;
    case VWCF_PALETTE: req->handle = (HGLOBAL)bmp_palette_copy(b, &size); break;
    default: return 0;
    }
    if (!req->handle) size = 0;
    req->bytes = size;
    return (LONG_PTR)size;
}

// The print messages.
LONG_PTR bmp_print(LPDEBMPBLOCK b, WORD msg, LPARAM lparam) {
    LPDEPRINTREC rec = (LPDEPRINTREC)lparam;
    if (!rec) return 0;
    switch (msg) {
    case DEM_PRINTBEGIN: bmp_print_begin(b, rec); return 1;
    case DEM_PRINTLAYOUT: {
        RECT area = rec->page_state ? bmp_page_get(rec->page_state) : RECT{0, 0, 0, 0};
        rec->logical = DERECT32{area.top, area.left, area.bottom, area.right};
        rec->mapping =
            bmp_get_option(b, VWOPT_BMPPRINTSIZE) == 2 ? DEPRINTMAP_STRETCH : DEPRINTMAP_ASPECT;
        rec->border = (WORD)bmp_get_option(b, VWOPT_BMPPRINTBORDER);
        return 0;
    }
    case DEM_PRINTPAGE: bmp_print_page(b, rec); return 0;
    default: return 0;
    }
}
