// The cells both Quattro Pro builds share: integers, numbers, labels in pieces, formulas
// with their cached number or string result, empty cells, and the styles that give them their
// display format, alignment and font attributes.
#include <cmath>
#include "qpwcommon.h"

namespace {

// The display fields of a style's format byte: bits 4 to 6 the kind, bits 0 to 3 its low part.
void qpw_format(QPWCOMMON* q, BYTE format) {
    SODATACELL* c = &q->cell;
    WORD kind = (format >> 4) & 7, low = format & 15;
    switch (kind) {
    case 1:
        c->wDisplay = SODISP_FIXED;
        c->wPrecision = low;
        break;
    case 2:
        c->wDisplay = SODISP_SCIENTIFIC;
        c->wPrecision = low;
        break;
    case 3:
        c->wDisplay = SODISP_CURRENCY;
        c->dwFlags = SOFMT_THOUSANDS;
        c->wPrecision = low;
        break;
    case 4:
        c->wDisplay = SODISP_PERCENT;
        c->wPrecision = low;
        break;
    case 5:
        c->wDisplay = SODISP_FIXED;
        c->dwFlags = SOFMT_THOUSANDS;
        c->wPrecision = low;
        break;
    case 7:
        for (WORD i = 0; i < q->format_count; ++i)
            if (q->formats[i].id == low) {
                c->wDisplay = q->formats[i].display;
                c->dwFlags = q->formats[i].flags;
                c->wPrecision = q->formats[i].order;
                break;
            }
        break;
    default:
        // The nine date and time forms of the 1-2-3 family at codes 5 to 13.
        if (low >= 5 && low <= 13) {
            const VWLOTUSDATETIME* d = &VW_LOTUS_DATETIME[low - 5];
            c->wDisplay = d->wDisplay;
            c->dwFlags = d->dwFlags;
            c->wPrecision = d->wOrder;
        }
        break;
    }
}

// The value of the 8 bytes at the reader as a double, and whether it is a finite number.
bool qpw_read_double(QPWCOMMON* q, double* v) {
    BYTE b[8];
    for (int i = 0; i < 8; ++i) b[i] = qpw_byte(q);
    memcpy(&q->cell.value, b, 8);
    memcpy(v, b, 8);
    return (kv_get16(b + 6) & 0x7FF0) != 0x7FF0;
}

// A number cell of the cached value already in the cell record.
void qpw_put_number(QPWCOMMON* q, VWSOBLOCK* so, WORD style, double v, bool finite) {
    SODATACELL* c = &q->cell;
    if (style) QPWAPPLYSTYLE(q, style);
    // A time shows the time of day only: the day count goes (in the build that drops it).
    if (finite && q->time_of_day && c->wDisplay == SODISP_TIME && v > 0.99999) {
        double f = v - std::trunc(v);
        memcpy(c->value, &f, 8);
    }
    so_call<SO_PUTDATACELL>(so, c);
}

void qpw_put_integer(QPWCOMMON* q, VWSOBLOCK* so, WORD style, SHORT v) {
    qpw_default_cell(q, SOSTORE_LONG);
    LONG l = v;
    memcpy(q->cell.value, &l, 4);
    if (style) QPWAPPLYSTYLE(q, style);
    so_call<SO_PUTDATACELL>(so, &q->cell);
}

} // namespace

// The cell record of a value without a style: general, right-aligned.
void qpw_default_cell(QPWCOMMON* q, WORD storage) {
    SODATACELL* c = &q->cell;
    memset(c, 0, sizeof *c);
    c->wSize = SODATACELL_SIZE;
    c->wStorage = storage;
    c->wAlign = SOCALIGN_RIGHT;
}

