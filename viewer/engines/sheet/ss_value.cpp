// Cell values and number formats: values read in every storage kind, the display text of a cell
// or field (text as it is, numbers by their display kind and format flags, dates and times by
// ss_date.cpp), and the number formatter with its digit string, rounding and separators.
#include <cmath>
#include <charconv>
#include "ss_private.h"

namespace {

// Significant digits a value is shown with, as the programs that wrote it show them.
constexpr int k_digits = 15;
// The work string of the formatter: digits at most.
constexpr int k_work = 128;

// A value of 10 bytes of an extended real: 64-bit mantissa with its integer bit, then the sign
// and the 15-bit exponent.
double ss_extended(const BYTE* v) {
    DWORD lo = kv_get32(v), hi = kv_get32(v + 4);
    WORD se = kv_get16(v + 8);
    int exp = se & 0x7FFF;
    if (exp == 0x7FFF) return NAN;
    double m = ldexp((double)hi, 32) + (double)lo;
    double d = m == 0 ? 0 : ldexp(m, exp - 16383 - 63);
    return (se & 0x8000) ? -d : d;
}

// A packed decimal: sign and exponent in byte 0, 14 digits two a byte; byte 0 of 0 is zero.
double ss_packed(const BYTE* v) {
    if (v[0] == 0) return 0;
    double d = 0;
    for (int i = 1; i < 8; ++i) {
        int hi = v[i] >> 4, lo = v[i] & 15;
        d = d * 100 + (hi > 9 ? 9 : hi) * 10 + (lo > 9 ? 9 : lo);
    }
    d *= pow(10.0, (double)(v[0] & 0x7F) - 70);
    return (v[0] & 0x80) ? -d : d;
}

// Bytes turned round, for the kinds stored high byte first.
void ss_reverse(const BYTE* v, BYTE* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = v[n - 1 - i];
}

// Rounds a digit string to k digits: a carry out of the first digit makes it 1 and zeros and
// raises the exponent. Answers whether the carry went out.
bool ss_round(char* d, int k, int* exp) {
    if (k < 0 || k >= k_work || d[k] < '5') return false;
    int i = k - 1;
    for (; i >= 0; --i) {
        if (d[i] < '9') {
            ++d[i];
            break;
        }
        d[i] = '0';
    }
    if (i >= 0) return false;
    d[0] = '1';
    for (int j = 1; j < k_work; ++j) d[j] = '0';
    if (exp) ++*exp;
    return true;
}

// The output being written, bounded by its buffer.
struct SsOut {
    char* p;
    char* end;
    void put(char c) {
        if (p < end) *p++ = c;
    }
    void puts(const char* s, size_t n) {
        for (size_t i = 0; i < n && s[i]; ++i) put(s[i]);
    }
};

// The settings' character at an offset, or a fallback when the settings leave it unset.
char ss_intl_char(LPDESSBLOCK b, int at, char fallback) {
    return b->st.intl[at] ? (char)b->st.intl[at] : fallback;
}

// Inserts the thousands character into the leading run of digits that starts at from.
void ss_thousands(char* text, size_t from, char sep, size_t size) {
    size_t run = 0, len = strlen(text);
    while (from + run < len && text[from + run] >= '0' && text[from + run] <= '9') ++run;
    size_t groups = run > 3 ? (run - 1) / 3 : 0;
    if (!groups || len + groups >= size) return;
    memmove(text + from + run + groups, text + from + run, len - from - run + 1);
    size_t src = from + run, dst = from + run + groups;
    for (size_t n = 0; n < run; ++n) {
        text[--dst] = text[--src];
        if ((n + 1) % 3 == 0 && n + 1 < run) text[--dst] = sep;
    }
}

// A fixed number whose decimal exponent is 0 or below: "0", zeros while places remain, then the
// digits rounded to the places left.
void ss_fixed_small(SsOut& o, char* d, int exp, int places) {
    char* start = o.p;
    o.put('0');
    while (exp < 0 && places > 0) {
        o.put('0');
        --places;
        ++exp;
    }
    if (places > 0) {
        if (ss_round(d, places, nullptr)) {
            o.p[-1] = '1';
            for (int i = 0; i < places; ++i) o.put('0');
        } else {
            for (int i = 0; i < places; ++i) o.put(d[i]);
        }
    } else if (exp == 0 && d[0] >= '5' && o.p > start) {
        o.p[-1] = '1';
    }
}

} // namespace

