// The vector engine's procedure behind the shell's DEPROC: open and close, new data, painting
// (progressive across idle calls), size, option changes and the messages it hands to the view,
// selection, palette and output files.
#include <cstring>
#include <initializer_list>
#include "met_private.h"

namespace {

// The fields of a position query: word size, word 0, dword kind, dword position, dword answer.
#define MET_QP_KIND 4
#define MET_QP_ANSWER 12

// Opens the display: everything reset, the size mode read, the base position asked for, the
// display's capabilities and the client rectangle taken.
void met_open(DEVECBLOCK* b) {
    met_reset(b);
    met_set_option(b, VWOPT_DRWZOOM, 0);
    if (b->hdr.get_base_position) b->hdr.get_base_position(&b->hdr, &b->base_pos);
    HDC dc = met_begin(b);
    if (dc) {
        b->dev_palette = (WORD)GetDeviceCaps(dc, SIZEPALETTE);
        b->screen_w = GetDeviceCaps(dc, HORZRES);
        b->screen_h = GetDeviceCaps(dc, VERTRES);
        b->ppi_x = GetDeviceCaps(dc, LOGPIXELSX);
        b->ppi_y = GetDeviceCaps(dc, LOGPIXELSY);
    }
    met_end(b);
    RECT r = {0, 0, 0, 0};
    if (b->hdr.display) GetClientRect(b->hdr.display, &r);
    b->client_w = r.right - r.left;
    b->client_h = r.bottom - r.top;
    b->client_l = r.left;
    b->client_t = r.top;
}

// Closes the display: selection, palette, a progressive paint, scrolling, the whole metafile,
// the animation colours and the caches and point lists of a pass go.
void met_close(DEVECBLOCK* b) {
    if (b->selected) met_clear_selection(b);
    met_finish_progress(b);
    if (b->palette) DeleteObject(b->palette);
    b->palette = 0;
    b->scroll_x = b->scroll_y = 0;
    met_whole_delete(b);
    met_anim_free(b);
    // What a pass that a bail-out cut short still holds.
    met_caches_end(&b->pl, 0);
    met_points_free(&b->pl.poly);
    met_points_free(&b->pl.scratch);
}

// The section grew (or opened): the header is taken once, the palette and zoom made once, a
// progressive paint advances over every complete chunk.
void met_new_data(DEVECBLOCK* b) {
    if (b->flags & METF_COMPLETE) return;
    DESECINFO s;
    if (!met_section(b, &s)) return;
    if (b->header_not_taken) {
        met_take_header(b, s.header);
        b->header_not_taken = FALSE;
    }
    if (s.complete) b->flags |= METF_COMPLETE;
    if (met_whole_kind(b) && !b->mf) met_whole_load(b);
    if (b->first_time) {
        b->first_time = FALSE;
        HDC dc = met_begin(b);
        if (dc) {
            b->palette = met_make_palette(b, TRUE);
            if (b->palette) {
                SelectPalette(dc, b->palette, FALSE);
                RealizePalette(dc);
            }
        }
        met_apply_zoom(b);
        met_end(b);
        for (BOOL vertical : {FALSE, TRUE}) {
            de_set_scroll(&b->hdr, vertical, DESCROLL_POS, 0);
            de_set_scroll(&b->hdr, vertical, DESCROLL_ENABLE, DESCROLL_OFF);
        }
        met_scroll_ranges(b);
    }
    if ((b->draw_flags & METD_PROGRESS) && !(b->draw_flags & METD_REPAINT) && b->prog_dc) {
        BOOL done = FALSE;
        while (!done) {
            WORD before = b->pl.next_chunk;
            done = met_pass_chunk(b, b->prog_dc);
            if (b->pl.next_chunk == before) break;
        }
        if (done && (b->flags & METF_COMPLETE)) met_finish_progress(b);
    }
}

// Paints: progressively on a DC of the display window of its own, or at once on the paint's DC.
void met_paint(DEVECBLOCK* b) {
    if (b->draw_flags & METD_PROGRESS) {
        b->draw_flags |= METD_REPAINT;
        return;
    }
    if (b->mode != MET_NONE || b->header_not_taken) return;
    HDC paint_dc = b->hdr.draw ? b->hdr.draw->out_dc : 0;
    HDC dc = (b->flags & METF_AUTOSCROLL) || !b->hdr.display ? 0 : GetDC(b->hdr.display);
    if (dc && dc != paint_dc) {
        b->prog_dc = dc;
        met_set_mapping(b, dc);
        if (b->palette) {
            SelectPalette(dc, b->palette, TRUE);
            RealizePalette(dc);
        }
        met_pass_start(b, dc, b->hdr.update_rgn, MET_SCREEN);
        b->draw_flags |= METD_PROGRESS;
        if (met_pass_chunk(b, dc) && (b->flags & METF_COMPLETE)) met_finish_progress(b);
        return;
    }
    if (dc) ReleaseDC(b->hdr.display, dc);
    if (!paint_dc) return;
    met_set_mapping(b, paint_dc);
    if (b->palette) {
        SelectPalette(paint_dc, b->palette, TRUE);
        RealizePalette(paint_dc);
    }
    met_draw_all(b, paint_dc, b->hdr.update_rgn, MET_SCREEN);
    if (b->banding || b->selected) met_draw_outline(b, paint_dc);
}

// An idle call: the band follows the cursor, a pending repaint starts, a progressive paint of a
// complete section draws its next chunk.
void met_idle(DEVECBLOCK* b) {
    if (b->flags & METF_AUTOSCROLL) {
        POINT p;
        GetCursorPos(&p);
        if (b->hdr.display) ScreenToClient(b->hdr.display, &p);
        met_band_track(b, p.x - b->client_l, p.y - b->client_t);
    }
    if (b->draw_flags & METD_REPAINT) {
        b->draw_flags &= (BYTE)~METD_REPAINT;
        met_begin(b);
        met_finish_progress(b);
        met_end(b);
        if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
        return;
    }
    if ((b->draw_flags & METD_PROGRESS) && (b->flags & METF_COMPLETE) && b->prog_dc) {
        met_begin(b);
        if (met_pass_chunk(b, b->prog_dc)) met_finish_progress(b);
        met_end(b);
    }
}

// An option changed that the engine follows.
void met_option(DEVECBLOCK* b, LPARAM note) {
    if (HIWORD(note) != VWOPT_CATEGORY || b->header_not_taken) return;
    switch (LOWORD(note)) {
    case VWOPT_DRWSIZEMODE:
        b->size_mode = met_get_option(b, VWOPT_DRWSIZEMODE);
        b->flags &= (BYTE)~METF_ZOOMED;
        b->zoom_cmd = MET_ZOOMNONE;
        met_clear_selection(b);
        met_apply_zoom(b);
        return;
    case VWOPT_DRWZOOMRECT: met_zoom_rect_changed(b); return;
    case VWOPT_DRWFULLSCREEN: {
        if (met_get_option(b, VWOPT_DRWFULLSCREEN) != 1) return;
        if (b->mode == MET_NONE || b->mode == MET_SCREEN) {
            met_finish_progress(b);
            met_full_screen(b);
        }
        met_set_option(b, VWOPT_DRWFULLSCREEN, 0);
        return;
    }
    case VWOPT_DRWZOOM: {
        DWORD z = met_get_option(b, VWOPT_DRWZOOM);
        if (z == 1 || z == 2) {
            met_clear_selection(b);
            met_zoom_at(b, z == 1 ? MET_ZOOMIN : MET_ZOOMOUT, nullptr);
        } else if (z == 3) {
            POINT p = {b->sel.left - b->scroll_x, b->sel.top - b->scroll_y};
            met_zoom_at(b, MET_ZOOMIN, &p);
        } else if (z == 4) {
            met_reset_zoom(b);
        }
        return;
    }
    default: return;
    }
}

// Draws the whole picture into a DC the caller gives, over a band: a rectangle (a, d)-(c, b)
// in the DC's units, the picture placed with its top-left at (-a, -d).
void met_draw_to_dc(DEVECBLOCK* b, const DWORD band[4]) {
    HDC dc = b->hdr.draw ? b->hdr.draw->out_dc : 0;
    if (!dc || b->header_not_taken) return;
    SHORT l = (SHORT)LOWORD(band[0]), t = (SHORT)LOWORD(band[1]);
    SHORT r = (SHORT)LOWORD(band[2]), bt = (SHORT)LOWORD(band[3]);
    HRGN rgn = CreateRectRgn(l, bt, r, t);
    met_set_mapping(b, dc);
    if (b->palette) SelectPalette(dc, b->palette, TRUE);
    SetViewportOrg(dc, -l, -bt);
    met_draw_all(b, dc, rgn, MET_SCREEN);
    if (rgn) DeleteObject(rgn);
}

// Answers a position query: the base position for the kinds a drawing has, 25 for the others.
LONG_PTR met_query_position(DEVECBLOCK* b, LPBYTE rec) {
    if (!rec) return 25;
    DWORD kind = kv_get32(rec + MET_QP_KIND);
    if (kind == 1 || kind == 2 || (kind >= 5 && kind <= 8)) {
        kv_put32(rec + MET_QP_ANSWER, b->base_pos);
        return 0;
    }
    return 25;
}

} // namespace

