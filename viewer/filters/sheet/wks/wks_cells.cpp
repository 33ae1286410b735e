// The cells of the WKS family filter: integers, numbers, labels (their prefix, Symphony's control
// bytes, the LICS characters), formulas shown by their cached result or the text result of the
// string record after them; and the display fields of a Lotus format byte.
#include "wks_private.h"

// Label bytes 0x80-0xFF of the Lotus character set as code page 437 characters: 0xFF drops the
// byte, 0x40 stands for a character code page 437 lacks.
const BYTE WKSLICSTABLE[128] = {
    0x60, 0x27, 0x5E, 0x22, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x60, 0x27, 0x5E, 0x22, 0x7E, 0x40, 0x5F, 0x1E, 0x1F, 0xFF, 0xF9, 0x1B, 0xFF, 0xFF, 0xFF, 0xFF,
    0x9F, 0xAD, 0x9B, 0x9C, 0x22, 0x9D, 0x9E, 0x15, 0x40, 0x40, 0xA6, 0xAE, 0x7F, 0xE3, 0xF2, 0xF6,
    0xF8, 0xF1, 0xFD, 0x40, 0x22, 0xE6, 0x14, 0xF9, 0x40, 0x40, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8,
    0x40, 0x40, 0x40, 0x40, 0x8E, 0x8F, 0x92, 0x80, 0x40, 0x90, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40,
    0x40, 0xA5, 0x40, 0x40, 0x40, 0x40, 0x99, 0x40, 0x40, 0x40, 0x40, 0x40, 0x9A, 0x40, 0x40, 0xE1,
    0x85, 0xA0, 0x83, 0x40, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0x40, 0xA4, 0x95, 0xA2, 0x93, 0x40, 0x94, 0x40, 0x40, 0x97, 0xA3, 0x96, 0x81, 0x98, 0x40, 0xFF,
};

