// KS89AMI, the Ami Pro and Professional Write Plus filter: its constants and id table, the
// open's checks and indexes (embedded objects, styles, the "Standard" layout, frames and table
// sizes), the style definitions read on demand, the one text section, closing, and BRACKETBOY.
#include <cstring>
#include "ami_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1057, VWCLASS_DOCUMENT, "Ami Professional"},
    {1056, VWCLASS_DOCUMENT, "Ami"},
    {1061, VWCLASS_DOCUMENT, "Professional Write PLUS"},
};

// The embedded-object index: the decimal number in the file's last 10 bytes is where the
// "[Embedded]" section lies (0: none); each of its entry lines holds an object number and a
// name with a ".", and is indexed by the position of its line. A position outside the file is
// no section.
void ami_read_objects(AMISTATE* st) {
    VWBUFREADER* r = st->reader;
    if (st->size == VWREC_NONE || st->size < 10) return;
    VWIOBUFSEEK(r, (LONG)(st->size - 10), IOSEEK_SET);
    LONG at = ami_number(r, nullptr);
    if (at <= 0 || (DWORD)at >= st->size) return;
    VWIOBUFSEEK(r, at, IOSEEK_SET);
    char line[AMI_LINE + 1];
    if (!ami_line(r, line) || strcmp(line, "[Embedded]") != 0) return;
    for (;;) {
        DWORD pos = VWIOBUFTELL(r);
        BOOL more = TRUE;
        LONG number = ami_number(r, &more);
        int c;
        while ((c = VWIOGETC(r)) >= 0 && c != '.' && c != 10) {
        }
        if (c == 10 || (c < 0 && !more && number < 0)) return;
        AMIOBJECT* o = (AMIOBJECT*)ami_index_add(&st->objects, sizeof(AMIOBJECT));
        if (o) {
            o->number = (WORD)number;
            o->pos = pos;
        }
        if (c < 0) return;
        ami_skip_line(r);
    }
}

// A style's definition, from the line after its name up to the next section that is not one
// of its own ("[fnt]", "[algn]", "[spc]", "[nfmt]"), left unread:
//   [fnt]   font name; size (tenths of half points); not used; flags (bits 0-6 attributes)
//   [algn]  code (AND 14: 2 right, 4 centre, 8 justified; 16 indent the right side too); not
//           used; x, y, z (first line y + x, left z + x, right x); then a ruler of its own
//   [spc]   flags (1 single, 2 one and a half, 4 double, else exact); spacing; not used;
//           space before; space after
//   [nfmt]  number kind; number flags; currency character
void ami_read_style(VWBUFREADER* r, AMISTYLE* s) {
    char line[AMI_LINE + 1];
    for (;;) {
        DWORD at = VWIOBUFTELL(r);
        if (!ami_line(r, line)) return;
        int n = ami_lookup(line);
        BOOL more = TRUE;
        if (n == AMI_FNT) {
            int c, len = 0;
            while ((c = VWIOGETC(r)) >= 0 && c != 10)
                if (c >= 32 && len < AMI_FONTNAME - 1) s->font[len++] = (char)c;
            s->font[len] = 0;
            LONG size = ami_number(r, &more) / 10;
            s->height = (WORD)(size < 1 ? 1 : size > SO_MAXHEIGHT ? SO_MAXHEIGHT : size);
            ami_number(r, &more);
            s->attrs[0] = (BYTE)(ami_number(r, &more) & 0x7F);
        } else if (n == AMI_ALGN) {
            LONG code = ami_number(r, &more);
            ami_number(r, &more);
            LONG x = ami_number(r, &more), y = ami_number(r, &more), z = ami_number(r, &more);
            switch (code & 14) {
            case 2: s->align = SOALIGN_RIGHT; break;
            case 4: s->align = SOALIGN_CENTER; break;
            case 8: s->align = SOALIGN_JUSTIFY; break;
            default: s->align = SOALIGN_LEFT; break;
            }
            s->first = y + x;
            s->left = z + x;
            s->right = (code & 16) ? x : 0;
            DWORD ruler = VWIOBUFTELL(r);
            if (more && ami_number(r, &more) > 0) s->ruler_at = ruler;
        } else if (n == AMI_SPC) {
            LONG flags = ami_number(r, &more), sp = ami_number(r, &more);
            ami_number(r, &more);
            s->spacing.before = ami_number(r, &more);
            s->spacing.after = ami_number(r, &more);
            if (flags & 1)
                s->spacing.kind = SORULE_AUTO, s->spacing.spacing = 240;
            else if (flags & 2)
                s->spacing.kind = SORULE_ATLEAST, s->spacing.spacing = 360;
            else if (flags & 4)
                s->spacing.kind = SORULE_ATLEAST, s->spacing.spacing = 480;
            else
                s->spacing.kind = SORULE_EXACT, s->spacing.spacing = sp;
        } else if (n == AMI_NFMT) {
            s->num_kind = (WORD)ami_number(r, &more);
            s->num_flags = (WORD)ami_number(r, &more);
            int c = ami_escaped_char(r);
            if (c > 32) s->currency = (BYTE)c;
        } else if (n != AMI_NOMATCH) {
            VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
            return;
        }
        ami_skip_to_bracket(r);
    }
}