HDC met_begin(DEVECBLOCK* b) {
    if (b->hdr.begin_draw) b->hdr.begin_draw(&b->hdr);
    return b->hdr.draw ? b->hdr.draw->out_dc : 0;
}

void met_end(DEVECBLOCK* b) {
    if (b->hdr.end_draw) b->hdr.end_draw(&b->hdr);
}

BOOL met_section(DEVECBLOCK* b, DESECINFO* out) {
    return b->ch && b->ch->section_info(b->hdr.filter, b->hdr.section, out);
}

BOOL met_whole_kind(const DEVECBLOCK* b) {
    return b->hdr.type_id == 1508 || b->hdr.type_id == 5000 || b->hdr.type_id == 5006;
}

DWORD met_get_option(DEVECBLOCK* b, WORD id) {
    DWORD v = 0;
    if (b->hdr.get_option) b->hdr.get_option(&b->hdr, MAKELONG(id, VWOPT_CATEGORY), 0, &v);
    return v;
}

void met_set_option(DEVECBLOCK* b, WORD id, DWORD value) {
    if (b->hdr.set_option) b->hdr.set_option(&b->hdr, MAKELONG(id, VWOPT_CATEGORY), 0, &value);
}

// The header's box and units; an axis whose extent the flags would make negative takes the sign
// its box has, so the zoom's unsigned arithmetic always sees a positive size.
void met_take_header(DEVECBLOCK* b, const BYTE* h) {
    b->left = (SHORT)kv_get16(h + SOVH_LEFT);
    b->top = (SHORT)kv_get16(h + SOVH_TOP);
    b->right = (SHORT)kv_get16(h + SOVH_RIGHT);
    b->bottom = (SHORT)kv_get16(h + SOVH_BOTTOM);
    WORD flags = kv_get16(h + SOVH_FLAGS);
    b->vec_flags = flags;
    b->bk_colour = kv_get32(h + SOVH_BKCOLOR);
    b->dirx = (flags & SOVH_XLEFT) ? -1 : 1;
    b->diry = (flags & SOVH_YUP) ? -1 : 1;
    LONG w = ((LONG)b->right - b->left) * b->dirx, ht = ((LONG)b->bottom - b->top) * b->diry;
    if (w < 0) w = -w, b->dirx = (SHORT)-b->dirx;
    if (ht < 0) ht = -ht, b->diry = (SHORT)-b->diry;
    b->ext_x = w ? w : MET_EMPTYEXTENT;
    b->ext_y = ht ? ht : MET_EMPTYEXTENT;
    b->upi_x = kv_get16(h + SOVH_UNITSX);
    b->upi_y = kv_get16(h + SOVH_UNITSY);
    b->win_x = b->ext_x * b->dirx;
    b->win_y = b->ext_y * b->diry;
}

