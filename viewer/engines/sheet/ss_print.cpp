// Printing: the selected (or all) cells laid out in bands of rows and runs of at most 50 columns
// that fit the page, with column and row headings, gridlines drawn with DRAWPATTERNRECT where the
// printer has it (else with pens), a page frame, and texts that run on into empty neighbours.
#include "ss_private.h"

namespace {

// One page being printed: the printer's DC and metrics, the print font, the page's columns.
struct SsPage {
    LPDESSBLOCK b;
    HDC dc;
    LONG res;
    LONG thick, thin, margin; // printer pixels
    LONG row_height, gap;
    LONG head_col; // width of the heading column, 0 without headings
    LONG avg;
    LONG area_left, area_top, area_right, area_bottom;
    VWFONTREQ font;
    BOOL grid, headings;
    WORD cols;                        // columns of the page
    DWORD col[SS_PAGECOLUMNS];        // their sheet columns
    LONG x[SS_PAGECOLUMNS + 1];       // their left edges, and the last one's right
    LONG run_top[SS_PAGECOLUMNS + 1]; // where the vertical line at each boundary began
    BOOL across[SS_PAGECOLUMNS + 1];  // text of this row runs across the boundary
};

// Printer pixels of a distance in twips, at least 1.
LONG ss_px(LONG res, LONG twips) {
    LONG v = res * twips / 1440;
    return v > 0 ? v : 1;
}

// The print font in a style, made for the printer; the caller releases it.
LPVWFONTENTRY ss_print_font(SsPage& p, WORD style) {
    VWFONTREQ req = p.font;
    req.style = style;
    return p.b->hdr.get_font ? p.b->hdr.get_font(&p.b->hdr, VWFONTKIND_LAYOUT, &req) : nullptr;
}

void ss_release(SsPage& p, LPVWFONTENTRY f, HFONT old) {
    if (old) SelectObject(p.dc, old);
    if (f && p.b->hdr.release_font) p.b->hdr.release_font(&p.b->hdr, f);
}

LONG ss_width(LPVWFONTENTRY f, LPCSTR t, WORD n) {
    LONG w = 0;
    for (WORD i = 0; f && i < n; ++i) w += f->widths[(BYTE)t[i]];
    return w;
}

// A rectangle of a DRAWPATTERNRECT style (0 black, 2 grey of a pattern).
void ss_pattern_rect(SsPage& p, LONG l, LONG t, LONG r, LONG bt, WORD style, WORD pattern) {
    LONG scale_num = p.b->hdr.draw ? p.b->hdr.draw->screen_res : p.res;
    if (scale_num <= 0) scale_num = p.res;
    DRAWPATRECT d = {{(int)(l * scale_num / p.res), (int)(t * scale_num / p.res)},
                     {(int)((r - l) * scale_num / p.res), (int)((bt - t) * scale_num / p.res)},
                     style,
                     pattern};
    Escape(p.dc, DRAWPATTERNRECT, sizeof d, (LPCSTR)&d, nullptr);
}

// A line of a width in twips (6 thin, 32 thick): a black pattern rectangle centred on it, or the
// thick or thin pen.
void ss_line(SsPage& p, LONG x1, LONG y1, LONG x2, LONG y2, LONG twips) {
    DESSSTATE* st = &p.b->st;
    LONG w = twips >= 32 ? p.thick : p.thin;
    if (st->pattern_rect) {
        LONG h = w / 2;
        if (x1 == x2)
            ss_pattern_rect(p, x1 - h, y1, x1 - h + w, y2, 0, 0);
        else
            ss_pattern_rect(p, x1, y1 - h, x2, y1 - h + w, 0, 0);
        return;
    }
    HPEN pen = st->print_pens[twips >= 32 ? 0 : 1];
    if (!pen) return;
    SelectObject(p.dc, pen);
    MoveTo(p.dc, (int)x1, (int)y1);
    LineTo(p.dc, (int)x2, (int)y2);
}

// A heading text centred between two x values (from the left one when it is wider), the cell
// greyed first when the printer draws pattern rectangles.
void ss_print_heading(SsPage& p, LONG x1, LONG x2, LONG y, LPCSTR text, int n) {
    if (p.b->st.pattern_rect) ss_pattern_rect(p, x1, y, x2, y + p.row_height, 2, 15);
    LPVWFONTENTRY f = ss_print_font(p, 0);
    HFONT old = f && p.b->hdr.select_font ? p.b->hdr.select_font(&p.b->hdr, f) : 0;
    LONG w = ss_width(f, text, (WORD)n);
    LONG x = w > x2 - x1 ? x1 : x1 + (x2 - x1 - w) / 2;
    SetBkMode(p.dc, TRANSPARENT);
    SetTextColor(p.dc, RGB(0, 0, 0));
    ExtTextOut(p.dc, (int)x, (int)(y + p.gap / 2), 0, nullptr, text, (UINT)n, nullptr);
    ss_release(p, f, old);
}

// Whether the page's cell at column k of a row is empty.
bool ss_page_empty(SsPage& p, DWORD row, int k) {
    if (k < 0 || k >= p.cols) return false;
    DESSCELLREF ref;
    return !ss_cell_ref(p.b, row, p.col[k], &ref);
}

// Prints one cell: its text in full (numbers too wide are not filled), placed by alignment and
// running on into empty neighbours of the page, whose boundaries it marks as run across.
void ss_print_cell(SsPage& p, DWORD row, int k, LONG y) {
    LPDESSBLOCK b = p.b;
    DESSCELLREF ref;
    if (!ss_cell_ref(b, row, p.col[k], &ref)) return;
    DESSCELLTEXT t;
    ss_cell_text(b, &ref, p.col[k], ss_col_chars(b, p.col[k]), FALSE, &t);
    if (!t.len) return ss_text_done(&t);
    WORD style = (t.attr & SOCATTR_BOLD ? VWFONT_BOLD : 0) |
                 (t.attr & SOCATTR_ITALIC ? VWFONT_ITALIC : 0) |
                 (t.attr & SOCATTR_UNDERLINE ? VWFONT_UNDERLINE : 0);
    LPVWFONTENTRY f = ss_print_font(p, style);
    HFONT old = f && b->hdr.select_font ? b->hdr.select_font(&b->hdr, f) : 0;
    LONG tw = ss_width(f, t.text, t.len);
    LONG cx = p.x[k], nx = p.x[k + 1], half = p.margin / 2;
    LONG width = nx - cx - p.margin;
    LONG x = cx + half;
    if (t.align == SOCALIGN_RIGHT) x = nx - half - tw;
    if (t.align == SOCALIGN_CENTER) x = cx + half + (width - half - tw) / 2;
    RECT clip = {(int)cx, (int)y, (int)nx, (int)(y + p.row_height)};
    if (k == p.cols - 1 && x + tw > clip.right && t.align != SOCALIGN_FILL)
        clip.right = (int)(x + tw);
    for (int l = k; x < p.x[l] && ss_page_empty(p, row, l - 1); --l) {
        p.across[l] = TRUE;
        clip.left = (int)p.x[l - 1];
    }
    for (int r = k + 1; x + tw > p.x[r] && r < p.cols && ss_page_empty(p, row, r); ++r) {
        p.across[r] = TRUE;
        clip.right = (int)p.x[r + 1];
    }
    SetBkMode(p.dc, TRANSPARENT);
    SetTextColor(p.dc, t.colour);
    LONG ty = y + p.gap / 2;
    if (t.align == SOCALIGN_FILL && tw > 0) {
        for (LONG at = cx + half; at < nx - half; at += tw)
            ExtTextOut(p.dc, (int)at, (int)ty, ETO_CLIPPED, &clip, t.text, t.len, nullptr);
    } else {
        ExtTextOut(p.dc, (int)x, (int)ty, ETO_CLIPPED, &clip, t.text, t.len, nullptr);
    }
    ss_release(p, f, old);
    ss_text_done(&t);
}

// The pens of a page: pattern rectangles where the printer draws them, else a thick and a thin
// black pen; none without gridlines.
void ss_page_pens(SsPage& p) {
    DESSSTATE* st = &p.b->st;
    st->pattern_rect = 0;
    st->print_pens[0] = st->print_pens[1] = 0;
    if (!p.grid) return;
    LPVWDRAWREC d = p.b->hdr.draw;
    if (d && d->out_kind == VWOUT_DEVICE) {
        WORD esc = DRAWPATTERNRECT;
        if (Escape(p.dc, QUERYESCSUPPORT, sizeof esc, (LPCSTR)&esc, nullptr) > 0) {
            st->pattern_rect = 1;
            return;
        }
    }
    st->print_pens[0] = CreatePen(PS_SOLID, (int)p.thick, RGB(0, 0, 0));
    st->print_pens[1] = CreatePen(PS_SOLID, (int)p.thin, RGB(0, 0, 0));
    st->print_old_pen = (HPEN)SelectObject(p.dc, GetStockObject(BLACK_PEN));
    if (!st->print_pens[0] || !st->print_pens[1]) p.grid = FALSE;
}

void ss_page_pens_done(SsPage& p) {
    DESSSTATE* st = &p.b->st;
    if (st->print_pens[0] || st->print_pens[1]) {
        SelectObject(p.dc,
                     st->print_old_pen ? (HGDIOBJ)st->print_old_pen : GetStockObject(BLACK_PEN));
        for (HPEN& pen : st->print_pens) {
            if (pen) DeleteObject(pen);
            pen = 0;
        }
    }
    st->print_old_pen = 0;
}

// Sets up a page: metrics at the printer's resolution, the print font, the options.
bool ss_page_setup(SsPage& p, LPDESSBLOCK b, LPDEPRINTREC pr) {
    DESSSTATE* st = &b->st;
    memset(&p, 0, sizeof p);
    p.b = b;
    p.dc = b->hdr.draw ? b->hdr.draw->out_dc : 0;
    if (!p.dc || pr->res <= 0) return false;
    p.res = pr->res;
    st->printer_res = (WORD)pr->res;
    p.thick = ss_px(p.res, 32);
    p.thin = ss_px(p.res, 6);
    p.margin = p.res * 180 / 1440;
    p.area_top = pr->area.top, p.area_left = pr->area.left;
    p.area_bottom = pr->area.bottom, p.area_right = pr->area.right;
    bool db = st->section_type == SOSECT_DATABASE;
    WORD grid = 1, headings = 1;
    if (b->hdr.get_option) {
        b->hdr.get_option(&b->hdr, VWOPTID(db ? VWOPT_DBPRINTGRID : VWOPT_SSPRINTGRID), 0, &grid);
        b->hdr.get_option(&b->hdr, VWOPTID(db ? VWOPT_DBPRINTNAMES : VWOPT_SSPRINTHEADINGS), 0,
                          &headings);
    }
    p.grid = grid != 0;
    p.headings = headings != 0;
    if (!b->hdr.get_option || !b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_PRINTFONT), 0, &p.font)) {
        strcpy(p.font.face, "Arial");
        p.font.size = 20;
    }
    p.font.style = 0;
    LPVWFONTENTRY f = ss_print_font(p, 0);
    LONG height = f ? f->line_height : p.res / 6;
    p.avg = f && f->avg_width ? f->avg_width : p.res / 12;
    if (f && b->hdr.release_font) b->hdr.release_font(&b->hdr, f);
    p.gap = height / 3 > 2 ? height / 3 : 2;
    p.row_height = height + p.gap;
    p.head_col = p.headings ? p.avg * 15 / 2 : 0;
    return true;
}

