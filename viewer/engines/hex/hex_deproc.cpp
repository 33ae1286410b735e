// The hex engine's procedure: opening and closing a display, sizing, painting the dump lines
// with the fixed font, scrolling and keys, and the scroll state it reports to the view window.
#include <cstring>
#include "hex_private.h"

namespace {

// The vertical thumb position, 0 to 1000, of the top line: a fixed scale, so files of any number
// of lines fit the 16-bit range of a scroll bar.
LPARAM hex_vpos(LPHEXDISPLAY hx) {
    return hx->max_top ? (LPARAM)((unsigned long long)hx->top * HEX_VSCALE / hx->max_top) : 0;
}

// Size: visible lines and columns, the highest top line and offset, and the bars.
void hex_size(LPHEXDISPLAY hx, int w, int h) {
    hx->client_w = (WORD)w;
    hx->client_h = (WORD)h;
    DWORD visible = hx->line_h ? (DWORD)h / hx->line_h : 0;
    hx->max_top = hx->lines + 1 > visible ? hx->lines - visible + 1 : 0;
    if (hx->top > hx->max_top) hx->top = hx->max_top;
    if (hx->max_top > 0) {
        de_set_scroll(&hx->hdr, TRUE, DESCROLL_ENABLE, DESCROLL_ON);
        de_set_scroll(&hx->hdr, TRUE, DESCROLL_POS, hex_vpos(hx));
    } else {
        de_set_scroll(&hx->hdr, TRUE, DESCROLL_ENABLE, DESCROLL_OFF);
    }
    int cols = hx->char_w ? w / hx->char_w : 0;
    hx->max_hoff = (WORD)(HEX_COLUMNS - cols > 0 ? HEX_COLUMNS - cols : 0);
    if (hx->hoff > hx->max_hoff) hx->hoff = hx->max_hoff;
    if (hx->max_hoff > 0) {
        de_set_scroll(&hx->hdr, FALSE, DESCROLL_ENABLE, DESCROLL_ON);
        de_set_scroll(&hx->hdr, FALSE, DESCROLL_RANGE, MAKELONG(0, hx->max_hoff));
        de_set_scroll(&hx->hdr, FALSE, DESCROLL_POS, hx->hoff);
    } else {
        de_set_scroll(&hx->hdr, FALSE, DESCROLL_ENABLE, DESCROLL_OFF);
    }
}

// Open: the file measured and its first page read, the fixed font's metrics, the bars.
void hex_open(LPHEXDISPLAY hx) {
    hex_open_file(hx);
    HDC dc = GetDC(hx->hdr.display);
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRIC tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hx->hdr.display, dc);
    hx->char_w = (WORD)(tm.tmAveCharWidth ? tm.tmAveCharWidth : 1);
    hx->line_h =
        (WORD)(tm.tmHeight + tm.tmExternalLeading ? tm.tmHeight + tm.tmExternalLeading : 1);
    de_set_scroll(&hx->hdr, FALSE, DESCROLL_POS, 0);
    de_set_scroll(&hx->hdr, FALSE, DESCROLL_ENABLE, DESCROLL_ON);
    de_set_scroll(&hx->hdr, TRUE, DESCROLL_POS, 0);
    de_set_scroll(&hx->hdr, TRUE, DESCROLL_ENABLE, DESCROLL_ON);
    de_set_scroll(&hx->hdr, TRUE, DESCROLL_RANGE, MAKELONG(0, HEX_VSCALE));
    RECT rc;
    GetClientRect(hx->hdr.display, &rc);
    hex_size(hx, rc.right, rc.bottom);
}

// Paint: the lines that meet the paint rectangle, in the OEM fixed font on a transparent
// background. Without a page buffer nothing can be read, and nothing is drawn.
void hex_paint(LPHEXDISPLAY hx, const RECT* rc) {
    HDC dc = hx->hdr.draw ? hx->hdr.draw->out_dc : 0;
    if (!dc || !rc || !hx->line_h) return;
    long long first = (long long)hx->top + rc->top / hx->line_h - 1;
    if (first < 0) first = 0;
    long long last = (long long)hx->top + rc->bottom / hx->line_h + 1;
    if (last > hx->lines) last = hx->lines;
    LPBYTE buf = hex_lock_page(hx);
    if (!buf) return;
    HGDIOBJ old = SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
    int mode = SetBkMode(dc, TRANSPARENT);
    for (long long line = first; line < last; ++line) {
        int n = 0;
        const BYTE* bytes = hex_line_bytes(hx, buf, (DWORD)line, &n);
        if (!bytes) break;
        char text[HEX_LINE_MAX];
        int len = hex_format_line((DWORD)line * HEX_BYTES_PER_LINE, bytes, n, text);
        TextOut(dc, -(hx->hoff * hx->char_w), (int)(line - hx->top) * hx->line_h, text, len);
    }
    SetBkMode(dc, mode);
    SelectObject(dc, old);
    hex_unlock_page(hx);
}

