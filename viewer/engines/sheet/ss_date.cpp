// Dates and times of cells and fields: the day number of a value through the section's date
// base, the calendar date by Julian day numbers, the time of day, and the text built from the
// date flags, part flags and order word with the number settings and the names of days and
// months.
#include <cmath>
#include "ss_private.h"

namespace {

// The parts of a date or time, in the order they take their slots.
enum { SSP_WEEKDAY, SSP_MONTH, SSP_DAY, SSP_YEAR, SSP_TIME, SSP_COUNT };
const unsigned k_part_shift[SSP_COUNT] = {SOORDER_WEEKDAY, SOORDER_MONTH, SOORDER_DAY, SOORDER_YEAR,
                                          SOORDER_TIME};

// The largest magnitude of a day number that is a date.
constexpr double k_date_limit = 4026531840.0;

// An order word rebuilt from the settings' date order, keeping only which parts are shown: the
// weekday first, then month, day and year in the settings' order, then the time.
WORD ss_intl_order(WORD order, WORD intl_order) {
    static const int k_orders[3][3] = {{SSP_MONTH, SSP_DAY, SSP_YEAR},
                                       {SSP_DAY, SSP_MONTH, SSP_YEAR},
                                       {SSP_YEAR, SSP_MONTH, SSP_DAY}};
    const int* o = k_orders[intl_order < 3 ? intl_order : 0];
    WORD out = 0;
    unsigned slot = 1;
    auto take = [&](int part) {
        if (so_order_slot(order, k_part_shift[part])) out |= (WORD)(slot++ << k_part_shift[part]);
    };
    take(SSP_WEEKDAY);
    for (int i = 0; i < 3; ++i) take(o[i]);
    take(SSP_TIME);
    return out;
}

// A name of the names options: entry i of 16 bytes.
void ss_name(const BYTE* names, int i, char* out) {
    wsprintf(out, "%.15s", (const char*)names + 16 * i);
}

// The time text of a time form, or none.
void ss_time_text(LPDESSBLOCK b, WORD form, long h, long m, long s, char* out) {
    char sep = b->st.intl[3] ? (char)b->st.intl[3] : ':';
    char ampm[9];
    wsprintf(ampm, "%.8s", (const char*)b->st.intl + (h < 12 ? 12 : 20));
    long h12 = (h + 11) % 12 + 1;
    out[0] = 0;
    switch (form) {
    case SOTIME_HM: wsprintf(out, "%li%c%.2li", h, sep, m); break;
    case SOTIME_HMS: wsprintf(out, "%li%c%2.2li%c%2.2li", h, sep, m, sep, s); break;
    case SOTIME_HM12: wsprintf(out, "%li%c%.2li %s", h12, sep, m, ampm); break;
    case SOTIME_HMS12: wsprintf(out, "%li%c%2.2li%c%2.2li %s", h12, sep, m, sep, s, ampm); break;
    case SOTIME_HMUNITS: wsprintf(out, "%lih%.2lim", h, m); break;
    case SOTIME_HMSUNITS: wsprintf(out, "%lih%2.2lim%2.2lis", h, m, s); break;
    default: break;
    }
}

} // namespace

// The calendar date of a Julian day number (ACM Algorithm 199); day, month and year 0 for 0.
void ss_julian_date(LONG julian, LONG* day, LONG* month, LONG* year) {
    if (julian == 0) {
        *day = *month = *year = 0;
        return;
    }
    long long j = (long long)julian - 1721119;
    long long y = (4 * j - 1) / 146097;
    j = 4 * j - 1 - 146097 * y;
    long long d = j / 4;
    j = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * j;
    d = (d + 4) / 4;
    long long m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    d = (d + 5) / 5;
    y = 100 * y + j;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        ++y;
    }
    *day = (LONG)d;
    *month = (LONG)m;
    *year = (LONG)y;
}

