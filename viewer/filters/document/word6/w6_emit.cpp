// What the Word 6/7 reader sends for properties: character and paragraph records as
// differences (or whole at a chunk start), tab stops, table rows with their cell records and
// borders, and the graphic-object record of a picture.
#include <cstring>
#include "w6_private.h"

namespace {

void w6_attr(VWSOBLOCK* so, WORD attr, BOOL on) {
    so_call<SO_PUTCHARATTR>(so, attr, (WORD)(on ? SOATTR_ON : SOATTR_OFF));
}

// A bit of a flags byte that changed (or any set one, when all go out).
void w6_bit(VWSOBLOCK* so, BYTE o, BYTE n, BYTE bit, WORD attr, BOOL all) {
    if ((o & bit) != (n & bit) || (all && (n & bit))) w6_attr(so, attr, (n & bit) != 0);
}

// The 17 colours of border words, 0x00BBGGRR.
const DWORD k_colours[17] = {0x000000, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                             0x0000FF, 0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                             0x800080, 0x000080, 0x008080, 0x404040, 0x000000};

// A border record from a border word.
SOBORDERREC w6_border(WORD b) {
    SOBORDERREC r{};
    WORD w = b & 7;
    r.width = (WORD)(15 * (w > 5 ? 1 : w));
    WORD kind = (b >> 3) & 3;
    if (kind == 2) r.width = (WORD)(r.width * 2);
    if (kind == 3) r.width = (WORD)(r.width * 3);
    WORD ico = (b >> 6) & 31;
    r.colour = k_colours[ico < 17 ? ico : 0];
    static const WORD k_style[4] = {SOBORDER_NONE, SOBORDER_SINGLE, SOBORDER_THICK,
                                    SOBORDER_DOUBLE};
    r.style = k_style[kind];
    if (b & 0x20) r.style |= SOBORDER_SHADOW;
    return r;
}

// The shading percentage of a pattern number.
WORD w6_shading(WORD v) {
    static const BYTE k_percent[26] = {0,  80, 5,  10, 20, 25, 30, 40, 50, 60, 70, 75, 80,
                                       80, 25, 25, 35, 35, 50, 70, 10, 10, 20, 20, 35, 45};
    WORD p = v >> 10;
    if ((v & 0x200) || p >= 26) return 0;
    return (WORD)(k_percent[p] * 255 / 100);
}

// One tab stop record.
void w6_tab(VWSOBLOCK* so, WORD kind, WORD leader, LONG pos) {
    BYTE rec[SOTABSTOP_SIZE];
    SOTABSTOP t = {kind, (WORD)(kind == SOTAB_DECIMAL ? 46 : 0), leader, pos};
    so_put_tabstop(rec, t);
    so_call<SO_PUTTABSTOP>(so, (LPCVOID)rec);
}

// The tab stops of a paragraph: its own (a left stop at the left indent first where a first-line
// indent needs one), then the default stops after the last when the default width is not 720.
void w6_tabs(W6STATE* st, VWSOBLOCK* so, const W6PAP* o, const W6PAP* n) {
    static const WORD k_kind[8] = {SOTAB_LEFT, SOTAB_CENTER, SOTAB_RIGHT, SOTAB_DECIMAL, 0, 0, 0,
                                   0};
    static const WORD k_leader[8] = {32, 46, 45, 95, 1, 32, 32, 32};
    so_call<SO_STARTTABSTOPS>(so);
    BOOL first_indent = o->dxaLeft1 != 0 || n->dxaLeft1 != 0;
    BOOL left_done = FALSE;
    LONG last = 0;
    for (BYTE i = 0; i < n->tab_count; ++i) {
        const W6TAB* t = &n->tabs[i];
        if (first_indent && !left_done && n->dxaLeft < t->pos) {
            w6_tab(so, SOTAB_LEFT, 32, n->dxaLeft);
            left_done = TRUE;
        }
        BYTE kind = t->desc & 7;
        if (t->pos > 0 && kind != 4) {
            w6_tab(so, k_kind[kind], k_leader[(t->desc >> 3) & 7], t->pos);
            last = t->pos;
        }
    }
    if (!n->tab_count && n->dxaLeft1 != 0) w6_tab(so, SOTAB_LEFT, 32, n->dxaLeft);
    if (st->default_tab != 720 && !n->fInTable) {
        LONG width = st->page_width - st->margin_left - st->margin_right;
        LONG pos = (last / st->default_tab + 1) * st->default_tab;
        for (int k = 0; k < 30 && pos < width; ++k, pos += st->default_tab)
            w6_tab(so, SOTAB_LEFT, 32, pos);
    }
    so_call<SO_ENDTABSTOPS>(so);
}

BOOL w6_tabs_differ(const W6PAP* o, const W6PAP* n) {
    if (o->tab_count != n->tab_count) return TRUE;
    for (BYTE i = 0; i < n->tab_count; ++i)
        if (o->tabs[i].pos != n->tabs[i].pos || o->tabs[i].desc != n->tabs[i].desc) return TRUE;
    return FALSE;
}

} // namespace

