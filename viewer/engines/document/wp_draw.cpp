// Drawing laid-out lines into the draw record's DC: text runs with their fonts and attributes,
// special characters and localized texts, embedded objects framed and drawn by the view window, and
// table rows cell by cell with shading, borders and the on-screen grid. The same walk, without a
// DC, measures a line into the current-line cache.
#include <cstring>
#include "wp_private.h"

namespace {

#define WP_TEXT_BATCH 100

// The state of drawing one line; without a DC the line is only measured into the cache.
struct WpDraw {
    LPDEWPBLOCK b;
    HDC dc;
    DEWPLINECACHE* cache;
    WORD chunk;
    DEWPTRACK track; // annotations over the line
    WORD own;        // the text's own font style, which a highlight's third attribute overrides
    LPVWFONTENTRY font;
    VWFONTREQ req;
    int px, baseline;
    WORD at;  // offset of the token being drawn
    int rise; // of subscript or superscript text above the baseline, display pixels
    char buf[WP_TEXT_BATCH + 2];
    int n, buf_x;
    BOOL overhang_added;
    WORD* flags;
};

// Draws the gathered characters and moves on past them.
void wp_flush(WpDraw* d) {
    if (d->n && d->dc)
        ExtTextOut(d->dc, d->buf_x, d->baseline - d->rise, 0, nullptr, d->buf, (UINT)d->n, nullptr);
    d->n = 0;
    d->buf_x = d->px;
}

// Adds an entry of the current-line cache at the pen, while measuring and room is left.
void wp_note(WpDraw* d, WORD at, WORD code) {
    DEWPLINECACHE* c = d->cache;
    if (!c || c->count >= WP_CACHE_MAX - 1) return;
    c->e[c->count++] =
        DEWPENTRY{at, (SHORT)(d->px > 0x7FFF ? 0x7FFF : d->px), code, wp_track_element(&d->track)};
}

// Adds a character to the gathered text.
void wp_put(WpDraw* d, BYTE ch) {
    if (d->n == 0) d->buf_x = d->px;
    d->buf[d->n++] = (char)ch;
    d->px += d->font->widths[ch];
    if (d->n > WP_TEXT_BATCH) wp_flush(d);
}

// Takes and selects the drawing font of the current request.
void wp_select(WpDraw* d) {
    wp_flush(d);
    if (d->font) wp_release_font(d->b, d->font);
    d->font = wp_get_font(d->b, 2, &d->req);
    d->rise = (int)wp_script_rise(&d->req, d->b->st.display_res);
    if (d->dc && d->b->hdr.select_font) d->b->hdr.select_font(&d->b->hdr, d->font);
}

// Fills the gap from the pen to the start of a tab's run with its leader character, the
// characters on a grid of their own width so that leaders of rows above each other line up,
// and a little room left at both ends.
void wp_leader(WpDraw* d, BYTE ch, int to) {
    int w = d->font->widths[ch];
    if (w < 1) return;
    int gap = w / 2 > 1 ? w / 2 : 1;
    int x = (d->px + gap + w - 1) / w * w;
    char s[WP_TEXT_BATCH + 1];
    memset(s, ch, sizeof s);
    while (x + w + gap <= to) {
        int n = (to - gap - x) / w;
        if (n > WP_TEXT_BATCH) n = WP_TEXT_BATCH;
        ExtTextOut(d->dc, x, d->baseline - d->rise, 0, nullptr, s, (UINT)n, nullptr);
        x += n * w;
    }
}

// Draws a text of the engine's own at the pen.
void wp_put_text(WpDraw* d, const char* s, WORD len) {
    for (WORD i = 0; i < len; ++i) wp_put(d, (BYTE)s[i]);
    wp_flush(d);
}

// Display pixels of a border or object width in twips: at least 1 when not 0.
int wp_px(LPDEWPBLOCK b, LONG twips) {
    if (!twips) return 0;
    LONG v = wp_to_display(b, wp_twips(b, twips));
    return v < 1 ? 1 : (int)v;
}

// Draws an embedded object on the baseline at the pen: its frame, and inside it (except in Draft)
// what the view window draws of it, or a placeholder (a light fill crossed by its diagonals)
// where no view window answers; the pen moves past it.
void wp_object(WpDraw* d, DWORD index) {
    LPDEWPBLOCK b = d->b;
    BYTE rec[DEOBJ_MSGSIZE];
    if (!wp_object_record(b, index, rec)) return;
    wp_flush(d);
    BOOL pixels = (kv_get16(rec + SOOBJ_FLAGS) & SOOBJF_PIXELS) != 0;
    LONG w = (LONG)kv_get32(rec + SOOBJ_WIDTH), h = (LONG)kv_get32(rec + SOOBJ_HEIGHT);
    if (!pixels) {
        w = wp_to_display(b, wp_twips(b, w));
        h = wp_to_display(b, wp_twips(b, h));
    }
    if (w < 0 || w > 0x7FFF) w = 0x7FFF;
    if (h < 0 || h > 0x7FFF) h = 0x7FFF;
    int bl = wp_px(b, so_border_width(so_object_border(rec, SOOBJSIDE_LEFT))),
        bt = wp_px(b, so_border_width(so_object_border(rec, SOOBJSIDE_TOP)));
    int bb = wp_px(b, so_border_width(so_object_border(rec, SOOBJSIDE_BOTTOM)));
    int br = wp_px(b, so_border_width(so_object_border(rec, SOOBJSIDE_RIGHT)));
    RECT r;
    r.left = d->px + bl;
    r.right = r.left + (int)w;
    r.bottom = d->baseline - bb;
    r.top = r.bottom - (int)h;
    wp_note(d, d->at, (WORD)(WPCODE_OBJECT + (index & 0x7FFF)));
    if (!d->dc) {
        d->px += bl + (int)w + br;
        return;
    }
    // The view window draws the object, or its placeholder; without one the engine draws the
    // placeholder itself.
    wp_object_place(rec, r.left, r.top, r.right, r.bottom);
    if (b->st.display_mode != WPMODE_DRAFT && !de_tell(&b->hdr, VWM_OBJECTDRAW, 0, (LPARAM)rec)) {
        wp_fill_bar(b, r.left, r.top, r.right - r.left, r.bottom - r.top, RGB(224, 224, 224));
        HGDIOBJ pen = SelectObject(d->dc, GetStockObject(BLACK_PEN));
        MoveTo(d->dc, r.left, r.top);
        LineTo(d->dc, r.right, r.bottom);
        MoveTo(d->dc, r.right - 1, r.top);
        LineTo(d->dc, r.left - 1, r.bottom);
        SelectObject(d->dc, pen);
    }
    if (!bl && !bt && !bb && !br) bl = bt = bb = br = 1;
    COLORREF black = RGB(0, 0, 0);
    wp_fill_bar(b, r.left - bl, r.top - bt, bl, (int)h + bt + bb, black);
    wp_fill_bar(b, r.right, r.top - bt, br, (int)h + bt + bb, black);
    wp_fill_bar(b, r.left, r.top - bt, (int)w, bt, black);
    wp_fill_bar(b, r.left, r.bottom, (int)w, bb, black);
    d->px += bl + (int)w + br;
    d->buf_x = d->px;
}

// A character without an ANSI form: a hollow box of the font's average width, standing on the
// baseline as high as two thirds of the ascent, one entry of the line.
void wp_no_ansi(WpDraw* d) {
    int w = d->font->avg_width > 2 ? d->font->avg_width : 3;
    wp_note(d, d->at, '?');
    if (d->dc) {
        int h = d->font->ascent * 2 / 3 > 2 ? d->font->ascent * 2 / 3 : 3;
        int l = d->px + 1, r = d->px + w - 1, bot = d->baseline - d->rise, top = bot - h;
        COLORREF c = GetTextColor(d->dc);
        wp_fill_bar(d->b, l, top, r - l, 1, c);
        wp_fill_bar(d->b, l, bot - 1, r - l, 1, c);
        wp_fill_bar(d->b, l, top, 1, h, c);
        wp_fill_bar(d->b, r - 1, top, 1, h, c);
    }
    d->px += w;
    d->buf_x = d->px;
}

// Whether text is hidden here: by its attribute, or by a region over it.
BOOL wp_hidden(const WpDraw* d) {
    return (d->req.style & WPSTYLE_HIDDEN) || d->track.rec.region;
}

// Annotation tracking at an offset: a highlight's colours (opaque behind the text when it has a
// background) and third attribute, and a marker's icon, which takes its width on the line.
void wp_track_here(WpDraw* d, WORD at) {
    WORD a = wp_track(d->b, &d->track, d->chunk, at);
    if (!a) return;
    wp_flush(d);
    const VWANNOTRACKREC& r = d->track.rec;
    if (a & VWTRACK_STYLE) {
        if (d->dc && !(d->b->hdr.flags & DEHDR_PRINTING)) {
            SetTextColor(d->dc, r.text_valid ? r.text : d->b->st.text_colour);
            SetBkMode(d->dc, r.back_valid ? OPAQUE : TRANSPARENT);
            if (r.back_valid) SetBkColor(d->dc, r.back);
        }
        WORD style = r.third_valid ? r.third : d->own;
        if (style != d->req.style) {
            d->req.style = style;
            wp_select(d);
        }
    }
    if (a & VWTRACK_MARKER) {
        wp_note(d, at, WPCODE_ICON);
        if (d->dc) DrawIcon(d->dc, d->px, d->baseline - WP_ICON, LoadIcon(0, IDI_ASTERISK));
        d->px += WP_ICON;
        d->buf_x = d->px;
    }
}

// Walks the bytes of one run and draws them.
void wp_run(WpDraw* d, LPCBYTE text, WORD len, WORD start, WORD end) {
    LPDEWPBLOCK b = d->b;
    BOOL draft = b->st.display_mode == WPMODE_DRAFT;
    if (end > len) end = len;
    d->buf_x = d->px;
    for (WORD at = start; at < end;) {
        if (d->track.on) wp_track_here(d, at);
        BYTE ch = text[at];
        if (ch != 0xFF) {
            if (ch == 0)
                wp_flush(d);
            else if (!wp_hidden(d)) {
                wp_note(d, at, ch);
                wp_put(d, ch);
            }
            ++at;
            continue;
        }
        wp_flush(d);
        WORD n = wp_token_length(text, len, at);
        if (!n) break;
        LPCBYTE t = text + at + CHTOK_DATA;
        d->at = at;
        switch (text[at + 1]) {
        case SOTOK_CHARATTR: {
            WORD style = d->own = wp_apply_attr(d->own, t[CHATTR_CODE], t[CHATTR_ON], FALSE);
            if (d->track.rec.third_valid) break;
            if ((d->req.style & VWFONT_ITALIC) && !(style & VWFONT_ITALIC) && !d->overhang_added) {
                d->px += d->font->overhang;
                d->overhang_added = TRUE;
            }
            if (style != d->req.style) {
                d->req.style = style;
                wp_select(d);
            }
            break;
        }
        case SOTOK_CHARHEIGHT:
            if (!draft) {
                d->req.size = wp_char_height(t);
                wp_select(d);
            }
            break;
        case SOTOK_FONTID:
            if (!draft && wp_font_by_id(b, kv_get32(t), &d->req)) wp_select(d);
            break;
        case SOTOK_SPECIALCHAR: {
            if ((t[CHCHAR_FLAGS] & SOCF_HIDDEN) || wp_hidden(d)) break;
            char s[17];
            switch (t[CHCHAR_VALUE]) {
            case SOCHAR_PAGEBREAK: *d->flags |= 0x100; break;
            case SOCHAR_NOANSI: wp_no_ansi(d); break;
            case SOCHAR_HARDSPACE:
                wp_note(d, at, ' ');
                wp_put_text(d, " ", 1);
                break;
            case SOCHAR_HARDHYPHEN:
                wp_note(d, at, '-');
                wp_put_text(d, "-", 1);
                break;
            case SOCHAR_PAGENUMBER:
            case SOCHAR_DATE:
            case SOCHAR_TIME: {
                static const WORD ids[] = {10204, 10202, 10203};
                wp_note(d, at, (WORD)(WPCODE_STRING + t[CHCHAR_VALUE]));
                wp_put_text(d, s,
                            wp_local_string(ids[t[CHCHAR_VALUE] - SOCHAR_PAGENUMBER], s, sizeof s));
                break;
            }
            default: break;
            }
            break;
        }
        case SOTOK_CHARX:
            if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN) && !wp_hidden(d)) {
                wp_note(d, at, t[CHCHAR_VALUE]);
                wp_put_text(d, (const char*)&t[CHCHAR_VALUE], 1);
            }
            break;
        case SOTOK_GRAPHICOBJECT: wp_object(d, kv_get32(t)); break;
        case SOTOK_LOCALSTRING: {
            char s[80];
            wp_note(d, at, WPCODE_STRING);
            wp_put_text(d, s, wp_local_string(LOWORD(kv_get32(t)), s, sizeof s));
            break;
        }
        default: break;
        }
        at = (WORD)(at + n);
        d->buf_x = d->px;
    }
    wp_flush(d);
}

