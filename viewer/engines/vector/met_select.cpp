// The vector engine's selection and input: the rubber band with its automatic scrolling, the
// selection and select-all, zoom by click, the keys, and the full-screen view with its window
// class "LXMFullScreen".
#include "met_private.h"

namespace {

const char k_full_class[] = "LXMFullScreen";

// Whether a point relative to the client origin lies in the visible picture.
BOOL met_inside(const DEVECBLOCK* b, int x, int y) {
    return x >= 0 && y >= 0 && x < b->vis_w && y < b->vis_h;
}

// Draws the outline on the drawing record's DC between begin and end draw.
void met_outline_now(DEVECBLOCK* b) {
    // The draw is skipped without a DC, but met_end still runs, so begin and end stay paired.
    HDC dc = met_begin(b);
    if (dc) met_draw_outline(b, dc);
    met_end(b);
}

// Sets the band's outline from its anchor to a corner.
void met_outline_to(DEVECBLOCK* b, POINT corner) {
    // Point 0 is the anchor and stays put; the other points are rebuilt from it, with the moving
    // corner at point 2, where met_band_end and met_band_track read it.
    de_outline_set(b->outline, b->outline[0], corner);
}

// Ends a band on button up: a band of more than one point becomes the selection.
void met_band_end(DEVECBLOCK* b) {
    b->banding = FALSE;
    POINT a = b->outline[0], c = b->outline[2];
    // A press and release on one point leaves no selection and sends no notice; the button press
    // has already cleared the old one.
    if (a.x != c.x || a.y != c.y) {
        // The band may be dragged in either direction, so the corners are sorted, moved from
        // client to picture pixels by the scroll position, and right and bottom set one past.
        // Anchor (10, 20) and corner (4, 50) with scroll_x 100 and scroll_y 0 give left 104, top
        // 20, right 111, bottom 51.
        b->sel.left = (a.x < c.x ? a.x : c.x) + b->scroll_x;
        b->sel.top = (a.y < c.y ? a.y : c.y) + b->scroll_y;
        b->sel.right = (a.x > c.x ? a.x : c.x) + b->scroll_x + 1;
        b->sel.bottom = (a.y > c.y ? a.y : c.y) + b->scroll_y + 1;
        met_set_option(b, VWOPT_DRWZOOM, 0);
        b->selected = TRUE;
        de_tell(&b->hdr, VWN_SELECTIONCHANGED, 1, 0);
    }
    b->flags &= (BYTE)~METF_AUTOSCROLL;
    ReleaseCapture();
}

// A click's zoom: Shift resets a zoom the user made, else zoom in at the point.
void met_click_zoom(DEVECBLOCK* b, WORD keys, int x, int y, BOOL need_ctrl) {
    // Shift wins over Ctrl, and on a picture that is not zoomed it does nothing. The left button
    // passes need_ctrl TRUE, so a plain left click never zooms; the right button needs no key.
    if (keys & MK_SHIFT) {
        if (b->flags & METF_ZOOMED) met_reset_zoom(b);
    } else if (!need_ctrl || (keys & MK_CONTROL)) {
        POINT p = {x, y};
        met_zoom_at(b, MET_ZOOMIN, &p);
    }
}

// Paints the full-screen window: the picture fitted to the screen, keeping its proportions.
void met_full_paint(HWND hwnd, DEVECBLOCK* b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (b && dc && !b->header_not_taken) {
        if (b->palette) {
            SelectPalette(dc, b->palette, TRUE);
            RealizePalette(dc);
        }
        RECT r;
        GetClientRect(hwnd, &r);
        long long sw = r.right, sh = r.bottom;
        LONG w, h, x = 0, y = 0;
        // Compares the proportions by cross-multiplying in 64 bits, which avoids both rounding and
        // overflow. A 2000 x 1000 drawing on a 1920 x 1080 screen is relatively wider, so it takes
        // the full width: h = 1000 * 1920 / 2000 = 960, and y = 60 centres it. The divisions rely
        // on ext_x and ext_y being positive.
        if ((long long)b->ext_x * sh <= (long long)b->ext_y * sw) {
            h = (LONG)sh, w = (LONG)(b->ext_x * sh / b->ext_y), x = (LONG)(sw - w) / 2;
        } else {
            w = (LONG)sw, h = (LONG)(b->ext_y * sw / b->ext_x), y = (LONG)(sh - h) / 2;
        }
        // The mode has to come first: GDI ignores the extent calls in the fixed mapping modes.
        // win_x and win_y carry the drawing's directions in their signs.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExt(dc, b->win_x, b->win_y);
        SetWindowOrg(dc, b->left, b->top);
        // A very thin drawing can round down to 0 pixels on one axis, and an extent must not be 0.
        SetViewportExt(dc, w ? w : 1, h ? h : 1);
        SetViewportOrg(dc, x, y);
        met_draw_all(b, dc, 0, MET_SCREEN);
    }
    // Runs even when nothing was drawn, since BeginPaint has to be matched on every path.
    EndPaint(hwnd, &ps);
}

} // namespace

