// KS89AMI's reader of the document text after "[edoc]": characters, paragraphs and their
// styles, the inline codes in angle brackets (attributes, alignment, special characters, fonts,
// indents, rulers, page layouts, frames and table anchors) and the restart at a chunk's start.
#include <cstring>
#include "ami_private.h"

namespace {

// Attributes in the order a paragraph end switches them off: {byte, bit, attribute}.
const BYTE k_off_order[10][3] = {
    {0, AMIA_CAPS, SOATTR_CAPS},
    {0, AMIA_BOLD, SOATTR_BOLD},
    {0, AMIA_UNDERLINE, SOATTR_UNDERLINE},
    {0, AMIA_WUNDERLINE, SOATTR_WUNDERLINE},
    {0, AMIA_DUNDERLINE, SOATTR_DUNDERLINE},
    {0, AMIA_STRIKE, SOATTR_STRIKEOUT},
    {0, AMIA_ITALIC, SOATTR_ITALIC},
    {0, AMIA_SMALLCAPS, SOATTR_SMALLCAPS},
    {1, AMIA_SUB, SOATTR_SUBSCRIPT},
    {1, AMIA_SUPER, SOATTR_SUPERSCRIPT},
};
// The same attributes in the order a style's differences are emitted: bold, italic, underline,
// word underline, double underline, strike-out, capitals, small capitals, sub, super.
const BYTE k_style_order[10] = {1, 6, 2, 3, 4, 5, 0, 7, 8, 9};

// The attribute codes "<+c>" and "<-c>": {c, byte, bit, attribute}.
const BYTE k_attr_codes[10][4] = {
    {'!', 0, AMIA_BOLD, SOATTR_BOLD},
    {'"', 0, AMIA_ITALIC, SOATTR_ITALIC},
    {'#', 0, AMIA_UNDERLINE, SOATTR_UNDERLINE},
    {'$', 0, AMIA_WUNDERLINE, SOATTR_WUNDERLINE},
    {'%', 0, AMIA_STRIKE, SOATTR_STRIKEOUT},
    {'&', 1, AMIA_SUPER, SOATTR_SUPERSCRIPT},
    {'\'', 1, AMIA_SUB, SOATTR_SUBSCRIPT},
    {'(', 0, AMIA_SMALLCAPS, SOATTR_SMALLCAPS},
    {')', 0, AMIA_DUNDERLINE, SOATTR_DUNDERLINE},
    {'+', 0, AMIA_CAPS, SOATTR_CAPS},
};

BOOL in_table(const AMISTATE* st) {
    return st->save.table_return != 0;
}

// Sets one attribute, emitting it when it changes.
void ami_set_attr(AMISTATE* st, VWSOBLOCK* so, int byte, BYTE bit, WORD attr, BOOL on) {
    BOOL was = (st->save.attrs[byte] & bit) != 0;
    if (was == on) return;
    st->save.attrs[byte] = (BYTE)(on ? st->save.attrs[byte] | bit : st->save.attrs[byte] & ~bit);
    so_call<SO_PUTCHARATTR>(so, attr, (WORD)(on ? SOATTR_ON : SOATTR_OFF));
}

void ami_put_align(AMISTATE* st, VWSOBLOCK* so, WORD align) {
    if (st->align == align) return;
    st->align = align;
    so_call<SO_PUTPARAALIGN>(so, align);
}

void ami_put_spacing(AMISTATE* st, VWSOBLOCK* so, const AMISPACING& s) {
    // Field by field: the structure's padding holds nothing to compare.
    if (st->spacing.kind == s.kind && st->spacing.spacing == s.spacing &&
        st->spacing.before == s.before && st->spacing.after == s.after)
        return;
    st->spacing = s;
    so_call<SO_PUTPARASPACING>(so, s.kind, s.spacing, s.before, s.after);
}

void ami_put_font(VWSOBLOCK* so, const char* name) {
    so_call<SO_PUTCHARFONTBYNAME>(so, (WORD)AMI_FAMILY, (LPCSTR)name);
}

// The ruler at a file position, read with the reading position kept.
void ami_ruler_at(AMISTATE* st, DWORD at, AMIRULER* out) {
    DWORD back = VWIOBUFTELL(st->reader);
    VWIOBUFSEEK(st->reader, (LONG)at, IOSEEK_SET);
    ami_read_ruler(st->reader, out);
    VWIOBUFSEEK(st->reader, (LONG)back, IOSEEK_SET);
}

// The paragraph's style after a paragraph end: the table's inside a table, else the body's.
void ami_next_style(AMISTATE* st) {
    st->slot = in_table(st) && st->table_style != AMI_NOSTYLE ? st->table_style : st->body;
}

// Consumes a CR LF that follows at once; TRUE when one did.
BOOL ami_eat_crlf(VWBUFREADER* r) {
    DWORD at = VWIOBUFTELL(r);
    if (VWIOGETC(r) == 13 && VWIOGETC(r) == 10) return TRUE;
    VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
    return FALSE;
}

// The page: margins, indents, alignment, spacing and the tabs in force, the character height and
// font in force and the attributes that are on.
void ami_put_page(AMISTATE* st, VWSOBLOCK* so) {
    so_call<SO_PUTMARGINS>(so, st->layout.left, st->layout.width);
    so_call<SO_PUTPARAINDENTS>(so, (LONG)0, (LONG)0, (LONG)0);
    so_call<SO_PUTPARAALIGN>(so, st->align);
    so_call<SO_PUTPARASPACING>(so, st->spacing.kind, st->spacing.spacing, st->spacing.before,
                               st->spacing.after);
    ami_put_ruler(so, &st->tabs);
    so_call<SO_PUTCHARHEIGHT>(so, st->save.height);
    if (st->save.font[0]) ami_put_font(so, st->save.font);
    for (BYTE i : k_style_order) {
        const BYTE* a = k_off_order[i];
        if (st->save.attrs[a[0]] & a[1]) so_call<SO_PUTCHARATTR>(so, (WORD)a[2], (WORD)SOATTR_ON);
    }
    st->save.style_done = AMI_NOSTYLE;
}

// A paragraph end: attributes off; in a table no break when the cell ends at once; else the
// paragraph break. The next paragraph starts with its style applied afresh.
int ami_para_end(AMISTATE* st, VWSOBLOCK* so) {
    ami_attrs_off(st, so);
    st->para = AMI_PARA_START;
    st->save.style_done = AMI_NOSTYLE;
    BOOL reset = st->align_by_code;
    st->align_by_code = FALSE;
    ami_next_style(st);
    if (in_table(st) && ami_peek(st->reader) == '>') return AMI_GOON;
    if (reset) st->align = SOALIGN_LEFT;
    if (in_table(st)) st->save.flags |= AMIF_INCELL;
    if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0)) return AMI_STOP;
    st->save.flags &= (BYTE)~AMIF_INCELL;
    if (reset) so_call<SO_PUTPARAALIGN>(so, (WORD)SOALIGN_LEFT);
    return AMI_GOON;
}

