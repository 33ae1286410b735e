// KS89BMP, the bitmap filter: its id table and constants, raw reading of the I/O object, the open
// (handed to the containers), the section announcement of one image (header, row lengths, flags,
// buffers, palette) and the close.
#include <cstring>
#include "bmf_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1500, VWCLASS_BITMAP, "Windows Bitmap"}, {1514, VWCLASS_BITMAP, "OS/2 Bitmap"},
    {1516, VWCLASS_BITMAP, "Windows Cursor"}, {1515, VWCLASS_BITMAP, "Windows Icon"},
    {1520, VWCLASS_BITMAP, "Corel Draw 2.x"}, {1521, VWCLASS_BITMAP, "Corel Draw 3.0"},
    {1537, VWCLASS_BITMAP, "Corel Draw 4.0"}, {5003, VWCLASS_BITMAP, "WinWord Bitmap"},
    {5005, VWCLASS_BITMAP, "Windows Bitmap"}, {1541, VWCLASS_BITMAP, "Corel Draw 5.0"},
};

// The info header (40 bytes) and the core header (12 bytes), as read:
//   info: 0 size, 4 width, 8 height, 12 planes, 14 bits, 16 compression, 20 image size,
//         24 and 28 pixels per metre, 32 colours used, 36 colours important
//   core: 0 size, 4 width (signed word), 6 height (signed word), 8 planes, 10 bits
#define BMF_INFO 40
#define BMF_CORE 12

// Reads the image header at the stream position into the section: its size picks the form; the
// palette entry size goes to *entry_size. False for a header of another size or one cut short.
bool bmf_image_header(VWHFILE f, BMFSTATE* st, WORD* entry_size) {
    BYTE h[BMF_INFO];
    DWORD start = bmf_tell(f);
    if (bmf_read(f, h, 4) != 4) return false;
    DWORD size = kv_get32(h);
    BMFSECTION* s = &st->sect;
    if (size == BMF_INFO) {
        if (!bmf_seek(f, start) || bmf_read(f, h, BMF_INFO) != BMF_INFO) return false;
        s->width = (LONG)kv_get32(h + 4);
        s->height = (LONG)kv_get32(h + 8);
        s->bits = kv_get16(h + 14);
        s->coding = kv_get16(h + 16);
        s->image_size = kv_get32(h + 20);
        DWORD used = kv_get32(h + 32);
        s->entries = (WORD)(s->bits < 16 ? (used < 0x10000 ? used : 0xFFFF) : 0);
        *entry_size = 4;
        return true;
    }
    if (size == BMF_CORE) {
        if (!bmf_seek(f, start) || bmf_read(f, h, BMF_CORE) != BMF_CORE) return false;
        s->width = (SHORT)kv_get16(h + 4);
        s->height = (SHORT)kv_get16(h + 6);
        s->bits = kv_get16(h + 10);
        s->coding = BMF_RAW;
        s->entries = 0;
        *entry_size = 3;
        return true;
    }
    return false;
}

} // namespace

