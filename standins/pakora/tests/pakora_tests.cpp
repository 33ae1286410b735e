// PAKORA.DLL through its six entry points, found by name as the installer finds them: archives
// made by Debian's zip are expanded with their directories and DOS times, progress records come
// at each member's start and every 16 KB, and damaged archives, members that climb out of the
// target, full disks, read-only and in-use targets end in a clean negative result with nothing
// half-written left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <w16/dos.h>
#include <w16/w16.h>
#include "kernel_private.h"
#include "../pakora.h"
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

// The fields of one progress record that the tests compare, copied out because the record is
// passed by value and is gone once the hook returns.
struct Progress {
    std::string name;
    DWORD size, written;
};
// Global because the hook is a plain function pointer with no argument for a test's own data. It
// outlives a test, so SetUp empties it.
std::vector<Progress> g_records;

// The hook handed to ET4CPRINTHOOK: it unpacks each record into g_records. It returns int, so it
// can use EXPECT checks only; a gtest ASSERT needs a function returning void.
int record(PAKRECORD r) {
    // Fields are put together byte by byte, lowest first, so neither alignment nor host byte order
    // matters: 00 40 00 00 gives 16384. The cast comes before the shift because a BYTE would widen
    // to a signed int, and a shift by 24 could reach its sign bit.
    auto get32 = [&](int at) {
        return (DWORD)r.bytes[at] | (DWORD)r.bytes[at + 1] << 8 | (DWORD)r.bytes[at + 2] << 16 |
               (DWORD)r.bytes[at + 3] << 24;
    };
    EXPECT_EQ(r.bytes[PAK_KIND_OFFSET] | r.bytes[PAK_KIND_OFFSET + 1] << 8, PAK_KIND_PROGRESS);
    g_records.push_back(Progress{(const char*)r.bytes + PAK_NAME_OFFSET, get32(PAK_SIZE_OFFSET),
                                 get32(PAK_WRITTEN_OFFSET)});
    return 1;
}

struct Pakora : testing::Test {
    HINSTANCE lib = 0;
    // decltype takes only the type from the header's declaration. The function itself is not
    // referenced, so the tests need not link against the library and call only what GetProcAddress
    // found.
    decltype(&ET4ZIPOPEN) open = nullptr;
    decltype(&ET4ZIPCOUNT) count = nullptr;
    decltype(&ET4UNZIP) unzip = nullptr;
    decltype(&ET4ZIPCLOSE) close = nullptr;
    std::string src, out; // host directories: files to archive, and C:\OUT

    void SetUp() override {
        lib = LoadLibrary(w16_host_to_dos(w16test_bin("PAKORA.DLL")).c_str());
        // 16-bit LoadLibrary reports errors as small numbers instead of a null handle, so a usable
        // instance must be above 32.
        ASSERT_GT(lib, 32);
        open = (decltype(open))GetProcAddress(lib, "ET4ZIPOPEN");
        count = (decltype(count))GetProcAddress(lib, "ET4ZIPCOUNT");
        unzip = (decltype(unzip))GetProcAddress(lib, "ET4UNZIP");
        close = (decltype(close))GetProcAddress(lib, "ET4ZIPCLOSE");
        auto print = (decltype(&ET4SETCPRINT))GetProcAddress(lib, "ET4SETCPRINT");
        auto hook = (decltype(&ET4CPRINTHOOK))GetProcAddress(lib, "ET4CPRINTHOOK");
        // Checked before print and hook are called through below. A fatal failure in SetUp also
        // keeps the test body from running with null pointers.
        ASSERT_TRUE(open && count && unzip && close && print && hook);
        print(1);
        hook(record);
        g_records.clear();
        src = w16test_root() + "/SRC";
        out = w16test_root() + "/OUT";
        // Files left by an earlier test would make the exists() checks meaningless, so both
        // directories are removed and made again.
        fs::remove_all(src);
        fs::remove_all(out);
        fs::create_directories(src);
        fs::create_directories(out);
    }
    void TearDown() override { FreeLibrary(lib); }

