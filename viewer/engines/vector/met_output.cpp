// The vector engine's output beside the screen: the selection rendered for the clipboard (bitmap,
// device-independent bitmap, palette, metafile picture) and the picture or the selection printed
// on one page.
#include <cstring>
#include "met_private.h"

namespace {

// Hundredths of a millimetre of an extent at a scale (0 units per inch taken as 576).
SHORT met_himetric(LONG extent, WORD upi) {
    // At 576 units per inch an extent of 5760 gives 5760 * 2540 / 576 = 25400, which is ten
    // inches. Results past 32767 are held there, because they would turn negative in the SHORT
    // that is returned.
    DWORD v = (DWORD)extent * 2540 / (upi ? upi : MET_DEFAULT_UPI);
    return (SHORT)(v > 32767 ? 32767 : v);
}

// A device-independent bitmap of a bitmap, its colours read with the engine's palette selected.
HGLOBAL met_dib_of(DEVECBLOCK* b, HBITMAP bm) {
    BITMAP info;
    if (!GetObject(bm, sizeof info, &info)) return 0;
    WORD bits = (WORD)(info.bmPlanes * info.bmBitsPixel);
    DWORD colours = 0;
    // Depths above 8 are asked for as 24 bits, which needs no colour table. At 8 bits or fewer the
    // table has two to the power of the depth entries, so 4 bits give 16.
    if (bits > 8)
        bits = 24;
    else
        colours = 1u << bits;
    // Rows are padded to four bytes: a width of 10 at 4 bits is 40 bits, (40 + 31) / 32 = 2 double
    // words, so 8 bytes a row.
    DWORD image = ((DWORD)bits * info.bmWidth + 31) / 32 * 4 * info.bmHeight;
    DWORD head = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    HGLOBAL h = GlobalAlloc(GHND, head + image);
    BITMAPINFO* bi = h ? (BITMAPINFO*)GlobalLock(h) : nullptr;
    if (!bi) {
        if (h) GlobalFree(h);
        return 0;
    }
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = info.bmWidth;
    bi->bmiHeader.biHeight = info.bmHeight;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = bits;
    bi->bmiHeader.biCompression = BI_RGB;
    bi->bmiHeader.biSizeImage = image;
    bi->bmiHeader.biClrUsed = colours;
    HDC dc = GetDC(0);
    HPALETTE old = dc && b->palette ? SelectPalette(dc, b->palette, FALSE) : 0;
    if (dc && b->palette) RealizePalette(dc);
    // The pixels go behind the header and the colour table, and GetDIBits fills that table too.
    // The bitmap must not be selected in a DC here, which is why met_bitmap_of deselects it before
    // returning it.
    int lines = dc ? GetDIBits(dc, bm, 0, info.bmHeight, (BYTE*)bi + head, bi, DIB_RGB_COLORS) : 0;
    if (old) SelectPalette(dc, old, FALSE);
    if (dc) ReleaseDC(0, dc);
    GlobalUnlock(h);
    // Zero lines means failure, with no DC counted as one. The block is freed so that the caller
    // gets either a filled bitmap or 0.
    if (!lines) {
        GlobalFree(h);
        return 0;
    }
    return h;
}

// The selection drawn into a bitmap one pixel wider and taller than it.
HBITMAP met_bitmap_of(DEVECBLOCK* b) {
    HDC wdc = b->hdr.display ? GetDC(b->hdr.display) : GetDC(0);
    if (!wdc) return 0;
    HDC mem = CreateCompatibleDC(wdc);
    int w = b->sel.right - b->sel.left + 1, h = b->sel.bottom - b->sel.top + 1;
    // The bitmap is made compatible with the window's DC and not with the new memory DC, which
    // still holds its one-pixel monochrome bitmap and would give a monochrome result.
    HBITMAP bm = mem ? CreateCompatibleBitmap(wdc, w, h) : 0;
    ReleaseDC(b->hdr.display, wdc);
    if (!bm) {
        if (mem) DeleteDC(mem);
        return 0;
    }
    if (b->palette) {
        SelectPalette(mem, b->palette, FALSE);
        RealizePalette(mem);
    }
    HGDIOBJ old = SelectObject(mem, bm);
    HBRUSH white = CreateSolidBrush(b->palette ? PALETTERGB(255, 255, 255) : RGB(255, 255, 255));
    HGDIOBJ ob = SelectObject(mem, white);
    // A new bitmap has undefined contents, so it is painted white before anything is drawn. This
    // happens ahead of the mapping, while w and h still count pixels.
    PatBlt(mem, 0, 0, w, h, PATCOPY);
    SelectObject(mem, ob);
    DeleteObject(white);
    met_set_mapping(b, mem);
    // The origin shifts the drawing so that the selection's top left corner lands on pixel 0, 0.
    // It is set after the mapping so that it is the origin in force while drawing.
    SetViewportOrg(mem, -b->sel.left, -b->sel.top);
    met_draw_all(b, mem, 0, MET_BITMAP);
    // The bitmap has to leave the DC before the DC is deleted, as it outlives it and passes to the
    // caller.
    SelectObject(mem, old);
    DeleteDC(mem);
    return bm;
}

// The whole picture recorded as a metafile picture.
HGLOBAL met_metafile_of(DEVECBLOCK* b) {
    HDC dc = CreateMetaFile(nullptr);
    if (!dc) return 0;
    // The window origin and extents are recorded but no viewport, so whoever plays the picture
    // chooses its size on the target.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, b->win_x, b->win_y);
    SetWindowOrg(dc, b->left, b->top);
    if (b->palette) {
        SelectPalette(dc, b->palette, FALSE);
        RealizePalette(dc);
    }
    met_draw_all(b, dc, 0, MET_METAFILE);
    HMETAFILE mf = CloseMetaFile(dc);
    if (!mf) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    METAFILEPICT* mp = h ? (METAFILEPICT*)GlobalLock(h) : nullptr;
    if (!mp) {
        if (h) GlobalFree(h);
        DeleteMetaFile(mf);
        return 0;
    }
    mp->mm = MM_ANISOTROPIC;
    mp->xExt = met_himetric(b->ext_x, b->upi_x);
    mp->yExt = met_himetric(b->ext_y, b->upi_y);
    // From here the metafile belongs to the picture block: freeing the block alone would leave the
    // metafile behind. Until this point a failure deletes it here.
    mp->hMF = mf;
    GlobalUnlock(h);
    return h;
}

// A copy of the engine's palette with every flag cleared.
HPALETTE met_palette_copy(DEVECBLOCK* b) {
    // Without a buffer GetPaletteEntries returns the number of entries. If that is zero, the count
    // noted when the palette was made is used.
    WORD n = (WORD)GetPaletteEntries(b->palette, 0, 256, nullptr);
    if (!n) n = b->pal_count;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(LOGPALETTE) + (DWORD)n * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = h ? (LOGPALETTE*)GlobalLock(h) : nullptr;
    HPALETTE pal = 0;
    if (lp) {
        lp->palVersion = 0x300;
        lp->palNumEntries = (WORD)GetPaletteEntries(b->palette, 0, n, lp->palPalEntry);
        // The engine's own palettes carry PC_RESERVED or PC_NOCOLLAPSE. These flags matter to its
        // own drawing, not to a program that pastes the colours.
        for (WORD i = 0; i < lp->palNumEntries; ++i) lp->palPalEntry[i].peFlags = 0;
        if (lp->palNumEntries) pal = CreatePalette(lp);
        GlobalUnlock(h);
    }
    if (h) GlobalFree(h);
    return pal;
}

// The print-only block's start: the block as at open, one chunk read, the header taken, a whole
// metafile loaded and the zoom computed.
void met_print_begin(DEVECBLOCK* b) {
    met_reset(b);
    b->first_time = FALSE;
    if (b->ch && b->ch->read_ahead) b->ch->read_ahead(b->hdr.filter, &b->hdr.section);
    DESECINFO s;
    if (met_section(b, &s)) {
        met_take_header(b, s.header);
        // While this flag is set, met_render_clip and met_palette_message refuse to work, so it is
        // cleared once a section has been found and its header taken.
        b->header_not_taken = FALSE;
        if (s.complete) b->flags |= METF_COMPLETE;
    }
    if (met_whole_kind(b)) met_whole_load(b);
    met_compute_zoom(b);
}

// The area to print in the drawing's units: the box, or the selection through the screen's
// mapping.
void met_print_layout(DEVECBLOCK* b, LPDEPRINTREC rec) {
    LONG l = b->left, t = b->top, r = b->right, bt = b->bottom;
    if (!rec->everything) {
        // The selection is kept in scrolled drawing pixels. Taking off the scroll position and
        // adding the client origin gives window pixels: 500 with a scroll of 300 and an origin of
        // 10 becomes 210. DPtoLP then turns these into drawing units.
        POINT p[2] = {
            {b->sel.left - b->scroll_x + b->client_l, b->sel.top - b->scroll_y + b->client_t},
            {b->sel.right - b->scroll_x + b->client_l, b->sel.bottom - b->scroll_y + b->client_t}};
        HDC dc = b->hdr.display ? GetDC(b->hdr.display) : GetDC(0);
        if (dc) {
            met_set_mapping(b, dc);
            DPtoLP(dc, p, 2);
            ReleaseDC(b->hdr.display, dc);
        }
        l = p[0].x, t = p[0].y, r = p[1].x, bt = p[1].y;
    }
    rec->logical = {t, l, bt, r};
    rec->mapping =
        met_get_option(b, VWOPT_DRWPRINTSIZE) == 2 ? DEPRINTMAP_STRETCH : DEPRINTMAP_ASPECT;
    rec->border = (WORD)met_get_option(b, VWOPT_DRWPRINTBORDER);
}

// The page: the palette the device allows, the whole metafile placed on the selection's area
// when only a selection is printed, everything drawn.
void met_print_page(DEVECBLOCK* b, LPDEPRINTREC rec) {
    HDC dc = b->hdr.draw ? b->hdr.draw->out_dc : 0;
    if (!dc) return;
    WORD kind = b->hdr.draw->out_kind;
    // An output kind that is neither screen nor metafile counts as a printer, which rules out the
    // animation palette below.
    WORD mode = kind == VWOUT_SCREEN     ? MET_SCREEN
                : kind == VWOUT_METAFILE ? MET_METAFILE
                                         : MET_PRINTER;
    HPALETTE pal = met_make_palette(b, mode != MET_PRINTER);
    if (pal) {
        SelectPalette(dc, pal, FALSE);
        RealizePalette(dc);
    }
    if (met_whole_kind(b) && !rec->everything) {
        // The corners must be converted before the mapping changes, as they show where the current
        // mapping puts the whole picture. If they fall at 100 and 700, the new viewport starts at
        // 100 and is 600 wide.
        POINT c[2] = {{b->left, b->top}, {b->right, b->bottom}};
        LPtoDP(dc, c, 2);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrg(dc, b->left, b->top);
        SetWindowExt(dc, b->ext_x, b->ext_y);
        SetViewportOrg(dc, c[0].x, c[0].y);
        SetViewportExt(dc, c[1].x - c[0].x, c[1].y - c[0].y);
    }
    // Drawing reads the palette from the block, so the page's palette takes its place for the pass
    // and the former one is put back afterwards.
    HPALETTE keep = b->palette;
    b->palette = pal;
    met_draw_all(b, dc, b->hdr.update_rgn, mode);
    b->palette = keep;
    // With zero60 set, met_print_begin prepared the block for this printing, so its metafile and
    // gathered colours are released here. The palette handle goes out in delete_object and is not
    // deleted here; otherwise it is deleted at once and the field is zero.
    if (rec->zero60) {
        rec->delete_object = (WORD)pal;
        met_finish_progress(b);
        b->scroll_x = b->scroll_y = 0;
        met_whole_delete(b);
        met_anim_free(b);
    } else {
        rec->delete_object = 0;
        if (pal) DeleteObject(pal);
    }
}

} // namespace