// The winner of two borders: one that takes precedence, else the wider, else the second.
LPCBYTE wp_win(LPCBYTE a, LPCBYTE b) {
    if (!a) return b;
    if (!b) return a;
    BOOL fa = (a[SOBORDERREC_STYLE] & SOBORDER_FIRST) != 0;
    BOOL fb = (b[SOBORDERREC_STYLE] & SOBORDER_FIRST) != 0;
    if (fa != fb) return fa ? a : b;
    return kv_get16(a + SOBORDERREC_WIDTH) > kv_get16(b + SOBORDERREC_WIDTH) ? a : b;
}

// Draws one border segment (horizontal when across), or the grey grid line where none exists.
void wp_segment(LPDEWPBLOCK b, LPCBYTE br, int x, int y, int len, BOOL across) {
    WORD tw = br ? kv_get16(br + SOBORDERREC_WIDTH) : 0;
    if (!tw) {
        if (b->hdr.flags & DEHDR_PRINTING) return;
        RECT r = across ? RECT{x, y, x + len, y + 1} : RECT{x, y, x + 1, y + len};
        FillRect(b->hdr.draw->out_dc, &r, b->st.grey);
        return;
    }
    int w = wp_px(b, tw);
    COLORREF c = (COLORREF)(kv_get32(br + SOBORDERREC_COLOUR) & 0xFFFFFF);
    if (br[SOBORDERREC_STYLE] & SOBORDER_DOUBLE) {
        w = w < 3 ? 3 : (w + 2) / 3 * 3;
        int third = w / 3;
        if (across) {
            wp_fill_bar(b, x, y, len, third, c);
            wp_fill_bar(b, x, y + 2 * third, len, third, c);
        } else {
            wp_fill_bar(b, x, y, third, len, c);
            wp_fill_bar(b, x + 2 * third, y, third, len, c);
        }
        return;
    }
    if (across)
        wp_fill_bar(b, x, y, len, w, c);
    else
        wp_fill_bar(b, x, y, w, len, c);
}