// The text of a date (display 6), a time (7) or both (5): invalid dates and times show their
// localized strings. Answers the length.
WORD ss_format_date(LPDESSBLOCK b, double value, WORD display, WORD flags, WORD parts, WORD order,
                    char* out) {
    DESSSTATE* st = &b->st;
    out[0] = 0;
    BYTE dflags = (BYTE)(flags >> SOFMT_DATESHIFT);
    if (!(st->units & 2)) parts &= (WORD)~SOPART_12HOUR;
    char text[SSP_COUNT][48] = {};
    bool has_date = display != SODISP_TIME, has_time = display != SODISP_DATE;
    if (!std::isfinite(value)) return ss_local_string(SSSTR_INVALIDDATE, out, 80);
    if (has_date) {
        double v = value + st->date_base;
        if (v > k_date_limit || v < -k_date_limit)
            return ss_local_string(SSSTR_INVALIDDATE, out, 80);
        long long jd = (long long)trunc(v);
        if ((st->date_flag & SODATEF_LEAP1900) && jd > 2415079) --jd;
        LONG d = 0, m = 0, y = 0;
        if (jd >= 1721424) ss_julian_date((LONG)jd, &d, &m, &y);
        if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31)
            return ss_local_string(SSSTR_INVALIDDATE, out, 80);
        int weekday = (int)(jd % 7);
        if (parts & SOPART_LONGDAY)
            ss_name(st->day_names, weekday, text[SSP_WEEKDAY]);
        else if (parts & SOPART_SHORTDAY)
            ss_name(st->day_names, 7 + weekday, text[SSP_WEEKDAY]);
        if (dflags & SODATE_LONGMONTH)
            ss_name(st->month_names, (int)m - 1, text[SSP_MONTH]);
        else if (dflags & SODATE_SHORTMONTH)
            ss_name(st->month_names, 13 + (int)m - 1, text[SSP_MONTH]);
        else if (dflags & SODATE_INTL)
            wsprintf(text[SSP_MONTH], "%li", (long)m);
        if (parts & SOPART_DAY) wsprintf(text[SSP_DAY], "%li", (long)d);
        if ((dflags & SODATE_FULLYEAR) || y < 1900 || y > 1999)
            wsprintf(text[SSP_YEAR], "%4.4li", (long)y);
        else if (parts & SOPART_YEAR2)
            wsprintf(text[SSP_YEAR], "%2.2li", (long)(y % 100));
    }
    if (has_time) {
        double base = display == SODISP_DATETIME ? value + st->date_base : value;
        double frac = base - trunc(base);
        long long secs;
        if (display == SODISP_TIME && frac == 0) {
            secs = fabs(value) < 1e12 ? (long long)value : -1;
        } else {
            long long tenths = (long long)trunc(frac * 864000);
            secs = tenths / 10 + (tenths % 10 >= 5 ? 1 : 0);
        }
        long long h = secs / 3600, mi = secs % 3600 / 60, s = secs % 60;
        if (h < 0 || h > 24 || mi < 0 || mi > 60 || s < 0 || s > 60)
            return ss_local_string(SSSTR_INVALIDTIME, out, 80);
        ss_time_text(b, parts & SOPART_TIMEMASK, (long)h, (long)mi, (long)s, text[SSP_TIME]);
    }
    if (dflags & SODATE_INTL) order = ss_intl_order(order, kv_get16(st->intl + 30));
    char sep = 0;
    if (dflags & SODATE_INTL)
        sep = st->intl[2] ? (char)st->intl[2] : '/';
    else if (dflags & SODATE_SLASH)
        sep = '/';
    else if (dflags & SODATE_DASH)
        sep = '-';
    else if (dflags & SODATE_DOT)
        sep = '.';
    else if (dflags & SODATE_SPACE)
        sep = ' ';
    int slot_part[SOORDER_SLOTS + 2];
    for (int& p : slot_part) p = -1;
    for (int p = 0; p < SSP_COUNT; ++p) {
        unsigned slot = so_order_slot(order, k_part_shift[p]);
        if (slot >= 1 && slot <= SOORDER_SLOTS) slot_part[slot] = p;
    }
    auto dmy = [](int p) { return p == SSP_DAY || p == SSP_MONTH || p == SSP_YEAR; };
    size_t n = 0;
    for (unsigned slot = 1; slot <= SOORDER_SLOTS; ++slot) {
        int p = slot_part[slot];
        if (p < 0 || !text[p][0]) continue;
        size_t len = strlen(text[p]);
        if (n + len + 2 >= SS_TEXTMAX) break;
        memcpy(out + n, text[p], len);
        n += len;
        if (dmy(p) && dmy(slot_part[slot + 1])) {
            if (sep) out[n++] = sep;
        } else {
            out[n++] = ' ';
        }
        out[n] = 0;
    }
    return (WORD)n;
}
