// KS89ZIP's member extraction (VWDOSPECIAL): the member found by its place among the listed ones,
// its blocks, the decoding frame with its input, output window and progress, and the checks that
// make result 0 mean a member written whole.
#include <kvcrc.h>
#include "zip_private.h"

namespace {

// What the extraction takes from the member's central entry: a descriptor leaves the local
// header's sizes and CRC at 0, so they come from here.
struct ZipMember {
    WORD method, flags;
    DWORD crc, packed, size, offset;
};

// Walks the directory to the index-th listed member; false when the directory ends first or an
// entry is cut short. The members are counted exactly as the listing counts them.
bool zip_find_member(ZIPSTATE* st, SHORT index, ZipMember* m) {
    DWORD at = st->dir_start;
    SHORT listed = 0;
    for (;;) {
        if (zip_read_at(st, at, st->central, ZIPCEN_SIZE) != ZIPCEN_SIZE ||
            kv_get32(st->central) != ZIPSIG_CENTRAL)
            return false;
        WORD n = kv_get16(st->central + ZIPCEN_NAMELEN);
        WORD want = n > SOARC_MAXTEXT ? SOARC_MAXTEXT : n;
        if (zip_read_at(st, at + ZIPCEN_SIZE, st->name, want) != want) return false;
        if (zip_listed(st->name, want) && listed++ == index) {
            const BYTE* c = st->central;
            *m = {kv_get16(c + ZIPCEN_METHOD), kv_get16(c + ZIPCEN_FLAGS),
                  kv_get32(c + ZIPCEN_CRC),    kv_get32(c + ZIPCEN_PACKED),
                  kv_get32(c + ZIPCEN_SIZE_),  kv_get32(c + ZIPCEN_OFFSET)};
            return true;
        }
        DWORD next = zip_next_entry(st, at);
        if (next <= at) return false;
        at = next;
    }
}

// The blocks of one extraction, each moveable and locked while it runs.
struct ZipBlocks {
    HGLOBAL h[5] = {};
    BYTE* p[5] = {};
    // Allocates and locks every block; false (with those made freed) when one cannot be had.
    bool get(DWORD window) {
        const DWORD sizes[5] = {ZIPX_WORK1, ZIPX_WORK2, ZIPX_WORK3, ZIPX_INPUT, window};
        for (int i = 0; i < 5; ++i) {
            h[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizes[i]);
            p[i] = h[i] ? (BYTE*)GlobalLock(h[i]) : nullptr;
            if (!p[i]) {
                release();
                return false;
            }
        }
        return true;
    }
    void release() {
        for (int i = 0; i < 5; ++i) {
            if (p[i]) GlobalUnlock(h[i]);
            if (h[i]) GlobalFree(h[i]);
            h[i] = 0;
            p[i] = nullptr;
        }
    }
};

// Cuts the input off: the decoder runs out of it at its next read.
void zipx_cut(ZIPX* x) {
    x->in_left = 0;
    x->in_avail = 0;
    x->pad = x->nbits + 1;
}

// Copies the stored member's bytes to the window as they come.
void zip_unstore(ZIPX* x) {
    for (;;) {
        if (!x->in_avail) {
            BYTE b;
            if (!zipx_in_byte(x, &b)) return;
            zipx_put(x, b);
            continue;
        }
        DWORD n = x->in_avail;
        DWORD room = x->win_size - x->win_count;
        if (n > room) n = room;
        memcpy(x->win + x->win_count, x->in + x->in_next, n);
        x->in_next = (WORD)(x->in_next + n);
        x->in_avail = (WORD)(x->in_avail - n);
        x->win_count += n;
        if (x->win_count == x->win_size) zipx_flush(x);
        if (x->error != ZIPX_OK || x->cancelled) return;
    }
}

// Decodes the member into the destination by its method; nothing for the methods not decoded.
void zip_decode_member(ZIPX* x, WORD method) {
    switch (method) {
    case ZIPM_STORED: zip_unstore(x); break;
    case ZIPM_SHRUNK: zip_unshrink(x); break;
    case ZIPM_IMPLODED: zip_explode(x); break;
    case ZIPM_DEFLATED: zip_inflate(x); break;
    default:
        if (method >= ZIPM_REDUCED1 && method <= ZIPM_REDUCED4)
            zip_unreduce(x, method - ZIPM_REDUCED1 + 1);
        break;
    }
}

// The percentage of the member written, counted in 64 bits.
DWORD zipx_percent(const ZIPX* x) {
    if (!x->size) return 100;
    unsigned long long p = (unsigned long long)x->written * 100 / x->size;
    return p > 100 ? 100 : (DWORD)p;
}

// Writes the window's bytes, counting them into the CRC; a short write is error 1.
void zipx_write(ZIPX* x) {
    if (!x->win_count) return;
    UINT done = _lwrite(x->out, x->win, x->win_count);
    if (done != x->win_count) x->error = ZIPX_SHORTWRITE;
    x->crc = kv_crc32(x->crc, x->win, x->win_count);
    x->written += x->win_count;
    x->win_count = 0;
}

// Decodes one member into the destination: the frame around the decoder, and the checks of what
// came out. Answers the result.
WORD zip_extract(ZIPSTATE* st, ZIPX* x, const ZipMember& m, ZipBlocks& b) {
    x->io = st->io;
    x->work[0] = b.p[0];
    x->work[1] = b.p[1];
    x->work[2] = b.p[2];
    x->in = b.p[3];
    x->win = b.p[4];
    x->win_size = m.method == ZIPM_DEFLATED ? ZIPX_WINDOW32K : ZIPX_WINDOW;
    x->size = m.size;
    x->flags = m.flags;
    if (x->out == HFILE_ERROR) return ZIPX_DAMAGED;
    BYTE local[ZIPLOC_SIZE];
    if (zip_read_at(st, m.offset, local, ZIPLOC_SIZE) != ZIPLOC_SIZE ||
        kv_get32(local) != ZIPSIG_LOCAL)
        return ZIPX_DAMAGED;
    unsigned long long data = (unsigned long long)m.offset + ZIPLOC_SIZE +
                              kv_get16(local + ZIPLOC_NAMELEN) + kv_get16(local + ZIPLOC_EXTRALEN);
    if (data > 0xFFFFFFFFull) return ZIPX_DAMAGED;
    x->in_pos = (DWORD)data;
    x->in_left = m.packed;
    zip_decode_member(x, m.method);
    if (x->error == ZIPX_OK && !x->cancelled && x->progress) x->progress(x->context, 100);
    if (x->error == ZIPX_OK) zipx_write(x);
    if (x->error != ZIPX_OK || x->cancelled) return x->error;
    return x->written == m.size && x->crc == m.crc ? ZIPX_OK : ZIPX_DAMAGED;
}

} // namespace

