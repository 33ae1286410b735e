// Rows of KS89PCX: one row of every plane decoded (runs cut at the row's end, or stored rows
// copied), the planes combined into 4- or 8-bit pixels or turned into 24-bit ones, and the read
// loop that delivers a row a break and ends each page with the break of the page after it.
#include <cstring>
#include "pcx_private.h"

namespace {

// Decodes the next row of all planes into the plane buffer: runs (a byte of 0xC0 or more gives
// its low six bits copies of the next byte) cut at the end of the buffer, or stored bytes. Past the
// data the reader's end value, taken as a literal byte, fills the row.
void pcx_decode(PCXSTATE* st, BYTE* planes, DWORD n) {
    VWBUFREADER* r = st->r;
    if (st->h.raw) {
        DWORD got = vw_read_block(r, planes, n);
        if (got < n) memset(planes + got, 0xFF, n - got);
        return;
    }
    DWORD at = 0;
    while (at < n) {
        // Past the data every byte is the end value: the rest of the row at once, without a
        // read for each byte.
        if (vw_ended(r)) {
            memset(planes + at, 0xFF, n - at);
            return;
        }
        int c = VWIOGETC(r);
        if (c >= 0xC0) {
            DWORD count = (DWORD)c & 0x3F;
            BYTE v = (BYTE)VWIOGETC(r);
            if (count > n - at) count = n - at;
            memset(planes + at, v, count);
            at += count;
            continue;
        }
        planes[at++] = (BYTE)c;
    }
}

// The field of pixel x in a plane row of bp bits a pixel; 0 past what the row holds.
inline DWORD pcx_field(const BYTE* plane, DWORD bpr, DWORD x, DWORD bp) {
    DWORD bit = x * bp, at = bit >> 3;
    if (at >= bpr) return 0;
    return (DWORD)(plane[at] >> (8 - bp - (bit & 7))) & ((1u << bp) - 1);
}

// Builds the delivered row from the plane rows.
void pcx_convert(const PCXSTATE* st, const BYTE* planes, BYTE* out) {
    const PCXHEAD* h = &st->h;
    DWORD width = h->width, bpr = h->bpr, bp = h->bits_plane, np = h->planes;
    memset(out, 0, st->pix_len);
    if (h->bits == 24) {
        if (np == 1) {
            // A snapshot's 16-bit pixels, red in bits 10-14.
            for (DWORD x = 0; x < width && 2 * x + 1 < bpr; ++x) {
                WORD w = (WORD)(planes[2 * x] | planes[2 * x + 1] << 8);
                DWORD v[3] = {(DWORD)w >> 10 & 31, (DWORD)w >> 5 & 31, (DWORD)w & 31};
                for (int k = 0; k < 3; ++k) out[3 * x + k] = (BYTE)(v[k] << 3 | v[k] >> 2);
            }
            return;
        }
        DWORD n = width < bpr ? width : bpr;
        for (DWORD k = 0; k < 3; ++k)
            for (DWORD x = 0; x < n; ++x) out[3 * x + k] = planes[k * bpr + x];
        return;
    }
    if (np == 1 && (DWORD)h->bits == bp) {
        memcpy(out, planes, bpr < st->pix_len ? bpr : st->pix_len);
        return;
    }
    for (DWORD x = 0; x < width; ++x) {
        DWORD v = 0;
        for (DWORD k = 0; k < np; ++k) v |= pcx_field(planes + k * bpr, bpr, x, bp) << (k * bp);
        if (h->bits == 8)
            out[x] = (BYTE)v;
        else
            out[x >> 1] |= (BYTE)((x & 1) ? v & 15 : (v & 15) << 4);
    }
}

} // namespace

SHORT pcx_stream_read(VWHFILE, void* state) {
    PCXSTATE* st = (PCXSTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    if (st->loaded != st->save.page || st->save.rows >= st->h.height) return 0;
    BYTE* planes = (BYTE*)GlobalLock(st->hplanes);
    BYTE* out = (BYTE*)GlobalLock(st->hpix);
    if (!planes || !out) so_call<SO_BAILOUT>(so, 1);
    DWORD n = (DWORD)st->h.planes * st->h.bpr;
    for (;;) {
        pcx_decode(st, planes, n);
        pcx_convert(st, planes, out);
        so_call<SO_PUTSCANLINEDATA>(so, out);
        if (++st->save.rows < st->h.height) {
            if (so_call<SO_PUTBREAK>(so, SOBRK_SCANLINE, 0)) break;
            continue;
        }
        // The page is done: the next one follows when it is known and its header is sound.
        WORD next = (WORD)(st->save.page + 1);
        bool more = next < st->pages && pcx_page_ok(st, next);
        st->save.page = next;
        st->save.rows = 0;
        so_call<SO_PUTBREAK>(so, more ? SOBRK_SECTION : SOBRK_EOF, 0);
        break;
    }
    GlobalUnlock(st->hpix);
    GlobalUnlock(st->hplanes);
    return 0;
}
