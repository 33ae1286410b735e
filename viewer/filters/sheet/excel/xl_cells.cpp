// The cells of the Excel filter: the attributes of each BIFF level (from the cell's bytes or its
// XF), values of numbers, RK values, booleans and errors, formulas shown by their stored result
// (a string result read from the STRING record that follows), texts in pieces, and GETSOFORMAT,
// which turns an Excel number-format index into a display kind, flags and places.
#include "xl_private.h"

// Cell records after their row and column words:
//   BLANK (2)   3 attribute bytes          BLANK      XF word
//   INTEGER (2) 3 attribute bytes, word    NUMBER     XF word, 8-byte IEEE value
//   NUMBER (2)  3 attribute bytes, double  LABEL      XF word, length word, text
//   LABEL (2)   3 attribute bytes, length byte, text    BOOLERR  XF word, value, error flag
//   BOOLERR (2) 3 attribute bytes, value byte, error-flag byte
//   FORMULA     attributes (3 bytes at level 2, else XF word), 8-byte result, the rest skipped
//   RK          XF word, 4-byte RK value
//   MULRK       n times {XF word, RK value}, then the last column word
//   RSTRING     XF word, length word, text, runs (skipped)
//   STRING      length byte (level 2) or word, text
// Level-2 attribute bytes: 0 skipped; 1 bits 0-5 format index, bits 6-7 font number; 2 bits 0-2
// alignment (0 general, 1 left, 2 centre, 3 right, 4 fill).

