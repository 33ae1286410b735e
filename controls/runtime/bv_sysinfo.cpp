// System information: the type of a drive (diskettes and CD-ROM drives told apart through DOS),
// its volume label, the current directory of a drive as a host string, and the calendar: a date
// record normalised with its weekday and day of the year, and the days of a month.
#include <cstring>
#include <w16/dos.h>
#include <w16/keyboard.h>
#include "bv_private.h"

namespace {

// The library's DOS error: 0100h plus the DOS error code of the last call that failed.
WORD g_dos_error = 0;
// The search record of the label look-up, shared by every caller.
DOSFINDDATA g_find;
char g_path[4 + 300];

// Device types of the generic IOCTL that are diskette drives.
bool diskette_type(BYTE type) {
    return type <= 4 || type == 7 || type == 8;
}

bool leap(int year) {
    int y = year - 2000;
    return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
}

// The days of month m (0-11) of the year; any other month number has 31.
int month_days(int m, int year) {
    if (m == 1) return leap(year) ? 29 : 28;
    return m == 3 || m == 5 || m == 8 || m == 10 ? 30 : 31;
}

int year_days(int year) {
    return leap(year) ? 366 : 365;
}

int day_of_year(int m, int d, int year) {
    int n = d - 1;
    for (int i = 0; i < m; ++i) n += month_days(i, year);
    return n;
}

// Steps the year; false when it would pass 32767 upwards or -32766 downwards.
bool step_year(int* year, int by) {
    int y = *year + by;
    if (y > 32767 || y < -32766) return false;
    *year = y;
    return true;
}

} // namespace

// The drive type code of drive (0 = A:) from Windows' drive type, DOS's device parameters and
// the CD-ROM extension.
BVEXPORT WORD BVGETDRIVETYPE(WORD drive) {
    BYTE block[32];
    memset(block, 0, sizeof block);
    switch (GetDriveType((int)drive)) {
    case DRIVE_REMOVABLE:
        if (DosGetDeviceParams(drive + 1, block, sizeof block) != 0 || !diskette_type(block[1]))
            return BVDRIVE_REMOVABLE;
        return BVDRIVE_DISKETTE;
    case DRIVE_FIXED:
        if (DosGetDeviceParams(drive + 1, block, sizeof block) == 0 && block[1] == 5)
            return BVDRIVE_HARDDISK;
        return BVDRIVE_OTHERFIXED;
    case DRIVE_REMOTE: {
        WORD bx = 0;
        WORD ax = DosCdromDriveCheck((int)drive, &bx);
        return bx == 0xADAD && ax ? BVDRIVE_CDROM : BVDRIVE_NETWORK;
    }
    default: return BVDRIVE_UNKNOWN;
    }
}

// The volume label of drive (1 = A:) into the buffer, converted to the ANSI set; "" when the
// drive has none or cannot be read. Answers the buffer.
BVEXPORT LPSTR BVGETLABEL(WORD drive, LPSTR buffer) {
    if (!buffer) return buffer;
    char pattern[] = "A:\\*.*";
    pattern[0] = (char)(64 + (drive & 0x1F));
    if (DosFindFirst(pattern, DOSATTR_VOLUME, &g_find) != 0) {
        buffer[0] = 0;
        return buffer;
    }
    OemToAnsi(g_find.name, g_find.name);
    lstrcpy(buffer, g_find.name);
    return buffer;
}

// The current directory of drive (1 = A:, 0 the current drive) ending in a backslash, into the
// buffer (at most 300 characters) through a host string; "" on a DOS error, critical errors
// failed rather than asked. Answers the result of freeing the host string.
BVEXPORT WORD BVCURRENTPATHC(LPSTR buffer, WORD drive) {
    g_dos_error = 0;
    UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    int d = drive & 0x1F;
    if (d == 0) d = DosGetDrive() + 1;
    int len = 0;
    int err = DosGetCurDir(d, g_path, sizeof g_path - 1);
    if (err) {
        g_dos_error = (WORD)(0x100 + err);
        g_path[0] = 0;
    } else {
        len = lstrlen(g_path);
        if (len > 3 || g_path[len - 1] != '\\') {
            g_path[len++] = '\\';
            g_path[len] = 0;
        }
    }
    SetErrorMode(old_mode);
    auto make = bv_service<BVHSMAKESTRPROC>(BVHS_CREATESTR);
    auto text = bv_service<BVHSSTRTEXTPROC>(BVHS_STRTEXT);
    auto length = bv_service<BVHSSTRLENPROC>(BVHS_STRLEN);
    auto release = bv_service<BVHSFREESTRPROC>(BVHS_FREESTR);
    HLSTR s = make ? make(g_path, (WORD)len) : 0;
    WORD n = s && length ? length(s) : 0;
    const char* chars = s && text ? text(s) : nullptr;
    if (!chars) n = 0;
    if (n > 300) n = 300;
    if (buffer) {
        if (n) memcpy(buffer, chars, n);
        buffer[n] = 0;
    }
    return s && release ? release(s) : 1;
}

// Brings day, month and year into range (month 0-11, day 1 to its month's days) and computes
// the day of the year and the weekday (0 Sunday, counted from Saturday 1 January 1994). Answers
// 1, or -1 when the year runs out of range (the record then holds what was normalised so far).
BVEXPORT SHORT BV_MKTIME(BVTM* t) {
    if (!t) return -1;
    int m = t->mon, d = t->mday, y = t->year;
    auto store = [&]() {
        t->mon = (SHORT)m;
        t->mday = (SHORT)d;
        t->year = (SHORT)y;
    };
    auto overflow = [&]() -> SHORT {
        store();
        return -1;
    };
    while (m > 11) {
        if (!step_year(&y, 1)) return overflow();
        m -= 12;
    }
    while (m < 0) {
        if (!step_year(&y, -1)) return overflow();
        m += 12;
    }
    if (d > 0) {
        while (d > month_days(m, y)) {
            d -= month_days(m, y);
            if (++m > 11) {
                m = 0;
                if (!step_year(&y, 1)) return overflow();
            }
        }
    } else {
        while (d < 1) {
            if (--m < 0) {
                m = 11;
                if (!step_year(&y, -1)) return overflow();
            }
            d += month_days(m, y);
        }
    }
    store();
    int yday = day_of_year(m, d, y);
    t->yday = (SHORT)yday;
    // Days between the date and 1 January 1994, always counted forwards from the earlier one.
    long days;
    if (y == 1994) {
        days = yday;
    } else if (y > 1994) {
        days = year_days(1994);
        for (int i = 1995; i < y; ++i) days += year_days(i);
        days += yday;
    } else {
        days = year_days(y) - yday;
        for (int i = y + 1; i < 1994; ++i) days += year_days(i);
    }
    int w = y >= 1994 ? (int)(days % 7) : (int)((7 - days % 7) % 7);
    t->wday = (SHORT)((w + 6) % 7);
    return 1;
}

// The days of month (1 = January) of the year.
BVEXPORT WORD BVDAYSINMONTH(WORD month, WORD year) {
    return (WORD)month_days((SHORT)month - 1, (SHORT)year);
}
