// The section tab strip, class "KVXSECLIST89": a row of slanted tabs, one a section, with arrow
// buttons that scroll the row (two, or four once the tabs are 1,000 pixels wide), the current tab
// in bold on white, clicks that choose a tab (told to the parent by WM_COMMAND) and a held arrow
// that scrolls ever faster.
#include <cstring>
#include "vw_private.h"

namespace {

#define VW_TABMAX 1023  // tabs a strip holds at most
#define VW_TABSTEP 10   // slots the tab array grows by
#define VW_ARROWS4 1000 // tabs this wide in all get four arrow buttons
#define VW_STEPFIRST 5  // pixels an arrow scrolls at once
#define VW_STEPMAX 200  // the step grows by 13/10 while below this
#define VW_REPEAT 100   // ms between the steps of a held arrow
#define VW_TABTIMER 1

// The strip data of a window, locked; null for none.
VWTABSTRIP* vw_strip(HWND wnd, HGLOBAL* mem) {
    *mem = GetWindowWord(wnd, 0);
    return *mem ? (VWTABSTRIP*)GlobalLock(*mem) : nullptr;
}

// The three brushes from the current system colours.
void vw_tab_brushes(VWTABSTRIP* ts) {
    HBRUSH* b[] = {&ts->face, &ts->shadow, &ts->light};
    for (HBRUSH* p : b)
        if (*p) DeleteObject(*p);
    ts->face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    ts->shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    ts->light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
}

// The client width of the strip.
LONG vw_tab_width(VWTABSTRIP* ts) {
    RECT rc;
    GetClientRect(ts->wnd, &rc);
    return rc.right;
}

// The arrow buttons and the most the row can scroll, from the tabs' widths and the strip's.
void vw_tab_arrows(VWTABSTRIP* ts) {
    ts->mode = ts->total >= VW_ARROWS4 ? 2 : 1;
    ts->arrow_w = (WORD)(ts->mode == 2 ? 4 * ts->b - 3 : 2 * ts->b - 1);
    LONG room = vw_tab_width(ts) - ts->arrow_w;
    ts->max_scroll = ts->total > room ? ts->total - room : 0;
    if (ts->scroll > ts->max_scroll) ts->scroll = ts->max_scroll;
    if (ts->scroll < 0) ts->scroll = 0;
    ts->can_left = ts->scroll > 0;
    ts->can_right = ts->scroll < ts->max_scroll;
}

// The rectangle of the row of tabs, right of the arrow area.
RECT vw_tab_row(VWTABSTRIP* ts) {
    RECT rc;
    GetClientRect(ts->wnd, &rc);
    rc.left = ts->arrow_w;
    return rc;
}

// Paints a tab again: its body and both slants.
void vw_tab_invalidate(VWTABSTRIP* ts, WORD i) {
    if (i >= ts->count) return;
    RECT row = vw_tab_row(ts);
    LONG x = ts->arrow_w - ts->scroll + (LONG)ts->tabs[i].left;
    RECT r = {(int)x, 0, (int)(x + 2 * ts->slant + ts->tabs[i].width + 1), row.bottom};
    if (r.left < row.left) r.left = row.left;
    if (r.right > r.left) InvalidateRect(ts->wnd, &r, TRUE);
}

// Paints the arrow area again.
void vw_tab_invalidate_arrows(VWTABSTRIP* ts) {
    RECT r = {0, 0, ts->arrow_w, ts->b};
    InvalidateRect(ts->wnd, &r, TRUE);
}

// Scrolls the row to an offset, moving the row's pixels when the distance is less than the
// strip; the arrows of a side that can no longer (or can again) scroll are painted again.
void vw_tab_scroll_to(VWTABSTRIP* ts, LONG off) {
    if (off > ts->max_scroll) off = ts->max_scroll;
    if (off < 0) off = 0;
    LONG d = off - ts->scroll;
    if (!d) return;
    ts->scroll = off;
    RECT row = vw_tab_row(ts);
    if ((d < 0 ? -d : d) >= vw_tab_width(ts))
        InvalidateRect(ts->wnd, &row, TRUE);
    else
        ScrollWindow(ts->wnd, (int)-d, 0, &row, &row);
    BOOL left = off > 0, right = off < ts->max_scroll;
    if (left != ts->can_left || right != ts->can_right) {
        ts->can_left = left;
        ts->can_right = right;
        vw_tab_invalidate_arrows(ts);
    }
}

// Scrolls the current tab into view: its left edge when it lies left of the row, its right edge
// (with half a slant for the last tab, a whole one otherwise) when that lies right of it.
void vw_tab_show_current(VWTABSTRIP* ts) {
    if (ts->current >= ts->count) return;
    const VWTABSLOT& t = ts->tabs[ts->current];
    LONG room = vw_tab_width(ts) - ts->arrow_w;
    LONG extra = ts->current + 1 == ts->count ? ts->slant / 2 : ts->slant;
    if ((LONG)t.left < ts->scroll)
        vw_tab_scroll_to(ts, t.left);
    else if ((LONG)t.right + extra > ts->scroll + room)
        vw_tab_scroll_to(ts, (LONG)t.right + extra - room);
}

// Makes a tab the current one, painting both tabs again and bringing it into view.
void vw_tab_choose(VWTABSTRIP* ts, WORD i) {
    WORD old = ts->current;
    ts->current = i;
    vw_tab_invalidate(ts, old);
    vw_tab_invalidate(ts, i);
    vw_tab_show_current(ts);
}

// The width of a name in the bold font, + 4.
DWORD vw_tab_measure(VWTABSTRIP* ts, LPCSTR name) {
    HDC dc = GetDC(ts->wnd);
    HGDIOBJ old = SelectObject(dc, ts->bold);
    DWORD w = LOWORD(GetTextExtent(dc, name, lstrlen(name))) + 4;
    SelectObject(dc, old);
    ReleaseDC(ts->wnd, dc);
    return w;
}

// VWTM_ADDTAB: a tab after the last with the record's name (47 characters at most) and value;
// none beyond the 1,023rd or when the array cannot grow.
void vw_tab_add(VWTABSTRIP* ts, LPCBYTE rec) {
    if (!rec || ts->count >= VW_TABMAX) return;
    if (ts->count >= ts->cap) {
        DWORD cap = (DWORD)ts->cap + VW_TABSTEP, bytes = cap * sizeof(VWTABSLOT);
        if (ts->tabs_mem) GlobalUnlock(ts->tabs_mem);
        HGLOBAL h = ts->tabs_mem ? GlobalReAlloc(ts->tabs_mem, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                 : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        if (h) {
            ts->tabs_mem = h;
            ts->cap = (WORD)cap;
        }
        ts->tabs = ts->tabs_mem ? (VWTABSLOT*)GlobalLock(ts->tabs_mem) : nullptr;
        if (!h || !ts->tabs) return;
    }
    VWTABSLOT& t = ts->tabs[ts->count];
    memset(&t, 0, sizeof t);
    DWORD n = 0;
    while (n < VW_TABNAME && n < 64 && rec[n]) ++n;
    memcpy(t.name, rec, n);
    t.value = kv_get32(rec + 64);
    t.width = vw_tab_measure(ts, t.name);
    t.left = (DWORD)(ts->total > 0 ? ts->total - ts->slant : 0);
    t.right = t.left + ts->slant + t.width;
    ts->total = (LONG)t.right + ts->slant;
    ++ts->count;
    WORD mode = ts->mode;
    vw_tab_arrows(ts);
    if (mode != ts->mode)
        InvalidateRect(ts->wnd, nullptr, TRUE);
    else
        vw_tab_invalidate(ts, (WORD)(ts->count - 1));
}

// The arrow kind of a button in the present mode.
int vw_tab_arrow_of(VWTABSTRIP* ts, int button) {
    if (ts->mode == 2) return button;
    return button == 0 ? VWA_PREV : VWA_NEXT;
}

// Draws a triangle of four columns 1, 3, 5 and 7 pixels high about a centre, pointing left or
// right, and for the first and last buttons a bar beside it.
void vw_tab_glyph(HDC dc, int cx, int cy, int kind, COLORREF c) {
    HBRUSH br = CreateSolidBrush(c);
    BOOL left = kind == VWA_FIRST || kind == VWA_PREV;
    int x0 = cx - 2;
    for (int k = 0; k < 4; ++k) {
        int hh = left ? k : 3 - k;
        RECT r = {x0 + k, cy - hh, x0 + k + 1, cy + hh + 1};
        FillRect(dc, &r, br);
    }
    if (kind == VWA_FIRST || kind == VWA_LAST) {
        int bx = kind == VWA_FIRST ? x0 - 2 : x0 + 5;
        RECT r = {bx, cy - 3, bx + 1, cy + 4};
        FillRect(dc, &r, br);
    }
    DeleteObject(br);
}

// Draws an arrow button: a black frame filled with the button face, highlight lines at its top
// and left, shadow lines at its bottom and right unless it is pressed (then the arrow moves one
// pixel right and down); the arrow black, or grey when its side cannot scroll.
void vw_tab_button(VWTABSTRIP* ts, HDC dc, int button) {
    int b = ts->b, x = button * (b - 1);
    int kind = vw_tab_arrow_of(ts, button);
    BOOL pressed = ts->drawn_pressed && ts->pressed == kind;
    RECT r = {x, 0, x + b, b};
    FillRect(dc, &r, ts->face);
    FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT top = {x + 1, 1, x + b - 1, 2}, left = {x + 1, 1, x + 2, b - 1};
    FillRect(dc, &top, ts->light);
    FillRect(dc, &left, ts->light);
    if (!pressed) {
        RECT bot = {x + 1, b - 2, x + b - 1, b - 1}, right = {x + b - 2, 1, x + b - 1, b - 1};
        FillRect(dc, &bot, ts->shadow);
        FillRect(dc, &right, ts->shadow);
    }
    BOOL able = (kind == VWA_FIRST || kind == VWA_PREV) ? ts->can_left : ts->can_right;
    COLORREF c = able ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW);
    int shift = pressed ? 1 : 0;
    vw_tab_glyph(dc, x + b / 2 + shift, b / 2 + shift, kind, c);
}

// Draws one tab from its left edge: the slants as black staircases of 2-pixel steps with the tab
// filled between them (white for the current tab, button face else), its top line (button face
// for the current tab, black else), a black bottom line with a shadow line above, and its name
// centred, bold on white for the current tab.
void vw_tab_draw(VWTABSTRIP* ts, HDC dc, WORD i, int x0) {
    const VWTABSLOT& t = ts->tabs[i];
    BOOL cur = i == ts->current;
    int h = ts->h, s = ts->slant, body = x0 + s, end = body + (int)t.width;
    HBRUSH fill = cur ? (HBRUSH)GetStockObject(WHITE_BRUSH) : ts->face;
    for (int y = 0; y < h; ++y) {
        int l = x0 + (h - 1 - y) / 2, r = end + y / 2;
        RECT row = {l + 1, y, r, y + 1};
        FillRect(dc, &row, fill);
        SetPixel(dc, l, y, RGB(0, 0, 0));
        SetPixel(dc, r, y, RGB(0, 0, 0));
    }
    RECT top = {body, 0, end, 1};
    FillRect(dc, &top, cur ? ts->face : (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT line = {x0, h - 1, end + s + 1, h};
    FillRect(dc, &line, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT shade = {body, h - 2, end, h - 1};
    FillRect(dc, &shade, ts->shadow);
    HGDIOBJ old = SelectObject(dc, cur ? ts->bold : ts->normal);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, cur ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    int len = lstrlen(t.name);
    int tw = LOWORD(GetTextExtent(dc, t.name, len));
    RECT clip = {body, 1, end, h - 2};
    int ty = (h - ts->ascent - 2) / 2;
    ExtTextOut(dc, body + ((int)t.width - tw) / 2, ty, ETO_CLIPPED, &clip, t.name, (UINT)len,
               nullptr);
    SelectObject(dc, old);
}

// Paints the strip: the arrow buttons, the tabs clipped to the row (the current one last, on top)
// and a black line along the top right of the last tab.
void vw_tab_paint(VWTABSTRIP* ts) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(ts->wnd, &ps);
    RECT rc;
    GetClientRect(ts->wnd, &rc);
    int buttons = ts->mode == 2 ? 4 : 2;
    for (int i = 0; i < buttons; ++i) vw_tab_button(ts, dc, i);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, ts->arrow_w, 0, rc.right, rc.bottom);
    int x = (int)(ts->arrow_w - ts->scroll);
    for (WORD i = 0; i < ts->count; ++i)
        if (i != ts->current) vw_tab_draw(ts, dc, i, x + (int)ts->tabs[i].left);
    if (ts->current < ts->count)
        vw_tab_draw(ts, dc, ts->current, x + (int)ts->tabs[ts->current].left);
    RECT rest = {x + (int)ts->total, 0, rc.right, 1};
    if (rest.right > rest.left) FillRect(dc, &rest, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RestoreDC(dc, saved);
    EndPaint(ts->wnd, &ps);
}

// A press of the left button: on an arrow button it is drawn pressed and the mouse captured (the
// previous and next buttons scroll 5 pixels at once and repeat); on a tab other than the current
// one that tab is chosen and the parent told.
void vw_tab_press(VWTABSTRIP* ts, int x, int y) {
    if (x < ts->arrow_w && y < ts->b) {
        int button = x / ts->b;
        if (button >= (ts->mode == 2 ? 4 : 2)) return;
        ts->pressed = (SHORT)vw_tab_arrow_of(ts, button);
        ts->drawn_pressed = TRUE;
        vw_tab_invalidate_arrows(ts);
        SetCapture(ts->wnd);
        if (ts->pressed == VWA_PREV || ts->pressed == VWA_NEXT) {
            ts->step = VW_STEPFIRST;
            vw_tab_scroll_to(ts, ts->scroll + (ts->pressed == VWA_NEXT ? ts->step : -ts->step));
            SetTimer(ts->wnd, VW_TABTIMER, VW_REPEAT, nullptr);
        }
        return;
    }
    LONG rx = x + ts->scroll - ts->arrow_w;
    for (WORD i = 0; i < ts->count; ++i) {
        const VWTABSLOT& t = ts->tabs[i];
        if (rx < (LONG)t.left || rx >= (LONG)(t.left + ts->slant + t.width)) continue;
        if (i == ts->current) return;
        vw_tab_choose(ts, i);
        SendMessage(ts->parent, WM_COMMAND, (WPARAM)GetWindowWord(ts->wnd, GWW_ID),
                    MAKELONG(ts->wnd, 1));
        return;
    }
}

// The release of the left button ends an arrow press: first and last scroll to the row's ends.
void vw_tab_release(VWTABSTRIP* ts) {
    if (ts->pressed < 0) return;
    if (ts->pressed == VWA_FIRST) vw_tab_scroll_to(ts, 0);
    if (ts->pressed == VWA_LAST) vw_tab_scroll_to(ts, ts->max_scroll);
    KillTimer(ts->wnd, VW_TABTIMER);
    ts->pressed = -1;
    ts->drawn_pressed = FALSE;
    vw_tab_invalidate_arrows(ts);
    ReleaseCapture();
}

// Makes the strip data, fonts and brushes of a new strip; FALSE when the data cannot be had.
BOOL vw_tab_create(HWND wnd, const CREATESTRUCT* cs) {
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(VWTABSTRIP));
    VWTABSTRIP* ts = mem ? (VWTABSTRIP*)GlobalLock(mem) : nullptr;
    if (!ts) return FALSE;
    ts->self = mem;
    ts->wnd = wnd;
    ts->parent = cs ? cs->hwndParent : GetParent(wnd);
    ts->pressed = -1;
    HDC dc = GetDC(wnd);
    int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ts->normal = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "MS Sans Serif");
    ts->bold = CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, ts->bold);
    TEXTMETRIC tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(wnd, dc);
    ts->text_h = (WORD)tm.tmHeight;
    ts->ascent = (WORD)tm.tmAscent;
    int bar = GetSystemMetrics(SM_CYHSCROLL);
    int h = tm.tmHeight + (bar >= tm.tmHeight + 3 ? 2 : 0);
    if (h & 1) ++h;
    ts->h = (WORD)h;
    ts->slant = (WORD)(h / 2);
    ts->b = (WORD)(bar > h ? bar : h);
    vw_tab_brushes(ts);
    vw_tab_arrows(ts);
    SetWindowWord(wnd, 0, mem);
    return TRUE;
}

