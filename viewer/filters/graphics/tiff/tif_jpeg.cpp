// The JPEG path of KS89TIF6: the open of JFIF files (a MacBinary wrapper allowed), the header a
// compression 6 directory's tags make for libjpeg (its tables, frame, restart interval and scan),
// rows delivered one by one from the decoder, and the restart at a chunk's first row: the live
// decoder reads on to it, any earlier row starts a new decoder that drops the rows before it.
#include <cstring>
#include "tif_private.h"

namespace {

// Makes the decoder block; false when it cannot be had.
bool make_decoder(TIFSTATE* st) {
    if (!st->hjpeg) {
        st->hjpeg = GlobalAlloc(GHND, tif_jpeg_size());
        if (!st->hjpeg) return false;
        st->jpeg = (TifJpeg*)GlobalLock(st->hjpeg);
    }
    return true;
}

// Makes the ring of rows decoded last for rows of row_bytes: a few MCU rows of mcu_rows rows
// each, within TIFJ_RING_BYTES, one row when no more can be had; false when not even one.
bool make_ring(TIFSTATE* st, DWORD row_bytes, DWORD mcu_rows) {
    if (st->hjrow) GlobalFree(st->hjrow);
    st->hjrow = 0;
    if (!row_bytes) row_bytes = 1;
    DWORD n = TIFJ_RING_MCU_ROWS * mcu_rows, most = TIFJ_RING_BYTES / row_bytes;
    if (n > most) n = most;
    if (n < 1) n = 1;
    st->hjrow = GlobalAlloc(GHND, n * row_bytes);
    if (!st->hjrow && n > 1) st->hjrow = GlobalAlloc(GHND, row_bytes), n = 1;
    st->ring_rows = st->hjrow ? n : 0;
    st->ring_row_bytes = row_bytes;
    return st->hjrow != 0;
}

// The header of a compression 6 directory, written into head (at most TIFJ_HEAD_MAX bytes).
struct Head {
    BYTE* out;
    DWORD n = 0;
    void byte(DWORD v) {
        if (n < TIFJ_HEAD_MAX) out[n++] = (BYTE)v;
    }
    void word(DWORD v) {
        byte(v >> 8);
        byte(v);
    }
    void marker(BYTE m, DWORD length) {
        byte(0xFF);
        byte(m);
        word(length);
    }
};

// Reads a table of the directory (the index-th offset of a table slot) into buf: a quantisation
// table is 64 bytes, a Huffman table 16 counts and as many symbols as they add up to (at most
// 256). Answers the bytes of the table, 0 when it is missing, outside the file or damaged.
DWORD read_table(VWHFILE f, TIFSTATE* st, HGLOBAL h, DWORD count, DWORD index, bool huffman,
                 BYTE* buf) {
    if (index >= count) return 0;
    DWORD at = tif_value(h, index);
    if (!huffman) return tif_read_at(f, st, at, buf, 64) == 64 ? 64 : 0;
    if (tif_read_at(f, st, at, buf, 16) != 16) return 0;
    DWORD symbols = 0;
    for (int i = 0; i < 16; ++i) symbols += buf[i];
    if (!symbols || symbols > 256) return 0;
    if (at > 0xFFFFFFFFu - 16 || tif_read_at(f, st, at + 16, buf + 16, symbols) != symbols)
        return 0;
    return 16 + symbols;
}

// The header for a compression 6 directory: start of image; component j's quantisation table j
// and Huffman tables j; an extended sequential frame (component 0 of a YCbCr image takes the
// YCbCrSubSampling factors, its chroma 1 x 1; the components of other images all take the
// factors, 1 x 1 without them); the restart interval; the scan of every component. 0 when a table
// or the factors cannot be had.
DWORD make_head(VWHFILE f, TIFSTATE* st, BYTE* head, WORD comps) {
    TIFDIR* d = &st->dir;
    Head h{head};
    h.byte(0xFF);
    h.byte(0xD8);
    BYTE table[16 + 256];
    for (WORD j = 0; j < comps; ++j) {
        if (!read_table(f, st, d->hqtables, d->qtables, j, false, table)) return 0;
        h.marker(0xDB, 67);
        h.byte(j);
        for (int i = 0; i < 64; ++i) h.byte(table[i]);
    }
    for (WORD j = 0; j < comps; ++j) {
        for (int ac = 0; ac < 2; ++ac) {
            HGLOBAL t = ac ? d->hactables : d->hdctables;
            DWORD n = read_table(f, st, t, ac ? d->actables : d->dctables, j, true, table);
            if (!n) return 0;
            h.marker(0xC4, 3 + n);
            h.byte(ac << 4 | j);
            for (DWORD i = 0; i < n; ++i) h.byte(table[i]);
        }
    }
    DWORD hs = 1, vs = 1;
    if (d->subsamplings >= 2) {
        hs = tif_value(d->hsubsampling, 0), vs = tif_value(d->hsubsampling, 1);
        if (!hs) hs = 1;
        if (!vs) vs = 1;
        if (hs > 4 || vs > 4) return 0;
    } else if (d->photometric == 6) {
        return 0;
    }
    h.marker(0xC1, 8 + 3u * comps);
    h.byte(8);
    h.word(d->height);
    h.word(d->width);
    h.byte(comps);
    for (WORD j = 0; j < comps; ++j) {
        bool chroma = d->photometric == 6 && j > 0;
        h.byte(j + 1);
        h.byte(chroma ? 0x11 : hs << 4 | vs);
        h.byte(j);
    }
    if (d->restart_interval) {
        h.marker(0xDD, 4);
        h.word(d->restart_interval);
    }
    h.marker(0xDA, 6 + 2u * comps);
    h.byte(comps);
    for (WORD j = 0; j < comps; ++j) {
        h.byte(j + 1);
        h.byte(j << 4 | j);
    }
    h.byte(0);
    h.byte(63);
    h.byte(0);
    return h.n < TIFJ_HEAD_MAX ? h.n : 0;
}

// Starts the decoder of the current image: a JFIF file from its data, a compression 6 directory
// from the header its tags make. A TIFJ result.
int begin(VWHFILE f, TIFSTATE* st) {
    TifJpegSetup s{};
    if (st->jfif) {
        s.data_at = st->jfif_at;
        s.jfif = TRUE;
        return tif_jpeg_begin(st->jpeg, f, &s, &st->jinfo);
    }
    TIFDIR* d = &st->dir;
    WORD comps = 0;
    switch (d->photometric) {
    case 0:
    case 1: comps = 1; break;
    case 2:
    case 3:
    case 6: comps = 3; break;
    default: return TIFJ_BAD;
    }
    if (d->bps != 8 || d->spp != comps || !d->tilecounts) return TIFJ_BAD;
    BYTE head[TIFJ_HEAD_MAX];
    s.head_bytes = make_head(f, st, head, comps);
    if (!s.head_bytes) return TIFJ_BAD;
    s.head = head;
    s.rgb = d->photometric != 6;
    DWORD first = tif_value(d->htilecounts, 0);
    unsigned long long at = (unsigned long long)st->base + first + 3;
    s.data_at = at < 0xFFFFFFFFu ? (DWORD)at : 0xFFFFFFFFu;
    int r = tif_jpeg_begin(st->jpeg, f, &s, &st->jinfo);
    if (r == TIFJ_OK && (st->jinfo.width != d->width || st->jinfo.height != d->height))
        r = TIFJ_BAD;
    return r;
}

} // namespace