// The frame graphic of "<:A": a picture of the frame's size with the frame's lines as borders.
void ami_frame_graphic(AMISTATE* st, VWSOBLOCK* so, LONG number) {
    if (number < 1 || number > st->frames.count) return;
    const AMIFRAME* f =
        (const AMIFRAME*)ami_index_at(&st->frames, sizeof(AMIFRAME), (DWORD)(number - 1));
    SOGRAPHICOBJ o{};
    o.kind = SOOBJK_PICTURE;
    o.own_width = o.width = f->width;
    o.own_height = o.height = f->height;
    for (auto& b : o.borders)
        b = f->border ? SOBORDERREC{f->border, 0, SOBORDER_SINGLE}
                      : SOBORDERREC{0, 0, SOBORDER_NONE};
    static BYTE rec[SOOBJ_SIZE];
    so_put_object(rec, o);
    so_call<SO_PUTGRAPHICOBJECT>(so, (LPCVOID)rec);
}

// A style tag "@name@": the named style becomes the paragraph's, its own ruler emitted at once.
void ami_style_tag(AMISTATE* st, VWSOBLOCK* so) {
    char name[AMI_STYLENAME + 1];
    int n = 0, c;
    while ((c = VWIOGETC(st->reader)) >= 0 && c != '@' && c != 10)
        if (((c >= '!' && c <= '?') || (c >= 'A' && c <= '~')) && n < AMI_STYLENAME)
            name[n++] = (char)c;
    name[n] = 0;
    st->para = AMI_PARA_TAGGED;
    BYTE slot = ami_find_style(st, name);
    if (slot == AMI_NOSTYLE) return;
    st->slot = slot;
    const AMISTYLE* s = ami_style(st, slot);
    if (s->ruler_at) {
        AMIRULER ruler = st->tabs;
        ami_ruler_at(st, s->ruler_at, &ruler);
        ami_put_ruler(so, &ruler);
        st->save.style_pending = 0;
    }
}

