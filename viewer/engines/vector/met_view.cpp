// The vector engine's picture in its window: the mapping from the drawing's units to the window,
// the size modes and zoom (to a selection, in and out, at a point, reset), the scroll ranges and
// steps, and the window's size.
#include <cstring>
#include <initializer_list>
#include "met_private.h"

namespace {

// Scales both extents so that the larger stays below the 16-bit GDI limit, keeping their ratio.
void met_limit(DWORD* w, DWORD* h) {
    DWORD most = *w > *h ? *w : *h;
    if (most < MET_MAXEXTENT) return;
    *w = (DWORD)((unsigned long long)*w * MET_MAXEXTENT / most);
    *h = (DWORD)((unsigned long long)*h * MET_MAXEXTENT / most);
}

// The extents a size mode gives for the window.
void met_size_mode(const DEVECBLOCK* b, DWORD* w, DWORD* h) {
    DWORD cw = (DWORD)b->client_w, ch = (DWORD)b->client_h;
    DWORD ex = (DWORD)b->ext_x, ey = (DWORD)b->ext_y;
    if (!ex || !ey) {
        *w = *h = 1;
        return;
    }
    switch (b->size_mode) {
    case 2:
        if (ch * ex > cw * ey)
            *w = cw, *h = cw * ey / ex;
        else
            *h = ch, *w = ch * ex / ey;
        return;
    case 3: *h = ch, *w = ex * ch / ey; return;
    case 4: *w = cw, *h = ey * cw / ex; return;
    case 5: *w = cw, *h = ch; return;
    default: *w = b->natural_w, *h = b->natural_h; return;
    }
}

// A picture pixel as a distance in the drawing's units from the picture's top-left.
LONG met_to_units(LONG pixels, LONG ext, LONG vp) {
    return vp ? (LONG)((long long)pixels * ext / vp) : 0;
}

// A distance in the drawing's units as picture pixels.
LONG met_to_pixels(LONG units, LONG ext, LONG vp) {
    return ext ? (LONG)((long long)units * vp / ext) : 0;
}

// Limits a value to 0 ... most (0 when most is negative).
LONG met_between(LONG v, LONG most) {
    if (most < 0) most = 0;
    return v < 0 ? 0 : v > most ? most : v;
}

// Moves an axis's scroll offset to a new value: the outline moves along, the window's contents
// move, the bar follows.
void met_move_offset(DEVECBLOCK* b, BOOL vertical, LONG to) {
    LONG* off = vertical ? &b->scroll_y : &b->scroll_x;
    LONG d = *off - to;
    if (!d) return;
    if (b->banding || b->selected)
        for (POINT& p : b->outline) (vertical ? p.y : p.x) += d;
    if (b->hdr.display)
        ScrollWindow(b->hdr.display, vertical ? 0 : d, vertical ? d : 0, nullptr, nullptr);
    *off = to;
    de_set_scroll(&b->hdr, vertical, DESCROLL_POS, to);
}

} // namespace

DWORD met_natural(LONG extent, LONG ppi, WORD upi) {
    return (DWORD)extent * (DWORD)ppi / (upi ? upi : MET_DEFAULT_UPI);
}

void met_set_mapping(DEVECBLOCK* b, HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, b->win_x, b->win_y);
    SetViewportExt(dc, b->vp_x, b->vp_y);
    SetWindowOrg(dc, b->left, b->top);
    SetViewportOrg(dc, b->client_l - b->scroll_x, b->client_t - b->scroll_y);
    b->pic_w = b->vp_x, b->pic_h = b->vp_y;
    b->vis_w = b->pic_w < b->client_w ? b->pic_w : b->client_w;
    b->vis_h = b->pic_h < b->client_h ? b->pic_h : b->client_h;
}