// The border record of a side of a cell, null past the row's cells.
LPCBYTE wp_cell_border(LPCBYTE rf, WORD cell, int side) {
    if (!rf || cell >= kv_get16(rf + CHRF_CELLS)) return nullptr;
    return so_cell_border(ch_rowformat_cell(rf, cell), side);
}

// Draws a table row: each cell's shading and lines (those that fit the row, the first always),
// then the borders along its top, between its cells and, for a table's last row, its bottom.
void wp_row(LPDEWPBLOCK b, WORD chunk, const DEWPLINE* l, const DEWPRUN* runs, const DEWPPARA* para,
            int x, int y, WORD flags) {
    DEWPSTATE* st = &b->st;
    SHORT save_left = st->left_edge, save_right = st->right_edge;
    wp_lock_tables(b);
    BOOL last, prev_last;
    LPBYTE prev = l->row ? wp_row_format(b, l->table, (WORD)(l->row - 1), &prev_last) : nullptr;
    LPBYTE rf = wp_row_format(b, l->table, l->row, &last);
    LONG half = rf ? kv_get16(rf + CHRF_GAP) : 0;
    int origin = x + (int)wp_to_display(b, l->x);
    int top = y, text_top = y + (int)wp_to_display(b, l->ascent);
    LONG below = last ? wp_thickest(rf, SOSIDE_BOTTOM) : 0;
    if (below && below < 15) below = 15;
    int bottom = y + (int)wp_to_display(b, l->height) - (int)wp_to_display(b, wp_twips(b, below));
    DEWPCELLCTX cx;
    memset(&cx, 0, sizeof cx);
    cx.para = *para;
    cx.line = *l;
    cx.table = l->table;
    cx.row = l->row;
    WORD cell = 0;
    WORD cells_drawn = l->runs ? (WORD)(l->runs - 1) : 0;
    if (l->flags & WPL_PAGEBREAK) cells_drawn = l->runs;
    int edges[0x100];
    int nedges = 0;
    for (WORD i = 0; i < cells_drawn; ++i) {
        LONG lb, rb;
        wp_cell_bounds(rf, cell, &lb, &rb);
        int cl = origin + (int)wp_to_display(b, wp_twips(b, lb));
        int cr = origin + (int)wp_to_display(b, wp_twips(b, rb));
        if (nedges < 0x100) edges[nedges++] = cl;
        WORD shade = rf && cell < kv_get16(rf + CHRF_CELLS)
                         ? kv_get16(ch_rowformat_cell(rf, cell) + SOCELL_SHADING)
                         : 0;
        if (shade) {
            BYTE g = (BYTE)(255 - (shade > 255 ? 255 : shade));
            wp_fill_bar(b, cl, text_top, cr - cl, bottom - text_top, RGB(g, g, g));
        }
        LONG le = wp_twips(b, lb + half), re = wp_twips(b, rb - half);
        st->left_edge = (SHORT)le;
        st->right_edge = (SHORT)(re < le ? le : re);
        cx.start = runs[i].start;
        DEWPLAYOUT* s = wp_get_layout(b, chunk, &cx);
        WORD count = s->line_count;
        int ly = text_top;
        for (WORD j = 0; j < count; ++j) {
            s = wp_get_layout(b, chunk, &cx);
            if (j >= s->line_count) break;
            int h = (int)wp_to_display(b, s->lines[j].height);
            if (j > 0 && ly + h > bottom) break;
            DEWPCELLCTX inner = cx;
            wp_draw_line(b, chunk, j, origin, ly, flags, &inner);
            ly += h;
        }
        wp_get_layout(b, chunk, &cx);
        wp_get_layout(b, chunk, nullptr);
        // The next cell starts from the state this one ended in; merged cells were one run.
        WORD next = (WORD)(cell + 1);
        while (rf && next < kv_get16(rf + CHRF_CELLS) &&
               (wp_cell_flags(rf, (WORD)(next - 1)) & SOCELLF_MERGERIGHT))
            ++next;
        cell = next;
        if (i + 1u == cells_drawn && nedges < 0x100) edges[nedges++] = cr;
    }
    st->left_edge = save_left;
    st->right_edge = save_right;
    // Borders: along the top, at every cell boundary, and below the table's last row.
    WORD n = rf ? kv_get16(rf + CHRF_CELLS) : 0;
    for (WORD i = 0; i < n && i + 1 < nedges; ++i) {
        LPCBYTE above = (flags & 2) ? nullptr : wp_cell_border(prev, i, SOSIDE_BOTTOM);
        wp_segment(b, wp_win(above, wp_cell_border(rf, i, SOSIDE_TOP)), edges[i], top,
                   edges[i + 1] - edges[i], TRUE);
    }
    for (int e = 0; e < nedges; ++e) {
        LPCBYTE left = e > 0 ? wp_cell_border(rf, (WORD)(e - 1), SOSIDE_RIGHT) : nullptr;
        LPCBYTE right = wp_cell_border(rf, (WORD)e, SOSIDE_LEFT);
        wp_segment(b, wp_win(left, right), edges[e], top, bottom - top, FALSE);
    }
    if (last)
        for (WORD i = 0; i < n && i + 1 < nedges; ++i)
            wp_segment(b, wp_cell_border(rf, i, SOSIDE_BOTTOM), edges[i], bottom,
                       edges[i + 1] - edges[i], TRUE);
    wp_unlock_tables(b);
}

