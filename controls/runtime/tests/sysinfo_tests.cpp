// System information: drive types and labels from the drive table, the current path, the days
// of months, date normalisation with weekdays checked against std::chrono over 1900-2100, and
// version information read without loading the file.
#include <sys/stat.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>
#include "bvtest.h"
#include "w16test.h"

namespace {

// Checks the drive, path, date and version services against values the tests control or can work
// out independently. Drive kinds and labels come from environment settings that ScopedSetting
// holds for one block, so the defaults return when the block ends. Paths follow the DOS current
// drive and directory, which are set before the calls. Dates go through BV_MKTIME in place and are
// compared with fixed rows and then with std::chrono day by day. Version checks read real modules
// and a plain file written on the spot.
class SysInfo : public HostTest {};

TEST_F(SysInfo, DriveTypesByKind) {
    struct Row {
        const char* kind;
        WORD type;
    } rows[] = {{"floppy", BVDRIVE_DISKETTE}, {"removable", BVDRIVE_REMOVABLE},
                {"fixed", BVDRIVE_HARDDISK},  {"ramdisk", BVDRIVE_OTHERFIXED},
                {"network", BVDRIVE_NETWORK}, {"cdrom", BVDRIVE_CDROM}};
    for (const Row& r : rows) {
        ScopedSetting s("W16_DRIVE_KIND_C", r.kind);
        EXPECT_EQ(BVGETDRIVETYPE(2), r.type) << r.kind;
    }
    // The loop's setting has ended, so this sees the default. Drives count from 0 here: 2 is C:,
    // 17 is R: and 25 is Z:.
    EXPECT_EQ(BVGETDRIVETYPE(2), BVDRIVE_HARDDISK) << "C: by default";
    EXPECT_EQ(BVGETDRIVETYPE(25), BVDRIVE_NETWORK) << "Z:, the host root";
    EXPECT_EQ(BVGETDRIVETYPE(17), BVDRIVE_UNKNOWN) << "R: is not mapped";
    // Under DOS a CD-ROM drive also shows up as a remote drive, so the two kinds must be told
    // apart drive by drive.
    ScopedSetting cd("W16_DRIVE_KIND_C", "cdrom");
    EXPECT_EQ(BVGETDRIVETYPE(25), BVDRIVE_NETWORK) << "a network drive beside a CD-ROM drive";
}

TEST_F(SysInfo, VolumeLabels) {
    char buf[16] = "junk";
    // Drives count from 1 here, so 3 is C: and 18 is R:. The buffer starts as "junk" to show that
    // a missing label overwrites it with an empty string.
    EXPECT_STREQ(BVGETLABEL(3, buf), "") << "no label";
    {
        ScopedSetting s("W16_DRIVE_LABEL_C", "Orvanel");
        EXPECT_EQ(BVGETLABEL(3, buf), buf);
        EXPECT_STREQ(buf, "ORVANEL");
    }
    ScopedSetting s("W16_DRIVE_LABEL_C", "DISK\x81");
    EXPECT_STREQ(BVGETLABEL(3, buf), "DISK\xFC") << "the OEM u-umlaut in ANSI";
    EXPECT_STREQ(BVGETLABEL(18, buf), "") << "an unmapped drive";
}

TEST_F(SysInfo, TheCurrentPathEndsInABackslash) {
    char buf[301];
    DosMkDir("C:\\ORVANEL");
    // DosSetDrive counts from 0, so 2 is C:. This makes drive 0 in the calls below, the current
    // drive, mean C: as well.
    DosSetDrive(2);
    ASSERT_EQ(DosSetCurDir("C:\\"), 0);
    BVCURRENTPATHC(buf, 3);
    // The root already ends in a backslash, and no second one is added.
    EXPECT_STREQ(buf, "C:\\");
    ASSERT_EQ(DosSetCurDir("C:\\ORVANEL"), 0);
    EXPECT_EQ(BVCURRENTPATHC(buf, 0), 0) << "the host string was freed";
    EXPECT_STREQ(buf, "C:\\ORVANEL\\");
    // 0x23 & 0x1F is 3, which is C:.
    BVCURRENTPATHC(buf, 0x23);
    EXPECT_STREQ(buf, "C:\\ORVANEL\\") << "only the low 5 bits name the drive";
    BVCURRENTPATHC(buf, 18);
    EXPECT_STREQ(buf, "") << "a DOS error gives an empty path";
    DosSetCurDir("C:\\");
}

TEST_F(SysInfo, DaysInMonths) {
    struct Row {
        // Months run from 1 here, unlike the 0-based mon of BVTM. 1900 is no leap year but 2000
        // is, and months 0 and 13 give 31.
        WORD month, year, days;
    } rows[] = {{2, 1900, 28}, {2, 2000, 29},  {2, 1996, 29},  {2, 1995, 28}, {4, 1995, 30},
                {1, 1995, 31}, {12, 1995, 31}, {13, 1995, 31}, {0, 1995, 31}, {9, 2001, 30}};
    for (const Row& r : rows)
        EXPECT_EQ(BVDAYSINMONTH(r.month, r.year), r.days) << r.month << "/" << r.year;
}

TEST_F(SysInfo, DatesAreNormalised) {
    struct Row {
        // mday counts from 1, mon and yday from 0. Day 400 of January 1993 is 365 days too far,
        // leaving day 35 of 1994: 4 February, yday 34. Month 14 of 1995 is March 1996, and yday 60
        // counts the leap day.
        SHORT mday, mon, year;
        BVTM want; // mday, mon, year, wday, yday are checked
    } rows[] = {
        {32, 0, 1995, {0, 0, 0, 1, 1, 1995, 3, 31, 0}},
        {0, 0, 1995, {0, 0, 0, 31, 11, 1994, 6, 364, 0}},
        {1, 14, 1995, {0, 0, 0, 1, 2, 1996, 5, 60, 0}},
        {1, -1, 1995, {0, 0, 0, 1, 11, 1994, 4, 334, 0}},
        {-30, 2, 2000, {0, 0, 0, 30, 0, 2000, 0, 29, 0}},
        {400, 0, 1993, {0, 0, 0, 4, 1, 1994, 5, 34, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.mday) + "." + std::to_string(r.mon) + "." +
                     std::to_string(r.year));
        // wday and yday go in as 0, so right values can only come from the call.
        BVTM t{0, 0, 0, r.mday, r.mon, r.year, 0, 0, 0};
        EXPECT_EQ(BV_MKTIME(&t), 1);
        EXPECT_EQ(t.mday, r.want.mday);
        EXPECT_EQ(t.mon, r.want.mon);
        EXPECT_EQ(t.year, r.want.year);
        EXPECT_EQ(t.wday, r.want.wday);
        EXPECT_EQ(t.yday, r.want.yday);
    }
    // Month 12 carries into year 32768, one more than a SHORT holds.
    BVTM over{0, 0, 0, 1, 12, 32767, 0, 0, 0};
    EXPECT_EQ(BV_MKTIME(&over), -1) << "the year would pass 32767";
    // Month -1 borrows a year and gives -32767, which is refused too although a SHORT could hold
    // it.
    BVTM under{0, 0, 0, 1, -1, -32766, 0, 0, 0};
    EXPECT_EQ(BV_MKTIME(&under), -1);
}

TEST_F(SysInfo, WeekdaysAgreeWithTheCalendarFrom1900To2100) {
    using namespace std::chrono;
    for (int y = 1900; y <= 2100; ++y)
        for (unsigned m = 1; m <= 12; ++m) {
            unsigned last = (unsigned)(year{y} / month{m} / std::chrono::last).day();
            for (unsigned d = 1; d <= last; ++d) {
                year_month_day ymd{year{y}, month{m}, day{d}};
                BVTM t{0, 0, 0, (SHORT)d, (SHORT)(m - 1), (SHORT)y, 0, 0, 0};
                ASSERT_EQ(BV_MKTIME(&t), 1);
                // c_encoding counts from Sunday as 0, the same as wday.
                ASSERT_EQ((unsigned)t.wday, weekday{sys_days{ymd}}.c_encoding())
                    << y << "-" << m << "-" << d;
                ASSERT_EQ(t.yday, (sys_days{ymd} - sys_days{year{y} / 1 / 1}).count());
            }
            ASSERT_EQ(BVDAYSINMONTH((WORD)m, (WORD)y), last) << y << "-" << m;
        }
}

std::string dos_of(const std::string& host) {
    return w16_host_to_dos(host);
}

TEST_F(SysInfo, VersionInformationWithoutLoadingTheFile) {
    std::string ran = w16test_root() + "/BVVER2.RAN";
    // A marker left by an earlier run would look as if the module had been started.
    remove(ran.c_str());
    std::string v2 = dos_of(w16test_test_bin("BVVER2.DLL"));
    BVVERSION got{};
    ASSERT_EQ(BVGETVERINFO(v2.c_str(), &got), 1);
    EXPECT_EQ(got.file[0], 2);
    EXPECT_EQ(got.file[1], 0);
    EXPECT_EQ(got.product[0], 2);
    struct stat st;
    EXPECT_NE(stat(ran.c_str(), &st), 0) << "reading the version ran the module's start-up code";
    struct Row {
        BVVERSION required;
        WORD ok;
    } rows[] = {{{{1, 0, 0, 0}, {}}, 1}, {{{1, 5, 0, 0}, {}}, 1}, {{{2, 0, 0, 0}, {}}, 1},
                {{{2, 0, 0, 1}, {}}, 0}, {{{3, 0, 0, 0}, {}}, 0}, {{{1, 9, 9, 9}, {}}, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(BVVERINFOOK(v2.c_str(), &r.required), r.ok)
            << r.required.file[0] << "." << r.required.file[1] << "." << r.required.file[2] << "."
            << r.required.file[3];
    std::string self = dos_of(w16test_bin("BORUN500.DLL"));
    ASSERT_EQ(BVGETVERINFO(self.c_str(), &got), 1);
    EXPECT_EQ(got.file[0], 5) << "BORUN500 is version 5.0";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is read.
    std::ofstream(w16test_root() + "/PLAIN.TXT") << "no version block";
    BVVERSION untouched{{7, 7, 7, 7}, {7, 7, 7, 7}};
    EXPECT_EQ(BVGETVERINFO("C:\\PLAIN.TXT", &untouched), 0);
    EXPECT_EQ(untouched.file[0], 7) << "the record stays as it was";
    EXPECT_EQ(BVGETVERINFO("C:\\NOSUCH.DLL", &untouched), 0);
    BVVERSION one{{1, 0, 0, 0}, {}};
    // A file without version information does not meet even 1.0.0.0.
    EXPECT_EQ(BVVERINFOOK("C:\\PLAIN.TXT", &one), 0);
}

} // namespace
