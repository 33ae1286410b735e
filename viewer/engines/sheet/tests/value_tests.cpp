// Cell values, number formats, dates and times: the display text of numbers by display kind,
// flags and width, digit strings of 15 significant digits with the formatter's rounding, values
// of every storage kind (the big-endian ones read, not placeholders), true and false of the whole
// value, and dates and times through the date base, flags, part flags and order word.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include "ssdoc.h"
#include "w16test.h"

namespace {

// A display with the US number settings and English names, over a sheet of one column.
struct Formatter {
    // The sheet must be declared before the view, because the view's initialiser fills it and
    // takes its address.
    TestSheet sheet;
    SheetView view;
    Formatter() : view(init(&sheet), 320, 200) { view.open(); }
    // One empty cell is enough to open a view. number() never looks at the cell, and cell() puts
    // its own in its place.
    static TestSheet* init(TestSheet* s) {
        s->column("A", 10);
        s->cells = {ss_empty()};
        return s;
    }
    // Calls the number formatter directly, without going through a cell. The text is taken by the
    // returned length and not up to a zero byte. The colour is dropped here and has a test of its
    // own below.
    std::string number(double v, WORD display, WORD flags, WORD places, WORD width = 10) {
        char out[SS_TEXTMAX];
        COLORREF colour = 0;
        WORD n = ss_format_number(view.b, v, display, flags, places, width, out, &colour);
        return std::string(out, n);
    }
    // Shows a value the whole way, from the stored record to the displayed text. The order counts:
    // the sheet is rebuilt with the new cell first, then the display is closed and opened again so
    // that it reads the new content.
    std::string cell(const SsCell& c, WORD width = 10) {
        sheet.cells = {c};
        sheet.build();
        view.send(DEM_CLOSEDISPLAY);
        view.open();
        return view.text(0, 0, width);
    }
};

// places is the number of digits after the decimal point and width the room in characters. Both go
// to the formatter as they stand.
struct NumberCase {
    const char* name;
    double value;
    WORD display, flags, places, width;
    const char* want;
};

// General numbers are fitted to the width: a third gets eight decimals because "0.33333333" fills
// ten characters, and 123456789012 has twelve digits and turns to "1.23E+11". The scientific form
// is not cut further, so width 4 still gives the eight characters of "1.23E+03". As a double,
// 2.675 lies just below its decimal value. Rounding to 15 digits first makes it 2.675 again, which
// then gives 2.68 and not 2.67.
const NumberCase k_numbers[] = {
    {"general_1234_5", 1234.5, SODISP_GENERAL, 0, 0, 10, "1234.5"},
    {"general_third", 0.333333333, SODISP_GENERAL, 0, 0, 10, "0.33333333"},
    {"general_large_goes_scientific", 123456789012.0, SODISP_GENERAL, 0, 0, 10, "1.23E+11"},
    {"general_half", 0.5, SODISP_GENERAL, 0, 0, 10, "0.5"},
    {"general_tiny_goes_scientific", 0.0000001, SODISP_GENERAL, 0, 0, 10, "1.00E-07"},
    {"general_carry_out_trims", 99999.99999, SODISP_GENERAL, 0, 0, 10, "100000"},
    {"general_zero", 0, SODISP_GENERAL, 0, 0, 10, "0"},
    {"general_sum_of_tenths", 0.1 + 0.2, SODISP_GENERAL, 0, 0, 10, "0.3"},
    {"general_negative", -2.5, SODISP_GENERAL, 0, 0, 10, "-2.5"},
    {"fixed_parens_thousands", -1234.567, SODISP_FIXED, SOFMT_PARENS | SOFMT_THOUSANDS, 2, 10,
     "(1,234.57)"},
    {"fixed_no_places_rounds_up", 0.7, SODISP_FIXED, 0, 0, 10, "1"},
    {"fixed_no_places_rounds_down", 0.07, SODISP_FIXED, 0, 0, 10, "0"},
    {"fixed_2_675_rounds_to_2_68", 2.675, SODISP_FIXED, 0, 2, 10, "2.68"},
    {"fixed_1_005_rounds_to_1_01", 1.005, SODISP_FIXED, 0, 2, 10, "1.01"},
    {"fixed_small_carry_into_zeros", 0.0996, SODISP_FIXED, 0, 2, 10, "0.10"},
    {"fixed_small_carry_into_the_unit", 0.996, SODISP_FIXED, 0, 2, 10, "1.00"},
    {"fixed_small_rounds_into_last_place", 0.009, SODISP_FIXED, 0, 2, 10, "0.01"},
    {"fixed_millions_thousands", 1234567.0, SODISP_FIXED, SOFMT_THOUSANDS, 0, 10, "1,234,567"},
    {"currency", 3.5, SODISP_CURRENCY, 0, 2, 10, "$3.50"},
    {"currency_negative_red_parens", -5, SODISP_CURRENCY, SOFMT_PARENSRED, 2, 10, "($5.00)"},
    {"percent", 0.125, SODISP_PERCENT, 0, 1, 10, "12.5%"},
    {"scientific", 0.00042, SODISP_SCIENTIFIC, 0, 1, 10, "4.2E-04"},
    {"scientific_no_places", 98765, SODISP_SCIENTIFIC, 0, 0, 10, "1E+05"},
    {"general_narrow_width", 1234.5, SODISP_GENERAL, 0, 0, 4, "1.23E+03"},
    {"general_scientific_exponent_10", 1e10, SODISP_GENERAL, 0, 0, 10, "1.00E+10"},
    {"general_scientific_exponent_minus_20", -2.5e-20, SODISP_GENERAL, 0, 0, 10, "-2.50E-20"},
};

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, TextOfTheValue) {
    // One display serves all the cases, since number() takes everything it needs as arguments and
    // leaves the sheet alone.
    static Formatter f;
    const NumberCase& c = GetParam();
    EXPECT_EQ(f.number(c.value, c.display, c.flags, c.places, c.width), c.want)
        << "value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Sheet, NumberFormat, ::testing::ValuesIn(k_numbers),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(NumberFormat, NegativeRedTurnsTheColourRed) {
    Formatter f;
    char out[SS_TEXTMAX];
    // An unusual starting colour shows whether the formatter wrote to it. It is set again before
    // the second call because the first one turned it red.
    COLORREF colour = RGB(1, 2, 3);
    ss_format_number(f.view.b, -1, SODISP_FIXED, SOFMT_RED, 0, 10, out, &colour);
    EXPECT_EQ(colour, RGB(255, 0, 0));
    colour = RGB(1, 2, 3);
    ss_format_number(f.view.b, 1, SODISP_FIXED, SOFMT_RED, 0, 10, out, &colour);
    EXPECT_EQ(colour, RGB(1, 2, 3)) << "a positive number keeps its colour";
}

