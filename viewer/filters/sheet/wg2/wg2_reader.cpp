// The record reader of the 1-2-3 for OS/2 filter over the buffered reader: record headers, bytes
// and words of record data, the search for a record of a type, and the place of a cell record.
#include "wg2_private.h"

void wg2_seek(WG2STATE* st, DWORD pos) {
    st->s.position = pos;
    VWIOBUFSEEK(st->r, (LONG)pos, IOSEEK_SET);
}

DWORD wg2_tell(WG2STATE* st) {
    return VWIOBUFTELL(st->r);
}

BYTE wg2_byte(WG2STATE* st) {
    int c = VWIOGETC(st->r);
    if (c < 0) {
        st->ended = TRUE;
        return 0;
    }
    return (BYTE)c;
}

void wg2_skip(WG2STATE* st, DWORD n) {
    wg2_seek(st, wg2_tell(st) + n);
}

// A word of record data; at the end of the file 0, with the ended flag set.
WORD wg2_word(WG2STATE* st) {
    int lo = VWIOGETC(st->r);
    int hi = VWIOGETC(st->r);
    if (lo < 0 || hi < 0) {
        st->ended = TRUE;
        return 0;
    }
    return (WORD)(lo | hi << 8);
}

// The same, giving up through the bail-out at the end of the file. While the file is opened that
// slot does nothing, so the ended flag tells the open's scans to stop.
WORD WG2GETWORD(WG2STATE* st) {
    WORD w = wg2_word(st);
    if (st->ended) so_call<SO_BAILOUT>(vw_so(st), 2);
    return w;
}

DWORD wg2_dword(WG2STATE* st) {
    DWORD lo = wg2_word(st);
    return lo | (DWORD)wg2_word(st) << 16;
}

WG2REC wg2_header(WG2STATE* st) {
    WG2REC h = {WG2_END, 0, wg2_tell(st)};
    BYTE b[4];
    if (vw_read_block(st->r, b, 4) != 4) return h;
    h.type = kv_get16(b);
    h.len = kv_get16(b + 2);
    return h;
}

void wg2_next(WG2STATE* st, const WG2REC& h) {
    wg2_seek(st, h.start + 4 + h.len);
}

LONG WG2FINDRECORD(WG2STATE* st, WORD type, BOOL from_start, DWORD* at) {
    if (from_start) wg2_seek(st, 0);
    for (;;) {
        WG2REC h = wg2_header(st);
        if (h.type == WG2_END || h.type == WG2R_EOF || h.type == WG2R_STOP) return -1;
        if (h.type == type) {
            if (at) *at = h.start;
            return h.len;
        }
        wg2_next(st, h);
    }
}

bool wg2_is_cell(WORD type) {
    switch (type) {
    case WG2R_RUN:
    case WG2R_LABEL:
    case WG2R_NUMBER:
    case WG2R_FORMULA:
    case WG2R_TEXTRESULT:
    case WG2R_BLANK: return true;
    default: return false;
    }
}

bool wg2_ends_cells(WORD type) {
    return type == WG2_END || type == WG2R_EOF || type == WG2R_STOP || type == WG2R_STYLE1 ||
           type == WG2R_STYLE2;
}

// A run's place is its start; its end row is the end triple's row. Numbers stay stored plus
// one; a record too short for its triple reads as sheet 0, which no sheet has.
WG2PLACE wg2_place(WG2STATE* st, const WG2REC& h) {
    WG2PLACE p = {0, 0, 0, 0};
    if (h.len < 6 || (h.type == WG2R_RUN && h.len < 12)) return p;
    BYTE b[12];
    WORD n = h.type == WG2R_RUN ? 12 : 6;
    if (vw_read_block(st->r, b, n) != n) return p;
    p.sheet = kv_get16(b);
    p.col = kv_get16(b + 2);
    p.row = kv_get16(b + 4);
    p.end_row = h.type == WG2R_RUN ? kv_get16(b + 10) : p.row;
    return p;
}