// Reads the definition that follows into the next free slot under name; AMI_NOSTYLE when all
// slots are taken.
BYTE ami_new_style(AMISTATE* st, const char* name) {
    if (st->styles >= AMI_STYLES) return AMI_NOSTYLE;
    AMISTYLE* s = &st->style[st->styles];
    ami_style_defaults(s);
    lstrcpyn(s->name, name, sizeof s->name);
    ami_read_style(st->reader, s);
    return (BYTE)st->styles++;
}

// A frame's definition after its "[frm]" line: flags, width, height, line width.
void ami_add_frame(AMISTATE* st) {
    AMIFRAME* f = (AMIFRAME*)ami_index_add(&st->frames, sizeof(AMIFRAME));
    if (!f) return;
    VWBUFREADER* r = st->reader;
    f->def_at = VWIOBUFTELL(r);
    BOOL more = TRUE;
    f->flags = (DWORD)ami_number(r, &more);
    LONG w = ami_number(r, &more), h = ami_number(r, &more), b = ami_number(r, &more);
    f->width = (WORD)(w < 0 ? 0 : w > 0xFFFF ? 0xFFFF : w);
    f->height = (WORD)(h < 0 ? 0 : h > 0xFFFF ? 0xFFFF : h);
    f->border = (WORD)(b < 0 ? 0 : b > 1440 ? 1440 : b);
}

// A table definition of the current frame: its two counts make the largest sizes grow. A table
// whose cells outnumber the bytes of the file (no file can describe them) or the work blocks'
// reach is not kept.
void ami_add_table(AMISTATE* st) {
    if (!st->frames.count) return;
    AMIFRAME* f = (AMIFRAME*)ami_index_at(&st->frames, sizeof(AMIFRAME), st->frames.count - 1u);
    if (!(f->flags & AMI_FRAMETABLE)) return;
    DWORD at = VWIOBUFTELL(st->reader);
    BOOL more = TRUE;
    LONG rows = ami_number(st->reader, &more), cols = ami_number(st->reader, &more);
    if (rows < 1 || cols < 1 || rows > 0xFFFF || cols > AMI_MAXCOLS) return;
    DWORD cells = (DWORD)rows * (DWORD)cols;
    if (cells > AMI_TABLECELLS || (st->size != VWREC_NONE && cells > st->size)) return;
    f->table_at = at;
    if ((WORD)rows > st->max_rows) st->max_rows = (WORD)rows;
    if ((WORD)cols > st->max_cols) st->max_cols = (WORD)cols;
    if (cells > st->max_cells) st->max_cells = cells;
}

// Links the current frame to the embedded object its "[isd]" names.
void ami_link_object(AMISTATE* st) {
    LONG number = ami_number(st->reader, nullptr);
    if (!st->frames.count) return;
    AMIFRAME* f = (AMIFRAME*)ami_index_at(&st->frames, sizeof(AMIFRAME), st->frames.count - 1u);
    for (WORD i = 0; i < st->objects.count; ++i) {
        const AMIOBJECT* o = (const AMIOBJECT*)ami_index_at(&st->objects, sizeof(AMIOBJECT), i);
        if (o->number == (WORD)number) f->data_at = o->pos;
    }
}

