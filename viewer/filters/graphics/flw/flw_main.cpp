// KS89FLW, the Freelance filter: its id table, the colour model, the drawing-state defaults, the
// open that checks the header record and gathers the document tables, the section announcement
// with the palette and the vector header, and the readers it exports by name.
//   header record (code 256) data: "DEBR", word, dword 0x00010004, dword, version V, V again,
//   "CHAG"; versions 0x00080000 and 0x00070002 are the older format
#include <cstring>
#include "flw_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {FLW_ID_NEW, VWCLASS_VECTOR, "Freelance for Windows"},
    {FLW_ID_OLD, VWCLASS_VECTOR, "Freelance for Windows"},
};

// The built-in palette: red, green, blue.
const BYTE k_palette[40][3] = {
    {0x7F, 0x60, 0x4F}, {0xA1, 0x62, 0x52}, {0x80, 0x62, 0x10}, {0x82, 0x82, 0x3F},
    {0x3F, 0x62, 0x1F}, {0x3C, 0x61, 0x3E}, {0x37, 0x60, 0x5E}, {0x10, 0x41, 0x60},
    {0x42, 0x42, 0x82}, {0x62, 0x60, 0xA1}, {0x62, 0x41, 0x81}, {0x60, 0x31, 0x81},
    {0x60, 0x21, 0x62}, {0x62, 0x21, 0x52}, {0x81, 0x3F, 0x62}, {0x00, 0x00, 0x00},
    {0xD0, 0xB1, 0xA1}, {0xE0, 0xA1, 0x75}, {0xD2, 0xB0, 0x6A}, {0xC0, 0xC2, 0x7C},
    {0x82, 0xC1, 0x68}, {0x81, 0xC0, 0x97}, {0x7F, 0xC2, 0xBC}, {0x71, 0xB2, 0xCF},
    {0xB1, 0xB1, 0xD2}, {0x9F, 0x9F, 0xE0}, {0xC0, 0xA1, 0xE0}, {0xE2, 0x9F, 0xDE},
    {0xEF, 0x91, 0xEB}, {0xE2, 0x9F, 0xC8}, {0xF1, 0x8F, 0xBC}, {0x2F, 0x2F, 0x2F},
    {0x10, 0x00, 0x00}, {0x52, 0x22, 0x10}, {0x2F, 0x11, 0x00}, {0x10, 0x10, 0x00},
    {0x00, 0x10, 0x00}, {0x00, 0x12, 0x0C}, {0x00, 0x12, 0x1F}, {0x00, 0x00, 0x00},
};

#define FLW_DEBR 0x52424544u
#define FLW_CHAG 0x47414843u
#define FLW_HEADERWORD 0x00010004u
#define FLW_OLDVERSION1 0x00080000u
#define FLW_OLDVERSION2 0x00070002u

// Checks the header record of a 1526 file and leaves the reader behind it.
SHORT flw_header(FLWSTATE* st, VWFILTERINFO* info) {
    VWBUFREADER* r = st->r;
    VWIOBUFSEEK(r, 0, IOSEEK_SET);
    if (vw_get16(r) != FLW_HEADER) return VWERR_BADFORMAT;
    WORD len = vw_get16(r);
    if (vw_get32(r) != FLW_DEBR) return VWERR_BADFORMAT;
    vw_get16(r);
    if (vw_get32(r) != FLW_HEADERWORD) return VWERR_BADFORMAT;
    vw_get32(r);
    DWORD v = vw_get32(r);
    if (vw_get32(r) != v || vw_get32(r) != FLW_CHAG || vw_ended(r)) return VWERR_BADFORMAT;
    st->old_format = v == FLW_OLDVERSION1 || v == FLW_OLDVERSION2;
    if (info) info->wCharset = st->old_format ? VWCHARSET_PC : VWCHARSET_ANSI;
    st->data_start = (DWORD)len + 4;
    return VWERR_OK;
}