// Style n from the run of style records: format, alignment and font; another record there, or a
// notebook without styles, leaves the cell as it is.
void QPWAPPLYSTYLE(QPWCOMMON* q, WORD style) {
    if (!q->style_pos || !style) return;
    // The style records lie in the notebook header: read through the file's reader, so that a
    // column's window stays where its cells are; the file's reader returns to where it was.
    VWBUFREADER* cur = q->r;
    q->r = q->main;
    DWORD back = qpw_tell(q);
    DWORD step = q->id == 1429 ? 16 : 12;
    qpw_seek(q, q->style_pos + (DWORD)(style - 1) * step);
    WORD len = 0;
    if (qpw_header(q, &len) == QPR_STYLE) {
        BYTE format = qpw_byte(q);
        BYTE align = qpw_byte(q);
        qpw_word(q);
        BYTE font = qpw_byte(q);
        if (!vw_ended(q->r)) {
            qpw_format(q, format);
            switch (align & 7) {
            case 1: q->cell.wAlign = SOCALIGN_LEFT; break;
            case 2:
            case 6: q->cell.wAlign = SOCALIGN_CENTER; break;
            case 3: q->cell.wAlign = SOCALIGN_RIGHT; break;
            default: break;
            }
            if (font >= 1 && font <= QPW_FONTS) q->cell.wAttr = q->font_attr[font - 1];
        }
    }
    qpw_seek(q, back);
    q->r = cur;
}

void qpw_empty_cell(QPWCOMMON* q, VWSOBLOCK* so) {
    qpw_default_cell(q, SOSTORE_EMPTY);
    so_call<SO_PUTDATACELL>(so, &q->cell);
}

void QPWINTEGERCELL(QPWCOMMON* q, VWSOBLOCK* so, WORD style) {
    qpw_put_integer(q, so, style, (SHORT)qpw_word(q));
}

void QPWNUMBERCELL(QPWCOMMON* q, VWSOBLOCK* so, WORD style) {
    qpw_default_cell(q, SOSTORE_DOUBLE);
    double v = 0;
    bool finite = qpw_read_double(q, &v);
    qpw_put_number(q, so, style, v, finite);
}

// The prefix byte gives the alignment; the text, at most the record's length less 7 bytes, goes
// in pieces of 128 bytes, the first through _SOPUTTEXTCELL.
void QPWLABELCELL(QPWCOMMON* q, VWSOBLOCK* so, WORD style, WORD len) {
    int prefix = VWIOGETC(q->r);
    SOTEXTATTR* a = &q->text_attr;
    a->wSize = SOTEXTATTR_SIZE;
    a->wAlign = prefix == '^' ? SOCALIGN_CENTER : prefix == '"' ? SOCALIGN_RIGHT : SOCALIGN_LEFT;
    a->wAttr = 0;
    if (prefix == 0 && style == 0) style = 1;
    if (style) {
        qpw_default_cell(q, SOSTORE_EMPTY);
        q->cell.wAlign = a->wAlign;
        QPWAPPLYSTYLE(q, style);
        a->wAlign = q->cell.wAlign;
        a->wAttr = q->cell.wAttr;
    }
    LONG left = (LONG)len - 7;
    bool first = true;
    for (;;) {
        WORD n = 0;
        bool more = false;
        while (left > 0) {
            int c = VWIOGETC(q->r);
            --left;
            if (c <= 0) {
                left = 0;
                break;
            }
            q->label[n++] = (char)c;
            if (n == QPW_PIECE) {
                more = left > 0;
                break;
            }
        }
        if (first)
            so_call<SO_PUTTEXTCELL>(so, a, n, q->label, more ? 1 : 0);
        else
            so_call<SO_PUTMORETEXT>(so, n, q->label, more ? 1 : 0);
        first = false;
        if (!more) return;
    }
}

// A finite cached value is a number cell; otherwise the string record after the formula gives
// its text, and without one the cached value's first word is an integer cell.
DWORD QPWFORMULACELL(QPWCOMMON* q, VWSOBLOCK* so, WORD style, WORD len) {
    qpw_default_cell(q, SOSTORE_DOUBLE);
    // The reader stands after the attribute word, 10 bytes into the record.
    DWORD rec = qpw_tell(q) - 10;
    double v = 0;
    DWORD end = rec + 4 + len;
    if (qpw_read_double(q, &v)) {
        qpw_put_number(q, so, style, v, true);
        return end;
    }
    SHORT low = (SHORT)kv_get16(q->cell.value);
    qpw_seek(q, end);
    WORD slen = 0;
    WORD type = qpw_header(q, &slen);
    if (type == QPR_STRING) {
        qpw_word(q);
        qpw_word(q);
        qpw_word(q);
        QPWLABELCELL(q, so, 0, slen);
        return end + 4 + slen;
    }
    qpw_put_integer(q, so, style, low);
    return end;
}
