// Test helper: the compound-file writer. Sectors are allocated big streams first, then the mini
// stream, mini FAT, directory, FAT and DIF; the FAT size is found by iterating to a fixed point.
#include "kvcfbwriter.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <kvbytes.h>

namespace {

// Turns a tree of named nodes into the bytes of a compound file held in memory. kvcfb_write
// flattens the tree into numbered directory entries, puts streams below the cutoff into the mini
// stream and the others into sectors of their own, then appends the tables that describe them. The
// order is binding: the directory records start sectors, so stream data is placed before it, and
// the FAT also covers itself, so it is sized last. A sector's number is its position in one
// growing list. The layout handed back lets a caller find a table and patch it with kvcfb_put32.
constexpr DWORD k_free = 0xFFFFFFFF, k_end = 0xFFFFFFFE, k_fatsect = 0xFFFFFFFD,
                k_difsect = 0xFFFFFFFC;

// An entry's position in the vector is its directory number, which left, right and child refer to.
// node points into the caller's tree, so that tree must stay in place during the write; it is null
// for the root.
struct Entry {
    std::string name;
    BYTE type; // 1 storage, 2 stream, 5 root
    const KvCfbNode* node;
    DWORD left = k_free, right = k_free, child = k_free;
    DWORD start = k_end, size = 0;
    std::string path;
};

char up(char c) {
    return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c;
}

// Builds a balanced search tree over sorted sibling indexes; answers the subtree root.
DWORD build_tree(std::vector<Entry>& e, const std::vector<DWORD>& sorted, int lo, int hi) {
    // The bounds are inclusive, so an empty range gives k_free, which is also the child of an
    // empty storage. Four siblings give sorted[1] as the root, sorted[0] on its left, and
    // sorted[2] on its right with sorted[3] below that.
    if (lo > hi) return k_free;
    int mid = (lo + hi) / 2;
    DWORD n = sorted[mid];
    e[n].left = build_tree(e, sorted, lo, mid - 1);
    e[n].right = build_tree(e, sorted, mid + 1, hi);
    return n;
}

void add_children(std::vector<Entry>& e, DWORD parent, const std::vector<KvCfbNode>& kids,
                  const std::string& prefix) {
    std::vector<DWORD> idx;
    for (const auto& k : kids) {
        Entry x;
        x.name = k.name;
        x.type = k.storage ? 1 : 2;
        x.node = &k;
        x.path = prefix + k.name;
        idx.push_back((DWORD)e.size());
        e.push_back(x);
    }
    // Siblings are all appended before the recursion starts, so their numbers are contiguous. The
    // recursion grows e and may move its elements, which is why entries are reached by index and
    // not through kept references.
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i].storage) add_children(e, idx[i], kids[i].kids, e[idx[i]].path + "/");
    std::vector<DWORD> sorted = idx;
    std::sort(sorted.begin(), sorted.end(),
              [&](DWORD a, DWORD b) { return kvcfb_name_less(e[a].name, e[b].name); });
    e[parent].child = build_tree(e, sorted, 0, (int)sorted.size() - 1);
}

} // namespace

bool kvcfb_name_less(const std::string& a, const std::string& b) {
    // A shorter name sorts first whatever its letters, so "Z" precedes "AA". Names that differ
    // only in the case of a-z count as equal.
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i])) return (BYTE)up(a[i]) < (BYTE)up(b[i]);
    return false;
}

void kvcfb_put32(std::vector<BYTE>& f, DWORD off, DWORD v, bool be) {
    for (int i = 0; i < 4; ++i) f[off + i] = (BYTE)(v >> (be ? 24 - 8 * i : 8 * i));
}

DWORD kvcfb_get32(const std::vector<BYTE>& f, DWORD off, bool be) {
    DWORD v = 0;
    for (int i = 0; i < 4; ++i) v |= (DWORD)f[off + i] << (be ? 24 - 8 * i : 8 * i);
    return v;
}