// A value read by its storage kind; 0 for kinds that hold none.
double ss_read_value(const BYTE* v, WORD storage) {
    BYTE r[10];
    float f;
    double d;
    switch (storage) {
    case SOSTORE_LONG: return (double)(LONG)kv_get32(v);
    case SOSTORE_ULONG: return (double)kv_get32(v);
    case SOSTORE_FLOAT:
    case SOSTORE_FLOATBE: {
        DWORD x = storage == SOSTORE_FLOAT ? kv_get32(v) : kv_get32be(v);
        memcpy(&f, &x, 4);
        return (double)f;
    }
    case SOSTORE_DOUBLE: memcpy(&d, v, 8); return d;
    case SOSTORE_DOUBLEBE:
        ss_reverse(v, r, 8);
        memcpy(&d, r, 8);
        return d;
    case SOSTORE_EXTENDED: return ss_extended(v);
    case SOSTORE_EXTENDEDBE: ss_reverse(v, r, 10); return ss_extended(r);
    case SOSTORE_PACKED: return ss_packed(v);
    default: return 0;
    }
}

WORD ss_local_string(WORD id, LPSTR buf, WORD size) {
    buf[0] = 0;
    LOGETSTRING(LOSTRING(LOTABLE_OWN, id), buf, size, 0);
    buf[size - 1] = 0;
    return (WORD)strlen(buf);
}

// The text of a number of a display kind (0-4; a percentage multiplied by 100 first): the digit
// string, its form, rounding and separators; a negative number in red sets the colour. Answers
// the length.
WORD ss_format_number(LPDESSBLOCK b, double value, WORD display, WORD flags, WORD places,
                      WORD width, char* out, COLORREF* colour) {
    out[0] = 0;
    if (display == SODISP_PERCENT) value *= 100;
    if (!std::isfinite(value)) return 0;
    bool neg = value < 0;
    char d[k_work + 1];
    memset(d, '0', k_work);
    d[k_work] = 0;
    char sci[40] = {};
    std::to_chars(sci, sci + sizeof sci - 1, fabs(value), std::chars_format::scientific,
                  k_digits - 1);
    d[0] = sci[0];
    memcpy(d + 1, sci + 2, k_digits - 1);
    int exp = atoi(strchr(sci, 'e') + 1) + 1;
    if (value == 0) exp = 1, neg = false;
    if (exp >= 127) return 0;
    SsOut o = {out, out + SS_TEXTMAX - 1};
    const char* currency = (const char*)b->st.intl + 4;
    WORD placement = kv_get16(b->st.intl + 28);
    char point = ss_intl_char(b, 0, '.');
    if (neg) {
        o.put((flags & (SOFMT_PARENS | SOFMT_PARENSRED)) ? '(' : '-');
        if ((flags & (SOFMT_RED | SOFMT_PARENSRED)) && colour) *colour = RGB(255, 0, 0);
    }
    if (display == SODISP_CURRENCY && (placement & 1)) {
        o.puts(currency, 8);
        if (placement & 2) o.put(' ');
    }
    size_t number = (size_t)(o.p - out);
    int w = width ? (int)width - (int)number : 10;
    bool scientific = display == SODISP_SCIENTIFIC;
    int n = places;
    if (display == SODISP_GENERAL) {
        if (exp > 0) {
            scientific = exp + 1 > w;
            n = scientific ? 2 : (w - exp - 1 < 5 ? w - exp - 1 : 5);
        } else {
            int m = -exp;
            scientific = m + 6 > w || m >= 7;
            n = scientific ? 2 : m + 8;
        }
        if (n < 0) n = 0;
    }
    if (n > k_work - 2) n = k_work - 2;
    if (scientific) {
        ss_round(d, n + 1, &exp);
        o.put(d[0]);
        if (n > 0) o.put(point);
        for (int i = 1; i <= n; ++i) o.put(d[i]);
        char e[16];
        wsprintf(e, "E%c%02d", exp - 1 < 0 ? '-' : '+', abs(exp - 1) % 1000);
        o.puts(e, sizeof e);
    } else if (exp > 0) {
        if (exp + n > k_work - 1) n = 0;
        ss_round(d, exp + n, &exp);
        for (int i = 0; i < exp && i < k_work; ++i) o.put(d[i]);
        if (n > 0) o.put(point);
        for (int i = 0; i < n && exp + i < k_work; ++i) o.put(d[exp + i]);
    } else {
        char* start = o.p;
        ss_fixed_small(o, d, exp, n);
        if (places != 0 || display == SODISP_GENERAL) {
            size_t len = (size_t)(o.p - start);
            if (o.p < o.end) {
                memmove(start + 2, start + 1, len - 1);
                start[1] = point;
                ++o.p;
            }
        }
    }
    *o.p = 0;
    // General drops the zeros that end a fixed form's places; a scientific form keeps its
    // places, and its exponent's last digit is no place.
    if (display == SODISP_GENERAL && !scientific && strchr(out + number, point)) {
        while (o.p > out + number && o.p[-1] == '0') *--o.p = 0;
        if (o.p > out + number && o.p[-1] == point) *--o.p = 0;
    }
    if (flags & SOFMT_THOUSANDS) {
        ss_thousands(out, number, ss_intl_char(b, 1, ','), SS_TEXTMAX);
        o.p = out + strlen(out);
    }
    if (display == SODISP_PERCENT) o.put('%');
    if (neg && (flags & (SOFMT_PARENS | SOFMT_PARENSRED))) o.put(')');
    if (display == SODISP_CURRENCY && !(placement & 1)) {
        if (placement & 2) o.put(' ');
        o.puts(currency, 8);
    }
    *o.p = 0;
    return (WORD)(o.p - out);
}

