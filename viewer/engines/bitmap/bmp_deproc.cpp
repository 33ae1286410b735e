// The bitmap engine's procedure: the messages of a display block, the options it reads and
// writes through the view window, setting a block up (for a display or for printing alone),
// opening and closing, option changes, keys, focus and the palette messages.
#include <cstring>
#include "bmp_private.h"

namespace {

// The options that are words; the others the engine reads are double words or records.
bool bmp_option_is_word(WORD id) {
    return id == VWOPT_BMPDITHER || id == VWOPT_BMPDITHERAVAIL || id == VWOPT_BMPFULLSCREEN ||
           id == VWOPT_BMPPRINTBORDER;
}

// Open: the scroll bars off, no selection, the block set up, the display's colours and turn, the
// size mode taken over, the palette made and the chunks that are there set up as tiles.
void bmp_open(LPDEBMPBLOCK b) {
    DEDISPLAYHDR* h = &b->hdr;
    bmp_bars_off(b);
    de_tell(h, VWN_SELECTIONCHANGED, 0, 0);
    bmp_wait_cursor(b, true);
    bmp_setup(b, 0);
    b->dithering =
        bmp_get_option(b, VWOPT_BMPDITHERAVAIL) ? (WORD)bmp_get_option(b, VWOPT_BMPDITHER) : 0;
    b->rotation = bmp_get_option(b, VWOPT_BMPROTATION);
    b->turn = bmp_turn_code(b->rotation);
    if (b->turn & BMPTURN_QUARTER) {
        b->image_w = b->picture_w = b->header_h;
        b->image_h = b->picture_h = b->header_w;
    }
    HDC dc = GetDC(h->display);
    b->screen_w = (WORD)GetDeviceCaps(dc, HORZRES);
    b->screen_h = (WORD)GetDeviceCaps(dc, VERTRES);
    if (GetDeviceCaps(dc, BITSPIXEL) >= 24)
        b->display_colours = 0;
    else if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)
        b->display_colours = (WORD)GetDeviceCaps(dc, SIZEPALETTE);
    else
        b->display_colours = (WORD)GetDeviceCaps(dc, NUMCOLORS);
    ReleaseDC(h->display, dc);
    GetClientRect(h->display, &b->client);
    b->client_w = b->client.right - b->client.left;
    b->client_h = b->client.bottom - b->client.top;
    bmp_size_mode(b);
    b->tile_count = 0;
    if (h->begin_draw) h->begin_draw(h);
    if (bmp_image_info(b)) b->palette_entries = bmp_palette_setup(b, h->draw->out_dc);
    if (h->end_draw) h->end_draw(h);
    WORD dither = (WORD)bmp_get_option(b, VWOPT_BMPDITHER);
    bool avail = b->flags & BMPF_DITHERAVAIL;
    b->dithering = avail ? (dither ? 1 : 0) : 0;
    bmp_set_option(b, VWOPT_BMPDITHERAVAIL, avail ? 1 : 0);
}

// The key messages: scrolling through the display window, as its scroll bars would.
LONG_PTR bmp_key(LPDEBMPBLOCK b, WORD key, LPARAM lparam) {
    HWND w = b->hdr.display;
    switch (key) {
    case VK_PRIOR: SendMessage(w, WM_VSCROLL, SB_PAGEUP, 0); return 0;
    case VK_NEXT: SendMessage(w, WM_VSCROLL, SB_PAGEDOWN, 0); return 0;
    case VK_END:
        SendMessage(w, WM_HSCROLL, SB_THUMBPOSITION, MAKELONG(b->hmax, 0));
        SendMessage(w, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(b->vmax, 0));
        return 0;
    case VK_HOME:
        SendMessage(w, WM_HSCROLL, SB_THUMBPOSITION, 0);
        SendMessage(w, WM_VSCROLL, SB_THUMBPOSITION, 0);
        return 0;
    case VK_LEFT: SendMessage(w, WM_HSCROLL, SB_LINEUP, 0); return 0;
    case VK_UP: SendMessage(w, WM_VSCROLL, SB_LINEUP, 0); return 0;
    case VK_RIGHT: SendMessage(w, WM_HSCROLL, SB_LINEDOWN, 0); return 0;
    case VK_DOWN: SendMessage(w, WM_VSCROLL, SB_LINEDOWN, 0); return 0;
    default: return de_default(&b->hdr, WM_KEYDOWN, key, lparam);
    }
}

