// The PowerPoint filter's container: the open (plain file or the "PP40" stream, the byte order,
// header, directory, document record, slide table, master, palette information), the section
// of a slide with its palette from the slide's colour scheme, and the close.
//   PPHEADER (20 bytes): signature 0x0BADDEED, not used, directory offset, int16 entry count,
//   int16 header size (the directory lies that far after byte 20), not used
//   PPDOCPTR (8 bytes at 20): not used, int16 document index, not used
//   PPDIRENTRY (8 bytes): uint32 length, uint32 offset, each of 30 bits
#include <cstring>
#include "ppt_private.h"

void* pp_alloc(HGLOBAL* h, DWORD n) {
    *h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n ? n : 1);
    if (!*h) return nullptr;
    void* p = GlobalLock(*h);
    if (!p) {
        GlobalFree(*h);
        *h = 0;
    }
    return p;
}

void pp_free(HGLOBAL* h) {
    if (!*h) return;
    GlobalUnlock(*h);
    GlobalFree(*h);
    *h = 0;
}

// The last index of a colour table whose last-index word lies skip + 6 bytes into its window,
// held to the entries the window holds; -1 for none.
LONG pp_table_last(PPSTATE* st, PPCUR* c, DWORD skip) {
    if (c->len < skip + 8) return -1;
    pp_at(c, skip + 6);
    LONG last = pp_s16(st, c);
    LONG fit = (LONG)((c->len - skip - 8) / 8) - 1;
    return last > fit ? fit : last < -1 ? -1 : last;
}

namespace {

// The document record's fields the filter follows.
//   8 slide bounds (rect), 34 slide-list holder, 42 master holder, 78 ruler list,
//   82 colour-scheme list, 86 palette information, 90 Mac font names, 98 font list
void pp_document(PPSTATE* st) {
    PPCUR c;
    pp_entry(st, st->document, &c);
    SHORT box[4];
    pp_at(&c, 8);
    pp_rect(st, &c, box);
    st->header = {SOVECTORHEADER_SIZE, box[0], box[1], box[2], box[3], 576, 576,
                  SOVH_FILTERPALETTE, SOVCOLOR_INDEX};
    pp_at(&c, 34);
    st->slide_list = pp_u32(st, &c);
    pp_at(&c, 42);
    DWORD master_holder = pp_u32(st, &c);
    pp_at(&c, 78);
    st->ruler_list = pp_u32(st, &c);
    st->scheme_list = pp_u32(st, &c);
    st->palette_info = pp_u32(st, &c);
    st->font_names = pp_u32(st, &c);
    pp_at(&c, 98);
    st->font_list = pp_u32(st, &c);
    PPCUR m;
    st->master = PP_NONE;
    if (pp_entry(st, master_holder, &m)) {
        pp_at(&m, 8);
        st->master = pp_u32(st, &m);
    }
    PPCUR p;
    pp_entry(st, st->palette_info, &p);
    st->palette_size = pp_s16(st, &p);
    pp_s16(st, &p);
    st->colour_table = pp_u32(st, &p);
}

// The slide table: the slide-list holder names it (byte 6) and the slide count (byte 12); the
// table holds an int16 n, then from byte 16 items whose uint32 at byte 12 names a slide holder,
// whose uint32 at byte 8 names the slide's PPSLIDE. The newer build takes items of 16 bytes,
// the older items of the data size at byte 2 and 6 bytes more.
BOOL pp_slide_table(PPSTATE* st) {
    PPCUR h;
    pp_entry(st, st->slide_list, &h);
    pp_at(&h, 6);
    DWORD table = pp_u32(st, &h);
    pp_at(&h, 12);
    SHORT count = pp_s16(st, &h);
    PPCUR t;
    pp_entry(st, table, &t);
    SHORT n = pp_s16(st, &t);
    DWORD stride = 16;
    if (pp_variant.own_strides) stride = pp_u32(st, &t) + 6;
    DWORD fits = t.len > 16 && stride >= 16 ? (t.len - 16) / stride : 0;
    WORD items = n > 0 ? (WORD)n : 0;
    if (items > fits) items = (WORD)fits;
    st->slides = (DWORD*)pp_alloc(&st->h_slides, (DWORD)items * 4);
    if (!st->slides) return FALSE;
    for (WORD k = 0; k < items; ++k) {
        pp_at(&t, 16 + stride * k + 12);
        DWORD holder = pp_u32(st, &t);
        PPCUR s;
        st->slides[k] = PP_NONE;
        if (pp_entry(st, holder, &s)) {
            pp_at(&s, 8);
            st->slides[k] = pp_u32(st, &s);
        }
    }
    // The older build lets the table and the holders go once the table is made, each slot once;
    // a later use of one of them loads it again.
    for (WORD k = 0; k < items; ++k) {
        pp_at(&t, 16 + stride * k + 12);
        DWORD holder = pp_u32(st, &t);
        if (holder != table) pp_unload(st, holder);
    }
    pp_unload(st, table);
    st->table_count = items;
    st->slide_count = count < 0 ? 0 : (WORD)count > items ? items : (WORD)count;
    return TRUE;
}

// The header in the file's byte order and the directory behind it. -2 for a wrong signature (or
// a Mac file in the build that reads Intel files only).
SHORT pp_header(PPSTATE* st) {
    PPCUR c = {nullptr, 0, st->size, 0};
    BYTE first = pp_u8(st, &c);
    st->big = first != PP_FIRSTBYTE;
    if (st->big && !pp_variant.mac) return VWERR_BADFORMAT;
    pp_at(&c, 0);
    if (pp_u32(st, &c) != PP_SIGNATURE) return VWERR_BADFORMAT;
    pp_u32(st, &c);
    DWORD dir_at = pp_u32(st, &c);
    SHORT count = pp_s16(st, &c);
    SHORT header_size = pp_s16(st, &c);
    pp_at(&c, 22);
    st->document = pp_u16(st, &c);
    // The newer build finds the directory behind the header area, the older at the header's
    // directory offset.
    DWORD at = pp_variant.loaded ? dir_at : 20u + (DWORD)(header_size > 8 ? header_size : 8);
    if (!pp_directory(st, count > 0 ? (WORD)count : 0, at)) return VWERR_NOMEMORY;
    return VWERR_OK;
}

} // namespace

