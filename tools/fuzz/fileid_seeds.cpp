// Writes the seeds of the identification fuzz driver into a directory: the sample file of every
// format identification names, each under its own file name, compound files and storages of
// every class id that names a format, and the inputs that once broke identification.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "kvcfbwriter.h"
#include "kvidsamples.h"

namespace fs = std::filesystem;

namespace {

// Inputs found by the fuzz driver, as hex, each with what it broke.
struct CRASHER {
    const char* what;
    const char* hex;
};

const CRASHER k_crashers[] = {
    {"empty input: the driver took a class id from no bytes", ""},
};

// A driver input: the name's length with the storage bit, the name, then the file.
std::vector<BYTE> input(const std::string& name, bool storage, const std::vector<BYTE>& file) {
    size_t n = name.size() & 15;
    std::vector<BYTE> in(1 + n + file.size());
    in[0] = (BYTE)(n | (storage ? 16 : 0));
    for (size_t i = 0; i < n; ++i) in[1 + i] = (BYTE)name[i];
    for (size_t i = 0; i < file.size(); ++i) in[1 + n + i] = file[i];
    return in;
}

// The bytes of hex digit pairs; spaces between them are skipped.
std::vector<BYTE> from_hex(const char* hex) {
    std::vector<BYTE> out;
    for (const char* p = hex; *p;) {
        if (isxdigit((unsigned char)p[0]) && isxdigit((unsigned char)p[1])) {
            out.push_back((BYTE)strtoul(std::string(p, 2).c_str(), nullptr, 16));
            p += 2;
        } else {
            ++p;
        }
    }
    return out;
}

void save(const fs::path& dir, const std::string& name, const std::vector<BYTE>& d) {
    std::ofstream f(dir / name, std::ios::binary);
    f.write((const char*)d.data(), (std::streamsize)d.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: fileid_seeds DIRECTORY\n");
        return 2;
    }
    fs::path dir = argv[1];
    fs::create_directories(dir);
    for (const KvIdSample& s : kvid_samples())
        save(dir, std::string("sample_") + s.what, input(s.file, false, kvid_sample_bytes(s)));
    int n = 0;
    for (const KvIdClass& c : kvid_classes()) {
        KvCfbOptions opt;
        kvcfb_clsid(c.clsid, opt.root_clsid);
        KvCfbNode stream = kvcfb_stream("Contents", 700, (BYTE)n);
        save(dir, "compound_" + std::to_string(n),
             input("DOC.OLE", false, kvcfb_write({stream}, opt)));
        std::vector<BYTE> head(opt.root_clsid, opt.root_clsid + 16);
        save(dir, "storage_" + std::to_string(n), input("", true, head));
        ++n;
    }
    n = 0;
    for (const CRASHER& c : k_crashers)
        save(dir, "crasher_" + std::to_string(n++), from_hex(c.hex));
    return 0;
}