// Lays the page's columns out from the state's next column: as many as fit the print area's
// width, 50 at most, the first always.
void ss_page_columns(SsPage& p, const DESSPAGESTATE* ps) {
    LONG width = p.area_right - p.area_left, x = 0;
    p.cols = 0;
    p.x[0] = 0;
    for (DWORD c = ps->next_col; c <= ps->last_col && p.cols < SS_PAGECOLUMNS; ++c) {
        DWORD sheet = ss_out_col(p.b, c);
        LONG w = (LONG)ss_col_chars(p.b, sheet) * p.avg * 3 / 2 + p.margin;
        if (p.cols > 0 && x + w + p.head_col > width) break;
        p.col[p.cols] = sheet;
        x += w;
        p.x[++p.cols] = x;
    }
    LONG shift = p.area_left + p.thick + p.head_col;
    for (int k = 0; k <= p.cols; ++k) {
        p.x[k] += shift;
        p.run_top[k] = 0;
    }
}

} // namespace

// DEM_PRINTBEGIN: the page state from everything (the section read first) or the selection's
// bounds; 0 when there is no selection to print.
LONG_PTR ss_print_begin(LPDESSBLOCK b, LPDEPRINTREC pr) {
    DESSSTATE* st = &b->st;
    DESSPAGESTATE* ps = pr ? (DESSPAGESTATE*)pr->page_state : nullptr;
    if (!ps || !(st->state_flags & SSS_OPEN)) return 0;
    DWORD r0, r1, c0, c1;
    if (pr->everything) {
        ss_read_all(b);
        r0 = c0 = 0;
        r1 = st->last_row;
        c1 = st->last_col;
    } else if (!ss_bounds(b, &r0, &r1, &c0, &c1)) {
        return 0;
    }
    ps->band = 1;
    ps->next_col = ps->first_col = (WORD)c0;
    ps->last_col = (WORD)(c1 > 0xFFFF ? 0xFFFF : c1);
    ps->next_row = r0;
    ps->last_row = r1;
    return 1;
}

