// Colours of the bitmap engine: the image information (header and colour table) the tiles are
// made with, the logical palette the display needs, and the reduction of a tile's rows to the
// 6 x 6 x 6 colour cube of a 256-colour display or the 16 standard colours of a 16-colour
// display, with or without error-diffusion dithering carried from one tile to the next.
#include <cstring>
#include "bmp_private.h"

namespace {

// The level of a channel value among the cube's six: the thresholds 25, 76, 127, 178 and 229 at
// most the value.
constexpr WORD bmp_level(int v) {
    return (WORD)((v >= 25) + (v >= 76) + (v >= 127) + (v >= 178) + (v >= 229));
}

// The level tables: level(v), 6 level(v) and 36 level(v), so a cube index is three reads and two
// additions.
struct BmpLevels {
    WORD one[256], six[256], thirty_six[256];
};
constexpr BmpLevels bmp_make_levels() {
    BmpLevels t{};
    for (int v = 0; v < 256; ++v) {
        t.one[v] = bmp_level(v);
        t.six[v] = (WORD)(6 * bmp_level(v));
        t.thirty_six[v] = (WORD)(36 * bmp_level(v));
    }
    return t;
}
constexpr BmpLevels k_levels = bmp_make_levels();

// The 16 standard colours as red, green, blue.
const BYTE k_standard[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The image information's header and colour table, locked.
BITMAPINFO* bmp_info(LPDEBMPBLOCK b) {
    return b->image_info ? (BITMAPINFO*)GlobalLock(b->image_info) : nullptr;
}
void bmp_info_done(LPDEBMPBLOCK b) {
    if (b->image_info) GlobalUnlock(b->image_info);
}

// Whether an entry of a colour table is one of the standard colours exactly.
bool bmp_is_standard(const RGBQUAD& q) {
    for (const BYTE* c : k_standard)
        if (q.rgbRed == c[0] && q.rgbGreen == c[1] && q.rgbBlue == c[2]) return true;
    return false;
}

// The colours the image uses: its colour count, or all its depth gives.
WORD bmp_image_colours(LPDEBMPBLOCK b, const BITMAPINFO* bi) {
    return bi->bmiHeader.biClrUsed ? (WORD)bi->bmiHeader.biClrUsed : (WORD)so_palette_size(b->bits);
}

// Fills n palette entries: the cube, the standard colours, or the image's colour table.
void bmp_palette_entries(LPDEBMPBLOCK b, LOGPALETTE* lp, WORD n, const BITMAPINFO* bi) {
    for (WORD i = 0; i < n; ++i) {
        PALETTEENTRY* e = &lp->palPalEntry[i];
        if (b->flags & BMPF_CUBE) {
            e->peRed = (BYTE)(51 * (i / 36));
            e->peGreen = (BYTE)(51 * (i / 6 % 6));
            e->peBlue = (BYTE)(51 * (i % 6));
            e->peFlags = PC_NOCOLLAPSE;
        } else if (n == 16 && (b->flags & BMPF_COLOUR16)) {
            e->peRed = k_standard[i][0];
            e->peGreen = k_standard[i][1];
            e->peBlue = k_standard[i][2];
            e->peFlags = 0;
        } else {
            const RGBQUAD& q = bi->bmiColors[i];
            e->peRed = q.rgbRed;
            e->peGreen = q.rgbGreen;
            e->peBlue = q.rgbBlue;
            e->peFlags = 0;
        }
    }
}

// The drawing information of palette indices 0 .. n - 1 behind a copy of the header.
bool bmp_index_info(LPDEBMPBLOCK b, const BITMAPINFO* bi, WORD n) {
    if (b->flags & BMPF_PALINFO) return true;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + 2u * (n > 256 ? n : 256));
    BYTE* p = h ? (BYTE*)GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return false;
    }
    memcpy(p, &bi->bmiHeader, sizeof(BITMAPINFOHEADER));
    for (WORD i = 0; i < n; ++i) kv_put16(p + sizeof(BITMAPINFOHEADER) + 2 * i, i);
    b->draw_info = h;
    b->draw_bi = (BITMAPINFO*)p;
    b->flags |= BMPF_PALINFO;
    return true;
}

// The dithering rows for a tile of width pixels: current, next and the row carried over from the
// tile converted before, three components a pixel, as words. A wider tile gets a wider block, the
// carried row coming along; false when none can be had.
WORD* bmp_error_rows(LPDEBMPBLOCK b, WORD width) {
    DWORD need = (DWORD)width * 3;
    if (b->error_rows && b->error_bytes >= need) return (WORD*)GlobalLock(b->error_rows);
    HGLOBAL h = GlobalAlloc(GHND, need * 3 * sizeof(WORD));
    WORD* rows = h ? (WORD*)GlobalLock(h) : nullptr;
    if (!rows) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    for (DWORD i = 0; i < need; ++i) rows[2 * need + i] = 128;
    if (b->error_rows) {
        const WORD* old = (const WORD*)GlobalLock(b->error_rows);
        memcpy(rows + 2 * need, old + 2 * b->error_bytes, b->error_bytes * sizeof(WORD));
        GlobalUnlock(b->error_rows);
        GlobalFree(b->error_rows);
    }
    b->error_rows = h;
    b->error_bytes = need;
    return rows;
}

