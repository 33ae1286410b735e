// The decoding of KS89GIF: its reader of the raw object in 4,096-byte pieces, the data sub-blocks
// with their size bytes taken out, the variable-length LZW codes (least significant bit first, at
// most 12 bits, no table entry at or past 4,096) with the pixel stack carried from row to row, and
// the packing of a row to 1, 4 or 8 bits.
#include <cstring>
#include "gif_private.h"

void gif_seek_to(GIFSTATE* st, DWORD pos) {
    st->raw_pos = pos;
    st->raw_len = st->raw_at = 0;
}

int gif_byte(GIFSTATE* st) {
    if (st->raw_at < st->raw_len) return st->t->raw[st->raw_at++];
    st->raw_pos += st->raw_len;
    st->raw_len = st->raw_at = 0;
    WORD got = 0;
    if (VWIOSEEK(st->io, IOSEEK_SET, (LONG)st->raw_pos) != 0 ||
        VWIOREAD(st->io, st->t->raw, GIF_CHUNK, &got) != 0 || !got)
        return -1;
    st->raw_len = got;
    st->raw_at = 1;
    return st->t->raw[0];
}

namespace {

// The next byte of the image's data, or -1 once the terminator (a sub-block of size 0) is
// reached. The file ending inside the data gives up on the file.
int gif_data_byte(GIFSTATE* st, const VWSOBLOCK* so) {
    while (st->sub_left == 0) {
        if (st->terminated) return -1;
        int size = gif_byte(st);
        if (size < 0) so_call<SO_BAILOUT>(so, 1);
        if (size == 0) {
            st->terminated = 1;
            return -1;
        }
        st->sub_left = (WORD)size;
    }
    int b = gif_byte(st);
    if (b < 0) so_call<SO_BAILOUT>(so, 1);
    --st->sub_left;
    return b;
}

// The next code, or -1 when the data end before it.
int gif_code(GIFSTATE* st, const VWSOBLOCK* so) {
    while (st->nbits < st->code_bits) {
        int b = gif_data_byte(st, so);
        if (b < 0) return -1;
        st->acc |= (DWORD)b << st->nbits;
        st->nbits = (WORD)(st->nbits + 8);
    }
    int code = (int)(st->acc & ((1u << st->code_bits) - 1));
    st->acc >>= st->code_bits;
    st->nbits = (WORD)(st->nbits - st->code_bits);
    return code;
}

// Resets the table to the roots, as a clear code does.
void gif_reset(GIFSTATE* st) {
    st->code_bits = (WORD)(st->im.min_bits + 1);
    st->next = st->first;
    st->limit = (WORD)(1u << st->code_bits);
    st->fresh = 1;
}

// Decodes one code onto the stack (its string, last pixel at the bottom); false when the image's
// data have ended (an end code, the terminator).
bool gif_decode_code(GIFSTATE* st, const VWSOBLOCK* so) {
    GIFTABLES* t = st->t;
    int code = gif_code(st, so);
    while (code == st->clear) {
        gif_reset(st);
        code = gif_code(st, so);
    }
    if (code < 0 || code == st->end) return false;
    if (st->fresh) {
        // The first code after a clear code (or at the start of the data, which counts as
        // one) is a root and adds no entry; a code past the roots counts as 0.
        if (code >= st->next) code = 0;
        st->fresh = 0;
        st->prev = (WORD)code;
        st->first_pixel = (BYTE)code;
        t->stack[st->sp++] = (BYTE)code;
        return true;
    }
    WORD c = (WORD)code, k = c;
    if (k >= st->next) {
        // A code not yet in the table (or past it): the previous string and its first pixel.
        t->stack[st->sp++] = st->first_pixel;
        k = st->prev;
    }
    while (k >= st->first && st->sp < GIF_CODES) {
        t->stack[st->sp++] = t->suffix[k];
        k = t->prefix[k];
    }
    BYTE root = (BYTE)k;
    t->stack[st->sp++] = root;
    st->first_pixel = root;
    if (st->next < st->limit) {
        t->suffix[st->next] = root;
        t->prefix[st->next] = st->prev;
        ++st->next;
        if (st->next == st->limit && st->code_bits < GIF_MAXBITS) {
            st->limit = (WORD)(st->limit << 1);
            ++st->code_bits;
        }
    }
    st->prev = c >= st->next ? (WORD)(st->next - 1) : c;
    return true;
}

// Packs a row of one byte a pixel in place: 8 pixels a byte at 1 bit, two at 4, first pixel in
// the high bits.
void gif_pack(BYTE* row, DWORD width, WORD bits) {
    if (bits == 8) return;
    if (bits == 4) {
        for (DWORD x = 0; x < width; x += 2)
            row[x / 2] = (BYTE)((row[x] & 15) << 4 | (x + 1 < width ? row[x + 1] & 15 : 0));
        return;
    }
    for (DWORD x = 0; x < width; x += 8) {
        BYTE b = 0;
        for (DWORD k = 0; k < 8; ++k) b = (BYTE)(b << 1 | (x + k < width ? row[x + k] & 1 : 0));
        row[x / 8] = b;
    }
}

} // namespace

void gif_lzw_start(GIFSTATE* st) {
    st->clear = (WORD)(1u << st->im.min_bits);
    st->end = (WORD)(st->clear + 1);
    st->first = (WORD)(st->clear + 2);
    gif_reset(st);
    st->prev = 0;
    st->first_pixel = 0;
    st->sp = 0;
    st->acc = 0;
    st->nbits = 0;
    st->sub_left = 0;
    st->terminated = 0;
    st->ended = 0;
}

void gif_lzw_row(GIFSTATE* st, const VWSOBLOCK* so) {
    BYTE* row = st->row;
    BYTE* stack = st->t->stack;
    DWORD width = st->im.width, x = 0;
    while (x < width) {
        if (st->sp) {
            DWORD n = st->sp < width - x ? st->sp : width - x;
            for (DWORD k = 0; k < n; ++k) row[x + k] = stack[st->sp - 1 - k];
            st->sp = (WORD)(st->sp - n);
            x += n;
            continue;
        }
        if (st->ended || !gif_decode_code(st, so)) {
            st->ended = 1;
            memset(row + x, 0, width - x);
            break;
        }
    }
    gif_pack(row, width, st->im.bits);
}

bool gif_skip_data(GIFSTATE* st) {
    while (st->sub_left) {
        if (gif_byte(st) < 0) return false;
        --st->sub_left;
    }
    while (!st->terminated) {
        int size = gif_byte(st);
        if (size < 0) return false;
        if (size == 0) break;
        for (int i = 0; i < size; ++i)
            if (gif_byte(st) < 0) return false;
    }
    st->terminated = 1;
    return true;
}