void met_compute_zoom(DEVECBLOCK* b) {
    b->natural_w = met_natural(b->ext_x, b->ppi_x, b->upi_x);
    b->natural_h = met_natural(b->ext_y, b->ppi_y, b->upi_y);
    DWORD w = (DWORD)b->vp_x, h = (DWORD)b->vp_y;
    if (b->zoom_cmd == MET_ZOOMSEL) {
        DWORD sw = (DWORD)(b->sel.right - b->sel.left), sh = (DWORD)(b->sel.bottom - b->sel.top);
        if (sw && sh && b->sel.right > b->sel.left && b->sel.bottom > b->sel.top) {
            DWORD cw = (DWORD)b->client_w, ch = (DWORD)b->client_h;
            unsigned long long nw, nh;
            if ((unsigned long long)cw * sh < (unsigned long long)ch * sw)
                nw = (unsigned long long)w * cw / sw, nh = (unsigned long long)h * cw / sw;
            else
                nw = (unsigned long long)w * ch / sh, nh = (unsigned long long)h * ch / sh;
            unsigned long long most = nw > nh ? nw : nh;
            if (most >= MET_MAXEXTENT)
                nw = nw * MET_MAXEXTENT / most, nh = nh * MET_MAXEXTENT / most;
            w = (DWORD)nw, h = (DWORD)nh;
        }
    } else {
        if (!(b->flags & METF_ZOOMED)) {
            met_size_mode(b, &w, &h);
            met_limit(&w, &h);
            if (!w) w = 1;
            if (!h) h = 1;
            b->base_x = (LONG)w, b->base_y = (LONG)h;
        }
        if (b->zoom_cmd == MET_ZOOMIN) {
            w = w * 3 / 2, h = h * 3 / 2;
        } else if (b->zoom_cmd == MET_ZOOMOUT && w * 2 / 3 > 5) {
            w = w * 2 / 3, h = h * 2 / 3;
        }
        met_limit(&w, &h);
    }
    b->vp_x = w ? (LONG)w : 1;
    b->vp_y = h ? (LONG)h : 1;
    b->zoom_cmd = MET_ZOOMNONE;
    b->win_x = b->ext_x * b->dirx;
    b->win_y = b->ext_y * b->diry;
}

void met_apply_zoom(DEVECBLOCK* b) {
    met_compute_zoom(b);
    b->scroll_x = b->scroll_y = 0;
    DWORD rect[4] = {(DWORD)b->vp_x, b->natural_w, (DWORD)b->vp_y, b->natural_h};
    if (b->hdr.set_option) {
        b->hdr.set_option(&b->hdr, VWOPTID(VWOPT_DRWZOOMRECT), 0, rect);
    } else {
        met_zoom_rect_changed(b);
    }
}

void met_zoom_rect_changed(DEVECBLOCK* b) {
    DWORD r[4] = {0, 0, 0, 0};
    if (b->hdr.get_option) b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_DRWZOOMRECT), 0, r);
    if (r[0] && r[1] && r[2] && r[3] && b->natural_w && b->natural_h) {
        DWORD w = (DWORD)((unsigned long long)b->natural_w * r[0] / r[1]);
        DWORD h = (DWORD)((unsigned long long)b->natural_h * r[2] / r[3]);
        met_limit(&w, &h);
        b->vp_x = w ? (LONG)w : 1;
        b->vp_y = h ? (LONG)h : 1;
    }
    met_clear_selection(b);
    b->pic_w = b->vp_x, b->pic_h = b->vp_y;
    b->vis_w = b->pic_w < b->client_w ? b->pic_w : b->client_w;
    b->vis_h = b->pic_h < b->client_h ? b->pic_h : b->client_h;
    if (b->vp_x != b->base_x || b->vp_y != b->base_y)
        b->flags |= METF_ZOOMED;
    else
        b->flags &= (BYTE)~METF_ZOOMED;
    met_scroll_ranges(b);
    if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
}

void met_zoom_at(DEVECBLOCK* b, WORD cmd, const POINT* at) {
    b->flags |= METF_ZOOMED;
    POINT p = at ? *at : POINT{b->client_w / 2, b->client_h / 2};
    LONG px = p.x + b->scroll_x, py = p.y + b->scroll_y;
    if (b->selected && px >= b->sel.left && px <= b->sel.right && py >= b->sel.top &&
        py <= b->sel.bottom) {
        px = (b->sel.left + b->sel.right) / 2;
        py = (b->sel.top + b->sel.bottom) / 2;
        cmd = MET_ZOOMSEL;
    }
    LONG ux = met_to_units(px, b->ext_x, b->vp_x), uy = met_to_units(py, b->ext_y, b->vp_y);
    b->zoom_cmd = cmd;
    met_clear_selection(b);
    met_apply_zoom(b);
    LONG cw = met_to_units(b->client_w, b->ext_x, b->vp_x);
    LONG ch = met_to_units(b->client_h, b->ext_y, b->vp_y);
    LONG l = met_between(ux - cw / 2, b->ext_x - cw), t = met_between(uy - ch / 2, b->ext_y - ch);
    b->scroll_x = met_between(met_to_pixels(l, b->ext_x, b->vp_x), b->pic_w - b->client_w);
    b->scroll_y = met_between(met_to_pixels(t, b->ext_y, b->vp_y), b->pic_h - b->client_h);
    met_scroll_ranges(b);
    if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
}