// Value bytes of the storage kinds.
std::vector<BYTE> le32(DWORD v) {
    // The bytes are taken out by shifting, lowest first, so the result does not depend on the
    // host: 1234 is 0x4D2 and gives D2 04 00 00.
    return {(BYTE)v, (BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24)};
}
// Copies the host's own bytes and reverses them for the big-endian kinds, which relies on a
// little-endian host. 12.25 becomes 40 28 80 followed by five zero bytes when big is set.
std::vector<BYTE> dbl(double v, bool big) {
    std::vector<BYTE> b(8);
    memcpy(b.data(), &v, 8);
    if (big) std::reverse(b.begin(), b.end());
    return b;
}
// The same for four bytes: 1.5 becomes 3F C0 00 00 when big is set.
std::vector<BYTE> flt(float v, bool big) {
    std::vector<BYTE> b(4);
    memcpy(b.data(), &v, 4);
    if (big) std::reverse(b.begin(), b.end());
    return b;
}
// 80-bit extended: 2.5 = 1.25 x 2^1, its mantissa with the integer bit, exponent 16384.
std::vector<BYTE> ext(bool big) {
    // The lowest byte comes first, so the mantissa's top byte A0 stands eighth and the exponent
    // word 0x4000 follows it. The format's exponent bias is 16383, which makes 16384 a factor of
    // two.
    std::vector<BYTE> b = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40};
    if (big) std::reverse(b.begin(), b.end());
    return b;
}

// Each case carries a complete cell, so the reading of the stored bytes is tested together with
// the formatting.
struct StorageCase {
    const char* name;
    SsCell cell;
    const char* want;
};

