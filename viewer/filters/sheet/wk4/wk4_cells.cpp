// The cells of the 1-2-3 Release 3/4 filter: error cells, labels and formula text results with
// their group characters, ten-byte numbers with their special values, small numbers, formulas
// by their cached result, and the display fields of the format of the cell's column.
#include "wk4_private.h"

// Group 1: code page 850 as Windows ANSI ('_' for what ANSI lacks), below 0x80 the characters of
// a group-1 prefix ('_', and 0x3A the soft hyphen).
const BYTE WK4GROUPTABLE[256] = {
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xAD, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x5F,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xC1, 0xC2, 0xC0, 0xA9, 0x5F, 0x5F, 0x5F, 0x5F, 0xA2, 0xA5, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xE3, 0xC3, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x5F, 0xCD, 0xCE, 0xCF, 0x5F, 0x5F, 0x5F, 0x5F, 0xA6, 0xCC, 0x5F,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xDE, 0xFE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x5F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x5F, 0x5F,
};

// Group 2: the Latin characters of the Greek code page 851, '_' for the rest.
const BYTE WK4GROUP2TABLE[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0x5F, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0x5F, 0xC4, 0x5F,
    0x5F, 0x5F, 0x5F, 0xF4, 0xF6, 0x5F, 0xFB, 0xF9, 0x5F, 0xD6, 0xDC, 0x5F, 0xA3, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xAC, 0xBD, 0x5F, 0x5F, 0xAB, 0xBB,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xC3, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xB5, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0xAD, 0xB1, 0x5F, 0x5F, 0x5F, 0xA7, 0x5F, 0xB8, 0xB0, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
};

namespace {

SODATACELL* wk4_data(WK4STATE* st, WORD storage, WORD align) {
    SODATACELL* c = &st->cell;
    memset(c, 0, sizeof *c);
    c->wSize = SODATACELL_SIZE;
    c->wStorage = storage;
    c->wAlign = align;
    return c;
}

void wk4_error(WK4STATE* st, VWSOBLOCK* so) {
    so_call<SO_PUTDATACELL>(so, wk4_data(st, SOSTORE_ERROR, SOCALIGN_RIGHT));
}

// The text of a label (with its prefix) or of a formula text result: characters up to a 0 byte,
// the record's end or 512 characters, group characters through their tables, three-byte codes
// dropped. Emitted as a text cell in pieces of 128.
void wk4_text(WK4STATE* st, VWSOBLOCK* so, WORD left, bool label) {
    WORD align = SOCALIGN_LEFT, n = 0;
    bool ended = false;
    if (label) {
        int p = left ? wk4_byte(st) : 0;
        left = left ? (WORD)(left - 1) : 0;
        align = p == '"' ? SOCALIGN_RIGHT : p == '^' ? SOCALIGN_CENTER
                : p == '\\' ? SOCALIGN_FILL : SOCALIGN_LEFT;
        ended = p <= 0;
    }
    bool first = true;
    while (!ended && left > 0 && n < WK4_TEXTMAX) {
        int c = wk4_byte(st);
        --left;
        if (c <= 0) break;
        if (first && label && c == '|') {
            first = false;
            continue;
        }
        first = false;
        if (c >= 0x20 && c <= 0x7F) {
            st->text[n++] = (BYTE)c;
        } else if (c >= 0x80) {
            if (st->group == 1) st->text[n++] = WK4GROUPTABLE[c];
            if (st->group == 2) st->text[n++] = WK4GROUP2TABLE[c - 0x80];
        } else if (c >= 0x10 && c <= 0x17) {
            if (left < 2) break;
            wk4_pass(st, 2);
            left = (WORD)(left - 2);
        } else {
            if (left < 1) break;
            int v = wk4_byte(st);
            --left;
            if (v < 0) break;
            if (c == 1 && label && v == 0x1E) {
                if (left) {
                    wk4_pass(st, 1);
                    --left;
                }
            } else if (c == 1 && !(label && v == 0x1F)) {
                st->text[n++] = WK4GROUPTABLE[v];
            } else if (c == 2 && v >= 0x80) {
                st->text[n++] = WK4GROUP2TABLE[v - 0x80];
            }
        }
    }
    const WK4COLFORMAT& e = st->cols[st->s.col];
    SOTEXTATTR a = {SOTEXTATTR_SIZE, align, 0};
    if (st->wk4_mode) {
        a.wAlign = e.align == WK4_NOALIGN ? SOCALIGN_LEFT : e.align;
        a.wAttr = e.attr;
    }
    vw_text_cell(so, &a, (LPCSTR)st->text, n, WK4_PIECE, WK4_PIECE);
}

// The display fields of the format of the cell's column (or of its sheet, where the column has
// none). The negative flags come from the style flag and the format's bit 7.
void wk4_format(WK4STATE* st, SODATACELL* c) {
    const WK4COLFORMAT& e = st->cols[st->s.col];
    BYTE f = e.format;
    if (f == WK4_NOFORMAT || f == 0xFF) f = st->sheet_format[st->one_format ? 0 : st->s.sheet];
    WORD t = (f >> 4) & 7, d = f & 15;
    bool s = e.style_flag != 0, p = (f & 0x80) != 0;
    BYTE neg = !s ? (p ? 1 : 0) : (p ? 4 : 2);
    bool integer_plain = c->wStorage == SOSTORE_LONG && c->dwFlags == 0;
    switch (t) {
    case 0: c->wDisplay = SODISP_FIXED; c->dwFlags |= neg; c->wPrecision = d; break;
    case 1: c->wDisplay = SODISP_SCIENTIFIC; c->dwFlags |= neg; c->wPrecision = d; break;
    case 2: c->wDisplay = SODISP_CURRENCY; c->dwFlags |= s ? 12 : 9; c->wPrecision = d; break;
    case 3: c->wDisplay = SODISP_PERCENT; c->dwFlags |= neg; c->wPrecision = d; break;
    case 4: c->wDisplay = SODISP_FIXED; c->dwFlags |= s ? 12 : 9; c->wPrecision = d; break;
    case 5:
    case 6: c->wDisplay = SODISP_GENERAL; c->dwFlags |= neg; break;
    default: {
        // The date and time codes in the order of the shared table.
        static const signed char k_datetime[16] = {-1, -1, 0, 1, 2, -1, -1, 5,
                                                   6,  3,  4, 7, 8, -1, -1, -1};
        signed char k = k_datetime[d];
        if (k >= 0) {
            const VWLOTUSDATETIME& dt = VW_LOTUS_DATETIME[k];
            c->wDisplay = dt.wDisplay;
            c->dwFlags |= dt.dwFlags;
            c->wPrecision = dt.wOrder;
            if (dt.wDisplay == SODISP_TIME && integer_plain) memset(c->value, 0, 4);
        } else {
            c->wDisplay = SODISP_GENERAL;
            if (d != 0) c->dwFlags |= neg;
            if (d == 0 || d == 5 || d == 13) c->wAlign = SOCALIGN_LEFT;
        }
        break;
    }
    }
}

// A number cell's alignment and attributes from its column entry (WK4 mode only).
void wk4_number_look(WK4STATE* st, SODATACELL* c) {
    const WK4COLFORMAT& e = st->cols[st->s.col];
    c->wAlign = st->wk4_mode && e.align != WK4_NOALIGN ? e.align : SOCALIGN_RIGHT;
    c->wAttr = st->wk4_mode ? e.attr : 0;
}

// What a ten-byte value is: 0 a number, 1 the text-result mark, 2 an error, 3 a blank.
int wk4_special(const BYTE* v) {
    if (kv_get16(v + 8) != 0xFFFF) return 0;
    if (v[7] == 0xE0) return 1;
    for (int i = 0; i < 8; ++i)
        if (v[i]) return 2;
    return 3;
}

// A ten-byte number; answers its special kind.
int wk4_real(WK4STATE* st, VWSOBLOCK* so, bool formula) {
    BYTE v[10];
    for (BYTE& b : v) b = (BYTE)wk4_byte(st);
    int k = wk4_special(v);
    if (k == 1 && formula) return k;
    if (k == 1 || k == 2) {
        so_call<SO_PUTDATACELL>(so, wk4_data(st, SOSTORE_ERROR, SOCALIGN_RIGHT));
    } else if (k == 3) {
        so_call<SO_PUTDATACELL>(so, wk4_data(st, SOSTORE_EMPTY, SOCALIGN_RIGHT));
    } else {
        SODATACELL* c = wk4_data(st, SOSTORE_EXTENDED, SOCALIGN_RIGHT);
        memcpy(c->value, v, 10);
        wk4_number_look(st, c);
        wk4_format(st, c);
        so_call<SO_PUTDATACELL>(so, c);
    }
    return k;
}

// The small-number code: bit 0 clear, the value halved; set, the value shifted by four with a
// scale index from bits 1-3.
void wk4_small(WK4STATE* st, VWSOBLOCK* so) {
    SHORT w = (SHORT)wk4_word(st);
    SODATACELL* c = wk4_data(st, SOSTORE_LONG, SOCALIGN_RIGHT);
    LONG v = (w & 1) ? (LONG)w >> 4 : (LONG)w / 2;
    if (w & 1) c->dwFlags = 32 + 16 * ((w >> 1) & 7);
    kv_put32(c->value, (DWORD)v);
    wk4_number_look(st, c);
    wk4_format(st, c);
    so_call<SO_PUTDATACELL>(so, c);
}

} // namespace