// The character properties that differ from the old record; all = every one (a chunk start).
void w6_emit_chp(W6STATE*, VWSOBLOCK* so, const W6CHP* o, const W6CHP* n, BOOL all) {
    w6_bit(so, o->b, n->b, W6B_HIDDEN, SOATTR_HIDDEN, all);
    w6_bit(so, o->b, n->b, W6B_BOLD, SOATTR_BOLD, all);
    w6_bit(so, o->b, n->b, W6B_ITALIC, SOATTR_ITALIC, all);
    w6_bit(so, o->b, n->b, W6B_STRIKE, SOATTR_STRIKEOUT, all);
    static const WORD k_ul[8] = {
        0, SOATTR_UNDERLINE, SOATTR_WUNDERLINE, SOATTR_DUNDERLINE, SOATTR_DOTUNDERLINE, 0, 0, 0};
    BYTE oul = (o->a & W6A_UL) >> W6A_ULSHIFT, nul = (n->a & W6A_UL) >> W6A_ULSHIFT;
    if (oul != nul || (all && nul)) {
        if (k_ul[oul] && oul != nul) w6_attr(so, k_ul[oul], FALSE);
        if (k_ul[nul]) w6_attr(so, k_ul[nul], TRUE);
    }
    w6_bit(so, o->b, n->b, W6B_CAPS, SOATTR_CAPS, all);
    w6_bit(so, o->b, n->b, W6B_SHADOW, SOATTR_SHADOW, all);
    w6_bit(so, o->b, n->b, W6B_OUTLINE, SOATTR_OUTLINE, all);
    w6_bit(so, o->c, n->c, W6C_SCAPS, SOATTR_SMALLCAPS, all);
    w6_bit(so, o->c, n->c, W6C_SUBPOS, SOATTR_SUBSCRIPT, all);
    w6_bit(so, o->c, n->c, W6C_SUPERPOS, SOATTR_SUPERSCRIPT, all);
    BYTE oiss = o->a & W6A_ISS, niss = n->a & W6A_ISS;
    if (oiss != niss || (all && niss)) {
        if (oiss == 1 && !(n->c & W6C_SUPERPOS)) w6_attr(so, SOATTR_SUPERSCRIPT, FALSE);
        if (oiss == 2 && !(n->c & W6C_SUBPOS)) w6_attr(so, SOATTR_SUBSCRIPT, FALSE);
        if (niss == 1) w6_attr(so, SOATTR_SUPERSCRIPT, TRUE);
        if (niss == 2) w6_attr(so, SOATTR_SUBSCRIPT, TRUE);
    }
    if (o->hps != n->hps || all) {
        WORD h = n->hps < 1 ? 1 : n->hps > SO_MAXHEIGHT ? SO_MAXHEIGHT : n->hps;
        so_call<SO_PUTCHARHEIGHT>(so, h);
    }
    if (o->ftc != n->ftc || all) so_call<SO_PUTCHARFONTBYID>(so, (DWORD)n->ftc);
}