// The heading of a column: its name in the column or field table.
WORD ss_column_name(LPDESSBLOCK b, DWORD col, char* out, WORD size) {
    out[0] = 0;
    const BYTE* e = ss_info_entry(b, col);
    if (!e) return 0;
    WORD at = b->st.section_type == SOSECT_DATABASE ? SOFLD_NAME : CHCOL_NAME;
    WORD n = 0;
    while (n + 1 < size && n < SO_NAMEMAX && e[at + n]) {
        out[n] = (char)e[at + n];
        ++n;
    }
    out[n] = 0;
    ss_info_done(b);
    return n;
}

namespace {

// A number of a data cell or field: its value read, scaled, and shown by its display kind.
void ss_value_text(LPDESSBLOCK b, const BYTE* v, WORD storage, WORD display, DWORD flags,
                   WORD places, WORD width, DESSCELLTEXT* t) {
    t->text = t->buf;
    t->kind = SSTEXT_VALUE;
    if (storage == SOSTORE_ERROR) {
        t->len = ss_local_string(SSSTR_ERROR, t->buf, 80);
        return;
    }
    if (storage == SOSTORE_EMPTY || storage > SOSTORE_PACKED) return;
    double value = ss_read_value(v, storage) * so_scale_factor((WORD)flags);
    WORD fmt = (WORD)flags, parts = (WORD)(flags >> 16);
    if (display >= SODISP_DATETIME && display <= SODISP_TIME) {
        t->len = ss_format_date(b, value, display, fmt, parts, places, t->buf);
    } else if (display == SODISP_BOOL) {
        t->len = ss_local_string(trunc(value) != 0 ? SSSTR_TRUE : SSSTR_FALSE, t->buf, 80);
    } else {
        if (display > SODISP_BOOL) display = SODISP_GENERAL;
        t->len = ss_format_number(b, value, display, fmt, places, width, t->buf, &t->colour);
    }
}

// The text of a database field: a text field as it is (fixed ones up to their first zero), a
// number formatted for a width of 10 without a change of colour.
void ss_field_text(LPDESSBLOCK b, const BYTE* c, const DESSCELLREF* ref, DWORD col,
                   DESSCELLTEXT* t) {
    const BYTE* f = ss_info_entry(b, col);
    if (!f) return;
    WORD storage = kv_get16(f + SOFLD_STORAGE), length = kv_get16(f + SOFLD_PRECISION);
    t->align = kv_get16(f + SOFLD_ALIGN);
    WORD display = kv_get16(f + SOFLD_DISPLAY);
    DWORD flags = kv_get32(f + SOFLD_FLAGS);
    ss_info_done(b);
    DWORD room = CHCELL_CHUNKSIZE - ref->data;
    if (storage == SOSTORE_TEXT || storage == SOSTORE_VARTEXT) {
        const BYTE* p = c + ref->data;
        DWORD n = storage == SOSTORE_TEXT ? length : kv_get16(c + ref->record + CHVF_LENGTH);
        if (n > room) n = room;
        if (storage == SOSTORE_TEXT) n = (DWORD)strnlen((const char*)p, n);
        t->text = (LPCSTR)p;
        t->len = (WORD)n;
        t->kind = SSTEXT_TEXT;
        return;
    }
    if (ch_field_size(storage, length) > room) return;
    COLORREF keep = t->colour;
    ss_value_text(b, c + ref->data, storage, display, flags, length, 0, t);
    t->colour = keep;
}

} // namespace

