// DOS services: find first/next with DOS's wildcard rules and attributes, the find record's
// layout and state, attributes over host permissions, file dates and times, delete, rename and
// directory errors, the current drive and directory, and free disk space with its override.
#include <utime.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>
#include <w16/dos.h>
#include "dosdir_fixture.h"

namespace {

// Gives each test a directory of twelve host files and an empty SUBDIR. The set is chosen for name
// mapping: "AB.TXT" and "ab.txt" are two host files with one DOS spelling, so the host file system
// must tell case apart, and LONGFILENAME.TXT, .hidden, TWO.DOTS.TXT and "SPACE X.TXT" are names
// the searches below expect never to see.
struct DosTest : DosDirTest {
    void SetUp() override {
        DosDirTest::SetUp();
        // Each file holds its own name as content. Later checks rely on this: README is 6 bytes
        // long, and a renamed file can still be recognised by what it contains.
        for (const char* f : {"A.TXT", "AB.TXT", "ab.txt", "ABC.TXT", "ABCD.TXT", "README", "B.DOC",
                              "X.TX", "LONGFILENAME.TXT", ".hidden", "TWO.DOTS.TXT", "SPACE X.TXT"})
            put(f, f);
        std::filesystem::create_directories(host_at("SUBDIR"));
    }

    // Every name a search reports, in order, until it answers an error; *err gets that error.
    std::vector<std::string> find_all(const std::string& pattern, UINT attrib, int* err) {
        std::vector<std::string> names;
        DOSFINDDATA f;
        int rc = DosFindFirst(pattern.c_str(), attrib, &f);
        // The cap of 100 names ends a search that would never finish. The loop then stops with rc
        // still 0, so the caller's check of the final error fails instead of the test hanging.
        while (rc == 0 && names.size() < 100) {
            names.push_back(f.name);
            // The record is the only thing handed from one call to the next, so the search has to
            // find its place again from what DosFindFirst left in it.
            rc = DosFindNext(&f);
        }
        *err = rc;
        return names;
    }
};

typedef std::vector<std::string> Names;

// Joins names with single spaces, so that one string comparison checks content, order and number
// at once and a failure prints both lists. An empty list gives "". {"A.TXT", "AB.TXT"} gives
// "A.TXT AB.TXT".
std::string joined(const Names& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : " ") + n;
    return s;
}

// A local time as a host time.
time_t local_time(int year, int month, int day, int hour, int minute, int second) {
    struct tm tm {};
    // struct tm counts years from 1900 and months from 0, so 3 February 2001 is stored as year
    // 101, month 1, day 3.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 makes mktime work out whether daylight saving applies on that date. The 0 left by the
    // initialiser would mean standard time and put summer dates an hour off in zones that change
    // their clocks.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

} // namespace

// The fields follow each other without gaps: 21 reserved bytes, one attribute byte at 21, two-byte
// time and date at 22 and 24, the four-byte size at 26 and the name at 30. Natural alignment would
// move the size to 28, so the structure has to stay packed.
TEST(DosFindRecord, HasDosLayout) {
    EXPECT_EQ(offsetof(DOSFINDDATA, attrib), 21u);
    EXPECT_EQ(offsetof(DOSFINDDATA, wr_time), 22u);
    EXPECT_EQ(offsetof(DOSFINDDATA, wr_date), 24u);
    EXPECT_EQ(offsetof(DOSFINDDATA, size), 26u);
    EXPECT_EQ(offsetof(DOSFINDDATA, name), 30u);
}

