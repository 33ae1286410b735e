// The player's text: text at a point, cut where the annotation highlighting changes when the view
// tracks annotations, and text frames, whose paragraphs are laid out into lines of words and
// inline objects and drawn element by element at the frame's transform.
#include <cstdlib>
#include <cstring>
#include <utility>
#include "met_private.h"

namespace {

// The fields of a tracking record the player reads.
#define TRK_USETEXT 2
#define TRK_USEBACK 4
#define TRK_USESTYLE 6
#define TRK_TEXT 8
#define TRK_BACK 12
#define TRK_NEXT 22
#define TRK_STYLE 26
// Style bits of a tracking record.
#define TRK_UNDERLINE 1
#define TRK_ITALIC 2
#define TRK_BOLD 4
#define TRK_STRIKE 8

// The alignment of a frame's text: on the baseline.
#define MET_BASELINE 24

// The text position of a character of the chunk: the base position, the chunk in the high word
// and the character's offset in the chunk in the low word.
DWORD met_text_pos(DEVECBLOCK* b, const BYTE* at) {
    const METPLAYER* pl = &b->pl;
    return b->base_pos + MAKELONG((WORD)(at - pl->chunk), pl->chunk_index);
}

// Where the characters of a text lie in the chunk: the text itself when it lies there, else
// (a rewritten record) the characters of the record being executed.
const BYTE* met_chunk_chars(DEVECBLOCK* b, const BYTE* chars) {
    const METPLAYER* pl = &b->pl;
    if (pl->chunk && chars >= pl->chunk && chars < pl->chunk + pl->chunk_len) return chars;
    return pl->rec_chars ? pl->rec_chars : pl->chunk;
}

// Applies the highlighting of the first tracking record; answers a font made for it, or 0.
HFONT met_highlight(DEVECBLOCK* b, HDC dc) {
    const BYTE* t = b->track[0];
    const METPLAYER* pl = &b->pl;
    SetTextColor(dc, kv_get16(t + TRK_USETEXT) ? kv_get32(t + TRK_TEXT) : pl->text_colour);
    if (kv_get16(t + TRK_USEBACK)) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, kv_get32(t + TRK_BACK));
    } else {
        SetBkMode(dc, pl->bk_mode);
        SetBkColor(dc, pl->bk_colour);
    }
    if (!kv_get16(t + TRK_USESTYLE)) return 0;
    const BYTE* e = met_cache_current(&b->pl.fonts);
    HFONT f = met_font_variant(b, e, t[TRK_STYLE]);
    met_cache_unlock(&b->pl.fonts);
    if (f) SelectObject(dc, f);
    return f;
}

// Puts the drawing state's text settings and font back into the DC.
void met_text_restore(DEVECBLOCK* b, HDC dc) {
    const METPLAYER* pl = &b->pl;
    SetTextColor(dc, pl->text_colour);
    SetBkMode(dc, pl->bk_mode);
    SetBkColor(dc, pl->bk_colour);
    METCACHE* c = &b->pl.fonts;
    SelectObject(dc, c->count ? c->handles[0] : GetStockObject(SYSTEM_FONT));
}

// A screen DC in the text mapping mode with the current font at escapement 0 selected, for
// measuring in the drawing's own units; released by met_measure_end.
struct Measure {
    HDC dc = 0;
    HFONT font = 0;
    HGDIOBJ old = 0;
};

void met_measure_font(DEVECBLOCK* b, Measure* m, const BYTE* elem) {
    HFONT f = met_font_variant(b, elem, -1);
    if (!f) return;
    SelectObject(m->dc, f);
    if (m->font) DeleteObject(m->font);
    m->font = f;
}

BOOL met_measure_begin(DEVECBLOCK* b, Measure* m) {
    m->dc = GetDC(0);
    if (!m->dc) return FALSE;
    SetMapMode(m->dc, MM_TEXT);
    m->old = SelectObject(m->dc, GetStockObject(SYSTEM_FONT));
    const BYTE* e = met_cache_current(&b->pl.fonts);
    met_measure_font(b, m, e);
    met_cache_unlock(&b->pl.fonts);
    return TRUE;
}

void met_measure_end(Measure* m) {
    if (!m->dc) return;
    SelectObject(m->dc, m->old);
    if (m->font) DeleteObject(m->font);
    ReleaseDC(0, m->dc);
    *m = Measure{};
}

LONG met_width(Measure* m, const BYTE* s, WORD n) {
    SIZE sz = {0, 0};
    if (n) GetTextExtentPoint(m->dc, (LPCSTR)s, n, &sz);
    return sz.cx;
}