SHORT flw_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    FLWSTATE* st = (FLWSTATE*)state;
    memset(st, 0, sizeof *st);
    st->r = (VWBUFREADER*)hFile;
    if (!st->r) return VWERR_FAIL;
    WORD charset = info ? info->wCharset : 0;
    if (!vw_open_id(id, info, charset)) return VWERR_BADFORMAT;
    st->id = id;
    st->file_size = vw_file_size(st->r);
    if (id == FLW_ID_NEW) {
        SHORT e = flw_header(st, info);
        if (e != VWERR_OK) return e;
    }
    flw_prescan(st);
    VWIOBUFSEEK(st->r, (LONG)st->data_start, IOSEEK_SET);
    st->save.pos = st->data_start;
    st->save.master = -1;
    flw_reset_attrs(st);
    return VWERR_OK;
}

// The palette: from the file's palette records when their lengths add up to a size of one of the
// stored forms, else the built-in entries. A file entry is blue, green, red, spare.
void flw_put_palette(FLWSTATE* st) {
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_STARTPALETTE>(so);
    DWORD s = st->save.palette_sum;
    WORD entries = 0;
    BOOL old_map = FALSE;
    if (st->save.palette_pos && s <= 0xFFFF) {
        if (s == 1026) entries = 256;
        if (s == 1351 || s == 6725 || s == 6727) entries = 256, old_map = TRUE;
        if (s == 3325) entries = 120, old_map = TRUE;
    }
    if (!entries) {
        for (const BYTE* e : k_palette) so_call<SO_PUTPALETTEENTRY>(so, e[0], e[1], e[2]);
    } else {
        DWORD back = VWIOBUFTELL(st->r);
        VWIOBUFSEEK(st->r, (LONG)(st->save.palette_pos + 4), IOSEEK_SET);
        if (old_map) {
            for (int i = 0; i < 18; ++i) st->save.old_map[i] = (BYTE)vw_get16(st->r);
            for (int i = 0; i < 289; ++i) VWIOGETC(st->r);
        }
        for (WORD i = 0; i < entries; ++i) {
            BYTE e[4];
            vw_get_field(st->r, e, 4);
            so_call<SO_PUTPALETTEENTRY>(so, e[2], e[1], e[0]);
        }
        VWIOBUFSEEK(st->r, (LONG)back, IOSEEK_SET);
    }
    so_call<SO_ENDPALETTE>(so);
}

// The background colour of the page record's index.
DWORD flw_background(const FLWSTATE* st, DWORD index) {
    WORD n;
    if (st->id == FLW_ID_NEW) {
        if (index < 18)
            n = st->save.old_map[index];
        else if (index <= 255)
            n = (WORD)(index - 18);
        else
            n = st->save.colour_map[index & 0xFF];
    } else {
        n = index <= 255 ? (WORD)index : st->save.colour_map[index & 0xFF];
    }
    return SOVCOLOR_INDEX | n;
}

SHORT flw_section(VWHFILE, void* state) {
    FLWSTATE* st = (FLWSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_VECTOR);
    st->pending = 0;
    DWORD background = 0;
    flw_scan_section(st, &background);
    flw_put_palette(st);
    st->save.draw.bullet_size = 0;
    st->save.draw.bullet_colour = FLW_PALBLACK;
    // Units an inch from the page width; a divisor of 0 gives none, which the engine reads as its
    // default.
    LONG units = 0;
    if (st->save.divisor != 0)
        units = ((LONG)st->save.xmax - st->save.xmin) / st->save.divisor * 26;
    SOVECTORHEADER h = {SOVECTORHEADER_SIZE,
                        st->save.xmin,
                        st->save.ymax,
                        st->save.xmax,
                        st->save.ymin,
                        (WORD)units,
                        (WORD)units,
                        SOVH_FILTERPALETTE | SOVH_YUP,
                        flw_background(st, background)};
    so_call<SO_PUTVECTORHEADER>(so, &h);
    flw_chart_clear(st);
    flw_chart_keep(st, TRUE);
    st->save.pos = VWIOBUFTELL(st->r);
    return 0;
}

// The reading goes back to the save data's position, with no object under way.
SHORT flw_seek(VWHFILE, void* state) {
    FLWSTATE* st = (FLWSTATE*)state;
    st->pending = 0;
    flw_chart_clear(st);
    flw_chart_keep(st, FALSE);
    st->symbol_drawing = st->master_drawing = 0;
    memset(st->master_busy, 0, sizeof st->master_busy);
    VWIOBUFSEEK(st->r, (LONG)st->save.pos, IOSEEK_SET);
    return 0;
}

