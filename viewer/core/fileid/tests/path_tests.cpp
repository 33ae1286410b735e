// Identification of files on the session's drive C: by DOS and ANSI path: the file is opened by
// KV89UT as a native file (a compound file on disk becomes a root storage), identified by its
// bytes and the name part of its path, and closed again; a file that is not there answers -1.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <kvcfbwriter.h>
#include <w16/impl/kernel_impl.h>
#include <w16/dos.h>
#include <w16/kernel.h>
#include "fi_exports.h"
#include <kvidsamples.h>

namespace {

// Writes a file through the DOS file services, making its directory first.
void write_dos_file(const char* dir, const char* path, const std::vector<BYTE>& bytes) {
    if (dir) DosMkDir(dir);
    HFILE f = _lcreat(path, 0);
    ASSERT_NE(f, HFILE_ERROR) << "cannot create " << path;
    if (!bytes.empty()) {
        ASSERT_EQ(_lwrite(f, bytes.data(), (UINT)bytes.size()), bytes.size());
    }
    _lclose(f);
}

std::vector<BYTE> excel_book() {
    KvCfbOptions opt;
    kvcfb_clsid("{00020810-0000-0000-C000-000000000046}", opt.root_clsid);
    KvCfbNode book;
    book.name = "Book";
    book.data = std::vector<BYTE>(600, 1);
    return kvcfb_write({book}, opt);
}

} // namespace

// Each file is written by the test, then identified by the path form in its row: the id comes
// from its bytes, or from the extension of the name part when the bytes name nothing. Nothing
// stays allocated or open: 300 rounds are more than the 250 DOS handles a leak would use up.
TEST(IdentifyPath, FilesOnDriveC) {
    struct ROW {
        const char* what;
        const char* dir;     // made before the file is written, or null
        const char* written; // the path the file is written at
        DWORD spectype;
        const char* path; // the path it is identified by
        std::vector<BYTE> data;
        FITYPEID id;
        const char* name;
    } rows[] = {
        {"gif by dos path", nullptr, "C:\\PIC.GIF", IOSPEC_DOSPATH, "C:\\PIC.GIF",
         kvsample("0:'GIF89a'"), 1503, "Compuserve GIF"},
        {"rtf by ansi path in a directory", "C:\\DOCS", "C:\\DOCS\\LETTER.RTF", IOSPEC_ANSIPATH,
         "C:\\DOCS\\LETTER.RTF", kvsample("0:'{\\rtf1\\ansi}'"), 1028, "Rich Text Format"},
        {"extension of a lower-case dos path", "C:\\PLOTS", "C:\\PLOTS\\MAP.PGL", IOSPEC_DOSPATH,
         "c:\\plots\\map.pgl", kvsample("0:'hello'"), 1522, "HP Graphics Language"},
        {"empty file by extension",
         nullptr,
         "C:\\EMPTY.TGA",
         IOSPEC_ANSIPATH,
         "C:\\EMPTY.TGA",
         {},
         1512,
         "Targa"},
        {"relative path", nullptr, "C:\\RUN.COM", IOSPEC_DOSPATH, "RUN.COM", kvsample("0:'hello'"),
         1801, ".COM File"},
        {"compound file by class id", nullptr, "C:\\BOOK.XLS", IOSPEC_DOSPATH, "C:\\BOOK.XLS",
         excel_book(), 1424, "Microsoft Excel 5.0"},
        {"unknown text", nullptr, "C:\\README.TXT", IOSPEC_ANSIPATH, "C:\\README.TXT",
         kvsample("0:'plain words' 0A"), 1999, "Unknown format"},
    };
    DosSetDrive(2);
    DosSetCurDir("C:\\");
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.what);
        write_dos_file(r.dir, r.written, r.data);
        const DWORD blocks = w16_global_count();
        for (int i = 0; i < 300; ++i) {
            FITYPEID id = 0;
            ASSERT_EQ(_FIIDFILE(r.spectype, (LPVOID)r.path, 0, &id), 0)
                << "round " << i << ": expected the file opened";
            ASSERT_EQ(id, r.id) << "expected " << r.id << ", got " << id;
        }
        EXPECT_EQ(w16_global_count(), blocks) << "expected every block freed after identification";
        FITYPEID id = 0;
        char name[64] = "";
        EXPECT_EQ(_FIIDFILEEX(r.spectype, (LPVOID)r.path, 0, &id, name, sizeof name), 0);
        EXPECT_EQ(id, r.id);
        EXPECT_STREQ(name, r.name);
    }
}

// A DOS path is in the OEM character set and an ANSI path in the ANSI one: the same file is
// found by both spellings of its name.
TEST(IdentifyPath, OemAndAnsiSpellingsOfOneName) {
    write_dos_file(nullptr, "C:\\CAF\xC9.GIF", kvsample("0:'GIF87a'"));
    FITYPEID id = 0;
    EXPECT_EQ(_FIIDFILE(IOSPEC_ANSIPATH, (LPVOID) "C:\\CAF\xC9.GIF", 0, &id), 0);
    EXPECT_EQ(id, 1503);
    id = 0;
    EXPECT_EQ(_FIIDFILE(IOSPEC_DOSPATH, (LPVOID) "C:\\CAF\x90.GIF", 0, &id), 0)
        << "expected OEM 0x90 to name the file of ANSI 0xC9";
    EXPECT_EQ(id, 1503);
}

// A file, directory or drive that is not there, and a path too long to be one, answer -1 with
// the id at 0 and the name buffer untouched; nothing is left allocated.
TEST(IdentifyPath, MissingFileAnswersMinusOne) {
    const std::string too_long = "C:\\" + std::string(300, 'A');
    struct ROW {
        const char* what;
        DWORD spectype;
        const char* path;
    } rows[] = {
        {"missing file, dos path", IOSPEC_DOSPATH, "C:\\NOSUCH.GIF"},
        {"missing file, ansi path", IOSPEC_ANSIPATH, "C:\\NOSUCH.GIF"},
        {"missing directory", IOSPEC_ANSIPATH, "C:\\NO\\SUCH.FIL"},
        {"missing drive", IOSPEC_DOSPATH, "Q:\\PIC.GIF"},
        {"empty path", IOSPEC_DOSPATH, ""},
        {"path of 303 characters", IOSPEC_DOSPATH, too_long.c_str()},
        {"a directory", IOSPEC_DOSPATH, "C:\\"},
    };
    const DWORD blocks = w16_global_count();
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.what);
        FITYPEID id = 77;
        EXPECT_EQ(_FIIDFILE(r.spectype, (LPVOID)r.path, 0, &id), -1);
        EXPECT_EQ(id, 0) << "expected id 0, got " << id;
        id = 77;
        char name[64] = "untouched";
        EXPECT_EQ(_FIIDFILEEX(r.spectype, (LPVOID)r.path, 0, &id, name, sizeof name), -1);
        EXPECT_EQ(id, 0) << "expected id 0, got " << id;
        EXPECT_STREQ(name, "untouched");
    }
    EXPECT_EQ(w16_global_count(), blocks) << "expected no block left behind by a failed open";
}
