// DOS file handles and the kernel file API: OpenFile modes and the OFSTRUCT they fill, the search
// order for a plain name, reads, writes, seeks and truncation, the refusals of read-only files,
// read-only paths and loaded modules, dead handles, temporary file names and drive types.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>
#include <w16/dos.h>
#include <w16/gdi.h>
#include "dosdir_fixture.h"

namespace {

// Adds three things to the fresh directory: a writable file of 12 bytes, whose length the read,
// seek and truncation checks count on, a read-only file and an empty subdirectory.
struct FileTest : DosDirTest {
    void SetUp() override {
        DosDirTest::SetUp();
        put("DATA.TXT", "hello, world");
        put("RO.TXT", "locked");
        make_readonly("RO.TXT");
        std::filesystem::create_directories(host_at("SUB"));
    }
};

// Reads the path without trusting it to be terminated: strnlen stops at the end of the field, so a
// structure still full of filler bytes gives a long string and not a read beyond it.
std::string path_of(const OFSTRUCT& of) {
    return std::string(of.szPathName, strnlen(of.szPathName, sizeof of.szPathName));
}

} // namespace

// Opens one name per row and checks the handle, the error and the path left in the structure. The
// fields have to be filled on failure as well, since programs show nErrCode and szPathName to the
// user.
TEST_F(FileTest, OpenFileFillsTheOfstructForEachMode) {
    struct {
        const char* row;
        // dos.substr(6) is the serial number alone: "C:\TST7" gives "7", so the lower-case row
        // opens "c:\tst7\data.txt". Surplus ".." parts stop at the root, so the escape row still
        // ends in the test directory.
        std::string name;
        UINT mode;
        int err; // 0 when the open succeeds
        // The full path in upper case, with ".." folded away, expected for missing files and
        // directories too. Empty means that the path is not checked, as for an unmapped drive or
        // an empty name.
        std::string path;
    } cases[] = {
        {"read", at("DATA.TXT"), OF_READ, 0, at("DATA.TXT")},
        {"lower_case_name", "c:\\tst" + dos.substr(6) + "\\data.txt", OF_READ, 0, at("DATA.TXT")},
        {"dot_dot_inside", at("SUB\\..\\DATA.TXT"), OF_READ, 0, at("DATA.TXT")},
        {"escape_above_root", "C:\\..\\..\\" + dos.substr(3) + "\\DATA.TXT", OF_READ, 0,
         at("DATA.TXT")},
        {"read_write", at("DATA.TXT"), OF_READWRITE | OF_SHARE_DENY_WRITE, 0, at("DATA.TXT")},
        {"missing_file", at("NONE.TXT"), OF_READ, DOSERR_FILE_NOT_FOUND, at("NONE.TXT")},
        {"missing_dir", at("NODIR\\X.TXT"), OF_READ, DOSERR_PATH_NOT_FOUND, at("NODIR\\X.TXT")},
        {"directory", at("SUB"), OF_READ, DOSERR_ACCESS_DENIED, at("SUB")},
        {"readonly_read", at("RO.TXT"), OF_READ | OF_SHARE_EXCLUSIVE, 0, at("RO.TXT")},
        {"readonly_write", at("RO.TXT"), OF_WRITE, DOSERR_ACCESS_DENIED, at("RO.TXT")},
        {"readonly_readwrite", at("RO.TXT"), OF_READWRITE, DOSERR_ACCESS_DENIED, at("RO.TXT")},
        {"readonly_create", at("RO.TXT"), OF_CREATE, DOSERR_ACCESS_DENIED, at("RO.TXT")},
        {"create_in_missing_dir", at("NODIR\\N.TXT"), OF_CREATE, DOSERR_PATH_NOT_FOUND,
         at("NODIR\\N.TXT")},
        {"bad_access_bits", at("DATA.TXT"), 3, 12, at("DATA.TXT")},
        {"unmapped_drive", "Q:\\X.TXT", OF_READ, DOSERR_INVALID_DRIVE, ""},
        {"empty_name", "", OF_READ, DOSERR_FILE_NOT_FOUND, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        OFSTRUCT of;
        // Filler that is neither zero nor a valid length, so that cBytes and nErrCode can be right
        // only if the call has stored them.
        memset(&of, 0xCC, sizeof of);
        HFILE h = OpenFile(c.name.c_str(), &of, c.mode);
        EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
        EXPECT_EQ(of.nErrCode, (UINT)c.err)
            << "expected error " << c.err << ", got " << of.nErrCode;
        if (c.err) {
            EXPECT_EQ(h, HFILE_ERROR);
        } else {
            EXPECT_GE(h, 5) << "DOS handles 0 to 4 are the standard devices";
            EXPECT_LE(h, 254);
            EXPECT_EQ(of.fFixedDisk, 1) << "drive C: is a hard disk";
        }
        // Closes before the next row. The readonly_read row opens with OF_SHARE_EXCLUSIVE, and
        // leaving that handle open would turn the "access denied" of the rows after it into a
        // sharing violation. After a refused open this gets HFILE_ERROR and simply fails.
        _lclose(h);
        if (!c.path.empty()) {
            EXPECT_EQ(path_of(of), c.path);
        }
    }
    EXPECT_EQ(get("RO.TXT"), "locked") << "a refused create must not truncate";
    EXPECT_FALSE(exists("NODIR"));
}

TEST_F(FileTest, ParseOnlyNamesTheFile) {
    ASSERT_EQ(w16_set_current_dir(dos.c_str()), 0);
    OFSTRUCT of;
    // OF_PARSE overrules OF_CREATE: the name is completed from the current directory and put in
    // upper case, and the answer is 0, not a handle.
    EXPECT_EQ(OpenFile("sub\\new.txt", &of, OF_PARSE | OF_CREATE), 0);
    EXPECT_EQ(path_of(of), at("SUB\\NEW.TXT"));
    EXPECT_EQ(of.nErrCode, 0u);
    EXPECT_FALSE(exists("SUB/NEW.TXT")) << "OF_PARSE must not touch the disk";
    // The host tells case apart, so a file made under the spelling given would escape the check
    // above.
    EXPECT_FALSE(exists("SUB/new.txt"));
    EXPECT_EQ(OpenFile("WIN.INI", &of, OF_PARSE), 0);
    EXPECT_EQ(path_of(of), at("WIN.INI")) << "OF_PARSE names the file here, without a search";
}

TEST_F(FileTest, ExistOpensAndClosesAgain) {
    // OF_EXIST answers a value other than HFILE_ERROR to say that the file is there, but that
    // value must not be used as a handle. The structure is filled as for a normal open.
    OFSTRUCT of;
    HFILE h = OpenFile(at("data.txt").c_str(), &of, OF_EXIST);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(path_of(of), at("DATA.TXT"));
    EXPECT_EQ(_lclose(h), HFILE_ERROR) << "the handle OF_EXIST answers is closed already";
    // Puts the date together from its low and high byte. The year sits above bit 9, counted from
    // 1980, so 40 means 2020; SetUp has just written the file, so its date is that of the host
    // clock.
    WORD date = (WORD)(of.reserved[0] | (of.reserved[1] << 8));
    EXPECT_GE(date >> 9, 40) << "the reserved bytes carry the file's DOS date (year after 2019)";
    EXPECT_EQ(OpenFile(at("GONE.TXT").c_str(), &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, (UINT)DOSERR_FILE_NOT_FOUND);
}

// The rows run in order: the second finds the file gone because the first deleted it. The refusals
// are then checked on disk, as an error code alone would not show that the file is still there.
TEST_F(FileTest, DeleteRemovesOnlyWhatDosWould) {
    struct {
        const char* row;
        const char* rel;
        // A successful delete answers 1, which is no open handle.
        HFILE result;
        int err;
    } cases[] = {
        {"file", "DATA.TXT", 1, 0},
        {"already_gone", "DATA.TXT", HFILE_ERROR, DOSERR_FILE_NOT_FOUND},
        {"read_only", "RO.TXT", HFILE_ERROR, DOSERR_ACCESS_DENIED},
        {"directory", "SUB", HFILE_ERROR, DOSERR_ACCESS_DENIED},
        {"missing_dir", "NODIR\\X.TXT", HFILE_ERROR, DOSERR_PATH_NOT_FOUND},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        OFSTRUCT of;
        EXPECT_EQ(OpenFile(at(c.rel).c_str(), &of, OF_DELETE), c.result);
        EXPECT_EQ(of.nErrCode, (UINT)c.err);
    }
    EXPECT_FALSE(exists("DATA.TXT"));
    EXPECT_TRUE(exists("RO.TXT"));
    EXPECT_TRUE(exists("SUB"));
}

TEST_F(FileTest, CreateTruncatesAndWrites) {
    OFSTRUCT of;
    HFILE h = OpenFile(at("DATA.TXT").c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(h, HFILE_ERROR);
    // Read on the host while the handle is still open: the old content goes when the file is
    // opened, not at the first write.
    EXPECT_EQ(get("DATA.TXT"), "") << "OF_CREATE truncates an existing file";
    EXPECT_EQ(_lwrite(h, "abc", 3), 3u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(get("DATA.TXT"), "abc");
    h = _lcreat(at("new.txt").c_str(), 0);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_hwrite(h, "12345", 5), 5);
    _lclose(h);
    EXPECT_EQ(get("NEW.TXT"), "12345") << "new names are made in upper case, as DOS stores them";
}

TEST_F(FileTest, ReadOnlyCreateStillWritesThroughItsHandle) {
    // Attribute 1 asks for a read-only file. The permission counts for later opens, while the
    // handle returned here keeps its write access until it is closed.
    HFILE h = _lcreat(at("MADE.RO").c_str(), 1);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "xy", 2), 2u) << "DOS gives the creator a writable handle";
    _lclose(h);
    EXPECT_EQ(get("MADE.RO"), "xy");
    struct stat st;
    ASSERT_EQ(stat(host_at("MADE.RO").c_str(), &st), 0);
    // 0222 covers the write bits of owner, group and others; none may be left.
    EXPECT_EQ(st.st_mode & 0222, 0u) << "attribute 1 leaves no write permission";
    EXPECT_EQ(_lopen(at("MADE.RO").c_str(), WRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat(at("MADE.RO").c_str(), 0), HFILE_ERROR) << "DOS refuses to recreate it";
}

// Puts copies of one file in different places and checks which is found. The rows establish the
// order of current directory, Windows directory and system directory, and that W16_PATH is
// searched when none of these has the file.
TEST_F(FileTest, PlainNameFollowsTheSearchOrder) {
    std::string win = w16test_root() + "/WINDOWS";
    // The serial number makes the name unlike any file that may already lie in the shared Windows
    // directory.
    std::string name = "SRCH" + dos.substr(6) + ".INI";
    ASSERT_EQ(w16_set_current_dir(dos.c_str()), 0);
    struct {
        const char* row;
        std::vector<std::string> hosts; // where copies of the file lie
        std::string expect;
    } cases[] = {
        {"windows_dir", {win + "/" + name}, "C:\\WINDOWS\\" + name},
        {"system_dir", {win + "/SYSTEM/" + name}, "C:\\WINDOWS\\SYSTEM\\" + name},
        {"w16_path", {host_at("PATHDIR/" + name)}, at("PATHDIR\\" + name)},
        {"current_before_windows", {host_at(name), win + "/" + name}, at(name)},
        {"windows_before_system",
         {win + "/SYSTEM/" + name, win + "/" + name},
         "C:\\WINDOWS\\" + name},
    };
    std::filesystem::create_directories(host_at("PATHDIR"));
    // The list holds a directory that does not exist and an empty entry before the useful one.
    // Both have to be passed over without ending the search.
    setenv("W16_PATH", ("C:\\NOWHERE;;" + at("PATHDIR")).c_str(), 1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        for (auto& h : c.hosts) std::ofstream(h) << c.row;
        OFSTRUCT of;
        HFILE h = OpenFile(name.c_str(), &of, OF_READ);
        EXPECT_NE(h, HFILE_ERROR);
        EXPECT_EQ(path_of(of), c.expect);
        _lclose(h);
        // The Windows and system directories lie outside the directory that TearDown removes, so
        // copies are deleted after each row. One left behind would be found by the next row.
        for (auto& h : c.hosts) std::remove(h.c_str());
    }
    std::ofstream(win + "/" + name) << "x";
    EXPECT_EQ(_lopen(name.c_str(), READ), HFILE_ERROR) << "_lopen does not search";
    OFSTRUCT of;
    // The copy in the Windows directory is still there. A search would find and truncate it;
    // creating has to ignore it and make a new file here.
    HFILE h = OpenFile(name.c_str(), &of, OF_CREATE);
    EXPECT_EQ(path_of(of), at(name)) << "OF_CREATE makes a plain name in the current directory";
    _lclose(h);
    std::remove((win + "/" + name).c_str());
    unsetenv("W16_PATH");
}

TEST_F(FileTest, ReopenUsesTheRememberedPath) {
    OFSTRUCT of;
    HFILE h = OpenFile(at("DATA.TXT").c_str(), &of, OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    // Moves away from the file's directory, so that reopening has to rely on the full path kept in
    // the structure.
    ASSERT_EQ(w16_set_current_dir(at("SUB").c_str()), 0);
    // The name is null, so the path can come from nowhere but of.szPathName.
    h = OpenFile(nullptr, &of, OF_READ | OF_REOPEN);
    ASSERT_NE(h, HFILE_ERROR);
    char buf[6] = {0};
    EXPECT_EQ(_lread(h, buf, 5), 5u);
    EXPECT_STREQ(buf, "hello");
    _lclose(h);
}

TEST_F(FileTest, ReadsWritesAndHandleAccess) {
    HFILE r = _lopen(at("DATA.TXT").c_str(), READ | OF_SHARE_DENY_NONE);
    ASSERT_NE(r, HFILE_ERROR);
    char buf[32] = {0};
    // Asks for 32 bytes of a 12-byte file. A short count is the normal sign of the end and no
    // error, and the next read answers 0.
    EXPECT_EQ(_lread(r, buf, sizeof buf), 12u) << "a read past the end answers what was there";
    EXPECT_STREQ(buf, "hello, world");
    EXPECT_EQ(_lread(r, buf, sizeof buf), 0u) << "at the end";
    EXPECT_EQ(_lwrite(r, "x", 1), (UINT)HFILE_ERROR) << "the handle was opened for reading";
    EXPECT_EQ(_lread(r, nullptr, 4), (UINT)HFILE_ERROR);
    _lclose(r);
    // Opening for writing keeps the content, unlike OF_CREATE, so writing five bytes replaces
    // "hello" and leaves the rest as it was.
    HFILE w = _lopen(at("DATA.TXT").c_str(), WRITE);
    ASSERT_NE(w, HFILE_ERROR);
    EXPECT_EQ(_lread(w, buf, 4), (UINT)HFILE_ERROR) << "the handle was opened for writing";
    EXPECT_EQ(_lwrite(w, "HELLO", 5), 5u);
    _lclose(w);
    EXPECT_EQ(get("DATA.TXT"), "HELLO, world");
    EXPECT_EQ(_lopen(at("DATA.TXT").c_str(), 3), HFILE_ERROR) << "access bits 3 name no access";
}

// In DOS a write of no bytes sets the file's length to the current position. A write function that
// returned early for a count of 0 would lose this.
TEST_F(FileTest, WriteOfZeroBytesTruncatesAtThePosition) {
    struct {
        const char* row;
        LONG seek;
        bool hwrite; // _hwrite instead of _lwrite
        // Truncating beyond the end makes the file longer: from 12 bytes to position 20 adds eight
        // zero bytes.
        std::string left;
    } cases[] = {
        {"middle", 5, false, "hello"},
        {"start", 0, false, ""},
        {"end", 12, true, "hello, world"},
        {"past_end", 20, true, std::string("hello, world") + std::string(8, '\0')},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Restores the full text, since the row before has changed the file's length.
        put("DATA.TXT", "hello, world");
        HFILE h = _lopen(at("DATA.TXT").c_str(), READ_WRITE);
        ASSERT_NE(h, HFILE_ERROR);
        EXPECT_EQ(_llseek(h, c.seek, 0), c.seek);
        if (c.hwrite)
            EXPECT_EQ(_hwrite(h, "", 0), 0);
        else
            EXPECT_EQ(_lwrite(h, "", 0), 0u);
        _lclose(h);
        EXPECT_EQ(get("DATA.TXT"), c.left);
    }
    HFILE r = _lopen(at("DATA.TXT").c_str(), READ);
    EXPECT_EQ(_lwrite(r, "", 0), (UINT)HFILE_ERROR) << "no truncation through a read handle";
    _lclose(r);
}

// The steps move one handle along, so each starts from the position the last one left. A refused
// seek must not move it, or the steps after it would end elsewhere.
TEST_F(FileTest, SeekFromEachOrigin) {
    put("HUNDRED.BIN", std::string(100, 'x'));
    HFILE h = _lopen(at("HUNDRED.BIN").c_str(), READ);
    ASSERT_NE(h, HFILE_ERROR);
    // Origins 0, 1 and 2 are the start, the current position and the end. From 10, +5 gives 15,
    // and 10 before the end of 100 gives 90. Landing before the start or using origin 3 is
    // refused. Position 120 lies past the end and is allowed, and 120 back from there gives 0.
    struct {
        LONG offset;
        int origin;
        LONG result; // -1 leaves the position where it was
        LONG after;
    } steps[] = {
        {10, 0, 10, 10},    {5, 1, 15, 15},  {-10, 2, 90, 90},  {0, 2, 100, 100}, {-1, 0, -1, 100},
        {-200, 1, -1, 100}, {0, 3, -1, 100}, {20, 2, 120, 120}, {-120, 1, 0, 0},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "offset " << s.offset << " origin " << s.origin);
        EXPECT_EQ(_llseek(h, s.offset, s.origin), s.result);
        // A move of 0 from the current position reports where the handle is without changing it.
        EXPECT_EQ(_llseek(h, 0, 1), s.after);
    }
    _lclose(h);
}

// Sizes and positions are unsigned 32-bit: a file past 2 GB is sought and read whole, and a
// file past 4 GB shows its first W16_FILE_MAX bytes; nothing wraps. The files are sparse.
TEST_F(FileTest, FilesPastTwoGigabytesAreReadUpToTheLargestSize) {
    const struct {
        const char* row;
        long long size;
        // For 3 GB this is the real size, 0xC0000000, which would be negative as a signed 32-bit
        // number. The 5 GB file does not fit in 32 bits and is shown as W16_FILE_MAX, not as the 1
        // GB left after wrapping.
        DWORD shown; // the size the file shows
    } rows[] = {
        {"three_gb", 3LL << 30, 0xC0000000u},
        {"five_gb", 5LL << 30, W16_FILE_MAX},
    };
    const std::string mark = "MARK past 2 GB..";
    for (auto& r : rows) {
        SCOPED_TRACE(r.row);
        std::string host = host_at("BIG.BIN");
        put("BIG.BIN", "");
        // Lengthens the empty file without writing data, so gigabytes of size take almost no room
        // on disk.
        ASSERT_EQ(truncate(host.c_str(), r.size), 0);
        int fd = open(host.c_str(), O_WRONLY);
        // 0x90000000 is 2.25 GB, beyond what a signed 32-bit position can name, so a sign error
        // anywhere on the way would miss the mark.
        ASSERT_EQ(pwrite(fd, mark.data(), 16, (off_t)0x90000000u), 16);
        // Placed in the last four bytes the file shows. In the 5 GB file more bytes follow on the
        // host, and they must stay out of reach.
        ASSERT_EQ(pwrite(fd, "TAIL", 4, (off_t)r.shown - 4), 4);
        close(fd);
        DOSFINDDATA fd_rec;
        ASSERT_EQ(DosFindFirst(at("BIG.BIN").c_str(), 0, &fd_rec), 0);
        DWORD size = fd_rec.size; // the packed record's field, read once into place
        EXPECT_EQ(size, r.shown) << "expected the size " << r.shown << ", got " << size;
        HFILE h = _lopen(at("BIG.BIN").c_str(), READ);
        ASSERT_NE(h, HFILE_ERROR);
        EXPECT_EQ((DWORD)_llseek(h, 0, 2), r.shown);
        // Counted from the start, the offset is taken as unsigned, although LONG makes it
        // negative. Counted from the end, as in the -4 below, it keeps its sign.
        EXPECT_EQ((DWORD)_llseek(h, (LONG)0x90000000u, 0), 0x90000000u);
        char buf[16] = {};
        EXPECT_EQ(_lread(h, buf, 16), 16u);
        EXPECT_EQ(std::string(buf, 16), mark);
        EXPECT_EQ((DWORD)_llseek(h, -4, 2), r.shown - 4);
        EXPECT_EQ(_lread(h, buf, 16), 4u) << "the read ends where the file shows its end";
        EXPECT_EQ(std::string(buf, 4), "TAIL");
        EXPECT_EQ(_llseek(h, (LONG)(W16_FILE_MAX + 1), 0), HFILE_ERROR) << "past the largest";
        EXPECT_EQ((DWORD)_llseek(h, 0, 1), r.shown) << "a refused seek leaves the position";
        _lclose(h);
        DosDelete(at("BIG.BIN").c_str());
    }
}

// Handles come from the program and may be anything. Each call has to check the number before
// using it to look up a file.
TEST_F(FileTest, DeadHandlesFailWithoutHarm) {
    HFILE closed = _lopen(at("DATA.TXT").c_str(), READ);
    ASSERT_NE(closed, HFILE_ERROR);
    ASSERT_EQ(_lclose(closed), 0);
    // A handle already closed, numbers of standard devices, 255 just above the largest valid
    // handle, a number far out of range and two negative ones. -1 is HFILE_ERROR itself, which a
    // program that skips its checks passes on.
    HFILE handles[] = {closed, 0, 1, 2, 4, 255, 0x7FFF, -1, -32768};
    for (HFILE h : handles) {
        SCOPED_TRACE(h);
        char buf[4];
        WORD date, time;
        EXPECT_EQ(_lread(h, buf, 4), (UINT)HFILE_ERROR);
        EXPECT_EQ(_lwrite(h, "abcd", 4), (UINT)HFILE_ERROR);
        EXPECT_EQ(_hread(h, buf, 4), HFILE_ERROR);
        EXPECT_EQ(_hwrite(h, "abcd", 4), HFILE_ERROR);
        EXPECT_EQ(_llseek(h, 0, 0), HFILE_ERROR);
        EXPECT_EQ(_lclose(h), HFILE_ERROR);
        EXPECT_EQ(DosGetFileTime(h, &date, &time), DOSERR_INVALID_HANDLE);
    }
    EXPECT_EQ(OpenFile(at("DATA.TXT").c_str(), nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(nullptr, READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat(nullptr, 0), HFILE_ERROR);
}

TEST_F(FileTest, HandleTableRunsOutAtTwoHundredAndFifty) {
    std::vector<HFILE> open;
    for (;;) {
        HFILE h = _lopen(at("DATA.TXT").c_str(), READ);
        if (h == HFILE_ERROR) break;
        open.push_back(h);
        // Ends the loop if the table has no limit; without this it would go on until the host ran
        // out of descriptors.
        ASSERT_LE(open.size(), 250u);
    }
    EXPECT_EQ(open.size(), 250u) << "expected DOS handles 5 to 254, got " << open.size();
    OFSTRUCT of;
    // _lopen can only say that it failed. OpenFile also gives the reason, so the full table is
    // checked through it.
    EXPECT_EQ(OpenFile(at("DATA.TXT").c_str(), &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, (UINT)DOSERR_TOO_MANY_OPEN_FILES);
    // Frees one handle to show that its place is used again. The new handle goes back into the
    // list so that the final loop covers it too.
    _lclose(open.back());
    open.pop_back();
    HFILE again = _lopen(at("DATA.TXT").c_str(), READ);
    EXPECT_NE(again, HFILE_ERROR);
    open.push_back(again);
    // The same call that TearDown makes. Afterwards each number must be dead, which the failing
    // _lclose shows.
    w16_files_close_all();
    for (HFILE h : open) EXPECT_EQ(_lclose(h), HFILE_ERROR) << "handle " << h << " still open";
}

TEST_F(FileTest, PathLongerThanTheOfstructFails) {
    // dos is "C:\TSTn"; the name fills the full path to exactly 127 or 128 characters.
    std::string fits = at(std::string(127 - dos.size() - 1, 'L'));
    // With "C:\TST7", seven characters, 128 - 7 - 1 = 120 letters follow the backslash and make
    // 128. szPathName needs a byte for its terminator, so this is one too many.
    std::string over = at(std::string(128 - dos.size() - 1, 'L'));
    ASSERT_EQ(fits.size(), 127u);
    OFSTRUCT of;
    HFILE h = OpenFile(fits.c_str(), &of, OF_CREATE);
    EXPECT_NE(h, HFILE_ERROR) << "127 characters fit";
    _lclose(h);
    EXPECT_EQ(OpenFile(over.c_str(), &of, OF_CREATE), HFILE_ERROR);
    // Refused before anything is created. A file made under a cut-off name would be one the
    // program could not find again.
    EXPECT_EQ(of.nErrCode, (UINT)DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(strnlen(of.szPathName, sizeof of.szPathName), 127u) << "szPathName stays terminated";
    EXPECT_FALSE(exists(std::string(128 - dos.size() - 1, 'L')));
    // _lcreat has no structure to fill but keeps the same limit, so a file cannot be made through
    // it that OpenFile could not name.
    EXPECT_EQ(_lcreat(over.c_str(), 0), HFILE_ERROR);
}

TEST_F(FileTest, ReadOnlySettingRefusesEveryChange) {
    put("LOCKED/KEEP.TXT", "keep");
    put("FREE.TXT", "free");
    std::string keep = at("LOCKED\\KEEP.TXT");
    // Opens, closes whatever came back and returns the error. Closing is harmless when the open
    // failed, and also for OF_DELETE, whose answer of 1 is not an open handle.
    auto of_err = [](const std::string& name, UINT mode) {
        OFSTRUCT of;
        _lclose(OpenFile(name.c_str(), &of, mode));
        return (int)of.nErrCode;
    };
    struct {
        const char* row;
        // The functions run in the loop, after the setting is in force. Built as plain values, the
        // results would come from a directory that is still writable.
        std::function<int()> run;
        // _lcreat gives no reason, so its row expects HFILE_ERROR, and GetTempFileName reports
        // failure as 0. In the open_read row 0 means success: reading remains allowed.
        int err;
    } cases[] = {
        {"open_write", [&] { return of_err(keep, OF_WRITE); }, DOSERR_ACCESS_DENIED},
        {"open_readwrite", [&] { return of_err(keep, OF_READWRITE); }, DOSERR_ACCESS_DENIED},
        {"create", [&] { return of_err(keep, OF_CREATE); }, DOSERR_ACCESS_DENIED},
        {"create_new", [&] { return of_err(at("LOCKED\\NEW.TXT"), OF_CREATE); },
         DOSERR_ACCESS_DENIED},
        {"of_delete", [&] { return of_err(keep, OF_DELETE); }, DOSERR_ACCESS_DENIED},
        {"lcreat", [&] { return (int)_lcreat(keep.c_str(), 0); }, HFILE_ERROR},
        {"dos_delete", [&] { return DosDelete(keep.c_str()); }, DOSERR_ACCESS_DENIED},
        {"dos_mkdir", [&] { return DosMkDir(at("LOCKED\\NEWDIR").c_str()); }, DOSERR_ACCESS_DENIED},
        {"rename_out", [&] { return DosRename(keep.c_str(), at("OUT.TXT").c_str()); },
         DOSERR_ACCESS_DENIED},
        {"rename_in",
         [&] { return DosRename(at("FREE.TXT").c_str(), at("LOCKED\\IN.TXT").c_str()); },
         DOSERR_ACCESS_DENIED},
        {"set_attr", [&] { return DosSetFileAttr(keep.c_str(), DOSATTR_READONLY); },
         DOSERR_ACCESS_DENIED},
        {"temp_file",
         [&] {
             char out[144];
             // W16_TEMP names the locked directory during the loop. A unique number of 0 asks for
             // a file to be created there, which has to fail.
             return GetTempFileName(0, "L", 0, out);
         },
         0},
        {"open_read", [&] { return of_err(keep, OF_READ); }, 0},
    };
    setenv("W16_READONLY", at("LOCKED").c_str(), 1);
    setenv("W16_TEMP", at("LOCKED").c_str(), 1);
    // The read-only list is taken from the environment here, so the call has to follow setenv, and
    // it is made again after unsetenv to lift the setting.
    w16_paths_init(w16test_root());
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        int got = c.run();
        EXPECT_EQ(got, c.err) << "expected " << c.err << ", got " << got;
    }
    unsetenv("W16_READONLY");
    unsetenv("W16_TEMP");
    w16_paths_init(w16test_root());
    w16_set_current_drive(2);
    EXPECT_EQ(get("LOCKED/KEEP.TXT"), "keep");
    EXPECT_TRUE(exists("FREE.TXT"));
    EXPECT_FALSE(exists("LOCKED/NEW.TXT"));
    EXPECT_FALSE(exists("LOCKED/NEWDIR"));
    // Counts what is in the directory. One entry, KEEP.TXT, also rules out stray files under names
    // the checks above do not think of.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host_at("LOCKED")),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing may appear under the read-only path";
}

// Of host names that differ only in case, the one spelt is the one opened; a name that matches
// several of them and none exactly is not found rather than guessed, and so is a directory; a
// host name holding '\\' is never reached through a DOS path.
TEST_F(FileTest, HostNamesDifferingInCaseAreNeverConfused) {
    put("readme.txt", "lower");
    put("README.TXT", "upper");
    put("Only.txt", "only");
    // One host file with a backslash in its name. As a DOS path the same text means SLASH.TXT in a
    // directory BACK, which does not exist, hence "path not found" in the table.
    put("back\\slash.txt", "backslash");
    put("Docs/A.TXT", "mixed");
    put("DOCS/A.TXT", "upper dir");
    // "only.txt" opens Only.txt because no other file comes close. "Readme.Txt" fits two files and
    // equals neither. The same rule holds for each directory on the way: "docs" fits both Docs and
    // DOCS, so the path fails before the file is looked for.
    struct {
        const char* name;
        const char* content; // null: not opened
        int err;
    } rows[] = {
        {"readme.txt", "lower", 0},
        {"README.TXT", "upper", 0},
        {"Readme.Txt", nullptr, DOSERR_FILE_NOT_FOUND},
        {"ONLY.TXT", "only", 0},
        {"only.txt", "only", 0},
        {"back\\slash.txt", nullptr, DOSERR_PATH_NOT_FOUND},
        {"BACK\\SLASH.TXT", nullptr, DOSERR_PATH_NOT_FOUND},
        {"Docs\\a.txt", "mixed", 0},
        {"DOCS\\a.txt", "upper dir", 0},
        {"docs\\a.txt", nullptr, DOSERR_PATH_NOT_FOUND},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        OFSTRUCT of;
        HFILE h = OpenFile(at(r.name).c_str(), &of, OF_READ);
        if (!r.content) {
            EXPECT_EQ(h, HFILE_ERROR);
            EXPECT_EQ((int)of.nErrCode, r.err) << "expected " << r.err << ", got " << of.nErrCode;
            continue;
        }
        ASSERT_NE(h, HFILE_ERROR) << "error " << of.nErrCode;
        char buf[32] = {};
        // Leaves the last byte zero, so the buffer can be compared as a string.
        _lread(h, buf, sizeof buf - 1);
        _lclose(h);
        EXPECT_STREQ(buf, r.content);
    }
    OFSTRUCT of;
    // Creating it would add a third spelling, or truncate one of the two files at random.
    EXPECT_EQ(OpenFile(at("Readme.Txt").c_str(), &of, OF_CREATE), HFILE_ERROR)
        << "an ambiguous name is not created either";
    EXPECT_EQ(OpenFile(at("README.TXT").c_str(), &of, OF_DELETE), 1);
    EXPECT_EQ(get("readme.txt"), "lower") << "deleting README.TXT removed readme.txt";
    _lclose(OpenFile(at("Docs\\new.txt").c_str(), &of, OF_CREATE));
    EXPECT_TRUE(exists("Docs/NEW.TXT")) << "a new name goes into the directory spelt, upper case";
    EXPECT_FALSE(exists("DOCS/NEW.TXT"));
}

// What is not a regular file (a pipe, a socket, a device) is refused with "access denied" by
// every way of opening it, at once: opening a pipe that no one writes must not wait, and a
// device that never ends must not be handed out as a file. An alarm ends the test if one waits.
TEST_F(FileTest, PipesSocketsAndDevicesAreRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo(host_at("PIPE").c_str(), 0666), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sock_path = host_at("SOCK");
    // sun_path is a small fixed array and strcpy does not check its size, so a long test root has
    // to stop the test here.
    ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
    strcpy(addr.sun_path, sock_path.c_str());
    // Binding is what makes the socket appear as a file in the directory.
    ASSERT_EQ(bind(sock, (sockaddr*)&addr, sizeof addr), 0);
    // The link itself looks harmless; the refusal has to come from what it points to.
    std::filesystem::create_symlink("/dev/zero", host_at("ZERO.LNK"));
    // Z: shows the host's root directory, so devices can also be named directly, without a link.
    const std::string names[] = {at("PIPE"),      at("SOCK"),         at("ZERO.LNK"),
                                 "Z:\\dev\\zero", "Z:\\dev\\urandom", "Z:\\dev\\null"};
    struct {
        const char* row;
        // Opens the name in one way, answers the handle and stores the error, so that one loop can
        // try each way on each name.
        std::function<HFILE(const std::string&, int*)> open;
    } ways[] = {
        {"of_read",
         [](const std::string& n, int* e) {
             OFSTRUCT of;
             HFILE h = OpenFile(n.c_str(), &of, OF_READ);
             *e = of.nErrCode;
             return h;
         }},
        {"of_write",
         [](const std::string& n, int* e) {
             OFSTRUCT of;
             HFILE h = OpenFile(n.c_str(), &of, OF_WRITE);
             *e = of.nErrCode;
             return h;
         }},
        {"of_readwrite",
         [](const std::string& n, int* e) {
             OFSTRUCT of;
             HFILE h = OpenFile(n.c_str(), &of, OF_READWRITE);
             *e = of.nErrCode;
             return h;
         }},
        {"of_create",
         [](const std::string& n, int* e) {
             OFSTRUCT of;
             HFILE h = OpenFile(n.c_str(), &of, OF_CREATE);
             *e = of.nErrCode;
             return h;
         }},
        {"lopen",
         [](const std::string& n, int* e) {
             *e = DOSERR_ACCESS_DENIED;
             // _lopen and _lcreat give no error code, so these two rows set the expected one
             // themselves. For them the handle is what is really checked.
             return _lopen(n.c_str(), READ);
         }},
        {"lcreat",
         [](const std::string& n, int* e) {
             *e = DOSERR_ACCESS_DENIED;
             return _lcreat(n.c_str(), 0);
         }},
    };
    // If an open blocks, SIGALRM ends the process after 20 seconds. alarm(0) below cancels it once
    // the calls that could wait are done.
    alarm(20);
    for (const std::string& name : names) {
        for (auto& w : ways) {
            SCOPED_TRACE(name + " by " + w.row);
            int err = 0;
            HFILE h = w.open(name, &err);
            EXPECT_EQ(h, HFILE_ERROR);
            EXPECT_EQ(err, DOSERR_ACCESS_DENIED) << "expected access denied, got " << err;
            if (h != HFILE_ERROR) _lclose(h);
        }
    }
    char buf[16];
    GetPrivateProfileString("a", "b", "none", buf, sizeof buf, at("PIPE").c_str());
    EXPECT_STREQ(buf, "none") << "a pipe is no INI file";
    EXPECT_EQ(GetMetaFile(at("PIPE").c_str()), 0) << "a pipe is no metafile";
    // Either answer is accepted here, no device context or one whose file cannot be written. If
    // there is one, closing it has to report the failure.
    HDC mf = CreateMetaFile(at("PIPE").c_str());
    if (mf) EXPECT_EQ(CloseMetaFile(mf), 0) << "a metafile is not written into a pipe";
    alarm(0);
    close(sock);
    struct stat st;
    EXPECT_EQ(stat("/dev/null", &st), 0);
    // Creating a file by replacing the old one would, with enough rights, put an ordinary file in
    // the place of the device.
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null was left a device";
}

// A read-only setting covers the files, not only their DOS spelling: a file of a listed
// directory reached through its Z: path, a symbolic link to it or a linked directory, a hard link
// to a listed file, and a dangling link into the listed directory all refuse every change, and
// nothing listed changes.
TEST_F(FileTest, ReadOnlySettingCoversEveryAliasOfAPath) {
    put("LOCKED/KEEP.TXT", "keep");
    put("SOLO.TXT", "solo");
    put("FREE.TXT", "free");
    namespace fs = std::filesystem;
    fs::create_symlink(host_at("LOCKED/KEEP.TXT"), host_at("ALIAS.TXT"));
    fs::create_directory_symlink(host_at("LOCKED"), host_at("LINKDIR"));
    // A hard link has no path that leads to SOLO.TXT, so comparing names, even with links
    // resolved, cannot find the connection. The file itself has to be recognised.
    fs::create_hard_link(host_at("SOLO.TXT"), host_at("HARD.TXT"));
    // The target does not exist yet. Creating DANGLE.TXT would make MADE.TXT inside the locked
    // directory, although the name given lies outside it.
    fs::create_symlink(host_at("LOCKED/MADE.TXT"), host_at("DANGLE.TXT"));
    // Z: is the host's root, so "/a/b" becomes "Z:\a\b" once the slashes are turned: the same file
    // under another drive letter.
    std::string zpath = "Z:" + host_at("LOCKED/KEEP.TXT");
    for (char& c : zpath)
        if (c == '/') c = '\\';
    auto of_err = [](const std::string& name, UINT mode) {
        OFSTRUCT of;
        _lclose(OpenFile(name.c_str(), &of, mode));
        return (int)of.nErrCode;
    };
    const std::string aliases[] = {zpath, at("ALIAS.TXT"), at("LINKDIR\\KEEP.TXT"), at("HARD.TXT")};
    // The list takes directories and single files, separated by semicolons. LOCKED covers what
    // lies in it, SOLO.TXT just itself.
    setenv("W16_READONLY", (at("LOCKED") + ";" + at("SOLO.TXT")).c_str(), 1);
    w16_paths_init(w16test_root());
    for (const std::string& alias : aliases) {
        // Built anew for each alias because the functions refer to the loop's variable.
        struct {
            const char* row;
            std::function<int()> run;
        } cases[] = {
            {"open_write", [&] { return of_err(alias, OF_WRITE); }},
            {"open_readwrite", [&] { return of_err(alias, OF_READWRITE); }},
            {"create_truncates", [&] { return of_err(alias, OF_CREATE); }},
            {"lcreat",
             [&] { return _lcreat(alias.c_str(), 0) == HFILE_ERROR ? DOSERR_ACCESS_DENIED : 0; }},
            {"of_delete", [&] { return of_err(alias, OF_DELETE); }},
            {"dos_delete", [&] { return DosDelete(alias.c_str()); }},
            {"rename_from", [&] { return DosRename(alias.c_str(), at("GONE.TXT").c_str()); }},
            {"rename_onto_free", [&] { return DosRename(at("FREE.TXT").c_str(), alias.c_str()); }},
            {"set_attr", [&] { return DosSetFileAttr(alias.c_str(), DOSATTR_READONLY); }},
            {"profile_write",
             [&] {
                 // This call answers true or false, so it is turned into an error code for the
                 // common check, which accepts any refusal and not one particular code.
                 return WritePrivateProfileString("s", "k", "v", alias.c_str())
                            ? 0
                            : DOSERR_ACCESS_DENIED;
             }},
        };
        for (auto& c : cases) {
            SCOPED_TRACE(alias + " by " + c.row);
            int got = c.run();
            EXPECT_NE(got, 0) << "a change through an alias of a read-only file went through";
        }
    }
    // New names rather than existing files: each would add an entry to the locked directory. Here
    // the exact error is required. FREE.TXT can serve more than one row since the renames of it
    // have to fail.
    struct {
        const char* row;
        std::function<int()> run;
    } into[] = {
        {"create_in_linked_dir", [&] { return of_err(at("LINKDIR\\NEW.TXT"), OF_CREATE); }},
        {"create_through_dangling_link", [&] { return of_err(at("DANGLE.TXT"), OF_CREATE); }},
        {"rename_into_linked_dir",
         [&] { return DosRename(at("FREE.TXT").c_str(), at("LINKDIR\\IN.TXT").c_str()); }},
        {"mkdir_in_linked_dir", [&] { return DosMkDir(at("LINKDIR\\SUB").c_str()); }},
    };
    for (auto& c : into) {
        SCOPED_TRACE(c.row);
        int got = c.run();
        EXPECT_EQ(got, DOSERR_ACCESS_DENIED) << "expected access denied, got " << got;
    }
    // Has to come before the setting is lifted, or it would show nothing about reading under it.
    EXPECT_EQ(of_err(at("ALIAS.TXT"), OF_READ), 0) << "reading stays allowed";
    unsetenv("W16_READONLY");
    w16_paths_init(w16test_root());
    w16_set_current_drive(2);
    EXPECT_EQ(get("LOCKED/KEEP.TXT"), "keep");
    EXPECT_EQ(get("SOLO.TXT"), "solo");
    EXPECT_TRUE(exists("FREE.TXT"));
    // A file made through the dangling link or the linked directory would be counted here beside
    // KEEP.TXT.
    EXPECT_EQ(std::distance(fs::directory_iterator(host_at("LOCKED")), fs::directory_iterator()), 1)
        << "nothing may appear under the read-only path";
}

TEST_F(FileTest, LoadedModuleCannotBeChanged) {
    // Writes an empty file to get the MODS directory made. The copy then has to be allowed to
    // overwrite it.
    put("MODS/W16TEST.DLL", "");
    std::filesystem::copy_file(w16test_test_bin("W16TEST.DLL"), host_at("MODS/W16TEST.DLL"),
                               std::filesystem::copy_options::overwrite_existing);
    std::string dll = at("MODS\\W16TEST.DLL");
    HINSTANCE lib = LoadLibrary(dll.c_str());
    ASSERT_GT(lib, 32) << "LoadLibrary(" << dll << ")";
    char name[128];
    GetModuleFileName(lib, name, sizeof name);
    // If a W16TEST from elsewhere were already loaded, LoadLibrary could answer that instance. The
    // copy would then not be in use and the refusals below would prove nothing.
    ASSERT_EQ(std::string(name), dll) << "the copy must be the module in use";
    struct {
        const char* row;
        UINT mode;
        int err;
    } modes[] = {
        {"write", OF_WRITE, DOSERR_SHARING_VIOLATION},
        {"create", OF_CREATE, DOSERR_SHARING_VIOLATION},
        {"delete", OF_DELETE, DOSERR_SHARING_VIOLATION},
        {"read", OF_READ, 0},
    };
    for (auto& m : modes) {
        SCOPED_TRACE(m.row);
        OFSTRUCT of;
        // Closes the handle of the read row, which succeeds, so that it cannot get in the way of
        // the final delete.
        _lclose(OpenFile(dll.c_str(), &of, m.mode));
        EXPECT_EQ(of.nErrCode, (UINT)m.err) << "expected " << m.err << ", got " << of.nErrCode;
    }
    EXPECT_EQ(_lcreat(dll.c_str(), 0), HFILE_ERROR);
    EXPECT_EQ(DosDelete(dll.c_str()), DOSERR_SHARING_VIOLATION);
    EXPECT_EQ(DosRename(dll.c_str(), at("MODS\\OTHER.DLL").c_str()), DOSERR_SHARING_VIOLATION);
    // Gives up the only load made here. The delete after it shows that the file was refused for
    // being loaded and not for its name or permissions.
    FreeLibrary(lib);
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(dll.c_str(), &of, OF_DELETE), 1) << "freed, the file may go";
}

// A file held open with OF_SHARE_EXCLUSIVE, by this session or by another process, refuses
// every other open and every change with a sharing violation; once its holder closes it or is
// gone (killed, its descriptors closed by the system), it may be opened and deleted again.
TEST_F(FileTest, FileHeldExclusivelyRefusesOthersUntilItsHolderIsGone) {
    put("HELD.TMP", "held");
    std::string held = at("HELD.TMP");
    // Tries each way of opening or changing the file and expects the same refusal, whoever holds
    // it. It is used for both holders, so that a lock known only within this session cannot pass.
    auto refusals = [&](const char* holder) {
        SCOPED_TRACE(holder);
        const struct {
            const char* row;
            UINT mode;
        } modes[] = {{"read", OF_READ},
                     {"write", OF_WRITE},
                     {"create", OF_CREATE},
                     {"delete", OF_DELETE},
                     {"exclusive", OF_READ | OF_SHARE_EXCLUSIVE}};
        for (auto& m : modes) {
            SCOPED_TRACE(m.row);
            OFSTRUCT of;
            _lclose(OpenFile(held.c_str(), &of, m.mode));
            EXPECT_EQ(of.nErrCode, (UINT)DOSERR_SHARING_VIOLATION)
                << "expected a sharing violation, got " << of.nErrCode;
        }
        EXPECT_EQ(_lopen(held.c_str(), READ), HFILE_ERROR);
        EXPECT_EQ(DosDelete(held.c_str()), DOSERR_SHARING_VIOLATION);
        EXPECT_EQ(DosRename(held.c_str(), at("MOVED.TMP").c_str()), DOSERR_SHARING_VIOLATION);
        // OF_CREATE was among the attempts; the content shows that it did not truncate the file
        // before noticing the holder.
        EXPECT_EQ(get("HELD.TMP"), "held");
    };
    OFSTRUCT of;
    HFILE own = OpenFile(held.c_str(), &of, OF_READWRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(own, HFILE_ERROR);
    refusals("a handle of this session");
    // Must be closed before the fork. A child inherits open descriptors, and the parent's own
    // handle would otherwise keep the file held.
    _lclose(own);
    HFILE again = OpenFile(held.c_str(), &of, OF_READ);
    EXPECT_NE(again, HFILE_ERROR) << "closed, the file opens again";
    _lclose(again);

    // The child reports through this pipe once it has tried to take the file. Without it the
    // parent could test the file before it is held.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HFILE h = OpenFile(held.c_str(), &of, OF_READ | OF_SHARE_EXCLUSIVE);
        // A failed open is reported too, so the parent stops at its check and does not wait for a
        // byte that never comes.
        char c = h == HFILE_ERROR ? 'n' : 'y';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        // The child stays here until it is killed. If it returned, it would carry on as a second
        // copy of the test program.
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y') << "the other process holds the file";
    refusals("another process");
    // SIGKILL leaves the child no chance to close anything, so the system has to release the file.
    // waitpid makes sure that this has happened before the delete.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(OpenFile(held.c_str(), &of, OF_DELETE), 1) << "its holder gone, the file may go";
    EXPECT_FALSE(exists("HELD.TMP"));
}

TEST_F(FileTest, TempFileNames) {
    struct {
        const char* row;
        // 0 leaves the choice to the temporary directory. With TF_FORCEDRIVE the name goes into
        // the current directory of the drive given, here the test's own directory.
        BYTE drive;
        const char* prefix;
        // A number other than 0 is used as it is, in four hexadecimal digits after at most three
        // upper-case letters of the prefix: "ABCDEF" with 1 gives ~ABC0001.TMP. The same number is
        // the answer.
        UINT unique;
        std::string expect;
    } cases[] = {
        {"given_number", 0, "ABC", 0x12AF, "C:\\TEMP\\~ABC12AF.TMP"},
        {"long_prefix_cut", 'C', "ABCDEF", 1, "C:\\TEMP\\~ABC0001.TMP"},
        {"short_lower_prefix", 0, "wp", 0xFFFF, "C:\\TEMP\\~WPFFFF.TMP"},
        {"no_prefix", 0, nullptr, 0x10, "C:\\TEMP\\~0010.TMP"},
        {"forced_drive", TF_FORCEDRIVE | 'C', "X", 7, at("~X0007.TMP")},
    };
    ASSERT_EQ(w16_set_current_dir(dos.c_str()), 0);
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        char out[144];
        EXPECT_EQ(GetTempFileName(c.drive, c.prefix, c.unique, out), (int)c.unique);
        EXPECT_EQ(std::string(out), c.expect);
        std::string host;
        w16_dos_to_host(out, &host);
        EXPECT_FALSE(std::filesystem::exists(host)) << "a given number creates nothing";
    }
    char first[144], second[144];
    // With 0 the call picks a number itself and creates the file, which reserves the name. That is
    // why the second call has to arrive at another one.
    int a = GetTempFileName(0, "TST", 0, first);
    int b = GetTempFileName(0, "TST", 0, second);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b) << "the second call must step past the file the first one made";
    for (const char* out : {first, second}) {
        SCOPED_TRACE(out);
        std::string host;
        w16_dos_to_host(out, &host);
        EXPECT_TRUE(std::filesystem::exists(host)) << "unique 0 creates the file";
        // The first 12 characters are the directory, the tilde and the prefix; the digits after
        // them depend on the moment and are not checked.
        EXPECT_EQ(std::string(out).substr(0, 12), "C:\\TEMP\\~TST");
        std::remove(host.c_str());
    }
    // Names held exclusively by open handles (stores' files made in the same tick) are stepped
    // past too, not an error: the names of the next 16 ticks are held while the call runs.
    std::vector<HFILE> held;
    std::vector<std::string> names;
    // Assumes that the search for a free number starts from the low 16 bits of the tick count, so
    // these are the names it would try first.
    UINT tick = (UINT)(GetTickCount() & 0xFFFF);
    for (UINT k = 0; k < 16; ++k) {
        char name[144];
        UINT n = (tick + k) & 0xFFFF;
        // 0 would ask for a new file and not for a name, so 1 takes its place. A given number only
        // builds the name; the OpenFile below makes the file and holds it.
        GetTempFileName(0, "TSX", n ? n : 1, name);
        OFSTRUCT of{};
        HFILE fh = OpenFile(name, &of, OF_CREATE | OF_READWRITE | OF_SHARE_EXCLUSIVE);
        ASSERT_NE(fh, HFILE_ERROR) << name;
        held.push_back(fh);
        names.push_back(name);
    }
    char next[144];
    EXPECT_NE(GetTempFileName(0, "TSX", 0, next), 0) << "a held file must not stop the search";
    for (const std::string& n : names) EXPECT_NE(n, next);
    names.push_back(next);
    // The handles are closed first, then the files removed. The temporary directory is outside
    // what TearDown clears.
    for (HFILE fh : held) _lclose(fh);
    for (const std::string& out : names) {
        std::string host;
        w16_dos_to_host(out.c_str(), &host);
        std::remove(host.c_str());
    }
    EXPECT_EQ(GetTempDrive(0), 'C');
    // Read at each call: no w16_paths_init is needed for the new directory to be used.
    setenv("W16_TEMP", at("MYTEMP").c_str(), 1);
    std::filesystem::create_directories(host_at("MYTEMP"));
    char out[144];
    EXPECT_NE(GetTempFileName(0, "Q", 0, out), 0);
    EXPECT_EQ(std::string(out).substr(0, at("MYTEMP\\~Q").size()), at("MYTEMP\\~Q"));
    setenv("W16_TEMP", "Z:\\tmp", 1);
    EXPECT_EQ(GetTempDrive(0), 'Z');
    setenv("W16_TEMP", at("NOSUCH").c_str(), 1);
    EXPECT_EQ(GetTempFileName(0, "Q", 0, out), 0) << "no file can be made in a missing directory";
    unsetenv("W16_TEMP");
    // The number is given, so no file would be made, yet an unmapped drive still has to give 0.
    EXPECT_EQ(GetTempFileName(TF_FORCEDRIVE | 'Q', "Q", 1, out), 0) << "Q: is not mapped";
}

// The type follows the drive letter and not what lies behind it: A: and D: are mapped to the same
// host directory, but one is removable and the other fixed. B:, Q: and numbers outside 0 to 25
// give 0.
TEST_F(FileTest, DriveTypes) {
    setenv("W16_DRIVE_A", host_at("SUB").c_str(), 1);
    setenv("W16_DRIVE_D", host_at("SUB").c_str(), 1);
    w16_paths_init(w16test_root());
    UINT types[28];
    // Asks for 28 numbers, from one below A: to one above Z:, and stores each at d + 1, so that -1
    // falls on index 0. The answers are collected first so that the drive map can be restored
    // before anything is checked.
    for (int d = -1; d <= 26; ++d) types[d + 1] = GetDriveType(d);
    unsetenv("W16_DRIVE_A");
    unsetenv("W16_DRIVE_D");
    w16_paths_init(w16test_root());
    w16_set_current_drive(2);
    struct {
        int drive;
        UINT type;
    } cases[] = {
        {-1, 0}, {0, DRIVE_REMOVABLE}, {1, 0},  {2, DRIVE_FIXED}, {3, DRIVE_FIXED},
        {16, 0}, {25, DRIVE_REMOTE},   {26, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drive " << c.drive);
        EXPECT_EQ(types[c.drive + 1], c.type);
    }
    EXPECT_EQ(GetDriveType(0), 0u) << "A: is unmapped again";
}