// Adds a value to a component, held to 0 ... 255.
inline void bmp_add(WORD* c, int v) {
    int s = (int)*c + v;
    *c = (WORD)(s < 0 ? 0 : s > 255 ? 255 : s);
}

// Memory row of the k-th row in the order the filter delivered them.
WORD bmp_row_in_order(LPDEBMPBLOCK b, WORD k, WORD rows) {
    return (b->header_flags & SOBMF_BOTTOMUP) ? k : (WORD)(rows - 1 - k);
}

// Row r of a tile expanded into blue, green, red components.
void bmp_expand_row(LPDEBMPBLOCK b, const BYTE* row, WORD w, const RGBQUAD* table, WORD colours,
                    WORD* out) {
    for (DWORD x = 0; x < w; ++x) {
        WORD* o = out + 3 * x;
        DWORD v;
        switch (b->bits) {
        case 24: o[0] = row[3 * x], o[1] = row[3 * x + 1], o[2] = row[3 * x + 2]; continue;
        case 8: v = row[x]; break;
        case 4: v = (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4; break;
        default: v = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
        }
        RGBQUAD q = v < colours && table ? table[v] : RGBQUAD{0, 0, 0, 0};
        o[0] = q.rgbBlue, o[1] = q.rgbGreen, o[2] = q.rgbRed;
    }
}

// Spreads the error of one pixel: to the right and below with e, below-left and below-right with
// e3 (or q), for each component; the caller has worked e and e3 out.
void bmp_spread(WORD* cur, WORD* next, DWORD x, WORD w, int c, int e, int e3) {
    bmp_add(&next[3 * x + c], e);
    if (x + 1 < w) {
        bmp_add(&cur[3 * (x + 1) + c], e);
        bmp_add(&next[3 * (x + 1) + c], e3);
    }
    if (x > 0) bmp_add(&next[3 * (x - 1) + c], e3);
}

// The conversion both reductions share: rows in delivery order, the carried row added to the
// first, each pixel's output index and error as pick says, the error of the last row kept.
template <class Pick>
HGLOBAL bmp_reduce(LPDEBMPBLOCK b, const BYTE* rows, const CHBMPTILE& t, WORD depth, Pick pick) {
    DWORD out_stride = so_stored_row_bytes(t.width, depth);
    HGLOBAL out = GlobalAlloc(GHND, out_stride * t.rows);
    BYTE* o = out ? (BYTE*)GlobalLock(out) : nullptr;
    WORD* err = o ? bmp_error_rows(b, t.width) : nullptr;
    BITMAPINFO* bi = bmp_info(b);
    if (!err || !bi) {
        if (o) GlobalUnlock(out);
        if (out) GlobalFree(out);
        if (err) GlobalUnlock(b->error_rows);
        bmp_info_done(b);
        return 0;
    }
    DWORD n = b->error_bytes, w3 = (DWORD)t.width * 3;
    WORD* cur = err;
    WORD* next = err + n;
    WORD* carry = err + 2 * n;
    WORD colours = bmp_image_colours(b, bi);
    auto row = [&](WORD k) { return rows + (DWORD)bmp_row_in_order(b, k, t.rows) * t.stored; };
    bmp_expand_row(b, row(0), t.width, bi->bmiColors, colours, cur);
    if (b->tile_count && b->carried)
        for (DWORD i = 0; i < w3; ++i) bmp_add(&cur[i], (int)carry[i] - 128);
    for (WORD k = 0; k < t.rows; ++k) {
        if (k + 1 < t.rows)
            bmp_expand_row(b, row(k + 1), t.width, bi->bmiColors, colours, next);
        else
            for (DWORD i = 0; i < w3; ++i) next[i] = 128;
        BYTE* orow = o + (DWORD)bmp_row_in_order(b, k, t.rows) * out_stride;
        for (DWORD x = 0; x < t.width; ++x) pick(cur, next, x, t.width, orow);
        WORD* swap = cur;
        cur = next;
        next = swap;
    }
    if (cur != carry) memcpy(carry, cur, w3 * sizeof(WORD));
    b->carried = TRUE;
    bmp_info_done(b);
    GlobalUnlock(b->error_rows);
    GlobalUnlock(out);
    return out;
}

} // namespace