void met_reset(DEVECBLOCK* b) {
    b->banding = b->selected = FALSE;
    b->header_not_taken = b->first_time = TRUE;
    b->pl.next_chunk = 0;
    b->zoom_cmd = MET_ZOOMNONE;
    b->size_mode = met_get_option(b, VWOPT_DRWSIZEMODE);
    b->flags = b->draw_flags = 0;
    b->mode = MET_NONE;
    b->scroll_x = b->scroll_y = 0;
    b->pic_w = b->pic_h = b->vis_w = b->vis_h = b->vmax = b->hmax = 0;
    b->ext_x = 640, b->ext_y = 480;
    b->dirx = b->diry = 1;
    b->win_x = b->ext_x, b->win_y = b->ext_y;
    b->palette = 0;
    b->mf = 0;
    b->mf_bits = 0;
    b->prog_dc = 0;
    b->pl.h_anim = 0;
    b->pl.anim_count = 0;
    b->pl.anim_done = FALSE;
    b->base_pos = 0;
    b->tracking = 0;
}

void met_finish_progress(DEVECBLOCK* b) {
    if (!(b->draw_flags & METD_PROGRESS)) return;
    HDC dc = b->prog_dc;
    met_pass_end(b, dc);
    if (dc && (b->banding || b->selected)) met_draw_outline(b, dc);
    if (dc && b->hdr.display) ReleaseDC(b->hdr.display, dc);
    b->prog_dc = 0;
    b->draw_flags &= (BYTE) ~(METD_PROGRESS | METD_REPAINT);
}

