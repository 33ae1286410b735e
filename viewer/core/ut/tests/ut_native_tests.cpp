// Native file objects through the one routine table: create, write, read, seeks from each
// origin, tell, every get-info type, close; the path locator types and their refusals; temporary
// files deleted on close; compound files on disk; sibling files beside the viewed file.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <kvio.h>
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>
#include "kvcfbwriter.h"
#include "kvmemio.h"
#include "ut_test_io.h"

namespace {

// The object comes back open, with the position behind the bytes written, and the caller closes
// it. A failed create gives null. The checks are EXPECT ones because the fatal ASSERT macros can
// only be used in a function that returns void.
IOOBJ create_file(const char* path, const std::vector<BYTE>& bytes) {
    IOOBJ io = nullptr;
    EXPECT_EQ(IOCREATE(&io, IOSPEC_ANSIPATH, (LPVOID)path, IOFLAG_READ | IOFLAG_WRITE), 0) << path;
    if (!io) return nullptr;
    DWORD put = 0;
    EXPECT_EQ(io->Write(io, bytes.data(), (DWORD)bytes.size(), &put), 0);
    EXPECT_EQ(put, bytes.size());
    return io;
}

void make_file(const char* path, const std::vector<BYTE>& bytes) {
    IOOBJ io = create_file(path, bytes);
    if (io) io->Close(io);
}

// Whether the file is there, also while a handle holds it exclusively (as a temporary file is).
bool exists(LPCSTR path) {
    // Only the attributes are asked for. The file is not opened, so a handle that shares it with
    // no one does not get in the way.
    UINT attrib = 0;
    return DosGetFileAttr(path, &attrib) == 0;
}

TEST(NativeFile, RoutineTableServesEveryOperation) {
    std::vector<BYTE> data = kvcfb_pattern(1000, 5);
    IOOBJ io = create_file("C:\\NATIVE1.BIN", data);
    ASSERT_NE(io, nullptr);
    struct Seek {
        WORD origin;
        LONG offset;
        DWORD pos;
    };
    // The order counts, because the second row starts where the first one ended: 100, then 100 -
    // 40 = 60, then 1,000 - 1 = 999 from the end.
    const Seek seeks[] = {{IOSEEK_SET, 100, 100}, {IOSEEK_CUR, -40, 60}, {IOSEEK_END, -1, 999}};
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.origin);
        ASSERT_EQ(io->Seek(io, s.origin, s.offset), 0);
        DWORD pos = 0;
        ASSERT_EQ(io->Tell(io, &pos), 0);
        EXPECT_EQ(pos, s.pos);
    }
    EXPECT_EQ(io->Seek(io, IOSEEK_CUR, -5000), IOERR_IO)
        << "expected a seek before the start refused";
    // From the start the offset is unsigned: all bits set lies past the largest position.
    EXPECT_EQ(io->Seek(io, IOSEEK_SET, -1), IOERR_IO) << "expected a seek past 4 GB refused";
    EXPECT_EQ(io->Close(io), 0);

    // The same variable now takes a new object for the same file, opened for reading only. The
    // answers below therefore come from the file on disk.
    ASSERT_EQ(IOOPEN(&io, IOSPEC_ANSIPATH, (LPVOID) "C:\\NATIVE1.BIN", IOFLAG_READ), 0);
    EXPECT_EQ(kvio_read_all(io), data);
    WORD h = 0, spec = 0, kind = 0;
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_DOSHANDLE, &h), 0);
    EXPECT_NE(h, 0);
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_SPECHANDLE, &spec), 0);
    EXPECT_NE(spec, 0);
    char name[256];
    // The file name is the last part of the path alone, while the full path keeps the drive and
    // directory.
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_FILENAME, name), 0);
    EXPECT_STREQ(name, "NATIVE1.BIN");
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_FULLPATH, name), 0);
    EXPECT_STREQ(name, "C:\\NATIVE1.BIN");
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_SPECKIND, &kind), 0);
    EXPECT_EQ(kind, IOSPEC_ANSIPATH);
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr), IOERR_NOTSTORAGE);
    DWORD size = 0;
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_SIZE, &size), 0);
    EXPECT_EQ(size, 1000u);
    // The answer is in the result and not in an output: 0 means that the file is read-only, and
    // this error means that it is not.
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_READONLY, nullptr), IOERR_NOTSTORAGE);
    DWORD t = 0;
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_TIME, &t), 0);
    // 1 January 2000 is 946684800 seconds after 1970: a file written now lies after it.
    EXPECT_GT(t - 2085863296u, 946684800u) << "expected a time after 2000";
    // The three refusals differ in cause: a type that only storages answer, a second argument
    // other than 0, and a type number that is not known.
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_CLSID, name), IOERR_BADINFO);
    EXPECT_EQ(io->GetInfo(io, 1, IOINFO_SIZE, &size), IOERR_BADINFO);
    EXPECT_EQ(io->GetInfo(io, 0, 99, &size), IOERR_BADINFO);
    io->Close(io);
}