BYTE bmp_cube_index(BYTE blue, BYTE green, BYTE red) {
    return (BYTE)(k_levels.one[blue] + k_levels.six[green] + k_levels.thirty_six[red]);
}

// The nearest of the 16 standard colours: entries 0 to 6, 8 and then 7, a later one only when
// strictly nearer; the bright ones 9 to 15 only when entry 7 won or nothing came within 4,096.
WORD bmp_nearest16(int red, int green, int blue) {
    static const WORD order[] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13, 14, 15};
    WORD best = 0;
    LONG best_d = 0x7FFFFFFF;
    for (int k = 0; k < 16; ++k) {
        if (k == 9 && best != 7 && best_d < 4096) break;
        WORD i = order[k];
        LONG dr = red - k_standard[i][0], dg = green - k_standard[i][1],
             db = blue - k_standard[i][2];
        LONG d = dr * dr + dg * dg + db * db;
        if (d < best_d) best_d = d, best = i;
    }
    return best;
}

// The image information: a header of the image's depth and colour count (the section's palette
// entries, never more than its depth holds) and its colour table.
bool bmp_image_info(LPDEBMPBLOCK b) {
    DWORD table = so_palette_size(b->bits);
    HGLOBAL h = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + 4 * table);
    BITMAPINFO* bi = h ? (BITMAPINFO*)GlobalLock(h) : nullptr;
    if (!bi) {
        if (h) GlobalFree(h);
        return false;
    }
    BITMAPINFOHEADER* bih = &bi->bmiHeader;
    bih->biSize = sizeof(BITMAPINFOHEADER);
    bih->biWidth = b->header_w;
    bih->biHeight = b->header_h;
    bih->biPlanes = 1;
    bih->biBitCount = b->bits;
    DWORD count = b->sec.palette_count < table ? b->sec.palette_count : table;
    if (b->sec.palette && GlobalSize(b->sec.palette) < count * SOPAL_ENTRY)
        count = GlobalSize(b->sec.palette) / SOPAL_ENTRY;
    if (!b->sec.palette) count = 0;
    bih->biClrUsed = count;
    if (count) {
        memcpy(bi->bmiColors, GlobalLock(b->sec.palette), count * SOPAL_ENTRY);
        GlobalUnlock(b->sec.palette);
    }
    b->image_info = h;
    b->draw_info = h;
    b->draw_bi = bi;
    return true;
}

// Decides the display's treatment of the image (cube, 16 colours, dithering available) and makes
// the logical palette and the drawing information for it; selected into the DC and realized,
// the former palette back behind it. Answers the palette's entries, 0 without one.
WORD bmp_palette_setup(LPDEBMPBLOCK b, HDC dc) {
    b->flags &= (WORD) ~(BMPF_CUBE | BMPF_COLOUR16 | BMPF_DITHERAVAIL);
    BITMAPINFO* bi = bmp_info(b);
    if (!bi) return 0;
    WORD n = 0;
    if (b->bits == 24) {
        if (b->display_colours == 256) {
            b->flags |= BMPF_CUBE | BMPF_DITHERAVAIL;
            n = 216;
        } else if (b->display_colours == 16) {
            b->flags |= BMPF_DITHERAVAIL;
            if (b->dithering) b->flags |= BMPF_COLOUR16, n = 16;
        }
    } else {
        WORD colours = bmp_image_colours(b, bi);
        bool standard = colours <= 16;
        for (WORD i = 0; standard && i < colours; ++i) standard = bmp_is_standard(bi->bmiColors[i]);
        n = colours;
        if (b->display_colours == 16 && !standard) {
            b->flags |= BMPF_DITHERAVAIL;
            if (b->dithering) b->flags |= BMPF_COLOUR16, n = 16;
        }
    }
    if (n) {
        // Room for the largest palette, 256 entries, whatever this one needs.
        const UINT size = 4 + 256 * sizeof(PALETTEENTRY);
        if (!b->logpal) b->logpal = LocalAlloc(LHND, size);
        LOGPALETTE* lp = b->logpal ? (LOGPALETTE*)LocalLock(b->logpal) : nullptr;
        if (lp) {
            memset(lp, 0, size);
            lp->palVersion = 0x300;
            lp->palNumEntries = n;
            bmp_palette_entries(b, lp, n, bi);
            b->palette = CreatePalette(lp);
            b->flags |= BMPF_LOGPAL;
        }
        if (lp) LocalUnlock(b->logpal);
        if (b->palette && !bmp_index_info(b, bi, n)) {
            DeleteObject(b->palette);
            b->palette = 0;
        }
    }
    bmp_info_done(b);
    if (!b->palette) {
        b->colour_usage = DIB_RGB_COLORS;
        return 0;
    }
    b->colour_usage = DIB_PAL_COLORS;
    if (dc) {
        HPALETTE old = SelectPalette(dc, b->palette, TRUE);
        RealizePalette(dc);
        if (old) SelectPalette(dc, old, TRUE);
    }
    return n;
}