// Several values are picked to catch a wrong reading. 4000000000 does not fit a signed 32-bit
// integer. 65536 has a low word of zero, so testing only 16 bits would call it false. 0.4 counts
// as false because it is cut to a whole number first, while -2.5 is cut to -2 and is true. With
// the scale flag the stored 1234 is divided by 100 and shows 12.34.
const StorageCase k_storage[] = {
    {"signed_integer", ss_value(SOSTORE_LONG, le32((DWORD)-42), SODISP_GENERAL), "-42"},
    {"unsigned_integer", ss_value(SOSTORE_ULONG, le32(4000000000u), SODISP_FIXED, 0, 0),
     "4000000000"},
    {"single", ss_value(SOSTORE_FLOAT, flt(1.5f, false), SODISP_GENERAL), "1.5"},
    {"single_big_endian", ss_value(SOSTORE_FLOATBE, flt(1.5f, true), SODISP_GENERAL), "1.5"},
    {"double_big_endian", ss_value(SOSTORE_DOUBLEBE, dbl(12.25, true), SODISP_FIXED, 0, 2),
     "12.25"},
    {"extended", ss_value(SOSTORE_EXTENDED, ext(false), SODISP_GENERAL), "2.5"},
    {"extended_big_endian", ss_value(SOSTORE_EXTENDEDBE, ext(true), SODISP_GENERAL), "2.5"},
    {"packed_decimal", ss_value(SOSTORE_PACKED, {0x3B, 0x12, 0x50, 0, 0, 0, 0, 0}, SODISP_GENERAL),
     "125"},
    {"packed_negative_zero_byte",
     ss_value(SOSTORE_PACKED, {0, 0x99, 0, 0, 0, 0, 0, 0}, SODISP_GENERAL), "0"},
    {"scaled_by_a_hundredth", ss_value(SOSTORE_LONG, le32(1234), SODISP_FIXED, SOFMT_SCALE100, 2),
     "12.34"},
    {"empty_value", ss_value(SOSTORE_EMPTY, {}, SODISP_GENERAL), ""},
    {"error_value", ss_value(SOSTORE_ERROR, {7}, SODISP_GENERAL), "[Error]"},
    {"true_whole_value", ss_value(SOSTORE_LONG, le32(65536), SODISP_BOOL), "True"},
    {"false_of_zero", ss_value(SOSTORE_ULONG, le32(0), SODISP_BOOL), "False"},
    {"false_of_a_truncated_fraction", ss_value(SOSTORE_FLOAT, flt(0.4f, false), SODISP_BOOL),
     "False"},
    {"true_of_a_real", ss_value(SOSTORE_DOUBLE, dbl(-2.5, false), SODISP_BOOL), "True"},
    {"text_cell", ss_text("plain words"), "plain words"},
    {"bad_record_type", ss_raw({0x21, 0, 0, 0}), "Bad Type"},
    {"record_shown_empty", ss_raw({15, 0}), ""},
};

class StorageKinds : public ::testing::TestWithParam<StorageCase> {};

