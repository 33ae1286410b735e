// The cell and field family of stream-output records: what a spreadsheet or database filter sends
// into a cell or database section and the chunker and the sheet engine read back. The codes by
// name (storage and display kinds, format, date and time flags, alignments, attributes), the
// records each with its layout, and the limits every reader holds values to.
#pragma once

#include <cstddef>
#include <kvbytes.h>

// ---- codes ----

// Storage kinds of a data cell or a field: how its value lies in the record.
#define SOSTORE_LONG 0       // signed 32-bit integer
#define SOSTORE_ULONG 1      // unsigned 32-bit integer (booleans as 0 or 1)
#define SOSTORE_FLOAT 2      // IEEE single precision
#define SOSTORE_FLOATBE 3    // the same, bytes high first
#define SOSTORE_DOUBLE 4     // IEEE double precision
#define SOSTORE_DOUBLEBE 5   // the same, bytes high first
#define SOSTORE_EXTENDED 6   // 80-bit extended precision, ten bytes
#define SOSTORE_EXTENDEDBE 7 // the same, bytes high first
#define SOSTORE_PACKED 8     // packed decimal, eight bytes
#define SOSTORE_EMPTY 9      // no value
#define SOSTORE_ERROR 10     // an error value
#define SOSTORE_TEXT 11      // fixed-length text of a field
#define SOSTORE_VARTEXT 12   // variable-length text of a field
#define SOSTORE_COUNT 13     // kinds lie below it

// Display kinds of a data cell or a field.
#define SODISP_GENERAL 0
#define SODISP_CURRENCY 1
#define SODISP_PERCENT 2
#define SODISP_SCIENTIFIC 3
#define SODISP_FIXED 4
#define SODISP_DATETIME 5
#define SODISP_DATE 6
#define SODISP_TIME 7
#define SODISP_BOOL 8 // true or false

// The flags dword of a data cell or a field: format flags in its low word, part flags in its high
// word.
#define SOFLAGS(format, parts) ((DWORD)(WORD)(format) | (DWORD)(WORD)(parts) << 16)

// Format flags: the low word of a data cell's flags dword. The low byte says how numbers look,
// the high byte how dates look (SODATE_).
#define SOFMT_PARENS 0x01    // negative numbers in parentheses
#define SOFMT_RED 0x02       // negative numbers in red
#define SOFMT_PARENSRED 0x04 // both
#define SOFMT_THOUSANDS 0x08 // thousands separators
#define SOFMT_SCALEMASK 0xF0 // the scale index: the value is multiplied by its factor
#define SOFMT_SCALE100 0x10  // the value is 100 times too large
#define SOFMT_DATESHIFT 8    // the date flags lie in the high byte
// The factor of a scale index (format flags & SOFMT_SCALEMASK).
inline double so_scale_factor(unsigned flags) {
    switch (flags & SOFMT_SCALEMASK) {
    case 0x10: return 0.01;
    case 0x20: return 5000;
    case 0x30: return 500;
    case 0x40: return 0.05;
    case 0x50: return 0.005;
    case 0x60: return 0.0005;
    case 0x70: return 0.00005;
    case 0x80: return 0.0625;
    case 0x90: return 0.015625;
    case 0xA0: return 0.0001;
    default: return 1;
    }
}

// Date flags: the high byte of the format flags.
#define SODATE_SLASH 0x01      // separator "/"
#define SODATE_DASH 0x02       // separator "-"
#define SODATE_DOT 0x04        // separator "."
#define SODATE_SPACE 0x08      // separator " "
#define SODATE_LONGMONTH 0x10  // the month as its long name
#define SODATE_SHORTMONTH 0x20 // the month as its short name
#define SODATE_INTL 0x40       // the month as a number, separator and order of the short date
#define SODATE_FULLYEAR 0x80   // the year always with four digits

// Part flags: the high word of a data cell's flags dword, what of a date or time is shown.
#define SOPART_YEAR2 0x01    // a year of 1900-1999 with two digits
#define SOPART_TIMEMASK 0x1E // the time form
#define SOPART_12HOUR 0x08   // the bit that turns the 24-hour forms into 12-hour ones
#define SOPART_DAY 0x20      // the day of the month
#define SOPART_LONGDAY 0x40  // the weekday as its long name
#define SOPART_SHORTDAY 0x80 // the weekday as its short name
// Time forms (part flags & SOPART_TIMEMASK).
#define SOTIME_HM 2        // hours and minutes
#define SOTIME_HMS 4       // hours, minutes and seconds
#define SOTIME_HM12 10     // hours and minutes on the 12-hour clock, with the morning string
#define SOTIME_HMS12 12    // hours, minutes and seconds on the 12-hour clock
#define SOTIME_HMUNITS 18  // "1h05m"
#define SOTIME_HMSUNITS 20 // "1h05m07s"

