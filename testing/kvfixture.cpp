// The hex tables in which the tests keep inputs that once broke a reader.
#include "kvfixture.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <kvbytes.h>

namespace {

// The caller must have checked the character with isxdigit. Setting bit 0x20 folds capitals to
// small letters, so 'B' (0x42) becomes 'b' (0x62) and gives 11.
int hex_digit(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

} // namespace

std::vector<BYTE> kvfixture_hex(const char* hex) {
    std::vector<BYTE> out;
    for (const char* p = hex; *p;) {
        // Both digits must be adjacent: in "4 1F" the lone 4 is skipped and only 1F is stored. At
        // the last character p[1] is the terminating zero, which fails the test, so the scan stays
        // inside the string.
        if (isxdigit((unsigned char)p[0]) && isxdigit((unsigned char)p[1])) {
            out.push_back((BYTE)(hex_digit(p[0]) << 4 | hex_digit(p[1])));
            p += 2;
        } else {
            ++p;
        }
    }
    return out;
}

std::vector<BYTE> kvfixture_input(const KvFixture& f) {
    std::vector<BYTE> in(2 + f.bytes.size());
    kv_put16(in.data(), f.id);
    std::copy(f.bytes.begin(), f.bytes.end(), in.begin() + 2);
    return in;
}

void kvfixture_save(const std::string& dir, const std::string& name, const std::vector<BYTE>& d) {
    std::ofstream f(std::filesystem::path(dir) / name, std::ios::binary);
    f.write((const char*)d.data(), (std::streamsize)d.size());
}
