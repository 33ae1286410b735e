// The user directory in its three outcomes (USERDIR, the library's directory, the Windows
// directory), made unwritable by w16's read-only setting; and list files written to it and read
// back, with their header checks and the refusal of counts the file cannot hold.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include <kvbytes.h>
#include <kvutil.h>
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>
#include "kernel_private.h"
#include "w16test.h"

namespace {

const LOSTRINGID k_flt = LOSTRING(1, 10000); // "KV89FLT.BIN"

// The directory of KV89UT.DLL as a DOS path with its trailing backslash.
std::string library_dir() {
    char path[260];
    GetModuleFileName(GetModuleHandle("KV89UT"), path, sizeof path);
    std::string p = path;
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the result is an empty
    // string.
    return p.substr(0, p.rfind('\\') + 1);
}

// Makes the DOS paths read only for w16 (an empty list for none) and sets or clears USERDIR.
void configure(const std::string& readonly, const char* userdir) {
    if (readonly.empty())
        unsetenv("W16_READONLY");
    else
        setenv("W16_READONLY", readonly.c_str(), 1);
    // Has to follow the change of W16_READONLY for w16 to work with the new list.
    w16_paths_init(w16test_root());
    // A null userdir deletes the USERDIR entry, which is how the cases without a user directory
    // are made.
    WritePrivateProfileString("KVXVIEWER89", "USERDIR", userdir, "KVX.INI");
}

// Asks the open object for its full path, then closes and deletes the file so that the next case
// starts without it. On failure the path is empty and the code is in r.
std::string created_path(IOERR* r) {
    IOOBJ io = nullptr;
    *r = UTCREATESTORAGE(&io, k_flt);
    if (*r) return "";
    char path[260] = {};
    io->GetInfo(io, 0, IOINFO_FULLPATH, path);
    io->Close(io);
    OFSTRUCT of;
    OpenFile(path, &of, OF_DELETE);
    return path;
}

// The read-only list and USERDIR outlast a test, so TearDown clears both before another test runs.
class Storage : public testing::Test {
  protected:
    void SetUp() override {
        // The results are ignored because the directories may be there from an earlier test.
        DosMkDir("C:\\USERS");
        DosMkDir("C:\\USERS\\ME");
    }
    void TearDown() override { configure("", nullptr); }
};

TEST_F(Storage, UserDirectoryInItsThreeOutcomes) {
    const std::string lib = library_dir();
    struct Case {
        const char* name;
        std::string readonly;
        const char* userdir;
        std::string dir;
    };
    // Directories go into the read-only list without their trailing backslash, hence the substr on
    // lib, and are separated by semicolons. Listing C:\USERS also covers C:\USERS\ME below it. The
    // expected dir always ends in a backslash, because the file name is appended directly.
    const Case cases[] = {
        {"userdir_used", "", "C:\\USERS\\ME\\", "C:\\USERS\\ME\\"},
        {"userdir_without_backslash", "", "C:\\USERS\\ME", "C:\\USERS\\ME\\"},
        {"no_userdir_library_dir", "", nullptr, lib},
        {"userdir_unwritable_library_dir", "C:\\USERS", "C:\\USERS\\ME", lib},
        {"userdir_missing_library_dir", "", "C:\\NOWHERE", lib},
        {"both_unwritable_windows_dir", "C:\\USERS;" + lib.substr(0, lib.size() - 1),
         "C:\\USERS\\ME", "C:\\WINDOWS\\"},
        {"no_userdir_library_unwritable", lib.substr(0, lib.size() - 1), nullptr, "C:\\WINDOWS\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.readonly, c.userdir);
        IOERR r;
        std::string path = created_path(&r);
        ASSERT_EQ(r, 0);
        EXPECT_EQ(path, c.dir + "KV89FLT.BIN") << "expected " << c.dir << "KV89FLT.BIN";
        OFSTRUCT of;
        // Looks in the directory that was chosen, where the trial file must not stay behind.
        EXPECT_EQ(OpenFile((c.dir + "KVXTEST.TMP").c_str(), &of, OF_EXIST), HFILE_ERROR)
            << "expected the test file deleted";
    }
}

TEST_F(Storage, OpenAndCreateFailures) {
    configure("", "C:\\USERS\\ME");
    IOOBJ io = (IOOBJ)1;
    EXPECT_EQ(UTOPENSTORAGE(&io, 1, 10001), -2) << "expected a missing file to answer -2";
    // All three candidate directories are read only now, so no fallback is left.
    configure("C:\\USERS;C:\\WINDOWS;" + library_dir().substr(0, library_dir().size() - 1),
              "C:\\USERS\\ME");
    EXPECT_EQ(UTCREATESTORAGE(&io, k_flt), -1) << "expected -1 when nothing can be created";
}

// Written to the file as raw memory, padding included. The members take 14 bytes, but DWORD
// alignment normally makes the size 16, so file sizes are worked out with sizeof(Elem).
struct Elem {
    DWORD id;
    char name[10];
};

// Element i gets the id 100 + i and the fifth letter 'A' + i, so element 3 is 103, "elemD", and a
// misplaced element shows. The add call takes the address of the handle, so use l as it stands
// after the last add and no earlier copy.
LSLIST make_list(DWORD n) {
    LSLIST l = 0;
    EXPECT_EQ(LSCREATELIST(k_flt, 0, sizeof(Elem), &l), 0);
    for (DWORD i = 0; i < n; ++i) {
        Elem e{i + 100, "elem"};
        e.name[4] = (char)('A' + i);
        EXPECT_EQ(LSADDELEMENT(&l, &e), 0);
    }
    return l;
}

// A file that cannot be opened gives the same empty result as a file of no bytes. The tests use
// this to show that nothing was written.
std::vector<BYTE> file_bytes(const char* path) {
    std::vector<BYTE> out;
    OFSTRUCT of;
    HFILE h = OpenFile(path, &of, OF_READ);
    if (h == HFILE_ERROR) return out;
    BYTE buf[512];
    // _lread answers 0 at the end of the file and HFILE_ERROR on failure; either ends the loop,
    // and what was read so far is returned.
    for (UINT n; (n = _lread(h, buf, sizeof buf)) > 0 && n != (UINT)HFILE_ERROR;)
        out.insert(out.end(), buf, buf + n);
    _lclose(h);
    return out;
}

void write_bytes(const char* path, const std::vector<BYTE>& b) {
    OFSTRUCT of;
    // OF_CREATE cuts an existing file to nothing, so a shortened copy does not keep the tail of
    // the longer one.
    HFILE h = OpenFile(path, &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(h, HFILE_ERROR);
    // _hwrite takes a 32-bit count, which the 16 MB file of ListLargerThanOneBlockIsRefused needs.
    _hwrite(h, b.data(), (LONG)b.size());
    _lclose(h);
}

const char k_file[] = "C:\\USERS\\ME\\KV89FLT.BIN";
// The read flag is combined with the first argument of LOSTRING. Without it LSOPENLIST answers
// LSERR_NOTREAD.
const LOSTRINGID k_read = LOSTRING(1 | LSOPEN_READ, 10000);

// The memory block starts with the same list header that the file holds from offset 28, so the
// capacity at 8 here is at 28 + 8 there.
DWORD capacity_of(LSLIST l) {
    BYTE* p = (BYTE*)GlobalLock(l);
    DWORD c = kv_get32(p + 8);
    GlobalUnlock(l);
    return c;
}

// Fixes USERDIR so that the list's file is k_file, and deletes what an earlier test left there, so
// that a file found later was written by this test.
class ListFile : public Storage {
  protected:
    void SetUp() override {
        Storage::SetUp();
        configure("", "C:\\USERS\\ME");
        OFSTRUCT of;
        OpenFile(k_file, &of, OF_DELETE);
    }
};

TEST_F(ListFile, WrittenAndReadBackWithItsHeader) {
    LSLIST l = make_list(12);
    ASSERT_EQ(LSCLOSELIST(l, 1), 0);
    std::vector<BYTE> f = file_bytes(k_file);
    // The 46 bytes are a file header of 28 and a list header of 18; the elements follow directly.
    ASSERT_EQ(f.size(), 46u + 12 * sizeof(Elem));
    const std::vector<BYTE> magic = {0xFF, 'K', 'V', 'X'};
    EXPECT_EQ(std::vector<BYTE>(f.begin(), f.begin() + 4), magic);
    EXPECT_EQ(f[16], 1);
    EXPECT_EQ(f[17], 0);
    EXPECT_EQ(f[20], 4);
    EXPECT_EQ(f[23], 1);
    EXPECT_EQ(f[28 + 4], 12) << "expected the count in the list header";
    // Capacity grows in steps of 10, so twelve adds take it from 10 to 20. The file still holds
    // only the 12 elements in use.
    EXPECT_EQ(f[28 + 8], 20) << "expected the capacity as it was in memory";
    EXPECT_EQ(f[28 + 12], 1) << "expected the dirty word as it was";
    EXPECT_EQ(f[28 + 14], sizeof(Elem));

    ASSERT_EQ(LSOPENLIST(k_read, 0, &l), 0);
    DWORD count = 0;
    LSGETLISTCOUNT(l, &count);
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(capacity_of(l), 12u) << "expected the capacity set to the count";
    for (DWORD i = 0; i < 12; ++i) {
        Elem e{};
        ASSERT_EQ(LSGETELEMENTBYINDEX(l, i, &e), 0);
        EXPECT_EQ(e.id, i + 100);
        EXPECT_EQ(e.name[4], (char)('A' + i));
    }
    Elem e{999, "next"};
    ASSERT_EQ(LSADDELEMENT(&l, &e), 0);
    // The list read back has no spare room at 12 of 12, so this add has to enlarge it: 12 + 10 =
    // 22.
    EXPECT_EQ(capacity_of(l), 22u) << "expected the next add to grow by 10";
    LSCLOSELIST(l, 0);
}

TEST_F(ListFile, OnlyChangedListsAreWritten) {
    LSLIST l = make_list(0);
    // Answers 0 although nothing is written, so success does not mean that a file exists.
    ASSERT_EQ(LSWRITELIST(l), 0);
    EXPECT_TRUE(file_bytes(k_file).empty()) << "expected a new untouched list not written";
    // Clearing counts as a change even though the list was already empty.
    LSCLEARLIST(l);
    ASSERT_EQ(LSCLOSELIST(l, 1), 0);
    EXPECT_EQ(file_bytes(k_file).size(), 46u) << "expected a cleared list written";
    ASSERT_EQ(LSOPENLIST(k_read, 0, &l), 0);
    OFSTRUCT of;
    // With the file gone, finding it again proves that the unedited list was written.
    OpenFile(k_file, &of, OF_DELETE);
    ASSERT_EQ(LSWRITELIST(l), 0);
    EXPECT_EQ(file_bytes(k_file).size(), 46u) << "expected a list read back to be written again";
    LSCLOSELIST(l, 0);
}

// A list file that names another storage file is written back to the file it was read from.
TEST_F(ListFile, ListIsWrittenBackToTheFileItWasReadFrom) {
    LSLIST l = make_list(2);
    ASSERT_EQ(LSCLOSELIST(l, 1), 0);
    std::vector<BYTE> f = file_bytes(k_file);
    // Offset 28 starts the list header, and its first two bytes hold the string number, low byte
    // first. On a later write this stored number must not win over the one given to LSOPENLIST.
    f[28] = 115; // the name field now says "KV89PRF.BIN"
    f[29] = 0;
    write_bytes(k_file, f);
    ASSERT_EQ(LSOPENLIST(k_read, 0, &l), 0);
    Elem e{5, "x"};
    ASSERT_EQ(LSADDELEMENT(&l, &e), 0);
    ASSERT_EQ(LSCLOSELIST(l, 1), 0);
    EXPECT_TRUE(file_bytes("C:\\USERS\\ME\\KV89PRF.BIN").empty())
        << "expected the option file untouched";
    EXPECT_EQ(file_bytes(k_file).size(), 46u + 3 * sizeof(Elem));
}

TEST_F(ListFile, DamagedFilesAreRefused) {
    LSLIST l = make_list(3);
    ASSERT_EQ(LSCLOSELIST(l, 1), 0);
    const std::vector<BYTE> good = file_bytes(k_file);
    struct Case {
        const char* name;
        size_t at;
        std::vector<BYTE> bytes;
        size_t cut;
        LSERR result;
    };
    // Bytes are laid over a copy of a good file of 94 bytes, 46 + 3 * 16; a cut of 0 keeps the
    // full length. The cut at 50 leaves whole headers but 4 of 48 element bytes, so it is a bad
    // header and not a read error. In the last row count and element size are both 0x10000: their
    // product is 2^32, which is 0 in 32 bits and would pass a size check done in that width.
    const Case cases[] = {
        {"bad_magic", 1, {'k'}, 0, LSERR_BADHEADER},
        {"version_2", 16, {2}, 0, LSERR_BADHEADER},
        {"word_18_set", 18, {1}, 0, LSERR_BADHEADER},
        {"ignored_fields", 4, {9, 9, 9, 9}, 0, 0},
        {"ignored_mark", 20, {0, 0, 0, 0}, 0, 0},
        {"truncated_header", 0, {}, 20, LSERR_READ},
        {"truncated_list_header", 0, {}, 40, LSERR_READ},
        {"truncated_elements", 0, {}, 50, LSERR_BADHEADER},
        {"count_beyond_file", 32, {0xFF, 0xFF, 0, 0}, 0, LSERR_BADHEADER},
        {"size_beyond_file", 42, {0, 0, 1, 0}, 0, LSERR_BADHEADER},
        {"product_wraps_32_bits",
         32,
         {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
         0,
         LSERR_BADHEADER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> f = good;
        for (size_t i = 0; i < c.bytes.size(); ++i) f[c.at + i] = c.bytes[i];
        if (c.cut) f.resize(c.cut);
        write_bytes(k_file, f);
        // Taken just before the open, so that a block left over from a refused file shows as a
        // higher count.
        const DWORD blocks = w16_global_count();
        // Not 0 beforehand, so the 0 expected after a refusal shows that LSOPENLIST stored it.
        LSLIST got = 1;
        LSERR r = LSOPENLIST(k_read, 0, &got);
        EXPECT_EQ(r, c.result) << "expected " << c.result << ", got " << r;
        if (r == 0) {
            LSCLOSELIST(got, 0);
        } else {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(w16_global_count(), blocks) << "expected nothing left allocated";
        }
    }
    EXPECT_EQ(LSOPENLIST(LOSTRING(1, 10000), 0, &l), LSERR_NOTREAD);
    EXPECT_EQ(LSOPENLIST(LOSTRING(1 | LSOPEN_READ, 10001), 0, &l), LSERR_NOFILE);
}

// A count the file holds but one block cannot is refused as out of memory.
TEST_F(ListFile, ListLargerThanOneBlockIsRefused) {
    std::vector<BYTE> f(46, 0);
    f[0] = 0xFF;
    f[1] = 'K';
    f[2] = 'V';
    f[3] = 'X';
    f[16] = 1;
    f[28 + 4 + 2] = 0x20; // count 0x200000 of 8 bytes: 16 MB
    f[28 + 14] = 8;
    // The file really holds all its elements, so the check of count against file size passes and
    // only the allocation can refuse it. A shorter file would give LSERR_BADHEADER instead.
    f.resize(46 + 0x200000 * 8, 0);
    write_bytes(k_file, f);
    LSLIST l = 1;
    EXPECT_EQ(LSOPENLIST(k_read, 0, &l), LSERR_NOMEMORY);
    EXPECT_EQ(l, 0);
}

TEST_F(ListFile, FailedWriteIsAnsweredAndTheListFreed) {
    LSLIST l = make_list(2);
    configure("C:\\USERS;C:\\WINDOWS;" + library_dir().substr(0, library_dir().size() - 1),
              "C:\\USERS\\ME");
    // Counted while the list is still allocated, hence one block fewer afterwards. The handle is
    // gone even though the close answers an error, so a caller must not close it again or retry
    // the write with it.
    const DWORD blocks = w16_global_count();
    EXPECT_EQ(LSCLOSELIST(l, 1), LSERR_WRITE);
    EXPECT_EQ(w16_global_count(), blocks - 1) << "expected the list freed";
}

} // namespace
