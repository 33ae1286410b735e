// File-type ids: the 16-bit numbers by which the whole viewer names a format. Identification
// answers them, the filter-access library chooses a filter by them, every filter lists the ids it
// reads, and string n of the localization table is the display name of id n.
#pragma once

#include <w16/types.h>

typedef WORD FITYPEID;

// No id: an out-parameter is cleared to this before a file is opened.
#define FIT_NONE 0

// Families by number range. Each family constant is the first id of its range, so FIT_UNKNOWN,
// FIT_VIEWAS and FIT_INTERNAL are ids as well as families.
#define FIT_WP 1000
// The named word-processor ids end at 1101; the range reaches 1105 because identification also
// answers the unnamed word-processor ids 1102 and 1105.
#define FIT_WP_LAST 1105
#define FIT_DB 1200
#define FIT_DB_LAST 1221
#define FIT_SS 1400
#define FIT_SS_LAST 1432
#define FIT_GRAPHIC 1500
#define FIT_GRAPHIC_LAST 1547
#define FIT_OTHER 1650
#define FIT_OTHER_LAST 1652
#define FIT_MEDIA 1700
#define FIT_MEDIA_LAST 1701
#define FIT_EXEARC 1800
#define FIT_EXEARC_LAST 1805
#define FIT_UNKNOWN 1999
#define FIT_VIEWAS 4000
#define FIT_VIEWAS_LAST 4008
#define FIT_INTERNAL 5000
#define FIT_INTERNAL_LAST 5006

// Forced views of a file of unknown format; a caller passes them, identification never answers
// them.
#define FIT_VIEWAS_ASCII 4000
#define FIT_VIEWAS_HEX 4001
#define FIT_VIEWAS_ANSI 4002
#define FIT_VIEWAS_UNICODE 4003
#define FIT_VIEWAS_ASCII8 4004
#define FIT_VIEWAS_ANSI8 4005
#define FIT_VIEWAS_MAC 4007
#define FIT_VIEWAS_MAC8 4008

// The enumeration cursor of _FIGETFIRSTID and the id _FIGETNEXTID answers at its end.
#define FIT_ENUMSTART 999
#define FIT_ENUMEND 9999

// Family of an id (one of the family constants above), or FIT_NONE outside every range.
inline FITYPEID FIFAMILYOF(FITYPEID id) {
    if (id >= FIT_WP && id <= FIT_WP_LAST) return FIT_WP;
    if (id >= FIT_DB && id <= FIT_DB_LAST) return FIT_DB;
    if (id >= FIT_SS && id <= FIT_SS_LAST) return FIT_SS;
    if (id >= FIT_GRAPHIC && id <= FIT_GRAPHIC_LAST) return FIT_GRAPHIC;
    if (id >= FIT_OTHER && id <= FIT_OTHER_LAST) return FIT_OTHER;
    if (id >= FIT_MEDIA && id <= FIT_MEDIA_LAST) return FIT_MEDIA;
    if (id >= FIT_EXEARC && id <= FIT_EXEARC_LAST) return FIT_EXEARC;
    if (id == FIT_UNKNOWN) return FIT_UNKNOWN;
    if (id >= FIT_VIEWAS && id <= FIT_VIEWAS_LAST) return FIT_VIEWAS;
    if (id >= FIT_INTERNAL && id <= FIT_INTERNAL_LAST) return FIT_INTERNAL;
    return FIT_NONE;
}
