// Tiles: one device bitmap a chunk, set up as chunks arrive (at most eight bitmaps made eagerly),
// made from the chunk taken over from the chunker (converted and turned first as the display
// needs), and drawn over the part of the image a paint covers, a missing bitmap made on the way
// in place of another tile's.
#include <cstring>
#include "bmp_private.h"

namespace {

// Rows a tile's bitmap is made from: the chunk's own, or converted for the display.
HGLOBAL bmp_tile_rows(LPDEBMPBLOCK b, HGLOBAL chunk, const CHBMPTILE& t, WORD* depth) {
    *depth = b->bits;
    bool cube = b->flags & BMPF_CUBE, dither16 = (b->flags & BMPF_COLOUR16) && b->dithering;
    if (!cube && !dither16) return chunk;
    const BYTE* rows = (const BYTE*)GlobalLock(chunk);
    HGLOBAL out = cube ? bmp_cube_rows(b, rows, t, b->dithering) : bmp_dither16_rows(b, rows, t);
    GlobalUnlock(chunk);
    GlobalFree(chunk);
    *depth = cube ? 8 : 4;
    return out;
}

// Makes a device bitmap of w x h pixels from rows of a depth: a monochrome bitmap in the DC's
// black and white for an image of 1 bit a pixel (the image's depth decides, also after a
// conversion), a bitmap of the display's kind for the others.
HBITMAP bmp_bitmap_from(LPDEBMPBLOCK b, HDC dc, HGLOBAL rows, WORD w, WORD h, WORD depth) {
    BITMAPINFOHEADER* bih = &b->draw_bi->bmiHeader;
    BITMAPINFOHEADER kept = *bih;
    bih->biWidth = w;
    bih->biHeight = h;
    if (depth != bih->biBitCount) {
        bih->biBitCount = depth;
        bih->biClrUsed = depth == 8 ? 216 : 0;
    }
    const void* bits = GlobalLock(rows);
    HBITMAP bm = 0;
    if (b->bits == 1) {
        bm = CreateBitmap(w, h, 1, 1, nullptr);
        if (bm && !SetDIBits(dc, bm, 0, h, bits, b->draw_bi, b->colour_usage)) {
            DeleteObject(bm);
            bm = 0;
        }
    } else {
        bm = CreateDIBitmap(dc, bih, CBM_INIT, bits, b->draw_bi, b->colour_usage);
    }
    GlobalUnlock(rows);
    *bih = kept;
    return bm;
}

// Makes tile n's bitmap: the chunk is taken over (the engine owns and frees it), converted for a
// 256- or 16-colour display, given its quarter turn, made into a bitmap and mirrored for a half
// turn. False when the chunk, a block on the way or the bitmap cannot be had.
bool bmp_tile_make(LPDEBMPBLOCK b, WORD n, HDC dc) {
    CHBMPTILE t = bmp_chunk_tile(b, n);
    if (!t.rows || !b->draw_bi || !b->ch->take_chunk) return false;
    HGLOBAL chunk = b->ch->take_chunk(b->hdr.section, n, b->hdr.filter);
    if (!chunk) return false;
    if (GlobalSize(chunk) < ch_bmp_tile_bytes(t)) {
        GlobalFree(chunk);
        return false;
    }
    WORD depth = 0;
    HGLOBAL rows = bmp_tile_rows(b, chunk, t, &depth);
    if (!rows) return false;
    WORD w = t.width, h = t.rows;
    if (b->turn & BMPTURN_QUARTER) {
        HGLOBAL turned = bmp_quarter_turn(rows, w, h, depth);
        GlobalFree(rows);
        if (!turned) return false;
        rows = turned;
        w = t.rows;
        h = t.width;
    }
    HBITMAP bm = bmp_bitmap_from(b, dc, rows, w, h, depth);
    GlobalFree(rows);
    if (bm && (b->turn & BMPTURN_HALF)) bmp_mirror_bitmap(bm, w, h);
    b->tiles[n].bitmap = bm;
    return bm != 0;
}

// Sets up tile n: its place from the chunk table, turned, and its bitmap while eager creation
// lasts. The first bitmap failing is the engine's failure; a later one stops eager creation.
void bmp_tile_setup(LPDEBMPBLOCK b, WORD n, HDC dc) {
    DEBMPTILE* tile = &b->tiles[n];
    memset(tile, 0, sizeof *tile);
    CHBMPTILE t = bmp_chunk_tile(b, n);
    if (!t.rows) return;
    tile->left = t.left;
    tile->top = ch_bmp_tile_top(t, b->header_h);
    tile->width = t.width;
    tile->height = t.rows;
    bmp_turn_tile(b, tile);
    if (b->eager_stopped || !dc) return;
    if (bmp_tile_make(b, n, dc)) {
        if (++b->eager_made >= b->eager_budget) b->eager_stopped = 1;
    } else if (!b->eager_made) {
        _UTBAILOUT(UTBAIL_NOMEMORY);
    } else {
        b->eager_stopped = 1;
    }
}

// The tile's rectangle in image pixels.
RECT bmp_tile_rect(const DEBMPTILE* t) {
    return RECT{t->left, t->top, t->left + t->width, t->top + t->height};
}

// Invalidates what a rectangle of image pixels covers in the window that shows the picture.
void bmp_invalidate_image_rect(LPDEBMPBLOCK b, RECT r) {
    if (b->flags & BMPF_FULLSCREEN) {
        OffsetRect(&r, b->full_x - b->full_scroll_x, b->full_y - b->full_scroll_y);
        if (b->full_window) InvalidateRect(b->full_window, &r, TRUE);
        return;
    }
    if (b->flags & BMPF_SCALED) {
        POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
        bmp_convert(b, p, 2, true);
        r = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
    }
    OffsetRect(&r, -b->scroll_x, -b->scroll_y);
    InvalidateRect(b->hdr.display, &r, TRUE);
}

// A tile in the paint without a bitmap: another tile's bitmap is freed (the first one outside
// the paint, else the first one), then this one is made; false when it cannot be.
bool bmp_tile_for_paint(LPDEBMPBLOCK b, WORD n, HDC dc) {
    int victim = -1;
    for (WORD i = 0; i < b->tile_count && victim < 0; ++i)
        if (b->tiles[i].bitmap && !b->tiles[i].in_paint) victim = i;
    for (WORD i = 0; i < b->tile_count && victim < 0; ++i)
        if (b->tiles[i].bitmap) victim = i;
    if (victim >= 0) {
        DeleteObject(b->tiles[victim].bitmap);
        b->tiles[victim].bitmap = 0;
    }
    return bmp_tile_make(b, n, dc);
}

} // namespace