// Runs each pattern to its end and compares the names in order and the error that stopped the
// search. Name and extension are matched as separate fields of eight and three characters, which
// explains most of the less obvious rows.
TEST_F(DosTest, WildcardsMatchAsDosMatches) {
    struct {
        // A '?' also matches the blank after a short name, so "A?.*" finds A.TXT. What follows '*'
        // within a field is ignored, so "ABCD*XYZ.TXT" finds ABCD.TXT. An extension is cut to
        // three characters, so "*.TXTX" acts as "*.TXT". A lone "*" leaves the extension blank and
        // finds just README.
        const char* pattern;
        // Ordinary files are reported with attribute 0, and the directory, hidden and system bits
        // add entries to them rather than filter: SUBDIR, "." and ".." appear beside the files.
        // The volume bit alone gives an empty result.
        UINT attrib;
        // The names are listed in sorted order, which the host does not promise for a directory,
        // so the search has to order them itself. For "*.*" the twelve files give seven names:
        // four do not fit DOS's form, and the two spellings of AB.TXT are reported once.
        Names names;
        // The code tells three cases apart. A usable directory ends with "no more files", even
        // when nothing matched. A missing directory, or a file used as one, gives "path not
        // found". A last part that is no valid pattern (an illegal character, two dots, nothing at
        // all) gives "file not found".
        int err; // what ends the search
    } cases[] = {
        {"*.TXT", 0, {"A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT"}, DOSERR_NO_MORE_FILES},
        {"*.txt", 0, {"A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT"}, DOSERR_NO_MORE_FILES},
        {"A?.*", 0, {"A.TXT", "AB.TXT"}, DOSERR_NO_MORE_FILES},
        {"*.*",
         0,
         {"A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT", "B.DOC", "README", "X.TX"},
         DOSERR_NO_MORE_FILES},
        {"*", 0, {"README"}, DOSERR_NO_MORE_FILES},
        {"???.T?T", 0, {"A.TXT", "AB.TXT", "ABC.TXT"}, DOSERR_NO_MORE_FILES},
        {"*.T*", 0, {"A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT", "X.TX"}, DOSERR_NO_MORE_FILES},
        {"ABCD*XYZ.TXT", 0, {"ABCD.TXT"}, DOSERR_NO_MORE_FILES},
        {"*.TXTX", 0, {"A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT"}, DOSERR_NO_MORE_FILES},
        {"ABCDEFGHIJ", 0, {}, DOSERR_NO_MORE_FILES},
        {"readme", 0, {"README"}, DOSERR_NO_MORE_FILES},
        {"README.", 0, {"README"}, DOSERR_NO_MORE_FILES},
        {"SUB*", 0, {}, DOSERR_NO_MORE_FILES},
        {"SUB*", DOSATTR_DIRECTORY, {"SUBDIR"}, DOSERR_NO_MORE_FILES},
        {"*.*",
         DOSATTR_DIRECTORY | DOSATTR_HIDDEN | DOSATTR_SYSTEM,
         {".", "..", "A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT", "B.DOC", "README", "SUBDIR", "X.TX"},
         DOSERR_NO_MORE_FILES},
        {"*.XYZ", 0, {}, DOSERR_NO_MORE_FILES},
        {"*.*", DOSATTR_VOLUME, {}, DOSERR_NO_MORE_FILES},
        {"NODIR\\*.*", 0, {}, DOSERR_PATH_NOT_FOUND},
        {"A.TXT\\*.*", 0, {}, DOSERR_PATH_NOT_FOUND},
        {"A|B.TXT", 0, {}, DOSERR_FILE_NOT_FOUND},
        {"A.B.C", 0, {}, DOSERR_FILE_NOT_FOUND},
        {"", 0, {}, DOSERR_FILE_NOT_FOUND},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " attrib " << c.attrib);
        int err;
        Names got = find_all(at(c.pattern), c.attrib, &err);
        EXPECT_EQ(joined(got), joined(c.names));
        EXPECT_EQ(err, c.err) << "expected error " << c.err << ", got " << err;
    }
}