void met_draw_outline(DEVECBLOCK* b, HDC dc) {
    de_outline_draw(dc, b->outline, b->client_l, b->client_t);
}

// Returns early when nothing is selected, so the notice goes out only on a real change. The
// outline points are left as they were, because the last draw must cover the same points as the
// one on screen to take it off.
void met_clear_selection(DEVECBLOCK* b) {
    if (!b->selected) return;
    met_set_option(b, VWOPT_DRWZOOM, 0);
    b->selected = FALSE;
    de_tell(&b->hdr, VWN_SELECTIONCHANGED, 0, 0);
    b->flags &= (BYTE)~METF_ALLSEL;
    met_outline_now(b);
}

void met_select_all(DEVECBLOCK* b) {
    HDC dc = met_begin(b);
    // Drawing the old outline again removes it, so this must come before the points are replaced
    // below.
    if (dc && (b->banding || b->selected)) met_draw_outline(b, dc);
    b->banding = FALSE;
    met_set_option(b, VWOPT_DRWZOOM, 0);
    b->selected = TRUE;
    de_tell(&b->hdr, VWN_SELECTIONCHANGED, 1, 0);
    b->flags |= METF_ALLSEL;
    // The outline is kept relative to the client, so the picture's corners are shifted back by the
    // scroll position and may lie outside the window. An 800 x 600 picture scrolled by (100, 50)
    // gives (-100, -50) to (699, 549), while sel becomes 0, 0, 800, 600.
    de_outline_set(b->outline, {-b->scroll_x, -b->scroll_y},
                   {b->pic_w - 1 - b->scroll_x, b->pic_h - 1 - b->scroll_y});
    if (dc) met_draw_outline(b, dc);
    met_end(b);
    b->sel = {0, 0, b->pic_w, b->pic_h};
}

void met_band_track(DEVECBLOCK* b, int x, int y) {
    if (!b->banding) return;
    // Past an edge with more picture beyond it, the view scrolls by the overshoot, then the corner
    // is held to the last visible pixel. With vis_w 400, x = 405 scrolls by 6 and becomes 399; x =
    // -5 scrolls by 5 and becomes 0.
    if (x < 0) {
        if (b->scroll_x > 0) {
            b->flags |= METF_AUTOSCROLL;
            met_scroll(b, FALSE, DESB_LINEUP, -x);
        }
        x = 0;
    } else if (x >= b->vis_w) {
        if (b->scroll_x + b->client_w < b->pic_w) {
            b->flags |= METF_AUTOSCROLL;
            met_scroll(b, FALSE, DESB_LINEDOWN, x - b->vis_w + 1);
        }
        x = b->vis_w - 1;
    }
    if (y < 0) {
        if (b->scroll_y > 0) {
            b->flags |= METF_AUTOSCROLL;
            met_scroll(b, TRUE, DESB_LINEUP, -y);
        }
        y = 0;
    } else if (y >= b->vis_h) {
        if (b->scroll_y + b->client_h < b->pic_h) {
            b->flags |= METF_AUTOSCROLL;
            met_scroll(b, TRUE, DESB_LINEDOWN, y - b->vis_h + 1);
        }
        y = b->vis_h - 1;
    }
    // An unmoved corner needs no redraw; otherwise the outline is drawn at the old corner to
    // remove it, moved, and drawn again.
    if (x == b->outline[2].x && y == b->outline[2].y) return;
    HDC dc = met_begin(b);
    if (dc) met_draw_outline(b, dc);
    met_outline_to(b, {x, y});
    if (dc) met_draw_outline(b, dc);
    met_end(b);
}

