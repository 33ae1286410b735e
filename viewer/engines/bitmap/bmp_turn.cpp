// Turns of the bitmap engine: the turn codes, where a tile lies under a turn, the quarter turn of
// a block of rows at every depth, the half turn of a tile's bitmap (mirrored in place) and of a
// DIB's rows, rectangles turned back into the unturned image, and what a turn change rebuilds.
#include <cstring>
#include "bmp_private.h"

namespace {

// Pixel x of a row at a depth; bmp_put_pixel stores one (24 bits: the first of three bytes).
DWORD bmp_get_pixel(const BYTE* row, DWORD x, WORD depth) {
    switch (depth) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8: return row[x];
    default: return kv_get16(row + 3 * x) | (DWORD)row[3 * x + 2] << 16;
    }
}

void bmp_put_pixel(BYTE* row, DWORD x, WORD depth, DWORD v) {
    switch (depth) {
    case 1: {
        BYTE bit = (BYTE)(0x80 >> (x & 7));
        row[x >> 3] = (BYTE)(v ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        break;
    }
    case 4:
        row[x >> 1] = (BYTE)((x & 1) ? (row[x >> 1] & 0xF0) | (v & 0x0F)
                                     : (row[x >> 1] & 0x0F) | (v & 0x0F) << 4);
        break;
    case 8: row[x] = (BYTE)v; break;
    default:
        kv_put16(row + 3 * x, (WORD)v);
        row[3 * x + 2] = (BYTE)(v >> 16);
        break;
    }
}

bool bmp_depth_ok(WORD depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 24;
}

} // namespace

WORD bmp_turn_code(DWORD degrees) {
    switch (degrees) {
    case 90: return BMPTURN_QUARTER;
    case 180: return BMPTURN_HALF;
    case 270: return BMPTURN_QUARTER | BMPTURN_HALF;
    default: return 0;
    }
}

// A tile's rectangle of the unturned image, turned: the quarter turn first, then the half turn
// within the image of the current orientation.
void bmp_turn_tile(LPDEBMPBLOCK b, DEBMPTILE* t) {
    if (b->turn & BMPTURN_QUARTER) {
        WORD left = (WORD)(b->header_h - t->top - t->height);
        t->top = t->left;
        t->left = left;
        WORD w = t->width;
        t->width = t->height;
        t->height = w;
    }
    if (b->turn & BMPTURN_HALF) {
        t->left = (WORD)(b->image_w - t->left - t->width);
        t->top = (WORD)(b->image_h - t->top - t->height);
    }
}

// Turns a block of h rows of w pixels a quarter clockwise into a new zeroed block of w rows of h
// pixels: source pixel x of source row i (rows in memory order) goes to row w - 1 - x, column i.
// 0 when the block cannot be had; a depth that is no DIB's leaves the result zeroed.
HGLOBAL bmp_quarter_turn(HGLOBAL rows, WORD w, WORD h, WORD depth) {
    DWORD in_stride = so_stored_row_bytes(w, depth), out_stride = so_stored_row_bytes(h, depth);
    if (GlobalSize(rows) < in_stride * h) return 0;
    HGLOBAL out = GlobalAlloc(GHND, out_stride * w);
    if (!out) return 0;
    if (bmp_depth_ok(depth)) {
        const BYTE* src = (const BYTE*)GlobalLock(rows);
        BYTE* dst = (BYTE*)GlobalLock(out);
        for (DWORD i = 0; i < h; ++i) {
            const BYTE* row = src + i * in_stride;
            for (DWORD x = 0; x < w; ++x)
                bmp_put_pixel(dst + (w - 1 - x) * out_stride, i, depth,
                              bmp_get_pixel(row, x, depth));
        }
        GlobalUnlock(out);
        GlobalUnlock(rows);
    }
    return out;
}

// Mirrors a bitmap on both axes in place, as a half turn does.
void bmp_mirror_bitmap(HBITMAP bm, WORD w, WORD h) {
    HDC mem = CreateCompatibleDC(0);
    if (!mem) return;
    HGDIOBJ old = SelectObject(mem, bm);
    StretchBlt(mem, w, h, -(int)w, -(int)h, mem, 0, 0, w, h, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Half turn of a DIB's rows: the rows swapped end for end, then each row mirrored (a 1-bit row's
// padding bits left where they are).
void bmp_mirror_rows(BYTE* rows, WORD w, WORD h, WORD depth) {
    if (!bmp_depth_ok(depth) || !w) return;
    DWORD stride = so_stored_row_bytes(w, depth);
    HGLOBAL th = GlobalAlloc(GHND, stride);
    BYTE* tmp = th ? (BYTE*)GlobalLock(th) : nullptr;
    if (!tmp) return;
    for (DWORD i = 0; i < h / 2u; ++i) {
        memcpy(tmp, rows + i * stride, stride);
        memcpy(rows + i * stride, rows + (h - 1 - i) * stride, stride);
        memcpy(rows + (h - 1 - i) * stride, tmp, stride);
    }
    for (DWORD i = 0; i < h; ++i) {
        BYTE* row = rows + i * stride;
        memcpy(tmp, row, stride);
        for (DWORD x = 0; x < w; ++x)
            bmp_put_pixel(row, x, depth, bmp_get_pixel(tmp, w - 1 - x, depth));
    }
    GlobalUnlock(th);
    GlobalFree(th);
}

// A rectangle of the current orientation turned back into the unturned image.
RECT bmp_unturn_rect(LPDEBMPBLOCK b, const RECT& r) {
    LONG W = b->image_w, H = b->image_h;
    switch (b->turn) {
    case BMPTURN_QUARTER: return RECT{r.top, W - r.right, r.bottom, W - r.left};
    case BMPTURN_HALF: return RECT{W - r.right, H - r.bottom, W - r.left, H - r.top};
    case BMPTURN_QUARTER | BMPTURN_HALF: return RECT{H - r.bottom, r.left, H - r.top, r.right};
    default: return r;
    }
}

// VWOPT_BMPROTATION changed: a new turn drops every tile and sets them up again turned, the
// image's sides exchanged when a quarter turn comes or goes. Closing only stores the value.
void bmp_turn_change(LPDEBMPBLOCK b) {
    b->rotation = bmp_get_option(b, VWOPT_BMPROTATION);
    WORD old = b->turn, code = bmp_turn_code(b->rotation);
    b->turn = code;
    if (code == old || b->closing) return;
    bmp_clear_selection(b);
    b->flags &= (WORD)~BMPF_READY;
    InvalidateRect(b->hdr.display, nullptr, TRUE);
    bmp_wait_cursor(b, true);
    if ((old ^ code) & BMPTURN_QUARTER) {
        WORD w = b->image_w;
        b->image_w = b->image_h;
        b->image_h = w;
    }
    b->picture_w = b->image_w;
    b->picture_h = b->image_h;
    b->extent_x = b->picture_w;
    b->extent_y = b->picture_h;
    b->scroll_x = b->scroll_y = 0;
    b->base_zoom = bmp_base_zoom(b);
    bmp_store_zoom(b, b->base_zoom);
    bmp_drop_tiles(b);
    bmp_bars_off(b);
    bmp_new_chunks(b);
}