// The layout of one line in progress.
struct Line {
    LONG x;
    LONG height;
    LONG ascent;
    WORD first; // its first element
};

// Adds a layout element; one that cannot be stored is not drawn.
void met_elem_add(METPLAYER* pl, LONG x, LONG y, const BYTE* first, const BYTE* last) {
    if (pl->elem_count >= pl->elem_cap) {
        if (pl->elem_cap >= 0xFFFF - MET_LAYOUTSTEP) return;
        WORD cap = (WORD)(pl->elem_cap + MET_LAYOUTSTEP);
        HGLOBAL h = pl->h_elems ? GlobalReAlloc(pl->h_elems, cap * sizeof(METELEM), GMEM_MOVEABLE)
                                : GlobalAlloc(GMEM_MOVEABLE, cap * sizeof(METELEM));
        if (!h) return;
        pl->h_elems = h;
        pl->elem_cap = cap;
    }
    METELEM* e = (METELEM*)GlobalLock(pl->h_elems);
    e[pl->elem_count++] = {met_clamp16(x), met_clamp16(y), first, last};
    GlobalUnlock(pl->h_elems);
}

// Ends a line: its elements go onto its baseline and move by the alignment; the next line's top.
void met_line_end(METPLAYER* pl, Line* ln, LONG font_h, LONG font_asc, BOOL last) {
    if (ln->height == 0) ln->height = font_h, ln->ascent = font_asc;
    METELEM* e = pl->h_elems ? (METELEM*)GlobalLock(pl->h_elems) : nullptr;
    WORD n = (WORD)(pl->elem_count - ln->first);
    LONG free = pl->line_width - ln->x;
    if (free < 0) free = 0;
    for (WORD k = 0; e && k < n; ++k) {
        METELEM* el = &e[ln->first + k];
        LONG shift = 0;
        if (pl->align == SOVALIGN_RIGHT) shift = free;
        if (pl->align == SOVALIGN_CENTER) shift = free / 2;
        if (pl->align == SOVALIGN_JUSTIFY && !last) shift = k * (free / n);
        el->x = met_clamp16(el->x + shift);
        el->y = met_clamp16(el->y + ln->ascent);
    }
    if (e) GlobalUnlock(pl->h_elems);
    WORD pct = last ? pl->spacing_para : pl->spacing_line;
    pl->line_y = met_clamp16(pl->line_y + ln->height * (pct ? pct : 100) / 100);
    ln->first = pl->elem_count;
    ln->x = pl->indent_left;
    ln->height = ln->ascent = 0;
}

// Lays a paragraph out from a record of the chunk to its end (or the chunk's).
void met_layout(DEVECBLOCK* b, const BYTE* from) {
    METPLAYER* pl = &b->pl;
    pl->elem_count = 0;
    pl->next_elem = 0;
    pl->laid_out = TRUE;
    Measure m;
    if (!met_measure_begin(b, &m)) return;
    TEXTMETRIC tm;
    GetTextMetrics(m.dc, &tm);
    Line ln = {pl->indent_first, 0, 0, 0};
    const BYTE* end = pl->chunk + pl->chunk_len;
    BOOL para_end = FALSE;
    for (const BYTE* r = from; r + CHVI_DATA <= end && !para_end;) {
        WORD id = kv_get16(r + CHVI_ID), len = kv_get16(r + CHVI_LENGTH);
        const BYTE* d = r + CHVI_DATA;
        if (id == CHVEC_END || d + len > end || !sov_known(id)) break;
        if (!sov_whole(id, d, len)) {
            r = d + len;
            continue;
        }
        if (id == SOVA_FONT) {
            met_measure_font(b, &m, d);
            GetTextMetrics(m.dc, &tm);
        } else if (id == SOVO_FRAMETEXT) {
            WORD n = kv_get16(d);
            const BYTE* c = d + 2;
            for (WORD i = 0; i < n;) {
                if (c[i] == '\t') {
                    if (ln.x < pl->indent_left) ln.x = pl->indent_left;
                    ++i;
                    continue;
                }
                WORD j = i;
                while (j < n && c[j] != ' ' && c[j] != '\t') ++j;
                while (j < n && c[j] == ' ') ++j;
                LONG w = met_width(&m, c + i, (WORD)(j - i));
                if (ln.x + w > pl->line_width && pl->elem_count > ln.first)
                    met_line_end(pl, &ln, tm.tmHeight, tm.tmAscent, FALSE);
                met_elem_add(pl, ln.x, pl->line_y, c + i, c + j);
                ln.x += w;
                if (tm.tmHeight > ln.height) ln.height = tm.tmHeight;
                if (tm.tmAscent > ln.ascent) ln.ascent = tm.tmAscent;
                i = j;
            }
        } else if (id == SOVO_FRAMEOBJECT) {
            POINT p[2] = {{(SHORT)kv_get16(d), (SHORT)kv_get16(d + 2)},
                          {(SHORT)kv_get16(d + 4), (SHORT)kv_get16(d + 6)}};
            if (pl->object_stack.groups) {
                METXSTACK keep = pl->group_stack;
                pl->group_stack = METXSTACK{};
                met_xform_points(b, p, 2);
                pl->group_stack = keep;
            }
            LONG w = labs(p[1].x - p[0].x), h = labs(p[1].y - p[0].y);
            if (ln.x + w > pl->line_width && pl->elem_count > ln.first)
                met_line_end(pl, &ln, tm.tmHeight, tm.tmAscent, FALSE);
            met_elem_add(pl, ln.x, pl->line_y, r, d + len);
            ln.x += w;
            if (h > ln.ascent) ln.height += h - ln.ascent, ln.ascent = h;
        } else if (id == SOVO_FRAMEPARAEND) {
            met_line_end(pl, &ln, tm.tmHeight, tm.tmAscent, TRUE);
            para_end = TRUE;
        } else if (id == SOVO_ENDFRAME) {
            break;
        }
        r = d + len;
    }
    if (!para_end && pl->elem_count > ln.first) {
        WORD align = pl->align;
        if (align == SOVALIGN_JUSTIFY) pl->align = SOVALIGN_LEFT;
        met_line_end(pl, &ln, tm.tmHeight, tm.tmAscent, FALSE);
        pl->align = align;
    }
    met_measure_end(&m);
}