namespace {

// The display fields of VP-Planner's further special format codes 16 to 28: display kind, the
// three bytes of the flags dword lowest first, the order word. The codes below 16 are the 1-2-3
// family's dates and clocks (the shell's table), 5 is text.
struct WksSpecial {
    BYTE kind, first, second, third;
    WORD sub;
};
const WksSpecial k_special[13] = {
    {SODISP_DATE, 0, 0x41, 0x01, 1032}, {SODISP_DATE, 0, 0x41, 0x21, 1616},
    {SODISP_DATE, 0, 0x48, 0x21, 720},  {SODISP_DATE, 0, 0x20, 0, 8},
    {SODISP_DATE, 0, 0x28, 0x20, 136},  {SODISP_DATE, 0, 0xA8, 0, 1032},
    {SODISP_DATE, 0, 0xA8, 0x20, 1672}, {SODISP_DATE, 0, 0, 0x40, 1},
    {SODISP_DATE, 0, 0x10, 0, 8},       {SODISP_DATE, 0, 0, 0x80, 1},
    {SODISP_DATE, 0, 0x80, 0, 512},     {SODISP_DATE, 0, 0, 0x01, 512},
    {SODISP_DATE, 0, 0x98, 0x20, 1672},
};
// The shell's date and time entry of each special code below 16 (-1: none).
const signed char k_lotus_code[16] = {-1, -1, 0, 1, 2, -1, -1, 5, 6, 3, 4, 7, 8, -1, -1, -1};
// VP-Planner's special codes 7 to 13 as the table numbers them.
const BYTE k_vp_codes[7] = {9, 17, 18, 24, 12, 8, 23};
// The display kind of each numeric format type 0-4, and its format flags.
const BYTE k_numeric_kind[5] = {SODISP_FIXED, SODISP_SCIENTIFIC, SODISP_CURRENCY, SODISP_PERCENT,
                                SODISP_FIXED};
const BYTE k_numeric_flags[5] = {0, 0, SOFMT_PARENS | SOFMT_THOUSANDS, 0,
                                 SOFMT_PARENS | SOFMT_THOUSANDS};

SODATACELL* wks_cell(WKSSTATE* st, WORD storage) {
    SODATACELL* c = &st->cell;
    memset(c, 0, sizeof *c);
    c->wSize = SODATACELL_SIZE;
    c->wStorage = storage;
    c->wAlign = SOCALIGN_RIGHT;
    return c;
}

// A label's text bytes as shown: Symphony's control bytes, then the LICS characters.
WORD wks_convert(const WKSSTATE* st, BYTE* t, WORD n) {
    WORD out = 0;
    for (WORD i = 0; i < n; ++i) {
        BYTE b = t[i];
        if (st->variant == WKS_WORKSWIN && b == 0x19) b = 0xB6;
        if (st->variant == WKS_SYMPHONY) {
            if (b == 0x19 || b == 0x9D) b = ' ';
            if (b == 0x14 || b == 0x98) continue;
            if (b == 0x97) {
                ++i;
                continue;
            }
        }
        if (b >= 0x80 && st->lics) {
            b = WKSLICSTABLE[b - 0x80];
            if (b == 0xFF) continue;
        }
        t[out++] = b;
    }
    return out;
}

// A label record's text from the reading position: the prefix (labels), Quattro's length byte,
// the bytes up to a 0 byte, the record's end or the limit. Works for Windows labels have no
// prefix: their style gives the alignment.
void wks_label(WKSSTATE* st, VWSOBLOCK* so, bool prefix, WORD style) {
    WORD align = SOCALIGN_LEFT;
    WORD limit = WKS_TEXTMAX;
    if (st->variant == WKS_WORKSWIN) {
        wks_win_align(st, style, &align);
    } else if (prefix) {
        int p = VWIOGETC(st->r);
        --limit;
        align = p == '"' || p == '`' ? SOCALIGN_RIGHT
                : p == '^'           ? SOCALIGN_CENTER
                : p == '\\'          ? SOCALIGN_FILL
                                     : SOCALIGN_LEFT;
    }
    if (st->quattro) {
        int n = VWIOGETC(st->r);
        if (n >= 0 && n < limit) limit = (WORD)n;
    }
    WORD n = 0;
    while (n < limit) {
        int c = VWIOGETC(st->r);
        if (c <= 0) break;
        st->text[n++] = (BYTE)c;
    }
    n = wks_convert(st, st->text, n);
    SOTEXTATTR a = {SOTEXTATTR_SIZE, align, 0};
    vw_text_cell(so, &a, (LPCSTR)st->text, n, WKS_PIECE, WKS_PIECE);
}

void wks_error_cell(WKSSTATE* st, VWSOBLOCK* so) {
    so_call<SO_PUTDATACELL>(so, wks_cell(st, SOSTORE_ERROR));
}

// The display fields of a number cell: the Lotus format byte, or the Works for Windows style.
void wks_cell_format(const WKSSTATE* st, WORD format, SODATACELL* c, bool integer) {
    if (st->variant == WKS_WORKSWIN)
        wks_win_format(st, format, c);
    else
        wks_format(st, (BYTE)format, c, integer);
}

// A number cell of the cached value: an error for an all-ones exponent.
void wks_number(WKSSTATE* st, VWSOBLOCK* so, const BYTE* v, WORD format) {
    if ((kv_get16(v + 6) & 0x7FF0) == 0x7FF0) {
        wks_error_cell(st, so);
        return;
    }
    SODATACELL* c = wks_cell(st, SOSTORE_DOUBLE);
    memcpy(c->value, v, 8);
    wks_cell_format(st, format, c, false);
    so_call<SO_PUTDATACELL>(so, c);
}

} // namespace

