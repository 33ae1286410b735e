// The non-client area in the Windows 3.1 look: borders and frames, the caption with its system
// menu box and minimise/maximise buttons, the menu bar, and the window's scroll bars; and the
// drawing pieces the controls share (raised boxes, arrows).
#include "user_private.h"
#include <w16/gdi.h>
#include <w16/rect.h>

namespace {

// The rectangle is half-open, as FillRect leaves out the right column and bottom row, so passing t
// and t + 1 paints a line one pixel thick. Nearly all edges, arrows and separators below rely on
// this.
void fill(HDC hdc, int l, int t, int r, int b, int color) {
    RECT rc{l, t, r, b};
    FillRect(hdc, &rc, user_sys_brush(color));
}

void frame(HDC hdc, const RECT& r, int color) {
    FrameRect(hdc, &r, user_sys_brush(color));
}

// The caption's text, centred, in the system font.
void caption_text(HDC hdc, UWND* w, RECT r, bool active) {
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    // DT_NOPREFIX keeps an ampersand in a title as a plain character instead of turning it into an
    // underline.
    DrawText(hdc, w->text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old);
}

// The bar's items, the one a tracked menu selected (MF_HILITE) inverted.
void draw_menu_bar(HDC hdc, UWND* w, RECT r) {
    // The bottom row is left out here because the next call draws the line that closes the bar in
    // it.
    fill(hdc, r.left, r.top, r.right, r.bottom - 1, COLOR_MENU);
    fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_WINDOWFRAME);
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    // The system font must already be selected, since the spans are measured with whatever font
    // hdc holds. Index i in the result is the item's position in the menu.
    std::vector<std::pair<int, int>> spans = user_menu_bar_spans(hdc, w->menu, r.left);
    for (size_t i = 0; i < spans.size(); ++i) {
        char text[128];
        GetMenuString(w->menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(w->menu, (UINT)i, MF_BYPOSITION);
        bool hilite = (state & MF_HILITE) != 0;
        if (hilite)
            fill(hdc, spans[i].first, r.top, spans[i].second, r.bottom - 1, COLOR_HIGHLIGHT);
        // Grey wins over highlight: a disabled item that is selected gets the highlight background
        // but keeps grey text.
        SetTextColor(hdc, GetSysColor((state & MF_GRAYED) ? COLOR_GRAYTEXT
                                      : hilite            ? COLOR_HIGHLIGHTTEXT
                                                          : COLOR_MENUTEXT));
        // The 8 pixels on the left are half of the 16 that user_menu_bar_spans adds to each width;
        // change both together.
        RECT t{spans[i].first + 8, r.top, spans[i].second, r.bottom - 1};
        DrawText(hdc, text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(hdc, old);
}

} // namespace

// Walks the items by position and gives each a left and right edge, with each item starting where
// the one before ends. With left at 4, a text 30 pixels wide gets 4 to 50 and the next item starts
// at 50. An empty menu gives an empty list.
std::vector<std::pair<int, int>> user_menu_bar_spans(HDC hdc, HMENU menu, int left) {
    std::vector<std::pair<int, int>> out;
    int x = left;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char text[128];
        GetMenuString(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        // DT_CALCRECT draws nothing and sets calc to the size of the text, so the starting width
        // of 1000 is not the result.
        RECT calc{0, 0, 1000, 100};
        DrawText(hdc, text, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
        int width = (calc.right - calc.left) + 16;
        out.push_back({x, x + width});
        x += width;
    }
    return out;
}

// A raised box of the 3.1 look: black frame, white upper-left edge, grey lower-right shadow.
void user_draw_raised(HDC hdc, RECT r, bool pressed) {
    // Works from the outside in: r is a copy, shrunk by one pixel after the frame, so the face and
    // edges stay inside the black line.
    frame(hdc, r, COLOR_WINDOWFRAME);
    InflateRect(&r, -1, -1);
    fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
    if (pressed) {
        fill(hdc, r.left, r.top, r.right, r.top + 1, COLOR_BTNSHADOW);
        fill(hdc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNSHADOW);
        return;
    }
    // The highlight stops one pixel short of the far ends, which leaves the top-right and
    // bottom-left corners to the shadow lines.
    fill(hdc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
    fill(hdc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
    fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_BTNSHADOW);
    fill(hdc, r.right - 1, r.top, r.right, r.bottom, COLOR_BTNSHADOW);
}

// A solid triangle pointing left (0), up (1), right (2) or down (3), centred in r.
void user_draw_arrow(HDC hdc, RECT r, int dir, int color) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The arrow is as deep as a quarter of the box's shorter side, and at least one pixel. Line i
    // is 2 * i + 1 pixels long, counted from the tip: a 16 by 16 box gives n = 4 and lines of 1,
    // 3, 5 and 7.
    int n = ((r.right - r.left) < (r.bottom - r.top) ? (r.right - r.left) : (r.bottom - r.top)) / 4;
    if (n < 1) n = 1;
    for (int i = 0; i < n; ++i) {
        int len = i;
        switch (dir) {
        case 0: fill(hdc, cx - n / 2 + i, cy - len, cx - n / 2 + i + 1, cy + len + 1, color); break;
        case 2: fill(hdc, cx + n / 2 - i, cy - len, cx + n / 2 - i + 1, cy + len + 1, color); break;
        case 1: fill(hdc, cx - len, cy - n / 2 + i, cx + len + 1, cy - n / 2 + i + 1, color); break;
        default:
            fill(hdc, cx - len, cy + n / 2 - i, cx + len + 1, cy + n / 2 - i + 1, color);
            break;
        }
    }
}

// A scroll bar in rc: arrow boxes at the ends, the track, and the thumb at pos within min..max.
void user_draw_scrollbar(HDC hdc, RECT rc, bool vertical, const USCROLL& s, bool enabled) {
    int len = vertical ? rc.bottom - rc.top : rc.right - rc.left;
    int thick = vertical ? rc.right - rc.left : rc.bottom - rc.top;
    int arrow = thick;
    // A bar too short for two square arrow boxes splits its length between them: with length 20
    // and thickness 16, each gets 10 and the track is empty.
    if (2 * arrow > len) arrow = len / 2;
    RECT a = rc, b = rc;
    if (vertical) {
        a.bottom = a.top + arrow;
        b.top = b.bottom - arrow;
    } else {
        a.right = a.left + arrow;
        b.left = b.right - arrow;
    }
    // Either of the two low bits of disabled greys both arrows, not just one.
    int arrow_color = enabled && !(s.disabled & 3) ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    user_draw_raised(hdc, a, false);
    user_draw_arrow(hdc, a, vertical ? 1 : 0, arrow_color);
    user_draw_raised(hdc, b, false);
    user_draw_arrow(hdc, b, vertical ? 3 : 2, arrow_color);
    RECT track = rc;
    if (vertical) {
        track.top = a.bottom;
        track.bottom = b.top;
    } else {
        track.left = a.right;
        track.right = b.left;
    }
    fill(hdc, track.left, track.top, track.right, track.bottom, COLOR_SCROLLBAR);
    // Drawn after the track, whose fill covers the bar's long edges and would wipe out the
    // outline.
    frame(hdc, rc, COLOR_WINDOWFRAME);
    // The distance the thumb can travel: the track's length less the thumb's own, which equals the
    // bar's thickness.
    int span = (vertical ? track.bottom - track.top : track.right - track.left) - thick;
    // An empty range would divide by zero below, and a negative span means the thumb does not fit,
    // so the bar is left without one.
    if (!enabled || s.max <= s.min || span < 0) return;
    // Scales pos to pixels, rounding down. A bar 200 long and 16 thick has a span of 152, so pos
    // 25 in 0..100 puts the thumb 38 pixels along. At max the thumb ends flush with the track, and
    // it stays inside only while pos is within min..max.
    int at = (int)((long)(s.pos - s.min) * span / (s.max - s.min));
    RECT t = track;
    if (vertical) {
        t.top += at;
        t.bottom = t.top + thick;
    } else {
        t.left += at;
        t.right = t.left + thick;
    }
    user_draw_raised(hdc, t, false);
}

// The rectangles of a window's scroll bars in window coordinates (empty when it has none).
void user_scrollbar_rects(UWND* w, RECT* horz, RECT* vert) {
    int ox = w->win.left, oy = w->win.top;
    *horz = *vert = RECT{0, 0, 0, 0};
    // The bar starts one pixel inside the client's right edge and one above its top. With
    // client.right - ox at 100 and SM_CXVSCROLL at 17, it covers 99 to 116.
    if (w->style & WS_VSCROLL)
        *vert =
            RECT{w->client.right - ox - 1, w->client.top - oy - 1,
                 w->client.right - ox + GetSystemMetrics(SM_CXVSCROLL) - 1, w->client.bottom - oy};
    if (w->style & WS_HSCROLL)
        *horz = RECT{w->client.left - ox - 1, w->client.bottom - oy - 1, w->client.right - ox,
                     w->client.bottom - oy + GetSystemMetrics(SM_CYHSCROLL) - 1};
    // Without a border each bar moves outward by one pixel, so it starts right at the client's
    // edge (100 to 117 in the example above). A bar the window lacks stays empty, because shifting
    // does not change its zero size.
    if ((w->style & WS_BORDER) == 0) {
        OffsetRect(vert, 1, 0);
        OffsetRect(horz, 0, 1);
    }
}

void user_default_ncpaint(UWND* w) {
    // Cleared before the visibility test, so the flag goes even when nothing is drawn.
    w->ncpaint = false;
    if (!user_really_visible(w)) return;
    HDC hdc = GetWindowDC(w->hwnd);
    if (!hdc) return;
    int ox = w->win.left, oy = w->win.top;
    RECT r{0, 0, w->win.right - ox, w->win.bottom - oy};
    // Keeps the client area out of the clip region, so none of the drawing below can paint over
    // it. The window DC has its origin at the window's corner, hence the subtraction of ox and oy.
    ExcludeClipRect(hdc, w->client.left - ox, w->client.top - oy, w->client.right - ox,
                    w->client.bottom - oy);
    bool active = user_top_level(w) == user_active();
    int f = 0;
    // The branches run from the thickest frame to the thinnest, and f ends up as the thickness
    // that places the caption and menu. With SM_CXFRAME at 4, the rings are one black, two in the
    // border colour and one black.
    if (w->style & WS_THICKFRAME) {
        f = GetSystemMetrics(SM_CXFRAME);
        frame(hdc, r, COLOR_WINDOWFRAME);
        RECT in = r;
        InflateRect(&in, -1, -1);
        for (int i = 1; i < f - 1; ++i, InflateRect(&in, -1, -1))
            frame(hdc, in, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        frame(hdc, in, COLOR_WINDOWFRAME);
    } else if ((w->exstyle & WS_EX_DLGMODALFRAME) ||
               ((w->style & WS_DLGFRAME) && !(w->style & WS_BORDER))) {
        // WS_DLGFRAME counts here only without WS_BORDER, because the two together make up
        // WS_CAPTION and would give every captioned window a dialog frame.
        f = GetSystemMetrics(SM_CXDLGFRAME);
        frame(hdc, r, COLOR_WINDOWFRAME);
        RECT in = r;
        InflateRect(&in, -1, -1);
        for (int i = 1; i < f; ++i, InflateRect(&in, -1, -1))
            frame(hdc, in, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    } else if (w->style & WS_BORDER) {
        f = 1;
        frame(hdc, r, COLOR_WINDOWFRAME);
    }
    int top = f;
    // WS_CAPTION is two bits, so both must be compared; a plain non-zero test would also accept a
    // window with just a border.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        int ch = GetSystemMetrics(SM_CYCAPTION) - 1;
        RECT cap{f, f, r.right - f, f + ch};
        fill(hdc, cap.left, cap.top, cap.right, cap.bottom - 1,
             active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        fill(hdc, cap.left, cap.bottom - 1, cap.right, cap.bottom, COLOR_WINDOWFRAME);
        int size = GetSystemMetrics(SM_CXSIZE);
        // Narrowed by the system menu box on the left and the buttons on the right, so the title
        // is centred in the space that remains.
        RECT text = cap;
        text.bottom -= 1;
        if (w->style & WS_SYSMENU) {
            RECT box{cap.left, cap.top, cap.left + size, cap.bottom - 1};
            fill(hdc, box.left, box.top, box.right, box.bottom, COLOR_BTNFACE);
            fill(hdc, box.right - 1, box.top, box.right, box.bottom, COLOR_WINDOWFRAME);
            int mid = (box.top + box.bottom) / 2;
            fill(hdc, box.left + 4, mid - 1, box.right - 5, mid + 2, COLOR_BTNHIGHLIGHT);
            frame(hdc, RECT{box.left + 3, mid - 2, box.right - 4, mid + 3}, COLOR_BTNTEXT);
            text.left = box.right;
        }
        // Moves left by one box for each button drawn, so the minimise box takes the corner when
        // there is no maximise box.
        int right = cap.right;
        if (w->style & WS_MAXIMIZEBOX) {
            RECT box{right - size, cap.top, right, cap.bottom - 1};
            user_draw_raised(hdc, box, false);
            // A maximised window shows a down arrow here in place of the up arrow.
            user_draw_arrow(hdc, box, (w->style & WS_MAXIMIZE) ? 3 : 1, COLOR_BTNTEXT);
            right -= size;
        }
        if (w->style & WS_MINIMIZEBOX) {
            RECT box{right - size, cap.top, right, cap.bottom - 1};
            user_draw_raised(hdc, box, false);
            user_draw_arrow(hdc, box, 3, COLOR_BTNTEXT);
            right -= size;
        }
        text.right = right;
        caption_text(hdc, w, text, active);
        top = cap.bottom;
    }
    // The bar goes below the caption, or directly inside the frame when there is none, as top
    // still equals f then.
    if (w->menu && !(w->style & WS_CHILD))
        draw_menu_bar(hdc, w, RECT{f, top, r.right - f, top + GetSystemMetrics(SM_CYMENU)});
    RECT hb, vb;
    user_scrollbar_rects(w, &hb, &vb);
    // Index 1 of scroll is the vertical bar and 0 the horizontal. A bar whose range is empty is
    // still drawn, but with grey arrows and no thumb.
    if (!IsRectEmpty(&vb))
        user_draw_scrollbar(hdc, vb, true, w->scroll[1], w->scroll[1].max > w->scroll[1].min);
    if (!IsRectEmpty(&hb))
        user_draw_scrollbar(hdc, hb, false, w->scroll[0], w->scroll[0].max > w->scroll[0].min);
    // With both bars present, neither covers the square where they meet, so it is filled
    // separately.
    if (!IsRectEmpty(&vb) && !IsRectEmpty(&hb))
        fill(hdc, vb.left + 1, hb.top + 1, vb.right, hb.bottom, COLOR_BTNFACE);
    ReleaseDC(w->hwnd, hdc);
}