std::vector<BYTE> kvcfb_pattern(DWORD size, BYTE seed) {
    std::vector<BYTE> d(size);
    for (DWORD i = 0; i < size; ++i) d[i] = (BYTE)((i * 7 + seed) & 0xFF);
    return d;
}

KvCfbNode kvcfb_stream(const std::string& name, DWORD size, BYTE seed) {
    KvCfbNode n;
    n.name = name;
    n.data = kvcfb_pattern(size, seed);
    return n;
}

DWORD KvCfbLayout::entry_number(const std::string& path) const {
    // Paths are recorded in directory order, so the position is the entry number. The match is
    // exact in case, and an unknown path gives k_free, which must not be passed on to
    // entry_offset.
    for (size_t i = 0; i < entry_paths.size(); ++i)
        if (entry_paths[i] == path) return (DWORD)i;
    return k_free;
}

DWORD KvCfbLayout::entry_offset(DWORD entry) const {
    DWORD per = sector_size / 128;
    return offset_of_sector(dir_sectors[entry / per]) + (entry % per) * 128;
}

std::vector<BYTE> kvcfb_write(const std::vector<KvCfbNode>& top, const KvCfbOptions& opt,
                              KvCfbLayout* layout) {
    const DWORD ss = 1u << opt.sector_shift, ms = 1u << opt.mini_shift, epf = ss / 4;
    const bool be = opt.big_endian;
    std::vector<Entry> e(1);
    e[0].name = "Root Entry";
    e[0].type = 5;
    e[0].node = nullptr;
    e[0].path = "Root Entry";
    add_children(e, 0, top, "");

    // Mini stream: small streams one after another, each padded to whole mini sectors.
    std::vector<BYTE> mini;
    std::vector<DWORD> minifat;
    std::vector<DWORD> big;
    for (DWORD i = 1; i < e.size(); ++i) {
        if (e[i].type != 2) continue;
        e[i].size = (DWORD)e[i].node->data.size();
        if (e[i].size >= opt.cutoff) {
            big.push_back(i);
            continue;
        }
        if (e[i].size == 0) continue;
        // The count rounds up: with 64-byte mini sectors, 100 bytes take 2, and the stream adds
        // first + 1 and k_end to minifat. Padding mini to whole mini sectors keeps mini.size() /
        // ms exact for the next stream.
        DWORD first = (DWORD)(mini.size() / ms), n = (e[i].size + ms - 1) / ms;
        e[i].start = first;
        mini.insert(mini.end(), e[i].node->data.begin(), e[i].node->data.end());
        mini.resize((size_t)(first + n) * ms, 0);
        for (DWORD k = 0; k < n; ++k) minifat.push_back(k + 1 < n ? first + k + 1 : k_end);
    }

    // Sectors of the big streams, in turn when interleaving.
    std::vector<DWORD> fat;
    std::vector<std::vector<BYTE>> sectors;
    std::vector<std::vector<DWORD>> chains(e.size());
    std::vector<DWORD> left(e.size(), 0);
    for (DWORD i : big) left[i] = (e[i].size + ss - 1) / ss;
    for (bool any = true; any;) {
        any = false;
        for (DWORD i : big) {
            // Interleaving takes one sector a turn, so streams of 3 and 2 sectors get 0, 2, 4 and
            // 1, 3. Otherwise the first turn takes the whole stream.
            DWORD n = opt.interleave ? 1 : left[i];
            for (DWORD k = 0; k < n && left[i]; ++k, --left[i]) {
                DWORD done = (DWORD)chains[i].size();
                std::vector<BYTE> s(ss, 0);
                DWORD take = std::min<DWORD>(ss, e[i].size - done * ss);
                memcpy(s.data(), e[i].node->data.data() + (size_t)done * ss, take);
                chains[i].push_back((DWORD)sectors.size());
                sectors.push_back(s);
                any = true;
            }
        }
    }
    // chain_out indexes fat by sector number, so fat needs a slot for each sector placed so far.
    // put_run keeps the two lists level by pushing to both.
    fat.assign(sectors.size(), k_end);
    auto chain_out = [&](const std::vector<DWORD>& c) {
        for (size_t k = 0; k + 1 < c.size(); ++k) fat[c[k]] = c[k + 1];
        if (!c.empty()) fat[c.back()] = k_end;
    };
    for (DWORD i : big) {
        chain_out(chains[i]);
        e[i].start = chains[i].empty() ? k_end : chains[i][0];
    }
    // A run of new sectors holding bytes, chained.
    auto put_run = [&](const std::vector<BYTE>& bytes, std::vector<DWORD>* out) {
        std::vector<DWORD> c;
        for (size_t off = 0; off < bytes.size(); off += ss) {
            std::vector<BYTE> s(ss, 0);
            memcpy(s.data(), bytes.data() + off, std::min<size_t>(ss, bytes.size() - off));
            c.push_back((DWORD)sectors.size());
            sectors.push_back(s);
            fat.push_back(k_end);
        }
        chain_out(c);
        *out = c;
        return c.empty() ? k_end : c[0];
    };
    KvCfbLayout lay;
    lay.sector_size = ss;
    e[0].start = put_run(mini, &lay.ministream_sectors);
    e[0].size = (DWORD)mini.size();
    std::vector<BYTE> mf(minifat.size() * 4);
    for (size_t k = 0; k < minifat.size(); ++k) kvcfb_put32(mf, (DWORD)k * 4, minifat[k], be);
    DWORD minifat_first = put_run(mf, &lay.minifat_sectors);

    // Directory.
    std::vector<BYTE> dir(((e.size() * 128 + ss - 1) / ss) * ss, 0);
    for (size_t i = 0; i < dir.size() / 128; ++i) {
        DWORD off = (DWORD)i * 128;
        // The directory fills whole sectors: 5 entries in 512-byte sectors leave 3 spare slots.
        // Their links must be k_free, since a zero would name the root entry.
        if (i >= e.size()) {
            for (int k : {68, 72, 76}) kvcfb_put32(dir, off + k, k_free, be);
            continue;
        }
        const Entry& x = e[i];
        for (size_t c = 0; c < x.name.size() && c < 31; ++c) dir[off + c * 2] = (BYTE)x.name[c];
        WORD nl = (WORD)((std::min<size_t>(x.name.size(), 31) + 1) * 2);
        dir[off + 64] = (BYTE)(be ? nl >> 8 : nl);
        dir[off + 65] = (BYTE)(be ? nl : nl >> 8);
        dir[off + 66] = x.type;
        dir[off + 67] = 1;
        kvcfb_put32(dir, off + 68, x.left, be);
        kvcfb_put32(dir, off + 72, x.right, be);
        kvcfb_put32(dir, off + 76, x.child, be);
        const BYTE* cls = i == 0 ? opt.root_clsid : x.node->clsid;
        memcpy(&dir[off + 80], cls, 16);
        // A storage has no data of its own and its start still holds the k_end default, so zeros
        // are written instead.
        kvcfb_put32(dir, off + 116, x.type == 1 ? 0 : x.start, be);
        kvcfb_put32(dir, off + 120, x.type == 1 ? 0 : x.size, be);
        lay.entry_paths.push_back(x.path);
    }
    DWORD dir_first = put_run(dir, &lay.dir_sectors);

    // FAT and DIF sectors, counted to a fixed point.
    DWORD data = (DWORD)sectors.size(), nfat = 0, ndif = 0;
    // The FAT maps its own sectors and the DIF sectors too, so its size depends on itself. With
    // 512-byte sectors (128 numbers each) and data = 128, f comes out as 1, then 2, then 2 again,
    // and the loop stops.
    for (;;) {
        DWORD f = (data + nfat + ndif + epf - 1) / epf;
        // The header lists the first 109 FAT sectors. A DIF sector lists epf - 1 more and keeps
        // its last slot for the link to the next, so with epf = 128, 110 FAT sectors need 1 DIF
        // sector and 237 need 2.
        DWORD d = f > 109 ? (f - 109 + epf - 2) / (epf - 1) : 0;
        if (f == nfat && d == ndif) break;
        nfat = f;
        ndif = d;
    }
    for (DWORD k = 0; k < nfat; ++k) lay.fat_sectors.push_back(data + k);
    for (DWORD k = 0; k < ndif; ++k) lay.dif_sectors.push_back(data + nfat + k);
    fat.resize((size_t)nfat * epf, k_free);
    for (DWORD s : lay.fat_sectors) fat[s] = k_fatsect;
    for (DWORD s : lay.dif_sectors) fat[s] = k_difsect;
    // FAT sectors are appended before DIF sectors, matching the numbers already given out: data +
    // k, then data + nfat + k.
    for (DWORD k = 0; k < nfat; ++k) {
        std::vector<BYTE> s(ss);
        for (DWORD j = 0; j < epf; ++j) kvcfb_put32(s, j * 4, fat[k * epf + j], be);
        sectors.push_back(s);
    }
    for (DWORD k = 0; k < ndif; ++k) {
        std::vector<BYTE> s(ss);
        for (DWORD j = 0; j + 1 < epf; ++j) {
            DWORD idx = 109 + k * (epf - 1) + j;
            kvcfb_put32(s, j * 4, idx < nfat ? lay.fat_sectors[idx] : k_free, be);
        }
        kvcfb_put32(s, (epf - 1) * 4, k + 1 < ndif ? lay.dif_sectors[k + 1] : k_end, be);
        sectors.push_back(s);
    }

    // Header, padded to one sector.
    std::vector<BYTE> f(ss, 0);
    const BYTE sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    memcpy(f.data(), sig, 8);
    auto put16 = [&](DWORD off, WORD v) {
        f[off] = (BYTE)(be ? v >> 8 : v);
        f[off + 1] = (BYTE)(be ? v : v >> 8);
    };
    put16(24, 0x3E);
    put16(26, ss == 512 ? 3 : 4);
    put16(28, 0xFFFE);
    put16(30, (WORD)opt.sector_shift);
    put16(32, (WORD)opt.mini_shift);
    kvcfb_put32(f, 40, ss == 512 ? 0 : (DWORD)lay.dir_sectors.size(), be);
    kvcfb_put32(f, 44, nfat, be);
    kvcfb_put32(f, 48, dir_first, be);
    kvcfb_put32(f, 56, opt.cutoff, be);
    kvcfb_put32(f, 60, lay.minifat_sectors.empty() ? k_end : minifat_first, be);
    kvcfb_put32(f, 64, (DWORD)lay.minifat_sectors.size(), be);
    kvcfb_put32(f, 68, ndif ? lay.dif_sectors[0] : k_end, be);
    kvcfb_put32(f, 72, ndif, be);
    for (DWORD k = 0; k < 109; ++k)
        kvcfb_put32(f, 76 + k * 4, k < nfat ? lay.fat_sectors[k] : k_free, be);
    for (auto& s : sectors) f.insert(f.end(), s.begin(), s.end());
    if (layout) *layout = lay;
    return f;
}

// The sixteen bytes of a class id in registry form: three little-endian numbers, eight bytes.
void kvcfb_clsid(const char* reg, BYTE out[16]) {
    unsigned d1 = 0, d2 = 0, d3 = 0, b[8] = {};
    // sscanf stops at the first mismatch, so fields it did not reach keep their zeros. It reads
    // each pair of digits into an unsigned, which is narrowed to a byte below.
    sscanf(reg, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3, &b[0], &b[1], &b[2],
           &b[3], &b[4], &b[5], &b[6], &b[7]);
    kv_put32(out, d1);
    kv_put16(out + 4, (WORD)d2);
    kv_put16(out + 6, (WORD)d3);
    for (int i = 0; i < 8; ++i) out[8 + i] = (BYTE)b[i];
}