// Renders the selection in the requested format and returns 1 with the new object in the request's
// handle, or 0 when there is no selection, no header yet, or the rendering failed. The engine
// keeps no hold on the object it hands out.
LONG_PTR met_render_clip(DEVECBLOCK* b, LPVWCLIPREQ req) {
    if (!req || !b->selected || b->header_not_taken) return 0;
    req->handle = 0;
    switch (req->format) {
    case VWCF_BITMAP:
    case VWCF_DIB: {
        HBITMAP bm = met_bitmap_of(b);
        if (!bm) return 0;
        if (req->format == VWCF_BITMAP) {
            req->handle = (HGLOBAL)bm;
            return 1;
        }
        HGLOBAL dib = met_dib_of(b, bm);
        DeleteObject(bm);
        req->handle = dib;
        req->bytes = dib ? GlobalSize(dib) : 0;
        return dib ? 1 : 0;
    }
    case VWCF_PALETTE: {
        if (!b->palette) return 0;
        HPALETTE pal = met_palette_copy(b);
        req->handle = (HGLOBAL)pal;
        return pal ? 1 : 0;
    }
    case VWCF_METAFILE: {
        // The metafile records the whole picture and cannot be cut to a part of it, so it is given
        // out only when the METF_ALLSEL flag is set.
        if (!(b->flags & METF_ALLSEL)) return 0;
        HGLOBAL h = met_metafile_of(b);
        req->handle = h;
        req->bytes = h ? sizeof(METAFILEPICT) : 0;
        return h ? 1 : 0;
    }
    default: return 0;
    }
}

// Handles the print messages. Begin and layout answer 1, a page answers 0. With zero60 a page
// undoes what begin set up, so another begin is needed before the next page.
LONG_PTR met_print(DEVECBLOCK* b, WORD msg, LPDEPRINTREC rec) {
    if (!rec) return 0;
    switch (msg) {
    case DEM_PRINTBEGIN:
        if (rec->zero60) met_print_begin(b);
        return 1;
    case DEM_PRINTLAYOUT: met_print_layout(b, rec); return 1;
    case DEM_PRINTPAGE: met_print_page(b, rec); return 0;
    default: return 0;
    }
}
