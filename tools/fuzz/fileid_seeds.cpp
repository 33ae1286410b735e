// Writes the seeds of the identification fuzz driver into a directory: the sample file of every
// format identification names, each under its own file name, compound files and storages of
// every class id that names a format, and the inputs that once broke identification.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "kvcfbwriter.h"
#include "kvfixture.h"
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: fileid_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    fs::create_directories(dir);
    for (const KvIdSample& s : kvid_samples())
        kvfixture_save(dir, std::string("sample_") + s.what,
                       input(s.file, false, kvid_sample_bytes(s)));
    int n = 0;
    for (const KvIdClass& c : kvid_classes()) {
        KvCfbOptions opt;
        kvcfb_clsid(c.clsid, opt.root_clsid);
        KvCfbNode stream = kvcfb_stream("Contents", 700, (BYTE)n);
        kvfixture_save(dir, "compound_" + std::to_string(n),
                       input("DOC.OLE", false, kvcfb_write({stream}, opt)));
        std::vector<BYTE> head(opt.root_clsid, opt.root_clsid + 16);
        kvfixture_save(dir, "storage_" + std::to_string(n), input("", true, head));
        ++n;
    }
    n = 0;
    for (const CRASHER& c : k_crashers)
        kvfixture_save(dir, "crasher_" + std::to_string(n++), kvfixture_hex(c.hex));
    return 0;
}
