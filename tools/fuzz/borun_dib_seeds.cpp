// Writes the seeds of the packed-DIB fuzz driver into a directory: DIBs of every depth with a
// Windows header, OS/2 core DIBs, a DIB with fewer colours used than its depth has, and a few
// damaged at the fields the readers must guard.
#include <cstdio>
#include <filesystem>
#include <string>
#include "kvfixture.h"
#include "kvrec.h"

namespace {

// A packed DIB with a Windows header of w x h at the depth, used colours (0: by depth), a grey
// colour table and bits of a pattern.
std::vector<BYTE> windows_dib(int w, int h, int bits, DWORD used) {
    KvRec r;
    DWORD colours = used ? used : bits <= 8 ? 1u << bits : 0;
    DWORD stride = ((DWORD)w * bits + 31) / 32 * 4;
    r.le32(40).le32((DWORD)w).le32((DWORD)h).le16(1).le16((unsigned)bits).le32(0);
    r.le32(stride * (DWORD)h).le32(0).le32(0).le32(used).le32(0);
    for (DWORD i = 0; i < colours; ++i) r.u8(i & 255).u8(i * 7 & 255).u8(i * 3 & 255).u8(0);
    for (DWORD i = 0; i < stride * (DWORD)h; ++i) r.u8((i * 37) & 255);
    return r.data();
}

// A packed DIB with an OS/2 core header: 3-byte colour table entries.
std::vector<BYTE> core_dib(int w, int h, int bits) {
    KvRec r;
    DWORD colours = bits <= 8 ? 1u << bits : 0, stride = ((DWORD)w * bits + 31) / 32 * 4;
    r.le32(12).le16((unsigned)w).le16((unsigned)h).le16(1).le16((unsigned)bits);
    for (DWORD i = 0; i < colours; ++i) r.u8(i & 255).u8(255 - (i & 255)).u8(128);
    for (DWORD i = 0; i < stride * (DWORD)h; ++i) r.u8((i * 11) & 255);
    return r.data();
}

std::vector<BYTE> damaged(std::vector<BYTE> b, size_t at, DWORD v) {
    kvrec_store(b.data() + at, v, 4, false);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: borun_dib_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    for (int bits : {1, 4, 8, 24}) {
        kvfixture_save(dir, "windows_" + std::to_string(bits), windows_dib(13, 7, bits, 0));
        if (bits != 24) kvfixture_save(dir, "core_" + std::to_string(bits), core_dib(9, 5, bits));
    }
    kvfixture_save(dir, "used_20", windows_dib(6, 6, 8, 20));
    kvfixture_save(dir, "top_down", damaged(windows_dib(8, 4, 8, 0), 8, (DWORD)-4));
    kvfixture_save(dir, "header_larger_than_block", damaged(windows_dib(4, 4, 24, 0), 0, 0xFFFF));
    kvfixture_save(dir, "colours_used_huge", damaged(windows_dib(4, 4, 8, 0), 32, 0x7FFFFFFF));
    kvfixture_save(dir, "width_zero", damaged(windows_dib(4, 4, 4, 0), 4, 0));
    kvfixture_save(dir, "huge_dimensions", damaged(windows_dib(4, 4, 1, 0), 4, 0x7FFFFFFF));
    std::vector<BYTE> cut = windows_dib(16, 16, 24, 0);
    cut.resize(cut.size() / 2);
    kvfixture_save(dir, "bits_cut_short", cut);
    return 0;
}