CHBMPTILE bmp_chunk_tile(LPDEBMPBLOCK b, WORD chunk) {
    CHBMPTILE none{};
    if (!b->sec.chunks || chunk >= b->sec.chunk_count || !b->bits) return none;
    if (GlobalSize(b->sec.chunks) < ((DWORD)chunk + 1) * sizeof(CHCHUNKENTRY)) return none;
    const BYTE* p = (const BYTE*)GlobalLock(b->sec.chunks);
    if (!p) return none;
    CHBMPTILE t = ch_bmp_tile(p + (DWORD)chunk * sizeof(CHCHUNKENTRY));
    GlobalUnlock(b->sec.chunks);
    if (!t.width || !t.rows || (DWORD)t.left + t.width > b->header_w ||
        (DWORD)t.first_row + t.rows > b->header_h ||
        t.stored != so_stored_row_bytes(t.width, b->bits))
        return none;
    return t;
}

void bmp_select_palette(LPDEBMPBLOCK b, HDC dc) {
    if (!b->palette || !dc) return;
    SelectPalette(dc, b->palette, TRUE);
    RealizePalette(dc);
}

// Takes the chunks completed since the last time as tiles, shows them, and makes the display
// ready once the section is complete.
void bmp_new_chunks(LPDEBMPBLOCK b) {
    if (b->ch) b->ch->section_info(b->hdr.filter, b->hdr.section, &b->sec);
    bool print_only = b->flags & BMPF_PRINTONLY;
    WORD complete =
        b->sec.complete_chunks < b->sec.chunk_count ? b->sec.complete_chunks : b->sec.chunk_count;
    if (!b->bits) complete = 0;
    if (b->tile_count < complete) {
        if (!b->tile_table) {
            b->tile_table = GlobalAlloc(GHND, (DWORD)b->sec.chunk_count * sizeof(DEBMPTILE));
            b->tiles = b->tile_table ? (DEBMPTILE*)GlobalLock(b->tile_table) : nullptr;
            if (!b->tiles) _UTBAILOUT(UTBAIL_NOMEMORY);
        }
        WORD room = b->tiles ? (WORD)(GlobalSize(b->tile_table) / sizeof(DEBMPTILE)) : 0;
        if (complete > room) complete = room;
        HDC dc = print_only ? 0 : GetDC(b->hdr.display);
        bmp_select_palette(b, dc);
        RECT all{0, 0, 0, 0};
        for (; b->tile_count < complete; ++b->tile_count) {
            bmp_tile_setup(b, b->tile_count, dc);
            RECT r = bmp_tile_rect(&b->tiles[b->tile_count]);
            UnionRect(&all, &all, &r);
        }
        if (dc) ReleaseDC(b->hdr.display, dc);
        if (!print_only && !IsRectEmpty(&all)) bmp_invalidate_image_rect(b, all);
    }
    if (b->sec.complete && !print_only) {
        b->flags |= BMPF_READY;
        bmp_wait_cursor(b, false);
        bmp_scroll_bars(b);
    }
}

// Deletes every tile bitmap and the tile table.
void bmp_drop_tiles(LPDEBMPBLOCK b) {
    for (WORD i = 0; b->tiles && i < b->tile_count; ++i)
        if (b->tiles[i].bitmap) DeleteObject(b->tiles[i].bitmap);
    if (b->tile_table) {
        GlobalUnlock(b->tile_table);
        GlobalFree(b->tile_table);
    }
    b->tile_table = 0;
    b->tiles = nullptr;
    b->tile_count = b->eager_made = b->eager_stopped = 0;
}