SHORT ami_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    AMISTATE* st = (AMISTATE*)state;
    memset(st, 0, sizeof *st);
    st->reader = (VWBUFREADER*)hFile;
    for (WORD i = 0; i < 3; ++i)
        if (k_ids[i].wId == id) st->variant = i;
    st->body = st->table_style = AMI_NOSTYLE;
    st->loaded_frame = 0xFFFF;
    st->save.style_done = AMI_NOSTYLE;
    st->save.height = AMI_HEIGHT;
    VWBUFREADER* r = st->reader;
    if (!r) return VWERR_FAIL;
    char line[AMI_LINE + 1];
    VWIOBUFSEEK(r, 0, IOSEEK_SET);
    if (ami_line(r, line) && strcmp(line, "[encrypt]") == 0) return VWERR_PROTECTED;
    st->size = vw_file_size(r);
    ami_read_objects(st);
    VWIOBUFSEEK(r, 0, IOSEEK_SET);
    if (info) {
        info->wClass = VWCLASS_DOCUMENT;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, k_ids[st->variant].szName, VWFILTERNAME_SIZE);
    }
    ami_default_layout(&st->standard);
    // Styles, up to the layout, the document text or the first frame.
    DWORD frame_at = 0;
    for (;;) {
        DWORD at = VWIOBUFTELL(r);
        if (!ami_line(r, line)) break;
        int n = ami_lookup(line);
        if (n == AMI_LAY || n == AMI_EDOC || n == AMI_FRM) {
            if (n == AMI_FRM) frame_at = at;
            VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
            break;
        }
        if (n == AMI_TAG) {
            if (!st->styles_at) st->styles_at = at;
            char name[AMI_TAGNAME + 1];
            ami_tag_name(r, name);
            if (st->body == AMI_NOSTYLE && strcmp(name, "BodyText") == 0)
                st->body = ami_new_style(st, name);
            else if (st->table_style == AMI_NOSTYLE && strcmp(name, "TableText") == 0)
                st->table_style = ami_new_style(st, name);
        }
        ami_skip_to_bracket(r);
    }
    // A file without "BodyText" has its paragraphs in a slot of the defaults, so that a paragraph
    // of the body is told from "no style emitted" as any other style is.
    if (st->body == AMI_NOSTYLE) {
        ami_style_defaults(&st->style[st->styles]);
        st->body = (BYTE)st->styles++;
    }
    // The frame definitions end at "[frmlay]": a file that ends before it is damaged.
    if (frame_at) {
        for (;;) {
            if (!ami_line(r, line)) return VWERR_FAIL;
            if (ami_lookup(line) == AMI_FRMLAY) break;
            ami_skip_to_bracket(r);
        }
        VWIOBUFSEEK(r, (LONG)frame_at, IOSEEK_SET);
    }
    // Layouts, frames and tables up to the document text.
    BOOL standard = FALSE, after_frame = FALSE;
    for (;;) {
        if (!ami_line(r, line)) return VWERR_BADFORMAT;
        int n = ami_lookup(line);
        if (n == AMI_EDOC) break;
        BOOL frame_part = FALSE;
        switch (n) {
        case AMI_LAY: {
            char name[AMI_LINE + 1];
            ami_line(r, name);
            name[AMI_LAYNAME] = 0;
            standard = strcmp(name, "Standard") == 0;
            break;
        }
        case AMI_RGHT:
        case AMI_LFT:
            if (standard) {
                BOOL more = TRUE;
                for (int i = 0; i < 14 && more; ++i) ami_number(r, &more);
                if (more) ami_read_ruler(r, &st->standard);
            }
            break;
        case AMI_FRMLAY:
            if (after_frame) {
                st->standard.left = 1440;
                st->standard.width = 10800;
            }
            break;
        case AMI_FRM:
            ami_add_frame(st);
            frame_part = TRUE;
            break;
        case AMI_TBL:
            ami_add_table(st);
            frame_part = TRUE;
            break;
        case AMI_ISD:
            ami_link_object(st);
            frame_part = TRUE;
            break;
        case AMI_H:
        case AMI_W:
        case AMI_DATA:
        case AMI_TBLE: frame_part = after_frame; break;
        default: break;
        }
        after_frame = frame_part;
        ami_skip_to_bracket(r);
    }
    st->text_at = VWIOBUFTELL(r);
    st->save.pos = st->text_at;
    return VWERR_OK;
}

// The one text section, and the table work blocks when the file has tables.
SHORT ami_section(VWHFILE, void* state) {
    AMISTATE* st = (AMISTATE*)state;
    so_call<SO_PUTSECTIONTYPE>(vw_so(st), SOSECT_TEXT);
    if (st->max_cells && !st->cells_block.alloc) {
        if (!ami_block(&st->rows_block, (DWORD)st->max_rows * sizeof(AMIROW)) ||
            !ami_block(&st->cols_block, (DWORD)st->max_cols * sizeof(WORD)) ||
            !ami_block(&st->cells_block, st->max_cells * sizeof(AMICELL))) {
            ami_index_free(&st->rows_block);
            ami_index_free(&st->cols_block);
            ami_index_free(&st->cells_block);
            st->max_cells = 0;
        }
    }
    return 0;
}

