// The line formatter: measures the text of a paragraph from its line's start, breaks it at blanks,
// tabs or inside over-long words, places tab runs at their stops, and gives the finished line its
// height, spacing and alignment. Table rows are handed to the row formatter.
#include <cstring>
#include "wp_private.h"

namespace {

#define WP_NOTAB 999
#define WP_LONGWORD_STEPS 12

// The running values of one line.
struct WpLine {
    DEWPCTX* c;
    LPVWFONTENTRY font;
    VWFONTREQ req;
    LONG x, max_a, max_d, avail, indent;
    WORD tab_kind, tab_index, leader;
    LONG tab_text_x, stop_x, dec_x;
    BYTE dec_char;
    BOOL dec_found;
    // The last break opportunity: before it (the first blank), after it, and the line there.
    LONG bb, ba, bx, b_a, b_d;
    VWFONTREQ b_req;
    BOOL b_set;
    // The long-word break: the character that begins the next line when a word overflows.
    LONG lw, lw_x, lw_a, lw_d;
    VWFONTREQ lw_req;
    WORD steps;
    BOOL in_blank, overhang_added;
    DEWPTRACK track; // annotations over the line
    WORD own;        // the text's own font style, which a highlight's third attribute overrides
};

// The run being filled.
DEWPRUN* wp_cur_run(WpLine* f) {
    DEWPCTX* c = f->c;
    if (!c->run_count) return nullptr;
    return &(*c->runs.runs)[c->run_first + c->run_count - 1];
}

// Takes the font of the current request; with grow the line's ascent and descent grow to what
// its text takes.
void wp_take_font(WpLine* f, BOOL grow) {
    LPDEWPBLOCK b = f->c->b;
    if (f->font) wp_release_font(b, f->font);
    f->font = wp_get_font(b, b->st.font_kind, &f->req);
    if (grow) {
        LONG a, d;
        wp_text_metrics(b, b->st.font_kind, &f->req, &a, &d);
        if (a > f->max_a) f->max_a = a;
        if (d > f->max_d) f->max_d = d;
    }
}

// Ends the pending tab's run at end; aligned runs (right, centre, decimal) move so their text
// ends at, centres on or puts its decimal character at the stop, never left of where it began.
void wp_finish_run(WpLine* f, WORD end, BOOL align) {
    DEWPRUN* r = wp_cur_run(f);
    if (!r) return;
    r->end = end;
    if (f->tab_kind < SOTAB_RIGHT || f->tab_kind > SOTAB_DECIMAL || f->tab_kind == WP_NOTAB) return;
    if (!align) return;
    LONG w = f->x - f->tab_text_x, nx;
    if (f->tab_kind == SOTAB_CENTER)
        nx = f->stop_x - w / 2;
    else if (f->tab_kind == SOTAB_DECIMAL && f->dec_found)
        nx = f->stop_x - (f->dec_x - f->tab_text_x);
    else
        nx = f->stop_x - w;
    if (nx < f->tab_text_x) nx = f->tab_text_x;
    r->x = (WORD)nx;
    f->x = nx + w;
}

// Remembers a break opportunity before the byte at and after the byte at next.
void wp_note_break(WpLine* f, WORD at, WORD next, BOOL blank) {
    if (!f->in_blank) {
        f->bx = f->x;
        f->bb = at;
    }
    if (blank) f->in_blank = TRUE;
    f->ba = next;
    f->b_a = f->max_a;
    f->b_d = f->max_d;
    f->b_req = f->req;
    f->b_set = TRUE;
}

// Ends the line at the last break opportunity (or the long-word break) so the paragraph goes on.
WORD wp_wrap(WpLine* f, BOOL long_word) {
    DEWPCTX* c = f->c;
    DEWPLINE* l = c->line;
    LONG after = long_word ? f->lw : f->ba;
    wp_finish_run(f, (WORD)after, FALSE);
    l->width = (WORD)(long_word ? f->lw_x : f->bx);
    LONG a = long_word ? f->lw_a : f->b_a, d = long_word ? f->lw_d : f->b_d;
    l->height = (WORD)(a + d);
    l->ascent = (WORD)a;
    c->next->req = long_word ? f->lw_req : f->b_req;
    c->next->start = (WORD)after;
    c->next->flags = 0;
    return 1;
}

// Ends the line at a token: the text width without trailing blanks, the tab run aligned, the
// next line starting after the token (a new paragraph when para).
WORD wp_end_line(WpLine* f, WORD at, WORD next, BOOL para) {
    DEWPCTX* c = f->c;
    DEWPLINE* l = c->line;
    if (f->in_blank) f->x = f->bx;
    wp_finish_run(f, at, TRUE);
    l->width = (WORD)f->x;
    l->height = (WORD)(f->max_a + f->max_d);
    l->ascent = (WORD)f->max_a;
    c->next->req = f->req;
    c->next->start = next;
    c->next->flags = para ? WPL_FIRST : 0;
    if (para) l->flags |= WPL_LAST;
    return para ? 0 : 1;
}

// Adds a width; answers 1 (the line wrapped) or 0 (the line goes on, overflowing if it must).
int wp_add_width(WpLine* f, LONG w, WORD at, BOOL char_like, BOOL* wrapped) {
    *wrapped = FALSE;
    BOOL count = !f->b_set && f->x != 0;
    if (count && char_like && ++f->steps >= WP_LONGWORD_STEPS) {
        f->lw = at;
        f->lw_x = f->x;
        f->lw_a = f->max_a;
        f->lw_d = f->max_d;
        f->lw_req = f->req;
    }
    f->x += w;
    if (f->x <= f->avail) return 0;
    if (f->b_set) {
        *wrapped = TRUE;
        return wp_wrap(f, FALSE);
    }
    if (char_like && f->lw == at && f->lw_x > 0) {
        *wrapped = TRUE;
        return wp_wrap(f, TRUE);
    }
    return 0;
}

// Measures a text of the engine's own (a field, a localized string) as one piece without a
// break opportunity; answers TRUE when the line wrapped before it.
BOOL wp_add_text(WpLine* f, const char* s, WORD len, WORD* result) {
    LONG w = 0;
    for (WORD i = 0; i < len; ++i) w += f->font->widths[(BYTE)s[i]];
    f->in_blank = FALSE;
    f->x += w;
    if (f->x <= f->avail || !f->b_set) return FALSE;
    *result = wp_wrap(f, FALSE);
    return TRUE;
}

// The next tab stop right of x by more than 90 twips; stops past the twentieth, and empty ones,
// follow every half inch after the stop before.
void wp_find_stop(WpLine* f) {
    LPDEWPBLOCK b = f->c->b;
    const DEWPPARA* p = f->c->para;
    LONG min = f->x + wp_twips(b, 90);
    LONG step = wp_twips(b, 720);
    if (step < 1) step = 1;
    LONG sx = f->stop_x;
    for (DWORD guard = 0; guard < 200000; ++guard) {
        WORD i = f->tab_index++;
        if (i < WP_TABSTOPS && p->tabs[i].kind != SOTAB_EMPTY) {
            sx = wp_twips(b, p->tabs[i].pos) - f->indent;
            f->tab_kind = p->tabs[i].kind;
            f->dec_char = (BYTE)p->tabs[i].decimal;
            f->leader = p->tabs[i].unused;
        } else {
            sx += step;
            f->tab_kind = SOTAB_LEFT;
            f->dec_char = 0;
            f->leader = 0;
        }
        if (sx > min) break;
        if (f->tab_index > WP_TABSTOPS + 2 && sx > 0x7FFF0000L - step) break;
    }
    if (f->tab_kind < SOTAB_LEFT || f->tab_kind > SOTAB_DECIMAL) f->tab_kind = SOTAB_LEFT;
    f->stop_x = sx;
}

// A tab at offset at, the next byte at next: a break opportunity, the end of the pending run,
// and a new run placed at (or aligned on) the next stop. FALSE when no run can be had.
BOOL wp_tab(WpLine* f, WORD at, WORD next) {
    DEWPCTX* c = f->c;
    wp_note_break(f, at, next, FALSE);
    f->in_blank = FALSE;
    if (f->tab_kind == WP_NOTAB) f->tab_index = 0;
    wp_finish_run(f, at, TRUE);
    wp_find_stop(f);
    DEWPRUN* r = wp_run_new(c);
    if (!r) return FALSE;
    r->start = next;
    r->leader = f->leader;
    if (f->tab_kind == SOTAB_LEFT) {
        f->x = f->stop_x;
        r->x = (WORD)f->stop_x;
    } else {
        f->tab_text_x = f->x;
        r->x = (WORD)f->x;
        f->dec_found = FALSE;
    }
    return TRUE;
}

// Starts a line: its font and metrics, indent, available width and first run.
void wp_start(WpLine* f) {
    DEWPCTX* c = f->c;
    LPDEWPBLOCK b = c->b;
    DEWPLINE* l = c->line;
    f->req = l->req;
    f->font = nullptr;
    wp_take_font(f, FALSE);
    wp_text_metrics(b, b->st.font_kind, &f->req, &f->max_a, &f->max_d);
    f->tab_kind = WP_NOTAB;
    f->bb = f->ba = f->lw = -1;
    l->flags &= (WORD) ~(WPL_LAST | WPL_ROW);
    l->x = 0;
    if (!(l->flags & (WPL_YPAGE | WPL_YREL))) l->y = 0;
    const DEWPPARA* p = c->para;
    BOOL first = (l->flags & WPL_FIRST) != 0;
    f->indent = wp_twips(b, first ? p->first : p->left);
    f->avail =
        (b->st.right_edge - b->st.left_edge) - wp_twips(b, p->right + (first ? p->first : p->left));
    memset(c->next, 0, sizeof *c->next);
    c->next->carry = 0xFFFF;
    DEWPRUN* r = wp_run_new(c);
    if (r) r->start = l->start;
    f->own = f->req.style;
    wp_track_start(b, &f->track, c->chunk, l->start);
}

// Annotation tracking at an offset: a highlight's third attribute stands for the text's style,
// and a marker's icon takes its width, the line at least as high as the icon.
void wp_track_at(WpLine* f, WORD at) {
    LPDEWPBLOCK b = f->c->b;
    WORD a = wp_track(b, &f->track, f->c->chunk, at);
    if (a & VWTRACK_STYLE) {
        WORD style = f->track.rec.third_valid ? f->track.rec.third : f->own;
        if (style != f->req.style) {
            f->req.style = style;
            wp_take_font(f, TRUE);
        }
    }
    if (a & VWTRACK_MARKER) {
        LONG w = b->st.display_res > 0 ? WP_ICON * b->st.layout_res / b->st.display_res : WP_ICON;
        f->x += w;
        if (w > f->max_a) f->max_a = w;
    }
}

} // namespace

