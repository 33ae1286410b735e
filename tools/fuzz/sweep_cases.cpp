// The damaged copies of a fixture: cuts at the first bytes, at sixteenths of the file and just
// before its end; flips (all bits, and the lowest bit) at the same spread of offsets, where the
// headers, the records in the middle and the last bytes lie.
#include "sweep_cases.h"
#include <algorithm>

namespace {

// The offsets below size at which the file is cut or changed, ascending and distinct.
std::vector<size_t> spread(size_t size) {
    std::vector<size_t> at;
    for (size_t i = 0; i < 4; ++i) at.push_back(i);
    for (size_t k = 1; k < 16; ++k) at.push_back(size * k / 16);
    for (size_t i = 1; i <= 3; ++i)
        if (size >= i) at.push_back(size - i);
    at.erase(std::remove_if(at.begin(), at.end(), [&](size_t a) { return a >= size; }), at.end());
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

// Every cut and flip of one file, each handed to put with its name and damaged bytes.
template <typename Put>
void damage(const std::string& name, const std::vector<BYTE>& bytes, const Put& put) {
    std::vector<size_t> at = spread(bytes.size());
    for (size_t n : at)
        put(name + " cut to " + std::to_string(n) + " bytes",
            std::vector<BYTE>(bytes.begin(), bytes.begin() + (long)n));
    for (size_t n : at) {
        for (BYTE mask : {(BYTE)0xFF, (BYTE)0x01}) {
            std::vector<BYTE> b = bytes;
            b[n] ^= mask;
            put(name + " byte " + std::to_string(n) + " xor " + std::to_string(mask), b);
        }
    }
}

} // namespace

std::vector<SweepCase> sweep_cases(const KvFixture& f) {
    std::vector<SweepCase> out = {{f.name, f.bytes, f.companions, f.file}};
    damage(f.name, f.bytes, [&](const std::string& name, const std::vector<BYTE>& b) {
        out.push_back({name, b, f.companions, f.file});
    });
    for (size_t i = 0; i < f.companions.size(); ++i)
        damage(f.name + " companion " + f.companions[i].name, f.companions[i].bytes,
               [&](const std::string& name, const std::vector<BYTE>& b) {
                   SweepCase c{name, f.bytes, f.companions, f.file};
                   c.companions[i].bytes = b;
                   out.push_back(c);
               });
    return out;
}