void wks_format(const WKSSTATE* st, BYTE format, SODATACELL* c, bool integer) {
    if ((format & 0x7F) == 0x7F) format = st->def_format;
    WORD t = (format >> 4) & 7, d = format & 0x0F;
    c->wDisplay = SODISP_GENERAL;
    c->dwFlags = 0;
    c->wPrecision = 0;
    if (t <= 4) {
        c->wDisplay = k_numeric_kind[t];
        c->dwFlags = k_numeric_flags[t];
        c->wPrecision = d;
        return;
    }
    if (t != 7) return;
    if (st->variant == WKS_VPPLANNER && d >= 7 && d <= 13) d = k_vp_codes[d - 7];
    if (d == 5) {
        c->wAlign = SOCALIGN_LEFT;
        return;
    }
    if (d < 16) {
        if (k_lotus_code[d] < 0) return;
        const VWLOTUSDATETIME& f = VW_LOTUS_DATETIME[k_lotus_code[d]];
        c->wDisplay = f.wDisplay;
        c->dwFlags = f.dwFlags;
        c->wPrecision = f.wOrder;
    } else {
        const WksSpecial& f = k_special[d - 16];
        c->wDisplay = f.kind;
        c->dwFlags = (DWORD)f.first | (DWORD)f.second << 8 | (DWORD)f.third << 16;
        c->wPrecision = f.sub;
    }
    if (c->wDisplay == SODISP_TIME && integer) memset(c->value, 0, sizeof c->value);
}

void wks_empty_cell(WKSSTATE* st, VWSOBLOCK* so) {
    so_call<SO_PUTDATACELL>(so, wks_cell(st, SOSTORE_EMPTY));
}

// Emits the cell of the cell record at a position.
void wks_emit_cell(WKSSTATE* st, VWSOBLOCK* so, DWORD at) {
    wks_seek(st, at);
    WKSREC h = wks_header(st);
    WORD format;
    SHORT page;
    WORD row, c;
    wks_cell_header(st, &format, &page, &row, &c);
    switch (h.type) {
    case WKR_INTEGER: {
        SODATACELL* cell = wks_cell(st, SOSTORE_LONG);
        kv_put32(cell->value, (DWORD)(LONG)(SHORT)wks_word(st));
        wks_cell_format(st, format, cell, true);
        so_call<SO_PUTDATACELL>(so, cell);
        break;
    }
    case WKR_NUMBER: {
        BYTE v[8];
        vw_get_field(st->r, v, 4);
        vw_get_field(st->r, v + 4, 4);
        wks_number(st, so, v, format);
        break;
    }
    case WKR_LABEL: wks_label(st, so, true, format); break;
    case WKR_STRING: wks_label(st, so, false, format); break;
    case WKR_WINNUMBER: {
        // Bit 1: a 30-bit integer; else the upper half of a double. Bit 0: a hundredth.
        DWORD v = wks_dword(st);
        SODATACELL* cell;
        if (v & 2) {
            cell = wks_cell(st, SOSTORE_LONG);
            kv_put32(cell->value, (DWORD)((LONG)v >> 2));
        } else {
            cell = wks_cell(st, SOSTORE_DOUBLE);
            kv_put32(cell->value + 4, v & ~3u);
        }
        if (v & 1) cell->dwFlags = SOFMT_SCALE100;
        wks_cell_format(st, format, cell, cell->wStorage == SOSTORE_LONG);
        so_call<SO_PUTDATACELL>(so, cell);
        break;
    }
    case WKR_FORMULA: {
        BYTE v[8];
        vw_get_field(st->r, v, 4);
        vw_get_field(st->r, v + 4, 4);
        WORD hi = kv_get16(v + 6);
        bool special = (hi & 0x7FF0) == 0x7FF0;
        bool mantissa = (hi & 0x000F) || kv_get16(v + 4) || kv_get32(v);
        if (special && hi != 0x7FF0 && mantissa) {
            // The text result: the string record that follows.
            wks_skip(st);
            WKSREC s = wks_header(st);
            if (s.type == WKR_STRING) {
                wks_cell_header(st, &format, &page, &row, &c);
                wks_label(st, so, false, format);
                break;
            }
        }
        if (special) {
            wks_error_cell(st, so);
            break;
        }
        wks_number(st, so, v, format);
        break;
    }
    default: wks_empty_cell(st, so); break;
    }
    wks_skip(st);
}
