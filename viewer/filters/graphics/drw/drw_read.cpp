// KS89DRW's reading: record data bytes through the plain or run-length reader (never past the
// record's own length, so no data of one record reach the next), the reading loop with its item
// breaks, and the items of the records that are not objects.
//   record: byte length n (255: a word length follows), byte type, n data bytes (unpacked count)
//   packed data: 255, count c (0: 65536), value v stand for c copies of v
#include <cstring>
#include "drw_private.h"

int drw_byte(DRWSTATE* st) {
    DRWSAVE& s = st->save;
    if (!s.rec_left) return -1;
    --s.rec_left;
    if (s.run_left) {
        --s.run_left;
        return s.run_value;
    }
    int c = VWIOGETC(st->r);
    if (c == DRW_ESCAPE && s.packed) {
        int n = VWIOGETC(st->r);
        int v = VWIOGETC(st->r);
        if (n < 0 || v < 0)
            c = -1;
        else {
            s.run_left = (n ? (DWORD)n : 65536u) - 1;
            s.run_value = (BYTE)v;
            return v;
        }
    }
    if (c < 0) s.rec_left = 0;
    return c;
}

WORD drw_word(DRWSTATE* st) {
    int lo = drw_byte(st);
    int hi = drw_byte(st);
    return (WORD)((lo < 0 ? 0 : lo) | (hi < 0 ? 0 : hi) << 8);
}

DWORD drw_dword(DRWSTATE* st) {
    WORD lo = drw_word(st);
    return lo | (DWORD)drw_word(st) << 16;
}

void drw_skip(DRWSTATE* st, DWORD n) {
    DRWSAVE& s = st->save;
    while (n && s.rec_left) {
        if (s.run_left) {
            // The copies of a packed run pass at once: a run of 65,536 costs one step.
            DWORD k = n < s.run_left ? n : s.run_left;
            if (k > s.rec_left) k = s.rec_left;
            s.run_left -= k, s.rec_left -= k, n -= k;
            continue;
        }
        if (drw_byte(st) < 0) break;
        --n;
    }
}

void drw_item(DRWSTATE* st, WORD id, const void* data, WORD len) {
    so_vector_item(vw_so(st), id, data, len);
}

void drw_words(DRWSTATE* st, WORD id, std::initializer_list<int> values) {
    so_vector_words(vw_so(st), id, values);
}

namespace {

// The next record's framing: its type, its data length in save.rec_left. FALSE at the file's end.
BOOL drw_record(DRWSTATE* st, int* type) {
    VWBUFREADER* r = st->r;
    int n = VWIOGETC(r);
    if (n < 0) return FALSE;
    DWORD len = (DWORD)n;
    if (n == 255) {
        int lo = VWIOGETC(r), hi = VWIOGETC(r);
        if (lo < 0 || hi < 0) return FALSE;
        len = (DWORD)(lo | hi << 8);
    }
    int t = VWIOGETC(r);
    if (t < 0) return FALSE;
    *type = t;
    st->save.rec_left = len;
    st->save.run_left = 0;
    return TRUE;
}

// The rest of the record passed over; a run it started ends with it.
void drw_record_end(DRWSTATE* st) {
    drw_skip(st, st->save.rec_left);
    st->save.run_left = 0;
}

BOOL drw_break(DRWSTATE* st) {
    return so_call<SO_PUTBREAK>(vw_so(st), SOBRK_VECTORITEM, 0) == 1;
}

// The face name of the current font, from the record's bytes.
void drw_face(DRWSTATE* st) {
    SOVLOGFONT& f = st->save.font;
    memset(f.faceName, 0, sizeof f.faceName);
    for (size_t i = 0; i + 1 < sizeof f.faceName; ++i) {
        int c = drw_byte(st);
        if (c <= 0) break;
        f.faceName[i] = (char)c;
    }
    drw_item(st, SOVA_FONT, &f, SOVLOGFONT_SIZE);
}

// The end of the drawing: what is still open closes, the section ends.
void drw_finish(DRWSTATE* st) {
    drw_close_all(st);
    st->save.ended = 1;
    so_call<SO_PUTBREAK>(vw_so(st), SOBRK_EOF, 0);
}

// One record: its items; TRUE when it completed an object.
BOOL drw_handle(DRWSTATE* st, int type) {
    switch (type) {
    case DRW_FACE: drw_face(st); return FALSE;
    case DRW_POINTS: return drw_points(st);
    case DRW_OBJECT: return drw_object(st);
    case DRW_TEXT: return drw_text(st);
    case DRW_FONTENTRY: drw_font_entry(st); return FALSE;
    case DRW_TEXTFONT: return drw_text_font(st);
    case DRW_LEVEL: st->save.level = drw_word(st); return FALSE;
    case DRW_RUNS: return drw_runs(st);
    default: return FALSE;
    }
}

} // namespace

// After a record: its unread bytes passed; after one that completed an object (whose end closed
// its figure), the object's transforms cleared and an item break (TRUE when the break ends the
// read).
BOOL drw_after(DRWSTATE* st, BOOL done) {
    DRWSAVE& s = st->save;
    drw_record_end(st);
    s.close_figure = 0;
    if (done) drw_clear_transforms(st);
    return done && drw_break(st);
}

// A point list's remaining batches, an item break between two: FALSE when a break ended the
// read with points still to come, else whether the list completed its object.
BOOL drw_more_points(DRWSTATE* st, BOOL* done) {
    while (st->save.points_left) {
        if (drw_break(st)) return FALSE;
        *done = drw_points(st);
    }
    return TRUE;
}

SHORT drw_read(VWHFILE, void* state) {
    DRWSTATE* st = (DRWSTATE*)state;
    DRWSAVE& s = st->save;
    if (s.ended) {
        so_call<SO_PUTBREAK>(vw_so(st), SOBRK_EOF, 0);
        return 0;
    }
    if (s.points_left) {
        BOOL done = drw_points(st);
        if (!drw_more_points(st, &done)) return 0;
        if (drw_after(st, done)) return 0;
    }
    drw_words(st, SOVA_BKMODE, {1});
    for (;;) {
        s.close_figure = 0;
        int type = 0;
        if (!drw_record(st, &type) || type == DRW_END) {
            drw_finish(st);
            return 0;
        }
        BOOL done = drw_handle(st, type);
        if (!drw_more_points(st, &done)) return 0;
        if (drw_after(st, done)) return 0;
    }
}