// The order word of a date or time (a data cell's precision): five 3-bit slot numbers 1 to 5,
// 0 = not shown.
#define SOORDER_WEEKDAY 0
#define SOORDER_MONTH 3
#define SOORDER_DAY 6
#define SOORDER_YEAR 9
#define SOORDER_TIME 12
#define SOORDER_SLOTS 5
constexpr WORD so_order(unsigned weekday, unsigned month, unsigned day, unsigned year,
                        unsigned time) {
    return (WORD)(weekday << SOORDER_WEEKDAY | month << SOORDER_MONTH | day << SOORDER_DAY |
                  year << SOORDER_YEAR | time << SOORDER_TIME);
}
// The slot of a part in an order word.
constexpr unsigned so_order_slot(WORD order, unsigned part) {
    return (order >> part) & 7;
}

// Alignments of a cell or a field.
#define SOCALIGN_LEFT 0
#define SOCALIGN_RIGHT 1
#define SOCALIGN_CENTER 2
#define SOCALIGN_FILL 3 // the text repeated across the cell

// Attribute bits of a cell.
#define SOCATTR_BOLD 1
#define SOCATTR_ITALIC 2
#define SOCATTR_UNDERLINE 4
#define SOCATTR_STRIKEOUT 8

// Date bases of _SOSETDATEBASE: the Julian day number of day 0, and the flag word.
#define SODATEBASE_1900 2415020  // with SODATEF_LEAP1900: Excel's and 1-2-3's 1900 system
#define SODATEBASE_1904 2416482  // with SODATEF_LEAP1900: the 1904 system
#define SODATEBASE_1899 2415019  // day 0 = 30 December 1899
#define SODATEBASE_YEAR1 1721425 // day 1 = 1 January of the year 1
#define SODATEF_LEAP1900 1       // the count holds a 29 February 1900

// Bit of a layout record's options: the cells run down the columns.
#define SOLAYOUT_COLUMNMAJOR 1

// ---- records ----
#pragma pack(push, 1)

// Data-cell record of _SOPUTDATACELL, copied whole into a cell chunk:
//   offset size meaning
//   0      2    size of the record (SODATACELL_SIZE)
//   2      2    storage kind (SOSTORE_)
//   4      2    display kind (SODISP_)
//   6      2    format flags (SOFMT_, the high byte SODATE_)
//   8      2    part flags (SOPART_)
//   10     2    decimal places; for dates and times the order word
//   12     2    alignment (SOCALIGN_)
//   14     2    attribute bits (SOCATTR_)
//   16     8    the value in its storage kind (integers in the first four bytes)
//   24     2    0 (the last two bytes of an extended value, which takes ten from 16)
typedef struct tagSODATACELL {
    WORD wSize;
    WORD wStorage;
    WORD wDisplay;
    DWORD dwFlags; // format flags in the low word, part flags in the high word
    WORD wPrecision;
    WORD wAlign;
    WORD wAttr;
    BYTE value[10];
} SODATACELL;
#define SODC_SIZE 0
#define SODC_STORAGE 2
#define SODC_DISPLAY 4
#define SODC_FLAGS 6
#define SODC_PARTS 8
#define SODC_PRECISION 10
#define SODC_ALIGN 12
#define SODC_ATTR 14
#define SODC_VALUE 16
#define SODC_VALUESIZE 10
#define SODATACELL_SIZE 26
static_assert(sizeof(SODATACELL) == SODATACELL_SIZE, "the data-cell record is 26 bytes");
static_assert(offsetof(SODATACELL, wStorage) == SODC_STORAGE &&
                  offsetof(SODATACELL, dwFlags) == SODC_FLAGS &&
                  offsetof(SODATACELL, wPrecision) == SODC_PRECISION &&
                  offsetof(SODATACELL, wAttr) == SODC_ATTR &&
                  offsetof(SODATACELL, value) == SODC_VALUE,
              "the data-cell record keeps its offsets");

// Text attributes of _SOPUTTEXTCELL:
//   offset size meaning
//   0      2    size (SOTEXTATTR_SIZE)
//   2      2    alignment (SOCALIGN_)
//   4      2    attribute bits (SOCATTR_)
typedef struct tagSOTEXTATTR {
    WORD wSize;
    WORD wAlign;
    WORD wAttr;
} SOTEXTATTR;
#define SOTEXTATTR_SIZE 6
static_assert(sizeof(SOTEXTATTR) == SOTEXTATTR_SIZE, "the text attributes are 6 bytes");

