// KS89TIF6, the TIFF filter: its id table, the open of TIFF files and of EPS files with a TIFF
// preview, a section for every directory of the chain and every SubIFDs value (each directory
// met once), rows delivered from their strips with the queue deciding what follows the last one,
// and the restart into another directory. JFIF files and compression 6 directories hand over to
// the JPEG path (tif_jpeg.cpp).
#include <cstring>
#include "tif_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1501, VWCLASS_BITMAP, "TIFF"},
    {1504, VWCLASS_BITMAP, "TIFF"},
    {1535, VWCLASS_BITMAP, "JPEG File Interchange Format"},
};

// Reads the 8-byte header at the base: byte order, 42, the first directory's offset.
bool read_header(VWHFILE f, TIFSTATE* st) {
    BYTE h[8];
    if (tif_read_at(f, st, 0, h, 8) != 8) return false;
    if (h[0] != h[1] || (h[0] != 'I' && h[0] != 'M')) return false;
    st->big = h[0] == 'M';
    st->first = st->big ? kv_get32be(h + 4) : kv_get32(h + 4);
    return true;
}

bool seen(const TIFSTATE* st, DWORD offset) {
    for (WORD i = 0; i < st->seen_count; ++i)
        if (st->seen[i] == offset) return true;
    return false;
}

// Queues a directory unless it is 0, already met or already queued, or the queue is full.
void push(TIFSTATE* st, DWORD offset) {
    TIFSAVE* sv = &st->save;
    if (!offset || seen(st, offset) || sv->queued >= TIF_QUEUE) return;
    for (WORD i = 0; i < sv->queued; ++i)
        if (sv->queue[i] == offset) return;
    sv->queue[sv->queued++] = offset;
}

// Sends the ColorMap as the palette: 2^bits entries of the high bytes of red, green and blue,
// read no further than the map's values (entries past them black).
void send_palette(VWHFILE f, TIFSTATE* st, const VWSOBLOCK* so, DWORD bits) {
    TIFDIR* d = &st->dir;
    DWORD n = so_palette_size(bits), have = d->colormap_n / 3;
    if (have > n) have = n;
    HGLOBAL h = GlobalAlloc(GHND, 6 * n);
    if (!h) return;
    BYTE* map = (BYTE*)GlobalLock(h);
    // The map holds every red value, then every green, then every blue.
    for (int c = 0; c < 3; ++c)
        tif_read_at(f, st, d->colormap + 2 * have * c, map + 2 * n * c, 2 * have);
    so_call<SO_STARTPALETTE>(so);
    for (DWORD i = 0; i < n; ++i) {
        BYTE rgb[3];
        for (int c = 0; c < 3; ++c) {
            const BYTE* v = map + 2 * n * c + 2 * i;
            rgb[c] = st->big ? v[0] : v[1];
        }
        so_call<SO_PUTPALETTEENTRY>(so, rgb[0], rgb[1], rgb[2]);
    }
    so_call<SO_ENDPALETTE>(so);
    GlobalUnlock(h);
    GlobalFree(h);
}

// Reads the current directory and makes its buffers (and for compression 6 starts its decoder);
// false when any of them fails.
bool load_current(VWHFILE f, TIFSTATE* st) {
    if (st->jpeg) tif_jpeg_end(st->jpeg);
    if (tif_read_dir(f, st, st->save.current) != 0 || !tif_prepare(st)) return false;
    return st->dir.compression != TIF_JPEG || tif_jpeg_tiff_setup(f, st);
}

// After the last row of an image: the next directory queued becomes the next section, or the
// file ends.
void end_image(TIFSTATE* st, const VWSOBLOCK* so) {
    TIFSAVE* sv = &st->save;
    if (sv->queued) {
        sv->current = sv->queue[--sv->queued];
        so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
    } else {
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
    }
}