SHORT pp_open(VWHFILE hFile, WORD, LPCSTR, VWFILTERINFO* info, void* state) {
    PPSTATE* st = (PPSTATE*)state;
    memset(st, 0, sizeof *st);
    IOOBJ io = (IOOBJ)hFile;
    if (!io) return VWERR_FAIL;
    if (info) {
        info->wClass = VWCLASS_VECTOR;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, "PowerPoint", sizeof info->szName);
    }
    st->io = io;
    if (io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr) == IOERR_OK) {
        IOSPECNAMED spec = {io, "PP40"};
        IOOBJ stream = nullptr;
        if (io->Open(&stream, IOSPEC_SUBSTREAM, &spec, IOFLAG_READ) != IOERR_OK || !stream)
            return VWERR_NOSTREAM;
        st->stream = stream;
        io = stream;
    }
    st->data = io;
    st->r = VWIOBUFOPEN(io);
    if (!st->r) {
        pp_release(st);
        return VWERR_NOMEMORY;
    }
    st->piece = (BYTE*)pp_alloc(&st->h_piece, PP_PIECE);
    if (!st->piece) {
        pp_release(st);
        return VWERR_NOMEMORY;
    }
    st->size = vw_file_size(st->r);
    if (st->size == VWREC_NONE) {
        // An object that does not tell its size is measured by a seek to its end.
        st->size = VWIOBUFSEEK(st->r, 0, IOSEEK_END) == 0 ? VWIOBUFTELL(st->r) : 0;
        VWIOBUFSEEK(st->r, 0, IOSEEK_SET);
    }
    pp_set_slide_number(st, 1);
    SHORT r = pp_header(st);
    if (r == VWERR_OK) {
        if (st->big && info) info->wCharset = VWCHARSET_MAC;
        pp_document(st);
        if (!pp_slide_table(st)) r = VWERR_NOMEMORY;
    }
    if (r != VWERR_OK) pp_release(st);
    return r;
}

namespace {

// The palette: entry i from the scheme while i is within it, else from the document table;
// none past both.
//   colour table: uint32, int16, int16 last index n, then n + 1 entries {not used, red, green,
//   blue} of int16, the high byte of each component used
void pp_palette(PPSTATE* st, DWORD scheme) {
    VWSOBLOCK* so = vw_so(st);
    PPCUR s, d;
    pp_entry(st, scheme, &s);
    pp_entry(st, st->colour_table, &d);
    LONG s_last = pp_table_last(st, &s, PP_SCHEMESKIP);
    LONG d_last = pp_table_last(st, &d, 0);
    so_call<SO_STARTPALETTE>(so);
    for (LONG i = 0; i < st->palette_size; ++i) {
        PPCUR* c = i <= s_last ? &s : i <= d_last ? &d : nullptr;
        if (!c) break;
        pp_at(c, (c == &s ? PP_SCHEMESKIP : 0) + 8 + 8 * (DWORD)i + 2);
        WORD red = pp_u16(st, c), green = pp_u16(st, c), blue = pp_u16(st, c);
        so_call<SO_PUTPALETTEENTRY>(so, (WORD)(red >> 8), (WORD)(green >> 8), (WORD)(blue >> 8));
    }
    so_call<SO_ENDPALETTE>(so);
}

} // namespace

SHORT pp_section(VWHFILE, void* state) {
    PPSTATE* st = (PPSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_VECTOR);
    PPSLIDEREC s;
    pp_slide(st, pp_slide_index(st, pp_slide_number(st)), &s);
    pp_palette(st, pp_scheme(st, &s, &st->highest));
    so_call<SO_PUTVECTORHEADER>(so, &st->header);
    return 0;
}

SHORT pp_close(VWHFILE, void* state) {
    pp_release((PPSTATE*)state);
    return 0;
}

// The scheme owner is the master when the slide follows the master's scheme; its scheme index
// selects an entry of the scheme list. The highest palette index is the larger of the scheme's
// and the document table's last index (each held to its window).
DWORD pp_scheme(PPSTATE* st, const PPSLIDEREC* s, SHORT* highest) {
    PPSLIDEREC master;
    const PPSLIDEREC* owner = s;
    if (s->follow_scheme) {
        pp_slide(st, st->master, &master);
        owner = &master;
    }
    DWORD scheme = pp_list_index(st, st->scheme_list, owner->scheme);
    PPCUR c, d;
    pp_entry(st, scheme, &c);
    pp_entry(st, st->colour_table, &d);
    LONG a = pp_table_last(st, &c, PP_SCHEMESKIP);
    LONG b = pp_table_last(st, &d, 0);
    *highest = (SHORT)(a > b ? a : b);
    return scheme;
}

