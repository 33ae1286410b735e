// The mouse in the bitmap engine's display: the rubber band dragged over the picture (scrolling
// it when the pointer leaves the window), the selection it leaves, the click zooms with Ctrl and
// Shift, and the outline drawn by inverting pixels so that drawing it twice erases it.
#include <cstring>
#include "bmp_private.h"

namespace {

// A client point snapped to whole image pixels when the picture is scaled.
POINT bmp_snap_point(LPDEBMPBLOCK b, POINT p) {
    bmp_convert(b, &p, 1, false);
    bmp_convert(b, &p, 1, true);
    return p;
}

bool bmp_in_visible(LPDEBMPBLOCK b, POINT p) {
    return p.x >= 0 && p.y >= 0 && p.x < b->visible_w && p.y < b->visible_h;
}

// Runs draw on the drawing record's DC with its viewport origin at the client area's top left.
template <class Draw> void bmp_with_draw_dc(LPDEBMPBLOCK b, Draw draw) {
    DEDISPLAYHDR* h = &b->hdr;
    if (!h->begin_draw || !h->draw) return;
    h->begin_draw(h);
    HDC dc = h->draw->out_dc;
    if (dc) {
        POINT old;
        SetViewportOrgEx(dc, b->client.left, b->client.top, &old);
        draw(dc);
        SetViewportOrgEx(dc, old.x, old.y, nullptr);
    }
    h->end_draw(h);
}

// Five outline points as an inverted closed polyline.
void bmp_draw_points(HDC dc, const POINT* pts) {
    int rop = SetROP2(dc, R2_NOT);
    Polyline(dc, pts, 5);
    SetROP2(dc, rop);
}

// The band's rectangle from its anchor to a corner.
void bmp_set_outline(LPDEBMPBLOCK b, POINT corner) {
    de_outline_set(b->outline, b->outline[0], corner);
}

// The pointer moved while the band is dragged: a pointer outside the visible picture scrolls it
// (the band auto-scrolls) and is held to its edge; the outline follows the corner.
void bmp_band_move(LPDEBMPBLOCK b, POINT at) {
    POINT p = bmp_snap_point(b, at);
    if (p.x < 0) {
        if (b->scroll_x > 0) b->flags |= BMPF_AUTOSCROLL, bmp_scroll(b, false, DESB_LINEUP, -p.x);
        p.x = 0;
    }
    if (p.x >= b->visible_w) {
        if (b->scroll_x + b->client_w < b->extent_x)
            b->flags |= BMPF_AUTOSCROLL, bmp_scroll(b, false, DESB_LINEDOWN, p.x - b->visible_w);
        p.x = b->visible_w - 1;
    }
    if (p.y < 0) {
        if (b->scroll_y > 0) b->flags |= BMPF_AUTOSCROLL, bmp_scroll(b, true, DESB_LINEUP, -p.y);
        p.y = 0;
    }
    if (p.y >= b->visible_h) {
        if (b->scroll_y + b->client_h < b->extent_y)
            b->flags |= BMPF_AUTOSCROLL, bmp_scroll(b, true, DESB_LINEDOWN, p.y - b->visible_h + 1);
        p.y = b->visible_h - 1;
    }
    if (p.x == b->outline[2].x && p.y == b->outline[2].y) return;
    POINT old[5];
    for (int i = 0; i < 5; ++i) old[i] = b->outline[i];
    bmp_set_outline(b, p);
    bmp_with_draw_dc(b, [&](HDC dc) {
        bmp_draw_points(dc, old);
        bmp_draw_outline(b, dc);
    });
}

// The band ends: a corner away from the anchor makes a selection of image pixels.
void bmp_band_end(LPDEBMPBLOCK b) {
    b->banding = 0;
    POINT a = b->outline[0], c = b->outline[2];
    if (a.x != c.x || a.y != c.y) {
        POINT r[2] = {
            {(a.x < c.x ? a.x : c.x) + b->scroll_x, (a.y < c.y ? a.y : c.y) + b->scroll_y},
            {(a.x > c.x ? a.x : c.x) + b->scroll_x + 1, (a.y > c.y ? a.y : c.y) + b->scroll_y + 1}};
        bmp_convert(b, r, 2, false);
        b->selection = RECT{r[0].x, r[0].y, r[1].x, r[1].y};
        b->selected = 1;
        bmp_set_option(b, VWOPT_BMPZOOM, 0);
        if (b->selection.left == 0 && b->selection.top == 0 && b->selection.right == b->picture_w &&
            b->selection.bottom == b->picture_h)
            b->flags |= BMPF_ALL;
        de_tell(&b->hdr, VWN_SELECTIONCHANGED, 1, 0);
    }
    b->flags &= (WORD)~BMPF_AUTOSCROLL;
    ReleaseCapture();
}

// A click without a band: Shift resets a zoom; Ctrl zooms to the selection when the click lies
// in it, else in around the point.
void bmp_click(LPDEBMPBLOCK b, WORD keys, POINT at) {
    if (keys & MK_SHIFT) {
        if (b->flags & BMPF_ZOOMED) bmp_zoom_command(b, BMPZOOM_RESET, nullptr);
        return;
    }
    if (!(keys & MK_CONTROL) || !bmp_in_visible(b, at)) return;
    POINT p{at.x + b->scroll_x, at.y + b->scroll_y};
    bmp_convert(b, &p, 1, false);
    if (b->selected && PtInRect(&b->selection, p))
        bmp_zoom_command(b, BMPZOOM_SELECTION, nullptr);
    else
        bmp_zoom_command(b, BMPZOOM_IN, &p);
}

} // namespace

