// Reading text chunks: token lengths, the attribute tables, paragraph states and tab stops, the
// font table, unit conversion, and the reader of a paragraph's prologue that turns its property
// tokens into the paragraph state.
#include <cstring>
#include <kvlocal.h>
#include "wp_private.h"

namespace {

// The display and export bits of each character attribute. On screen every underline is one
// underline, and subscript and superscript keep bits of the engine's own, which draw the text
// smaller and lowered or raised; attributes without a display bit are not shown. Export keeps a
// bit for each, as the writers tell them apart.
const struct {
    BYTE attr;
    WORD display, export_;
} k_attr_bits[] = {
    {SOATTR_BOLD, VWFONT_BOLD, VWFONT_BOLD},
    {SOATTR_ITALIC, VWFONT_ITALIC, VWFONT_ITALIC},
    {SOATTR_UNDERLINE, VWFONT_UNDERLINE, VWFONT_UNDERLINE},
    {SOATTR_DUNDERLINE, VWFONT_UNDERLINE, 0x400},
    {SOATTR_SMALLCAPS, 0, 0x10},
    {SOATTR_OUTLINE, 0, 0x20},
    {SOATTR_SHADOW, 0, 0x40},
    {SOATTR_CAPS, 0, 0x80},
    {SOATTR_SUBSCRIPT, WPSTYLE_SUB, 0x100},
    {SOATTR_SUPERSCRIPT, WPSTYLE_SUPER, 0x200},
    {SOATTR_STRIKEOUT, VWFONT_STRIKEOUT, VWFONT_STRIKEOUT},
    {SOATTR_WUNDERLINE, VWFONT_UNDERLINE, 0x800},
    {SOATTR_DOTUNDERLINE, VWFONT_UNDERLINE, 0x1000},
    {SOATTR_HIDDEN, WPSTYLE_HIDDEN, WPSTYLE_HIDDEN},
};

// A font-cache entry with no metrics, for when the cache has no font to give.
VWFONTENTRY g_no_font;

} // namespace

// The height a character-height token gives, in half points, held to the largest a font can
// have, so that a damaged chunk cannot ask for glyphs of any size.
WORD wp_char_height(LPCBYTE arg) {
    WORD h = kv_get16(arg);
    return h > SO_MAXHEIGHT ? (WORD)SO_MAXHEIGHT : h;
}

// Bytes of the token at offset at (its 0xFF included); 0 for the end of the chunk, an unknown
// token or one that runs past the readable bytes, all of which end the chunk's content.
WORD wp_token_length(LPCBYTE text, WORD len, WORD at) {
    return (WORD)ch_token_size(text, len, at);
}

// Applies an attribute code to an attribute word through the display or the export table.
WORD wp_apply_attr(WORD attrs, BYTE code, BYTE on, BOOL exporting) {
    WORD bit = 0;
    for (const auto& a : k_attr_bits)
        if (a.attr == code) bit = exporting ? a.export_ : a.display;
    if (!bit) return attrs;
    return on == SOATTR_ON ? (WORD)(attrs | bit) : (WORD)(attrs & ~bit);
}

// The paragraph state before any property token: left stops every half inch for the first
// twelve, no stop for the rest, no indents, left aligned, automatic spacing.
void wp_default_para(DEWPPARA* p) {
    memset(p, 0, sizeof *p);
    for (int i = 0; i < WP_TABSTOPS; ++i) {
        p->tabs[i].kind = i < 12 ? SOTAB_LEFT : SOTAB_EMPTY;
        p->tabs[i].pos = i < 12 ? 720L * (i + 1) : 0;
    }
    p->align = SOALIGN_LEFT;
    p->rule = SORULE_AUTO;
}

// Reads a tab-stop token's records (tok points at the first record) into the state: empty stops
// become left stops on the next half inch, and missing ones continue every half inch.
void wp_read_tabs(DEWPPARA* p, LPCBYTE tok, WORD count) {
    LONG prev = 0;
    int i = 0;
    for (; i < WP_TABSTOPS && i < count; ++i, tok += SOTABSTOP_SIZE) {
        DEWPTAB* t = &p->tabs[i];
        SOTABSTOP rec = so_get_tabstop(tok);
        t->kind = rec.kind;
        t->decimal = rec.decimal & 0xFF;
        t->unused = rec.leader;
        t->pos = rec.pos;
        if (t->kind < SOTAB_LEFT || t->kind >= SOTAB_EMPTY) {
            t->kind = SOTAB_LEFT;
            t->decimal = 0;
            t->pos = (prev / 720 + 1) * 720;
        }
        prev = t->pos;
    }
    for (; i < WP_TABSTOPS; ++i) {
        prev = (prev / 720 + 1) * 720;
        p->tabs[i] = DEWPTAB{SOTAB_LEFT, 0, 0, prev};
    }
}