// The paragraph properties that differ from the old record, with table entry and exit.
void w6_emit_pap(W6STATE* st, VWSOBLOCK* so, const W6PAP* o, const W6PAP* n, BOOL all) {
    if (!o->fInTable && n->fInTable && !(st->save.table_flags & W6TF_INTABLE)) {
        st->row.first_row = 1;
        st->save.table_flags |= W6TF_INTABLE;
        so_call<SO_BEGINTABLE>(so);
    } else if (o->fInTable && o->fTtp && !n->fInTable && (st->save.table_flags & W6TF_INTABLE)) {
        st->save.table_flags = 0;
        so_call<SO_ENDTABLE>(so);
        st->row.first_row = 0;
    }
    if (all || o->dxaLeft != n->dxaLeft || o->dxaRight != n->dxaRight || o->dxaLeft1 != n->dxaLeft1)
        so_call<SO_PUTPARAINDENTS>(so, (LONG)n->dxaLeft, (LONG)n->dxaRight,
                                   (LONG)n->dxaLeft + n->dxaLeft1);
    if (all || o->dyaLine != n->dyaLine || o->fMultLinespace != n->fMultLinespace ||
        o->dyaBefore != n->dyaBefore || o->dyaAfter != n->dyaAfter) {
        WORD kind = SORULE_ATLEAST;
        LONG line = n->dyaLine;
        if (n->dyaLine == 0)
            kind = SORULE_AUTO;
        else if (n->dyaLine < 0) {
            line = -(LONG)n->dyaLine;
            kind = n->fMultLinespace ? SORULE_ATLEAST : SORULE_EXACT;
        }
        so_call<SO_PUTPARASPACING>(so, kind, line, (LONG)n->dyaBefore, (LONG)n->dyaAfter);
    }
    static const WORD k_align[4] = {SOALIGN_LEFT, SOALIGN_CENTER, SOALIGN_RIGHT, SOALIGN_JUSTIFY};
    if (all || o->jc != n->jc) so_call<SO_PUTPARAALIGN>(so, k_align[n->jc & 3]);
    if (all || w6_tabs_differ(o, n) || o->dxaLeft1 != 0 || n->dxaLeft1 != 0) {
        w6_tabs(st, so, o, n);
        if (n->fInTable && n->tab_count == 1 && (n->tabs[0].desc & 7) == 3)
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
    }
}

// The row format and its cells, from the row being defined.
void w6_emit_row(W6STATE* st, VWSOBLOCK* so) {
    W6ROW* row = &st->row;
    LONG h = row->height;
    WORD kind = h == 0 ? SORULE_AUTO : h > 0 ? SORULE_ATLEAST : SORULE_EXACT;
    so_call<SO_PUTTABLEROWFORMAT>(so, (DWORD)(LONG)row->left, (WORD)(h < 0 ? -h : h), kind,
                                  (WORD)row->gap, row->align, (WORD)row->cells);
    for (int i = 0; i < row->cells; ++i) {
        const W6CELLDEF* d = &row->cell[i];
        SOCELL c{};
        c.width = (WORD)(d->width < 0 ? 0 : d->width);
        if (d->first_merged)
            c.flags = SOCELLF_MERGERIGHT;
        else if (d->merged) {
            c.flags = SOCELLF_MERGELEFT;
            if (i + 1 < row->cells && row->cell[i + 1].merged) c.flags |= SOCELLF_MERGERIGHT;
        }
        c.shading = w6_shading(d->shading);
        c.borders[SOSIDE_LEFT] = w6_border(d->left);
        c.borders[SOSIDE_RIGHT] = w6_border(d->right);
        c.borders[SOSIDE_TOP] = w6_border(d->top);
        c.borders[SOSIDE_BOTTOM] = w6_border(d->bottom);
        if (d->bottom != row->borders[2]) c.borders[SOSIDE_BOTTOM].style |= SOBORDER_FIRST;
        if (!row->first_row) c.borders[SOSIDE_TOP].style |= SOBORDER_FIRST;
        BYTE rec[SOCELL_SIZE];
        so_put_cell(rec, c);
        so_call<SO_PUTTABLECELLINFO>(so, (LPCVOID)rec);
    }
}