namespace {

SHORT jfif_open(VWHFILE f, TIFSTATE* st) {
    BYTE b[8];
    // A file that does not start with a marker may be a JPEG in a MacBinary wrapper: type "JPEG"
    // and creator "8BIM" at 65, the data from 128.
    if (tif_read_at(f, st, 0, b, 1) != 1) return VWERR_BADFORMAT;
    if (b[0] != 0xFF) {
        if (tif_read_at(f, st, 65, b, 8) != 8 || memcmp(b, "JPEG8BIM", 8) != 0)
            return VWERR_BADFORMAT;
        st->jfif_at = 128;
    }
    if (tif_read_at(f, st, st->jfif_at, b, 2) != 2 || b[0] != 0xFF || b[1] != 0xD8)
        return VWERR_BADFORMAT;
    if (!make_decoder(st)) return VWERR_FAIL;
    int r = begin(f, st);
    if (r == TIFJ_VERSION) return VWERR_VERSION;
    if (r != TIFJ_OK) return VWERR_BADFORMAT;
    DWORD w = st->jinfo.width, h = st->jinfo.height;
    if (!w || !h || w > 0xFFFF || h > 0xFFFF) return VWERR_BADFORMAT;
    if (!make_ring(st, w * st->jinfo.components, 8u * st->jinfo.max_v)) return VWERR_FAIL;
    return 0;
}

} // namespace

