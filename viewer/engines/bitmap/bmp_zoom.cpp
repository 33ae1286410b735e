// Zoom and scrolling of the bitmap engine: the zoom record and the mapping it makes, the zoom the
// size mode gives, taking over a stored record (the view window echoes every store), the zoom
// commands, the scroll bars and scroll steps, and a new size of the display.
#include <cstring>
#include "bmp_private.h"

namespace {

// The zoom record as the option holds it, field by field.
void bmp_zoom_bytes(const DEBMPZOOMREC& z, BYTE* out) {
    kv_put32(out, (DWORD)z.xnum);
    kv_put32(out + 4, (DWORD)z.xden);
    kv_put32(out + 8, (DWORD)z.ynum);
    kv_put32(out + 12, (DWORD)z.yden);
}

DEBMPZOOMREC bmp_read_zoom(LPDEBMPBLOCK b) {
    BYTE rec[16] = {};
    if (b->hdr.get_option) b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_BMPZOOMRECT), 0, rec);
    return {(LONG)kv_get32(rec), (LONG)kv_get32(rec + 4), (LONG)kv_get32(rec + 8),
            (LONG)kv_get32(rec + 12)};
}

// A record whose values a mapping can take: each from 1 to 32,767.
bool bmp_zoom_usable(const DEBMPZOOMREC& z) {
    const LONG v[] = {z.xnum, z.xden, z.ynum, z.yden};
    for (LONG x : v)
        if (x < 1 || x > 0x7FFF) return false;
    return true;
}

// Points through a zoom's mapping, on a memory DC without any origin: image to picture pixels
// (LPtoDP), or back.
void bmp_convert_with(const DEBMPZOOMREC& z, POINT* pts, int n, bool to_picture) {
    if (z.xnum == z.xden && z.ynum == z.yden) return;
    HDC dc = CreateCompatibleDC(0);
    if (!dc) return;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, (WORD)z.xden, (WORD)z.yden, nullptr);
    SetViewportExtEx(dc, (WORD)z.xnum, (WORD)z.ynum, nullptr);
    if (to_picture)
        LPtoDP(dc, pts, n);
    else
        DPtoLP(dc, pts, n);
    DeleteDC(dc);
}

// The middle of the visible part in image pixels, through the zoom in force.
POINT bmp_visible_middle(LPDEBMPBLOCK b) {
    LONG right = b->scroll_x + b->client_w, bottom = b->scroll_y + b->client_h;
    POINT c[2] = {
        {b->scroll_x, b->scroll_y},
        {right < b->extent_x ? right : b->extent_x, bottom < b->extent_y ? bottom : b->extent_y}};
    bmp_convert_with(b->zoom, c, 2, false);
    return POINT{(c[1].x - c[0].x) / 2 + c[0].x, (c[1].y - c[0].y) / 2 + c[0].y};
}

// Zooms to a record around a point of image pixels (the middle of the visible part without
// one): the record is stored, and the point comes to the window's middle as far as the picture
// allows.
void bmp_zoom_around(LPDEBMPBLOCK b, const DEBMPZOOMREC& z, const POINT* at) {
    POINT p = at ? *at : bmp_visible_middle(b);
    bmp_store_zoom(b, z);
    POINT size{b->client_w, b->client_h};
    bmp_convert_with(b->zoom, &size, 1, false);
    auto place = [](LONG mid, LONG half_of, LONG whole) {
        LONG top = mid - half_of / 2;
        if (top < 0) top = 0;
        if (top + half_of > whole) top = whole - half_of > 0 ? whole - half_of : 0;
        return top;
    };
    POINT tl{place(p.x, size.x, b->picture_w), place(p.y, size.y, b->picture_h)};
    bmp_convert_with(b->zoom, &tl, 1, true);
    b->scroll_x = tl.x;
    b->scroll_y = tl.y;
}

// A scroll offset of one axis snapped to whole image pixels, when that axis is not 1 : 1.
LONG bmp_snap(LPDEBMPBLOCK b, bool vertical, LONG o) {
    if (vertical ? b->zoom.ynum == b->zoom.yden : b->zoom.xnum == b->zoom.xden) return o;
    POINT p{vertical ? 0 : o, vertical ? o : 0};
    bmp_convert_with(b->zoom, &p, 1, false);
    bmp_convert_with(b->zoom, &p, 1, true);
    return vertical ? p.y : p.x;
}

} // namespace

