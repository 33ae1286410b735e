// Rows of KS89GIF: the interlace buffer (passes 1 to 3 of an interlaced image, only as many rows
// as were decoded), the read loop that takes each row from it or from the decoder, drops the rows
// a restarted image catches up on and ends each image with the break of what follows it, and the
// Tell and Seek of warm and cold restarts.
#include <cstring>
#include "gif_private.h"

void gif_lace_free(GIFSTATE* st) {
    vw_global_free(&st->hlace);
    st->lace_at = st->lace_size = 0;
}

// The buffer starts at 128 KB and doubles as rows come (growing by fixed steps would copy the
// rows of a large image over and over).
void gif_lace_append(GIFSTATE* st, const VWSOBLOCK* so) {
    DWORD len = st->im.row_len;
    if (!st->hlace) {
        st->hlace = GlobalAlloc(GMEM_MOVEABLE, 131072);
        if (!st->hlace) so_call<SO_BAILOUT>(so, 1);
        st->lace_size = 131072;
    }
    if (st->lace_at + len > st->lace_size) {
        DWORD size = st->lace_size;
        while (st->lace_at + len > size) size = size > 0x7FFFFFFF / 2 ? 0xFFFFFFFF : size * 2;
        HGLOBAL h = GlobalReAlloc(st->hlace, size, GMEM_MOVEABLE);
        if (!h) so_call<SO_BAILOUT>(so, 1);
        st->hlace = h;
        st->lace_size = size;
    }
    BYTE* p = (BYTE*)GlobalLock(st->hlace);
    if (!p) so_call<SO_BAILOUT>(so, 1);
    memcpy(p + st->lace_at, st->row, len);
    GlobalUnlock(st->hlace);
    st->lace_at += len;
}

namespace {

// Copies even row r of an interlaced image out of the interlace buffer; a row that was never
// decoded (the data ended before it) reads as 0.
void gif_lace_row(GIFSTATE* st, DWORD r) {
    DWORD len = st->im.row_len, at;
    if (r % 8 == 0)
        at = r / 8 * len;
    else if (r % 8 == 4)
        at = st->pass2 + (r - 4) / 8 * len;
    else
        at = st->pass3 + (r - 2) / 4 * len;
    if (!st->hlace || at + len > st->lace_at) {
        memset(st->row, 0, len);
        return;
    }
    BYTE* p = (BYTE*)GlobalLock(st->hlace);
    memcpy(st->row, p + at, len);
    GlobalUnlock(st->hlace);
}

// The break after an image's last row: the end of the file at the trailer (or wherever the file
// stops making sense); else the next image, whose descriptor is checked first and whose data
// sub-blocks must reach their terminator inside the file, so that a damaged or cut image ends the
// file after the images before it.
WORD gif_after_image(GIFSTATE* st) {
    if (!gif_skip_data(st) || !gif_skip_blocks(st)) return SOBRK_EOF;
    DWORD next = gif_pos(st);
    GIFIMAGE im;
    if (!gif_descriptor(st, next, &im)) return SOBRK_EOF;
    gif_seek_to(st, im.data_pos + 1);
    st->sub_left = 0;
    st->terminated = 0;
    if (!gif_skip_data(st)) return SOBRK_EOF;
    st->next_image = next;
    return SOBRK_SECTION;
}

} // namespace

SHORT gif_stream_read(VWHFILE, void* state) {
    GIFSTATE* st = (GIFSTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    if (!st->set_up || st->dec_image != st->save.image) return 0;
    WORD height = st->im.height;
    while (st->dec_row < height) {
        WORD r = st->dec_row;
        if (st->im.interlace && !(r & 1))
            gif_lace_row(st, r);
        else
            gif_lzw_row(st, so);
        ++st->dec_row;
        if (r != st->save.rows) continue;
        ++st->save.rows;
        so_call<SO_PUTSCANLINEDATA>(so, st->row);
        WORD kind = st->dec_row == height ? gif_after_image(st) : SOBRK_SCANLINE;
        if (so_call<SO_PUTBREAK>(so, kind, 0)) break;
    }
    st->save.rows = st->dec_row;
    return 0;
}

SHORT gif_tell(VWHFILE, void* state) {
    GIFSTATE* st = (GIFSTATE*)state;
    st->save.pos = gif_pos(st);
    return 0;
}

// A warm restart (the decoder set up for the saved image and standing at the saved row) goes on
// as it is; any other decodes the image again from its start, the read dropping rows up to the
// saved one.
SHORT gif_seek(VWHFILE, void* state) {
    GIFSTATE* st = (GIFSTATE*)state;
    if (st->set_up && st->dec_image == st->save.image && st->dec_row == st->save.rows) return 0;
    // The set-up may give up on damaged data while decoding an interlaced image's first passes;
    // the image decoded once already, so it does not.
    if (!gif_setup(st, vw_so(state), st->save.image)) return -1;
    return 0;
}