SHORT ami_close(VWHFILE, void* state) {
    AMISTATE* st = (AMISTATE*)state;
    ami_index_free(&st->rows_block);
    ami_index_free(&st->cols_block);
    ami_index_free(&st->cells_block);
    ami_index_free(&st->objects);
    ami_index_free(&st->frames);
    return 0;
}

} // namespace

// A slot's defaults: 12 points, single spacing, left aligned, no indents, plain numbers.
void ami_style_defaults(AMISTYLE* s) {
    memset(s, 0, sizeof *s);
    s->height = AMI_HEIGHT;
    s->align = SOALIGN_LEFT;
    s->spacing = {SORULE_AUTO, 240, 0, 0};
    s->currency = '$';
}

// A slot's style, or the defaults for AMI_NOSTYLE.
const AMISTYLE* ami_style(const AMISTATE* st, BYTE slot) {
    static AMISTYLE defaults;
    if (slot < st->styles) return &st->style[slot];
    ami_style_defaults(&defaults);
    return &defaults;
}

// The slot of a style by name: one held, else its definition read from the file into the next
// free slot (the reading position kept); AMI_NOSTYLE when the file has none of that name or all
// slots are taken. Each search reads the style definitions through, so after AMI_MISSES names the
// file lacks no more are sought: a text of many unknown tags costs no more than a few reads.
BYTE ami_find_style(AMISTATE* st, const char* name) {
    for (WORD i = 0; i < st->styles; ++i)
        if (strcmp(st->style[i].name, name) == 0) return (BYTE)i;
    if (!st->styles_at || st->styles >= AMI_STYLES || st->style_misses >= AMI_MISSES)
        return AMI_NOSTYLE;
    VWBUFREADER* r = st->reader;
    DWORD back = VWIOBUFTELL(r);
    VWIOBUFSEEK(r, (LONG)st->styles_at, IOSEEK_SET);
    BYTE found = AMI_NOSTYLE;
    char line[AMI_LINE + 1];
    while (VWIOBUFTELL(r) < st->text_at && ami_line(r, line)) {
        int n = ami_lookup(line);
        if (n == AMI_EDOC) break;
        if (n == AMI_TAG) {
            char tag[AMI_TAGNAME + 1];
            ami_tag_name(r, tag);
            if (strcmp(tag, name) == 0) {
                found = ami_new_style(st, name);
                break;
            }
        }
        ami_skip_to_bracket(r);
    }
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
    if (found == AMI_NOSTYLE) ++st->style_misses;
    return found;
}

// The position of the named layout's first line after its name, 0 when the file has none. The
// answer for the last name is kept, so that codes naming one layout read the file once.
DWORD ami_find_layout(AMISTATE* st, const char* name) {
    if (st->layout_known && strcmp(st->last_layout, name) == 0) return st->last_layout_at;
    st->layout_known = TRUE;
    lstrcpyn(st->last_layout, name, sizeof st->last_layout);
    st->last_layout_at = 0;
    VWBUFREADER* r = st->reader;
    VWIOBUFSEEK(r, 0, IOSEEK_SET);
    char line[AMI_LINE + 1];
    while (VWIOBUFTELL(r) < st->text_at && ami_line(r, line)) {
        if (ami_lookup(line) == AMI_LAY) {
            char lay[AMI_LINE + 1];
            ami_line(r, lay);
            lay[AMI_LAYNAME] = 0;
            if (strcmp(lay, name) == 0) return st->last_layout_at = VWIOBUFTELL(r);
        }
        ami_skip_to_bracket(r);
    }
    return 0;
}

// Reads until levels of nested codes are closed; exported for the filter's companions.
extern "C" W16EXPORT SHORT BRACKETBOY(VWHFILE hFile, WORD levels, VWHPROC) {
    if (hFile) ami_skip_codes((VWBUFREADER*)hFile, levels);
    return 0;
}

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(AMISAVE),
    .wStateSize = sizeof(AMISTATE),
    .wDynamicSize = 250,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "11:25:56",
    .Open = ami_open,
    .Section = ami_section,
    .Read = ami_read,
    .Close = ami_close,
};

// The shell's ordinals and the code skipper at ordinal 1.
extern "C" const W16ORDINAL ami_ordinals[] = {
    VW_SHELL_ORDINAL_ROWS,
    {1, "BRACKETBOY", W16_PROC(BRACKETBOY)},
    {0, nullptr, nullptr},
};

W16_MODULE_DEF = {.name = "KS89AMI", .ordinals = ami_ordinals};
