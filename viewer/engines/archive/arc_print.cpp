// Printing the member list: every member or the selected ones, in list order, a few lines each
// (name, date, time, size and method; the path; the comment) in the print font, page by page
// from the page state the view window keeps between pages.
#include <vector>
#include "arc_private.h"

namespace {

DEARCPAGESTATE* arc_page_state(const DEPRINTREC* rec) {
    return rec ? (DEARCPAGESTATE*)rec->page_state : nullptr;
}

// Whether list index i is selected.
BOOL arc_is_selected(LPDEARCBLOCK b, LONG i) {
    return SendMessage(b->st.list, LB_GETSEL, (WPARAM)i, 0) > 0;
}

// The list index after `current` that prints next: the next one when printing everything, the
// next selected one (up to the last) for a selection; past the last when none is left.
SHORT arc_print_next(LPDEARCBLOCK b, const DEARCPAGESTATE* ps, BOOL everything) {
    LONG i = (LONG)ps->current + 1;
    if (!everything)
        while (i <= ps->last && !arc_is_selected(b, i)) ++i;
    return (SHORT)(i > 0x7FFF ? 0x7FFF : i);
}

// The print font's measures on the printer's DC: M, A and the line height.
struct ArcPrintMetrics {
    LONG max_width, avg_width, line_height;
};

// The texts of a member's first line and their left edges from the printable rectangle's left.
struct ArcPrintLine {
    char text[5][SOARC_MAXTEXT + 1];
    LONG at[5];
    UINT flags[5];
};

void arc_print_line(LPDEARCBLOCK b, const ARCENTRY& e, const ArcPrintMetrics& m, ArcPrintLine* l) {
    DEARCSTATE* st = &b->st;
    memset(l, 0, sizeof *l);
    LONG base = 14 * m.max_width, a = m.avg_width;
    lstrcpyn(l->text[0], e.name, sizeof l->text[0]);
    l->flags[0] = DT_NOPREFIX;
    if (e.date) arc_date_text(st->intl, e.date, l->text[1]);
    if (e.time) arc_time_text(st->intl, e.time, l->text[2]);
    arc_size_text(e.size, l->text[3]);
    arc_method_text(e.method, l->text[4], sizeof l->text[4]);
    const LONG at[5] = {0, base, base + 12 * a, base + 27 * a, base + 43 * a};
    memcpy(l->at, at, sizeof at);
}

// The height a text takes with word breaks from a left edge at y in the printable rectangle;
// drawn as well unless `measure`.
LONG arc_print_text(HDC dc, const DERECT32& area, LONG left, LONG y, const char* text,
                    UINT flags, BOOL measure) {
    RECT r = {(int)left, (int)y, (int)area.right, (int)area.bottom};
    if (measure) {
        DrawText(dc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK | flags);
        return r.bottom - r.top;
    }
    return DrawText(dc, text, -1, &r, DT_WORDBREAK | flags);
}

// The first line's height: a line, or more where a column's text breaks into further lines
// (near the page's right edge), so that they do not run into the next member's.
LONG arc_line_height(HDC dc, const DERECT32& area, const ArcPrintLine& l, LONG y, LONG h) {
    LONG most = h;
    for (int k = 0; k < 5; ++k) {
        if (!l.text[k][0]) continue;
        LONG t = arc_print_text(dc, area, area.left + l.at[k], y, l.text[k], l.flags[k], TRUE);
        if (t > most) most = t;
    }
    return most;
}

// Prints the member of list index i at y when all its lines fit below y (or it is the first of
// its page, which prints it whatever its height); answers the y after it, or -1 when it did not
// fit.
LONG arc_print_member(LPDEARCBLOCK b, HDC dc, const DERECT32& area, const ArcPrintMetrics& m,
                      LONG i, LONG y, BOOL first_on_page) {
    DEARCSTATE* st = &b->st;
    LRESULT data = SendMessage(st->list, LB_GETITEMDATA, (WPARAM)i, 0);
    ARCENTRY e;
    if (data == LB_ERR || !arc_read_entry(b, (DWORD)data, &e)) return y;
    ArcPrintLine line;
    arc_print_line(b, e, m, &line);
    char path[SOARC_MAXTEXT + 1] = "";
    if (e.path[0]) arc_path_text(e.path, path);
    LONG sub = area.left + 14 * m.avg_width;
    LONG first = arc_line_height(dc, area, line, y, m.line_height);
    LONG height = first + (path[0] ? m.line_height : 0);
    LONG comment = 0;
    if (e.comment[0])
        comment = arc_print_text(dc, area, sub, y + height, e.comment, DT_NOPREFIX, TRUE);
    if (!first_on_page && y + height + comment > area.bottom) return -1;

    for (int k = 0; k < 5; ++k)
        if (line.text[k][0])
            arc_print_text(dc, area, area.left + line.at[k], y, line.text[k], line.flags[k], FALSE);
    y += first;
    if (path[0]) {
        arc_print_text(dc, area, sub, y, path, DT_NOPREFIX, FALSE);
        y += m.line_height;
    }
    if (e.comment[0]) y += arc_print_text(dc, area, sub, y, e.comment, DT_NOPREFIX, FALSE);
    return y;
}

} // namespace

