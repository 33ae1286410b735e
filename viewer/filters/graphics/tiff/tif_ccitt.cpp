// CCITT rows of KS89TIF6: compression 2 (Modified Huffman rows, each from a byte boundary),
// compression 3 (an end-of-line code before every row, with T4Options bit 0 a tag bit choosing
// one- or two-dimensional coding) and compression 4 (every row two-dimensional), decoded row by
// row from the loaded strip at the read position kept in the save data.
#include <cstring>
#include <ccitt.h>
#include "tif_private.h"

bool tif_is_ccitt(const TIFDIR* d) {
    return d->compression == TIF_CCITT_RLE || d->compression == TIF_CCITT_G3 ||
           d->compression == TIF_CCITT_G4;
}

bool tif_is_2d(const TIFDIR* d) {
    return d->compression == TIF_CCITT_G4 || (d->compression == TIF_CCITT_G3 && (d->t4options & 1));
}

bool tif_ccitt_setup(TIFDIR* d) {
    if (!ccitt_make_lookups(&d->hwhite, &d->hblack)) return false;
    if (!tif_is_2d(d)) return true;
    d->hreference = GlobalAlloc(GHND, d->row_bytes + 128);
    return d->hreference != 0;
}

void tif_ccitt_row(TIFSTATE* st, DWORD b) {
    TIFDIR* d = &st->dir;
    TIFSAVE* sv = &st->save;
    BYTE* row = (BYTE*)GlobalLock(d->hdecode);
    BYTE* reference = d->hreference ? (BYTE*)GlobalLock(d->hreference) : nullptr;
    if (reference) {
        if (b)
            memcpy(reference, row, d->row_bytes);
        else
            memset(reference, 0, d->row_bytes);
    }
    memset(row, 0, d->row_bytes);
    CCITTTABLES t{ccitt_white_lengths, ccitt_black_lengths, (const BYTE*)GlobalLock(d->hwhite),
                  (const BYTE*)GlobalLock(d->hblack)};
    CCITTPOS pos{(const BYTE*)GlobalLock(d->hstrip), d->strip_bytes, sv->ccitt_at,
                 (WORD)(sv->ccitt_bit & 7)};
    if (pos.at < pos.size) {
        bool two = d->compression == TIF_CCITT_G4, found = true;
        if (d->compression == TIF_CCITT_G3) {
            found = CCITTFINDEOL(&pos, pos.size - pos.at) != 0;
            if (found && (d->t4options & 1)) {
                // The tag bit: 1 one-dimensional, 0 two-dimensional.
                two = pos.at < pos.size && !((pos.data[pos.at] >> (7 - pos.bit)) & 1);
                if (++pos.bit == 8) pos.bit = 0, ++pos.at;
            }
        }
        int result = 0;
        if (found && pos.at < pos.size) {
            if (two)
                result = CCITT2DLINE(&t, &pos, row, reference, d->width, &sv->end_of_image);
            else
                result = CCITT1DLINE(&t, &pos, row, d->width);
        }
        if (d->compression == TIF_CCITT_RLE && !result && pos.bit) pos.bit = 0, ++pos.at;
        // A damaged row of compression 2 or 4 that leaves the position where the row began, and
        // Group 3 data without an end-of-line code: every later row of the strip would decode the
        // same bits again (or search them again), so the rest of the strip is white.
        bool stuck = result == CCITT_ERR_CODE || (result && !two);
        if (!found || (stuck && d->compression != TIF_CCITT_G3)) pos.at = pos.size, pos.bit = 0;
        sv->ccitt_at = pos.at;
        sv->ccitt_bit = pos.bit;
    }
    GlobalUnlock(d->hstrip);
    GlobalUnlock(d->hblack);
    GlobalUnlock(d->hwhite);
    if (reference) GlobalUnlock(d->hreference);
    GlobalUnlock(d->hdecode);
}
