// The text-edit engine, measuring and painting: the position table of the text's characters,
// the character under a mouse position, and the paint of a text control off screen (border,
// spin-button arrows, the visible part of the text scrolled to keep the caret in view, the
// selection and the caret) brought to the window in one blit.
#include <cstring>
#include "bv_private.h"

namespace {

// The shown text, at most BVTEXT_PAINTMAX characters.
char g_shown[BVTEXT_PAINTMAX + 1];

const UINT k_measure = DT_NOPREFIX | DT_CALCRECT | DT_SINGLELINE;
const UINT k_draw = DT_NOPREFIX | DT_SINGLELINE;

// The text control's data block and text block, or false.
bool text_of(HCTL ctl, BVTEXTDATA** d, BVTEXTBLOCK** t) {
    *d = (BVTEXTDATA*)bv_ctl_data(ctl);
    *t = *d ? (*d)->text : nullptr;
    return *t != nullptr;
}

LONG length_of(const BVTEXTBLOCK* t) {
    const void* nul = memchr(t->text, 0, BVTEXT_MAX + 1);
    return nul ? (LONG)((const char*)nul - t->text) : BVTEXT_MAX;
}

int frame_width(const BVTEXTDATA* d) {
    return d->frameStyle ? 1 : 0;
}

// The display rectangle of the control's window: the client area less the border, and less the
// spin button's square on its side (given back in spin).
RECT display_rect(HWND hwnd, const BVTEXTDATA* d, RECT* spin) {
    RECT r;
    GetClientRect(hwnd, &r);
    BVADJUSTDISPLAYRECT(&r, d->borderKind, d->bevelWidth, (WORD)(frame_width(d) + d->extraInset));
    int side = r.bottom - r.top;
    RECT s{0, 0, 0, 0};
    if (d->spin == 1) {
        s = RECT{r.left, r.top, r.left + side, r.bottom};
        r.left += side;
    } else if (d->spin == 2) {
        s = RECT{r.right - side, r.top, r.right, r.bottom};
        r.right -= side;
    }
    if (spin) *spin = s;
    return r;
}

int measure(HDC dc, LPCSTR s, int n) {
    if (n <= 0) return 0;
    RECT r{0, 0, 32767, 100};
    DrawText(dc, s, n, &r, k_measure);
    return r.right - r.left;
}

// One arrow of the spin button: rows of a triangle inside the area (shrunk by 2), pointing up
// or down, in the colour.
void arrow(HDC dc, RECT area, bool up, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    int half = (area.right - area.left - 4) / 2;
    InflateRect(&area, -2, -2);
    for (int i = 0; i < half; ++i) {
        int y = up ? area.top + i : area.bottom - 1 - i;
        MoveTo(dc, half + area.left - i, y);
        LineTo(dc, area.right + i - half, y);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

BVRECT16 rect16(const RECT& r) {
    return BVRECT16{(SHORT)r.left, (SHORT)r.top, (SHORT)r.right, (SHORT)r.bottom};
}

// The caret's size as BVCREATECARET makes it for the control.
SIZE caret_size(const BVTEXTDATA* d, int text_height) {
    int h = d->caretHeight ? d->caretHeight : d->caretTriangle ? text_height / 2 : text_height;
    int w = d->caretWidth ? d->caretWidth : GetSystemMetrics(SM_CXBORDER);
    if (d->caretTriangle) w = h;
    return SIZE{w, h};
}

// The spin button: its square taken off the display rectangle, both arrows drawn, their
// rectangles and the button's width stored in the data block.
void paint_spin(HDC dc, BVTEXTDATA* d, const RECT& square) {
    int w = square.right - square.left, mid = (square.top + square.bottom) / 2;
    d->spinWidth = (WORD)w;
    COLORREF frame = BVGETVBSYSCOLORS(d->frameColor), pressed = BVGETVBSYSCOLORS(d->effectB);
    RECT upper{square.left, square.top, square.right, mid - 2};
    RECT lower{square.left, mid + 2, square.right, square.bottom};
    arrow(dc, upper, true, d->pressedArrow == 2 ? pressed : frame);
    arrow(dc, lower, false, d->pressedArrow == 3 ? pressed : frame);
    d->upperArrow = rect16(upper);
    d->lowerArrow = rect16(lower);
}

} // namespace

// Measures the left edge of every character of the text in the control's font into the
// position table (one DrawText of the first i characters each); the other entries are 0.
BVEXPORT int TXTUPDATETEXTPOSITION(HWND hwnd, HCTL ctl) {
    BVTEXTDATA* d;
    BVTEXTBLOCK* t;
    if (!text_of(ctl, &d, &t)) return 0;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = d->font ? SelectObject(dc, d->font) : 0;
    memset(t->pos, 0, sizeof t->pos);
    RECT client;
    GetClientRect(hwnd, &client);
    LONG n = length_of(t);
    for (LONG i = 1; i < n; ++i) {
        RECT r = client;
        DrawText(dc, t->text, (int)i, &r, DT_CALCRECT | DT_SINGLELINE);
        t->pos[i] = (WORD)r.right;
    }
    if (old) SelectObject(dc, old);
    return ReleaseDC(hwnd, dc);
}

// The character index a click at x (client coordinates) falls before, by the alignment and the
// first visible character; 0 for an empty text.
BVEXPORT LONG TXTWHICHCHAR(HCTL ctl, SHORT x_in) {
    BVTEXTDATA* d;
    BVTEXTBLOCK* t;
    if (!text_of(ctl, &d, &t)) return 0;
    LONG n = length_of(t);
    if (n == 0) return 0;
    RECT spin, r = display_rect(bv_ctl_window(ctl), d, &spin);
    int L = r.left, R = r.right, x = x_in;
    const WORD* P = t->pos;
    LONG s = d->firstVisible < n ? d->firstVisible : n - 1;
    if (d->hAlign == 1) {
        if (s < 1) {
            for (LONG i = 0; i < n; ++i)
                if (x < R - (P[n - 1] - P[i]) - 5) return i;
            return n;
        }
        for (LONG i = s + 1; i >= 1; --i)
            if (x > R - (P[s] - P[i - 1]) - 5) return i;
        return 0;
    }
    if (d->hAlign == 2) x -= (R - L) / 2 - P[n - 1] / 2;
    x -= L;
    if (x > P[n - 1] - P[s] + 5) return n;
    for (LONG i = n - 1; i >= 0; --i)
        if (x > P[i] - P[s] - 4) return i;
    return 0;
}

// Paints the text control off screen and brings it to the DC in one blit: the border, the spin
// button, the visible text with its 3-D style and the selection, and the caret placed for the
// caret position. With auto-scroll, left-aligned text scrolls to keep the caret in view and
// right-aligned text shows up to the caret's neighbourhood; centred text is shown whole.
BVEXPORT void GTXTDRAWBUTN(HWND hwnd, HCTL ctl, HDC hdc) {
    BVTEXTDATA* d;
    BVTEXTBLOCK* t;
    if (!text_of(ctl, &d, &t)) return;
    TXTUPDATETEXTPOSITION(hwnd, ctl);
    RECT client;
    GetClientRect(hwnd, &client);
    HBITMAP off = CreateCompatibleBitmap(hdc, client.right + 1, client.bottom + 1);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old_off = SelectObject(mem, off);
    RECT border = client;
    BVWIDLOXDRAWBORDER(hwnd, mem, d->bevelWidth, (WORD)frame_width(d), d->frameStyle, d->borderKind,
                       d->borderKind == 0 ? 3 : 0, 1, d->effectB, d->effectA, d->faceColor,
                       d->frameColor, 0, 0, 1, 0, 0, 0, &border);
    RECT spin, r = display_rect(hwnd, d, &spin);
    if (d->spin == 1 || d->spin == 2) paint_spin(mem, d, spin);
    bool show_caret = d->hasFocus && d->caretWanted;
    if (d->font) {
        LONG n = length_of(t), caret = d->selStart < 0 ? 0 : d->selStart > n ? n : d->selStart;
        LONG sa = d->selLength > 0 ? caret : caret + d->selLength;
        LONG sb = d->selLength > 0 ? caret + d->selLength : caret;
        if (!d->hasFocus) sa = sb = caret;
        sa = sa < 0 ? 0 : sa > n ? n : sa;
        sb = sb < 0 ? 0 : sb > n ? n : sb;
        COLORREF old_bk = SetBkColor(mem, BVGETVBSYSCOLORS(d->faceColor));
        HGDIOBJ old_font = SelectObject(mem, d->font);
        int old_mode = SetBkMode(mem, OPAQUE);
        SaveDC(mem);
        IntersectClipRect(mem, r.left, r.top, r.right, r.bottom);
        TEXTMETRIC tm;
        GetTextMetrics(mem, &tm);
        const WORD* P = t->pos;
        int dw = r.right - r.left, dh = r.bottom - r.top, M = (dw / 10) * 9;
        LONG first = 0, end = n;
        if (d->autoScroll && d->hAlign == 0) {
            LONG i = caret - 1;
            while (i >= 0 && P[caret - 1] - P[i] <= M) --i;
            first = i + 1;
            end = first;
            while (end < n && !(end > first && P[end] - P[first] > dw)) ++end;
            d->firstVisible = (WORD)first;
        } else if (d->autoScroll && d->hAlign == 1) {
            LONG j = caret;
            while (j < n && j + 1 < BVTEXT_POSITIONS && P[j + 1] - P[caret] <= M) ++j;
            if (j >= n) j = n - 1;
            if (j < 0) j = 0;
            d->firstVisible = (WORD)j;
            end = n ? j + 1 : 0;
        } else {
            d->firstVisible = 0;
        }
        if (end - first > BVTEXT_PAINTMAX) end = first + BVTEXT_PAINTMAX;
        int shown = (int)(end - first);
        memcpy(g_shown, t->text + first, (size_t)shown);
        g_shown[shown] = 0;
        LONG ca = caret < first ? first : caret > end ? end : caret;
        sa = sa < first ? first : sa > end ? end : sa;
        sb = sb < first ? first : sb > end ? end : sb;
        int before = measure(mem, g_shown, (int)(ca - first));
        int whole = measure(mem, g_shown, shown);
        int x = d->hAlign == 1   ? r.right - (whole - before) - frame_width(d) + 3
                : d->hAlign == 2 ? r.left + dw / 2 + before - whole / 2 + 2
                                 : r.left + before - 1;
        int y = d->vAlign == 1   ? r.bottom - tm.tmHeight
                : d->vAlign == 2 ? r.top + dh / 2 - tm.tmHeight / 2
                                 : r.top;
        if (show_caret) {
            SIZE cs = caret_size(d, tm.tmHeight);
            int cx = x - cs.cx / 2 < 0 ? 0 : x - cs.cx / 2;
            int cy = d->caretShape == 1   ? y + tm.tmHeight - tm.tmDescent
                     : d->caretShape == 2 ? y - cs.cy
                                          : y;
            SetCaretPos(cx, cy);
        }
        UINT valign = d->vAlign == 1 ? DT_BOTTOM : d->vAlign == 2 ? DT_VCENTER : 0;
        UINT halign = d->hAlign == 1 ? DT_RIGHT : d->hAlign == 2 ? DT_CENTER : 0;
        if (shown > 0) {
            bool grey = !IsWindowEnabled(hwnd) && bv_run_mode() == BVMODE_RUN;
            RECT tr = r;
            SetBkMode(mem, TRANSPARENT);
            BVDRAW3DTEXT(mem, g_shown, (SHORT)shown, &tr, (WORD)(k_draw | halign | valign),
                         grey ? 0 : d->style3d, grey ? RGB(128, 128, 128) : d->textColor,
                         d->effectA, d->effectB);
            SetBkMode(mem, OPAQUE);
        }
        if (sb > sa && d->hasFocus) {
            int lead = measure(mem, g_shown, (int)(sa - first));
            int width = measure(mem, g_shown + (sa - first), (int)(sb - sa));
            int left = d->hAlign == 1   ? r.right - whole + lead
                       : d->hAlign == 2 ? r.left + (dw - whole) / 2 + lead
                                        : r.left + lead;
            RECT sr{left, r.top, left + width, r.bottom};
            COLORREF bk = SetBkColor(mem, GetSysColor(COLOR_HIGHLIGHT));
            COLORREF fg = SetTextColor(mem, GetSysColor(COLOR_HIGHLIGHTTEXT));
            DrawText(mem, g_shown + (sa - first), (int)(sb - sa), &sr, k_draw | valign);
            SetTextColor(mem, fg);
            SetBkColor(mem, bk);
        }
        RestoreDC(mem, -1);
        SetBkMode(mem, old_mode);
        SelectObject(mem, old_font);
        SetBkColor(mem, old_bk);
    }
    if (d->caretShown) {
        HideCaret(hwnd);
        d->caretShown = 0;
    }
    BitBlt(hdc, 0, 0, client.right + 1, client.bottom + 1, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old_off);
    DeleteDC(mem);
    DeleteObject(off);
    if (show_caret) {
        ShowCaret(hwnd);
        d->caretShown = 1;
    }
}