// Vertical scroll by a code: lines, pages or the thumb position (0 to 1000).
void hex_vscroll(LPHEXDISPLAY hx, WORD code, WORD pos) {
    long long page = hx->line_h ? hx->client_h / hx->line_h : 1;
    if (page == 0) page = 1;
    long long top = hx->top, want;
    switch (code) {
    case DESB_LINEUP: want = top - 1; break;
    case DESB_LINEDOWN: want = top + 1; break;
    case DESB_PAGEUP: want = top - page; break;
    case DESB_PAGEDOWN: want = top + page; break;
    case DESB_THUMBPOSITION: want = (long long)hx->max_top * pos / HEX_VSCALE; break;
    default: return;
    }
    if (want < 0) want = 0;
    if (want > hx->max_top) want = hx->max_top;
    long long move = want - top;
    if (move == 0) return;
    hx->top = (DWORD)want;
    long long dy = -move * hx->line_h;
    if (dy > 32000 || dy < -32000)
        InvalidateRect(hx->hdr.display, nullptr, TRUE);
    else
        ScrollWindow(hx->hdr.display, 0, (int)dy, nullptr, nullptr);
    de_set_scroll(&hx->hdr, TRUE, DESCROLL_POS, hex_vpos(hx));
}

// Horizontal scroll by a code: columns, sixteen columns or the position.
void hex_hscroll(LPHEXDISPLAY hx, WORD code, WORD pos) {
    int off = hx->hoff, want;
    switch (code) {
    case DESB_LINEUP: want = off - 1; break;
    case DESB_LINEDOWN: want = off + 1; break;
    case DESB_PAGEUP: want = off - 16; break;
    case DESB_PAGEDOWN: want = off + 16; break;
    case DESB_THUMBPOSITION: want = pos; break;
    default: return;
    }
    if (want < 0) want = 0;
    if (want > hx->max_hoff) want = hx->max_hoff;
    if (want == off) return;
    hx->hoff = (WORD)want;
    ScrollWindow(hx->hdr.display, (off - want) * hx->char_w, 0, nullptr, nullptr);
    de_set_scroll(&hx->hdr, FALSE, DESCROLL_POS, hx->hoff);
}

// Keys: pages, lines, columns, Home to the start and End to the last lines.
void hex_key(LPHEXDISPLAY hx, WORD key) {
    switch (key) {
    case VK_PRIOR: hex_vscroll(hx, DESB_PAGEUP, 0); break;
    case VK_NEXT: hex_vscroll(hx, DESB_PAGEDOWN, 0); break;
    case VK_UP: hex_vscroll(hx, DESB_LINEUP, 0); break;
    case VK_DOWN: hex_vscroll(hx, DESB_LINEDOWN, 0); break;
    case VK_LEFT: hex_hscroll(hx, DESB_LINEUP, 0); break;
    case VK_RIGHT: hex_hscroll(hx, DESB_LINEDOWN, 0); break;
    case VK_HOME:
        hex_hscroll(hx, DESB_THUMBPOSITION, 0);
        hex_vscroll(hx, DESB_THUMBPOSITION, 0);
        break;
    case VK_END:
        hex_hscroll(hx, DESB_THUMBPOSITION, 0);
        hex_vscroll(hx, DESB_THUMBPOSITION, HEX_VSCALE);
        break;
    default: break;
    }
}

} // namespace

// The engine's procedure: the display messages of a hex view.
LONG_PTR hex_deproc(WORD msg, WORD wp, LPARAM lp, LPVOID block) {
    LPHEXDISPLAY hx = (LPHEXDISPLAY)block;
    switch (msg) {
    case DEM_OPENDISPLAY: hex_open(hx); return 0;
    case DEM_CLOSEDISPLAY:
    case DEM_CLOSEAFTERERROR: hex_free_page(hx); return 0;
    case DEM_PAINT: hex_paint(hx, (const RECT*)lp); return 0;
    case DEM_SIZE: {
        const RECT* rc = (const RECT*)lp;
        if (rc) hex_size(hx, rc->right - rc->left, rc->bottom - rc->top);
        InvalidateRect(hx->hdr.display, nullptr, TRUE);
        return 0;
    }
    case WM_KEYDOWN: hex_key(hx, wp); return 0;
    case WM_VSCROLL: hex_vscroll(hx, wp, LOWORD(lp)); return 0;
    case WM_HSCROLL: hex_hscroll(hx, wp, LOWORD(lp)); return 0;
    default: return de_default(&hx->hdr, msg, wp, lp);
    }
}
