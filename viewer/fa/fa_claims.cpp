// Which filter binds a file-type id that several filters beside the library claim: one rule, so
// that the answer never hangs on the order in which the directory lists the files. A filter the
// table of preferred claims names for the id wins; otherwise the later build (its build date and
// time, read as a date and a time); between builds of one moment, the file name first in order.
#include "fa_private.h"

namespace {

// Ids whose claim goes to one filter whatever the builds say.
struct FaPreferred {
    FITYPEID id;
    LPCSTR filter;
};
const FaPreferred k_preferred[] = {
    {1420, "KS89QPW2.DLL"},
    {1429, "KS89QPW2.DLL"},
};

// The number of a month's three-letter English name, 1 to 12; 0 for none.
DWORD fa_month(LPCSTR m) {
    static const char k_months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    for (DWORD i = 0; i < 12; ++i)
        if (m[0] == k_months[3 * i] && m[1] == k_months[3 * i + 1] && m[2] == k_months[3 * i + 2])
            return i + 1;
    return 0;
}

// The value of count digits at p (a blank stands for a leading zero); false when another
// character is there.
bool fa_digits(LPCSTR p, int count, DWORD* out) {
    DWORD v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] == ' ' && v == 0) continue;
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (DWORD)(p[i] - '0');
    }
    *out = v;
    return true;
}

// True when the filter is the one the table prefers for the id.
bool fa_preferred(FITYPEID id, LPCSTR filter) {
    for (const FaPreferred& p : k_preferred)
        if (p.id == id && lstrcmpi(p.filter, filter) == 0) return true;
    return false;
}

} // namespace

// A build stamp in the filters' own form, "Mmm dd yyyy" and "hh:mm:ss", as one number that
// orders builds (yyyymmddhhmmss); a date that cannot be read counts as the earliest, a time that
// cannot be read as midnight.
unsigned long long fa_stamp_of(LPCSTR date, LPCSTR time) {
    DWORD month = lstrlen(date) == 11 ? fa_month(date) : 0, day = 0, year = 0;
    if (!month || date[3] != ' ' || date[6] != ' ' || !fa_digits(date + 4, 2, &day) ||
        !fa_digits(date + 7, 4, &year))
        return 0;
    unsigned long long stamp = ((unsigned long long)year * 100 + month) * 100 + day;
    DWORD h = 0, m = 0, s = 0;
    bool timed = lstrlen(time) == 8 && time[2] == ':' && time[5] == ':' && fa_digits(time, 2, &h) &&
                 fa_digits(time + 3, 2, &m) && fa_digits(time + 6, 2, &s);
    return stamp * 1000000 + (timed ? (h * 100 + m) * 100 + s : 0);
}

bool fa_claim_wins(FITYPEID id, const FACLAIM& challenger, const FACLAIM& holder) {
    bool c = fa_preferred(id, challenger.name), h = fa_preferred(id, holder.name);
    if (c != h) return c;
    if (challenger.stamp != holder.stamp) return challenger.stamp > holder.stamp;
    return lstrcmpi(challenger.name, holder.name) < 0;
}