// The display text of a cell: the heading (with heading set), the text or value of its record,
// or an empty text. The caller gives it back with ss_text_done.
void ss_cell_text(LPDESSBLOCK b, const DESSCELLREF* ref, DWORD col, WORD width, BOOL heading,
                  DESSCELLTEXT* t) {
    memset(t, 0, offsetof(DESSCELLTEXT, buf) + 1);
    t->text = t->buf;
    t->len = 0;
    t->align = SOCALIGN_LEFT;
    t->attr = 0;
    t->colour = b->st.text_colour;
    t->kind = SSTEXT_EMPTY;
    t->locked = 0;
    if (heading) {
        t->len = ss_column_name(b, col, t->buf, sizeof t->buf);
        t->align = SOCALIGN_CENTER;
        t->kind = SSTEXT_TEXT;
        return;
    }
    if (!ref || !ref->found || !ref->chunk) return;
    const BYTE* c = (const BYTE*)GlobalLock(ref->chunk);
    if (!c) return;
    if (GlobalSize(ref->chunk) < CHCELL_CHUNKSIZE || ref->record > CHCELL_INDEXTOP - 2) {
        GlobalUnlock(ref->chunk);
        return;
    }
    t->locked = ref->chunk;
    if (b->st.section_type == SOSECT_DATABASE) {
        ss_field_text(b, c, ref, col, t);
        return;
    }
    WORD type = kv_get16(c + ref->record);
    if (type == CHCELL_TEXT && ref->record + CHTC_TEXT <= CHCELL_CHUNKSIZE) {
        DWORD n = kv_get16(c + ref->record + CHTC_LENGTH);
        DWORD room = CHCELL_CHUNKSIZE - (ref->record + CHTC_TEXT);
        t->text = (LPCSTR)c + ref->record + CHTC_TEXT;
        t->len = (WORD)(n < room ? n : room);
        t->align = kv_get16(c + ref->record + CHTC_ALIGN);
        t->attr = kv_get16(c + ref->record + CHTC_ATTR);
        t->kind = SSTEXT_TEXT;
    } else if (type == CHCELL_DATA && ref->record + CHDC_SIZE <= CHCELL_CHUNKSIZE) {
        const BYTE* r = c + ref->record + CHDC_RECORD;
        t->align = kv_get16(r + SODC_ALIGN);
        t->attr = kv_get16(r + SODC_ATTR);
        ss_value_text(b, r + SODC_VALUE, kv_get16(r + SODC_STORAGE), kv_get16(r + SODC_DISPLAY),
                      kv_get32(r + SODC_FLAGS), kv_get16(r + SODC_PRECISION), width, t);
    } else if (type != CHCELL_SHOWNEMPTY) {
        t->len = ss_local_string(SSSTR_BADTYPE, t->buf, 80);
        t->kind = SSTEXT_ERROR;
    }
}

void ss_text_done(DESSCELLTEXT* t) {
    if (t->locked) GlobalUnlock(t->locked);
    t->locked = 0;
}
