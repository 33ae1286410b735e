// Writes the sample presentations kvxview shows as slides: LUMIVEX.PPT, three slides over a
// master in Intel byte order as a plain file, and LUMIVEXM.PPT, its Mac twin as the "PP40"
// stream of a compound file. Written with the project's presentation writer into the directory
// given; the files kept in the repository are its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "kvppwriter.h"

namespace {

bool save(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_ppt DIRECTORY\n");
        return 2;
    }
    KvDrawing d = kvdrawing_sample();
    KvPpOptions mac;
    mac.mac = true;
    std::string dir = argv[1];
    if (!save(dir + "/LUMIVEX.PPT", kvpp_write(d)) ||
        !save(dir + "/LUMIVEXM.PPT", kvpp_compound(kvpp_write(d, mac)))) {
        fprintf(stderr, "lumivex_ppt: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