bool bmf_header_ok(const BMFSECTION* s) {
    DWORD bits = s->bits;
    LONG h = s->height < 0 ? -s->height : s->height;
    return (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
           s->width > 0 && s->width <= 0xFFFF && h != 0 && h <= 0xFFFF;
}

namespace {

// Makes the row buffers at least as large as the image needs, keeping larger ones: rows of an
// earlier, larger image may be rebuilt after a later one is announced.
bool bmf_buffers(BMFSTATE* st, DWORD row, DWORD src) {
    auto grow = [](HGLOBAL* h, DWORD* cap, DWORD need) {
        if (need <= *cap && *h) return true;
        HGLOBAL n = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, need ? need : 1);
        if (!n) return false;
        if (*h) GlobalFree(*h);
        *h = n;
        *cap = need;
        return true;
    };
    return grow(&st->hrow, &st->row_cap, row) && (!src || grow(&st->hsrc, &st->src_cap, src));
}

// Sends the palette: the smaller of the entries and 2^bits, read one by one after the header.
void bmf_palette(VWHFILE f, BMFSTATE* st, void* state, WORD entry_size) {
    const VWSOBLOCK* so = vw_so(state);
    DWORD n = st->sect.entries, most = so_palette_size(st->sect.bits);
    if (n > most) n = most;
    so_call<SO_STARTPALETTE>(so);
    for (DWORD i = 0; i < n; ++i) {
        BYTE e[4] = {0, 0, 0, 0};
        bmf_read(f, e, entry_size);
        so_call<SO_PUTPALETTEENTRY>(so, e[2], e[1], e[0]);
    }
    so_call<SO_ENDPALETTE>(so);
}

// Announces the current image as a section: header, row lengths and flags, buffers, the type,
// the header record and the palette. -2 for a header the filter cannot show (another header size,
// a bit count other than 1, 4, 8, 16, 24 and 32, no width or height, a row above 64 KB), -6 when
// a row buffer cannot be had; nothing is announced then.
SHORT bmf_section(VWHFILE f, void* state) {
    BMFSTATE* st = (BMFSTATE*)state;
    BMFSECTION* s = &st->sect;
    memset(s, 0, sizeof *s);
    s->index = st->image;
    WORD entry_size = 0;
    bool ok;
    if (st->kind == BMF_ICONS) {
        ok = bmf_icon_header(f, st);
        entry_size = 4;
    } else if (st->kind == BMF_COREL2 || st->kind == BMF_WORD) {
        ok = bmf_seek(f, st->header_pos) && bmf_picture_record(f, st);
    } else {
        ok = bmf_seek(f, st->header_pos) && bmf_image_header(f, st, &entry_size);
        s->pixels = st->file_pixels;
    }
    if (!ok || !bmf_header_ok(s)) return VWERR_BADFORMAT;
    DWORD bits = s->bits;
    bool top_down = s->height < 0;
    if (top_down) s->height = -s->height;
    if (s->entries == 0 && bits <= 8) s->entries = (WORD)so_palette_size(bits);
    WORD flags = top_down ? 0 : SOBMF_BOTTOMUP;
    DWORD row = 0, src = 0, delivered = bits;
    DWORD width = (DWORD)s->width;
    if (bits >= 16) {
        row = (width * 3 + 3) & ~3u;
        delivered = 24;
        flags |= SOBMF_HICOLOR;
        if (bits == 32) s->coding = BMF_PIX32, src = width * 4;
        if (bits == 16) s->coding = BMF_PIX16, src = (width * 2 + 3) & ~3u;
    } else if (st->kind == BMF_WORD) {
        row = s->row_len;
    } else {
        row = so_row_bytes(width, bits);
        if (st->kind != BMF_COREL2) flags |= SOBMF_PALETTE;
        row = (st->kind == BMF_COREL2 && (row & 1)) ? row + 1 : (row + 3) & ~3u;
    }
    if (st->kind == BMF_COREL2 || st->kind == BMF_WORD) flags = SOBMF_BILEVEL;
    if (row > 0xFFFF || src > 0xFFFF) return VWERR_BADFORMAT;
    s->row_len = (WORD)row;
    DWORD copied = so_row_bytes(width, delivered);
    if (!bmf_buffers(st, row > copied ? row : copied, src)) return VWERR_NOMEMORY;
    st->save.rows = 0;
    st->save.pending = 0;
    const VWSOBLOCK* so = vw_so(state);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_BITMAP);
    BYTE rec[SOBITMAPHEADER_SIZE];
    so_put_bitmap_header(rec,
                         so_bitmap_header(flags, (WORD)width, (WORD)s->height, 1, (WORD)delivered));
    so_call<SO_PUTBITMAPHEADER>(so, rec);
    if (s->entries && entry_size) bmf_palette(f, st, state, entry_size);
    if (st->kind == BMF_METAFILE)
        s->pixels = bmf_tell(f);
    else
        bmf_seek(f, s->pixels);
    return 0;
}

// Frees a row buffer; a read that bailed out in the middle of a row left it locked.
void bmf_free(HGLOBAL h) {
    if (!h) return;
    while (GlobalFlags(h) & GMEM_LOCKCOUNT) GlobalUnlock(h);
    GlobalFree(h);
}

// Frees the row buffers.
SHORT bmf_close(VWHFILE, void* state) {
    BMFSTATE* st = (BMFSTATE*)state;
    bmf_free(st->hrow);
    bmf_free(st->hsrc);
    st->hrow = st->hsrc = 0;
    st->row_cap = st->src_cap = 0;
    return 0;
}

// The open: a zeroed state, one image, and the container the id names.
SHORT bmf_open(VWHFILE f, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    BMFSTATE* st = (BMFSTATE*)state;
    memset(st, 0, sizeof *st);
    st->images = 1;
    const VWIDENTRY* row = nullptr;
    for (const VWIDENTRY& e : k_ids)
        if (e.wId == id) row = &e;
    if (!row || !f) return VWERR_FAIL;
    if (info) {
        info->wClass = VWCLASS_BITMAP;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, row->szName, sizeof info->szName);
    }
    return bmf_open_container(f, id, st);
}

} // namespace

DWORD bmf_read(VWHFILE f, void* buf, DWORD count) {
    return vw_io_read_all((IOOBJ)f, buf, count);
}

bool bmf_get16(VWHFILE f, WORD* v) {
    BYTE b[2];
    if (bmf_read(f, b, 2) != 2) return false;
    *v = kv_get16(b);
    return true;
}

bool bmf_get32(VWHFILE f, DWORD* v) {
    BYTE b[4];
    if (bmf_read(f, b, 4) != 4) return false;
    *v = kv_get32(b);
    return true;
}

bool bmf_seek(VWHFILE f, DWORD pos) {
    return VWIOSEEK((IOOBJ)f, IOSEEK_SET, (LONG)pos) == 0;
}

bool bmf_skip(VWHFILE f, LONG n) {
    return VWIOSEEK((IOOBJ)f, IOSEEK_CUR, n) == 0;
}

DWORD bmf_tell(VWHFILE f) {
    return VWIOTELL((IOOBJ)f);
}

// The pass-through shell without a reader: the generic Tell and Seek keep the raw position in
// the save data's first dword, and the image parameters go with each section.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_NOREADER | VWSHELL_SECTIONDATA,
    .wSaveSize = sizeof(BMFSAVE),
    .wStateSize = sizeof(BMFSTATE),
    .wSectionSaveSize = sizeof(BMFSECTION),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "12:51:40",
    .Open = bmf_open,
    .Section = bmf_section,
    .Read = bmf_stream_read,
    .Close = bmf_close,
};

W16_MODULE_DEF = {.name = "KS89BMP", .ordinals = vw_shell_ordinals};