// Whether two paragraph states lay out alike.
BOOL wp_paras_equal(const DEWPPARA* a, const DEWPPARA* b) {
    if (a->left != b->left || a->right != b->right || a->first != b->first ||
        a->zero[0] != b->zero[0] || a->zero[1] != b->zero[1] || a->align != b->align ||
        a->rule != b->rule || a->spacing != b->spacing || a->before != b->before ||
        a->after != b->after)
        return FALSE;
    for (int i = 0; i < WP_TABSTOPS; ++i) {
        const DEWPTAB &s = a->tabs[i], &t = b->tabs[i];
        if (s.kind != t.kind || s.decimal != t.decimal || s.unused != t.unused || s.pos != t.pos)
            return FALSE;
    }
    return TRUE;
}

// Twips to layout units.
LONG wp_twips(const DEWPBLOCK* b, LONG twips) {
    return (LONG)((long long)twips * b->st.layout_res / 1440);
}

// Layout units to display pixels.
LONG wp_to_display(const DEWPBLOCK* b, LONG layout) {
    if (b->st.layout_res == b->st.display_res || b->st.layout_res <= 0) return layout;
    return (LONG)((long long)layout * b->st.display_res / b->st.layout_res);
}

// Puts the face and family of a font id of the section's font table into a request; an id the
// table lacks, or no table, leaves the request as it is.
BOOL wp_font_by_id(LPDEWPBLOCK b, DWORD id, VWFONTREQ* req) {
    DESECINFO* s = &b->st.sec;
    if (!s->fonts || !s->font_count) return FALSE;
    LPCBYTE t = (LPCBYTE)GlobalLock(s->fonts);
    if (!t) return FALSE;
    DWORD n = s->font_count;
    DWORD room = GlobalSize(s->fonts) / sizeof(CHFONTENTRY);
    if (n > room) n = room;
    BOOL found = FALSE;
    for (DWORD i = 0; i < n && !found; ++i) {
        LPCBYTE e = t + i * sizeof(CHFONTENTRY);
        if (kv_get32(e + CHFONTOFF_ID) != id) continue;
        memcpy(req->face, e + CHFONTOFF_NAME, sizeof req->face);
        req->face[sizeof req->face - 1] = 0;
        WORD family = kv_get16(e + CHFONTOFF_FAMILY);
        req->attrs = family >= SOFAMILY_ANY && family <= SOFAMILY_DECORATIVE
                         ? (WORD)(VWFONTATTR_PITCH | ((family - SOFAMILY_ANY) << 4))
                         : 0;
        found = TRUE;
    }
    GlobalUnlock(s->fonts);
    return found;
}

// A localized text of the engine's own table, cut to size - 1 characters; its length.
WORD wp_local_string(WORD id, LPSTR buf, WORD size) {
    buf[0] = 0;
    LOGETSTRING(MAKELONG(id, 1), buf, size, 0);
    buf[size - 1] = 0;
    return (WORD)strlen(buf);
}

// The cached font of a request, or a font without metrics when the cache has none. Subscript
// and superscript text asks for the plain style at two thirds of the size.
LPVWFONTENTRY wp_get_font(LPDEWPBLOCK b, WORD kind, VWFONTREQ* req) {
    VWFONTREQ r = *req;
    if (r.style & WPSTYLE_SCRIPT) {
        r.size = (WORD)(r.size * 2 / 3);
        if (r.size < 2) r.size = 2;
        r.style &= (WORD)~WPSTYLE_SCRIPT;
    }
    LPVWFONTENTRY f = b->hdr.get_font ? b->hdr.get_font(&b->hdr, kind, &r) : nullptr;
    return f ? f : &g_no_font;
}

// How far subscript or superscript text of a request sits above the baseline (negative:
// below), in units of the given resolution: a third of the full size up, a fifth down.
LONG wp_script_rise(const VWFONTREQ* req, LONG res) {
    LONG full = (LONG)req->size * res / 144;
    if (req->style & WPSTYLE_SUPER) return full / 3;
    if (req->style & WPSTYLE_SUB) return -(full / 5);
    return 0;
}

// The ascent and descent the text of a request takes on a line, in layout units: those of its
// font, and for subscript or superscript at least those of the full-size text, grown by the
// smaller text where its rise or drop takes it further.
void wp_text_metrics(LPDEWPBLOCK b, WORD kind, const VWFONTREQ* req, LONG* ascent, LONG* descent) {
    VWFONTREQ full = *req;
    full.style &= (WORD)~WPSTYLE_SCRIPT;
    LPVWFONTENTRY f = wp_get_font(b, kind, &full);
    *ascent = f->ascent;
    *descent = (LONG)f->line_height - f->ascent;
    wp_release_font(b, f);
    if (!(req->style & WPSTYLE_SCRIPT)) return;
    VWFONTREQ small = *req;
    f = wp_get_font(b, kind, &small);
    LONG rise = wp_script_rise(req, b->st.layout_res);
    LONG a = f->ascent + rise, d = (LONG)f->line_height - f->ascent - rise;
    wp_release_font(b, f);
    if (a > *ascent) *ascent = a;
    if (d > *descent) *descent = d;
}

