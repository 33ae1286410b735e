// The reading of KS89TGA: its own reader of aligned 4,096-byte blocks over the raw I/O object
// (next byte, repositioning, the stream position) and the run-length packets, whose state lies in
// the save data so that a restart inside a packet continues it.
#include "tga_private.h"

// Reads the block that starts at the block end and moves the block end past it. Answers the bytes
// read: fewer than a block at the end of the data (then every later byte reads as 255), 0 also on
// a failed read.
static WORD tga_fill(TGASTATE* st) {
    WORD got = 0;
    if (!st->io || VWIOSEEK(st->io, IOSEEK_SET, (LONG)st->block_end) != 0 ||
        VWIOREAD(st->io, st->block, TGA_BLOCK, &got) != 0)
        got = 0;
    st->block_end += TGA_BLOCK;
    st->in_block = got;
    return got;
}

BYTE tga_byte(TGASTATE* st) {
    if (st->left > 0) {
        --st->left;
        return st->block[st->next++];
    }
    if (st->in_block < TGA_BLOCK) return 255;
    WORD got = tga_fill(st);
    if (!got) {
        st->next = 0;
        return 255;
    }
    st->left = (WORD)(got - 1);
    st->next = 1;
    return st->block[0];
}

DWORD tga_position(const TGASTATE* st) {
    return st->block_end - TGA_BLOCK + (DWORD)(st->in_block - st->left);
}

bool tga_reposition(TGASTATE* st, DWORD pos) {
    DWORD start = st->block_end - TGA_BLOCK;
    if (pos < start || pos - start >= st->in_block || st->in_block == 0) {
        st->block_end = pos & ~(DWORD)(TGA_BLOCK - 1);
        if (!st->io || VWIOSEEK(st->io, IOSEEK_SET, (LONG)st->block_end) != 0) return false;
        tga_fill(st);
        start = st->block_end - TGA_BLOCK;
    }
    // A position past the data read: the reader stands at their end, where bytes read as 255.
    DWORD at = pos - start < st->in_block ? pos - start : st->in_block;
    st->left = (WORD)(st->in_block - at);
    st->next = (WORD)at;
    return true;
}

BYTE tga_pixel_byte(TGASTATE* st) {
    if (!st->rle) return tga_byte(st);
    TGASAVE* sv = &st->save;
    if (sv->run_left == 0) {
        sv->pkt_at = 0;
        BYTE h = tga_byte(st);
        WORD n = (WORD)((h & 127) + 1);
        WORD bytes = (WORD)(st->depth / 8);
        if (h & 128) {
            sv->run_left = n;
            sv->pkt_len = bytes;
        } else {
            sv->run_left = 1;
            sv->pkt_len = (WORD)(n * bytes);
        }
        for (WORD i = 0; i < sv->pkt_len; ++i) sv->pkt[i] = tga_byte(st);
    }
    BYTE b = sv->pkt[sv->pkt_at++];
    if (sv->pkt_at >= sv->pkt_len) {
        sv->pkt_at = 0;
        --sv->run_left;
    }
    return b;
}

void tga_rgb16(WORD w, BYTE* red, BYTE* green, BYTE* blue) {
    *blue = (BYTE)((w & 31) * 255 / 31);
    *green = (BYTE)((w >> 5 & 31) * 255 / 31);
    *red = (BYTE)((w >> 10 & 31) * 255 / 31);
}