// DEM_PRINTPAGE: one page into the printer DC; 1 while pages remain, 0 after the last.
LONG_PTR ss_print_page(LPDESSBLOCK b, LPDEPRINTREC pr) {
    DESSSTATE* st = &b->st;
    DESSPAGESTATE* ps = pr ? (DESSPAGESTATE*)pr->page_state : nullptr;
    SsPage p;
    if (!ps || !ss_page_setup(p, b, pr)) return 0;
    WORD keep_mode = st->mode;
    if (pr->everything) st->mode = 0;
    ss_page_pens(p);
    ss_page_columns(p, ps);
    LONG top = p.area_top + p.thick, y = top;
    LONG left = p.area_left + p.thick, right = p.x[p.cols];
    char text[SS_TEXTMAX];
    if (p.headings) {
        for (int k = 0; k < p.cols; ++k) {
            int n = ss_column_name(b, p.col[k], text, sizeof text);
            ss_print_heading(p, p.x[k], p.x[k + 1], y, text, n);
        }
        y += p.row_height;
        if (p.grid) ss_line(p, left, y, right, y, 6);
    }
    for (int k = 0; k <= p.cols; ++k) p.run_top[k] = top;
    DWORD row = ps->next_row, last_printed = row;
    bool ended = false;
    while (!ended) {
        DWORD sheet = ss_out_row(b, row);
        for (int k = 0; k <= p.cols; ++k) p.across[k] = FALSE;
        if (p.headings) {
            int n = wsprintf(text, "%lu", (unsigned long)sheet + 1);
            ss_print_heading(p, left, left + p.head_col, y, text, n);
        }
        for (int k = 0; k < p.cols; ++k) ss_print_cell(p, sheet, k, y);
        for (int k = 1; k < p.cols; ++k)
            if (p.across[k]) {
                if (p.grid && y > p.run_top[k]) ss_line(p, p.x[k], p.run_top[k], p.x[k], y, 6);
                p.run_top[k] = y + p.row_height;
            }
        y += p.row_height;
        last_printed = row;
        ended = row >= ps->last_row || y + p.row_height >= p.area_bottom;
        if (!ended && p.grid) ss_line(p, p.x[0], y, right, y, 6);
        ++row;
    }
    bool last_col = p.cols == 0 || (DWORD)ps->next_col + p.cols - 1 >= ps->last_col;
    bool last_row = last_printed >= ps->last_row;
    if (p.grid) {
        for (int k = 1; k < p.cols; ++k)
            if (y > p.run_top[k]) ss_line(p, p.x[k], p.run_top[k], p.x[k], y, 6);
        ss_line(p, left, top, right, top, ps->band == 1 ? 32 : 6);
        ss_line(p, right, top, right, y, last_col ? 32 : 6);
        ss_line(p, left, y, right, y, last_row ? 32 : 6);
        ss_line(p, left, top, left, y, ps->next_col == ps->first_col ? 32 : 6);
        if (p.headings) ss_line(p, left + p.head_col, top, left + p.head_col, y, 6);
    }
    ss_page_pens_done(p);
    st->mode = keep_mode;
    pr->drawn = {pr->area.top, pr->area.left, y, pr->area.right};
    if (!last_col) {
        ps->next_col = (WORD)(ps->next_col + p.cols);
        return 1;
    }
    if (last_row) return 0;
    ++ps->band;
    ps->next_col = ps->first_col;
    ps->next_row = last_printed + 1;
    return 1;
}