// The character a tab's leader is drawn with: hyphens, underline, dots for any other non-blank
// leader; 0 for none.
BYTE wp_leader_char(WORD leader) {
    if (leader == 0 || leader == ' ') return 0;
    if (leader == '-' || leader == '_') return (BYTE)leader;
    return '.';
}

// Gives a font back to the cache.
void wp_release_font(LPDEWPBLOCK b, LPVWFONTENTRY f) {
    if (f != &g_no_font && b->hdr.release_font) b->hdr.release_font(&b->hdr, f);
}

// Reads the prologue of the paragraph that starts at the next line record's offset into the
// current paragraph state; answers FALSE when the chunk has no further paragraph.
BOOL wp_read_prologue(DEWPCTX* c) {
    LPDEWPBLOCK b = c->b;
    BOOL draft = b->st.display_mode == WPMODE_DRAFT;
    DEWPLINE* l = c->next;
    DEWPPARA* p = c->para;
    VWFONTREQ req = l->req;
    l->flags = WPL_FIRST;
    WORD at = l->start;
    BOOL found = FALSE;
    while (at < c->len) {
        BYTE ch = c->text[at];
        if (ch == 0) {
            ++at;
            continue;
        }
        if (ch != 0xFF) {
            found = TRUE;
            break;
        }
        WORD n = wp_token_length(c->text, c->len, at);
        if (n == 0) break;
        LPCBYTE t = c->text + at + CHTOK_DATA;
        BYTE type = c->text[at + 1];
        if (type == SOTOK_SPECIALCHAR || type == SOTOK_BREAK || type == SOTOK_CHARX ||
            type == SOTOK_GRAPHICOBJECT || type == SOTOK_DRAWLINE || type == SOTOK_LOCALSTRING) {
            found = TRUE;
            break;
        }
        switch (type) {
        case SOTOK_CHARATTR: req.style = wp_apply_attr(req.style, t[0], t[1], FALSE); break;
        case SOTOK_CHARHEIGHT:
            if (!draft) req.size = wp_char_height(t);
            break;
        case SOTOK_PARAALIGN: p->align = kv_get16(t); break;
        case SOTOK_PARAINDENTS:
            p->left = (LONG)kv_get32(t + CHINDENT_LEFT);
            p->right = (LONG)kv_get32(t + CHINDENT_RIGHT);
            p->first = (LONG)kv_get32(t + CHINDENT_FIRST);
            break;
        case SOTOK_TABSTOPS:
            wp_read_tabs(p, c->text + at + ch_tabs_token_size(0),
                         kv_get16(c->text + at + CHTABS_COUNT));
            break;
        case SOTOK_PARASPACING:
            if (!draft) p->rule = kv_get16(t + CHSPACE_RULE);
            p->spacing = (LONG)kv_get32(t + CHSPACE_VALUE);
            p->before = (LONG)kv_get32(t + CHSPACE_BEFORE);
            p->after = (LONG)kv_get32(t + CHSPACE_AFTER);
            break;
        case SOTOK_FONTID:
            if (!draft) wp_font_by_id(b, kv_get32(t), &req);
            break;
        case SOTOK_TABLEBEGIN:
            // Tables do not nest: inside a cell a table start is passed over.
            if (!c->cellctx) {
                c->in_table = TRUE;
                c->table = kv_get32(t);
                c->row = 0;
                c->cell = 0;
            }
            break;
        case SOTOK_TABLEEND:
            if (!c->cellctx) c->in_table = FALSE;
            break;
        case SOTOK_GOTOPOSITION:
            if (!(l->flags & WPL_LAST) && !c->in_table) {
                LONG y = (short)kv_get16(t + SOPOSREC_Y);
                l->y = (WORD)(y * b->st.layout_res / 1440);
                if (kv_get32(t + SOPOSREC_KIND) & SOPOSF_PAGE)
                    l->flags |= WPL_YPAGE;
                else if (kv_get32(t + SOPOSREC_KIND) & SOPOSF_LINE)
                    l->flags |= WPL_YREL;
            }
            break;
        default: break;
        }
        at = (WORD)(at + n);
    }
    // Indents below 0 count as 0; above the largest a page can have they are held there, so that
    // sums of two indents stay in range.
    LONG* indents[] = {&p->first, &p->left, &p->right};
    for (LONG* v : indents) {
        if (*v < 0) *v = 0;
        if (*v > SO_MAXINDENT) *v = SO_MAXINDENT;
    }
    l->req = req;
    if (found) l->start = at;
    return found;
}