// Column record of _SOPUTCOLUMNINFO:
//   offset size meaning
//   0      2    size (SOCOLUMN_SIZE)
//   2      4    width in characters
//   6      40   zero-terminated name
typedef struct tagSOCOLUMNREC {
    WORD wSize;
    DWORD dwWidth;
    char szName[40];
} SOCOLUMNREC;
#define SOCOL_WIDTH 2
#define SOCOL_NAME 6
#define SOCOLUMN_SIZE 46
static_assert(sizeof(SOCOLUMNREC) == SOCOLUMN_SIZE, "the column record is 46 bytes");
static_assert(offsetof(SOCOLUMNREC, szName) == SOCOL_NAME, "the column name lies at 6");

// Field record of _SOPUTFIELDINFO, copied whole into the section's field table:
//   offset size meaning
//   0      2    size (SOFIELD_SIZE)
//   2      4    display width in characters
//   6      40   zero-terminated name
//   46     2    storage kind (SOSTORE_)
//   48     2    display kind (SODISP_)
//   50     2    format flags (SOFMT_, SODATE_)
//   52     2    part flags (SOPART_)
//   54     2    decimal places or order word; for storage kind 11 the text length in bytes
//   56     2    alignment (SOCALIGN_)
typedef struct tagSOFIELDREC {
    WORD wSize;
    DWORD dwWidth;
    char szName[40];
    WORD wStorage;
    WORD wDisplay;
    DWORD dwFlags; // format flags in the low word, part flags in the high word
    WORD wPrecision;
    WORD wAlign;
} SOFIELDREC;
#define SOFLD_WIDTH 2
#define SOFLD_NAME 6
#define SOFLD_STORAGE 46
#define SOFLD_DISPLAY 48
#define SOFLD_FLAGS 50
#define SOFLD_PARTS 52
#define SOFLD_PRECISION 54
#define SOFLD_ALIGN 56
#define SOFIELD_SIZE 58
static_assert(sizeof(SOFIELDREC) == SOFIELD_SIZE, "the field record is 58 bytes");
static_assert(offsetof(SOFIELDREC, wStorage) == SOFLD_STORAGE &&
                  offsetof(SOFIELDREC, wPrecision) == SOFLD_PRECISION &&
                  offsetof(SOFIELDREC, wAlign) == SOFLD_ALIGN,
              "the field record keeps its offsets");

// Layout record of _SOCELLLAYOUTINFO:
//   offset size meaning
//   0      2    size (SOLAYOUT_SIZE)
//   2      2    0
//   4      2    the filter's first word
//   6      2    the filter's second word
//   8      4    cells per column when they run column-major
//   12     2    options (SOLAYOUT_)
typedef struct tagSOLAYOUTREC {
    WORD wSize;
    WORD wZero;
    WORD wWord4;
    WORD wWord6;
    DWORD dwCount;
    WORD wOptions;
} SOLAYOUTREC;
#define SOLAYOUT_WORD4 4
#define SOLAYOUT_WORD6 6
#define SOLAYOUT_COUNT 8
#define SOLAYOUT_OPTIONS 12
#define SOLAYOUT_SIZE 14
static_assert(sizeof(SOLAYOUTREC) == SOLAYOUT_SIZE, "the layout record is 14 bytes");

// The answer of _SOGETINFO kind SOINFO_COLUMNS (vwfilter.h): the first and last column every row
// of the chunk must cover.
typedef struct tagSOCOLRANGE {
    WORD wFirst;
    WORD wLast;
} SOCOLRANGE;
static_assert(sizeof(SOCOLRANGE) == 4, "the column range is two words");

// The record of _SOGETINFO kind SOINFO_EMPTYCELLS (vwfilter.h). The filter gives the empty cells
// that follow from its walk's position on, the one at the position among them, and its save data
// as it stands before that one; the chunk takes the first dwTaken of them as complete empty cells,
// each with its cell break but without the filter's state captured. It takes fewer than the run
// and fewer than the chunk still holds, and on rebuilding stops before the chunk's last cell, so
// the cell after them still fits and goes as a data cell and a break of its own: the filter moves
// its walk past the cells taken and gives that one so. A host that takes runs answers 0 also for
// a run of no cells, so a filter can ask once before it looks for stretches.
typedef struct tagSOEMPTYRUN {
    DWORD dwCells; // in: empty cells from the walk's position on
    DWORD dwTaken; // out: how many the chunk took, 0 for none
} SOEMPTYRUN;
static_assert(sizeof(SOEMPTYRUN) == 8, "the empty run is two dwords");

#pragma pack(pop)

// ---- limits ----

// Columns a sheet of the spreadsheet formats read here holds at the most (A to IV): a file that
// claims more is held to them.
#define SO_SHEETCOLUMNS 256

// Characters a column or field name keeps, and a section name.
#define SO_NAMEMAX 39
// Bytes a fixed-length text field holds at most (the length is a word of the field record).
#define SO_FIELDTEXTMAX 0xFFFF