SHORT tif_jfif_open(VWHFILE f, TIFSTATE* st) {
    st->jfif = TRUE;
    SHORT r = jfif_open(f, st);
    // A refused file is never closed: its decoder and blocks go now.
    if (r != 0) tif_jpeg_close(st);
    return r;
}

bool tif_jpeg_tiff_setup(VWHFILE f, TIFSTATE* st) {
    if (!make_decoder(st) || begin(f, st) != TIFJ_OK) return false;
    return make_ring(st, st->dir.row_bytes, 8u * st->jinfo.max_v);
}

bool tif_jpeg_read(VWHFILE, TIFSTATE* st, bool* ended) {
    *ended = false;
    DWORD height = st->jinfo.height;
    const VWSOBLOCK* so = vw_so(st);
    BYTE* ring = (BYTE*)GlobalLock(st->hjrow);
    bool ok = true;
    while (st->save.rows < height) {
        DWORD r = st->save.rows;
        BYTE* row = ring + (r % st->ring_rows) * st->ring_row_bytes;
        // A row behind the live decoder is still in the ring (the restart made sure of it).
        if (r >= tif_jpeg_rows(st->jpeg) && tif_jpeg_row(st->jpeg, row) != TIFJ_OK) {
            ok = false;
            break;
        }
        ++st->save.rows;
        so_call<SO_PUTSCANLINEDATA>(so, row);
        if (st->save.rows >= height) {
            *ended = true;
            break;
        }
        if (so_call<SO_PUTBREAK>(so, SOBRK_SCANLINE, 0)) break;
    }
    if (st->save.rows >= height) *ended = true;
    GlobalUnlock(st->hjrow);
    return ok;
}

bool tif_jpeg_seek(VWHFILE f, TIFSTATE* st) {
    DWORD want = st->save.rows, live = tif_jpeg_rows(st->jpeg);
    // Rows the ring still holds are served from it; a row before them needs a new decoder.
    bool held = tif_jpeg_live(st->jpeg) && want <= live && live - want <= st->ring_rows;
    if (!held && (!tif_jpeg_live(st->jpeg) || live > want)) {
        if (begin(f, st) != TIFJ_OK) return false;
    }
    BYTE* ring = (BYTE*)GlobalLock(st->hjrow);
    bool ok = true;
    for (DWORD r = tif_jpeg_rows(st->jpeg); ok && r < want; ++r)
        ok = tif_jpeg_row(st->jpeg, ring + (r % st->ring_rows) * st->ring_row_bytes) == TIFJ_OK;
    GlobalUnlock(st->hjrow);
    return ok;
}

void tif_jpeg_close(TIFSTATE* st) {
    if (st->jpeg) tif_jpeg_end(st->jpeg);
    if (st->hjpeg) {
        GlobalUnlock(st->hjpeg);
        GlobalFree(st->hjpeg);
    }
    if (st->hjrow) GlobalFree(st->hjrow);
    st->hjpeg = st->hjrow = 0;
    st->jpeg = nullptr;
}