void bmp_mouse(LPDEBMPBLOCK b, WORD msg, WORD keys, POINT at) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (b->banding || !(b->flags & BMPF_READY)) return;
        if (!bmp_in_visible(b, at) || (keys & (MK_SHIFT | MK_CONTROL))) return;
        bmp_clear_selection(b);
        b->banding = 1;
        at = bmp_snap_point(b, at);
        for (POINT& p : b->outline) p = at;
        SetCapture(b->hdr.display);
        return;
    case WM_MOUSEMOVE:
        if (b->banding) bmp_band_move(b, at);
        return;
    case WM_LBUTTONUP:
        if (b->banding)
            bmp_band_end(b);
        else if (b->flags & BMPF_READY)
            bmp_click(b, keys, at);
        return;
    default: return;
    }
}

void bmp_draw_outline(LPDEBMPBLOCK b, HDC dc) {
    bmp_draw_points(dc, b->outline);
}

void bmp_move_outline(LPDEBMPBLOCK b, LONG dx, LONG dy) {
    for (POINT& p : b->outline) p.x += dx, p.y += dy;
}

// Clears the selection: the outline erased and the view window told.
void bmp_clear_selection(LPDEBMPBLOCK b) {
    if (!b->selected) return;
    b->selected = 0;
    b->flags &= (WORD)~BMPF_ALL;
    bmp_with_draw_dc(b, [&](HDC dc) { bmp_draw_outline(b, dc); });
    de_tell(&b->hdr, VWN_SELECTIONCHANGED, 0, 0);
}

// DEM_SELECTALL: the whole picture selected, its outline around the picture extent.
void bmp_select_all(LPDEBMPBLOCK b) {
    bool erase = b->selected || b->banding;
    POINT old[5];
    for (int i = 0; i < 5; ++i) old[i] = b->outline[i];
    b->banding = 0;
    b->selected = 1;
    b->flags |= BMPF_ALL;
    b->selection = RECT{0, 0, b->picture_w, b->picture_h};
    b->outline[0] = POINT{-b->scroll_x, -b->scroll_y};
    bmp_set_outline(b, POINT{b->extent_x - 1 - b->scroll_x, b->extent_y - 1 - b->scroll_y});
    bmp_with_draw_dc(b, [&](HDC dc) {
        if (erase) bmp_draw_points(dc, old);
        bmp_draw_outline(b, dc);
    });
    bmp_set_option(b, VWOPT_BMPZOOM, 0);
    de_tell(&b->hdr, VWN_SELECTIONCHANGED, 1, 0);
}