LONG_PTR met_deproc(WORD msg, WORD wp, LPARAM lp, LPVOID block) {
    DEVECBLOCK* b = (DEVECBLOCK*)block;
    switch (msg) {
    case DEM_FOCUS:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: return 0;
    case DEM_OPENDISPLAY:
        met_open(b);
        de_tell(&b->hdr, VWN_SELECTIONCHANGED, 0, 0);
        met_new_data(b);
        return 0;
    case DEM_SECTIONGREW: met_new_data(b); return 0;
    case DEM_CLOSEDISPLAY:
    case DEM_CLOSEAFTERERROR: met_close(b); return 0;
    case DEM_PAINT: met_paint(b); return 0;
    case DEM_SIZE:
        if (lp) met_size(b, (const RECT*)lp);
        return 0;
    case DEM_IDLE: met_idle(b); return 0;
    case DEM_OPTIONCHANGED: met_option(b, lp); return 0;
    case DEM_RENDERCLIP: return met_render_clip(b, (LPVWCLIPREQ)lp);
    case DEM_PRINTBEGIN:
    case DEM_PRINTLAYOUT:
    case DEM_PRINTPAGE: return met_print(b, msg, (LPDEPRINTREC)lp);
    case DEM_GETEXTENT:
    case DEM_GETORIGIN: {
        if (!lp) return 0;
        LONG v[2] = {msg == DEM_GETEXTENT ? b->vp_x : b->scroll_x,
                     msg == DEM_GETEXTENT ? b->vp_y : b->scroll_y};
        memcpy((void*)lp, v, sizeof v);
        return 0;
    }
    case DEM_DRAWTODC: {
        if (!lp) return 0;
        DWORD band[4];
        memcpy(band, (const void*)lp, sizeof band);
        met_draw_to_dc(b, band);
        return 0;
    }
    case DEM_SELECTALL: met_select_all(b); return 0;
    case DEM_QUERYPOSITION: return met_query_position(b, (LPBYTE)lp);
    case DEM_GOTOPOSITION: return 0;
    case DEM_ANNOADDED:
    case DEM_ANNOREMOVED:
        if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN: met_key(b, wp); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: met_scroll(b, msg == WM_VSCROLL, wp, (LONG)(SHORT)LOWORD(lp)); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return met_mouse(b, msg, wp, lp);
    case WM_PALETTECHANGED:
    case WM_QUERYNEWPALETTE: return met_palette_message(b, msg, wp);
    default: return de_default(&b->hdr, msg, wp, lp);
    }
}
