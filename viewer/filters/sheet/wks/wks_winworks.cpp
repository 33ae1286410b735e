// Works for Windows worksheets: the column-format block made at open from the series of format
// records (0x5456) and the cell styles (0x545A) after it, and the display fields and label
// alignment a cell's style word gives through it.
#include "wks_private.h"

namespace {

// The label alignment code of bits 10-12 of a style word.
BYTE wks_style_align(WORD w) {
    switch ((w >> 10) & 7) {
    case 0: return 5;
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
    }
}

// The display fields of a format type and kind: display kind, the three bytes of the flags
// dword lowest first, the order word.
struct WksWinDate {
    BYTE second, third;
    WORD sub;
};
const WksWinDate k_dates[8] = {{0x41, 0x21, 1672}, {0x98, 0x20, 1672}, {0x41, 0x01, 1032},
                               {0x98, 0x00, 1032}, {0x41, 0x20, 136},  {0x18, 0x20, 136},
                               {0x41, 0x00, 8},    {0x18, 0x00, 8}};
const WksWinDate k_times[4] = {
    {0x01, 0x20, 64}, {0x08, 0x20, 64}, {0x01, 0x01, 512}, {0x88, 0x00, 512}};
const BYTE k_clock_third[4] = {10, 12, 2, 4};

} // namespace

SHORT wks_column_formats(WKSSTATE* st) {
    // The first word 0x5456 from the start of the file begins the series of format records.
    DWORD at = 0;
    wks_seek(st, 0);
    for (;;) {
        WORD w = vw_get16(st->r);
        if (vw_ended(st->r)) return VWERR_BADFORMAT;
        if (w == WKR_WINFORMAT) break;
        at += 2;
    }
    WORD n = vw_get16(st->r);
    if (vw_ended(st->r)) return VWERR_BADFORMAT;
    const DWORD step = (DWORD)n + 4;
    DWORD series = at, count = 0;
    // Records of the series' size up to the first style record.
    for (;;) {
        wks_seek(st, at);
        WORD type = vw_get16(st->r);
        if (vw_ended(st->r) || type == WKR_END) return VWERR_BADFORMAT;
        if (type == WKR_WINSTYLE) break;
        ++count;
        at += step;
    }
    // The style records that follow one another, one entry each.
    DWORD styles = at, style_count = 0;
    wks_seek(st, at);
    for (;;) {
        WKSREC h = wks_header(st);
        if (h.type != WKR_WINSTYLE || style_count == WKS_STYLESMAX) break;
        ++style_count;
        wks_skip(st);
    }
    if (style_count == 0) return VWERR_BADFORMAT;
    BOOL made = FALSE;
    LPVOID p = nullptr;
    if (VWGLOBALALLOCLOCK(style_count * sizeof(WKSCOLFORMAT), &st->formats_handle, &p, &made) !=
        0) {
        st->formats_handle = 0;
        return VWERR_NOMEMORY;
    }
    st->formats = (WKSCOLFORMAT*)p;
    st->format_count = style_count;
    wks_seek(st, styles);
    for (DWORD i = 0; i < style_count; ++i) {
        wks_header(st);
        WORD w = wks_word(st);
        wks_word(st);
        SHORT k = (SHORT)wks_word(st);
        wks_skip(st);
        DWORD next = wks_tell(st);
        WKSCOLFORMAT* e = &st->formats[i];
        e->type = (BYTE)(w & 0x1F);
        e->kind = (BYTE)((w >> 5) & 0xF);
        e->align = wks_style_align(w);
        // A style naming a record outside the series has no format byte.
        e->format = 0xFF;
        if (k >= 0 && (DWORD)k < count) {
            wks_seek(st, series + (DWORD)k * step + 4);
            int b = VWIOGETC(st->r);
            if (b >= 0) e->format = (BYTE)b;
        }
        wks_seek(st, next);
    }
    return VWERR_OK;
}

bool wks_win_align(const WKSSTATE* st, WORD style, WORD* align) {
    if (!st->formats || style >= st->format_count) return false;
    switch (st->formats[style].align) {
    case 2: *align = SOCALIGN_CENTER; break;
    case 1: *align = SOCALIGN_RIGHT; break;
    case 3: *align = SOCALIGN_FILL; break;
    default: *align = SOCALIGN_LEFT; break;
    }
    return true;
}

bool wks_win_format(const WKSSTATE* st, WORD style, SODATACELL* c) {
    if (!st->formats || style >= st->format_count) return false;
    const WKSCOLFORMAT& e = st->formats[style];
    // The scale flag of a number cell stays beside what the format gives.
    DWORD scale = c->dwFlags & SOFMT_SCALE100;
    c->wDisplay = SODISP_GENERAL;
    c->dwFlags = scale;
    c->wPrecision = 0;
    WORD k = e.kind;
    switch (e.type) {
    case 0:
        c->wDisplay = SODISP_FIXED;
        c->wPrecision = k;
        break;
    case 1:
        c->wDisplay = SODISP_SCIENTIFIC;
        c->wPrecision = k;
        break;
    case 2:
        c->wDisplay = SODISP_CURRENCY;
        c->dwFlags |= SOFMT_PARENS | SOFMT_THOUSANDS;
        c->wPrecision = k;
        break;
    case 3:
        c->wDisplay = SODISP_PERCENT;
        c->wPrecision = k;
        break;
    case 4:
        c->wDisplay = SODISP_FIXED;
        c->dwFlags |= SOFMT_PARENS | SOFMT_THOUSANDS;
        c->wPrecision = k;
        break;
    case 5:
        if (k == 0) {
            if (scale) {
                c->wDisplay = SODISP_FIXED;
                c->wPrecision = 2;
            }
        } else if (k == 1) {
            c->wDisplay = SODISP_BOOL;
        } else if (k <= 5) {
            c->wDisplay = SODISP_TIME;
            c->dwFlags |= (DWORD)k_clock_third[k - 2] << 16;
            c->wPrecision = 4096;
        }
        break;
    case 6:
    case 7: {
        // Dates (type 6) and times of day (type 7), both shown by date flags.
        const WksWinDate* d =
            e.type == 6 ? (k < 8 ? &k_dates[k] : nullptr) : (k < 4 ? &k_times[k] : nullptr);
        if (d) {
            c->wDisplay = SODISP_DATE;
            c->dwFlags |= (DWORD)d->second << 8 | (DWORD)d->third << 16;
            c->wPrecision = d->sub;
        }
        break;
    }
    case 13:
        c->wDisplay = SODISP_CURRENCY;
        c->dwFlags |= 4;
        c->wPrecision = k;
        break;
    case 14:
        c->wDisplay = SODISP_FIXED;
        c->dwFlags |= 12;
        c->wPrecision = k;
        break;
    default: break; // 10, 11, 12 and the others: general
    }
    return true;
}
