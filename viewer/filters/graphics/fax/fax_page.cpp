// The page of KS89FAX: the window of the file it decodes from, rows decoded behind their
// end-of-line codes, and the probe that finds the page's width by trial and its height by
// counting rows up to the return to control.
#include <cstring>
#include <kvutil.h>
#include "fax_private.h"

namespace {

// Slides the window on when the read position is more than 4096 bytes into it.
void slide(FAXSTATE* st) {
    while (st->save.read_pos - st->window_offset > FAX_SLIDE && st->window_fill > FAX_SLIDE)
        fax_load_window(st, st->window_offset + FAX_SLIDE);
}

// The window's bytes from the read position: never negative, and none past the file's end.
DWORD bytes_left(const FAXSTATE* st) {
    DWORD into = st->save.read_pos - st->window_offset;
    return into < st->window_fill ? st->window_fill - into : 0;
}

// The read position as a position in the window.
CCITTPOS window_pos(const FAXSTATE* st, const BYTE* window) {
    return {window, st->window_fill, st->save.read_pos - st->window_offset,
            (WORD)(st->save.bit & 7)};
}

void set_read_pos(FAXSTATE* st, const CCITTPOS& p) {
    st->save.read_pos = st->window_offset + p.at;
    st->save.bit = p.bit;
}

// Whether the bits from p up to the end-of-line code found at q are zeros but the code's own 1:
// fill before the code, not a row.
bool only_fill(const CCITTPOS& p, const CCITTPOS& q) {
    DWORD bits = (q.at - p.at) * 8 + q.bit - p.bit, ones = 0;
    for (DWORD b = 0; b < bits && ones < 2; ++b) {
        DWORD x = p.bit + b;
        ones += (p.data[p.at + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
    return ones == 1;
}

} // namespace

void fax_load_window(FAXSTATE* st, DWORD offset) {
    BYTE* w = (BYTE*)GlobalLock(st->hwindow);
    DWORD got = 0;
    if (VWIOSEEK((IOOBJ)st->f, IOSEEK_SET, (LONG)offset) == 0)
        got = vw_io_read_all((IOOBJ)st->f, w, FAX_WINDOW);
    BITREVBUFFER(w, (WORD)got, st->bitrev);
    GlobalUnlock(st->hwindow);
    st->window_offset = offset;
    st->window_fill = got;
    st->window_loaded = TRUE;
}

int FAXDECODEROW(FAXSTATE* st) {
    slide(st);
    BYTE* row = (BYTE*)GlobalLock(st->hrow);
    memset(row, 0, st->row_bytes);
    const BYTE* w = (const BYTE*)GlobalLock(st->hwindow);
    CCITTPOS p = window_pos(st, w);
    int result = FAX_ERR_NOEOL;
    if (CCITTFINDEOL(&p, bytes_left(st))) {
        CCITTTABLES t{ccitt_white_lengths, ccitt_black_lengths, (const BYTE*)GlobalLock(st->hwhite),
                      (const BYTE*)GlobalLock(st->hblack)};
        result = CCITT1DLINE(&t, &p, row, st->width);
        if (result == CCITT_ERR_CODE) result = FAX_ERR_CODE;
        if (result == CCITT_ERR_WIDTH) result = FAX_ERR_WIDTH;
        GlobalUnlock(st->hblack);
        GlobalUnlock(st->hwhite);
        set_read_pos(st, p);
    } else if (st->window_fill > 2 && st->save.read_pos < st->window_offset + st->window_fill - 2) {
        // No code in the rest of the window: go on at its end (keeping the bytes an end-of-line
        // code crossing into the next window needs), so the next row searches further.
        st->save.read_pos = st->window_offset + st->window_fill - 2;
        st->save.bit = 0;
    }
    GlobalUnlock(st->hwindow);
    GlobalUnlock(st->hrow);
    return result;
}

int FAXPROBEPAGE(FAXSTATE* st) {
    const DWORD start = st->save.read_pos, start_window = st->save.window_offset;
    const WORD start_bit = st->save.bit;
    static const WORD widths[] = {2432, 2048, 1728};
    int result = FAX_ERR_NOEOL;
    bool found = false;
    DWORD good = 0;
    WORD good_bit = 0;
    for (WORD width : widths) {
        fax_load_window(st, start_window);
        st->save.read_pos = start, st->save.bit = start_bit;
        st->width = width;
        st->row_bytes = (WORD)((width + 7) / 8);
        for (;;) {
            DWORD before = st->save.read_pos;
            WORD before_bit = st->save.bit;
            result = FAXDECODEROW(st);
            if (result == 0) {
                found = true;
                good = before, good_bit = before_bit;
                break;
            }
            if ((st->save.read_pos == before && st->save.bit == before_bit) ||
                st->save.read_pos >= FAX_PROBE_LIMIT)
                break;
        }
        if (found) break;
    }
    if (!found) return result;
    // The height: a row for each end-of-line code met after data, up to six codes in a row.
    DWORD height = 1;
    int eols = 0;
    const BYTE* w = nullptr;
    for (;;) {
        slide(st);
        DWORD left = bytes_left(st);
        if (!left) break;
        w = (const BYTE*)GlobalLock(st->hwindow);
        CCITTPOS p = window_pos(st, w), before = p;
        int r = CCITTFINDEOL(&p, left);
        if (r == 2 && only_fill(before, p)) r = 1;
        GlobalUnlock(st->hwindow);
        if (r == 0) {
            ++height;
            break;
        }
        set_read_pos(st, p);
        if (r == 1) {
            if (++eols >= FAX_RTC) break;
        } else {
            eols = 1;
            if (++height >= FAX_MOST_ROWS) break;
        }
    }
    st->height = (WORD)(height < FAX_MOST_ROWS ? height : FAX_MOST_ROWS);
    st->save.read_pos = good, st->save.bit = good_bit;
    fax_load_window(st, good);
    return 0;
}