// Walks the runs of a line from its left edge at x, the leader before each tab's run drawn when
// drawing, a tab entry noted before each run but the first when measuring.
void wp_walk_runs(WpDraw* d, const DEWPLINE* l, const DEWPRUN* runs, LPCBYTE text, WORD len,
                  int x) {
    LPDEWPBLOCK b = d->b;
    wp_select(d);
    for (WORD i = 0; i < l->runs; ++i) {
        int to = x + (int)wp_to_display(b, (LONG)l->x + runs[i].x);
        if (i) wp_note(d, runs[i - 1].end, WPCODE_TAB);
        BYTE leader = i && d->dc ? wp_leader_char(runs[i].leader) : 0;
        if (leader && to > d->px) wp_leader(d, leader, to);
        d->px = to;
        wp_run(d, text, len, runs[i].start, runs[i].end);
    }
}

// Whether the token at an offset is a break that ends a line: a paragraph, cell or row end, a page
// or line break.
BOOL wp_is_line_break(LPCBYTE text, WORD len, WORD at) {
    WORD n = wp_token_length(text, len, at);
    if (!n) return FALSE;
    BYTE type = text[at + 1];
    if (type == SOTOK_BREAK) return TRUE;
    return type == SOTOK_SPECIALCHAR && !(text[at + 2] & SOCF_HIDDEN) &&
           (text[at + 3] == SOCHAR_PAGEBREAK || text[at + 3] == SOCHAR_LINEBREAK);
}

} // namespace