// Frees the strip data and what it holds.
void vw_tab_destroy(HWND wnd) {
    HGLOBAL mem;
    VWTABSTRIP* ts = vw_strip(wnd, &mem);
    if (!ts) return;
    KillTimer(wnd, VW_TABTIMER);
    HGDIOBJ objs[] = {ts->normal, ts->bold, ts->face, ts->shadow, ts->light};
    for (HGDIOBJ o : objs)
        if (o) DeleteObject(o);
    if (ts->tabs_mem) {
        GlobalUnlock(ts->tabs_mem);
        GlobalFree(ts->tabs_mem);
    }
    SetWindowWord(wnd, 0, 0);
    GlobalUnlock(mem);
    GlobalFree(mem);
}

} // namespace

// The strip's window procedure (export 12).
W16EXPORT LRESULT TABWNDPROC(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        if (!vw_tab_create(wnd, (const CREATESTRUCT*)lp)) return 0;
        return DefWindowProc(wnd, msg, wp, lp);
    }
    if (msg == WM_DESTROY) {
        vw_tab_destroy(wnd);
        return DefWindowProc(wnd, msg, wp, lp);
    }
    HGLOBAL mem;
    VWTABSTRIP* ts = vw_strip(wnd, &mem);
    if (!ts) return DefWindowProc(wnd, msg, wp, lp);
    LRESULT r = 0;
    switch (msg) {
    case VWTM_ADDTAB: vw_tab_add(ts, (LPCBYTE)lp); break;
    case VWTM_GETHEIGHT: r = ts->b; break;
    case VWTM_GETCURRENT:
        r = ts->current < ts->count ? (LRESULT)ts->tabs[ts->current].value : 0;
        break;
    case VWTM_SELECT:
        for (WORD i = 0; i < ts->count; ++i)
            if (ts->tabs[i].value == (DWORD)lp) {
                if (i != ts->current) vw_tab_choose(ts, i);
                break;
            }
        break;
    case WM_LBUTTONDOWN: vw_tab_press(ts, (SHORT)LOWORD(lp), (SHORT)HIWORD(lp)); break;
    case WM_LBUTTONUP: vw_tab_release(ts); break;
    case WM_TIMER:
        if (ts->pressed == VWA_PREV || ts->pressed == VWA_NEXT) {
            if (ts->step < VW_STEPMAX) ts->step = ts->step * 13 / 10;
            vw_tab_scroll_to(ts, ts->scroll + (ts->pressed == VWA_NEXT ? ts->step : -ts->step));
        }
        break;
    case WM_HSCROLL: vw_tab_scroll_to(ts, 0); break;
    case WM_SIZE: {
        WORD mode = ts->mode;
        LONG scroll = ts->scroll;
        vw_tab_arrows(ts);
        if (mode != ts->mode || scroll != ts->scroll) InvalidateRect(wnd, nullptr, TRUE);
        break;
    }
    case WM_PAINT: vw_tab_paint(ts); break;
    case WM_SYSCOLORCHANGE:
        vw_tab_brushes(ts);
        InvalidateRect(wnd, nullptr, TRUE);
        break;
    default: GlobalUnlock(mem); return DefWindowProc(wnd, msg, wp, lp);
    }
    GlobalUnlock(mem);
    return r;
}

// Registers the strip's class: no class style, the strip data's handle in its window word, the
// arrow cursor and the button face behind it.
ATOM vw_tab_register(HINSTANCE module, LPCSTR name) {
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = TABWNDPROC;
    wc.cbWndExtra = 4;
    wc.hInstance = module;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return RegisterClass(&wc);
}