void bmp_convert(LPDEBMPBLOCK b, POINT* pts, int n, bool to_picture) {
    if (b->flags & BMPF_SCALED) bmp_convert_with(b->zoom, pts, n, to_picture);
}

bool bmp_zoom_equal(const DEBMPZOOMREC& a, const DEBMPZOOMREC& c) {
    return (DWORD)a.xnum * (DWORD)c.xden == (DWORD)a.xden * (DWORD)c.xnum &&
           (DWORD)a.ynum * (DWORD)c.yden == (DWORD)a.yden * (DWORD)c.ynum;
}

// Line steps and the picture extent from the zoom in force.
void bmp_apply_zoom(LPDEBMPBLOCK b) {
    LONG sx = b->zoom.xden ? b->zoom.xnum / b->zoom.xden : 0;
    LONG sy = b->zoom.yden ? b->zoom.ynum / b->zoom.yden : 0;
    b->step_x = (WORD)(sx > 0 ? sx : 1);
    b->step_y = (WORD)(sy > 0 ? sy : 1);
    POINT e{b->picture_w, b->picture_h};
    bmp_convert_with(b->zoom, &e, 1, true);
    b->extent_x = e.x;
    b->extent_y = e.y;
}

// The zoom the size mode gives for the picture and the client area (the scaled and zoomed flags
// as it says); 1 : 1 for the original size, or when either has no size.
DEBMPZOOMREC bmp_base_zoom(LPDEBMPBLOCK b) {
    DWORD W = b->picture_w, H = b->picture_h, w = (DWORD)b->client_w, h = (DWORD)b->client_h;
    DEBMPZOOMREC z{1, 1, 1, 1};
    DWORD mode = b->size_mode;
    bool fit = mode == BMPSIZE_WINDOW || mode == BMPSIZE_HEIGHT || mode == BMPSIZE_WIDTH;
    if (fit && W && H && w && h && W <= 0x7FFF && H <= 0x7FFF && w <= 0x7FFF && h <= 0x7FFF) {
        bool by_height = mode == BMPSIZE_HEIGHT || (mode == BMPSIZE_WINDOW && W * h <= H * w);
        z = by_height ? DEBMPZOOMREC{(LONG)h, (LONG)H, (LONG)h, (LONG)H}
                      : DEBMPZOOMREC{(LONG)w, (LONG)W, (LONG)w, (LONG)W};
        b->flags |= BMPF_SCALED;
    } else {
        b->flags &= (WORD) ~(BMPF_SCALED | BMPF_ZOOMED);
    }
    b->base_zoom = z;
    return z;
}

// Stores a zoom as VWOPT_BMPZOOMRECT; the view window's echo takes it over at once.
void bmp_store_zoom(LPDEBMPBLOCK b, const DEBMPZOOMREC& z) {
    BYTE rec[16];
    bmp_zoom_bytes(z, rec);
    if (b->hdr.set_option) b->hdr.set_option(&b->hdr, VWOPTID(VWOPT_BMPZOOMRECT), 0, rec);
}

// VWOPT_BMPZOOMRECT changed: a record other than the zoom in force becomes it, keeping the image
// point at the window's top left there, then the view is centred within the picture.
void bmp_take_zoom(LPDEBMPBLOCK b) {
    DEBMPZOOMREC z = bmp_read_zoom(b);
    if (!bmp_zoom_usable(z) || bmp_zoom_equal(z, b->zoom)) return;
    bmp_clear_selection(b);
    POINT at{b->scroll_x, b->scroll_y};
    bmp_convert_with(b->zoom, &at, 1, false);
    b->zoom = z;
    if (bmp_zoom_equal(z, b->base_zoom)) {
        b->flags &= (WORD)~BMPF_ZOOMED;
        if (b->size_mode != BMPSIZE_WINDOW && b->size_mode != BMPSIZE_HEIGHT &&
            b->size_mode != BMPSIZE_WIDTH)
            b->flags &= (WORD)~BMPF_SCALED;
    } else {
        b->flags |= BMPF_ZOOMED | BMPF_SCALED;
    }
    bmp_apply_zoom(b);
    bmp_convert_with(b->zoom, &at, 1, true);
    b->scroll_x = at.x;
    b->scroll_y = at.y;
    bmp_zoom_around(b, z, nullptr);
    if (b->flags & BMPF_READY) bmp_scroll_bars(b);
    InvalidateRect(b->hdr.display, nullptr, TRUE);
}