// Frees the palette, the logical palette, the image and drawing information and the error rows.
void bmp_free_colours(LPDEBMPBLOCK b) {
    if (b->palette) DeleteObject(b->palette);
    b->palette = 0;
    b->palette_entries = 0;
    if (b->logpal) LocalFree(b->logpal);
    b->logpal = 0;
    if (b->draw_info && b->draw_info != b->image_info) {
        GlobalUnlock(b->draw_info);
        GlobalFree(b->draw_info);
    }
    if (b->image_info) {
        while (GlobalFlags(b->image_info) & GMEM_LOCKCOUNT) GlobalUnlock(b->image_info);
        GlobalFree(b->image_info);
    }
    b->image_info = b->draw_info = 0;
    b->draw_bi = nullptr;
    if (b->error_rows) GlobalFree(b->error_rows);
    b->error_rows = 0;
    b->error_bytes = 0;
    b->carried = FALSE;
    b->flags &= (WORD) ~(BMPF_LOGPAL | BMPF_PALINFO);
}

// A tile's 24-bit rows as cube indices, 8 bits a pixel: each pixel its nearest cube colour, or
// with dithering its error spread to the pixels after it.
HGLOBAL bmp_cube_rows(LPDEBMPBLOCK b, const BYTE* rows, const CHBMPTILE& t, bool dither) {
    if (b->bits != 24) return 0;
    if (!dither) {
        DWORD stride = so_stored_row_bytes(t.width, 8);
        HGLOBAL out = GlobalAlloc(GHND, stride * t.rows);
        BYTE* o = out ? (BYTE*)GlobalLock(out) : nullptr;
        if (!o) return out;
        for (DWORD r = 0; r < t.rows; ++r) {
            const BYTE* in = rows + r * t.stored;
            for (DWORD x = 0; x < t.width; ++x)
                o[r * stride + x] = bmp_cube_index(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
        }
        GlobalUnlock(out);
        return out;
    }
    return bmp_reduce(b, rows, t, 8, [](WORD* cur, WORD* next, DWORD x, WORD w, BYTE* orow) {
        WORD* p = cur + 3 * x;
        BYTE idx = bmp_cube_index((BYTE)p[0], (BYTE)p[1], (BYTE)p[2]);
        orow[x] = idx;
        const int entry[3] = {51 * (idx % 6), 51 * (idx / 6 % 6), 51 * (idx / 36)};
        for (int c = 0; c < 3; ++c) {
            int e = (3 * ((int)p[c] - entry[c])) / 8;
            bmp_spread(cur, next, x, w, c, e, e / 3);
        }
    });
}

// A tile's rows dithered to the 16 standard colours, 4 bits a pixel, the first pixel of a byte in
// its high nibble.
HGLOBAL bmp_dither16_rows(LPDEBMPBLOCK b, const BYTE* rows, const CHBMPTILE& t) {
    return bmp_reduce(b, rows, t, 4, [](WORD* cur, WORD* next, DWORD x, WORD w, BYTE* orow) {
        WORD* p = cur + 3 * x;
        WORD i = bmp_nearest16(p[2], p[1], p[0]);
        orow[x >> 1] |= (BYTE)((x & 1) ? i : i << 4);
        const int comp[3] = {k_standard[i][2], k_standard[i][1], k_standard[i][0]};
        for (int c = 0; c < 3; ++c) {
            int d = (int)p[c] - comp[c];
            bmp_spread(cur, next, x, w, c, (3 * d) >> 3, d >> 3);
        }
    });
}

// VWOPT_BMPDITHER switched while dithering is available: every tile and colour block is made
// again with dithering turned over; the turn is kept.
void bmp_dither_switch(LPDEBMPBLOCK b) {
    b->dithering = b->dithering ? 0 : 1;
    b->flags &= (WORD) ~(BMPF_READY | BMPF_COLOUR16);
    InvalidateRect(b->hdr.display, nullptr, TRUE);
    bmp_wait_cursor(b, true);
    b->scroll_x = b->scroll_y = 0;
    bmp_bars_off(b);
    bmp_drop_tiles(b);
    bmp_free_colours(b);
    if (b->hdr.begin_draw) b->hdr.begin_draw(&b->hdr);
    if (bmp_image_info(b)) b->palette_entries = bmp_palette_setup(b, b->hdr.draw->out_dc);
    if (b->hdr.end_draw) b->hdr.end_draw(&b->hdr);
    bmp_new_chunks(b);
}