void met_reset_zoom(DEVECBLOCK* b) {
    met_clear_selection(b);
    LONG ux = met_to_units(b->scroll_x, b->ext_x, b->vp_x);
    LONG uy = met_to_units(b->scroll_y, b->ext_y, b->vp_y);
    b->flags &= (BYTE)~METF_ZOOMED;
    b->zoom_cmd = MET_ZOOMNONE;
    met_apply_zoom(b);
    b->scroll_x = met_between(met_to_pixels(ux, b->ext_x, b->vp_x), b->pic_w - b->client_w);
    b->scroll_y = met_between(met_to_pixels(uy, b->ext_y, b->vp_y), b->pic_h - b->client_h);
    met_scroll_ranges(b);
    if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
}

void met_scroll_ranges(DEVECBLOCK* b) {
    b->vmax = b->pic_h - b->client_h;
    if (b->vmax > 0) {
        if (b->scroll_y > b->vmax) b->scroll_y = b->vmax;
    } else {
        b->vmax = b->scroll_y = 0;
    }
    de_set_scroll(&b->hdr, TRUE, DESCROLL_POS, b->scroll_y);
    b->hmax = b->pic_w - b->client_w;
    if (b->hmax > 0) {
        if (b->scroll_x > b->hmax) b->scroll_x = b->hmax;
    } else {
        b->hmax = b->scroll_x = 0;
    }
    de_set_scroll(&b->hdr, FALSE, DESCROLL_POS, b->scroll_x);
    for (BOOL vertical : {TRUE, FALSE}) {
        LONG most = vertical ? b->vmax : b->hmax;
        de_set_scroll(&b->hdr, vertical, DESCROLL_ENABLE, most > 0 ? DESCROLL_ON : DESCROLL_OFF);
        if (most > 0) de_set_scroll(&b->hdr, vertical, DESCROLL_RANGE, MAKELONG(0, most));
    }
}

void met_scroll(DEVECBLOCK* b, BOOL vertical, WORD code, LONG amount) {
    if (b->header_not_taken) return;
    LONG off = vertical ? b->scroll_y : b->scroll_x;
    LONG most = vertical ? b->vmax : b->hmax;
    LONG page = vertical ? b->client_h : b->client_w;
    LONG step = b->banding ? amount : MET_LINESTEP;
    LONG to = off;
    switch (code) {
    case DESB_LINEUP: to = off - step < 0 ? 0 : off - step; break;
    case DESB_LINEDOWN: to = off + step > most ? most : off + step; break;
    case DESB_PAGEUP: to = off - page < 0 ? 0 : off - page; break;
    case DESB_PAGEDOWN: to = off + page > most ? most : off + page; break;
    case DESB_THUMBPOSITION: to = amount; break;
    default: return;
    }
    met_move_offset(b, vertical, to);
}

void met_size(DEVECBLOCK* b, const RECT* r) {
    b->client_w = r->right - r->left;
    b->client_h = r->bottom - r->top;
    b->client_l = r->left;
    b->client_t = r->top;
    if (b->header_not_taken) return;
    if (b->size_mode == 1 || (b->flags & METF_ZOOMED)) {
        LONG x = met_between(b->scroll_x, b->pic_w - b->client_w);
        LONG y = met_between(b->scroll_y, b->pic_h - b->client_h);
        if (x != b->scroll_x || y != b->scroll_y) {
            if (b->banding || b->selected)
                for (POINT& p : b->outline) p.x += b->scroll_x - x, p.y += b->scroll_y - y;
            b->scroll_x = x, b->scroll_y = y;
            if (b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
        }
        b->vis_w = b->pic_w < b->client_w ? b->pic_w : b->client_w;
        b->vis_h = b->pic_h < b->client_h ? b->pic_h : b->client_h;
    } else {
        met_clear_selection(b);
        met_apply_zoom(b);
    }
    met_scroll_ranges(b);
}