// The zoom commands: in by 3/2, out by 2/3, to the selection, and back to what the size mode
// gives; at is the point of image pixels a click zooms in around.
void bmp_zoom_command(LPDEBMPBLOCK b, DWORD command, const POINT* at) {
    DEBMPZOOMREC z = b->zoom;
    LONG* num[2] = {&z.xnum, &z.ynum};
    LONG* den[2] = {&z.xden, &z.yden};
    auto all = [&](LONG* const v[2], auto test) { return test(*v[0]) && test(*v[1]); };
    switch (command) {
    case BMPZOOM_IN:
        if (all(num, [](LONG v) { return v < 10922; }) &&
            all(den, [](LONG v) { return v < 16383; })) {
            for (int i = 0; i < 2; ++i) *num[i] *= 3, *den[i] *= 2;
        } else if (!all(num, [](LONG v) { return v >= 2; }) ||
                   !all(den, [](LONG v) { return v >= 3; })) {
            return;
        } else {
            for (int i = 0; i < 2; ++i) *num[i] /= 2, *den[i] /= 3;
        }
        bmp_zoom_around(b, z, at);
        bmp_scroll_bars(b);
        return;
    case BMPZOOM_OUT:
        if (all(num, [](LONG v) { return v < 16383; }) &&
            all(den, [](LONG v) { return v < 10922; })) {
            for (int i = 0; i < 2; ++i) *num[i] *= 2, *den[i] *= 3;
        } else if (all(num, [](LONG v) { return v >= 3; }) &&
                   all(den, [](LONG v) { return v >= 2; })) {
            for (int i = 0; i < 2; ++i) *num[i] /= 3, *den[i] /= 2;
        }
        bmp_zoom_around(b, z, nullptr);
        bmp_scroll_bars(b);
        return;
    case BMPZOOM_SELECTION: {
        if (!b->selected) return;
        LONG sw = b->selection.right - b->selection.left;
        LONG sh = b->selection.bottom - b->selection.top;
        if (sw <= 0 || sh <= 0) return;
        DWORD w = (DWORD)b->client_w, h = (DWORD)b->client_h;
        z = (DWORD)sw * h <= (DWORD)sh * w ? DEBMPZOOMREC{(LONG)h, sh, (LONG)h, sh}
                                           : DEBMPZOOMREC{(LONG)w, sw, (LONG)w, sw};
        POINT mid{b->selection.left + sw / 2, b->selection.top + sh / 2};
        bmp_zoom_around(b, z, &mid);
        bmp_scroll_bars(b);
        return;
    }
    case BMPZOOM_RESET: {
        bmp_clear_selection(b);
        POINT keep{b->scroll_x, b->scroll_y};
        bmp_convert_with(b->zoom, &keep, 1, false);
        bmp_store_zoom(b, b->base_zoom);
        if (b->size_mode != BMPSIZE_WINDOW && b->size_mode != BMPSIZE_HEIGHT &&
            b->size_mode != BMPSIZE_WIDTH)
            b->flags &= (WORD)~BMPF_SCALED;
        bmp_convert_with(b->zoom, &keep, 1, true);
        LONG mx = b->extent_x - b->client_w, my = b->extent_y - b->client_h;
        b->scroll_x = keep.x < 0 ? 0 : keep.x > mx ? (mx > 0 ? mx : 0) : keep.x;
        b->scroll_y = keep.y < 0 ? 0 : keep.y > my ? (my > 0 ? my : 0) : keep.y;
        return;
    }
    default: return;
    }
}

// VWOPT_BMPSIZEMODE changed (and at open): the zoom it gives is stored, the view goes to the top
// left and nothing stays selected or zoomed.
void bmp_size_mode(LPDEBMPBLOCK b) {
    b->size_mode = bmp_get_option(b, VWOPT_BMPSIZEMODE);
    bmp_store_zoom(b, bmp_base_zoom(b));
    bmp_clear_selection(b);
    b->scroll_x = b->scroll_y = 0;
    b->flags &= (WORD)~BMPF_ZOOMED;
    bmp_scroll_bars(b);
    InvalidateRect(b->hdr.display, nullptr, TRUE);
}

