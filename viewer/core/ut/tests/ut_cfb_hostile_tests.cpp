// Damaged compound files: each row damages a valid file at a known place. A damaged header leaves
// the file a plain file; damaged chains and directory trees end in an error, never a hang or a
// read outside the file.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <kvbytes.h>
#include <kvio.h>
#include <w16/impl/kernel_impl.h>
#include "kvcfbwriter.h"
#include "kvdamage.h"
#include "kvmemio.h"
#include "ut_test_io.h"

namespace {

// The sizes matter to the damage rows. With sectors of 512 bytes, 10,000 bytes fill 20 sectors (s
// to s + 19), and with mini sectors of 64 bytes, 1,000 bytes fill 16 (m to m + 15). Small is the
// only stream below the 4,096-byte cutoff, so its links are all in the first mini FAT sector.
std::vector<KvCfbNode> sample() {
    return {kvcfb_stream("WordDocument", 10000, 1), kvcfb_stream("Small", 1000, 2),
            kvcfb_stream("Other", 5000, 3)};
}

// The FAT entry of sector s, as a file offset.
DWORD fat_entry(const KvCfbLayout& lay, DWORD s) {
    // Entries are 4 bytes each, so a 512-byte FAT sector holds 128. The entry of sector 130 is
    // then in fat_sectors[1], 2 * 4 = 8 bytes in.
    DWORD per = lay.sector_size / 4;
    return lay.offset_of_sector(lay.fat_sectors[s / per]) + (s % per) * 4;
}

// First sector of a stream, from its directory entry.
DWORD start_of(const std::vector<BYTE>& f, const KvCfbLayout& lay, const char* path) {
    // Offset 116 of a directory entry holds the start of the chain. For a stream below the cutoff,
    // such as Small, the number counts mini sectors, not sectors.
    return kvcfb_get32(f, lay.entry_offset(lay.entry_number(path)) + 116);
}

// The sample compound file with one fault made in it at offsets its layout names.
std::vector<BYTE> damaged_sample(const KvChange<KvCfbLayout>& change) {
    // The writer fills lay while it builds the file, so the change can only be applied afterwards,
    // when the offsets are known.
    KvCfbLayout lay;
    std::vector<BYTE> f = kvcfb_write(sample(), KvCfbOptions(), &lay);
    return kvdamage_apply(f, lay, change);
}

TEST(CompoundFileDamage, DamagedHeaderLeavesAPlainFile) {
    // Each row breaks one header field or the file's length. The fields are the sector shift at
    // 30, the mini sector shift at 32, the number of FAT sectors at 44, the first directory sector
    // at 48, the first mini FAT sector at 60 and the first FAT sector number at 76. A mini shift
    // of 10 would make mini sectors of 1,024 bytes, larger than the 512-byte sectors that hold
    // them.
    const KvDamage<KvCfbLayout> cases[] = {
        {"truncated_header", [](auto& f, auto&) { f.resize(300); }},
        {"sector_shift_zero", [](auto& f, auto&) { kv_put16(&f[30], 0); }},
        {"sector_shift_too_small", [](auto& f, auto&) { kv_put16(&f[30], 6); }},
        {"sector_shift_too_large", [](auto& f, auto&) { kv_put16(&f[30], 17); }},
        {"sector_shift_huge", [](auto& f, auto&) { kv_put16(&f[30], 0xFFFF); }},
        {"mini_shift_zero", [](auto& f, auto&) { kv_put16(&f[32], 0); }},
        {"mini_shift_above_sector", [](auto& f, auto&) { kv_put16(&f[32], 10); }},
        {"first_fat_outside_file", [](auto& f, auto&) { kvcfb_put32(f, 76, 0x00FFFFFF); }},
        {"first_fat_free", [](auto& f, auto&) { kvcfb_put32(f, 76, 0xFFFFFFFF); }},
        {"no_fat_sectors", [](auto& f, auto&) { kvcfb_put32(f, 44, 0); }},
        {"directory_outside_file", [](auto& f, auto&) { kvcfb_put32(f, 48, 0x7FFFFFF0); }},
        {"minifat_outside_file", [](auto& f, auto&) { kvcfb_put32(f, 60, 0x00100000); }},
        {"file_cut_to_header", [](auto& f, auto&) { f.resize(512); }},
        // The writer puts the tables behind the streams, so a file cut in a stream has none.
        {"file_cut_in_a_stream",
         [](auto& f, auto& lay) {
             // Other has 5,000 bytes, so 700 bytes past its start the cut falls in its second
             // sector.
             f.resize(lay.offset_of_sector(start_of(f, lay, "Other")) + 700);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is taken before the open, so whatever the attempt to read a root storage
        // allocated has to be gone again after the close.
        const DWORD blocks = w16_global_count();
        std::vector<BYTE> f = damaged_sample(c.change);
        IOOBJ io = ut_test_open_bytes(f);
        ASSERT_NE(io, nullptr);
        // The open itself succeeds. Only this answer shows that the object was not taken for a
        // storage.
        EXPECT_EQ(io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr), IOERR_NOTSTORAGE)
            << "expected a plain file";
        std::vector<BYTE> raw = kvio_read_all(io);
        EXPECT_EQ(raw, f) << "expected the raw bytes from offset 0";
        io->Close(io);
        EXPECT_EQ(w16_global_count(), blocks) << "expected the failed root storage freed";
    }
}

// A damage row aimed at one stream; opens says whether the stream must still open (its read
// then ends in an error) or the open itself must refuse it.
constexpr bool kOpens = true, kRefused = false;
struct StreamCase {
    const char* name;
    const char* stream;
    bool opens;
    KvChange<KvCfbLayout> change;
};

// Reading the whole stream ends, with an error or with bytes no more than the file holds.
TEST(CompoundFileDamage, DamagedChainsEndTheRead) {
    const StreamCase cases[] = {
        {"chain_self_loop", "WordDocument", kOpens,
         [](auto& f, auto& lay) {
             // The streams lie in consecutive sectors, so s + 1 is the second sector of
             // WordDocument. The chain becomes s, s + 1, s + 1 and so on, without an end marker.
             DWORD s = start_of(f, lay, "WordDocument");
             kvcfb_put32(f, fat_entry(lay, s + 1), s + 1);
         }},
        {"chain_cycle_huge_size", "WordDocument", kOpens,
         [](auto& f, auto& lay) {
             // The last of the 20 sectors links back to the first. The size at offset 120 of the
             // entry is raised to nearly 4 GB as well, so the size no longer stops a reader that
             // follows the ring.
             DWORD s = start_of(f, lay, "WordDocument");
             kvcfb_put32(f, fat_entry(lay, s + 19), s);
             kvcfb_put32(f, lay.entry_offset(lay.entry_number("WordDocument")) + 120, 0xFFFFFFF0);
         }},
        {"chain_points_outside", "WordDocument", kOpens,
         [](auto& f, auto& lay) {
             // The first four sectors, 2,048 bytes, are still linked. The link after them leads to
             // a sector the file does not have.
             DWORD s = start_of(f, lay, "WordDocument");
             kvcfb_put32(f, fat_entry(lay, s + 3), 0x00FFFFFF);
         }},
        {"chain_ends_early", "WordDocument", kOpens,
         [](auto& f, auto& lay) {
             // 0xFFFFFFFE marks the end of a chain. The chain now gives 2,048 bytes, while the
             // directory entry still promises 10,000.
             DWORD s = start_of(f, lay, "WordDocument");
             kvcfb_put32(f, fat_entry(lay, s + 3), 0xFFFFFFFE);
         }},
        {"start_outside_file", "WordDocument", kOpens,
         [](auto& f, auto& lay) {
             // The row expects the open to succeed, so a bad start sector has to show up in the
             // read.
             kvcfb_put32(f, lay.entry_offset(lay.entry_number("WordDocument")) + 116, 0x00FFFFF0);
         }},
        {"mini_chain_self_loop", "Small", kOpens,
         [](auto& f, auto& lay) {
             // The mini FAT also has 4 bytes for each entry. The third mini sector of Small is
             // made to name itself as the next.
             DWORD m = start_of(f, lay, "Small");
             kvcfb_put32(f, lay.offset_of_sector(lay.minifat_sectors[0]) + (m + 2) * 4, m + 2);
         }},
        {"mini_chain_outside", "Small", kOpens,
         [](auto& f, auto& lay) {
             DWORD m = start_of(f, lay, "Small");
             kvcfb_put32(f, lay.offset_of_sector(lay.minifat_sectors[0]) + m * 4, 0x00FFFFFF);
         }},
        {"mini_huge_size_below_cutoff", "Small", kOpens,
         [](auto& f, auto& lay) {
             // The last of the 16 mini sectors links back to the first. The cutoff at header
             // offset 56 is raised to 0xFFFFFFFF, because the new size of 0xFFFFFF00 has to stay
             // below it for the stream to be read through the mini FAT.
             DWORD m = start_of(f, lay, "Small");
             kvcfb_put32(f, lay.offset_of_sector(lay.minifat_sectors[0]) + (m + 15) * 4, m);
             kvcfb_put32(f, 56, 0xFFFFFFFF);
             kvcfb_put32(f, lay.entry_offset(lay.entry_number("Small")) + 120, 0xFFFFFF00);
         }},
        {"chain_past_the_file_end", "Other", kOpens,
         [](auto& f, auto& lay) {
             // Sector 0 starts behind the header, at byte 512. A file of 40 * 512 bytes therefore
             // has the sectors 0 to 38, and 40 - 1 = 39 is the first one past its end.
             DWORD s = start_of(f, lay, "Other");
             kvcfb_put32(f, fat_entry(lay, s + 1), (DWORD)(f.size() / lay.sector_size) - 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> f = damaged_sample(c.change);
        IOOBJ root = ut_test_open_bytes(f);
        // Damage to a chain does not keep the file from opening as a storage, since the header is
        // intact.
        ASSERT_EQ(root->GetInfo(root, 0, IOINFO_ISSTORAGE, nullptr), 0) << "expected a storage";
        IOOBJ s = nullptr;
        bool opened = ut_test_open_child(&s, root, IOSPEC_SUBSTREAM, c.stream) == 0;
        EXPECT_EQ(opened, c.opens) << "expected the stream " << (c.opens ? "opened" : "refused")
                                   << ", got it " << (opened ? "opened" : "refused");
        if (opened) {
            std::vector<BYTE> b(4096);
            unsigned long long total = 0;
            IOERR e = 0;
            // The limit turns an endless read into a failed check: after 100,000 rounds without an
            // error e is still 0, which the check below rejects.
            for (int i = 0; i < 100000; ++i) {
                DWORD got = 0;
                e = s->Read(s, b.data(), (DWORD)b.size(), &got);
                total += got;
                if (e || got == 0) break;
            }
            EXPECT_NE(e, 0) << "expected the damaged stream to end in an error";
            // A reader that went round a loop would count the same sectors again and again and
            // pass the size of the file.
            EXPECT_LE(total, f.size()) << "expected no more bytes than the file holds";
            s->Close(s);
        }
        root->Close(root);
    }
}

// Directory trees whose links loop or point outside the directory: the look-up ends, not found.
TEST(CompoundFileDamage, DamagedDirectoryTreesEndTheSearch) {
    // Offsets 68, 72 and 76 of a directory entry hold its left sibling, its right sibling and its
    // child. Zzzzzz names no stream of the sample, so in the looping rows the search cannot end
    // early on a match. The other rows look for Small, which exists but can no longer be reached
    // or matched.
    const StreamCase cases[] = {
        {"sibling_points_to_itself", "Zzzzzz", kRefused,
         [](auto& f, auto& lay) {
             // Every entry gets changed, since the test does not depend on which of them the
             // writer made the top of the tree.
             for (const char* p : {"WordDocument", "Small", "Other"}) {
                 DWORD n = lay.entry_number(p), off = lay.entry_offset(n);
                 kvcfb_put32(f, off + 68, n);
                 kvcfb_put32(f, off + 72, n);
             }
         }},
        {"child_points_to_root", "Zzzzzz", kRefused,
         [](auto& f, auto& lay) {
             // Entry 0 is the root entry, so both links of each stream lead back to it.
             for (const char* p : {"WordDocument", "Small", "Other"}) {
                 DWORD off = lay.entry_offset(lay.entry_number(p));
                 kvcfb_put32(f, off + 68, 0);
                 kvcfb_put32(f, off + 72, 0);
             }
         }},
        {"child_outside_directory", "Small", kRefused,
         [](auto& f, auto& lay) { kvcfb_put32(f, lay.entry_offset(0) + 76, 0x7FFFFFFF); }},
        {"name_length_oversized", "Small", kRefused,
         [](auto& f, auto& lay) {
             // The length at offset 64 counts the bytes of the name, whose field is only 64 bytes
             // long. Taken at its word, 0xFFFF would lead far beyond the 128-byte entry.
             for (const char* p : {"WordDocument", "Small", "Other"})
                 kv_put16(&f[lay.entry_offset(lay.entry_number(p)) + 64], 0xFFFF);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> f = damaged_sample(c.change);
        IOOBJ root = ut_test_open_bytes(f);
        ASSERT_EQ(root->GetInfo(root, 0, IOINFO_ISSTORAGE, nullptr), 0);
        // The pointer starts as a value other than null, so the null check below shows that a
        // refused open clears it.
        IOOBJ s = (IOOBJ)1;
        EXPECT_EQ(ut_test_open_child(&s, root, IOSPEC_SUBSTREAM, c.stream) == 0, c.opens);
        EXPECT_EQ(s, nullptr);
        root->Close(root);
    }
}

TEST(CompoundFileDamage, DifChainThatLoopsEndsTheRead) {
    KvCfbLayout lay;
    // 8 MB make 16,384 sectors of 512 bytes, which need at least 128 FAT sectors. The header has
    // room for the numbers of 109, so the others depend on the DIF chain.
    const DWORD big = 8 * 1024 * 1024;
    std::vector<BYTE> f = kvcfb_write({kvcfb_stream("Big", big, 9)}, KvCfbOptions(), &lay);
    ASSERT_GE(lay.dif_sectors.size(), 1u);
    DWORD d = lay.dif_sectors[0];
    // The first DIF sector names itself as the next one, and its FAT sector numbers lie outside.
    kvcfb_put32(f, lay.offset_of_sector(d) + 127 * 4, d);
    // A DIF sector holds 127 FAT sector numbers and, in its last 4 bytes, the number of the next
    // DIF sector.
    for (DWORD i = 0; i < 127; ++i) kvcfb_put32(f, lay.offset_of_sector(d) + i * 4, 0x00FFFFFF);
    IOOBJ root = ut_test_open_bytes(f);
    IOOBJ s;
    ASSERT_EQ(ut_test_open_child(&s, root, IOSPEC_SUBSTREAM, "Big"), 0);
    BYTE b[512];
    DWORD got = 0;
    // The seek succeeds although the chain to this place is broken. The error comes with the read,
    // which needs FAT entries reached through the DIF sector.
    ASSERT_EQ(s->Seek(s, IOSEEK_SET, big - 512), 0);
    EXPECT_EQ(s->Read(s, b, sizeof b, &got), IOERR_IO);
    // The start of the stream is described by FAT sectors listed in the header. The read there
    // also shows that the earlier error does not stay with the object.
    ASSERT_EQ(s->Seek(s, IOSEEK_SET, 0), 0);
    EXPECT_EQ(s->Read(s, b, sizeof b, &got), 0) << "expected the start still readable";
    s->Close(s);
    root->Close(root);
}

} // namespace