// "<:p", its first part, then a layout name and ">": the named layout's page and a page break.
void ami_new_layout(AMISTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    ami_skip_codes(r, 1);
    char name[AMI_LAYNAME + 1];
    int n = 0, c;
    while ((c = VWIOGETC(r)) >= 0 && c != '>')
        if (c >= 32 && n < AMI_LAYNAME) name[n++] = (char)c;
    name[n] = 0;
    DWORD back = VWIOBUFTELL(r);
    DWORD at = ami_find_layout(st, name);
    if (at) {
        AMIRULER l = st->standard;
        VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
        ami_read_layout(r, &l);
        st->layout = st->tabs = l;
        st->save.layout_at = at;
        st->save.ruler_at = 0;
    }
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
    if (!at) return;
    so_call<SO_PUTMARGINS>(so, st->layout.left, st->layout.width);
    so_call<SO_PUTPARAINDENTS>(so, (LONG)0, (LONG)0, (LONG)0);
    so_call<SO_PUTPARAALIGN>(so, st->align);
    so_call<SO_PUTPARASPACING>(so, st->spacing.kind, st->spacing.spacing, st->spacing.before,
                               st->spacing.after);
    ami_put_ruler(so, &st->tabs);
    so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)2);
    ami_put_align(st, so, SOALIGN_LEFT);
    ami_put_spacing(st, so, {SORULE_AUTO, 240, 0, 0});
}

// "<:f", a height in tenths of half points, ",", a font name, ">"; no name returns to the
// paragraph style's height and font.
void ami_font_code(AMISTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    BOOL more = TRUE;
    LONG size = ami_number(r, &more) / 10;
    char name[AMI_FONTNAME];
    int n = 0, c;
    while ((c = VWIOGETC(r)) >= 0 && c != '>')
        if (c >= 32 && n < AMI_FONTNAME - 1) name[n++] = (char)c;
    name[n] = 0;
    const AMISTYLE* s = ami_style(st, st->slot);
    WORD height = n ? (WORD)(size < 1              ? s->height
                             : size > SO_MAXHEIGHT ? SO_MAXHEIGHT
                                                   : size)
                    : s->height;
    if (height != st->save.height) {
        st->save.height = height;
        so_call<SO_PUTCHARHEIGHT>(so, height);
    }
    const char* font = n ? name : s->font;
    lstrcpyn(st->save.font, font, AMI_FONTNAME);
    if (font[0]) ami_put_font(so, font);
}