// The section of a JFIF file: one image of grey or RGB rows, restarting at every MCU row.
SHORT jfif_section(TIFSTATE* st, const VWSOBLOCK* so) {
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_BITMAP);
    st->save.rows = 0;
    const TifJpegInfo& j = st->jinfo;
    WORD flags = j.components == 1 ? SOBMF_GREYRAMP : SOBMF_REVERSEDRGB;
    BYTE rec[SOBITMAPHEADER_SIZE];
    so_put_bitmap_header(rec, so_bitmap_header(flags, (WORD)j.width, (WORD)j.height,
                                               (WORD)(8 * j.max_v), (WORD)(8 * j.components), 72));
    so_call<SO_PUTBITMAPHEADER>(so, rec);
    return 0;
}

// The section of the current directory: its directory read and checked, its buffers made, what
// follows it queued (the next directory, then its SubIFDs, so the last SubIFD comes first), the
// header and the palette. A directory that cannot be shown ends the section with the bail-out.
SHORT tif_section(VWHFILE f, void* state) {
    TIFSTATE* st = (TIFSTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    if (st->jfif) return jfif_section(st, so);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_BITMAP);
    st->save.rows = 0;
    st->save.ccitt_at = 0, st->save.ccitt_bit = 0, st->save.end_of_image = 0;
    if (!load_current(f, st)) {
        so_call<SO_BAILOUT>(so, 1);
        return 0;
    }
    if (st->seen_count < TIF_MOST_DIRS) st->seen[st->seen_count++] = st->save.current;
    TIFDIR* d = &st->dir;
    if (st->seen_count < TIF_MOST_DIRS) {
        push(st, d->next);
        for (DWORD i = 0; i < d->subs; ++i) push(st, tif_value(d->hsub, i));
    }
    DWORD bits = (DWORD)d->bps * d->spp;
    WORD flags = 0;
    switch (d->photometric) {
    case 0:
    case 1:
        flags = bits < 2 ? SOBMF_BILEVEL : SOBMF_GREYRAMP;
        if (d->photometric == 0) flags |= SOBMF_ZEROWHITE;
        break;
    case 2:
    case 6: flags = SOBMF_REVERSEDRGB; break;
    case 3: flags = SOBMF_PALETTE; break;
    default: break;
    }
    // Uncompressed and CCITT rows restart at any row; decoded strips at their start; JPEG data
    // at an MCU row.
    WORD tile = d->compression == TIF_NONE || tif_is_ccitt(d) ? 1 : d->rows_per_strip;
    if (d->compression == TIF_JPEG) tile = (WORD)(8 * st->jinfo.max_v);
    BYTE rec[SOBITMAPHEADER_SIZE];
    so_put_bitmap_header(rec, so_bitmap_header(flags, d->width, d->height, tile, (WORD)bits, 72));
    so_call<SO_PUTBITMAPHEADER>(so, rec);
    if (d->colormap && bits <= 8) send_palette(f, st, so, bits);
    return 0;
}