// Draws the tiles over an area of image pixels on a DC whose mapping puts image pixels where
// they belong: each tile the area touches, by StretchBlt from a memory DC (the DC's mapping does
// any scaling). A bitmap that cannot be made for it is the engine's failure.
void bmp_draw_tiles(LPDEBMPBLOCK b, HDC dc, const RECT* area) {
    if (!b->tiles) return;
    SetStretchBltMode(dc, COLORONCOLOR);
    HDC mem = CreateCompatibleDC(dc);
    if (!mem) _UTBAILOUT(UTBAIL_NOMEMORY);
    if (b->palette) SelectPalette(mem, b->palette, TRUE);
    for (WORD i = 0; i < b->tile_count; ++i) {
        DEBMPTILE* t = &b->tiles[i];
        RECT r = bmp_tile_rect(t), part;
        t->in_paint = IntersectRect(&part, &r, area) ? 1 : 0;
        InflateRect(&part, 1, 1);
        IntersectRect(&part, &part, &r);
        t->part_left = (WORD)part.left, t->part_top = (WORD)part.top;
        t->part_right = (WORD)part.right, t->part_bottom = (WORD)part.bottom;
    }
    bool failed = false;
    HGDIOBJ old = 0;
    for (WORD i = 0; i < b->tile_count && !failed; ++i) {
        DEBMPTILE* t = &b->tiles[i];
        if (!t->in_paint) continue;
        if (!t->bitmap && !bmp_tile_for_paint(b, i, dc)) {
            failed = true;
            break;
        }
        HGDIOBJ prev = SelectObject(mem, t->bitmap);
        if (!old) old = prev;
        int w = t->part_right - t->part_left, h = t->part_bottom - t->part_top;
        StretchBlt(dc, t->part_left, t->part_top, w, h, mem, t->part_left - t->left,
                   t->part_top - t->top, w, h, SRCCOPY);
    }
    if (old) SelectObject(mem, old);
    DeleteDC(mem);
    if (failed) _UTBAILOUT(UTBAIL_NOMEMORY);
}

// DEM_PAINT: the tiles under a rectangle of the client area, through the zoom mapping when the
// picture is scaled, then the band or selection outline again.
void bmp_paint(LPDEBMPBLOCK b, const RECT* paint) {
    if (!b->tile_count || IsRectEmpty(paint) || !b->hdr.draw) return;
    HDC dc = b->hdr.draw->out_dc;
    if (!dc) return;
    bmp_select_palette(b, dc);
    RECT r = *paint;
    POINT origin{b->scroll_x, b->scroll_y};
    bool scaled = b->flags & BMPF_SCALED;
    if (scaled) {
        b->saved_map_mode = GetMapMode(dc);
        GetWindowExtEx(dc, &b->saved_win_ext);
        GetViewportExtEx(dc, &b->saved_view_ext);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, (WORD)b->zoom.xden, (WORD)b->zoom.yden, nullptr);
        SetViewportExtEx(dc, (WORD)b->zoom.xnum, (WORD)b->zoom.ynum, nullptr);
        POINT size{b->picture_w, b->picture_h};
        bmp_convert(b, &size, 1, true);
        b->visible_w = size.x < b->client_w ? size.x : b->client_w;
        b->visible_h = size.y < b->client_h ? size.y : b->client_h;
        bmp_convert(b, &origin, 1, false);
        POINT corner[2] = {{r.left, r.top}, {r.right, r.bottom}};
        bmp_convert(b, corner, 2, false);
        r = RECT{corner[0].x, corner[0].y, corner[1].x, corner[1].y};
        if (b->zoom.yden < b->zoom.ynum) {
            if (r.left > 0) --r.left;
            if (r.top > 0) --r.top;
            if (r.right < b->image_w) ++r.right;
            if (r.bottom < b->image_h) ++r.bottom;
        }
    } else {
        LONG w = b->image_w - b->scroll_x, h = b->image_h - b->scroll_y;
        b->visible_w = w < b->client_w ? w : b->client_w;
        b->visible_h = h < b->client_h ? h : b->client_h;
    }
    OffsetRect(&r, origin.x, origin.y);
    if (r.right > b->image_w) r.right = b->image_w;
    if (r.bottom > b->image_h) r.bottom = b->image_h;
    GetWindowOrgEx(dc, &b->saved_win_org);
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    bmp_draw_tiles(b, dc, &r);
    if (scaled) {
        SetMapMode(dc, b->saved_map_mode);
        if (b->saved_map_mode == MM_ANISOTROPIC || b->saved_map_mode == MM_ISOTROPIC) {
            SetWindowExtEx(dc, b->saved_win_ext.cx, b->saved_win_ext.cy, nullptr);
            SetViewportExtEx(dc, b->saved_view_ext.cx, b->saved_view_ext.cy, nullptr);
        }
    }
    SetWindowOrgEx(dc, b->saved_win_org.x, b->saved_win_org.y, nullptr);
    if (b->selected || b->banding) bmp_draw_outline(b, dc);
}
