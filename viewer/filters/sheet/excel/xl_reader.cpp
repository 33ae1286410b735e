// The Excel filter's record reader: a 4,096-byte buffer over the file or the "Book" stream,
// byte reads that refill it, seeks that stay inside it when they can, and the record fields:
// each record's header, then reads that never pass the record's end (what lies beyond is 0), so
// that a damaged length cannot make one record's reading eat the next.
#include "xl_private.h"

namespace {

// Reads the next buffer from where the last one ended; false at the end of the data.
bool xl_refill(XLSTATE* st) {
    st->buf_offset += st->buf_count;
    st->cursor = 0;
    st->buf_count = 0;
    if (!st->io) return false;
    DWORD got = 0;
    if (st->io->Read(st->io, st->buf, XL_BUFSIZE, &got) != IOERR_OK) got = 0;
    st->buf_count = (WORD)(got > XL_BUFSIZE ? XL_BUFSIZE : got);
    return st->buf_count > 0;
}

} // namespace

// The next byte 0-255, or -1 at the end of the data.
int xl_getc(XLSTATE* st) {
    if (st->cursor >= st->buf_count && !xl_refill(st)) return -1;
    return st->buf[st->cursor++];
}

DWORD xl_tell(XLSTATE* st) {
    return st->buf_offset + st->cursor;
}

// Moves the reader: inside the buffer only the cursor moves, otherwise the object seeks and the
// buffer fills from there at the next read.
void xl_seek(XLSTATE* st, DWORD pos) {
    if (pos >= st->buf_offset && pos <= st->buf_offset + st->buf_count) {
        st->cursor = (WORD)(pos - st->buf_offset);
        return;
    }
    if (st->io) st->io->Seek(st->io, IOSEEK_SET, (LONG)pos);
    st->buf_offset = pos;
    st->buf_count = 0;
    st->cursor = 0;
}

// Reads a record's header: its type (XLR_END at the end of the data) and its length, all of
// which is left to read.
WORD xl_header(XLSTATE* st) {
    int b[4];
    for (int& c : b) c = xl_getc(st);
    if (b[3] < 0) {
        st->s.rec_type = XLR_END;
        st->s.rec_left = 0;
        return XLR_END;
    }
    st->s.rec_type = (WORD)(b[0] | b[1] << 8);
    st->s.rec_left = (WORD)(b[2] | b[3] << 8);
    return st->s.rec_type;
}

// Steps back over the header just read, so that the record is read again from its start.
void xl_back_header(XLSTATE* st) {
    DWORD pos = xl_tell(st);
    xl_seek(st, pos >= 4 ? pos - 4 : 0);
}

// Fields of the record being read, low byte first; 0 past the record's end.
BYTE xl_byte(XLSTATE* st) {
    if (!st->s.rec_left) return 0;
    --st->s.rec_left;
    int c = xl_getc(st);
    return c < 0 ? 0 : (BYTE)c;
}

WORD xl_word(XLSTATE* st) {
    BYTE lo = xl_byte(st);
    return (WORD)(lo | xl_byte(st) << 8);
}

DWORD xl_dword(XLSTATE* st) {
    WORD lo = xl_word(st);
    return lo | (DWORD)xl_word(st) << 16;
}

// Reads up to n bytes of the record; answers how many there were.
WORD xl_read(XLSTATE* st, BYTE* out, WORD n) {
    WORD got = 0;
    while (got < n && st->s.rec_left) {
        int c = xl_getc(st);
        --st->s.rec_left;
        if (c < 0) {
            st->s.rec_left = 0;
            break;
        }
        out[got++] = (BYTE)c;
    }
    return got;
}

// Passes over what is left of the record.
void xl_skip_rest(XLSTATE* st) {
    WORD n = st->s.rec_left;
    st->s.rec_left = 0;
    if (n) xl_seek(st, xl_tell(st) + n);
}