// Formats one line from the current line record's start; answers 1 while the paragraph goes on.
WORD wp_format_line(DEWPCTX* c) {
    if (c->in_table && !c->cellctx) return wp_format_row(c);
    LPDEWPBLOCK b = c->b;
    BOOL draft = b->st.display_mode == WPMODE_DRAFT;
    WpLine f;
    memset(&f, 0, sizeof f);
    f.c = c;
    wp_start(&f);
    WORD at = c->line->start, result = 0;
    BOOL done = FALSE;
    while (!done) {
        if (at >= c->len) {
            result = wp_end_line(&f, at, at, TRUE);
            break;
        }
        if (f.track.on) wp_track_at(&f, at);
        BYTE ch = c->text[at];
        if (ch == 0) {
            ++at;
            continue;
        }
        BOOL hidden = (f.req.style & WPSTYLE_HIDDEN) != 0 || f.track.rec.region;
        BOOL wrapped;
        if (ch != 0xFF) {
            if (hidden) {
                ++at;
                continue;
            }
            if (ch == ' ') {
                wp_note_break(&f, at, (WORD)(at + 1), TRUE);
                f.x += f.font->widths[(BYTE)' '];
                f.overhang_added = FALSE;
                ++at;
                continue;
            }
            if (f.tab_kind == SOTAB_DECIMAL && ch == f.dec_char && !f.dec_found) {
                f.dec_x = f.x;
                f.dec_found = TRUE;
            }
            f.in_blank = FALSE;
            result = (WORD)wp_add_width(&f, f.font->widths[ch], at, TRUE, &wrapped);
            if (wrapped) break;
            ++at;
            continue;
        }
        WORD n = wp_token_length(c->text, c->len, at);
        BYTE type = n ? c->text[at + 1] : SOTOK_ENDCHUNK;
        LPCBYTE t = c->text + at + CHTOK_DATA;
        WORD next = (WORD)(at + n);
        switch (type) {
        case SOTOK_CHARATTR: {
            WORD style = f.own = wp_apply_attr(f.own, t[CHATTR_CODE], t[CHATTR_ON], FALSE);
            if (f.track.rec.third_valid) break;
            if ((f.req.style & VWFONT_ITALIC) && !(style & VWFONT_ITALIC) && !f.overhang_added) {
                f.x += f.font->overhang;
                f.overhang_added = TRUE;
            }
            if (!(f.req.style & VWFONT_ITALIC) && (style & VWFONT_ITALIC)) f.overhang_added = FALSE;
            if (style != f.req.style) {
                BOOL script = ((style ^ f.req.style) & WPSTYLE_SCRIPT) != 0;
                f.req.style = style;
                wp_take_font(&f, script);
            }
            break;
        }
        case SOTOK_CHARHEIGHT:
            if (!draft) {
                f.req.size = wp_char_height(t);
                wp_take_font(&f, TRUE);
            }
            break;
        case SOTOK_FONTID:
            if (!draft && wp_font_by_id(b, kv_get32(t), &f.req)) wp_take_font(&f, TRUE);
            break;
        case SOTOK_SPECIALCHAR:
        case SOTOK_CHARX: {
            if (t[CHCHAR_FLAGS] & SOCF_HIDDEN) break;
            BYTE kind = t[CHCHAR_VALUE];
            if (type == SOTOK_CHARX) {
                if (hidden) break;
                BYTE cc = kind;
                if (cc == ' ') {
                    wp_note_break(&f, at, next, TRUE);
                    f.x += f.font->widths[(BYTE)' '];
                    break;
                }
                f.in_blank = FALSE;
                result = (WORD)wp_add_width(&f, f.font->widths[cc], at, TRUE, &wrapped);
                if (wrapped) done = TRUE;
                break;
            }
            if (kind == SOCHAR_TAB || kind == SOCHAR_CELLTAB) {
                if (!wp_tab(&f, at, next)) {
                    result = wp_end_line(&f, at, next, FALSE);
                    done = TRUE;
                }
            } else if (kind == SOCHAR_PAGEBREAK) {
                c->line->flags |= WPL_PAGEBREAK;
                c->last_break = SOBRK_EOF;
                result = wp_end_line(&f, at, next, TRUE);
                done = TRUE;
            } else if (kind == SOCHAR_LINEBREAK) {
                result = wp_end_line(&f, at, next, FALSE);
                done = TRUE;
            } else if (!hidden && kind == SOCHAR_NOANSI) {
                // Drawn as a box of the font's average width, measured like a character.
                LONG w = f.font->avg_width > 2 ? f.font->avg_width : 3;
                f.in_blank = FALSE;
                result = (WORD)wp_add_width(&f, w, at, TRUE, &wrapped);
                if (wrapped) done = TRUE;
            } else if (!hidden && (kind == SOCHAR_HARDSPACE || kind == SOCHAR_HARDHYPHEN)) {
                done = wp_add_text(&f, kind == SOCHAR_HARDSPACE ? " " : "-", 1, &result);
            } else if (!hidden && kind >= SOCHAR_PAGENUMBER && kind <= SOCHAR_TIME) {
                static const WORD ids[] = {10204, 10202, 10203};
                char s[17];
                WORD len = wp_local_string(ids[kind - SOCHAR_PAGENUMBER], s, sizeof s);
                done = wp_add_text(&f, s, len, &result);
            }
            break;
        }
        case SOTOK_BREAK: {
            BYTE kind = t[0];
            c->last_break = kind;
            if (kind == SOBRK_TABLECELL) {
                WORD finished = c->cell++;
                BOOL last;
                wp_lock_tables(b);
                LPBYTE rf = wp_row_format(b, c->table, c->row, &last);
                BOOL merged = rf && (wp_cell_flags(rf, finished) & SOCELLF_MERGERIGHT) &&
                              finished + 1u < kv_get16(rf + CHRF_CELLS);
                wp_unlock_tables(b);
                if (merged && c->cellctx) break;
            } else if (kind == SOBRK_TABLEROW) {
                c->cell = 0;
                ++c->row;
            }
            result = wp_end_line(&f, at, next, TRUE);
            done = TRUE;
            break;
        }
        case SOTOK_TABLEBEGIN:
            if (c->cellctx) break;
            result = wp_end_line(&f, at, at, TRUE);
            done = TRUE;
            break;
        case SOTOK_ENDCHUNK:
            result = wp_end_line(&f, at, at, TRUE);
            done = TRUE;
            break;
        case SOTOK_GRAPHICOBJECT: {
            BYTE rec[DEOBJ_MSGSIZE];
            if (!wp_object_record(b, kv_get32(t), rec)) break;
            BOOL pixels = (kv_get16(rec + SOOBJ_FLAGS) & SOOBJF_PIXELS) != 0;
            LONG w = (LONG)kv_get32(rec + SOOBJ_WIDTH), h = (LONG)kv_get32(rec + SOOBJ_HEIGHT);
            if (!pixels) {
                w = wp_twips(b, w);
                h = wp_twips(b, h);
            } else if (b->st.display_mode == WPMODE_PREVIEW && !(b->st.mode_flags & WPM_PRINTER)) {
                w = w * b->st.layout_res / 90;
                h = h * b->st.layout_res / 90;
            }
            for (int side = 0; side < 4; ++side) {
                WORD tw = so_border_width(so_object_border(rec, side));
                LONG bw = wp_to_display(b, wp_twips(b, tw));
                if (!bw && tw) bw = 1;
                if (side == SOOBJSIDE_LEFT || side == SOOBJSIDE_RIGHT)
                    w += bw;
                else
                    h += bw;
            }
            if (w < 0 || w > 0x7FFF) w = 0x7FFF;
            if (h < 0 || h > 0x7FFF) h = 0x7FFF;
            if (h > f.max_a) f.max_a = h;
            f.in_blank = FALSE;
            if (!f.b_set && f.x != 0) f.steps = (WORD)(f.steps + 10);
            f.x += w;
            if (f.x > f.avail && f.b_set) {
                result = wp_wrap(&f, FALSE);
                done = TRUE;
            }
            break;
        }
        case SOTOK_LOCALSTRING: {
            char s[80];
            WORD len = wp_local_string(LOWORD(kv_get32(t)), s, sizeof s);
            done = wp_add_text(&f, s, len, &result);
            break;
        }
        default: break;
        }
        if (!done) {
            if (!f.b_set && f.x != 0) ++f.steps;
            at = next;
        }
    }
    wp_track_end(b, &f.track);
    wp_release_font(b, f.font);
    wp_finish_line(c, c->line, c->para, c->cellctx != nullptr);
    return result;
}

