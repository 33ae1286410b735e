// The installer look's frames and placement: the mono test, sunken and raised 3-D frames around
// dialog items, centring a window on its parent, and the striped background of both main windows.
#include "orvlook.h"

namespace {

BOOL g_mono = FALSE;

// Draws the two L-shaped halves of a frame around r: first the left and top lines in the first
// colour, then the right and bottom lines in the second (the first as well when mono); each half
// is two lines wide unless mono.
void frame_lines(HDC dc, const RECT* r, COLORREF first, COLORREF second, BOOL mono) {
    HPEN pen1 = CreatePen(PS_SOLID, 1, first);
    HPEN pen2 = CreatePen(PS_SOLID, 1, mono ? first : second);
    HGDIOBJ old = SelectObject(dc, pen1);
    MoveTo(dc, r->left - 1, r->bottom);
    LineTo(dc, r->left - 1, r->top - 1);
    LineTo(dc, r->right + 1, r->top - 1);
    if (!mono) {
        MoveTo(dc, r->left - 2, r->bottom + 1);
        LineTo(dc, r->left - 2, r->top - 2);
        LineTo(dc, r->right + 2, r->top - 2);
    }
    SelectObject(dc, pen2);
    MoveTo(dc, r->right, r->top - 1);
    LineTo(dc, r->right, r->bottom);
    LineTo(dc, r->left - 1, r->bottom);
    if (!mono) {
        MoveTo(dc, r->right + 1, r->top - 2);
        LineTo(dc, r->right + 1, r->bottom + 1);
        LineTo(dc, r->left - 2, r->bottom + 1);
    }
    SelectObject(dc, old);
    DeleteObject(pen1);
    DeleteObject(pen2);
}

// A frame around the item's client area on the item's own DC, whose clipping is its parent's.
void item_frame(HWND dlg, int id, int first, int second, BOOL mono) {
    HWND item = GetDlgItem(dlg, id);
    if (!item) return;
    RECT r;
    GetClientRect(item, &r);
    HDC dc = GetDC(item);
    frame_lines(dc, &r, GetSysColor(first), GetSysColor(second), mono);
    ReleaseDC(item, dc);
}

} // namespace

// NUMCOLORS answers -1 for a display of more than 256 colours, which is no mono display.
void look_test_mono_display(void) {
    HDC dc = GetDC(0);
    int colours = GetDeviceCaps(dc, NUMCOLORS);
    ReleaseDC(0, dc);
    g_mono = colours >= 0 && colours < 3;
}

BOOL look_is_mono(void) {
    return g_mono;
}

void look_set_mono(BOOL mono) {
    g_mono = mono;
}

W16EXPORT void DRAWINDENT(HWND dlg, int id) {
    item_frame(dlg, id, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, g_mono);
}

// Mono raised frames are drawn in the highlight colour alone.
void look_draw_raised(HWND dlg, int id) {
    item_frame(dlg, id, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, g_mono);
}

void look_indent_lines(HDC dc, const RECT* r, BOOL mono) {
    frame_lines(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), mono);
}

void look_center_window(HWND hwnd, int offset) {
    RECT w, area;
    GetWindowRect(hwnd, &w);
    HWND parent = GetParent(hwnd);
    if (parent) {
        GetClientRect(parent, &area);
        POINT origin = {0, 0};
        ClientToScreen(parent, &origin);
        OffsetRect(&area, origin.x, origin.y);
    } else {
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    int x = area.left + ((area.right - area.left) - (w.right - w.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (w.bottom - w.top)) / 2 + offset;
    SetWindowPos(hwnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The band is a fortieth of the client width; a client narrower than 40 pixels stays black. Two
// passes move a slanted band from the window's diagonal to the left and to the right, drawing
// every other position yellow.
void look_paint_stripes(HWND hwnd, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    int width = r.right - r.left;
    int band = width / 40, half = band / 2;
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    HPEN pen = band > 0 ? CreatePen(PS_SOLID, 1, RGB(255, 255, 0)) : 0;
    HBRUSH brush = band > 0 ? CreateSolidBrush(RGB(255, 255, 0)) : 0;
    if (band > 0) {
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        POINT p[4] = {{r.right - half, r.top},
                      {r.right + half, r.top},
                      {r.left + half, r.bottom},
                      {r.left, r.bottom - half}};
        int toggle = 0;
        while (p[0].x > 0) {
            toggle ^= 1;
            for (POINT& q : p) q.x -= band;
            if (toggle) Polygon(dc, p, 4);
        }
        POINT q[4] = {{r.right - half, r.top},
                      {r.right + half, r.top},
                      {r.left + half, r.bottom},
                      {r.left - half, r.bottom}};
        if (width % 40 != 0) toggle = 0;
        while (q[3].x < r.right) {
            toggle ^= 1;
            for (POINT& s : q) s.x += band;
            if (toggle) Polygon(dc, q, 4);
        }
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
}