TEST_P(StorageKinds, CellText) {
    // A new display for each case, because cell() replaces the sheet's content and opens the
    // display again.
    Formatter f;
    EXPECT_EQ(f.cell(GetParam().cell), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Sheet, StorageKinds, ::testing::ValuesIn(k_storage),
                         [](const auto& i) { return std::string(i.param.name); });

// Date flags 0x40 (the settings' short date), part flags and the order word.
constexpr WORD k_mdy = so_order(0, 1, 2, 3, 0);

// base, base_flag and units are settings of the open view, while the other values are passed to
// the formatter with each call.
struct DateCase {
    const char* name;
    double value;
    WORD display;
    WORD date_flags, parts, order;
    DWORD base;
    WORD base_flag;
    DWORD units;
    const char* want;
};

// Valid dates and times end in a blank, the two error texts do not. The 1900 system counts a 29
// February 1900 that never was: serials 59 and 60 both show 28 February, and 61 is 1 March. The
// short date writes 1999 as "99" but 2000 in full. A time of 3600 is taken as seconds and gives
// 1:00:00, while 0.5 is half a day. 59.5 seconds round up to 0:01. In 36526.75 the fraction is 18
// hours.
const DateCase k_dates[] = {
    {"first_of_2000", 36526, SODISP_DATE, 0x40, 0x21, k_mdy, SODATEBASE_1900, 1, 0, "1/1/2000 "},
    {"weekday_first", 36526, SODISP_DATE, 0x40, 0x61, so_order(1, 2, 3, 4, 0), SODATEBASE_1900, 1,
     0, "Saturday 1/1/2000 "},
    {"day_59_is_28_february", 59, SODISP_DATE, 0x40, 0x21, k_mdy, SODATEBASE_1900, 1, 0,
     "2/28/00 "},
    {"day_60_is_28_february_too", 60, SODISP_DATE, 0x40, 0x21, k_mdy, SODATEBASE_1900, 1, 0,
     "2/28/00 "},
    {"day_61_is_1_march", 61, SODISP_DATE, 0x40, 0x21, k_mdy, SODATEBASE_1900, 1, 0, "3/1/00 "},
    {"year_1999_two_digits", 36525, SODISP_DATE, 0x40, 0x21, k_mdy, SODATEBASE_1900, 1, 0,
     "12/31/99 "},
    {"date_1904", 0, SODISP_DATE, 0x40, 0x21, k_mdy, SODATEBASE_1904, 1, 0, "1/1/04 "},
    {"base_1899", 2, SODISP_DATE, 0x40, 0x21, k_mdy, SODATEBASE_1899, 0, 0, "1/1/00 "},
    {"short_month_dashes", 35000, SODISP_DATE, 0x22, 0x21, so_order(0, 2, 1, 3, 0), SODATEBASE_1900,
     1, 0, "28-Oct-95 "},
    {"long_month_full_year", 35000, SODISP_DATE, 0x10 | 0x08 | 0x80, 0x20, so_order(0, 1, 2, 3, 0),
     SODATEBASE_1900, 1, 0, "October 28 1995 "},
    {"invalid_date", 5e9, SODISP_DATE, 0x40, 0x21, k_mdy, SODATEBASE_1900, 1, 0, "Invalid Date"},
    {"time_hm", 0.5, SODISP_TIME, 0, SOTIME_HM, so_order(0, 0, 0, 0, 1), SODATEBASE_1900, 1, 0,
     "12:00 "},
    {"time_seconds_as_value", 3600, SODISP_TIME, 0, SOTIME_HMS, so_order(0, 0, 0, 0, 1),
     SODATEBASE_1900, 1, 0, "1:00:00 "},
    {"tenths_round_to_next_minute", 59.5 / 86400, SODISP_TIME, 0, SOTIME_HM,
     so_order(0, 0, 0, 0, 1), SODATEBASE_1900, 1, 0, "0:01 "},
    {"twelve_hour_clock", 13.0 / 24 + 5.0 / 1440, SODISP_TIME, 0, SOTIME_HM12,
     so_order(0, 0, 0, 0, 1), SODATEBASE_1900, 1, 2, "1:05 PM "},
    {"twelve_hour_form_on_a_24_hour_clock", 13.0 / 24 + 5.0 / 1440, SODISP_TIME, 0, SOTIME_HM12,
     so_order(0, 0, 0, 0, 1), SODATEBASE_1900, 1, 0, "13:05 "},
    {"date_and_time", 36526.75, SODISP_DATETIME, 0x40, 0x21 | SOTIME_HM, so_order(0, 1, 2, 3, 4),
     SODATEBASE_1900, 1, 0, "1/1/2000 18:00 "},
    {"invalid_time", -0.25, SODISP_TIME, 0, SOTIME_HM, so_order(0, 0, 0, 0, 1), SODATEBASE_1900, 1,
     0, "Invalid Time"},
};

class DateFormat : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFormat, TextOfTheValue) {
    const DateCase& c = GetParam();
    Formatter f;
    // These go straight into the state of the view that the Formatter has just opened, in place of
    // what opening set there.
    f.view.st().date_base = c.base;
    f.view.st().date_flag = c.base_flag;
    f.view.st().units = c.units;
    char out[SS_TEXTMAX];
    // The table keeps the date flags as a plain byte, and the formatter expects them in the high
    // byte of its word: 0x40 is passed as 0x4000.
    WORD n = ss_format_date(f.view.b, c.value, c.display, (WORD)(c.date_flags << 8), c.parts,
                            c.order, out);
    EXPECT_EQ(std::string(out, n), c.want);
}

INSTANTIATE_TEST_SUITE_P(Sheet, DateFormat, ::testing::ValuesIn(k_dates),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DateFormat, JulianDaysAgainstTheCalendar) {
    struct {
        // The days are given by the Gregorian calendar, carried back before its start on 15
        // October 1582: day 1721426 is 1 January of year 1 in that reckoning. The function writes
        // day, month and year in this order.
        LONG julian, day, month, year;
    } k[] = {{2451545, 1, 1, 2000},
             {2415021, 1, 1, 1900},
             {2299161, 15, 10, 1582},
             {1721426, 1, 1, 1},
             {2460000, 24, 2, 2023}};
    for (auto& c : k) {
        LONG d, m, y;
        ss_julian_date(c.julian, &d, &m, &y);
        EXPECT_EQ(std::make_tuple(d, m, y), std::make_tuple(c.day, c.month, c.year))
            << "julian day " << c.julian;
    }
}