// A code after its "<" and first character c (not "<"). AMI_STOP or AMI_EOF end the read.
int ami_code(AMISTATE* st, VWSOBLOCK* so, int c) {
    VWBUFREADER* r = st->reader;
    BOOL emitted = FALSE;
    if (c == '+' || c == '-') {
        int d = VWIOGETC(r);
        BOOL on = c == '+';
        if (d == ' ') {
            ami_attrs_off(st, so);
        } else if (on && d >= '@' && d <= 'C') {
            WORD align = (WORD)(d - '@' + 1);
            st->align_by_code = align != SOALIGN_LEFT;
            ami_put_align(st, so, align);
        } else {
            for (const auto& a : k_attr_codes)
                if (a[0] == d) ami_set_attr(st, so, a[1], a[2], a[3], on);
        }
        if (d != '>') ami_skip_codes(r, 1);
    } else if (c == '*' || c == '/' || c == '\\') {
        int d = VWIOGETC(r);
        if (d < 0) return AMI_GOON;
        if (c == '*' && d == '7')
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HYPHEN, (WORD)SOCF_COUNT);
        else if (c == '*' && d == '*')
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_LINEBREAK, (WORD)SOCF_COUNT);
        else if (c == '*')
            so_call<SO_PUTCHAR>(so, (WORD)((d - 32) & 0xFF));
        else if (c == '/' && d == '`')
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HARDSPACE, (WORD)SOCF_COUNT);
        else if (c == '/')
            so_call<SO_PUTCHAR>(so, (WORD)((d + 64) & 0xFF));
        else if (d == 127)
            so_call<SO_PUTCHARX>(so, (WORD)255, (WORD)1);
        else
            so_call<SO_PUTCHAR>(so, (WORD)((d + 128) & 0xFF));
        emitted = TRUE;
        ami_skip_codes(r, 1);
    } else if (c == ';' || c == '[') {
        so_call<SO_PUTCHAR>(so, (WORD)(c == ';' ? '>' : '['));
        emitted = TRUE;
        ami_skip_codes(r, 1);
    } else if (c == ':') {
        int d = VWIOGETC(r);
        BOOL more = TRUE;
        switch (d) {
        case '>': break;
        case 'A':
            ami_frame_graphic(st, so, ami_number(r, &more));
            emitted = TRUE;
            ami_skip_codes(r, 1);
            break;
        case 't': {
            LONG n = ami_number(r, &more);
            ami_skip_codes(r, 1);
            // A table is not read inside a table's cell: an anchor there would begin its own
            // table again at every pass.
            if (n >= 1 && n <= st->frames.count && !in_table(st)) {
                int got = ami_table_begin(st, so, (WORD)n);
                if (got != AMI_GOON) return got;
            }
            break;
        }
        case 'I': {
            LONG a = ami_number(r, &more), b = ami_number(r, &more), cc = ami_number(r, &more);
            LONG dd = ami_number(r, &more);
            st->save.first = a + b;
            st->save.left = a + cc;
            st->save.right = dd;
            so_call<SO_PUTPARAINDENTS>(so, st->save.left, st->save.right, st->save.first);
            ami_skip_codes(r, 1);
            break;
        }
        case 'p': ami_new_layout(st, so); break;
        case 'R': {
            // The ruler's number, then after a comma the ruler itself.
            VWIOGETC(r);
            if (ami_peek(r) == ',') VWIOGETC(r);
            st->save.ruler_at = VWIOBUFTELL(r);
            st->save.flags |= AMIF_RULER;
            ami_read_ruler(r, &st->tabs);
            ami_put_ruler(so, &st->tabs);
            ami_skip_codes(r, 1);
            break;
        }
        case 'S': {
            LONG sp = ami_number(r, &more);
            if (sp > 0)
                ami_put_spacing(st, so, {SORULE_EXACT, sp, 0, 0});
            else
                ami_put_spacing(st, so, {SORULE_AUTO, 240, 0, 0});
            ami_skip_codes(r, 1);
            break;
        }
        case 'f': ami_font_code(st, so); break;
        case 'D':
        case 'P':
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)(d == 'D' ? SOCHAR_DATE : SOCHAR_PAGENUMBER),
                                        (WORD)SOCF_COUNT);
            emitted = TRUE;
            ami_skip_codes(r, 1);
            break;
        default:
            vw_unget(r, d);
            ami_skip_codes(r, 1);
            break;
        }
        if (d == 't') {
            ami_eat_crlf(r);
            st->para = AMI_PARA_START;
            return AMI_GOON;
        }
    } else {
        vw_unget(r, c);
        ami_skip_codes(r, 1);
    }
    if (emitted) st->para = AMI_PARA_TEXT;
    if (ami_eat_crlf(r)) st->para = AMI_PARA_START;
    return AMI_GOON;
}