TEST(NativeFile, TimeComesFromTheDosDateAndTime) {
    IOOBJ io = create_file("C:\\TIMED.BIN", {1, 2, 3});
    ASSERT_NE(io, nullptr);
    WORD h = 0;
    io->GetInfo(io, 0, IOINFO_DOSHANDLE, &h);
    // 15 March 1995, 13:45:30.
    WORD date = (WORD)((15 << 9) | (3 << 5) | 15), time = (WORD)((13 << 11) | (45 << 5) | 15);
    // A DOS date counts years from 1980, so 15 is 1995. A DOS time counts seconds in steps of two,
    // so 15 is 30 seconds. The time is set after the data was written, and is then read back
    // through a new object.
    ASSERT_EQ(DosSetFileTime((HFILE)h, date, time), 0);
    io->Close(io);
    ASSERT_EQ(IOOPEN(&io, IOSPEC_ANSIPATH, (LPVOID) "C:\\TIMED.BIN", IOFLAG_READ), 0);
    DWORD t = 0;
    ASSERT_EQ(io->GetInfo(io, 0, IOINFO_TIME, &t), 0);
    // These are 9,204 days of 86,400 seconds and 49,530 seconds for 13:45:30. The DOS time is
    // taken as it stands, with no time zone applied.
    const DWORD secs_1970 = 795275130u; // 1995-03-15 13:45:30
    EXPECT_EQ(t, secs_1970 + 2085863296u) << "expected the bias added to the seconds since 1970";
    io->Close(io);
}

TEST(NativeFile, ReadOnlyAttributeAnswersZero) {
    make_file("C:\\RDONLY.BIN", {1});
    ASSERT_EQ(DosSetFileAttr("C:\\RDONLY.BIN", DOSATTR_READONLY), 0);
    IOOBJ io;
    ASSERT_EQ(IOOPEN(&io, IOSPEC_ANSIPATH, (LPVOID) "C:\\RDONLY.BIN", IOFLAG_READ), 0);
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_READONLY, nullptr), 0);
    io->Close(io);
    // The attribute is taken off again so that the file can be replaced or deleted later.
    DosSetFileAttr("C:\\RDONLY.BIN", DOSATTR_NORMAL);
}

TEST(NativeFile, DosPathIsTakenInTheOemCharacterSet) {
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows: the B and E of BER would become part of \xFC.
    make_file("C:\\\xFC"
              "BER.TXT",
              {'u'});
    IOOBJ io;
    // The same letter, a small u with two dots, has a different code in each set. The path has to
    // be converted before the file system sees it.
    ASSERT_EQ(IOOPEN(&io, IOSPEC_DOSPATH,
                     (LPVOID) "C:\\\x81"
                              "BER.TXT",
                     IOFLAG_READ),
              0)
        << "expected OEM 0x81 to name the ANSI 0xFC file";
    WORD kind = 0;
    io->GetInfo(io, 0, IOINFO_SPECKIND, &kind);
    // The object still reports the kind of path it was opened with, although the name was
    // converted.
    EXPECT_EQ(kind, IOSPEC_DOSPATH);
    io->Close(io);
}

