// KS89ZIP against archives Debian's tools write at test time: Info-ZIP's zip with every option
// that changes the archive's shape (no compression and the most, directories and nested paths, an
// archive comment, a pipe's data descriptors, encryption, a split archive's first segment, a
// self-extracting program adjusted by zip -A), Python's zipfile (member comments, 300-byte
// names, hostile paths, directory entries) and 7-Zip's Deflate64. The list must say what
// Python's zipfile reads from the same file, and every member Info-ZIP decodes must extract to
// what unzip -p gives.
#include <gtest/gtest.h>
#include <kvhosttool.h>
#include <so_arc.h>
#include <sstream>
#include <vwfilter.h>
#include "zip_fixtures.h"
#include "zip_test_util.h"

namespace {

// One member as Python's zipfile reads it from the central directory.
struct PyMember {
    std::string name;
    DWORD size = 0, crc = 0, packed = 0;
    WORD method = 0, date = 0, time = 0, flags = 0;
};

std::vector<PyMember> python_members(const std::string& zip) {
    std::string out;
    int rc = kvtool_python(
        "import sys, zipfile\n"
        "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
        "    y, mo, d, h, mi, s = i.date_time\n"
        "    n = i.orig_filename.encode('cp437', 'replace').hex()\n"
        "    print(n or '-', i.file_size, i.CRC, i.compress_type, i.compress_size,\n"
        "          (y - 1980) << 9 | mo << 5 | d, h << 11 | mi << 5 | s // 2, i.flag_bits)\n",
        {zip}, &out);
    EXPECT_EQ(rc, 0) << out;
    std::vector<PyMember> m;
    std::istringstream in(out);
    std::string hex;
    while (in >> hex) {
        PyMember p;
        in >> p.size >> p.crc >> p.method >> p.packed >> p.date >> p.time >> p.flags;
        for (size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
            p.name += (char)std::stoi(hex.substr(i, 2), nullptr, 16);
        m.push_back(p);
    }
    return m;
}

// The method index and flag characters the list gives a member.
std::string method_index(WORD m) {
    int i = m == 0 ? 0 : m == 1 ? 1 : m >= 2 && m <= 5 ? 2 : m == 6 ? 3 : m == 7 ? 4 : m == 8 ? 5 : 6;
    return std::to_string(i);
}
std::string flag_chars(const PyMember& p) {
    bool enc = p.flags & 1, unknown = p.method > 8, tokenized = p.method == 7;
    std::string f = "FFFF";
    if (enc || unknown || tokenized) f[0] = 'T';
    if (unknown) f[1] = 'T';
    if (tokenized) f[2] = 'T';
    if (enc) f[3] = 'T';
    return f;
}

std::string decimal(DWORD v) {
    return std::to_string(v) + std::string(1, '\0');
}

// What Python lists that the filter lists: members with a name that is not a directory's.
std::vector<PyMember> listed(const std::vector<PyMember>& all) {
    std::vector<PyMember> out;
    for (const PyMember& p : all)
        if (!p.name.empty() && p.name.back() != '/') out.push_back(p);
    return out;
}

// The list of the archive at a host path equals Python's reading of it, field by field; answers
// the members listed.
std::vector<PyMember> expect_list_as_python(const std::string& zip, WORD id = 1802) {
    std::vector<PyMember> want = listed(python_members(zip));
    Listed l = zip_list(kvtool_read(zip), id);
    EXPECT_TRUE(l.opened) << l.result;
    EXPECT_EQ(l.entries.size(), want.size());
    for (size_t i = 0; i < want.size() && i < l.entries.size(); ++i) {
        const PyMember& p = want[i];
        ZipEntry& e = l.entries[i];
        SCOPED_TRACE(p.name);
        // The first 256 bytes of a name are listed, split at their last '/'.
        std::string name = p.name.substr(0, SOARC_MAXTEXT);
        size_t slash = name.rfind('/');
        EXPECT_EQ(e[SOARC_NAME], slash == std::string::npos ? name : name.substr(slash + 1));
        if (slash != std::string::npos) EXPECT_EQ(e[SOARC_PATH], name.substr(0, slash));
        EXPECT_EQ(e[SOARC_SIZE], std::to_string(p.size));
        EXPECT_EQ(e[SOARC_CRC], decimal(p.crc));
        EXPECT_EQ(e[SOARC_PACKED], decimal(p.packed));
        EXPECT_EQ(e[SOARC_METHOD], method_index(p.method));
        EXPECT_EQ(e[SOARC_DATE], std::to_string(p.date));
        EXPECT_EQ(e[SOARC_TIME], std::to_string(p.time));
        EXPECT_EQ(e[SOARC_FLAGS], flag_chars(p));
    }
    return want;
}

// Every listed member that can be saved extracts to what unzip -p gives, and the archive passes
// unzip -t.
void expect_extract_as_unzip(const std::string& zip, WORD id = 1802) {
    std::vector<PyMember> m = expect_list_as_python(zip, id);
    std::string out;
    EXPECT_EQ(kvtool_run("unzip -tq " + kvtool_quote(zip) + " 2>&1", &out), 0) << out;
    ZipOpened o(kvtool_read(zip), id);
    for (size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(m[i].name);
        if (flag_chars(m[i])[0] == 'T') continue;
        std::string want;
        kvtool_run("unzip -p " + kvtool_quote(zip) + " " + kvtool_quote(m[i].name), &want);
        Extracted x = zip_extract(o.d, (SHORT)i);
        EXPECT_EQ(x.result, VWEXTRACT_DONE);
        EXPECT_EQ(std::string(x.bytes.begin(), x.bytes.end()), want);
    }
}

// A tree of files to archive: nested directories, text and noise.
std::string make_tree(const std::string& name) {
    std::string dir = kvtool_dir(name);
    kvtool_write(dir + "/docs/readme.txt", kvzip_words(3000, 1));
    kvtool_write(dir + "/docs/old/notes.txt", kvzip_words(40000, 2));
    kvtool_write(dir + "/data/noise.bin", kvzip_noise(5000, 3));
    kvtool_write(dir + "/top.txt", kvzip_text("top of the tree\r\n"));
    kvtool_write(dir + "/empty.txt", {});
    return dir;
}

int in_dir(const std::string& dir, const std::string& cmd, std::string* out = nullptr) {
    return kvtool_run("cd " + kvtool_quote(dir) + " && " + cmd + " 2>&1", out);
}

TEST(ZipInfoZip, EveryShapeZipWritesListsAndExtracts) {
    std::string dir = make_tree("ZIPTOOL");
    const char* files = " docs data top.txt empty.txt";
    const struct {
        const char* zip;
        std::string cmd;
    } rows[] = {
        {"s0.zip", std::string("zip -q -0 -r s0.zip") + files},
        {"s9.zip", std::string("zip -q -9 -r s9.zip") + files},
        {"sz.zip", std::string("echo 'the archive comment' | zip -q -z -r sz.zip") + files},
        {"pipe.zip", "zip -q - docs/readme.txt docs/old/notes.txt top.txt | cat > pipe.zip"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.zip);
        std::string out;
        ASSERT_EQ(in_dir(dir, r.cmd, &out), 0) << out;
        expect_extract_as_unzip(dir + "/" + r.zip);
    }
}

TEST(ZipInfoZip, AProgramWithAnArchiveBehindItListsAndExtracts) {
    std::string dir = make_tree("ZIPSFX");
    std::string out;
    ASSERT_EQ(in_dir(dir, "zip -q -r a.zip docs top.txt", &out), 0) << out;
    KvZipArchive stub = zipfix_sfx(ZIPFIX_SFX_STUB);
    std::vector<BYTE> exe = stub.prefix, zip = kvtool_read(dir + "/a.zip");
    exe.insert(exe.end(), zip.begin(), zip.end());
    kvtool_write(dir + "/a.exe", exe);
    ASSERT_EQ(in_dir(dir, "zip -q -A a.exe", &out), 0) << out;
    expect_extract_as_unzip(dir + "/a.exe", 1803);
}

TEST(ZipInfoZip, EncryptedMembersAreMarkedAndASplitSegmentIsRefused) {
    std::string dir = make_tree("ZIPENC");
    std::string out;
    ASSERT_EQ(in_dir(dir, "zip -q -P pw enc.zip top.txt docs/readme.txt", &out), 0) << out;
    std::vector<PyMember> m = expect_list_as_python(dir + "/enc.zip");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(flag_chars(m[0]), "TFFT");
    kvtool_write(dir + "/big.bin", kvzip_noise(200000, 4));
    ASSERT_EQ(in_dir(dir, "zip -q -s 64k split.zip big.bin", &out), 0) << out;
    Listed l = zip_list(kvtool_read(dir + "/split.z01"));
    EXPECT_FALSE(l.opened);
    EXPECT_EQ(l.result, VWERR_VERSION) << "the first segment of a split archive";
}

TEST(ZipPython, CommentsLongNamesHostilePathsAndDirectories) {
    std::string dir = kvtool_dir("ZIPPY");
    std::string out;
    int rc = kvtool_python(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "z.comment = b'archive comment'\n"
        "names = ['../../x', '..\\\\..\\\\AUTOEXEC.BAT', '/abs/x', 'C:\\\\x', 'a/../../b',\n"
        "         'emptydir/', 'n' * 300, 'deep/' + 'p' * 290 + '/leaf', 'plain.txt']\n"
        "for k, n in enumerate(names):\n"
        "    i = zipfile.ZipInfo(n, (1999 + k, 12, 31, 23, 59, 58))\n"
        "    i.compress_type = zipfile.ZIP_STORED if k % 2 else zipfile.ZIP_DEFLATED\n"
        "    i.comment = ('comment %d ' % k).encode() * (40 if k == 6 else 1)\n"
        "    z.writestr(i, b'' if n.endswith('/') else ('member %d\\n' % k).encode() * 50)\n"
        "z.close()\n",
        {dir + "/py.zip"}, &out);
    ASSERT_EQ(rc, 0) << out;
    std::vector<PyMember> m = expect_list_as_python(dir + "/py.zip");
    EXPECT_EQ(m.size(), 8u) << "every member but the directory";
    ZipOpened o(kvtool_read(dir + "/py.zip"));
    for (size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(m[i].name);
        Extracted x = zip_extract(o.d, (SHORT)i);
        EXPECT_EQ(x.result, VWEXTRACT_DONE);
        EXPECT_EQ(x.bytes.size(), m[i].size);
    }
}

TEST(Zip7Zip, Deflate64IsAnUnrecognizedMethod) {
    std::string dir = kvtool_dir("ZIP7Z");
    kvtool_write(dir + "/t.txt", kvzip_words(20000, 5));
    std::string out;
    ASSERT_EQ(in_dir(dir, "7zz a -bd -tzip -mm=Deflate64 d64.zip t.txt >/dev/null", &out), 0)
        << out;
    std::vector<PyMember> m = expect_list_as_python(dir + "/d64.zip");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].method, 9);
    EXPECT_EQ(flag_chars(m[0]), "TTFF");
}

} // namespace

namespace {

TEST(ZipInfoZip, ProgressOfAMemberAbove42MBStaysInOrder) {
    // 50,000,000 bytes: percentages counted in 32 bits would wrap after 42.9 MB.
    std::string dir = kvtool_dir("ZIPBIG");
    std::string out;
    ASSERT_EQ(in_dir(dir, "truncate -s 50000000 big.bin && zip -q -1 big.zip big.bin", &out), 0)
        << out;
    ZipOpened o(kvtool_read(dir + "/big.zip"));
    Extracted x = zip_extract(o.d, 0);
    EXPECT_EQ(x.result, VWEXTRACT_DONE);
    EXPECT_EQ(x.bytes.size(), 50000000u);
    ASSERT_GE(x.progress.size(), 2u);
    for (size_t i = 1; i < x.progress.size(); ++i)
        ASSERT_GE(x.progress[i], x.progress[i - 1]) << "at report " << i;
    EXPECT_EQ(x.progress[x.progress.size() - 2], 99u) << "the last whole window";
    EXPECT_EQ(x.progress.back(), 100u);
}

} // namespace
