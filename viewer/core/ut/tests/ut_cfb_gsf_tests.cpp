// Cross-check of the compound-file reader against files written by another writer: libgsf's
// "gsf createole" (Debian libgsf-bin), with a sub-storage and names of mixed case.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <kvio.h>
#include "kvcfbwriter.h"
#include "kvmemio.h"
#include "ut_test_io.h"
#include "w16test.h"

namespace fs = std::filesystem;

namespace {

void write_host(const fs::path& p, const std::vector<BYTE>& d) {
    std::ofstream f(p, std::ios::binary);
    f.write((const char*)d.data(), (std::streamsize)d.size());
}

TEST(CompoundFileGsf, StreamsOfAFileWrittenByLibgsf) {
    // The shell's exit status tells whether gsf can be run. The test skips here, before it has
    // made any directory.
    if (system("command -v gsf >/dev/null 2>&1") != 0) GTEST_SKIP() << "gsf is not installed";
    fs::path dir = fs::path(w16test_root()) / "gsf";
    fs::create_directories(dir / "Sub");
    struct File {
        const char* path;
        DWORD size;
        BYTE seed;
    };
    // B1 and c1 sit on either side of 4,096 bytes, where a compound file moves a stream from the
    // mini stream to sectors of its own. Each file has its own seed, so a stream read from the
    // wrong entry would not match.
    const File files[] = {{"WordDocument", 9000, 1}, {"a1", 11, 2},    {"B1", 4095, 3},
                          {"c1", 4096, 4},           {"D1", 70000, 5}, {"Sub/Inner", 300, 6},
                          {"Sub/Deep", 5000, 7},     {"Sub/x", 1, 8}};
    for (const auto& f : files) write_host(dir / f.path, kvcfb_pattern(f.size, f.seed));
    // The cd lets gsf take the names as relative ones, and Sub, being a directory, becomes the
    // sub-storage.
    std::string cmd = "cd '" + dir.string() +
                      "' && gsf createole out.ole WordDocument a1 B1 c1 D1 Sub >/dev/null 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0) << "expected gsf createole to succeed";
    std::vector<BYTE> ole = kvtest_host_file((dir / "out.ole").string());
    // A compound file starts with a 512-byte header, so anything no longer than that holds no
    // stream.
    ASSERT_GT(ole.size(), 512u);
    IOOBJ root = nullptr;
    ASSERT_EQ(IOOPEN(&root, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(ole)), IOFLAG_READ), 0);
    ASSERT_EQ(root->GetInfo(root, 0, IOINFO_ISSTORAGE, nullptr), 0) << "expected a root storage";
    IOOBJ sub = nullptr;
    ASSERT_EQ(ut_test_open_child(&sub, root, IOSPEC_SUBSTORAGE, "Sub"), 0);
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        bool inner = strncmp(f.path, "Sub/", 4) == 0;
        // The first four characters, "Sub/", only choose the storage: "Sub/Inner" is looked up as
        // "Inner" in sub, while "a1" goes to root unchanged.
        std::vector<BYTE> got =
            ut_test_stream_bytes(inner ? sub : root, inner ? f.path + 4 : f.path);
        EXPECT_EQ(got, kvcfb_pattern(f.size, f.seed));
    }
    // The sub-storage was opened from the root, so it is closed first.
    sub->Close(sub);
    root->Close(root);
}

} // namespace
