// The reader of the 1-2-3 Release 3/4 filter: two 512-byte buffers over the raw object, one for
// the header area before the first cell record and one for the cells, so that looking back into
// the header while cells are read keeps the cell buffer; bytes, words and record headers.
#include "wk4_private.h"

namespace {

// Fills buffer n from the file offset pos; -1 when the raw seek fails (the buffer then holds
// nothing, and reading it gives the end of the data).
SHORT wk4_load(WK4STATE* st, WORD n, DWORD pos) {
    WK4BUF* b = &st->buf[n];
    b->base = pos;
    b->count = 0;
    b->valid = TRUE;
    st->cur = n;
    st->used = 0;
    if (!st->io || VWIOSEEK(st->io, IOSEEK_SET, (LONG)pos) != 0) return -1;
    WORD got = 0;
    if (VWIOREAD(st->io, b->data, WK4_BUFSIZE, &got) != 0) got = 0;
    b->count = got > WK4_BUFSIZE ? (WORD)WK4_BUFSIZE : got;
    return 0;
}

} // namespace

SHORT wk4_seek(WK4STATE* st, DWORD pos) {
    WORD n = st->first_cell != WK4_NONE && pos >= st->first_cell ? 1 : 0;
    WK4BUF* b = &st->buf[n];
    if (b->valid && pos >= b->base && pos - b->base <= b->count) {
        st->cur = n;
        st->used = (WORD)(pos - b->base);
        return 0;
    }
    return wk4_load(st, n, pos);
}

DWORD wk4_tell(const WK4STATE* st) {
    return st->buf[st->cur].base + st->used;
}

int wk4_byte(WK4STATE* st) {
    WK4BUF* b = &st->buf[st->cur];
    if (st->used >= b->count) {
        // A short buffer ends the data; a full one goes on where it ends.
        if (b->count < WK4_BUFSIZE) return -1;
        if (b->base > 0xFFFFFFFFu - WK4_BUFSIZE) return -1;
        wk4_load(st, st->cur, b->base + b->count);
        b = &st->buf[st->cur];
        if (!b->count) return -1;
    }
    return b->data[st->used++];
}

WORD wk4_word(WK4STATE* st) {
    int lo = wk4_byte(st);
    int hi = wk4_byte(st);
    return (WORD)((lo & 0xFF) | (hi & 0xFF) << 8);
}

WK4REC wk4_header(WK4STATE* st) {
    WK4REC h = {W4R_END, 0, wk4_tell(st)};
    int b[4];
    for (int& v : b) v = wk4_byte(st);
    if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0) return h;
    h.type = (SHORT)(b[0] | b[1] << 8);
    h.len = (WORD)(b[2] | b[3] << 8);
    // A record that reaches past the last offset a dword holds is the end of the data.
    if (h.start > 0xFFFFFFFFu - 4 - h.len) h.type = W4R_END;
    return h;
}

void wk4_skip(WK4STATE* st, const WK4REC& h) {
    wk4_seek(st, h.start + 4 + h.len);
}

void wk4_pass(WK4STATE* st, WORD n) {
    for (WORD i = 0; i < n; ++i)
        if (wk4_byte(st) < 0) return;
}
