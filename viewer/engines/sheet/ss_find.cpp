// The sheet engine's find: the texts of text cells and text fields searched cell by cell from
// the anchor cell forwards or backwards, over the chunks already built, without wrapping; the
// first cell that holds the pattern becomes the selection and is scrolled into view.
#include "ss_private.h"

static_assert(sizeof(DESSSTATE::find) == sizeof(VWFINDREC), "the block keeps a whole find record");

namespace {

// Whether the cell's searchable text holds the pattern: only text cells and text fields are
// searched, numbers and other values never.
bool ss_cell_matches(LPDESSBLOCK b, DWORD row, DWORD col, const VWFINDREC* f, WORD plen) {
    DESSCELLREF ref;
    if (!ss_cell_ref(b, row, col, &ref)) return false;
    DESSCELLTEXT t;
    ss_cell_text(b, &ref, col, 0, FALSE, &t);
    bool hit = false;
    if (t.kind == SSTEXT_TEXT) {
        const BYTE* text = (const BYTE*)t.text;
        const BYTE* pat = (const BYTE*)f->text;
        LONG at = f->case_mode == VWFIND_ANYCASE ? de_find_bytes_nocase(text, t.len, 0, pat, plen)
                                                 : de_find_bytes(text, t.len, 0, pat, plen);
        hit = at >= 0;
    }
    ss_text_done(&t);
    return hit;
}

// Searches with the stored record in a direction: 0 found (and selected), 1 none, -1 for no
// record or another direction.
LONG_PTR ss_search(LPDESSBLOCK b, WORD direction) {
    DESSSTATE* st = &b->st;
    const VWFINDREC* f = (const VWFINDREC*)st->find;
    WORD plen = f->length < sizeof f->text ? f->length : (WORD)sizeof f->text;
    if (plen == 0) return -1;
    if (direction != VWFIND_FORWARD && direction != VWFIND_BACKWARD) return -1;
    DWORD row = st->anchor_row, col = st->anchor_col, last_col = st->last_col;
    if (direction == VWFIND_FORWARD) {
        if (col >= last_col) {
            col = 0;
            ++row;
        } else {
            ++col;
        }
        for (; row <= st->last_row && row != 0xFFFFFFFF; ++row, col = 0)
            for (DWORD c = col; c <= last_col; ++c)
                if (ss_cell_matches(b, row, c, f, plen)) {
                    ss_select_cell(b, row, c);
                    return 0;
                }
        return 1;
    }
    if (row == 0 && col == 0) return 1;
    if (col == 0) {
        --row;
        col = last_col;
    } else {
        if (col > last_col + 1) col = last_col + 1;
        --col;
    }
    if (row > st->last_row) {
        row = st->last_row;
        col = last_col;
    }
    for (;; col = last_col) {
        for (DWORD c = col + 1; c-- > 0;)
            if (ss_cell_matches(b, row, c, f, plen)) {
                ss_select_cell(b, row, c);
                return 0;
            }
        if (row-- == 0) break;
    }
    return 1;
}

} // namespace

// DEM_FIND: the record kept in the block and searched in its direction.
LONG_PTR ss_find(LPDESSBLOCK b, const VWFINDREC* rec) {
    if (!rec || rec->length == 0) return -1;
    memcpy(b->st.find, rec, sizeof b->st.find);
    return ss_search(b, rec->direction);
}

// DEM_FINDNEXT: the stored record again, in its own direction (0) or forward (1) or backward (2).
LONG_PTR ss_find_next(LPDESSBLOCK b, WORD how) {
    if (how > VWFIND_BACKWARD) return -1;
    const VWFINDREC* f = (const VWFINDREC*)b->st.find;
    return ss_search(b, how ? how : f->direction);
}