namespace {

// Whether a record is a text's for the alignment of general cells.
bool xl_textlike(WORD type, bool blank_counts) {
    return type == XLR_LABEL2 || type == XLR_STRING2 || type == XLR_RSTRING || type == XLR_LABEL ||
           type == XLR_STRING || (blank_counts && type == XLR_BLANK);
}

// Excel's built-in format indexes as the format table numbers them.
WORD xl_remap(WORD level, WORD index) {
    WORD lo = level == XL_LEVEL4 ? 16 : 12;
    if (index == lo || index == lo + 1) return 0xFFFF;
    if (index >= lo + 2 && index <= lo + 10) return (WORD)(index - 2);
    return index;
}

// Decodes the cell's attributes into the format cache: from its bytes at level 2, from its XF
// above; an unchanged key keeps the cache but for the alignment of general cells.
void xl_attributes(XLSTATE* st, WORD type) {
    XLSAVE* s = &st->s;
    if (st->level == XL_LEVEL2) {
        xl_byte(st);
        BYTE b1 = xl_byte(st), b2 = xl_byte(st);
        WORD key = (WORD)(b1 | (b2 & 7) << 8), code = b2 & 7;
        bool text = type == XLR_LABEL2 || type == XLR_STRING2;
        if (key != s->cache_key) {
            s->cache_key = key;
            static const WORD k_align[8] = {
                0, SOCALIGN_LEFT, SOCALIGN_CENTER, SOCALIGN_RIGHT, SOCALIGN_FILL, 0, 0, 0};
            s->cache_align = code ? k_align[code] : (text ? SOCALIGN_LEFT : SOCALIGN_RIGHT);
            s->cache_format = b1 & 0x3F;
            s->cache_attr = st->xf[b1 >> 6] & 0x0F;
        } else if (code == 0) {
            s->cache_align = text ? SOCALIGN_LEFT : SOCALIGN_RIGHT;
        }
        return;
    }
    WORD xf = xl_word(st);
    WORD entry = xf < XL_XFMAX ? st->xf[xf] : st->xf[0];
    WORD code = (entry >> 4) & 7;
    if (xf != s->cache_key) {
        s->cache_key = xf;
        s->cache_format = xl_remap(st->level, entry >> 8);
        s->cache_align = code == 1                 ? SOCALIGN_LEFT
                         : code == 2               ? SOCALIGN_CENTER
                         : code == 3               ? SOCALIGN_RIGHT
                         : xl_textlike(type, true) ? SOCALIGN_LEFT
                                                   : SOCALIGN_RIGHT;
        s->cache_attr = entry & 0x0F;
    } else if (code == 0) {
        s->cache_align = xl_textlike(type, false) ? SOCALIGN_LEFT : SOCALIGN_RIGHT;
    }
}

// A fresh data-cell record with the cached alignment and attributes.
SODATACELL* xl_cell(XLSTATE* st, WORD storage) {
    SODATACELL* c = &st->cell;
    memset(c, 0, sizeof *c);
    c->wSize = SODATACELL_SIZE;
    c->wStorage = storage;
    c->wAlign = st->s.cache_align;
    c->wAttr = st->s.cache_attr;
    return c;
}

// Emits a text of n bytes (cut to the text buffer) as a text cell in pieces: 80 characters
// first, then 128 at a time.
void xl_text_cell(XLSTATE* st, VWSOBLOCK* so, WORD n) {
    WORD got = xl_read(st, st->text, n < XL_TEXTMAX ? n : XL_TEXTMAX);
    xl_skip_rest(st);
    SOTEXTATTR a = {SOTEXTATTR_SIZE, st->s.cache_align, st->s.cache_attr};
    WORD first = got < XL_FIRSTPIECE ? got : XL_FIRSTPIECE;
    so_call<SO_PUTTEXTCELL>(so, &a, first, (LPCSTR)st->text, (WORD)(got > first));
    for (WORD at = first; at < got;) {
        WORD piece = (WORD)(got - at < XL_PIECE ? got - at : XL_PIECE);
        so_call<SO_PUTMORETEXT>(so, piece, (LPCSTR)st->text + at, (WORD)(at + piece < got));
        at = (WORD)(at + piece);
    }
}

void xl_data_cell(VWSOBLOCK* so, const SODATACELL* c) {
    so_call<SO_PUTDATACELL>(so, c);
}

// Whether a record may stand between a formula and its string result.
bool xl_between(WORD t) {
    return t == XLR_ARRAY2 || t == XLR_TABLE2 || t == XLR_TABLE2B || t == XLR_CONTINUE ||
           t == XLR_ARRAY || t == XLR_TABLE;
}

// The string result of a formula, from the records after it: a STRING record, with the
// records a formula may have between passed over; an empty cell for a sound record, and for a
// zero-length record among those passed over, which ends the search. Anything else is damage.
void xl_string_result(XLSTATE* st, VWSOBLOCK* so) {
    WORD t = xl_header(st);
    if (t == XLR_SHRFMLA) {
        xl_skip_rest(st);
        t = xl_header(st);
    }
    for (; xl_between(t); t = xl_header(st)) {
        if (!st->s.rec_left) {
            xl_data_cell(so, xl_cell(st, SOSTORE_EMPTY));
            return;
        }
        xl_skip_rest(st);
    }
    if (t == XLR_SOUND) {
        xl_skip_rest(st);
        xl_data_cell(so, xl_cell(st, SOSTORE_EMPTY));
        return;
    }
    if (t != XLR_STRING2 && t != XLR_STRING) so_call<SO_BAILOUT>(so, 0);
    WORD key = st->s.cache_key;
    WORD code = st->level == XL_LEVEL2
                    ? (WORD)((key >> 8) & 7)
                    : (WORD)(((key < XL_XFMAX ? st->xf[key] : st->xf[0]) >> 4) & 7);
    if (code == 0) st->s.cache_align = SOCALIGN_LEFT;
    WORD n = t == XLR_STRING2 ? xl_byte(st) : xl_word(st);
    xl_text_cell(st, so, n);
}

// A number of eight bytes (a NUMBER's, a formula's result, a real RK's): a real, or, with its top
// word all ones, a boolean, an error, or (in a formula) a string result.
void xl_number(XLSTATE* st, VWSOBLOCK* so, const BYTE* v, bool formula, DWORD flags) {
    if (kv_get16(v + 6) != 0xFFFF) {
        SODATACELL* c = xl_cell(st, SOSTORE_DOUBLE);
        memcpy(c->value, v, 8);
        c->dwFlags = flags;
        xl_getsoformat(st, st->s.cache_format, c);
        xl_data_cell(so, c);
        return;
    }
    if (v[0] != 0 || !formula) {
        SODATACELL* c = xl_cell(st, v[0] <= 1 ? SOSTORE_ULONG : SOSTORE_ERROR);
        if (v[0] <= 1) {
            c->wDisplay = SODISP_BOOL;
            c->value[0] = v[2];
        }
        xl_data_cell(so, c);
        return;
    }
    xl_string_result(st, so);
}

// One RK value: a 30-bit integer, or the high half of a real; its low bit marks a value 100
// times too large.
void xl_rk(XLSTATE* st, VWSOBLOCK* so, DWORD rk) {
    DWORD flags = (rk & 1) ? SOFMT_SCALE100 : 0;
    if (rk & 2) {
        SODATACELL* c = xl_cell(st, SOSTORE_LONG);
        kv_put32(c->value, (DWORD)((LONG)rk >> 2));
        c->dwFlags = flags;
        xl_getsoformat(st, st->s.cache_format, c);
        xl_data_cell(so, c);
        return;
    }
    BYTE v[8] = {};
    kv_put32(v + 4, rk & ~3u);
    xl_number(st, so, v, false, flags);
}

} // namespace

