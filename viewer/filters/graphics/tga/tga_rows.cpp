// Rows of KS89TGA: the read loop that delivers one row a break (index and grey rows as stored,
// true-colour pixels of 16, 24 and 32 bits as blue, green, red), and the Tell and Seek that keep
// the own reader's position in the save data.
#include "tga_private.h"

// Builds the next row into the row buffer.
static void tga_row(TGASTATE* st, BYTE* row) {
    DWORD width = st->head.width;
    if (st->head.bits != 24) {
        for (DWORD i = 0; i < st->row_len; ++i) row[i] = tga_pixel_byte(st);
        return;
    }
    for (DWORD x = 0; x < width; ++x, row += 3) {
        if (st->depth == 16) {
            BYTE lo = tga_pixel_byte(st), hi = tga_pixel_byte(st);
            tga_rgb16((WORD)(lo | hi << 8), &row[2], &row[1], &row[0]);
            continue;
        }
        row[0] = tga_pixel_byte(st);
        row[1] = tga_pixel_byte(st);
        row[2] = tga_pixel_byte(st);
        if (st->depth == 32) tga_pixel_byte(st);
    }
}

SHORT tga_stream_read(VWHFILE, void* state) {
    TGASTATE* st = (TGASTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    WORD height = st->head.height;
    if (st->save.rows >= height) return 0;
    BYTE* row = (BYTE*)GlobalLock(st->hrow);
    if (!row) so_call<SO_BAILOUT>(so, 1);
    for (;;) {
        tga_row(st, row);
        ++st->save.rows;
        so_call<SO_PUTSCANLINEDATA>(so, row);
        if (st->save.rows >= height) {
            so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
            break;
        }
        if (so_call<SO_PUTBREAK>(so, SOBRK_SCANLINE, 0)) break;
    }
    GlobalUnlock(st->hrow);
    return 0;
}

SHORT tga_tell(VWHFILE, void* state) {
    TGASTATE* st = (TGASTATE*)state;
    st->save.pos = tga_position(st);
    return 0;
}

SHORT tga_seek(VWHFILE, void* state) {
    TGASTATE* st = (TGASTATE*)state;
    return tga_reposition(st, st->save.pos) ? 0 : -1;
}