LONG_PTR met_mouse(DEVECBLOCK* b, WORD msg, WORD keys, LPARAM lp) {
    // The casts keep the sign: while the mouse is captured, positions left of or above the window
    // are negative, and met_band_track depends on seeing them so.
    int x = (SHORT)LOWORD(lp) - b->client_l, y = (SHORT)HIWORD(lp) - b->client_t;
    switch (msg) {
    case WM_LBUTTONDOWN:
        // A band still open at a new press is dropped without becoming a selection.
        if (b->banding) {
            b->banding = FALSE;
            ReleaseCapture();
        }
        // A band starts only on a completely drawn picture. Shift and Ctrl are left out because
        // they belong to the click zoom on release.
        if ((b->flags & METF_COMPLETE) && !(b->draw_flags & METD_PROGRESS) && met_inside(b, x, y) &&
            !(keys & (MK_SHIFT | MK_CONTROL))) {
            met_clear_selection(b);
            b->banding = TRUE;
            // All points start at the anchor, so a release without movement is seen as an empty
            // band.
            for (POINT& p : b->outline) p = {x, y};
            if (b->hdr.display) SetCapture(b->hdr.display);
        }
        return 0;
    case WM_MOUSEMOVE: met_band_track(b, x, y); return 0;
    case WM_LBUTTONUP:
        if (b->banding) met_band_end(b);
        if (met_inside(b, x, y)) met_click_zoom(b, keys, x, y, TRUE);
        return 0;
    case WM_RBUTTONDOWN:
        if (!b->header_not_taken && met_inside(b, x, y)) {
            // Capture brings the release here even when the pointer has left the window; the flag
            // records that there is a capture to give back.
            if (b->hdr.display) SetCapture(b->hdr.display);
            b->flags |= METF_RCAPTURE;
        }
        return 0;
    case WM_RBUTTONUP:
        if (b->flags & METF_RCAPTURE) {
            b->flags &= (BYTE)~METF_RCAPTURE;
            ReleaseCapture();
        }
        if (met_inside(b, x, y)) met_click_zoom(b, keys, x, y, FALSE);
        return 0;
    default: return 0;
    }
}

void met_key(DEVECBLOCK* b, WORD vk) {
    switch (vk) {
    case VK_PRIOR: met_scroll(b, TRUE, DESB_PAGEUP, 0); return;
    case VK_NEXT: met_scroll(b, TRUE, DESB_PAGEDOWN, 0); return;
    case VK_END:
        // End goes to the far corner on both axes and Home to the origin, while the page keys move
        // vertically only.
        met_scroll(b, FALSE, DESB_THUMBPOSITION, b->hmax);
        met_scroll(b, TRUE, DESB_THUMBPOSITION, b->vmax);
        return;
    case VK_HOME:
        met_scroll(b, FALSE, DESB_THUMBPOSITION, 0);
        met_scroll(b, TRUE, DESB_THUMBPOSITION, 0);
        return;
    case VK_LEFT: met_scroll(b, FALSE, DESB_LINEUP, 0); return;
    case VK_RIGHT: met_scroll(b, FALSE, DESB_LINEDOWN, 0); return;
    case VK_UP: met_scroll(b, TRUE, DESB_LINEUP, 0); return;
    case VK_DOWN: met_scroll(b, TRUE, DESB_LINEDOWN, 0); return;
    default: return;
    }
}

// Shows the drawing in a popup over the whole screen and returns only when the user dismisses it.
// The window procedure merely clears METF_FULLSCREEN; the window is destroyed here, after the
// loop.
void met_full_screen(DEVECBLOCK* b) {
    HINSTANCE inst = b->hdr.display ? (HINSTANCE)GetWindowWord(b->hdr.display, GWW_HINSTANCE) : 0;
    WNDCLASS wc{};
    if (!GetClassInfo(inst, k_full_class, &wc)) {
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = LXMFULLSCREENWNDPROC;
        // Room for the block pointer, which the window procedure stores at offset 0.
        wc.cbWndExtra = 4;
        wc.hInstance = inst;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        // The grey fills the margins that the fitted picture leaves uncovered.
        wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = k_full_class;
        RegisterClass(&wc);
    }
    HWND w =
        CreateWindow(k_full_class, "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN), b->hdr.display, 0, inst, b);
    if (w) {
        b->full = w;
        // Set before the loop starts, as this is the flag the loop is given to watch.
        b->flags |= METF_FULLSCREEN;
        SetFocus(w);
        de_modal_loop(w, &b->flags, METF_FULLSCREEN, nullptr, nullptr);
        DestroyWindow(w);
        b->full = 0;
        if (b->hdr.display) SetFocus(b->hdr.display);
    }
    // Has to follow DestroyWindow, since a class cannot be unregistered while one of its windows
    // exists.
    UnregisterClass(k_full_class, inst);
}

W16EXPORT LRESULT LXMFULLSCREENWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Null for messages that arrive before WM_NCCREATE has stored the pointer handed to
    // CreateWindow, hence the null checks on b.
    DEVECBLOCK* b = (DEVECBLOCK*)GetWindowLong(hwnd, 0);
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLong(hwnd, 0, (LONG_PTR)((const CREATESTRUCT*)lp)->lpCreateParams);
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_PAINT: met_full_paint(hwnd, b); return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (b) b->flags &= (BYTE)~METF_FULLSCREEN;
        return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
    }
}