// An option changed (category 5): the engine's reaction to each it keeps.
void bmp_option_changed(LPDEBMPBLOCK b, DWORD note) {
    if (HIWORD(note) != VWOPT_CATEGORY) return;
    switch (LOWORD(note)) {
    case VWOPT_BMPROTATION:
        if (bmp_get_option(b, VWOPT_BMPROTATION) != b->rotation) bmp_turn_change(b);
        break;
    case VWOPT_BMPDITHER:
        if (!bmp_get_option(b, VWOPT_BMPDITHERAVAIL)) break;
        if ((bmp_get_option(b, VWOPT_BMPDITHER) ? 1 : 0) == b->dithering) break;
        bmp_store_zoom(b, b->base_zoom);
        bmp_dither_switch(b);
        break;
    case VWOPT_BMPSIZEMODE: bmp_size_mode(b); break;
    case VWOPT_BMPZOOMRECT: bmp_take_zoom(b); break;
    case VWOPT_BMPFULLSCREEN:
        if (bmp_get_option(b, VWOPT_BMPFULLSCREEN)) {
            bmp_full_screen(b);
            bmp_set_option(b, VWOPT_BMPFULLSCREEN, 0);
        }
        break;
    case VWOPT_BMPZOOM: {
        DWORD command = bmp_get_option(b, VWOPT_BMPZOOM);
        if (!HIWORD(command)) bmp_zoom_command(b, command, nullptr);
        break;
    }
    default: break;
    }
}

// The palette into a DC of the display window, foreground or background, realized and the
// former palette back; the entries changed.
UINT bmp_realize(LPDEBMPBLOCK b, bool background) {
    if (!(b->flags & BMPF_READY) || !b->palette) return 0;
    HDC dc = GetDC(b->hdr.display);
    HPALETTE old = SelectPalette(dc, b->palette, background);
    UINT changed = RealizePalette(dc);
    if (old) SelectPalette(dc, old, TRUE);
    ReleaseDC(b->hdr.display, dc);
    if (changed) InvalidateRect(b->hdr.display, nullptr, TRUE);
    return changed;
}

// DEM_DRAWTODC: the tiles over an area of image pixels (left, top, right, bottom in the low
// words of the values at 0, 12, 8 and 4) at the drawing record's window origin.
void bmp_draw_to_dc(LPDEBMPBLOCK b, const DWORD* band) {
    if (!b->tile_count || !b->hdr.draw) return;
    HDC dc = b->hdr.draw->out_dc;
    RECT r = {(SHORT)LOWORD(band[0]), (SHORT)LOWORD(band[3]), (SHORT)LOWORD(band[2]),
              (SHORT)LOWORD(band[1])};
    POINT old;
    SetWindowOrgEx(dc, r.left, r.top, &old);
    bmp_select_palette(b, dc);
    bmp_draw_tiles(b, dc, &r);
    SetWindowOrgEx(dc, old.x, old.y, nullptr);
}

} // namespace

DWORD bmp_get_option(LPDEBMPBLOCK b, WORD id) {
    DWORD v = 0;
    WORD w = 0;
    if (!b->hdr.get_option) return 0;
    if (bmp_option_is_word(id)) {
        b->hdr.get_option(&b->hdr, VWOPTID(id), 0, &w);
        return w;
    }
    b->hdr.get_option(&b->hdr, VWOPTID(id), 0, &v);
    return v;
}

void bmp_set_option(LPDEBMPBLOCK b, WORD id, DWORD value) {
    WORD w = (WORD)value;
    if (!b->hdr.set_option) return;
    b->hdr.set_option(&b->hdr, VWOPTID(id), 0, bmp_option_is_word(id) ? (LPVOID)&w : &value);
}

// The hourglass while the image loads or is rebuilt, the arrow once it is ready.
void bmp_wait_cursor(LPDEBMPBLOCK b, bool wait) {
    if (!(b->flags & BMPF_PRINTONLY)) SetCursor(LoadCursor(0, wait ? IDC_WAIT : IDC_ARROW));
}