// Draws the border under a printed table row at y, when the row drawn below it on the screen is
// not printed under it (the page ends, or the printed range): along the row's cells, the winner
// of its bottom borders and the top borders of the row that follows (next, null for none). A
// table's last row has drawn its bottom border itself.
void wp_row_border_below(LPDEWPBLOCK b, const DEWPLINE* l, const DEWPLINE* next, int x, int y) {
    if (!(l->flags & WPL_ROW)) return;
    wp_lock_tables(b);
    BOOL last = FALSE, next_last = FALSE;
    LPBYTE rf = wp_row_format(b, l->table, l->row, &last);
    LPBYTE nf = next && (next->flags & WPL_ROW) && next->table == l->table
                    ? wp_row_format(b, next->table, next->row, &next_last)
                    : nullptr;
    if (rf && !(last && !nf)) {
        int origin = x + (int)wp_to_display(b, l->x);
        WORD n = kv_get16(rf + CHRF_CELLS);
        for (WORD cell = 0; cell < n;) {
            LONG lb, rb;
            wp_cell_bounds(rf, cell, &lb, &rb);
            int cl = origin + (int)wp_to_display(b, wp_twips(b, lb));
            int cr = origin + (int)wp_to_display(b, wp_twips(b, rb));
            wp_segment(b,
                       wp_win(wp_cell_border(rf, cell, SOSIDE_BOTTOM),
                              wp_cell_border(nf, cell, SOSIDE_TOP)),
                       cl, y, cr - cl, TRUE);
            WORD following = (WORD)(cell + 1);
            while (following < n && (wp_cell_flags(rf, (WORD)(following - 1)) & SOCELLF_MERGERIGHT))
                ++following;
            cell = following;
        }
    }
    wp_unlock_tables(b);
}