// Moves the frame's transform to an element and answers the element's origin through every
// transform.
POINT met_elem_origin(DEVECBLOCK* b, const METELEM& e) {
    METPLAYER* pl = &b->pl;
    met_frame_translate(b, pl->frame.left + e.x * pl->dirx, pl->frame.top + e.y * pl->diry);
    POINT o = {0, 0};
    met_xform_points(b, &o, 1);
    return o;
}

// The element of the layout at an index, copied; FALSE past the last.
BOOL met_elem(METPLAYER* pl, WORD i, METELEM* out) {
    if (i >= pl->elem_count || !pl->h_elems) return FALSE;
    *out = ((METELEM*)GlobalLock(pl->h_elems))[i];
    GlobalUnlock(pl->h_elems);
    return TRUE;
}

} // namespace

HFONT met_font_variant(DEVECBLOCK* b, const BYTE* elem, int style) {
    LOGFONT lf{};
    if (elem) {
        lf.lfHeight = (SHORT)kv_get16(elem);
        lf.lfWidth = (SHORT)kv_get16(elem + 2);
        lf.lfWeight = (SHORT)kv_get16(elem + SOVLF_WEIGHT);
        memcpy(&lf.lfItalic, elem + 10, 8);
        memcpy(lf.lfFaceName, elem + SOVLF_FACE, LF_FACESIZE);
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
    } else {
        GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    }
    (void)b;
    lf.lfEscapement = lf.lfOrientation = 0;
    if (style >= 0) {
        lf.lfWeight = (style & TRK_BOLD) ? 700 : 400;
        lf.lfUnderline = (style & TRK_UNDERLINE) ? 1 : 0;
        lf.lfItalic = (style & TRK_ITALIC) ? 1 : 0;
        lf.lfStrikeOut = (style & TRK_STRIKE) ? 1 : 0;
    }
    return CreateFontIndirect(&lf);
}

void met_text_out(DEVECBLOCK* b, HDC dc, LONG x, LONG y, WORD align, const BYTE* chars, WORD n) {
    SetTextAlign(dc, align);
    if (!b->tracking || !b->hdr.track_anno) {
        TextOut(dc, x, y, (LPCSTR)chars, n);
        return;
    }
    const BYTE* at = met_chunk_chars(b, chars);
    Measure m;
    BOOL measure = met_measure_begin(b, &m);
    for (WORD i = 0; i < n;) {
        DWORD pos = met_text_pos(b, at + i);
        b->hdr.track_anno(&b->hdr, pos, b->track[1]);
        DWORD next = kv_get32(b->track[1] + TRK_NEXT);
        WORD piece = (WORD)(n - i);
        if (next > pos && next - pos < piece) piece = (WORD)(next - pos);
        b->hdr.track_anno(&b->hdr, pos, b->track[0]);
        HFONT f = met_highlight(b, dc);
        TextOut(dc, x, y, (LPCSTR)chars + i, piece);
        if (f) {
            met_text_restore(b, dc);
            DeleteObject(f);
        }
        if (measure) x += met_width(&m, chars + i, piece);
        i = (WORD)(i + piece);
    }
    met_measure_end(&m);
    met_text_restore(b, dc);
}