TEST(NativeFile, SpecsThatNameNoNativeFileAreRefused) {
    // The three characters of the root and 253 letters make 256, not counting the end mark.
    std::string longpath = "C:\\" + std::string(253, 'A');
    std::vector<BYTE> record(262, 0);
    memcpy(&record[6], "NAME.TXT", 8);
    struct Case {
        const char* name;
        DWORD type;
        LPVOID spec;
        DWORD flags;
        IOERR open;
        IOERR create;
    };
    // Each row gives the result of an open and of a create, and they differ for a missing file,
    // which a create makes. In high_word_set the low word is a valid type, so the whole 32-bit
    // value has to be checked and not only its lower half.
    const Case cases[] = {
        {"path_of_256_characters", IOSPEC_DOSPATH, (LPVOID)longpath.c_str(), IOFLAG_READ,
         IOERR_BADSPEC, IOERR_BADSPEC},
        {"colon_path", IOSPEC_COLONPATH, (LPVOID) "HD:DIR:FILE", IOFLAG_READ, IOERR_BADSPEC,
         IOERR_BADSPEC},
        {"no_spec_data", IOSPEC_NODATA, nullptr, IOFLAG_READ, IOERR_BADSPEC, IOERR_BADSPEC},
        {"record", IOSPEC_RECORD, record.data(), IOFLAG_READ, IOERR_BADSPEC, IOERR_BADSPEC},
        {"slash_path", IOSPEC_SLASHPATH, (LPVOID) "/dir/file", IOFLAG_READ, IOERR_BADSPEC,
         IOERR_BADSPEC},
        {"type_5", 5, (LPVOID) "X", IOFLAG_READ, IOERR_BADSPEC, IOERR_BADSPEC},
        {"type_10", 10, (LPVOID) "X", IOFLAG_READ, IOERR_BADSPEC, IOERR_BADSPEC},
        {"high_word_set", MAKELONG(IOSPEC_ANSIPATH, 1), (LPVOID) "C:\\X", IOFLAG_READ,
         IOERR_BADSPEC, IOERR_BADSPEC},
        {"no_read_or_write", IOSPEC_ANSIPATH, (LPVOID) "C:\\X.BIN", IOFLAG_DELETEONCLOSE,
         IOERR_BADFLAGS, IOERR_BADFLAGS},
        {"missing_file", IOSPEC_ANSIPATH, (LPVOID) "C:\\NOSUCH.BIN", IOFLAG_READ, IOERR_OPENFAILED,
         0},
        {"missing_directory", IOSPEC_ANSIPATH, (LPVOID) "C:\\NODIR\\X.BIN", IOFLAG_READ,
         IOERR_OPENFAILED, IOERR_CREATEFAILED},
    };
    const DWORD blocks = w16_global_count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer starts as a value other than null, so the check after a failure shows that
        // the open cleared it.
        IOOBJ io = (IOOBJ)1;
        IOERR r = IOOPEN(&io, c.type, c.spec, c.flags);
        EXPECT_EQ(r, c.open) << "open: expected " << c.open << ", got " << r;
        if (r) {
            EXPECT_EQ(io, nullptr);
        }
        if (io) io->Close(io);
        // The comparison is 1 or 0, so the product adds the write flag to every row but
        // no_read_or_write. That row has to reach the create with neither flag, or it would not be
        // refused for its flags.
        r = IOCREATE(&io, c.type, c.spec,
                     c.flags | IOFLAG_WRITE * (c.flags != IOFLAG_DELETEONCLOSE));
        EXPECT_EQ(r, c.create) << "create: expected " << c.create << ", got " << r;
        if (io) io->Close(io);
    }
    // The count was taken before the first row, so one block left by any open or create in the
    // table shows here.
    EXPECT_EQ(w16_global_count(), blocks) << "expected no block left behind by a failure";
}

TEST(NativeFile, TemporaryFileIsDeletedOnClose) {
    IOOBJ io;
    // The spec data is a prefix and not a path. The system chooses the rest of the name, so the
    // test has to ask for the path afterwards.
    ASSERT_EQ(IOCREATE(&io, IOSPEC_TEMPFILE, (LPVOID) "KVT",
                       IOFLAG_READ | IOFLAG_WRITE | IOFLAG_DELETEONCLOSE),
              0);
    char path[256];
    ASSERT_EQ(io->GetInfo(io, 0, IOINFO_FULLPATH, path), 0);
    WORD kind = 0;
    io->GetInfo(io, 0, IOINFO_SPECKIND, &kind);
    EXPECT_EQ(kind, IOSPEC_ANSIPATH) << "expected the temporary file kept as an ANSI path";
    EXPECT_NE(strstr(path, "~KVT"), nullptr) << path;
    const BYTE b[4] = {1, 2, 3, 4};
    DWORD put = 0;
    EXPECT_EQ(io->Write(io, b, 4, &put), 0);
    // The file is still open here, so its removal is shown to come from the close.
    EXPECT_TRUE(exists(path));
    io->Close(io);
    EXPECT_FALSE(exists(path)) << "expected " << path << " deleted on close";

    ASSERT_EQ(IOCREATE(&io, IOSPEC_TEMPFILE, (LPVOID) "KVU", IOFLAG_READ | IOFLAG_WRITE), 0);
    io->GetInfo(io, 0, IOINFO_FULLPATH, path);
    io->Close(io);
    EXPECT_TRUE(exists(path)) << "expected a temporary file without the flag kept";
    // Nothing else deletes this file. OpenFile only needs the structure as a place for its
    // results.
    OFSTRUCT of;
    OpenFile(path, &of, OF_DELETE);
}