// Draws one laid-out line of a chunk (or of a cell) with its box's top-left corner at x, y;
// answers the line's height in layout units.
WORD wp_draw_line(LPDEWPBLOCK b, WORD chunk, WORD line, int x, int y, WORD flags,
                  DEWPCELLCTX* cell) {
    DEWPLAYOUT* s = wp_get_layout(b, chunk, cell);
    if (line >= s->line_count || !b->hdr.draw || !b->hdr.draw->out_dc) return 0;
    DEWPLINE l = s->lines[line];
    const DEWPRUN* runs = s->runs + l.first_run;
    const DEWPPARA* para = &s->paras[l.para < s->para_count ? l.para : 0];
    if (l.flags & WPL_ROW) {
        DEWPPARA p = *para;
        wp_row(b, chunk, &l, runs, &p, x, y, flags);
        return l.height;
    }
    HGLOBAL h = b->st.ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    LPCBYTE text = h ? (LPCBYTE)GlobalLock(h) : nullptr;
    if (!text) return l.height;
    DWORD size = GlobalSize(h);
    WORD len = (WORD)(size < CH_CHUNKSIZE ? size : CH_CHUNKSIZE);
    WpDraw d;
    memset(&d, 0, sizeof d);
    d.b = b;
    d.dc = b->hdr.draw->out_dc;
    d.req = l.req;
    d.own = l.req.style;
    d.chunk = chunk;
    d.flags = &flags;
    d.baseline = y + (int)wp_to_display(b, l.ascent);
    SetBkMode(d.dc, TRANSPARENT);
    SetTextAlign(d.dc, TA_BASELINE | TA_LEFT);
    SetTextColor(d.dc, (b->hdr.flags & DEHDR_PRINTING) ? RGB(0, 0, 0) : b->st.text_colour);
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    wp_track_start(b, &d.track, chunk, l.start);
    wp_walk_runs(&d, &l, runs, text, len, x);
    wp_track_end(b, &d.track);
    SetBkMode(d.dc, TRANSPARENT);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    wp_release_font(b, d.font);
    GlobalUnlock(h);
    return l.height;
}
// Measures one line of a chunk into the current-line cache: an entry for each character, tab,
// field, localized string and object as drawn (a table row: one for each cell but the last),
// then the final entry at the break that ended the line, or after its last run.
void wp_measure_line(LPDEWPBLOCK b, WORD chunk, WORD line, DEWPLINECACHE* cache) {
    cache->chunk = (SHORT)chunk;
    cache->line = line;
    cache->count = 0;
    cache->flags = 0;
    DEWPLAYOUT* s = wp_get_layout(b, chunk, nullptr);
    if (line >= s->line_count) {
        cache->e[cache->count++] = DEWPENTRY{0, 0, WPCODE_LINEEND, -1};
        return;
    }
    DEWPLINE l = s->lines[line];
    cache->flags = l.flags;
    WORD nruns = l.runs;
    DEWPRUN last = nruns ? s->runs[l.first_run + nruns - 1] : DEWPRUN{l.start, l.start, 0, 0};
    if (l.flags & WPL_ROW) {
        for (WORD i = 0; i + 1 < nruns && cache->count < WP_CACHE_MAX - 1; ++i) {
            const DEWPRUN& r = s->runs[l.first_run + i];
            cache->e[cache->count++] =
                DEWPENTRY{r.start, (SHORT)wp_to_display(b, (LONG)l.x + r.x), ' ', -1};
        }
        LONG end = wp_to_display(b, (LONG)l.x + l.width);
        cache->e[cache->count++] =
            DEWPENTRY{last.start, (SHORT)(end > 0x7FFF ? 0x7FFF : end), WPCODE_BREAKEND, -1};
        return;
    }
    HGLOBAL h = b->st.ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    LPCBYTE text = h ? (LPCBYTE)GlobalLock(h) : nullptr;
    WORD len = 0;
    WpDraw d;
    memset(&d, 0, sizeof d);
    d.b = b;
    d.cache = cache;
    d.req = l.req;
    d.own = l.req.style;
    d.chunk = chunk;
    WORD flags = 0;
    d.flags = &flags;
    if (text) {
        DWORD size = GlobalSize(h);
        len = (WORD)(size < CH_CHUNKSIZE ? size : CH_CHUNKSIZE);
        DEWPRUN* runs = s->runs + l.first_run;
        wp_track_start(b, &d.track, chunk, l.start);
        wp_walk_runs(&d, &l, runs, text, len, 0);
        wp_track_end(b, &d.track);
    }
    if ((d.req.style & VWFONT_ITALIC) && d.font) d.px += d.font->overhang;
    BOOL brk = text && wp_is_line_break(text, len, last.end);
    cache->e[cache->count++] = DEWPENTRY{last.end, (SHORT)(d.px > 0x7FFF ? 0x7FFF : d.px),
                                         (WORD)(brk ? WPCODE_BREAKEND : WPCODE_LINEEND), -1};
    if (d.font) wp_release_font(b, d.font);
    if (text) GlobalUnlock(h);
}