// DEM_PRINTBEGIN: the page state for every member (the archive read to its end first) or for
// the selected ones; 0, nothing to print, for an empty list or no selection.
LONG_PTR arc_print_begin(LPDEARCBLOCK b, LPDEPRINTREC rec) {
    DEARCSTATE* st = &b->st;
    DEARCPAGESTATE* ps = arc_page_state(rec);
    if (!ps || !(st->flags & ARCS_OPEN) || !st->list) return 0;
    memset(ps, 0, sizeof *ps);
    ps->one = 1;
    if (rec->everything) {
        arc_read_all(b);
        LONG count = (LONG)SendMessage(st->list, LB_GETCOUNT, 0, 0);
        if (count > 0x7FFF) count = 0x7FFF; // the last index stays below the word's top
        if (count <= 0) return 0;
        ps->first = ps->current = 0;
        ps->last = (SHORT)(count - 1);
        ps->number = (SHORT)count;
        return 1;
    }
    std::vector<int> sel = arc_selected(b);
    if (sel.empty()) return 0;
    int lo = sel[0], hi = sel[0];
    for (int i : sel) {
        if (i < lo) lo = i;
        if (i > hi) hi = i;
    }
    if (lo < 0 || hi > 0x7FFE) return 0;
    ps->first = ps->current = (SHORT)lo;
    ps->last = (SHORT)hi;
    ps->number = (SHORT)(sel.size() > 0x7FFF ? 0x7FFF : sel.size());
    return 1;
}

// DEM_PRINTLAYOUT: the page is drawn in device pixels. Answers 1.
LONG_PTR arc_print_layout(LPDEARCBLOCK b, LPDEPRINTREC rec) {
    (void)b;
    if (rec) rec->mapping = DEPRINTMAP_DEVICE;
    return 1;
}

// DEM_PRINTPAGE: one page of members from the page state's current one. A member that does not
// fit below the members already on the page starts the next page; the first member of a page
// prints whatever its height, so no member is carried from page to page. Answers 1 while members
// remain, 0 after the last.
LONG_PTR arc_print_page(LPDEARCBLOCK b, LPDEPRINTREC rec) {
    DEARCSTATE* st = &b->st;
    DEARCPAGESTATE* ps = arc_page_state(rec);
    HDC dc = b->hdr.draw ? b->hdr.draw->out_dc : 0;
    if (!ps || !dc || !(st->flags & ARCS_OPEN) || !st->list) return 0;
    if (ps->current > ps->last) return 0;
    VWFONTREQ req{};
    if (!b->hdr.get_option || !b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_PRINTFONT), 0, &req)) {
        strcpy(req.face, "Arial");
        req.size = 20;
    }
    req.style = 0;
    LPVWFONTENTRY f = b->hdr.get_font ? b->hdr.get_font(&b->hdr, VWFONTKIND_LAYOUT, &req) : nullptr;
    HFONT old = f && b->hdr.select_font ? b->hdr.select_font(&b->hdr, f) : 0;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ArcPrintMetrics m;
    m.max_width = tm.tmMaxCharWidth > 0 ? tm.tmMaxCharWidth : 8;
    m.avg_width = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 6;
    m.line_height = tm.tmHeight + tm.tmExternalLeading > 0 ? tm.tmHeight + tm.tmExternalLeading
                                                           : 13;
    SetTextAlign(dc, 0);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(BLACK_PEN));

    const DERECT32& area = rec->area;
    LONG y = (SHORT)LOWORD(area.top);
    BOOL first_on_page = TRUE;
    while (ps->current <= ps->last && y < area.bottom) {
        LONG next = arc_print_member(b, dc, area, m, ps->current, y, first_on_page);
        if (next < 0) break;
        y = next;
        first_on_page = FALSE;
        ps->current = arc_print_next(b, ps, rec->everything);
    }
    if (old) SelectObject(dc, old);
    if (f && b->hdr.release_font) b->hdr.release_font(&b->hdr, f);
    rec->drawn = {area.top, area.left, y, area.right};
    return ps->current <= ps->last ? 1 : 0;
}