SHORT flw_tell(VWHFILE, void* state) {
    FLWSTATE* st = (FLWSTATE*)state;
    st->save.pos = VWIOBUFTELL(st->r);
    return 0;
}

} // namespace

DWORD flw_colour(const FLWSTATE* st, WORD index, BOOL direct) {
    WORD n;
    if (!direct && index < 18)
        n = st->save.old_map[index];
    else if (direct || index > 255)
        n = st->save.colour_map[index & 0xFF];
    else
        n = st->old_format ? (WORD)(index - 18) : index;
    return SOVCOLOR_INDEX | n;
}

void flw_reset_attrs(FLWSTATE* st) {
    FLWDRAW* d = &st->save.draw;
    memset(&d->font, 0, sizeof d->font);
    d->font.height = 400;
    d->font.weight = 400;
    d->font.pitchAndFamily = 0x20;
    strcpy(d->font.faceName, "Arial");
    d->pen = {0, 10, 10, 0x00FFFFFF};
    d->brush = {0, 0, 0};
    d->text_flags = 12;
    d->bullet_colour = d->bullet_fill = 0;
    d->first_start = d->next_start = d->right_indent = d->spacing = d->last_add = 0;
    d->frame_mode = 0;
    st->symbol_drawing = st->master_drawing = 0;
    st->in_chart = FALSE;
    st->chart.resume = -1;
    st->chart.pending = FALSE;
}

BOOL flw_break(FLWSTATE* st) {
    if (st->symbol_drawing || st->master_drawing) return FALSE;
    return so_call<SO_PUTBREAK>(vw_so(st), SOBRK_VECTORITEM, 0) != 0;
}

void flw_item(FLWSTATE* st, WORD id, const void* data, WORD len) {
    so_vector_item(vw_so(st), id, data, len);
}

void flw_words(FLWSTATE* st, WORD id, std::initializer_list<int> values) {
    so_vector_words(vw_so(st), id, values);
}

// The readers over the shell's buffered reader, exported by name; the instance word is not used.
extern "C" {
W16EXPORT SHORT DBXGETC(WORD, VWBUFREADER* r) {
    return (SHORT)VWIOGETC(r);
}
W16EXPORT DWORD DBXTELL(WORD, VWBUFREADER* r) {
    return VWIOBUFTELL(r);
}
W16EXPORT SHORT DBXSEEK(WORD, VWBUFREADER* r, LONG offset, WORD origin) {
    return VWIOBUFSEEK(r, offset, origin);
}
W16EXPORT WORD GETINT(VWBUFREADER* r, WORD instance) {
    int lo = DBXGETC(instance, r);
    int hi = DBXGETC(instance, r);
    return (WORD)((lo & 0xFF) | (hi & 0xFF) << 8);
}
W16EXPORT DWORD GETLONG(VWBUFREADER* r, WORD instance) {
    DWORD lo = GETINT(r, instance);
    DWORD hi = GETINT(r, instance);
    return lo + 65536u * hi;
}
}

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(FLWSAVE),
    .wStateSize = sizeof(FLWSTATE),
    .wDynamicSize = 248,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "13:02:41",
    .Open = flw_open,
    .Section = flw_section,
    .Read = flw_read,
    .Tell = flw_tell,
    .Seek = flw_seek,
};

extern "C" const W16ORDINAL flw_ordinals[] = {
    VW_SHELL_ORDINAL_ROWS,
    {1, "DBXGETC", W16_PROC(DBXGETC)},
    {2, "DBXTELL", W16_PROC(DBXTELL)},
    {3, "DBXSEEK", W16_PROC(DBXSEEK)},
    {4, "GETINT", W16_PROC(GETINT)},
    {5, "GETLONG", W16_PROC(GETLONG)},
    {6, "GETCHTDATA", W16_PROC(GETCHTDATA)},
    {7, "SETUPCHARTAREA", W16_PROC(SETUPCHARTAREA)},
    {8, "SOCHARTDONE", W16_PROC(SOCHARTDONE)},
    {0, nullptr, nullptr},
};

W16_MODULE_DEF = {.name = "KS89FLW", .ordinals = flw_ordinals};