// Spacing, space before and after, alignment and the document width of a finished line.
void wp_finish_line(DEWPCTX* c, DEWPLINE* l, const DEWPPARA* p, BOOL in_table) {
    LPDEWPBLOCK b = c->b;
    DEWPSTATE* st = &b->st;
    LONG h = l->height, a = l->ascent;
    LONG v = wp_twips(b, p->spacing);
    if (p->rule == SORULE_EXACT && in_table) {
        h = v;
    } else if ((p->rule == SORULE_ATLEAST || p->rule == SORULE_EXACT) && v > h) {
        if (!in_table) a += v - h;
        h = v;
    }
    if (l->flags & WPL_FIRST) {
        LONG before = wp_twips(b, p->before);
        h += before;
        a += before;
    }
    if (l->flags & WPL_LAST) h += wp_twips(b, p->after);
    if (h < 0) h = 0;
    if (a < 0) a = 0;
    l->height = (WORD)(h > 0x7FFF ? 0x7FFF : h);
    l->ascent = (WORD)(a > 0x7FFF ? 0x7FFF : a);
    LONG right = st->right_edge - wp_twips(b, p->right);
    LONG indent = wp_twips(b, (l->flags & WPL_FIRST) ? p->first : p->left);
    LONG left = st->left_edge + indent, x;
    LONG width = l->width;
    switch (p->align) {
    case SOALIGN_RIGHT: x = right - width; break;
    case SOALIGN_CENTER: x = left + (right - width - left) / 2; break;
    default: x = left; break;
    }
    if (x < 0) x = 0;
    l->x = (WORD)(x > 0x7FFF ? 0x7FFF : x);
    LONG extent = wp_to_display(b, right > width ? right : width) * 5 / 4;
    if (extent > 0x7FFF) extent = 0x7FFF;
    if (extent > st->doc_width) st->doc_width = (WORD)extent;
}