void wk4_empty_cell(WK4STATE* st, VWSOBLOCK* so) {
    so_call<SO_PUTDATACELL>(so, wk4_data(st, SOSTORE_EMPTY, SOCALIGN_RIGHT));
}

// Cell record: 0 word row, 2 byte sheet, 3 byte column, then the cell's data.
void wk4_cell(WK4STATE* st, VWSOBLOCK* so) {
    WK4REC h = wk4_header(st);
    if (h.type < W4R_ERROR20 || h.type > W4R_TEXTRESULT || h.len < 4) {
        wk4_seek(st, h.start);
        wk4_empty_cell(st, so);
        return;
    }
    WORD row = wk4_word(st);
    int sheet = wk4_byte(st), col = wk4_byte(st);
    if (row != st->s.row || sheet != st->s.sheet || col != st->s.col) {
        wk4_seek(st, h.start);
        wk4_empty_cell(st, so);
        return;
    }
    WORD left = (WORD)(h.len - 4);
    switch (h.type) {
    case W4R_LABEL: wk4_text(st, so, left, true); break;
    case W4R_TEXTRESULT: wk4_text(st, so, left, false); break;
    case W4R_NUMBER: wk4_real(st, so, false); break;
    case W4R_SMALL: wk4_small(st, so); break;
    case W4R_FORMULA:
        if (wk4_real(st, so, true) == 1) {
            // The text result follows in its own record.
            wk4_skip(st, h);
            WK4REC t = wk4_header(st);
            if (t.type == W4R_TEXTRESULT && t.len >= 4) {
                wk4_pass(st, 4);
                wk4_text(st, so, (WORD)(t.len - 4), false);
                wk4_skip(st, t);
            } else {
                wk4_seek(st, t.start);
                wk4_error(st, so);
            }
            return;
        }
        break;
    default: wk4_error(st, so); break;
    }
    wk4_skip(st, h);
}