// Delivers rows until a break says stop or the image ends; after the last row the queue gives
// the next section, or the file ends.
SHORT tif_read(VWHFILE f, void* state) {
    TIFSTATE* st = (TIFSTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    TIFDIR* d = &st->dir;
    if (tif_is_jpeg(st)) {
        bool ended = false;
        if (!tif_jpeg_read(f, st, &ended)) {
            so_call<SO_BAILOUT>(so, 1);
            return 0;
        }
        if (!ended) return 0;
        // A JFIF file holds one image; a JPEG directory is followed as any other.
        if (st->jfif)
            so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        else
            end_image(st, so);
        return 0;
    }
    if (!d->hrow) {
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        return 0;
    }
    while ((WORD)st->save.rows < d->height) {
        BYTE* row = (BYTE*)GlobalLock(d->hrow);
        // After the end of the facsimile block the rows are white.
        bool ok = true;
        if (st->save.end_of_image)
            memset(row, 0, d->row_bytes);
        else
            ok = tif_read_row(f, st, (WORD)st->save.rows, row);
        if (!ok) {
            GlobalUnlock(d->hrow);
            so_call<SO_BAILOUT>(so, 1);
            return 0;
        }
        ++st->save.rows;
        so_call<SO_PUTSCANLINEDATA>(so, row);
        GlobalUnlock(d->hrow);
        if ((WORD)st->save.rows >= d->height) {
            end_image(st, so);
            return 0;
        }
        if (so_call<SO_PUTBREAK>(so, SOBRK_SCANLINE, 0)) return 0;
    }
    return 0;
}

// The save data hold the restart state; two-dimensional CCITT data add the row decoded last, the
// reference of the next row.
SHORT tif_tell(VWHFILE, void* state) {
    TIFSTATE* st = (TIFSTATE*)state;
    TIFDIR* d = &st->dir;
    if (d->hdecode && tif_is_2d(d)) {
        memcpy(st->save.reference, GlobalLock(d->hdecode), d->row_bytes);
        GlobalUnlock(d->hdecode);
    }
    return 0;
}

// Resumes from restored save data: another directory than the loaded one is read again; the
// saved reference row goes back where the next two-dimensional row takes it from. The strip
// loaded stays loaded.
SHORT tif_seek(VWHFILE f, void* state) {
    TIFSTATE* st = (TIFSTATE*)state;
    if (!st->jfif && (st->loaded != st->save.current || !st->dir.hrow)) {
        if (!load_current(f, st)) {
            so_call<SO_BAILOUT>(vw_so(state), 1);
            return 0;
        }
    }
    if (tif_is_jpeg(st)) {
        if (!tif_jpeg_seek(f, st)) so_call<SO_BAILOUT>(vw_so(state), 1);
        return 0;
    }
    TIFDIR* d = &st->dir;
    if (d->hdecode && tif_is_2d(d)) {
        memcpy(GlobalLock(d->hdecode), st->save.reference, d->row_bytes);
        GlobalUnlock(d->hdecode);
    }
    return 0;
}

SHORT tif_close(VWHFILE, void* state) {
    tif_jpeg_close((TIFSTATE*)state);
    tif_free_dir((TIFSTATE*)state);
    return 0;
}

// The open: a JFIF file's markers up to its first scan; a TIFF file's header, or an EPS file's
// TIFF preview found from the offset at byte 20 of its DOS header.
SHORT tif_open(VWHFILE f, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    TIFSTATE* st = (TIFSTATE*)state;
    memset(st, 0, sizeof *st);
    const VWIDENTRY* row = nullptr;
    for (const VWIDENTRY& e : k_ids)
        if (e.wId == id) row = &e;
    if (!row || !f) return VWERR_FAIL;
    if (info) {
        info->wClass = VWCLASS_BITMAP;
        info->wCharset = VWCHARSET_PC;
        lstrcpyn(info->szName, row->szName, sizeof info->szName);
    }
    LONG end = VWIOSEEK((IOOBJ)f, IOSEEK_END, 0) == 0 ? (LONG)VWIOTELL((IOOBJ)f) : 0;
    st->file_size = end > 0 ? (DWORD)end : 0;
    if (id == 1535) return tif_jfif_open(f, st);
    if (!read_header(f, st)) {
        BYTE b[4];
        if (id != 1504 || tif_read_at(f, st, 20, b, 4) != 4) return VWERR_BADFORMAT;
        st->base = kv_get32(b);
        if (!read_header(f, st)) return VWERR_BADFORMAT;
    }
    st->save.current = st->first;
    return 0;
}

} // namespace

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_NOREADER,
    .wSaveSize = sizeof(TIFSAVE),
    .wStateSize = sizeof(TIFSTATE),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "13:14:58",
    .Open = tif_open,
    .Section = tif_section,
    .Read = tif_read,
    .Tell = tif_tell,
    .Seek = tif_seek,
    .Close = tif_close,
};

W16_MODULE_DEF = {.name = "KS89TIF6", .ordinals = vw_shell_ordinals};
