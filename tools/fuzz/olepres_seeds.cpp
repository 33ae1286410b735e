// Writes the seeds of the OLE presentation fuzz driver into a directory: presentation streams
// of a metafile and a bitmap (with and without a target device) and OLE 1 blocks, embedded and
// linked, each behind the byte that chooses its form; and a few whose lengths lie.
#include <cstdio>
#include <filesystem>
#include <string>
#include "kvfixture.h"
#include "kvolewriter.h"

namespace {

KvBytes with_form(BYTE form, const KvBytes& b) {
    KvBytes out{form};
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: olepres_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    KvBytes pic(64);
    for (size_t i = 0; i < pic.size(); ++i) pic[i] = (BYTE)(i * 7 + 3);
    kvfixture_save(dir, "stream_metafile",
                   with_form(0, kvole_pres_stream(KVOLE_CF_METAFILEPICT, pic)));
    kvfixture_save(dir, "stream_dib", with_form(0, kvole_pres_stream(KVOLE_CF_DIB, pic)));
    kvfixture_save(dir, "stream_device", with_form(0, kvole_pres_stream(KVOLE_CF_DIB, pic, 24)));
    kvfixture_save(dir, "stream_size_lies",
                   with_form(0, kvole_pres_stream(KVOLE_CF_DIB, pic, 4, 1)));
    kvfixture_save(dir, "block_embedded_metafile",
                   with_form(1, kvole1_block(true, "METAFILEPICT", pic)));
    kvfixture_save(dir, "block_embedded_dib", with_form(1, kvole1_block(true, "DIB", pic)));
    kvfixture_save(dir, "block_linked", with_form(1, kvole1_block(false, "METAFILEPICT", pic)));
    kvfixture_save(dir, "block_native_lies",
                   with_form(1, kvole1_block(true, "DIB", pic, 5, 0xFFFFFFF0u)));
    return 0;
}