namespace {

// One scroll bar from the picture extent and the client size: enabled with its range when the
// picture is larger (else disabled, the horizontal bar put to 0 at once), and its position.
void bmp_scroll_bar(LPDEBMPBLOCK b, BOOL vertical) {
    DEDISPLAYHDR* h = &b->hdr;
    LONG* max = vertical ? &b->vmax : &b->hmax;
    LONG* off = vertical ? &b->scroll_y : &b->scroll_x;
    *max = vertical ? b->extent_y - b->client_h : b->extent_x - b->client_w;
    if (*max <= 0) *max = 0, *off = 0;
    if (*off > *max) *off = *max;
    if (*max) {
        de_set_scroll(h, vertical, DESCROLL_ENABLE, DESCROLL_ON);
        de_set_scroll(h, vertical, DESCROLL_RANGE, MAKELONG(0, *max));
    } else {
        if (!vertical) de_set_scroll(h, vertical, DESCROLL_POS, 0);
        de_set_scroll(h, vertical, DESCROLL_ENABLE, DESCROLL_OFF);
    }
    de_set_scroll(h, vertical, DESCROLL_POS, *off);
}

} // namespace

// The scroll bars, the vertical one first.
void bmp_scroll_bars(LPDEBMPBLOCK b) {
    bmp_scroll_bar(b, TRUE);
    bmp_scroll_bar(b, FALSE);
}

// Both scroll bars disabled and at 0, while the image is (re)built.
void bmp_bars_off(LPDEBMPBLOCK b) {
    for (BOOL vertical : {FALSE, TRUE}) {
        de_set_scroll(&b->hdr, vertical, DESCROLL_ENABLE, DESCROLL_OFF);
        de_set_scroll(&b->hdr, vertical, DESCROLL_POS, 0);
    }
}

// One scroll step on an axis: the offset moves by the code (a band's amount while one is dragged,
// else ten line steps; a page; the thumb's position), snapped to whole image pixels, and the
// window's contents move with it.
void bmp_scroll(LPDEBMPBLOCK b, bool vertical, WORD code, LONG amount) {
    LONG* off = vertical ? &b->scroll_y : &b->scroll_x;
    LONG o = *off, m = vertical ? b->vmax : b->hmax, c = vertical ? b->client_h : b->client_w;
    LONG line = b->banding ? amount : 10 * (vertical ? b->step_y : b->step_x);
    LONG n;
    switch (code) {
    case DESB_LINEUP: n = o - line; break;
    case DESB_LINEDOWN: n = o + line; break;
    case DESB_PAGEUP: n = o - c; break;
    case DESB_PAGEDOWN: n = o + c; break;
    case DESB_THUMBPOSITION: n = amount; break;
    default: return;
    }
    if (n > m) n = m;
    if (n < 0) n = 0;
    if (n == o) return;
    n = bmp_snap(b, vertical, n);
    if (b->selected || b->banding) bmp_move_outline(b, vertical ? 0 : o - n, vertical ? o - n : 0);
    ScrollWindow(b->hdr.display, vertical ? 0 : o - n, vertical ? o - n : 0, nullptr, nullptr);
    *off = n;
    if (b->tile_count <= BMP_EAGER) UpdateWindow(b->hdr.display);
    de_set_scroll(&b->hdr, vertical, DESCROLL_POS, n);
}

// DEM_SIZE: the new client size; once ready the fit zoom follows it (unless zoomed), and the
// offsets stay within the picture.
void bmp_size(LPDEBMPBLOCK b, const RECT* r) {
    b->client = *r;
    b->client_w = r->right - r->left;
    b->client_h = r->bottom - r->top;
    if (!(b->flags & BMPF_READY)) return;
    if (b->size_mode == BMPSIZE_WINDOW || b->size_mode == BMPSIZE_HEIGHT ||
        b->size_mode == BMPSIZE_WIDTH) {
        DEBMPZOOMREC base = bmp_base_zoom(b);
        if (!(b->flags & BMPF_ZOOMED)) bmp_store_zoom(b, base);
    }
    LONG mx = b->client_w < b->extent_x ? b->extent_x - b->client_w : 0;
    LONG my = b->client_h < b->extent_y ? b->extent_y - b->client_h : 0;
    LONG nx = b->scroll_x > mx ? mx : b->scroll_x, ny = b->scroll_y > my ? my : b->scroll_y;
    if (nx != b->scroll_x || ny != b->scroll_y) {
        if (b->selected) bmp_move_outline(b, b->scroll_x - nx, b->scroll_y - ny);
        b->scroll_x = bmp_snap(b, false, nx);
        b->scroll_y = bmp_snap(b, true, ny);
        InvalidateRect(b->hdr.display, nullptr, TRUE);
    }
    bmp_scroll_bars(b);
}