// Reads the picture descriptor at the picture location: its total length, header length,
// mapping mode, then (header of 9 bytes or more) the sizes, scales and crops, and a linked
// file's name after mapping modes 98 and 94.
//   0 total length (4), 4 header length (2), 6 mapping mode (2), 8 and 10 metafile extents,
//   28 and 30 goal width and height, 32 and 34 scales, 36-42 crops, 44 and 46 borders
void w6_read_picture(W6STATE* st) {
    W6PIC* p = &st->pic;
    DWORD loc = p->location;
    BYTE border = p->border_kind;
    memset(p, 0, sizeof *p);
    p->location = loc;
    p->border_kind = border;
    p->goal_x = p->goal_y = 1440;
    p->scale_x = p->scale_y = 1000;
    if (st->chp.a & (W6A_OBJ | W6A_DATA | W6A_OLE)) return;
    BYTE h[48];
    w6_seek(st, loc);
    DWORD got = vw_read_block(st->r, h, sizeof h);
    if (got < 8) return;
    memset(h + got, 0, sizeof h - got);
    p->total = kv_get32(h);
    p->header = kv_get16(h + 4);
    p->mm = kv_get16(h + 6);
    if (p->header >= 9) {
        p->ext_x = (SHORT)kv_get16(h + 8);
        p->ext_y = (SHORT)kv_get16(h + 10);
        p->goal_x = (SHORT)kv_get16(h + 28);
        p->goal_y = (SHORT)kv_get16(h + 30);
        p->scale_x = (SHORT)kv_get16(h + 32);
        p->scale_y = (SHORT)kv_get16(h + 34);
        for (int i = 0; i < 4; ++i) p->crop[i] = (SHORT)kv_get16(h + 36 + 2 * i);
    }
    if (p->header >= 47) {
        p->border[0] = kv_get16(h + 44);
        p->border[1] = kv_get16(h + 46);
    }
    if ((p->mm == 98 || p->mm == 94) && p->header <= p->total) {
        w6_seek(st, loc + p->header);
        int n = VWIOGETC(st->r);
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            int c = VWIOGETC(st->r);
            if (c < 0) break;
            if (kept < W6_NAMEMAX) p->link[kept++] = (char)c;
        }
        p->link[kept] = 0;
    }
}

// The displayed size: scale x (goal + both crops) / 1000; 0 or less takes the goal.
static DWORD w6_shown(SHORT scale, SHORT goal, SHORT c1, SHORT c2) {
    long long v = (long long)scale * ((long long)goal + c1 + c2) / 1000;
    if (v <= 0) v = goal > 0 ? goal : 0;
    return (DWORD)(v > 0x7FFFFFFF ? 0x7FFFFFFF : v);
}

namespace {

// A child of a storage, by name; null when it cannot be opened.
IOOBJ w6_child(IOOBJ parent, DWORD kind, const char* name) {
    IOSPECNAMED spec{};
    spec.io = parent;
    lstrcpyn(spec.name, name, IOSPEC_MAXPATH);
    IOOBJ out = nullptr;
    if (parent->Open(&out, kind, &spec, IOFLAG_READ) != IOERR_OK) return nullptr;
    return out;
}

// The size of a stream; 0 when it cannot be told.
DWORD w6_stream_size(IOOBJ s) {
    DWORD at = 0;
    if (s->Seek(s, IOSEEK_END, 0) != 0 || s->Tell(s, &at) != 0) return 0;
    return at;
}

// The object of the picture location in "ObjectPool": its storage "_" and the location as 9
// digits, the sizes from its stream character 3 "PIC", the graphic its stream character 3
// "PICT" (a Macintosh picture) or, without one, character 3 "META" (a Windows metafile).
//   3 PIC (76 bytes): 20 goal width, 22 goal height, 44 and 46 scales, 48-54 crops left, top,
//   right, bottom, 56-62 borders
BOOL w6_ole_object(W6STATE* st, WORD* type, char* path, DWORD* len) {
    W6PIC* p = &st->pic;
    if (!st->root) return FALSE;
    char name[16];
    wsprintf(name, "_%09lu", (unsigned long)(p->location % 1000000000u));
    IOOBJ pool = w6_child(st->root, IOSPEC_SUBSTORAGE, "ObjectPool");
    if (!pool) return FALSE;
    IOOBJ obj = w6_child(pool, IOSPEC_SUBSTORAGE, name);
    BOOL done = FALSE;
    IOOBJ pic = obj ? w6_child(obj, IOSPEC_SUBSTREAM, "\x03PIC") : nullptr;
    if (pic) {
        BYTE h[76] = {};
        vw_io_read_all(pic, h, sizeof h);
        pic->Close(pic);
        p->goal_x = (SHORT)kv_get16(h + 20);
        p->goal_y = (SHORT)kv_get16(h + 22);
        p->scale_x = (SHORT)kv_get16(h + 44);
        p->scale_y = (SHORT)kv_get16(h + 46);
        for (int i = 0; i < 4; ++i) p->crop[i] = (SHORT)kv_get16(h + 48 + 2 * i);
        for (int i = 0; i < 4; ++i) p->border[i] = kv_get16(h + 56 + 2 * i);
        *type = 5004;
        const char* graphic = "\x03PICT";
        IOOBJ data = w6_child(obj, IOSPEC_SUBSTREAM, graphic);
        if (!data) {
            *type = 5000;
            graphic = "\x03META";
            data = w6_child(obj, IOSPEC_SUBSTREAM, graphic);
        }
        if (data) {
            *len = w6_stream_size(data);
            data->Close(data);
            wsprintf(path, "ObjectPool\\%s\\%s", name, graphic);
            done = TRUE;
        }
    }
    if (obj) obj->Close(obj);
    pool->Close(pool);
    return done;
}

} // namespace

