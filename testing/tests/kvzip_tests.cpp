// The ZIP writer against Debian's readers: its deflate streams inflate with Python's zlib, and its
// archives of stored, shrunk, imploded and deflated members pass Info-ZIP's test and unpack to
// the data written; the reduced methods, which Debian's unzip does not decode, are checked
// through the archive filter's own tests.
#include <gtest/gtest.h>
#include "kvhosttool.h"
#include "kvzipwriter.h"

namespace {

// Python's zlib inflating a raw deflate stream back: answers the bytes it gave.
std::vector<BYTE> python_inflate(const std::vector<BYTE>& stream) {
    std::string dir = kvtool_dir("inflate");
    kvtool_write(dir + "/s.bin", stream);
    std::string out;
    int rc = kvtool_python("import sys, zlib\n"
                           "d = open(sys.argv[1], 'rb').read()\n"
                           "o = zlib.decompressobj(-15)\n"
                           "r = o.decompress(d) + o.flush()\n"
                           "assert o.eof, 'stream not ended'\n"
                           "open(sys.argv[2], 'wb').write(r)\n",
                           {dir + "/s.bin", dir + "/out.bin"}, &out);
    if (rc != 0) return {0xEE};
    return kvtool_read(dir + "/out.bin");
}

struct DeflateCase {
    const char* name;
    std::vector<BYTE> data;
    KvDeflateOptions options;
};

class KvZipDeflate : public testing::TestWithParam<DeflateCase> {};

TEST_P(KvZipDeflate, PythonInflatesWhatWasWritten) {
    const DeflateCase& c = GetParam();
    std::vector<BYTE> got = python_inflate(kvzip_deflate(c.data, c.options));
    ASSERT_EQ(got.size(), c.data.size()) << "expected " << c.data.size() << " bytes back";
    EXPECT_TRUE(got == c.data) << "expected the bytes written";
}

std::vector<BYTE> twice(std::vector<BYTE> a) {
    std::vector<BYTE> b = a;
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const DeflateCase k_deflate[] = {
    {"empty", {}, {}},
    {"dynamic_text", kvzip_words(50000, 1), {}},
    {"fixed_text", kvzip_words(20000, 2), {.kinds = "f"}},
    {"stored_split", kvzip_noise(70000, 3), {.kinds = "s"}},
    {"mixed_blocks", kvzip_words(90000, 4), {.kinds = "sfd", .block_bytes = 10000}},
    {"literals_only", kvzip_noise(3000, 5), {.kinds = "d", .matches = false}},
    {"window_distance", twice(kvzip_noise(32768, 6)), {.kinds = "d"}},
};
INSTANTIATE_TEST_SUITE_P(Streams, KvZipDeflate, testing::ValuesIn(k_deflate),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(KvZipDeflateRuns, RepeatsRunFromTheLiteralLengthsIntoTheDistanceLengths) {
    // Literals only: the unused length codes and the unused distance codes make one run of zero
    // lengths across the two lists.
    bool crossed = false;
    std::vector<BYTE> s = kvzip_deflate(kvzip_noise(500, 7), {.matches = false}, &crossed);
    EXPECT_TRUE(crossed) << "expected a repeat across the two length lists";
    EXPECT_EQ(python_inflate(s), kvzip_noise(500, 7));
}

// An archive of every method Info-ZIP decodes here, written to a host file.
KvZipArchive every_method() {
    KvZipArchive a;
    a.comment = "written by the test";
    std::vector<BYTE> text = kvzip_words(60000, 11);
    a.members = {
        {.name = "stored.txt", .data = kvzip_words(5000, 12), .method = 0},
        {.name = "shrunk/big.txt", .data = kvzip_noise(30000, 13), .method = 1},
        {.name = "shrunk/text.txt", .data = text, .method = 1},
        {.name = "imploded/8k_lit.txt", .data = text, .method = 6},
        {.name = "imploded/4k_lit.txt", .data = text, .method = 6, .implode_8k = false},
        {.name = "imploded/8k.txt", .data = text, .method = 6, .implode_literals = false},
        {.name = "imploded/4k.txt",
         .data = text,
         .method = 6,
         .implode_8k = false,
         .implode_literals = false},
        {.name = "deflated.txt", .data = text, .method = 8, .descriptor = true},
    };
    return a;
}

TEST(KvZipArchiveFile, InfoZipTestsAndUnpacksEveryMember) {
    KvZipArchive a = every_method();
    std::string dir = kvtool_dir("archive");
    kvtool_write(dir + "/a.zip", kvzip_bytes(a));
    std::string out;
    ASSERT_EQ(kvtool_run("unzip -t " + kvtool_quote(dir + "/a.zip") + " 2>&1", &out), 0) << out;
    for (const KvZipMember& m : a.members) {
        SCOPED_TRACE(m.name);
        std::string got;
        kvtool_run("unzip -p " + kvtool_quote(dir + "/a.zip") + " " + kvtool_quote(m.name), &got);
        EXPECT_TRUE(std::vector<BYTE>(got.begin(), got.end()) == m.data)
            << "expected the member's " << m.data.size() << " bytes, got " << got.size();
    }
}

TEST(KvZipArchiveFile, ShrinkingPastTheTableClearsItPartly) {
    int clears = 0;
    kvzip_shrink(kvzip_noise(60000, 14), &clears);
    EXPECT_GE(clears, 2) << "expected several partial clears of a full table";
}

TEST(KvZipArchiveFile, AStubInFrontAndDescriptorsStillList) {
    KvZipArchive a = every_method();
    a.prefix = std::vector<BYTE>(15496, 0);
    a.prefix[0] = 'M';
    a.prefix[1] = 'Z';
    std::string dir = kvtool_dir("stub");
    kvtool_write(dir + "/a.exe", kvzip_bytes(a));
    std::string out;
    EXPECT_EQ(kvtool_run("unzip -t " + kvtool_quote(dir + "/a.exe") + " 2>&1", &out), 0) << out;
}

} // namespace