// Dates of both Excel systems and times of day over two centuries, against what Python's
// datetime makes of the same serial numbers (from 1 March 1900 on, past the 1900 system's
// 29 February), with the trailing blank the engine leaves.
TEST(DateFormat, AgainstPythonDatetime) {
    std::string script = w16test_root() + "/dates.py";
    // The stream is a temporary, so the script is written out and closed at the end of this
    // statement, before Python opens it. The minutes vary with the serial: serial 61 gives 61 x 37
    // modulo 1440 = 817, which is 13:37.
    std::ofstream(script) << R"(import datetime
for base, start in ((datetime.datetime(1899, 12, 30), 61), (datetime.datetime(1904, 1, 1), 0)):
    for serial in range(start, 73000, 997):
        minutes = (serial * 37) % 1440
        t = base + datetime.timedelta(days=serial, minutes=minutes)
        print('%d %d|%s %d %d |%d:%02d ' % (serial, minutes, t.strftime('%B'), t.day, t.year,
                                          t.hour, t.minute))
)";
    FILE* p = popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");
    ASSERT_TRUE(p) << "python3 (in .ci/packages)";
    char line[256];
    // system is 0 while the lines of the 1900 system are read and becomes 1 with those of the 1904
    // system.
    int cases = 0, system = 0;
    long last = -1;
    Formatter f;
    while (fgets(line, sizeof line, p)) {
        long serial = 0, minutes = 0;
        char date[128] = "", time[64] = "";
        // The date is read up to the bar and the time up to the end of the line, so that the blank
        // at the end of each stays in the expected text.
        ASSERT_EQ(sscanf(line, "%ld %ld|%127[^|]|%63[^\n]", &serial, &minutes, date, time), 4)
            << line;
        // Serials rise within a system, so a smaller one marks the change: the first loop ends at
        // 72842 and the second starts at 0. Starting last at -1 keeps the first line from counting
        // as a change.
        if (serial < last) ++system;
        last = serial;
        f.view.st().date_base = system ? SODATEBASE_1904 : SODATEBASE_1900;
        f.view.st().date_flag = SODATEF_LEAP1900;
        char out[SS_TEXTMAX];
        // The serial is passed with its time of day added, so the date must come out right
        // whatever the fraction.
        WORD n = ss_format_date(f.view.b, serial + minutes / 1440.0, SODISP_DATE,
                                (0x10 | 0x08 | 0x80) << 8, 0x20, so_order(0, 1, 2, 3, 0), out);
        EXPECT_EQ(std::string(out, n), date) << "serial " << serial << (system ? " (1904)" : "");
        // The time is formatted from the fraction alone, without the day.
        n = ss_format_date(f.view.b, minutes / 1440.0, SODISP_TIME, 0, SOTIME_HM,
                           so_order(0, 0, 0, 0, 1), out);
        EXPECT_EQ(std::string(out, n), time) << minutes << " minutes";
        ++cases;
    }
    // popen succeeds even when the command cannot be run. Only the exit status shows that Python
    // was found and ran to its end.
    EXPECT_EQ(pclose(p), 0);
    // Each system gives 74 serials, 148 in all, so a script that stopped early would fail here or
    // at one of the checks beside it.
    EXPECT_GT(cases, 100);
    EXPECT_EQ(system, 1) << "both systems were read";
}

TEST(DateFormat, ExcelDateCellThroughTheSectionBase) {
    Formatter f;
    // Here the base comes from the section and not from the view's state, so it must be set before
    // the sheet is built and the display opened again.
    f.sheet.date_base = SODATEBASE_1900;
    SsCell c = ss_number(36526, SODISP_DATE, 0x4100, so_order(0, 1, 2, 3, 0), SOCALIGN_RIGHT);
    // Sets the cell's flag word anew so that it carries the part flags 0x21 beside the date flags
    // 0x4100.
    c.data.dwFlags = SOFLAGS(0x4100, 0x21);
    f.sheet.cells = {c};
    f.sheet.build();
    f.view.send(DEM_CLOSEDISPLAY);
    f.view.open();
    EXPECT_EQ(f.view.text(0, 0, 10), "1/1/2000 ");
}

} // namespace