// The graphic object of the picture location: an object of "ObjectPool", embedded in the
// document stream, or a linked file by name.
void w6_emit_picture(W6STATE* st, VWSOBLOCK* so) {
    W6PIC* p = &st->pic;
    BOOL ole = (st->chp.a & W6A_OLE) != 0;
    WORD ole_type = 0;
    char ole_path[SOOBJ_NAMESIZE];
    DWORD ole_len = 0;
    if (ole && !w6_ole_object(st, &ole_type, ole_path, &ole_len)) return;
    SOGRAPHICOBJ o{};
    o.kind = ole ? SOOBJK_OLE : SOOBJK_PICTURE;
    o.own_width = (DWORD)(p->goal_x < 0 ? 0 : p->goal_x);
    o.own_height = (DWORD)(p->goal_y < 0 ? 0 : p->goal_y);
    o.width = w6_shown(p->scale_x, p->goal_x, p->crop[0], p->crop[2]);
    o.height = w6_shown(p->scale_y, p->goal_y, p->crop[1], p->crop[3]);
    BYTE rec[SOOBJ_SIZE];
    so_put_object(rec, o);
    for (int i = 0; i < 4; ++i) kv_put32(rec + SOOBJ_CROPS + 4 * i, (DWORD)(LONG)p->crop[i]);
    if (ole) {
        kv_put16(rec + SOOBJ_OLE, 2);
        kv_put16(rec + SOOBJ_FILETYPE, ole_type);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_RANGE);
        lstrcpyn((LPSTR)rec + SOOBJ_STREAMPATH, ole_path, SOOBJ_NAMESIZE);
        kv_put32(rec + SOOBJ_DATALENGTH, ole_len);
        kv_put32(rec + SOOBJ_OLEKIND, 2);
    } else if (p->mm == 98 || p->mm == 94) {
        kv_put16(rec + SOOBJ_FILETYPE, 0);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_FILENAME);
        lstrcpyn((LPSTR)rec + SOOBJ_LINKNAME, p->link, SOOBJ_NAMESIZE);
    } else {
        if (p->header > p->total) return;
        DWORD off = p->location + p->header, len = p->total - p->header;
        WORD type = st->windows ? 5000 : 5004;
        if (!st->windows && len > 266) {
            off += 266;
            len -= 266;
        }
        kv_put16(rec + SOOBJ_FILETYPE, type);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_RANGE);
        if (st->root) lstrcpyn((LPSTR)rec + SOOBJ_STREAMPATH, "WordDocument", SOOBJ_NAMESIZE);
        kv_put32(rec + SOOBJ_DATAOFFSET, off);
        kv_put32(rec + SOOBJ_DATALENGTH, len);
    }
    so_call<SO_PUTGRAPHICOBJECT>(so, (LPCVOID)rec);
}