// A ">": ">>" is the character; outside a table the end of the document text; inside one the end
// of the cell.
int ami_close_angle(AMISTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    int d = VWIOGETC(r);
    if (d == '>') {
        if (st->para < AMI_PARA_TEXT) ami_apply_style(st, so);
        so_call<SO_PUTCHAR>(so, (WORD)'>');
        st->para = AMI_PARA_TEXT;
        return AMI_GOON;
    }
    vw_unget(r, d);
    if (!in_table(st)) {
        so_call<SO_PUTBREAK>(so, (WORD)SOBRK_EOF, (DWORD)0);
        return AMI_EOF;
    }
    ami_attrs_off(st, so);
    if (st->save.row < st->rows && st->save.col < st->cols) {
        const AMICELL* cell = (const AMICELL*)ami_index_at(
            &st->cells_block, sizeof(AMICELL), (DWORD)st->save.row * st->cols + st->save.col);
        if (cell->flags & 0x40) ami_skip_codes(r, 1);
    }
    if (st->align_by_code) {
        st->align_by_code = FALSE;
        ami_put_align(st, so, SOALIGN_LEFT);
    }
    if (ami_cell_end(st, so)) return AMI_STOP;
    int got = ami_table_walk(st, so);
    return got == AMI_STOP ? AMI_STOP : AMI_GOON;
}

// The document text from the reading position until a break answers 1 or the text ends.
int ami_text(AMISTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    for (;;) {
        int c = VWIOGETC(r);
        if (c <= 0) {
            so_call<SO_PUTBREAK>(so, (WORD)SOBRK_EOF, (DWORD)0);
            return AMI_EOF;
        }
        int got = AMI_GOON;
        switch (c) {
        case 9:
            if (st->para < AMI_PARA_TEXT) ami_apply_style(st, so);
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
            st->para = AMI_PARA_TEXT;
            break;
        case 13: {
            int d = VWIOGETC(r);
            if (d != 10) {
                vw_unget(r, d);
                break;
            }
            if (st->para == AMI_PARA_TEXT) {
                DWORD at = VWIOBUFTELL(r);
                if (VWIOGETC(r) == 13) {
                    if (ami_peek(r) == 10) VWIOGETC(r);
                    got = ami_para_end(st, so);
                } else {
                    VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
                }
            } else if (!(in_table(st) && ami_peek(r) == '>')) {
                got = ami_para_end(st, so);
            }
            break;
        }
        case '<': {
            if (st->para < AMI_PARA_TEXT) ami_apply_style(st, so);
            int d = VWIOGETC(r);
            if (d == '<') {
                so_call<SO_PUTCHAR>(so, (WORD)'<');
                st->para = AMI_PARA_TEXT;
            } else if (d >= 0) {
                if (st->para < AMI_PARA_TEXT) st->para = AMI_PARA_CODE;
                got = ami_code(st, so, d);
            }
            break;
        }
        case '>': got = ami_close_angle(st, so); break;
        case '@':
            if (st->para < AMI_PARA_TEXT) {
                if (ami_peek(r) == '@') {
                    VWIOGETC(r);
                    ami_apply_style(st, so);
                    so_call<SO_PUTCHAR>(so, (WORD)'@');
                    st->para = AMI_PARA_TEXT;
                } else {
                    ami_style_tag(st, so);
                }
            } else {
                so_call<SO_PUTCHAR>(so, (WORD)'@');
            }
            break;
        default:
            if (c < 32) break;
            if (st->para < AMI_PARA_TEXT) ami_apply_style(st, so);
            if (in_table(st) && !st->cell_text &&
                (c == '$' || c == '%' || c == ',' || c == '-' || c == '.' ||
                 (c >= '0' && c <= '9')) &&
                ami_style(st, st->slot)->num_kind != 2) {
                st->cell_text = TRUE;
                st->para = AMI_PARA_TEXT;
                ami_cell_number(st, so, c);
                break;
            }
            so_call<SO_PUTCHAR>(so, (WORD)c);
            st->para = AMI_PARA_TEXT;
            st->cell_text = TRUE;
            break;
        }
        if (got != AMI_GOON) return got;
    }
}

} // namespace

// Every attribute that is on, off, in the paragraph end's order.
void ami_attrs_off(AMISTATE* st, VWSOBLOCK* so) {
    for (const auto& a : k_off_order) ami_set_attr(st, so, a[0], a[1], a[2], FALSE);
}