// Emits the pending record's cell (a MULRK's next value); the reader stands at the record's
// bytes after its row and column.
void xl_emit_cell(XLSTATE* st, VWSOBLOCK* so) {
    XLSAVE* s = &st->s;
    WORD t = s->pend_type;
    if (t == XLR_MULRK) {
        xl_attributes(st, t);
        xl_rk(st, so, xl_dword(st));
        if (++s->mulrk_index >= s->mulrk_count) xl_skip_rest(st);
        return;
    }
    xl_attributes(st, t);
    BYTE v[8];
    switch (t) {
    case XLR_BLANK2:
    case XLR_BLANK:
        xl_skip_rest(st);
        xl_data_cell(so, xl_cell(st, SOSTORE_EMPTY));
        s->cache_key = 0xFFFF;
        return;
    case XLR_INTEGER2: {
        SODATACELL* c = xl_cell(st, SOSTORE_LONG);
        kv_put32(c->value, xl_word(st));
        xl_skip_rest(st);
        xl_getsoformat(st, s->cache_format, c);
        xl_data_cell(so, c);
        return;
    }
    case XLR_NUMBER2:
    case XLR_NUMBER:
    case XLR_FORMULA:
    case XLR_FORMULA3:
    case XLR_FORMULA4:
        memset(v, 0, sizeof v);
        xl_read(st, v, 8);
        xl_skip_rest(st);
        xl_number(st, so, v, t != XLR_NUMBER2 && t != XLR_NUMBER, 0);
        return;
    case XLR_BOOLERR2:
    case XLR_BOOLERR: {
        BYTE value = xl_byte(st), error = xl_byte(st);
        xl_skip_rest(st);
        SODATACELL* c = xl_cell(st, error ? SOSTORE_ERROR : SOSTORE_ULONG);
        c->value[0] = value;
        if (!error) c->wDisplay = SODISP_BOOL;
        xl_data_cell(so, c);
        s->cache_key = 0xFFFF;
        return;
    }
    case XLR_RK:
        xl_rk(st, so, xl_dword(st));
        xl_skip_rest(st);
        return;
    case XLR_LABEL2: xl_text_cell(st, so, xl_byte(st)); return;
    case XLR_LABEL:
    case XLR_RSTRING: xl_text_cell(st, so, xl_word(st)); return;
    default: xl_skip_rest(st); xl_empty_cell(so);
    }
}

void xl_empty_cell(VWSOBLOCK* so) {
    so_call<SO_PUTDATACELL>(so, nullptr);
}

namespace {

// The format table: display kind, places or order word, flags (format flags in the low word,
// part flags in the high word), by the filter's format index.
struct XlFormat {
    WORD display, places;
    DWORD flags;
};
const XlFormat k_formats[49] = {
    {0, 2, 0},
    {4, 0, 0},
    {4, 2, 0},
    {4, 0, 0x08},
    {4, 2, 0x08},
    {1, 0, 0x09},
    {1, 0, 0x0C},
    {1, 2, 0x09},
    {1, 2, 0x0C},
    {2, 0, 0},
    {2, 2, 0},
    {3, 2, 0},
    {6, 1672, 0x00214100},
    {6, 1616, 0x00212200},
    {6, 80, 0x00202200},
    {6, 1032, 0x00212200},
    {7, 4096, 0x000A0000},
    {7, 4096, 0x000C0000},
    {7, 4096, 0x00020000},
    {7, 4096, 0x00040000},
    {5, 18056, 0x00234100},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 0, 0x09},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 2, 0},
    {4, 0, 0x09},
    {4, 0, 0x0C},
    {4, 2, 0x09},
    {4, 2, 0x0C},
    {4, 0, 0x09},
    {1, 0, 0x09},
    {4, 2, 0x09},
    {1, 2, 0x09},
    {7, 4096, 0x00040000},
    {7, 4096, 0x00040000},
    {7, 4096, 0x00040000},
    {3, 1, 0},
};

} // namespace

// GETSOFORMAT: the display kind, places and flags of a format index, or-ed into the record's
// flags; fixed with 2 places for an index the table lacks. At level 4 the currency formats 5-8
// are fixed and indexes from 9 lie four lower; formats 41-47 are level 5's alone.
void xl_getsoformat(XLSTATE* st, WORD index, SODATACELL* cell) {
    cell->wDisplay = SODISP_FIXED;
    cell->wPrecision = 2;
    bool fixed = false;
    if (st->level == XL_LEVEL4) {
        fixed = index >= 5 && index <= 8;
        if (index > 8 && index != 0xFFFF) index = (WORD)(index - 4);
    }
    if (index > 48) return;
    if (index >= 41 && index <= 47 && st->level != XL_LEVEL5) return;
    const XlFormat& f = k_formats[index];
    cell->wDisplay = fixed ? SODISP_FIXED : f.display;
    cell->wPrecision = f.places;
    cell->dwFlags |= f.flags;
}
