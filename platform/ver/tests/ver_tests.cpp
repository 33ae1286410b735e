// The VER family: version blocks read from module files without loading them, the paths
// VerQueryValue answers, VER.DLL's exports, the system files every session gets, and damaged
// module files.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so the damage test
// checks the size before using it. Binary mode keeps the bytes exactly as stored.
std::vector<uint8_t> slurp(const std::string& host) {
    std::ifstream f(host, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Truncating matters because the damage rows reuse one file name: a shortened copy must not keep
// the tail of the longer one written before it.
void spill(const std::string& host, const std::vector<uint8_t>& bytes) {
    std::ofstream f(host, std::ios::binary | std::ios::trunc);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// The file version as "a.b.c.d" and the product version string, "" for what cannot be read.
struct Versions {
    std::string file, product;
};

// Takes the route of a real caller: size, block, fixed record, then the translation, whose value
// names the string table holding the product version. Each step that fails leaves its field empty,
// so a file without a version gives two empty strings.
Versions read_versions(const std::string& dos) {
    Versions v;
    // Starts at 1 so that the check below proves the call stored 0, which it does even when the
    // file has no version.
    DWORD handle = 1;
    DWORD size = GetFileVersionInfoSize(dos.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    if (!size) return v;
    std::vector<uint8_t> block(size);
    if (!GetFileVersionInfo(dos.c_str(), 0, size, block.data())) return v;
    void* p = nullptr;
    UINT len = 0;
    if (VerQueryValue(block.data(), "\\", &p, &len) && len == sizeof(VS_FIXEDFILEINFO)) {
        VS_FIXEDFILEINFO fi;
        memcpy(&fi, p, sizeof fi);
        EXPECT_EQ(fi.dwSignature, (DWORD)VS_FFI_SIGNATURE);
        // Four 16-bit numbers of at most five digits, three dots and the NUL need 24 bytes at
        // most.
        char text[40];
        wsprintf(text, "%u.%u.%u.%u", HIWORD(fi.dwFileVersionMS), LOWORD(fi.dwFileVersionMS),
                 HIWORD(fi.dwFileVersionLS), LOWORD(fi.dwFileVersionLS));
        v.file = text;
    }
    if (VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &p, &len) && len >= 4) {
        const auto* w = (const uint8_t*)p;
        // The value is two little-endian words, language then character set: bytes 09 04 E4 04
        // give 0x0409 and 0x04E4, hence 0x040904E4 and the table name "040904e4". The lower-case
        // digits still match, as keys are compared without case.
        DWORD lang = (DWORD)(w[0] | w[1] << 8) << 16 | (DWORD)(w[2] | w[3] << 8);
        char path[64];
        wsprintf(path, "\\StringFileInfo\\%08lx\\ProductVersion", lang);
        // p points into block, so the text is copied out before the vector is released on return.
        if (VerQueryValue(block.data(), path, &p, &len) && len > 0) v.product = (const char*)p;
    }
    return v;
}

// The version calls open their files by DOS path, while the test helpers answer host paths.
std::string test_module(const char* file) {
    return w16_host_to_dos(w16test_test_bin(file));
}

TEST(Versions, EachModuleCarriesItsOwn) {
    struct Case {
        std::string dos;
        const char* file;
        const char* product;
    } cases[] = {
        {test_module("VER310.DLL"), "3.10.0.103", "3.10"},
        {test_module("VER311.DLL"), "3.11.0.300", "3.11"},
        {test_module("VER400.DLL"), "4.0.0.0", "4.0"},
        {test_module("USER310.EXE"), "3.10.0.0", "3.10"},
        {test_module("USER400.EXE"), "4.0.0.0", "4.0"},
        {test_module("USERNONE.EXE"), "", ""},
        {w16_host_to_dos(w16test_bin("VER.DLL")), "3.11.0.300", "3.11"},
        {"C:\\WINDOWS\\SYSTEM\\VER.DLL", "3.10.0.103", "3.10"},
        {"C:\\WINDOWS\\SYSTEM\\USER.EXE", "3.10.0.0", "3.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        Versions v = read_versions(c.dos);
        EXPECT_EQ(v.file, c.file) << "file version";
        EXPECT_EQ(v.product, c.product) << "product version";
    }
}

TEST(Versions, ReadingNeverLoadsTheModule) {
    std::string dos = test_module("VER400.DLL");
    // A null handle pointer is accepted; the call then just skips storing the 0.
    ASSERT_GT(GetFileVersionInfoSize(dos.c_str(), nullptr), 0u);
    EXPECT_EQ(GetModuleHandle("VER"), 0) << "the module was loaded to read its version";
    // read_block closes its handle whether or not it found a block; a handle left open would show
    // up here.
    EXPECT_FALSE(w16_file_in_use(w16test_test_bin("VER400.DLL"))) << "the file was left in use";
}

TEST(Versions, PlainNamesAreFoundAlongTheSearchOrder) {
    EXPECT_EQ(read_versions("VER.DLL").file, "3.10.0.103") << "the system directory's copy";
    EXPECT_EQ(GetFileVersionInfoSize("NOSUCH.DLL", nullptr), 0u);
    EXPECT_EQ(GetFileVersionInfoSize("C:\\WINDOWS\\WIN.INI", nullptr), 0u) << "not a module";
}

// The root block has 4 header bytes, a 16-byte key with its NUL and a 52-byte fixed record: the
// value starts at 20 and ends at 72, where the first child begins. A cut at 80 therefore keeps the
// record but only 8 bytes of the child.
TEST(Versions, AShortBufferGetsACutBlockThatStaysInside) {
    std::string dos = test_module("VER311.DLL");
    DWORD size = GetFileVersionInfoSize(dos.c_str(), nullptr);
    ASSERT_GT(size, 100u);
    // The 0xEE filling marks bytes the call has not touched.
    std::vector<uint8_t> block(size + 16, 0xEE);
    ASSERT_TRUE(GetFileVersionInfo(dos.c_str(), 0, 80, block.data()));
    EXPECT_EQ(block[0] | block[1] << 8, 80) << "the length word follows the cut";
    EXPECT_EQ(block[80], 0xEE) << "nothing past the buffer was written";
    void* p;
    UINT len;
    EXPECT_TRUE(VerQueryValue(block.data(), "\\", &p, &len)) << "the fixed record lies inside";
    EXPECT_FALSE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &p, &len))
        << "a block cut before its children has none";
    // Fewer than 4 bytes cannot hold the two length words, and the call refuses before it opens
    // the file.
    EXPECT_FALSE(GetFileVersionInfo(dos.c_str(), 0, 3, block.data())) << "no room for a header";
}

TEST(Versions, QueriesIgnoreCaseAndRefuseWhatIsNotThere) {
    std::string dos = test_module("VER400.DLL");
    std::vector<uint8_t> block(GetFileVersionInfoSize(dos.c_str(), nullptr));
    ASSERT_TRUE(GetFileVersionInfo(dos.c_str(), 0, (DWORD)block.size(), block.data()));
    void* p;
    UINT len;
    EXPECT_TRUE(
        VerQueryValue(block.data(), "\\stringfileinfo\\040904e4\\productversion", &p, &len));
    EXPECT_EQ(std::string((const char*)p), "4.0");
    EXPECT_EQ(len, 4u) << "a string's length counts its NUL";
    // The language matches but the character set does not; a table is found only by its whole
    // eight-digit name.
    EXPECT_FALSE(
        VerQueryValue(block.data(), "\\StringFileInfo\\04090000\\ProductVersion", &p, &len));
    EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\CompanyName", &p, &len));
    EXPECT_FALSE(VerQueryValue(nullptr, "\\", &p, &len));
}

TEST(VersionLibrary, ExportsTheThreeCallsByName) {
    HINSTANCE h = LoadLibrary("C:\\WINDOWS\\SYSTEM\\VER.DLL");
    // LoadLibrary reports failure as a value of 32 or less, so a plain non-zero check would not
    // do.
    ASSERT_GT(h, 32) << "LoadLibrary answered " << h;
    EXPECT_EQ(w16_module_name(h), "VER");
    using SizeProc = DWORD (*)(LPCSTR, DWORD*);
    using InfoProc = BOOL (*)(LPCSTR, DWORD, DWORD, void*);
    using QueryProc = BOOL (*)(const void*, LPCSTR, void**, UINT*);
    auto size = (SizeProc)GetProcAddress(h, "GETFILEVERSIONINFOSIZE");
    auto info = (InfoProc)GetProcAddress(h, "GETFILEVERSIONINFO");
    auto query = (QueryProc)GetProcAddress(h, "VERQUERYVALUE");
    ASSERT_TRUE(size && info && query);
    std::string dos = test_module("VER311.DLL");
    std::vector<uint8_t> block(size(dos.c_str(), nullptr));
    ASSERT_TRUE(info(dos.c_str(), 0, (DWORD)block.size(), block.data()));
    void* p;
    UINT len;
    ASSERT_TRUE(query(block.data(), "\\", &p, &len));
    VS_FIXEDFILEINFO fi;
    memcpy(&fi, p, sizeof fi);
    // 3.11 is 0x0003 and 0x000B in the high and low words; the 300 below is 0x012C.
    EXPECT_EQ(fi.dwFileVersionMS, 0x0003000Bu);
    EXPECT_EQ(fi.dwFileVersionLS, 0x0000012Cu);
    FreeLibrary(h);
    // Holds only if this test held the last reference, so a test that left VER loaded would make
    // it fail.
    EXPECT_EQ(GetModuleHandle("VER"), 0);
}

// Damaged copies of a module: each row changes the file at a known place, and the readers answer
// "no version" or refuse the query without reading outside what they read.
TEST(Versions, DamagedModuleFilesGiveNoVersion) {
    std::vector<uint8_t> good = slurp(w16test_test_bin("VER311.DLL"));
    ASSERT_GT(good.size(), 1000u);
    static const char k_key[] = "VS_VERSION_INFO";
    // sizeof counts the NUL, so the match covers the whole terminated key.
    auto key = std::search(good.begin(), good.end(), k_key, k_key + sizeof k_key);
    ASSERT_NE(key, good.end());
    // The key follows the block's length and value length words, so the block starts 4 bytes
    // before it.
    size_t block = (size_t)(key - good.begin()) - 4;
    auto put16 = [](std::vector<uint8_t>& b, size_t at, unsigned v) {
        b[at] = (uint8_t)v;
        b[at + 1] = (uint8_t)(v >> 8);
    };
    struct Row {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        // read_block checks only the section headers and the root length. Damage to the value
        // length, the key or a child therefore still gives a size, and it is VerQueryValue that
        // has to cope.
        bool size_ok; // the block is still found
    } rows[] = {
        {"not_elf", [](std::vector<uint8_t>& b) { b[1] = 'X'; }, false},
        {"truncated_header", [](std::vector<uint8_t>& b) { b.resize(40); }, false},
        {"truncated_sections", [&](std::vector<uint8_t>& b) { b.resize(block + 8); }, false},
        {"section_table_past_end",
         [](std::vector<uint8_t>& b) {
             // Makes the 64-bit section header offset 0xF0F0F0F0, above the 0x7FFFFFFF that
             // read_at accepts, so no seek is tried.
             for (int i = 0; i < 8; ++i) b[0x28 + (size_t)i] = i < 4 ? 0xF0 : 0;
         },
         false},
        {"name_table_index_out_of_range", [&](std::vector<uint8_t>& b) { put16(b, 0x3E, 0xFFFF); },
         false},
        {"small_section_entries", [&](std::vector<uint8_t>& b) { put16(b, 0x3A, 16); }, false},
        {"block_longer_than_section", [&](std::vector<uint8_t>& b) { put16(b, block, 0xFFFF); },
         false},
        {"block_length_below_header", [&](std::vector<uint8_t>& b) { put16(b, block, 2); }, false},
        {"fixed_value_longer_than_block",
         [&](std::vector<uint8_t>& b) { put16(b, block + 2, 0x4000); }, true},
        {"key_without_end",
         [&](std::vector<uint8_t>& b) {
             // Removes each NUL up to the first child's key at block + 76, so the root key runs on
             // into the child. The length words before it stay intact, so the block is still
             // found.
             for (size_t i = block + 4; i < block + 76; ++i) b[i] = b[i] ? b[i] : 'Z';
         },
         true},
        {"child_longer_than_parent", [&](std::vector<uint8_t>& b) { put16(b, block + 72, 0x7FFF); },
         true},
        {"child_length_zero", [&](std::vector<uint8_t>& b) { put16(b, block + 72, 0); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from the undamaged bytes, so faults never add up.
        std::vector<uint8_t> bad = good;
        r.damage(bad);
        spill(w16test_root() + "/BAD.DLL", bad);
        DWORD size = GetFileVersionInfoSize("C:\\BAD.DLL", nullptr);
        EXPECT_EQ(size != 0, r.size_ok)
            << "expected the block " << (r.size_ok ? "found" : "refused") << ", got size " << size;
        if (!size) continue;
        std::vector<uint8_t> data(size);
        ASSERT_TRUE(GetFileVersionInfo("C:\\BAD.DLL", 0, size, data.data()));
        void* p;
        UINT len;
        // The first path needs only the root; the others walk its children. A child of length 0
        // would leave that walk at the same offset for ever, so parse_node refuses lengths below 4
        // and the query fails.
        std::string paths[] = {"\\", "\\VarFileInfo\\Translation",
                               "\\StringFileInfo\\040904E4\\ProductVersion"};
        for (const std::string& path : paths) {
            // A refusal is a valid answer for damaged data; what is tested is that an accepted
            // value lies wholly inside the block.
            if (!VerQueryValue(data.data(), path.c_str(), &p, &len)) continue;
            EXPECT_GE((const uint8_t*)p, data.data());
            EXPECT_LE((const uint8_t*)p + len, data.data() + data.size()) << path;
        }
    }
}

} // namespace