// Sets a block up from the section record, for a display or (BMPF_PRINTONLY) for printing alone:
// the image as the header gives it, nothing selected, scrolled or made yet, the zoom 1 : 1. A
// header no reader could take leaves an empty image, which shows nothing.
void bmp_setup(LPDEBMPBLOCK b, WORD flags) {
    memset(&b->sec, 0, sizeof b->sec);
    if (b->ch) b->ch->section_info(b->hdr.filter, b->hdr.section, &b->sec);
    SOBITMAPHEADER h = so_get_bitmap_header(b->sec.header);
    bool usable = so_bitmap_bits_ok(h.bits) && h.width && h.height;
    b->flags = flags;
    b->closing = 0;
    b->banding = b->selected = 0;
    b->logpal = 0;
    b->error_rows = 0;
    b->carried = FALSE;
    b->palette = 0;
    b->scroll_x = b->scroll_y = 0;
    b->extent_x = b->extent_y = 0;
    b->visible_w = b->visible_h = 0;
    b->vmax = b->hmax = 0;
    b->header_flags = h.flags;
    b->header_w = b->image_w = b->picture_w = usable ? h.width : 0;
    b->header_h = b->image_h = b->picture_h = usable ? h.height : 0;
    b->bits = usable ? h.bits : 0;
    b->eager_budget = BMP_EAGER;
    b->eager_made = b->eager_stopped = 0;
    b->base_zoom = {1, 1, 1, 1};
    b->zoom = b->base_zoom;
    bmp_apply_zoom(b);
}

// Close: no selection, no zoom, no turn; every tile, palette and block given back.
void bmp_close(LPDEBMPBLOCK b) {
    b->closing |= 0x8000;
    if (!(b->flags & BMPF_PRINTONLY)) {
        bmp_clear_selection(b);
        bmp_zoom_command(b, BMPZOOM_RESET, nullptr);
        bmp_set_option(b, VWOPT_BMPROTATION, 0);
    }
    b->scroll_x = b->scroll_y = 0;
    bmp_drop_tiles(b);
    bmp_free_colours(b);
    b->flags &= (WORD)~BMPF_READY;
    b->closing = 0;
}

LONG_PTR bmp_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    LPDEBMPBLOCK b = (LPDEBMPBLOCK)block;
    switch (msg) {
    case DEM_OPENDISPLAY:
        bmp_open(b);
        bmp_new_chunks(b);
        return 0;
    case DEM_SECTIONGREW: bmp_new_chunks(b); return 0;
    case DEM_CLOSEDISPLAY:
    case DEM_CLOSEAFTERERROR: bmp_close(b); return 0;
    case DEM_PAINT:
        if (lparam) bmp_paint(b, (const RECT*)lparam);
        return 0;
    case DEM_SIZE:
        if (lparam) bmp_size(b, (const RECT*)lparam);
        return 0;
    case DEM_IDLE:
        if (b->banding && (b->flags & BMPF_AUTOSCROLL)) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(b->hdr.display, &p);
            SendMessage(b->hdr.display, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(p.x, p.y));
        }
        return 0;
    case DEM_OPTIONCHANGED: bmp_option_changed(b, (DWORD)lparam); return 0;
    case DEM_RENDERCLIP: return bmp_render_clip(b, lparam);
    case DEM_PRINTBEGIN:
    case DEM_PRINTLAYOUT:
    case DEM_PRINTPAGE: return bmp_print(b, msg, lparam);
    case DEM_GETEXTENT: {
        DWORD* out = (DWORD*)lparam;
        if (out) out[0] = b->image_w, out[1] = b->image_h;
        return 1;
    }
    case DEM_GETORIGIN: {
        LONG* out = (LONG*)lparam;
        if (out) out[0] = b->scroll_x, out[1] = b->scroll_y;
        return 1;
    }
    case DEM_DRAWTODC: {
        DWORD band[4];
        if (!lparam) return 0;
        memcpy(band, (const void*)lparam, sizeof band);
        bmp_draw_to_dc(b, band);
        return 0;
    }
    case DEM_FOCUS:
        if (wparam && !IsIconic(b->hdr.display) && b->palette) {
            HDC dc = GetDC(b->hdr.display);
            HPALETTE old = SelectPalette(dc, b->palette, TRUE);
            RealizePalette(dc);
            if (old) SelectPalette(dc, old, TRUE);
            ReleaseDC(b->hdr.display, dc);
        }
        return 0;
    case DEM_SELECTALL:
        if (b->flags & BMPF_READY) bmp_select_all(b);
        return 0;
    case WM_KEYDOWN: return bmp_key(b, wparam, lparam);
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (b->flags & BMPF_READY) bmp_scroll(b, msg == WM_VSCROLL, wparam, (LONG)LOWORD(lparam));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        bmp_mouse(b, msg, wparam, POINT{(SHORT)LOWORD(lparam), (SHORT)HIWORD(lparam)});
        return 0;
    case WM_PALETTECHANGED:
        if ((HWND)wparam == b->hdr.display) return de_default(&b->hdr, msg, wparam, lparam);
        return (LONG_PTR)bmp_realize(b, true);
    case WM_QUERYNEWPALETTE: return (LONG_PTR)bmp_realize(b, false);
    default: return de_default(&b->hdr, msg, wparam, lparam);
    }
}