    void put(const std::string& rel, const std::string& content) {
        fs::create_directories(fs::path(src + "/" + rel).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before zip reads it.
        std::ofstream(src + "/" + rel, std::ios::binary) << content;
    }
    // Zips the files below SRC (names as given, relative to it) into C:\name.
    void make_zip(const std::string& name, const std::string& files) {
        std::string zip = w16test_root() + "/" + name;
        // zip updates an archive that already exists, so members of an older one with the same
        // name would stay in it.
        fs::remove(zip);
        // The cd makes the stored names relative to SRC. The files list is left unquoted so that
        // the shell splits it into several names.
        std::string cmd = "cd '" + src + "' && zip -q -r -X '" + zip + "' " + files;
        ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    }
    std::vector<uint8_t> bytes(const std::string& name) {
        std::ifstream f(w16test_root() + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    }
    void spill(const std::string& name, const std::vector<uint8_t>& b) {
        std::ofstream(w16test_root() + "/" + name, std::ios::binary)
            .write((const char*)b.data(), (std::streamsize)b.size());
    }
    // Opens, expands into C:\OUT and closes; answers ET4UNZIP's result.
    SHORT expand(const std::string& dos, const char* options = "-o -d") {
        // The result of open is ignored on purpose: a failed open leaves h at 0, and ET4UNZIP then
        // answers PAK_ERR_HANDLE, which is what the rows for unreadable archives expect. Close is
        // called only for a handle that was really given.
        WORD h = 0;
        open(dos.c_str(), 1, &h);
        SHORT rc = unzip(&h, "C:\\OUT", "*.*", 0, 0, options);
        if (h) close(&h);
        return rc;
    }
    // A missing file reads as "" just like an empty one, so a test for an empty member also needs
    // exists().
    std::string read(const std::string& rel) {
        std::ifstream f(out + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    bool exists(const std::string& rel) { return fs::exists(out + "/" + rel); }
};

TEST_F(Pakora, ExpandsMembersWithDirectoriesAndDosTimes) {
    put("A.TXT", "alpha");
    put("SUB/DEEP/B.DAT", std::string(3000, 'b'));
    put("EMPTY.TXT", "");
    // The seconds are even because DOS times count in steps of two seconds: 10 is stored as 5, and
    // an odd second could not come back exactly.
    ASSERT_EQ(system(("touch -d '2023-05-06 07:08:10' '" + src + "/A.TXT'").c_str()), 0);
    make_zip("T.ZIP", "A.TXT SUB EMPTY.TXT");
    WORD h = 0, n = 0;
    ASSERT_EQ(open("C:\\T.ZIP", 1, &h), 0);
    ASSERT_NE(h, 0);
    ASSERT_EQ(count(h, &n), 0);
    EXPECT_EQ(n, 5) << "three files and the two directories zip lists";
    // The count takes in the entries for SUB and SUB/DEEP, while this result counts written files
    // only. The target ends in a backslash here and has none in expand(), so both forms are
    // covered.
    EXPECT_EQ(unzip(&h, "C:\\OUT\\", "*.*", 0, 0, "-o -d"), 3) << "three members written";
    EXPECT_EQ(close(&h), 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(read("A.TXT"), "alpha");
    EXPECT_EQ(read("SUB/DEEP/B.DAT"), std::string(3000, 'b'));
    EXPECT_TRUE(exists("EMPTY.TXT"));
    EXPECT_EQ(read("EMPTY.TXT"), "");
    EXPECT_FALSE(exists("$PAKWORK.TMP")) << "no work file is left";
    HFILE f = _lopen("C:\\OUT\\A.TXT", READ);
    WORD date, time;
    ASSERT_EQ(DosGetFileTime(f, &date, &time), 0);
    _lclose(f);
    // Year since 1980 in the bits from 9 up, month from 5, day below: 43 * 512 + 5 * 32 + 6 =
    // 22182. The time is packed alike, with hours from bit 11: 7 * 2048 + 8 * 32 + 5 = 14597.
    EXPECT_EQ(date, (WORD)((2023 - 1980) << 9 | 5 << 5 | 6)) << "the member's DOS date";
    EXPECT_EQ(time, (WORD)(7 << 11 | 8 << 5 | 5)) << "the member's DOS time";
}

TEST_F(Pakora, OptionsDecideOverwriteAndDirectories) {
    put("SUB/B.TXT", "new");
    make_zip("T.ZIP", "SUB/B.TXT");
    fs::create_directories(out + "/SUB");
    std::ofstream(out + "/SUB/B.TXT") << "old";
    // A skipped member is no failure: the result is the number written, here 0. This run must come
    // first, while the file still holds "old".
    EXPECT_EQ(expand("C:\\T.ZIP", "-d"), 0) << "without -o an existing file stays";
    EXPECT_EQ(read("SUB/B.TXT"), "old");
    EXPECT_EQ(expand("C:\\T.ZIP", "-o -d"), 1);
    EXPECT_EQ(read("SUB/B.TXT"), "new");
    EXPECT_EQ(expand("C:\\T.ZIP", "-o"), 1) << "without -d members land in the target itself";
    EXPECT_EQ(read("B.TXT"), "new");
}

TEST_F(Pakora, ProgressComesAtEachStartAndEvery16K) {
    put("BIG.BIN", std::string(40000, 'x'));
    put("SMALL.TXT", "s");
    make_zip("T.ZIP", "BIG.BIN SMALL.TXT");
    ASSERT_EQ(expand("C:\\T.ZIP"), 2);
    // 40000 bytes are two full steps of 16384 and a rest of 7232, so the last report comes at the
    // member's end and not at a multiple. A member of one byte gives just its start and its end.
    std::vector<std::pair<std::string, DWORD>> want = {
        {"C:\\OUT\\BIG.BIN", 0},     {"C:\\OUT\\BIG.BIN", 16384}, {"C:\\OUT\\BIG.BIN", 32768},
        {"C:\\OUT\\BIG.BIN", 40000}, {"C:\\OUT\\SMALL.TXT", 0},   {"C:\\OUT\\SMALL.TXT", 1}};
    // Fatal, because the loop below indexes g_records by the positions of want.
    ASSERT_EQ(g_records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_records[i].name, want[i].first);
        EXPECT_EQ(g_records[i].written, want[i].second);
        EXPECT_EQ(g_records[i].size, i < 4 ? 40000u : 1u);
    }
}

// Damaged archives: each row changes a generated archive at a known place.
TEST_F(Pakora, DamagedArchivesGiveANegativeResultAndLeaveNothingHalfWritten) {
    // Noise hardly compresses, so the member's data stays near 5000 bytes and the bytes garbled
    // below lie well inside it. The fixed seed gives the same archive content on each run, and the
    // shift by 16 skips the generator's low bits, which repeat quickly.
    std::string noise(5000, 0);
    unsigned seed = 12345;
    for (char& c : noise) c = (char)((seed = seed * 1103515245 + 12345) >> 16);
    // The directory part "ab/cd/" is six characters, as long as "../../", so a row can overwrite
    // it without changing a name length or moving any offset.
    put("ab/cd/X.TXT", noise);
    make_zip("GOOD.ZIP", "ab/cd/X.TXT");
    std::vector<uint8_t> good = bytes("GOOD.ZIP");
    auto find = [&](const std::vector<uint8_t>& b, const char* sig, size_t from = 0) {
        for (size_t i = from; i + 4 <= b.size(); ++i)
            if (!memcmp(&b[i], sig, 4)) return i;
        return (size_t)-1;
    };
    size_t local = find(good, "PK\x03\x04"), central = find(good, "PK\x01\x02");
    size_t end = find(good, "PK\x05\x06");
    ASSERT_NE(central, (size_t)-1);
    ASSERT_NE(end, (size_t)-1);
    // A local header is 30 bytes, followed by the name and the extra field, whose lengths are at
    // 26 and 28. With this 11-byte name and no extra field the data starts at local + 41.
    size_t data = local + 30 + (good[local + 26] | good[local + 27] << 8) +
                  (good[local + 28] | good[local + 29] << 8);
    struct Row {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        SHORT result;
    } rows[] = {
        {"truncated_before_directory", [&](std::vector<uint8_t>& b) { b.resize(central); },
         PAK_ERR_HANDLE},
        {"not_an_archive", [](std::vector<uint8_t>& b) { b.assign(100, 'z'); }, PAK_ERR_HANDLE},
        {"deflate_data_garbled",
         [&](std::vector<uint8_t>& b) {
             // XOR with a nonzero value is sure to change each of the 40 bytes, whatever they
             // were.
             for (size_t i = data + 100; i < data + 140; ++i) b[i] ^= 0x5A;
         },
         PAK_ERR_DATA},
        {"crc_wrong",
         [&](std::vector<uint8_t>& b) {
             // The CRC is stored in the local header and again in the central directory. The same
             // bit is flipped in both, so the two still agree and only a check against the
             // expanded data can find the damage.
             b[local + 14] ^= 1;
             b[central + 16] ^= 1;
         },
         PAK_ERR_DATA},
        {"local_header_signature", [&](std::vector<uint8_t>& b) { b[local] = 'X'; }, PAK_ERR_DATA},
        {"member_climbs_out",
         [&](std::vector<uint8_t>& b) {
             // Both copies of the name change alike, so the refusal comes from the path
             // "../../X.TXT" and not from headers that disagree.
             memcpy(&b[local + 30], "../../", 6);
             memcpy(&b[central + 46], "../../", 6);
         },
         PAK_ERR_PATH},
        {"member_absolute",
         [&](std::vector<uint8_t>& b) {
             memcpy(&b[local + 30], "/b", 2);
             memcpy(&b[central + 46], "/b", 2);
         },
         PAK_ERR_PATH},
        {"member_with_drive",
         [&](std::vector<uint8_t>& b) {
             memcpy(&b[local + 30], "C:", 2);
             memcpy(&b[central + 46], "C:", 2);
         },
         PAK_ERR_PATH},
        {"directory_offset_past_end",
         [&](std::vector<uint8_t>& b) {
             // The directory's offset becomes at least 0xFFFFFF, or 16777215, far past the end of
             // an archive of some 5 KB.
             b[end + 16] = 0xFF;
             b[end + 17] = 0xFF;
             b[end + 18] = 0xFF;
         },
         PAK_ERR_HANDLE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(out);
        fs::create_directories(out);
        // Each row damages its own copy, so the rows do not add up and the offsets found in good
        // stay valid.
        std::vector<uint8_t> bad = good;
        r.damage(bad);
        spill("BAD.ZIP", bad);
        SHORT rc = expand("C:\\BAD.ZIP");
        EXPECT_EQ(rc, r.result) << "expected " << r.result << ", got " << rc;
        EXPECT_FALSE(exists("ab/cd/X.TXT")) << "a damaged member is not put in place";
        EXPECT_FALSE(exists("ab/cd/$PAKWORK.TMP")) << "the work file is removed";
        EXPECT_FALSE(fs::exists(w16test_root() + "/X.TXT")) << "nothing outside the target";
    }
}

TEST_F(Pakora, TargetsThatCannotBeWrittenKeepWhatTheyHeld) {
    put("KEEP.TXT", std::string(20000, 'n'));
    make_zip("T.ZIP", "KEEP.TXT");
    std::ofstream(out + "/KEEP.TXT") << "old";
    // read-only target
    chmod((out + "/KEEP.TXT").c_str(), 0444);
    EXPECT_EQ(expand("C:\\T.ZIP"), PAK_ERR_WRITE);
    EXPECT_EQ(read("KEEP.TXT"), "old");
    EXPECT_FALSE(exists("$PAKWORK.TMP"));
    // Made writable again, so that the next failure can come only from the lack of space.
    chmod((out + "/KEEP.TXT").c_str(), 0644);
    // a full disk: drive D: of 5,000 bytes holds the target
    setenv("W16_DRIVE_D", out.c_str(), 1);
    // The member is 20000 bytes, four times what the drive holds, so the write fails partway.
    setenv("W16_DISKSIZE_D", "5000", 1);
    // Called after each change of the environment, so that D: exists for this step and is gone for
    // the next.
    w16_paths_init(w16test_root());
    WORD h = 0;
    open("C:\\T.ZIP", 1, &h);
    EXPECT_EQ(unzip(&h, "D:\\", "*.*", 0, 0, "-o -d"), PAK_ERR_WRITE);
    close(&h);
    unsetenv("W16_DRIVE_D");
    unsetenv("W16_DISKSIZE_D");
    w16_paths_init(w16test_root());
    EXPECT_EQ(read("KEEP.TXT"), "old") << "the file it would replace is kept";
    EXPECT_FALSE(exists("$PAKWORK.TMP")) << "the partial member is removed";
    // a loaded module
    fs::copy_file(w16test_test_bin("W16TEST.DLL"), out + "/W16TEST.DLL");
    put("W16TEST.DLL", "not a module");
    make_zip("M.ZIP", "W16TEST.DLL");
    HINSTANCE m = LoadLibrary("C:\\OUT\\W16TEST.DLL");
    ASSERT_GT(m, 32);
    EXPECT_EQ(expand("C:\\M.ZIP"), PAK_ERR_WRITE);
    FreeLibrary(m);
    EXPECT_FALSE(exists("$PAKWORK.TMP"));
    // The same archive and target now succeed, which shows that the loaded module alone caused the
    // refusal.
    EXPECT_EQ(expand("C:\\M.ZIP"), 1) << "free again once the module is unloaded";
}

TEST_F(Pakora, NoMemoryForTheWorkBufferAnswers108) {
    // The session's global memory is capped in a run of its own, which the cap then governs.
    if (getenv("PAKORA_OOM_CHILD")) {
        put("A.TXT", "a");
        make_zip("T.ZIP", "A.TXT");
        EXPECT_EQ(expand("C:\\T.ZIP"), PAK_ERR_MEMORY);
        EXPECT_FALSE(exists("A.TXT"));
        return;
    }
    // The link leads to the running test program, so the child is the same binary wherever it was
    // built.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    // The variables are set for the child alone. The filter limits it to this test, and
    // PAKORA_OOM_CHILD sends it into the branch above, so it does not start a child of its own.
    std::string cmd = "PAKORA_OOM_CHILD=1 W16_GLOBAL_LIMIT=4096 '" + self +
                      "' --gtest_filter=Pakora.NoMemoryForTheWorkBufferAnswers108 > /dev/null";
    // A gtest program exits with a nonzero status when a check fails, so failures in the child
    // show up here though its output is dropped.
    EXPECT_EQ(system(cmd.c_str()), 0) << "the capped run failed";
}

TEST_F(Pakora, BadHandlesAreRefused) {
    // Both start nonzero, so the zeros expected below prove that the calls wrote them. After the
    // failed open, the remaining calls run with handle 0.
    WORD h = 77, n = 9;
    EXPECT_LT(open("C:\\NOSUCH.ZIP", 1, &h), 0);
    EXPECT_EQ(h, 0);
    EXPECT_LT(count(h, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(unzip(&h, "C:\\OUT", "*.*", 0, 0, "-o -d"), PAK_ERR_HANDLE);
    EXPECT_LT(close(&h), 0);
}

} // namespace