TEST(NativeFile, CompoundFileOnDiskOpensAsItsRootStorage) {
    std::vector<KvCfbNode> top = {kvcfb_stream("WordDocument", 6000, 1),
                                  kvcfb_stream("Small", 100, 2)};
    make_file("C:\\DOC.DOC", kvcfb_write(top, KvCfbOptions()));
    IOOBJ root;
    // The caller asks for an ordinary path. The open looks at the contents and returns the root
    // storage instead of the plain file.
    ASSERT_EQ(IOOPEN(&root, IOSPEC_ANSIPATH, (LPVOID) "C:\\DOC.DOC", IOFLAG_READ), 0);
    EXPECT_EQ(root->GetInfo(root, 0, IOINFO_ISSTORAGE, nullptr), 0);
    BYTE b[8];
    DWORD got = 0;
    EXPECT_EQ(root->Read(root, b, 8, &got), IOERR_IO);
    char name[256];
    // A storage has no file name of its own, so the question is passed on to the file beneath it.
    EXPECT_EQ(root->GetInfo(root, 0, IOINFO_FILENAME, name), 0) << "expected it forwarded";
    EXPECT_STREQ(name, "DOC.DOC");
    EXPECT_EQ(ut_test_stream_bytes(root, "WordDocument"), kvcfb_pattern(6000, 1));
    EXPECT_EQ(ut_test_stream_bytes(root, "Small"), kvcfb_pattern(100, 2));
    root->Close(root);
}

IOERR open_sibling(IOOBJ* out, IOOBJ beside, const char* name) {
    IOSPECNAMED spec{};
    // The structure starts as zeros and the copy stops one byte short of the field, so the name
    // always has an end mark. A longer name is cut.
    spec.io = beside;
    strncpy(spec.name, name, sizeof spec.name - 1);
    return IOOPEN(out, IOSPEC_SIBLING, &spec, IOFLAG_READ);
}

TEST(NativeFile, SiblingIsOpenedBesideTheFileOnly) {
    // Four of the files differ only in their single byte, and three of them are called MEMO.DBT.
    // The byte tells which one was opened: 2 is the one beside MAIN.DBF, 3 is in the other
    // directory and 4 is in the root.
    ASSERT_EQ(DosMkDir("C:\\VIEWED"), 0);
    ASSERT_EQ(DosMkDir("C:\\OTHER"), 0);
    make_file("C:\\VIEWED\\MAIN.DBF", {1});
    make_file("C:\\VIEWED\\MEMO.DBT", {2});
    make_file("C:\\OTHER\\MEMO.DBT", {3});
    make_file("C:\\MEMO.DBT", {4});
    IOOBJ main;
    ASSERT_EQ(IOOPEN(&main, IOSPEC_ANSIPATH, (LPVOID) "C:\\VIEWED\\MAIN.DBF", IOFLAG_READ), 0);
    struct Case {
        const char* name;
        std::string spec_name;
        IOERR result;
        BYTE content;
    };
    const Case cases[] = {
        {"plain_name", "MEMO.DBT", 0, 2},
        {"other_directory_dropped", "C:\\OTHER\\MEMO.DBT", 0, 2},
        {"parent_directory_dropped", "..\\MEMO.DBT", 0, 2},
        {"slash_directory_dropped", "../OTHER/MEMO.DBT", 0, 2},
        {"drive_dropped", "C:MEMO.DBT", 0, 2},
        {"missing", "NONE.DBT", IOERR_OPENFAILED, 0},
        {"name_too_long_for_the_path", std::string(250, 'N'), IOERR_BADSPEC, 0},
        {"empty_name", "", IOERR_BADSPEC, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IOOBJ s = (IOOBJ)1;
        IOERR r = open_sibling(&s, main, c.spec_name.c_str());
        EXPECT_EQ(r, c.result) << "expected " << c.result << ", got " << r;
        if (r) {
            EXPECT_EQ(s, nullptr);
            // There is no object to read or close after a refusal.
            continue;
        }
        std::vector<BYTE> got = kvio_read_all(s);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.content) << "expected the file beside MAIN.DBF";
        s->Close(s);
    }
    // Through a range of the file the request reaches the file all the same.
    IOSPECRANGE rs{main, 0, 0};
    IOOBJ range;
    ASSERT_EQ(IOOPEN(&range, IOSPEC_RANGE, &rs, IOFLAG_READ), 0);
    IOOBJ s;
    EXPECT_EQ(open_sibling(&s, range, "MEMO.DBT"), 0);
    if (s) s->Close(s);
    // The range reads through main but does not own it, so both are closed, the range first.
    range->Close(range);
    main->Close(main);
    // An object in memory has no path, so there is no directory in which to look for a sibling.
    IOOBJ mem = ut_test_open_bytes({1, 2, 3});
    EXPECT_EQ(open_sibling(&s, mem, "MEMO.DBT"), IOERR_BADSPEC)
        << "expected an object without a path to refuse";
    mem->Close(mem);
}

} // namespace