// The paragraph style at its first character: the differences of its character and paragraph
// properties from those in force, and, once a read, its ruler.
void ami_apply_style(AMISTATE* st, VWSOBLOCK* so) {
    const AMISTYLE* s = ami_style(st, st->slot);
    if (st->slot != st->save.style_done) {
        for (BYTE i : k_style_order) {
            const BYTE* a = k_off_order[i];
            ami_set_attr(st, so, a[0], a[1], a[2], (s->attrs[a[0]] & a[1]) != 0);
        }
        if (s->height != st->save.height) {
            st->save.height = s->height;
            so_call<SO_PUTCHARHEIGHT>(so, s->height);
        }
        if (s->font[0] && strcmp(s->font, st->save.font) != 0) {
            lstrcpyn(st->save.font, s->font, AMI_FONTNAME);
            ami_put_font(so, s->font);
        }
        if (s->first != st->save.first || s->left != st->save.left || s->right != st->save.right) {
            st->save.first = s->first;
            st->save.left = s->left;
            st->save.right = s->right;
            so_call<SO_PUTPARAINDENTS>(so, s->left, s->right, s->first);
        }
        ami_put_align(st, so, s->align);
        ami_put_spacing(st, so, s->spacing);
        st->save.style_done = st->slot;
    }
    if (st->save.style_pending) {
        st->save.style_pending = 0;
        if (s->ruler_at) {
            AMIRULER ruler = st->tabs;
            ami_ruler_at(st, s->ruler_at, &ruler);
            ami_put_ruler(so, &ruler);
        } else {
            ami_put_ruler(so, &st->tabs);
        }
    }
}

// One read: the owed break of a table, the restart of the per-call properties, the layout and
// ruler in force read again, the table resumed, the page, then the text.
SHORT ami_read(VWHFILE, void* state) {
    AMISTATE* st = (AMISTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    VWBUFREADER* r = st->reader;
    if (st->save.pending == AMI_PEND_BEGINTABLE) {
        st->save.pending = AMI_PEND_NONE;
        so_call<SO_BEGINTABLE>(so);
    } else if (st->save.pending == AMI_PEND_ROWBREAK) {
        st->save.pending = st->save.row >= st->rows ? AMI_PEND_ENDTABLE : AMI_PEND_NONE;
        if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_TABLEROW, (DWORD)0)) return 0;
    }
    if (st->save.pending == AMI_PEND_ENDTABLE) {
        if (ami_table_end(st, so) == AMI_STOP) return 0;
    }
    st->save.pending = AMI_PEND_NONE;
    st->save.style_pending = 1;
    st->save.first = st->save.right = st->save.left = 0;
    st->align = SOALIGN_LEFT;
    st->spacing = {SORULE_AUTO, 240, 0, 0};
    st->save.attrs[0] &= AMIA_CAPS;
    st->save.attrs[1] = 0;
    st->align_by_code = FALSE;
    st->para = AMI_PARA_START;
    ami_next_style(st);
    // The layout and ruler in force.
    DWORD back = VWIOBUFTELL(r);
    st->layout = st->standard;
    if (st->save.layout_at) {
        VWIOBUFSEEK(r, (LONG)st->save.layout_at, IOSEEK_SET);
        ami_read_layout(r, &st->layout);
    }
    st->tabs = st->layout;
    if (st->save.ruler_at) {
        VWIOBUFSEEK(r, (LONG)st->save.ruler_at, IOSEEK_SET);
        ami_read_ruler(r, &st->tabs);
    }
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
    if (in_table(st)) {
        if (st->loaded_frame != st->save.table_frame && !ami_table_load(st, st->save.table_frame)) {
            st->rows = 0;
        }
        if (st->save.flags & AMIF_INCELL) {
            // The cell goes on at the paragraph after the one the last read ended.
            st->save.flags &= (BYTE)~AMIF_INCELL;
            st->cell_text = TRUE;
        } else if (ami_table_walk(st, so) == AMI_STOP) {
            return 0;
        }
        ami_next_style(st);
    }
    ami_put_page(st, so);
    return ami_text(st, so) == AMI_EOF ? -1 : 0;
}
