// Grid painting: the corner box, the column headings and row numbers, the dotted gridlines, the
// cells with their texts placed by alignment (left-aligned text running on into empty
// neighbours, numbers too wide filled with "#"), the grey space beyond the grid, and last the
// selection highlight; and the same drawing of any area of the whole grid into a DC.
#include "ss_private.h"

namespace {

// Cells looked at beside the painted area for text that runs on into it.
constexpr DWORD k_run_on = 5;

// What one paint draws with.
struct SsPaint {
    LPDESSBLOCK b;
    HDC dc;
    DWORD r0, r1, c0, c1; // painted rows and columns
    LONG head_right;      // the heading column's right edge
};

// The font request's style of a cell's attribute bits.
WORD ss_font_style(WORD attr) {
    WORD s = 0;
    if (attr & SOCATTR_BOLD) s |= VWFONT_BOLD;
    if (attr & SOCATTR_ITALIC) s |= VWFONT_ITALIC;
    if (attr & SOCATTR_UNDERLINE) s |= VWFONT_UNDERLINE;
    return s;
}

// The width of a text in a font of the cache.
LONG ss_text_width(LPVWFONTENTRY f, LPCSTR t, WORD n) {
    LONG w = 0;
    for (WORD i = 0; f && i < n; ++i) w += f->widths[(BYTE)t[i]];
    return w;
}

// A heading cell: its raised frame and its text centred on one line.
void ss_heading_cell(HDC dc, LONG l, LONG t, LONG r, LONG bt, LPCSTR text, int n) {
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, (int)l, (int)t, (int)r, (int)bt);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, (int)l + 1, (int)bt - 2);
    LineTo(dc, (int)l + 1, (int)t + 1);
    LineTo(dc, (int)r - 1, (int)t + 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    if (!text) return;
    SetBkMode(dc, TRANSPARENT);
    RECT rc = {(int)l + 1, (int)t + 1, (int)r, (int)bt};
    DrawText(dc, text, n, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The headings: the corner box, then the column headings and row numbers that are painted.
void ss_headings(SsPaint& p, const RECT* rc) {
    LPDESSBLOCK b = p.b;
    DESSSTATE* st = &b->st;
    LONG cl = st->client.left, ct = st->client.top;
    LONG hh = ct + st->head_height;
    ss_heading_cell(p.dc, cl - 1, ct - 1, cl + st->head_width, hh, nullptr, 0);
    VWFONTREQ req;
    LPVWFONTENTRY f = ss_display_font(b, VWFONT_BOLD, &req);
    HFONT old = f && b->hdr.select_font ? b->hdr.select_font(&b->hdr, f) : 0;
    char text[SS_TEXTMAX];
    if (rc->top < hh) {
        for (DWORD c = p.c0; c <= p.c1; ++c) {
            LONG l = ss_col_left(b, c), r = ss_col_left(b, c + 1);
            int n = ss_column_name(b, c, text, sizeof text);
            ss_heading_cell(p.dc, l - 1, ct - 1, r, hh, text, n);
        }
    }
    if (rc->left < p.head_right) {
        for (DWORD r = p.r0; r <= p.r1; ++r) {
            LONG t = ss_row_top(b, r);
            int n = wsprintf(text, "%lu", (unsigned long)r + 1);
            ss_heading_cell(p.dc, cl - 1, t - 1, cl + st->head_width, t + st->row_height, text, n);
        }
    }
    if (old) SelectObject(p.dc, old);
    if (f && b->hdr.release_font) b->hdr.release_font(&b->hdr, f);
}

// The dotted gridlines below the painted rows and right of the painted columns, started on even
// pixels so that the pattern stays continuous between paints.
void ss_gridlines(SsPaint& p) {
    DESSSTATE* st = &p.b->st;
    if (!st->grid_brush) return;
    UnrealizeObject(st->grid_brush);
    SetBrushOrg(p.dc, 0, 0);
    HGDIOBJ old = SelectObject(p.dc, st->grid_brush);
    LONG x0 = ss_col_left(p.b, p.c0) & ~1L, x1 = ss_col_left(p.b, p.c1 + 1);
    LONG y0 = ss_row_top(p.b, p.r0) & ~1L, y1 = ss_row_top(p.b, p.r1 + 1);
    for (DWORD r = p.r0; r <= p.r1; ++r)
        PatBlt(p.dc, (int)x0, (int)(ss_row_top(p.b, r + 1) - 1), (int)(x1 - x0), 1, PATCOPY);
    for (DWORD c = p.c0; c <= p.c1; ++c)
        PatBlt(p.dc, (int)(ss_col_left(p.b, c + 1) - 1), (int)y0, 1, (int)(y1 - y0), PATCOPY);
    SelectObject(p.dc, old);
}

// Draws the text of one cell in its cell, placed by its alignment.
void ss_draw_cell(SsPaint& p, DWORD row, DWORD col, const DESSCELLREF* ref) {
    LPDESSBLOCK b = p.b;
    DESSCELLTEXT t;
    ss_cell_text(b, ref, col, ss_col_chars(b, col), FALSE, &t);
    if (!t.len) {
        ss_text_done(&t);
        return;
    }
    VWFONTREQ req;
    LPVWFONTENTRY f = ss_display_font(b, ss_font_style(t.attr), &req);
    HFONT old = f && b->hdr.select_font ? b->hdr.select_font(&b->hdr, f) : 0;
    LONG l = ss_col_left(b, col), r = ss_col_left(b, col + 1);
    LONG top = ss_row_top(b, row), bottom = top + b->st.row_height - 1, y = top + 1;
    LONG cw = r - l;
    LPCSTR text = t.text;
    WORD n = t.len;
    WORD align = t.align;
    LONG tw = ss_text_width(f, text, n);
    if (tw > cw && t.kind != SSTEXT_TEXT) {
        text = "#";
        n = 1;
        align = SOCALIGN_FILL;
        tw = ss_text_width(f, text, n);
    }
    SetBkMode(p.dc, TRANSPARENT);
    SetBkColor(p.dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(p.dc, t.colour);
    RECT clip = {(int)l, (int)top, (int)(r - 1), (int)bottom};
    LONG x = l + 3;
    switch (align) {
    case SOCALIGN_RIGHT:
        x = r - tw - 3;
        clip.left = (int)(x < l ? x : l);
        break;
    case SOCALIGN_CENTER: {
        x = l + cw / 2 - tw / 2;
        clip.left = (int)(x - 1 < l ? x - 1 : l);
        LONG right = l + cw / 2 + tw / 2 + 1;
        if (right > clip.right) clip.right = (int)right;
        break;
    }
    case SOCALIGN_FILL: break;
    default:
        if (x + tw > clip.right) clip.right = (int)(x + tw);
        break;
    }
    if (clip.left < p.head_right) clip.left = (int)p.head_right;
    if (align == SOCALIGN_FILL) {
        if (tw > 0)
            for (LONG at = l; at < r - 1; at += tw)
                ExtTextOut(p.dc, (int)at, (int)y, ETO_CLIPPED | (at == l ? ETO_OPAQUE : 0), &clip,
                           text, n, nullptr);
    } else {
        ExtTextOut(p.dc, (int)x, (int)y, ETO_CLIPPED | ETO_OPAQUE, &clip, text, n, nullptr);
    }
    if (old) SelectObject(p.dc, old);
    if (f && b->hdr.release_font) b->hdr.release_font(&b->hdr, f);
    ss_text_done(&t);
}

// Whether a cell holds a text record: the one whose text may run on into its neighbours.
bool ss_is_text(LPDESSBLOCK b, const DESSCELLREF* ref) {
    if (!ref->found || b->st.section_type != SOSECT_SPREADSHEET) return false;
    const BYTE* c = (const BYTE*)GlobalLock(ref->chunk);
    bool text = c && kv_get16(c + ref->record) == CHCELL_TEXT;
    if (c) GlobalUnlock(ref->chunk);
    return text;
}

// The nearest filled cell within reach beside an empty one, drawn when it is a text cell, so
// that its text running on into the painted area is there.
void ss_run_on(SsPaint& p, DWORD row, DWORD col, int step) {
    for (DWORD i = 1; i <= k_run_on; ++i) {
        if (step < 0 && col < i) return;
        DWORD c = step < 0 ? col - i : col + i;
        if (c > p.b->st.last_col) return;
        DESSCELLREF ref;
        if (!ss_cell_ref(p.b, row, c, &ref)) continue;
        if (ss_is_text(p.b, &ref)) ss_draw_cell(p, row, c, &ref);
        return;
    }
}

// The cells of the painted rows and columns, row after row (column after column when the cells
// run so), with the text that runs on from beside the painted area.
void ss_cells(SsPaint& p) {
    LPDESSBLOCK b = p.b;
    bool colmajor = (b->st.state_flags & SSS_COLMAJOR) != 0;
    bool runs = b->st.section_type == SOSECT_SPREADSHEET;
    DWORD outer0 = colmajor ? p.c0 : p.r0, outer1 = colmajor ? p.c1 : p.r1;
    DWORD inner0 = colmajor ? p.r0 : p.c0, inner1 = colmajor ? p.r1 : p.c1;
    for (DWORD o = outer0; o <= outer1; ++o) {
        for (DWORD i = inner0; i <= inner1; ++i) {
            DWORD row = colmajor ? i : o, col = colmajor ? o : i;
            DESSCELLREF ref;
            bool filled = ss_cell_ref(b, row, col, &ref);
            if (filled) {
                ss_draw_cell(p, row, col, &ref);
            } else if (runs && !colmajor) {
                if (col == p.c0) ss_run_on(p, row, col, -1);
                if (col == p.c1) ss_run_on(p, row, col, 1);
            }
        }
    }
}

} // namespace

// The grid brush: an 8 x 8 pattern of alternate pixels.
HBRUSH ss_grid_brush(void) {
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    BITMAP bm = {0, 8, 8, 2, 1, 1, (LPVOID)rows};
    HBITMAP h = CreateBitmapIndirect(&bm);
    if (!h) return 0;
    LOGBRUSH lb = {BS_PATTERN, 0, (int)h};
    HBRUSH br = CreateBrushIndirect(&lb);
    DeleteObject(h);
    return br;
}

// Paints the part of the grid inside a rectangle of the client area.
void ss_paint_area(LPDESSBLOCK b, const RECT* rect, BOOL highlight) {
    DESSSTATE* st = &b->st;
    if (!(st->state_flags & SSS_OPEN) || !b->hdr.draw || !b->hdr.draw->out_dc) return;
    if (st->section_type != SOSECT_SPREADSHEET && st->section_type != SOSECT_DATABASE) return;
    SsPaint p = {b, b->hdr.draw->out_dc, 0, 0, 0, 0, st->client.left + st->head_width};
    RECT rc = *rect;
    if (rc.left < p.head_right) rc.left = (int)p.head_right;
    if (rc.right <= rc.left) rc.right = rc.left + 1;
    ss_hit(b, rc.left, rc.top, &p.r0, &p.c0);
    ss_hit(b, rc.right - 1, rc.bottom - 1, &p.r1, &p.c1);
    if (p.r1 < p.r0) p.r1 = p.r0;
    if (p.c1 < p.c0) p.c1 = p.c0;
    LONG grid_bottom = ss_row_top(b, st->last_row + 1);
    LONG grid_right = ss_col_left(b, st->last_col + 1);
    HGDIOBJ gray = GetStockObject(GRAY_BRUSH);
    HGDIOBJ old_brush = SelectObject(p.dc, gray);
    if (p.r1 == st->last_row && grid_bottom < st->client.bottom)
        PatBlt(p.dc, st->client.left, (int)grid_bottom, st->client.right - st->client.left,
               (int)(st->client.bottom - grid_bottom), PATCOPY);
    if (p.c1 == st->last_col && grid_right < st->client.right)
        PatBlt(p.dc, (int)grid_right, st->client.top, (int)(st->client.right - grid_right),
               st->client.bottom - st->client.top, PATCOPY);
    SelectObject(p.dc, old_brush);
    WORD grid = 1;
    WORD option = st->section_type == SOSECT_DATABASE ? VWOPT_DBGRIDLINES : VWOPT_SSGRIDLINES;
    if (b->hdr.get_option) b->hdr.get_option(&b->hdr, VWOPTID(option), 0, &grid);
    if (grid) ss_gridlines(p);
    HGDIOBJ keep_pen = SelectObject(p.dc, GetStockObject(BLACK_PEN));
    HGDIOBJ keep_brush = SelectObject(p.dc, GetStockObject(LTGRAY_BRUSH));
    ss_headings(p, rect);
    SelectObject(p.dc, keep_pen);
    SelectObject(p.dc, keep_brush);
    ss_cells(p);
    if (highlight) ss_highlight(b);
}

void ss_paint(LPDESSBLOCK b, const RECT* rc) {
    if (b->hdr.flags & DEHDR_PRINTING) return;
    ss_paint_area(b, rc, TRUE);
}

// DEM_DRAWTODC {left, bottom, right, top} in whole-grid pixels: the grid laid out from row 0 and
// column 0, the window origin moved to the area, then the view put back.
void ss_draw_to_dc(LPDESSBLOCK b, const LONG* area) {
    DESSSTATE* st = &b->st;
    if (!b->hdr.draw || !b->hdr.draw->out_dc) return;
    HDC dc = b->hdr.draw->out_dc;
    RECT keep_client = st->client;
    DWORD keep_top = st->top_row, keep_left = st->left_col;
    LONG left = area[0], bottom = area[1], right = area[2], top = area[3];
    st->top_row = st->left_col = 0;
    st->client = {0, 0, (int)(right > 0x3FFFFFFF ? 0x3FFFFFFF : right),
                  (int)(bottom > 0x3FFFFFFF ? 0x3FFFFFFF : bottom)};
    POINT old = {0, 0};
    SetWindowOrgEx(dc, (int)left, (int)top, &old);
    RECT rc = {(int)left, (int)top, (int)right, (int)bottom};
    ss_paint_area(b, &rc, FALSE);
    SetWindowOrgEx(dc, old.x, old.y, nullptr);
    st->client = keep_client;
    st->top_row = keep_top;
    st->left_col = keep_left;
}