void met_frame_begin(DEVECBLOCK* b, const BYTE* d) {
    METPLAYER* pl = &b->pl;
    memcpy(&pl->frame, d, sizeof pl->frame);
    SOVFRAME* f = &pl->frame;
    if (f->bFlags & SOVFRAME_ROTATED) {
        LONG cx = (f->left + f->right) / 2, cy = (f->top + f->bottom) / 2;
        LONG w = labs(f->right - f->left), h = labs(f->bottom - f->top);
        LONG co = labs(met_cos(f->angle)), si = labs(met_sin(f->angle));
        if (co == 0) {
            std::swap(w, h);
        } else if (f->width) {
            w = f->width;
            h = (LONG)((long long)(h - (long long)w * si / 10000) * 10000 / co);
        } else {
            LONG a = met_angle(b, cx, cy, f->px, f->py);
            LONG dist = met_distance(f->px - cx, f->py - cy, a);
            w = 2 * dist * labs(met_cos(a - f->angle)) / 10000;
            h = 2 * dist * labs(met_sin(a - f->angle)) / 10000;
        }
        f->left = met_clamp16(cx - w / 2 * pl->dirx);
        f->right = met_clamp16(cx + w / 2 * pl->dirx);
        f->top = met_clamp16(cy - h / 2 * pl->diry);
        f->bottom = met_clamp16(cy + h / 2 * pl->diry);
    }
    pl->frame_open = TRUE;
    pl->laid_out = FALSE;
    LONG w = labs((LONG)f->right - f->left);
    pl->line_width = (SHORT)(w > 32767 ? 32767 : w);
    pl->line_y = 0;
    pl->elem_count = 0;
    pl->next_elem = 0;
    SOVTRANSFORM t{};
    t.bFlags = SOVT_MOVEX | SOVT_MOVEY;
    t.px = f->left;
    t.py = f->top;
    met_push(b, &pl->group_stack, (const BYTE*)&t, 1);
    pl->frame_group = pl->group_stack.groups;
    met_xform_flags(b);
}

void met_frame_record(DEVECBLOCK* b, HDC dc, WORD id, const BYTE* d, WORD len) {
    METPLAYER* pl = &b->pl;
    if (!pl->frame_open) return;
    if (!pl->laid_out && id != SOVO_FRAMEOBJECTEND && pl->rec) met_layout(b, pl->rec);
    METELEM e;
    switch (id) {
    case SOVO_FRAMETEXT: {
        const BYTE* c = d + 2;
        WORD n = kv_get16(d);
        while (met_elem(pl, pl->next_elem, &e) && e.first >= c && e.first < c + n) {
            POINT o = met_elem_origin(b, e);
            WORD k = (WORD)(e.last > c + n ? c + n - e.first : e.last - e.first);
            met_text_out(b, dc, o.x, o.y, MET_BASELINE, e.first, k);
            ++pl->next_elem;
        }
        (void)len;
        return;
    }
    case SOVO_FRAMEOBJECT:
        if (met_elem(pl, pl->next_elem, &e)) met_elem_origin(b, e);
        return;
    case SOVO_FRAMEOBJECTEND: ++pl->next_elem; return;
    case SOVO_FRAMEPARAEND:
        pl->laid_out = FALSE;
        pl->elem_count = 0;
        pl->next_elem = 0;
        return;
    default: return;
    }
}

void met_frame_end(DEVECBLOCK* b) {
    METPLAYER* pl = &b->pl;
    if (!pl->frame_open) return;
    pl->frame_open = FALSE;
    pl->laid_out = FALSE;
    pl->elem_count = 0;
    met_pop(b, &pl->group_stack);
    pl->frame_group = 0;
    met_xform_flags(b);
}

void met_frame_free(METPLAYER* pl) {
    if (pl->h_elems) GlobalFree(pl->h_elems);
    pl->h_elems = 0;
    pl->elem_cap = pl->elem_count = pl->next_elem = 0;
    pl->frame_open = FALSE;
    pl->laid_out = FALSE;
}