bool zipx_in_byte(ZIPX* x, BYTE* b) {
    if (!x->in_avail) {
        if (!x->in_left) return false;
        WORD want = (WORD)(x->in_left < ZIPX_INPUT ? x->in_left : ZIPX_INPUT);
        WORD got = 0;
        if (VWIOSEEK(x->io, IOSEEK_SET, (LONG)x->in_pos) != 0 ||
            VWIOREAD(x->io, x->in, want, &got) != 0 || got == 0) {
            x->in_left = 0;
            return false;
        }
        x->in_pos += got;
        x->in_left -= got;
        x->in_avail = got;
        x->in_next = 0;
    }
    *b = x->in[x->in_next++];
    --x->in_avail;
    return true;
}

// A full window goes out: written, counted and reported; a cancel or a short write cuts the
// input off, so the decoder ends at its next read.
void zipx_flush(ZIPX* x) {
    zipx_write(x);
    if (x->error == ZIPX_OK && x->progress && x->progress(x->context, zipx_percent(x)))
        x->cancelled = TRUE;
    if (x->cancelled || x->error != ZIPX_OK) zipx_cut(x);
}

// Extracts one member into the request's file. a1: the request block's handle (low word); a2:
// the progress routine; a3: its context; a4: the result word; a5: not used. A member the
// directory does not hold (a negative index, an index past the members, a directory cut short)
// is damaged data: result 2, nothing written; so is a request or a block that cannot be had,
// which bails out.
SHORT zip_special(VWHFILE, DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4, DWORD_PTR,
                  void* state) {
    ZIPSTATE* st = (ZIPSTATE*)state;
    WORD* result = (WORD*)a4;
    WORD ignored = 0;
    if (!result) result = &ignored;
    // Until the member is written the result says nothing was: a bail-out (no request, no
    // blocks) leaves result 2, never the 0 of a member saved.
    *result = ZIPX_DAMAGED;
    HGLOBAL hreq = VWSPECIAL_REQUEST(a1);
    VWEXTRACTREQ* req = hreq ? (VWEXTRACTREQ*)GlobalLock(hreq) : nullptr;
    if (!req) so_call<SO_BAILOUT>(vw_so(state), 0);
    ZipMember m;
    if (req->index < 0 || !zip_find_member(st, req->index, &m)) {
        GlobalUnlock(hreq);
        return 0;
    }
    ZipBlocks b;
    if (!b.get(m.method == ZIPM_DEFLATED ? ZIPX_WINDOW32K : ZIPX_WINDOW)) {
        GlobalUnlock(hreq);
        so_call<SO_BAILOUT>(vw_so(state), 0);
    }
    ZIPX x;
    memset(&x, 0, sizeof x);
    x.out = (HFILE)(WORD)req->hFile;
    x.progress = (VWEXTRACTPROGRESS)a2;
    x.context = (void*)a3;
    *result = zip_extract(st, &x, m, b);
    b.release();
    GlobalUnlock(hreq);
    return 0;
}
