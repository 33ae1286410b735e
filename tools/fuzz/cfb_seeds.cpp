// Writes the seeds of the compound-file fuzz driver into a directory: compound files of every
// layout the test writer makes, and a few damaged at the places the reader must guard.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "kvcfbwriter.h"
#include "kvfixture.h"

namespace fs = std::filesystem;

namespace {

// The sizes fall on both sides of the 4096-byte cutoff below which a compound file keeps a stream
// in mini sectors, with B1 and PP40 right at the edge. WordDocument is long enough to need a chain
// of ordinary sectors, which chain_loop relies on.
std::vector<KvCfbNode> sample() {
    KvCfbNode sub;
    sub.name = "Sub";
    sub.storage = true;
    sub.kids = {kvcfb_stream("Inner", 300, 4), kvcfb_stream("Deep", 5000, 5)};
    return {kvcfb_stream("WordDocument", 6000, 1), kvcfb_stream("a1", 100, 2),
            kvcfb_stream("B1", 4095, 3), kvcfb_stream("PP40", 4096, 6), sub};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: cfb_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    fs::create_directories(dir);
    KvCfbOptions opt;
    kvfixture_save(dir, "plain_512", kvcfb_write(sample(), opt));
    opt.interleave = true;
    kvfixture_save(dir, "fragmented", kvcfb_write(sample(), opt));
    // Each setting is put back before the next, so a seed differs from plain_512 in one respect.
    opt.interleave = false;
    opt.big_endian = true;
    kvfixture_save(dir, "big_endian", kvcfb_write(sample(), opt));
    opt.big_endian = false;
    opt.sector_shift = 12;
    kvfixture_save(dir, "sectors_4096", kvcfb_write(sample(), opt));
    KvCfbLayout lay;
    std::vector<BYTE> f = kvcfb_write(sample(), KvCfbOptions(), &lay);
    std::vector<BYTE> loop = f;
    // Offset 116 of a directory entry holds the stream's first sector.
    DWORD start = kvcfb_get32(f, lay.entry_offset(lay.entry_number("WordDocument")) + 116);
    // The second sector's FAT slot is pointed back at the first: with start 5, slot 6 holds 5 and
    // the chain runs 5, 6, 5, 6. This needs the stream's sectors to be consecutive, hence the
    // default options.
    kvcfb_put32(loop, lay.offset_of_sector(lay.fat_sectors[0]) + (start + 1) * 4, start);
    kvfixture_save(dir, "chain_loop", loop);
    std::vector<BYTE> tree = f;
    // Offset 68 is the left sibling, so entry 1 becomes its own.
    kvcfb_put32(tree, lay.entry_offset(1) + 68, 1);
    kvfixture_save(dir, "tree_loop", tree);
    std::vector<BYTE> cut(f.begin(), f.begin() + f.size() / 2);
    kvfixture_save(dir, "truncated", cut);
    kvfixture_save(dir, "not_compound", kvcfb_pattern(700, 1));
    return 0;
}