// Checks the ways of naming a directory indirectly: by a bare pattern, by "C:" without a
// backslash, which means the current directory of that drive, through "..", and from the root
// without a drive letter.
TEST_F(DosTest, PatternsWithoutDirectoryUseTheCurrentOne) {
    ASSERT_EQ(w16_set_current_dir(dos.c_str()), 0);
    struct {
        // In the last row dos.substr(3) drops the "C:\" in front, so "C:\TST5" gives the pattern
        // "\TST5\B.*".
        std::string pattern;
        Names names;
    } cases[] = {
        {"B.*", {"B.DOC"}},
        {"C:B.*", {"B.DOC"}},
        {"SUBDIR\\..\\B.*", {"B.DOC"}},
        {"\\" + dos.substr(3) + "\\B.*", {"B.DOC"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        int err;
        EXPECT_EQ(joined(find_all(c.pattern, 0, &err)), joined(c.names));
        EXPECT_EQ(err, DOSERR_NO_MORE_FILES);
    }
    int err;
    // The drive error comes back as "path not found" from a search, while DosGetCurDir and
    // DosSetDrive answer "invalid drive" for the same letter.
    find_all("Q:\\*.*", 0, &err);
    EXPECT_EQ(err, DOSERR_PATH_NOT_FOUND) << "an unmapped drive";
}

// The directory attribute is set, as in the table row that does expect "." and ".." in a
// subdirectory. A root has no parent, so the same search there must leave both out.
TEST_F(DosTest, RootHasNoDotEntries) {
    int err;
    for (auto& n : find_all("C:\\*.*", DOSATTR_DIRECTORY, &err)) {
        EXPECT_NE(n, ".");
        EXPECT_NE(n, "..");
    }
    // find_all gives up after 100 names with error 0, so this also needs the root of C: to hold
    // fewer matching entries than that.
    EXPECT_EQ(err, DOSERR_NO_MORE_FILES);
}

TEST_F(DosTest, RecordDescribesTheEntry) {
    put("SIZED.BIN", std::string(1234, 'z'));
    make_readonly("README");
    // The odd second is deliberate. DOS keeps seconds in units of two, so 7 is stored as 3 and
    // reads back as 6.
    time_t when = local_time(2001, 2, 3, 4, 5, 7);
    struct utimbuf ut = {when, when};
    utime(host_at("SIZED.BIN").c_str(), &ut);
    struct {
        const char* name;
        // A plain file shows no attribute at all, not even the archive bit. Read-only comes from
        // the missing host write permission.
        BYTE attrib;
        // README's 6 bytes are its own name, written by SetUp. A directory shows 0, whatever size
        // the host gives it.
        DWORD size;
    } cases[] = {
        {"SIZED.BIN", DOSATTR_NORMAL, 1234},
        {"README", DOSATTR_READONLY, 6},
        {"SUBDIR", DOSATTR_DIRECTORY, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        DOSFINDDATA f;
        // The fill makes any byte the search leaves alone show up as nonzero, which the check of
        // the name field's tail depends on.
        memset(&f, 0xEE, sizeof f);
        // The directory bit still lets ordinary files through, so one call serves both the file
        // rows and SUBDIR.
        ASSERT_EQ(DosFindFirst(at(c.name).c_str(), DOSATTR_DIRECTORY, &f), 0);
        EXPECT_EQ(f.attrib, c.attrib);
        EXPECT_EQ((DWORD)f.size, c.size);
        EXPECT_STREQ(f.name, c.name);
        // Starts at the terminator and runs to the end of the field: for "SUBDIR" from index 6.
        // The whole rest must be zero, not just the first byte after the name.
        for (size_t i = strlen(c.name); i < sizeof f.name; ++i)
            EXPECT_EQ(f.name[i], 0) << "name byte " << i;
    }
    DOSFINDDATA f;
    ASSERT_EQ(DosFindFirst(at("SIZED.BIN").c_str(), 0, &f), 0);
    // The year is counted from 1980, with the month in bits 5 to 8 and the day in the low five: 21
    // * 512 + 2 * 32 + 3 = 10819.
    EXPECT_EQ((int)f.wr_date, (21 << 9) | (2 << 5) | 3) << "3 February 2001";
    EXPECT_EQ((int)f.wr_time, (4 << 11) | (5 << 5) | 3) << "04:05:06, seconds counted in twos";
}

// A program may nest searches or copy a record, so the position has to belong to the record. If it
// were kept per session, the inner search or the second record would move the outer one on.
TEST_F(DosTest, SearchesAreIndependentAndCopiesContinue) {
    put("OTHER/ONE.DAT", "1");
    put("OTHER/TWO.DAT", "2");
    DOSFINDDATA outer;
    ASSERT_EQ(DosFindFirst(at("*.TXT").c_str(), 0, &outer), 0);
    EXPECT_STREQ(outer.name, "A.TXT");
    int err;
    EXPECT_EQ(joined(find_all(at("OTHER\\*.DAT"), 0, &err)), "ONE.DAT TWO.DAT");
    DOSFINDDATA copy = outer;
    ASSERT_EQ(DosFindNext(&outer), 0);
    EXPECT_STREQ(outer.name, "AB.TXT") << "a nested search must not disturb the outer one";
    ASSERT_EQ(DosFindNext(&copy), 0);
    EXPECT_STREQ(copy.name, "AB.TXT") << "a copy of the record continues from where it was made";
    // Removed on the host, behind the back of the DOS calls, while the search stands at AB.TXT.
    // The next answer has to skip ABC.TXT rather than report it or fail.
    std::remove(host_at("ABC.TXT").c_str());
    ASSERT_EQ(DosFindNext(&outer), 0);
    EXPECT_STREQ(outer.name, "ABCD.TXT") << "a file deleted during the search is passed over";
    EXPECT_EQ(DosFindNext(&outer), DOSERR_NO_MORE_FILES);
    EXPECT_EQ(DosFindNext(&outer), DOSERR_NO_MORE_FILES) << "and stays ended";
}

// The record lies in the program's memory, so DosFindNext may be given anything. Contents that
// match no live search have to end as an ordinary finished search does.
TEST_F(DosTest, ForgedOrStaleRecordsEndTheSearch) {
    DOSFINDDATA stale;
    ASSERT_EQ(DosFindFirst(at("*.*").c_str(), 0, &stale), 0);
    // Starts a hundred searches and leaves them unfinished, so that the state behind the stale
    // record is given to a later one. Had it survived, DosFindNext would go on to AB.TXT.
    for (int i = 0; i < 100; ++i) {
        DOSFINDDATA f;
        DosFindFirst(at("B.DOC").c_str(), 0, &f);
    }
    struct {
        const char* row;
        // Each function puts the record into the state under test. The out-of-range row sets only
        // the 21 reserved bytes, as these are what ties a record to its search.
        std::function<void(DOSFINDDATA*)> make;
    } cases[] = {
        {"zeroed", [](DOSFINDDATA* f) { memset(f, 0, sizeof *f); }},
        {"all_ones", [](DOSFINDDATA* f) { memset(f, 0xFF, sizeof *f); }},
        {"slot_out_of_range", [](DOSFINDDATA* f) { memset(f->reserved, 0x7F, 21); }},
        {"search_replaced_since", [&](DOSFINDDATA* f) { *f = stale; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        DOSFINDDATA f;
        c.make(&f);
        EXPECT_EQ(DosFindNext(&f), DOSERR_NO_MORE_FILES);
    }
    EXPECT_EQ(DosFindNext(nullptr), DOSERR_INVALID_FUNCTION);
    EXPECT_EQ(DosFindFirst(nullptr, 0, &stale), DOSERR_PATH_NOT_FOUND);
}

TEST_F(DosTest, AttributesFollowHostWritePermission) {
    // A value no file has, so a call that reports success without storing anything fails the next
    // comparison.
    UINT attr = 0xFFFF;
    EXPECT_EQ(DosGetFileAttr(at("A.TXT").c_str(), &attr), 0);
    EXPECT_EQ(attr, (UINT)DOSATTR_NORMAL);
    EXPECT_EQ(DosGetFileAttr(at("SUBDIR").c_str(), &attr), 0);
    EXPECT_EQ(attr, (UINT)DOSATTR_DIRECTORY);
    EXPECT_EQ(DosGetFileAttr(at("NONE.TXT").c_str(), &attr), DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(DosGetFileAttr(at("NODIR\\A.TXT").c_str(), &attr), DOSERR_PATH_NOT_FOUND);

    // The steps act on the same A.TXT one after another, so a refused step must show what the step
    // before it left.
    struct {
        // Archive, hidden and system are accepted and then forgotten, as only the write permission
        // is there to hold an attribute. The directory or volume bit refuses the whole call:
        // volume with read-only leaves the file writable.
        UINT set;
        int err;
        UINT after;
        bool writable;
    } steps[] = {
        {DOSATTR_READONLY, 0, DOSATTR_READONLY, false},
        {DOSATTR_READONLY | DOSATTR_ARCHIVE, 0, DOSATTR_READONLY, false},
        {DOSATTR_NORMAL, 0, DOSATTR_NORMAL, true},
        {DOSATTR_HIDDEN | DOSATTR_SYSTEM | DOSATTR_ARCHIVE, 0, DOSATTR_NORMAL, true},
        {DOSATTR_DIRECTORY, DOSERR_ACCESS_DENIED, DOSATTR_NORMAL, true},
        {DOSATTR_VOLUME | DOSATTR_READONLY, DOSERR_ACCESS_DENIED, DOSATTR_NORMAL, true},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "set " << s.set);
        EXPECT_EQ(DosSetFileAttr(at("A.TXT").c_str(), s.set), s.err);
        EXPECT_EQ(DosGetFileAttr(at("A.TXT").c_str(), &attr), 0);
        EXPECT_EQ(attr, s.after) << "expected attributes " << s.after << ", got " << attr;
        // Opening for writing shows that the attribute has an effect and is not merely remembered.
        // When the open is refused, _lclose gets HFILE_ERROR and just fails.
        HFILE h = _lopen(at("A.TXT").c_str(), WRITE);
        EXPECT_EQ(h != HFILE_ERROR, s.writable);
        _lclose(h);
    }
    EXPECT_EQ(DosSetFileAttr(at("NONE.TXT").c_str(), 0), DOSERR_FILE_NOT_FOUND);
}

TEST_F(DosTest, FileTimeRoundTrips) {
    // Opened for reading, and yet the times below are set through it: changing the time needs no
    // write access.
    HFILE h = _lopen(at("A.TXT").c_str(), READ);
    ASSERT_NE(h, HFILE_ERROR);
    // The rows reach both ends of the range: seven bits of year run from 1980 to 1980 + 127 =
    // 2107. They also include a leap day and a moment at the limit of a signed 32-bit time. The
    // seconds are even, since odd ones could not come back unchanged.
    struct {
        int y, mo, d, h, mi, s;
    } cases[] = {
        {1980, 1, 1, 0, 0, 0},   {1999, 12, 31, 23, 59, 58}, {2024, 2, 29, 12, 34, 56},
        {2038, 1, 19, 3, 14, 8}, {2107, 12, 31, 23, 59, 58},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
        // For 29 February 2024 this is 44 * 512 + 2 * 32 + 29 = 22621. The last row, with year
        // 127, still fits in 16 bits.
        WORD date = (WORD)(((c.y - 1980) << 9) | (c.mo << 5) | c.d);
        WORD time = (WORD)((c.h << 11) | (c.mi << 5) | (c.s / 2));
        ASSERT_EQ(DosSetFileTime(h, date, time), 0);
        WORD got_date = 0, got_time = 0;
        ASSERT_EQ(DosGetFileTime(h, &got_date, &got_time), 0);
        EXPECT_EQ(got_date, date);
        EXPECT_EQ(got_time, time);
        struct stat st;
        stat(host_at("A.TXT").c_str(), &st);
        EXPECT_EQ(st.st_mtime, local_time(c.y, c.mo, c.d, c.h, c.mi, c.s))
            << "the host file carries the same moment in local time";
    }
    // Each row fits the bit fields but names no real moment. The year is 2000, a leap year, and
    // still has no 30 February; seconds of 30 stand for 60.
    struct {
        const char* row;
        WORD date, time;
    } bad[] = {
        {"month_13", (20 << 9) | (13 << 5) | 1, 0},
        {"day_0", (20 << 9) | (1 << 5) | 0, 0},
        {"february_30", (20 << 9) | (2 << 5) | 30, 0},
        {"hour_24", (20 << 9) | (1 << 5) | 1, 24 << 11},
        {"second_60", (20 << 9) | (1 << 5) | 1, 30},
    };
    for (auto& b : bad) {
        SCOPED_TRACE(b.row);
        EXPECT_EQ(DosSetFileTime(h, b.date, b.time), DOSERR_INVALID_DATA);
    }
    _lclose(h);
    // 0x2821 is 1 January 2000, a valid date, so the closed handle is the one reason left for the
    // refusal.
    EXPECT_EQ(DosSetFileTime(h, 0x2821, 0), DOSERR_INVALID_HANDLE);
}

// Runs the calls as one sequence on one directory tree. Rows build on earlier ones: delete_missing
// needs delete_file, mkdir_existing needs mkdir, and the final rmdir removes what mkdir made.
// Moving a row can change the result of others.
TEST_F(DosTest, DeleteRenameAndDirectoryErrors) {
    put("FULL/INSIDE.TXT", "x");
    put("MOVE/CHILD.TXT", "child");
    make_readonly("B.DOC");
    // Makes SUBDIR the current directory so that rmdir_current has something to be refused for.
    ASSERT_EQ(w16_set_current_dir(at("SUBDIR").c_str()), 0);
    struct {
        const char* row;
        // Kept as functions so that the calls happen in the loop, in table order, and not while
        // the table is being built.
        std::function<int()> run;
        // Read-only protects against deletion but not against renaming, so B.DOC may become C.DOC.
        // Removing a missing directory or a file answers "path not found", not "file not found".
        int err;
    } cases[] = {
        {"delete_file", [&] { return DosDelete(at("A.TXT").c_str()); }, 0},
        {"delete_missing", [&] { return DosDelete(at("A.TXT").c_str()); }, DOSERR_FILE_NOT_FOUND},
        {"delete_in_missing_dir", [&] { return DosDelete(at("NO\\A.TXT").c_str()); },
         DOSERR_PATH_NOT_FOUND},
        {"delete_read_only", [&] { return DosDelete(at("B.DOC").c_str()); }, DOSERR_ACCESS_DENIED},
        {"delete_directory", [&] { return DosDelete(at("FULL").c_str()); }, DOSERR_ACCESS_DENIED},
        {"delete_wildcard", [&] { return DosDelete(at("*.TXT").c_str()); }, DOSERR_FILE_NOT_FOUND},
        {"rename_file", [&] { return DosRename(at("AB.TXT").c_str(), at("NEW.TXT").c_str()); }, 0},
        {"rename_missing", [&] { return DosRename(at("GONE.TXT").c_str(), at("N2.TXT").c_str()); },
         DOSERR_FILE_NOT_FOUND},
        {"rename_onto_existing",
         [&] { return DosRename(at("ABC.TXT").c_str(), at("README").c_str()); },
         DOSERR_ACCESS_DENIED},
        {"rename_into_missing_dir",
         [&] { return DosRename(at("ABC.TXT").c_str(), at("NO\\ABC.TXT").c_str()); },
         DOSERR_PATH_NOT_FOUND},
        {"rename_read_only", [&] { return DosRename(at("B.DOC").c_str(), at("C.DOC").c_str()); },
         0},
        {"rename_across_drives",
         [&] { return DosRename(at("ABC.TXT").c_str(), "Z:\\tmp\\W16MOVED.TXT"); },
         DOSERR_NOT_SAME_DEVICE},
        {"rename_directory", [&] { return DosRename(at("MOVE").c_str(), at("MOVED").c_str()); }, 0},
        {"mkdir", [&] { return DosMkDir(at("MADE").c_str()); }, 0},
        {"mkdir_existing", [&] { return DosMkDir(at("MADE").c_str()); }, DOSERR_ACCESS_DENIED},
        {"mkdir_over_file", [&] { return DosMkDir(at("README").c_str()); }, DOSERR_ACCESS_DENIED},
        {"mkdir_missing_parent", [&] { return DosMkDir(at("NO\\MADE").c_str()); },
         DOSERR_PATH_NOT_FOUND},
        {"rmdir_not_empty", [&] { return DosRmDir(at("FULL").c_str()); }, DOSERR_ACCESS_DENIED},
        {"rmdir_current", [&] { return DosRmDir(at("SUBDIR").c_str()); }, DOSERR_CURRENT_DIRECTORY},
        {"rmdir_missing", [&] { return DosRmDir(at("NOSUCH").c_str()); }, DOSERR_PATH_NOT_FOUND},
        {"rmdir_file", [&] { return DosRmDir(at("README").c_str()); }, DOSERR_PATH_NOT_FOUND},
        {"rmdir_root", [&] { return DosRmDir("C:\\"); }, DOSERR_ACCESS_DENIED},
        {"rmdir", [&] { return DosRmDir(at("MADE").c_str()); }, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        int got = c.run();
        EXPECT_EQ(got, c.err) << "expected " << c.err << ", got " << got;
    }
    EXPECT_FALSE(exists("A.TXT"));
    // The content tells the two spellings apart: AB.TXT was moved, not its lower-case twin, which
    // holds "ab.txt".
    EXPECT_EQ(get("NEW.TXT"), "AB.TXT");
    EXPECT_TRUE(exists("ABC.TXT")) << "a refused rename leaves the file where it was";
    EXPECT_FALSE(std::filesystem::exists("/tmp/W16MOVED.TXT"));
    EXPECT_EQ(get("MOVED/CHILD.TXT"), "child") << "a renamed directory keeps its contents";
    EXPECT_TRUE(exists("C.DOC"));
    EXPECT_TRUE(exists("FULL/INSIDE.TXT"));
    EXPECT_FALSE(exists("MADE"));
}

TEST_F(DosTest, CurrentDriveAndDirectory) {
    char buf[68];
    ASSERT_EQ(DosSetCurDir(at("subdir").c_str()), 0);
    // This call numbers drives from 1, with 0 for the current one, so 3 is C: and 17 is Q:.
    // DosGetDrive and DosSetDrive count from 0, where C: is 2, Q: is 16 and Z: is 25.
    ASSERT_EQ(DosGetCurDir(0, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), at("SUBDIR")) << "DOS shows the directory in upper case";
    ASSERT_EQ(DosGetCurDir(3, buf, sizeof buf), 0) << "3 is C:";
    EXPECT_EQ(std::string(buf), at("SUBDIR"));
    EXPECT_EQ(DosGetCurDir(0, buf, 4), DOSERR_INVALID_FUNCTION) << "too small a buffer";
    EXPECT_EQ(DosGetCurDir(17, buf, sizeof buf), DOSERR_INVALID_DRIVE) << "Q: is not mapped";
    EXPECT_EQ(DosSetCurDir(at("NOSUCH").c_str()), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(DosSetCurDir(at("README").c_str()), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(DosSetCurDir(nullptr), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(DosGetDrive(), 2);
    EXPECT_EQ(DosSetDrive(16), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(DosGetDrive(), 2) << "a refused drive leaves the current one";
    ASSERT_EQ(DosSetDrive(25), 0);
    EXPECT_EQ(DosGetDrive(), 25);
    // Asks for C: while Z: is current. The answer also shows that the three refused DosSetCurDir
    // calls above changed nothing.
    ASSERT_EQ(DosGetCurDir(3, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), at("SUBDIR")) << "each drive keeps its own directory";
    EXPECT_EQ(DosSetDrive(2), 0);
}

TEST_F(DosTest, DiskFreeWithOverride) {
    DWORD avail = 0, total = 0;
    WORD bps = 0, spc = 0;
    ASSERT_EQ(DosGetDiskFree(0, &avail, &total, &bps, &spc), 0);
    EXPECT_EQ(bps, 512);
    EXPECT_GE(spc, 1);
    EXPECT_LE(spc, 64);
    EXPECT_GE(total, avail);
    DWORD cluster = (DWORD)bps * spc;
    // avail counts clusters. The product is formed in 64 bits, because a 32-bit one could wrap
    // round and pass the limit by accident.
    EXPECT_LE((unsigned long long)avail * cluster, 0x7FFF8000ULL) << "at most 2 GB, as DOS shows";
    DWORD real_avail = avail;
    struct {
        // Text given to W16_FREE_C. A number sets the free bytes, rounded down to whole clusters
        // and capped just below 2 GB; text that is no number, or a negative one, is ignored and
        // the real free space shown.
        const char* value;
        unsigned long long bytes; // ~0 for "the real free space"
    } cases[] = {
        {"0", 0},        {"1048576", 1048576}, {"1000000", 1000000}, {"99999999999", 0x7FFF8000ULL},
        {"junk", ~0ULL}, {"-5", ~0ULL},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Takes effect at the next call, without w16_paths_init, unlike the drive settings in the
        // next test.
        setenv("W16_FREE_C", c.value, 1);
        ASSERT_EQ(DosGetDiskFree(3, &avail, &total, &bps, &spc), 0);
        // With clusters of 32768 bytes, 1048576 gives 32 clusters and 1000000 gives 30, the
        // remainder being lost.
        DWORD want = c.bytes == ~0ULL ? real_avail : (DWORD)(c.bytes / cluster);
        // The real free space may move a little while the test runs.
        if (c.bytes == ~0ULL)
            EXPECT_NEAR((double)avail, (double)want, 1000.0);
        else
            EXPECT_EQ(avail, want) << "expected " << want << " clusters, got " << avail;
        EXPECT_GE(total, avail);
    }
    unsetenv("W16_FREE_C");
    EXPECT_EQ(DosGetDiskFree(17, &avail, &total, &bps, &spc), DOSERR_INVALID_DRIVE);
}

TEST_F(DosTest, ADiskSizeFillsUpAndFreeSpaceAgrees) {
    std::filesystem::create_directories(host_at("DISK"));
    std::ofstream(host_at("DISK/OLD.BIN"), std::ios::binary) << std::string(1000, 'o');
    setenv("W16_DRIVE_D", host_at("DISK").c_str(), 1);
    setenv("W16_DISKSIZE_D", "4096", 1);
    // The drive map is read from the environment here, so both variables have to be set first.
    w16_paths_init(w16test_root());
    // 4 is D:, counted from 1. Each call also checks the total, so the capacity has to stay 4096
    // while files come and go.
    auto free_bytes = [] {
        DWORD avail = 0, total = 0;
        WORD bps = 0, spc = 0;
        EXPECT_EQ(DosGetDiskFree(4, &avail, &total, &bps, &spc), 0);
        EXPECT_EQ(total * bps * spc, 4096u) << "the capacity is the disk's size";
        return avail * bps * spc;
    };
    EXPECT_EQ(free_bytes(), 3072u) << "4096 less the 1000 bytes there, in whole clusters";
    HFILE h = _lcreat("D:\\NEW.BIN", 0);
    ASSERT_NE(h, HFILE_ERROR);
    std::string chunk(2000, 'n');
    EXPECT_EQ(_lwrite(h, chunk.data(), 2000), 2000u);
    // 1000 old bytes and 2000 new ones leave 4096 - 3000 = 1096. The limit counts bytes, although
    // free space is shown in whole clusters.
    EXPECT_EQ(_lwrite(h, chunk.data(), 2000), 1096u) << "only what still fits is written";
    EXPECT_EQ(_lwrite(h, chunk.data(), 10), 0u) << "a full disk takes nothing";
    EXPECT_EQ(free_bytes(), 0u);
    EXPECT_EQ(_llseek(h, 0, 0), 0);
    EXPECT_EQ(_lwrite(h, chunk.data(), 500), 500u) << "rewriting what is there needs no room";
    _lclose(h);
    // NEW.BIN now holds 3096 bytes, so deleting OLD.BIN leaves 1000 free, shown as one cluster of
    // 512.
    EXPECT_EQ(DosDelete("D:\\OLD.BIN"), 0);
    EXPECT_EQ(free_bytes(), 1000u / 512 * 512) << "a deleted file's bytes are free again";
    // TearDown does not touch the environment or the drive map, so both are put back here for the
    // tests that follow.
    unsetenv("W16_DRIVE_D");
    unsetenv("W16_DISKSIZE_D");
    w16_paths_init(w16test_root());
}