// Fills a bar with a solid colour, at least one pixel wide and high.
void wp_fill_bar(LPDEWPBLOCK b, int x, int y, int w, int h, COLORREF c) {
    if (!b->hdr.draw || !b->hdr.draw->out_dc) return;
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    HBRUSH br = CreateSolidBrush(c);
    RECT r = {x, y, x + w, y + h};
    FillRect(b->hdr.draw->out_dc, &r, br);
    DeleteObject(br);
}

// Puts the object's rectangle into the record handed to the view window.
void wp_object_place(LPBYTE rec, LONG left, LONG top, LONG right, LONG bottom) {
    kv_put16(rec + DEOBJ_RECT, (WORD)(SHORT)left);
    kv_put16(rec + DEOBJ_RECT + 2, (WORD)(SHORT)top);
    kv_put16(rec + DEOBJ_RECT + 4, (WORD)(SHORT)right);
    kv_put16(rec + DEOBJ_RECT + 6, (WORD)(SHORT)bottom);
}

// Copies the record of a graphic object of the section's object table, whose records are each
// as long as their first word says, into a record for the view window (DEOBJ_MSGSIZE bytes): a
// shorter record is padded with zeros, the object number follows it, and a record that wants
// its size measured gets it from the view window (VWM_OBJECTSIZE) in pixels.
BOOL wp_object_record(LPDEWPBLOCK b, DWORD index, LPBYTE out) {
    DESECINFO* s = &b->st.sec;
    if (!s->objects || index >= s->object_count) return FALSE;
    DWORD size = GlobalSize(s->objects);
    LPCBYTE p = (LPCBYTE)GlobalLock(s->objects);
    if (!p) return FALSE;
    DWORD off = 0;
    BOOL ok = TRUE;
    for (DWORD i = 0; i < index && ok; ++i) {
        WORD n = off + 2 <= size ? kv_get16(p + off) : 0;
        ok = n >= 2;
        off += n;
    }
    WORD n = ok && off + 2 <= size ? kv_get16(p + off) : 0;
    ok = ok && n >= 2 && off + n <= size;
    if (ok) {
        memset(out, 0, DEOBJ_MSGSIZE);
        memcpy(out, p + off, n < SOOBJ_SIZE ? n : SOOBJ_SIZE);
        kv_put16(out + SOOBJ_RECSIZE, SOOBJ_SIZE);
        kv_put32(out + DEOBJ_NUMBER, ((DWORD)b->hdr.section << 20) | (index & 0xFFFFF));
    }
    GlobalUnlock(s->objects);
    if (ok && (kv_get16(out + SOOBJ_FLAGS) & SOOBJF_PIXELS))
        de_tell(&b->hdr, VWM_OBJECTSIZE, 0, (LPARAM)out);
    return ok;
}
